#pragma once
// One page of applet options in an options dialog: loaded when it is made,
// read-only for a user who may only read it, and it tells the dialog of its
// first change so that Apply becomes enabled.

#include "framework/OVCompoundForm_FRM.h"
#include "framework/OVOptions_TLB.h"

// The largest right edge and bottom edge of the form's direct child
// controls; 0 and 0 without any.
OVFRAMEWORK20_EXPORT void ControlsAreaOf(TWinControl& form, int32_t& width, int32_t& height);

class OVFRAMEWORK20_EXPORT TOVOptionsInnerForm : public TOVCompoundForm {
  Q_OBJECT
  OV_CLASS(TOVOptionsInnerForm, TOVCompoundForm)
 public:
  explicit TOVOptionsInnerForm(const TOVContainedFormArgs& args);

  virtual void SetControlsAsReadOnly() {}
  // False keeps the dialog open on this page.
  virtual bool SaveOptions() { return true; }
  virtual void GetMinSize(int32_t& width, int32_t& height) {}
  virtual void GetControlsArea(int32_t& width, int32_t& height) { ControlsAreaOf(*this, width, height); }

  void CreateInnerObjects() override;
  // Ignored while loading; a change tells the container.
  void SetDirty(bool value) override;

  bool Loading = false;

 protected:
  // Loads the page (LoadClassContext), then makes it read-only when the user may only read it.
  void AfterConstruction() override;
};

class OVFRAMEWORK20_EXPORT TOVOptionsInnerFormInnerObject
    : public TImplements<TOVCompoundFormInnerObject, IOVOptionsInnerForm> {
  OV_CLASS(TOVOptionsInnerFormInnerObject, TOVCompoundFormInnerObject)
 public:
  using TImplements::TImplements;

  HRESULT GetControlsArea(int32_t& width, int32_t& height) override;
  // An exception inside answers False.
  HRESULT SaveOptions(bool& value) override;
  HRESULT GetMinSize(int32_t& width, int32_t& height) override;

 private:
  TOVOptionsInnerForm* Page() const { return dynamic_cast<TOVOptionsInnerForm*>(GetContainedForm()); }
};

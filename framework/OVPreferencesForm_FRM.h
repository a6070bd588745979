#pragma once
// One page of user preferences in an options dialog. A subclass reads its
// preferences in LoadPreferences and writes them in SavePreferences; the
// base gives the loading frame (a failed load resets the preferences to
// their defaults and loads once more), the reported save failure, and the
// change notice that enables the dialog's Apply.

#include "framework/OVCompoundForm_FRM.h"
#include "framework/OVOptions_TLB.h"

class OVFRAMEWORK20_EXPORT TOVPreferencesForm : public TOVCompoundForm {
  Q_OBJECT
  OV_CLASS(TOVPreferencesForm, TOVCompoundForm)
 public:
  explicit TOVPreferencesForm(const TOVContainedFormArgs& args);

  virtual void LoadPreferences() {}
  // An exception means the save failed.
  virtual void SavePreferences() {}
  virtual void SetControlsAsReadOnly() {}
  virtual void GetMinSize(int32_t& width, int32_t& height) {}
  virtual void GetControlsArea(int32_t& width, int32_t& height);

  // Shows a failure with the page's class name and answers false.
  bool SavePreferencesReported();

  void CreateInnerObjects() override;
  // Ignored while loading; a change tells the container.
  void SetDirty(bool value) override;

  bool Loading = false;

 protected:
  void AfterConstruction() override;

 private:
  // LoadPreferences with Loading set; false (after showing why) when it raised.
  bool LoadReported();
  QString Text(int32_t id, const QString& fallback);
};

class OVFRAMEWORK20_EXPORT TOVPreferencesFormInnerObject
    : public TImplements<TOVCompoundFormInnerObject, IOVPreferencesForm> {
  OV_CLASS(TOVPreferencesFormInnerObject, TOVCompoundFormInnerObject)
 public:
  using TImplements::TImplements;

  HRESULT SavePreferences(bool& value) override;
  HRESULT GetControlsArea(int32_t& width, int32_t& height) override;
  HRESULT GetMinSize(int32_t& width, int32_t& height) override;

 private:
  TOVPreferencesForm* Page() const { return dynamic_cast<TOVPreferencesForm*>(GetContainedForm()); }
};

#pragma once
// The button edits of the system's forms: an edit field of the system's own
// (TOVEdit, or TOVDBEdit for the data-aware one) with its colour rule, and
// buttons that follow the read-only state; Ctrl+Enter in the edit field
// clicks the main button.

#include "platform/vcl/extras/RzEdit.h"

class TOVEdit;

class OVORVANE20_EXPORT TOVButtonEdit : public TRzButtonEdit {
  OV_CLASS(TOVButtonEdit, TRzButtonEdit)
 public:
  explicit TOVButtonEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TOVButtonEdit() override;

  // The edit field's designed colour.
  TColor Color() const;
  void SetColor(TColor color);
  bool DefaultPopupMenuBehavior() const;
  void SetDefaultPopupMenuBehavior(bool value);
  virtual bool GetReadOnly() const;
  // Read-only, the buttons are disabled.
  virtual void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return GetReadOnly(); }
  bool GetOVEnabled() const { return Enabled(); }
  void SetOVEnabled(bool enabled);
  void SetEnabled(bool enabled) override { SetOVEnabled(enabled); }

 protected:
  TEdit* CreateEditField() override;
  // The normal handling, then the button click on Ctrl+Enter.
  void EditKeyDown(uint16_t& key, TShiftState shift) override;

 private:
  TOVEdit* m_edit = nullptr;
};

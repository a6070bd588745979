#pragma once
// The data-aware button edit: its edit field is a TOVDBEdit, so it is
// read-only where its field cannot be changed; its buttons follow that state,
// or ButtonEnabled and AltButtonEnabled with CustomBtnEnabling.

#include "platform/vcl/extras/RzEdit.h"

class TOVDBEdit;

class OVORVANE20_EXPORT TOVDBButtonEdit : public TRzDBButtonEdit {
  OV_CLASS(TOVDBButtonEdit, TRzDBButtonEdit)
 public:
  explicit TOVDBButtonEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDBButtonEdit() override;

  TColor Color() const;
  void SetColor(TColor color);
  bool DefaultPopupMenuBehavior() const;
  void SetDefaultPopupMenuBehavior(bool value);
  bool ReadWriteIfCalculated() const;
  void SetReadWriteIfCalculated(bool value);
  // The edit field's state, the forced one included.
  virtual bool GetReadOnly() const;
  virtual void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return GetReadOnly(); }
  bool GetOVEnabled() const { return Enabled(); }
  void SetOVEnabled(bool enabled);
  void SetEnabled(bool enabled) override;

  // With CustomBtnEnabling the buttons take these; without it, setting one
  // stores the read-only state instead and changes no button.
  bool ButtonEnabled() const { return m_buttonEnabled; }
  void SetButtonEnabled(bool enabled);
  bool AltButtonEnabled() const { return m_altButtonEnabled; }
  void SetAltButtonEnabled(bool enabled);
  bool CustomBtnEnabling() const { return m_customBtnEnabling; }
  void SetCustomBtnEnabling(bool custom);

 protected:
  TEdit* CreateEditField() override;
  // Ctrl+Enter clicks the main button instead of the normal handling.
  void EditKeyDown(uint16_t& key, TShiftState shift) override;
  // Enables the buttons; at every data change of the edit field.
  virtual void DoDataChange(TObject* sender);

 private:
  void SetStoredButtonFlag(bool& flag, bool enabled);

  TOVDBEdit* m_edit = nullptr;
  bool m_buttonEnabled = true;
  bool m_altButtonEnabled = true;
  bool m_customBtnEnabling = false;
};

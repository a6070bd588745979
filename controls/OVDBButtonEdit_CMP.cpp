/*
 * Ties the enabling of two buttons to the read-only state of an inner TOVDBEdit. The edit field
 * reports each data change to DoDataChange, which sets both buttons again; the setters here call
 * it too, as they change what it reads. The other properties pass straight through to m_edit, so
 * CreateEditField must have run before they are used.
 */
#include "controls/OVDBButtonEdit_CMP.h"

#include <QtWidgets/QToolButton>

#include "controls/OVDBEdit_CMP.h"

TOVDBButtonEdit::TOVDBButtonEdit(TComponent* owner, QWidget* parent) : TRzDBButtonEdit(owner, parent) {
  // Called for its effect: m_edit has to exist before DoDataChange asks it for the read-only
  // state.
  EditField();
  DoDataChange(this);
}

TOVDBButtonEdit::~TOVDBButtonEdit() = default;

TEdit* TOVDBButtonEdit::CreateEditField() {
  m_edit = new TOVDBEdit(this, this);
  m_edit->SetColor(clWindow);
  m_edit->OnDataChange = [this](TObject* sender) { DoDataChange(sender); };
  m_edit->CreateDataLink();
  return m_edit;
}

TColor TOVDBButtonEdit::Color() const { return m_edit->Color(); }
void TOVDBButtonEdit::SetColor(TColor color) { m_edit->SetColor(color); }
bool TOVDBButtonEdit::DefaultPopupMenuBehavior() const { return m_edit->DefaultPopupMenuBehavior(); }
void TOVDBButtonEdit::SetDefaultPopupMenuBehavior(bool value) { m_edit->SetDefaultPopupMenuBehavior(value); }
bool TOVDBButtonEdit::ReadWriteIfCalculated() const { return m_edit->ReadWriteIfCalculated(); }
void TOVDBButtonEdit::SetReadWriteIfCalculated(bool value) { m_edit->SetReadWriteIfCalculated(value); }
bool TOVDBButtonEdit::GetReadOnly() const { return m_edit->ReadOnly(); }

void TOVDBButtonEdit::SetReadOnly(bool readOnly) {
  TRzButtonEdit::SetReadOnly(readOnly);
  DoDataChange(this);
}

void TOVDBButtonEdit::SetOVEnabled(bool enabled) {
  TRzButtonEdit::SetEnabled(enabled);
  m_edit->setEnabled(enabled);
}

void TOVDBButtonEdit::SetEnabled(bool enabled) {
  if (enabled != Enabled()) SetOVEnabled(enabled);
}

// Shared by both button setters, with flag referring to the member to change. An equal value
// returns early and leaves the buttons alone.
void TOVDBButtonEdit::SetStoredButtonFlag(bool& flag, bool enabled) {
  if (enabled == flag) return;
  if (!m_customBtnEnabling) {
    flag = GetReadOnly();
    return;
  }
  flag = enabled;
  DoDataChange(this);
}

void TOVDBButtonEdit::SetButtonEnabled(bool enabled) { SetStoredButtonFlag(m_buttonEnabled, enabled); }
void TOVDBButtonEdit::SetAltButtonEnabled(bool enabled) { SetStoredButtonFlag(m_altButtonEnabled, enabled); }

void TOVDBButtonEdit::SetCustomBtnEnabling(bool custom) {
  m_customBtnEnabling = custom;
  DoDataChange(this);
}

void TOVDBButtonEdit::DoDataChange(TObject*) {
  if (m_customBtnEnabling) {
    Button()->setEnabled(m_buttonEnabled);
    AltButton()->setEnabled(m_altButtonEnabled);
  } else {
    const bool writable = !GetReadOnly();
    Button()->setEnabled(writable);
    AltButton()->setEnabled(writable);
  }
}

void TOVDBButtonEdit::EditKeyDown(uint16_t& key, TShiftState shift) {
  // Without an OnButtonClick handler Ctrl+Enter gets the inherited handling; otherwise key is
  // zeroed to mark it as used up.
  if (IsCtrlEnter(key, shift) && OnButtonClick) {
    ButtonClick();
    key = 0;
    return;
  }
  TRzDBButtonEdit::EditKeyDown(key, shift);
}

/*
 * Builds the edit field as a TOVEdit and passes colour, popup-menu and read-only state through to
 * it. The forwarding methods use m_edit unchecked, so the constructor asks for the field at once
 * and CreateEditField must set it.
 */
#include "controls/OVButtonEdit_CMP.h"

#include <QtWidgets/QToolButton>

#include "controls/OVEdit_CMP.h"

TOVButtonEdit::TOVButtonEdit(TComponent* owner, QWidget* parent) : TRzButtonEdit(owner, parent) { EditField(); }

TOVButtonEdit::~TOVButtonEdit() = default;

TEdit* TOVButtonEdit::CreateEditField() {
  m_edit = new TOVEdit(this, this);
  m_edit->SetColor(clWindow);
  return m_edit;
}

TColor TOVButtonEdit::Color() const { return m_edit->Color(); }
void TOVButtonEdit::SetColor(TColor color) { m_edit->SetColor(color); }
bool TOVButtonEdit::DefaultPopupMenuBehavior() const { return m_edit->DefaultPopupMenuBehavior(); }
void TOVButtonEdit::SetDefaultPopupMenuBehavior(bool value) { m_edit->SetDefaultPopupMenuBehavior(value); }
bool TOVButtonEdit::GetReadOnly() const { return m_edit->ReadOnly(); }

void TOVButtonEdit::SetReadOnly(bool readOnly) {
  TRzButtonEdit::SetReadOnly(readOnly);
  Button()->setEnabled(!readOnly);
  AltButton()->setEnabled(!readOnly);
}

void TOVButtonEdit::SetOVEnabled(bool enabled) {
  // The call is qualified because the class's own SetEnabled forwards to this method and would
  // recurse without end.
  TRzButtonEdit::SetEnabled(enabled);
  m_edit->setEnabled(enabled);
}

void TOVButtonEdit::EditKeyDown(uint16_t& key, TShiftState shift) {
  // Tested before the inherited handling, which gets key by reference and may change it.
  const bool ctrlEnter = IsCtrlEnter(key, shift);
  TRzButtonEdit::EditKeyDown(key, shift);
  if (ctrlEnter && OnButtonClick) ButtonClick();
}

/*
 * Moves a number between the unit edit and its field through a field data link. A change in the
 * data shows the field's value and recomputes the forced read-only state. In the other direction,
 * keys and spin steps ask the link for edit mode, a changed text marks it modified, and its update
 * handler writes the value back. The m_showing flag keeps the first direction from being taken for
 * the second.
 */
#include "controls/OVDBUnitEdit_CMP.h"

#include <cmath>

#include "controls/OVDBEdit_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"

TOVDBUnitEdit::TOVDBUnitEdit(TComponent* owner, QWidget* parent) : TOVUnitEdit(owner, parent) {
  m_dataLink.SetControl(this);
  m_dataLink.OnDataChange = [this](TObject*) { DataChange(); };
  m_dataLink.OnUpdateData = [this](TObject*) { UpdateData(); };
  m_dataLink.OnActiveChange = [this](TObject*) { CheckFieldType(); };
}

TOVDBUnitEdit::~TOVDBUnitEdit() = default;

void TOVDBUnitEdit::SetDataSource(TDataSource* source) {
  if (source == DataSource()) return;
  if (DataSource()) DataSource()->RemoveFreeNotification(this);
  m_dataLink.SetDataSource(source);
  if (source) source->FreeNotification(this);
}

void TOVDBUnitEdit::Notification(TComponent* component, TOperation operation) {
  TOVUnitEdit::Notification(component, operation);
  if (operation == opRemove && component == DataSource()) m_dataLink.SetDataSource(nullptr);
}

void TOVDBUnitEdit::SetDataField(const QString& name) {
  m_dataLink.SetFieldName(name);
  CheckFieldType();
}

void TOVDBUnitEdit::CheckFieldType() const {
  const TField* field = Field();
  if (!field) return;
  switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
      return;
    default:
      throw EInvalidFieldType(GetResMsg(SOVDBUnitEditFieldType));
  }
}

void TOVDBUnitEdit::DataChange() {
  CheckFieldType();  // before a field of the wrong type is read
  const TField* field = Field();
  const bool forced = field && !(field->CanModify() && field->Visible());
  m_showing = true;
  // Without a field the minimum is shown, divided by the multiplier: 500 at a multiplier of 1000
  // is passed on as 0.5.
  SetValue(field ? field->AsFloat() : Min() / Multiplier());
  m_showing = false;
  if (forced == m_forcedReadOnly) return;
  m_forcedReadOnly = forced;
  UpdateEditState();
  update();
}

void TOVDBUnitEdit::UpdateData() {
  TField* field = Field();
  if (!field) return;
  const double value = GetValue();
  // A value that is not finite cannot go into the field; the maximum divided by the multiplier is
  // stored instead.
  field->SetAsFloat(std::isfinite(value) ? value : Max() / Multiplier());
}

void TOVDBUnitEdit::SpinStep(TUDBtnType button, double amount) {
  if (ReadOnly()) {
    TOVUnitEdit::SpinStep(button, amount);  // beeps
    return;
  }
  // At a multiplier of 1000 an amount of 100 moves the value by 0.1. Nothing moves when the link
  // refuses to edit.
  if (m_dataLink.Edit()) SetValue(GetValue() + (button == btNext ? amount : -amount) / Multiplier());
}

bool TOVDBUnitEdit::EditKeyDown(int key, Qt::KeyboardModifiers shift) {
  if (key == Qt::Key_Delete || (key == Qt::Key_Insert && (shift & Qt::ShiftModifier))) m_dataLink.Edit();
  return TOVUnitEdit::EditKeyDown(key, shift);
}

bool TOVDBUnitEdit::EditKeyPress(QChar key) {
  const char16_t c = key.unicode();
  if (c == 27) {
    m_dataLink.Reset();
    SelectAll();
    return true;
  }
  if (TOVUnitEdit::EditKeyPress(key)) return true;
  // Backspace, Ctrl+V, Ctrl+X and printable characters alter the text, so edit mode is asked for
  // before the key is handled further. Ctrl+C (3) changes nothing and is left out.
  if (c == 8 || c == 22 || c == 24 || c >= 32) m_dataLink.Edit();
  return false;
}

void TOVDBUnitEdit::EditChange() {
  if (!m_showing) m_dataLink.Modified();
  TOVUnitEdit::EditChange();
}

bool TOVDBUnitEdit::EditExit() {
  if (!TOVUnitEdit::EditExit()) return false;
  UpdateRecordOnExit(m_dataLink, *EditField());
  return true;
}

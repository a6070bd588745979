/*
 * Shows and edits an integer field as a duration, with OVEmptyDuration standing for null in both
 * directions. The link's data change sets up alignment, mask, length and text from the field,
 * while typing requests edit mode and marks the link modified. When the link wants the data,
 * UpdateAsSeconds takes it from the text.
 */
#include "controls/OVDBDurationEdit_CMP.h"

#include <QtGui/QKeyEvent>

#include "controls/OVEdit_CMP.h"

TOVDBDurationEdit::TOVDBDurationEdit(TComponent* owner, QWidget* parent) : TOVCustomDurationEdit(owner, parent) {
  m_dataLink.SetControl(this);
  m_dataLink.OnDataChange = [this](TObject*) { DataChange(); };
  m_dataLink.OnUpdateData = [this](TObject*) { UpdateAsSeconds(false); };
}

TOVDBDurationEdit::~TOVDBDurationEdit() = default;

void TOVDBDurationEdit::SetDataSource(TDataSource* source) {
  if (source == DataSource()) return;
  if (DataSource()) DataSource()->RemoveFreeNotification(this);
  m_dataLink.SetDataSource(source);
  if (source) source->FreeNotification(this);
}

void TOVDBDurationEdit::Notification(TComponent* component, TOperation operation) {
  TOVCustomDurationEdit::Notification(component, operation);
  if (operation == opRemove && component == DataSource()) m_dataLink.SetDataSource(nullptr);
}

int32_t TOVDBDurationEdit::GetAsSeconds() const {
  // While the control has focus the typed text counts, as the field may still hold the older
  // value.
  if (CtrlFocused()) return TypedSeconds();
  const TField* field = Field();
  return m_dataLink.Active() && field && !field->IsNull() ? field->AsInteger() : OVEmptyDuration;
}

void TOVDBDurationEdit::SetAsSeconds(int32_t seconds) {
  TField* field = Field();
  if (!m_dataLink.Active() || !field) return;
  // If the dataset refuses edit mode, neither the field nor the shown value changes.
  if (!m_dataLink.Edit()) return;
  if (seconds == OVEmptyDuration)
    field->Clear();
  else
    field->SetAsInteger(seconds);
  TOVCustomDurationEdit::SetAsSeconds(seconds);
}

bool TOVDBDurationEdit::GetReadOnly() const { return TOVCustomDurationEdit::GetReadOnly() || m_forcedReadOnly; }

void TOVDBDurationEdit::SetReadOnly(bool readOnly) {
  TOVCustomDurationEdit::SetReadOnly(readOnly);
  m_dataLink.SetReadOnly(readOnly);
}

void TOVDBDurationEdit::UpdateText() {
  // Without an active link there is no field value to format, so the text stays as it is.
  if (m_dataLink.Active()) TOVCustomDurationEdit::UpdateText();
}

void TOVDBDurationEdit::Reset() {
  m_dataLink.Reset();
  TOVCustomDurationEdit::Reset();
}

void TOVDBDurationEdit::DataChange() {
  if (const TField* field = Field()) {
    m_forcedReadOnly = !field->CanModify();
    if (field->Alignment() != Alignment()) {
      // The text is emptied before the alignment changes; UpdateText below fills it again, once
      // mask and length are set too.
      TCustomMaskEdit::SetText(QString());
      SetAlignment(field->Alignment());
    }
    SetEditMask(field->EditMask());
    // Size limits the text of string fields only. An integer field passes 0, which SetMaxLength
    // turns into 32767, the default of QLineEdit.
    SetMaxLength(field->DataType() == ftString ? field->Size() : 0);
    UpdateText();
  } else {
    m_forcedReadOnly = false;
    SetAlignment(taLeftJustify);
    SetEditMask(QString());
    SetMaxLength(0);
    TCustomMaskEdit::SetText((ComponentState() & csDesigning) ? Name() : QString());
  }
  AdjustColor();
}

void TOVDBDurationEdit::SetMaxLength(int length) {
  // Setting the same length again would drop the selection.
  const int qtLength = length > 0 ? length : 32767;
  if (maxLength() != qtLength) setMaxLength(qtLength);
}

void TOVDBDurationEdit::Change() {
  m_dataLink.Modified();
  TOVCustomDurationEdit::Change();
}

void TOVDBDurationEdit::keyPressEvent(QKeyEvent* event) {
  const QChar key = PressedCharacter(*event);
  // Read-only, every key but Ctrl+C ends here, so none can reach the edit mode request below.
  if (GetReadOnly()) {
    if (key.unicode() == 3) TOVCustomDurationEdit::keyPressEvent(event);  // Ctrl+C copies
    return;
  }
  const char16_t c = key.unicode();
  const bool typing = event->key() == Qt::Key_Delete ||
                      (event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier)) || c == 8 ||
                      c == 22 || c == 24 || c >= 32;
  if (typing && m_dataLink.Edit()) SetModified();
  TOVCustomDurationEdit::keyPressEvent(event);
}

void TOVDBDurationEdit::focusOutEvent(QFocusEvent* event) {
  TOVCustomDurationEdit::focusOutEvent(event);
  // The inherited handling comes first, while the typed text is still there; the reset shows the
  // field's value again. If focus has been put back meanwhile, the text is kept.
  if (!hasFocus()) m_dataLink.Reset();
}

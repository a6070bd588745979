/*
 * Moves a date between a dataset field and a masked text edit through a field data link.
 * DataChange brings the field's value and read-only state to the edit, and UpdateData writes the
 * text back. Keys and the picker first ask the link for edit mode, so that a change starts from an
 * editable record.
 */
#include "controls/OVDBDateTimeEdit_CMP.h"

#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"

TOVDBDateTimeEdit::TOVDBDateTimeEdit(TComponent* owner, QWidget* parent) : TOVDateTimeEdit(owner, parent) {
  m_dataLink.SetControl(this);
  m_dataLink.OnDataChange = [this](TObject* sender) { DataChange(sender); };
  m_dataLink.OnUpdateData = [this](TObject*) { UpdateData(); };
  m_dataLink.OnActiveChange = [this](TObject*) { CheckFieldType(); };
}

TOVDBDateTimeEdit::~TOVDBDateTimeEdit() {
  // The link is a member and outlives this body, so its handlers are cleared to keep its teardown
  // from calling into a half-destroyed edit.
  m_dataLink.OnDataChange = nullptr;
  m_dataLink.OnUpdateData = nullptr;
  m_dataLink.OnActiveChange = nullptr;
}

void TOVDBDateTimeEdit::SetDataSource(TDataSource* source) {
  if (source == DataSource()) return;
  if (DataSource()) DataSource()->RemoveFreeNotification(this);
  m_dataLink.SetDataSource(source);
  if (source) source->FreeNotification(this);
}

void TOVDBDateTimeEdit::Notification(TComponent* component, TOperation operation) {
  TOVDateTimeEdit::Notification(component, operation);
  // The dying source is dropped from the link directly; the edit would otherwise keep a dangling
  // pointer.
  if (operation == opRemove && component == DataSource()) m_dataLink.SetDataSource(nullptr);
}

void TOVDBDateTimeEdit::SetDataField(const QString& name) {
  m_dataLink.SetFieldName(name);
  CheckFieldType();
}

void TOVDBDateTimeEdit::CheckFieldType() const {
  const TField* field = Field();
  // No field is no error: the link may be inactive or the name not set yet.
  if (!field) return;
  switch (field->DataType()) {
    case ftDate:
    case ftTime:
    case ftDateTime:
      return;
    default:
      throw EInvalidFieldType(QStringLiteral(
          "TOVDBDateTimeEdit.DataField can only connected to fields of type ftDate, ftTime or ftDateTime."));
  }
}

bool TOVDBDateTimeEdit::ReadOnly() const { return m_forcedReadOnly || m_dataLink.ReadOnly(); }

void TOVDBDateTimeEdit::SetReadOnly(bool readOnly) {
  TOVDateTimeEdit::SetReadOnly(readOnly);
  m_dataLink.SetReadOnly(readOnly);
  AdjustControls();
}

void TOVDBDateTimeEdit::AdjustControls() {
  MaskEdit()->setReadOnly(ReadOnly());
  TOVDateTimeEdit::AdjustControls();
}

void TOVDBDateTimeEdit::DataChange(TObject* sender) {
  CheckFieldType();  // before a field of the wrong type is read
  const TField* field = Field();
  // Null is shown as 0, and UpdateData turns 0 back into null, so an empty field survives the
  // round trip.
  if (field) ShowValue(field->IsNull() ? 0 : field->AsDateTime());
  m_forcedReadOnly = field && !(field->CanModify() && field->Visible());
  AdjustControls();
  if (OnDataChange) OnDataChange(sender);
}

void TOVDBDateTimeEdit::UpdateData() {
  TField* field = Field();
  if (!field) return;
  try {
    // An empty date leaves the field null, also a required one, whose
    // missing value the dataset then reports.
    const TDateTime value = StrToSysDate(Text(), false);
    if (value != 0)
      field->SetAsDateTime(value);
    else
      field->Clear();
  } catch (const Exception& error) {
    // Text that cannot be converted, or a value the field refuses, is reported here and not passed
    // on; the reset then brings back the field's value.
    LocShowMessage(error.Message());
    m_dataLink.Reset();
  }
}

void TOVDBDateTimeEdit::MaskEditChange() { m_dataLink.Modified(); }

bool TOVDBDateTimeEdit::MaskEditKeyPress(QChar key) {
  SetMask();
  const char16_t c = key.unicode();
  if (c == 27) {
    m_dataLink.Reset();
    return true;
  }
  // Backspace, Ctrl+V, Ctrl+X and printable characters change the text and need edit mode; Ctrl+C,
  // character 3, does not.
  if (c == 8 || c == 22 || c == 24 || c >= 32) m_dataLink.Edit();
  return TOVDateTimeEdit::MaskEditKeyPress(key);
}

bool TOVDBDateTimeEdit::MaskEditKeyDown(int key, Qt::KeyboardModifiers shift) {
  // Delete and Shift+Insert change the text too but are recognised by key code, not by character.
  if (key == Qt::Key_Delete || (key == Qt::Key_Insert && (shift & Qt::ShiftModifier))) m_dataLink.Edit();
  return false;
}

void TOVDBDateTimeEdit::ClickButton() {
  SetMask();
  MaskEdit()->setFocus();
  MaskEditDblClick();
}

void TOVDBDateTimeEdit::MaskEditDblClick() {
  m_dataLink.Edit();
  if (ReadOnly()) return;
  const TDateTime picked = EditDateTime();
  if (picked == GetDateTime()) return;
  // Edit mode is asked for again after the picker returns. A picked 0 is not written; the field is
  // cleared through an empty text instead.
  if (m_dataLink.Edit() && picked != 0 && Field()) Field()->SetAsDateTime(picked);
}

bool TOVDBDateTimeEdit::MaskEditExit() {
  if (const TDataSet* dataSet = m_dataLink.DataSet(); dataSet && IsEditMode(dataSet->State()))
    UpdateRecordOnExit(m_dataLink, *MaskEdit());
  return true;
}

/*
 * Edits one value through six child editors that exist from construction; the variant type, or
 * text-only mode, picks the one that is visible. GetValue and SetValue carry the value between
 * that type's editor and an OLE variant, and a type switch sends the value through both, so each
 * pair of types needs no conversion code of its own. The number editor serves both doubles and
 * integers and is refitted when one of them becomes current. In the enumerated type the list index
 * doubles as the record index in the lookup dataset, whose change event refills the list.
 */
#include "controls/OVVariantControl_CMP.h"

#include <QtCore/QScopeGuard>

#include "controls/OVComboBox_CMP.h"
#include "controls/OVDateTimeDialog_FRM.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVEdit_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "foundation/OVLookupDataSet_UNT.h"

TOVVariantControl::TOVVariantControl(TComponent* owner, QWidget* parent)
    : TCustomControl(owner, parent),
      m_listEditor(new TOVComboBox(this, this)),
      m_dateEditor(new TOVDateTimeEdit(this, this)),
      m_durationEditor(new TOVDurationEdit(this, this)),
      m_stringEditor(new TOVEdit(this, this)),
      m_textOnlyEditor(new TOVEdit(this, this)),
      m_numberEditor(new TOVUnitEdit(this, this)) {
  m_listEditor->SetStyle(csDropDownList);
  m_durationEditor->SetDurUnit(ovduAuto);
  m_textOnlyEditor->SetReadOnly(true);
  m_numberEditor->SetAllowKeyEdit(true);
  // Min is 0 by default, so a Max of 0 makes the two equal, which means no range.
  m_numberEditor->SetMax(0);
  for (QWidget* editor : std::initializer_list<QWidget*>{m_listEditor, m_dateEditor, m_durationEditor,
                                                         m_stringEditor, m_textOnlyEditor, m_numberEditor})
    editor->hide();
  // The text-only edit is not wired: its text merely mirrors a value that is set elsewhere.
  const auto change = [this](TObject* sender) { DoChange(sender); };
  m_listEditor->OnChange = change;
  m_dateEditor->OnChange = change;
  m_durationEditor->OnChange = change;
  m_stringEditor->OnChange = change;
  m_numberEditor->OnChange = change;
  SetBounds(Left(), Top(), 100, m_stringEditor->Height());
  // The type is still date-time here, so this sets the date to 0 and the switch below reads Null.
  // That starting type must differ from string, or SetVariantType would return early and leave
  // every editor hidden.
  Clear();
  SetVariantType(ovvtString);
}

// Gives the dataset its earlier handler back; otherwise its event would call into a destroyed
// control.
TOVVariantControl::~TOVVariantControl() { SetLookupDataSet(nullptr); }

QWidget* TOVVariantControl::GetActiveControl() {
  if (m_showTextOnly) return m_textOnlyEditor;
  switch (m_variantType) {
    case ovvtDateTime: return m_dateEditor;
    case ovvtDouble:
    case ovvtInteger: return FittedNumberEditor();
    case ovvtDuration: return m_durationEditor;
    case ovvtEnumerated: return m_listEditor;
    case ovvtString: break;
  }
  return m_stringEditor;
}

// Compares the editor's integer rule with the type and acts only on a mismatch, so repeated calls
// leave the editor alone. GetActiveControl comes through here too, so merely asking for the active
// editor can change its decimals.
TOVUnitEdit* TOVVariantControl::FittedNumberEditor() {
  const bool integers = m_variantType == ovvtInteger;
  if (m_numberEditor->IntegersOnly() != integers) {
    m_numberEditor->SetDecimals(integers ? 0 : uint8_t(m_decimals));
    m_numberEditor->SetIntegersOnly(integers);
  }
  return m_numberEditor;
}

void TOVVariantControl::Resize() {
  QWidget* editor = GetActiveControl();
  if (TControl* control = TControl::FromWidget(editor))
    control->SetBounds(0, 0, Width(), control->Height());
  else
    editor->setGeometry(0, 0, Width(), editor->height());
}

void TOVVariantControl::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  Resize();
}

void TOVVariantControl::changeEvent(QEvent* event) {
  TCustomControl::changeEvent(event);
  if (event->type() == QEvent::FontChange) SetHeight(m_stringEditor->Height());
}

// The old editor is hidden and the value read while the old type still holds, since both depend on
// m_variantType. An enumerated selection travels as its key, not its text: key 7 becomes the
// string "7", and an integer 7 selects the entry with key 7.
void TOVVariantControl::SetVariantType(TOVVariantType type) {
  if (type == m_variantType) return;
  GetActiveControl()->hide();
  const OleVariant value = GetValue();
  m_variantType = type;
  ResetMinMax();
  Resize();
  SetValue(value);
  GetActiveControl()->show();
}

TOVVariantType TOVVariantControl::GetVariantTypeFromOleVariant(const OleVariant& value) const {
  switch (value.VarType()) {
    case varSmallint:
    case varInteger: return ovvtInteger;
    case varSingle:
    case varDouble:
    case varCurrency: return ovvtDouble;
    case varDate: return ovvtDateTime;
    // Duration and enumerated are never derived from a variant; they have to be chosen through
    // SetVariantType.
    default: return ovvtString;
  }
}

void TOVVariantControl::SetVariantTypeFromOleVariant(const OleVariant& value) {
  if (!value.IsEmpty() && !value.IsNull()) SetVariantType(GetVariantTypeFromOleVariant(value));
}

bool TOVVariantControl::GetIsNull() {
  switch (m_variantType) {
    // Date 0 stands for no date, matching what Clear writes.
    case ovvtDateTime: return m_dateEditor->GetDateTime() == 0;
    case ovvtDuration: return m_durationEditor->AsSeconds() == OVEmptyDuration || m_durationEditor->Text().isEmpty();
    case ovvtEnumerated: return m_listEditor->ItemIndex() < 0;
    case ovvtString: return m_stringEditor->Text().isEmpty();
    // A number is never null: clearing it writes 0, which reads back as the value 0.
    case ovvtDouble:
    case ovvtInteger: break;
  }
  return false;
}

OleVariant TOVVariantControl::GetValue() {
  try {
    if (GetIsNull()) return OleVariant::Null();
    switch (m_variantType) {
      case ovvtDateTime: return OleVariant::FromDate(m_dateEditor->GetDateTime());
      case ovvtDouble: return OleVariant(m_numberEditor->GetValue());
      case ovvtDuration: return OleVariant(m_durationEditor->AsSeconds());
      case ovvtEnumerated:
        return m_lookupDataSet ? OleVariant(m_lookupDataSet->GetKey(m_listEditor->ItemIndex())) : OleVariant::Null();
      case ovvtInteger: return OleVariant(int32_t(m_numberEditor->GetIntValue()));
      case ovvtString: return OleVariant(m_stringEditor->Text());
    }
  } catch (const std::exception&) {
  }
  return OleVariant::Null();
}

QString TOVVariantControl::EditorText() {
  switch (m_variantType) {
    case ovvtDateTime: return m_dateEditor->Text();
    case ovvtDouble:
    case ovvtInteger: return m_numberEditor->Text();
    case ovvtDuration: return m_durationEditor->Text();
    case ovvtEnumerated: return m_listEditor->Text();
    case ovvtString: break;
  }
  return m_stringEditor->Text();
}

void TOVVariantControl::SetValue(const OleVariant& value) {
  QString text;
  try {
    if (value.IsEmpty() || value.IsNull()) {
      Clear();
    } else {
      switch (m_variantType) {
        case ovvtDateTime: {
          const double date = value.ToDate();
          // Both limits are exclusive: a date equal to either one clears the editor.
          if (date <= OVFirstDate || date >= OVLastDate)
            Clear();
          else
            m_dateEditor->SetDateTime(date);
          break;
        }
        case ovvtDouble: FittedNumberEditor()->SetValue(value.ToDouble()); break;
        case ovvtDuration: m_durationEditor->SetAsSeconds(value.ToInteger()); break;
        case ovvtEnumerated:
          if (m_lookupDataSet)
            m_listEditor->SetItemIndex(m_lookupDataSet->GetIndexFromKey(value.ToInteger()));
          else
            Clear();
          break;
        case ovvtInteger: FittedNumberEditor()->SetValue(value.ToInteger()); break;
        case ovvtString: m_stringEditor->SetText(value.ToString()); break;
      }
      // Read back from the editor, so the text-only edit shows the value as the editor formats it.
      text = EditorText();
    }
  } catch (const std::exception&) {
    Clear();
    text.clear();
  }
  // For Empty or Null the text is still blank here, so a cleared number shows nothing in text-only
  // mode although its editor holds 0.
  if (m_showTextOnly) m_textOnlyEditor->SetText(text);
}

void TOVVariantControl::Clear() {
  switch (m_variantType) {
    case ovvtDateTime: m_dateEditor->SetDateTime(0); break;
    case ovvtDuration: m_durationEditor->SetText(QString()); break;
    case ovvtEnumerated: m_listEditor->SetItemIndex(-1); break;
    case ovvtString: m_stringEditor->SetText(QString()); break;
    case ovvtDouble:
    case ovvtInteger: m_numberEditor->SetValue(0); break;
  }
}

void TOVVariantControl::SetDecimals(int decimals) {
  if (decimals == m_decimals) return;
  m_decimals = decimals;
  // For an integer type the new count waits in m_decimals until FittedNumberEditor applies it on
  // the switch to double.
  if (!m_numberEditor->IntegersOnly()) m_numberEditor->SetDecimals(uint8_t(decimals));
  m_durationEditor->SetDurPrecision(uint16_t(decimals));
}

float TOVVariantControl::Min() const { return float(m_numberEditor->Min()); }
void TOVVariantControl::SetMin(float min) { m_numberEditor->SetMin(min); }
float TOVVariantControl::Max() const { return float(m_numberEditor->Max()); }
void TOVVariantControl::SetMax(float max) { m_numberEditor->SetMax(max); }
// With Min 5 and Max 20, Max becomes 5; equal limits mean no range.
void TOVVariantControl::ResetMinMax() { m_numberEditor->SetMax(m_numberEditor->Min()); }
void TOVVariantControl::SetDurationSigned(bool isSigned) { m_durationEditor->SetSigned(isSigned); }

// One editor can answer for all because SetReadOnly gives the five editable ones the same state.
bool TOVVariantControl::GetReadOnly() const { return m_stringEditor->ReadOnly(); }

void TOVVariantControl::SetReadOnly(bool readOnly) {
  m_listEditor->SetReadOnly(readOnly);
  m_dateEditor->SetReadOnly(readOnly);
  m_durationEditor->SetReadOnly(readOnly);
  m_stringEditor->SetReadOnly(readOnly);
  m_numberEditor->SetReadOnly(readOnly);
}

void TOVVariantControl::DoChange(TObject* sender) {
  if (OnChange) OnChange(sender);
}

void TOVVariantControl::SetShowTextOnly(bool showTextOnly) {
  // Hide and show must stand on either side of the assignment, because GetActiveControl depends on
  // the flag.
  GetActiveControl()->hide();
  m_showTextOnly = showTextOnly;
  Resize();
  GetActiveControl()->show();
}

void TOVVariantControl::SetLookupDataSet(TOVCustomStringLookupDataSet* dataSet) {
  if (dataSet == m_lookupDataSet) return;
  if (m_lookupDataSet) {
    m_lookupDataSet->OnLookupValuesChange = m_previousLookupValuesChange;
    m_lookupDataSet->RemoveFreeNotification(this);
  }
  m_lookupDataSet = dataSet;
  // Dropped before the refresh at the end, which would otherwise call the old dataset's handler.
  m_previousLookupValuesChange = nullptr;
  if (dataSet) {
    m_previousLookupValuesChange = dataSet->OnLookupValuesChange;
    dataSet->OnLookupValuesChange = [this](TObject* sender) { DoLookupValuesChange(sender); };
    dataSet->FreeNotification(this);
  }
  DoLookupValuesChange(dataSet);
}

void TOVVariantControl::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  // The dataset is going away, so its event is not restored; the pointer is just forgotten and the
  // list emptied.
  if (operation == opRemove && component == m_lookupDataSet) {
    m_lookupDataSet = nullptr;
    m_previousLookupValuesChange = nullptr;
    DoLookupValuesChange(nullptr);
  }
}

void TOVVariantControl::DoLookupValuesChange(TObject*) {
  // Refilling can raise the event again, through the chained handler for instance; the nested call
  // returns at once. The scope guard resets the flag even when an exception leaves the method.
  if (m_refreshingList) return;
  m_refreshingList = true;
  const auto done = qScopeGuard([this] { m_refreshingList = false; });
  if (m_previousLookupValuesChange) m_previousLookupValuesChange(m_lookupDataSet);
  // A closed dataset empties the list; the selection waits for its reopening.
  const int selected = m_listEditor->ItemIndex() != -1 ? m_listEditor->ItemIndex() : m_waitingIndex;
  m_listEditor->SetItemIndex(-1);
  QStringList texts;
  if (m_lookupDataSet && m_lookupDataSet->Active())
    for (int32_t i = 0; i < m_lookupDataSet->GetLookupRecordCount(); ++i) texts << m_lookupDataSet->GetString(i);
  m_listEditor->SetItems(texts);
  // The selection is kept by position, not by key: index 3 survives with four texts but becomes -1
  // with three.
  m_listEditor->SetItemIndex(selected < int(texts.size()) ? selected : -1);
  // With index 2 selected, closing the dataset stores 2 here; reopening with five records selects
  // 2 again and resets this to -1. Reopening with two records drops the selection for good.
  m_waitingIndex = texts.isEmpty() ? selected : -1;
}

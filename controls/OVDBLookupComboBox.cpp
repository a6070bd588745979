#include "controls/OVDBLookupComboBox.h"

TOVDBLookupComboBox::TOVDBLookupComboBox(TComponent* owner, QWidget* parent)
    : TOVReadOnlyColorOf<TDBLookupComboBox>(owner, parent) {
  m_previousDataChange = DataLink().OnDataChange;
  DataLink().OnDataChange = [this](TObject* sender) { DataChange(sender); };
}

TOVDBLookupComboBox::~TOVDBLookupComboBox() = default;

void TOVDBLookupComboBox::SetReadOnly(bool readOnly) {
  TDBLookupComboBox::SetReadOnly(readOnly);
  AdjustColor();
}

void TOVDBLookupComboBox::SetEnabled(bool enabled) {
  TDBLookupComboBox::SetEnabled(enabled);
  SetFontColor(enabled ? clWindowText : clGrayText);
}

void TOVDBLookupComboBox::DropDown() {
  if (ReadOnly()) return;
  TDBLookupComboBox::DropDown();
}

void TOVDBLookupComboBox::DataChange(TObject* sender) {
  if (m_previousDataChange) m_previousDataChange(sender);
  if (const TField* field = Field()) SetReadOnly(!field->CanModify());
}

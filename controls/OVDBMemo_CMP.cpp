/*
 * Chains the memo into its field's data link: a data change runs the handler found there first,
 * then recomputes the forced read-only state and the colour, and an update writes the lines back.
 */
#include "controls/OVDBMemo_CMP.h"

TOVDBMemo::TOVDBMemo(TComponent* owner, QWidget* parent) : TOVReadOnlyColorOf<TDBMemo>(owner, parent) {
  HookDataLink();
}

TOVDBMemo::~TOVDBMemo() = default;

void TOVDBMemo::SetReadOnly(bool readOnly) {
  TDBMemo::SetReadOnly(readOnly);
  AdjustColor();
}

void TOVDBMemo::HookDataLink() {
  // The constructor and Loaded both come here. A second pass would save the memo's own handler as
  // the previous one, and DataChange would then call itself without end.
  if (m_hookedLink) return;
  m_hookedLink = &DataLink();
  m_previousDataChange = m_hookedLink->OnDataChange;
  m_hookedLink->OnDataChange = [this](TObject* sender) { DataChange(sender); };
  m_hookedLink->OnUpdateData = [this](TObject* sender) { UpdateData(sender); };
}

void TOVDBMemo::Loaded() {
  TDBMemo::Loaded();
  HookDataLink();
}

void TOVDBMemo::DataChange(TObject* sender) {
  if (m_previousDataChange) m_previousDataChange(sender);
  if (const TField* field = Field()) {
    m_forcedReadOnly = !field->CanModify() || !field->Visible();
    if (!DataLink().Editing()) SetLinesFromField(field->AsString());
  } else {
    m_forcedReadOnly = false;
  }
  UpdateEditState();
  AdjustColor();
  if (OnDataChange) OnDataChange(sender);
}

void TOVDBMemo::UpdateData(TObject*) {
  if (ReadOnly() || !Field()) return;
  Field()->SetAsString(Lines().join(m_lineSeparator));
}

/*
 * Derives a forced read-only state from the bound field at each data change, then refreshes the
 * edit and its colour before telling OnDataChange, so listeners see the new state.
 */
#include "controls/OVDBEdit_CMP.h"

TOVDBEdit::TOVDBEdit(TComponent* owner, QWidget* parent) : TOVReadOnlyColorOf<TDBEdit>(owner, parent) {
  CreateDataLink();
}

TOVDBEdit::~TOVDBEdit() = default;

void TOVDBEdit::SetReadOnly(bool readOnly) {
  TDBEdit::SetReadOnly(readOnly);
  AdjustColor();
}

void TOVDBEdit::CreateDataLink() {
  // Hooking twice would make the handler its own predecessor.
  if (m_hookedLink) return;
  m_hookedLink = &DataLink();
  m_previousDataChange = m_hookedLink->OnDataChange;
  m_hookedLink->OnDataChange = [this](TObject* sender) { DataChange(sender); };
}

void TOVDBEdit::Loaded() {
  TDBEdit::Loaded();
  CreateDataLink();
}

void TOVDBEdit::DataChange(TObject* sender) {
  // A data change raised by the handlers below is ignored. TReset clears the flag on leaving, also
  // when a handler throws.
  if (m_inDataChange) return;
  m_inDataChange = true;
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{m_inDataChange};

  if (m_previousDataChange) m_previousDataChange(sender);
  if (const TField* field = Field()) {
    switch (field->FieldKind()) {
      case fkData:
      case fkLookup:
        m_forcedReadOnly = !field->CanModify() || !field->Visible();
        break;
      case fkCalculated:
        m_forcedReadOnly = !m_readWriteIfCalculated;
        break;
      case fkInternalCalc:
        m_forcedReadOnly = false;
        break;
    }
  }
  UpdateEditState();
  AdjustColor();
  if (OnDataChange) OnDataChange(sender);
}

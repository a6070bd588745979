/*
 * Fills a lookup data set with the values and texts of one enumeration, fetched from a server
 * session. The base class does the fetching and asks its virtual methods for the session and the
 * enumeration's ID; one descendant derives both from a table and a field name, another takes the
 * ID directly. A change of session, table, field or ID drops the fetched values, except while the
 * component is loading. Record access goes through Reading, and a refresh does not close the data
 * set while m_recordReads is not zero.
 */
#include "pickers/OVEnumLookupDataSet_CMP.h"

#include <vector>

#include "controls/OVLocalizedMessageDialogs_UNT.h"

// ---- TOVCustomEnumLookupDataSet

TOVCustomEnumLookupDataSet::TOVCustomEnumLookupDataSet(TComponent* owner) : TOVCustomLookupDataSet(owner) {}

TOVCustomEnumLookupDataSet::~TOVCustomEnumLookupDataSet() { CloseBeforeDestroy(); }

ComPtr<IOVSession> TOVCustomEnumLookupDataSet::GetSession() { return m_session; }

void TOVCustomEnumLookupDataSet::SetSession(IOVSession* session) {
  if (session == m_session.get()) return;
  m_session = session;
  DropLookupValues();
}

void TOVCustomEnumLookupDataSet::DropLookupValues() {
  if (!(ComponentState() & csLoading)) ClearLookupValues();
}

// Answers whether a fetch can succeed now: loading has ended, a session exists and is connected,
// and the enumeration is known. A connection check that throws counts as not connected, and an ID
// of -1 means no enumeration.
bool TOVCustomEnumLookupDataSet::GetLookupValuesAreAvailable() {
  if (ComponentState() & csLoading) return false;
  const ComPtr<IOVSession> session = GetSession();
  if (!session) return false;
  bool connected = false;
  try {
    connected = session->CheckConnected();
  } catch (const Exception&) {
  }
  if (!connected) {
    if (ComponentState() & csDesigning)
      LocMessageDlg(ClassName() + QStringLiteral(": invalid session, use TOVTable's Server Editor"), mtError,
                    TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  return GetEnumeratedBaseID() != -1;
}

void TOVCustomEnumLookupDataSet::RefreshLookupValues() {
  TOVCustomLookupDataSet::RefreshLookupValues();
  // An open data set is closed around the fetch so that it reopens on the new values, but not in
  // the middle of a record read, which still needs it open. If the fetch fails it is reopened
  // before the exception goes on.
  const bool reopen = Active() && m_recordReads == 0;
  if (reopen) Close();
  try {
    FetchValues();
  } catch (...) {
    if (reopen) Open();
    throw;
  }
  if (reopen) Open();
}

void TOVCustomEnumLookupDataSet::FetchValues() {
  if (!GetLookupValuesAreAvailable()) return;
  const ComPtr<IOVSession> session = GetSession();
  const int32_t baseID = GetEnumeratedBaseID();
  int32_t count = 0;
  // The values are copied before the loop, whose GetEnumeratedText calls use the same session. A
  // null list gives an empty vector whatever the count says.
  const int32_t* list = OAGetValueList(session->Get_Handle(), baseID, &count);
  // The library's array lasts only until the next call on the session.
  const std::vector<int32_t> values(list, list ? list + count : list);
  for (const int32_t value : values) AddLookupValue(value, session->GetEnumeratedText(baseID, value));
}

void TOVCustomEnumLookupDataSet::Loaded() {
  // The inherited call comes first because it ends the loading state, during which no values are
  // available.
  TOVCustomLookupDataSet::Loaded();
  if (!Active()) Open();
}

TGetResult TOVCustomEnumLookupDataSet::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
  return Reading([&] { return TOVCustomLookupDataSet::GetRecord(buffer, mode, doCheck); });
}

bool TOVCustomEnumLookupDataSet::GetFieldData(const TField* field, OleVariant* value) {
  return Reading([&] { return TOVCustomLookupDataSet::GetFieldData(field, value); });
}

void TOVCustomEnumLookupDataSet::InternalLast() {
  Reading([&] { TOVCustomLookupDataSet::InternalLast(); });
}

int TOVCustomEnumLookupDataSet::GetRecordCount() const {
  return Reading([&] { return TOVCustomLookupDataSet::GetRecordCount(); });
}

// ---- TOVEnumLookupDataSet

TOVEnumLookupDataSet::TOVEnumLookupDataSet(TComponent* owner) : TOVCustomEnumLookupDataSet(owner) {}

// Closing here, and not only in the base destructor, happens while this class's overrides and
// members still exist.
TOVEnumLookupDataSet::~TOVEnumLookupDataSet() { CloseBeforeDestroy(); }

void TOVEnumLookupDataSet::SetDataSet(TOVTable* table) {
  if (table == m_dataSet) return;
  if (m_dataSet) m_dataSet->RemoveFreeNotification(this);
  m_dataSet = table;
  if (m_dataSet) m_dataSet->FreeNotification(this);
  if (ComponentState() & csLoading) return;
  // A field name that is not an enumerated field of the new table is cleared. This waits until
  // loading is over, as the properties may still be incomplete before that.
  if (!m_dataField.isEmpty() && !GetIsDataFieldValid()) m_dataField.clear();
  DropLookupValues();
}

void TOVEnumLookupDataSet::SetDataField(const QString& name) {
  if (name == m_dataField) return;
  m_dataField = name;
  DropLookupValues();
}

void TOVEnumLookupDataSet::Notification(TComponent* component, TOperation operation) {
  TOVCustomEnumLookupDataSet::Notification(component, operation);
  if (operation == opRemove && component == m_dataSet) {
    m_dataSet = nullptr;
    DropLookupValues();
  }
}

ComPtr<IOVSession> TOVEnumLookupDataSet::GetSession() {
  ComPtr<IOVSession> session = TOVCustomEnumLookupDataSet::GetSession();
  if (session || !m_dataSet) return session;
  try {
    session = m_dataSet->Session();
  } catch (const Exception&) {
    return {};
  }
  // The table's session is kept for later calls. Storing it drops the lookup values, but
  // FetchValues has already passed through here in its availability check before it adds the first
  // value.
  if (session) SetSession(session.get());
  return session;
}

const OAFieldDescription* TOVEnumLookupDataSet::GetDataFieldAPIDecriptionP() {
  if (!m_dataSet || m_dataField.isEmpty()) return nullptr;
  const ComPtr<IOVSession> session = m_dataSet->Session();
  return session ? session->GetFieldDescription(m_dataSet->GetClassID(), m_dataField, false) : nullptr;
}

bool TOVEnumLookupDataSet::GetIsDataFieldValid() {
  const OAFieldDescription* description = GetDataFieldAPIDecriptionP();
  // The type is checked because GetEnumeratedBaseID reads enumId only from an enumerated field and
  // answers -1 for others.
  return IsRealFieldDescription(description) && description->type == OA_TYPE_ENUMERATED;
}

int32_t TOVEnumLookupDataSet::GetEnumeratedBaseID() {
  return GetIsDataFieldValid() ? GetDataFieldAPIDecriptionP()->enumId : -1;
}

// ---- TOVEnumWithIDLookupDataSet

void TOVEnumWithIDLookupDataSet::SetEnumeratedBaseID(int32_t id) {
  // Setting the same ID again keeps the values already fetched.
  if (id == m_enumeratedBaseID) return;
  m_enumeratedBaseID = id;
  DropLookupValues();
}

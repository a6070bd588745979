// The cursor proxy of a table.
//
// - `OVDataSet_CO_Cursor`: `TOVCursorInterface`, the cursor proxy of a table in an applet transaction's cursor
//   list; the server cursor is made on each connect from the table's settings (field names through owned
//   conversions) and returns to the table's record; the table calls `DetachTable` before it lets the cursor go. A
//   detail's `DeleteCurrentDataSet` deletes only its master's records (a condition on the index's detail field,
//   ANDed with the filter; an index without such a field deletes through the cursor). After a refused delete (1033,
//   1037) the transaction hears of the data change first, which clears its errors, and then reads the refusal's
//   errors.

#include "data/OVDataSet_CO_Cursor.h"

#include <functional>
#include <utility>

#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"

namespace {

// Releases the sort order and the condition made for a call.
struct TReleaseAfterCall {
  // A null handle means nothing was made, so the destructor skips it. AssignHandle and
  // DeleteCurrentDataSet can therefore return at any point without releasing anything by hand.
  OAHandle sort = COVAPINullHandle;
  OAHandle condition = COVAPINullHandle;
  ~TReleaseAfterCall() {
    if (sort != COVAPINullHandle) OAReleaseSortHandle(sort);
    if (condition != COVAPINullHandle) OAReleaseCondition(condition);
  }
};

// AfterDelete treats these two statuses alike: both are followed by a read of the transaction's
// errors.
bool DeleteRefusedWithErrors(int32_t status) { return status == OA_DELETE_REFUSED || status == OA_DELETE_REFUSED_ERRORS; }

}  // namespace

TOVCursorInterface::TOVCursorInterface(TOVTableBase* table) : m_table(table) {}

void TOVCursorInterface::Set_Transaction(IOVTransaction* transaction) {
  SafeCall([&] { SetTypedParent(transaction, &IOVTransaction::Get_Cursors); });
}

// ---- Making the server cursor

const OAFieldDescription* TOVCursorInterface::DetailIndex(IOVSession* session) {
  // An empty master class name gives no index, which AssignHandle turns into OA_NO_SUCH_INDEX. The
  // class ID comes from the linked master table when its name matches exactly, and from the
  // session otherwise, so an index can be found even when the master table reads another class.
  const QString className = m_table->MasterClassName();
  if (className.isEmpty()) return nullptr;
  TOVTableBase* master = m_table->GetMasterTable();
  const int32_t classID = master && className == master->TableName() ? master->GetClassID()
                                                                        : session->GetClassID(className);
  return session->GetIndexDescription(classID, m_table->IndexName());
}

// Success shows in m_handle, failure in m_lastError. The error starts as COVAPIUndefined, which is
// what remains when there is no table, table name or connected transaction; the later exits set a
// more precise code, and 0 is written only once the cursor is complete.
void TOVCursorInterface::AssignHandle() {
  m_lastError = COVAPIUndefined;
  m_parentRecordID = COVAPIInvalidRecordID;
  const ComPtr<IOVTransaction> transaction = Get_Transaction();
  if (!m_table || m_table->TableName().isEmpty() || !transaction || !transaction->CheckConnected()) return;

  const OAFieldDescription* index = nullptr;
  // A detail needs both a master record and an index to follow. Past this block, a valid
  // m_parentRecordID implies a non-null index, and the child cursor branch below relies on that
  // when it dereferences index.
  if (m_table->HasMasterSource()) {
    if (m_table->GetMasterTable()) m_parentRecordID = m_table->GetMasterID();
    if (m_parentRecordID == COVAPIInvalidRecordID) {
      m_lastError = OA_RECORD_NOT_FOUND;
      return;
    }
    const ComPtr<IOVSession> session = transaction->Get_Session();
    if (session) index = DetailIndex(session.get());
    if (!index) {
      m_lastError = OA_NO_SUCH_INDEX;
      return;
    }
  }

  // A table without visible fields still asks for the id, so the field list handed to the library
  // has at least one name.
  QStringList names = m_table->VisibleFieldNames();
  if (names.isEmpty()) names << QStringLiteral("id");
  const TOVAPIStrings apiNames(names);
  TReleaseAfterCall release;
  // The sort handle is made even for an unsorted table, because it also carries the filter and the
  // distinct fields to the cursor.
  release.sort = OAGetNewSortHandle();
  if (!m_table->Filter().IsEmpty()) {
    release.condition = m_table->Filter().GetAsAPICondition();
    OASetFilterCondition(release.sort, release.condition);
  }
  const TOVSortFields& sortFields = m_table->SortFields();
  for (int i = 0; i < sortFields.Count(); ++i)
    OAAddSortField(release.sort, TOVAPIString(sortFields.Items(i)->FieldName()).Get(), sortFields.Items(i)->SortOrder);
  const TOVFieldNames& distinctFields = m_table->DistinctFields();
  for (int i = 0; i < distinctFields.Count(); ++i)
    OAAddDistinctField(release.sort, TOVAPIString(distinctFields.FieldNames(i)).Get());

  const QString tableName = m_table->TableName();
  const TOVAPIString apiTableName(tableName), apiIndexName(m_table->IndexName());
  OAHandle handle = COVAPINullHandle;
  // Without a master record the cursor runs over the table's class; with one it runs over the
  // records that the index links to that record.
  if (m_parentRecordID == COVAPIInvalidRecordID) {
    handle = OACreateCursor(transaction->Get_Handle(), apiTableName.Get(), apiNames.Get(), apiNames.Count(),
                            apiIndexName.Get(), release.sort);
  } else {
    // The class is named only when it differs from the one the index already leads to. With a
    // related class "Orders", a table on "orders" passes an empty name, while a table on
    // "Invoices" passes "Invoices".
    const bool ownClass = ConvertAPIStringToWideString(index->relatedClass).compare(tableName, Qt::CaseInsensitive) == 0;
    const TOVAPIString className(ownClass ? QString() : tableName);
    handle = OACreateChildCursor(m_parentRecordID, transaction->Get_Handle(), apiIndexName.Get(), className.Get(),
                                 apiNames.Get(), apiNames.Count(), release.sort);
  }
  if (handle == COVAPINullHandle) {
    m_lastError = OAGetLastCursorError();
    return;
  }
  OACursorSetUserData(handle, UserData());
  // This must precede the move below, since GoToRecordID works on m_handle.
  m_handle = handle;
  // The return to the old record is tried once: the ID is cleared whether or not the move
  // succeeds, and a failed move leaves m_position as it was.
  if (m_recordIDToRestore != COVAPIInvalidRecordID) {
    GoToRecordID(m_recordIDToRestore);
    m_recordIDToRestore = COVAPIInvalidRecordID;
  }
  OASetFetchBuffer(handle, m_table->RecordCacheSize());
  m_lastError = 0;
}

void TOVCursorInterface::ReleaseHandle() { OAReleaseCursor(m_handle); }

// The position, count and sequence describe the handle that is going away, so they are reset with
// it. The record to return to is taken from the table, not from the server cursor, and an inactive
// table leaves none; AssignHandle uses it on the next connect.
void TOVCursorInterface::BeforeDisconnect() {
  TOVProxyInterface::BeforeDisconnect();
  m_position = ovcpBOF;
  m_recordCount = -1;
  m_parentRecordID = COVAPIInvalidRecordID;
  m_postedRecordSequence = -1;
  m_recordIDToRestore = m_table && m_table->TableActive() ? m_table->GetRecordID() : COVAPIInvalidRecordID;
}

// ---- Counting and reading

int32_t TOVCursorInterface::Get_RecordCount() {
  return SafeCall([&] {
    if (!CheckConnected()) return -1;
    // -1 marks an unknown count, so the library is asked once and the answer kept until a write or
    // a disconnect resets it. If the library itself answers -1, the next call asks again.
    if (m_recordCount == -1) m_recordCount = OAGetCount(m_handle);
    return m_recordCount;
  });
}

int32_t TOVCursorInterface::GetCurrentRecord(OARecordValues* record, int32_t& sequence) {
  return SafeCall([&] {
    if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
    // Before the first and after the last record the flag alone decides, whatever record the
    // server cursor still stands on. The caller's sequence is written only after a successful
    // read.
    if (m_position == ovcpBOF) return int32_t(OA_BEFORE_FIRST);
    if (m_position == ovcpEOF) return int32_t(OA_AFTER_LAST);
    const int32_t status = OAGetCurrentValues(m_handle, record);
    if (status == 0) sequence = OAGetCurrentRecordPos(m_handle);
    return status;
  });
}

int32_t TOVCursorInterface::GetNextRecord(OARecordValues* record, int32_t& sequence) {
  return SafeCall([&] {
    if (m_position == ovcpEOF) return int32_t(OA_AFTER_LAST);
    if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
    // From the beginning, the first record is read in place, as fetching the next one would skip
    // it. With three records, the first call goes to record 1 and reads it, the next two fetch
    // records 2 and 3, the fourth sets ovcpEOF, and a fifth returns OA_AFTER_LAST without a
    // library call.
    if (m_position == ovcpBOF) {
      const int32_t status = OAGotoFirst(m_handle);
      if (status != 0) return status;
      // The position has to change before GetCurrentRecord, which would otherwise answer
      // OA_BEFORE_FIRST.
      m_position = ovcpNormal;
      return GetCurrentRecord(record, sequence);
    }
    int32_t status = OAGetNextRecord(m_handle, record);
    // The library can report the end in two ways; both become OA_AFTER_LAST here, so the test
    // below catches either and the caller sees one status.
    if (status == COVAPIOutOfBounds) status = OA_AFTER_LAST;
    if (status == 0) sequence = OAGetCurrentRecordPos(m_handle);
    if (status == OA_AFTER_LAST) m_position = ovcpEOF;
    return status;
  });
}

int32_t TOVCursorInterface::GetPreviousRecord(OARecordValues* record, int32_t& sequence) {
  return SafeCall([&] {
    if (m_position == ovcpBOF) return int32_t(OA_BEFORE_FIRST);
    if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
    // Mirror of GetNextRecord: from the end, the last record is read in place. If OAGotoLast
    // fails, the position stays at ovcpEOF and the status goes back unchanged.
    if (m_position == ovcpEOF) {
      const int32_t status = OAGotoLast(m_handle);
      if (status != 0) return status;
      m_position = ovcpNormal;
      return GetCurrentRecord(record, sequence);
    }
    int32_t status = OAGetPreviousRecord(m_handle, record);
    if (status == COVAPIOutOfBounds) status = OA_BEFORE_FIRST;
    if (status == 0) sequence = OAGetCurrentRecordPos(m_handle);
    if (status == OA_BEFORE_FIRST) m_position = ovcpBOF;
    return status;
  });
}

// ---- Moving

int32_t TOVCursorInterface::GoToNextRecord() {
  return SafeCall([&] {
    if (m_position == ovcpEOF) return int32_t(OA_AFTER_LAST);
    if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
    // Stepping on from the beginning lands on the first record, as in GetNextRecord, but no values
    // are read. Only OA_AFTER_LAST sets ovcpEOF; other failures leave the position alone.
    if (m_position == ovcpBOF) {
      const int32_t status = OAGotoFirst(m_handle);
      if (status == 0) m_position = ovcpNormal;
      return status;
    }
    const int32_t status = OAGotoNext(m_handle);
    if (status == OA_AFTER_LAST) m_position = ovcpEOF;
    return status;
  });
}

int32_t TOVCursorInterface::GoToPreviousRecord() {
  return SafeCall([&] {
    if (m_position == ovcpBOF) return int32_t(OA_BEFORE_FIRST);
    if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
    // Stepping back from the end lands on the last record, not on the one before it.
    if (m_position == ovcpEOF) {
      const int32_t status = OAGotoLast(m_handle);
      if (status == 0) m_position = ovcpNormal;
      return status;
    }
    const int32_t status = OAGotoPrevious(m_handle);
    if (status == OA_BEFORE_FIRST) m_position = ovcpBOF;
    return status;
  });
}

// The move runs after the connection check, so its lambda reads m_handle as it is once the cursor
// is connected. A failed move keeps the previous position.
int32_t TOVCursorInterface::MoveTo(const std::function<int32_t()>& move) {
  return SafeCall([&] {
    if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
    const int32_t status = move();
    if (status == 0) m_position = ovcpNormal;
    return status;
  });
}

int32_t TOVCursorInterface::GoToRecordID(int32_t recordID) {
  return MoveTo([&] { return OAGotoRecordID(m_handle, recordID); });
}

int32_t TOVCursorInterface::GoToRecordSequence(int32_t sequence) {
  return MoveTo([&] { return OAGoto(m_handle, sequence); });
}

// The condition is not released here; its handle stays with the caller.
int32_t TOVCursorInterface::GoToFirstMatch(OAHandle condition) {
  return MoveTo([&] { return OAGotoFirstMatch(m_handle, condition); });
}

int32_t TOVCursorInterface::GoToBeginningOfTable() {
  return SafeCall([&] {
    if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
    // Set after the connection check, because a connect may return to a remembered record and set
    // ovcpNormal. The server cursor itself does not move; GetNextRecord goes to the first record
    // when it finds this flag.
    m_position = ovcpBOF;
    return int32_t(0);
  });
}

int32_t TOVCursorInterface::GoToEndOfTable() {
  return SafeCall([&] {
    if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
    // The counterpart for the end: GetPreviousRecord finds this flag and goes to the last record.
    m_position = ovcpEOF;
    return int32_t(0);
  });
}

// ---- Writing

int32_t TOVCursorInterface::SetCurrentRecordValues(int32_t count, const OAFieldEx* values, int64_t readVersion) {
  return SafeCall([&] {
    if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
    // Nothing is written and nobody is notified here; the posted sequence is one less than the
    // table's record number, so 5 is noted as 4, or -1 without a table.
    if (count <= 0) {
      m_postedRecordSequence = m_table ? m_table->RecordNumber() - 1 : -1;
      return int32_t(0);
    }
    const int32_t status = OASetCurrentValuesAsRead(m_handle, values, count, readVersion);
    if (status != 0) return status;
    // The changed values may put the record outside the filter, so the count is asked anew. With
    // no records left, or no count to be had, the cursor falls back to the beginning and no posted
    // record is noted.
    m_recordCount = -1;
    const int32_t records = Get_RecordCount();
    if (records == 0 || records == -1) {
      m_position = ovcpBOF;
      m_postedRecordSequence = -1;
    } else {
      m_postedRecordSequence = OAGetCurrentRecordPos(m_handle);
    }
    // Sent last, so that whoever reacts to it finds the new count and posted sequence.
    NotifyDataChange();
    return status;
  });
}

int32_t TOVCursorInterface::InsertNewRecord(int32_t count, const OAFieldEx* values, int32_t& recordID) {
  return SafeCall([&] {
    if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
    // The cached count is dropped before the insert, so it is read again even when the insert
    // fails.
    m_recordCount = -1;
    const int32_t status = OAInsertNewRecord(m_handle, values, count, nullptr, &recordID);
    if (status == 0) {
      m_postedRecordSequence = OAGetCurrentRecordPos(m_handle);
      m_position = ovcpNormal;
      NotifyDataChange();
    }
    return status;
  });
}

// Statuses other than 0 and the two refusals have no effect here. A refusal counts as a data
// change too.
void TOVCursorInterface::AfterDelete(int32_t status) {
  const bool refused = DeleteRefusedWithErrors(status);
  // The data change clears the transaction's errors: the refusal's are read after it.
  if (status == 0 || refused) NotifyDataChange();
  if (refused)
    if (const ComPtr<IOVTransaction> transaction = Get_Transaction()) transaction->RefreshErrors(true);
}

int32_t TOVCursorInterface::DeleteCurrentRecord() {
  return SafeCall([&] {
    if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
    // Counted before the delete, so that the cache can simply be lowered by one: 3 becomes 2, and
    // 1 becomes 0, which also puts the cursor at the beginning. An unknown count of -1 stays
    // unknown.
    const int32_t records = Get_RecordCount();
    const int32_t status = OADeleteCurrentRecord(m_handle);
    if (status == 0 && records > 0) {
      m_recordCount = records - 1;
      if (m_recordCount == 0) m_position = ovcpBOF;
    }
    AfterDelete(status);
    return status;
  });
}

// Expects a connected cursor and a count of 0. Each round deletes the first record, so the
// following one takes its place; the count taken at the start limits the rounds. If the third of
// five deletes is refused, its status is returned with count at 2.
int32_t TOVCursorInterface::DeleteEachRecord(int32_t& count) {
  const int32_t records = OAGetCount(m_handle);
  while (count < records && OAGotoFirst(m_handle) == 0) {
    const int32_t status = OADeleteCurrentRecord(m_handle);
    if (status != 0) return status;
    ++count;
  }
  return 0;
}

int32_t TOVCursorInterface::DeleteCurrentDataSet(int32_t& count) {
  return SafeCall([&] {
    // Set first, so that the early returns report no deleted records.
    count = 0;
    const ComPtr<IOVTransaction> transaction = Get_Transaction();
    if (!m_table || !transaction) return int32_t(COVAPIInvalidHandle);
    TReleaseAfterCall release;
    if (!m_table->Filter().IsEmpty()) release.condition = m_table->Filter().GetAsAPICondition();
    int32_t status = 0;
    if (!m_table->HasMasterSource()) {
      status = OADestroyAll(transaction->Get_Handle(), TOVAPIString(m_table->TableName()).Get(), release.condition,
                            &count);
    } else {
      // Only the records of the master's record: those whose detail field holds it.
      if (!CheckConnected()) return int32_t(COVAPIInvalidHandle);
      // The connection check above has to come first, because AssignHandle sets the
      // m_parentRecordID that the condition below compares with.
      const ComPtr<IOVSession> session = transaction->Get_Session();
      const OAFieldDescription* index = session ? DetailIndex(session.get()) : nullptr;
      const QString detailField = index ? ConvertAPIStringToWideString(index->detailField) : QString();
      // The cursor already applies the filter and the master link, so deleting through it needs no
      // condition; the one made above is just released.
      if (detailField.isEmpty()) {
        status = DeleteEachRecord(count);
      } else {
        // The master record's ID, typed as a reference, is the value the detail field must equal.
        // For a detail field "customer", master record 42 and a filter "amount > 10", the delete
        // covers records where customer is 42 and amount is above 10.
        OAField master{};
        master.type = OA_TYPE_REFERENCE;
        master.value.asInt = m_parentRecordID;
        OAHandle condition = OAMakeNewCondition(TOVAPIString(detailField).Get(), ovapicoEqual, &master, ovapicmpaValue);
        // The filter's handle leaves the release struct as it goes into the AND, so the destructor
        // releases the combined condition and not the filter's handle a second time.
        if (release.condition != COVAPINullHandle)
          condition = OAMakeANDConditions(condition, std::exchange(release.condition, COVAPINullHandle));
        release.condition = condition;
        status = OADestroyAll(transaction->Get_Handle(), TOVAPIString(m_table->TableName()).Get(), condition, &count);
      }
    }
    // Runs whatever the status, since some records may be gone even when the delete stopped early.
    // The count is cleared afterwards to drop a value cached during the refresh, and AfterDelete
    // comes last so that its notification finds the table up to date.
    Refresh();
    m_recordCount = -1;
    AfterDelete(status);
    return status;
  });
}

// ---- Refresh, comparing, notifications and relays

void TOVCursorInterface::Refresh() {
  SafeCall([&] {
    if (!m_table || !m_table->TableActive()) return;
    // The server cursor is made again, going back to the table's record where it can. The position
    // afterwards picks the resync: rmExact only when the cursor stands on a record. The empty
    // table is tested first, so it is resynchronised rather than closed even when no connection
    // was made.
    Reconnect();
    if (m_table->TableIsEmpty())
      m_table->ResyncTable({});
    else if (!Get_Connected())
      m_table->CloseTable();
    else if (m_position == ovcpNormal)
      m_table->ResyncTable(rmExact);
    else
      m_table->ResyncTable({});
  });
}

int32_t TOVCursorInterface::CompareIDs(int32_t recordID1, int32_t recordID2) {
  return SafeCall([&] {
    if (!Get_Connected()) return 0;
    // Results other than less and greater give 0, the same answer as without a connection, so 0
    // alone does not prove that the IDs are equal.
    switch (OACursorIDCompare(m_handle, recordID1, recordID2)) {
      case ovapicmpLess:
        return -1;
      case ovapicmpGreater:
        return 1;
      default:
        return 0;
    }
  });
}

// Passes this cursor along as the source of the change. With notifications switched off, the
// writes above stay silent, though AfterDelete still reads a refusal's errors.
void TOVCursorInterface::NotifyDataChange() {
  SafeCall([&] {
    if (!m_notificationEnabled) return;
    if (const ComPtr<IOVTransaction> transaction = Get_Transaction()) transaction->NotifyDataChange(this, true);
  });
}

bool TOVCursorInterface::DoBeforeCommit() {
  // A cursor whose table has been detached answers true.
  return SafeCall([&] { return !m_table || m_table->DoBeforeCommit(); });
}

void TOVCursorInterface::DoAfterCommit(bool committed) {
  SafeCall([&] {
    if (m_table) m_table->DoAfterCommit(committed);
  });
}

// Passes the ID change to the table; once detached, the cursor ignores it.
void TOVCursorInterface::RemapID(int32_t oldID, int32_t newID) {
  SafeCall([&] {
    if (m_table) m_table->RemapID(oldID, newID);
  });
}

// Editing a TOVTable.
//
// - Editing (`OVDataSet_CMP_Edit.cpp`): `InitRecord` makes the server record at once (`InsertNewRecord` with the
//   master's id in the index's detail field, `GetIndexField`); the pending record is skipped by fetches and not
//   counted; one outside the cursor (-11) is read and written through its object, and the cursor is made again
//   after its post; a refused insert makes the post raise (no record is written in its place); a cancel or a close
//   deletes the pending record (through its object when the cursor no longer holds it). A post sends
//   `ExtractFieldValues` (owned `TOVFieldValues`: changed, cleared or new values of own writable fields), then the
//   user-defined values (`SetUserDefinedFields`: a BOUDFValue record set, inserted or deleted; a memo's state is
//   its blob slot's). Empty required fields add error 10401 each to the transaction, focus the first field's
//   control (`TField::FocusControl`, deFocusControl to the field data links) and raise the silent
//   `EOVRequiredFieldError`. `AutoCommit` commits after post, delete, `DeleteAll` and N-N link changes
//   (`EOVAutoCommitError` aborts the post silently and keeps the new row: made again when the failed commit dropped
//   the changes) and rolls back on every cancel. The transaction's commit asks each table first (`DoBeforeCommit`
//   posts a pending edit once; a retry asked then is a failed post) and after (`DoAfterCommit` puts a posted edit
//   back into edit after a failure, without clearing the commit's errors). The base's post and delete errors run
//   the table's `DoOnPostError` and `DoOnDeleteError`, which consult the table's own `OnPostError` and
//   `OnDeleteError`. A write or delete that reaches no server cursor raises.

// The table dataset's edits on the server: the record of a new row is made
// when the row starts, posts write the changed fields into the transaction,
// and with AutoCommit each change is committed (a cancel rolls back). The
// table takes part in its transaction's commits: a pending edit is posted
// first, and put back into edit when the commit fails.

#include <QtCore/QScopeGuard>
#include <cstring>
#include <utility>

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Buffer.h"
#include "foundation/OVDateConversion_UNT.h"

using namespace OVTableBuffer;

namespace {

// Runs action on a cursor over the BOUDFValue record of the user-defined
// field udfID for the record, reading field; nothing when there is none.
void AtUserDefinedValue(OAHandle transaction, int32_t recordID, int32_t udfID, const char16_t* field,
                        const std::function<void(OAHandle cursor)>& action) {
  OAField record{}, udf{};
  record.type = udf.type = OA_TYPE_REFERENCE;
  record.value.asInt = recordID;
  udf.value.asInt = udfID;
  const OAHandle condition =
      OAMakeANDConditions(OAMakeNewCondition(u"boP", ovapicoEqual, &record, ovapicmpaValue),
                          OAMakeNewCondition(u"UDFP", ovapicoEqual, &udf, ovapicmpaValue));
  const OAHandle sort = OAGetNewSortHandle();
  OASetFilterCondition(sort, condition);
  const OAString names[] = {field};
  const OAHandle cursor = OACreateCursor(transaction, u"BOUDFValue", names, 1, nullptr, sort);
  if (cursor != COVAPINullHandle) {
    if (OAGotoFirst(cursor) == 0) action(cursor);
    OAReleaseCursor(cursor);
  }
  OAReleaseSortHandle(sort);
  OAReleaseCondition(condition);
}

}  // namespace

// ---- Values written back

OAField& TOVFieldValues::Add(const QString& name) {
  OAFieldEx& value = values.emplace_back();
  value.name = Keep(name);
  return value.field;
}

OAString TOVFieldValues::Keep(const QString& text) { return texts.emplace_back(text).utf16(); }

TOVFieldState TOVTable::StateIn(TRecordBuffer buffer, const TField* field, const TOVFieldDef* def) const {
  return TOVFieldState(IsBlobType(field->DataType()) ? BlobStateOf(buffer, field) : buffer[def->Offset() - 1]);
}

TOVFieldValues TOVTable::ExtractFieldValues(TRecordBuffer buffer) {
  TOVFieldValues result;
  const bool inActualPlan = GetInActualPlan();
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields()[i];
    const TOVFieldDef* def = FieldDefOf(field);
    if (!def || def->IsPseudo() || def->IsUserDefined() || def->GetVirtualField() || !field->Visible() ||
        field->ReadOnly() || !def->GetVisible(inActualPlan) || def->GetAccess(inActualPlan) == 0)
      continue;
    const TOVFieldState state = StateIn(buffer, field, def);
    if (state != ovfsModified && state != ovfsInserted && state != ovfsDeleted) continue;
    OAField& value = result.Add(def->Name());
    value.type = def->APIFieldType();
    if (IsBlobType(field->DataType())) {
      const QByteArray* bytes = BlobOf(buffer, field);
      const bool none = !bytes || bytes->isEmpty();
      if (value.type == OA_TYPE_BINARY) {
        value.value.asBytes = none ? nullptr : bytes->constData();
        value.length = none ? 0 : int32_t(bytes->size());
      } else {
        value.value.asString = none ? COVAPIInvalidString : reinterpret_cast<const char16_t*>(bytes->constData());
      }
      continue;
    }
    const uint8_t* p = buffer + def->Offset();
    switch (value.type) {
      case OA_TYPE_DOUBLE:
      case OA_TYPE_CURRENCY: value.value.asDouble = ReadDouble(p); break;
      case OA_TYPE_DATE_TIME: value.value.asInt64 = ConvertDateTimeToUTC(ReadDouble(p)); break;
      case OA_TYPE_STRING: value.value.asString = result.Keep(ReadText(p)); break;
      default: value.value.asInt = ReadInt(p); break;
    }
  }
  return result;
}

// ---- May the table be edited; the transaction hears of edits

bool TOVTable::GetCanModify() const {
  if (ComponentState() & csDestroying) return false;
  const ComPtr<IOVTransaction> transaction = Transaction();
  return TDataSet::GetCanModify() && !m_readOnly && transaction && !transaction->Get_ReadOnly();
}

void TOVTable::DataEvent(TDataEvent event, TDataEventInfo info) {
  TDataSet::DataEvent(event, info);
  if (event == deUpdateState && IsEditMode(State())) NotifyDataChange();
}

void TOVTable::NotifyDataChange() { m_cursor->NotifyDataChange(); }

// ---- Remote-operation events

void TOVTable::DoStartRemoteOperation() {
  if (OnStartRemoteOperation) OnStartRemoteOperation(this);
}

void TOVTable::DoEndRemoteOperation() {
  if (OnEndRemoteOperation) OnEndRemoteOperation(this);
}

void TOVTable::DoBeforeInsert() {
  TDataSet::DoBeforeInsert();
  DoStartRemoteOperation();
}

void TOVTable::DoAfterInsert() {
  DoEndRemoteOperation();
  TDataSet::DoAfterInsert();
}

void TOVTable::DoBeforeDelete() {
  TDataSet::DoBeforeDelete();
  DoStartRemoteOperation();
}

void TOVTable::DoAfterDelete() {
  DoEndRemoteOperation();
  TDataSet::DoAfterDelete();
}

void TOVTable::DoBeforePost() {
  TDataSet::DoBeforePost();
  DoStartRemoteOperation();
}

void TOVTable::DoAfterPost() {
  const int32_t sequence = m_cursor->Get_PostedRecordSequence();
  if (sequence != COVAPIInvalidRecordSequence) {
    if (sequence + 1 <= RecordCount()) SetRecNo(sequence + 1);
  } else if (m_autoCommit) {
    FindRecordID(m_lastPostedRecordID);
  }
  DoEndRemoteOperation();
  TDataSet::DoAfterPost();
}

void TOVTable::RunErrorHandler(const TDataSetErrorEvent& handler, TDataSet* dataSet, EDatabaseError& error,
                               TDataAction& action) {
  if (dynamic_cast<EOVAutoCommitError*>(&error)) action = daAbort;
  if (handler) handler(dataSet, error, action);
  if (action != daRetry) DoEndRemoteOperation();
}

void TOVTable::DoOnPostError(TDataSet* dataSet, EDatabaseError& error, TDataAction& action) {
  RunErrorHandler(OnPostError, dataSet, error, action);
}

void TOVTable::DoOnDeleteError(TDataSet* dataSet, EDatabaseError& error, TDataAction& action) {
  RunErrorHandler(OnDeleteError, dataSet, error, action);
}

// ---- Inserting

void TOVTable::InternalInitRecord(TRecordBuffer buffer) {
  const ComPtr<IOVSession> session = Session();
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields()[i];
    const TOVFieldDef* def = FieldDefOf(field);
    if (!def) continue;
    const OAField* value = session && !def->IsPseudo() && !def->IsUserDefined()
                               ? session->GetFieldDefaultValue(GetClassID(), def->Name())
                               : nullptr;
    EmptyField(buffer, field, def, ovfsNull);
    if (value) FillField(buffer, field, def, *value);
  }
  const TOVBookmarkData none;
  std::memcpy(buffer + m_bookmarkOffset, &none, sizeof none);
  std::memset(buffer + m_readVersionOffset, 0, sizeof(int64_t));
}

TField* TOVTable::GetIndexField() {
  const QString masterClass = MasterClassName();
  const ComPtr<IOVSession> session = Session();
  if (masterClass.isEmpty() || !session) return nullptr;
  const OAFieldDescription* index = session->GetIndexDescription(session->GetClassID(masterClass), m_indexName);
  return IsRealFieldDescription(index) && index->detailField
             ? FindField(ConvertAPIStringToWideString(index->detailField))
             : nullptr;
}

TOVFieldDef* TOVTable::MasterFieldDef() {
  if (GetMasterID() == COVAPIInvalidRecordID) return nullptr;
  TField* field = GetIndexField();
  TOVFieldDef* def = FieldDefOf(field);
  return def && !def->IsPseudo() && !IsBlobType(field->DataType()) ? def : nullptr;
}

int32_t TOVTable::InsertPendingRecord(TRecordBuffer buffer, int32_t& recordID) {
  // Values in their default state are not sent: the master link is, whatever its state.
  TOVFieldDef* master = MasterFieldDef();
  if (master) buffer[master->Offset() - 1] = ovfsModified;
  const auto restore = qScopeGuard([&] {
    if (master) buffer[master->Offset() - 1] = ovfsDefault;
  });
  recordID = COVAPIInvalidRecordID;
  const TOVFieldValues values = ExtractFieldValues(buffer);
  return m_cursor->InsertNewRecord(values.Count(), values.Data(), recordID);
}

void TOVTable::InitRecord(TRecordBuffer buffer) {
  TDataSet::InitRecord(buffer);
  if (TOVFieldDef* master = MasterFieldDef()) WriteInt(buffer + master->Offset(), GetMasterID());
  const int32_t status = InsertPendingRecord(buffer, m_pendingInsertID);
  m_pendingInsertOutside = status != 0;
  m_refusedInsertStatus = 0;
  if (status == 0) {
    OARecordValues record{};
    int32_t sequence = COVAPIInvalidRecordSequence;
    if (m_cursor->GetCurrentRecord(&record, sequence) == 0) {
      FillBuffer(buffer, record, sequence);
      GetCalcFields(buffer);
      SetBookmarkFlag(buffer, bfInserted);
    }
  } else if (status == COVAPIInsertedOutOfCursor) {
    FillBufferFromObject(buffer);
  } else {
    // No server record: a post reports this instead of writing.
    m_pendingInsertID = COVAPIInvalidRecordID;
    m_refusedInsertStatus = status;
  }
}

void TOVTable::FillBufferFromObject(TRecordBuffer buffer) {
  const ComPtr<IOVTransaction> transaction = Transaction();
  const OAHandle object = transaction ? OAGetObject(transaction->Get_Handle(), m_pendingInsertID) : COVAPINullHandle;
  if (object == COVAPINullHandle) return;
  const auto release = qScopeGuard([object] { OAReleaseObject(object); });
  const TOVAPIStrings names(m_cursorFieldNames.isEmpty() ? QStringList{QStringLiteral("id")} : m_cursorFieldNames);
  const OAField* values = nullptr;
  if (OAGetValues(object, names.Get(), names.Count(), &values) == 0 && values)
    FillBuffer(buffer, OARecordValues{m_pendingInsertID, values, 0}, COVAPIInvalidRecordSequence);
  GetCalcFields(buffer);
  SetBookmarkFlag(buffer, bfInserted);
}

// ---- Posting

void TOVTable::CheckRequiredFields() {
  std::vector<TField*> missing;
  for (int i = 0; i < FieldCount(); ++i)
    if (TField* field = Fields()[i];
        field->Required() && !field->ReadOnly() && field->FieldKind() == fkData && field->IsNull())
      missing.push_back(field);
  if (missing.empty()) return;
  missing.front()->FocusControl();
  const ComPtr<IOVTransaction> transaction = Transaction();
  if (transaction) {
    for (TField* field : missing) transaction->AddError(COVMsgFieldMustHaveValue, 1, VarArrayOf({field->DisplayLabel()}), false);
    transaction->NotifyErrorCountChange();
  }
  throw EOVRequiredFieldError(QStringLiteral("required fields missing"));
}

void TOVTable::CustomPost(bool duringCommit) {
  UpdateRecord();
  if (State() != dsEdit && State() != dsInsert) return;
  DataEvent(deCheckBrowseMode);
  CheckRequiredFields();
  TDataSet::DoBeforePost();
  for (bool written = false; !written;) {
    try {
      UpdateCursorPos();
      InternalPost();
      written = true;
    } catch (EDatabaseError& error) {
      TDataAction action = daFail;
      DoOnPostError(this, error, action);
      if (action == daAbort) throw EAbort();
      // A commit posts once: a retry asked then is a failed post, so the commit stops and the edit stays.
      if (action == daFail || duringCommit) throw;
    }
  }
  FreeFieldBuffers();
  SetState(dsBrowse);
  if (!duringCommit) Resync({});
  TDataSet::DoAfterPost();
}

void TOVTable::InternalAddRecord(TRecordBuffer buffer, bool append) {
  if (append) InternalLast();
  InternalWriteBuffer(buffer);
}

void TOVTable::InternalWriteBuffer(TRecordBuffer buffer) {
  m_lastPostedRecordID = GetRecordID();
  if (State() == dsInsert && m_pendingInsertID == COVAPIInvalidRecordID) {
    // The server made no record for the row: writing would change the record the cursor stands on.
    if (m_refusedInsertStatus != COVAPIUndefined) CheckAPIErrorCode(m_refusedInsertStatus);
    Error(QStringLiteral("The new record could not be created."));
  }
  {
    const TOVFieldValues values = ExtractFieldValues(buffer);
    if (m_pendingInsertOutside && m_pendingInsertID != COVAPIInvalidRecordID) {
      const ComPtr<IOVTransaction> transaction = Transaction();
      const OAHandle object = OAGetObject(transaction->Get_Handle(), m_pendingInsertID);
      {
        const auto release = qScopeGuard([object] {
          if (object != COVAPINullHandle) OAReleaseObject(object);
        });
        CheckAPIErrorCode(object == COVAPINullHandle ? OA_RECORD_NOT_FOUND
                                                     : OASetValues(object, values.Data(), values.Count()));
        if (m_userDefinedFieldsActive) SetUserDefinedFields(buffer);
      }
      // Made again, the cursor takes the new record into account.
      m_cursor->Disconnect();
    } else {
      // Checked at the commit against the version the row was read at, so a change made meanwhile is not lost.
      int64_t readVersion = 0;
      std::memcpy(&readVersion, buffer + m_readVersionOffset, sizeof readVersion);
      CheckWriteStatus(m_cursor->SetCurrentRecordValues(values.Count(), values.Data(), readVersion));
      if (m_userDefinedFieldsActive) SetUserDefinedFields(buffer);
    }
  }
  try {
    PerformAutoCommit();
  } catch (const EOVAutoCommitError&) {
    KeepPendingInsert(buffer);
    throw;
  }
  m_pendingInsertID = COVAPIInvalidRecordID;
}

void TOVTable::KeepPendingInsert(TRecordBuffer buffer) {
  if (m_pendingInsertID == COVAPIInvalidRecordID) return;
  // Making the record again must not mark the applet changed a second time.
  m_cursor->Set_NotificationEnabled(false);
  const auto enable = qScopeGuard([this] { m_cursor->Set_NotificationEnabled(true); });
  const ComPtr<IOVTransaction> transaction = Transaction();
  const bool madeAgain = !transaction->Get_RestartOnErrors() || !transaction->Get_Connected();
  int32_t id = COVAPIInvalidRecordID;
  if (madeAgain) {
    // The failed commit dropped the changes, the new record with them.
    const int32_t status = InsertPendingRecord(buffer, id);
    m_pendingInsertOutside = status != 0;
    if (status != 0 && status != COVAPIInsertedOutOfCursor) {
      m_refusedInsertStatus = status;
      m_pendingInsertID = COVAPIInvalidRecordID;
      id = COVAPIInvalidRecordID;
    }
  } else if (const int32_t sequence = m_cursor->Get_PostedRecordSequence();
             !m_pendingInsertOutside && sequence != COVAPIInvalidRecordSequence &&
             m_cursor->GoToRecordSequence(sequence) == 0) {
    id = OAGetCurrentRecordID(m_cursor->Get_Handle());
  }
  if (id != COVAPIInvalidRecordID && id != m_pendingInsertID) {
    transaction->RemapID(m_pendingInsertID, id);
    m_pendingInsertID = id;
  }
  if (madeAgain) DoOnNewRecord();
}

void TOVTable::PerformAutoCommit() {
  if (!m_autoCommit) return;
  m_inAutoCommit = true;
  const auto done = qScopeGuard([this] { m_inAutoCommit = false; });
  const ComPtr<IOVTransaction> transaction = Transaction();
  if (!transaction || !transaction->Commit(false, false))
    throw EOVAutoCommitError(QStringLiteral("automatic commit failed"));
}

// ---- Taking part in the transaction's commits

bool TOVTable::DoBeforeCommit() {
  if (m_inAutoCommit) return true;
  m_editingAtCommit = IsEditMode(State());
  if (!m_editingAtCommit) return true;
  m_modifiedAtCommit = Modified();
  const bool autoCommit = std::exchange(m_autoCommit, false);
  const auto restore = qScopeGuard([&] { m_autoCommit = autoCommit; });
  try {
    CustomPost(true);
    return true;
  } catch (...) {
    return false;
  }
}

void TOVTable::DoAfterCommit(bool committed) {
  if (m_inAutoCommit) return;
  // Each commit asks anew: a commit that stopped before this table's turn leaves it out.
  const bool editingAtCommit = std::exchange(m_editingAtCommit, false);
  if (committed || !editingAtCommit || IsEditMode(State())) return;
  Resync({});
  if (m_lastPostedRecordID != COVAPIInvalidRecordID && FindRecordID(m_lastPostedRecordID)) {
    // The edit goes on: the transaction keeps the errors of the commit that failed.
    m_cursor->Set_NotificationEnabled(false);
    const auto enable = qScopeGuard([this] { m_cursor->Set_NotificationEnabled(true); });
    Edit();
    SetModified(m_modifiedAtCommit);
  }
}

void TOVTable::RemapID(int32_t oldID, int32_t newID) {
  for (int i = 0; i < BufferedRecordCount(); ++i) {
    TRecordBuffer buffer = Buffers(i);
    TOVBookmarkData data = BookmarkIn(buffer);
    if (data.recordID == oldID) {
      data.recordID = newID;
      std::memcpy(buffer + m_bookmarkOffset, &data, sizeof data);
    }
    for (int f = 0; f < FieldCount(); ++f) {
      const TOVFieldDef* def = FieldDefOf(Fields()[f]);
      if (!def || def->IsPseudo() || def->IsUserDefined() || IsBlobType(Fields()[f]->DataType()) ||
          (def->APIFieldType() != OA_TYPE_RECORD_ID && def->APIFieldType() != OA_TYPE_REFERENCE))
        continue;
      if (uint8_t* p = buffer + def->Offset(); ReadInt(p) == oldID) WriteInt(p, newID);
    }
  }
}

// ---- Cancelling

void TOVTable::UndoPendingInsert() {
  const int32_t id = std::exchange(m_pendingInsertID, COVAPIInvalidRecordID);
  if (id == COVAPIInvalidRecordID) return;
  // A record the cursor no longer reaches is destroyed through its object, not the cursor's current one.
  if (!m_pendingInsertOutside && m_cursor->GoToRecordID(id) == 0) {
    m_cursor->DeleteCurrentRecord();
    return;
  }
  const ComPtr<IOVTransaction> transaction = Transaction();
  const OAHandle object = transaction ? OAGetObject(transaction->Get_Handle(), id) : COVAPINullHandle;
  if (object == COVAPINullHandle) return;
  OADestroyObject(object);
  OAReleaseObject(object);
}

void TOVTable::DoBeforeCancel() {
  TDataSet::DoBeforeCancel();
  DoStartRemoteOperation();
  if (!m_autoCommit) {
    UndoPendingInsert();
  } else if (!m_inAutoCommit) {
    const bool inserting = State() == dsInsert;
    m_inAutoCommit = true;
    const auto done = qScopeGuard([this] { m_inAutoCommit = false; });
    const ComPtr<IOVTransaction> transaction = Transaction();
    if (transaction && !transaction->Rollback(inserting)) throw EAbort(QStringLiteral("rollback in DoAfterCancel failed"));
  }
  m_pendingInsertID = COVAPIInvalidRecordID;
}

void TOVTable::DoAfterCancel() {
  DoEndRemoteOperation();
  TDataSet::DoAfterCancel();
}

// ---- Deleting

void TOVTable::CheckWriteStatus(int32_t status) {
  // A change that reached no server is no success.
  if (status == COVAPIInvalidHandle) Error(QStringLiteral("The table is not connected to the server."));
  // A refused delete is in the transaction's errors.
  if (status != OA_DELETE_REFUSED && status != OA_DELETE_REFUSED_ERRORS) CheckAPIErrorCode(status);
}

void TOVTable::InternalDelete() {
  CheckWriteStatus(m_cursor->DeleteCurrentRecord());
  PerformAutoCommit();
}

void TOVTable::InternalDeleteAll(int32_t& count) {
  CheckWriteStatus(m_cursor->DeleteCurrentDataSet(count));
  PerformAutoCommit();
}

void TOVTable::DeleteAll(int32_t& count) {
  count = 0;
  CheckActive();
  if (State() == dsInsert || State() == dsSetKey) {
    Cancel();
    return;
  }
  if (GetRecordCount() == 0) DatabaseError(QString::fromLatin1(SDataSetEmpty), this);
  DataEvent(deCheckBrowseMode);
  DoBeforeDelete();
  DoBeforeScroll();
  // Straight to the table's own handler: no abort for a failed commit, no end of the remote operation.
  CheckOperation([&] { InternalDeleteAll(count); }, OnDeleteError);
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync({});
  DoAfterDelete();
  DoAfterScroll();
}

// ---- N-N links

void TOVTable::ChangeLink(const std::function<void(IOVTransaction&, const QString&)>& change,
                          const QString& linkName) {
  DoStartRemoteOperation();
  try {
    const ComPtr<IOVTransaction> transaction = GetTransaction();
    change(*transaction, linkName.isEmpty() ? m_indexName : linkName);
    PerformAutoCommit();
  } catch (...) {
    DoEndRemoteOperation();
    throw;
  }
  DoEndRemoteOperation();
}

void TOVTable::CreateNNLink(const QString& linkName, int32_t recordID1, int32_t recordID2) {
  ChangeLink([&](IOVTransaction& t, const QString& name) { t.CreateNNLink(name, recordID1, recordID2); }, linkName);
}

void TOVTable::DestroyNNLink(const QString& linkName, int32_t recordID1, int32_t recordID2) {
  ChangeLink([&](IOVTransaction& t, const QString& name) { t.DestroyNNLink(name, recordID1, recordID2); }, linkName);
}

// ---- User-defined values

void TOVTable::SetUserDefinedFields(TRecordBuffer buffer) {
  const ComPtr<IOVTransaction> transaction = Transaction();
  if (m_userDefinedFieldNames.empty() || !transaction) return;
  const OAHandle handle = transaction->Get_Handle();
  const int32_t recordID = BookmarkIn(buffer).recordID;
  for (const auto& [name, udfID] : m_userDefinedFieldNames) {
    TField* field = FindField(name);
    const TOVFieldDef* def = FieldDefOf(field);
    if (!def || !def->IsUserDefined()) continue;
    // A memo keeps its state in its blob slot.
    QString text;
    if (!IsBlobType(field->DataType()))
      text = ReadText(buffer + def->Offset());
    else if (const QByteArray* bytes = BlobOf(buffer, field))
      text = MemoText(*bytes);
    TOVFieldValues values;
    switch (StateIn(buffer, field, def)) {
      case ovfsModified: {
        OAField& value = values.Add(QStringLiteral("value"));
        value.type = OA_TYPE_STRING;
        value.value.asString = values.Keep(text);
        AtUserDefinedValue(handle, recordID, udfID, u"value",
                           [&](OAHandle cursor) { OASetCurrentValues(cursor, values.Data(), values.Count()); });
        break;
      }
      case ovfsInserted: {
        OAField& object = values.Add(QStringLiteral("boP"));
        object.type = OA_TYPE_REFERENCE;
        object.value.asInt = recordID;
        OAField& udf = values.Add(QStringLiteral("UDFP"));
        udf.type = OA_TYPE_REFERENCE;
        udf.value.asInt = udfID;
        OAField& value = values.Add(QStringLiteral("value"));
        value.type = OA_TYPE_STRING;
        value.value.asString = values.Keep(text);
        const OAString names[] = {u"boP", u"UDFP", u"value"};
        const OAHandle cursor = OACreateCursor(handle, u"BOUDFValue", names, 3, nullptr, COVAPINullHandle);
        if (cursor != COVAPINullHandle) {
          int32_t newID = COVAPIInvalidRecordID;
          OAInsertNewRecord(cursor, values.Data(), values.Count(), nullptr, &newID);
          OAReleaseCursor(cursor);
        }
        break;
      }
      case ovfsDeleted:
        AtUserDefinedValue(handle, recordID, udfID, u"id", [](OAHandle cursor) { OADeleteCurrentRecord(cursor); });
        break;
      default:
        break;
    }
  }
}

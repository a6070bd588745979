// TOVTable: a dataset over its own cursor proxy.
//
// - `OVDataSet_CMP`: `TOVTable` (`TDataSet` and `TOVTableBase`) over its own cursor proxy in the transaction given
//   by `SetTransaction`. Opening: "id" (pseudo, its value is the bookmark's record id), then the class's fields
//   (`TOVFieldDef`: type code, access in and outside the actual plan, offset, pseudo and user-defined flags), or
//   the persistent fields (a name the class does not know: hidden, read-only, null); `AddFieldByName` of a path;
//   the class's and its ancestors' user-defined fields (BOUDF/BOUDFValue, one extra server cursor per record read).
//   Record buffer: field area (state byte, then value; strings keep Size characters and the terminator in UTF-16,
//   values unaligned), calculated fields, blob slots (state byte and a pointer to a heap `QByteArray`), bookmark
//   flag, bookmark (record id, sequence). The cursor reads the names fixed at open (`VisibleFieldNames`), and
//   buffers are filled by those names. Setters of index, filter, sort, distinct fields and cache size drop the
//   server cursor (an open table posts or cancels its edit first) and resync an open table on its record;
//   `TableName` keeps filter, sort and persistent fields for a descendant class only, and drops an index the new
//   class has no use for. An index name is checked when set and at open (`IsIndexValid`: a global index of the
//   class, or for a detail one of the master's class over this class); at open before any field is bound. `Assign`
//   copies another table (not its `Options`). Persistent fields: a duration's Tag is its number of decimals (kept
//   in the definition's Precision while open, the Tag then holding visibility and read-only), strings take the size
//   of their class field. Statuses become `EOVDatabaseError` through `CheckAPIErrorCode`. `TOVBlobStream` (from
//   `CreateBlobStream`) reads or writes a memo's text (UTF-8) or a binary field's bytes; it checks read-only and
//   edit state before touching the slot, and a read-write stream keeps the data unless it writes.
//   `OVDataSet_CMP_Buffer.h` holds the value encoding both of the table's translation units use (a fetched text
//   goes from the library's string into the buffer with no `QString` between; a field whose access is the same in
//   and out of the actual plan is shown without asking the transaction). The table is its cursor proxy's event
//   handler (codes 16 to 18 to its reports, as the components' below; `GetTraceDetails` adds "Class: " and "Index:
//   "; a database error is traced at error level before it is raised); `Transaction_` hands a `TOVTransaction`
//   component's proxy to the cursor (freeing that component closes the table); designed and not streamed,
//   `Transaction()` and `Cursor()` give a cursor without transaction the default chain's. `Transaction()` and
//   `Session()` answer none quietly; `GetTransaction()` and `GetSession()` raise "Transaction is not set" and
//   "Transaction is not connected to a session" (opening a named table without either says so rather than "invalid
//   table name"). The cursor proxy lives as long as the table, so "Cursor is not set" has no case here.

#include "data/OVDataSet_CMP.h"

#include <cmath>
#include <cstring>

#include "data/OVDataSet_CMP_Buffer.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVDateConversion_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBFields.h"

using namespace OVTableBuffer;

namespace {

// A blob slot: the value's pointer, then its state byte; slots start aligned
// for the pointer (the record buffer itself is).
constexpr int kBlobPointerSize = int(sizeof(QByteArray*));
// On a 64-bit build a slot is 16 bytes: the pointer at 0, the state byte at 8, then seven unused
// bytes that keep the next slot's pointer aligned.
constexpr int kBlobSlotSize = 2 * kBlobPointerSize;

// Value bytes of a library type code other than a string.
int ValueBytes(int32_t typeCode) {
  // The 8-byte codes are the ones FillField and EmptyField write as doubles. A code moved from one
  // group to the other must change here too, or its value would run into the state byte of the
  // next field.
  switch (typeCode) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_DATE_TIME:
    case OA_TYPE_CURRENCY: return 8;
    default: return 4;
  }
}

// A string with stringSize 0 becomes a memo and so leaves the fixed record area for a blob slot.
// Record ids and indexes are not handled and would raise, so AddFieldDescription turns them away
// before it calls this.
TFieldType FieldTypeOf(const OAFieldDescription* d) {
  switch (d->type) {
    case OA_TYPE_BOOLEAN: return ftBoolean;
    case OA_TYPE_INTEGER:
    case OA_TYPE_DURATION:
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG:
    case OA_TYPE_ENUMERATED:
    case OA_TYPE_REFERENCE: return ftInteger;
    case OA_TYPE_DOUBLE: return ftFloat;
    case OA_TYPE_DATE_TIME: return ftDateTime;
    case OA_TYPE_STRING: return d->stringSize == 0 ? ftMemo : ftString;
    case OA_TYPE_CURRENCY: return ftCurrency;
    case OA_TYPE_BINARY: return ftBlob;
    default: throw EOVDatabaseError(QStringLiteral("Unsupported field type"));
  }
}

OleVariant BytesToVariant(const QByteArray& bytes) {
  // The bounds are inclusive: three bytes give 0 to 2. GetFieldData answers null for an empty
  // value before it gets here.
  OleVariant array = VarArrayCreate({0, int32_t(bytes.size()) - 1}, varByte);
  for (qsizetype i = 0; i < bytes.size(); ++i) array.PutElement(int32_t(i), uint8_t(bytes[i]));
  return array;
}
QByteArray VariantToBytes(const OleVariant& value) {
  // A value that is no array is stored as its text in UTF-8. An array is read by its own bounds,
  // so it need not start at 0.
  if (!value.IsArray()) return value.ToString().toUtf8();
  QByteArray bytes;
  for (int32_t i = value.ArrayLowBound(1); i <= value.ArrayHighBound(1); ++i) bytes += char(value.GetElement(i).ToInteger());
  return bytes;
}

}  // namespace

// ---- TOVFieldDef

TOVFieldDef::TOVFieldDef(TFieldDefs* owner, const QString& name, TFieldType dataType, int size, int fieldNo,
                         int offset, const OAFieldDescription* description, bool userDefined)
    : TFieldDef(owner, name, dataType, size,
                IsLibraryFieldDescription(description) && !OVIsVirtualFieldName(name) &&
                    !name.contains(COVAPIDowncastStartSeparator) && ConvertToBoolean(description->required),
                fieldNo),
      m_offset(offset) {
  m_isUserDefined = userDefined;
  // Pseudo definitions take nothing from the fetched record: FillField and EmptyField return at
  // once for them.
  m_isPseudo = description == COVIDFieldDescriptionP || description == COVUnknownFieldDescriptionP;
  if (description == COVUnknownFieldDescriptionP) {
    // An unknown name gets access 3 both inside and outside the actual plan, the value at which
    // InternalOpen refuses a whole class.
    m_access = m_accessInActualPlan = 3;
  } else if (description == COVIDFieldDescriptionP) {
    // This type code lets FindFieldDescription tell the id from an unknown name, since both are
    // pseudo.
    m_apiFieldType = OA_TYPE_RECORD_ID;
  } else if (description == COVIndexCountFieldDescriptionP) {
    m_apiFieldType = OA_TYPE_UNSIGNED_LONG;
  } else if (IsLibraryFieldDescription(description)) {
    m_accessInActualPlan = description->accessRoot;
    m_access = description->accessVersion;
    m_apiFieldType = description->type;
    m_enumerationID = description->type == OA_TYPE_ENUMERATED ? description->enumId : 0;
  }
}

// ---- TOVTable: construction and settings

TOVTable::TOVTable(TComponent* owner)
    : TDataSet(owner),
      TOVComponentReports(static_cast<TComponent&>(*this)),
      m_cursor(new TOVCursorInterface(this)),
      m_masterLink(new TOVMasterDataLink(this)) {
  m_masterLink->OnMasterChanged = [this](TObject*) { MasterChanged(); };
  m_masterLink->OnMasterDisabled = [this](TObject*) { MasterDisabled(); };
  m_cursor->RegisterEventHandler(this);
  // The lambdas are bound to this object. Copying these two base events in Assign would send one
  // table's errors to another table's handlers, and its list of base events leaves them out.
  TDataSet::OnPostError = [this](TDataSet* d, EDatabaseError& e, TDataAction& a) { DoOnPostError(d, e, a); };
  TDataSet::OnDeleteError = [this](TDataSet* d, EDatabaseError& e, TDataAction& a) { DoOnDeleteError(d, e, a); };
}

TOVTable::~TOVTable() {
  // The close runs first, while this class's overrides and members still exist; from the base
  // destructor virtual calls would no longer reach them. The proxy is detached last, because the
  // steps before still go through it.
  CloseBeforeDestroy();
  m_cursor->UnregisterEventHandler(this);
  m_masterLink.reset();
  m_cursor->Set_Transaction(nullptr);
  m_cursor->DetachTable();
}

// The old class id has to be read before the name changes, and m_classID is reset so that the next
// GetClassID looks up the new name. If either class is unknown or there is no session, the new
// class counts as unrelated and the filter, sort, distinct and persistent fields go.
void TOVTable::SetTableName(const QString& name) {
  if (name == m_tableName) return;
  CheckInactive();
  const int32_t oldClass = GetClassID();
  m_tableName = name;
  m_classID = COVAPIUndefined;
  const ComPtr<IOVSession> session = Session();
  const int32_t newClass = GetClassID();
  const bool descendant = session && oldClass != COVAPIInvalidClassID && newClass != COVAPIInvalidClassID &&
                          session->IsSubClassOf(oldClass, newClass);
  // While a form is loading only the name is taken; going on would throw away settings and fields
  // that may have been read from the same stream.
  if (IsStreaming()) return;
  m_cursor->Disconnect();
  m_userDefinedFieldNames.clear();
  InternalInitFieldDefs();
  if (!descendant) {
    DistinctFields().Clear();
    Filter().Clear();
    SortFields().Clear();
    DestroyPersistentFields();
    // Judged against the new class, as m_tableName already holds the new name. An index that still
    // applies survives the change.
    if (!IndexIsValid(m_indexName)) m_indexName.clear();
  }
  DataEvent(dePropertyChange);
}

// Frees the fields from the last to the first. The loop ends because a deleted field takes itself
// out of the list.
void TOVTable::DestroyPersistentFields() {
  while (FieldCount() > 0) delete Fields()[FieldCount() - 1];
}

void TOVTable::SetReadOnly(bool readOnly) {
  CheckInactive();
  m_readOnly = readOnly;
}

void TOVTable::SetIndexName(const QString& name) {
  if (name == m_indexName) return;
  ChangeCursorSetting([&] {
    // While streaming, the name is accepted unchecked, since the table name or master it depends
    // on may not have been read yet. InternalOpen repeats the check.
    if (!IsStreaming() && !IndexIsValid(name)) Error(QStringLiteral("invalid index name: '%1'").arg(name));
    m_indexName = name;
  });
}

// Where there is nothing to check against, such as an empty name or an unresolved class without a
// master source, the answer is true. With a master source, a missing session or a master that is
// no TOVTable gives false.
bool TOVTable::IsIndexValid(const QString& name) {
  if (name.isEmpty()) return true;
  const ComPtr<IOVSession> session = Session();
  if (!MasterSource()) {
    if (m_tableName.isEmpty() || GetClassID() == COVAPIInvalidClassID) return true;
    const ComPtr<IOVStringList> names = session->GetGlobalIndexNames(GetClassID());
    for (int32_t i = 0; i < names->Get_Count(); ++i)
      if (names->Get_Strings(i).compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
  if (!GetMasterTable() || !session) return false;
  // For a detail the index belongs to the master's class, so it is looked up there, and its
  // related class is then compared with this table's class. With an empty table name any index the
  // master's class knows will do.
  const OAFieldDescription* index = session->GetIndexDescription(session->GetClassID(MasterClassName()), name);
  if (!IsLibraryFieldDescription(index)) return false;
  if (m_tableName.isEmpty()) return true;
  return session->IsSubClassOf(session->GetClassID(ConvertAPIStringToWideString(index->relatedClass)), GetClassID());
}

// Turns an exception from the lookup into "not valid", so that callers reject or drop the index
// name instead of passing on a session error.
bool TOVTable::IndexIsValid(const QString& name) {
  try {
    return IsIndexValid(name);
  } catch (const Exception&) {
    return false;
  }
}

void TOVTable::SetRecordCacheSize(int32_t size) {
  if (size == m_recordCacheSize) return;
  ChangeCursorSetting([&] { m_recordCacheSize = size; });
}

void TOVTable::SetFilter(const TOVFilter& filter) {
  // Addresses are compared, not contents: handing the table its own filter does nothing, while
  // another filter with equal conditions still drops and rebuilds the cursor.
  if (&filter != &Filter()) ChangeCursorSetting([&] { Filter().Assign(&filter); });
}

void TOVTable::SetSortFields(const TOVSortFields& sortFields) {
  if (&sortFields != &SortFields()) ChangeCursorSetting([&] { SortFields().Assign(&sortFields); });
}

void TOVTable::SetDistinctFields(const TOVFieldNames& distinctFields) {
  if (&distinctFields != &DistinctFields()) ChangeCursorSetting([&] { DistinctFields().Assign(&distinctFields); });
}

void TOVTable::SetMasterSource(TDataSource* source) {
  // A source that already depends on this table is refused before the link changes, so the former
  // master stays in place.
  if (source && IsLinkedTo(source)) DatabaseError(QString::fromLatin1(SCircularDataLink), this);
  m_masterLink->SetDataSource(source);
}

void TOVTable::SetTransaction(IOVTransaction* transaction) {
  CheckInactive();
  m_cursor->Set_Transaction(transaction);
  // Class ids come from the transaction's session, so the cached one is dropped along with the old
  // transaction.
  m_classID = COVAPIUndefined;
}

void TOVTable::SetTransaction_(TOVTransaction* transaction) {
  if (transaction == m_transactionComponent) return;
  m_transactionComponent = transaction;
  // Passing no component clears the cursor's transaction as well. Setting the same component again
  // returned above, so that does nothing even on an open table.
  SetTransaction(transaction ? transaction->GetTransaction().get() : nullptr);
}

ComPtr<IOVTransaction> TOVTable::Transaction() const { return Cursor()->Get_Transaction(); }

IOVCursor* TOVTable::Cursor() const {
  // Transaction() and, through it, Session() come by here and see the defaults. Methods that use
  // m_cursor directly do not trigger this step.
  if (CompletesDefaults(*this)) ApplyCursorDefaults(m_cursor.get());
  return m_cursor.get();
}

ComPtr<IOVSession> TOVTable::Session() const {
  const ComPtr<IOVTransaction> transaction = Transaction();
  return transaction ? transaction->Get_Session() : ComPtr<IOVSession>();
}

ComPtr<IOVTransaction> TOVTable::GetTransaction() {
  ComPtr<IOVTransaction> transaction = Transaction();
  if (!transaction) Error(QStringLiteral("Transaction is not set"));
  return transaction;
}

ComPtr<IOVSession> TOVTable::GetSession() {
  ComPtr<IOVSession> session = GetTransaction()->Get_Session();
  if (!session) Error(QStringLiteral("Transaction is not connected to a session"));
  return session;
}

// The edit is settled first, while the old cursor is still connected; then the cursor is dropped,
// the setting changed and the cursor connected again. On a closed or loading table only the
// disconnect and the change happen, and the next open connects with the new setting.
void TOVTable::ChangeCursorSetting(const std::function<void()>& change) {
  const bool open = Active() && !IsStreaming();
  if (open) CheckBrowseMode();
  m_cursor->Disconnect();
  change();
  if (open) {
    m_cursor->Connect();
    Resync({});
    DataEvent(deDataSetChange);
  }
}

void TOVTable::Assign(const TPersistent* source) {
  const auto* table = dynamic_cast<const TOVTable*>(source);
  if (!table) {
    TDataSet::Assign(source);
    return;
  }
  if (table == this) return;
  CheckInactive();
  // A source that has a transaction passes on the proxy; its component is taken over only when
  // there is none.
  if (const ComPtr<IOVTransaction> transaction = table->Transaction())
    SetTransaction(transaction.get());
  else
    SetTransaction_(table->Transaction_());
  SetMasterSource(table->MasterSource());
  // The old index is cleared before the table name changes, and the source's index is set only
  // once master source and class are both in place, because IsIndexValid judges by them.
  SetIndexName(QString());
  SetTableName(table->TableName());
  SetIndexName(table->IndexName());
  // SetTableName leaves the fields alone when the name is the same or the class a descendant, so
  // they are removed here in any case.
  DestroyPersistentFields();
  for (int i = 0; i < table->FieldCount(); ++i) {
    const TField* from = table->Fields()[i];
    // Calculated fields and the fields the source made for itself at open are left behind. The
    // copy makes its own at open if it has no persistent fields.
    if (from->FieldKind() != fkData || table->IsCreatedField(from)) continue;
    if (TField* field = AddFieldByName(from->FieldName())) {
      field->SetReadOnly(from->ReadOnly());
      field->SetRequired(from->Required());
      field->SetVisible(from->Visible());
    }
  }
  // These are assigned directly, without ChangeCursorSetting, since CheckInactive above rules out
  // an open table. They must follow SetTableName, which may clear them.
  DistinctFields().Assign(&table->DistinctFields());
  SortFields().Assign(&table->SortFields());
  Filter().Assign(&table->Filter());
  SetReadOnly(table->ReadOnly());
  SetRecordCacheSize(table->RecordCacheSize());
  SetMasterField(table->MasterField());
  SetUserDefinedFields(table->UserDefinedFields());
  SetAutoCommit(table->AutoCommit());
  for (auto event : {&TDataSet::BeforeOpen, &TDataSet::AfterOpen, &TDataSet::BeforeClose, &TDataSet::AfterClose,
                     &TDataSet::BeforeInsert, &TDataSet::AfterInsert, &TDataSet::BeforeEdit, &TDataSet::AfterEdit,
                     &TDataSet::BeforePost, &TDataSet::AfterPost, &TDataSet::BeforeCancel, &TDataSet::AfterCancel,
                     &TDataSet::BeforeDelete, &TDataSet::AfterDelete, &TDataSet::BeforeScroll,
                     &TDataSet::AfterScroll, &TDataSet::OnNewRecord, &TDataSet::OnCalcFields})
    this->*event = table->*event;
  OnEditError = table->OnEditError;
  OnPostError = table->OnPostError;
  OnDeleteError = table->OnDeleteError;
  OnSafeCallException = table->OnSafeCallException;
  OnTrace = table->OnTrace;
  OnLogError = table->OnLogError;
}

void TOVTable::Error(const QString& message) const {
  // A table named "Orders" raises "Orders: table name not set", while the trace gets the message
  // without the name.
  const_cast<TOVTable*>(this)->Trace(message, ovdbtelError);
  throw EOVDatabaseError(Name().isEmpty() ? message : QStringLiteral("%1: %2").arg(Name(), message));
}

// Returns false for success and for an invalid handle and throws for any other status, so it never
// answers true. COVAPIUndefined becomes an EAbort, which ends the operation without a message.
bool TOVTable::CheckAPIErrorCode(int32_t status) {
  if (status == 0 || status == COVAPIInvalidHandle) return false;
  if (status == COVAPIUndefined) throw EAbort();
  // Status 1004 reads "API error code: 1004 ($000003EC)". The cast to unsigned shows a negative
  // status as eight hex digits instead of with a minus sign.
  QString message = QStringLiteral("API error code: %1 ($%2)")
                        .arg(status)
                        .arg(QString::number(uint32_t(status), 16).toUpper().rightJustified(8, u'0'));
  const ComPtr<IOVSession> session = Session();
  if (session && session->Get_Connected()) message += QStringLiteral("\n'%1'").arg(session->GetErrorText(status));
  Error(message);
}

// ---- Reports

QString TOVTable::GetTraceDetails() {
  return ComposeTraceDetails({{"Class", m_tableName}, {"Index", m_indexName}});
}

HRESULT TOVTable::QueryInterface(const TGUID& iid, void** obj) { return QueryProxyEventHandler(this, iid, obj); }

void TOVTable::ProxyEvent(IOVProxy*, int32_t eventType, OleVariant& params) { HandleReportEvent(eventType, params); }

void TOVTable::Notification(TComponent* component, TOperation operation) {
  TDataSet::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == Owner()) ClearReportHandlers();
  if (component == m_transactionComponent) {
    // The table cannot go on without its transaction.
    Close();
    // Has to follow Close, because SetTransaction refuses an open table.
    SetTransaction_(nullptr);
  }
}

// ---- Class and meta-data

int32_t TOVTable::GetClassID() {
  // COVAPIUndefined means not looked up yet; without a session it stays so and a later call tries
  // again. An answer from the session is kept, also for an unknown name, until the table name or
  // the transaction changes.
  if (m_classID == COVAPIUndefined && !m_tableName.isEmpty())
    if (const ComPtr<IOVSession> session = Session()) m_classID = session->GetClassID(m_tableName);
  return m_classID == COVAPIUndefined ? COVAPIInvalidClassID : m_classID;
}

// Without a session the answer is 0. InternalOpen reads 0 as read-only and 3 as denied.
int32_t TOVTable::GetAccess() {
  const ComPtr<IOVSession> session = Session();
  return session ? session->GetClassAccess(GetClassID(), false) : 0;
}

bool TOVTable::GetInActualPlan() {
  const ComPtr<IOVTransaction> transaction = Transaction();
  return transaction && transaction->Get_InActualPlan();
}

bool TOVTable::IsFieldDefVisible(const TOVFieldDef* def) {
  return def->GetVisible(!def->SameAccessInActualPlan() && GetInActualPlan());
}

// Pseudo and user-defined fields are answered from the definitions, with marker addresses that
// IsLibraryFieldDescription tells from real descriptions. Without a session another path gives
// null.
const OAFieldDescription* TOVTable::FindFieldDescription(const QString& path) {
  if (TOVFieldDef* def = dynamic_cast<TOVFieldDef*>(FieldDefs().FindDef(path))) {
    if (def->IsPseudo()) return def->APIFieldType() == OA_TYPE_RECORD_ID ? COVIDFieldDescriptionP : COVUnknownFieldDescriptionP;
    if (def->IsUserDefined()) return COVUserDefinedFieldDescriptionP;
  }
  const ComPtr<IOVSession> session = Session();
  return session ? session->GetFieldDescription(GetClassID(), path, false) : nullptr;
}

// A field number is the 1-based position of its definition, as AddFieldDescription hands it out:
// number 3 is item 2. Zero or less, as an unbound or calculated field has, gives null. The last
// check catches a definition that no longer stands at its own number.
TOVFieldDef* TOVTable::GetOVFieldDef(int fieldNo) const {
  if (fieldNo <= 0) return nullptr;
  TFieldDefs& defs = const_cast<TOVTable*>(this)->FieldDefs();
  if (fieldNo > defs.Count()) Error(QStringLiteral("Invalid field number"));
  TFieldDef* def = defs.Items(fieldNo - 1);
  if (def->FieldNo() != fieldNo) Error(QStringLiteral("Field does not match definition"));
  return dynamic_cast<TOVFieldDef*>(def);
}

TOVFieldDef* TOVTable::FieldDefOf(const TField* field) const {
  return field && field->FieldKind() == fkData ? GetOVFieldDef(field->FieldNo()) : nullptr;
}

// Adds a definition and reserves its place in the record area. The offset points at the value,
// with the state byte just before it. For example, "id" comes first with offset 1 and no value
// bytes, leaving the record size at 1; an integer then gets offset 2 and brings the size to 6; a
// string of 10 characters gets offset 7 and, with its 22 bytes, brings the size to 29.
TOVFieldDef* TOVTable::AddFieldDescription(const QString& name, const OAFieldDescription* description,
                                           const TField* field) {
  if (!description) {
    const ComPtr<IOVSession> session = Session();
    description = session ? session->GetFieldDescription(GetClassID(), name, false) : nullptr;
  }
  TFieldType type = ftInteger;
  // An integer of four bytes is the default, which the index count keeps, as its branch below
  // changes nothing.
  int bytes = 4, size = 0;
  if (!description) {
    // A persistent field the class does not know still needs a definition to be bound to, so type
    // and size are taken from the field itself.
    description = COVUnknownFieldDescriptionP;
    type = field ? field->DataType() : ftInteger;
    size = field && type == ftString ? field->Size() : 0;
    bytes = type == ftString ? 2 * size + 2 : (type == ftFloat || type == ftDateTime || type == ftCurrency ? 8 : 4);
  } else if (description == COVIDFieldDescriptionP) {
    bytes = 0;
  } else if (description == COVIndexCountFieldDescriptionP) {
  } else if (description == COVUserDefinedFieldDescriptionP) {
    // A value description with stringSize 0 makes the user-defined fields memos, which take no
    // room in the record area.
    const int32_t valueSize = m_userDefinedValueDescription.stringSize;
    type = valueSize == 0 ? ftMemo : ftString;
    size = valueSize;
    bytes = type == ftString ? 2 * size + 2 : 0;
  } else {
    // Null stands for a type the table does not show. AddFieldByName passes it on, so its callers
    // have to test for it.
    if (description->type == OA_TYPE_RECORD_ID || description->type == OA_TYPE_INDEX) return nullptr;
    type = FieldTypeOf(description);
    size = type == ftString ? description->stringSize : 0;
    bytes = type == ftString ? 2 * size + 2 : ValueBytes(description->type);
  }
  int offset = 0;
  // A blob's value lives in a slot that ComputeLayout places; its definition keeps offset 0, which
  // must not be used to address the record area.
  if (!IsBlobType(type)) {
    offset = m_recordSize + 1;
    m_recordSize += bytes + 1;
  }
  const bool userDefined = description == COVUserDefinedFieldDescriptionP;
  // The number is worked out before the new definition joins the list, so the first one gets 1. A
  // user-defined field takes the copied value description, so that its type code is that of the
  // stored value.
  return new TOVFieldDef(&FieldDefs(), name, type, size, FieldDefs().Count() + 1, offset,
                         userDefined ? &m_userDefinedValueDescription : description, userDefined);
}

void TOVTable::InternalInitFieldDefs() {
  FieldDefs().Clear();
  m_recordSize = 0;
  // Without a class the list stays empty and nothing is raised; InternalOpen names the cause
  // itself.
  if (GetClassID() == COVAPIInvalidClassID) return;
  // The bookmark size tells whether the table is opening: InternalOpen sets it before it comes
  // here and InternalClose puts it back to 0. A closed table therefore lists the whole class,
  // while one being opened with persistent fields defines just those.
  if (FieldCount() == 0 || BookmarkSize() == 0) {
    AddFieldDescription(QStringLiteral("id"), COVIDFieldDescriptionP);
    int32_t count = 0;
    const OAFieldDescription* descriptions = Session()->GetFieldDescriptions(GetClassID(), true, count);
    if (!descriptions) Error(QStringLiteral("Invalid table name '%1'").arg(m_tableName));
    for (int32_t i = 0; i < count; ++i)
      if (descriptions[i].type != OA_TYPE_RECORD_ID && descriptions[i].type != OA_TYPE_INDEX)
        AddFieldDescription(ConvertAPIStringToWideString(descriptions[i].name), &descriptions[i]);
    return;
  }
  for (int i = 0; i < FieldCount(); ++i)
    if (TField* field = Fields()[i]; field->FieldKind() == fkData) AddFieldDescription(field->FieldName(), nullptr, field);
}

TField* TOVTable::AddFieldByName(const QString& path) {
  // A path that already has a field gives back that field, so a second call makes no duplicate. A
  // path outside the listed definitions gets one added below.
  if (TField* field = FindField(path)) return field;
  TOVFieldDef* def = dynamic_cast<TOVFieldDef*>(FieldDefs().FindDef(path));
  if (!def) {
    const ComPtr<IOVSession> session = Session();
    const OAFieldDescription* description = session ? session->GetFieldDescription(GetClassID(), path, false) : nullptr;
    if (!description) Error(QStringLiteral("Unknown field '%1'").arg(path));
    def = AddFieldDescription(path, description);
  }
  if (!def) return nullptr;
  TField* field = def->CreateField(this);
  const bool inActualPlan = GetInActualPlan();
  field->SetReadOnly(def->GetReadOnly(inActualPlan));
  field->SetVisible(def->GetVisible(inActualPlan));
  field->SetRequired(false);
  // Makes a valid component name from the path: for a table "Orders" and the path "lines[a-b]" it
  // is "Orderslinesab".
  QString name = Name() + path;
  name.replace(COVAPICompoundFieldSeparator, u'_');
  for (const char* gone : {"()", "[", "]", "-"}) name.remove(QLatin1String(gone));
  field->SetName(name);
  return field;
}

TFieldClass TOVTable::GetFieldClass(TFieldType type) const {
  return type == ftString ? TFieldClass::Of<TOVStringField>() : TDataSet::GetFieldClass(type);
}

// ---- Opening and closing

void TOVTable::InternalOpen() {
  if (GetClassID() == COVAPIInvalidClassID) {
    if (m_tableName.isEmpty()) Error(QStringLiteral("table name not set"));
    GetSession();  // a missing transaction or session, rather than the class, is named
    Error(QStringLiteral("invalid table name: '%1'").arg(m_tableName));
  }
  // Checked before any field is bound, so that a refusal leaves the fields as they were.
  if (!IndexIsValid(m_indexName)) Error(QStringLiteral("invalid index name: '%1'").arg(m_indexName));
  SetBookmarkSize(sizeof(TOVBookmarkData));
  m_createdFields.clear();
  InternalInitFieldDefs();
  if (FieldCount() == 0) {
    // The flag keeps FieldListChanged quiet while the table makes its own fields. It is reset on
    // failure too, or later changes of the field list would go unannounced.
    m_creatingFields = true;
    try {
      CreateFields();
    } catch (...) {
      m_creatingFields = false;
      throw;
    }
    m_creatingFields = false;
    // Fields recorded here are freed by InternalClose and skipped wherever the settings of
    // persistent fields are kept or adjusted.
    for (int i = 0; i < FieldCount(); ++i) m_createdFields.push_back(Fields()[i]);
  }
  const ComPtr<IOVSession> session = Session();
  // The BOUDF class is looked up first, so a database without it opens without user-defined fields
  // even when they are asked for.
  m_userDefinedFieldsActive =
      m_userDefinedFields && session && session->GetClassID(QStringLiteral("BOUDF")) != COVAPIInvalidClassID;
  if (m_userDefinedFieldsActive) {
    // Has to run before the loop, because it also fills m_userDefinedValueDescription, from which
    // AddFieldDescription takes type and size.
    m_userDefinedFieldNames = UserDefinedFieldNames();
    for (const auto& [name, id] : m_userDefinedFieldNames) {
      m_creatingFields = true;
      TField* field = nullptr;
      try {
        // These fields are made even when the table has persistent fields, and their definitions
        // follow those of the class.
        field = AddFieldDescription(name, COVUserDefinedFieldDescriptionP)->CreateField(this);
      } catch (...) {
        m_creatingFields = false;
        throw;
      }
      m_creatingFields = false;
      m_createdFields.push_back(field);
    }
  }
  // Binding gives the fields the numbers FieldDefOf works with. The definitions must be complete
  // by now, and the length check and the loop below have to come after.
  BindFields(true);
  SynchronizeFieldLengths();
  const bool inActualPlan = GetInActualPlan();
  m_cursorFieldNames.clear();
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields()[i];
    TOVFieldDef* def = FieldDefOf(field);
    // A duration field's Tag is the number of decimals of its text.
    if (def && def->APIFieldType() == OA_TYPE_DURATION && field->Tag() != 0) def->SetPrecision(field->Tag());
    // Bit 0 keeps the field's own visibility and bit 1 its read-only flag: 1 is visible and
    // writable, 3 visible and read-only. It must be written before the lines below override these
    // settings, as InternalClose restores them from here.
    field->SetTag((field->Visible() ? 1 : 0) | (field->ReadOnly() ? 2 : 0));
    if (!def) continue;
    if (!def->GetVisible(inActualPlan)) {
      field->SetVisible(false);
      field->SetReadOnly(true);
    } else if (!def->GetVirtualField() && def->GetReadOnly(inActualPlan)) {
      // A visible virtual field is not locked here even if its definition says read-only, and
      // SetFieldData lets it be written too.
      field->SetReadOnly(true);
    }
    if (def->GetVirtualField())
      field->SetRequired(false);
    else if (def->Required() && !m_readOnly && (m_options & ovtoSyncRequiredFields))
      field->SetRequired(true);
    // The cursor reads these names in this order, and the position in the list becomes the index
    // into the fetched record's values. Fields the user may not see are not requested.
    if (!def->IsPseudo() && !def->IsUserDefined() && def->GetVisible(inActualPlan))
      m_cursorFieldNames << def->Name();
    // An unsigned field without limits of its own gets the range 0 to 2147483647, because values
    // are held as signed 32-bit integers. TIntegerField checks no range while both limits are 0;
    // setting the maximum turns the check on, so a negative entry is refused too.
    if (TIntegerField* integer = dynamic_cast<TIntegerField*>(field);
        integer && (def->APIFieldType() == OA_TYPE_UNSIGNED || def->APIFieldType() == OA_TYPE_UNSIGNED_LONG) &&
        integer->MinValue() == 0 && integer->MaxValue() == 0)
      integer->SetMaxValue(2147483647);
  }
  // Works out once where each field finds its value, so that FillBuffer need not search names for
  // every record. A field the cursor does not read gets -1. The list of names must be complete
  // before this loop.
  m_fillPlan.clear();
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields()[i];
    TOVFieldDef* def = FieldDefOf(field);
    if (def && !def->IsPseudo() && !def->IsUserDefined())
      m_fillPlan.push_back({field, def, int(m_cursorFieldNames.indexOf(def->Name()))});
  }
  if (!(ComponentState() & csDesigning)) InstallTextHandlers();
  // A definition added later would enlarge m_recordSize without moving the areas placed here.
  ComputeLayout();
  m_cursor->Connect();
  const bool connected = m_cursor->Get_Connected();
  const int32_t status = connected ? 0 : m_cursor->Get_LastError();
  // A detail whose master stands on no record opens empty.
  const bool detailWithoutMaster =
      GetMasterTable() && (GetMasterID() == COVAPIInvalidRecordID || status == 1004 || status == 1007);
  if (!(ComponentState() & csDesigning)) {
    const int32_t access = GetAccess();
    if (access == 0) m_readOnly = true;
    if (access == 3) Error(QStringLiteral("table access denied"));
  }
  // CheckAPIErrorCode throws for a real error. The text below is for the statuses it lets pass: no
  // error or an invalid handle although the cursor is not connected.
  if (!connected && !detailWithoutMaster && !CheckAPIErrorCode(status))
    Error(QStringLiteral("unable to open cursor, invalid parameters"));
}

// Places the areas behind the record and the calculated fields. With m_recordSize 29, no
// calculated fields and 8-byte pointers the blob area starts at 32; two blob fields put the
// bookmark flag at 64 and the bookmark at 65. The bookmark and the version may thus be unaligned
// and have to be copied with memcpy.
void TOVTable::ComputeLayout() {
  m_blobFields.clear();
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields()[i]->FieldKind() == fkData && IsBlobType(Fields()[i]->DataType())) m_blobFields.push_back(Fields()[i]);
  const int blobsAt = m_recordSize + CalcFieldsSize();
  m_blobAreaOffset = (blobsAt + kBlobPointerSize - 1) / kBlobPointerSize * kBlobPointerSize;
  m_bookmarkFlagOffset = m_blobAreaOffset + kBlobSlotSize * int(m_blobFields.size());
  m_bookmarkOffset = m_bookmarkFlagOffset + 1;
  m_readVersionOffset = m_bookmarkOffset + int(sizeof(TOVBookmarkData));
  m_recordBufferSize = m_readVersionOffset + int(sizeof(int64_t));
}

// Gives persistent string fields the length of their definition and tells whether something
// changed. Memos, user-defined fields and the fields made at open are passed over.
bool TOVTable::SynchronizeFieldLengths() {
  bool changed = false;
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields()[i];
    const TOVFieldDef* def = FieldDefOf(field);
    // A field of a closed table is not bound: its definition is found by name.
    if (!def && field->FieldNo() == 0 && field->FieldKind() == fkData && field->DataType() == ftString) {
      FieldDefs().Update();
      def = dynamic_cast<const TOVFieldDef*>(FieldDefs().FindDef(field->FieldName()));
    }
    if (IsCreatedField(field) || field->DataType() != ftString || !def || def->IsUserDefined() ||
        def->APIFieldType() != OA_TYPE_STRING || def->Size() == 0 || def->Size() == field->Size())
      continue;
    field->SetSize(def->Size());
    changed = true;
  }
  return changed;
}

// Takes Required off persistent virtual fields that can be written and tells whether something
// changed. Read-only ones keep the flag here, while InternalOpen clears it for them as well.
bool TOVTable::SynchronizeWritableIndirectFields() {
  bool changed = false;
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields()[i];
    if (IsCreatedField(field) || field->FieldKind() != fkData || !OVIsVirtualFieldName(field->FieldName()) ||
        !field->Required() || field->ReadOnly())
      continue;
    field->SetRequired(false);
    changed = true;
  }
  return changed;
}

void TOVTable::FieldListChanged(TField* field) {
  if (m_creatingFields || (ComponentState() & csDestroying)) return;
  DataEvent(deFieldListChange, {field});
}

bool TOVTable::IsCreatedField(const TField* field) const {
  return std::find(m_createdFields.begin(), m_createdFields.end(), field) != m_createdFields.end();
}

void TOVTable::InternalClose() {
  // Gives each bound persistent field back what InternalOpen put in its Tag. This must come before
  // BindFields(false), because FieldDefOf needs the field number to reach a duration's decimals.
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields()[i];
    // A field an open that failed did not bind keeps its own settings.
    if (IsCreatedField(field) || field->FieldNo() == 0) continue;
    const TOVFieldDef* def = FieldDefOf(field);
    field->SetVisible(field->Tag() & 1);
    field->SetReadOnly(field->Tag() & 2);
    field->SetTag(def && def->APIFieldType() == OA_TYPE_DURATION ? def->Precision() : 0);
  }
  BindFields(false);
  m_creatingFields = true;  // the fields the open made go quietly
  for (TField* field : m_createdFields) delete field;
  m_creatingFields = false;
  m_createdFields.clear();
  // FreeRecordBuffer walks this list to free the blob values, so the record buffers must be gone
  // before it is emptied.
  m_blobFields.clear();
  SetBookmarkSize(0);
}

void TOVTable::CloseCursor() {
  // A row still being inserted takes its server record with it.
  UndoPendingInsert();
  // The base class closes while the cursor is still connected; only then is the cursor dropped.
  TDataSet::CloseCursor();
  m_cursor->Disconnect();
}

// ---- Buffers

TRecordBuffer TOVTable::AllocRecordBuffer() {
  // The trailing parentheses zero the memory. The blob slots depend on it: a null pointer means
  // that no value has been made yet, and without it FreeRecordBuffer would delete an arbitrary
  // address.
  auto* buffer = new uint8_t[size_t(m_recordBufferSize)]();
  return buffer;
}

// A buffer owns its blob values, so they are deleted before the memory that holds their pointers.
// A buffer must not be duplicated by a plain byte copy, or two buffers would free the same value.
void TOVTable::FreeRecordBuffer(TRecordBuffer& buffer) {
  for (TField* field : m_blobFields) delete BlobOf(buffer, field);
  delete[] buffer;
  buffer = nullptr;
}

// Returns the pointer by reference so that callers can create the value in its slot. It stays null
// until the first fill or write.
QByteArray*& TOVTable::BlobOf(TRecordBuffer buffer, const TField* field) const {
  return *reinterpret_cast<QByteArray**>(buffer + BlobSlotOffset(field));
}

uint8_t& TOVTable::BlobStateOf(TRecordBuffer buffer, const TField* field) const {
  return buffer[BlobSlotOffset(field) + kBlobPointerSize];
}

// The field must be in m_blobFields. For another one the result is the offset just past the last
// slot, which is that of the bookmark flag.
int TOVTable::BlobSlotOffset(const TField* field) const {
  const auto it = std::find(m_blobFields.begin(), m_blobFields.end(), field);
  return m_blobAreaOffset + kBlobSlotSize * int(it - m_blobFields.begin());
}

void TOVTable::ClearCalcFields(TRecordBuffer buffer) { std::memset(buffer + m_recordSize, 0, size_t(CalcFieldsSize())); }

// Finds the record that field reads refer to. Browsing an empty table gives null, calculating
// takes the row under calculation instead of the active one, and states not listed, such as
// dsFilter, give null, which callers treat as no value.
TRecordBuffer TOVTable::StateBuffer() const {
  switch (State()) {
    case dsBrowse: return IsEmpty() ? nullptr : ActiveBuffer();
    case dsEdit:
    case dsInsert: return ActiveBuffer();
    case dsCalcFields: return CalcBuffer();
    default: return nullptr;
  }
}

TOVBookmarkData TOVTable::BookmarkIn(TRecordBuffer buffer) const {
  TOVBookmarkData data;
  std::memcpy(&data, buffer + m_bookmarkOffset, sizeof data);
  return data;
}

TOVBookmarkData TOVTable::BookmarkOf(const TBookmark& bookmark) {
  TOVBookmarkData data;
  // A bookmark of another length is not read; the caller gets default-constructed data.
  if (bookmark.size() == int(sizeof data)) std::memcpy(&data, bookmark.constData(), sizeof data);
  return data;
}

TBookmark TOVTable::MakeBookmark(TOVBookmarkData data) {
  return TBookmark(reinterpret_cast<const char*>(&data), sizeof data);
}

void TOVTable::GetBookmarkData(TRecordBuffer buffer, uint8_t* data) const {
  std::memcpy(data, buffer + m_bookmarkOffset, sizeof(TOVBookmarkData));
}

void TOVTable::SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) {
  // An inserted row keeps the bookmark already in its buffer, and a position handed in for it is
  // ignored.
  if (GetBookmarkFlag(buffer) != bfInserted) std::memcpy(buffer + m_bookmarkOffset, data, sizeof(TOVBookmarkData));
}

TBookmarkFlag TOVTable::GetBookmarkFlag(TRecordBuffer buffer) const {
  return TBookmarkFlag(buffer[m_bookmarkFlagOffset]);
}

void TOVTable::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) { buffer[m_bookmarkFlagOffset] = uint8_t(flag); }

bool TOVTable::BookmarkValid(const TBookmark& bookmark) const {
  return bookmark.size() == int(sizeof(TOVBookmarkData)) && BookmarkOf(bookmark).recordID != COVAPIInvalidRecordID;
}

// Decides by the cheapest means first. Two known sequences settle it, 4 against 9 giving -1.
// Otherwise equal ids are equal, then the order of the loaded rows counts, and the cursor is asked
// only if one of the two is not loaded. Bookmarks made from a bare id, as in SetRecordID, have no
// sequence.
int TOVTable::CompareBookmarkData(const TBookmark& bookmark1, const TBookmark& bookmark2) const {
  const TOVBookmarkData a = BookmarkOf(bookmark1), b = BookmarkOf(bookmark2);
  const auto sign = [](int32_t x, int32_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
  if (a.sequence != COVAPIInvalidRecordSequence && b.sequence != COVAPIInvalidRecordSequence)
    return sign(a.sequence, b.sequence);
  if (a.recordID == b.recordID) return 0;
  const auto indexOf = [this](int32_t id) {
    for (int i = 0; i < BufferedRecordCount(); ++i)
      if (BookmarkIn(Buffers(i)).recordID == id) return i;
    return -1;
  };
  const int i = indexOf(a.recordID), j = indexOf(b.recordID);
  if (i >= 0 && j >= 0) return sign(i, j);
  return m_cursor->CompareIDs(a.recordID, b.recordID);
}

void TOVTable::InternalGotoBookmark(const TBookmark& bookmark) {
  const TOVBookmarkData data = BookmarkOf(bookmark);
  if (data.recordID == COVAPIInvalidRecordID) return;
  const int32_t status = m_cursor->GoToRecordID(data.recordID);
  // A failed move is traced and not raised, and 1007 is passed over even without a trace.
  if (status != 0 && status != 1007) {
    const ComPtr<IOVSession> session = Session();
    m_cursor->Trace(QStringLiteral("InternalGoToBookmark: %1").arg(session ? session->GetErrorText(status) : QString()),
                    ovdbtelError);
  }
}

void TOVTable::InternalSetToRecord(TRecordBuffer buffer) { InternalGotoBookmark(MakeBookmark(BookmarkIn(buffer))); }

// ---- Fetching and moving

TGetResult TOVTable::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
  OARecordValues record{};
  int32_t sequence = COVAPIInvalidRecordSequence;
  int32_t status = 0;
  // The record being inserted shows only in the insert buffer.
  for (bool pending = true; pending;) {
    // When a step lands on the pending insert the loop steps once more: with it between rows A and
    // B, next from A yields B. For the current record there is no step to repeat, so the fetch
    // fails with COVAPIUndefined, which CheckAPIErrorCode turns into a silent abort.
    switch (mode) {
      case gmCurrent: status = m_cursor->GetCurrentRecord(&record, sequence); break;
      case gmNext: status = m_cursor->GetNextRecord(&record, sequence); break;
      case gmPrior: status = m_cursor->GetPreviousRecord(&record, sequence); break;
    }
    pending = status == 0 && m_pendingInsertID != COVAPIInvalidRecordID && record.recordId == m_pendingInsertID;
    if (pending && mode == gmCurrent) {
      status = COVAPIUndefined;
      pending = false;
    }
  }
  if (status == 0) {
    // The order matters: FillBuffer writes the bookmark, GetUserDefinedFields reads the record id
    // from it, and the calculated fields come last so that they can use the other values.
    FillBuffer(buffer, record, sequence);
    if (m_userDefinedFieldsActive && !m_userDefinedFieldNames.empty()) GetUserDefinedFields(buffer);
    GetCalcFields(buffer);
    return grOK;
  }
  // The two ends of the table are ordinary results and are answered before the error check, which
  // would raise for them.
  if (status == 1006) return grBOF;
  if (status == 1011) return grEOF;
  if (doCheck) CheckAPIErrorCode(status);
  return grError;
}

// Rewraps other exceptions as EOVDatabaseError with the same message. EAbort and EDatabaseError
// are caught first and passed on, because the last handler would catch them too and lose their
// type.
void TOVTable::AsDatabaseError(const std::function<void()>& move) {
  try {
    move();
  } catch (const EAbort&) {
    throw;
  } catch (const EDatabaseError&) {
    throw;
  } catch (const Exception& e) {
    throw EOVDatabaseError(e.Message());
  }
}

void TOVTable::InternalFirst() {
  AsDatabaseError([this] { CheckAPIErrorCode(m_cursor->GoToBeginningOfTable()); });
}

void TOVTable::InternalLast() {
  AsDatabaseError([this] { CheckAPIErrorCode(m_cursor->GoToEndOfTable()); });
}

int TOVTable::GetRecordCount() const {
  CheckActive();
  if (!m_cursor->Get_Connected()) return 0;
  // The cursor's count includes a pending insert that lies inside the table's set, while GetRecord
  // hides that row. A count of 10 then reads as 9.
  const bool pendingInside = m_pendingInsertID != COVAPIInvalidRecordID && !m_pendingInsertOutside;
  return m_cursor->Get_RecordCount() - (pendingInside ? 1 : 0);
}

int TOVTable::GetRecNo() const {
  CheckActive();
  if (!m_cursor->Get_Connected()) return -1;
  // During calculation the row in question is the one in the calculation buffer. Sequences start
  // at 0 and record numbers at 1; -1 stands for no record.
  const TRecordBuffer buffer = State() == dsCalcFields ? CalcBuffer() : (IsEmpty() ? nullptr : ActiveBuffer());
  return buffer ? BookmarkIn(buffer).sequence + 1 : -1;
}

void TOVTable::SetRecNo(int recNo) {
  CheckBrowseMode();
  if (recNo == RecNo()) return;
  AsDatabaseError([&] {
    // Record number 1 is sequence 0. A failing move throws before the Resync, so the loaded rows
    // stay as they are.
    CheckAPIErrorCode(m_cursor->GoToRecordSequence(recNo - 1));
    Resync(rmCenter);
  });
}

// ---- Record ids

int32_t TOVTable::GetRecordID() {
  if (!Active()) return COVAPIInvalidRecordID;
  const TRecordBuffer buffer = State() == dsCalcFields ? CalcBuffer() : (IsEmpty() ? nullptr : ActiveBuffer());
  return buffer ? BookmarkIn(buffer).recordID : COVAPIInvalidRecordID;
}

void TOVTable::SetRecordID(int32_t recordID) {
  CheckBrowseMode();
  // InternalGotoBookmark goes by the id alone, so the sequence can be left unknown.
  GotoBookmark(MakeBookmark({recordID, COVAPIInvalidRecordSequence}));
}

bool TOVTable::FindRecordID(int32_t recordID) {
  if (recordID == COVAPIInvalidRecordID) return false;
  if (GetRecordID() == recordID) return true;
  // Unlike SetRecordID, this tells the caller whether the record was found.
  return Locate(QStringLiteral("id"), recordID, {});
}

// Moves the cursor to the first match but leaves the buffers alone; Locate and Lookup load the row
// afterwards. A null key, an empty table and any failing status give false, so an error looks like
// a record not found.
bool TOVTable::InternalLocate(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options) {
  if (keyValues.IsNull() || IsEmpty()) return false;
  TOVFilter filter(this);
  if (keyFields.compare(u"id", Qt::CaseInsensitive) == 0) {
    TOVFieldFilterNode* node = filter.Add();
    node->SetFieldName(QStringLiteral("id"));
    node->Operator = ovapicoEqual;
    node->SetFieldValue(keyValues);
  } else {
    const std::vector<TField*> fields = GetFieldList(keyFields);
    for (size_t i = 0; i < fields.size(); ++i) {
      TOVFieldDef* def = FieldDefOf(fields[i]);
      // Keys without a definition, such as calculated fields, are left out. If none remains, the
      // check for an empty filter answers false instead of searching without a condition.
      if (!def) continue;
      TOVFieldFilterNode* node = filter.Add(ovlfoAnd);
      // A case-insensitive key matches the whole text, not a part of it.
      node->ExactMatch = !(options & loCaseInsensitive);
      node->Anchored = true;
      node->SetFieldName(def->Name());
      node->Operator = ovapicoEqual;
      // A single key takes the value as given; several need an array with one element per field,
      // counted from 0.
      node->SetFieldValue(fields.size() == 1 ? keyValues : keyValues.GetElement(int32_t(i)));
    }
  }
  if (filter.IsEmpty()) return false;
  const OAHandle condition = filter.GetAsAPICondition();
  const int32_t status = m_cursor->GoToFirstMatch(condition);
  OAReleaseCondition(condition);
  return status == 0;
}

bool TOVTable::Locate(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options) {
  CheckBrowseMode();
  // A failed search returns before the scroll events. On success the cursor already stands on the
  // new record when BeforeScroll is raised, and Resync then loads the rows around it.
  if (!InternalLocate(keyFields, keyValues, options)) return false;
  DoBeforeScroll();
  Resync(rmExact | rmCenter);
  DoAfterScroll();
  return true;
}

OleVariant TOVTable::Lookup(const QString& keyFields, const OleVariant& keyValues, const QString& resultFields) {
  CheckBrowseMode();
  if (!InternalLocate(keyFields, keyValues, {})) return OleVariant::Null();
  GetRecord(ActiveBuffer(), gmCurrent, false);
  return FieldValues(resultFields);
}

// ---- Master and detail

TOVTableBase* TOVTable::GetMasterTable() const {
  // A master source on a dataset of another type counts as no master.
  return dynamic_cast<TOVTable*>(MasterSource() ? MasterSource()->DataSet() : nullptr);
}

// Gives the id of the record the detail belongs to: the master's own by default, otherwise the
// value of the master field, so a field holding 57 selects the rows of record 57. A closed master,
// an unknown field or a null value gives the invalid id, with which InternalOpen accepts an empty
// detail.
int32_t TOVTable::GetMasterID() {
  auto* master = dynamic_cast<TOVTable*>(MasterSource() ? MasterSource()->DataSet() : nullptr);
  if (!master || !master->Active()) return COVAPIInvalidRecordID;
  const QString field = MasterField();
  if (field.isEmpty() || field.compare(u"id", Qt::CaseInsensitive) == 0) return master->GetRecordID();
  TField* masterField = master->FindField(field);
  return masterField && !masterField->IsNull() ? masterField->AsInteger() : COVAPIInvalidRecordID;
}

void TOVTable::MasterChanged() {
  // A cursor that already stands on this parent is left alone, which spares a reconnect when the
  // master reports a change but keeps its record.
  if (m_inAutoCommit || !Active() || !GetMasterTable() || m_cursor->Get_ParentRecordID() == GetMasterID()) return;
  CheckBrowseMode();
  const bool wasConnected = m_cursor->Get_Connected();
  m_cursor->Disconnect();
  m_cursor->Connect();
  ClearBuffers();
  // With no cursor before and none now, the detail was empty and stays so, and the scroll events
  // are skipped.
  if (!m_cursor->Get_Connected() && !wasConnected) return;
  DoBeforeScroll();
  try {
    Resync({});
  } catch (...) {
    // Raised on failure as well, so that listeners that saw BeforeScroll get its partner.
    DoAfterScroll();
    throw;
  }
  DoAfterScroll();
}

void TOVTable::MasterDisabled() {
  if (!Active() || !GetMasterTable()) return;
  CheckBrowseMode();
  // Unlike MasterChanged this does not connect again, so the Resync finds no cursor and the detail
  // shows no rows.
  m_cursor->Disconnect();
  ClearBuffers();
  Resync({});
}

// ---- Field data

bool TOVTable::IsStoredValueNull(const uint8_t* value, const TOVFieldDef* def) const {
  // For many types the stored value itself can mean null: the invalid mark of a duration or
  // reference, 0.0 for a date, an empty string. A float or enumeration of 0 is null unless the
  // options forbid it. Integers, booleans and currency have no such value, so only their state
  // byte can say null.
  switch (def->APIFieldType()) {
    case OA_TYPE_DURATION: return ReadInt(value) == COVAPIInvalidDuration;
    case OA_TYPE_DOUBLE: return !(m_options & ovtoFloatFieldsCannotBeNull) && ReadDouble(value) == 0.0;
    case OA_TYPE_DATE_TIME: return ReadDouble(value) == 0.0;
    case OA_TYPE_STRING: return value[0] == 0 && value[1] == 0;
    case OA_TYPE_ENUMERATED: return !(m_options & ovtoEnumeratedFieldsCannotBeNull) && ReadInt(value) == 0;
    case OA_TYPE_REFERENCE: return ReadInt(value) == COVAPIInvalidRecordID;
    default: return false;
  }
}

// The counterpart of IsStoredValueNull for a value about to be written. The rules for the types
// listed here must agree with it, or a value could be marked as set and still read as null.
bool TOVTable::IsGivenValueNull(const OleVariant& value, const TOVFieldDef* def) const {
  if (VarIsClear(value)) return true;
  switch (def->APIFieldType()) {
    case OA_TYPE_STRING: return value.ToString().isEmpty();
    case OA_TYPE_DURATION: return value.ToInteger() == COVAPIInvalidDuration;
    case OA_TYPE_DOUBLE: return !(m_options & ovtoFloatFieldsCannotBeNull) && value.ToDouble() == 0.0;
    case OA_TYPE_ENUMERATED: return !(m_options & ovtoEnumeratedFieldsCannotBeNull) && value.ToInteger() == 0;
    case OA_TYPE_REFERENCE: return value.ToInteger() == COVAPIInvalidRecordID;
    default: return false;
  }
}

// Fields the cursor did not read are emptied, because a reused buffer may still hold values of
// another record. User-defined fields are not in the plan; GetUserDefinedFields fills them later.
void TOVTable::FillBuffer(TRecordBuffer buffer, const OARecordValues& record, int32_t sequence) {
  for (const TFill& fill : m_fillPlan) {
    if (fill.at >= 0)
      FillField(buffer, fill.field, fill.def, record.values[fill.at]);
    else
      EmptyField(buffer, fill.field, fill.def, ovfsNull);
  }
  const TOVBookmarkData data{record.recordId, sequence};
  std::memcpy(buffer + m_bookmarkOffset, &data, sizeof data);
  std::memcpy(buffer + m_readVersionOffset, &record.version, sizeof record.version);
  SetBookmarkFlag(buffer, bfCurrent);
}

void TOVTable::FillField(TRecordBuffer buffer, const TField* field, const TOVFieldDef* def, const OAField& value) {
  if (def->IsPseudo()) return;
  if (IsBlobType(field->DataType())) {
    BlobStateOf(buffer, field) = ovfsDefault;
    QByteArray*& bytes = BlobOf(buffer, field);
    // The array is created once for a slot and reused for the records that pass through this
    // buffer later.
    if (!bytes) bytes = new QByteArray;
    if (def->APIFieldType() == OA_TYPE_BINARY) {
      *bytes = QByteArray(static_cast<const char*>(value.value.asBytes), value.value.asBytes ? value.length : 0);
    } else {
      *bytes = MemoBytes(ConvertAPIStringToWideString(value.value.asString));
    }
    return;
  }
  uint8_t* p = buffer + def->Offset();
  p[-1] = ovfsDefault;
  switch (def->APIFieldType()) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: WriteDouble(p, value.value.asDouble); break;
    case OA_TYPE_DATE_TIME: {
      const int64_t seconds = value.value.asInt64;
      // The conversion takes 32-bit seconds. The invalid date-time and a value beyond that range,
      // such as 3000000000, are stored as 0.0, which reads as null.
      WriteDouble(p, seconds == COVAPIInvalidDateTime || seconds < INT32_MIN || seconds > INT32_MAX
                         ? 0.0
                         : ConvertUTCToDateTime(int32_t(seconds)));
      break;
    }
    case OA_TYPE_STRING: WriteAPIText(p, static_cast<PAPIString>(value.value.asString), def->Size()); break;
    default: WriteInt(p, value.value.asInt); break;
  }
}

// Writes the type's own null mark where it has one. Integers, booleans and currency get a plain 0,
// so for them the state handed in has to be ovfsNull or ovfsDeleted if the field is to read as
// null.
void TOVTable::EmptyField(TRecordBuffer buffer, const TField* field, const TOVFieldDef* def, TOVFieldState state) {
  if (def->IsPseudo()) return;
  if (IsBlobType(field->DataType())) {
    BlobStateOf(buffer, field) = state;
    if (QByteArray* bytes = BlobOf(buffer, field)) bytes->clear();
    return;
  }
  uint8_t* p = buffer + def->Offset();
  p[-1] = state;
  switch (def->APIFieldType()) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_REFERENCE: WriteInt(p, COVAPIInvalidRecordID); break;
    case OA_TYPE_DURATION: WriteInt(p, COVAPIInvalidDuration); break;
    case OA_TYPE_DOUBLE:
    case OA_TYPE_DATE_TIME:
    case OA_TYPE_CURRENCY: WriteDouble(p, 0.0); break;
    case OA_TYPE_STRING: WriteText(p, QString(), def->Size()); break;
    case OA_TYPE_BOOLEAN:
    case OA_TYPE_INTEGER:
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG:
    case OA_TYPE_ENUMERATED: WriteInt(p, 0); break;
    default: break;
  }
}

// A pseudo or calculated field, or a table without a current record, reports ovfsNull.
TOVFieldState TOVTable::FieldState(const TField* field) {
  const TRecordBuffer buffer = StateBuffer();
  const TOVFieldDef* def = FieldDefOf(field);
  return buffer && def && !def->IsPseudo() ? StateIn(buffer, field, def) : ovfsNull;
}

// Returns false for null as well as for a field that may not be shown. Without a value pointer the
// call only tells whether there is a value.
bool TOVTable::GetFieldData(const TField* field, OleVariant* value) {
  const TRecordBuffer buffer = StateBuffer();
  if (!buffer) return false;
  if (field->FieldKind() != fkData && field->FieldKind() != fkInternalCalc) {
    if (State() == dsCalcFields && !field->Visible()) return false;
    return GetCalcFieldData(buffer + m_recordSize, field, value);
  }
  const TOVFieldDef* def = FieldDefOf(field);
  if (!field->Visible() || !def || !IsFieldDefVisible(def)) return false;
  if (def->IsPseudo()) {
    const int32_t id = BookmarkIn(buffer).recordID;
    if (id == COVAPIInvalidRecordID) return false;
    if (value) *value = id;
    return true;
  }
  if (IsBlobType(field->DataType())) {
    const QByteArray* bytes = BlobOf(buffer, field);
    // A blob is null when it holds no bytes; its state byte is not consulted.
    if (!bytes || bytes->isEmpty()) return false;
    if (value) *value = def->APIFieldType() == OA_TYPE_BINARY ? BytesToVariant(*bytes) : OleVariant(MemoText(*bytes));
    return true;
  }
  const uint8_t* p = buffer + def->Offset();
  const TOVFieldState state = TOVFieldState(p[-1]);
  if (state == ovfsNull || state == ovfsDeleted || IsStoredValueNull(p, def)) return false;
  if (!value) return true;
  switch (def->APIFieldType()) {
    case OA_TYPE_BOOLEAN: *value = ConvertToBoolean(ReadInt(p)); break;
    case OA_TYPE_DOUBLE: *value = ReadDouble(p); break;
    // Currency counts ten-thousandths: 12.34 becomes 123400. Rounding is needed because the
    // product of doubles may lie just below the whole number, and cutting it off would lose one
    // unit.
    case OA_TYPE_CURRENCY: *value = TCurrency{int64_t(std::llround(ReadDouble(p) * 10000.0))}; break;
    case OA_TYPE_DATE_TIME: *value = OleVariant::FromDate(ReadDouble(p)); break;
    case OA_TYPE_STRING: *value = ReadText(p); break;
    default: *value = ReadInt(p); break;
  }
  return true;
}

void TOVTable::SetFieldData(TField* field, const OleVariant& value) {
  const TDataSetState state = State();
  if (state == dsInactive || state == dsBrowse) DatabaseError(QString::fromLatin1(SNotEditing), this);
  const TRecordBuffer buffer = state == dsCalcFields ? CalcBuffer() : ActiveBuffer();
  // Listeners hear of changes made while editing, not of values set in the calculation, filter or
  // new-value states.
  const bool announced = state != dsCalcFields && state != dsFilter && state != dsNewValue;
  // Fields without a number live in the area for calculated fields, behind the record area.
  if (field->FieldNo() <= 0) {
    if (state != dsCalcFields || field->Visible()) SetCalcFieldData(buffer + m_recordSize, field, value);
    // A computed value the form writes while editing is shown as well.
    if (announced) DataEvent(deFieldChange, {field, 0});
    return;
  }
  if (state == dsCalcFields) DatabaseError(QString::fromLatin1(SNotEditing), this);
  // Runs before the buffer is touched, so a validation that throws leaves the old value in place.
  field->Validate(value);
  if (field->FieldKind() == fkInternalCalc) return;
  TOVFieldDef* def = FieldDefOf(field);
  if (!def) return;
  if (!field->Visible() || !IsFieldDefVisible(def))
    Error(QStringLiteral("The field '%1' is denied.").arg(field->DisplayName()));
  if (field->ReadOnly() && !def->GetVirtualField() && state != dsSetKey && state != dsFilter)
    Error(QStringLiteral("The field '%1' is read-only.").arg(field->DisplayName()));
  // Writing to the id is ignored without an error or a change notice.
  if (def->IsPseudo()) return;
  if (IsBlobType(field->DataType())) {
    uint8_t& slotState = BlobStateOf(buffer, field);
    QByteArray*& bytes = BlobOf(buffer, field);
    if (!bytes) bytes = new QByteArray;
    const QByteArray data = VarIsClear(value)                            ? QByteArray()
                            : def->APIFieldType() == OA_TYPE_BINARY ? VariantToBytes(value)
                                                                    : MemoBytes(value.ToString());
    if (data.isEmpty()) {
      // An empty value is recorded as a deletion only if there was something to delete; a null or
      // already empty slot keeps its state.
      if (slotState != ovfsNull && !bytes->isEmpty()) {
        slotState = ovfsDeleted;
        bytes->clear();
      }
    } else {
      // A value put where there was none counts as inserted and stays so however often it is
      // changed again. From any other state, ovfsDeleted included, it becomes modified.
      slotState = slotState == ovfsNull ? ovfsInserted : (slotState == ovfsInserted ? ovfsInserted : ovfsModified);
      *bytes = data;
    }
  } else {
    // The same rules as for blobs, with the state byte just before the value.
    uint8_t* p = buffer + def->Offset();
    const TOVFieldState old = TOVFieldState(p[-1]);
    if (!IsGivenValueNull(value, def)) {
      p[-1] = old == ovfsNull ? ovfsInserted : (old == ovfsInserted ? ovfsInserted : ovfsModified);
      switch (def->APIFieldType()) {
        case OA_TYPE_BOOLEAN: WriteInt(p, ConvertToAPIBoolean(value.ToBool())); break;
        case OA_TYPE_DOUBLE:
        case OA_TYPE_CURRENCY: WriteDouble(p, value.ToDouble()); break;
        case OA_TYPE_DATE_TIME: WriteDouble(p, value.ToDate()); break;
        case OA_TYPE_STRING: WriteText(p, value.ToString(), def->Size()); break;
        default: WriteInt(p, value.ToInteger()); break;
      }
    } else if (old != ovfsNull && !IsStoredValueNull(p, def)) {
      EmptyField(buffer, field, def, ovfsDeleted);
    }
  }
  if (announced) DataEvent(deFieldChange, {field, 0});
}

// ---- User-defined fields

int32_t TOVTable::GetUserDefinedFieldNameCount() const {
  return m_userDefinedFieldsActive ? int32_t(m_userDefinedFieldNames.size()) : 0;
}

QString TOVTable::GetUserDefinedFieldName(int32_t index) const {
  return index >= 0 && index < GetUserDefinedFieldNameCount() ? m_userDefinedFieldNames[size_t(index)].first
                                                              : QString();
}

// Starts at the table's class and climbs through the parents, so a class's own fields stand before
// inherited ones. The id paired with each name is the one by which GetUserDefinedFields later
// assigns values.
std::vector<std::pair<QString, int32_t>> TOVTable::UserDefinedFieldNames() {
  std::vector<std::pair<QString, int32_t>> names;
  const ComPtr<IOVSession> session = Session();
  if (const OAFieldDescription* value = session->GetFieldDescription(
          session->GetClassID(QStringLiteral("BOUDFValue")), QStringLiteral("value"), false);
      IsLibraryFieldDescription(value)) {
    m_userDefinedValueDescription = *value;
    // The copy must not keep a pointer to text that belongs to the library's description; field
    // names are passed separately.
    m_userDefinedValueDescription.name = nullptr;
  }
  const OAHandle transaction = Transaction()->Get_Handle();
  for (int32_t classID = GetClassID(); classID != COVAPIInvalidClassID; classID = session->GetParentClassID(classID)) {
    OAField classType{};
    classType.type = OA_TYPE_ENUMERATED;
    classType.value.asInt = classID;
    const OAHandle condition =
        OAMakeNewCondition(TOVAPIString(QStringLiteral("classType")).Get(), ovapicoEqual, &classType, ovapicmpaValue);
    const OAHandle sort = OAGetNewSortHandle();
    OASetFilterCondition(sort, condition);
    // The named object keeps the text alive while the array points to it. The temporaries inside
    // the call last until the call returns.
    const TOVAPIString description(QStringLiteral("description"));
    const OAString fields[] = {description.Get()};
    const OAHandle cursor = OACreateCursor(transaction, TOVAPIString(QStringLiteral("BOUDF")).Get(), fields, 1,
                                           TOVAPIString(QStringLiteral("primaryPV")).Get(), sort);
    OAReleaseSortHandle(sort);
    OAReleaseCondition(condition);
    // A class whose cursor cannot be made is skipped, and the climb goes on, since continue still
    // takes the loop's step to the parent.
    if (cursor == OA_NULL_HANDLE) continue;
    for (int32_t status = OAGotoFirst(cursor); status == 0; status = OAGotoNext(cursor)) {
      OARecordValues record{};
      if (OAGetCurrentValues(cursor, &record) == 0)
        names.emplace_back(ConvertAPIStringToWideString(record.values[0].value.asString), record.recordId);
    }
    OAReleaseCursor(cursor);
  }
  return names;
}

void TOVTable::GetUserDefinedFields(TRecordBuffer buffer) {
  std::vector<std::pair<TField*, const TOVFieldDef*>> fields;
  for (int i = 0; i < FieldCount(); ++i)
    if (const TOVFieldDef* def = FieldDefOf(Fields()[i]); def && def->IsUserDefined()) {
      // Done before the query, because a record need not have a value for each field and the
      // buffer may hold those of another record. If the query fails, the fields stay null.
      EmptyField(buffer, Fields()[i], def, ovfsNull);
      fields.emplace_back(Fields()[i], def);
    }
  OAField object{};
  object.type = OA_TYPE_REFERENCE;
  object.value.asInt = BookmarkIn(buffer).recordID;
  const OAHandle condition =
      OAMakeNewCondition(TOVAPIString(QStringLiteral("boP")).Get(), ovapicoEqual, &object, ovapicmpaValue);
  const OAHandle sort = OAGetNewSortHandle();
  OASetFilterCondition(sort, condition);
  const TOVAPIString value(QStringLiteral("value")), udf(QStringLiteral("UDFP"));
  // This order fixes the positions used below: values[0] is the value, values[1] the id of the
  // field it belongs to.
  const OAString names[] = {value.Get(), udf.Get()};
  const OAHandle cursor = OACreateCursor(Transaction()->Get_Handle(), TOVAPIString(QStringLiteral("BOUDFValue")).Get(),
                                         names, 2, nullptr, sort);
  OAReleaseSortHandle(sort);
  OAReleaseCondition(condition);
  if (cursor == OA_NULL_HANDLE) return;
  for (int32_t status = OAGotoFirst(cursor); status == 0; status = OAGotoNext(cursor)) {
    OARecordValues record{};
    if (OAGetCurrentValues(cursor, &record) != 0) continue;
    const int32_t udfID = record.values[1].value.asInt;
    // The pairs lead from the id to the name, and the name leads to the field, whose definition
    // carries the same name.
    for (const auto& [name, id] : m_userDefinedFieldNames) {
      if (id != udfID) continue;
      for (const auto& [field, def] : fields)
        if (def->Name() == name) FillField(buffer, field, def, record.values[0]);
    }
  }
  OAReleaseCursor(cursor);
}

// ---- Display and edit texts

void TOVTable::InstallTextHandlers() {
  // Existing handlers are kept, so those set by the application win. InternalClose does not take
  // off the ones installed here; the duration and enumeration handlers look up the definition when
  // they run and so use the one of the present open.
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields()[i];
    const TOVFieldDef* def = FieldDefOf(field);
    if (def && !field->OnGetText && !field->OnSetText) {
      if (def->APIFieldType() == OA_TYPE_DURATION) {
        field->OnGetText = [this](TField* f, QString& text, bool) { DurationText(f, text); };
        field->OnSetText = [](TField* f, const QString& text) {
          if (text.isEmpty())
            f->Clear();
          else
            f->SetAsInteger(int32_t(StrToDuration(text, ovduAuto)));
        };
      } else if (def->APIFieldType() == OA_TYPE_ENUMERATED && !field->CanModify()) {
        // Limited to fields that cannot be modified, as no handler is installed to turn an edited
        // text back into the number.
        field->OnGetText = [this](TField* f, QString& text, bool) { EnumeratedText(f, text); };
        field->SetAlignment(taLeftJustify);
      }
    }
    // TBooleanField takes its two texts in one string separated by a semicolon, the one for true
    // first.
    if (def)
      if (auto* boolean = dynamic_cast<TBooleanField*>(field); boolean && boolean->DisplayValues().isEmpty())
        boolean->SetDisplayValues(LoadDataStr(COVMsgTrue) + u';' + LoadDataStr(COVMsgFalse));
    // Passes over the fields served above as well as those that came with handlers.
    if (field->OnGetText || field->OnSetText) continue;
    auto* number = dynamic_cast<TFloatField*>(field);
    if (field->DataType() == ftFloat && number && !number->Currency()) {
      field->OnGetText = [](TField* f, QString& text, bool displayText) {
        if (!f->IsNull())
          text = FloatFieldToString(f->AsFloat(), static_cast<TFloatField*>(f)->Precision(), displayText);
      };
    } else if (field->DataType() == ftDate || field->DataType() == ftTime || field->DataType() == ftDateTime) {
      field->OnGetText = [](TField* f, QString& text, bool displayText) {
        if (!f->IsNull()) text = DateTimeFieldText(f, displayText);
      };
      field->OnSetText = [](TField* f, const QString& text) {
        if (text.isEmpty())
          f->Clear();
        else
          f->SetAsDateTime(StrToSysDate(text, true));
      };
    } else if (field->DataType() == ftMemo) {
      // Without a handler a memo field displays a placeholder instead of its contents.
      field->OnGetText = [](TField* f, QString& text, bool) { text = f->AsString(); };
      field->OnSetText = [](TField* f, const QString& text) {
        if (text.isEmpty())
          f->Clear();
        else
          f->SetAsString(text);
      };
    }
  }
}

void TOVTable::DurationText(TField* field, QString& text) {
  const TOVFieldDef* def = FieldDefOf(field);
  // A null field leaves the text as it was handed in. The number of decimals is the one
  // InternalOpen moved from the Tag into the definition.
  if (def && !field->IsNull()) text = DurationToStr(field->AsInteger(), def->Precision(), ovduAuto);
}

void TOVTable::EnumeratedText(TField* field, QString& text) {
  const TOVFieldDef* def = FieldDefOf(field);
  const ComPtr<IOVSession> session = Session();
  if (!def || !session || field->IsNull()) return;
  // The field "cls" holds a class id, so its text is the class name and not an enumeration's.
  text = def->Name() == QStringLiteral("cls") ? session->GetClassName(field->AsInteger())
                                             : session->GetEnumeratedText(def->EnumerationID(), field->AsInteger());
}

// ---- Blob stream

std::unique_ptr<TStream> TOVTable::CreateBlobStream(TField* field, TBlobStreamMode mode) {
  auto* blob = dynamic_cast<TBlobField*>(field);
  if (!blob) DatabaseErrorFmt(QString::fromLatin1(SFieldAccessError), {field->DisplayName(), QStringLiteral("Blob")}, this);
  return std::make_unique<TOVBlobStream>(blob, mode);
}

TOVBlobStream::TOVBlobStream(TBlobField* field, TBlobStreamMode mode)
    : m_field(field), m_table(dynamic_cast<TOVTable*>(field->DataSet())), m_isMemo(dynamic_cast<TMemoField*>(field)) {
  if (!m_table) DatabaseErrorFmt(QString::fromLatin1(SDataSetMissing), {field->DisplayName()});
  // The stream keeps this raw pointer and works on the buffer until it is destroyed, so it must
  // not outlive the buffer or see it filled with another record.
  m_buffer = m_table->StateBuffer();
  if (!m_buffer || !m_table->FieldDefOf(field)) {
    // Without a current record or a definition the stream stays unopened: reads and writes return
    // 0 and nothing is raised.
    m_buffer = nullptr;
    return;
  }
  if (m_table->State() == dsFilter)
    DatabaseErrorFmt(QString::fromLatin1(SFieldAccessError), {field->DisplayName(), QStringLiteral("Blob")}, m_table);
  if (mode != bmRead) {
    if (field->ReadOnly()) DatabaseErrorFmt(QString::fromLatin1(SFieldReadOnly), {field->DisplayName()}, m_table);
    if (m_table->State() != dsEdit && m_table->State() != dsInsert)
      DatabaseError(QString::fromLatin1(SNotEditing), m_table);
  }
  // A memo is worked on as a UTF-8 copy that the destructor converts back, while binary data is
  // changed in the slot itself. For bmWrite nothing is loaded, because the old text is discarded.
  if (mode != bmWrite && m_isMemo) m_stringData = MemoText(Data()).toUtf8();
  m_opened = true;
  // Has to come after m_opened is set, since Truncate does nothing on an unopened stream.
  if (mode == bmWrite) Truncate();
}

TOVBlobStream::~TOVBlobStream() {
  if (!m_opened || !m_modified) return;
  if (m_isMemo) Data() = MemoBytes(QString::fromUtf8(m_stringData));
  // An exception from a listener is handed to the application, because one that leaves a
  // destructor ends the program.
  try {
    m_table->DataEvent(deFieldChange, {m_field, 0});
  } catch (...) {
    Application().HandleException(m_table);
  }
}

QByteArray& TOVBlobStream::Data() {
  QByteArray*& bytes = m_table->BlobOf(m_buffer, m_field);
  if (!bytes) bytes = new QByteArray;
  return *bytes;
}

int32_t TOVBlobStream::Read(void* buffer, int32_t count) {
  if (!m_opened) return 0;
  const QByteArray& data = m_isMemo ? m_stringData : Data();
  // With ten bytes, position 8 and a count of 5, two bytes are read. A position beyond the end
  // gives 0 instead of a negative count.
  const int64_t available = std::max<int64_t>(0, data.size() - m_position);
  count = int32_t(std::min<int64_t>(count, available));
  if (count > 0) {
    std::memcpy(buffer, data.constData() + m_position, size_t(count));
    m_position += count;
  }
  return std::max(count, 0);
}

int32_t TOVBlobStream::Write(const void* buffer, int32_t count) {
  if (!m_opened || count <= 0) return 0;
  if (!m_modified) {
    // The first write of a read-write stream replaces the stored value.
    m_table->BlobStateOf(m_buffer, m_field) = ovfsDeleted;
    m_modified = true;
  }
  QByteArray& data = m_isMemo ? m_stringData : Data();
  // Writing beyond the end fills the gap with zeros: four bytes, position 6 and a count of 3 give
  // nine bytes, with bytes 4 and 5 zero. A write inside the data replaces just its own range and
  // keeps the rest.
  if (data.size() < m_position + count) data.resize(qsizetype(m_position + count), '\0');
  std::memcpy(data.data() + m_position, buffer, size_t(count));
  m_position += count;
  return count;
}

int64_t TOVBlobStream::Seek(int64_t offset, TSeekOrigin origin) {
  // The position is not held to the end of the data; Read and Write deal with one that lies beyond
  // it. From the end, an offset of -3 on ten bytes gives 7.
  switch (origin) {
    case soFromBeginning: m_position = offset; break;
    case soFromCurrent: m_position += offset; break;
    case soFromEnd: m_position = offset + (m_opened ? (m_isMemo ? m_stringData.size() : Data().size()) : 0); break;
  }
  return m_position;
}

void TOVBlobStream::Truncate() {
  if (!m_opened) return;
  // Truncating counts as a change by itself, so the destructor stores an empty memo and sends the
  // notice even if no write follows. The position stays where it was.
  m_modified = true;
  m_stringData.clear();
  m_table->BlobStateOf(m_buffer, m_field) = ovfsDeleted;
  Data().clear();
}

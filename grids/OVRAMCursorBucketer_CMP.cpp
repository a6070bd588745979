#include "grids/OVRAMCursorBucketer_CMP.h"

#include <cstring>

#include "platform/com/Exceptions.h"

namespace {

void AppendBytes(std::string& id, const void* bytes, size_t size) {
  id.append(static_cast<const char*>(bytes), size);
}

// A piece of variable length: its length first.
void AppendText(std::string& id, const QByteArray& text) {
  const uint32_t size = uint32_t(text.size());
  AppendBytes(id, &size, sizeof size);
  id.append(text.constData(), size_t(text.size()));
}

}  // namespace

// ---- TOVBucketFieldDef, TOVBucketFieldDefs

QString TOVBucketFieldDef::DisplayName() const {
  return m_fieldName.isEmpty() ? QStringLiteral("BucketFieldDef%1").arg(Index() + 1) : m_fieldName;
}

TOVBucketFieldDefs::TOVBucketFieldDefs(TPersistent* owner)
    : TOwnedCollection(owner, TCollectionItemClass::Of<TOVBucketFieldDef>()) {}

TOVBucketFieldDef* TOVBucketFieldDefs::Add(const QString& fieldName, TOVBucketType type) {
  auto* def = static_cast<TOVBucketFieldDef*>(TCollection::Add());
  def->SetFieldName(fieldName);
  def->SetBucketType(type);
  return def;
}

TOVBucketFieldDef* TOVBucketFieldDefs::Get_BucketByName(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->FieldName().compare(name, Qt::CaseInsensitive) == 0) return Items(i);
  return nullptr;
}

void TOVBucketFieldDefs::Assign(const TPersistent* source) {
  const auto* defs = dynamic_cast<const TOVBucketFieldDefs*>(source);
  if (!defs || defs == this) return;
  Clear();
  for (int i = 0; i < defs->Count(); ++i) Add(defs->Items(i)->FieldName(), defs->Items(i)->BucketType());
}

// ---- TOVRAMBucketInfo

// How one table field is computed in a bucket.
struct TOVRAMBucketInfo::TFieldPlan {
  const TOVRAMFieldDef* def;
  int32_t statusOffset;
  int32_t byteSize;
  TOVRAMFieldType type;
  bool dateKey;       // rounded to its group
  bool combined;      // numeric and in the bucket field definitions
  TOVBucketType bucketType;
};

TOVRAMBucketInfo::TOVRAMBucketInfo(TCollection* collection)
    : TCollectionItem(collection), m_list(static_cast<TOVRAMBucketList*>(collection)) {
  TOVRAMCursorBucketer* bucketer = m_list->Bucketer();
  TOVRAMTable* table = bucketer->Table();
  m_bucketRecord = table->InternalAllocRecordBuffer();
  table->InternalInitRecord(m_bucketRecord);
  TOVRAMTable::InternalSetRecordId(m_bucketRecord, bucketer->GenerateUniqueID());
  m_list->m_bucketRecords.Add(m_bucketRecord);
}

TOVRAMBucketInfo::~TOVRAMBucketInfo() {
  m_list->m_bucketRecords.Remove(m_bucketRecord);
  const auto found = m_list->m_byId.find(m_id);
  if (found != m_list->m_byId.end() && found->second == this) m_list->m_byId.erase(found);
  m_list->Bucketer()->Table()->InternalFreeRecordBuffer(m_bucketRecord);
}

double TOVRAMBucketInfo::GetCurrentRecordDate(const void* record) const {
  const TOVRAMFieldDef* dateField = m_list->Bucketer()->Get_BucketedDateFieldDef();
  return dateField ? ReadValue<double>(static_cast<const uint8_t*>(record) + dateField->ValueOffset()) : 0.0;
}

void TOVRAMBucketInfo::UpdateBucketValues() {
  TOVRAMCursorBucketer* bucketer = m_list->Bucketer();
  TOVRAMTable* table = bucketer->Table();
  const TOVRAMFieldDefs* defs = table->FieldDefs();
  std::vector<TFieldPlan> plan;
  plan.reserve(size_t(defs->Count()));
  for (int i = 0; i < defs->Count(); ++i) {
    const TOVRAMFieldDef* def = defs->Items(i);
    const TOVBucketFieldDef* bucketDef = bucketer->BucketFieldDefs().Get_BucketByName(def->Name());
    const TOVRAMFieldType type = def->DataType();
    const bool numeric = type == ovrftCurrency || type == ovrftFloat || type == ovrftDuration || type == ovrftInteger;
    plan.push_back({def, def->StatusOffset(), def->ByteSize(), type,
                    type == ovrftDateTime && bucketer->IsBucketedField(def->Name()), numeric && bucketDef,
                    bucketDef ? bucketDef->BucketType() : ovbtCumulate});
  }
  const TOVRAMFieldDef* dateField = bucketer->Get_BucketedDateFieldDef();
  double firstDate = 0;
  double lastDate = 0;
  table->InternalClearAllFieldValues(m_bucketRecord);
  const int count = m_records.Count();
  for (int n = 1; n <= count; ++n) {
    const auto* record = static_cast<const uint8_t*>(m_records.Get(n - 1));
    const double recordDate = dateField ? ReadValue<double>(record + dateField->ValueOffset()) : 0.0;
    for (const TFieldPlan& field : plan) {
      uint8_t* target = m_bucketRecord + field.statusOffset;
      target[0] |= record[field.statusOffset];
      if (!field.dateKey && !field.combined) {
        std::memcpy(target + 1, record + field.statusOffset + 1, size_t(field.byteSize));
        continue;
      }
      uint8_t value[8];
      std::memcpy(value, record + field.statusOffset + 1, size_t(field.byteSize));
      if (field.dateKey) WriteValue<double>(value, bucketer->GroupDate(ReadValue<double>(value)));
      if (field.combined) CalculateFieldValue(field, n, firstDate, lastDate, recordDate, value);
      std::memcpy(target + 1, value, size_t(field.byteSize));
    }
  }
}

void TOVRAMBucketInfo::CalculateFieldValue(const TFieldPlan& field, int recordNo, double& firstDate,
                                           double& lastDate, double recordDate, uint8_t* value) const {
  const uint8_t* accumulated = m_bucketRecord + field.statusOffset + 1;
  const int count = m_records.Count();
  // Integers wrap as 32-bit values do.
  const auto combine = [&](auto acc, auto v) -> decltype(v) {
    using T = decltype(v);
    const auto add = [](T a, T b) -> T {
      if constexpr (std::is_integral_v<T>)
        return T(uint32_t(a) + uint32_t(b));
      else
        return a + b;
    };
    switch (field.bucketType) {
      case ovbtCumulate: return add(acc, v);
      case ovbtAverage: {
        const T sum = add(acc, v);
        return recordNo == count ? T(sum / T(recordNo)) : sum;
      }
      case ovbtMinValue: return recordNo >= 2 && acc < v ? acc : v;
      case ovbtMaxValue: return recordNo >= 2 && acc > v ? acc : v;
      case ovbtFirstBucket:
        if (firstDate == 0 || recordDate <= firstDate) {
          firstDate = recordDate;
          return v;
        }
        return acc;
      case ovbtLastBucket:
        if (lastDate == 0 || recordDate >= lastDate) {
          lastDate = recordDate;
          return v;
        }
        return acc;
    }
    return v;
  };
  if (field.type == ovrftCurrency || field.type == ovrftFloat)
    WriteValue<double>(value, combine(ReadValue<double>(accumulated), ReadValue<double>(value)));
  else
    WriteValue<int32_t>(value, combine(ReadValue<int32_t>(accumulated), ReadValue<int32_t>(value)));
}

// ---- TOVRAMBucketList

TOVRAMBucketList::TOVRAMBucketList(TOVRAMCursorBucketer* bucketer)
    : TCollection(TCollectionItemClass::Of<TOVRAMBucketInfo>()), m_bucketer(bucketer) {}

TOVRAMBucketList::~TOVRAMBucketList() { ClearBuckets(); }

TOVRAMBucketInfo* TOVRAMBucketList::Add(const std::string& id) {
  if (TOVRAMBucketInfo* bucket = GetBucketByID(id)) return bucket;
  auto* bucket = static_cast<TOVRAMBucketInfo*>(TCollection::Add());
  bucket->m_id = id;
  m_byId.emplace(id, bucket);
  return bucket;
}

TOVRAMBucketInfo* TOVRAMBucketList::GetBucketByID(const std::string& id) const {
  const auto found = m_byId.find(id);
  return found == m_byId.end() ? nullptr : found->second;
}

void TOVRAMBucketList::PrepareKeys() {
  m_keyFields.clear();
  for (int i = 0; i < m_bucketer->Get_BucketedFieldCount(); ++i)
    if (const TOVRAMFieldDef* def = m_bucketer->Get_BucketedRAMFieldDef(i)) m_keyFields.push_back(def);
}

void TOVRAMBucketList::CalcBucketedFieldValue(const void* record, std::string& id) const {
  id.clear();
  const auto* bytes = static_cast<const uint8_t*>(record);
  for (const TOVRAMFieldDef* def : m_keyFields) {
    // A null value counts as its zero bytes.
    const uint8_t* value = bytes + def->ValueOffset();
    switch (def->DataType()) {
      case ovrftBoolean:
      case ovrftDuration:
      case ovrftInteger:
      case ovrftSmallint:
      case ovrftWord: AppendBytes(id, value, size_t(def->ByteSize())); break;
      case ovrftCurrency:
      case ovrftFloat: AppendText(id, FloatToStr(ReadValue<double>(value)).toUtf8()); break;
      case ovrftString: {
        const auto* text = reinterpret_cast<const char*>(value);
        AppendText(id, QByteArray(text, qsizetype(qstrnlen(text, size_t(def->ByteSize())))));
        break;
      }
      case ovrftDateTime: {
        // Group dates are whole days: equal dates have equal texts.
        const double date = m_bucketer->GroupDate(ReadValue<double>(value));
        AppendBytes(id, &date, sizeof date);
        break;
      }
    }
  }
}

void TOVRAMBucketList::InsertRecord(void* record, bool update) {
  std::string id;
  CalcBucketedFieldValue(record, id);
  TOVRAMBucketInfo* bucket = Add(id);
  bucket->m_records.Add(record);
  if (update && !m_bucketer->IsUpdating()) bucket->UpdateBucketValues();
}

void TOVRAMBucketList::UpdateAllBuckets() {
  for (int i = 0; i < Count(); ++i) Items(i)->UpdateBucketValues();
}

TOVRAMBucketInfo* TOVRAMBucketList::FindBucketInfoByRecordPointer(const void* record) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->GetRecordIndexByRecordPointer(record) >= 0) return Items(i);
  return nullptr;
}

TOVRAMBucketInfo* TOVRAMBucketList::FindBucketInfoByBucketRecord(const void* record) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->m_bucketRecord == record) return Items(i);
  return nullptr;
}

void TOVRAMBucketList::ClearBuckets() {
  m_bucketRecords.Clear();
  m_byId.clear();
  Clear();
}

// ---- TOVRAMCursorBucketer

namespace {

const TOVRAMCursorBucketerDesc& BucketerDesc(const TOVRAMCursorDesc& desc) {
  const auto* bucketerDesc = dynamic_cast<const TOVRAMCursorBucketerDesc*>(&desc);
  if (!bucketerDesc) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  return *bucketerDesc;
}

}  // namespace

TOVRAMCursorBucketer::TOVRAMCursorBucketer(TOVRAMTable* table, const TOVRAMCursorDesc& desc,
                                           TOVRAMIndexDef* indexDef)
    : TOVRAMCursor(table, desc, indexDef),
      m_basedGroupMode(BucketerDesc(desc).basedGroupMode),
      m_bucketByStartOfGroup(BucketerDesc(desc).bucketByStartOfGroup),
      m_bucketList(std::make_unique<TOVRAMBucketList>(this)),
      m_parser(QStringLiteral(";"), QString()),
      m_bucketFieldDefs(std::make_unique<TOVBucketFieldDefs>(this)),
      m_groupMode(BucketerDesc(desc).groupMode) {
  const TOVRAMCursorBucketerDesc& bucketerDesc = BucketerDesc(desc);
  SetBucketFieldDefs(bucketerDesc.bucketFieldDefs);
  SetBucketedFields(bucketerDesc.bucketedFields);
  BuildAllBuckets();
  ShowBuckets();
}

TOVRAMCursorBucketer::~TOVRAMCursorBucketer() = default;

void TOVRAMCursorBucketer::ShowBuckets() {
  RebuildFilteredList(UnfilteredRecordList());
  InternalDoSort();
}

void TOVRAMCursorBucketer::ClearRecordList() {
  ResetUniqueID();
  m_bucketList->ClearBuckets();
}

void TOVRAMCursorBucketer::BuildAllBuckets() {
  ClearRecordList();
  m_bucketList->PrepareKeys();
  const TOVList& records = InternalRecordList();
  for (int i = 0; i < records.Count(); ++i) m_bucketList->InsertRecord(records.Get(i), false);
  if (!IsUpdating()) m_bucketList->UpdateAllBuckets();
}

int TOVRAMCursorBucketer::Get_BucketedFieldCount() const {
  return m_bucketedFields.isEmpty() ? 0 : m_parser.GetCount();
}

TOVRAMFieldDef* TOVRAMCursorBucketer::Get_BucketedRAMFieldDef(int index) const {
  const int fieldNb = Table()->FieldNbByName(m_parser.GetItemByIndex(index));
  return fieldNb < 0 ? nullptr : Table()->FieldDefs()->Items(fieldNb);
}

TOVRAMFieldDef* TOVRAMCursorBucketer::Get_BucketedDateFieldDef() const {
  for (int i = 0; i < Get_BucketedFieldCount(); ++i)
    if (TOVRAMFieldDef* def = Get_BucketedRAMFieldDef(i); def && def->DataType() == ovrftDateTime) return def;
  return nullptr;
}

bool TOVRAMCursorBucketer::IsBucketedField(const QString& name) const {
  for (int i = 0; i < Get_BucketedFieldCount(); ++i)
    if (m_parser.GetItemByIndex(i) == name) return true;
  return false;
}

void TOVRAMCursorBucketer::SetBucketedFields(const QString& text) {
  if (text == m_bucketedFields) return;
  m_bucketedFields = text;
  m_parser.SetText(text);
}

TDateTime TOVRAMCursorBucketer::GroupDate(TDateTime date) const {
  return m_bucketByStartOfGroup ? GetGroupDate(m_groupMode, date) : GetNextGroupDate(m_groupMode, date) - 1;
}

void* TOVRAMCursorBucketer::CurrentRecord() const {
  void* record = TOVRAMCursor::CurrentRecord();
  if (!Updating() || m_groupMode != m_basedGroupMode) return record;
  TOVRAMBucketInfo* bucket = m_bucketList->FindBucketInfoByBucketRecord(record);
  return bucket && bucket->Get_RecordCount() > 0 ? bucket->RecordList().Get(0) : record;
}

void TOVRAMCursorBucketer::DeleteRec() {
  void* record = RecordCount() > 0 ? CurrentRecord() : nullptr;
  TOVRAMBucketInfo* bucket = m_bucketList->FindBucketInfoByBucketRecord(record);
  if (!bucket) {
    TOVRAMCursor::DeleteRec();
    return;
  }
  Table()->DeleteRecord(this, record);
  delete bucket;
}

void TOVRAMCursorBucketer::RecordInsertionNotification(void* record) {
  if (IsUpdating()) return;
  m_bucketList->PrepareKeys();
  m_bucketList->InsertRecord(record, true);
  ShowBuckets();
}

void TOVRAMCursorBucketer::RecordDeletionNotification(TOVRAMCursor* cursor, void* record) {
  TOVRAMCursor::RecordDeletionNotification(cursor, record);
  if (TOVRAMBucketInfo* bucket = m_bucketList->FindBucketInfoByBucketRecord(record)) {
    // The source records go through the table, each told to every cursor.
    TOVList sources;
    for (int i = 0; i < bucket->Get_RecordCount(); ++i) sources.Add(bucket->RecordList().Get(i));
    bucket->RecordList().Clear();
    for (int i = 0; i < sources.Count(); ++i) Table()->DeleteRecord(this, sources.Get(i));
    return;
  }
  if (cursor == this) return;
  TOVRAMBucketInfo* bucket = m_bucketList->FindBucketInfoByRecordPointer(record);
  if (!bucket) return;
  bucket->RecordList().Remove(record);
  if (bucket->Get_RecordCount() > 0) {
    bucket->UpdateBucketValues();
    return;
  }
  Table()->DeleteRecord(this, bucket->BucketRecord());
  delete bucket;
}

void TOVRAMCursorBucketer::RecordEditionNotification(void* record) {
  if (TOVRAMBucketInfo* bucket = m_bucketList->FindBucketInfoByBucketRecord(record)) bucket->UpdateBucketValues();
}

void TOVRAMCursorBucketer::EndUpdating() {
  BuildAllBuckets();
  ShowBuckets();
}

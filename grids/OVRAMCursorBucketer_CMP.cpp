#include "grids/OVRAMCursorBucketer_CMP.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

#include "platform/com/Exceptions.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Value bytes of a field; the common widths without a call.
void CopyValue(uint8_t* to, const uint8_t* from, int32_t size) {
  switch (size) {
    case 1: to[0] = from[0]; break;
    case 2: std::memcpy(to, from, 2); break;
    case 4: std::memcpy(to, from, 4); break;
    case 8: std::memcpy(to, from, 8); break;
    default: std::memcpy(to, from, size_t(size)); break;
  }
}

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
  int32_t statusOffset;
  TOVRAMFieldType type;
  TOVBucketType bucketType;
};

// The list's plan for folding records, read out once: the loops over it
// keep its lists at hand while the records' bytes are written.
struct TOVRAMBucketList::TFolder {
  explicit TFolder(const TOVRAMBucketList& list)
      : statusOffsets(list.m_statusOffsets),
        lastValues(list.m_lastValues),
        groupDateOffsets(list.m_groupDateOffsets),
        keyValues(list.m_keyValues),
        floatSums(list.m_floatSums),
        combined(list.m_combined),
        bucketer(list.m_bucketer),
        dateOffset(list.m_dateValueOffset) {}

  // Record recordNo of the bucket folded into its bucket record (target);
  // bucketOf() gives the bucket, which keeps the first and last dates of
  // the combined fields. With writeKeyValues the date key fields (rounded)
  // and the key fields whose bytes are their id are written from the
  // record; a build writes them from each bucket's first record only, as
  // every record of a bucket has those values.
  template <class BucketOf>
  [[gnu::always_inline]] void Add(const BucketOf& bucketOf, const uint8_t* record, uint8_t* target, int recordNo,
                                  bool writeKeyValues) const {
    for (const int32_t offset : statusOffsets) target[offset] |= record[offset];
    for (const TValueCopy& copy : lastValues)
      CopyValue(target + copy.valueOffset, record + copy.valueOffset, copy.byteSize);
    if (writeKeyValues) AddKeyValues(record, target);
    for (const int32_t offset : floatSums)
      WriteValue<double>(target + offset, ReadValue<double>(target + offset) + ReadValue<double>(record + offset));
    if (!combined.empty()) AddCombined(bucketOf(), record, target, recordNo);
  }
  // The parts of Add a build's loop calls apart.
  void AddKeyValues(const uint8_t* record, uint8_t* target) const {
    for (const int32_t offset : groupDateOffsets)
      WriteValue<double>(target + offset, bucketer->GroupDate(ReadValue<double>(record + offset)));
    for (const TValueCopy& copy : keyValues)
      CopyValue(target + copy.valueOffset, record + copy.valueOffset, copy.byteSize);
  }
  void AddCombined(TOVRAMBucketInfo& bucket, const uint8_t* record, uint8_t* target, int recordNo) const {
    const double recordDate = dateOffset >= 0 ? ReadValue<double>(record + dateOffset) : 0.0;
    for (const TOVRAMBucketInfo::TFieldPlan& field : combined)
      bucket.CalculateFieldValue(field, recordNo, recordDate, record + field.statusOffset + 1,
                                 target + field.statusOffset + 1);
  }

  std::span<const int32_t> statusOffsets;
  std::span<const TValueCopy> lastValues;
  std::span<const int32_t> groupDateOffsets;
  std::span<const TValueCopy> keyValues;
  std::span<const int32_t> floatSums;
  std::span<const TOVRAMBucketInfo::TFieldPlan> combined;
  TOVRAMCursorBucketer* bucketer;
  int32_t dateOffset;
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
  m_list->MakeRecordLists();
  m_list->m_bucketRecords.Remove(m_bucketRecord);
  m_list->m_slotsStale = true;
  m_list->Bucketer()->Table()->InternalFreeRecordBuffer(m_bucketRecord);
}

double TOVRAMBucketInfo::GetCurrentRecordDate(const void* record) const {
  const TOVRAMFieldDef* dateField = m_list->Bucketer()->Get_BucketedDateFieldDef();
  return dateField ? ReadValue<double>(static_cast<const uint8_t*>(record) + dateField->ValueOffset()) : 0.0;
}

TOVList& TOVRAMBucketInfo::RecordList() {
  m_list->MakeRecordLists();
  return m_records;
}

int TOVRAMBucketInfo::Get_RecordCount() const {
  return m_list->HasPendingRecords() ? m_pendingCount : m_records.Count();
}

int TOVRAMBucketInfo::GetRecordIndexByRecordPointer(const void* record) const {
  m_list->MakeRecordLists();
  return m_records.IndexOf(const_cast<void*>(record));
}

void TOVRAMBucketInfo::UpdateBucketValues() {
  m_list->MakeRecordLists();
  m_list->Prepare();
  ResetValues();
  const TOVRAMBucketList::TFolder folder(*m_list);
  for (int n = 1; n <= m_records.Count(); ++n)
    folder.Add([this]() -> TOVRAMBucketInfo& { return *this; }, static_cast<const uint8_t*>(m_records.Get(n - 1)),
               m_bucketRecord, n, true);
  FinishValues();
}

void TOVRAMBucketInfo::ResetValues() {
  m_list->Bucketer()->Table()->InternalClearAllFieldValues(m_bucketRecord);
  m_firstDate = 0;
  m_lastDate = 0;
}

[[gnu::always_inline]] inline void TOVRAMBucketInfo::CalculateFieldValue(const TFieldPlan& field, int recordNo, double recordDate,
                                                                         const uint8_t* value,
                                                                         uint8_t* accumulated) {
  const auto combine = [&](auto acc, auto v) -> decltype(v) {
    using T = decltype(v);
    switch (field.bucketType) {
      case ovbtCumulate:
      case ovbtAverage:  // summed here, divided when the bucket is complete
        // Integers wrap as 32-bit values do.
        if constexpr (std::is_integral_v<T>)
          return T(uint32_t(acc) + uint32_t(v));
        else
          return acc + v;
      case ovbtMinValue: return recordNo >= 2 && acc < v ? acc : v;
      case ovbtMaxValue: return recordNo >= 2 && acc > v ? acc : v;
      case ovbtFirstBucket:
        if (m_firstDate == 0 || recordDate <= m_firstDate) {
          m_firstDate = recordDate;
          return v;
        }
        return acc;
      case ovbtLastBucket:
        if (m_lastDate == 0 || recordDate >= m_lastDate) {
          m_lastDate = recordDate;
          return v;
        }
        return acc;
    }
    return v;
  };
  if (field.type == ovrftCurrency || field.type == ovrftFloat)
    WriteValue<double>(accumulated, combine(ReadValue<double>(accumulated), ReadValue<double>(value)));
  else
    WriteValue<int32_t>(accumulated, combine(ReadValue<int32_t>(accumulated), ReadValue<int32_t>(value)));
}

void TOVRAMBucketInfo::FinishValues() {
  const int count = Get_RecordCount();
  if (count == 0) return;
  for (const TFieldPlan& field : m_list->m_averages) {
    uint8_t* value = m_bucketRecord + field.statusOffset + 1;
    // Integers divide truncating towards zero.
    if (field.type == ovrftCurrency || field.type == ovrftFloat)
      WriteValue<double>(value, ReadValue<double>(value) / count);
    else
      WriteValue<int32_t>(value, ReadValue<int32_t>(value) / count);
  }
}

// ---- TOVRAMBucketList

TOVRAMBucketList::TOVRAMBucketList(TOVRAMCursorBucketer* bucketer)
    : TCollection(TCollectionItemClass::Of<TOVRAMBucketInfo>()), m_bucketer(bucketer) {}

TOVRAMBucketList::~TOVRAMBucketList() { ClearBuckets(); }

TOVRAMBucketInfo* TOVRAMBucketList::Add(const std::string& id) {
  if (TOVRAMBucketInfo* bucket = GetBucketByID(id)) return bucket;
  auto* bucket = static_cast<TOVRAMBucketInfo*>(TCollection::Add());
  bucket->m_number = uint32_t(Count() - 1);
  bucket->m_id = id;
  bucket->m_hash = std::hash<std::string>()(id);
  if (size_t(m_slotsUsed + 1) * 2 > m_slots.size()) RebuildIndex(std::max<size_t>(64, m_slots.size() * 2));
  IndexBucket(bucket);
  return bucket;
}

TOVRAMBucketInfo* TOVRAMBucketList::GetBucketByID(const std::string& id) const {
  if (m_slotsStale) const_cast<TOVRAMBucketList*>(this)->RebuildIndex(m_slots.size());
  if (m_slots.empty()) return nullptr;
  const size_t hash = std::hash<std::string>()(id);
  const size_t mask = m_slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const TSlot& slot = m_slots[i];
    if (!slot.bucket) return nullptr;
    if (slot.hash == hash && CompareId(slot.bucket->m_id, id)) return slot.bucket;
  }
}

void TOVRAMBucketList::IndexBucket(TOVRAMBucketInfo* bucket) {
  const size_t mask = m_slots.size() - 1;
  size_t i = bucket->m_hash & mask;
  while (m_slots[i].bucket) i = (i + 1) & mask;
  m_slots[i] = {bucket->m_hash, bucket};
  ++m_slotsUsed;
}

void TOVRAMBucketList::RebuildIndex(size_t slotCount) {
  m_slots.assign(slotCount, {0, nullptr});
  m_slotsUsed = 0;
  m_slotsStale = false;
  if (slotCount == 0) return;
  for (int i = 0; i < Count(); ++i) IndexBucket(Items(i));
}

void TOVRAMBucketList::Prepare() {
  m_keyFields.clear();
  for (int i = 0; i < m_bucketer->Get_BucketedFieldCount(); ++i)
    if (const TOVRAMFieldDef* def = m_bucketer->Get_BucketedRAMFieldDef(i))
      m_keyFields.push_back({def->DataType(), def->ValueOffset(), def->ByteSize()});
  const TOVRAMFieldDef* dateField = m_bucketer->Get_BucketedDateFieldDef();
  m_dateValueOffset = dateField ? dateField->ValueOffset() : -1;
  m_statusOffsets.clear();
  m_lastValues.clear();
  m_groupDateOffsets.clear();
  m_keyValues.clear();
  m_floatSums.clear();
  m_combined.clear();
  m_averages.clear();
  const TOVRAMFieldDefs* defs = m_bucketer->Table()->FieldDefs();
  for (int i = 0; i < defs->Count(); ++i) {
    const TOVRAMFieldDef* def = defs->Items(i);
    m_statusOffsets.push_back(def->StatusOffset());
    const TOVBucketFieldDef* bucketDef = m_bucketer->BucketFieldDefs().Get_BucketByName(def->Name());
    const TOVRAMFieldType type = def->DataType();
    const bool isFloat = type == ovrftCurrency || type == ovrftFloat;
    const bool numeric = isFloat || type == ovrftDuration || type == ovrftInteger;
    if (type == ovrftDateTime && m_bucketer->IsBucketedField(def->Name())) {
      m_groupDateOffsets.push_back(def->ValueOffset());
    } else if (!numeric || !bucketDef) {
      (IsIdOfItsBytes(def) ? m_keyValues : m_lastValues).push_back({def->ValueOffset(), def->ByteSize()});
    } else {
      const TOVBucketType bucketType = bucketDef->BucketType();
      if (isFloat && (bucketType == ovbtCumulate || bucketType == ovbtAverage))
        m_floatSums.push_back(def->ValueOffset());
      else
        m_combined.push_back({def->StatusOffset(), type, bucketType});
      if (bucketType == ovbtAverage) m_averages.push_back({def->StatusOffset(), type, bucketType});
    }
  }
}

bool TOVRAMBucketList::IsIdOfItsBytes(const TOVRAMFieldDef* def) const {
  switch (def->DataType()) {
    case ovrftBoolean: case ovrftDuration: case ovrftInteger: case ovrftSmallint: case ovrftWord: break;
    default: return false;
  }
  for (const TKeyField& key : m_keyFields)
    if (key.valueOffset == def->ValueOffset()) return true;
  return false;
}

void TOVRAMBucketList::CalcBucketedFieldValue(const void* record, std::string& id) const {
  id.clear();
  const auto* bytes = static_cast<const uint8_t*>(record);
  for (const TKeyField& key : m_keyFields) {
    // A null value counts as its zero bytes.
    const uint8_t* value = bytes + key.valueOffset;
    switch (key.type) {
      case ovrftBoolean:
      case ovrftDuration:
      case ovrftInteger:
      case ovrftSmallint:
      case ovrftWord: AppendBytes(id, value, size_t(key.byteSize)); break;
      case ovrftCurrency:
      case ovrftFloat: AppendText(id, FloatToStr(ReadValue<double>(value)).toUtf8()); break;
      case ovrftString: {
        const auto* text = reinterpret_cast<const char*>(value);
        AppendText(id, QByteArray(text, qsizetype(qstrnlen(text, size_t(key.byteSize)))));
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

namespace {
bool IsFixedWidthKey(TOVRAMFieldType type) {
  switch (type) {
    case ovrftBoolean: case ovrftDuration: case ovrftInteger: case ovrftSmallint: case ovrftWord:
    case ovrftDateTime: return true;
    default: return false;
  }
}
}  // namespace

size_t TOVRAMBucketList::FixedKeySize() const {
  size_t size = 0;
  for (const TKeyField& key : m_keyFields) {
    if (!IsFixedWidthKey(key.type)) return 0;
    if (key.type != ovrftDateTime && key.byteSize != 1 && key.byteSize != 2 && key.byteSize != 4) return 0;
    size += key.type == ovrftDateTime ? sizeof(double) : size_t(key.byteSize);
  }
  return size <= 16 ? size : 0;
}

// The same bytes as CalcBucketedFieldValue writes, for keys FixedKeySize
// accepts, put together in registers. A copy of the key fields and of the
// rounding, so that a build's loop keeps them at hand.
class TOVRAMBucketList::TKeyPacker {
 public:
  explicit TKeyPacker(const TOVRAMBucketList& list)
      : m_count(std::min(list.m_keyFields.size(), m_fields.size())),
        m_bucketer(list.m_bucketer),
        m_rounding(list.m_bucketer->DayRounding()) {
    std::copy_n(list.m_keyFields.begin(), m_count, m_fields.begin());
    // The other fields of a fixed key fit in 8 bytes beside a date.
    m_dateFirst = m_count > 0 && m_fields[0].type == ovrftDateTime;
    for (size_t i = 1, shift = 0; m_dateFirst && i < m_count; shift += size_t(m_fields[i].byteSize) * 8, ++i) {
      m_dateFirst = m_fields[i].type != ovrftDateTime;
      m_shifts[i] = int(shift);
    }
  }

  // For a key of a date and at most one other field, the size of that
  // field (0 without one); -1 for any other key.
  int DateKeyRest() const {
    if (!m_dateFirst || m_count > 2) return -1;
    return m_count == 2 ? int(m_fields[1].byteSize) : 0;
  }
  // Pack, for keys of DateKeyRest() kRest, with the rounding given.
  template <int kRest>
  [[gnu::always_inline]] void Packed(const uint8_t* record, uint64_t (&key)[2],
                                     const TOVRAMCursorBucketer::TDayRounding& rounding) const {
    if constexpr (kRest < 0) {
      Pack(record, key);
    } else {
      key[0] = std::bit_cast<uint64_t>(m_bucketer->GroupDate(ReadValue<double>(record + DateOffset()), rounding));
      key[1] = Rest<kRest>(record);
    }
  }
  // Of keys of DateKeyRest() kRest >= 0: the date's offset, the other field's value.
  int32_t DateOffset() const { return m_fields[0].valueOffset; }
  template <int kRest>
  [[gnu::always_inline]] uint64_t Rest(const uint8_t* record) const {
    const uint8_t* rest = record + m_fields[1].valueOffset;
    if constexpr (kRest == 1) return rest[0];
    if constexpr (kRest == 2) return ReadValue<uint16_t>(rest);
    if constexpr (kRest == 4) return ReadValue<uint32_t>(rest);
    return 0;
  }
  const TOVRAMCursorBucketer::TDayRounding& Rounding() const { return m_rounding; }

  [[gnu::always_inline]] void Pack(const uint8_t* record, uint64_t (&key)[2]) const {
    static_assert(std::endian::native == std::endian::little, "the key's bytes are laid out from its low bits");
    if (m_dateFirst) {
      // The date's group fills the first word, the other fields the second.
      key[0] = std::bit_cast<uint64_t>(GroupDate(record, m_fields[0]));
      uint64_t rest = 0;
      for (size_t i = 1; i < m_count; ++i) rest |= Bytes(record, m_fields[i]) << m_shifts[i];
      key[1] = rest;
      return;
    }
    unsigned __int128 packed = 0;
    int shift = 0;
    for (size_t i = 0; i < m_count; ++i) {
      const TKeyField& field = m_fields[i];
      const bool date = field.type == ovrftDateTime;
      packed |= static_cast<unsigned __int128>(date ? std::bit_cast<uint64_t>(GroupDate(record, field))
                                                    : Bytes(record, field))
                << shift;
      shift += date ? int(sizeof(double)) * 8 : field.byteSize * 8;
    }
    key[0] = uint64_t(packed);
    key[1] = uint64_t(packed >> 64);
  }

 private:
  [[gnu::always_inline]] double GroupDate(const uint8_t* record, const TKeyField& field) const {
    return m_bucketer->GroupDate(ReadValue<double>(record + field.valueOffset), m_rounding);
  }
  // The value of a field of 1, 2 or 4 bytes.
  [[gnu::always_inline]] static uint64_t Bytes(const uint8_t* record, const TKeyField& field) {
    const uint8_t* value = record + field.valueOffset;
    return field.byteSize == 1 ? value[0] : field.byteSize == 2 ? ReadValue<uint16_t>(value) : ReadValue<uint32_t>(value);
  }

  std::array<TKeyField, 16> m_fields;  // a fixed key has at most 16 bytes
  std::array<int, 16> m_shifts{};      // with the date first: of each other field in the second word
  size_t m_count;
  bool m_dateFirst;
  TOVRAMCursorBucketer* m_bucketer;
  TOVRAMCursorBucketer::TDayRounding m_rounding;
};

// What a build keeps of a bucket beside its key; its working record follows.
struct TOVRAMBucketList::TBuildTarget {
  uint32_t number;
  int32_t count;  // of its records so far
};

// The buckets while a build runs. Each bucket has an entry by its number:
// its key, its target and the working record in which its bucket record is
// computed (copied out at the end), in one cache line for records of up to
// 40 bytes. Packed keys find their bucket's number through open addressing
// over a power of two slots of 4 bytes, at most a quarter full (few keys
// meet another's slot, each a mispredicted branch): the slots and the
// entries stay small enough for the core's own caches while the records
// stream past. Keys of a date reckoned from its day have a direct index in
// front of the slots (TWindow).
class TOVRAMBucketList::TBuildIndex {
 public:
  explicit TBuildIndex(TOVRAMBucketList& list)
      : m_list(list),
        m_keySize(list.FixedKeySize()),
        m_recordSize(size_t(list.Bucketer()->Table()->RecSize())),
        m_stride((kHeadSize + m_recordSize + kLine - 1) / kLine * kLine) {
    if (m_keySize > 0) m_slots.assign(64, 0);
  }

  struct TKey {
    uint64_t word[2];
    bool operator==(const TKey& other) const { return word[0] == other.word[0] && word[1] == other.word[1]; }
  };

  // Whether keys are looked up packed (TargetOfKey) rather than as texts (TargetOfText).
  bool PacksKeys() const { return m_keySize > 0; }
  // A key's hash, whose top bits are its first slot while the slots double.
  static uint64_t HashOf(const TKey& key) {
    return (std::rotr(key.word[0], 32) ^ (key.word[1] * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
  }
  // What a look-up reads of the index, kept by the loop in registers: the
  // records' bytes it writes could otherwise be the index's own. Valid until
  // a new entry.
  struct TLookup {
    const uint32_t* numberSlots;
    uint8_t* entries;
    size_t mask;
    size_t stride;
    int shift;
  };
  TLookup Lookup() const { return {m_slots.data(), m_entries.get(), m_slots.size() - 1, m_stride, m_shift}; }
  // The key's target, made when there is none (lookup then read again).
  [[gnu::always_inline]] TBuildTarget& TargetOfKey(TLookup& lookup, const TKey& key, uint64_t hash) {
    for (size_t slot = size_t(hash >> lookup.shift);; slot = (slot + 1) & lookup.mask) {
      const uint32_t taken = lookup.numberSlots[slot];  // the bucket's number + 1; 0 when free
      if (taken == 0) [[unlikely]] {
        TBuildTarget& target = NewEntry(slot, key);
        lookup = Lookup();
        return target;
      }
      THead& head = *reinterpret_cast<THead*>(lookup.entries + (taken - 1) * lookup.stride);
      if (head.key == key) return head.target;
    }
  }
  // In front of the slots for keys of a date reckoned from its day (days
  // and weeks) and at most one other field: a direct index with a cell for
  // each pair of a group and a value of the other field in a window of
  // both, holding the bucket's number + 1, 0 until the slots have been
  // asked once. Set from the first block of records; the keys outside it
  // have the slots alone.
  struct TWindow {
    uint64_t groups = 0;      // 0 without a window
    int restShift = 0;        // it holds 1 << restShift values of the other field
    uint64_t groupBase = 0;   // its first group
    uint64_t restBase = 0;    // its first value
    uint64_t adjust = 0;      // a group's index: (its day + adjust) * multiplier
    uint64_t multiplier = 1;  // (exact for a week's days: the inverse of 7)
  };
  static constexpr uint32_t kNoCell = ~0u;
  static constexpr uint64_t kMaxCells = 1 << 14;
  using TPackBlock = void (*)(const TKeyPacker& packer, const TOVList& records, int first, int size,
                              const uint8_t** blockRecords, TKey* keys, uint32_t* cells, const TWindow& window);
  // The fastest of the block packers for the packer's key and rounding.
  static TPackBlock PackBlockOf(const TKeyPacker& packer);
  // A block of records from first on: each one's pointer, and its cell of
  // the window, or kNoCell and its packed key outside it. kRest as the
  // packer's DateKeyRest(); with kReckoned, the group dates are reckoned
  // from the day (days and weeks), none remembered, and the window applies.
  template <int kRest, bool kReckoned>
  [[gnu::noinline]] static void PackBlock(const TKeyPacker& packer, const TOVList& records, int first, int size,
                                          const uint8_t** blockRecords, TKey* keys, uint32_t* cells,
                                          const TWindow& window);
  // The window around the groups and values of these records' keys (all
  // packed, as no window was set yet), if its cells are few enough.
  static TWindow WindowOf(const TKeyPacker& packer, const TKey* keys, const uint8_t* const* blockRecords, int size);
  template <int kRest>
  static TPackBlock PackBlockFor(const TKeyPacker& packer);
  // Records from `from` on into their buckets by their packed keys (with
  // compute, folded), each one's bucket number written while it fits in a
  // TNumber: the index of the first whose number does not fit (counted and
  // folded, its number in unfitting), else count. kPlain: computed, and
  // the fold has statuses and float sums alone.
  template <bool kPlain, class TNumber>
  int PlacePacked(const TOVList& records, int from, int count, const TKeyPacker& packer, const TFolder& folder,
                  bool compute, TNumber* numbers, uint32_t& unfitting);
  TBuildTarget& TargetOfText(const uint8_t* record) {
    m_list.CalcBucketedFieldValue(record, m_id);
    TOVRAMBucketInfo* bucket = m_list.Add(m_id);
    if (bucket->m_number == m_buckets.size()) AddEntry(bucket, TKey{});
    return Entry(bucket->m_number).target;
  }

  static uint8_t* WorkingRecord(TBuildTarget& target) {
    return reinterpret_cast<uint8_t*>(&target) + sizeof(TBuildTarget);
  }
  TOVRAMBucketInfo& Bucket(const TBuildTarget& target) const { return *m_buckets[target.number]; }

  // Each bucket's record and record count.
  void Finish() {
    for (size_t number = 0; number < m_buckets.size(); ++number) {
      THead& head = Entry(number);
      TOVRAMBucketInfo& bucket = Bucket(head.target);
      std::memcpy(bucket.m_bucketRecord, WorkingRecord(head.target), m_recordSize);
      bucket.m_pendingCount = head.target.count;
    }
  }

 private:
  struct THead {
    TKey key;
    TBuildTarget target;
  };
  static constexpr size_t kHeadSize = sizeof(THead);
  static constexpr size_t kLine = 64;

  struct TFreeLines {
    void operator()(uint8_t* memory) const { ::operator delete[](memory, std::align_val_t(kLine)); }
  };
  using TLines = std::unique_ptr<uint8_t[], TFreeLines>;

  THead& Entry(size_t number) const { return *reinterpret_cast<THead*>(m_entries.get() + number * m_stride); }

  // A new bucket's entry: its number, and its working record a copy of its bucket record.
  void AddEntry(TOVRAMBucketInfo* bucket, const TKey& key) {
    if (m_buckets.size() == m_entryCapacity) {
      const size_t capacity = std::max<size_t>(64, m_entryCapacity * 2);
      TLines entries(static_cast<uint8_t*>(::operator new[](capacity * m_stride, std::align_val_t(kLine))));
      if (m_entries) std::memcpy(entries.get(), m_entries.get(), m_buckets.size() * m_stride);
      m_entries.swap(entries);
      m_entryCapacity = capacity;
    }
    m_buckets.push_back(bucket);
    THead& head = *new (&Entry(bucket->m_number)) THead{key, {bucket->m_number, 0}};
    std::memcpy(WorkingRecord(head.target), bucket->m_bucketRecord, m_recordSize);
  }

  TBuildTarget& NewEntry(size_t slot, const TKey& key) {
    TOVRAMBucketInfo* bucket = m_list.Add(std::string(reinterpret_cast<const char*>(key.word), m_keySize));
    AddEntry(bucket, key);
    m_slots[slot] = bucket->m_number + 1;
    if (m_buckets.size() * 4 > m_slots.size()) Grow();
    return Entry(bucket->m_number).target;
  }

  // Twice the slots, each bucket's number put in again.
  void Grow() {
    m_slots.assign(m_slots.size() * 2, 0);
    --m_shift;
    const size_t mask = m_slots.size() - 1;
    for (size_t number = 0; number < m_buckets.size(); ++number) {
      size_t slot = size_t(HashOf(Entry(number).key) >> m_shift);
      while (m_slots[slot] != 0) slot = (slot + 1) & mask;
      m_slots[slot] = uint32_t(number + 1);
    }
  }

  TOVRAMBucketList& m_list;
  const size_t m_keySize;
  const size_t m_recordSize;
  const size_t m_stride;  // of an entry: its head and working record
  std::string m_id;
  std::vector<uint32_t> m_slots;  // for packed keys
  int m_shift = 64 - 6;
  TWindow m_window;
  bool m_windowTried = false;
  std::vector<uint32_t> m_direct;  // the window's cells
  TLines m_entries;  // by bucket number
  size_t m_entryCapacity = 0;
  std::vector<TOVRAMBucketInfo*> m_buckets;  // by bucket number
};

template <int kRest, bool kReckoned>
void TOVRAMBucketList::TBuildIndex::PackBlock(const TKeyPacker& packer, const TOVList& records, int first, int size,
                                              const uint8_t** blockRecords, TKey* keys, uint32_t* cells,
                                              const TWindow& windowOfIndex) {
  // Copies the loop keeps in registers; reckoned, its rounding is known to
  // remember nothing.
  TOVRAMCursorBucketer::TDayRounding rounding = packer.Rounding();
  if constexpr (kReckoned) rounding.remembered = false;
  const TWindow window = windowOfIndex;
  for (int j = 0; j < size; ++j) {
    const auto* record = static_cast<const uint8_t*>(records.Get(first + j));
    blockRecords[j] = record;
    uint32_t cell = kNoCell;
    if constexpr (kReckoned) {
      const double date = ReadValue<double>(record + packer.DateOffset());
      if (std::fabs(date) < 1e9) [[likely]] {
        const int64_t day = TOVRAMCursorBucketer::ReckonedGroupDay(int64_t(date), rounding);
        const uint64_t rest = packer.Rest<kRest>(record);
        const uint64_t group = (uint64_t(day) + window.adjust) * window.multiplier - window.groupBase;
        const uint64_t value = rest - window.restBase;
        if (group < window.groups && value >> window.restShift == 0) {
          cell = uint32_t(group << window.restShift | value);  // the key is packed again if its cell is new
        } else {
          keys[j].word[0] = std::bit_cast<uint64_t>(double(day));
          keys[j].word[1] = rest;
        }
      } else {
        packer.Packed<kRest>(record, keys[j].word, rounding);
      }
    } else {
      packer.Packed<kRest>(record, keys[j].word, rounding);
    }
    cells[j] = cell;
  }
}

TOVRAMBucketList::TBuildIndex::TWindow TOVRAMBucketList::TBuildIndex::WindowOf(const TKeyPacker& packer,
                                                                               const TKey* keys,
                                                                               const uint8_t* const* blockRecords,
                                                                               int size) {
  const TOVRAMCursorBucketer::TDayRounding& rounding = packer.Rounding();
  TWindow window;
  const bool weeks = rounding.weekMask != 0;
  window.adjust = weeks ? uint64_t(rounding.weekdayOffset - rounding.lastDay) : 0;
  window.multiplier = weeks ? 0x6DB6DB6DB6DB6DB7ull : 1;
  // The middle half of the block's groups and of its values (null dates or
  // far values do not widen the window for the others): twice that spread
  // covers the whole of an even spread.
  std::array<int64_t, 64> groups;
  std::array<uint64_t, 64> rests;
  size_t dated = 0;
  for (int j = 0; j < size && dated < groups.size(); ++j) {
    const double date = ReadValue<double>(blockRecords[j] + packer.DateOffset());
    if (!(std::fabs(date) < 1e9)) continue;
    const int64_t day = TOVRAMCursorBucketer::ReckonedGroupDay(int64_t(date), rounding);
    groups[dated] = int64_t((uint64_t(day) + window.adjust) * window.multiplier);
    rests[dated] = keys[j].word[1];
    ++dated;
  }
  if (dated == 0) return {};
  std::sort(groups.begin(), groups.begin() + dated);
  std::sort(rests.begin(), rests.begin() + dated);
  const size_t trimmed = dated / 4;
  const int64_t lowGroup = groups[trimmed], highGroup = groups[dated - 1 - trimmed];
  const uint64_t lowRest = rests[trimmed], highRest = rests[dated - 1 - trimmed];
  // Twice the middle half's spread, or that spread alone when twice makes
  // too many cells.
  const uint64_t groupSpread = uint64_t(highGroup - lowGroup) + 1, restSpread = highRest - lowRest + 1;
  for (const uint64_t margin : {2, 1}) {
    const uint64_t groupCount = std::bit_ceil(groupSpread * margin), valueCount = std::bit_ceil(restSpread * margin);
    if (groupCount > kMaxCells || valueCount > kMaxCells || groupCount * valueCount > kMaxCells) continue;
    window.groups = groupCount;
    window.restShift = std::countr_zero(valueCount);
    window.groupBase = uint64_t(lowGroup) - (groupCount - groupSpread) / 2;
    window.restBase = lowRest - std::min(lowRest, (valueCount - restSpread) / 2);
    return window;
  }
  return {};
}

template <int kRest>
TOVRAMBucketList::TBuildIndex::TPackBlock TOVRAMBucketList::TBuildIndex::PackBlockFor(const TKeyPacker& packer) {
  if constexpr (kRest < 0)
    return &PackBlock<kRest, false>;
  else
    return packer.Rounding().remembered ? &PackBlock<kRest, false> : &PackBlock<kRest, true>;
}

TOVRAMBucketList::TBuildIndex::TPackBlock TOVRAMBucketList::TBuildIndex::PackBlockOf(const TKeyPacker& packer) {
  switch (packer.DateKeyRest()) {
    case 0: return PackBlockFor<0>(packer);
    case 1: return PackBlockFor<1>(packer);
    case 2: return PackBlockFor<2>(packer);
    case 4: return PackBlockFor<4>(packer);
    default: return PackBlockFor<-1>(packer);
  }
}

template <bool kPlain, class TNumber>
int TOVRAMBucketList::TBuildIndex::PlacePacked(const TOVList& records, int from, int count, const TKeyPacker& packer,
                                               const TFolder& folder, bool compute, TNumber* numbers,
                                               uint32_t& unfitting) {
  // The fold's lists and the look-up held by the loop itself: the records'
  // bytes it writes could otherwise be any of them, read again after each
  // write.
  const TPackBlock packBlock = PackBlockOf(packer);
  const int32_t* const statusOffsets = folder.statusOffsets.data();
  const size_t statusCount = folder.statusOffsets.size();
  const TValueCopy* const lastValues = folder.lastValues.data();
  const size_t lastCount = folder.lastValues.size();
  const int32_t* const floatSums = folder.floatSums.data();
  const size_t sumCount = folder.floatSums.size();
  const bool combined = !folder.combined.empty();
  TLookup lookup = Lookup();
  // Only a packer of reckoned dates gives cells.
  const bool windowed = packer.DateKeyRest() >= 0 && !packer.Rounding().remembered;
  uint32_t* direct = m_direct.data();
  // A block of records at a time: first every key packed (no record waits
  // on another's), then each record placed.
  constexpr int kBlock = 64;
  const uint8_t* blockRecords[kBlock];
  TKey keys[kBlock];
  uint32_t cells[kBlock];
  for (int start = from; start < count; start += kBlock) {
    const int size = std::min(kBlock, count - start);
    packBlock(packer, records, start, size, blockRecords, keys, cells, m_window);
    for (int j = 0; j < size; ++j) {
      const int i = start + j;
      const uint8_t* const record = blockRecords[j];
      const uint32_t cell = cells[j];
      const uint32_t taken = cell != kNoCell ? direct[cell] : 0;
      TBuildTarget* found;
      if (taken != 0) [[likely]] {
        found = &reinterpret_cast<THead*>(lookup.entries + (taken - 1) * lookup.stride)->target;
      } else {
        if (cell != kNoCell) packer.Pack(record, keys[j].word);
        found = &TargetOfKey(lookup, keys[j], HashOf(keys[j]));
        if (cell != kNoCell) direct[cell] = found->number + 1;
      }
      TBuildTarget& target = *found;
      const int recordNo = ++target.count;
      uint8_t* working = WorkingRecord(target);
      // A bucket's first record: its key values (the first record's stand
      // for all), and the one whose number may be the first not to fit, as
      // numbers grow with the buckets.
      bool fits = true;
      if (recordNo == 1) [[unlikely]] {
        if (compute) folder.AddKeyValues(record, working);
        fits = target.number <= std::numeric_limits<TNumber>::max();
      }
      if (kPlain || compute) {
        for (size_t f = 0; f < statusCount; ++f) working[statusOffsets[f]] |= record[statusOffsets[f]];
        if (!kPlain)
          for (size_t f = 0; f < lastCount; ++f)
            CopyValue(working + lastValues[f].valueOffset, record + lastValues[f].valueOffset, lastValues[f].byteSize);
        for (size_t f = 0; f < sumCount; ++f)
          WriteValue<double>(working + floatSums[f],
                             ReadValue<double>(working + floatSums[f]) + ReadValue<double>(record + floatSums[f]));
        if (!kPlain && combined) folder.AddCombined(Bucket(target), record, working, recordNo);
      }
      if (!fits) [[unlikely]] {
        unfitting = target.number;
        return i;
      }
      numbers[i] = TNumber(target.number);
    }
    if (windowed && !m_windowTried) {
      m_windowTried = true;
      m_window = WindowOf(packer, keys, blockRecords, size);
      m_direct.assign(m_window.groups << m_window.restShift, 0);
      direct = m_direct.data();
    }
  }
  return count;
}

TOVRAMBucketInfo* TOVRAMBucketList::InsertRecord(void* record, bool update) {
  std::string id;
  CalcBucketedFieldValue(record, id);
  TOVRAMBucketInfo* bucket = Add(id);
  bucket->RecordList().Add(record);
  if (update && !m_bucketer->IsUpdating()) bucket->UpdateBucketValues();
  return bucket;
}

void TOVRAMBucketList::TRecordBuckets::TMemory::Reserve(size_t size) {
  if (size <= m_size) return;
  Free();  // before the new memory is taken
#ifdef __linux__
  if (size >= 64 * 1024) {
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory != MAP_FAILED) {
      m_memory = memory;
      m_size = size;
      m_mapped = true;
      return;
    }
  }
#endif
  m_memory = ::operator new(size);
  m_size = size;
  m_mapped = false;
}

void TOVRAMBucketList::TRecordBuckets::TMemory::Free() {
  if (!m_memory) return;
#ifdef __linux__
  if (m_mapped) munmap(m_memory, m_size);
#endif
  if (!m_mapped) ::operator delete(m_memory);
  m_memory = nullptr;
  m_size = 0;
  m_mapped = false;
}

uint16_t* TOVRAMBucketList::TRecordBuckets::StartNarrow(size_t count) {
  m_narrow.Reserve(count * sizeof(uint16_t));
  m_count = count;
  m_wide = false;
  return static_cast<uint16_t*>(m_narrow.Get());
}

uint32_t* TOVRAMBucketList::TRecordBuckets::Widen(size_t done) {
  m_wideNumbers.Reserve(m_count * sizeof(uint32_t));
  auto* wide = static_cast<uint32_t*>(m_wideNumbers.Get());
  std::copy_n(Narrow(), done, wide);
  m_wide = true;
  return wide;
}

void TOVRAMBucketList::MakeRecordLists() {
  if (!m_pendingSource) return;
  const TOVList& source = *m_pendingSource;
  m_pendingSource = nullptr;
  std::vector<TOVRAMBucketInfo*> buckets(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) {
    TOVRAMBucketInfo* bucket = Items(i);
    buckets[bucket->m_number] = bucket;
    bucket->m_records.SetCapacity(bucket->m_records.Count() + bucket->m_pendingCount);
    bucket->m_pendingCount = 0;
  }
  // The table tells of every change of the list first; the bound only keeps the reads inside the numbers.
  const int count = std::min(source.Count(), int(m_recordBuckets.Count()));
  const auto list = [&](const auto* numbers) {
    for (int i = 0; i < count; ++i) buckets[numbers[i]]->m_records.Add(source.Get(i));
  };
  if (m_recordBuckets.IsWide())
    list(m_recordBuckets.Wide());
  else
    list(m_recordBuckets.Narrow());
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
  m_pendingSource = nullptr;  // the source records may be gone
  m_bucketRecords.Clear();
  Clear();
  RebuildIndex(0);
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
}

TOVRAMCursorBucketer::~TOVRAMCursorBucketer() = default;

void TOVRAMCursorBucketer::ShowBuckets() {
  RebuildFilteredList(UnfilteredRecordList());
  InternalDoSort();
}

void TOVRAMCursorBucketer::ClearRecordList() {
  ResetUniqueID();
  m_bucketList->ClearBuckets();
  RebuildFilteredList(UnfilteredRecordList());  // it held bucket records
}

void TOVRAMCursorBucketer::BuildAllBuckets() {
  ClearRecordList();
  ResetGroupDates();  // the first day of the week may have changed
  m_bucketList->Prepare();
  // One pass in record order: each record is folded into its bucket as it
  // arrives, as computing the buckets one after the other would.
  const bool compute = !IsUpdating();
  const TOVList& records = InternalRecordList();
  const int count = records.Count();
  TOVRAMBucketList::TBuildIndex index(*m_bucketList);
  const TOVRAMBucketList::TKeyPacker packer(*m_bucketList);
  const TOVRAMBucketList::TFolder folder(*m_bucketList);
  // Records from `from` on, each number written while it fits in the
  // numbers' type; the index of the first that does not (counted and
  // folded, its number in `unfitting`), or count.
  const auto buildFrom = [&](int from, auto* numbers, uint32_t& unfitting) {
    using TNumber = std::remove_pointer_t<decltype(numbers)>;
    // Record i into its bucket; false when its number does not fit.
    using TTarget = TOVRAMBucketList::TBuildTarget;
    const auto place = [&](int i, uint8_t* record, TTarget& target) __attribute__((always_inline)) {
      const int recordNo = ++target.count;
      // The key values are the bucket's: the first record's stand for all.
      if (compute)
        folder.Add([&]() -> TOVRAMBucketInfo& { return index.Bucket(target); }, record, index.WorkingRecord(target),
                   recordNo, recordNo == 1);
      if (target.number > std::numeric_limits<TNumber>::max()) {
        unfitting = target.number;
        return false;
      }
      numbers[i] = TNumber(target.number);
      return true;
    };
    if (!index.PacksKeys()) {
      for (int i = from; i < count; ++i) {
        auto* record = static_cast<uint8_t*>(records.Get(i));
        if (!place(i, record, index.TargetOfText(record))) return i;
      }
      return count;
    }
    if (compute && folder.lastValues.empty() && folder.combined.empty())
      return index.PlacePacked<true>(records, from, count, packer, folder, compute, numbers, unfitting);
    return index.PlacePacked<false>(records, from, count, packer, folder, compute, numbers, unfitting);
  };
  TOVRAMBucketList::TRecordBuckets& numbers = m_bucketList->m_recordBuckets;
  uint32_t unfitting = 0;
  if (const int stop = buildFrom(0, numbers.StartNarrow(size_t(count)), unfitting); stop < count) {
    uint32_t* wide = numbers.Widen(size_t(stop));
    wide[stop] = unfitting;
    buildFrom(stop + 1, wide, unfitting);
  }
  index.Finish();
  m_bucketList->m_pendingSource = &records;
  if (compute)
    for (int i = 0; i < m_bucketList->Count(); ++i) m_bucketList->Items(i)->FinishValues();
  ShowBuckets();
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

void TOVRAMCursorBucketer::SetGroupMode(TOVGroupMode mode) {
  m_groupMode = mode;
  ResetGroupDates();
}

void TOVRAMCursorBucketer::SetBucketByStartOfGroup(bool value) {
  m_bucketByStartOfGroup = value;
  ResetGroupDates();
}

TDateTime TOVRAMCursorBucketer::RoundDate(TDateTime date) const {
  return m_bucketByStartOfGroup ? GetGroupDate(m_groupMode, date) : GetNextGroupDate(m_groupMode, date) - 1;
}

TDateTime TOVRAMCursorBucketer::RememberGroupDate(int64_t day, TDateTime date) {
  TGroupDateEntry& entry = m_groupDates[size_t(day) % kGroupDateCacheSize];
  entry = {day, RoundDate(date), true};
  return entry.group;
}

void TOVRAMCursorBucketer::ResetGroupDates() {
  m_groupDates.assign(kGroupDateCacheSize, {});
  const bool week = m_groupMode == ovgrOneWeek;
  m_dayRounding.remembered = !week && m_groupMode != ovgrOneDay;
  m_dayRounding.weekdayOffset = 6 - GOVStartOfWeek();
  m_dayRounding.weekMask = week ? ~int64_t(0) : 0;
  m_dayRounding.lastDay = week && !m_bucketByStartOfGroup ? 6 : 0;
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

void TOVRAMCursorBucketer::RecordListChangingNotification() { m_bucketList->MakeRecordLists(); }

void TOVRAMCursorBucketer::RecordInsertionNotification(void* record) {
  if (IsUpdating()) return;
  m_bucketList->Prepare();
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

void TOVRAMCursorBucketer::EndUpdating() { BuildAllBuckets(); }

void TOVRAMCursorBucketer::TableClearingNotification() {
  TOVRAMCursor::TableClearingNotification();
  BuildAllBuckets();
}

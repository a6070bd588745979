/*
 * Stores records as raw byte buffers in memory and keeps them in a list in table order, a base
 * list and one sorted list per index definition, all sharing the same pointers. Field definitions
 * set the byte layout, so changes to their type or size are refused while the table holds records.
 * A new record is prepared first, then entered in the lists, and last announced to the open
 * cursors; a deleted one leaves the lists first and is freed last. Sort fields are collected in
 * the table, then a list is ordered on keys packed into integers where possible, else by comparing
 * records.
 */
#include "grids/OVRAMTable_CMP.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "grids/OVRAMCursor_CMP.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The id takes bytes 0 to 3 and the record status byte 4, so the first field's status byte is at 5
// and its value at 6.
constexpr int32_t kRecordHeaderSize = 5;  // id, then the record status
const QChar kCR = QChar(u'\r');

const QString& InvalidTypeText() {
  static const QString text = QStringLiteral("You chose an invalid field type.");
  return text;
}
const QString& CannotSortText() {
  static const QString text = QStringLiteral("Cannot sort on a field of this type.");
  return text;
}

// Relies on ovrftWord being the highest enumerator; a type placed after it would be refused here.
bool IsValidType(TOVRAMFieldType type) { return type <= ovrftWord; }

// "<class>:\rNo modifications to <what> definitions are allowed:\r '<table>' is not empty."
template <class E>
void CheckEmpty(const TObject* raiser, const TOVRAMTable* table, const char* what) {
  // A definition without a table has no records to protect, so it may change freely.
  if (!table || table->RecCount() == 0) return;
  throw E(raiser->ClassName() + QStringLiteral(":") + kCR + QStringLiteral("No modifications to ") +
          QString::fromLatin1(what) + QStringLiteral(" definitions are allowed:") + kCR + QStringLiteral(" '") +
          table->Name() + QStringLiteral("' is not empty."));
}

template <class T>
int ThreeWay(T a, T b) {
  // Unordered doubles fall through both tests and give 0, so a NaN compares equal to any number.
  return a > b ? 1 : (a < b ? -1 : 0);
}

// Out of line, so that the sorts on numbers stay small enough to inline.
[[gnu::noinline]] int CompareTexts(const uint8_t* a, const uint8_t* b, int32_t byteSize) {
  // The outer ThreeWay reduces the library's result to -1, 0 or 1. Both texts are decoded again on
  // each call, which makes this the costly comparison in a sort.
  return ThreeWay(AnsiCompareText(TOVRAMTable::ValueToString(a, byteSize), TOVRAMTable::ValueToString(b, byteSize)), 0);
}

[[noreturn, gnu::noinline]] void RaiseCannotSort() { throw ERTEInvalidFieldType(CannotSortText()); }

// The value comparison of one key type (Boolean as an unsigned byte, the
// floating types as doubles with unordered values equal, texts by the
// locale ignoring case).
template <TOVRAMFieldType Type>
int CompareValue(const uint8_t* a, const uint8_t* b, int32_t byteSize) {
  // Values follow one another without padding and may lie at odd addresses, so the wider types are
  // read through ReadValue, not through a typed pointer.
  if constexpr (Type == ovrftBoolean) {
    return ThreeWay(a[0], b[0]);
  } else if constexpr (Type == ovrftCurrency || Type == ovrftFloat || Type == ovrftDateTime) {
    return ThreeWay(ReadValue<double>(a), ReadValue<double>(b));
  } else if constexpr (Type == ovrftDuration || Type == ovrftInteger) {
    return ThreeWay(ReadValue<int32_t>(a), ReadValue<int32_t>(b));
  } else if constexpr (Type == ovrftSmallint) {
    return ThreeWay(ReadValue<int16_t>(a), ReadValue<int16_t>(b));
  } else if constexpr (Type == ovrftWord) {
    return ThreeWay(ReadValue<uint16_t>(a), ReadValue<uint16_t>(b));
  } else {
    return CompareTexts(a, b, byteSize);
  }
}

// Two records on one key: a null key after an assigned one, then by value.
// A negative status offset means the key has no status byte.
template <TOVRAMFieldType Type>
int CompareRecords(const uint8_t* r1, const uint8_t* r2, int32_t statusOffset, int32_t valueOffset,
                   int32_t byteSize) {
  if (statusOffset >= 0) {
    const bool null1 = r1[statusOffset] == ovrfsNull, null2 = r2[statusOffset] == ovrfsNull;
    // Two nulls give 0, a null first record gives 1 and a null second one -1. The value bytes of a
    // null field are not looked at.
    if (null1 || null2) return int(null1) - int(null2);
  }
  return CompareValue<Type>(r1 + valueOffset, r2 + valueOffset, byteSize);
}

// The same with the type known only at run time; false for a type outside
// the enumeration.
[[gnu::always_inline]] inline bool CompareRecordsOf(TOVRAMFieldType type, const uint8_t* r1, const uint8_t* r2, int32_t statusOffset,
                      int32_t byteSize, int& result) {
  // The value directly follows its status byte, so only the status offset has to be passed. With
  // an offset of -1 (no status byte) the value starts at byte 0.
  const int32_t valueOffset = statusOffset + 1;
  switch (type) {
    case ovrftBoolean: result = CompareRecords<ovrftBoolean>(r1, r2, statusOffset, valueOffset, byteSize); break;
    case ovrftCurrency:
    case ovrftFloat: result = CompareRecords<ovrftFloat>(r1, r2, statusOffset, valueOffset, byteSize); break;
    case ovrftDateTime: result = CompareRecords<ovrftDateTime>(r1, r2, statusOffset, valueOffset, byteSize); break;
    case ovrftDuration:
    case ovrftInteger: result = CompareRecords<ovrftInteger>(r1, r2, statusOffset, valueOffset, byteSize); break;
    case ovrftSmallint: result = CompareRecords<ovrftSmallint>(r1, r2, statusOffset, valueOffset, byteSize); break;
    case ovrftString: result = CompareRecords<ovrftString>(r1, r2, statusOffset, valueOffset, byteSize); break;
    case ovrftWord: result = CompareRecords<ovrftWord>(r1, r2, statusOffset, valueOffset, byteSize); break;
    default: return false;
  }
  return true;
}

uint8_t* RecordBytes(void* p) { return static_cast<uint8_t*>(p); }
const uint8_t* RecordBytes(const void* p) { return static_cast<const uint8_t*>(p); }

}  // namespace

// ---- TOVStringParser

int TOVStringParser::GetCount() const {
  // A separator at the end opens no further item: with ";" both "a;b" and "a;b;" count 2, while
  // ";" alone counts 1, an empty item.
  if (m_text.isEmpty()) return 0;
  if (m_separator.isEmpty()) return 1;
  int count = 0;
  qsizetype from = 0;
  for (qsizetype at; (at = m_text.indexOf(m_separator, from)) >= 0; from = at + m_separator.size()) ++count;
  return from < m_text.size() ? count + 1 : count;
}

QString TOVStringParser::GetItemByIndex(int index) const {
  if (index < 0 || index >= GetCount()) throw Exception(QStringLiteral("StringParser : Index out of Bounds"));
  if (m_separator.isEmpty()) return m_text;
  qsizetype from = 0;
  // The range check above guarantees that each of these searches finds a separator; without it a
  // result of -1 would send the scan back to the start.
  for (int i = 0; i < index; ++i) from = m_text.indexOf(m_separator, from) + m_separator.size();
  const qsizetype to = m_text.indexOf(m_separator, from);
  // A length of -1 takes the rest of the text, which is the case for a last item with no separator
  // after it.
  return m_text.mid(from, to < 0 ? -1 : to - from);
}

// ---- TOVRAMFieldDef

TOVRAMFieldDef::TOVRAMFieldDef(TCollection* collection)
    : TCollectionItem(collection), m_defs(dynamic_cast<TOVRAMFieldDefs*>(collection)) {}

// Leaves the collection while the object is still a TOVRAMFieldDef. In a base destructor this part
// would already be gone when the collection's Notify hands the item to the table.
TOVRAMFieldDef::~TOVRAMFieldDef() { SetCollection(nullptr); }

// Text has no natural width and gets 0, so a text field needs SetByteSize after SetDataType before
// it can hold anything.
int32_t TOVRAMFieldDef::DefaultByteSize(TOVRAMFieldType type) {
  switch (type) {
    case ovrftBoolean: return 1;
    case ovrftCurrency:
    case ovrftDateTime:
    case ovrftFloat: return 8;
    case ovrftDuration:
    case ovrftInteger: return 4;
    case ovrftSmallint:
    case ovrftWord: return 2;
    case ovrftString: return 0;
  }
  return 0;
}

TOVRAMTable* TOVRAMFieldDef::Table() const {
  // None in a plain collection, nor in one going down.
  const auto* defs = dynamic_cast<const TOVRAMFieldDefs*>(Collection());
  return defs ? defs->Table() : nullptr;
}

bool TOVRAMFieldDef::Loading() const {
  const TOVRAMTable* table = Table();
  return table && table->ComponentState().testFlag(csLoading);
}

// The refusal has to come here, before destruction starts, because a destructor can't safely
// raise.
void TOVRAMFieldDef::BeforeDestruction() {
  CheckEmpty<ERTENoFieldDefChangesAllowed>(this, Table(), "field");
  TCollectionItem::BeforeDestruction();
}

void TOVRAMFieldDef::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TOVRAMFieldDef*>(source);
  if (!other) {
    TCollectionItem::Assign(source);
    return;
  }
  // The members are copied directly because the setters would interfere: SetDataType resets the
  // size to the type's default and SetByteSize refuses types other than text.
  CheckEmpty<ERTENoFieldDefChangesAllowed>(this, Table(), "field");
  m_name = other->m_name;
  m_dataType = other->m_dataType;
  m_byteSize = other->m_byteSize;
  LayoutChanged();
  Changed(false);
}

// Allowed on a filled table, since the name has no part in the record layout.
void TOVRAMFieldDef::SetName(const QString& name) {
  m_name = name;
  Changed(false);
}

void TOVRAMFieldDef::SetDataType(TOVRAMFieldType dataType) {
  if (dataType == m_dataType) return;
  if (!IsValidType(dataType)) throw ERTEInvalidFieldType(InvalidTypeText());
  CheckEmpty<ERTENoFieldDefChangesAllowed>(this, Table(), "field");
  m_dataType = dataType;
  // While the owner is being loaded the size is left alone, so a stored ByteSize survives
  // whichever of the two properties is read first.
  if (!Loading()) m_byteSize = DefaultByteSize(dataType);
  LayoutChanged();
  Changed(false);
}

void TOVRAMFieldDef::SetByteSize(int32_t byteSize) {
  CheckEmpty<ERTENoFieldDefChangesAllowed>(this, Table(), "field");
  if (m_dataType != ovrftString && !Loading())
    throw ERTENoByteSizeChangesAllowed(QStringLiteral("Can't change the ByteSize of fields other than ovrftString."));
  // A negative width would break the record layout.
  if (byteSize < 0) throw ERAMTableError(QStringLiteral("A ByteSize cannot be negative."));
  // For text the width includes the terminating zero: a ByteSize of 10 holds at most 9 bytes of
  // UTF-8, which may be fewer than 9 characters.
  m_byteSize = byteSize;
  LayoutChanged();
  Changed(false);
}

void TOVRAMFieldDef::SetIndex(int index) {
  TCollectionItem::SetIndex(index);
  // Offsets follow the order of the definitions, so a move makes the cached ones stale.
  LayoutChanged();
}

void TOVRAMFieldDef::LayoutChanged() {
  // m_defs is only followed while the item still belongs to it; after the item has left, that
  // collection may no longer exist.
  if (m_defs && Collection() == m_defs) ++m_defs->m_layout;
}

// Adds up the widths of the fields before this one, each with its status byte. For an integer, a
// text of 10 bytes and a float the results are 5, 10 and 21, and RecSize is 30. The result is
// cached because it is needed for each field access.
int32_t TOVRAMFieldDef::StatusOffset() const {
  int32_t offset = kRecordHeaderSize;
  const TCollection* defs = Collection();
  if (!defs) return offset;
  // The field count tells a field removed after its collection was told.
  const bool cached = defs == m_defs;
  // The cache holds only while both the layout number and the field count are those it was
  // computed with, so code that changes a type, size or position must go through LayoutChanged.
  if (cached && m_offset.layout == m_defs->m_layout && m_offset.count == defs->Count()) return m_offset.offset;
  for (int i = 0, own = Index(); i < own; ++i) offset += static_cast<TOVRAMFieldDef*>(defs->Items(i))->m_byteSize + 1;
  if (cached) m_offset = {m_defs->m_layout, defs->Count(), offset};
  return offset;
}

QString TOVRAMFieldDef::DisplayName() const { return m_name.isEmpty() ? TCollectionItem::DisplayName() : m_name; }

// ---- TOVRAMFieldDefs

TOVRAMFieldDefs::TOVRAMFieldDefs(TOVRAMTable* table)
    : TOwnedCollection(table, TCollectionItemClass::Of<TOVRAMFieldDef>()), m_table(table) {}

TOVRAMFieldDef* TOVRAMFieldDefs::Add() {
  CheckEmpty<ERTENoFieldDefChangesAllowed>(this, m_table, "field");
  return static_cast<TOVRAMFieldDef*>(TCollection::Add());
}

void TOVRAMFieldDefs::Assign(const TPersistent* source) {
  CheckEmpty<ERTENoFieldDefChangesAllowed>(this, m_table, "field");
  TCollection::Assign(source);
}

void TOVRAMFieldDefs::SetItems(int index, const TOVRAMFieldDef* value) {
  CheckEmpty<ERTENoFieldDefChangesAllowed>(this, m_table, "field");
  Items(index)->Assign(value);
}

// On extracting: a refused destruction (BeforeDestruction) never gets here.
void TOVRAMFieldDefs::Notify(TCollectionItem* item, TCollectionNotification action) {
  // Runs for additions and removals alike, so offsets cached by the remaining fields are computed
  // again.
  ++m_layout;
  // The table drops its pointers to the field now, while the item can still be identified by its
  // address.
  if (action == cnExtracting && m_table) m_table->FieldDefRemoved(static_cast<TOVRAMFieldDef*>(item));
}

// ---- TOVRAMIndex

void TOVRAMIndex::Pack() {
  // Runs backwards so that a deletion doesn't shift entries still to be visited.
  for (int i = m_list.Count() - 1; i >= 0; --i)
    if (!m_list.Get(i)) m_list.Delete(i);
}

int TOVRAMIndex::Insert(void* record) {
  const int position = m_list.Add(record);
  // The whole index is sorted again for each record inserted, so the record's values must already
  // be in place; AddRecordAndValues writes them before calling this.
  ReBuild();
  return position;
}

template <TOVRAMFieldType Type>
int TOVRAMIndex::SortCompare(void* record1, void* record2) const {
  return CompareRecords<Type>(RecordBytes(record1), RecordBytes(record2), m_statusOffset, m_fieldOffset, m_byteSize);
}

int TOVRAMIndex::BooleanSortCompare(void* r1, void* r2) const { return SortCompare<ovrftBoolean>(r1, r2); }
int TOVRAMIndex::DateTimeSortCompare(void* r1, void* r2) const { return SortCompare<ovrftDateTime>(r1, r2); }
int TOVRAMIndex::FloatSortCompare(void* r1, void* r2) const { return SortCompare<ovrftFloat>(r1, r2); }
int TOVRAMIndex::IntegerSortCompare(void* r1, void* r2) const { return SortCompare<ovrftInteger>(r1, r2); }
int TOVRAMIndex::SmallintSortCompare(void* r1, void* r2) const { return SortCompare<ovrftSmallint>(r1, r2); }
int TOVRAMIndex::StringSortCompare(void* r1, void* r2) const { return SortCompare<ovrftString>(r1, r2); }
int TOVRAMIndex::WordSortCompare(void* r1, void* r2) const { return SortCompare<ovrftWord>(r1, r2); }

// Sorts the index on the current definition of its field. Cursors are warned before the list moves
// and told again afterwards, so that those filtering on this field can take the new order.
void TOVRAMIndex::ReBuild() {
  m_table->RecordListChanging();
  // Offsets and size are read once into members for the comparison methods, which run many times
  // per sort and would otherwise ask the definition each time.
  m_fieldOffset = GetFieldOffset();
  m_statusOffset = GetFieldStatusOffset();
  m_byteSize = GetFieldByteSize();
  // Must come before the sort, because the comparison reads through each pointer and can't take a
  // null entry.
  Pack();
  const auto sortBy = [this](int (TOVRAMIndex::*compare)(void*, void*) const) {
    m_list.SortWith([this, compare](void* a, void* b) { return (this->*compare)(a, b); });
  };
  switch (GetFieldType()) {
    case ovrftBoolean: sortBy(&TOVRAMIndex::BooleanSortCompare); break;
    case ovrftCurrency:
    case ovrftFloat: sortBy(&TOVRAMIndex::FloatSortCompare); break;
    case ovrftDateTime: sortBy(&TOVRAMIndex::DateTimeSortCompare); break;
    case ovrftDuration:
    case ovrftInteger: sortBy(&TOVRAMIndex::IntegerSortCompare); break;
    case ovrftSmallint: sortBy(&TOVRAMIndex::SmallintSortCompare); break;
    case ovrftString: sortBy(&TOVRAMIndex::StringSortCompare); break;
    case ovrftWord: sortBy(&TOVRAMIndex::WordSortCompare); break;
    // An index whose field is gone reports type 0xFF and ends here, before the closing
    // notification.
    default: RaiseCannotSort();
  }
  m_table->IndexRebuildingNotification(this);
}

// Binary search for the first position whose value is not below the key. It needs a list whose
// stored values ascend, and a key in the field's own byte format. The result is -1 for an empty
// list or an unknown type and -2 when even the last value is below the key. A position doesn't
// mean a match: the caller must compare the value found there.
int TOVRAMIndex::LocateFirst(const void* key) const {
  const int count = m_list.Count();
  if (count == 0) return -1;
  const int32_t offset = GetFieldOffset(), byteSize = GetFieldByteSize();
  const TOVRAMFieldType type = GetFieldType();
  // The key at a position against the value: negative when less.
  const auto compareAt = [&](int position) {
    const uint8_t* at = RecordBytes(m_list.Get(position)) + offset;
    const uint8_t* value = RecordBytes(key);
    switch (type) {
      case ovrftBoolean: return CompareValue<ovrftBoolean>(at, value, byteSize);
      case ovrftCurrency:
      case ovrftFloat:
      case ovrftDateTime: return CompareValue<ovrftFloat>(at, value, byteSize);
      case ovrftDuration:
      case ovrftInteger: return CompareValue<ovrftInteger>(at, value, byteSize);
      case ovrftSmallint: return CompareValue<ovrftSmallint>(at, value, byteSize);
      case ovrftString: return CompareValue<ovrftString>(at, value, byteSize);
      case ovrftWord: return CompareValue<ovrftWord>(at, value, byteSize);
    }
    return 0;
  };
  // Has to precede the first comparison, since compareAt answers 0 for an unknown type and
  // position 0 would look like a hit.
  if (!IsValidType(type)) return -1;
  int lo = 0, hi = count - 1;
  if (compareAt(lo) >= 0) return 0;
  if (compareAt(hi) < 0) return -2;
  // The value at lo is below the key and the one at hi is not, and this stays true in each round.
  // With 3, 5, 5, 9 and key 5, hi goes from 3 to 2 to 1, then mid equals hi and 1 is returned, the
  // first of the two fives.
  for (;;) {
    // Rounding up makes mid equal hi as soon as the two are neighbours, which ends the loop;
    // rounding down would give lo again and never finish.
    const int mid = (lo + hi + 1) / 2;
    if (mid >= hi) return mid;
    if (compareAt(mid) < 0)
      lo = mid;
    else
      hi = mid;
  }
}

// ---- TOVRAMUserIndex

int32_t TOVRAMUserIndex::GetFieldByteSize() const {
  const TOVRAMFieldDef* field = m_indexDef->Field();
  return field ? field->ByteSize() : 0;
}
int32_t TOVRAMUserIndex::GetFieldOffset() const {
  const TOVRAMFieldDef* field = m_indexDef->Field();
  return field ? field->ValueOffset() : 0;
}
int32_t TOVRAMUserIndex::GetFieldStatusOffset() const {
  const TOVRAMFieldDef* field = m_indexDef->Field();
  // Without a field there is no status byte, which CompareRecords recognises by the negative
  // offset.
  return field ? field->StatusOffset() : -1;
}
TOVRAMFieldType TOVRAMUserIndex::GetFieldType() const {
  const TOVRAMFieldDef* field = m_indexDef->Field();
  // A value outside the enumeration, which makes ReBuild raise and LocateFirst return -1.
  return field ? field->DataType() : TOVRAMFieldType(0xFF);
}

// ---- TOVRAMIndexDef

TOVRAMIndexDef::TOVRAMIndexDef(TCollection* collection) : TCollectionItem(collection), m_index(Table(), this) {}

TOVRAMIndexDef::~TOVRAMIndexDef() { SetCollection(nullptr); }

TOVRAMTable* TOVRAMIndexDef::Table() const {
  // None in a plain collection, nor in one going down.
  const auto* defs = dynamic_cast<const TOVRAMIndexDefs*>(Collection());
  return defs ? defs->Table() : nullptr;
}

QString TOVRAMIndexDef::FieldName() const { return m_field ? m_field->Name() : QString(); }

void TOVRAMIndexDef::SetFieldName(const QString& name) {
  const TOVRAMTable* table = Table();
  const TOVRAMFieldDefs* fields = table ? table->FieldDefs() : nullptr;
  for (int i = 0; fields && i < fields->Count(); ++i) {
    // Case matters here, unlike in FieldNbByName: "Start" doesn't find a field named "start". With
    // no match, or no table, the call raises and the previous field stays.
    if (fields->Items(i)->Name() == name) {
      m_field = fields->Items(i);
      Changed(false);
      return;
    }
  }
  throw ERTEFieldDoesNotExist(ClassName() + QStringLiteral(":") + kCR + QStringLiteral("Cannot create an ") +
                              QStringLiteral("index on this field: field does not exist."));
}

void TOVRAMIndexDef::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TOVRAMIndexDef*>(source);
  if (!other) {
    TCollectionItem::Assign(source);
    return;
  }
  // The field is looked up by name in this definition's own table, because the source's pointer
  // belongs to the source's table. An index without a field is handled apart, as its empty name
  // would normally find nothing and raise.
  if (other->m_field) {
    SetFieldName(other->FieldName());
  } else {
    m_field = nullptr;
    Changed(false);
  }
}

QString TOVRAMIndexDef::DisplayName() const {
  const QString name = FieldName();
  return name.isEmpty() ? TCollectionItem::DisplayName() : name;
}

// ---- TOVRAMIndexDefs

TOVRAMIndexDefs::TOVRAMIndexDefs(TOVRAMTable* table)
    : TOwnedCollection(table, TCollectionItemClass::Of<TOVRAMIndexDef>()), m_table(table) {}

TOVRAMIndexDef* TOVRAMIndexDefs::Add() {
  CheckEmpty<ERTENoIndexDefChangesAllowed>(this, m_table, "index");
  return static_cast<TOVRAMIndexDef*>(TCollection::Add());
}

void TOVRAMIndexDefs::Assign(const TPersistent* source) {
  CheckEmpty<ERTENoIndexDefChangesAllowed>(this, m_table, "index");
  TCollection::Assign(source);
}

void TOVRAMIndexDefs::SetItems(int index, const TOVRAMIndexDef* value) {
  CheckEmpty<ERTENoIndexDefChangesAllowed>(this, m_table, "index");
  Items(index)->Assign(value);
}

void TOVRAMIndexDefs::Notify(TCollectionItem* item, TCollectionNotification action) {
  if (action == cnExtracting && m_table) m_table->IndexDefRemoved(static_cast<TOVRAMIndexDef*>(item));
}

// ---- TOVRAMTable

TOVRAMTable::TOVRAMTable(TComponent* owner)
    : TComponent(owner),
      m_fieldDefs(std::make_unique<TOVRAMFieldDefs>(this)),
      m_indexDefs(std::make_unique<TOVRAMIndexDefs>(this)),
      m_baseIndex(this) {}

TOVRAMTable::~TOVRAMTable() {
  while (!m_cursors.empty()) delete m_cursors.back();  // each removes itself
  // Must precede the resets below, since FreeRecords walks the index definitions to clear their
  // lists.
  FreeRecords();
  m_indexDefs.reset();
  m_fieldDefs.reset();
}

void TOVRAMTable::FreeRecords() {
  // The record list owns the buffers; the base index and the user indexes only share the pointers.
  // They are cleared right after, as their entries point to freed memory from here on.
  for (int i = 0; i < m_recordList.Count(); ++i) InternalFreeRecordBuffer(m_recordList.Get(i));
  m_recordList.Clear();
  m_baseIndex.Clear();
  for (int i = 0; i < m_indexDefs->Count(); ++i) m_indexDefs->Items(i)->RAMIndex()->Clear();
}

void TOVRAMTable::SetFieldDefs(const TOVRAMFieldDefs* fieldDefs) { m_fieldDefs->Assign(fieldDefs); }
// The field definitions must be set before this, because each index looks up its field by name
// among them.
void TOVRAMTable::SetIndices(const TOVRAMIndexDefs* indices) { m_indexDefs->Assign(indices); }

void TOVRAMTable::BeginUpdate() {
  // Only the outermost of nested calls starts and ends the update. StartUpdating runs while the
  // count is still 0, EndUpdating when it is 0 again.
  if (m_updateCount == 0) StartUpdating();
  ++m_updateCount;
}

void TOVRAMTable::EndUpdate() {
  // A surplus call is ignored, so the count never goes below 0.
  if (m_updateCount > 0 && --m_updateCount == 0) EndUpdating();
}

int TOVRAMTable::FieldNbByName(const QString& name) const {
  for (int i = 0; i < m_fieldDefs->Count(); ++i)
    if (m_fieldDefs->Items(i)->Name().compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int TOVRAMTable::IndexNbByFieldName(const QString& fieldName) const {
  for (int i = 0; i < m_indexDefs->Count(); ++i) {
    const TOVRAMFieldDef* field = m_indexDefs->Items(i)->Field();
    // The first index on the field wins when there are several; an index that has lost its field
    // is skipped.
    if (field && field->Name() == fieldName) return i;
  }
  return -1;
}

int TOVRAMTable::IndexNbByFieldNb(int fieldNb) const {
  for (int i = 0; i < m_indexDefs->Count(); ++i) {
    const TOVRAMFieldDef* field = m_indexDefs->Items(i)->Field();
    if (field && field->Index() == fieldNb) return i;
  }
  return -1;
}

// The caller owns the result and must release it with DisposeRecordStruct. It mirrors the
// definitions as they are now: after a field is added, removed or given another type,
// AddRecordAndValues rejects it.
TOVRecordStruct* TOVRAMTable::NewRecordStruct() const {
  auto* recordStruct = new TOVRecordStruct;
  recordStruct->FieldCount = m_fieldDefs->Count();
  recordStruct->FieldArrayPtr = new TOVRecordStructField*[size_t(recordStruct->FieldCount)];
  for (int i = 0; i < recordStruct->FieldCount; ++i) {
    const TOVRAMFieldDef* def = m_fieldDefs->Items(i);
    auto* entry = new TOVRecordStructField;
    entry->FieldType = def->DataType();
    std::memset(entry->Value, 0, sizeof entry->Value);
    // The buffer has the full field width, since InternalSetFieldValue copies ByteSize bytes
    // whatever the length of the text.
    if (def->DataType() == ovrftString) entry->StringBuffer = new char[size_t(def->ByteSize())]();
    recordStruct->FieldArrayPtr[i] = entry;
  }
  return recordStruct;
}

void TOVRAMTable::DisposeRecordStruct(TOVRecordStruct*& recordStruct) {
  if (!recordStruct) return;
  for (int i = 0; i < recordStruct->FieldCount; ++i) {
    TOVRecordStructField* entry = recordStruct->FieldArrayPtr[i];
    // FieldType alone tells whether there is a text buffer to free, so neither it nor FieldCount
    // may be changed between creation and disposal.
    if (entry->FieldType == ovrftString) delete[] entry->StringBuffer;
    delete entry;
  }
  delete[] recordStruct->FieldArrayPtr;
  delete recordStruct;
  // The caller's pointer is cleared, so a second call with it does nothing.
  recordStruct = nullptr;
}

TOVRAMCursor* TOVRAMTable::OpenCursor(const TOVRAMCursorDesc& desc, const TOVRAMCursorClass& cursorClass) {
  TOVRAMIndexDef* indexDef = nullptr;
  // An index number of -1 asks for table order; any other number must name an existing definition
  // or the call raises.
  if (desc.indexNb != -1) {
    if (desc.indexNb < 0 || desc.indexNb >= m_indexDefs->Count())
      throw ERTENoSuchIndex(ClassName() + QStringLiteral(":") + kCR + QStringLiteral("Cannot create the ") +
                            QStringLiteral("cursor: index does not exist."));
    indexDef = m_indexDefs->Items(desc.indexNb);
  }
  TOVRAMCursor* cursor = cursorClass ? cursorClass.Create(this, desc, indexDef) : new TOVRAMCursor(this, desc, indexDef);
  // Added only once construction has succeeded, so a constructor that raises leaves no entry, and
  // the table sends the cursor no notifications until then.
  m_cursors.push_back(cursor);
  return cursor;
}

void TOVRAMTable::CloseCursor(TOVRAMCursor*& cursor) {
  // The pointer is looked up by address before it is used, so a cursor already destroyed, or one
  // of another table, is not deleted.
  if (std::find(m_cursors.begin(), m_cursors.end(), cursor) != m_cursors.end()) delete cursor;
  cursor = nullptr;
}

void TOVRAMTable::CursorDestroyed(TOVRAMCursor* cursor) {
  m_cursors.erase(std::remove(m_cursors.begin(), m_cursors.end(), cursor), m_cursors.end());
}

int32_t TOVRAMTable::AddRecordAndValues(const TOVRecordStruct& recordStruct, int position, bool append) {
  uint8_t* record = InternalAllocRecordBuffer();
  // The id is drawn before the values are checked, so a record that is refused still uses one up.
  const int32_t id = InternalInitRecord(record);
  try {
    if (recordStruct.FieldCount != m_fieldDefs->Count())
      throw Exception(QStringLiteral("DEVELOPPER NOTE: Mismatch between ARecordStruct.FieldCount and FFieldDefs.Count."));
    for (int i = 0; i < recordStruct.FieldCount; ++i) {
      const TOVRAMFieldDef* def = m_fieldDefs->Items(i);
      const TOVRecordStructField* entry = recordStruct.FieldArrayPtr[i];
      if (entry->FieldType != def->DataType())
        throw Exception(QStringLiteral("DEVELOPPER NOTE: Mismatch between ARecordStruct.FieldArrayPtr^[ VI ].FieldType "
                                       "and FFieldDefs[ VI ].DataType."));
      if (entry->IsNull) continue;  // already null with zero bytes
      InternalSetFieldStatus(def, record, ovrfsAssigned);
      InternalSetFieldValue(def, record, def->DataType() == ovrftString ? static_cast<const void*>(entry->StringBuffer)
                                                                        : entry->Value);
    }
  } catch (...) {
    // No list knows the record yet, so freeing the buffer undoes everything but the id.
    InternalFreeRecordBuffer(record);
    throw;
  }
  RecordListChanging();
  if (append || position < 0)
    m_recordList.Add(record);
  else
    m_recordList.Insert(std::min(position, m_recordList.Count()), record);
  m_baseIndex.Add(record);
  // Each Insert sorts its index and may rebuild filtered cursors, so cursors can see the record in
  // a list before the insertion is announced to them.
  for (int i = 0; i < m_indexDefs->Count(); ++i) m_indexDefs->Items(i)->RAMIndex()->Insert(record);
  // Walks by number and reads the size each time, because a notification that refreshes an owner
  // may open or close cursors, which would invalidate an iterator.
  for (size_t i = 0; i < m_cursors.size(); ++i) m_cursors[i]->RecordInsertionNotification(record);
  return id;
}

// Adds a record with all fields null, to be filled in later. The result is its position in the
// chosen index, or in the base index for -1; an index number that doesn't exist gives -1, though
// the record is added all the same.
int TOVRAMTable::AddRecord(int indexNb, int32_t& recordId) {
  uint8_t* record = InternalAllocRecordBuffer();
  recordId = InternalInitRecord(record);
  RecordListChanging();
  m_recordList.Add(record);
  int position = m_baseIndex.Add(record);
  if (indexNb != -1) position = -1;
  for (int i = 0; i < m_indexDefs->Count(); ++i) {
    const int at = m_indexDefs->Items(i)->RAMIndex()->Add(record);
    if (i == indexNb) position = at;
  }
  for (size_t i = 0; i < m_cursors.size(); ++i) m_cursors[i]->RecordInsertionNotification(record);
  return position;
}

// The cursor is the one asking for the deletion and is passed on so that the others can tell whose
// action it was. The record's bytes stay readable during the notifications.
void TOVRAMTable::DeleteRecord(TOVRAMCursor* cursor, void* record) {
  if (!record) return;
  RecordListChanging();
  m_baseIndex.Remove(record);
  for (int i = 0; i < m_indexDefs->Count(); ++i) m_indexDefs->Items(i)->RAMIndex()->Remove(record);
  // Out of the table order before the cursors hear of it, so that an owner
  // refreshed meanwhile no longer sees it; freed after.
  const bool owned = m_recordList.Remove(record) >= 0;
  // Cursors with a list of their own still hold the pointer at this point and have to let go of it
  // during this call.
  for (size_t i = 0; i < m_cursors.size(); ++i) m_cursors[i]->RecordDeletionNotification(cursor, record);
  // A record that was not in the table's list is not freed here.
  if (owned) InternalFreeRecordBuffer(record);
}

void TOVRAMTable::ClearTable() {
  FreeRecords();
  // The records are already freed when the cursors hear of it, so a cursor must drop its pointers
  // here without reading through them.
  for (size_t i = 0; i < m_cursors.size(); ++i) m_cursors[i]->TableClearingNotification();
}

int32_t TOVRAMTable::RecSize() const {
  int32_t size = kRecordHeaderSize;
  for (int i = 0; i < m_fieldDefs->Count(); ++i) size += m_fieldDefs->Items(i)->ByteSize() + 1;
  return size;
}

// The contents are undefined until InternalInitRecord has run. The size is that of the current
// definitions, one reason why they can't change while records exist.
uint8_t* TOVRAMTable::InternalAllocRecordBuffer() const { return new uint8_t[size_t(RecSize())]; }

int32_t TOVRAMTable::InternalInitRecord(void* record) {
  std::memset(record, 0, size_t(RecSize()));  // every status null, the record active
  const int32_t id = GenerateUniqueID();
  InternalSetRecordId(record, id);
  return id;
}

void TOVRAMTable::InternalFreeRecordBuffer(void* record) const { delete[] RecordBytes(record); }

int32_t TOVRAMTable::InternalGetRecordID(const void* record) { return record ? ReadValue<int32_t>(RecordBytes(record)) : -1; }

void TOVRAMTable::InternalSetRecordId(void* record, int32_t id) { std::memcpy(record, &id, sizeof id); }

void TOVRAMTable::InternalClearAllFieldValues(void* record) const {
  for (int i = 0; i < m_fieldDefs->Count(); ++i) InternalClearFieldValue(m_fieldDefs->Items(i), record);
}

void TOVRAMTable::InternalClearFieldValue(const TOVRAMFieldDef* field, void* record) {
  // Clears the value bytes only; the status byte keeps its state, so making a field null takes
  // InternalSetFieldStatus as well.
  std::memset(RecordBytes(record) + field->ValueOffset(), 0, size_t(field->ByteSize()));
}

void TOVRAMTable::InternalSetFieldStatus(const TOVRAMFieldDef* field, void* record, TOVFieldStatus status) {
  RecordBytes(record)[field->StatusOffset()] = status;
}

TOVFieldStatus TOVRAMTable::InternalGetFieldStatus(const TOVRAMFieldDef* field, const void* record) {
  return TOVFieldStatus(RecordBytes(record)[field->StatusOffset()]);
}

void TOVRAMTable::InternalSetFieldValue(const TOVRAMFieldDef* field, void* record, const void* source) {
  uint8_t* value = RecordBytes(record) + field->ValueOffset();
  const size_t size = size_t(field->ByteSize());
  if (source)
    std::memcpy(value, source, size);
  else
    std::memset(value, 0, size);
  // Ensures a terminator even when the source filled the whole width, at the cost of its last
  // byte. The status is not touched, so the caller has to mark the field assigned.
  if (field->DataType() == ovrftString && size > 0) value[size - 1] = 0;
}

void TOVRAMTable::InternalGetFieldValue(const TOVRAMFieldDef* field, const void* record, void* destination) {
  // The destination must have room for ByteSize bytes. A null field is copied like any other, so
  // the status has to be asked for separately.
  std::memcpy(destination, RecordBytes(record) + field->ValueOffset(), size_t(field->ByteSize()));
}

bool TOVRAMTable::InternalIsRecordMatchFilter(const TOVRAMFilter& filter, const void* record) const {
  const TOVRAMFieldDef* field = filter.Field();
  const bool fieldNull = InternalGetFieldStatus(field, record) == ovrfsNull;
  // A null filter value selects the records whose field is null; any other value never matches a
  // null field. The filter must have a field when this is called.
  if (filter.Value().IsNull()) return fieldNull;
  if (fieldNull) return false;
  const uint8_t* value = RecordBytes(record) + field->ValueOffset();
  OleVariant current;
  switch (field->DataType()) {
    case ovrftBoolean: current = OleVariant(value[0] != 0); break;
    case ovrftCurrency:
    case ovrftFloat: current = OleVariant(ReadValue<double>(value)); break;
    case ovrftDateTime: current = OleVariant::FromDate(ReadValue<double>(value)); break;
    case ovrftDuration:
    case ovrftInteger: current = OleVariant(ReadValue<int32_t>(value)); break;
    case ovrftSmallint: current = OleVariant(ReadValue<int16_t>(value)); break;
    case ovrftWord: current = OleVariant(ReadValue<uint16_t>(value)); break;
    case ovrftString: current = OleVariant(ValueToString(value, field->ByteSize())); break;
    default: return false;
  }
  return current == filter.Value();
}

void TOVRAMTable::AddSortField(TOVRAMFieldDef* field) {
  // Takes a snapshot of the definition, so later changes to it don't reach the sort. Fields must
  // be added from the least important to the most important, as the comparison starts at the back:
  // for "start.A;ResourceID.D", ResourceID goes in first and start last.
  m_sortFields.push_back({field->DataType(), field->SortOrder(), field->StatusOffset(), field->ByteSize()});
}

namespace {
// The body of InternalFieldsCompare, inlined into the sort: a small loop
// body lets the processor fetch the next records while it compares.
template <class SortFields>
[[gnu::always_inline]] inline int FieldsCompare(const SortFields& fields, const void* record1, const void* record2) {
  const uint8_t* r1 = RecordBytes(record1);
  const uint8_t* r2 = RecordBytes(record2);
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    int result;
    if (!CompareRecordsOf(it->type, r1, r2, it->statusOffset, it->byteSize, result)) RaiseCannotSort();
    // The first key that differs decides. Descending order negates the whole result, null handling
    // included, so nulls come first there and last in ascending order.
    if (result != 0) return it->order == ovrcoDescending ? -result : result;
  }
  return 0;
}
}  // namespace

int TOVRAMTable::InternalFieldsCompare(const void* record1, const void* record2) const {
  return FieldsCompare(m_sortFields, record1, record2);
}

namespace {
// A record with its first keys read out once, so that most comparisons
// touch no record: each key's value mapped to an unsigned number in the
// same order (inverted when descending), a null key after every value.
template <int KeyCount>
struct TKeyedRecord {
  uint64_t keys[KeyCount];
  void* record;
};

// No packed number reaches this value: the largest, plus infinity, packs to 0xFFF0000000000000.
constexpr uint64_t kNullKey = ~uint64_t(0);

bool IsNumeric(TOVRAMFieldType type) {
  switch (type) {
    case ovrftBoolean: case ovrftCurrency: case ovrftFloat: case ovrftDateTime:
    case ovrftDuration: case ovrftInteger: case ovrftSmallint: case ovrftWord: return true;
    default: return false;
  }
}

// Every numeric type is exact as a double.
double NumericValue(TOVRAMFieldType type, const uint8_t* value) {
  switch (type) {
    case ovrftBoolean: return value[0];
    case ovrftDuration:
    case ovrftInteger: return ReadValue<int32_t>(value);
    case ovrftSmallint: return ReadValue<int16_t>(value);
    case ovrftWord: return ReadValue<uint16_t>(value);
    default: return ReadValue<double>(value);
  }
}

// Order-preserving: negative numbers have all bits flipped, others the sign
// bit set; -0 is 0. False for a NaN, which compares equal to everything.
bool OrderedBits(double value, uint64_t& bits) {
  // A number can't be equal to all others in an integer comparison, so the caller has to fall back
  // to comparing records.
  if (std::isnan(value)) return false;
  // Looks idle but turns -0 into +0. Otherwise -0 would pack to a smaller number than 0, and the
  // two would no longer compare equal.
  if (value == 0) value = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // Example: -2 packs to 0x3FFFFFFFFFFFFFFF, -1 to 0x400FFFFFFFFFFFFF and 1 to 0xBFF0000000000000,
  // which as unsigned numbers keep the order -2, -1, 1.
  bits = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
  return true;
}

// One record's key in the packed order; false for a NaN.
template <class SortField>
bool PackedKey(const SortField& field, const uint8_t* bytes, uint64_t& key) {
  // Stays in place for a null field, whose value bytes are then not read.
  key = kNullKey;
  if (!(field.statusOffset >= 0 && bytes[field.statusOffset] == ovrfsNull) &&
      !OrderedBits(NumericValue(field.type, bytes + field.statusOffset + 1), key))
    return false;
  // Flipping the bits reverses the order. A null key becomes 0 and so comes first, as it does in
  // FieldsCompare.
  if (field.order == ovrcoDescending) key = ~key;
  return true;
}

// The quicksort of the list on its first KeyCount keys packed, the others
// compared through the records: the same comparisons, so the same order.
// False, the list untouched, when a key cannot be packed.
template <int KeyCount, class SortFields>
bool SortOnPackedKeys(TOVList& list, const SortFields& fields) {
  const int32_t count = list.Count();
  std::vector<TKeyedRecord<KeyCount>> items(static_cast<size_t>(count));
  // Points to the last KeyCount sort fields, the most important ones, and the loop below reads
  // them backwards so that keys[0] is the primary key. There must be at least KeyCount sort
  // fields.
  const auto* packed = fields.data() + fields.size() - KeyCount;  // the first key last
  for (int32_t i = 0; i < count; ++i) {
    TKeyedRecord<KeyCount>& item = items[size_t(i)];
    item.record = list.Get(i);
    const uint8_t* bytes = RecordBytes(item.record);
    for (int k = 0; k < KeyCount; ++k)
      if (!PackedKey(packed[KeyCount - 1 - k], bytes, item.keys[k])) return false;
  }
  // The less important fields left over; they are compared through the records only when the
  // packed keys tie.
  const std::span<const typename SortFields::value_type> others(fields.data(), fields.size() - KeyCount);
  TOVList::QuickSort(items.data(), 0, count - 1, [&](const TKeyedRecord<KeyCount>& a, const TKeyedRecord<KeyCount>& b) {
    for (int k = 0; k < KeyCount; ++k)
      if (a.keys[k] != b.keys[k]) return a.keys[k] < b.keys[k] ? -1 : 1;
    return others.empty() ? 0 : FieldsCompare(others, a.record, b.record);
  });
  // The list is written only now, after all keys were packed and sorted, so giving up earlier
  // leaves it as it was.
  for (int32_t i = 0; i < count; ++i) list.Put(i, items[size_t(i)].record);
  return true;
}
}  // namespace

void TOVRAMTable::SortOnSortFields(TOVList& list) const {
  const int32_t count = list.Count();
  if (count == 0 || m_sortFields.empty()) return;
  const size_t fieldCount = m_sortFields.size();
  const bool secondNumeric = fieldCount >= 2 && IsNumeric(m_sortFields[fieldCount - 2].type);
  if (IsNumeric(m_sortFields.back().type)) {
    // Two packed keys are tried first. If a NaN in either one prevents that, the primary key alone
    // may still pack, as the NaN can be in the second.
    if (secondNumeric && SortOnPackedKeys<2>(list, m_sortFields)) return;
    if (SortOnPackedKeys<1>(list, m_sortFields)) return;
  }
  // Reached when the primary key is text or contains a NaN; each comparison then reads both
  // records.
  list.SortWith([this](void* a, void* b) { return FieldsCompare(m_sortFields, a, b); });
}

void TOVRAMTable::IndexRebuildingNotification(TOVRAMIndex* index) {
  const auto* userIndex = dynamic_cast<const TOVRAMUserIndex*>(index);
  // The base index is not a TOVRAMUserIndex and has no key field, so its changes stop here.
  if (!userIndex) return;
  const QString fieldName = userIndex->IndexDef()->FieldName();
  for (size_t i = 0; i < m_cursors.size(); ++i) {
    const TOVRAMFieldDef* filterField = m_cursors[i]->Filter().Field();
    // Only cursors filtering on the indexed field rebuild their list, and the match is by field
    // name, not by the index a cursor was opened on.
    if (filterField && filterField->Name() == fieldName) m_cursors[i]->IndexRebuildingNotification();
  }
}

void TOVRAMTable::RecordListChanging() {
  for (size_t i = 0; i < m_cursors.size(); ++i) m_cursors[i]->RecordListChangingNotification();
}

// Index definitions on the field stay but lose it, so none keeps a pointer to a destroyed
// definition; such an index then reports type 0xFF.
void TOVRAMTable::FieldDefRemoved(TOVRAMFieldDef* field) {
  for (int i = 0; i < m_indexDefs->Count(); ++i)
    if (m_indexDefs->Items(i)->m_field == field) m_indexDefs->Items(i)->m_field = nullptr;
  for (TOVRAMCursor* cursor : m_cursors) cursor->FieldRemoved(field);
}

void TOVRAMTable::IndexDefRemoved(TOVRAMIndexDef* indexDef) {
  // Comes first, while the index and its list still exist and cursors standing on it can read
  // their position.
  RecordListChanging();
  for (TOVRAMCursor* cursor : m_cursors) cursor->IndexRemoved(indexDef->RAMIndex());
}

void TOVRAMTable::StringToValue(const QString& text, void* value, int32_t byteSize) {
  if (byteSize <= 0) return;
  std::memset(value, 0, size_t(byteSize));
  QByteArray utf8 = text.toUtf8();
  // One byte is kept back for the terminating zero, which the memset has already written.
  qsizetype length = std::min<qsizetype>(utf8.size(), byteSize - 1);
  // Back off continuation bytes so that no character is cut in two.
  if (length < utf8.size())
    while (length > 0 && (uint8_t(utf8[length]) & 0xC0) == 0x80) --length;
  std::memcpy(value, utf8.constData(), size_t(length));
}

QString TOVRAMTable::ValueToString(const void* value, int32_t byteSize) {
  const char* text = static_cast<const char*>(value);
  // The length is bounded by the field width, so a value without a terminating zero doesn't run
  // into the next field; a negative width gives an empty text.
  return QString::fromUtf8(text, qsizetype(strnlen(text, size_t(std::max(byteSize, 0)))));
}

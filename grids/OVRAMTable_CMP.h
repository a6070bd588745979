#pragma once
// The in-memory table: typed records held as packed blocks of RecSize bytes
// (id, record status, then per field a status byte and its value bytes),
// field and index definitions, indexes, record ids that are never reused,
// and the cursors opened on it, which hear of every insertion, deletion,
// clearing and index rebuild. Also the sortable pointer list and a string
// parser. Definitions change only while the table holds no records.

#include <QtCore/QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "ovorvane20_export.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Lists.h"

class TOVRAMCursor;
class TOVRAMCursorDesc;
class TOVRAMFilter;
class TOVRAMIndexDef;
class TOVRAMTable;

enum TOVRAMFieldType : uint8_t {
  ovrftBoolean,
  ovrftCurrency,
  ovrftDateTime,
  ovrftDuration,
  ovrftFloat,
  ovrftInteger,
  ovrftSmallint,
  ovrftString,
  ovrftWord,
};

enum TOVRAMCursorOrder { ovrcoAscending, ovrcoDescending };
enum TOVFieldStatus : uint8_t { ovrfsNull = 0, ovrfsAssigned = 1 };
enum TOVRecordStatus : uint8_t { ovrsActive = 0, ovrsDeleted = 1 };

// A value of a record or record buffer, at any alignment.
template <class T>
T ReadValue(const uint8_t* place) {
  T value;
  std::memcpy(&value, place, sizeof value);
  return value;
}

template <class T>
void WriteValue(uint8_t* place, T value) {
  std::memcpy(place, &value, sizeof value);
}

// Negative, 0 or positive for two list items.
using TOVListSortCompareMethod = std::function<int(void* item1, void* item2)>;
// Whether a record (at position recNo of the list being filtered) passes.
using TOVRAMCursorRecordFilterProc = std::function<bool(void* recBuf, int recNo)>;

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, ERAMTableError, Exception)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, ERTENoFieldDefChangesAllowed, ERAMTableError)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, ERTENoIndexDefChangesAllowed, ERAMTableError)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, ERTENoByteSizeChangesAllowed, ERAMTableError)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, ERTEInvalidFieldType, ERAMTableError)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, ERTEFieldDoesNotExist, ERAMTableError)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, ERTENoSuchIndex, ERAMTableError)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, ERTEBufferTooSmall, ERAMTableError)

// A pointer list with the table's quicksort.
class OVORVANE20_EXPORT TOVList : public TList {
  OV_CLASS(TOVList, TList)
 public:
  void SortEx(const TOVListSortCompareMethod& compare) { SortWith(compare); }

  // The same sort with any callable, so that hot comparisons inline.
  template <class Compare>
  void SortWith(const Compare& compare) {
    const int32_t count = Count();
    if (count == 0) return;
    std::vector<void*> items(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) items[size_t(i)] = Get(i);
    QuickSort(items.data(), 0, count - 1, compare);
    for (int32_t i = 0; i < count; ++i) Put(i, items[size_t(i)]);
  }

  // Middle pivot; recurses on the left part and loops on the right one.
  // Any item type, so that a sort can carry its keys beside the pointers:
  // the same comparisons give the same order.
  template <class Item, class Compare>
  static void QuickSort(Item* items, int32_t left, int32_t right, const Compare& compare) {
    int32_t i;
    do {
      i = left;
      int32_t j = right;
      const Item pivot = items[(left + right) / 2];
      do {
        while (compare(items[i], pivot) < 0) ++i;
        while (compare(items[j], pivot) > 0) --j;
        if (i <= j) {
          std::swap(items[i], items[j]);
          ++i;
          --j;
        }
      } while (i <= j);
      if (left < j) QuickSort(items, left, j, compare);
      left = i;
    } while (i < right);
  }
};

// Items of a text between separators: "a;;b" has three, "a;b;" two, "" none.
class OVORVANE20_EXPORT TOVStringParser : public TObject {
  OV_CLASS(TOVStringParser, TObject)
 public:
  TOVStringParser(const QString& separator, const QString& text) : m_separator(separator), m_text(text) {}

  const QString& Text() const { return m_text; }
  void SetText(const QString& text) { m_text = text; }
  int GetCount() const;
  // Raises "StringParser : Index out of Bounds" outside 0 .. GetCount() - 1.
  QString GetItemByIndex(int index) const;

 private:
  QString m_separator;
  QString m_text;
};

// One entry of a record structure: for a String the value is a buffer of
// the field's ByteSize bytes, for every other type the value bytes inline.
struct TOVRecordStructField {
  uint8_t IsNull = 1;  // 1 null, 0 assigned
  TOVRAMFieldType FieldType = ovrftBoolean;
  union {
    uint8_t Value[8];
    char* StringBuffer;
  };
};

// A whole record of values, one entry per field definition in order.
struct TOVRecordStruct {
  int32_t FieldCount = 0;
  TOVRecordStructField** FieldArrayPtr = nullptr;
};

class TOVRAMFieldDefs;

class OVORVANE20_EXPORT TOVRAMFieldDef : public TCollectionItem {
  OV_CLASS(TOVRAMFieldDef, TCollectionItem)
 public:
  explicit TOVRAMFieldDef(TCollection* collection);
  // Leaves its collection while complete, so the table hears of a whole definition.
  ~TOVRAMFieldDef() override;
  // Refused while the table holds records.
  void BeforeDestruction() override;
  void Assign(const TPersistent* source) override;

  const QString& Name() const { return m_name; }
  void SetName(const QString& name);
  TOVRAMFieldType DataType() const { return m_dataType; }
  // Outside loading also sets ByteSize to the type's width (String: 0).
  void SetDataType(TOVRAMFieldType dataType);
  int32_t ByteSize() const { return m_byteSize; }
  // Only a String's size may be chosen, except while the table loads.
  void SetByteSize(int32_t byteSize);
  // Written by a cursor sort just before it compares records.
  TOVRAMCursorOrder SortOrder() const { return m_sortOrder; }
  void SetSortOrder(TOVRAMCursorOrder order) { m_sortOrder = order; }

  // Kept until a field of the table is added, removed, moved or resized.
  int32_t StatusOffset() const;
  int32_t ValueOffset() const { return StatusOffset() + 1; }
  void SetIndex(int index) override;
  TOVRAMTable* Table() const;
  QString DisplayName() const override;

  // The value width a field of the type takes.
  static int32_t DefaultByteSize(TOVRAMFieldType type);

 private:
  bool Loading() const;
  void LayoutChanged();

  TOVRAMFieldDefs* m_defs;  // the collection made with, when it was a field collection
  struct TOffset {
    uint64_t layout = 0;
    int count = -1;
    int32_t offset = 0;
  };
  mutable TOffset m_offset;
  QString m_name;
  TOVRAMFieldType m_dataType = ovrftBoolean;
  int32_t m_byteSize = 1;
  TOVRAMCursorOrder m_sortOrder = ovrcoAscending;
};

class OVORVANE20_EXPORT TOVRAMFieldDefs : public TOwnedCollection {
  OV_CLASS(TOVRAMFieldDefs, TOwnedCollection)
 public:
  explicit TOVRAMFieldDefs(TOVRAMTable* table);

  TOVRAMFieldDef* Add();
  void Assign(const TPersistent* source) override;
  TOVRAMFieldDef* Items(int index) const { return static_cast<TOVRAMFieldDef*>(TCollection::Items(index)); }
  void SetItems(int index, const TOVRAMFieldDef* value);
  TOVRAMTable* Table() const { return m_table; }

 protected:
  void Notify(TCollectionItem* item, TCollectionNotification action) override;

 private:
  friend class TOVRAMFieldDef;
  TOVRAMTable* m_table;
  uint64_t m_layout = 0;  // changes with every field added, removed, moved or resized
};

// Record lists in key order. Virtual in this order: byte size, field offset,
// status offset (-1: no status byte) and type of the key.
class OVORVANE20_EXPORT TOVRAMIndex : public TObject {
  OV_CLASS(TOVRAMIndex, TObject)
 public:
  explicit TOVRAMIndex(TOVRAMTable* table) : m_table(table) {}

  TOVRAMTable* Table() const { return m_table; }
  TOVList& List() { return m_list; }
  const TOVList& List() const { return m_list; }
  // Empties the list; the records stay.
  void Clear() { m_list.Clear(); }
  // Drops nil entries.
  void Pack();
  // Appends without sorting; the position.
  int Add(void* record) { return m_list.Add(record); }
  // Appends and rebuilds; the appended position.
  int Insert(void* record);
  void Remove(void* record) { m_list.Remove(record); }
  // Sorts the list on the key and tells the table.
  void ReBuild();
  // In a list sorted ascending, the first position whose key is not less
  // than *key (null keys count as their zero bytes); -1 for an empty index
  // or a type outside the enumeration, -2 when every key is less.
  int LocateFirst(const void* key) const;
  int Capacity() const { return m_list.Capacity(); }
  void SetCapacity(int capacity) { m_list.SetCapacity(capacity); }
  int RecCount() const { return m_list.Count(); }
  void* Record(int index) const { return m_list.Get(index); }
  void SetRecord(int index, void* record) { m_list.Put(index, record); }

  // Ascending key comparisons of two records: -1, 0 or 1, nulls last.
  int BooleanSortCompare(void* record1, void* record2) const;
  int DateTimeSortCompare(void* record1, void* record2) const;
  int FloatSortCompare(void* record1, void* record2) const;
  int IntegerSortCompare(void* record1, void* record2) const;
  int SmallintSortCompare(void* record1, void* record2) const;
  int StringSortCompare(void* record1, void* record2) const;
  int WordSortCompare(void* record1, void* record2) const;

  virtual int32_t GetFieldByteSize() const = 0;
  virtual int32_t GetFieldOffset() const = 0;
  virtual int32_t GetFieldStatusOffset() const = 0;
  virtual TOVRAMFieldType GetFieldType() const = 0;

 private:
  template <TOVRAMFieldType Type>
  int SortCompare(void* record1, void* record2) const;

  TOVRAMTable* m_table;
  TOVList m_list;
  int32_t m_fieldOffset = 0;
  int32_t m_statusOffset = -1;
  int32_t m_byteSize = 0;
};

// Every record in ascending id order.
class OVORVANE20_EXPORT TOVRAMBaseIndex : public TOVRAMIndex {
  OV_CLASS(TOVRAMBaseIndex, TOVRAMIndex)
 public:
  using TOVRAMIndex::TOVRAMIndex;
  int32_t GetFieldByteSize() const override { return 4; }
  int32_t GetFieldOffset() const override { return 0; }
  int32_t GetFieldStatusOffset() const override { return -1; }
  TOVRAMFieldType GetFieldType() const override { return ovrftInteger; }
};

// Keyed on the field of its index definition.
class OVORVANE20_EXPORT TOVRAMUserIndex : public TOVRAMIndex {
  OV_CLASS(TOVRAMUserIndex, TOVRAMIndex)
 public:
  TOVRAMUserIndex(TOVRAMTable* table, TOVRAMIndexDef* indexDef) : TOVRAMIndex(table), m_indexDef(indexDef) {}
  TOVRAMIndexDef* IndexDef() const { return m_indexDef; }
  int32_t GetFieldByteSize() const override;
  int32_t GetFieldOffset() const override;
  int32_t GetFieldStatusOffset() const override;
  // Outside the enumeration while no field is referenced.
  TOVRAMFieldType GetFieldType() const override;

 private:
  TOVRAMIndexDef* m_indexDef;
};

class OVORVANE20_EXPORT TOVRAMIndexDef : public TCollectionItem {
  OV_CLASS(TOVRAMIndexDef, TCollectionItem)
 public:
  explicit TOVRAMIndexDef(TCollection* collection);
  // Leaves its collection while complete, as a field definition does.
  ~TOVRAMIndexDef() override;
  void Assign(const TPersistent* source) override;

  // The referenced field's name, '' when none.
  QString FieldName() const;
  // References the first field named exactly so; raises ERTEFieldDoesNotExist
  // (keeping the reference) when there is none.
  void SetFieldName(const QString& name);
  TOVRAMFieldDef* Field() const { return m_field; }
  TOVRAMUserIndex* RAMIndex() { return &m_index; }
  TOVRAMTable* Table() const;
  QString DisplayName() const override;

 private:
  friend class TOVRAMTable;
  TOVRAMFieldDef* m_field = nullptr;
  TOVRAMUserIndex m_index;
};

class OVORVANE20_EXPORT TOVRAMIndexDefs : public TOwnedCollection {
  OV_CLASS(TOVRAMIndexDefs, TOwnedCollection)
 public:
  explicit TOVRAMIndexDefs(TOVRAMTable* table);

  TOVRAMIndexDef* Add();
  void Assign(const TPersistent* source) override;
  TOVRAMIndexDef* Items(int index) const { return static_cast<TOVRAMIndexDef*>(TCollection::Items(index)); }
  void SetItems(int index, const TOVRAMIndexDef* value);
  TOVRAMTable* Table() const { return m_table; }

 protected:
  void Notify(TCollectionItem* item, TCollectionNotification action) override;

 private:
  friend class TOVRAMFieldDef;
  TOVRAMTable* m_table;
  uint64_t m_layout = 0;  // changes with every field added, removed, moved or resized
};

using TOVRAMCursorClass = TClassOf<TOVRAMCursor, TOVRAMTable*, const TOVRAMCursorDesc&, TOVRAMIndexDef*>;

class OVORVANE20_EXPORT TOVRAMTable : public TComponent {
  OV_CLASS(TOVRAMTable, TComponent)
 public:
  explicit TOVRAMTable(TComponent* owner);
  ~TOVRAMTable() override;

  TOVRAMFieldDefs* FieldDefs() const { return m_fieldDefs.get(); }
  // Copies the definitions.
  void SetFieldDefs(const TOVRAMFieldDefs* fieldDefs);
  TOVRAMIndexDefs* Indices() const { return m_indexDefs.get(); }
  void SetIndices(const TOVRAMIndexDefs* indices);

  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const { return m_updateCount > 0; }

  // Ignoring case; -1 when none.
  int FieldNbByName(const QString& name) const;
  // The field's name compared exactly; -1 when none.
  int IndexNbByFieldName(const QString& fieldName) const;
  int IndexNbByFieldNb(int fieldNb) const;

  // One null entry per field definition (a String entry with its own zeroed
  // buffer of ByteSize bytes); free it with DisposeRecordStruct.
  TOVRecordStruct* NewRecordStruct() const;
  static void DisposeRecordStruct(TOVRecordStruct*& recordStruct);

  // A cursor of the class (TOVRAMCursor by default); the description's index
  // number is -1 (none) or that of an index definition, else ERTENoSuchIndex.
  TOVRAMCursor* OpenCursor(const TOVRAMCursorDesc& desc, const TOVRAMCursorClass& cursorClass = {});
  void CloseCursor(TOVRAMCursor*& cursor);
  int CursorCount() const { return int(m_cursors.size()); }

  // Adds a record with the structure's values, appended (append or a
  // negative position) or inserted into the table order at position; its
  // id. A structure that does not match the definitions raises and adds
  // nothing (the id is used up).
  int32_t AddRecordAndValues(const TOVRecordStruct& recordStruct, int position, bool append);
  // Adds a record of nulls; its position in the base index (index number -1)
  // or in that index's list, -1 for any other number.
  int AddRecord(int indexNb, int32_t& recordId);
  // Deletes a record on behalf of cursor (told to every cursor); nothing for nullptr.
  void DeleteRecord(TOVRAMCursor* cursor, void* record);
  void ClearTable();
  // Records are never marked deleted: nothing to pack.
  void Pack() {}
  int32_t GenerateUniqueID() { return m_nextId++; }

  int RecCount() const { return m_baseIndex.RecCount(); }
  int32_t RecSize() const;
  // Every record in table order, and in id order.
  TOVList& RecordList() { return m_recordList; }
  TOVRAMBaseIndex& BaseIndex() { return m_baseIndex; }

  // ---- Record primitives (cursors and bucketers)
  uint8_t* InternalAllocRecordBuffer() const;
  // Zeroed, active, a new id, every field null; the id.
  int32_t InternalInitRecord(void* record);
  void InternalFreeRecordBuffer(void* record) const;
  // -1 for no record.
  static int32_t InternalGetRecordID(const void* record);
  static void InternalSetRecordId(void* record, int32_t id);
  // Value bytes zeroed, statuses unchanged.
  void InternalClearAllFieldValues(void* record) const;
  static void InternalClearFieldValue(const TOVRAMFieldDef* field, void* record);
  static void InternalSetFieldStatus(const TOVRAMFieldDef* field, void* record, TOVFieldStatus status);
  static TOVFieldStatus InternalGetFieldStatus(const TOVRAMFieldDef* field, const void* record);
  // Exactly ByteSize bytes, status untouched (a String keeps its closing zero).
  static void InternalSetFieldValue(const TOVRAMFieldDef* field, void* record, const void* source);
  static void InternalGetFieldValue(const TOVRAMFieldDef* field, const void* record, void* destination);
  bool InternalIsRecordMatchFilter(const TOVRAMFilter& filter, const void* record) const;

  // ---- Multi-field comparison of cursor sorts
  // The sort fields are added from the last of a sort text to the
  // first; the comparison takes the first added last, so the first of the
  // text is the primary key. Each field's SortOrder applies.
  void ClearSortFields() { m_sortFields.clear(); }
  void AddSortField(TOVRAMFieldDef* field);
  int InternalFieldsCompare(const void* record1, const void* record2) const;
  // SortEx with InternalFieldsCompare.
  void SortOnSortFields(TOVList& list) const;
  bool HasSortFields() const { return !m_sortFields.empty(); }

  // Called by an index after each rebuild.
  void IndexRebuildingNotification(TOVRAMIndex* index);
  // Tells the cursors before the record list or an index's list changes or
  // an index goes (not when the table is cleared: they hear of that after).
  void RecordListChanging();

  // Text in a String value: UTF-8 in at most byteSize - 1 bytes, cut at a
  // character boundary, zero-terminated, the rest zeroed.
  static void StringToValue(const QString& text, void* value, int32_t byteSize);
  static QString ValueToString(const void* value, int32_t byteSize);

 protected:
  virtual void StartUpdating() {}
  virtual void EndUpdating() {}

 private:
  friend class TOVRAMFieldDefs;
  friend class TOVRAMIndexDefs;
  friend class TOVRAMCursor;
  struct TSortField {
    TOVRAMFieldType type;
    TOVRAMCursorOrder order;
    int32_t statusOffset;
    int32_t byteSize;
  };
  void FieldDefRemoved(TOVRAMFieldDef* field);
  void IndexDefRemoved(TOVRAMIndexDef* indexDef);
  void CursorDestroyed(TOVRAMCursor* cursor);
  void FreeRecords();

  std::unique_ptr<TOVRAMFieldDefs> m_fieldDefs;
  std::unique_ptr<TOVRAMIndexDefs> m_indexDefs;
  TOVRAMBaseIndex m_baseIndex;
  TOVList m_recordList;
  std::vector<TOVRAMCursor*> m_cursors;
  int32_t m_nextId = 0;
  int32_t m_updateCount = 0;
  std::vector<TSortField> m_sortFields;
};

#pragma once
// A cursor over an in-memory table: walks the table's records in table
// order or in an index's order, keeps a filtered list (a field-equals-value
// filter and a per-record callback), sorts its view on a sort text such
// as "start.A;ResourceID.D", positions by position or by id, and reads,
// writes, adds and deletes records through the table.
//
// A sort orders the cursor's own list: an unfiltered cursor sorts a copy of
// the list it reads, so no other cursor and no index moves.

#include "grids/OVRAMTable_CMP.h"
#include "platform/com/Variant.h"

// "start.D" gives "start"; a name without "." is itself.
OVORVANE20_EXPORT QString GetFieldName(const QString& item);
// Descending only when "D" (upper case) follows the first ".".
OVORVANE20_EXPORT TOVRAMCursorOrder GetFieldSortOrder(const QString& item);

// What a cursor is opened with.
class OVORVANE20_EXPORT TOVRAMCursorDesc : public TObject {
  OV_CLASS(TOVRAMCursorDesc, TObject)
 public:
  TOVRAMCursorDesc(TComponent* owner, int32_t indexNb, TOVRAMCursorOrder order, const QString& sortedField = {},
                   TOVRAMFieldDef* filterField = nullptr, const OleVariant& filterValue = OleVariant::Null())
      : owner(owner), indexNb(indexNb), order(order), filterField(filterField), filterValue(filterValue),
        sortedField(sortedField) {}

  // Refreshed on deletions when it is a dataset.
  TComponent* owner;
  int32_t indexNb;
  TOVRAMCursorOrder order;
  TOVRAMFieldDef* filterField;
  OleVariant filterValue;
  QString sortedField;
};

// Field equals value; every change fires OnChange.
class OVORVANE20_EXPORT TOVRAMFilter : public TObject {
  OV_CLASS(TOVRAMFilter, TObject)
 public:
  TOVRAMFieldDef* Field() const { return m_field; }
  // Stores the field and empties the value.
  void SetField(TOVRAMFieldDef* field);
  const OleVariant& Value() const { return m_value; }
  void SetValue(const OleVariant& value);
  void SetFilter(TOVRAMFieldDef* field, const OleVariant& value);
  void Changed();

  TNotifyEvent OnChange;

 private:
  friend class TOVRAMCursor;
  TOVRAMFieldDef* m_field = nullptr;
  OleVariant m_value;
};

class OVORVANE20_EXPORT TOVRAMCursor : public TPersistent {
  OV_CLASS(TOVRAMCursor, TPersistent)
 public:
  // Opened by the table (TOVRAMTable::OpenCursor) on the definition's index
  // (none for nullptr): the filter and sort of the description are applied,
  // then the cursor stands before its first record.
  TOVRAMCursor(TOVRAMTable* table, const TOVRAMCursorDesc& desc, TOVRAMIndexDef* indexDef);
  ~TOVRAMCursor() override;

  TOVRAMTable* Table() const { return m_table; }
  TOVRAMUserIndex* Index() const { return m_index; }
  TComponent* Owner() const { return m_owner; }
  TOVRAMCursorOrder Order() const { return m_order; }
  // The position stays on its record.
  void SetOrder(TOVRAMCursorOrder order) { m_order = order; }
  TOVRAMFilter& Filter() { return m_filter; }

  // ---- Lists
  virtual bool CanUseIndex(const QString& fieldName) const;
  // The index's list, else the table's record list (both shared).
  virtual TOVList& InternalRecordList() const;
  // What filtering and sorting start from: InternalRecordList here.
  virtual TOVList& UnfilteredRecordList() const { return InternalRecordList(); }
  // The cursor's own list while it is filtered or sorted, else UnfilteredRecordList.
  TOVList& ActiveRecordList() const;
  bool IsFiltered() const { return m_filter.Field() || bool(m_onFilterRecord); }
  bool IsIndexed() const { return m_index != nullptr; }

  // ---- Position; the records of the active list in the cursor's order
  virtual int RecordCount() const;
  virtual void* CurrentRecord() const;
  virtual int EffectiveRecordIndex() const;
  // At the last record Eof is already true, at the first Bof.
  virtual bool Eof() const;
  virtual bool Bof() const;
  // From 0 in the cursor's order.
  virtual int RecIndex() const;
  virtual void SetRecIndex(int recIndex);
  virtual void GoToFirstRec();
  virtual void GoToLastRec();
  // 0 after a step, -2 at the end.
  virtual int GoToNextRec();
  // 0 after a step, -1 at the start.
  virtual int GoToPreviousRec();
  // RecIndex -1 (ascending) when the id is not in the active list.
  void SetRecIndexByID(int32_t id);
  int32_t RecordID() const;
  void SetRecordID(int32_t id);
  int RecIndexById(int32_t id) const;
  // The record of the id among the few around the position in the active
  // list; null when it is not there.
  void* RecordNearPosition(int32_t id) const;
  // SetRecIndexByID by the record itself: the list's pointers compared, no
  // record read.
  void SetRecIndexByRecord(void* record);

  // ---- Values of the current record
  // bufferSize below the field's ByteSize raises ERTEBufferTooSmall and
  // answers the size needed in bufferSize.
  virtual void GetFieldValue(int fieldNb, void* buffer, int& bufferSize, bool& isNull) const;
  virtual void SetFieldValue(int fieldNb, const void* buffer);
  void ClearFieldValue(int fieldNb);
  bool FieldValueIsNull(int fieldNb) const;

  // ---- Changes
  virtual void InsertRec();
  virtual void InsertRecWithValues(const TOVRecordStruct& recordStruct, bool append);
  // Checks every entry against the definitions before it writes any. The
  // values go to CurrentRecord as it is while Updating; the record current
  // before is the one whose edition is notified.
  virtual void UpdateRecWithValues(const TOVRecordStruct& recordStruct);
  // Raises "Table empty!" on an empty cursor.
  virtual void DeleteRec();
  // True while UpdateRecWithValues writes the current record.
  bool Updating() const { return m_updating; }

  // ---- Sorting and filtering
  void Sort(const QString& sortFields);
  const QString& SortedField() const { return m_sortedField; }
  void SetSortedField(const QString& sortFields);
  void InternalDoSort() { Sort(m_sortedField); }
  void SetOnFilterRecord(const TOVRAMCursorRecordFilterProc& filter);
  virtual void FilterChange(TObject* sender);
  void RebuildFilteredList(const TOVList& source);

  // ---- Updates
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const;

  // ---- Notifications from the table
  // Before a record is added or deleted, or an index is rebuilt.
  virtual void RecordListChangingNotification() {}
  virtual void RecordInsertionNotification(void* record);
  // Refreshes the owner when it is an open dataset.
  virtual void RecordDeletionNotification(TOVRAMCursor* cursor, void* record);
  virtual void RecordEditionNotification(void* record) {}
  virtual void TableClearingNotification();
  void TablePackingNotification() { RebuildFilteredList(UnfilteredRecordList()); }
  void IndexRebuildingNotification() { RebuildFilteredList(UnfilteredRecordList()); }

 protected:
  virtual void StartUpdating() {}
  virtual void EndUpdating() {}

 private:
  friend class TOVRAMTable;
  bool Ascending() const { return m_order == ovrcoAscending; }
  bool OwnListActive() const { return IsFiltered() || m_sortedCopy; }
  void* CheckedCurrentRecord() const;
  void CheckRecordStruct(const TOVRecordStruct& recordStruct) const;
  // A definition going away (the item may be half destroyed: nothing is read).
  void FieldRemoved(const TOVRAMFieldDef* field);
  void IndexRemoved(const TOVRAMUserIndex* index);

  TOVRAMFilter m_filter;
  // The filtered list, or the sorted copy of an unfiltered cursor.
  mutable TOVList m_ownList;
  bool m_sortedCopy = false;
  TOVRAMCursorOrder m_order;
  TOVRAMCursorRecordFilterProc m_onFilterRecord;
  TOVRAMTable* m_table;
  TOVRAMUserIndex* m_index;
  TComponent* m_owner;
  bool m_updating = false;
  int32_t m_updateCount = 0;
  QString m_sortedField;
  TOVStringParser m_parser;
  // A position in the active list whatever the order; -1 .. RecordCount().
  int m_position = -1;
};

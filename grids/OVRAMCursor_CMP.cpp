/*
 * Walks a list of record pointers, reads and writes fields of the current record, and keeps a
 * filtered or sorted list of its own beside the table's. Positions are physical indices into
 * whichever list ActiveRecordList picks; descending order leaves the list alone and walks it from
 * the end. Any step that replaces or reorders that list must therefore set the position again, by
 * id or by going to the first record. Filter changes and insertions both go through
 * RebuildFilteredList and then sort again, because the rebuild drops the sorted copy.
 */
#include "grids/OVRAMCursor_CMP.h"

#include <algorithm>

#include "platform/vcl/DB.h"

// The part before the first dot: "Total.D" gives "Total", and an item without a dot is returned
// whole.
QString GetFieldName(const QString& item) {
  const qsizetype dot = item.indexOf(u'.');
  return dot < 0 ? item : item.left(dot);
}

// Looks only at the character after the first dot, and only a capital D counts: "Total.D" and
// "Total.Desc" are descending, while "Total", "Total." and "Total.d" are ascending.
TOVRAMCursorOrder GetFieldSortOrder(const QString& item) {
  const qsizetype dot = item.indexOf(u'.');
  return dot >= 0 && dot + 1 < item.size() && item[dot + 1] == u'D' ? ovrcoDescending : ovrcoAscending;
}

// ---- TOVRAMFilter

void TOVRAMFilter::SetField(TOVRAMFieldDef* field) {
  // The old value belonged to the previous field, so it is dropped; with a null value
  // RebuildFilteredList does not filter by value.
  m_field = field;
  m_value = OleVariant();
  Changed();
}

void TOVRAMFilter::SetValue(const OleVariant& value) {
  m_value = value;
  Changed();
}

// Sets both parts with one notification, where SetField followed by SetValue would rebuild the
// list twice.
void TOVRAMFilter::SetFilter(TOVRAMFieldDef* field, const OleVariant& value) {
  m_field = field;
  m_value = value;
  Changed();
}

void TOVRAMFilter::Changed() {
  if (OnChange) OnChange(this);
}

// ---- TOVRAMCursor

TOVRAMCursor::TOVRAMCursor(TOVRAMTable* table, const TOVRAMCursorDesc& desc, TOVRAMIndexDef* indexDef)
    : m_order(desc.order),
      m_table(table),
      m_index(indexDef ? indexDef->RAMIndex() : nullptr),
      m_owner(desc.owner),
      m_sortedField(desc.sortedField),
      m_parser(QStringLiteral(";"), QString()) {
  // Connected before SetFilter so that the description's filter already builds the list. During
  // construction the virtual UnfilteredRecordList resolves to this class's version, so a derived
  // cursor has to build its own list in its own constructor.
  m_filter.OnChange = [this](TObject* sender) { FilterChange(sender); };
  m_filter.SetFilter(desc.filterField, desc.filterValue);
  // Needed even after the filter was applied: a rebuild without a filter returns before it sets
  // the position.
  GoToFirstRec();
}

TOVRAMCursor::~TOVRAMCursor() { m_table->CursorDestroyed(this); }

bool TOVRAMCursor::CanUseIndex(const QString& fieldName) const { return m_table->IndexNbByFieldName(fieldName) >= 0; }

TOVList& TOVRAMCursor::InternalRecordList() const { return m_index ? m_index->List() : m_table->RecordList(); }

TOVList& TOVRAMCursor::ActiveRecordList() const { return OwnListActive() ? m_ownList : UnfilteredRecordList(); }

// ---- Position

int TOVRAMCursor::RecordCount() const { return ActiveRecordList().Count(); }

void* TOVRAMCursor::CurrentRecord() const {
  const TOVList& list = ActiveRecordList();
  return list.Count() == 0 ? nullptr : list.Get(EffectiveRecordIndex());
}

// Turns the resting places outside the list into a real index: with 5 records, ascending position
// -1 gives 0 and descending position 5 gives 4. On an empty list the result is no valid index, so
// CurrentRecord tests the count first.
int TOVRAMCursor::EffectiveRecordIndex() const {
  const int n = RecordCount();
  if (Bof()) return Ascending() ? 0 : n - 1;
  if (Eof()) return Ascending() ? n - 1 : 0;
  return m_position;
}

// Already true on the last record, not just past it, so GoToNextRec never steps beyond the list.
// Bof mirrors this at the other end.
bool TOVRAMCursor::Eof() const {
  const int n = RecordCount();
  return n == 0 || (Ascending() ? m_position >= n - 1 : m_position < 1);
}

bool TOVRAMCursor::Bof() const {
  const int n = RecordCount();
  return n == 0 || (Ascending() ? m_position <= 0 : m_position >= n - 1);
}

// The index in reading order: with 5 records in descending order, physical position 4 is index 0.
// SetRecIndex applies the same mirroring the other way.
int TOVRAMCursor::RecIndex() const { return Ascending() ? m_position : RecordCount() - m_position - 1; }

void TOVRAMCursor::SetRecIndex(int recIndex) {
  m_position = Ascending() ? recIndex : RecordCount() - recIndex - 1;
}

// Rests one step before the first record in reading order, so that the first GoToNextRec lands on
// it.
void TOVRAMCursor::GoToFirstRec() { m_position = Ascending() ? -1 : RecordCount(); }

void TOVRAMCursor::GoToLastRec() { m_position = Ascending() ? RecordCount() : -1; }

int TOVRAMCursor::GoToNextRec() {
  if (Eof()) return -2;
  m_position += Ascending() ? 1 : -1;
  return 0;
}

int TOVRAMCursor::GoToPreviousRec() {
  if (Bof()) return -1;
  m_position -= Ascending() ? 1 : -1;
  return 0;
}

namespace {
// A linear scan, so its cost grows with the list; -1 when the id is absent.
int PositionOfId(const TOVList& list, int32_t id) {
  for (int i = 0; i < list.Count(); ++i)
    if (TOVRAMTable::InternalGetRecordID(list.Get(i)) == id) return i;
  return -1;
}
}  // namespace

void TOVRAMCursor::SetRecIndexByID(int32_t id) { m_position = PositionOfId(ActiveRecordList(), id); }

void* TOVRAMCursor::RecordNearPosition(int32_t id) const {
  // The range is half open and clamped to the list: at position 100 of 120 records, indices 36 to
  // 119 are searched. A record farther away gives nullptr even though it is in the list.
  constexpr int kNear = 64;  // a dataset's cursor stands a buffer's count of records past its active record
  const TOVList& list = ActiveRecordList();
  const int from = std::clamp(m_position - kNear, 0, list.Count());
  const int to = std::clamp(m_position + kNear, 0, list.Count());
  for (int i = from; i < to; ++i)
    if (void* record = list.Get(i); TOVRAMTable::InternalGetRecordID(record) == id) return record;
  return nullptr;
}

void TOVRAMCursor::SetRecIndexByRecord(void* record) { m_position = ActiveRecordList().IndexOf(record); }

int32_t TOVRAMCursor::RecordID() const { return TOVRAMTable::InternalGetRecordID(CurrentRecord()); }

void TOVRAMCursor::SetRecordID(int32_t id) {
  // The id -1 means no record and leaves the position as it was.
  if (id != -1) SetRecIndexByID(id);
}

int TOVRAMCursor::RecIndexById(int32_t id) const {
  if (id == -1) return -1;
  const int position = PositionOfId(ActiveRecordList(), id);
  return Ascending() ? position : RecordCount() - position - 1;
}

// ---- Values

void* TOVRAMCursor::CheckedCurrentRecord() const {
  void* record = CurrentRecord();
  if (!record) throw ERAMTableError(QStringLiteral("No current record."));
  return record;
}

void TOVRAMCursor::GetFieldValue(int fieldNb, void* buffer, int& bufferSize, bool& isNull) const {
  const TOVRAMFieldDef* field = m_table->FieldDefs()->Items(fieldNb);
  if (bufferSize < field->ByteSize()) {
    // The needed size is handed back before the throw, so the caller can retry with a large enough
    // buffer.
    bufferSize = field->ByteSize();
    throw ERTEBufferTooSmall(QStringLiteral("Field buffer too small!"));
  }
  const void* record = CheckedCurrentRecord();
  isNull = TOVRAMTable::InternalGetFieldStatus(field, record) == ovrfsNull;
  TOVRAMTable::InternalGetFieldValue(field, record, buffer);
}

void TOVRAMCursor::SetFieldValue(int fieldNb, const void* buffer) {
  const TOVRAMFieldDef* field = m_table->FieldDefs()->Items(fieldNb);
  void* record = CheckedCurrentRecord();
  TOVRAMTable::InternalSetFieldStatus(field, record, ovrfsAssigned);
  TOVRAMTable::InternalSetFieldValue(field, record, buffer);
  // Rebuilding the index may move the record, so the position is found again by its id.
  const int indexNb = m_table->IndexNbByFieldNb(fieldNb);
  if (indexNb >= 0) {
    m_table->Indices()->Items(indexNb)->RAMIndex()->ReBuild();
    SetRecIndexByID(TOVRAMTable::InternalGetRecordID(record));
  }
}

void TOVRAMCursor::ClearFieldValue(int fieldNb) {
  const TOVRAMFieldDef* field = m_table->FieldDefs()->Items(fieldNb);
  void* record = CheckedCurrentRecord();
  TOVRAMTable::InternalSetFieldStatus(field, record, ovrfsNull);
  TOVRAMTable::InternalClearFieldValue(field, record);
}

bool TOVRAMCursor::FieldValueIsNull(int fieldNb) const {
  return TOVRAMTable::InternalGetFieldStatus(m_table->FieldDefs()->Items(fieldNb), CheckedCurrentRecord()) == ovrfsNull;
}

// ---- Changes

void TOVRAMCursor::InsertRec() {
  const int indexNb = m_index ? m_index->IndexDef()->Index() : -1;
  int32_t id;
  m_position = m_table->AddRecord(indexNb, id);
}

void TOVRAMCursor::InsertRecWithValues(const TOVRecordStruct& recordStruct, bool append) {
  // Without an index, a cursor resting before the first record passes a real index instead of -1
  // (ascending order).
  const int position = m_index ? m_position : EffectiveRecordIndex();
  SetRecIndexByID(m_table->AddRecordAndValues(recordStruct, position, append));
}

// Values are matched to fields by position alone, so the count and each type must agree before
// anything is written.
void TOVRAMCursor::CheckRecordStruct(const TOVRecordStruct& recordStruct) const {
  const TOVRAMFieldDefs* defs = m_table->FieldDefs();
  if (recordStruct.FieldCount != defs->Count())
    throw Exception(QStringLiteral("DEVELOPPER NOTE: Mismatch between ARecordStruct.FieldCount and FFieldDefs.Count."));
  for (int i = 0; i < defs->Count(); ++i)
    if (recordStruct.FieldArrayPtr[i]->FieldType != defs->Items(i)->DataType())
      throw Exception(QStringLiteral("DEVELOPPER NOTE: Mismatch between ARecordStruct.FieldArrayPtr^[ VI ].FieldType "
                                     "and FFieldDefs[ VI ].DataType."));
}

void TOVRAMCursor::UpdateRecWithValues(const TOVRecordStruct& recordStruct) {
  void* record = CheckedCurrentRecord();
  CheckRecordStruct(recordStruct);
  // Set after the checks, so that a mismatch cannot leave it on. CurrentRecord is virtual and is
  // asked again under this flag: the date bucketer may then answer with a bucket's first source
  // record, which takes the values, while the notification and the final position still use the
  // record shown.
  m_updating = true;
  void* target = CurrentRecord();
  if (!target) target = record;
  const TOVRAMFieldDefs* defs = m_table->FieldDefs();
  for (int i = 0; i < defs->Count(); ++i) {
    const TOVRAMFieldDef* field = defs->Items(i);
    const TOVRecordStructField* entry = recordStruct.FieldArrayPtr[i];
    TOVRAMTable::InternalSetFieldStatus(field, target, entry->IsNull ? ovrfsNull : ovrfsAssigned);
    if (entry->IsNull)
      TOVRAMTable::InternalClearFieldValue(field, target);
    else
      TOVRAMTable::InternalSetFieldValue(field, target,
                                         field->DataType() == ovrftString ? static_cast<const void*>(entry->StringBuffer)
                                                                          : entry->Value);
  }
  m_updating = false;
  RecordEditionNotification(record);
  for (int i = 0; i < m_table->Indices()->Count(); ++i) m_table->Indices()->Items(i)->RAMIndex()->ReBuild();
  SetRecIndexByID(TOVRAMTable::InternalGetRecordID(record));
}

void TOVRAMCursor::DeleteRec() {
  if (RecordCount() <= 0) throw Exception(QStringLiteral("Table empty!"));
  m_table->DeleteRecord(this, CurrentRecord());
  // Moves to the next record in reading order: after deleting index 2 of 5, ascending order stays
  // at 2, where the former 3 now is, and descending order goes to 1. The upper limit is applied
  // last, so an emptied list ends at -1.
  if (!Ascending()) --m_position;
  m_position = std::max(m_position, 0);
  m_position = std::min(m_position, RecordCount() - 1);
}

// ---- Sorting and filtering

void TOVRAMCursor::Sort(const QString& sortFields) {
  // The sort fields live in the table, not in the cursor, so those of an earlier sort must go
  // first.
  m_table->ClearSortFields();
  m_parser.SetText(sortFields);
  for (int i = m_parser.GetCount() - 1; i >= 0; --i) {
    const QString item = m_parser.GetItemByIndex(i);
    const int fieldNb = m_table->FieldNbByName(GetFieldName(item));
    // Unknown names are skipped; when no field remains, the list keeps its order.
    if (fieldNb < 0) continue;
    TOVRAMFieldDef* field = m_table->FieldDefs()->Items(fieldNb);
    field->SetSortOrder(GetFieldSortOrder(item));
    m_table->AddSortField(field);
  }
  if (!m_table->HasSortFields()) return;
  // The source list belongs to the table, an index or a derived cursor, so its pointers are copied
  // and only the copy is reordered.
  if (!OwnListActive()) {
    const TOVList& source = UnfilteredRecordList();
    m_ownList.Clear();
    m_ownList.SetCapacity(source.Count());
    for (int i = 0; i < source.Count(); ++i) m_ownList.Add(source.Get(i));
    m_sortedCopy = true;
  }
  m_table->SortOnSortFields(m_ownList);
  GoToFirstRec();
}

void TOVRAMCursor::SetSortedField(const QString& sortFields) {
  if (sortFields == m_sortedField) return;
  m_sortedField = sortFields;
  if (!sortFields.isEmpty()) Sort(sortFields);
}

void TOVRAMCursor::SetOnFilterRecord(const TOVRAMCursorRecordFilterProc& filter) {
  // Only going from no filter to no filter is skipped; setting the same function again filters
  // anew.
  if (!filter && !m_onFilterRecord) return;
  m_onFilterRecord = filter;
  FilterChange(this);
}

void TOVRAMCursor::FilterChange(TObject* sender) {
  RebuildFilteredList(UnfilteredRecordList());
  InternalDoSort();
}

void TOVRAMCursor::RebuildFilteredList(const TOVList& source) {
  m_ownList.Clear();
  m_sortedCopy = false;
  // Without a filter the own list stays empty and the position is not touched.
  if (!IsFiltered()) return;
  const TOVRAMFieldDef* field = m_filter.Field();
  const bool byValue = field && !m_filter.Value().IsNull();
  m_ownList.SetCapacity(source.Count());
  for (int i = 0; i < source.Count(); ++i) {
    void* record = source.Get(i);
    // The value test comes first, so the callback sees only records that passed it. Its index i is
    // the place in the source list, not in the filtered one.
    if (byValue && !m_table->InternalIsRecordMatchFilter(m_filter, record)) continue;
    if (m_onFilterRecord && !m_onFilterRecord(record, i)) continue;
    m_ownList.Add(record);
  }
  GoToFirstRec();
}

void TOVRAMCursor::FieldRemoved(const TOVRAMFieldDef* field) {
  // Cleared directly, without Changed(), so no rebuild starts from here.
  if (m_filter.m_field == field) m_filter.m_field = nullptr;
}

void TOVRAMCursor::IndexRemoved(const TOVRAMUserIndex* index) {
  if (m_index != index) return;
  // Cleared before the rebuild, which then reads the table's own list instead of the removed
  // index's.
  m_index = nullptr;
  FilterChange(this);
}

// ---- Updates

void TOVRAMCursor::BeginUpdate() {
  // Calls nest: only the outermost pair reaches StartUpdating and EndUpdating, and an EndUpdate
  // without its BeginUpdate is ignored.
  if (m_updateCount == 0) StartUpdating();
  ++m_updateCount;
}

void TOVRAMCursor::EndUpdate() {
  if (m_updateCount > 0 && --m_updateCount == 0) EndUpdating();
}

bool TOVRAMCursor::IsUpdating() const { return m_updateCount > 0 || m_table->IsUpdating(); }

// ---- Notifications

void TOVRAMCursor::RecordInsertionNotification(void* record) {
  // The whole list is filtered again instead of testing the new record alone, so a filtered cursor
  // returns to its first record.
  RebuildFilteredList(UnfilteredRecordList());
  InternalDoSort();
}

void TOVRAMCursor::RecordDeletionNotification(TOVRAMCursor* cursor, void* record) {
  // The own list holds bare pointers, so the deleted record must leave it before the refresh reads
  // the list.
  if (OwnListActive()) m_ownList.Remove(record);
  auto* dataSet = dynamic_cast<TDataSet*>(m_owner);
  // A closed dataset has nothing to re-read.
  if (dataSet && dataSet->Active()) dataSet->Refresh();
}

void TOVRAMCursor::TableClearingNotification() {
  // Drops pointers to records that are going away; the filter settings stay and apply at the next
  // rebuild.
  m_ownList.Clear();
  m_sortedCopy = false;
  GoToFirstRec();
}

/*
 * Presents a RAM table as a dataset by copying records between a table cursor and flat record
 * buffers. Opening creates the cursor first, then the field definitions, whose sizes fix the
 * buffer layout: a state byte and a value per field, then calculated fields, bookmark flag and
 * record id. Fields read and change the buffer; posting hands its values to the cursor. The record
 * id also serves as the bookmark, by which the cursor finds a record again. A master dataset acts
 * through the data link, which sets the cursor's filter.
 */
#include "grids/OVMemoryDataset_CMP.h"

#include <cmath>
#include <cstring>

#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBFields.h"

namespace {

// A date-time counts days, so 0.25 is 21600000 ms. Values are rounded to whole milliseconds both
// on reading and on writing, which removes the noise a double carries below that.
constexpr double kMSecsPerDay = 86400000.0;

// The platform's milliseconds form of a date-time and back.
double RoundToMSecs(double value) { return std::round(value * kMSecsPerDay) / kMSecsPerDay; }

// Returns false for a type without a counterpart, and AddFieldDescription then leaves the field
// out. Durations become plain integer fields, so code that must tell them apart has to ask the RAM
// field definition.
bool MapFieldType(TOVRAMFieldType type, TFieldType& fieldType) {
  switch (type) {
    case ovrftBoolean: fieldType = ftBoolean; return true;
    case ovrftCurrency: fieldType = ftCurrency; return true;
    case ovrftDateTime: fieldType = ftDateTime; return true;
    case ovrftDuration: fieldType = ftInteger; return true;
    case ovrftFloat: fieldType = ftFloat; return true;
    case ovrftInteger: fieldType = ftInteger; return true;
    case ovrftSmallint: fieldType = ftSmallint; return true;
    case ovrftString: fieldType = ftString; return true;
    case ovrftWord: fieldType = ftWord; return true;
  }
  return false;
}

}  // namespace

// ---- TOVMemoryDatasetFieldDef

TOVMemoryDatasetFieldDef::TOVMemoryDatasetFieldDef(TFieldDefs* owner, TOVRAMFieldDef* ramFieldDef,
                                                   TFieldType dataType, int size, int fieldNo, uint16_t offset)
    : TFieldDef(owner, ramFieldDef->Name(), dataType, size, false, fieldNo),
      m_ramFieldDef(ramFieldDef),
      m_offset(offset) {}

// ---- TOVMemoryDatasetMasterDataLink

void TOVMemoryDatasetMasterDataLink::MasterStateChanged() {
  // A closed dataset has no cursor to filter; opening picks up the master's value through
  // CursorDesc. One being destroyed must not run the handlers.
  if (!m_dataSet->Active() || (m_dataSet->ComponentState() & csDestroying)) return;
  const TNotifyEvent& handler = Active() ? OnMasterChange : OnMasterDisable;
  if (handler) handler(this);
}

void TOVMemoryDatasetMasterDataLink::ActiveChanged() {
  TFieldDataLink::ActiveChanged();
  MasterStateChanged();
}

void TOVMemoryDatasetMasterDataLink::CheckBrowseMode() {
  // A request of the master to end editing is passed on, so that a pending edit of a detail record
  // is finished before the master goes on.
  if (m_dataSet->Active()) m_dataSet->CheckBrowseMode();
}

void TOVMemoryDatasetMasterDataLink::LayoutChanged() {
  TFieldDataLink::LayoutChanged();
  MasterStateChanged();
}

void TOVMemoryDatasetMasterDataLink::RecordChanged(TField* field) {
  TFieldDataLink::RecordChanged(field);
  // In dsSetKey the master's fields hold search values and no record, so the details are not
  // filtered by them.
  if (DataSource() && DataSource()->State() != dsSetKey && m_dataSet->Active() && OnMasterChange)
    OnMasterChange(this);
}

// ---- TOVMemoryDataset

TOVMemoryDataset::TOVMemoryDataset(TComponent* owner)
    : TDataSet(owner), m_masterLink(std::make_unique<TOVMemoryDatasetMasterDataLink>(this)) {
  // The handlers may capture this, as the link belongs to the dataset and does not outlive it.
  m_masterLink->OnMasterChange = [this](TObject* sender) { MasterChanged(sender); };
  m_masterLink->OnMasterDisable = [this](TObject* sender) { MasterDisabled(sender); };
}

TOVMemoryDataset::~TOVMemoryDataset() {
  // Closing has to happen here: once this destructor has run, virtual calls no longer reach
  // CloseCursor and InternalClose, and the members they use are gone.
  CloseBeforeDestroy();
  m_masterLink->SetDataSource(nullptr);
}

// ---- Properties

void TOVMemoryDataset::SetRAMTable(TOVRAMTable* table) {
  if (table == m_table) return;
  CheckInactive();
  // The free notification moves along with the pointer. Without it Notification would not hear of
  // the table's end and m_table would dangle.
  if (m_table) m_table->RemoveFreeNotification(this);
  m_table = table;
  if (m_table) m_table->FreeNotification(this);
  // While loading, the index is left to Loaded, which resolves it by name.
  if (ComponentState() & csLoading) return;
  // The index definition belongs to the table it was found in, so it cannot be kept for another
  // one.
  m_indexDef = nullptr;
  DataEvent(dePropertyChange);
}

void TOVMemoryDataset::SetSortedField(const QString& sortedField) {
  m_sortedField = sortedField;
  // On a closed dataset the text is just stored; CursorDesc passes it on at the next opening.
  if (!m_cursor) return;
  // A pending edit is finished first, since the sort moves records and the buffers are reloaded
  // afterwards.
  CheckBrowseMode();
  const TBookmark bookmark = GetBookmark();
  // Found by its id while the cursor stands near it, then by its pointer in
  // the sorted list: no id read from every record.
  const auto* bookmarkBytes = reinterpret_cast<const uint8_t*>(bookmark.constData());
  m_sortBookmarkRecord =
      bookmark.size() == int(sizeof(int32_t)) ? m_cursor->RecordNearPosition(RecordIdOf(bookmarkBytes, 0)) : nullptr;
  try {
    m_cursor->SetSortedField(sortedField);
    // An empty bookmark means there was no current record to return to, so the buffers are simply
    // reloaded.
    if (bookmark.isEmpty())
      Resync({});
    else
      GotoBookmark(bookmark);
  } catch (...) {
    m_sortBookmarkRecord = nullptr;
    throw;
  }
  // The pointer must not outlast this call: InternalGotoBookmark reads through it, and a record
  // deleted later would leave it dangling. The catch block clears it for the same reason.
  m_sortBookmarkRecord = nullptr;
}

void TOVMemoryDataset::SetIndexName(const QString& name) {
  if (ComponentState() & csLoading) {
    m_indexName = name;
    return;
  }
  // An unknown name, an empty one or a missing table gives -1, and then both the definition and
  // the stored name are cleared.
  const int indexNb = !name.isEmpty() && m_table ? m_table->IndexNbByFieldName(name) : -1;
  m_indexDef = indexNb >= 0 ? m_table->Indices()->Items(indexNb) : nullptr;
  m_indexName = m_indexDef ? name : QString();
}

void TOVMemoryDataset::Set_CursorOrder(TOVRAMCursorOrder order) {
  m_indexOrder = order;
  // The order is kept for later openings and also applied at once to an open cursor.
  if (m_cursor) m_cursor->SetOrder(order);
}

void TOVMemoryDataset::SetFieldIndex(TField* field) {
  if (!field) return;
  // A calculated field has no definition here, so it leaves the index as it is.
  if (const TOVMemoryDatasetFieldDef* def = GetOVFieldDef(field->FieldNo())) SetIndexName(def->RAMFieldDef()->Name());
}

void TOVMemoryDataset::SetReadOnly(bool readOnly) {
  if (readOnly == m_readOnly) return;
  CheckInactive();
  m_readOnly = readOnly;
}

void TOVMemoryDataset::SetDataSource(TDataSource* source) {
  if (source == m_masterLink->DataSource()) return;
  // A source that leads back to this dataset would make it its own master, and its changes would
  // set off its own filter again.
  if (source && IsLinkedTo(source)) DatabaseError(SCircularDataLink, this);
  m_masterLink->SetDataSource(source);
  if (!source) m_masterLink->SetFieldName(QString());
}

void TOVMemoryDataset::SetMasterField(const QString& name) {
  if (name != m_masterLink->FieldName()) m_masterLink->SetFieldName(name);
}

// ---- Updates and record ids

void TOVMemoryDataset::BeginUpdate() {
  // The cursor exists only while the dataset is open, so a call on a closed one ends in an error
  // and not in a null pointer access.
  CheckActive();
  m_cursor->BeginUpdate();
}

void TOVMemoryDataset::EndUpdate() {
  CheckActive();
  m_cursor->EndUpdate();
}

int32_t TOVMemoryDataset::GetRecordId() const {
  CheckActive();
  // While calculated fields are being worked out, the record in question lies in the calculation
  // buffer, which need not be the active one.
  const TRecordBuffer buffer = State() == dsCalcFields ? CalcBuffer() : ActiveBuffer();
  return buffer ? RecordIdOf(buffer, m_recordIdOffset) : -1;
}

void TOVMemoryDataset::SetRecordId(int32_t id) {
  // -1 is the id InternalInitRecord gives a record that is not in the table yet, so there is
  // nothing to go to.
  if (id == -1) return;
  CheckActive();
  m_cursor->SetRecordID(id);
  // The cursor has moved behind the buffers' back; this reloads them around its new place.
  Resync({});
}

// The offset is m_recordIdOffset for a record buffer and 0 for a bookmark, which consists of
// nothing but the id.
int32_t TOVMemoryDataset::RecordIdOf(const uint8_t* buffer, uint16_t offset) {
  return ReadValue<int32_t>(buffer + offset);
}

// ---- Definitions and master/detail

TOVMemoryDatasetFieldDef* TOVMemoryDataset::GetOVFieldDef(int fieldNo) {
  // Calculated fields carry no positive number and have no definition. The others count from 1, so
  // field 3 is Items(2); the check below it catches definitions that are out of step with the
  // fields.
  if (fieldNo <= 0) return nullptr;
  if (fieldNo > FieldDefs().Count()) DatabaseError(QStringLiteral("Invalid field number"));
  TFieldDef* def = FieldDefs().Items(fieldNo - 1);
  if (def->FieldNo() != fieldNo) DatabaseError(QStringLiteral("Field does not match definition"));
  return dynamic_cast<TOVMemoryDatasetFieldDef*>(def);
}

// A master of another dataset class gives nullptr, and MasterChanged then does nothing.
TOVMemoryDataset* TOVMemoryDataset::GetMasterTable() const {
  TDataSource* source = m_masterLink->DataSource();
  return source ? dynamic_cast<TOVMemoryDataset*>(source->DataSet()) : nullptr;
}

OleVariant TOVMemoryDataset::GetMasterValue() const {
  TOVMemoryDataset* master = GetMasterTable();
  const QString name = GetMasterField();
  // Null stands for a missing or closed master as well as for an unset master field.
  if (!master || !master->Active() || name.isEmpty()) return OleVariant::Null();
  return master->FieldByName(name)->Value();
}

// Searches this dataset's own table for the detail field, the one compared with the master's
// value. The name must match in case; without a match there is no field to filter by.
TOVRAMFieldDef* TOVMemoryDataset::GetMasterRAMFieldDef() const {
  if (!m_table) return nullptr;
  const TOVRAMFieldDefs* defs = m_table->FieldDefs();
  for (int i = 0; i < defs->Count(); ++i)
    if (defs->Items(i)->Name() == m_detailField) return defs->Items(i);
  return nullptr;
}

int32_t TOVMemoryDataset::GetMasterID() const {
  const OleVariant value = GetMasterValue();
  // A missing master value becomes -1, the same mark that stands for no record elsewhere.
  return VarIsClear(value) ? -1 : value.ToInteger();
}

int TOVMemoryDataset::GetIndexNumber() const { return m_indexDef ? m_indexDef->Index() : -1; }

void TOVMemoryDataset::MasterChanged(TObject*) {
  if (!GetMasterTable() || !m_cursor) return;
  // The edit must end before the filter changes, because the edited record may not belong to the
  // new master value.
  CheckBrowseMode();
  m_cursor->Filter().SetFilter(GetMasterRAMFieldDef(), GetMasterValue());
  Resync({});
}

void TOVMemoryDataset::MasterDisabled(TObject*) {
  if (!GetMasterTable()) return;
  CheckBrowseMode();
  // The buffered records are dropped before the reload, which needs an open dataset with room for
  // at least one buffer.
  ClearBuffers();
  if (Active() && BufferCount() > 0) Resync({});
}

// ---- Opening and closing

TOVRAMCursorDesc TOVMemoryDataset::CursorDesc() {
  // Gathers the settings as they are at the moment of opening, so that sort order, index and
  // master value set while closed hold from the first record on.
  return TOVRAMCursorDesc(this, GetIndexNumber(), m_indexOrder, m_sortedField, GetMasterRAMFieldDef(),
                          GetMasterValue());
}

void TOVMemoryDataset::OpenCursor(bool infoQuery) {
  // An info query asks for field definitions only and needs no cursor. A descendant may have set a
  // cursor of its own class before, and that one is kept.
  if (!infoQuery && m_table && !m_cursor) m_cursor = m_table->OpenCursor(CursorDesc());
  TDataSet::OpenCursor(infoQuery);
}

void TOVMemoryDataset::CloseCursor() {
  // The table made the cursor, so the table closes it. After Notification both pointers are null
  // and the table is not called.
  if (m_table && m_cursor) m_table->CloseCursor(m_cursor);
  m_cursor = nullptr;
  TDataSet::CloseCursor();
}

void TOVMemoryDataset::InternalOpen() {
  // Without a table OpenCursor has made no cursor, and the steps below would use a null pointer.
  if (!m_table) throw EDatabaseError(QStringLiteral("missing property : RAMTable"));
  SetBookmarkSize(sizeof(int32_t));
  // The order matters: fields are created and bound from the definitions, and the size of the
  // calculated fields is known only after binding.
  InternalInitFieldDefs();
  if (DefaultFields()) CreateFields();
  BindFields(true);
  // With one field of 4 bytes and no calculated fields, m_recordSize is 5, the flag lies at 5, the
  // id at 6 to 9, and the buffer takes 10 bytes.
  const int layout = m_recordSize + CalcFieldsSize() + 1 + int(sizeof(int32_t));
  // Offsets and sizes are kept in 16 bits and would wrap beyond 65535.
  if (layout > 0xFFFF) DatabaseError(QStringLiteral("Record too large"), this);
  m_bookmarkFlagOffset = uint16_t(m_recordSize + CalcFieldsSize());
  m_recordIdOffset = uint16_t(m_bookmarkFlagOffset + 1);
  m_bufferSize = uint16_t(layout);
  // An event set while the dataset was closed had no cursor to go to, so it is handed over now.
  if (OnFilterRecord()) m_cursor->SetOnFilterRecord([this](void* record, int) { return RecordFilter(record); });
  InstallDisplayHandlers();
}

void TOVMemoryDataset::InstallDisplayHandlers() {
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields()[i];
    const TOVMemoryDatasetFieldDef* def = GetOVFieldDef(field->FieldNo());
    if (!def) continue;
    // Asked twice on purpose: a handler set by the application on either event keeps the defaults
    // away, and the duration handlers installed in between keep the later branches away.
    const auto hasHandler = [field] { return field->OnGetText || field->OnSetText; };
    if (!hasHandler() && def->RAMFieldDef()->DataType() == ovrftDuration) {
      // Fields that outlive a closing keep this handler, while the definitions are rebuilt at
      // opening. So the handler looks the definition up itself and captures no pointer to it.
      field->OnGetText = [this](TField* f, QString& text, bool display) { DoDurationFieldGetText(f, text, display); };
      field->OnSetText = [this](TField* f, const QString& text) { DoDurationFieldSetText(f, text); };
    }
    if (hasHandler()) continue;
    const auto* floatField = dynamic_cast<const TFloatField*>(field);
    // A float field marked as currency keeps its own display.
    if (field->DataType() == ftFloat && !(floatField && floatField->Currency())) {
      field->OnGetText = [this](TField* f, QString& text, bool display) { DoFloatFieldGetText(f, text, display); };
    } else if (field->DataType() == ftDate || field->DataType() == ftTime || field->DataType() == ftDateTime) {
      field->OnGetText = [this](TField* f, QString& text, bool display) { DoDateTimeFieldGetText(f, text, display); };
      field->OnSetText = [this](TField* f, const QString& text) { DoDateTimeFieldSetText(f, text); };
    }
  }
}

void TOVMemoryDataset::InternalInitFieldDefs() {
  FieldDefs().Clear();
  // AddFieldDescription adds to this size field by field, so it has to start again from 0.
  m_recordSize = 0;
  if (!m_table) return;
  const TOVRAMFieldDefs* defs = m_table->FieldDefs();
  // Otherwise the fields were set up beforehand, and just the table fields they name get a place
  // in the buffer. InternalWriteBuffer preserves the stored values of the rest.
  if (DefaultFields() || FieldCount() == 0 || !m_cursor) {
    for (int i = 0; i < defs->Count(); ++i) AddFieldDescription(defs->Items(i));
    return;
  }
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* field = Fields()[i];
    if (field->FieldKind() != fkData) continue;
    const int fieldNb = m_table->FieldNbByName(field->FieldName());
    if (fieldNb >= 0) AddFieldDescription(defs->Items(fieldNb));
  }
}

void TOVMemoryDataset::AddFieldDescription(TOVRAMFieldDef* ramFieldDef) {
  TFieldType fieldType;
  if (!MapFieldType(ramFieldDef->DataType(), fieldType)) return;
  const int size = fieldType == ftString ? ramFieldDef->ByteSize() : 0;
  // The extra byte is the field's state, placed before its value. Fields of 4 and 8 bytes get the
  // offsets 1 and 6, and the record size grows to 5 and then 14.
  const int grown = m_recordSize + ramFieldDef->ByteSize() + 1;
  if (grown > 0xFFFF) DatabaseError(QStringLiteral("Record too large"), this);
  // The new definition joins the collection passed as its owner, so it is not deleted here.
  // Numbering by the collection's count keeps the numbers consecutive, as GetOVFieldDef requires.
  new TOVMemoryDatasetFieldDef(&FieldDefs(), ramFieldDef, fieldType, size, FieldDefs().Count() + 1,
                               uint16_t(m_recordSize + 1));
  m_recordSize = uint16_t(grown);
}

// CloseCursor has already let go of the cursor when it calls the base class, so the work here must
// do without it.
void TOVMemoryDataset::InternalClose() {
  BindFields(false);
  if (DefaultFields()) DestroyFields();
  SetBookmarkSize(0);
}

// ---- Record buffers

TRecordBuffer TOVMemoryDataset::AllocRecordBuffer() {
  // The size is set by InternalOpen, so a buffer fits only the opening it was made for. It comes
  // from new[] and must be released with delete[], as FreeRecordBuffer and RecordFilter do.
  auto* buffer = new uint8_t[m_bufferSize];
  std::memset(buffer, 0, m_bufferSize);
  return buffer;
}

void TOVMemoryDataset::FreeRecordBuffer(TRecordBuffer& buffer) {
  if (!buffer) DatabaseError(QStringLiteral("FreeRecordBuffer: invalid (nil) buffer"));
  delete[] buffer;
  // Clearing the caller's pointer turns a second release of it into the error above.
  buffer = nullptr;
}

void TOVMemoryDataset::InternalInitRecord(TRecordBuffer buffer) {
  // Clears the data fields alone; the calculated fields behind them are the business of
  // ClearCalcFields.
  std::memset(buffer, 0, m_recordSize);
  WriteValue<int32_t>(buffer + m_recordIdOffset, -1);
  // Zero bytes are not enough for an empty record, since an empty duration holds 2147483647 and
  // the state has to be set as well.
  for (int i = 0; i < FieldDefs().Count(); ++i)
    if (const auto* def = dynamic_cast<const TOVMemoryDatasetFieldDef*>(FieldDefs().Items(i)))
      EmptyBufferWithField(buffer, def, ovmdfsNull);
}

void TOVMemoryDataset::ClearCalcFields(TRecordBuffer buffer) {
  std::memset(buffer + m_recordSize, 0, size_t(CalcFieldsSize()));
}

TOVMemoryDatasetFieldState TOVMemoryDataset::GetFieldState(const uint8_t* buffer, const TOVMemoryDatasetFieldDef* def) {
  // The state byte lies directly before the value. The smallest offset is 1, so the index does not
  // go below 0.
  return TOVMemoryDatasetFieldState(buffer[def->Offset() - 1]);
}

void TOVMemoryDataset::SetFieldState(uint8_t* buffer, const TOVMemoryDatasetFieldDef* def,
                                     TOVMemoryDatasetFieldState state) {
  buffer[def->Offset() - 1] = state;
}

// The state tells a field that had no value (ovmdfsNull) from one whose value was cleared
// (ovmdfsDeleted); readers treat both as null.
void TOVMemoryDataset::EmptyBufferWithField(uint8_t* buffer, const TOVMemoryDatasetFieldDef* def,
                                            TOVMemoryDatasetFieldState state) {
  SetFieldState(buffer, def, state);
  uint8_t* value = buffer + def->Offset();
  switch (def->RAMFieldDef()->DataType()) {
    case ovrftBoolean:
    // One zero byte is enough: it means false for a boolean and ends a string at once.
    case ovrftString: value[0] = 0; break;
    case ovrftCurrency:
    case ovrftDateTime:
    case ovrftFloat: std::memset(value, 0, 8); break;
    case ovrftDuration: WriteValue<int32_t>(value, 2147483647); break;
    case ovrftInteger: WriteValue<int32_t>(value, 0); break;
    // The state alone marks these as empty; GetFieldData and InternalWriteBuffer look at it before
    // they touch the value.
    case ovrftSmallint:
    case ovrftWord: break;
  }
}

void TOVMemoryDataset::FillBufferWithField(uint8_t* buffer, const TOVMemoryDatasetFieldDef* def) {
  const TOVRAMFieldDef* ramDef = def->RAMFieldDef();
  SetFieldState(buffer, def, ovmdfsDefault);
  int size = ramDef->ByteSize();
  bool isNull = true;
  m_cursor->GetFieldValue(ramDef->Index(), buffer + def->Offset(), size, isNull);
  // ovmdfsModified just says that there is a value. A field fresh from the table gets it too, so
  // it is no proof of an edit.
  SetFieldState(buffer, def, isNull ? ovmdfsNull : ovmdfsModified);
}

void TOVMemoryDataset::FillBufferWithFields(uint8_t* buffer) {
  for (int i = 0; i < FieldDefs().Count(); ++i)
    if (const auto* def = dynamic_cast<const TOVMemoryDatasetFieldDef*>(FieldDefs().Items(i)))
      FillBufferWithField(buffer, def);
  // The id ties the buffer to its record: bookmarks are copied from it, and InternalSetToRecord
  // returns the cursor to it.
  WriteValue<int32_t>(buffer + m_recordIdOffset, m_cursor->RecordID());
  buffer[m_bookmarkFlagOffset] = bfCurrent;
}

// Does the work of FillBufferWithFields from a raw record instead of the cursor's current one.
// RecordFilter depends on this, as the record under test need not be the current one.
void TOVMemoryDataset::CopyRAMCursorBufferToMemoryDatasetBuffer(const void* record, uint8_t* buffer) {
  for (int i = 0; i < FieldDefs().Count(); ++i) {
    const auto* def = dynamic_cast<const TOVMemoryDatasetFieldDef*>(FieldDefs().Items(i));
    if (!def) continue;
    const TOVRAMFieldDef* ramDef = def->RAMFieldDef();
    TOVRAMTable::InternalGetFieldValue(ramDef, record, buffer + def->Offset());
    SetFieldState(buffer, def, TOVRAMTable::InternalGetFieldStatus(ramDef, record) == ovrfsNull ? ovmdfsNull
                                                                                                : ovmdfsModified);
  }
  WriteValue<int32_t>(buffer + m_recordIdOffset, TOVRAMTable::InternalGetRecordID(record));
}

TGetResult TOVMemoryDataset::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
  if (!buffer) DatabaseError(QStringLiteral("GetRecord: invalid (nil) buffer"));
  TGetResult result = grError;
  switch (mode) {
    case gmCurrent: {
      // The index can lie outside the records, as it does when there are none; that is an error
      // here, not an end of file.
      const int index = m_cursor->RecIndex();
      result = index >= 0 && index < m_cursor->RecordCount() ? grOK : grError;
      break;
    }
    // The cursor answers -2 when it runs past the last record and -1 when it runs before the
    // first.
    case gmNext: result = m_cursor->GoToNextRec() == -2 ? grEOF : grOK; break;
    case gmPrior: result = m_cursor->GoToPreviousRec() == -1 ? grBOF : grOK; break;
  }
  if (result == grOK) {
    FillBufferWithFields(buffer);
    // Calculated fields come last because their handler reads the data fields filled in just
    // before.
    GetCalcFields(buffer);
  } else if (result == grError && doCheck) {
    DatabaseError(QStringLiteral("No Records"));
  }
  return result;
}

// Chooses the buffer that fields read and write in the present state; nullptr means there is no
// record. An empty dataset has none while browsing, but does have one while a record is being
// inserted.
TRecordBuffer TOVMemoryDataset::GetActiveRecordBuffer() const {
  switch (State()) {
    case dsBrowse: return IsEmpty() ? nullptr : ActiveBuffer();
    case dsEdit:
    case dsInsert: return ActiveBuffer();
    case dsCalcFields: return CalcBuffer();
    // Set by RecordFilter for the time of one test, so that the filter event sees the record under
    // test through the ordinary fields.
    case dsFilter: return m_filterBuffer;
    default: return nullptr;
  }
}

// ---- Field values

bool TOVMemoryDataset::GetFieldData(const TField* field, OleVariant* value) {
  const TRecordBuffer buffer = GetActiveRecordBuffer();
  if (!buffer) return false;
  // Calculated fields are stored behind the data fields. They are refused in dsFilter, for
  // RecordFilter fills in the data fields and does not calculate.
  if (field->FieldNo() < 1) {
    const TDataSetState state = State();
    if (state != dsBrowse && state != dsEdit && state != dsInsert && state != dsCalcFields) return false;
    return GetCalcFieldData(buffer + m_recordSize, field, value);
  }
  const TOVMemoryDatasetFieldDef* def = GetOVFieldDef(field->FieldNo());
  if (!def) return false;
  const TOVMemoryDatasetFieldState state = GetFieldState(buffer, def);
  const bool hasValue = state != ovmdfsNull && state != ovmdfsDeleted;
  // A call without a target just asks whether the field has a value.
  if (!hasValue || !value) return hasValue;
  const uint8_t* place = buffer + def->Offset();
  switch (def->RAMFieldDef()->DataType()) {
    case ovrftBoolean: *value = OleVariant(place[0] != 0); break;
    case ovrftCurrency:
    case ovrftFloat: *value = OleVariant(ReadValue<double>(place)); break;
    case ovrftDateTime: *value = OleVariant::FromDate(RoundToMSecs(ReadValue<double>(place))); break;
    case ovrftDuration:
    case ovrftInteger: *value = OleVariant(ReadValue<int32_t>(place)); break;
    case ovrftSmallint: *value = OleVariant(ReadValue<int16_t>(place)); break;
    // Widened to 32 bits so that values above 32767 stay positive.
    case ovrftWord: *value = OleVariant(int32_t(ReadValue<uint16_t>(place))); break;
    case ovrftString: *value = OleVariant(TOVRAMTable::ValueToString(place, def->RAMFieldDef()->ByteSize())); break;
  }
  return true;
}

void TOVMemoryDataset::SetFieldData(TField* field, const OleVariant& value) {
  const TDataSetState state = State();
  if (state == dsInactive || state == dsBrowse) DatabaseError(QStringLiteral("Not in EDIT MODES"));
  const TRecordBuffer buffer = GetActiveRecordBuffer();
  if (!buffer) return;
  const bool hasValue = !VarIsClear(value);
  // Calculated fields are handled before the read-only check, so they can be computed in a
  // read-only dataset too.
  if (field->FieldNo() < 1) {
    SetCalcFieldData(buffer + m_recordSize, field, value);
  } else {
    // Search keys and filter values are not written to the table, so these two states are let
    // through.
    if (m_readOnly && state != dsSetKey && state != dsFilter)
      DatabaseErrorFmt(QStringLiteral("Field Read-Only :%s"), {field->DisplayName()});
    // While fields are being calculated the record is merely shown, and its stored fields must not
    // change.
    if (state == dsCalcFields) DatabaseError(QStringLiteral("Not in EDIT MODES"));
    if (field->FieldKind() == fkInternalCalc) return;
    const TOVMemoryDatasetFieldDef* def = GetOVFieldDef(field->FieldNo());
    if (!def) return;
    // Validation precedes the first write to the buffer, so a handler that raises leaves the old
    // value in place.
    field->Validate(value);
    uint8_t* place = buffer + def->Offset();
    const TOVRAMFieldDef* ramDef = def->RAMFieldDef();
    if (hasValue) {
      switch (ramDef->DataType()) {
        case ovrftBoolean: place[0] = value.ToBool() ? 1 : 0; break;
        case ovrftCurrency:
        case ovrftFloat: WriteValue<double>(place, value.ToDouble()); break;
        case ovrftDateTime: WriteValue<double>(place, RoundToMSecs(value.ToDate())); break;
        case ovrftDuration:
        case ovrftInteger: WriteValue<int32_t>(place, value.ToInteger()); break;
        case ovrftSmallint: WriteValue<int16_t>(place, int16_t(value.ToInteger())); break;
        case ovrftWord: WriteValue<uint16_t>(place, uint16_t(value.ToInteger())); break;
        case ovrftString: TOVRAMTable::StringToValue(value.ToString(), place, ramDef->ByteSize()); break;
      }
      SetFieldState(buffer, def, ovmdfsModified);
    } else if (GetFieldState(buffer, def) != ovmdfsNull) {
      // A field that is null already keeps its state; one with a value, or cleared before, is
      // marked as cleared.
      EmptyBufferWithField(buffer, def, ovmdfsDeleted);
    }
  }
  // Controls are told of the change except in states where the buffer is not the record being
  // edited.
  if (state != dsCalcFields && state != dsFilter && state != dsNewValue) DataEvent(deFieldChange, {field});
}

// ---- Writing records

void TOVMemoryDataset::InternalWriteBuffer(const uint8_t* buffer, bool insert, bool append) {
  // Has an entry for each table field, shown or not. It must be disposed of on both ways out, as
  // the cursor may raise.
  TOVRecordStruct* values = m_table->NewRecordStruct();
  try {
    const TOVRAMFieldDefs* ramDefs = m_table->FieldDefs();
    if (!insert) {
      // Fields the dataset does not show keep their stored values.
      const void* stored = m_cursor->CurrentRecord();
      // This pass has to come before the next one, which overwrites the entries of the fields the
      // dataset shows. Without a current record it does nothing.
      for (int i = 0; stored && i < ramDefs->Count(); ++i) {
        TOVRecordStructField* entry = values->FieldArrayPtr[i];
        const TOVRAMFieldDef* ramDef = ramDefs->Items(i);
        entry->IsNull = TOVRAMTable::InternalGetFieldStatus(ramDef, stored) == ovrfsNull ? 1 : 0;
        TOVRAMTable::InternalGetFieldValue(ramDef, stored,
                                           ramDef->DataType() == ovrftString ? static_cast<void*>(entry->StringBuffer)
                                                                             : entry->Value);
      }
    }
    for (int i = 0; i < FieldDefs().Count(); ++i) {
      const auto* def = dynamic_cast<const TOVMemoryDatasetFieldDef*>(FieldDefs().Items(i));
      if (!def) continue;
      const TOVRAMFieldDef* ramDef = def->RAMFieldDef();
      // The entry goes by the field's index in the table, not by i: a dataset showing just table
      // field 4 has i = 0 but fills entry 4.
      TOVRecordStructField* entry = values->FieldArrayPtr[ramDef->Index()];
      const TOVMemoryDatasetFieldState state = GetFieldState(buffer, def);
      const bool hasValue = state != ovmdfsNull && state != ovmdfsDeleted;
      entry->IsNull = hasValue ? 0 : 1;
      // The buffer holds values in the table's own byte form, so they are copied without
      // conversion.
      if (hasValue)
        std::memcpy(ramDef->DataType() == ovrftString ? static_cast<void*>(entry->StringBuffer) : entry->Value,
                    buffer + def->Offset(), size_t(ramDef->ByteSize()));
    }
    if (insert)
      m_cursor->InsertRecWithValues(*values, append);
    else
      m_cursor->UpdateRecWithValues(*values);
  } catch (...) {
    TOVRAMTable::DisposeRecordStruct(values);
    throw;
  }
  TOVRAMTable::DisposeRecordStruct(values);
}

// Anything but dsEdit counts as a new record, which is then appended.
void TOVMemoryDataset::InternalPost() { InternalWriteBuffer(ActiveBuffer(), State() != dsEdit, true); }

void TOVMemoryDataset::InternalAddRecord(TRecordBuffer buffer, bool append) {
  if (!buffer) DatabaseError(QStringLiteral("InternalAddRecord: invalid (nil) buffer"));
  if (append) InternalLast();
  InternalWriteBuffer(buffer, true, append);
}

void TOVMemoryDataset::InternalDelete() { m_cursor->DeleteRec(); }

void TOVMemoryDataset::InternalFirst() {
  // Errors of the cursor are raised again as database errors, the kind that callers of a dataset
  // expect.
  try {
    m_cursor->GoToFirstRec();
  } catch (const Exception& error) {
    DatabaseError(error.Message());
  }
}

void TOVMemoryDataset::InternalLast() { m_cursor->GoToLastRec(); }

// ---- Bookmarks

void TOVMemoryDataset::GetBookmarkData(TRecordBuffer buffer, uint8_t* data) const {
  if (!buffer) DatabaseError(QStringLiteral("GetBookmardData: invalid (nil) buffer"));
  // The caller's memory must have room for the 4 bytes announced by SetBookmarkSize.
  std::memcpy(data, buffer + m_recordIdOffset, sizeof(int32_t));
}

void TOVMemoryDataset::SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) {
  std::memcpy(buffer + m_recordIdOffset, data, sizeof(int32_t));
}

TBookmarkFlag TOVMemoryDataset::GetBookmarkFlag(TRecordBuffer buffer) const {
  if (!buffer) DatabaseError(QStringLiteral("GetBookmarkFlag: invalid (nil) buffer"));
  return TBookmarkFlag(buffer[m_bookmarkFlagOffset]);
}

void TOVMemoryDataset::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
  if (!buffer) DatabaseError(QStringLiteral("SetBookmarkFlag: invalid (nil) buffer"));
  buffer[m_bookmarkFlagOffset] = uint8_t(flag);
}

bool TOVMemoryDataset::BookmarkValid(const TBookmark& bookmark) const {
  // Judges size and id alone; the record itself is not looked up in the cursor.
  return bookmark.size() == int(sizeof(int32_t)) &&
         RecordIdOf(reinterpret_cast<const uint8_t*>(bookmark.constData()), 0) != -1;
}

// Compares ids, not positions: 0 means the same record, while the sign says nothing about the
// order shown. Both bookmarks must hold a full id, as their size is not checked.
int TOVMemoryDataset::CompareBookmarkData(const TBookmark& bookmark1, const TBookmark& bookmark2) const {
  const int32_t id1 = RecordIdOf(reinterpret_cast<const uint8_t*>(bookmark1.constData()), 0);
  const int32_t id2 = RecordIdOf(reinterpret_cast<const uint8_t*>(bookmark2.constData()), 0);
  return id1 < id2 ? -1 : id1 > id2 ? 1 : 0;
}

void TOVMemoryDataset::InternalGotoBookmark(const TBookmark& bookmark) {
  if (bookmark.size() < int(sizeof(int32_t)))
    DatabaseError(QStringLiteral("InternalGoToBookmark: invalid (nil) bookmark"));
  const int32_t id = RecordIdOf(reinterpret_cast<const uint8_t*>(bookmark.constData()), 0);
  // The bookmark of a record not yet in the table leads nowhere, so the cursor stays where it is.
  if (id == -1) return;
  // SetSortedField leaves the record's pointer here to save a search by id. The ids are compared
  // because another bookmark may be asked for in the meantime.
  if (m_sortBookmarkRecord && TOVRAMTable::InternalGetRecordID(m_sortBookmarkRecord) == id)
    m_cursor->SetRecIndexByRecord(m_sortBookmarkRecord);
  else
    m_cursor->SetRecordID(id);
}

void TOVMemoryDataset::InternalSetToRecord(TRecordBuffer buffer) {
  m_cursor->SetRecordID(RecordIdOf(buffer, m_recordIdOffset));
}

// ---- Positions

int TOVMemoryDataset::GetRecNo() const {
  CheckActive();
  const TRecordBuffer buffer = ActiveBuffer();
  // The position comes from the id in the active buffer, not from the cursor, which may stand on
  // another buffered record. The cursor counts from 0, so index 4 is record 5.
  return buffer ? m_cursor->RecIndexById(RecordIdOf(buffer, m_recordIdOffset)) + 1 : 0;
}

void TOVMemoryDataset::SetRecNo(int recNo) {
  CheckBrowseMode();
  DoBeforeScroll();
  // Record 1 is index 0. The scroll events enclose both the move and the reload, so the second one
  // already sees the new record.
  m_cursor->SetRecIndex(recNo - 1);
  Resync(rmCenter);
  DoAfterScroll();
}

// ---- Searching

bool TOVMemoryDataset::Locate(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options) {
  // A pending edit is finished first, because the search moves through the records.
  CheckBrowseMode();
  return InternalLocate(keyFields, keyValues, options);
}

OleVariant TOVMemoryDataset::Lookup(const QString& keyFields, const OleVariant& keyValues,
                                    const QString& resultFields) {
  if (!InternalLocate(keyFields, keyValues, {})) return OleVariant::Null();
  // The values come from the record InternalLocate has stopped at.
  return FieldValues(resultFields);
}

bool TOVMemoryDataset::InternalLocate(const QString& keyFields, const OleVariant& keyValues,
                                      TLocateOptions options) {
  // Remembers the starting record, to which a search without success returns.
  const TBookmark bookmark = GetBookmark();
  const bool caseInsensitive = options & loCaseInsensitive;
  const bool partial = options & loPartialKey;
  // The search steps through records one by one, and linked controls would follow each step.
  DisableControls();
  bool found = false;
  try {
    QString key = VarIsClear(keyValues) ? QString() : keyValues.ToString();
    if (caseInsensitive) key = key.toUpper();
    // A trailing "*" is no part of the key: "Ab*" finds "Abc" in a partial search and exactly "Ab"
    // otherwise.
    if (key.endsWith(u'*')) key.chop(1);
    // The whole text is taken as one field name, and values are compared in their text form.
    TField* field = FieldByName(keyFields);
    // A partial search goes on from the current record, which may match itself; the other kind
    // starts at the first record.
    if (!partial) First();
    while (!Eof() && !found) {
      QString text = field->AsString();
      if (caseInsensitive) text = text.toUpper();
      found = partial ? text.startsWith(key) : text == key;
      if (!found) Next();
    }
    if (!found && !bookmark.isEmpty()) GotoBookmark(bookmark);
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
  return found;
}

// ---- Filtering

void TOVMemoryDataset::SetOnFilterRecord(const TFilterRecordEvent& event) {
  // Has to be read before the new event replaces the old one.
  const bool wasSet = bool(OnFilterRecord());
  if (Active()) CheckBrowseMode();
  TDataSet::SetOnFilterRecord(event);
  // Another event filters again as well: the records shown are those it accepts.
  if (!Active() || (!event && !wasSet)) return;
  // RecordFilter asks the dataset for the event, so the event is stored before the cursor begins
  // to test records with it.
  if (event)
    m_cursor->SetOnFilterRecord([this](void* record, int) { return RecordFilter(record); });
  else
    m_cursor->SetOnFilterRecord({});
  Resync({});
}

bool TOVMemoryDataset::RecordFilter(void* record) {
  bool accept = true;
  // In dsFilter GetActiveRecordBuffer answers with m_filterBuffer, so the event reads the tested
  // record through the usual fields.
  const TDataSetState previous = SetTempState(dsFilter);
  std::unique_ptr<uint8_t[]> buffer(AllocRecordBuffer());
  InternalInitRecord(buffer.get());
  CopyRAMCursorBufferToMemoryDatasetBuffer(record, buffer.get());
  m_filterBuffer = buffer.get();
  try {
    if (OnFilterRecord()) OnFilterRecord()(this, accept);
  } catch (...) {
    // The error is reported here and goes no further. So the state and m_filterBuffer are restored
    // below, and the cursor gets an answer for this record.
    Application().HandleException(this);
  }
  // Cleared before the local buffer is freed on return.
  m_filterBuffer = nullptr;
  RestoreState(previous);
  return accept;
}

void TOVMemoryDataset::InternalHandleException() { Application().HandleException(this); }

// ---- Display handlers

void TOVMemoryDataset::DoDurationFieldGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) {
    text.clear();
    return;
  }
  const TOVMemoryDatasetFieldDef* def = GetOVFieldDef(sender->FieldNo());
  // Shown with the precision of the field's definition, or 0 where there is none.
  text = DurationToStr(sender->AsInteger(), def ? def->Precision() : 0, ovduAuto);
}

void TOVMemoryDataset::DoDurationFieldSetText(TField* sender, const QString& text) {
  // An empty text means null, not a duration of zero. A fraction is cut off, since the field holds
  // whole numbers.
  if (text.isEmpty())
    sender->Clear();
  else
    sender->SetAsInteger(int32_t(std::trunc(StrToDuration(text, ovduAuto))));
}

void TOVMemoryDataset::DoDateTimeFieldGetText(TField* sender, QString& text, bool displayText) {
  if (sender->IsNull())
    text.clear();
  else
    text = DateTimeFieldText(sender, displayText);
}

void TOVMemoryDataset::DoDateTimeFieldSetText(TField* sender, const QString& text) {
  // An empty text makes the field null and is not given to the parser.
  if (text.isEmpty())
    sender->Clear();
  else
    sender->SetAsDateTime(StrToSysDate(text, true));
}

void TOVMemoryDataset::DoFloatFieldGetText(TField* sender, QString& text, bool displayText) {
  if (sender->IsNull()) {
    text.clear();
    return;
  }
  const auto* floatField = dynamic_cast<const TFloatField*>(sender);
  // 15 is the number of decimal digits a double holds reliably; it serves fields that carry no
  // precision of their own.
  text = FloatFieldToString(sender->AsFloat(), floatField ? floatField->Precision() : 15, displayText);
}

// ---- Components

void TOVMemoryDataset::Loaded() {
  // The index is resolved before a dataset streamed open opens.
  if (m_table && !m_indexName.isEmpty()) {
    // Makes up for SetIndexName, which stores just the name while loading. Without a match the
    // definition stays null and GetIndexNumber gives -1.
    m_indexDef = nullptr;
    for (int i = 0; i < m_table->Indices()->Count() && !m_indexDef; ++i) {
      TOVRAMIndexDef* def = m_table->Indices()->Items(i);
      // An index whose field is not resolved is passed over.
      if (def->Field() && def->Field()->Name() == m_indexName) m_indexDef = def;
    }
  }
  TDataSet::Loaded();
}

void TOVMemoryDataset::Notification(TComponent* component, TOperation operation) {
  TDataSet::Notification(component, operation);
  // Notices come for other components as well; the removal of the table is the one that matters
  // here.
  if (operation != opRemove || component != m_table) return;
  // The going table deletes the cursor itself; after a plain delete its own
  // part is already gone, so the closing asks nothing of it.
  m_table = nullptr;
  m_cursor = nullptr;
  Close();
  // The definition belonged to the table and must not be used after it.
  m_indexDef = nullptr;
}

// Read-only lookup datasets of (key, text) records.
//
// - `foundation/OVLookupDataSet_UNT`: read-only datasets of (key, text) records with the fields "ID" and "String"
//   (240 characters). `TOVCustomStringLookupDataSet` runs the dataset protocol (a 5-byte record buffer: record
//   index and bookmark flag; values are read from the four operations when a field is read) and answers `Lookup`
//   and `Locate` for "ID" <-> "String" only, names compared exactly, texts without case. `TOVRscStringDataSet`
//   serves the strings after `BaseRscID` up to the first missing one, through `TOVResourceModuleList::LoadString`;
//   `TOVLookupDataSet` serves `TOVLookupValues` (kept in key, text or arrival order as they are added). Without
//   records, stepping forwards or backwards gives end or beginning; only a checked read of the current record
//   raises "No Records".

#include "foundation/OVLookupDataSet_UNT.h"

#include <algorithm>
#include <cstring>

#include "foundation/OVResourceModuleList_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/DBFields.h"

namespace {

const QString CKeyFieldName = QStringLiteral("ID");
const QString CTextFieldName = QStringLiteral("String");

// Tests the class before the static_cast, because a field of the right name may still have been
// set up with another class.
template <class F>
F* CheckedField(const TDataSet& dataSet, const QString& name) {
  TField* field = dataSet.FieldByName(name);
  if (!field->InheritsFrom(&F::StaticClass()))
    throw EInvalidCast(QStringLiteral("Invalid class typecast: field '%1' is a %2").arg(name, field->ClassName()));
  return static_cast<F*>(field);
}

}  // namespace

// ---- TOVCustomStringLookupDataSet

TOVCustomStringLookupDataSet::TOVCustomStringLookupDataSet(TComponent* owner) : TDataSet(owner) {}

TOVCustomStringLookupDataSet::~TOVCustomStringLookupDataSet() = default;

// Copies the bytes instead of casting the pointer, as a byte buffer promises no alignment for an
// int32_t.
int32_t TOVCustomStringLookupDataSet::IndexIn(const uint8_t* buffer) {
  int32_t index;
  std::memcpy(&index, buffer, sizeof index);
  return index;
}

void TOVCustomStringLookupDataSet::SetIndexIn(uint8_t* buffer, int32_t index) {
  std::memcpy(buffer, &index, sizeof index);
}

TIntegerField* TOVCustomStringLookupDataSet::GetKeyField() const {
  return CheckedField<TIntegerField>(*this, CKeyFieldName);
}

TStringField* TOVCustomStringLookupDataSet::GetTextField() const {
  return CheckedField<TStringField>(*this, CTextFieldName);
}

// An empty result can also mean a record whose text is empty; use Lookup where the two must be
// told apart.
QString TOVCustomStringLookupDataSet::LookupKey(int32_t key) {
  const OleVariant text = Lookup(CKeyFieldName, key, CTextFieldName);
  return VarIsNull(text) ? QString() : text.ToString();
}

int32_t TOVCustomStringLookupDataSet::GetIndexFromKeyValueAsVariant(const OleVariant& value) {
  const TVarType type = value.VarType();
  if (type != varSmallint && type != varInteger) return -1;
  const int32_t index = GetIndexFromKey(value.ToInteger());
  // GetIndexFromKey may answer without checking the upper end: the string-resource dataset returns
  // key - 1, so with 3 strings key 4 gives 3, which is turned into -1 here. Key 0 gives -1 and key
  // -5 gives -6, which pass through, so callers must take any negative index as not found.
  return index < RecordCountNow() ? index : -1;
}

int32_t TOVCustomStringLookupDataSet::GetIndexFromTextValueAsVariant(const OleVariant& value) {
  const TVarType type = value.VarType();
  if (type != varOleStr && type != varString) return -1;
  const int32_t index = GetIndexFromText(value.ToString());
  return index < RecordCountNow() ? index : -1;
}

// Reads straight from the record operations: the cursor does not move and, unlike in Locate, the
// dataset need not be open.
OleVariant TOVCustomStringLookupDataSet::Lookup(const QString& keyFields, const OleVariant& keyValues,
                                                const QString& resultFields) {
  OleVariant result = OleVariant::Null();
  if (keyFields == CKeyFieldName && resultFields == CTextFieldName) {
    const int32_t index = GetIndexFromKeyValueAsVariant(keyValues);
    if (index >= 0) result = GetString(index);
  } else if (keyFields == CTextFieldName && resultFields == CKeyFieldName) {
    const int32_t index = GetIndexFromTextValueAsVariant(keyValues);
    if (index >= 0) result = GetKey(index);
  }
  return result;
}

bool TOVCustomStringLookupDataSet::Locate(const QString& keyFields, const OleVariant& keyValues, TLocateOptions) {
  CheckActive();
  int32_t index = -1;
  if (keyFields == CKeyFieldName)
    index = GetIndexFromKeyValueAsVariant(keyValues);
  else if (keyFields == CTextFieldName)
    index = GetIndexFromTextValueAsVariant(keyValues);
  if (index < 0) return false;
  // Set only after a match, so a failed search leaves the cursor where it was. Resync then reads
  // the buffers again around the new index.
  m_currentIndex = index;
  Resync(rmExact);
  return true;
}

void TOVCustomStringLookupDataSet::SetRecNo(int recNo) {
  // A number outside the records would leave the cursor on none.
  if (State() != dsBrowse || recNo == RecNo() || recNo < 1 || recNo > RecordCountNow()) return;
  // Record numbers start at 1 and indexes at 0: record 3 is index 2.
  m_currentIndex = recNo - 1;
  Resync(rmCenter);
}

void TOVCustomStringLookupDataSet::DoLookupValuesChange() {
  if (OnLookupValuesChange) OnLookupValuesChange(this);
}

// A new buffer belongs to no record: with index -1, GetFieldData reports its fields as having no
// value until GetRecord fills it in.
TRecordBuffer TOVCustomStringLookupDataSet::AllocRecordBuffer() {
  auto* buffer = new uint8_t[CRecordSize];
  SetIndexIn(buffer, -1);
  buffer[4] = uint8_t(bfEOF);
  return buffer;
}

void TOVCustomStringLookupDataSet::FreeRecordBuffer(TRecordBuffer& buffer) {
  delete[] buffer;
  buffer = nullptr;
}

// Moves m_currentIndex and writes only the index and flag into the buffer. The index runs from -1
// (before the first record) to the count (past the last). With 3 records, gmNext from -1 gives 0,
// 1 and 2, then grEOF with the index left at 2; after InternalLast has set 3, gmPrior gives 2, 1
// and 0, then grBOF. A record count of -1, from a resource dataset without a base id, works like
// 0.
TGetResult TOVCustomStringLookupDataSet::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
  // Without records a step forwards or backwards still ends at the end or
  // the beginning: the base reads on with checking, and only a read of the
  // current record may fail.
  const int32_t count = RecordCountNow();
  TGetResult result = grError;
  if (buffer) {
    switch (mode) {
      case gmCurrent:
        if (m_currentIndex >= 0 && m_currentIndex <= count - 1) result = grOK;
        break;
      case gmNext:
        if (m_currentIndex < count - 1) {
          ++m_currentIndex;
          result = grOK;
        } else {
          result = grEOF;
        }
        break;
      case gmPrior:
        // From past the end (the records have become fewer) to the last one.
        m_currentIndex = std::min(m_currentIndex, count);
        // An index of 7 with 3 records left has been cut to 3, so the step lands on 2, the last
        // record.
        if (m_currentIndex > 0) {
          --m_currentIndex;
          result = grOK;
        } else {
          result = grBOF;
        }
        break;
    }
  }
  if (result == grOK) {
    SetIndexIn(buffer, m_currentIndex);
    buffer[4] = uint8_t(bfCurrent);
  } else if (result == grError && doCheck) {
    // A null buffer ends here too, as the result is still grError.
    DatabaseError(QStringLiteral("No Records"), this);
  }
  return result;
}

// Returns false for a field without a value. The buffer holds just an index, so key and text are
// fetched at the time of reading and follow changes in the values behind it. A null value pointer
// asks only whether there is a value.
bool TOVCustomStringLookupDataSet::GetFieldData(const TField* field, OleVariant* value) {
  TRecordBuffer buffer = nullptr;
  if (State() == dsBrowse)
    buffer = IsEmpty() ? nullptr : ActiveBuffer();
  else if (State() == dsEdit || State() == dsInsert)
    buffer = ActiveBuffer();
  // Fields not bound to a field definition, such as calculated ones, have no number from 1 up and
  // nothing to read here.
  if (!buffer || field->FieldNo() < 1) return false;
  const int32_t index = IndexIn(buffer);
  if (index == -1) return false;
  if (value) {
    // Field numbers follow the order in InternalInitFieldDefs: 1 is the key and 2 the text.
    // Changing that order means changing this test.
    if (field->FieldNo() == 2)
      *value = GetString(index).left(CTextSize);
    else
      *value = GetKey(index);
  }
  return true;
}

// A bookmark is the record index itself, the first four bytes of the buffer. It marks a position,
// not a key: a value inserted before it makes it point at a different record.
void TOVCustomStringLookupDataSet::GetBookmarkData(TRecordBuffer buffer, uint8_t* data) const {
  std::memcpy(data, buffer, sizeof(int32_t));
}

// Writes the same four bytes that hold the record index, so the buffer then reads its fields from
// the bookmarked record.
void TOVCustomStringLookupDataSet::SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) {
  std::memcpy(buffer, data, sizeof(int32_t));
}

TBookmarkFlag TOVCustomStringLookupDataSet::GetBookmarkFlag(TRecordBuffer buffer) const {
  return TBookmarkFlag(buffer[4]);
}

void TOVCustomStringLookupDataSet::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
  buffer[4] = uint8_t(flag);
}

// Orders bookmarks by record position. Both must hold the four index bytes that InternalOpen sets
// as the bookmark size.
int TOVCustomStringLookupDataSet::CompareBookmarkData(const TBookmark& bookmark1, const TBookmark& bookmark2) const {
  const int32_t index1 = IndexIn(reinterpret_cast<const uint8_t*>(bookmark1.constData()));
  const int32_t index2 = IndexIn(reinterpret_cast<const uint8_t*>(bookmark2.constData()));
  return index1 < index2 ? -1 : index1 > index2 ? 1 : 0;
}

// The index is taken without a range test; if the records have become fewer, the next gmCurrent
// read in GetRecord finds it out of range.
void TOVCustomStringLookupDataSet::InternalGotoBookmark(const TBookmark& bookmark) {
  m_currentIndex = IndexIn(reinterpret_cast<const uint8_t*>(bookmark.constData()));
}

void TOVCustomStringLookupDataSet::InternalSetToRecord(TRecordBuffer buffer) { m_currentIndex = IndexIn(buffer); }

// The order matters: default fields are created from the field definitions, and binding needs the
// fields to exist. Index -1 makes the first gmNext read record 0.
void TOVCustomStringLookupDataSet::InternalOpen() {
  m_cursorOpen = true;
  m_currentIndex = -1;
  SetBookmarkSize(sizeof(int32_t));
  InternalInitFieldDefs();
  if (DefaultFields()) CreateFields();
  BindFields(true);
}

// Undoes InternalOpen backwards, so that the fields are unbound before they are destroyed.
void TOVCustomStringLookupDataSet::InternalClose() {
  BindFields(false);
  if (DefaultFields()) DestroyFields();
  m_currentIndex = -1;
  m_cursorOpen = false;
}

void TOVCustomStringLookupDataSet::InternalInitFieldDefs() {
  // Runs at each opening; without clearing, the two definitions would be added a second time.
  FieldDefs().Clear();
  FieldDefs().Add(CKeyFieldName, ftInteger, 0, true);
  FieldDefs().Add(CTextFieldName, ftString, CTextSize, true);
}

// One past the last record, so that the following gmPrior step lands on the last one.
void TOVCustomStringLookupDataSet::InternalLast() { m_currentIndex = RecordCountNow(); }

void TOVCustomStringLookupDataSet::InternalInitRecord(TRecordBuffer buffer) { SetIndexIn(buffer, -1); }

int TOVCustomStringLookupDataSet::GetRecNo() const {
  // While calculated fields are worked out, the record concerned is in the calculation buffer, not
  // the active one. An unfilled buffer with index -1 gives record number 0.
  const TRecordBuffer buffer = State() == dsCalcFields ? CalcBuffer() : ActiveBuffer();
  return buffer ? IndexIn(buffer) + 1 : 0;
}

int TOVCustomStringLookupDataSet::GetRecordCount() const {
  // The count may be worked out (and cached) on first demand.
  return const_cast<TOVCustomStringLookupDataSet*>(this)->RecordCountNow();
}

// OnLookupValuesChange comes after the base class's own after-open handling; closing keeps the
// same order.
void TOVCustomStringLookupDataSet::DoAfterOpen() {
  TDataSet::DoAfterOpen();
  DoLookupValuesChange();
}

void TOVCustomStringLookupDataSet::DoAfterClose() {
  TDataSet::DoAfterClose();
  DoLookupValuesChange();
}

// ---- TOVRscStringDataSet

TOVRscStringDataSet::TOVRscStringDataSet(TComponent* owner) : TOVCustomStringLookupDataSet(owner) { Open(); }

// Closes while this class's overrides still exist; from the base class's destructor, virtual calls
// would no longer reach them.
TOVRscStringDataSet::~TOVRscStringDataSet() { CloseBeforeDestroy(); }

void TOVRscStringDataSet::SetBaseRscID(int32_t id) {
  if (id == m_baseRscID) return;
  m_baseRscID = id;
  // Forgotten before the refresh, which would otherwise read with the old id's count. While the
  // dataset is closed this is enough, as the strings are counted on the next demand.
  m_stringCount = -1;
  if (!Active()) return;
  Refresh();
  First();
}

QString TOVRscStringDataSet::GetString(int32_t index) {
  QString text;
  // The string with the base id itself is not served: base 100 puts string 101 in record 0.
  TOVResourceModuleList().LoadString(m_baseRscID + index + 1, text);
  return text;
}

// Loads the strings one by one until the first match, so a search costs up to one load per record.
// With no base id the count is -1 and the loop does not run.
int32_t TOVRscStringDataSet::GetIndexFromText(const QString& text) {
  const int32_t count = GetLookupRecordCount();
  for (int32_t index = 0; index < count; ++index)
    if (GetString(index).compare(text, Qt::CaseInsensitive) == 0) return index;
  return -1;
}

// Counts once and keeps the result, a count of 0 included. -1 stands both for not yet counted and,
// with no base id, for the answer itself.
int32_t TOVRscStringDataSet::GetLookupRecordCount() {
  if (m_stringCount != -1 || m_baseRscID == -1) return m_stringCount;
  const TOVResourceModuleList modules;
  int32_t count = 0;
  // An empty string ends the run just as a missing one does: with 101 to 103 filled and 104 empty,
  // base 100 gives 3. The text is cleared between loads so that nothing from the previous string
  // is tested.
  for (QString text; modules.LoadString(m_baseRscID + count + 1, text) && !text.isEmpty(); text.clear()) ++count;
  m_stringCount = count;
  return count;
}

// ---- TOVLookupValue and TOVLookupValues

QString TOVLookupValue::DisplayName() const { return QStringLiteral("[%1, '%2']").arg(m_key).arg(m_text); }

// Copies key and text only; the item keeps its place, even if its new key or text no longer fits
// the collection's sort order.
void TOVLookupValue::Assign(const TPersistent* source) {
  if (const auto* value = dynamic_cast<const TOVLookupValue*>(source)) {
    m_key = value->m_key;
    m_text = value->m_text;
    return;
  }
  TCollectionItem::Assign(source);
}

TOVLookupValues::TOVLookupValues(TPersistent* owner)
    : TOwnedCollection(owner, TCollectionItemClass::Of<TOVLookupValue>()) {}

// Searches from the front without relying on the sort order, which may be ovlsoNone or may have
// been changed after values were added.
TOVLookupValue* TOVLookupValues::FindKey(int32_t key) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Key() == key) return Items(i);
  return nullptr;
}

TOVLookupValue* TOVLookupValues::FindText(const QString& text) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Text().compare(text, Qt::CaseInsensitive) == 0) return Items(i);
  return nullptr;
}

// Finds the place before inserting, since a new item starts with key 0 and an empty text. Adding
// 20 to the keys 10, 20, 20, 30 stops at 30 and inserts at index 3. The result is sorted only if
// the list already was: in 30, 10, a key of 20 goes to index 0. With ovlsoNone the loop does not
// run and the value is appended.
TOVLookupValue* TOVLookupValues::AddLookupValue(int32_t key, const QString& text) {
  int position = Count();
  for (int i = 0; i < Count() && m_sortOrder != ovlsoNone; ++i) {
    const TOVLookupValue* value = Items(i);
    const bool greater = m_sortOrder == ovlsoKey ? value->Key() > key
                                                 : value->Text().compare(text, Qt::CaseInsensitive) > 0;
    if (greater) {
      position = i;
      break;
    }
  }
  TOVLookupValue* value = Insert(position);
  value->SetKey(key);
  value->SetText(text);
  return value;
}

void TOVLookupValues::Assign(const TPersistent* source) {
  const auto* values = dynamic_cast<const TOVLookupValues*>(source);
  if (!values) return TOwnedCollection::Assign(source);
  // Clearing below would empty the source as well if it were this same collection.
  if (values == this) return;
  BeginUpdate();
  try {
    Clear();
    for (int i = 0; i < values->Count(); ++i) AddLookupValue(values->Items(i)->Key(), values->Items(i)->Text());
  } catch (...) {
    // Balances BeginUpdate when an addition raises, so the collection does not stay in its
    // updating state.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- TOVCustomLookupDataSet

TOVCustomLookupDataSet::TOVCustomLookupDataSet(TComponent* owner) : TOVCustomStringLookupDataSet(owner) {}

// The values and the overrides that read them must still be there while the dataset closes.
TOVCustomLookupDataSet::~TOVCustomLookupDataSet() { CloseBeforeDestroy(); }

void TOVCustomLookupDataSet::SetSortOrder(TOVLookupSortOrder order) {
  m_sortOrder = order;
  // The order is also kept in the dataset, because the list may not exist yet; GetLookupValues
  // hands it over when it makes one.
  if (m_lookupValues) m_lookupValues->SetSortOrder(order);
}

TOVLookupValues* TOVCustomLookupDataSet::GetLookupValues() {
  if (!m_lookupValues && GetLookupValuesAreAvailable()) {
    // Stored before the filling starts: a descendant's RefreshLookupValues may call
    // AddLookupValue, which comes back here and must find the list instead of making another. The
    // sort order is set first for the same reason, so that the filled values are sorted. While the
    // values are unavailable nothing is stored, and the next call asks again.
    m_lookupValues = std::make_unique<TOVLookupValues>(this);
    m_lookupValues->SetSortOrder(m_sortOrder);
    RefreshLookupValues();
  }
  return m_lookupValues.get();
}

void TOVCustomLookupDataSet::SetLookupValues(const TOVLookupValues* values) {
  if (TOVLookupValues* own = GetLookupValues()) own->Assign(values);
}

// Pointers obtained earlier from GetLookupValues, and the items in them, are invalid after this.
void TOVCustomLookupDataSet::ClearLookupValues() { m_lookupValues.reset(); }

void TOVCustomLookupDataSet::AddLookupValue(int32_t key, const QString& text) {
  // While the values are unavailable, the addition is dropped without an error.
  if (TOVLookupValues* values = GetLookupValues()) values->AddLookupValue(key, text);
}

void TOVCustomLookupDataSet::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TOVLookupDataSet*>(source)) {
    // The const_cast is needed because reading the source's values may first make and fill its
    // list.
    SetLookupValues(const_cast<TOVLookupDataSet*>(other)->LookupValues());
    return;
  }
  TOVCustomStringLookupDataSet::Assign(source);
}

// A record buffer can hold an index from before the list became shorter; such an index gives
// nullptr, which GetKey turns into -1 and GetString into an empty text.
TOVLookupValue* TOVCustomLookupDataSet::ValueAt(int32_t index) {
  TOVLookupValues* values = GetLookupValues();
  return values && index >= 0 && index < values->Count() ? values->Items(index) : nullptr;
}

int32_t TOVCustomLookupDataSet::GetKey(int32_t index) {
  const TOVLookupValue* value = ValueAt(index);
  return value ? value->Key() : -1;
}

QString TOVCustomLookupDataSet::GetString(int32_t index) {
  const TOVLookupValue* value = ValueAt(index);
  return value ? value->Text() : QString();
}

int32_t TOVCustomLookupDataSet::GetIndexFromKey(int32_t key) {
  const TOVLookupValues* values = GetLookupValues();
  const TOVLookupValue* value = values ? values->FindKey(key) : nullptr;
  // A value's position in the collection is its record index, so the collection's order is the
  // order of the records.
  return value ? value->Index() : -1;
}

int32_t TOVCustomLookupDataSet::GetIndexFromText(const QString& text) {
  const TOVLookupValues* values = GetLookupValues();
  const TOVLookupValue* value = values ? values->FindText(text) : nullptr;
  return value ? value->Index() : -1;
}

int32_t TOVCustomLookupDataSet::GetLookupRecordCount() {
  const TOVLookupValues* values = GetLookupValues();
  return values ? values->Count() : 0;
}

void TOVLookupDataSet::Loaded() {
  TOVCustomLookupDataSet::Loaded();
  // The dataset may already have been opened while its properties were being read.
  if (!Active()) Open();
}

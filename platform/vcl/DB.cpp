// TDataSet: the dataset base.
//
// - `DB.h`: `TDataSet` with its states, the buffer window, navigation, bookmarks, editing and their events;
//   `TField` (the base of every field: name, kind, type, value, texts and their events, lookup settings),
//   `TFields`, `TFieldDef`/`TFieldDefs`; `EDatabaseError` with `DatabaseError`/`DatabaseErrorFmt` and the
//   platform's texts. `platform/vcl/DBLinks.h`: `TDataSource`, `TDataLink`, `TFieldDataLink`
//   (`TField::FocusControl` focuses the widget of each link showing the field), `TBookmarkList`.
// - A descendant supplies records through the protocol (record buffers it lays out itself, `GetRecord` with
//   gmCurrent/gmNext/gmPrior, bookmark data and flags, the `Internal...` steps). Field values cross it as
//   `OleVariant`: `GetFieldData(field, &value)` answers whether there is a value (a null `value` pointer only
//   asks), `SetFieldData(field, value)` with Null or Empty clears; it calls `field->Validate(value)` for data
//   fields and sends deFieldChange (which runs the field's OnChange) outside dsCalcFields and dsFilter.
//
// - Calculated and lookup fields live in the calculated-field area: the base places each at its `Offset` (a
//   has-value byte, then `DataSize` bytes, `CalcFieldsSize` in all) in `BindFields`, which refuses a field with no
//   data size and checks and opens a lookup field's `LookupDataSet`. A descendant keeps that area per record buffer
//   and reads and writes it with `GetCalcFieldData`/`SetCalcFieldData`. `CalculateFields` (in dsCalcFields) sets
//   the lookup fields from `LookupDataSet->Lookup` (a key with a null part leaves them null), then runs
//   OnCalcFields; it runs for every record fetched and after each field change of the record being edited.
// - `GetFieldList("a;b")`, `FieldValues`/`SetFieldValues` (several names: a variant array). `Locate` and `Lookup`
//   are virtual; the base walks the records from the first into the spare buffer in a temporary dsCalcFields (no
//   scroll events, no control updates), so Lookup never moves the dataset and Locate scrolls once to the match
//   (`Resync(rmExact | rmCenter)`). Text fields match with loCaseInsensitive and loPartialKey; other fields compare
//   variants; Null matches a null field.
// - The window: the dataset keeps `BufferCount` buffers (the largest `BufferCount` of its links) plus one spare
//   that the next record is read into; a link sees `BufferCount` consecutive records of them around the active one
//   and hears `DataSetScrolled(distance)` when its window moves. `SetActiveRecord` on a link lets a grid paint
//   every row.
// - `CompareBookmarks` orders an empty bookmark first and leaves two others to the descendant's
//   `CompareBookmarkData` (pure virtual: every dataset must order its bookmarks; `TBookmarkList` searches by it).
// - Destruction: `Free` closes the dataset while it is complete; a descendant's destructor calls
//   `CloseBeforeDestroy()` for the plain-delete path. Freeing a field of an open dataset closes the dataset.
// - Its benchmarks: bench/README.md, "bench_dataset_scroll, bench_table_scroll: the
//   dataset base".
// - `TDataSet::CreateBlobStream(field, mode)` gives a `TStream` over a blob field's data (none in the base).

#include "platform/vcl/DB.h"

#include "platform/vcl/Streams.h"

#include <algorithm>

#include "platform/com/Variant.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/SysUtils.h"

// ---- Errors

void DatabaseError(const QString& message, const TComponent* component) {
  if (component && !component->Name().isEmpty())
    throw EDatabaseError(QStringLiteral("%1: %2").arg(component->Name(), message));
  throw EDatabaseError(message);
}

void DatabaseErrorFmt(const QString& format, std::initializer_list<TFormatArg> args, const TComponent* component) {
  DatabaseError(Format(format, args), component);
}

// ---- TField

TField::TField(TComponent* owner) : TComponent(owner) {}

TField::~TField() {
  if (TDataSet* dataSet = m_dataSet) {
    // Out of the list first: closing may free the default fields.
    dataSet->m_fields->Remove(this);
    m_dataSet = nullptr;
    if (dataSet->Active()) dataSet->Close();
    dataSet->FieldListChanged(nullptr);
  }
}

void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet == m_dataSet) return;
  if (m_dataSet) m_dataSet->CheckInactive();
  if (dataSet) {
    dataSet->CheckInactive();
    dataSet->m_fields->CheckFieldName(m_fieldName, nullptr);
  }
  TDataSet* old = m_dataSet;
  if (old) old->m_fields->Remove(this);
  m_dataSet = dataSet;
  if (m_dataSet) m_dataSet->m_fields->Add(this);
  if (old) old->FieldListChanged(nullptr);
  if (m_dataSet) m_dataSet->FieldListChanged(this);
}

void TField::CheckInactive() const {
  if (m_dataSet) m_dataSet->CheckInactive();
}

TDataSet* TField::CheckDataSet() const {
  if (!m_dataSet) DatabaseErrorFmt(SDataSetMissing, {DisplayName()}, this);
  return m_dataSet;
}

void TField::SetFieldName(const QString& name) {
  if (name == m_fieldName) return;
  CheckInactive();
  if (m_dataSet) m_dataSet->m_fields->CheckFieldName(name, this);
  m_fieldName = name;
}

void TField::SetFieldKind(TFieldKind kind) {
  CheckInactive();
  m_fieldKind = kind;
}

void TField::SetFieldType(TFieldType type) {
  if (!m_typeFixed) m_dataType = type;
}

void TField::SetDataType(TFieldType type) {
  m_dataType = type;
  m_typeFixed = true;
}

void TField::SetSize(int size) {
  CheckInactive();
  m_size = size;
}

void TField::SetReadOnly(bool readOnly) {
  if (readOnly == m_readOnly) return;
  m_readOnly = readOnly;
  PropertyChanged(true);
}

void TField::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  PropertyChanged(true);
}

void TField::SetDisplayWidth(int width) {
  width = std::max(width, 0);
  if (width == m_displayWidth) return;
  m_displayWidth = width;
  PropertyChanged(true);
}

void TField::SetDisplayLabel(const QString& label) {
  const QString value = label == m_fieldName ? QString() : label;
  if (value == m_displayLabel) return;
  m_displayLabel = value;
  PropertyChanged(true);
}

void TField::SetAlignment(TAlignment alignment) {
  if (alignment == m_alignment) return;
  m_alignment = alignment;
  PropertyChanged(false);
}

void TField::SetEditMask(const QString& mask) {
  if (mask == m_editMask) return;
  m_editMask = mask;
  PropertyChanged(false);
}

int TField::Index() const { return m_dataSet ? m_dataSet->m_fields->IndexOf(this) : -1; }

bool TField::CanModify() const {
  return m_dataSet && m_fieldNo > 0 && m_fieldKind == fkData && !m_readOnly && m_dataSet->CanModify();
}

// ---- TField: lookup

void TField::SetLookupDataSet(TDataSet* dataSet) {
  if (dataSet == m_lookupDataSet) return;
  CheckInactive();
  if (dataSet && dataSet == m_dataSet) DatabaseError(SCircularDataLink, m_dataSet);
  if (m_lookupDataSet) m_lookupDataSet->RemoveFreeNotification(this);
  m_lookupDataSet = dataSet;
  if (m_lookupDataSet) m_lookupDataSet->FreeNotification(this);
}

void TField::SetKeyFields(const QString& names) {
  CheckInactive();
  m_keyFields = names;
}

void TField::SetLookupKeyFields(const QString& names) {
  CheckInactive();
  m_lookupKeyFields = names;
}

void TField::SetLookupResultField(const QString& name) {
  CheckInactive();
  m_lookupResultField = name;
}

void TField::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_lookupDataSet) m_lookupDataSet = nullptr;
}

void TField::CheckLookup() const {
  if (!m_lookupDataSet || m_keyFields.isEmpty() || m_lookupKeyFields.isEmpty() || m_lookupResultField.isEmpty())
    DatabaseErrorFmt(SLookupInfoError, {DisplayName()}, m_dataSet);
  m_dataSet->GetFieldList(m_keyFields);
  m_lookupDataSet->Open();
  m_lookupDataSet->GetFieldList(m_lookupKeyFields);
  m_lookupDataSet->FieldByName(m_lookupResultField);
}

// A key with a null part finds nothing: the field stays null.
void TField::CalcLookupValue() {
  if (!m_lookupDataSet || !m_lookupDataSet->Active()) return;
  const OleVariant keys = m_dataSet->FieldValues(m_keyFields);
  if (VarIsClear(keys)) return;
  if (keys.IsArray())
    for (int32_t i = keys.ArrayLowBound(1); i <= keys.ArrayHighBound(1); ++i)
      if (VarIsClear(keys.GetElement(i))) return;
  SetValue(m_lookupDataSet->Lookup(m_lookupKeyFields, keys, m_lookupResultField));
}

// ---- TField: the value

bool TField::GetData(OleVariant& value) const {
  if (m_validating) {
    value = *m_validating;
    return !VarIsClear(value);
  }
  return CheckDataSet()->GetFieldData(this, &value);
}

void TField::SetData(const OleVariant& value) { CheckDataSet()->SetFieldData(this, value); }

bool TField::IsNull() const {
  if (m_validating) return VarIsClear(*m_validating);
  return !CheckDataSet()->GetFieldData(this, nullptr);
}

OleVariant TField::Value() const { return AsVariant(); }

OleVariant TField::ReadNativeData(const uint8_t*) const { return {}; }

OleVariant TField::AsVariant() const {
  OleVariant value;
  if (!GetData(value)) return OleVariant::Null();
  return value;
}

void TField::SetValue(const OleVariant& value) {
  if (VarIsClear(value))
    Clear();
  else
    SetVarValue(value);
}

void TField::SetVarValue(const OleVariant& value) { SetData(value); }

void TField::Clear() { SetData(OleVariant::Null()); }

void TField::AccessError(const char* typeName) const {
  DatabaseErrorFmt(SFieldAccessError, {DisplayName(), typeName});
}

QString TField::AsString() const { return VarToStr(AsVariant()); }
void TField::SetAsString(const QString& value) { SetValue(value); }
int32_t TField::AsInteger() const { AccessError("Integer"); }
void TField::SetAsInteger(int32_t) { AccessError("Integer"); }
double TField::AsFloat() const { AccessError("Float"); }
void TField::SetAsFloat(double) { AccessError("Float"); }
TCurrency TField::AsCurrency() const { AccessError("Currency"); }
void TField::SetAsCurrency(TCurrency) { AccessError("Currency"); }
bool TField::AsBoolean() const { AccessError("Boolean"); }
void TField::SetAsBoolean(bool) { AccessError("Boolean"); }
TDateTime TField::AsDateTime() const { AccessError("TDateTime"); }
void TField::SetAsDateTime(TDateTime) { AccessError("TDateTime"); }

// ---- TField: texts and events

void TField::GetText(QString& text, bool) const { text = AsString(); }

QString TField::DisplayText() const {
  QString text;
  if (OnGetText)
    OnGetText(const_cast<TField*>(this), text, true);
  else
    GetText(text, true);
  return text;
}

QString TField::Text() const {
  QString text;
  if (OnGetText)
    OnGetText(const_cast<TField*>(this), text, false);
  else
    GetText(text, false);
  return text;
}

void TField::SetText(const QString& text) {
  if (OnSetText)
    OnSetText(this, text);
  else
    ApplyText(text);
}

void TField::Validate(const OleVariant& value) {
  if (!OnValidate) return;
  const OleVariant* previous = m_validating;
  m_validating = &value;
  try {
    OnValidate(this);
  } catch (...) {
    m_validating = previous;
    throw;
  }
  m_validating = previous;
}

void TField::Change() {
  if (OnChange) OnChange(this);
}

void TField::FocusControl() {
  if (m_dataSet && m_dataSet->Active()) m_dataSet->DataEvent(deFocusControl, {this, 0});
}

void TField::PropertyChanged(bool layoutAffected) {
  if (m_dataSet && m_dataSet->Active()) m_dataSet->DataEvent(layoutAffected ? deLayoutChange : deDataSetChange);
}

// ---- TFields

TField* TFields::Fields(int index) const {
  if (index < 0 || index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_list[size_t(index)];
}

int TFields::IndexOf(const TField* field) const {
  auto it = std::find(m_list.begin(), m_list.end(), field);
  return it == m_list.end() ? -1 : int(it - m_list.begin());
}

TField* TFields::FindField(const QString& name) const {
  for (TField* field : m_list)
    if (name.compare(field->FieldName(), Qt::CaseInsensitive) == 0) return field;
  return nullptr;
}

TField* TFields::FieldByName(const QString& name) const {
  TField* field = FindField(name);
  if (!field) DatabaseErrorFmt(SFieldNotFound, {name}, m_dataSet);
  return field;
}

void TFields::CheckFieldName(const QString& name, const TField* except) const {
  if (name.isEmpty()) return;
  TField* other = FindField(name);
  if (other && other != except) DatabaseErrorFmt(SDuplicateFieldName, {name}, m_dataSet);
}

void TFields::Add(TField* field) { m_list.push_back(field); }

void TFields::Remove(TField* field) {
  auto it = std::find(m_list.begin(), m_list.end(), field);
  if (it != m_list.end()) m_list.erase(it);
}

// ---- TFieldDef, TFieldDefs

TFieldDef::TFieldDef(TCollection* collection) : TCollectionItem(collection) {}

TFieldDef::TFieldDef(TFieldDefs* owner, const QString& name, TFieldType dataType, int size, bool required,
                     int fieldNo)
    : TCollectionItem(owner), m_dataType(dataType), m_size(size), m_required(required), m_fieldNo(fieldNo) {
  try {
    SetName(name);
  } catch (...) {
    SetCollection(nullptr);
    throw;
  }
}

TDataSet* TFieldDef::DataSet() const {
  auto* defs = static_cast<TFieldDefs*>(Collection());
  return defs ? defs->DataSet() : nullptr;
}

void TFieldDef::SetName(const QString& name) {
  if (name == m_name) return;
  if (auto* defs = static_cast<TFieldDefs*>(Collection())) {
    TFieldDef* other = defs->FindDef(name);
    if (other && other != this) DatabaseErrorFmt(SDuplicateFieldName, {name}, defs->DataSet());
  }
  m_name = name;
}

TField* TFieldDef::CreateField(TComponent* owner) {
  TDataSet* dataSet = DataSet();
  const TFieldClass fieldClass = dataSet ? dataSet->GetFieldClass(m_dataType) : TFieldClass();
  if (!fieldClass) DatabaseErrorFmt(SUnknownFieldType, {m_name}, dataSet);
  TField* field = fieldClass.Create(owner);
  try {
    field->SetSize(m_size);
    field->SetFieldName(m_name);
    field->SetRequired(m_required);
    field->SetFieldType(m_dataType);
    field->SetDataSet(dataSet);
  } catch (...) {
    field->Free();
    throw;
  }
  return field;
}

TFieldDefs::TFieldDefs(TDataSet* dataSet)
    : TOwnedCollection(dataSet, TCollectionItemClass::Of<TFieldDef>()), m_dataSet(dataSet) {}

TFieldDef* TFieldDefs::Add(const QString& name, TFieldType dataType, int size, bool required) {
  return new TFieldDef(this, name, dataType, size, required, Count() + 1);
}

int TFieldDefs::IndexOf(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (name.compare(Items(i)->Name(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

TFieldDef* TFieldDefs::FindDef(const QString& name) const {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : Items(index);
}

TFieldDef* TFieldDefs::Find(const QString& name) const {
  TFieldDef* def = FindDef(name);
  if (!def) DatabaseErrorFmt(SFieldNotFound, {name}, m_dataSet);
  return def;
}

void TFieldDefs::Update() {
  if (m_updated) return;
  m_dataSet->InitFieldDefs();
  m_updated = true;
}

// ---- TDataSet: life and state

TDataSet::TDataSet(TComponent* owner)
    : TComponent(owner), m_fields(std::make_unique<TFields>(this)), m_fieldDefs(std::make_unique<TFieldDefs>(this)) {}

TDataSet::~TDataSet() {
  delete m_designer;
  // The descendant part is gone: nothing here may call a virtual operation.
  // A descendant has closed by now (BeforeDestruction or CloseBeforeDestroy).
  m_state = dsInactive;
  while (!m_dataSources.empty()) {
    TDataSource* source = m_dataSources.back();
    m_dataSources.pop_back();
    source->m_dataSet = nullptr;
    source->UpdateState();
  }
  DestroyFields();
}

void TDataSet::BeforeDestruction() {
  delete m_designer;  // detaches itself
  CloseBeforeDestroy();
  while (!m_dataSources.empty()) m_dataSources.back()->SetDataSet(nullptr);
  DestroyFields();
  TComponent::BeforeDestruction();
}

void TDataSet::CloseBeforeDestroy() {
  Destroying();
  SetActive(false);
}

void TDataSet::SetActive(bool active) {
  if (ComponentState() & csLoading) {
    m_streamedActive = active;
    return;
  }
  if (active == Active()) return;
  if (active) {
    DoBeforeOpen();
    try {
      OpenCursor(false);
    } catch (...) {
      // A failed open leaves the dataset closed; the first error is the one reported.
      try {
        CloseCursor();
      } catch (...) {
      }
      throw;
    }
    SetState(dsBrowse);
    DoAfterOpen();
    if (!IsEmpty()) DoAfterScroll();
  } else {
    const bool destroying = ComponentState() & csDestroying;
    if (!destroying) DoBeforeClose();
    SetState(dsInactive);
    CloseCursor();
    if (!destroying) DoAfterClose();
  }
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  if (m_streamedActive) {
    m_streamedActive = false;
    SetActive(true);
  }
}

void TDataSet::OpenCursor(bool infoQuery) {
  if (infoQuery)
    InternalInitFieldDefs();
  else
    DoInternalOpen();
}

void TDataSet::DoInternalOpen() {
  m_defaultFields = m_fields->Count() == 0;
  ClearBuffers();
  InternalOpen();
  UpdateBufferCount();
  m_bof = true;
}

void TDataSet::CloseCursor() {
  FreeFieldBuffers();
  ClearBuffers();
  FreeBuffers();
  InternalClose();
}

void TDataSet::SetState(TDataSetState state) {
  if (state == m_state) return;
  m_state = state;
  m_modified = false;
  DataEvent(deUpdateState);
}

TDataSetState TDataSet::SetTempState(TDataSetState state) {
  const TDataSetState previous = m_state;
  m_state = state;
  ++m_disableCount;
  return previous;
}

void TDataSet::RestoreState(TDataSetState state) {
  m_state = state;
  if (m_disableCount > 0) --m_disableCount;
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError(SDataSetClosed, this);
}

void TDataSet::CheckInactive() const {
  if (Active()) DatabaseError(SDataSetOpen, this);
}

void TDataSet::CheckCanModify() const {
  if (!CanModify()) DatabaseError(SDataSetReadOnly, this);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode);
  switch (m_state) {
    case dsEdit:
    case dsInsert:
      UpdateRecord();
      if (m_modified)
        Post();
      else
        Cancel();
      break;
    case dsSetKey:
      Post();
      break;
    default:
      break;
  }
}

void TDataSet::InternalHandleException() { throw; }

std::unique_ptr<TStream> TDataSet::CreateBlobStream(TField*, TBlobStreamMode) { return nullptr; }

void TDataSet::SetFieldData(TField* field, const OleVariant& value) { DatabaseError(SDataSetReadOnly, this); }

void TDataSet::InternalPost() { DatabaseError(SDataSetReadOnly, this); }

void TDataSet::InternalAddRecord(TRecordBuffer buffer, bool append) { DatabaseError(SDataSetReadOnly, this); }

void TDataSet::InternalDelete() { DatabaseError(SDataSetReadOnly, this); }

// ---- Fields

TFieldClass TDataSet::GetFieldClass(TFieldType type) const {
  switch (type) {
    case ftUnknown: return {};
    case ftString: return TFieldClass::Of<TStringField>();
    case ftSmallint: return TFieldClass::Of<TSmallintField>();
    case ftInteger: return TFieldClass::Of<TIntegerField>();
    case ftWord: return TFieldClass::Of<TWordField>();
    case ftBoolean: return TFieldClass::Of<TBooleanField>();
    case ftFloat: return TFieldClass::Of<TFloatField>();
    case ftCurrency: return TFieldClass::Of<TCurrencyField>();
    case ftDate: return TFieldClass::Of<TDateField>();
    case ftTime: return TFieldClass::Of<TTimeField>();
    case ftDateTime: return TFieldClass::Of<TDateTimeField>();
    case ftBlob: return TFieldClass::Of<TBlobField>();
    case ftMemo: return TFieldClass::Of<TMemoField>();
    default: return TFieldClass::Of<TField>();
  }
}

std::vector<TField*> TDataSet::GetFieldList(const QString& names) const {
  std::vector<TField*> fields;
  qsizetype pos = 0;
  while (pos < names.size()) {
    qsizetype end = names.indexOf(u';', pos);
    if (end < 0) end = names.size();
    fields.push_back(FieldByName(names.mid(pos, end - pos).trimmed()));
    pos = end + 1;
  }
  return fields;
}

OleVariant TDataSet::FieldValues(const QString& names) const {
  const std::vector<TField*> fields = GetFieldList(names);
  if (fields.size() == 1) return fields[0]->Value();
  std::vector<OleVariant> values;
  for (TField* field : fields) values.push_back(field->Value());
  return VarArrayOf(values);
}

namespace {

// One value per field: the value itself for one field (or the only element
// of an array), the elements of an array of as many for several.
std::vector<OleVariant> ValuesPerField(const std::vector<TField*>& fields, const OleVariant& values,
                                       const QString& names, const TDataSet* dataSet) {
  if (values.IsArray() && values.ArrayDimCount() == 1 &&
      values.ArrayHighBound(1) - values.ArrayLowBound(1) + 1 == int32_t(fields.size())) {
    std::vector<OleVariant> list;
    for (int32_t i = values.ArrayLowBound(1); i <= values.ArrayHighBound(1); ++i) list.push_back(values.GetElement(i));
    return list;
  }
  if (fields.size() != 1) DatabaseErrorFmt(SFieldValueError, {names}, dataSet);
  return {values};
}

bool IsTextField(const TField* field) {
  switch (field->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftFmtMemo:
      return true;
    default:
      return false;
  }
}

bool FieldMatches(const TField* field, const OleVariant& key, TLocateOptions options) {
  if (VarIsClear(key)) return field->IsNull();
  if (field->IsNull()) return false;
  if (!IsTextField(field)) return field->Value() == key;
  const QString text = field->AsString();
  const QString wanted = VarToStr(key);
  const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  return (options & loPartialKey) ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
}

}  // namespace

void TDataSet::SetFieldValues(const QString& names, const OleVariant& values) {
  const std::vector<TField*> fields = GetFieldList(names);
  const std::vector<OleVariant> list = ValuesPerField(fields, values, names, this);
  for (size_t i = 0; i < fields.size(); ++i) fields[i]->SetValue(list[i]);
}

void TDataSet::CreateFields() {
  for (int i = 0; i < m_fieldDefs->Count(); ++i) {
    TFieldDef* def = m_fieldDefs->Items(i);
    if (def->DataType() != ftUnknown) def->CreateField(this);
  }
}

void TDataSet::DestroyFields() {
  while (m_fields->Count() > 0) m_fields->m_list.back()->Free();
}

void TDataSet::BindFields(bool binding) {
  m_calcFieldsSize = 0;
  m_internalCalcFields = false;
  for (TField* field : m_fields->m_list) {
    if (!binding) {
      field->m_fieldNo = 0;
    } else if (field->m_fieldKind == fkCalculated || field->m_fieldKind == fkLookup) {
      // The value must fit the calculated-field area.
      if (field->DataSize() <= 0) DatabaseErrorFmt(SInvalidCalcType, {field->DisplayName()}, this);
      if (field->m_fieldKind == fkLookup) field->CheckLookup();
      field->m_fieldNo = -1;
      field->m_offset = m_calcFieldsSize;
      m_calcFieldsSize += field->DataSize() + 1;
    } else {
      field->m_fieldNo = m_fieldDefs->Find(field->m_fieldName)->FieldNo();
      if (field->m_fieldKind == fkInternalCalc) m_internalCalcFields = true;
    }
  }
}

void TDataSet::InitFieldDefs() {
  if (IsCursorOpen())
    InternalInitFieldDefs();
  else
    OpenCursor(true);
}

void TDataSet::FreeFieldBuffers() {
  for (TField* field : m_fields->m_list) field->FreeBuffers();
}

void TDataSet::InitRecord(TRecordBuffer buffer) {
  InternalInitRecord(buffer);
  ClearCalcFields(buffer);
  SetBookmarkFlag(buffer, bfInserted);
}

void TDataSet::GetCalcFields(TRecordBuffer buffer) {
  if (m_calcFieldsSize == 0 && !m_internalCalcFields) return;
  const TDataSetState previous = SetTempState(dsCalcFields);
  m_calcBuffer = buffer;
  try {
    ClearCalcFields(buffer);
    CalculateFields(buffer);
  } catch (...) {
    RestoreState(previous);
    throw;
  }
  RestoreState(previous);
}

void TDataSet::UpdateCalcFields() {
  if (m_state != dsSetKey && m_state != dsCalcFields && (m_calcFieldsSize > 0 || m_internalCalcFields) &&
      ActiveBuffer())
    GetCalcFields(ActiveBuffer());
}

void TDataSet::CalculateFields(TRecordBuffer) {
  for (TField* field : m_fields->m_list)
    if (field->m_fieldKind == fkLookup) field->CalcLookupValue();
  DoOnCalcFields();
}

bool TDataSet::GetCalcFieldData(const uint8_t* calcArea, const TField* field, OleVariant* value) const {
  const uint8_t* place = calcArea + field->Offset();
  if (!place[0]) return false;
  if (value) *value = field->ReadNativeData(place + 1);
  return true;
}

void TDataSet::SetCalcFieldData(uint8_t* calcArea, const TField* field, const OleVariant& value) const {
  uint8_t* place = calcArea + field->Offset();
  const bool hasValue = !VarIsClear(value);
  std::fill(place, place + 1 + field->DataSize(), uint8_t(0));
  if (hasValue) field->WriteNativeData(value, place + 1);
  place[0] = hasValue;
}

// ---- The buffer window

TRecordBuffer TDataSet::Buffers(int index) const {
  if (index < 0 || index >= int(m_buffers.size()))
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_buffers[size_t(index)];
}

template <class F>
void TDataSet::ForEachDataLink(F&& visit) const {
  for (TDataSource* source : m_dataSources)
    for (TDataLink* link : source->m_dataLinks) visit(link);
}

void TDataSet::UpdateBufferCount() {
  if (!IsCursorOpen()) return;
  int count = 1;
  ForEachDataLink([&](TDataLink* link) { count = std::max(count, link->m_bufferCount); });
  SetBufferCount(count);
}

void TDataSet::SetBufferCount(int count) {
  if (count == m_bufferCount) return;
  if (count < m_bufferCount && m_recordCount > 0) {
    // Records leave at the front, as few as the links' windows allow and as
    // many as keep the active record in the window.
    int drop = m_activeRecord;
    ForEachDataLink([&](TDataLink* link) {
      if (link->m_active) drop = std::min(drop, link->m_firstRecord);
    });
    drop = std::max(drop, m_activeRecord - count + 1);
    std::rotate(m_buffers.begin(), m_buffers.begin() + drop, m_buffers.end());
    m_activeRecord -= drop;
    m_recordCount = std::min(m_recordCount - drop, count);
    m_currentRecord -= drop;
    if (m_currentRecord < 0 || m_currentRecord >= m_recordCount) m_currentRecord = -1;
    ShiftLinks(-drop);
  }
  // Buffers past the records are free; the one after the last is the spare.
  while (int(m_buffers.size()) > count + 1) {
    FreeRecordBuffer(m_buffers.back());
    m_buffers.pop_back();
  }
  while (int(m_buffers.size()) < count + 1) m_buffers.push_back(AllocRecordBuffer());
  m_bufferCount = count;
  GetNextRecords();
  if (m_recordCount < m_bufferCount) ShiftLinks(GetPriorRecords());
}

void TDataSet::FreeBuffers() {
  for (TRecordBuffer& buffer : m_buffers) FreeRecordBuffer(buffer);
  m_buffers.clear();
  m_bufferCount = 0;
  m_calcBuffer = nullptr;
  ForEachDataLink([](TDataLink* link) { link->m_firstRecord = 0; });
}

void TDataSet::ShiftLinks(int distance) {
  if (distance == 0) return;
  ForEachDataLink([&](TDataLink* link) {
    if (!link->m_active) return;
    link->m_firstRecord += distance;
    link->UpdateRange();
  });
}

void TDataSet::MoveBuffer(int from, int to) {
  auto begin = m_buffers.begin();
  if (from < to)
    std::rotate(begin + from, begin + from + 1, begin + to + 1);
  else if (from > to)
    std::rotate(begin + to, begin + from, begin + from + 1);
}

void TDataSet::ClearBuffers() {
  m_recordCount = 0;
  m_activeRecord = 0;
  m_currentRecord = -1;
  m_bof = true;
  m_eof = true;
}

void TDataSet::ActivateBuffers() {
  m_recordCount = 1;
  m_activeRecord = 0;
  m_currentRecord = 0;
  m_bof = false;
  m_eof = false;
}

void TDataSet::SetCurrentRecord(int index) {
  if (m_currentRecord == index) return;
  TRecordBuffer buffer = m_buffers[size_t(index)];
  switch (GetBookmarkFlag(buffer)) {
    case bfCurrent:
    case bfInserted:
      InternalSetToRecord(buffer);
      break;
    case bfBOF:
      InternalFirst();
      break;
    case bfEOF:
      InternalLast();
      break;
  }
  m_currentRecord = index;
}

void TDataSet::UpdateCursorPos() {
  if (m_recordCount > 0) SetCurrentRecord(m_activeRecord);
}

// The fetches keep the active record on its record while that stays in the
// window (MoveBy places it itself). A fetch into a full window moves every
// record one place; MoveBy reports that to the links.
bool TDataSet::GetNextRecord() {
  if (m_recordCount > 0) {
    // An inserted row not posted yet has no place in the cursor to go on from.
    if (GetBookmarkFlag(m_buffers[size_t(m_recordCount - 1)]) == bfInserted) return false;
    SetCurrentRecord(m_recordCount - 1);
  }
  if (GetRecord(m_buffers[size_t(m_recordCount)], gmNext, true) != grOK) {
    CursorPosChanged();
    return false;
  }
  if (m_recordCount == 0) {
    ActivateBuffers();
  } else if (m_recordCount < m_bufferCount) {
    ++m_recordCount;
  } else {
    MoveBuffer(0, m_recordCount);
    m_activeRecord = std::max(0, m_activeRecord - 1);
  }
  m_currentRecord = m_recordCount - 1;
  return true;
}

bool TDataSet::GetPriorRecord() {
  if (m_recordCount > 0) SetCurrentRecord(0);
  if (GetRecord(m_buffers[size_t(m_recordCount)], gmPrior, true) != grOK) {
    CursorPosChanged();
    return false;
  }
  if (m_recordCount == 0) {
    ActivateBuffers();
  } else {
    MoveBuffer(m_recordCount, 0);
    if (m_recordCount < m_bufferCount) ++m_recordCount;
    m_activeRecord = std::min(m_activeRecord + 1, m_recordCount - 1);
  }
  m_currentRecord = 0;
  return true;
}

int TDataSet::GetNextRecords() {
  int count = 0;
  while (m_recordCount < m_bufferCount && GetNextRecord()) ++count;
  return count;
}

int TDataSet::GetPriorRecords() {
  int count = 0;
  while (m_recordCount < m_bufferCount && GetPriorRecord()) ++count;
  return count;
}

void TDataSet::Resync(TResyncMode mode) {
  if (m_buffers.empty()) return;
  TRecordBuffer spare = m_buffers[size_t(m_recordCount)];
  if (mode & rmExact) {
    CursorPosChanged();
    if (GetRecord(spare, gmCurrent, true) != grOK) DatabaseError(SRecordNotFound, this);
  } else if (GetRecord(spare, gmCurrent, false) != grOK && GetRecord(spare, gmNext, false) != grOK &&
             GetRecord(spare, gmPrior, false) != grOK) {
    ClearBuffers();
    DataEvent(deDataSetChange);
    return;
  }
  // As many records before it as before the active one (mid-window with rmCenter).
  int before = (mode & rmCenter) ? (m_bufferCount - 1) / 2 : m_activeRecord;
  MoveBuffer(m_recordCount, 0);
  ActivateBuffers();
  try {
    while (before > 0 && GetPriorRecord()) --before;
    GetNextRecords();
    GetPriorRecords();
  } catch (...) {
    DataEvent(deDataSetChange);
    throw;
  }
  DataEvent(deDataSetChange);
}

// ---- Navigation

bool TDataSet::IsEmpty() const {
  CheckActive();
  return m_recordCount == 0;
}

void TDataSet::First() { GoToEnd(false); }

void TDataSet::Last() { GoToEnd(true); }

// The window is filled from the first record onwards, or from the last backwards.
void TDataSet::GoToEnd(bool last) {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  auto finish = [&] {
    (last ? m_eof : m_bof) = true;
    DataEvent(deDataSetChange);
    DoAfterScroll();
  };
  try {
    if (last) {
      InternalLast();
      GetPriorRecords();
    } else {
      InternalFirst();
      GetNextRecords();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  if (!((distance > 0 && !m_eof) || (distance < 0 && !m_bof))) return 0;
  DoBeforeScroll();
  m_bof = false;
  m_eof = false;
  int moved = 0;
  int shift = 0;  // places the buffered records moved
  auto finish = [&] {
    DataEvent(deDataSetScroll, {nullptr, shift});
    DoAfterScroll();
  };
  try {
    for (; distance > 0; --distance, ++moved) {
      if (m_activeRecord < m_recordCount - 1) {
        ++m_activeRecord;
        continue;
      }
      const bool full = m_recordCount == m_bufferCount;
      if (!GetNextRecord()) {
        m_eof = true;
        break;
      }
      if (full) --shift;
      m_activeRecord = m_recordCount - 1;
    }
    for (; distance < 0; ++distance, --moved) {
      if (m_activeRecord > 0) {
        --m_activeRecord;
        continue;
      }
      if (!GetPriorRecord()) {
        m_bof = true;
        break;
      }
      ++shift;
      m_activeRecord = 0;
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return moved;
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  UpdateCursorPos();
  InternalRefresh();
  Resync({});
}

// ---- Bookmarks

bool TDataSet::BookmarkAvailable() const {
  CheckActive();
  return (m_state == dsBrowse || m_state == dsEdit || m_state == dsInsert) && m_recordCount > 0 &&
         GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

TBookmark TDataSet::GetBookmark() const {
  if (!BookmarkAvailable() || m_bookmarkSize <= 0) return {};
  TBookmark bookmark(m_bookmarkSize, '\0');
  GetBookmarkData(ActiveBuffer(), reinterpret_cast<uint8_t*>(bookmark.data()));
  return bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  if (bookmark.isEmpty()) return;
  CheckBrowseMode();
  DoBeforeScroll();
  InternalGotoBookmark(bookmark);
  Resync(rmExact | rmCenter);
  DoAfterScroll();
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  return Active() && m_bookmarkSize > 0 && bookmark.size() == m_bookmarkSize;
}

int TDataSet::CompareBookmarks(const TBookmark& bookmark1, const TBookmark& bookmark2) const {
  if (bookmark1.isEmpty() || bookmark2.isEmpty()) return int(!bookmark1.isEmpty()) - int(!bookmark2.isEmpty());
  const int order = CompareBookmarkData(bookmark1, bookmark2);
  return (order > 0) - (order < 0);
}

// ---- Editing

void TDataSet::CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& errorEvent) {
  for (;;) {
    try {
      UpdateCursorPos();
      operation();
      return;
    } catch (EDatabaseError& error) {
      TDataAction action = daFail;
      if (errorEvent) errorEvent(this, error, action);
      if (action == daFail) throw;
      if (action == daAbort) throw EAbort();
    }
  }
}

void TDataSet::UpdateRecord() {
  if (!IsEditMode(m_state)) DatabaseError(SNotEditing, this);
  DataEvent(deUpdateRecord);
}

void TDataSet::Edit() {
  if (m_state == dsEdit || m_state == dsInsert) return;
  if (m_recordCount == 0) {
    Insert();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeEdit();
  CheckOperation([this] { InternalEdit(); }, OnEditError);
  GetCalcFields(ActiveBuffer());
  SetState(dsEdit);
  DataEvent(deRecordChange);
  DoAfterEdit();
}

void TDataSet::BeginInsertAppend() {
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeInsert();
  DoBeforeScroll();
}

void TDataSet::EndInsertAppend() {
  SetState(dsInsert);
  try {
    DoOnNewRecord();
  } catch (...) {
    AbandonInsert();
    throw;
  }
  m_modified = false;
  DataEvent(deDataSetChange);
  DoAfterInsert();
  DoAfterScroll();
}

// Back to the record the new row was started from, after a failure.
void TDataSet::AbandonInsert() {
  UpdateCursorPos();
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync({});
}

void TDataSet::Insert() {
  BeginInsertAppend();
  const TBookmark before = GetBookmark();
  MoveBuffer(m_recordCount, m_activeRecord);
  TRecordBuffer buffer = ActiveBuffer();
  try {
    InitRecord(buffer);
  } catch (...) {
    MoveBuffer(m_activeRecord, m_recordCount);  // the window as it was
    CursorPosChanged();
    throw;
  }
  CursorPosChanged();
  // The new row remembers the record it stands before.
  if (m_recordCount == 0)
    SetBookmarkFlag(buffer, bfBOF);
  else if (!before.isEmpty())
    SetBookmarkData(buffer, reinterpret_cast<const uint8_t*>(before.constData()));
  if (m_recordCount < m_bufferCount) ++m_recordCount;
  try {
    InternalInsert();
  } catch (...) {
    AbandonInsert();
    throw;
  }
  EndInsertAppend();
}

void TDataSet::Append() {
  BeginInsertAppend();
  const TBookmark before = GetBookmark();
  ClearBuffers();
  TRecordBuffer buffer = m_buffers[0];
  try {
    InitRecord(buffer);
  } catch (...) {
    // The window is gone already: it is read again around the former record.
    try {
      if (!before.isEmpty()) InternalGotoBookmark(before);
      Resync({});
    } catch (...) {
      ClearBuffers();
    }
    throw;
  }
  SetBookmarkFlag(buffer, bfEOF);
  m_recordCount = 1;
  m_bof = false;
  try {
    GetPriorRecords();
    InternalInsert();
  } catch (...) {
    AbandonInsert();
    throw;
  }
  EndInsertAppend();
}

void TDataSet::PostWith(const std::function<void()>& write) {
  DataEvent(deCheckBrowseMode);
  DoBeforePost();
  CheckOperation(write, OnPostError);
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync({});
  DoAfterPost();
}

void TDataSet::Post() {
  UpdateRecord();
  if (m_state == dsEdit || m_state == dsInsert) PostWith([this] { InternalPost(); });
}

void TDataSet::Cancel() {
  if (m_state != dsEdit && m_state != dsInsert) return;
  DataEvent(deCheckBrowseMode);
  DoBeforeCancel();
  const bool scrolls = m_state == dsInsert;
  if (scrolls) DoBeforeScroll();
  UpdateCursorPos();
  InternalCancel();
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync({});
  DoAfterCancel();
  if (scrolls) DoAfterScroll();
}

void TDataSet::Delete() {
  CheckActive();
  if (m_state == dsInsert || m_state == dsSetKey) {
    Cancel();
    return;
  }
  if (m_recordCount == 0) DatabaseError(SDataSetEmpty, this);
  CheckCanModify();
  DataEvent(deCheckBrowseMode);
  DoBeforeDelete();
  DoBeforeScroll();
  CheckOperation([this] { InternalDelete(); }, OnDeleteError);
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync({});
  DoAfterDelete();
  DoAfterScroll();
}

void TDataSet::SetFields(const std::vector<OleVariant>& values) {
  const int count = std::min(int(values.size()), m_fields->Count());
  for (int i = 0; i < count; ++i) m_fields->Fields(i)->SetValue(values[size_t(i)]);
}

void TDataSet::AddRecord(const std::vector<OleVariant>& values, bool append) {
  if (append)
    Append();
  else
    Insert();
  try {
    SetFields(values);
    UpdateRecord();
    PostWith([&] { InternalAddRecord(ActiveBuffer(), append); });
  } catch (...) {
    // The row was never written: leave insert mode, then report.
    if (m_state == dsInsert) Cancel();
    throw;
  }
}

void TDataSet::InsertRecord(const std::vector<OleVariant>& values) { AddRecord(values, false); }

void TDataSet::AppendRecord(const std::vector<OleVariant>& values) { AddRecord(values, true); }

// ---- Searching

// Walks the records from the first into the spare buffer without moving the
// window or firing events. While atMatch runs, the fields read the match
// (dsCalcFields with the spare as the calculation buffer); the cursor stays
// on it after, and the window knows the cursor moved.
bool TDataSet::FindRecord(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options,
                          const std::function<void()>& atMatch) {
  CheckBrowseMode();
  const std::vector<TField*> fields = GetFieldList(keyFields);
  const std::vector<OleVariant> keys = ValuesPerField(fields, keyValues, keyFields, this);
  if (IsEmpty()) return false;
  TRecordBuffer buffer = m_buffers[size_t(m_recordCount)];
  TRecordBuffer savedCalcBuffer = m_calcBuffer;
  const TDataSetState previous = SetTempState(dsCalcFields);
  bool found = false;
  try {
    CursorPosChanged();
    InternalFirst();
    while (!found && GetRecord(buffer, gmNext, true) == grOK) {
      m_calcBuffer = buffer;
      found = true;
      for (size_t i = 0; found && i < fields.size(); ++i) found = FieldMatches(fields[i], keys[i], options);
    }
    if (found && atMatch) atMatch();
  } catch (...) {
    m_calcBuffer = savedCalcBuffer;
    RestoreState(previous);
    throw;
  }
  m_calcBuffer = savedCalcBuffer;
  RestoreState(previous);
  return found;
}

bool TDataSet::Locate(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options) {
  if (!FindRecord(keyFields, keyValues, options, {})) return false;
  DoBeforeScroll();
  Resync(rmExact | rmCenter);
  DoAfterScroll();
  return true;
}

OleVariant TDataSet::Lookup(const QString& keyFields, const OleVariant& keyValues, const QString& resultFields) {
  CheckActive();
  GetFieldList(resultFields);
  OleVariant result = OleVariant::Null();
  FindRecord(keyFields, keyValues, {}, [&] { result = FieldValues(resultFields); });
  return result;
}

// ---- Controls and events

void TDataSet::DisableControls() {
  if (m_disableCount == 0) {
    m_disableState = m_state;
    m_enableEvent = deDataSetChange;
  }
  ++m_disableCount;
}

void TDataSet::EnableControls() {
  if (m_disableCount == 0) return;
  if (--m_disableCount > 0) return;
  if (m_disableState != m_state) DataEvent(deUpdateState);
  if (m_disableState != dsInactive && m_state != dsInactive) DataEvent(m_enableEvent);
}

void TDataSet::DataEvent(TDataEvent event, TDataEventInfo info) {
  if (m_designer) m_designer->DataEvent(event, info);
  switch (event) {
    case deFieldChange:
      if (info.field && (info.field->FieldKind() == fkData || info.field->FieldKind() == fkInternalCalc))
        m_modified = true;
      if (m_autoCalcFields) UpdateCalcFields();
      if (info.field) info.field->Change();
      break;
    case dePropertyChange:
      m_fieldDefs->SetUpdated(false);
      break;
    default:
      break;
  }
  if (!ControlsDisabled()) {
    // By index: a handler may take a source away.
    for (size_t i = 0; i < m_dataSources.size(); ++i) m_dataSources[i]->DataEvent(event, info);
  } else if ((event == deUpdateState && m_state == dsInactive) || event == deLayoutChange) {
    m_enableEvent = deLayoutChange;
  }
}

void TDataSet::AddDataSource(TDataSource* source) {
  m_dataSources.push_back(source);
  source->m_dataSet = this;
  UpdateBufferCount();
  source->UpdateState();
}

void TDataSet::RemoveDataSource(TDataSource* source) {
  source->m_dataSet = nullptr;
  m_dataSources.erase(std::remove(m_dataSources.begin(), m_dataSources.end(), source), m_dataSources.end());
  source->UpdateState();
  UpdateBufferCount();
}

bool TDataSet::IsLinkedTo(const TDataSource* source) const {
  std::vector<const TDataSet*> seen;
  while (source && source->DataSet()) {
    const TDataSet* dataSet = source->DataSet();
    if (dataSet == this) return true;
    // A chain that runs in a circle without this dataset ends here.
    if (std::find(seen.begin(), seen.end(), dataSet) != seen.end()) return false;
    seen.push_back(dataSet);
    source = dataSet->GetDataSource();
  }
  return false;
}

// ---- TDataSetDesigner

TDataSetDesigner::TDataSetDesigner(TDataSet* dataSet) : m_dataSet(dataSet) {
  if (dataSet->m_designer) throw EInvalidOperation(QStringLiteral("The dataset has a designer already"));
  dataSet->m_designer = this;
}

TDataSetDesigner::~TDataSetDesigner() {
  if (m_dataSet && m_dataSet->m_designer == this) m_dataSet->m_designer = nullptr;
}

void TDataSetDesigner::BeginDesign() {
  if (m_designing) return;
  m_designing = true;
  m_saveActive = m_dataSet->Active();
  if (m_saveActive) m_dataSet->Close();
  m_dataSet->DisableControls();
}

void TDataSetDesigner::EndDesign() {
  if (!m_designing) return;
  m_designing = false;
  m_dataSet->EnableControls();
  if (m_saveActive) m_dataSet->Open();
}

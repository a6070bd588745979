/*
 * Presents the points of a chart series as records of a dataset. Opening numbers the records from
 * 1 in m_bookmarks, and m_current is a position in that list, from -1 before the first to the
 * count after the last. GetRecord moves the position and copies one point into a TRecord, and
 * fields then read and write that buffer alone. Only deletion reaches back into the series. The
 * dataset does not own the series, so it registers for a notice of its destruction and closes when
 * that comes.
 */
#include "charts/OVSeriesDataset_CMP.h"

#include <algorithm>
#include <cstring>

#include "foundation/OVDateFunc_UNT.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/DBFields.h"

namespace {

// Sizes the Label field and also cuts the text in GetRecord and SetFieldData, so a label never
// exceeds its field.
constexpr int kLabelSize = 128;
// Field numbers start at 1 and follow the order of the Add calls in InternalInitFieldDefs;
// changing one means changing the other.
enum : int { kColorField = 1, kXField = 2, kYField = 3, kLabelField = 4, kFirstFurtherField = 5 };

bool IsDateTimeType(TFieldType type) { return type == ftDate || type == ftTime || type == ftDateTime; }

}  // namespace

// Buffers handed to the base class are really pointers to this struct. It holds a vector and a
// QString, so it has to be made with new and freed with delete, never copied or cleared as raw
// bytes.
struct TOVSeriesDataset::TRecord {
  uint32_t color = 0;
  double x = 0;
  // Entry i - 1 belongs to value list i, since list 0 is kept in x.
  std::vector<double> values;  // the value lists from the second (Y) on
  QString label;
  std::vector<uint8_t> calc;  // the calculated fields' area
  // The record's number from m_bookmarks, which stays the same when earlier records are deleted,
  // unlike its position.
  int32_t bookmark = 0;
  TBookmarkFlag flag = bfCurrent;
};

TOVSeriesDataset::TOVSeriesDataset(TComponent* owner) : TDataSet(owner) {}

TOVSeriesDataset::~TOVSeriesDataset() {
  // Has to happen here: once the base destructor runs, virtual calls no longer reach this class's
  // InternalClose.
  CloseBeforeDestroy();
  if (m_series) m_series->RemoveFreeNotification(this);
}

void TOVSeriesDataset::SetSeries(TChartSeries* series) {
  // Read before Close, which would make the answer false.
  const bool wasOpen = Active();
  Close();
  // Passing the series already set keeps its registration, and an open dataset simply reopens and
  // counts the points afresh.
  if (m_series && m_series != series) m_series->RemoveFreeNotification(this);
  m_series = series;
  if (m_series) m_series->FreeNotification(this);
  InternalInitFieldDefs();
  if (wasOpen && m_series) Open();
}

void TOVSeriesDataset::Notification(TComponent* component, TOperation operation) {
  TDataSet::Notification(component, operation);
  if (operation == opRemove && component == m_series) {
    // The series is going: nothing of it may be read again.
    m_series->RemoveFreeNotification(this);
    // Cleared before SetSeries, so the close inside it cannot touch the dying series. With nullptr
    // passed, the dataset stays closed and loses its field definitions.
    m_series = nullptr;
    SetSeries(nullptr);
  }
}

// ---- opening and closing

void TOVSeriesDataset::InternalInitFieldDefs() {
  FieldDefs().Clear();
  if (!m_series) return;
  // The code below reads lists 0 and 1 directly, so a series must have at least X and Y lists.
  const auto& lists = m_series->ValuesLists();
  auto type = [](const TChartValueList& list) { return list.DateTime() ? ftDateTime : ftFloat; };
  auto named = [](const TChartValueList& list, const QString& otherwise) {
    return list.Name().isEmpty() ? otherwise : list.Name();
  };
  FieldDefs().Add(QStringLiteral("Color"), ftInteger, 0, false);
  FieldDefs().Add(named(*lists[0], QStringLiteral("X")), type(*lists[0]), 0, false);
  FieldDefs().Add(named(*lists[1], QStringLiteral("Y")), type(*lists[1]), 0, false);
  FieldDefs().Add(QStringLiteral("Label"), ftString, kLabelSize, false);
  // Further lists come after Label, so list 2 becomes field number 5, called "Value2" if it has no
  // name.
  for (size_t i = 2; i < lists.size(); ++i)
    FieldDefs().Add(named(*lists[i], QStringLiteral("Value%1").arg(i)), type(*lists[i]), 0, false);
}

void TOVSeriesDataset::InternalOpen() {
  if (!m_series) DatabaseError(QStringLiteral("No Series assigned!"), this);
  int count = m_series->Count();
  // The handler may replace the count; a negative result is treated as 0 below.
  if (OnGetValueCount) OnGetValueCount(this, m_series, count);
  m_bookmarks.resize(size_t(std::max(count, 0)));
  // Three points get the numbers 1, 2, 3, and deleting the second leaves 1, 3. No record has 0,
  // which CompareBookmarkData uses for an unusable bookmark.
  for (size_t i = 0; i < m_bookmarks.size(); ++i) m_bookmarks[i] = int32_t(i + 1);
  m_current = -1;
  SetBookmarkSize(sizeof(int32_t));
  InternalInitFieldDefs();
  if (DefaultFields()) CreateFields();
  // Binding needs the fields created just above, and the text handlers are set on those same
  // fields.
  BindFields(true);
  HandleDateTimeTexts();
  // Set last, so IsCursorOpen turns true only once the steps before it have succeeded.
  m_open = true;
}

void TOVSeriesDataset::HandleDateTimeTexts() {
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields()[i];
    // A field that already has either handler is left alone, which keeps the application's own
    // formatting and skips fields handled at an earlier opening.
    if (!IsDateTimeType(field->DataType()) || field->OnGetText || field->OnSetText) continue;
    field->OnGetText = [](TField* sender, QString& text, bool) {
      if (sender->IsNull()) {
        text.clear();
        return;
      }
      text = sender->DataType() == ftDate ? SysDateToDateStr(sender->AsDateTime()) : SysDateToStr(sender->AsDateTime());
    };
    field->OnSetText = [](TField* sender, const QString& text) {
      if (text.isEmpty())
        sender->Clear();
      else
        sender->SetAsDateTime(StrToSysDate(text, true));
    };
  }
}

void TOVSeriesDataset::InternalClose() {
  m_bookmarks.clear();
  // Fields are unbound before they are destroyed, the reverse of InternalOpen.
  BindFields(false);
  if (DefaultFields()) DestroyFields();
  SetBookmarkSize(0);
  m_current = -1;
  m_open = false;
}

// ---- records

TRecordBuffer TOVSeriesDataset::AllocRecordBuffer() {
  auto* record = new TRecord;
  // The area is sized once per buffer from the current CalcFieldsSize; ClearCalcFields only zeroes
  // it.
  record->calc.assign(size_t(CalcFieldsSize()), 0);
  return reinterpret_cast<TRecordBuffer>(record);
}

void TOVSeriesDataset::FreeRecordBuffer(TRecordBuffer& buffer) {
  delete Record(buffer);
  buffer = nullptr;
}

void TOVSeriesDataset::InternalInitRecord(TRecordBuffer buffer) {
  TRecord* record = Record(buffer);
  record->color = 0;
  record->x = 0;
  // One entry for each list after X: a series with three lists gets two zeros here.
  record->values.assign(m_series ? m_series->ValuesLists().size() - 1 : 0, 0.0);
  record->label.clear();
  ClearCalcFields(buffer);
}

void TOVSeriesDataset::ClearCalcFields(TRecordBuffer buffer) {
  std::fill(Record(buffer)->calc.begin(), Record(buffer)->calc.end(), uint8_t(0));
}

// The handler receives the record number from 1, but index is a point from 0: position 4 arrives
// as record 5 with index 4 preset. Without a handler, position and point are the same, which holds
// after a deletion because InternalDelete shortens both lists.
int TOVSeriesDataset::ValueIndex(int position) {
  int index = position;
  if (OnGetValueIdx) OnGetValueIdx(this, position + 1, m_series, index);
  return index;
}

TGetResult TOVSeriesDataset::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
  auto failed = [&] {
    if (doCheck) DatabaseError(QStringLiteral("No Records"), this);
    return grError;
  };
  if (!m_series) return failed();
  const int count = int(m_bookmarks.size());
  if (count < 1) return grEOF;
  switch (mode) {
    case gmCurrent:
      if (m_current < 0 || m_current >= count) return failed();
      break;
    case gmNext:
      // InternalFirst leaves -1, so the first gmNext lands on 0. With three records, position 2
      // gives grEOF and does not move.
      if (m_current >= count - 1) return grEOF;
      ++m_current;
      break;
    case gmPrior:
      // InternalLast leaves the count, so the first gmPrior lands on the last record.
      if (m_current <= 0) return grBOF;
      --m_current;
      break;
  }
  const int point = ValueIndex(m_current);
  TRecord* record = Record(buffer);
  const auto& lists = m_series->ValuesLists();
  record->color = uint32_t(m_series->ValueColor(point));
  record->x = lists[0]->Value(point);
  record->values.resize(lists.size() - 1);
  for (size_t i = 1; i < lists.size(); ++i) record->values[i - 1] = lists[i]->Value(point);
  record->label = m_series->XLabel(point).left(kLabelSize);
  record->bookmark = m_bookmarks[size_t(m_current)];
  record->flag = bfCurrent;
  // Runs after the point's values are in the buffer, since calculated fields may be worked out
  // from them.
  GetCalcFields(buffer);
  return grOK;
}

TRecordBuffer TOVSeriesDataset::StateBuffer() const {
  switch (State()) {
    // An empty dataset has no record to show while browsing, but an insert into it does have a
    // buffer, so only this state checks IsEmpty.
    case dsBrowse: return IsEmpty() ? nullptr : ActiveBuffer();
    case dsEdit:
    case dsInsert: return ActiveBuffer();
    case dsCalcFields: return CalcBuffer();
    default: return nullptr;
  }
}

bool TOVSeriesDataset::GetFieldData(const TField* field, OleVariant* value) {
  TRecordBuffer buffer = StateBuffer();
  if (!buffer) return false;
  TRecord* record = Record(buffer);
  // Calculated fields have negative numbers and live in the separate calc area.
  if (field->FieldNo() < 0) return GetCalcFieldData(record->calc.data(), field, value);
  const int number = field->FieldNo();
  const bool dateTime = IsDateTimeType(field->DataType());
  auto give = [&](double v) {
    // A null value pointer means the caller only asks whether the field holds something.
    if (value) *value = dateTime ? OleVariant::FromDate(v) : OleVariant(v);
    return true;
  };
  if (number == kColorField) {
    if (value) *value = OleVariant(int32_t(record->color));
    return true;
  }
  if (number == kXField) return give(record->x);
  if (number == kLabelField) {
    // An empty label reads as null, whereas colour and the numeric fields always report a value.
    if (record->label.isEmpty()) return false;
    if (value) *value = OleVariant(record->label);
    return true;
  }
  // Y is the first of the values, the further lists follow.
  const size_t list = number == kYField ? 0 : size_t(number - kFirstFurtherField + 1);
  // Field 3 gives list 0, and field 5 gives 5 - 5 + 1 = 1, the entry after Y. Numbers beyond the
  // record's lists report no value.
  if (number < kYField || list >= record->values.size()) return false;
  return give(record->values[list]);
}

void TOVSeriesDataset::SetFieldData(TField* field, const OleVariant& value) {
  TRecordBuffer buffer = StateBuffer();
  if (!buffer) return;
  TRecord* record = Record(buffer);
  if (field->FieldNo() < 0) {
    SetCalcFieldData(record->calc.data(), field, value);
  } else {
    const int number = field->FieldNo();
    // The record has no null marks, so clearing a field stores 0 or an empty label, and a cleared
    // number reads back as 0.
    const bool none = VarIsClear(value) || value.IsNull();
    const double v = none ? 0.0 : IsDateTimeType(field->DataType()) ? value.ToDate() : value.ToDouble();
    if (number == kColorField) record->color = none ? 0u : uint32_t(value.ToInteger());
    else if (number == kXField) record->x = v;
    else if (number == kLabelField) record->label = none ? QString() : value.ToString().left(kLabelSize);
    else if (const size_t list = number == kYField ? 0 : size_t(number - kFirstFurtherField + 1);
             number >= kYField && list < record->values.size())
      record->values[list] = v;
  }
  // No change is announced while calculated fields are being filled, as that is part of loading a
  // record and not an edit.
  if (State() != dsCalcFields) DataEvent(deFieldChange, {field});
}

void TOVSeriesDataset::InternalDelete() {
  if (m_current < 0 || m_current >= int(m_bookmarks.size())) return;
  // The point is looked up and deleted before the bookmark goes, while m_current still names the
  // record.
  m_series->Delete(ValueIndex(m_current));
  m_bookmarks.erase(m_bookmarks.begin() + m_current);
  // The position now names the following record. After deleting the last of three it steps from 2
  // to 1, and after deleting the only one to -1.
  if (m_current >= int(m_bookmarks.size())) --m_current;
}

// ---- bookmarks and positions

void TOVSeriesDataset::GetBookmarkData(TRecordBuffer buffer, uint8_t* data) const {
  // Copied bytewise because data is a plain byte pointer; the length must equal the size given to
  // SetBookmarkSize.
  std::memcpy(data, &Record(buffer)->bookmark, sizeof(int32_t));
}
void TOVSeriesDataset::SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) {
  std::memcpy(&Record(buffer)->bookmark, data, sizeof(int32_t));
}
TBookmarkFlag TOVSeriesDataset::GetBookmarkFlag(TRecordBuffer buffer) const { return Record(buffer)->flag; }
void TOVSeriesDataset::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) { Record(buffer)->flag = flag; }

// Returns -1 for a number that is not in the list, such as that of a deleted record.
int TOVSeriesDataset::PositionOf(int32_t bookmark) const {
  const auto it = std::find(m_bookmarks.begin(), m_bookmarks.end(), bookmark);
  return it == m_bookmarks.end() ? -1 : int(it - m_bookmarks.begin());
}

int TOVSeriesDataset::CompareBookmarkData(const TBookmark& a, const TBookmark& b) const {
  int32_t first = 0, second = 0;
  // A bookmark of the wrong size stays 0, gets position -1 and so sorts before every existing
  // record.
  if (a.size() == int(sizeof first)) std::memcpy(&first, a.constData(), sizeof first);
  if (b.size() == int(sizeof second)) std::memcpy(&second, b.constData(), sizeof second);
  return PositionOf(first) - PositionOf(second);
}

void TOVSeriesDataset::InternalGotoBookmark(const TBookmark& bookmark) {
  int32_t value = 0;
  if (bookmark.size() == int(sizeof value)) std::memcpy(&value, bookmark.constData(), sizeof value);
  const int position = bookmark.size() == int(sizeof value) ? PositionOf(value) : -1;
  // DatabaseError raises, so m_current keeps its old value when the bookmark is unknown.
  if (position < 0) DatabaseError(QStringLiteral("Bookmark not found"), this);
  m_current = position;
}

void TOVSeriesDataset::InternalSetToRecord(TRecordBuffer buffer) {
  InternalGotoBookmark(TBookmark(reinterpret_cast<const char*>(&Record(buffer)->bookmark), sizeof(int32_t)));
}

// Counts the records numbered at opening less those deleted; points added to the series later
// appear after reopening.
int TOVSeriesDataset::GetRecordCount() const { return int(m_bookmarks.size()); }

int TOVSeriesDataset::GetRecNo() const {
  const_cast<TOVSeriesDataset*>(this)->UpdateCursorPos();
  // The position before the first record is reported as record 1 when there are records, and as 0
  // when there are none.
  if (m_current == -1 && !m_bookmarks.empty()) return 1;
  return m_current + 1;
}

void TOVSeriesDataset::SetRecNo(int recNo) {
  if (recNo < 1 || recNo > int(m_bookmarks.size())) return;
  // Settles a pending edit or insert before the position moves; Resync then refills the buffers
  // around the new record.
  CheckBrowseMode();
  m_current = recNo - 1;
  Resync({});
}

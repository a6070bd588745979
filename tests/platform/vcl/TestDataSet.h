#pragma once
// A small in-memory dataset for the contract tests of the dataset base: rows
// of variants with a stable id (the 4-byte bookmark), a cursor that stands on
// a row or on one of the two cracks (-1 before the first, Count after the
// last), and hooks that make its steps fail on demand.

#include <QtCore/QStringList>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBLinks.h"

struct TTestColumn {
  QString name;
  TFieldType type = ftInteger;
  bool required = false;
};

struct TTestRow {
  int32_t id = 0;
  std::vector<OleVariant> values;
};

class TTestDataSet : public TDataSet {
  OV_CLASS(TTestDataSet, TDataSet)
 public:
  explicit TTestDataSet(TComponent* owner = nullptr) : TDataSet(owner) {}
  ~TTestDataSet() override { CloseBeforeDestroy(); }

  std::vector<TTestColumn> columns{{"ID", ftInteger}, {"Name", ftString}};
  std::vector<TTestRow> rows;
  bool readOnly = false;
  TDataSource* masterSource = nullptr;
  // Protocol calls worth checking ("InternalPost", "InternalAddRecord append" ...).
  QStringList calls;
  // Run at the start of the step they name; a throw makes the step fail.
  std::function<void()> onInternalOpen, onInternalPost, onInternalDelete, onInternalEdit, onInitRecord;
  std::function<void(TRecordBuffer)> onCalculate;

  // Rows 1..count with values (n, "row n").
  void Fill(int count) {
    for (int i = 1; i <= count; ++i) AddRow({i, QStringLiteral("row %1").arg(i)});
  }
  int32_t AddRow(std::vector<OleVariant> values, int position = -1) {
    TTestRow row{m_nextId++, std::move(values)};
    row.values.resize(columns.size());
    if (position < 0 || position > int(rows.size())) position = int(rows.size());
    rows.insert(rows.begin() + position, row);
    return row.id;
  }
  int PositionOf(int32_t id) const {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].id == id) return int(i);
    return -1;
  }
  // The id a bookmark of this dataset carries.
  static int32_t IdOf(const TBookmark& bookmark) {
    int32_t id = -1;
    if (bookmark.size() == int(sizeof id)) std::memcpy(&id, bookmark.constData(), sizeof id);
    return id;
  }
  static TBookmark BookmarkOf(int32_t id) { return TBookmark(reinterpret_cast<const char*>(&id), sizeof id); }

  // The detail side of a master link: the master's dataset must not lead back here.
  void SetMasterSource(TDataSource* source) {
    if (source && IsLinkedTo(source)) DatabaseError(SCircularDataLink, this);
    masterSource = source;
  }
  TDataSource* GetDataSource() const override { return masterSource; }

  bool BookmarkValid(const TBookmark& bookmark) const override {
    return TDataSet::BookmarkValid(bookmark) && PositionOf(IdOf(bookmark)) >= 0;
  }
  void SetRecNo(int recNo) override {
    CheckBrowseMode();
    if (recNo < 1 || recNo > int(rows.size()) || recNo == RecNo()) return;
    DoBeforeScroll();
    m_cursor = recNo - 1;
    Resync(rmCenter);
    DoAfterScroll();
  }

  using TDataSet::ActiveBuffer;
  using TDataSet::BufferCount;
  using TDataSet::BufferedRecordCount;
  using TDataSet::CalcBuffer;
  using TDataSet::SetTempState;
  using TDataSet::RestoreState;

  // The id of the row in a record buffer.
  static int32_t IdIn(TRecordBuffer buffer) { return Record(buffer)->id; }

 protected:
  struct TTestRecord {
    int32_t id = -1;
    TBookmarkFlag flag = bfCurrent;
    std::vector<OleVariant> values;
    std::vector<uint8_t> calc;  // the calculated-field area
  };
  static TTestRecord* Record(TRecordBuffer buffer) { return reinterpret_cast<TTestRecord*>(buffer); }

  TRecordBuffer AllocRecordBuffer() override {
    auto* record = new TTestRecord;
    record->calc.assign(size_t(CalcFieldsSize()), 0);
    return reinterpret_cast<TRecordBuffer>(record);
  }
  void FreeRecordBuffer(TRecordBuffer& buffer) override {
    delete Record(buffer);
    buffer = nullptr;
  }

  TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override {
    const int count = int(rows.size());
    for (;;) {
      switch (mode) {
        case gmNext:
          if (m_cursor + 1 >= count) {
            m_cursor = count;
            return grEOF;
          }
          ++m_cursor;
          break;
        case gmPrior:
          if (m_cursor - 1 < 0) {
            m_cursor = -1;
            return grBOF;
          }
          --m_cursor;
          break;
        case gmCurrent:
          if (m_cursor < 0 || m_cursor >= count) return grError;
          break;
      }
      TTestRecord* record = Record(buffer);
      record->id = rows[size_t(m_cursor)].id;
      record->values = rows[size_t(m_cursor)].values;
      record->flag = bfCurrent;
      if (Accepted(buffer)) break;
      if (mode == gmCurrent) return grError;
    }
    GetCalcFields(buffer);
    return grOK;
  }

  bool GetFieldData(const TField* field, OleVariant* value) override {
    TRecordBuffer buffer = StateBuffer();
    if (!buffer) return false;
    if (field->FieldNo() < 0) return GetCalcFieldData(Record(buffer)->calc.data(), field, value);
    const int index = field->FieldNo() - 1;
    if (index < 0) return false;
    const OleVariant& stored = Record(buffer)->values[size_t(index)];
    if (VarIsClear(stored)) return false;
    if (value) *value = stored;
    return true;
  }
  void SetFieldData(TField* field, const OleVariant& value) override {
    if (!IsWriteMode(State())) DatabaseError(SNotEditing, this);
    if (field->ReadOnly()) DatabaseErrorFmt(SFieldReadOnly, {field->DisplayName()}, this);
    TRecordBuffer buffer = StateBuffer();
    if (!buffer) return;
    if (field->FieldNo() < 0) {
      SetCalcFieldData(Record(buffer)->calc.data(), field, value);
    } else {
      const int index = field->FieldNo() - 1;
      if (index < 0) return;
      field->Validate(value);
      Record(buffer)->values[size_t(index)] = VarIsClear(value) ? OleVariant() : value;
    }
    if (State() != dsCalcFields && State() != dsFilter) DataEvent(deFieldChange, {field});
  }

  void GetBookmarkData(TRecordBuffer buffer, uint8_t* data) const override {
    std::memcpy(data, &Record(buffer)->id, sizeof(int32_t));
  }
  void SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) override {
    std::memcpy(&Record(buffer)->id, data, sizeof(int32_t));
  }
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) const override { return Record(buffer)->flag; }
  void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override { Record(buffer)->flag = flag; }
  int CompareBookmarkData(const TBookmark& a, const TBookmark& b) const override {
    const int positionA = PositionOf(IdOf(a));
    const int positionB = PositionOf(IdOf(b));
    return positionA != positionB ? positionA - positionB : IdOf(a) - IdOf(b);
  }
  // An id that is gone leaves the cursor on no record.
  void InternalGotoBookmark(const TBookmark& bookmark) override { m_cursor = PositionOf(IdOf(bookmark)); }
  void InternalSetToRecord(TRecordBuffer buffer) override { InternalGotoBookmark(BookmarkOf(Record(buffer)->id)); }

  void InternalOpen() override {
    calls << "InternalOpen";
    if (onInternalOpen) onInternalOpen();
    InternalInitFieldDefs();
    if (DefaultFields()) CreateFields();
    BindFields(true);
    SetBookmarkSize(sizeof(int32_t));
    m_cursor = -1;
    m_open = true;
  }
  void InternalClose() override {
    calls << "InternalClose";
    BindFields(false);
    if (DefaultFields()) DestroyFields();
    SetBookmarkSize(0);
    m_open = false;
  }
  bool IsCursorOpen() const override { return m_open; }
  void InternalInitFieldDefs() override {
    FieldDefs().Clear();
    for (const TTestColumn& column : columns)
      FieldDefs().Add(column.name, column.type, column.type == ftString ? 40 : 0, column.required);
  }
  void InternalFirst() override { m_cursor = -1; }
  void InternalLast() override { m_cursor = int(rows.size()); }
  void InternalInitRecord(TRecordBuffer buffer) override {
    if (onInitRecord) onInitRecord();
    Record(buffer)->id = -1;
    Record(buffer)->values.assign(columns.size(), OleVariant());
  }
  void ClearCalcFields(TRecordBuffer buffer) override {
    std::fill(Record(buffer)->calc.begin(), Record(buffer)->calc.end(), uint8_t(0));
  }
  void CalculateFields(TRecordBuffer buffer) override {
    TDataSet::CalculateFields(buffer);
    if (onCalculate) onCalculate(buffer);
  }
  void InternalEdit() override {
    if (onInternalEdit) onInternalEdit();
  }
  void InternalPost() override {
    calls << "InternalPost";
    if (onInternalPost) onInternalPost();
    TTestRecord* record = Record(ActiveBuffer());
    if (State() == dsEdit) {
      const int position = PositionOf(record->id);
      if (position < 0) DatabaseError(SRecordNotFound, this);
      rows[size_t(position)].values = record->values;
    } else {
      WriteNew(record);
    }
  }
  void InternalAddRecord(TRecordBuffer buffer, bool append) override {
    calls << (append ? "InternalAddRecord append" : "InternalAddRecord insert");
    if (append) InternalLast();
    WriteNew(Record(buffer));
  }
  void InternalDelete() override {
    calls << "InternalDelete";
    if (onInternalDelete) onInternalDelete();
    if (m_cursor >= 0 && m_cursor < int(rows.size())) rows.erase(rows.begin() + m_cursor);
  }
  bool GetCanModify() const override { return !readOnly; }
  int GetRecordCount() const override {
    CheckActive();
    return int(rows.size());
  }
  int GetRecNo() const override {
    CheckActive();
    TRecordBuffer buffer = State() == dsCalcFields ? CalcBuffer() : ActiveBuffer();
    if (IsEmpty() || !buffer) return -1;
    const int position = PositionOf(Record(buffer)->id);
    return position < 0 ? -1 : position + 1;
  }

 private:
  // The record that fields read and write in the current state.
  TRecordBuffer StateBuffer() const {
    switch (State()) {
      case dsBrowse:
        return IsEmpty() ? nullptr : ActiveBuffer();
      case dsEdit:
      case dsInsert:
        return ActiveBuffer();
      case dsCalcFields:
        return CalcBuffer();
      case dsFilter:
        return m_filterBuffer;
      default:
        return nullptr;
    }
  }
  bool Accepted(TRecordBuffer buffer) {
    if (!Filtered() || !OnFilterRecord()) return true;
    bool accept = true;
    m_filterBuffer = buffer;
    const TDataSetState previous = SetTempState(dsFilter);
    try {
      OnFilterRecord()(this, accept);
    } catch (...) {
      RestoreState(previous);
      throw;
    }
    RestoreState(previous);
    return accept;
  }
  // A new row goes where the cursor stands (before that record) and the cursor stays on it.
  void WriteNew(TTestRecord* record) {
    const int position = std::clamp(m_cursor, 0, int(rows.size()));
    TTestRow row{m_nextId++, record->values};
    rows.insert(rows.begin() + position, row);
    m_cursor = position;
  }

  TRecordBuffer m_filterBuffer = nullptr;
  int m_cursor = -1;
  int32_t m_nextId = 100;
  bool m_open = false;
};

// A data link that writes what it hears into a log.
class TRecordingLink : public TDataLink {
  OV_CLASS(TRecordingLink, TDataLink)
 public:
  explicit TRecordingLink(int bufferCount = 1) { SetBufferCount(bufferCount); }
  QStringList log;

 protected:
  void ActiveChanged() override { log << (Active() ? "active" : "inactive"); }
  void CheckBrowseMode() override { log << "checkbrowse"; }
  void DataSetChanged() override { log << "changed"; }
  void DataSetScrolled(int distance) override { log << QStringLiteral("scrolled %1").arg(distance); }
  void EditingChanged() override { log << (Editing() ? "editing" : "not editing"); }
  void LayoutChanged() override { log << "layout"; }
  void RecordChanged(TField* field) override { log << "record " + (field ? field->FieldName() : QString("-")); }
  void UpdateData() override { log << "update"; }
};

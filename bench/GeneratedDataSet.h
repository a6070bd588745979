/*
 * Serves records to the dataset base through one cursor, m_cursor, which stands on a row or on one
 * of two outer positions: -1 before the first row and m_count after the last. GetRecord moves the
 * cursor and puts just the row number into the record buffer; GetFieldData later works out the
 * values from the number in the active buffer, not from the cursor. Bookmarks carry the same
 * number as raw bytes, and InternalGotoBookmark turns it back into a cursor position.
 */
#pragma once
// A read-only dataset of rows 0 .. count-1 computed from the row number, for
// the benchmarks: no storage, so the figures are the dataset base's and its
// users' own.

#include <QtCore/QString>
#include <cstdint>
#include <cstring>

#include "platform/com/Variant.h"
#include "platform/vcl/DB.h"

// Read-only rows 0 .. count-1 computed from the row number: a number, a text,
// a float and a boolean. The row number is the bookmark.
class TGeneratedDataSet : public TDataSet {
  OV_CLASS(TGeneratedDataSet, TDataSet)
 public:
  explicit TGeneratedDataSet(int32_t count) : TDataSet(nullptr), m_count(count) {}
  // Closed here because a virtual call made from the base's destructor would no longer reach this
  // class's InternalClose.
  ~TGeneratedDataSet() override { CloseBeforeDestroy(); }

 protected:
  struct TRow {
    int32_t row = -1;
    TBookmarkFlag flag = bfCurrent;
  };
  static TRow* Row(TRecordBuffer buffer) { return reinterpret_cast<TRow*>(buffer); }

  TRecordBuffer AllocRecordBuffer() override { return reinterpret_cast<TRecordBuffer>(new TRow); }
  void FreeRecordBuffer(TRecordBuffer& buffer) override {
    delete Row(buffer);
    buffer = nullptr;
  }
  TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool) override {
    if (mode == gmNext) {
      // With three rows the cursor goes -1, 0, 1, 2 and then stays at 3 with grEOF however often
      // it is asked. With no rows the first call already ends there.
      if (m_cursor + 1 >= m_count) {
        m_cursor = m_count;
        return grEOF;
      }
      ++m_cursor;
    } else if (mode == gmPrior) {
      // From the position after the end this steps back to the last row; from row 0 it goes to -1,
      // so that a following gmNext gives row 0 again.
      if (m_cursor <= 0) {
        m_cursor = -1;
        return grBOF;
      }
      --m_cursor;
    } else if (m_cursor < 0 || m_cursor >= m_count) {
      // The remaining modes reread the row under the cursor, which fails on either outer position.
      return grError;
    }
    Row(buffer)->row = m_cursor;
    Row(buffer)->flag = bfCurrent;
    return grOK;
  }
  bool GetFieldData(const TField* field, OleVariant* value) override {
    if (State() != dsBrowse || IsEmpty()) return false;
    const int32_t row = Row(ActiveBuffer())->row;
    // A null pointer asks just whether there is a value, so it is answered before anything is
    // written.
    if (!value) return true;
    // The numbers follow the order of the Add calls in InternalInitFieldDefs; change both
    // together.
    switch (field->FieldNo()) {
      case 1: *value = row; break;
      case 2: *value = QStringLiteral("Item %1").arg(row); break;
      case 3: *value = row * 0.25; break;
      // The boolean is true for rows 0, 3, 6 and so on.
      default: *value = row % 3 == 0; break;
    }
    return true;
  }
  void GetBookmarkData(TRecordBuffer buffer, uint8_t* data) const override {
    std::memcpy(data, &Row(buffer)->row, sizeof(int32_t));
  }
  void SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) override {
    std::memcpy(&Row(buffer)->row, data, sizeof(int32_t));
  }
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) const override { return Row(buffer)->flag; }
  void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override { Row(buffer)->flag = flag; }
  int CompareBookmarkData(const TBookmark& a, const TBookmark& b) const override { return RowOf(a) - RowOf(b); }
  void InternalGotoBookmark(const TBookmark& bookmark) override { m_cursor = RowOf(bookmark); }
  void InternalSetToRecord(TRecordBuffer buffer) override { m_cursor = Row(buffer)->row; }
  void InternalOpen() override {
    InternalInitFieldDefs();
    CreateFields();
    BindFields(true);
    SetBookmarkSize(sizeof(int32_t));
    m_cursor = -1;
    m_open = true;
  }
  void InternalClose() override {
    BindFields(false);
    DestroyFields();
    SetBookmarkSize(0);
    m_open = false;
  }
  bool IsCursorOpen() const override { return m_open; }
  void InternalInitFieldDefs() override {
    FieldDefs().Clear();
    FieldDefs().Add("Row", ftInteger);
    FieldDefs().Add("Name", ftString, 20);
    FieldDefs().Add("Value", ftFloat);
    FieldDefs().Add("Flag", ftBoolean);
  }
  void InternalFirst() override { m_cursor = -1; }
  void InternalLast() override { m_cursor = m_count; }
  void InternalInitRecord(TRecordBuffer buffer) override { Row(buffer)->row = -1; }
  bool GetCanModify() const override { return false; }
  int GetRecordCount() const override { return m_count; }
  int GetRecNo() const override { return IsEmpty() ? -1 : Row(ActiveBuffer())->row + 1; }

 private:
  static int32_t RowOf(const TBookmark& bookmark) {
    int32_t row = -1;
    // A bookmark of another size, such as an empty one, counts as row -1: it sorts before row 0,
    // and going to it places the cursor before the first row.
    if (bookmark.size() == int(sizeof row)) std::memcpy(&row, bookmark.constData(), sizeof row);
    return row;
  }
  int32_t m_count;
  int32_t m_cursor = -1;
  bool m_open = false;
};

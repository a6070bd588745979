// Scrolls an in-memory dataset from its first record to its last through a
// data link with a 40-row window, reading the current record's value at each
// step as a data-aware control does, and prints the rows per second.
// Usage: bench_dataset_scroll [rows]   (default 1 000 000)

#include <QtCore/QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/com/Variant.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBLinks.h"

namespace {

// Read-only rows 0 .. count-1 whose one field holds the row number; the row
// number is the bookmark too.
class TCountingDataSet : public TDataSet {
  OV_CLASS(TCountingDataSet, TDataSet)
 public:
  explicit TCountingDataSet(int32_t count) : TDataSet(nullptr), m_count(count) {}
  ~TCountingDataSet() override { CloseBeforeDestroy(); }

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
      if (m_cursor + 1 >= m_count) {
        m_cursor = m_count;
        return grEOF;
      }
      ++m_cursor;
    } else if (mode == gmPrior) {
      if (m_cursor <= 0) {
        m_cursor = -1;
        return grBOF;
      }
      --m_cursor;
    } else if (m_cursor < 0 || m_cursor >= m_count) {
      return grError;
    }
    Row(buffer)->row = m_cursor;
    Row(buffer)->flag = bfCurrent;
    return grOK;
  }
  bool GetFieldData(const TField*, OleVariant* value) override {
    if (State() != dsBrowse || IsEmpty()) return false;
    if (value) *value = Row(ActiveBuffer())->row;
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
  int CompareBookmarkData(const TBookmark& a, const TBookmark& b) const override {
    return RowOf(a) - RowOf(b);
  }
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
  }
  void InternalFirst() override { m_cursor = -1; }
  void InternalLast() override { m_cursor = m_count; }
  void InternalInitRecord(TRecordBuffer buffer) override { Row(buffer)->row = -1; }
  bool GetCanModify() const override { return false; }

 private:
  static int32_t RowOf(const TBookmark& bookmark) {
    int32_t row = -1;
    if (bookmark.size() == int(sizeof row)) std::memcpy(&row, bookmark.constData(), sizeof row);
    return row;
  }
  int32_t m_count;
  int32_t m_cursor = -1;
  bool m_open = false;
};

// A grid's link: counts the rows its window scrolled.
class TScrollCounter : public TDataLink {
 public:
  long long scrolled = 0;

 protected:
  void DataSetScrolled(int distance) override { scrolled += distance; }
};

}  // namespace

int main(int argc, char** argv) {
  const long rows = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
  if (rows < 1 || rows > 2000000000) {
    std::fprintf(stderr, "usage: %s [rows]   (1 .. 2000000000)\n", argv[0]);
    return 2;
  }
  constexpr int window = 40;
  TCountingDataSet dataSet{int32_t(rows)};
  TDataSource source(nullptr);
  source.SetDataSet(&dataSet);
  TScrollCounter grid;
  grid.SetBufferCount(window);
  grid.SetDataSource(&source);
  dataSet.Open();
  TField* field = dataSet.Fields()[0];

  QElapsedTimer timer;
  timer.start();
  long long visited = 0;
  long long sum = 0;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
    sum += field->Value().ToInteger();
    ++visited;
  }
  const double seconds = double(timer.nsecsElapsed()) / 1e9;

  const long long expectedScroll = rows > window ? rows - window : 0;
  if (visited != rows || grid.scrolled != expectedScroll || sum != (long long)rows * (rows - 1) / 2) {
    std::fprintf(stderr, "wrong walk: %lld rows, window scrolled %lld (expected %ld and %lld)\n", visited,
                 grid.scrolled, rows, expectedScroll);
    return 1;
  }
  std::printf("scrolled %ld rows through a %d-row window in %.3f s: %.0f rows/s\n", rows, window, seconds,
              seconds > 0 ? double(rows) / seconds : 0.0);
  return 0;
}

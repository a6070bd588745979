#pragma once
// A dataset over the points of one chart series, so that grids and other
// data-aware controls can show it: a record per point with its colour, X
// value, Y value, label and the values of the series' further value lists.
// The series keeps the data: deleting a record deletes its point, while
// edits and appends stay in the record buffers.

#include <functional>
#include <vector>

#include "platform/vcl/DB.h"

class TChartSeries;

class OVORVANE20_EXPORT TOVSeriesDataset : public TDataSet {
  OV_CLASS(TOVSeriesDataset, TDataSet)
 public:
  // The point a record (numbered from 1) shows; the number of records.
  using TOVGetValueIdxEvent = std::function<void(TObject* sender, int recNo, TChartSeries* series, int& valueIndex)>;
  using TOVGetValueCountEvent = std::function<void(TObject* sender, TChartSeries* series, int& count)>;

  explicit TOVSeriesDataset(TComponent* owner = nullptr);
  ~TOVSeriesDataset() override;

  TChartSeries* Series() const { return m_series; }
  // Closes, takes the series (told when it goes), rebuilds the field
  // definitions and opens again when it was open and a series is set.
  virtual void SetSeries(TChartSeries* series);

  TOVGetValueIdxEvent OnGetValueIdx;
  TOVGetValueCountEvent OnGetValueCount;

  int GetRecordCount() const override;
  int GetRecNo() const override;
  // 1 to the record count makes that record current; other numbers do nothing.
  void SetRecNo(int recNo) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

  TRecordBuffer AllocRecordBuffer() override;
  void FreeRecordBuffer(TRecordBuffer& buffer) override;
  TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
  bool GetFieldData(const TField* field, OleVariant* value) override;
  void SetFieldData(TField* field, const OleVariant& value) override;
  void GetBookmarkData(TRecordBuffer buffer, uint8_t* data) const override;
  void SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) override;
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) const override;
  void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
  int CompareBookmarkData(const TBookmark& a, const TBookmark& b) const override;
  void InternalGotoBookmark(const TBookmark& bookmark) override;
  void InternalSetToRecord(TRecordBuffer buffer) override;
  void InternalOpen() override;
  void InternalClose() override;
  bool IsCursorOpen() const override { return m_series && m_open; }
  void InternalInitFieldDefs() override;
  void InternalFirst() override { m_current = -1; }
  void InternalLast() override { m_current = int(m_bookmarks.size()); }
  void InternalInitRecord(TRecordBuffer buffer) override;
  void ClearCalcFields(TRecordBuffer buffer) override;
  // Edits and appends are not written to the series.
  void InternalPost() override {}
  void InternalAddRecord(TRecordBuffer, bool) override {}
  void InternalDelete() override;

 private:
  struct TRecord;
  static TRecord* Record(TRecordBuffer buffer) { return reinterpret_cast<TRecord*>(buffer); }
  // The record that fields read and write in the current state.
  TRecordBuffer StateBuffer() const;
  // The point of the record at a position (from 0).
  int ValueIndex(int position);
  int PositionOf(int32_t bookmark) const;
  // Shows date and time fields in the system formats and reads them back.
  void HandleDateTimeTexts();

  TChartSeries* m_series = nullptr;
  std::vector<int32_t> m_bookmarks;  // 1 to the record count at opening, less the deleted
  int m_current = -1;
  bool m_open = false;
};

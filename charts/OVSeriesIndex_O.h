#pragma once
// TOVSeriesIndex: the chart view's map from the record ids of its data
// records to the chart points made from them, sorted by record id and
// searched by halving.

#include "platform/chart/ChartSeries.h"
#include "platform/vcl/Classes.h"

class OVORVANE20_EXPORT TOVSeriesIndexItem : public TCollectionItem {
  OV_CLASS(TOVSeriesIndexItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;

  TChartSeries* Series() const { return m_series; }
  void SetSeries(TChartSeries* series) { m_series = series; }
  // The series' title; "(none)" without a series.
  QString SeriesTitle() const;
  int32_t ValueIndex() const { return m_valueIndex; }
  void SetValueIndex(int32_t index) { m_valueIndex = index; }
  int32_t RecordId() const { return m_recordId; }
  void SetRecordId(int32_t id) { m_recordId = id; }

 private:
  TChartSeries* m_series = nullptr;  // not owned
  int32_t m_valueIndex = 0;
  int32_t m_recordId = 0;
};

class OVORVANE20_EXPORT TOVSeriesIndex : public TCollection {
  OV_CLASS(TOVSeriesIndex, TCollection)
 public:
  TOVSeriesIndex();

  // Inserts at the sorted place, ahead of an item with the same id.
  TOVSeriesIndexItem* Add(int32_t recordId, TChartSeries* series, int32_t valueIndex);
  // The sorted position of the id within items low..high (non-empty range).
  int FindItemPosition(int low, int high, int32_t recordId) const;
  // The sorted position over the whole index; 0 when it is empty.
  int IndexOf(int32_t recordId) const;
  // The item with that id, else the one with the next larger id; nullptr
  // when every id is smaller.
  TOVSeriesIndexItem* GetItemsByRecordId(int32_t recordId) const;
  TOVSeriesIndexItem* Insert(int position);
  TOVSeriesIndexItem* GetItems(int position) const;

  // Only a flag: adding and removing never wait for the end of an update.
  void BeginUpdate() { m_updating = true; }
  void EndUpdate() { m_updating = false; }
  bool Updating() const { return m_updating; }

 private:
  bool m_updating = false;
};

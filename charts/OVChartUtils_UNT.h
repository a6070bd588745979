#pragma once
// Routines that the charts of the chart view and of the analyses share: the
// series interface of a plain series, axis value formats, the next label of a
// date axis grouped by date, the selection colour, the point of a date, the
// comparator of doubles and infinite values; TOVSeriesList, a plain list of
// series that owns none of them.

#include "charts/OVChartSeriesIntf_UNT.h"
#include "platform/vcl/Lists.h"

class TChartAxis;

// Clears intf, then sets it to the series' interface; never raises.
OVORVANE20_EXPORT bool IsOrvaneSeries(TChartSeries* series, ComPtr<IOVChartSeries>& intf);
// The colour's hue and saturation with lightness 0.25 on light colours and
// 0.75 on dark ones.
OVORVANE20_EXPORT TColor GetSelectedColor(TColor color);
// "#,##0", with "." and decimals zeros when decimals > 0.
OVORVANE20_EXPORT QString GetAxisFormatForValues(int decimals);
// Positive and negative currency formats from the user's currency settings.
OVORVANE20_EXPORT QString GetCurrencyAxisFormat();
// The point whose X interval holds the date (X ascending); -1 without points.
OVORVANE20_EXPORT int GetPointIndexByDate(TChartSeries* series, double date);
OVORVANE20_EXPORT int DoubleSortCompare(const double& a, const double& b);
// For the bottom axis' next-label event: moves value to the next group start
// (or end) far enough from the last label; returns the event's stop flag.
OVORVANE20_EXPORT bool GetNextBucketDate(TOVGroupMode mode, TChartAxis* axis, int labelIndex, double& value,
                                         bool startOfGroup);
OVORVANE20_EXPORT void AdjustInfiniteValue(TChartSeries* series, double value);
OVORVANE20_EXPORT bool IsInfiniteValue(TChartSeries* series, int index);

class OVORVANE20_EXPORT TOVSeriesList : public TObject {
  OV_CLASS(TOVSeriesList, TObject)
 public:
  int Add(TChartSeries* series) { return m_list.Add(series); }
  void Insert(int index, TChartSeries* series) { m_list.Insert(index, series); }
  int Remove(TChartSeries* series) { return m_list.Remove(series); }
  void Clear() { m_list.Clear(); }
  int GetCount() const { return m_list.Count(); }
  // Out of range raises the list index error.
  TChartSeries* GetSeries(int index) const { return m_list.Get(index); }
  void SetSeries(int index, TChartSeries* series) { m_list.Put(index, series); }

 private:
  TListT<TChartSeries*> m_list;
};

#pragma once
// Chart view metrics: named sums, minima, maxima, averages and counts of a
// field of the view's data dataset, kept per series row (TOVMetricValue) and
// rolled up over the visible series.

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"

class TDataSource;
class TField;
class TOVChartView;
class TOVMetric;

enum TOVMetricFunction { ovmfSum, ovmfMin, ovmfMax, ovmfAverage, ovmfCount, ovmfCustom };
enum TOVMetricScope { ovmsSingle, ovmsMultiple };

using TOVMetricCanCalcEvent = std::function<void(TOVChartView* sender, TOVMetric* metric, bool& canCalc)>;

class OVORVANE20_EXPORT TOVMetricValue : public TObject {
  OV_CLASS(TOVMetricValue, TObject)
 public:
  explicit TOVMetricValue(int32_t seriesRowId) : SeriesRowId(seriesRowId) {}
  void SetValue(double value) {
    Value = value;
    NotSet = false;
  }
  double Value = 0;
  int32_t SeriesRowId;
  bool NotSet = true;
  int32_t Count = 0;
};

// The combination of a new value into a current one (see the metrics'
// functions); an infinite value makes sums and averages infinite, is passed
// over by the minimum while a finite value exists and wins the maximum.
OVORVANE20_EXPORT double AddValueToMetric(bool newInfinite, int32_t newCount, double newValue, double current,
                                          bool currentInfinite, int32_t currentCount, TOVMetricFunction function,
                                          bool notSet, double infiniteValue);

class OVORVANE20_EXPORT TOVMetric : public TCollectionItem {
  OV_CLASS(TOVMetric, TCollectionItem)
 public:
  explicit TOVMetric(TCollection* collection);
  ~TOVMetric() override;

  TOVMetricFunction MetricFunction = ovmfSum;
  QString Caption;
  QString Name;
  QString DataField;
  TOVMetricScope MetricScope = ovmsSingle;
  QString SeriesDef;
  TOVMetricCanCalcEvent OnCanCalc;
  bool AllowInfinite = false;
  double InfiniteValue = 0;

  QString DisplayName() const override { return Name; }

  // ovmsSingle in master-detail mode: the selected series row's value;
  // otherwise the global value.
  double GetValue() const;
  double GetValueById(int32_t seriesRowId) const;
  TOVMetricValue* SubValueById(int32_t seriesRowId) const;
  TOVMetricValue* AddSubValue(int32_t seriesRowId);
  void ClearSubValues() { m_subValues.clear(); }
  double GlobalValue() const { return m_globalValue; }
  void SetGlobalValue(double value) { m_globalValue = value; }
  int32_t GlobalCount() const { return m_globalCount; }
  void SetGlobalCount(int32_t count) { m_globalCount = count; }
  void SetValueById(int32_t seriesRowId, double value);
  TOVMetricValue* GetValues(int index) const { return m_subValues.at(size_t(index)).get(); }
  int GetValuesCount() const { return int(m_subValues.size()); }
  // The sum of the sub-values' counts.
  int Count() const;
  // True when no sub-value has a value.
  bool NotSet() const;
  // Fed from the view's data dataset; looked up on first use.
  TField* DataFieldObject();
  void InitFields() { m_field = nullptr; }
  void Loaded();

 private:
  TOVChartView* View() const;

  double m_globalValue = 0;
  int32_t m_globalCount = 0;
  std::vector<std::unique_ptr<TOVMetricValue>> m_subValues;
  TField* m_field = nullptr;
};

class OVORVANE20_EXPORT TOVMetrics : public TCollection {
  OV_CLASS(TOVMetrics, TCollection)
 public:
  explicit TOVMetrics(TOVChartView* view);
  TOVMetric* Add() { return static_cast<TOVMetric*>(TCollection::Add()); }
  TOVMetric* Items(int index) const { return static_cast<TOVMetric*>(TCollection::Items(index)); }
  TPersistent* Owner() const override;
  TOVChartView* View() const { return m_view; }
  TDataSource* GetSeriesDataDataSource() const;
  // Metrics stored without a name take their caption.
  void Loaded();

 private:
  TOVChartView* m_view;
};

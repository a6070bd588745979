#pragma once
// TOVChartDBGrid shows the data behind a chart: 500 ms after the last record
// change it moves the chart's data marker to the current record's point and
// raises OnChange; "Find in Graph" and "Select in Graph" join its menu; it
// prints the chart above the rows and the chart view's horizon in the
// report header.

#include <memory>

#include "charts/OVReportDBGrid_CMP.h"
#include "platform/chart/ChartSeries.h"

class TOVChart;
class TOVChartView;
class TTimer;

using TOVSeriesValueEvent = std::function<void(TObject* sender, TChartSeries*& series, int& valueIndex)>;

class OVORVANE20_EXPORT TOVChartDBGrid : public TOVReportDBGrid {
  OV_CLASS(TOVChartDBGrid, TOVReportDBGrid)
 public:
  static constexpr uint32_t kChangeDelay = 500;

  explicit TOVChartDBGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TOVChartDBGrid() override;

  TOVChartView* ChartView() const { return m_chartView; }
  void SetChartView(TOVChartView* view);
  TOVChart* Chart() const { return m_chart; }
  void SetChart(TOVChart* chart);
  // The chart view's chart when a view is set, else Chart.
  TOVChart* GetChart() const;

  TNotifyEvent OnChange;
  TOVSeriesValueEvent OnFindSeriesValue;

  void FindInGraph();
  void SelectInGraph();
  void SetDataMarkerInChart();

  void SetDefaultMenuItemsState() override;
  int DefaultMenuItemCount() const override { return 6; }
  TMenuItem* GetDefaultMenuItem(int index) const override;
  void Print() override;
  void PrintPreview() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void DataChange(TObject* sender) override;
  void SetDefaultReportHeader() override;

 private:
  // The point of the current record; false when there is none.
  bool FindCurrentPoint(TOVChart* chart, TChartSeries*& series, int& valueIndex, bool onlyWithSeries);
  void OnChangeTimerElapsed();
  void PrepareChartReport();

  TOVChartView* m_chartView = nullptr;
  TOVChart* m_chart = nullptr;
  std::unique_ptr<TTimer> m_changeTimer;
  TSeriesRef m_markedSeries;
  int m_markedIndex = -1;
  TMenuItem* m_graphSeparator = nullptr;
  TMenuItem* m_findItem = nullptr;
  TMenuItem* m_selectItem = nullptr;
};

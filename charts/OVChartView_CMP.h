/*
 * Declares the data-bound side of a chart: settings, events and lookups are public, while the
 * steps of a calculation run are private. Those steps hand one TCalcBuffer from one to the next,
 * and a TOVViewCalculations set tells whether series, metrics or both are meant. The view owns its
 * definitions and metrics; the chart, the data sources and the fields are plain pointers to
 * objects held elsewhere. Control also comes back from the chart, through the handlers for its
 * selection, data marker and axis label events.
 */
#pragma once
// TOVChartView: turns a series dataset (one row per entity) and a
// series-data dataset (one record per point) into the series of a business
// chart as its series definitions say, marks every point with the record id
// it came from, computes its metrics, lays the bottom axis over a horizon
// grouped by date, and keeps both datasets on the point selected in the chart.

#include <functional>
#include <memory>
#include <vector>

#include "charts/OVMetricDefinition_O.h"
#include "charts/OVSeriesCollection_O.h"
#include "charts/OVSeriesIndex_O.h"
#include "foundation/OVDateGroup_UNT.h"
#include "platform/vcl/EnumSet.h"

class TDataSet;
class TField;
class TOVMemoryDataset;

// The set type below is sized by hand: its 2 must equal the number of enumerators here, so a new
// kind of calculation needs both changed.
enum TOVViewCalculation { ovvcSeries, ovvcMetrics };
using TOVViewCalculations = TEnumSet<TOVViewCalculation, 2>;
// Passed to OnCalcMetrics by reference, so the handler answers by changing it for the given series
// and value index.
enum TOVCalculationMetricsMode { ovcmAuto, ovcmCalcAll, ovcmSkipAll };

using TOVCalculationEvent = std::function<void(TOVChartView* sender, TOVViewCalculations calculations)>;
using TOVCalculationProgressEvent = std::function<void(TOVChartView* sender, const QString& caption, int percent,
                                                       TOVViewCalculations calculations)>;
using TOVCalculationMetricsEvent =
    std::function<void(TOVChartView* sender, TChartSeries* series, int valueIndex, TOVCalculationMetricsMode& mode)>;
using TOVViewNotifyEvent = std::function<void(TOVChartView* sender)>;

// Only the definitions and the metrics are held by unique_ptr. The other component pointers are
// not owned, and TComponent reports the removal of a component through Notification, which is why
// that method is overridden along with Loaded.
class OVORVANE20_EXPORT TOVChartView : public TComponent {
  OV_CLASS(TOVChartView, TComponent)
 public:
  explicit TOVChartView(TComponent* owner);
  ~TOVChartView() override;

  TOVChart* Chart() const { return m_chart; }
  void SetChart(TOVChart* chart);
  TOVSeriesDefinitions* SeriesDefinitions() const { return m_definitions.get(); }
  TOVMetrics* Metrics() const { return m_metrics.get(); }
  TDataSource* SeriesDatasource() const { return m_seriesSource; }
  void SetSeriesDatasource(TDataSource* source);
  TDataSource* SeriesDataDatasource() const { return m_dataSource; }
  void SetSeriesDataDatasource(TDataSource* source);

  bool Active() const { return m_active; }
  void SetActive(bool active);
  bool AutomaticHorizon() const { return m_automaticHorizon; }
  void SetAutomaticHorizon(bool value);
  TOVGroupMode GroupMode() const { return m_groupMode; }
  void SetGroupMode(TOVGroupMode mode);
  bool ShowStartOfGroup() const { return m_showStartOfGroup; }
  void SetShowStartOfGroup(bool value);
  TDateTime HorizonStartDate() const { return m_horizonStart; }
  void SetHorizonStartDate(TDateTime date);
  TDateTime HorizonEndDate() const { return m_horizonEnd; }
  void SetHorizonEndDate(TDateTime date);
  bool UseGroupMode() const { return m_useGroupMode; }
  // Only stores the flag, with no refresh from here.
  void SetUseGroupMode(bool value) { m_useGroupMode = value; }
  bool UseHorizon() const { return m_useHorizon; }
  void SetUseHorizon(bool value);
  int32_t SelectedRecord() const { return m_selectedRecord; }
  void SetSelectedRecord(int32_t seriesRowId);

  // The fields from here to OnSelectionUpdate are plain data: assigning one runs no code, so the
  // chart does not react at that moment.
  bool UpdateOnSelection = false;
  bool CalcMetricsWithSelection = false;
  bool EnableMetrics = true;
  QString DataIdField;
  QString SeriesIdField;
  QString DrawSortField;
  TOVViewNotifyEvent OnAfterUpdate;
  TOVViewNotifyEvent OnMetricUpdated;
  TOVCalculationEvent OnStartCalculation;
  TOVCalculationEvent OnEndCalculation;
  TOVCalculationProgressEvent OnCalculationProgress;
  TOVCalculationMetricsEvent OnCalcMetrics;
  TOVSeriesEvent OnSelectionUpdate;

  // Rebuilds series and metrics when active; failures are shown, not raised.
  void RefreshView();
  // Recalculates the metrics only.
  void CalcMetrics();
  // Moves the datasets to the records of the point.
  void PositionDatasets(TChartSeries* series, int valueIndex);
  TOVMetric* GetMetricByName(const QString& name) const;
  TOVSeriesDefinition* SeriesDefByName(const QString& name) const;
  TOVSeriesDefinition* SeriesDefBySeries(TChartSeries* series) const;
  int32_t GetIdBySeries(TChartSeries* series) const;
  // The first active series with that id, else the last one with it.
  TChartSeries* GetSeriesById(int32_t seriesRowId) const;
  TChartSeries* GetSeries(int index) const;
  int SeriesCount() const;
  TOVSeriesInfo* GetSeriesInfo(TChartSeries* series) const;
  bool SeriesHasDataset(TChartSeries* series) const;
  bool HasMultipleSeries() const;
  // True as soon as a series source is assigned, whether or not that source has an open dataset.
  bool UseMasterDetail() const { return m_seriesSource != nullptr; }
  // Both arguments are results, passed by reference; the caller's earlier values are not meant as
  // input.
  void GetSeriesAndValueIndexWithCurrentRecord(TChartSeries*& series, int& valueIndex) const;
  TChartSeries* GetSeriesWithCurrentRecord() const;
  TDataSet* GetDataDataset() const;
  TDataSet* GetSeriesDataset() const;
  TField* DataIdFieldObject();
  TField* SeriesIdFieldObject();
  // Hands out the member itself, not a copy, so changes made through the reference alter the
  // view's own index.
  TOVSeriesIndex& SeriesIndex() { return m_seriesIndex; }
  // Sets a flag and does not count: a second BeginUpdate before EndUpdate adds nothing, so nested
  // pairs are not tracked.
  void BeginUpdate() { m_updating = true; }
  void EndUpdate();
  bool CanUpdateChart() const;
  // Raises the text of the first missing or closed chart or data source.
  void CheckDatasources();
  void CalcHorizontalAxisRange();
  void FreeSeries();

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Declared here without a body, so the state of a run can change without touching this header.
  // The steps below take it by reference and share what earlier steps stored in it.
  struct TCalcBuffer;

  void DrawChart();
  void DoCalculations(TOVViewCalculations calculations);
  bool InitializeRun(TCalcBuffer& buffer);
  void ProcessSeries(TCalcBuffer& buffer);
  bool CanCreateSeries(const TOVSeriesDefinition& definition, bool selected, bool first) const;
  bool InitDataRecord(TCalcBuffer& buffer);
  void AddSeriesValues(TCalcBuffer& buffer);
  void GetCurrentSeriesValue(TCalcBuffer& buffer);
  void AddValue(TOVSeriesDefinition& definition, TCalcBuffer& buffer);
  void CumulValue(TOVSeriesDefinition& definition, TCalcBuffer& buffer);
  void CreateSeries(TOVSeriesDefinition& definition);
  void AdjustSeriesAttributes();
  TChartSeries* GetSeriesByIdAndDef(const TOVSeriesDefinition& definition, int32_t seriesRowId) const;
  void ClearMetrics();
  void ProcessMetrics(TCalcBuffer& buffer);
  bool CanCalcMetricValue(TCalcBuffer& buffer, TOVMetric& metric);
  void UpdateMetricWithSeriesVisibility();
  void UpdateDateFields();
  void SaveDatasetPositions();
  void RestoreDatasetPositions();
  void SaveSelection();
  void RestoreSelection();
  void Progress(int percent, TOVViewCalculations calculations);
  void ShowError(const QString& message) const;
  void HookChart();
  void UnhookChart();
  // This handler and the next match the arguments with which TOVChart::AfterSelect raises its
  // events: the selection event comes first, then the data marker event if the marker moved.
  void ChartAfterSelectionChange(TOVChart* chart);
  void ChartAfterDataMarkerChange(TOVChart* chart, TChartSeries* series, int index);
  void ChartGetNextAxisLabel(TChartAxis* axis, int labelIndex, double& labelValue, bool& stop);
  void FreeDetachedSeries();
  struct SelectionHook;
  struct DataMarkerHook;
  struct AxisLabelHook;

  // Not owned: the chart may be freed before the view.
  TOVChart* m_chart = nullptr;
  std::unique_ptr<TOVSeriesDefinitions> m_definitions;
  std::unique_ptr<TOVMetrics> m_metrics;
  TDataSource* m_seriesSource = nullptr;
  TDataSource* m_dataSource = nullptr;
  bool m_active = false;
  bool m_automaticHorizon = false;
  TOVGroupMode m_groupMode = ovgrOneDay;
  bool m_showStartOfGroup = false;
  TDateTime m_horizonStart;
  TDateTime m_horizonEnd;
  bool m_useGroupMode = true;
  bool m_useHorizon = false;
  // Starts at -1, like the two saved record numbers further down.
  int32_t m_selectedRecord = -1;

  TOVSeriesIndex m_seriesIndex;
  // A dataset owns its field objects, so these two pointers are usable only while that dataset
  // keeps its fields.
  TField* m_dataIdField = nullptr;
  TField* m_seriesIdField = nullptr;
  TOVMemoryDataset* m_dataMemory = nullptr;  // the data dataset when it is a memory dataset
  int m_savedSeriesRecNo = -1;
  int m_savedDataRecNo = -1;
  QString m_savedSortedField;
  std::vector<int32_t> m_selectedIds;
  // An event of the chart holds a single handler, so hooking it displaces the one the application
  // had set. These two members have room for the displaced handlers, with the same signatures.
  std::function<void(TOVChart*)> m_previousSelectionChange;
  std::function<void(TOVChart*, TChartSeries*, int)> m_previousDataMarkerChange;
  // Three separate flags, since a redraw, a move of the datasets and an update block can overlap
  // and must be told apart.
  bool m_drawing = false;
  bool m_positioning = false;
  bool m_updating = false;
};

/*
 * Fills a chart with series built from one or two datasets and works out metrics over the same
 * records. RefreshView checks the sources and has DrawChart rebuild the series; DrawChart and
 * CalcMetrics both go through DoCalculations, which walks the data once and carries its state in a
 * TCalcBuffer. Drawing notes which point came from which record; metric runs use that index later,
 * while ids kept on the points let a selection in the chart move the datasets. New series stay off
 * the chart until their values are in, so a failed draw can tell them by their missing parent.
 */
#include "charts/OVChartView_CMP.h"

#include <cmath>

#include "charts/OVChart_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/chart/ChartAxis.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"

namespace {

constexpr int32_t MsgUntitled = 14689;
constexpr int32_t MsgGeneratingChart = 14690;

// A missing field and a null value both count as 0, so an empty cell is drawn and summed as zero,
// not skipped.
double FloatOf(TField* field) { return field && !field->IsNull() ? field->AsFloat() : 0.0; }

// Runs the action when the scope ends, however it ends.
template <class F>
struct TFinally {
  F action;
  ~TFinally() { action(); }
};
template <class F>
TFinally(F) -> TFinally<F>;

}  // namespace

// The chart handlers the view installs; their type tells the view its own.
struct TOVChartView::SelectionHook {
  TOVChartView* view;
  void operator()(TOVChart* chart) const { view->ChartAfterSelectionChange(chart); }
};
struct TOVChartView::DataMarkerHook {
  TOVChartView* view;
  void operator()(TOVChart* chart, TChartSeries* series, int index) const {
    view->ChartAfterDataMarkerChange(chart, series, index);
  }
};
struct TOVChartView::AxisLabelHook {
  TOVChartView* view;
  void operator()(TChartAxis* axis, int labelIndex, double& value, bool& stop) const {
    view->ChartGetNextAxisLabel(axis, labelIndex, value, stop);
  }
};

// State of one pass of DoCalculations over the data. A run is a stretch of consecutive records
// with the same series id; seriesRowId starts at -1 so that a first record with any other id opens
// one.
struct TOVChartView::TCalcBuffer {
  TOVViewCalculations calculations;
  bool hadSelection = false;
  int32_t seriesRowId = -1;
  int32_t recordId = -1;
  int32_t seriesRowCount = 0;
  // Zero-based place of the record in its run; CumulValue uses it as the point index.
  int32_t runPosition = 0;
  bool newRun = false;
  TChartSeries* series = nullptr;
  ComPtr<IOVChartSeries> intf;
  int32_t valueIndex = -1;
};

// The default horizon runs from today at midnight to 30 days later; floor drops the time of day,
// which a TDateTime keeps in its fraction.
TOVChartView::TOVChartView(TComponent* owner)
    : TComponent(owner),
      m_definitions(std::make_unique<TOVSeriesDefinitions>(this)),
      m_metrics(std::make_unique<TOVMetrics>(this)),
      m_horizonStart(std::floor(Now())),
      m_horizonEnd(std::floor(Now()) + 30) {}

TOVChartView::~TOVChartView() {
  if (m_chart) {
    UnhookChart();
    FreeSeries();
  }
}

// ---- properties

void TOVChartView::SetChart(TOVChart* chart) {
  if (chart == m_chart) return;
  if (m_chart) m_chart->RemoveFreeNotification(this);
  m_chart = chart;
  if (m_chart) m_chart->FreeNotification(this);
}

void TOVChartView::SetSeriesDatasource(TDataSource* source) {
  if (source == m_seriesSource) return;
  if (m_seriesSource) m_seriesSource->RemoveFreeNotification(this);
  m_seriesSource = source;
  // The cached id field belongs to the old source's dataset, so it is dropped with it and looked
  // up again on next use.
  m_seriesIdField = nullptr;
  if (m_seriesSource) m_seriesSource->FreeNotification(this);
}

void TOVChartView::SetSeriesDataDatasource(TDataSource* source) {
  if (source == m_dataSource) return;
  if (m_dataSource) m_dataSource->RemoveFreeNotification(this);
  m_dataSource = source;
  m_dataIdField = nullptr;
  if (m_dataSource) m_dataSource->FreeNotification(this);
}

// Clears the pointers to components that are being destroyed. The sources go through their setters
// so that the field cached from them is forgotten too.
void TOVChartView::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == m_seriesSource) SetSeriesDatasource(nullptr);
  if (component == m_dataSource) SetSeriesDataDatasource(nullptr);
  if (component == m_chart) m_chart = nullptr;
}

void TOVChartView::Loaded() {
  TComponent::Loaded();
  m_metrics->Loaded();
}

bool TOVChartView::CanUpdateChart() const {
  return !(ComponentState() & csDesigning) && m_active && !m_updating;
}

// RefreshView reports the errors of checking and drawing itself, so a missing source leaves the
// view active. The catch here is for what the hooks, the freeing of series or the start and end
// events raise, and it turns the view off again.
void TOVChartView::SetActive(bool active) {
  if (active == m_active) return;
  m_active = active;
  if (ComponentState() & csDesigning) return;
  try {
    if (active) {
      if (m_chart) HookChart();
      RefreshView();
    } else {
      if (m_chart) UnhookChart();
      FreeSeries();
    }
  } catch (const Exception& e) {
    m_active = false;
    FreeSeries();
    ShowError(e.Message());
  }
}

// A chart that already carries a view's hook keeps it, whichever view set it, and a bottom axis
// that has a handler keeps its own. Replaced handlers are saved and called from this view's
// handlers, so they go on working.
void TOVChartView::HookChart() {
  if (!m_chart->OnAfterSelectionChange.target<SelectionHook>()) {
    m_previousSelectionChange = m_chart->OnAfterSelectionChange;
    m_chart->OnAfterSelectionChange = SelectionHook{this};
  }
  if (!m_chart->OnDataMarkerChange.target<DataMarkerHook>()) {
    m_previousDataMarkerChange = m_chart->OnDataMarkerChange;
    m_chart->OnDataMarkerChange = DataMarkerHook{this};
  }
  if (!m_chart->BottomAxis()->OnGetNextAxisLabel) m_chart->BottomAxis()->OnGetNextAxisLabel = AxisLabelHook{this};
}

// Only a hook that points to this view is taken out; a handler set by someone else since then
// stays. The saved handlers are dropped in either case.
void TOVChartView::UnhookChart() {
  const auto* selection = m_chart->OnAfterSelectionChange.target<SelectionHook>();
  if (selection && selection->view == this) m_chart->OnAfterSelectionChange = m_previousSelectionChange;
  const auto* marker = m_chart->OnDataMarkerChange.target<DataMarkerHook>();
  if (marker && marker->view == this) m_chart->OnDataMarkerChange = m_previousDataMarkerChange;
  const auto* label = m_chart->BottomAxis()->OnGetNextAxisLabel.target<AxisLabelHook>();
  if (label && label->view == this) m_chart->BottomAxis()->OnGetNextAxisLabel = nullptr;
  m_previousSelectionChange = nullptr;
  m_previousDataMarkerChange = nullptr;
}

void TOVChartView::SetAutomaticHorizon(bool value) {
  if (value == m_automaticHorizon) return;
  m_automaticHorizon = value;
  if (CanUpdateChart()) CalcHorizontalAxisRange();
}

void TOVChartView::SetShowStartOfGroup(bool value) {
  if (value == m_showStartOfGroup) return;
  m_showStartOfGroup = value;
  if (CanUpdateChart()) CalcHorizontalAxisRange();
}

void TOVChartView::SetUseHorizon(bool value) {
  if (value == m_useHorizon) return;
  m_useHorizon = value;
  if (CanUpdateChart()) CalcHorizontalAxisRange();
}

void TOVChartView::SetGroupMode(TOVGroupMode mode) {
  if (mode == m_groupMode) return;
  m_groupMode = mode;
  if (CanUpdateChart()) RefreshView();
}

void TOVChartView::SetSelectedRecord(int32_t seriesRowId) {
  if (seriesRowId == m_selectedRecord) return;
  m_selectedRecord = seriesRowId;
  if (CanUpdateChart()) RefreshView();
}

// A start beyond the end takes the end along: with 10 to 40, a start of 50 gives 50 to 50.
void TOVChartView::SetHorizonStartDate(TDateTime date) {
  if (date == m_horizonStart) return;
  m_horizonStart = date;
  if (date > m_horizonEnd) m_horizonEnd = date;
  if (CanUpdateChart()) CalcHorizontalAxisRange();
}

// An end before the start becomes the new start: with 10 to 40, an end of 5 gives 5 to 10.
void TOVChartView::SetHorizonEndDate(TDateTime date) {
  if (date == m_horizonEnd) return;
  if (date >= m_horizonStart) {
    m_horizonEnd = date;
  } else {
    m_horizonEnd = m_horizonStart;
    m_horizonStart = date;
  }
  if (CanUpdateChart()) CalcHorizontalAxisRange();
}

// The update state is a flag, not a count, so one call ends it however many updates were begun.
// Property changes made meanwhile only stored their values; this refresh applies them together.
void TOVChartView::EndUpdate() {
  m_updating = false;
  RefreshView();
}

// ---- lookups

TDataSet* TOVChartView::GetDataDataset() const { return m_dataSource ? m_dataSource->DataSet() : nullptr; }
TDataSet* TOVChartView::GetSeriesDataset() const { return m_seriesSource ? m_seriesSource->DataSet() : nullptr; }

TField* TOVChartView::DataIdFieldObject() {
  if (!m_dataIdField && GetDataDataset()) m_dataIdField = GetDataDataset()->FieldByName(DataIdField);
  return m_dataIdField;
}

TField* TOVChartView::SeriesIdFieldObject() {
  if (!m_seriesIdField && GetSeriesDataset()) m_seriesIdField = GetSeriesDataset()->FieldByName(SeriesIdField);
  return m_seriesIdField;
}

TOVMetric* TOVChartView::GetMetricByName(const QString& name) const {
  for (int i = 0; i < m_metrics->Count(); ++i)
    if (m_metrics->Items(i)->Name.toUpper() == name.toUpper()) return m_metrics->Items(i);
  return nullptr;
}

TOVSeriesDefinition* TOVChartView::SeriesDefByName(const QString& name) const {
  for (int i = 0; i < m_definitions->Count(); ++i)
    if (m_definitions->Items(i)->Name().toUpper() == name.toUpper()) return m_definitions->Items(i);
  return nullptr;
}

// A series whose definition is not in this view's collection counts as foreign and gives null, so
// the lookups built on this answer -1 or null for it.
TOVSeriesInfo* TOVChartView::GetSeriesInfo(TChartSeries* series) const {
  TOVSeriesInfo* info = SeriesInfoOf(series);
  return info && info->Definition->Collection() == m_definitions.get() ? info : nullptr;
}

TOVSeriesDefinition* TOVChartView::SeriesDefBySeries(TChartSeries* series) const {
  TOVSeriesInfo* info = GetSeriesInfo(series);
  return info ? info->Definition : nullptr;
}

int32_t TOVChartView::GetIdBySeries(TChartSeries* series) const {
  TOVSeriesInfo* info = GetSeriesInfo(series);
  return info ? info->SeriesRowId : -1;
}

bool TOVChartView::SeriesHasDataset(TChartSeries* series) const {
  TOVSeriesDefinition* definition = SeriesDefBySeries(series);
  return definition && definition->SeriesMode != ovsmFunction;
}

bool TOVChartView::HasMultipleSeries() const {
  if (!UseMasterDetail()) return false;
  for (int i = 0; i < m_definitions->Count(); ++i)
    if (m_definitions->Items(i)->SeriesMode == ovsmMultiple) return true;
  return false;
}

int TOVChartView::SeriesCount() const {
  int count = 0;
  for (int i = 0; i < m_definitions->Count(); ++i) count += m_definitions->Items(i)->SeriesList().GetCount();
  return count;
}

// The index runs through the definitions' lists as if they were one: with lists of 2 and 3 series,
// index 3 becomes 1 in the second list. Out of range gives null.
TChartSeries* TOVChartView::GetSeries(int index) const {
  for (int i = 0; i < m_definitions->Count() && index >= 0; ++i) {
    TOVSeriesList& list = m_definitions->Items(i)->SeriesList();
    if (index < list.GetCount()) return list.GetSeries(index);
    index -= list.GetCount();
  }
  return nullptr;
}

// Series of different definitions can share an id. An active one wins; failing that the last match
// is returned, so that a hidden series is still found.
TChartSeries* TOVChartView::GetSeriesById(int32_t seriesRowId) const {
  TChartSeries* last = nullptr;
  for (int i = 0, count = SeriesCount(); i < count; ++i) {
    TChartSeries* series = GetSeries(i);
    if (GetIdBySeries(series) != seriesRowId) continue;
    if (series->Active()) return series;
    last = series;
  }
  return last;
}

// A function series is made once for all rows and carries id 0, so the list's first entry is the
// answer whatever id is asked for.
TChartSeries* TOVChartView::GetSeriesByIdAndDef(const TOVSeriesDefinition& definition, int32_t seriesRowId) const {
  TOVSeriesList& list = const_cast<TOVSeriesDefinition&>(definition).SeriesList();
  if (definition.SeriesMode == ovsmFunction) return list.GetCount() > 0 ? list.GetSeries(0) : nullptr;
  TChartSeries* last = nullptr;
  for (int i = 0; i < list.GetCount(); ++i) {
    TChartSeries* series = list.GetSeries(i);
    TOVSeriesInfo* info = SeriesInfoOf(series);
    if (!info || info->SeriesRowId != seriesRowId) continue;
    if (series->Active()) return series;
    last = series;
  }
  return last;
}

void TOVChartView::GetSeriesAndValueIndexWithCurrentRecord(TChartSeries*& series, int& valueIndex) const {
  series = nullptr;
  valueIndex = -1;
  TDataSet* data = GetDataDataset();
  if (!data || !data->Active() || data->IsEmpty()) return;
  auto* memory = dynamic_cast<TOVMemoryDataset*>(data);
  // The same id that InitDataRecord stored while drawing: the memory dataset's own, or else the
  // record number counted from zero. Both places have to agree or the index lookup goes astray.
  const int32_t recordId = memory ? memory->GetRecordId() : data->RecNo() - 1;
  TOVSeriesIndexItem* item = const_cast<TOVSeriesIndex&>(m_seriesIndex).GetItemsByRecordId(recordId);
  if (!item || item->RecordId() != recordId) return;
  series = item->Series();
  valueIndex = item->ValueIndex();
}

TChartSeries* TOVChartView::GetSeriesWithCurrentRecord() const {
  TChartSeries* series;
  int valueIndex;
  GetSeriesAndValueIndexWithCurrentRecord(series, valueIndex);
  return series;
}

// ---- refreshing and drawing

void TOVChartView::ShowError(const QString& message) const { LocMessageDlg(message, mtError, {mbOK}, 0); }

void TOVChartView::RefreshView() {
  if (!m_active) return;
  const TOVViewCalculations calculations{ovvcSeries, ovvcMetrics};
  if (OnStartCalculation) OnStartCalculation(this, calculations);
  try {
    CheckDatasources();
    DrawChart();
  } catch (const Exception& e) {
    ShowError(e.Message());
  }
  if (OnEndCalculation) OnEndCalculation(this, calculations);
}

void TOVChartView::CheckDatasources() {
  if (!m_chart) throw Exception(QStringLiteral("Chart not assigned!"));
  if (!m_dataSource) throw Exception(QStringLiteral("SeriesDataDatasource not assigned!"));
  if (m_seriesSource) {
    if (!m_seriesSource->DataSet()) throw Exception(QStringLiteral("SeriesDatasource.Dataset not assigned!"));
    if (!m_seriesSource->DataSet()->Active()) throw Exception(QStringLiteral("SeriesDatasource.Dataset not active!"));
  }
  TDataSet* data = m_dataSource->DataSet();
  if (!data) throw Exception(QStringLiteral("SeriesDataDatasource.Dataset not assigned!"));
  if (!data->Active()) throw Exception(QStringLiteral("SeriesDataDatasource.Dataset not active!"));
  if (auto* bucketer = dynamic_cast<TOVMemoryDatasetBucketer*>(data)) {
    bucketer->Close();
    bucketer->SetGroupMode(m_groupMode);
    bucketer->Open();
  }
}

void TOVChartView::DrawChart() {
  // Before FreeSeries, because the selection is read from the series that it deletes.
  SaveSelection();
  FreeSeries();
  ClearMetrics();
  TOVViewCalculations calculations{ovvcSeries};
  if (EnableMetrics && m_metrics->Count() > 0) calculations.Include(ovvcMetrics);
  try {
    TDataSet* rows = UseMasterDetail() ? GetSeriesDataset() : GetDataDataset();
    if (!rows->IsEmpty()) {
      m_drawing = true;
      m_dataIdField = m_seriesIdField = nullptr;
      for (int i = 0; i < m_definitions->Count(); ++i) m_definitions->Items(i)->InitFields();
      for (int i = 0; i < m_metrics->Count(); ++i) m_metrics->Items(i)->InitFields();
      UpdateDateFields();
      DoCalculations(calculations);
      CalcHorizontalAxisRange();
      if (OnAfterUpdate) OnAfterUpdate(this);
      RestoreSelection();
    }
    if (calculations.Contains(ovvcMetrics) && OnMetricUpdated) OnMetricUpdated(this);
  } catch (const Exception& e) {
    // Series made before the failure but not yet attached belong to no chart, so they are freed
    // here; attached ones stay.
    FreeDetachedSeries();
    ShowError(QStringLiteral("Could not draw chart...\r\r") + e.Message());
  }
  m_drawing = false;
}

void TOVChartView::Progress(int percent, TOVViewCalculations calculations) {
  if (OnCalculationProgress) OnCalculationProgress(this, GetResMsg(MsgGeneratingChart), percent, calculations);
}

// Makes one pass over the data, for series, metrics or both. Series are created from the series
// rows first, since the records then only look them up. Controls are off and positions saved for
// the pass; finish undoes both even when an exception leaves it.
void TOVChartView::DoCalculations(TOVViewCalculations calculations) {
  TDataSet* data = GetDataDataset();
  if (!data || !data->Active()) throw Exception(QStringLiteral("SeriesDataDatasource.Dataset not active!"));
  TCalcBuffer buffer{calculations, m_chart && m_chart->HasSelection()};
  SaveDatasetPositions();
  m_dataMemory = dynamic_cast<TOVMemoryDataset*>(data);
  data->DisableControls();
  TFinally finish{[&] {
    data->EnableControls();
    RestoreDatasetPositions();
  }};
  if (InitializeRun(buffer)) ProcessSeries(buffer);
  Progress(0, calculations);
  const int count = data->RecordCount();
  for (int recNo = 1; !data->Eof(); ++recNo) {
    if (InitDataRecord(buffer)) {
      if (calculations.Contains(ovvcSeries)) AddSeriesValues(buffer);
      // After AddSeriesValues, because it takes the last point of the series for the one just
      // added.
      GetCurrentSeriesValue(buffer);
      if (calculations.Contains(ovvcMetrics)) ProcessMetrics(buffer);
    }
    data->Next();
    // The product is taken in 64 bits, since in 32 it would overflow above 21,474,836 records.
    // Record 50 of 200 reports 25; a count of 0 or less reports 100.
    Progress(count > 0 ? int(int64_t(recNo) * 100 / count) : 100, calculations);
  }
  Progress(100, calculations);
  if (calculations.Contains(ovvcSeries)) AdjustSeriesAttributes();
  if (calculations.Contains(ovvcMetrics)) UpdateMetricWithSeriesVisibility();
}

// Sorts first, since the sort field decides the order that First and the run counting then see.
// False means there is no series row to start from: the dataset is empty or lacks the selected
// record.
bool TOVChartView::InitializeRun(TCalcBuffer& buffer) {
  if (m_dataMemory) m_dataMemory->SetSortedField(DrawSortField);
  bool result = true;
  if (TDataSet* rows = GetSeriesDataset()) {
    rows->First();
    result = !rows->IsEmpty();
    if (result && m_selectedRecord >= 0) result = rows->Locate(SeriesIdField, m_selectedRecord, {});
  }
  if (buffer.calculations.Contains(ovvcMetrics)) ClearMetrics();
  GetDataDataset()->First();
  return result;
}

// Decides for one series row. Without a series dataset every definition gets a series; with one, a
// multiple definition gets one per row, a single one only for the selected row and a function only
// on the first. AddSeriesValues asks the same question to choose between adding and merging.
bool TOVChartView::CanCreateSeries(const TOVSeriesDefinition& definition, bool selected, bool first) const {
  return !GetSeriesDataset() || definition.SeriesMode == ovsmMultiple ||
         (definition.SeriesMode == ovsmSingle && selected) || (definition.SeriesMode == ovsmFunction && first);
}

// Expects the series dataset on the selected or first row, as InitializeRun leaves it, since the
// body runs before Eof is tested. With a selected record, or no series dataset, the loop ends
// after one round.
void TOVChartView::ProcessSeries(TCalcBuffer& buffer) {
  TDataSet* rows = GetSeriesDataset();
  for (bool first = true;; first = false) {
    if (buffer.calculations.Contains(ovvcSeries)) {
      for (int i = 0; i < m_definitions->Count(); ++i) {
        const bool selected = rows && SeriesIdFieldObject()->AsInteger() == m_selectedRecord;
        if (CanCreateSeries(*m_definitions->Items(i), selected, first)) CreateSeries(*m_definitions->Items(i));
      }
    }
    if (buffer.calculations.Contains(ovvcMetrics)) {
      const int32_t id = rows ? SeriesIdFieldObject()->AsInteger() : 0;
      for (int i = 0; i < m_metrics->Count(); ++i) m_metrics->Items(i)->AddSubValue(id);
    }
    if (!rows || m_selectedRecord >= 0) break;
    rows->Next();
    if (rows->Eof()) break;
  }
  if (rows && m_selectedRecord < 0) rows->First();
}

// Returns false for a record outside the selected series. Otherwise it tracks runs: ids 5, 5, 8
// give run positions 0, 1, 0 and run counts 1, 1, 2.
bool TOVChartView::InitDataRecord(TCalcBuffer& buffer) {
  const int32_t previous = buffer.seriesRowId;
  buffer.seriesRowId = UseMasterDetail() ? DataIdFieldObject()->AsInteger() : 0;
  if (m_selectedRecord >= 0 && buffer.seriesRowId != m_selectedRecord) return false;
  TDataSet* data = GetDataDataset();
  buffer.recordId = m_dataMemory ? m_dataMemory->GetRecordId() : data->RecNo() - 1;
  buffer.newRun = buffer.seriesRowId != previous;
  if (!buffer.newRun) {
    ++buffer.runPosition;
    return true;
  }
  ++buffer.seriesRowCount;
  buffer.runPosition = 0;
  // Puts the series dataset on the row of this run, which the record number in CumulValue depends
  // on.
  if (UseMasterDetail() && !GetSeriesDataset()->Locate(SeriesIdField, buffer.seriesRowId, {}))
    throw Exception(QStringLiteral("Error in DoCalculation, unknown id!"));
  return true;
}

// A function definition gets its points from the first run and has later runs merged into them;
// other definitions only add points or are passed over.
void TOVChartView::AddSeriesValues(TCalcBuffer& buffer) {
  for (int i = 0; i < m_definitions->Count(); ++i) {
    TOVSeriesDefinition& definition = *m_definitions->Items(i);
    const bool selected = GetSeriesDataset() && DataIdFieldObject()->AsInteger() == m_selectedRecord;
    const bool canAdd = CanCreateSeries(definition, selected, buffer.seriesRowCount == 1);
    if (!canAdd && definition.SeriesMode != ovsmFunction) continue;
    if (buffer.newRun) {
      definition.CurrentSeries = GetSeriesByIdAndDef(definition, buffer.seriesRowId);
      if (!definition.CurrentSeries) throw Exception(QStringLiteral("DoCalculations: series does not exist!!"));
    }
    if (canAdd)
      AddValue(definition, buffer);
    else
      CumulValue(definition, buffer);
  }
}

void TOVChartView::AddValue(TOVSeriesDefinition& definition, TCalcBuffer& buffer) {
  const double x = FloatOf(definition.XFieldObject());
  const double y = FloatOf(definition.YFieldObject());
  const double x2 = definition.X2Field.isEmpty() ? 0 : FloatOf(definition.X2FieldObject());
  const double y2 = definition.Y2Field.isEmpty() ? 0 : FloatOf(definition.Y2FieldObject());
  const QString label = definition.XLabelField.isEmpty() ? QString() : definition.XLabelFieldObject()->AsString();
  TChartSeries* series = definition.CurrentSeries;
  TColor color = clTeeColor;
  if (definition.GetColorMethod == ovcmValueColorField)
    color = definition.ColorFieldObject()->AsInteger();
  else if (definition.GetColorMethod == ovcmValueColorEvent && definition.OnGetColor)
    definition.OnGetColor(&definition, series, color);
  // Exact comparison: Infinite is a marker value in the data, not a limit, so larger numbers stay
  // finite.
  const bool infinite = definition.AllowInfinite && y == definition.Infinite;
  ComPtr<IOVChartSeries> intf;
  if (!IsOrvaneSeries(series, intf)) return;
  const int index = intf->AddXYInfinite(x, y, x2, y2, infinite, label, color);
  // Ties the point to its record; PositionDatasets reads it back to move the dataset.
  intf->SetId(index, buffer.recordId);
}

// The n-th record of a run goes to the n-th point, so runs need the same X values in the same
// order to be merged point by point.
void TOVChartView::CumulValue(TOVSeriesDefinition& definition, TCalcBuffer& buffer) {
  TChartSeries* series = definition.CurrentSeries;
  const int index = buffer.runPosition;
  const double v = FloatOf(definition.YFieldObject());
  const double old = series->YValues().Value(index);
  // For a running mean the old value weighs k - 1 and the new one 1: old 10, new 16 and k = 3 give
  // (2 * 10 + 16) / 3 = 12. k is the series row's record number, which counts the merged runs when
  // these follow the row order without gaps.
  const int k = UseMasterDetail() ? GetSeriesDataset()->RecNo() : 1;
  series->YValues().SetValue(index, definition.FunctionType == ovsctSum ? old + v : ((k - 1) * old + v) / k);
  ComPtr<IOVChartSeries> intf;
  if (definition.AllowInfinite && v == definition.Infinite && IsOrvaneSeries(series, intf))
    intf->SetIsInfinite(index, true);
}

// A metrics-only pass makes no points, so it finds series and point through the index that the
// last draw filled. A drawing pass fills that index itself.
void TOVChartView::GetCurrentSeriesValue(TCalcBuffer& buffer) {
  if (!buffer.calculations.Contains(ovvcSeries)) {
    GetSeriesAndValueIndexWithCurrentRecord(buffer.series, buffer.valueIndex);
    IsOrvaneSeries(buffer.series, buffer.intf);
    return;
  }
  if (buffer.newRun) {
    buffer.series = GetSeriesById(buffer.seriesRowId);
    IsOrvaneSeries(buffer.series, buffer.intf);
  }
  buffer.valueIndex = buffer.series ? buffer.series->Count() - 1 : -1;
  m_seriesIndex.Add(buffer.recordId, buffer.series, buffer.valueIndex);
}

// Builds one series for the current series row; the unique_ptr frees it if an event handler or a
// field lookup raises before the list has it. It is not put on the chart here:
// AdjustSeriesAttributes does that once the points are in.
void TOVChartView::CreateSeries(TOVSeriesDefinition& definition) {
  std::unique_ptr<TChartSeries> series(definition.CreateSeriesInstance());
  series->Marks().Visible = false;
  series->Marks().Font.setFamily(m_chart->Title().Font.family());
  series->XValues().SetDateTime(m_useHorizon);
  series->SetVertAxis(definition.VerticalAxis);
  QString title;
  switch (definition.GetTitleMethod) {
    case ovnmHardCoded: title = definition.Title; break;
    case ovnmTitleField:
      if (!definition.TitleField.isEmpty()) title = definition.TitleFieldObject()->DisplayText();
      break;
    case ovnmGetTitleEvent:
      if (definition.OnGetTitle) definition.OnGetTitle(&definition, title);
      break;
    default: title = GetResMsg(MsgUntitled);
  }
  series->SetTitle(title);
  const int32_t id = UseMasterDetail() && !SeriesIdField.isEmpty() && definition.SeriesMode != ovsmFunction
                         ? SeriesIdFieldObject()->AsInteger()
                         : 0;
  TColor color = series->SeriesColor();
  switch (definition.GetColorMethod) {
    case ovcmGenerateWithIdField: color = m_chart->CreateUniqueColor(id, true); break;
    case ovcmSeriesColorField: color = definition.ColorFieldObject()->AsInteger(); break;
    case ovcmSeriesColorEvent:
      if (definition.OnGetColor) definition.OnGetColor(&definition, series.get(), color);
      break;
    default: break;
  }
  series->SetSeriesColor(color);
  ComPtr<IOVChartSeries> intf;
  if (IsOrvaneSeries(series.get(), intf)) {
    // FreeWithInfo deletes this object with the series; the row id and definition in it are what
    // the series lookups go by.
    intf->SetData(new TOVSeriesInfo(id, &definition));
    intf->SetCanSelect(definition.CanSelect);
  }
  series->SetActive(definition.Visible());
  TChartSeries* made = series.release();
  definition.SeriesList().Add(made);
  if (definition.OnAfterSeriesCreate) definition.OnAfterSeriesCreate(this, made);
}

void TOVChartView::AdjustSeriesAttributes() {
  for (int i = 0; i < m_definitions->Count(); ++i) {
    TOVSeriesDefinition& definition = *m_definitions->Items(i);
    TOVSeriesList& list = definition.SeriesList();
    for (int j = 0; j < list.GetCount(); ++j) {
      TChartSeries* series = list.GetSeries(j);
      series->SetParentChart(m_chart);
      ComPtr<IOVChartSeries> intf;
      if (!IsOrvaneSeries(series, intf)) continue;
      intf->SetGroupDependentAttributes(m_groupMode);
      TOVSeriesInfo* info = dynamic_cast<TOVSeriesInfo*>(intf->GetData());
      if (definition.Visible() && definition.OnGetSeriesVisibility && info) {
        bool visible = true;
        definition.OnGetSeriesVisibility(&definition, series, info->SeriesRowId, visible);
        info->Visible = visible;
        series->SetActive(visible);
      }
    }
    // A second loop, so that the series of the definition are all attached and have their
    // visibility before infinite values are adjusted.
    for (int j = 0; j < list.GetCount(); ++j) {
      ComPtr<IOVChartSeries> intf;
      if (IsOrvaneSeries(list.GetSeries(j), intf)) intf->AdjustInfiniteValues();
    }
  }
}

namespace {

void FreeWithInfo(TChartSeries* series) {
  delete SeriesInfoOf(series);
  delete series;
}

}  // namespace

void TOVChartView::FreeDetachedSeries() {
  for (int i = 0; i < m_definitions->Count(); ++i) {
    TOVSeriesDefinition& definition = *m_definitions->Items(i);
    TOVSeriesList& list = definition.SeriesList();
    for (int j = list.GetCount() - 1; j >= 0; --j) {
      TChartSeries* series = list.GetSeries(j);
      if (series->ParentChart()) continue;
      list.Remove(series);
      if (definition.CurrentSeries == series) definition.CurrentSeries = nullptr;
      FreeWithInfo(series);
    }
  }
}

// The order matters. The index goes first as it holds series pointers, then the detached series
// while the lists still know them, and last those on the chart, which include series that this
// view did not create.
void TOVChartView::FreeSeries() {
  m_seriesIndex.Clear();
  FreeDetachedSeries();
  for (int i = 0; i < m_definitions->Count(); ++i) {
    m_definitions->Items(i)->CurrentSeries = nullptr;
    m_definitions->Items(i)->SeriesList().Clear();
  }
  if (!m_chart) return;
  for (int i = m_chart->SeriesCount() - 1; i >= 0; --i) FreeWithInfo(m_chart->Series(i));
}

// ---- axis

void TOVChartView::CalcHorizontalAxisRange() {
  if (!m_chart) return;
  TChartAxis* axis = m_chart->BottomAxis();
  if (!m_useHorizon) {
    axis->SetAutomatic(true);
    return;
  }
  axis->SetAutomatic(false);
  // A date axis: the engine labels it by its own flag, not by its series.
  axis->SetDateTime(true);
  double first = m_horizonStart;
  double last = m_horizonEnd;
  if (m_useGroupMode && m_showStartOfGroup) {
    first = GetGroupDate(m_groupMode, m_horizonStart);
    last = GetGroupDate(m_groupMode, m_horizonEnd);
  } else if (m_useGroupMode) {
    first = GetNextGroupDate(m_groupMode, m_horizonStart) - 1;
    last = GetNextGroupDate(m_groupMode, m_horizonEnd) - 1;
  }
  const double span = m_automaticHorizon ? GetGroupDateHorizon(m_groupMode, first, last, m_showStartOfGroup) : 0;
  m_chart->SetAxisLimit(axis, first, last, span);
  if (m_useGroupMode) {
    axis->SetIncrement(GetGroupIncrement(m_groupMode));
    axis->Title().Caption = GetGroupName(m_groupMode);
    axis->SetDateTimeFormat(GetGroupDateFormat(m_groupMode));
  }
}

void TOVChartView::UpdateDateFields() {
  if (!m_useHorizon || !m_useGroupMode) return;
  for (int i = 0; i < m_definitions->Count(); ++i) {
    TOVSeriesDefinition& definition = *m_definitions->Items(i);
    if (definition.XField.isEmpty()) continue;
    if (auto* field = dynamic_cast<TDateTimeField*>(definition.XFieldObject())) {
      field->SetDisplayLabel(GetGroupName(m_groupMode));
      field->SetDisplayFormat(GetGroupDateFormat(m_groupMode));
    }
  }
}

// For another axis, or without horizon or grouping, value and stop stay as the chart passed them.
void TOVChartView::ChartGetNextAxisLabel(TChartAxis* axis, int labelIndex, double& labelValue, bool& stop) {
  if (!m_chart || axis != m_chart->BottomAxis() || !m_useHorizon || !m_useGroupMode) return;
  stop = GetNextBucketDate(m_groupMode, axis, labelIndex, labelValue, m_showStartOfGroup);
}

// ---- selection and positioning

void TOVChartView::ChartAfterSelectionChange(TOVChart* chart) {
  TChartSeries* series = nullptr;
  int pointIndex = -1;
  m_chart->GetLastSelection(series, pointIndex);
  PositionDatasets(series, pointIndex);
  if (m_previousSelectionChange) m_previousSelectionChange(chart);
  if (!UpdateOnSelection) return;
  if (CalcMetricsWithSelection && m_metrics->Count() > 0) CalcMetrics();
  if (OnSelectionUpdate) OnSelectionUpdate(this, series);
}

void TOVChartView::ChartAfterDataMarkerChange(TOVChart* chart, TChartSeries* series, int index) {
  PositionDatasets(series, index);
  if (m_previousDataMarkerChange) m_previousDataMarkerChange(chart, series, index);
}

void TOVChartView::PositionDatasets(TChartSeries* series, int valueIndex) {
  if (m_positioning || !series) return;
  ComPtr<IOVChartSeries> intf;
  if (!IsOrvaneSeries(series, intf)) return;
  auto* info = dynamic_cast<TOVSeriesInfo*>(intf->GetData());
  if (!info) return;
  // Moving a dataset can lead back here through handlers; the flag makes the inner call return at
  // once.
  m_positioning = true;
  TFinally release{[this] { m_positioning = false; }};
  if (UseMasterDetail() && GetSeriesDataset()) GetSeriesDataset()->Locate(SeriesIdField, info->SeriesRowId, {});
  TDataSet* data = GetDataDataset();
  if (!data || valueIndex < 0 || valueIndex >= series->Count()) return;
  // For a plain dataset the id is the record number less one, so record 7 is stored as 6 and found
  // again as 7.
  const int32_t id = intf->GetId(valueIndex);
  if (auto* memory = dynamic_cast<TOVMemoryDataset*>(data))
    memory->SetRecordId(id);
  else
    data->SetRecNo(id + 1);
}

// -1 stands for a position that is not to be restored, such as while an update is under way. The
// sort field is kept even then, because InitializeRun changes it in any case.
void TOVChartView::SaveDatasetPositions() {
  TDataSet* rows = GetSeriesDataset();
  TDataSet* data = GetDataDataset();
  m_savedSeriesRecNo = UseMasterDetail() && rows && CanUpdateChart() ? rows->RecNo() : -1;
  m_savedDataRecNo = data && CanUpdateChart() ? data->RecNo() : -1;
  auto* memory = dynamic_cast<TOVMemoryDataset*>(data);
  m_savedSortedField = memory ? memory->SortedField() : QString();
}

void TOVChartView::RestoreDatasetPositions() {
  TDataSet* data = GetDataDataset();
  // The order first, so that the record number means the record it meant.
  if (auto* memory = dynamic_cast<TOVMemoryDataset*>(data)) memory->SetSortedField(m_savedSortedField);
  if (!CanUpdateChart()) return;
  if (m_savedSeriesRecNo != -1 && GetSeriesDataset()) GetSeriesDataset()->SetRecNo(m_savedSeriesRecNo);
  if (m_savedDataRecNo != -1 && data) data->SetRecNo(m_savedDataRecNo);
}

// Keeps row ids instead of pointers, since the series are about to be freed. Only whole selected
// series are noted, not single points.
void TOVChartView::SaveSelection() {
  m_selectedIds.clear();
  if (!m_chart) return;
  for (int i = 0; i < m_chart->SeriesCount(); ++i) {
    ComPtr<IOVChartSeries> intf;
    if (IsOrvaneSeries(m_chart->Series(i), intf) && intf->GetSelected())
      m_selectedIds.push_back(GetIdBySeries(m_chart->Series(i)));
  }
}

void TOVChartView::RestoreSelection() {
  if (m_selectedIds.empty()) return;
  if (m_chart->SelectionMode == ovslSameSeries) {
    for (int32_t id : m_selectedIds)
      if (TChartSeries* series = GetSeriesById(id)) m_chart->AddSelection(series);
  }
  CalcMetrics();
}

// ---- metrics

void TOVChartView::CalcMetrics() {
  if (!EnableMetrics || !m_active) return;
  const TOVViewCalculations calculations{ovvcMetrics};
  if (OnStartCalculation) OnStartCalculation(this, calculations);
  TFinally finish{[&] {
    RestoreDatasetPositions();
    if (OnEndCalculation) OnEndCalculation(this, calculations);
  }};
  SaveDatasetPositions();
  DoCalculations(calculations);
  if (OnMetricUpdated) OnMetricUpdated(this);
}

void TOVChartView::ClearMetrics() {
  for (int i = 0; i < m_metrics->Count(); ++i) {
    m_metrics->Items(i)->SetGlobalValue(0);
    m_metrics->Items(i)->ClearSubValues();
  }
}

// The event's answer holds for all metrics of the record: ovcmSkipAll drops it, ovcmCalcAll takes
// it without asking CanCalcMetricValue, and the initial ovcmAuto leaves the choice to that method.
void TOVChartView::ProcessMetrics(TCalcBuffer& buffer) {
  TOVCalculationMetricsMode mode = ovcmAuto;
  if (OnCalcMetrics) OnCalcMetrics(this, buffer.series, buffer.valueIndex, mode);
  if (mode == ovcmSkipAll) return;
  for (int i = 0; i < m_metrics->Count(); ++i) {
    TOVMetric& metric = *m_metrics->Items(i);
    TOVMetricValue* subValue = metric.SubValueById(buffer.seriesRowId);
    if (!subValue || (mode != ovcmCalcAll && !CanCalcMetricValue(buffer, metric))) continue;
    const double input = FloatOf(metric.DataFieldObject());
    const bool newInfinite = metric.AllowInfinite && input == metric.InfiniteValue;
    const bool currentInfinite = metric.AllowInfinite && subValue->Value == metric.InfiniteValue;
    // The count passed is the one before this record, which itself weighs 1. NotSet tells a sub
    // value without input from one that came to 0.
    subValue->Value = AddValueToMetric(newInfinite, 1, input, subValue->Value, currentInfinite, subValue->Count,
                                       metric.MetricFunction, subValue->NotSet, metric.InfiniteValue);
    subValue->NotSet = false;
    ++subValue->Count;
  }
}

// The selection matters only outside a draw, if there was one at the start and the record's series
// is known; then the series or the point must be selected and the series active. OnCanCalc is
// asked only after a yes, so it can veto but not admit.
bool TOVChartView::CanCalcMetricValue(TCalcBuffer& buffer, TOVMetric& metric) {
  bool result = true;
  if (CalcMetricsWithSelection && buffer.hadSelection && !m_drawing && buffer.intf) {
    if (m_chart->SelectionMode == ovslNone)
      result = false;
    else if (buffer.intf->GetSelected())
      result = true;
    else
      result = buffer.valueIndex >= 0 && buffer.valueIndex < buffer.series->Count() &&
               buffer.intf->GetPointSelected(buffer.valueIndex);
    if (!buffer.series->Active()) result = false;
  }
  if (result && metric.OnCanCalc) metric.OnCanCalc(this, &metric, result);
  return result;
}

// Combines the sub values into the global one, leaving out empty ones and those of hidden series;
// a sub value without any series still counts.
void TOVChartView::UpdateMetricWithSeriesVisibility() {
  for (int i = 0; i < m_metrics->Count(); ++i) {
    TOVMetric& metric = *m_metrics->Items(i);
    double global = 0;
    int32_t globalCount = 0;
    bool notSet = true;
    for (int j = 0; j < metric.GetValuesCount(); ++j) {
      TOVMetricValue* subValue = metric.GetValues(j);
      TChartSeries* series = GetSeriesById(subValue->SeriesRowId);
      if (subValue->Count <= 0 || (series && !series->Active())) continue;
      const bool newInfinite = metric.AllowInfinite && subValue->Value == metric.InfiniteValue;
      const bool currentInfinite = metric.AllowInfinite && global == metric.InfiniteValue;
      // The sub value's count goes along as its weight: 10 from 3 records and 20 from 1 are passed
      // with 3 and 1, and globalCount ends at 4.
      global = AddValueToMetric(newInfinite, subValue->Count, subValue->Value, global, currentInfinite, globalCount,
                                metric.MetricFunction, notSet, metric.InfiniteValue);
      globalCount += subValue->Count;
      notSet = false;
    }
    metric.SetGlobalValue(global);
    metric.SetGlobalCount(globalCount);
  }
}

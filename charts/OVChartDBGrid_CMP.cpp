/*
 * Keeps a chart in step with the grid's current record and puts the chart into the grid's reports.
 * A record change restarts a timer; when it runs out, FindCurrentPoint turns the record into a
 * series and value index, and the chart's data marker moves there. The two menu commands use the
 * same lookup at once, without the timer. The chart and the chart view are not owned: free
 * notifications clear the pointers, so users of GetChart have to expect null.
 */
#include "charts/OVChartDBGrid_CMP.h"

#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVReportGenerator_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"

TOVChartDBGrid::TOVChartDBGrid(TComponent* owner, QWidget* parent) : TOVReportDBGrid(owner, parent) {
  m_changeTimer = std::make_unique<TTimer>(nullptr);
  m_changeTimer->SetEnabled(false);
  m_changeTimer->SetInterval(kChangeDelay);
  m_changeTimer->SetOnTimer([this](TObject*) { OnChangeTimerElapsed(); });
  // The report grid's menu, then the graph items.
  m_graphSeparator = NewMenuItem(QStringLiteral("-"), nullptr);
  m_findItem = NewMenuItem(GetResMsg(14685), [this] { FindInGraph(); });
  m_selectItem = NewMenuItem(GetResMsg(14686), [this] { SelectInGraph(); });
  // The order must agree with GetDefaultMenuItem, which reports these three as items 3, 4 and 5
  // and leaves the lower indexes to the report grid.
  for (TMenuItem* item : {m_graphSeparator, m_findItem, m_selectItem}) DefaultPopupMenu()->Items()->Add(item);
}

TOVChartDBGrid::~TOVChartDBGrid() = default;

void TOVChartDBGrid::SetChartView(TOVChartView* view) {
  if (view == m_chartView) return;
  // Leaving the old view's notifications first means that its later destruction no longer concerns
  // this grid.
  if (m_chartView) m_chartView->RemoveFreeNotification(this);
  m_chartView = view;
  if (view) view->FreeNotification(this);
}

void TOVChartDBGrid::SetChart(TOVChart* chart) {
  if (chart == m_chart) return;
  if (m_chart) m_chart->RemoveFreeNotification(this);
  m_chart = chart;
  if (chart) chart->FreeNotification(this);
}

// A set view decides alone; m_chart is not tried when the view has no chart to give.
TOVChart* TOVChartDBGrid::GetChart() const { return m_chartView ? m_chartView->Chart() : m_chart; }

void TOVChartDBGrid::Notification(TComponent* component, TOperation operation) {
  TOVReportDBGrid::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == m_chart) m_chart = nullptr;
  if (component == m_chartView) m_chartView = nullptr;
  // The menu items can be destroyed before the grid, which is why SetDefaultMenuItemsState tests
  // them for null.
  for (TMenuItem** item : {&m_graphSeparator, &m_findItem, &m_selectItem})
    if (*item == component) *item = nullptr;
}

TMenuItem* TOVChartDBGrid::GetDefaultMenuItem(int index) const {
  switch (index) {
    case 3:
      return m_graphSeparator;
    case 4:
      return m_findItem;
    case 5:
      return m_selectItem;
    default:
      return TOVReportDBGrid::GetDefaultMenuItem(index);
  }
}

void TOVChartDBGrid::SetDefaultMenuItemsState() {
  TOVReportDBGrid::SetDefaultMenuItemsState();
  const TOVChart* chart = GetChart();
  const bool enabled = chart && chart->SeriesCount() > 0;
  for (TMenuItem* item : {m_findItem, m_selectItem})
    if (item) item->SetEnabled(enabled);
}

void TOVChartDBGrid::DataChange(TObject*) {
  // A burst of record changes gives one update after the last of them.
  m_changeTimer->SetEnabled(false);
  // Switching off and on starts the full delay again: changes at 0, 200 and 400 ms give one update
  // at about 900 ms.
  m_changeTimer->SetEnabled(true);
}

void TOVChartDBGrid::OnChangeTimerElapsed() {
  m_changeTimer->SetEnabled(false);
  SetDataMarkerInChart();
  if (OnChange) OnChange(this);
  // Moving the marker or running OnChange may itself change the record and start the timer through
  // DataChange. This second stop drops that request, so an update does not set off another one.
  m_changeTimer->SetEnabled(false);
}

// The view's lookup runs first and OnFindSeriesValue gets its result by reference, so a handler
// can replace or reject it, or supply the point when there is no view. With onlyWithSeries a chart
// without series skips the view's lookup but still reaches the handler. The caller must pass a
// chart that is not null.
bool TOVChartDBGrid::FindCurrentPoint(TOVChart* chart, TChartSeries*& series, int& valueIndex, bool onlyWithSeries) {
  series = nullptr;
  valueIndex = -1;
  if (m_chartView && (!onlyWithSeries || chart->SeriesCount() > 0))
    m_chartView->GetSeriesAndValueIndexWithCurrentRecord(series, valueIndex);
  if (OnFindSeriesValue) OnFindSeriesValue(this, series, valueIndex);
  return series && valueIndex >= 0;
}

void TOVChartDBGrid::SetDataMarkerInChart() {
  TOVChart* chart = GetChart();
  if (!chart) return;
  TChartSeries* series = nullptr;
  int valueIndex = -1;
  if (FindCurrentPoint(chart, series, valueIndex, true)) {
    // A repeated result for the same point ends here, so the chart is not scrolled or reordered
    // again.
    if (series == m_markedSeries.Get() && valueIndex == m_markedIndex) return;
    m_markedSeries = series;
    m_markedIndex = valueIndex;
    if (chart->SelectionMoveFront) chart->MoveSeriesOnFront(series);
    chart->SetDataMarker(series, valueIndex);
    chart->AutoMoveTo(series, valueIndex, false);
  } else {
    // Forgetting the marked point lets the same point be marked again once it is found.
    m_markedSeries = {};
    m_markedIndex = -1;
    chart->SetDataMarker(nullptr, -1);
    chart->update();
  }
}

void TOVChartDBGrid::FindInGraph() {
  TOVChart* chart = GetChart();
  TChartSeries* series = nullptr;
  int valueIndex = -1;
  if (chart && FindCurrentPoint(chart, series, valueIndex, false)) chart->AutoMoveTo(series, valueIndex, true);
}

void TOVChartDBGrid::SelectInGraph() {
  TOVChart* chart = GetChart();
  TChartSeries* series = nullptr;
  int valueIndex = -1;
  // The lookup comes before ClearSelection, so a record without a point leaves the present
  // selection as it is.
  if (!chart || !FindCurrentPoint(chart, series, valueIndex, false)) return;
  chart->ClearSelection(true);
  chart->AddSelection(series, valueIndex);
  chart->AutoMoveTo(series, valueIndex, false);
}

// Runs before both printing and preview, so the report generator gets the chart that is current at
// that moment.
void TOVChartDBGrid::PrepareChartReport() {
  SetReportGroupField();
  ReportGenerator()->ImageType = ovrgiChart;
  ReportGenerator()->SetChart(GetChart());
}

void TOVChartDBGrid::Print() {
  PrepareChartReport();
  ReportGenerator()->Print();
}

void TOVChartDBGrid::PrintPreview() {
  PrepareChartReport();
  ReportGenerator()->SetReportFont(font());
  ReportGenerator()->PrintPreview();
}

void TOVChartDBGrid::SetDefaultReportHeader() {
  TOVReportDBGrid::SetDefaultReportHeader();
  // The horizon belongs to the chart view, so a chart set directly adds no dates to the header.
  if (!m_chartView || !m_chartView->UseHorizon()) return;
  ReportGenerator()->AddDescription(GetResMsg(14687), SysDateToDateStr(m_chartView->HorizonStartDate()));
  ReportGenerator()->AddDescription(GetResMsg(14688), SysDateToDateStr(m_chartView->HorizonEndDate()));
}

// Rebuilds a chart view over many series rows: each row (a resource) has
// 365 daily loads, the view makes one line series per row plus their
// average and two metrics, and the program prints the milliseconds per
// RefreshView. Usage: bench_chart_view [rows]   (default 100)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "platform/vcl/DBLinks.h"
#include "tests/grids/RAMTableFixture.h"

namespace {

constexpr int kDays = 365;
constexpr int kRefreshes = 5;

}  // namespace

int main(int argc, char** argv) {
  // Qt reads the platform name when QApplication is constructed, so it has to be set before that;
  // a value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Text that is not a number reads as 0 and is raised to 1, so the run has at least one resource
  // row.
  const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;

  auto resourceTable = MakeTable({{"ResourceID", ovrftInteger}}, "Resources");
  auto loadTable = MakeTable({{"Day", ovrftDateTime}, {"ResourceID", ovrftInteger}, {"Load", ovrftFloat}}, "Loads");
  const double start = EncodeDate(2026, 1, 1);
  for (int row = 0; row < rows; ++row) {
    AddValues(*resourceTable, {row});
    // Loads repeat every 50 days and each row is shifted by 7: row 3 on day 40 gets (21 + 40) % 50
    // = 11.
    for (int day = 0; day < kDays; ++day) AddValues(*loadTable, {start + day, row, double((row * 7 + day) % 50)});
  }
  // The datasets get plain pointers to the tables, which are declared earlier and therefore
  // destroyed later.
  TOVMemoryDataset resources(nullptr), loads(nullptr);
  resources.SetRAMTable(resourceTable.get());
  loads.SetRAMTable(loadTable.get());
  resources.Open();
  loads.Open();
  TDataSource resourceSource(nullptr), loadSource(nullptr);
  resourceSource.SetDataSet(&resources);
  loadSource.SetDataSet(&loads);

  TOVChart chart(nullptr);
  chart.resize(1000, 600);
  TOVChartView view(nullptr);
  view.SetChart(&chart);
  view.SetSeriesDatasource(&resourceSource);
  view.SetSeriesDataDatasource(&loadSource);
  view.DataIdField = "ResourceID";
  view.SeriesIdField = "ResourceID";
  view.SetUseHorizon(true);
  view.SetHorizonStartDate(start);
  // Day numbers run from 0 to 364, so the horizon ends on the day of the last load.
  view.SetHorizonEndDate(start + kDays - 1);
  // Both definitions name the average function, but the count checked below allows for one series
  // per row from the first and a single one from the second.
  for (TOVSeriesMode mode : {ovsmMultiple, ovsmFunction}) {
    TOVSeriesDefinition* definition = view.SeriesDefinitions()->Add();
    definition->SeriesMode = mode;
    definition->FunctionType = ovsctAverage;
    definition->XField = "Day";
    definition->YField = "Load";
  }
  for (TOVMetricFunction function : {ovmfSum, ovmfAverage}) {
    TOVMetric* metric = view.Metrics()->Add();
    metric->MetricFunction = function;
    metric->MetricScope = ovmsMultiple;
    metric->DataField = "Load";
  }
  // Activation comes after all the settings, and its drawing stays outside the timing.
  view.SetActive(true);  // the first drawing warms up
  // 100 rows must give 101 series; with another count the timing would measure different work, so
  // the run fails.
  if (chart.SeriesCount() != rows + 1) {
    std::fprintf(stderr, "expected %d series, the chart has %d\n", rows + 1, chart.SeriesCount());
    return 1;
  }

  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kRefreshes; ++i) view.RefreshView();
  const double ms = timer.nsecsElapsed() / 1e6 / kRefreshes;
  std::printf("RefreshView over %d series rows of %d days (%d points): %.2f ms per refresh\n", rows, kDays,
              rows * kDays, ms);
  // Deactivated while the chart, sources and datasets it was given still exist.
  view.SetActive(false);
  return 0;
}

// The Resource Utilization applet's global load over a demo database: the
// "Resource Utilization Metrics" result of every site's production
// resources over the demo's first 90 days (infinite capacity) copied into
// the data module's series and points, then the global chart built from
// them (one utilisation line per resource) with its metrics. Prints the
// sizes and the seconds of the service, the copy and the chart, best of
// three. No goal is set.
// Usage: bench_resource_utilization_chart [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>

#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "orvane/api/OrvaneAPI.h"
#include "platform/vcl/Resources.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationDataModule_DM.h"
#include "tests/data/DemoSession.h"
#include "tests/plugins/ModuleOwnerScope.h"

// Each of the three rounds makes its own owner, data module, site table and chart, so no round
// starts on another's datasets. Within a round the data takes one path: the service's return value
// goes as an integer to CopyGlobalResult, the module's series and points datasets receive the
// rows, and the chart view reads them through two data sources. One timer, restarted between the
// phases, times all three. The round then takes the chart off the datasets before its scope frees
// the module that holds them.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDemoSession demo;
  // Set before the session opens and any module is created, so registry use from then on finds a
  // folder under the demo's directory.
  qputenv("OV_REGISTRY_DIR", demo.dir.filePath(QStringLiteral("registry")).toLocal8Bit());
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;

  auto* services = new TFormServicesDouble;
  const ComPtr<IUnknown> servicesHold = services->GetUnknown();
  // 25569 is the TDateTime day number of 1 January 1970, so seconds since then become days; trunc
  // drops the time of day. For example, 129600 s is 1.5 days, giving 25570.5 and then 25570.
  const TDateTime start = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
  // Starting values far above a real reading, so the first round's time replaces them in std::min.
  double run = 1e9, copy = 1e9, chart = 1e9;
  int series = 0, points = 0;
  for (int round = 0; round < 3; ++round) {
    TModuleOwnerScope<TModuleOwnerForm> scope;
    TModuleOwnerForm* owner = scope.Make(QStringLiteral("ResourceUtilization"), servicesHold.get(), demo.transaction.get());
    auto* module = TDataModule::Create<TOVResourcesUtilisationDataModule>(owner);
    TOVTable sites(nullptr);
    sites.SetTransaction(demo.transaction.get());
    sites.SetTableName(QStringLiteral("BOSite"));
    sites.Open();
    TOVDBService& service = *module->ResourceUtilizationService;
    service.ClearArguments();
    service.GetArgument(0)->Set_Value(OleVariant::FromDate(start));
    service.GetArgument(1)->Set_Value(OleVariant::FromDate(start + 90));
    // One AddValue per BOSite row, so argument 2 gathers the ids of all sites while the other
    // arguments hold a single value.
    for (sites.First(); !sites.Eof(); sites.Next()) service.GetArgument(2)->AddValue(OleVariant(sites.GetRecordID()));
    service.GetArgument(3)->Set_Value(OleVariant(1));
    QElapsedTimer timer;
    timer.start();
    ComPtr<IOVDBService> running = service.GetService();
    // A code other than 0 skips the wait below; it is kept for the message printed if the copy
    // fails.
    const int32_t code = running->Start();
    while (code == 0 && running->Get_Status() == OA_SERVICE_RUNNING) QThread::msleep(1);
    ComPtr<IOVFieldValue> value = running->Get_ReturnValue();
    // A missing or null return value becomes the invalid record id, so ToInteger is never called
    // on it.
    const int32_t result = !value || value->Get_IsNull() ? COVAPIInvalidRecordID : value->Get_Value().ToInteger();
    run = std::min(run, timer.nsecsElapsed() / 1e9);
    timer.restart();
    if (!module->CopyGlobalResult(result, {})) {
      std::fprintf(stderr, "the load returned no result (code %d)\n", code);
      return 1;
    }
    copy = std::min(copy, timer.nsecsElapsed() / 1e9);

    TOVChart view(nullptr);
    view.resize(1000, 600);
    TDataSource seriesSource(nullptr), pointsSource(nullptr);
    seriesSource.SetDataSet(module->RUSeriesMemoryDataset);
    pointsSource.SetDataSet(module->RUPointsMemoryDataset);
    TOVChartView chartView(nullptr);
    chartView.SetChart(&view);
    chartView.SetSeriesDatasource(&seriesSource);
    chartView.SetSeriesDataDatasource(&pointsSource);
    chartView.DataIdField = chartView.SeriesIdField = QStringLiteral("ResourceID");
    chartView.SetUseHorizon(true);
    chartView.SetHorizonStartDate(start);
    // One day before the service's end argument: with a start of 45000 the service gets 45090 and
    // the chart 45089, which is 90 days counting the first.
    chartView.SetHorizonEndDate(start + 89);
    TOVSeriesDefinition* line = chartView.SeriesDefinitions()->Add();
    line->SetSeriesClass(ovscLine);
    // This single definition stands for all resources: the lines are told apart by ResourceID, set
    // above as both the series id and the data id field.
    line->SeriesMode = ovsmMultiple;
    line->XField = QStringLiteral("start");
    line->YField = QStringLiteral("UsedPct");
    line->TitleField = QStringLiteral("ResourceCode");
    line->GetTitleMethod = ovnmTitleField;
    line->AllowInfinite = true;
    line->Infinite = -1;
    for (const char* name : {"Available", "Used", "Overload"}) {
      TOVMetric* metric = chartView.Metrics()->Add();
      metric->Name = metric->DataField = QString::fromLatin1(name);
    }
    // Restarted only now, so creating and configuring the chart stays out of its figure and just
    // the activation is timed.
    timer.restart();
    chartView.SetActive(true);
    chart = std::min(chart, timer.nsecsElapsed() / 1e9);
    // Both sizes are read while the chart is still active and the module alive; the last round's
    // values are the ones printed.
    series = chartView.SeriesCount();
    points = module->RUPointsMemoryDataset->RecordCount();
    chartView.SetActive(false);
    // The sources outlive scope.Free() below, as they are locals of the round, so they must let go
    // of the module's datasets first.
    for (TDataSource* source : {&seriesSource, &pointsSource}) source->SetDataSet(nullptr);
    module->ServiceTransaction->Rollback(false);
    scope.Free();
  }
  std::printf("series %d, points %d\n", series, points);
  // Each minimum is taken on its own, so the three figures may come from different rounds.
  std::printf("service %.3f s; copy %.3f s; chart with metrics %.3f s (best of 3)\n", run, copy, chart);
  return 0;
}

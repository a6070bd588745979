// The Order Lateness applet over a demo database: every late customer order
// line of the demo's horizon ("Order Lateness Metrics" of the top site
// group, which holds every site), its rows copied into the points, and the
// bubble chart rebuilt over them. Prints the points and series and the
// seconds of the load (service and copy, with its first chart) and of a
// chart rebuild alone, best of three. No goal is set.
// Usage: bench_order_lateness [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>

#include "bench/DeliveryAnalysisBenchHost.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "plugins/deliveryanalysis/OVOrderLatenessGraphForm_FRM.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDeliveryAnalysisBenchHost bench;
  if (const int failed = bench.Open(argc, argv)) return failed;
  bench.browser->Available << HorizonServiceVerbGUID << HorizonOptionsPageVerbGUID << ColorServiceVerbGUID
                           << ColorOptionsPageVerbGUID;
  bench.browser->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");  // no selectors

  int result = 1;
  if (auto* applet = bench.Execute<TOVOrderLatenessGraphForm>(OrderLatenessVerbGUID)) {
    applet->HorizonStart = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
    applet->HorizonEnd = std::trunc(25569.0 + double(orvane::demo::kHorizonEnd) / 86400);
    // The top site group holds every site.
    TOVTable groups(nullptr);
    groups.SetTransaction(bench.demo.transaction.get());
    groups.SetTableName(QStringLiteral("BOSiteGroup"));
    groups.AddFieldByName(QStringLiteral("code"));
    groups.AddFieldByName(QStringLiteral("siteGroupParentP"));
    groups.Open();
    for (groups.First(); !groups.Eof(); groups.Next())
      if (groups.FieldByName(QStringLiteral("siteGroupParentP"))->AsInteger() <= 0)
        applet->DragInfoListView->AddDragInfo(RequestSiteGroup, groups.GetRecordID(),
                                              groups.FieldByName(QStringLiteral("code"))->AsString(), "Location");
    groups.Close();
    double load = 1e9, rebuild = 1e9;
    bool loaded = true;
    for (int round = 0; round < 3 && loaded; ++round) {
      QElapsedTimer timer;
      timer.start();
      applet->ReloadData();
      loaded = TDeliveryAnalysisBenchHost::WaitForServices(applet);
      load = std::min(load, timer.nsecsElapsed() / 1e9);
      timer.restart();
      applet->RebuildChart();
      applet->MainChart->grab();
      rebuild = std::min(rebuild, timer.nsecsElapsed() / 1e9);
    }
    const int points = applet->DataModule->PointsDataset->RecordCount();
    if (!loaded || points == 0) {
      std::fprintf(stderr, "no late orders were loaded\n");
    } else {
      std::printf("points %d, series %d\n", points, applet->MainChart->SeriesCount());
      std::printf("load with its chart %.3f s; chart rebuild and paint %.3f s (best of 3)\n", load, rebuild);
      result = 0;
    }
    applet->ContainedInterface()->Close();
  }
  return result;
}

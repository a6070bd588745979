// The Supply Network applet over a demo database: the upstream network of
// every late customer order line is loaded once to find the largest, then
// that network is built again ("Upstream Supply Network Metrics", its rows
// into blocks and links, the layout and a paint of the chart), best of three.
// Prints the lines tried, the blocks and links of the largest network and the
// seconds of its build. No goal is set.
// Usage: bench_supply_network [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>

#include "bench/DeliveryAnalysisBenchHost.h"
#include "charts/OVChart_CMP.h"
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"

namespace {

int Blocks(const TOVSupplyNetworkGraphForm* applet) {
  int count = 0;
  for (const TOVSNGanttSeries* series : applet->GanttSeries) count += series->Count();
  return count;
}

// The network of the order from scratch, as a new order from the master loads it.
bool Build(TOVSupplyNetworkGraphForm* applet, int32_t order) {
  applet->InitialOrder = applet->CurrentOrder = order;
  applet->ResetNetwork();
  return TDeliveryAnalysisBenchHost::WaitForServices(applet);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDeliveryAnalysisBenchHost bench;
  if (const int failed = bench.Open(argc, argv)) return failed;
  bench.browser->Available << ColorServiceVerbGUID << ColorOptionsPageVerbGUID;

  int result = 1;
  if (auto* applet = bench.Execute<TOVSupplyNetworkGraphForm>(SupplyNetworkVerbGUID)) {
    TOVTable lines(nullptr);
    lines.SetTransaction(bench.demo.transaction.get());
    lines.SetTableName(QStringLiteral("BOCustomerOrderLine"));
    lines.AddFieldByName(QStringLiteral("lateness"));
    lines.Open();
    std::vector<int32_t> late;
    for (lines.First(); !lines.Eof(); lines.Next())
      if (lines.FieldByName(QStringLiteral("lateness"))->AsInteger() > 0) late.push_back(lines.GetRecordID());
    lines.Close();
    int32_t largest = -1;
    int most = 0;
    bool loaded = true;
    for (int32_t line : late) {
      if (!(loaded = Build(applet, line))) break;
      if (Blocks(applet) > most) most = Blocks(applet), largest = line;
    }
    double best = 1e9;
    for (int round = 0; round < 3 && loaded && largest > 0; ++round) {
      QElapsedTimer timer;
      timer.start();
      loaded = Build(applet, largest);
      applet->SupplyNetworkChart->grab();
      best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    if (!loaded || largest <= 0) {
      std::fprintf(stderr, "no late line's network was loaded\n");
    } else {
      std::printf("late lines tried %zu; largest network: %d blocks, %d links\n", late.size(), Blocks(applet),
                  applet->LinkSeries->Count());
      std::printf("build of the largest network with its chart %.3f s (best of 3)\n", best);
      result = 0;
    }
    applet->ContainedInterface()->Close();
  }
  return result;
}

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

#include "charts/OVChart_CMP.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/deliveryanalysis/OVDeliveryAnalysisPlugIn_CO.h"
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"
#include "tests/data/DemoSession.h"
#include "tests/osframework/AppletSurroundings.h"
#include "tests/plugins/OrderLatenessDoubles.h"

namespace {

ComPtr<IOVContainerForm> Container(TOVContainerForm* form) {
  return QueryTo<IOVContainerForm>(form->FormControler()->GetUnknown());
}

bool WaitForServices(TOVSupplyNetworkGraphForm* applet) {
  QElapsedTimer waited;
  waited.start();
  while (applet->GetAreDBServicesRunning()) {
    if (waited.elapsed() > 600000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

int Blocks(const TOVSupplyNetworkGraphForm* applet) {
  int count = 0;
  for (const TOVSNGanttSeries* series : applet->GanttSeries) count += series->Count();
  return count;
}

// The network of the order from scratch, as a new order from the master loads it.
bool Build(TOVSupplyNetworkGraphForm* applet, int32_t order) {
  applet->InitialOrder = applet->CurrentOrder = order;
  applet->ResetNetwork();
  return WaitForServices(applet);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDemoSession demo;
  qputenv("OV_REGISTRY_DIR", demo.dir.filePath(QStringLiteral("registry")).toLocal8Bit());
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;

  auto* services = new TLatenessServices;
  const ComPtr<IUnknown> servicesHold = services->GetUnknown();
  services->Texts.insert(ReadStringTable(QStringLiteral(OV_CORE_STRINGS)));
  auto* browser = new TLatenessBrowser(services->GetUnknown());
  g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
  const ComPtr<IOVPlugIn> plugIn(static_cast<IOVPlugIn*>(new TOVDeliveryAnalysisPlugIn));
  const ComPtr<IOVPlugIn> core(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
  browser->PlugIns.push_back(plugIn);
  browser->PlugIns.push_back(core);
  for (const ComPtr<IOVPlugIn>& each : {plugIn, core}) each->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
  browser->Available << ColorServiceVerbGUID << ColorOptionsPageVerbGUID;
  auto* host = TOVForm::Create<TDataAppletHostForm>(nullptr);
  const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
  TDemoScenarioDocument::NextSession = ScenarioSession(static_cast<IOVSession*>(demo.session.get()), scenario);
  auto* document = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{scenario, false, Container(host), scenario});
  auto* view = TOVForm::Create<TDataAppletView>(TOVContainedFormArgs{QStringLiteral("View"), Container(document)});
  for (TForm* form : std::initializer_list<TForm*>{host, document, view}) form->Show();

  int result = 1;
  const OleVariant made = plugIn->FindVerbByGUID(SupplyNetworkVerbGUID)->Execute(OleVariant(Container(view)));
  auto* applet = made.IsNull() ? nullptr : dynamic_cast<TOVSupplyNetworkGraphForm*>(FormOf(made));
  if (!applet) {
    std::fprintf(stderr, "the Supply Network applet was not made\n");
  } else {
    applet->SetBounds(0, 0, 1200, 800);
    applet->Show();
    TOVTable lines(nullptr);
    lines.SetTransaction(demo.transaction.get());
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
  for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{view, document})
    if (ComPtr<IOVContainedForm> contained = form->ContainedInterface()) contained->Close();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  host->Free();
  TDemoScenarioDocument::NextSession.Reset();
  g_dataAppletBrowser.Reset();
  return result;
}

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

#include "charts/OVChart_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/deliveryanalysis/OVDeliveryAnalysisPlugIn_CO.h"
#include "plugins/deliveryanalysis/OVOrderLatenessGraphForm_FRM.h"
#include "tests/data/DemoSession.h"
#include "tests/osframework/AppletSurroundings.h"
#include "tests/plugins/OrderLatenessDoubles.h"

namespace {

ComPtr<IOVContainerForm> Container(TOVContainerForm* form) {
  return QueryTo<IOVContainerForm>(form->FormControler()->GetUnknown());
}

bool WaitForServices(TOVOrderLatenessGraphForm* applet) {
  QElapsedTimer waited;
  waited.start();
  while (applet->GetAreDBServicesRunning()) {
    if (waited.elapsed() > 600000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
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
  browser->Available << HorizonServiceVerbGUID << HorizonOptionsPageVerbGUID << ColorServiceVerbGUID
                     << ColorOptionsPageVerbGUID;
  browser->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");  // no selectors
  auto* host = TOVForm::Create<TDataAppletHostForm>(nullptr);
  const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
  TDemoScenarioDocument::NextSession = ScenarioSession(static_cast<IOVSession*>(demo.session.get()), scenario);
  auto* document = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{scenario, false, Container(host), scenario});
  auto* view = TOVForm::Create<TDataAppletView>(TOVContainedFormArgs{QStringLiteral("View"), Container(document)});
  for (TForm* form : std::initializer_list<TForm*>{host, document, view}) form->Show();

  int result = 1;
  const OleVariant made = plugIn->FindVerbByGUID(OrderLatenessVerbGUID)->Execute(OleVariant(Container(view)));
  auto* applet = made.IsNull() ? nullptr : dynamic_cast<TOVOrderLatenessGraphForm*>(FormOf(made));
  if (!applet) {
    std::fprintf(stderr, "the Order Lateness applet was not made\n");
  } else {
    applet->SetBounds(0, 0, 1200, 800);
    applet->Show();
    applet->HorizonStart = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
    applet->HorizonEnd = std::trunc(25569.0 + double(orvane::demo::kHorizonEnd) / 86400);
    // The top site group holds every site.
    TOVTable groups(nullptr);
    groups.SetTransaction(demo.transaction.get());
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
      loaded = WaitForServices(applet);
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
  for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{view, document})
    if (ComPtr<IOVContainedForm> contained = form->ContainedInterface()) contained->Close();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  host->Free();
  TDemoScenarioDocument::NextSession.Reset();
  g_dataAppletBrowser.Reset();
  return result;
}

#pragma once
// The delivery analysis and core plug-ins among the order lateness doubles,
// with a view of a scenario document of a demo database, for the benchmarks
// of the delivery analysis applets: an applet made by its verb, the services
// it starts waited for, everything closed at the end.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/deliveryanalysis/OVDeliveryAnalysisPlugIn_CO.h"
#include "tests/data/DemoSession.h"
#include "tests/osframework/AppletSurroundings.h"
#include "tests/plugins/OrderLatenessDoubles.h"

class TDeliveryAnalysisBenchHost {
 public:
  // Opens the demo the program's first argument names; 0, else the exit code.
  int Open(int argc, char** argv) {
    qputenv("OV_REGISTRY_DIR", demo.dir.filePath(QStringLiteral("registry")).toLocal8Bit());
    if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;
    m_services = new TLatenessServices;
    m_servicesHold = m_services->GetUnknown();
    m_services->Texts.insert(ReadStringTable(QStringLiteral(OV_CORE_STRINGS)));
    browser = new TLatenessBrowser(m_services->GetUnknown());
    g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    plugIn = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVDeliveryAnalysisPlugIn));
    m_core = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
    browser->PlugIns.push_back(plugIn);
    browser->PlugIns.push_back(m_core);
    for (const ComPtr<IOVPlugIn>& each : {plugIn, m_core}) each->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    return 0;
  }
  ~TDeliveryAnalysisBenchHost() {
    for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{m_view, m_document})
      if (ComPtr<IOVContainedForm> contained = form ? form->ContainedInterface() : nullptr) contained->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (m_host) m_host->Free();
    TDemoScenarioDocument::NextSession.Reset();
    g_dataAppletBrowser.Reset();
  }

  // The verb's applet in a new view of the demo scenario, shown at 1200 x 800; nullptr, told, when none is made.
  template <class TApplet>
  TApplet* Execute(const QString& verbGUID) {
    m_host = TOVForm::Create<TDataAppletHostForm>(nullptr);
    const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
    TDemoScenarioDocument::NextSession = ScenarioSession(static_cast<IOVSession*>(demo.session.get()), scenario);
    m_document =
        TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{scenario, false, Container(m_host), scenario});
    m_view = TOVForm::Create<TDataAppletView>(TOVContainedFormArgs{QStringLiteral("View"), Container(m_document)});
    for (TForm* form : std::initializer_list<TForm*>{m_host, m_document, m_view}) form->Show();
    const OleVariant made = plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(Container(m_view)));
    auto* applet = made.IsNull() ? nullptr : dynamic_cast<TApplet*>(FormOf(made));
    if (!applet) {
      std::fprintf(stderr, "the applet of %s was not made\n", qPrintable(verbGUID));
      return nullptr;
    }
    applet->SetBounds(0, 0, 1200, 800);
    applet->Show();
    return applet;
  }

  // Until the applet's services have ended; false after ten minutes.
  static bool WaitForServices(TOVDataAppletForm* applet) {
    QElapsedTimer waited;
    waited.start();
    while (applet->GetAreDBServicesRunning()) {
      if (waited.elapsed() > 600000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }

  TDemoSession demo;
  TLatenessBrowser* browser = nullptr;
  ComPtr<IOVPlugIn> plugIn;  // the delivery analysis plug-in

 private:
  static ComPtr<IOVContainerForm> Container(TOVContainerForm* form) {
    return QueryTo<IOVContainerForm>(form->FormControler()->GetUnknown());
  }

  TLatenessServices* m_services = nullptr;
  ComPtr<IUnknown> m_servicesHold;
  ComPtr<IOVPlugIn> m_core;
  TDataAppletHostForm* m_host = nullptr;
  TDemoScenarioDocument* m_document = nullptr;
  TDataAppletView* m_view = nullptr;
};

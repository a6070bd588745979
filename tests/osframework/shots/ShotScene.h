#pragma once
// What the picture programs of the data applets show them in: the small demo
// database with the framework tests' main window and services and a host
// window; for the sites scene also the scenario's document in the host, a
// view in it and the demo sites applet with its sites in a grid.

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <initializer_list>

#include "grids/OVDBGrid_CMP.h"
#include "tests/data/DemoSession.h"
#include "tests/osframework/AppletSurroundings.h"

// Saves the screen's top-left corner of the size as the PNG file.
inline bool SaveScreen(QWidget *on, int width, int height, const char *path) {
  return on->screen()->grabWindow(0, 0, 0, width, height).save(QString::fromLocal8Bit(path), "PNG");
}

template <class I = IOVContainerForm>
ComPtr<I> ShotIntf(TOVContainerForm *form) {
  return QueryTo<I>(form->FormControler()->GetUnknown());
}

class TShotSurroundings {
 public:
  TDemoSession demo;
  TFormServicesDouble *services = nullptr;
  TMDBrowser *browser = nullptr;
  TDataAppletHostForm *host = nullptr;

  // The registry of the program is the demo's folder's.
  TShotSurroundings() { qputenv("OV_REGISTRY_DIR", demo.dir.filePath(QStringLiteral("registry")).toLocal8Bit()); }
  TShotSurroundings(const TShotSurroundings &) = delete;
  TShotSurroundings &operator=(const TShotSurroundings &) = delete;
  ~TShotSurroundings() {
    QCoreApplication::sendPostedEvents();
    if (host) host->Free();
    g_dataAppletBrowser.Reset();
    TDemoScenarioDocument::NextSession.Reset();
  }

  // Opens the demo and makes the main window over the services (owned from
  // here on) and the host; false, with the error printed, when the demo fails.
  bool Open(TFormServicesDouble *withServices) {
    services = withServices;
    m_servicesHold = services->GetUnknown();
    QString error;
    if (!demo.Open(orvane::demo::Size::Small, &error)) {
      std::fprintf(stderr, "demo: %s\n", qPrintable(error));
      return false;
    }
    browser = new TMDBrowser(services->GetUnknown());
    g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm *>(browser));
    host = TOVForm::Create<TDataAppletHostForm>(nullptr);
    return true;
  }

 private:
  ComPtr<IUnknown> m_servicesHold;
};

class TSitesShotScene : public TShotSurroundings {
 public:
  TMDPlugIn *plugIn = nullptr;
  ComPtr<IOVPlugIn> plugInHold;
  TDemoScenarioDocument *document = nullptr;
  TDataAppletView *view = nullptr;
  TDemoSitesApplet *sites = nullptr;

  // The surroundings, then the document of 640 x 420 with the view and the
  // shown sites applet over its open table.
  bool Open(TFormServicesDouble *withServices) {
    if (!TShotSurroundings::Open(withServices)) return false;
    plugIn = new TMDPlugIn;
    plugInHold = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn *>(plugIn));
    plugIn->AddVerb(QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000D1}"));
    browser->PlugIn = plugIn;
    plugIn->Resources = services;
    const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
    TDemoScenarioDocument::NextSession = ScenarioSession(static_cast<IOVSession *>(demo.session.get()), scenario);
    document = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{scenario, false, ShotIntf(host), scenario});
    view = TOVForm::Create<TDataAppletView>(TOVContainedFormArgs{QStringLiteral("Sites"), ShotIntf(document)});
    browser->View = ShotIntf(view);
    browser->ViewForm = view;
    document->SetBounds(0, 0, 640, 420);
    document->Show();
    view->Show();
    sites = Make<TDemoSitesApplet>(QStringLiteral("Sites"), view);
    auto *grid = new TOVDBGrid(sites, sites->Client);
    grid->SetAlign(alClient);
    grid->SetDataSource(sites->Source);
    sites->Table->Open();
    sites->Show();
    ShotIntf<IOVViewForm>(view)->AppletHasBeenShown(sites->ContainedInterface().get());
    return true;
  }

  template <class T>
  T *Make(const QString &name, TOVContainerForm *container) {
    return TOVForm::Create<T>(TOVContainedFormArgs{name, ShotIntf(container), plugInHold, 1, {}});
  }

  // Closes the forms given, then the sites applet, the view and the document.
  void Close(std::initializer_list<TOVContainedForm *> first = {}) {
    for (TOVContainedForm *form : first) form->ContainedInterface()->Close();
    for (TOVContainedForm *form : std::initializer_list<TOVContainedForm *>{sites, view, document})
      form->ContainedInterface()->Close();
  }
};

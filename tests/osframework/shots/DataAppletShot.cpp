// Shows the demo sites applet, the root data applet of its view, over the
// small demo database's scenario: its four transaction buttons in the view's toolbar
// and its sites in a grid, with the site-stock applet on its drill-down
// page; saves a picture of the screen as the PNG file named on the command
// line, in the state the optional second argument names. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "grids/OVDBGrid_CMP.h"
#include "tests/data/DemoSession.h"
#include "tests/osframework/AppletSurroundings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png [dirty|flash1|flash2|flash3]\n", argv[0]);
    return 2;
  }
  TDemoSession demo;
  qputenv("OV_REGISTRY_DIR", demo.dir.filePath(QStringLiteral("registry")).toLocal8Bit());
  QString error;
  if (!demo.Open(orvane::demo::Size::Small, &error)) {
    std::fprintf(stderr, "demo: %s\n", qPrintable(error));
    return 1;
  }

  auto* services = new TFormServicesDouble;
  ComPtr<IUnknown> servicesHold = services->GetUnknown();
  for (const auto& [id, text] : std::vector<std::pair<int32_t, const char*>>{
           {10105, "Refresh Data"}, {10106, "Save Data Changes"}, {10107, "Undo All"}, {10108, "View Warnings/Errors"}})
    services->Texts[id] = QString::fromLatin1(text);
  auto* browser = new TMDBrowser(services->GetUnknown());
  g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
  auto* plugIn = new TMDPlugIn;
  ComPtr<IOVPlugIn> plugInHold(static_cast<IOVPlugIn*>(plugIn));
  plugIn->AddVerb(QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000D1}"));
  browser->PlugIn = plugIn;
  plugIn->Resources = services;

  auto* host = TOVForm::Create<TDataAppletHostForm>(nullptr);
  const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
  TDemoScenarioDocument::NextSession = ScenarioSession(static_cast<IOVSession*>(demo.session.get()), scenario);
  ComPtr<IOVContainerForm> hostIntf = QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown());
  auto* document = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{scenario, false, hostIntf, scenario});
  ComPtr<IOVContainerForm> documentIntf = QueryTo<IOVContainerForm>(document->FormControler()->GetUnknown());
  auto* view = TOVForm::Create<TDataAppletView>(TOVContainedFormArgs{QStringLiteral("Sites"), documentIntf});
  ComPtr<IOVContainerForm> viewIntf = QueryTo<IOVContainerForm>(view->FormControler()->GetUnknown());
  browser->View = viewIntf;
  browser->ViewForm = view;
  document->SetBounds(0, 0, 640, 420);
  document->Show();
  view->Show();
  auto* sites = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{QStringLiteral("Sites"), viewIntf, plugInHold, 1, {}});
  auto* grid = new TOVDBGrid(sites, sites->Client);
  grid->SetAlign(alClient);
  grid->SetDataSource(sites->Source);
  sites->Table->Open();
  sites->Show();
  QueryTo<IOVViewForm>(viewIntf.get())->AppletHasBeenShown(sites->ContainedInterface().get());
  ComPtr<IOVContainerForm> sitesIntf = QueryTo<IOVContainerForm>(sites->FormControler()->GetUnknown());
  auto* stock = TOVForm::Create<TDemoSiteStockApplet>(
      TOVContainedFormArgs{QStringLiteral("Site stock"), sitesIntf, plugInHold, 1, {}});
  stock->Show();

  std::printf("root: %s, child is root: %s, child's table in the root's BR-trigger: %s, buttons: %d %d %d %d\n",
              sites->IsRootDataAppletForm() ? "yes" : "no", stock->IsRootDataAppletForm() ? "yes" : "no",
              IdentityOf(stock->Table->Transaction().get()) == IdentityOf(sites->BRTriggerTransaction.get()) ? "yes"
                                                                                                              : "no",
              sites->RefreshButton, sites->CommitButton, sites->RollbackButton, sites->ViewErrorsButton);
  // An optional state to show: "dirty" (a site edited) or "flash1" to
  // "flash3" (that frame of the refresh button while the data needs refreshing).
  const QString state = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  if (state == QLatin1String("dirty")) {
    sites->Table->Edit();
    sites->Table->FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("Edited"));
    sites->Table->Post();
    sites->SetDirty(true);  // the demo applet records its transactions' events instead of handling them
  } else if (state.startsWith(QLatin1String("flash"))) {
    sites->SetNeedsRefreshing(true);
    for (int tick = state.mid(5).toInt(); tick > 0; --tick) sites->FlashRefreshButton(sites->RefreshFlashTimer);
  }
  int result = 1;
  QTimer::singleShot(500, [&] {
    const QPixmap shot = view->screen()->grabWindow(0, 0, 0, 660, 440);
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.exit(0);
  });
  app.exec();
  std::fflush(stdout);
  sites->SetDirty(false);  // closes without the save question
  for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{stock, sites, view, document})
    form->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  host->Free();
  g_dataAppletBrowser.Reset();
  TDemoScenarioDocument::NextSession.Reset();
  return result;
}

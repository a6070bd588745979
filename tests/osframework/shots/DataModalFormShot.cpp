// Shows the demo item dialog, a data modal form, opened from the demo sites
// applet over the small demo database's scenario: the first warehouse item
// with its site's code and lead time, read in the applet's BR-trigger
// transaction; saves a picture of the screen as the PNG file named on the
// command line. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "foundation/OVIntegerList_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "tests/data/DemoSession.h"
#include "tests/osframework/AppletSurroundings.h"
#include "tests/osframework/DemoDataModalForm.h"

// Builds the forms from the outside in, as each takes its parent's container interface: host,
// document, view, applet, dialog. The exit code is 2 without a file name, 1 when the demo database
// or the picture fails, and 0 otherwise.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TDemoSession demo;
  // Set before the first form is created, so that the registry double's folder is the demo's own
  // from the start.
  qputenv("OV_REGISTRY_DIR", demo.dir.filePath(QStringLiteral("registry")).toLocal8Bit());
  QString error;
  if (!demo.Open(orvane::demo::Size::Small, &error)) {
    std::fprintf(stderr, "demo: %s\n", qPrintable(error));
    return 1;
  }

  auto* services = new TFormServicesDouble;
  ComPtr<IUnknown> servicesHold = services->GetUnknown();
  auto* browser = new TMDBrowser(services->GetUnknown());
  // Must be set before the forms are created, as the host answers requests for the browser from
  // this variable.
  g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
  auto* plugIn = new TMDPlugIn;
  ComPtr<IOVPlugIn> plugInHold(static_cast<IOVPlugIn*>(plugIn));
  plugIn->AddVerb(QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000D1}"));
  browser->PlugIn = plugIn;
  plugIn->Resources = services;

  auto* host = TOVForm::Create<TDataAppletHostForm>(nullptr);
  const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
  // The document takes its session from here, so this comes before its creation.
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
  // The applet is the dialog's parent, and the dialog's table is to read in the applet's
  // transaction. The line printed below tells whether it does.
  auto* dialog = TOVForm::Create<TDemoItemDialog>(TOVContainedFormArgs{QStringLiteral("Warehouse Item"), sitesIntf});
  dialog->Items->Open();
  dialog->Show();
  dialog->SetBounds(180, 140, dialog->Width(), dialog->Height());
  OleVariant classes;
  QueryTo<IOVDataSource>(dialog->FormControler()->GetUnknown())->Get_ClassesUsed(classes);
  TOVSortedIntegerList classIDs;
  // Turns the variant array into a list whose entries can be counted.
  classIDs.SetAsVariantArray(classes);
  std::printf("dialog's table in the applet's BR-trigger: %s, classes used: %d, item %s\n",
              IdentityOf(dialog->Items->Transaction().get()) == IdentityOf(sites->BRTriggerTransaction.get()) ? "yes"
                                                                                                              : "no",
              classIDs.Count(), qPrintable(dialog->Code->AsString()));
  // Stays 1 if the event loop ends before a picture was saved, so that counts as a failure.
  int result = 1;
  // The delay leaves the event loop time to paint the windows. Capturing by reference is sound,
  // because exec runs while these locals still exist.
  QTimer::singleShot(500, [&] {
    // Window 0 means the whole screen, so the dialog is included although it is a window of its
    // own. The area covers the document's 640 by 420 and 20 more each way.
    const QPixmap shot = view->screen()->grabWindow(0, 0, 0, 660, 440);
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.exit(0);
  });
  app.exec();
  std::fflush(stdout);
  // The dialog goes first because it depends on the applet; the rest follow from the inside out.
  dialog->ContainedInterface()->Close();
  for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{sites, view, document})
    form->ContainedInterface()->Close();
  // Events posted by the closing forms are delivered while the host still exists.
  QCoreApplication::sendPostedEvents();
  host->Free();
  // Both variables outlive main's locals, so their references are dropped here, while the session
  // and the application still exist.
  g_dataAppletBrowser.Reset();
  TDemoScenarioDocument::NextSession.Reset();
  return result;
}

// Shows the sample master-detail applets in a view, the detail drilled down
// from the master and following its selection, and saves a picture of it as
// the PNG file named on the command line. Run under xvfb-run.

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "framework/OVViewForm_FRM.h"
#include "tests/framework/AppletFormDoubles.h"
#include "tests/modules/SamplePlugIn/SampleMasterDetailApplets.h"
#include "tests/modules/SamplePlugIn/SamplePlugIn.h"

namespace {

ComPtr<IOVBrowserForm> g_browser;

class TShotBrowser : public TFormBrowserDouble {
  OV_CLASS(TShotBrowser, TFormBrowserDouble)
 public:
  using TFormBrowserDouble::TFormBrowserDouble;
  bool Get_StartupCompleted() override { return true; }
};

class TShotHost : public TOVContainerForm {
  OV_CLASS(TShotHost, TOVContainerForm)
 public:
  explicit TShotHost(TComponent* owner) : TOVContainerForm(owner) { new TOVContainerFormInnerObject(FormControler()); }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Shot"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_browser; }
};
const TFormResourceRegistration shotHostResource(TShotHost::StaticClass(), [](TComponent&) {});

class TShotDocumentInner : public TAppletDocumentInner {
  OV_CLASS(TShotDocumentInner, TAppletDocumentInner)
 public:
  using TAppletDocumentInner::TAppletDocumentInner;
  bool Get_ReadOnlyToggleEnabled() override { return true; }
};
class TShotDocument : public TOVContainedForm {
  OV_CLASS(TShotDocument, TOVContainedForm)
 public:
  explicit TShotDocument(const TOVContainedFormArgs& args) : TOVContainedForm(args) { FormType = FormTypeDocument; }
  void CreateInnerObjects() override { new TShotDocumentInner(FormControler()); }
};
const TFormResourceRegistration shotDocumentResource(TShotDocument::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration sitesResource(TSampleSitesApplet::StaticClass(),
                                              SampleMasterDetailResource<TSampleSitesApplet>);
const TFormResourceRegistration siteStockResource(TSampleSiteStockApplet::StaticClass(),
                                                  SampleMasterDetailResource<TSampleSiteStockApplet>);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  QTemporaryDir registryDir;
  qputenv("OV_REGISTRY_DIR", registryDir.path().toLocal8Bit());
  auto* services = new TFormServicesDouble;
  ComPtr<IUnknown> servicesHold = services->GetUnknown();
  g_browser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(new TShotBrowser(services->GetUnknown())));
  auto* host = TOVForm::Create<TShotHost>(nullptr);
  ComPtr<IOVContainerForm> hostIntf, documentIntf, viewIntf;
  host->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), hostIntf.OutPtr());
  auto* document = TOVForm::Create<TShotDocument>(TOVContainedFormArgs{QStringLiteral("Plan"), hostIntf});
  document->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), documentIntf.OutPtr());
  auto* view = TOVForm::Create<TOVViewForm>(TOVContainedFormArgs{QStringLiteral("Sites"), documentIntf});
  view->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), viewIntf.OutPtr());
  ComPtr<IOVViewForm> viewForm = viewIntf.Query<IOVViewForm>();
  view->SetBounds(0, 0, 640, 400);
  view->Show();
  auto* plugIn = new TPlugInDouble;  // the applets' verbs
  ComPtr<IOVPlugIn> plugInHold(static_cast<IOVPlugIn*>(plugIn));
  plugIn->AddVerb(SampleSitesVerb);
  plugIn->AddVerb(SampleSiteStockVerb);
  auto* sites =
      TOVForm::Create<TSampleSitesApplet>(TOVContainedFormArgs{QStringLiteral("Sites"), viewIntf, plugInHold, 1, {}});
  viewForm->SplitViewSection(view->CookieOf(sites->ContainedInterface().get()), 2);
  auto* stock = TOVForm::Create<TSampleSiteStockApplet>(
      TOVContainedFormArgs{QStringLiteral("Site stock"), viewIntf, plugInHold, 2, {}});
  for (TOVContainedForm* applet : std::initializer_list<TOVContainedForm*>{sites, stock}) {
    applet->Show();
    viewForm->AppletHasBeenShown(applet->ContainedInterface().get());
  }
  sites->DrillDown(stock->FormControler()->GetUnknown(), 0, QString());
  sites->SelectSite(4);
  viewForm->AppletReceivedFocus(sites->ContainedInterface().get());
  int result = 1;
  QTimer::singleShot(1200, [&] {  // after the stable notification
    const QPixmap shot = view->screen()->grabWindow(view->winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    std::printf("detail shows: %s\n", qPrintable(stock->Shown));
    app.exit(0);
  });
  app.exec();
  for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{stock, sites, view, document})
    form->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  host->Free();
  g_browser.Reset();
  return result;
}

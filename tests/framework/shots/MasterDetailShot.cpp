// Shows the sample master-detail applets in a view: the sites applet with
// the site stock drilled into its shared-transaction pane by a navigation,
// and the sites applet's navigation menu open; saves a picture of the screen
// as the PNG file named on the command line. Run under xvfb-run.

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <cstdio>

#include "controls/OVTreeView_CMP.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/vcl/Menus.h"
#include "services/autonav/OVAutoNavService_CO.h"
#include "tests/framework/MasterDetailDoubles.h"
#include "tests/modules/SamplePlugIn/SampleMasterDetailApplets.h"
#include "tests/modules/SamplePlugIn/SamplePlugIn.h"

namespace {

// Wires a small application out of doubles, with a plug-in holding two applet verbs, a browser, a
// service manager and the navigation service, then runs one navigation from a master applet to its
// detail. The verbs and the service are in place before the forms are built, and the browser
// double is given the view before the navigation, which leaves the detail applet in the browser's
// Created list. Two timers then open the menu and take the picture. Tear-down closes the details
// before the master and then cuts the references between browser, service and manager.
ComPtr<IOVBrowserForm> g_browser;

class TShotHost : public TOVContainerForm {
  OV_CLASS(TShotHost, TOVContainerForm)
 public:
  explicit TShotHost(TComponent* owner) : TOVContainerForm(owner) { new TOVContainerFormInnerObject(FormControler()); }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Shot"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_browser; }
};
const TFormResourceRegistration shotHostResource(TShotHost::StaticClass(), [](TComponent&) {});

// Differs from its base only in reporting the read-only toggle as enabled; the document below
// creates it as its inner object.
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
// Both applets take their controls from the same function template, instantiated for each class.
// As namespace-scope constants, these registrations are made before main creates the forms.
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
  services->Texts[10021] = QStringLiteral("Other Navigations");
  auto* browser = new TMDBrowser(services->GetUnknown());
  g_browser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
  auto* plugIn = new TMDPlugIn;  // the applets' verbs
  // Keeps a counted reference for the rest of main, since the browser is given only the plain
  // pointer. The same reference is passed to the sites applet when it is created.
  ComPtr<IOVPlugIn> plugInHold(static_cast<IOVPlugIn*>(plugIn));
  browser->PlugIn = plugIn;
  plugIn->Resources = services;
  plugIn->Verbs.emplace_back(static_cast<IOVPlugInVerb*>(
      new TMDVerb(SampleSitesVerb, TOVContainedFormClass::Of<TSampleSitesApplet>(), QStringLiteral("Sites"))));
  auto* stockVerb = new TMDVerb(SampleSiteStockVerb, TOVContainedFormClass::Of<TSampleSiteStockApplet>(),
                                QStringLiteral("Site stock"));
  stockVerb->Image = services->GetBitmap(QStringLiteral("COVBMP_CMN_NAV_TO_DETAIL"));
  plugIn->Verbs.emplace_back(static_cast<IOVPlugInVerb*>(stockVerb));
  ComPtr<TMDServiceManager> manager(new TMDServiceManager);
  manager->Browser = g_browser;
  auto* navigation = new TOVAutoNavService;
  browser->AutoNav = ComPtr<IUnknown>(static_cast<IOVService*>(navigation));
  static_cast<IOVService*>(navigation)->ServiceInit(manager.get(), OleVariant::Null());
  // Comes last in the service set-up, when the plug-in already has both verbs and ServiceInit has
  // received the manager that leads to the browser.
  navigation->RegisterDetailApplets();

  auto* host = TOVForm::Create<TShotHost>(nullptr);
  ComPtr<IOVContainerForm> hostIntf, documentIntf, viewIntf;
  host->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), hostIntf.OutPtr());
  auto* document = TOVForm::Create<TShotDocument>(TOVContainedFormArgs{QStringLiteral("Plan"), hostIntf});
  document->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), documentIntf.OutPtr());
  auto* view = TOVForm::Create<TOVViewForm>(TOVContainedFormArgs{QStringLiteral("Sites"), documentIntf});
  view->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), viewIntf.OutPtr());
  // The view does not exist when the browser double is made, so it is filled in here, ahead of the
  // navigation that has to place a detail applet.
  browser->View = viewIntf;
  browser->ViewForm = view;
  ComPtr<IOVViewForm> viewForm = viewIntf.Query<IOVViewForm>();
  view->SetBounds(0, 0, 640, 400);
  view->Show();
  auto* sites =
      TOVForm::Create<TSampleSitesApplet>(TOVContainedFormArgs{QStringLiteral("Sites"), viewIntf, plugInHold, 1, {}});
  sites->Show();
  viewForm->AppletHasBeenShown(sites->ContainedInterface().get());
  // The selection is made before the menu is filled and the navigation runs, so site 4 is the
  // current one for both.
  sites->SelectSite(4);
  // Lives on main's stack because both timer functions use it by reference while app.exec runs.
  TPopupMenu menu(nullptr);
  auto* refresh = new TMenuItem(&menu);
  refresh->SetCaption(QStringLiteral("Refresh"));
  menu.Items()->Add(refresh);
  // Fills a menu that already holds Refresh. The same call is repeated after the navigation, so
  // the second one works on a menu that has been filled before and on an applet whose detail is
  // open.
  sites->FillAutoNavPopupMenu(&menu, nullptr, false, nullptr, nullptr);
  // "Stock at site" drills into the master's pane by default.
  ComPtr<IOVMasterDetailAppletForm> stock = sites->DoAutoNav(0, true);
  sites->FillAutoNavPopupMenu(&menu, nullptr, false, nullptr, nullptr);
  viewForm->AppletReceivedFocus(sites->ContainedInterface().get());
  int result = 1;
  // The menu opens at 300 ms and the picture follows 900 ms later. The picture has its own timer,
  // so it is taken whether or not Popup returns while the menu is open.
  QTimer::singleShot(300, [&] {
    const QPoint at = view->mapToGlobal(QPoint(120, 60));
    menu.Popup(at.x(), at.y());
  });
  QTimer::singleShot(1200, [&] {  // after the stable notification, with the menu open
    // Window 0 stands for the whole screen. The menu is a top-level window of its own, so a grab
    // of the view's window would not be certain to include it. The 660 by 420 area covers the 640
    // by 400 view with 20 pixels to spare.
    const QPixmap shot = view->screen()->grabWindow(0, 0, 0, 660, 420);
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    std::printf("pages in the pane: %d, detail shows: %s\n", sites->DrillDownIntoPageControl->PageCount(),
                qPrintable(static_cast<TSampleSiteStockApplet*>(browser->Created.at(0).data())->Shown));
    if (menu.Menu()) menu.Menu()->close();
    app.exit(0);
  });
  app.exec();
  stock.Reset();
  // Goes through the created applets from the newest to the oldest and skips entries that are
  // already null. The reference in stock is dropped first, so main does not hold on to the detail
  // while it closes.
  for (auto form = browser->Created.rbegin(); form != browser->Created.rend(); ++form)
    if (*form) (*form)->ContainedInterface()->Close();
  for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{sites, view, document})
    form->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  // The browser refers to the service, the service was initialised with the manager, and the
  // manager refers to the browser. Reference counts alone do not release such a ring, so its links
  // are cut by hand once the forms are closed.
  navigation->CleanUp();
  browser->AutoNav.Reset();
  manager->Browser.Reset();
  host->Free();
  g_browser.Reset();
  return result;
}

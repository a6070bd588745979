// Shows a view with three applets, A over (B beside C), their caption bars and
// a toolbar, and saves a picture of it as the PNG file named on the command
// line. Run under xvfb-run.

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/framework/AppletFormDoubles.h"

namespace {

// Opens three applets of one class in a view, splitting the view's sections between the openings,
// and then drives the view's interface to fill the toolbar, the caption bars and the progress bar.
// All applets are created before the first is shown, so the layout is complete by then. The host
// reaches the shared browser double through g_browser, which outlives the forms. The picture is
// taken by a timer inside the event loop, and the forms are closed in the reverse of the order in
// which they were created.
ComPtr<IOVBrowserForm> g_browser;

class TShotHost : public TOVContainerForm {
  OV_CLASS(TShotHost, TOVContainerForm)
 public:
  explicit TShotHost(TComponent* owner) : TOVContainerForm(owner) { new TOVContainerFormInnerObject(FormControler()); }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Shot"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_browser; }
};
const TFormResourceRegistration shotHostResource(TShotHost::StaticClass(), [](TComponent&) {});

class TShotDocument : public TOVContainedForm {
  OV_CLASS(TShotDocument, TOVContainedForm)
 public:
  explicit TShotDocument(const TOVContainedFormArgs& args) : TOVContainedForm(args) { FormType = FormTypeDocument; }
  void CreateInnerObjects() override { new TAppletDocumentInner(FormControler()); }
};
const TFormResourceRegistration shotDocumentResource(TShotDocument::StaticClass(), [](TComponent&) {});

class TShotApplet : public TOVAppletForm {
  OV_CLASS(TShotApplet, TOVAppletForm)
 public:
  using TOVAppletForm::TOVAppletForm;
};
// One function serves all three applets: the panel's caption is made from the form's name, so
// "Stock" gives "Stock grid". The name therefore has to be set before this function runs.
const TFormResourceRegistration shotAppletResource(TShotApplet::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TShotApplet&>(instance);
  auto* client = new TPanel(&form, &form);
  client->SetAlign(alClient);
  client->SetCaption(form.ContainedFormName + QStringLiteral(" grid"));
});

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
  QImage glyph(16, 16, QImage::Format_RGB32);  // the toolbar buttons' own glyph
  glyph.fill(Qt::magenta);
  // Both loops run from 3 to 12, which paints a 10 by 10 square and leaves a magenta border 3
  // pixels wide in the 16 by 16 image.
  for (int i = 3; i < 13; ++i)
    for (int j = 3; j < 13; ++j) glyph.setPixel(i, j, qRgb(0, 96, 160));
  // The key is the bitmap name that the AddButton calls below pass.
  services->Bitmaps[QStringLiteral("B")] = glyph;
  ComPtr<IUnknown> servicesHold = services->GetUnknown();
  g_browser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(new TFormBrowserDouble(services->GetUnknown())));
  auto* host = TOVForm::Create<TShotHost>(nullptr);
  ComPtr<IOVContainerForm> hostIntf, documentIntf, viewIntf;
  host->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), hostIntf.OutPtr());
  auto* document = TOVForm::Create<TShotDocument>(TOVContainedFormArgs{QStringLiteral("Plan"), hostIntf});
  document->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), documentIntf.OutPtr());
  auto* view = TOVForm::Create<TOVViewForm>(TOVContainedFormArgs{QStringLiteral("Supply"), documentIntf});
  view->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), viewIntf.OutPtr());
  ComPtr<IOVViewForm> viewForm = viewIntf.Query<IOVViewForm>();
  view->SetBounds(0, 0, 720, 480);
  view->Show();
  // Only creates the applet. Showing it is left to the loop below, so that sections can be split
  // between two openings.
  auto open = [&](const QString& name) {
    return TOVForm::Create<TShotApplet>(TOVContainedFormArgs{name, viewIntf});
  };
  TShotApplet* a = open(QStringLiteral("Orders"));
  // The percentage is set before the split it is meant for. Each split names the section of the
  // applet just opened, through the cookie the view keeps for it, and the next applet is opened
  // after it: Orders is split before Stock is created, and Stock before Suppliers.
  viewForm->SplitViewSectionPercentage(60);
  viewForm->SplitViewSection(view->CookieOf(a->ContainedInterface().get()), 2);
  TShotApplet* b = open(QStringLiteral("Stock"));
  viewForm->SplitViewSection(view->CookieOf(b->ContainedInterface().get()), 4);
  TShotApplet* c = open(QStringLiteral("Suppliers"));
  // Each applet is shown first and then reported to the view, in the order of creation.
  for (TShotApplet* applet : {a, b, c}) {
    applet->Show();
    viewForm->AppletHasBeenShown(applet->ContainedInterface().get());
  }
  ComPtr<IOVAppletForm> owner;
  a->FormControler()->QueryInterface(uuidof<IOVAppletForm>(), owner.OutPtr());
  // Position 10 is used twice, and the "More" button below shares 20 with one of these, so the
  // toolbar has to arrange five buttons at three distinct positions.
  for (int position : {10, 10, 20, 30})
    viewForm->AddButton(OleVariant(QStringLiteral("B")), QStringLiteral("Button"), position, a->ContainedInterface().get(),
                        owner.get());
  viewForm->AddButton(OleVariant(QString()), QStringLiteral("More"), 20, a->ContainedInterface().get(), owner.get());
  // Every caption-bar button shown: the actions menu, read-only and master-sync ones on the right-hand applet.
  TPopupMenu actions(nullptr);
  // The menu is passed as a handle number, which keeps nothing alive, so the menu is a local of
  // main and outlasts the event loop and the closing of the forms.
  viewForm->SetAppletActionsMenu(c->ContainedInterface().get(), int32_t(actions.HandleId()));
  viewForm->Set_AppletIsolated(c->ContainedInterface().get(), true);
  viewForm->SetMasterOptionsSynchronization(c->ContainedInterface().get(), false);
  viewForm->AppletReceivedFocus(a->ContainedInterface().get());
  int32_t cookie = 0;
  // The call fills in the cookie, and SetProgress needs it to address this capture, so the order
  // of the two calls matters. Both name the Stock applet.
  viewForm->CaptureProgressBar(cookie, b->ContainedInterface().get(), true);
  viewForm->SetProgress(cookie, 40, QStringLiteral("Loading stock..."), b->ContainedInterface().get());
  int result = 1;
  QTimer::singleShot(800, [&] {
    // Copies the window's area from the screen, so the view must be laid out and painted by then;
    // the 800 ms delay gives the event loop time for that.
    const QPixmap shot = view->screen()->grabWindow(view->winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.exit(0);
  });
  app.exec();
  for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{c, b, a, view, document})
    form->ContainedInterface()->Close();
  // Delivers what the closing has queued, as no event loop runs any more, before the host is freed
  // and the browser double released.
  QCoreApplication::sendPostedEvents();
  host->Free();
  g_browser.Reset();
  return result;
}

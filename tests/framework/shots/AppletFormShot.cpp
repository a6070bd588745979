// Shows an applet with a picker tool at the left and a drill-down tool at the
// bottom that is shown after start-up, in its view, and saves a picture of
// the view's window as the PNG file named on the command line. Run under
// xvfb-run.

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "controls/OVAppletTool_CMP.h"
#include "framework/OVAppletForm_FRM.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/framework/AppletFormDoubles.h"

namespace {

// Builds a chain of forms on top of test doubles: host, document, view and applet, each created
// with the container interface queried from the one before it. The host hands out the browser
// double through the shared g_browser, which is filled before the host is created and reset after
// the host is freed. The applet's controls come from a function registered for its class. A
// single-shot timer takes the picture inside the event loop and ends the loop, after which the
// forms are closed from the innermost outwards.
ComPtr<IOVBrowserForm> g_browser;

class TShotHost : public TOVContainerForm {
  OV_CLASS(TShotHost, TOVContainerForm)
 public:
  explicit TShotHost(TComponent* owner) : TOVContainerForm(owner) { new TOVContainerFormInnerObject(FormControler()); }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Shot"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_browser; }
};
const TFormResourceRegistration shotHostResource(TShotHost::StaticClass(), [](TComponent&) {});

template <class Inner, int Type>
class TShotContained : public TOVContainedForm {
  OV_CLASS(TShotContained, TOVContainedForm)
 public:
  explicit TShotContained(const TOVContainedFormArgs& args) : TOVContainedForm(args) { FormType = Type; }
  void CreateInnerObjects() override { new Inner(FormControler()); }
};
using TShotDocument = TShotContained<TAppletDocumentInner, FormTypeDocument>;
const TFormResourceRegistration shotDocumentResource(TShotDocument::StaticClass(), [](TComponent&) {});

class TShotApplet : public TOVAppletForm {
  OV_CLASS(TShotApplet, TOVAppletForm)
 public:
  using TOVAppletForm::TOVAppletForm;
};
// The downcast relies on the function being registered under TShotApplet's own class. The names
// set here matter too, because main finds the bottom tool again by its name.
const TFormResourceRegistration shotAppletResource(TShotApplet::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TShotApplet&>(instance);
  form.SetBounds(100, 100, 480, 300);
  auto* picker = new TOVAppletTool(&form, &form);
  picker->SetName(QStringLiteral("Picker"));
  picker->SetAlign(alLeft);
  picker->SetBounds(0, 0, 160, 300);
  picker->SetUserWidth(160);
  (new TLabel(picker, picker))->SetCaption(QStringLiteral("Items"));
  auto* drill = new TOVAppletTool(&form, &form);
  drill->SetName(QStringLiteral("DrillDown"));
  drill->SetAlign(alBottom);
  drill->SetBounds(0, 200, 480, 90);
  drill->SetUserHeight(90);
  (new TLabel(drill, drill))->SetCaption(QStringLiteral("Allocations"));
  // Starts hidden, so the first layout leaves the bottom edge to the other controls; main shows it
  // only after the view has been told about the applet.
  drill->SetVisible(false);
  auto* client = new TPanel(&form, &form);
  client->SetName(QStringLiteral("Client"));
  client->SetAlign(alClient);
  client->SetCaption(QStringLiteral("Item grid"));
});

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Tested after QApplication is constructed, because that constructor takes argc by reference and
  // removes the options it recognises. With "-platform xcb out.png", argc drops from 4 to 2 and
  // argv[1] is out.png.
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  QTemporaryDir registryDir;
  qputenv("OV_REGISTRY_DIR", registryDir.path().toLocal8Bit());
  auto* services = new TFormServicesDouble;
  ComPtr<IUnknown> servicesHold = services->GetUnknown();
  g_browser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(new TFormBrowserDouble(services->GetUnknown())));
  auto* host = TOVForm::Create<TShotHost>(nullptr);
  ComPtr<IOVContainerForm> hostIntf, documentIntf, viewIntf;
  host->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), hostIntf.OutPtr());
  auto* document = TOVForm::Create<TShotDocument>(TOVContainedFormArgs{QStringLiteral("Plan"), hostIntf});
  document->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), documentIntf.OutPtr());
  auto* view = TOVForm::Create<TOVViewForm>(TOVContainedFormArgs{QStringLiteral("View"), documentIntf});
  view->SetBounds(0, 0, 480, 330);
  view->Show();
  view->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), viewIntf.OutPtr());
  auto* applet = TOVForm::Create<TShotApplet>(TOVContainedFormArgs{QStringLiteral("Items"), viewIntf});
  applet->Show();
  ComPtr<IOVViewForm>(viewIntf.Query<IOVViewForm>())->AppletHasBeenShown(applet->ContainedInterface().get());
  static_cast<TControl*>(applet->FindComponent(u"DrillDown"))->SetVisible(true);
  // Stays 1 unless the picture is written, so a failed save is reported. The exit code is this
  // value, not the 0 given to app.exit.
  int result = 1;
  QTimer::singleShot(800, [&] {
    const QPixmap shot = view->screen()->grabWindow(view->winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.exit(0);  // quit would ask the windows, and contained forms refuse the window close
  });
  app.exec();
  // Contained forms close before their containers, and the host, which is not in this list, is
  // freed last.
  for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{applet, view, document})
    form->ContainedInterface()->Close();
  // The event loop has ended, so events queued by the closing are delivered by hand while the host
  // and the browser double still exist.
  QCoreApplication::sendPostedEvents();
  host->Free();
  g_browser.Reset();
  return result;
}

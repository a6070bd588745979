// Starts the program's main window on the default profile (in a registry of
// its own), opens a document with two views, each holding a small applet, and
// saves the main window as the PNG named on the command line and the
// document floating beside it (<name>-floating.png). Run under xvfb-run.

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <cstdio>

#include "framework/OVAppletForm_FRM.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "shell/OVDocumentForm_FRM.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "tests/shell/shots/ShotForms.h"
#include "tests/shell/shots/ShotSupport.h"

int main(int argc, char** argv) {
  TShotStart start(argc, argv);
  if (!start.Ready()) return argc < 3 ? 2 : 1;
  auto* browser = TOVForm::Create<TShotBrowserForm>(nullptr);
  browser->SetBounds(10, 10, 900, 600);
  browser->Show();
  int result = 1;
  WhenStartedUp(browser, [&] {
    ComPtr<IOVDocumentForm> document = browser->OpenDocument(QStringLiteral("Weekly plan"), false, {});
    Settle();
    const struct {
      const char* view;
      const char* applet;
      QStringList lines;
    } views[] = {{"Orders", "Open orders", {"PO-1001  Bearings   400", "PO-1002  Gaskets    120", "PO-1003  Shafts      35"}},
                 {"Stock", "On hand", {"Bearings   1 250", "Gaskets      310", "Shafts        48"}}};
    for (const auto& v : views) {
      ComPtr<IOVViewForm> view = document->NewView(QLatin1String(v.view));
      auto* applet = TOVForm::Create<TShotApplet>(
          TOVContainedFormArgs{QLatin1String(v.applet), QueryTo<IOVContainerForm>(view.get()), ShotAppletPlugIn(), 1, {}}, v.lines);
      applet->Show();
      Settle();
    }
    bool saved = SaveWindow(browser, start.Picture());
    document->Set_Docked(false);
    Settle();
    QWidget* floating = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TOVDocumentForm*>(window); form && form->ContainedFormName == QLatin1String("Weekly plan")) floating = form;
    if (floating) {
      floating->resize(520, 360);
      saved = SaveWindow(floating, start.PictureBeside(QStringLiteral("-floating.png"))) && saved;
    }
    result = saved && floating ? 0 : 1;
    QCoreApplication::exit(0);  // quit() would ask the windows, which may refuse
  });
  QCoreApplication::exec();
  browser->Free();
  return result;
}

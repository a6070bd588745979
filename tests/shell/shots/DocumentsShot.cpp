// Starts the program's main window on the default profile (in a registry of
// its own), opens two documents titled alike, each with a view holding a
// small applet, and a tool in the explorer bar, and saves the main window as
// the PNG named on the command line, and the screen with File > Documents
// open as <name>-menu.png. Run under xvfb-run.

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>
#include <QtGui/QScreen>
#include <cstdio>

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVCommonToolForm_FRM.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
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
    browser->CloseAllDocuments();
    const struct {
      const char* view;
      const char* applet;
      QStringList lines;
    } documents[] = {{"Orders", "Open orders", {"PO-1001  Bearings   400", "PO-1002  Gaskets    120"}},
                     {"Stock", "On hand", {"Bearings   1 250", "Gaskets      310", "Shafts        48"}}};
    for (const auto& d : documents) {
      ComPtr<IOVDocumentForm> document = browser->OpenDocument(QStringLiteral("Weekly plan"), false, {});
      Settle();
      ComPtr<IOVViewForm> view = document->NewView(QLatin1String(d.view));
      auto* applet = TOVForm::Create<TShotApplet>(
          TOVContainedFormArgs{QLatin1String(d.applet), QueryTo<IOVContainerForm>(view.get()), ShotAppletPlugIn(), 1, {}}, d.lines);
      applet->Show();
      Settle();
    }
    browser->SetExplorerBarVisible(true);
    auto* tool = TOVForm::Create<TShotTool>(
        TOVContainedFormArgs{QStringLiteral("Applets"),
                             QueryTo<IOVContainerForm>(browser->GetFormControlerInterface())},
        QStringList{"Open orders", "On hand", "Capacity", "Routings"});
    tool->Show();
    Settle();
    QueryTo<IOVBrowserForm>(browser->GetFormControlerInterface())->Set_SelectedCommonTool(tool->GetFormControlerInterface());
    Settle();
    bool saved = SaveWindow(browser, start.Picture());
    QMenu* file = browser->MFile->SubMenu();
    file->popup(browser->mapToGlobal(QPoint(0, 22)));
    QCoreApplication::processEvents();
    browser->MFileDocuments->SubMenu()->popup(file->geometry().topRight());
    QCoreApplication::processEvents();
    saved = SaveScreen(start.PictureBeside(QStringLiteral("-menu.png"))) && saved;
    QMenu::staticMetaObject.invokeMethod(file, "hide");
    std::printf("documents: %zu, title: %s\n", browser->Documents().size(),
                qPrintable(browser->ActiveDocument() ? browser->ActiveDocument()->Get_DocumentTitle() : QString()));
    result = saved && browser->Documents().size() == 2 ? 0 : 1;
    QCoreApplication::exit(0);  // quit() would ask the windows, which may refuse
  });
  QCoreApplication::exec();
  browser->Free();
  return result;
}

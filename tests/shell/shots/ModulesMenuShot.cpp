// Starts the main window on the default profile with the test plug-ins
// listed, opens File > Modules > Planning and saves a picture of the screen
// as the PNG file named on the command line, and one of the product's About
// box with those plug-ins beside it (<name>-about.png). Run under xvfb-run.

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QMenu>
#include <cstdio>

#include "platform/registry/Registry.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Menus.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "shell/OVShellConsts_UNT.h"
#include "shell/OVShellDialogs_FRM.h"
#include "tests/modules/TestPlugIns/TestPlugIns.h"
#include "tests/shell/shots/ShotSupport.h"

int main(int argc, char** argv) {
  TShotStart start(argc, argv, {QStringLiteral("OVTestPlugIns")});
  if (!start.Ready()) return argc < 3 ? 2 : 1;
  {
    TRegistry machine;
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!machine.OpenKey(ClientRegistryKey + QStringLiteral("\\PlugIns"), true)) return 1;
    int n = 0;
    for (const char* name : {"PlanningA", "PlanningB", "Early", "Later", "Ghost", "Quiet"})
      machine.WriteString(QStringLiteral("PlugIn_%1").arg(++n), TestPlugInProgID(name));
    // The top-tier server, so that no message stops the start.
    if (!machine.OpenKey(ClientRegistryKey + QStringLiteral("\\TopTier"), true)) return 1;
    machine.WriteString(QStringLiteral("Server Address"), QStringLiteral("127.0.0.1"));
    machine.WriteString(QStringLiteral("Port Number"), QStringLiteral("9999"));
  }
  auto* browser = TOVForm::Create<TShotBrowserForm>(nullptr);
  browser->Show();
  int result = 1;
  WhenStartedUp(browser, [&] {
    bool saved = browser->StartupCompleted;
    auto* modules = dynamic_cast<TMenuItem*>(browser->FindComponent(QStringLiteral("MFileModules")));
    QMenu* file = browser->MFile->SubMenu();
    file->popup(browser->mapToGlobal(QPoint(0, 22)));
    QCoreApplication::processEvents();
    modules->SubMenu()->popup(file->geometry().topRight());
    QCoreApplication::processEvents();
    for (int i = 0; i < modules->Count(); ++i)
      if (modules->Items(i)->Caption() == QStringLiteral("Planning"))
        modules->Items(i)->SubMenu()->popup(modules->SubMenu()->geometry().topRight());
    saved = SaveScreen(start.Picture()) && saved;
    QMenu::staticMetaObject.invokeMethod(file, "hide");
    auto* about = static_cast<TOVModalForm*>(browser->GetAboutFormClass().Create(
        QStringLiteral("About"), QueryTo<IOVContainerForm>(browser->GetFormControlerInterface()).get()));
    about->show();
    QCoreApplication::processEvents();
    saved = SaveWindow(about, start.PictureBeside(QStringLiteral("-about.png"))) && saved;
    about->SetModalResult(mrOk);
    QCoreApplication::sendPostedEvents();
    result = saved ? 0 : 1;
    QCoreApplication::exit(0);  // quit() would ask the windows, which may refuse
  });
  QCoreApplication::exec();
  browser->Free();
  return result;
}

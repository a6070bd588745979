// The program: its main form, its start and the registry hives.
//
// - `OVQuorvin` makes `TOVQuorvinBrowserForm` the main form and runs the loop. The C++ constructor builds only the
//   controls (menus, explorer-bar splitter, document pages, status bar with progress bar); `AfterConstruction` does
//   usage mode, the registry lock, the `IOVBrowserForm` inner object and `GBrowserForm`, the profile chooser, the
//   service manager. The first show logs on (`Logon`), shows the splash, restores the workspace, posts
//   `WM_OVSTARTUPTIPS` and `WM_OVSTARTUPCOMPLETED` (which releases the construction's lock level). Persistent
//   properties: under `History\<class>`, as the client area's bounds; a first start (no saved "Width") opens
//   centred at nine tenths of the primary screen's available area; saved bounds are moved and cut to fit their
//   screen's (`MainWindowBounds`).
// - `main` opens both registry hives first, once each, and keeps them open while the program runs. A hive that
//   cannot be opened ends the start with exit code 1, "The registry cannot be opened." and the hive's message on
//   standard error (a message box where there is a display); the file is left as it is.

// The program: the application object, the main window, the message loop.

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/registry/RegistryHive.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "shell/OVDialogDump_UNT.h"
#include "shell/OVGridDump_UNT.h"
#include "shell/OVOSBrowserForm_FRM.h"
#include "shell/OVQuorvinAutomation_CO.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVShellConsts_UNT.h"
#include "shell/OVStartedHook_UNT.h"

namespace {

// The command line before the application exists to read it.
QStringList Arguments(int argc, char** argv) {
  QStringList arguments;
  for (int n = 0; n < argc; ++n) arguments << QString::fromLocal8Bit(argv[n]);
  return arguments;
}

bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  // Both registry hives stay open while the program runs. One that cannot be
  // read ends the start before anything uses it: named on standard error, and
  // in a message box where there is a display.
  std::vector<std::shared_ptr<TRegistryHive>> hives;
  try {
    hives = TRegistryHive::OpenAll();
  } catch (const ERegistryException& e) {
    const QString text = QStringLiteral("The registry cannot be opened.\n") + e.Message();
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (HasDisplay()) {
      TApplicationHost host(argc, argv);
      Application().SetTitle(ApplicationTitle);
      LocMessageDlg(text, mtError, {mbOK}, 0);
    }
    return 1;
  }
  // The slow check of an Auto Logon password starts before anything else
  // that takes time; the window's logon takes it over.
  const TOVEarlyPasswordCheck earlyPasswordCheck(Arguments(argc, argv));
  // At a terminal without a display the usage text is read on standard output
  // alone: its message box has no one to see it.
  std::optional<TModalDialogHookScope> noDisplay;
  if (!HasDisplay() && AsksForUsage(Arguments(argc, argv))) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    noDisplay.emplace([](const TModalDialog&) { return 1; });
  }
  TApplicationHost host(argc, argv);
  Application().SetTitle(QString());
  Application().SetTitle(ApplicationTitle);
  InstallGridDumpHook();
  InstallDialogDumpHook();
  int exitCode = 0;
  try {
    // Closing frees the window; a start that ended early leaves it to free here.
    QPointer<TOVQuorvinBrowserForm> browser = TOVForm::Create<TOVQuorvinBrowserForm>(nullptr);
    InstallStartedHook(browser, sinceMain);
    // Outside callers reach the program from here on, while it starts;
    // their requests wait for the start-up to complete where they must.
    std::unique_ptr<TDBusAutomationServer> automation = StartQuorvinAutomationServer(browser);
    Application().SetMainForm(browser);
    Application().Run();
    automation.reset();
    if (browser) browser->Free();
  } catch (...) {
    Application().HandleException(nullptr);
    exitCode = 1;
  }
  return exitCode;
}

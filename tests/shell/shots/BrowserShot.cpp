// Starts the program's main window on the default profile (in a registry of
// its own, with the program's modules registered) and, once start-up has
// completed, saves a picture of it as the PNG file named on the command line,
// and of the splash, the profile chooser and the close question beside it
// (<name>-splash.png and so on). Run under xvfb-run.

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <cstdio>

#include "platform/registry/Registry.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StringLists.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "shell/OVShellConsts_UNT.h"
#include "shell/OVShellDialogs_FRM.h"
#include "tests/shell/shots/ShotSupport.h"

namespace {
bool Save(QWidget* window, const QString& fileName) {
  window->show();
  QCoreApplication::processEvents();
  return window->screen()->grabWindow(window->winId()).save(fileName, "PNG");
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OVQuorvin.reg picture.png\n", argv[0]);
    return 2;
  }
  QTemporaryDir registry;
  qputenv("OV_REGISTRY_DIR", registry.path().toLocal8Bit());
  TApplicationHost host(argc, argv);
  // A message on the way is printed and answered, so that the picture still comes.
  TModalDialogHookScope answer([](const TModalDialog& dialog) {
    std::fprintf(stderr, "dialog: %s | %s\n", qPrintable(dialog.Caption), qPrintable(dialog.Text));
    return int(mrOk);
  });
  if (ImportRegistryFileOnce(QString::fromLocal8Bit(argv[1])) != TOVRegistryImport::Imported) return 1;
  if (!RegisterShotModules()) return 1;
  {
    // No start-up tips over the window.
    TRegistry user;
    if (!user.OpenKey(ClientRegistryKey + QStringLiteral("\\Preferences"), true)) return 1;
    user.WriteString(QStringLiteral("Pref Initialized"), QStringLiteral("1"));
    user.WriteString(QStringLiteral("Did You Know At Start-Up"), QStringLiteral("0"));
  }
  const QString picture = QString::fromLocal8Bit(argv[2]);
  const QString stem = QFileInfo(picture).path() + QLatin1Char('/') + QFileInfo(picture).completeBaseName();
  auto* browser = TOVForm::Create<TOVQuorvinBrowserForm>(nullptr);
  browser->Show();
  int result = 1;
  WhenStartedUp(browser, [&] {
    bool saved = Save(browser, picture) && browser->StartupCompleted;
    ComPtr<IOVContainerForm> me = QueryTo<IOVContainerForm>(browser->GetFormControlerInterface());
    auto* splash = TOVForm::Create<TOVLoadingAndWelcomeForm>(TOVContainedFormArgs{QStringLiteral("Welcome"), me, {}, 0, {}});
    splash->SetMessage(QStringLiteral("Restoring workspace..."));
    saved = Save(splash, stem + QStringLiteral("-splash.png")) && saved;
    splash->SetModalResult(mrOk);
    TOVProfileChooserFormCallback callback;
    auto* chooser = TOVForm::Create<TOVProfileChooserForm>(callback);
    chooser->SetCaption(QStringLiteral("Select User Profile"));
    TStringList profiles;
    for (const char* entry : {"Default Profile", "Planner: East plant", "Scheduler: night shift"})
      profiles.Add(QString::fromUtf8(entry));
    chooser->SetProfiles(profiles);
    saved = Save(chooser, stem + QStringLiteral("-profiles.png")) && saved;
    chooser->Free();
    bool dontShowAgain = false;
    auto* question =
        TOVForm::Create<TOVCloseQueryForm>(TOVContainedFormArgs{QStringLiteral("Fennmoor Quorvin 2.0.3"), me, {}, 0, {}});
    question->DontShowAgain = &dontShowAgain;
    saved = Save(question, stem + QStringLiteral("-close.png")) && saved;
    question->SetModalResult(mrNo);
    QCoreApplication::sendPostedEvents();
    result = saved ? 0 : 1;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  browser->Free();
  return result;
}

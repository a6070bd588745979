// Starts the program's main window on the default profile (in a registry of
// its own, with the program's modules registered) and, once start-up has
// completed, saves a picture of it as the PNG file named on the command line,
// and of the splash, the profile chooser, the close question and the About box beside it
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

int main(int argc, char** argv) {
  TShotStart start(argc, argv);
  if (!start.Ready()) return argc < 3 ? 2 : 1;
  auto* browser = TOVForm::Create<TShotBrowserForm>(nullptr);
  browser->Show();
  int result = 1;
  WhenStartedUp(browser, [&] {
    bool saved = SaveWindow(browser, start.Picture()) && browser->StartupCompleted;
    ComPtr<IOVContainerForm> me = QueryTo<IOVContainerForm>(browser->GetFormControlerInterface());
    auto* splash = TOVForm::Create<TOVLoadingAndWelcomeForm>(TOVContainedFormArgs{QStringLiteral("Welcome"), me, {}, 0, {}});
    splash->SetMessage(QStringLiteral("Restoring workspace..."));
    saved = SaveWindow(splash, start.PictureBeside(QStringLiteral("-splash.png"))) && saved;
    splash->SetModalResult(mrOk);
    TOVProfileChooserFormCallback callback;
    auto* chooser = TOVForm::Create<TOVProfileChooserForm>(callback);
    chooser->SetCaption(QStringLiteral("Select User Profile"));
    TStringList profiles;
    for (const char* entry : {"Default Profile", "Planner: East plant", "Scheduler: night shift"})
      profiles.Add(QString::fromUtf8(entry));
    chooser->SetProfiles(profiles);
    saved = SaveWindow(chooser, start.PictureBeside(QStringLiteral("-profiles.png"))) && saved;
    chooser->Free();
    bool dontShowAgain = false;
    auto* question =
        TOVForm::Create<TOVCloseQueryForm>(TOVContainedFormArgs{QStringLiteral("Fennmoor Quorvin 2.0.3"), me, {}, 0, {}});
    question->DontShowAgain = &dontShowAgain;
    saved = SaveWindow(question, start.PictureBeside(QStringLiteral("-close.png"))) && saved;
    question->SetModalResult(mrNo);
    auto* about = TOVForm::Create<TOVQuorvinAboutForm>(TOVContainedFormArgs{QStringLiteral("About"), me, {}, 0, {}});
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

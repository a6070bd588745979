// Starts the program's main window offscreen on the default profile (the
// registry file the build writes beside the program, imported into a
// registry of its own), waits until start-up has completed, closes it and
// prints the times. The registry starts as a copy of the build's machine
// hive, where the build registered the service modules. Message boxes on the
// way (the first start's preferences notice, the close question) are
// answered OK and printed. Usage: bench_startup [runs] (default 5).

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "tests/shell/WithoutObjectServer.h"

// The main window timed without its logon (the object server's part of the start is the logon's own).
class TBenchBrowserForm : public TWithoutObjectServer<> {
  OV_CLASS(TBenchBrowserForm, TOVQuorvinBrowserForm)
 public:
  using TWithoutObjectServer::TWithoutObjectServer;
};
const TFormResourceRegistration benchBrowserResource(TBenchBrowserForm::StaticClass(), [](TComponent&) {});

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QElapsedTimer sinceStart;
  sinceStart.start();
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  QTemporaryDir registry;
  qputenv("OV_REGISTRY_DIR", registry.path().toLocal8Bit());
  if (!QFile::copy(QStringLiteral(OV_BUILD_MACHINE_HIVE), registry.filePath(QStringLiteral("machine.db")))) {
    std::fprintf(stderr, "cannot copy %s\n", OV_BUILD_MACHINE_HIVE);
    return 1;
  }
  TApplicationHost host(argc, argv);
  TModalDialogHookScope answerOk([](const TModalDialog& dialog) {
    const QString firstLine = dialog.Text.section(QLatin1Char('\n'), 0, 0);
    std::printf("message answered OK: %s: %s\n", qPrintable(dialog.Caption), qPrintable(firstLine));
    return int(mrOk);
  });
  const QString defaults = QStringLiteral(OV_PROGRAM_REGISTRY_FILE);
  // The build's hive holds the file already once the program has been run.
  const TOVRegistryImport imported = ImportRegistryFileOnce(defaults);
  if (imported != TOVRegistryImport::Imported && imported != TOVRegistryImport::AlreadyImported) {
    std::fprintf(stderr, "cannot import %s\n", qPrintable(defaults));
    return 1;
  }
  double best = 1e9, total = 0;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer timer;
    timer.start();
    QPointer<TBenchBrowserForm> browser = TOVForm::Create<TBenchBrowserForm>(nullptr);
    browser->Show();
    while (!browser->StartupCompleted) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (run == 0)
      std::printf("first run: %.1f ms; from process start: %lld ms\n", ms, static_cast<long long>(sinceStart.elapsed()));
    best = std::min(best, ms);
    total += ms;
    browser->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (browser) browser->Free();
  }
  std::printf("start to first shown main window: best %.1f ms, mean %.1f ms over %d runs (goal: at most 300 ms)\n",
              best, total / runs, runs);
  return 0;
}

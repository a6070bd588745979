// Starts the program's main window offscreen on the default profile (the
// registry file the build writes beside the program, imported into a
// registry of its own), waits until start-up has completed, closes it and
// prints the times. The registry starts as a copy of the build's machine
// hive, where the build registered the service modules. Message boxes on the
// way (the first start's preferences notice, the close question) are
// answered OK and printed. Then starts the program itself as often, logged
// on to a fresh small demo database (see ProgramUnderTest.h), and times each
// start to the first paint of its main window after the logon, beside a
// minimal Qt main window started the same way. Usage: bench_startup [runs]
// (default 5).

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/ProgramUnderTest.h"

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

struct TStart {
  double wall;  // from the process's start to the file
  double own;   // the process's own timer, from its main
};

// Starts the binary until it writes OV_TEST_STARTED_FILE, then ends it.
TStart TimeStart(const TProgramUnderTest& world, const QString& binary) {
  const QString started = world.Path("started.txt");
  QFile::remove(started);
  QProcessEnvironment env = world.Environment();
  env.insert(QStringLiteral("OV_TEST_STARTED_FILE"), started);
  if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer timer;
  timer.start();
  program.start(binary, {});
  while (!QFile::exists(started) && program.state() != QProcess::NotRunning && timer.elapsed() < 60000)
    QThread::usleep(200);
  const double wall = timer.nsecsElapsed() / 1e6;
  program.kill();
  program.waitForFinished(10000);
  QFile file(started);
  if (!file.open(QIODevice::ReadOnly)) world.Fail(binary + QStringLiteral(" did not show its window"));
  return {wall, file.readAll().trimmed().toDouble()};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The program's own start beside the minimal window's, each started runs times.
void TimeProgramStarts(int runs) {
  TProgramUnderTest world(QStringLiteral(OV_BIN_DIR), "bench_startup");
  world.Prepare(QStringLiteral(OV_BUILD_MACHINE_HIVE));
  TimeStart(world, world.Binary());  // the first start imports the profile
  std::vector<double> program, programOwn, minimal;
  for (int run = 0; run < runs; ++run) {
    const TStart start = TimeStart(world, world.Binary());
    program.push_back(start.wall);
    programOwn.push_back(start.own);
    minimal.push_back(TimeStart(world, world.BinFolder() + QStringLiteral("/bench_minimal_window")).wall);
  }
  const double programMs = Median(program), minimalMs = Median(minimal);
  std::printf("the program's start to its logged-on main window painted: median %.1f ms (%.1f ms from its main), "
              "best %.1f ms; a minimal Qt main window: median %.1f ms (%.2f x), over %d runs (goal: at most 150 ms)\n",
              programMs, Median(programOwn), *std::min_element(program.begin(), program.end()), minimalMs,
              programMs / minimalMs, runs);
}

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
  TimeProgramStarts(runs);
  return 0;
}

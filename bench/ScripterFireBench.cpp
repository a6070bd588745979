// Firing a mapped event through the scripter service: n FireEvent calls of
// an event mapped to a procedure that counts and concatenates; prints events
// per second. Usage: bench_scripter_fire [events] (default 10000).

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "services/scripter/OVScripterService_CO.h"
#include "tests/framework/FormInterfaceDefaults.h"

namespace {

// The main window and its service manager in one.
class TWindowStandIn : public TImplements<TInterfacedObject, TBrowserFormDefaults, IOVServiceManager> {
  OV_CLASS(TWindowStandIn, TInterfacedObject)
 public:
  void RegisterService(IOVService*) override {}
  void UserPreferencesChange() override {}
  void AllServiceLoaded() override {}
  // Zero services agrees with Get_Services, which hands back an empty pointer whatever the index.
  int32_t Get_ServiceCount() override { return 0; }
  ComPtr<IOVService> Get_Services(int32_t) override { return {}; }
};

// Ends the process on a failed open or a short write, so callers need no check. The file closes
// when f goes out of scope, before the service looks for it.
void Write(const QString& path, const QByteArray& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int events = argc > 1 ? std::atoi(argv[1]) : 10000;
  QTemporaryDir dir;
  qputenv("OV_PROGRAM_DIR", QFile::encodeName(dir.path()));
  QDir().mkpath(dir.path() + QStringLiteral("/Scripts"));
  // count and text live at module level and so last from call to call. Left keeps the work per
  // event level: the 38-character id gives 38 characters on the first call, then 76 cut to 40 from
  // the second on.
  Write(dir.path() + QStringLiteral("/Scripts/Bench.vbs"),
        "Dim count, text\nSub OnTick(id)\n count = count + 1\n text = Left(id & text, 40)\nEnd Sub\n"
        "Function Count2()\n Count2 = count\nEnd Function\n");
  Write(dir.path() + QStringLiteral("/Scripts/_UserEvents.txt"), "OnTick\nID\nA tick.\n");
  // Ties the event OnTick to the procedure OnTick of module Bench, the name of the script file
  // without its extension.
  Write(dir.path() + QStringLiteral("/Scripts/_EventMapping.txt"), "OnTick Bench OnTick\n");

  ComPtr<TWindowStandIn> window(new TWindowStandIn);
  ComPtr<TOVScripterService> service(new TOVScripterService);
  service->ServiceInit(window.get(), OleVariant::Null());
  service->AllServiceLoaded();
  if (!service->Loaded()) {
    std::fprintf(stderr, "the scripts did not load\n");
    return 1;
  }
  const OleVariant id(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < events; ++i) {
    // Fresh for each event, so nothing one call leaves in it reaches the next.
    bool value = false;
    service->FireEvent(QStringLiteral("OnTick"), id, value);
  }
  // Read before Count2 runs, which keeps the check out of the measured time.
  const double seconds = timer.nsecsElapsed() / 1e9;
  std::vector<OleVariant> none;
  // Runs the function directly on the module, not through the event mapping, and before CleanUp
  // while the script's variables can still be read.
  const int counted = service->ScriptControl().FindModule(QStringLiteral("Bench"))->Run(QStringLiteral("Count2"), none).ToInteger();
  service->CleanUp();
  // A rate is printed only if the script counted exactly as many calls as were fired; events that
  // reached no procedure would otherwise look fast.
  if (counted != events) {
    std::fprintf(stderr, "the procedure ran %d times, not %d\n", counted, events);
    return 1;
  }
  std::printf("scripter fire: %d events in %.3f s, %.0f events/s\n", events, seconds, events / seconds);
  return 0;
}

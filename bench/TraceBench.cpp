// Traces n lines with tracing off, then n lines with tracing on (into a
// temporary folder); prints lines per second for each. Usage: bench_trace
// [lines] (default 200000).

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "services/trace/OVTraceService_CO.h"
#include "tests/framework/FormInterfaceDefaults.h"

namespace {

// The main window and its service manager, with "Trace Enable" as set here.
class TWindowStandIn
    : public TImplements<TInterfacedObject, TBrowserFormDefaults, IOVServiceManager, IOVPreferencesService> {
  OV_CLASS(TWindowStandIn, TInterfacedObject)
 public:
  // The answer GetPreference gives for id 6. A new value has to be followed by the service's
  // UserPreferencesChange, as main does before each pass.
  QString Enable = QStringLiteral("0");

  void RegisterService(IOVService*) override {}
  void UserPreferencesChange() override {}
  void AllServiceLoaded() override {}
  int32_t Get_ServiceCount() override { return 0; }
  ComPtr<IOVService> Get_Services(int32_t) override { return {}; }

  // Id 6 yields Enable and every other id the fixed text "h", so no preference the service asks
  // for comes back as a failure.
  HRESULT GetPreference(const OleVariant& id, QString& value) override {
    value = id.ToInteger() == 6 ? Enable : QStringLiteral("h");
    return S_OK;
  }
  HRESULT SetPreference(const OleVariant&, const QString&) override { return S_OK; }
  // The caller's default is ignored: an id other than 6 answers "h" here too.
  HRESULT GetPreferenceDef(const OleVariant& id, const QString&, QString& value) override { return GetPreference(id, value); }
  HRESULT ResetToDefaults() override { return S_OK; }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString& value) override { return value.clear(), S_OK; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }
};

class TBenchTraceService : public TOVTraceService {
 public:
  QString Folder;

 protected:
  QString ProgramFolder() const override { return Folder; }
  ComPtr<IUnknown> CreateEventLogService() override {
    return ComPtr<IUnknown>(static_cast<TAutoObject*>(new TOVService)->GetUnknown());
  }
};

// The floor of 1e-9 s keeps the division finite when the clock shows no elapsed time. 200000 lines
// in 0.1 s give 2000000 lines per second.
double Rate(long lines, const QElapsedTimer& timer) { return lines / std::max(timer.nsecsElapsed() / 1e9, 1e-9); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // strtol gives 0 for text that is no number, so "abc" ends in the usage message through the
  // range check below.
  const long lines = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200000;
  if (lines < 1 || lines > 100000000) {
    std::fprintf(stderr, "usage: %s [lines]   (1 .. 100000000)\n", argv[0]);
    return 2;
  }
  // Declared before the window and the service, so it is destroyed after them: the folder is
  // removed only once main has let go of both.
  QTemporaryDir folder;
  ComPtr<TWindowStandIn> window(new TWindowStandIn);
  auto* service = new TBenchTraceService;
  // Set before ServiceInit, so that ProgramFolder has the temporary folder to return from the
  // first call on.
  service->Folder = folder.path();
  // Holds the reference that keeps the raw service pointer usable down to the end of main.
  ComPtr<IOVTraceService> trace(service);
  static_cast<IOVService*>(service)->ServiceInit(window.get(), OleVariant::Null());
  const QString text = QStringLiteral("TOVPlanApplet.Refresh: 42 rows");
  for (const char* state : {"0", "1"}) {
    window->Enable = QLatin1String(state);
    static_cast<IOVService*>(service)->UserPreferencesChange();
    QElapsedTimer timer;
    timer.start();
    for (long i = 0; i < lines; ++i) trace->Trace(4, text);
    std::printf("Trace with tracing %s: %.0f lines/s\n", *state == '1' ? "on" : "off", Rate(lines, timer));
  }
  // Checked after the pass with "1": without a log file name, the rate printed for tracing on
  // would not have measured any writing.
  if (service->LogFileName().isEmpty()) {
    std::fprintf(stderr, "no log file was written\n");
    return 1;
  }
  return 0;
}

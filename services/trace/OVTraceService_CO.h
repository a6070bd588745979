#pragma once
// The trace service: the diagnostic log. Lines pass the user's trace
// preferences, are indented by a nesting depth that a leading "+" or "-"
// moves, go to one UTF-8 file per run and day under "Logs" beside the
// program and, when traced on the main thread, out on the trace channel.
// The service brings the event-log service into being.

#include <QtCore/QFile>
#include <atomic>
#include <mutex>

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVService_CO.h"
#include "platform/vcl/SysUtils.h"

constexpr int32_t COVTraceMaxNesting = 20;

class TOVTraceService : public TImplements<TOVService, IOVTraceService> {
  OV_CLASS(TOVTraceService, TOVService)
 public:
  ~TOVTraceService() override;

  // Creates and initialises the event-log service; raises when it cannot.
  bool ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) override;
  void UserPreferencesChange() override;

  void Trace(int32_t type, const QString& text) override;

  int32_t Nesting() const { return m_nesting; }
  QString LogFileName() const { return m_logFileName; }

 protected:
  // The clock and the folder that holds "Logs" (the program's).
  virtual TDateTime Now() const;
  virtual QString ProgramFolder() const;
  // The event-log service, created by its ProgID.
  virtual ComPtr<IUnknown> CreateEventLogService();

 private:
  void ReadPreferences();
  bool Passes(int32_t type) const;
  // Opens the day's file when the date changed; raises when it cannot.
  void OpenLogFile(TDateTime now);
  void WriteLine(int32_t type, const QString& text, TDateTime now, bool mainThread);
  void Disable();

  std::recursive_mutex m_lock;  // one line at a time, from any thread; subscribers may trace
  std::atomic<bool> m_traceEnabled = false;
  QString m_traceLevel;
  std::atomic<bool> m_preferencesRead = false;
  std::atomic<bool> m_traceDisabled = false;
  int32_t m_nesting = 0;
  TDateTime m_logDate = 0;
  QString m_logFileName;
  QFile m_file;
};

#pragma once
// The event-log service: each entry opens (or joins) the "System Messages"
// window, goes to the system log once all services are loaded, and on to
// the trace service.

#include <QtCore/QPointer>
#include <memory>

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVService_CO.h"
#include "platform/os/OVSyslogWriter_O.h"
#include "services/eventlog/OVEventLogForm_FRM.h"

class TOVEventLogService : public TImplements<TOVService, IOVEventLogService> {
  OV_CLASS(TOVEventLogService, TOVService)
 public:
  ~TOVEventLogService() override;

  // Makes the system-log writer under the product's name.
  void AllServiceLoaded() override;
  void LogEvent(int32_t type, const QString& text) override;

  // The window; nil before the first entry and once a closed one is freed.
  TOVEventLogForm* LogForm() const { return m_logForm; }

 private:
  TOVEventLogForm* GetLogForm();

  QPointer<TOVEventLogForm> m_logForm;  // owned by the window machinery
  std::unique_ptr<TOVSyslogWriter> m_eventLogger;
};

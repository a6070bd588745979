/*
 * Sends each line to the hook when one is set, and otherwise to syslog under the writer's source
 * name.
 */
#include "platform/os/OVSyslogWriter_O.h"

#include <syslog.h>

#include <mutex>

namespace {
std::mutex hookLock;
TSyslogHookScope::THook& Hook() {
  static TSyslogHookScope::THook hook;
  return hook;
}
}  // namespace

TOVSyslogWriter::TOVSyslogWriter(const QString& source) : m_source(source.toUtf8()) {}

TOVSyslogWriter::~TOVSyslogWriter() = default;

void TOVSyslogWriter::Write(TOVSyslogKind kind, const QString& text) {
  {
    // Held while the hook runs too, so a hook must not call Write or create or destroy a
    // TSyslogHookScope.
    std::lock_guard guard(hookLock);
    if (Hook()) {
      Hook()(QString::fromUtf8(m_source), kind, text);
      return;
    }
  }
  const int priority = kind == slkError ? LOG_ERR : kind == slkWarning ? LOG_WARNING : LOG_INFO;
  // No LOG_CONS: without a daemon the line is dropped quietly.
  openlog(m_source.constData(), LOG_PID, LOG_USER);
  syslog(priority, "%s", text.toUtf8().constData());
  closelog();
}

TSyslogHookScope::TSyslogHookScope(THook hook) {
  std::lock_guard guard(hookLock);
  m_saved = std::exchange(Hook(), std::move(hook));
}

TSyslogHookScope::~TSyslogHookScope() {
  std::lock_guard guard(hookLock);
  // Puts back what the constructor replaced; nested scopes must therefore end in reverse order.
  Hook() = std::move(m_saved);
}

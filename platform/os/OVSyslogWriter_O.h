#pragma once
// The system log: one writer per event source. Writes nothing and raises
// nothing where no syslog daemon runs. A test may take the lines instead
// (TSyslogHookScope).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>

#include "ovorvane20_export.h"

enum TOVSyslogKind { slkError, slkWarning, slkInformation };

class OVORVANE20_EXPORT TOVSyslogWriter {
 public:
  explicit TOVSyslogWriter(const QString& source);
  ~TOVSyslogWriter();
  TOVSyslogWriter(const TOVSyslogWriter&) = delete;
  TOVSyslogWriter& operator=(const TOVSyslogWriter&) = delete;

  // As UTF-8 text.
  void Write(TOVSyslogKind kind, const QString& text);

 private:
  QByteArray m_source;  // syslog keeps the pointer
};

// Takes every line written while it lives, instead of the system log.
class OVORVANE20_EXPORT TSyslogHookScope {
 public:
  using THook = std::function<void(const QString& source, TOVSyslogKind kind, const QString& text)>;
  explicit TSyslogHookScope(THook hook);
  ~TSyslogHookScope();
  TSyslogHookScope(const TSyslogHookScope&) = delete;
  TSyslogHookScope& operator=(const TSyslogHookScope&) = delete;

 private:
  THook m_saved;
};

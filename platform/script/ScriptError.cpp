#include "platform/script/ScriptError.h"

EScriptError::EScriptError(int number, const QString& description, const QString& module, int line)
    : Exception(description), m_number(number), m_description(description), m_module(module), m_line(line) {
  UpdateMessage();
}

void EScriptError::SetPlace(const QString& module, int line) {
  if (m_line > 0) return;
  m_module = module;
  m_line = line;
  UpdateMessage();
}

void EScriptError::UpdateMessage() {
  if (m_line <= 0)
    SetMessage(m_description);
  else if (m_module.isEmpty())
    SetMessage(QStringLiteral("%1 (line %2)").arg(m_description).arg(m_line));
  else
    SetMessage(QStringLiteral("%1 (module %2, line %3)").arg(m_description, m_module).arg(m_line));
}

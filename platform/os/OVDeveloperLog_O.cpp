#include "platform/os/OVDeveloperLog_O.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>

namespace {
const char* KindName(TOVDeveloperLogKind kind) {
  switch (kind) {
    case dlkWarning: return "WARNING";
    case dlkError: return "ERROR  ";
    case dlkEnterMethod: return "ENTER  ";
    case dlkExitMethod: return "EXIT   ";
    default: return "NOTE   ";
  }
}
}  // namespace

TOVDeveloperLog& TOVDeveloperLog::Client() {
  static TOVDeveloperLog client(QCoreApplication::applicationDirPath());
  return client;
}

TOVDeveloperLog::TOVDeveloperLog(const QString& folder) : m_folder(folder) {}

QString TOVDeveloperLog::FileName() const {
  return QDir(m_folder).filePath(QStringLiteral("Logs/developer-") +
                                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                                 QStringLiteral(".log"));
}

void TOVDeveloperLog::Send(TOVDeveloperLogKind kind, const QString& text) {
  std::lock_guard lock(m_mutex);
  if (kind == dlkExitMethod) m_nesting = std::max(0, m_nesting - 1);
  const QString fileName = FileName();
  if (m_file.fileName() != fileName || !m_file.isOpen()) {
    m_file.close();
    m_file.setFileName(fileName);
    QDir(m_folder).mkpath(QStringLiteral("Logs"));
    if (!m_file.open(QIODevice::Append | QIODevice::Text)) return;
  }
  const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz ")).toUtf8() +
                          KindName(kind) + ' ' + QByteArray(2 * m_nesting, ' ') + text.toUtf8() + '\n';
  m_file.write(line);
  m_file.flush();
  if (kind == dlkEnterMethod) ++m_nesting;
}

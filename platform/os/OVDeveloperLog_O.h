#pragma once
// The developer log: messages of five kinds written to
// "Logs/developer-<date>.log" under a folder (the program's by default), one
// line each with its time and kind; entered methods indent the lines until
// they are exited. Writes from several threads are serialised.

#include <QtCore/QFile>
#include <QtCore/QString>
#include <mutex>

#include "ovorvane20_export.h"

enum TOVDeveloperLogKind { dlkNote = 0, dlkWarning = 1, dlkError = 2, dlkEnterMethod = 9, dlkExitMethod = 10 };

class OVORVANE20_EXPORT TOVDeveloperLog {
 public:
  // The process's log, in the program's folder.
  static TOVDeveloperLog& Client();
  explicit TOVDeveloperLog(const QString& folder);

  void Send(TOVDeveloperLogKind kind, const QString& text);
  void SendMsg(const QString& text) { Send(dlkNote, text); }
  void SendWarning(const QString& text) { Send(dlkWarning, text); }
  void SendError(const QString& text) { Send(dlkError, text); }
  void EnterMethod(const QString& text) { Send(dlkEnterMethod, text); }
  void ExitMethod(const QString& text) { Send(dlkExitMethod, text); }

  // Today's file.
  QString FileName() const;
  int Nesting() const { return m_nesting; }

 private:
  QString m_folder;
  QFile m_file;
  int m_nesting = 0;
  std::mutex m_mutex;
};

#pragma once
// A non-visual component that watches a directory tree and raises
// OnFileChange on the GUI thread when a file in it is created, deleted,
// renamed, written, resized or has its attributes changed. A worker thread
// waits on inotify (the tree's folders, new ones included) for up to 1000 ms
// at a time; the changes of one wait give one event, which carries no file
// name.
//
// Setting Active or Directory inside OnFileChange is allowed: the stop is
// finished (the worker joined) once that delivery has returned.

#include <QtCore/QString>
#include <memory>

#include "platform/vcl/Classes.h"

class TOVMonitoringThread;

class OVORVANE20_EXPORT TOVFileChangeNotifier : public TComponent {
  OV_CLASS(TOVFileChangeNotifier, TComponent)
 public:
  explicit TOVFileChangeNotifier(TComponent* owner = nullptr);
  ~TOVFileChangeNotifier() override;

  // True while a monitoring thread exists (also one that ended by itself).
  bool Active() const { return m_thread != nullptr; }
  // Raises Exception with the system's text when the directory cannot be watched.
  void SetActive(bool active);
  const QString& Directory() const { return m_directory; }
  // A different value (compared exactly) restarts monitoring on it; empty stops it.
  void SetDirectory(const QString& directory);

  TNotifyEvent OnFileChange;

  // The system's text for an error number, or "Unknown error".
  static QString WinErrorAsString(int errorCode);

 private:
  friend class TOVMonitoringThread;
  void StartMonitoring();
  void StopMonitoring();
  // On the GUI thread, for one wait's changes.
  void DeliverChange();

  QString m_directory;
  std::unique_ptr<TOVMonitoringThread> m_thread;
  // Threads stopped from inside OnFileChange, joined once the delivery returns.
  std::vector<std::unique_ptr<TOVMonitoringThread>> m_retiring;
  int m_delivering = 0;
};

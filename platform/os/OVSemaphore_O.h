#pragma once
// A machine-wide lock by name. A semaphore of one holder is an exclusive
// flock on a file named after it beside the machine hive (opened read-only by
// users who may not write there): the kernel drops it
// when the holding process ends, crashed or not, so a dead holder never
// blocks later starts. Each open handle is one would-be holder; a second
// handle in the same process waits like another process.

#include <QtCore/QString>
#include <cstdint>

#include "ovorvane20_export.h"
#include "platform/com/Exceptions.h"

// Carries the system's error number; "Win32 semaphore error: <code>".
class OVORVANE20_EXPORT EOVSemaphoreError : public Exception {
  OV_CLASS(EOVSemaphoreError, Exception)
 public:
  explicit EOVSemaphoreError(int errorCode);
  int ErrorCode() const { return m_errorCode; }

 private:
  int m_errorCode;
};

class OVORVANE20_EXPORT TOVSemaphore : public TObject {
  OV_CLASS(TOVSemaphore, TObject)
 public:
  // Only one holder at most (maximumCount 1) is supported; initialCount 0
  // makes the opener the first holder.
  TOVSemaphore(const QString& name, int32_t maximumCount, int32_t initialCount);
  ~TOVSemaphore() override;

  const QString& Name() const { return m_name; }
  int32_t InitialCount() const { return m_initialCount; }
  int32_t MaximumCount() const { return m_maximumCount; }
  // -1 until opened.
  int Handle() const { return m_handle; }
  bool Held() const { return m_held; }
  // The lock file: the semaphore's name and ".lock" in the machine hive's
  // folder. A user who may not create it there, where it is missing, locks
  // UserLockFileName: one name per machine hive in the user's runtime folder.
  QString FileName() const;
  QString UserLockFileName() const;

  // Closes an open handle (giving up a hold) and opens a fresh one; raises
  // EOVSemaphoreError when the lock file cannot be opened.
  void Open();
  int GetHandle();
  // True when the semaphore was taken within the time; at least one try.
  bool Wait(uint32_t milliseconds);
  // Gives the hold back; nothing when not held.
  void Release();
  void Close();

 private:
  bool TryTake();

  QString m_name;
  int32_t m_maximumCount;
  int32_t m_initialCount;
  int m_handle = -1;
  bool m_held = false;
};

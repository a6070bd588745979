/*
 * Implements a named lock between processes with flock on a file. Open checks the counts, opens
 * the file and may take the first hold; Wait opens on demand and polls TryTake until its time is
 * up; Release unlocks but keeps the file open, and Close gives up both. The handle and the held
 * flag change together, and neither is guarded against use by several threads at once.
 */
#include "platform/os/OVSemaphore_O.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <cerrno>

#include "platform/registry/RegistryHive.h"

EOVSemaphoreError::EOVSemaphoreError(int errorCode)
    : Exception(QStringLiteral("Win32 semaphore error: %1").arg(errorCode)), m_errorCode(errorCode) {}

TOVSemaphore::TOVSemaphore(const QString& name, int32_t maximumCount, int32_t initialCount)
    : m_name(name), m_maximumCount(maximumCount), m_initialCount(initialCount) {}

TOVSemaphore::~TOVSemaphore() { Close(); }

QString TOVSemaphore::FileName() const {
  return QFileInfo(TRegistryHive::MachineHiveFileName()).absolutePath() + QLatin1Char('/') + m_name +
         QStringLiteral(".lock");
}

// The 16 hex digits hash the hive's folder, so one user working with two hives gets two separate
// lock files.
QString TOVSemaphore::UserLockFileName() const {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString folder = runtime.isEmpty() ? QDir::tempPath() + QStringLiteral("/fennmoor-quorvin-%1").arg(::getuid())
                                           : runtime + QStringLiteral("/fennmoor-quorvin");
  const QByteArray hiveFolder = QFileInfo(TRegistryHive::MachineHiveFileName()).absolutePath().toUtf8();
  const QByteArray hive = QCryptographicHash::hash(hiveFolder, QCryptographicHash::Sha256).toHex().left(16);
  return folder + QLatin1Char('/') + m_name + QLatin1Char('-') + QString::fromLatin1(hive) + QStringLiteral(".lock");
}

void TOVSemaphore::Open() {
  // Comes before the check of the counts, so a rejected Open also leaves the semaphore closed and
  // its hold given up.
  Close();
  if (m_maximumCount != 1 || m_initialCount < 0 || m_initialCount > 1) throw EOVSemaphoreError(EINVAL);
  const QString fileName = FileName();
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  const QByteArray path = QFile::encodeName(fileName);
  // An flock belongs to the open file, which an inherited descriptor shares; without O_CLOEXEC a
  // started program could keep the lock alive.
  int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // Saved at once because the fallbacks overwrite errno; the exception reports this first failure.
  const int error = errno;
  // A user who may not write beside an installed machine hive locks the
  // file read-only (a lock needs no write access); where it was never made,
  // the user's own lock file for that hive.
  if (handle < 0 && (error == EACCES || error == EPERM || error == EROFS)) {
    handle = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
      const QString own = UserLockFileName();
      QDir().mkpath(QFileInfo(own).absolutePath());
      handle = ::open(QFile::encodeName(own).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    }
  }
  if (handle < 0) throw EOVSemaphoreError(error);
  m_handle = handle;
  // Does not wait: if another handle has the lock, Open still succeeds and Held() stays false.
  if (m_initialCount == 0) TryTake();
}

int TOVSemaphore::GetHandle() {
  if (m_handle < 0) Open();
  return m_handle;
}

bool TOVSemaphore::TryTake() {
  // Needed because flock would succeed again on a descriptor that already holds the lock.
  if (m_held) return false;  // one hold per handle, as a count of one allows
  int result;
  do result = ::flock(m_handle, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  m_held = result == 0;
  return m_held;
}

bool TOVSemaphore::Wait(uint32_t milliseconds) {
  GetHandle();
  QDeadlineTimer deadline(milliseconds);
  for (;;) {
    // Trying before looking at the clock gives a wait of 0 one attempt, and the last sleep is
    // followed by another.
    if (TryTake()) return true;
    if (deadline.hasExpired()) return false;
    // Sleeps 10 ms at most and 1 ms at least; with 4 ms left it sleeps 4.
    QThread::msleep(std::min<qint64>(10, std::max<qint64>(1, deadline.remainingTime())));
  }
}

void TOVSemaphore::Release() {
  if (!m_held) return;
  ::flock(m_handle, LOCK_UN);
  m_held = false;
}

void TOVSemaphore::Close() {
  if (m_handle < 0) return;
  ::close(m_handle);  // drops a hold with it
  m_handle = -1;
  m_held = false;
}

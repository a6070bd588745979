/*
 * Watches a directory tree with inotify on a worker thread and hands each burst of changes to the
 * GUI thread as one call. The worker polls the descriptor, drains the queued events, adds watches
 * for new folders, then posts a delivery and waits for it, so deliveries do not pile up. A shared
 * handshake object lets a stop cancel a posted delivery, which then leaves the notifier untouched.
 * A stop made inside the change handler parks the worker in m_retiring until the outermost
 * delivery has returned.
 */
#include "foundation/OVFileChangeNotifier_CMP.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

#include "platform/com/Exceptions.h"

namespace {

// File name, attributes, size and last write, in the tree.
constexpr uint32_t kWatchMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// Nothing wakes the poll on a stop, so joining an idle worker can take about this long.
constexpr int kWaitMs = 1000;
// Events that follow within this time join the same delivery.
constexpr int kSettleMs = 50;

}  // namespace

// The handshake of one delivery: the worker posts it and waits until the GUI
// thread has run it or the worker is asked to end.
struct TDeliverySync {
  std::mutex mutex;
  std::condition_variable done;
  bool delivered = false;
  bool cancelled = false;
};

class TOVMonitoringThread {
 public:
  TOVMonitoringThread(TOVFileChangeNotifier* notifier, const QString& directory) : m_notifier(notifier) {
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) throw Exception(TOVFileChangeNotifier::WinErrorAsString(errno));
    if (!AddWatch(directory)) {
      // close may change errno, so it is saved first; the descriptor is closed here because a
      // throwing constructor gets no destructor call.
      const int error = errno;
      close(m_fd);
      throw Exception(TOVFileChangeNotifier::WinErrorAsString(error));
    }
    // A subfolder that cannot be watched is skipped; only the root's failure raises.
    QDirIterator it(directory, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) AddWatch(it.next());
  }

  // The worker uses m_fd until it is joined, so closing comes last.
  ~TOVMonitoringThread() {
    Terminate();
    WaitFor();
    close(m_fd);
  }

  void Start() { m_thread = std::thread([this] { Execute(); }); }

  void Terminate() {
    m_terminated = true;
    std::lock_guard lock(m_syncMutex);
    if (m_sync) {
      std::lock_guard syncLock(m_sync->mutex);
      m_sync->cancelled = true;
      m_sync->done.notify_all();
    }
  }

  void WaitFor() {
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  bool AddWatch(const QString& path) {
    const int wd = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), kWatchMask | IN_ONLYDIR);
    if (wd < 0) return false;
    m_paths.insert(wd, path);
    return true;
  }

  // Reads what is queued; false when reading failed.
  bool Drain() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = read(m_fd, buffer, sizeof buffer);
      // The descriptor does not block, so EAGAIN means the queue is empty, not an error.
      if (n < 0) return errno == EAGAIN || errno == EINTR;
      if (n == 0) return true;
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        // A folder created in or moved into the tree needs its own watch, since inotify does not
        // cover subfolders.
        if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0) {
          const QString parent = m_paths.value(event->wd);
          if (!parent.isEmpty()) AddWatch(parent + u'/' + QFile::decodeName(event->name));
        }
        if (event->mask & IN_IGNORED) m_paths.remove(event->wd);
        p += sizeof(inotify_event) + event->len;
      }
    }
  }

  bool WaitReadable(int ms) {
    pollfd pfd{m_fd, POLLIN, 0};
    return poll(&pfd, 1, ms) > 0 && (pfd.revents & POLLIN);
  }

  void Execute() {
    while (!m_terminated) {
      if (!WaitReadable(kWaitMs)) continue;
      // After the first drain, at most 1000 / 50 = 20 further rounds wait for more events, so a
      // steady stream of changes still gets delivered.
      bool ok = Drain();
      // A burst of changes becomes one delivery.
      for (int waited = 0; ok && waited < kWaitMs && WaitReadable(kSettleMs); waited += kSettleMs) ok = Drain();
      if (!ok) break;  // the watch is broken: end silently
      if (!m_terminated) Deliver();
    }
  }

  void Deliver() {
    auto sync = std::make_shared<TDeliverySync>();
    {
      // Under the lock that Terminate takes after setting m_terminated, so a
      // stop is never missed.
      std::lock_guard lock(m_syncMutex);
      if (m_terminated) return;
      m_sync = sync;
    }
    // The queued call captures the notifier and the handshake, not this worker, which may be gone
    // when the call runs.
    TOVFileChangeNotifier* notifier = m_notifier;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [sync, notifier] {
          {
            // The lock ends before DeliverChange: a handler that stops monitoring makes Terminate
            // take this mutex on the same thread.
            std::lock_guard lock(sync->mutex);
            if (sync->cancelled) return;
          }
          notifier->DeliverChange();
          std::lock_guard lock(sync->mutex);
          sync->delivered = true;
          sync->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(sync->mutex);
    sync->done.wait(lock, [&] { return sync->delivered || sync->cancelled; });
    // Released before m_syncMutex is taken: Terminate locks the two in the opposite order, and
    // holding both here could deadlock.
    lock.unlock();
    std::lock_guard syncLock(m_syncMutex);
    m_sync.reset();
  }

  TOVFileChangeNotifier* m_notifier;  // not owned
  int m_fd = -1;
  QHash<int, QString> m_paths;  // watch descriptor -> folder, worker thread only
  std::thread m_thread;
  std::atomic<bool> m_terminated{false};
  std::mutex m_syncMutex;
  // The handshake Terminate has to cancel; read and written under m_syncMutex.
  std::shared_ptr<TDeliverySync> m_sync;
};

TOVFileChangeNotifier::TOVFileChangeNotifier(TComponent* owner) : TComponent(owner) {}

TOVFileChangeNotifier::~TOVFileChangeNotifier() {
  StopMonitoring();
  m_retiring.clear();
}

void TOVFileChangeNotifier::SetActive(bool active) {
  if (active) StartMonitoring();
  else StopMonitoring();
}

void TOVFileChangeNotifier::SetDirectory(const QString& directory) {
  if (directory == m_directory) return;
  StopMonitoring();
  m_directory = directory;
  // Starts the watch even when monitoring was off before.
  StartMonitoring();
}

void TOVFileChangeNotifier::StartMonitoring() {
  if ((ComponentState() & csDesigning) || m_thread || m_directory.isEmpty()) return;
  auto thread = std::make_unique<TOVMonitoringThread>(this, m_directory);
  thread->Start();
  m_thread = std::move(thread);
}

void TOVFileChangeNotifier::StopMonitoring() {
  if ((ComponentState() & csDesigning) || !m_thread) return;
  // Moved out first, so Active is false and a new worker can start while this one is parked.
  std::unique_ptr<TOVMonitoringThread> thread = std::move(m_thread);
  thread->Terminate();
  if (m_delivering > 0) m_retiring.push_back(std::move(thread));
  // Otherwise the thread is joined and freed here.
}

void TOVFileChangeNotifier::DeliverChange() {
  ++m_delivering;
  // A destructor does the countdown so that it also runs when the handler throws.
  struct TFinish {
    TOVFileChangeNotifier* self;
    ~TFinish() {
      if (--self->m_delivering == 0) self->m_retiring.clear();
    }
  } finish{this};
  if (OnFileChange) OnFileChange(this);
}

QString TOVFileChangeNotifier::WinErrorAsString(int errorCode) {
  char buffer[260];
  const char* text = strerror_r(errorCode, buffer, sizeof buffer);
  const QString message = QString::fromLocal8Bit(text);
  if (message.isEmpty() || message.startsWith(QLatin1String("Unknown error"))) return QStringLiteral("Unknown error");
  return message.left(260);
}

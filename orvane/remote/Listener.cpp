#include "orvane/remote/Listener.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "orvane/remote/Peer.h"

namespace orvane::remote {

Listener::~Listener() {
  Stop();
  // The accepting thread has ended by now; Stop only shut its socket down.
  if (m_fd >= 0) ::close(m_fd);
}

bool Listener::Listen(const QString& path, QString& error) {
  const QByteArray local = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (local.isEmpty() || size_t(local.size()) >= sizeof address.sun_path) {
    error = QStringLiteral("the socket path is empty or too long");
    return false;
  }
  // The folders the server makes are its own (0700); one that is there keeps its mode.
  const QString folder = QFileInfo(path).absolutePath();
  QStringList missing;
  for (QString at = folder; !QFileInfo::exists(at) && at != QFileInfo(at).absolutePath(); at = QFileInfo(at).absolutePath())
    missing.prepend(at);
  for (const QString& made : missing) {
    const QByteArray name = QFile::encodeName(made);
    if ((::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) || ::chmod(name.constData(), 0700) != 0) {
      error = QStringLiteral("cannot make the folder %1 for the socket").arg(made);
      return false;
    }
  }
  if (!QFileInfo(folder).isDir()) {
    error = QStringLiteral("cannot make the folder %1 for the socket").arg(folder);
    return false;
  }
  std::memcpy(address.sun_path, local.constData(), size_t(local.size()));
  m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) {
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  // A socket left by a server that died is taken over; a live one is not.
  if (QFileInfo::exists(path)) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool live = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    if (live) {
      error = QStringLiteral("another server listens on %1").arg(path);
      return false;
    }
    ::unlink(local.constData());
  }
  const mode_t mask = ::umask(0177);
  const bool bound = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(mask);
  if (!bound || ::chmod(local.constData(), 0600) != 0 || ::listen(m_fd, 64) != 0) {
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  m_path = path;
  return true;
}

void Listener::Run() {
  for (;;) {
    // Waiting connections are looked at while none comes.
    pollfd listening{m_fd, POLLIN, 0};
    const int ready = ::poll(&listening, 1, 250);
    if (ready == 0 || (ready < 0 && errno == EINTR)) {
      Admit();
      continue;
    }
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    {
      std::lock_guard lock(m_mutex);
      if (m_stopping) {
        ::close(fd);
        return;
      }
    }
    Serve(fd, false);
  }
}

std::chrono::milliseconds PasswordThrottle::DelayOf(const QString& key) const {
  auto it = m_failures.find(key);
  if (it == m_failures.end() || it->second.count == 0) return std::chrono::milliseconds(0);
  auto delay = m_limits.firstPasswordDelay;
  for (int i = 1; i < it->second.count && delay < m_limits.lastPasswordDelay; ++i) delay *= 2;
  return std::min(delay, m_limits.lastPasswordDelay);
}

std::chrono::milliseconds PasswordThrottle::Delay(const QString& user, const QString& peer) {
  std::lock_guard lock(m_mutex);
  return std::max(DelayOf(QStringLiteral("user:") + user.toCaseFolded()), DelayOf(QStringLiteral("peer:") + peer));
}

void PasswordThrottle::Failed(const QString& user, const QString& peer) {
  std::lock_guard lock(m_mutex);
  const auto now = std::chrono::steady_clock::now();
  // Failures long past go, so that guessed names do not pile up.
  if (m_failures.size() > 10'000)
    std::erase_if(m_failures, [&](const auto& f) { return now - f.second.last > 4 * m_limits.lastPasswordDelay; });
  for (const QString& key : {QStringLiteral("user:") + user.toCaseFolded(), QStringLiteral("peer:") + peer}) {
    Failures& f = m_failures[key];
    f.count = std::min(f.count + 1, 64);
    f.last = now;
  }
}

void PasswordThrottle::Passed(const QString& user, const QString& peer) {
  std::lock_guard lock(m_mutex);
  m_failures.erase(QStringLiteral("user:") + user.toCaseFolded());
  m_failures.erase(QStringLiteral("peer:") + peer);
}

int Listener::Connections() {
  std::lock_guard lock(m_mutex);
  return int(std::count_if(m_served.begin(), m_served.end(), [](const Served& s) { return !s.done; }));
}

void Listener::Serve(int fd, bool network, const QString& peer) {
  QString from = peer;
  if (from.isEmpty()) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    from = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
               ? QStringLiteral("process %1 of uid %2").arg(credentials.pid).arg(credentials.uid)
               : QStringLiteral("the socket");
  }
  std::lock_guard lock(m_mutex);
  if (m_stopping) {
    ::close(fd);
    return;
  }
  const int live = int(m_waiting.size()) + int(std::count_if(m_served.begin(), m_served.end(),
                                                             [](const Served& s) { return !s.done; }));
  if (live >= m_limits.connections) {
    m_log(QStringLiteral("connection refused: %1 connections at once").arg(live));
    ::close(fd);
    return;
  }
  if (AnonymousLocked(from) >= m_limits.anonymousPerPeer) {
    m_waiting.push_back({fd, network, from, std::chrono::steady_clock::now()});
    return;
  }
  StartLocked(fd, network, from);
}

int Listener::AnonymousLocked(const QString& from) const {
  return int(std::count_if(m_served.begin(), m_served.end(),
                           [&](const Served& s) { return !s.done && s.from == from && !s.peer->LoggedOn(); }));
}

void Listener::StartLocked(int fd, bool network, const QString& from) {
  // Threads of connections that ended are joined as new ones come.
  for (auto it = m_served.begin(); it != m_served.end();) {
    if (it->done && it->thread.get_id() != std::this_thread::get_id()) {
      it->thread.join();
      it = m_served.erase(it);
    } else {
      ++it;
    }
  }
  Served& served = m_served.emplace_back();
  served.from = from;
  served.peer = std::make_unique<Peer>(fd, m_log, network, &m_limits, &m_throttle, from);
  served.peer->OnLogon([this] { Admit(); });
  served.thread = std::thread([this, &served] {
    served.peer->Serve();
    served.peer->Close();  // the client sees the end at once
    served.peer->Cleanup();
    std::lock_guard lock(m_mutex);
    served.done = true;
    AdmitLocked();
  });
}

void Listener::Admit() {
  std::lock_guard lock(m_mutex);
  AdmitLocked();
}

void Listener::AdmitLocked() {
  const auto now = std::chrono::steady_clock::now();
  for (auto it = m_waiting.begin(); it != m_waiting.end();) {
    if (m_stopping || now - it->since >= m_limits.logonTimeout) {
      if (!m_stopping)
        m_log(QStringLiteral("connection refused: %1 connections of %2 not logged on")
                  .arg(AnonymousLocked(it->from))
                  .arg(it->from));
      ::close(it->fd);
      it = m_waiting.erase(it);
    } else if (AnonymousLocked(it->from) < m_limits.anonymousPerPeer) {
      const Waiting w = *it;
      it = m_waiting.erase(it);
      StartLocked(w.fd, w.network, w.from);
    } else {
      ++it;
    }
  }
}

void Listener::Stop() {
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    m_stopping = true;
    for (Served& served : m_served)
      if (!served.done) {
        served.peer->AnnounceShutdown();
        served.peer->Close();
      }
  }
  Admit();  // the waiting ones are closed
  if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
  for (Served& served : m_served) served.thread.join();
  m_served.clear();
  if (!m_path.isEmpty()) ::unlink(QFile::encodeName(m_path).constData());
}

}  // namespace orvane::remote

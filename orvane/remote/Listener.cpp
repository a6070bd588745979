#include "orvane/remote/Listener.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <cerrno>
#include <cstring>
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
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0) {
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

void Listener::Serve(int fd, bool network) {
  std::lock_guard lock(m_mutex);
  if (m_stopping) {
    ::close(fd);
    return;
  }
  {
    // Threads of connections that ended are joined as new ones come.
    for (auto it = m_served.begin(); it != m_served.end();) {
      if (it->done) {
        it->thread.join();
        it = m_served.erase(it);
      } else {
        ++it;
      }
    }
    Served& served = m_served.emplace_back();
    served.peer = std::make_unique<Peer>(fd, m_log, network);
    served.thread = std::thread([this, &served] {
      served.peer->Serve();
      served.peer->Close();  // the client sees the end at once
      served.peer->Cleanup();
      std::lock_guard lock(m_mutex);
      served.done = true;
    });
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
  if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
  for (Served& served : m_served) served.thread.join();
  m_served.clear();
  if (!m_path.isEmpty()) ::unlink(QFile::encodeName(m_path).constData());
}

}  // namespace orvane::remote

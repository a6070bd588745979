/*
 * Serves many clients with few threads: one watching thread waits on the sockets with epoll, and a
 * pool of workers runs the requests it finds. An accepted socket becomes a Link in m_links, or
 * waits in m_waiting while its peer has too many connections not logged on. Ready reads and
 * flushes a link and queues it, Turn runs its requests, and Finish moves it to m_dead, where Bury
 * closes the descriptor. A link's busy flag keeps it with one worker at a time, and its io mutex
 * guards its buffers. Neither io nor m_mutex is locked here while the other is held.
 */
#include "orvane/remote/Listener.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <optional>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "orvane/remote/Peer.h"
#include "orvane/remote/Protocol.h"
#include "orvane/remote/Tls.h"
#include "orvane/server/Server.h"

namespace orvane::remote {

namespace {

// Read ahead of a connection while it has a whole request waiting.
constexpr qsizetype kReadAhead = 256 * 1024;
// Answers and events held for a client that does not read: past this it is dropped.
constexpr qsizetype kMostUnsent = 4 * kMaxMessage;
// Workers started with the first connection; the others start while all are busy.
constexpr int kFirstWorkers = 4;

}  // namespace

// A connection: its socket (with TLS, its SSL), what came and is not taken
// yet, what is to go, and its peer. The watching thread reads it, a worker
// takes its requests, any thread may write to it (events).
struct Listener::Link final : Outlet, std::enable_shared_from_this<Link> {
  // Open until Bury closes it and sets -1. Close only shuts the socket down, so the number cannot
  // be reused while a thread still works with this link.
  int fd = -1;
  SSL* ssl = nullptr;
  // Starts true because a plain socket has no handshake; StartLocked clears it for TLS.
  bool handshaken = true;
  bool network = false;
  QString from;
  std::chrono::steady_clock::time_point since;
  std::unique_ptr<Peer> peer;
  std::atomic<bool> expired{false};  // its time to log on is over
  std::mutex io;                     // everything below
  MessageReader in;
  bool limited = false;  // the reader's limit is the one before the logon
  QByteArray out;
  // Bytes at the front of out that are sent already; the unsent part is out.size() - outAt.
  qsizetype outAt = 0;
  bool ended = false;   // nothing more comes (the client ended, the socket failed or was closed)
  bool broken = false;  // writes fail
  bool closed = false;
  bool busy = false;      // a worker has it, or its delayed request waits
  bool finished = false;  // served for good
  bool sslWantsRead = false, sslWantsWrite = false;  // TLS waits for the socket the other way round
  std::optional<QCborMap> held;  // a delayed request

  bool Write(const QByteArray& frame) override {
    std::lock_guard lock(io);
    // Before the TLS handshake is done nothing may be queued, so an event for such a link is
    // refused rather than kept.
    if (fd < 0 || closed || broken || !handshaken) return false;
    out.append(frame);
    FlushLocked();
    // The limit is checked after the flush, so it counts only what the socket did not take. True
    // from Write means the frame is queued, not that the client has it.
    if (!broken && out.size() - outAt > kMostUnsent) {
      broken = ended = true;
      out.clear();
      outAt = 0;
      ::shutdown(fd, SHUT_RDWR);
    }
    if (!broken && outAt < out.size()) ArmLocked();
    return !broken;
  }

  void Close() override {
    std::lock_guard lock(io);
    // A second call does nothing, so Stop and Finish may both close the same link.
    if (closed || fd < 0) return;
    closed = true;
    if (handshaken) FlushLocked();
    if (ssl && handshaken && !broken) {
      ERR_clear_error();
      SSL_shutdown(ssl);  // the close notice, as far as the socket takes it now
    }
    ::shutdown(fd, SHUT_RDWR);
    ended = true;
  }

  // Under io: writes what the socket takes now.
  void FlushLocked() {
    sslWantsRead = false;
    while (!broken && outAt < out.size()) {
      if (ssl) {
        // SSL_get_error also looks at the calling thread's error queue, and one thread serves many
        // connections. An old error left there by another link would make this one look failed.
        ERR_clear_error();
        // SSL_write takes an int length, hence at most 1 MiB a call. After a WANT result the retry
        // starts at the same outAt and is never shorter, since out only grows at its end
        // meanwhile.
        const int n = SSL_write(ssl, out.constData() + outAt, int(std::min<qsizetype>(out.size() - outAt, 1 << 20)));
        if (n > 0) {
          outAt += n;
          continue;
        }
        const int e = SSL_get_error(ssl, n);
        if (e == SSL_ERROR_WANT_WRITE) break;
        if (e == SSL_ERROR_WANT_READ) {
          sslWantsRead = true;
          break;
        }
        broken = true;
      } else {
        // MSG_NOSIGNAL turns a write to a client that has gone into an EPIPE error; without it
        // SIGPIPE could end the whole server.
        const ssize_t n = ::send(fd, out.constData() + outAt, size_t(out.size() - outAt), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
          outAt += n;
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        broken = true;
      }
    }
    if (broken) {
      ended = true;
      out.clear();
      outAt = 0;
    } else if (outAt == out.size()) {
      out.clear();
      outAt = 0;
    } else if (outAt > (1 << 20)) {
      // The sent front is cut off only once it passes 1 MiB, so that slow clients do not cause a
      // move of the rest after each small write. With 3 MiB in out and outAt at 2 MiB, 1 MiB is
      // moved to the front and outAt becomes 0.
      out.remove(0, outAt);
      outAt = 0;
    }
  }

  // Under io: whether enough is read while a worker takes the requests.
  bool FullLocked() const {
    const MessageReader::Result ready = in.Ready();
    // 300 KiB holding a whole message is full; 300 KiB of one unfinished message is not, or a
    // message larger than kReadAhead could never be completed. A bad stream counts as full because
    // more bytes would not mend it.
    return ready == MessageReader::Bad || (ready == MessageReader::Message && in.Buffered() >= kReadAhead);
  }

  // Under io: reads what has come.
  void ReadLocked() {
    char buffer[64 * 1024];
    sslWantsWrite = false;
    while (!ended && !FullLocked()) {
      if (ssl) {
        ERR_clear_error();
        const int n = SSL_read(ssl, buffer, int(sizeof buffer));
        if (n > 0) {
          in.Append(buffer, n);
          continue;
        }
        const int e = SSL_get_error(ssl, n);
        if (e == SSL_ERROR_WANT_READ) break;
        if (e == SSL_ERROR_WANT_WRITE) {
          sslWantsWrite = true;
          break;
        }
        ended = true;  // the close notice, or a failure
      } else {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
          in.Append(buffer, n);
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // Zero bytes mean that the client closed its side; other errors end the link too. What is
        // already in the buffer stays there, and Turn still takes the whole requests from it.
        ended = true;
      }
    }
  }

  // Under io: the watching thread is told what to wait for next (once).
  void ArmLocked() {
    if (fd < 0 || finished) return;
    uint32_t events = 0;
    if (!handshaken) {
      events = sslWantsWrite ? EPOLLOUT : EPOLLIN;
    } else {
      // A full link stops asking for input, so the kernel's buffers fill up and the client is
      // slowed instead of this process growing. Input is still asked for when a TLS write needs to
      // read first.
      if ((!ended && !FullLocked()) || sslWantsRead) events |= EPOLLIN;
      if (outAt < out.size() || sslWantsWrite) events |= EPOLLOUT;
    }
    epoll_event watch{};
    // With EPOLLONESHOT the socket goes quiet after one report until it is armed again. A link
    // handed to a worker therefore causes no further wake-ups unless a Write arms it.
    watch.events = events | EPOLLONESHOT;
    watch.data.ptr = this;
    ::epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &watch);
    // TLS may hold bytes it read already: the socket will not show them.
    if ((events & EPOLLIN) && ssl && handshaken && SSL_has_pending(ssl)) owner->ReadAgain(shared_from_this());
  }

  Listener* owner = nullptr;
  int epoll = -1;
};

Listener::Listener(std::function<void(const QString&)> log, ServerLimits limits)
    : m_log(std::move(log)), m_limits(limits), m_throttle(m_limits) {}

Listener::~Listener() {
  Stop();
  // The accepting thread has ended by now; Stop only shut its socket down.
  if (m_fd >= 0) ::close(m_fd);
  // Stop joins the threads that use these two descriptors, so they are closed after it.
  if (m_epoll >= 0) ::close(m_epoll);
  if (m_wake >= 0) ::close(m_wake);
}

bool Listener::Listen(const QString& path, QString& error) {
  const QByteArray local = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path needs room for its closing zero: sun_path has 108 bytes on Linux, so 107 is the
  // longest path. The zero itself comes from the cleared address.
  if (local.isEmpty() || size_t(local.size()) >= sizeof address.sun_path) {
    error = QStringLiteral("the socket path is empty or too long");
    return false;
  }
  // The folders the server makes are its own (0700); one that is there keeps its mode.
  const QString folder = QFileInfo(path).absolutePath();
  // Outermost first, as mkdir needs the parent. For /a/b/c/sock with only /a there, the list is
  // /a/b, /a/b/c. The walk up ends at the root, which is its own parent.
  QStringList missing;
  for (QString at = folder; !QFileInfo::exists(at) && at != QFileInfo(at).absolutePath(); at = QFileInfo(at).absolutePath())
    missing.prepend(at);
  for (const QString& made : missing) {
    const QByteArray name = QFile::encodeName(made);
    // EEXIST is accepted because another process may make the folder at the same moment. The chmod
    // gives the exact mode whatever the umask took away.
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
  // The mask makes the socket file 0600 from the moment bind creates it, leaving no gap before the
  // chmod. The umask belongs to the whole process, so it is put back straight after.
  const mode_t mask = ::umask(0177);
  const bool bound = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(mask);
  if (!bound || ::chmod(local.constData(), 0600) != 0 || ::listen(m_fd, 64) != 0) {
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  // Set only on success, so that Stop does not unlink a path this listener failed to take.
  m_path = path;
  return true;
}

void Listener::Run() {
  for (;;) {
    pollfd listening{m_fd, POLLIN, 0};
    const int ready = ::poll(&listening, 1, 250);
    if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    // After Stop has shut the listening socket down, accept4 fails with an error other than the
    // two retried below, which ends the loop.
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
  // The caller holds m_mutex. The delay doubles with each failure after the first, up to the last
  // delay. With 3 s first and 10 s last: one failure gives 3 s, two give 6 s, three reach 12 s and
  // are cut to 10 s.
  auto it = m_failures.find(key);
  if (it == m_failures.end() || it->second.count == 0) return std::chrono::milliseconds(0);
  auto delay = m_limits.firstPasswordDelay;
  for (int i = 1; i < it->second.count && delay < m_limits.lastPasswordDelay; ++i) delay *= 2;
  return std::min(delay, m_limits.lastPasswordDelay);
}

std::chrono::milliseconds PasswordThrottle::Delay(const QString& user, const QString& peer) {
  std::lock_guard lock(m_mutex);
  // The user and the peer are counted apart and the longer delay holds. The prefixes keep a user
  // name from meeting an equal peer name, and case folding makes "Ann" and "ann" one user.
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
    // Capped so that the counter cannot overflow, however long the failures go on.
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
  // Only connections being served count here, not those in m_waiting.
  return int(m_links.size());
}

void Listener::Serve(int fd, bool network, const QString& peer) {
  // This text is also the key by which AnonymousLocked counts. For a local client the kernel
  // supplies process and user, so each process has its own allowance of connections not logged on.
  QString from = peer;
  if (from.isEmpty()) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    from = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
               ? QStringLiteral("process %1 of uid %2").arg(credentials.pid).arg(credentials.uid)
               : QStringLiteral("the socket");
  }
  Accept(fd, network, nullptr, from);
}

void Listener::ServeTls(int fd, void* tlsContext, const QString& peer) { Accept(fd, true, tlsContext, peer); }

// Takes over fd: it is closed here on refusal, or later by AdmitLocked or Bury.
void Listener::Accept(int fd, bool network, void* tls, const QString& from) {
  std::lock_guard lock(m_mutex);
  if (m_stopping) {
    ::close(fd);
    return;
  }
  StartThreadsLocked();
  // Waiting connections hold descriptors as well, so they count towards the limit: with a limit of
  // 100, 90 served and 10 waiting, the next one is refused.
  const int live = int(m_waiting.size() + m_links.size());
  if (live >= m_limits.connections) {
    m_log(QStringLiteral("connection refused: %1 connections at once").arg(live));
    ::close(fd);
    return;
  }
  if (AnonymousLocked(from) >= m_limits.anonymousPerPeer) {
    // A waiting connection is not in epoll and nothing is read from it until AdmitLocked starts it
    // or gives it up.
    m_waiting.push_back({fd, network, tls, from, std::chrono::steady_clock::now()});
    return;
  }
  StartLocked(fd, network, tls, from);
}

void Listener::StartThreadsLocked() {
  if (m_started) return;
  m_started = true;
  m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
  m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event watch{};
  watch.events = EPOLLIN;
  // A null pointer marks the wake-up descriptor; every other entry in the epoll set carries its
  // Link.
  watch.data.ptr = nullptr;
  ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &watch);
  m_watcher = std::thread([this] { Watch(); });
  // A few workers at once, the others as they are needed.
  std::lock_guard queue(m_queueMutex);
  for (int i = 0; i < std::min(Workers(), kFirstWorkers); ++i) m_workers.emplace_back([this] { Work(nullptr); });
}

int Listener::Workers() const {
  // hardware_concurrency may answer 0 when it does not know, so two is the least.
  return m_limits.workers > 0 ? m_limits.workers : std::max(2, int(std::thread::hardware_concurrency()));
}

int Listener::AnonymousLocked(const QString& from) const {
  return int(std::count_if(m_links.begin(), m_links.end(),
                           [&](const std::shared_ptr<Link>& l) { return l->from == from && !l->peer->LoggedOn(); }));
}

void Listener::StartLocked(int fd, bool network, void* tls, const QString& from) {
  auto link = std::make_shared<Link>();
  link->owner = this;
  link->epoll = m_epoll;
  link->fd = fd;
  link->network = network;
  link->from = from;
  link->since = std::chrono::steady_clock::now();
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  if (tls) {
    link->ssl = SSL_new(static_cast<SSL_CTX*>(tls));
    // Partial writes let SSL_write report progress after part of the data. The moving buffer is
    // needed because out may be reallocated or shifted between a write that would block and its
    // retry, which OpenSSL otherwise rejects.
    SSL_set_mode(link->ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_set_fd(link->ssl, fd);
    link->handshaken = false;
  }
  link->limited = true;
  // A client not logged on can make the server hold only small messages; Turn raises the limit to
  // kMaxMessage after the logon.
  link->in.SetLimit(m_limits.messageBeforeLogon);
  link->peer = std::make_unique<Peer>(*link, m_log, network, &m_limits, &m_throttle, from);
  // A logon lowers the peer's count of anonymous links, which may let a waiting connection in.
  // Admit locks m_mutex, so the callback must not run with it held.
  link->peer->OnLogon([this] { Admit(); });
  // The link is in the list before epoll knows it, as epoll holds a bare pointer. From here
  // m_links, then m_dead, keeps it alive until Bury takes it out of epoll.
  m_links.push_back(link);
  epoll_event watch{};
  watch.events = EPOLLIN | EPOLLONESHOT;
  watch.data.ptr = link.get();
  ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &watch);
}

void Listener::Admit() {
  std::lock_guard lock(m_mutex);
  AdmitLocked();
}

void Listener::AdmitLocked() {
  const auto now = std::chrono::steady_clock::now();
  // Goes in order of arrival. Each start raises its peer's count at once: with two places free and
  // three waiting from one peer, the first two start and the third stays.
  for (auto it = m_waiting.begin(); it != m_waiting.end();) {
    if (m_stopping || now - it->since >= m_limits.logonTimeout) {
      if (!m_stopping)
        m_log(QStringLiteral("connection refused: %1 connections of %2 not logged on")
                  .arg(AnonymousLocked(it->from))
                  .arg(it->from));
      ::close(it->fd);
      it = m_waiting.erase(it);
    } else if (AnonymousLocked(it->from) < m_limits.anonymousPerPeer) {
      // Copied first, since the erase destroys the entry. StartLocked sets a new start time, so
      // the wait does not use up the time to log on.
      const Waiting w = *it;
      it = m_waiting.erase(it);
      StartLocked(w.fd, w.network, w.tls, w.from);
    } else {
      ++it;
    }
  }
}

void Listener::Wake() {
  // Negative until the first connection starts the threads; then there is nobody to wake.
  if (m_wake < 0) return;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
}

void Listener::ReadAgain(const std::shared_ptr<Link>& link) {
  {
    // ArmLocked calls this with the link's io held, so the link is only noted here. Ready, which
    // locks io itself, runs later on the watching thread.
    std::lock_guard lock(m_readableMutex);
    m_readable.push_back(link);
  }
  Wake();
}

void Listener::Watch() {
  epoll_event events[64];
  auto looked = std::chrono::steady_clock::now();
  for (;;) {
    int timeout = 100;  // the logon time-outs and the waiting are looked at this often
    {
      std::lock_guard lock(m_mutex);
      if (m_quit) break;
      if (!m_timers.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_timers.begin()->first -
                                                                                std::chrono::steady_clock::now());
        // The cast cuts off fractions, so 1 ms is added to avoid waking just too early: 30.4 ms
        // left gives 31. A time already past gives 0, and 5 s gives 100.
        timeout = int(std::clamp<int64_t>(left.count() + 1, 0, timeout));
      }
    }
    const int n = ::epoll_wait(m_epoll, events, 64, timeout);
    for (int i = 0; i < n; ++i) {
      if (!events[i].data.ptr) {
        uint64_t count = 0;
        // One read sets the eventfd back to zero, however many Wake calls came before it.
        [[maybe_unused]] const ssize_t got = ::read(m_wake, &count, sizeof count);
        continue;
      }
      Ready(static_cast<Link*>(events[i].data.ptr)->shared_from_this(), events[i].events);
    }
    std::vector<std::weak_ptr<Link>> readable;
    {
      std::lock_guard lock(m_readableMutex);
      // Swapped out so that Ready runs without this mutex; it can come back to ReadAgain, which
      // would deadlock on it.
      readable.swap(m_readable);
    }
    for (const auto& weak : readable)
      if (auto link = weak.lock()) Ready(link, EPOLLIN);
    // Delayed requests whose time has come, connections past their time to log on.
    std::vector<std::shared_ptr<Link>> due, expired, dead;
    {
      std::lock_guard lock(m_mutex);
      const auto now = std::chrono::steady_clock::now();
      while (!m_timers.empty() && m_timers.begin()->first <= now) {
        if (auto link = m_timers.begin()->second.lock()) due.push_back(link);
        m_timers.erase(m_timers.begin());
      }
      if (now - looked >= std::chrono::milliseconds(100)) {
        looked = now;
        for (const auto& link : m_links)
          if (!link->expired && !link->peer->LoggedOn() && now - link->since >= m_limits.logonTimeout) {
            // Set once, so a link is kicked for its time-out only once. If a worker has it just
            // then, Kick does nothing and Turn looks at the flag itself.
            link->expired = true;
            expired.push_back(link);
          }
        AdmitLocked();
      }
      dead.swap(m_dead);
    }
    // Queue and not Kick: a link with a delayed request is still busy, and Kick would pass it
    // over.
    for (const auto& link : due) Queue(link);
    for (const auto& link : expired) Kick(link);
    // Done last in the round and on this thread, so no event already fetched can still point to a
    // link that is let go.
    for (const auto& link : dead) Bury(link);
  }
}

void Listener::Bury(const std::shared_ptr<Link>& link) {
  std::lock_guard lock(link->io);
  // Once fd is -1, a late Write, Close or Ready on a link someone still holds returns without
  // touching the closed descriptor.
  if (link->fd < 0) return;
  ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, link->fd, nullptr);
  if (link->ssl) SSL_free(link->ssl);
  link->ssl = nullptr;
  ::close(link->fd);
  link->fd = -1;
}

// Carries the handshake on, writes, reads, and then gives the link to a worker or arms it again.
// Which events came does not matter: nothing here blocks, and TLS may need to read in order to
// write or the reverse.
void Listener::Ready(const std::shared_ptr<Link>& link, uint32_t events) {
  (void)events;
  bool kick = false;
  {
    std::lock_guard lock(link->io);
    if (link->fd < 0 || link->finished) return;
    if (!link->handshaken && !link->ended) {
      ERR_clear_error();
      const int done = SSL_accept(link->ssl);
      link->sslWantsWrite = false;
      if (done == 1) {
        link->handshaken = true;
      } else {
        const int e = SSL_get_error(link->ssl, done);
        if (e == SSL_ERROR_WANT_WRITE) {
          link->sslWantsWrite = true;
        } else if (e != SSL_ERROR_WANT_READ) {
          m_log(QStringLiteral("connection refused: TLS handshake failed: %1").arg(SslError()));
          link->ended = link->broken = true;
        }
      }
    }
    if (link->handshaken) {
      link->FlushLocked();
      link->ReadLocked();
    }
    // An ended link needs a worker too, since Finish runs there. While a worker has the link it is
    // only armed again; the worker checks for new input under io before it lets go.
    kick = !link->busy && (link->ended || link->in.Ready() != MessageReader::NeedMore);
    if (kick)
      link->busy = true;
    else
      link->ArmLocked();
  }
  if (kick) Queue(link);
}

// Sends a link to a worker though nothing came from the client, for a time-out or for Stop. A busy
// link is left alone, as its worker gets to the end of the turn anyway.
void Listener::Kick(const std::shared_ptr<Link>& link) {
  {
    std::lock_guard lock(link->io);
    if (link->busy || link->finished) return;
    link->busy = true;
  }
  Queue(link);
}

void Listener::Queue(const std::shared_ptr<Link>& link) {
  // The caller has marked the link busy, which keeps it from being queued twice.
  std::lock_guard lock(m_queueMutex);
  // The worker idle the shortest time takes it: its memory is warm, and one
  // client after another keeps to a few workers (and their spare memory).
  if (!m_idle.empty()) {
    Idle* idle = m_idle.back();
    // Taken off the list before the wake-up, so that two calls in a row cannot give their links to
    // the same worker.
    m_idle.pop_back();
    idle->link = link;
    idle->wake.notify_one();
    return;
  }
  // A worker more while all are busy, up to their number.
  if (int(m_workers.size()) < Workers()) {
    m_workers.emplace_back([this, link] { Work(link); });
    return;
  }
  // Any worker that finishes its turn looks here before it goes idle, under the same mutex, so the
  // link cannot be left lying.
  m_queue.push_back(link);
}

void Listener::Work(std::shared_ptr<Link> first) {
  Idle me;
  if (first) Turn(first);
  // Let go, or an idle worker would keep a finished connection's memory.
  first.reset();
  for (;;) {
    std::shared_ptr<Link> link;
    {
      std::unique_lock lock(m_queueMutex);
      if (!m_queue.empty()) {
        link = std::move(m_queue.front());
        m_queue.pop_front();
      } else {
        // Reached only with an empty queue, so what was queued is still worked off before the
        // thread ends.
        if (m_queueQuit) return;
        m_idle.push_back(&me);
        me.wake.wait(lock, [&] { return me.link || m_queueQuit; });
        if (!me.link) {
          // me lives on this stack, so its address has to leave m_idle before the return.
          std::erase(m_idle, &me);
          return;
        }
        link = std::move(me.link);
        me.link.reset();
      }
    }
    Turn(link);
  }
}

// A worker's turn at a connection: its whole requests, a few at most so that
// others get theirs, in order.
void Listener::Turn(const std::shared_ptr<Link>& link) {
  Peer& peer = *link->peer;
  // The calls act for this connection's own sessions (administration among them).
  const CallerScope caller([&peer](const Session& session) { return peer.Holds(session); });
  bool end = false;
  // With 20 requests waiting, 16 are taken, then the link goes back through Queue and the other 4
  // follow in a later turn.
  for (int taken = 0; taken < 16 && !end; ++taken) {
    QCborMap message;
    QByteArray body;
    QString reason;
    MessageReader::Result result = MessageReader::Message;
    bool limited = false;
    {
      std::lock_guard lock(link->io);
      // A delayed request goes before anything in the buffer, which keeps the client's order. It
      // is decoded already; the empty body makes the code below skip the decoding.
      if (link->held) {
        message = std::move(*link->held);
        link->held.reset();
        if (link->closed) {
          end = true;  // the server stops: the delayed request is not answered
          break;
        }
        body.clear();
      } else {
        if (link->limited && peer.LoggedOn()) {
          link->limited = false;
          link->in.SetLimit(kMaxMessage);
        }
        limited = link->limited;
        result = link->in.NextFrame(body, reason);
        if (result == MessageReader::NeedMore) {
          // The end counts only when no whole request is left, so requests sent just before the
          // client closed are still run.
          end = link->ended;
          break;
        }
      }
    }
    // Decoded without io, so that other threads can write events to this client meanwhile.
    if (result == MessageReader::Message && !body.isEmpty())
      result = MessageReader::Decode(body, message, reason);
    if (result == MessageReader::Bad) {
      m_log(QStringLiteral("connection dropped: %1%2").arg(reason, limited ? QStringLiteral(" before the logon") : QString()));
      end = true;
      break;
    }
    std::chrono::milliseconds delay{0};
    const Peer::Step step = peer.Take(message, delay);
    if (step == Peer::Step::End) {
      end = true;
    } else if (step == Peer::Step::Later) {
      {
        std::lock_guard lock(link->io);
        // Stored before the timer is set: once the timer is in the map, another worker may start a
        // turn on this link and must find the request.
        link->held = std::move(message);
      }
      {
        std::lock_guard lock(m_mutex);
        m_timers.emplace(std::chrono::steady_clock::now() + delay, link);
      }
      Wake();
      return;  // the connection stays the worker's until the delay is over
    }
  }
  if (!end && link->expired && !peer.LoggedOn()) {
    m_log(QStringLiteral("connection dropped: not logged on within %1 ms").arg(m_limits.logonTimeout.count()));
    end = true;
  }
  if (end) {
    Finish(link);
    return;
  }
  bool again = false;
  {
    std::lock_guard lock(link->io);
    // The check and the clearing of busy share one hold of io. Input the watching thread adds is
    // either seen here or arrives with busy already false, so Ready queues the link.
    again = link->ended || link->in.Ready() != MessageReader::NeedMore;
    if (!again) {
      link->busy = false;
      link->ArmLocked();
    }
  }
  if (again) Queue(link);
}

void Listener::Finish(const std::shared_ptr<Link>& link) {
  link->Close();  // the client sees the end at once
  // Runs without a lock and before the link leaves m_links, so Stop, which waits for that list to
  // empty, also waits for the cleanup.
  link->peer->Cleanup();
  {
    std::lock_guard lock(link->io);
    link->finished = true;
  }
  {
    std::lock_guard lock(m_mutex);
    m_links.remove(link);
    // The descriptor is left to the watching thread, which may hold an event for this link right
    // now.
    m_dead.push_back(link);
    // The link that left may have freed a place for a waiting connection of the same peer.
    AdmitLocked();
  }
  m_ended.notify_all();
  Wake();
}

// Must not be called from a worker's turn: it waits for every link to finish, that worker's own
// included, and then joins the workers.
void Listener::Stop() {
  std::vector<std::shared_ptr<Link>> links;
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    m_stopping = true;
    links.assign(m_links.begin(), m_links.end());
  }
  for (const auto& link : links) {
    link->peer->AnnounceShutdown();
    link->Close();
  }
  {
    std::lock_guard lock(m_mutex);
    // Delayed requests come back at once, to be dropped.
    std::multimap<std::chrono::steady_clock::time_point, std::weak_ptr<Link>> now;
    // The clock's epoch is long past, so the watching thread finds all of them due in its next
    // round.
    for (const auto& [at, link] : m_timers) now.emplace(std::chrono::steady_clock::time_point{}, link);
    m_timers.swap(now);
    AdmitLocked();  // the waiting ones are closed
  }
  // Links with nothing to do would not come to a worker by themselves; this lets one find them
  // ended and finish them.
  for (const auto& link : links) Kick(link);
  Wake();
  if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
  {
    std::unique_lock lock(m_mutex);
    // The watching thread and the workers must still run here, as they are what empties the list.
    m_ended.wait(lock, [&] { return m_links.empty(); });
    m_quit = true;
  }
  Wake();
  // Joined before the workers are told to quit, because it can still queue links and start
  // workers. After this, nothing adds to m_workers while it is walked below.
  if (m_watcher.joinable()) m_watcher.join();
  {
    std::lock_guard lock(m_queueMutex);
    m_queueQuit = true;
    for (Idle* idle : m_idle) idle->wake.notify_one();
  }
  for (std::thread& worker : m_workers) worker.join();
  m_workers.clear();
  // Links that finished after the watching thread's last round are closed here.
  for (const auto& link : m_dead) Bury(link);
  m_dead.clear();
  if (!m_path.isEmpty()) ::unlink(QFile::encodeName(m_path).constData());
}

}  // namespace orvane::remote

/*
 * Carries calls to a remote server and events back from it over one stream socket, either a Unix
 * socket or the near end of a TLS tunnel. Both ways of opening end in Greet, which exchanges the
 * hello and starts a reader thread. A caller reads its own reply while the thread is kept off the
 * socket; between calls the thread takes events, the reply of a posted call and the end of the
 * connection. Locks are taken in the order m_callMutex, m_readMutex, m_mutex: one call at a time,
 * the socket's input, and the session map with the lost flag.
 */
#include "orvane/remote/Connection.h"

#include <QtCore/QCborMap>
#include <QtCore/QScopeGuard>
#include <cerrno>
#include <cstring>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "orvane/remote/Protocol.h"
#include "orvane/remote/Tls.h"
#include "orvane/server/Server.h"

namespace orvane::remote {

namespace {

// Reads until the reader has a message; false when the socket ends or the bytes are bad.
bool ReadMessage(int fd, MessageReader& reader, QCborMap& message) {
  // The reader is asked before the socket, since an earlier recv may already have brought the
  // whole message. A receive timeout also ends in false, which is what limits the wait in Greet.
  char buffer[64 * 1024];
  for (;;) {
    QString reason;
    const MessageReader::Result result = reader.Next(message, reason);
    if (result == MessageReader::Message) return true;
    if (result == MessageReader::Bad) return false;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    reader.Append(buffer, n);
  }
}

// An event value is a pair, and only its second element is used: a string or an integer is passed
// on, anything else gives an empty QVariant.
QVariant EventValue(const QCborValue& value) {
  const QCborArray a = value.toArray();
  if (a.size() != 2) return {};
  if (a.at(1).isString()) return a.at(1).toString();
  if (a.at(1).isInteger()) return a.at(1).toInteger();
  return {};
}

}  // namespace

std::shared_ptr<Connection> Connection::Open(const QString& socketPath, int32_t& error) {
  // Set first so that each early return below already carries an error; only the more specific
  // cases change it.
  error = OA_COMMUNICATION_EXCEPTION;
  const QByteArray path = socketPath.toLocal8Bit();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must be shorter than sun_path to leave room for the ending zero, which the zeroed
  // address supplies.
  if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) {
    error = OA_INVALID_HOST;
    return nullptr;
  }
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return nullptr;
  }
  // Greet owns the descriptor from here and closes it on each of its failures.
  std::shared_ptr<Connection> connection = Greet(fd, error);
  if (connection) connection->m_socketPath = socketPath;
  return connection;
}

// Makes a new connection to the same place and leaves this one as it is. Session mappings aren't
// carried over, so the caller must map them again.
std::shared_ptr<Connection> Connection::Reopen(int32_t& error) const {
  return m_hostPort.isEmpty() ? Open(m_socketPath, error) : OpenTls(m_hostPort, error);
}

std::shared_ptr<Connection> Connection::OpenTls(const QString& hostPort, int32_t& error, QString* reason) {
  error = OA_COMMUNICATION_EXCEPTION;
  QString host, why;
  quint16 port = 0;
  if (!SplitHostPort(hostPort, host, port)) {
    error = OA_INVALID_HOST;
    return nullptr;
  }
  int fd = -1;
  std::unique_ptr<Tunnel> tunnel = Tunnel::Connect(host, port, fd, why);
  if (reason) *reason = why;
  if (!tunnel) return nullptr;
  // The tunnel stays in the local variable during the greeting. If that fails, it goes away on
  // return.
  std::shared_ptr<Connection> connection = Greet(fd, error);
  if (connection) {
    connection->m_tunnel = std::move(tunnel);
    connection->m_hostPort = hostPort;
  }
  return connection;
}

std::shared_ptr<Connection> Connection::Greet(int fd, int32_t& error) {
  // A server that does not answer the hello within seconds is none.
  timeval wait{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  QCborMap hello;
  hello[QStringLiteral("hello")] = QLatin1String(kServerName);
  hello[QStringLiteral("version")] = kProtocolVersion;
  MessageReader reader;
  QCborMap answer;
  // Leaves error as the caller set it, a communication failure. An answer that came but doesn't
  // fit gives the version error below instead.
  if (!WriteAll(fd, Frame(hello)) || !ReadMessage(fd, reader, answer)) {
    ::close(fd);
    return nullptr;
  }
  if (answer.value(QStringLiteral("hello")).toString() != QLatin1String(kServerName) ||
      answer.value(QStringLiteral("version")).toInteger() != kProtocolVersion ||
      !answer.value(QStringLiteral("server")).isInteger()) {
    ::close(fd);
    error = OA_INVALID_SERVER_VERSION;
    return nullptr;
  }
  // Lifts the limit again: ReadMessage takes a timeout for the end, so a call running over five
  // seconds would otherwise lose the connection.
  timeval none{0, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
  const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
  if (epoll < 0) {
    ::close(fd);
    return nullptr;
  }
  std::shared_ptr<Connection> connection(new Connection);
  connection->m_fd = fd;
  connection->m_epoll = epoll;
  // The reader moves along because it may already hold bytes that followed the answer.
  connection->m_in = std::move(reader);
  connection->m_serverHandle = OAHandle(answer.value(QStringLiteral("server")).toInteger());
  epoll_event watch{};
  watch.events = EPOLLIN | EPOLLRDHUP;
  ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &watch);
  // Started after the fields Watch uses are set. It holds a plain pointer: a shared one would keep
  // the connection alive, and the destructor that ends the thread would never run.
  connection->m_reader = std::thread([c = connection.get()] { c->Watch(); });
  error = OA_OK;
  return connection;
}

// The order matters: the shutdown wakes the thread, the join waits for it, and only then are the
// descriptors it uses closed. Sessions still mapped at that point get the communication failure
// event from Lose.
Connection::~Connection() {
  Close();
  if (m_reader.joinable()) m_reader.join();
  if (m_fd >= 0) ::close(m_fd);
  if (m_epoll >= 0) ::close(m_epoll);
  if (m_tunnel) m_tunnel->Join();
}

// Only shuts the socket down. The descriptor stays open, so its number can't be reused while the
// reader thread still has it.
void Connection::Close() {
  if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
}

qint64 Connection::Calls() const { return m_calls.load(std::memory_order_relaxed); }

bool Connection::Lost() const {
  std::lock_guard lock(m_mutex);
  return m_lost;
}

// Callers hold m_callMutex, which keeps the ids unique, and m_readMutex. A failed write shuts the
// socket down, and the reader thread then finds the end and reports the loss.
std::optional<qint64> Connection::Send(const QString& name, const QCborArray& args) {
  const qint64 id = m_nextId++;
  m_calls.fetch_add(1, std::memory_order_relaxed);
  QCborMap request;
  request[QStringLiteral("id")] = id;
  request[QStringLiteral("call")] = name;
  request[QStringLiteral("args")] = args;
  if (!WriteAll(m_fd, Frame(request))) {
    Close();
    return std::nullopt;
  }
  return id;
}

std::optional<QCborArray> Connection::Call(const QString& name, const QCborArray& args) {
  std::lock_guard call(m_callMutex);
  if (Lost()) return std::nullopt;
  // The reply is read here, not handed over by the reader thread.
  Watching(false);
  const auto watchAgain = qScopeGuard([this] { Watching(true); });
  // Declared after the guard, so it is released first on return, and the thread is let back to the
  // socket only once the lock is free.
  std::unique_lock read(m_readMutex);
  const std::optional<qint64> id = Send(name, args);
  if (!id) return std::nullopt;
  QCborArray result;
  if (ReadReply(*id, result)) return result;
  // Released first, so that Lose posts its events without the read lock.
  read.unlock();
  Lose();
  return std::nullopt;
}

// Stores the posted call's result when it arrives while something else is being read. An m_posted
// of 0 means that no posted reply is awaited.
bool Connection::Keep(const QCborMap& message) {
  if (!m_posted || message.value(QStringLiteral("id")).toInteger() != m_posted ||
      !message.value(QStringLiteral("result")).isArray())
    return false;
  m_kept.emplace(m_posted, message.value(QStringLiteral("result")).toArray());
  m_posted = 0;
  return true;
}

// Reads on until the reply with this id comes, sorting out the rest on the way. With call 7 posted
// and call 8 waiting, a reply to 7 that comes first is kept for Collect, and the loop goes on to
// 8.
bool Connection::ReadReply(qint64 id, QCborArray& result) {
  QCborMap message;
  while (ReadMessage(m_fd, m_in, message)) {
    if (Deliver(message)) continue;
    if (id != m_posted && Keep(message)) continue;
    if (message.value(QStringLiteral("id")).toInteger() != id || !message.value(QStringLiteral("result")).isArray())
      continue;
    if (id == m_posted) m_posted = 0;
    // Events read with the reply are not on the socket any more for the reader thread to see.
    QString reason;
    for (QCborMap after; m_in.Next(after, reason) == MessageReader::Message;) Deliver(after);
    result = message.value(QStringLiteral("result")).toArray();
    return true;
  }
  return false;
}

std::optional<qint64> Connection::Post(const QString& name, const QCborArray& args) {
  std::lock_guard call(m_callMutex);
  if (Lost()) return std::nullopt;
  std::unique_lock read(m_readMutex);
  if (m_posted) {
    // The earlier posted call's result is read first: one at a time.
    Watching(false);
    const auto watchAgain = qScopeGuard([this] { Watching(true); });
    QCborArray result;
    const qint64 earlier = m_posted;
    if (!ReadReply(earlier, result)) {
      read.unlock();
      Lose();
      return std::nullopt;
    }
    m_kept.emplace(earlier, result);
  }
  const std::optional<qint64> id = Send(name, args);
  if (!id) return std::nullopt;
  // From now on the reply is taken by whoever reads it first: the reader thread, a later call or
  // Collect.
  m_posted = *id;
  m_kept.reset();
  return id;
}

std::optional<QCborArray> Connection::Collect(qint64 id) {
  std::lock_guard call(m_callMutex);
  Watching(false);
  const auto watchAgain = qScopeGuard([this] { Watching(true); });
  std::unique_lock read(m_readMutex);
  // Checked before the lost flag, so a result that arrived before the connection broke can still
  // be collected.
  if (m_kept && m_kept->first == id) {
    QCborArray result = std::move(m_kept->second);
    m_kept.reset();
    return result;
  }
  // An id that isn't awaited gives nothing but leaves the connection alone.
  if (id == 0 || m_posted != id || Lost()) return std::nullopt;
  QCborArray result;
  if (ReadReply(id, result)) return result;
  read.unlock();
  Lose();
  return std::nullopt;
}

void Connection::MapSession(OAHandle remote, OAHandle local) {
  std::lock_guard lock(m_mutex);
  m_sessions[remote] = local;
}

void Connection::UnmapSession(OAHandle remote) {
  std::lock_guard lock(m_mutex);
  m_sessions.erase(remote);
}

// Taking the socket out of epoll lets the thread sleep while a caller reads. Epoll reports by
// level here, so bytes still unread when the socket is put back wake the thread at once.
void Connection::Watching(bool on) {
  epoll_event watch{};
  watch.events = EPOLLIN | EPOLLRDHUP;
  ::epoll_ctl(m_epoll, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, m_fd, &watch);
}

// True means the message was an event, even one dropped because its session isn't mapped. The
// event array holds the remote session, two integers and the list of values.
bool Connection::Deliver(const QCborMap& message) {
  if (!message.contains(QStringLiteral("event"))) return false;
  const QCborArray e = message.value(QStringLiteral("event")).toArray();
  OAHandle local = OA_NULL_HANDLE;
  {
    // The lock covers only the lookup and is released before the event is posted.
    std::lock_guard lock(m_mutex);
    auto it = m_sessions.find(OAHandle(e.at(0).toInteger()));
    if (it != m_sessions.end()) local = it->second;
  }
  if (local == OA_NULL_HANDLE) return true;
  std::vector<QVariant> values;
  for (const QCborValue& v : e.at(3).toArray()) values.push_back(EventValue(v));
  EmbeddedServer::Instance().Events().Post(local, int32_t(e.at(1).toInteger()), int32_t(e.at(2).toInteger()), values);
  return true;
}

void Connection::Watch() {
  char buffer[64 * 1024];
  for (;;) {
    epoll_event ready{};
    const int n = ::epoll_wait(m_epoll, &ready, 1, -1);
    if (n < 0 && errno != EINTR) break;
    if (n <= 0) continue;
    // Waits for a running call to finish reading. That call may have emptied the socket meanwhile,
    // hence the non-blocking recv below: a blocking one would hold this lock with nothing to read.
    std::lock_guard read(m_readMutex);
    if (Lost()) return;
    // What came since the last call: events, or the end.
    bool ended = false;
    for (;;) {
      QCborMap message;
      QString reason;
      const MessageReader::Result result = m_in.Next(message, reason);
      if (result == MessageReader::Message) {
        // What is neither an event nor the posted call's reply is dropped.
        if (!Deliver(message)) Keep(message);
        continue;
      }
      if (result == MessageReader::Bad) {
        ended = true;
        break;
      }
      const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (got <= 0) {
        ended = true;
        break;
      }
      m_in.Append(buffer, got);
    }
    if (ended) break;
  }
  // Reached with the read lock already released, as the break leaves the loop body's scope.
  Lose();
}

void Connection::Lose() {
  std::map<OAHandle, OAHandle> sessions;
  {
    std::lock_guard lock(m_mutex);
    // A failing call and the reader thread can both get here; only the first posts, so each
    // session hears of the loss once. The map is copied so that m_mutex isn't held while posting.
    if (m_lost) return;
    m_lost = true;
    sessions = m_sessions;
  }
  for (const auto& [remote, local] : sessions)
    EmbeddedServer::Instance().Events().Post(local, ovapievCommunicationFailure, 0);
}

}  // namespace orvane::remote

#pragma once
// The client's connection to an orvane-server: one socket, one call at a time.
// The caller reads its own reply (and the events that come before it); between
// calls a reader thread watches the socket for the server's events. Events go
// to the library's event thread. When the server goes, every session of the
// connection gets the communication failure event and every call answers that
// the server is down.

#include <QtCore/QCborArray>
#include <QtCore/QString>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/remote/Protocol.h"

namespace orvane::remote {

class Tunnel;

class ORVANEAPI_EXPORT Connection {
 public:
  // Connects to the server's socket and says hello: null with the status
  // (-5 nothing listens there, -7 another server or protocol version) in error.
  static std::shared_ptr<Connection> Open(const QString& socketPath, int32_t& error);
  // The same over TLS to host:port (-8 for a host that is not HOST:PORT; the
  // reason of a failure in reason).
  static std::shared_ptr<Connection> OpenTls(const QString& hostPort, int32_t& error, QString* reason = nullptr);
  ~Connection();
  // A new connection to the same server, said hello to as Open does.
  std::shared_ptr<Connection> Reopen(int32_t& error) const;

  // The call's result; none once the connection is lost.
  std::optional<QCborArray> Call(const QString& name, const QCborArray& args);
  // Sends a call whose result is taken later by Collect (one such call at a
  // time: another call, or another post, reads its result first and keeps
  // it); its id, none once the connection is lost.
  std::optional<qint64> Post(const QString& name, const QCborArray& args);
  // The result of the posted call; none once the connection is lost or for
  // a call not posted (or collected already).
  std::optional<QCborArray> Collect(qint64 id);
  // The server's handle the hello made for this connection.
  OAHandle ServerHandle() const { return m_serverHandle; }
  bool Lost() const;
  // How many calls went over the connection: a count that moved since an
  // answer came means others may have changed what it said.
  qint64 Calls() const;
  void Close();

  // The server's events for a session go to the library's handle for it.
  void MapSession(OAHandle remote, OAHandle local);
  void UnmapSession(OAHandle remote);

 private:
  Connection() = default;
  // Says hello on the connected socket fd (closed on failure).
  static std::shared_ptr<Connection> Greet(int fd, int32_t& error);
  // The reader thread: events between calls.
  void Watch();
  // Events go to their session; false for any other message.
  bool Deliver(const QCborMap& message);
  // Under m_readMutex: writes a call; its id, or none once the connection ended.
  std::optional<qint64> Send(const QString& name, const QCborArray& args);
  // Under m_readMutex: reads up to the reply of the call id (events delivered
  // on the way, the posted call's result kept); false once the connection ends.
  bool ReadReply(qint64 id, QCborArray& result);
  // Under m_readMutex: the posted call's result, if the message is it.
  bool Keep(const QCborMap& message);
  // The socket is watched between calls only.
  void Watching(bool on);
  void Lose();

  int m_fd = -1;
  OAHandle m_serverHandle = OA_NULL_HANDLE;
  int m_epoll = -1;
  std::thread m_reader;
  mutable std::mutex m_mutex;  // m_lost, m_sessions
  std::mutex m_callMutex;      // one call at a time
  std::mutex m_readMutex;      // whoever reads the socket: m_in
  MessageReader m_in;
  qint64 m_posted = 0;                             // under m_readMutex: the posted call not answered yet
  std::optional<std::pair<qint64, QCborArray>> m_kept;  // under m_readMutex: a posted call's result
  qint64 m_nextId = 1;
  std::atomic<qint64> m_calls{0};
  bool m_lost = false;
  std::map<OAHandle, OAHandle> m_sessions;
  std::unique_ptr<Tunnel> m_tunnel;  // a TLS connection's
  QString m_socketPath, m_hostPort;  // where it was opened
};

}  // namespace orvane::remote

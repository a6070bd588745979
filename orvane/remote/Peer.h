#pragma once
// One client connection of orvane-server: it reads the client's requests,
// checks each (a known call, arguments of their types, handles of this
// connection only) and answers it by the library's own call on the server's
// side. A request that does not check ends the connection; the handles the
// connection made go with it (transactions rolled back, locks and services
// released, sessions logged off).

#include <QtCore/QCborArray>
#include <QtCore/QCborMap>
#include <QtCore/QString>
#include <functional>
#include <map>
#include <mutex>

#include "orvane/api/OrvaneAPI.h"

namespace orvane {
struct Session;
}

namespace orvane::remote {

class Peer {
 public:
  enum class Kind { Server, Meta, Session, Transaction, Object, Cursor, Service, Signal, Batch };

  // The peer serves the socket until it closes or a message does not check;
  // log gets one line per logon, logoff and refusal.
  // network: a connection over TCP, whose administration calls need an
  // administrator's session on it.
  Peer(int fd, std::function<void(const QString&)> log, bool network = false);
  ~Peer();
  void Serve();

  // Handle arguments: a handle of this connection as it is, 0 as 0, any other
  // a handle no one has.
  OAHandle Own(qint64 handle, Kind kind) const;
  // The same for a handle of any kind (the call checks its kind).
  OAHandle OwnAny(qint64 handle) const;
  // fields: a cursor's number of fields.
  void Adopt(OAHandle handle, Kind kind, int32_t fields = 0);
  int32_t CursorFields(OAHandle cursor) const;
  void Forget(OAHandle handle);
  void Log(const QString& line) const { m_log(line); }
  // Whether one of the connection's sessions is an administrator's.
  bool HasAdministrator() const;
  // Whether the session is one the connection logged on.
  bool Holds(const Session& session) const;
  // Sends an event of one of the connection's sessions.
  void SendEvent(OAHandle session, const OAEvent& event);
  // The server stops: the sessions get the shutdown event, then the socket ends.
  void AnnounceShutdown();
  void Close();
  // Releases what the connection left (also when the peer goes).
  void Cleanup();

 private:
  bool Hello(const QCborMap& message);
  bool Answer(const QCborMap& message, QString& reason);
  bool Send(const QCborMap& message);

  int m_fd;
  std::function<void(const QString&)> m_log;
  std::mutex m_writeMutex;
  mutable std::mutex m_handlesMutex;  // the handles: the peer's thread, and the stop
  struct Owned {
    Kind kind;
    int32_t fields;
  };
  std::map<OAHandle, Owned> m_handles;
  OAHandle m_server = OA_NULL_HANDLE;
  bool m_network = false;
};

}  // namespace orvane::remote

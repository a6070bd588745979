#pragma once
// One client connection of orvane-server: it takes the client's requests,
// checks each (a known call, arguments of their types, handles of this
// connection only) and answers it by the library's own call on the server's
// side. A request that does not check ends the connection; the handles the
// connection made go with it (transactions rolled back, locks and services
// released, sessions logged off).

#include <QtCore/QCborArray>
#include <QtCore/QCborMap>
#include <QtCore/QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "orvane/api/OrvaneAPI.h"
#include "orvaneapi_export.h"

namespace orvane {
struct Session;
}

namespace orvane::remote {

struct ServerLimits;
class PasswordThrottle;

// Where a peer's messages go: the connection's socket (written from any thread).
class Outlet {
 public:
  virtual ~Outlet() = default;
  // False once the connection has failed or closed.
  virtual bool Write(const QByteArray& frame) = 0;
  // Ends the connection; the client sees the end at once.
  virtual void Close() = 0;
};

class ORVANEAPI_EXPORT Peer {
 public:
  enum class Kind { Server, Meta, Session, Transaction, Object, Cursor, Service, Signal, Batch };

  // log gets one line per logon, logoff and refusal.
  // network: a connection over TCP, whose administration calls need an
  // administrator's session on it.
  // limits and throttle (the listener's; none: no limits): what the
  // connection may cost before it logs on, and the delays of failed password
  // checks; from: who the connection comes from.
  Peer(Outlet& out, std::function<void(const QString&)> log, bool network = false,
       const ServerLimits* limits = nullptr, PasswordThrottle* throttle = nullptr, QString from = {});
  ~Peer();

  // What comes of a message: the next may come; the connection ends (logged);
  // or the message is to be given again once the delay is over (a password
  // check that earlier failures slow down), nothing answered meanwhile.
  enum class Step { Next, End, Later };
  Step Take(const QCborMap& message, std::chrono::milliseconds& delay);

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
  // Whether a session was logged on over the connection.
  bool LoggedOn() const { return m_loggedOn; }
  // Called (on the peer's thread, no lock of the peer held) once the first session logs on.
  void OnLogon(std::function<void()> loggedOn) { m_onLogon = std::move(loggedOn); }
  // After a password check of the user (a logon or OACheckPassword): notes the status.
  void AfterPasswordCheck(const QString& user, int32_t status);
  // Whether one of the connection's sessions is an administrator's.
  bool HasAdministrator() const;
  // Whether the session is one the connection logged on.
  bool Holds(const Session& session) const;
  // What a session's event callback is given: kept while the callback is
  // registered, gone when it is unregistered or the connection ends.
  struct EventContext {
    Peer* peer;
    OAHandle session;
  };
  EventContext* EventContextOf(OAHandle session);
  void ForgetEventContext(OAHandle session);
  // The contexts of every peer of the process (for tests).
  static int64_t EventContexts() { return s_eventContexts; }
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

  Outlet& m_out;
  std::function<void(const QString&)> m_log;
  bool m_greeted = false;
  bool m_delayed = false;  // the message given again has waited its delay
  mutable std::mutex m_handlesMutex;  // the handles: the peer's thread, and the stop
  struct Owned {
    Kind kind;
    int32_t fields;
  };
  std::map<OAHandle, Owned> m_handles;
  std::map<OAHandle, std::unique_ptr<EventContext>> m_eventContexts;  // under m_handlesMutex
  static std::atomic<int64_t> s_eventContexts;
  OAHandle m_server = OA_NULL_HANDLE;
  bool m_network = false;
  const ServerLimits* m_limits = nullptr;
  PasswordThrottle* m_throttle = nullptr;
  QString m_from;
  std::atomic<bool> m_loggedOn{false};
  std::function<void()> m_onLogon;
};

}  // namespace orvane::remote

#pragma once
// orvane-server's listener: a Unix domain socket (its folder 0700, the socket
// 0600), a thread per connection, each served by a Peer.

#include <QtCore/QString>
#include <chrono>
#include <deque>
#include <functional>
#include <map>

#include "orvane/remote/Peer.h"
#include "orvaneapi_export.h"
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace orvane::remote {

class Peer;

// What a caller may cost the server (orvane-server's options; defaults in orvane/README.md).
struct ServerLimits {
  int connections = 1024;           // at once, over the socket and TLS together
  int anonymousPerPeer = 32;        // connections of one peer not logged on yet (more wait)
  std::chrono::milliseconds logonTimeout{10'000};  // for a connection to log on
  qsizetype messageBeforeLogon = 64 * 1024;        // the largest message before it has
  std::chrono::milliseconds firstPasswordDelay{500};   // after a failed password check
  std::chrono::milliseconds lastPasswordDelay{30'000};  // the doubling delays' ceiling
};

// Failed password checks, per user and per peer: after each failure the next
// check of that user, or from that peer, waits twice as long (the first
// delay, up to the last); a check that passes resets both.
class ORVANEAPI_EXPORT PasswordThrottle {
 public:
  explicit PasswordThrottle(const ServerLimits& limits) : m_limits(limits) {}
  std::chrono::milliseconds Delay(const QString& user, const QString& peer);
  void Failed(const QString& user, const QString& peer);
  void Passed(const QString& user, const QString& peer);

 private:
  std::chrono::milliseconds DelayOf(const QString& key) const;
  const ServerLimits& m_limits;
  std::mutex m_mutex;
  struct Failures {
    int count = 0;
    std::chrono::steady_clock::time_point last;
  };
  std::map<QString, Failures> m_failures;  // "user:NAME", "peer:KEY"
};

class ORVANEAPI_EXPORT Listener {
 public:
  explicit Listener(std::function<void(const QString&)> log, ServerLimits limits = {})
      : m_log(std::move(log)), m_limits(limits), m_throttle(m_limits) {}
  const ServerLimits& Limits() const { return m_limits; }
  ~Listener();
  // False with the reason when the socket cannot be made.
  bool Listen(const QString& path, QString& error);
  // Accepts connections until Stop.
  void Run();
  // Serves a connection on a thread of its own; network: one that came over
  // TCP (its administration calls need an administrator's session); peer:
  // who it comes from (the TCP address; empty: the process at the socket's other end). A
  // connection past the connections at once is refused (logged); one past its
  // peer's connections not logged on waits, up to the logon time-out, until
  // one of them logs on or ends, and is refused then.
  void Serve(int fd, bool network, const QString& peer = {});
  // Connections served now (for the TLS listener's limit too).
  int Connections();
  // Ends the accepting and every connection (their sessions told first), and
  // waits for them to clean up; the socket itself closes with the listener.
  void Stop();

 private:
  struct Served {
    std::unique_ptr<Peer> peer;
    std::thread thread;
    QString from;
    bool done = false;
  };
  struct Waiting {
    int fd;
    bool network;
    QString from;
    std::chrono::steady_clock::time_point since;
  };
  // Under m_mutex: the connections of a peer below its limit start, those
  // waited too long are refused; fd starts served.
  void StartLocked(int fd, bool network, const QString& from);
  int AnonymousLocked(const QString& from) const;
  void AdmitLocked();
  void Admit();

  std::function<void(const QString&)> m_log;
  ServerLimits m_limits;
  std::deque<Waiting> m_waiting;
  PasswordThrottle m_throttle;
  QString m_path;
  int m_fd = -1;
  std::mutex m_mutex;
  std::list<Served> m_served;
  bool m_stopping = false;
};

}  // namespace orvane::remote

#pragma once
// orvane-server's listener: a Unix domain socket (its folder 0700, the socket
// 0600) and the connections handed to it over TLS. One thread watches every
// connection (epoll, TLS read and written there, not blocking); a request that
// is whole goes to a fixed pool of workers, each connection to one worker at a
// time, so a session's calls keep their order. Each connection is served by a
// Peer.

#include <QtCore/QString>
#include <chrono>
#include <deque>
#include <functional>
#include <map>

#include "orvane/remote/Peer.h"
#include "orvaneapi_export.h"
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
  int workers = 0;  // threads that answer requests (0: the number of cores)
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
  explicit Listener(std::function<void(const QString&)> log, ServerLimits limits = {});
  const ServerLimits& Limits() const { return m_limits; }
  ~Listener();
  // False with the reason when the socket cannot be made.
  bool Listen(const QString& path, QString& error);
  // Accepts connections on the socket until Stop.
  void Run();
  // Serves a connection; network: one that came over TCP (its administration
  // calls need an administrator's session); peer: who it comes from (the TCP
  // address; empty: the process at the socket's other end). A connection past
  // the connections at once is refused (logged); one past its peer's
  // connections not logged on waits, unread, up to the logon time-out, until
  // one of them logs on or ends, and is refused then.
  void Serve(int fd, bool network, const QString& peer = {});
  // The same for a TCP connection whose TLS handshake (with tlsContext, an
  // SSL_CTX) is still to come; it is done in the watching thread.
  void ServeTls(int fd, void* tlsContext, const QString& peer);
  // Connections served now.
  int Connections();
  // Ends the accepting and every connection (their sessions told first), and
  // waits for them to clean up; the socket itself closes with the listener.
  void Stop();

  struct Link;
  friend struct Link;

 private:
  struct Waiting {
    int fd;
    bool network;
    void* tls;
    QString from;
    std::chrono::steady_clock::time_point since;
  };
  void Accept(int fd, bool network, void* tls, const QString& from);
  // Under m_mutex: the watching thread and the workers run.
  void StartThreadsLocked();
  // Under m_mutex: fd starts served.
  void StartLocked(int fd, bool network, void* tls, const QString& from);
  int AnonymousLocked(const QString& from) const;
  // Under m_mutex: the connections of a peer below its limit start, those
  // waited too long are refused.
  void AdmitLocked();
  void Admit();
  // The watching thread, and what it does for a connection that is ready.
  void Watch();
  void Ready(const std::shared_ptr<Link>& link, uint32_t events);
  // The connection's next requests go to a worker, unless one has it.
  void Kick(const std::shared_ptr<Link>& link);
  void Queue(const std::shared_ptr<Link>& link);
  // TLS holds bytes of the connection it read already: the watching thread reads them.
  void ReadAgain(const std::shared_ptr<Link>& link);
  // The watching thread closes a connection no worker has any more.
  void Bury(const std::shared_ptr<Link>& link);
  // A worker: its first connection, then those the queue hands it.
  void Work(std::shared_ptr<Link> first);
  void Turn(const std::shared_ptr<Link>& link);
  // A worker is done with the connection for good.
  void Finish(const std::shared_ptr<Link>& link);
  void Wake();
  int Workers() const;

  std::function<void(const QString&)> m_log;
  ServerLimits m_limits;
  std::deque<Waiting> m_waiting;
  PasswordThrottle m_throttle;
  QString m_path;
  int m_fd = -1;
  int m_epoll = -1, m_wake = -1;
  std::mutex m_mutex;  // the links, the waiting, the timers, the threads
  std::condition_variable m_ended;
  std::list<std::shared_ptr<Link>> m_links;
  std::vector<std::shared_ptr<Link>> m_dead;  // for the watching thread to close
  std::mutex m_readableMutex;
  std::vector<std::weak_ptr<Link>> m_readable;  // TLS bytes already read: for the watching thread
  std::multimap<std::chrono::steady_clock::time_point, std::weak_ptr<Link>> m_timers;  // delayed messages
  bool m_stopping = false, m_started = false, m_quit = false;
  std::thread m_watcher;
  struct Idle {
    std::condition_variable wake;
    std::shared_ptr<Link> link;  // handed to it
  };
  std::mutex m_queueMutex;  // the queue, the idle workers
  std::deque<std::shared_ptr<Link>> m_queue;  // for the first worker that is done
  std::vector<Idle*> m_idle;  // the last to go idle last
  // The workers start as they are needed (all others busy), up to ServerLimits::workers; under m_queueMutex.
  bool m_queueQuit = false;
  std::vector<std::thread> m_workers;
};

}  // namespace orvane::remote

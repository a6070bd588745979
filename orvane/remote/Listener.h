#pragma once
// orvane-server's listener: a Unix domain socket (its folder 0700, the socket
// 0600), a thread per connection, each served by a Peer.

#include <QtCore/QString>
#include <functional>

#include "orvane/remote/Peer.h"
#include "orvaneapi_export.h"
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace orvane::remote {

class Peer;

class ORVANEAPI_EXPORT Listener {
 public:
  explicit Listener(std::function<void(const QString&)> log) : m_log(std::move(log)) {}
  ~Listener();
  // False with the reason when the socket cannot be made.
  bool Listen(const QString& path, QString& error);
  // Accepts connections until Stop.
  void Run();
  // Serves a connection on a thread of its own; network: one that came over
  // TCP (its administration calls need an administrator's session).
  void Serve(int fd, bool network);
  // Ends the accepting and every connection (their sessions told first), and
  // waits for them to clean up; the socket itself closes with the listener.
  void Stop();

 private:
  struct Served {
    std::unique_ptr<Peer> peer;
    std::thread thread;
    bool done = false;
  };
  std::function<void(const QString&)> m_log;
  QString m_path;
  int m_fd = -1;
  std::mutex m_mutex;
  std::list<Served> m_served;
  bool m_stopping = false;
};

}  // namespace orvane::remote

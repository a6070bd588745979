#pragma once
// TLS over TCP for orvane-server, with OpenSSL. Each TLS connection is carried
// by a thread of its own between the network socket and one end of a local
// socket pair: the other end is a plain socket to the Connection and Peer
// code, as a Unix domain socket is.

#include <QtCore/QString>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "orvaneapi_export.h"

namespace orvane::remote {

// A TLS connection's thread: it ends when either side closes.
class ORVANEAPI_EXPORT Tunnel {
 public:
  ~Tunnel();
  // Connects to host:port, checks the server's certificate (against the file
  // ORVANE_CA_FILE names, else the system's) and its name; null with the
  // reason otherwise. plain: the local end, for the caller to close.
  static std::unique_ptr<Tunnel> Connect(const QString& host, quint16 port, int& plain, QString& error);
  void Join();

  struct State;

 private:
  Tunnel() = default;
  std::thread m_thread;
};

// "HOST:PORT" (the host may be bracketed: "[::1]:7443"): false for another form.
ORVANEAPI_EXPORT bool SplitHostPort(const QString& text, QString& host, quint16& port);

// Takes TLS connections on a TCP address; each whose handshake passes is
// handed on as the local end of its tunnel.
class ORVANEAPI_EXPORT TlsListener {
 public:
  explicit TlsListener(std::function<void(const QString&)> log) : m_log(std::move(log)) {}
  ~TlsListener();
  bool Listen(const QString& address, const QString& certificateFile, const QString& keyFile, QString& error);
  // Accepts until Stop; accept takes each connection's local end and the
  // peer's address. Past the connections at once (handshakes included) a
  // connection is refused (logged).
  void Run(const std::function<void(int, const QString&)>& accept);
  void SetMaxConnections(int connections) { m_maxConnections = connections; }
  // Ends the accepting.
  void StopAccepting();
  // The same, and waits for the tunnels: they end with their connections
  // (the peers closed first).
  void Stop();

 private:
  std::function<void(const QString&)> m_log;
  void* m_context = nullptr;  // SSL_CTX
  int m_fd = -1;
  std::atomic<bool> m_stopping{false};
  bool m_stopped = false;
  std::mutex m_mutex;
  struct Running {
    std::thread thread;
    bool done = false;
  };
  std::list<Running> m_tunnels;
  int m_maxConnections = 1024;
};

// Writes a self-signed certificate for this host (and localhost) with its
// key into folder: certificate.pem and key.pem (0600).
ORVANEAPI_EXPORT bool MakeCertificate(const QString& folder, QString& error);

}  // namespace orvane::remote

#pragma once
// TLS over TCP for orvane-server, with OpenSSL. On the client's side a TLS
// connection is carried by a thread between the network socket and one end of
// a local socket pair: the other end is a plain socket to the Connection code,
// as a Unix domain socket is. The server's side reads and writes TLS in its
// listener's watching thread (Listener::ServeTls).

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

// The last OpenSSL error of this thread as text (and the queue cleared).
QString SslError();

// "HOST:PORT" (the host may be bracketed: "[::1]:7443"): false for another form.
ORVANEAPI_EXPORT bool SplitHostPort(const QString& text, QString& host, quint16& port);

// Takes TCP connections on an address, for TLS with its certificate: each is
// handed on before its handshake, which the listener's watching thread does.
class ORVANEAPI_EXPORT TlsListener {
 public:
  explicit TlsListener(std::function<void(const QString&)> log) : m_log(std::move(log)) {}
  ~TlsListener();
  bool Listen(const QString& address, const QString& certificateFile, const QString& keyFile, QString& error);
  // The server's TLS settings (an SSL_CTX), for the handshakes.
  void* Context() const { return m_context; }
  // Accepts until Stop; accept takes each connection's socket and the peer's address.
  void Run(const std::function<void(int, const QString&)>& accept);
  // Ends the accepting.
  void StopAccepting();
  // The same, and closes the socket.
  void Stop();

 private:
  std::function<void(const QString&)> m_log;
  void* m_context = nullptr;  // SSL_CTX
  int m_fd = -1;
  std::atomic<bool> m_stopping{false};
  bool m_stopped = false;
  std::mutex m_mutex;
};

// Writes a self-signed certificate for this host (and localhost) with its
// key into folder: certificate.pem and key.pem (0600).
ORVANEAPI_EXPORT bool MakeCertificate(const QString& folder, QString& error);

}  // namespace orvane::remote

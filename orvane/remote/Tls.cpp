/*
 * Carries a connection's bytes over TLS, and makes the certificate a server can use for it. On the
 * client's side Tunnel::Connect dials, checks the server's certificate and starts a thread in
 * which Pump moves bytes between the TLS connection and one end of a local socket pair; the caller
 * speaks plainly on the other end. On the server's side Listen must succeed before Run, which
 * hands each accepted socket to a callback, still without a handshake. Stopping works through the
 * m_stopping flag and a shutdown of the listening socket. Connect, Listen and MakeCertificate each
 * load the TLS library before they use it.
 */
#include "orvane/remote/Tls.h"

#include "orvane/remote/TlsLibrary.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSysInfo>
#include <cerrno>
#include <cstring>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <string>
#include <utility>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::remote {

// Reports the oldest error in this thread's OpenSSL queue and empties the rest, so that a later
// failure does not show a stale one. An empty queue is taken as the connection having ended.
QString SslError() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (!code) return QStringLiteral("the connection ended");
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return QString::fromLatin1(text);
}

namespace {

// Zero seconds means no time limit, which is how Connect lifts the limit after the handshake.
void SetTimeout(int fd, int seconds) {
  timeval wait{seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
}

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Carries the bytes both ways until a side closes: then the other side is
// closed too (the TLS connection with its close notice). Frees ssl, closes net
// and plain.
void Pump(SSL* ssl, int net, int plain) {
  constexpr size_t kMost = 4 * 1024 * 1024;  // held for a side that does not read
  SetNonBlocking(net);
  SetNonBlocking(plain);
  std::string toNet, toPlain;
  bool netOpen = true, plainOpen = true, wantNetWrite = false;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    // Reads until TLS has no more to give or the cap is reached. While toPlain is full nothing is
    // read, so the remote side is slowed down by TCP itself instead of memory growing here.
    while (netOpen && toPlain.size() < kMost) {
      const int n = SSL_read(ssl, buffer.data(), int(buffer.size()));
      if (n > 0) {
        toPlain.append(buffer.data(), size_t(n));
        continue;
      }
      const int e = SSL_get_error(ssl, n);
      // Reading can need a write, as TLS sends records of its own; the poll below must then wait
      // for the socket to become writable too.
      if (e == SSL_ERROR_WANT_WRITE) wantNetWrite = true;
      if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) netOpen = false;
      break;
    }
    while (!toPlain.empty()) {
      const ssize_t n = ::send(plain, toPlain.data(), toPlain.size(), MSG_NOSIGNAL);
      if (n > 0) {
        toPlain.erase(0, size_t(n));
        continue;
      }
      // What the local side cannot take yet stays in toPlain, and the poll waits for POLLOUT on
      // it.
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
      toPlain.clear();  // the local side went
      plainOpen = false;
      // Nobody is left to send for; with toNet empty and plainOpen false the test further down
      // ends the loop.
      toNet.clear();
    }
    // The remote end is acted on only after all it sent has reached the local side.
    if (!netOpen && toPlain.empty()) break;
    if (plainOpen && toNet.size() < kMost) {
      const ssize_t n = ::recv(plain, buffer.data(), buffer.size(), 0);
      if (n > 0) toNet.append(buffer.data(), size_t(n));
      else if (n == 0 || (errno != EAGAIN && errno != EINTR)) plainOpen = false;
    }
    while (netOpen && !toNet.empty()) {
      // A write that could not finish is tried again with the same first bytes, since toNet only
      // grows at its end until a write succeeds. The modes set in Connect allow its memory to have
      // moved meanwhile.
      const int n = SSL_write(ssl, toNet.data(), int(std::min<size_t>(toNet.size(), 1 << 20)));
      if (n > 0) {
        toNet.erase(0, size_t(n));
        continue;
      }
      const int e = SSL_get_error(ssl, n);
      if (e == SSL_ERROR_WANT_WRITE) wantNetWrite = true;
      if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) {
        netOpen = false;
        toNet.clear();
      }
      break;
    }
    // The local side's last bytes are sent before the close notice. The notice is skipped once the
    // TLS side has failed or closed.
    if (!plainOpen && toNet.empty()) {
      if (netOpen) SSL_shutdown(ssl);
      break;
    }
    // poll ignores an entry whose descriptor is -1, so a closed network side no longer wakes the
    // loop while the rest of toPlain is delivered.
    pollfd fds[2] = {{netOpen ? net : -1, short(POLLIN | (wantNetWrite ? POLLOUT : 0)), 0},
                     {plain, short((plainOpen && toNet.size() < kMost ? POLLIN : 0) | (toPlain.empty() ? 0 : POLLOUT)), 0}};
    wantNetWrite = false;
    // Bytes already decrypted inside ssl do not make the socket readable, so waiting here could
    // sleep on data that has arrived.
    if (SSL_pending(ssl) == 0) ::poll(fds, 2, -1);
  }
  // SSL_set_fd leaves the socket with its caller, so freeing ssl does not close net.
  SSL_free(ssl);
  ::close(net);
  ::shutdown(plain, SHUT_RDWR);
  ::close(plain);
}

// A socket pair: [0] for the tunnel, [1] for the caller; false when none can be made.
bool Pair(int fds[2]) { return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0; }

}  // namespace

// Splits at the last colon, so an IPv6 address keeps its own: "[::1]:4000" gives "::1" and 4000. A
// slash in the host is refused, which keeps socket paths out. On false the host may already have
// been written; the port is set only on success.
bool SplitHostPort(const QString& text, QString& host, quint16& port) {
  const qsizetype colon = text.lastIndexOf(u':');
  if (colon <= 0) return false;
  host = text.left(colon);
  if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
  bool ok = false;
  const uint p = text.mid(colon + 1).toUInt(&ok);
  if (!ok || p == 0 || p > 65535 || host.isEmpty() || host.contains(u'/')) return false;
  port = quint16(p);
  return true;
}

// Tunnel ----------------------------------------------------------------------------

Tunnel::~Tunnel() { Join(); }

// Pump returns only when one of its sides ends, so this blocks until the caller's end of the pair
// or the remote connection is closed.
void Tunnel::Join() {
  if (m_thread.joinable()) m_thread.join();
}

// The calling thread does the lookup, the connect and the handshake, so it blocks for them. plain
// stays -1 until all has succeeded; then the caller owns that descriptor, as the tunnel closes
// only its own end of the pair.
std::unique_ptr<Tunnel> Tunnel::Connect(const QString& host, quint16 port, int& plain, QString& error) {
  plain = -1;
  if (!LoadTlsLibrary(error)) return nullptr;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const QByteArray name = host.toUtf8();
  if (::getaddrinfo(name.constData(), QByteArray::number(port).constData(), &hints, &found) != 0 || !found) {
    error = QStringLiteral("unknown host %1").arg(host);
    return nullptr;
  }
  int net = -1;
  // Takes the first address that connects. The 10 seconds hold for each address anew, and later
  // for each read and write of the handshake.
  for (addrinfo* a = found; a && net < 0; a = a->ai_next) {
    net = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (net < 0) continue;
    SetTimeout(net, 10);
    if (::connect(net, a->ai_addr, a->ai_addrlen) != 0) {
      ::close(net);
      net = -1;
    }
  }
  ::freeaddrinfo(found);
  if (net < 0) {
    error = QStringLiteral("nothing answers on %1:%2").arg(host).arg(port);
    return nullptr;
  }
  // Small requests go out at once instead of waiting to be joined with later ones.
  const int one = 1;
  ::setsockopt(net, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  // With SSL_VERIFY_PEER a certificate that does not check fails the handshake itself, so no byte
  // of the protocol is sent before.
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  const QByteArray caFile = qgetenv("ORVANE_CA_FILE");
  // A file named by ORVANE_CA_FILE replaces the system's certificates; it does not add to them.
  const bool trusted = caFile.isEmpty() ? SSL_CTX_set_default_verify_paths(context) == 1
                                        : SSL_CTX_load_verify_locations(context, caFile.constData(), nullptr) == 1;
  SSL* ssl = trusted ? SSL_new(context) : nullptr;
  SSL_CTX_free(context);  // the connection keeps it
  if (!ssl) {
    error = QStringLiteral("cannot read the certificates of %1").arg(caFile.isEmpty() ? QStringLiteral("the system")
                                                                                      : QString::fromLocal8Bit(caFile));
    ::close(net);
    return nullptr;
  }
  SSL_set_mode(ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  // The certificate names the host, by name or by address.
  unsigned char address[sizeof(in6_addr)];
  // An address is compared with the certificate's IP entries, a name with its DNS entries. Only a
  // name is sent ahead to the server, as that TLS extension does not allow addresses.
  const bool numeric = ::inet_pton(AF_INET, name.constData(), address) == 1 || ::inet_pton(AF_INET6, name.constData(), address) == 1;
  if (!numeric) {
    SSL_set_tlsext_host_name(ssl, name.constData());
    SSL_set1_host(ssl, name.constData());
  } else {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), name.constData());
  }
  SSL_set_fd(ssl, net);
  if (SSL_connect(ssl) != 1) {
    // The verify result tells a refused certificate from other handshake failures, which SslError
    // describes.
    const long verified = SSL_get_verify_result(ssl);
    error = verified != X509_V_OK ? QStringLiteral("the server's certificate is refused: %1")
                                        .arg(QString::fromLatin1(X509_verify_cert_error_string(verified)))
                                  : QStringLiteral("TLS handshake failed: %1").arg(SslError());
    SSL_free(ssl);
    ::close(net);
    return nullptr;
  }
  SetTimeout(net, 0);
  int pair[2];
  if (!Pair(pair)) {
    error = QString::fromLocal8Bit(std::strerror(errno));
    SSL_free(ssl);
    ::close(net);
    return nullptr;
  }
  std::unique_ptr<Tunnel> tunnel(new Tunnel);
  // From here the thread owns ssl, net and pair[0], and Pump releases all three.
  tunnel->m_thread = std::thread([ssl, net, end = pair[0]] { Pump(ssl, net, end); });
  plain = pair[1];
  return tunnel;
}

// TlsListener -------------------------------------------------------------------------

TlsListener::~TlsListener() {
  Stop();
  if (m_context) SSL_CTX_free(static_cast<SSL_CTX*>(m_context));
}

bool TlsListener::Listen(const QString& address, const QString& certificateFile, const QString& keyFile,
                         QString& error) {
  QString host;
  quint16 port = 0;
  if (!SplitHostPort(address, host, port)) {
    error = QStringLiteral("the address %1 is not ADDRESS:PORT").arg(address);
    return false;
  }
  if (certificateFile.isEmpty() || keyFile.isEmpty()) {
    error = QStringLiteral("--listen needs --certificate and --key");
    return false;
  }
  if (!LoadTlsLibrary(error)) return false;
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  // Kept before anything can fail, so the destructor frees the context after an early return too.
  m_context = context;
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  // The chain file has the server's certificate first and then those that signed it. The last of
  // the three checks catches a key that belongs to another certificate.
  if (SSL_CTX_use_certificate_chain_file(context, QFile::encodeName(certificateFile).constData()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, QFile::encodeName(keyFile).constData(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(context) != 1) {
    error = QStringLiteral("cannot use the certificate %1 with the key %2: %3").arg(certificateFile, keyFile, SslError());
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0 || !found) {
    error = QStringLiteral("unknown address %1").arg(host);
    return false;
  }
  // Binds the first address found, where Connect tries one after another.
  m_fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  const int one = 1;
  // Lets a restarted server bind its port while old connections still linger in TIME_WAIT.
  if (m_fd >= 0) ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  const bool bound = m_fd >= 0 && ::bind(m_fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(m_fd, 64) == 0;
  ::freeaddrinfo(found);
  if (!bound) {
    error = QStringLiteral("cannot listen on %1: %2").arg(address, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  return true;
}

// The callback runs on this thread, so no further connection is accepted until it returns. It
// takes over the socket, which is not closed here after the call.
void TlsListener::Run(const std::function<void(int, const QString&)>& accept) {
  for (;;) {
    sockaddr_storage from{};
    socklen_t size = sizeof from;
    const int net = ::accept4(m_fd, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
    if (net < 0) {
      // These two errors concern one attempt only; any other error ends the loop, as does a stop.
      if (!m_stopping && (errno == EINTR || errno == ECONNABORTED)) continue;
      return;
    }
    if (m_stopping) {
      ::close(net);
      return;
    }
    char text[INET6_ADDRSTRLEN] = "";
    const void* address = from.ss_family == AF_INET6
                              ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(&from)->sin6_addr)
                              : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(&from)->sin_addr);
    ::inet_ntop(from.ss_family, address, text, sizeof text);
    const int one = 1;
    ::setsockopt(net, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    accept(net, QString::fromLatin1(text));
  }
}

// The flag is set before the shutdown, so that Run, woken from accept4, finds it and returns. The
// descriptor stays open, because its number could otherwise be given to another file while Run
// still uses it.
void TlsListener::StopAccepting() {
  std::lock_guard lock(m_mutex);
  if (m_stopping.exchange(true)) return;
  if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
}

// StopAccepting locks m_mutex itself, so it is called before the lock is taken here. The
// descriptor is closed once only, and this is for when Run has returned.
void TlsListener::Stop() {
  StopAccepting();
  {
    std::lock_guard lock(m_mutex);
    if (std::exchange(m_stopped, true)) return;
  }
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

// Certificates --------------------------------------------------------------------------

// A new P-256 key; null when none can be made.
EVP_PKEY* NewEcKey() {
  // The group can be set only after keygen_init, and must be set before the key is generated.
  EVP_PKEY* key = nullptr;
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr);
  if (context && (EVP_PKEY_keygen_init(context) <= 0 || EVP_PKEY_CTX_set_group_name(context, "P-256") <= 0 ||
                  EVP_PKEY_generate(context, &key) <= 0))
    key = nullptr;
  EVP_PKEY_CTX_free(context);
  return key;
}

// Writes a self-signed certificate and its key, replacing files of the same names. ok carries a
// failure past the remaining steps to the frees at the end, which accept null.
bool MakeCertificate(const QString& folder, QString& error) {
  if (!LoadTlsLibrary(error)) return false;
  if (!QDir().mkpath(folder)) {
    error = QStringLiteral("cannot make the folder %1").arg(folder);
    return false;
  }
  const QByteArray host = QSysInfo::machineHostName().toUtf8();
  EVP_PKEY* key = NewEcKey();
  X509* certificate = X509_new();
  bool ok = key && certificate;
  if (ok) {
    // X.509 counts versions from zero, so 2 means version 3, the one that has extensions.
    X509_set_version(certificate, 2);
    BIGNUM* serial = BN_new();
    BN_rand(serial, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
    BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(certificate));
    BN_free(serial);
    // Starting a minute back lets a client whose clock is slightly behind accept it at once. It
    // ends 365 days, or 31,536,000 seconds, from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 365L * 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(host.isEmpty() ? "localhost" : host.constData()),
                               -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    // Issuer and subject are the same certificate. Its public key must be set by now, since the
    // "hash" key identifier below is computed from it.
    X509V3_set_ctx(&v3, certificate, certificate, nullptr, nullptr, 0);
    QByteArray names = "DNS:localhost,IP:127.0.0.1,IP:::1";
    // On a machine named box the list begins "DNS:box,DNS:localhost"; a client must connect by one
    // of the listed names or addresses to pass Connect's host check.
    if (!host.isEmpty() && host != "localhost") names = "DNS:" + host + "," + names;
    const std::pair<int, QByteArray> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyCertSign"},
        {NID_ext_key_usage, "serverAuth"},
        {NID_subject_key_identifier, "hash"},
        {NID_subject_alt_name, names}};
    for (const auto& [nid, value] : extensions) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &v3, nid, value.constData());
      ok = ok && extension && X509_add_ext(certificate, extension, -1) == 1;
      X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    ok = ok && X509_sign(certificate, key, EVP_sha256()) > 0;
  }
  const QByteArray keyPath = QFile::encodeName(QDir(folder).filePath(QStringLiteral("key.pem")));
  const QByteArray certificatePath = QFile::encodeName(QDir(folder).filePath(QStringLiteral("certificate.pem")));
  if (ok) {
    // The mask gives a new key file no rights for group or others from its creation. The chmod
    // covers a file that was already there, which keeps its old mode when rewritten. The
    // certificate is written under the usual mask, as it is public.
    const mode_t mask = ::umask(0077);
    BIO* out = BIO_new_file(keyPath.constData(), "w");
    ok = out && PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    BIO_free(out);
    ::umask(mask);
    ok = ok && ::chmod(keyPath.constData(), 0600) == 0;
    out = ok ? BIO_new_file(certificatePath.constData(), "w") : nullptr;
    ok = ok && out && PEM_write_bio_X509(out, certificate) == 1;
    BIO_free(out);
  }
  if (!ok) error = QStringLiteral("cannot write the certificate: %1").arg(SslError());
  X509_free(certificate);
  EVP_PKEY_free(key);
  return ok;
}

}  // namespace orvane::remote

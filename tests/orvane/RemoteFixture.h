#pragma once
// What the tests against an orvane-server process share: a session callback's
// log, a client that speaks the messages itself, and the fixture that starts
// the server (BothWays runs a test embedded and remote).

#include <gtest/gtest.h>

#include <QtCore/QCborArray>
#include <QtCore/QCborMap>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <condition_variable>
#include <map>
#include <csignal>
#include <mutex>
#include <random>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "OrvaneFixture.h"
#include "orvane/remote/Connection.h"
#include "orvane/remote/Listener.h"
#include "orvane/remote/Peer.h"
#include "orvane/remote/Protocol.h"
#include "orvane/server/Server.h"
#include "orvane/remote/Tls.h"
#include <atomic>
#include <thread>

namespace remote_test {

// The events a session's callback got, as "type:code:values".
struct CallbackLog {
  static void Callback(const OAEvent* event, void* userData) {
    auto* log = static_cast<CallbackLog*>(userData);
    QStringList values;
    for (int32_t i = 0; i < event->count; ++i) {
      const OAField& f = event->values[i];
      values << (f.type == OA_TYPE_STRING ? QString::fromUtf8(static_cast<const char*>(f.value.asString))
                                          : QString::number(f.value.asInt));
    }
    std::lock_guard lock(log->mutex);
    log->lines << QStringLiteral("%1:%2:%3").arg(event->type).arg(event->code).arg(values.join(u','));
    log->arrived.notify_all();
  }
  // The events once there are n of them, or those there are after the timeout.
  QStringList WaitFor(int n, int milliseconds = 2000) {
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return lines.size() >= n; });
    return lines;
  }
  std::mutex mutex;
  std::condition_variable arrived;
  QStringList lines;
};

// A client that speaks the messages itself.
class RawClient {
 public:
  // Over a connected socket (one end of a pair).
  explicit RawClient(int fd) : connected(true), m_fd(fd) {
    timeval wait{5, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  explicit RawClient(const QString& path) {
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::memcpy(address.sun_path, p.constData(), size_t(p.size()));
    connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    timeval wait{5, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~RawClient() { Close(); }
  void Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }
  bool Send(const QByteArray& bytes) { return orvane::remote::WriteAll(m_fd, bytes); }
  // Says no more: the server reads to the end.
  void Finish() { ::shutdown(m_fd, SHUT_WR); }
  // The next message; none when the server closed the connection.
  std::optional<QCborMap> Receive() {
    char buffer[4096];
    for (;;) {
      QCborMap message;
      QString reason;
      if (m_reader.Next(message, reason) == orvane::remote::MessageReader::Message) return message;
      const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
      if (n <= 0) return std::nullopt;
      m_reader.Append(buffer, n);
    }
  }
  // Says hello: the server's handle for the connection.
  qint64 Hello() {
    SendHello();
    return HelloAnswer();
  }
  void SendHello() {
    QCborMap hello;
    hello[QStringLiteral("hello")] = QStringLiteral("OrvaneOS20");
    hello[QStringLiteral("version")] = orvane::remote::kProtocolVersion;
    Send(orvane::remote::Frame(hello));
  }
  qint64 HelloAnswer() {
    const auto answer = Receive();
    return answer ? answer->value(QStringLiteral("server")).toInteger() : 0;
  }
  // Whether the server sent something (or closed) within ms.
  bool Readable(int ms) {
    pollfd p{m_fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  // A call's result; none when the connection ended.
  std::optional<QCborArray> Call(const QString& name, const QCborArray& args) {
    QCborMap request;
    request[QStringLiteral("id")] = ++m_id;
    request[QStringLiteral("call")] = name;
    request[QStringLiteral("args")] = args;
    if (!Send(orvane::remote::Frame(request))) return std::nullopt;
    for (;;) {
      const auto answer = Receive();
      if (!answer) return std::nullopt;
      if (answer->contains(QStringLiteral("result"))) return answer->value(QStringLiteral("result")).toArray();
    }
  }
  // Logs on to plan01: the session and its root.
  std::pair<qint64, qint64> LogOn(qint64 server, const char* user, const char* password) {
    const auto metas = Call(QStringLiteral("OASearchMeta"), {server, "Orvane", "2_008"});
    const qint64 meta = metas ? metas->at(0).toInteger() : 0;
    const auto session = Call(QStringLiteral("OACreateSession"), {server, user, password, "plan01", meta, ""});
    return session ? std::pair(session->at(0).toInteger(), session->at(2).toInteger()) : std::pair<qint64, qint64>();
  }

  bool connected = false;

 private:
  int m_fd = -1;
  qint64 m_id = 0;
  orvane::remote::MessageReader m_reader;
};

// The plan database, reached embedded or through an orvane-server process.
class ServerFixture : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    CreatePlan();
    // The client process a kill test runs uses its parent's server: one of
    // its own would outlive it.
    if (Remote() && qEnvironmentVariableIsEmpty("ORVANE_TEST_SOCKET")) StartServer();
  }
  // The handles first, then the server, then what the fixture made (a
  // schema dropped under a running server can deadlock with its writes).
  void TearDown() override {
    ReleaseOpened();
    StopServer();
    OrvaneFixture::TearDown();
  }
  virtual bool Remote() const { return true; }

  QString SocketPath() const { return m_dir.filePath(QStringLiteral("run/OrvaneOS20.sock")); }
  QByteArray Host() const { return Remote() ? "unix:" + QFile::encodeName(SocketPath()) : QByteArray(); }

  void StartServer(const QStringList& more = {}) {
    m_server = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_DATA_DIR"), DataDir());
    m_server->setProcessEnvironment(env);
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->start(QStringLiteral(ORVANE_SERVER_PATH), QStringList{QStringLiteral("--socket"), SocketPath()} + more);
    ASSERT_TRUE(m_server->waitForStarted(5000));
    QElapsedTimer waited;
    waited.start();
    while (!RawClient(SocketPath()).connected && waited.elapsed() < 10000) QThread::msleep(20);
    ASSERT_TRUE(RawClient(SocketPath()).connected) << "the server does not listen";
  }
  void StopServer() {
    if (!m_server) return;
    m_server->terminate();
    EXPECT_TRUE(m_server->waitForFinished(10000));
    m_server.reset();
  }

  OAHandle Server() {
    const OAHandle server = Keep(OAConnectServer(Host().constData(), "OrvaneOS20"), OADisconnectServer);
    EXPECT_NE(server, OA_NULL_HANDLE) << OAGetLastConnectError();
    return server;
  }
  OAHandle Session(const char* user, const char* password) {
    const OAHandle server = Server();
    const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
    return Keep(OACreateSession(server, user, password, "plan01", meta, ""), OAReleaseSession);
  }
  OAHandle Start(OAHandle parent, int32_t flags = OA_TRN_READ_WRITE) {
    return Keep(OAStartTransaction(parent, flags, "work"), OAReleaseTransaction);
  }
  int32_t CreateSite(OAHandle trn, const char* code, int32_t* id) {
    OAFieldEx values[1]{};
    values[0].name = "code";
    values[0].field.type = OA_TYPE_STRING;
    values[0].field.value.asString = code;
    return OACreateObject(trn, "BOSite", values, 1, id);
  }
  QString Code(OAHandle trn, int32_t id) {
    const OAHandle object = OAGetObject(trn, id);
    const OAString names[] = {"code"};
    const OAField* values = nullptr;
    const int32_t status = OAGetValues(object, names, 1, &values);
    const QString code = status == OA_OK ? Text(values[0].value.asString) : QStringLiteral("status %1").arg(status);
    OAReleaseObject(object);
    return code;
  }

  std::unique_ptr<QProcess> m_server;
};

class BothWays : public ServerFixture, public ::testing::WithParamInterface<bool> {
 protected:
  bool Remote() const override { return GetParam(); }
};

using RemoteServerTest = ServerFixture;

}  // namespace remote_test

// The server over TLS: its certificate checked, the calls carried, its threads
// few and connections that their clients reset.

#include "RemoteFixture.h"

namespace remote_test {
namespace {

// The server over TLS: its certificate is checked against ORVANE_CA_FILE, a
// client that does not speak TLS gets nothing, and the calls go as over the
// socket; administration over the network needs an administrator.
class TlsServerTest : public ServerFixture {
 protected:
  bool Remote() const override { return false; }
  // Both certificates are made before the server starts, and the server is given only the one in
  // "ours"; "other" exists so that a test can trust a certificate the server does not use. The
  // port is chosen first because the command line here and Address() must name the same one.
  void SetUp() override {
    ServerFixture::SetUp();
    QString error;
    ASSERT_TRUE(orvane::remote::MakeCertificate(m_dir.filePath(QStringLiteral("ours")), error)) << error.toStdString();
    ASSERT_TRUE(orvane::remote::MakeCertificate(m_dir.filePath(QStringLiteral("other")), error)) << error.toStdString();
    m_port = FreePort();
    StartServer({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral("--certificate"),
                 m_dir.filePath(QStringLiteral("ours/certificate.pem")), QStringLiteral("--key"),
                 m_dir.filePath(QStringLiteral("ours/key.pem"))});
  }
  // The variable belongs to the whole test process, so left set it would still apply to whichever
  // test runs next.
  void TearDown() override {
    ServerFixture::TearDown();
    qunsetenv("ORVANE_CA_FILE");
  }
  // Changes the environment of the test process, which is the client; a server already running
  // keeps the environment it was started with. The folder must be one that SetUp made.
  void Trust(const char* folder) {
    qputenv("ORVANE_CA_FILE", QFile::encodeName(m_dir.filePath(QString::fromLatin1(folder) + "/certificate.pem")));
  }
  // Returns a temporary, so the pointer from constData() holds only until the end of the full
  // expression that makes the call.
  QByteArray Address(const char* host = "127.0.0.1") const { return host + QByteArray(":") + QByteArray::number(m_port); }
  // Keeps the port and certificate of SetUp, so Address() and Trust("ours") stay right after the
  // restart. The process id does not: read it afterwards.
  void RestartServer(const QStringList& more) {
    StopServer();
    StartServer(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                            QStringLiteral("--certificate"), m_dir.filePath(QStringLiteral("ours/certificate.pem")),
                            QStringLiteral("--key"), m_dir.filePath(QStringLiteral("ours/key.pem"))} +
                more);
  }
  quint16 m_port = 0;
};

TEST_F(TlsServerTest, ChecksTheServersCertificateAndCarriesTheCalls) {
  // The connection that must succeed comes first: it shows that the server is up, so the null
  // handles after it come from the certificate and not from a server that does not listen.
  Trust("ours");
  const OAHandle trusted = OAConnectServer(Address().constData(), "OrvaneOS20");
  ASSERT_NE(trusted, OA_NULL_HANDLE) << "the server listens";
  OADisconnectServer(trusted);
  Trust("other");
  EXPECT_EQ(OAConnectServer(Address().constData(), "OrvaneOS20"), OA_NULL_HANDLE) << "a certificate no one vouches for";
  EXPECT_EQ(OAGetLastConnectError(), OA_COMMUNICATION_EXCEPTION);
  qunsetenv("ORVANE_CA_FILE");
  EXPECT_EQ(OAConnectServer(Address().constData(), "OrvaneOS20"), OA_NULL_HANDLE) << "the system's do not vouch either";
  EXPECT_EQ(OAConnectServer("127.0.0.1:notaport", "OrvaneOS20"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastConnectError(), OA_INVALID_HOST);

  Trust("ours");
  // Both passes use one server and the second finds what the first left behind, so the site and
  // the cloned database carry the host in their names.
  for (const char* host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    const OAHandle server = Keep(OAConnectServer(Address(host).constData(), "OrvaneOS20"), OADisconnectServer);
    ASSERT_NE(server, OA_NULL_HANDLE) << OAGetLastConnectError();
    const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
    EXPECT_EQ(OACreateSession(server, "admin", "wrong", "plan01", meta, ""), OA_NULL_HANDLE);
    EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);
    const OAHandle planner = Keep(OACreateSession(server, "planner", "plan", "plan01", meta, ""), OAReleaseSession);
    ASSERT_NE(planner, OA_NULL_HANDLE);
    EXPECT_EQ(Code(OAGetRootTrn(planner), 21), "North");
    // Making and destroying databases over the network: an administrator's.
    EXPECT_EQ(OACloneDB(server, "plan01", "copy"), OA_ACCESS_DENIED);
    EXPECT_EQ(OADestroyDB(server, "plan01"), OA_ACCESS_DENIED);
    // Opened on the same connection that was just refused. The clone at the end of the pass
    // succeeds on that same server handle, so the administrator's session makes the difference.
    const OAHandle admin = Keep(OACreateSession(server, "admin", "S3cret!", "plan01", meta, ""), OAReleaseSession);
    ASSERT_NE(admin, OA_NULL_HANDLE);
    const OAHandle work = Start(OAGetRootTrn(admin));
    int32_t id = 0;
    ASSERT_EQ(CreateSite(work, host, &id), 0);
    ASSERT_EQ(OACommit(work, ovapicfNormal, 0, nullptr, 0), 0);
    // The planner's session was opened before the site was made and still reads it once the
    // administrator has committed.
    EXPECT_EQ(Code(OAGetRootTrn(planner), id), host);
    EXPECT_EQ(OACloneDB(server, "plan01", QByteArray("copy-" + QByteArray(host)).constData()), 0);
  }

  // A client that speaks no TLS gets no answer.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(m_port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // Without this limit recv would block forever if the server kept the connection open and silent;
  // after 5 seconds it returns -1 and ends the loop.
  timeval wait{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  // The same hello and protocol version that the TLS test below sends, so only the missing
  // encryption sets this client apart.
  QCborMap hello;
  hello[QStringLiteral("hello")] = QStringLiteral("OrvaneOS20");
  hello[QStringLiteral("version")] = orvane::remote::kProtocolVersion;
  orvane::remote::WriteAll(fd, orvane::remote::Frame(hello));
  char buffer[256];
  QByteArray answer;
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, n);
  ::close(fd);
  // Looks for the name rather than for an empty answer, since a TLS server may send an alert
  // before it closes.
  EXPECT_FALSE(answer.contains("OrvaneOS20")) << "no hello in the clear";
  EXPECT_EQ(m_server->state(), QProcess::Running);
}

// Over TLS too the server's threads stay as they are: 200 connections, each
// making calls, read and written in the server's one watching thread.
TEST_F(TlsServerTest, TheServersThreadsStayFewWhateverItsConnections) {
  RestartServer({QStringLiteral("--max-anonymous-per-peer"), QStringLiteral("1000"), QStringLiteral("--workers"),
                 QStringLiteral("4")});
  Trust("ours");
  const qint64 pid = m_server->processId();
  // One connection with a session is made before the threads are counted, so that threads started
  // on first use are already in the figure the later counts are held against.
  const OAHandle first = Keep(OAConnectServer(Address().constData(), "OrvaneOS20"), OADisconnectServer);
  ASSERT_NE(first, OA_NULL_HANDLE) << OAGetLastConnectError();
  const OAHandle firstMeta = Keep(OASearchMeta(first, "Orvane", "2_008"), OAReleaseMeta);
  ASSERT_NE(Keep(OACreateSession(first, "planner", "plan", "plan01", firstMeta, ""), OAReleaseSession), OA_NULL_HANDLE);
  QThread::msleep(200);
  const qint64 threads = ThreadsOf(pid);

  std::vector<OAHandle> servers;
  for (int i = 0; i < 200; ++i) {
    servers.push_back(OAConnectServer(Address().constData(), "OrvaneOS20"));
    ASSERT_NE(servers.back(), OA_NULL_HANDLE) << i << ": " << OAGetLastConnectError();
  }
  // With 12 threads before, up to 16 would pass, while a thread for each connection would give
  // 212.
  EXPECT_LE(ThreadsOf(pid), threads + 4) << "200 TLS connections";
  // Each connection calls from a thread of its own, all at once.
  std::atomic<int> answered{0};
  std::atomic<qint64> most{0};
  std::vector<std::thread> callers;
  for (OAHandle server : servers)
    callers.emplace_back([&, server] {
      for (int round = 0; round < 5; ++round) {
        const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
        if (meta != OA_NULL_HANDLE && QByteArray(static_cast<const char*>(OAGetMetaName(meta))) == "Orvane") ++answered;
        OAReleaseMeta(meta);
        if (round == 2) {
          const qint64 now = ThreadsOf(pid);
          qint64 seen = most;
          // Keeps the highest count without a lock. A failed exchange loads the current value into
          // seen: with now 14 and seen 12, if another caller has stored 15, seen becomes 15 and
          // the loop ends.
          while (now > seen && !most.compare_exchange_weak(seen, now)) {
          }
        }
      }
    });
  // The callers use the counters by reference and the server handles, so they must end before the
  // counts are read and the handles released.
  for (std::thread& t : callers) t.join();
  // 200 connections times 5 rounds.
  EXPECT_EQ(answered, 1000);
  EXPECT_LE(most, threads + 4) << "200 TLS connections calling";
  for (OAHandle server : servers) OADisconnectServer(server);
}

// Clients that reset their TLS connection while the server answers them
// leave the server running (a write to such a connection fails; it kills no
// process).
TEST_F(TlsServerTest, ClientsThatResetTheirConnectionLeaveTheServerRunning) {
  // This process writes to connections the server has dropped too.
  const auto pipe = std::signal(SIGPIPE, SIG_IGN);
  // Puts the former handler back on every way out, a failed ASSERT included.
  const auto restore = qScopeGuard([&] { std::signal(SIGPIPE, pipe); });
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());  // no check of the server: only its staying up counts
  QCborMap hello;
  hello[QStringLiteral("hello")] = QStringLiteral("OrvaneOS20");
  hello[QStringLiteral("version")] = orvane::remote::kProtocolVersion;
  QByteArray hellos;
  // Fifty hellos in one write give the server answers to work on when the reset arrives.
  for (int i = 0; i < 50; ++i) hellos += orvane::remote::Frame(hello);
  int connected = 0;
  // Declared outside the loop so that a refused connect, which breaks out, leaves the count below
  // 100 for the check after it.
  for (; connected < 100; ++connected) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      break;
    }
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    if (SSL_connect(ssl) == 1) SSL_write(ssl, hellos.constData(), int(hellos.size()));
    // Lingering for zero seconds makes close() drop unsent data and reset the connection instead
    // of ending it in order.
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    // SSL_set_fd leaves the descriptor with the caller, so freeing the SSL object does not close
    // it.
    SSL_free(ssl);
    ::close(fd);
  }
  SSL_CTX_free(context);
  EXPECT_EQ(connected, 100) << "the server went";
  // False is the good result: the process is still running after 300 ms, which leaves time for a
  // late crash to show.
  ASSERT_FALSE(m_server->waitForFinished(300)) << "the server ended with " << m_server->exitCode() << ", signal "
                                               << (m_server->exitStatus() == QProcess::CrashExit);
  Trust("ours");
  const OAHandle server = Keep(OAConnectServer(Address().constData(), "OrvaneOS20"), OADisconnectServer);
  EXPECT_NE(server, OA_NULL_HANDLE) << "still serving";
}

}  // namespace
}  // namespace remote_test

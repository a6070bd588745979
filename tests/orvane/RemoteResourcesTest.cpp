// What a server process spends: memory over short connections and before a
// logon, threads whatever its connections, and password delays that hold none.

#include "RemoteFixture.h"

namespace remote_test {
namespace {

// The resident memory of a process, in kB.
qint64 ResidentKb(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// Short connections that log on and register for events leave nothing
// behind: the callback contexts of a peer go with its registration and its
// connection (in process), and the server's resident memory stays within
// 1 MB once the first connections have warmed it up (ORVANE_SOAK_CONNECTIONS
// sets their number; bench/README.md has the figure for 10 000).
TEST_F(RemoteServerTest, ShortConnectionsLeaveNoMemoryBehind) {
  {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    orvane::remote::Listener listener([](const QString&) {});
    const int64_t before = orvane::remote::Peer::EventContexts();
    listener.Serve(fds[0], false);
    RawClient raw(fds[1]);
    const qint64 server = raw.Hello();
    const auto [session, root] = raw.LogOn(server, "admin", "S3cret!");
    ASSERT_GT(session, 0);
    ASSERT_EQ(raw.Call(QStringLiteral("OARegisterEventCallback"), {session, 1})->at(0).toInteger(), 0);
    EXPECT_EQ(orvane::remote::Peer::EventContexts(), before + 1);
    ASSERT_EQ(raw.Call(QStringLiteral("OARegisterEventCallback"), {session, 0})->at(0).toInteger(), 0);
    EXPECT_EQ(orvane::remote::Peer::EventContexts(), before) << "gone with the registration";
    ASSERT_EQ(raw.Call(QStringLiteral("OARegisterEventCallback"), {session, 1})->at(0).toInteger(), 0);
    raw.Close();
    listener.Stop();
    EXPECT_EQ(orvane::remote::Peer::EventContexts(), before) << "gone with the connection";
  }
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "resident memory is not measured under AddressSanitizer: it holds freed memory back";
#endif
  // Connections that log on, register for events and go; the resident
  // memory after the first tenth of them and after the last. One worker
  // serves them, so that the malloc arenas of several threads do not enter
  // the figure.
  StopServer();
  StartServer({QStringLiteral("--workers"), QStringLiteral("1")});
  const qint64 pid = m_server->processId();
  auto soak = [&](int total) {
    std::pair<qint64, qint64> memory;
    for (int i = 1; i <= total; ++i) {
      RawClient raw(SocketPath());
      const qint64 server = raw.Hello();
      const auto [session, root] = raw.LogOn(server, "planner", "plan");
      EXPECT_GT(session, 0) << i;
      if (session <= 0) break;
      EXPECT_EQ(raw.Call(QStringLiteral("OARegisterEventCallback"), {session, 1})->at(0).toInteger(), 0);
      raw.Close();
      if (i == total / 10 || i == total) {
        QThread::msleep(200);
        (i == total ? memory.second : memory.first) = ResidentKb(pid);
      }
    }
    return memory;
  };
  // The database opens and closes with each of them: what it holds goes each time.
  const auto [reopenWarm, reopened] = soak(400);
  EXPECT_LE(reopened - reopenWarm, 1024) << reopenWarm << " kB, then " << reopened << " kB";
  // A user stays logged on throughout, as on a server in use (the database stays open).
  RawClient held(SocketPath());
  ASSERT_GT(held.LogOn(held.Hello(), "admin", "S3cret!").first, 0);
  const int total = std::max(2000, qEnvironmentVariableIntValue("ORVANE_SOAK_CONNECTIONS"));
  QElapsedTimer took;
  took.start();
  const auto [afterWarm, after] = soak(total);
  std::printf("server resident memory after %d connections %lld kB, after %d %lld kB (%.1f s)\n", total / 10,
              qint64(afterWarm), total, qint64(after), took.elapsed() / 1000.0);
  EXPECT_LE(after - afterWarm, 1024);
}

// The threads of a process.
qint64 ThreadsOf(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toLongLong();
  return -1;
}

// What a caller costs the server before it logs on, with the limits set
// small: connections of one peer not logged on, connections at once, the
// time to log on, the largest message before it, and the delays of failed
// password checks (doubling, per user and per peer, reset by a success).
TEST_F(RemoteServerTest, ACallerCostsLittleBeforeItLogsOn) {
  StopServer();
  StartServer({QStringLiteral("--max-connections"), QStringLiteral("8"), QStringLiteral("--max-anonymous-per-peer"),
               QStringLiteral("3"), QStringLiteral("--logon-timeout"), QStringLiteral("1"),
               QStringLiteral("--max-message-before-logon"), QStringLiteral("4096"), QStringLiteral("--password-delay"),
               QStringLiteral("0.3")});
  const qint64 pid = m_server->processId();
  QThread::msleep(200);  // the start's probes are gone
  const qint64 threads = ThreadsOf(pid);

  // A flood of connections that never log on: three are served, five more
  // (up to the connections at once) wait, the rest are refused at once.
  std::vector<std::unique_ptr<RawClient>> flood;
  for (int i = 0; i < 10; ++i) {
    flood.push_back(std::make_unique<RawClient>(SocketPath()));
    flood.back()->SendHello();
  }
  for (int i = 0; i < 3; ++i) EXPECT_GT(flood[i]->HelloAnswer(), 0) << i;
  for (int i = 8; i < 10; ++i) EXPECT_FALSE(flood[i]->Receive()) << i << " refused";
  for (int i = 3; i < 8; ++i) EXPECT_FALSE(flood[i]->Readable(0)) << i << " waits";
  EXPECT_LE(ThreadsOf(pid), threads + 3);
  // The served are dropped once their time to log on is over; a waiting one
  // is served meanwhile and dropped in turn, or refused past its wait.
  QElapsedTimer waited;
  waited.start();
  for (auto& c : flood)
    while (c->Receive()) {
    }
  EXPECT_LT(waited.elapsed(), 3500);
  flood.clear();
  QThread::msleep(100);
  EXPECT_LE(ThreadsOf(pid), threads);

  // Connections at once: eight, however many are logged on.
  std::vector<std::unique_ptr<RawClient>> users;
  for (int i = 0; i < 8; ++i) {
    users.push_back(std::make_unique<RawClient>(SocketPath()));
    ASSERT_GT(users.back()->LogOn(users.back()->Hello(), "planner", "plan").first, 0) << i;
  }
  RawClient ninth(SocketPath());
  EXPECT_EQ(ninth.Hello(), 0) << "refused";
  // Logged on, a connection may send large messages.
  const auto large = users[0]->Call(QStringLiteral("OAGetClassID"), {1, QString(10000, u'x')});
  ASSERT_TRUE(large) << "answered after the logon";
  users.clear();
  QThread::msleep(100);

  // Before the logon a message past the limit ends the connection at once,
  // even half sent.
  {
    RawClient half(SocketPath());
    ASSERT_GT(half.Hello(), 0);
    QByteArray frame(4, '\0');
    qToBigEndian(quint32(1 << 20), frame.data());
    ASSERT_TRUE(half.Send(frame + QByteArray(2048, 'x')));
    waited.restart();
    EXPECT_FALSE(half.Receive());
    EXPECT_LT(waited.elapsed(), 900) << "before the logon time-out";
  }

  // Password guesses, each on a connection of its own (this process is one
  // peer): each failure doubles the wait of the next check of that user or
  // from that peer; a success resets it.
  auto check = [&](const char* user, const char* password, qint64& ms) {
    RawClient guesser(SocketPath());
    const qint64 server = guesser.Hello();
    const qint64 meta = guesser.Call(QStringLiteral("OASearchMeta"), {server, "Orvane", "2_008"})->at(0).toInteger();
    waited.restart();
    const auto answer = guesser.Call(QStringLiteral("OACheckPassword"), {server, user, password, "plan01", meta});
    ms = waited.elapsed();
    return answer ? answer->at(0).toInteger() : -100;
  };
  qint64 first = 0, second = 0, third = 0, other = 0, right = 0, after = 0;
  EXPECT_EQ(check("planner", "guess1", first), OA_INVALID_PASSWORD);
  EXPECT_EQ(check("planner", "guess2", second), OA_INVALID_PASSWORD);
  EXPECT_EQ(check("planner", "guess3", third), OA_INVALID_PASSWORD);
  EXPECT_EQ(check("nobody", "guess4", other), OA_USER_NOT_FOUND);
  EXPECT_EQ(check("planner", "plan", right), 0);
  EXPECT_EQ(check("planner", "guess5", after), OA_INVALID_PASSWORD);
  EXPECT_LT(first, 300);
  EXPECT_GE(second, 300);
  EXPECT_GE(third, 600);
  EXPECT_GE(other, 1200) << "the same peer";
  EXPECT_GE(right, 2400) << "a right password waits as long";
  EXPECT_LT(after, 300) << "reset by the success";
  EXPECT_EQ(m_server->state(), QProcess::Running);
}

// The server's threads stay few whatever its connections (its workers start
// as they are needed, four at most here): 200 that only connect, then 200
// that each make call after call, interleaved, while a session stays logged
// on (its database open).
TEST_F(RemoteServerTest, TheServersThreadsStayFewWhateverItsConnections) {
  StopServer();
  StartServer({QStringLiteral("--max-anonymous-per-peer"), QStringLiteral("1000"), QStringLiteral("--workers"),
               QStringLiteral("4")});
  const qint64 pid = m_server->processId();
  RawClient held(SocketPath());
  const qint64 heldServer = held.Hello();
  ASSERT_GT(held.LogOn(heldServer, "planner", "plan").first, 0);
  QThread::msleep(200);
  const qint64 threads = ThreadsOf(pid);

  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 200; ++i) {
    idle.push_back(std::make_unique<RawClient>(SocketPath()));
    ASSERT_GT(idle.back()->Hello(), 0) << i;
  }
  EXPECT_LE(ThreadsOf(pid), threads + 4) << "200 idle connections";
  idle.clear();

  std::vector<std::unique_ptr<RawClient>> callers;
  std::vector<qint64> servers;
  for (int i = 0; i < 200; ++i) {
    callers.push_back(std::make_unique<RawClient>(SocketPath()));
    servers.push_back(callers.back()->Hello());
    ASSERT_GT(servers.back(), 0) << i;
  }
  qint64 most = 0;
  for (int round = 0; round < 10; ++round) {
    // Every client's call goes out before any answer is read: all are under way at once.
    for (size_t i = 0; i < callers.size(); ++i) {
      QCborMap request;
      request[QStringLiteral("id")] = round + 1;
      request[QStringLiteral("call")] = QStringLiteral("OASearchMeta");
      request[QStringLiteral("args")] = QCborArray{servers[i], "Orvane", "2_008"};
      ASSERT_TRUE(callers[i]->Send(orvane::remote::Frame(request)));
    }
    most = std::max(most, ThreadsOf(pid));
    for (size_t i = 0; i < callers.size(); ++i) {
      const auto answer = callers[i]->Receive();
      ASSERT_TRUE(answer) << i;
      EXPECT_EQ(answer->value(QStringLiteral("id")).toInteger(), round + 1);
      EXPECT_GT(answer->value(QStringLiteral("result")).toArray().at(0).toInteger(), 0) << "a meta handle";
    }
  }
  EXPECT_LE(most, threads + 4) << "200 connections calling";
  const auto meta = held.Call(QStringLiteral("OASearchMeta"), {heldServer, "Orvane", "2_008"});
  ASSERT_TRUE(meta);
  EXPECT_GT(meta->at(0).toInteger(), 0) << "the session's connection is still served";
}

// A logged-on client is answered while 50 connections wait out the delays of
// their password checks: the delays hold none of the threads that answer.
TEST_F(RemoteServerTest, PasswordDelaysHoldNoThreadThatAnswers) {
  StopServer();
  StartServer({QStringLiteral("--max-anonymous-per-peer"), QStringLiteral("1000"), QStringLiteral("--password-delay"),
               QStringLiteral("3"), QStringLiteral("--workers"), QStringLiteral("4")});
  RawClient user(SocketPath());
  const qint64 server = user.Hello();
  const auto [session, root] = user.LogOn(server, "planner", "plan");
  ASSERT_GT(session, 0);
  const qint64 meta = user.Call(QStringLiteral("OASearchMeta"), {server, "Orvane", "2_008"})->at(0).toInteger();
  // One failure: every later check from this process waits 3 s.
  ASSERT_EQ(user.Call(QStringLiteral("OACheckPassword"), {server, "nobody", "guess", "plan01", meta})->at(0).toInteger(),
            OA_USER_NOT_FOUND);
  std::vector<std::unique_ptr<RawClient>> guessers;
  for (int i = 0; i < 50; ++i) {
    auto& g = guessers.emplace_back(std::make_unique<RawClient>(SocketPath()));
    const qint64 s = g->Hello();
    ASSERT_GT(s, 0) << i;
    const qint64 m = g->Call(QStringLiteral("OASearchMeta"), {s, "Orvane", "2_008"})->at(0).toInteger();
    QCborMap request;
    request[QStringLiteral("id")] = 99;
    request[QStringLiteral("call")] = QStringLiteral("OACheckPassword");
    request[QStringLiteral("args")] = QCborArray{s, "nobody", QStringLiteral("guess%1").arg(i), "plan01", m};
    ASSERT_TRUE(g->Send(orvane::remote::Frame(request)));
  }
  // The user's calls are answered while every guess still waits.
  for (int i = 0; i < 20; ++i) {
    const auto code = user.Call(QStringLiteral("OAGetMetaName"), {meta});
    ASSERT_TRUE(code) << i;
    EXPECT_EQ(code->at(0).toString(), QStringLiteral("Orvane"));
  }
  int waiting = 0;
  for (auto& g : guessers) waiting += g->Readable(0) ? 0 : 1;
  EXPECT_EQ(waiting, 50) << "answered before their delay was over";
  // Each guess is answered once its delay is over.
  for (auto& g : guessers) {
    const auto answer = g->Receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value(QStringLiteral("result")).toArray().at(0).toInteger(), OA_USER_NOT_FOUND);
  }
  EXPECT_EQ(m_server->state(), QProcess::Running);
}

}  // namespace
}  // namespace remote_test

// Clients and servers that die: locks a dead client held, a lost server, a
// server killed during a commit and a commit whose answer was lost.

#include "RemoteFixture.h"

namespace remote_test {
namespace {

// A client that goes leaves nothing behind: its transaction is rolled back,
// its lock ends at once and its session leaves the connected users.
TEST_F(RemoteServerTest, AClientThatDiesLeavesNoLockBehind) {
  const OAHandle planner = Session("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  auto raw = std::make_unique<RawClient>(SocketPath());
  const qint64 server = raw->Hello();
  const auto [session, root] = raw->LogOn(server, "admin", "S3cret!");
  const qint64 work = raw->Call(QStringLiteral("OAStartTransaction"), {root, OA_TRN_READ_WRITE, "x"})->at(0).toInteger();
  ASSERT_EQ(raw->Call(QStringLiteral("OALockTable"), {work, 600, "BOSite"})->at(0).toInteger(), 0);
  const OAHandle mine = Start(OAGetRootTrn(planner));
  ASSERT_EQ(OALockTable(mine, OA_NULL_HANDLE, 15, "BOSite"), OA_LOCK_REFUSED);
  int32_t count = 0;
  EXPECT_EQ(Texts(OAGetConnectedUsers(planner, ovapiFalse, ovapiTrue, &count), count), QStringList{"admin"});

  raw.reset();  // as the kernel closes a killed process's socket
  QElapsedTimer waited;
  waited.start();
  int32_t status = OA_LOCK_REFUSED;
  while ((status = OALockTable(mine, OA_NULL_HANDLE, 15, "BOSite")) == OA_LOCK_REFUSED && waited.elapsed() < 1000)
    QThread::msleep(10);
  EXPECT_EQ(status, 0) << "the lock within a second";
  EXPECT_LT(waited.elapsed(), 1000);
  // The session goes after its transactions, so it may still be listed a moment after the lock.
  auto connected = [&] { return Texts(OAGetConnectedUsers(planner, ovapiFalse, ovapiTrue, &count), count); };
  while (!connected().isEmpty() && waited.elapsed() < 1000) QThread::msleep(10);
  EXPECT_TRUE(connected().isEmpty()) << "the session within a second";
}

// A server that dies: the sessions get the communication failure within a
// second, and the calls answer that the server is down.
TEST_F(RemoteServerTest, AServerThatDiesIsAConnectionLost) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  CallbackLog log;
  ASSERT_EQ(OARegisterEventCallback(admin, &CallbackLog::Callback, &log), 0);
  const OAHandle root = OAGetRootTrn(admin);
  ::kill(pid_t(m_server->processId()), SIGKILL);
  QElapsedTimer waited;
  waited.start();
  EXPECT_EQ(log.WaitFor(1, 1000), QStringList{QStringLiteral("%1:0:").arg(ovapievCommunicationFailure)});
  EXPECT_LT(waited.elapsed(), 1000);
  EXPECT_EQ(OAStartTransaction(root, OA_TRN_READ_WRITE, "x"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetClassID(admin, "BOSite"), OA_INVALID_CLASS_ID);
  EXPECT_EQ(OALockDatabase(root, OA_NULL_HANDLE, 1), OA_COMMUNICATION_EXCEPTION);
  m_server->waitForFinished(5000);
  m_server.reset();
  // Released all the same.
  EXPECT_EQ(OARegisterEventCallback(admin, nullptr, nullptr), OA_COMMUNICATION_EXCEPTION);
}

// A client process of its own (this program, run for the test below): it
// logs on over the socket ORVANE_TEST_SOCKET names, locks the sites, says
// "locked" and waits to be killed.
TEST_F(RemoteServerTest, HoldsALockUntilKilledWhenItsTestRunsIt) {
  const QByteArray socket = qgetenv("ORVANE_TEST_SOCKET");
  if (socket.isEmpty()) GTEST_SKIP() << "run by AKilledClientProcessLeavesNoLockBehind";
  const OAHandle server = OAConnectServer("unix:" + socket, "OrvaneOS20");
  ASSERT_NE(server, OA_NULL_HANDLE);
  const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
  const OAHandle session = OACreateSession(server, "admin", "S3cret!", "plan01", meta, "");
  ASSERT_NE(session, OA_NULL_HANDLE);
  const OAHandle work = OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "held");
  ASSERT_EQ(OALockTable(work, OA_NULL_HANDLE, 600, "BOSite"), 0);
  std::printf("locked\n");
  std::fflush(stdout);
  QThread::sleep(60);
}

// kill -9 of a client process that holds a table lock: another client gets
// the lock within a second.
TEST_F(RemoteServerTest, AKilledClientProcessLeavesNoLockBehind) {
  const OAHandle planner = Session("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  QProcess client;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ORVANE_TEST_SOCKET"), SocketPath());
  client.setProcessEnvironment(env);
  client.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
               {QStringLiteral("--gtest_filter=RemoteServerTest.HoldsALockUntilKilledWhenItsTestRunsIt")});
  ASSERT_TRUE(client.waitForStarted(5000));
  QByteArray said;
  while (!said.contains("locked") && client.waitForReadyRead(10000)) said += client.readAllStandardOutput();
  ASSERT_TRUE(said.contains("locked")) << said.constData();
  const OAHandle mine = Start(OAGetRootTrn(planner));
  ASSERT_EQ(OALockTable(mine, OA_NULL_HANDLE, 15, "BOSite"), OA_LOCK_REFUSED);

  ::kill(pid_t(client.processId()), SIGKILL);
  QElapsedTimer waited;
  waited.start();
  int32_t status = OA_LOCK_REFUSED;
  while ((status = OALockTable(mine, OA_NULL_HANDLE, 15, "BOSite")) == OA_LOCK_REFUSED && waited.elapsed() < 1000)
    QThread::msleep(10);
  EXPECT_EQ(status, 0) << "the lock within a second";
  EXPECT_LT(waited.elapsed(), 1000);
  client.waitForFinished(5000);
}

// kill -9 of the server while a client commits 10 000 new objects: the client
// hears of the lost connection, and after a restart the commit is there whole
// or not at all.
TEST_F(RemoteServerTest, AServerKilledDuringACommitLeavesItWholeOrNotAtAll) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  CallbackLog log;
  ASSERT_EQ(OARegisterEventCallback(admin, &CallbackLog::Callback, &log), 0);
  const OAHandle work = Start(OAGetRootTrn(admin));
  for (int i = 0; i < 10000; ++i) {
    int32_t id = 0;
    ASSERT_EQ(CreateSite(work, QByteArray("Killed-" + QByteArray::number(i)).constData(), &id), 0);
  }
  std::atomic<int32_t> committed{1};
  std::thread commit([&] { committed = OACommit(work, ovapicfNormal, 0, nullptr, 0); });
  QThread::msleep(15);
  ::kill(pid_t(m_server->processId()), SIGKILL);
  m_server->waitForFinished(5000);
  const QStringList lost = log.WaitFor(1, 1000);
  EXPECT_TRUE(lost.contains(QStringLiteral("%1:0:").arg(ovapievCommunicationFailure))) << lost.join(u' ').toStdString();

  // The commit asks the server that comes back what became of it.
  StartServer();
  commit.join();
  const OAHandle again = Session("admin", "S3cret!");
  ASSERT_NE(again, OA_NULL_HANDLE);
  const OAString fields[] = {"code"};
  const OAHandle cursor = Keep(OACreateCursor(OAGetRootTrn(again), "BOSite", fields, 1, nullptr, OA_NULL_HANDLE),
                               OAReleaseCursor);
  ASSERT_NE(cursor, OA_NULL_HANDLE);
  int killed = 0;
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == OA_OK)
    if (Text(record.values[0].value.asString).startsWith(u"Killed-")) ++killed;
  EXPECT_TRUE(killed == 0 || killed == 10000) << killed << " of the 10 000 objects";
  EXPECT_EQ(committed.load() == OA_OK, killed == 10000) << committed.load();
  std::printf("the commit (status %d) is %s\n", int(committed.load()), killed ? "there" : "not there");
}

// kill -9 of the server in the middle of a client's commits, at a moment that
// varies from round to round, then a restart on the same data: the status of
// the commit under way is 0 exactly when its objects are stored, the failure
// of a transaction the server no longer has otherwise, never -5 once the
// server answers again.
TEST_F(RemoteServerTest, ACommitWhoseAnswerWasLostIsReportedAsTheDatabaseHoldsIt) {
  constexpr int kRounds = 20, kObjects = 100;
  auto code = [](int round, int commit, int k) { return QStringLiteral("R%1-%2-%3").arg(round).arg(commit).arg(k).toUtf8(); };
  int landed = 0, notLanded = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const OAHandle admin = Session("admin", "S3cret!");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    const OAHandle root = OAGetRootTrn(admin);
    std::atomic<bool> committing{false}, killed{false};
    int last = -1;  // the last commit asked for, and its status
    int32_t lastStatus = OA_OK;
    std::thread client([&] {
      for (int n = 0; n < 1000 && !killed; ++n) {
        const OAHandle work = OAStartTransaction(root, OA_TRN_READ_WRITE, "work");
        if (work == OA_NULL_HANDLE) return;
        for (int k = 0; k < kObjects; ++k) {
          int32_t id = 0;
          if (CreateSite(work, code(round, n, k).constData(), &id) != OA_OK) return;
        }
        last = n;
        committing = true;
        lastStatus = OACommit(work, ovapicfNormal, 0, nullptr, 0);
        OAReleaseTransaction(work);
      }
    });
    // The kill falls 0 to 0.95 ms into the first commit, or after it.
    QElapsedTimer waited;
    waited.start();
    while (!committing && waited.elapsed() < 10000) QThread::usleep(20);
    QThread::usleep(50 * round);
    ::kill(pid_t(m_server->processId()), SIGKILL);
    killed = true;
    m_server->waitForFinished(5000);
    StartServer();
    client.join();
    ASSERT_GE(last, 0);
    EXPECT_NE(lastStatus, OA_COMMUNICATION_EXCEPTION);
    EXPECT_TRUE(lastStatus == OA_OK || lastStatus == OA_INVALID_HANDLE) << lastStatus;

    const OAHandle again = Session("admin", "S3cret!");
    ASSERT_NE(again, OA_NULL_HANDLE);
    const OAString fields[] = {"code"};
    const OAHandle cursor = Keep(OACreateCursor(OAGetRootTrn(again), "BOSite", fields, 1, nullptr, OA_NULL_HANDLE),
                                 OAReleaseCursor);
    ASSERT_NE(cursor, OA_NULL_HANDLE);
    std::map<int, int> stored;  // objects per commit of this round
    const QString prefix = QStringLiteral("R%1-").arg(round);
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == OA_OK) {
      const QString c = Text(record.values[0].value.asString);
      if (c.startsWith(prefix)) ++stored[c.mid(prefix.size()).section(u'-', 0, 0).toInt()];
    }
    for (int n = 0; n < last; ++n) EXPECT_EQ(stored[n], kObjects) << "commit " << n;
    EXPECT_EQ(stored[last], lastStatus == OA_OK ? kObjects : 0) << "the last commit, status " << lastStatus;
    EXPECT_EQ(stored.count(last + 1), 0u);
    ++(stored[last] ? landed : notLanded);
  }
  std::printf("the last commits of the rounds: %d landed, %d did not\n", landed, notLanded);
}

}  // namespace
}  // namespace remote_test

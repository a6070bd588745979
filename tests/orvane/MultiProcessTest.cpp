// Two orvane-server processes on one database: what one caches follows the
// other's commits, from its sessions' next call on.

#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <array>
#include <atomic>
#include <functional>
#include <thread>

#include "OrvaneFixture.h"
#include "ReceivedEvents.h"
#include "orvane/api/OrvaneArguments.h"
#include "orvane/server/Jobs.h"

namespace multi_test {

// Beside the small plan: an order of an item, and an event whose service runs 2 000 steps of 10 ms (20 s) unless stopped.
constexpr int32_t kItem = 50, kOrder = 80, kLongEvent = 90;
const QByteArray kMoreData = R"(
BOPurchaseOrder id=80 code="PO1" warehouseItemP=50 quantity=1 status=1 dueDate=4102444800
BOServiceEvent id=90 code="LONG" ServiceName="Demo: Progress" ownerName="admin"
BOEventParameter id=91 serviceEventP=90 number=0 value="2000"
)";

// The SQLite store reuses a read transaction for up to 50 ms: past that, a
// read sees what other writers committed.
constexpr int kReadHoldMs = 60;

OAField Int(int32_t type, int32_t value) {
  OAField f{};
  f.type = type;
  f.value.asInt = value;
  return f;
}
OAField Real(double value) {
  OAField f{};
  f.type = OA_TYPE_DOUBLE;
  f.value.asDouble = value;
  return f;
}
OAField Str(const char* value) {
  OAField f{};
  f.type = OA_TYPE_STRING;
  f.value.asString = value;
  return f;
}

class MultiProcessTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
#ifndef ORVANE_SERVER_PATH
    GTEST_SKIP() << "no orvane-server to run";
#else
    QString error;
    ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                  QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("plan01"),
                  WriteFile(QStringLiteral("plan.txt"), QByteArray(kPlanData) + kMoreData), kPlanPasswords, &error),
              0)
        << error.toStdString();
    for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(StartServer(i));
#endif
  }
  // The handles first, then the servers, then what the fixture made.
  void TearDown() override {
    ReleaseOpened();
    for (auto& server : m_servers)
      if (server && server->state() != QProcess::NotRunning) {
        server->terminate();
        EXPECT_TRUE(server->waitForFinished(20000));
      }
    OrvaneFixture::TearDown();
  }

  QString Socket(int i) const { return m_dir.filePath(QStringLiteral("run/server%1.sock").arg(i)); }
  QByteArray Host(int i) const { return "unix:" + QFile::encodeName(Socket(i)); }

  void StartServer(int i) {
#ifdef ORVANE_SERVER_PATH
    auto& server = m_servers[size_t(i)];
    server = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_DATA_DIR"), DataDir());
    server->setProcessEnvironment(env);
    server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server->start(QStringLiteral(ORVANE_SERVER_PATH), {QStringLiteral("--socket"), Socket(i)});
    ASSERT_TRUE(server->waitForStarted(5000));
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      const OAHandle probe = QFileInfo::exists(Socket(i)) ? OAConnectServer(Host(i).constData(), "OrvaneOS20") : 0;
      if (probe != OA_NULL_HANDLE) {
        OADisconnectServer(probe);
        break;
      }
      ASSERT_EQ(server->state(), QProcess::Running) << "the server stopped at its start";
      ASSERT_LT(waited.elapsed(), 10000) << "the server does not listen";
      QThread::msleep(10);
    }
#endif
  }

  // A session on the database through server i.
  OAHandle LogOnAt(int i, const char* user = "admin", const char* password = "S3cret!",
                   const char* database = "plan01") {
    const OAHandle server = Keep(OAConnectServer(Host(i).constData(), "OrvaneOS20"), OADisconnectServer);
    EXPECT_NE(server, OA_NULL_HANDLE);
    const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
    const OAHandle session = Keep(OACreateSession(server, user, password, database, meta, ""), OAReleaseSession);
    EXPECT_NE(session, OA_NULL_HANDLE) << OAGetLastSessionError();
    return session;
  }

  // Writes and commits in a new transaction of the session: the commit's status.
  static int32_t Commit(OAHandle session, const std::function<void(OAHandle)>& change) {
    const OAHandle t = OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "change");
    change(t);
    const int32_t status = OACommit(t, ovapicfNormal, 0, nullptr, 0);
    OAReleaseTransaction(t);
    return status;
  }
  // A new site through the session: the commit's status.
  static int32_t CreateSite(OAHandle session, const char* code) {
    return Commit(session, [&](OAHandle t) {
      const OAFieldEx value = {"code", Str(code)};
      int32_t id = 0;
      ASSERT_EQ(OACreateObject(t, "BOSite", &value, 1, &id), OA_OK);
    });
  }
  static int32_t SetStatus(OAHandle t, int32_t id, const char* field, OAField value) {
    const OAHandle object = OAGetObject(t, id);
    const OAFieldEx f = {field, value};
    const int32_t status = object ? OASetValues(object, &f, 1) : int32_t(OA_RECORD_NOT_FOUND);
    OAReleaseObject(object);
    return status;
  }
  static int32_t Destroy(OAHandle t, int32_t id) {
    const OAHandle object = OAGetObject(t, id);
    const int32_t status = object ? OADestroyObject(object) : int32_t(OA_RECORD_NOT_FOUND);
    OAReleaseObject(object);
    return status;
  }
  // The errors recorded since last asked, as "code:record".
  static QStringList Errors(OAHandle t) {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(t, &count);
    QStringList out;
    for (int32_t i = 0; i < count; ++i) out << QStringLiteral("%1:%2").arg(errors[i].code).arg(errors[i].recordId);
    return out;
  }
  static void Set(OAHandle t, int32_t id, const char* field, OAField value) {
    const OAHandle object = OAGetObject(t, id);
    const OAFieldEx f = {field, value};
    ASSERT_EQ(OASetValues(object, &f, 1), OA_OK) << field;
    OAReleaseObject(object);
  }
  // A number field as the session's root reads it now; -1 when it cannot be read.
  static int64_t Read(OAHandle session, int32_t id, const char* field) {
    const OAHandle object = OAGetObject(OAGetRootTrn(session), id);
    const OAString names[] = {field};
    const OAField* values = nullptr;
    int64_t out = -1;
    if (OAGetValues(object, names, 1, &values) == OA_OK && values)
      out = values[0].type == OA_TYPE_DOUBLE ? int64_t(values[0].value.asDouble) : values[0].value.asInt;
    OAReleaseObject(object);
    return out;
  }

  std::array<std::unique_ptr<QProcess>, 2> m_servers;
};

TEST_F(MultiProcessTest, ASignalIsReadAgainAfterTheOtherServersCommitOfWhatItRead) {
  const OAHandle a = LogOnAt(0), b = LogOnAt(1);
  ASSERT_TRUE(a && b);
  Received received;
  ASSERT_EQ(OARegisterEventCallback(a, &Received::Callback, &received), OA_OK);
  // Two sites are stored: not above 2.
  const OAArgumentValue args[] = {orvane::args::Text("BOSite"), orvane::args::Int(2)};
  const OAHandle signal = Keep(OAInstanciateSignal(a, "Demo: object count above", args, 2, 900, OA_NULL_HANDLE),
                               OAReleaseSignal);
  ASSERT_NE(signal, OA_NULL_HANDLE);
  ASSERT_EQ(OASetSignalSendEvent(signal, ovapiTrue), OA_OK);
  ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK);
  ASSERT_EQ(OAIsSignalRaised(signal), ovapiFalse);

  // A third site through the other server, once it has seen the signal's
  // instance (whose id it would take otherwise); the signal's next check
  // would be in 15 minutes.
  QThread::msleep(kReadHoldMs);
  ASSERT_EQ(CreateSite(b, "East"), OA_OK);
  QThread::msleep(kReadHoldMs);
  EXPECT_EQ(OAIsSignalRaised(signal), ovapiTrue);
  ASSERT_TRUE(received.WaitFor(1));
  EXPECT_EQ(received.events[0].code, OA_EVENT_SIGNAL_RAISED);

  // A commit elsewhere of what the reading did not read moves nothing.
  ASSERT_EQ(Commit(b, [](OAHandle t) { Set(t, kItem, "safetyStock", Real(2)); }), OA_OK);
  QThread::msleep(kReadHoldMs);
  EXPECT_EQ(OAIsSignalRaised(signal), ovapiTrue);
  EXPECT_FALSE(received.WaitFor(2, 1));
}

// Two sessions' conflicting commits, one through each server: the second
// gets 1038 naming the object and stores nothing, its changes kept for a retry.
TEST_F(MultiProcessTest, TheSecondOfTwoConflictingCommitsThroughTheOtherServerGets1038AndStoresNothing) {
  struct Case {
    const char* name;
    std::function<int32_t(OAHandle)> first, second;
    int32_t conflictRecord;
  };
  const Case cases[] = {
      {"both change a field", [](OAHandle t) { return SetStatus(t, 21, "description", Str("first")); },
       [](OAHandle t) { return SetStatus(t, 21, "code", Str("second")); }, 21},
      {"destroyed, then changed", [](OAHandle t) { return Destroy(t, 51); },
       [](OAHandle t) { return SetStatus(t, 51, "code", Str("second")); }, 51},
      {"changed, then destroyed", [](OAHandle t) { return SetStatus(t, 51, "code", Str("first")); },
       [](OAHandle t) { return Destroy(t, 51); }, 51},
      {"a reference to an object the first destroyed", [](OAHandle t) { return Destroy(t, 22); },
       [](OAHandle t) { return SetStatus(t, 51, "siteP", Int(OA_TYPE_REFERENCE, 22)); }, 51},
      {"destroying an object the first refers to",
       [](OAHandle t) { return SetStatus(t, 51, "siteP", Int(OA_TYPE_REFERENCE, 22)); },
       [](OAHandle t) { return Destroy(t, 22); }, 22},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a database of its own.
    const QByteArray name = "case" + QByteArray::number(++number);
    QString error;
    ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                  QStringLiteral("Orvane"), QStringLiteral("2_008"), QString::fromLatin1(name),
                  WriteFile(QStringLiteral("plan.txt"), kPlanData), kPlanPasswords, &error),
              0)
        << error.toStdString();
    const OAHandle a = LogOnAt(0, "admin", "S3cret!", name.constData());
    const OAHandle b = LogOnAt(1, "admin", "S3cret!", name.constData());
    ASSERT_TRUE(a && b);
    const OAHandle one = Keep(OAStartTransaction(OAGetRootTrn(a), OA_TRN_READ_WRITE, "one"), OAReleaseTransaction);
    const OAHandle two = Keep(OAStartTransaction(OAGetRootTrn(b), OA_TRN_READ_WRITE, "two"), OAReleaseTransaction);
    ASSERT_EQ(c.first(one), OA_OK);
    ASSERT_EQ(c.second(two), OA_OK);
    const OAFieldEx code = {"code", Str("Extra")};
    int32_t extra = -1;
    ASSERT_EQ(OACreateObject(two, "BOItem", &code, 1, &extra), OA_OK);

    ASSERT_EQ(OACommit(one, ovapicfWithRestart, 0, nullptr, 0), OA_OK);
    EXPECT_EQ(OACommit(two, ovapicfWithRestart, 0, nullptr, 0), OA_COMMIT_CONFLICT);
    EXPECT_EQ(Errors(two), QStringList{QStringLiteral("1038:%1").arg(c.conflictRecord)});
    QThread::msleep(kReadHoldMs);
    EXPECT_EQ(Read(a, extra, "id"), -1) << "nothing of the failed commit is stored";
    EXPECT_EQ(Read(b, extra, "id"), -1) << "nothing of the failed commit is stored";
    const OAHandle kept = OAGetObject(two, extra);
    EXPECT_NE(kept, OA_NULL_HANDLE) << "kept for a retry";
    OAReleaseObject(kept);
  }
}

// Record ids come from memory: once a server has seen the other's commit,
// it hands out none the other took.
TEST_F(MultiProcessTest, CreatesThroughBothServersInTurnTakeIdsTheOtherDidNot) {
  const OAHandle sessions[] = {LogOnAt(0), LogOnAt(1)};
  ASSERT_TRUE(sessions[0] && sessions[1]);
  for (int i = 0; i < 6; ++i) {
    QThread::msleep(kReadHoldMs);
    EXPECT_EQ(CreateSite(sessions[i % 2], QStringLiteral("Site %1").arg(i).toUtf8().constData()), OA_OK) << i;
  }
}

// The other server clears the item's flag (as its requirements run would)
// just before this server commits a change of the item's order: the flag
// must be set again, not read from before the other commit.
TEST_F(MultiProcessTest, ACommitFlagsTheItemAgainThatTheOtherServerJustCleared) {
  const OAHandle a = LogOnAt(0), b = LogOnAt(1);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(Commit(a, [](OAHandle t) { Set(t, kItem, "netChange", Int(OA_TYPE_BOOLEAN, 1)); }), OA_OK);
  QThread::msleep(kReadHoldMs);
  // This server's store reads: a read transaction starts here.
  ASSERT_EQ(Read(a, kItem, "netChange"), 1);
  ASSERT_EQ(Commit(b, [](OAHandle t) { Set(t, kItem, "netChange", Int(OA_TYPE_BOOLEAN, 0)); }), OA_OK);
  ASSERT_EQ(Commit(a, [](OAHandle t) { Set(t, kOrder, "quantity", Real(5)); }), OA_OK);
  QThread::msleep(kReadHoldMs);
  EXPECT_EQ(Read(b, kItem, "netChange"), 1);
  EXPECT_EQ(Read(a, kItem, "netChange"), 1);
  EXPECT_EQ(Read(b, kOrder, "quantity"), 5);
}

// A run on one server, stopped through the other: the run stops there.
TEST_F(MultiProcessTest, AStopAskedThroughTheOtherServerStopsTheRun) {
  const OAHandle a = LogOnAt(0), b = LogOnAt(1);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(Commit(a, [](OAHandle t) { Set(t, kLongEvent, "realTimeStart", Int(OA_TYPE_BOOLEAN, 1)); }), OA_OK);
  ASSERT_EQ(Read(a, kLongEvent, "realTimeStatus"), orvane::kEventRunning);
  QThread::msleep(kReadHoldMs);
  ASSERT_EQ(Read(b, kLongEvent, "realTimeStop"), 1);
  ASSERT_EQ(Commit(b, [](OAHandle t) { Set(t, kLongEvent, "realTimeStop", Int(OA_TYPE_BOOLEAN, 1)); }), OA_OK);
  QThread::msleep(kReadHoldMs);
  // The run ends stopped within a few steps, long before its 20 s.
  QElapsedTimer waited;
  waited.start();
  while (Read(a, kLongEvent, "status") == orvane::kRunNever && waited.elapsed() < 10000) QThread::msleep(20);
  EXPECT_EQ(Read(a, kLongEvent, "status"), orvane::kRunStopped);
  EXPECT_EQ(Read(a, kLongEvent, "realTimeStatus"), orvane::kEventStopped);
  EXPECT_LT(waited.elapsed(), 10000);
}

// A server killed with SIGKILL while its client commits: every commit it
// answered is stored, the one under way whole or not at all, and the other
// server goes on with the database.
TEST_F(MultiProcessTest, AServerKilledDuringCommitsLosesNothingItCommitted) {
  const OAHandle a = LogOnAt(0), b = LogOnAt(1);
  ASSERT_TRUE(a && b);
  // The order's quantity counts the commits; its code names the last one.
  std::atomic<bool> killed{false};
  std::thread killer([&] {
    QThread::msleep(300);
    m_servers[1]->kill();  // SIGKILL
    killed = true;
  });
  int committed = 0;
  int32_t status = OA_OK;
  while (status == OA_OK && committed < 100000) {
    // The writes fail too once the server is gone; then so does the commit.
    status = Commit(b, [&](OAHandle t) {
      const QByteArray code = "commit " + QByteArray::number(committed + 1);
      SetStatus(t, kOrder, "quantity", Real(committed + 1));
      SetStatus(t, kOrder, "code", Str(code.constData()));
    });
    if (status == OA_OK) ++committed;
  }
  killer.join();
  ASSERT_TRUE(killed);
  m_servers[1]->waitForFinished(5000);
  EXPECT_NE(status, OA_OK) << "the commits went on past the kill";
  EXPECT_GT(committed, 0);
  QThread::msleep(kReadHoldMs);
  const int64_t stored = Read(a, kOrder, "quantity");
  EXPECT_TRUE(stored == committed || stored == committed + 1) << stored << " stored, " << committed << " answered";
  // Both fields of the last commit, or neither.
  const OAHandle object = OAGetObject(OAGetRootTrn(a), kOrder);
  const OAString names[] = {"code"};
  const OAField* values = nullptr;
  ASSERT_EQ(OAGetValues(object, names, 1, &values), OA_OK);
  EXPECT_EQ(Text(values[0].value.asString), QStringLiteral("commit %1").arg(stored));
  OAReleaseObject(object);
  // The other server commits on.
  ASSERT_EQ(Commit(a, [](OAHandle t) { Set(t, kOrder, "quantity", Real(1e6)); }), OA_OK);
  EXPECT_EQ(Read(a, kOrder, "quantity"), 1000000);
}

// A user made administrator through the other server is one here from the next call on.
TEST_F(MultiProcessTest, AnAdministratorMadeThroughTheOtherServerMayChangeTheSecurityClassesHere) {
  const OAHandle a = LogOnAt(0, "planner", "plan"), b = LogOnAt(1);
  ASSERT_TRUE(a && b);
  // Access rights are the administrators' to change.
  const auto changeRight = [&] {
    const OAHandle t = OAStartTransaction(OAGetRootTrn(a), OA_TRN_READ_WRITE, "try");
    const OAHandle right = OAGetObject(t, 11);
    const OAFieldEx access = {"access", Int(OA_TYPE_INTEGER, 1)};
    const int32_t status = OASetValues(right, &access, 1);
    OAReleaseObject(right);
    OARollback(t);
    OAReleaseTransaction(t);
    return status;
  };
  ASSERT_EQ(changeRight(), OA_ACCESS_DENIED);
  ASSERT_EQ(Commit(b, [](OAHandle t) { Set(t, 2, "isAdmin", Int(OA_TYPE_BOOLEAN, 1)); }), OA_OK);
  QThread::msleep(kReadHoldMs);
  EXPECT_EQ(changeRight(), OA_OK);
}

}  // namespace multi_test

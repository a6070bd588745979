/*
 * Drives the client's C interface against the server embedded in the same process, from connecting
 * and making databases to logging on, checking passwords, receiving events and keeping files
 * private. Tests on the fixture mostly build a plan database, take handles for a server, a schema
 * and a session, and compare the statuses that come back. The embedded server and the environment
 * variables belong to the whole process, so a test that stops the server or points it elsewhere
 * affects what follows until the server is started again. Restarting the server also closes its
 * databases and forgets the passwords that passed, which the tests of slow password checks use to
 * begin from a known state. Callback and password tests run calls on several threads and wait with
 * barriers, condition variables or deadlines.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <tuple>

#include "orvane/server/PasswordProcess.h"
#include "tests/orvane/OrvaneFixture.h"

using ServerTest = OrvaneFixture;

namespace {

// Creates an object of the class with the code and commits it: 0, or the first status that is not.
int32_t CommitNewObject(OAHandle trn, const char* cls, const char* value) {
  // The braces zero the members not set below. The value keeps the caller's pointer, so the text
  // must live until the create returns.
  OAFieldEx code{};
  code.name = "code";
  code.field.type = OA_TYPE_STRING;
  code.field.value.asString = value;
  int32_t id = 0;
  const int32_t status = OACreateObject(trn, cls, &code, 1, &id);
  // A failed create returns its own status and nothing is committed; otherwise the status of the
  // commit is the answer.
  return status != 0 ? status : OACommit(trn, ovapicfNormal, 0, nullptr, 0);
}

}  // namespace

// An empty or null host means this machine, as does "localhost" in whatever case. Another host and
// an unknown server name are refused with the same error.
TEST_F(ServerTest, ConnectsOnlyToTheLocalServerByName) {
  struct Case {
    const char* host;
    const char* server;
    int32_t error;
  };
  for (const Case& c : {Case{"", "OrvaneOS20", 0}, Case{"localhost", "OrvaneOS20", 0},
                        Case{"LocalHost", "OrvaneOS20", 0}, Case{nullptr, "OrvaneOS20", 0},
                        Case{"planning.example.com", "OrvaneOS20", OA_INVALID_HOST},
                        Case{"", "OtherServer", OA_INVALID_HOST}}) {
    const OAHandle server = Keep(OAConnectServer(c.host, c.server), OADisconnectServer);
    // The connect returns a handle and no status, so the reason for a refusal is read here, before
    // the disconnect below.
    EXPECT_EQ(OAGetLastConnectError(), c.error) << (c.host ? c.host : "(null)") << " " << c.server;
    // A handle and an error exclude each other: error 0 must come with a handle, any other with
    // the null handle.
    EXPECT_EQ(server != OA_NULL_HANDLE, c.error == 0);
    if (server) {
      EXPECT_EQ(OADisconnectServer(server), 0);
    }
  }
}

TEST_F(ServerTest, ListsBothSchemaVersionsAndFindsOnlyThose) {
  const OAHandle server = Connect();
  int32_t count = 0;
  // The array belongs to the library and is not freed here; the second listing below must give the
  // same address.
  const OAHandle* metas = OAGetAvailableMetas(server, &count);
  ASSERT_EQ(count, 2);
  QStringList found;
  for (int32_t i = 0; i < count; ++i)
    found << Text(OAGetMetaName(metas[i])) + u'/' + Text(OAGetMetaVersion(metas[i]));
  // The order counts too: 2_008 comes before 2_005.
  EXPECT_EQ(found, QStringList({"Orvane/2_008", "Orvane/2_005"}));
  EXPECT_EQ(OAGetAvailableMetas(server, &count), metas) << "listing again gives the same handles";

  EXPECT_NE(Keep(OASearchMeta(server, "Orvane", "2_005"), OAReleaseMeta), OA_NULL_HANDLE);
  EXPECT_EQ(OASearchMeta(server, "Orvane", "9_999"), OA_NULL_HANDLE);
  EXPECT_EQ(OASearchMeta(server, "Other", "2_008"), OA_NULL_HANDLE);

  // The list itself goes with the server too.
  const OAHandle listed = metas[0];
  // The first handle was copied out of the array before this call, because the array may not be
  // read once its server has gone.
  EXPECT_EQ(OADisconnectServer(server), 0);
  EXPECT_EQ(OAGetMetaName(listed), nullptr) << "listed schemas go with their server";
  EXPECT_EQ(OAGetAvailableMetas(server, &count), nullptr);
  // The count was 2 from the listing before, so 0 shows that a failed call writes it too.
  EXPECT_EQ(count, 0);
  // The handle died with the first disconnect; a second one is answered with a status.
  EXPECT_EQ(OADisconnectServer(server), OA_INVALID_HANDLE);
}

TEST_F(ServerTest, CreatesDatabasesOnlyByTheExplicitCallAndOnlyInsideTheDataFolder) {
  const OAHandle server = Connect();
  const OAHandle meta = Meta(server);
  // Starts at -1 so that the 0 expected below must have been written by the call.
  int32_t count = -1;
  EXPECT_EQ(OAGetAvailableDatabases(server, meta, &count), nullptr);
  EXPECT_EQ(count, 0);

  // The administrator's password comes from the setting's file, or no database is made.
  qunsetenv("ORVANE_PASSWORDS_FILE");
  EXPECT_NE(OACreateEmptyDB(server, meta, "plan01", "ENU"), 0) << "no password for the administrator";
  // A line holds a user, a tab and a password. This file names the planner alone, so it is
  // readable and still gives the administrator nothing.
  qputenv("ORVANE_PASSWORDS_FILE", QFile::encodeName(WriteFile("nobody.pw", "planner\tplan\n")));
  EXPECT_NE(OACreateEmptyDB(server, meta, "plan01", "ENU"), 0) << "none for the administrator";
  // The pattern has no extension, so it would also find a half-made file under a temporary name
  // such as plan01.odb.new.
  EXPECT_EQ(QDir(DataDir()).entryList({"plan01*"}, QDir::Files), QStringList()) << "nothing is left behind";
  qputenv("ORVANE_PASSWORDS_FILE", QFile::encodeName(WriteFile("admin.pw", "admin\tFr0m-file\n")));
  EXPECT_EQ(OACreateEmptyDB(server, meta, "plan01", "ENU"), 0);
  EXPECT_EQ(OACreateEmptyDB(server, meta, "Default", "ENU"), 0);
  EXPECT_EQ(OACreateEmptyDB(server, meta, "plan01", "ENU"), OA_INVALID_DB_NAME) << "exists already";
  // The refused names are an empty one, two with a path separator, one with a leading dot, one
  // with a leading space, and two with characters that mean something in SQL.
  for (const char* name : {"", "../escape", "a/b", ".hidden", " padded", "semi;colon", "x\"y"})
    EXPECT_EQ(OACreateEmptyDB(server, meta, name, "ENU"), OA_INVALID_DB_NAME) << name;

  const OAString* names = OAGetAvailableDatabases(server, meta, &count);
  EXPECT_EQ(Texts(names, count), QStringList({"Default", "plan01"}));
  EXPECT_EQ(QDir(DataDir()).entryList({"*.odb"}, QDir::Files), QStringList({"Default.odb", "plan01.odb"}));
  // The data folder lies directly in the test's folder, so "../escape" taken as a path would have
  // made its file here.
  EXPECT_FALSE(QFile::exists(m_dir.filePath("escape.odb")));

  // A file that is not a database is not listed.
  WriteFile("databases/junk.odb", "not a database");
  // The return value is not needed: the count staying at 2 shows that junk.odb was passed over.
  OAGetAvailableDatabases(server, meta, &count);
  EXPECT_EQ(count, 2);

  // From a text file: a bad one leaves no database behind.
  const QByteArray good = WriteFile("good.txt", kPlanData).toUtf8(), bad = WriteFile("bad.txt", "BOSite id=1").toUtf8();
  // The passwords file is still set here, and the administrator of the new database gets the
  // password from it, as the logons below show.
  EXPECT_EQ(OACreateDBFromAsciiFile(server, meta, "fromText", good.constData()), 0);
  EXPECT_NE(OACreateDBFromAsciiFile(server, meta, "broken", bad.constData()), 0);
  EXPECT_NE(OACreateDBFromAsciiFile(server, meta, "missing", "/no/such/file.txt"), 0);
  // The names come sorted, and neither "broken" nor "missing" is among them, so a failed import
  // leaves no entry.
  EXPECT_EQ(Texts(OAGetAvailableDatabases(server, meta, &count), count), QStringList({"Default", "fromText", "plan01"}));
  EXPECT_EQ(OACreateSession(server, "admin", "", "fromText", meta, ""), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD) << "a file carries no passwords";
  for (const char* database : {"plan01", "fromText"}) {
    // The two databases were made in different ways, one empty and one from text, yet both took
    // the administrator's password from the same file.
    const OAHandle session = OACreateSession(server, "admin", "Fr0m-file", database, meta, "");
    EXPECT_NE(session, OA_NULL_HANDLE) << database << ": " << OAGetLastSessionError();
    OAReleaseSession(session);
  }
  EXPECT_EQ(OACreateSession(server, "planner", "plan", "fromText", meta, ""), OA_NULL_HANDLE)
      << "users without a line cannot log on";
  // The variable outlives the test's objects, so it is removed before other databases are made in
  // this process.
  qunsetenv("ORVANE_PASSWORDS_FILE");

  // The transactions are listed with the server handle alone; no session on plan01 is open at this
  // point.
  names = OAGetAvailableTransactions(server, "plan01", 1, &count);
  EXPECT_EQ(Texts(names, count), QStringList({"Root"}));
  EXPECT_EQ(OAGetAvailableTransactions(server, "nosuch", 1, &count), nullptr);
}

TEST_F(ServerTest, LogOnChecksUserAndSaltedPassword) {
  CreatePlan();
  struct Case {
    const char* user;
    const char* password;
    const char* database;
    int32_t error;
  };
  // User names match in any case, passwords exactly. A user without a password cannot log on with
  // an empty one. Quotes and SQL in either argument are plain text: in the name they give an
  // unknown user, in the password a wrong one.
  for (const Case& c : {Case{"admin", "S3cret!", "plan01", 0}, Case{"ADMIN", "S3cret!", "plan01", 0},
                        Case{"planner", "plan", "plan01", 0}, Case{"planner", "Plan", "plan01", OA_INVALID_PASSWORD},
                        Case{"admin", "", "plan01", OA_INVALID_PASSWORD},
                        Case{"nopassword", "", "plan01", OA_INVALID_PASSWORD},
                        Case{"nobody", "S3cret!", "plan01", OA_USER_NOT_FOUND},
                        Case{"x' OR '1'='1", "S3cret!", "plan01", OA_USER_NOT_FOUND},
                        Case{"admin' --", "anything", "plan01", OA_USER_NOT_FOUND},
                        Case{"admin", "' OR '1'='1", "plan01", OA_INVALID_PASSWORD},
                        Case{"admin", "S3cret!", "nosuch", OA_INVALID_DB_NAME}}) {
    const OAHandle session = LogOn(c.user, c.password, c.database);
    EXPECT_EQ(OAGetLastSessionError(), c.error) << c.user << " / " << c.password;
    // The session must agree with the error, so a refused logon cannot hand out a handle as well.
    EXPECT_EQ(session != OA_NULL_HANDLE, c.error == 0) << c.user;
    if (session) {
      EXPECT_EQ(OAReleaseSession(session), 0);
    }
  }

  // The store (with its write-ahead log) keeps salted hashes only.
  QByteArray bytes;
  // The pattern also takes the write-ahead log, since pages written lately may stand there and not
  // yet in the main file.
  for (const QString& name : QDir(DataDir()).entryList({"plan01.odb*"}, QDir::Files)) {
    QFile file(DataDir() + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    bytes += file.readAll();
  }
  EXPECT_FALSE(bytes.contains("S3cret!"));
  // Finding the hash prefix shows that the bytes read do hold the users' passwords; without it the
  // check above would pass on an empty buffer.
  EXPECT_TRUE(bytes.contains("$argon2id$"));
}

// Each logon reads the time of the user's logon before it, which the server
// stores once that session ends: none at first, then the last one's; a user
// who may only read has it recorded too.
TEST_F(ServerTest, ALogOnReadsTheLastLogOnBeforeIt) {
  CreatePlan();
  // Logs on, reads the user's own object by its id and ends the session, which is what stores this
  // logon's time. A call therefore returns the time of the logon before it: the second call for
  // the planner gives the time of the first.
  const auto lastLogin = [&](const char* user, const char* password, int32_t id) {
    const OAHandle session = LogOn(user, password);
    EXPECT_NE(session, OA_NULL_HANDLE) << user;
    const OAHandle object = OAGetObject(OAGetRootTrn(session), id);
    const OAField* values = nullptr;
    const OAString names[] = {"lastLogin"};
    qint64 at = -1;
    // The value is copied out before the object is released, because the array it stands in
    // belongs to the library.
    if (object && OAGetValues(object, names, 1, &values) == 0) at = values[0].value.asInt64;
    if (object) OAReleaseObject(object);
    EXPECT_EQ(OAReleaseSession(session), 0);
    return at;
  };
  // Taken in whole seconds, as the stored times are, so a logon within the same second still
  // compares as not earlier.
  const qint64 before = QDateTime::currentSecsSinceEpoch();
  const struct {
    const char* user;
    const char* password;
    int32_t id;
    bool loaded;  // the value the data file gave, not a logon's
  } cases[] = {{"planner", "plan", 2, false}, {"viewer", "view", 3, false}, {"admin", "S3cret!", 1, true}};
  // The ids are those of the users in the plan's data. The administrator alone comes with a time
  // from that data, so its first reading is a fixed number.
  for (const auto& c : cases) {
    const qint64 first = lastLogin(c.user, c.password, c.id);
    if (c.loaded)
      EXPECT_EQ(first, 1767600000) << c.user;
    else
      EXPECT_EQ(first, OA_INVALID_DATE_TIME) << c.user << ": never logged on";
    // The first call's logon is what this one reads, so the time lies between the start of the
    // test and now.
    const qint64 second = lastLogin(c.user, c.password, c.id);
    EXPECT_GE(second, before) << c.user;
    EXPECT_LE(second, QDateTime::currentSecsSinceEpoch()) << c.user;
    EXPECT_GE(lastLogin(c.user, c.password, c.id), second) << c.user;
  }
  // Two sessions at once: the later logon stays the last one, whichever ends first.
  const OAHandle earlier = LogOn("planner", "plan");
  // More than a second, so that the two logons cannot fall in the same whole second and look
  // alike.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // Taken between the two logons: the earlier session's time lies below it, the newer one's at or
  // above it.
  const qint64 later = QDateTime::currentSecsSinceEpoch();
  const OAHandle newer = LogOn("planner", "plan");
  // The newer session ends first. If ending a session simply wrote its own logon time, the release
  // of the earlier one would put back the older value and the last check would find less than
  // "later".
  EXPECT_EQ(OAReleaseSession(newer), 0);
  EXPECT_EQ(OAReleaseSession(earlier), 0);
  EXPECT_GE(lastLogin("planner", "plan", 2), later);
}

// The programs hash at the interactive cost: checked in a process of its own,
// since the fixtures here choose the lowest.
TEST(PasswordHashTest, ProgramsHashAtTheInteractiveCostTestsAtTheLowest) {
  // In this style the child runs the test program afresh instead of continuing a copy of this
  // process, so a cost lowered by an earlier test does not reach it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child can report only through its exit code: 0 if the hash names the expected parameters,
  // 1 if not. The memory parameter counts KiB, so 65536 is 64 MiB with two passes.
  EXPECT_EXIT(std::exit(orvane::HashPassword(QStringLiteral("S3cret!")).startsWith(
                            QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$"))
                            ? 0
                            : 1),
              ::testing::ExitedWithCode(0), "");
  // Set in this process, after the child has ended. The prefix expected next is 8 KiB and one
  // pass.
  orvane::SetPasswordHashCost(orvane::PasswordHashCost::Lowest);
  EXPECT_TRUE(orvane::HashPassword(QStringLiteral("S3cret!")).startsWith(QLatin1String("$argon2id$v=19$m=8,t=1,p=1$")));
}

TEST_F(ServerTest, CheckPasswordAnswersAsALogOnWould) {
  CreatePlan();
  const OAHandle server = Connect();
  const OAHandle meta = Meta(server);
  struct Case {
    const char* user;
    const char* password;
    const char* database;
    int32_t status;
  };
  // The status comes back from the call itself, whereas a logon leaves it to be asked for
  // afterwards.
  for (const Case& c : {Case{"admin", "S3cret!", "plan01", 0}, Case{"planner", "plan", "plan01", 0},
                        Case{"planner", "Plan", "plan01", OA_INVALID_PASSWORD},
                        Case{"nopassword", "", "plan01", OA_INVALID_PASSWORD},
                        Case{"nobody", "S3cret!", "plan01", OA_USER_NOT_FOUND},
                        Case{"admin", "S3cret!", "nosuch", OA_INVALID_DB_NAME}})
    EXPECT_EQ(OACheckPassword(server, c.user, c.password, c.database, meta), c.status) << c.user << " / " << c.password;
  // A password that passed the check does not open a session with a wrong one.
  EXPECT_EQ(LogOn("planner", "Plan"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);
  // User, password and database are all right here, so the null server handle alone causes the
  // refusal.
  EXPECT_EQ(OACheckPassword(OA_NULL_HANDLE, "admin", "S3cret!", "plan01", meta), OA_INVALID_HANDLE);
}

// Looks inside the embedded server: its sessions and its count of slow checks.
TEST_F(ServerTest, CheckPasswordMakesNoSessionAndConcurrentChecksOfOnePasswordShareOneSlowCheck) {
  CreatePlan();
  const OAHandle server = Connect();
  const OAHandle meta = Meta(server);
  // The server runs in this process, which lets the test read counters that the client interface
  // does not offer.
  orvane::EmbeddedServer& embedded = orvane::EmbeddedServer::Instance();
  struct Case {
    const char* password;
    int32_t status;
    uint64_t slowChecks;  // for the eight calls
  };
  // A wrong password is checked by each call on its own, as a logon's is.
  for (const Case& c : {Case{"S3cret!", 0, 1}, Case{"Wrong!", OA_INVALID_PASSWORD, 8}}) {
    // The count runs on through the process, so the differences are compared and not the totals.
    const uint64_t before = embedded.SlowPasswordChecks();
    // Works as a barrier: each thread counts itself in and then spins until all eight are there,
    // so that the checks overlap instead of running one after another.
    std::atomic<int> ready{0};
    std::vector<std::future<int32_t>> checks;
    // The launch policy matters: a deferred call would run only inside get(), one at a time, and
    // the first would spin for ever waiting for the other seven.
    for (int i = 0; i < 8; ++i)
      checks.push_back(std::async(std::launch::async, [&] {
        ++ready;
        while (ready < 8) std::this_thread::yield();
        return OACheckPassword(server, "admin", c.password, "plan01", meta);
      }));
    for (auto& check : checks) EXPECT_EQ(check.get(), c.status) << c.password;
    // Eight calls with the right password add 1 to the count, eight with the wrong one add 8.
    EXPECT_EQ(embedded.SlowPasswordChecks() - before, c.slowChecks) << c.password;
    // A password that passed must not count as a logon; the same question is answered with true
    // only after the real logon below.
    EXPECT_FALSE(embedded.AdministratorLoggedOn(QStringLiteral("plan01"))) << c.password;
  }
  // The logon after the check finds the password known.
  const uint64_t before = embedded.SlowPasswordChecks();
  EXPECT_NE(LogOn("admin", "S3cret!"), OA_NULL_HANDLE);
  // The password that passed above is remembered, so the logon adds no slow check.
  EXPECT_EQ(embedded.SlowPasswordChecks(), before);
  EXPECT_TRUE(embedded.AdministratorLoggedOn(QStringLiteral("plan01")));
}

// The check of a database that is not open yet starts on the stored hash.
TEST_F(ServerTest, CheckPasswordOfADatabaseNotOpenYetAnswersAsALogOnWouldWithOneSlowCheck) {
  CreatePlan();
  orvane::EmbeddedServer& embedded = orvane::EmbeddedServer::Instance();
  struct Case {
    const char* user;
    const char* password;
    const char* database;
    int32_t status;
    uint64_t slowChecks;
  };
  // A slow check needs a stored hash to compare with. The user without a password, the unknown
  // user and the missing database have none, so they expect a count of 0.
  for (const Case& c : {Case{"admin", "S3cret!", "plan01", 0, 1}, Case{"admin", "Wrong!", "plan01", OA_INVALID_PASSWORD, 1},
                        Case{"PLANNER", "plan", "plan01", 0, 1}, Case{"Planner", "Plan", "plan01", OA_INVALID_PASSWORD, 1},
                        Case{"nopassword", "", "plan01", OA_INVALID_PASSWORD, 0},
                        Case{"nobody", "S3cret!", "plan01", OA_USER_NOT_FOUND, 0},
                        Case{"admin", "S3cret!", "nosuch", OA_INVALID_DB_NAME, 0}}) {
    embedded.Start();  // closes the databases
    // The connection is made anew in each round, after the restart.
    const OAHandle server = Connect();
    const OAHandle meta = Meta(server);
    // Read after the restart and the connect, so the difference belongs to the password check
    // alone.
    const uint64_t before = embedded.SlowPasswordChecks();
    EXPECT_EQ(OACheckPassword(server, c.user, c.password, c.database, meta), c.status) << c.user << " / " << c.password;
    EXPECT_EQ(embedded.SlowPasswordChecks() - before, c.slowChecks) << c.user << " / " << c.password;
    EXPECT_FALSE(embedded.AdministratorLoggedOn(QStringLiteral("plan01")));
  }
  // A logon while the check runs opens the database and waits for the check:
  // a right password (one not checked yet) is checked once, a wrong one by
  // each on its own.
  for (const auto& [user, password, logsOn, slowChecks] :
       {std::tuple{"viewer", "view", true, uint64_t(1)}, std::tuple{"admin", "Wrong!", false, uint64_t(2)}}) {
    // The restart closes the database again, so that the check below meets it closed and the logon
    // is what opens it.
    embedded.Start();
    const OAHandle server = Connect();
    const OAHandle meta = Meta(server);
    const uint64_t before = embedded.SlowPasswordChecks();
    // The user and password are structured bindings, which a lambda could not capture directly
    // before C++20, so they are copied into captures of their own.
    std::future<int32_t> check =
        std::async(std::launch::async, [&, u = user, p = password] { return OACheckPassword(server, u, p, "plan01", meta); });
    // The logon must come after the check has begun, so the count is watched until it moves. The
    // deadline turns a check that never starts into a failure instead of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (embedded.SlowPasswordChecks() == before && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
    // Leaving the test here is still orderly: the destructor of a future from std::async waits for
    // its call, which uses locals of this loop.
    ASSERT_NE(embedded.SlowPasswordChecks(), before) << "the check made no slow check";
    const OAHandle session = LogOn(user, password);
    EXPECT_EQ(session != OA_NULL_HANDLE, logsOn) << password;
    EXPECT_EQ(check.get(), logsOn ? 0 : OA_INVALID_PASSWORD) << password;
    // For the viewer the check and the logon share one slow check. For the wrong password each
    // makes its own, which gives 2.
    EXPECT_EQ(embedded.SlowPasswordChecks() - before, slowChecks) << password;
  }
}

// Without a schema the check takes the database's own: the statuses are a
// logon's, whether the database is open or not.
TEST_F(ServerTest, CheckPasswordWithoutASchemaAnswersAsWithTheDatabasesOwn) {
  CreatePlan();
  orvane::EmbeddedServer& embedded = orvane::EmbeddedServer::Instance();
  struct Case {
    const char* user;
    const char* password;
    const char* database;
    int32_t status;
  };
  for (const bool open : {false, true})
    for (const Case& c : {Case{"admin", "S3cret!", "plan01", 0}, Case{"admin", "Wrong!", "plan01", OA_INVALID_PASSWORD},
                          Case{"PLANNER", "plan", "plan01", 0}, Case{"nopassword", "", "plan01", OA_INVALID_PASSWORD},
                          Case{"nobody", "S3cret!", "plan01", OA_USER_NOT_FOUND},
                          Case{"admin", "S3cret!", "nosuch", OA_INVALID_DB_NAME}}) {
      embedded.Start();
      const OAHandle server = Connect();
      // The database is opened with the viewer's password, a user none of the cases names, so no
      // case finds its own password already known.
      if (open) ASSERT_EQ(OACheckPassword(server, "viewer", "view", "plan01", Meta(server)), 0);
      // The null handle in the last argument stands for "no schema given".
      EXPECT_EQ(OACheckPassword(server, c.user, c.password, c.database, OA_NULL_HANDLE), c.status)
          << c.user << " / " << c.password << (open ? " (open)" : "");
    }
  // A meta handle that is not one is still refused.
  const OAHandle server = Connect();
  EXPECT_EQ(OACheckPassword(server, "admin", "S3cret!", "plan01", 987654), OA_INVALID_HANDLE);
}

// The slow check in a forked process: the next one alone, with the answer the
// check in this process gives.
TEST_F(ServerTest, TheForkedProcessMakesTheNextSlowCheckOnceWithTheSameAnswer) {
  CreatePlan();
  orvane::EmbeddedServer& embedded = orvane::EmbeddedServer::Instance();
  struct Case {
    const char* password;
    bool forked;
    int32_t status;
  };
  // The wrong password is tried with and without the process, and must give the same status both
  // times. The right password comes last, because the logon after the loop relies on it being
  // remembered.
  for (const Case& c : {Case{"Wrong!", true, OA_INVALID_PASSWORD}, Case{"Wrong!", false, OA_INVALID_PASSWORD},
                        Case{"S3cret!", true, 0}}) {
    embedded.Start();  // forgets the passwords that passed
    const OAHandle server = Connect();
    if (c.forked) {
      // Started before the check, which then finds a process waiting.
      ASSERT_TRUE(orvane::StartPasswordProcess());
      EXPECT_FALSE(orvane::StartPasswordProcess()) << "one process waits already";
    }
    // Two counts are kept: one moves for checks made in the forked process, the other for slow
    // checks wherever they are made.
    const uint64_t before = orvane::PasswordProcessChecks(), slowBefore = embedded.SlowPasswordChecks();
    EXPECT_EQ(OACheckPassword(server, "admin", c.password, "plan01", Meta(server)), c.status) << c.password;
    EXPECT_EQ(orvane::PasswordProcessChecks() - before, c.forked ? 1u : 0u) << c.password;
    // A check handed to the process is still one slow check, not one there and another here.
    EXPECT_EQ(embedded.SlowPasswordChecks() - slowBefore, 1u) << c.password;
  }
  // The password that passed in the forked process is known to the logon.
  const uint64_t slowBefore = embedded.SlowPasswordChecks();
  // No restart lies between the last case and this logon, so the remembered password still holds.
  EXPECT_NE(LogOn("admin", "S3cret!"), OA_NULL_HANDLE);
  EXPECT_EQ(embedded.SlowPasswordChecks(), slowBefore);
  // A check that makes no slow check ends the process all the same.
  ASSERT_TRUE(orvane::StartPasswordProcess());
  const uint64_t before = orvane::PasswordProcessChecks();
  // An unknown user has no hash to compare, so the waiting process is given nothing to check.
  EXPECT_EQ(OACheckPassword(Connect(), "nobody", "S3cret!", "plan01", OA_NULL_HANDLE), OA_USER_NOT_FOUND);
  EXPECT_EQ(orvane::PasswordProcessChecks(), before);
  // The start succeeds only while no process waits, so its success shows that the earlier one has
  // ended.
  EXPECT_TRUE(orvane::StartPasswordProcess()) << "none waits any more";
  // Ends the process that the line above started, which no check will use.
  orvane::EndPasswordProcess();
}

// A stored file that is no database, or one made for a schema the server does
// not have, opens neither for a logon nor for the check of a password.
TEST_F(ServerTest, AFileOfNoDatabaseOrOfAnotherSchemaIsNoDatabaseToLogOnTo) {
  CreatePlan();
  orvane::EmbeddedServer& embedded = orvane::EmbeddedServer::Instance();
  embedded.Start();  // closes the database, its log checkpointed
  // The one file is a whole copy only because the log was written back into it; otherwise the
  // latest pages would be missing from the copy.
  ASSERT_TRUE(QFile::copy(DataDir() + QStringLiteral("/plan01.odb"), DataDir() + QStringLiteral("/other.odb")));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(DataDir() + QStringLiteral("/other.odb")).constData(), &db), SQLITE_OK);
  // Only the schema's name changes. Users and hashes stay those of plan01, so the schema must be
  // the reason when this copy is refused.
  EXPECT_EQ(sqlite3_exec(db, "UPDATE \"_database\" SET value = 'Elsewhere' WHERE key = 'schema'", nullptr, nullptr,
                         nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  // Closed before the server looks at the file, and after the error text above was read from the
  // same connection.
  sqlite3_close(db);
  WriteFile("databases/junk.odb", "not a database");
  // plan01, the untouched source of the copy, shows that the same calls do succeed on a good file.
  for (const auto& [database, status] : {std::pair<const char*, int32_t>{"junk", OA_INVALID_DB_NAME},
                                         {"other", OA_INVALID_DB_NAME}, {"plan01", 0}}) {
    embedded.Start();
    const OAHandle server = Connect();
    EXPECT_EQ(OACheckPassword(server, "admin", "S3cret!", database, Meta(server)), status) << database;
    // Started again so that the logon also meets a closed database and does not profit from what
    // the check has opened or remembered.
    embedded.Start();
    EXPECT_EQ(LogOn("admin", "S3cret!", database) != OA_NULL_HANDLE, status == 0) << database;
    EXPECT_EQ(OAGetLastSessionError(), status) << database;
  }
}

TEST_F(ServerTest, ScenarioRootsDoNotExistYet) {
  CreatePlan();
  const OAHandle server = Connect();
  const OAHandle meta = Meta(server);
  // "Root" may be named outright; other tests pass an empty name and get a session as well.
  EXPECT_NE(Keep(OACreateSession(server, "admin", "S3cret!", "plan01", meta, "Root"), OAReleaseSession),
            OA_NULL_HANDLE);
  EXPECT_EQ(OACreateSession(server, "admin", "S3cret!", "plan01", meta, "Scenario A"), OA_NULL_HANDLE);
  // The kind of error is left open: any status but 0 will do.
  EXPECT_NE(OAGetLastSessionError(), 0);
}

TEST_F(ServerTest, LanguageCodesMustBeThreeLetters) {
  CreatePlan();
  const OAHandle session = AdminSession();
  // A well-formed code is accepted even if there are no texts for it; the fallback happens when a
  // message is asked for.
  EXPECT_EQ(OAChangeSessionLanguage(session, "DEU"), 0);
  EXPECT_EQ(Text(OAFormatMessage(session, OA_USER_NOT_FOUND, 0)), "User name not found.")
      << "a language without texts falls back to English";
  // The codes have no, two and four characters, and one has the right length but a digit in it.
  for (const char* code : {"", "EN", "ENUS", "E1U"}) EXPECT_EQ(OAChangeSessionLanguage(session, code), OA_UNDEFINED);
  EXPECT_EQ(OAChangeSessionLanguage(12345, "ENU"), OA_INVALID_HANDLE);
}

TEST_F(ServerTest, AnswersStayValidUntilTheNextCallOnTheSameHandleFromTheSameThread) {
  CreatePlan();
  const OAHandle a = AdminSession();
  const OAHandle b = LogOn("planner", "plan");
  // Keeps the library's pointer without copying the text, since how long that pointer stays valid
  // is what is tested.
  const OAString name = OAGetClassName(a, 40);
  // Calls on the other session in this thread must leave the answer kept above alone.
  OAGetClassName(b, 14);
  int32_t count = 0;
  OAGetTableNames(b, &count);
  // The same session, but from another thread, whose answers must not overwrite this thread's. The
  // join makes sure the call is over before the text is read.
  std::thread([&] { OAGetClassName(a, 17); }).join();
  EXPECT_EQ(Text(name), "BOSite");
  // This is the next call on the same handle and thread, so the pointer kept above may not be read
  // after it.
  EXPECT_EQ(Text(OAGetClassName(a, 14)), "BOItem");
}

TEST_F(ServerTest, WideStringsGoBothWays) {
  CreatePlan();
  const OAHandle session = AdminSession();
  // From here on text goes in and out as 16-bit units, hence the cast of the result and the u
  // prefix on the arguments.
  OAUseWideStrings(1);
  const char16_t* text = static_cast<const char16_t*>(OAGetClassName(session, 662));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(QString::fromUtf16(text), "SYSUser");
  EXPECT_EQ(OAGetClassID(session, u"BOWarehouseItem"), 17);
  // Zero-padded so that reading it as 16-bit text stops inside the buffer.
  alignas(char16_t) const char eightBit[] = "BOWarehouseItem\0\0";
  // The array has 15 letters, two written zeros and the literal's own, 18 bytes or nine 16-bit
  // units. The ninth unit is zero and ends the text; the units before it spell no class name.
  EXPECT_EQ(OAGetClassID(session, eightBit), OA_INVALID_CLASS_ID) << "8-bit text is no longer read";
  const OAHandle server = Keep(OAConnectServer(u"", u"OrvaneOS20"), OADisconnectServer);
  const OAHandle meta = Keep(OASearchMeta(server, u"Orvane", u"2_008"), OAReleaseMeta);
  EXPECT_NE(Keep(OACreateSession(server, u"planner", u"plan", u"plan01", meta, u""), OAReleaseSession), OA_NULL_HANDLE);
}

namespace {

// Records the events a callback receives. The library's thread adds entries while the test reads
// them, so both go through the mutex. A log must stay alive until its callback is unregistered,
// because the library holds a bare pointer to it.
struct EventLog {
  std::mutex mutex;
  std::condition_variable arrived;
  struct Entry {
    int32_t type, code;
    std::thread::id thread;
    // Kept so that a test can tell whether the callback was handed the pointer registered with it.
    void* userData;
  };
  std::vector<Entry> entries;

  // Static, because the C interface takes a plain function; the log it belongs to comes back
  // through the user data.
  static void Receive(const OAEvent* event, void* userData) {
    auto* log = static_cast<EventLog*>(userData);
    std::lock_guard lock(log->mutex);
    log->entries.push_back({event->type, event->code, std::this_thread::get_id(), userData});
    log->arrived.notify_all();
  }
  // Returns false if fewer than n events came within five seconds. The predicate looks at the
  // entries themselves, so an event that arrived before the wait began still counts.
  bool WaitFor(size_t n) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, std::chrono::seconds(5), [&] { return entries.size() >= n; });
  }
};

}  // namespace

TEST_F(ServerTest, StoppedServerSendsCommunicationFailureOnTheLibraryThread) {
  CreatePlan();
  const OAHandle session = AdminSession();
  const OAHandle other = LogOn("viewer", "view");
  EventLog sessionLog, defaultLog, releasedLog;
  ASSERT_EQ(OARegisterEventCallback(session, &EventLog::Receive, &sessionLog), 0);
  // The null handle registers a default callback, tied to no session.
  ASSERT_EQ(OARegisterEventCallback(OA_NULL_HANDLE, &EventLog::Receive, &defaultLog), 0);
  ASSERT_EQ(OARegisterEventCallback(other, &EventLog::Receive, &releasedLog), 0);
  EXPECT_EQ(OARegisterEventCallback(987654, &EventLog::Receive, &sessionLog), OA_INVALID_HANDLE);
  // Released before the server stops, so its log must stay empty while the other two fill.
  ASSERT_EQ(OAReleaseSession(other), 0);

  orvane::EmbeddedServer::Instance().Stop();
  ASSERT_TRUE(sessionLog.WaitFor(1));
  ASSERT_TRUE(defaultLog.WaitFor(1));
  for (EventLog* log : {&sessionLog, &defaultLog}) {
    std::lock_guard lock(log->mutex);
    // Exactly one event each: losing the server is reported once to a session and once to the
    // default callback.
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries[0].type, ovapievCommunicationFailure);
    EXPECT_EQ(log->entries[0].userData, log);
    // The callback does not run on the thread that stopped the server.
    EXPECT_NE(log->entries[0].thread, std::this_thread::get_id());
  }
  EXPECT_TRUE(releasedLog.entries.empty()) << "a released session has no callback";

  // The server is gone: calls fail until it is started again.
  EXPECT_EQ(OAGetClassID(session, "BOSite"), OA_INVALID_CLASS_ID);
  // With the server stopped even a correct host and name fail, and with an error different from
  // that for a wrong name.
  EXPECT_EQ(OAConnectServer("", "OrvaneOS20"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastConnectError(), OA_COMMUNICATION_EXCEPTION);

  orvane::EmbeddedServer::Instance().Start();
  EXPECT_EQ(OAGetClassID(session, "BOSite"), OA_INVALID_CLASS_ID) << "sessions of the lost connection stay dead";
  // A null callback unregisters. This is done while the logs, which are locals of this test, still
  // exist, and it works on a session whose connection is lost.
  EXPECT_EQ(OARegisterEventCallback(session, nullptr, nullptr), 0);
  EXPECT_EQ(OARegisterEventCallback(OA_NULL_HANDLE, nullptr, nullptr), 0);
  // A dead session can still be released and answers 0.
  EXPECT_EQ(OAReleaseSession(session), 0);
  EXPECT_NE(AdminSession(), OA_NULL_HANDLE);
}

TEST_F(ServerTest, UnregisteringWaitsForARunningCallback) {
  CreatePlan();
  const OAHandle session = AdminSession();
  struct Slow {
    // Atomic, since the library's thread writes them and the test's thread reads them without a
    // lock.
    std::atomic<bool> started{false}, finished{false};
    static void Receive(const OAEvent*, void* userData) {
      auto* self = static_cast<Slow*>(userData);
      self->started = true;
      // Long enough for the test to reach the unregistering while the callback is still running.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      self->finished = true;
    }
  } slow;
  ASSERT_EQ(OARegisterEventCallback(session, &Slow::Receive, &slow), 0);
  // Stopping the server is what raises the event; the loop below then waits until the callback has
  // begun.
  orvane::EmbeddedServer::Instance().Stop();
  while (!slow.started) std::this_thread::yield();
  orvane::EmbeddedServer::Instance().Start();
  // Must not return before the callback has: the callback still writes to a local of this test,
  // which would be gone once the test ended.
  EXPECT_EQ(OARegisterEventCallback(session, nullptr, nullptr), 0);
  EXPECT_TRUE(slow.finished) << "the callback was still running when unregistering returned";
}

TEST_F(ServerTest, UnregisteringWhileTheCallbackCallsTheLibraryDoesNotDeadlock) {
  CreatePlan();
  const OAHandle session = AdminSession();
  struct Calling {
    OAHandle session;
    std::atomic<bool> started{false};
    std::atomic<int32_t> classId{0};
    static void Receive(const OAEvent*, void* userData) {
      auto* self = static_cast<Calling*>(userData);
      self->started = true;
      // Gives the other thread time to start unregistering, then needs the server.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // If unregistering held on to the server while waiting for this callback, this call would
      // wait for the server in turn and neither could go on.
      self->classId = OAGetClassID(self->session, "BOSite");
    }
  } calling{session};
  ASSERT_EQ(OARegisterEventCallback(session, &Calling::Receive, &calling), 0);
  // Without the subscription the commit below would not set off the callback.
  ASSERT_EQ(OASubscribeToTableTriggers(session, "BOItem", OA_TRIGGER_INSERT, 1), 0);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "t"), OAReleaseTransaction);
  ASSERT_EQ(CommitNewObject(trn, "BOItem", "Nut"), 0);
  while (!calling.started) std::this_thread::yield();

  // Runs on a thread of its own so that the test can put a limit on the wait and report a
  // deadlock.
  auto unregistered = std::async(std::launch::async, [&] { return OARegisterEventCallback(session, nullptr, nullptr); });
  ASSERT_EQ(unregistered.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "deadlocked";
  EXPECT_EQ(unregistered.get(), 0);
  // Unregistering waited for the callback, so the class id is there to read; 40 is the id of
  // BOSite.
  EXPECT_EQ(calling.classId, 40) << "the callback's own call went through";
}

TEST(ReentrantLockTest, ThreadsTakeItInTurnAndItsHolderTakesItAgain) {
  orvane::ReentrantLock lock;
  long counted = 0;  // changed only under the lock
  constexpr int kThreads = 4, kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int k = 0; k < kRounds; ++k) {
        // The outer lock covers the whole round, from reading the count to the check after the
        // inner release.
        std::lock_guard outer(lock);
        const long before = counted;
        {
          // With a plain std::mutex a second lock by the same thread would be undefined and would
          // usually hang.
          std::lock_guard inner(lock);  // the holder takes it again
          counted = before + 1;
        }
        // Still held after the inner release: nobody else counted meanwhile.
        if (counted != before + 1) counted = -1'000'000'000;
      }
    });
  for (std::thread& t : threads) t.join();
  // Four threads of 20000 rounds make 80000. A lost update leaves less, and the large negative
  // mark is too far off for the remaining rounds to make up.
  EXPECT_EQ(counted, long(kThreads) * kRounds);
  // Free again: another thread takes it at once.
  std::async(std::launch::async, [&] { std::lock_guard again(lock); }).wait();
}

namespace {

// Gives the nine permission bits, or -1 if the file cannot be looked at, so that a missing file
// never matches an expected mode.
int ModeOf(const QString& path) {
  struct stat info{};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// The messages the library traces while it lives.
struct TraceLog {
  // The pointer is set before the handler is installed, because a message may arrive at once and
  // the handler uses the pointer unchecked. The handler serves the whole process, so two of these
  // must not live at the same time.
  TraceLog() { s_log = this, m_previous = qInstallMessageHandler(&Handle); }
  // The reverse order: the earlier handler is back in place before the pointer is cleared.
  ~TraceLog() { qInstallMessageHandler(m_previous), s_log = nullptr; }
  // Messages are only collected, not passed on to the earlier handler, so they do not appear in
  // the output meanwhile.
  static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) { s_log->lines << text; }
  QStringList lines;
  QtMessageHandler m_previous;
  static inline TraceLog* s_log = nullptr;
};

}  // namespace

// Whatever the umask, a database, its write-ahead files, archive and clones
// and the data folder are their owner's only; closed, a database leaves no
// write-ahead file behind. A folder open to others is left so, with a warning.
TEST_F(ServerTest, DatabaseFilesAndTheirFolderAreTheirOwnersOnly) {
  // Under this mask a file created with the usual 0666 would end up as 0644, so a mode of 0600
  // below must come from the library itself. The old mask is put back at the end.
  const mode_t umask = ::umask(022);
  const QString folder = m_dir.filePath(QStringLiteral("private/databases"));
  // The folder is taken up by the start that follows, which must also make it, since neither it
  // nor its parent was created here.
  qputenv("ORVANE_DATA_DIR", QFile::encodeName(folder));
  orvane::EmbeddedServer::Instance().Start();
  EXPECT_EQ(ModeOf(folder), 0700);

  qputenv("ORVANE_PASSWORDS_FILE", QFile::encodeName(WriteFile("admin.pw", "admin\tFr0m-file\n")));
  const OAHandle server = Connect();
  const OAHandle meta = Meta(server);
  // A leftover under the temporary name must neither stop the new create nor remain beside its
  // result.
  WriteFile("private/databases/plan01.odb.new", "left over by a create that did not end");
  ASSERT_EQ(OACreateEmptyDB(server, meta, "plan01", "ENU"), 0);
  qunsetenv("ORVANE_PASSWORDS_FILE");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"plan01.odb"}) << "whole, under its name only";
  EXPECT_EQ(ModeOf(folder + "/plan01.odb"), 0600);

  const OAHandle session = OACreateSession(server, "admin", "Fr0m-file", "plan01", meta, "");
  ASSERT_NE(session, OA_NULL_HANDLE);
  const OAHandle trn = OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "edit");
  // The commit writes to the database, so that the write-ahead files exist when their modes are
  // read below.
  ASSERT_EQ(CommitNewObject(trn, "BOSite", "North"), 0);
  OAReleaseTransaction(trn);
  // Looked at while the session is open, because these files go when the database is closed.
  for (const char* suffix : {"-wal", "-shm"}) EXPECT_EQ(ModeOf(folder + "/plan01.odb" + suffix), 0600) << suffix;
  ASSERT_EQ(OASaveDB(server, "plan01"), 0);
  ASSERT_EQ(OACloneDB(server, "plan01", "copy"), 0);
  // The archive comes from the save and the second database from the clone; each is a new file
  // that needs the narrow mode of its own.
  for (const char* file : {"plan01.oda", "copy.odb"}) EXPECT_EQ(ModeOf(folder + '/' + file), 0600) << file;
  ASSERT_EQ(OAReleaseSession(session), 0);
  EXPECT_FALSE(QFile::exists(folder + "/plan01.odb-wal")) << "closed with its last session";
  // The journal is an administrator's to switch.
  EXPECT_EQ(OAEnableJournal(server, "plan01", ""), OA_ACCESS_DENIED);
  const OAHandle again = OACreateSession(server, "admin", "Fr0m-file", "plan01", meta, "");
  ASSERT_NE(again, OA_NULL_HANDLE);
  ASSERT_EQ(OAEnableJournal(server, "plan01", ""), 0);
  EXPECT_EQ(ModeOf(folder + "/plan01.journal"), 0600);
  ASSERT_EQ(OADisableJournal(server, "plan01", ""), 0);
  ASSERT_EQ(OAReleaseSession(again), 0);

  const QString open = m_dir.filePath(QStringLiteral("open"));
  ASSERT_TRUE(QDir().mkdir(open));
  // Read and execute for others are the bits 0005, tested again at the end.
  ASSERT_TRUE(QFile::setPermissions(open, QFile::permissions(open) | QFile::ReadOther | QFile::ExeOther));
  {
    TraceLog trace;
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(open));
    orvane::EmbeddedServer::Instance().Start();
    // The warning names the folder, so filtering by its path finds it among other messages; it
    // must come once.
    EXPECT_EQ(trace.lines.filter(open).size(), 1) << trace.lines.join(u'\n').toStdString();
  }
  // The start must not narrow a folder that was there before it.
  EXPECT_EQ(ModeOf(open) & 0005, 0005) << "left as it is";
  ::umask(umask);
}

// The users a passwords file names that a new empty database does not have
// are passed over, and traced; the database is made with the others.
TEST_F(ServerTest, APasswordsFileMayNameUsersTheNewDatabaseLacks) {
  // Only the administrator of these three exists in a new empty database.
  qputenv("ORVANE_PASSWORDS_FILE",
          QFile::encodeName(WriteFile("all.pw", "admin\tFr0m-file\nviewer\tview\nplanner\tplan\n")));
  const OAHandle server = Connect();
  const OAHandle meta = Meta(server);
  {
    TraceLog trace;
    ASSERT_EQ(OACreateEmptyDB(server, meta, "plan01", "ENU"), 0);
    // One message for each user passed over, so a name that is mistyped in the file can be
    // noticed.
    EXPECT_EQ(trace.lines.filter(u"viewer").size(), 1) << trace.lines.join(u'\n').toStdString();
    EXPECT_EQ(trace.lines.filter(u"planner").size(), 1);
  }
  qunsetenv("ORVANE_PASSWORDS_FILE");
  // The file is no longer set, so the password must have been stored when the database was made.
  EXPECT_NE(LogOn("admin", "Fr0m-file"), OA_NULL_HANDLE) << OAGetLastSessionError();
  EXPECT_EQ(LogOn("viewer", "view"), OA_NULL_HANDLE);
  // The error is that of an unknown user, not of a wrong password: naming a user in the file does
  // not create one.
  EXPECT_EQ(OAGetLastSessionError(), OA_USER_NOT_FOUND);
}

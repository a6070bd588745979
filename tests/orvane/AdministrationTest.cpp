#include <sqlite3.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QDir>
#include <QtCore/QStringList>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>

#include "tests/orvane/OrvaneFixture.h"

namespace {

QString Utf8(OAString s) { return s ? QString::fromUtf8(static_cast<const char*>(s)) : QString(); }

OAFieldEx Code(const char* value) {
  OAFieldEx f{};
  f.name = "code";
  f.field.type = OA_TYPE_STRING;
  f.field.value.asString = value;
  return f;
}

// Server events as a session's callback sees them: "code:value,value".
struct ServerEventLog {
  std::mutex mutex;
  std::condition_variable arrived;
  QStringList events;

  static void Callback(const OAEvent* event, void* self) {
    auto* log = static_cast<ServerEventLog*>(self);
    if (event->type != ovapievServerEvent) return;
    QStringList values;
    for (int32_t i = 0; i < event->count; ++i) {
      const OAField& f = event->values[i];
      values << (f.type == OA_TYPE_STRING ? Utf8(f.value.asString) : QString::number(f.value.asInt));
    }
    std::lock_guard lock(log->mutex);
    log->events << QStringLiteral("%1:%2").arg(event->code).arg(values.join(u','));
    log->arrived.notify_all();
  }
  // The events once n have arrived (or what came in two seconds).
  QStringList WaitFor(qsizetype n) {
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::seconds(2), [&] { return events.size() >= n; });
    return events;
  }
};

}  // namespace

class AdministrationTest : public PlanFixture {
 protected:
  void SetUp() override {
    PlanFixture::SetUp();
    server = Connect();
    meta = Meta(server);
    // The administration calls go over the administrator's own connection.
    ASSERT_EQ(OAReleaseSession(admin), 0);
    std::erase_if(m_opened, [&](const auto& h) { return h.first == admin; });
    admin = Session("admin", "S3cret!");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    root = OAGetRootTrn(admin);
  }
  void TearDown() override {
    for (OAHandle session : m_listening) OARegisterEventCallback(session, nullptr, nullptr);
    PlanFixture::TearDown();
  }

  OAHandle Listen(OAHandle session, ServerEventLog& log) {
    EXPECT_EQ(OARegisterEventCallback(session, &ServerEventLog::Callback, &log), 0);
    m_listening.push_back(session);
    return session;
  }
  OAHandle Start(OAHandle parent, int32_t flags = OA_TRN_READ_WRITE, const char* name = "work") {
    return Keep(OAStartTransaction(parent, flags, name), OAReleaseTransaction);
  }
  OAHandle Session(const char* user, const char* password, const char* root = "", const char* database = "plan01") {
    return Keep(OACreateSession(server, user, password, database, meta, root), OAReleaseSession);
  }
  static int32_t Commit(OAHandle trn, int32_t mode = ovapicfWithRestart) { return OACommit(trn, mode, 0, nullptr, 0); }

  static QString Code(OAHandle trn, int32_t id) {
    const OAHandle object = OAGetObject(trn, id);
    if (!object) return QStringLiteral("(none)");
    const OAString names[] = {"code"};
    const OAField* values = nullptr;
    const QString code = OAGetValues(object, names, 1, &values) == 0 ? Text(values[0].value.asString) : "(error)";
    OAReleaseObject(object);
    return code;
  }
  static int32_t SetCode(OAHandle trn, int32_t id, const char* code) {
    const OAHandle object = OAGetObject(trn, id);
    if (!object) return OA_RECORD_NOT_FOUND;
    const OAFieldEx values[] = {::Code(code)};
    const int32_t status = OASetValues(object, values, 1);
    OAReleaseObject(object);
    return status;
  }
  // Changes a site's code in a transaction of its own and commits it.
  static int32_t CommitCode(OAHandle parent, int32_t id, const char* code) {
    const OAHandle trn = OAStartTransaction(parent, OA_TRN_READ_WRITE, "edit");
    const int32_t status = SetCode(trn, id, code) == 0 ? Commit(trn) : -100;
    OAReleaseTransaction(trn);
    return status;
  }

  // The database in the text data format, written for its administrator.
  QByteArray Dump(const char* database) {
    const QString path = m_dir.filePath(QStringLiteral("%1.dump.txt").arg(database));
    QFile::remove(path);
    const OAHandle session = OACreateSession(server, "admin", "S3cret!", database, meta, "");
    EXPECT_EQ(OASaveDBToAsciiFile(server, database, path.toUtf8().constData()), 0) << database;
    if (session) OAReleaseSession(session);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Each logon (this one too) moves its user's lastLogin: the objects are compared without it.
    return QString::fromUtf8(file.readAll())
        .replace(QRegularExpression(QStringLiteral(" lastLogin=\\S+")), QString())
        .toUtf8();
  }
  QStringList RootNames(const char* database) {
    int32_t count = 0;
    const OAString* names = OAGetAvailableTransactions(server, database, 1, &count);
    return Texts(names, count);
  }
  QStringList Databases() {
    int32_t count = 0;
    const OAString* names = OAGetAvailableDatabases(server, meta, &count);
    return Texts(names, count);
  }

  static QStringList ScenarioState(OAHandle trn, int32_t created);
  int32_t MakeScenario(const char* name);
  // The server, schema, administrator's session and root anew (after a restart).
  void Reconnect();

  OAHandle server = OA_NULL_HANDLE;
  OAHandle meta = OA_NULL_HANDLE;
  std::vector<OAHandle> m_listening;
};

TEST_F(AdministrationTest, SaveCloneArchiveAndRestoreGiveTheSameObjects) {
  const QByteArray original = Dump("plan01");
  ASSERT_TRUE(original.contains("BOSite id=21 uniqueCode=\"North\" code=\"North\" description=\"It's \\\"north\\\"\\tand more\"")) << original.constData();
  EXPECT_TRUE(original.contains("setupClassApplyPV=[60,61]"));
  EXPECT_FALSE(original.contains("S3cret"));

  // The text export loads into a database with the same objects.
  const QString exported = m_dir.filePath(QStringLiteral("plan01.dump.txt"));
  // It holds no passwords: the administrator's comes from the setting's file.
  qputenv("ORVANE_PASSWORDS_FILE", QFile::encodeName(WriteFile(QStringLiteral("admin.pw"), "admin\tS3cret!\n")));
  ASSERT_EQ(OACreateDBFromAsciiFile(server, meta, "reloaded", exported.toUtf8().constData()), 0);
  qunsetenv("ORVANE_PASSWORDS_FILE");
  EXPECT_EQ(Dump("reloaded"), original);

  ASSERT_EQ(OACloneDB(server, "plan01", "copy"), 0);
  ASSERT_EQ(OACreateDBFromRDBMS(server, meta, "plan01", "", "fromStored"), 0);
  EXPECT_TRUE(Databases().contains("copy"));
  EXPECT_EQ(Dump("copy"), original);
  EXPECT_EQ(Dump("fromStored"), original);
  // The users come along with their passwords.
  const OAHandle onCopy = Session("planner", "plan", "", "copy");
  ASSERT_NE(onCopy, OA_NULL_HANDLE) << OAGetLastSessionError();

  ASSERT_EQ(CommitCode(root, 21, "Saved first"), 0);
  ASSERT_EQ(OASaveDB(server, "plan01"), 0);
  ASSERT_EQ(CommitCode(root, 21, "North"), 0);
  ASSERT_EQ(OASaveDB(server, "plan01"), 0);  // replaces the first archive
  ASSERT_EQ(CommitCode(root, 21, "Changed"), 0);
  EXPECT_NE(Dump("plan01"), original);
  EXPECT_EQ(Code(OAGetRootTrn(onCopy), 21), "North");  // a clone is a database of its own

  ASSERT_EQ(OARestoreDBFromArchive(server, meta, "plan01"), 0);
  EXPECT_EQ(Dump("plan01"), original);
  // The sessions of the restored database ended; a new one sees the archive.
  EXPECT_EQ(OAGetObject(root, 21), OA_NULL_HANDLE);
  const OAHandle again = Session("admin", "S3cret!");
  ASSERT_NE(again, OA_NULL_HANDLE) << OAGetLastSessionError();
  EXPECT_EQ(Code(OAGetRootTrn(again), 21), "North");

  // A destroyed database is gone; its archive stays for a restore.
  ASSERT_EQ(OADestroyDB(server, "plan01"), 0);
  EXPECT_FALSE(Databases().contains("plan01"));
  ASSERT_EQ(OARestoreDBFromArchive(server, meta, "plan01"), 0);
  EXPECT_EQ(Dump("plan01"), original);
}

TEST_F(AdministrationTest, NamesAndPathsStayWhereTheyBelong) {
  const QString inData = DataDir() + QStringLiteral("/plan01.txt");
  const QString viaDotDot = m_dir.filePath(QStringLiteral("databases/../databases/x.txt"));
  struct Case {
    const char* what;
    std::function<int32_t()> call;
  };
  const Case cases[] = {
      {"export into the data folder", [&] { return OASaveDBToAsciiFile(server, "plan01", inData.toUtf8().constData()); }},
      {"export into it by ..", [&] { return OASaveDBToAsciiFile(server, "plan01", viaDotDot.toUtf8().constData()); }},
      {"export to a relative path", [&] { return OASaveDBToAsciiFile(server, "plan01", "plan01.txt"); }},
      {"export onto a folder", [&] { return OASaveDBToAsciiFile(server, "plan01", m_dir.path().toUtf8().constData()); }},
      {"journal in the data folder", [&] { return OAEnableJournal(server, "plan01", inData.toUtf8().constData()); }},
      {"clone out of the folder", [&] { return OACloneDB(server, "plan01", "../outside"); }},
      {"clone into a sub folder", [&] { return OACloneDB(server, "plan01", "sub/copy"); }},
      {"clone over a database", [&] { return OACloneDB(server, "plan01", "plan01"); }},
      {"clone of no database", [&] { return OACloneDB(server, "../plan01", "copy"); }},
      {"restore without an archive", [&] { return OARestoreDBFromArchive(server, meta, "plan01"); }},
      {"restore from outside", [&] { return OARestoreDBFromArchive(server, meta, "../plan01"); }},
      {"save of no database", [&] { return OASaveDB(server, "missing"); }},
      {"destroy outside", [&] { return OADestroyDB(server, "../databases/plan01"); }},
      {"negative delay", [&] { return OAShutdownDBEx(server, "plan01", -1, ovapiTrue); }},
  };
  for (const Case& c : cases) EXPECT_NE(c.call(), 0) << c.what;
  QStringList written = QDir(DataDir()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  written.removeIf([](const QString& name) { return name.endsWith(u"-wal") || name.endsWith(u"-shm"); });
  EXPECT_EQ(written, QStringList{"plan01.odb"}) << "nothing was written";
  EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("outside.odb"))));
  EXPECT_EQ(Code(root, 21), "North");
}

// The text export holds the whole plan: its owner's only, as the database
// files are, whatever the umask, also when it replaces a file open to others.
TEST_F(AdministrationTest, TheTextExportIsItsOwnersOnly) {
  const QString path = m_dir.filePath(QStringLiteral("plan01.txt"));
  auto mode = [&] {
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
  };
  ASSERT_EQ(OASaveDBToAsciiFile(server, "plan01", path.toUtf8().constData()), 0);
  EXPECT_EQ(mode(), 0600);
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
  ASSERT_EQ(OASaveDBToAsciiFile(server, "plan01", path.toUtf8().constData()), 0);
  EXPECT_EQ(mode(), 0600) << "replaced";
}

TEST_F(AdministrationTest, TheJournalRecordsEachCommitWhileItIsOn) {
  const QString journal = m_dir.filePath(QStringLiteral("plan01.journal"));
  EXPECT_EQ(OAGetFlags(root) & OA_TRN_DATABASE_LOGGING, 0);
  ASSERT_EQ(OAEnableJournal(server, "plan01", journal.toUtf8().constData()), 0);
  EXPECT_EQ(OAGetFlags(root) & OA_TRN_DATABASE_LOGGING, OA_TRN_DATABASE_LOGGING);
  ASSERT_EQ(CommitCode(root, 21, "Journaled"), 0);
  ASSERT_EQ(OADisableJournal(server, "plan01", journal.toUtf8().constData()), 0);
  EXPECT_EQ(OAGetFlags(root) & OA_TRN_DATABASE_LOGGING, 0);
  ASSERT_EQ(CommitCode(root, 22, "Not journaled"), 0);

  QFile file(journal);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith(" changed BOSite id=21")) << lines[0].constData();

  // Without a file name the journal lies beside the database.
  ASSERT_EQ(OAEnableJournal(server, "plan01", ""), 0);
  ASSERT_EQ(CommitCode(root, 22, "Beside"), 0);
  EXPECT_TRUE(QFile::exists(DataDir() + QStringLiteral("/plan01.journal")));
}

TEST_F(AdministrationTest, AShutdownIsAnnouncedToTheSessionsAndEndsThem) {
  ServerEventLog log;
  const OAHandle planner = Listen(Session("planner", "plan"), log);
  ASSERT_NE(planner, OA_NULL_HANDLE);
  EXPECT_GT(OAGetDBMemoryUsage(server, "plan01"), 0);
  EXPECT_EQ(OAGetDBMemoryUsage(server, "missing"), 0);

  ASSERT_EQ(OAShutdownDB(server, "plan01"), 0);
  EXPECT_EQ(log.WaitFor(1), QStringList{"114:0,1"});
  EXPECT_EQ(OAGetObject(OAGetRootTrn(planner), 21), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetDBMemoryUsage(server, "plan01"), 0);

  // A shutdown for when every session has gone: none may log on meanwhile.
  const OAHandle viewer = Listen(Session("viewer", "view"), log);
  ASSERT_NE(viewer, OA_NULL_HANDLE);
  ASSERT_EQ(OAShutdownDBEx(server, "plan01", OA_INFINITE_DURATION, ovapiFalse), 0);
  EXPECT_EQ(log.WaitFor(2).value(1), QStringLiteral("%1,0").arg(OA_INFINITE_DURATION).prepend("114:"));
  EXPECT_EQ(OACreateSession(server, "admin", "S3cret!", "plan01", meta, ""), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_DB_NAME);
  EXPECT_EQ(Code(OAGetRootTrn(viewer), 21), "North");  // the session goes on

  OARegisterEventCallback(viewer, nullptr, nullptr);
  ASSERT_EQ(OAReleaseSession(viewer), 0);
  m_opened.erase(std::remove_if(m_opened.begin(), m_opened.end(), [&](const auto& h) { return h.first == viewer; }),
                 m_opened.end());
  m_listening.pop_back();
  // Then the database closes, and opens again for the next logon.
  OAHandle next = OA_NULL_HANDLE;
  for (int i = 0; i < 100 && next == OA_NULL_HANDLE; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    next = Session("admin", "S3cret!");
  }
  ASSERT_NE(next, OA_NULL_HANDLE);
  EXPECT_EQ(Code(OAGetRootTrn(next), 21), "North");
}

// Sessions, scenarios and locks ------------------------------------------------

TEST_F(AdministrationTest, AScenarioIsListedOpenedCommittedInTwoPhasesAndDestroyed) {
  EXPECT_EQ(RootNames("plan01"), QStringList{"Root"});
  const OAHandle scenario = Start(root, OA_TRN_PERSISTENT | OA_TRN_READ_ONLY | OA_TRN_VISIBILITY_EXPORT, "What-if");
  ASSERT_NE(scenario, OA_NULL_HANDLE);
  EXPECT_EQ(OAGetStartTransactionError(scenario), 0);
  EXPECT_EQ(OAGetFlags(scenario) & OA_TRN_VISIBILITY_EXPORT, OA_TRN_VISIBILITY_EXPORT);
  EXPECT_EQ(OASetDescription(scenario, "More demand"), 0);
  ASSERT_EQ(SetCode(scenario, 21, "Scenario"), 0);
  ASSERT_EQ(OAReleaseTransaction(scenario), 0);  // a scenario outlives its handles

  // A name is one scenario's only; "Root" and no name are none.
  for (const char* name : {"What-if", "Root", ""})
    EXPECT_EQ(OAStartTransaction(root, OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, name), OA_NULL_HANDLE) << name;
  EXPECT_EQ(RootNames("plan01"), (QStringList{"Root", "What-if"}));
  EXPECT_EQ(Keep(OAFindTransaction(admin, "what-if"), OAReleaseTransaction), OA_NULL_HANDLE);
  const OAHandle found = Keep(OAFindTransaction(admin, "What-if"), OAReleaseTransaction);
  ASSERT_NE(found, OA_NULL_HANDLE);
  EXPECT_EQ(Code(found, 21), "Scenario");
  EXPECT_EQ(Code(root, 21), "North");

  // A session on the scenario reads it through a root that takes no changes;
  // its transactions commit into the scenario.
  const OAHandle planner = Session("admin", "S3cret!", "What-if");  // a private scenario is its owner's
  ASSERT_NE(planner, OA_NULL_HANDLE) << OAGetLastSessionError();
  const OAHandle scenarioRoot = OAGetRootTrn(planner);
  EXPECT_EQ(Text(OAGetTransactionName(scenarioRoot)), "What-if");
  EXPECT_EQ(Code(scenarioRoot, 21), "Scenario");
  EXPECT_EQ(SetCode(scenarioRoot, 21, "Root write"), OA_READ_ONLY_GRANTED);
  ASSERT_EQ(CommitCode(scenarioRoot, 22, "In scenario"), 0);
  EXPECT_EQ(Code(found, 22), "In scenario");
  EXPECT_EQ(Code(root, 22), "x'); DROP TABLE \"c_BOSite\"; --");

  // Two phases: the first checks and writes nothing, the second commits.
  const OAHandle crm = Start(root, OA_TRN_TWO_PHASE, "CRM");
  ASSERT_NE(crm, OA_NULL_HANDLE);
  ASSERT_EQ(SetCode(crm, 40, "Two-phase bolt"), 0);
  EXPECT_EQ(Commit(crm, ovapicfSecondPhase), OA_UNDEFINED) << "no first phase yet";
  EXPECT_EQ(Commit(found, ovapicfFirstPhase), OA_UNDEFINED) << "not a two-phase scenario";
  ASSERT_EQ(Commit(crm, ovapicfFirstPhase), 0);
  EXPECT_EQ(Code(root, 40), "Bolt");
  ASSERT_EQ(Commit(crm, ovapicfSecondPhase), 0);
  EXPECT_EQ(Code(root, 40), "Two-phase bolt");
  EXPECT_EQ(Code(Start(root), 40), "Two-phase bolt");

  // A first phase finds a conflict with what reached the database since.
  ASSERT_EQ(SetCode(crm, 40, "Late"), 0);
  ASSERT_EQ(CommitCode(root, 40, "Meanwhile"), 0);
  EXPECT_EQ(Commit(crm, ovapicfFirstPhase), OA_COMMIT_CONFLICT);
  EXPECT_EQ(Commit(crm, ovapicfSecondPhase), OA_UNDEFINED);
  EXPECT_EQ(Code(root, 40), "Meanwhile");

  // Only a rollback ends a scenario.
  EXPECT_EQ(OASetDescription(Start(root), "not a scenario"), OA_UNDEFINED);
  ASSERT_EQ(OARollback(found), 0);
  ASSERT_EQ(OARollback(crm), 0);
  EXPECT_EQ(RootNames("plan01"), QStringList{"Root"});
  EXPECT_EQ(OAFindTransaction(admin, "What-if"), OA_NULL_HANDLE);
  EXPECT_EQ(OACreateSession(server, "planner", "plan", "plan01", meta, "What-if"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_NO_SUCH_SCENARIO);
  EXPECT_EQ(Code(root, 21), "North");
}

// What a scenario holds of the plan: the codes of sites 21, 22 and the one it
// created, of item 51, and the setup classes the resource applies.
QStringList AdministrationTest::ScenarioState(OAHandle trn, int32_t created) {
  QStringList state{Code(trn, 21), Code(trn, 22), Code(trn, created), Code(trn, 51)};
  const OAHandle resource = OAGetObject(trn, 70);
  const OAString names[] = {"setupClassApplyPV.Count()"};
  const OAField* values = nullptr;
  state << (resource && OAGetValues(resource, names, 1, &values) == 0 ? QString::number(values[0].value.asInt)
                                                                       : QStringLiteral("(none)"));
  if (resource) OAReleaseObject(resource);
  return state;
}

// A scenario with changes of each kind: on the scenario itself (a change, a
// new object, a destroyed one, a link taken away), and one committed into it
// from a session on it. Answers the new object's id.
int32_t AdministrationTest::MakeScenario(const char* name) {
  const OAHandle scenario = Start(root, OA_TRN_PERSISTENT | OA_TRN_READ_WRITE | OA_TRN_VISIBILITY_EXPORT, name);
  EXPECT_NE(scenario, OA_NULL_HANDLE);
  EXPECT_EQ(OASetDescription(scenario, "More demand"), 0);
  EXPECT_EQ(SetCode(scenario, 21, "Scenario"), 0);
  const OAFieldEx code = ::Code("New site");
  int32_t created = OA_INVALID_RECORD_ID;
  EXPECT_EQ(OACreateObject(scenario, "BOSite", &code, 1, &created), 0);
  EXPECT_EQ(OADestroyLink(scenario, 70, "setupClassApplyPV", 61), 0);
  const OAHandle loose = OAGetObject(scenario, 51);
  EXPECT_EQ(OADestroyObject(loose), 0);
  OAReleaseObject(loose);
  EXPECT_EQ(OAReleaseTransaction(scenario), 0);
  const OAHandle planner = Session("admin", "S3cret!", name);  // a private scenario is its owner's
  EXPECT_NE(planner, OA_NULL_HANDLE) << OAGetLastSessionError();
  EXPECT_EQ(CommitCode(OAGetRootTrn(planner), 22, "In scenario"), 0);
  return created;
}

void AdministrationTest::Reconnect() {
  server = Connect();
  meta = Meta(server);
  admin = Session("admin", "S3cret!");
  root = OAGetRootTrn(admin);
}

TEST_F(AdministrationTest, AScenarioKeepsItsChangesAcrossRestartsAndShutdowns) {
  const int32_t created = MakeScenario("What-if");
  const QStringList inScenario{"Scenario", "In scenario", "New site", "(none)", "1"};
  const QStringList inPlan{"North", "x'); DROP TABLE \"c_BOSite\"; --", "(none)", "Loose", "2"};

  for (const bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "restart" : "shutdown");
    if (restart) {
      orvane::EmbeddedServer::Instance().Start();  // every database closes, every handle dies
    } else {
      ASSERT_EQ(OAShutdownDB(server, "plan01"), 0);
    }
    Reconnect();
    EXPECT_EQ(RootNames("plan01"), (QStringList{"Root", "What-if"}));
    const OAHandle found = Keep(OAFindTransaction(admin, "What-if"), OAReleaseTransaction);
    ASSERT_NE(found, OA_NULL_HANDLE);
    EXPECT_EQ(OAGetFlags(found) & OA_TRN_VISIBILITY_EXPORT, OA_TRN_VISIBILITY_EXPORT);
    EXPECT_EQ(ScenarioState(found, created), inScenario);
    EXPECT_EQ(ScenarioState(root, created), inPlan);
    const OAHandle planner = Session("admin", "S3cret!", "What-if");
    ASSERT_NE(planner, OA_NULL_HANDLE) << OAGetLastSessionError();
    EXPECT_EQ(ScenarioState(OAGetRootTrn(planner), created), inScenario);
  }

  // The file keeps what the scenario is and whose.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(DataDir() + QStringLiteral("/plan01.odb")).constData(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT description, owner_name FROM \"_scenarios\"", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "More demand");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), "admin");
    sqlite3_finalize(s);
    sqlite3_close(db);
  }

  // Ids the scenario took are not handed out again after the restart.
  {
    const OAHandle trn = Start(root);
    const OAFieldEx code = ::Code("Plan site");
    int32_t id = OA_INVALID_RECORD_ID;
    ASSERT_EQ(OACreateObject(trn, "BOSite", &code, 1, &id), 0);
    EXPECT_GT(id, created);
    ASSERT_EQ(Commit(trn), 0);
  }

  // Committed into the plan (applied), its changes are there and it is gone for good.
  const OAHandle found = Keep(OAFindTransaction(admin, "What-if"), OAReleaseTransaction);
  ASSERT_EQ(Commit(found), 0);
  orvane::EmbeddedServer::Instance().Start();
  Reconnect();
  EXPECT_EQ(ScenarioState(root, created), inScenario);
  EXPECT_EQ(RootNames("plan01"), QStringList{"Root"});
  EXPECT_EQ(OAFindTransaction(admin, "What-if"), OA_NULL_HANDLE);
  EXPECT_EQ(OACreateSession(server, "planner", "plan", "plan01", meta, "What-if"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_NO_SUCH_SCENARIO);
  EXPECT_EQ(Code(root, 21), "Scenario");
}

TEST_F(AdministrationTest, ArchivesAndClonesHoldTheScenariosAsTheyWere) {
  const int32_t created = MakeScenario("What-if");
  const QStringList saved{"Scenario", "In scenario", "New site", "(none)", "1"};
  ASSERT_EQ(OASaveDB(server, "plan01"), 0);
  ASSERT_EQ(OACloneDB(server, "plan01", "copy"), 0);
  // Changed after the archive and the clone: a change, and one more scenario.
  const OAHandle found = Keep(OAFindTransaction(admin, "What-if"), OAReleaseTransaction);
  ASSERT_EQ(SetCode(found, 21, "After the archive"), 0);
  ASSERT_NE(Start(root, OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, "Later"), OA_NULL_HANDLE);
  EXPECT_EQ(RootNames("plan01"), (QStringList{"Root", "What-if", "Later"}));

  ASSERT_EQ(OARestoreDBFromArchive(server, meta, "plan01"), 0);
  for (const char* database : {"plan01", "copy"}) {
    SCOPED_TRACE(database);
    EXPECT_EQ(RootNames(database), (QStringList{"Root", "What-if"}));
    const OAHandle session = Session("admin", "S3cret!", "", database);
    ASSERT_NE(session, OA_NULL_HANDLE) << OAGetLastSessionError();
    const OAHandle scenario = Keep(OAFindTransaction(session, "What-if"), OAReleaseTransaction);
    ASSERT_NE(scenario, OA_NULL_HANDLE);
    EXPECT_EQ(ScenarioState(scenario, created), saved);
  }
}

TEST_F(AdministrationTest, ASecondSessionGetsTheLockRequestAndReleaseEvents) {
  ServerEventLog adminLog, plannerLog;
  Listen(admin, adminLog);
  const OAHandle planner = Listen(Session("planner", "plan"), plannerLog);
  ASSERT_NE(planner, OA_NULL_HANDLE);
  const OAHandle plannerRoot = OAGetRootTrn(planner);
  {
    int32_t count = 0;
    const OAString* users = OAGetConnectedUsers(planner, ovapiTrue, ovapiTrue, &count);
    EXPECT_EQ(Texts(users, count), (QStringList{"admin", "planner"}));
    users = OAGetConnectedUsers(planner, ovapiFalse, ovapiTrue, &count);
    EXPECT_EQ(Texts(users, count), QStringList{"admin"});
  }

  const OAHandle locking = Start(root);
  EXPECT_EQ(OALockDatabase(Start(root, OA_TRN_READ_ONLY), OA_NULL_HANDLE, 30), OA_READ_ONLY_GRANTED);
  EXPECT_EQ(OALockDatabase(root, OA_NULL_HANDLE, 30), OA_READ_ONLY_GRANTED);
  ASSERT_EQ(OALockDatabase(locking, OA_NULL_HANDLE, 30), 0);
  ASSERT_EQ(OALockDatabase(locking, OA_NULL_HANDLE, 30), 0);  // held already

  // The planner waits for it: the holder hears of it.
  const OAHandle waiting = Start(plannerRoot);
  EXPECT_EQ(OAGetStartTransactionError(waiting), OA_READ_ONLY_GRANTED);
  const OAHandle writer = Start(root);  // the holder's session may still write
  EXPECT_EQ(OAGetStartTransactionError(writer), 0);
  const OAHandle asking = Start(plannerRoot);
  EXPECT_EQ(OALockTable(asking, OA_NULL_HANDLE, 45, "BOSite"), OA_READ_ONLY_GRANTED);

  ASSERT_EQ(OACommit(locking, ovapicfWithRestart, 0, nullptr, 0), 0);
  EXPECT_EQ(plannerLog.WaitFor(1), QStringList{"117:Root"});
  EXPECT_TRUE(adminLog.WaitFor(0).isEmpty()) << "the holder itself gets no release";

  // Table locks: the other session's request is refused and announced.
  const OAHandle sites = Start(root);
  ASSERT_EQ(OALockTable(sites, OA_NULL_HANDLE, 60, "BOSite"), 0);
  EXPECT_EQ(OALockTable(sites, OA_NULL_HANDLE, 60, "NoSuchClass"), OA_UNDEFINED);
  const OAHandle plannerWork = Start(plannerRoot);
  ASSERT_EQ(OAGetStartTransactionError(plannerWork), 0);
  EXPECT_EQ(OALockDatabase(plannerWork, OA_NULL_HANDLE, 15), OA_LOCK_REFUSED);
  EXPECT_EQ(adminLog.WaitFor(1), QStringList{"112:Root,planner,15,false"});
  EXPECT_EQ(OALockTable(plannerWork, OA_NULL_HANDLE, 15, "BOItem"), 0);  // another class
  ASSERT_EQ(SetCode(plannerWork, 21, "Locked out"), 0);
  EXPECT_EQ(Commit(plannerWork), OA_LOCK_REFUSED);
  EXPECT_EQ(Text(OAFormatMessage(planner, OA_LOCK_REFUSED, 0)), "Another session holds a lock on what is to be changed.");
  EXPECT_EQ(Code(root, 21), "North");

  // A rollback ends the lock too; the kept change then commits.
  ASSERT_EQ(OARollback(sites), 0);
  EXPECT_EQ(plannerLog.WaitFor(2).value(1), "117:Root");
  EXPECT_EQ(Commit(plannerWork), 0);
  EXPECT_EQ(Code(root, 21), "Locked out");
  // The planner's lock ended with its commit: the admin hears of it.
  EXPECT_EQ(adminLog.WaitFor(2).value(1), "117:Root");
}

// The calls that copy, replace or remove a database answer only while this
// process holds a session of one of its administrators: on a bare server
// handle and beside a user's session they are refused and change nothing.
TEST_F(AdministrationTest, CopiesReplacementsAndRemovalsAreAnAdministratorsOnly) {
  ASSERT_EQ(OASaveDB(server, "plan01"), 0);  // an archive for the restore
  const QString text = m_dir.filePath(QStringLiteral("plan01.txt"));
  struct Case {
    const char* what;
    std::function<int32_t()> call;
  };
  const Case cases[] = {
      {"save", [&] { return OASaveDB(server, "plan01"); }},
      {"text export", [&] { return OASaveDBToAsciiFile(server, "plan01", text.toUtf8().constData()); }},
      {"clone", [&] { return OACloneDB(server, "plan01", "copy"); }},
      {"copy of the stored database", [&] { return OACreateDBFromRDBMS(server, meta, "plan01", "", "copy2"); }},
      {"restore", [&] { return OARestoreDBFromArchive(server, meta, "plan01"); }},
      {"shutdown", [&] { return OAShutdownDB(server, "plan01"); }},
      {"delayed shutdown", [&] { return OAShutdownDBEx(server, "plan01", 60, ovapiFalse); }},
      {"destroy", [&] { return OADestroyDB(server, "plan01"); }},
  };
  // The database files and archives (journal files come and go with the sessions).
  auto files = [&] {
    QStringList names = QDir(DataDir()).entryList(QDir::Files, QDir::Name);
    names.removeIf([](const QString& name) { return name.endsWith(u"-wal") || name.endsWith(u"-shm"); });
    return names;
  };
  const QByteArray before = Dump("plan01");
  const QStringList filesBefore = files();

  ASSERT_EQ(OAReleaseSession(admin), 0);
  std::erase_if(m_opened, [&](const auto& h) { return h.first == admin; });
  for (const bool user : {false, true}) {
    SCOPED_TRACE(user ? "beside a user's session" : "on a bare server handle");
    if (user) ASSERT_NE(Session("planner", "plan"), OA_NULL_HANDLE);
    for (const Case& c : cases) EXPECT_EQ(c.call(), OA_ACCESS_DENIED) << c.what;
    EXPECT_EQ(files(), filesBefore);
    EXPECT_FALSE(QFile::exists(text));
  }
  EXPECT_EQ(Code(OAGetRootTrn(Session("viewer", "view")), 21), "North") << "not shut down";

  ASSERT_NE(Session("admin", "S3cret!"), OA_NULL_HANDLE);
  EXPECT_EQ(Dump("plan01"), before);
  for (const Case& c : cases) EXPECT_EQ(c.call(), 0) << c.what;
  EXPECT_EQ(Databases(), (QStringList{"copy", "copy2"}));
  EXPECT_TRUE(QFile::exists(text));
}

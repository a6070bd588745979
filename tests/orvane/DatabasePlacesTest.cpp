/*
 * Checks how database names map to PostgreSQL connection strings and schemas, and where a new
 * database ends up: in an .odb file or in a schema. The PostgresSettingsTest cases call the
 * parsing and naming functions directly; the other two suites go through the embedded server and,
 * where their paths are compiled in, the server and loader programs. What ties these together is
 * databases/postgres.conf: tests write it, the server reads it, and making a database on
 * PostgreSQL adds its name there. Cases that need a PostgreSQL server skip themselves when the
 * environment names none.
 */
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <set>

#include "orvane/server/DatabasePlaces.h"
#include "tests/orvane/OrvaneFixture.h"

using orvane::ParsePostgresSettings;
using orvane::PostgresSchemaFor;

TEST(PostgresSettingsTest, ReadsNamedDatabasesTheDefaultAndThePrefix) {
  QString error;
  // Connection strings contain equals signs themselves, so a line splits at its first one: "plan01
  // = host=/run/pg dbname=plans" gives the name plan01 and the rest as its value. Blanks around
  // both parts are dropped, those inside a name stay. Comments and empty lines give no entry.
  const auto settings = ParsePostgresSettings(
      "# where the plans live\n"
      "\n"
      "plan01 = host=/run/pg dbname=plans\n"
      "  Plan 2.b-x_y =dbname=other user=ops  \n"
      "* = postgresql:///plans?host=/run/pg\n"
      "*prefix = acme_\n",
      &error);
  ASSERT_TRUE(settings) << error.toStdString();
  EXPECT_EQ(settings->named, (std::map<QString, QString>{{"plan01", "host=/run/pg dbname=plans"},
                                                         {"Plan 2.b-x_y", "dbname=other user=ops"}}));
  EXPECT_EQ(settings->fallback, "postgresql:///plans?host=/run/pg");
  EXPECT_EQ(settings->prefix, "acme_");
  // Empty text parses to usable settings; the dereference relies on that, as a refused text gives
  // no value.
  EXPECT_EQ(ParsePostgresSettings("", &error)->prefix, "orvane_") << "the default prefix";
}

TEST(PostgresSettingsTest, RefusesBadLinesAndPasswordsWithoutShowingThem) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"plan01 = dbname=x password=Hunter2\n", "line 1: the connection string holds a password"},
      {"# a\n* = postgresql://ops:Hunter2@db/plans\n", "line 2: the connection string holds a password"},
      {"plan01 = dbname='x\n", "line 1: the connection string cannot be read"},
      {"plan01\n", "line 1: NAME = conninfo expected"},
      {"plan01 =\n", "line 1: NAME = conninfo expected"},
      {".hidden = dbname=x\n", "line 1: .hidden is no database name"},
      {"a/b = dbname=x\n", "line 1: a/b is no database name"},
      {"*prefix = Acme\n", "line 1: a prefix is"},
      {"*prefix = a-b\n", "line 1: a prefix is"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(ParsePostgresSettings(c.text, &error)) << c.text;
    // Only the start of the message is compared, so what follows it may change freely.
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.says))) << c.text << " -> " << error.toStdString();
    EXPECT_FALSE(error.contains("Hunter2")) << error.toStdString();
  }
  // passfile names a file and holds no password itself, so a check for anything beginning with
  // "pass" would refuse too much.
  EXPECT_TRUE(orvane::PostgresConninfoProblem("dbname=x passfile=/home/ops/.pgpass").isEmpty());
  EXPECT_TRUE(orvane::PostgresConninfoProblem("dbname=x password=").isEmpty()) << "an empty password is none";
}

TEST(PostgresSettingsTest, TheCommandLineFormNamesADatabaseOrTheDefault) {
  orvane::PostgresSettings settings;
  QString error;
  EXPECT_TRUE(orvane::AddPostgresSetting(settings, "plan01=dbname=a host=/s", &error));
  EXPECT_TRUE(orvane::AddPostgresSetting(settings, "*=dbname=b", &error));
  EXPECT_EQ(settings.named, (std::map<QString, QString>{{"plan01", "dbname=a host=/s"}}));
  EXPECT_EQ(settings.fallback, "dbname=b");
  // The name also serves as a file name in the data directory, as in plan02.odb, so "../x" would
  // lead out of it.
  for (const char* bad : {"plan01", "=dbname=a", "plan01=", "../x=dbname=a", "plan01=dbname=a password=Hunter2"}) {
    EXPECT_FALSE(orvane::AddPostgresSetting(settings, bad, &error)) << bad;
    EXPECT_FALSE(error.contains("Hunter2"));
  }
}

TEST(PostgresSettingsTest, SchemaNamesAreSafeIdentifiersOnePerDatabaseName) {
  const QString longName = QString(99, u'A');
  // Chosen to collide under a careless mapping. "plan 01" becomes plan_2001 when its blank is
  // escaped, so the underscore in the real name "plan_2001" must be escaped as well. The long
  // names share their first 99 characters, so cutting them off would merge them.
  const QStringList names{"plan01", "Plan01", "plan 01", "plan_01", "plan-01", "plan.01", "plan_2001", longName,
                          longName + u'B', longName + u'C', QString(100, u'a')};
  std::set<QString> schemas;
  for (const QString& name : names) {
    const QString schema = PostgresSchemaFor("orvane_", name);
    schemas.insert(schema);
    // PostgreSQL cuts longer identifiers at 63 bytes, so the working name used while a database is
    // being made has to fit too.
    EXPECT_LE(orvane::PostgresUnfinishedSchema(schema).size(), 63) << "fits an identifier";
    EXPECT_TRUE(schema.startsWith("orvane_"));
    for (QChar c : schema) EXPECT_TRUE((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_') << schema.toStdString();
  }
  EXPECT_EQ(schemas.size(), size_t(names.size())) << "no two names share a schema";
  EXPECT_EQ(PostgresSchemaFor("orvane_", "plan01"), "orvane_plan01") << "a plain name reads as itself";
  // A character outside a-z and 0-9 turns into an underscore and its hex code: P is _50 and the
  // blank _20, so "Plan 1" reads _50lan_201 after the prefix.
  EXPECT_EQ(PostgresSchemaFor("orvane_", "Plan 1"), "orvane__50lan_201");
  EXPECT_NE(PostgresSchemaFor("orvane_", "plan01"), PostgresSchemaFor("t1_", "plan01"));
}

class DatabasePlacesTest : public OrvaneFixture {};

TEST_F(DatabasePlacesTest, ASettingsFileThatCannotBeReadMakesNoDatabaseAndTheFilesStayListed) {
  if (PostgresRun()) GTEST_SKIP() << "the test writes the settings itself";
  // plan01 is made before the bad settings are written, so a file exists that must still be listed
  // afterwards.
  CreatePlan();
  WriteFile("databases/postgres.conf", "plan02 = dbname=x password=Hunter2\n");
  QString error;
  EXPECT_EQ(orvane::EmbeddedServer::Instance().CreateDatabase("Orvane", "2_008", "plan02", "ENU", kPlanPasswords,
                                                              &error),
            OA_UNDEFINED);
  EXPECT_TRUE(error.contains("line 1: the connection string holds a password")) << error.toStdString();
  EXPECT_FALSE(error.contains("Hunter2"));
  EXPECT_FALSE(QFile::exists(DataDir() + "/plan02.odb")) << "not made on SQLite instead";
  EXPECT_EQ(orvane::EmbeddedServer::Instance().Databases("Orvane"), QStringList{"plan01"});
}

// Without ORVANE_SERVER_PATH at compile time the body is empty and the test passes without
// checking anything.
TEST_F(DatabasePlacesTest, TheServerRefusesAPasswordOnItsCommandLineAndABadSettingsFile) {
#ifdef ORVANE_SERVER_PATH
  if (PostgresRun()) GTEST_SKIP() << "the test writes the settings itself";
  // Runs the server program on the fixture's data directory and returns its exit code and error
  // output. The server is expected to refuse its settings and exit by itself within ten seconds.
  const auto run = [&](const QStringList& arguments) {
    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_DATA_DIR", DataDir());
    server.setProcessEnvironment(env);
    server.start(QStringLiteral(ORVANE_SERVER_PATH),
                 QStringList{"--socket", m_dir.filePath("run/OrvaneOS20.sock")} + arguments);
    EXPECT_TRUE(server.waitForFinished(10000)) << "it started serving";
    // A server that accepted the settings would go on running, so it is killed before its output
    // is read.
    if (server.state() != QProcess::NotRunning) {
      server.kill();
      server.waitForFinished();
    }
    return std::make_pair(server.exitCode(), QString::fromUtf8(server.readAllStandardError()));
  };
  auto [code, said] = run({"--postgres", "plan01=dbname=x password=Hunter2"});
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(said.contains("--postgres plan01: the connection string holds a password")) << said.toStdString();
  EXPECT_FALSE(said.contains("Hunter2")) << said.toStdString();
  std::tie(code, said) = run({"--postgres", "plan01"});
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(said.contains("NAME=conninfo expected")) << said.toStdString();
  WriteFile("databases/postgres.conf", "# plans\nplan01\n");
  std::tie(code, said) = run({});
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(said.contains("postgres.conf line 2: NAME = conninfo expected")) << said.toStdString();
#endif
}

// With a PostgreSQL server (ORVANE_TEST_POSTGRES, which scripts/test.sh sets).
class PostgresPlacesTest : public OrvaneFixture {
 protected:
  // The skip returns from SetUp before the base fixture is set up, and the test body then does not
  // run.
  void SetUp() override {
    m_conninfo = qgetenv("ORVANE_TEST_POSTGRES");
    if (m_conninfo.isEmpty()) GTEST_SKIP() << "no PostgreSQL server: ORVANE_TEST_POSTGRES is not set";
    OrvaneFixture::SetUp();
    // When the whole run already uses PostgreSQL the base fixture has arranged it; otherwise this
    // one test is switched over.
    if (!PostgresRun()) UsePostgres(m_conninfo);
  }
  QByteArray m_conninfo;
};

TEST_F(PostgresPlacesTest, ADatabaseMadeUnderTheDefaultLivesThereAndTheSettingsNameIt) {
  CreatePlan();
  EXPECT_FALSE(QFile::exists(DataDir() + "/plan01.odb"));
  EXPECT_FALSE(QFile::exists(DataDir() + "/plan01.odb.new"));
  orvane::EmbeddedServer& server = orvane::EmbeddedServer::Instance();
  // Kept for later: its prefix goes into the rewritten settings below, since the schema of plan01
  // can only be found under the prefix it was made with.
  const orvane::PostgresSettings settings = server.PostgresPlaces();
  ASSERT_EQ(settings.named.count("plan01"), 1u) << "named from now on";
  EXPECT_EQ(settings.named.at("plan01"), QString::fromUtf8(m_conninfo));
  EXPECT_EQ(PostgresSchemas(), QStringList{PostgresSchemaFor(settings.prefix, "plan01")})
      << "the unfinished schema took the name";
  EXPECT_EQ(server.Databases("Orvane"), QStringList{"plan01"});
  QString error;
  EXPECT_EQ(server.CreateDatabase("Orvane", "2_008", "plan01", "ENU", kPlanPasswords, &error), OA_INVALID_DB_NAME)
      << "the name is taken";
  const OAHandle admin = AdminSession();
  EXPECT_NE(admin, OA_NULL_HANDLE);

  // A database file made before the default stays a file.
  WriteFile("databases/postgres.conf", "");
  // With empty settings there is no default, so "old" becomes a file.
  ASSERT_EQ(server.CreateDatabase("Orvane", "2_008", "old", "ENU", kPlanPasswords, &error), 0) << error.toStdString();
  // Brings the default back. It decides where new databases go, and must not redirect a name that
  // already has a file.
  WriteFile("databases/postgres.conf",
            "plan01 = " + m_conninfo + "\n* = " + m_conninfo + "\n*prefix = " + settings.prefix.toLatin1() + '\n');
  EXPECT_EQ(server.Databases("Orvane"), QStringList({"old", "plan01"}));
  const OAHandle old = Keep(OACreateSession(Connect(), "admin", "S3cret!", "old", Meta(Connect()), ""), OAReleaseSession);
  EXPECT_NE(old, OA_NULL_HANDLE) << OAGetLastSessionError();
  EXPECT_TRUE(server.PostgresPlaces().named.count("plan01"));
  EXPECT_FALSE(server.PostgresPlaces().named.count("old"));
}

TEST_F(PostgresPlacesTest, APublishedSchemaTakesATakenNameOnlyWhenToldToReplaceIt) {
  // The unfinished and the final name of one database, both under the test's own prefix.
  const QByteArray made = m_postgresPrefix.toLatin1() + "p_new", final = m_postgresPrefix.toLatin1() + "p";
  // Builds a schema with a single value in it, which later tells whose content a schema holds.
  const auto makeWith = [&](const QByteArray& value) {
    PostgresQuery("CREATE SCHEMA \"" + made + "\"; CREATE TABLE \"" + made + "\".t(v text); INSERT INTO \"" + made +
                  "\".t VALUES('" + value + "')");
  };
  const auto valueIn = [&](const QByteArray& schema) {
    const auto rows = PostgresQuery("SELECT v FROM \"" + schema + "\".t");
    return rows.empty() ? QByteArray() : rows.front();
  };
  const orvane::PostgresDatabase from{QString::fromUtf8(m_conninfo), QString::fromLatin1(made)};
  QString error;
  makeWith("first");
  // Publishing renames the schema, so the working name is free again and makeWith can reuse it.
  ASSERT_TRUE(orvane::PublishPostgresDatabase(from, QString::fromLatin1(final), false, &error)) << error.toStdString();
  EXPECT_EQ(PostgresSchemas(), QStringList{QString::fromLatin1(final)});
  EXPECT_EQ(valueIn(final), "first");

  makeWith("second");
  // A refusal must leave both schemas as they were; the replacing call below publishes the same
  // unfinished schema again.
  EXPECT_FALSE(orvane::PublishPostgresDatabase(from, QString::fromLatin1(final), false, &error));
  EXPECT_TRUE(error.contains("already exists")) << error.toStdString();
  EXPECT_EQ(valueIn(final), "first") << "the name keeps its database";
  EXPECT_EQ(valueIn(made), "second");
  ASSERT_TRUE(orvane::PublishPostgresDatabase(from, QString::fromLatin1(final), true, &error)) << error.toStdString();
  EXPECT_EQ(PostgresSchemas(), QStringList{QString::fromLatin1(final)});
  EXPECT_EQ(valueIn(final), "second");

  // A host that starts with a slash is a socket directory, so this one fails at connecting, and
  // that failure must reach the error text too.
  EXPECT_FALSE(orvane::PublishPostgresDatabase({"dbname=x host=/nonexistent", "a"}, "b", false, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(PostgresPlacesTest, TheLoaderMakesItsDatabaseWhereItsOptionSaysAndTheSettingsNameIt) {
#ifdef ORVANE_LOAD_PATH
  // Sets the prefix but no default, so only the loader's option can send a database to PostgreSQL.
  WriteFile("databases/postgres.conf", "*prefix = " + m_postgresPrefix.toLatin1() + '\n');
  const auto load = [&](const QString& name, const QStringList& options) {
    QProcess loader;
    // Messages may come on either output stream, so both are read as one.
    loader.setProcessChannelMode(QProcess::MergedChannels);
    loader.start(QStringLiteral(ORVANE_LOAD_PATH),
                 options + QStringList{"--passwords", WriteFile("pw", "admin\tS3cret!\n"), name,
                                       WriteFile("plan.txt", kPlanData)});
    EXPECT_TRUE(loader.waitForFinished(30000));
    return std::make_pair(loader.exitCode(), QString::fromUtf8(loader.readAll()));
  };
  auto [code, said] = load("plan01", {"--postgres", QString::fromUtf8(m_conninfo)});
  ASSERT_EQ(code, 0) << said.toStdString();
  EXPECT_FALSE(QFile::exists(DataDir() + "/plan01.odb"));
  EXPECT_EQ(PostgresSchemas(), QStringList{PostgresSchemaFor(m_postgresPrefix, "plan01")});
  // The loader is another process, so the entry can only have come through the settings it wrote;
  // at() throws if the name is absent.
  EXPECT_EQ(orvane::EmbeddedServer::Instance().PostgresPlaces().named.at("plan01"), QString::fromUtf8(m_conninfo));
  EXPECT_NE(AdminSession(), OA_NULL_HANDLE) << "this process finds it by the settings";

  std::tie(code, said) = load("plan02", {"--postgres", "dbname=x password=Hunter2"});
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(said.contains("the connection string holds a password")) << said.toStdString();
  EXPECT_FALSE(said.contains("Hunter2"));
  std::tie(code, said) = load("plan03", {});
  ASSERT_EQ(code, 0) << said.toStdString();
  EXPECT_TRUE(QFile::exists(DataDir() + "/plan03.odb")) << "without the option or a default: a file";
  // plan02 is missing from the list because its load was refused, so a refusal leaves no trace of
  // a database.
  EXPECT_EQ(orvane::EmbeddedServer::Instance().Databases("Orvane"), QStringList({"plan01", "plan03"}));
#endif
}

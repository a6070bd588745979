#pragma once
// Each test gets its own ORVANE_DATA_DIR and a restarted embedded server; the
// helpers speak the client library's C interface as a caller would.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/remote/Tls.h"
#include "orvane/server/Server.h"

// No test database grows this far: the security domains take ids after the plan's.
inline constexpr int32_t kNoSuchObject = 99'999'999;

// A small plan: users with and without passwords, sites, a warehouse, items,
// and texts made to break out of a statement.
inline const char* const kPlanData = R"(# users
SYSUser id=1 name="admin" isAdmin=true lastLogin="2026-01-05T08:00:00Z"
BOUser id=2 name="planner" defaultAccess=1
BOUser id=3 name="viewer" defaultAccess=2
SYSUser id=4 name="nopassword"
BOAccessRight id=10 userP=2 code="{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}" access=2
BOAccessRight id=11 userP=2 code="BOCustomer" access=2
BOAccessRight id=12 userP=2 code="SBOCustomer" access=3
BOAccessRight id=13 userP=2 code="boSupplier" access=2
BOAccessRight id=14 userP=2 code="BOWarehouseSupplyOrder" access=1

BOSiteGroup id=20 code="EU"
BOSite id=21 code="North" description="It's \"north\"\tand more" siteGroupP=20
BOSite id=22 code="x'); DROP TABLE \"c_BOSite\"; --"
BOWarehouse id=30 code="N-1" siteP=21
BOPeriod id=31 calendarP=32 startDate=4102444800 endDate="2100-01-02T00:00:00Z"
BOCalendar id=32 code="Main" siteP=21
BOItem id=40 code="Bolt"
BOWarehouseSKUItem id=50 code="Bolt@N-1" itemP=40 siteP=21 warehouseP=30 standardCost=1.25 leadTime=86400
BOWarehouseItem id=51 code="Loose"
BOSetupClass id=60 code="Paint"
BOSetupClass id=61 code="Drill"
BOProductionResource id=70 code="Press" siteP=21 setupClassApplyPV=[60, 61]
)";

inline const std::vector<std::pair<QString, QString>> kPlanPasswords = {
    {QStringLiteral("admin"), QStringLiteral("S3cret!")},
    {QStringLiteral("planner"), QStringLiteral("plan")},
    {QStringLiteral("viewer"), QStringLiteral("view")}};

class OrvaneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(DataDir()));
    OAUseWideStrings(0);
    // The users of the databases a test makes need no costly hashes (PasswordHashTest checks the programs' cost).
    orvane::SetPasswordHashCost(orvane::PasswordHashCost::Lowest);
    if (PostgresRun()) {
      const QByteArray conninfo = qgetenv("ORVANE_TEST_POSTGRES");
      if (conninfo.isEmpty()) GTEST_SKIP() << "no PostgreSQL server: ORVANE_TEST_POSTGRES is not set";
      UsePostgres(conninfo);
    }
    orvane::EmbeddedServer::Instance().Start();
    if (RemoteRun()) StartServerProcess();
  }

  // ORVANE_TEST_STORE=postgres: the databases a test makes live on the
  // PostgreSQL server ORVANE_TEST_POSTGRES names, in schemas of the test's own.
  static bool PostgresRun() { return qgetenv("ORVANE_TEST_STORE") == "postgres"; }
  // The data folder's settings: new databases on PostgreSQL, their schemas
  // named after a prefix no other test takes.
  void UsePostgres(const QByteArray& conninfo) {
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QDir().mkpath(DataDir());
    QFile::setPermissions(DataDir(), owner);
    m_postgresPrefix = QStringLiteral("t%1_").arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'));
    QFile settings(DataDir() + QStringLiteral("/postgres.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("* = " + conninfo + "\n*prefix = " + m_postgresPrefix.toLatin1() + '\n');
  }
  // Drops the schemas the test's databases took (those of its prefix), once
  // nothing holds them open.
  void DropPostgresSchemas() {
    if (m_postgresPrefix.isEmpty()) return;
    orvane::EmbeddedServer::Instance().Start();  // closes every open database
    // One at a time: a drop locks every table of its schema.
    for (const QString& schema : PostgresSchemas()) PostgresQuery("DROP SCHEMA \"" + schema.toLatin1() + "\" CASCADE");
  }
  // The schemas of the test's prefix, sorted.
  QStringList PostgresSchemas() {
    QStringList names;
    for (const QByteArray& row : PostgresQuery("SELECT nspname FROM pg_namespace WHERE starts_with(nspname, '" +
                                               m_postgresPrefix.toLatin1() + "') ORDER BY 1"))
      names << QString::fromLatin1(row);
    return names;
  }
  // The first column of each row the statement answers.
  std::vector<QByteArray> PostgresQuery(const QByteArray& sql) {
    std::vector<QByteArray> rows;
    PGconn* pg = PQconnectdb(qgetenv("ORVANE_TEST_POSTGRES").constData());
    PQsetNoticeProcessor(pg, [](void*, const char*) {}, nullptr);
    if (PQstatus(pg) != CONNECTION_OK) {
      ADD_FAILURE() << PQerrorMessage(pg);
    } else {
      PGresult* result = PQexec(pg, sql.constData());
      const ExecStatusType status = PQresultStatus(result);
      if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        ADD_FAILURE() << sql.constData() << ": " << PQresultErrorMessage(result);
      for (int i = 0; status == PGRES_TUPLES_OK && i < PQntuples(result); ++i)
        rows.emplace_back(PQgetvalue(result, i, 0));
      PQclear(result);
    }
    PQfinish(pg);
    return rows;
  }

  // ORVANE_TEST_REMOTE=1: the helpers reach an orvane-server process on the
  // test's data folder instead of the embedded server.
  // ORVANE_TEST_REMOTE=2: over TLS on a local TCP port.
  static int RemoteMode() {
#ifdef ORVANE_SERVER_PATH
    return qEnvironmentVariableIntValue("ORVANE_TEST_REMOTE");
#else
    return 0;
#endif
  }
  static bool RemoteRun() { return RemoteMode() == 1 || RemoteMode() == 2; }
  QString ProcessSocket() const { return m_dir.filePath(QStringLiteral("run/OrvaneOS20.sock")); }
  // The host the helpers connect to: "" embedded, "unix:PATH" or "127.0.0.1:PORT" remote.
  QByteArray HostName() const {
    if (!m_process) return QByteArray();
    return m_port ? "127.0.0.1:" + QByteArray::number(m_port) : "unix:" + QFile::encodeName(ProcessSocket());
  }
  // A port no one listens on now.
  static quint16 FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
  }

  void StartServerProcess() {
#ifdef ORVANE_SERVER_PATH
    // The guard against password guesses is RemoteResourcesTest's: here its waits are short.
    QStringList arguments{QStringLiteral("--socket"), ProcessSocket(), QStringLiteral("--password-delay"),
                          QStringLiteral("0.01")};
    if (RemoteMode() == 2) {
      const QString folder = m_dir.filePath(QStringLiteral("tls"));
      QString error;
      ASSERT_TRUE(orvane::remote::MakeCertificate(folder, error)) << error.toStdString();
      qputenv("ORVANE_CA_FILE", QFile::encodeName(folder + QStringLiteral("/certificate.pem")));
      arguments << QStringLiteral("--certificate") << folder + QStringLiteral("/certificate.pem")
                << QStringLiteral("--key") << folder + QStringLiteral("/key.pem");
    }
    // The server listens on its port before it makes its socket: once the
    // socket is there the port is its own, not a port another test's server
    // took between FreePort() and the bind (that server stops this one).
    for (int attempt = 0; attempt < 5; ++attempt) {
      m_process = std::make_unique<QProcess>();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("ORVANE_DATA_DIR"), DataDir());
      m_process->setProcessEnvironment(env);
      m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      QStringList run = arguments;
      if (RemoteMode() == 2) {
        m_port = FreePort();
        run << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:%1").arg(m_port);
      }
      m_process->start(QStringLiteral(ORVANE_SERVER_PATH), run);
      ASSERT_TRUE(m_process->waitForStarted(5000));
      QElapsedTimer waited;
      waited.start();
      while (!QFileInfo::exists(ProcessSocket()) && m_process->state() == QProcess::Running) {
        ASSERT_LT(waited.elapsed(), 10000) << "the server makes no socket";
        QThread::msleep(10);
      }
      if (QFileInfo::exists(ProcessSocket())) break;
      m_process->waitForFinished(1000);
      ASSERT_EQ(RemoteMode(), 2) << "the server stopped at its start";
    }
    ASSERT_TRUE(QFileInfo::exists(ProcessSocket())) << "the server found no free port";
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      const OAHandle probe = OAConnectServer(HostName().constData(), "OrvaneOS20");
      if (probe != OA_NULL_HANDLE) {
        OADisconnectServer(probe);
        break;
      }
      ASSERT_LT(waited.elapsed(), 10000) << "the server does not listen";
      QThread::msleep(10);
    }
#endif
  }
  void StopServerProcess() {
    if (!m_process) return;
    m_process->terminate();
    EXPECT_TRUE(m_process->waitForFinished(10000));
    m_process.reset();
  }
  void TearDown() override {
    ReleaseOpened();
    OAUseWideStrings(0);
    StopServerProcess();
    DropPostgresSchemas();
  }

  // Releases what the helpers opened, the last first (on a stopped server
  // too: its handles are dead, not gone).
  void ReleaseOpened() {
    if (!orvane::EmbeddedServer::Instance().Running()) orvane::EmbeddedServer::Instance().Start();
    for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it) it->second(it->first);
    m_opened.clear();
  }

  // The handle, released when the test ends.
  OAHandle Keep(OAHandle handle, int32_t (*release)(OAHandle)) {
    if (handle != OA_NULL_HANDLE) m_opened.emplace_back(handle, release);
    return handle;
  }

  QString DataDir() const { return m_dir.filePath(QStringLiteral("databases")); }

  QString WriteFile(const QString& name, const QByteArray& content) const {
    QFile file(m_dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
  }

  // The plan database "plan01", made in process.
  void CreatePlan() {
    QString error;
    ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                  QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("plan01"),
                  WriteFile(QStringLiteral("plan.txt"), kPlanData), kPlanPasswords, &error),
              0)
        << error.toStdString();
  }

  OAHandle Connect() {
    const OAHandle server = Keep(OAConnectServer(HostName().constData(), "OrvaneOS20"), OADisconnectServer);
    EXPECT_NE(server, OA_NULL_HANDLE);
    return server;
  }
  OAHandle Meta(OAHandle server, const char* version = "2_008") {
    const OAHandle meta = Keep(OASearchMeta(server, "Orvane", version), OAReleaseMeta);
    EXPECT_NE(meta, OA_NULL_HANDLE);
    return meta;
  }
  // A session on plan01; 0 with OAGetLastSessionError on failure.
  OAHandle LogOn(const char* user, const char* password, const char* database = "plan01") {
    const OAHandle server = Connect();
    return Keep(OACreateSession(server, user, password, database, Meta(server), ""), OAReleaseSession);
  }
  OAHandle AdminSession() {
    const OAHandle session = LogOn("admin", "S3cret!");
    EXPECT_NE(session, OA_NULL_HANDLE) << OAGetLastSessionError();
    return session;
  }

  static QString Text(OAString s) {
    return s ? QString::fromUtf8(static_cast<const char*>(s)) : QString();
  }
  // count by reference: read after the call beside it has set it.
  static QStringList Texts(const OAString* list, const int32_t& count) {
    QStringList out;
    for (int32_t i = 0; i < count; ++i) out << Text(list[i]);
    return out;
  }

  QTemporaryDir m_dir;
  std::vector<std::pair<OAHandle, int32_t (*)(OAHandle)>> m_opened;
  std::unique_ptr<QProcess> m_process;
  quint16 m_port = 0;
  QString m_postgresPrefix;  // empty: the databases are SQLite files
};

// The plan database with an administrator's session and its root transaction.
class PlanFixture : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    CreatePlan();
    admin = AdminSession();
    root = OAGetRootTrn(admin);
  }

  OAHandle admin = OA_NULL_HANDLE;
  OAHandle root = OA_NULL_HANDLE;
};

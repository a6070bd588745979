// The cursor benchmark's steps on each store: insert objects in one
// transaction and commit them, read them back through a cursor (fetch size
// 500), then through a filtered, sorted cursor, on a SQLite file and on a
// PostgreSQL schema. Each store runs three ways: embedded in this process;
// through one orvane-server process; and through two server processes on the
// one database, the objects inserted through the first and read through the
// second (which learns of the commit as another writer's). The reads run
// three times each, their median counts (the first read, which is the first
// to see the commit, is also shown alone); the stores alternate, round after
// round, and each figure is the median of the rounds.
//
//   bench_orvane_stores [--objects N] [--rounds R] [--postgres CONNINFO]
//
// Without --postgres only SQLite runs.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "bench/OrvaneItems.h"
#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/DatabasePlaces.h"
#include "orvane/server/Server.h"

namespace {

// Being noreturn, it lets callers use a checked value on the next line without a branch for the
// failure.
[[noreturn]] void Fail(const char* what, long status) {
  std::fprintf(stderr, "bench_orvane_stores: %s failed: %ld\n", what, status);
  std::exit(2);
}

// The clock covers exactly what the callable does, so setup and checks meant to stay out of a
// figure belong outside the lambda.
double Seconds(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return double(timer.nsecsElapsed()) / 1e9;
}

// Takes its own copy to sort, so the caller's list keeps its order. An even count yields the upper
// middle value: for 1, 2, 3, 4 the index is 4 / 2 = 2, which gives 3. An empty list yields 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The values index kModeNames and the mode dimension of the results in main, and main loops from
// the first to the last, so they must stay contiguous from 0 and in the order of the names.
enum Mode { kEmbedded, kOneServer, kTwoServers };
constexpr const char* kModeNames[] = {"embedded", "one server process", "two server processes"};

// The figures of one Run in seconds; read and filtered are already medians of its three passes,
// which main reduces again over the rounds.
struct Times {
  double insert = 0, read = 0, filtered = 0;
  double firstRead = 0;  // the first, which sees the commit
  long found = 0;
};

// One store in one mode for one round. It owns the temporary directory, the server processes and,
// on PostgreSQL, the schema, and gives them up in its destructor. Measure builds the database
// itself, so each Run is measured once.
class Run {
 public:
  Run(QByteArray postgres, Mode mode, QByteArray serverProgram)
      : m_postgres(std::move(postgres)), m_mode(mode), m_serverProgram(std::move(serverProgram)) {}
  // The server processes are ended before the schema is dropped, so that they no longer work on
  // it. Unused slots of m_servers are null and skipped.
  ~Run() {
    for (auto& server : m_servers)
      if (server) {
        server->terminate();
        server->waitForFinished(20000);
      }
    // The prefix is set only for PostgreSQL; a SQLite database lies in m_dir and goes with it.
    if (!m_prefix.isEmpty()) {
      orvane::EmbeddedServer::Instance().Start();  // closes the database
      try {
        orvane::RemovePostgresDatabase({QString::fromUtf8(m_postgres), orvane::PostgresSchemaFor(m_prefix, QStringLiteral("bench"))});
      } catch (const std::exception& e) {
        // An exception leaving a destructor would terminate the program, so a failed drop is only
        // reported and the benchmark goes on.
        std::fprintf(stderr, "bench_orvane_stores: the schema was not dropped: %s\n", e.what());
      }
    }
  }

  Times Measure(long objects) {
    MakeDatabase();
    // The servers get the data directory that MakeDatabase has just filled, so they can start only
    // after it.
    if (m_mode != kEmbedded) StartServer(0);
    if (m_mode == kTwoServers) StartServer(1);
    const OAHandle writer = LogOn(m_mode == kEmbedded ? QByteArray() : Host(0));
    // With fewer than two servers the reads go through the writer's own session.
    const OAHandle reader = m_mode == kTwoServers ? LogOn(Host(1)) : writer;
    Times t;
    t.insert = Seconds([&] {
      // Starting and releasing the transaction and creating every object count towards the insert
      // time, not just the commit.
      const OAHandle trn = OAStartTransaction(OAGetRootTrn(writer), OA_TRN_READ_WRITE, "load");
      for (long i = 0; i < objects; ++i) {
        int32_t id = 0;
        if (const int32_t status = CreateItem(trn, i, &id)) Fail("create", status);
      }
      if (const int32_t status = OACommit(trn, ovapicfNormal, 0, nullptr, 0)) Fail("commit", status);
      OAReleaseTransaction(trn);
    });
    // The other writer's commit is seen at a later read (SQLite's read transaction lasts up to 50 ms).
    if (m_mode == kTwoServers) QThread::msleep(60);
    const OAHandle root = OAGetRootTrn(reader);
    std::vector<double> reads, filtered;
    for (int k = 0; k < 3; ++k) {
      reads.push_back(Seconds([&] {
        // A short or long count ends the benchmark, so a fast but incomplete read never yields a
        // figure.
        if (ReadItems(root) != objects) Fail("reading back", 0);
      }));
      // Runs after the plain read in each pass, which leaves the very first cursor after the
      // commit to reads.front().
      filtered.push_back(Seconds([&] {
        t.found = ReadFilteredItems(root);
        if (t.found < 0) Fail("filtered cursor", OAGetLastCursorError());
      }));
    }
    t.firstRead = reads.front();
    t.read = Median(reads);
    t.filtered = Median(filtered);
    for (const OAHandle server : m_connections) OADisconnectServer(server);
    return t;
  }

 private:
  QString DataDir() const { return m_dir.filePath(QStringLiteral("databases")); }
  QString Socket(int k) const { return m_dir.filePath(QStringLiteral("run/server%1.sock").arg(k)); }
  QByteArray Host(int k) const { return "unix:" + QFile::encodeName(Socket(k)); }

  void MakeDatabase() {
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(DataDir()));
    QDir().mkpath(DataDir());
    // Owner access only: on PostgreSQL the directory also holds the connection string.
    QFile::setPermissions(DataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!m_postgres.isEmpty()) {
      // Twelve hex digits of a fresh UUID keep the schemas of different runs apart, as in
      // bench0123456789ab_. The destructor derives the schema's name from the same prefix.
      m_prefix = QStringLiteral("bench%1_").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
      QFile settings(DataDir() + QStringLiteral("/postgres.conf"));
      if (!settings.open(QIODevice::WriteOnly)) Fail("writing postgres.conf", 0);
      // The file is flushed and closed when settings leaves this block, before the embedded server
      // starts below.
      settings.write("* = " + m_postgres + "\n*prefix = " + m_prefix.toLatin1() + "\n");
    }
    orvane::EmbeddedServer::Instance().Start();
    QFile data(m_dir.filePath(QStringLiteral("users.txt")));
    if (!data.open(QIODevice::WriteOnly)) Fail("writing the user file", 0);
    data.write("SYSUser id=1 name=\"bench\" isAdmin=true\n");
    // Closed here because the database is created from the file's name, and buffered text must be
    // on disk by then.
    data.close();
    // A new password for each Run, given to the user bench here and used again by LogOn.
    m_password = QUuid::createUuid().toString().toUtf8();
    QString error;
    if (orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
            QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("bench"), data.fileName(),
            {{QStringLiteral("bench"), QString::fromUtf8(m_password)}}, &error) != 0) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      Fail("making the database", 0);
    }
    // Through server processes the database is theirs alone: the library here
    // starts again with nothing open (its conditions and sorts need it running).
    if (m_mode != kEmbedded) orvane::EmbeddedServer::Instance().Start();
  }

  // Returns only once the server accepts a connection, so LogOn can follow directly. It gives up
  // after 20 seconds.
  void StartServer(int k) {
    auto& server = m_servers[size_t(k)];
    server = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_DATA_DIR"), DataDir());
    server->setProcessEnvironment(env);
    server->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    server->setStandardErrorFile(QProcess::nullDevice());
    server->start(QString::fromLocal8Bit(m_serverProgram), {QStringLiteral("--socket"), Socket(k)});
    if (!server->waitForStarted(5000)) Fail("starting orvane-server", k);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      // An existing socket file does not prove that the server is listening yet, so a real
      // connection is tried and dropped again.
      const OAHandle probe = QFile::exists(Socket(k)) ? OAConnectServer(Host(k).constData(), "OrvaneOS20") : 0;
      if (probe) {
        OADisconnectServer(probe);
        return;
      }
      if (waited.elapsed() > 20000) Fail("a server that does not listen", k);
      QThread::msleep(10);
    }
  }

  OAHandle LogOn(const QByteArray& host) {
    const OAHandle server = OAConnectServer(host.constData(), "OrvaneOS20");
    // Kept so that Measure can disconnect them all at its end, before the destructor stops the
    // servers.
    m_connections.push_back(server);
    const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
    const OAHandle session = OACreateSession(server, "bench", m_password.constData(), "bench", meta, "");
    if (!session) Fail("log on", OAGetLastSessionError());
    return session;
  }

  QByteArray m_postgres;
  Mode m_mode;
  QByteArray m_serverProgram;
  // Declared before m_servers and therefore destroyed after it, so the directory outlives the
  // process objects.
  QTemporaryDir m_dir;
  QString m_prefix;
  QByteArray m_password;
  std::array<std::unique_ptr<QProcess>, 2> m_servers;
  std::vector<OAHandle> m_connections;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Returns the argument after the name, or the fallback if the name is absent or last. With
  // "--objects --rounds 3" the value is "--rounds", which toLong turns into 0, and the check below
  // prints the usage.
  const auto value = [&](const char* name, const QString& fallback) {
    const qsizetype i = args.indexOf(QString::fromLatin1(name));
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
  };
  const long objects = value("--objects", QStringLiteral("100000")).toLong();
  const int rounds = value("--rounds", QStringLiteral("3")).toInt();
  const QByteArray postgres = value("--postgres", QString()).toUtf8();
  if (objects < 1 || rounds < 1) {
    std::fprintf(stderr, "usage: %s [--objects N] [--rounds R] [--postgres CONNINFO]\n", argv[0]);
    return 2;
  }
  if (!postgres.isEmpty())
    if (const QString problem = orvane::PostgresConninfoProblem(QString::fromUtf8(postgres)); !problem.isEmpty()) {
      std::fprintf(stderr, "%s\n", qPrintable(problem));
      return 2;
    }
  // The empty string stands for SQLite and always comes first; the table's store names and the
  // reference count rely on index 0.
  std::vector<QByteArray> stores{QByteArray()};
  if (!postgres.isEmpty()) stores.push_back(postgres);
  // [store][mode][round]
  std::vector<std::array<std::vector<Times>, 3>> all(stores.size());
  for (int round = 0; round < rounds; ++round)
    for (int mode = kEmbedded; mode <= kTwoServers; ++mode)
      for (size_t s = 0; s < stores.size(); ++s) {
        // Destroyed at the end of each iteration, so its servers and schema are gone before the
        // next store is timed.
        Run run(stores[s], Mode(mode), ORVANE_SERVER_PATH);
        all[s][size_t(mode)].push_back(run.Measure(objects));
      }
  std::printf("%ld objects, %d rounds (medians; seconds and objects a second)\n", objects, rounds);
  std::printf("%-10s %-22s %24s %24s %24s %12s\n", "store", "how", "insert and commit", "cursor read",
              "filtered, sorted cursor", "first read");
  for (size_t s = 0; s < stores.size(); ++s)
    for (int mode = kEmbedded; mode <= kTwoServers; ++mode) {
      // Never empty, since rounds is at least 1, which makes front() below valid.
      const std::vector<Times>& runs = all[s][size_t(mode)];
      std::vector<double> insert, read, filtered, first;
      for (const Times& t : runs)
        insert.push_back(t.insert), read.push_back(t.read), filtered.push_back(t.filtered), first.push_back(t.firstRead);
      // Rates divide the object count by these medians: 100000 objects in 2 s print as 50000/s.
      // The filtered cursor's rate also uses all objects, not just those found.
      const double i = Median(insert), r = Median(read), f = Median(filtered);
      std::printf("%-10s %-22s %9.3f s %10.0f/s %9.3f s %10.0f/s %9.3f s %10.0f/s %10.3f s\n",
                  s == 0 ? "SQLite" : "PostgreSQL", kModeNames[mode], i, double(objects) / i, r, double(objects) / r, f,
                  double(objects) / f, Median(first));
      // The first round of each store and mode must find as many objects as embedded SQLite did;
      // otherwise the times would compare different work, and the exit status is 1.
      if (runs.front().found != all[0][0].front().found) {
        std::fprintf(stderr, "the filtered cursor found %ld objects, not %ld\n", runs.front().found,
                     all[0][0].front().found);
        return 1;
      }
    }
  std::printf("the filtered cursor found %ld objects\n", all[0][0].front().found);
  return 0;
}

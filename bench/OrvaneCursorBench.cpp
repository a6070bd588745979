// The object server against plain SQLite. Steps: insert objects in one
// transaction and commit them; read them back through a cursor, then through
// a filtered, sorted cursor; commit 10 000 small changes to existing objects
// in one transaction; read one object by id 100 000 times. The same work runs
// with plain SQLite statements on one table of the same columns, and on the
// server's own layout (its class table), so that the
// cost of the layout and the cost of the library show apart; SQLite is
// opened as the server opens it. The plain insert writes one row a prepared
// statement; a second plain insert, on each table, writes 64 rows a statement
// as the server's store does. Prints objects per second of each and the
// server's time over plain SQLite's (also its processor time over plain
// SQLite's), and the memory a change set of the created objects takes per object
// (what the process's resident memory grows by while they are created).
// The steps that only read run five times each; their median counts.
// Then a filtered, sorted cursor over the orders of the large demo database
// (the small one below 100 000 objects).
// Usage: bench_orvane_cursor [objects] [insert|read|change|plain-insert]   (default 100 000)
// A step named runs the server alone up to that step (for profiles) and
// prints its times; "read" reads the objects back through each cursor 20
// times and keeps the best. "plain-insert" runs plain SQLite's inserts alone.

#include <sqlite3.h>
#include <unistd.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <vector>

#include "bench/OrvaneItems.h"
#include "orvane/api/OrvaneAPI.h"
#include "orvane/demo/DemoData.h"
#include "orvane/server/Server.h"

namespace {

constexpr long kChanges = 10000;
constexpr long kReadsById = 100000;


// Seconds that work takes: on the clock, and of the process's processor
// time, which a loaded machine disturbs far less.
struct Time {
  double wall = 0, cpu = 0;
};

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

Time Timed(const std::function<void()>& work) {
  QElapsedTimer timer;
  const double cpu = CpuSeconds();
  timer.start();
  work();
  return {double(timer.nsecsElapsed()) / 1e9, CpuSeconds() - cpu};
}

// The median of runs of work that reads only: a short step on a shared
// machine is disturbed now and then, the median of five seldom.
constexpr int kReadRuns = 5;
Time MedianTimed(const std::function<void()>& work) {
  std::vector<double> wall, cpu;
  for (int k = 0; k < kReadRuns; ++k) {
    const Time t = Timed(work);
    wall.push_back(t.wall);
    cpu.push_back(t.cpu);
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  return {wall[kReadRuns / 2], cpu[kReadRuns / 2]};
}

[[noreturn]] void Fail(const char* what, long status) {
  std::fprintf(stderr, "%s failed: %ld\n", what, status);
  std::exit(1);
}

struct Run {
  Time insert, read, filtered, change, byId;
  Time creates;  // of the insert: the objects made, before the commit
  long found = 0;
  double changeSetBytes = 0;  // resident memory per created object before the commit
};

// The process's resident memory in bytes.
size_t Resident() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) Fail("reading /proc/self/statm", 0);
  unsigned long size = 0, resident = 0;
  const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
  std::fclose(statm);
  if (read != 2) Fail("reading /proc/self/statm", read);
  return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// The index of the k-th of count objects spread over objects.
long Spread(long k, long count, long objects) { return (k * (objects / std::min(count, objects))) % objects; }

// The steps a run may stop after.
enum class Until { Insert, Read, Change, All };

// How often the read step alone reads the objects (for profiles).
constexpr int kProfileReads = 20;

// Copies what the write-ahead log of the file holds into the file, outside
// the timing: the changes then start on a log of the same state everywhere,
// and none of them pays an automatic checkpoint that another escapes by a few
// pages (SQLite checkpoints a log of 1000 pages at a commit).
// The server's own copy may be under way: then this one waits for it.
void Checkpoint(sqlite3* db) {
  int log = 0, copied = 0;
  int status = SQLITE_BUSY;
  for (int tries = 0; status == SQLITE_BUSY && tries < 10000; ++tries) {
    if (tries) usleep(1000);
    status = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
  }
  if (status != SQLITE_OK) Fail(sqlite3_errmsg(db), 0);
  if (log < 0 || copied != log) Fail("a checkpoint (pages left in the log)", long(log) - copied);
}

Run RunServer(const QTemporaryDir& dir, long objects, Until until) {
  qputenv("ORVANE_DATA_DIR", QFile::encodeName(dir.filePath(QStringLiteral("databases"))));
  orvane::EmbeddedServer::Instance().Start();
  QFile data(dir.filePath(QStringLiteral("users.txt")));
  if (!data.open(QIODevice::WriteOnly)) Fail("writing the user file", 0);
  data.write("SYSUser id=1 name=\"bench\" isAdmin=true\n");
  data.close();
  const QString password = QUuid::createUuid().toString();
  QString error;
  if (orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
          QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("bench"), data.fileName(),
          {{QStringLiteral("bench"), password}}, &error) != 0)
    Fail(qPrintable(error), 0);
  const OAHandle server = OAConnectServer("", "OrvaneOS20");
  const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
  const QByteArray pass = password.toUtf8();
  const OAHandle session = OACreateSession(server, "bench", pass.constData(), "bench", meta, "");
  if (!session) Fail("log on", OAGetLastSessionError());
  const OAHandle root = OAGetRootTrn(session);

  Run run;
  std::vector<int32_t> ids(objects);
  run.insert = Timed([&] {
    const size_t resident = Resident();
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "load");
    run.creates = Timed([&] {
      for (long i = 0; i < objects; ++i) {
        if (const int32_t status = CreateItem(trn, i, &ids[i])) Fail("create", status);
      }
    });
    run.changeSetBytes = double(Resident() - resident) / double(objects);
    if (const int32_t status = OACommit(trn, ovapicfNormal, 0, nullptr, 0)) Fail("commit", status);
    OAReleaseTransaction(trn);
  });
  auto stop = [&] {
    OAReleaseSession(session);
    OAReleaseMeta(meta);
    OADisconnectServer(server);
    return run;
  };
  if (until == Until::Insert) return stop();
  {
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("databases/bench.odb")));
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)  // opens the log
      Fail("opening the store", 0);
    Checkpoint(db);
    sqlite3_close(db);
  }
  auto readBack = [&] {
    if (ReadItems(root) != objects) Fail("reading back", 0);
  };
  auto filteredRead = [&] {
    run.found = ReadFilteredItems(root);
    if (run.found < 0) Fail("filtered cursor", OAGetLastCursorError());
  };
  if (until == Until::Read) {
    const auto best = [](Time& kept, const std::function<void()>& work) {
      for (int k = 0; k < kProfileReads; ++k)
        if (const Time t = Timed(work); k == 0 || t.wall < kept.wall) kept = t;
    };
    best(run.read, readBack);
    best(run.filtered, filteredRead);
    return stop();
  }
  if (until == Until::All) {
    run.read = MedianTimed(readBack);
    run.filtered = MedianTimed(filteredRead);
  }
  run.change = Timed([&] {
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "change");
    for (long k = 0; k < kChanges; ++k) {
      const OAHandle object = OAGetObject(trn, ids[Spread(k, kChanges, objects)]);
      if (!object) Fail("opening an object", k);
      OAFieldEx value{};
      value.name = "onHandQty";
      value.field.type = OA_TYPE_DOUBLE;
      value.field.value.asDouble = double(k);
      if (const int32_t status = OASetValues(object, &value, 1)) Fail("change", status);
      OAReleaseObject(object);
    }
    if (const int32_t status = OACommit(trn, ovapicfNormal, 0, nullptr, 0)) Fail("commit of changes", status);
    OAReleaseTransaction(trn);
  });
  if (until == Until::Change) return stop();
  run.byId = MedianTimed([&] {
    double sum = 0;
    for (long k = 0; k < kReadsById; ++k) {
      const OAHandle object = OAGetObject(root, ids[Spread(k, kReadsById, objects)]);
      const OAField* values = nullptr;
      if (!object || OAGetValues(object, kItemFields, 2, &values) != 0) Fail("reading by id", k);
      sum += values[1].value.asDouble;
      OAReleaseObject(object);
    }
    if (sum < 0) std::printf("%f\n", sum);
  });
  return stop();
}

// The statements of one plain SQLite run: one table, or the server's layout.
struct PlainLayout {
  const char* name;
  std::vector<const char*> schema;
  // An insert: the head, then one row's values per row, where {i} {c} {q} stand for the row's id, code and quantity.
  const char* insert;
  const char* insertRow;
  const char* read;
  const char* filtered;
  const char* change;  // ?1 id, ?2 quantity
  const char* byId;    // ?1 id
};

const PlainLayout kOneTable{
    "plain.db",
    {"CREATE TABLE item(id INTEGER PRIMARY KEY, code TEXT, qty REAL)"},
    "INSERT INTO item(id, code, qty) VALUES",
    "({i}, {c}, {q})",
    "SELECT id, code, qty FROM item ORDER BY id",
    "SELECT id, code, qty FROM item WHERE qty >= 500 AND code LIKE '%5' ORDER BY qty DESC, id",
    "UPDATE item SET qty = ?2 WHERE id = ?1",
    "SELECT code, qty FROM item WHERE id = ?1"};

// As SqliteStorage lays out BOItem objects, and as it fills them (the unique code is the code).
const PlainLayout kServerLayout{
    "layout.db",
    {"CREATE TABLE \"c_BOItem\"(id INTEGER PRIMARY KEY, \"cls\" INTEGER, \"uniqueCode\" TEXT, \"code\" TEXT, "
     "\"description\" TEXT, \"onHandQty\" REAL, \"$version\" INTEGER NOT NULL)"},
    "INSERT INTO \"c_BOItem\"(id, \"$version\", \"cls\", \"uniqueCode\", \"code\", \"description\", \"onHandQty\") "
    "VALUES",
    "({i}, 1, 14, {c}, {c}, NULL, {q})",
    "SELECT id, \"code\", \"onHandQty\" FROM \"c_BOItem\" ORDER BY id",
    "SELECT id, \"code\", \"onHandQty\" FROM \"c_BOItem\" WHERE \"onHandQty\" >= 500 AND \"code\" LIKE '%5' "
    "ORDER BY \"onHandQty\" DESC, id",
    "UPDATE \"c_BOItem\" SET \"onHandQty\" = ?2, \"$version\" = \"$version\" + 1 WHERE id = ?1",
    "SELECT \"code\", \"onHandQty\" FROM \"c_BOItem\" WHERE id = ?1"};

// The values of row r of an insert: its parameters from 3r + 1 on.
QByteArray Row(const PlainLayout& layout, long r) {
  QByteArray row = layout.insertRow;
  row.replace("{i}", "?" + QByteArray::number(3 * r + 1));
  row.replace("{c}", "?" + QByteArray::number(3 * r + 2));
  row.replace("{q}", "?" + QByteArray::number(3 * r + 3));
  return row;
}

// The rows that select answers.
long Rows(sqlite3* db, const char* select) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, select, -1, &stmt, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db), 0);
  long n = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) ++n;
  sqlite3_finalize(stmt);
  return n;
}

// Rows a statement of the plain program's insert in runs (as the server's store writes them).
constexpr long kRowsAStatement = 64;

// rowsAStatement 1: the insert writes one row a prepared statement, and every
// step runs. More: the insert only, in runs of that many rows a statement (a
// statement of one row for those left over), the texts bound in place.
// insertOnly: the insert alone, in either way.
Run RunSqlite(const QTemporaryDir& dir, long objects, const PlainLayout& layout, long rowsAStatement = 1,
              bool insertOnly = false) {
  // Opened and cached as the server opens its files: no connection mutex, a page cache of 64 MiB.
  sqlite3* db = nullptr;
  const QString file = QString::fromLatin1(layout.name) + (rowsAStatement > 1 ? QStringLiteral("-runs") : QString());
  if (sqlite3_open_v2(QFile::encodeName(dir.filePath(file)).constData(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    Fail("opening SQLite", 0);
  auto exec = [&](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db), 0);
  };
  auto prepare = [&](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db), 0);
    return stmt;
  };
  auto run = [&](sqlite3_stmt* stmt) {
    if (sqlite3_step(stmt) != SQLITE_DONE) Fail(sqlite3_errmsg(db), 0);
    sqlite3_reset(stmt);
  };
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA cache_size=-65536");
  for (const char* sql : layout.schema) exec(sql);
  Run result;
  if (rowsAStatement > 1) {
    result.insert = Timed([&] {
      exec("BEGIN");
      QByteArray many = layout.insert + Row(layout, 0);
      for (long r = 1; r < rowsAStatement; ++r) many += ", " + Row(layout, r);
      sqlite3_stmt* one = prepare((layout.insert + Row(layout, 0)).constData());
      sqlite3_stmt* runs = prepare(many.constData());
      std::vector<QByteArray> codes(static_cast<size_t>(rowsAStatement));  // bound in place until the statement runs
      long i = 0;
      for (; objects - i >= rowsAStatement; i += rowsAStatement) {
        for (long r = 0; r < rowsAStatement; ++r) {
          QByteArray& code = codes[size_t(r)];
          code = Code(i + r);
          sqlite3_bind_int64(runs, int(3 * r + 1), i + r + 2);
          sqlite3_bind_text(runs, int(3 * r + 2), code.constData(), int(code.size()), SQLITE_STATIC);
          sqlite3_bind_double(runs, int(3 * r + 3), Quantity(i + r));
        }
        run(runs);
      }
      for (; i < objects; ++i) {
        const QByteArray code = Code(i);
        sqlite3_bind_int64(one, 1, i + 2);
        sqlite3_bind_text(one, 2, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_double(one, 3, Quantity(i));
        run(one);
      }
      sqlite3_finalize(one);
      sqlite3_finalize(runs);
      exec("COMMIT");
    });
    if (Rows(db, layout.read) != objects) Fail("counting the rows inserted in runs", 0);
    sqlite3_close(db);
    return result;
  }
  result.insert = Timed([&] {
    exec("BEGIN");
    sqlite3_stmt* insert = prepare((layout.insert + Row(layout, 0)).constData());
    for (long i = 0; i < objects; ++i) {
      const QByteArray code = Code(i);
      sqlite3_bind_int64(insert, 1, i + 2);
      sqlite3_bind_text(insert, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 3, Quantity(i));
      run(insert);
    }
    sqlite3_finalize(insert);
    exec("COMMIT");
  });
  if (insertOnly) {
    sqlite3_close(db);
    return result;
  }
  auto readAll = [&](const char* sql) {
    sqlite3_stmt* select = prepare(sql);
    long n = 0;
    double sum = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
      sum += double(sqlite3_column_int64(select, 0)) + sqlite3_column_double(select, 2);
      if (sqlite3_column_text(select, 1)) ++n;
    }
    sqlite3_finalize(select);
    if (sum < 0) std::printf("%f\n", sum);
    return n;
  };
  result.read = MedianTimed([&] {
    if (readAll(layout.read) != objects) Fail("reading back", 0);
  });
  result.filtered = MedianTimed([&] { result.found = readAll(layout.filtered); });
  Checkpoint(db);
  result.change = Timed([&] {
    exec("BEGIN");
    sqlite3_stmt* change = prepare(layout.change);
    for (long k = 0; k < kChanges; ++k) {
      sqlite3_bind_int64(change, 1, Spread(k, kChanges, objects) + 2);
      sqlite3_bind_double(change, 2, double(k));
      run(change);
    }
    sqlite3_finalize(change);
    exec("COMMIT");
  });
  result.byId = MedianTimed([&] {
    exec("BEGIN");  // one read transaction, as the server holds one over a run of reads
    sqlite3_stmt* select = prepare(layout.byId);
    double sum = 0;
    for (long k = 0; k < kReadsById; ++k) {
      sqlite3_bind_int64(select, 1, Spread(k, kReadsById, objects) + 2);
      if (sqlite3_step(select) != SQLITE_ROW || !sqlite3_column_text(select, 0)) Fail("reading by id", k);
      sum += sqlite3_column_double(select, 1);
      sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    exec("COMMIT");
    if (sum < 0) std::printf("%f\n", sum);
  });
  sqlite3_close(db);
  return result;
}

void Report(const char* step, long count, Time Run::*time, const Run& server, const Run& plain, const Run& layout) {
  const Time &s = server.*time, &p = plain.*time, &l = layout.*time;
  std::printf("%-24s %10.0f/s   plain SQLite %10.0f/s  ratio %5.2f (processor %5.2f)   on the layout %10.0f/s  "
              "ratio %5.2f (processor %5.2f)\n",
              step, count / s.wall, count / p.wall, s.wall / p.wall, s.cpu / p.cpu, count / l.wall, s.wall / l.wall,
              s.cpu / l.cpu);
}

// On the server of the run before: makes the demo database, then reads (as
// the planner, whom the demo's privileges limit) the orders due in the plan's
// second month with a quantity of 100 or more, the latest first, with their
// warehouse item's code.
void DemoOrders(const QTemporaryDir& dir, bool large) {
  orvane::demo::Options options;
  options.size = large ? orvane::demo::Size::Large : orvane::demo::Size::Small;
  options.database = large ? QStringLiteral("demo-large") : QStringLiteral("demo");
  const QByteArray password = QUuid::createUuid().toByteArray();
  QFile passwords(dir.filePath(QStringLiteral("demo-passwords")));
  if (!passwords.open(QIODevice::WriteOnly)) Fail("writing the password file", 0);
  for (const char* user : {orvane::demo::kAdministrator, orvane::demo::kPlanner, orvane::demo::kViewer})
    passwords.write(QByteArray(user) + '\t' + password + '\n');
  passwords.close();
  options.passwordFile = passwords.fileName();
  orvane::demo::Made made;
  QString error;
  if (orvane::demo::CreateDemoDatabase(options, &made, &error) != 0) Fail(qPrintable(error), 0);
  const QByteArray name = options.database.toUtf8();
  const OAHandle server = OAConnectServer("", "OrvaneOS20");
  const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
  const OAHandle session =
      OACreateSession(server, orvane::demo::kPlanner, password.constData(), name.constData(), meta, "");
  if (!session) Fail("log on to the demo database", OAGetLastSessionError());
  long orders = 0, found = 0;
  {
    const OAString id[] = {"id"};
    const OAHandle all = OACreateCursor(OAGetRootTrn(session), "BOOrder", id, 1, "", 0);
    orders = OAGetCount(all);
    OAReleaseCursor(all);
  }
  auto read = [&] {
    OAField from{}, to{}, least{};
    from.type = to.type = OA_TYPE_DATE_TIME;
    from.value.asInt64 = orvane::demo::kHorizonStart + 28 * 86400;
    to.value.asInt64 = orvane::demo::kHorizonStart + 56 * 86400;
    least.type = OA_TYPE_DOUBLE;
    least.value.asDouble = 100;
    const OAHandle filter = OAMakeANDConditions(
        OAMakeANDConditions(OAMakeNewCondition("dueDate", ovapicoGreaterOrEqual, &from, ovapicmpaValue),
                            OAMakeNewCondition("dueDate", ovapicoLess, &to, ovapicmpaValue)),
        OAMakeNewCondition("quantity", ovapicoGreaterOrEqual, &least, ovapicmpaValue));
    const OAHandle sort = OAGetNewSortHandle();
    OASetFilterCondition(sort, filter);
    OAAddSortField(sort, "dueDate", ovapisoDescending);
    const OAString fields[] = {"code", "quantity", "dueDate", "warehouseItemP.code"};
    const OAHandle cursor = OACreateCursor(OAGetRootTrn(session), "BOOrder", fields, 4, "", sort);
    if (!cursor) Fail("the cursor over the orders", OAGetLastCursorError());
    OASetFetchBuffer(cursor, 500);
    found = ReadAll(cursor);
    OAReleaseCursor(cursor);
    OAReleaseSortHandle(sort);
    OAReleaseCondition(filter);
  };
  const Time t = MedianTimed(read);
  std::printf("demo database %s (%ld objects, made in %.2f s): a filtered, sorted cursor over its %ld orders "
              "found %ld in %.4f s (processor %.4f s), %.0f orders/s\n",
              name.constData(), made.objects, made.seconds, orders, found, t.wall, t.cpu, double(orders) / t.wall);
  OAReleaseSession(session);
  OAReleaseMeta(meta);
  OADisconnectServer(server);
}

}  // namespace

int main(int argc, char** argv) {
  const long objects = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  const QByteArray step = argc > 2 ? argv[2] : "";
  if (step == "plain-insert" && objects >= 1 && objects <= 10000000) {
    // Plain SQLite's inserts alone, one row and 64 rows a statement, on each table.
    QTemporaryDir dir;
    if (!dir.isValid()) Fail("making a temporary folder", 0);
    const Time one = RunSqlite(dir, objects, kOneTable, 1, true).insert;
    const Time layout = RunSqlite(dir, objects, kServerLayout, 1, true).insert;
    const Time runs = RunSqlite(dir, objects, kOneTable, kRowsAStatement).insert;
    const Time layoutRuns = RunSqlite(dir, objects, kServerLayout, kRowsAStatement).insert;
    std::printf("plain SQLite alone, %ld objects: insert and commit %.3f s (processor %.3f s), on the layout %.3f s "
                "(%.3f s); 64 rows a statement %.3f s (%.3f s), on the layout %.3f s (%.3f s)\n",
                objects, one.wall, one.cpu, layout.wall, layout.cpu, runs.wall, runs.cpu, layoutRuns.wall,
                layoutRuns.cpu);
    return 0;
  }
  const Until until = step == "insert" ? Until::Insert
                      : step == "read"   ? Until::Read
                      : step == "change" ? Until::Change
                                         : Until::All;
  if (objects < 1 || objects > 10000000 || argc > 3 || (argc > 2 && until == Until::All)) {
    std::fprintf(stderr, "usage: %s [objects] [insert|read|change|plain-insert]   (1 .. 10000000 objects)\n", argv[0]);
    return 2;
  }
  QTemporaryDir dir;
  if (!dir.isValid()) Fail("making a temporary folder", 0);
  const Run server = RunServer(dir, objects, until);
  if (until != Until::All) {
    std::printf("server alone, %ld objects: insert and commit %.3f s (processor %.3f s; the creates %.3f s, the commit "
                "%.3f s)",
                objects, server.insert.wall, server.insert.cpu, server.creates.cpu,
                server.insert.cpu - server.creates.cpu);
    if (until == Until::Read)
      std::printf(", best cursor read %.4f s (processor %.4f s), best filtered read %.4f s (processor %.4f s)",
                  server.read.wall, server.read.cpu, server.filtered.wall, server.filtered.cpu);
    if (until == Until::Change)
      std::printf(", 10 000 changes %.3f s (processor %.3f s)", server.change.wall, server.change.cpu);
    std::printf("; a change set takes %.0f bytes an object\n", server.changeSetBytes);
    return 0;
  }
  const Run plain = RunSqlite(dir, objects, kOneTable);
  const Run layout = RunSqlite(dir, objects, kServerLayout);
  const Run plainRuns = RunSqlite(dir, objects, kOneTable, kRowsAStatement);
  const Run layoutRuns = RunSqlite(dir, objects, kServerLayout, kRowsAStatement);
  if (server.found != plain.found || layout.found != plain.found) {
    std::fprintf(stderr, "the filtered cursor found %ld objects, SQLite %ld and %ld\n", server.found, plain.found,
                 layout.found);
    return 1;
  }
  std::printf("%ld objects, %ld of them filtered; a change set of them takes %.0f bytes an object\n", objects,
              server.found, server.changeSetBytes);
  Report("insert and commit", objects, &Run::insert, server, plain, layout);
  Report("  SQLite 64 rows a stmt", objects, &Run::insert, server, plainRuns, layoutRuns);
  Report("read through a cursor", objects, &Run::read, server, plain, layout);
  Report("filtered, sorted cursor", objects, &Run::filtered, server, plain, layout);
  Report("10 000 changes", std::min(kChanges, objects), &Run::change, server, plain, layout);
  Report("100 000 reads by id", kReadsById, &Run::byId, server, plain, layout);
  DemoOrders(dir, objects >= 100000);
  return 0;
}

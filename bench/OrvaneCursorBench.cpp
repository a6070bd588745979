// The object server against plain SQLite: inserts objects in one transaction
// and commits them, reads them back through a cursor, then through a filtered,
// sorted cursor; does the same work with plain SQLite statements on a table of
// the same columns, and prints objects per second of both and their ratio.
// Usage: bench_orvane_cursor [objects]   (default 100 000)

#include <sqlite3.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Server.h"

namespace {

double Quantity(long i) { return double((i * 7919) % 1000); }

// Seconds that work takes.
double Timed(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return double(timer.nsecsElapsed()) / 1e9;
}

[[noreturn]] void Fail(const char* what, long status) {
  std::fprintf(stderr, "%s failed: %ld\n", what, status);
  std::exit(1);
}

void Report(const char* step, long objects, double server, double sqlite) {
  std::printf("%-26s %12.0f objects/s  plain SQLite %12.0f objects/s  ratio %6.1f\n", step, objects / server,
              objects / sqlite, server / sqlite);
}

struct ServerRun {
  double insert = 0, read = 0, filtered = 0;
  long found = 0;
};

// Reads every record of the cursor; answers how many.
long ReadAll(OAHandle cursor) {
  long n = 0;
  OARecordValues record{};
  double sum = 0;
  while (OAGetNextRecord(cursor, &record) == 0) {
    sum += record.values[1].value.asDouble;
    ++n;
  }
  if (sum < 0) std::printf("%f\n", sum);  // keeps the reads
  return n;
}

ServerRun RunServer(const QTemporaryDir& dir, long objects) {
  qputenv("ORVANE_DATA_DIR", QFile::encodeName(dir.filePath(QStringLiteral("databases"))));
  orvane::EmbeddedServer::Instance().Start();
  QFile data(dir.filePath(QStringLiteral("users.txt")));
  if (!data.open(QIODevice::WriteOnly)) Fail("writing the user file", 0);
  data.write("SYSUser id=1 name=\"bench\"\n");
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

  ServerRun run;
  run.insert = Timed([&] {
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "load");
    for (long i = 0; i < objects; ++i) {
      const QByteArray code = QByteArray("I") + QByteArray::number(qlonglong(i)).rightJustified(7, '0');
      OAFieldEx values[2] = {};
      values[0].name = "code";
      values[0].field.type = OA_TYPE_STRING;
      values[0].field.value.asString = code.constData();
      values[1].name = "onHandQty";
      values[1].field.type = OA_TYPE_DOUBLE;
      values[1].field.value.asDouble = Quantity(i);
      int32_t id = 0;
      if (const int32_t status = OACreateObject(trn, "BOItem", values, 2, &id)) Fail("create", status);
    }
    if (const int32_t status = OACommit(trn, ovapicfNormal, 0, nullptr, 0)) Fail("commit", status);
    OAReleaseTransaction(trn);
  });
  const OAString names[] = {"code", "onHandQty"};
  run.read = Timed([&] {
    const OAHandle cursor = OACreateCursor(root, "BOItem", names, 2, "", 0);
    OASetFetchBuffer(cursor, 500);
    if (ReadAll(cursor) != objects) Fail("reading back", 0);
    OAReleaseCursor(cursor);
  });
  run.filtered = Timed([&] {
    OAField half{};
    half.type = OA_TYPE_DOUBLE;
    half.value.asDouble = 500;
    OAField pattern{};
    pattern.type = OA_TYPE_STRING;
    pattern.value.asString = "5$";
    const OAHandle filter =
        OAMakeANDConditions(OAMakeNewCondition("onHandQty", ovapicoGreaterOrEqual, &half, ovapicmpaValue),
                            OAMakeNewCondition("code", ovapicoEqual, &pattern, ovapicmpaRegularExpression));
    const OAHandle sort = OAGetNewSortHandle();
    OASetFilterCondition(sort, filter);
    OAAddSortField(sort, "onHandQty", ovapisoDescending);
    const OAHandle cursor = OACreateCursor(root, "BOItem", names, 2, "", sort);
    if (!cursor) Fail("filtered cursor", OAGetLastCursorError());
    OASetFetchBuffer(cursor, 500);
    run.found = ReadAll(cursor);
    OAReleaseCursor(cursor);
    OAReleaseSortHandle(sort);
    OAReleaseCondition(filter);
  });
  OAReleaseSession(session);
  OAReleaseMeta(meta);
  OADisconnectServer(server);
  return run;
}

ServerRun RunSqlite(const QTemporaryDir& dir, long objects) {
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("plain.db"))).constData(), &db) != SQLITE_OK)
    Fail("opening SQLite", 0);
  auto exec = [&](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db), 0);
  };
  auto prepare = [&](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db), 0);
    return stmt;
  };
  exec("PRAGMA journal_mode=WAL");
  exec("CREATE TABLE item(id INTEGER PRIMARY KEY, code TEXT, qty REAL)");
  ServerRun run;
  run.insert = Timed([&] {
    exec("BEGIN");
    sqlite3_stmt* insert = prepare("INSERT INTO item(code, qty) VALUES(?1, ?2)");
    for (long i = 0; i < objects; ++i) {
      const QByteArray code = QByteArray("I") + QByteArray::number(qlonglong(i)).rightJustified(7, '0');
      sqlite3_bind_text(insert, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 2, Quantity(i));
      if (sqlite3_step(insert) != SQLITE_DONE) Fail(sqlite3_errmsg(db), 0);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec("COMMIT");
  });
  auto readAll = [&](const char* sql) {
    sqlite3_stmt* select = prepare(sql);
    long n = 0;
    double sum = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
      sum += sqlite3_column_double(select, 1);
      if (sqlite3_column_text(select, 0)) ++n;
    }
    sqlite3_finalize(select);
    if (sum < 0) std::printf("%f\n", sum);
    return n;
  };
  run.read = Timed([&] {
    if (readAll("SELECT code, qty FROM item ORDER BY id") != objects) Fail("reading back", 0);
  });
  run.filtered = Timed([&] {
    run.found = readAll("SELECT code, qty FROM item WHERE qty >= 500 AND code LIKE '%5' ORDER BY qty DESC, id");
  });
  sqlite3_close(db);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const long objects = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  if (objects < 1 || objects > 10000000) {
    std::fprintf(stderr, "usage: %s [objects]   (1 .. 10000000)\n", argv[0]);
    return 2;
  }
  QTemporaryDir dir;
  if (!dir.isValid()) Fail("making a temporary folder", 0);
  const ServerRun server = RunServer(dir, objects);
  const ServerRun sqlite = RunSqlite(dir, objects);
  if (server.found != sqlite.found) {
    std::fprintf(stderr, "the filtered cursor found %ld objects, SQLite %ld\n", server.found, sqlite.found);
    return 1;
  }
  std::printf("%ld objects, %ld of them filtered\n", objects, server.found);
  Report("insert and commit", objects, server.insert, sqlite.insert);
  Report("read through a cursor", objects, server.read, sqlite.read);
  Report("filtered, sorted cursor", objects, server.filtered, sqlite.filtered);
  return 0;
}

// Walks BOPurchaseOrder and BOOrder of a demo database from the first record
// to the last through a table dataset and a data link with a 40-row window,
// reading the current record's code at each step as a data-aware control
// does, and prints the open and walk times beside plain SQLite reading every
// column of the same rows from the same database file, then the rows per
// second of the in-memory dataset for as many rows.
// Usage: bench_table_scroll [small|large]   (default large)

#include <sqlite3.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <cstdio>

#include "orvane/server/Schema.h"
#include "tests/data/DemoSession.h"
#include "bench/GeneratedDataSet.h"
#include "platform/vcl/DBLinks.h"

namespace {

class TScrollCounter : public TDataLink {
 public:
  long long scrolled = 0;

 protected:
  void DataSetScrolled(int distance) override { scrolled += distance; }
};

constexpr int kWindow = 40;

double MsOf(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Rows per second of a walk from first to last, reading field at each row.
double Scroll(TDataSet& dataSet, TField* field, long long& visited) {
  QElapsedTimer timer;
  timer.start();
  visited = 0;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
    (void)field->Value();
    ++visited;
  }
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  return seconds > 0 ? double(visited) / seconds : 0.0;
}

// Milliseconds of plain SQLite stepping through every stored column of the
// class's rows (its descendants' included) in id order; -1 on an error.
double PlainSqlite(const QString& file, const QString& className, long long& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(file), sqlite3_errmsg(db));
    sqlite3_close(db);
    return -1;
  }
  // The columns of the class's table, from it and its descendants' tables.
  const orvane::ClassDef* cls = orvane::Schema::Builtin()->Class(className);
  if (!cls) return -1;
  QByteArray columns;
  sqlite3_stmt* info = nullptr;
  const QByteArray infoSql = "PRAGMA table_info(\"c_" + className.toUtf8() + "\")";
  if (sqlite3_prepare_v2(db, infoSql.constData(), -1, &info, nullptr) == SQLITE_OK)
    while (sqlite3_step(info) == SQLITE_ROW)
      columns += QByteArray(columns.isEmpty() ? "\"" : ", \"") +
                 reinterpret_cast<const char*>(sqlite3_column_text(info, 1)) + '"';
  sqlite3_finalize(info);
  QByteArray sql;
  for (const orvane::ClassDef* c : cls->SelfAndDescendants())
    sql += (sql.isEmpty() ? "SELECT " : " UNION ALL SELECT ") + columns + " FROM \"c_" + c->name.toUtf8() + '"';
  sql += " ORDER BY id";
  QElapsedTimer timer;
  timer.start();
  sqlite3_stmt* stmt = nullptr;
  double ms = -1;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
    rows = 0;
    long long bytes = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
          case SQLITE_INTEGER: bytes += sqlite3_column_int64(stmt, c) != 0; break;
          case SQLITE_FLOAT: bytes += sqlite3_column_double(stmt, c) != 0; break;
          case SQLITE_TEXT: bytes += sqlite3_column_bytes(stmt, c); break;
          default: break;
        }
      }
      ++rows;
    }
    ms = MsOf(timer);
    if (bytes < 0) std::printf("%lld\n", bytes);  // keeps the reads
  } else {
    std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(db));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return ms;
}

// Opens and walks the class through a table dataset; false after telling
// what failed.
bool WalkClass(TDemoSession& demo, const QString& className, long long& rows) {
  const std::unique_ptr<TOVTable> table = demo.Table(className);
  TOVTable& dataSet = *table;
  dataSet.SetRecordCacheSize(kWindow);
  TDataSource source(nullptr);
  source.SetDataSet(&dataSet);
  TScrollCounter grid;
  grid.SetBufferCount(kWindow);
  grid.SetDataSource(&source);
  QElapsedTimer timer;
  timer.start();
  try {
    dataSet.Open();
  } catch (const Exception& e) {
    std::fprintf(stderr, "opening %s: %s\n", qPrintable(className), qPrintable(e.Message()));
    return false;
  }
  const double openMs = MsOf(timer);
  timer.restart();
  Scroll(dataSet, dataSet.FieldByName(QStringLiteral("code")), rows);
  const double walkMs = MsOf(timer);
  const long long expectedScroll = rows > kWindow ? rows - kWindow : 0;
  if (rows == 0 || rows != dataSet.RecordCount() || grid.scrolled != expectedScroll) {
    std::fprintf(stderr, "wrong walk of %s: %lld rows of %d, window scrolled %lld\n", qPrintable(className), rows,
                 dataSet.RecordCount(), grid.scrolled);
    return false;
  }
  grid.SetDataSource(nullptr);

  long long plainRows = 0;
  const double plainMs =
      PlainSqlite(demo.dir.filePath(QStringLiteral("databases/demo.odb")), className, plainRows);
  if (plainMs < 0 || plainRows != rows) {
    std::fprintf(stderr, "plain SQLite read %lld rows of %s, the dataset %lld\n", plainRows, qPrintable(className),
                 rows);
    return false;
  }
  std::printf("%s: %lld rows; table dataset open %.1f ms, walk %.1f ms, together %.1f ms; plain SQLite %.1f ms "
              "(%.2f x)\n",
              qPrintable(className), rows, openMs, walkMs, openMs + walkMs, plainMs, (openMs + walkMs) / plainMs);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  TDemoSession demo;
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;

  long long rows = 0;
  for (const char* className : {"BOPurchaseOrder", "BOOrder"})
    if (!WalkClass(demo, QString::fromLatin1(className), rows)) return 1;

  TGeneratedDataSet memory{int32_t(rows)};
  TDataSource memorySource(nullptr);
  memorySource.SetDataSet(&memory);
  TScrollCounter memoryGrid;
  memoryGrid.SetBufferCount(kWindow);
  memoryGrid.SetDataSource(&memorySource);
  memory.Open();
  long long memoryRows = 0;
  const double memoryPerSecond = Scroll(memory, memory.Fields()[0], memoryRows);
  memoryGrid.SetDataSource(nullptr);
  std::printf("in-memory dataset: %lld rows, %.0f rows/s\n", memoryRows, memoryPerSecond);
  return 0;
}

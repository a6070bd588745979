// Writes the Strings Test's message database from string tables:
//   ov_message_database <output.sqlite> <section>=<strings.txt>...
// Each table becomes a section of type 0 whose base number is its lowest id;
// each text a message numbered by its id with its description in language 22,
// line breaks stored as CR LF as the maintained texts hold them.

#include <sqlite3.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cstdio>

#include "platform/vcl/Resources.h"
#include "plugins/debug/OVMessageDatabase_UNT.h"

namespace {

// Hands the whole string to sqlite3_exec, which runs its statements in turn, so a schema script
// and a single BEGIN or COMMIT go the same way.
bool Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  std::fprintf(stderr, "ov_message_database: %s\n", error ? error : "failed");
  // The error text is allocated by SQLite and has to go back through sqlite3_free, which accepts
  // null.
  sqlite3_free(error);
  return false;
}

// Runs the statement once with the values bound in order.
bool Insert(sqlite3* db, sqlite3_stmt* statement, std::initializer_list<QVariant> values) {
  // A statement that has been stepped must be reset before it takes new values; without this the
  // second row's binds would be refused.
  sqlite3_reset(statement);
  int index = 1;
  for (const QVariant& value : values) {
    // Strings go in as UTF-8 text, all other values as 32-bit integers through toInt.
    if (value.typeId() == QMetaType::QString) {
      const QByteArray text = value.toString().toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is destroyed at the end of this
      // block, before the step reads it.
      sqlite3_bind_text(statement, index++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_int(statement, index++, value.toInt());
    }
  }
  if (sqlite3_step(statement) == SQLITE_DONE) return true;
  std::fprintf(stderr, "ov_message_database: %s\n", sqlite3_errmsg(db));
  return false;
}

}  // namespace

// Builds the database in a side file and swaps it in once it is complete. Returns 2 for missing
// arguments, 1 for a failure and 0 on success.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: ov_message_database <output.sqlite> <section>=<strings.txt>...\n");
    return 2;
  }
  const QString output = args.at(1);
  QDir().mkpath(QFileInfo(output).absolutePath());
  const QString temporary = output + QStringLiteral(".new");
  // A file left by an interrupted run would otherwise be opened and added to.
  QFile::remove(temporary);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(temporary).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "ov_message_database: cannot create %s\n", qPrintable(temporary));
    return 1;
  }
  // One transaction spans all inserts, so they are not committed row by row. From here on ok
  // short-circuits: after a failure no further statement runs.
  bool ok = Exec(db, MessageDatabaseSchema) && Exec(db, "BEGIN");
  // Null until prepared, so that the finalize loop can take all four even when preparing stopped
  // early; finalizing null does nothing.
  sqlite3_stmt* section = nullptr;
  sqlite3_stmt* message = nullptr;
  sqlite3_stmt* description = nullptr;
  sqlite3_stmt* language = nullptr;
  // ?1 fills two columns of M_DESCRIPTION, so one bound message id serves as both.
  ok = ok &&
       sqlite3_prepare_v2(db, "INSERT INTO M_SECTION VALUES (?1, ?2, ?3, 0, ?4)", -1, &section, nullptr) ==
           SQLITE_OK &&
       sqlite3_prepare_v2(db,
                          "INSERT INTO M_MESSAGE (MESSAGEID, SECTIONID, NAME, SEQUENCENUMBER, CREATEDBY)"
                          " VALUES (?1, ?2, ?3, ?4, 'build')",
                          -1, &message, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db, "INSERT INTO M_DESCRIPTION VALUES (?1, ?1, ?2, ?3)", -1, &description, nullptr) ==
           SQLITE_OK &&
       sqlite3_prepare_v2(db, "INSERT INTO M_LANGUAGE VALUES (?1, ?2, ?3)", -1, &language, nullptr) == SQLITE_OK;
  ok = ok && Insert(db, language, {MessageDatabaseLanguage, QStringLiteral("English"), QStringLiteral("ENU")});
  // Both counters run across all tables: if the first holds three texts, the second table's
  // messages start at 4.
  int32_t sectionId = 0;
  int32_t messageId = 0;
  for (qsizetype i = 2; ok && i < args.size(); ++i) {
    const qsizetype equals = args.at(i).indexOf(u'=');
    // Rejects a missing sign (-1) and an empty section name (0). The first sign splits, so
    // "A=b=c.txt" names the file "b=c.txt".
    if (equals <= 0) {
      std::fprintf(stderr, "ov_message_database: not <section>=<file>: %s\n", qPrintable(args.at(i)));
      ok = false;
      break;
    }
    const QString file = args.at(i).mid(equals + 1);
    if (!QFileInfo::exists(file)) {
      std::fprintf(stderr, "ov_message_database: no file %s\n", qPrintable(file));
      ok = false;
      break;
    }
    const QHash<int32_t, QString> table = ReadStringTable(file);
    QList<int32_t> ids = table.keys();
    // Hash keys come in no set order; sorting puts the lowest id first and the highest last, and
    // makes message numbers follow the ids.
    std::sort(ids.begin(), ids.end());
    ++sectionId;
    // An empty table still gets its section row, with 0 for both bounds.
    ok = Insert(db, section,
                {sectionId, args.at(i).left(equals), ids.isEmpty() ? 0 : ids.first(), ids.isEmpty() ? 0 : ids.last()});
    for (const int32_t id : ids) {
      QString text = table.value(id);
      text.replace(u'\n', QStringLiteral("\r\n"));
      ++messageId;
      ok = ok && Insert(db, message, {messageId, sectionId, QString::number(id), id}) &&
           Insert(db, description, {messageId, MessageDatabaseLanguage, text});
    }
  }
  // Has to precede sqlite3_close, which refuses to close a connection that still has prepared
  // statements.
  for (sqlite3_stmt* statement : {section, message, description, language}) sqlite3_finalize(statement);
  // Skipped after a failure; closing the connection then rolls the open transaction back.
  ok = ok && Exec(db, "COMMIT");
  sqlite3_close(db);
  if (!ok) {
    QFile::remove(temporary);
    return 1;
  }
  // QFile::rename does not overwrite, so the old database goes first, and not before the new one
  // is complete.
  QFile::remove(output);
  if (!QFile::rename(temporary, output)) {
    std::fprintf(stderr, "ov_message_database: cannot write %s\n", qPrintable(output));
    return 1;
  }
  return 0;
}

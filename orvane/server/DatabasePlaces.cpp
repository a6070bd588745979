// Where a data folder's databases live, and moving a whole database between
// stores (see DatabasePlaces.h).

#include "orvane/server/DatabasePlaces.h"

#include <libpq-fe.h>
#include <sodium.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include "orvane/server/PostgresLibrary.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"

namespace orvane {

namespace {

// PostgreSQL's identifiers: 63 bytes; four are left for the unfinished suffix.
constexpr qsizetype kSchemaLength = 59;
// No finished name can end this way: after the prefix an underscore is followed by two hex digits
// or begins a hash tail, and "n" is no hex digit.
const QString kUnfinished = QStringLiteral("_new");

// Plain ASCII only, so the length counted here is also the length in bytes that PostgreSQL limits.
bool IsSafePrefix(const QString& prefix) {
  if (prefix.isEmpty() || prefix.size() > 24 || !(prefix[0] >= u'a' && prefix[0] <= u'z')) return false;
  for (QChar c : prefix)
    if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_')) return false;
  return true;
}

// A quote inside the name is doubled, so a"b becomes "a""b". Going byte by byte is fine, since no
// byte of a multi-byte UTF-8 character equals a quote.
QByteArray QuotedIdentifier(const QString& name) {
  QByteArray out = "\"";
  for (char c : name.toUtf8()) out += c == '"' ? QByteArray("\"\"") : QByteArray(1, c);
  return out + '"';
}

// Owns one libpq connection, hence no copies: two owners would both call PQfinish. A failed
// connect does not throw, so ask Ok() before running anything, and load libpq before making one.
struct Connection {
  explicit Connection(const QString& conninfo) : pg(PQconnectdb(conninfo.toUtf8().constData())) {
    // What a drop cascades to is no news.
    PQsetNoticeProcessor(pg, [](void*, const char*) {}, nullptr);
  }
  ~Connection() { PQfinish(pg); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool Ok() const { return PQstatus(pg) == CONNECTION_OK; }
  QString Error() const { return QString::fromUtf8(PQerrorMessage(pg)).trimmed(); }
  // Runs a command; false with error set when it fails.
  bool Run(const QByteArray& sql, QString* error) {
    PGresult* result = PQexec(pg, sql.constData());
    // Only commands that return no rows count as done; a query with a result set would be reported
    // as failed.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    // The message belongs to the result, so it is copied out before PQclear frees it.
    if (!ok && error) *error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    return ok;
  }
  PGconn* pg;
};

}  // namespace

QString PostgresConninfoProblem(const QString& conninfo) {
  if (QString error; !LoadPostgresLibrary(error)) return error;
  char* message = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &message);
  if (!options) {
    // libpq leaves the message null when it ran out of memory.
    const QString why = message ? QString::fromUtf8(message).trimmed() : QStringLiteral("out of memory");
    PQfreemem(message);
    return QStringLiteral("the connection string cannot be read: %1").arg(why);
  }
  bool password = false;
  // The array ends at a null keyword. libpq fills in only what the string itself sets, so a
  // password from PGPASSWORD does not show up here, and an empty "password=" passes.
  for (const PQconninfoOption* o = options; o->keyword; ++o)
    if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val) password = true;
  PQconninfoFree(options);
  if (password)
    return QStringLiteral(
        "the connection string holds a password: give it in the libpq password file (~/.pgpass or PGPASSFILE) "
        "or in PGPASSWORD instead");
  return {};
}

std::optional<PostgresSettings> ParsePostgresSettings(const QByteArray& text, QString* error) {
  PostgresSettings settings;
  const QList<QByteArray> lines = text.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = QString::fromUtf8(lines[i]).trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    // Only the first "=" separates: "sales = host=db dbname=x" gives the key "sales" and the value
    // "host=db dbname=x". Without one, equals is -1 and the line is refused below.
    const qsizetype equals = line.indexOf(u'=');
    const QString key = line.left(equals).trimmed();
    const QString value = line.mid(equals + 1).trimmed();
    QString problem;
    if (equals <= 0 || value.isEmpty()) {
      problem = QStringLiteral("NAME = conninfo expected");
    } else if (key == u"*prefix") {
      if (IsSafePrefix(value)) settings.prefix = value;
      else problem = QStringLiteral("a prefix is a lower-case letter, then up to 23 of a-z, 0-9 and _");
    } else if (key == u"*") {
      problem = PostgresConninfoProblem(value);
      settings.fallback = value;
    } else if (IsValidDatabaseName(key)) {
      problem = PostgresConninfoProblem(value);
      // Stored before the problem is looked at, which does no harm: any problem discards the whole
      // settings object. A name given twice keeps its last value.
      settings.named[key] = value;
    } else {
      problem = QStringLiteral("%1 is no database name").arg(key);
    }
    if (!problem.isEmpty()) {
      // i counts from 0, the reported lines from 1; blank and comment lines count too.
      if (error) *error = QStringLiteral("line %1: %2").arg(i + 1).arg(problem);
      return std::nullopt;
    }
  }
  return settings;
}

// Splits at the first "=" as the file's parser does, but has no case for "*prefix". The settings
// change only once every check has passed, and an earlier entry for the same name is replaced.
bool AddPostgresSetting(PostgresSettings& settings, const QString& setting, QString* error) {
  const qsizetype equals = setting.indexOf(u'=');
  const QString name = setting.left(equals).trimmed();
  const QString conninfo = setting.mid(equals + 1).trimmed();
  QString problem;
  if (equals <= 0 || conninfo.isEmpty())
    problem = QStringLiteral("NAME=conninfo expected");
  else if (name != u"*" && !IsValidDatabaseName(name))
    problem = QStringLiteral("%1 is no database name").arg(name);
  else
    problem = PostgresConninfoProblem(conninfo);
  if (!problem.isEmpty()) {
    if (error) *error = problem;
    return false;
  }
  (name == u"*" ? settings.fallback : settings.named[name]) = conninfo;
  return true;
}

// With the prefix "orvane_", "my-db" becomes "orvane_my_2ddb". Capitals are escaped as well, so
// "Ab" and "ab" get different schemas.
QString PostgresSchemaFor(const QString& prefix, const QString& name) {
  QString schema = prefix;
  for (QChar c : name) {
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
      schema += c;
    else
      schema += QStringLiteral("_%1").arg(c.unicode() & 0xff, 2, 16, QChar(u'0'));
  }
  if (schema.size() <= kSchemaLength) return schema;
  // "__" occurs in no escaped name: a hashed one is told apart.
  unsigned char hash[8];
  // The hash is taken of the full original name, so long names that share their first characters
  // still differ after the cut.
  const QByteArray utf8 = name.toUtf8();
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(utf8.constData()), size_t(utf8.size()),
                     nullptr, 0);
  const QString tail = QStringLiteral("__") + QString::fromLatin1(QByteArray(reinterpret_cast<char*>(hash), 8).toHex());
  // The tail is 2 + 16 = 18 characters, which leaves 41 for the start; a prefix of at most 24
  // therefore stays whole.
  schema.truncate(kSchemaLength - tail.size());
  // An escape cut in two leaves no lone "_" before the tail.
  while (schema.size() > prefix.size() && schema.at(schema.size() - 1) == u'_') schema.chop(1);
  // An escape cut after its first digit, as in "a_2", has 2 characters from the "_" on and is
  // dropped, leaving "a"; a whole "_2d" has 3 and stays. An underscore within the prefix is not
  // touched.
  if (const qsizetype cut = schema.lastIndexOf(u'_'); cut >= prefix.size() && schema.size() - cut < 3)
    schema.truncate(cut);
  return schema + tail;
}

QString PostgresUnfinishedSchema(const QString& schema) { return schema + kUnfinished; }

bool PublishPostgresDatabase(const PostgresDatabase& from, const QString& to, bool replace, QString* error) {
  if (QString why; !LoadPostgresLibrary(why)) {
    if (error) *error = why;
    return false;
  }
  Connection connection(from.conninfo);
  if (!connection.Ok()) {
    if (error) *error = connection.Error();
    return false;
  }
  // Both in one transaction: the name holds the old database or the new one.
  QString failure;
  // The first failing command ends the chain and leaves its message in failure. COMMIT must not be
  // reached after a failure: PostgreSQL answers it in a failed transaction by rolling back without
  // an error. Without replace nothing is dropped, so an existing schema of that name makes the
  // rename fail.
  const bool ok = connection.Run("BEGIN", &failure) &&
                  (!replace || connection.Run("DROP SCHEMA IF EXISTS " + QuotedIdentifier(to) + " CASCADE", &failure)) &&
                  connection.Run("ALTER SCHEMA " + QuotedIdentifier(from.schema) + " RENAME TO " + QuotedIdentifier(to),
                                 &failure) &&
                  connection.Run("COMMIT", &failure);
  if (!ok) {
    // Brings back a schema dropped above. Its own error is ignored, so the caller gets the one
    // that stopped the chain.
    connection.Run("ROLLBACK", nullptr);
    if (error) *error = failure;
  }
  return ok;
}

// Objects go in first, then links, so both ends of a link are there when it is added. Ids and
// versions are carried over unchanged.
void CopyStorage(Storage& from, Storage& to, const Schema& schema) {
  to.Begin();
  try {
    PackedStore packed;
    for (const auto& cls : schema.Classes()) {
      // The ids of this class without its descendants, so the loop over all classes copies each
      // object once.
      const Storage::SharedIds ids = from.IdsOfClass(*cls);
      if (ids->empty()) continue;
      // A block of rows at a time: a large class does not sit in memory whole.
      constexpr size_t kBlock = 2000;
      // 4500 ids go in blocks of 2000, 2000 and 500.
      for (size_t start = 0; start < ids->size(); start += kBlock) {
        const std::vector<int32_t> block(ids->begin() + qsizetype(start),
                                         ids->begin() + qsizetype(std::min(ids->size(), start + kBlock)));
        PackedStore values;
        std::vector<Row> rows = from.ReadMany(*cls, block);
        std::vector<PackedValues> held;
        held.reserve(rows.size());
        for (const Row& row : rows) held.emplace_back(values, row.values);
        std::vector<PackedRow> stored;
        stored.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) stored.emplace_back(rows[i].id, held[i]);
        std::vector<Storage::NewRow> news;
        news.reserve(rows.size());
        // Each entry points into stored, which is complete by now: growing it later could move its
        // rows and leave these pointers dangling.
        for (size_t i = 0; i < rows.size(); ++i) news.push_back({&stored[i], rows[i].version});
        to.InsertMany(*cls, news);
      }
    }
    for (const auto& cls : schema.Classes())
      for (const auto& field : cls->ownFields) {
        // Members found through a detail field follow from the rows already copied; links have to
        // be added themselves.
        if (!field->IsLinkIndex()) continue;
        // Extent takes in descendants, whose objects inherit the index, while ownFields visits
        // each index only at the class that declares it.
        for (int32_t master : from.Extent(*cls))
          for (int32_t member : from.Members(*field, master)) to.AddLink(*field, master, member);
      }
    if (const ClassDef* users = schema.Class(u"SYSUser")) {
      const FieldDef* name = users->Field(u"name");
      for (int32_t id : from.Extent(*users)) {
        const auto row = from.Read(id);
        if (!row) continue;
        // The position is looked up in the row's own class, which may be a descendant of SYSUser.
        const QString userName = row->values.at(size_t(row->cls->FieldIndex(name))).toString();
        if (const QString hash = from.PasswordHash(userName); !hash.isEmpty()) to.SetPasswordHash(userName, hash);
      }
    }
    to.Commit();
  } catch (...) {
    // Undoes a partial copy, then passes the original exception on to the caller.
    to.Rollback();
    throw;
  }
  // Each scenario is saved in a transaction of its own.
  for (const StoredScenario& scenario : from.Scenarios()) to.SaveScenario(scenario, true, {}, true);
}

}  // namespace orvane

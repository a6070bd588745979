/*
 * Runs four fixed queries against a SQLite file and hands the rows back as plain value lists. Open
 * comes first: it stores the connection in m_db only after all four statements have compiled, and
 * until then the queries return empty results. Each query builds a local TStatement, binds its
 * parameters and steps through the rows, so the statement is finalised before the method returns.
 * A failing SQLite call in a query raises Exception with the connection's own message.
 */
#include "plugins/debug/OVMessageDatabase_UNT.h"

#include <sqlite3.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include "platform/com/Exceptions.h"

namespace {

// One prepared statement, finalised when it goes.
class TStatement {
 public:
  TStatement(sqlite3* db, const char* sql) : m_db(db) {
    // A failed prepare leaves the statement null, so throwing from the constructor, which skips
    // the destructor, leaks nothing.
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) Fail();
  }
  ~TStatement() { sqlite3_finalize(m_statement); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  // Parameter numbers start at 1, unlike the columns of Int and Text, which start at 0.
  void Bind(int index, int32_t value) {
    if (sqlite3_bind_int(m_statement, index, value) != SQLITE_OK) Fail();
  }
  bool Step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  int32_t Int(int column) const { return sqlite3_column_int(m_statement, column); }
  QString Text(int column) const {
    // The text is fetched before its length because the fetch may convert the value, and the byte
    // count has to be that of the UTF-8 form. A NULL column gives a null QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)) : QString();
  }

 private:
  [[noreturn]] void Fail() const {
    throw Exception(QStringLiteral("Message database: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
  }
  sqlite3* m_db;
  sqlite3_stmt* m_statement = nullptr;
};

constexpr const char* SectionSql =
    "SELECT SECTIONID, NAME, BASENUMBER FROM M_SECTION WHERE SECTIONTYPE = 0 ORDER BY BASENUMBER";
constexpr const char* MessageSql =
    "SELECT MESSAGEID, NAME, SEQUENCENUMBER FROM M_MESSAGE WHERE SECTIONID = ?1 ORDER BY MESSAGEID";
constexpr const char* DescriptionSql =
    "SELECT DESCRIPTION FROM M_DESCRIPTION WHERE MESSAGEID = ?1 AND LANGUAGEID = ?2 ORDER BY DESCRIPTIONID";
constexpr const char* LanguageSql = "SELECT NAME, LANGUAGEID FROM M_LANGUAGE";

}  // namespace

TOVMessageDatabase::~TOVMessageDatabase() { Close(); }

QString TOVMessageDatabase::FileOfAlias(const QString& alias) {
  if (alias.contains(u'/')) return alias;
  return QDir(QCoreApplication::applicationDirPath())
      .absoluteFilePath(QStringLiteral("../share/%1.sqlite").arg(alias));
}

void TOVMessageDatabase::Open(const QString& fileName) {
  Close();
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    // The message is copied before the close because its buffer belongs to the handle. A failed
    // open usually still returns a handle, which has to be closed.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(db);
    throw Exception(QStringLiteral("Cannot open the message database %1: %2").arg(fileName, message));
  }
  // Compiling proves that the tables and columns exist without reading a row. Each check is
  // finalised before the handler runs, so no open statement blocks the close there.
  try {
    // An empty or foreign file opens too: the tables are what counts.
    for (const char* sql : {SectionSql, MessageSql, DescriptionSql, LanguageSql}) TStatement check(db, sql);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  m_db = db;
}

void TOVMessageDatabase::Close() {
  if (m_db) sqlite3_close(m_db);
  m_db = nullptr;
}

QList<TOVMessageSection> TOVMessageDatabase::Sections() {
  QList<TOVMessageSection> sections;
  if (!m_db) return sections;
  TStatement query(m_db, SectionSql);
  while (query.Step()) sections.append({query.Int(0), query.Text(1), query.Int(2)});
  return sections;
}

QList<TOVMessageRow> TOVMessageDatabase::Messages(int32_t sectionId) {
  QList<TOVMessageRow> messages;
  if (!m_db) return messages;
  TStatement query(m_db, MessageSql);
  query.Bind(1, sectionId);
  while (query.Step()) messages.append({query.Int(0), query.Text(1), query.Int(2)});
  return messages;
}

std::optional<QString> TOVMessageDatabase::Description(int32_t messageId, int32_t languageId) {
  if (!m_db) return std::nullopt;
  TStatement query(m_db, DescriptionSql);
  query.Bind(1, messageId);
  query.Bind(2, languageId);
  // The row with the lowest DESCRIPTIONID wins. A row whose text is NULL still counts as found and
  // gives a null QString, not nullopt.
  if (!query.Step()) return std::nullopt;
  return query.Text(0);
}

QList<TOVMessageLanguage> TOVMessageDatabase::Languages() {
  QList<TOVMessageLanguage> languages;
  if (!m_db) return languages;
  TStatement query(m_db, LanguageSql);
  while (query.Step()) languages.append({query.Text(0), query.Int(1)});
  return languages;
}

// SQLite backend of the storage interface. Tables: "c_<Class>" per class with
// the object's id, version and stored fields (inherited ones included) as
// columns named after the fields,
// "l_<Class>_<index>" per N-N index, "_database" with the creation properties,
// "_credentials" with the password hashes, and "_scenarios" with the changes
// of each scenario in "_scenario_objects" and "_scenario_links". Names come
// from the checked schema and are quoted; every value is bound.

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Condition.h"
#include "orvane/server/IdMap.h"
#include "orvane/server/OutValue.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Storage.h"

namespace orvane {

namespace {

// A new empty file readable and writable by its owner only, whatever the
// umask: SQLite gives a database's journal files the mode of the database.
void CreatePrivateFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw StorageError(QStringLiteral("cannot make %1").arg(path).toStdString());
  const bool owned = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  if (!owned) throw StorageError(QStringLiteral("cannot set the mode of %1").arg(path).toStdString());
}

QByteArray Quote(const QString& identifier) {
  QByteArray text = identifier.toUtf8();
  text.replace('"', "\"\"");
  return '"' + text + '"';
}

QByteArray TableOf(const ClassDef& cls) { return Quote(QStringLiteral("c_") + cls.name); }
QByteArray LinkTableOf(const FieldDef& index) {
  return Quote(QStringLiteral("l_%1_%2").arg(index.owner->name, index.name));
}

const char* ColumnType(int32_t type) {
  switch (type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return "REAL";
    case OA_TYPE_STRING: return "TEXT";
    case OA_TYPE_BINARY: return "BLOB";
    default: return "INTEGER";
  }
}

// Prepared statements that are not in use, by their text, so that repeated
// calls skip parsing; a statement in use is out of it, so a nested use of the
// same text prepares one of its own.
class StatementCache {
 public:
  ~StatementCache() { Clear(); }
  sqlite3_stmt* Take(const QByteArray& sql) {
    auto it = m_free.find(sql);
    if (it == m_free.end()) return nullptr;
    sqlite3_stmt* stmt = it->second;
    m_free.erase(it);
    return stmt;
  }
  // False when the statement is not kept (the caller finalizes it).
  bool Keep(const QByteArray& sql, sqlite3_stmt* stmt) {
    if (m_free.size() >= kSize || m_free.count(sql)) return false;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    m_free.emplace(sql, stmt);
    return true;
  }
  void Clear() {
    for (const auto& [sql, stmt] : m_free) sqlite3_finalize(stmt);
    m_free.clear();
  }

 private:
  static constexpr size_t kSize = 256;
  std::map<QByteArray, sqlite3_stmt*> m_free;
};

class Statement {
 public:
  // A statement of its own text, taken from the cache when one is free there.
  Statement(sqlite3* db, const QByteArray& sql, StatementCache* cache = nullptr)
      : m_db(db), m_cache(cache), m_sql(sql) {
    if (cache) m_stmt = cache->Take(sql);
    if (!m_stmt && sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) Throw();
  }
  // A use of a statement kept elsewhere: reset and unbound afterwards
  // (AllBound: reset only, for a statement each use binds whole).
  enum Bound { SomeBound, AllBound };
  Statement(sqlite3* db, sqlite3_stmt* kept, Bound bound = SomeBound)
      : m_db(db), m_stmt(kept), m_kept(true), m_allBound(bound == AllBound) {}
  ~Statement() {
    if (m_kept) {
      sqlite3_reset(m_stmt);
      if (!m_allBound) sqlite3_clear_bindings(m_stmt);
    } else if (!m_cache || !m_stmt || !m_cache->Keep(m_sql, m_stmt)) {
      sqlite3_finalize(m_stmt);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Texts and bytes are bound in place: the value must live until the
  // statement is reset.
  Statement& Bind(int index, const QVariant& value) {
    int rc;
    if (value.isNull()) {
      rc = sqlite3_bind_null(m_stmt, index);
    } else if (value.typeId() == QMetaType::Double) {
      rc = sqlite3_bind_double(m_stmt, index, *static_cast<const double*>(value.constData()));
    } else if (value.typeId() == QMetaType::QString) {
      const auto* text = static_cast<const QString*>(value.constData());
      rc = sqlite3_bind_text16(m_stmt, index, text->utf16(), int(text->size() * 2), SQLITE_STATIC);
    } else if (value.typeId() == QMetaType::QByteArray) {
      const auto* bytes = static_cast<const QByteArray*>(value.constData());
      rc = sqlite3_bind_blob(m_stmt, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    } else if (value.typeId() == QMetaType::LongLong) {
      rc = sqlite3_bind_int64(m_stmt, index, *static_cast<const qint64*>(value.constData()));
    } else {
      rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
    }
    if (rc != SQLITE_OK) Throw();
    return *this;
  }
  // Texts and bytes are bound in place, as for a QVariant.
  Statement& Bind(int index, const StoredValue& value) {
    int rc = SQLITE_OK;
    switch (value.kind) {
      case StoredValue::Null: rc = sqlite3_bind_null(m_stmt, index); break;
      case StoredValue::Integer: rc = sqlite3_bind_int64(m_stmt, index, value.integer); break;
      case StoredValue::Real: rc = sqlite3_bind_double(m_stmt, index, value.real); break;
      case StoredValue::Text:
        rc = sqlite3_bind_text(m_stmt, index, value.bytes.data(), int(value.bytes.size()), SQLITE_STATIC);
        break;
      case StoredValue::Bytes:
        rc = sqlite3_bind_blob(m_stmt, index, value.bytes.data(), int(value.bytes.size()), SQLITE_STATIC);
        break;
    }
    if (rc != SQLITE_OK) Throw();
    return *this;
  }
  Statement& Bind(int index, qint64 value) {
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) Throw();
    return *this;
  }
  Statement& Bind(int index, const QString& text) {
    if (sqlite3_bind_text16(m_stmt, index, text.utf16(), int(text.size() * 2), SQLITE_STATIC) != SQLITE_OK) Throw();
    return *this;
  }
  // True while a row is there.
  bool Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Throw();
    return false;
  }
  void Run() {
    Step();
    sqlite3_reset(m_stmt);
  }
  void Reset() { sqlite3_reset(m_stmt); }
  qint64 Integer(int index) const { return sqlite3_column_int64(m_stmt, index); }
  // The column's value, read once: the connection is used by one thread at a time.
  StoredValue Stored(int index) const {
    sqlite3_value* column = sqlite3_column_value(m_stmt, index);
    StoredValue v;
    switch (sqlite3_value_type(column)) {
      case SQLITE_NULL: break;
      case SQLITE_INTEGER:
        v.kind = StoredValue::Integer;
        v.integer = sqlite3_value_int64(column);
        break;
      case SQLITE_FLOAT:
        v.kind = StoredValue::Real;
        v.real = sqlite3_value_double(column);
        break;
      case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_value_blob(column));
        v.kind = StoredValue::Bytes;
        v.bytes = QByteArrayView(data, sqlite3_value_bytes(column));
        break;
      }
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(column));
        v.kind = StoredValue::Text;
        v.bytes = QByteArrayView(text, sqlite3_value_bytes(column));
        break;
      }
    }
    return v;
  }
  // The column as the library hands out a field of that type: a real as a
  // double and a text in UTF-8 straight from the column, others as Stored.
  OAField Out(int index, int32_t type, TextArena& texts, bool wide) const {
    OAField f{};
    f.type = type;
    // A field of these types has a REAL column, which holds a real (or an
    // integer of the same value) or null: null reads as 0, the type's
    // missing value, without asking for the value's type.
    if (type == OA_TYPE_DOUBLE || type == OA_TYPE_CURRENCY) {
      f.value.asDouble = sqlite3_column_double(m_stmt, index);
      return f;
    }
    sqlite3_value* column = sqlite3_column_value(m_stmt, index);
    const int kind = sqlite3_value_type(column);
    if (kind == SQLITE_TEXT && type == OA_TYPE_STRING && !wide) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(column));
      f.value.asString = texts.Put(QByteArrayView(text, sqlite3_value_bytes(column)));
      return f;
    }
    if (kind == SQLITE_NULL && type == OA_TYPE_STRING) return f;
    return OutField(type, Stored(index), texts, wide);
  }
  // The column as VisibleValue gives it for a value of that type.
  QVariant Visible(int index, int32_t type) const {
    if (sqlite3_column_type(m_stmt, index) == SQLITE_NULL) return VisibleValue({}, type);
    if (type == OA_TYPE_DOUBLE || type == OA_TYPE_CURRENCY) return sqlite3_column_double(m_stmt, index);
    return VisibleValue(Column(index), type);
  }
  QVariant Column(int index) const {
    switch (sqlite3_column_type(m_stmt, index)) {
      case SQLITE_NULL: return {};
      case SQLITE_INTEGER: return qint64(sqlite3_column_int64(m_stmt, index));
      case SQLITE_FLOAT: return sqlite3_column_double(m_stmt, index);
      case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, index)),
                          sqlite3_column_bytes(m_stmt, index));
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index));
      }
    }
  }

 private:
  [[noreturn]] void Throw() const { throw StorageError(sqlite3_errmsg(m_db)); }
  sqlite3* m_db;
  StatementCache* m_cache = nullptr;
  QByteArray m_sql;
  sqlite3_stmt* m_stmt = nullptr;
  bool m_kept = false;
  bool m_allBound = false;
};

// An object's class and version as the class index in memory holds them.
struct Indexed {
  const ClassDef* cls = nullptr;
  qint64 version = 0;
};

// The row a statement stands on: column 0 the id, the fields read from column
// first on; the version in column 1, or (versions given) in the class index.
struct ScannedRow final : StoredRow {
  ScannedRow(const Statement& statement, const std::vector<int>& read, int first, size_t fieldCount,
             const IdMap<Indexed>* versions = nullptr)
      : s(statement), columns(read), positions(qsizetype(fieldCount)), versions(versions) {
    std::fill(positions.begin(), positions.end(), -1);
    for (size_t i = 0; i < read.size(); ++i) positions[qsizetype(read[i])] = first + int(i);
  }
  int32_t Id() const override { return id; }
  qint64 Version() const override { return versions ? versions->Value(id).version : s.Integer(1); }
  StoredValue Value(int fieldIndex) const override {
    const int column = positions[fieldIndex];
    return column < 0 ? StoredValue{} : s.Stored(column);
  }
  OAField Out(int fieldIndex, int32_t type, TextArena& texts, bool wide) const override {
    const int column = positions[fieldIndex];
    return column < 0 ? OutField(type, StoredValue{}, texts, wide) : s.Out(column, type, texts, wide);
  }
  void OutMany(const int* fieldIndexes, const int32_t* types, size_t count, OAField* out, TextArena& texts,
               bool wide) const override {
    for (size_t i = 0; i < count; ++i) {
      const int column = fieldIndexes[i] < 0 ? -1 : positions[fieldIndexes[i]];
      PutField(out[i], column < 0 ? OutField(types[i], StoredValue{}, texts, wide)
                                  : s.Out(column, types[i], texts, wide));
    }
  }
  const Statement& s;
  const std::vector<int>& columns;      // field index of each column from the first field's on
  QVarLengthArray<int, 64> positions;  // column of each field index; -1 when not read
  const IdMap<Indexed>* versions;
  int32_t id = -1;                     // of the row the statement stands on
};

// The row a search stands on: column 0 the id, 1 the version, the values carried from column first on.
struct CarriedRow final : StoredRow {
  CarriedRow(const Statement& statement, int first) : s(statement), first(first) {}
  int32_t Id() const override { return id; }
  qint64 Version() const override { return s.Integer(1); }
  StoredValue Value(int index) const override { return s.Stored(first + index); }
  OAField Out(int index, int32_t type, TextArena& texts, bool wide) const override {
    return s.Out(first + index, type, texts, wide);
  }
  const Statement& s;
  int first;
  int32_t id = -1;
};

sqlite3* OpenFile(const QString& path, int flags) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StorageError(message);
  }
  sqlite3_busy_timeout(db, 5000);
  return db;
}

// ov_regexp(pattern, text): 1 when the regular expression finds a match
// anywhere in the text. The compiled pattern is kept with the statement.
void RegexpFunction(sqlite3_context* context, int, sqlite3_value** args) {
  auto* regex = static_cast<QRegularExpression*>(sqlite3_get_auxdata(context, 0));
  std::unique_ptr<QRegularExpression> compiled;
  if (!regex) {
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    compiled = std::make_unique<QRegularExpression>(QString::fromUtf8(pattern ? pattern : ""));
    if (!compiled->isValid()) {
      sqlite3_result_error(context, "invalid regular expression", -1);
      return;
    }
    regex = compiled.get();
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
  const int bytes = sqlite3_value_bytes(args[1]);
  sqlite3_result_int(context, regex->match(QString::fromUtf8(text ? text : "", bytes)).hasMatch() ? 1 : 0);
  // SQLite may keep it for the next rows, or drop it at once.
  if (compiled)
    sqlite3_set_auxdata(context, 0, compiled.release(), [](void* p) { delete static_cast<QRegularExpression*>(p); });
}

// ov_plain(text, plain, anchors): 1 when the text holds the plain text, at
// its start (anchors bit 1), at its end (bit 2; or before a last line break
// there, as in a regular expression), as the whole (both) or anywhere. The
// texts compare as UTF-8 bytes.
void PlainFunction(sqlite3_context* context, int, sqlite3_value** args) {
  const auto view = [](sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(value))) : std::string_view();
  };
  const std::string_view text = view(args[0]), plain = view(args[1]);
  const int anchors = sqlite3_value_int(args[2]);
  const std::string_view beforeBreak = text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
  bool found;
  switch (anchors & 3) {
    case 1: found = text.starts_with(plain); break;
    case 2: found = text.ends_with(plain) || beforeBreak.ends_with(plain); break;
    case 3: found = text == plain || beforeBreak == plain; break;
    default: found = text.find(plain) != std::string_view::npos; break;
  }
  sqlite3_result_int(context, found ? 1 : 0);
}

QByteArray IdList(const std::vector<int32_t>& ids) {
  QByteArray json = "[";
  for (size_t i = 0; i < ids.size(); ++i) json += (i ? "," : "") + QByteArray::number(ids[i]);
  return json + ']';
}

// Translates predicates and paths for one class table (alias t): references
// followed become left joins over the tables of the class referred to and its
// descendants, so a missing object or an unmatched downcast gives NULL.
class SqlTranslator {
 public:
  explicit SqlTranslator(const ClassDef& root) : m_root(root) {}

  std::optional<QByteArray> Path(const FieldPath& path) {
    QByteArray alias = "t";
    const FieldDef* reference = nullptr;  // followed, not joined yet
    const ClassDef* target = nullptr;
    auto join = [&] {
      if (reference) alias = Join(alias, *reference, *target);
      reference = nullptr;
    };
    for (const PathStep& step : path.steps) {
      switch (step.kind) {
        case PathStep::Downcast:
          if (reference)
            target = step.cls;
          else if (!m_root.IsA(step.cls))
            return QByteArray("NULL");
          break;
        case PathStep::Id: join(); return alias + ".id";
        case PathStep::Field:
          join();
          if (&step == &path.steps.back()) return alias + '.' + Quote(step.field->name);
          reference = step.field;
          target = step.field->related;
          break;
        case PathStep::Count: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<QByteArray> Where(const Predicate& p) {
    switch (p.kind) {
      case Predicate::Compare: {
        const auto expr = Path(p.path);
        if (!expr) return std::nullopt;
        const QVariant none = VisibleValue({}, p.path.type);
        if (p.op == ovapicoEqual && CompareValues(p.value, none) != 0) return *expr + " = " + Param(p.value);
        return "COALESCE(" + *expr + ", " + Param(none) + ") " + Operator(p.op) + ' ' + Param(p.value);
      }
      case Predicate::Match: {
        const auto expr = Path(p.path);
        if (!expr) return std::nullopt;
        if (const auto plain = PlainText(p.pattern))
          return "ov_plain(COALESCE(" + *expr + ", ''), " + Param(plain->text) + ", " +
                 QByteArray::number((plain->start ? 1 : 0) | (plain->end ? 2 : 0)) + ") = " +
                 (p.op == ovapicoEqual ? "1" : "0");
        return "ov_regexp(" + Param(p.pattern) + ", COALESCE(" + *expr + ", '')) = " +
               (p.op == ovapicoEqual ? "1" : "0");
      }
      case Predicate::CompareFields: {
        const auto a = Path(p.path), b = Path(p.other);
        if (!a || !b) return std::nullopt;
        return "COALESCE(" + *a + ", " + Param(VisibleValue({}, p.path.type)) + ") " + Operator(p.op) +
               " COALESCE(" + *b + ", " + Param(VisibleValue({}, p.other.type)) + ")";
      }
      case Predicate::And:
      case Predicate::Or: {
        const auto l = Where(*p.left), r = Where(*p.right);
        if (!l || !r) return std::nullopt;
        return '(' + *l + (p.kind == Predicate::And ? " AND " : " OR ") + *r + ')';
      }
      case Predicate::Contains: return std::nullopt;
      case Predicate::IdIn: {
        std::vector<int32_t> ids(p.ids->begin(), p.ids->end());
        return "t.id IN (SELECT value FROM json_each(" + Param(QString::fromLatin1(IdList(ids))) + "))";
      }
    }
    return std::nullopt;
  }

  const QByteArray& Joins() const { return m_joins; }
  const std::vector<QVariant>& Binds() const { return m_binds; }

 private:
  // A regular expression that is a plain text, perhaps anchored by ^ and $.
  struct Plain {
    QString text;
    bool start, end;
  };
  static std::optional<Plain> PlainText(const QString& pattern) {
    QStringView text = pattern;
    const bool start = text.startsWith(u'^'), end = text.endsWith(u'$');
    text = text.mid(start ? 1 : 0, text.size() - (start ? 1 : 0) - (end ? 1 : 0));
    for (QChar c : text)
      if (QStringView(u"\\.^$|?*+()[]{}").contains(c)) return std::nullopt;
    return Plain{text.toString(), start, end};
  }

  static const char* Operator(int32_t op) {
    static const char* const texts[] = {"<", "<=", "=", "<>", ">=", ">"};
    return texts[op];
  }

  QByteArray Param(const QVariant& value) {
    m_binds.push_back(value);
    return "?" + QByteArray::number(qsizetype(m_binds.size()));
  }

  // The alias of the objects of target (and its descendants) that from.reference holds.
  QByteArray Join(const QByteArray& from, const FieldDef& reference, const ClassDef& target) {
    const QByteArray key = from + '.' + reference.name.toUtf8() + '>' + target.name.toUtf8();
    auto it = m_aliases.find(key);
    if (it != m_aliases.end()) return it->second;
    const QByteArray alias = "j" + QByteArray::number(qsizetype(m_aliases.size()));
    QByteArray source;
    const auto classes = target.SelfAndDescendants();
    if (classes.size() == 1) {
      source = TableOf(target);
    } else {
      QByteArray columns = "id";
      for (const FieldDef* f : target.fields)
        if (f->IsStored()) columns += ", " + Quote(f->name);
      for (const ClassDef* c : classes)
        source += (source.isEmpty() ? "(SELECT " : " UNION ALL SELECT ") + columns + " FROM " + TableOf(*c);
      source += ')';
    }
    m_joins += " LEFT JOIN " + source + " AS " + alias + " ON " + alias + ".id = " + from + '.' +
               Quote(reference.name);
    return m_aliases[key] = alias;
  }

  const ClassDef& m_root;
  QByteArray m_joins;
  std::map<QByteArray, QByteArray> m_aliases;
  std::vector<QVariant> m_binds;
};

class SqliteStorage final : public Storage {
 public:
  SqliteStorage(sqlite3* db, std::shared_ptr<const Schema> schema) : m_db(db), m_schema(std::move(schema)) {
    if (sqlite3_create_function_v2(db, "ov_regexp", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, RegexpFunction,
                                   nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db, "ov_plain", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, PlainFunction,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
      throw StorageError(sqlite3_errmsg(db));
    // The server's page cache: up to 64 MiB of the file, taken as it is read.
    Exec("PRAGMA cache_size=-65536");
  }
  ~SqliteStorage() override {
    EndReading();
    m_cache.Clear();
    for (sqlite3_stmt* stmt : m_prepared) sqlite3_finalize(stmt);
    sqlite3_close(m_db);
  }

  void Create(const QString& version, const QString& language) {
    Exec("PRAGMA journal_mode=WAL");
    Begin();
    try {
      Exec("CREATE TABLE \"_database\"(key TEXT PRIMARY KEY, value TEXT)");
      Exec("CREATE TABLE \"_credentials\"(name TEXT PRIMARY KEY COLLATE NOCASE, hash TEXT NOT NULL)");
      CreateScenarioTables();
      for (const auto& cls : m_schema->Classes()) CreateClassTables(*cls);
      Statement put = Query("INSERT INTO \"_database\"(key, value) VALUES(?1, ?2)");
      const std::pair<QString, QString> properties[] = {
          {QStringLiteral("schema"), m_schema->Name()}, {QStringLiteral("version"), version},
          {QStringLiteral("language"), language}};
      for (const auto& [key, value] : properties) put.Bind(1, key).Bind(2, value).Run();
      Commit();
    } catch (...) {
      Rollback();
      throw;
    }
  }

  // Also for files made before scenarios were kept in them.
  void CreateScenarioTables() {
    Exec("CREATE TABLE IF NOT EXISTS \"_scenarios\"(name TEXT PRIMARY KEY, description TEXT NOT NULL, "
         "flags INTEGER NOT NULL, read_only INTEGER NOT NULL, owner_id INTEGER NOT NULL, owner_name TEXT NOT NULL, "
         "language TEXT NOT NULL, owner_read_only INTEGER NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS \"_scenario_objects\"(scenario TEXT NOT NULL, id INTEGER NOT NULL, "
         "class_id INTEGER NOT NULL, version INTEGER NOT NULL, base_version INTEGER NOT NULL, "
         "written INTEGER NOT NULL, destroyed INTEGER NOT NULL, whole INTEGER NOT NULL, vals BLOB, "
         "PRIMARY KEY(scenario, id)) WITHOUT ROWID");
    Exec("CREATE TABLE IF NOT EXISTS \"_scenario_links\"(scenario TEXT NOT NULL, class_id INTEGER NOT NULL, "
         "index_name TEXT NOT NULL, master INTEGER NOT NULL, member INTEGER NOT NULL, added INTEGER NOT NULL, "
         "master_class_id INTEGER NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS \"_commits\"(id BLOB PRIMARY KEY, at INTEGER NOT NULL) WITHOUT ROWID");
  }

  QString Property(const QString& key) override {
    Reading();
    Statement s = Query("SELECT value FROM \"_database\" WHERE key = ?1");
    return s.Bind(1, key).Step() ? s.Column(0).toString() : QString();
  }

  std::optional<Row> Read(int32_t id, const ClassDef* known) override {
    Reading();
    const ClassDef* cls = known ? known : ClassOf(id);
    if (!cls) return std::nullopt;
    ClassStatements& k = Kept(*cls);
    Statement s(m_db, k.all.one);
    if (s.Bind(1, qint64(id)).Step()) return ReadRow(*cls, k.columns, s);
    if (known) return std::nullopt;
    throw StorageError("an object without its row");
  }

  const ClassDef* ClassOf(int32_t id) override {
    Reading();
    return Classes().Value(id).cls;
  }

  std::vector<int32_t> FindByField(const ClassDef& cls, const FieldDef& field, const QVariant& value,
                                   bool ignoreCase) override {
    Reading();
    std::vector<int32_t> ids;
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      Statement s = Query("SELECT id FROM " + TableOf(*c) + " WHERE " + Quote(field.name) + " = ?1" +
                            (ignoreCase ? " COLLATE NOCASE" : "") + " ORDER BY id");
      s.Bind(1, value);
      while (s.Step()) ids.push_back(int32_t(s.Column(0).toLongLong()));
    }
    return ids;
  }

  std::vector<int32_t> FindByReferences(const ClassDef& cls, const FieldDef& field,
                                        const std::vector<int32_t>& ids) override {
    Reading();
    std::vector<int32_t> found;
    QVariant list;
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      const size_t rows = IdsOf(*c).size();
      if (rows == 0) continue;
      // A table of fewer than four rows an id is read whole (its index on the field, in order); otherwise its
      // index is asked per id.
      if (rows < 4 * ids.size()) {
        Statement s(m_db, "SELECT id, " + Quote(field.name) + " FROM " + TableOf(*c) + " WHERE " + Quote(field.name) +
                              " IS NOT NULL");
        while (s.Step())
          if (std::binary_search(ids.begin(), ids.end(), int32_t(s.Column(1).toLongLong())))
            found.push_back(int32_t(s.Column(0).toLongLong()));
        continue;
      }
      // One kept statement per table and field, the ids bound as one JSON array.
      if (list.isNull()) list = QString::fromLatin1(IdList(ids));
      Statement s = Query("SELECT id FROM " + TableOf(*c) + " WHERE " + Quote(field.name) +
                          " IN (SELECT value FROM json_each(?1))");
      s.Bind(1, list);
      while (s.Step()) found.push_back(int32_t(s.Column(0).toLongLong()));
    }
    return found;
  }

  std::vector<int32_t> Members(const FieldDef& index, int32_t masterId) override {
    Reading();
    if (index.IsLinkIndex()) {
      std::vector<int32_t> ids;
      Statement s = Query("SELECT member FROM " + LinkTableOf(index) + " WHERE master = ?1 ORDER BY member");
      s.Bind(1, qint64(masterId));
      while (s.Step()) ids.push_back(int32_t(s.Column(0).toLongLong()));
      return ids;
    }
    if (index.IsPairIndex()) {
      std::vector<int32_t> ids;
      Statement s = Query("SELECT master FROM " + LinkTableOf(*index.pairOf) + " WHERE member = ?1 ORDER BY master");
      s.Bind(1, qint64(masterId));
      while (s.Step()) ids.push_back(int32_t(s.Column(0).toLongLong()));
      return ids;
    }
    if (index.IsComplementIndex()) {
      std::vector<int32_t> all = Extent(*index.related), held = Members(*index.complementOf, masterId), rest;
      std::sort(all.begin(), all.end());
      std::set_difference(all.begin(), all.end(), held.begin(), held.end(), std::back_inserter(rest));
      return rest;
    }
    if (index.IsThroughIndex()) throw StorageError("an index through another is read by a transaction");
    return FindByField(*index.related, *index.related->Field(index.detailField), qint64(masterId), false);
  }

  std::vector<int32_t> Extent(const ClassDef& cls) override {
    Reading();
    std::vector<int32_t> ids;
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      const std::vector<int32_t>& own = IdsOf(*c);
      const auto from = ids.size();
      ids.insert(ids.end(), own.begin(), own.end());
      std::inplace_merge(ids.begin(), ids.begin() + qsizetype(from), ids.end());
    }
    return ids;
  }

  SharedIds IdsOfClass(const ClassDef& cls) override {
    Reading();
    IdsOf(cls);
    return m_ids[&cls].ids;
  }

  bool CanSearch(const Predicate& predicate) const override {
    switch (predicate.kind) {
      case Predicate::And:
      case Predicate::Or: return CanSearch(*predicate.left) && CanSearch(*predicate.right);
      case Predicate::CompareFields: return CanSearch(predicate.path) && CanSearch(predicate.other);
      case Predicate::Compare:
      case Predicate::Match: return CanSearch(predicate.path);
      case Predicate::IdIn: return true;
      case Predicate::Contains: return false;
    }
    return false;
  }

  bool CanSearch(const FieldPath& path) const override {
    // Counts and references computed from their referrers have no column.
    return std::none_of(path.steps.begin(), path.steps.end(), [](const PathStep& step) {
      return step.kind == PathStep::Count || (step.field && step.field->IsReverseReference());
    });
  }

  Hits Search(const ClassDef& cls, const std::vector<const Predicate*>& where,
              const std::vector<const FieldPath*>& keys, const std::vector<const FieldPath*>& carry,
              const RowVisitor* carried) override {
    Reading();
    Hits found;
    // Every object of the classes: the class index in memory answers.
    if (where.empty() && keys.empty() && carry.empty()) {
      const auto byId = [](const Hit& a, const Hit& b) { return a.id < b.id; };
      for (const ClassDef* c : cls.SelfAndDescendants()) {
        const std::vector<int32_t>& ids = IdsOf(*c);
        const auto from = found.hits.size();
        found.hits.reserve(from + ids.size());
        for (int32_t id : ids) found.hits.push_back({id, c});
        std::inplace_merge(found.hits.begin(), found.hits.begin() + qsizetype(from), found.hits.end(), byId);
      }
      return found;
    }
    for (const ClassDef* c : cls.SelfAndDescendants()) {
      SqlTranslator sql(*c);
      QByteArray select = "SELECT t.id, t." + kVersion;
      for (const FieldPath* key : keys) select += ", " + sql.Path(*key).value();
      for (const FieldPath* path : carry) select += ", " + sql.Path(*path).value();
      QByteArray condition;
      for (const Predicate* p : where) condition += (condition.isEmpty() ? " WHERE " : " AND ") + sql.Where(*p).value();
      Statement s = Query(select + " FROM " + TableOf(*c) + " AS t" + sql.Joins() + condition);
      for (size_t i = 0; i < sql.Binds().size(); ++i) s.Bind(int(i + 1), sql.Binds()[i]);
      CarriedRow row(s, int(keys.size() + 2));
      while (s.Step()) {
        row.id = int32_t(s.Integer(0));
        found.hits.push_back({row.id, c});
        for (size_t i = 0; i < keys.size(); ++i) found.keys.push_back(s.Visible(int(i + 2), keys[i]->type));
        if (carried) (*carried)(row);
      }
    }
    return found;
  }

  std::vector<Row> ReadMany(const ClassDef& cls, const std::vector<int32_t>& ids,
                           const std::vector<bool>* fields) override {
    std::vector<Row> rows;
    rows.reserve(ids.size());
    // Whole rows, with their versions; the fields not asked for dropped.
    Scan(cls, ids, nullptr, [&](const StoredRow& stored) {
      const auto& read = static_cast<const ScannedRow&>(stored);
      Row& row = rows.emplace_back(ReadRow(cls, read.columns, read.s));
      if (fields)
        for (size_t i = 0; i < row.values.size(); ++i)
          if (!(*fields)[i]) row.values[i] = QVariant();
    });
    return rows;
  }

  void Scan(const ClassDef& cls, std::span<const int32_t> ids, const std::vector<bool>* fields,
            RowVisitor visit) override {
    Reading();
    if (ids.empty()) return;
    ClassStatements& k = Kept(cls);
    const ClassStatements::Reads& r = fields ? KeptReads(k, cls, *fields) : k.all;
    // The reads of some fields leave the version to the class index, which follows every write.
    const IdMap<Indexed>* versions = r.first == 1 ? &Classes() : nullptr;
    // Ascending ids read as one run of the class's rows from the first on,
    // up to the last (a bound SQLite would test on every row), while the rows
    // passed over stay fewer than four times the ids; the rest one by one.
    auto wanted = ids.begin();
    if (ids.size() > 1 && std::is_sorted(ids.begin(), ids.end())) {
      Statement s(m_db, r.range);
      ScannedRow row(s, r.columns, r.first, cls.fields.size(), versions);
      s.Bind(1, qint64(ids.front()));
      size_t passedOver = 0;
      bool stepped = false;
      while (wanted != ids.end() && (stepped = s.Step())) {
        const int32_t id = int32_t(s.Integer(0));
        while (wanted != ids.end() && *wanted < id) ++wanted;
        if (wanted == ids.end()) break;
        if (*wanted != id) {
          if (++passedOver >= ids.size() * 4) break;
          continue;
        }
        row.id = id;
        visit(row);
        ++wanted;
      }
      if (!stepped) return;  // no row lies past the last one read
    }
    Statement s(m_db, r.one);
    ScannedRow row(s, r.columns, r.first, cls.fields.size(), versions);
    for (; wanted != ids.end(); ++wanted) {
      row.id = *wanted;
      if (s.Bind(1, qint64(*wanted)).Step()) visit(row);
      s.Reset();
    }
  }

  void ScanOut(const ClassDef& cls, std::span<const int32_t> ids, const std::vector<bool>& fields,
               const OutBlock& out) override {
    if (ids.size() < 2 || !std::is_sorted(ids.begin(), ids.end())) return Storage::ScanOut(cls, ids, fields, out);
    Reading();
    ClassStatements& k = Kept(cls);
    const ClassStatements::Reads& r = KeptReads(k, cls, fields);
    const IdMap<Indexed>& versions = Classes();
    // The column of each field asked for (-1: none read, null), and what a null one reads as.
    QVarLengthArray<int, 16> columns(qsizetype(out.count));
    QVarLengthArray<OAField, 16> nulls(qsizetype(out.count));
    for (size_t i = 0; i < out.count; ++i) {
      const auto at = out.fieldIndexes[i] < 0 ? r.columns.end()
                                              : std::find(r.columns.begin(), r.columns.end(), out.fieldIndexes[i]);
      columns[qsizetype(i)] = at == r.columns.end() ? -1 : r.first + int(at - r.columns.begin());
      nulls[qsizetype(i)] = OutField(out.types[i], StoredValue{}, *out.texts, out.wide);
    }
    const auto put = [&](const Statement& row, size_t place, int32_t id) {
      out.stored[place] = 1;
      out.versions[place] = r.first == 1 ? versions.Value(id).version : row.Integer(1);
      OAField* values = out.values + place * out.count;
      for (size_t i = 0; i < out.count; ++i)
        PutField(values[i], columns[qsizetype(i)] < 0
                                ? nulls[qsizetype(i)]
                                : row.Out(columns[qsizetype(i)], out.types[i], *out.texts, out.wide));
    };
    // As Scan: one run of the rows from the first id on while the rows passed
    // over stay fewer than four times the ids; the rest one by one.
    size_t next = 0;
    {
      Statement s(m_db, r.range);
      s.Bind(1, qint64(ids.front()));
      size_t passedOver = 0;
      bool stepped = false;
      while (next < ids.size() && (stepped = s.Step())) {
        const int32_t id = int32_t(s.Integer(0));
        while (next < ids.size() && ids[next] < id) ++next;
        if (next == ids.size()) break;
        if (ids[next] != id) {
          if (++passedOver >= ids.size() * 4) break;
          continue;
        }
        put(s, next++, id);
      }
      if (!stepped) return;  // no row lies past the last one read
    }
    Statement s(m_db, r.one);
    for (; next < ids.size(); ++next) {
      if (s.Bind(1, qint64(ids[next])).Step()) put(s, next, ids[next]);
      s.Reset();
    }
  }

  std::optional<qint64> Version(const ClassDef& cls, int32_t id) override {
    Reading();
    const Indexed stored = Classes().Value(id);
    if (stored.cls != &cls) return std::nullopt;
    return stored.version;
  }

  uint64_t Changes() const override { return m_changes; }

  int32_t NextFreeId() override {
    Reading();
    Classes();
    // Past the last 32-bit id there is none: the highest one says so rather than wrapping.
    return int32_t(std::min<qint64>(qint64(m_highestId) + 1, std::numeric_limits<int32_t>::max()));
  }

  int32_t Insert(const ClassDef& cls, const StoredRow& row, qint64 version) override {
    auto& classes = Classes();
    int32_t id = row.Id();
    if (id < 0) {
      if (m_highestId == std::numeric_limits<int32_t>::max()) throw StorageError("no record id is left");
      id = m_highestId + 1;
    }
    if (classes.Contains(id)) throw StorageError("the record id is taken");
    version = std::max<qint64>(version, 1);
    IndexChanging(id, {});
    classes.Add(id, {&cls, version});
    ClassIds& own = m_ids[&cls];
    std::vector<int32_t>& ownIds = own.Writable();
    if (!ownIds.empty() && id < ownIds.back()) own.sorted = false;
    ownIds.push_back(id);
    ClassStatements& k = Kept(cls);
    // Every parameter is bound anew at each insert.
    Statement s(m_db, k.insert, Statement::AllBound);
    s.Bind(1, qint64(id)).Bind(2, version);
    QVarLengthArray<StoredValue, 64> values(qsizetype(cls.fields.size()));
    row.Values(values.data(), size_t(values.size()));
    for (size_t i = 0; i < k.columns.size(); ++i) s.Bind(int(i + 3), values[k.columns[i]]);
    try {
      s.Run();
    } catch (...) {
      classes.Erase(id);
      ownIds.pop_back();
      throw;
    }
    m_highestId = std::max(m_highestId, id);
    return id;
  }

  void InsertMany(const ClassDef& cls, std::span<const NewRow> rows) override {
    ClassStatements& k = Kept(cls);
    // Runs of rows go in one statement each: SQLite's work per statement is
    // then shared by the rows. The rest go one by one.
    const size_t columns = k.columns.size() + 2;
    const size_t run = std::min(kInsertRun, kMostParameters / columns);
    size_t done = 0;
    if (run > 1 && rows.size() >= run) {
      if (!k.insertRun) {
        QByteArray names = "id, " + kVersion, row = "(?, ?";
        for (const FieldDef* f : StoredFields(cls)) {
          names += ", " + Quote(f->name);
          row += ", ?";
        }
        row += ')';
        QByteArray sql = "INSERT INTO " + TableOf(cls) + "(" + names + ") VALUES" + row;
        for (size_t i = 1; i < run; ++i) sql += ", " + row;
        k.insertRun = Prepare(sql);
      }
      for (; rows.size() - done >= run; done += run) InsertRun(cls, k, rows.subspan(done, run));
    }
    for (; done < rows.size(); ++done) Insert(cls, *rows[done].row, rows[done].version);
  }

  bool Update(const ClassDef& cls, const StoredRow& row, qint64 version, qint64 baseVersion,
              uint64_t written) override {
    ClassStatements& k = Kept(cls);
    auto& classes = Classes();  // read before the row is written, as it was
    // Only the columns written, so that indexes of the others stay untouched:
    // a statement per set of them, kept with the class.
    auto bit = [](int field) { return uint64_t(1) << std::min(field, 63); };
    uint64_t columns = 0;
    for (int field : k.columns) columns |= written & bit(field);
    sqlite3_stmt*& kept = k.updates[columns];
    int parameter = 3;
    if (!kept) {
      QByteArray assignments = kVersion + " = ?2";
      for (int field : k.columns)
        if (columns & bit(field))
          assignments += ", " + Quote(cls.fields[size_t(field)]->name) + " = ?" + QByteArray::number(parameter++);
      kept = Prepare("UPDATE " + TableOf(cls) + " SET " + assignments + " WHERE id = ?1 AND " + kVersion +
                     " = ?" + QByteArray::number(parameter));
      parameter = 3;
    }
    Statement s(m_db, kept);
    s.Bind(1, qint64(row.Id())).Bind(2, version);
    for (int field : k.columns)
      if (columns & bit(field)) s.Bind(parameter++, row.Value(field));
    s.Bind(parameter, baseVersion);
    s.Run();
    if (sqlite3_changes(m_db) != 1) return false;
    if (Indexed* stored = classes.Find(row.Id())) {
      IndexChanging(row.Id(), *stored);
      stored->version = version;
    }
    return true;
  }

  void Remove(int32_t id) override {
    const ClassDef* cls = ClassOf(id);
    if (!cls) return;
    // Its links: those of its own N-N indexes, and those of the indexes that may hold it.
    for (const auto& c : m_schema->Classes())
      for (const auto& f : c->ownFields)
        if (f->IsLinkIndex() && (cls->IsA(c.get()) || cls->IsA(f->related)))
          Query("DELETE FROM " + LinkTableOf(*f) + " WHERE master = ?1 OR member = ?1")
              .Bind(1, qint64(id))
              .Run();
    Query("DELETE FROM " + TableOf(*cls) + " WHERE id = ?1").Bind(1, qint64(id)).Run();
    IndexChanging(id, m_classes.Value(id));
    m_classes.Erase(id);
    m_ids[cls].current = false;
  }

  void RemoveLink(const FieldDef& index, int32_t masterId, int32_t memberId) override {
    Statement s = Query("DELETE FROM " + LinkTableOf(index) + " WHERE master = ?1 AND member = ?2");
    s.Bind(1, qint64(masterId)).Bind(2, qint64(memberId)).Run();
  }

  void AddLink(const FieldDef& index, int32_t masterId, int32_t memberId) override {
    Statement s = Query("INSERT OR IGNORE INTO " + LinkTableOf(index) + "(master, member) VALUES(?1, ?2)");
    s.Bind(1, qint64(masterId)).Bind(2, qint64(memberId)).Run();
  }

  void Begin() override {
    EndReading();
    RunKept(m_beginWrite, "BEGIN IMMEDIATE");
    m_writing = true;
    SeeOtherWriters();
    m_undo.clear();
  }
  void Commit() override {
    RunKept(m_commit, "COMMIT");
    m_writing = false;
    m_undo.clear();
    ++m_changes;
  }
  void Rollback() override {
    RollbackQuietly();
    m_writing = false;
    UndoIndexChanges();
  }

  void CopyTo(const QString& path) override {
    if (m_writing) throw StorageError("a copy cannot be made inside a transaction");
    EndReading();
    CreatePrivateFile(path);  // VACUUM INTO fills an empty file
    try {
      Statement s(m_db, "VACUUM INTO ?1");
      s.Bind(1, path).Run();
    } catch (...) {
      RemoveDatabaseFiles(path);
      throw;
    }
  }
  qint64 MemoryUsed() override {
    int used = 0, highest = 0;
    sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
  }

  std::vector<StoredScenario> Scenarios() override {
    Reading();
    std::vector<StoredScenario> scenarios;
    Statement header = Query(
        "SELECT name, description, flags, read_only, owner_id, owner_name, language, owner_read_only "
        "FROM \"_scenarios\" ORDER BY rowid");
    while (header.Step()) {
      StoredScenario& s = scenarios.emplace_back();
      s.name = header.Column(0).toString();
      s.description = header.Column(1).toString();
      s.flags = int32_t(header.Integer(2));
      s.readOnly = header.Integer(3) != 0;
      s.ownerId = int32_t(header.Integer(4));
      s.ownerName = header.Column(5).toString();
      s.language = header.Column(6).toString();
      s.ownerReadOnly = header.Integer(7) != 0;
    }
    for (StoredScenario& s : scenarios) {
      Statement objects = Query(
          "SELECT id, class_id, version, base_version, written, destroyed, whole, vals "
          "FROM \"_scenario_objects\" WHERE scenario = ?1 ORDER BY id");
      objects.Bind(1, s.name);
      while (objects.Step()) {
        StoredScenario::Object& o = s.objects.emplace_back();
        o.id = int32_t(objects.Integer(0));
        o.cls = SchemaClass(objects.Integer(1));
        o.version = objects.Integer(2);
        o.baseVersion = objects.Integer(3);
        o.written = uint64_t(objects.Integer(4));
        o.destroyed = objects.Integer(5) != 0;
        o.whole = objects.Integer(6) != 0;
        o.values = objects.Stored(7).bytes.toByteArray();
      }
      Statement links = Query(
          "SELECT class_id, index_name, master, member, added, master_class_id "
          "FROM \"_scenario_links\" WHERE scenario = ?1 ORDER BY rowid");
      links.Bind(1, s.name);
      while (links.Step()) {
        const FieldDef* index = SchemaClass(links.Integer(0))->Field(links.Column(1).toString());
        if (!index || !index->IsLinkIndex()) throw StorageError("a scenario holds a link of no index of the schema");
        s.links.push_back({index, int32_t(links.Integer(2)), int32_t(links.Integer(3)), links.Integer(4) != 0,
                           SchemaClass(links.Integer(5))});
      }
    }
    return scenarios;
  }

  void SaveScenario(const StoredScenario& s, bool replace, std::span<const int32_t> gone, bool links) override {
    Writing([&] {
      Query("INSERT INTO \"_scenarios\"(name, description, flags, read_only, owner_id, owner_name, language, "
            "owner_read_only) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(name) DO UPDATE SET "
            "description = excluded.description, flags = excluded.flags, read_only = excluded.read_only, "
            "owner_id = excluded.owner_id, owner_name = excluded.owner_name, language = excluded.language, "
            "owner_read_only = excluded.owner_read_only")
          .Bind(1, s.name)
          .Bind(2, s.description)
          .Bind(3, qint64(s.flags))
          .Bind(4, qint64(s.readOnly))
          .Bind(5, qint64(s.ownerId))
          .Bind(6, s.ownerName)
          .Bind(7, s.language)
          .Bind(8, qint64(s.ownerReadOnly))
          .Run();
      if (replace) Query("DELETE FROM \"_scenario_objects\" WHERE scenario = ?1").Bind(1, s.name).Run();
      if (replace || links) Query("DELETE FROM \"_scenario_links\" WHERE scenario = ?1").Bind(1, s.name).Run();
      {
        Statement remove = Query("DELETE FROM \"_scenario_objects\" WHERE scenario = ?1 AND id = ?2");
        for (int32_t id : gone) remove.Bind(1, s.name).Bind(2, qint64(id)).Run();
      }
      {
        Statement put = Query(
            "INSERT OR REPLACE INTO \"_scenario_objects\"(scenario, id, class_id, version, base_version, written, "
            "destroyed, whole, vals) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        for (const StoredScenario::Object& o : s.objects)
          put.Bind(1, s.name)
              .Bind(2, qint64(o.id))
              .Bind(3, qint64(o.cls->id))
              .Bind(4, o.version)
              .Bind(5, o.baseVersion)
              .Bind(6, qint64(o.written))
              .Bind(7, qint64(o.destroyed))
              .Bind(8, qint64(o.whole))
              .Bind(9, StoredValue{StoredValue::Bytes, 0, 0, QByteArrayView(o.values)})
              .Run();
      }
      if (!links) return;
      Statement put = Query(
          "INSERT INTO \"_scenario_links\"(scenario, class_id, index_name, master, member, added, master_class_id) "
          "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
      for (const StoredScenario::Link& l : s.links)
        put.Bind(1, s.name)
            .Bind(2, qint64(l.index->owner->id))
            .Bind(3, l.index->name)
            .Bind(4, qint64(l.master))
            .Bind(5, qint64(l.member))
            .Bind(6, qint64(l.added))
            .Bind(7, qint64(l.masterClass->id))
            .Run();
    });
  }

  void RemoveScenario(const QString& name) override {
    Writing([&] {
      Query("DELETE FROM \"_scenarios\" WHERE name = ?1").Bind(1, name).Run();
      Query("DELETE FROM \"_scenario_objects\" WHERE scenario = ?1").Bind(1, name).Run();
      Query("DELETE FROM \"_scenario_links\" WHERE scenario = ?1").Bind(1, name).Run();
    });
  }

  QString PasswordHash(const QString& userName) override {
    Reading();
    Statement s = Query("SELECT hash FROM \"_credentials\" WHERE name = ?1");
    return s.Bind(1, userName).Step() ? s.Column(0).toString() : QString();
  }

  void RecordCommit(const QByteArray& id) override {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Query("INSERT INTO \"_commits\"(id, at) VALUES(?1, ?2)").Bind(1, QVariant(id)).Bind(2, now).Run();
    if (++m_recordedCommits % 1024 == 1)
      Query("DELETE FROM \"_commits\" WHERE at < ?1").Bind(1, now - 86400).Run();
  }

  bool HasCommit(const QByteArray& id) override {
    Reading();
    Statement s = Query("SELECT 1 FROM \"_commits\" WHERE id = ?1");
    return s.Bind(1, QVariant(id)).Step();
  }

  void SetPasswordHash(const QString& userName, const QString& hash) override {
    EndReading();
    Statement s = Query("INSERT INTO \"_credentials\"(name, hash) VALUES(?1, ?2) "
                      "ON CONFLICT(name) DO UPDATE SET hash = excluded.hash");
    s.Bind(1, userName).Bind(2, hash).Run();
  }

 private:
  uint64_t m_recordedCommits = 0;
  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error ? error : "SQLite error";
      sqlite3_free(error);
      throw StorageError(message);
    }
  }
  void Exec(const QByteArray& sql) { Exec(sql.constData()); }
  // A statement of a fixed text (BEGIN, COMMIT), prepared at its first run and kept.
  void RunKept(sqlite3_stmt*& kept, const char* sql) {
    if (!kept) kept = Prepare(sql);
    Statement(m_db, kept).Run();
  }
  // Nothing to roll back is no error.
  void RollbackQuietly() {
    if (!m_rollback && sqlite3_prepare_v3(m_db, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &m_rollback, nullptr) == SQLITE_OK)
      m_prepared.push_back(m_rollback);
    if (!m_rollback) return void(sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr));
    sqlite3_step(m_rollback);
    sqlite3_reset(m_rollback);
  }

  static std::vector<const FieldDef*> StoredFields(const ClassDef& cls) {
    std::vector<const FieldDef*> out;
    for (const FieldDef* f : cls.fields)
      if (f->IsStored()) out.push_back(f);
    return out;
  }

  // The class of a scenario's row; throws when the schema has none of that id.
  const ClassDef* SchemaClass(qint64 id) const {
    const ClassDef* cls = id > 0 && id <= std::numeric_limits<int32_t>::max() ? m_schema->Class(int32_t(id)) : nullptr;
    if (!cls) throw StorageError("a scenario holds an object of no class of the schema");
    return cls;
  }

  // Runs body in a write transaction, or in the one running. The stored
  // objects stay as they are, so their index stays valid.
  template <class F>
  void Writing(F&& body) {
    if (m_writing) return body();
    EndReading();
    RunKept(m_beginWrite, "BEGIN IMMEDIATE");
    m_writing = true;
    try {
      body();
      RunKept(m_commit, "COMMIT");
    } catch (...) {
      RollbackQuietly();
      m_writing = false;
      throw;
    }
    m_writing = false;
  }

  void CreateClassTables(const ClassDef& cls) {
    QByteArray sql = "CREATE TABLE " + TableOf(cls) + "(id INTEGER PRIMARY KEY, " +
                     kVersion + " INTEGER NOT NULL";
    for (const FieldDef* f : StoredFields(cls)) sql += ", " + Quote(f->name) + ' ' + ColumnType(f->type);
    Exec(sql + ")");
    // Reference columns are searched by index membership; indexed for that.
    for (const FieldDef* f : StoredFields(cls))
      if (f->type == OA_TYPE_REFERENCE)
        Exec("CREATE INDEX " + Quote(QStringLiteral("x_%1_%2").arg(cls.name, f->name)) + " ON " + TableOf(cls) + "(" +
             Quote(f->name) + ")");
    for (const auto& f : cls.ownFields)
      if (f->IsLinkIndex())
        Exec("CREATE TABLE " + LinkTableOf(*f) + "(master INTEGER NOT NULL, member INTEGER NOT NULL, "
             "PRIMARY KEY(master, member))");
  }

  Statement Query(const QByteArray& sql) { return Statement(m_db, sql, &m_cache); }

  // Reads outside a write share one read transaction for up to kReadHold, so
  // that a run of reads takes the file's locks once; later reads start a new
  // one and see what other writers of the file committed meanwhile.
  void Reading() {
    if (m_writing) return;
    const auto now = std::chrono::steady_clock::now();
    if (m_reading && now - m_readSince < kReadHold) return;
    EndReading();
    RunKept(m_beginRead, "BEGIN");
    m_reading = true;
    m_readSince = now;
    SeeOtherWriters();
  }
  void EndReading() {
    if (!m_reading) return;
    m_reading = false;
    RunKept(m_commit, "COMMIT");
  }

  // Inside a transaction: once another connection committed, the class
  // index is read again.
  void SeeOtherWriters() {
    if (!m_dataVersion) m_dataVersion = Prepare("PRAGMA data_version");
    Statement s(m_db, m_dataVersion);
    s.Step();
    const qint64 version = s.Integer(0);
    if (version != m_seenDataVersion) {
      m_classesKnown = false;
      ++m_changes;
    }
    m_seenDataVersion = version;
  }

  // What the class index holds of a stored object.
  // The class and version of every stored object by id, read from the class
  // tables on first need.
  IdMap<Indexed>& Classes() {
    if (m_classesKnown) return m_classes;
    m_classes.Clear();
    m_ids.clear();
    m_highestId = 0;
    // The classes share one id sequence: the index is filled in id order, so
    // that the ids lie in its run of slots rather than its hash.
    std::vector<std::pair<int32_t, Indexed>> all;
    for (const auto& cls : m_schema->Classes()) {
      std::vector<int32_t>& own = m_ids[cls.get()].Writable();
      Statement s = Query("SELECT id, " + kVersion + " FROM " + TableOf(*cls) + " ORDER BY id");
      while (s.Step()) {
        const int32_t id = int32_t(s.Integer(0));
        all.emplace_back(id, Indexed{cls.get(), s.Integer(1)});
        own.push_back(id);
        m_highestId = std::max(m_highestId, id);
      }
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, stored] : all) m_classes.Add(id, stored);
    m_classesKnown = true;
    return m_classes;
  }

  // Before a write transaction changes the index entry of id: what it held
  // (cls null: nothing), put back if the transaction rolls back. The index is
  // read before each change, so a transaction reads it before its first one.
  void IndexChanging(int32_t id, const Indexed& before) {
    if (m_undo.empty()) m_highestIdAtBegin = m_highestId;
    m_undo.push_back({id, before});
  }
  void UndoIndexChanges() {
    if (m_undo.empty()) return;
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
      const Indexed now = m_classes.Value(it->id);
      if (now.cls) m_classes.Erase(it->id);
      if (it->before.cls) m_classes.Add(it->id, it->before);
      if (now.cls && !it->before.cls) {
        // An insert: its id was added last to its class's list.
        ClassIds& own = m_ids[now.cls];
        std::vector<int32_t>& ids = own.Writable();
        if (!ids.empty() && ids.back() == it->id)
          ids.pop_back();
        else
          own.current = false;
      }
    }
    m_highestId = m_highestIdAtBegin;
    m_undo.clear();
  }

  // The ids of the objects of one class (not its descendants) in id order,
  // kept with the class index: added to at each insert, taken again from the
  // index after a removal.
  struct ClassIds {
    std::shared_ptr<std::vector<int32_t>> ids = std::make_shared<std::vector<int32_t>>();
    bool sorted = true;   // false: an id came in below a higher one
    bool current = true;  // false: an id listed may be gone
    // The list to change: a copy when a reader holds it.
    std::vector<int32_t>& Writable() {
      if (ids.use_count() > 1) ids = std::make_shared<std::vector<int32_t>>(*ids);
      return *ids;
    }
  };
  const std::vector<int32_t>& IdsOf(const ClassDef& cls) {
    auto& classes = Classes();
    ClassIds& own = m_ids[&cls];
    if (!own.current) {
      std::vector<int32_t>& ids = own.Writable();
      ids.clear();
      classes.ForEach([&](int32_t id, const Indexed& stored) {
        if (stored.cls == &cls) ids.push_back(id);
      });
      own.current = true;
      own.sorted = false;
    }
    if (!own.sorted) {
      std::vector<int32_t>& ids = own.Writable();
      std::sort(ids.begin(), ids.end());
      own.sorted = true;
    }
    return *own.ids;
  }

  // The statements of one class, prepared on first use and kept while the
  // store is open. Columns and parameters: id, version, then the stored fields.
  struct ClassStatements {
    // Reads of some stored fields: columns id, the version (the reads of all fields only), then those fields
    // (from first on).
    struct Reads {
      std::vector<int> columns;       // field index of each field read
      int first = 2;
      sqlite3_stmt* one = nullptr;    // ?1 id
      sqlite3_stmt* range = nullptr;  // ids from ?1 on, in order
    };
    std::vector<int> columns;  // field index of each stored field
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* insertRun = nullptr;  // of kInsertRun rows (InsertMany)
    std::unordered_map<uint64_t, sqlite3_stmt*> updates;  // by the fields written (as in Update)
    Reads all;  // of every stored field
    std::map<std::vector<int>, Reads> reads;  // by the fields read
  };

  ClassStatements& Kept(const ClassDef& cls) {
    // Runs of writes and reads mostly go to one class.
    if (m_lastKeptOf == &cls) return *m_lastKept;
    std::unique_ptr<ClassStatements>& kept = m_kept[&cls];
    if (kept) {
      m_lastKeptOf = &cls;
      m_lastKept = kept.get();
      return *kept;
    }
    auto k = std::make_unique<ClassStatements>();
    QByteArray columns = "id, " + kVersion, params = "?1, ?2";
    for (const FieldDef* f : StoredFields(cls)) {
      const QByteArray param = "?" + QByteArray::number(qsizetype(k->columns.size() + 3));
      k->columns.push_back(cls.FieldIndex(f));
      columns += ", " + Quote(f->name);
      params += ", " + param;
    }
    const QByteArray table = TableOf(cls);
    k->insert = Prepare("INSERT INTO " + table + "(" + columns + ") VALUES(" + params + ")");
    k->all = PrepareReads(cls, k->columns);
    kept = std::move(k);
    return *kept;
  }

  // The reads of the stored fields marked in fields (by field index).
  const ClassStatements::Reads& KeptReads(ClassStatements& k, const ClassDef& cls, const std::vector<bool>& fields) {
    // A run of reads mostly asks for the same fields of the same class.
    if (m_lastReads && m_lastReadsOf == &k && m_lastFields == fields) return *m_lastReads;
    m_readColumns.clear();
    for (int column : k.columns)
      if (fields[size_t(column)]) m_readColumns.push_back(column);
    auto it = k.reads.find(m_readColumns);
    if (it == k.reads.end()) it = k.reads.emplace(m_readColumns, PrepareReads(cls, m_readColumns, false)).first;
    m_lastReadsOf = &k;
    m_lastFields = fields;
    m_lastReads = &it->second;
    return it->second;
  }

  // withVersion false: the version is not read (first is 1).
  ClassStatements::Reads PrepareReads(const ClassDef& cls, const std::vector<int>& fields, bool withVersion = true) {
    QByteArray select = withVersion ? "SELECT id, " + kVersion : QByteArray("SELECT id");
    for (int field : fields) select += ", " + Quote(cls.fields[size_t(field)]->name);
    select += " FROM " + TableOf(cls) + " WHERE ";
    return {fields, withVersion ? 2 : 1, Prepare(select + "id = ?1"), Prepare(select + "id >= ?1 ORDER BY id")};
  }

  sqlite3_stmt* Prepare(const QByteArray& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK)
      throw StorageError(sqlite3_errmsg(m_db));
    m_prepared.push_back(stmt);
    return stmt;
  }


  // A row of columns id, version, then those fields.
  static Row ReadRow(const ClassDef& cls, const std::vector<int>& fields, const Statement& s) {
    Row row{&cls, int32_t(s.Integer(0)), s.Integer(1), std::vector<QVariant>(cls.fields.size())};
    for (size_t i = 0; i < fields.size(); ++i) row.values[size_t(fields[i])] = s.Column(int(i + 2));
    return row;
  }

  // Rows of one statement of InsertMany, and the parameters it may take (SQLite's limit).
  static constexpr size_t kInsertRun = 64;
  static constexpr size_t kMostParameters = 32766;
  // One run of InsertMany: the ids go into the class index first, out again when a row cannot be stored.
  void InsertRun(const ClassDef& cls, ClassStatements& k, std::span<const NewRow> rows) {
    auto& classes = Classes();
    ClassIds& own = m_ids[&cls];
    std::vector<int32_t>& ownIds = own.Writable();
    const size_t columns = k.columns.size() + 2;
    Statement s(m_db, k.insertRun, Statement::AllBound);
    QVarLengthArray<StoredValue, 64> values(qsizetype(cls.fields.size()));
    size_t added = 0;
    int32_t highest = m_highestId;
    try {
      for (size_t r = 0; r < rows.size(); ++r) {
        const int32_t id = rows[r].row->Id();
        if (id < 0) throw StorageError("a row without its id");
        if (classes.Contains(id)) throw StorageError("the record id is taken");
        const qint64 version = std::max<qint64>(rows[r].version, 1);
        IndexChanging(id, {});
        classes.Add(id, {&cls, version});
        if (!ownIds.empty() && id < ownIds.back()) own.sorted = false;
        ownIds.push_back(id);
        ++added;
        highest = std::max(highest, id);
        // The texts and bytes bound stay in the rows' own memory until the statement runs.
        const int first = int(r * columns);
        s.Bind(first + 1, qint64(id)).Bind(first + 2, version);
        rows[r].row->Values(values.data(), size_t(values.size()));
        for (size_t i = 0; i < k.columns.size(); ++i) s.Bind(first + int(i + 3), values[k.columns[i]]);
      }
      s.Run();
    } catch (...) {
      for (size_t r = added; r-- > 0;) {
        classes.Erase(rows[r].row->Id());
        ownIds.pop_back();
      }
      throw;
    }
    m_highestId = highest;
  }

  static inline const QByteArray kVersion = "\"$version\"";

  static constexpr std::chrono::milliseconds kReadHold{50};

  sqlite3* m_db;
  StatementCache m_cache;
  bool m_writing = false;
  bool m_reading = false;
  std::chrono::steady_clock::time_point m_readSince;
  std::map<const ClassDef*, std::unique_ptr<ClassStatements>> m_kept;
  const ClassDef* m_lastKeptOf = nullptr;  // what Kept answered last
  ClassStatements* m_lastKept = nullptr;
  std::vector<int> m_readColumns;  // KeptReads' key, kept for its room
  // What KeptReads answered last (the kept statements stay while the store is open).
  const ClassStatements* m_lastReadsOf = nullptr;
  std::vector<bool> m_lastFields;
  const ClassStatements::Reads* m_lastReads = nullptr;
  std::vector<sqlite3_stmt*> m_prepared;
  sqlite3_stmt* m_dataVersion = nullptr;
  sqlite3_stmt* m_beginRead = nullptr;
  sqlite3_stmt* m_beginWrite = nullptr;
  sqlite3_stmt* m_commit = nullptr;
  sqlite3_stmt* m_rollback = nullptr;
  qint64 m_seenDataVersion = -1;
  uint64_t m_changes = 0;  // see Changes
  IdMap<Indexed> m_classes;  // no allocation per id
  std::unordered_map<const ClassDef*, ClassIds> m_ids;  // read with m_classes
  bool m_classesKnown = false;
  int32_t m_highestId = 0;
  // The index entries the write transaction changed, as they were before it.
  struct IndexUndo {
    int32_t id;
    Indexed before;
  };
  std::vector<IndexUndo> m_undo;
  int32_t m_highestIdAtBegin = 0;
  std::shared_ptr<const Schema> m_schema;
};

}  // namespace

std::unique_ptr<Storage> OpenSqliteStorage(const QString& path, std::shared_ptr<const Schema> schema, bool create,
                                           const QString& version, const QString& language) {
  if (create && QFile::exists(path)) throw StorageError("the database file exists already");
  if (!create && !QFile::exists(path)) throw StorageError("no such database file");
  if (create) CreatePrivateFile(path);
  std::unique_ptr<SqliteStorage> storage;
  try {
    storage = std::make_unique<SqliteStorage>(OpenFile(path, SQLITE_OPEN_READWRITE), std::move(schema));
    if (create) storage->Create(version, language);
  } catch (...) {
    if (!create) throw;
    storage.reset();
    RemoveDatabaseFiles(path);
    throw;
  }
  if (!create) storage->CreateScenarioTables();
  return storage;
}

namespace {
// The schema name the database of db was made for; empty when it is not one.
QString StoredSchemaName(sqlite3* db) {
  try {
    Statement s(db, "SELECT value FROM \"_database\" WHERE key = 'schema'");
    if (s.Step()) return s.Column(0).toString();
  } catch (const StorageError&) {
  }
  return {};
}
}  // namespace

std::unique_ptr<Storage> OpenStoredSqliteStorage(
    const QString& path, const std::function<std::shared_ptr<const Schema>(const QString&)>& schemaNamed,
    const StoredFileOpened& opened) {
  if (!QFile::exists(path)) return nullptr;
  sqlite3* db = nullptr;
  try {
    db = OpenFile(path, SQLITE_OPEN_READWRITE);
  } catch (const StorageError&) {
    return nullptr;
  }
  // The file's tables are read once, for the name and the store alike.
  const QString schemaName = StoredSchemaName(db);
  if (opened)
    opened(schemaName, [db](const QString& userName) {
      try {
        Statement s(db, "SELECT hash FROM \"_credentials\" WHERE name = ?1");
        return s.Bind(1, userName).Step() ? s.Column(0).toString() : QString();
      } catch (const StorageError&) {
        return QString();
      }
    });
  std::shared_ptr<const Schema> schema = schemaNamed(schemaName);
  if (!schema) {
    sqlite3_close(db);
    return nullptr;
  }
  auto storage = std::make_unique<SqliteStorage>(db, std::move(schema));
  storage->CreateScenarioTables();
  return storage;
}

QString SqliteStorageSchemaName(const QString& path) {
  try {
    // Read-write, so that closing it checkpoints and removes the journal files.
    sqlite3* db = OpenFile(path, SQLITE_OPEN_READWRITE);
    const QString name = StoredSchemaName(db);
    sqlite3_close(db);
    return name;
  } catch (const StorageError&) {
    return {};
  }
}

void RemoveDatabaseFiles(const QString& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

bool PublishDatabaseFile(const QString& from, const QString& to) {
  // A link fails when to exists: nothing of another database is replaced.
  if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return false;
  ::unlink(QFile::encodeName(from).constData());
  const int folder = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace orvane

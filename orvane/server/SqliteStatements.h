// Private to the SQLite store (included by SqliteStorage.cpp only): the SQL
// names of tables and columns, the statement cache, statements and the rows
// they stand on.
#pragma once

#include <sqlite3.h>

#include <QtCore/QVarLengthArray>
#include <cstring>
#include <map>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Condition.h"
#include "orvane/server/IdMap.h"
#include "orvane/server/IndexedStorage.h"
#include "orvane/server/OutValue.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Storage.h"

namespace orvane {

namespace {

QByteArray Quote(const QString& identifier) {
  QByteArray text = identifier.toUtf8();
  text.replace('"', "\"\"");
  return '"' + text + '"';
}

QByteArray TableOf(const ClassDef& cls) { return Quote(QStringLiteral("c_") + cls.name); }
QByteArray LinkTableOf(const FieldDef& index) {
  return Quote(QStringLiteral("l_%1_%2").arg(index.owner->name, index.name));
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

// A value as the store hands it over: texts and bytes in place.
inline StoredValue StoredOf(sqlite3_value* value) {
  StoredValue v;
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: break;
    case SQLITE_INTEGER:
      v.kind = StoredValue::Integer;
      v.integer = sqlite3_value_int64(value);
      break;
    case SQLITE_FLOAT:
      v.kind = StoredValue::Real;
      v.real = sqlite3_value_double(value);
      break;
    case SQLITE_BLOB: {
      const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
      v.kind = StoredValue::Bytes;
      v.bytes = QByteArrayView(data, sqlite3_value_bytes(value));
      break;
    }
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      v.kind = StoredValue::Text;
      v.bytes = QByteArrayView(text, sqlite3_value_bytes(value));
      break;
    }
  }
  return v;
}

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
  // True while a row is there; inline, as it runs for every row read.
  [[gnu::always_inline]] bool Step() {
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
  StoredValue Stored(int index) const { return StoredOf(sqlite3_column_value(m_stmt, index)); }
  // A REAL column (that of a double or currency field), which holds a real
  // (or an integer of the same value) or null: null reads as 0, the type's
  // missing value, without asking for the value's type.
  double Real(int index) const { return sqlite3_column_double(m_stmt, index); }
  // A TEXT column (that of a text field) as the library hands it out in
  // UTF-8: null, or a copy in texts up to its first zero byte. One call, as
  // asking for the type and the length would be two more.
  [[gnu::always_inline]] const char* Utf8(int index, TextArena& texts) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    return text ? texts.Put(QByteArrayView(text, qsizetype(std::strlen(text)))) : nullptr;
  }
  // The column as the library hands out a field of that type: reals and
  // texts in UTF-8 as above, others as Stored.
  OAField Out(int index, int32_t type, TextArena& texts, bool wide) const {
    OAField f{};
    f.type = type;
    if (type == OA_TYPE_DOUBLE || type == OA_TYPE_CURRENCY) {
      f.value.asDouble = Real(index);
      return f;
    }
    if (type == OA_TYPE_STRING && !wide) {
      f.value.asString = Utf8(index, texts);
      return f;
    }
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

}  // namespace

}  // namespace orvane

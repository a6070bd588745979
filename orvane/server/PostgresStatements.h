// Private to the PostgreSQL store (included by PostgresStorage.cpp only): the
// SQL names of tables and columns, the column types of the field types,
// parameters and results in libpq's binary format, the connection and the
// rows a result stands on.
#pragma once

#include <libpq-fe.h>

#include <QtCore/QByteArray>
#include <QtCore/QVarLengthArray>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Storage.h"

namespace orvane {

namespace {

namespace pg {
// Type oids of PostgreSQL's built-in types.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat8 = 701,
              kInt4Array = 1007, kInt8Array = 1016, kTimestamp = 1114;
// Seconds from 1970-01-01 to 2000-01-01, where PostgreSQL's timestamps count from.
constexpr qint64 kEpochShift = 946684800;
constexpr qint64 kMicro = 1000000;
}  // namespace pg

// A failed statement, with PostgreSQL's code of the error ("23505": a unique key taken).
class PgError : public StorageError {
 public:
  PgError(const std::string& message, std::string code) : StorageError(message), code(std::move(code)) {}
  // Empty when the failure brought no code, as when there was no result to read it from.
  std::string code;
};

// The value becomes part of table and column names in the database: another hash would no longer
// find those with long names. The product wraps at 32 bits by design, and the cast to uint8_t
// gives the same hash where char is signed and where it is not.
uint32_t NameHash(QByteArrayView text) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : text) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

// A quoted name. PostgreSQL keeps 63 bytes of a name: a longer one is cut and
// told apart from others by a hash of the whole.
QByteArray PgName(const QString& name) {
  QByteArray text = name.toUtf8();
  if (text.size() > 63) {
    // 54 bytes, the underscore and 8 hex digits make 63. The loop steps back while the first byte
    // cut off continues a UTF-8 character: with a two-byte character at 53 and 54, keep becomes 53
    // and the character is left out whole.
    qsizetype keep = 54;
    while (keep > 0 && (uint8_t(text[keep]) & 0xC0) == 0x80) --keep;
    text = text.left(keep) + '_' + QByteArray::number(NameHash(text), 16).rightJustified(8, '0');
  }
  // Quotes are doubled after the cut, since the limit counts the name's own bytes and a cut could
  // split a doubled pair.
  text.replace('"', "\"\"");
  return '"' + text + '"';
}
// The prefixes c_ and l_ keep the tables of classes and of links apart from each other and from
// \"_database\".
QByteArray TableName(const ClassDef& cls) { return PgName(QStringLiteral("c_") + cls.name); }
QByteArray LinkTableName(const FieldDef& index) {
  // Both names go into one arg call, so a %2 inside the class name is not filled in again.
  return PgName(QStringLiteral("l_%1_%2").arg(index.owner->name, index.name));
}
QByteArray ColumnName(const FieldDef& field) { return PgName(field.name); }

// The column type a field's values are kept in.
enum class Column : uint8_t { Int4, Int8, Float8, Text, Bytea, Bool, Timestamp };
// PostgreSQL has no unsigned integers, so the unsigned types take int8: 3000000000 is beyond
// int4's 2147483647. A type not named here is kept as int4.
Column ColumnOf(int32_t type) {
  switch (type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return Column::Float8;
    case OA_TYPE_STRING: return Column::Text;
    case OA_TYPE_BINARY: return Column::Bytea;
    case OA_TYPE_BOOLEAN: return Column::Bool;
    case OA_TYPE_DATE_TIME: return Column::Timestamp;
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG: return Column::Int8;
    default: return Column::Int4;
  }
}
// Texts compare and sort by their bytes, as in the SQLite store.
const char* SqlTypeOf(Column c) {
  // Must agree with OidOf case by case: a value is sent with the oid from there into a column of
  // the type from here.
  switch (c) {
    case Column::Int4: return "int4";
    case Column::Int8: return "int8";
    case Column::Float8: return "float8";
    case Column::Text: return "text COLLATE \"C\"";
    case Column::Bytea: return "bytea";
    case Column::Bool: return "bool";
    case Column::Timestamp: return "timestamp";
  }
  return "int8";
}
Oid OidOf(Column c) {
  switch (c) {
    case Column::Int4: return pg::kInt4;
    case Column::Int8: return pg::kInt8;
    case Column::Float8: return pg::kFloat8;
    case Column::Text: return pg::kText;
    case Column::Bytea: return pg::kBytea;
    case Column::Bool: return pg::kBool;
    case Column::Timestamp: return pg::kTimestamp;
  }
  return pg::kInt8;
}

// PostgreSQL's binary format has the highest byte first. The bytes are copied because a value in a
// result need not be aligned for a direct read.
inline uint32_t Big32(const char* d) {
  uint32_t v;
  std::memcpy(&v, d, 4);
  return std::endian::native == std::endian::little ? __builtin_bswap32(v) : v;
}
inline uint64_t Big64(const char* d) {
  uint64_t v;
  std::memcpy(&v, d, 8);
  return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
}

// Parameters of one statement, all in binary format.
class Params {
 public:
  void Clear() {
    m_types.clear();
    m_offsets.clear();
    m_lengths.clear();
    m_buffer.clear();
  }
  // Right after a value is added this is also its number in the SQL: the third one is $3.
  int Count() const { return int(m_types.size()); }
  const Oid* Types() const { return m_types.data(); }
  const std::vector<Oid>& TypeList() const { return m_types; }

  void Null(Oid type) {
    m_types.push_back(type);
    // An offset of -1 marks the null, which adds nothing to the buffer but still has a type.
    m_offsets.push_back(-1);
    m_lengths.push_back(0);
  }
  void Int4(int32_t v) { Put32(pg::kInt4, uint32_t(v)); }
  void Int8(qint64 v) { Put64(pg::kInt8, uint64_t(v)); }
  void Float8(double v) { Put64(pg::kFloat8, std::bit_cast<uint64_t>(v)); }
  // The size is given, as the zero byte of false would otherwise read as an empty string.
  void Bool(bool v) { Add(pg::kBool, v ? "\1" : "\0", 1); }
  void Text(QByteArrayView v) { Add(pg::kText, v.data(), v.size()); }
  void Bytea(QByteArrayView v) { Add(pg::kBytea, v.data(), v.size()); }
  // Seconds since 1970 as a timestamp (microseconds since 2000).
  void Timestamp(qint64 seconds) {
    // Bounds the seconds so that the multiplication by kMicro stays within 64 bits.
    constexpr qint64 most = std::numeric_limits<qint64>::max() / pg::kMicro;
    if (seconds - pg::kEpochShift > most || seconds - pg::kEpochShift < -most)
      throw StorageError("a date and time out of the stored range");
    // For example 946684801, one second into 2000, is sent as 1000000.
    Put64(pg::kTimestamp, uint64_t((seconds - pg::kEpochShift) * pg::kMicro));
  }
  void Int4Array(std::span<const int32_t> ids) { Array(pg::kInt4, pg::kInt4Array, ids); }
  void Int8Array(std::span<const qint64> values) { Array(pg::kInt8, pg::kInt8Array, values); }

  // An array in binary format: dimensions, no nulls, the element type, size
  // and lower bound, then each element's length and value.
  template <class T>
  void Array(Oid element, Oid type, std::span<const T> values) {
    // The header is five words of 4 bytes. The int4 ids 7 and 9 give the words 1, 0, 23, 2, 1,
    // then 4, 7, 4, 9: 20 + 2 * (4 + 4) = 36 bytes.
    QByteArray a;
    a.reserve(qsizetype(20 + values.size() * (4 + sizeof(T))));
    const auto put = [&](uint32_t v) {
      v = std::endian::native == std::endian::little ? __builtin_bswap32(v) : v;
      a.append(reinterpret_cast<const char*>(&v), 4);
    };
    put(1);
    put(0);
    put(element);
    put(uint32_t(values.size()));
    put(1);
    for (T v : values) {
      put(sizeof(T));
      if constexpr (sizeof(T) == 4) {
        put(uint32_t(v));
      } else {
        uint64_t b = std::endian::native == std::endian::little ? __builtin_bswap64(uint64_t(v)) : uint64_t(v);
        a.append(reinterpret_cast<const char*>(&b), 8);
      }
    }
    Add(type, a.constData(), a.size());
  }

  // A stored value into a column of that kind, converted as SQLite's column
  // types convert what they are given.
  void Stored(Column c, const StoredValue& v) {
    // Comes first because IntegerOf and RealOf throw on a null; the null gets the type of its
    // column.
    if (v.kind == StoredValue::Null) return Null(OidOf(c));
    switch (c) {
      case Column::Int4: {
        // The range is checked before the cast, so that 3000000000 is refused and not stored as
        // another number.
        const qint64 i = IntegerOf(v);
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
          throw StorageError("a number too large for its field");
        return Int4(int32_t(i));
      }
      case Column::Int8: return Int8(IntegerOf(v));
      // A real is compared with 0 directly: 0.4 is true here, while IntegerOf would round it to 0
      // and make it false.
      case Column::Bool: return Bool(v.kind == StoredValue::Real ? v.real != 0 : IntegerOf(v) != 0);
      case Column::Timestamp: return Timestamp(IntegerOf(v));
      case Column::Float8: return Float8(RealOf(v));
      case Column::Text:
      case Column::Bytea: {
        // Owns the digits that bytes then views, so it has to live until Add has copied them. 17
        // significant digits are enough to read the same double back.
        QByteArray number;
        QByteArrayView bytes = v.bytes;
        if (v.kind == StoredValue::Integer) bytes = number = QByteArray::number(v.integer);
        if (v.kind == StoredValue::Real) bytes = number = QByteArray::number(v.real, 'g', 17);
        return c == Column::Text ? Text(bytes) : Bytea(bytes);
      }
    }
  }
  // m_scratch holds the text or bytes only until the inner call has copied them into the buffer;
  // the next call overwrites it.
  void Stored(Column c, const QVariant& v) { Stored(c, StoredOf(v, m_scratch)); }
  // A value by its own type (a search's).
  void Variant(const QVariant& v) {
    // Here no column gives the type, so a null goes as text. What no case names goes as int8, a
    // bool as 0 or 1.
    if (v.isNull()) return Null(pg::kText);
    switch (v.typeId()) {
      case QMetaType::Double:
      case QMetaType::Float: return Float8(v.toDouble());
      case QMetaType::QString: return Text(v.toString().toUtf8());
      case QMetaType::QByteArray: return Bytea(v.toByteArray());
      default: return Int8(v.toLongLong());
    }
  }

  // The result may view room, so room must stay unchanged for as long as the result is used.
  static StoredValue StoredOf(const QVariant& v, QByteArray& room) {
    StoredValue s;
    if (v.isNull()) return s;
    switch (v.typeId()) {
      case QMetaType::Double:
      case QMetaType::Float: s.kind = StoredValue::Real; s.real = v.toDouble(); break;
      case QMetaType::QString:
        room = v.toString().toUtf8();
        s.kind = StoredValue::Text;
        s.bytes = room;
        break;
      case QMetaType::QByteArray:
        room = v.toByteArray();
        s.kind = StoredValue::Bytes;
        s.bytes = room;
        break;
      default: s.kind = StoredValue::Integer; s.integer = v.toLongLong(); break;
    }
    return s;
  }

  // The pointers libpq takes, valid until the next change.
  struct Sent {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
  };
  // The pointers are made here and not in Add, since a growing buffer may move. An empty text
  // still gets a pointer, and so stays distinct from a null, which libpq takes from a null
  // pointer. Format 1 is binary.
  const Sent& Send() {
    m_sent.values.resize(m_types.size());
    m_sent.formats.assign(m_types.size(), 1);
    for (size_t i = 0; i < m_types.size(); ++i)
      m_sent.values[i] = m_offsets[i] < 0 ? nullptr : m_buffer.constData() + m_offsets[i];
    m_sent.lengths = m_lengths;
    return m_sent;
  }

 private:
  // Reals round to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  // A text must be a whole number once trimmed: \" 42 \" gives 42, \"4.5\" throws.
  static qint64 IntegerOf(const StoredValue& v) {
    switch (v.kind) {
      case StoredValue::Integer: return v.integer;
      case StoredValue::Real: return qint64(std::llround(v.real));
      case StoredValue::Text: {
        bool ok = false;
        const qint64 i = QByteArray(v.bytes.data(), v.bytes.size()).trimmed().toLongLong(&ok);
        if (!ok) throw StorageError("a text where a number is stored");
        return i;
      }
      default: throw StorageError("bytes where a number is stored");
    }
  }
  // Unlike IntegerOf it takes a text such as \"4.5\".
  static double RealOf(const StoredValue& v) {
    switch (v.kind) {
      case StoredValue::Integer: return double(v.integer);
      case StoredValue::Real: return v.real;
      case StoredValue::Text: {
        bool ok = false;
        const double d = QByteArray(v.bytes.data(), v.bytes.size()).trimmed().toDouble(&ok);
        if (!ok) throw StorageError("a text where a number is stored");
        return d;
      }
      default: throw StorageError("bytes where a number is stored");
    }
  }
  void Put32(Oid type, uint32_t v) {
    v = std::endian::native == std::endian::little ? __builtin_bswap32(v) : v;
    Add(type, reinterpret_cast<const char*>(&v), 4);
  }
  void Put64(Oid type, uint64_t v) {
    v = std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
    Add(type, reinterpret_cast<const char*>(&v), 8);
  }
  // Every parameter that is not null ends up here. The offset is read before the bytes are
  // appended, and the three lists grow together: index i in each of them is parameter $i+1.
  void Add(Oid type, const char* data, qsizetype size) {
    m_types.push_back(type);
    m_offsets.push_back(m_buffer.size());
    m_lengths.push_back(int(size));
    m_buffer.append(data, size);
  }

  std::vector<Oid> m_types;
  std::vector<qsizetype> m_offsets;
  std::vector<int> m_lengths;
  QByteArray m_buffer;
  QByteArray m_scratch;
  Sent m_sent;
};

// One result of a statement, its values in binary format.
class Result {
 public:
  Result() = default;
  // Takes the result over: the destructor clears it, so nobody else may.
  explicit Result(PGresult* r) : m_r(r) {}
  ~Result() {
    if (m_r) PQclear(m_r);
  }
  Result(Result&& o) noexcept : m_r(o.m_r) { o.m_r = nullptr; }
  Result& operator=(Result&& o) noexcept {
    // The swap hands the former result to o, whose destructor clears it.
    std::swap(m_r, o.m_r);
    return *this;
  }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  int Rows() const { return m_r ? PQntuples(m_r) : 0; }
  // libpq gives the count as text, empty for a command that counts no rows, which atoi reads as 0.
  int Changed() const { return m_r ? std::atoi(PQcmdTuples(m_r)) : 0; }
  // The command's tag ("COMMIT"; "ROLLBACK" for a commit of a failed transaction).
  QByteArray Tag() const { return m_r ? QByteArray(PQcmdStatus(m_r)) : QByteArray(); }
  bool IsNull(int row, int col) const { return PQgetisnull(m_r, row, col); }
  // Decodes by the type PostgreSQL reports for the column. Texts and bytes are views into the
  // result and end with it; Value makes copies.
  StoredValue Stored(int row, int col) const {
    StoredValue v;
    if (PQgetisnull(m_r, row, col)) return v;
    const char* d = PQgetvalue(m_r, row, col);
    const int n = PQgetlength(m_r, row, col);
    switch (PQftype(m_r, col)) {
      case pg::kInt4: v.kind = StoredValue::Integer; v.integer = int32_t(Big32(d)); break;
      case pg::kInt8: v.kind = StoredValue::Integer; v.integer = qint64(Big64(d)); break;
      case pg::kInt2:
        v.kind = StoredValue::Integer;
        // The bytes FF FE make 0xFFFE, which the cast turns into -2.
        v.integer = int16_t((uint8_t(d[0]) << 8) | uint8_t(d[1]));
        break;
      case pg::kBool: v.kind = StoredValue::Integer; v.integer = d[0] ? 1 : 0; break;
      case pg::kFloat8: v.kind = StoredValue::Real; v.real = std::bit_cast<double>(Big64(d)); break;
      case pg::kTimestamp: {
        const qint64 micro = qint64(Big64(d));
        v.kind = StoredValue::Integer;
        // The reverse of Params::Timestamp, rounded down to the whole second. One microsecond
        // before 2000 is -1 and gives -((1 + 999999) / 1000000) = -1, so 946684799; plain division
        // would give 0 and land in the next second.
        v.integer = (micro >= 0 ? micro / pg::kMicro : -((-micro + pg::kMicro - 1) / pg::kMicro)) + pg::kEpochShift;
        break;
      }
      case pg::kBytea: v.kind = StoredValue::Bytes; v.bytes = QByteArrayView(d, n); break;
      // Any type not listed is passed on as its raw bytes, which is right for the text types; a
      // query that needs another type has to cast it to one of these.
      default: v.kind = StoredValue::Text; v.bytes = QByteArrayView(d, n); break;
    }
    return v;
  }
  // Does not look at the kind, so it is for columns that Stored reads as integers.
  qint64 Integer(int row, int col) const { return Stored(row, col).integer; }
  QVariant Value(int row, int col) const {
    const StoredValue v = Stored(row, col);
    switch (v.kind) {
      case StoredValue::Null: return {};
      case StoredValue::Integer: return qint64(v.integer);
      case StoredValue::Real: return v.real;
      case StoredValue::Text: return QString::fromUtf8(v.bytes);
      case StoredValue::Bytes: return v.bytes.toByteArray();
    }
    return {};
  }
  // An int4[] or int8[] column in binary format.
  std::vector<qint64> Integers(int row, int col) const {
    std::vector<qint64> out;
    if (PQgetisnull(m_r, row, col)) return out;
    const char* d = PQgetvalue(m_r, row, col);
    // The number of dimensions stands at 0, the element type at 8, the first dimension's size at
    // 12 and its lower bound at 16; with one dimension the elements start at 12 + 8 = 20.
    const int dims = int(Big32(d));
    // PostgreSQL sends an empty array without dimensions, and then there is no size to read.
    if (dims == 0) return out;
    const Oid element = Big32(d + 8);
    const uint32_t count = Big32(d + 12);
    const char* at = d + 12 + 8 * dims;
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      const int32_t length = int32_t(Big32(at));
      at += 4;
      // A null element has length -1 and no bytes after it; a 0 keeps the later elements at their
      // positions.
      if (length < 0) {
        out.push_back(0);
        continue;
      }
      out.push_back(element == pg::kInt4 ? qint64(int32_t(Big32(at))) : qint64(Big64(at)));
      at += length;
    }
    return out;
  }

 private:
  PGresult* m_r = nullptr;
};

// A statement's outcome: its result, or a PgError with PostgreSQL's message.
Result Checked(PGconn* conn, PGresult* r) {
  // Takes r over in every case: it goes into the Result or is cleared before the throw. Without a
  // result the message comes from the connection.
  const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Result(r);
  std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
  const char* code = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  std::string state = code ? code : "";
  // Only now, because message and code were copied out of memory that belongs to the result.
  if (r) PQclear(r);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  if (message.empty()) message = "PostgreSQL error";
  throw PgError(message, state);
}

// Carries its quotes already, as PostgreSQL takes no unquoted name that begins with a $.
const QByteArray kVersion = "\"$version\"";

// The PostgreSQL schema of a database, quoted; throws when the name cannot be one.
QByteArray SchemaNameOf(const PostgresDatabase& database) {
  const QByteArray name = database.schema.toUtf8();
  // Checked before PgName, which would shorten a longer name without a word; this way the quoted
  // name holds the whole one.
  if (name.isEmpty() || name.size() > 63) throw StorageError("a PostgreSQL schema name has 1 to 63 bytes");
  return PgName(database.schema);
}

PGconn* Connect(const PostgresDatabase& database) {
  const QByteArray conninfo = database.conninfo.toUtf8();
  // A password comes from the libpq password file or the environment, never from the string.
  char* error = nullptr;
  // Parsed once before connecting, only to look for a password. Just the options written in the
  // string have values here, so a password from the environment does not count.
  PQconninfoOption* options = PQconninfoParse(conninfo.constData(), &error);
  if (!options) {
    std::string message = error ? error : "a connection string libpq cannot read";
    PQfreemem(error);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw StorageError(message);
  }
  bool password = false;
  for (const PQconninfoOption* o = options; o->keyword; ++o)
    password = password || (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val);
  // Freed before the throw below; the flag is all that is still needed of the options.
  PQconninfoFree(options);
  if (password)
    throw StorageError(
        "the connection string holds a password: it goes in the libpq password file or the environment");
  PGconn* conn = PQconnectdb(conninfo.constData());
  if (!conn) throw StorageError("out of memory");
  // A failed attempt also returns a connection object, which must be finished, and its message has
  // to be copied first.
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw StorageError("cannot connect to PostgreSQL: " + message);
  }
  // Without this libpq writes the server's notices to the program's standard error.
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  return conn;
}

// PQexec returns values as text, which Result does not decode: statements whose values are read go
// through ExecParams, whose last argument 1 asks for binary.
Result Exec(PGconn* conn, const QByteArray& sql) { return Checked(conn, PQexec(conn, sql.constData())); }

Result ExecParams(PGconn* conn, const QByteArray& sql, Params& params) {
  const Params::Sent& sent = params.Send();
  return Checked(conn, PQexecParams(conn, sql.constData(), params.Count(), params.Types(), sent.values.data(),
                                    sent.lengths.data(), sent.formats.data(), 1));
}

// Whether the schema holds a database, and the schema name it was made for.
QString StoredSchemaName(PGconn* conn, const QByteArray& schema) {
  Params p;
  // Undoes PgName's quoting, as the catalog holds the bare name: \"a\"\"b\" in quotes becomes
  // a\"b.
  p.Text(schema.mid(1, schema.size() - 2).replace("\"\"", "\""));
  // Asked of the catalog first, since reading a table that does not exist is an error and would
  // fail a transaction under way.
  const Result exists = ExecParams(
      conn, "SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname = $1 AND tablename = '_database'", p);
  if (exists.Rows() == 0) return {};
  p.Clear();
  const Result r = ExecParams(conn, "SELECT value FROM " + schema + ".\"_database\" WHERE key = 'schema'", p);
  // The name is empty both without the table and without the row.
  return r.Rows() ? r.Value(0, 0).toString() : QString();
}

std::vector<const FieldDef*> StoredFields(const ClassDef& cls) {
  std::vector<const FieldDef*> out;
  for (const FieldDef* f : cls.fields)
    if (f->IsStored()) out.push_back(f);
  return out;
}

// A row of a result: column 0 the id, 1 the version, the fields read from column 2 on.
struct PgRow final : StoredRow {
  PgRow(const Result& result, const std::vector<int>& read, size_t fieldCount)
      : r(result), positions(qsizetype(fieldCount)) {
    std::fill(positions.begin(), positions.end(), -1);
    // read[i] is the index of the field in result column 2 + i. With read {4, 1} field 4 is in
    // column 2 and field 1 in column 3; the others keep -1 and read as null.
    for (size_t i = 0; i < read.size(); ++i) positions[qsizetype(read[i])] = 2 + int(i);
  }
  int32_t Id() const override { return int32_t(r.Integer(row, 0)); }
  qint64 Version() const override { return r.Integer(row, 1); }
  StoredValue Value(int fieldIndex) const override {
    const int column = positions[fieldIndex];
    return column < 0 ? StoredValue{} : r.Stored(row, column);
  }
  // Only referred to: the result must outlive the row object, and whoever walks the result sets
  // row.
  const Result& r;
  QVarLengthArray<int, 64> positions;
  int row = 0;
};

// The row a search stands on: column 0 the id, 1 the version, the values carried from column first on.
struct PgCarriedRow final : StoredRow {
  PgCarriedRow(const Result& result, int first) : r(result), first(first) {}
  int32_t Id() const override { return int32_t(r.Integer(row, 0)); }
  qint64 Version() const override { return r.Integer(row, 1); }
  // With first 3, index 2 is column 5.
  StoredValue Value(int index) const override { return r.Stored(row, first + index); }
  const Result& r;
  int first;
  int row = 0;
};

// The statements of one connection: each prepared once (by its text and its
// parameters' types), and runs of them in one round trip.
class PgStatements {
 public:
  explicit PgStatements(PGconn* conn) : m_conn(conn) {}

  // The name of the statement prepared once per connection for the text and its parameters' types; empty
  // when too many are (then it runs unprepared).
  QByteArray Prepared(const QByteArray& sql, const Params& params) {
    QByteArray key = sql;
    // The types' bytes are part of the key, because a statement is prepared for fixed types: the
    // same text with an int4 and with a text parameter makes two statements.
    key.append(reinterpret_cast<const char*>(params.Types()), qsizetype(params.Count() * sizeof(Oid)));
    auto it = m_prepared.find(key);
    if (it != m_prepared.end()) return it->second;
    if (m_prepared.size() >= kMostPrepared) return {};
    // Nothing is ever removed from the map, so its size gives a new name each time: s1, s2 and so
    // on.
    const QByteArray name = "s" + QByteArray::number(qsizetype(m_prepared.size() + 1));
    // Throws before the entry is made, so a text that failed to prepare is not taken for prepared
    // later.
    Checked(m_conn, PQprepare(m_conn, name.constData(), sql.constData(), params.Count(), params.Types()));
    return m_prepared.emplace(std::move(key), name).first->second;
  }
  Result Run(const QByteArray& sql, Params& params) {
    const QByteArray name = Prepared(sql, params);
    if (name.isEmpty()) return ExecParams(m_conn, sql, params);
    const Params::Sent& sent = params.Send();
    return Checked(m_conn, PQexecPrepared(m_conn, name.constData(), params.Count(), sent.values.data(),
                                          sent.lengths.data(), sent.formats.data(), 1));
  }
  // Statements run one after the other in one round trip (libpq's pipeline mode), their results in turn.
  // A failed one fails those after it; the first error is thrown once all came back.
  std::vector<Result> Pipeline(std::initializer_list<std::pair<QByteArray, Params*>> statements) {
    std::vector<QByteArray> names;
    // All are prepared before pipeline mode begins, because PQprepare waits for its answer and
    // libpq refuses that inside a pipeline.
    for (const auto& [sql, params] : statements) names.push_back(Prepared(sql, *params));
    if (!PQenterPipelineMode(m_conn)) throw StorageError("cannot send statements together to PostgreSQL");
    bool sent = true;
    size_t i = 0;
    for (const auto& [sql, params] : statements) {
      const Params::Sent& values = params->Send();
      // After the first failed send nothing more is sent.
      sent = sent && (names[i].isEmpty()
                          ? PQsendQueryParams(m_conn, sql.constData(), params->Count(), params->Types(),
                                              values.values.data(), values.lengths.data(), values.formats.data(), 1)
                          : PQsendQueryPrepared(m_conn, names[i].constData(), params->Count(), values.values.data(),
                                                values.lengths.data(), values.formats.data(), 1));
      ++i;
    }
    // The sync marks the end of the group; a failure makes the server skip what follows only up to
    // here.
    sent = sent && PQpipelineSync(m_conn);
    std::vector<Result> results;
    std::exception_ptr error;
    if (!sent) error = std::make_exception_ptr(StorageError(PQerrorMessage(m_conn)));
    // Each statement's result and the end of it, then the sync's.
    for (size_t n = 0; sent && n < statements.size(); ++n) {
      PGresult* r = PQgetResult(m_conn);
      if (!r) break;
      try {
        // A statement skipped after a failure gets an empty Result and no error of its own, so
        // that the first error is the one reported and results stay in step with statements.
        results.push_back(PQresultStatus(r) == PGRES_PIPELINE_ABORTED ? (PQclear(r), Result())
                                                                        : Checked(m_conn, r));
      } catch (...) {
        if (!error) error = std::current_exception();
        results.emplace_back();
      }
      while (PGresult* rest = PQgetResult(m_conn)) PQclear(rest);
    }
    for (int nulls = 0; sent;) {
      PGresult* r = PQgetResult(m_conn);
      if (!r) {
        // Nulls may come before the sync's result; the count and the look at the connection keep a
        // lost one from looping forever.
        if (++nulls > 2 || PQstatus(m_conn) != CONNECTION_OK) break;
        continue;
      }
      const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
      PQclear(r);
      if (sync) break;
    }
    // Precedes the rethrow: once everything up to the sync is read, the connection takes plain
    // statements again even after a failed one.
    PQexitPipelineMode(m_conn);
    if (error) std::rethrow_exception(error);
    // Reached when the results ended early without an error of a statement, as when the connection
    // broke.
    if (results.size() != statements.size()) throw StorageError(PQerrorMessage(m_conn));
    return results;
  }

 private:
  // Bounds what the statements take on the server, which keeps each of them until the connection
  // ends.
  static constexpr size_t kMostPrepared = 4096;
  // Not owned. The names in m_prepared exist on this connection only, so a new connection needs a
  // new PgStatements.
  PGconn* m_conn;
  std::unordered_map<QByteArray, QByteArray> m_prepared;  // statement names by text and types
};

}  // namespace

}  // namespace orvane

#pragma once
// What the steps of the demo databases write through: a seeded random
// source, the values of one object as the client library takes them, and a
// writer of objects through one read-write transaction at a time that counts
// them by class. Shared by the files of the demo's steps; not installed.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <vector>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Server.h"

namespace orvane::demo {

constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;

struct Failure : std::runtime_error {
  Failure(int32_t status, const QString& text) : std::runtime_error(text.toStdString()), status(status) {}
  int32_t status;
};

// splitmix64: the same numbers from a seed on every machine.
class Random {
 public:
  explicit Random(uint64_t seed) : m_state(seed) {}
  uint64_t Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1.
  int Below(int n) { return int(Next() % uint64_t(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  double Real(double low, double high) { return low + (high - low) * double(Next() >> 11) / double(1ull << 53); }
  template <typename T>
  const T& Pick(const std::vector<T>& from) { return from[size_t(Below(int(from.size())))]; }

 private:
  uint64_t m_state;
};

// The values of one object, named by field, as the library takes them.
class Values {
 public:
  Values& Str(const char* name, QByteArray text) {
    m_texts.push_back(std::move(text));
    OAField& f = Add(name, OA_TYPE_STRING);
    f.value.asString = m_texts.back().constData();
    return *this;
  }
  Values& Int(const char* name, int32_t value, int32_t type = OA_TYPE_INTEGER) {
    Add(name, type).value.asInt = value;
    return *this;
  }
  Values& Ref(const char* name, int32_t id) { return Int(name, id, OA_TYPE_REFERENCE); }
  Values& Enum(const char* name, int32_t value) { return Int(name, value, OA_TYPE_ENUMERATED); }
  Values& Dur(const char* name, int64_t seconds) { return Int(name, int32_t(seconds), OA_TYPE_DURATION); }
  Values& Bool(const char* name, bool value) { return Int(name, value ? 1 : 0, OA_TYPE_BOOLEAN); }
  Values& Dbl(const char* name, double value, int32_t type = OA_TYPE_DOUBLE) {
    Add(name, type).value.asDouble = value;
    return *this;
  }
  Values& Cur(const char* name, double value) { return Dbl(name, value, OA_TYPE_CURRENCY); }
  Values& Bin(const char* name, QByteArray bytes) {
    m_texts.push_back(std::move(bytes));
    OAField& f = Add(name, OA_TYPE_BINARY);
    f.value.asBytes = m_texts.back().constData();
    f.length = int32_t(m_texts.back().size());
    return *this;
  }
  Values& Date(const char* name, int64_t seconds) {
    Add(name, OA_TYPE_DATE_TIME).value.asInt64 = seconds;
    return *this;
  }
  const OAFieldEx* Data() const { return m_fields.data(); }
  int32_t Count() const { return int32_t(m_fields.size()); }

 private:
  OAField& Add(const char* name, int32_t type) {
    OAFieldEx& f = m_fields.emplace_back();
    f.name = name;
    f.field.type = type;
    return f.field;
  }
  std::vector<OAFieldEx> m_fields;
  std::deque<QByteArray> m_texts;  // never moves what it holds
};

inline OAField ReferenceField(int32_t id) {
  OAField f{};
  f.type = OA_TYPE_REFERENCE;
  f.value.asInt = id;
  return f;
}

inline OAField DoubleField(double value) {
  OAField f{};
  f.type = OA_TYPE_DOUBLE;
  f.value.asDouble = value;
  return f;
}

inline QByteArray Code(const char* prefix, long number, int digits) {
  return QByteArray(prefix) + QByteArray::number(qlonglong(number)).rightJustified(digits, '0');
}

// Writes objects through one read-write transaction at a time and counts them by class.
class Writer {
 public:
  explicit Writer(OAHandle session) : m_session(session), m_root(OAGetRootTrn(session)) { Start(); }
  ~Writer() {
    if (m_trn == OA_NULL_HANDLE) return;
    OARollback(m_trn);
    OAReleaseTransaction(m_trn);
  }

  int32_t Create(const char* className, const Values& values) {
    int32_t id = OA_INVALID_RECORD_ID;
    Check(OACreateObject(m_trn, className, values.Data(), values.Count(), &id),
          QStringLiteral("making a %1").arg(QLatin1StringView(className)));
    Count(className);
    m_lastMade = std::max(m_lastMade, id);
    return id;
  }
  // The highest id made so far.
  int32_t LastMade() const { return m_lastMade; }
  void Link(int32_t master, const char* index, int32_t member) {
    Check(OACreateNewLink(m_trn, master, index, member), QStringLiteral("linking %1").arg(QLatin1StringView(index)));
  }
  // One batch: field set to value on each (object, value) pair.
  void Set(const char* className, const char* field, const std::vector<std::pair<int32_t, OAField>>& pairs) {
    if (pairs.empty()) return;
    const OAString names[] = {"id", field};
    const OAHandle batch = OABatchPrepare(m_trn, className, names, 2);
    if (batch == OA_NULL_HANDLE)
      throw Failure(OA_UNDEFINED, QStringLiteral("no batch of %1").arg(QLatin1StringView(className)));
    int32_t status = OA_OK;
    for (const auto& [id, value] : pairs) {
      OAField fields[2] = {};
      fields[0].type = OA_TYPE_RECORD_ID;
      fields[0].value.asInt = id;
      fields[1] = value;
      if ((status = OABatchNewObject(batch, fields, 2, 1)) != OA_OK) break;
    }
    int32_t failed = 0;
    if (status == OA_OK) status = OABatchSaveRecords(batch, &failed);
    OAReleaseBatch(batch);
    Check(status, QStringLiteral("setting %1.%2 (%3 not written)")
                      .arg(QLatin1StringView(className), QLatin1StringView(field))
                      .arg(failed));
  }
  void Commit() {
    Check(OACommit(m_trn, ovapicfNormal, 0, nullptr, 0), QStringLiteral("committing"));
    OAReleaseTransaction(m_trn);
    m_trn = OA_NULL_HANDLE;
    Start();
  }
  const std::vector<std::pair<QString, long>>& Counts() const { return m_counts; }
  // For a step writing through the transaction itself: it made the object of the class.
  OAHandle Trn() const { return m_trn; }
  void Made(const char* className, int32_t id) {
    m_lastMade = std::max(m_lastMade, id);
    for (auto& [name, count] : m_counts)
      if (name == QLatin1StringView(className)) {
        ++count;
        return;
      }
    Count(className);
  }
  // The first object of the class (or below it) whose text paths hold the values; -1 when none.
  int32_t Find(const char* className, std::initializer_list<std::pair<const char*, const char*>> texts) {
    OAHandle condition = OA_NULL_HANDLE;
    for (const auto& [path, text] : texts) {
      OAField value{};
      value.type = OA_TYPE_STRING;
      value.value.asString = text;
      const OAHandle one = OAMakeNewCondition(path, ovapicoEqual, &value, ovapicmpaValue);
      condition = condition == OA_NULL_HANDLE ? one : OAMakeANDConditions(condition, one);
    }
    const OAHandle sort = OAGetNewSortHandle();
    OASetFilterCondition(sort, condition);
    const OAString names[] = {"cls"};
    const OAHandle cursor = OACreateCursor(m_trn, className, names, 1, "", sort);
    const int32_t id = cursor != OA_NULL_HANDLE && OAGotoFirst(cursor) == OA_OK ? OAGetCurrentRecordID(cursor) : -1;
    if (cursor != OA_NULL_HANDLE) OAReleaseCursor(cursor);
    OAReleaseSortHandle(sort);
    OAReleaseCondition(condition);
    return id;
  }
  // Whether the database's schema has the class.
  bool Knows(const char* className) const { return OAGetClassID(m_session, className) != OA_INVALID_CLASS_ID; }
  // Each object of the class (or below it) with the values of the fields as the transaction has them.
  void ForEach(const char* className, std::initializer_list<const char*> fields,
               const std::function<void(int32_t id, const OAField* values)>& visit) {
    const std::vector<OAString> names(fields.begin(), fields.end());
    const OAHandle cursor = OACreateCursor(m_trn, className, names.data(), int32_t(names.size()), "", OA_NULL_HANDLE);
    if (cursor == OA_NULL_HANDLE)
      throw Failure(OAGetLastCursorError(), QStringLiteral("reading %1").arg(QLatin1StringView(className)));
    OASetFetchBuffer(cursor, 500);
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == OA_OK) visit(record.recordId, record.values);
    OAReleaseCursor(cursor);
  }
  // The server makes the security domains the database lacks; they are counted as made here.
  void AddSecurityDomains() {
    const char* const classes[] = {"SYSClass", "SYSMember", "SYSOper", "SYSOperArg", "SYSDomainGroup",
                                   "SYSDomainBelongsTo", "SYSTrnKind"};
    std::vector<int32_t> before;
    for (const char* cls : classes) before.push_back(CountOf(cls));
    Check(EmbeddedServer::Instance().AddSecurityDomains(m_database), QStringLiteral("making the security domains"));
    for (size_t i = 0; i < std::size(classes); ++i)
      for (int32_t n = CountOf(classes[i]) - before[i]; n > 0; --n) Count(classes[i]);
  }
  void SetDatabase(const QString& name) { m_database = name; }

 private:
  int32_t CountOf(const char* className) {
    const OAString names[] = {"cls"};
    const OAHandle cursor = OACreateCursor(m_trn, className, names, 1, "", OA_NULL_HANDLE);
    const int32_t count = cursor != OA_NULL_HANDLE ? OAGetCount(cursor) : 0;
    if (cursor != OA_NULL_HANDLE) OAReleaseCursor(cursor);
    return count;
  }
  void Start() {
    m_trn = OAStartTransaction(m_root, OA_TRN_READ_WRITE, "demo");
    if (m_trn == OA_NULL_HANDLE || OAGetStartTransactionError(m_trn) != OA_OK)
      throw Failure(OA_READ_ONLY_GRANTED, QStringLiteral("no read-write transaction"));
  }
  void Count(const char* className) {
    auto [it, added] = m_index.emplace(className, m_counts.size());
    if (added) m_counts.emplace_back(QString::fromLatin1(className), 0);
    ++m_counts[it->second].second;
  }
  // Throws with the status and the texts of the errors the transaction recorded.
  void Check(int32_t status, const QString& what) {
    if (status == OA_OK) return;
    QString text = QStringLiteral("%1: status %2").arg(what).arg(status);
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(m_trn, &count);
    for (int32_t i = 0; i < count && i < 5; ++i)
      text += QStringLiteral("; %1 (record %2)")
                  .arg(QString::fromUtf8(static_cast<const char*>(OAFormatError(m_session, &errors[i], 0))))
                  .arg(errors[i].recordId);
    throw Failure(status, text);
  }

  OAHandle m_session;
  OAHandle m_root;
  OAHandle m_trn = OA_NULL_HANDLE;
  QString m_database;
  std::map<const char*, size_t> m_index;  // class names are literals
  std::vector<std::pair<QString, long>> m_counts;
  int32_t m_lastMade = 0;
};

}  // namespace orvane::demo

/*
 * Runs the library's calls for one connection and sends back what they return. Take gets the
 * messages one by one: the first goes to Hello, which checks name and version and gives out the
 * server handle, the later ones to Answer, which finds the call by name in two tables, has its
 * arguments checked and replies under the request's id. The connection works on handles in
 * m_handles, a table under m_handlesMutex: calls that make a handle Adopt it, releasing calls
 * Forget it, and a handle from elsewhere is turned into kForeign before the library sees it.
 * Events of a session go out through the same Outlet as the answers. Cleanup, run by the
 * destructor too, releases what is still in the table, dependents first.
 */
#include "orvane/remote/Peer.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <algorithm>
#include <deque>
#include <tuple>
#include <utility>
#include <cerrno>

#include "orvane/remote/Listener.h"
#include "orvane/remote/Protocol.h"
#include "orvane/server/Condition.h"
#include "orvane/server/OutValue.h"
#include "orvane/server/Server.h"

namespace orvane::library {
// The batch's "id" position and the types of its other fields, in order; empty for a bad handle.
QCborArray BatchFieldTypes(OAHandle batch);
// Whether the session is an administrator's.
bool SessionIsAdministrator(OAHandle session);
// The session of a session handle; null for another handle.
std::shared_ptr<Session> SessionOfHandle(OAHandle session);
// commitId is empty when the request carried no identifier; otherwise CommitId has checked that it
// is 16 bytes long. The callback is a plain function pointer, so it learns which commit it belongs
// to from the transaction handle it is given.
int32_t CommitIdentified(OAHandle transaction, int32_t mode, OACommitProgressCallback callback, int32_t withProgress,
                         const QByteArray& commitId);
int32_t CommitOutcome(const QString& databaseName, const QByteArray& commitId);
}  // namespace orvane::library

namespace orvane::remote {

using library::BatchFieldTypes;

namespace {

// A handle no table hands out.
constexpr OAHandle kForeign = 0xFFFFFFFFu;

// A text of a request as the server's side of the library takes it (UTF-8).
struct Utf8 {
  // Keeps a null text apart from an empty one: the bytes alone could not tell them apart, since
  // constData() of an empty QByteArray is a valid pointer to a terminator.
  explicit Utf8(const QString& text) : bytes(text.isNull() ? QByteArray() : text.toUtf8()), isNull(text.isNull()) {}
  // The pointer is good as long as this object lives. Used as a temporary, as in Utf8(name).c()
  // inside an argument list, it lives to the end of the full expression, which covers the library
  // call; a pointer kept in a variable beyond that statement would dangle.
  OAString c() const { return isNull ? nullptr : static_cast<OAString>(bytes.constData()); }
  QByteArray bytes;
  bool isNull;
};

// Copies the text into the value, so the library's pointer need not outlive this call. A null
// pointer becomes a CBOR null, not an empty string.
QCborValue Text(OAString text) {
  return text ? QCborValue(QString::fromUtf8(static_cast<const char*>(text))) : QCborValue(nullptr);
}

// A null pointer gives an empty array whatever count says. Callers for which null and empty differ
// test the pointer themselves and append a null value in place of this result.
QCborArray Texts(const OAString* texts, int32_t count) {
  QCborArray out;
  for (int32_t i = 0; texts && i < count; ++i) out.append(Text(texts[i]));
  return out;
}

// The count is the caller's word for how long the library's array is, so it has to come from the
// same call or, for a cursor, from CursorFields. A null pointer gives an empty array.
QCborArray Fields(const OAField* fields, int32_t count) {
  QCborArray out;
  for (int32_t i = 0; fields && i < count; ++i) out.append(FieldToCbor(fields[i]));
  return out;
}

// Named values ([name, field] pairs) as a write takes them.
struct NamedValues {
  // Decodes the whole list before a write begins, so a malformed pair refuses the request with
  // nothing written. An empty list is valid and leaves values empty; names that occur twice are
  // both kept, in the order they came.
  bool Read(const QCborValue& value) {
    if (!value.isArray()) return false;
    const QCborArray list = value.toArray();
    names.reserve(size_t(list.size()));
    for (const QCborValue& pair : list) {
      const QCborArray p = pair.toArray();
      // A value without a name is the call's to refuse.
      if (!pair.isArray() || p.size() != 2 || !(p.at(0).isString() || p.at(0).isNull())) return false;
      names.emplace_back(p.at(0).isNull() ? QByteArray() : p.at(0).toString().toUtf8());
      // Remembered apart from names because a null name is stored there as an empty QByteArray,
      // which looks the same as a name that is the empty string.
      named.push_back(!p.at(0).isNull());
      OAFieldEx& v = values.emplace_back();
      if (!FieldFromCbor(p.at(1), v.field, texts, false)) return false;
    }
    // The name pointers are set when names is complete, so none is taken from an entry that a
    // later append could still move. Example: the pairs ["A", x] and [null, y] end as a pointer to
    // "A" and a null pointer.
    for (size_t i = 0; i < values.size(); ++i) values[i].name = named[i] ? names[i].constData() : nullptr;
    return true;
  }
  // Passed to each FieldFromCbor call here to hold the texts of the decoded values. The fields in
  // values and the pointers to names refer to memory of this object, so it must stay alive until
  // the library call that uses values has returned.
  TextArena texts;
  std::vector<QByteArray> names;
  std::vector<bool> named;
  std::vector<OAFieldEx> values;
};

// A condition as the client made it, made again here: its handle, or 0.
OAHandle MakeCondition(const QCborValue& value, int depth, bool& ok) {
  // No condition at all is valid: the result is 0 and ok is left as it was. This is why callers
  // must look at ok, not at the handle, to tell a refusal from an absent condition.
  if (value.isNull()) return OA_NULL_HANDLE;
  const QCborMap c = value.toMap();
  // The depth bounds the recursion, as the nesting is chosen by the client. The outermost
  // condition has depth 0, so one at depth 64 is still made and one at depth 65 is refused.
  if (!value.isMap() || depth > 64) {
    ok = false;
    return OA_NULL_HANDLE;
  }
  const qint64 kind = c.value(QStringLiteral("k")).toInteger(-1);
  const Utf8 field(c.value(QStringLiteral("f")).toString());
  switch (kind) {
    case Condition::Compare:
    case Condition::Match:
    case Condition::CompareFields: {
      OAField v{};
      v.type = int32_t(c.value(QStringLiteral("vt")).toInteger());
      const QCborValue given = c.value(QStringLiteral("v"));
      // Both are kept as locals of this case because v points into one of them for texts and
      // binaries; they last until OAMakeNewCondition has returned. For a value of another CBOR
      // type they are just empty, and a text comparison then gets an empty string, not a null
      // pointer.
      const QByteArray text = given.toString().toUtf8();
      const QByteArray bytes = given.toByteArray();
      // The type the client sent decides which member of the value is filled, and so how the CBOR
      // value is read: a date and time travels as a 64-bit integer, a currency as a double. Types
      // not named here are read as a 32-bit integer.
      switch (v.type) {
        case OA_TYPE_DOUBLE:
        case OA_TYPE_CURRENCY: v.value.asDouble = given.toDouble(); break;
        case OA_TYPE_DATE_TIME: v.value.asInt64 = given.toInteger(); break;
        case OA_TYPE_UNSIGNED:
        case OA_TYPE_UNSIGNED_LONG: v.value.asUnsigned = uint32_t(given.toInteger()); break;
        case OA_TYPE_STRING: v.value.asString = text.constData(); break;
        case OA_TYPE_BINARY:
          v.value.asBytes = bytes.constData();
          v.length = int32_t(bytes.size());
          break;
        default: v.value.asInt = int32_t(given.toInteger()); break;
      }
      // Says how the library is to take v: as a value to compare with, as a regular expression, or
      // as the name of another field. The three kinds share this case because they differ in
      // nothing else.
      const int32_t against = kind == Condition::Compare ? ovapicmpaValue
                              : kind == Condition::Match ? ovapicmpaRegularExpression
                                                         : ovapicmpaField;
      const OAHandle h = OAMakeNewCondition(field.c(), int32_t(c.value(QStringLiteral("op")).toInteger()), &v, against);
      ok = ok && h != OA_NULL_HANDLE;
      return h;
    }
    case Condition::And:
    case Condition::Or: {
      // Both sides are made before they are joined, left first. A failure on either side leaves ok
      // false for good, since the later steps combine with it and do not set it back to true; the
      // handle returned here does not undo that.
      const OAHandle l = MakeCondition(c.value(QStringLiteral("l")), depth + 1, ok);
      const OAHandle r = MakeCondition(c.value(QStringLiteral("r")), depth + 1, ok);
      const OAHandle h = kind == Condition::And ? OAMakeANDConditions(l, r) : OAMakeORConditions(l, r);
      ok = ok && h != OA_NULL_HANDLE;
      return h;
    }
    case Condition::Contains: {
      // The condition on the contained records travels under "l", the same key as the left side of
      // And and Or; "n" is the flag handed on as the last argument, false when it is missing.
      const OAHandle sub = MakeCondition(c.value(QStringLiteral("l")), depth + 1, ok);
      const OAHandle h =
          OAMakeContainsFieldAsCondition(field.c(), sub, c.value(QStringLiteral("n")).toBool() ? ovapiTrue : ovapiFalse);
      ok = ok && h != OA_NULL_HANDLE;
      return h;
    }
    default: ok = false; return OA_NULL_HANDLE;
  }
}

// A sort spec as the client made it ({filter, sort: [[name, order]], distinct: [names]}), made again here.
struct SortMade {
  // Runs on a failed Read too, and so releases a sort handle whose filter or fields were never
  // completed. The sort goes first, since it was given the filter.
  ~SortMade() {
    if (sort) OAReleaseSortHandle(sort);
    if (filter) OAReleaseCondition(filter);
  }
  bool Read(const QCborValue& value) {
    // A null value means no sort: the handle stays 0 and the cursor call gets that 0. The object
    // is still valid to destroy, as both handles are tested there.
    if (value.isNull()) return true;
    if (!value.isMap()) return false;
    const QCborMap m = value.toMap();
    sort = OAGetNewSortHandle();
    bool ok = true;
    // "filter" has to be present, as null when there is none. A missing key reads as undefined,
    // which is not null and not a map, so MakeCondition would refuse it and the whole request with
    // it. Missing "sort" or "distinct" keys, by contrast, read as empty lists.
    filter = MakeCondition(m.value(QStringLiteral("filter")), 0, ok);
    if (!ok) return false;
    if (filter) OASetFilterCondition(sort, filter);
    // Fields are added in the order of the list, which makes the first one the leading sort field.
    for (const QCborValue& f : m.value(QStringLiteral("sort")).toArray()) {
      const Utf8 name(f.toArray().at(0).toString());
      OAAddSortField(sort, name.c(), int32_t(f.toArray().at(1).toInteger()));
    }
    for (const QCborValue& f : m.value(QStringLiteral("distinct")).toArray()) {
      const Utf8 name(f.toString());
      OAAddDistinctField(sort, name.c());
    }
    return true;
  }
  OAHandle sort = OA_NULL_HANDLE, filter = OA_NULL_HANDLE;
};

// The next records of a cursor, up to rows of them, by column: [status, ids, versions, positions, values],
// the values of the records one after the other, each as type and value; the status of the read that ended
// the block (0 when it is full).
QCborArray ReadBlock(OAHandle cursor, int32_t fields, int32_t rows) {
  // The server's lock is taken once for a stretch of records, not twice a record.
  constexpr int32_t kRowsPerHold = 100;
  ReentrantLock& server = EmbeddedServer::Instance().Mutex();
  QCborArray ids, versions, positions, values;
  int32_t status = OA_OK;
  // Deferred: the loop takes the lock in its first round, so the taking and the letting go for
  // each stretch are in one place. The destructor lets it go on the early way out as well.
  std::unique_lock held(server, std::defer_lock);
  for (int32_t i = 0; i < rows; ++i) {
    // True at records 0, 100, 200 and so on: a block of 250 rows takes the lock three times, and
    // between the stretches other threads get a chance at it. The unlock has to come first,
    // because locking a std::unique_lock that already owns its mutex throws.
    if (i % kRowsPerHold == 0) {
      if (held) held.unlock();
      held.lock();
    }
    OARecordValues record{};
    status = OAGetNextRecord(cursor, &record);
    if (status != OA_OK) break;
    ids.append(record.recordId);
    versions.append(qint64(record.version));
    positions.append(OAGetCurrentRecordPos(cursor));
    for (int32_t f = 0; record.values && f < fields; ++f) AppendField(record.values[f], values);
  }
  // The first element is the status of the last read, so a block that ended early still carries
  // the records read before it. Ids, versions and positions have one entry a record; the values
  // are one flat list that the receiver cuts up by the number of fields.
  return QCborArray{status, ids, versions, positions, values};
}

// The same packed (PackRecord): up to rows records and about bytes of them, at least one;
// [status, count, bytes].
QCborArray ReadRows(OAHandle cursor, int32_t fields, int32_t rows, qsizetype bytes) {
  constexpr int32_t kRowsPerHold = 100;
  ReentrantLock& server = EmbeddedServer::Instance().Mutex();
  QByteArray packed;
  // A first guess at the size, to save growing the buffer step by step; it limits nothing. With
  // 100 rows of 3 fields it is 100 * (16 + 48) = 6400 bytes, unless the byte limit plus 4096 is
  // less. A cursor without fields counts as having one.
  packed.reserve(std::min<qsizetype>(bytes + 4096, qsizetype(rows) * (16 + 16 * std::max(fields, 1))));
  int32_t status = OA_OK, count = 0;
  std::unique_lock held(server, std::defer_lock);
  // Counts along with the records within one hold of the lock. At record 0, 100, 200 it is set
  // from the cursor again, in between it goes up by one, so a read of 250 records asks for it
  // three times.
  int32_t position = 0;
  // The size is tested before a record is read, not after it is packed, so the result may pass the
  // limit by the last record. The first record is tried even under the smallest limit, as packed
  // is still empty and bytes is at least 1.
  while (count < rows && packed.size() < bytes) {
    const bool again = count % kRowsPerHold == 0;
    if (again) {
      if (held) held.unlock();
      held.lock();
    }
    OARecordValues record{};
    status = OAGetNextRecord(cursor, &record);
    if (status != OA_OK) break;
    // A next record is the one after: its position is asked once a hold of the lock (the
    // cursor may have been read anew while the lock was let go).
    position = again ? OAGetCurrentRecordPos(cursor) : position + 1;
    PackRecord(record, position, fields, packed);
    ++count;
  }
  // A count equal to the records packed, even when the status says the cursor ended or failed: the
  // receiver uses the count first and the status for what comes next. Status 0 with fewer than the
  // rows asked for means the byte limit was reached.
  return QCborArray{status, count, packed};
}

}  // namespace

namespace {

using K = Peer::Kind;
using Call = bool (*)(Peer&, const Args&, QCborArray&);

// A commit's identifier: 16 bytes the client drew.
bool CommitId(const QCborValue& value, QByteArray& out) {
  // The length is fixed, so a shorter or longer identifier refuses the request before the library
  // sees it. out is written on success alone.
  if (!value.isByteArray() || value.toByteArray().size() != 16) return false;
  out = value.toByteArray();
  return true;
}

// Reads argument i as a handle of this connection. False is for what is no handle at all, a
// non-integer or a number outside 32 bits, and ends the connection. A well-formed handle the
// connection does not own, or owns as another kind, still returns true but comes out as kForeign,
// so the library call decides what to answer. The range check must precede Own, which narrows the
// number: 4294967301 would otherwise become handle 5.
bool H(const Peer& p, const Args& a, qsizetype i, K kind, OAHandle& out) {
  qint64 v = 0;
  if (!a.Int(i, v) || v < 0 || v > 0xFFFFFFFFLL) return false;
  out = p.Own(v, kind);
  return true;
}

// Each call: its arguments checked and answered; false for arguments that do not check.
const QHash<QString, Call>& Calls() {
  // Built once, on first use, which the language guards when several workers come at the same
  // time; after that it is only read. An entry returns false before it calls the library when its
  // arguments do not fit, and the order of elements it appends to out is the protocol's, so a
  // change there needs one at the client.
  static const QHash<QString, Call> calls = {
      {QStringLiteral("OAGetAvailableMetas"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle server;
         if (!H(p, a, 0, K::Server, server)) return false;
         int32_t count = 0;
         const OAHandle* metas = OAGetAvailableMetas(server, &count);
         QCborArray list;
         for (int32_t i = 0; metas && i < count; ++i) {
           // Adopted before the answer leaves, so the client can use the handle in its next
           // request. Adopting one again, when the client asks for the list twice, just writes the
           // same entry.
           p.Adopt(metas[i], K::Meta);
           list.append(metas[i]);
         }
         out.append(list);
         return true;
       }},
      {QStringLiteral("OAGetMetaName"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle meta;
         if (!H(p, a, 0, K::Meta, meta)) return false;
         out.append(Text(OAGetMetaName(meta)));
         return true;
       }},
      {QStringLiteral("OAGetMetaVersion"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle meta;
         if (!H(p, a, 0, K::Meta, meta)) return false;
         out.append(Text(OAGetMetaVersion(meta)));
         return true;
       }},
      {QStringLiteral("OASearchMeta"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle server;
         QString name, version;
         if (!H(p, a, 0, K::Server, server) || !a.Text(1, name) || !a.Text(2, version)) return false;
         const OAHandle meta = OASearchMeta(server, Utf8(name).c(), Utf8(version).c());
         // A search that found nothing gives 0, which Adopt ignores, so the result needs no test
         // here. The client gets the 0.
         p.Adopt(meta, K::Meta);
         out.append(meta);
         return true;
       }},
      {QStringLiteral("OAGetAvailableDatabases"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle server, meta;
         if (!H(p, a, 0, K::Server, server) || !H(p, a, 1, K::Meta, meta)) return false;
         int32_t count = 0;
         const OAString* names = OAGetAvailableDatabases(server, meta, &count);
         out.append(names ? QCborValue(Texts(names, count)) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OACreateSession"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle server, meta;
         QString user, password, database, root;
         if (!H(p, a, 0, K::Server, server) || !a.Text(1, user) || !a.Text(2, password) || !a.Text(3, database) ||
             !H(p, a, 4, K::Meta, meta) || !a.Text(5, root))
           return false;
         const OAHandle session =
             OACreateSession(server, Utf8(user).c(), Utf8(password).c(), Utf8(database).c(), meta, Utf8(root).c());
         // Asked straight after OACreateSession, before another call into the library, because it
         // tells of the last attempt and takes no handle that would tie it to this one.
         const int32_t error = OAGetLastSessionError();
         // The throttle hears of the outcome either way: a session made counts as a pass whatever
         // the last error says. Which errors count as a failed password is decided in
         // AfterPasswordCheck.
         p.AfterPasswordCheck(user, session ? int32_t(OA_OK) : error);
         const OAHandle rootTrn = session ? OAGetRootTrn(session) : OA_NULL_HANDLE;
         if (session) {
           p.Adopt(session, K::Session);
           // The root transaction comes into being with the session, so it is entered here as
           // well; otherwise the client's first use of it would meet kForeign. It also means
           // Cleanup handles it like the other transactions.
           p.Adopt(rootTrn, K::Transaction);
           p.Log(QStringLiteral("logon: %1 on %2").arg(user, database));
         } else {
           p.Log(QStringLiteral("logon refused (%1): %2 on %3").arg(error).arg(user, database));
         }
         out << session << error << rootTrn;
         return true;
       }},
      {QStringLiteral("OACheckPassword"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle server, meta;
         QString user, password, database;
         if (!H(p, a, 0, K::Server, server) || !a.Text(1, user) || !a.Text(2, password) || !a.Text(3, database) ||
             !H(p, a, 4, K::Meta, meta))
           return false;
         const int32_t status = OACheckPassword(server, Utf8(user).c(), Utf8(password).c(), Utf8(database).c(), meta);
         p.AfterPasswordCheck(user, status);
         if (status != OA_OK)
           p.Log(QStringLiteral("password check refused (%1): %2 on %3").arg(status).arg(user, database));
         out << status;
         return true;
       }},
      {QStringLiteral("OAReleaseSession"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         if (!H(p, a, 0, K::Session, session)) return false;
         // The callback goes before its context: the library holds the context as a raw pointer,
         // and ForgetEventContext destroys what it points to. In the other order an event in
         // between would use freed memory.
         OARegisterEventCallback(session, nullptr, nullptr);
         p.ForgetEventContext(session);
         const int32_t status = OAReleaseSession(session);
         // The handle leaves the table only when the library let it go. After a failed release it
         // stays the connection's, and Cleanup tries again at the end. The other releasing calls
         // follow the same rule.
         if (status == OA_OK) {
           p.Forget(session);
           p.Log(QStringLiteral("logoff"));
         }
         out << status;
         return true;
       }},
      {QStringLiteral("OARegisterEventCallback"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         qint64 on = 0;
         if (!H(p, a, 0, K::Session, session) || !a.Int(1, on)) return false;
         // Captures nothing, so that it converts to the library's plain function pointer. The
         // connection and the session handle the client knows come through userData, the
         // EventContext registered with it.
         OAEventCallback forward = [](const OAEvent* event, void* userData) {
           auto* context = static_cast<Peer::EventContext*>(userData);
           context->peer->SendEvent(context->session, *event);
         };
         out << OARegisterEventCallback(session, on ? forward : nullptr, on ? p.EventContextOf(session) : nullptr);
         // After the library has been told to stop, for the same reason as in OAReleaseSession.
         // When events are switched on again, EventContextOf makes a new context.
         if (!on) p.ForgetEventContext(session);
         return true;
       }},
      {QStringLiteral("OAGetConnectedUsers"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         int32_t withOwn, distinct;
         if (!H(p, a, 0, K::Session, session) || !a.Int32(1, withOwn) || !a.Int32(2, distinct)) return false;
         int32_t count = 0;
         const OAString* users = OAGetConnectedUsers(session, withOwn, distinct, &count);
         // Null goes back only when the library gave no list and a count other than 0. With a
         // count of 0 a null pointer is an ordinary empty list, for instance when nobody else is
         // connected.
         out.append(users || count == 0 ? QCborValue(Texts(users, count)) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OAGetClassID"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         QString name;
         if (!H(p, a, 0, K::Session, session) || !a.Text(1, name)) return false;
         out << OAGetClassID(session, Utf8(name).c());
         return true;
       }},
      {QStringLiteral("OAGetClassName"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         int32_t id;
         if (!H(p, a, 0, K::Session, session) || !a.Int32(1, id)) return false;
         out.append(Text(OAGetClassName(session, id)));
         return true;
       }},
      {QStringLiteral("OAGetTableNames"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         if (!H(p, a, 0, K::Session, session)) return false;
         int32_t count = 0;
         const OAString* names = OAGetTableNames(session, &count);
         out.append(names ? QCborValue(Texts(names, count)) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OAGetBaseClass"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString c;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, c)) return false;
         out.append(Text(OAGetBaseClass(s, Utf8(c).c())));
         return true;
       }},
      {QStringLiteral("OAIsDescendentOf"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString x, y;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, x) || !a.Text(2, y)) return false;
         out << OAIsDescendentOf(s, Utf8(x).c(), Utf8(y).c());
         return true;
       }},
      {QStringLiteral("OAGetClassFlags"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString c;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, c)) return false;
         out << OAGetClassFlags(s, Utf8(c).c());
         return true;
       }},
      {QStringLiteral("OAGetClassRootAccess"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString c;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, c)) return false;
         out << OAGetClassRootAccess(s, Utf8(c).c());
         return true;
       }},
      {QStringLiteral("OAGetClassVersionAccess"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString c;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, c)) return false;
         out << OAGetClassVersionAccess(s, Utf8(c).c());
         return true;
       }},
      {QStringLiteral("OAGetDescendents"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString c;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, c)) return false;
         int32_t count = 0;
         const OAString* names = OAGetDescendents(s, Utf8(c).c(), &count);
         out.append(names || count == 0 ? QCborValue(Texts(names, count)) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OAGetGlobalIndexes"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString c;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, c)) return false;
         int32_t count = 0;
         const OAString* names = OAGetGlobalIndexes(s, Utf8(c).c(), &count);
         out.append(names || count == 0 ? QCborValue(Texts(names, count)) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OAGetIndexFields"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString c, index;
         int32_t inherited;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, c) || !a.Text(2, index) || !a.Int32(3, inherited)) return false;
         int32_t count = 0;
         const OAString* names = OAGetIndexFields(s, Utf8(c).c(), Utf8(index).c(), inherited, &count);
         out.append(names ? QCborValue(Texts(names, count)) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OAGetFields"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString c;
         int32_t inherited;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, c) || !a.Int32(2, inherited)) return false;
         int32_t count = 0;
         const OAFieldDescription* fields = OAGetFields(s, Utf8(c).c(), inherited, &count);
         // Null tells the client there is no such list, which is not the same as a class without
         // fields; that one gives an empty array.
         if (!fields) {
           out.append(QCborValue(nullptr));
           return true;
         }
         QCborArray list;
         for (int32_t i = 0; i < count; ++i) {
           const OAFieldDescription& f = fields[i];
           list.append(QCborArray{Text(f.name), f.type, f.required, f.accessRoot, f.accessVersion, Text(f.relatedClass),
                                  Text(f.detailField), f.enumId, f.stringSize});
         }
         out.append(list);
         return true;
       }},
      {QStringLiteral("OAGetFieldDefaultValue"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString c, f;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, c) || !a.Text(2, f)) return false;
         const OAField* value = OAGetFieldDefaultValue(s, Utf8(c).c(), Utf8(f).c());
         out.append(value ? FieldToCbor(*value) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OAGetValueListText"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         int32_t e, v;
         if (!H(p, a, 0, K::Session, s) || !a.Int32(1, e) || !a.Int32(2, v)) return false;
         out.append(Text(OAGetValueListText(s, e, v)));
         return true;
       }},
      {QStringLiteral("OAGetValueList"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         int32_t e;
         if (!H(p, a, 0, K::Session, s) || !a.Int32(1, e)) return false;
         int32_t count = 0;
         const int32_t* values = OAGetValueList(s, e, &count);
         QCborArray list;
         for (int32_t i = 0; values && i < count; ++i) list.append(values[i]);
         out.append(values ? QCborValue(list) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OAFormatMessage"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         int32_t code;
         if (!H(p, a, 0, K::Session, s) || !a.Int32(1, code)) return false;
         out.append(Text(OAFormatMessage(s, code, 0)));
         return true;
       }},
      {QStringLiteral("OAChangeSessionLanguage"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString code;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, code)) return false;
         out << OAChangeSessionLanguage(s, Utf8(code).c());
         return true;
       }},
      {QStringLiteral("OASubscribeToTableTriggers"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle s;
         QString c;
         int32_t mask;
         if (!H(p, a, 0, K::Session, s) || !a.Text(1, c) || !a.Int32(2, mask)) return false;
         // One request serves both directions: a negative mask takes the subscription back, 0 and
         // above is handed on as the mask to subscribe with.
         out << (mask < 0 ? OAUnsubscribeToTableTriggers(s, Utf8(c).c()) : OASubscribeToTableTriggers(s, Utf8(c).c(), mask, 0));
         return true;
       }},
      {QStringLiteral("OAGetRootTrn"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         if (!H(p, a, 0, K::Session, session)) return false;
         // Not adopted here, as OACreateSession entered the root transaction when the session was
         // made.
         out << OAGetRootTrn(session);
         return true;
       }},
      {QStringLiteral("OAGetTransactionName"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         if (!H(p, a, 0, K::Transaction, trn)) return false;
         out.append(Text(OAGetTransactionName(trn)));
         return true;
       }},
      {QStringLiteral("OAGetFlags"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         if (!H(p, a, 0, K::Transaction, trn)) return false;
         out << OAGetFlags(trn);
         return true;
       }},
      {QStringLiteral("OAStartTransaction"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle parent;
         int32_t flags;
         QString name;
         if (!H(p, a, 0, K::Transaction, parent) || !a.Int32(1, flags) || !a.Text(2, name)) return false;
         const OAHandle trn = OAStartTransaction(parent, flags, Utf8(name).c());
         p.Adopt(trn, K::Transaction);
         // The error is asked of the parent, because when the start failed trn is 0 and has
         // nothing to ask. Both go back in one answer, which saves the client a second request.
         out << trn << OAGetStartTransactionError(parent);
         return true;
       }},
      {QStringLiteral("OAGetStartTransactionError"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         if (!H(p, a, 0, K::Transaction, trn)) return false;
         out << OAGetStartTransactionError(trn);
         return true;
       }},
      {QStringLiteral("OACommit"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         int32_t mode, progress;
         if (!H(p, a, 0, K::Transaction, trn) || !a.Int32(1, mode) || !a.Int32(2, progress)) return false;
         // The client's identifier of the commit (version 2), stored with it.
         QByteArray commitId;
         // The fourth argument is optional, so a client that does not send one is served as well
         // and commitId stays empty. One that is there but not 16 bytes long refuses the request
         // before anything is committed.
         if (a.Size() > 3 && !CommitId(a.At(3), commitId)) return false;
         // The progress goes back with the answer, for the client's thread to deliver.
         static std::mutex stepsMutex;
         // The callback cannot capture made, so it finds it here by the transaction's handle. The
         // map is shared by the commits of all connections, hence the mutex, and the entry must be
         // in place before the commit starts or its first steps would be lost.
         static std::map<OAHandle, QCborArray*> steps;
         QCborArray made;
         {
           std::lock_guard lock(stepsMutex);
           steps[trn] = &made;
         }
         const int32_t status = library::CommitIdentified(
             trn, mode,
             [](int16_t percent, OAString text, int32_t finished, OAHandle t) {
               std::lock_guard lock(stepsMutex);
               if (auto it = steps.find(t); it != steps.end())
                 it->second->append(QCborArray{percent, Text(text), finished});
             },
             progress, commitId);
         {
           // The entry points to a local of this call and has to be gone before the call returns.
           // A callback for this handle that came later would find nothing and do nothing.
           std::lock_guard lock(stepsMutex);
           steps.erase(trn);
         }
         out << status << made;
         return true;
       }},
      // What became of a commit whose answer the client did not get (version
      // 2; before a logon too: only who drew the identifier knows it).
      {QStringLiteral("OACommitOutcome"),
       [](Peer&, const Args& a, QCborArray& out) {
         QString database;
         QByteArray commitId;
         if (!a.Text(0, database) || !CommitId(a.At(1), commitId)) return false;
         out << library::CommitOutcome(database, commitId);
         return true;
       }},
      {QStringLiteral("OARollback"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         if (!H(p, a, 0, K::Transaction, trn)) return false;
         out << OARollback(trn);
         return true;
       }},
      {QStringLiteral("OAReleaseTransaction"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         if (!H(p, a, 0, K::Transaction, trn)) return false;
         const int32_t status = OAReleaseTransaction(trn);
         if (status == OA_OK) p.Forget(trn);
         out << status;
         return true;
       }},
      {QStringLiteral("OAGetLastErrors"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         if (!H(p, a, 0, K::Transaction, trn)) return false;
         int32_t count = 0;
         const OAError* errors = OAGetLastErrors(trn, &count);
         QCborArray list;
         for (int32_t i = 0; errors && i < count; ++i)
           list.append(QCborArray{errors[i].recordId, errors[i].code, errors[i].severity, errors[i].classId,
                                  errors[i].fieldIndex});
         out << list;
         return true;
       }},
      {QStringLiteral("OAFormatError"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         // The five numbers of one entry as OAGetLastErrors sends them: record id, code, severity,
         // class id, field index. Another length refuses the request, so the reads below stay
         // within the array.
         const QCborArray e = a.At(1).toArray();
         if (!H(p, a, 0, K::Session, session) || e.size() != 5) return false;
         const OAError error{int32_t(e.at(0).toInteger()), int32_t(e.at(1).toInteger()), int32_t(e.at(2).toInteger()),
                             int32_t(e.at(3).toInteger()), int32_t(e.at(4).toInteger())};
         out.append(Text(OAFormatError(session, &error, 0)));
         return true;
       }},
      {QStringLiteral("OAGetObject"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         int32_t id;
         if (!H(p, a, 0, K::Transaction, trn) || !a.Int32(1, id)) return false;
         const OAHandle object = OAGetObject(trn, id);
         p.Adopt(object, K::Object);
         out << object;
         return true;
       }},
      {QStringLiteral("OAGetObjectTable"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle object;
         if (!H(p, a, 0, K::Object, object)) return false;
         out.append(Text(OAGetObjectTable(object)));
         return true;
       }},
      {QStringLiteral("OAGetValues"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle object;
         QStringList names;
         if (!H(p, a, 0, K::Object, object) || !a.Texts(1, names)) return false;
         std::vector<QByteArray> bytes;
         std::vector<OAString> list;
         for (const QString& n : names) bytes.push_back(n.toUtf8());
         // A second loop, so that the pointers are taken when bytes no longer grows. bytes must
         // live until the library call is over, as list holds nothing but pointers into it.
         for (const QByteArray& b : bytes) list.push_back(b.constData());
         const OAField* values = nullptr;
         const int32_t status = OAGetValues(object, list.data(), int32_t(list.size()), &values);
         // values is looked at only after OA_OK; for another status the client gets an empty list
         // beside it. The number of values is the number of names asked for.
         out << status << (status == OA_OK ? Fields(values, int32_t(list.size())) : QCborArray());
         return true;
       }},
      {QStringLiteral("OASetValues"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle object;
         NamedValues values;
         if (!H(p, a, 0, K::Object, object) || !values.Read(a.At(1))) return false;
         out << OASetValues(object, values.values.data(), int32_t(values.values.size()));
         return true;
       }},
      {QStringLiteral("OACreateObject"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         QString cls;
         NamedValues values;
         if (!H(p, a, 0, K::Transaction, trn) || !a.Text(1, cls) || !values.Read(a.At(2))) return false;
         int32_t id = OA_INVALID_RECORD_ID;
         // The id is read after the call has set it: since C++17 the left side of << is evaluated
         // before the right. When the call does not set it, the client gets OA_INVALID_RECORD_ID.
         out << OACreateObject(trn, Utf8(cls).c(), values.values.data(), int32_t(values.values.size()), &id) << id;
         return true;
       }},
      {QStringLiteral("OADestroyObject"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle object;
         if (!H(p, a, 0, K::Object, object)) return false;
         out << OADestroyObject(object);
         return true;
       }},
      {QStringLiteral("OAReleaseObject"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle object;
         if (!H(p, a, 0, K::Object, object)) return false;
         const int32_t status = OAReleaseObject(object);
         if (status == OA_OK) p.Forget(object);
         out << status;
         return true;
       }},
      {QStringLiteral("OACreateCursor"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         QString cls, index;
         QStringList names;
         SortMade sort;
         if (!H(p, a, 0, K::Transaction, trn) || !a.Text(1, cls) || !a.Texts(2, names) || !a.Text(3, index) ||
             !sort.Read(a.At(4)))
           return false;
         std::vector<QByteArray> bytes;
         std::vector<OAString> list;
         for (const QString& n : names) bytes.push_back(n.toUtf8());
         for (const QByteArray& b : bytes) list.push_back(b.constData());
         const OAHandle cursor =
             OACreateCursor(trn, Utf8(cls).c(), list.data(), int32_t(list.size()), Utf8(index).c(), sort.sort);
         // The number of fields is stored with the handle, because the records the cursor gives
         // later come as bare arrays without a length. ReadBlock, ReadRows and OAGetCurrentValues
         // take it from there.
         p.Adopt(cursor, K::Cursor, int32_t(list.size()));
         out << cursor << OAGetLastCursorError();
         return true;
       }},
      {QStringLiteral("OAReleaseCursor"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle cursor;
         if (!H(p, a, 0, K::Cursor, cursor)) return false;
         const int32_t status = OAReleaseCursor(cursor);
         if (status == OA_OK) p.Forget(cursor);
         out << status;
         return true;
       }},
      {QStringLiteral("OASetFetchBuffer"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle cursor;
         int32_t rows;
         if (!H(p, a, 0, K::Cursor, cursor) || !a.Int32(1, rows)) return false;
         out << OASetFetchBuffer(cursor, rows);
         return true;
       }},
      {QStringLiteral("OAGetCount"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle cursor;
         if (!H(p, a, 0, K::Cursor, cursor)) return false;
         out << OAGetCount(cursor);
         return true;
       }},
      {QStringLiteral("ReadBlock"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle cursor;
         int32_t rows;
         // Bounds the work and memory of one request; 0 or a negative count is refused as well.
         // Such a request ends the connection, so a client has to split larger reads into several.
         if (!H(p, a, 0, K::Cursor, cursor) || !a.Int32(1, rows) || rows < 1 || rows > 100000) return false;
         out = ReadBlock(cursor, p.CursorFields(cursor), rows);
         return true;
       }},
      {QStringLiteral("ReadRows"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle cursor;
         int32_t rows, bytes;
         // bytes is held to half the largest message because ReadRows may pass it by a record, and
         // the reply adds its own framing. Being at least 1, it lets ReadRows try a first record.
         if (!H(p, a, 0, K::Cursor, cursor) || !a.Int32(1, rows) || rows < 1 || rows > 1000000 || !a.Int32(2, bytes) ||
             bytes < 1 || bytes > kMaxMessage / 2)
           return false;
         out = ReadRows(cursor, p.CursorFields(cursor), rows, bytes);
         return true;
       }},
      {QStringLiteral("OAGetCurrentValues"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle cursor;
         if (!H(p, a, 0, K::Cursor, cursor)) return false;
         OARecordValues record{};
         const int32_t status = OAGetCurrentValues(cursor, &record);
         // The answer's length depends on the status: four elements after OA_OK, otherwise the
         // status alone. A reader must look at the status before it takes the others.
         out << status;
         if (status == OA_OK)
           out << record.recordId << qint64(record.version) << Fields(record.values, p.CursorFields(cursor));
         return true;
       }},
      {QStringLiteral("OACursorMove"),
       [](Peer& p, const Args& a, QCborArray& out) {
         // [cursor, what, argument]: 0 first, 1 last, 2 next, 3 previous, 4 record id, 5 sequence.
         OAHandle cursor;
         int32_t what, argument;
         if (!H(p, a, 0, K::Cursor, cursor) || !a.Int32(1, what) || !a.Int32(2, argument)) return false;
         int32_t status;
         switch (what) {
           case 0: status = OAGotoFirst(cursor); break;
           case 1: status = OAGotoLast(cursor); break;
           case 2: status = OAGotoNext(cursor); break;
           case 3: status = OAGotoPrevious(cursor); break;
           case 4: status = OAGotoRecordID(cursor, argument); break;
           case 5: status = OAGoto(cursor, argument); break;
           // Moves nothing: the answer then just tells the record and the position the cursor
           // stands on.
           case 6: status = OA_OK; break;
           default: return false;
         }
         // Sent after a failed move too, so the client learns from one answer where the cursor is
         // now.
         out << status << OAGetCurrentRecordID(cursor) << OAGetCurrentRecordPos(cursor);
         return true;
       }},
      {QStringLiteral("OASetCurrentValuesAsRead"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle cursor;
         NamedValues values;
         qint64 version;
         if (!H(p, a, 0, K::Cursor, cursor) || !values.Read(a.At(1)) || !a.Int(2, version)) return false;
         out << OASetCurrentValuesAsRead(cursor, values.values.data(), int32_t(values.values.size()), version);
         return true;
       }},
      {QStringLiteral("OADeleteCurrentRecord"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle cursor;
         if (!H(p, a, 0, K::Cursor, cursor)) return false;
         out << OADeleteCurrentRecord(cursor);
         return true;
       }},
      {QStringLiteral("OALockTable"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         int32_t seconds;
         QString cls;
         if (!H(p, a, 0, K::Transaction, trn) || !a.Int32(1, seconds) || !a.Text(2, cls)) return false;
         // A null class name asks for the whole database, a text for that one table. An empty text
         // is not null and goes to OALockTable.
         out << (cls.isNull() ? OALockDatabase(trn, 0, seconds) : OALockTable(trn, 0, seconds, Utf8(cls).c()));
         return true;
       }},
  };
  return calls;
}

}  // namespace

namespace {

// Calls forwarded as they stand: each argument read by its parameter's type
// (a handle of this connection, an integer, a text), the result as it is; a
// handle the call makes is the connection's, of the kind given.
template <class T>
struct ArgIn;
template <>
struct ArgIn<OAHandle> {
  OAHandle v = OA_NULL_HANDLE;
  // Takes a handle of whatever kind the connection owns, as the parameter type of the forwarded
  // function does not say which kind it wants. As in H, a number outside 32 bits refuses the
  // request, while a handle that is not the connection's becomes kForeign and reaches the call.
  bool Read(const Peer& p, const Args& a, qsizetype i) {
    qint64 x = 0;
    if (!a.Int(i, x) || x < 0 || x > 0xFFFFFFFFLL) return false;
    v = p.OwnAny(x);
    return true;
  }
  OAHandle Get() const { return v; }
};
template <>
struct ArgIn<int32_t> {
  int32_t v = 0;
  bool Read(const Peer&, const Args& a, qsizetype i) { return a.Int32(i, v); }
  int32_t Get() const { return v; }
};
template <>
struct ArgIn<OAString> {
  // Owns the text that Get points to. The object sits in Forwarded's tuple, so the pointer lasts
  // for the whole call.
  QByteArray bytes;
  bool isNull = true;
  bool Read(const Peer&, const Args& a, qsizetype i) {
    QString text;
    if (!a.Text(i, text)) return false;
    isNull = text.isNull();
    bytes = text.toUtf8();
    return true;
  }
  OAString Get() const { return isNull ? nullptr : static_cast<OAString>(bytes.constData()); }
};

// The overloads are chosen by the result type of the forwarded function, which makes that type
// decide how the answer looks. The kind matters to the one for handles; the others ignore it.
void Out(Peer& p, int32_t r, K, QCborArray& out) { out << r; }
void Out(Peer& p, int8_t r, K, QCborArray& out) { out << int(r); }
void Out(Peer& p, OAString r, K, QCborArray& out) { out.append(Text(r)); }
// A handle has to be adopted before it is sent, or the client's next request with it would meet
// kForeign. With a result of 0 nothing is entered and the client gets the 0.
void Out(Peer& p, OAHandle r, K kind, QCborArray& out) {
  p.Adopt(r, kind);
  out << r;
}

template <class R, class... A, size_t... I>
bool Forwarded(R (*f)(A...), K kind, bool releases, Peer& p, const Args& a, QCborArray& out,
               std::index_sequence<I...>) {
  // The number must match exactly: an extra argument refuses the request just as a missing one
  // does. Forwarded calls thus have no optional arguments; a call that needs one wants an entry of
  // its own.
  if (a.Size() != qsizetype(sizeof...(A))) return false;
  // One reader for each parameter, of the type that fits it; it also keeps converted texts alive
  // until f has returned. A parameter type without an ArgIn specialisation does not compile, which
  // shows when a function cannot be forwarded as it stands.
  std::tuple<ArgIn<A>...> in;
  if (!(std::get<I>(in).Read(p, a, qsizetype(I)) && ...)) return false;
  const R r = f(std::get<I>(in).Get()...);
  // Releasing calls take the handle they release first, so that is the one struck from the table,
  // and only after OA_OK. The test at compile time keeps out functions without parameters or with
  // another result; those with an int32_t result need a first parameter that converts to a handle
  // even when releases is false, since the line is compiled for them too.
  if constexpr (sizeof...(A) > 0 && std::is_same_v<R, int32_t>)
    if (releases && r == OA_OK) p.Forget(std::get<0>(in).Get());
  Out(p, r, kind, out);
  return true;
}

// Makes a table entry from a library function alone. kind has to be given when the function
// returns a handle, as in Fwd<OAFindTransaction, K::Transaction>; left out, the new handle would
// be entered as a server's and later calls would not take it. For other results the default has no
// effect. releases is for calls that end their first argument.
template <auto F, K kind = K::Server, bool releases = false>
bool Fwd(Peer& p, const Args& a, QCborArray& out) {
  // The lambda is there to deduce the result and parameter types from the function pointer, which
  // F alone does not spell out. For two parameters index_sequence_for gives 0, 1, the positions
  // Forwarded reads.
  return []<class R, class... A>(R (*f)(A...), Peer& p, const Args& a, QCborArray& out) {
    return Forwarded(f, kind, releases, p, a, out, std::index_sequence_for<A...>());
  }(F, p, a, out);
}

// A condition as the client made it, made again here for the call.
struct ConditionMade {
  // The condition is this object's: it is released when the table entry returns, after the call
  // that used it.
  ~ConditionMade() {
    if (handle) OAReleaseCondition(handle);
  }
  // True with a handle of 0 when the client sent null, meaning no condition. Callers to which that
  // matters test the handle, as OAGotoFirstMatch does.
  bool Read(const QCborValue& value) {
    bool ok = true;
    handle = MakeCondition(value, 0, ok);
    return ok;
  }
  OAHandle handle = OA_NULL_HANDLE;
};

// Argument values of services and signals: [isArray, field, elementType, [elements]].
struct ArgumentsMade {
  // Decodes all arguments before the service or signal is touched; one that does not fit refuses
  // them all. Example: [1, field, t, [a, b]] becomes isArray 1, elementType t, arrayCount 2 and a
  // pointer to two elements.
  bool Read(const QCborValue& value) {
    if (!value.isArray()) return false;
    const QCborArray list = value.toArray();
    values.reserve(size_t(list.size()));
    for (const QCborValue& item : list) {
      const QCborArray v = item.toArray();
      if (!item.isArray() || v.size() != 4 || !v.at(0).isInteger() || !v.at(2).isInteger() || !v.at(3).isArray())
        return false;
      OAArgumentValue& out = values.emplace_back();
      // A number other than 0 counts as true and is stored as 1.
      out.isArray = int32_t(v.at(0).toInteger() != 0);
      if (!FieldFromCbor(v.at(1), out.value, texts, false)) return false;
      out.elementType = int32_t(v.at(2).toInteger());
      std::vector<OAArgumentElement>& made = elements.emplace_back();
      for (const QCborValue& e : v.at(3).toArray()) {
        OAField f{};
        if (!FieldFromCbor(e, f, texts, false)) return false;
        OAArgumentElement& element = made.emplace_back();
        // Takes over the bytes of the value without the type f carries: one elementType, sent
        // beside the list, stands for all elements.
        std::memcpy(&element, &f.value, sizeof element);
      }
      out.arrayCount = int32_t(made.size());
      // Set after the last element is in, since made may move its memory while it grows. An
      // argument without elements gets a null pointer and a count of 0.
      out.arrayValues = made.empty() ? nullptr : made.data();
    }
    return true;
  }
  TextArena texts;
  // One vector for each argument, empty ones included. A deque does not move its entries when one
  // is added at the end, so the reference made and the arrays the values point to stay where they
  // are while further arguments are read.
  std::deque<std::vector<OAArgumentElement>> elements;
  std::vector<OAArgumentValue> values;
};

// A null list gives an empty array. OAGetSignalArgsInfo tests the pointer before it comes here, as
// it answers null in that case; OAGetServiceArgsDesc does not make the difference.
QCborArray Descriptions(const OAArgumentDescription* list, int32_t count) {
  QCborArray out;
  for (int32_t i = 0; list && i < count; ++i)
    out.append(QCborArray{Text(list[i].name), list[i].mandatory, list[i].type, list[i].isArray});
  return out;
}

// Fills list with pointers into the texts it returns. The caller has to keep the result for as
// long as list is used, even if it never reads it; the pointers survive the return because the
// vector is handed over, not its texts copied to new places.
std::vector<QByteArray> Utf8List(const QStringList& names, std::vector<OAString>& list) {
  std::vector<QByteArray> bytes;
  for (const QString& n : names) bytes.push_back(n.toUtf8());
  for (const QByteArray& b : bytes) list.push_back(b.constData());
  return bytes;
}

const QHash<QString, Call>& MoreCalls() {
  static const QHash<QString, Call> calls = {
      // Services
      {QStringLiteral("OACreateServiceInstance"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         QString name;
         if (!H(p, a, 0, K::Transaction, trn) || !a.Text(1, name)) return false;
         OAHandle service = OA_NULL_HANDLE;
         // service is read after the call has filled it in, the left side of << being evaluated
         // first. If the call makes no instance it stays 0, which the client gets and Adopt
         // ignores.
         out << OACreateServiceInstance(trn, Utf8(name).c(), &service) << service;
         p.Adopt(service, K::Service);
         return true;
       }},
      {QStringLiteral("OAGetServiceArgsDesc"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle service;
         if (!H(p, a, 0, K::Service, service)) return false;
         int32_t count = 0;
         const OAArgumentDescription* list = OAGetServiceArgsDesc(service, &count);
         out.append(Descriptions(list, count));
         return true;
       }},
      {QStringLiteral("OAStartService"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle service;
         ArgumentsMade values;
         if (!H(p, a, 0, K::Service, service) || !values.Read(a.At(1))) return false;
         out << OAStartService(service, values.values.data(), int32_t(values.values.size()));
         return true;
       }},
      {QStringLiteral("OAKillService"), Fwd<OAKillService>},
      {QStringLiteral("OAGetServiceStatus"), Fwd<OAGetServiceStatus>},
      {QStringLiteral("OAGetCompletionPercentage"), Fwd<OAGetCompletionPercentage>},
      {QStringLiteral("OAGetLastCompletionText"), Fwd<OAGetLastCompletionText>},
      {QStringLiteral("OAGetLockStatusInfo"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle service;
         if (!H(p, a, 0, K::Service, service)) return false;
         int32_t status = 0;
         const OAString text = OAGetLockStatusInfo(service, &status);
         out << Text(text) << status;
         return true;
       }},
      {QStringLiteral("OAGetServiceReturnType"), Fwd<OAGetServiceReturnType>},
      {QStringLiteral("OAGetServiceReturnValue"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle service;
         if (!H(p, a, 0, K::Service, service)) return false;
         const OAField* value = OAGetServiceReturnValue(service);
         out.append(value ? FieldToCbor(*value) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OAIsServiceBlockingMode"), Fwd<OAIsServiceBlockingMode>},
      {QStringLiteral("OAIsServiceHasReturns"), Fwd<OAIsServiceHasReturns>},
      {QStringLiteral("OAIsServicePrivate"), Fwd<OAIsServicePrivate>},
      {QStringLiteral("OACanExecuteService"), Fwd<OACanExecuteService>},
      {QStringLiteral("OAReleaseService"), Fwd<OAReleaseService, K::Server, true>},
      {QStringLiteral("OAGetServiceAccess"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         QString name;
         if (!H(p, a, 0, K::Session, session) || !a.Text(1, name)) return false;
         int32_t root = 0, version = 0;
         out << OAGetServiceAccess(session, Utf8(name).c(), &root, &version) << root << version;
         return true;
       }},
      {QStringLiteral("OAGetAvailableServices"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle server, meta;
         int32_t flag;
         if (!H(p, a, 0, K::Server, server) || !H(p, a, 1, K::Meta, meta) || !a.Int32(2, flag)) return false;
         int32_t count = 0;
         const OAString* names = OAGetAvailableServices(server, meta, &count, flag);
         // As with the connected users: a null list with a count of 0 is an empty list, not a
         // null.
         out.append(names || count == 0 ? QCborValue(Texts(names, count)) : QCborValue(nullptr));
         return true;
       }},
      // Signals
      {QStringLiteral("OAGetAvailableSignals"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         if (!H(p, a, 0, K::Session, session)) return false;
         int32_t count = 0;
         const OAString* names = OAGetAvailableSignals(session, &count);
         out.append(names ? QCborValue(Texts(names, count)) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OAGetSignalArgsInfo"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         QString name;
         if (!H(p, a, 0, K::Session, session) || !a.Text(1, name)) return false;
         int32_t count = 0;
         const OAArgumentDescription* list = OAGetSignalArgsInfo(session, Utf8(name).c(), &count);
         out.append(list ? QCborValue(Descriptions(list, count)) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OAInstanciateSignal"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         QString name;
         ArgumentsMade values;
         int32_t interval;
         if (!H(p, a, 0, K::Session, session) || !a.Text(1, name) || !values.Read(a.At(2)) || !a.Int32(3, interval))
           return false;
         const OAHandle signal = OAInstanciateSignal(session, Utf8(name).c(), values.values.data(),
                                                     int32_t(values.values.size()), interval, OA_NULL_HANDLE);
         p.Adopt(signal, K::Signal);
         out << signal;
         return true;
       }},
      {QStringLiteral("OAGetInstanciatedSignals"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle session;
         if (!H(p, a, 0, K::Session, session)) return false;
         int32_t count = 0;
         const OAHandle* made = OAGetInstanciatedSignals(session, &count, 0);
         QCborArray list;
         for (int32_t i = 0; made && i < count; ++i) {
           // Signals found this way become the connection's too, so the client can work with them
           // by handle and Cleanup releases those still held at the end.
           p.Adopt(made[i], K::Signal);
           list.append(made[i]);
         }
         out.append(list);
         return true;
       }},
      {QStringLiteral("OAGetSignalName"), Fwd<OAGetSignalName>},
      {QStringLiteral("OAGetSignalCheckInterval"), Fwd<OAGetSignalCheckInterval>},
      {QStringLiteral("OADoesSignalSendEvent"), Fwd<OADoesSignalSendEvent>},
      {QStringLiteral("OAGetSignalID"), Fwd<OAGetSignalID>},
      {QStringLiteral("OAIsSignalSuspended"), Fwd<OAIsSignalSuspended>},
      {QStringLiteral("OAIsSignalRaised"), Fwd<OAIsSignalRaised>},
      {QStringLiteral("OAGetSignalStatus"), Fwd<OAGetSignalStatus>},
      {QStringLiteral("OASetSignalCheckInterval"), Fwd<OASetSignalCheckInterval>},
      {QStringLiteral("OASetSignalSendEvent"), Fwd<OASetSignalSendEvent>},
      {QStringLiteral("OAResumeSignal"), Fwd<OAResumeSignal>},
      {QStringLiteral("OASuspendSignal"), Fwd<OASuspendSignal>},
      {QStringLiteral("OAEvaluateSignalNow"), Fwd<OAEvaluateSignalNow>},
      {QStringLiteral("OAGetSignalArguments"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle signal;
         if (!H(p, a, 0, K::Signal, signal)) return false;
         int32_t count = 0;
         const OAField* values = OAGetSignalArguments(signal, &count);
         out.append(values ? QCborValue(Fields(values, count)) : QCborValue(nullptr));
         return true;
       }},
      {QStringLiteral("OADeleteSignal"), Fwd<OADeleteSignal>},
      {QStringLiteral("OAReleaseSignal"), Fwd<OAReleaseSignal, K::Server, true>},
      // Databases and administration
      {QStringLiteral("OACreateEmptyDB"), Fwd<OACreateEmptyDB>},
      {QStringLiteral("OACreateDBFromAsciiFile"), Fwd<OACreateDBFromAsciiFile>},
      {QStringLiteral("OASaveDB"), Fwd<OASaveDB>},
      {QStringLiteral("OARestoreDBFromArchive"), Fwd<OARestoreDBFromArchive>},
      {QStringLiteral("OACloneDB"), Fwd<OACloneDB>},
      {QStringLiteral("OADestroyDB"), Fwd<OADestroyDB>},
      {QStringLiteral("OAShutdownDBEx"), Fwd<OAShutdownDBEx>},
      {QStringLiteral("OASaveDBToAsciiFile"), Fwd<OASaveDBToAsciiFile>},
      {QStringLiteral("OACreateDBFromRDBMS"), Fwd<OACreateDBFromRDBMS>},
      {QStringLiteral("OAEnableJournal"), Fwd<OAEnableJournal>},
      {QStringLiteral("OADisableJournal"), Fwd<OADisableJournal>},
      {QStringLiteral("OAGetDBMemoryUsage"), Fwd<OAGetDBMemoryUsage>},
      {QStringLiteral("OAGetAvailableTransactions"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle server;
         QString name;
         int32_t flag;
         if (!H(p, a, 0, K::Server, server) || !a.Text(1, name) || !a.Int32(2, flag)) return false;
         int32_t count = 0;
         const OAString* names = OAGetAvailableTransactions(server, Utf8(name).c(), flag, &count);
         out.append(names ? QCborValue(Texts(names, count)) : QCborValue(nullptr));
         return true;
       }},
      // Scenarios
      {QStringLiteral("OAFindTransaction"), Fwd<OAFindTransaction, K::Transaction>},
      {QStringLiteral("OASetDescription"), Fwd<OASetDescription>},
      // Objects and links
      {QStringLiteral("OACreateNewLink"), Fwd<OACreateNewLink>},
      {QStringLiteral("OADestroyLink"), Fwd<OADestroyLink>},
      {QStringLiteral("OADestroyAll"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         QString cls;
         ConditionMade condition;
         if (!H(p, a, 0, K::Transaction, trn) || !a.Text(1, cls) || !condition.Read(a.At(2))) return false;
         int32_t count = 0;
         out << OADestroyAll(trn, Utf8(cls).c(), condition.handle, &count) << count;
         return true;
       }},
      // Cursors
      {QStringLiteral("OACreateChildCursor"),
       [](Peer& p, const Args& a, QCborArray& out) {
         int32_t parent;
         OAHandle trn;
         QString index, cls;
         QStringList names;
         SortMade sort;
         if (!a.Int32(0, parent) || !H(p, a, 1, K::Transaction, trn) || !a.Text(2, index) || !a.Text(3, cls) ||
             !a.Texts(4, names) || !sort.Read(a.At(5)))
           return false;
         std::vector<OAString> list;
         // Holds the memory list points into. It looks unused, but dropping it would leave the
         // names passed below dangling.
         const auto bytes = Utf8List(names, list);
         const OAHandle cursor = OACreateChildCursor(parent, trn, Utf8(index).c(), Utf8(cls).c(), list.data(),
                                                     int32_t(list.size()), sort.sort);
         p.Adopt(cursor, K::Cursor, int32_t(list.size()));
         out << cursor << OAGetLastCursorError();
         return true;
       }},
      {QStringLiteral("OAGotoFirstMatch"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle cursor;
         ConditionMade condition;
         if (!H(p, a, 0, K::Cursor, cursor) || !condition.Read(a.At(1))) return false;
         // A condition the client could not make is an invalid handle, as embedded.
         out << (condition.handle ? OAGotoFirstMatch(cursor, condition.handle) : int32_t(OA_INVALID_HANDLE));
         return true;
       }},
      {QStringLiteral("OAInsertNewRecord"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle cursor;
         NamedValues values;
         if (!H(p, a, 0, K::Cursor, cursor) || !values.Read(a.At(1))) return false;
         int32_t id = OA_INVALID_RECORD_ID;
         out << OAInsertNewRecord(cursor, values.values.data(), int32_t(values.values.size()), nullptr, &id) << id;
         return true;
       }},
      {QStringLiteral("OACursorIDCompare"), Fwd<OACursorIDCompare>},
      // Batches: the records go in blocks, then one save.
      {QStringLiteral("OABatchPrepare"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle trn;
         QString cls;
         QStringList names;
         if (!H(p, a, 0, K::Transaction, trn) || !a.Text(1, cls) || !a.Texts(2, names)) return false;
         std::vector<OAString> list;
         const auto bytes = Utf8List(names, list);
         const OAHandle batch = OABatchPrepare(trn, Utf8(cls).c(), list.data(), int32_t(list.size()));
         p.Adopt(batch, K::Batch);
         // The field types come with the handle, so the client can fill records without another
         // request; they are an empty array when the batch could not be made.
         out << batch << BatchFieldTypes(batch);
         return true;
       }},
      {QStringLiteral("OABatchAdd"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle batch;
         if (!H(p, a, 0, K::Batch, batch) || !a.At(1).isArray()) return false;
         // Read whole before the server's lock is taken once for them all.
         TextArena texts;
         // Decoding the block first has a second effect: a malformed record anywhere in it refuses
         // the request before the first one is added to the batch.
         std::vector<std::vector<OAField>> records;
         for (const QCborValue& record : a.At(1).toArray()) {
           if (!record.isArray()) return false;
           std::vector<OAField>& fields = records.emplace_back();
           for (const QCborValue& v : record.toArray())
             if (!FieldFromCbor(v, fields.emplace_back(), texts, false)) return false;
         }
         // Held for the whole block, in contrast to the reading calls, which let go every 100
         // records. The size of the block the client sends therefore decides how long others wait.
         std::lock_guard server(EmbeddedServer::Instance().Mutex());
         for (const std::vector<OAField>& fields : records)
           OABatchNewObject(batch, fields.data(), int32_t(fields.size()), 1);
         out << int32_t(OA_OK);
         return true;
       }},
      {QStringLiteral("OABatchSaveRecords"),
       [](Peer& p, const Args& a, QCborArray& out) {
         OAHandle batch;
         if (!H(p, a, 0, K::Batch, batch)) return false;
         int32_t failed = 0;
         out << OABatchSaveRecords(batch, &failed) << failed;
         return true;
       }},
      {QStringLiteral("OAReleaseBatch"), Fwd<OAReleaseBatch, K::Server, true>},
  };
  return calls;
}

}  // namespace

// Keeps out by reference and limits and throttle as plain pointers, so their owner must let them
// outlive this object. throttle may be null: password checks are then neither delayed nor counted.
// from is the key under which failures of this peer are counted.
Peer::Peer(Outlet& out, std::function<void(const QString&)> log, bool network, const ServerLimits* limits,
           PasswordThrottle* throttle, QString from)
    : m_out(out), m_log(std::move(log)), m_network(network), m_limits(limits), m_throttle(throttle),
      m_from(std::move(from)) {}

// Reports a password check to the throttle, under the user and the peer alike. An unknown user
// counts as a failure just like a wrong password. Other errors, a problem with the database for
// instance, neither count nor reset anything.
void Peer::AfterPasswordCheck(const QString& user, int32_t status) {
  if (!m_throttle) return;
  if (status == OA_OK) m_throttle->Passed(user, m_from);
  if (status == OA_USER_NOT_FOUND || status == OA_INVALID_PASSWORD) m_throttle->Failed(user, m_from);
}

// Counts the event contexts of all connections together. It changes wherever m_eventContexts does:
// up in EventContextOf, down in ForgetEventContext and Cleanup.
std::atomic<int64_t> Peer::s_eventContexts{0};

// Gives the session's context, made on first use. Registering again gets the same one, so the
// pointer the library already holds stays valid; being held through a unique_ptr, it does not move
// when contexts of other sessions are added.
Peer::EventContext* Peer::EventContextOf(OAHandle session) {
  std::lock_guard lock(m_handlesMutex);
  auto& slot = m_eventContexts[session];
  if (!slot) {
    slot = std::make_unique<EventContext>(EventContext{this, session});
    ++s_eventContexts;
  }
  return slot.get();
}

void Peer::ForgetEventContext(OAHandle session) {
  std::lock_guard lock(m_handlesMutex);
  // Counts down only if there was a context, so forgetting a session twice, or one that never had
  // events on, leaves the count right.
  if (m_eventContexts.erase(session)) --s_eventContexts;
}

// Compares by identity: two handles that lead to the same session both match. The handles are
// copied out first, so that the library is asked without m_handlesMutex held. A handle that has
// gone in the meantime gives null, which equals no session.
bool Peer::Holds(const Session& session) const {
  std::vector<OAHandle> sessions;
  {
    std::lock_guard lock(m_handlesMutex);
    for (const auto& [handle, owned] : m_handles)
      if (owned.kind == Kind::Session) sessions.push_back(handle);
  }
  return std::any_of(sessions.begin(), sessions.end(),
                     [&](OAHandle h) { return library::SessionOfHandle(h).get() == &session; });
}

bool Peer::HasAdministrator() const {
  std::lock_guard lock(m_handlesMutex);
  for (const auto& [handle, owned] : m_handles)
    if (owned.kind == Kind::Session && library::SessionIsAdministrator(handle)) return true;
  return false;
}

Peer::~Peer() { Cleanup(); }

// Tells whether the handle is in the table, of whatever kind; Own checks the kind as well. 0
// passes unchanged, since it is how a client says "none". The number must already be known to fit
// 32 bits, as the cast drops the rest.
OAHandle Peer::OwnAny(qint64 handle) const {
  if (handle == 0) return OA_NULL_HANDLE;
  std::lock_guard lock(m_handlesMutex);
  return m_handles.count(OAHandle(handle)) ? OAHandle(handle) : kForeign;
}

// A handle of the wrong kind is treated like one the connection never had: a cursor's handle given
// where a transaction is wanted comes out as kForeign.
OAHandle Peer::Own(qint64 handle, Kind kind) const {
  if (handle == 0) return OA_NULL_HANDLE;
  std::lock_guard lock(m_handlesMutex);
  auto it = m_handles.find(OAHandle(handle));
  return it != m_handles.end() && it->second.kind == kind ? OAHandle(handle) : kForeign;
}

// Enters a handle as the connection's, which lets the client use it and makes Cleanup release it.
// 0 is ignored, so callers can pass a failed call's result as it is. fields is of use for cursors.
// Entering the same handle again overwrites its entry.
void Peer::Adopt(OAHandle handle, Kind kind, int32_t fields) {
  bool first = false;
  {
    std::lock_guard lock(m_handlesMutex);
    if (handle != OA_NULL_HANDLE) m_handles[handle] = {kind, fields};
    // The exchange makes first true for one session in the connection's life: a second logon, or
    // one after a logoff, finds the flag set.
    if (handle != OA_NULL_HANDLE && kind == Kind::Session) first = !m_loggedOn.exchange(true);
  }
  // Called with the lock let go, so that the callback can use methods of this object that take it.
  if (first && m_onLogon) m_onLogon();
}

// Strikes the handle from the table and releases nothing. Call it after the library has released
// the handle; done earlier, a failed release would leave a handle that Cleanup no longer knows of.
void Peer::Forget(OAHandle handle) {
  std::lock_guard lock(m_handlesMutex);
  m_handles.erase(handle);
}

// Sends one event for each session held, in the same form as SendEvent: session, type, code,
// values. The values are written out as type and value pairs, as there is no OAEvent to convert.
void Peer::AnnounceShutdown() {
  std::lock_guard lock(m_handlesMutex);
  for (const auto& [handle, owned] : m_handles) {
    if (owned.kind != Kind::Session) continue;
    QCborMap message;
    message[QStringLiteral("event")] = QCborArray{handle, ovapievServerEvent, OA_EVENT_SHUTDOWN_ANNOUNCED,
                                                 QCborArray{QCborArray{OA_TYPE_INTEGER, 0}, QCborArray{OA_TYPE_STRING, "1"}}};
    Send(message);
  }
}

void Peer::Close() { m_out.Close(); }

// The number of names the cursor was made with. For a handle not in the table, kForeign among
// them, it is 0, so no values would be read for it.
int32_t Peer::CursorFields(OAHandle cursor) const {
  std::lock_guard lock(m_handlesMutex);
  auto it = m_handles.find(cursor);
  return it != m_handles.end() ? it->second.fields : 0;
}

// False when the Outlet did not take the message; for an answer that makes Take end the
// connection.
bool Peer::Send(const QCborMap& message) { return m_out.Write(Frame(message)); }

void Peer::SendEvent(OAHandle session, const OAEvent& event) {
  QCborMap message;
  message[QStringLiteral("event")] =
      QCborArray{session, event.type, event.code, Fields(event.values, event.count)};
  Send(message);
}

// Handles one message and tells the caller how to go on: Next for the following one, End to drop
// the connection, Later to give this same message again after delay. delay is set by the throttle
// and has a meaning for Later alone.
Peer::Step Peer::Take(const QCborMap& message, std::chrono::milliseconds& delay) {
  if (!m_greeted) {
    // Set before Hello runs, so there is one greeting and no second attempt: a refused one ends
    // the connection.
    m_greeted = true;
    return Hello(message) ? Step::Next : Step::End;
  }
  // A password check waits the delay that earlier failures of its user or
  // peer set, off the worker: the message is given again once it is over.
  const QString call = message.value(QStringLiteral("call")).toString();
  if (m_throttle && (call == QLatin1String("OACreateSession") || call == QLatin1String("OACheckPassword"))) {
    // The second time round: the flag is cleared and the check goes ahead without asking for the
    // delay again. Asking would give a wait once more and the message might never be answered.
    // This relies on the caller giving back the delayed message before a later one; for 500 ms the
    // steps are Later, the wait, then Answer.
    if (std::exchange(m_delayed, false)) {
      // waited already
    } else {
      // Both calls carry the user as their second argument, after the server handle; a call added
      // to the test above has to do the same. The arguments are not checked yet, so a malformed
      // request gives an empty name here and is refused later in Answer.
      const QString user = message.value(QStringLiteral("args")).toArray().at(1).toString();
      delay = m_throttle->Delay(user, m_from);
      if (delay.count() > 0) {
        Log(QStringLiteral("password check of %1 from %2 delayed %3 ms after failed ones")
                .arg(user, m_from)
                .arg(delay.count()));
        m_delayed = true;
        return Step::Later;
      }
    }
  }
  QString reason;
  // reason stays empty when the request was fine but its reply could not be sent; the log line
  // then ends after the colon.
  if (!Answer(message, reason)) {
    Log(QStringLiteral("connection dropped: %1").arg(reason));
    return Step::End;
  }
  return Step::Next;
}

// Checks the greeting and gives the client its first handle. Until then the table is empty, so no
// call that needs a server handle could work. A client with another name or version is told so
// before the connection ends.
bool Peer::Hello(const QCborMap& message) {
  const qint64 version = message.value(QStringLiteral("version")).toInteger();
  if (message.value(QStringLiteral("hello")).toString() != QLatin1String(kServerName) ||
      version < kOldestProtocolVersion || version > kProtocolVersion) {
    Log(QStringLiteral("connection refused: another server or protocol version"));
    QCborMap refusal;
    refusal[QStringLiteral("error")] = QStringLiteral("another server or protocol version");
    Send(refusal);
    return false;
  }
  m_server = OAConnectServer("", kServerName);
  Adopt(m_server, Kind::Server);
  QCborMap answer;
  answer[QStringLiteral("hello")] = QLatin1String(kServerName);
  // The client's own version goes back, not the newest known here: within the range accepted, the
  // client decides which one is spoken.
  answer[QStringLiteral("version")] = version;
  answer[QStringLiteral("server")] = m_server;
  // Without a server handle nothing is sent: the client sees the connection end instead of a
  // greeting it could not use.
  return m_server != OA_NULL_HANDLE && Send(answer);
}

// Answers one request. Returning false ends the connection, and is kept for requests that break
// the protocol and for a reply that could not be sent; an error of the library is an ordinary
// result with its status inside.
bool Peer::Answer(const QCborMap& message, QString& reason) {
  const QCborValue id = message.value(QStringLiteral("id"));
  const QCborValue call = message.value(QStringLiteral("call"));
  const QCborValue args = message.value(QStringLiteral("args"));
  if (!id.isInteger() || !call.isString() || !args.isArray()) {
    reason = QStringLiteral("a request without id, call or arguments");
    return false;
  }
  // The second table is asked only when the first does not have the name, so if a name stood in
  // both, the entry in Calls would be used.
  Call found = Calls().value(call.toString(), nullptr);
  if (!found) found = MoreCalls().value(call.toString(), nullptr);
  if (!found) {
    reason = QStringLiteral("an unknown call");
    return false;
  }
  const QCborArray list = args.toArray();
  const Args checked(list);
  QCborArray result;
  // Over the network, who may reach the server's port is not known: making,
  // copying, restoring and destroying databases needs an administrator.
  static const QSet<QString> administration = {
      QStringLiteral("OACreateEmptyDB"),    QStringLiteral("OACreateDBFromAsciiFile"), QStringLiteral("OASaveDB"),
      QStringLiteral("OARestoreDBFromArchive"), QStringLiteral("OACloneDB"),          QStringLiteral("OADestroyDB"),
      QStringLiteral("OAShutdownDBEx"),     QStringLiteral("OASaveDBToAsciiFile"),     QStringLiteral("OACreateDBFromRDBMS"),
      QStringLiteral("OAEnableJournal"),    QStringLiteral("OADisableJournal")};
  if (m_network && administration.contains(call.toString()) && !HasAdministrator()) {
    Log(QStringLiteral("refused: %1 without an administrator's session").arg(call.toString()));
    // A refusal is answered, not punished with the end of the connection: the client gets a result
    // with this one status, where the call would have put its own. The test comes before the
    // arguments are looked at.
    result << int32_t(OA_ACCESS_DENIED);
  } else if (!found(*this, checked, result)) {
    reason = QStringLiteral("arguments of %1 that do not fit").arg(call.toString());
    return false;
  }
  QCborMap reply;
  // The id goes back as it came, so the client can match the answer to its request among the
  // events sent in between.
  reply[QStringLiteral("id")] = id;
  reply[QStringLiteral("result")] = result;
  return Send(reply);
}

// What the connection left: its transactions rolled back (their locks go
// with them), its services stopped, everything released, its sessions last.
void Peer::Cleanup() {
  // The table is emptied in one step and worked off without the lock. From then on Own gives
  // kForeign for the old handles, and a second Cleanup, such as the destructor's after an earlier
  // one, finds nothing to release twice.
  std::map<OAHandle, Owned> left;
  {
    std::lock_guard lock(m_handlesMutex);
    left.swap(m_handles);
  }
  // Goes through the whole list once for each kind, so the order of the calls below, not that of
  // the handle numbers, decides what is released first.
  auto each = [&](Kind kind, auto&& release) {
    for (const auto& [handle, owned] : left)
      if (owned.kind == kind) release(handle);
  };
  // Stopped before it is released, as afterwards there would be no handle to stop it by. Services
  // come first of all, so that none still works on the transactions rolled back below.
  each(Kind::Service, [](OAHandle h) {
    OAKillService(h);
    OAReleaseService(h);
  });
  each(Kind::Signal, [](OAHandle h) { OAReleaseSignal(h); });
  each(Kind::Cursor, [](OAHandle h) { OAReleaseCursor(h); });
  each(Kind::Object, [](OAHandle h) { OAReleaseObject(h); });
  each(Kind::Batch, [](OAHandle h) { OAReleaseBatch(h); });
  // Scenarios outlive their clients: only their handles go.
  each(Kind::Transaction, [](OAHandle h) {
    // A transaction with either of the two flags keeps its changes; the others are undone before
    // their handle goes. The flags have to be read while the handle is still valid.
    if (!(OAGetFlags(h) & (OA_TRN_PERSISTENT | OA_TRN_TWO_PHASE))) OARollback(h);
    OAReleaseTransaction(h);
  });
  bool loggedOn = false;
  // By now the cursors, objects, batches and transactions made under the sessions are released.
  // The callback is taken back before the session goes, so releasing it sends no event to a client
  // that has left.
  each(Kind::Session, [&](OAHandle h) {
    OARegisterEventCallback(h, nullptr, nullptr);
    OAReleaseSession(h);
    loggedOn = true;
  });
  // No callback of the connection runs or is called any more: their contexts go.
  {
    // Must come after the loop over the sessions, which took back the callbacks holding these
    // pointers. The shared count goes down by as many contexts as are left, before clear() makes
    // that number 0.
    std::lock_guard lock(m_handlesMutex);
    s_eventContexts -= int64_t(m_eventContexts.size());
    m_eventContexts.clear();
  }
  if (loggedOn) Log(QStringLiteral("logoff: the connection ended"));
  // Metas and the server last, since sessions were opened with their handles.
  each(Kind::Meta, [](OAHandle h) { OAReleaseMeta(h); });
  each(Kind::Server, [](OAHandle h) { OADisconnectServer(h); });
}

}  // namespace orvane::remote

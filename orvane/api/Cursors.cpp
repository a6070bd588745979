// The library's calls on conditions, sort specifications and cursors.

#include <atomic>

#include "orvane/api/Library.h"
#include "orvane/remote/Connection.h"
#include "orvane/remote/Protocol.h"

using namespace orvane;
using namespace orvane::library;

namespace {

// A condition's value as given, by the record's own type; null for type 13
// and for types that carry none.
QVariant RawValue(const OAField& f) {
  switch (f.type) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_BOOLEAN:
    case OA_TYPE_INTEGER:
    case OA_TYPE_DURATION:
    case OA_TYPE_ENUMERATED:
    case OA_TYPE_REFERENCE: return qint64(f.value.asInt);
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG: return qint64(f.value.asUnsigned);
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return f.value.asDouble;
    case OA_TYPE_DATE_TIME: return qint64(f.value.asInt64);
    case OA_TYPE_STRING: return In(f.value.asString).isNull() ? QStringLiteral("") : In(f.value.asString);
    case OA_TYPE_BINARY:
      if (f.length > 0 && f.value.asBytes) return QByteArray(static_cast<const char*>(f.value.asBytes), f.length);
      return QByteArray();
    default: return {};
  }
}

OAHandle AddCondition(std::shared_ptr<const Condition> condition) {
  auto handle = std::make_unique<ConditionHandle>();
  handle->condition = std::move(condition);
  return Add(std::move(handle), Handled::ConditionKind);
}

// Takes the condition over from its handle, which goes; null for a bad handle.
std::shared_ptr<const Condition> TakeCondition(OAHandle handle) {
  auto* c = Find<ConditionHandle>(handle);
  if (!c) return nullptr;
  auto condition = c->condition;
  Release<ConditionHandle>(handle);
  return condition;
}

OAHandle Combine(Condition::Kind kind, OAHandle left, OAHandle right) {
  return Call(OA_NULL_HANDLE, [&] {
    // Both are taken over, even when one of them is bad.
    auto l = TakeCondition(left), r = TakeCondition(right);
    if (!l || !r) return OA_NULL_HANDLE;
    auto condition = std::make_shared<Condition>();
    condition->kind = kind;
    condition->left = std::move(l);
    condition->right = std::move(r);
    return AddCondition(std::move(condition));
  });
}

// The paths of the names from the class: -2 when one does not resolve or
// names an index.
int32_t PathsOf(const Schema& schema, const ClassDef& cls, const QStringList& names, std::vector<FieldPath>& paths) {
  for (const QString& name : names) {
    auto path = schema.ResolvePath(&cls, name);
    if (!path || path->type == OA_TYPE_INDEX) return OA_UNDEFINED;
    paths.push_back(std::move(*path));
  }
  return OA_OK;
}

// The query of a cursor over cls: the sort spec's filter, sort and
// distinct fields, then the index's fields.
int32_t QueryOf(const Schema& schema, const ClassDef& cls, OAString indexName, OAHandle sort, Query& query) {
  query.cls = &cls;
  const SortSpec* spec = nullptr;
  if (sort != OA_NULL_HANDLE) {
    auto* s = Find<SortHandle>(sort);
    if (!s) return OA_INVALID_HANDLE;
    spec = &s->spec;
  }
  QStringList sortNames, distinctNames;
  if (spec) {
    for (const auto& [name, order] : spec->sortFields) {
      sortNames << name;
      query.descending.push_back(order == ovapisoDescending);
    }
    distinctNames = spec->distinctFields;
  }
  const QString index = In(indexName);
  if (!index.isEmpty()) {
    const IndexDef* def = cls.Index(index, true);
    if (!def) return OA_NO_SUCH_INDEX;
    for (const QString& name : def->fields) {
      sortNames << name;
      query.descending.push_back(false);
    }
  }
  int32_t status = PathsOf(schema, cls, sortNames, query.sortKeys);
  if (status == OA_OK) status = PathsOf(schema, cls, distinctNames, query.distinctKeys);
  if (status == OA_OK && spec && spec->filter) {
    query.where = Predicate::Bind(schema, cls, *spec->filter, status);
  }
  return status;
}

// What the session may not see of a cursor's query over cls: a condition,
// sort or distinct key on a hidden field answers -6; a hidden field reads
// null; objects of classes it may not read are left out.
int32_t Secure(const Session& session, const ClassDef& cls, const Query& query, std::vector<FieldPath>& fields,
               Cursor::Restriction& restriction) {
  auto hides = [&](const std::vector<FieldPath>& paths) {
    return std::any_of(paths.begin(), paths.end(), [&](const FieldPath& p) { return session.HidesPath(cls, p); });
  };
  if (hides(query.sortKeys) || hides(query.distinctKeys) || (query.where && HidesPredicate(session, cls, *query.where)))
    return OA_INVALID_CONDITION;
  for (FieldPath& path : fields)
    if (session.HidesPath(cls, path)) path = NullPath(path);
  std::vector<const ClassDef*> hidden;
  for (const ClassDef* c : cls.SelfAndDescendants())
    if (!session.MayRead(*c)) hidden.push_back(c);
  if (hidden.empty()) return OA_OK;
  const bool none = hidden.front() == &cls;
  restriction = [&cls, hidden, none, also = std::move(restriction)](Transaction& trn) {
    auto p = std::make_unique<Predicate>();
    p->kind = Predicate::IdIn;
    std::unordered_set<int32_t> ids;
    if (!none) {
      const auto all = trn.Extent(cls);
      ids.insert(all.begin(), all.end());
      for (const ClassDef* c : hidden)
        for (int32_t id : trn.Extent(*c)) ids.erase(id);
    }
    p->ids = std::make_shared<std::unordered_set<int32_t>>(std::move(ids));
    return also ? Predicate::MakeAnd(also(trn), std::move(p)) : std::move(p);
  };
  return OA_OK;
}

QStringList NamesOf(const OAString* names, int32_t count) {
  QStringList out;
  for (int32_t i = 0; i < count; ++i) out << In(names[i]);
  return out;
}

// Makes a cursor handle; 0 with the status in t_lastCursorError on failure.
template <class F>
OAHandle MakeCursor(OAHandle transaction, const OAString* names, int32_t count, F&& make) {
  t_lastCursorError = OA_COMMUNICATION_EXCEPTION;
  return Call(OA_NULL_HANDLE, [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) {
      t_lastCursorError = OA_INVALID_HANDLE;
      return OA_NULL_HANDLE;
    }
    if (count < 0 || (count > 0 && !names) ||
        std::any_of(names, names + std::max(count, 0), [](OAString n) { return n == nullptr; })) {
      t_lastCursorError = OA_UNDEFINED;
      return OA_NULL_HANDLE;
    }
    std::unique_ptr<Cursor> cursor;
    t_lastCursorError = make(*t, NamesOf(names, count), cursor);
    if (t_lastCursorError != OA_OK) return OA_NULL_HANDLE;
    auto handle = std::make_unique<CursorHandle>();
    handle->cursor = std::move(cursor);
    handle->session = t->session;
    return Add(std::move(handle), Handled::CursorKind);
  });
}

// Runs body with the live cursor; -3 for a bad handle.
template <class F>
int32_t CursorCall(OAHandle cursor, F&& body) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* c = Find<CursorHandle>(cursor);
    return c ? int32_t(body(*c)) : int32_t(OA_INVALID_HANDLE);
  });
}

// The current record as the thread's answer holds it.
void FillRecord(const CursorHandle& c, const Answer& a, OARecordValues* record) {
  record->recordId = c.cursor->CurrentId();
  record->values = a.read.run->fields.data() + a.read.first;
  record->version = a.read.Version();
}

// The current record into record (when given): id and values, which point
// into the run of records the cursor read it with; the thread's answer holds
// that run until the thread next uses the cursor.
int32_t ReadCurrent(CursorHandle& c, OARecordValues* record) {
  Answer& a = c.Kept();
  const int32_t status = c.cursor->CurrentValues(a.read);
  if (status == OA_OK && record) FillRecord(c, a, record);
  return status;
}

// A move that reads: -4 at the ends.
int32_t MoveAndRead(CursorHandle& c, OARecordValues* record, int32_t (Cursor::*move)()) {
  if ((c.cursor.get()->*move)() != OA_OK) return OA_OUT_OF_BOUNDS;
  return ReadCurrent(c, record);
}

// The records after the one a thread read last that its next reads take
// under the lock but without finding the cursor again: while no one else took
// the lock since the call that found them (its takes are the last but one),
// the cursor, its block and the thread's answer are as that call left them.
// One for the library rather than one a thread (a thread's own variable costs
// a call in a shared library): a call of any other thread takes the lock, and
// so ends them anyway. Written under the lock; a next read looks at its
// reader and handle before it takes the lock, and again after.
struct ReadAhead {
  std::atomic<void*> reader{nullptr};  // the thread's pointer
  std::atomic<OAHandle> handle{OA_NULL_HANDLE};
  CursorHandle* cursor = nullptr;
  Answer* answer = nullptr;  // the thread's on the cursor
  uint64_t takes = 0;        // of the server's lock, by the call that last used the run
  bool wide = false;
  Cursor::Ahead run;
  size_t next = 0;  // in run
};
ReadAhead g_ahead;

// Under the lock, after a read of the current record into a.
void FindReadAhead(OAHandle handle, CursorHandle& c, Answer& a) {
  ReadAhead& ahead = g_ahead;
  ahead.handle.store(OA_NULL_HANDLE, std::memory_order_relaxed);
  ahead.run = c.cursor->RunAhead(a.read);
  if (!ahead.run.count) return;
  ahead.reader.store(__builtin_thread_pointer(), std::memory_order_relaxed);
  ahead.handle.store(handle, std::memory_order_relaxed);
  ahead.cursor = &c;
  ahead.answer = &a;
  ahead.takes = EmbeddedServer::Instance().Mutex().Takes();
  ahead.wide = LibraryUsesWideStrings();
  ahead.next = 0;
}

// The next record; within the run of records the thread read last, its
// values are the next ones there.
int32_t ReadNext(OAHandle handle, CursorHandle& c, OARecordValues* record) {
  Answer& a = c.Kept();
  if (!record || !c.cursor->NextInRun(a.read)) {
    const int32_t status = MoveAndRead(c, record, &Cursor::Next);
    if (status == OA_OK && record) FindReadAhead(handle, c, a);
    return status;
  }
  FillRecord(c, a, record);
  FindReadAhead(handle, c, a);
  return OA_OK;
}

// Cursors of a server process --------------------------------------------------------

// The server's cursor stands on the last record of the block the library read
// last; a call other than a next read first puts it back on the record the
// library is on, and the block goes.
void SyncRemote(const Route& r) {
  std::optional<int32_t> position;
  qint64 posted = 0;
  OnRemote(r, r.kind, [&](RemoteHandle& h) {
    posted = std::exchange(h.posted, 0);
    // With the next block asked for, the server's cursor is past this one.
    if (h.at >= 0 && (posted || size_t(h.at) + 1 < h.block.size())) position = h.block[size_t(h.at)].position;
    h.block.clear();
    h.blockValues.clear();
    h.blockTexts.Clear();
    h.at = -1;
    return 0;
  });
  if (posted) r.connection->Collect(posted);
  if (position) r.Status("OACursorMove", {r.id, 5, *position});
}

// Whether the block still says what the server would.
bool BlockFresh(const RemoteHandle& h) {
  return h.at >= 0 && h.blockWide == LibraryUsesWideStrings() && h.blockCalls == h.connection->Calls();
}

// The block just read: fresh until the next call.
void BlockRead(RemoteHandle& h) {
  h.blockCalls = h.connection->Calls();
  h.blockWide = LibraryUsesWideStrings();
}

void FillRemote(const RemoteHandle& h, OARecordValues* record) {
  if (!record) return;
  const RemoteHandle::Record& at = h.block[size_t(h.at)];
  record->recordId = at.id;
  record->values = h.blockValues.data() + at.firstValue;
  record->version = at.version;
}

// Moves to the block's next record, which the caller found there.
bool NextInBlock(RemoteHandle& h, OARecordValues* record) {
  ++h.at;
  FillRemote(h, record);
  return true;
}

// The records a block read ahead of the fetch size holds at most, and about its bytes.
constexpr int32_t kMostRowsAhead = 1000000;
constexpr int32_t kBlockBytes = 1 << 17;

// The next record: from the block, or the next block (of the fetch size at
// first, larger while the reader goes on, up to about kBlockBytes).
int32_t RemoteNext(const Route& r, OARecordValues* record) {
  // Most records come from the block read last, under one take of the lock.
  std::shared_ptr<std::mutex> reading;
  const bool inBlock = OnRemote(r, r.kind, [&](RemoteHandle& h) {
    if (BlockFresh(h) && size_t(h.at) + 1 < h.block.size()) return NextInBlock(h, record);
    reading = h.reading;
    return false;
  });
  if (inBlock) return OA_OK;
  if (!reading) return OA_INVALID_HANDLE;
  // One reader refills the block at a time; a reader that waited may find it refilled.
  std::lock_guard one(*reading);
  int32_t fetch = 0;
  bool stale = false, onward = false;
  qint64 posted = 0;
  const bool served = OnRemote(r, r.kind, [&](RemoteHandle& h) {
    stale = h.at >= 0 && !BlockFresh(h);
    if (h.at < 0 || stale) {
      h.ahead = h.fetch;
    } else if (size_t(h.at) + 1 >= h.block.size()) {
      // A reader that goes through block after block gets fewer, larger ones.
      h.ahead = std::max(h.fetch, int32_t(std::min<int64_t>(int64_t(h.ahead) * 4, kMostRowsAhead)));
      onward = true;
    }
    fetch = h.ahead;
    if (h.at < 0 || stale || size_t(h.at) + 1 >= h.block.size()) {
      // The next block asked for already is the one to read, unless a call came between.
      if (onward && h.posted && h.postedCalls == h.connection->Calls()) posted = std::exchange(h.posted, 0);
      return false;
    }
    return NextInBlock(h, record);
  });
  if (served) return OA_OK;
  std::optional<QCborArray> result;
  if (posted) {
    result = r.connection->Collect(posted);
  } else {
    SyncRemote(r);
    result = r.Ask("ReadRows", {r.id, fetch, kBlockBytes});
  }
  if (!result || result->size() != 3 || !result->at(2).isByteArray()) return OA_COMMUNICATION_EXCEPTION;
  const int32_t status = int32_t(result->at(0).toInteger());
  const qint64 n = result->at(1).toInteger();
  if (n <= 0) return status == OA_OK ? int32_t(OA_OUT_OF_BOUNDS) : status;
  const QByteArray packed = result->at(2).toByteArray();
  // A reader going block after block: the next block is asked for at once,
  // and the server reads it while this one is unpacked and gone through.
  qint64 next = 0;
  if (status == OA_OK && onward) {
    const int32_t rows = int32_t(std::min<int64_t>(int64_t(fetch) * 4, kMostRowsAhead));
    if (const std::optional<qint64> id = r.connection->Post(QStringLiteral("ReadRows"), {r.id, rows, kBlockBytes})) {
      next = *id;
      fetch = rows;
    }
  }
  const int32_t decoded = OnRemote(r, r.kind, [&](RemoteHandle& h) {
    if (n > kMostRowsAhead) return int32_t(OA_COMMUNICATION_EXCEPTION);
    h.block.clear();
    h.blockValues.clear();
    h.blockTexts.Clear();
    h.block.reserve(size_t(n));
    h.blockValues.resize(size_t(n * h.fields));
    const bool wide = LibraryUsesWideStrings();
    qsizetype at = 0;
    for (qint64 i = 0; i < n; ++i) {
      RemoteHandle::Record& record = h.block.emplace_back();
      record.firstValue = size_t(i * h.fields);
      if (!remote::UnpackRecord(packed, at, h.fields, record.id, record.version, record.position,
                                h.blockValues.data() + record.firstValue, h.blockTexts, wide))
        return int32_t(OA_COMMUNICATION_EXCEPTION);
    }
    if (at != packed.size()) return int32_t(OA_COMMUNICATION_EXCEPTION);
    h.at = 0;
    // The block is fresh until a call other than the posted one, this cursor's own.
    BlockRead(h);
    if (next) {
      h.posted = next;
      h.postedCalls = h.blockCalls;
      h.ahead = fetch;
    }
    FillRemote(h, record);
    return int32_t(OA_OK);
  });
  return decoded;
}

// A move of the server's cursor (0 first, 1 last, 2 next, 3 previous, 4 record id, 5 sequence, 6 none):
// [status, record id, position].
std::optional<QCborArray> RemoteMove(const Route& r, int32_t what, int32_t argument) {
  SyncRemote(r);
  return r.Ask("OACursorMove", {r.id, what, argument});
}

// The library's handle of the cursor a server made: [cursor, error].
OAHandle RemoteCursor(const Route& r, const std::optional<QCborArray>& result, int32_t fields) {
  t_lastCursorError = result ? int32_t(result->at(1).toInteger()) : int32_t(OA_COMMUNICATION_EXCEPTION);
  const OAHandle cursor =
      result ? AddRemote(r.connection, OAHandle(result->at(0).toInteger()), Handled::CursorKind) : OA_NULL_HANDLE;
  if (cursor)
    OnRemote(Route{r.connection, 0, cursor, Handled::CursorKind, {}}, Handled::CursorKind, [&](RemoteHandle& h) {
      h.fields = fields;
      return 0;
    });
  return cursor;
}

// A next read other than from the records read ahead. A server process's
// cursor: most records come from the block read last, under one take of the
// lock; a next block after it. A cursor of the embedded server is read under
// one more take.
[[gnu::noinline]] int32_t NextRecordFound(OAHandle cursor, OARecordValues* record) {
  if (record) {
    ReentrantLock& lock = EmbeddedServer::Instance().Mutex();
    // Taken and let go by hand: nothing between can throw.
    lock.lock();
    RemoteHandle* h = Handles().FindAs<RemoteHandle>(cursor, Handled::CursorKind + kRemoteKinds);
    const bool inBlock = h && BlockFresh(*h) && size_t(h->at) + 1 < h->block.size();
    if (inBlock) NextInBlock(*h, record);
    lock.unlock();
    if (inBlock) return OA_OK;
  }
  bool local = false;
  const int32_t status = Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* c = Find<CursorHandle>(cursor);
    if (!c) return int32_t(OA_INVALID_HANDLE);
    local = true;
    return ReadNext(cursor, *c, record);
  });
  if (local) return status;
  if (auto r = Remote(cursor, Handled::CursorKind)) return RemoteNext(*r, record);
  return status;
}

}  // namespace

extern "C" {

// Conditions and sort specs ------------------------------------------------

OAHandle OAMakeNewCondition(OAString fieldName, int32_t op, const OAField* value, int32_t compareAgainst) {
  return Call(OA_NULL_HANDLE, [&] {
    if (!fieldName || !value) return OA_NULL_HANDLE;
    auto condition = std::make_shared<Condition>();
    condition->field = In(fieldName);
    condition->op = op;
    condition->valueType = value->type;
    condition->value = RawValue(*value);
    switch (compareAgainst) {
      case ovapicmpaValue: condition->kind = Condition::Compare; break;
      case ovapicmpaRegularExpression: condition->kind = Condition::Match; break;
      case ovapicmpaField: condition->kind = Condition::CompareFields; break;
      default: return OA_NULL_HANDLE;
    }
    // A pattern or a field name is a text; anything else does not fit when used.
    if (condition->kind != Condition::Compare && value->type != OA_TYPE_STRING) condition->value = QVariant();
    return AddCondition(std::move(condition));
  });
}

OAHandle OAMakeContainsFieldAsCondition(OAString indexName, OAHandle subCondition, int32_t doesNotContain) {
  return Call(OA_NULL_HANDLE, [&] {
    std::shared_ptr<const Condition> sub;
    if (subCondition != OA_NULL_HANDLE && !(sub = TakeCondition(subCondition))) return OA_NULL_HANDLE;
    if (!indexName) return OA_NULL_HANDLE;
    auto condition = std::make_shared<Condition>();
    condition->kind = Condition::Contains;
    condition->field = In(indexName);
    condition->negate = doesNotContain != ovapiFalse;
    condition->left = std::move(sub);
    return AddCondition(std::move(condition));
  });
}

OAHandle OAMakeANDConditions(OAHandle left, OAHandle right) { return Combine(Condition::And, left, right); }
OAHandle OAMakeORConditions(OAHandle left, OAHandle right) { return Combine(Condition::Or, left, right); }

OAString OAGetConditionAsString(OAHandle condition) {
  return Call(nullptr, [&]() -> OAString {
    auto* c = Find<ConditionHandle>(condition);
    return c ? c->Fresh().Text(c->condition->Text()) : nullptr;
  });
}

int32_t OAReleaseCondition(OAHandle condition) {
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return Release<ConditionHandle>(condition); });
}

OAHandle OAGetNewSortHandle(void) {
  return Call(OA_NULL_HANDLE, [] { return Add(std::make_unique<SortHandle>(), Handled::SortKind); });
}

int32_t OASetFilterCondition(OAHandle sort, OAHandle condition) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* s = Find<SortHandle>(sort);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    if (condition == OA_NULL_HANDLE) {
      s->spec.filter.reset();
      return int32_t(OA_OK);
    }
    auto* c = Find<ConditionHandle>(condition);
    if (!c) return int32_t(OA_INVALID_HANDLE);
    s->spec.filter = c->condition;
    return int32_t(OA_OK);
  });
}

int32_t OAAddSortField(OAHandle sort, OAString fieldName, int32_t order) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* s = Find<SortHandle>(sort);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    if (!fieldName || (order != ovapisoAscending && order != ovapisoDescending)) return int32_t(OA_UNDEFINED);
    s->spec.sortFields.emplace_back(In(fieldName), order);
    return int32_t(OA_OK);
  });
}

int32_t OAAddDistinctField(OAHandle sort, OAString fieldName) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* s = Find<SortHandle>(sort);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    if (!fieldName) return int32_t(OA_UNDEFINED);
    s->spec.distinctFields << In(fieldName);
    return int32_t(OA_OK);
  });
}

int32_t OAReleaseSortHandle(OAHandle sort) {
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return Release<SortHandle>(sort); });
}

// Cursors ---------------------------------------------------------------------------

OAHandle OACreateCursor(OAHandle transaction, OAString className, const OAString* fieldNames, int32_t count,
                        OAString indexName, OAHandle sort) {
  if (auto r = Remote(transaction, Handled::TransactionKind)) {
    bool ok = true;
    const QCborValue sortArg = SortArg(sort, ok);
    if (!ok) {
      t_lastCursorError = OA_INVALID_HANDLE;
      return OA_NULL_HANDLE;
    }
    if (count < 0 || (count > 0 && !fieldNames) ||
        std::any_of(fieldNames, fieldNames + std::max(count, 0), [](OAString n) { return n == nullptr; })) {
      t_lastCursorError = OA_UNDEFINED;
      return OA_NULL_HANDLE;
    }
    const std::optional<QCborArray> result = r->Ask(
        "OACreateCursor", {r->id, TextArg(className), TextsArg(fieldNames, count), TextArg(indexName), sortArg});
    return RemoteCursor(*r, result, count);
  }
  return MakeCursor(transaction, fieldNames, count,
                    [&](TransactionHandle& t, const QStringList& names, std::unique_ptr<Cursor>& cursor) {
                      const Schema& schema = *t.session->database->Meta();
                      const ClassDef* cls = schema.Class(In(className));
                      if (!cls) return int32_t(OA_UNDEFINED);
                      Query query;
                      std::vector<FieldPath> fields;
                      int32_t status = QueryOf(schema, *cls, indexName, sort, query);
                      if (status == OA_OK) status = PathsOf(schema, *cls, names, fields);
                      Cursor::Restriction visible;
                      if (status == OA_OK) status = Secure(*t.session, *cls, query, fields, visible);
                      if (status == OA_OK)
                        cursor = std::make_unique<Cursor>(t.transaction, std::move(query), std::move(fields),
                                                          std::move(visible));
                      return status;
                    });
}

OAHandle OACreateChildCursor(int32_t parentRecordId, OAHandle transaction, OAString indexName, OAString className,
                             const OAString* fieldNames, int32_t count, OAHandle sort) {
  if (auto r = Remote(transaction, Handled::TransactionKind)) {
    bool ok = true;
    const QCborValue sortArg = SortArg(sort, ok);
    if (!ok || count < 0 || (count > 0 && !fieldNames) ||
        std::any_of(fieldNames, fieldNames + std::max(count, 0), [](OAString n) { return n == nullptr; })) {
      t_lastCursorError = ok ? int32_t(OA_UNDEFINED) : int32_t(OA_INVALID_HANDLE);
      return OA_NULL_HANDLE;
    }
    const std::optional<QCborArray> result =
        r->Ask("OACreateChildCursor", {parentRecordId, r->id, TextArg(indexName), TextArg(className),
                                       TextsArg(fieldNames, count), sortArg});
    return RemoteCursor(*r, result, count);
  }
  return MakeCursor(transaction, fieldNames, count,
                    [&](TransactionHandle& t, const QStringList& names, std::unique_ptr<Cursor>& cursor) {
                      const Schema& schema = *t.session->database->Meta();
                      const auto parent = t.transaction->Read(parentRecordId);
                      if (!parent || !t.session->MayRead(*parent->cls)) return int32_t(OA_RECORD_NOT_FOUND);
                      const ClassDef* chainClass = nullptr;
                      auto chain = schema.ResolveIndexChain(parent->cls, In(indexName), &chainClass);
                      if (!chain) return int32_t(OA_NO_SUCH_INDEX);
                      const ClassDef* cls = chainClass;
                      if (!In(className).isEmpty()) {
                        cls = schema.Class(In(className));
                        if (!cls || !cls->IsA(chainClass)) return int32_t(OA_UNDEFINED);
                      }
                      Query query;
                      std::vector<FieldPath> fields;
                      int32_t status = QueryOf(schema, *cls, nullptr, sort, query);
                      if (status == OA_OK) status = PathsOf(schema, *cls, names, fields);
                      if (status != OA_OK) return status;
                      // The members as the transaction has them at each search.
                      Cursor::Restriction members = [chain = std::move(*chain), parentRecordId](Transaction& trn) {
                        auto p = std::make_unique<Predicate>();
                        p->kind = Predicate::IdIn;
                        const auto ids = trn.ChainMembers(chain, parentRecordId);
                        p->ids = std::make_shared<std::unordered_set<int32_t>>(ids.begin(), ids.end());
                        return p;
                      };
                      if ((status = Secure(*t.session, *cls, query, fields, members)) != OA_OK) return status;
                      cursor = std::make_unique<Cursor>(t.transaction, std::move(query), std::move(fields),
                                                        std::move(members));
                      return int32_t(OA_OK);
                    });
}

int32_t OAGetLastCursorError(void) { return t_lastCursorError; }

int32_t OACursorSetUserData(OAHandle cursor, void* userData) { return SetUserData<CursorHandle>(cursor, userData); }

int32_t OASetFetchBuffer(OAHandle cursor, int32_t rows) {
  if (auto r = Remote(cursor, Handled::CursorKind)) {
    OnRemote(*r, r->kind, [&](RemoteHandle& h) {
      if (rows > 0) h.fetch = std::min(rows, 100000);
      return 0;
    });
    return r->Status("OASetFetchBuffer", {r->id, rows});
  }
  return CursorCall(cursor, [&](CursorHandle& c) {
    c.cursor->SetFetchSize(rows);
    return OA_OK;
  });
}

int32_t OAReleaseCursor(OAHandle cursor) {
  if (Remote(cursor, Handled::CursorKind)) return ReleaseRemote(cursor, Handled::CursorKind, "OAReleaseCursor");
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return ReleaseHolding<CursorHandle>(cursor); });
}

int32_t OAGetCount(OAHandle cursor) {
  if (auto r = Remote(cursor, Handled::CursorKind)) return r->Status("OAGetCount", {r->id}, -1);
  return Call(int32_t(-1), [&] {
    auto* c = Find<CursorHandle>(cursor);
    return c ? c->cursor->Count() : -1;
  });
}

int32_t OAGetCurrentValues(OAHandle cursor, OARecordValues* record) {
  if (auto r = Remote(cursor, Handled::CursorKind)) {
    if (!record) return OA_UNDEFINED;
    const bool served = OnRemote(*r, r->kind, [&](RemoteHandle& h) {
      if (!BlockFresh(h)) return false;
      FillRemote(h, record);
      return true;
    });
    if (served) return OA_OK;
    SyncRemote(*r);
    const std::optional<QCborArray> result = r->Ask("OAGetCurrentValues", {r->id});
    if (!result || result->isEmpty()) return OA_COMMUNICATION_EXCEPTION;
    const int32_t status = int32_t(result->at(0).toInteger());
    if (status != OA_OK || result->size() != 4) return status;
    return OnRemote(*r, r->kind, [&](RemoteHandle& h) {
      h.block.assign(1, {int32_t(result->at(1).toInteger()), result->at(2).toInteger(), OA_INVALID_RECORD_SEQUENCE, 0});
      for (const QCborValue& f : result->at(3).toArray())
        if (!remote::FieldFromCbor(f, h.blockValues.emplace_back(), h.blockTexts, LibraryUsesWideStrings()))
          return int32_t(OA_COMMUNICATION_EXCEPTION);
      h.at = 0;
      BlockRead(h);
      FillRemote(h, record);
      return int32_t(OA_OK);
    });
  }
  return CursorCall(cursor, [&](CursorHandle& c) { return record ? ReadCurrent(c, record) : int32_t(OA_UNDEFINED); });
}

int32_t OAGetCurrentRecordPos(OAHandle cursor) {
  if (auto r = Remote(cursor, Handled::CursorKind)) {
    const auto where = RemoteMove(*r, 6, 0);
    return where ? int32_t(where->at(2).toInteger()) : int32_t(OA_INVALID_RECORD_SEQUENCE);
  }
  return Call(int32_t(OA_INVALID_RECORD_SEQUENCE), [&] {
    auto* c = Find<CursorHandle>(cursor);
    return c ? c->cursor->Position() : int32_t(OA_INVALID_RECORD_SEQUENCE);
  });
}

int32_t OAGetCurrentRecordID(OAHandle cursor) {
  if (auto r = Remote(cursor, Handled::CursorKind)) {
    const int32_t id = OnRemote(*r, r->kind, [](RemoteHandle& h) { return h.at >= 0 ? h.block[size_t(h.at)].id : 0; });
    if (id > 0) return id;
    const auto where = RemoteMove(*r, 6, 0);
    return where ? int32_t(where->at(1).toInteger()) : int32_t(OA_INVALID_RECORD_ID);
  }
  return Call(int32_t(OA_INVALID_RECORD_ID), [&] {
    auto* c = Find<CursorHandle>(cursor);
    return c ? c->cursor->CurrentId() : int32_t(OA_INVALID_RECORD_ID);
  });
}

// A move of a cursor of a server process: its status.
#define OV_REMOTE_MOVE(what, argument)                                                      \
  if (auto r = Remote(cursor, Handled::CursorKind)) {                                       \
    const auto moved = RemoteMove(*r, what, argument);                                      \
    return moved ? int32_t(moved->at(0).toInteger()) : int32_t(OA_COMMUNICATION_EXCEPTION); \
  }

int32_t OAGotoFirst(OAHandle cursor) {
  OV_REMOTE_MOVE(0, 0)
  return CursorCall(cursor, [](CursorHandle& c) { return c.cursor->First(); });
}
int32_t OAGotoLast(OAHandle cursor) {
  OV_REMOTE_MOVE(1, 0)
  return CursorCall(cursor, [](CursorHandle& c) { return c.cursor->Last(); });
}
int32_t OAGotoNext(OAHandle cursor) {
  OV_REMOTE_MOVE(2, 0)
  return CursorCall(cursor, [](CursorHandle& c) { return c.cursor->Next(); });
}
int32_t OAGotoPrevious(OAHandle cursor) {
  OV_REMOTE_MOVE(3, 0)
  return CursorCall(cursor, [](CursorHandle& c) { return c.cursor->Previous(); });
}

int32_t OAGetNextRecord(OAHandle cursor, OARecordValues* record) {
  // The next of the records this thread's last read found ahead, while no
  // one else took the lock since. The rest lies apart, so that this path sets
  // up no more than it needs.
  ReadAhead& ahead = g_ahead;
  void* const me = __builtin_thread_pointer();
  if (cursor != OA_NULL_HANDLE && record && ahead.reader.load(std::memory_order_relaxed) == me &&
      ahead.handle.load(std::memory_order_relaxed) == cursor) {
    static ReentrantLock& lock = EmbeddedServer::Instance().Mutex();
    // Taken and let go by hand: nothing between can throw.
    lock.lock();
    if (lock.Takes() == ahead.takes + 1 && ahead.reader.load(std::memory_order_relaxed) == me &&
        ahead.handle.load(std::memory_order_relaxed) == cursor && ahead.next < ahead.run.count &&
        ahead.wide == LibraryUsesWideStrings()) {
      ahead.takes = lock.Takes();
      const size_t next = ahead.next++;
      ahead.cursor->cursor->Skip(1, ahead.run.fields, ahead.answer->read);
      record->recordId = ahead.run.ids[next];
      record->values = ahead.run.values + next * ahead.run.fields;
      record->version = ahead.run.versions[next];
      lock.unlock();
      return OA_OK;
    }
    lock.unlock();
  }
  return NextRecordFound(cursor, record);
}

int32_t OAGetPreviousRecord(OAHandle cursor, OARecordValues* record) {
  if (auto r = Remote(cursor, Handled::CursorKind)) {
    const auto moved = RemoteMove(*r, 3, 0);
    if (!moved) return OA_COMMUNICATION_EXCEPTION;
    if (moved->at(0).toInteger() != OA_OK) return OA_OUT_OF_BOUNDS;
    return OAGetCurrentValues(cursor, record);
  }
  return CursorCall(cursor, [&](CursorHandle& c) { return MoveAndRead(c, record, &Cursor::Previous); });
}

int32_t OAGotoRecordID(OAHandle cursor, int32_t recordId) {
  OV_REMOTE_MOVE(4, recordId)
  return CursorCall(cursor, [&](CursorHandle& c) { return c.cursor->GoToId(recordId); });
}

int32_t OAGoto(OAHandle cursor, int32_t sequence) {
  OV_REMOTE_MOVE(5, sequence)
  return CursorCall(cursor, [&](CursorHandle& c) { return c.cursor->GoTo(sequence); });
}

int32_t OAGotoFirstMatch(OAHandle cursor, OAHandle condition) {
  if (auto r = Remote(cursor, Handled::CursorKind)) {
    bool ok = true;
    const QCborValue where = ConditionHandleArg(condition, ok);
    if (!ok || condition == OA_NULL_HANDLE) return OA_INVALID_HANDLE;
    SyncRemote(*r);
    return r->Status("OAGotoFirstMatch", {r->id, where});
  }
  return CursorCall(cursor, [&](CursorHandle& c) {
    auto* cond = Find<ConditionHandle>(condition);
    if (!cond) return int32_t(OA_INVALID_HANDLE);
    int32_t status = OA_OK;
    const auto predicate = Predicate::Bind(*c.session->database->Meta(), c.cursor->Class(), *cond->condition, status);
    if (predicate && HidesPredicate(*c.session, c.cursor->Class(), *predicate)) return int32_t(OA_INVALID_CONDITION);
    return predicate ? c.cursor->GoToFirstMatch(*predicate) : status;
  });
}

int32_t OASetCurrentValues(OAHandle cursor, const OAFieldEx* values, int32_t count) {
  return OASetCurrentValuesAsRead(cursor, values, count, 0);
}

int32_t OASetCurrentValuesAsRead(OAHandle cursor, const OAFieldEx* values, int32_t count, int64_t readVersion) {
  if (auto r = Remote(cursor, Handled::CursorKind)) {
    if (count < 0 || (count > 0 && !values)) return OA_UNDEFINED;
    SyncRemote(*r);
    return r->Status("OASetCurrentValuesAsRead", {r->id, ValuesArg(values, count), qint64(readVersion)});
  }
  return CursorCall(cursor, [&](CursorHandle& c) {
    const ClassDef* cls = c.cursor->CurrentClass();
    if (!cls) return int32_t(OA_RECORD_NOT_FOUND);
    FieldValueList changes;
    const int32_t status = ValuesOf(*cls, values, count, changes);
    return status == OA_OK ? c.cursor->SetValues(changes, readVersion) : status;
  });
}

int32_t OAInsertNewRecord(OAHandle cursor, const OAFieldEx* values, int32_t count, OAString, int32_t* recordId) {
  if (recordId) *recordId = OA_INVALID_RECORD_ID;
  if (auto r = Remote(cursor, Handled::CursorKind)) {
    if (count < 0 || (count > 0 && !values)) return OA_UNDEFINED;
    SyncRemote(*r);
    const std::optional<QCborArray> result = r->Ask("OAInsertNewRecord", {r->id, ValuesArg(values, count)});
    if (!result || result->size() != 2) return OA_COMMUNICATION_EXCEPTION;
    if (recordId) *recordId = int32_t(result->at(1).toInteger());
    return int32_t(result->at(0).toInteger());
  }
  return CursorCall(cursor, [&](CursorHandle& c) {
    FieldValueList fields;
    int32_t status = ValuesOf(c.cursor->Class(), values, count, fields);
    if (status != OA_OK) return status;
    int32_t id = OA_INVALID_RECORD_ID;
    status = c.cursor->Insert(fields, id);
    if (recordId) *recordId = id;
    return status;
  });
}

int32_t OADeleteCurrentRecord(OAHandle cursor) {
  if (auto r = Remote(cursor, Handled::CursorKind)) {
    SyncRemote(*r);
    return r->Status("OADeleteCurrentRecord", {r->id});
  }
  return CursorCall(cursor, [](CursorHandle& c) { return c.cursor->DeleteCurrent(); });
}

int32_t OACursorIDCompare(OAHandle cursor, int32_t recordId1, int32_t recordId2) {
  if (auto r = Remote(cursor, Handled::CursorKind)) return r->Status("OACursorIDCompare", {r->id, recordId1, recordId2}, ovapicmpInvalid);
  return Call(int32_t(ovapicmpInvalid), [&] {
    auto* c = Find<CursorHandle>(cursor);
    return c ? c->cursor->CompareIds(recordId1, recordId2) : int32_t(ovapicmpInvalid);
  });
}

}  // extern "C"

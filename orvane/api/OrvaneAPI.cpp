// The client library's functions over the embedded server. Handles are ids of
// the library's handle table; each names a heap object of one kind that also
// keeps, per calling thread, what the last call on it answered. Every call
// runs under the server's lock, the one lock it takes (the table has none of
// its own), and catches everything: a C caller sees a null handle, a null
// string, an empty list or a status, never an exception.

#include "orvane/api/OrvaneAPI.h"

#include <QtCore/QVarLengthArray>
#include <cstring>
#include <deque>
#include <map>
#include <thread>
#include <unordered_map>

#include "orvane/server/Administration.h"
#include "orvane/server/Batch.h"
#include "orvane/server/Condition.h"
#include "orvane/server/Cursor.h"
#include "orvane/server/OutValue.h"
#include "orvane/server/Scenarios.h"
#include "orvane/server/Security.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Services.h"
#include "orvane/server/Transaction.h"
#include "platform/com/HandleTable.h"

using namespace orvane;

namespace {

// What one call answered: kept until the next call on the handle from the thread.
struct Answer {
  // Holds the characters that strings and the text fields below point to. The lists and the arena
  // belong together and are emptied together by Clear.
  TextArena texts;
  std::vector<OAString> strings;
  std::vector<OAField> fields;
  // Also carries handles: OAGetInstanciatedSignals stores them here and hands the same memory out
  // as handles.
  std::vector<int32_t> integers;
  std::vector<OAError> errors;
  std::vector<OAFieldDescription> descriptions;
  // The cursor values the last record read points into.
  Cursor::Read read;

  // Puts a copy of the text into the arena in the width the library uses at this moment. A null
  // QString answers a null pointer while an empty one answers an empty text, and several calls use
  // that difference to tell unknown from empty.
  OAString Text(const QString& text) {
    if (text.isNull()) return nullptr;
    if (LibraryUsesWideStrings()) return texts.PutWide(text);
    return texts.PutUtf8(text);
  }
  // Appends to strings and counts the whole list, so it belongs on an answer just emptied by
  // Fresh. Null entries become empty texts, which lets a caller walk the list without testing for
  // null. An empty list answers a null pointer with a count of 0.
  const OAString* Texts(const QStringList& list, int32_t* count) {
    for (const QString& t : list) strings.push_back(Text(t.isNull() ? QStringLiteral("") : t));
    if (count) *count = int32_t(strings.size());
    return strings.empty() ? nullptr : strings.data();
  }
  // Converts one value to the form of the C interface, with its text or bytes put into this
  // answer's arena.
  OAField Field(int32_t type, const QVariant& value) {
    return OutField(type, value, texts, LibraryUsesWideStrings());
  }
  OAField Field(int32_t type, const StoredValue& value) {
    return OutField(type, value, texts, LibraryUsesWideStrings());
  }

  // Empties it for the next answer, keeping the room it took.
  void Clear() {
    texts.Clear();
    strings.clear();
    fields.clear();
    integers.clear();
    errors.clear();
    descriptions.clear();
    // Lets go of the run of cursor records this answer held; the values handed out from that run
    // must not be used afterwards.
    read = {};
  }
};

// Answer stores of released handles, kept for their room (under the server's
// lock); never destroyed, so that a handle released at exit still finds it.
std::vector<std::unique_ptr<Answer>>& SpareAnswers() {
  static auto* spare = new std::vector<std::unique_ptr<Answer>>;
  return *spare;
}

// The base of everything a handle can name. Its generation ties the object to one run of the
// server, and its answer stores give each calling thread its own results, so two threads using one
// handle do not overwrite each other's texts. The destructor is virtual because derived handles
// release further things; the answer stores go back to the spares only after the derived
// destructor has run.
struct Handled {
  enum Kind : uint32_t {
    // The kinds count up from this value, so ObjectKind is 0x4F410005. A new kind added at the end
    // leaves the others unchanged. Find pairs each kind with one struct.
    ServerKind = 0x4F410001,
    MetaKind,
    SessionKind,
    TransactionKind,
    ObjectKind,
    ConditionKind,
    SortKind,
    CursorKind,
    ServiceKind,
    SignalKind,
    BatchKind
  };
  virtual ~Handled() {
    GiveBack(std::move(m_first));
    for (auto& [thread, answer] : m_others) GiveBack(std::move(answer));
  }
  // Made by a call, under the lock of the running server.
  const uint64_t generation = EmbeddedServer::Instance().GenerationHeld();
  // Belongs to the caller. The library stores the pointer and never looks at what it points to.
  void* userData = nullptr;
  // The answer store of this thread, emptied for a new call.
  Answer& Fresh() {
    // Every pointer this thread got from an earlier answer of the handle dies here. Callers
    // therefore check their arguments first and call Fresh only when they are about to fill the
    // answer.
    Answer& answer = Kept();
    answer.Clear();
    return answer;
  }
  // The answer store of this thread as the last call left it.
  Answer& Kept() {
    // The first thread to use the handle gets m_first, which needs no map; any other thread gets
    // its own entry in m_others. A store taken from the spares may still hold the lists of its
    // former handle, as only its read part was reset, so code that uses Kept without Fresh may
    // rely on read alone.
    const std::thread::id thread = std::this_thread::get_id();
    if (!m_first) {
      m_first = TakeSpare();
      m_firstThread = thread;
    }
    // For a thread new to the handle the map makes an empty entry, which the next line fills. If
    // thread A came first and B second, A keeps using m_first and B finds its own entry from then
    // on.
    std::unique_ptr<Answer>& answer = m_firstThread == thread ? m_first : m_others[thread];
    if (!answer) answer = TakeSpare();
    return *answer;
  }

 private:
  static std::unique_ptr<Answer> TakeSpare() {
    auto& spare = SpareAnswers();
    if (spare.empty()) return std::make_unique<Answer>();
    // Moved out before pop_back, which would otherwise destroy the store together with its slot.
    std::unique_ptr<Answer> answer = std::move(spare.back());
    spare.pop_back();
    return answer;
  }
  static void GiveBack(std::unique_ptr<Answer> answer) {
    constexpr size_t kSpares = 64;
    // Beyond 64 spares the store is simply destroyed when the parameter goes, which bounds the
    // memory kept after many handles were released.
    if (!answer || SpareAnswers().size() >= kSpares) return;
    answer->read = {};  // the cursor's values go with the cursor
    SpareAnswers().push_back(std::move(answer));
  }

  // The first thread's answers, and those of any other.
  std::unique_ptr<Answer> m_first;
  std::thread::id m_firstThread;
  std::unordered_map<std::thread::id, std::unique_ptr<Answer>> m_others;
};

struct ServerHandle : Handled {
  ~ServerHandle() override;
  std::vector<OAHandle> metas;  // listed once, released with the server
};
struct MetaHandle : Handled {
  // Shared, so the schema stays alive for as long as the caller keeps the meta handle.
  std::shared_ptr<const Schema> schema;
  QString version;
};
struct SessionHandle : Handled {
  ~SessionHandle() override;
  // Transactions, objects, batches and cursors share it with this handle. It may live on after the
  // handle is released, and the destructor marks it as ended for that case.
  std::shared_ptr<Session> session;
  // The handle of the root transaction, made together with the session in OACreateSession. It
  // stays null when logging on failed.
  OAHandle root = OA_NULL_HANDLE;
  const Schema& Meta() const { return *session->database->Meta(); }
};
struct TransactionHandle : Handled {
  std::shared_ptr<Transaction> transaction;
  std::shared_ptr<Session> session;
  bool isRoot = false;  // the session's, released with it
  // How the last start went. OAStartTransaction and StartScenario write it to the parent as well
  // as to the new handle, since a caller who got a null handle can only ask the parent.
  int32_t startError = OA_OK;
  // True from the start of Commit until the progress callbacks have run, a time in which OACommit
  // gives up the server's lock. A second commit on the handle is refused meanwhile.
  bool committing = false;
};
struct ObjectHandle : Handled {
  std::shared_ptr<Transaction> transaction;
  std::shared_ptr<Session> session;
  // Fixed when the handle is made. It points into the schema and is not owned here.
  const ClassDef* cls = nullptr;
  int32_t id = OA_INVALID_RECORD_ID;
  std::optional<qint64> readVersion;  // of the values its last read answered
};
struct BatchHandle : Handled {
  std::shared_ptr<Transaction> transaction;
  std::shared_ptr<Session> session;
  std::unique_ptr<Batch> batch;
  int idPosition = 0;  // of the "id" value in each record
};

struct ConditionHandle : Handled {
  std::shared_ptr<const Condition> condition;
};
struct SortHandle : Handled {
  SortSpec spec;
};
struct CursorHandle : Handled {
  // Owned by this handle alone, while the session is shared and keeps its database open.
  std::unique_ptr<Cursor> cursor;
  std::shared_ptr<Session> session;
};
struct ServiceHandle : Handled {
  // Asks the service to stop but does not wait for it, because handles are destroyed under the
  // server's lock, which the service's thread needs for its steps.
  ~ServiceHandle() override { instance->RequestStop(); }
  std::shared_ptr<ServiceInstance> instance;
  bool isPrivate = false;  // as the schema lists it
};
struct SignalHandle : Handled {
  std::shared_ptr<Signal> signal;
};

// Used under the server's lock only.
THandleTable& Handles() {
  static THandleTable table{THandleTable::OwnerSerialised{}};
  return table;
}

// Each thread sees only the outcome of its own last try. The calls set these to
// OA_COMMUNICATION_EXCEPTION before they enter Call, so that value remains when the server is down
// or something throws before the body sets another.
thread_local int32_t t_lastConnectError = OA_OK;
thread_local int32_t t_lastCursorError = OA_OK;
thread_local int32_t t_lastSessionError = OA_OK;

// The live object of the handle: nullptr when unknown, of another kind or
// made before the server was last stopped or started.
template <class T>
T* Find(OAHandle handle, bool evenDead = false) {
  // Each handle struct needs its line in the list below; without one, kind would be read without
  // having been given a value. The object found belongs to the table and may be used only while
  // the server's lock is held.
  static_assert(std::is_base_of_v<Handled, T>);
  Handled::Kind kind;
  if constexpr (std::is_same_v<T, ServerHandle>) kind = Handled::ServerKind;
  if constexpr (std::is_same_v<T, MetaHandle>) kind = Handled::MetaKind;
  if constexpr (std::is_same_v<T, SessionHandle>) kind = Handled::SessionKind;
  if constexpr (std::is_same_v<T, TransactionHandle>) kind = Handled::TransactionKind;
  if constexpr (std::is_same_v<T, ObjectHandle>) kind = Handled::ObjectKind;
  if constexpr (std::is_same_v<T, ConditionHandle>) kind = Handled::ConditionKind;
  if constexpr (std::is_same_v<T, SortHandle>) kind = Handled::SortKind;
  if constexpr (std::is_same_v<T, CursorHandle>) kind = Handled::CursorKind;
  if constexpr (std::is_same_v<T, ServiceHandle>) kind = Handled::ServiceKind;
  if constexpr (std::is_same_v<T, SignalHandle>) kind = Handled::SignalKind;
  if constexpr (std::is_same_v<T, BatchHandle>) kind = Handled::BatchKind;
  T* object = Handles().FindAs<T>(handle, kind);
  // Every call finds its handles under the lock of the running server.
  return object && (evenDead || object->generation == EmbeddedServer::Instance().GenerationHeld()) ? object : nullptr;
}

template <class T>
OAHandle Add(std::unique_ptr<T> object, Handled::Kind kind) {
  // The table takes the object over; from here on only Release destroys it. The kind must be the
  // one Find pairs with T, or the handle would never be found again.
  return Handles().Add(object.release(), kind);
}

template <class T>
int32_t Release(OAHandle handle) {
  // Dead handles are accepted, so a caller can still free what was made before the server was
  // restarted. The server has to be running again for this, as Call refuses its body otherwise.
  T* object = Find<T>(handle, true);
  if (!object) return OA_INVALID_HANDLE;
  // The handle leaves the table before the object is destroyed. Destructors of some handles
  // release other handles, and during that time this one can no longer be found.
  Handles().Remove(handle);
  delete object;
  return OA_OK;
}

// Releases a handle that holds a session: the session's database closes once
// no session is left on it.
template <class T>
int32_t ReleaseHolding(OAHandle handle) {
  T* object = Find<T>(handle, true);
  // The database is copied out first because the handle, and perhaps the session with it, is gone
  // after Release. CloseIfUnused must come last: asked earlier, it would still find the session
  // that this handle holds. An unknown handle leaves database null, and status carries the error.
  const std::shared_ptr<Database> database = object && object->session ? object->session->database : nullptr;
  const int32_t status = Release<T>(handle);
  if (database) EmbeddedServer::Instance().CloseIfUnused(database);
  return status;
}

ServerHandle::~ServerHandle() {
  // Covers only the metas OAGetAvailableMetas listed. Those from OASearchMeta are the caller's own
  // to release. Sessions are not tied to the server handle and stay.
  for (OAHandle meta : metas) Release<MetaHandle>(meta);
}

SessionHandle::~SessionHandle() {
  // The root cannot be released by the caller, so it goes here. When logging on failed it is still
  // null and Release finds nothing to do.
  Release<TransactionHandle>(root);
  // The session may outlive its handle in transactions; its events end here.
  if (!session) return;
  session->ended = true;
  session->eventHandle = OA_NULL_HANDLE;
  // Subscriptions end with the handle, even if a transaction or an object still keeps the session
  // itself alive.
  session->triggers.clear();
}

QString In(OAString text) {
  // A missing text becomes a null QString, which callers can tell from a given text by isNull.
  if (!text) return {};
  if (LibraryUsesWideStrings()) return QString::fromUtf16(static_cast<const char16_t*>(text));
  return QString::fromUtf8(static_cast<const char*>(text));
}

// A name given to a call, read in place: wide names as they are, short
// ASCII ones through a buffer on the stack, others converted.
class NameIn {
 public:
  // The view may point into this object's own buffer, into m_text or into the caller's memory. It
  // holds only while the object stays where it is and the caller's text lives; use it within the
  // call and keep no copy of the view.
  explicit NameIn(OAString text) {
    if (!text) return;
    if (LibraryUsesWideStrings()) {
      m_view = QStringView(static_cast<const char16_t*>(text));
      return;
    }
    const auto* narrow = static_cast<const unsigned char*>(text);
    size_t n = 0;
    // Copies until the end of the text, a full buffer or the first byte that is not ASCII. ASCII
    // bytes have the same value in UTF-16, so widening each one is the whole conversion.
    for (; narrow[n] && n < sizeof m_buffer / sizeof m_buffer[0]; ++n) {
      if (narrow[n] >= 0x80) break;
      m_buffer[n] = char16_t(narrow[n]);
    }
    // A character left over means the loop stopped early, and the text is converted as a whole. A
    // name of 64 ASCII characters still fits, since the end mark is looked at but not stored; one
    // of 65 leaves narrow[64] set and goes through In.
    if (narrow[n]) {
      m_text = In(text);
      m_view = m_text;
    } else {
      m_view = QStringView(m_buffer, qsizetype(n));
    }
  }
  QStringView View() const { return m_view; }

 private:
  char16_t m_buffer[64];
  QString m_text;
  QStringView m_view;
};

// Runs body under the server's lock while the server is up; failure otherwise.
template <class F>
std::invoke_result_t<F&> Call(std::invoke_result_t<F&> failure, F&& body) {
  // Nearly every entry point goes through here. The lock is held for the whole body, so objects
  // found by Find stay valid until it returns. Any exception, from the body or from saving the
  // scenarios, turns into failure, and a body that throws skips the saving. The type of the result
  // is the body's, which is why bodies returning pointers spell out their return type.
  try {
    EmbeddedServer& server = EmbeddedServer::Instance();
    std::lock_guard lock(server.Mutex());
    if (!server.RunningHeld()) return failure;
    auto result = body();
    server.SaveScenarios();  // the changes of scenarios reach their files with the call
    return result;
  } catch (...) {
    return failure;
  }
}

// The session's class by name, or nullptr.
const ClassDef* ClassOf(SessionHandle* s, OAString name) { return s ? s->Meta().Class(In(name)) : nullptr; }

// Metadata answers, kept for the life of their schema: callers keep them
// (field descriptions above all) beyond their next call and across sessions.
// Each is made on first demand, per string width; lists and texts are kept
// once per content.
class SchemaAnswers {
 public:
  static SchemaAnswers& Of(const std::shared_ptr<const Schema>& schema) {
    // Never destroyed, so answers stay readable even while the process ends. The key is the bare
    // address of the schema, which alone cannot tell a new schema from an old one that lay at the
    // same place.
    static auto* all = new std::map<const Schema*, SchemaAnswers>;
    auto it = all->find(schema.get());
    // The answers of a schema that went and left its address to this one go too.
    if (it != all->end() && (it->second.m_schema.owner_before(schema) || schema.owner_before(it->second.m_schema))) {
      all->erase(it);
      it = all->end();
    }
    if (it == all->end()) {
      // Done only when a schema is first seen: the answers of all schemas no longer in use are
      // freed, and with them the pointers callers still hold from those schemas.
      std::erase_if(*all, [](const auto& entry) { return entry.second.m_schema.expired(); });
      it = all->try_emplace(schema.get(), schema).first;
    }
    return it->second;
  }
  explicit SchemaAnswers(const std::shared_ptr<const Schema>& schema) : m_schema(schema) {}

  OAString Text(const QString& text) {
    Width& w = Current();
    // The same content always answers the same pointer within one width, so repeated questions do
    // not make the arena grow.
    auto it = w.texts.find(text);
    if (it == w.texts.end()) it = w.texts.emplace(text, Put(w, text)).first;
    return it->second;
  }
  const OAString* List(const QStringList& list, int32_t* count) {
    // The content of the list is the key. Classes with equal lists share one answer, and a list
    // that came out differently next time would get a new entry without disturbing the pointers
    // given out before.
    Width& w = Current();
    auto it = w.lists.find(list);
    if (it == w.lists.end()) {
      std::vector<OAString> strings;
      for (const QString& t : list) strings.push_back(Put(w, t.isNull() ? QStringLiteral("") : t));
      it = w.lists.emplace(list, std::move(strings)).first;
    }
    if (count) *count = int32_t(it->second.size());
    return it->second.empty() ? nullptr : it->second.data();
  }
  const OAFieldDescription* Fields(const ClassDef* c, bool withInherited, int32_t* count) {
    Width& w = Current();
    // The class and the choice of inherited fields are both part of the key, since the same class
    // has a different list for each choice.
    auto it = w.fields.find({c, withInherited});
    if (it == w.fields.end()) {
      std::vector<OAFieldDescription> descriptions;
      for (const FieldDef* f : c->fields) {
        // Keeps the order of c->fields and drops those another class owns. OAGetFields walks the
        // fields with the same test to match its own copy, so a change here must be made there
        // too.
        if (!withInherited && f->owner != c) continue;
        descriptions.push_back({Put(w, f->name), f->type, f->required ? ovapiTrue : ovapiFalse, f->accessRoot,
                                f->accessVersion, f->related ? Put(w, f->related->name) : nullptr,
                                f->detailField.isEmpty() ? nullptr : Put(w, f->detailField), f->enumId, f->size});
      }
      it = w.fields.emplace(std::pair(c, withInherited), std::move(descriptions)).first;
    }
    if (count) *count = int32_t(it->second.size());
    return it->second.data();
  }
  const OAField* Default(const FieldDef* f) {
    // The texts and bytes of the value go into the arena of the current width, and the map node
    // does not move, so the pointer holds as long as the schema's answers do.
    Width& w = Current();
    auto it = w.defaults.find(f);
    if (it == w.defaults.end())
      it = w.defaults.emplace(f, OutField(f->type, f->defaultValue, w.arena, LibraryUsesWideStrings())).first;
    return &it->second;
  }
  const int32_t* Values(const EnumDef* e, int32_t* count) {
    // Filled on first demand and not changed afterwards, which keeps the pointer given out valid.
    // Numbers are the same in both string widths, so this list is not kept per width.
    std::vector<int32_t>& values = m_values[e];
    if (values.empty())
      for (const auto& [v, text] : e->texts) values.push_back(v);
    if (count) *count = int32_t(values.size());
    return values.data();
  }

 private:
  // What is kept in one string width; map nodes and arena chunks never move.
  struct Width {
    TextArena arena;
    std::map<QString, OAString> texts;
    std::map<QStringList, std::vector<OAString>> lists;
    std::map<std::pair<const ClassDef*, bool>, std::vector<OAFieldDescription>> fields;
    std::map<const FieldDef*, OAField> defaults;
  };
  // Index 1 holds the wide answers and index 0 the UTF-8 ones. A caller that switches the width
  // gets new texts, while those it already has remain.
  Width& Current() { return m_widths[LibraryUsesWideStrings() ? 1 : 0]; }
  static OAString Put(Width& w, const QString& text) {
    if (text.isNull()) return nullptr;
    if (LibraryUsesWideStrings()) return w.arena.PutWide(text);
    return w.arena.PutUtf8(text);
  }

  // Weak, so that keeping answers does not keep the schema alive; it serves to notice that the
  // schema is gone.
  std::weak_ptr<const Schema> m_schema;
  Width m_widths[2];
  std::map<const EnumDef*, std::vector<int32_t>> m_values;
};

// The passwords of new databases: the file ORVANE_PASSWORDS_FILE names;
// none without it (and then no database can be made).
Passwords SettingPasswords() {
  const QString file = qEnvironmentVariable("ORVANE_PASSWORDS_FILE");
  // A file that yields nothing counts the same as no file. It is read anew for each database made,
  // so a changed file or variable is seen without a restart.
  return file.isEmpty() ? Passwords() : ReadPasswordFile(file, nullptr).value_or(Passwords());
}

// Unlike the Kept of a handle, what is put here lasts as long as the schema and is shared by all
// its sessions. The caller must have checked s for null.
SchemaAnswers& Kept(SessionHandle* s) { return SchemaAnswers::Of(s->session->database->Meta()); }

// A list the session answers about one class: nothing when the session, the
// class or (names answering none) the thing asked for is unknown.
template <class F>
const OAString* ClassList(OAHandle session, OAString className, int32_t* count, F names) {
  // The count is cleared before the lock is taken, so it is 0 on every way out that finds nothing.
  // An empty list also answers null with 0, which means a caller cannot tell it from an unknown
  // class.
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const OAString* {
    auto* s = Find<SessionHandle>(session);
    const ClassDef* c = ClassOf(s, className);
    const std::optional<QStringList> list = c ? names(c) : std::nullopt;
    return list ? Kept(s).List(*list, count) : nullptr;
  });
}

template <class T>
int32_t SetUserData(OAHandle handle, void* userData) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    T* object = Find<T>(handle);
    if (!object) return int32_t(OA_INVALID_HANDLE);
    object->userData = userData;
    return int32_t(OA_OK);
  });
}

int32_t AccessOf(SessionHandle* s, OAString className, bool actualPlan) {
  const ClassDef* cls = ClassOf(s, className);
  // An unknown session or class answers 3, the same number OAGetFields writes for a field that is
  // denied.
  return cls ? s->session->ClassAccess(*cls, actualPlan) : 3;
}

// The value of a record for a field of that type; false when the record's type
// is another. Reserved values that mean none store no value.
bool ValueOf(const OAField& f, int32_t fieldType, QVariant& value) {
  // Types must match exactly and nothing is converted: an integer record for a double field is
  // refused. Only OA_TYPE_NULL fits every field and leaves the value null. A true answer with a
  // null value therefore means that none was given, which is different from false.
  value = QVariant();
  if (f.type == OA_TYPE_NULL) return true;
  if (f.type != fieldType) return false;
  switch (f.type) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_REFERENCE:
      if (f.value.asInt != OA_INVALID_RECORD_ID) value = qint64(f.value.asInt);
      return true;
    case OA_TYPE_DURATION:
      if (f.value.asInt != OA_INVALID_DURATION) value = qint64(f.value.asInt);
      return true;
    // Any number other than 0 is stored as 1, so 5 and 1 become equal values.
    case OA_TYPE_BOOLEAN: value = qint64(f.value.asInt != 0 ? 1 : 0); return true;
    case OA_TYPE_INTEGER:
    case OA_TYPE_ENUMERATED: value = qint64(f.value.asInt); return true;
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG: value = qint64(f.value.asUnsigned); return true;
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: value = f.value.asDouble; return true;
    case OA_TYPE_DATE_TIME:
      if (f.value.asInt64 != OA_INVALID_DATE_TIME) value = qint64(f.value.asInt64);
      return true;
    case OA_TYPE_STRING:
      if (f.value.asString) value = In(f.value.asString);
      return true;
    case OA_TYPE_BINARY:
      // A negative length, or a length without bytes, is refused. Length 0 passes and stores no
      // value.
      if (f.length < 0 || (f.length > 0 && !f.value.asBytes)) return false;
      if (f.length > 0) value = QByteArray(static_cast<const char*>(f.value.asBytes), f.length);
      return true;
    default: return false;
  }
}

// A write's values, kept on the stack.
using FieldValueList = QVarLengthArray<FieldValue, 8>;

// The named values of the records for the class: 0, or -2 for a missing name,
// an unknown field or a value of another type.
int32_t ValuesOf(const ClassDef& cls, const OAFieldEx* records, int32_t count,
                 FieldValueList& values) {
  // Stops at the first bad record and leaves the earlier ones in values, so callers must not use
  // the list unless the answer is OA_OK. Names are looked up in cls, and a record without a name
  // is refused.
  if (count < 0 || (count > 0 && !records)) return OA_UNDEFINED;
  for (int32_t i = 0; i < count; ++i) {
    const FieldDef* field = records[i].name ? cls.Field(NameIn(records[i].name).View()) : nullptr;
    QVariant value;
    if (!field || !ValueOf(records[i].field, field->type, value)) return OA_UNDEFINED;
    values.emplace_back(field, std::move(value));
  }
  return OA_OK;
}

// Runs body with the transaction's writable side: 2079 for the root.
template <class F>
int32_t Write(OAHandle transaction, F&& body) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return int32_t(OA_INVALID_HANDLE);
    ReadWriteTransaction* w = t->transaction->Writable();
    // Having a writable side does not mean that writing was granted: a transaction started
    // read-only has one too. Bodies for which that matters, such as the one in Lock, ask ReadOnly
    // themselves.
    return w ? int32_t(body(*t, *w)) : int32_t(OA_READ_ONLY_GRANTED);
  });
}

int32_t LinkCall(OAHandle transaction, int32_t masterId, OAString linkName, int32_t memberId, bool add) {
  // The one way for both link calls, told apart by add. The transaction is looked up before the
  // name is tested, so a bad handle wins over a null name.
  return Write(transaction, [&](TransactionHandle&, ReadWriteTransaction& w) {
    return linkName ? w.Link(masterId, In(linkName), memberId, add) : int32_t(OA_UNDEFINED);
  });
}

// A condition's value as given, by the record's own type; null for type 13
// and for types that carry none.
QVariant RawValue(const OAField& f) {
  // No field is known yet when a condition is made, so unlike ValueOf this checks no type against
  // a field and keeps reserved values as plain numbers. A null string becomes an empty one; only a
  // record without a usable type gives a null QVariant.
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

// The condition is never changed once it is in a handle. That is why other conditions and sort
// specs can share it without copying.
OAHandle AddCondition(std::shared_ptr<const Condition> condition) {
  auto handle = std::make_unique<ConditionHandle>();
  handle->condition = std::move(condition);
  return Add(std::move(handle), Handled::ConditionKind);
}

// Takes the condition over from its handle, which goes; null for a bad handle.
std::shared_ptr<const Condition> TakeCondition(OAHandle handle) {
  auto* c = Find<ConditionHandle>(handle);
  if (!c) return nullptr;
  // Copied out before the release destroys the handle. A sort spec that was given the same
  // condition keeps its own share and is not affected.
  auto condition = c->condition;
  Release<ConditionHandle>(handle);
  return condition;
}

// Joins two conditions into a new one that owns both sides. Since the left side is taken first and
// its handle goes at once, giving the same handle twice makes the right side fail: the answer is
// null and the condition is lost to the caller.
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
  // Appends in the order of the names and stops at the first bad one, so paths may be partly
  // filled on failure. An empty list of names is fine and adds nothing.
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
  // Fills a query in the order that decides its sorting, and leaves it incomplete on failure. The
  // spec is read through a pointer into the sort handle, which is good only because the lock is
  // held; what the query needs of it is bound or copied here.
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
      // descending runs parallel to sortKeys, so each name added to sortNames needs one entry
      // here. With the sort field Name descending and an index over Code and Date, the keys are
      // Name, Code, Date and the flags true, false, false.
      query.descending.push_back(order == ovapisoDescending);
    }
    distinctNames = spec->distinctFields;
  }
  const QString index = In(indexName);
  // The index only adds ascending keys after those of the spec, so it decides the order among
  // records the spec leaves equal. An empty name means no index, an unknown one ends the call.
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
    // Bind reports a condition that does not fit the class through status, which is what the
    // function returns.
    query.where = Predicate::Bind(schema, cls, *spec->filter, status);
  }
  return status;
}

// A path that reads null from every object: a downcast to a class none is.
FieldPath NullPath(const FieldPath& path) {
  // A single class made once and never destroyed, since paths in living cursors point to it. No
  // schema contains it, so no object can belong to it.
  static const ClassDef* const kNone = new ClassDef;
  FieldPath hidden = path;
  // The step goes first, so reading stops before the hidden field is reached. The type of the path
  // is kept, and the caller gets a null of the type it would have seen.
  hidden.steps.insert(hidden.steps.begin(), PathStep{PathStep::Downcast, nullptr, kNone});
  return hidden;
}

// Whether a bound condition on objects of cls reads a field hidden from the session.
bool HidesPredicate(const Session& session, const ClassDef& cls, const Predicate& p) {
  // Walks the whole tree and answers true as soon as one part reads something hidden. Filtering on
  // such a field would reveal its values through which objects are found, even if the field itself
  // read null.
  switch (p.kind) {
    case Predicate::Compare:
    case Predicate::Match: return session.HidesPath(cls, p.path);
    case Predicate::CompareFields: return session.HidesPath(cls, p.path) || session.HidesPath(cls, p.other);
    case Predicate::And:
    case Predicate::Or:
      return (p.left && HidesPredicate(session, cls, *p.left)) || (p.right && HidesPredicate(session, cls, *p.right));
    case Predicate::Contains:
      // The index itself may be hidden, or the condition on its members may read a hidden field.
      // That inner condition is about objects of the related class, so the check goes on with that
      // class instead of cls.
      return session.Hides(cls, *p.index) ||
             (p.left && p.index->related && HidesPredicate(session, *p.index->related, *p.left));
    // Compares ids only and reads no field.
    case Predicate::IdIn: return false;
  }
  return false;
}

// What the session may not see of a cursor's query over cls: a condition,
// sort or distinct key on a hidden field answers -6; a hidden field reads
// null; objects of classes it may not read are left out.
int32_t Secure(const Session& session, const ClassDef& cls, const Query& query, std::vector<FieldPath>& fields,
               Cursor::Restriction& restriction) {
  // Conditions and keys are refused outright while result fields are only blanked, because the
  // order or the choice of records would give the hidden values away.
  auto hides = [&](const std::vector<FieldPath>& paths) {
    return std::any_of(paths.begin(), paths.end(), [&](const FieldPath& p) { return session.HidesPath(cls, p); });
  };
  if (hides(query.sortKeys) || hides(query.distinctKeys) || (query.where && HidesPredicate(session, cls, *query.where)))
    return OA_INVALID_CONDITION;
  for (FieldPath& path : fields)
    if (session.HidesPath(cls, path)) path = NullPath(path);
  std::vector<const ClassDef*> hidden;
  // Rights are asked for cls and each class below it, as a cursor over a class also reaches
  // objects of its descendants.
  for (const ClassDef* c : cls.SelfAndDescendants())
    if (!session.MayRead(*c)) hidden.push_back(c);
  if (hidden.empty()) return OA_OK;
  // Only the front is tested, which relies on SelfAndDescendants listing cls itself first. If cls
  // may not be read, the set of ids stays empty and the cursor finds nothing.
  const bool none = hidden.front() == &cls;
  // Worked out anew for the transaction it is given, so objects made or destroyed since are taken
  // into account. With an extent of 1, 2, 3, 4 and a hidden class holding 3, the ids left are 1, 2
  // and 4. A restriction passed in, such as the members of a child cursor, is kept and joined by
  // an And.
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
  // Copies the names into the form PathsOf takes; the caller has already made sure that none is
  // null.
  QStringList out;
  for (int32_t i = 0; i < count; ++i) out << In(names[i]);
  return out;
}

// Makes a cursor handle; 0 with the status in t_lastCursorError on failure.
template <class F>
OAHandle MakeCursor(OAHandle transaction, const OAString* names, int32_t count, F&& make) {
  // Shared by both ways of making a cursor. It checks what they have in common, lets make build
  // the cursor and say how it went, and wraps the result in a handle. A count of 0 is allowed and
  // gives a cursor without fields.
  t_lastCursorError = OA_COMMUNICATION_EXCEPTION;
  return Call(OA_NULL_HANDLE, [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) {
      t_lastCursorError = OA_INVALID_HANDLE;
      return OA_NULL_HANDLE;
    }
    // A negative count is clamped for the search of null names, so the range is never walked
    // backwards. The first test alone decides the refusal in that case.
    if (count < 0 || (count > 0 && !names) ||
        std::any_of(names, names + std::max(count, 0), [](OAString n) { return n == nullptr; })) {
      t_lastCursorError = OA_UNDEFINED;
      return OA_NULL_HANDLE;
    }
    std::unique_ptr<Cursor> cursor;
    // make runs under the lock and must fill cursor whenever it answers OA_OK, since a handle is
    // made from it right after.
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
    // The cursor handle passed to body is valid only during the body. A stopped server answers
    // OA_COMMUNICATION_EXCEPTION instead, which tells it from a bad handle.
    auto* c = Find<CursorHandle>(cursor);
    return c ? int32_t(body(*c)) : int32_t(OA_INVALID_HANDLE);
  });
}

// The current record as the thread's answer holds it.
void FillRecord(const CursorHandle& c, const Answer& a, OARecordValues* record) {
  record->recordId = c.cursor->CurrentId();
  // The run holds the fields of several records in one list, and first is where this record
  // starts. Nothing is copied, so the pointer depends on the answer still holding that run.
  record->values = a.read.run->fields.data() + a.read.first;
  record->version = a.read.Version();
}

// The current record into record (when given): id and values, which point
// into the run of records the cursor read it with; the thread's answer holds
// that run until the thread next uses the cursor.
int32_t ReadCurrent(CursorHandle& c, OARecordValues* record) {
  // Kept and not Fresh, because emptying the answer would throw away the run it holds, and
  // ReadNext uses that run to go on without a new read.
  Answer& a = c.Kept();
  const int32_t status = c.cursor->CurrentValues(a.read);
  if (status == OA_OK && record) FillRecord(c, a, record);
  return status;
}

// A move that reads: -4 at the ends.
int32_t MoveAndRead(CursorHandle& c, OARecordValues* record, int32_t (Cursor::*move)()) {
  // Whatever the move answers other than OA_OK becomes OA_OUT_OF_BOUNDS. The record is filled only
  // after a successful move and stays as the caller gave it otherwise.
  if ((c.cursor.get()->*move)() != OA_OK) return OA_OUT_OF_BOUNDS;
  return ReadCurrent(c, record);
}

// The next record; within the run of records the thread read last, its
// values are the next ones there.
int32_t ReadNext(CursorHandle& c, OARecordValues* record) {
  Answer& a = c.Kept();
  // NextInRun does the move and the read in one step when the next record lies in the run this
  // thread already has. Without a record to fill, or at the end of the run, the ordinary move and
  // read follow.
  if (!record || !c.cursor->NextInRun(a.read)) return MoveAndRead(c, record, &Cursor::Next);
  FillRecord(c, a, record);
  return OA_OK;
}

// Administration -------------------------------------------------------------------

// The administration calls take the server's lock themselves.
bool IsServer(OAHandle server) {
  // Only checks the handle; the lock is free again when this returns. The handle may go before the
  // administration call that follows runs, which does no harm as that call is given names and not
  // the handle.
  return Call(false, [&] { return Find<ServerHandle>(server) != nullptr; });
}

// The schema name of the meta; empty for a bad server or meta handle.
QString SchemaNameOf(OAHandle server, OAHandle meta) {
  return Call(QString(), [&] {
    auto* m = Find<MetaHandle>(meta);
    // The name is copied out under the lock so it can be used without it. A server that is down
    // gives the empty text too, and callers then answer OA_INVALID_HANDLE.
    return Find<ServerHandle>(server) && m ? m->schema->Name() : QString();
  });
}

// Scenarios and locks -----------------------------------------------------------

// The scenario the handle stands for; null for other transactions.
Scenario* ScenarioOf(TransactionHandle& t) {
  if (t.isRoot || !(t.transaction->Flags() & (OA_TRN_PERSISTENT | OA_TRN_TWO_PHASE))) return nullptr;
  Scenario* scenario = t.session->database->Scenarios().Find(t.transaction->Name());
  // The name alone is not enough: a scenario may have been destroyed and another made under its
  // name. Comparing the transaction keeps an old handle from acting on the new scenario.
  return scenario && scenario->transaction == t.transaction ? scenario : nullptr;
}

// A new scenario under the actual plan's root.
OAHandle StartScenario(TransactionHandle& parent, int32_t flags, const QString& name) {
  Session& session = *parent.session;
  // Set first, so each early return below leaves the reason with the parent, the only handle the
  // caller has when the answer is null.
  parent.startError = OA_UNDEFINED;
  if (!parent.isRoot || !session.InActualPlan()) return OA_NULL_HANDLE;
  // A session that may only read, or a lock of another session, does not prevent the scenario. It
  // is made read-only instead, and OA_READ_ONLY_GRANTED is left in both handles.
  const bool granted = !session.readOnly && !session.database->Locks().Blocks(session);
  Scenario* scenario = session.database->Scenarios().Create(session, name, flags, !granted);
  if (!scenario) return OA_NULL_HANDLE;
  auto handle = std::make_unique<TransactionHandle>();
  handle->session = parent.session;
  handle->transaction = scenario->transaction;
  handle->startError = parent.startError = granted ? int32_t(OA_OK) : int32_t(OA_READ_ONLY_GRANTED);
  return Add(std::move(handle), Handled::TransactionKind);
}

// Whether another session's lock covers what the commit would write into the
// database (error recorded).
bool LockedOut(TransactionHandle& t, ReadWriteTransaction& w) {
  const Locks& locks = t.session->database->Locks();
  // With a commit target the changes go into another transaction and not into the database, so
  // locks do not matter yet. They are checked when that transaction commits in turn.
  if (locks.Empty() || w.Parent().CommitTarget()) return false;
  bool blocked = locks.Blocks(*t.session);
  // The lock of the whole database was asked above; here come the classes of all changed objects
  // and then the master classes of changed links. Once blocked is true, the remaining entries are
  // passed over without asking.
  w.Changes().objects.ForEach([&](int32_t, const ChangeSet::Object& object) {
    blocked = blocked || locks.Blocks(*t.session, object.cls);
  });
  for (const auto& [key, link] : w.Changes().links) blocked = blocked || locks.Blocks(*t.session, link.masterClass);
  if (blocked) w.AddError(OA_LOCK_REFUSED, 1);
  return blocked;
}

// A lock of the database (no class name) or of a class for the transaction.
int32_t Lock(OAHandle transaction, int32_t seconds, OAString className) {
  return Write(transaction, [&](TransactionHandle& t, ReadWriteTransaction& w) {
    if (w.ReadOnly()) return int32_t(OA_READ_ONLY_GRANTED);
    const ClassDef* cls = className ? t.session->database->Meta()->Class(In(className)) : nullptr;
    // A class name that was given but not found is refused. Without this test cls would be null,
    // which stands for the whole database, and a misspelt name would lock everything.
    if ((className && !cls) || seconds < 0) return int32_t(OA_UNDEFINED);
    // The cast relies on Write having found a writable side, which means the transaction behind
    // the handle is a ReadWriteTransaction.
    return t.session->database->Locks().Lock(std::static_pointer_cast<ReadWriteTransaction>(t.transaction),
                                             t.session, cls, seconds);
  });
}

}  // namespace

extern "C" {

// Applies to the whole library and to every thread, both for texts given and for texts answered.
// Texts already handed out keep the width they were made in.
void OAUseWideStrings(int32_t wide) { SetLibraryUsesWideStrings(wide != 0); }

// Server and schemas -----------------------------------------------------------

OAHandle OAConnectServer(OAString host, OAString serverName) {
  // Set before the lock is taken, so a server that is not running is reported although the body
  // never runs. The host may be null, empty or localhost in any case of letters; the server name
  // must match exactly.
  t_lastConnectError = OA_COMMUNICATION_EXCEPTION;
  return Call(OA_NULL_HANDLE, [&] {
    const QString h = In(host);
    // The embedded server answers on this machine only.
    if (!h.isEmpty() && h.compare(u"localhost", Qt::CaseInsensitive) != 0) {
      t_lastConnectError = OA_INVALID_HOST;
      return OA_NULL_HANDLE;
    }
    if (In(serverName) != u"OrvaneOS20") {
      t_lastConnectError = OA_INVALID_HOST;
      return OA_NULL_HANDLE;
    }
    t_lastConnectError = OA_OK;
    return Add(std::make_unique<ServerHandle>(), Handled::ServerKind);
  });
}

// Reads a value of the calling thread and so takes no lock. It must be called from the thread that
// tried to connect.
int32_t OAGetLastConnectError(void) { return t_lastConnectError; }

int32_t OADisconnectServer(OAHandle server) {
  // Also releases the metas listed for this handle. Sessions opened with it stay usable until they
  // are released themselves.
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return Release<ServerHandle>(server); });
}

int32_t OAServerSetUserData(OAHandle server, void* userData) { return SetUserData<ServerHandle>(server, userData); }

const OAHandle* OAGetAvailableMetas(OAHandle server, int32_t* count) {
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const OAHandle* {
    auto* s = Find<ServerHandle>(server);
    if (!s) return nullptr;
    // Listed once and then answered from the handle, so repeated calls give the same meta handles.
    // Schemas that appear after a first list that was not empty are not added to it. The pointer
    // stays good as long as the server handle, longer than ordinary answers.
    if (s->metas.empty())
      for (const auto& [name, version] : EmbeddedServer::Instance().Schemas()) {
        auto meta = std::make_unique<MetaHandle>();
        meta->schema = EmbeddedServer::Instance().FindSchema(name, version);
        meta->version = version;
        s->metas.push_back(Add(std::move(meta), Handled::MetaKind));
      }
    if (count) *count = int32_t(s->metas.size());
    return s->metas.data();
  });
}

OAString OAGetMetaName(OAHandle meta) {
  return Call(nullptr, [&]() -> OAString {
    auto* m = Find<MetaHandle>(meta);
    return m ? m->Fresh().Text(m->schema->Name()) : nullptr;
  });
}

OAString OAGetMetaVersion(OAHandle meta) {
  return Call(nullptr, [&]() -> OAString {
    auto* m = Find<MetaHandle>(meta);
    return m ? m->Fresh().Text(m->version) : nullptr;
  });
}

OAHandle OASearchMeta(OAHandle server, OAString name, OAString version) {
  return Call(OA_NULL_HANDLE, [&] {
    if (!Find<ServerHandle>(server)) return OA_NULL_HANDLE;
    auto meta = std::make_unique<MetaHandle>();
    meta->version = In(version);
    // Each success makes a new handle, which the caller must release. An unknown schema leaves the
    // pointer null, and the half-made meta is freed on return.
    meta->schema = EmbeddedServer::Instance().FindSchema(In(name), meta->version);
    return meta->schema ? Add(std::move(meta), Handled::MetaKind) : OA_NULL_HANDLE;
  });
}

int32_t OAMetaSetUserData(OAHandle meta, void* userData) { return SetUserData<MetaHandle>(meta, userData); }

int32_t OAReleaseMeta(OAHandle meta) {
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return Release<MetaHandle>(meta); });
}

const OAString* OAGetAvailableServices(OAHandle server, OAHandle meta, int32_t* count, int32_t flag) {
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const OAString* {
    auto* m = Find<MetaHandle>(meta);
    if (!Find<ServerHandle>(server) || !m) return nullptr;
    QStringList names;
    for (const ServiceDef& s : m->schema->Services())
      if (flag == 0 || !s.isPrivate) names << s.name;
    return m->Fresh().Texts(names, count);
  });
}

// Databases ---------------------------------------------------------------------

const OAString* OAGetAvailableDatabases(OAHandle server, OAHandle meta, int32_t* count) {
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const OAString* {
    auto* m = Find<MetaHandle>(meta);
    if (!Find<ServerHandle>(server) || !m) return nullptr;
    return m->Fresh().Texts(EmbeddedServer::Instance().Databases(m->schema->Name()), count);
  });
}

int32_t OACreateEmptyDB(OAHandle server, OAHandle meta, OAString name, OAString languageCode) {
  return Call(OA_COMMUNICATION_EXCEPTION, [&] {
    auto* m = Find<MetaHandle>(meta);
    if (!Find<ServerHandle>(server) || !m) return int32_t(OA_INVALID_HANDLE);
    // The passwords are read at the moment of the call, so they can be set up after the library
    // was loaded.
    return EmbeddedServer::Instance().CreateDatabase(m->schema->Name(), m->version, In(name), In(languageCode),
                                                     SettingPasswords());
  });
}

int32_t OACreateDBFromAsciiFile(OAHandle server, OAHandle meta, OAString name, OAString fileName) {
  return Call(OA_COMMUNICATION_EXCEPTION, [&] {
    auto* m = Find<MetaHandle>(meta);
    if (!Find<ServerHandle>(server) || !m) return int32_t(OA_INVALID_HANDLE);
    return EmbeddedServer::Instance().CreateDatabaseFromText(m->schema->Name(), m->version, In(name), In(fileName),
                                                             SettingPasswords());
  });
}

const OAString* OAGetAvailableTransactions(OAHandle server, OAString dbName, int32_t flag, int32_t* count) {
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const OAString* {
    auto* s = Find<ServerHandle>(server);
    if (!s) return nullptr;
    // An unknown database and one without transactions look the same to the caller: a null list
    // with a count of 0.
    const QStringList names = Administration::RootNames(In(dbName));
    return names.isEmpty() ? nullptr : s->Fresh().Texts(names, count);
  });
}

// Sessions ------------------------------------------------------------------------

OAHandle OACreateSession(OAHandle server, OAString user, OAString password, OAString dbName, OAHandle meta,
                         OAString rootTransactionName) {
  // Logs the user on and builds two handles, the session's and that of its root transaction. As
  // with connecting, the error is set before the lock is taken so that a stopped server is
  // reported.
  t_lastSessionError = OA_COMMUNICATION_EXCEPTION;
  return Call(OA_NULL_HANDLE, [&] {
    auto* m = Find<MetaHandle>(meta);
    if (!Find<ServerHandle>(server) || !m) {
      t_lastSessionError = OA_INVALID_HANDLE;
      return OA_NULL_HANDLE;
    }
    auto handle = std::make_unique<SessionHandle>();
    const QString root = In(rootTransactionName);
    t_lastSessionError = EmbeddedServer::Instance().LogOn(In(dbName), m->schema->Name(), In(user), In(password),
                                                          root, handle->session);
    // The session handle is destroyed here without a root, and its destructor allows for that.
    if (t_lastSessionError != OA_OK) return OA_NULL_HANDLE;
    auto trn = std::make_unique<TransactionHandle>();
    trn->session = handle->session;
    // When the root name is that of a scenario, the session works on a view of that scenario's
    // transaction. Otherwise its root stands on the database itself.
    if (Scenario* scenario = handle->session->database->Scenarios().Find(handle->session->rootName))
      trn->transaction = std::make_shared<ScenarioView>(scenario->transaction);
    else
      trn->transaction = std::make_shared<RootTransaction>(handle->session->database, QStringLiteral("Root"));
    // Makes OAReleaseTransaction refuse this handle; it goes with the session.
    trn->isRoot = true;
    handle->root = Add(std::move(trn), Handled::TransactionKind);
    // The reference is taken before the handle is moved into the table, as handle is empty
    // afterwards. The session needs to know its own handle because events are sent under it.
    Session& session = *handle->session;
    return session.eventHandle = Add(std::move(handle), Handled::SessionKind);
  });
}

int32_t OAGetLastSessionError(void) { return t_lastSessionError; }

int32_t OASessionSetUserData(OAHandle session, void* userData) { return SetUserData<SessionHandle>(session, userData); }

int32_t OAChangeSessionLanguage(OAHandle session, OAString languageCode) {
  return Call(OA_COMMUNICATION_EXCEPTION, [&] {
    auto* s = Find<SessionHandle>(session);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    const QString code = In(languageCode);
    // Exactly three ASCII letters are accepted and kept in capitals: eng becomes ENG, while en and
    // e1g are refused and leave the language as it was.
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](QChar c) { return c.isLetter() && c.unicode() < 128; }))
      return int32_t(OA_UNDEFINED);
    s->session->language = code.toUpper();
    return int32_t(OA_OK);
  });
}

// Registering waits for the handle's running callback, so it runs outside the
// server's lock: the callback may be calling the library at that moment.
int32_t OAReleaseSession(OAHandle session) {
  // Only looks whether the handle exists, dead ones included. The lock is given up before
  // Unregister, and if another thread releases the session in between, ReleaseHolding below
  // answers OA_INVALID_HANDLE.
  const int32_t status = Call(OA_COMMUNICATION_EXCEPTION, [&] {
    return Find<SessionHandle>(session, true) ? int32_t(OA_OK) : int32_t(OA_INVALID_HANDLE);
  });
  if (status != OA_OK) return status;
  EmbeddedServer::Instance().Events().Unregister(session);
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return ReleaseHolding<SessionHandle>(session); });
}

int32_t OARegisterEventCallback(OAHandle handle, OAEventCallback callback, void* userData) {
  const int32_t status = Call(OA_COMMUNICATION_EXCEPTION, [&] {
    // A dead session may still be unregistered.
    if (handle != OA_NULL_HANDLE && !Find<SessionHandle>(handle, callback == nullptr))
      return int32_t(OA_INVALID_HANDLE);
    return int32_t(OA_OK);
  });
  // The null handle is accepted without a session behind it, while any other must be a session. A
  // null callback is how a registration is taken back.
  if (status == OA_OK) EmbeddedServer::Instance().Events().Register(handle, callback, userData);
  return status;
}

// Metadata -------------------------------------------------------------------------

int32_t OAGetClassID(OAHandle session, OAString className) {
  return Call(int32_t(OA_INVALID_CLASS_ID), [&] {
    const ClassDef* c = ClassOf(Find<SessionHandle>(session), className);
    // Find and ClassOf both pass a null on, so a bad handle and an unknown name end in the same
    // answer.
    return c ? c->id : OA_INVALID_CLASS_ID;
  });
}

OAString OAGetClassName(OAHandle session, int32_t classId) {
  return Call(nullptr, [&]() -> OAString {
    auto* s = Find<SessionHandle>(session);
    const ClassDef* c = s ? s->Meta().Class(classId) : nullptr;
    return c ? Kept(s).Text(c->name) : nullptr;
  });
}

OAString OAGetBaseClass(OAHandle session, OAString className) {
  return Call(nullptr, [&]() -> OAString {
    auto* s = Find<SessionHandle>(session);
    const ClassDef* c = ClassOf(s, className);
    if (!c) return nullptr;
    // A class without a parent answers an empty text, and null is left for an unknown class or
    // session.
    return Kept(s).Text(c->parent ? c->parent->name : QStringLiteral(""));
  });
}

int32_t OAIsDescendentOf(OAHandle session, OAString x, OAString y) {
  return Call(int32_t(ovapiFalse), [&] {
    auto* s = Find<SessionHandle>(session);
    const ClassDef *a = ClassOf(s, x), *b = ClassOf(s, y);
    return int32_t(a && b && a->IsA(b) ? ovapiTrue : ovapiFalse);
  });
}

int32_t OAGetClassFlags(OAHandle session, OAString className) {
  return Call(int32_t(0), [&] {
    const ClassDef* c = ClassOf(Find<SessionHandle>(session), className);
    // An unknown class answers 0 as well, so the result alone does not show that the class exists.
    return c ? c->flags : 0;
  });
}

const OAString* OAGetTableNames(OAHandle session, int32_t* count) {
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const OAString* {
    auto* s = Find<SessionHandle>(session);
    if (!s) return nullptr;
    QStringList names;
    for (const auto& c : s->Meta().Classes()) names << c->name;
    return Kept(s).List(names, count);
  });
}

const OAString* OAGetDescendents(OAHandle session, OAString className, int32_t* count) {
  return ClassList(session, className, count, [](const ClassDef* c) -> std::optional<QStringList> {
    QStringList names;
    // Lists direct children only. To see a whole subtree a caller must ask again for each name.
    for (const ClassDef* child : c->children) names << child->name;
    return names;
  });
}

const OAString* OAGetGlobalIndexes(OAHandle session, OAString className, int32_t* count) {
  return ClassList(session, className, count, [](const ClassDef* c) -> std::optional<QStringList> {
    QStringList names;
    // Goes from the class up through its parents, so an index of a nearer class comes first and
    // hides one of the same name above it. With Orders in the class and ORDERS in its parent, only
    // Orders is listed.
    for (; c; c = c->parent)
      for (const IndexDef& index : c->ownIndexes)
        if (!names.contains(index.name, Qt::CaseInsensitive)) names << index.name;
    return names;
  });
}

const OAString* OAGetIndexFields(OAHandle session, OAString className, OAString indexName, int32_t withInherited,
                                 int32_t* count) {
  return ClassList(session, className, count, [&](const ClassDef* c) -> std::optional<QStringList> {
    const IndexDef* index = c->Index(In(indexName), withInherited != ovapiFalse);
    // An index that is not found gives no list at all.
    return index ? std::optional(index->fields) : std::nullopt;
  });
}

const OAFieldDescription* OAGetFields(OAHandle session, OAString className, int32_t withInherited, int32_t* count) {
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const OAFieldDescription* {
    auto* s = Find<SessionHandle>(session);
    const ClassDef* c = ClassOf(s, className);
    if (!c) return nullptr;
    const OAFieldDescription* fields = Kept(s).Fields(c, withInherited != ovapiFalse, count);
    // Without privileges every session sees the same descriptions, and the shared ones are
    // answered. They last as long as the schema, while the session's own copy below is lost at the
    // next call that empties this thread's answer.
    if (!s->session->privileges) return fields;
    // The session's own: a field it may not read is denied.
    std::vector<OAFieldDescription>& own = s->Fresh().descriptions;
    own.assign(fields, fields + (count ? *count : 0));
    size_t i = 0;  // in the order Fields lists them
    for (const FieldDef* f : c->fields) {
      // The same test that SchemaAnswers::Fields uses. It keeps i on the description of f;
      // skipping differently would mark the wrong fields as denied.
      if (withInherited == ovapiFalse && f->owner != c) continue;
      if (s->session->Hides(*c, *f, true)) own[i].accessRoot = 3;
      if (s->session->Hides(*c, *f, false)) own[i].accessVersion = 3;
      ++i;
    }
    return own.data();
  });
}

const OAField* OAGetFieldDefaultValue(OAHandle session, OAString className, OAString fieldName) {
  return Call(nullptr, [&]() -> const OAField* {
    auto* s = Find<SessionHandle>(session);
    const ClassDef* c = ClassOf(s, className);
    const FieldDef* f = c ? c->Field(In(fieldName)) : nullptr;
    return f ? Kept(s).Default(f) : nullptr;
  });
}

OAString OAGetValueListText(OAHandle session, int32_t enumId, int32_t value) {
  return Call(nullptr, [&]() -> OAString {
    auto* s = Find<SessionHandle>(session);
    const EnumDef* e = s ? s->Meta().Enumeration(enumId) : nullptr;
    // A value the enumeration does not have is answered with null; testing first matters because
    // at would throw.
    if (!e || !e->texts.count(value)) return nullptr;
    return Kept(s).Text(e->texts.at(value));
  });
}

const int32_t* OAGetValueList(OAHandle session, int32_t enumId, int32_t* count) {
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const int32_t* {
    auto* s = Find<SessionHandle>(session);
    const EnumDef* e = s ? s->Meta().Enumeration(enumId) : nullptr;
    return e ? Kept(s).Values(e, count) : nullptr;
  });
}

OAString OAFormatMessage(OAHandle session, int32_t code, int32_t) {
  return Call(nullptr, [&]() -> OAString {
    auto* s = Find<SessionHandle>(session);
    // Kept with the schema, so the text stays valid after later calls on the session. Texts in
    // different languages differ in content and are kept side by side.
    return s ? Kept(s).Text(s->Meta().Message(code, s->session->language)) : nullptr;
  });
}

int32_t OAGetClassRootAccess(OAHandle session, OAString className) {
  return Call(int32_t(3), [&] { return AccessOf(Find<SessionHandle>(session), className, true); });
}

int32_t OAGetClassVersionAccess(OAHandle session, OAString className) {
  return Call(int32_t(3), [&] { return AccessOf(Find<SessionHandle>(session), className, false); });
}

int32_t OASubscribeToTableTriggers(OAHandle session, OAString className, int32_t mask, int32_t) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* s = Find<SessionHandle>(session);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    const ClassDef* c = ClassOf(s, className);
    if (!c) return int32_t(OA_UNDEFINED);
    // Replaces an earlier mask for the class instead of adding to it. Bits other than the three
    // known triggers are dropped.
    s->session->triggers[c] = mask & (OA_TRIGGER_INSERT | OA_TRIGGER_UPDATE | OA_TRIGGER_DELETE);
    return int32_t(OA_OK);
  });
}

int32_t OAUnsubscribeToTableTriggers(OAHandle session, OAString className) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* s = Find<SessionHandle>(session);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    const ClassDef* c = ClassOf(s, className);
    if (!c) return int32_t(OA_UNDEFINED);
    s->session->triggers.erase(c);
    return int32_t(OA_OK);
  });
}

int32_t OAGetServiceAccess(OAHandle session, OAString serviceName, int32_t* rootAccess, int32_t* versionAccess) {
  // Both results start as denied, which is what the caller is left with when the handle or the
  // service is unknown.
  if (rootAccess) *rootAccess = ovapisaDenied;
  if (versionAccess) *versionAccess = ovapisaDenied;
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* s = Find<SessionHandle>(session);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    if (!s->Meta().Service(In(serviceName))) return int32_t(OA_UNDEFINED);
    // Until per-user rights are stored, every user may run every service.
    if (rootAccess) *rootAccess = ovapisaExecutable;
    if (versionAccess) *versionAccess = ovapisaExecutable;
    return int32_t(OA_OK);
  });
}

// Transactions and objects -----------------------------------------------------------

OAHandle OAGetRootTrn(OAHandle session) {
  return Call(OA_NULL_HANDLE, [&] {
    auto* s = Find<SessionHandle>(session);
    // The same handle at each call, owned by the session. The caller does not release it.
    return s ? s->root : OA_NULL_HANDLE;
  });
}

OAString OAGetTransactionName(OAHandle transaction) {
  return Call(nullptr, [&]() -> OAString {
    auto* t = Find<TransactionHandle>(transaction);
    return t ? t->Fresh().Text(t->transaction->Name()) : nullptr;
  });
}

int32_t OAGetFlags(OAHandle transaction) {
  return Call(int32_t(0), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    return t ? t->transaction->Flags() : 0;
  });
}

OAHandle OAStartTransaction(OAHandle parent, int32_t flags, OAString name) {
  return Call(OA_NULL_HANDLE, [&] {
    auto* p = Find<TransactionHandle>(parent);
    if (!p) return OA_NULL_HANDLE;
    // Persistent and two-phase transactions are scenarios with a name that can be found again, and
    // they have rules of their own.
    if (flags & (OA_TRN_PERSISTENT | OA_TRN_TWO_PHASE)) return StartScenario(*p, flags, In(name));
    const ReadWriteTransaction* above = p->transaction->Writable();
    // The read-only flag wins when both are given. Such a transaction counts as one that did not
    // ask to write, so it starts without an error.
    const bool write = (flags & OA_TRN_READ_WRITE) && !(flags & OA_TRN_READ_ONLY);
    // Writing is granted only if it was asked for, the session may write, the transaction above is
    // not read-only itself and no lock of another session is in the way.
    const bool granted = write && !p->session->readOnly && !(above && above->ReadOnly()) &&
                         !p->session->database->Locks().Blocks(*p->session);
    auto handle = std::make_unique<TransactionHandle>();
    handle->session = p->session;
    handle->transaction =
        std::make_shared<ReadWriteTransaction>(p->transaction, p->session, In(name), flags, !granted);
    // A refused write still gives a working handle, only a read-only one. Callers who must write
    // have to ask OAGetStartTransactionError, as the handle alone does not tell.
    handle->startError = write && !granted ? int32_t(OA_READ_ONLY_GRANTED) : int32_t(OA_OK);
    p->startError = handle->startError;
    return Add(std::move(handle), Handled::TransactionKind);
  });
}

int32_t OAGetStartTransactionError(OAHandle transaction) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    // Ask the new handle, or the parent when starting gave a null handle. The value stays until
    // the next start under that handle.
    return t ? t->startError : int32_t(OA_INVALID_HANDLE);
  });
}

int32_t OATransactionSetUserData(OAHandle transaction, void* userData) {
  return SetUserData<TransactionHandle>(transaction, userData);
}

void* OATransactionGetUserData(OAHandle transaction) {
  return Call(static_cast<void*>(nullptr), [&]() -> void* {
    auto* t = Find<TransactionHandle>(transaction);
    return t ? t->userData : nullptr;
  });
}

int32_t OACommit(OAHandle transaction, int32_t mode, int32_t, OACommitProgressCallback callback,
                 int32_t withProgress) {
  // Commits in three stages: the commit itself under the lock, then a wait for the progress
  // callbacks without it, then the clearing of committing under the lock again. started carries
  // over whether the first stage reached the commit, so that the later stages run only for the
  // call that began it.
  const bool report = callback && withProgress;
  bool started = false;
  const int32_t status = Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return int32_t(OA_INVALID_HANDLE);
    if (mode < ovapicfNormal || mode > ovapicfSecondPhase) return int32_t(OA_UNDEFINED);
    ReadWriteTransaction* w = t->transaction->Writable();
    if (!w) return int32_t(OA_OK);  // the root has nothing to commit
    if (t->committing) return int32_t(OA_COMMIT_ALREADY_IN_PROGRESS);
    Scenario* scenario = ScenarioOf(*t);
    if (mode == ovapicfFirstPhase || mode == ovapicfSecondPhase) {
      if (!scenario || !(w->Flags() & OA_TRN_TWO_PHASE)) return int32_t(OA_UNDEFINED);
      if (mode == ovapicfFirstPhase) {
        const int32_t checked = LockedOut(*t, *w) ? int32_t(OA_LOCK_REFUSED) : w->CheckCommit();
        // The outcome of the check is remembered in the scenario and nothing is written. A failed
        // check also cancels an earlier successful one.
        scenario->prepared = checked == OA_OK;
        return checked;
      }
      if (!scenario->prepared) return int32_t(OA_UNDEFINED);
      // One successful first phase allows one second phase. If the second fails, the first must be
      // run again.
      scenario->prepared = false;
      mode = ovapicfWithRestart;  // a failed second phase keeps the changes
    }
    // Checked again in the second phase as well, because another session may have taken a lock
    // since the first. A restartable commit keeps its changes here, a normal one loses them.
    if (LockedOut(*t, *w)) {
      if (mode == ovapicfNormal) w->Rollback();  // as after any failed commit
      return int32_t(OA_LOCK_REFUSED);
    }
    CommitProgress progress;
    if (report)
      progress = [&](int percent, const QString& text, bool finished) {
        // Everything is captured by value, since the callback may run after this function has
        // moved on. The text is made in both widths inside, which keeps it alive during the
        // callback, and the width is chosen when the callback runs.
        EmbeddedServer::Instance().Events().Run(transaction, [=] {
          const QByteArray narrow = text.toUtf8();
          const std::u16string wide = text.toStdU16String();
          const OAString s = text.isEmpty() ? nullptr
                             : LibraryUsesWideStrings() ? static_cast<OAString>(wide.c_str())
                                                        : narrow.constData();
          callback(int16_t(percent), s, finished ? ovapiTrue : ovapiFalse, transaction);
        });
      };
    // Set just before the work starts. The returns above leave started false, among them the one
    // for a commit already running, so a refused second call cannot clear the flag of the first.
    t->committing = started = true;
    try {
      const int32_t committed = w->Commit(mode == ovapicfWithRestart, progress);
      // Its locks end once its changes are in the database.
      if (committed == OA_OK && !w->Parent().CommitTarget()) t->session->database->Locks().Release(w);
      return committed;
    } catch (...) {
      // Call turns the rethrown exception into its failure status. The flag is cleared here while
      // t is known to be valid.
      t->committing = false;
      throw;
    }
  });
  if (!started) return status;
  // The progress has reached the callback before the caller goes on.
  if (report) EmbeddedServer::Instance().Events().WaitFor(transaction);
  Call(0, [&] {
    // Looked up again because the lock was free in between and a callback may have released the
    // handle. The old pointer must not be used.
    if (auto* t = Find<TransactionHandle>(transaction)) t->committing = false;
    return 0;
  });
  return status;
}

int32_t OARollback(OAHandle transaction) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return int32_t(OA_INVALID_HANDLE);
    if (ReadWriteTransaction* w = t->transaction->Writable()) {
      // Rolling back a scenario ends it for good: it leaves the database's scenarios, not just its
      // changes. This comes first, while the name and the transaction still identify it.
      if (ScenarioOf(*t)) t->session->database->Scenarios().Destroy(w->Name());
      w->Rollback();
      t->session->database->Locks().Release(w);
    }
    // Errors of earlier calls are taken away, for the root too, which has nothing else to roll
    // back. The handle itself stays and must still be released.
    t->transaction->TakeErrors();
    return int32_t(OA_OK);
  });
}

int32_t OAReleaseTransaction(OAHandle transaction) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction, true);
    if (!t) return int32_t(OA_INVALID_HANDLE);
    // Releasing the root would leave its session with a handle to nothing.
    if (t->isRoot) return int32_t(OA_UNDEFINED);  // goes with its session
    // Locks end with the handle, even if objects or cursors still hold the transaction. It has to
    // happen before the release, after which t is gone.
    if (t->session) t->session->database->Locks().Release(t->transaction.get());
    return ReleaseHolding<TransactionHandle>(transaction);
  });
}

const OAError* OAGetLastErrors(OAHandle transaction, int32_t* count) {
  if (count) *count = 0;
  return Call(static_cast<const OAError*>(nullptr), [&]() -> const OAError* {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return nullptr;
    Answer& a = t->Fresh();
    for (const TransactionError& e : t->transaction->TakeErrors())
      a.errors.push_back({e.recordId, e.code, e.severity, e.classId, e.fieldIndex});
    if (count) *count = int32_t(a.errors.size());
    return a.errors.empty() ? nullptr : a.errors.data();
  });
}

OAString OAFormatError(OAHandle session, const OAError* error, int32_t) {
  return Call(nullptr, [&]() -> OAString {
    auto* s = Find<SessionHandle>(session);
    if (!s || !error) return nullptr;
    // Builds one line from the message and the place of the error. Without a message for the code,
    // an error of code -6 at field Total of record 12 in class Order reads: Error -6. (Order
    // 12.Total). The part in brackets needs a known class, and the record and the field are each
    // left out when not set.
    QString text = s->Meta().Message(error->code, s->session->language);
    if (text.isEmpty()) text = QStringLiteral("Error %1.").arg(error->code);
    const ClassDef* cls = s->Meta().Class(error->classId);
    QString about = cls ? cls->name : QString();
    if (cls && error->recordId != OA_INVALID_RECORD_ID) about += QStringLiteral(" %1").arg(error->recordId);
    if (cls && error->fieldIndex >= 0 && size_t(error->fieldIndex) < cls->fields.size())
      about += u'.' + cls->fields[size_t(error->fieldIndex)]->name;
    if (cls) text += QStringLiteral(" (%1)").arg(about);
    // Goes into this thread's answer and not to the schema's texts, which would keep a line for
    // each record ever reported.
    return s->Fresh().Text(text);
  });
}

OAHandle OAGetObject(OAHandle transaction, int32_t recordId) {
  return Call(OA_NULL_HANDLE, [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return OA_NULL_HANDLE;
    const ClassDef* cls = t->transaction->ClassOf(recordId);
    // An object that does not exist and one of a class the session may not read both answer null,
    // so the caller cannot learn of the hidden one.
    if (!cls || !t->session->MayRead(*cls)) return OA_NULL_HANDLE;
    auto object = std::make_unique<ObjectHandle>();
    // The transaction and the session are shared, so the object stays usable after the handle of
    // its transaction was released. No values are read until they are asked for.
    object->transaction = t->transaction;
    object->session = t->session;
    object->cls = cls;
    object->id = recordId;
    return Add(std::move(object), Handled::ObjectKind);
  });
}

OAString OAGetObjectTable(OAHandle object) {
  return Call(nullptr, [&]() -> OAString {
    auto* o = Find<ObjectHandle>(object);
    return o ? o->Fresh().Text(o->cls->name) : nullptr;
  });
}

int32_t OAGetValues(OAHandle object, const OAString* names, int32_t count, const OAField** values) {
  if (values) *values = nullptr;
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* o = Find<ObjectHandle>(object);
    if (!o) return int32_t(OA_INVALID_HANDLE);
    if (count < 0 || (count > 0 && !names) || !values) return int32_t(OA_UNDEFINED);
    // Asked again at each read, though OAGetObject did so already; the answer is the one for a
    // record that is not there.
    if (!o->session->MayRead(*o->cls)) return int32_t(OA_RECORD_NOT_FOUND);
    // A deque, because paths keeps the addresses of its elements and those do not move when
    // another is added at the end.
    std::deque<FieldPath> nulls;  // hidden fields read through these
    QVarLengthArray<const FieldPath*, 16> paths;
    // The field of each value in the stored row itself (-1: a downcast that
    // does not hold), when every value lies there: read in place, those fields only.
    QVarLengthArray<int, 16> inRow;
    // The stored row may be read directly only while this transaction has not changed the object;
    // otherwise its own values would be missed.
    bool inPlace = !o->transaction->Changed(o->id);
    for (int32_t i = 0; i < count; ++i) {
      const FieldPath* path = o->session->Path(*o->cls, NameIn(names[i]).View());
      if (!path || path->type == OA_TYPE_INDEX) return int32_t(OA_UNDEFINED);
      if (o->session->HidesPath(*o->cls, *path)) path = &nulls.emplace_back(NullPath(*path));
      // One path outside the row is enough to give up reading in place. From then on no more
      // fields are looked up and inRow is ignored, but paths goes on collecting every name for the
      // general read.
      const std::optional<int> field = inPlace ? RowField(*o->cls, *path) : std::nullopt;
      inPlace = field.has_value();
      if (inPlace) inRow.push_back(*field);
      paths.push_back(path);
    }
    // Emptied only after all names were accepted, so a misspelt name does not destroy the values
    // of the last successful call.
    Answer& a = o->Fresh();
    if (inPlace) {
      static std::vector<bool> read;  // kept for its room, under the server's lock
      read.assign(o->cls->fields.size(), false);
      for (int field : inRow)
        if (field >= 0) read[size_t(field)] = true;
      bool found = false;
      const int32_t id[] = {o->id};
      // Scans for this one id. The lambda runs only if the row exists, and it fills the answer
      // there, in the order of the names; found tells the two cases apart.
      o->transaction->Data().Store().Scan(*o->cls, id, &read, [&](const StoredRow& row) {
        found = true;
        o->readVersion = row.Version();
        for (qsizetype i = 0; i < paths.size(); ++i)
          a.fields.push_back(inRow[i] < 0 ? a.Field(paths[i]->type, QVariant())
                                          : a.Field(paths[i]->type, row.Value(inRow[i])));
      });
      if (!found) return int32_t(OA_RECORD_NOT_FOUND);
    } else {
      const auto row = o->transaction->Read(o->id, o->cls);
      if (!row) return int32_t(OA_RECORD_NOT_FOUND);
      // Remembered in the handle for OASetValues, which passes it on with the changes.
      o->readVersion = row->version;
      for (const FieldPath* path : paths) a.fields.push_back(a.Field(path->type, o->transaction->Value(*row, *path)));
    }
    *values = a.fields.data();
    return int32_t(OA_OK);
  });
}

int32_t OASetValues(OAHandle object, const OAFieldEx* values, int32_t count) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* o = Find<ObjectHandle>(object);
    if (!o) return int32_t(OA_INVALID_HANDLE);
    ReadWriteTransaction* w = o->transaction->Writable();
    if (!w) return int32_t(OA_READ_ONLY_GRANTED);
    FieldValueList changes;
    const int32_t status = ValuesOf(*o->cls, values, count, changes);
    // Set is given the version this handle last read, so a change based on older values can be
    // noticed. A handle that never read passes no version.
    return status == OA_OK ? w->Set(o->id, changes, o->cls, o->readVersion) : status;
  });
}

int32_t OACreateObject(OAHandle transaction, OAString className, const OAFieldEx* values, int32_t count,
                       int32_t* recordId) {
  if (recordId) *recordId = OA_INVALID_RECORD_ID;
  return Write(transaction, [&](TransactionHandle& t, ReadWriteTransaction& w) {
    const ClassDef* cls = t.session->database->Meta()->Class(NameIn(className).View());
    // The place for the new id is required, as the caller would otherwise have no way to reach the
    // object it made. A bad call leaves OA_INVALID_RECORD_ID there when it was given.
    if (!cls || !recordId) return int32_t(OA_UNDEFINED);
    FieldValueList fields;
    const int32_t status = ValuesOf(*cls, values, count, fields);
    return status == OA_OK ? w.Create(*cls, fields, *recordId) : status;
  });
}

int32_t OADestroyObject(OAHandle object) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* o = Find<ObjectHandle>(object);
    if (!o) return int32_t(OA_INVALID_HANDLE);
    ReadWriteTransaction* w = o->transaction->Writable();
    // The object handle stays after its object is destroyed and has to be released like any other.
    return w ? w->Destroy(o->id) : int32_t(OA_READ_ONLY_GRANTED);
  });
}

int32_t OAReleaseObject(OAHandle object) {
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return ReleaseHolding<ObjectHandle>(object); });
}

int32_t OADestroyAll(OAHandle transaction, OAString className, OAHandle condition, int32_t* count) {
  if (count) *count = 0;
  return Write(transaction, [&](TransactionHandle& t, ReadWriteTransaction& w) {
    const Schema& schema = *t.session->database->Meta();
    const ClassDef* cls = schema.Class(In(className));
    if (!cls) return int32_t(OA_UNDEFINED);
    Query query;
    query.cls = cls;
    // Without a condition all objects of the class that the search finds are destroyed. The
    // condition is only read here and its handle stays with the caller.
    if (condition != OA_NULL_HANDLE) {
      auto* c = Find<ConditionHandle>(condition);
      if (!c) return int32_t(OA_INVALID_HANDLE);
      int32_t status = OA_OK;
      if (!(query.where = Predicate::Bind(schema, *cls, *c->condition, status))) return status;
      // Refused like a cursor's condition: the number destroyed would tell something about the
      // hidden values.
      if (HidesPredicate(*t.session, *cls, *query.where)) return int32_t(OA_INVALID_CONDITION);
    }
    std::vector<int32_t> ids;
    const FoundList found = Search(*t.transaction, query);
    // The search is finished and the ids copied before anything is destroyed, so the deletions
    // cannot disturb it.
    for (size_t i = 0; i < found.size(); ++i) ids.push_back(found[i].id);
    int32_t destroyed = 0;
    const int32_t status = w.DestroyAll(ids, destroyed);
    // Written whatever the status is, so a caller sees how far a failed call reported getting.
    if (count) *count = destroyed;
    return status;
  });
}

int32_t OACreateNewLink(OAHandle transaction, int32_t masterId, OAString linkName, int32_t memberId) {
  return LinkCall(transaction, masterId, linkName, memberId, true);
}

int32_t OADestroyLink(OAHandle transaction, int32_t masterId, OAString linkName, int32_t memberId) {
  return LinkCall(transaction, masterId, linkName, memberId, false);
}

// Conditions and sort specs ------------------------------------------------

OAHandle OAMakeNewCondition(OAString fieldName, int32_t op, const OAField* value, int32_t compareAgainst) {
  return Call(OA_NULL_HANDLE, [&] {
    // Only the form is checked. Whether the field exists and the type fits is found out when the
    // condition is bound to a class, so a wrong name shows up at the cursor and not here.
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
    // The condition inside is taken over as soon as it is valid, even if the call then fails for a
    // missing index name. A null handle means that there is no condition on the members.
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

// Uses up both handles; only the result may be used or released afterwards.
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
    // Shared and not taken over, unlike in Combine. The caller still owns the condition handle and
    // may release it without affecting the sort. A new filter replaces the old one, and the null
    // handle removes it.
    s->spec.filter = c->condition;
    return int32_t(OA_OK);
  });
}

int32_t OAAddSortField(OAHandle sort, OAString fieldName, int32_t order) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* s = Find<SortHandle>(sort);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    if (!fieldName || (order != ovapisoAscending && order != ovapisoDescending)) return int32_t(OA_UNDEFINED);
    // Fields sort in the order they are added. The name is checked only when a cursor is made with
    // the sort.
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
  return MakeCursor(transaction, fieldNames, count,
                    [&](TransactionHandle& t, const QStringList& names, std::unique_ptr<Cursor>& cursor) {
                      const Schema& schema = *t.session->database->Meta();
                      const ClassDef* cls = schema.Class(In(className));
                      if (!cls) return int32_t(OA_UNDEFINED);
                      Query query;
                      std::vector<FieldPath> fields;
                      // Each step runs only if the one before succeeded, so status holds the first
                      // error. The query takes what it needs from the sort, whose handle may then
                      // be changed or released without affecting the cursor.
                      int32_t status = QueryOf(schema, *cls, indexName, sort, query);
                      if (status == OA_OK) status = PathsOf(schema, *cls, names, fields);
                      Cursor::Restriction visible;
                      // Must follow PathsOf, since it blanks hidden fields in the resolved paths
                      // and sets the restriction that leaves out unreadable objects.
                      if (status == OA_OK) status = Secure(*t.session, *cls, query, fields, visible);
                      if (status == OA_OK)
                        cursor = std::make_unique<Cursor>(t.transaction, std::move(query), std::move(fields),
                                                          std::move(visible));
                      return status;
                    });
}

OAHandle OACreateChildCursor(int32_t parentRecordId, OAHandle transaction, OAString indexName, OAString className,
                             const OAString* fieldNames, int32_t count, OAHandle sort) {
  return MakeCursor(transaction, fieldNames, count,
                    [&](TransactionHandle& t, const QStringList& names, std::unique_ptr<Cursor>& cursor) {
                      const Schema& schema = *t.session->database->Meta();
                      const auto parent = t.transaction->Read(parentRecordId);
                      // A parent the session may not read answers like a missing one.
                      if (!parent || !t.session->MayRead(*parent->cls)) return int32_t(OA_RECORD_NOT_FOUND);
                      const ClassDef* chainClass = nullptr;
                      auto chain = schema.ResolveIndexChain(parent->cls, In(indexName), &chainClass);
                      if (!chain) return int32_t(OA_NO_SUCH_INDEX);
                      // The cursor runs over the class the chain of indexes ends in. A class name
                      // can narrow this to a class below it, but not lead to another one.
                      const ClassDef* cls = chainClass;
                      if (!In(className).isEmpty()) {
                        cls = schema.Class(In(className));
                        if (!cls || !cls->IsA(chainClass)) return int32_t(OA_UNDEFINED);
                      }
                      Query query;
                      std::vector<FieldPath> fields;
                      // No index is passed on, as here the index name says whose members are
                      // wanted and not how they are sorted.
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
                      // Members goes in as the restriction and comes back joined with the rule for
                      // unreadable classes, if there is one. The cursor must therefore be given
                      // members after this call.
                      if ((status = Secure(*t.session, *cls, query, fields, members)) != OA_OK) return status;
                      cursor = std::make_unique<Cursor>(t.transaction, std::move(query), std::move(fields),
                                                        std::move(members));
                      return int32_t(OA_OK);
                    });
}

int32_t OAGetLastCursorError(void) { return t_lastCursorError; }

int32_t OACursorSetUserData(OAHandle cursor, void* userData) { return SetUserData<CursorHandle>(cursor, userData); }

int32_t OASetFetchBuffer(OAHandle cursor, int32_t rows) {
  return CursorCall(cursor, [&](CursorHandle& c) {
    c.cursor->SetFetchSize(rows);
    return OA_OK;
  });
}

int32_t OAReleaseCursor(OAHandle cursor) {
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return ReleaseHolding<CursorHandle>(cursor); });
}

int32_t OAGetCount(OAHandle cursor) {
  // A bad handle or a stopped server answers -1, which keeps them apart from an empty cursor.
  return Call(int32_t(-1), [&] {
    auto* c = Find<CursorHandle>(cursor);
    return c ? c->cursor->Count() : -1;
  });
}

int32_t OAGetCurrentValues(OAHandle cursor, OARecordValues* record) {
  return CursorCall(cursor, [&](CursorHandle& c) { return record ? ReadCurrent(c, record) : int32_t(OA_UNDEFINED); });
}

int32_t OAGetCurrentRecordPos(OAHandle cursor) {
  return Call(int32_t(OA_INVALID_RECORD_SEQUENCE), [&] {
    auto* c = Find<CursorHandle>(cursor);
    return c ? c->cursor->Position() : int32_t(OA_INVALID_RECORD_SEQUENCE);
  });
}

int32_t OAGetCurrentRecordID(OAHandle cursor) {
  return Call(int32_t(OA_INVALID_RECORD_ID), [&] {
    auto* c = Find<CursorHandle>(cursor);
    return c ? c->cursor->CurrentId() : int32_t(OA_INVALID_RECORD_ID);
  });
}

// The GoTo calls only move the cursor. Values are read by OAGetCurrentValues or by the calls that
// move and read in one.
int32_t OAGotoFirst(OAHandle cursor) { return CursorCall(cursor, [](CursorHandle& c) { return c.cursor->First(); }); }
int32_t OAGotoLast(OAHandle cursor) { return CursorCall(cursor, [](CursorHandle& c) { return c.cursor->Last(); }); }
int32_t OAGotoNext(OAHandle cursor) { return CursorCall(cursor, [](CursorHandle& c) { return c.cursor->Next(); }); }
int32_t OAGotoPrevious(OAHandle cursor) {
  return CursorCall(cursor, [](CursorHandle& c) { return c.cursor->Previous(); });
}

int32_t OAGetNextRecord(OAHandle cursor, OARecordValues* record) {
  return CursorCall(cursor, [&](CursorHandle& c) { return ReadNext(c, record); });
}

int32_t OAGetPreviousRecord(OAHandle cursor, OARecordValues* record) {
  // Going backwards always moves and reads anew; only ReadNext continues within the run already
  // held.
  return CursorCall(cursor, [&](CursorHandle& c) { return MoveAndRead(c, record, &Cursor::Previous); });
}

int32_t OAGotoRecordID(OAHandle cursor, int32_t recordId) {
  return CursorCall(cursor, [&](CursorHandle& c) { return c.cursor->GoToId(recordId); });
}

int32_t OAGoto(OAHandle cursor, int32_t sequence) {
  return CursorCall(cursor, [&](CursorHandle& c) { return c.cursor->GoTo(sequence); });
}

int32_t OAGotoFirstMatch(OAHandle cursor, OAHandle condition) {
  return CursorCall(cursor, [&](CursorHandle& c) {
    auto* cond = Find<ConditionHandle>(condition);
    if (!cond) return int32_t(OA_INVALID_HANDLE);
    int32_t status = OA_OK;
    // The condition is bound to the cursor's class for this one search and its handle stays with
    // the caller. Without a predicate, status says why it did not fit.
    const auto predicate = Predicate::Bind(*c.session->database->Meta(), c.cursor->Class(), *cond->condition, status);
    if (predicate && HidesPredicate(*c.session, c.cursor->Class(), *predicate)) return int32_t(OA_INVALID_CONDITION);
    return predicate ? c.cursor->GoToFirstMatch(*predicate) : status;
  });
}

int32_t OASetCurrentValues(OAHandle cursor, const OAFieldEx* values, int32_t count) {
  return OASetCurrentValuesAsRead(cursor, values, count, 0);
}

int32_t OASetCurrentValuesAsRead(OAHandle cursor, const OAFieldEx* values, int32_t count, int64_t readVersion) {
  return CursorCall(cursor, [&](CursorHandle& c) {
    // The class of the current record, which may be below the cursor's own class, decides which
    // fields can be set. Inserting uses the cursor's class instead, because there is no record
    // yet.
    const ClassDef* cls = c.cursor->CurrentClass();
    if (!cls) return int32_t(OA_RECORD_NOT_FOUND);
    FieldValueList changes;
    const int32_t status = ValuesOf(*cls, values, count, changes);
    // readVersion can be the version that FillRecord put into the caller's record, which ties the
    // change to the values seen there.
    return status == OA_OK ? c.cursor->SetValues(changes, readVersion) : status;
  });
}

int32_t OAInsertNewRecord(OAHandle cursor, const OAFieldEx* values, int32_t count, OAString, int32_t* recordId) {
  if (recordId) *recordId = OA_INVALID_RECORD_ID;
  return CursorCall(cursor, [&](CursorHandle& c) {
    FieldValueList fields;
    int32_t status = ValuesOf(c.cursor->Class(), values, count, fields);
    if (status != OA_OK) return status;
    // A local id is used, so that Insert always has a place to write to; recordId may be null
    // here, unlike in OACreateObject.
    int32_t id = OA_INVALID_RECORD_ID;
    status = c.cursor->Insert(fields, id);
    if (recordId) *recordId = id;
    return status;
  });
}

int32_t OADeleteCurrentRecord(OAHandle cursor) {
  return CursorCall(cursor, [](CursorHandle& c) { return c.cursor->DeleteCurrent(); });
}

int32_t OACursorIDCompare(OAHandle cursor, int32_t recordId1, int32_t recordId2) {
  return Call(int32_t(ovapicmpInvalid), [&] {
    auto* c = Find<CursorHandle>(cursor);
    return c ? c->cursor->CompareIds(recordId1, recordId2) : int32_t(ovapicmpInvalid);
  });
}

// Administration, sessions, scenarios and locks ----------------------------------

int32_t OASaveDB(OAHandle server, OAString name) {
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  // Runs after IsServer has given the lock back, because the administration calls take it
  // themselves. The calls below follow the same two steps.
  return Administration::Save(In(name));
}

int32_t OARestoreDBFromArchive(OAHandle server, OAHandle meta, OAString name) {
  const QString schema = SchemaNameOf(server, meta);
  if (schema.isEmpty()) return OA_INVALID_HANDLE;
  return Administration::Restore(schema, In(name));
}

int32_t OACloneDB(OAHandle server, OAString name, OAString newName) {
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::Clone(In(name), In(newName));
}

int32_t OADestroyDB(OAHandle server, OAString name) {
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::Destroy(In(name));
}

// The short form means no delay and forced.
int32_t OAShutdownDB(OAHandle server, OAString name) { return OAShutdownDBEx(server, name, 0, ovapiTrue); }

int32_t OAShutdownDBEx(OAHandle server, OAString name, int32_t delaySeconds, int32_t forced) {
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::Shutdown(In(name), delaySeconds, forced != ovapiFalse);
}

int32_t OASaveDBToAsciiFile(OAHandle server, OAString name, OAString fileName) {
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::SaveAsText(In(name), In(fileName));
}

int32_t OACreateDBFromRDBMS(OAHandle server, OAHandle meta, OAString source, OAString, OAString name) {
  const QString schema = SchemaNameOf(server, meta);
  if (schema.isEmpty()) return OA_INVALID_HANDLE;
  return Administration::CreateFrom(schema, In(source), In(name));
}

int32_t OAEnableJournal(OAHandle server, OAString name, OAString journalFile) {
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::SetJournal(In(name), In(journalFile), true);
}

int32_t OADisableJournal(OAHandle server, OAString name, OAString journalFile) {
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::SetJournal(In(name), In(journalFile), false);
}

int32_t OAGetDBMemoryUsage(OAHandle server, OAString name) {
  // Answers an amount and not a status, so a bad handle gives 0.
  if (!IsServer(server)) return 0;
  return Administration::MemoryUsage(In(name));
}

OAHandle OAFindTransaction(OAHandle session, OAString name) {
  return Call(OA_NULL_HANDLE, [&] {
    auto* s = Find<SessionHandle>(session);
    Scenario* scenario = s ? s->session->database->Scenarios().Find(In(name)) : nullptr;
    if (!scenario) return OA_NULL_HANDLE;
    auto handle = std::make_unique<TransactionHandle>();
    handle->session = s->session;
    // Each call makes another handle on the same transaction, so changes through one are seen
    // through the others. ScenarioOf accepts them all, since it compares the transaction and not
    // the handle.
    handle->transaction = scenario->transaction;
    handle->startError = scenario->transaction->ReadOnly() ? int32_t(OA_READ_ONLY_GRANTED) : int32_t(OA_OK);
    return Add(std::move(handle), Handled::TransactionKind);
  });
}

const OAString* OAGetConnectedUsers(OAHandle session, int32_t withOwn, int32_t distinct, int32_t* count) {
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const OAString* {
    auto* s = Find<SessionHandle>(session);
    if (!s) return nullptr;
    QStringList users;
    for (const auto& other : s->session->database->Sessions())
      if ((withOwn != ovapiFalse || other != s->session) && (distinct == ovapiFalse || !users.contains(other->userName)))
        users << other->userName;
    return s->Fresh().Texts(users, count);
  });
}

int32_t OASetDescription(OAHandle transaction, OAString description) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return int32_t(OA_INVALID_HANDLE);
    Scenario* scenario = ScenarioOf(*t);
    // Only a scenario can have a description, so the root and ordinary transactions are refused.
    if (!scenario) return int32_t(OA_UNDEFINED);
    t->session->database->Scenarios().Describe(*scenario, In(description));
    return int32_t(OA_OK);
  });
}

int32_t OALockDatabase(OAHandle transaction, OAHandle, int32_t seconds) { return Lock(transaction, seconds, nullptr); }

int32_t OALockTable(OAHandle transaction, OAHandle, int32_t seconds, OAString className) {
  // A missing class name is refused here, because Lock would take it as the whole database.
  return className ? Lock(transaction, seconds, className) : int32_t(OA_UNDEFINED);
}

}  // extern "C"

// Services and signals ---------------------------------------------------------

namespace {

// Argument descriptors in both string widths, made once for each list.
const OAArgumentDescription* Descriptors(const std::vector<ArgumentDef>& arguments, int32_t* count) {
  // Every list is kept for good under its address and string width. The lists given must therefore
  // stay where they are and not change for as long as the process runs.
  if (count) *count = int32_t(arguments.size());
  struct Made {
    std::vector<OAArgumentDescription> list;
    // Deques, since the descriptors point into these strings. A short string keeps its characters
    // inside itself, so moving it, as a growing vector would, leaves such pointers dangling.
    std::deque<QByteArray> narrow;
    std::deque<std::u16string> wide;
  };
  static std::map<std::pair<const void*, bool>, Made> made;
  const bool wide = LibraryUsesWideStrings();
  auto [it, isNew] = made.try_emplace({&arguments, wide});
  if (isNew)
    for (const ArgumentDef& a : arguments) {
      const OAString name = wide ? static_cast<OAString>(it->second.wide.emplace_back(a.name.toStdU16String()).c_str())
                                 : it->second.narrow.emplace_back(a.name.toUtf8()).constData();
      it->second.list.push_back({name, a.mandatory ? ovapiTrue : ovapiFalse, a.type, a.isArray ? ovapiTrue : ovapiFalse});
    }
  return it->second.list.empty() ? nullptr : it->second.list.data();
}

// The values as the arguments take them: false when one does not fit its
// argument's type or form (a mandatory one left out is the caller's to see).
bool ArgumentsOf(const std::vector<ArgumentDef>& defs, const OAArgumentValue* values, int32_t count,
                 std::vector<ArgumentValue>& arguments) {
  // Values are matched to arguments by position. Fewer values than arguments are accepted, so two
  // values for three arguments give two entries and no error; more are refused.
  if (count < 0 || size_t(count) > defs.size() || (count > 0 && !values)) return false;
  for (int32_t i = 0; i < count; ++i) {
    const ArgumentDef& def = defs[size_t(i)];
    const OAArgumentValue& v = values[i];
    ArgumentValue& out = arguments.emplace_back();
    if ((v.isArray != 0) != def.Array()) return false;
    if (!def.Array()) {
      if (!ValueOf(v.value, def.type, out.value)) return false;
      continue;
    }
    if (v.arrayCount < 0 || (v.arrayCount > 0 && !v.arrayValues) || v.elementType != def.ElementType()) return false;
    for (int32_t j = 0; j < v.arrayCount; ++j) {
      OAField element{};
      element.type = v.elementType;
      static_assert(sizeof(OAArgumentElement) == sizeof(element.value));
      // An array element has no type of its own. Its bytes are laid into a field that carries the
      // array's element type, so ValueOf can check and convert it like a single value. The
      // assertion above guards the equal size this needs.
      std::memcpy(&element.value, &v.arrayValues[j], sizeof element.value);
      if (!ValueOf(element, def.ElementType(), out.elements.emplace_back())) return false;
    }
  }
  return true;
}

template <class R, class F>
R ServiceCall(OAHandle service, R failure, F&& body) {
  return Call(failure, [&]() -> R {
    auto* h = Find<ServiceHandle>(service);
    // The failure value stands both for a bad handle and for a stopped server. OAStartService, for
    // one, answers OA_INVALID_HANDLE in either case.
    return h ? R(body(*h)) : failure;
  });
}

template <class R, class F>
R SignalCall(OAHandle signal, R failure, F&& body) {
  return Call(failure, [&]() -> R {
    auto* h = Find<SignalHandle>(signal);
    // A deleted signal answers like an unknown one, although its handle stays in the table until
    // it is released.
    return h && !h->signal->Deleted() ? R(body(*h)) : failure;
  });
}

OAHandle AddSignalHandle(const std::shared_ptr<Signal>& signal) {
  auto handle = std::make_unique<SignalHandle>();
  handle->signal = signal;
  // The signal remembers only its newest handle, which OAGetInstanciatedSignals tries before it
  // makes another.
  signal->handle = Add(std::move(handle), Handled::SignalKind);
  return signal->handle;
}

}  // namespace

extern "C" {

int32_t OACreateServiceInstance(OAHandle transaction, OAString serviceName, OAHandle* service) {
  if (service) *service = OA_NULL_HANDLE;
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t || !service) return int32_t(OA_INVALID_HANDLE);
    const QString name = In(serviceName);
    const ServiceRoutine* def = FindServiceRoutine(name);
    // The database offers the services its schema lists.
    const ServiceDef* listed = t->session->database->Meta()->Service(name);
    // Both are needed: a routine that can run and an entry in the schema of this database.
    if (!def || !listed) return int32_t(OA_UNDEFINED);
    auto handle = std::make_unique<ServiceHandle>();
    handle->isPrivate = listed->isPrivate;
    // The instance holds the transaction and the session itself, so releasing their handles does
    // not pull them away from the service.
    handle->instance = std::make_shared<ServiceInstance>(*def, t->transaction, t->session);
    *service = Add(std::move(handle), Handled::ServiceKind);
    return int32_t(OA_OK);
  });
}

int32_t OAServiceSetUserData(OAHandle service, void* userData) { return SetUserData<ServiceHandle>(service, userData); }

const OAArgumentDescription* OAGetServiceArgsDesc(OAHandle service, int32_t* count) {
  if (count) *count = 0;
  return ServiceCall(service, static_cast<const OAArgumentDescription*>(nullptr),
                     [&](ServiceHandle& h) { return Descriptors(h.instance->Def().arguments, count); });
}

int32_t OAStartService(OAHandle service, const OAArgumentValue* values, int32_t count) {
  return ServiceCall(service, int32_t(OA_INVALID_HANDLE), [&](ServiceHandle& h) {
    std::vector<ArgumentValue> arguments;
    // The arguments are converted before anything starts, so a value that does not fit leaves the
    // service untouched.
    if (!ArgumentsOf(h.instance->Def().arguments, values, count, arguments)) return int32_t(OA_UNDEFINED);
    return h.instance->Start(std::move(arguments));
  });
}

// The service's thread takes the server's lock at each step: it is waited for outside it.
int32_t OAKillService(OAHandle service) {
  std::shared_ptr<ServiceInstance> instance;
  const int32_t status = ServiceCall(service, int32_t(OA_INVALID_HANDLE), [&](ServiceHandle& h) {
    // The shared copy keeps the instance alive while it is waited for, even if another thread
    // releases the handle meanwhile. It stays null for a bad handle, and then there is nothing to
    // join.
    instance = h.instance;
    instance->RequestStop();
    return int32_t(OA_OK);
  });
  if (instance) instance->Join();
  return status;
}

int32_t OAGetServiceStatus(OAHandle service) {
  // An unknown service counts as ended, so a caller polling for the end does not wait forever.
  return ServiceCall(service, int32_t(OA_SERVICE_ENDED), [](ServiceHandle& h) { return h.instance->Status(); });
}

int8_t OAGetCompletionPercentage(OAHandle service) {
  return ServiceCall(service, int8_t(0), [](ServiceHandle& h) { return int8_t(h.instance->Percentage()); });
}

OAString OAGetLastCompletionText(OAHandle service) {
  return ServiceCall(service, OAString(nullptr),
                     [](ServiceHandle& h) { return h.Fresh().Text(h.instance->CompletionText()); });
}

OAString OAGetLockStatusInfo(OAHandle service, int32_t* status) {
  if (status) *status = 0;
  return ServiceCall(service, OAString(nullptr), [&](ServiceHandle& h) {
    QString text;
    const int32_t lock = h.instance->LockStatus(&text);
    if (status) *status = lock;
    // An empty text means there is nothing to tell, while null is left for a bad handle.
    return h.Fresh().Text(text.isNull() ? QStringLiteral("") : text);
  });
}

int32_t OAGetServiceReturnType(OAHandle service) {
  return ServiceCall(service, int32_t(0), [](ServiceHandle& h) { return h.instance->Def().returnType; });
}

const OAField* OAGetServiceReturnValue(OAHandle service) {
  return ServiceCall(service, static_cast<const OAField*>(nullptr), [](ServiceHandle& h) -> const OAField* {
    // A return type of 0 means the service returns nothing, and null is answered.
    if (!h.instance->Def().returnType) return nullptr;
    Answer& a = h.Fresh();
    a.fields.push_back(a.Field(h.instance->Def().returnType, h.instance->ReturnValue()));
    return a.fields.data();
  });
}

int32_t OAIsServiceBlockingMode(OAHandle service) {
  return ServiceCall(service, int32_t(ovapiTrue),
                     [](ServiceHandle& h) { return h.instance->Def().blocking ? ovapiTrue : ovapiFalse; });
}

int32_t OAIsServiceHasReturns(OAHandle service) {
  return ServiceCall(service, int32_t(ovapiFalse),
                     [](ServiceHandle& h) { return h.instance->Def().returnType ? ovapiTrue : ovapiFalse; });
}

int32_t OAIsServicePrivate(OAHandle service) {
  return ServiceCall(service, int32_t(ovapiFalse), [](ServiceHandle& h) { return h.isPrivate ? ovapiTrue : ovapiFalse; });
}

// Until per-user rights are stored, every user may run every service.
int32_t OACanExecuteService(OAHandle service) {
  return ServiceCall(service, int32_t(ovapiFalse), [](ServiceHandle&) { return ovapiTrue; });
}

int32_t OAReleaseService(OAHandle service) {
  // Destroying the handle asks the service to stop without waiting. Call OAKillService first when
  // its end matters.
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] { return Release<ServiceHandle>(service); });
}

const OAString* OAGetAvailableSignals(OAHandle session, int32_t* count) {
  if (count) *count = 0;
  return Call(static_cast<const OAString*>(nullptr), [&]() -> const OAString* {
    auto* s = Find<SessionHandle>(session);
    if (!s) return nullptr;
    QStringList names;
    for (const SignalDef& def : SignalDefs()) names << def.name;
    return s->Fresh().Texts(names, count);
  });
}

const OAArgumentDescription* OAGetSignalArgsInfo(OAHandle session, OAString signalName, int32_t* count) {
  if (count) *count = 0;
  return Call(static_cast<const OAArgumentDescription*>(nullptr), [&]() -> const OAArgumentDescription* {
    const SignalDef* def = Find<SessionHandle>(session) ? FindSignalDef(In(signalName)) : nullptr;
    return def ? Descriptors(def->arguments, count) : nullptr;
  });
}

OAHandle OAInstanciateSignal(OAHandle session, OAString signalName, const OAArgumentValue* values, int32_t count,
                             int32_t checkInterval, OAHandle) {
  return Call(OA_NULL_HANDLE, [&] {
    auto* s = Find<SessionHandle>(session);
    const SignalDef* def = s ? FindSignalDef(In(signalName)) : nullptr;
    std::vector<ArgumentValue> given;
    // Every argument of a signal is needed.
    if (!def || size_t(count) != def->arguments.size() || !ArgumentsOf(def->arguments, values, count, given))
      return OA_NULL_HANDLE;
    std::vector<QVariant> arguments;
    for (const ArgumentValue& a : given) {
      // Refuses null values and those ValueOf reads as none. Arrays are refused too, as their
      // content is in elements and value stays null.
      if (a.value.isNull()) return OA_NULL_HANDLE;
      arguments.push_back(a.value);
    }
    auto signal = std::make_shared<Signal>(*def, std::move(arguments), checkInterval, s->session);
    // The session's list keeps the signal alive, so releasing its handle does not end it.
    // OADeleteSignal takes it off the list.
    s->session->signalInstances.push_back(signal);
    WatchSignal(signal);
    return AddSignalHandle(signal);
  });
}

const OAHandle* OAGetInstanciatedSignals(OAHandle session, int32_t* count, int32_t) {
  if (count) *count = 0;
  return Call(static_cast<const OAHandle*>(nullptr), [&]() -> const OAHandle* {
    auto* s = Find<SessionHandle>(session);
    if (!s) return nullptr;
    Answer& a = s->Fresh();
    for (const std::shared_ptr<Signal>& signal : s->session->signalInstances) {
      auto* h = Find<SignalHandle>(signal->handle);
      // A handle that is still alive and still names this signal is given again, otherwise a new
      // one is made. Comparing the signal guards against a number that names another signal by
      // now. Repeated calls thus do not pile up handles.
      a.integers.push_back(int32_t(h && h->signal == signal ? signal->handle : AddSignalHandle(signal)));
    }
    if (count) *count = int32_t(a.integers.size());
    // Handles are unsigned 32-bit: the same bytes as the integers.
    return a.integers.empty() ? nullptr : reinterpret_cast<const OAHandle*>(a.integers.data());
  });
}

int32_t OASignalSetUserData(OAHandle signal, void* userData) { return SetUserData<SignalHandle>(signal, userData); }

OAString OAGetSignalName(OAHandle signal) {
  return SignalCall(signal, OAString(nullptr), [](SignalHandle& h) { return h.Fresh().Text(h.signal->Def().name); });
}

int32_t OAGetSignalCheckInterval(OAHandle signal) {
  return SignalCall(signal, int32_t(OA_INVALID_DURATION), [](SignalHandle& h) { return h.signal->Interval(); });
}

int32_t OADoesSignalSendEvent(OAHandle signal) {
  return SignalCall(signal, int32_t(ovapiFalse), [](SignalHandle& h) { return h.signal->SendsEvent() ? ovapiTrue : ovapiFalse; });
}

int32_t OAGetSignalID(OAHandle signal) {
  return SignalCall(signal, int32_t(OA_INVALID_RECORD_ID), [](SignalHandle& h) { return h.signal->Id(); });
}

int32_t OAIsSignalSuspended(OAHandle signal) {
  return SignalCall(signal, int32_t(ovapiFalse), [](SignalHandle& h) { return h.signal->Suspended() ? ovapiTrue : ovapiFalse; });
}

int32_t OAIsSignalRaised(OAHandle signal) {
  return SignalCall(signal, int32_t(ovapiFalse), [](SignalHandle& h) { return h.signal->Raised() ? ovapiTrue : ovapiFalse; });
}

int32_t OASetSignalCheckInterval(OAHandle signal, int32_t checkInterval) {
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [&](SignalHandle& h) {
    // Zero, negative values and the reserved duration are refused, and the old interval stays.
    if (checkInterval <= 0 || checkInterval == OA_INVALID_DURATION) return int32_t(OA_OUT_OF_BOUNDS);
    h.signal->SetInterval(checkInterval);
    // Handed over for watching again after the interval was changed, as it is when the signal is
    // made.
    WatchSignal(h.signal);
    return int32_t(OA_OK);
  });
}

int32_t OASetSignalSendEvent(OAHandle signal, int32_t sendsEvent) {
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [&](SignalHandle& h) {
    h.signal->SetSendsEvent(sendsEvent != 0);
    return int32_t(OA_OK);
  });
}

int32_t OAResumeSignal(OAHandle signal) {
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [](SignalHandle& h) {
    h.signal->SetSuspended(false);
    return int32_t(OA_OK);
  });
}

int32_t OASuspendSignal(OAHandle signal) {
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [](SignalHandle& h) {
    h.signal->SetSuspended(true);
    return int32_t(OA_OK);
  });
}

int32_t OAEvaluateSignalNow(OAHandle signal) {
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [](SignalHandle& h) {
    h.signal->Evaluate();
    return int32_t(OA_OK);
  });
}

const OAField* OAGetSignalArguments(OAHandle signal, int32_t* count) {
  if (count) *count = 0;
  return SignalCall(signal, static_cast<const OAField*>(nullptr), [&](SignalHandle& h) -> const OAField* {
    Answer& a = h.Fresh();
    const std::vector<ArgumentDef>& defs = h.signal->Def().arguments;
    // Definitions and values lie in the same order and number, which OAInstanciateSignal made sure
    // of.
    for (size_t i = 0; i < defs.size(); ++i) a.fields.push_back(a.Field(defs[i].type, h.signal->Arguments()[i]));
    if (count) *count = int32_t(a.fields.size());
    return a.fields.empty() ? nullptr : a.fields.data();
  });
}

int32_t OADeleteSignal(OAHandle signal) {
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [](SignalHandle& h) {
    h.signal->MarkDeleted();
    // Marking comes first, so no handle reaches the signal any more. The session's share is
    // dropped next, and this handle's share keeps the object alive until OAReleaseSignal.
    if (const std::shared_ptr<Session> session = h.signal->Owner()) std::erase(session->signalInstances, h.signal);
    return int32_t(OA_OK);
  });
}

int32_t OAReleaseSignal(OAHandle signal) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] { return Release<SignalHandle>(signal); });
}

}  // extern "C"

extern "C" {

// Batches ----------------------------------------------------------------------------

OAHandle OABatchPrepare(OAHandle transaction, OAString className, const OAString* fieldNames, int32_t count) {
  return Call(OA_NULL_HANDLE, [&] {
    auto* t = Find<TransactionHandle>(transaction);
    const ClassDef* cls = t ? t->session->database->Meta()->Class(NameIn(className).View()) : nullptr;
    // Unlike other calls, at least one name is required, since the id must always be among them.
    if (!cls || count < 1 || !fieldNames) return OA_NULL_HANDLE;
    auto handle = std::make_unique<BatchHandle>();
    std::vector<const FieldDef*> fields;
    int ids = 0;
    for (int32_t i = 0; i < count; ++i) {
      const NameIn name(fieldNames[i]);
      if (name.View().compare(u"id", Qt::CaseInsensitive) == 0) {
        // The id may stand anywhere but must occur exactly once; ids counts it in any case of
        // letters. For Name, id, Total the position is 1 and fields holds Name and Total, which is
        // the order the values are matched in later.
        handle->idPosition = i;
        ++ids;
        continue;
      }
      const FieldDef* field = cls->Field(name.View());
      if (!field) return OA_NULL_HANDLE;
      fields.push_back(field);
    }
    if (ids != 1) return OA_NULL_HANDLE;
    handle->transaction = t->transaction;
    handle->session = t->session;
    handle->batch = std::make_unique<Batch>(*cls, std::move(fields));
    return Add(std::move(handle), Handled::BatchKind);
  });
}

int32_t OABatchNewObject(OAHandle batch, const OAField* values, int32_t count, int32_t flag) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* b = Find<BatchHandle>(batch);
    if (!b) return int32_t(OA_INVALID_HANDLE);
    const std::vector<const FieldDef*>& fields = b->batch->Fields();
    // One value for each field and one for the id. With two fields, three values are expected and
    // any other count is refused without touching the batch.
    if (flag != 1 || !values || count != int32_t(fields.size()) + 1) return int32_t(OA_UNDEFINED);
    const OAField& id = values[b->idPosition];
    if (id.type != OA_TYPE_RECORD_ID) return int32_t(OA_UNDEFINED);
    QVarLengthArray<QVariant, 8> converted;
    // i walks the values and f the fields, which do not contain the id. With the id at position 1,
    // value 2 belongs to field 1.
    for (int32_t i = 0, f = 0; i < count; ++i) {
      if (i == b->idPosition) continue;
      QVariant value;
      if (!ValueOf(values[i], fields[size_t(f++)]->type, value)) {
        // The record is noted as refused under its id, and the batch can go on with the next one.
        // A record refused earlier, for its count or a missing id, is not noted.
        b->batch->AddRefused(id.value.asInt, OA_UNDEFINED);
        return int32_t(OA_UNDEFINED);
      }
      converted.push_back(std::move(value));
    }
    b->batch->Add(id.value.asInt, converted);
    return int32_t(OA_OK);
  });
}

int32_t OABatchSaveRecords(OAHandle batch, int32_t* failed) {
  if (failed) *failed = 0;
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* b = Find<BatchHandle>(batch);
    if (!b) return int32_t(OA_INVALID_HANDLE);
    ReadWriteTransaction* w = b->transaction->Writable();
    // Write is not used here, as the batch handle holds the transaction itself. Both a missing
    // writable side and one that was only granted for reading are refused before Save.
    if (!w || w->ReadOnly()) return int32_t(OA_READ_ONLY_GRANTED);
    int32_t notWritten = 0;
    const int32_t status = b->batch->Save(*w, notWritten);
    // Set even when the status is an error, so the caller learns how many records were not
    // written.
    if (failed) *failed = notWritten;
    return status;
  });
}

int32_t OAReleaseBatch(OAHandle batch) {
  // Only Save writes records, so those added since and not saved are gone with the batch.
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return ReleaseHolding<BatchHandle>(batch); });
}

}  // extern "C"

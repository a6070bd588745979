// The client library's handles and the helpers its calls share. Handles are
// ids of the library's handle table; each names a heap object of one kind that
// also keeps, per calling thread, what the last call on it answered. Every call
// runs under the server's lock, the one lock it takes (the table has none of
// its own), and catches everything: a C caller sees a null handle, a null
// string, an empty list or a status, never an exception. The calls live in one
// file per area (Sessions, Metadata, Transactions, Objects, Cursors, Databases,
// ServicesAndSignals).
#pragma once

#include <QtCore/QCborArray>
#include <QtCore/QCborMap>
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Batch.h"
#include "orvane/server/Condition.h"
#include "orvane/server/Cursor.h"
#include "orvane/server/OutValue.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Security.h"
#include "orvane/server/Server.h"
#include "orvane/server/Services.h"
#include "orvane/server/Signals.h"
#include "orvane/server/Transaction.h"
#include "platform/com/HandleTable.h"

namespace orvane::library {

// What one call answered: kept until the next call on the handle from the thread.
struct Answer {
  TextArena texts;
  std::vector<OAString> strings;
  std::vector<OAField> fields;
  std::vector<int32_t> integers;
  std::vector<OAError> errors;
  std::vector<OAFieldDescription> descriptions;
  // The cursor values the last record read points into.
  Cursor::Read read;

  OAString Text(const QString& text) {
    if (text.isNull()) return nullptr;
    if (LibraryUsesWideStrings()) return texts.PutWide(text);
    return texts.PutUtf8(text);
  }
  const OAString* Texts(const QStringList& list, int32_t* count) {
    for (const QString& t : list) strings.push_back(Text(t.isNull() ? QStringLiteral("") : t));
    if (count) *count = int32_t(strings.size());
    return strings.empty() ? nullptr : strings.data();
  }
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
    read = {};
  }
};

// Answer stores of released handles, kept for their room (under the server's
// lock); never destroyed, so that a handle released at exit still finds it.
inline std::vector<std::unique_ptr<Answer>>& SpareAnswers() {
  static auto* spare = new std::vector<std::unique_ptr<Answer>>;
  return *spare;
}

struct Handled {
  enum Kind : uint32_t {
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
  void* userData = nullptr;
  // The answer store of this thread, emptied for a new call.
  Answer& Fresh() {
    Answer& answer = Kept();
    answer.Clear();
    return answer;
  }
  // The answer store of this thread as the last call left it.
  Answer& Kept() {
    const std::thread::id thread = std::this_thread::get_id();
    if (!m_first) {
      m_first = TakeSpare();
      m_firstThread = thread;
    }
    std::unique_ptr<Answer>& answer = m_firstThread == thread ? m_first : m_others[thread];
    if (!answer) answer = TakeSpare();
    return *answer;
  }

 private:
  static std::unique_ptr<Answer> TakeSpare() {
    auto& spare = SpareAnswers();
    if (spare.empty()) return std::make_unique<Answer>();
    std::unique_ptr<Answer> answer = std::move(spare.back());
    spare.pop_back();
    return answer;
  }
  static void GiveBack(std::unique_ptr<Answer> answer) {
    constexpr size_t kSpares = 64;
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
  std::shared_ptr<const Schema> schema;
  QString version;
};
struct SessionHandle : Handled {
  ~SessionHandle() override;
  std::shared_ptr<Session> session;
  OAHandle root = OA_NULL_HANDLE;
  int32_t signalStatus = OA_OK;  // of its last OAInstanciateSignal
  const Schema& Meta() const { return *session->database->Meta(); }
};
struct TransactionHandle : Handled {
  std::shared_ptr<Transaction> transaction;
  std::shared_ptr<Session> session;
  bool isRoot = false;  // the session's, released with it
  int32_t startError = OA_OK;
  bool committing = false;
};
struct ObjectHandle : Handled {
  std::shared_ptr<Transaction> transaction;
  std::shared_ptr<Session> session;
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
  std::unique_ptr<Cursor> cursor;
  std::shared_ptr<Session> session;
};
struct ServiceHandle : Handled {
  ~ServiceHandle() override { instance->RequestStop(); }
  std::shared_ptr<ServiceInstance> instance;
  bool isPrivate = false;  // as the schema lists it
};
struct SignalHandle : Handled {
  std::shared_ptr<Signal> signal;
  std::weak_ptr<Session> session;  // whose handle it is
};

// Used under the server's lock only.
inline THandleTable& Handles() {
  static THandleTable table{THandleTable::OwnerSerialised{}};
  return table;
}

inline thread_local int32_t t_lastConnectError = OA_OK;
inline thread_local int32_t t_lastCursorError = OA_OK;
inline thread_local int32_t t_lastSessionError = OA_OK;

// The live object of the handle: nullptr when unknown, of another kind or
// made before the server was last stopped or started.
template <class T>
constexpr Handled::Kind KindOf() {
  static_assert(std::is_base_of_v<Handled, T>);
  if constexpr (std::is_same_v<T, ServerHandle>) return Handled::ServerKind;
  if constexpr (std::is_same_v<T, MetaHandle>) return Handled::MetaKind;
  if constexpr (std::is_same_v<T, SessionHandle>) return Handled::SessionKind;
  if constexpr (std::is_same_v<T, TransactionHandle>) return Handled::TransactionKind;
  if constexpr (std::is_same_v<T, ObjectHandle>) return Handled::ObjectKind;
  if constexpr (std::is_same_v<T, ConditionHandle>) return Handled::ConditionKind;
  if constexpr (std::is_same_v<T, SortHandle>) return Handled::SortKind;
  if constexpr (std::is_same_v<T, CursorHandle>) return Handled::CursorKind;
  if constexpr (std::is_same_v<T, ServiceHandle>) return Handled::ServiceKind;
  if constexpr (std::is_same_v<T, SignalHandle>) return Handled::SignalKind;
  if constexpr (std::is_same_v<T, BatchHandle>) return Handled::BatchKind;
}

template <class T>
T* Find(OAHandle handle, bool evenDead = false) {
  const Handled::Kind kind = KindOf<T>();
  T* object = Handles().FindAs<T>(handle, kind);
  // Every call finds its handles under the lock of the running server.
  return object && (evenDead || object->generation == EmbeddedServer::Instance().GenerationHeld()) ? object : nullptr;
}

template <class T>
OAHandle Add(std::unique_ptr<T> object, Handled::Kind kind) {
  return Handles().Add(object.release(), kind);
}

template <class T>
int32_t Release(OAHandle handle) {
  T* object = Find<T>(handle, true);
  if (!object) return OA_INVALID_HANDLE;
  Handles().Remove(handle);
  delete object;
  return OA_OK;
}

// Releases a handle that holds a session: the session's database closes once
// no session is left on it.
template <class T>
int32_t ReleaseHolding(OAHandle handle) {
  T* object = Find<T>(handle, true);
  const std::shared_ptr<Database> database = object && object->session ? object->session->database : nullptr;
  const int32_t status = Release<T>(handle);
  if (database) EmbeddedServer::Instance().CloseIfUnused(database);
  return status;
}

inline ServerHandle::~ServerHandle() {
  for (OAHandle meta : metas) Release<MetaHandle>(meta);
}

inline SessionHandle::~SessionHandle() {
  Release<TransactionHandle>(root);
  // The session may outlive its handle in transactions; its events end here.
  if (!session) return;
  EmbeddedServer::Instance().RecordLogon(*session);
  session->ended = true;
  session->eventHandle = OA_NULL_HANDLE;
  session->triggers.clear();
}

inline QString In(OAString text) {
  if (!text) return {};
  if (LibraryUsesWideStrings()) return QString::fromUtf16(static_cast<const char16_t*>(text));
  return QString::fromUtf8(static_cast<const char*>(text));
}

// A name given to a call, read in place: wide names as they are, short
// ASCII ones through a buffer on the stack, others converted.
class NameIn {
 public:
  explicit NameIn(OAString text) {
    if (!text) return;
    if (LibraryUsesWideStrings()) {
      m_view = QStringView(static_cast<const char16_t*>(text));
      return;
    }
    const auto* narrow = static_cast<const unsigned char*>(text);
    size_t n = 0;
    for (; narrow[n] && n < sizeof m_buffer / sizeof m_buffer[0]; ++n) {
      if (narrow[n] >= 0x80) break;
      m_buffer[n] = char16_t(narrow[n]);
    }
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

// How deep the thread is in calls (a call may make another).
inline thread_local int t_callDepth = 0;

// Runs body under the server's lock while the server is up; failure otherwise.
// The outermost call first sees other server processes' commits, so that the
// caches follow them from the session's next call on.
template <class F>
std::invoke_result_t<F&> Call(std::invoke_result_t<F&> failure, F&& body) {
  try {
    EmbeddedServer& server = EmbeddedServer::Instance();
    std::lock_guard lock(server.Mutex());
    if (!server.RunningHeld()) return failure;
    struct Depth {
      Depth() { ++t_callDepth; }
      ~Depth() { --t_callDepth; }
    } depth;
    if (t_callDepth == 1) server.SeeOtherWrites();
    auto result = body();
    server.SaveScenarios();  // the changes of scenarios reach their files with the call
    return result;
  } catch (...) {
    return failure;
  }
}

// The session's class by name, or nullptr.
inline const ClassDef* ClassOf(SessionHandle* s, OAString name) { return s ? s->Meta().Class(In(name)) : nullptr; }

// Metadata answers, kept for the life of their schema: callers keep them
// (field descriptions above all) beyond their next call and across sessions.
// Each is made on first demand, per string width; lists and texts are kept
// once per content.
class SchemaAnswers {
 public:
  static SchemaAnswers& Of(const std::shared_ptr<const Schema>& schema) {
    static auto* all = new std::map<const Schema*, SchemaAnswers>;
    auto it = all->find(schema.get());
    // The answers of a schema that went and left its address to this one go too.
    if (it != all->end() && (it->second.m_schema.owner_before(schema) || schema.owner_before(it->second.m_schema))) {
      all->erase(it);
      it = all->end();
    }
    if (it == all->end()) {
      std::erase_if(*all, [](const auto& entry) { return entry.second.m_schema.expired(); });
      it = all->try_emplace(schema.get(), schema).first;
    }
    return it->second;
  }
  explicit SchemaAnswers(const std::shared_ptr<const Schema>& schema) : m_schema(schema) {}

  OAString Text(const QString& text) {
    Width& w = Current();
    auto it = w.texts.find(text);
    if (it == w.texts.end()) it = w.texts.emplace(text, Put(w, text)).first;
    return it->second;
  }
  const OAString* List(const QStringList& list, int32_t* count) {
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
    auto it = w.fields.find({c, withInherited});
    if (it == w.fields.end()) {
      std::vector<OAFieldDescription> descriptions;
      for (const FieldDef* f : c->fields) {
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
    Width& w = Current();
    auto it = w.defaults.find(f);
    if (it == w.defaults.end())
      it = w.defaults.emplace(f, OutField(f->type, f->defaultValue, w.arena, LibraryUsesWideStrings())).first;
    return &it->second;
  }
  const int32_t* Values(const EnumDef* e, int32_t* count) {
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
  Width& Current() { return m_widths[LibraryUsesWideStrings() ? 1 : 0]; }
  static OAString Put(Width& w, const QString& text) {
    if (text.isNull()) return nullptr;
    if (LibraryUsesWideStrings()) return w.arena.PutWide(text);
    return w.arena.PutUtf8(text);
  }

  std::weak_ptr<const Schema> m_schema;
  Width m_widths[2];
  std::map<const EnumDef*, std::vector<int32_t>> m_values;
};

// The passwords of new databases: the file ORVANE_PASSWORDS_FILE names;
// none without it (and then no database can be made).
inline Passwords SettingPasswords() {
  const QString file = qEnvironmentVariable("ORVANE_PASSWORDS_FILE");
  return file.isEmpty() ? Passwords() : ReadPasswordFile(file, nullptr).value_or(Passwords());
}

inline SchemaAnswers& Kept(SessionHandle* s) { return SchemaAnswers::Of(s->session->database->Meta()); }

// A list the session answers about one class: nothing when the session, the
// class or (names answering none) the thing asked for is unknown.
template <class F>
const OAString* ClassList(OAHandle session, OAString className, int32_t* count, F names) {
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const OAString* {
    auto* s = Find<SessionHandle>(session);
    const ClassDef* c = ClassOf(s, className);
    const std::optional<QStringList> list = c ? names(c) : std::nullopt;
    return list ? Kept(s).List(*list, count) : nullptr;
  });
}

// Defined with the handles of a server process below.
Handled* FindRemote(OAHandle handle, Handled::Kind kind);

template <class T>
int32_t SetUserData(OAHandle handle, void* userData) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    Handled* object = Find<T>(handle);
    if (!object) object = FindRemote(handle, KindOf<T>());
    if (!object) return int32_t(OA_INVALID_HANDLE);
    object->userData = userData;
    return int32_t(OA_OK);
  });
}

inline int32_t AccessOf(SessionHandle* s, OAString className, bool actualPlan) {
  const ClassDef* cls = ClassOf(s, className);
  return cls ? s->session->ClassAccess(*cls, actualPlan) : 3;
}

// The value of a record for a field of that type; false when the record's type
// is another. Reserved values that mean none store no value.
// value: null when given.
inline bool ValueOf(const OAField& f, int32_t fieldType, QVariant& value) {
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
      if (f.length < 0 || (f.length > 0 && !f.value.asBytes)) return false;
      if (f.length > 0) value = QByteArray(static_cast<const char*>(f.value.asBytes), f.length);
      return true;
    default: return false;
  }
}

// A write's values, kept on the stack.
using FieldValueList = QVarLengthArray<FieldValue, 8>;

// The field a write names: its own name, or "[Class].name" when the object
// is of that class or below it (as a cursor over a class above reads it).
inline const FieldDef* WrittenField(const ClassDef& cls, QStringView name) {
  if (!name.startsWith(u'[')) return cls.Field(name);
  const qsizetype close = name.indexOf(u"].");
  if (close < 0) return nullptr;
  const QStringView className = name.mid(1, close - 1);
  for (const ClassDef* c = &cls; c; c = c->parent)
    if (className.compare(c->name, Qt::CaseInsensitive) == 0) return cls.Field(name.mid(close + 2));
  return nullptr;
}

// The named values of the records for the class: 0, or -2 for a missing name,
// an unknown field or a value of another type.
// The field the name at each place of a write named last (under the server's
// lock): a run of writes mostly names the same fields in the same order.
struct NamedField {
  const ClassDef* cls = nullptr;
  size_t index = 0;  // in cls->fields
  const FieldDef* field = nullptr;
};
inline NamedField g_namedFields[8];

// Whether the narrow text is the name as it stands, all of it ASCII.
inline bool SameAsciiName(const QString& name, OAString text) {
  const auto* bytes = static_cast<const unsigned char*>(text);
  const ushort* chars = name.utf16();
  const qsizetype n = name.size();
  for (qsizetype i = 0; i < n; ++i)
    if (chars[i] >= 0x80 || chars[i] != bytes[i]) return false;  // a zero byte ends it unequal
  return bytes[n] == 0;
}

// The class a create named last (under the server's lock), and its schema's.
struct NamedClass {
  const Schema* schema = nullptr;
  int32_t id = 0;
  const ClassDef* cls = nullptr;
};
inline NamedClass g_namedClass;

// The class of the schema that name names: the one named last when the name
// is the same (narrow ASCII and the class's own), else found by name.
inline const ClassDef* NamedClassOf(const Schema& schema, OAString name) {
  if (!name || LibraryUsesWideStrings()) return schema.Class(NameIn(name).View());
  NamedClass& seen = g_namedClass;
  // The class is looked at only once the schema is known to hold it.
  if (seen.schema == &schema && schema.Class(seen.id) == seen.cls && seen.cls && SameAsciiName(seen.cls->name, name))
    return seen.cls;
  const ClassDef* cls = schema.Class(NameIn(name).View());
  if (cls && schema.Class(cls->id) == cls && SameAsciiName(cls->name, name)) seen = {&schema, cls->id, cls};
  return cls;
}

// The field a write names at place: the one named there last when the name
// is the same (narrow ASCII and the field's own), else found by name.
inline const FieldDef* NamedFieldOf(const ClassDef& cls, OAString name, size_t place) {
  if (place >= std::size(g_namedFields) || LibraryUsesWideStrings()) return WrittenField(cls, NameIn(name).View());
  const auto same = [name](const QString& own) { return SameAsciiName(own, name); };
  NamedField& seen = g_namedFields[place];
  // The field is looked at only once it is known to be one of the class's.
  if (seen.cls == &cls && seen.index < cls.fields.size() && cls.fields[seen.index] == seen.field &&
      same(seen.field->name))
    return seen.field;
  const FieldDef* field = WrittenField(cls, NameIn(name).View());
  const int index = cls.FieldIndex(field);
  if (index >= 0 && same(field->name)) seen = {&cls, size_t(index), field};
  return field;
}

inline int32_t ValuesOf(const ClassDef& cls, const OAFieldEx* records, int32_t count,
                 FieldValueList& values) {
  if (count < 0 || (count > 0 && !records)) return OA_UNDEFINED;
  for (int32_t i = 0; i < count; ++i) {
    const FieldDef* field = records[i].name ? NamedFieldOf(cls, records[i].name, size_t(i)) : nullptr;
    if (!field) return OA_UNDEFINED;
    // Reals and texts, the most, made where they are kept: a QVariant assigned is a call into Qt.
    const OAField& in = records[i].field;
    if (in.type == field->type && (in.type == OA_TYPE_DOUBLE || in.type == OA_TYPE_CURRENCY)) {
      values.emplace_back(field, QVariant(in.value.asDouble));
      continue;
    }
    if (in.type == field->type && in.type == OA_TYPE_STRING && in.value.asString) {
      values.emplace_back(field, QVariant(In(in.value.asString)));
      continue;
    }
    if (!ValueOf(in, field->type, values.emplace_back(field, QVariant()).second)) return OA_UNDEFINED;
  }
  return OA_OK;
}

// A create's values as the store keeps them, kept on the stack.
using StoredFieldList = QVarLengthArray<StoredFieldValue, 8>;

// The value of a record for a field of that type as the store keeps it, as
// ValueOf makes it: false when the record's type is another; ascii false
// for a text that is not all ASCII (then not made: ValueOf's way is needed).
inline bool StoredValueOf(const OAField& f, int32_t fieldType, StoredValue& value, bool& ascii) {
  const auto integer = [&value](qint64 v) {
    value.kind = StoredValue::Integer;
    value.integer = v;
  };
  if (f.type == OA_TYPE_NULL) return true;
  if (f.type != fieldType) return false;
  switch (f.type) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_REFERENCE:
      if (f.value.asInt != OA_INVALID_RECORD_ID) integer(f.value.asInt);
      return true;
    case OA_TYPE_DURATION:
      if (f.value.asInt != OA_INVALID_DURATION) integer(f.value.asInt);
      return true;
    case OA_TYPE_BOOLEAN: integer(f.value.asInt != 0 ? 1 : 0); return true;
    case OA_TYPE_INTEGER:
    case OA_TYPE_ENUMERATED: integer(f.value.asInt); return true;
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG: integer(qint64(f.value.asUnsigned)); return true;
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY:
      value.kind = StoredValue::Real;
      value.real = f.value.asDouble;
      return true;
    case OA_TYPE_DATE_TIME:
      if (f.value.asInt64 != OA_INVALID_DATE_TIME) integer(f.value.asInt64);
      return true;
    case OA_TYPE_STRING: {
      if (!f.value.asString) return true;
      const auto* text = static_cast<const unsigned char*>(f.value.asString);
      size_t n = 0;
      for (; text[n]; ++n)
        if (text[n] >= 0x80) {
          ascii = false;
          return true;
        }
      value.kind = StoredValue::Text;
      value.bytes = QByteArrayView(reinterpret_cast<const char*>(text), qsizetype(n));
      return true;
    }
    case OA_TYPE_BINARY:
      if (f.length < 0 || (f.length > 0 && !f.value.asBytes)) return false;
      if (f.length > 0) {
        value.kind = StoredValue::Bytes;
        value.bytes = QByteArrayView(static_cast<const char*>(f.value.asBytes), f.length);
      }
      return true;
    default: return false;
  }
}

// As ValuesOf, the values as the store keeps them: 0, -2 where ValuesOf
// answers it, or 1 where a value needs ValuesOf's way (a text not all ASCII,
// or the library's texts wide).
inline int32_t StoredValuesOf(const ClassDef& cls, const OAFieldEx* records, int32_t count, StoredFieldList& values) {
  if (count < 0 || (count > 0 && !records)) return OA_UNDEFINED;
  if (LibraryUsesWideStrings()) return 1;
  bool ascii = true;
  for (int32_t i = 0; i < count; ++i) {
    const FieldDef* field = records[i].name ? NamedFieldOf(cls, records[i].name, size_t(i)) : nullptr;
    if (!field) return OA_UNDEFINED;
    if (!StoredValueOf(records[i].field, field->type, values.emplace_back(field, StoredValue{}).second, ascii))
      return OA_UNDEFINED;
  }
  return ascii ? OA_OK : 1;
}

// Runs body with the transaction's writable side: 2079 for the root.
template <class F>
int32_t Write(OAHandle transaction, F&& body) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return int32_t(OA_INVALID_HANDLE);
    ReadWriteTransaction* w = t->transaction->Writable();
    return w ? int32_t(body(*t, *w)) : int32_t(OA_READ_ONLY_GRANTED);
  });
}

}  // namespace orvane::library

// Handles of a server process ------------------------------------------------------

namespace orvane::remote {
class Connection;
}

namespace orvane::library {

// A handle that stands for one of a server process: its connection and the
// server's handle. Kinds as the embedded ones, past kRemoteKinds.
inline constexpr uint32_t kRemoteKinds = 0x100;

struct RemoteHandle : Handled {
  ~RemoteHandle() override;
  std::shared_ptr<remote::Connection> connection;
  OAHandle id = OA_NULL_HANDLE;
  OAHandle root = OA_NULL_HANDLE;  // a session's root transaction, released with it
  std::vector<OAHandle> metas;     // a server's, listed once and released with it
  QString database;                // a session's or transaction's database
  // A cursor: its number of fields, the records of the block read last and
  // the one the cursor is on (-1: none of them).
  struct Record {
    int32_t id;
    int64_t version;
    int32_t position;
    size_t firstValue;
  };
  int32_t fields = 0;
  int32_t fetch = 100;
  // Records the next block asks for: the fetch size at first, doubling while
  // blocks are read one after the other.
  int32_t ahead = 0;
  std::vector<Record> block;
  std::vector<OAField> blockValues;
  TextArena blockTexts;
  qsizetype at = -1;
  // The block holds what the server answered while no other call went over
  // the connection, in the string width of its read.
  qint64 blockCalls = 0;
  bool blockWide = false;
  // The next block, asked for before this one is read (0: none): the
  // server's cursor is past this block then; the count of calls after it.
  qint64 posted = 0;
  qint64 postedCalls = 0;
  // Held through a next read, so that two threads reading the cursor do
  // not both refill its block.
  std::shared_ptr<std::mutex> reading = std::make_shared<std::mutex>();
  // A batch: the position of its "id" value, the types of the others and
  // the records not sent yet.
  int batchId = 0;
  std::vector<int32_t> batchTypes;
  QCborArray pending;
  // A session: the library's handles of its signals, by the server's.
  std::map<OAHandle, OAHandle> signalHandles;
};

// Where the calls on a handle go: the one place that decides. A handle of a
// server process gives its route (the call goes over the connection), any
// other none (the call goes to the embedded server).
struct Route {
  std::shared_ptr<remote::Connection> connection;
  OAHandle id;      // the server's
  OAHandle handle;  // the library's
  Handled::Kind kind;
  QString database;  // a session's or transaction's

  // The call's result; none when the server is down.
  std::optional<QCborArray> Ask(const char* call, const QCborArray& args) const;
  // The first integer of the result: the status, OA_COMMUNICATION_EXCEPTION when the server is down.
  int32_t Status(const char* call, const QCborArray& args, int32_t down = OA_COMMUNICATION_EXCEPTION) const;
  // The first value of the result as a text in the handle's answer store.
  OAString Text(const char* call, const QCborArray& args) const;
  // The same, kept for as long as the process runs (metadata answers).
  OAString KeptText(const char* call, const QCborArray& args) const;
  const OAString* KeptTexts(const char* call, const QCborArray& args, int32_t* count) const;
  const OAFieldDescription* KeptFields(const QCborArray& args, int32_t* count) const;
  const OAField* KeptField(const char* call, const QCborArray& args) const;
  const int32_t* KeptIntegers(const char* call, const QCborArray& args, int32_t* count) const;
  const OAArgumentDescription* KeptArguments(const char* call, const QCborArray& args, int32_t* count) const;
  // The first value of the result as texts in the handle's answer store.
  const OAString* Texts(const char* call, const QCborArray& args, int32_t* count) const;
  // Another handle as an argument of this route's server: its id there, 0
  // for none, and one the server does not know for a handle of another kind
  // or connection.
  QCborValue Id(OAHandle other, Handled::Kind kind) const;
};

std::optional<Route> Remote(OAHandle handle, Handled::Kind kind);

// The library's handle of a server process's handle (under the server's lock), or null.
inline Handled* FindRemote(OAHandle handle, Handled::Kind kind) {
  return Handles().FindAs<RemoteHandle>(handle, kind + kRemoteKinds);
}

// A new handle of the library for a handle of the server, on the connection.
OAHandle AddRemote(const std::shared_ptr<remote::Connection>& connection, OAHandle id, Handled::Kind kind,
                   const QString& database = {});
// Runs body on the library's handle (still there after the round trip), under the lock.
template <class F>
auto OnRemote(const Route& route, Handled::Kind kind, F&& body) -> decltype(body(std::declval<RemoteHandle&>())) {
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  RemoteHandle* h = Handles().FindAs<RemoteHandle>(route.handle, kind + kRemoteKinds);
  if (!h) return {};
  return body(*h);
}
int32_t ReleaseRemote(OAHandle handle, Handled::Kind kind, const char* call);
// orvane-server's side of a commit a client identified by commitId (stored
// with its changes), and of the question what became of it (Server.h).
int32_t CommitIdentified(OAHandle transaction, int32_t mode, OACommitProgressCallback callback, int32_t withProgress,
                         const QByteArray& commitId);
int32_t CommitOutcome(const QString& databaseName, const QByteArray& commitId);

// A text of a call as it goes over the connection (null as CBOR null).
QCborValue TextArg(OAString text);
QCborArray TextsArg(const OAString* texts, int32_t count);
// Named values ([name, field] pairs).
QCborArray ValuesArg(const OAFieldEx* values, int32_t count);
// A condition and a sort spec of the library as they go to the server.
QCborValue ConditionArg(const Condition* condition);
QCborValue SortArg(OAHandle sort, bool& ok);
// A condition handle of the library as it goes to the server; ok false for a bad handle.
QCborValue ConditionHandleArg(OAHandle condition, bool& ok);
// Argument values of services and signals; ok false for one that cannot be read.
QCborArray ArgumentsArg(const OAArgumentValue* values, int32_t count, bool& ok);

// A path that reads null from every object: a downcast to a class none is.
inline FieldPath NullPath(const FieldPath& path) {
  static const ClassDef* const kNone = new ClassDef;
  FieldPath hidden = path;
  hidden.steps.insert(hidden.steps.begin(), PathStep{PathStep::Downcast, nullptr, kNone});
  return hidden;
}

// Whether a bound condition on objects of cls reads a field hidden from the session.
inline bool HidesPredicate(const Session& session, const ClassDef& cls, const Predicate& p) {
  switch (p.kind) {
    case Predicate::Compare:
    case Predicate::Match: return session.HidesPath(cls, p.path);
    case Predicate::CompareFields: return session.HidesPath(cls, p.path) || session.HidesPath(cls, p.other);
    case Predicate::And:
    case Predicate::Or:
      return (p.left && HidesPredicate(session, cls, *p.left)) || (p.right && HidesPredicate(session, cls, *p.right));
    case Predicate::Contains:
      return session.Hides(cls, *p.index) ||
             (p.left && p.index->related && HidesPredicate(session, *p.index->related, *p.left));
    case Predicate::IdIn: return false;
  }
  return false;
}

}  // namespace orvane::library

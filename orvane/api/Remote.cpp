// The library's side of the handles of a server process: the routes of their
// calls and what goes over the connection.

#include "orvane/api/Library.h"
#include "orvane/remote/Connection.h"
#include "orvane/remote/Protocol.h"

using namespace orvane;

namespace orvane::library {

namespace {

// Texts answered for as long as the process runs, per string width (under the server's lock).
struct KeptStore {
  TextArena arena[2];
  std::map<QString, OAString> texts[2];
  std::map<QStringList, std::vector<OAString>> lists[2];
};
KeptStore& Kept() {
  static auto* kept = new KeptStore;
  return *kept;
}

OAString KeepText(const QString& text) {
  const int w = LibraryUsesWideStrings() ? 1 : 0;
  auto it = Kept().texts[w].find(text);
  if (it == Kept().texts[w].end()) {
    const OAString s = w ? static_cast<OAString>(Kept().arena[w].PutWide(text))
                         : static_cast<OAString>(Kept().arena[w].PutUtf8(text));
    it = Kept().texts[w].emplace(text, s).first;
  }
  return it->second;
}

}  // namespace

RemoteHandle::~RemoteHandle() {
  auto drop = [](OAHandle handle, Handled::Kind kind) {
    auto* r = Handles().FindAs<RemoteHandle>(handle, kind + kRemoteKinds);
    Handles().Remove(handle);
    delete r;
  };
  if (root != OA_NULL_HANDLE) drop(root, Handled::TransactionKind);
  for (OAHandle meta : metas) drop(meta, Handled::MetaKind);
}

std::optional<Route> Remote(OAHandle handle, Handled::Kind kind) {
  if (handle == OA_NULL_HANDLE) return std::nullopt;
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  RemoteHandle* h = Handles().FindAs<RemoteHandle>(handle, kind + kRemoteKinds);
  if (!h) return std::nullopt;
  return Route{h->connection, h->id, handle, kind, h->database};
}

OAHandle AddRemote(const std::shared_ptr<remote::Connection>& connection, OAHandle id, Handled::Kind kind,
                   const QString& database) {
  if (id == OA_NULL_HANDLE) return OA_NULL_HANDLE;
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  auto h = std::make_unique<RemoteHandle>();
  h->connection = connection;
  h->id = id;
  h->database = database;
  return Handles().Add(h.release(), kind + kRemoteKinds);
}

int32_t ReleaseRemote(OAHandle handle, Handled::Kind kind, const char* call) {
  const std::optional<Route> route = Remote(handle, kind);
  if (!route) return OA_INVALID_HANDLE;
  const int32_t status = call ? route->Status(call, {route->id}) : int32_t(OA_OK);
  // A handle the server keeps (a session's root) stays the library's too.
  if (status != OA_OK && status != OA_COMMUNICATION_EXCEPTION) return status;
  {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    if (auto* gone = Handles().FindAs<RemoteHandle>(handle, kind + kRemoteKinds)) {
      Handles().Remove(handle);
      delete gone;
    }
  }
  // A handle of a server that went is released all the same.
  return status == OA_COMMUNICATION_EXCEPTION ? int32_t(OA_OK) : status;
}

std::optional<QCborArray> Route::Ask(const char* call, const QCborArray& args) const {
  return connection->Call(QString::fromLatin1(call), args);
}

int32_t Route::Status(const char* call, const QCborArray& args, int32_t down) const {
  const std::optional<QCborArray> result = Ask(call, args);
  if (!result || result->isEmpty()) return down;
  return int32_t(result->at(0).toInteger(down));
}

OAString Route::Text(const char* call, const QCborArray& args) const {
  const std::optional<QCborArray> result = Ask(call, args);
  if (!result || result->isEmpty() || !result->at(0).isString()) return nullptr;
  const QString text = result->at(0).toString();
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  auto* h = Handles().FindAs<RemoteHandle>(handle, kind + kRemoteKinds);
  return h ? h->Fresh().Text(text) : nullptr;
}

namespace {

// The array an answer holds, converted once per string width and kept for
// the library's life, so that the same answer gives the same pointer.
template <class T, class Convert>
const T* KeepList(const std::optional<QCborArray>& result, int32_t* count, Convert convert) {
  if (count) *count = 0;
  if (!result || result->isEmpty() || !result->at(0).isArray()) return nullptr;
  static auto* kept = new std::map<std::pair<int, QByteArray>, std::vector<T>>;
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  const int w = LibraryUsesWideStrings() ? 1 : 0;
  auto [it, isNew] = kept->try_emplace({w, QCborValue(result->at(0)).toCbor()});
  if (isNew)
    for (const QCborValue& v : result->at(0).toArray()) it->second.push_back(convert(v));
  if (count) *count = int32_t(it->second.size());
  return it->second.empty() ? nullptr : it->second.data();
}

}  // namespace

const OAFieldDescription* Route::KeptFields(const QCborArray& args, int32_t* count) const {
  return KeepList<OAFieldDescription>(Ask("OAGetFields", args), count, [](const QCborValue& v) {
    const QCborArray f = v.toArray();
    auto text = [&](int i) { return f.at(i).isString() ? KeepText(f.at(i).toString()) : OAString(nullptr); };
    return OAFieldDescription{text(0), int32_t(f.at(1).toInteger()), int32_t(f.at(2).toInteger()),
                              int32_t(f.at(3).toInteger()), int32_t(f.at(4).toInteger()), text(5), text(6),
                              int32_t(f.at(7).toInteger()), int32_t(f.at(8).toInteger())};
  });
}

const OAField* Route::KeptField(const char* call, const QCborArray& args) const {
  const std::optional<QCborArray> result = Ask(call, args);
  if (!result || result->isEmpty() || !result->at(0).isArray()) return nullptr;
  static auto* kept = new std::map<std::pair<int, QByteArray>, OAField>;
  static auto* arena = new TextArena[2];
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  const int w = LibraryUsesWideStrings() ? 1 : 0;
  auto [it, isNew] = kept->try_emplace({w, QCborValue(result->at(0)).toCbor()});
  if (isNew && !remote::FieldFromCbor(result->at(0), it->second, arena[w], w != 0)) {
    kept->erase(it);
    return nullptr;
  }
  return &it->second;
}

const int32_t* Route::KeptIntegers(const char* call, const QCborArray& args, int32_t* count) const {
  return KeepList<int32_t>(Ask(call, args), count, [](const QCborValue& v) { return int32_t(v.toInteger()); });
}

OAString Route::KeptText(const char* call, const QCborArray& args) const {
  const std::optional<QCborArray> result = Ask(call, args);
  if (!result || result->isEmpty() || !result->at(0).isString()) return nullptr;
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  return KeepText(result->at(0).toString());
}

const OAString* Route::KeptTexts(const char* call, const QCborArray& args, int32_t* count) const {
  if (count) *count = 0;
  const std::optional<QCborArray> result = Ask(call, args);
  if (!result || result->isEmpty() || !result->at(0).isArray()) return nullptr;
  QStringList list;
  for (const QCborValue& v : result->at(0).toArray()) list << v.toString();
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  const int w = LibraryUsesWideStrings() ? 1 : 0;
  auto it = Kept().lists[w].find(list);
  if (it == Kept().lists[w].end()) {
    std::vector<OAString> strings;
    for (const QString& t : list) strings.push_back(KeepText(t));
    it = Kept().lists[w].emplace(list, std::move(strings)).first;
  }
  if (count) *count = int32_t(it->second.size());
  return it->second.empty() ? nullptr : it->second.data();
}

const OAArgumentDescription* Route::KeptArguments(const char* call, const QCborArray& args, int32_t* count) const {
  return KeepList<OAArgumentDescription>(Ask(call, args), count, [](const QCborValue& v) {
    const QCborArray d = v.toArray();
    return OAArgumentDescription{d.at(0).isString() ? KeepText(d.at(0).toString()) : OAString(nullptr),
                                 int32_t(d.at(1).toInteger()), int32_t(d.at(2).toInteger()),
                                 int32_t(d.at(3).toInteger())};
  });
}

const OAString* Route::Texts(const char* call, const QCborArray& args, int32_t* count) const {
  if (count) *count = 0;
  const std::optional<QCborArray> result = Ask(call, args);
  if (!result || result->isEmpty() || !result->at(0).isArray()) return nullptr;
  QStringList list;
  for (const QCborValue& v : result->at(0).toArray()) list << v.toString();
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  auto* h = Handles().FindAs<RemoteHandle>(handle, kind + kRemoteKinds);
  return h ? h->Fresh().Texts(list, count) : nullptr;
}

QCborValue Route::Id(OAHandle other, Handled::Kind otherKind) const {
  if (other == OA_NULL_HANDLE) return 0;
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  auto* h = Handles().FindAs<RemoteHandle>(other, otherKind + kRemoteKinds);
  return h && h->connection == connection ? qint64(h->id) : qint64(0xFFFFFFFFu);
}

QCborValue ConditionHandleArg(OAHandle condition, bool& ok) {
  ok = true;
  if (condition == OA_NULL_HANDLE) return QCborValue(nullptr);
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  auto* c = Find<ConditionHandle>(condition);
  ok = c != nullptr;
  return c ? ConditionArg(c->condition.get()) : QCborValue(nullptr);
}

QCborArray ArgumentsArg(const OAArgumentValue* values, int32_t count, bool& ok) {
  ok = count >= 0 && (count == 0 || values);
  QCborArray out;
  for (int32_t i = 0; ok && i < count; ++i) {
    const OAArgumentValue& v = values[i];
    QCborArray elements;
    if (v.isArray) {
      if (v.arrayCount < 0 || (v.arrayCount > 0 && !v.arrayValues)) {
        ok = false;
        break;
      }
      for (int32_t j = 0; j < v.arrayCount; ++j) {
        OAField element{};
        element.type = v.elementType;
        std::memcpy(&element.value, &v.arrayValues[j], sizeof v.arrayValues[j]);
        elements.append(remote::FieldToCbor(element));
      }
    }
    out.append(QCborArray{v.isArray ? 1 : 0, remote::FieldToCbor(v.value), v.elementType, elements});
  }
  return out;
}

QCborValue TextArg(OAString text) { return text ? QCborValue(In(text)) : QCborValue(nullptr); }

QCborArray TextsArg(const OAString* texts, int32_t count) {
  QCborArray out;
  for (int32_t i = 0; texts && i < count; ++i) out.append(TextArg(texts[i]));
  return out;
}

QCborArray ValuesArg(const OAFieldEx* values, int32_t count) {
  QCborArray out;
  for (int32_t i = 0; values && i < count; ++i) out.append(QCborArray{TextArg(values[i].name), remote::FieldToCbor(values[i].field)});
  return out;
}

QCborValue ConditionArg(const Condition* c) {
  if (!c) return QCborValue(nullptr);
  QCborMap m;
  m[QStringLiteral("k")] = int(c->kind);
  m[QStringLiteral("f")] = c->field;
  m[QStringLiteral("op")] = c->op;
  m[QStringLiteral("vt")] = c->valueType;
  m[QStringLiteral("v")] = QCborValue::fromVariant(c->value);
  m[QStringLiteral("n")] = c->negate;
  m[QStringLiteral("l")] = ConditionArg(c->left.get());
  m[QStringLiteral("r")] = ConditionArg(c->right.get());
  return m;
}

QCborValue SortArg(OAHandle sort, bool& ok) {
  ok = true;
  if (sort == OA_NULL_HANDLE) return QCborValue(nullptr);
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  auto* s = Find<SortHandle>(sort);
  if (!s) {
    ok = false;
    return QCborValue(nullptr);
  }
  QCborMap m;
  m[QStringLiteral("filter")] = ConditionArg(s->spec.filter.get());
  QCborArray fields, distinct;
  for (const auto& [name, order] : s->spec.sortFields) fields.append(QCborArray{name, order});
  for (const QString& name : s->spec.distinctFields) distinct.append(name);
  m[QStringLiteral("sort")] = fields;
  m[QStringLiteral("distinct")] = distinct;
  return m;
}

}  // namespace orvane::library

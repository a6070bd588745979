// The library's calls on servers, schemas and sessions.

#include "orvane/api/Library.h"
#include "orvane/server/Administration.h"
#include "orvane/server/Scenarios.h"

using namespace orvane;
using namespace orvane::library;

extern "C" {

void OAUseWideStrings(int32_t wide) { SetLibraryUsesWideStrings(wide != 0); }

// Server and schemas -----------------------------------------------------------

OAHandle OAConnectServer(OAString host, OAString serverName) {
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

int32_t OAGetLastConnectError(void) { return t_lastConnectError; }

int32_t OADisconnectServer(OAHandle server) {
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return Release<ServerHandle>(server); });
}

int32_t OAServerSetUserData(OAHandle server, void* userData) { return SetUserData<ServerHandle>(server, userData); }

const OAHandle* OAGetAvailableMetas(OAHandle server, int32_t* count) {
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const OAHandle* {
    auto* s = Find<ServerHandle>(server);
    if (!s) return nullptr;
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

const OAString* OAGetAvailableTransactions(OAHandle server, OAString dbName, int32_t flag, int32_t* count) {
  if (count) *count = 0;
  return Call(nullptr, [&]() -> const OAString* {
    auto* s = Find<ServerHandle>(server);
    if (!s) return nullptr;
    const QStringList names = Administration::RootNames(In(dbName));
    return names.isEmpty() ? nullptr : s->Fresh().Texts(names, count);
  });
}

// Sessions ------------------------------------------------------------------------

OAHandle OACreateSession(OAHandle server, OAString user, OAString password, OAString dbName, OAHandle meta,
                         OAString rootTransactionName) {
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
    if (t_lastSessionError != OA_OK) return OA_NULL_HANDLE;
    auto trn = std::make_unique<TransactionHandle>();
    trn->session = handle->session;
    if (Scenario* scenario = handle->session->database->Scenarios().Find(handle->session->rootName))
      trn->transaction = std::make_shared<ScenarioView>(scenario->transaction);
    else
      trn->transaction = std::make_shared<RootTransaction>(handle->session->database, QStringLiteral("Root"));
    trn->isRoot = true;
    handle->root = Add(std::move(trn), Handled::TransactionKind);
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
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](QChar c) { return c.isLetter() && c.unicode() < 128; }))
      return int32_t(OA_UNDEFINED);
    s->session->language = code.toUpper();
    return int32_t(OA_OK);
  });
}

// Registering waits for the handle's running callback, so it runs outside the
// server's lock: the callback may be calling the library at that moment.
int32_t OAReleaseSession(OAHandle session) {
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
  if (status == OA_OK) EmbeddedServer::Instance().Events().Register(handle, callback, userData);
  return status;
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

}  // extern "C"

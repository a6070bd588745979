// The library's calls on servers, schemas and sessions.

#include "orvane/api/Library.h"
#include "orvane/server/Administration.h"
#include "orvane/server/PasswordProcess.h"
#include "orvane/server/Scenarios.h"
#include "orvane/remote/Connection.h"
#include "orvane/remote/Protocol.h"

using namespace orvane;
using namespace orvane::library;

extern "C" {

void OAUseWideStrings(int32_t wide) { SetLibraryUsesWideStrings(wide != 0); }

// Server and schemas -----------------------------------------------------------

OAHandle OAConnectServer(OAString host, OAString serverName) {
  // Assumed until a better answer is known, so a way out that sets nothing else still leaves a
  // failure for OAGetLastConnectError.
  t_lastConnectError = OA_COMMUNICATION_EXCEPTION;
  // A server process: "unix:PATH" or a path of its socket.
  const QString where = In(host);
  // Tested before the colon below, because "unix:" contains one as well, and so may a path.
  if (where.startsWith(u"unix:") || where.startsWith(u'/')) {
    // The name is compared before anything is opened, so a wrong one costs no connection.
    if (In(serverName) != QLatin1String(remote::kServerName)) {
      t_lastConnectError = OA_INVALID_HOST;
      return OA_NULL_HANDLE;
    }
    int32_t error = OA_COMMUNICATION_EXCEPTION;
    // The five characters of "unix:" are cut off: "unix:/run/a" opens "/run/a", while "/run/a" is
    // used as it stands.
    auto connection = remote::Connection::Open(where.startsWith(u'/') ? where : where.mid(5), error);
    t_lastConnectError = error;
    return connection ? AddRemote(connection, connection->ServerHandle(), Handled::ServerKind) : OA_NULL_HANDLE;
  }
  // A server process over TLS: "HOST:PORT".
  if (where.contains(u':')) {
    // Any other host with a colon ends up here, also on this machine: "localhost:4000" is reached
    // over TLS, while plain "localhost" means the embedded server.
    if (In(serverName) != QLatin1String(remote::kServerName)) {
      t_lastConnectError = OA_INVALID_HOST;
      return OA_NULL_HANDLE;
    }
    int32_t error = OA_COMMUNICATION_EXCEPTION;
    auto connection = remote::Connection::OpenTls(where, error);
    t_lastConnectError = error;
    return connection ? AddRemote(connection, connection->ServerHandle(), Handled::ServerKind) : OA_NULL_HANDLE;
  }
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
    // Set explicitly, since the function began by assuming a failure.
    t_lastConnectError = OA_OK;
    return Add(std::make_unique<ServerHandle>(), Handled::ServerKind);
  });
}

int32_t OAGetLastConnectError(void) { return t_lastConnectError; }

int32_t OADisconnectServer(OAHandle server) {
  if (Remote(server, Handled::ServerKind)) return ReleaseRemote(server, Handled::ServerKind, nullptr);
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return Release<ServerHandle>(server); });
}

int32_t OAServerSetUserData(OAHandle server, void* userData) { return SetUserData<ServerHandle>(server, userData); }

const OAHandle* OAGetAvailableMetas(OAHandle server, int32_t* count) {
  if (count) *count = 0;
  if (auto r = Remote(server, Handled::ServerKind)) {
    // An empty list counts as not yet listed, so a server that offered no schema is asked again on
    // the next call.
    const bool listed = OnRemote(*r, r->kind, [](RemoteHandle& h) { return !h.metas.empty(); });
    if (!listed) {
      const std::optional<QCborArray> result = r->Ask("OAGetAvailableMetas", {r->id});
      if (!result) return nullptr;
      std::vector<OAHandle> metas;
      // Each schema gets one handle on this side. Keeping them on the server's handle means that
      // repeated calls return the same numbers instead of adding new handles each time.
      for (const QCborValue& v : result->at(0).toArray())
        metas.push_back(AddRemote(r->connection, OAHandle(v.toInteger()), Handled::MetaKind));
      // Listed once, as embedded: the block keeps the handles.
      OnRemote(*r, r->kind, [&](RemoteHandle& h) {
        h.metas = metas;
        return 0;
      });
    }
    return OnRemote(*r, r->kind, [&](RemoteHandle& h) -> const OAHandle* {
      Answer& a = h.Fresh();
      // Copied into a new answer, from which the returned pointer is taken; the kept list itself
      // is not handed out.
      for (OAHandle m : h.metas) a.integers.push_back(int32_t(m));
      if (count) *count = int32_t(a.integers.size());
      return a.integers.empty() ? nullptr : reinterpret_cast<const OAHandle*>(a.integers.data());
    });
  }
  return Call(nullptr, [&]() -> const OAHandle* {
    auto* s = Find<ServerHandle>(server);
    if (!s) return nullptr;
    // Filled at the first call only. A schema added to the server later does not appear on this
    // handle once the list has entries.
    if (s->metas.empty())
      for (const auto& [name, version] : EmbeddedServer::Instance().Schemas()) {
        auto meta = std::make_unique<MetaHandle>();
        meta->schema = EmbeddedServer::Instance().FindSchema(name, version);
        meta->version = version;
        s->metas.push_back(Add(std::move(meta), Handled::MetaKind));
      }
    if (count) *count = int32_t(s->metas.size());
    // Points into the handle's own list and not into an answer, so other calls on this server
    // handle do not disturb it.
    return s->metas.data();
  });
}

OAString OAGetMetaName(OAHandle meta) {
  if (auto r = Remote(meta, Handled::MetaKind)) return r->Text("OAGetMetaName", {r->id});
  return Call(nullptr, [&]() -> OAString {
    auto* m = Find<MetaHandle>(meta);
    return m ? m->Fresh().Text(m->schema->Name()) : nullptr;
  });
}

OAString OAGetMetaVersion(OAHandle meta) {
  if (auto r = Remote(meta, Handled::MetaKind)) return r->Text("OAGetMetaVersion", {r->id});
  return Call(nullptr, [&]() -> OAString {
    auto* m = Find<MetaHandle>(meta);
    return m ? m->Fresh().Text(m->version) : nullptr;
  });
}

OAHandle OASearchMeta(OAHandle server, OAString name, OAString version) {
  if (auto r = Remote(server, Handled::ServerKind))
    return AddRemote(r->connection, OAHandle(r->Status("OASearchMeta", {r->id, TextArg(name), TextArg(version)}, 0)),
                     Handled::MetaKind);
  return Call(OA_NULL_HANDLE, [&] {
    if (!Find<ServerHandle>(server)) return OA_NULL_HANDLE;
    // Each successful search makes a new handle, unlike OAGetAvailableMetas, and the caller has to
    // release each of them.
    auto meta = std::make_unique<MetaHandle>();
    meta->version = In(version);
    meta->schema = EmbeddedServer::Instance().FindSchema(In(name), meta->version);
    // Without a matching schema the handle object is dropped here before it was ever added, so
    // nothing is left to release.
    return meta->schema ? Add(std::move(meta), Handled::MetaKind) : OA_NULL_HANDLE;
  });
}

int32_t OAMetaSetUserData(OAHandle meta, void* userData) { return SetUserData<MetaHandle>(meta, userData); }

int32_t OAReleaseMeta(OAHandle meta) {
  if (Remote(meta, Handled::MetaKind)) return ReleaseRemote(meta, Handled::MetaKind, nullptr);
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return Release<MetaHandle>(meta); });
}

const OAString* OAGetAvailableServices(OAHandle server, OAHandle meta, int32_t* count, int32_t flag) {
  if (count) *count = 0;
  if (auto r = Remote(server, Handled::ServerKind)) {
    const std::optional<Route> m = Remote(meta, Handled::MetaKind);
    // Sent through the schema's route although the server's id is the first argument: the names
    // are then kept on the schema's handle, as in the embedded path below.
    return m ? m->Texts("OAGetAvailableServices", {r->id, r->Id(meta, Handled::MetaKind), flag}, count) : nullptr;
  }
  return Call(nullptr, [&]() -> const OAString* {
    auto* m = Find<MetaHandle>(meta);
    if (!Find<ServerHandle>(server) || !m) return nullptr;
    QStringList names;
    // A flag of 0 lists private services too; any other value leaves them out.
    for (const ServiceDef& s : m->schema->Services())
      if (flag == 0 || !s.isPrivate) names << s.name;
    return m->Fresh().Texts(names, count);
  });
}

const OAString* OAGetAvailableTransactions(OAHandle server, OAString dbName, int32_t flag, int32_t* count) {
  if (count) *count = 0;
  if (auto r = Remote(server, Handled::ServerKind)) return r->Texts("OAGetAvailableTransactions", {r->id, TextArg(dbName), flag}, count);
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
  // Assumed until the log-on has answered, so that a lost connection or a malformed answer is also
  // reported by OAGetLastSessionError.
  t_lastSessionError = OA_COMMUNICATION_EXCEPTION;
  if (auto r = Remote(server, Handled::ServerKind)) {
    const std::optional<Route> m = Remote(meta, Handled::MetaKind);
    // A schema's id has a meaning only on the server that gave it out. A schema from another
    // connection could name a different one there, so the pair is refused before anything is sent.
    if (!m || m->connection != r->connection) {
      t_lastSessionError = OA_INVALID_HANDLE;
      return OA_NULL_HANDLE;
    }
    const std::optional<QCborArray> result = r->Ask(
        "OACreateSession", {r->id, TextArg(user), TextArg(password), TextArg(dbName), m->id, TextArg(rootTransactionName)});
    // The answer holds the session's handle, the error code and the handle of the root
    // transaction, in this order.
    if (!result || result->size() != 3) return OA_NULL_HANDLE;
    t_lastSessionError = int32_t(result->at(1).toInteger());
    const QString database = In(dbName);
    const OAHandle session =
        AddRemote(r->connection, OAHandle(result->at(0).toInteger()), Handled::SessionKind, database);
    const OAHandle root =
        AddRemote(r->connection, OAHandle(result->at(2).toInteger()), Handled::TransactionKind, database);
    // The route that led here is the server's. One for the new session is put together from its
    // local handle, so that the root transaction can be noted on it.
    OnRemote(Route{r->connection, 0, session, Handled::SessionKind, {}}, Handled::SessionKind, [&](RemoteHandle& h) {
      h.root = root;
      return 0;
    });
    return session;
  }
  return Call(OA_NULL_HANDLE, [&] {
    auto* m = Find<MetaHandle>(meta);
    if (!Find<ServerHandle>(server) || !m) {
      t_lastSessionError = OA_INVALID_HANDLE;
      return OA_NULL_HANDLE;
    }
    auto handle = std::make_unique<SessionHandle>();
    const QString root = In(rootTransactionName);
    // LogOn fills the session of a handle that is not yet added. On an error the handle is dropped
    // with this function and the caller never sees its number.
    t_lastSessionError = EmbeddedServer::Instance().LogOn(In(dbName), m->schema->Name(), In(user), In(password),
                                                          root, handle->session);
    if (t_lastSessionError != OA_OK) return OA_NULL_HANDLE;
    auto trn = std::make_unique<TransactionHandle>();
    // Shares the session, so the transaction's handle keeps it alive by itself.
    trn->session = handle->session;
    // The root name of the session decides what it works on. If it names a scenario of the
    // database, the root transaction is a view of that scenario's transaction; in all other cases
    // it is a root of the database itself.
    if (Scenario* scenario = handle->session->database->Scenarios().Find(handle->session->rootName))
      trn->transaction = std::make_shared<ScenarioView>(scenario->transaction);
    else
      trn->transaction = std::make_shared<RootTransaction>(handle->session->database, QStringLiteral("Root"));
    trn->isRoot = true;
    // Added before the session, so the session's handle already knows its root when it becomes
    // visible.
    handle->root = Add(std::move(trn), Handled::TransactionKind);
    // Taken before the move below: afterwards the unique_ptr is empty, and reaching the session
    // through it would dereference null. The session lives on in the handle that was added.
    Session& session = *handle->session;
    return session.eventHandle = Add(std::move(handle), Handled::SessionKind);
  });
}

int32_t OACheckPassword(OAHandle server, OAString user, OAString password, OAString dbName, OAHandle meta) {
  if (auto r = Remote(server, Handled::ServerKind)) {
    const std::optional<Route> m = Remote(meta, Handled::MetaKind);
    if (!m || m->connection != r->connection) return OA_INVALID_HANDLE;
    return r->Status("OACheckPassword", {r->id, TextArg(user), TextArg(password), TextArg(dbName), m->id});
  }
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    // The embedded server accepts a check without a schema and is then given a null name. A schema
    // handle that is given but not found is still an error.
    auto* m = meta == OA_NULL_HANDLE ? nullptr : Find<MetaHandle>(meta);
    if (!Find<ServerHandle>(server) || (meta != OA_NULL_HANDLE && !m)) return int32_t(OA_INVALID_HANDLE);
    // No session is created: only the status comes back, and OAGetLastSessionError is left as it
    // was.
    const int32_t status = EmbeddedServer::Instance().CheckPassword(In(dbName), m ? m->schema->Name() : QString(),
                                                                    In(user), In(password));
    // The process forked for this check is not kept for another.
    EndPasswordProcess();
    return status;
  });
}

int32_t OAStartPasswordCheckProcess(void) { return StartPasswordProcess() ? int32_t(OA_OK) : int32_t(OA_UNDEFINED); }

int32_t OAGetLastSessionError(void) { return t_lastSessionError; }

int32_t OASessionSetUserData(OAHandle session, void* userData) { return SetUserData<SessionHandle>(session, userData); }

int32_t OAChangeSessionLanguage(OAHandle session, OAString languageCode) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->Status("OAChangeSessionLanguage", {r->id, TextArg(languageCode)});
  return Call(OA_COMMUNICATION_EXCEPTION, [&] {
    auto* s = Find<SessionHandle>(session);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    const QString code = In(languageCode);
    // Exactly three ASCII letters: "deu" is stored as "DEU", while "de" and "de1" are refused. The
    // limit of 128 is needed because isLetter also accepts letters such as ä.
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](QChar c) { return c.isLetter() && c.unicode() < 128; }))
      return int32_t(OA_UNDEFINED);
    s->session->language = code.toUpper();
    return int32_t(OA_OK);
  });
}

// Registering waits for the handle's running callback, so it runs outside the
// server's lock: the callback may be calling the library at that moment.
int32_t OAReleaseSession(OAHandle session) {
  if (auto r = Remote(session, Handled::SessionKind)) {
    // Callbacks are registered under this side's handle, while the connection maps the server's
    // id, hence the two different arguments. Both links are cut before the handle goes, so no
    // event is passed on to a handle that has been released.
    EmbeddedServer::Instance().Events().Unregister(session);
    r->connection->UnmapSession(r->id);
    return ReleaseRemote(session, Handled::SessionKind, "OAReleaseSession");
  }
  const int32_t status = Call(OA_COMMUNICATION_EXCEPTION, [&] {
    // The second argument lets a session that has ended be found as well; its handle must still be
    // releasable.
    return Find<SessionHandle>(session, true) ? int32_t(OA_OK) : int32_t(OA_INVALID_HANDLE);
  });
  // An unknown handle stops here, before the callbacks are touched.
  if (status != OA_OK) return status;
  EmbeddedServer::Instance().Events().Unregister(session);
  // The handle is looked up anew by its number. Nothing found in the first call is kept, since
  // another thread may have changed things while the callback was waited for.
  return Call(OA_COMMUNICATION_EXCEPTION, [&] { return ReleaseHolding<SessionHandle>(session); });
}

int32_t OARegisterEventCallback(OAHandle handle, OAEventCallback callback, void* userData) {
  if (auto r = Remote(handle, Handled::SessionKind)) {
    // The server's events of the session come back over the connection.
    EmbeddedServer::Instance().Events().Register(handle, callback, userData);
    // The callback is in place and the mapping made before the server is told to send, so an event
    // that arrives at once already finds its way.
    if (callback) r->connection->MapSession(r->id, handle);
    // The callback and its user data stay in this process. The server learns only whether events
    // are wanted, as 1 or 0.
    const int32_t status = r->Status("OARegisterEventCallback", {r->id, callback ? 1 : 0});
    // Undone only after the server was told to stop, so events sent until then still find their
    // session.
    if (!callback) r->connection->UnmapSession(r->id);
    // With a callback, a failed connection is reported as OA_OK, the callback being registered on
    // this side all the same. When unregistering, the failure is passed on.
    return status == OA_COMMUNICATION_EXCEPTION && callback ? int32_t(OA_OK) : status;
  }
  // The null handle is accepted here and registers a callback that belongs to no single session.
  // Only the handle is checked inside this call.
  const int32_t status = Call(OA_COMMUNICATION_EXCEPTION, [&] {
    // A dead session may still be unregistered.
    if (handle != OA_NULL_HANDLE && !Find<SessionHandle>(handle, callback == nullptr))
      return int32_t(OA_INVALID_HANDLE);
    return int32_t(OA_OK);
  });
  // Outside the call for the reason given at OAReleaseSession: Register may wait for a callback
  // that is itself calling the library.
  if (status == OA_OK) EmbeddedServer::Instance().Events().Register(handle, callback, userData);
  return status;
}

const OAString* OAGetConnectedUsers(OAHandle session, int32_t withOwn, int32_t distinct, int32_t* count) {
  if (count) *count = 0;
  if (auto r = Remote(session, Handled::SessionKind)) {
    const std::optional<QCborArray> result = r->Ask("OAGetConnectedUsers", {r->id, withOwn, distinct});
    if (!result || !result->at(0).isArray()) return nullptr;
    QStringList users;
    for (const QCborValue& v : result->at(0).toArray()) users << v.toString();
    return OnRemote(*r, r->kind, [&](RemoteHandle& h) { return h.Fresh().Texts(users, count); });
  }
  return Call(nullptr, [&]() -> const OAString* {
    auto* s = Find<SessionHandle>(session);
    if (!s) return nullptr;
    QStringList users;
    // On a scenario: the sessions on that scenario only.
    const bool scenario = !s->session->InActualPlan();
    // The own session is left out by identity and not by name. If anna is logged on twice and ben
    // once, anna asking without her own session gets anna and ben. With it she gets anna twice and
    // ben, or each name once if distinct is set.
    for (const auto& other : s->session->database->Sessions())
      if ((!scenario || RootNameOf(*other) == RootNameOf(*s->session)) && (withOwn != ovapiFalse || other != s->session) && (distinct == ovapiFalse || !users.contains(other->userName)))
        users << other->userName;
    return s->Fresh().Texts(users, count);
  });
}

}  // extern "C"

namespace orvane::library {

std::shared_ptr<Session> SessionOfHandle(OAHandle session) {
  // Returns a shared reference, so the session stays usable for the caller after the call has
  // ended, even if its handle is released meanwhile. An unknown handle gives an empty pointer,
  // which callers have to test.
  return Call(std::shared_ptr<Session>(), [&] {
    auto* s = Find<SessionHandle>(session);
    return s ? s->session : std::shared_ptr<Session>();
  });
}

bool SessionIsAdministrator(OAHandle session) {
  return Call(false, [&] {
    auto* s = Find<SessionHandle>(session);
    // An unknown handle counts as no administrator, so a failed lookup grants nothing.
    return s && s->session->isAdmin;
  });
}

}  // namespace orvane::library

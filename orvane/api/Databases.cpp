// The library's calls that make, list and administer databases.

#include "orvane/api/Library.h"
#include "orvane/server/Administration.h"

using namespace orvane;
using namespace orvane::library;

namespace {

// Administration -------------------------------------------------------------------

// The administration calls take the server's lock themselves.
bool IsServer(OAHandle server) {
  // Call lets go of the lock before it returns, so true means only that the handle was live when
  // asked. With the server not running Call answers false, and the callers then report
  // OA_INVALID_HANDLE, not OA_COMMUNICATION_EXCEPTION.
  return Call(false, [&] { return Find<ServerHandle>(server) != nullptr; });
}

// The schema name of the meta; empty for a bad server or meta handle.
QString SchemaNameOf(OAHandle server, OAHandle meta) {
  // The name leaves as a QString of its own, so the caller can go on using it once the lock is let
  // go, even if the meta handle is released meanwhile.
  return Call(QString(), [&] {
    auto* m = Find<MetaHandle>(meta);
    return Find<ServerHandle>(server) && m ? m->schema->Name() : QString();
  });
}

}  // namespace

extern "C" {

// Databases ---------------------------------------------------------------------

const OAString* OAGetAvailableDatabases(OAHandle server, OAHandle meta, int32_t* count) {
  // Set before anything can fail, so that each early null below goes with a count of 0.
  if (count) *count = 0;
  // Remote handles are filed under their kind plus kRemoteKinds (a server's 0x4F410001 becomes
  // 0x4F410101), so Find<ServerHandle> would not know one. That is why the route is tried first.
  if (auto r = Remote(server, Handled::ServerKind)) {
    // With a remote server the meta must be remote as well; an embedded one gives no route,
    // nothing is asked and the list is null.
    const std::optional<Route> m = Remote(meta, Handled::MetaKind);
    const std::optional<QCborArray> result =
        m ? r->Ask("OAGetAvailableDatabases", {r->id, m->id}) : std::nullopt;
    if (!result || !result->at(0).isArray()) return nullptr;
    QStringList names;
    for (const QCborValue& v : result->at(0).toArray()) names << v.toString();
    // The handle is looked up again under the lock, since it may have been released during the
    // round trip; the answer is then null. The texts stay in the meta handle's store, not the
    // server handle's.
    return OnRemote(*m, m->kind, [&](RemoteHandle& h) { return h.Fresh().Texts(names, count); });
  }
  return Call(nullptr, [&]() -> const OAString* {
    auto* m = Find<MetaHandle>(meta);
    if (!Find<ServerHandle>(server) || !m) return nullptr;
    // Fresh empties this thread's store on the meta, so the list an earlier call returned from it
    // is gone. No databases gives null with count 0, just as a failure does.
    return m->Fresh().Texts(EmbeddedServer::Instance().Databases(m->schema->Name()), count);
  });
}

int32_t OACreateEmptyDB(OAHandle server, OAHandle meta, OAString name, OAString languageCode) {
  if (auto r = Remote(server, Handled::ServerKind)) return r->Status("OACreateEmptyDB", {r->id, r->Id(meta, Handled::MetaKind), TextArg(name), TextArg(languageCode)});
  return Call(OA_COMMUNICATION_EXCEPTION, [&] {
    auto* m = Find<MetaHandle>(meta);
    // The cast gives both returns one type, which a lambda with a deduced return type needs.
    if (!Find<ServerHandle>(server) || !m) return int32_t(OA_INVALID_HANDLE);
    return EmbeddedServer::Instance().CreateDatabase(m->schema->Name(), m->version, In(name), In(languageCode),
                                                     SettingPasswords());
  });
}

int32_t OACreateDBFromAsciiFile(OAHandle server, OAHandle meta, OAString name, OAString fileName) {
  // Only the file's name goes over the connection, not its text.
  if (auto r = Remote(server, Handled::ServerKind)) return r->Status("OACreateDBFromAsciiFile", {r->id, r->Id(meta, Handled::MetaKind), TextArg(name), TextArg(fileName)});
  return Call(OA_COMMUNICATION_EXCEPTION, [&] {
    auto* m = Find<MetaHandle>(meta);
    if (!Find<ServerHandle>(server) || !m) return int32_t(OA_INVALID_HANDLE);
    return EmbeddedServer::Instance().CreateDatabaseFromText(m->schema->Name(), m->version, In(name), In(fileName),
                                                             SettingPasswords());
  });
}

// Administration -------------------------------------------------------------------

int32_t OASaveDB(OAHandle server, OAString name) {
  if (auto r = Remote(server, Handled::ServerKind)) return r->Status("OASaveDB", {r->id, TextArg(name)});
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::Save(In(name));
}

int32_t OARestoreDBFromArchive(OAHandle server, OAHandle meta, OAString name) {
  if (auto r = Remote(server, Handled::ServerKind)) return r->Status("OARestoreDBFromArchive", {r->id, r->Id(meta, Handled::MetaKind), TextArg(name)});
  const QString schema = SchemaNameOf(server, meta);
  // One test covers a bad server handle, a bad meta handle and a server that is not running, as
  // each leaves the name empty.
  if (schema.isEmpty()) return OA_INVALID_HANDLE;
  return Administration::Restore(schema, In(name));
}

int32_t OACloneDB(OAHandle server, OAString name, OAString newName) {
  if (auto r = Remote(server, Handled::ServerKind)) return r->Status("OACloneDB", {r->id, TextArg(name), TextArg(newName)});
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::Clone(In(name), In(newName));
}

int32_t OADestroyDB(OAHandle server, OAString name) {
  if (auto r = Remote(server, Handled::ServerKind)) return r->Status("OADestroyDB", {r->id, TextArg(name)});
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::Destroy(In(name));
}

// No delay and forced. A server process is therefore asked for OAShutdownDBEx here too.
int32_t OAShutdownDB(OAHandle server, OAString name) { return OAShutdownDBEx(server, name, 0, ovapiTrue); }

int32_t OAShutdownDBEx(OAHandle server, OAString name, int32_t delaySeconds, int32_t forced) {
  if (auto r = Remote(server, Handled::ServerKind)) return r->Status("OAShutdownDBEx", {r->id, TextArg(name), delaySeconds, forced});
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  // Whatever differs from ovapiFalse counts as forced, not just ovapiTrue.
  return Administration::Shutdown(In(name), delaySeconds, forced != ovapiFalse);
}

int32_t OASaveDBToAsciiFile(OAHandle server, OAString name, OAString fileName) {
  if (auto r = Remote(server, Handled::ServerKind)) return r->Status("OASaveDBToAsciiFile", {r->id, TextArg(name), TextArg(fileName)});
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::SaveAsText(In(name), In(fileName));
}

int32_t OACreateDBFromRDBMS(OAHandle server, OAHandle meta, OAString source, OAString, OAString name) {
  // The unnamed fourth argument is ignored; a CBOR null holds its place, so that name stays the
  // fifth value sent.
  if (auto r = Remote(server, Handled::ServerKind)) 
    return r->Status("OACreateDBFromRDBMS", {r->id, r->Id(meta, Handled::MetaKind), TextArg(source), QCborValue(nullptr), TextArg(name)});
  const QString schema = SchemaNameOf(server, meta);
  if (schema.isEmpty()) return OA_INVALID_HANDLE;
  return Administration::CreateFrom(schema, In(source), In(name));
}

int32_t OAEnableJournal(OAHandle server, OAString name, OAString journalFile) {
  if (auto r = Remote(server, Handled::ServerKind)) return r->Status("OAEnableJournal", {r->id, TextArg(name), TextArg(journalFile)});
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::SetJournal(In(name), In(journalFile), true);
}

int32_t OADisableJournal(OAHandle server, OAString name, OAString journalFile) {
  if (auto r = Remote(server, Handled::ServerKind)) return r->Status("OADisableJournal", {r->id, TextArg(name), TextArg(journalFile)});
  if (!IsServer(server)) return OA_INVALID_HANDLE;
  return Administration::SetJournal(In(name), In(journalFile), false);
}

int32_t OAGetDBMemoryUsage(OAHandle server, OAString name) {
  // The result is an amount, not a status, so a server that is down answers 0 instead of
  // OA_COMMUNICATION_EXCEPTION, which a caller could take for a size. A bad handle below answers 0
  // for the same reason.
  if (auto r = Remote(server, Handled::ServerKind)) return r->Status("OAGetDBMemoryUsage", {r->id, TextArg(name)}, 0);
  if (!IsServer(server)) return 0;
  return Administration::MemoryUsage(In(name));
}

}  // extern "C"

// The server, schema and database proxies.

#include "data/OVDataSet_CO.h"
#include "platform/os/OVLocaleInfo_O.h"
#include "platform/vcl/StringLists.h"

namespace {

// For names handed straight to a library call. File paths and similar texts below go through
// TOVAPIString instead, which keeps its own copy.
PAPIString Name(const QString& text) { return ConvertWideStringToAPIString(text); }

// Gives the null handle when the schema or its server is missing, so callers need no test of their
// own.
OAHandle ServerHandleOf(IOVSchema* schema) {
  const ComPtr<IOVServer> server = schema ? schema->Get_Server() : nullptr;
  return server ? server->Get_Handle() : COVAPINullHandle;
}

// Find works only on a sorted list, and the duplicates setting has an effect only there. With
// dupIgnore a repeated Add changes nothing. The list is returned so that it can be set up within
// an expression.
TStringList* Sorted(TStringList* list, TDuplicates duplicates = dupIgnore) {
  list->SetSorted(true);
  list->SetDuplicates(duplicates);
  return list;
}

bool HoldsProxies(const ComPtr<IOVProxyList>& list) { return list && list->Get_Count() > 0; }

}  // namespace

// Three event types are fatal whatever their code; a server event is fatal only with code 101 or
// 105, so the same type with 102 gives false.
bool IsFatalAPIEvent(int32_t type, int32_t code) {
  switch (type) {
    case ovapievCommunicationFailure:
    case ovapievSystemException:
    case ovapievQXException: return true;
    case ovapievServerEvent: return code == 101 || code == 105;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// TOVServerInterface

TOVServerInterface::TOVServerInterface() : m_schemas(new TOVProxyList) {}

// The event callback is shared between server proxies and keyed by the id of one of them. It is
// withdrawn before this proxy goes, or the key would go on naming a proxy that no longer exists.
void TOVServerInterface::BeforeDestruction() {
  if (OwnsDefaultSubscription()) ReleaseDefaultSubscription();
  TImplements::BeforeDestruction();
}

void TOVServerInterface::Set_HostName(const QString& value) { SetIdentifyingProperty(m_hostName, value); }

void TOVServerInterface::Set_ServerName(const QString& value) { SetIdentifyingProperty(m_serverName, value); }

void TOVServerInterface::AssignHandle() {
  // HandleAPIEvent clears this flag after a fatal event. While it is false, connecting fails at
  // once with a communication error and the library is not called.
  if (!m_available) {
    m_lastError = COVAPICommunicationException;
    return;
  }
  try {
    m_handle = OAConnectServer(Name(m_hostName), Name(m_serverName));
    if (m_handle == COVAPINullHandle)
      m_lastError = OAGetLastConnectError();
    else
      OAServerSetUserData(m_handle, UserData());
  } catch (...) {
    // An exception from the library becomes a null handle with an error code, the same outcome
    // callers see for a refused connection.
    m_handle = COVAPINullHandle;
    m_lastError = COVAPICommunicationException;
  }
}

void TOVServerInterface::ReleaseHandle() { OADisconnectServer(m_handle); }

void TOVServerInterface::DisconnectDependents() {
  if (m_schemas) m_schemas->Disconnect();
}

void TOVServerInterface::ReleaseDependents() { m_schemas.Reset(); }

bool TOVServerInterface::Get_HasDependents() {
  return SafeCall([&] { return HoldsProxies(m_schemas) || TImplements::Get_HasDependents(); });
}

// Groups the flat list of metas by name: each entry of the sorted outer list owns a sorted list of
// its versions. Metas A/1, A/2 and B/1 become A with {1, 2} and B with {1}. Without a connection
// the cache stays unset, so the next request tries again.
void TOVServerInterface::BuildSchemaCache() {
  if (!CheckConnected()) return;
  std::shared_ptr<TStringList> cache(Sorted(new TStringList(true)));
  int32_t count = 0;
  const OAHandle* metas = OAGetAvailableMetas(m_handle, &count);
  for (int32_t i = 0; i < count; ++i) {
    const QString name = ConvertAPIStringToWideString(OAGetMetaName(metas[i]));
    const QString version = ConvertAPIStringToWideString(OAGetMetaVersion(metas[i]));
    int32_t index = 0;
    // Find leaves the position in index when the name is known; otherwise AddObject returns the
    // position of the new entry, so the version is added to the right list in both cases.
    if (!cache->Find(name, index)) index = cache->AddObject(name, Sorted(new TStringList));
    static_cast<TStringList*>(cache->Objects(index))->Add(version);
  }
  // Stored only when complete, so an exception during the build cannot leave a half-filled cache
  // behind.
  m_schemaCache = cache;
}

ComPtr<IOVStringList> TOVServerInterface::Get_SchemaNames() {
  return SafeCall([&]() -> ComPtr<IOVStringList> {
    if (!m_schemaCache) BuildSchemaCache();
    // Still no cache means no connection: callers get an empty list here, while Get_SchemaVersions
    // answers null.
    if (!m_schemaCache) return NewStringList();
    return new TOVStringList(m_schemaCache);
  });
}

ComPtr<IOVStringList> TOVServerInterface::Get_SchemaVersions(const QString& schemaName) {
  return SafeCall([&]() -> ComPtr<IOVStringList> {
    if (!m_schemaCache) BuildSchemaCache();
    int32_t index = 0;
    if (!m_schemaCache || !m_schemaCache->Find(schemaName, index)) return nullptr;
    // The view keeps the whole cache it shows a part of.
    auto* versions = static_cast<TStringList*>(m_schemaCache->Objects(index));
    return new TOVStringList(std::shared_ptr<TStrings>(m_schemaCache, versions));
  });
}

// True only for the server proxy that registered the callback, and only while the registration
// stands. Others may have handlers without owning it.
bool TOVServerInterface::OwnsDefaultSubscription() {
  const TOVSubscription& subscription = DefaultSubscription();
  return subscription.active && subscription.key == Get_UniqueID();
}

void TOVServerInterface::ReleaseDefaultSubscription() {
  OARegisterEventCallback(COVAPINullHandle, nullptr, nullptr);
  // Only the active mark is cleared. The key keeps its old value, which is why the ownership and
  // registration tests look at both.
  DefaultSubscription().active = false;
}

void TOVServerInterface::RegisterEventHandler(IOVProxyEventHandler* handler) {
  SafeCall([&] {
    TImplements::RegisterEventHandler(handler);
    TOVSubscription& subscription = DefaultSubscription();
    // One callback serves the library, so the first proxy to register takes it. If server 5 holds
    // it, server 6 only adds its handler and leaves here.
    if (subscription.key != 0 && subscription.active) return;
    GetAPIEventReceptionManager();
    subscription.key = Get_UniqueID();
    subscription.active = true;
    // The key and the mark are filled in before the callback is registered, so an event that
    // arrives at once finds the subscription complete.
    OARegisterEventCallback(COVAPINullHandle, OVAPIEventCallback, nullptr);
  });
}

void TOVServerInterface::UnregisterEventHandler(IOVProxyEventHandler* handler) {
  SafeCall([&] {
    TImplements::UnregisterEventHandler(handler);
    // The handler must be removed first: the test then sees only the remaining ones, and the
    // callback is given up with the last of them.
    if (OwnsDefaultSubscription() && !HasEventHandlers()) ReleaseDefaultSubscription();
  });
}

void TOVServerInterface::HandleAPIEvent(const OleVariant& event) {
  SafeCall([&] {
    // Works on a variant of its own, since element 0 may be changed below. Elements 1 and 2 carry
    // the type and code of the event.
    OleVariant params = event;
    if (IsFatalAPIEvent(params.GetElement(1).ToInteger(), params.GetElement(2).ToInteger())) {
      // Element 0 tells the receivers that the event was fatal.
      params.PutElement(0, true);
      // The connection is gone: nothing below gives its handle back.
      Set_HandleCanBeReleased(false);
      // Cleared before the disconnect, so an attempt to connect again while the dependents are
      // being closed is turned down by AssignHandle.
      m_available = false;
      Disconnect();
    }
    // Sent for every event, fatal or not. After a fatal one the handlers find the proxy already
    // disconnected.
    SendEvent(COVProxyEventAPIEvent, params);
  });
}

// ---------------------------------------------------------------------------
// TOVSchemaInterface

TOVSchemaInterface::TOVSchemaInterface() : m_databases(new TOVProxyList) {}

void TOVSchemaInterface::Set_Name(const QString& value) { SetIdentifyingProperty(m_name, value); }

void TOVSchemaInterface::Set_Version(const QString& value) { SetIdentifyingProperty(m_version, value); }

OAHandle TOVSchemaInterface::ServerHandle() { return ServerHandleOf(this); }

// The schema is looked up on a connected server. Without one, or when name and version match
// nothing, the handle stays null and the proxy counts as not connected.
void TOVSchemaInterface::AssignHandle() {
  const ComPtr<IOVServer> server = Get_Server();
  if (!server || !server->CheckConnected()) return;
  m_handle = OASearchMeta(server->Get_Handle(), Name(m_name), Name(m_version));
  if (m_handle != COVAPINullHandle) OAMetaSetUserData(m_handle, UserData());
}

void TOVSchemaInterface::ReleaseHandle() { OAReleaseMeta(m_handle); }

void TOVSchemaInterface::DisconnectDependents() {
  if (m_databases) m_databases->Disconnect();
}

void TOVSchemaInterface::ReleaseDependents() { m_databases.Reset(); }

bool TOVSchemaInterface::Get_HasDependents() {
  return SafeCall([&] { return HoldsProxies(m_databases) || TImplements::Get_HasDependents(); });
}

// Read from the server on each call, not cached like the schema and service names, because
// databases are created and destroyed through the proxies below and AssignHandle there needs the
// current list. Without a connection the list is empty, not null.
ComPtr<IOVStringList> TOVSchemaInterface::Get_DatabaseNames() {
  return SafeCall([&]() -> ComPtr<IOVStringList> {
    std::shared_ptr<TStringList> names(Sorted(new TStringList, dupAccept));
    if (CheckConnected()) {
      int32_t count = 0;
      const OAString* list = OAGetAvailableDatabases(ServerHandle(), m_handle, &count);
      AddAPIStrings(*names, count, list);
    }
    return new TOVStringList(names);
  });
}

// Built once per proxy and then reused even when disconnected. Null means that there is no cache
// yet and no connection to build one from, so callers have to test for it.
const TOVSchemaInterface::TServiceCache* TOVSchemaInterface::ServiceCache() {
  if (m_serviceCache || !CheckConnected()) return m_serviceCache.get();
  auto cache = std::make_unique<TServiceCache>();
  cache->names.reset(Sorted(new TStringList));
  const OAHandle server = ServerHandle();
  int32_t count = 0;
  const OAString* all = OAGetAvailableServices(server, m_handle, &count, 0);
  AddAPIStrings(*cache->names, count, all);
  // isPublic runs parallel to the sorted names, so it is sized only after all of them are in; an
  // insertion would shift the positions. With names A, B, C and B public it becomes {false, true,
  // false}.
  cache->isPublic.assign(size_t(cache->names->Count()), false);
  const OAString* publicNames = OAGetAvailableServices(server, m_handle, &count, 1);
  for (int32_t i = 0; i < count; ++i) {
    int32_t index = 0;
    // The second query returns the public names alone. One that the full list does not contain is
    // passed over, which keeps index within isPublic.
    if (cache->names->Find(ConvertAPIStringToWideString(publicNames[i]), index)) cache->isPublic[size_t(index)] = true;
  }
  m_serviceCache = std::move(cache);
  return m_serviceCache.get();
}

ComPtr<IOVStringList> TOVSchemaInterface::Get_DBServiceNames() {
  return SafeCall([&]() -> ComPtr<IOVStringList> {
    const TServiceCache* cache = ServiceCache();
    return cache ? new TOVStringList(cache->names) : NewStringList();
  });
}

bool TOVSchemaInterface::IsDBServiceNameValid(const QString& name) {
  return SafeCall([&] {
    const TServiceCache* cache = ServiceCache();
    int32_t index = 0;
    return cache && cache->names->Find(name, index);
  });
}

// An unknown name, or a schema that cannot connect, also gives false. To tell such a name from a
// public service, ask IsDBServiceNameValid as well.
bool TOVSchemaInterface::IsDBServicePrivate(const QString& name) {
  return SafeCall([&] {
    const TServiceCache* cache = ServiceCache();
    int32_t index = 0;
    return cache && cache->names->Find(name, index) && !cache->isPublic[size_t(index)];
  });
}

// ---------------------------------------------------------------------------
// TOVDatabaseInterface

TOVDatabaseInterface::TOVDatabaseInterface() : m_sessions(new TOVProxyList) {}

void TOVDatabaseInterface::Set_Name(const QString& value) { SetIdentifyingProperty(m_name, value); }

void TOVDatabaseInterface::Set_LocaleID(int32_t value) {
  if (value == m_localeID) return;
  m_localeID = value;
  // The language code is derived from the locale, so the stored one is dropped and LanguageCode
  // works it out again when next needed.
  m_languageCode.clear();
}

// An empty text marks the code as not yet worked out, so a locale that yields no abbreviation is
// looked up again on each call.
QString TOVDatabaseInterface::LanguageCode() {
  if (m_languageCode.isEmpty()) m_languageCode = GetLocaleLanguageAbbreviation(m_localeID);
  return m_languageCode;
}

void TOVDatabaseInterface::AssignHandle() {
  const ComPtr<IOVSchema> schema = Get_Schema();
  if (!schema || !schema->CheckConnected()) return;
  const ComPtr<IOVStringList> names = schema->Get_DatabaseNames();
  bool exists = false;
  for (int32_t i = 0; i < names->Get_Count() && !exists; ++i) exists = names->Get_Strings(i) == m_name;
  // Connecting to a name the schema does not list creates an empty database for it, in the
  // language of the current locale. The comparison above is exact, so a difference in case counts
  // as another name.
  if (!exists) OACreateEmptyDB(ServerHandleOf(schema.get()), schema->Get_Handle(), Name(m_name), Name(LanguageCode()));
  // A database has no handle of its own in the library: the proxy borrows the schema's, and the
  // calls below identify the database by name. The schema proxy is the one that releases it.
  m_handle = schema->Get_Handle();
}

void TOVDatabaseInterface::DisconnectDependents() {
  if (m_sessions) m_sessions->Disconnect();
}

bool TOVDatabaseInterface::Get_HasDependents() {
  return SafeCall([&] { return HoldsProxies(m_sessions) || TImplements::Get_HasDependents(); });
}

// Common frame of the database calls: connects if needed and passes the server handle and the
// schema handle, in that order. Without a connection the call is skipped and the default of its
// result type returned, such as 0 for a number, so a caller cannot tell that from a real 0.
template <class F>
auto TOVDatabaseInterface::WhenConnected(F call) {
  return SafeCall([&] {
    using TResult = std::invoke_result_t<F, OAHandle, OAHandle>;
    if (!CheckConnected()) return TResult();
    const ComPtr<IOVSchema> schema = Get_Schema();
    return call(ServerHandleOf(schema.get()), schema->Get_Handle());
  });
}

ComPtr<IOVStringList> TOVDatabaseInterface::Get_RootTransactionNames() {
  // Collected outside the lambda, so a database that cannot connect yields an empty list. The
  // transaction called "Root" is left out of the result.
  QStringList names;
  WhenConnected([&](OAHandle server, OAHandle) {
    int32_t count = 0;
    const OAString* list = OAGetAvailableTransactions(server, Name(m_name), 1, &count);
    for (int32_t i = 0; i < count; ++i)
      if (const QString name = ConvertAPIStringToWideString(list[i]); name != u"Root") names << name;
  });
  return NewStringList(names);
}

void TOVDatabaseInterface::Load() {
  WhenConnected([&](OAHandle server, OAHandle schema) { OARestoreDBFromArchive(server, schema, Name(m_name)); });
}

void TOVDatabaseInterface::LoadFromASCII(const QString& fileName) {
  WhenConnected([&](OAHandle server, OAHandle schema) {
    OACreateDBFromAsciiFile(server, schema, Name(m_name), TOVAPIString(fileName).Get());
  });
}

void TOVDatabaseInterface::LoadFromRDBMS(const QString& a, const QString& b) {
  WhenConnected([&](OAHandle server, OAHandle schema) {
    // The library call takes b before a, the reverse of this method's parameters.
    OACreateDBFromRDBMS(server, schema, TOVAPIString(b).Get(), TOVAPIString(a).Get(), Name(m_name));
  });
}

void TOVDatabaseInterface::Save() {
  WhenConnected([&](OAHandle server, OAHandle) { OASaveDB(server, Name(m_name)); });
}

void TOVDatabaseInterface::SaveAsASCII(const QString& fileName) {
  WhenConnected([&](OAHandle server, OAHandle) {
    OASaveDBToAsciiFile(server, Name(m_name), TOVAPIString(fileName).Get());
  });
}

// Gives 0 when the database cannot be connected.
int32_t TOVDatabaseInterface::Get_MemoryUsage() {
  return WhenConnected([&](OAHandle server, OAHandle) { return OAGetDBMemoryUsage(server, Name(m_name)); });
}

void TOVDatabaseInterface::Shutdown() {
  WhenConnected([&](OAHandle server, OAHandle) { OAShutdownDB(server, Name(m_name)); });
}

void TOVDatabaseInterface::ShutdownEx(int32_t delaySeconds, bool forced) {
  WhenConnected([&](OAHandle server, OAHandle) {
    OAShutdownDBEx(server, Name(m_name), delaySeconds, ConvertToAPIBoolean(forced));
  });
}

void TOVDatabaseInterface::CreateArchive() {
  WhenConnected([&](OAHandle server, OAHandle schema) {
    OACreateEmptyDB(server, schema, Name(m_name), Name(LanguageCode()));
  });
}

void TOVDatabaseInterface::DestroyArchive() {
  WhenConnected([&](OAHandle server, OAHandle) { OADestroyDB(server, Name(m_name)); });
}

// The proxy stays with the original database; the copy needs a proxy of its own carrying the new
// name.
void TOVDatabaseInterface::Clone(const QString& newName) {
  WhenConnected([&](OAHandle server, OAHandle) { OACloneDB(server, Name(m_name), Name(newName)); });
}

void TOVDatabaseInterface::Set_JournalEnabled(bool value) {
  WhenConnected([&](OAHandle server, OAHandle) {
    // One owned copy of the file name serves either branch and lives until the library call has
    // returned. The setting itself is not remembered here, so without a connection the request has
    // no later effect.
    const TOVAPIString journal(m_journalFileName);
    if (value)
      OAEnableJournal(server, Name(m_name), journal.Get());
    else
      OADisableJournal(server, Name(m_name), journal.Get());
  });
}

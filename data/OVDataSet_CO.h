#pragma once
// The proxies of the object server's objects and the small automation
// objects they hand out.
//
// Every proxy owns at most one handle of the client library and sits in a
// tree: a child holds its parent (counted) and is listed in one of the
// parent's child lists (uncounted), so disconnecting a proxy disconnects
// everything below it, and a proxy that lost its handle gets a new one on
// its next use. Proxies report to their registered event handlers by the
// event codes of OVDataSet_TLB.h.
//
// A proxy's UniqueID is its id in the handle table (kind HandleKindProxy);
// that id, never its address, is the user data the proxy hands to the
// library, so a callback for a proxy that has gone finds nothing.
//
// The library calls back on its own threads; the reception managers post
// each callback to one hidden window of the GUI thread, which dispatches it
// to the proxy that subscribed. Proxies are used on the GUI thread only.

#include <QtCore/QString>
#include <deque>
#include <memory>
#include <vector>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_TLB.h"
#include "foundation/OVIntegerList_UNT.h"
#include "ovosorvane20_export.h"
#include "platform/com/ComServer.h"
#include "platform/vcl/Messages.h"

class TStrings;
class TStringList;
class TOVProxyInterface;

// The automation bases of this library's classes, made here once: a module
// that makes one of the classes takes their members from this library.
extern template class OVOSORVANE20_EXPORT TAutoIntfObject<IOVProxy>;
extern template class OVOSORVANE20_EXPORT TAutoIntfObject<IOVProxyList>;
extern template class OVOSORVANE20_EXPORT TAutoIntfObject<IOVStringList>;
extern template class OVOSORVANE20_EXPORT TAutoIntfObject<IOVFieldValue>;
extern template class OVOSORVANE20_EXPORT TAutoIntfObject<IOVDBError>;

constexpr uint32_t HandleKindProxy = 0x50525859;      // 'PRXY'
constexpr uint32_t HandleKindProxyList = 0x5052584C;  // 'PRXL'

// The user data a proxy hands to the library, and back.
inline void* ProxyUserData(int32_t uniqueID) { return reinterpret_cast<void*>(uintptr_t(uint32_t(uniqueID))); }
inline int32_t ProxyIDOfUserData(void* userData) { return int32_t(uint32_t(reinterpret_cast<uintptr_t>(userData))); }
// The live proxy of that id; nullptr when there is none.
OVOSORVANE20_EXPORT TOVProxyInterface* FindProxy(int32_t uniqueID);
// Both absent, or the same UniqueID.
OVOSORVANE20_EXPORT bool SameProxy(IOVProxy* a, IOVProxy* b);

// ---------------------------------------------------------------------------
// The proxy base

class OVOSORVANE20_EXPORT TOVProxyInterface : public TAutoIntfObject<IOVProxy> {
  OV_CLASS(TOVProxyInterface, TAutoObject)
 public:
  TOVProxyInterface();
  ~TOVProxyInterface() override;
  // Frees the handler list (handlers are not told), disconnects, drops the
  // child lists and leaves the parent and the parent list.
  void BeforeDestruction() override;
  // The automation answer, the silent code for a silent exception; the
  // handlers get event 16 with the exception.
  HRESULT SafeCallException(const std::exception_ptr& error) override;

  bool Get_Connected() override;
  OAHandle Get_Handle() override;
  // Taken as it is: the release flag does not change.
  void Set_Handle(OAHandle handle) override;
  // AssignHandle when not connected; a proxy that got a handle releases it
  // on disconnect (unless one above it did not get its own). No handle is no
  // error: LastError says why where the proxy records it.
  void Connect() override;
  // Top-down: BeforeDisconnect, the child lists, the handle, AfterDisconnect.
  void Disconnect() override;
  bool CheckConnected() override;
  ComPtr<IOVProxy> Get_Parent() override;
  // Another parent: leaves the parent list and disconnects first.
  void Set_Parent(IOVProxy* parent) override;
  ComPtr<IOVProxyList> Get_ParentProxyList() override;
  void Set_ParentProxyList(IOVProxyList* list) override;
  void Reconnect() override;
  int32_t Get_LastError() override;
  void RegisterEventHandler(IOVProxyEventHandler* handler) override;
  void UnregisterEventHandler(IOVProxyEventHandler* handler) override;
  void Assign_(IOVProxy* source) override {}
  void HandleAPIEvent(const OleVariant& event) override {}
  bool Get_HasDependents() override { return false; }
  int32_t Get_UniqueID() override { return m_uniqueID; }
  // False unless this proxy and every one above it got their handles themselves.
  bool Get_HandleCanBeReleased() override;
  void Set_HandleCanBeReleased(bool value) override { m_releaseFlag = value; }

  // Calls the handlers registered when the call starts, in registration
  // order, skipping those unregistered before their turn; all share params.
  // A handler's error is raised at once.
  void SendEvent(int32_t code, OleVariant& params);
  void SendEvent(int32_t code);
  void Trace(const QString& text, TOVDBTraceEventLevel level);
  void LogError(const QString& text, TOVDBTraceEventLevel level);
  bool HasEventHandlers() const { return !m_handlers.empty(); }

 protected:
  // Obtains the handle from the library into m_handle; leaves it at
  // COVAPINullHandle when there is none to be had.
  virtual void AssignHandle() = 0;
  virtual void ReleaseHandle() = 0;
  virtual void ReleaseDependents() {}
  virtual void DisconnectDependents() {}
  virtual void BeforeDisconnect() {}
  virtual void AfterDisconnect() {}

  // The typed setters (Set_Server, Set_Schema ...): nothing for the current
  // parent; else Set_Parent and, with a parent, its child list for proxies of
  // this kind.
  template <class P>
  void SetTypedParent(P* parent, ComPtr<IOVProxyList> (P::*childList)()) {
    if (SameProxy(parent, Get_Parent().get())) return;
    Set_Parent(parent);
    if (parent) Set_ParentProxyList((parent->*childList)().get());
  }
  template <class T>
  ComPtr<T> ParentAs() {
    return m_parent.Query<T>();
  }
  void* UserData() const { return ProxyUserData(m_uniqueID); }
  // A property that names the server object: a changed value (exact
  // comparison) disconnects the proxy first.
  void SetIdentifyingProperty(QString& property, const QString& value);

  OAHandle m_handle = COVAPINullHandle;
  int32_t m_lastError = 0;

 private:
  bool m_releaseFlag = false;
  ComPtr<IOVProxy> m_parent;
  ComPtr<IOVProxyList> m_parentProxyList;
  std::vector<IOVProxyEventHandler*> m_handlers;  // not counted
  int32_t m_uniqueID;
};

// A child list. Proxies that register from the list's own thread are held by
// a plain pointer, others by a counted reference.
class OVOSORVANE20_EXPORT TOVProxyList : public TAutoIntfObject<IOVProxyList> {
  OV_CLASS(TOVProxyList, TAutoObject)
 public:
  TOVProxyList();
  ~TOVProxyList() override;
  // Proxies still listed leave it and their parent.
  void BeforeDestruction() override;

  void Disconnect() override;
  void AddProxy(IOVProxy* proxy, int32_t uniqueID, uint64_t threadID) override;
  void RemoveProxy(int32_t uniqueID) override;
  int32_t Get_Count() override { return int32_t(m_references.size()); }
  ComPtr<IOVProxy> Get_Proxies(int32_t index) override;
  bool Get_HasDependents() override;
  bool IsProxyInList(IOVProxy* proxy) override;
  bool IsProxyInListByID(int32_t uniqueID) override { return Find(uniqueID) != nullptr; }
  ComPtr<IOVProxy> Get_ProxiesByID(int32_t uniqueID) override;
  OleVariant Get_UniqueIDs() override;
  int32_t Get_UniqueID() override { return int32_t(m_uniqueID); }

 private:
  struct TOVProxyReference {
    IOVProxy* proxy;
    int32_t uniqueID;
    bool counted;
    ComPtr<IOVProxy> countedProxy;
  };
  const TOVProxyReference* Find(int32_t uniqueID) const;

  std::vector<TOVProxyReference> m_references;
  uint64_t m_threadID;
  uint32_t m_uniqueID;
};

// Walks a list over a snapshot of its ids taken at construction: proxies that
// left since are skipped, proxies added since are not answered.
class OVOSORVANE20_EXPORT TOVProxyIterator {
 public:
  explicit TOVProxyIterator(ComPtr<IOVProxyList> list);
  // Nil at the end.
  ComPtr<IOVProxy> Next();

 private:
  ComPtr<IOVProxyList> m_list;
  TOVIntegerList m_ids;
  int32_t m_position = 0;
};

// ---------------------------------------------------------------------------
// Callbacks of the library, handed to the GUI thread

// The message of the reception window: WParam the manager's id, LParam the
// posted callback's id.
constexpr uint32_t WM_OVAPIMESSAGE = 0x8FFF;

// A library value as a variant: integers, Boolean, double, local date-time,
// wide string; Empty for another type.
OVOSORVANE20_EXPORT OleVariant ConvertAPIFieldToVariant(const OAField& field);

// key: the UniqueID of the proxy that subscribed, 0 for none.
struct TOVSubscription {
  int32_t key = 0;
  bool active = false;
};

class OVOSORVANE20_EXPORT TOVAPIMessageReceptionManager : public TObject {
  OV_CLASS(TOVAPIMessageReceptionManager, TObject)
 public:
  // Makes sure the reception window exists (GUI thread).
  TOVAPIMessageReceptionManager();
  // The last manager takes the window, and what is still posted to it, along.
  ~TOVAPIMessageReceptionManager() override;

  // The key's record, a new inactive one when it has none.
  TOVSubscription& GetSubscription(int32_t key);
  void Subscribe(int32_t key);
  void Unsubscribe(int32_t key);
  virtual void DispatchAPIMessage(int32_t key, const OleVariant& params) = 0;

  // Posts params for key to the reception window (any thread); dropped when
  // the window has gone.
  void PostAPIMessage(int32_t key, OleVariant params);
  uint32_t ID() const { return m_id; }

 protected:
  virtual void ActivateSubscription(TOVSubscription& subscription) = 0;
  virtual void DeactivateSubscription(TOVSubscription& subscription) = 0;

 private:
  std::deque<TOVSubscription> m_subscriptions;
  uint32_t m_id;
};

// Server events: a subscription registers the library's event callback on
// the key proxy's handle.
class OVOSORVANE20_EXPORT TOVAPIEventReceptionManager : public TOVAPIMessageReceptionManager {
  OV_CLASS(TOVAPIEventReceptionManager, TOVAPIMessageReceptionManager)
 public:
  // The key proxy's HandleAPIEvent (the default subscription's proxy for key 0).
  void DispatchAPIMessage(int32_t key, const OleVariant& params) override;

 protected:
  void ActivateSubscription(TOVSubscription& subscription) override;
  void DeactivateSubscription(TOVSubscription& subscription) override;
};

// What receives commit progress: the read-write transaction proxy.
class TOVCommitProgressTarget {
 public:
  virtual void CommitProgressCallback(int32_t percentage, const QString& text, bool finished) = 0;

 protected:
  ~TOVCommitProgressTarget() = default;
};

// Commit progress: the callback goes with each commit, so subscribing only
// lets the messages through.
class OVOSORVANE20_EXPORT TOVCommitProgressReceptionManager : public TOVAPIMessageReceptionManager {
  OV_CLASS(TOVCommitProgressReceptionManager, TOVAPIMessageReceptionManager)
 public:
  void DispatchAPIMessage(int32_t key, const OleVariant& params) override;

 protected:
  void ActivateSubscription(TOVSubscription&) override {}
  void DeactivateSubscription(TOVSubscription&) override {}
};

// The reception window, made on first use (GUI thread).
OVOSORVANE20_EXPORT HWND GetAPIMessageReceptionWindow();
// The two managers, each made on first request (GUI thread).
OVOSORVANE20_EXPORT TOVAPIEventReceptionManager& GetAPIEventReceptionManager();
OVOSORVANE20_EXPORT TOVCommitProgressReceptionManager& GetCommitProgressReceptionManager();
// Frees those that exist (the library's shutdown).
OVOSORVANE20_EXPORT void FreeAPIMessageReceptionManagers();
// Events not tied to a session: set by the server proxy.
OVOSORVANE20_EXPORT TOVSubscription& DefaultSubscription();

// The callbacks handed to the library; they run on its threads.
OVOSORVANE20_EXPORT void OVAPIEventCallback(const OAEvent* event, void* userData);
OVOSORVANE20_EXPORT void OVAPICommitProgressCallback(int16_t percentage, OAString text, int32_t finished,
                                                     OAHandle transaction);

// ---------------------------------------------------------------------------
// Values, arguments, errors and string lists

class OVOSORVANE20_EXPORT TOVFieldValue : public TAutoIntfObject<IOVFieldValue> {
  OV_CLASS(TOVFieldValue, TAutoObject)
 public:
  TOVFieldValue(int32_t fieldType, bool isArray) : m_fieldType(fieldType), m_isArray(isArray) {}

  int32_t Get_FieldType() override { return m_fieldType; }
  // Empty or Null.
  bool Get_IsNull() override { return VarIsClear(m_value); }
  void Clear() override { m_value = OleVariant(); }
  bool Get_IsArray() override { return m_isArray; }
  // Empty unless an array argument holds a one-dimensional array.
  OleVariant Get_ArrayValue(int32_t index) override;
  int32_t Get_ArrayCount() override;
  OleVariant Get_Value() override { return m_value; }
  void Set_Value(const OleVariant& value) override { m_value = value; }

 protected:
  bool HoldsArray() const;

  int32_t m_fieldType;
  bool m_isArray;
  OleVariant m_value;
};

class OVOSORVANE20_EXPORT TOVArgument : public TImplements<TOVFieldValue, IOVArgument> {
  OV_CLASS(TOVArgument, TOVFieldValue)
 public:
  TOVArgument(int32_t fieldType, bool isMandatory, const QString& description, bool isArray)
      : TImplements(fieldType, isArray), m_isMandatory(isMandatory), m_description(description) {}

  bool Get_IsMandatory() override { return m_isMandatory; }
  // Appends to an array argument; nothing for a scalar one.
  void AddValue(const OleVariant& value) override;
  QString Get_Description() override { return m_description; }

 private:
  bool m_isMandatory;
  QString m_description;
};

class OVOSORVANE20_EXPORT TOVDBError : public TAutoIntfObject<IOVDBError> {
  OV_CLASS(TOVDBError, TAutoObject)
 public:
  explicit TOVDBError(int32_t severity) : m_severity(severity) {}
  int32_t Get_Severity() override { return m_severity; }

 private:
  int32_t m_severity;
};

// An error the server recorded. Without a record: severity 1, code
// COVAPIUndefined and no text.
class OVOSORVANE20_EXPORT TOVServerDBError : public TImplements<TOVDBError, IOVServerDBError> {
  OV_CLASS(TOVServerDBError, TOVDBError)
 public:
  // session: the transaction's session, whose handle words the error.
  TOVServerDBError(IOVProxy* session, const OAError* error);
  QString Get_Text() override { return m_text; }
  int32_t Get_ErrorCode() override { return m_errorCode; }

 private:
  int32_t m_errorCode;
  QString m_text;
};

// An error of the client's own: a string resource and the texts for its
// placeholders.
class OVOSORVANE20_EXPORT TOVLocalDBError : public TImplements<TOVDBError, IOVLocalDBError> {
  OV_CLASS(TOVLocalDBError, TOVDBError)
 public:
  // arguments: Null, Empty or an array whose first dimension holds the texts.
  TOVLocalDBError(int32_t rscStringID, int32_t severity, const OleVariant& arguments);
  // A list over the error's own texts.
  ComPtr<IOVStringList> Get_Arguments() override;
  int32_t Get_RscStringID() override { return m_rscStringID; }

 private:
  int32_t m_rscStringID;
  std::shared_ptr<TStringList> m_arguments;
};

// A string list seen as IOVStringList. The list is shared with whoever else
// keeps it (a proxy's cache), so it stays readable as long as this view.
class OVOSORVANE20_EXPORT TOVStringList : public TAutoIntfObject<IOVStringList> {
  OV_CLASS(TOVStringList, TAutoObject)
 public:
  // strings may be none: count 0, empty strings.
  explicit TOVStringList(std::shared_ptr<TStrings> strings) : m_strings(std::move(strings)) {}
  int32_t Get_Count() override;
  QString Get_Strings(int32_t index) override;
  // Nothing without a list.
  void Append(const QString& text) override;

 private:
  std::shared_ptr<TStrings> m_strings;
};

// Connection loss: types 1, 2 and 4, and server events 101 and 105.
OVOSORVANE20_EXPORT bool IsFatalAPIEvent(int32_t type, int32_t code);

// A new string list that owns a new copy of the texts.
OVOSORVANE20_EXPORT ComPtr<IOVStringList> NewStringList(const QStringList& texts = {});

// ---------------------------------------------------------------------------
// Server, schema and database

class OVOSORVANE20_EXPORT TOVServerInterface : public TImplements<TOVProxyInterface, IOVServer> {
  OV_CLASS(TOVServerInterface, TOVProxyInterface)
 public:
  TOVServerInterface();
  // Gives the default subscription back when it is this server's.
  void BeforeDestruction() override;

  QString Get_HostName() override { return m_hostName; }
  // A changed value (exact comparison) disconnects first.
  void Set_HostName(const QString& value) override;
  QString Get_ServerName() override { return m_serverName; }
  void Set_ServerName(const QString& value) override;
  ComPtr<IOVProxyList> Get_Schemas() override { return m_schemas; }
  // Empty when the server cannot connect.
  ComPtr<IOVStringList> Get_SchemaNames() override;
  ComPtr<IOVStringList> Get_SchemaVersions(const QString& schemaName) override;
  bool Get_Available() override { return m_available; }
  // No connect or disconnect.
  void Set_Available(bool value) override { m_available = value; }

  bool Get_HasDependents() override;
  // The first handler makes this server the default subscription's key.
  void RegisterEventHandler(IOVProxyEventHandler* handler) override;
  // The last handler to leave gives the default subscription back.
  void UnregisterEventHandler(IOVProxyEventHandler* handler) override;
  // Marks connection loss fatal and takes the tree down without giving any
  // handle back, then passes the event on as event 0.
  void HandleAPIEvent(const OleVariant& event) override;

 protected:
  void AssignHandle() override;
  void ReleaseHandle() override;
  void DisconnectDependents() override;
  void ReleaseDependents() override;
  void AfterDisconnect() override { m_schemaCache.reset(); }

 private:
  void BuildSchemaCache();
  bool OwnsDefaultSubscription();
  void ReleaseDefaultSubscription();

  QString m_hostName;
  QString m_serverName = QStringLiteral("OrvaneOS20");
  bool m_available = true;
  ComPtr<IOVProxyList> m_schemas;
  // Names (sorted, any case, once each), each owning its sorted versions.
  std::shared_ptr<TStringList> m_schemaCache;
};

class OVOSORVANE20_EXPORT TOVSchemaInterface : public TImplements<TOVProxyInterface, IOVSchema> {
  OV_CLASS(TOVSchemaInterface, TOVProxyInterface)
 public:
  TOVSchemaInterface();

  ComPtr<IOVServer> Get_Server() override { return ParentAs<IOVServer>(); }
  void Set_Server(IOVServer* server) override { SafeCall([&] { SetTypedParent(server, &IOVServer::Get_Schemas); }); }
  QString Get_Name() override { return m_name; }
  void Set_Name(const QString& value) override;
  QString Get_Version() override { return m_version; }
  void Set_Version(const QString& value) override;
  ComPtr<IOVProxyList> Get_Databases() override { return m_databases; }
  ComPtr<IOVStringList> Get_DBServiceNames() override;
  // False for a name the schema does not have; else true for one the public
  // listing leaves out.
  bool IsDBServicePrivate(const QString& name) override;
  // A new sorted list; empty when the schema cannot connect.
  ComPtr<IOVStringList> Get_DatabaseNames() override;
  bool IsDBServiceNameValid(const QString& name) override;

  bool Get_HasDependents() override;

 protected:
  void AssignHandle() override;
  void ReleaseHandle() override;
  void DisconnectDependents() override;
  void ReleaseDependents() override;
  void AfterDisconnect() override { m_serviceCache.reset(); }

 private:
  // The service names (sorted, any case) with a public flag each; none when
  // the schema cannot connect.
  struct TServiceCache {
    std::shared_ptr<TStringList> names;
    std::vector<bool> isPublic;
  };
  const TServiceCache* ServiceCache();
  OAHandle ServerHandle();

  QString m_name;
  QString m_version;
  ComPtr<IOVProxyList> m_databases;
  std::unique_ptr<TServiceCache> m_serviceCache;
};

// A database of a schema, by name. It holds the schema's handle: connecting
// it makes the database exist; its disconnect only disconnects its sessions.
class OVOSORVANE20_EXPORT TOVDatabaseInterface : public TImplements<TOVProxyInterface, IOVDatabase> {
  OV_CLASS(TOVDatabaseInterface, TOVProxyInterface)
 public:
  TOVDatabaseInterface();

  ComPtr<IOVSchema> Get_Schema() override { return ParentAs<IOVSchema>(); }
  void Set_Schema(IOVSchema* schema) override { SafeCall([&] { SetTypedParent(schema, &IOVSchema::Get_Databases); }); }
  QString Get_Name() override { return m_name; }
  void Set_Name(const QString& value) override;
  // Every root transaction but the one named exactly "Root"; empty when not connected.
  ComPtr<IOVStringList> Get_RootTransactionNames() override;
  ComPtr<IOVProxyList> Get_Sessions() override { return m_sessions; }
  // The administration calls do nothing when the database cannot connect;
  // the library's status is not examined.
  void Load() override;
  void LoadFromASCII(const QString& fileName) override;
  // The library takes b before a.
  void LoadFromRDBMS(const QString& a, const QString& b) override;
  void Save() override;
  void SaveAsASCII(const QString& fileName) override;
  QString Get_JournalFileName() override { return m_journalFileName; }
  void Set_JournalFileName(const QString& value) override { m_journalFileName = value; }
  // 0 when not connected.
  int32_t Get_MemoryUsage() override;
  void Shutdown() override;
  void CreateArchive() override;
  void DestroyArchive() override;
  void Clone(const QString& newName) override;
  void Set_JournalEnabled(bool value) override;
  void ShutdownEx(int32_t delaySeconds, bool forced) override;
  int32_t Get_LocaleID() override { return m_localeID; }
  // Forgets the language code; no disconnect.
  void Set_LocaleID(int32_t value) override;

  bool Get_HasDependents() override;
  // The three-letter code of LocaleID, read once per locale id.
  QString LanguageCode();

 protected:
  void AssignHandle() override;
  void ReleaseHandle() override {}
  void DisconnectDependents() override;
  void ReleaseDependents() override { m_sessions.Reset(); }

 private:
  // Runs call(server handle, schema handle) when the database can connect.
  template <class F>
  auto WhenConnected(F call);

  QString m_name = QStringLiteral("Default");
  QString m_journalFileName;
  int32_t m_localeID = 1033;
  QString m_languageCode;
  ComPtr<IOVProxyList> m_sessions;
};

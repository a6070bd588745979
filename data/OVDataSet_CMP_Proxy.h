#pragma once
// The data components' base and the connection components. Each data
// component is a thin component over one proxy, which it creates and owns:
// its properties read and write the proxy, its published events are the
// proxy's events, and a component reference (a property ending in "_") hands
// the referenced component's proxy to its own proxy as parent.
//
// The default connection chain: process-wide default proxies filled from the
// machine key "Software\Drevikon\Fennmoor\Fennmoor Development\GUI
// Components\OVDataSet"; while a component is designed (and not streamed)
// its parent getters complete what its chain lacks from them.
//
// Published properties are Qt properties (Q_GADGET); those that are stored
// are also the component's published properties for the component stream,
// left out while they hold their default.

#include <QtCore/QObject>
#include <QtCore/QVariantHash>
#include <cstdint>
#include <functional>
#include <memory>

#include "data/OVDataSet_CO_Session.h"
#include "data/OVTableBase.h"
#include "foundation/OVThreadSafeInterface_CO.h"

class TOVSession;

using TOVSafeCallExceptionEvent =
    std::function<void(TObject* sender, const QString& exceptionClassName, const QString& exceptionMessage,
                       quintptr exceptionAddress, const QString& comObjectClassName, bool silentException)>;
using TOVDBTraceEvent = std::function<void(TObject* sender, const QString& traceMessage, TOVDBTraceEventLevel level)>;
using TOVDBLogErrorEvent =
    std::function<void(TObject* sender, const QString& errorMessage, TOVDBTraceEventLevel level)>;

using TOVSessionAPIEvent =
    std::function<void(TOVSession* sender, bool fatal, TOVAPIEventType eventType, int32_t nativeErrorCode)>;
using TOVSessionSignalEvent = std::function<void(TOVSession* sender, int32_t signalID)>;
using TOVSessionClassEvent = std::function<void(TOVSession* sender, int32_t classID)>;
using TOVSessionDBServiceEvent = std::function<void(TOVSession* sender, const QString& dbServiceName)>;

// Makes the stored Qt properties that cls's meta-object declares itself
// (texts, Booleans and integers) its published properties; defaults by name.
OVOSORVANE20_EXPORT void PublishStoredProperties(const TClass& cls, const QMetaObject& meta,
                                                 void* (*gadget)(const TPersistent& instance),
                                                 const QVariantHash& defaults);
template <class C>
void PublishStoredProperties(const QVariantHash& defaults = {}) {
  PublishStoredProperties(
      C::StaticClass(), C::staticMetaObject,
      [](const TPersistent& instance) -> void* { return const_cast<C*>(static_cast<const C*>(&instance)); },
      defaults);
}

// The component is designed and not being loaded, read or written: its
// parent getters complete the chain from the defaults.
OVOSORVANE20_EXPORT bool CompletesDefaults(const TComponent& component);

// QueryInterface of a component that is an event handler: IUnknown,
// IDispatch and IOVProxyEventHandler, none of them counted.
OVOSORVANE20_EXPORT HRESULT QueryProxyEventHandler(IOVProxyEventHandler* handler, const TGUID& iid, void** obj);

// What a data component reports to its three handlers: safecall exceptions,
// trace lines and error lines. A handler runs only while the component's
// owner is alive (not being destroyed), or when there never was an owner;
// otherwise it is cleared instead.
class OVOSORVANE20_EXPORT TOVComponentReports {
 public:
  explicit TOVComponentReports(TComponent& component);
  virtual ~TOVComponentReports() = default;
  TOVComponentReports(const TOVComponentReports&) = delete;
  TOVComponentReports& operator=(const TOVComponentReports&) = delete;

  // Without a handler the "Safecall exception trapped" box, nothing for a
  // silent exception; the handler gets the silent flag and decides.
  void HandleSafeCallException(const QString& exceptionClassName, const QString& message, quintptr address,
                               const QString& comObjectClassName, bool silent);
  // Main thread only; above ovdbtelInfo the details follow the text.
  void Trace(const QString& text, TOVDBTraceEventLevel level);
  // Any thread; the details always follow the text.
  void LogError(const QString& text, TOVDBTraceEventLevel level);
  // LF "Component: " class, then LF "Name: " name and LF "Owner: " owner's
  // class when there are such.
  virtual QString GetTraceDetails();

  TOVSafeCallExceptionEvent OnSafeCallException;
  TOVDBTraceEvent OnTrace;
  TOVDBLogErrorEvent OnLogError;

 protected:
  // Codes 16, 17 and 18 of a proxy; false for any other.
  bool HandleReportEvent(int32_t code, const OleVariant& data);
  // The owner goes.
  void ClearReportHandlers();
  // The details with further (label, value) lines between the name and the
  // owner, each only when its value is not empty.
  QString ComposeTraceDetails(std::initializer_list<std::pair<const char*, QString>> lines);

 private:
  bool OwnerAlive() const;

  TComponent& m_component;
  bool m_createdWithOwner;
};

// The base of the data components: the proxy, made usable on other threads
// through the global interface table, with the component registered as its
// event handler from construction until destruction, which disconnects it.
class OVOSORVANE20_EXPORT TOVProxy : public TComponent, public IOVProxyEventHandler, public TOVComponentReports {
  OV_CLASS(TOVProxy, TComponent)
  Q_GADGET
 public:
  // proxy: none only for a bare component.
  explicit TOVProxy(TComponent* owner, IOVProxy* proxy = nullptr);
  ~TOVProxy() override;
  void BeforeDestruction() override;

  // The proxy as usable on the calling thread; none (logged as an error)
  // when there is no proxy.
  ComPtr<IOVProxy> GetProxyInterface();
  bool Connected();
  // Connects when not connected; whether it is connected now.
  bool CheckConnected();
  void Connect();
  void Disconnect();

  // IUnknown and IDispatch are the component's own, not counted.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t AddRef() override { return -1; }
  int32_t Release() override { return -1; }
  void ProxyEvent(IOVProxy* sender, int32_t eventType, OleVariant& params) override;

 protected:
  // Codes a component class turns into its events; the inherited one first.
  virtual void ProxyEvent(int32_t code, OleVariant& data);
  // The owner removed: the three handlers cleared.
  void Notification(TComponent* component, TOperation operation) override;
  // The proxy as T, raising when there is none (or it is no T).
  template <class T>
  ComPtr<T> Required() {
    ComPtr<T> typed = GetProxyInterface().template Query<T>();
    if (!typed) throw EInvalidCast(QStringLiteral("%1 has no proxy of the kind asked for").arg(ClassName()));
    return typed;
  }
  // The proxy as T; none when the cast fails.
  template <class T>
  ComPtr<T> Typed() {
    const ComPtr<IOVProxy> proxy = GetProxyInterface();
    return proxy ? proxy.template Query<T>() : ComPtr<T>();
  }
  // Sets a component reference: nothing for the one held; else the pointer
  // is stored and the own proxy's parent setter gets the new component's
  // typed proxy (or none).
  template <class C, class F>
  void SetReference(C*& reference, C* value, F setParent) {
    if (reference == value) return;
    reference = value;
    setParent(value);
  }

 private:
  void Detach();

  ComPtr<IOVProxy> m_proxy;
  std::unique_ptr<TOVThreadSafeInterface> m_threadSafeProxy;
};

class OVOSORVANE20_EXPORT TOVServer : public TOVProxy {
  OV_CLASS(TOVServer, TOVProxy)
  Q_GADGET
  Q_PROPERTY(QString HostName READ HostName WRITE SetHostName)
  Q_PROPERTY(QString ServerName READ ServerName WRITE SetServerName)
 public:
  explicit TOVServer(TComponent* owner = nullptr);
  ComPtr<IOVServer> GetServer() { return Typed<IOVServer>(); }
  QString HostName() { return Required<IOVServer>()->Get_HostName(); }
  void SetHostName(const QString& value) { Required<IOVServer>()->Set_HostName(value); }
  QString ServerName() { return Required<IOVServer>()->Get_ServerName(); }
  void SetServerName(const QString& value) { Required<IOVServer>()->Set_ServerName(value); }
};

class OVOSORVANE20_EXPORT TOVSchema : public TOVProxy {
  OV_CLASS(TOVSchema, TOVProxy)
  Q_GADGET
  Q_PROPERTY(TOVServer* Server_ READ Server_ WRITE SetServer_)
  Q_PROPERTY(QString SchemaName READ SchemaName WRITE SetSchemaName)
  Q_PROPERTY(QString Version READ Version WRITE SetVersion)
 public:
  explicit TOVSchema(TComponent* owner = nullptr);
  ComPtr<IOVSchema> GetSchema() { return Typed<IOVSchema>(); }
  // In design mode the default server first when there is none.
  ComPtr<IOVServer> GetServer();
  void SetServer(IOVServer* server) { Required<IOVSchema>()->Set_Server(server); }
  TOVServer* Server_() const { return m_server; }
  void SetServer_(TOVServer* server);
  QString SchemaName() { return Required<IOVSchema>()->Get_Name(); }
  void SetSchemaName(const QString& value) { Required<IOVSchema>()->Set_Name(value); }
  QString Version() { return Required<IOVSchema>()->Get_Version(); }
  void SetVersion(const QString& value) { Required<IOVSchema>()->Set_Version(value); }
  // The service names, fetched again on each call.
  int32_t GetDBServiceNameCount();
  QString GetDBServiceName(int32_t index);
  bool IsDBServicePrivate(const QString& name) { return Required<IOVSchema>()->IsDBServicePrivate(name); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TOVServer* m_server = nullptr;
};

class OVOSORVANE20_EXPORT TOVDatabase : public TOVProxy {
  OV_CLASS(TOVDatabase, TOVProxy)
  Q_GADGET
  Q_PROPERTY(TOVSchema* Schema_ READ Schema_ WRITE SetSchema_)
  Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
 public:
  explicit TOVDatabase(TComponent* owner = nullptr);
  ComPtr<IOVDatabase> GetDatabase() { return Typed<IOVDatabase>(); }
  // In design mode the default schema first when there is none.
  ComPtr<IOVSchema> GetSchema();
  void SetSchema(IOVSchema* schema) { Required<IOVDatabase>()->Set_Schema(schema); }
  TOVSchema* Schema_() const { return m_schema; }
  void SetSchema_(TOVSchema* schema);
  QString DatabaseName() { return Required<IOVDatabase>()->Get_Name(); }
  void SetDatabaseName(const QString& value) { Required<IOVDatabase>()->Set_Name(value); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TOVSchema* m_schema = nullptr;
};

class OVOSORVANE20_EXPORT TOVSession : public TOVProxy {
  OV_CLASS(TOVSession, TOVProxy)
  Q_GADGET
  Q_PROPERTY(TOVDatabase* Database_ READ Database_ WRITE SetDatabase_)
  Q_PROPERTY(QString UserName READ UserName WRITE SetUserName)
  // Lives in the session proxy only: never stored.
  Q_PROPERTY(QString Password READ Password WRITE SetPassword STORED false)
  Q_PROPERTY(QString RootTransactionName READ RootTransactionName WRITE SetRootTransactionName)
  Q_PROPERTY(int LocaleID READ LocaleID WRITE SetLocaleID)
 public:
  explicit TOVSession(TComponent* owner = nullptr);
  ComPtr<IOVSession> GetSession() { return Typed<IOVSession>(); }
  // In design mode the default database first when there is none.
  ComPtr<IOVDatabase> GetDatabase();
  void SetDatabase(IOVDatabase* database) { Required<IOVSession>()->Set_Database(database); }
  TOVDatabase* Database_() const { return m_database; }
  void SetDatabase_(TOVDatabase* database);
  QString UserName() { return Required<IOVSession>()->Get_UserName(); }
  void SetUserName(const QString& value) { Required<IOVSession>()->Set_UserName(value); }
  QString Password() { return Required<IOVSession>()->Get_Password(); }
  void SetPassword(const QString& value) { Required<IOVSession>()->Set_Password(value); }
  QString RootTransactionName() { return Required<IOVSession>()->Get_RootTransactionName(); }
  void SetRootTransactionName(const QString& value) { Required<IOVSession>()->Set_RootTransactionName(value); }
  int LocaleID() { return Required<IOVSession>()->Get_LocaleID(); }
  void SetLocaleID(int value) { Required<IOVSession>()->Set_LocaleID(value); }

  ComPtr<IOVBaseTransaction> GetRootTransaction() { return Required<IOVSession>()->Get_RootTransaction(); }
  int32_t GetTableNameCount();
  QString GetTableName(int32_t index);
  int32_t GetSignalNameCount();
  QString GetSignalName(int32_t index);
  int32_t GetClassID(const QString& className) { return Required<IOVSession>()->GetClassID(className); }
  bool IsSubClassOf(int32_t a, int32_t b) { return Required<IOVSession>()->IsSubClassOf(a, b); }
  int32_t GetParentClassID(int32_t classID) { return Required<IOVSession>()->GetParentClassID(classID); }
  QString GetClassName(int32_t classID) { return Required<IOVSession>()->GetClassName(classID); }
  int32_t GetClassAccess(int32_t classID, bool inherited) {
    return Required<IOVSession>()->GetClassAccess(classID, inherited);
  }
  int32_t GetDBServiceAccess(const QString& name) { return Required<IOVSession>()->GetDBServiceAccess(name); }
  bool GetClassIsVirtual(int32_t classID) { return Required<IOVSession>()->GetClassIsVirtual(classID); }
  bool GetClassIsComputed(int32_t classID) { return Required<IOVSession>()->GetClassIsComputed(classID); }
  bool GetClassIsPrivate(int32_t classID) { return Required<IOVSession>()->GetClassIsPrivate(classID); }
  bool GetClassIsTransient(int32_t classID) { return Required<IOVSession>()->GetClassIsTransient(classID); }
  int32_t GetSignalIDCount() { return Required<IOVSession>()->Get_SignalIDCount(); }
  int32_t GetSignalID(int32_t index) { return Required<IOVSession>()->Get_SignalIDs(index); }
  void RefreshSignalIDs() { Required<IOVSession>()->RefreshSignalIDs(); }
  ComPtr<IOVSignal> FindSignal(int32_t signalID) { return Required<IOVSession>()->FindSignal(signalID); }

  TOVSessionAPIEvent OnAPIEvent;
  TOVSessionSignalEvent OnSignalRaised;
  TOVSessionSignalEvent OnSignalChanged;
  TOVSessionClassEvent OnClassNotification;
  TOVSessionDBServiceEvent OnDBServiceNotification;

 protected:
  void ProxyEvent(int32_t code, OleVariant& data) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TOVDatabase* m_database = nullptr;
};

// ---------------------------------------------------------------------------
// The default connection chain (GUI thread)

// Each made on first use and kept, filled as far as it got, until
// FreeDefaultConnectionChain.
OVOSORVANE20_EXPORT ComPtr<IOVServer> GetDefaultServer();
OVOSORVANE20_EXPORT ComPtr<IOVSchema> GetDefaultSchema();
OVOSORVANE20_EXPORT ComPtr<IOVDatabase> GetDefaultDatabase();
// "UserPassword" is kept protected for the machine and opened right here;
// a value that does not open raises EOVDataProtectionError.
OVOSORVANE20_EXPORT ComPtr<IOVSession> GetDefaultSession();
OVOSORVANE20_EXPORT ComPtr<IOVTransaction> GetDefaultTransaction();
// The transaction, then the session (disconnected), the database, the
// schema and the server are let go in this order; the next use makes them anew.
OVOSORVANE20_EXPORT void FreeDefaultConnectionChain();

// Each fills only what its proxy lacks, then goes up the chain.
OVOSORVANE20_EXPORT void ApplySchemaDefaults(IOVSchema* schema);
OVOSORVANE20_EXPORT void ApplyDatabaseDefaults(IOVDatabase* database);
OVOSORVANE20_EXPORT void ApplySessionDefaults(IOVSession* session);
OVOSORVANE20_EXPORT void ApplyTransactionDefaults(IOVBaseTransaction* transaction);
OVOSORVANE20_EXPORT void ApplySignalDefaults(IOVSignal* signal);
OVOSORVANE20_EXPORT void ApplyDBServiceDefaults(IOVDBService* service);
OVOSORVANE20_EXPORT void ApplyCursorDefaults(IOVCursor* cursor);

// The key of the defaults below HKEY_LOCAL_MACHINE.
inline constexpr const char* COVDataSetDefaultsKey =
    "Software\\Drevikon\\Fennmoor\\Fennmoor Development\\GUI Components\\OVDataSet";

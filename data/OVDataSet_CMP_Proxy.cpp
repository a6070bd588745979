// Data components over one proxy (with OVDataSet_CMP_Transaction.cpp).
//
// - Data components (`OVDataSet_CMP_Proxy`, `OVDataSet_CMP_Transaction`): each is a `TComponent` over one proxy it
//   makes in its constructor, wrapped for other threads (`TOVThreadSafeInterface`), with the component registered
//   as the proxy's `IOVProxyEventHandler` (IUnknown not counted) until destruction, which disconnects the proxy. A
//   property read or written goes to the proxy; a reference (`Server_`, `Schema_`, `Database_`, `Session_`,
//   `ParentTransaction_`) hands the referenced component's proxy to the own proxy's parent setter, nothing for the
//   one held, and is let go when that component is removed. Published properties are Qt properties (`Q_GADGET`);
//   `PublishStoredProperties` makes the stored ones (texts, Booleans, integers) the class's published properties
//   for the component stream with the defaults given (the session's Password is not stored; references are not in
//   the stream, which has no component references). `TOVComponentReports` (also the table's): the handlers OnTrace
//   (main thread only; the bare text at info level, else followed by LF "Component: ", "Name: ", "Owner: " lines),
//   OnLogError (any thread, always with the details) and OnSafeCallException (without one the "Safecall exception
//   trapped" box through `LocMsgWithTitleDlg`, nothing for a silent exception); a handler runs only while the owner
//   is not being destroyed (or there never was one), otherwise it is cleared; an owner removed clears all three.
//   Transaction components turn events 1 to 13 and 19 into theirs (7 and 9 answered true without a handler); the
//   scenario starts at Visibility 3; the applet transactions of one owner share a cluster id, a number per owner
//   (from 1, kept while the owner holds one), 0 without owner. The default chain: process-wide default server,
//   schema, database, session and transaction proxies, each made on first use and kept, filled from
//   HKEY_LOCAL_MACHINE `COVDataSetDefaultsKey` (host, server, schema name and version written back when missing;
//   "UserName" and "UserPassword", protected for the machine as binary data, only read); `Apply...Defaults` fill
//   only what a proxy lacks and go up the chain; they run only from the parent getters of a component that is
//   designed and not streamed (`CompletesDefaults`). `FreeDefaultConnectionChain` lets them go (at the
//   application's end, and in tests).

#include "data/OVDataSet_CMP_Proxy.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaProperty>
#include <QtCore/QThread>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/os/OVDataProtection_O.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Filer.h"

namespace {

OleVariant OleVariantOf(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int: return int32_t(value.toInt());
    default: return value.toString();
  }
}

QVariant QtVariantOf(const OleVariant& value, int type) {
  switch (type) {
    case QMetaType::Bool: return value.ToBool();
    case QMetaType::Int: return value.ToInteger();
    default: return value.ToString();
  }
}

bool IsMainThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application && QThread::currentThread() == application->thread();
}

const bool kConnectionsPublished = [] {
  PublishStoredProperties<TOVServer>();
  PublishStoredProperties<TOVSchema>();
  PublishStoredProperties<TOVDatabase>();
  PublishStoredProperties<TOVSession>();
  return true;
}();

}  // namespace

void PublishStoredProperties(const TClass& cls, const QMetaObject& meta, void* (*gadget)(const TPersistent& instance),
                             const QVariantHash& defaults) {
  std::vector<TPublishedProperty> published;
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    const QMetaProperty property = meta.property(i);
    const int type = property.metaType().id();
    if (!property.isStored() || !property.isWritable() ||
        (type != QMetaType::QString && type != QMetaType::Bool && type != QMetaType::Int))
      continue;
    TPublishedProperty item;
    item.Name = QString::fromLatin1(property.name());
    item.Get = [property, gadget](const TPersistent& instance) {
      return OleVariantOf(property.readOnGadget(gadget(instance)));
    };
    item.Set = [property, gadget, type](TPersistent& instance, const OleVariant& value) {
      property.writeOnGadget(gadget(instance), QtVariantOf(value, type));
    };
    if (defaults.contains(item.Name)) item.Default = OleVariantOf(defaults.value(item.Name));
    published.push_back(std::move(item));
  }
  RegisterPublishedProperties(cls, std::move(published));
}

bool CompletesDefaults(const TComponent& component) {
  return (component.ComponentState() & csDesigning) && !IsComponentStreaming(component);
}

HRESULT QueryProxyEventHandler(IOVProxyEventHandler* handler, const TGUID& iid, void** obj) {
  if (iid == uuidof<IUnknown>() || iid == uuidof<IDispatch>() || iid == uuidof<IOVProxyEventHandler>()) {
    *obj = handler;
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

// ---------------------------------------------------------------------------
// TOVComponentReports

TOVComponentReports::TOVComponentReports(TComponent& component)
    : m_component(component), m_createdWithOwner(component.Owner() != nullptr) {}

bool TOVComponentReports::OwnerAlive() const {
  const TComponent* owner = m_component.Owner();
  return owner ? !(owner->ComponentState() & csDestroying) : !m_createdWithOwner;
}

void TOVComponentReports::HandleSafeCallException(const QString& exceptionClassName, const QString& message,
                                                  quintptr address, const QString& comObjectClassName, bool silent) {
  if (!OnSafeCallException) {
    if (silent) return;
    const QString text =
        QStringLiteral("Drevikon, GUI Framework\rclass: '%1', message: '%2', address: $%3\rtrapped by: %4\r"
                       "invoked by: '%5' [%6]")
            .arg(exceptionClassName, message, QString::number(address, 16).toUpper().rightJustified(8, u'0'),
                 comObjectClassName, m_component.Name(), m_component.ClassName());
    LocMsgWithTitleDlg(QStringLiteral("Safecall exception trapped"), text, mtError, {mbOK}, 0);
    return;
  }
  if (!OwnerAlive()) {
    OnSafeCallException = nullptr;
    return;
  }
  const TOVSafeCallExceptionEvent handler = OnSafeCallException;
  handler(&m_component, exceptionClassName, message, address, comObjectClassName, silent);
}

void TOVComponentReports::Trace(const QString& text, TOVDBTraceEventLevel level) {
  if (!IsMainThread() || !OnTrace) return;
  if (!OwnerAlive()) {
    OnTrace = nullptr;
    return;
  }
  const TOVDBTraceEvent handler = OnTrace;
  handler(&m_component, level == ovdbtelInfo ? text : text + GetTraceDetails(), level);
}

void TOVComponentReports::LogError(const QString& text, TOVDBTraceEventLevel level) {
  if (!OnLogError) return;
  if (!OwnerAlive()) {
    OnLogError = nullptr;
    return;
  }
  const TOVDBLogErrorEvent handler = OnLogError;
  handler(&m_component, text + GetTraceDetails(), level);
}

QString TOVComponentReports::GetTraceDetails() { return ComposeTraceDetails({}); }

QString TOVComponentReports::ComposeTraceDetails(std::initializer_list<std::pair<const char*, QString>> lines) {
  QString details = QStringLiteral("\nComponent: ") + m_component.ClassName();
  const auto add = [&](const char* label, const QString& value) {
    if (!value.isEmpty()) details += QStringLiteral("\n%1: %2").arg(QLatin1String(label), value);
  };
  add("Name", m_component.Name());
  for (const auto& [label, value] : lines) add(label, value);
  if (const TComponent* owner = m_component.Owner()) add("Owner", owner->ClassName());
  return details;
}

bool TOVComponentReports::HandleReportEvent(int32_t code, const OleVariant& data) {
  switch (code) {
    case COVProxyEventSafecallError:
      HandleSafeCallException(data.GetElement(0).ToString(), data.GetElement(1).ToString(),
                              quintptr(data.GetElement(2).ToInt64()), data.GetElement(3).ToString(),
                              data.GetElement(4).ToBool());
      return true;
    case COVProxyEventTrace:
      Trace(data.GetElement(1).ToString(), TOVDBTraceEventLevel(data.GetElement(0).ToInteger()));
      return true;
    case COVProxyEventErrorLine:
      LogError(data.GetElement(1).ToString(), TOVDBTraceEventLevel(data.GetElement(0).ToInteger()));
      return true;
    default: return false;
  }
}

void TOVComponentReports::ClearReportHandlers() {
  OnSafeCallException = nullptr;
  OnTrace = nullptr;
  OnLogError = nullptr;
}

// ---------------------------------------------------------------------------
// TOVProxy

TOVProxy::TOVProxy(TComponent* owner, IOVProxy* proxy)
    : TComponent(owner), TOVComponentReports(static_cast<TComponent&>(*this)), m_proxy(proxy) {
  if (!m_proxy) return;
  m_threadSafeProxy = std::make_unique<TOVThreadSafeInterface>(m_proxy.get(), uuidof<IOVProxy>());
  m_proxy->RegisterEventHandler(this);
}

TOVProxy::~TOVProxy() {
  Detach();
  if (!m_proxy) return;
  try {
    m_proxy->Disconnect();
  } catch (...) {
    // A destructor raises nothing; the proxy goes all the same.
  }
  m_proxy.Reset();
}

void TOVProxy::BeforeDestruction() {
  Detach();
  TComponent::BeforeDestruction();
}

void TOVProxy::Detach() {
  if (!m_threadSafeProxy) return;
  m_proxy->UnregisterEventHandler(this);
  m_threadSafeProxy.reset();
}

ComPtr<IOVProxy> TOVProxy::GetProxyInterface() {
  ComPtr<IOVProxy> proxy = m_threadSafeProxy ? m_threadSafeProxy->GetThreadSafeInterface().Query<IOVProxy>() : m_proxy;
  if (!proxy) LogError(QStringLiteral("Proxy interface not set."), ovdbtelError);
  return proxy;
}

bool TOVProxy::Connected() { return Required<IOVProxy>()->Get_Connected(); }
bool TOVProxy::CheckConnected() { return Required<IOVProxy>()->CheckConnected(); }
void TOVProxy::Connect() { Required<IOVProxy>()->Connect(); }
void TOVProxy::Disconnect() { Required<IOVProxy>()->Disconnect(); }

HRESULT TOVProxy::QueryInterface(const TGUID& iid, void** obj) { return QueryProxyEventHandler(this, iid, obj); }

void TOVProxy::ProxyEvent(IOVProxy*, int32_t eventType, OleVariant& params) { ProxyEvent(eventType, params); }

void TOVProxy::ProxyEvent(int32_t code, OleVariant& data) { HandleReportEvent(code, data); }

void TOVProxy::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == Owner()) ClearReportHandlers();
}

// ---------------------------------------------------------------------------
// Connection components

TOVServer::TOVServer(TComponent* owner) : TOVProxy(owner, new TOVServerInterface) {}

TOVSchema::TOVSchema(TComponent* owner) : TOVProxy(owner, new TOVSchemaInterface) {}

ComPtr<IOVServer> TOVSchema::GetServer() {
  const ComPtr<IOVSchema> schema = Required<IOVSchema>();
  if (CompletesDefaults(*this)) ApplySchemaDefaults(schema.get());
  return schema->Get_Server();
}

void TOVSchema::SetServer_(TOVServer* server) {
  SetReference(m_server, server, [this](TOVServer* value) { SetServer(value ? value->GetServer().get() : nullptr); });
}

int32_t TOVSchema::GetDBServiceNameCount() {
  const ComPtr<IOVStringList> names = Required<IOVSchema>()->Get_DBServiceNames();
  return names ? names->Get_Count() : 0;
}

QString TOVSchema::GetDBServiceName(int32_t index) {
  const ComPtr<IOVStringList> names = Required<IOVSchema>()->Get_DBServiceNames();
  return names ? names->Get_Strings(index) : QString();
}

void TOVSchema::Notification(TComponent* component, TOperation operation) {
  TOVProxy::Notification(component, operation);
  if (operation == opRemove && component == m_server) SetServer_(nullptr);
}

TOVDatabase::TOVDatabase(TComponent* owner) : TOVProxy(owner, new TOVDatabaseInterface) {}

ComPtr<IOVSchema> TOVDatabase::GetSchema() {
  const ComPtr<IOVDatabase> database = Required<IOVDatabase>();
  if (CompletesDefaults(*this)) ApplyDatabaseDefaults(database.get());
  return database->Get_Schema();
}

void TOVDatabase::SetSchema_(TOVSchema* schema) {
  SetReference(m_schema, schema, [this](TOVSchema* value) { SetSchema(value ? value->GetSchema().get() : nullptr); });
}

void TOVDatabase::Notification(TComponent* component, TOperation operation) {
  TOVProxy::Notification(component, operation);
  if (operation == opRemove && component == m_schema) SetSchema_(nullptr);
}

TOVSession::TOVSession(TComponent* owner) : TOVProxy(owner, new TOVSessionInterface) {}

ComPtr<IOVDatabase> TOVSession::GetDatabase() {
  const ComPtr<IOVSession> session = Required<IOVSession>();
  if (CompletesDefaults(*this)) ApplySessionDefaults(session.get());
  return session->Get_Database();
}

void TOVSession::SetDatabase_(TOVDatabase* database) {
  SetReference(m_database, database,
               [this](TOVDatabase* value) { SetDatabase(value ? value->GetDatabase().get() : nullptr); });
}

int32_t TOVSession::GetTableNameCount() {
  const ComPtr<IOVStringList> names = Required<IOVSession>()->Get_TableNames();
  return names ? names->Get_Count() : 0;
}

QString TOVSession::GetTableName(int32_t index) {
  const ComPtr<IOVStringList> names = Required<IOVSession>()->Get_TableNames();
  return names ? names->Get_Strings(index) : QString();
}

int32_t TOVSession::GetSignalNameCount() {
  const ComPtr<IOVStringList> names = Required<IOVSession>()->Get_SignalNames();
  return names ? names->Get_Count() : 0;
}

QString TOVSession::GetSignalName(int32_t index) {
  const ComPtr<IOVStringList> names = Required<IOVSession>()->Get_SignalNames();
  return names ? names->Get_Strings(index) : QString();
}

void TOVSession::ProxyEvent(int32_t code, OleVariant& data) {
  TOVProxy::ProxyEvent(code, data);
  switch (code) {
    case COVProxyEventAPIEvent:
      if (OnAPIEvent)
        OnAPIEvent(this, data.GetElement(0).ToBool(), TOVAPIEventType(data.GetElement(1).ToInteger()),
                   data.GetElement(2).ToInteger());
      break;
    case COVProxyEventSignalRaised:
      if (OnSignalRaised) OnSignalRaised(this, data.ToInteger());
      break;
    case COVProxyEventSignalChanged:
      if (OnSignalChanged) OnSignalChanged(this, data.ToInteger());
      break;
    case COVProxyEventClassNotification:
      if (OnClassNotification) OnClassNotification(this, data.ToInteger());
      break;
    case COVProxyEventServiceNotification:
      if (OnDBServiceNotification) OnDBServiceNotification(this, data.ToString());
      break;
    default: break;
  }
}

void TOVSession::Notification(TComponent* component, TOperation operation) {
  TOVProxy::Notification(component, operation);
  if (operation == opRemove && component == m_database) SetDatabase_(nullptr);
}

// ---------------------------------------------------------------------------
// The default connection chain

namespace {

struct TDefaultChain {
  ComPtr<IOVServer> server;
  ComPtr<IOVSchema> schema;
  ComPtr<IOVDatabase> database;
  ComPtr<IOVSession> session;
  ComPtr<IOVTransaction> transaction;
};

// Never destroyed with the other statics: the chain goes when the
// application does, while the library is still there.
TDefaultChain& Defaults() {
  static TDefaultChain* chain = [] {
    qAddPostRoutine(FreeDefaultConnectionChain);
    return new TDefaultChain;
  }();
  return *chain;
}

// The defaults' key; none when it cannot be opened (or made, with canCreate).
std::unique_ptr<TRegistry> OpenDefaultsKey(bool canCreate) {
  auto registry = std::make_unique<TRegistry>();
  registry->SetRootKey(HKEY_LOCAL_MACHINE);
  const QString key = QString::fromLatin1(COVDataSetDefaultsKey);
  try {
    if (canCreate ? registry->OpenKey(key, true) : registry->OpenKeyReadOnly(key)) return registry;
  } catch (const Exception&) {
  }
  return nullptr;
}

// The value when it is present and not empty.
QString ReadNonEmpty(TRegistry& key, const QString& name) {
  return key.ValueExists(name) ? key.ReadString(name) : QString();
}

// A value present and not empty is taken; otherwise complete runs and the
// proxy's value is written back.
void TakeOrWriteBack(TRegistry* key, const char* name, const std::function<QString()>& get,
                     const std::function<void(const QString&)>& set, const std::function<void()>& complete = {}) {
  if (!key) return;
  const QString valueName = QString::fromLatin1(name);
  const QString value = ReadNonEmpty(*key, valueName);
  if (!value.isEmpty()) {
    set(value);
    return;
  }
  if (complete) complete();
  key->WriteString(valueName, get());
}

QString FirstOf(const ComPtr<IOVStringList>& list) {
  return list && list->Get_Count() > 0 ? list->Get_Strings(0) : QString();
}

}  // namespace

ComPtr<IOVServer> GetDefaultServer() {
  TDefaultChain& defaults = Defaults();
  if (defaults.server) return defaults.server;
  const ComPtr<IOVServer> server(new TOVServerInterface);
  defaults.server = server;
  const std::unique_ptr<TRegistry> key = OpenDefaultsKey(true);
  TakeOrWriteBack(
      key.get(), "HostName", [&] { return server->Get_HostName(); },
      [&](const QString& value) { server->Set_HostName(value); });
  TakeOrWriteBack(
      key.get(), "ServerName", [&] { return server->Get_ServerName(); },
      [&](const QString& value) { server->Set_ServerName(value); });
  return server;
}

ComPtr<IOVSchema> GetDefaultSchema() {
  TDefaultChain& defaults = Defaults();
  if (defaults.schema) return defaults.schema;
  const ComPtr<IOVSchema> schema(new TOVSchemaInterface);
  defaults.schema = schema;
  const ComPtr<IOVServer> server = GetDefaultServer();
  schema->Set_Server(server.get());
  const std::unique_ptr<TRegistry> key = OpenDefaultsKey(true);
  TakeOrWriteBack(
      key.get(), "SchemaName", [&] { return schema->Get_Name(); },
      [&](const QString& value) { schema->Set_Name(value); },
      [&] {
        if (const QString name = FirstOf(server->Get_SchemaNames()); !name.isEmpty()) schema->Set_Name(name);
      });
  TakeOrWriteBack(
      key.get(), "SchemaVersion", [&] { return schema->Get_Version(); },
      [&](const QString& value) { schema->Set_Version(value); },
      [&] {
        const QString version = FirstOf(server->Get_SchemaVersions(schema->Get_Name()));
        if (!version.isEmpty()) schema->Set_Version(version);
      });
  return schema;
}

ComPtr<IOVDatabase> GetDefaultDatabase() {
  TDefaultChain& defaults = Defaults();
  if (defaults.database) return defaults.database;
  const ComPtr<IOVDatabase> database(new TOVDatabaseInterface);
  defaults.database = database;
  const ComPtr<IOVSchema> schema = GetDefaultSchema();
  database->Set_Schema(schema.get());
  if (const QString name = FirstOf(schema->Get_DatabaseNames()); !name.isEmpty()) database->Set_Name(name);
  return database;
}

ComPtr<IOVSession> GetDefaultSession() {
  TDefaultChain& defaults = Defaults();
  if (defaults.session) return defaults.session;
  const ComPtr<IOVSession> session(new TOVSessionInterface);
  defaults.session = session;
  session->Set_Database(GetDefaultDatabase().get());
  const std::unique_ptr<TRegistry> key = OpenDefaultsKey(false);
  if (!key) return session;
  if (const QString user = ReadNonEmpty(*key, QStringLiteral("UserName")); !user.isEmpty()) session->Set_UserName(user);
  const QString passwordName = QStringLiteral("UserPassword");
  // Protected as "ovreg protect" stores it: the sealed bytes in base64.
  if (const QString stored = ReadNonEmpty(*key, passwordName); !stored.isEmpty()) {
    QByteArray plain = UnprotectMachineText(stored);
    session->Set_Password(QString::fromUtf8(plain));
    plain.fill('\0');
  }
  return session;
}

ComPtr<IOVTransaction> GetDefaultTransaction() {
  TDefaultChain& defaults = Defaults();
  if (defaults.transaction) return defaults.transaction;
  const ComPtr<IOVTransaction> transaction(new TOVTransactionInterface);
  defaults.transaction = transaction;
  transaction->Set_ParentTransaction(GetDefaultSession()->Get_RootTransaction().get());
  return transaction;
}

void FreeDefaultConnectionChain() {
  TDefaultChain& defaults = Defaults();
  defaults.transaction.Reset();
  if (defaults.session) defaults.session->Disconnect();
  defaults.session.Reset();
  defaults.database.Reset();
  defaults.schema.Reset();
  defaults.server.Reset();
}

void ApplySchemaDefaults(IOVSchema* schema) {
  if (schema && !schema->Get_Server()) schema->Set_Server(GetDefaultServer().get());
}

void ApplyDatabaseDefaults(IOVDatabase* database) {
  if (!database) return;
  if (!database->Get_Schema()) database->Set_Schema(GetDefaultSchema().get());
  ApplySchemaDefaults(database->Get_Schema().get());
}

void ApplySessionDefaults(IOVSession* session) {
  if (!session) return;
  if (!session->Get_Database()) session->Set_Database(GetDefaultDatabase().get());
  ApplyDatabaseDefaults(session->Get_Database().get());
}

void ApplyTransactionDefaults(IOVBaseTransaction* transaction) {
  if (!transaction) return;
  const ComPtr<IOVBaseTransaction> topMost = transaction->Get_TopMostParentTransaction();
  if (topMost.Query<IOVReadWriteTransaction>()) {
    if (!topMost->Get_ParentTransaction())
      topMost->Set_ParentTransaction(GetDefaultSession()->Get_RootTransaction().get());
  } else if (topMost && !topMost->Get_Session()) {
    topMost->Set_Session(GetDefaultSession().get());
  }
  ApplySessionDefaults(transaction->Get_Session().get());
}

void ApplySignalDefaults(IOVSignal* signal) {
  if (signal && !signal->Get_Session()) signal->Set_Session(GetDefaultSession().get());
}

void ApplyDBServiceDefaults(IOVDBService* service) {
  if (!service) return;
  if (!service->Get_Transaction()) service->Set_Transaction(GetDefaultTransaction().get());
  ApplyTransactionDefaults(service->Get_Transaction().get());
}

void ApplyCursorDefaults(IOVCursor* cursor) {
  if (!cursor) return;
  if (!cursor->Get_Transaction()) cursor->Set_Transaction(GetDefaultTransaction().get());
  ApplyTransactionDefaults(cursor->Get_Transaction().get());
}

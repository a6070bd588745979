// The data components' base and the connection components: reports to the
// published handlers, component references, the stored form, and the
// default connection chain that completes a designed component's parents.

#include <QtCore/QMetaProperty>
#include <thread>

#include "platform/os/OVDataProtection_O.h"
#include "platform/vcl/Dialogs.h"
#include "tests/data/ComponentsFixture.h"

namespace {

class ProxyComponentsTest : public ComponentsFixture {};

TEST_F(ProxyComponentsTest, TracesCarryTheDetailsAboveTheInfoLevel) {
  TComponent form(nullptr);
  form.SetName(QStringLiteral("Form1"));
  auto* server = new TOVServer(&form);
  server->SetName(QStringLiteral("Server1"));
  QStringList traces;
  server->OnTrace = [&](TObject* sender, const QString& text, TOVDBTraceEventLevel level) {
    EXPECT_EQ(sender, server);
    traces << QStringLiteral("%1:%2").arg(level).arg(text);
  };
  auto* proxy = dynamic_cast<TOVProxyInterface*>(server->GetProxyInterface().get());
  proxy->Trace(QStringLiteral("plain"), ovdbtelInfo);
  proxy->Trace(QStringLiteral("careful"), ovdbtelWarning);
  EXPECT_EQ(traces, (QStringList{QStringLiteral("0:plain"),
                                 QStringLiteral("1:careful\nComponent: TOVServer\nName: Server1\nOwner: TComponent")}));
}

TEST_F(ProxyComponentsTest, WorkerThreadTracesAreDroppedAndErrorLinesDelivered) {
  TOVServer server;
  QStringList traces, errors;
  server.OnTrace = [&](TObject*, const QString& text, TOVDBTraceEventLevel) { traces << text; };
  server.OnLogError = [&](TObject*, const QString& text, TOVDBTraceEventLevel) { errors << text; };
  std::thread worker([&] {
    server.Trace(QStringLiteral("from the worker"), ovdbtelError);
    server.LogError(QStringLiteral("failed"), ovdbtelError);
  });
  worker.join();
  EXPECT_TRUE(traces.isEmpty());
  EXPECT_EQ(errors, QStringList{QStringLiteral("failed\nComponent: TOVServer")});
  server.Trace(QStringLiteral("from the main thread"), ovdbtelInfo);
  EXPECT_EQ(traces, QStringList{QStringLiteral("from the main thread")});
}

TEST_F(ProxyComponentsTest, SafecallExceptionsShowTheDefaultReportUnlessSilentOrHandled) {
  TOVSchema schema;
  schema.SetName(QStringLiteral("Schema1"));
  QStringList boxes;
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    boxes << dialog.Caption + QStringLiteral(" | ") + dialog.Text;
    return 1;
  });
  Send(schema, COVProxyEventSafecallError,
       VarArrayOf({QStringLiteral("EAbort"), QStringLiteral("quiet"), int32_t(0), QStringLiteral("TOVSchemaInterface"), true}));
  EXPECT_TRUE(boxes.isEmpty()) << "a silent exception shows nothing";
  Send(schema, COVProxyEventSafecallError,
       VarArrayOf({QStringLiteral("EConvertError"), QStringLiteral("bad value"), int32_t(0x1A2B),
                   QStringLiteral("TOVSchemaInterface"), false}));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], WithQtLineBreaks(QStringLiteral("Safecall exception trapped | Drevikon, GUI Framework\r"
                                                      "class: 'EConvertError', message: 'bad value', address: $00001A2B\r"
                                                      "trapped by: TOVSchemaInterface\r"
                                                      "invoked by: 'Schema1' [TOVSchema]")));

  // What the proxy itself sends when one of its methods fails.
  dynamic_cast<TOVProxyInterface*>(schema.GetProxyInterface().get())
      ->SafeCallException(std::make_exception_ptr(EInvalidOperation(QStringLiteral("no such schema"))));
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[1].contains(QStringLiteral("class: 'EInvalidOperation', message: 'no such schema', address: "
                                               "$00000000\ntrapped by: TOVSchemaInterface")))
      << boxes[1].toStdString();

  QStringList handled;
  schema.OnSafeCallException = [&](TObject* sender, const QString& className, const QString& message, quintptr address,
                                   const QString& objectClass, bool silent) {
    EXPECT_EQ(sender, &schema);
    handled << QStringLiteral("%1 %2 %3 %4 %5").arg(className, message).arg(address).arg(objectClass).arg(silent);
  };
  Send(schema, COVProxyEventSafecallError,
       VarArrayOf({QStringLiteral("EAbort"), QStringLiteral("quiet"), int32_t(7), QStringLiteral("TOVSchemaInterface"), true}));
  EXPECT_EQ(handled, QStringList{QStringLiteral("EAbort quiet 7 TOVSchemaInterface 1")}) << "the handler decides";
  EXPECT_EQ(boxes.size(), 2);
}

TEST_F(ProxyComponentsTest, HandlersRunOnlyWhileTheOwnerLives) {
  TDyingOwner owner(nullptr);
  auto* server = new TOVServer(&owner);
  int calls = 0;
  server->OnTrace = [&](TObject*, const QString&, TOVDBTraceEventLevel) { ++calls; };
  server->OnLogError = [&](TObject*, const QString&, TOVDBTraceEventLevel) { ++calls; };
  server->OnSafeCallException = [&](TObject*, const QString&, const QString&, quintptr, const QString&, bool) {
    ++calls;
  };
  owner.StartDying();
  server->Trace(QStringLiteral("t"), ovdbtelInfo);
  server->LogError(QStringLiteral("e"), ovdbtelError);
  server->HandleSafeCallException(QStringLiteral("E"), QStringLiteral("m"), 0, QStringLiteral("C"), true);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(server->OnTrace);
  EXPECT_FALSE(server->OnLogError);
  EXPECT_FALSE(server->OnSafeCallException);

  // Made with an owner that it has lost: nobody is left to hear.
  TComponent form(nullptr);
  TOVServer orphan(&form);
  orphan.OnLogError = [&](TObject*, const QString&, TOVDBTraceEventLevel) { ++calls; };
  form.RemoveComponent(&orphan);
  orphan.LogError(QStringLiteral("e"), ovdbtelError);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(orphan.OnLogError);
}

TEST_F(ProxyComponentsTest, ComponentsWireTheirProxiesAndLogOn) {
  TComponent form(nullptr);
  auto* server = new TOVServer(&form);
  auto* schema = new TOVSchema(&form);
  auto* database = new TOVDatabase(&form);
  auto* session = new TOVSession(&form);
  schema->SetServer_(server);
  schema->SetSchemaName(QStringLiteral("Orvane"));
  schema->SetVersion(QStringLiteral("2_008"));
  database->SetSchema_(schema);
  database->SetDatabaseName(QStringLiteral("plan01"));
  session->SetDatabase_(database);
  session->SetUserName(QStringLiteral("planner"));
  session->SetPassword(kPlannerPassword);
  EXPECT_TRUE(session->CheckConnected());
  EXPECT_TRUE(server->Connected()) << "the chain connected from the top";
  EXPECT_GT(session->GetTableNameCount(), 0);
  EXPECT_TRUE(SameProxy(session->GetDatabase().get(), database->GetDatabase().get()));
  EXPECT_EQ(session->GetClassName(session->GetClassID(QStringLiteral("BOSite"))), QStringLiteral("BOSite"));
  EXPECT_TRUE(schema->GetDBServiceNameCount() > 0);
  EXPECT_FALSE(schema->GetDBServiceName(0).isEmpty());

  ComPtr<IOVServer> other(new TOVServerInterface);
  schema->SetServer(other.get());
  schema->SetServer_(server);
  EXPECT_TRUE(SameProxy(schema->GetServer().get(), other.get())) << "the reference already held: nothing happens";
  schema->SetServer_(nullptr);
  EXPECT_FALSE(schema->GetServer()) << "none leaves the proxy without parent";
  schema->SetServer_(server);
  EXPECT_TRUE(SameProxy(schema->GetServer().get(), server->GetServer().get()));

  server->Free();
  EXPECT_EQ(schema->Server_(), nullptr) << "a removed component is let go";
  EXPECT_FALSE(schema->GetServer());
  session->Disconnect();
}

TEST_F(ProxyComponentsTest, SessionEventsReachTheirHandlers) {
  TOVSession session;
  QStringList events;
  session.OnAPIEvent = [&](TOVSession* sender, bool fatal, TOVAPIEventType type, int32_t code) {
    EXPECT_EQ(sender, &session);
    events << QStringLiteral("api %1 %2 %3").arg(fatal).arg(type).arg(code);
  };
  session.OnSignalRaised = [&](TOVSession*, int32_t id) { events << QStringLiteral("raised %1").arg(id); };
  session.OnSignalChanged = [&](TOVSession*, int32_t id) { events << QStringLiteral("changed %1").arg(id); };
  session.OnClassNotification = [&](TOVSession*, int32_t id) { events << QStringLiteral("class %1").arg(id); };
  session.OnDBServiceNotification = [&](TOVSession*, const QString& name) { events << QStringLiteral("service ") + name; };
  Send(session, COVProxyEventAPIEvent, VarArrayOf({true, int32_t(ovapievCommunicationFailure), int32_t(101), OleVariant::Null()}));
  Send(session, COVProxyEventSignalRaised, int32_t(7));
  Send(session, COVProxyEventSignalChanged, int32_t(8));
  Send(session, COVProxyEventClassNotification, int32_t(9));
  Send(session, COVProxyEventServiceNotification, QStringLiteral("BR: Generate all buckets"));
  Send(session, COVProxyEventDataChanged);
  EXPECT_EQ(events, (QStringList{QStringLiteral("api 1 1 101"), QStringLiteral("raised 7"), QStringLiteral("changed 8"),
                                 QStringLiteral("class 9"), QStringLiteral("service BR: Generate all buckets")}));
}

TEST_F(ProxyComponentsTest, APasswordIsNeverStored) {
  TOVSession session;
  session.SetUserName(QStringLiteral("planner"));
  session.SetPassword(kPlannerPassword);
  EXPECT_EQ(StoredNames(session),
            (QStringList{QStringLiteral("UserName"), QStringLiteral("RootTransactionName"), QStringLiteral("LocaleID")}));
  const QMetaObject& meta = TOVSession::staticMetaObject;
  EXPECT_FALSE(meta.property(meta.indexOfProperty("Password")).isStored());
  EXPECT_TRUE(meta.property(meta.indexOfProperty("UserName")).isStored());
}

TEST_F(ProxyComponentsTest, ABareComponentHasNoProxy) {
  TOVProxy bare(nullptr);
  QStringList errors;
  bare.OnLogError = [&](TObject*, const QString& text, TOVDBTraceEventLevel level) {
    errors << QStringLiteral("%1 %2").arg(level).arg(text);
  };
  EXPECT_FALSE(bare.GetProxyInterface());
  EXPECT_THROW(bare.Connect(), EInvalidCast);
  EXPECT_EQ(errors.size(), 2);
  EXPECT_EQ(errors[0], QStringLiteral("2 Proxy interface not set.\nComponent: TOVProxy"));
}

// ---- The default connection chain

TEST_F(ProxyComponentsTest, OnlyADesignedComponentThatIsNotStreamedCompletesItsChain) {
  TComponent form(nullptr);
  auto* schema = new TOVSchema(&form);
  auto* session = new TOVSession(&form);
  EXPECT_FALSE(schema->GetServer()) << "at run time nothing is completed";
  EXPECT_FALSE(session->GetDatabase());
  form.SetDesigning(true);
  schema->BeginLoading();
  EXPECT_FALSE(schema->GetServer()) << "nothing while loading";
  schema->EndLoading();
  EXPECT_FALSE(DefaultsKey()->ValueExists(QStringLiteral("ServerName"))) << "no default made yet";

  const ComPtr<IOVServer> server = schema->GetServer();
  ASSERT_TRUE(server);
  EXPECT_TRUE(SameProxy(server.get(), GetDefaultServer().get()));
  std::unique_ptr<TRegistry> key = DefaultsKey();
  EXPECT_TRUE(key->ValueExists(QStringLiteral("HostName")));
  EXPECT_EQ(key->ReadString(QStringLiteral("HostName")), QString());
  EXPECT_EQ(key->ReadString(QStringLiteral("ServerName")), QStringLiteral("OrvaneOS20"));

  const ComPtr<IOVDatabase> database = session->GetDatabase();
  ASSERT_TRUE(database);
  EXPECT_EQ(database->Get_Name(), QStringLiteral("plan01")) << "the schema's first database";
  EXPECT_EQ(database->Get_Schema()->Get_Name(), QStringLiteral("Orvane")) << "the server's first schema";
  key = DefaultsKey();
  EXPECT_EQ(key->ReadString(QStringLiteral("SchemaName")), QStringLiteral("Orvane"));
  EXPECT_EQ(key->ReadString(QStringLiteral("SchemaVersion")),
            GetDefaultServer()->Get_SchemaVersions(QStringLiteral("Orvane"))->Get_Strings(0));
  EXPECT_EQ(GetDefaultSession()->Get_UserName(), QStringLiteral("system"));
  EXPECT_FALSE(key->ValueExists(QStringLiteral("UserName")));
  EXPECT_FALSE(key->ValueExists(QStringLiteral("UserPassword")));
}

TEST_F(ProxyComponentsTest, TheKeysValuesAreTakenAndThePasswordOpenedRightBeforeUse) {
  {
    std::unique_ptr<TRegistry> key = DefaultsKey();
    key->WriteString(QStringLiteral("ServerName"), QStringLiteral("OrvaneOS20"));
    key->WriteString(QStringLiteral("SchemaName"), QStringLiteral("Orvane"));
    key->WriteString(QStringLiteral("SchemaVersion"), QStringLiteral("2_008"));
    key->WriteString(QStringLiteral("UserName"), QStringLiteral("planner"));
    // As "ovreg protect" stores it.
    key->WriteString(QStringLiteral("UserPassword"), ProtectMachineText(kPlannerPassword.toUtf8()));
  }
  const QString stored = DefaultsKey()->ReadString(QStringLiteral("UserPassword"));
  EXPECT_FALSE(stored.contains(kPlannerPassword)) << "kept sealed";

  TComponent form(nullptr);
  form.SetDesigning(true);
  auto* transaction = new TOVTransaction(&form);
  const ComPtr<IOVBaseTransaction> parent = transaction->GetParentTransaction();
  ASSERT_TRUE(parent);
  EXPECT_TRUE(SameProxy(parent.get(), GetDefaultSession()->Get_RootTransaction().get()));
  const ComPtr<IOVSession> session = transaction->GetSession();
  EXPECT_EQ(session->Get_UserName(), QStringLiteral("planner"));
  EXPECT_EQ(session->Get_Password(), kPlannerPassword);
  EXPECT_TRUE(session->CheckConnected()) << "the default session logs on";
  EXPECT_EQ(DefaultsKey()->ReadString(QStringLiteral("UserPassword")), stored) << "never written";
}

// A stored password is the sealed bytes in base64, nothing else: a changed
// seal, the password in the clear (never taken as it stands) or base64 of
// something unsealed does not open.
TEST_F(ProxyComponentsTest, APasswordThatDoesNotOpenIsAnError) {
  QByteArray sealed = ProtectMachineData(QByteArrayLiteral("secret"));
  sealed[sealed.size() - 1] = char(sealed[sealed.size() - 1] ^ 1);
  const QString cases[] = {QString::fromLatin1(sealed.toBase64()), QStringLiteral("secret"),
                           QStringLiteral("plain password!"), QString::fromLatin1(QByteArray("secret").toBase64())};
  for (const QString& stored : cases) {
    SCOPED_TRACE(stored.toStdString());
    DefaultsKey()->WriteString(QStringLiteral("UserPassword"), stored);
    EXPECT_THROW(GetDefaultSession(), EOVDataProtectionError);
    EXPECT_EQ(GetDefaultSession()->Get_Password(), QString()) << "kept as far as it got, not filled again";
    FreeDefaultConnectionChain();
  }
}

TEST_F(ProxyComponentsTest, AServerWithoutSchemasLeavesTheSchemaNameEmpty) {
  DefaultsKey()->WriteString(QStringLiteral("ServerName"), QStringLiteral("NoSuchServer"));
  const ComPtr<IOVSchema> schema = GetDefaultSchema();
  EXPECT_EQ(GetDefaultServer()->Get_ServerName(), QStringLiteral("NoSuchServer"));
  EXPECT_EQ(schema->Get_Name(), QString());
  std::unique_ptr<TRegistry> key = DefaultsKey();
  EXPECT_TRUE(key->ValueExists(QStringLiteral("SchemaName")));
  EXPECT_EQ(key->ReadString(QStringLiteral("SchemaName")), QString());
}

}  // namespace

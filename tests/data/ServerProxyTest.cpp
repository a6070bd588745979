// The server, schema and database proxies over the embedded server.

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include "tests/data/DataFixture.h"
#include "tests/data/ProxyDoubles.h"

namespace {

// Proxies that log what they give back to the library.
class TLoggingServer : public TOVServerInterface {
 public:
  explicit TLoggingServer(QStringList* log) : m_log(log) {}

 protected:
  // Writes the line first and then lets the base class return the handle. An empty log after a
  // disconnect therefore means that no handle went back, and several tests below rely on this.
  void ReleaseHandle() override {
    *m_log << QStringLiteral("server released");
    TOVServerInterface::ReleaseHandle();
  }

 private:
  QStringList* m_log;
};

class TLoggingSchema : public TOVSchemaInterface {
 public:
  explicit TLoggingSchema(QStringList* log) : m_log(log) {}

 protected:
  void ReleaseHandle() override {
    *m_log << QStringLiteral("schema released");
    TOVSchemaInterface::ReleaseHandle();
  }

 private:
  QStringList* m_log;
};

// A null list reads as an empty one here. Tests that must tell the two apart compare the list with
// nullptr themselves.
QStringList Texts(const ComPtr<IOVStringList>& list) {
  QStringList texts;
  for (int32_t i = 0; list && i < list->Get_Count(); ++i) texts << list->Get_Strings(i);
  return texts;
}

class ServerProxyTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    server = new TLoggingServer(&log);
    schema = new TLoggingSchema(&log);
    schema->Set_Name(QStringLiteral("Orvane"));
    schema->Set_Version(QStringLiteral("2_008"));
    schema->Set_Server(server.get());
  }
  ComPtr<TOVDatabaseInterface> Database(const QString& name) {
    ComPtr<TOVDatabaseInterface> database(new TOVDatabaseInterface);
    database->Set_Name(name);
    database->Set_Schema(schema.get());
    return database;
  }
  QStringList DatabaseNames() { return Texts(schema->Get_DatabaseNames()); }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // schema goes before its server, and the log outlives both proxies that write to it.
  QStringList log;
  ComPtr<TOVServerInterface> server;
  ComPtr<TOVSchemaInterface> schema;
};

TEST_F(ServerProxyTest, ProxiesAnswerTheirInterfacesAsOneObject) {
  ComPtr<TOVDatabaseInterface> database = Database(QStringLiteral("plan01"));
  const ComPtr<IOVServer> asServer = server.Query<IOVServer>();
  ASSERT_TRUE(asServer);
  // Two interface pointers to one object need not hold the same address. COM promises a single
  // identity only for the object's IUnknown, so that is what is compared.
  EXPECT_TRUE(IdentityOf(asServer.get()) == IdentityOf(static_cast<IOVProxy*>(server.get())));
  EXPECT_TRUE(server.Query<IDispatch>());
  EXPECT_FALSE(server.Query<IOVSchema>());
  EXPECT_EQ(schema->Get_Server().get(), asServer.get());
  EXPECT_TRUE(SameProxy(database->Get_Schema().get(), schema.get()));
  EXPECT_TRUE(schema->Get_Databases()->IsProxyInList(database.get()));
  EXPECT_EQ(ComPtr<TOVSchemaInterface>(new TOVSchemaInterface)->Get_Server(), nullptr);
}

TEST_F(ServerProxyTest, SchemaNamesAndVersionsAreCachedWithoutRegardToCase) {
  const ComPtr<IOVStringList> names = server->Get_SchemaNames();
  EXPECT_EQ(Texts(names), QStringList{"Orvane"}) << "one name for its two versions";
  // The lookup ignores case, and both versions come back under the one name. An unknown name gives
  // null instead of an empty list.
  EXPECT_EQ(Texts(server->Get_SchemaVersions(QStringLiteral("oRVANE"))), (QStringList{"2_005", "2_008"}));
  EXPECT_EQ(server->Get_SchemaVersions(QStringLiteral("Other")), nullptr);

  server->Disconnect();
  EXPECT_EQ(Texts(names), QStringList{"Orvane"}) << "a view keeps the cache it shows";
  EXPECT_EQ(server->Get_LastError(), 0);

  // A new host makes the cached names worthless. The failure is not raised: the names come back as
  // an empty list, the versions as null, and the reason stands in the last error.
  server->Set_HostName(QStringLiteral("elsewhere.example"));
  EXPECT_EQ(server->Get_SchemaNames()->Get_Count(), 0);
  EXPECT_EQ(server->Get_SchemaVersions(QStringLiteral("Orvane")), nullptr);
  EXPECT_EQ(server->Get_LastError(), COVAPIInvalidHost);
  EXPECT_FALSE(schema->CheckConnected());
}

TEST_F(ServerProxyTest, OnlyAChangedNameDisconnects) {
  ASSERT_TRUE(schema->CheckConnected());
  EXPECT_EQ(server->Get_ServerName(), QStringLiteral("OrvaneOS20"));
  // These three setters get the values already in force, the empty host name included, so they
  // must leave the connection as it is.
  server->Set_ServerName(QStringLiteral("OrvaneOS20"));
  server->Set_HostName(QString());
  schema->Set_Name(QStringLiteral("Orvane"));
  EXPECT_TRUE(schema->Get_Connected());
  EXPECT_TRUE(log.isEmpty());

  // The names differ only in case, and that counts as a change here, although the lookup of schema
  // names ignores case. The schema hangs below the server and is released first.
  server->Set_ServerName(QStringLiteral("orvaneos20"));
  EXPECT_FALSE(server->Get_Connected());
  EXPECT_FALSE(schema->Get_Connected());
  EXPECT_EQ(log, (QStringList{"schema released", "server released"}));

  server->Set_ServerName(QStringLiteral("OrvaneOS20"));
  ASSERT_TRUE(schema->CheckConnected());
  // Only the schema loses its connection, as the server above it is not concerned. A version that
  // does not exist makes connecting fail without setting the last error.
  schema->Set_Version(QStringLiteral("9_999"));
  EXPECT_FALSE(schema->CheckConnected()) << "no such schema";
  EXPECT_EQ(schema->Get_LastError(), 0);
  EXPECT_TRUE(server->Get_Connected());
}

TEST_F(ServerProxyTest, FatalEventsTakeTheTreeDownWithoutGivingHandlesBack) {
  struct Case {
    int32_t type, code;
    bool fatal;
  };
  // Type and code decide together: a server event is fatal with 101 or 105 but not with 102. The
  // unknown type and the two notifications leave the connection standing.
  const Case cases[] = {{ovapievCommunicationFailure, 0, true}, {ovapievSystemException, 0, true},
                        {ovapievQXException, 0, true},          {ovapievServerEvent, 101, true},
                        {ovapievServerEvent, 105, true},        {ovapievServerEvent, 102, false},
                        {ovapievUnknown, 0, false},             {ovapievClassNotification, 0, false},
                        {ovapievServiceNotification, 0, false}};
  QStringList events;
  ComPtr<TRecordingHandler> handler(new TRecordingHandler(QStringLiteral("h"), &events));
  server->RegisterEventHandler(handler.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " code " << c.code);
    // A fatal case leaves the server unavailable, and it would then refuse to connect. Each pass
    // has to lift that before it builds the tree again.
    server->Set_Available(true);
    ASSERT_TRUE(schema->CheckConnected());
    log.clear();
    events.clear();
    // The event goes in with its fatal flag false, and the server puts in its own verdict before
    // the handlers see it. For a communication failure the handler reads true, the server becomes
    // unavailable and the schema loses its connection.
    server->HandleAPIEvent(VarArrayOf({false, c.type, c.code, OleVariant::Null()}));
    EXPECT_EQ(events, QStringList{"h:0"});
    EXPECT_EQ(handler->lastParams.GetElement(0).ToBool(), c.fatal);
    EXPECT_EQ(handler->lastParams.GetElement(1).ToInteger(), c.type);
    EXPECT_EQ(server->Get_Available(), !c.fatal);
    EXPECT_EQ(schema->Get_Connected(), !c.fatal);
    EXPECT_TRUE(log.isEmpty()) << log.join(u',').toStdString();
  }
  // The server is a member of the fixture and outlives this body, while the handler writes to a
  // local list. Left registered, it could write to a list that no longer exists.
  server->UnregisterEventHandler(handler.get());
}

TEST_F(ServerProxyTest, TheStoppedServerIsUnavailableUntilSetAvailable) {
  CreateDatabase(QStringLiteral("plan01"));
  ComPtr<TOVDatabaseInterface> database = Database(QStringLiteral("plan01"));
  QStringList events;
  ComPtr<TRecordingHandler> handler(new TRecordingHandler(QStringLiteral("h"), &events));
  server->RegisterEventHandler(handler.get());
  // Registering a handler is enough to start the default subscription, and its key is the server's
  // id. The event awaited below comes in through it, not through a direct call as in the test
  // before.
  EXPECT_TRUE(DefaultSubscription().active);
  EXPECT_EQ(DefaultSubscription().key, server->Get_UniqueID());
  ASSERT_TRUE(database->CheckConnected());

  orvane::EmbeddedServer::Instance().Stop();
  // The event is handled on this thread's loop, so the test has to pump until the handler has seen
  // it.
  ASSERT_TRUE(PumpUntil([&] { return !events.isEmpty(); }));
  EXPECT_EQ(handler->lastParams.GetElement(1).ToInteger(), ovapievCommunicationFailure);
  EXPECT_TRUE(handler->lastParams.GetElement(0).ToBool());
  EXPECT_FALSE(server->Get_Available());
  // The element type is written out because the three pointers have different types, and none
  // could be deduced from them.
  for (IOVProxy* proxy : std::initializer_list<IOVProxy*>{server.get(), schema.get(), database.get()})
    EXPECT_FALSE(proxy->Get_Connected());
  EXPECT_TRUE(log.isEmpty()) << "nothing goes back to the lost connection";

  orvane::EmbeddedServer::Instance().Start();
  // The embedded server runs again, but the proxy does not try it by itself. Until
  // Set_Available(true) it answers with a null handle and the communication error, and the
  // database below it cannot connect either.
  EXPECT_EQ(server->Get_Handle(), COVAPINullHandle);
  EXPECT_EQ(server->Get_LastError(), COVAPICommunicationException);
  EXPECT_FALSE(database->CheckConnected());
  server->Set_Available(true);
  EXPECT_TRUE(database->CheckConnected());
  EXPECT_EQ(Texts(database->Get_RootTransactionNames()), QStringList{});
  server->UnregisterEventHandler(handler.get());
}

TEST_F(ServerProxyTest, TheDefaultSubscriptionGoesWithTheLastHandler) {
  ComPtr<TRecordingHandler> a(new TRecordingHandler(QStringLiteral("a"), &log));
  ComPtr<TRecordingHandler> b(new TRecordingHandler(QStringLiteral("b"), &log));
  server->RegisterEventHandler(a.get());
  server->RegisterEventHandler(b.get());
  ComPtr<TOVServerInterface> other(new TOVServerInterface);
  other->RegisterEventHandler(a.get());
  // There is one default subscription for all servers. A second server may register handlers while
  // the first holds it but does not take it over.
  EXPECT_EQ(DefaultSubscription().key, server->Get_UniqueID()) << "the first server keeps it";

  server->UnregisterEventHandler(a.get());
  EXPECT_TRUE(DefaultSubscription().active) << "b still listens";
  server->UnregisterEventHandler(b.get());
  // The other server still has a handler at this point, yet the subscription does not pass to it.
  // It has to register a handler anew, as it does next, to get it.
  EXPECT_FALSE(DefaultSubscription().active);

  other->UnregisterEventHandler(a.get());
  other->RegisterEventHandler(a.get());
  EXPECT_EQ(DefaultSubscription().key, other->Get_UniqueID());
  other.Reset();
  EXPECT_FALSE(DefaultSubscription().active) << "a server that goes gives it back";
}

TEST_F(ServerProxyTest, SchemasListDatabasesAndServices) {
  CreateDatabase(QStringLiteral("plan01"));
  CreateDatabase(QStringLiteral("Archive"));
  // The names come sorted and not in the order of creation, as plan01 was made first.
  EXPECT_EQ(DatabaseNames(), (QStringList{"Archive", "plan01"}));
  EXPECT_TRUE(server->Get_HasDependents());

  const QStringList services = Texts(schema->Get_DBServiceNames());
  EXPECT_TRUE(services.contains(QStringLiteral("Demo: Count objects")));
  // The server decides which services exist, so the test sorts a copy and compares it instead of
  // spelling out the whole list.
  QStringList sorted = services;
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  EXPECT_EQ(services, sorted);
  EXPECT_TRUE(schema->IsDBServiceNameValid(QStringLiteral("demo: count OBJECTS")));
  EXPECT_FALSE(schema->IsDBServicePrivate(QStringLiteral("Demo: Count objects")));
  EXPECT_TRUE(schema->IsDBServicePrivate(QStringLiteral("BR: Generate all buckets")));
  EXPECT_FALSE(schema->IsDBServiceNameValid(QStringLiteral("No such service")));
  // False has two meanings here: a public service or no such service. A caller who must know asks
  // IsDBServiceNameValid as well.
  EXPECT_FALSE(schema->IsDBServicePrivate(QStringLiteral("No such service")));

  // Without a server the schema leaves the server's child list, which then has no dependents. The
  // schema's own lists become empty but not null, so their count can be read without a check.
  schema->Set_Server(nullptr);
  EXPECT_FALSE(server->Get_HasDependents());
  EXPECT_TRUE(DatabaseNames().isEmpty()) << "no server: nothing to list";
  EXPECT_EQ(schema->Get_DBServiceNames()->Get_Count(), 0);
}

TEST_F(ServerProxyTest, ConnectingMakesTheDatabaseExist) {
  UsePasswordsFile();
  CreateDatabase(QStringLiteral("plan01"));
  // Making a proxy creates nothing on the server. The databases fresh and Plan01 come into being
  // when CheckConnected runs, which makes three names together with plan01.
  ComPtr<TOVDatabaseInterface> fresh = Database(QStringLiteral("fresh"));
  ComPtr<TOVDatabaseInterface> otherCase = Database(QStringLiteral("Plan01"));
  EXPECT_TRUE(schema->Get_HasDependents());
  ASSERT_TRUE(fresh->CheckConnected());
  EXPECT_EQ(fresh->Get_Handle(), schema->Get_Handle()) << "the schema's handle";
  ASSERT_TRUE(otherCase->CheckConnected());
  const QStringList names = DatabaseNames();
  EXPECT_EQ(names.size(), 3) << names.join(u',').toStdString();
  for (const char* name : {"fresh", "plan01", "Plan01"})
    EXPECT_TRUE(names.contains(QLatin1String(name))) << name << ": a name that differs in case is another database";

  log.clear();
  // The database uses the schema's handle and has none to return, so its disconnect must leave the
  // schema connected for the other databases.
  fresh->Disconnect();
  EXPECT_TRUE(log.isEmpty()) << "the database owns no handle";
  EXPECT_TRUE(schema->Get_Connected());
}

TEST_F(ServerProxyTest, RootTransactionNamesLeaveOutOnlyTheActualPlan) {
  CreateDatabase(QStringLiteral("plan01"));
  const OAHandle session = RawSession();
  for (const char16_t* name : {u"root", u"Scenario A"})
    ASSERT_NE(Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, name),
                   OAReleaseTransaction),
              OA_NULL_HANDLE);
  // One of the transactions is itself called root and is listed all the same, so the name alone
  // does not mark the actual plan.
  EXPECT_EQ(Texts(Database(QStringLiteral("plan01"))->Get_RootTransactionNames()),
            (QStringList{"root", "Scenario A"}));
  EXPECT_EQ(ComPtr<TOVDatabaseInterface>(new TOVDatabaseInterface)->Get_RootTransactionNames()->Get_Count(), 0)
      << "no schema";
}

TEST_F(ServerProxyTest, LoadFromRDBMSHandsTheSecondTextFirst) {
  CreateDatabase(QStringLiteral("plan01"));
  RawSession();  // copies are an administrator's
  // The existing database has to be the second argument. With plan01 second, copy01 appears; with
  // plan01 first, copy02 does not, and that call raises no error. The temporary pointer holds each
  // proxy until the end of its statement.
  Database(QStringLiteral("copy01"))->LoadFromRDBMS(QStringLiteral("tables"), QStringLiteral("plan01"));
  Database(QStringLiteral("copy02"))->LoadFromRDBMS(QStringLiteral("plan01"), QStringLiteral("tables"));
  EXPECT_EQ(DatabaseNames(), (QStringList{"copy01", "plan01"}));
  EXPECT_NE(RawSession(QStringLiteral("copy01")), OA_NULL_HANDLE) << "plan01's users came along";
}

TEST_F(ServerProxyTest, AdministrationCallsReachTheLibrary) {
  CreateDatabase(QStringLiteral("plan01"));
  ComPtr<TOVDatabaseInterface> database = Database(QStringLiteral("plan01"));
  // A proxy without a schema cannot connect, and the usage is then 0 instead of an error.
  EXPECT_EQ(ComPtr<TOVDatabaseInterface>(new TOVDatabaseInterface)->Get_MemoryUsage(), 0) << "not connected";

  RawSession();  // the calls that copy or remove a database are an administrator's
  database->Clone(QStringLiteral("twin"));
  EXPECT_TRUE(DatabaseNames().contains(QStringLiteral("twin")));
  database->Save();
  EXPECT_TRUE(QFile::exists(QDir(DataDir()).filePath(QStringLiteral("plan01.oda"))));
  // A path longer than a name the ring takes: written where it says.
  QString folder = m_dir.path();
  // Five folders of 200 characters, each with its slash, add 1005, and the file name with its
  // slash adds 11. Together with the temporary folder's own path, if that has at least 8
  // characters, this passes 1023.
  for (int i = 0; i < 5; ++i) folder += u'/' + QString(200, QChar(u'a' + i));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString text = folder + QStringLiteral("/plan01.txt");
  // Guards the premise: with a shorter path the rest would pass without testing the long case.
  ASSERT_GT(text.size(), 1023);
  database->SaveAsASCII(text);
  EXPECT_TRUE(QFile::exists(text));

  const QString journal = m_dir.filePath(QStringLiteral("plan01.journal"));
  database->Set_JournalFileName(journal);
  database->Set_JournalEnabled(true);
  const OAHandle session = RawSession();
  // Read from the library itself through a session's root transaction, so it proves that the
  // setting left the proxy. Switching the journal off shows in the same open session.
  EXPECT_TRUE(OAGetFlags(OAGetRootTrn(session)) & OA_TRN_DATABASE_LOGGING);
  EXPECT_GT(database->Get_MemoryUsage(), 0) << "open for the session";
  database->Set_JournalEnabled(false);
  EXPECT_FALSE(OAGetFlags(OAGetRootTrn(session)) & OA_TRN_DATABASE_LOGGING);

  // The proxy's calls act on the database it names, so removing the copy takes a proxy of its own
  // and leaves plan01 alone.
  ComPtr<TOVDatabaseInterface> twin = Database(QStringLiteral("twin"));
  RawSession(QStringLiteral("twin"));
  twin->DestroyArchive();
  EXPECT_FALSE(DatabaseNames().contains(QStringLiteral("twin")));
}

TEST_F(ServerProxyTest, TheLanguageCodeFollowsTheLocale) {
  ComPtr<TOVDatabaseInterface> database = Database(QStringLiteral("plan01"));
  EXPECT_EQ(database->Get_LocaleID(), 1033);
  EXPECT_EQ(database->LanguageCode(), QStringLiteral("ENU"));
  // The code is worked out from the locale in force when it is asked for: 1033 gives ENU and 1031
  // gives DEU on the same proxy, and neither needs the server.
  database->Set_LocaleID(1031);
  EXPECT_EQ(database->LanguageCode(), QStringLiteral("DEU"));
  EXPECT_FALSE(database->Get_Connected()) << "no disconnect needed, nor a connect";
}

}  // namespace

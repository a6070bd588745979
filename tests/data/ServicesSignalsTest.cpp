// Server services and signals over the embedded server's demo services and
// signals: arguments from the descriptors, starts and their refusals,
// watching and stopping, return values and errors; signals made, found by id,
// suspended, renamed, deleted, and their events reaching the session.

#include "data/OVDataSet_CMP_Services.h"
#include "tests/data/ComponentsFixture.h"

namespace {

// Takes two arguments, a class name and a threshold, which CountSignal fills in that order.
const QString kCountAbove = QStringLiteral("Demo: object count above");

// Holds one session and one transaction under its root. The helpers build proxies on these and
// leave it to the test to connect or start them.
class ServicesSignalsTest : public ComponentsFixture {
 protected:
  void SetUp() override {
    ComponentsFixture::SetUp();
    session = Session();
    ASSERT_TRUE(session->CheckConnected());
    transaction = Transaction(Root(session).get());
  }
  void TearDown() override {
    // Released in the reverse order of SetUp: the transaction was made from the session's root,
    // and both must be gone before the base fixture is taken down.
    transaction.Reset();
    session.Reset();
    ComponentsFixture::TearDown();
  }

  // A service proxy of the name in the transaction (the fixture's when none).
  ComPtr<TOVDBServiceInterface> Service(const QString& name, IOVTransaction* in = nullptr) {
    ComPtr<TOVDBServiceInterface> service(new TOVDBServiceInterface);
    service->Set_Name(name);
    service->Set_Transaction(in ? in : transaction.get());
    return service;
  }
  // The status once the service no longer runs.
  static int32_t Finished(IOVDBService* service) {
    // Starts as running, so a wait that never gets a reading cannot pass for a finished service.
    int32_t status = OA_SERVICE_RUNNING;
    // The lambda keeps the reading that ended the wait, so the caller gets that very status and
    // not a later one. EXPECT is used because ASSERT does not compile in a function that returns a
    // value.
    EXPECT_TRUE(PumpUntil([&] { return (status = service->Get_Status()) != OA_SERVICE_RUNNING; }));
    return status;
  }
  // A signal proxy of the session, not connected: the objects of the class above (below) the threshold.
  ComPtr<TOVSignalInterface> CountSignal(const QString& className, int32_t threshold, const QString& name = kCountAbove) {
    ComPtr<TOVSignalInterface> signal(new TOVSignalInterface);
    // Session and name come before the arguments: the argument list is built from the descriptors
    // of the named signal, so there is nothing to fill until both are known.
    signal->Set_Session(session.get());
    signal->Set_Name(name);
    signal->Get_Arguments(0)->Set_Value(className);
    signal->Get_Arguments(1)->Set_Value(threshold);
    return signal;
  }
  // The server's errors of the transaction, by code.
  static QList<int32_t> ErrorCodes(IOVReadWriteTransaction* transaction) {
    // An error that does not offer IOVServerDBError is skipped, so the list can be shorter than
    // Get_ErrorCount.
    QList<int32_t> codes;
    for (int32_t i = 0; i < transaction->Get_ErrorCount(); ++i)
      if (const ComPtr<IOVServerDBError> error = transaction->Get_Errors(i).Query<IOVServerDBError>())
        codes << error->Get_ErrorCode();
    return codes;
  }

  ComPtr<TOVSessionInterface> session;
  ComPtr<TOVTransactionInterface> transaction;
};

TEST_F(ServicesSignalsTest, ServiceArgumentsFollowTheDescriptorsAndARenameDropsThem) {
  // Built by hand instead of with Service(), which sets the transaction at once and would hide the
  // state before it.
  ComPtr<TOVDBServiceInterface> service(new TOVDBServiceInterface);
  service->Set_Name(QStringLiteral("Demo: Progress"));
  EXPECT_EQ(service->Get_ArgumentCount(), 0) << "no instance without a transaction";
  service->Set_Transaction(transaction.get());
  ASSERT_EQ(service->Get_ArgumentCount(), 2) << "tried again";
  const ComPtr<IOVArgument> steps = service->Get_Arguments(0);
  const ComPtr<IOVArgument> records = service->Get_Arguments(1);
  EXPECT_EQ(steps->Get_Description(), QStringLiteral("Steps"));
  EXPECT_EQ(steps->Get_FieldType(), OA_TYPE_INTEGER);
  EXPECT_FALSE(steps->Get_IsArray());
  EXPECT_TRUE(steps->Get_IsMandatory());
  EXPECT_EQ(records->Get_Description(), QStringLiteral("Records"));
  EXPECT_EQ(records->Get_FieldType(), OA_TYPE_RECORD_ID) << "type 14: an array of record ids";
  EXPECT_TRUE(records->Get_IsArray());
  EXPECT_FALSE(records->Get_IsMandatory());
  // The valid indexes are 0 and 1; the one just past the end throws instead of answering null.
  EXPECT_THROW(service->Get_Arguments(2), EOleException);

  steps->Set_Value(3);
  // Clearing empties the values but keeps the argument objects, so a pointer taken earlier, such
  // as steps, stays the listed one. A rename, further down, replaces the list itself.
  service->ClearArguments();
  EXPECT_TRUE(steps->Get_IsNull()) << "cleared, still listed";
  EXPECT_EQ(service->Get_Arguments(0).get(), steps.get());

  service->Set_Name(QStringLiteral("Demo: Count objects"));
  EXPECT_FALSE(service->Get_Connected()) << "a rename disconnects";
  ASSERT_EQ(service->Get_ArgumentCount(), 1) << "and builds the arguments anew";
  EXPECT_EQ(service->Get_Arguments(0)->Get_Description(), QStringLiteral("Class"));
}

TEST_F(ServicesSignalsTest, ABlockingServiceAnswersItsValueInOneObjectRefreshedAtEachCall) {
  ComPtr<TOVDBServiceInterface> service = Service(QStringLiteral("Demo: Count objects"));
  service->Get_Arguments(0)->Set_Value(QStringLiteral("BOSite"));
  EXPECT_TRUE(service->Get_IsBlocking());
  EXPECT_TRUE(service->Get_ReturnsAValue());
  EXPECT_EQ(service->Get_ReturnType(), OA_TYPE_INTEGER);
  EXPECT_EQ(service->Get_Access(), 1);
  EXPECT_FALSE(service->Get_IsPrivate());
  // The counterpart to the line above, so that a proxy answering false for every service would not
  // pass.
  EXPECT_TRUE(Service(QStringLiteral("BR: Generate all buckets"))->Get_IsPrivate());

  ASSERT_EQ(service->Start(), 0);
  EXPECT_EQ(service->Get_Status(), OA_SERVICE_COMPLETED) << "finished when Start returns";
  // Kept across the next Start on purpose: a caller that holds the return value sees it change
  // from 2 sites to 1 warehouse without asking for it again.
  const ComPtr<IOVFieldValue> value = service->Get_ReturnValue();
  ASSERT_TRUE(value);
  EXPECT_EQ(value->Get_FieldType(), OA_TYPE_INTEGER);
  EXPECT_EQ(value->Get_Value().ToInteger(), 2);

  service->Get_Arguments(0)->Set_Value(QStringLiteral("BOWarehouse"));
  ASSERT_EQ(service->Start(), 0);
  EXPECT_EQ(service->Get_ReturnValue().get(), value.get()) << "the same object";
  EXPECT_EQ(value->Get_Value().ToInteger(), 1) << "with the new value";

  // A text longer than a slot of the conversion ring reaches the library whole.
  const QString longName(3000, u'x');
  service->Get_Arguments(0)->Set_Value(longName);
  EXPECT_EQ(service->Start(), OA_SERVICE_CANNOT_START);
  EXPECT_EQ(TLibrarySpy::Instance().startedTexts, QStringList{longName});
  // The refused Start itself fetches the server's errors into the transaction; the test does
  // nothing to ask for them.
  EXPECT_EQ(ErrorCodes(transaction.get()), QList<int32_t>{OA_SERVICE_CANNOT_START}) << "refused: the errors are read";
}

TEST_F(ServicesSignalsTest, ANullMandatoryScalarStopsTheStartButANullArrayStarts) {
  ComPtr<TOVDBServiceInterface> service = Service(QStringLiteral("Demo: Progress"));
  TEventLog log;
  // Listens from before the first Start, so that a start stopped early can be told from one that
  // reached the server: the first leaves the log empty, the second adds a data changed event.
  log.Listen(transaction.get());
  // Steps is mandatory and still null. The check comes after the instance is made, which is why
  // the service is connected although it was not started.
  EXPECT_EQ(service->Start(), COVAPIUndefined);
  EXPECT_TRUE(service->Get_Connected()) << "the instance was made";
  EXPECT_EQ(service->Get_Status(), OA_SERVICE_ENDED);
  EXPECT_TRUE(log.events.isEmpty()) << "the transaction was not told";

  // Only the mandatory scalar is filled. Records stays null, which is allowed for an array that is
  // not mandatory, and the service then counts 0 records.
  service->Get_Arguments(0)->Set_Value(1);
  ASSERT_EQ(service->Start(), 0);
  EXPECT_TRUE(log.events.contains(QStringLiteral("h:%1").arg(COVProxyEventDataChanged)));
  EXPECT_EQ(Finished(service.get()), OA_SERVICE_COMPLETED);
  EXPECT_EQ(service->Get_ReturnValue()->Get_Value().ToInteger(), 0);
  EXPECT_EQ(service->Get_CompletionPercentage(), 100);
  EXPECT_EQ(service->Get_CompletionText(), QStringLiteral("Step 1 of 1"));

  const ComPtr<IOVArgument> records = service->Get_Arguments(1);
  // Three ids go in and the last belongs to no object, so the service returns 2. Steps keeps its
  // value of 1 from the start before.
  for (int32_t id : {21, 22, kNoSuchObject}) records->AddValue(id);
  ASSERT_EQ(service->Start(), 0);
  EXPECT_EQ(Finished(service.get()), OA_SERVICE_COMPLETED);
  EXPECT_EQ(service->Get_ReturnValue()->Get_Value().ToInteger(), 2) << "the two records that exist";
}

TEST_F(ServicesSignalsTest, StartingARunningServiceKillsItFirstAndStopReleasesIt) {
  ComPtr<TOVDBServiceInterface> service = Service(QStringLiteral("Demo: Progress"));
  // Enough steps that the service is still running when it is started again and when it is stopped
  // below.
  service->Get_Arguments(0)->Set_Value(1000);
  ASSERT_EQ(service->Start(), 0);
  ASSERT_EQ(service->Get_Status(), OA_SERVICE_RUNNING);
  const OAHandle first = service->Get_Handle();
  // Emptied after the first start, so that the kill found below can come only from the second one.
  TLibrarySpy::Instance().calls.clear();

  ASSERT_EQ(service->Start(), 0) << "not refused as running already";
  const auto kills = TLibrarySpy::Instance().Calls(QStringLiteral("kill"));
  ASSERT_EQ(kills.size(), 1u);
  // The handle must be the one noted before the restart; killing the new instance would leave the
  // old one running unseen.
  EXPECT_EQ(kills[0].handle, first);
  EXPECT_EQ(service->Get_Status(), OA_SERVICE_RUNNING);

  service->Stop();
  EXPECT_FALSE(service->Get_Connected());
  // Without an instance the status is 0, which differs from the ended and completed codes a
  // finished instance gives.
  EXPECT_EQ(service->Get_Status(), 0);
  EXPECT_EQ(service->Get_ReturnValue(), nullptr);
  EXPECT_EQ(service->Get_ArgumentCount(), 2) << "the arguments stay for the next instance";
  EXPECT_EQ(service->Get_Arguments(0)->Get_Value().ToInteger(), 1000);
}

TEST_F(ServicesSignalsTest, AServiceThatCannotBeMadeAnswersNeutralValues) {
  ComPtr<TOVDBServiceInterface> service = Service(QStringLiteral("Demo: No such service"));
  // With no instance to ask, the proxy answers fixed values and does not throw, so properties can
  // be read for a name the server lacks.
  EXPECT_TRUE(service->Get_IsBlocking());
  EXPECT_EQ(service->Get_Access(), 3);
  EXPECT_FALSE(service->Get_ReturnsAValue());
  EXPECT_FALSE(service->Get_IsPrivate());
  EXPECT_EQ(service->Get_ReturnType(), 0);
  EXPECT_EQ(service->Get_ArgumentCount(), 0);
  // An unknown name gives an error code, while a missing transaction, tested at the end, throws.
  // Callers have to be ready for both.
  EXPECT_EQ(service->Start(), COVAPIInvalidHandle);
  EXPECT_EQ(service->Get_Status(), 0);
  EXPECT_EQ(service->Get_ReturnValue(), nullptr);
  EXPECT_EQ(service->Get_CompletionText(), QString());

  ComPtr<TOVDBServiceInterface> alone(new TOVDBServiceInterface);
  alone->Set_Name(QStringLiteral("Demo: Count objects"));
  EXPECT_THROW(alone->Start(), EOleException) << "a service without transaction";
}

TEST_F(ServicesSignalsTest, HowAServiceEndsReachesTheTransactionsErrors) {
  // For each service: what Start answers, the status it ends with, the error codes left in the
  // transaction and the completion text. Completed does not mean success: the service that throws
  // ends as completed too, and its failure shows in the errors alone.
  const struct {
    const char* name;
    int32_t start;
    int32_t status;
    QList<int32_t> errors;
    const char* text;
  } cases[] = {
      {"Demo: Fails to start", OA_SERVICE_CANNOT_START, OA_SERVICE_ENDED, {OA_SERVICE_CANNOT_START}, ""},
      {"Demo: Ends with errors", 0, OA_SERVICE_COMPLETED, {OA_SERVICE_ENDED_WITH_ERRORS}, "Ended with errors."},
      {"Demo: Ends without result", 0, OA_SERVICE_ENDED, {}, "Nothing to do."},
      {"Demo: Throws", 0, OA_SERVICE_COMPLETED, {OA_SERVICE_FAILED},
       "The service stopped on an internal error: the demo failure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A transaction for each case, since the errors gather there and those of one service would
    // otherwise be compared with the next one's.
    ComPtr<TOVTransactionInterface> own = Transaction(Root(session).get());
    ComPtr<TOVDBServiceInterface> service = Service(QString::fromLatin1(c.name), own.get());
    ASSERT_EQ(service->Start(), c.start);
    // A refused start has nothing to wait for and its status is read at once; a service that did
    // start is pumped until it no longer runs.
    EXPECT_EQ(c.start ? service->Get_Status() : Finished(service.get()), c.status);
    EXPECT_EQ(ErrorCodes(own.get()), c.errors);
    EXPECT_EQ(service->Get_CompletionText(), QString::fromLatin1(c.text));
  }
}

TEST_F(ServicesSignalsTest, EachLockingStatusClearsTheTextFirst) {
  ComPtr<TOVDBServiceInterface> service = Service(QStringLiteral("Demo: Count objects"));
  ASSERT_TRUE(service->CheckConnected());
  EXPECT_EQ(service->Get_LockingText(), QString());
  // Makes the library answer a lock without a second user holding one. After the reset further
  // down the call goes to the server again, which reports none.
  TLibrarySpy::Instance().lockStatus = {1, QStringLiteral("BOSite is locked by planner")};
  EXPECT_EQ(service->Get_LockingStatus(), 1);
  EXPECT_EQ(service->Get_LockingText(), QStringLiteral("BOSite is locked by planner"));
  TLibrarySpy::Instance().lockStatus.reset();
  EXPECT_EQ(service->Get_LockingStatus(), 0);
  EXPECT_EQ(service->Get_LockingText(), QString()) << "the server's empty answer";

  TLibrarySpy::Instance().lockStatus = {1, QStringLiteral("locked")};
  EXPECT_EQ(service->Get_LockingStatus(), 1);
  // The spy would still answer 1 here, so the 0 below shows that a service without an instance
  // does not ask the library. The old text must go all the same.
  service->Stop();
  EXPECT_EQ(service->Get_LockingStatus(), 0);
  EXPECT_EQ(service->Get_LockingText(), QString()) << "cleared also when not connected";
}

TEST_F(ServicesSignalsTest, TheServiceComponentRefreshesBetweenItsEventsInItsTransaction) {
  TOVTransaction transactionComponent;
  transactionComponent.SetParentTransaction(Root(session).get());
  TOVDBService service;
  service.SetTransaction_(&transactionComponent);
  service.SetServiceName(QStringLiteral("Demo: Progress"));
  // The two components must share one transaction; with separate ones the service's errors and
  // changes would land where the other component does not see them.
  EXPECT_TRUE(SameProxy(service.GetTransaction().get(), transactionComponent.GetTransaction().get()));
  QStringList seen;
  // The handlers note the connection state, which places the disconnect between them: 1 before the
  // refresh and 0 after it.
  service.OnBeforeRefresh = [&](TOVDBService* sender) { seen << QStringLiteral("before %1").arg(sender->Connected()); };
  service.OnAfterRefresh = [&](TOVDBService* sender) { seen << QStringLiteral("after %1").arg(sender->Connected()); };
  service.GetArgument(0)->Set_Value(1000);
  ASSERT_EQ(service.Start(), 0);
  // Called on the proxy, not the component, so the test also shows that the component's events
  // follow a refresh begun elsewhere.
  service.GetService()->Refresh();
  EXPECT_EQ(seen, (QStringList{"before 1", "after 0"})) << "the running instance was stopped";
  EXPECT_EQ(service.GetStatus(), 0);
}

// ---- Signals

TEST_F(ServicesSignalsTest, ASignalWithoutIntervalIsMadeWith900) {
  ComPtr<TOVSignalInterface> signal = CountSignal(QStringLiteral("BOSite"), 5);
  // Before the signal is made there is no interval. Connecting fills in 900, and the proxy then
  // reports the same figure as the server.
  EXPECT_EQ(signal->Get_CheckInterval(), COVAPIInvalidDuration);
  ASSERT_TRUE(signal->CheckConnected());
  EXPECT_EQ(signal->Get_CheckInterval(), 900);
  // Asked of the library directly, since the proxy could answer from its own field without the
  // server having the value.
  EXPECT_EQ(OAGetSignalCheckInterval(signal->Get_Handle()), 900);
  EXPECT_TRUE(ConvertToBoolean(OADoesSignalSendEvent(signal->Get_Handle())));
  signal->Set_CheckInterval(60);
  EXPECT_EQ(OAGetSignalCheckInterval(signal->Get_Handle()), 60);

  TOVSignal component;
  EXPECT_EQ(component.CheckInterval(), 900);
  EXPECT_TRUE(StoredNames(component).contains(QStringLiteral("CheckInterval"))) << "always stored";
  EXPECT_FALSE(StoredNames(component).contains(QStringLiteral("SendsEvent")));
  // SendsEvent is stored when it is false and left out in the component's initial state, unlike
  // CheckInterval, which is stored even at its initial 900.
  component.SetSendsEvent(false);
  EXPECT_TRUE(StoredNames(component).contains(QStringLiteral("SendsEvent")));
}

TEST_F(ServicesSignalsTest, ASignalTheSessionKnowsUsesThatHandleAndLeavesItToTheSession) {
  OAArgumentValue arguments[2] = {};
  // Held in a named variable because utf16() points into the string's own buffer; with a temporary
  // the pointer would dangle before the library reads it.
  const QString className = QStringLiteral("BOSite");
  arguments[0].value.type = OA_TYPE_STRING;
  arguments[0].value.value.asString = className.utf16();
  arguments[1].value.type = OA_TYPE_INTEGER;
  arguments[1].value.value.asInt = 1;
  // Made through the library, past the session's proxies, so no signal proxy exists for it yet.
  // Its release is registered with Keep.
  const OAHandle known = Keep(OAInstanciateSignal(session->Get_Handle(), TOVAPIString(kCountAbove).Get(), arguments,
                                                  2, 60, OA_NULL_HANDLE),
                              OAReleaseSignal);
  ASSERT_NE(known, OA_NULL_HANDLE);
  const int32_t id = OAGetSignalID(known);
  session->RefreshSignalIDs();

  const ComPtr<IOVSignal> found = session->FindSignal(id);
  ASSERT_TRUE(found) << "made around the known handle";
  EXPECT_EQ(found->Get_Handle(), known);
  EXPECT_EQ(found->Get_Name(), kCountAbove);
  EXPECT_EQ(found->Get_CheckInterval(), 60);
  ASSERT_EQ(found->Get_ArgumentCount(), 2);
  EXPECT_EQ(found->Get_Arguments(0)->Get_Value().ToString(), className) << "read from the server";
  EXPECT_EQ(found->Get_Arguments(1)->Get_Value().ToInteger(), 1);
  EXPECT_TRUE(session->Get_Signals()->IsProxyInList(found.get()));
  EXPECT_EQ(session->FindSignal(id).get(), found.get()) << "found in Signals now";

  // The proxy did not make this handle, so disconnecting must drop it without releasing it.
  // Reading the name through the handle then proves it still valid.
  found->Disconnect();
  EXPECT_EQ(ConvertAPIStringToWideString(OAGetSignalName(known)), kCountAbove) << "the handle was not released";
  EXPECT_EQ(found->Get_Handle(), known) << "reconnected to it";
  // Counted on the server: had the reconnect made a signal of its own, there would be 2.
  session->RefreshSignalIDs();
  EXPECT_EQ(session->Get_SignalIDCount(), 1) << "no other signal made";
}

TEST_F(ServicesSignalsTest, ASignalIsSuspendedResumedRenamedAndDeleted) {
  // Two sites against a threshold of 5, so the signal stays unraised throughout and Get_Raised can
  // be checked as false.
  ComPtr<TOVSignalInterface> signal = CountSignal(QStringLiteral("BOSite"), 5);
  ASSERT_TRUE(signal->CheckConnected());
  const OAHandle handle = signal->Get_Handle();
  EXPECT_TRUE(signal->Get_Active());
  signal->Set_Active(false);
  EXPECT_TRUE(ConvertToBoolean(OAIsSignalSuspended(handle)));
  EXPECT_FALSE(signal->Get_Active());
  signal->Set_Active(true);
  EXPECT_FALSE(ConvertToBoolean(OAIsSignalSuspended(handle)));
  EXPECT_FALSE(signal->Get_Raised());

  // Noted before the deletion, after which the proxy answers COVAPIInvalidRecordID and the id
  // could no longer be looked up in the session's table.
  const int32_t id = signal->Get_ID();
  ASSERT_NE(id, COVAPIInvalidRecordID);
  EXPECT_EQ(session->FindSignalHandle(id), handle) << "entered in the session's table";
  EXPECT_EQ(signal->Delete(), 0);
  EXPECT_FALSE(signal->Get_Connected());
  EXPECT_EQ(signal->Get_ID(), COVAPIInvalidRecordID);
  EXPECT_EQ(session->FindSignalHandle(id), COVAPINullHandle);
  session->RefreshSignalIDs();
  EXPECT_EQ(session->Get_SignalIDCount(), 0) << "gone from the server";

  // Deleting leaves the arguments in the proxy, so connecting again makes a new signal from them.
  // The rename that follows drops them, and the next connect fails.
  ASSERT_TRUE(signal->CheckConnected()) << "made again";
  signal->Set_Name(QStringLiteral("Demo: object count below"));
  EXPECT_FALSE(signal->Get_Connected()) << "a rename disconnects";
  ASSERT_EQ(signal->Get_ArgumentCount(), 2);
  EXPECT_TRUE(signal->Get_Arguments(0)->Get_IsNull()) << "and drops the arguments";
  EXPECT_FALSE(signal->CheckConnected()) << "a signal needs every argument";
}

TEST_F(ServicesSignalsTest, ASignalMadeAnewAnswersTheNewSignalsID) {
  ComPtr<TOVSignalInterface> signal = CountSignal(QStringLiteral("BOSite"), 5);
  ASSERT_TRUE(signal->CheckConnected());
  const int32_t first = signal->Get_ID();
  // With the entry left in the table, the reconnect would find the known handle and keep the old
  // id. Taking it out forces a new signal.
  session->RemoveSignalHandle(first, signal->Get_Handle());  // the session forgot it
  signal->Disconnect();
  ASSERT_TRUE(signal->CheckConnected());
  // An id remembered from the first instance would still equal first here, so the proxy has to
  // read it anew after each reconnect.
  EXPECT_NE(signal->Get_ID(), first);
  EXPECT_EQ(signal->Get_ID(), OAGetSignalID(signal->Get_Handle()));
  EXPECT_EQ(session->FindSignal(signal->Get_ID()).get(), static_cast<IOVSignal*>(signal.get()));
}

TEST_F(ServicesSignalsTest, RaisedAndChangedSignalsReachTheSessionsHandlersAndAConnectedComponentDeletesItsSignal) {
  TOVSession sessionComponent;
  sessionComponent.SetDatabase(database.get());
  sessionComponent.SetUserName(QStringLiteral("admin"));
  sessionComponent.SetPassword(kAdminPassword);
  QStringList seen;
  // The handlers are set before the signal exists, so that no event of it can be missed.
  sessionComponent.OnSignalRaised = [&](TOVSession*, int32_t id) { seen << QStringLiteral("raised %1").arg(id); };
  sessionComponent.OnSignalChanged = [&](TOVSession*, int32_t id) { seen << QStringLiteral("changed %1").arg(id); };

  // Made with new because it is disposed of by Free below, while the session component on the
  // stack is still alive.
  auto* signal = new TOVSignal;
  signal->SetSession_(&sessionComponent);
  signal->SetSignalName(kCountAbove);
  signal->GetArgument(0)->Set_Value(QStringLiteral("BOSite"));
  // The two sites are above a threshold of 1, so the first evaluation raises the signal.
  signal->GetArgument(1)->Set_Value(1);
  signal->Instanciate();
  ASSERT_TRUE(signal->GetInstanciated());
  const int32_t id = signal->GetID();
  // Evaluates at once; otherwise the test would have to wait for the check interval to pass.
  signal->EvaluateNow();
  ASSERT_TRUE(PumpUntil([&] { return seen.contains(QStringLiteral("raised %1").arg(id)); })) << "106: two sites";
  EXPECT_TRUE(signal->GetRaised());

  // A third site changes the figure while the signal stays raised.
  ComPtr<TOVTransactionInterface> adding = Transaction(sessionComponent.GetRootTransaction().get());
  OAFieldEx values[2] = {};
  // Named for the same reason as the class name above: the field holds a bare pointer into it
  // until OACreateObject has run.
  const QString code = QStringLiteral("West");
  values[0].name = u"code";
  values[0].field.type = OA_TYPE_STRING;
  values[0].field.value.asString = code.utf16();
  values[1].name = u"siteGroupP";
  values[1].field.type = OA_TYPE_REFERENCE;
  values[1].field.value.asInt = 20;
  int32_t site = 0;
  ASSERT_EQ(OACreateObject(adding->Get_Handle(), u"BOSite", values, 2, &site), 0);
  // The new site counts for the signal once it is committed: the figure goes from 2 to 3, still
  // above 1, so a changed event comes and not a second raise.
  ASSERT_TRUE(adding->Commit(false, false));
  ASSERT_TRUE(PumpUntil([&] { return seen.contains(QStringLiteral("changed %1").arg(id)); })) << "107";

  // Freeing a connected component deletes the signal on the server, which goes further than the
  // plain disconnect of a proxy.
  signal->Free();
  const ComPtr<IOVSession> proxy = sessionComponent.GetSession();
  // Refreshed from the server, so the 0 below is the server's own count and not just an emptied
  // table in the session.
  proxy->RefreshSignalIDs();
  EXPECT_EQ(proxy->Get_SignalIDCount(), 0) << "deleted on the server";
  EXPECT_EQ(proxy->Get_Signals()->Get_Count(), 0);
}

}  // namespace

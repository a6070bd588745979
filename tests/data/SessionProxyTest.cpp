// The session proxy over the embedded server: language, settings that
// disconnect, server events, signals, transactions by name, users and logging.

#include <gtest/gtest.h>

#include "tests/data/SessionFixture.h"

namespace {

// The texts a variant holds, arrays walked.
QString Flatten(const OleVariant& value) {
  // A value that is no array ends the recursion with its own text. Nested arrays are joined into
  // the same flat line, so {false, 3, 102, {a, b}} gives "False|3|102|a|b" and a test can compare
  // a whole event as one string.
  if (!value.IsArray()) return VarToStr(value);
  QStringList parts;
  for (int32_t i = value.ArrayLowBound(1); i <= value.ArrayHighBound(1); ++i) parts << Flatten(value.GetElement(i));
  return parts.join(u'|');
}

// Builds an event in the four-part shape HandleAPIEvent is given here: a fatal flag that starts
// false, the event type, the code, and the values. The tests read the same places back with
// GetElement(2) for the code and GetElement(3) for the values.
OleVariant ServerEvent(int32_t code, const QStringList& values, int32_t type = ovapievServerEvent) {
  OleVariant array = OleVariant::Null();
  if (!values.isEmpty()) {
    // The upper bound is inclusive, so two values give the bounds 0 and 1. Without values the
    // element stays Null instead of becoming an empty array.
    array = VarArrayCreate({0, int32_t(values.size()) - 1}, varVariant);
    for (int32_t i = 0; i < values.size(); ++i) array.PutElement(i, values[i]);
  }
  return VarArrayOf({false, type, code, array});
}

class SessionProxyTest : public SessionFixture {};

TEST_F(SessionProxyTest, TheLanguageOfTheLocaleReachesTheServerAtConnectAndOnChange) {
  ComPtr<TOVSessionInterface> session = Session();
  EXPECT_EQ(session->Get_LocaleID(), 1024);
  // Set while the session is still disconnected, so the code has to wait for the logon; 1031 then
  // reaches the server as "DEU".
  session->Set_LocaleID(1031);
  EXPECT_TRUE(TLibrarySpy::Instance().languageCodes.isEmpty()) << "not connected: nothing to tell";
  ASSERT_TRUE(session->CheckConnected()) << session->Get_LastError();
  EXPECT_EQ(TLibrarySpy::Instance().languageCodes, QStringList{"DEU"});

  session->Set_LocaleID(1036);
  // Repeats the value on purpose: a setter that did not compare with the old value would add a
  // second "FRA" to the list.
  session->Set_LocaleID(1036);
  EXPECT_EQ(TLibrarySpy::Instance().languageCodes, (QStringList{"DEU", "FRA"})) << "told once per change";
  EXPECT_TRUE(session->Get_Connected()) << "a new locale does not disconnect";

  session->Disconnect();
  // Changed between two connections, so "ENU" must come from the new logon and not from the
  // setter. The spy's list is not cleared in this test, which is why the earlier codes are still
  // expected.
  session->Set_LocaleID(1033);
  ASSERT_TRUE(session->CheckConnected());
  EXPECT_EQ(TLibrarySpy::Instance().languageCodes, (QStringList{"DEU", "FRA", "ENU"}));
}

TEST_F(SessionProxyTest, ChangingWhoLogsOnDisconnectsEverythingBelow) {
  struct Case {
    const char* what;
    std::function<void(TOVSessionInterface&)> change;
  };
  // One change for each setting that decides who logs on and to which root. The loop makes a new
  // session for each case, because a change such as the password "other" leaves the session with a
  // logon it had not connected with.
  const Case cases[] = {
      {"user", [](TOVSessionInterface& s) { s.Set_UserName(QStringLiteral("planner")); }},
      {"password", [](TOVSessionInterface& s) { s.Set_Password(QStringLiteral("other")); }},
      {"root", [](TOVSessionInterface& s) { s.Set_RootTransactionName(QStringLiteral("Plan B")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<TOVSessionInterface> session = Session();
    ComPtr<TOVTransactionInterface> transaction = Transaction(Root(session).get());
    // Connecting the lowest proxy brings up the session and its root as well, so the whole chain
    // is there to be taken down.
    ASSERT_TRUE(transaction->CheckConnected());
    // Taken before the change: afterwards the proxy is disconnected, and the recorded rollback can
    // only be matched by this value.
    const OAHandle handle = transaction->Get_Handle();
    session->Set_UserName(QStringLiteral("admin"));
    session->Set_Password(kAdminPassword);
    session->Set_RootTransactionName(QString());
    EXPECT_TRUE(transaction->Get_Connected()) << "the same values change nothing";

    // Drops the calls made while connecting, so the rollback counted below can only come from the
    // change.
    TLibrarySpy::Instance().calls.clear();
    c.change(*session);
    EXPECT_FALSE(session->Get_Connected());
    EXPECT_FALSE(Root(session)->Get_Connected());
    EXPECT_FALSE(transaction->Get_Connected());
    const auto rollbacks = TLibrarySpy::Instance().Calls(QStringLiteral("rollback"));
    // Only the applet transaction is rolled back; one more entry would mean that the root had been
    // given back in the same way.
    ASSERT_EQ(rollbacks.size(), 1u);
    EXPECT_EQ(rollbacks[0].handle, handle) << "the transaction below was given back";
  }
  ComPtr<TOVSessionInterface> planner = Session();
  planner->Set_UserName(QStringLiteral("planner"));
  planner->Set_Password(kPlannerPassword);
  ASSERT_TRUE(planner->CheckConnected()) << "the next use logs on as the new user";
  const ComPtr<IOVStringList> users = planner->GetConnectedUsers(true, true);
  // The sessions of the three cases are still held by the fixture, but each was disconnected by
  // its change, so the planner is the only user the server lists.
  ASSERT_EQ(users->Get_Count(), 1);
  EXPECT_EQ(users->Get_Strings(0), QStringLiteral("planner"));
}

TEST_F(SessionProxyTest, LockEventsOfTheOwnRootPassOnAndThoseOfAnotherRootAreDropped) {
  struct Case {
    const char* sessionRoot;
    const char* eventRoot;
    int32_t code;
    bool passed;
    bool rootDisconnected;
  };
  // An empty root name and "Root" mean the same transaction, whichever side leaves the name out.
  // "Plan B" matches neither, so its events are dropped and leave the root connected.
  const Case cases[] = {
      {"", "Root", OA_EVENT_LOCK_REQUESTED, true, false},  {"", "Root", OA_EVENT_LOCK_RELEASED, true, true},
      {"Root", "", OA_EVENT_LOCK_REQUESTED, true, false},  {"", "", OA_EVENT_LOCK_RELEASED, true, true},
      {"", "Plan B", OA_EVENT_LOCK_REQUESTED, false, false}, {"", "Plan B", OA_EVENT_LOCK_RELEASED, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "session '" << c.sessionRoot << "' event '" << c.eventRoot << "' " << c.code);
    TEventLog log;
    ComPtr<TOVSessionInterface> session = Session(QStringLiteral("admin"), kAdminPassword, QString::fromUtf8(c.sessionRoot));
    // The root has to be connected first, or a release event would have nothing to disconnect.
    ASSERT_TRUE(Root(session)->CheckConnected());
    bool rootConnectedAtEvent = true;
    // Runs inside the event and notes the root's state at that moment, which a check after
    // HandleAPIEvent could not tell apart from a later disconnect. In the dropped cases it does
    // not run.
    log.handler->action = [&](int32_t, OleVariant&) { rootConnectedAtEvent = Root(session)->Get_Connected(); };
    log.Listen(session.get());
    session->HandleAPIEvent(
        ServerEvent(c.code, {QString::fromUtf8(c.eventRoot), QStringLiteral("planner"), QStringLiteral("30"),
                             QStringLiteral("false")}));
    EXPECT_EQ(log.events, c.passed ? QStringList{"h:0"} : QStringList{});
    if (c.passed) {
      EXPECT_EQ(log.handler->lastParams.GetElement(2).ToInteger(), c.code);
      // The values are the root name, the user, the number given to the lock call and a flag;
      // section 1 is the user.
      EXPECT_EQ(Flatten(log.handler->lastParams.GetElement(3)).section(u'|', 1, 1), QStringLiteral("planner"));
      EXPECT_EQ(rootConnectedAtEvent, !c.rootDisconnected) << "117 disconnects the root before it passes on";
    }
    EXPECT_EQ(Root(session)->Get_Connected(), !c.rootDisconnected);
    // Even a release event takes down only the root, not the session above it.
    EXPECT_TRUE(session->Get_Connected());
  }
}

TEST_F(SessionProxyTest, TheServersLockEventsReachTheSessions) {
  TEventLog adminLog(QStringLiteral("admin")), plannerLog(QStringLiteral("planner"));
  ComPtr<TOVSessionInterface> admin = Session();
  ComPtr<TOVSessionInterface> planner = Session(QStringLiteral("planner"), kPlannerPassword);
  adminLog.Listen(admin.get());
  plannerLog.Listen(planner.get());
  ComPtr<TOVTransactionInterface> locking = Transaction(Root(admin).get());
  ComPtr<TOVTransactionInterface> asking = Transaction(Root(planner).get());
  ASSERT_TRUE(asking->CheckConnected()) << "read-write: started before the lock";
  EXPECT_TRUE(locking->LockDatabase(30));
  // The refused attempt is what makes the server send the request event to the session that holds
  // the lock.
  EXPECT_FALSE(asking->LockDatabase(30)) << "held by another session";
  // The server's events arrive through the event loop, not within the lock call, so the test has
  // to pump until the log shows one.
  ASSERT_TRUE(PumpUntil([&] { return adminLog.events.contains("admin:0"); }));
  EXPECT_EQ(adminLog.handler->lastParams.GetElement(2).ToInteger(), OA_EVENT_LOCK_REQUESTED);
  EXPECT_EQ(Flatten(adminLog.handler->lastParams.GetElement(3)), QStringLiteral("Root|planner|30|false"));

  // The release event is dropped unless it is for this root, and its effect can only be seen on a
  // connected root.
  ASSERT_TRUE(Root(planner)->CheckConnected());
  // Ending the locking transaction frees the database lock, which the waiting planner is then
  // told.
  EXPECT_TRUE(locking->Rollback(false));
  ASSERT_TRUE(PumpUntil([&] { return plannerLog.events.contains("planner:0"); }));
  EXPECT_EQ(plannerLog.handler->lastParams.GetElement(2).ToInteger(), OA_EVENT_LOCK_RELEASED);
  EXPECT_FALSE(Root(planner)->Get_Connected()) << "reconnects on its next use";
  ComPtr<TOVTransactionInterface> later = Transaction(Root(planner).get());
  // Works through the root that was just disconnected: the lock call connects it again, and the
  // admin's lock no longer stands in the way.
  EXPECT_TRUE(later->LockClass(admin->GetClassID(QStringLiteral("BOSite")), 30));
  // An invalid class id is answered with false rather than an exception.
  EXPECT_FALSE(later->LockClass(COVAPIInvalidClassID, 30));
}

TEST_F(SessionProxyTest, SignalEventsGoToTheirProxyAndAlwaysSendTheirEvent) {
  TEventLog log;
  ComPtr<TOVSessionInterface> session = Session();
  ASSERT_TRUE(session->CheckConnected());
  ComPtr<TOVSignalInterface> signal(new TOVSignalInterface);
  signal->Set_Session(session.get());
  signal->Set_Name(QStringLiteral("Demo: object count above"));
  // The arguments are filled after the session and the name are set. Argument 0 is the class name
  // as text, argument 1 an integer.
  signal->Get_Arguments(0)->Set_Value(QStringLiteral("BOSite"));
  signal->Get_Arguments(1)->Set_Value(5);
  ASSERT_TRUE(signal->CheckConnected());
  const int32_t id = signal->Get_ID();
  log.Listen(session.get());

  // Changes the interval on the server only, so the proxy keeps its 900 until it reads itself
  // again. The next two events use this to show which of them causes a read.
  OASetSignalCheckInterval(signal->Get_Handle(), 120);  // behind the proxy's back
  session->HandleAPIEvent(ServerEvent(OA_EVENT_SIGNAL_RAISED, {QString::number(id)}));
  EXPECT_EQ(signal->Get_CheckInterval(), 900) << "a raised signal reads nothing";
  session->HandleAPIEvent(ServerEvent(OA_EVENT_SIGNAL_CHANGED, {QString::number(id)}));
  EXPECT_EQ(signal->Get_CheckInterval(), 120) << "a changed signal reads itself again";
  session->HandleAPIEvent(ServerEvent(OA_EVENT_SIGNAL_RAISED, {QStringLiteral("99")}));
  EXPECT_EQ(log.events, (QStringList{"h:3", "h:4", "h:3"})) << "an unknown signal still sends event 3";
  // The event carries the id as text, but the listener gets it as a number.
  EXPECT_EQ(log.handler->lastParams.ToInteger(), 99);
  EXPECT_EQ(session->FindSignal(id).get(), static_cast<IOVSignal*>(signal.get()));
  EXPECT_EQ(session->FindSignal(99), nullptr);
  EXPECT_TRUE(session->Get_HasDependents());
}

TEST_F(SessionProxyTest, SignalHandlesArePairedWithTheirIDs) {
  ComPtr<TOVSessionInterface> session = Session();
  // These pairs are made by hand on a session that is not connected, so the handles are plain
  // numbers that no server knows.
  session->AddSignalHandle(5, 501);
  session->AddSignalHandle(6, 601);
  session->AddSignalHandle(5, 502);
  EXPECT_EQ(session->Get_SignalIDCount(), 2) << "an id is kept once";
  // The first handle given for an id stays; the later 502 is ignored.
  EXPECT_EQ(session->FindSignalHandle(5), 501u);
  EXPECT_EQ(session->Get_SignalIDs(1), 6);
  // With two pairs the valid indexes are 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(session->Get_SignalIDs(2), EOleException);
  // The handle 999 does not match the stored 501, and the pair still goes.
  session->RemoveSignalHandle(5, 999);
  EXPECT_EQ(session->FindSignalHandle(5), COVAPINullHandle) << "removed by id alone";

  ASSERT_TRUE(session->CheckConnected());
  const ComPtr<IOVStringList> names = session->Get_SignalNames();
  QStringList listed;
  for (int32_t i = 0; i < names->Get_Count(); ++i) listed << names->Get_Strings(i);
  EXPECT_TRUE(listed.contains(QStringLiteral("Demo: object count above"))) << listed.join(u',').toStdString();
  OAArgumentValue arguments[2] = {};
  // Kept in a variable because the argument only points at its text, which must live until the
  // signal has been made.
  const QString className = QStringLiteral("BOSite");
  arguments[0].value.type = OA_TYPE_STRING;
  arguments[0].value.value.asString = className.utf16();
  arguments[1].value.type = OA_TYPE_INTEGER;
  arguments[1].value.value.asInt = 1;
  const OAHandle signal = Keep(OAInstanciateSignal(session->Get_Handle(), u"Demo: object count above", arguments, 2,
                                                   900, OA_NULL_HANDLE),
                               OAReleaseSignal);
  ASSERT_NE(signal, OA_NULL_HANDLE);
  // Replaces the list instead of adding to it: the pair left over from above, 6 with 601, must be
  // gone, which the count of 1 shows.
  session->RefreshSignalIDs();
  ASSERT_EQ(session->Get_SignalIDCount(), 1) << "the pairs are the server's now";
  EXPECT_EQ(session->Get_SignalIDs(0), OAGetSignalID(signal));
  EXPECT_NE(session->FindSignalHandle(OAGetSignalID(signal)), COVAPINullHandle);
}

TEST_F(SessionProxyTest, ClassServiceAndOtherEventsBecomeTheirProxyEvents) {
  TEventLog log;
  ComPtr<TOVSessionInterface> session = Session();
  ASSERT_TRUE(session->CheckConnected());
  log.Listen(session.get());
  // Built without ServerEvent, because that helper turns its values into text and a class
  // notification carries the class id as an integer.
  session->HandleAPIEvent(VarArrayOf({false, int32_t(ovapievClassNotification), 0, VarArrayOf({int32_t(40)})}));
  EXPECT_EQ(log.events.last(), QStringLiteral("h:14"));
  EXPECT_EQ(log.handler->lastParams.ToInteger(), 40);
  session->HandleAPIEvent(ServerEvent(2, {QStringLiteral("Demo: Progress")}, ovapievServiceNotification));
  EXPECT_EQ(log.events.last(), QStringLiteral("h:15"));
  EXPECT_EQ(VarToStr(log.handler->lastParams), QStringLiteral("Demo: Progress"));
  // A code the session has no event of its own for goes out as event 0, with the whole four-part
  // event as its parameter.
  session->HandleAPIEvent(ServerEvent(102, {QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(log.events.last(), QStringLiteral("h:0"));
  EXPECT_EQ(Flatten(log.handler->lastParams), QStringLiteral("False|3|102|a|b"));

  // A class subscribed to: another session's commit of a change of it arrives as event 14.
  log.events.clear();
  const int32_t site = session->GetClassID(QStringLiteral("BOSite"));
  session->SubscribeToClassEvents(site, true, true, true, true);
  ComPtr<TOVSessionInterface> other = Session(QStringLiteral("planner"), kPlannerPassword);
  ComPtr<TOVTransactionInterface> transaction = Transaction(Root(other).get());
  // Record 21 is the site "North" of the plan data; writing to it is a change of the subscribed
  // class by another session.
  ASSERT_EQ(SetText(transaction.get(), 21, u"description", QStringLiteral("changed")), 0);
  ASSERT_TRUE(transaction->Commit(false, false));
  // The log was emptied beforehand, so the "h:14" of the event made by hand cannot end this wait.
  ASSERT_TRUE(PumpUntil([&] { return log.events.contains("h:14"); }));
  EXPECT_EQ(log.handler->lastParams.ToInteger(), site);

  session->UnsubscribeFromClassEvents(site);
  log.events.clear();
  ASSERT_EQ(SetText(transaction.get(), 21, u"description", QStringLiteral("again")), 0);
  ASSERT_TRUE(transaction->Commit(false, false));
  // The condition never holds, so this pumps for the full time and gives an unwanted event the
  // chance to arrive before the log is checked.
  PumpUntil([] { return false; }, 200);
  EXPECT_TRUE(log.events.isEmpty());
}

TEST_F(SessionProxyTest, ConnectionLossTakesTheServerTreeDownAndStillPassesTheEventOn) {
  TEventLog log;
  ComPtr<TOVSessionInterface> session = Session();
  ComPtr<TOVTransactionInterface> transaction = Transaction(Root(session).get());
  ASSERT_TRUE(transaction->CheckConnected());
  log.Listen(session.get());
  TLibrarySpy::Instance().calls.clear();
  session->HandleAPIEvent(ServerEvent(101, {}));
  EXPECT_EQ(log.events, QStringList{"h:0"});
  // ServerEvent builds this element as false, so the true was put in by the session while it
  // handled the loss.
  EXPECT_TRUE(log.handler->lastParams.GetElement(0).ToBool()) << "marked fatal";
  EXPECT_FALSE(server->Get_Available());
  EXPECT_FALSE(session->Get_Connected());
  EXPECT_FALSE(transaction->Get_Connected());
  // Unlike a change of the user, where the transaction below is rolled back, a lost connection
  // makes no library call at all.
  EXPECT_TRUE(TLibrarySpy::Instance().calls.empty()) << "nothing is given back to a lost server";
}

TEST_F(SessionProxyTest, TransactionExistsLeavesNoHandleOpen) {
  ComPtr<TOVSessionInterface> session = Session();
  ASSERT_TRUE(Root(session)->CheckConnected());
  // Keeps "Plan B" open on the server while it is looked for; Keep is given the call that releases
  // it.
  Keep(OAStartTransaction(Root(session)->Get_Handle(), OA_TRN_PERSISTENT, u"Plan B"), OAReleaseTransaction);
  EXPECT_TRUE(session->TransactionExists(QStringLiteral("Plan B")));
  EXPECT_FALSE(session->TransactionExists(QStringLiteral("Plan C")));
  EXPECT_EQ(TLibrarySpy::Instance().Calls(QStringLiteral("find")).size(), 2u);
  // Every handle a search found must have been released again, or it would still be listed here.
  EXPECT_TRUE(TLibrarySpy::Instance().openFound.empty());

  ComPtr<TOVSessionInterface> refused = Session(QStringLiteral("admin"), QStringLiteral("wrong"));
  // False can also mean that the question could not be asked; only the last error tells a failed
  // logon from a name that does not exist.
  EXPECT_FALSE(refused->TransactionExists(QStringLiteral("Plan B")));
  EXPECT_EQ(refused->Get_LastError(), OA_INVALID_PASSWORD);
}

TEST_F(SessionProxyTest, ThePasswordIsInNoEvent) {
  TEventLog log;
  QStringList texts;
  // Flattens the parameters, so a password nested deep in an event would be found as well.
  log.handler->action = [&](int32_t, OleVariant& params) { texts << Flatten(params); };
  ComPtr<TOVSessionInterface> session = Session(QStringLiteral("admin"), QStringLiteral("Wr0ngPass"));
  // Listens before the first logon, so the events of the refused one are collected too.
  log.Listen(session.get());
  EXPECT_FALSE(session->CheckConnected());
  EXPECT_EQ(session->Get_LastError(), OA_INVALID_PASSWORD);
  session->Set_Password(kAdminPassword);
  ASSERT_TRUE(session->CheckConnected());
  session->HandleAPIEvent(ServerEvent(102, {QStringLiteral("x")}));
  session->Trace(QStringLiteral("a trace"), ovdbtelInfo);
  EXPECT_THROW(session->Get_SignalIDs(5), EOleException);  // a safecall error: event 16
  session->HandleAPIEvent(ServerEvent(105, {}));
  // Without this minimum the loop below could pass simply because no event was logged.
  ASSERT_GE(texts.size(), 4) << log.events.join(u',').toStdString();
  for (const QString& text : texts) {
    EXPECT_FALSE(text.contains(kAdminPassword)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Wr0ngPass"))) << text.toStdString();
  }
}

TEST_F(SessionProxyTest, AssignCopiesTheLogonOfAnotherSession) {
  ComPtr<TOVSessionInterface> source = Session(QStringLiteral("planner"), kPlannerPassword, QStringLiteral("Plan B"));
  source->Set_LocaleID(1031);
  ComPtr<TOVSessionInterface> copy(new TOVSessionInterface);
  // A new proxy starts with this user name, so the planner's name seen later must have been
  // copied.
  EXPECT_EQ(copy->Get_UserName(), QStringLiteral("system"));
  copy->Assign_(source.get());
  EXPECT_EQ(copy->Get_Database().get(), static_cast<IOVDatabase*>(database.get()));
  EXPECT_EQ(copy->Get_UserName(), QStringLiteral("planner"));
  EXPECT_EQ(copy->Get_Password(), kPlannerPassword);
  EXPECT_EQ(copy->Get_RootTransactionName(), QStringLiteral("Plan B"));
  EXPECT_EQ(copy->Get_LocaleID(), 1031);
  EXPECT_FALSE(copy->Get_InActualPlan());
  copy->Assign_(Root(source).get());
  EXPECT_EQ(copy->Get_UserName(), QStringLiteral("planner")) << "another kind of proxy is ignored";
  // The source and the copy: assigning the database also entered the copy among its sessions.
  EXPECT_EQ(database->Get_Sessions()->Get_Count(), 2);
}

TEST_F(SessionProxyTest, UsersAndDatabaseLogging) {
  ComPtr<TOVSessionInterface> admin = Session();
  ComPtr<TOVSessionInterface> planner = Session(QStringLiteral("planner"), kPlannerPassword);
  ASSERT_TRUE(planner->CheckConnected());
  auto texts = [](const ComPtr<IOVStringList>& list) {
    QStringList out;
    for (int32_t i = 0; i < list->Get_Count(); ++i) out << list->Get_Strings(i);
    // Sorted so that the comparison does not depend on the order in which the users are listed.
    out.sort();
    return out;
  };
  // The admin was not connected before; asking for the users logs the session on, so it appears in
  // its own answer.
  EXPECT_EQ(texts(admin->GetConnectedUsers(true, true)), (QStringList{"admin", "planner"}));
  // The first argument decides whether the asking session's own user is included.
  EXPECT_EQ(texts(admin->GetConnectedUsers(false, true)), QStringList{"planner"});
  EXPECT_FALSE(admin->Get_IsDatabaseLoggingActive());
  database->Set_JournalEnabled(true);
  EXPECT_TRUE(admin->Get_IsDatabaseLoggingActive());
  // A session that cannot log on gives an empty list, not a null one, so callers can read its
  // count at once.
  EXPECT_EQ(Session(QStringLiteral("nobody"), QString())->GetConnectedUsers(true, true)->Get_Count(), 0);
}

}  // namespace

// Applet transactions (names, siblings' changes, cursors and services that
// follow them) and scenarios (found by name, visibility, two-phase commits).

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include "tests/data/SessionFixture.h"
#include "tests/data/TransactionDoubles.h"

namespace {

// Drives applet transactions and scenarios over the session fixture and judges them by three
// traces: event codes logged as "h:n", calls recorded by the library spy, and field values read
// back. Each test starts with a session, a connected root and a parent below it. Transactions hang
// under the parent when siblings matter, while scenarios hang under the root. Logs and the spy
// only gather, so a test attaches or clears them just before the step it checks.
class AppletTransactionTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    session = Session();
    root = Root(session);
    // The root is connected here because scenario tests pass its handle straight to the library.
    ASSERT_TRUE(root->CheckConnected());
    parent = Transaction(root.get());
    // Drops what was recorded while the session came up, so the first "start" in a test's list is
    // the test's own.
    TLibrarySpy::Instance().calls.clear();
  }
  // A sibling under parent commits a change into it.
  void SiblingCommits(const QString& code, int32_t clusterID = COVNullTransactionClusterID) {
    ComPtr<TOVTransactionInterface> sibling = Transaction(parent.get());
    sibling->Set_ClusterID(clusterID);
    // A fatal assertion in a helper leaves only the helper; the calling test runs on.
    ASSERT_EQ(SetText(sibling.get(), 21, u"code", code), 0);
    ASSERT_TRUE(sibling->Commit(false, false));
  }
  // Returns the scenario without connecting it, so a test can still set its visibility, which is
  // ignored once it is connected.
  ComPtr<TOVScenarioInterface> Scenario(const QString& name) {
    ComPtr<TOVScenarioInterface> scenario(new TOVScenarioInterface);
    scenario->Set_Name(name);
    scenario->Set_ParentTransaction(root.get());
    return scenario;
  }

  // Members are destroyed in reverse order: the parent is released before the root, and the root
  // before the session.
  ComPtr<TOVSessionInterface> session;
  ComPtr<IOVBaseTransaction> root;
  ComPtr<TOVTransactionInterface> parent;
};

TEST_F(AppletTransactionTest, AnAppletTransactionIsNamedByANewGUID) {
  ComPtr<TOVTransactionInterface> a = Transaction(parent.get()), b = Transaction(parent.get());
  const QString name = a->Get_Name();
  // Braces around upper-case hex digits grouped 8-4-4-4-12; the repeated group covers the three
  // middle fours.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(name).hasMatch())
      << name.toStdString();
  EXPECT_EQ(a->Get_Name(), name) << "kept";
  EXPECT_NE(b->Get_Name(), name);
  ASSERT_TRUE(a->CheckConnected());
  // The cast brings both sides to the same interface type, so the comparison is of one object's
  // identity.
  EXPECT_EQ(session->FindTransaction(name).get(), static_cast<IOVBaseTransaction*>(a.get()));
}

TEST_F(AppletTransactionTest, SiblingsOfOneClusterDoNotTellEachOtherOfChanges) {
  struct Case {
    int32_t ownCluster, siblingCluster;
    bool told;
  };
  // Only an equal, non-zero pair is silent: 7 and 7 tell nothing, while 0 and 0 do, so 0 counts as
  // no cluster.
  const Case cases[] = {{7, 7, false}, {7, 8, true}, {0, 0, true}, {7, 0, true}, {0, 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ownCluster << " " << c.siblingCluster);
    TEventLog log;
    ComPtr<TOVTransactionInterface> watching = Transaction(parent.get());
    watching->Set_ClusterID(c.ownCluster);
    ASSERT_TRUE(watching->CheckConnected());
    log.Listen(watching.get());
    // The text differs in each round ("code 77", "code 78", "code 00" and so on), so each commit
    // really changes the value.
    SiblingCommits(QStringLiteral("code %1%2").arg(c.ownCluster).arg(c.siblingCluster), c.siblingCluster);
    EXPECT_EQ(log.events, c.told ? QStringList({"h:1", "h:2", "h:19"}) : QStringList()) << "refreshed, then told";
  }
}

TEST_F(AppletTransactionTest, LocalChangesIgnoreASiblingsChangeUntilTheOwnCommit) {
  TEventLog log;
  ComPtr<TOVTransactionInterface> editing = Transaction(parent.get());
  // Edits object 22 while the sibling writes 21, so the two changes never touch the same record.
  ASSERT_EQ(SetText(editing.get(), 22, u"code", QStringLiteral("Sud")), 0);
  editing->NotifyDataChange(nullptr, false);  // what its cursor does after a write
  log.Listen(editing.get());
  SiblingCommits(QStringLiteral("Nord"));
  EXPECT_TRUE(log.events.isEmpty());
  EXPECT_EQ(GetText(editing.get(), 22, u"code"), QStringLiteral("Sud")) << "nothing lost";

  ASSERT_TRUE(editing->Commit(false, false));
  // Must be started again before the sibling commits, since a transaction that is not started
  // hears nothing, as the last part of the test shows.
  ASSERT_TRUE(editing->CheckConnected());
  // Clears the events of the own commit and the reconnect, leaving only those the sibling causes.
  log.events.clear();
  SiblingCommits(QStringLiteral("North again"));
  EXPECT_EQ(log.events, (QStringList{"h:1", "h:2", "h:19"}));
  EXPECT_EQ(GetText(editing.get(), 21, u"code"), QStringLiteral("North again"));

  editing->Disconnect();
  log.events.clear();
  SiblingCommits(QStringLiteral("North once more"));
  EXPECT_TRUE(log.events.isEmpty()) << "not started: nothing to refresh";
}

TEST_F(AppletTransactionTest, AReadingTransactionRefreshesOnEverySiblingChange) {
  TEventLog log;
  ComPtr<TOVTransactionInterface> reading = Transaction(parent.get());
  // A transaction that cannot commit has no changes of its own to protect, so even the data change
  // notified below does not hold back its refresh.
  reading->Set_CanCommit(false);
  log.Listen(reading.get());
  SiblingCommits(QStringLiteral("one"));
  EXPECT_EQ(log.events, (QStringList{"h:1", "h:2", "h:19"})) << "also when not started";
  EXPECT_EQ(GetText(reading.get(), 21, u"code"), QStringLiteral("one"));
  reading->NotifyDataChange(nullptr, false);
  log.events.clear();
  SiblingCommits(QStringLiteral("two"));
  EXPECT_EQ(log.events, (QStringList{"h:1", "h:2", "h:19"}));

  // Without the automatic update 1 and 2, the refresh pair, drop out and only 19 remains.
  reading->Set_AutoUpdate(false);
  log.events.clear();
  SiblingCommits(QStringLiteral("three"));
  EXPECT_EQ(log.events, QStringList{"h:19"}) << "told without a refresh";
}

TEST_F(AppletTransactionTest, CursorsAndServicesFollowTheTransaction) {
  // Declared before the cursors and the handler, which keep its address, so that it outlives them.
  QStringList calls;
  ComPtr<TOVTransactionInterface> transaction = Transaction(root.get());
  ComPtr<TLoggingCursor> first(new TLoggingCursor(QStringLiteral("c1"), &calls));
  ComPtr<TLoggingCursor> second(new TLoggingCursor(QStringLiteral("c2"), &calls));
  ComPtr<TOVDBServiceInterface> service(new TOVDBServiceInterface);
  ComPtr<TRecordingHandler> serviceEvents(new TRecordingHandler(QStringLiteral("s"), &calls));
  service->RegisterEventHandler(serviceEvents.get());
  service->Set_Name(QStringLiteral("Demo: Progress"));
  first->Set_Transaction(transaction.get());
  second->Set_Transaction(transaction.get());
  service->Set_Transaction(transaction.get());
  EXPECT_TRUE(transaction->Get_HasDependents());
  service->Get_Arguments(0)->Set_Value(1000);
  ASSERT_EQ(service->Start(), 0);
  // The service must still be running here, or the refresh would have nothing to stop.
  ASSERT_EQ(service->Get_Status(), OA_SERVICE_RUNNING);

  transaction->Refresh();
  // The service's events enclose the cursors' refreshes, and the cursors come in the order they
  // were attached.
  EXPECT_EQ(calls, (QStringList{"s:1", "c1 refresh", "c2 refresh", "s:2"}));
  EXPECT_FALSE(service->Get_Connected()) << "the refresh stopped the running service";
  // From here on the list holds cursor entries only.
  service->UnregisterEventHandler(serviceEvents.get());
  calls.clear();
  transaction->RemapID(5, 6);
  EXPECT_EQ(calls, (QStringList{"c1 remap 5 6", "c2 remap 5 6"}));

  calls.clear();
  ASSERT_EQ(SetText(transaction.get(), 21, u"code", QStringLiteral("Nord")), 0);
  EXPECT_TRUE(transaction->Commit(false, false));
  // Every cursor is asked before any is told the result; the trailing 1 is the commit's success.
  EXPECT_EQ(calls, (QStringList{"c1 before commit", "c2 before commit", "c1 after commit 1", "c2 after commit 1"}));

  calls.clear();
  first->readyToCommit = false;
  TEventLog log;
  log.Listen(transaction.get());
  ASSERT_EQ(SetText(transaction.get(), 21, u"code", QStringLiteral("North")), 0);
  EXPECT_FALSE(transaction->Commit(false, false));
  // The second cursor is never asked, yet both are told of the failure.
  EXPECT_EQ(calls, (QStringList{"c1 before commit", "c1 after commit 0", "c2 after commit 0"}))
      << "the first cursor that is not ready stops the commit";
  EXPECT_EQ(log.events, QStringList{"h:8"});

  calls.clear();
  const OAHandle site = OAGetObject(transaction->Get_Handle(), 21);
  // The refused delete leaves an error in the transaction. The next commit fails on it before
  // asking any cursor, which is why no "before commit" entry follows although the first cursor is
  // still not ready.
  ASSERT_EQ(OADestroyObject(site), OA_DELETE_REFUSED);
  OAReleaseObject(site);
  EXPECT_FALSE(transaction->Commit(false, false));
  EXPECT_EQ(calls, (QStringList{"c1 refresh", "c2 refresh"})) << "errors before the commit refresh the cursors";

  transaction->Disconnect();
  EXPECT_EQ(transaction->Get_Cursors()->Get_Count(), 2) << "they stay listed";
}

TEST_F(AppletTransactionTest, AScenarioIsFoundByNameBeforeItIsStarted) {
  // Starts the scenario directly in the library, so it exists before any proxy names it.
  Keep(OAStartTransaction(root->Get_Handle(), OA_TRN_PERSISTENT, u"Plan B"), OAReleaseTransaction);
  // Forgets that start; otherwise the check for no "start" below would count it.
  TLibrarySpy::Instance().calls.clear();
  ComPtr<TOVScenarioInterface> existing = Scenario(QStringLiteral("Plan B"));
  ASSERT_TRUE(existing->CheckConnected());
  EXPECT_TRUE(TLibrarySpy::Instance().Calls(QStringLiteral("start")).empty());
  EXPECT_EQ(TLibrarySpy::Instance().Calls(QStringLiteral("find")).size(), 1u);
  EXPECT_FALSE(existing->Get_InActualPlan());
  EXPECT_TRUE(existing->Get_Persistent());

  ComPtr<TOVScenarioInterface> created = Scenario(QStringLiteral("Plan C"));
  // Has to come before the description, whose setter connects and so fixes the visibility.
  created->Set_Visibility(2);
  created->Set_Description(QStringLiteral("What if"));  // connects: a new scenario is started
  ASSERT_TRUE(created->Get_Connected());
  ASSERT_EQ(TLibrarySpy::Instance().Calls(QStringLiteral("start")).size(), 1u);
  // Visibility 2 on this class gives the start mode 0x2500; the two-phase scenario below, with
  // visibility 1, gives 0x10000.
  EXPECT_EQ(TLibrarySpy::Instance().Calls(QStringLiteral("start"))[0].value, 0x2500);
  created->Set_Visibility(1);
  EXPECT_EQ(created->Get_Visibility(), 2) << "ignored while connected";
  created->Disconnect();
  created->Set_Visibility(1);
  EXPECT_EQ(created->Get_Visibility(), 1);

  EXPECT_TRUE(session->TransactionExists(QStringLiteral("Plan C"))) << "a disconnect does not roll a scenario back";
  EXPECT_TRUE(created->Rollback(false));
  EXPECT_FALSE(session->TransactionExists(QStringLiteral("Plan C"))) << "an explicit rollback does, connected or not";
  EXPECT_TRUE(created->Get_Persistent());
  // Rolling back Plan C leaves the other scenario connected, so the rollback after this covers the
  // connected case.
  EXPECT_TRUE(existing->Get_Connected());
  EXPECT_TRUE(existing->Rollback(false));
  EXPECT_FALSE(session->TransactionExists(QStringLiteral("Plan B")));
}

TEST_F(AppletTransactionTest, ATwoPhaseScenarioIsNeitherRolledBackNorReleasedAfterItsSecondPhase) {
  ComPtr<TOVCRMScenarioInterface> scenario(new TOVCRMScenarioInterface);
  scenario->Set_Name(QStringLiteral("Two phases"));
  scenario->Set_Visibility(1);
  scenario->Set_ParentTransaction(root.get());
  ASSERT_EQ(SetText(scenario.get(), 21, u"code", QStringLiteral("Nord")), 0);
  EXPECT_EQ(TLibrarySpy::Instance().Calls(QStringLiteral("start"))[0].value, 0x10000);
  EXPECT_TRUE(scenario->FirstPhaseCommit());
  // Taken between the phases, because the proxy is no longer connected after the second.
  const OAHandle handle = scenario->Get_Handle();
  EXPECT_TRUE(scenario->SecondPhaseCommit());
  EXPECT_FALSE(scenario->Get_Connected());
  EXPECT_EQ(GetText(root.get(), 21, u"code"), QStringLiteral("Nord")) << "committed into the database";
  // Cleared so that the check after the disconnect sees that call alone: it must not reach the
  // library at all.
  TLibrarySpy::Instance().calls.clear();
  scenario->Disconnect();
  EXPECT_TRUE(TLibrarySpy::Instance().calls.empty());
  const auto modes = [&] {
    std::vector<int32_t> values;
    // Commits on other handles are passed over; only modes used on the scenario's own handle
    // count.
    for (const auto& call : TLibrarySpy::Instance().Calls(QStringLiteral("commit")))
      if (call.handle == handle) values.push_back(call.value);
    return values;
  };
  EXPECT_TRUE(modes().empty());

  ComPtr<TOVCRMScenarioInterface> unstarted(new TOVCRMScenarioInterface);
  EXPECT_FALSE(unstarted->SecondPhaseCommit()) << "without a parent nothing starts";
}

TEST_F(AppletTransactionTest, AScenarioSessionsTransactionsAreNotInTheActualPlan) {
  // Plan B must exist before a session can be opened on it by name.
  Keep(OAStartTransaction(root->Get_Handle(), OA_TRN_PERSISTENT, u"Plan B"), OAReleaseTransaction);
  ComPtr<TOVSessionInterface> planB = Session(QStringLiteral("admin"), kAdminPassword, QStringLiteral("Plan B"));
  ComPtr<TOVTransactionInterface> transaction = Transaction(Root(planB).get());
  EXPECT_FALSE(planB->Get_InActualPlan());
  EXPECT_FALSE(Root(planB)->Get_InActualPlan());
  // A plain transaction takes the answer from the session it belongs to: false under Plan B, true
  // under the fixture's root in the last check.
  EXPECT_FALSE(transaction->Get_InActualPlan());
  EXPECT_EQ(Root(planB)->Get_Name(), QStringLiteral("Plan B"));
  EXPECT_TRUE(Transaction(root.get())->Get_InActualPlan());
}

}  // namespace

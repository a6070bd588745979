// The transaction components: their events, commits and rollbacks through
// the proxies, cluster ids per owner, and their stored forms.

#include "tests/data/ComponentsFixture.h"

namespace {

// The tests work on the components and reach the proxies underneath only where a value must be
// written, read or compared. NewTransaction gives a transaction linked straight to a root proxy,
// so a test that only needs commits does not have to build session and root components first.
class TransactionComponentsTest : public ComponentsFixture {
 protected:
  // An applet transaction component under the root of a session of the plan.
  TOVTransaction* NewTransaction(TComponent* owner, const QString& user = QStringLiteral("planner"),
                                 const QString& password = kPlannerPassword) {
    // With a null owner nothing else frees the component, so the callers put the result into a
    // unique_ptr.
    auto* transaction = new TOVTransaction(owner);
    transaction->SetParentTransaction(Root(Session(user, password)).get());
    return transaction;
  }
};

TEST_F(TransactionComponentsTest, ProxyEventsReachTheirHandlers) {
  TOVTransaction transaction;
  QStringList events;
  // The returned lambda takes its sender as auto, because the handlers differ in sender type, for
  // instance TOVBaseTransaction for a refresh and TOVReadWriteTransaction for progress. The name
  // is captured by value since the parameter is gone once note returns; events is shared by
  // reference.
  const auto note = [&](const char* name) {
    return [&events, name](auto* sender) { events << QString::fromLatin1(name); };
  };
  transaction.OnBeforeRefresh = note("before refresh");
  transaction.OnAfterRefresh = note("after refresh");
  transaction.OnDataChange = note("data change");
  transaction.OnErrorCountChange = note("error count");
  transaction.OnAfterCommit = note("after commit");
  transaction.OnAfterRollback = note("after rollback");
  transaction.OnUpdateCommitProgress = note("progress");
  transaction.OnUpdatesAvailable = note("updates");
  transaction.OnReadOnlyChanged = [&](TOVReadWriteTransaction* sender, bool readOnly) {
    EXPECT_EQ(sender, &transaction);
    events << QStringLiteral("read only %1").arg(readOnly);
  };
  // The codes go out in ascending order, so the expected list checks both which handler a code
  // reaches and the order of the codes. A code with no handler set adds nothing to the list.
  for (int32_t code = 0; code <= 19; ++code) {
    if (code >= COVProxyEventSafecallError && code <= COVProxyEventErrorLine) continue;
    OleVariant data = code == COVProxyEventReadOnlyChanged ? OleVariant(true) : OleVariant::Null();
    if (code == COVProxyEventAPIEvent) data = VarArrayOf({false, int32_t(3), int32_t(0), OleVariant::Null()});
    Send(transaction, code, data);
  }
  EXPECT_EQ(events, (QStringList{"before refresh", "after refresh", "data change", "error count", "after commit",
                                 "after rollback", "read only 1", "progress", "updates"}));

  // 7 and 9 are answered whether or not a handler is there.
  for (int32_t code : {COVProxyEventBeforeCommit, COVProxyEventBeforeRollback}) {
    // The answer starts as false, so a true afterwards proves that the component wrote it. The
    // second loop starts from true for the same reason.
    OleVariant answer = false;
    dynamic_cast<TOVProxyInterface*>(transaction.GetProxyInterface().get())->SendEvent(code, answer);
    EXPECT_TRUE(answer.ToBool()) << code;
  }
  transaction.OnBeforeCommit = [](TOVReadWriteTransaction*) { return false; };
  transaction.OnBeforeRollback = [](TOVReadWriteTransaction*) { return false; };
  for (int32_t code : {COVProxyEventBeforeCommit, COVProxyEventBeforeRollback}) {
    OleVariant answer = true;
    dynamic_cast<TOVProxyInterface*>(transaction.GetProxyInterface().get())->SendEvent(code, answer);
    EXPECT_FALSE(answer.ToBool()) << code;
  }
}

TEST_F(TransactionComponentsTest, CommitGoesAheadUnlessTheHandlerAnswersFalse) {
  TOVTransaction* transaction = NewTransaction(nullptr);
  std::unique_ptr<TOVTransaction> owned(transaction);
  ASSERT_EQ(SetText(transaction->GetProxyInterface().get(), 21, u"code", QStringLiteral("Nord")), 0);
  transaction->OnBeforeCommit = [](TOVReadWriteTransaction*) { return false; };
  EXPECT_FALSE(transaction->Commit(false));
  transaction->OnBeforeCommit = nullptr;
  // The value is written again so that the second commit has a change to save whatever the refused
  // one left behind.
  ASSERT_EQ(SetText(transaction->GetProxyInterface().get(), 21, u"code", QStringLiteral("Nord")), 0);
  EXPECT_TRUE(transaction->Commit(false));
  // The value is read through a root, not through the transaction that wrote it, which shows that
  // the commit carried it upwards.
  EXPECT_EQ(GetText(Root(Session()).get(), 21, u"code"), QStringLiteral("Nord"));
  EXPECT_EQ(transaction->GetErrorCount(), 0);
}

TEST_F(TransactionComponentsTest, ACommitWithProgressReportsItAndRefreshesOnlyWhenAsked) {
  std::unique_ptr<TOVTransaction> transaction(NewTransaction(nullptr));
  QStringList events;
  transaction->OnUpdateCommitProgress = [&](TOVReadWriteTransaction* sender) {
    events << QStringLiteral("progress %1").arg(sender->GetCommitProgressPercentage());
  };
  transaction->OnBeforeRefresh = [&](TOVBaseTransaction*) { events << QStringLiteral("refresh"); };
  transaction->SetReportProgress(true);
  ASSERT_EQ(SetText(transaction->GetProxyInterface().get(), 22, u"code", QStringLiteral("Sud")), 0);
  ASSERT_TRUE(transaction->Commit(false));
  // How many progress reports arrive is up to the commit, so the test asks only for at least one
  // and for no refresh.
  ASSERT_FALSE(events.isEmpty());
  EXPECT_FALSE(events.contains(QStringLiteral("refresh")));
  EXPECT_TRUE(events.last().startsWith(QStringLiteral("progress")));

  events.clear();
  // The progress handler stays set. The exact one-entry list below therefore also shows that
  // switching the reports off silences it.
  transaction->SetReportProgress(false);
  ASSERT_EQ(SetText(transaction->GetProxyInterface().get(), 22, u"code", QStringLiteral("South")), 0);
  ASSERT_TRUE(transaction->Commit(true));
  EXPECT_EQ(events, QStringList{QStringLiteral("refresh")});
}

TEST_F(TransactionComponentsTest, RollbackAndLinksGoThroughTheProxy) {
  // The form owns the components created below and frees them at the end of the test, so none is
  // deleted by hand.
  TComponent form(nullptr);
  auto* root = new TOVRootTransaction(&form);
  auto* session = new TOVSession(&form);
  session->SetDatabase(database.get());
  session->SetUserName(QStringLiteral("planner"));
  session->SetPassword(kPlannerPassword);
  root->SetSession_(session);
  auto* parent = new TOVTransaction(&form);
  parent->SetParentTransaction_(root);
  auto* child = new TOVTransaction(&form);
  // The chain is session, root, parent, child, built from component links. The next check confirms
  // that such a link also joins the proxies.
  child->SetParentTransaction_(parent);
  EXPECT_TRUE(SameProxy(child->GetParentTransaction().get(), parent->GetBaseTransaction().get()));
  // The question runs downwards: it is true when the argument hangs below the object asked. The
  // reverse direction and a null argument both answer false.
  EXPECT_TRUE(parent->IsLinkedTo(child));
  EXPECT_FALSE(child->IsLinkedTo(parent));
  EXPECT_FALSE(parent->IsLinkedTo(nullptr));
  EXPECT_TRUE(root->GetPersistent());

  ASSERT_EQ(SetText(child->GetProxyInterface().get(), 21, u"code", QStringLiteral("Gone")), 0);
  // The change must be visible before the rollback, or finding "North" afterwards would prove
  // nothing.
  EXPECT_EQ(GetText(child->GetProxyInterface().get(), 21, u"code"), QStringLiteral("Gone"));
  EXPECT_TRUE(child->Rollback(false));
  EXPECT_EQ(GetText(child->GetProxyInterface().get(), 21, u"code"), QStringLiteral("North"));
  EXPECT_TRUE(child->IsA(session->GetClassID(QStringLiteral("BOSite")), 21));

  // The session goes while the root still refers to it. The root has to drop both the component
  // link and the proxy's session, or it would keep a dangling pointer.
  session->Free();
  EXPECT_EQ(root->Session_(), nullptr);
  EXPECT_FALSE(root->GetSession());
}

TEST_F(TransactionComponentsTest, TransactionsOfOneOwnerShareAClusterID) {
  TComponent module(nullptr), other(nullptr);
  auto* a = new TOVTransaction(&module);
  auto* b = new TOVTransaction(&module);
  auto* c = new TOVTransaction(&other);
  TOVTransaction alone;
  // Owned transactions have a real id, equal within one owner and different between owners.
  // Without this check two null ids would also count as equal.
  EXPECT_NE(a->ClusterID(), COVNullTransactionClusterID);
  EXPECT_EQ(a->ClusterID(), b->ClusterID());
  EXPECT_NE(a->ClusterID(), c->ClusterID());
  EXPECT_EQ(alone.ClusterID(), COVNullTransactionClusterID);
}

TEST_F(TransactionComponentsTest, StoredFormsLeaveTheDefaultsOut) {
  TOVScenario scenario;
  EXPECT_EQ(scenario.Visibility(), int(ovapivsNone));
  EXPECT_EQ(StoredNames(scenario), (QStringList{"ReadOnly", "TransactionName", "Description"}))
      << "a read-write transaction always writes ReadOnly";
  // Visibility is set first but listed last: the stored order is fixed and does not follow the
  // order of the setters.
  scenario.SetVisibility(ovapivsImport);
  scenario.SetRestartOnErrors(false);
  scenario.SetReportProgress(true);
  EXPECT_EQ(StoredNames(scenario), (QStringList{"ReadOnly", "RestartOnErrors", "ReportProgress", "TransactionName",
                                                "Description", "Visibility"}));

  TOVTransaction transaction;
  EXPECT_EQ(StoredNames(transaction), QStringList()) << "each at its default";
  // Here ReadOnly appears only once it differs from its default, unlike in the scenario above,
  // where it is written even when untouched.
  transaction.SetReadOnly(true);
  transaction.SetCanCommit(false);
  transaction.SetAutoUpdate(false);
  EXPECT_EQ(StoredNames(transaction), (QStringList{"ReadOnly", "CanCommit", "AutoUpdate"}));
}

TEST_F(TransactionComponentsTest, ADesignedReadWriteTransactionGetsTheDefaultRoot) {
  TComponent form(nullptr);
  auto* scenario = new TOVScenario(&form);
  EXPECT_FALSE(scenario->GetParentTransaction()) << "at run time nothing is completed";
  // The scenario exists before the form is switched to designing, and the same getter then finds a
  // parent. The default root is thus not settled once and for all at creation.
  form.SetDesigning(true);
  const ComPtr<IOVBaseTransaction> parent = scenario->GetParentTransaction();
  ASSERT_TRUE(parent);
  EXPECT_TRUE(SameProxy(parent.get(), GetDefaultSession()->Get_RootTransaction().get()));

  auto* root = new TOVRootTransaction(&form);
  EXPECT_TRUE(SameProxy(root->GetSession().get(), GetDefaultSession().get())) << "a root gets the default session";
}

}  // namespace

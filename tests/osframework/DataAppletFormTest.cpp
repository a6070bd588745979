// Data applets in a view of an object-server document over the small demo
// database: the root's three transactions and toolbar buttons, a child on a
// drill-down page, attaching and detaching outer children, clean-up,
// read-only mode and the isolation switch.

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "data/OVDataSet_CO_Session.h"
#include "framework/OVDataInnerObject_O.h"
#include "framework/OVViewForm_FRM.h"
#include "osframework/OVTransactionInnerObject_O.h"
#include "tests/data/DemoFixture.h"
#include "tests/osframework/DataAppletFixture.h"

namespace {

// Makes demo applets through the fixture, links some of them with SetParentData and then checks
// which transactions, parent and root each one works with. Interfaces are compared through
// IdentityOf, since one object can be reached through several interface pointers. An outer link
// has two ends, so the attach and detach tests look at the connections of both forms, and
// SinkCount walks a connection point to count what is advised there. Records such as Events,
// RootWhenParentChanged and services->Logged pile up, so tests clear them right before the step
// they examine.
int SinkCount(IUnknown* container, const TGUID& iid) {
  TOVConnectionIterator sinks(container, iid);
  int count = 0;
  while (sinks.Next()) ++count;
  return count;
}

// The cast goes from the interface to the class behind it, which has SendEvent and
// HasEventHandlers, so the transaction passed in has to be one implemented by TOVProxyInterface.
TOVProxyInterface& ProxyOf(IOVTransaction* transaction) { return *dynamic_cast<TOVProxyInterface*>(transaction); }

class DataAppletFormTest : public DataAppletFixture {};

TEST_F(DataAppletFormTest, TopMostAppletIsTheRootOfThreeNestedTransactions) {
  TDemoSitesApplet* applet = Sites(QStringLiteral("Sites"));

  ASSERT_TRUE(applet->IsRootDataAppletForm());
  // Held by reference and checked for null first, because the checks that follow call methods on
  // all three.
  ComPtr<IOVTransaction> sandbox = applet->SandboxTransaction, changeLog = applet->ChangeLogTransaction,
                         brTrigger = applet->BRTriggerTransaction;
  ASSERT_TRUE(sandbox && changeLog && brTrigger);
  // The chain is followed upwards one parent at a time: BR trigger to change log, change log to
  // sandbox, sandbox to the session's root transaction.
  EXPECT_EQ(IdentityOf(sandbox->Get_ParentTransaction().get()),
            IdentityOf(document->Session->Get_RootTransaction().get()));
  EXPECT_EQ(sandbox->Get_ParentTransaction()->Get_Name(), QString::fromLatin1(orvane::demo::kScenario));
  EXPECT_EQ(IdentityOf(changeLog->Get_ParentTransaction().get()), IdentityOf(sandbox.get()));
  EXPECT_EQ(IdentityOf(brTrigger->Get_ParentTransaction().get()), IdentityOf(changeLog.get()));
  // The form hears each of them.
  for (IOVTransaction* transaction : {sandbox.get(), changeLog.get(), brTrigger.get()}) {
    // Emptied for each transaction, so that exactly one event is expected and index 0 belongs to
    // the send just made.
    applet->Events.clear();
    ProxyOf(transaction).SendEvent(2);
    ASSERT_EQ(applet->Events.size(), 1u);
    // The UniqueID tells which of the three raised the event; a handler registered on the wrong
    // transaction would show up here.
    EXPECT_EQ(applet->Events[0].UniqueID, transaction->Get_UniqueID());
  }
  // Of the applet's three transactions just the outermost counts as top level, which is why the
  // list holds one entry.
  EXPECT_TRUE(applet->IsTopLevelTransaction(sandbox.get()));
  EXPECT_FALSE(applet->IsTopLevelTransaction(changeLog.get()));
  EXPECT_EQ(applet->GetTopLevelTransactions().size(), 1);
  EXPECT_EQ(IdentityOf(applet->GetTopBRTriggerTransaction().get()), IdentityOf(brTrigger.get()));
  EXPECT_EQ(IdentityOf(applet->GetTopChangeLogTransaction().get()), IdentityOf(changeLog.get()));
  // The table works in the innermost transaction, so its edits start at the far end of the chain
  // from the session.
  EXPECT_EQ(IdentityOf(applet->Table->Transaction().get()), IdentityOf(brTrigger.get()));

  EXPECT_TRUE(applet->GetTransactionsCanRestart());
  // The setting is made on the form but read back from each transaction, which shows that it is
  // passed on to all three.
  applet->SetTransactionsCanRestart(false);
  for (IOVTransaction* transaction : {sandbox.get(), changeLog.get(), brTrigger.get()})
    EXPECT_FALSE(transaction->Get_RestartOnErrors());

  // Lines of other classes are filtered out. What is left must be strictly paired, "+" before "-",
  // so Create has returned before AfterConstruction begins.
  QStringList traced;
  for (const auto& [level, text] : services->Traced)
    if (text.contains(QStringLiteral("TOVDataAppletForm."))) traced << QString::number(level) + u' ' + text;
  EXPECT_EQ(traced, QStringList({QStringLiteral("4 +TOVDataAppletForm.Create"),
                                 QStringLiteral("4 -TOVDataAppletForm.Create"),
                                 QStringLiteral("4 +TOVDataAppletForm.AfterConstruction"),
                                 QStringLiteral("4 -TOVDataAppletForm.AfterConstruction")}));
}

TEST_F(DataAppletFormTest, TopMostAppletShowsFourTransactionButtons) {
  TDemoSitesApplet* applet = Sites(QStringLiteral("Sites"));

  // The hint column holds a resource number in brackets, not the text: the button is expected to
  // answer "[10105]", and ModuleString(10105) further down gives "Refresh Data". On a fresh applet
  // Refresh is the one button enabled.
  const struct {
    int32_t cookie;
    const char* hint;
    TOleBool enabled;
  } buttons[] = {{applet->RefreshButton, "[10105]", OleTrue},
                 {applet->CommitButton, "[10106]", OleFalse},
                 {applet->RollbackButton, "[10107]", OleFalse},
                 {applet->ViewErrorsButton, "[10108]", OleFalse}};
  std::set<int32_t> cookies;
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.hint);
    // A positive cookie means the button was added; an inner applet, which adds none, keeps 0. The
    // state queries below are keyed by it.
    ASSERT_GT(button.cookie, 0);
    cookies.insert(button.cookie);
    EXPECT_EQ(applet->GetToolbarButtonVisibleState(button.cookie), OleTrue);
    EXPECT_EQ(applet->GetToolbarButtonEnabledState(button.cookie), button.enabled);
    EXPECT_EQ(applet->GetToolbarButtonDownState(button.cookie), OleFalse);
    EXPECT_EQ(applet->GetToolbarButtonHint(button.cookie), QString::fromLatin1(button.hint));
  }
  // A set drops duplicates, so four entries prove that no two buttons share a cookie.
  EXPECT_EQ(cookies.size(), 4u);
  // The texts behind the hints and the bitmaps are the library's own resources.
  for (const auto& [id, text] : std::vector<std::pair<int32_t, QString>>{{10105, QStringLiteral("Refresh Data")},
                                                                        {10106, QStringLiteral("Save Data Changes")},
                                                                        {10107, QStringLiteral("Undo All")},
                                                                        {10108, QStringLiteral("View Warnings/Errors")}})
    EXPECT_EQ(ModuleString(id), text);
  for (const char* name : {"COVBMP_CMN_REFRESHDATA", "COVBMP_CMN_COMMITDATA", "COVBMP_CMN_ROLLBACKDATA",
                           "COVBMP_CMN_VIEW_DATA_ERRORS"})
    EXPECT_FALSE(TFormServicesDouble::ModuleBitmap(QString::fromLatin1(name)).isNull()) << name;
}

TEST_F(DataAppletFormTest, AppletOnADrillDownPageIsAChildWorkingInTheRootsTransactions) {
  TDemoSitesApplet* root = Sites(QStringLiteral("Sites"));
  // Naming the root as the container is what makes this applet an inner one; no SetParentData is
  // involved.
  TDemoSiteStockApplet* child = SiteStock(QStringLiteral("Stock"), root);

  EXPECT_FALSE(child->IsRootDataAppletForm());
  EXPECT_EQ(IdentityOf(child->GetRootDataAppletForm().get()), Identity(root));
  EXPECT_EQ(IdentityOf(child->GetParentDataAppletForm().get()), Identity(root));
  // The getter is asked before the fields are looked at, so the next check also shows that asking
  // a child does not leave a transaction behind.
  EXPECT_FALSE(child->GetSandboxTransaction());
  EXPECT_FALSE(child->SandboxTransaction || child->ChangeLogTransaction || child->BRTriggerTransaction);
  EXPECT_EQ(child->RefreshButton, 0) << "only the top-most applet adds buttons";
  EXPECT_EQ(IdentityOf(child->GetTopBRTriggerTransaction().get()), IdentityOf(root->BRTriggerTransaction.get()));
  EXPECT_EQ(IdentityOf(child->GetTopChangeLogTransaction().get()), IdentityOf(root->ChangeLogTransaction.get()));
  EXPECT_EQ(IdentityOf(child->Table->Transaction().get()), IdentityOf(root->BRTriggerTransaction.get()));
  EXPECT_TRUE(child->GetTransactionsCanRestart()) << "asked of the root";

  // A data module of the child finds the same through the child's IOVDataSource.
  ComPtr<IOVTransaction> fromSource;
  OleCheck(Intf<IOVDataSource>(child)->Get_BRTriggerTransaction(fromSource));
  EXPECT_EQ(IdentityOf(fromSource.get()), IdentityOf(root->BRTriggerTransaction.get()));

  // The root may answer a particular caller with another transaction.
  ComPtr<IOVTransaction> other(static_cast<IOVTransaction*>(new TOVTransactionInterface));
  // The caller is recognised by its COM identity, since the pointer handed to the callback may be
  // another interface of the same object.
  const ComPtr<IUnknown> childIdentity = Identity(child);
  // An empty result means no special answer, and the root falls back to its own BR trigger. So the
  // child gets the other transaction while the root, asking for itself, still gets its own.
  root->ByCaller = [&](IUnknown* caller) {
    return IdentityOf(caller) == childIdentity ? other : ComPtr<IOVTransaction>();
  };
  EXPECT_EQ(IdentityOf(child->GetTopBRTriggerTransaction().get()), IdentityOf(other.get()));
  EXPECT_EQ(IdentityOf(root->GetTopBRTriggerTransaction().get()), IdentityOf(root->BRTriggerTransaction.get()));
}

TEST_F(DataAppletFormTest, AttachingAnOuterChildLinksBothSidesOnce) {
  TDemoSitesApplet* parent = Sites(QStringLiteral("Parent"));
  TDemoSitesApplet* child = Sites(QStringLiteral("Child"));
  // These references keep the child's transactions alive after it lets go of them, so their event
  // handlers can still be inspected after the attach.
  ComPtr<IOVTransaction> ownSandbox = child->SandboxTransaction, ownBRTrigger = child->BRTriggerTransaction;
  ASSERT_TRUE(ownSandbox);
  child->RootWhenParentChanged.clear();

  child->SetParentData(ParentData(parent).get());

  TOVConnections* childLinks = ConnectionsOf(child);
  TOVConnections* parentLinks = ConnectionsOf(parent);
  ASSERT_EQ(childLinks->Count(), 1);
  ASSERT_EQ(parentLinks->Count(), 1);
  // Find gives a positive cookie for a connected interface. Each side is looked up by the
  // interface the other one keeps: the child holds the parent's IOVParentData, the parent holds
  // the child's IOVChildData.
  EXPECT_GT(childLinks->Find(ParentData(parent).get()), 0);
  EXPECT_GT(parentLinks->Find(ChildData(child).get()), 0);
  EXPECT_EQ(SinkCount(Identity(child).get(), uuidof<IOVParentData>()), 1);
  EXPECT_EQ(SinkCount(Identity(parent).get(), uuidof<IOVChildData>()), 1);
  // One entry means the child was told once, and false means that it was no longer a root at that
  // moment.
  EXPECT_EQ(child->RootWhenParentChanged, std::vector<bool>{false});
  EXPECT_EQ(IdentityOf(child->GetRootDataAppletForm().get()), Identity(parent));
  // Its own transactions went, unregistered first; it works in the parent's.
  EXPECT_FALSE(child->SandboxTransaction || child->ChangeLogTransaction || child->BRTriggerTransaction);
  EXPECT_FALSE(ProxyOf(ownSandbox.get()).HasEventHandlers());
  EXPECT_FALSE(ProxyOf(ownBRTrigger.get()).HasEventHandlers());
  EXPECT_TRUE(child->GetTopLevelTransactions().isEmpty());
  EXPECT_EQ(IdentityOf(child->GetTopBRTriggerTransaction().get()), IdentityOf(parent->BRTriggerTransaction.get()));

  // The same parent again changes nothing.
  OleCheck(ChildData(child)->Set_ParentData(OleVariant(static_cast<IDispatch*>(ParentData(parent).get()))));
  EXPECT_EQ(child->RootWhenParentChanged.size(), 1u);
  EXPECT_EQ(childLinks->Count(), 1);
  EXPECT_EQ(SinkCount(Identity(parent).get(), uuidof<IOVChildData>()), 1);

  // Null detaches: the child is a root again, with transactions of its own when asked. (It hears of the
  // change twice: from the parent's unadvise and from the detach itself.)
  OleCheck(ChildData(child)->Set_ParentData(OleVariant::Null()));
  OleVariant parentData;
  OleCheck(ChildData(child)->Get_ParentData(parentData));
  // An empty variant and one holding a null interface both count as having no parent.
  EXPECT_TRUE(VarIsClear(parentData) || !parentData.ToUnknown());
  EXPECT_TRUE(child->IsRootDataAppletForm());
  // The first false is left from the attach; the two trues come from the detach.
  EXPECT_EQ(child->RootWhenParentChanged, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(childLinks->Count(), 0);
  EXPECT_EQ(parentLinks->Count(), 0);
  EXPECT_EQ(SinkCount(Identity(parent).get(), uuidof<IOVChildData>()), 0);
  // The getter is called rather than the field read, because a root that lost its transactions
  // makes new ones on request.
  ASSERT_TRUE(child->GetBRTriggerTransaction());
  EXPECT_NE(IdentityOf(child->GetBRTriggerTransaction().get()), IdentityOf(parent->BRTriggerTransaction.get()));
}

TEST_F(DataAppletFormTest, GivingARootAParentTellsItsWholeSubtree) {
  TDemoSitesApplet* parent = Sites(QStringLiteral("Parent"));
  TDemoSitesApplet* child = Sites(QStringLiteral("Child"));
  TDemoSiteStockApplet* grandChild = SiteStock(QStringLiteral("Stock"), child);
  grandChild->Notifications.clear();

  child->SetParentData(ParentData(parent).get());

  EXPECT_EQ(grandChild->Notifications, QStringList{COVParentDataAppletChangedNotification});
  // The grandchild's container is still the child; its root is found by going on from there
  // through the new outer link to the parent.
  EXPECT_EQ(IdentityOf(grandChild->GetRootDataAppletForm().get()), Identity(parent));
}

TEST_F(DataAppletFormTest, AnAppletWithoutASessionIsNotMade) {
  // The document is unregistered while its session pointer is still set, since the call goes
  // through that pointer.
  document->Session->UnregisterEventHandler(document);
  document->Session.Reset();

  EXPECT_THROW(Sites(QStringLiteral("Sites")), Exception);
  // The failed construction must not leave a half-made applet registered in the view under its
  // name.
  EXPECT_FALSE(Intf(view)->FindContained(QStringLiteral("Sites")));
}

TEST_F(DataAppletFormTest, CleanUpDetachesEveryChildAsARoot) {
  TDemoSitesApplet* parent = Sites(QStringLiteral("Parent"));
  TDemoSitesApplet* first = Sites(QStringLiteral("First"));
  TDemoSitesApplet* second = Sites(QStringLiteral("Second"));
  first->SetParentData(ParentData(parent).get());
  second->SetParentData(ParentData(parent).get());
  ASSERT_EQ(ConnectionsOf(parent)->Count(), 2);
  // Attaching has already recorded a false for each child; without clearing, the single true
  // expected below would not stand alone.
  first->RootWhenParentChanged.clear();
  second->RootWhenParentChanged.clear();

  // Called directly instead of closing the parent, so that the parent survives and its own side of
  // the links can be checked too.
  OleCheck(ParentData(parent)->CleanUp());

  for (TDemoSitesApplet* child : {first, second}) {
    SCOPED_TRACE(child->ContainedFormName.toStdString());
    EXPECT_EQ(child->RootWhenParentChanged, std::vector<bool>{true});
    EXPECT_TRUE(child->IsRootDataAppletForm());
    EXPECT_EQ(ConnectionsOf(child)->Count(), 0);
  }
  EXPECT_EQ(ConnectionsOf(parent)->Count(), 0);
  EXPECT_EQ(SinkCount(Identity(parent).get(), uuidof<IOVChildData>()), 0);
  // A cookie is the number by which a connection is dropped. No log line may mention one after
  // both ends of two links have been taken apart.
  EXPECT_TRUE(std::none_of(services->Logged.begin(), services->Logged.end(),
                           [](const auto& entry) { return entry.second.contains(QStringLiteral("Cookie")); }));
}

TEST_F(DataAppletFormTest, ClosingAParentLeavesItsChildARoot) {
  TDemoSitesApplet* parent = Sites(QStringLiteral("Parent"));
  // In a view of its own: the parent's view goes with its last applet.
  auto* otherView = Make<TDataAppletView>(QStringLiteral("Other view"), Intf(document).get());
  TDemoSitesApplet* child = Sites(QStringLiteral("Child"), otherView);
  child->SetParentData(ParentData(parent).get());
  child->RootWhenParentChanged.clear();

  // The parent is not used after this; every later check goes through the child, which has to have
  // dropped its end of the link.
  Close(parent);

  EXPECT_EQ(child->RootWhenParentChanged, std::vector<bool>{true});
  EXPECT_TRUE(child->IsRootDataAppletForm());
  EXPECT_EQ(ConnectionsOf(child)->Count(), 0);
  ASSERT_TRUE(child->GetBRTriggerTransaction()) << "a root again, it makes its own";
}

TEST_F(DataAppletFormTest, OnlyTheTopMostAppletCanBeReparented) {
  TDemoSitesApplet* root = Sites(QStringLiteral("Sites"));
  TDemoSiteStockApplet* inner = SiteStock(QStringLiteral("Stock"), root);
  TDemoSitesApplet* other = Sites(QStringLiteral("Other"));
  services->Logged.clear();

  // The refusal is a log entry and not an exception: the call returns, the inner applet keeps its
  // container as parent, and the other applet gains no connection.
  inner->SetParentData(ParentData(other).get());

  ASSERT_EQ(services->Logged.size(), 1u);
  EXPECT_EQ(services->Logged[0].first, 2);
  EXPECT_EQ(services->Logged[0].second,
            QStringLiteral("TDemoSiteStockApplet: Cannot set the ParentData property of an inner applet"));
  EXPECT_EQ(IdentityOf(inner->GetParentDataAppletForm().get()), Identity(root));
  EXPECT_EQ(ConnectionsOf(other)->Count(), 0);
}

TEST_F(DataAppletFormTest, ReadOnlyModeReachesTheTransactionsOfTheRootOnly) {
  TDemoSitesApplet* root = Sites(QStringLiteral("Sites"));
  TDemoSitesApplet* outer = Sites(QStringLiteral("Outer"));
  outer->SetParentData(ParentData(root).get());
  // Taken from the root alone, because the outer applet gave up its own transactions when it was
  // attached.
  const std::vector<IOVTransaction*> transactions = {
      root->SandboxTransaction.get(), root->ChangeLogTransaction.get(), root->BRTriggerTransaction.get()};
  for (IOVTransaction* transaction : transactions) ASSERT_FALSE(transaction->Get_ReadOnly());

  // The outer applet takes the mode for itself, but the transactions it works in belong to the
  // root and stay writable.
  outer->SetReadOnlyApplet(true);
  EXPECT_TRUE(outer->ReadOnlyApplet);
  for (IOVTransaction* transaction : transactions) EXPECT_FALSE(transaction->Get_ReadOnly());

  root->SetReadOnlyApplet(true);
  EXPECT_TRUE(root->ReadOnlyApplet);
  for (IOVTransaction* transaction : transactions) EXPECT_TRUE(transaction->Get_ReadOnly());
}

// Switching isolation on a shown root: the switch ends up showing the mode that the sandbox's read-only
// state gives after the refresh or connect, with the toggle enabled when that is not the mode asked for.
TEST_F(DataAppletFormTest, IsolationSwitchFollowsTheSandboxsReadOnlyAnswer) {
  // In the third case the two results part: sharing is asked for, so the transactions end up not
  // isolated, yet the sandbox answers read-only and the switch shows isolated.
  const struct {
    const char* name;
    bool isolatedFirst;
    bool isolated;
    std::optional<bool> readOnlyAnswer;  // else the data layer's own
    bool shownIsolated;
  } cases[] = {{"isolating", false, true, {}, true},
               {"sharing again", true, false, {}, false},
               {"sharing answered read-only", true, false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets an applet of its own, so no isolation state carries over from the one before.
    TDemoSitesApplet* applet = Sites(QString::fromLatin1(c.name));
    ShowAll(applet);
    ASSERT_TRUE(applet->Shown());
    ASSERT_TRUE(applet->GetIsolationToggleEnabled());
    if (c.isolatedFirst) applet->SetIsolated(true);
    ASSERT_EQ(applet->SandboxTransaction->Get_Isolated(), c.isolatedFirst);
    // Set after the preparing switch, so a prescribed answer affects just the switch under test.
    // An empty value leaves the answer to the data layer.
    applet->ReadOnlyAfterIsolation = c.readOnlyAnswer;

    applet->SetIsolated(c.isolated);

    for (IOVTransaction* transaction : {applet->SandboxTransaction.get(), applet->ChangeLogTransaction.get(),
                                        applet->BRTriggerTransaction.get()})
      EXPECT_EQ(transaction->Get_Isolated(), c.isolated);
    EXPECT_TRUE(applet->SandboxTransaction->Get_Connected());
    EXPECT_EQ(applet->GetIsolated(), c.shownIsolated);
    EXPECT_TRUE(applet->GetIsolationToggleEnabled());
    // Whatever the switch did to the busy count has to be undone by the time it returns, or the
    // form would stay busy.
    EXPECT_EQ(applet->BusyCount, 0);
  }
}

}  // namespace

// The events of data applets in a view of a scenario document: the data
// layer's events on the root's transactions and what the tree hears of them,
// the document's class and signal notifications, and the broadcasts that
// refresh a document and reattach outer children.

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include "data/OVDataSet_CO_Session.h"
#include "foundation/OVIntegerList_UNT.h"
#include "platform/registry/Registry.h"
#include "tests/osframework/DataAppletFixture.h"

namespace {

// Logs the hooks it runs as "Name:Hook" into a log shared by the tree.
class TEventsApplet : public TOVDataAppletForm {
  OV_CLASS(TEventsApplet, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;

  // The entry is written before the base runs. When a child's entry comes ahead of its parent's,
  // the child was therefore called first and not from inside the parent's base method.
  void TransactionRefreshed() override {
    Heard(QStringLiteral("Refreshed"));
    TOVDataAppletForm::TransactionRefreshed();
  }
  void TransactionBeforeRefreshed() override { Heard(QStringLiteral("BeforeRefreshed")); }
  // The base answers first, then the test's answer is applied. Answer can turn allow to false or
  // throw, but it does not turn a refusal by the base back into true.
  void TransactionIsCommiting(bool& allow) override {
    TOVDataAppletForm::TransactionIsCommiting(allow);
    Heard(QStringLiteral("Commiting"));
    Answer(allow);
  }
  void TransactionIsRollingBack(bool& allow) override {
    TOVDataAppletForm::TransactionIsRollingBack(allow);
    Heard(QStringLiteral("RollingBack"));
    Answer(allow);
  }
  void TransactionRollbackCompleted() override { Heard(QStringLiteral("RolledBack")); }
  void TransactionReadOnlyChanged() override { Heard(QStringLiteral("ReadOnlyChanged")); }
  void ParentDataAppletChanged() override {
    Heard(QStringLiteral("ParentChanged"));
    TOVDataAppletForm::ParentDataAppletChanged();
  }
  void SignalRaised(int32_t signalID) override { Heard(QStringLiteral("SignalRaised %1").arg(signalID)); }
  void SignalChanged(int32_t signalID) override { Heard(QStringLiteral("SignalChanged %1").arg(signalID)); }
  void Refresh() override {
    Heard(QStringLiteral("Refresh"));
    TOVDataAppletForm::Refresh();
  }
  // The base is not called, so no error dialog opens in these tests; the log entry stands for it.
  void ShowTransactionErrors() override { Heard(QStringLiteral("ShowErrors")); }
  // The list holds just what the test put in UsedClasses. The applet keeps the built list in
  // ClassesUsed, so a test that changes UsedClasses must also reset that.
  void BuildClassesUsedList(TOVSortedIntegerList& list) override {
    for (int32_t classID : UsedClasses) list.Add(classID);
  }

  // Allow leaves the base's answer as it is, Refuse sets it to false, and Raise throws after the
  // hook has been logged, so a failing applet still shows up among those asked.
  enum TAnswer { Allow, Refuse, Raise };
  QString Tag;
  // Null until the fixture sets it, which means hooks that run while the form is being made leave
  // no entry.
  QStringList* Log = nullptr;
  TAnswer Answers = Allow;
  std::vector<int32_t> UsedClasses;

 private:
  void Heard(const QString& hook) {
    if (Log) *Log << Tag + u':' + hook;
  }
  void Answer(bool& allow) {
    if (Answers == Refuse) allow = false;
    if (Answers == Raise) throw Exception(QStringLiteral("The edit cannot be posted."));
  }
};

const TFormResourceRegistration eventsAppletResource(TEventsApplet::StaticClass(), [](TComponent&) {});

// Events are sent from the transaction's own object, as the data layer would send them. The cross
// cast needs a transaction whose class is also a TOVProxyInterface.
TOVProxyInterface& TransactionProxy(IOVTransaction* transaction) { return *dynamic_cast<TOVProxyInterface*>(transaction); }

const QString ContextKey = QStringLiteral("\\Software\\Fennmoor\\Test\\AppletEvents");

class AppletEventsTest : public DataAppletFixture {
 protected:
  // An applet in the view, or nested in another (on its drill-down page).
  TEventsApplet* Applet(const QString& tag, TOVContainerForm* in = nullptr) {
    TEventsApplet* applet = Make<TEventsApplet>(tag, Intf(in ? in : view).get());
    applet->Tag = tag;
    applet->Log = &log;
    return applet;
  }
  static QString InstanceGUIDOf(TOVContainerForm* form) {
    QString guid;
    OleCheck(Intf<IOVContainedForm>(form)->Get_InstanceGUID(guid));
    return guid;
  }
  // Gives the parent's IUnknown, since two interface pointers to one object can differ while its
  // identity does not. A cleared variant means there is no parent and gives null.
  static ComPtr<IUnknown> ParentOf(TOVContainerForm* form) {
    OleVariant parent;
    OleCheck(ChildData(form)->Get_ParentData(parent));
    return VarIsClear(parent) ? ComPtr<IUnknown>() : IdentityOf(parent.ToUnknown().get());
  }
  void Broadcast(const QString& channel, const OleVariant& params) {
    services->SendToChannel(channel, Identity(document).get(), params, false);
  }

  QStringList log;
};

TEST_F(AppletEventsTest, TheChangeLogsEventsReachTheRootAndThenItsTree) {
  TEventsApplet* root = Applet(QStringLiteral("R"));
  TEventsApplet* child = Applet(QStringLiteral("C"), root);
  // Each row names an event, its sender and the exact log it must leave. The order matters: both
  // refresh events reach the child before the root, while a finished rollback reaches the root
  // first. The sandbox and the BR-trigger leave the log empty for the events listed here, and so
  // does a finished commit of the change log.
  const struct {
    int32_t event;
    IOVTransaction* from;
    QStringList heard;
  } cases[] = {
      {COVProxyEventBeforeRefresh, root->ChangeLogTransaction.get(), {"C:BeforeRefreshed", "R:BeforeRefreshed"}},
      {COVProxyEventAfterRefresh, root->ChangeLogTransaction.get(), {"C:Refreshed", "R:Refreshed"}},
      {COVProxyEventAfterRollback, root->ChangeLogTransaction.get(), {"R:RolledBack", "C:RolledBack"}},
      {COVProxyEventBeforeRefresh, root->SandboxTransaction.get(), {}},
      {COVProxyEventAfterRefresh, root->BRTriggerTransaction.get(), {}},
      {COVProxyEventAfterRollback, root->SandboxTransaction.get(), {}},
      {COVProxyEventAfterCommit, root->ChangeLogTransaction.get(), {}},
  };
  for (const auto& c : cases) {
    log.clear();
    TransactionProxy(c.from).SendEvent(c.event);
    EXPECT_EQ(log, c.heard) << "event " << c.event << " from " << c.from->Get_UniqueID();
  }
}

TEST_F(AppletEventsTest, AChildThatRefusesStopsTheCommitAndItsOwnChildrenAreNotAsked) {
  TEventsApplet* root = Applet(QStringLiteral("R"));
  TEventsApplet* child = Applet(QStringLiteral("C"));
  // The child is attached from outside through its parent data, while the grandchild is nested in
  // the child's form. The walk down the tree is thus tested over both kinds of link.
  child->SetParentData(ParentData(root).get());
  TEventsApplet* grandChild = Applet(QStringLiteral("G"), child);
  ASSERT_EQ(ParentOf(grandChild), Identity(child));
  // The question goes from the root downwards and ends at the first refusal. If C refuses, the log
  // is R, C and G is not reached; if G refuses, all three were asked; if R refuses, R is alone.
  // The rollback row shows the same stop for the other event.
  const struct {
    TEventsApplet* answering;
    TEventsApplet::TAnswer answer;
    bool rollback;
    bool goesOn;
    QStringList asked;
  } cases[] = {
      {child, TEventsApplet::Allow, false, true, {"R:Commiting", "C:Commiting", "G:Commiting"}},
      {child, TEventsApplet::Refuse, false, false, {"R:Commiting", "C:Commiting"}},
      {grandChild, TEventsApplet::Refuse, false, false, {"R:Commiting", "C:Commiting", "G:Commiting"}},
      {root, TEventsApplet::Refuse, false, false, {"R:Commiting"}},
      {child, TEventsApplet::Refuse, true, false, {"R:RollingBack", "C:RollingBack"}},
      // A check that fails stops the commit too; the root reports it.
      {child, TEventsApplet::Raise, false, false, {"R:Commiting", "C:Commiting"}},
  };
  for (const auto& c : cases) {
    // Answers outlast a row, so all three are put back to Allow before one applet gets its answer.
    for (TEventsApplet* applet : {root, child, grandChild}) applet->Answers = TEventsApplet::Allow;
    c.answering->Answers = c.answer;
    log.clear();
    browser->Reports.clear();
    // The sender passes true by reference and the receiver turns it to false to stop the
    // operation; reading it afterwards is how the sender learns the outcome.
    OleVariant goOn = true;
    TransactionProxy(root->ChangeLogTransaction.get())
        .SendEvent(c.rollback ? COVProxyEventBeforeRollback : COVProxyEventBeforeCommit, goOn);
    EXPECT_EQ(goOn.ToBool(), c.goesOn) << c.answering->Tag.toStdString() << ' ' << c.answer;
    EXPECT_EQ(log, c.asked) << c.answering->Tag.toStdString() << ' ' << c.answer;
    // A plain refusal is silent. Just the Raise row leaves a report in the browser, and exactly
    // one although the exception started in a child.
    EXPECT_EQ(browser->Reports.size(), c.answer == TEventsApplet::Raise ? 1u : 0u);
  }
  // The sandbox's and the BR-trigger's own before-commit events ask nobody.
  log.clear();
  // The child still has the Raise answer of the last row, so the commit fails when the change log
  // asks. One R and one C entry show that the tree was asked once, not again for each transaction
  // involved.
  EXPECT_FALSE(root->SandboxTransaction->Commit(false, false)) << "the child still refuses";
  EXPECT_EQ(log, (QStringList{"R:Commiting", "C:Commiting"}));
}

TEST_F(AppletEventsTest, ViewErrorsFollowsTheErrorCountAndOpensTheDialogOnlyForRealErrors) {
  TEventsApplet* root = Applet(QStringLiteral("R"));
  ShowAll(root);
  ComPtr<IOVTransaction> sandbox = root->SandboxTransaction;
  const auto viewErrors = [&] { return root->GetToolbarButtonEnabledState(root->ViewErrorsButton) == OleTrue; };
  ASSERT_FALSE(viewErrors());

  // The second argument separates the two kinds: 0 adds a warning, which enables the button but
  // opens nothing, and 1 adds a real error.
  sandbox->AddError(1, 0, OleVariant::Null(), true);
  EXPECT_TRUE(viewErrors());
  EXPECT_EQ(log, QStringList{}) << "warnings only: no dialog";
  // The dialog belongs to the step from disabled to enabled. The warning has already taken that
  // step, so this real error is added without a dialog.
  sandbox->AddError(2, 1, OleVariant::Null(), true);
  EXPECT_TRUE(viewErrors());
  EXPECT_EQ(log, QStringList{}) << "the button was enabled already";

  // Clearing disables the button again, so the next error is once more the first one. It is added
  // to the BR-trigger and still enables the button and opens the dialog.
  EXPECT_TRUE(sandbox->ClearErrors(true));
  EXPECT_FALSE(viewErrors());
  root->BRTriggerTransaction->AddError(3, 1, OleVariant::Null(), true);
  EXPECT_TRUE(viewErrors()) << "the tree's errors count on the sandbox";
  EXPECT_EQ(log, QStringList{"R:ShowErrors"});
}

TEST_F(AppletEventsTest, ReadOnlyEventsChangeTheStateAndTellTheTreeOnlyOnAChange) {
  TEventsApplet* root = Applet(QStringLiteral("R"));
  TEventsApplet* child = Applet(QStringLiteral("C"), root);
  IOVTransaction* sandbox = root->SandboxTransaction.get();
  // The log is emptied before each event, so a check after send sees what that one event caused.
  const auto send = [&](IOVTransaction* from, bool readOnly) {
    log.clear();
    OleVariant data = readOnly;
    TransactionProxy(from).SendEvent(COVProxyEventReadOnlyChanged, data);
  };

  // While the applet is being made the state follows without the hook.
  root->Constructed = false;
  send(sandbox, true);
  EXPECT_TRUE(root->GetReadOnlyApplet());
  EXPECT_EQ(log, QStringList{});

  root->Constructed = true;
  // The state is already true from the event during construction, and an equal value is not
  // announced again.
  send(sandbox, true);
  EXPECT_EQ(log, QStringList{}) << "no change";
  send(root->ChangeLogTransaction.get(), false);
  EXPECT_TRUE(root->GetReadOnlyApplet()) << "only the top-level transaction's state counts";
  // This is a real change, from true to false, on the transaction that counts. The root's hook
  // runs first, then the child's, and both applets report the new state.
  send(sandbox, false);
  EXPECT_FALSE(root->GetReadOnlyApplet());
  EXPECT_FALSE(child->GetReadOnlyApplet());
  EXPECT_EQ(log, (QStringList{"R:ReadOnlyChanged", "C:ReadOnlyChanged"}));
}

TEST_F(AppletEventsTest, CommitProgressOfTheTopLevelTransactionShowsInTheCaptionBar) {
  TEventsApplet* root = Applet(QStringLiteral("R"));
  ShowAll(root);
  // No commit is running, so the test takes the progress bar itself. A value other than 0 in
  // CommitProgressBar means it is held, and the release at the end must match this call.
  root->CaptureProgressBar(root->CommitProgressBar, false);
  ASSERT_NE(root->CommitProgressBar, 0);
  TOVAppletCaptionBar* bar = view->FindAppletCaptionBar(Intf<IOVContainedForm>(root).get());
  ASSERT_TRUE(bar && bar->ProgressBarVisible());
  const QString before = bar->Caption();

  // The change log is not the root's top-level transaction, so its progress leaves the caption as
  // it was.
  TransactionProxy(root->ChangeLogTransaction.get()).SendEvent(COVProxyEventCommitProgress);
  EXPECT_EQ(bar->Caption(), before);
  TransactionProxy(root->SandboxTransaction.get()).SendEvent(COVProxyEventCommitProgress);
  EXPECT_EQ(bar->Caption(), QStringLiteral("Saving data...")) << "no text of its own, no message";
  // The text is looked up anew at each progress event: the caption changes from the built-in words
  // to this text without the bar being taken again.
  services->Texts[10110] = QStringLiteral("[10110]");
  TransactionProxy(root->SandboxTransaction.get()).SendEvent(COVProxyEventCommitProgress);
  EXPECT_EQ(bar->Caption(), QStringLiteral("[10110]"));
  root->ReleaseProgressBar(root->CommitProgressBar);
}

TEST_F(AppletEventsTest, UpdatesBelowTheChangeLogRefreshAtTheNextDataChange) {
  TEventsApplet* root = Applet(QStringLiteral("R"));
  TEventsApplet* child = Applet(QStringLiteral("C"), root);
  ShowAll(root);  // dirty only once shown
  // Makes a new transaction whose parent is the given one. Whether an applet cares about a report
  // of updates depends on that parent.
  const auto below = [](IOVTransaction* parent) {
    ComPtr<IOVTransaction> transaction(static_cast<IOVTransaction*>(new TOVTransactionInterface));
    transaction->Set_ParentTransaction(parent);
    return transaction;
  };
  ComPtr<IOVTransaction> module = below(root->ChangeLogTransaction.get());
  ComPtr<IOVTransaction> elsewhere = below(root->SandboxTransaction.get());
  // Neither report counts: the first transaction lies below the sandbox and not below the change
  // log, and the second is null. The flag must stay false for both.
  root->OnUpdatesAvailable(elsewhere.get());
  root->OnUpdatesAvailable(nullptr);
  EXPECT_FALSE(root->UpdatesPending);
  // The report sets the flag on the applet that received it. The root is not marked, which is why
  // the data change below refreshes C alone.
  OleCheck(Intf<IOVDataSource>(child)->OnUpdatesAvailable(module.get()));
  EXPECT_TRUE(child->UpdatesPending);

  TransactionProxy(root->BRTriggerTransaction.get()).SendEvent(COVProxyEventDataChanged);
  EXPECT_EQ(log, QStringList{}) << "the BR-trigger's changes do not reach the tree";
  // The change log's data change is what uses up the flag: the waiting applet is refreshed and its
  // flag is cleared.
  TransactionProxy(root->ChangeLogTransaction.get()).SendEvent(COVProxyEventDataChanged);
  EXPECT_EQ(log, QStringList{"C:Refreshed"});
  EXPECT_FALSE(child->UpdatesPending);
  log.clear();
  root->OnUpdatesAvailable(module.get());
  // The first event refreshes the root and clears its flag, so the second one finds nothing
  // waiting and the log has a single entry.
  TransactionProxy(root->ChangeLogTransaction.get()).SendEvent(COVProxyEventDataChanged);
  TransactionProxy(root->ChangeLogTransaction.get()).SendEvent(COVProxyEventDataChanged);
  EXPECT_EQ(log, QStringList{"R:Refreshed"}) << "once per report of updates";
  EXPECT_TRUE(root->GetDirty());
  root->SetDirty(false);  // closes without asking
}

TEST_F(AppletEventsTest, TheDataLayersReportsGoToTheServices) {
  TEventsApplet* root = Applet(QStringLiteral("R"));
  // Making the applet may have traced something already. Emptied here, the list can be checked for
  // exactly one line.
  services->Traced.clear();
  // The data is a pair of level and text. The level is the data layer's own and goes through
  // ConvertDBTraceLevel before it reaches the services. The three reports come from three
  // different transactions, which shows that the applet listens to each of them.
  OleVariant trace = VarArrayOf({int32_t(ovdbtelWarning), QStringLiteral("slow query")});
  TransactionProxy(root->BRTriggerTransaction.get()).SendEvent(COVProxyEventTrace, trace);
  OleVariant line = VarArrayOf({int32_t(ovdbtelError), QStringLiteral("lost lock")});
  TransactionProxy(root->SandboxTransaction.get()).SendEvent(COVProxyEventErrorLine, line);
  // Of these five values the test follows three into the browser's report: the first as exception
  // class, the second as message and the fourth as the class of the failing object.
  OleVariant failure = VarArrayOf({QStringLiteral("EOleException"), QStringLiteral("no server"), int32_t(0),
                                   QStringLiteral("TOVTransactionInterface"), false});
  TransactionProxy(root->ChangeLogTransaction.get()).SendEvent(COVProxyEventSafecallError, failure);

  ASSERT_EQ(services->Traced.size(), 1u);
  EXPECT_EQ(services->Traced[0], std::make_pair(ConvertDBTraceLevel(ovdbtelWarning), QStringLiteral("slow query")));
  ASSERT_FALSE(services->Logged.empty());
  EXPECT_EQ(services->Logged.back(), std::make_pair(ConvertDBTraceLevel(ovdbtelError), QStringLiteral("lost lock")));
  ASSERT_EQ(browser->Reports.size(), 1u);
  EXPECT_EQ(browser->Reports[0].exceptionClass, QStringLiteral("EOleException"));
  EXPECT_EQ(browser->Reports[0].message, QStringLiteral("no server"));
  EXPECT_EQ(browser->Reports[0].objectClass, QStringLiteral("TOVTransactionInterface"));
}

TEST_F(AppletEventsTest, TheDocumentsSignalsReachEveryApplet) {
  TEventsApplet* root = Applet(QStringLiteral("R"));
  Applet(QStringLiteral("C"), root);
  OleVariant signal = int32_t(7);
  // The document is called directly, with no proxy as sender. Each signal runs through the whole
  // tree, root first, before the next one starts.
  document->ProxyEvent(nullptr, COVProxyEventSignalRaised, signal);
  document->ProxyEvent(nullptr, COVProxyEventSignalChanged, signal);
  EXPECT_EQ(log, (QStringList{"R:SignalRaised 7", "C:SignalRaised 7", "R:SignalChanged 7", "C:SignalChanged 7"}));
}

TEST_F(AppletEventsTest, AClassNotificationOnAUsedClassFlashesRefreshButNotWhileCommitting) {
  TEventsApplet* root = Applet(QStringLiteral("R"));
  ShowAll(root);
  const auto id = [&](const char* name) { return document->Session->GetClassID(QString::fromLatin1(name)); };
  const auto notify = [&](int32_t classID) {
    OleVariant changed = classID;
    document->ProxyEvent(nullptr, COVProxyEventClassNotification, changed);
  };
  // A change counts when its class or a broader one is in use. With BO used, a changed BOSite
  // flashes; with BOSite used, a changed BO does not. One match among several used classes is
  // enough, and an empty list matches nothing.
  const struct {
    std::vector<int32_t> used;
    int32_t changed;
    bool flashes;
  } cases[] = {
      {{id("BOSite")}, id("BOSite"), true},
      {{id("BO")}, id("BOSite"), true},
      {{id("BOCalendar"), id("BOSite")}, id("BOSite"), true},
      {{id("BOSite")}, id("BO"), false},
      {{id("BOSite")}, id("BOCalendar"), false},
      {{}, id("BOSite"), false},
  };
  for (const auto& c : cases) {
    root->UsedClasses = c.used;
    // The list is built once and kept, so without this reset later rows would still be judged by
    // the classes of an earlier one.
    root->ClassesUsed.reset();
    notify(c.changed);
    EXPECT_EQ(root->GetNeedsRefreshing(), c.flashes) << c.changed << " after " << c.used.size() << " used";
    EXPECT_EQ(root->RefreshFlashTimer != nullptr, c.flashes);
    // Ends the flashing and drops its timer, so that a following row which expects no timer does
    // not find an old one.
    root->SetNeedsRefreshing(false);
  }
  root->UsedClasses = {id("BOSite")};
  root->ClassesUsed.reset();
  // This is the class that flashed in the first row, so the flag alone makes the difference.
  root->Committing = true;
  notify(id("BOSite"));
  EXPECT_FALSE(root->GetNeedsRefreshing()) << "the commit's own changes";
}

TEST_F(AppletEventsTest, AnAppletLeavesOnlyTheChannelsItJoined) {
  TEventsApplet* top = Applet(QStringLiteral("A"));
  TEventsApplet* nested = Applet(QStringLiteral("N"), top);
  EXPECT_EQ(services->Subscribers(COVRefreshDocumentChannel), 1) << "only the top-most applet";
  // The nested applet closes first. It did not join the refresh channel, so an attempt to leave it
  // would appear in LeftUnjoined.
  Close(nested);
  Close(top);
  EXPECT_EQ(services->Subscribers(COVRefreshDocumentChannel), 0);
  EXPECT_TRUE(services->LeftUnjoined.isEmpty()) << services->LeftUnjoined.join(u' ').toStdString();
}

TEST_F(AppletEventsTest, TheRefreshBroadcastRefreshesTheTopMostAppletsOfThatDocumentOnly) {
  TEventsApplet* first = Applet(QStringLiteral("A"));
  Applet(QStringLiteral("N"), first);
  Applet(QStringLiteral("B"));
  // The document's constructor takes its session from this static member, so it must be set just
  // before each document is made.
  TDemoScenarioDocument::NextSession = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
  auto* otherDocument = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{
      QStringLiteral("Other"), false, Intf(host), QString::fromLatin1(orvane::demo::kScenario)});
  auto* otherView = Make<TDataAppletView>(QStringLiteral("Other view"), Intf(otherDocument).get());
  Applet(QStringLiteral("X"), otherView);

  Broadcast(COVRefreshDocumentChannel, OleVariant(static_cast<IDispatch*>(Intf<IOVDocumentForm>(document).get())));
  // A parameter that is not a document is ignored. Each top-most applet therefore has one Refresh
  // entry in spite of two broadcasts; N is left out as nested and X as part of the other document.
  Broadcast(COVRefreshDocumentChannel, OleVariant(QStringLiteral("not a document")));
  // (A refresh also brings the refresh events of the applet's own transactions.)
  EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral(":Refresh$"))), (QStringList{"A:Refresh", "B:Refresh"}));

  Close(otherDocument);
}

TEST_F(AppletEventsTest, TheContextKeepsTheOuterChildrenThatTheReconnectBroadcastReattachesOnce) {
  TEventsApplet* parent = Applet(QStringLiteral("P"));
  Applet(QStringLiteral("N"), parent);
  TEventsApplet* first = Applet(QStringLiteral("C1"));
  TEventsApplet* second = Applet(QStringLiteral("C2"));
  // These two are outer children, attached through their parent data. N is nested in the parent's
  // form and must not turn up among the saved values.
  for (TEventsApplet* child : {first, second}) child->SetParentData(ParentData(parent).get());
  OleCheck(Intf<IOVContainedForm>(parent)->SaveContext(ContextKey));

  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(ContextKey, false));
  QStringList saved;
  for (const QString& name : registry.GetValueNames())
    if (name.startsWith(QStringLiteral("ChildDataApplet"))) saved << name + u'=' + registry.ReadString(name);
  // The order in which the registry lists its values is not relied on, so the lines are sorted
  // before they are compared.
  saved.sort();
  EXPECT_EQ(saved, (QStringList{QStringLiteral("ChildDataApplet1=") + InstanceGUIDOf(first),
                                QStringLiteral("ChildDataApplet2=") + InstanceGUIDOf(second)}));
  // An applet that is gone is skipped.
  registry.WriteString(QStringLiteral("ChildDataApplet3"), QStringLiteral("{00000000-0000-0000-0000-00000000DEAD}"));
  registry.CloseKey();

  // A new parent loads the context; the broadcast moves the children to it, once.
  TEventsApplet* reloaded = Applet(QStringLiteral("Q"));
  // Loading keeps all three ids, the unknown one included, without looking for the applets; that
  // is left to the broadcast.
  OleCheck(Intf<IOVContainedForm>(reloaded)->LoadContext(ContextKey));
  EXPECT_EQ(reloaded->OuterChildDataApplets.size(), 3);
  Broadcast(COVReconnectChildDataAppletsChannel, OleVariant(QString()));
  EXPECT_EQ(ParentOf(first), Identity(reloaded));
  EXPECT_EQ(ParentOf(second), Identity(reloaded));
  // Once detached, the children stay detached through a second broadcast, which shows that the
  // first one used up the loaded ids. If they were kept, both would be moved back to Q.
  for (TEventsApplet* child : {first, second}) child->SetParentData(nullptr);
  Broadcast(COVReconnectChildDataAppletsChannel, OleVariant(QString()));
  EXPECT_FALSE(ParentOf(first));
  EXPECT_FALSE(ParentOf(second));
}

TEST_F(AppletEventsTest, AFindBroadcastFillsOnlyALiveReplyOfTheSender) {
  TEventsApplet* applet = Applet(QStringLiteral("A"));
  TOVFindAppletCallback reply;
  // The reply lives on the stack, so its address is not sent. The broadcast carries a handle id,
  // and the receiver has to find it in the table before it can write the answer.
  const uint32_t id = THandleTable::Global().Add(&reply, HandleKindFindAppletCallback);
  Broadcast(COVFindDataAppletChannel, VarArrayOf({InstanceGUIDOf(applet), int32_t(id) + 1}));
  Broadcast(COVFindDataAppletChannel, VarArrayOf({InstanceGUIDOf(applet)}));
  EXPECT_FALSE(reply.Applet) << "a foreign id or none is written nowhere";
  Broadcast(COVFindDataAppletChannel, VarArrayOf({InstanceGUIDOf(applet), int32_t(id)}));
  // Removed while the reply still exists, so that no later broadcast can write through the id into
  // a variable that is gone.
  THandleTable::Global().Remove(id);
  EXPECT_EQ(IdentityOf(reply.Applet.get()), Identity(applet));
}

TEST_F(AppletEventsTest, AttachingASubtreeTellsEachOfItsAppletsOnce) {
  TEventsApplet* root = Applet(QStringLiteral("R"));
  TEventsApplet* child = Applet(QStringLiteral("C"));
  TEventsApplet* grandChild = Applet(QStringLiteral("G"));
  grandChild->SetParentData(ParentData(child).get());
  Applet(QStringLiteral("H"), grandChild);
  // The attachments above have logged their own changes, which must not be counted with the one
  // tested here.
  log.clear();

  // The news runs down from the moved applet through attached and nested children alike, once
  // each. The root gains a child but its own parent is the same, so it has no entry.
  child->SetParentData(ParentData(root).get());
  EXPECT_EQ(log, (QStringList{"C:ParentChanged", "G:ParentChanged", "H:ParentChanged"}));
}

}  // namespace

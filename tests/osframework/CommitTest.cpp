// Commit, rollback and refresh of demo data applets in a view of a scenario
// document over the small demo database: the transaction buttons and their
// states, the dirty state of a tree, the save and close of the container,
// the flashing refresh button, and a conflict between two sessions.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <functional>

#include "framework/OVViewForm_FRM.h"
#include "osframework/OVErrorDialog_FRM.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "tests/osframework/DataAppletFixture.h"

namespace {

// A sites applet that also handles its transactions' events as every data
// applet does, telling the test of each first.
class TCommitSitesApplet : public TDemoSitesApplet {
  OV_CLASS(TCommitSitesApplet, TDemoSitesApplet)
 public:
  using TDemoSitesApplet::TDemoSitesApplet;
  // The test's function runs before either base handler, so it sees the applet as it was before
  // this event took effect.
  void ProxyEvent(IOVProxy* proxy, int32_t eventType, OleVariant& data) override {
    if (OnProxyEvent) OnProxyEvent(eventType);
    TDemoSitesApplet::ProxyEvent(proxy, eventType, data);
    TOVDataAppletForm::ProxyEvent(proxy, eventType, data);
  }
  // An applet may refuse a commit of the root's transactions.
  void TransactionIsCommiting(bool& allow) override {
    // The base may already have refused. RefuseCommit can only add a refusal, so with the flag off
    // the base's answer stands.
    TDemoSitesApplet::TransactionIsCommiting(allow);
    if (RefuseCommit) allow = false;
  }
  std::function<void(int32_t eventType)> OnProxyEvent;
  bool RefuseCommit = false;
};
// The sites applet's resource makes its components.
const TFormResourceRegistration commitSitesResource(TCommitSitesApplet::StaticClass(), [](TComponent&) {});

const QString kDescription = QStringLiteral("description");

class CommitTest : public DataAppletFixture {
 protected:
  // An applet left dirty closes without saving.
  void TearDown() override {
    // The hook answers No for as long as it exists, so it must still be in scope while the base
    // class closes the forms. Otherwise an applet left dirty would wait for an answer to its save
    // question.
    TModalDialogHookScope noSave([](const TModalDialog&) { return int(mrNo); });
    DataAppletFixture::TearDown();
  }
  // A shown sites applet with its table open.
  TCommitSitesApplet* ShownSites(const QString& name, TOVContainerForm* in = nullptr) {
    auto* applet = Make<TCommitSitesApplet>(name, Intf(in ? in : view).get());
    // A container given by the test has not been shown yet. It comes before the applet, and the
    // table opens last, because an applet ignores dirtiness until it has been shown.
    if (in) in->Show();
    ShowAll(applet);
    applet->Table->Open();
    return applet;
  }
  // Edits the first site's description, as a user in a grid would, and
  // waits for the applet to hear of it.
  static void EditFirstSite(TDemoDataApplet* applet, const QString& description) {
    // The applet hears of the change through events, so the helper pumps messages for at most 2000
    // ms. It does not check the result: a caller that depends on the dirty state must test it.
    applet->Table->First();
    applet->Table->Edit();
    applet->Table->FieldByName(kDescription)->SetAsString(description);
    applet->Table->Post();
    PumpUntil([&] { return applet->GetDirty(); }, 2000);
  }
  static QString FirstSiteDescription(TDemoDataApplet* applet) {
    applet->Table->First();
    return applet->Table->FieldByName(kDescription)->AsString();
  }
  // Gives null when the applet has no toolbar in the view or the cookie does not lead to a speed
  // button.
  TSpeedButton* ToolbarButton(TOVContainedForm* applet, int32_t cookie) {
    TOVAppletToolbar* toolbar = view->FindAppletToolbar(Intf<IOVContainedForm>(applet).get());
    return toolbar ? dynamic_cast<TSpeedButton*>(toolbar->FindButton(cookie)) : nullptr;
  }
  // Refresh, commit and rollback as the toolbar shows them.
  std::vector<bool> States(TOVDataAppletForm* applet) {
    std::vector<bool> states;
    for (int32_t cookie : {applet->RefreshButton, applet->CommitButton, applet->RollbackButton})
      states.push_back(applet->GetToolbarButtonEnabledState(cookie) == OleTrue);
    return states;
  }
  // A failed ASSERT leaves this helper but not the test that called it. The click is a real mouse
  // event, so the button must be enabled, and the pump afterwards lets queued work finish.
  void Click(TOVDataAppletForm* applet, int32_t cookie) {
    TSpeedButton* button = ToolbarButton(applet, cookie);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
};

// In the order of States: refresh, commit, rollback. A clean applet can refresh but has nothing to
// save or undo, and a dirty one is the exact opposite.
const std::vector<bool> kClean{true, false, false}, kDirty{false, true, true};

TEST_F(CommitTest, CleanAppletOffersRefreshAndAnEditOffersSaveAndUndo) {
  TCommitSitesApplet* applet = ShownSites(QStringLiteral("Sites"));
  EXPECT_EQ(States(applet), kClean);
  EXPECT_FALSE(applet->GetDirty());

  EditFirstSite(applet, QStringLiteral("edited"));
  EXPECT_TRUE(applet->GetDirty()) << "the data change of the applet's transaction";
  EXPECT_EQ(States(applet), kDirty);
  EXPECT_EQ(applet->GetToolbarButtonHint(applet->CommitButton), QStringLiteral("[10106]"));
}

TEST_F(CommitTest, SaveCommitsTheSandboxWithTheProgressBarAndClearsDirty) {
  TCommitSitesApplet* applet = ShownSites(QStringLiteral("Sites"));
  EditFirstSite(applet, QStringLiteral("saved"));
  std::vector<bool> barShownAtProgress;
  // Progress events arrive while the commit is running, the one time at which the bar can be seen;
  // after the click it is already released.
  applet->OnProxyEvent = [&](int32_t eventType) {
    if (eventType != COVProxyEventCommitProgress) return;
    TOVAppletCaptionBar* bar = view->FindAppletCaptionBar(Intf<IOVContainedForm>(applet).get());
    barShownAtProgress.push_back(bar && bar->ProgressBarVisible());
  };

  Click(applet, applet->CommitButton);

  EXPECT_FALSE(applet->GetDirty());
  EXPECT_EQ(States(applet), kClean);
  // Checked first, because all_of is true for an empty list and would pass if no progress had been
  // reported.
  EXPECT_FALSE(barShownAtProgress.empty()) << "the commit reports its progress";
  EXPECT_TRUE(std::all_of(barShownAtProgress.begin(), barShownAtProgress.end(), [](bool shown) { return shown; }));
  EXPECT_FALSE(applet->GetBusy());
  EXPECT_EQ(applet->CommitProgressBar, 0) << "released";
  // Another applet's new sandbox sees the change on the scenario.
  TCommitSitesApplet* other = ShownSites(QStringLiteral("Other"));
  // The other applet has transactions of its own, so it can see the text only if the commit went
  // beyond the first applet's sandbox.
  EXPECT_EQ(FirstSiteDescription(other), QStringLiteral("saved"));
}

TEST_F(CommitTest, UndoAsksAndRollsBackOnlyOnYes) {
  TCommitSitesApplet* applet = ShownSites(QStringLiteral("Sites"));
  const QString original = FirstSiteDescription(applet);
  EditFirstSite(applet, QStringLiteral("undone"));
  services->Texts[10109] = QStringLiteral("Are you sure you want to undo all your modifications?");
  QStringList asked;
  // The hook reads this variable by reference, so changing it to mrYes below is enough for the
  // second click.
  int answer = mrNo;
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    asked << dialog.Text;
    return answer;
  });

  Click(applet, applet->RollbackButton);
  EXPECT_EQ(asked, QStringList{QStringLiteral("Are you sure you want to undo all your modifications?")});
  EXPECT_TRUE(applet->GetDirty()) << "No changes nothing";
  EXPECT_EQ(FirstSiteDescription(applet), QStringLiteral("undone"));

  answer = mrYes;
  // On Yes the rollback runs: a second question was asked, the applet is clean and its buttons are
  // back to refresh alone.
  Click(applet, applet->RollbackButton);
  EXPECT_EQ(asked.size(), 2);
  EXPECT_FALSE(applet->GetDirty());
  EXPECT_EQ(States(applet), kClean);
  applet->Table->Refresh();
  EXPECT_EQ(FirstSiteDescription(applet), original);
  EXPECT_EQ(ModuleString(10109), QStringLiteral("Are you sure you want to undo all your modifications?"));
  EXPECT_EQ(ModuleString(10110), QStringLiteral("Saving data..."));
}

TEST_F(CommitTest, PendingEditsArePostedBeforeACommitAndCancelledBeforeARollback) {
  TCommitSitesApplet* applet = ShownSites(QStringLiteral("Sites"));
  const QString original = FirstSiteDescription(applet);
  // The edit is deliberately left without a Post, and the applet is dirty from this moment on,
  // before a field has changed.
  applet->Table->Edit();
  EXPECT_TRUE(applet->GetDirty()) << "editing starts the transaction's data change";
  applet->Table->FieldByName(kDescription)->SetAsString(QStringLiteral("posted by the commit"));

  // The pending record is posted first. Without that step the new text would not be part of what
  // is committed, and the other applet below would not find it.
  applet->Commit();

  EXPECT_EQ(applet->Table->State(), dsBrowse);
  EXPECT_FALSE(applet->GetDirty());
  EXPECT_EQ(FirstSiteDescription(ShownSites(QStringLiteral("Other"))), QStringLiteral("posted by the commit"));

  applet->Table->Edit();
  applet->Table->FieldByName(kDescription)->SetAsString(QStringLiteral("cancelled"));
  // Here the pending record is cancelled instead, so the table is browsing again and shows the
  // text of the earlier commit.
  applet->Rollback();
  EXPECT_EQ(applet->Table->State(), dsBrowse);
  EXPECT_FALSE(applet->GetDirty());
  EXPECT_EQ(FirstSiteDescription(applet), QStringLiteral("posted by the commit"));
  // Guards the checks above: had the record held this text from the start, they would prove
  // nothing.
  EXPECT_NE(original, QStringLiteral("posted by the commit"));
}

TEST_F(CommitTest, RefreshGoesToTheRootsSandboxUnlessTheRootIsBusyAndClosingCommitsDoNotRefresh) {
  TCommitSitesApplet* root = ShownSites(QStringLiteral("Sites"));
  TDemoSiteStockApplet* child = SiteStock(QStringLiteral("Stock"), root);
  const int32_t sandbox = root->SandboxTransaction->Get_UniqueID();
  // Counts the finished refreshes of the root's sandbox alone, then empties the list, so each call
  // covers the time since the call before. A match adds 1 and any other event 0.
  auto sandboxRefreshes = [&] {
    int count = 0;
    for (const TDemoProxyEvent& event : root->Events)
      count += event.UniqueID == sandbox && event.EventType == COVProxyEventAfterRefresh;
    root->Events.clear();
    return count;
  };
  // Throws away what opening the two applets has recorded.
  sandboxRefreshes();

  child->Refresh();
  EXPECT_EQ(sandboxRefreshes(), 1);
  // The request comes from the child, but it is the root's busy state that holds it back. It is
  // dropped and not kept for later: the count is still 0 after EndBusy.
  root->StartBusy();
  child->Refresh();
  root->EndBusy();
  EXPECT_EQ(sandboxRefreshes(), 0) << "not while the root is busy";

  EditFirstSite(root, QStringLiteral("committed"));
  root->Commit();
  EXPECT_EQ(sandboxRefreshes(), 1);
  EditFirstSite(root, QStringLiteral("committed while closing"));
  // With this flag a commit still saves and clears the dirty state but leaves out the refresh, so
  // the count is 0 where the commit before gave 1. It is reset by hand because the form stays open
  // here.
  root->WillClose = true;
  root->Commit();
  root->WillClose = false;
  EXPECT_FALSE(root->GetDirty());
  EXPECT_EQ(sandboxRefreshes(), 0);
}

TEST_F(CommitTest, DisabledButtonsKeepRefreshOnlyInModeOne) {
  TCommitSitesApplet* root = ShownSites(QStringLiteral("Sites"));
  TDemoSiteStockApplet* child = SiteStock(QStringLiteral("Stock"), root);
  const std::vector<bool> allOff{false, false, false};
  // Mode 1 differs from mode 0 in the clean row only, where refresh stays on. When the applet is
  // dirty, refresh is off already, so both modes turn off everything.
  const struct {
    const char* what;
    int32_t mode;
    bool dirty;
    std::vector<bool> states;
  } cases[] = {{"mode 1, clean", 1, false, kClean},
               {"mode 1, dirty", 1, true, allOff},
               {"mode 0, clean", 0, false, allOff},
               {"mode 0, dirty", 0, true, allOff}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    root->SetDirty(c.dirty);
    child->DisableTransactionButtons(c.mode);  // asked of the top-most applet
    EXPECT_EQ(States(root), c.states);
    // Enabling works the states out again from the dirty state, which is why each row ends in
    // kDirty or kClean and not in what the mode had left.
    child->EnableTransactionButtons();
    EXPECT_EQ(States(root), c.dirty ? kDirty : kClean);
  }
  root->SetDirty(false);
}

TEST_F(CommitTest, CommitOnAChildCommitsTheRootsSandbox) {
  TCommitSitesApplet* root = ShownSites(QStringLiteral("Sites"));
  TDemoSiteStockApplet* child = SiteStock(QStringLiteral("Stock"), root);
  child->Show();
  // The edit is made in the root's table, yet the child reports it and can commit it: dirty state
  // and sandbox both belong to the root.
  EditFirstSite(root, QStringLiteral("from the child"));
  EXPECT_TRUE(child->GetDirty()) << "the root's state";

  child->Commit();

  EXPECT_FALSE(root->GetDirty());
  EXPECT_EQ(States(root), kClean);
  EXPECT_EQ(FirstSiteDescription(ShownSites(QStringLiteral("Other"))), QStringLiteral("from the child"));
}

TEST_F(CommitTest, DirtinessBeforeTheFirstShowIsIgnored) {
  auto* applet = Make<TCommitSitesApplet>(QStringLiteral("Sites"), Intf(view).get());
  // The value is dropped and not stored for later, since the applet is still clean after it has
  // been shown.
  applet->SetDirty(true);
  EXPECT_FALSE(applet->GetDirty());
  ShowAll(applet);
  EXPECT_FALSE(applet->GetDirty());
  EXPECT_EQ(States(applet), kClean) << "computed once visible";
  applet->SetDirty(true);
  EXPECT_TRUE(applet->GetDirty());
  EXPECT_EQ(States(applet), kDirty);
  applet->SetDirty(false);
}

TEST_F(CommitTest, ClosingIsRefusedDuringConstruction) {
  TCommitSitesApplet* applet = ShownSites(QStringLiteral("Sites"));
  applet->Constructed = false;
  bool canClose = true;
  applet->FormCloseQuery(applet, canClose);
  EXPECT_FALSE(canClose);
  // Becomes null when the form is destroyed, so the test can ask whether the applet survived
  // without touching freed memory.
  QPointer<TCommitSitesApplet> alive(applet);
  // The refused close must leave no trace: the form lives on and is not marked as closing, so the
  // second attempt starts afresh and succeeds.
  Close(applet);
  ASSERT_TRUE(alive);
  EXPECT_FALSE(applet->GetIsClosing());

  applet->Constructed = true;
  Close(applet);
  EXPECT_FALSE(alive);
}

// The refresh button's glyph against the library's bitmap of that name.
bool ShowsBitmap(TSpeedButton* button, const char* name) {
  // Both images are brought to one pixel format before they are compared. A bitmap that cannot be
  // found counts as a mismatch, since two null images would otherwise be equal.
  const QImage expected = TFormServicesDouble::ModuleBitmap(QString::fromLatin1(name));
  return !expected.isNull() && button->Glyph().convertToFormat(QImage::Format_ARGB32) ==
                                   expected.convertToFormat(QImage::Format_ARGB32);
}

TEST_F(CommitTest, NeedsRefreshingFlashesTheRefreshButtonUntilRefreshed) {
  TCommitSitesApplet* root = ShownSites(QStringLiteral("Sites"));
  TDemoSiteStockApplet* child = SiteStock(QStringLiteral("Stock"), root);
  TSpeedButton* refresh = ToolbarButton(root, root->RefreshButton);
  ASSERT_TRUE(refresh);
  // Counts timers among the root's components, so a second timer would be noticed even if
  // RefreshFlashTimer pointed to just one of them.
  auto timers = [&] {
    int count = 0;
    for (int i = 0; i < root->ComponentCount(); ++i) count += dynamic_cast<TTimer*>(root->Components(i)) != nullptr;
    return count;
  };
  const int before = timers();

  child->SetNeedsRefreshing(true);  // asked of the top-most applet
  TTimer* timer = root->RefreshFlashTimer;
  ASSERT_TRUE(timer);
  // A repeated request keeps the running timer and does not start another.
  root->SetNeedsRefreshing(true);
  EXPECT_EQ(root->RefreshFlashTimer, timer);
  EXPECT_EQ(timers(), before + 1) << "two requests, one timer";
  EXPECT_TRUE(child->GetNeedsRefreshing());
  EXPECT_EQ(timer->Interval(), 1000u);
  EXPECT_TRUE(timer->Enabled());

  // The glyph runs through four pictures: three flashing ones, then the normal one. The fifth
  // entry shows that it begins again with the first.
  const char* frames[] = {"COVBMP_CMN_NEEDS_REFRESHDATA_1", "COVBMP_CMN_NEEDS_REFRESHDATA_2",
                          "COVBMP_CMN_NEEDS_REFRESHDATA_3", "COVBMP_CMN_REFRESHDATA",
                          "COVBMP_CMN_NEEDS_REFRESHDATA_1"};
  for (const char* frame : frames) {
    // The handler is called directly, so the test need not wait a second for each picture.
    timer->OnTimer()(timer);
    EXPECT_TRUE(ShowsBitmap(refresh, frame)) << frame;
  }

  // A finished refresh removes the timer and also restores the normal glyph. This matters because
  // the last picture shown above was a flashing one.
  root->TransactionRefreshed();
  EXPECT_FALSE(root->RefreshFlashTimer);
  EXPECT_FALSE(child->GetNeedsRefreshing());
  EXPECT_EQ(timers(), before);
  EXPECT_TRUE(ShowsBitmap(refresh, "COVBMP_CMN_REFRESHDATA"));

  root->SetNeedsRefreshing(true);
  EditFirstSite(root, QStringLiteral("dirty"));
  EXPECT_FALSE(root->GetNeedsRefreshing()) << "a dirty root stops flashing";
  root->SetDirty(false);
}

TEST_F(CommitTest, TheSecondOfTwoSessionsCommittingOneRecordGetsTheConflictAndStaysDirty) {
  TCommitSitesApplet* first = ShownSites(QStringLiteral("First"));
  TDemoScenarioDocument::NextSession = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
  auto* otherDocument = TOVForm::Create<TDemoScenarioDocument>(
      TOVDocumentFormArgs{QStringLiteral("Other"), false, Intf(host), QString::fromLatin1(orvane::demo::kScenario)});
  auto* otherView = Make<TDataAppletView>(QStringLiteral("Other view"), Intf(otherDocument).get());
  auto* second = Make<TCommitSitesApplet>(QStringLiteral("Second"), Intf(otherView).get());
  for (TForm* form : std::initializer_list<TForm*>{otherDocument, otherView, second}) form->Show();
  QCoreApplication::processEvents();
  second->Table->Open();
  // The conflict needs two separate sessions; with a shared one the test could not show what it
  // claims.
  ASSERT_NE(IdentityOf(second->GetSession().get()), IdentityOf(first->GetSession().get()));
  services->Texts[10101] = QStringLiteral("Errors");
  QStringList errorDialogs;  // caption: items
  // Answers Cancel to any dialog but records error dialogs only, as caption and number of items,
  // for instance "Errors: 1" for a single error.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    if (auto* errors = dynamic_cast<TOVErrorDialog*>(dialog.Window))
      errorDialogs << errors->Caption() + QStringLiteral(": %1").arg(errors->ErrorListView->ItemCount());
    return mrCancel;
  });

  EditFirstSite(first, QStringLiteral("first"));
  // Both applets change the same record before either commits. The first commit then makes the
  // second applet's copy out of date, which is what its own commit runs into.
  EditFirstSite(second, QStringLiteral("second"));
  first->Commit();
  ASSERT_FALSE(first->GetDirty());
  second->Commit();

  EXPECT_TRUE(second->GetDirty()) << "a failed commit leaves the applet dirty";
  EXPECT_EQ(States(second), kDirty);
  EXPECT_GT(second->SandboxTransaction->Get_ErrorCount(), 0) << "the conflict's errors stay on the sandbox";
  EXPECT_EQ(second->GetToolbarButtonEnabledState(second->ViewErrorsButton), OleTrue);
  const QString errors = QStringLiteral("Errors: %1").arg(second->SandboxTransaction->Get_ErrorCount());
  EXPECT_EQ(errorDialogs, QStringList{errors}) << "the dialog opens by itself for errors";
  second->ToolbarButtonClick(second->ViewErrorsButton, false);
  EXPECT_EQ(errorDialogs, QStringList({errors, errors}));
  // The errors are the same, but this child is no root and has no top-level transactions, so the
  // count stays at 2.
  SiteStock(QStringLiteral("Stock"), second)->ShowTransactionErrors();
  EXPECT_EQ(errorDialogs.size(), 2) << "an applet without top-level transactions shows none";
  EXPECT_FALSE(second->GetBusy());
  // A third applet reads the text of the first commit, so nothing of the failed one was stored.
  EXPECT_EQ(FirstSiteDescription(ShownSites(QStringLiteral("Third"))), QStringLiteral("first"));
  // The failed commit left the applet dirty, and closing the document would otherwise bring up the
  // save question.
  second->SetDirty(false);
  Close(otherDocument);
}

TEST_F(CommitTest, AFailedCommitOnTheContainersSaveRequestKeepsTheFormOpenWithItsEdits) {
  TCommitSitesApplet* applet = ShownSites(QStringLiteral("Sites"));
  // In a view of its own: the applet's view goes with it.
  auto* otherView = Make<TDataAppletView>(QStringLiteral("Other view"), Intf(document).get());
  TCommitSitesApplet* other = ShownSites(QStringLiteral("Other"), otherView);
  EditFirstSite(applet, QStringLiteral("kept"));
  // Makes the applet veto the commit, so saving fails although the answer to the save question is
  // yes.
  applet->RefuseCommit = true;
  QStringList dialogs;
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    dialogs << dialog.Text;
    return mrYes;  // save the changes
  });
  QPointer<TCommitSitesApplet> alive(applet);

  // Two dialogs are expected in turn: the save question, answered with yes, then the message that
  // saving failed. The hook answers both the same way.
  Close(applet);

  ASSERT_TRUE(alive);
  ASSERT_EQ(dialogs.size(), 2) << dialogs.join(u'|').toStdString();
  EXPECT_TRUE(dialogs[1].contains(QStringLiteral("could not be saved"))) << dialogs[1].toStdString();
  EXPECT_TRUE(applet->GetDirty());
  // Must be cleared after the failed attempt, as a commit with the flag still set would leave out
  // its refresh.
  EXPECT_FALSE(applet->WillClose);
  EXPECT_EQ(FirstSiteDescription(applet), QStringLiteral("kept"));

  applet->RefuseCommit = false;
  dialogs.clear();
  Close(applet);
  EXPECT_FALSE(alive) << "saved and closed";
  // This applet was open before the save, so it has to refresh before it can show the saved text.
  other->Refresh();
  EXPECT_EQ(FirstSiteDescription(other), QStringLiteral("kept"));
}

}  // namespace

// The Supply Recommendations applet's runs over copies of the small demo:
// confirming and rejecting the selection in one batch (a spy counts the
// library's batch calls), cancelling halfway, and select all.
#include <QtCore/QTimer>
#include <map>

#include "framework/OVViewForm_FRM.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "tests/plugins/RecommendationsFixture.h"
#include "tests/plugins/ClientCallSpy.h"

namespace {

using Tab = TOVRecommendationsForm::TTab;

// Runs are started through the toolbar handler or directly on the form, then judged from two
// sides: the batch calls counted by TClientCallSpy, and the statuses read anew from the library.
class RecommendationsRunsTest : public RecommendationsTest {
 protected:
  void SetUp() override {
    RecommendationsTest::SetUp();
    // The spy is shared by the whole process. Resetting it after the applet is built also drops
    // the calls made during construction.
    TClientCallSpy::Get() = TClientCallSpy();
  }
  void TearDown() override {
    // Also removes an onAdd callback, which refers to local variables of the test that has just
    // ended.
    TClientCallSpy::Get() = TClientCallSpy();
    RecommendationsTest::TearDown();
  }
  // The status (and the order's calculated status) of every recommendation of the tab's table, read anew.
  static std::map<int32_t, std::pair<int, int>> Statuses(TOVRecommendationsForm* on, int tab) {
    // Uses a table of its own over the same transaction, class and filter, so the grid's cursor
    // and selection stay untouched.
    TOVTable* shown = on->TableOf(tab);
    TOVTable table(nullptr);
    table.SetTransaction(shown->Transaction().get());
    table.SetTableName(shown->TableName());
    table.SetFilter(shown->Filter());
    table.AddFieldByName(QStringLiteral("status"));
    // The path through supplyOrderP is added for changes alone; for the other tabs the second
    // number of the pair is 0.
    if (tab == Tab::tabChanges) table.AddFieldByName(QStringLiteral("supplyOrderP.calculatedStatus"));
    table.Open();
    std::map<int32_t, std::pair<int, int>> statuses;
    for (table.First(); !table.Eof(); table.Next())
      statuses[table.GetRecordID()] = {
          table.FieldByName(QStringLiteral("status"))->AsInteger(),
          tab == Tab::tabChanges ? table.FieldByName(QStringLiteral("supplyOrderP.calculatedStatus"))->AsInteger() : 0};
    return statuses;
  }
  static void SelectAll(TOVRecommendationsForm* on, int tab) {
    TOVTable* table = on->TableOf(tab);
    // The selection belongs to the active grid, so the caller must have shown this tab first. Rows
    // are marked by moving the cursor over them, and the cursor ends on the first row.
    TBookmarkList& rows = on->ActiveGrid()->SelectedRows();
    rows.Clear();
    for (table->First(); !table->Eof(); table->Next()) rows.SetCurrentRowSelected(true);
    table->First();
  }
  static TOVAppletCaptionBar* Bar(TDataAppletView* in, TOVRecommendationsForm* on) {
    return in->FindAppletCaptionBar(QueryTo<IOVContainedForm>(on->FormControler()->GetUnknown()).get());
  }
};

TEST_F(RecommendationsRunsTest, ConfirmingWritesOnlyOpenRowsInOneBatch) {
  TOVRecommendationsForm* actual = ActualPlanApplet();
  // A change recommendation of a Released order, open, in both plans.
  {
    TOVTable* changes = applet->TableOf(Tab::tabChanges);
    TOVTable orders(nullptr);
    orders.SetTransaction(changes->Transaction().get());
    orders.SetTableName(QStringLiteral("BOSupplyOrder"));
    orders.AddFieldByName(QStringLiteral("calculatedStatus"));
    orders.Open();
    int32_t released = COVAPIInvalidRecordID;
    for (orders.First(); !orders.Eof() && released == COVAPIInvalidRecordID; orders.Next())
      if (orders.FieldByName(QStringLiteral("calculatedStatus"))->AsInteger() == 4) released = orders.GetRecordID();
    ASSERT_NE(released, COVAPIInvalidRecordID);
    // The demo need not have an open change of a Released order, so one is added in each plan, in
    // the transaction of that plan's applet.
    for (TOVRecommendationsForm* on : {applet, actual}) {
      TOVTable add(nullptr);
      add.SetTransaction(on->TableOf(Tab::tabChanges)->Transaction().get());
      add.SetTableName(QStringLiteral("BODateChangeRcm"));
      add.Open();
      add.Insert();
      add.FieldByName(QStringLiteral("supplyOrderP"))->SetAsInteger(released);
      add.FieldByName(QStringLiteral("action"))->SetAsInteger(3);
      add.FieldByName(QStringLiteral("status"))->SetAsInteger(1);
      add.Post();
      // The grid's table is already open and is reopened to take in the new row.
      on->TableOf(Tab::tabChanges)->Close();
      on->TableOf(Tab::tabChanges)->Open();
    }
  }
  struct Case {
    const char* name;
    bool actualPlan;
    int tab;
    bool confirm;
    const char* className;
  };
  const Case cases[] = {
      {"confirm changes, actual plan: Released orders' changes kept", true, Tab::tabChanges, true, "BOSOChangeRcm"},
      {"reject changes, scenario: Released orders' changes rejected", false, Tab::tabChanges, false, "BOSOChangeRcm"},
      {"confirm new orders, scenario", false, Tab::tabNewOrders, true, "BOBaseSONewRcm"},
      {"reject others, actual plan, through class BORecommendation", true, Tab::tabOthers, false, "BORecommendation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOVRecommendationsForm* on = c.actualPlan ? actual : applet;
    ShowTab(on, c.tab);
    SelectAll(on, c.tab);
    TOVTable* table = on->TableOf(c.tab);
    // Leaves the first row, so that a run which ends on the first row instead of restoring the
    // position is noticed.
    table->Next();
    const int32_t current = table->GetRecordID();
    const auto before = Statuses(on, c.tab);
    int writes = 0;
    bool releasedKept = false;
    // Predicts the batch from the statuses before the run. In the actual plan, an open change (1)
    // of an order with calculated status 4 is kept and not counted; with any other order status it
    // adds one write. Rows at 3 or 4 add nothing.
    for (const auto& [id, s] : before) {
      const bool kept = c.actualPlan && c.tab == Tab::tabChanges && s.second == 4;
      releasedKept |= kept && s.first == 1;
      writes += s.first == 1 && !kept;
    }
    // The batch checks below need at least one row to write.
    ASSERT_GT(writes, 0);
    // A fresh spy per case, so the expected counts of 1 are per run.
    TClientCallSpy::Get() = TClientCallSpy();
    TClientCallSpy::Get().recordClass = true;
    on->ToolbarButtonClick(c.confirm ? on->ConfirmButton : on->RejectButton, false);
    EXPECT_EQ(TClientCallSpy::Get().prepared, 1);
    EXPECT_EQ(TClientCallSpy::Get().className, QLatin1String(c.className));
    EXPECT_EQ(TClientCallSpy::Get().added, writes);
    EXPECT_EQ(TClientCallSpy::Get().saved, 1);
    const auto after = Statuses(on, c.tab);
    for (const auto& [id, s] : before) {
      const bool kept = s.first != 1 || (c.actualPlan && c.tab == Tab::tabChanges && s.second == 4);
      // Confirming writes 3 and rejecting writes 4; kept rows must show the status they had.
      EXPECT_EQ(after.at(id).first, kept ? s.first : (c.confirm ? 3 : 4)) << id;
    }
    // Proves that the Released exception was met by an open row, and not just skipped for lack of
    // one.
    if (c.actualPlan && c.tab == Tab::tabChanges) EXPECT_TRUE(releasedKept);
    EXPECT_EQ(table->GetRecordID(), current) << "the current row stays";
    EXPECT_EQ(on->BusyCount, 0);
  }
  // An empty selection saves an empty batch.
  ShowTab(applet, Tab::tabNewOrders);
  // Calls the run directly with nothing selected: a batch is still prepared and saved, with 0 rows
  // added.
  applet->ActiveGrid()->SelectedRows().Clear();
  TClientCallSpy::Get() = TClientCallSpy();
  applet->ConfirmSelectedRecommendations(applet->ActiveGrid(), applet->TableOf(Tab::tabNewOrders), true);
  EXPECT_EQ(TClientCallSpy::Get().prepared, 1);
  EXPECT_EQ(TClientCallSpy::Get().added, 0);
  EXPECT_EQ(TClientCallSpy::Get().saved, 1);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
}

TEST_F(RecommendationsRunsTest, TheProgressStepIsATwentiethOfTheRows) {
  // The step is a twentieth of the total, rounded down but at least 1: 45 / 20 gives 2, 19 / 20
  // would give 0 and becomes 1, and so does an empty run.
  for (const auto& [total, step] : {std::pair{0, 1}, {19, 1}, {45, 2}, {100, 5}})
    EXPECT_EQ(TOVBatchProgress::StepOf(total, 20), step) << total;
}

TEST_F(RecommendationsRunsTest, ACancelHalfwaySavesTheFirstHalf) {
  ShowTab(applet, Tab::tabOthers);
  SelectAll(applet, Tab::tabOthers);
  const auto before = Statuses(applet, Tab::tabOthers);
  int open = 0;
  for (const auto& [id, s] : before) open += s.first == 1;
  // With a single open row there would be no second half to leave out.
  ASSERT_GE(open, 2);
  TClientCallSpy& spy = TClientCallSpy::Get();
  // Presses the caption bar's cancel button from inside the run when the count of added rows
  // stands at 1, which makes the moment independent of timing.
  spy.onAdd = [&] {
    if (spy.added == 1) Bar(view, applet)->CancelProgressSpeedButtonClick(nullptr);
  };
  applet->ToolbarButtonClick(applet->ConfirmButton, false);
  EXPECT_EQ(spy.saved, 1) << "what was added is saved";
  const auto after = Statuses(applet, Tab::tabOthers);
  int confirmed = 0;
  for (const auto& [id, s] : before) confirmed += s.first == 1 && after.at(id).first == 3;
  // Each row added before the cancel is confirmed, and the last check requires that at least one
  // open row was left alone.
  EXPECT_EQ(confirmed, spy.added);
  EXPECT_GT(confirmed, 0);
  EXPECT_LT(confirmed, open);
  EXPECT_EQ(applet->BusyCount, 0);
}

TEST_F(RecommendationsRunsTest, SelectAllSelectsEveryRowKeepsTheCurrentOneAndACancelClearsIt) {
  ShowTab(applet, Tab::tabOthers);
  TOVTable* table = applet->TableOf(Tab::tabOthers);
  table->Next();
  const int32_t current = table->GetRecordID();
  applet->ToolbarButtonClick(applet->SelectAllButton, false);
  EXPECT_EQ(applet->OthersRcmDBGrd->SelectedRows().Count(), table->RecordCount());
  EXPECT_EQ(table->GetRecordID(), current);
  EXPECT_EQ(applet->BusyCount, 0);
  // Cancelled at its first step: no row stays selected.
  applet->OthersRcmDBGrd->SelectedRows().Clear();
  // With interval 0 the timer fires whenever the run lets events through, so this also depends on
  // select all processing events.
  QTimer cancel;
  cancel.setInterval(0);
  bool cancelled = false;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    // Waits until the progress bar is in use, since a cancel before that would not hit the run.
    // The flag keeps later ticks from cancelling again.
    if (cancelled || Bar(view, applet)->ProgressBar()->Tag() == 0) return;  // captured
    cancelled = true;
    Bar(view, applet)->CancelProgressSpeedButtonClick(nullptr);
  });
  cancel.start();
  applet->ToolbarButtonClick(applet->SelectAllButton, false);
  cancel.stop();
  // Without this, a run that finished before any tick would go unnoticed as a failed set-up.
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(applet->OthersRcmDBGrd->SelectedRows().Count(), 0);
  EXPECT_EQ(table->GetRecordID(), current);
  EXPECT_EQ(applet->BusyCount, 0);
}

TEST_F(RecommendationsRunsTest, TheViewersGridsAreReadOnlyAndItsBatchChangesNothing) {
  // A session for the viewer's user on the same database and scenario, so its applet and the
  // fixture's can be compared row by row.
  ComPtr<TOVSessionInterface> viewer = new TOVSessionInterface;
  viewer->Set_UserName(QString::fromLatin1(orvane::demo::kViewer));
  viewer->Set_Password(kDemoAdminPassword);
  viewer->Set_Database(database.get());
  viewer->Set_RootTransactionName(QString::fromLatin1(orvane::demo::kScenario));
  viewer->Connect();
  TDemoScenarioDocument::NextSession = ComPtr<IOVSession>(static_cast<IOVSession*>(viewer.get()));
  auto* document = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{
      QStringLiteral("Viewer"), false, Intf(host), QString::fromLatin1(orvane::demo::kScenario)});
  auto* viewerView = Make<TDataAppletView>(QStringLiteral("ViewerView"), Intf(document).get());
  auto* readOnly = Make<TOVRecommendationsForm>(QStringLiteral("ViewerRecommendations"), Intf(viewerView).get());
  for (TForm* form : std::initializer_list<TForm*>{document, viewerView, readOnly}) form->Show();
  QCoreApplication::processEvents();

  for (TOVReportDBGrid* grid : {readOnly->SOChangeRcmDBGrd, readOnly->NewOrderRcmDBGrd, readOnly->OthersRcmDBGrd}) {
    EXPECT_TRUE(grid->Options().Contains(dgRowSelect));
    EXPECT_FALSE(grid->Options().Contains(dgEditing));
  }
  EXPECT_TRUE(readOnly->ChangeRcmHeaderPnl->isHidden());
  EXPECT_FALSE(Enabled(readOnly, readOnly->ConfirmButton));
  EXPECT_FALSE(Enabled(readOnly, readOnly->RejectButton));
  // Run all the same on every row: the server keeps every status, in the viewer's transaction too.
  ShowTab(readOnly, Tab::tabOthers);
  SelectAll(readOnly, Tab::tabOthers);
  const auto before = Statuses(readOnly, Tab::tabOthers);
  // Bypasses the disabled buttons to show that the refusal does not depend on them.
  readOnly->ConfirmSelectedRecommendations(readOnly->OthersRcmDBGrd, readOnly->TableOf(Tab::tabOthers), true);
  EXPECT_EQ(Statuses(readOnly, Tab::tabOthers), before);
  // Read through the fixture's own session, so a change that had reached the shared scenario would
  // show here.
  EXPECT_EQ(Statuses(applet, Tab::tabOthers), before);
  EXPECT_EQ(readOnly->BusyCount, 0);
  // Closed from the inside out, with the pending events delivered while the viewer's session still
  // exists.
  Close(readOnly);
  Close(viewerView);
  document->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

}  // namespace

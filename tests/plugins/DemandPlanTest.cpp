// The Demand Plan applet over the small demo: its seven pages made lazily
// through the grid verbs, the context it publishes, the drill-down table,
// the filter panel's lookups, checks and keys, and what it keeps per user.

#include "platform/vcl/Help.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVFilter_CMP.h"
#include "grids/OVColumnChooser_FRM.h"
#include "grids/OVDBGridChooser_FRM.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/DemandPlanFixture.h"

namespace {

// The captions stand in page order, so the entry at index n is the tab of page n, for example
// index 6 for Substitution-Dependent. Tests take a copy and remove captions to state which tabs
// stay visible, and the comparison is exact, so a changed order fails as well as a missing tab.
const QStringList AllTabs = {"Forecasts",         "Customer Order Lines", "Production-Dependent", "Distribution-Dependent",
                             "Warehouse Orders", "Reservations",         "Substitution-Dependent"};

// Counts whole days from 30 December 1899, the zero day of TDateTime: Day(1900, 1, 1) gives 2.
// There is no time part, so two calls for the same date compare equal.
TDateTime Day(int year, int month, int day) { return TDateTime(QDate(1899, 12, 30).daysTo(QDate(year, month, day))); }

// Reads the filter text of the table behind a page's grid. A page without a grid or table gives a
// marker text instead of a null dereference, so a comparison with a real filter fails with a
// readable message.
QString Grid(TOVDemandPlanForm* plan, int page) {
  TOVTable* table = GridTable(plan->GridForm(page));
  return table ? table->Filter().AsString() : QStringLiteral("<no grid>");
}

// Follows one plan from opening through the settled notification to a few page changes. The list
// of executed verbs is the evidence for lazy creation: a grid made too early or made twice shows
// up there as an extra entry.
TEST_F(DemandPlanTest, OpenedFromTheMenuItOffersSevenTabsAndConnectsTheFirstPageOnce) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  EXPECT_EQ(HelpContextOf(plan), 1001);
  EXPECT_EQ(VisibleTabs(plan), AllTabs);
  EXPECT_EQ(plan->ActivePageIndex(), 0);
  EXPECT_TRUE(plan->FiltersShrnkPnl->isVisible());
  // Only the active page has its grid, made through its verb into its host panel.
  EXPECT_EQ(Browser()->Executed, QStringList{ForecastGridVerbGUID});
  auto* forecasts = dynamic_cast<TOVForecastGridForm*>(plan->GridForm(0));
  ASSERT_TRUE(forecasts);
  EXPECT_EQ(forecasts->GridIndex, 0);
  EXPECT_EQ(forecasts->parentWidget(), plan->HostPanels[0]);
  // The slots of the other pages must still be empty at this point, because making a grid ahead of
  // its page would fill one.
  for (int page = 1; page < DemandPageCount; ++page) EXPECT_FALSE(plan->Grids[size_t(page)]) << page;
  // The published context starts with the closed outside master and carries the filters.
  const QStringList context = Context(plan);
  // Stops the test before context[0] is read, since indexing a shorter list would be out of range.
  ASSERT_GE(context.size(), 2);
  EXPECT_EQ(context[0], QStringLiteral("DDC_MasterConnectionClosing=True"));
  EXPECT_TRUE(context.contains(QStringLiteral("BOSite.Code="))) << context.join(u'|').toStdString();
  // The grid acts on the settled notification: its table opens.
  Settle();
  EXPECT_TRUE(forecasts->ForecastTbl_->Active());
  EXPECT_GT(forecasts->ForecastTbl_->RecordCount(), 0);

  // Every page's grid is made on its first showing, and only then.
  for (int page : {1, 6, 0, 1}) {
    // The index is set and then the change handler is called by hand, and in these tests the pair
    // stands for a user's click on a tab.
    plan->AppletPageControl->SetActivePageIndex(page);
    plan->AppletPageControlChange();
  }
  // The visits go to pages 1, 6, 0 and 1. Page 0 had its grid from the opening and the second
  // visit to page 1 finds the first one's, so four visits add two verbs to the list, not four.
  EXPECT_EQ(Browser()->Executed, (QStringList{ForecastGridVerbGUID, COLineGridVerbGUID, SubstitutionDepGridVerbGUID}));
  // The same pointer as before the round trip: returning to page 0 shows the existing form, with
  // whatever state it holds, and does not replace it.
  EXPECT_EQ(plan->GridForm(0), forecasts);
  EXPECT_EQ(dynamic_cast<TOVDemandPlanGridForm*>(plan->GridForm(6))->GridIndex, 6);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
}

TEST_F(DemandPlanTest, EachOfTheSevenPagesShowsItsDemandFromTheDemo) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  // The array index is the page number. Comparing class names catches a page wired to another
  // page's verb, which a check on the record count alone would let through.
  const char* classes[] = {"TOVForecastGridForm",        "TOVCOLineGridForm",        "TOVProductionDepGridForm",
                           "TOVDistributionDepGridForm", "TOVWarehouseOrderGridForm", "TOVReservationGridForm",
                           "TOVSubstitutionDepGridForm"};
  for (int page = 0; page < 7; ++page) {
    // Adds the page number to each failure message from this round, as the checks themselves do
    // not mention it.
    SCOPED_TRACE(page);
    plan->AppletPageControl->SetActivePageIndex(page);
    plan->AppletPageControlChange();
    Settle();
    TOVContainedForm* grid = plan->GridForm(page);
    // A failed ASSERT leaves the whole test function, so the pages after a broken one are not
    // looked at in that run.
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->ClassName(), QString::fromLatin1(classes[page]));
    TOVTable* table = GridTable(grid);
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->Active());
    // Without the type/status mapper (these doubles offer none) substitution
    // demand is asked for by the unmapped type 15, which no row has.
    if (page != 6) EXPECT_GT(table->RecordCount(), 0);
  }
}

// Takes away the verbs of one middle page and of page 0. The second matters most, because page 0
// is where a plan otherwise starts, so the plan has to pick another page that is visible.
TEST_F(DemandPlanTest, AVerbTheUserMayNotOpenHidesItsTab) {
  // The verbs must go before OpenPlan, because the tabs and the start page are already settled
  // when it returns.
  Browser()->Available.removeAll(ReservationGridVerbGUID);
  Browser()->Available.removeAll(ForecastGridVerbGUID);
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  QStringList expected = AllTabs;
  expected.removeAll(QStringLiteral("Reservations"));
  expected.removeAll(QStringLiteral("Forecasts"));
  EXPECT_EQ(VisibleTabs(plan), expected);
  EXPECT_NE(plan->ActivePageIndex(), 0) << "a hidden page is never active";
  EXPECT_FALSE(Browser()->Executed.contains(ForecastGridVerbGUID));
}

// The page index has to travel through the stored class context: the first plan saves it
// explicitly and a second plan, opened afterwards, reads it. Page 6 is used because a plan without
// a stored page starts on 0.
TEST_F(DemandPlanTest, TheSelectedPageIsRestoredFromTheClassContext) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  plan->AppletPageControl->SetActivePageIndex(6);
  plan->AppletPageControlChange();
  plan->SaveClassContext();
  TOVDemandPlanForm* again = OpenPlan();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->ActivePageIndex(), 6);
  EXPECT_TRUE(again->GridForm(6)) << "the restored page is connected at once";
}

// Two requests in one test: the button's enabled state, which depends on the active page and on
// the grid's row context, and the click, which the plan publishes and the active grid carries out.
TEST_F(DemandPlanTest, TheSelectAllButtonFollowsThePageAndTheToolbarRequestsReachTheActiveGrid) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  Settle();
  Settle();  // the grid's row context comes back to the plan first
  EXPECT_TRUE(plan->GetToolbarButtonEnabledState(plan->SelectAllButton));
  plan->ToolbarButtonClick(plan->SelectAllButton, false);
  // The whole list is compared, so any leftover filter key fails. The value after the equals sign
  // is the active page's index, 0 here; the column selector test sends its request from page 1 and
  // expects 1.
  EXPECT_EQ(Context(plan), (QStringList{"DDC_MasterConnectionClosing=True", "SelectAllRecords=0"}))
      << "no filter keys after a toolbar button";
  Settle();
  auto* forecasts = dynamic_cast<TOVForecastGridForm*>(plan->GridForm(0));
  // The selection is made by the grid, not by the plan, so it can be checked only after the Settle
  // above has delivered the notification. Equal counts mean that no row was left out.
  EXPECT_EQ(forecasts->ForecastDBGrd->SelectedRows().Count(), forecasts->ForecastTbl_->RecordCount());
  plan->AppletPageControl->SetActivePageIndex(2);
  plan->AppletPageControlChange();
  EXPECT_FALSE(plan->GetToolbarButtonEnabledState(plan->SelectAllButton)) << "not on Production-Dependent";
}

// ---- drill-down

class DemandPlanDrillDownTest : public DemandPlanTest {
 protected:
  // A master applet whose context holds entries.
  ComPtr<IOVMasterData> Master(const std::vector<std::pair<QString, OleVariant>>& entries) {
    // Uses a real sites applet merely as a carrier: its master interface takes the entries and
    // plays the outside master. The counter gives each one its own name, Master1, Master2 and so
    // on, so several can exist in one test.
    auto* sites = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{
        QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> master = sites->GetMasterInterface();
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }
  // Incremented before use, so the first name ends in 1. The test framework makes a new fixture
  // object for each test, which starts the numbering again.
  int m_masters = 0;
};

// Runs one fresh plan per case through the same order of calls: make, show,
// DrillDownContextSetting, Notified. The tabs are checked between the last two calls and the
// active page after them, so a failure tells which step went wrong.
TEST_F(DemandPlanDrillDownTest, TheOutsideMastersObjectChoosesThePageOrHidesThePageControl) {
  const OleVariant id(int32_t(1));
  struct Case {
    const char* name;
    int32_t classType;
    const char* index;
    std::vector<std::pair<QString, OleVariant>> entries;
    int page;  // -1: page control hidden
    // Captions missing from the tab row after DrillDownContextSetting. They are checked even where
    // page is -1, because the tabs are settled before Notified hides the page control as a whole.
    QStringList hidden;
    const char* mode;
  };
  // The same demand type can lead to different results. With class type 10, type 5 opens page 1,
  // type 130 opens page 2, and type 3 opens none, so the page control is hidden. With class type
  // 49, type 15 opens page 6, but type 3 falls back to page 0. For class type 48 pages 0, 1, 4 and
  // 5 are hidden and the first page left, 2, becomes active.
  const Case cases[] = {
      {"supply order", 48, "", {{"BOSupplyOrder.Id", id}}, 2,
       {"Forecasts", "Customer Order Lines", "Warehouse Orders", "Reservations"}, "Show_DependentDemandForSupplyOrder"},
      {"SO step without its key", 45, "", {}, -1, {"Forecasts", "Customer Order Lines", "Warehouse Orders",
                                                   "Reservations"}, "Show_DependentDemandForSOStep"},
      {"customer order line demand", 10, "", {{"BODemandTransaction.Id", id}, {"BODemandTransaction.Type", 5}}, 1,
       {"Reservations"}, "Show_DemandByDemandTransactionId"},
      {"dependent demand of a step", 10, "", {{"BODemandTransaction.Id", id}, {"BODemandTransaction.Type", 130}}, 2,
       {"Reservations"}, "Show_DemandByDemandTransactionId"},
      {"unmapped demand type", 10, "", {{"BODemandTransaction.Id", id}, {"BODemandTransaction.Type", 3}}, -1,
       {"Reservations"}, "Show_DemandByDemandTransactionId"},
      {"supply transaction, substitution", 49, "demandTransactionPV",
       {{"BOSupplyTransaction.Id", id}, {"BOTransaction.Type", 15}}, 6, {}, "Show_DemandAllocatedForSupplyTransaction"},
      {"supply transaction, unmapped type", 49, "demandTransactionPV",
       {{"BOSupplyTransaction.Id", id}, {"BOTransaction.Type", 3}}, 0, {}, "Show_DemandAllocatedForSupplyTransaction"},
      {"warehouse item", 17, "orderPV", {{"BOWarehouseItem.Id", id}}, 0, {}, "Show_BucketedDemandForWarehouseItem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in each round before Execute, since the form is made inside that call and the flags have
    // to be in place by then.
    Browser()->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
    auto* plan = dynamic_cast<TOVDemandPlanForm*>(Execute(DemandPlanVerbGUID));
    ASSERT_TRUE(plan);
    // Qt reports a widget in an unshown window as not visible, so without Show the check on the
    // filter panel would pass whatever the plan did.
    plan->Show();
    EXPECT_FALSE(plan->FiltersShrnkPnl->isVisible()) << "no filter panel when made by a drill-down";
    ComPtr<IOVMasterData> master = Master(c.entries);
    plan->DrillDownContextSetting(master.get(), c.classType, QString::fromLatin1(c.index));
    QStringList expected = AllTabs;
    for (const QString& tab : c.hidden) expected.removeAll(tab);
    EXPECT_EQ(VisibleTabs(plan), expected);
    plan->Notified(master.get(), true);
    // Asks about visibility relative to the plan, so the answer depends on the page control's own
    // state and not on whether the surrounding windows are on screen.
    EXPECT_EQ(plan->AppletPageControl->isVisibleTo(plan), c.page >= 0);
    if (c.page >= 0) EXPECT_EQ(plan->ActivePageIndex(), c.page);
    const QStringList context = Context(plan);
    // Each case expects its mode key in the published context with the value True, which is how
    // the grids learn what kind of demand to show.
    EXPECT_TRUE(context.contains(QString::fromLatin1(c.mode) + QStringLiteral("=True")))
        << context.join(u'|').toStdString();
    // The master's own entries must come through into the plan's context as key and value, for
    // example BOSupplyOrder.Id=1. For the case without entries this loop does nothing.
    for (const auto& [key, value] : c.entries)
      EXPECT_TRUE(context.contains(key + u'=' + value.ToString())) << key.toStdString();
    // This key marks an outside master that has closed. A plan opened from the menu starts with
    // it, so finding it here would mean that the connection was not taken up.
    EXPECT_FALSE(context.contains(QStringLiteral("DDC_MasterConnectionClosing=True")));
    // Closes this round's plan and delivers the events still queued, so that the next case does
    // not start among them.
    plan->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
  }
}

// Works out the expected row counts from the demo table itself, then drills down once by order and
// once by step and compares what page 2 shows. No count is written into the test, so changed demo
// data does not break it.
TEST_F(DemandPlanDrillDownTest, OpenedForASupplyOrderOrAStepOnlyTheDependentPagesShowThatOrdersDemand) {
  // A production order's dependent demand, and its step.
  TOVTable& demand = Table(QStringLiteral("BOSOStepDemandTransaction"));
  // The fields are added while the table is still closed. The last one is a path: it goes through
  // the step reference to the planned supply order of that step.
  for (const char* field : {"type", "SOStepP", "SOStepP.plannedSupplyOrderP"}) demand.AddFieldByName(QString::fromLatin1(field));
  demand.Open();
  // Rows per order id and rows per step id, filled in a single pass over the table.
  std::map<int32_t, int> ofOrder, ofStep;
  int32_t order = -1, step = -1;
  for (demand.First(); !demand.Eof(); demand.Next()) {
    // Rows of other types are left out, so both maps count type 2 alone, the kind of row expected
    // on page 2.
    if (demand.FieldByName(QStringLiteral("type"))->AsInteger() != 2) continue;
    // Both variables keep the values of the last matching row. The step therefore belongs to the
    // order, and each of the two expected counts is at least 1.
    step = demand.FieldByName(QStringLiteral("SOStepP"))->AsInteger();
    order = demand.FieldByName(QStringLiteral("SOStepP.plannedSupplyOrderP"))->AsInteger();
    ++ofOrder[order];
    ++ofStep[step];
  }
  // The order is still -1 if the demo has no row of type 2. Stopping here avoids drill-downs to an
  // id that does not exist.
  ASSERT_NE(order, -1);
  const struct {
    int32_t classType;
    const char* key;
    int32_t id;
    int rows;
  } cases[] = {{48, "BOSupplyOrder.Id", order, ofOrder[order]}, {45, "BOSOStep.Id", step, ofStep[step]}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Browser()->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
    auto* plan = dynamic_cast<TOVDemandPlanForm*>(Execute(DemandPlanVerbGUID));
    ASSERT_TRUE(plan);
    plan->Show();
    ComPtr<IOVMasterData> master = Master({{QString::fromLatin1(c.key), OleVariant(c.id)}});
    plan->DrillDownContextSetting(master.get(), c.classType, QString());
    plan->Notified(master.get(), true);
    // The grid opens its table on the settled notification, so reading Active or RecordCount
    // before this would be too early.
    Settle();
    EXPECT_EQ(VisibleTabs(plan),
              (QStringList{"Production-Dependent", "Distribution-Dependent", "Substitution-Dependent"}));
    EXPECT_EQ(plan->ActivePageIndex(), 2);
    TOVTable* shown = GridTable(plan->GridForm(2));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->Active());
    // The count and the loop below need each other: the right number of rows could still be the
    // wrong rows, and the loop alone would pass on an empty table.
    EXPECT_EQ(shown->RecordCount(), c.rows);
    // For an order the row's step is followed to its planned order; for a step the reference on
    // the row is compared directly.
    const QString field = c.classType == 48 ? QStringLiteral("SOStepP.plannedSupplyOrderP") : QStringLiteral("SOStepP");
    for (shown->First(); !shown->Eof(); shown->Next()) EXPECT_EQ(shown->FieldByName(field)->AsInteger(), c.id);
    plan->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
  }
}

// Here the plan is already open from the menu, with its filters, when the master arrives, so the
// drill-down has something to give back when it ends.
TEST_F(DemandPlanDrillDownTest, WhenTheOutsideMasterClosesTheHiddenTabsWithAGridComeBackWithTheFilters) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  // A precondition of the result below: whether a hidden page owns a grid decides whether its tab
  // returns.
  ASSERT_TRUE(plan->GridForm(0));
  ComPtr<IOVMasterData> master = Master({{QStringLiteral("BOSupplyOrder.Id"), OleVariant(int32_t(1))}});
  // On an existing plan this call is what hides the filter panel. In the other drill-down tests
  // the plan is made without one showing.
  plan->NewMasterConnecting(master.get());
  EXPECT_FALSE(plan->FiltersShrnkPnl->isVisible());
  plan->DrillDownContextSetting(master.get(), 48, QString());
  plan->Notified(master.get(), true);
  EXPECT_FALSE(plan->TabSheets[0]->TabVisible());
  EXPECT_EQ(plan->ActivePageIndex(), 2);
  // Tabs 2, 3 and 6 were never hidden by class type 48. Of the hidden ones, 0, 1, 4 and 5, closing
  // the master brings back tab 0, which gives the four expected tabs.
  plan->MasterConnectionClosing(master.get());
  // Forecasts had a grid: back; the others never had one and stay hidden.
  EXPECT_EQ(VisibleTabs(plan), (QStringList{"Forecasts", "Production-Dependent", "Distribution-Dependent",
                                            "Substitution-Dependent"}));
  EXPECT_TRUE(plan->FiltersShrnkPnl->isVisible());
  EXPECT_FALSE(plan->InDrillDown);
  const QStringList context = Context(plan);
  ASSERT_FALSE(context.isEmpty());
  // The context again begins as it does for a plan opened from the menu, so the grids no longer
  // see an outside master.
  EXPECT_EQ(context[0], QStringLiteral("DDC_MasterConnectionClosing=True"));
}

// ---- filters

TEST_F(DemandPlanTest, InvertedRangesShowTheExactWarningAndLeaveTheGridsFilter) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  plan->AppletPageControl->SetActivePageIndex(1);
  plan->AppletPageControlChange();
  Settle();
  // Read after Settle, so it is the filter the grid really uses. Every case below compares with
  // this one text, because a refused Apply must not change it, however many come in a row.
  const QString before = Grid(plan, 1);
  // The expected texts are put together with character 13: one between a heading and its sentence,
  // two between paragraphs.
  const QChar cr(13);
  const QString due = QStringLiteral("Due date filter error:") + cr + QStringLiteral("'From' date should be prior to 'To' date.");
  const QString requested =
      QStringLiteral("Requested date filter error:") + cr + QStringLiteral("'From' date should be prior to 'To' date.");
  const QString lateness = QStringLiteral("Lateness filter error:") + cr +
                           QStringLiteral("'Greater than' value should be lower than or equal to 'Less than' value.");
  const QString notApplied = QString(2, cr) + QStringLiteral("Filter criteria were not applied.");
  struct Case {
    const char* name;
    // Each flag chooses a range to turn round in this case, and so a paragraph to expect in the
    // message.
    bool due, requested, lateness;
    QString text;
  };
  // The paragraphs come in the order due, requested, lateness, and the closing sentence appears
  // once at the end however many ranges are wrong. The last case shows that lateness is reported
  // on its own, without an empty place for the dates.
  const Case cases[] = {
      {"committed dates", true, false, false, due + notApplied},
      {"committed and requested dates", true, true, false, due + QString(2, cr) + requested + notApplied},
      {"all three", true, true, true, due + QString(2, cr) + requested + QString(2, cr) + lateness + notApplied},
      {"lateness", false, false, true, lateness + notApplied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Unticks what the previous case ticked. Without it the last case, lateness alone, would still
    // carry the date errors of the case before.
    plan->ClearSpdBtnClick();
    // Set without the change handler, which would put the ranges in order.
    auto range = [](TCheckBox* fromBox, TCheckBox* toBox, TOVDateTimeEdit* from, TOVDateTimeEdit* to) {
      fromBox->SetChecked(true);
      toBox->SetChecked(true);
      // The handlers stay off for the remaining cases, since all of them use the same plan.
      from->OnChange = from->OnDateChange = to->OnChange = to->OnDateChange = nullptr;
      from->SetDateTime(Day(2027, 5, 10));
      to->SetDateTime(Day(2027, 5, 9));
    };
    if (c.due) range(plan->DueDtFromChkBx, plan->DueDtToChkBx, plan->DueDtFromDtTmEdt, plan->DueDtToDtTmEdt);
    if (c.requested) range(plan->ReqDtFromChkBx, plan->ReqDtToChkBx, plan->ReqDtFromDtTmEdt, plan->ReqDtToDtTmEdt);
    if (c.lateness) {
      plan->LateGreaterChkBx->SetChecked(true);
      plan->LateLowerChkBx->SetChecked(true);
      // Values 5 and 2 are the wrong way round. The exit handler, which would bring the 5 down, is
      // not called here, so the pair reaches Apply as it is.
      plan->LateGreaterUntEdt->OnChange = nullptr;
      plan->LateGreaterUntEdt->SetValue(5);
      plan->LateLowerUntEdt->SetValue(2);
    }
    // Drops earlier messages, so that the exact comparison below sees what this Apply says and
    // nothing else.
    Dialogs.clear();
    plan->ApplySpdBtnClick();
    // The message box shows each carriage return as a line break.
    EXPECT_EQ(Dialogs, QStringList{QString(c.text).replace(cr, u'\n')});
    EXPECT_FALSE(Context(plan).contains(QStringLiteral("RefreshFilterFields=True")));
    // Gives a notification sent by mistake the time to reach the grid; comparing the filter at
    // once could miss it.
    Settle();
    EXPECT_EQ(Grid(plan, 1), before);
  }
}

// The counterpart of the inverted ranges: here the handlers run and keep both ends in order, and
// ranges whose two ends are equal are accepted.
TEST_F(DemandPlanTest, ConsistencyRulesKeepTheRangesOrderedAndEqualValuesPass) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  // Starts from a proper range, 10 to 20 May. After that the side edited last wins: To set to 1
  // May pulls From back to 1 May, then From set to 1 June pushes To on to 1 June.
  plan->DueDtFromDtTmEdt->SetDateTime(Day(2027, 5, 10));
  plan->DueDtToDtTmEdt->SetDateTime(Day(2027, 5, 20));
  plan->DueDtToDtTmEdt->SetDateTime(Day(2027, 5, 1));  // To before From: From follows
  EXPECT_EQ(plan->DueDtFromDtTmEdt->DateTime(), Day(2027, 5, 1));
  plan->DueDtFromDtTmEdt->SetDateTime(Day(2027, 6, 1));  // From after To: To follows
  EXPECT_EQ(plan->DueDtToDtTmEdt->DateTime(), Day(2027, 6, 1));
  // A "less than" below "greater than", left: the "greater than" comes down to it.
  plan->LateGreaterUntEdt->SetValue(5);
  plan->LateLowerUntEdt->SetValue(2);
  // Calls the exit handler directly, in place of moving the focus. It brings the 5 down to 2, so
  // both lateness values are 2 when the filters are applied below.
  plan->FilterControlExit(plan->LateLowerUntEdt);
  EXPECT_EQ(plan->LateGreaterUntEdt->Value(), 2);
  // All four bounds must be ticked to take part in the check, which then meets the limit case of
  // both pairs: 1 June to 1 June and 2 to 2.
  for (TCheckBox* box : {plan->DueDtFromChkBx, plan->DueDtToChkBx, plan->LateGreaterChkBx, plan->LateLowerChkBx})
    box->SetChecked(true);
  Dialogs.clear();
  EXPECT_TRUE(plan->ApplyFilterCriteria()) << "equal dates and lateness pass";
  EXPECT_TRUE(Dialogs.isEmpty());
  // Unticking every supply order status of the visible list disables Apply.
  ASSERT_GT(plan->SOStatusChkLst->Items().Count(), 0);
  for (int i = 0; i < plan->SOStatusChkLst->Items().Count(); ++i) plan->SOStatusChkLst->SetItemChecked(i, false);
  // The ticks were changed from code, so the change handler is called by hand for the list as a
  // whole, once after the last item.
  plan->FilterControlChange(plan->SOStatusChkLst);
  EXPECT_FALSE(plan->ApplySpdBtn->isEnabled());
  plan->ClearSpdBtnClick();
  // Clear lifts the block that the empty status list had put on Apply, and disables itself, as
  // nothing is left to clear.
  EXPECT_TRUE(plan->ApplySpdBtn->isEnabled());
  EXPECT_FALSE(plan->ClearSpdBtn->isEnabled());
}

TEST_F(DemandPlanTest, TheStatusListsComeFromTheEnumerationsAllTicked) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  // Does two jobs: it checks the tick of each item and returns the texts, so each call below
  // covers both for one list.
  auto items = [](TOVCheckList* list) {
    QStringList texts;
    for (int i = 0; i < list->Items().Count(); ++i) {
      EXPECT_TRUE(list->ItemChecked(i)) << i;
      texts << list->Items().Strings(i);
    }
    return texts;
  };
  EXPECT_EQ(items(plan->SOStatusChkLst), (QStringList{"Planned", "Firm Planned", "Confirmed", "Released"}));
  EXPECT_EQ(items(plan->COLineStatusChkLst), (QStringList{"Open", "Confirmed", "Released", "Shipped", "Closed"}));
  // The status value sits in the object attached to the item and is not the list index: here index
  // 4 carries status 5. Code that used the index as the status would be off by one.
  EXPECT_EQ(dynamic_cast<TOVCOLineStatusData*>(plan->COLineStatusChkLst->Items().Objects(4))->Status, 5);
}

// Goes through the lookup buttons in an order that matters, because the site narrows the
// warehouses and the ship-to customer narrows the customer orders.
TEST_F(DemandPlanTest, TheLookupsShowDemoRowsAndTheWarehousesOfTheChosenSiteOncePerCode) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  // The result given to the modal dialogs from here on, so each lookup closes as accepted and puts
  // its row into the edit.
  Answer = mrOk;
  plan->FilterBtnEdtButtonClick(plan->SiteBtnEdt);
  ASSERT_FALSE(plan->SiteBtnEdt->Text().isEmpty()) << "the dialog's first site";
  plan->FilterBtnEdtButtonClick(plan->WarehouseBtnEdt);
  TOVTable* warehouses = plan->LkpWarehouseTbl_;
  // The filter is built from the text in the site edit, so a site S01 gives siteP.code = 'S01'.
  // This is why the site is looked up first.
  EXPECT_EQ(warehouses->Filter().AsString(), QStringLiteral("siteP.code = '%1'").arg(plan->SiteBtnEdt->Text()));
  QStringList codes;
  for (warehouses->First(); !warehouses->Eof(); warehouses->Next())
    codes << warehouses->FieldByName(QStringLiteral("code"))->AsString();
  // An empty list would pass the duplicate check below with 0 equal to 0, and first() may not be
  // called on it.
  ASSERT_FALSE(codes.isEmpty());
  // A set drops repeated values, so equal sizes mean that no code occurs twice.
  EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size()) << codes.join(u',').toStdString();
  EXPECT_EQ(plan->WarehouseBtnEdt->Text(), codes.first());
  // The ship-to customer stands last on purpose of order: the customer order lookup in this loop
  // runs before that edit is filled, and the one at the end of the test runs after.
  for (TOVButtonEdit* edit : {plan->ItemBtnEdt, plan->CustomerOrderBtnEdt, plan->SupplyOrderBtnEdt,
                              plan->BuyerPlannerBtnEdt, plan->ProjectBtnEdt, plan->PWIGButtonEdit,
                              plan->CustomerShipToCodeBtnEdt}) {
    plan->FilterBtnEdtButtonClick(edit);
    EXPECT_FALSE(edit->Text().isEmpty()) << edit->Name().toStdString();
  }
  // One row per customer order, however many lines it has.
  TOVTable* orders = plan->LkpCustomerOrderTbl_;
  QStringList orderCodes;
  for (orders->First(); !orders->Eof(); orders->Next())
    orderCodes << orders->FieldByName(QStringLiteral("customerOrderP.code"))->AsString();
  EXPECT_EQ(QSet<QString>(orderCodes.begin(), orderCodes.end()).size(), orderCodes.size());
  // The order lookup offers the orders of the ship-to customer typed.
  plan->FilterBtnEdtButtonClick(plan->CustomerOrderBtnEdt);
  EXPECT_EQ(plan->LkpCustomerOrderTbl_->Filter().AsString(),
            QStringLiteral("shipToCustomerP.code = '%1'").arg(plan->CustomerShipToCodeBtnEdt->Text()));
}

// Sets a few filters, applies them and compares the complete published context, then looks at what
// the forecast grid makes of it.
TEST_F(DemandPlanTest, ApplyPublishesTheFiltersOfTheVisibleGroups) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  plan->SiteBtnEdt->SetText(QStringLiteral("S01"));
  plan->LateGreaterChkBx->SetChecked(true);
  // Entered in days but published in seconds: -2 times 86400 gives the -172800 expected below.
  plan->LateGreaterUntEdt->SetValue(-2);
  plan->COLineStatusChkLst->SetItemChecked(1, false);
  // The dates are set but their boxes stay unticked. They are published all the same, next to
  // Checked=False, and the grid's filter below has no date in it.
  plan->DueDtFromDtTmEdt->SetDateTime(Day(2027, 1, 4));
  plan->DueDtToDtTmEdt->SetDateTime(Day(2027, 1, 4));
  plan->ApplySpdBtnClick();
  // Made with the same variant conversion as the published value, so the expected text does not
  // depend on how a date is written.
  const QString day = OleVariant::FromDate(Day(2027, 1, 4)).ToString();
  // The requested dates are not touched by this test, so the expected value is read from the
  // control. The two ends are expected to be equal.
  const QString today = OleVariant::FromDate(plan->ReqDtFromDtTmEdt->DateTime()).ToString();
  // Key order is part of the comparison. The unticked second status appears as the one False in
  // COLineStatusFilter, and edits left empty are still published, with nothing after the equals
  // sign.
  EXPECT_EQ(Context(plan), (QStringList{"DDC_MasterConnectionClosing=True", "RefreshFilterFields=True",
                                        "BOSite.Code=S01", "BOWarehouse.Code=", "BOItem.Code=", "BOBuyerPlanner.Code=",
                                        "BOProject.Code=", "BOPlanningWarehouseItemGroup.Code=", "BOCustomer.Code=",
                                        "BOCustomerOrder.Code=", "COLineStatusFilter=[True,False,True,True,True]",
                                        "BOSupplyOrder.Code=", "SupplyOrderStatusFilter=[True,True,True,True]",
                                        "DueDateFromChecked=False", "DueDateToChecked=False", "DueDateFrom=" + day,
                                        "DueDateTo=" + day, "RequestedDateFromChecked=False",
                                        "RequestedDateToChecked=False", "RequestedDateFrom=" + today,
                                        "RequestedDateTo=" + today, "LateDueDateGreaterChecked=True",
                                        "LateDueDateLessChecked=False", "LateDueDateGreater=-172800",
                                        "LateDueDateLess=0"}))
      << Context(plan).join(u'|').toStdString();
  EXPECT_FALSE(plan->ApplySpdBtn->isEnabled());
  // The number 2147483647 is the largest 32-bit integer and would satisfy lateness >= -172800, so
  // the grid needs the second condition to keep those rows out.
  Settle();
  // The lateness lower bound alone also leaves out forecasts without a lateness.
  EXPECT_EQ(Grid(plan, 0), QStringLiteral("((warehouseItemP.warehouseP.siteP.code = 'S01' AND lateness >= -172800) AND "
                                          "lateness <> 2147483647)"));
}

// The column selector button: the active page's grid alone opens its column
// chooser on the settled notification; the columns chosen hide and show in
// the grid and come back with the grid's class context.
TEST_F(DemandPlanTest, TheColumnSelectorRequestOpensTheActiveGridsChooserAndItsChoiceIsKept) {
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  plan->AppletPageControl->SetActivePageIndex(1);
  plan->AppletPageControlChange();
  Settle();
  Settle();  // the grid's row context comes back to the plan first
  QStringList shown;  // the tabs of each chooser shown
  // Stays -1 if the chooser lists no Quantity column. The hook below writes to this and to shown
  // by reference, so both are declared before it.
  int unchecked = -1;
  // Answers each modal dialog while it is in scope, and its return value is the dialog's result. A
  // dialog that is not the chooser is noted in Dialogs and cancelled, which makes the last check
  // of the test fail with its text.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    auto* chooser = dynamic_cast<TOVDBGridChooserForm*>(dialog.Window);
    if (!chooser) {
      Dialogs << dialog.Text;
      return int(mrCancel);
    }
    QStringList tabs;
    for (int i = 0; i < chooser->PageControl()->PageCount(); ++i) tabs << chooser->PageControl()->Pages(i)->Caption();
    shown << tabs.join(u',');
    // The column is found by its caption, not at a fixed position, so a changed column order does
    // not matter.
    TOVCheckList& list = *chooser->ColumnChooserForm(0)->ColumnChkLst();
    for (int i = 0; i < list.count(); ++i)
      if (list.Items().Strings(i) == u"Quantity") unchecked = i;
    if (unchecked >= 0) list.SetItemChecked(unchecked, false);
    return int(mrOk);
  });
  plan->ToolbarButtonClick(plan->ColumnSelectorButton, false);
  EXPECT_EQ(Context(plan), (QStringList{"DDC_MasterConnectionClosing=True", "ShowColumnChooserDialog=1"}));
  Settle();
  EXPECT_EQ(shown, QStringList{QStringLiteral("Customer Order Lines")}) << "the active page's grid alone";
  // Without this the test could go on with nothing unticked, and the checks on the hidden column
  // would mean nothing.
  ASSERT_GE(unchecked, 0);
  TOVContainedForm* lines = plan->GridForm(1);
  ASSERT_TRUE(lines);
  // A missing column is recorded as a failure, but ADD_FAILURE does not leave the lambda, so a
  // value must still be returned.
  auto quantityShown = [](TOVContainedForm* form) {
    TOVReportDBGrid* grid = GridOf(form);
    for (int i = 0; i < grid->Columns().Count(); ++i)
      if (grid->Columns().Items(i)->FieldName() == u"quantity") return grid->Columns().Items(i)->Visible();
    ADD_FAILURE() << "no quantity column";
    return true;
  };
  EXPECT_FALSE(quantityShown(lines));
  TOVContainedForm* forecasts = plan->GridForm(0);
  ASSERT_TRUE(forecasts);
  EXPECT_TRUE(quantityShown(forecasts)) << "another grid's layout stays";

  // The layout goes with the grid's class context into the next grid of its class.
  lines->SaveClassContext();
  TOVDemandPlanForm* again = OpenPlan();
  ASSERT_TRUE(again);
  again->AppletPageControl->SetActivePageIndex(1);
  again->AppletPageControlChange();
  TOVContainedForm* next = again->GridForm(1);
  ASSERT_TRUE(next);
  // Must be another form: on the old one the column would be hidden anyway, and nothing would be
  // shown about the saved layout.
  ASSERT_NE(next, lines);
  EXPECT_FALSE(quantityShown(next));
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
}

TEST_F(DemandPlanTest, TheOrderPromisingVerbIsNamedByTheSchemaLettersCaseIncluded) {
  // KTV and ktv differ in case alone and give different verb names, so the comparison must stay
  // case-sensitive.
  for (const auto& [name, verb] : {std::pair{"KTV", "ATP"}, {"ktv", "ATP/CTP"}, {"Orvane", "ATP/CTP"}}) {
    schema->Set_Name(QString::fromLatin1(name));
    // Each name gets a new plug-in, initialised after the schema name is set, so the verbs are
    // built while that name is in force.
    ComPtr<IOVPlugIn> another(static_cast<IOVPlugIn*>(new TOVDemandManagementPlugIn));
    another->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    EXPECT_EQ(another->Get_Verbs(2)->Get_Name(), QLatin1String(verb)) << name;
  }
  schema->Set_Name(QStringLiteral("Orvane"));
}

}  // namespace

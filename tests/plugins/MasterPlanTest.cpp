// The Master Plan applet over the small demo's master plan items (worked out
// by hand in orvane/demo/DemoMasterPlan.h): the service's arguments, the
// loaded days and their buckets, the figures and their colours, the
// selection, the published context, the grid as painted and copied, and the
// supply plan editor with real changes of the plan.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "pickers/OVMatrixGrid_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/synchronized_planning/OVSupplyPlanEditorForm_FRM.h"
#include "tests/plugins/MasterPlanFixture.h"

namespace {

QString N(double value) { return FloatToString(value, 2, true); }
QString Date(double day) { return SysDateToDateStr(MasterPlanDay(day)); }
// Shown in the ATP rows where the stored value is -1, while N/A stands where a figure does not
// apply to the selection or the mode.
const QString U = QStringLiteral("Unconstrained");
const QString NA = QStringLiteral("N/A");

// Fills the daily plan by hand: record 0 before the start, then one a day from start.
void FillDays(TOVConstrainedMasterPlanningForm& form, TDateTime start, int days, const std::function<void(int, TOVConstrainedMasterPlanRecord&)>& fill) {
  form.DailyPlan.Clear();
  // Runs to days inclusive and so adds days + 1 records. Record 0 gets date 0; record d falls on
  // start + d - 1, so record 1 is the start day itself.
  for (int d = 0; d <= days; ++d) {
    TOVConstrainedMasterPlanRecord& r = *form.DailyPlan.AddRecord();
    r.StartDate = d == 0 ? 0.0 : double(start) + d - 1;
    if (fill) fill(d, r);
  }
  // The records did not come from the service, so the flag that tells of loaded data is set here
  // by hand.
  form.DataLoaded = true;
}

}  // namespace

class MasterPlanTest : public MasterPlanFixture {};

TEST_F(MasterPlanTest, ThePumpsSevenArgumentsAndItsDaysAsWorkedOutByHand) {
  Open();
  applet->AggregatedFamilyCheckBox->SetChecked(false);
  ShowPump();
  ASSERT_TRUE(applet->DataLoaded);
  TOVDBService& service = *applet->DataModule->CMPService;
  // Argument 0 is the item, 1 and 2 are the date window, 3 is the constraint mode and 4 the
  // currency flag. The window's end is exclusive: day 7 is sent although the last day shown is day
  // 6.
  EXPECT_EQ(service.GetArgument(0)->Get_Value().ToInteger(), Pump());
  EXPECT_DOUBLE_EQ(service.GetArgument(1)->Get_Value().ToDouble(), double(MasterPlanDay(0)));
  EXPECT_DOUBLE_EQ(service.GetArgument(2)->Get_Value().ToDouble(), double(MasterPlanDay(7)));
  EXPECT_EQ(service.GetArgument(3)->Get_Value().ToInteger(), 0);
  for (int i = 4; i <= 6; ++i) EXPECT_FALSE(service.GetArgument(i)->Get_Value().ToBool()) << i;
  EXPECT_EQ(applet->DailyPlan.GetCount(), 8);
  EXPECT_EQ(applet->DailyPlan.GetItem(0)->StartDate, 0.0);
  EXPECT_EQ(applet->DailyPlan.GetItem(1)->StartDate, double(MasterPlanDay(0)));
  EXPECT_EQ(applet->DailyPlan.GetItem(7)->StartDate, double(MasterPlanDay(6)));
  // Before, days 0..6.
  const struct {
    // Grid row, where row 0 holds the dates; the cells start at the Before column. Row 5 sums the
    // demand rows 1 to 4, and row 7 carries the balance on: 10 - 10 = 0, 0 + 20 - 20 = 0, 0 - 5 =
    // -5, -5 + 15 = 10, 10 - 8 = 2. Row 10 adds up row 9 from the left until day 3, the first
    // unconstrained day and also the date of the constraint time fence.
    int row;
    QStringList cells;
  } rows[] = {
      {1, {N(0), N(10), N(0), N(0), N(0), N(0), N(0), N(0)}},
      {2, {N(0), N(0), N(20), N(0), N(0), N(0), N(0), N(0)}},
      {3, {N(0), N(0), N(0), N(5), N(0), N(8), N(0), N(0)}},
      {5, {N(0), N(10), N(20), N(5), N(0), N(8), N(0), N(0)}},
      {6, {N(0), N(0), N(20), N(0), N(15), N(0), N(0), N(0)}},
      {7, {N(10), N(0), N(0), N(-5), N(10), N(2), N(2), N(2)}},
      {8, {N(5), N(5), N(5), N(5), N(5), N(5), N(5), N(5)}},
      {9, {N(0), N(5), N(0), N(0), U, U, U, U}},
      {10, {N(0), N(5), N(5), N(5), U, U, U, U}},
  };
  for (const auto& row : rows) EXPECT_EQ(Row(row.row), row.cells) << row.row;
  // Projected inventory: yellow below the target, red below 0.
  auto colour = [&](int col) { return applet->DetailStringGrid->CellAt(col, 7)->Brush().Color; };
  // The balances in the columns checked are 10, 0, -5, 10 and 2 against a target of 5. Zero is
  // still yellow, as red starts below 0, and red wins where both conditions hold.
  EXPECT_EQ(colour(1), clWindow);
  EXPECT_EQ(colour(2), clYellow);
  EXPECT_EQ(colour(4), clRed);
  EXPECT_EQ(colour(5), clWindow);
  EXPECT_EQ(colour(6), clYellow);
  EXPECT_EQ(applet->OnHandEdit->Text(), N(10));
  EXPECT_EQ(applet->SafetyStockEdit->Text(), N(5));
  // Both fences are counted from the last on-hand update, day 0: three days for the constraint,
  // seven for the forecast.
  EXPECT_EQ(applet->ConstraintTimeFenceEdit->Text(), Date(3));
  EXPECT_EQ(applet->ForecastTimeFenceEdit->Text(), Date(7));
  EXPECT_EQ(applet->LastMRPRunEdit->Text(), SysDateToStr(MasterPlanDay(-2)));
  EXPECT_EQ(applet->LastPERunEdit->Text(), NA);
}

TEST_F(MasterPlanTest, PickingThePumpShowsItsCaptionAndTheFullyUnconstrainedModeHidesTheAtp) {
  Open();
  ShowPump(applet->FullyUnconstrainedRadioButton);
  EXPECT_TRUE(applet->ItemCaption.startsWith(QStringLiteral("MP-PUMP@")));
  EXPECT_TRUE(applet->ItemCaption.endsWith(QStringLiteral(" [Pump] [UOM: pcs]"))) << applet->ItemCaption.toStdString();
  EXPECT_EQ(applet->DataModule->CMPService->GetArgument(3)->Get_Value().ToInteger(), 1);
  EXPECT_EQ(Row(9), QStringList(8, NA));
  EXPECT_EQ(Row(10), QStringList(8, NA));
  // Changing the supply plan is possible in the fully unconstrained mode and refused in the fully
  // constrained one. The edit button and the popup's menu entry must follow the same rule.
  EXPECT_TRUE(applet->CanEditSupplyPlan());
  applet->FullyConstrainedRadioButton->SetChecked(true);
  Settle();
  EXPECT_FALSE(applet->CanEditSupplyPlan());
  EXPECT_FALSE(applet->GetToolbarButtonEnabledState(applet->EditButton));
  // The menu entry is brought up to date when the popup opens, so the event is raised by hand
  // before its state is read.
  applet->CMPPopupMenu->OnPopup(applet->CMPPopupMenu);
  EXPECT_FALSE(applet->ModifySupplyPlanMenu->Enabled());
}

// The document's session denies the field "standardCost" once Denied is set.
class TCostAccessSession : public TOVSessionInterface {
 public:
  // Passes requests on to the base except the one for standardCost while Denied is set. The applet
  // takes the result 3 as no access.
  int32_t GetFieldAccess(int32_t classID, const QString& fieldName) override {
    return Denied && fieldName == QStringLiteral("standardCost") ? 3 : TOVSessionInterface::GetFieldAccess(classID, fieldName);
  }
  bool Denied = false;
};

class MasterPlanCostAccessTest : public MasterPlanFixture {
 protected:
  ComPtr<IOVSession> PlanSession() override {
    // The session handed to the fixture for the plan. It is assigned from the fixture's own
    // session, given the demo scenario as its root transaction and connected last. costSession
    // keeps a reference to the same object, so a test can change Denied after the applet has been
    // opened.
    costSession = new TCostAccessSession;
    costSession->Assign_(session.get());
    costSession->Set_RootTransactionName(QString::fromLatin1(orvane::demo::kScenario));
    costSession->Connect();
    return ComPtr<IOVSession>(static_cast<IOVSession*>(costSession.get()));
  }
  bool AnyCurrency() const {
    // Starts at row 1 to leave out the dates. The search relies on the currency sign being a
    // dollar sign in the settings the test runs with.
    for (int row = 1; row < Form::RowCount; ++row)
      for (const QString& cell : Row(row))
        if (cell.contains(u'$')) return true;
    return false;
  }
  ComPtr<TCostAccessSession> costSession;
};

TEST_F(MasterPlanCostAccessTest, WithoutAccessToTheStandardCostTheValuesCannotBeShown) {
  Open();
  ASSERT_TRUE(applet->ShowCurrencyValuesCheckBox->isEnabled());
  applet->ShowCurrencyValuesCheckBox->SetChecked(true);
  ShowPump();
  EXPECT_TRUE(applet->DataModule->CMPService->GetArgument(4)->Get_Value().ToBool());
  EXPECT_TRUE(AnyCurrency()) << "values with access";

  // Without access a new applet has the box unchecked and disabled, and its run asks for quantities.
  costSession->Denied = true;
  // Opened again after Denied was set, since an applet looks up the access to the cost when it
  // opens.
  Open();
  EXPECT_TRUE(applet->CostAccessDenied);
  EXPECT_FALSE(applet->ShowCurrencyValuesCheckBox->isEnabled());
  EXPECT_FALSE(applet->ShowCurrencyValuesCheckBox->Checked());
  ShowPump();
  // Disabling the box is not enough: the argument has to be false as well, otherwise the service
  // would be asked for values where quantities are shown.
  EXPECT_FALSE(applet->DataModule->CMPService->GetArgument(4)->Get_Value().ToBool());
  EXPECT_FALSE(AnyCurrency());
  EXPECT_EQ(Cell(1, 7), N(10)) << "the on-hand quantity before day 0";
}

TEST_F(MasterPlanTest, RegroupingStartsNoServiceAndAFailedRunEmptiesTheCells) {
  Open();
  ShowPump();
  // Regrouping works on the daily records already loaded, so no run may be pending right
  // afterwards.
  applet->SetGroupMode(ovgrOneWeek);
  EXPECT_EQ(applet->PendingRuns, 0);
  const int buckets = applet->BucketPlan.GetCount();
  ASSERT_GE(buckets, 2);  // the week of day 0, and the next one when the week starts on Sunday
  EXPECT_EQ(applet->DetailStringGrid->ColCount(), buckets + 1);
  double supply = 0;
  // Starts at 1 to leave out the Before bucket. The sum is the pump's supply of 20 on day 1 and 15
  // on day 3, in whatever weeks these days fall.
  for (int b = 1; b < buckets; ++b) supply += applet->BucketPlan.GetItem(b)->GetTotalSupply();
  EXPECT_DOUBLE_EQ(supply, 35);
  EXPECT_DOUBLE_EQ(applet->BucketPlan.GetItem(buckets - 1)->Inventory, 2);
  // An unconstrained day makes the cumulative ATP of its bucket -1; here days 3 to 6 are
  // unconstrained.
  EXPECT_EQ(applet->BucketPlan.GetItem(buckets - 1)->CumulativeATP, -1);
  applet->FullyUnconstrainedRadioButton->SetChecked(true);
  Settle();
  // Editing is shown to be possible first, so that the refusal at the end can be put down to the
  // missing data and not to the mode.
  ASSERT_TRUE(applet->CanEditSupplyPlan());
  // Calls the handler of a finished run with a nonzero result, which stands for a failure. The
  // figures have to go, while row captions and column headers stay.
  applet->MasterPlanMetricsDone(1);
  EXPECT_FALSE(applet->DataLoaded);
  EXPECT_EQ(applet->BucketPlan.GetCount(), 0);
  EXPECT_EQ(Cell(0, 7), QStringLiteral("Projected Inventory Balance"));
  EXPECT_EQ(Cell(1, 0), QStringLiteral("Before"));
  for (int row = 1; row < Form::RowCount; ++row) EXPECT_EQ(Row(row), QStringList(Row(row).size(), QString())) << row;
  EXPECT_FALSE(applet->CanEditSupplyPlan());
}

TEST_F(MasterPlanTest, BucketsByModeAndTheAtpOfAnUnconstrainedDaySpreadsToEveryLaterCumulative) {
  Open();
  // Set directly and without a pick, so that no run replaces the records filled in by hand.
  applet->SelectionKind = 2;
  const TDateTime monday = MasterPlanDay(0);
  const struct {
    TOVGroupMode mode;
    TDateTime start, end;
    // Counts the Before bucket too: three days give 4, and the 61 days from January into March
    // touch three months and so also give 4.
    int buckets;
  } cases[] = {
      {ovgrOneDay, monday, monday + 2.0, 4},          // 3 days
      {ovgrOneWeek, monday + 1.0, monday + 4.0, 2},   // Tuesday to Friday
      {ovgrOneMonth, monday, monday + 60.0, 4},       // January to early March
      {ovgrOneYear, monday, monday + 400.0, 3},       // 2027 and 2028
  };
  for (const auto& c : cases) {
    applet->SetDates(c.start, c.end);
    const int days = int(c.end - c.start) + 1;
    // Each day produces 1, while inventory and target grow with the record number. The supply
    // summed over the buckets must therefore equal the number of days, and inventory and target
    // must be those of the last day, not a sum.
    FillDays(*applet, c.start, days, [](int d, TOVConstrainedMasterPlanRecord& r) {
      r.ProducedSupply = 1;
      r.ATP = d == 3 ? -1 : 2;
      r.Inventory = d;
      r.MinLevelQty = 100 + d;
    });
    // Comes after SetDates, because a new range picks a bucket size of its own: 60 days would give
    // weeks where this case wants months. Setting the mode also builds the buckets from the
    // hand-filled days.
    applet->SetGroupMode(c.mode);
    ASSERT_EQ(applet->BucketPlan.GetCount(), c.buckets) << int(c.mode);
    const TOVConstrainedMasterPlanRecord& last = *applet->BucketPlan.GetItem(c.buckets - 1);
    EXPECT_DOUBLE_EQ(last.Inventory, days) << int(c.mode);
    EXPECT_DOUBLE_EQ(last.MinLevelQty, 100 + days) << int(c.mode);
    double supply = 0;
    for (int b = 1; b < c.buckets; ++b) supply += applet->BucketPlan.GetItem(b)->GetTotalSupply();
    EXPECT_DOUBLE_EQ(supply, days) << int(c.mode);
    EXPECT_EQ(applet->DetailStringGrid->ColCount(), 1 + c.buckets) << int(c.mode);
  }
  // Day mode: before 2 | 2, 2, -1 (day 3), 2 ...
  applet->SetDates(monday, monday + 4.0);
  FillDays(*applet, monday, 5, [](int d, TOVConstrainedMasterPlanRecord& r) { r.ATP = d == 3 ? -1 : 2; });
  applet->SetGroupMode(ovgrOneDay);
  // An unconstrained day marks just itself in the ATP row, but the cumulative row from there on:
  // 2, 2 + 2 = 4, 4 + 2 = 6, then the marker. The buckets of the master plan report differ, as
  // they carry -1 on in the ATP too. The extra parentheses keep the commas in the braces from
  // splitting the macro's arguments.
  EXPECT_EQ(Row(9), (QStringList{N(2), N(2), N(2), U, N(2), N(2)}));
  EXPECT_EQ(Row(10), (QStringList{N(2), N(4), N(6), U, U, U}));
}

TEST_F(MasterPlanTest, FiguresByKindAndBoxes) {
  Open();
  // One bucket: inventory -5 below a target of 10, no ATP, demand of every kind.
  auto fill = [&] {
    // Starts from an empty plan, so there is exactly one bucket, index 0. The four demands are
    // different powers of two, so a sum shows which of them went into it: 7 is 1 + 2 + 4, and 15
    // has the 8 as well.
    applet->BucketPlan.Clear();
    TOVConstrainedMasterPlanRecord& r = *applet->BucketPlan.AddRecord();
    r.Inventory = -5;
    r.MinLevelQty = 10;
    r.ATP = -1;
    r.DistributedDemand = 1;
    r.ConsumedDemand = 2;
    r.DemandForSubstitution = 4;
    r.DecreasedDemand = 8;
  };
  const struct {
    int kind;
    bool family, derived, unconstrained;
    QString target;
    TColor inventory;
    QString atp;
  } cases[] = {
      {2, false, false, false, N(10), clRed, U},
      {2, false, true, false, NA, clWindow, U},
      {2, true, false, false, N(10), clRed, U},
      {4, false, false, false, N(10), clRed, U},
      {4, true, false, false, NA, clWindow, U},
      {6, false, false, true, NA, clWindow, NA},
      {1, false, false, false, NA, clWindow, U},
  };
  for (const auto& c : cases) {
    applet->SelectionKind = c.kind;
    applet->AggregatedFamilyCheckBox->SetChecked(c.family);
    applet->AggregatedDerivedFromCheckBox->SetChecked(c.derived);
    (c.unconstrained ? applet->FullyUnconstrainedRadioButton : applet->FullyConstrainedRadioButton)->SetChecked(true);
    // Filled after the boxes have been set, so that whatever their change does to the buckets
    // comes before the hand-made one.
    fill();
    QString text;
    TColor colour = clBlack;
    // Rows and columns are counted without the grid's header row and caption column here: 7 is the
    // target, row 8 in the grid, and column 0 is the first bucket.
    applet->GetCellValue(7, 0, text, colour);
    EXPECT_EQ(text, c.target) << c.kind << c.family << c.derived;
    applet->GetCellValue(6, 0, text, colour);
    EXPECT_EQ(text, N(-5));
    // Where the target does not apply, a balance of -5 stays uncoloured too, so the red depends on
    // the target and not on the sign alone.
    EXPECT_EQ(colour, c.inventory) << c.kind << c.family << c.derived;
    applet->GetCellValue(8, 0, text, colour);
    EXPECT_EQ(text, c.atp) << c.kind;
    applet->GetCellValue(2, 0, text, colour);
    EXPECT_EQ(text, N(7));
    applet->GetCellValue(4, 0, text, colour);
    EXPECT_EQ(text, N(15));
    // There is no bucket 1, and a column past the last bucket gives an empty text on the normal
    // background.
    applet->GetCellValue(2, 1, text, colour);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(colour, clWindow);
  }
}

TEST_F(MasterPlanTest, TimeFenceTexts) {
  Open();
  TOVConstrainedMasterPlanningDataModule& m = *applet->DataModule;
  m.LastOnHandUpdate = EncodeDate(2027, 3, 1);
  // Fences are given in seconds: 2 * 86400 is two days, and 1 March plus two gives 3 March. Type 3
  // shows that date, whereas types 2 and 1 answer with a fixed wording.
  EXPECT_EQ(m.ConstraintTimeFenceText(3, 2 * 86400), SysDateToDateStr(EncodeDate(2027, 3, 3)));
  EXPECT_EQ(m.ConstraintTimeFenceText(2, 2 * 86400), QStringLiteral("Never"));
  EXPECT_EQ(m.ConstraintTimeFenceText(1, 0), QStringLiteral("Within planning horizon"));
  EXPECT_EQ(m.TimeFenceText(5 * 86400), SysDateToDateStr(EncodeDate(2027, 3, 6)));
  // Without the update there is no day to count from, so dates become N/A. "Never" needs no date
  // and stays.
  m.LastOnHandUpdate = COVAPIInvalidDateTime;
  EXPECT_EQ(m.TimeFenceText(5 * 86400), NA);
  EXPECT_EQ(m.ConstraintTimeFenceText(3, 2 * 86400), NA);
  EXPECT_EQ(m.ConstraintTimeFenceText(2, 0), QStringLiteral("Never"));
  m.Aggregated = true;
  EXPECT_EQ(m.SafetyStockText(3), NA);
}

TEST_F(MasterPlanTest, WithoutALastOnHandUpdateTheDatesStartTodayWithoutAMessage) {
  // Has to be changed before Open, which derives the first dates from it.
  TMasterPlanDocumentInner::LastOnHandUpdate = COVAPIInvalidDateTime;
  Open();
  EXPECT_EQ(Shown, QStringList());
  EXPECT_EQ(double(applet->StartDate()), std::trunc(double(Now())));
  EXPECT_GT(applet->EndDate(), applet->StartDate());
}

TEST_F(MasterPlanTest, RangesChooseTheBucketSizeAndTheDateRuleMovesTheOtherDate) {
  const TDateTime start = MasterPlanDay(0);
  // The length of the range decides. These are samples and do not pin down the limits between the
  // sizes.
  EXPECT_EQ(Form::GroupModeFor(start, start + 10.0), ovgrOneDay);
  EXPECT_EQ(Form::GroupModeFor(start, start + 60.0), ovgrOneWeek);
  EXPECT_EQ(Form::GroupModeFor(start, start + 200.0), ovgrOneMonth);
  EXPECT_EQ(Form::GroupModeFor(start, start + 730.0), ovgrOneYear);
  Open();
  applet->SetDates(start + 5.0, start + 10.0);
  EXPECT_EQ(applet->GroupMode, ovgrOneDay);
  // The end moves before the start on day 5, so the start gives way to the day before the new end,
  // day 2. In the other direction the start passes the end and pushes it to the day after, day 9.
  // The steps build on each other's dates.
  applet->EndDateTimeEdit->SetDate(start + 3.0);
  EXPECT_EQ(applet->StartDate(), start + 2.0);
  EXPECT_EQ(applet->EndDate(), start + 3.0);
  applet->StartDateTimeEdit->SetDate(start + 8.0);
  EXPECT_EQ(applet->EndDate(), start + 9.0);
  // Never before the last on-hand update.
  applet->StartDateTimeEdit->SetDate(start - 4.0);
  EXPECT_EQ(applet->StartDate(), start);
  applet->EndDateTimeEdit->SetDate(start + 60.0);
  EXPECT_EQ(applet->GroupMode, ovgrOneWeek);
}

TEST_F(MasterPlanTest, SelectionByTheMastersKeys) {
  Open();
  const int32_t pump = Pump(), family = Family();
  const int32_t buyer = IdOf("BOBuyerPlanner", QString());
  const int32_t site = IdOf("BOSite", QString());
  const struct {
    // Keys can be published together, and the buyer/planner wins over the warehouse item in the
    // first case. BOWarehouseItem.Id does not say what it names, so the record decides: the family
    // gives kind 4 and the pump kind 2. An id of the wrong class selects nothing.
    std::vector<std::pair<const char*, int32_t>> keys;
    int kind;
    int32_t id;
  } cases[] = {
      {{{"BOWarehouseSKUItem.Id", pump}, {"BOBuyerPlanner.Id", buyer}}, 6, buyer},
      {{{"BOWarehouseItem.Id", family}}, 4, family},
      {{{"BOWarehouseItemFamily.Id", family}}, 4, family},
      {{{"BOWarehouseSKUItem.Id", site}}, 0, COVAPIInvalidRecordID},
      {{{"BOWarehouseItem.Id", site}}, 0, COVAPIInvalidRecordID},
      {{{"BOWarehouseItem.Id", pump}}, 2, pump},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<QString, OleVariant>> entries;
    for (const auto& [key, id] : c.keys) entries.emplace_back(QString::fromLatin1(key), OleVariant(id));
    Publish(entries);
    // The cases run on one applet, so the last one also shows that a valid item is taken again
    // after two refused ones.
    EXPECT_EQ(applet->SelectionKind, c.kind) << c.keys.front().first;
    EXPECT_EQ(applet->SelectedID, c.id) << c.keys.front().first;
  }
}

TEST_F(MasterPlanTest, ThePublishedContextInOrderAndTheBeforeColumnAddsOnlyItsEnd) {
  Open();
  ShowPump();
  // Reads the entries by position and not by key, since a key can occur twice: the dates of the
  // range come first and those of the selected column follow.
  auto published = [&] {
    ComPtr<IOVMasterData> data = applet->GetMasterInterface();
    int32_t count = 0;
    data->Get_Count(count);
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      data->Get_Key(i, key);
      data->Get_Value(i, value);
      entries << key + '=' + (value.IsNull() ? QStringLiteral("null") : value.ToString());
    }
    return entries;
  };
  const QString id = QString::number(Pump());
  const QString start = OleVariant::FromDate(MasterPlanDay(0)).ToString();
  const QString end = OleVariant::FromDate(MasterPlanDay(6)).ToString();
  const QStringList head{QStringLiteral("BOSKUItem.Id=null"),
                         QStringLiteral("BOWarehouseSKUItem.Id=") + id,
                         QStringLiteral("BOItemFamily.Id=null"),
                         QStringLiteral("BOWarehouseItemFamily.Id=null"),
                         QStringLiteral("BOProjectWarehouseSKUItem.Id=null"),
                         QStringLiteral("BOBuyerPlanner.Id=null"),
                         QStringLiteral("BOWarehouseItem.Id=") + id,
                         QStringLiteral("ConstraintMode=0"),
                         QStringLiteral("StartDate=") + start,
                         QStringLiteral("EndDate=") + end};
  // Column 1 is Before. It has no start, so just its end is added, which is the start of the range
  // on day 0.
  applet->DetailStringGrid->SetCol(1);
  applet->PublishContext();
  EXPECT_EQ(published(), head + QStringList{QStringLiteral("EndDate=") + start});
  // Column 3 is day 1, and its end is exclusive, day 2. The range's own EndDate in head is the
  // last day included, day 6.
  applet->DetailStringGrid->SetCol(3);
  applet->PublishContext();
  const QStringList second{QStringLiteral("StartDate=") + OleVariant::FromDate(MasterPlanDay(1)).ToString(),
                           QStringLiteral("EndDate=") + OleVariant::FromDate(MasterPlanDay(2)).ToString()};
  EXPECT_EQ(published(), head + second);
}

TEST_F(MasterPlanTest, TheDetailFlagHidesTheSelectorAndAClosingDrillDownMasterBringsItBack) {
  Open(MasterPlanDetailCreationFlag);
  EXPECT_FALSE(applet->PickerAppletTool->isVisibleTo(applet));
  EXPECT_FALSE(applet->GetToolbarButtonVisibleState(applet->SelectorButton));
  // While a drill-down supplies the selection the applet needs no selector. Once that master's
  // connection closes, the selector has to return although the applet was opened with the detail
  // flag.
  applet->DrillDownContextSetting(master->GetMasterInterface().get(), 43, QString());
  ASSERT_TRUE(applet->DrillDownMaster);
  applet->MasterConnectionClosing(master->GetMasterInterface().get());
  EXPECT_FALSE(applet->DrillDownMaster);
  EXPECT_TRUE(applet->PickerAppletTool->isVisibleTo(applet));
  EXPECT_TRUE(applet->GetToolbarButtonVisibleState(applet->SelectorButton));
}

TEST_F(MasterPlanTest, TheGridPaintedHeadersHintsAndFenceLines) {
  Open();
  ShowPump();
  TOVMatrixGrid& grid = *applet->DetailStringGrid;
  const int line = QFontMetrics(grid.font()).height();
  // A day header takes one line of text plus 6 pixels. Headers with two dates take two lines with
  // the same margin.
  EXPECT_EQ(grid.RowHeights(0), line + 6);
  EXPECT_EQ(Cell(2, 0), Date(0));
  // Hints.
  EXPECT_EQ(applet->CellHint(2, 1), QStringLiteral("Original Forecast: ") + N(30));
  EXPECT_EQ(applet->CellHint(4, 3), QStringLiteral("From Distribution Orders: %1\rFrom Manufacturing Orders: %2\r"
                                                   "From Substitution Orders: %1").arg(N(0), N(5)));
  EXPECT_EQ(applet->CellHint(2, 4), QStringLiteral("Warehouse Orders: ") + N(0));
  EXPECT_EQ(applet->CellHint(3, 6), QStringLiteral("Production: %1\rReceipts (purchasing): %2\rReceipts (distribution): "
                                                   "%1\rSubstitution Orders: %1\rWarehouse Orders:%1").arg(N(0), N(20)));
  EXPECT_EQ(applet->CellHint(3, 2), QString());
  // Forecast fence on day 7 (column 9) in row 1; constraint fence on day 3 (column 5) in rows 2 to 10.
  applet->SetDates(MasterPlanDay(0), MasterPlanDay(9));
  Settle();
  // The fixed widths of the 12 columns add up to 160 + 11 * 70 = 930 pixels, so the sampled cells
  // all lie within the picture and none is scrolled out.
  grid.resize(1400, 300);
  for (int col = 0; col < grid.ColCount(); ++col) grid.SetColWidths(col, col == 0 ? 160 : 70);
  auto leftEdge = [&](const QImage& image, int col, int row) {
    // Samples one pixel inside the left edge at half the row's height, where a fence line runs,
    // away from the horizontal grid lines.
    const TRect r = grid.CellRect(col, row);
    return QColor(image.pixel(r.Left + 1, (r.Top + r.Bottom) / 2));
  };
  const QColor green = ColorToQColor(applet->ForecastTimeFenceColor), red = ColorToQColor(applet->LeadTimeColor);
  QImage image = grid.viewport()->grab().toImage();
  EXPECT_EQ(leftEdge(image, 9, 1), green);
  EXPECT_NE(leftEdge(image, 8, 1), green);
  EXPECT_NE(leftEdge(image, 9, 2), green);
  for (int row = 2; row <= 10; ++row) EXPECT_EQ(leftEdge(image, 5, row), red) << row;
  EXPECT_NE(leftEdge(image, 5, 1), red);
  // The family never constrains: the line runs along the Before column in rows 2 to 10.
  Publish({{QStringLiteral("BOWarehouseItemFamily.Id"), OleVariant(Family())}});
  for (int col = 0; col < grid.ColCount(); ++col) grid.SetColWidths(col, col == 0 ? 160 : 70);
  image = grid.viewport()->grab().toImage();
  for (int row = 2; row <= 10; ++row) EXPECT_EQ(leftEdge(image, 1, row), red) << row;
  EXPECT_NE(leftEdge(image, 1, 1), red);
  EXPECT_NE(leftEdge(image, 5, 3), red);
}

TEST_F(MasterPlanTest, WeekHeadersHaveTwoLinesAndTheClipboardHasElevenRowsOfTabEndedCells) {
  Open();
  applet->SetDates(MasterPlanDay(2), MasterPlanDay(12));  // Wednesday to the Saturday of the next week
  Publish({{QStringLiteral("BOWarehouseSKUItem.Id"), OleVariant(Pump())}});
  applet->SetGroupMode(ovgrOneWeek);
  TOVMatrixGrid& grid = *applet->DetailStringGrid;
  // Caption, Before and two weeks. The range touches two weeks whether a week starts on Sunday or
  // on Monday, and the boundary between them is asked from GetNextGroupDate for the same reason.
  ASSERT_EQ(grid.ColCount(), 4);
  const int line = QFontMetrics(grid.font()).height();
  EXPECT_EQ(grid.RowHeights(0), 2 * line + 6);
  const TDateTime next = GetNextGroupDate(ovgrOneWeek, MasterPlanDay(2));
  const QString firstEnd = SysDateToDateStr(next - 1.0), secondStart = SysDateToDateStr(next);
  EXPECT_EQ(Cell(2, 0), Date(2) + QStringLiteral("\r\n") + firstEnd);
  EXPECT_EQ(Cell(3, 0), secondStart + QStringLiteral("\r\n") + Date(12));
  const QString text = applet->GridClipboardText();
  QStringList lines = text.split(QChar(u'\r'));
  // Each row ends with a carriage return, so the split leaves an empty piece after the last one;
  // it is taken off before the rows are counted.
  ASSERT_EQ(lines.takeLast(), QString());
  ASSERT_EQ(lines.size(), 11);
  for (const QString& row : lines) {
    EXPECT_EQ(row.count(QChar(u'\t')), 4) << row.toStdString();
    EXPECT_TRUE(row.endsWith(QChar(u'\t')));
  }
  // The line break inside a two-line header would split the row in the clipboard, so the two dates
  // are joined with a comma instead.
  EXPECT_EQ(lines[0], QStringLiteral("\tBefore\t%1, %2\t%3, %4\t").arg(Date(2), firstEnd, secondStart, Date(12)));
  applet->SentToClipboardMenuClick();
  EXPECT_EQ(Clipboard().AsText(), text);
}

TEST_F(MasterPlanTest, OnlyADoubleClickOnTheSupplyRowAfterBeforeOpensTheEditor) {
  Open();
  ShowPump(applet->FullyUnconstrainedRadioButton);
  int opened = 0;
  Answer = [&](const TModalDialog& dialog) {
    if (dialog.Caption == QStringLiteral("Supply Plan Editor")) ++opened;
    return int(mrCancel);
  };
  // Column 1 is Before and row 5 is the total demand, so neither click may open the editor.
  applet->DetailStringGridDblClick(1, 6);
  applet->DetailStringGridDblClick(3, 5);
  EXPECT_EQ(opened, 0);
  applet->DetailStringGridDblClick(3, 6);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(applet->EditorForm);
}

// ---- the supply plan editor

class SupplyPlanEditorTest : public MasterPlanTest {
 protected:
  void SetUp() override {
    MasterPlanTest::SetUp();
    if (HasFatalFailure()) return;
    Open();
    // The mode is a precondition for the tests below, as the applet refuses to edit the supply
    // plan when it is fully constrained.
    ShowPump(applet->FullyUnconstrainedRadioButton);
  }
  // The editor opened from the applet, handed to check before it answers.
  void Edit(int col, const std::function<int(TOVSupplyPlanEditorForm&)>& check) {
    applet->DetailStringGrid->SetCol(col);
    // Called while EditSupplyPlan has the editor open. Dialogs other than the editor are
    // cancelled. BeforeFormIsVisible is called by hand so that the editor is prepared before check
    // looks at it.
    Answer = [&](const TModalDialog& dialog) {
      if (dialog.Caption != QStringLiteral("Supply Plan Editor") || !applet->EditorForm) return int(mrCancel);
      auto* editor = applet->EditorForm;
      editor->BeforeFormIsVisible();
      return check(*editor);
    };
    applet->EditSupplyPlan();
    // The stored function refers to locals of this call, check among them, so it must not outlive
    // it.
    Answer = nullptr;
  }
  static int Press(TOVSupplyPlanEditorForm& editor, TOVModalButton button) {
    editor.ModalButtonBarModalButtonClick(button);
    return editor.ModalResultCode;
  }
  static QStringList Arguments(TOVDBService& service) {
    QStringList values;
    // The arguments are the item, the quantity, start and end of the decrease, and start and end
    // of the increase. A window that is not used becomes two empty texts.
    for (int i = 0; i < 6; ++i) {
      const OleVariant v = service.GetArgument(i)->Get_Value();
      values << (v.IsNull() || v.IsEmpty() ? QString() : v.ToString());
    }
    return values;
  }
};

TEST_F(SupplyPlanEditorTest, QuantitiesIncrementsAndTheTransferTarget) {
  // Day 1 (column 3, bucket 2) holds 20, day 3 (bucket 4) 15.
  Edit(3, [&](TOVSupplyPlanEditorForm& editor) {
    // The box leaves out Before, so its index is the bucket number less one: column 3 is bucket 2
    // and entry 1.
    EXPECT_EQ(editor.InitialBucketComboBox->ItemIndex(), 1);
    EXPECT_EQ(editor.InitialBucketComboBox->Items().Get(1), Date(1) + QStringLiteral(" - ") + Date(1));
    EXPECT_EQ(editor.InitialBucketComboBox->Items().Get(6), Date(6) + QStringLiteral(" - ") + Date(6));
    EXPECT_DOUBLE_EQ(editor.ModifQtyUnitEdit->Increment(), 10);
    // A decrease cannot exceed what the bucket holds, so 55 is cut to 20 and the result is 0.
    editor.ModifQtyUnitEdit->SetValue(55);
    EXPECT_DOUBLE_EQ(editor.ModifQtyUnitEdit->Value(), 20);
    EXPECT_EQ(editor.ResultQtyEdit->Text(), N(0));
    editor.SetModification(TOVSupplyPlanEditorForm::Transfer);
    editor.TransferBucketComboBox->SetItemIndex(2);  // skips bucket 2: day 3
    EXPECT_EQ(editor.GetTransferRecordIndex(), 4);
    editor.ModifQtyUnitEdit->SetValue(10);
    EXPECT_EQ(editor.ResultQtyEdit->Text(), N(10));
    EXPECT_EQ(editor.TransferActualQtyEdit->Text(), N(15));
    EXPECT_EQ(editor.TransferResultQtyEdit->Text(), N(25));
    // The edited bucket becomes the target: the target moves to the bucket before it.
    editor.InitialBucketComboBox->SetItemIndex(3);
    // Entry 3 is bucket 4, the current target, and a bucket cannot be its own target. The target
    // becomes bucket 3, which is entry 2 in the list of edited buckets.
    editor.InitialBucketComboBoxChange();
    EXPECT_EQ(editor.TransferBucketComboBox->Text(), editor.InitialBucketComboBox->Items().Get(2));
    // An increment of 0 falls back to steps of 1, as steps of 0 would not change the quantity.
    editor.Param->QuantityIncrement = 0;
    editor.UpdateQuantities();
    EXPECT_DOUBLE_EQ(editor.ModifQtyUnitEdit->Increment(), 1);
    editor.ModifQtyUnitEdit->SetValue(0);
    return Press(editor, ovmbOk);
  });
  EXPECT_EQ(applet->PendingEdits, 0);  // OK with 0 sends nothing
  EXPECT_FALSE(applet->EditorForm);
}

TEST_F(SupplyPlanEditorTest, ADecreaseGoesThroughTheServiceAndShowsInTheRecomputedGrid) {
  Edit(3, [&](TOVSupplyPlanEditorForm& editor) {
    editor.ModifQtyUnitEdit->SetValue(10);
    return Press(editor, ovmbOk);
  });
  Settle();
  EXPECT_EQ(Arguments(*applet->DataModule->SupplyEditionService),
            (QStringList{QString::number(Pump()), QStringLiteral("10"), OleVariant::FromDate(MasterPlanDay(1)).ToString(),
                         OleVariant::FromDate(MasterPlanDay(2)).ToString(), QString(), QString()}));
  // 10 is a multiple of the increment, so no warning joins the editor in the list of dialogs.
  EXPECT_EQ(ShownCaptions, QStringList{QStringLiteral("Supply Plan Editor")});
  EXPECT_EQ(Cell(3, 6), N(10));
  // Day 1 ended with a balance of 0; with the supply down from 20 to 10 and the demand of 20
  // unchanged it ends at -10.
  EXPECT_EQ(Cell(3, 7), N(-10));
}

TEST_F(SupplyPlanEditorTest, AnIncreaseOfTheLastBucketEndsAtTheEndDatePlusOneDay) {
  // Column 8 is day 6, the last one. No later bucket gives the end of its window, so the window
  // closes on day 7.
  Edit(8, [&](TOVSupplyPlanEditorForm& editor) {
    editor.SetModification(TOVSupplyPlanEditorForm::Increase);
    editor.ModifQtyUnitEdit->SetValue(30);
    EXPECT_EQ(editor.ResultQtyEdit->Text(), N(30));
    return Press(editor, ovmbOk);
  });
  Settle();
  EXPECT_EQ(Arguments(*applet->DataModule->SupplyEditionService),
            (QStringList{QString::number(Pump()), QStringLiteral("30"), QString(), QString(),
                         OleVariant::FromDate(MasterPlanDay(6)).ToString(), OleVariant::FromDate(MasterPlanDay(7)).ToString()}));
  EXPECT_EQ(Cell(8, 6), N(30));
}

TEST_F(SupplyPlanEditorTest, ATransferSendsBothWindows) {
  Edit(3, [&](TOVSupplyPlanEditorForm& editor) {
    editor.SetModification(TOVSupplyPlanEditorForm::Transfer);
    editor.TransferBucketComboBox->SetItemIndex(2);
    editor.ModifQtyUnitEdit->SetValue(10);
    return Press(editor, ovmbOk);
  });
  Settle();
  // A transfer is one call with both windows filled: day 1 goes from 20 to 10 and day 3 from 15 to
  // 25.
  EXPECT_EQ(Arguments(*applet->DataModule->SupplyEditionService),
            (QStringList{QString::number(Pump()), QStringLiteral("10"), OleVariant::FromDate(MasterPlanDay(1)).ToString(),
                         OleVariant::FromDate(MasterPlanDay(2)).ToString(), OleVariant::FromDate(MasterPlanDay(3)).ToString(),
                         OleVariant::FromDate(MasterPlanDay(4)).ToString()}));
  EXPECT_EQ(Cell(3, 6), N(10));
  EXPECT_EQ(Cell(5, 6), N(25));
}

TEST_F(SupplyPlanEditorTest, AServerErrorIsShownAndTheChangeRolledBack) {
  // Day 2 has no supply to decrease.
  TOVSupplyPlanEditorParam param;
  // The parameters go to the applet directly, as the editor would cut the quantity to the 0 that
  // day 2 holds.
  param.Quantity = 10;
  param.DecreaseStart = MasterPlanDay(2);
  param.DecreaseEnd = MasterPlanDay(3);
  Answer = [](const TModalDialog&) { return int(mrOk); };
  applet->ApplySupplyPlanChange(param);
  Settle();
  EXPECT_TRUE(Shown.contains(QStringLiteral("Errors were detected while modifying the supply plan.  Changes have been "
                                            "discarded.  Click OK for a list of errors.")));
  EXPECT_FALSE(ShownCaptions.contains(QStringLiteral("Warning")));
  EXPECT_EQ(Cell(4, 6), N(0));
  EXPECT_EQ(Cell(3, 6), N(20));
}

// The warning dialog, answered by a click on one of its buttons; whether "&Apply Change Anyway" showed.
int ClickWarning(const TModalDialog& dialog, const char* button, bool& ignoreShown) {
  if (dialog.Caption != QStringLiteral("Warning") || !dialog.Window) return int(mrOk);
  auto* ignore = dialog.Window->findChild<TButton*>(QStringLiteral("IgnoreButton"));
  // isVisibleTo tells whether the button would be seen if the dialog were shown, so it also works
  // while the window itself is not on the screen.
  ignoreShown = ignore && ignore->isVisibleTo(dialog.Window);
  if (auto* clicked = dialog.Window->findChild<TButton*>(QString::fromLatin1(button))) clicked->click();
  return 0;
}

TEST_F(SupplyPlanEditorTest, AWarningAsksAndCancelRollsBack) {
  // 5 is no multiple of the increment 10: a warning.
  TOVSupplyPlanEditorParam param;
  param.Quantity = 5;
  param.DecreaseStart = MasterPlanDay(1);
  param.DecreaseEnd = MasterPlanDay(2);
  bool ignoreShown = false;
  Answer = [&](const TModalDialog& dialog) { return ClickWarning(dialog, "AbortButton", ignoreShown); };
  applet->ApplySupplyPlanChange(param);
  Settle();
  EXPECT_EQ(ShownCaptions, QStringList{QStringLiteral("Warning")});
  EXPECT_TRUE(ignoreShown);
  EXPECT_EQ(Cell(3, 6), N(20));
  // Kept when applied anyway.
  Answer = [&](const TModalDialog& dialog) { return ClickWarning(dialog, "IgnoreButton", ignoreShown); };
  // The same change is applied a second time. It gives 20 - 5 = 15 because the cancelled attempt
  // left the full 20 in place.
  applet->ApplySupplyPlanChange(param);
  Settle();
  EXPECT_EQ(Cell(3, 6), N(15));
}

TEST_F(SupplyPlanEditorTest, InTheActualPlanTheWarningOffersOnlyCancelAndViewWarnings) {
  // Created directly, without a change of the plan, because the test is about the buttons and the
  // text. With the ignore button hidden the warning cannot be overridden.
  auto* dialog = TOVForm::Create<TOVSupplyPlanErrorDialog>(
      TOVContainedFormArgs{QStringLiteral("Warning"), Intf(applet), {}, 0, {}}, true);
  dialog->Show();
  EXPECT_FALSE(dialog->IgnoreButton->isVisibleTo(dialog));
  EXPECT_TRUE(dialog->AbortButton->isVisibleTo(dialog));
  EXPECT_TRUE(dialog->ViewButton->isVisibleTo(dialog));
  EXPECT_EQ(dialog->MessageLabel->Caption(), QStringLiteral("Requested change cannot be made."));
  dialog->AbortButton->click();
  // The click sets the result code on the form itself, so the outcome can be read without a modal
  // loop.
  EXPECT_EQ(dialog->ModalResultCode, 3);
}

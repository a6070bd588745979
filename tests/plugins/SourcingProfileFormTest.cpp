// The Sourcing Profile applet among doubles of the main window over the small
// demo: the selector as a detail, the group cycle through the user-defined
// buckets, aggregation, edited targets on the chart, the best group of a
// request, the pies of the selected bucket, and what is kept between uses.

#include <gtest/gtest.h>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVPieChartSeries_O.h"
#include "controls/OVAppletTool_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/plugins/SourcingProfileFixture.h"

namespace {

using namespace sourcing_profile_test;

// Adds lookups to the applet fixture so that tests can compare what the user sees: a grid column
// by its field, a chart point by process and X, and the slices of a pie. The tests call the
// applet's handlers directly after setting a selection or moving the grid's row, rather than
// simulating the mouse.
class SourcingProfileFormTest : public SourcingProfileFixture {
 protected:
  // Looks the column up by field name, so tests don't depend on the order of the columns.
  static TColumn* Column(TOVSourcingProfileForm* applet, const char* field) {
    for (int i = 0; i < applet->SeriesDataGrid->Columns().Count(); ++i)
      if (applet->SeriesDataGrid->Columns().Items(i)->FieldName() == QLatin1String(field))
        return applet->SeriesDataGrid->Columns().Items(i);
    ADD_FAILURE() << "no column " << field;
    return nullptr;
  }
  // The visible series of the process and its value at the point of that X.
  static double PointOf(TOVSourcingProfileForm* applet, int32_t process, double x) {
    // X is compared exactly, which suits user-defined buckets, whose X values are the whole
    // numbers 1, 2, 3 and so on. A missing series or point marks the test failed and gives -1.
    TChartSeries* series = applet->SourcingChartView->GetSeriesById(process);
    EXPECT_TRUE(series) << process;
    for (int k = 0; series && k < series->Count(); ++k)
      if (series->XValues().Value(k) == x) return series->YValues().Value(k);
    ADD_FAILURE() << "no point at " << x;
    return -1;
  }
  // Slice id -> value.
  static std::map<int32_t, double> Slices(TOVPieSeries* pie) {
    // Keyed by slice id, so the comparison ignores the order of the slices but does notice an
    // extra or missing one.
    std::map<int32_t, double> slices;
    for (int i = 0; i < pie->Count(); ++i) slices[int32_t(pie->GetSliceId(i))] = pie->YValues().Value(i);
    return slices;
  }
};

// A detail takes its item from the master, so it has no selector of its own. When the master
// closes, the same applet must become usable alone, with the selector created, shown and its
// button pressed.
TEST_F(SourcingProfileFormTest, AsADetailTheSelectorIsHiddenUntilTheMasterCloses) {
  TOVSourcingProfileForm* detail = Open(true);
  ASSERT_TRUE(detail);
  EXPECT_TRUE(detail->IsDetail);
  EXPECT_FALSE(detail->ItemSelector);
  EXPECT_TRUE(detail->PickerAppletTool->isHidden());
  EXPECT_FALSE(detail->GetToolbarButtonEnabledState(detail->SelectorButton));
  // Announces the closing with the master's last context, as a real master would; the applet is no
  // longer a detail afterwards.
  detail->MasterConnectionClosing(Master("BOWarehouseItem.Id", Kettle(orvane::demo::kKettleV1)));
  EXPECT_FALSE(detail->IsDetail);
  EXPECT_TRUE(detail->ItemSelector);
  EXPECT_FALSE(detail->PickerAppletTool->isHidden());
  EXPECT_TRUE(detail->GetToolbarButtonEnabledState(detail->SelectorButton));
  EXPECT_TRUE(detail->GetToolbarButtonDownState(detail->SelectorButton));
  CloseApplet(detail);

  TOVSourcingProfileForm* alone = Open();
  ASSERT_TRUE(alone);
  EXPECT_TRUE(alone->ItemSelector);
  EXPECT_FALSE(alone->PickerAppletTool->isHidden());
  // Another context without a warehouse item clears the applet and asks nothing.
  Show(alone, orvane::demo::kKettleV1);
  EXPECT_FALSE(alone->DataModule->DataDataset->IsEmpty());
  // A real item was shown just before, so the empty dataset proves that this context cleared it.
  // The key names a family, not a warehouse item.
  alone->Notified(Master("BOWarehouseItemFamily.Id", 999999), true);
  EXPECT_EQ(alone->DataModule->CurrentItem, COVAPIInvalidRecordID);
  EXPECT_TRUE(alone->DataModule->DataDataset->IsEmpty());
  CloseApplet(alone);
}

// Clicks once through the whole cycle, starting from weeks: month, year, user-defined, day and
// back to week. After each click the applet, the chart view and the menu entry must agree.
TEST_F(SourcingProfileFormTest, TheGroupCyclePassesYearToUserDefinedBucketsAndBackToDay) {
  TOVSourcingProfileForm* applet = Open();
  ASSERT_TRUE(applet);
  Show(applet, orvane::demo::kKettleV1);
  // Four weeks: the first request picks weeks.
  EXPECT_EQ(applet->GroupMode, 1);
  // The first request has used up the automatic choice, so later ones keep the group the user
  // picks.
  EXPECT_FALSE(applet->PickBestGroup);
  TChartAxis* bottom = applet->MainChart->BottomAxis();
  // Mode 0 occurs twice, for the user-defined buckets and for plain days. Only the custom flag
  // tells them apart, so code that tests GroupMode alone would mix them up.
  const struct {
    uint8_t mode;
    bool custom;
    const char* bitmap;
  } steps[] = {{2, false, "COVBMP_CMN_GROUP_MONTH"}, {3, false, "COVBMP_CMN_GROUP_YEAR"},
               {0, true, "COVBMP_CMN_GROUP_USER"},   {0, false, "COVBMP_CMN_GROUP_DAY"},
               {1, false, "COVBMP_CMN_GROUP_WEEK"}};
  for (const auto& step : steps) {
    applet->ToolbarButtonClick(applet->GroupCycleButton, false);
    // A change of grouping may start a service, so the state is compared only once none is
    // running.
    ASSERT_TRUE(Settle(applet));
    EXPECT_EQ(applet->GroupMode, step.mode) << step.bitmap;
    EXPECT_EQ(applet->CustomBuckets(), step.custom) << step.bitmap;
    EXPECT_EQ(applet->SourcingChartView->GroupMode(), TOVGroupMode(step.mode)) << step.bitmap;
    // Entry 4 is the user-defined one and must be down in that step alone.
    EXPECT_EQ(applet->GetToolbarButtonDownState(applet->GroupEntries[4]) != 0, step.custom) << step.bitmap;
    if (step.custom) {
      // One point a period, labelled by its two dates on two lines.
      EXPECT_GE(bottom->LabelHeight(), 2 * QFontMetrics(bottom->LabelsFont()).height());
      // The axis asks for labels by period number, and a carriage return separates the lines.
      // Period 1 runs from day 0 to day 7, period 4 from day 21 to day 28.
      EXPECT_EQ(bottom->LabelValue(1), SysDateToDateStr(sourcing_profile_test::Day(0)) + u'\r' +
                                           SysDateToDateStr(sourcing_profile_test::Day(7)));
      EXPECT_EQ(bottom->LabelValue(4), SysDateToDateStr(sourcing_profile_test::Day(21)) + u'\r' +
                                           SysDateToDateStr(sourcing_profile_test::Day(28)));
      // Numbers on either side of the four periods must give an empty text, because an axis can
      // ask for a value beyond its points.
      EXPECT_EQ(bottom->LabelValue(5), QString());
      EXPECT_EQ(bottom->LabelValue(0), QString());
      EXPECT_EQ(bottom->Title().Caption, "Period");
      TChartSeries* series = applet->SourcingChartView->GetSeriesById(Process("UU-MAKE-V1"));
      ASSERT_TRUE(series);
      EXPECT_EQ(series->Count(), 4);
      TStringList lines;
      applet->MainChartGetHint(series, 0, lines);
      EXPECT_EQ(lines.Count(), 3);
      // The list starts with a line in it, so an empty result shows that the handler clears the
      // default hint for point 9, which the series of four points doesn't have.
      TStringList none;
      none.Add(QStringLiteral("default"));
      applet->MainChartGetHint(series, 9, none);
      EXPECT_EQ(none.Count(), 0);
    } else {
      // Checked both before and after the user-defined step, so a label size meant for the
      // two-line texts must not stay behind on day and week axes.
      EXPECT_EQ(bottom->LabelsSize, 0);
    }
  }
  CloseApplet(applet);
}

// A target belongs to one process in one user-defined bucket, so it can be edited only there: not
// in day buckets, and not when a row stands for a whole class.
TEST_F(SourcingProfileFormTest, AggregationMakesTargetAndMaximumReadOnlyAndHidesTheDetailPanel) {
  TOVSourcingProfileForm* applet = Open();
  ASSERT_TRUE(applet);
  Show(applet, orvane::demo::kKettleV1);
  EXPECT_TRUE(Column(applet, "targetQty")->ReadOnly());  // day buckets
  // Mode 0 with the custom flag selects the user-defined buckets.
  applet->SetGroupShape(0, true);
  EXPECT_FALSE(Column(applet, "targetQty")->ReadOnly());
  EXPECT_FALSE(Column(applet, "maxQty")->ReadOnly());
  EXPECT_TRUE(Column(applet, "plannedQty")->ReadOnly());
  // A real process selected shows its details.
  TChartSeries* make = applet->SourcingChartView->GetSeriesById(Process("UU-MAKE-V1"));
  ASSERT_TRUE(make);
  // The selection is set in code, so the handler that follows a change of selection is called by
  // hand.
  applet->MainChart->AddSelection(make, 0);
  applet->MainChartAfterSelectionChange();
  EXPECT_FALSE(applet->DetailPanel->isHidden());
  EXPECT_EQ(applet->CodeEdit->Text(), "UU-MAKE-V1");
  // Rows without a process take no key.
  bool accept = true;
  ASSERT_TRUE(Find(applet, 0, 7));
  applet->SeriesDataGridCanEditAcceptKey(u'1', accept);
  EXPECT_FALSE(accept);
  ASSERT_TRUE(Find(applet, Process("UU-MAKE-V1"), 7));
  applet->SeriesDataGridCanEditAcceptKey(u'1', accept);
  EXPECT_TRUE(accept);

  // Switching to aggregation must also close the detail panel opened above, as its process is no
  // longer a row of its own.
  applet->SetAggregation(true);
  EXPECT_TRUE(Column(applet, "targetQty")->ReadOnly());
  EXPECT_TRUE(Column(applet, "maxQty")->ReadOnly());
  EXPECT_TRUE(applet->DetailPanel->isHidden());
  ASSERT_GT(applet->MainChart->SeriesCount(), 0);
  // Selecting a series again must not bring the panel back, since the series now stands for a
  // class.
  applet->MainChart->AddSelection(applet->MainChart->Series(0), 0);
  applet->MainChartAfterSelectionChange();
  EXPECT_TRUE(applet->DetailPanel->isHidden());
  // One series a class, coloured by it.
  std::set<int32_t> keys;
  // Series ids are reduced modulo 256, as the class texts are, so an id with higher bits still
  // counts as its class. The 0 is the supply without a process.
  for (int i = 0; i < applet->MainChart->SeriesCount(); ++i)
    keys.insert(applet->SourcingChartView->GetIdBySeries(applet->MainChart->Series(i)) % 256);
  EXPECT_EQ(keys, (std::set<int32_t>{0, 77, 78}));
  // Starts as black, so a colour name that isn't found can't pass for the expected colour.
  TColor manufacturing = clBlack;
  applet->ColorOptions->Get_ColorByName(QStringLiteral("ManufacturingColor"), manufacturing);
  // A TColor holds blue in its high byte, so this value is pure blue.
  EXPECT_EQ(manufacturing, TColor(0x00FF0000));
  EXPECT_EQ(applet->SeriesColor(77), manufacturing);
  // 77 + 256 leaves the same class modulo 256 and must get the same colour.
  EXPECT_EQ(applet->SeriesColor(77 + 256), manufacturing);
  applet->SetAggregation(false);
  EXPECT_FALSE(Column(applet, "targetQty")->ReadOnly());
  CloseApplet(applet);
}

// Changing one target changes the bucket's total, and with it the share of each other process in
// that bucket. Chart and grid both have to follow, without touching the other buckets.
TEST_F(SourcingProfileFormTest, AnEditedTargetMovesTheTargetLoadOfEveryProcessOfItsBucket) {
  TOVSourcingProfileForm* applet = Open();
  ASSERT_TRUE(applet);
  Show(applet, orvane::demo::kKettleV1);
  applet->SetGroupShape(0, true);
  // Data type 2 charts the target load proportion, so the points read below are percentages and
  // not quantities.
  applet->SetDataType(2);
  const int32_t make = Process("UU-MAKE-V1"), buy = Process("UU-BUY-V1");
  // X 1 is the first bucket, where targets of 30 and 10 give 75 and 25 percent of 40.
  EXPECT_DOUBLE_EQ(PointOf(applet, make, 1), 75);
  EXPECT_DOUBLE_EQ(PointOf(applet, buy, 1), 25);
  ASSERT_TRUE(Find(applet, make, 0));
  TDataSet& rows = *applet->DataModule->DataDataset;
  rows.Edit();
  rows.FieldByName("targetQty")->SetAsFloat(90);
  rows.Post();
  // 90 and 10 of 100; the other weeks keep theirs.
  EXPECT_DOUBLE_EQ(PointOf(applet, make, 1), 90);
  EXPECT_DOUBLE_EQ(PointOf(applet, buy, 1), 10);
  EXPECT_DOUBLE_EQ(PointOf(applet, buy, 2), 25);
  // The total is read from the row that was not edited, to show that the new sum of 90 + 10
  // reached the whole bucket.
  ASSERT_TRUE(Find(applet, buy, 0));
  EXPECT_EQ(rows.FieldByName("totalTargetQty")->AsFloat(), 100);
  EXPECT_TRUE(applet->DataModule->TargetsChanged);
  // Back to day buckets after an edit: the item is asked again.
  applet->SetGroupShape(0, false);
  ASSERT_TRUE(Settle(applet));
  // A cleared flag shows that the reload took place, since a request resets it.
  EXPECT_FALSE(applet->DataModule->TargetsChanged);
  CloseApplet(applet);
}

// Separates the requests that may choose the grouping from those that must respect the user's
// choice. A new item or a refresh keeps it; a changed horizon or constraint type in the options
// chooses again.
TEST_F(SourcingProfileFormTest, OnlyTheFirstRequestOrAnOptionsChangeOfHorizonChoosesTheGroup) {
  TOVSourcingProfileForm* applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_TRUE(applet->PickBestGroup);
  Show(applet, orvane::demo::kKettleV1);
  EXPECT_EQ(applet->GroupMode, 1);
  // Months are not what a four-week window would choose by itself, so a wrongly repeated choice
  // would show up as mode 1.
  applet->SetGroupShape(2, false);
  Show(applet, orvane::demo::kKettleV2);
  EXPECT_EQ(applet->GroupMode, 2);  // kept
  applet->TransactionRefreshed();
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->GroupMode, 2);

  // Options: a longer horizon asks again and chooses months.
  applet->HorizonOptions->Set_AbsoluteEnd(sourcing_profile_test::Day(200));
  // The applet's current values are copied into the options first, so that the horizon is the only
  // difference the applet sees.
  applet->Options->DataType = applet->DataType;
  applet->Options->ConstraintType = applet->ConstraintType;
  applet->Options->Accepted = true;
  applet->UserPreferencesChange();
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->HorizonEnd, sourcing_profile_test::Day(200));
  EXPECT_EQ(applet->GroupMode, uint8_t(BestGroupMode(sourcing_profile_test::Day(0), sourcing_profile_test::Day(200))));
  // The line above would pass for whatever BestGroupMode returns; this one fixes the answer for
  // 200 days at months.
  EXPECT_EQ(applet->GroupMode, 2);
  // A change of the constraint type only: asked again, the group chosen again.
  applet->SetGroupShape(0, false);
  applet->Options->ConstraintType = 1;
  applet->Options->Accepted = true;
  applet->UserPreferencesChange();
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->ConstraintType, 1);
  EXPECT_EQ(applet->GroupMode, 2);
  // Only the data type: nothing asked, the group stays.
  applet->SetGroupShape(1, false);
  applet->Options->DataType = 3;
  applet->Options->Accepted = true;
  applet->UserPreferencesChange();
  EXPECT_EQ(applet->DataType, 3);
  EXPECT_EQ(applet->GroupMode, 1);
  // A change of data type only shows other fields of the rows already loaded, so no service may be
  // running.
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  CloseApplet(applet);
}

// The pies show the quantities of the bucket that the grid's current row belongs to. When a bucket
// has nothing to show, a label takes the place of its pie.
TEST_F(SourcingProfileFormTest, ThePiesFollowTheSelectedBucket) {
  TOVSourcingProfileForm* applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_TRUE(applet->TargetPieChart->isHidden());
  EXPECT_FALSE(applet->TargetPieLabel->isHidden());
  EXPECT_EQ(applet->TargetPieLabel->Caption(), "Select a Sourcing Profile");
  Show(applet, orvane::demo::kKettleV1);
  applet->SetGroupShape(0, true);
  const int32_t make = Process("UU-MAKE-V1"), buy = Process("UU-BUY-V1");
  // Sources with a quantity of 0 get no slice: in week 2 the bought kettles are missing from the
  // planned pie, and in week 3 that pie is empty.
  const struct {
    int day;
    std::map<int32_t, double> target, planned;
  } buckets[] = {{0, {{make, 30}, {buy, 10}}, {{make, 30}, {buy, 15}}},
                 {7, {{make, 30}, {buy, 10}}, {{make, 20}, {0, 5}}},
                 {14, {{make, 30}, {buy, 10}}, {}}};
  for (const auto& bucket : buckets) {
    // Only the bucket of the found row matters. The row of the bought kettles serves for all three
    // weeks because each process has a row in each bucket, even with nothing planned.
    ASSERT_TRUE(Find(applet, buy, bucket.day));
    applet->UpdatePieCharts();
    EXPECT_EQ(Slices(applet->TargetPieSeries), bucket.target) << bucket.day;
    EXPECT_EQ(Slices(applet->PlannedPieSeries), bucket.planned) << bucket.day;
    // Chart and label are opposites: exactly one of the two is visible.
    EXPECT_EQ(applet->PlannedPieChart->isHidden(), bucket.planned.empty()) << bucket.day;
    EXPECT_EQ(applet->PlannedPieLabel->isHidden(), !bucket.planned.empty()) << bucket.day;
  }
  // A series selected in the chart selects its slices.
  ASSERT_TRUE(Find(applet, buy, 0));
  applet->UpdatePieCharts();
  TChartSeries* series = applet->SourcingChartView->GetSeriesById(buy);
  ASSERT_TRUE(series);
  applet->MainChart->AddSelection(series, 0);
  applet->MainChartAfterSelectionChange();
  TChartSeries* selected = nullptr;
  // Starts at -1, so a slice index can only come from the pie's selection. The index is then
  // turned into an id, since slices are not numbered by process.
  int slice = -1;
  applet->TargetPieChart->GetLastSelection(selected, slice);
  ASSERT_EQ(selected, applet->TargetPieSeries);
  EXPECT_EQ(int32_t(applet->TargetPieSeries->GetSliceId(slice)), buy);
  // Clearing must bring back the state seen right after opening, with the label in place of the
  // pie.
  applet->ClearApplet();
  EXPECT_TRUE(applet->TargetPieChart->isHidden());
  EXPECT_FALSE(applet->TargetPieLabel->isHidden());
  CloseApplet(applet);
}

// Sets the applet up in one instance, closes it and opens a second, which must start with the same
// settings. The opening checks establish the defaults, so the later values can't pass by accident.
TEST_F(SourcingProfileFormTest, OptionsAndDataTypeAreKept) {
  TOVSourcingProfileForm* applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_EQ(applet->DataType, 0);
  EXPECT_FALSE(applet->Aggregation);
  // Each click moves to the next data type, so two clicks lead from 0 to 2. The visible series and
  // the axis title have to move along.
  applet->ToolbarButtonClick(applet->DataTypeButton, false);
  applet->ToolbarButtonClick(applet->DataTypeButton, false);
  EXPECT_EQ(applet->DataType, 2);
  EXPECT_TRUE(applet->SourcingChartView->SeriesDefByName(QStringLiteral("targetLoadProportion"))->Visible());
  EXPECT_FALSE(applet->SourcingChartView->SeriesDefByName(QStringLiteral("plannedQty"))->Visible());
  EXPECT_EQ(applet->MainChart->LeftAxis()->Title().Caption, "Target Load Proportion (%)");
  applet->SetAggregation(true);
  applet->SetGroupShape(0, true);
  // The options repeat the data type and aggregation already set on the applet, so accepting them
  // leaves those as they are. The constraint type and automatic horizon are changed through the
  // options alone.
  applet->Options->DataType = 2;
  applet->Options->Aggregation = true;
  applet->Options->ConstraintType = 1;
  applet->Options->AutomaticHorizon = true;
  applet->Options->Accepted = true;
  applet->UserPreferencesChange();
  // Saves before closing; the instance opened next is expected to read these settings back.
  applet->SaveClassContext();
  CloseApplet(applet);

  applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_EQ(applet->DataType, 2);
  EXPECT_TRUE(applet->Aggregation);
  EXPECT_EQ(applet->ConstraintType, 1);
  EXPECT_TRUE(applet->AutomaticHorizon);
  // The user-defined grouping was set on the applet and not through the options, so it has to be
  // saved with the rest.
  EXPECT_TRUE(applet->CustomBuckets());
  EXPECT_TRUE(applet->SourcingChartView->SeriesDefByName(QStringLiteral("targetLoadProportion"))->Visible());
  CloseApplet(applet);
}

}  // namespace

namespace {

using namespace sourcing_profile_test;

// Covers both directions between dialog and options: filling the controls from the options object,
// and writing it back. A radio button's position in its group is the value stored, so the order of
// the buttons must match the numbering of the options.
TEST_F(SourcingProfileFormTest, TheDialogShowsAndWritesTheOptionsByItemIndex) {
  TOVSourcingProfileForm* applet = Open();
  ASSERT_TRUE(applet);
  auto* dialog = TOVForm::Create<TOVSourcingProfileOptionForm>(TOVContainedFormArgs{
      QStringLiteral("Sourcing Profile Options"), QueryTo<IOVContainerForm>(applet->FormControler()->GetUnknown()), {}, 0, {}});
  TOVSourcingProfileOptions options;
  options.DataType = 3;
  options.ConstraintType = 1;
  // The dialog works on this local object through a pointer, so the object has to stay alive until
  // the dialog is closed.
  dialog->Callback = &options;
  dialog->UpdateFormFromCallback();
  EXPECT_TRUE(dialog->DataTypeRadios[3]->Checked());
  EXPECT_TRUE(dialog->AggregationRadios[0]->Checked());
  EXPECT_TRUE(dialog->ConstraintTypeRadios[1]->Checked());
  EXPECT_FALSE(dialog->AutomaticHorizonCheckBox->Checked());
  // Filling the controls from the options must not count as a change by the user; only the click
  // below makes the dialog dirty.
  EXPECT_FALSE(dialog->GetDirty());
  // The aggregation radios are a yes or no choice: button 0 is off and button 1 is on.
  dialog->AggregationRadios[1]->SetChecked(true);
  EXPECT_TRUE(dialog->GetDirty());
  dialog->DataTypeRadios[1]->SetChecked(true);
  dialog->ConstraintTypeRadios[0]->SetChecked(true);
  dialog->AutomaticHorizonCheckBox->SetChecked(true);
  // The options are written only by this call, so it has to come before the dialog closes.
  dialog->UpdateCallbackFromForm();
  dialog->ContainedInterface()->Close();
  EXPECT_EQ(options.DataType, 1);
  EXPECT_TRUE(options.Aggregation);
  EXPECT_EQ(options.ConstraintType, 0);
  EXPECT_TRUE(options.AutomaticHorizon);
  CloseApplet(applet);
}

}  // namespace

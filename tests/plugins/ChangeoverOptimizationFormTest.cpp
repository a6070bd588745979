// The Changeover Optimization applet among doubles of the main window over
// the small demo: the request built by drops, the affected items and their
// analyse flags, the optimisation, its chart and changeover point, the group
// modes and the options.

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVReportGenerator_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "framework/OVDragObject_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "orvane/demo/DemoUseUp.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "plugins/inventory_analysis/OVChangeoverOptimizationForm_FRM.h"
#include "tests/plugins/ChangeoverOptimizationFixture.h"

namespace {

using namespace changeover_test;

class ChangeoverOptimizationFormTest : public ChangeoverOptimizationFixture {};

QString Msg(TOVChangeoverOptimizationForm* applet, int32_t id) { return applet->GetIntlService()->GetResMsg(id); }

TEST_F(ChangeoverOptimizationFormTest, DropsBuildTheRequestOfOneSite) {
  TOVChangeoverOptimizationForm* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t v1 = Item(orvane::demo::kKettleV1), v2 = Item(orvane::demo::kKettleV2), elsewhere = ElsewhereItem();
  EXPECT_EQ(applet->ToReplaceGrid->Cells(0, 0), QStringLiteral("Item to Replace"));
  EXPECT_EQ(applet->ReplacementGrid->Cells(0, 0), QStringLiteral("Replacement"));
  EXPECT_EQ(applet->ToReplaceGrid->RowCount(), 2);
  EXPECT_EQ(applet->ToReplaceGrid->DefaultRowHeight(), 17);

  Drop(applet, applet->ToReplaceGrid, {v1, v1});  // twice in one drop: once
  Drop(applet, applet->ToReplaceGrid, {v1});      // and again: still once
  ASSERT_EQ(applet->ItemsToReplace.size(), 1u);
  EXPECT_EQ(Codes(applet->ToReplaceGrid), QStringList{applet->ItemsToReplace[0].Code});
  EXPECT_TRUE(messages.isEmpty());
  // Another site's item is refused, the rest of the drop taken; V1 may stand
  // in both grids, and the server's refusal of such a request is shown.
  Drop(applet, applet->ReplacementGrid, {elsewhere, v2, v1});
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages[0], Msg(applet, 13565));
  EXPECT_EQ(messages.count(Msg(applet, 13565)), 1);
  EXPECT_EQ(messages.size(), 2) << messages.join(u'|').toStdString();
  ASSERT_EQ(applet->Replacements.size(), 2u);
  EXPECT_EQ(applet->Replacements[0].ID, v2);
  EXPECT_EQ(applet->Replacements[1].ID, v1);
  EXPECT_EQ(applet->ReplacementGrid->RowCount(), 3);
  EXPECT_FALSE(applet->AutomaticCheckBox->isEnabled());
  EXPECT_TRUE(applet->NeedsUpdate);
  EXPECT_FALSE(applet->DataModule->UseUpImpactedTable->Active());

  // Removing: rows move up, never below two; the last item of both grids frees the site.
  messages.clear();
  applet->RemoveFromRequest(applet->ReplacementGrid, applet->Replacements[1].Code);
  ASSERT_TRUE(Settle(applet));
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
  EXPECT_EQ(Codes(applet->ReplacementGrid), QStringList{applet->Replacements[0].Code});
  EXPECT_TRUE(applet->DataModule->UseUpImpactedTable->Active());
  applet->RemoveFromRequest(applet->ReplacementGrid, applet->Replacements[0].Code);
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(Codes(applet->ReplacementGrid), QStringList{QString()});
  EXPECT_EQ(applet->ReplacementGrid->RowCount(), 2);
  Drop(applet, applet->ReplacementGrid, {v2});
  applet->RemoveAllFromRequest(applet->ReplacementGrid);
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->ReplacementGrid->RowCount(), 2);
  EXPECT_NE(applet->SiteID, COVAPIInvalidRecordID);
  applet->RemoveFromRequest(applet->ToReplaceGrid, applet->ItemsToReplace[0].Code);
  EXPECT_EQ(applet->SiteID, COVAPIInvalidRecordID);
  EXPECT_EQ(Codes(applet->ToReplaceGrid), QStringList{QString()});
  messages.clear();
  Drop(applet, applet->ToReplaceGrid, {elsewhere});
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(applet->ItemsToReplace.size(), 1u);
  Close(applet);
}

TEST_F(ChangeoverOptimizationFormTest, TheAffectedItemsArePresetByThresholdAndCommonAndResetAppliesTheRuleAgain) {
  TOVChangeoverOptimizationForm* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t v1 = Item(orvane::demo::kKettleV1), v2 = Item(orvane::demo::kKettleV2), base = Item("UU-BASE"),
                lid = Item("UU-LID-V1");
  Drop(applet, applet->ToReplaceGrid, {v1});
  Drop(applet, applet->ReplacementGrid, {v2});
  std::map<int32_t, bool> flags = Analysed(applet);
  ASSERT_EQ(flags.size(), 4u);
  // V1's demand is all its own and V2 does not take it; the base is common; the lid V1 is V1's alone.
  EXPECT_TRUE(flags[v1]);
  EXPECT_FALSE(flags[base]);
  EXPECT_TRUE(flags[lid]);
  EXPECT_EQ(applet->AnalysedCount, int32_t(std::count_if(flags.begin(), flags.end(), [](auto& f) { return f.second; })));
  EXPECT_EQ(applet->ImpactedItemEdit->Text(),
            QStringLiteral("%1 / 4").arg(applet->AnalysedCount));

  // The user's choice stays over a new request; Reset applies the rule again.
  TOVTable& rows = *applet->DataModule->UseUpImpactedTable;
  ASSERT_TRUE(rows.Locate("WarehouseItemP", OleVariant(base), {}));
  rows.Edit();
  rows.FieldByName("analyse")->SetAsBoolean(true);
  const int32_t counted = applet->AnalysedCount;
  EXPECT_EQ(Analysed(applet)[base], true);
  applet->RequestImpactedItems();
  ASSERT_TRUE(Settle(applet));
  EXPECT_TRUE(Analysed(applet)[base]);
  EXPECT_EQ(applet->AnalysedCount, counted);
  applet->ResetAnalyse();
  EXPECT_FALSE(Analysed(applet)[base]);
  EXPECT_EQ(applet->AnalysedCount, counted - 1);

  // With nothing analysed no optimisation is asked and the chart stays empty.
  for (auto& [id, analyse] : Analysed(applet))
    if (analyse) {
      ASSERT_TRUE(rows.Locate("WarehouseItemP", OleVariant(id), {}));
      rows.Edit();
      rows.FieldByName("analyse")->SetAsBoolean(false);
    }
  EXPECT_EQ(applet->AnalysedCount, 0);
  applet->ToolbarButtonClick(applet->GraphButton, true);
  ASSERT_TRUE(Settle(applet));
  EXPECT_FALSE(applet->DataModule->UseUpOptimizationTable->Active());
  EXPECT_TRUE(applet->DataModule->DataDataset->IsEmpty());
  EXPECT_TRUE(applet->UseUpInfos.empty());
  Close(applet);
}

// The grids' column titles are the fields' labels, never their names: at
// first, with nothing asked yet, and with the answers shown.
TEST_F(ChangeoverOptimizationFormTest, TheGridsTitleTheirColumnsWithTheFieldsLabels) {
  TOVChangeoverOptimizationForm* applet = Open();
  ASSERT_TRUE(applet);
  const QStringList affected = {"Analyze", "Common", "Item", "Site", "Warehouse", "Project", "Description",
                                "Specific Demand %", "Standard Cost", "Value Added", "Safety Stock",
                                "Inventory Before Horizon", "Total Demand", "Committed Supply",
                                "Noncommitted Supply", "UOM"};
  QStringList chart = {"", "Cost Reduction", "Cumulative Noncommitted Supply", "Total Opportunity Cost",
                             "Minimum Inventory", "Future Committed Supply", "Total Potential Loss"};
  const auto check = [&](const char* when) {
    chart[0] = applet->DataModule->DataDataset->FieldByName(QStringLiteral("date"))->DisplayLabel();  // by group
    for (const auto& [grid, titles] :
         {std::pair{applet->ImpactedItemGrid, affected}, std::pair{applet->ChartGrid, chart}}) {
      QStringList shown;
      for (int i = 0; i < grid->Columns().Count(); ++i) shown << grid->Columns()[i]->Title().Caption();
      EXPECT_EQ(shown, titles) << grid->Name().toStdString() << ", " << when;
    }
  };
  check("at first");
  Drop(applet, applet->ToReplaceGrid, {Item(orvane::demo::kKettleV1)});
  Drop(applet, applet->ReplacementGrid, {Item(orvane::demo::kKettleV2)});
  applet->ToolbarButtonClick(applet->GraphButton, true);
  ASSERT_TRUE(Settle(applet));
  check("with the answers");
  Close(applet);
}

TEST_F(ChangeoverOptimizationFormTest, TheGraphShowsTheCurvesAndTheChangeoverPoint) {
  TOVChangeoverOptimizationForm* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t v1 = Item(orvane::demo::kKettleV1), v2 = Item(orvane::demo::kKettleV2);
  Drop(applet, applet->ToReplaceGrid, {v1});
  Drop(applet, applet->ReplacementGrid, {v2});
  applet->ToolbarButtonClick(applet->GraphButton, true);
  ASSERT_TRUE(Settle(applet));
  EXPECT_FALSE(applet->NeedsUpdate);
  EXPECT_EQ(applet->UseUpInfos.size(), 21u);
  EXPECT_EQ(applet->GroupMode, 1);  // 21 days: above 14 days, 3 of 13 weeks
  // Only the two totals until the view asks for more; the legend keeps the table's order.
  auto shown = [applet] {
    QStringList names;
    for (int i = 0; i < applet->UseUpChart->SeriesCount(); ++i)
      if (applet->UseUpChart->Series(i)->Active()) names << applet->UseUpChart->Series(i)->Title();
    return names;
  };
  EXPECT_EQ(shown(), (QStringList{"Total Opportunity Cost", "Total Potential Loss"}));
  applet->OpportunityCostMenu->Click();
  applet->PotentialLossMenu->Click();
  EXPECT_EQ(shown().size(), 6);
  for (int i = 0; i < applet->UseUpChart->SeriesCount(); ++i) {
    QString caption = applet->UseUpChart->Series(i)->Title();
    applet->LegendGetInfo(i, caption);
    const auto* series = applet->UseUpChart->Series(i);
    const char* order[] = {"Cost Reduction", "Non Committed Supply", "Total Opportunity Cost", "Minimum Inventory",
                           "Future Committed Supply", "Total Potential Loss"};
    const int n = int(std::find_if(std::begin(order), std::end(order),
                                   [&](const char* t) { return series->Title() == QLatin1String(t); }) -
                      std::begin(order));
    EXPECT_EQ(caption, QStringLiteral("#%1#").arg(n) + series->Title());
  }

  // The automatic point: the first bucket whose opportunity cost reaches its potential loss.
  auto expected = [applet](double percent) {
    for (const TOVUseUpInfo& info : applet->UseUpInfos)
      if (percent / 100 * info.CumulativeDemandValue + info.CumulativeUnCommittedSupply >=
          info.ReleasedSupplyInv + info.FutureCommittedSupply)
        return info.Date;
    return 0.0;
  };
  EXPECT_EQ(applet->ChangeoverDate, expected(25));
  ASSERT_NE(applet->ChangeoverDate, 0);
  EXPECT_TRUE(applet->ChangeoverLine->Visible());
  EXPECT_EQ(applet->ChangeoverLine->Value(), applet->ChangeoverDate);
  EXPECT_EQ(applet->ChangeoverLine->Caption(), QStringLiteral("Changeover"));
  // The cost reduction edit moves the curves and the point.
  const double before = applet->ChangeoverDate;
  TDataSet& rows = *applet->DataModule->DataDataset;
  rows.Last();
  const double lastOpportunity = rows.FieldByName("totalOpportunityCost")->AsFloat();
  applet->CostReductionUnitEdit->SetValue(100);
  EXPECT_EQ(applet->Options->CostReductionPercentage, 100);
  rows.Last();
  EXPECT_EQ(rows.FieldByName("totalOpportunityCost")->AsFloat(),
            lastOpportunity + 0.75 * rows.FieldByName("cumDemandValue")->AsFloat());
  EXPECT_EQ(applet->ChangeoverDate, expected(100));
  EXPECT_LE(applet->ChangeoverDate, before);

  // One item to replace: demand in quantity, a number in the demand edit.
  applet->SetBottomAxisInDate(false);
  EXPECT_EQ(applet->UseUpChart->BottomAxis()->Title().Caption, QStringLiteral("Demand in Quantity"));
  EXPECT_EQ(applet->DemandEdit->Text(), applet->FloatToString(applet->ChangeoverQty, true));
  EXPECT_EQ(applet->ChangeoverLine->Value(), applet->ChangeoverQty);
  EXPECT_FALSE(applet->GetToolbarButtonEnabledState(applet->GroupCycleButton));
  // Two: in value, a currency text.
  Drop(applet, applet->ToReplaceGrid, {Item("UU-TEAPOT")});
  applet->RequestOptimization();
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->UseUpChart->BottomAxis()->Title().Caption, QStringLiteral("Demand  in Value"));
  if (applet->ChangeoverDate != 0)
    EXPECT_EQ(applet->DemandEdit->Text(), Format(QStringLiteral("%m"), {applet->ChangeoverValue}));

  // The report header lists the items to replace, then the replacements.
  auto generator = std::make_unique<TOVReportGenerator>(nullptr);
  applet->ChartGridUpdateReportHeader(generator.get());
  std::vector<std::pair<QString, QString>> lines;
  for (const auto& line : generator->Descriptions()) lines.emplace_back(line->Caption, line->Value);
  EXPECT_EQ(lines, (std::vector<std::pair<QString, QString>>{{QStringLiteral("Item to Replace"), applet->ItemsToReplace[0].Code},
                                                             {QStringLiteral(" "), applet->ItemsToReplace[1].Code},
                                                             {QStringLiteral("Replacement"), applet->Replacements[0].Code}}));
  Close(applet);
}

// Buckets worked out by hand, 25 % of the demand value as cost reduction:
//   day  demand value  uncommitted  released  future committed  opportunity  loss
//   1        400          100          300         400              200       700
//   3        800          300          200         300              500       500  <- reached
//   6       1200          500          100           0              800       100
TEST_F(ChangeoverOptimizationFormTest, AManualPointIsTheLastBucketNotAfterItsDateClampedToTheHorizon) {
  TOVChangeoverOptimizationForm* applet = Open();
  ASSERT_TRUE(applet);
  applet->UseUpInfos = {{Day(1), 4, 400, 100, 300, 400}, {Day(3), 8, 800, 300, 200, 300}, {Day(6), 12, 1200, 500, 100, 0}};
  applet->ComputeAutomaticChangeover();
  EXPECT_EQ(applet->ChangeoverDate, Day(3));
  EXPECT_EQ(applet->ChangeoverQty, 8);
  EXPECT_EQ(applet->ChangeoverValue, 800);

  applet->AutomaticCheckBox->SetChecked(false);
  applet->SetChangeoverDate(Day(5));
  EXPECT_EQ(applet->ChangeoverDate, Day(3));
  applet->SetChangeoverDate(Day(-10));  // before the horizon: its start, before the first bucket
  EXPECT_EQ(applet->ChangeoverDate, Day(3));  // no bucket qualifies: the date stays
  EXPECT_EQ(applet->ChangeoverQty, 0);
  applet->SetChangeoverDate(Day(400));  // after it: its end
  EXPECT_EQ(applet->ChangeoverDate, Day(6));
  EXPECT_EQ(applet->ChangeoverValue, 1200);
  applet->SetChangeoverDemand(9);  // by quantity with one item to replace (none here)
  EXPECT_EQ(applet->ChangeoverDate, Day(3));
  EXPECT_EQ(applet->ChangeoverQty, 8);
  // Checked again, the automatic point comes back.
  applet->AutomaticCheckBox->SetChecked(true);
  applet->AutomaticCheckBoxClick();
  EXPECT_EQ(applet->ChangeoverDate, Day(3));
  EXPECT_TRUE(applet->ChangeoverLine->ReadOnly);
  Close(applet);
}

TEST_F(ChangeoverOptimizationFormTest, AHorizonAboveTwoHundredYearsGroupsByCenturyWithoutBitmap) {
  TOVChangeoverOptimizationForm* applet = Open();
  ASSERT_TRUE(applet);
  applet->HorizonEnd = applet->HorizonStart + 201 * 365;
  applet->GroupMode = 4;
  applet->RedrawChart();
  EXPECT_EQ(applet->GroupMode, 4);
  EXPECT_EQ(applet->GroupCycleBitmap, QString());
  applet->ToolbarButtonClick(applet->GroupCycleButton, false);  // after century: day
  EXPECT_EQ(applet->GroupMode, 0);
  EXPECT_EQ(applet->GroupCycleBitmap, QStringLiteral("COVBMP_CMN_GROUP_DAY"));
  applet->HorizonEnd = applet->HorizonStart + 200 * 365;
  applet->GroupMode = 4;
  applet->RedrawChart();
  EXPECT_EQ(applet->GroupMode, 3);
  Close(applet);
}

TEST_F(ChangeoverOptimizationFormTest, OptionsPersistAndTheDialogWritesWholePercentages) {
  TOVChangeoverOptimizationForm* applet = Open();
  ASSERT_TRUE(applet);
  auto* dialog = TOVForm::Create<TOVChangeoverOptimizationOptionsForm>(
      TOVContainedFormArgs{QStringLiteral("Changeover Optimization Options"),
                           QueryTo<IOVContainerForm>(applet->FormControler()->GetUnknown()), {}, 0, {}});
  dialog->Callback = applet->DialogOptions.get();
  dialog->UpdateFormFromCallback();
  EXPECT_EQ(dialog->CostReductionUnitEdit->GetIntValue(), 25);
  EXPECT_EQ(dialog->DemandThresholdUnitEdit->GetIntValue(), 100);
  dialog->SetDirty(false);
  dialog->ControlChangeState();
  EXPECT_FALSE(dialog->GetDirty());
  dialog->DemandThresholdUnitEdit->SetValue(62.4);
  EXPECT_TRUE(dialog->GetDirty());
  dialog->FirmPlannedAsReleasedCheckBox->SetChecked(true);
  dialog->UpdateCallbackFromForm();
  dialog->ContainedInterface()->Close();
  EXPECT_EQ(applet->DialogOptions->SpecificDemandThreshold, 62);
  EXPECT_TRUE(applet->DialogOptions->FirmPlannedAsReleased);
  applet->UserPreferencesChange();
  EXPECT_EQ(applet->Options->SpecificDemandThreshold, 62);
  // The request splitter's percent is kept, held between 20 and 80.
  EXPECT_EQ(applet->RequestSplitter->Percent(), 50);
  applet->RequestSplitter->SetPercent(90);
  EXPECT_FALSE(applet->QABusy());
  // What closing saves (the doubles of the main window keep the applet open).
  applet->SaveClassContext();
  applet->HasPersistentProperties()->Save();
  Close(applet);

  applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_EQ(applet->RequestSplitter->Percent(), 80);
  EXPECT_EQ(applet->Options->SpecificDemandThreshold, 62);
  EXPECT_TRUE(applet->Options->FirmPlannedAsReleased);
  EXPECT_EQ(applet->Options->CostReductionPercentage, 25);
  Close(applet);
}

}  // namespace

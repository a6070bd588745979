// The Resource Utilization applet's charts, metrics and grid, offscreen:
// a hand-computed two-resource case in the in-memory tables, and the loads
// of the small demo drawn globally, aggregated and in detail.

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVReportGenerator_CMP.h"
#include "charts/OVStaticLine_O.h"
#include "grids/OVDBNavigator_CMP.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/Containers.h"
#include "services/param/OVParamService_TLB.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

namespace {

constexpr double kHour = 3600;

class ResourceLoadChartsTest : public ResourcesUtilizationAnalysisTest {
 protected:
  // One point row; fields not given are null.
  static void AddRow(TOVRAMTable& table, const std::map<QString, OleVariant>& values) {
    std::vector<OleVariant> row;
    for (int i = 0; i < table.FieldDefs()->Count(); ++i) {
      const auto found = values.find(table.FieldDefs()->Items(i)->Name());
      row.push_back(found != values.end() ? found->second : OleVariant::Null());
    }
    AddValues(table, row);
  }
  static void Reopen(TApplet* applet) {
    TOVResourcesUtilisationDataModule& m = *applet->DataModule;
    for (TDataSet* dataSet : {static_cast<TDataSet*>(m.RUSeriesMemoryDataset), static_cast<TDataSet*>(m.RUPointsMemoryDataset)}) {
      dataSet->Close();
      dataSet->Open();
    }
  }
  static QString Edit(TApplet* applet, const char* name) {
    TEdit* edit = applet->MetricEdit(QString::fromLatin1(name));
    return edit ? edit->Text() : QStringLiteral("(no edit)");
  }
  // Loads the whole demo's production resources over the first days of its plan.
  bool LoadAll(TApplet* applet, int days) {
    applet->HorizonStart = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
    TOVTable table(nullptr);
    table.SetTransaction(Reading());
    table.SetTableName(QStringLiteral("BOSite"));
    table.Open();
    TEntries entries;
    for (table.First(); !table.Eof(); table.Next()) entries.emplace_back(SiteKey, table.GetRecordID());
    applet->HorizonEnd = applet->HorizonStart + days;
    applet->SetGroupMode(ovgrOneDay);
    Drop(applet, entries, true);
    return Settle(applet);
  }
  // Selects the one series of the resource on the global chart.
  static bool SelectResource(TApplet* applet, int32_t resource) {
    TChartSeries* series = applet->ResourceUtilizationView->GetSeriesById(resource);
    if (!series) return false;
    applet->ResourceChart->ClearSelection(false);
    applet->ResourceChart->AddSelection(series);
    applet->ResourceChartAfterSelectionChange();
    return applet->SelectedResourceID == resource;
  }
  static TChartSeries* DetailedSeries(TApplet* applet, const char* definition) {
    TOVSeriesDefinition* found = applet->DetailedChartView->SeriesDefByName(QString::fromLatin1(definition));
    return found && found->SeriesList().GetCount() > 0 ? found->SeriesList().GetSeries(0) : nullptr;
  }
  // The first point row that the test holds true, and its resource.
  static int32_t FindPoint(TApplet* applet, const std::function<bool(TDataSet&)>& test) {
    TDataSet& points = *applet->DataModule->RUPointsMemoryDataset;
    for (points.First(); !points.Eof(); points.Next())
      if (test(points)) return points.FieldByName(QStringLiteral("ResourceID"))->AsInteger();
    return -1;
  }
};

double F(TDataSet& rows, const char* name) { return rows.FieldByName(QString::fromLatin1(name))->AsFloat(); }

}  // namespace

TEST_F(ResourceLoadChartsTest, TheMetricsPanelSumsTwoResourcesAndCountsOverloadFromTheThreshold) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  TOVResourcesUtilisationDataModule& m = *applet->DataModule;
  const TDateTime day = EncodeDate(2026, 3, 10);
  for (int32_t id : {1, 2})
    AddRow(*m.RUSeriesRAMTable, {{"AggregatedID", 0}, {"ResourceID", id}, {"ResourceCode", QStringLiteral("R%1").arg(id)},
                                 {"ConstraintType", id}, {"SiteID", 5}, {"SiteCode", QStringLiteral("S")}});
  // R1: 9.36 h of 8 h, then 4 h of 8 h; R2: 9 h of 10 h (just at 90 %), then nothing of nothing.
  const struct {
    int32_t id;
    double day, available, used;
  } rows[] = {{1, 0, 8 * kHour, 9.36 * kHour}, {1, 1, 8 * kHour, 4 * kHour}, {2, 0, 10 * kHour, 9 * kHour}, {2, 1, 0, 0}};
  for (const auto& row : rows)
    AddRow(*m.RUPointsRAMTable, {{"AggregatedID", 0}, {"ResourceID", row.id}, {"SiteID", 5},
                                 {"start", OleVariant::FromDate(day + row.day)}, {"available", row.available},
                                 {"used", row.used}});
  applet->Options->Threshold = m.Threshold = 90;
  applet->SetGroupMode(ovgrOneDay);
  Reopen(applet);
  applet->ResourceUtilizationView->RefreshView();
  ASSERT_EQ(applet->ResourceUtilizationView->SeriesCount(), 2);

  // Overload counts the buckets at 90 % or more (R1's first, R2's first) and adds their excess
  // over 90 % of the available time: 9.36 - 7.2 = 2.16 h and 0; the maximum and the average
  // of the excess run over all four buckets, those of its percentage over the counted ones.
  const std::pair<const char*, QString> expected[] = {
      {"Periods", "4"},
      {"Available", m.DurationText(26 * kHour)},
      {"Used", m.DurationText(22.36 * kHour)},
      {"UsedPct", "86 %"},
      {"OverloadPeriods", "2"},
      {"OverloadPeriodsPct", "50 %"},
      {"Overload", m.DurationText(2.16 * kHour)},
      {"OverloadPct", "8 %"},
      {"OverloadMax", m.DurationText(2.16 * kHour)},
      {"OverloadMaxPct", "30 %"},
      {"OverloadAverage", m.DurationText(0.54 * kHour)},
      {"OverloadAveragePct", "15 %"},
  };
  for (const auto& [name, text] : expected) EXPECT_EQ(Edit(applet, name), text) << name;
  EXPECT_EQ(applet->MetricEdit(QStringLiteral("Overload"))->palette().color(QPalette::Text), QColor(Qt::red));

  // The threshold line dragged to 110.4: threshold 110, only R1's first bucket (117 %) counts.
  TOVStaticLine* threshold = applet->ResourceChart->StaticLines().GetLineByName(QStringLiteral("Threshold"));
  ASSERT_TRUE(threshold);
  EXPECT_FALSE(threshold->ReadOnly);
  applet->ResourceChartStaticLines0ValueChange(110.4);
  EXPECT_EQ(applet->Options->Threshold, 110);
  EXPECT_EQ(m.Threshold, 110);
  EXPECT_EQ(Edit(applet, "OverloadPeriods"), "1");
  EXPECT_EQ(Edit(applet, "Overload"), m.DurationText(0.56 * kHour));

  // No overload: the duration is no longer red.
  applet->ResourceChartStaticLines0ValueChange(150);
  EXPECT_EQ(Edit(applet, "OverloadPeriods"), "0");
  EXPECT_NE(applet->MetricEdit(QStringLiteral("Overload"))->palette().color(QPalette::Text), QColor(Qt::red));

  // Only constrained series (a non-zero constraint type) when unconstrained ones are not asked for.
  m.RUSeriesRAMTable->ClearTable();
  for (int32_t id : {1, 2})
    AddRow(*m.RUSeriesRAMTable, {{"AggregatedID", 0}, {"ResourceID", id}, {"ResourceCode", QStringLiteral("R%1").arg(id)},
                                 {"ConstraintType", id == 1 ? 0 : 2}, {"SiteID", 5}});
  Reopen(applet);
  applet->Options->FilterUnConstraint = false;
  applet->ResourceUtilizationView->RefreshView();
  EXPECT_FALSE(applet->ResourceUtilizationView->GetSeriesById(1)->Active());
  EXPECT_TRUE(applet->ResourceUtilizationView->GetSeriesById(2)->Active());

  // Aggregating all resources: one line of the summed used over the summed available time.
  applet->SetAggregateType(0, true);
  ASSERT_EQ(applet->ResourceUtilizationView->SeriesCount(), 1);
  TChartSeries* all = applet->ResourceUtilizationView->GetSeries(0);
  EXPECT_EQ(all->Title(), "Aggregated Resource");
  ASSERT_EQ(all->Count(), 2);
  EXPECT_NEAR(all->YValues().Value(0), (9.36 + 9) * 100 / 18, 1e-9);
  EXPECT_NEAR(all->YValues().Value(1), 4.0 * 100 / 8, 1e-9);
  EXPECT_FALSE(applet->GetToolbarButtonEnabledState(applet->DetailledGraphButton));

  // Use without capacity: the point carries the infinite marker and its hint says so.
  AddRow(*m.RUPointsRAMTable, {{"AggregatedID", 0}, {"ResourceID", 2}, {"SiteID", 5},
                               {"start", OleVariant::FromDate(day + 2)}, {"available", 0.0}, {"used", 2 * kHour}});
  applet->Options->FilterUnConstraint = true;
  applet->SetAggregateType(2, true);
  TChartSeries* line = applet->ResourceUtilizationView->GetSeriesById(2);
  ASSERT_TRUE(line);
  ASSERT_EQ(line->Count(), 3);
  ComPtr<IOVChartSeries> intf;
  ASSERT_TRUE(IsOrvaneSeries(line, intf));
  EXPECT_TRUE(intf->GetIsInfinite(2));
  EXPECT_FALSE(intf->GetIsInfinite(1));
  QStringList hint;
  applet->ResourceChartGetHint(cpSeries, line, 2, hint);
  ASSERT_GE(hint.size(), 2);
  EXPECT_EQ(hint[0], "R2");
  EXPECT_EQ(hint[1], "Utilization: Infinite");
  Close(applet);
}

TEST_F(ResourceLoadChartsTest, TheGridHasItsColumnsRulesAndReportHeader) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  TOVChartDBGrid& grid = *applet->OVChartDBGrid;
  QStringList columns;
  for (int i = 0; i < grid.Columns().Count(); ++i) columns << static_cast<TColumn*>(grid.Columns().Items(i))->FieldName();
  EXPECT_EQ(columns, (QStringList{"start", "ResourceCode", "SiteCode", "available", "used", "UsedPct", "OverloadPct",
                                  "Setup_Y", "Production_Y", "Early_Y", "OnTime_Y", "Late_Y", "Planned_Y", "Firm_Y",
                                  "Released_Y", "AllocationCO_Y", "AllocationOthers_Y", "Confirmed_Y"}));
  TOVDBNavigatorRules& rules = applet->OVDBNavigator->Rules();
  for (const char* name : {"OverloadRule1", "InfiniteRule1", "InfiniteRule2"})
    EXPECT_TRUE(rules.GetRuleByName(QString::fromLatin1(name))->Enabled()) << name;
  for (const char* name : {"MoreSetupThanProductionRule1", "MoreSetupThanProductionRule2"})
    EXPECT_FALSE(rules.GetRuleByName(QString::fromLatin1(name))->Enabled()) << name;

  TOVReportGenerator generator(nullptr);
  applet->Options->CapacityMode = 1;
  applet->Options->Threshold = 95;
  EXPECT_EQ(applet->OVChartDBGridUpdateReportHeader(&generator), 2);
  QStringList lines;
  for (const auto& description : generator.Descriptions()) lines << description->Caption + description->Value;
  EXPECT_EQ(lines, (QStringList{"Capacity Mode: Finite", "Aggregation: (none)", "Threshold: 95 %"}));
  // Without sites in the list, no aggregation by site.
  applet->ResourceChartPopupMenuPopup();
  EXPECT_FALSE(applet->AggregateItems[1]->Enabled());
  Close(applet);
}

TEST_F(ResourceLoadChartsTest, TheDemoLoadsDrawGloballyAndInDetail) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  ASSERT_TRUE(LoadAll(applet, 182));
  TOVResourcesUtilisationDataModule& m = *applet->DataModule;
  EXPECT_GT(applet->ResourceUtilizationView->SeriesCount(), 1);
  applet->ResourceChartPopupMenuPopup();
  EXPECT_TRUE(applet->AggregateItems[1]->Enabled()) << "sites are in the list";

  // The demo has overload at the full capacity, and work planned where a resource has no capacity.
  ASSERT_EQ(m.Threshold, 100);
  EXPECT_NE(FindPoint(applet, [](TDataSet& p) { return F(p, "OverloadPct") > 0; }), -1);
  EXPECT_NE(FindPoint(applet, [](TDataSet& p) {
              return F(p, "available") == 0 && F(p, "used") > 0 && p.FieldByName(QStringLiteral("Infinite"))->AsBoolean();
            }),
            -1);

  // The global chart's fence: the last on-hand update and the frozen period's days.
  ComPtr<IOVQuorvinDocumentForm> quorvin = QueryTo<IOVQuorvinDocumentForm>(applet->GetDocumentForm().get());
  ComPtr<IOVParamService> params = QueryTo<IOVParamService>(applet->GetBrowserForm().get());
  const double lastUpdate = quorvin ? quorvin->Get_LastOnHandUpdate() : 0;
  const OleVariant frozen = params ? params->GetParam(Reading(), 4324) : OleVariant();
  const double fence = lastUpdate + (frozen.IsNull() || frozen.IsEmpty() ? 0.0 : frozen.ToDouble());
  TOVStaticLine* fenceLine = applet->ResourceChart->StaticLines().GetLineByName(QStringLiteral("FrozenTimeFence"));
  EXPECT_DOUBLE_EQ(fenceLine->Value(), fence);
  EXPECT_EQ(fenceLine->Visible(), fence != 0);
  EXPECT_TRUE(applet->ResourceChart->StaticLines().GetLineByName(QStringLiteral("Threshold"))->Visible());

  // The detailed chart of a resource with setup time: bars of its used time.
  const int32_t busy = FindPoint(applet, [](TDataSet& p) { return F(p, "available") > 0 && F(p, "used") > 0; });
  ASSERT_NE(busy, -1);
  ASSERT_TRUE(SelectResource(applet, busy));
  EXPECT_TRUE(applet->GetToolbarButtonEnabledState(applet->DetailledGraphButton));
  applet->SetDetailledChartOnTop();
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->ViewPage, 2);
  EXPECT_TRUE(applet->OVDBNavigator->Rules().GetRuleByName(QStringLiteral("MoreSetupThanProductionRule1"))->Enabled());
  TChartSeries* setup = DetailedSeries(applet, "Setup");
  TChartSeries* production = DetailedSeries(applet, "Production");
  ASSERT_TRUE(setup && production);
  EXPECT_TRUE(setup->Active());
  TDataSet& points = *m.RUPointsMemoryDataset;
  points.First();
  ASSERT_FALSE(points.Eof());
  ASSERT_GT(setup->Count(), 0);
  // Percentage mode: the share of the available time; hours mode: hours.
  const double available = F(points, "available"), setupTime = F(points, "setup");
  if (available > 0) EXPECT_NEAR(setup->YValues().Value(0), setupTime * 100 / available, 1e-9);
  applet->SetViewMode(1, true);
  setup = DetailedSeries(applet, "Setup");
  EXPECT_NEAR(setup->YValues().Value(0), setupTime / kHour, 1e-9);
  applet->SetViewMode(0, true);

  // Lateness: the legend lists the buffer lines and the threshold first, then early, on time, late.
  applet->SetViewType(1, true);
  QStringList legend;
  for (int i = 0; i < applet->DetailledChart->SeriesCount(); ++i) {
    if (!applet->DetailledChart->Series(i)->Active()) continue;
    QString caption;
    applet->ChartLegendGetLegendInfo(i, caption);
    legend << caption;
  }
  legend.sort();
  QStringList shown;
  for (const QString& caption : legend) shown << TOVChart::ParseDisplayString(caption);
  EXPECT_EQ(shown.mid(shown.size() - 3), (QStringList{"Early", "OnTime", "Late"}));
  EXPECT_TRUE(shown.contains("Capacity Threshold"));
  EXPECT_TRUE(shown.indexOf("Capacity Threshold") < shown.indexOf("Early"));

  // Work buffer: shown by day, not by month.
  applet->SetBufferMode(1, true);
  EXPECT_TRUE(applet->DetailedChartView->SeriesDefByName(QStringLiteral("WorkBuffer"))->Visible());
  applet->SetGroupMode(ovgrOneMonth);
  EXPECT_FALSE(applet->DetailedChartView->SeriesDefByName(QStringLiteral("WorkBuffer"))->Visible());
  applet->SetGroupMode(ovgrOneDay);
  applet->SetBufferMode(1, true);
  EXPECT_TRUE(applet->DetailedChartView->SeriesDefByName(QStringLiteral("WorkBuffer"))->Visible());

  // The constraint fence follows the resource's constraint type.
  TDataSet& series = *m.RUSeriesMemoryDataset;
  const int type = series.FieldByName(QStringLiteral("ConstraintType"))->AsInteger();
  const double timeFence = F(series, "TimeFence");
  const double constraint = type == 2 ? lastUpdate : type == 3 ? lastUpdate + timeFence / 86400 : 0;
  TOVStaticLine* constraintLine = applet->DetailledChart->StaticLines().GetLineByName(QStringLiteral("ConstraintTimeFence"));
  EXPECT_DOUBLE_EQ(constraintLine->Value(), constraint) << "constraint type " << type;
  EXPECT_EQ(constraintLine->Visible(), constraint != 0);

  // Back on the global chart the rules of the detail are off again.
  applet->SetResourceChartOnTop();
  EXPECT_FALSE(applet->OVDBNavigator->Rules().GetRuleByName(QStringLiteral("MoreSetupThanProductionRule1"))->Enabled());
  Close(applet);
}

// The Resource Plan applet's gantt chart over a fixed plan of two resources
// and three units: rows, blocks, calendars and links; the colour of a block
// and the legend of each view; selection, indicators and hints; and, over the
// small demo, the constraint lines of the current step.

#include <map>

#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVGanttSeries_O.h"
#include "charts/OVStaticLine_O.h"
#include "data/OVAPI_UNT.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
#include "tests/grids/RAMTableFixture.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

namespace {

using TPlan = TOVResourcesUtilisationConsumingSOForm;
using TRow = std::map<QString, OleVariant>;

// A TDateTime counts days, so hours are added as a fraction: Day(2, 12) is 2 March 2026 plus 0.5,
// which is noon.
TDateTime Day(int day, double hours = 0) { return EncodeDate(2026, 3, day) + hours / 24; }

// A row of the table from values by name; the others stay null.
void AddRow(TOVRAMTable& table, const TRow& values) {
  // AddValues takes values by position, so the row gets one slot per field of the table, null at
  // first, and the names are turned into positions by the loop. A name that matches no field
  // leaves the row unchanged.
  std::vector<OleVariant> row(size_t(table.FieldDefs()->Count()), OleVariant::Null());
  for (int i = 0; i < table.FieldDefs()->Count(); ++i) {
    const auto found = values.find(table.FieldDefs()->Items(i)->Name());
    if (found != values.end()) row[size_t(i)] = found->second;
  }
  AddValues(table, row);
}

// Opens the plan applet and can fill it with a small plan by hand, so that expected rows, colours
// and sums can be worked out from the numbers below. The applet keeps its own service starter
// here, since the last test waits for real results.
class ResourcePlanGanttTest : public ResourcesUtilizationAnalysisTest {
 protected:
  // Null when the verb yields another kind of applet, which is why the tests assert the result
  // first.
  TPlan* OpenPlan() {
    Browser()->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
    auto* applet = dynamic_cast<TPlan*>(Execute(ResourcePlanVerbGUID));
    if (applet) {
      applet->SetBounds(0, 0, 1000, 640);
      applet->Show();
    }
    QCoreApplication::processEvents();
    return applet;
  }
  void ClosePlan(TPlan* applet) {
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Resources 11 (units 101, 102) and 12 (unit 201); steps 1 and 4 of order
  // 900 on unit 101 linked, 2 on unit 102 linked to 3 on unit 201.
  void FixedPlan(TPlan* applet) {
    TOVResourcesUtilisationConsumingSODataModule& m = *applet->DataModule;
    // Empties the tables first, so that the plan consists of nothing but the rows added below.
    m.ClearAll();
    // Three units but two resources: units 101 and 102 share the code R1, so two chart rows later
    // carry the same title.
    for (const auto& [sid, unit, code] : {std::tuple{1, 101, "R1"}, std::tuple{1, 102, "R1"}, std::tuple{2, 201, "R2"}})
      AddRow(*m.RPSeriesRAMTable, {{"ResourceSID", sid}, {"ResourceUnitID", unit}, {"ResourceUniqueCode", code}});
    struct TStep {
      int32_t step, unit, number, resource, order;
      TDateTime start, end;
      int32_t used, production, lateness, status, constraint;
    };
    // Used and production are seconds, and their difference is setup. Step 1 uses 4 hours and
    // produces for 3, step 2 uses 2 and produces for 1, and steps 4 and 3 have no setup. That
    // makes 16 hours used and 2 of setup. Lateness is in seconds too: step 4 is five days late and
    // step 2 three days early.
    const TStep steps[] = {
        {1, 101, 1, 11, 900, Day(2, 8), Day(2, 12), 14400, 10800, 0, 1, 1},
        {4, 101, 1, 11, 900, Day(4, 8), Day(4, 10), 7200, 7200, 5 * 86400, 2, 2},
        {2, 102, 2, 11, 901, Day(2, 9), Day(2, 11), 7200, 3600, -3 * 86400, 3, 3},
        {3, 201, 1, 12, 901, Day(3, 8), Day(3, 16), 28800, 28800, 0, 4, 4},
    };
    // Several fields are derived from the step. Operations are 70 plus the step, so 71 to 74, and
    // items are 80 for order 900 and 81 for order 901. The InHorizon fields repeat the plain ones
    // because the steps lie wholly within the horizon set below.
    for (const TStep& s : steps)
      AddRow(*m.RPPointsRAMTable,
             {{"SOStepsID", s.step}, {"SOStepCode", QStringLiteral("S%1").arg(s.step)}, {"ResourceUnitID", s.unit},
              {"ResourceUnitNumber", s.number}, {"ResourceID", s.resource},
              {"ResourceSID", s.resource == 11 ? 1 : 2}, {"SOID", s.order},
              {"SOCode", QStringLiteral("SO%1").arg(s.order)}, {"StartDate", OleVariant::FromDate(s.start)},
              {"EndDate", OleVariant::FromDate(s.end)}, {"CapacityUsed", s.used}, {"CapacityUsedInHorizon", s.used},
              {"Production", s.production}, {"ProductionInHorizon", s.production}, {"lateness", s.lateness},
              {"Status", s.status}, {"constraint", s.constraint}, {"AllocateCO", 0}, {"AllocateCOInHorizon", 0},
              {"OperationID", 70 + s.step}, {"WarehouseItemID", 80 + s.order % 2}});
    // Working time from 6 to 18 o'clock. Unit 101 has two such days and the other two have one
    // each, which the calendar test counts per row.
    for (const auto& [unit, day] : {std::pair{101, 2}, std::pair{101, 3}, std::pair{102, 2}, std::pair{201, 3}})
      AddRow(*m.CalendarRAMTable, {{"ResourceUnitID", unit}, {"ResourceUniqueCode", unit < 200 ? "R1" : "R2"},
                                   {"Start", OleVariant::FromDate(Day(day, 6))}, {"End", OleVariant::FromDate(Day(day, 18))}});
    // The first link stays on one unit and the second crosses from unit 102 to unit 201, so both
    // kinds are drawn.
    for (const auto& [from, to] : {std::pair{1, 4}, std::pair{2, 3}})
      AddRow(*m.LinksRAMTable, {{"SOStepIDFrom", from}, {"SOStepIDTo", to}});
    // The rows above go into the RAM tables, while the tests read points through a memory dataset.
    // The datasets are reopened after the last row is in and before the chart is refreshed.
    for (TOVMemoryDataset* memory :
         {m.RPSeriesMemoryDataset, m.RPPointsMemoryDataset, m.CalendarMemoryDataset, m.LinksMemoryDataset}) {
      memory->Close();
      memory->Open();
    }
    // The legend names are set by hand to go with the ids in the rows. Operations 73 and 74 occur
    // in the plan but get no entry, so the operation legend is expected to list two names.
    applet->ResourceLegend = {{11, QStringLiteral("R1")}, {12, QStringLiteral("R2")}};
    applet->OperationLegend = {{71, QStringLiteral("Cut")}, {72, QStringLiteral("Weld")}};
    applet->ItemLegend = {{80, QStringLiteral("I80")}, {81, QStringLiteral("I81")}};
    // These are the extremes among the four steps. The lateness colours are scaled by them, so
    // they have to agree with the rows if the colour at the extremes is to be full.
    applet->MinLateness = -3 * 86400;
    applet->MaxLateness = 5 * 86400;
    // Comes before the refresh, so the chart is built for 1 to 8 March, which encloses the steps
    // and calendars.
    applet->SetHorizon(Day(1), Day(8));
    applet->RefreshGantt();
    QCoreApplication::processEvents();
  }
  TColor Named(TPlan* applet, const char* name) {
    // The colour comes back through the second argument, which is why a variable is needed and is
    // given a value first.
    TColor color = clBlack;
    applet->ColorOptions->Get_ColorByName(QString::fromLatin1(name), color);
    return color;
  }
  // Keeps the order of the series, so comparing the result checks the order of the blocks as well
  // as which ones are there.
  static std::vector<int> BlockIDs(TOVGanttSeries* series) {
    std::vector<int> ids;
    for (int i = 0; i < series->Count(); ++i) ids.push_back(series->GetGanttData(i)->ID);
    return ids;
  }
};

// Before anything is chosen the chart's date axis names no day, never date zero.
TEST_F(ResourcePlanGanttTest, TheEmptyChartShowsNoDateZero) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  // Grabbing the applet paints it, so the label positions read below belong to a chart that has
  // been drawn.
  const QImage picture = applet->grab().toImage();
  // The picture is an aid for looking at the result. It is saved just when the variable names a
  // directory and has no part in the check.
  if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty())
    picture.save(shots + QStringLiteral("/resource-plan-empty.png"));
  TChartAxis* bottom = applet->GanttChart->BottomAxis();
  // Day zero of a TDateTime is 30 December 1899, so value 2 is 1 January 1900 and anything below
  // it comes from an axis without a real date.
  QStringList nearZero;  // days before 1 Jan 1900
  for (double value : bottom->LabelPositions())
    if (value < 2) nearZero << bottom->LabelValue(value);
  EXPECT_EQ(nearZero, QStringList());
}

TEST_F(ResourcePlanGanttTest, OneRowPerUnitOneBlockPerStepCalendarsBehindAndOneBlackLinkPerStepLink) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  // The left axis shows its labels when there are requests; without this entry the label checks
  // further down would find no room for them.
  ASSERT_TRUE(applet->AddEntry(rkSite, ResourceAndSite().second));
  FixedPlan(applet);
  const std::vector<TOVGanttSeries*> plan = applet->PlanSeries();
  ASSERT_EQ(plan.size(), 3u);
  // The rows were added in step order 1, 4, 2, 3, and the blocks are expected grouped by unit: 1
  // and 4 on unit 101, 2 on unit 102 and 3 on unit 201.
  const std::vector<std::pair<QString, std::vector<int>>> rows = {{"R1", {1, 4}}, {"R1", {2}}, {"R2", {3}}};
  std::vector<double> lanes;
  for (size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(plan[i]->Title(), rows[i].first) << i;
    EXPECT_EQ(BlockIDs(plan[i]), rows[i].second) << i;
    // A row's height on the axis is stored with the series, and each block in it has to sit at
    // that same height.
    lanes.push_back(plan[i]->ExpandYPos());
    for (int b = 0; b < plan[i]->Count(); ++b) EXPECT_EQ(plan[i]->YValues().Value(b), plan[i]->ExpandYPos());
  }
  // Rows run downwards from -1 in steps of one, so the last of three is at -3, which is also the
  // row bound. A label is looked up by that height: -2 is the second unit of R1 and gives R1
  // again.
  EXPECT_EQ(lanes, (std::vector<double>{-1, -2, -3}));
  EXPECT_EQ(applet->RowBound, -3);
  EXPECT_EQ(applet->LeftAxisLabel(-2), QStringLiteral("R1"));
  EXPECT_EQ(applet->LeftAxisLabel(-3), QStringLiteral("R2"));

  // A calendar series per unit, on its unit's row, drawn before the plan; the links above.
  TOVChart& chart = *applet->GanttChart;
  std::vector<std::pair<double, int>> calendars;
  TOVLinkSeries* links = nullptr;
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    auto* series = dynamic_cast<TOVGanttSeries*>(chart.Series(i));
    if (series && series->Title() == QStringLiteral("Calendar")) {
      // Series with a lower index are drawn first, so the calendars stay behind the blocks. They
      // must not be selectable either, or a click beside a block could pick working time.
      EXPECT_LT(i, chart.SeriesIndexOf(plan.front()));
      EXPECT_FALSE(series->GetCanSelect());
      // Taking the first value requires at least one calendar block in the series, which holds
      // because the plan gives each unit a working day.
      calendars.emplace_back(series->YValues().Value(0), series->Count());
    }
    if (auto* linkSeries = dynamic_cast<TOVLinkSeries*>(chart.Series(i))) links = linkSeries;
  }
  EXPECT_EQ(calendars, (std::vector<std::pair<double, int>>{{-1, 2}, {-2, 1}, {-3, 1}}));
  ASSERT_TRUE(links);
  // The last index means drawn last, so the links lie over blocks and calendars.
  EXPECT_EQ(chart.SeriesIndexOf(links), chart.SeriesCount() - 1);
  EXPECT_EQ(links->SeriesColor(), clBlack);
  ASSERT_EQ(links->Count(), 2);
  // A link refers to the blocks themselves, found from the step ids in the link rows, and keeps
  // the order of those rows: 1 to 4, then 2 to 3.
  EXPECT_EQ(links->Source(0)->ID, 1);
  EXPECT_EQ(links->Target(0)->ID, 4);
  EXPECT_EQ(links->Source(1)->ID, 2);
  EXPECT_EQ(links->Target(1)->ID, 3);
  EXPECT_GT(applet->LeftAxisLabelsSize, 0);
  EXPECT_TRUE(chart.LeftAxis()->LabelsVisible());

  // Without requests the left axis takes no room.
  applet->DragInfoListView->ClearDragInfo();
  applet->RefreshGantt();
  EXPECT_EQ(applet->LeftAxisLabelsSize, 0);
  EXPECT_FALSE(chart.LeftAxis()->LabelsVisible());
  ClosePlan(applet);
}

TEST_F(ResourcePlanGanttTest, TheColourOfABlockPerView) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  FixedPlan(applet);
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  // A colour unlike the named ones, passed in as the view's colour; getting it back shows that no
  // code-specific colour was found.
  const TColor viewColor = 0x123456;
  // Writes the given values into the current row, switches the view and asks for the colour
  // directly, without looking at the drawn chart. Values stay in the row from call to call, so
  // each call has to give the fields its view depends on.
  auto colorOf = [&](int32_t view, const TRow& values) {
    points.Edit();
    for (const auto& [name, value] : values) points.FieldByName(name)->SetValue(value);
    points.Post();
    applet->View = view;
    return applet->BlockColor(points, viewColor);
  };
  // Makes step 1 the current row; the edits made through colorOf all go to that row.
  ASSERT_TRUE(points.Locate(QStringLiteral("SOStepsID"), OleVariant(1), {}));
  // Unique colours: equal ids alike, others apart, in all three views.
  for (const auto& [view, field] : {std::pair{0, "ResourceID"}, std::pair{1, "OperationID"}, std::pair{2, "WarehouseItemID"}}) {
    // 11 is asked for twice and 12 once: the same id must give the same colour again, and a
    // different id another one.
    const TColor a = colorOf(view, {{field, 11}}), again = colorOf(view, {{field, 11}}), b = colorOf(view, {{field, 12}});
    EXPECT_EQ(a, again) << field;
    EXPECT_NE(a, b) << field;
  }
  // Allows a few units per channel, since a very small share still tints the white slightly.
  auto nearlyWhite = [](TColor c) {
    const QColor q = ColorToQColor(c);
    return q.red() >= 250 && q.green() >= 250 && q.blue() >= 250;
  };
  // Setup: no share nearly white, all of it the setup colour.
  EXPECT_TRUE(nearlyWhite(colorOf(3, {{"CapacityUsed", 100000}, {"Production", 99500}})));
  // The shade follows the setup share, used minus production over used. Above, 500 of 100000 is
  // half a percent and stays nearly white; here 1000 of 1000 is setup, which gives the full
  // colour.
  EXPECT_EQ(colorOf(3, {{"CapacityUsed", 1000}, {"Production", 0}}), Named(applet, "{1EC5255B-179C-11D3-8448-006097B00644}"));
  // Lateness within the threshold (1 day) white, at the extremes full.
  applet->Options->LatenessThreshold = applet->Options->LatenessGranularity = 1;
  // One second less than a day is within the threshold, on the early side as on the late one.
  EXPECT_EQ(colorOf(4, {{"lateness", 86399}}), clWhite);
  EXPECT_EQ(colorOf(4, {{"lateness", -86399}}), clWhite);
  // Five days late and three days early are the maximum and minimum set with the plan, so the
  // scale reaches its end on both sides. Late and early have their own colours.
  EXPECT_EQ(colorOf(4, {{"lateness", 5 * 86400}}), Named(applet, "{41724CFC-1756-11D3-8448-006097B00644}"));
  EXPECT_EQ(colorOf(4, {{"lateness", -3 * 86400}}), Named(applet, "{41724CFA-1756-11D3-8448-006097B00644}"));
  // Codes 1 to 4 take their colours, others keep the view's.
  const char* status[] = {"{F4C366AA-175E-11D3-8447-006097B00644}", "{F4C366AB-175E-11D3-8447-006097B00644}",
                          "{1E6F6B63-4C32-11D4-9A8F-0004AC968517}", "{F4C366AC-175E-11D3-8447-006097B00644}"};
  const char* constraint[] = {"{F4C366B1-175E-11D3-8447-006097B00644}", "{F4C366B2-175E-11D3-8447-006097B00644}",
                              "{F4C366B3-175E-11D3-8447-006097B00644}", "{F4C366B0-175E-11D3-8447-006097B00644}"};
  // Codes start at 1 and the arrays at 0, hence the minus one. Status and constraint are told
  // apart by the view number, 5 or 7.
  for (int32_t code = 1; code <= 4; ++code) {
    EXPECT_EQ(colorOf(5, {{"Status", code}}), Named(applet, status[code - 1])) << code;
    EXPECT_EQ(colorOf(7, {{"constraint", code}}), Named(applet, constraint[code - 1])) << code;
  }
  // The nearest codes on either side of the valid range, which would also expose an index that is
  // off by one.
  for (int32_t code : {0, 5}) {
    EXPECT_EQ(colorOf(5, {{"Status", code}}), viewColor) << code;
    EXPECT_EQ(colorOf(7, {{"constraint", code}}), viewColor) << code;
  }
  // Allocation: all to customer orders the customer-order colour (the shade's rounding aside).
  const QColor all = ColorToQColor(colorOf(6, {{"CapacityUsed", 1000}, {"AllocateCO", 1000}}));
  const QColor customer = ColorToQColor(Named(applet, "{1EC52560-179C-11D3-8448-006097B00644}"));
  // The sum of the three channel differences may reach 3, which leaves room for rounding by one in
  // each channel.
  EXPECT_LE(std::abs(all.red() - customer.red()) + std::abs(all.green() - customer.green()) +
                std::abs(all.blue() - customer.blue()),
            3);
  // 500 of 100000 is half a percent allocated, so this shade too stays close to white.
  EXPECT_TRUE(nearlyWhite(colorOf(6, {{"CapacityUsed", 100000}, {"AllocateCO", 500}})));
  ClosePlan(applet);
}

TEST_F(ResourcePlanGanttTest, TheLegendOfEachView) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  FixedPlan(applet);
  // The names for views 0, 1 and 2 come from the lists filled with the plan; the other views have
  // fixed texts. The order within a list is part of the check.
  const std::vector<std::pair<int32_t, QStringList>> legends = {
      {0, {"R1", "R2"}},
      {3, {"Setup", "No Setup"}},
      {4, {"Early", "On Time", "Late"}},
      {5, {"Planned", "Firm Planned", "Released", "Confirmed"}},
      {6, {"Allocate to CO", "Other"}},
      {7, {"None", "Capacity", "Material", "Both"}},
      {1, {"Cut", "Weld"}},
      {2, {"I80", "I81"}},
  };
  for (const auto& [view, texts] : legends) {
    // Uses ChangeView and not the bare View field, as the legend has to be rebuilt for the new
    // view.
    applet->ChangeView(view);
    QStringList seen;
    for (int i = 0; i < applet->LegendCount(); ++i) {
      QString caption;
      TColor color = clNone;
      applet->LegendInfo(i, caption, color);
      seen << caption;
    }
    EXPECT_EQ(seen, texts) << view;
  }
  // The resource legend's swatches are the blocks' colours.
  applet->ChangeView(0);
  QString caption;
  TColor color = clNone;
  // Entry 1 is the second resource, R2 with id 12, so its swatch has to equal the unique colour
  // made from 12.
  applet->LegendInfo(1, caption, color);
  EXPECT_EQ(color, applet->GanttChart->CreateUniqueColor(12, true));
  ClosePlan(applet);
}

TEST_F(ResourcePlanGanttTest, SelectingABlockFocusesItsOrderAndTheIndicatorsSumTheSelection) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  FixedPlan(applet);
  // Everything: 4 blocks, 16 hours.
  EXPECT_EQ(applet->MetricEdit(QStringLiteral("BlockCount"))->Text(), QStringLiteral("4"));
  // With nothing selected the indicators cover the whole plan: 4 + 2 + 2 + 8 hours.
  EXPECT_EQ(applet->MetricEdit(QStringLiteral("Used"))->Text(), QStringLiteral("16.00"));
  // Setup 1 + 1 hours of 16.
  EXPECT_EQ(applet->MetricEdit(QStringLiteral("Setup"))->Text(), QStringLiteral("2.00"));
  // 2 hours of setup in 16 used hours is 12.5 percent.
  EXPECT_EQ(applet->MetricEdit(QStringLiteral("SetupPct"))->Text(), QStringLiteral("12.5"));

  const std::vector<TOVGanttSeries*> plan = applet->PlanSeries();
  TOVGanttData* first = plan[0]->FindBlockByID(1, true);
  ASSERT_TRUE(first);
  // The selection is made in code and its handler is then called by hand; the selected step and
  // the focused order are read after that call.
  applet->GanttChart->AddSelection(first->Series, first->ValueIndex);
  applet->GanttChartAfterSelectionChange();
  EXPECT_EQ(applet->SelectedStep, 1);
  EXPECT_EQ(applet->FocusedSupplyOrder, 900);
  std::map<int, bool> focused;
  // The search starts from the first row's series for all four ids, although steps 2 and 3 sit on
  // other rows, so with true it has to reach beyond that series.
  for (int id : {1, 2, 3, 4}) focused[id] = plan[0]->FindBlockByID(id, true)->Focused;
  // Selecting step 1 focuses order 900, which also contains step 4. Steps 2 and 3 belong to order
  // 901 and stay unfocused.
  EXPECT_EQ(focused, (std::map<int, bool>{{1, true}, {2, false}, {3, false}, {4, true}}));

  // Clearing has to undo both results: the step and the order go back to the invalid id, and the
  // blocks lose their focus mark.
  applet->GanttChart->ClearSelection(false);
  applet->GanttChartAfterSelectionChange();
  EXPECT_EQ(applet->SelectedStep, COVAPIInvalidRecordID);
  EXPECT_EQ(applet->FocusedSupplyOrder, COVAPIInvalidRecordID);
  EXPECT_FALSE(plan[0]->FindBlockByID(1, true)->Focused);
  ClosePlan(applet);
}

TEST_F(ResourcePlanGanttTest, HintsOfABlockAndOfTheTitleAndTheDateCaptionsOfEachMode) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  FixedPlan(applet);
  TOVGanttSeries* series = applet->PlanSeries()[0];
  TStringList lines;
  // Value 0 of the first series is step 1, which runs from 8 to 12 on 2 March. Splitting at line
  // breaks and skipping empty parts makes the check independent of the kind of break and of a
  // trailing one.
  applet->GanttChartHint(cpSeries, series, 0, lines);
  EXPECT_EQ(lines.Text().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts),
            (QStringList{"R1", "S1", "SO900", "Start: " + FormatDateTime(QStringLiteral("c"), Day(2, 8)),
                         "End: " + FormatDateTime(QStringLiteral("c"), Day(2, 12))}));
  applet->Options->Threshold = 125;
  // A title belongs to no series, hence null and -1. The list still holds the block's lines at
  // this point and is expected to contain the title's alone, so the hint has to replace and not
  // append.
  applet->GanttChartHint(cpTitle, nullptr, -1, lines);
  EXPECT_EQ(lines.Text().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts),
            (QStringList{"From: " + DateToStr(Day(1)) + " To: " + DateToStr(Day(8)), "Capacity Mode: Infinite",
                         "Threshold: 125.0%"}));

  const QStringList infinite = {"Due Date", "Due Start Date", "Due End Date"};
  const QStringList finite = {"Planned Date", "Planned Start Date", "Planned End Date"};
  for (const auto& [mode, captions] : {std::pair{uint8_t(0), infinite}, std::pair{uint8_t(1), finite}}) {
    applet->Options->CapacityMode = mode;
    // Changing the option does not by itself rename anything here; this call carries the mode over
    // to the chart and the grid.
    applet->SetDateCaptions();
    // The axis title comes first, followed by the captions of the grid columns whose field name
    // ends in Date, in column order. The expected lists have the same layout.
    QStringList seen = {applet->GanttChart->BottomAxis()->Title().Caption};
    for (int i = 0; i < applet->StepsGrid->Columns().Count(); ++i)
      if (applet->StepsGrid->Columns().Items(i)->FieldName().endsWith(QStringLiteral("Date")))
        seen << applet->StepsGrid->Columns().Items(i)->Title().Caption();
    EXPECT_EQ(seen, captions) << int(mode);
  }
  ClosePlan(applet);
}

TEST_F(ResourcePlanGanttTest, TheCurrentStepsConstraintsAreLinesAtTheirRequiredDatesUntilTheNextRow) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  // 25569 is the day number of 1 January 1970 as a TDateTime, so seconds since then divided by
  // 86400 can be added to it. Rounding the start down and the end up widens the horizon to whole
  // days.
  const TDateTime start = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
  const TDateTime end = std::ceil(25569.0 + double(orvane::demo::kHorizonEnd) / 86400);
  applet->SetAbsoluteHorizon(start, end);
  applet->SetHorizon(start, end);
  ASSERT_TRUE(applet->AddEntry(rkSite, ResourceAndSite().second));
  applet->CreateSOStepMetrics();
  // The metrics are computed by services that finish later, so the test waits, for at most a
  // minute, until none is running and the applet is no longer busy.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning() && !applet->GetBusy(); }, 60000));
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  TDataSet& constraints = *applet->DataModule->StepConstraintTable;
  // Describes the constraint lines as name, date and pen width, and skips static lines with other
  // names. The order of the chart's lines is kept, so it has to match the order of the constraint
  // table.
  auto lines = [applet] {
    QStringList seen;
    TOVStaticLines& all = applet->GanttChart->StaticLines();
    for (int i = 0; i < all.Count(); ++i) {
      auto* line = static_cast<TOVStaticLine*>(all.Items(i));
      if (line->Name == QStringLiteral("Material") || line->Name == QStringLiteral("Capacity"))
        seen << line->Name + u'@' + DateTimeToStr(line->Value()) + u'/' + QString::number(line->Pen().Width);
    }
    return seen;
  };
  // Record numbers of one step with constraints and one without. -1 means not found yet; the
  // assertions after the loop require both, as the demo has to offer each kind for the test to
  // mean anything.
  int withConstraints = -1, without = -1;
  QStringList expected;
  for (points.First(); !points.Eof() && (withConstraints < 0 || without < 0); points.Next()) {
    // Lets the work triggered by moving to this row finish before the constraint table is looked
    // at. An inactive table counts as having no constraints.
    QCoreApplication::processEvents();
    if (constraints.Active() && !constraints.IsEmpty() && withConstraints < 0) {
      withConstraints = points.RecNo();
      for (constraints.First(); !constraints.Eof(); constraints.Next())
        expected << (constraints.FieldByName(QStringLiteral("constraintP.cls"))->AsInteger() == 43 ? "Material@"
                                                                                                    : "Capacity@") +
                        DateTimeToStr(constraints.FieldByName(QStringLiteral("requestedDate"))->AsDateTime()) +
                        QStringLiteral("/2");
      // Checked at once, while the row is current, against texts built from the constraint table
      // itself: name by class, required date and a pen width of 2.
      EXPECT_EQ(lines(), expected);
    } else if ((!constraints.Active() || constraints.IsEmpty()) && without < 0) {
      without = points.RecNo();
    }
  }
  ASSERT_GT(withConstraints, 0) << "a step with planning constraints";
  ASSERT_GT(without, 0) << "a step without";
  // Returning to the first row has to bring the same lines back, without leftovers from the rows
  // visited since. Moving on to a row without constraints then has to remove them.
  points.SetRecNo(withConstraints);
  EXPECT_EQ(lines(), expected);
  points.SetRecNo(without);
  EXPECT_EQ(lines(), QStringList());
  ClosePlan(applet);
}

}  // namespace

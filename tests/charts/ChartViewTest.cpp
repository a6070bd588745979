/*
 * Exercises the chart view from activation to redraw: which series the definition modes make, how
 * points and dataset records find each other, which messages faulty sources give, how the horizon
 * sets the axis and what becomes of the chart's own handlers. Tests set up rows and definitions
 * first and then activate, since activation draws. Selections and marker moves are raised on the
 * chart, so that the view's handlers do the work.
 */
#include <gtest/gtest.h>

#include "charts/OVChartSeriesIntf_UNT.h"
#include "platform/chart/ChartAxis.h"
#include "tests/charts/ChartViewFixture.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// Press (1) with loads 1 2 3 and Lathe (2) with loads 3 4 5 on March 2 to 4.
class ChartViewTest : public ::testing::Test, public TChartViewFixture {
 protected:
  // Leaves the resources unconnected, so that a test can also run without a series dataset.
  void SetUp() override {
    AddResource(1, "Press", clRed);
    AddResource(2, "Lathe", clBlue);
    AddLoads(1, {1, 2, 3});
    AddLoads(2, {3, 4, 5});
  }
  TOVSeriesDefinition* PerResource() {
    TOVSeriesDefinition* definition = AddDefinition(ovsmMultiple, "PerResource");
    definition->GetTitleMethod = ovnmTitleField;
    definition->TitleField = "Name";
    return definition;
  }
};

TEST_F(ChartViewTest, MakesOneSeriesPerRowASelectedOneAndAnAverageWithProgress) {
  UseResources();
  PerResource();
  TOVSeriesDefinition* single = AddDefinition(ovsmSingle, "Selected");
  single->Title = "Selected";
  TOVSeriesDefinition* mean = AddDefinition(ovsmFunction, "Mean");
  mean->FunctionType = ovsctAverage;
  mean->Title = "Mean";
  Activate();
  // No record is selected, so Selected makes no series. Mean averages point by point: (1 + 3) / 2
  // = 2, then 3 and 4.
  EXPECT_EQ(SeriesTexts(), QStringList({"Press: 1 2 3", "Lathe: 3 4 5", "Mean: 2 3 4"}));
  // Six records give truncated steps of 100 / 6: 16, 33, 50, 66, 83 and 100. Another 100 closes
  // the drawing.
  EXPECT_EQ(events, QStringList({"start", "Generating Chart 0", "Generating Chart 16", "Generating Chart 33",
                                 "Generating Chart 50", "Generating Chart 66", "Generating Chart 83",
                                 "Generating Chart 100", "Generating Chart 100", "end"}));
  EXPECT_TRUE(view.HasMultipleSeries());
  EXPECT_EQ(view.SeriesCount(), 3);
  EXPECT_EQ(view.SeriesDefBySeries(view.GetSeries(2)), mean);
  EXPECT_FALSE(view.SeriesHasDataset(view.GetSeries(2)));
  EXPECT_EQ(view.GetIdBySeries(view.GetSeries(1)), 2);

  // Every point carries its record's id, and the index finds it again.
  ComPtr<IOVChartSeries> lathe;
  ASSERT_TRUE(IsOrvaneSeries(view.GetSeries(1), lathe));
  // Record ids count from 0 in the order the rows were added: the press has 0 to 2, the lathe 3 to
  // 5. Id 4 is therefore the lathe's point 1.
  EXPECT_EQ(lathe->GetId(0), 3);
  EXPECT_EQ(lathe->GetId(2), 5);
  loads.SetRecordId(4);
  TChartSeries* series = nullptr;
  int index = -1;
  view.GetSeriesAndValueIndexWithCurrentRecord(series, index);
  EXPECT_EQ(series, view.GetSeries(1));
  EXPECT_EQ(index, 1);

  events.clear();
  view.SetSelectedRecord(2);
  // Only the lathe is left to average, so Mean equals its values.
  EXPECT_EQ(SeriesTexts(), QStringList({"Lathe: 3 4 5", "Selected: 3 4 5", "Mean: 3 4 5"}));
}

TEST_F(ChartViewTest, ClickingAPointOrMovingTheMarkerMovesBothDatasets) {
  UseResources();
  PerResource();
  Activate();
  chart.SelectionMode = ovslPoints;
  ASSERT_EQ(chart.SeriesCount(), 2);
  chart.AddSelection(chart.Series(1), 2);
  EXPECT_EQ(loads.GetRecordId(), 5);
  EXPECT_EQ(resources.FieldByName("Name")->AsString(), "Lathe");
  // What the chart raises on a shift-click.
  chart.OnDataMarkerChange(&chart, chart.Series(0), 1);
  EXPECT_EQ(loads.GetRecordId(), 1);
  EXPECT_EQ(resources.FieldByName("Name")->AsString(), "Press");
}

TEST_F(ChartViewTest, ADatasetThatIsNoMemoryDatasetUsesRecordNumbers) {
  TTestDataSet points;
  points.columns = {{"X", ftInteger}, {"Y", ftInteger}};
  for (int i = 0; i < 4; ++i) points.AddRow({i, 10 * i});
  points.Open();
  TDataSource pointSource(nullptr);
  pointSource.SetDataSet(&points);
  view.SetSeriesDataDatasource(&pointSource);
  TOVSeriesDefinition* definition = AddDefinition(ovsmMultiple);
  definition->XField = "X";
  definition->YField = "Y";
  // SetActive is called directly because loads is not used here and can stay closed.
  view.SetActive(true);
  EXPECT_EQ(SeriesTexts(), QStringList({"OVSeriesDefinition1: 0 10 20 30"}));
  ComPtr<IOVChartSeries> intf;
  ASSERT_TRUE(IsOrvaneSeries(chart.Series(0), intf));
  // The id is a record number from 0, while RecNo counts from 1, so point 2 is record 3.
  EXPECT_EQ(intf->GetId(2), 2);
  view.PositionDatasets(chart.Series(0), 2);
  EXPECT_EQ(points.RecNo(), 3);
  EXPECT_EQ(view.GetSeriesWithCurrentRecord(), chart.Series(0));
  // points and pointSource are locals that die before the fixture's view, so the view must let go
  // of them here.
  view.SetActive(false);
}

TEST_F(ChartViewTest, EachMissingSourceIsNamed) {
  TOVMemoryDataset closed(nullptr);
  TDataSource empty(nullptr), closedSource(nullptr);
  closedSource.SetDataSet(&closed);
  const struct {
    std::function<void(TChartViewFixture&)> setUp;
    const char* text;
  } cases[] = {
      {[](TChartViewFixture& f) { f.view.SetChart(nullptr); }, "Chart not assigned!"},
      {[](TChartViewFixture& f) { f.view.SetSeriesDataDatasource(nullptr); }, "SeriesDataDatasource not assigned!"},
      {[&](TChartViewFixture& f) { f.view.SetSeriesDatasource(&empty); }, "SeriesDatasource.Dataset not assigned!"},
      {[&](TChartViewFixture& f) { f.view.SetSeriesDatasource(&closedSource); },
       "SeriesDatasource.Dataset not active!"},
      {[&](TChartViewFixture& f) { f.view.SetSeriesDataDatasource(&empty); },
       "SeriesDataDatasource.Dataset not assigned!"},
      {[&](TChartViewFixture& f) { f.view.SetSeriesDataDatasource(&closedSource); },
       "SeriesDataDatasource.Dataset not active!"},
  };
  for (const auto& c : cases) {
    TChartViewFixture f;
    // A fresh fixture with open loads leaves just the one fault its case sets up, so a single
    // message is expected.
    f.loads.Open();
    c.setUp(f);
    TShownMessages shown;
    f.view.SetActive(true);
    EXPECT_EQ(shown.texts, QStringList({c.text}));
    EXPECT_EQ(f.events, QStringList({"start", "end"})) << c.text;
  }
}

TEST_F(ChartViewTest, AFailedDrawingIsShownAndFreesTheSeriesItMade) {
  UseResources();
  PerResource()->YField = "Missing";
  TShownMessages shown;
  Activate();
  ASSERT_EQ(shown.texts.size(), 1);
  EXPECT_EQ(shown.texts[0], "Could not draw chart...\n\nField 'Missing' not found");
  EXPECT_EQ(events.first(), "start");
  EXPECT_EQ(events.last(), "end");
  // Series made before the error must be gone from both view and chart, and loads is back on its
  // first record.
  EXPECT_EQ(view.SeriesCount(), 0);
  EXPECT_EQ(chart.SeriesCount(), 0);
  EXPECT_EQ(loads.RecNo(), 1);
}

TEST_F(ChartViewTest, ADataRecordOfAnUnknownRowIsAnError) {
  // No resource row has id 9.
  AddLoads(9, {7});
  UseResources();
  PerResource();
  TShownMessages shown;
  Activate();
  EXPECT_EQ(shown.texts, QStringList({"Could not draw chart...\n\nError in DoCalculation, unknown id!"}));
}

TEST_F(ChartViewTest, EmptyDatasetsMakeNoSeriesAndRaiseNoProgress) {
  // Local fixtures avoid the rows SetUp has added. f has no rows at all, g a load but no resource
  // row; with an empty series dataset this is no error, unlike a single unknown id among known
  // ones.
  TChartViewFixture f;
  f.AddDefinition(ovsmMultiple);
  f.AddMetric(ovmfSum);
  f.Activate();
  EXPECT_EQ(f.chart.SeriesCount(), 0);
  EXPECT_EQ(f.events, QStringList({"start", "metrics", "end"}));

  TChartViewFixture g;
  g.AddLoads(1, {1});
  g.UseResources();
  g.AddDefinition(ovsmMultiple);
  g.AddMetric(ovmfSum);
  g.Activate();
  EXPECT_EQ(g.chart.SeriesCount(), 0);
  EXPECT_EQ(g.events, QStringList({"start", "metrics", "end"}));
}

TEST_F(ChartViewTest, AnUnknownSelectedRecordOrNoSelectionMakesNoSingleSeries) {
  UseResources();
  TOVSeriesDefinition* single = AddDefinition(ovsmSingle);
  Activate();
  EXPECT_EQ(chart.SeriesCount(), 0);
  TShownMessages shown;
  view.SetSelectedRecord(7);
  EXPECT_EQ(chart.SeriesCount(), 0);
  EXPECT_TRUE(shown.texts.isEmpty());
  // Record 7 is still selected, which limits ovsmMultiple as well.
  single->SeriesMode = ovsmMultiple;
  view.RefreshView();
  EXPECT_EQ(chart.SeriesCount(), 0);
}

TEST_F(ChartViewTest, HorizonSettersKeepStartBeforeEnd) {
  view.SetHorizonStartDate(Day(1));
  view.SetHorizonEndDate(Day(10));
  // A start past the end pulls the end along: both become the 20th.
  view.SetHorizonStartDate(Day(20));
  EXPECT_EQ(view.HorizonStartDate(), Day(20));
  EXPECT_EQ(view.HorizonEndDate(), Day(20));
  view.SetHorizonEndDate(Day(25));
  EXPECT_EQ(view.HorizonEndDate(), Day(25));
  // An end before the start swaps the roles instead: the new date becomes the start, and the old
  // start, the 20th, becomes the end. The former end, the 25th, is lost.
  view.SetHorizonEndDate(Day(5));
  EXPECT_EQ(view.HorizonStartDate(), Day(5));
  EXPECT_EQ(view.HorizonEndDate(), Day(20));
}

TEST_F(ChartViewTest, AWeekAxisRunsFromTheLastDayOfTheStartsWeekToThatOfTheEnds) {
  AddDefinition(ovsmMultiple);
  view.SetUseHorizon(true);
  view.SetGroupMode(ovgrOneWeek);
  view.SetHorizonStartDate(Day(4));
  view.SetHorizonEndDate(Day(18));
  Activate();
  TChartAxis* axis = chart.BottomAxis();
  EXPECT_FALSE(axis->Automatic());
  // The day before the next week begins. If weeks start on Sunday, Wednesday 4 March gives
  // Saturday the 7th, and the 18th gives the 21st.
  EXPECT_EQ(axis->Minimum(), GetNextGroupDate(ovgrOneWeek, Day(4)) - 1);
  EXPECT_EQ(axis->Maximum(), GetNextGroupDate(ovgrOneWeek, Day(18)) - 1);
  EXPECT_EQ(GetFirstDayOfWeek(axis->Minimum() + 1), axis->Minimum() + 1);
  EXPECT_EQ(axis->Title().Caption, GetGroupName(ovgrOneWeek));
  EXPECT_EQ(axis->Increment(), 7);
  EXPECT_TRUE(chart.Series(0)->XValues().DateTime());
  view.SetShowStartOfGroup(true);
  // The setter moves the axis at once, without a RefreshView.
  EXPECT_EQ(axis->Minimum(), GetFirstDayOfWeek(Day(4)));
}

TEST_F(ChartViewTest, SwitchingOffAndOnKeepsTheChartsHandlersAfterTheViews) {
  UseResources();
  PerResource();
  QStringList calls;
  // Both handlers are set before Activate, so that the view finds them and can call them after its
  // own.
  chart.OnAfterSelectionChange = [&](TOVChart*) { calls << "chart " + resources.FieldByName("Name")->AsString(); };
  chart.OnDataMarkerChange = [&](TOVChart*, TChartSeries*, int) {
    calls << "marker " + loads.FieldByName("Load")->AsString();
  };
  Activate();
  EXPECT_TRUE(chart.BottomAxis()->OnGetNextAxisLabel);
  view.SetActive(false);
  EXPECT_FALSE(chart.BottomAxis()->OnGetNextAxisLabel);
  EXPECT_EQ(chart.SeriesCount(), 0);
  // Activating a second time must not chain the handlers twice, which would show as doubled
  // entries in calls.
  view.SetActive(true);
  chart.SelectionMode = ovslPoints;
  chart.AddSelection(chart.Series(1), 0);
  chart.OnDataMarkerChange(&chart, chart.Series(0), 1);
  // The selection moved the marker too; each handler saw the moved datasets.
  EXPECT_EQ(calls, QStringList({"chart Lathe", "marker 3", "marker 2"}));
}

TEST_F(ChartViewTest, AChartsOwnAxisLabelHandlerIsKept) {
  AddDefinition(ovsmMultiple);
  const auto own = [](TChartAxis*, int, double&, bool& stop) { stop = true; };
  chart.BottomAxis()->OnGetNextAxisLabel = own;
  Activate();
  // target gives null unless the function holds this lambda's type, so it tells the chart's
  // handler from another one, which a test for non-empty could not.
  EXPECT_NE(chart.BottomAxis()->OnGetNextAxisLabel.target<decltype(own)>(), nullptr);
  view.SetActive(false);
  EXPECT_NE(chart.BottomAxis()->OnGetNextAxisLabel.target<decltype(own)>(), nullptr);
}

TEST_F(ChartViewTest, SelectedSeriesAreSelectedAgainAfterARedraw) {
  UseResources();
  PerResource();
  Activate();
  chart.SelectionMode = ovslSameSeries;
  chart.AddSelection(view.GetSeriesById(2));
  view.RefreshView();
  ComPtr<IOVChartSeries> lathe;
  // The series is fetched by id again, since a pointer from before the redraw may be stale.
  ASSERT_TRUE(IsOrvaneSeries(view.GetSeriesById(2), lathe));
  EXPECT_TRUE(lathe->GetSelected());
  EXPECT_TRUE(chart.IsSelected(view.GetSeriesById(2)));
}

}  // namespace

/*
 * Checks how metric values arise from the records: per id, rolled up over ids, limited to a
 * selection, or left unset. Most tests add definitions and metrics before Activate, because the
 * drawing computes the values, and the loads are small enough to work the totals out by hand.
 */
#include <gtest/gtest.h>

#include "tests/charts/ChartViewFixture.h"

namespace {

// Press (1) with loads 10 10 and Lathe (2) with loads 10 20 30.
class ChartViewMetricsTest : public ::testing::Test, public TChartViewFixture {
 protected:
  void SetUp() override {
    AddResource(1, "Press", clRed);
    AddResource(2, "Lathe", clBlue);
    AddLoads(1, {10, 10});
    AddLoads(2, {10, 20, 30});
    UseResources();
  }
};

TEST_F(ChartViewMetricsTest, VisibleSeriesRollUpWeightedByTheirRecords) {
  TOVSeriesDefinition* definition = AddDefinition(ovsmMultiple);
  TOVMetric* average = AddMetric(ovmfAverage);
  TOVMetric* count = AddMetric(ovmfCount);
  TOVMetric* sum = AddMetric(ovmfSum);
  Activate();
  // (2 * 10 + 3 * 20) / 5 = 16; a plain mean of the two averages would be 15.
  EXPECT_EQ(average->GetValue(), 16);
  EXPECT_EQ(average->GetValueById(1), 10);
  EXPECT_EQ(average->GetValueById(2), 20);
  EXPECT_EQ(count->GetValue(), 5);
  EXPECT_EQ(count->Count(), 5);
  EXPECT_EQ(sum->GetValue(), 80);
  // Names are found regardless of case: the second metric is called Metric2.
  EXPECT_EQ(view.GetMetricByName("metric2"), count);

  // Hiding the lathe leaves the two press records, 10 and 10.
  definition->OnGetSeriesVisibility = [](TOVSeriesDefinition*, TChartSeries*, int32_t id, bool& visible) {
    visible = id != 2;
  };
  view.RefreshView();
  EXPECT_EQ(average->GetValue(), 10);
  EXPECT_EQ(count->GetValue(), 2);
}

TEST_F(ChartViewMetricsTest, RowsWithoutASeriesOfTheirOwnStillCount) {
  // A function series draws no records itself, yet the 2 press and 3 lathe rows are counted.
  AddDefinition(ovsmFunction);
  TOVMetric* count = AddMetric(ovmfCount);
  Activate();
  EXPECT_EQ(count->GetValue(), 5);
  EXPECT_EQ(count->GetValueById(2), 3);
}

TEST_F(ChartViewMetricsTest, InfiniteValuesWinSumsAndArePassedOverByMinima) {
  const double inf = 1e9;
  const struct {
    TOVMetricFunction function;
    std::vector<double> values;
    double result;
  } cases[] = {
      {ovmfMin, {5, inf, 3}, 3},   {ovmfMin, {inf}, inf},          {ovmfSum, {5, inf, 3}, inf},
      {ovmfMax, {5, inf, 3}, inf}, {ovmfAverage, {5, inf, 3}, inf}, {ovmfAverage, {5, 3}, 4},
      {ovmfCount, {5, inf, 3, 1}, 4},
  };
  for (const auto& c : cases) {
    double value = 0;
    int32_t count = 0;
    bool notSet = true;
    for (double v : c.values) {
      // The value so far and the count before v go in, and the new value comes out. notSet marks
      // the first value, so that a minimum starts from 5 and not from the initial 0. The minimum
      // of {5, inf, 3} runs 5, 5, 3, while a maximum stays at inf once it is reached.
      value = AddValueToMetric(v == inf, 1, v, value, value == inf, count, c.function, notSet, inf);
      ++count;
      notSet = false;
    }
    EXPECT_EQ(value, c.result) << int(c.function);
  }
}

TEST_F(ChartViewMetricsTest, AnInfiniteLoadMakesTheSumInfiniteInADrawing) {
  // loads is still closed, so the extra row is there when Activate opens it.
  AddValues(*loadTable, {Day(9), 2, 1e9});
  AddDefinition(ovsmMultiple);
  TOVMetric* sum = AddMetric(ovmfSum);
  sum->AllowInfinite = true;
  sum->InfiniteValue = 1e9;
  TOVMetric* minimum = AddMetric(ovmfMin);
  minimum->AllowInfinite = true;
  minimum->InfiniteValue = 1e9;
  Activate();
  EXPECT_EQ(sum->GetValue(), 1e9);
  EXPECT_EQ(minimum->GetValue(), 10);
}

TEST_F(ChartViewMetricsTest, ASingleScopeMetricReadsTheSelectedRow) {
  AddDefinition(ovsmMultiple);
  TOVMetric* sum = AddMetric(ovmfSum, ovmsSingle);
  Activate();
  // No row is selected yet, so there is nothing to sum.
  EXPECT_EQ(sum->GetValue(), 0);
  view.SetSelectedRecord(2);
  EXPECT_EQ(sum->GetValue(), 60);
  EXPECT_EQ(sum->GetValuesCount(), 1);
}

TEST_F(ChartViewMetricsTest, SkipAllLeavesEveryValueUnset) {
  AddDefinition(ovsmMultiple);
  TOVMetric* sum = AddMetric(ovmfSum);
  view.OnCalcMetrics = [](TOVChartView*, TChartSeries*, int, TOVCalculationMetricsMode& mode) {
    mode = ovcmSkipAll;
  };
  Activate();
  EXPECT_TRUE(sum->NotSet());
  // Both ids have a value entry, but neither is filled.
  EXPECT_EQ(sum->GetValuesCount(), 2);
  EXPECT_EQ(sum->GetValue(), 0);
}

TEST_F(ChartViewMetricsTest, WithSelectionOnlyTheSelectedPointCounts) {
  AddDefinition(ovsmMultiple);
  TOVMetric* sum = AddMetric(ovmfSum);
  view.CalcMetricsWithSelection = true;
  view.UpdateOnSelection = true;
  TChartSeries* updated = nullptr;
  view.OnSelectionUpdate = [&](TOVChartView*, TChartSeries* series) { updated = series; };
  Activate();
  chart.SelectionMode = ovslPoints;
  chart.AddSelection(view.GetSeriesById(2), 1);
  EXPECT_EQ(updated, view.GetSeriesById(2));
  // Point 1 of the lathe is its second load, 20. The selection alone brings the new calculation,
  // with no RefreshView.
  EXPECT_EQ(sum->GetValue(), 20);
  EXPECT_EQ(sum->Count(), 1);
}

TEST_F(ChartViewMetricsTest, MetricsStoredWithoutANameTakeTheirCaption) {
  TOVMetric* metric = AddMetric(ovmfSum);
  EXPECT_EQ(metric->Name, "Metric1");
  EXPECT_EQ(metric->Caption, "Metric1");
  metric->Name.clear();
  metric->Caption = "Used capacity";
  // The pair imitates reading stored properties; by its end the empty name has been filled from
  // Caption.
  view.BeginLoading();
  view.EndLoading();
  EXPECT_EQ(metric->Name, "Used capacity");
  EXPECT_EQ(view.GetMetricByName("USED CAPACITY"), metric);
}

}  // namespace

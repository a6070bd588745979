// The chart scroll bar: enabled only for a partly visible range, its page on
// the 0..16383 scale, moving the axes' window, the saved limit of a horizon
// as its full range, and its binding into the chart's events.

#include <gtest/gtest.h>

#include "charts/OVChartScrollBar_CMP.h"
#include "tests/charts/ChartTestSeries.h"

namespace {

// A chart over x 0..100 and y 0..50, with a horizontal and a vertical bar.
class ChartScrollBarTest : public ::testing::Test {
 protected:
  // The two points alone define the data range, 0..100 by 0..50. The vertical bar gets its kind
  // before it is bound, so it is tied to the left axis from the start.
  void SetUp() override {
    chart = new TOVChart(&form, &form);
    chart->resize(300, 200);
    series = new TTestOrvaneSeries(&form);
    series->AddXY(0, 0);
    series->AddXY(100, 50);
    chart->AddSeries(series);
    horizontal = new TOVChartScrollBar(&form, &form);
    vertical = new TOVChartScrollBar(&form, &form);
    vertical->SetKind(sbVertical);
    horizontal->SetChart(chart);
    vertical->SetChart(chart);
  }

  // A drawing of the chart: the bars follow it.
  void Draw() { chart->grab(); }

  // Owner and parent of the chart and both bars, and owner of the series. The pointers below are
  // plain references into it; a test may delete one of these objects early, but must not use the
  // pointer afterwards.
  TForm form{nullptr};
  TOVChart* chart = nullptr;
  TTestOrvaneSeries* series = nullptr;
  TOVChartScrollBar* horizontal = nullptr;
  TOVChartScrollBar* vertical = nullptr;
};

// Follows one bar through its states: undrawn, whole range visible, half visible, and no series
// left.
TEST_F(ChartScrollBarTest, NoSeriesOrTheWholeRangeVisibleDisablesTheBar) {
  EXPECT_FALSE(horizontal->isEnabled());
  Draw();
  EXPECT_FALSE(horizontal->isEnabled());
  EXPECT_FALSE(vertical->isEnabled());
  // The arguments are the axis, the two ends of the full range and the width of the visible
  // window: 50 of 0..100 leaves half to scroll to.
  chart->SetAxisLimit(chart->BottomAxis(), 0, 100, 50);
  Draw();
  EXPECT_TRUE(horizontal->isEnabled());
  // The axis limit is still set, but without series there is nothing to scroll.
  chart->RemoveAllSeries();
  Draw();
  EXPECT_FALSE(horizontal->isEnabled());
}

TEST_F(ChartScrollBarTest, HalfTheRangeGivesHalfThePageAndScrollingMovesTheWindow) {
  chart->SetAxisLimit(chart->BottomAxis(), 0, 100, 50);
  Draw();
  ASSERT_TRUE(horizontal->isEnabled());
  EXPECT_EQ(horizontal->LastPageSize(), 8193);
  // The largest position is the scale's end less the page: 16383 - 8193 = 8190. The large step is
  // one page, the small step about half of one.
  EXPECT_EQ(horizontal->Max(), 8190);
  EXPECT_EQ(horizontal->LargeChange(), 8193);
  EXPECT_EQ(horizontal->SmallChange(), 4097);
  EXPECT_EQ(horizontal->Position(), 0);
  EXPECT_EQ(horizontal->PageSize(), 8194);

  int chartScrolls = 0;
  // The bar is unbound while OnScroll is assigned. Binding puts the bar's own handler in front of
  // the chart's, and an assignment over it would cut the bar out.
  horizontal->SetChart(nullptr);
  chart->OnScroll = [&](TCustomChart* sender) { chartScrolls += sender == chart; };
  horizontal->SetChart(chart);
  Draw();
  horizontal->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(horizontal->Position(), 8190);
  // A position maps to the axis as range * position / 16383. The last position 8190 gives 100 *
  // 8190 / 16383 = 49.991, a little short of 50, while the window keeps its width of 50.
  EXPECT_NEAR(chart->BottomAxis()->Minimum(), 100.0 * 8190 / 16383, 1e-9);
  EXPECT_NEAR(chart->BottomAxis()->Maximum() - chart->BottomAxis()->Minimum(), 50, 1e-9);
  horizontal->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_DOUBLE_EQ(chart->BottomAxis()->Minimum(), 0);
  EXPECT_DOUBLE_EQ(chart->BottomAxis()->Maximum(), 50);
  // One notification for each of the two moves.
  EXPECT_EQ(chartScrolls, 2);
  // A request that ends where the bar stands moves nothing.
  horizontal->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(chartScrolls, 2);
}

// The vertical scale runs downwards: position 0 shows the highest values and Max the lowest.
// Scrolling to the minimum therefore moves the window from 0..25 up to 25..50.
TEST_F(ChartScrollBarTest, AVerticalBarStandsForTheTopAtPositionZero) {
  chart->SetAxisLimit(chart->LeftAxis(), 0, 50, 25);
  Draw();
  ASSERT_TRUE(vertical->isEnabled());
  // The window at the bottom of the data: the bar at its end.
  EXPECT_EQ(vertical->Position(), vertical->Max());
  vertical->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_DOUBLE_EQ(chart->LeftAxis()->Maximum(), 50);
  EXPECT_DOUBLE_EQ(chart->LeftAxis()->Minimum(), 25);
  EXPECT_EQ(vertical->Position(), 0);
}

// The full range is the horizon 20..60, not the data's 0..100. A window of 20 is half of it, so
// the page is again 8193; measured against the data it would be a fifth.
TEST_F(ChartScrollBarTest, AHorizonLimitedAxisPagesThroughTheHorizon) {
  chart->SetAxisLimit(chart->BottomAxis(), 20, 60, 20);
  Draw();
  ASSERT_TRUE(horizontal->isEnabled());
  EXPECT_EQ(horizontal->LastPageSize(), 8193);
  horizontal->triggerAction(QAbstractSlider::SliderToMaximum);
  // 20 + 40 * 8190 / 16383 = 39.996, so the window ends at 59.996, inside the horizon.
  EXPECT_NEAR(chart->BottomAxis()->Minimum(), 20 + 40.0 * 8190 / 16383, 1e-9);
  EXPECT_LE(chart->BottomAxis()->Maximum(), 60);
  double min = 0, max = 0;
  horizontal->CalcTotals(chart->BottomAxis(), min, max);
  EXPECT_EQ(std::pair(min, max), std::pair(20.0, 60.0));
  // A page request moves by LargeChange.
  horizontal->triggerAction(QAbstractSlider::SliderToMinimum);
  horizontal->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // From 0 a page step asks for 8193, but the bar stops at Max, 8190.
  EXPECT_EQ(horizontal->Position(), std::min(8193, horizontal->Max()));
}

// Both bars let go first, so that the handlers assigned below are the chart's own and not laid
// over a bar's.
TEST_F(ChartScrollBarTest, BindingChainsInFrontOfTheChartsHandlersAndUnbindingRestoresThem) {
  horizontal->SetChart(nullptr);
  vertical->SetChart(nullptr);
  QStringList calls;
  chart->OnScroll = [&](TCustomChart* s) { calls << (s == chart ? "scroll" : "?"); };
  chart->OnZoom = [&](TCustomChart* s) { calls << (s == chart ? "zoom" : "?"); };
  chart->OnUndoZoom = [&](TCustomChart* s) { calls << (s == chart ? "undo" : "?"); };
  chart->OnUpdateScrollBar = [&](TOVChart* s) { calls << (s == chart ? "update" : "?"); };
  auto raiseAll = [&] {
    chart->OnScroll(chart);
    chart->OnZoom(chart);
    chart->OnUndoZoom(chart);
    chart->OnUpdateScrollBar(chart);
  };
  horizontal->SetChart(chart);
  chart->SetAxisLimit(chart->BottomAxis(), 0, 100, 50);
  raiseAll();
  // One entry per event: the bar does its work and passes the event on exactly once, with the
  // chart as sender.
  EXPECT_EQ(calls, (QStringList{"scroll", "zoom", "undo", "update"}));
  // No drawing comes before this; the bar is up to date without one.
  EXPECT_TRUE(horizontal->isEnabled());

  // Unbinding gives the chart its handlers back and disables the bar. The same events raised again
  // still reach the handlers but no longer wake the bar.
  horizontal->SetChart(nullptr);
  EXPECT_FALSE(horizontal->isEnabled());
  calls.clear();
  raiseAll();
  EXPECT_EQ(calls, (QStringList{"scroll", "zoom", "undo", "update"}));
  EXPECT_FALSE(horizontal->isEnabled());
}

// The bar must notice the chart's destruction by itself. Both later steps would reach into freed
// memory if it kept the pointer: the scroll action by moving the axis, the bar's destructor by
// restoring handlers.
TEST_F(ChartScrollBarTest, AChartFreedFirstLeavesTheBarUnboundAndDisabled) {
  chart->SetAxisLimit(chart->BottomAxis(), 0, 100, 50);
  Draw();
  ASSERT_TRUE(horizontal->isEnabled());
  delete chart;
  EXPECT_EQ(horizontal->Chart(), nullptr);
  EXPECT_FALSE(horizontal->isEnabled());
  horizontal->triggerAction(QAbstractSlider::SliderToMaximum);
  delete horizontal;
}

}  // namespace

// The business chart's own hints, driven by pointer moves and the driven
// clock: points, axes and lines, the owner's events, the show delay and the
// hide timeout; and the ordering prefix.

#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <memory>

#include "charts/OVChart_CMP.h"
#include "controls/OVHintWindow_CMP.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/SysUtils.h"
#include "tests/charts/ChartTestSeries.h"

namespace {

// Hints are tested through the real event path: MoveTo moves the pointer over the chart, the
// driven clock is stepped to the millisecond, and Shown and Text then read the hint window. SetUp
// builds one series of three points on fixed axis ranges, so that the expected texts follow from
// known values. The hint is decided in two stages, once when the pointer moves and again when the
// timer fires, so a test has to do both before it looks.
class OVChartHintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    chart = std::make_unique<TOVChart>(nullptr);
    chart->resize(600, 400);
    chart->move(50, 50);
    chart->Title().Text.clear();
    chart->SetView3D(false);
    chart->SetShowHint(true);
    chart->LeftAxis()->Title().Caption = QStringLiteral("Qty");
    series = std::make_unique<TTestOrvaneSeries>();
    series->SetTitle(QStringLiteral("#2#Beta"));
    series->Intf()->AddXYInfinite(10, 20, false, QStringLiteral("A"), clTeeColor);
    series->Intf()->AddXYInfinite(20, 40, false, QStringLiteral("B"), clTeeColor);
    // The third argument marks C as infinite: its hint reads "Qty: Infinite", yet the stored 60
    // still counts as the top of the left axis's data range.
    series->Intf()->AddXYInfinite(30, 60, true, QStringLiteral("C"), clTeeColor);
    series->SetParentChart(chart.get());
    chart->LeftAxis()->SetMinMax(0, 80);
    chart->BottomAxis()->SetMinMax(0, 40);
    chart->show();
    // PointAt and ChartRect depend on the layout, so it is calculated once the ranges are fixed
    // and before a test asks for a position.
    chart->CalculateLayout();
  }

  QPoint PointAt(int index) const {
    return {series->CalcXPosValue(series->XValues().Value(index)), series->CalcYPosValue(series->YValues().Value(index))};
  }
  // Sets the global cursor as well as sending the event, because the chart looks at the cursor
  // again when the hint timer fires. The event alone would leave the two positions apart.
  void MoveTo(QPoint pos) {
    QCursor::setPos(chart->mapToGlobal(pos));
    SendMouse(*chart, QEvent::MouseMove, Qt::NoButton, pos);
  }
  bool Shown() const { return chart->HintWindow()->isVisible(); }
  QString Text() const { return chart->HintWindow()->Caption(); }
  static QString Lines(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines) list << QString::fromUtf8(line);
    return list.join(QString::fromUtf16(sLineBreak));
  }

  // Members are destroyed in reverse order: the series first, then the chart with its timer, and
  // the driven clock last.
  TDrivenClockScope clock;
  std::unique_ptr<TOVChart> chart;
  std::unique_ptr<TTestOrvaneSeries> series;
};

}  // namespace

TEST_F(OVChartHintFixture, APointsHintShowsAfterHalfASecondAndMovesOnWithThePointer) {
  MoveTo(PointAt(1));
  clock.Step(499);
  EXPECT_FALSE(Shown());
  clock.Step(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Text(), Lines({"B", "Beta", "Qty: 40", "20"}));  // no "%s: " for the untitled bottom axis
  // The Hint property carries the same four lines, joined by spaces instead of line breaks.
  EXPECT_EQ(chart->Hint(), QStringLiteral("B Beta Qty: 40 20"));

  MoveTo(PointAt(1) + QPoint(1, 0));  // the same point keeps its hint
  clock.Step(100);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), Lines({"B", "Beta", "Qty: 40", "20"}));

  MoveTo(PointAt(2));  // a neighbour hides it and shows its own later
  EXPECT_FALSE(Shown());
  // The delay starts anew at the move to the neighbour: 499 ms are again too few and the 500th
  // shows the hint.
  clock.Step(499);
  EXPECT_FALSE(Shown());
  clock.Step(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Text(), Lines({"C", "Beta", "Qty: Infinite", "30"}));

  // The ten seconds run from the moment the hint appears, not from the move, which lies another
  // 500 ms back.
  clock.Step(9999);  // a text hint goes after ten seconds
  EXPECT_TRUE(Shown());
  clock.Step(1);
  EXPECT_FALSE(Shown());
}

TEST_F(OVChartHintFixture, APointerOutsideWhenTheTimerFiresShowsNothing) {
  MoveTo(PointAt(0));
  // Only the cursor moves here and the chart gets no event, so the timer started by the first move
  // is still pending and must find out for itself that the pointer has left.
  QCursor::setPos(chart->mapToGlobal(QPoint(chart->width() + 20, 10)));
  clock.Step(500);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(chart->HintTimer()->Enabled());
  MoveTo(PointAt(1));  // and the leaving pointer hides a shown one
  clock.Step(500);
  ASSERT_TRUE(Shown());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(chart.get(), &leave);
  EXPECT_FALSE(Shown());
}

TEST_F(OVChartHintFixture, AxesShowTheirDataRangeUnlessItIsASingleValue) {
  const QRect r = chart->ChartRect();
  // Five pixels left of the plot rectangle is on the left axis. The hint gives the title and the
  // data's lowest and highest value, 20 and 60, not the axis limits 0 and 80.
  MoveTo({r.left() - 5, r.center().y()});
  clock.Step(500);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Text(), Lines({"Qty", "20", "60"}));

  // With every X at 15 the lowest and highest value coincide, so the bottom axis has no range to
  // show.
  for (int i = 0; i < series->Count(); ++i) series->XValues().SetValue(i, 15);
  MoveTo({r.center().x(), r.bottom() + 5});
  clock.Step(500);
  EXPECT_FALSE(Shown());
}

TEST_F(OVChartHintFixture, LinesShowCaptionAndValueAndSlopedOnesNone) {
  TOVStaticLine* threshold = chart->StaticLines().Add();
  threshold->SetAxis(ovslaLeftAxis);
  threshold->SetValue(70);
  threshold->SetCaption(QStringLiteral("Threshold"));
  const int y = chart->LeftAxis()->CalcPosValue(70);
  const int x = chart->ChartRect().center().x();
  // One pixel beside the line still counts as on it.
  MoveTo({x, y + 1});
  clock.Step(500);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Text(), Lines({"Threshold", "70"}));

  threshold->SetValue2(75);  // sloped: no hint of its own, nor of the plot under it
  MoveTo({x, y + 2});
  MoveTo({x, y + 1});
  clock.Step(500);
  EXPECT_FALSE(Shown());
}

TEST_F(OVChartHintFixture, OwnersChangeTheLinesAndSupplyAControlThatStays) {
  int events = 0;
  chart->OnGetHint = [&](TOVChart*, TChartClickedPartStyle part, TChartAxis* axis, TChartSeries* hinted, int index,
                         TStringList& lines) {
    ++events;
    EXPECT_EQ(part, cpSeries);
    EXPECT_EQ(axis, nullptr);
    EXPECT_EQ(hinted, series.get());
    // Ties each call to its point: the first call must be for point 0 and the second for point 1.
    // Asking twice for the same point would fail here.
    EXPECT_EQ(index, events - 1);
    lines.Clear();
    lines.Add(QStringLiteral("Total|details"));
  };
  MoveTo(PointAt(0));
  clock.Step(500);
  ASSERT_TRUE(Shown());
  // Only the part before the bar reaches the window, as with any VCL hint that has a short and a
  // long text.
  EXPECT_EQ(Text(), QStringLiteral("Total"));
  EXPECT_EQ(events, 1);

  TPanel panel(nullptr);
  panel.resize(80, 60);
  chart->OnGetHintControl = [&](TOVChart*, TWinControl*& control, TChartSeries*, int) { control = &panel; };
  MoveTo(PointAt(1));
  clock.Step(500);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(chart->HintWindow()->ContainedControl(), &panel);
  // Twice the ten seconds after which a text hint goes: a hint with a control has no timeout and
  // stays until the pointer moves on.
  clock.Step(20000);
  EXPECT_TRUE(Shown());
  MoveTo(PointAt(0));
  EXPECT_FALSE(Shown());
}

TEST(OVChartHints, ParseDisplayStringDropsTheOrderingPrefix) {
  // A prefix needs a leading "#" and runs to the next one, so "#0003#" goes and "##" is an empty
  // prefix. Without a second "#" just the first character is dropped, and text that does not start
  // with "#" stays whole.
  const std::pair<const char*, const char*> cases[] = {
      {"#0003#Capacity", "Capacity"}, {"#abc", "abc"}, {"a#b#c", "a#b#c"}, {"##x", "x"}, {"", ""}};
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(TOVChart::ParseDisplayString(QString::fromUtf8(text)), QString::fromUtf8(shown)) << text;
}

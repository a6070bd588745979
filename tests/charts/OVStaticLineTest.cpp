// Reference lines on a business chart of fixed axes: drawing in pixels, the
// hit test, the pointer shape, dragging with its notifications, snapping and
// the collection's look-ups.

#include <gtest/gtest.h>

#include <memory>

#include "charts/OVChart_CMP.h"
#include "platform/vcl/Clock.h"
#include "tests/charts/ChartTestSeries.h"

namespace {

const QRgb kRed = qRgb(255, 0, 0);

// Each test gets its own 600 by 400 chart in 2-D with both axes running from 0 to 100. X() and Y()
// turn axis values into the pixels that the image probes and mouse events need.
class OVStaticLineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    chart = std::make_unique<TOVChart>(nullptr);
    chart->resize(600, 400);
    chart->Title().Text.clear();
    chart->SetView3D(false);
    chart->LeftAxis()->SetMinMax(0, 100);
    chart->BottomAxis()->SetMinMax(0, 100);
    chart->show();
    // The tests read ChartRect() and the axis positions before anything is drawn, so the layout
    // has to be computed here.
    chart->CalculateLayout();
  }

  TOVStaticLine* AddLine(TOVStaticLineAxis axis, double value) {
    TOVStaticLine* line = chart->StaticLines().Add();
    line->SetAxis(axis);
    line->SetValue(value);
    line->SetPen({true, clRed, 1, Qt::SolidLine});
    return line;
  }

  // Whether the red pen shows on the row (horizontal line) or column at pixel.
  bool RedAt(bool horizontal, int pixel) {
    // The image is drawn before ChartRect() is read, so the probe uses the layout of that drawing.
    // The probe is 3 pixels across the line, which allows one pixel of rounding to either side.
    const QImage image = chart->TeeCreateBitmap();
    const QRect r = chart->ChartRect();
    const QRect probe = horizontal ? QRect(r.center().x() - 5, pixel - 1, 10, 3)
                                   : QRect(pixel - 1, r.center().y() - 5, 3, 10);
    return HasPixel(image, probe, kRed);
  }
  bool AnyRed() {
    const QImage image = chart->TeeCreateBitmap();
    return HasPixel(image, image.rect(), kRed);
  }
  int Y(double value) const { return chart->LeftAxis()->CalcPosValue(value); }
  int X(double value) const { return chart->BottomAxis()->CalcPosValue(value); }
  int MidX() const { return chart->ChartRect().center().x(); }
  int MidY() const { return chart->ChartRect().center().y(); }

  std::unique_ptr<TOVChart> chart;
};

}  // namespace

TEST_F(OVStaticLineFixture, LevelLinesInsideTheAxisAreDrawnAndHit) {
  struct Case {
    TOVStaticLineAxis axis;
    double value;
    bool inside;
  };
  // Both ends of the axis belong to the range: 0 and 100 are drawn, -0.5 and 100.5 are not.
  const Case cases[] = {{ovslaLeftAxis, 0, true},     {ovslaLeftAxis, -0.5, false}, {ovslaLeftAxis, 100, true},
                        {ovslaLeftAxis, 100.5, false}, {ovslaBottomAxis, 0, true},  {ovslaBottomAxis, -0.5, false}};
  for (const Case& c : cases) {
    chart->StaticLines().Clear();
    TOVStaticLine* line = AddLine(c.axis, c.value);
    const bool horizontal = line->Horizontal();
    const int pixel = horizontal ? Y(c.value) : X(c.value);
    EXPECT_EQ(RedAt(horizontal, pixel), c.inside) << c.axis << " " << c.value;
    // The chart is 400 pixels tall for 100 units, so on the left axis -0.5 lies less than 2 pixels
    // beyond the end, within reach of a hit by distance alone. A miss there needs a test of the
    // value against the range.
    EXPECT_EQ(horizontal ? chart->StaticLineHitTest(MidX(), pixel) : chart->StaticLineHitTest(pixel, MidY()),
              c.inside ? line : nullptr)
        << c.axis << " " << c.value;
  }
}

TEST_F(OVStaticLineFixture, ASlopedLineOutsideTheRangeIsDrawnButNeverHit) {
  TOVStaticLine* line = AddLine(ovslaLeftAxis, -50);
  // The ends at -50 and 150 are both off the axis, but halfway across the line passes (-50 + 150)
  // / 2 = 50, which is where RedAt looks.
  line->SetValue2(150);
  EXPECT_FALSE(line->Level());
  EXPECT_TRUE(RedAt(true, Y(50)));
  // Every row of the middle column is tried, so the miss cannot come from probing the wrong
  // height.
  for (int y = chart->ChartRect().top(); y <= chart->ChartRect().bottom(); ++y)
    EXPECT_EQ(chart->StaticLineHitTest(MidX(), y), nullptr) << y;
}

TEST_F(OVStaticLineFixture, PassesDecideWhichLinesAreDrawn) {
  TOVStaticLine* line = AddLine(ovslaLeftAxis, 50);
  line->Mode = ovslmBack;
  EXPECT_FALSE(AnyRed());  // no back pass in 2-D
  line->Mode = ovslmFront;
  EXPECT_TRUE(AnyRed());
  // The same Back mode that drew nothing in 2-D draws once the view is 3-D. Hiding the line then
  // stops it whatever its mode.
  chart->SetView3D(true);
  line->Mode = ovslmBack;
  EXPECT_TRUE(AnyRed());
  line->SetVisible(false);
  EXPECT_FALSE(AnyRed());
}

TEST_F(OVStaticLineFixture, HitWithinTwoPixelsAndTheCursorByDirection) {
  TOVStaticLine* threshold = AddLine(ovslaLeftAxis, 50);
  TOVStaticLine* fence = AddLine(ovslaBottomAxis, 25);
  // The tolerance includes the second pixel on either side, and the third is a miss.
  EXPECT_EQ(chart->StaticLineHitTest(MidX(), Y(50) + 2), threshold);
  EXPECT_EQ(chart->StaticLineHitTest(MidX(), Y(50) - 2), threshold);
  EXPECT_EQ(chart->StaticLineHitTest(MidX(), Y(50) + 3), nullptr);
  // The fence is probed 40 pixels below the middle because the threshold at 50 crosses the middle
  // row. At MidY() both lines would be within reach.
  EXPECT_EQ(chart->StaticLineHitTest(X(25) - 2, MidY() + 40), fence);
  EXPECT_EQ(chart->StaticLineHitTest(X(25) + 3, MidY() + 40), nullptr);

  SendMouse(*chart, QEvent::MouseMove, Qt::NoButton, {MidX(), Y(50) + 1});
  EXPECT_EQ(chart->cursor().shape(), Qt::SizeVerCursor);
  SendMouse(*chart, QEvent::MouseMove, Qt::NoButton, {X(25), MidY() + 40});
  EXPECT_EQ(chart->cursor().shape(), Qt::SizeHorCursor);
  // The point (75, 75) is 25 units from the threshold and 50 from the fence, so the pointer
  // returns to the arrow.
  SendMouse(*chart, QEvent::MouseMove, Qt::NoButton, {X(75), Y(75)});
  EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor);
  // A read-only line cannot be dragged, so hovering over it must not offer the sizing pointer.
  fence->ReadOnly = true;
  SendMouse(*chart, QEvent::MouseMove, Qt::NoButton, {X(25), MidY() + 40});
  EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(OVStaticLineFixture, DragsFollowThePointerClampedToTheAxis) {
  TOVStaticLine* fence = AddLine(ovslaBottomAxis, 50);
  SendMouse(*chart, QEvent::MouseButtonPress, Qt::LeftButton, {X(50), MidY()});
  EXPECT_EQ(chart->DraggedLine(), fence);
  SendMouse(*chart, QEvent::MouseMove, Qt::LeftButton, {X(20), MidY()});
  // A pixel covers a fraction of a unit, so the value read back from the column of 20 is only
  // close to 20.
  EXPECT_NEAR(fence->Value(), 20, 0.5);
  // The last column of the chart lies to the right of the axis end. The value is clamped there, so
  // exactly 100 can be expected.
  SendMouse(*chart, QEvent::MouseMove, Qt::LeftButton, {chart->width() - 1, MidY()});
  EXPECT_EQ(fence->Value(), 100);
  SendMouse(*chart, QEvent::MouseButtonRelease, Qt::LeftButton, {chart->width() - 1, MidY()});
  EXPECT_EQ(chart->DraggedLine(), nullptr);
  EXPECT_FALSE(fence->Dragging());
  EXPECT_TRUE(chart->BottomAxis()->Maximum() == 100);  // no zoom ran under the drag

  // A line deleted during its drag: the drag ends with it.
  SendMouse(*chart, QEvent::MouseButtonPress, Qt::LeftButton, {X(100), MidY()});
  ASSERT_EQ(chart->DraggedLine(), fence);
  // From here on fence must not be used. The move and release that follow still reach the chart,
  // which has to take them without a dragged line.
  chart->StaticLines().Delete(fence->Index());
  EXPECT_EQ(chart->DraggedLine(), nullptr);
  SendMouse(*chart, QEvent::MouseMove, Qt::LeftButton, {X(30), MidY()});
  SendMouse(*chart, QEvent::MouseButtonRelease, Qt::LeftButton, {X(30), MidY()});

  TOVStaticLine* threshold = AddLine(ovslaLeftAxis, 50);
  // A press on a read-only line starts no drag, so the value stays at exactly 50.
  threshold->ReadOnly = true;
  Drag(*chart, Qt::LeftButton, {MidX(), Y(50)}, {MidX(), Y(80)});
  EXPECT_EQ(threshold->Value(), 50);
  EXPECT_EQ(chart->DraggedLine(), nullptr);
}

TEST_F(OVStaticLineFixture, SnappingJumpsToTheNearestSeriesValueOrTheMinimum) {
  TOVStaticLine* fence = AddLine(ovslaBottomAxis, 50);
  fence->SnapToPoint = true;
  // With no series value to snap to, the line falls back to the axis minimum, 0, and not to the
  // pointer's 66.
  Drag(*chart, Qt::LeftButton, {X(50), MidY()}, {X(66), MidY()});
  EXPECT_EQ(fence->Value(), 0);  // no series on the axis

  TTestOrvaneSeries series;
  for (double x : {10.0, 30.0, 70.0}) series.AddXY(x, x / 2);
  series.SetParentChart(chart.get());
  // The axes are set again after the series joins, so that X() and Y() keep the scale of 0 to 100.
  chart->BottomAxis()->SetMinMax(0, 100);
  chart->LeftAxis()->SetMinMax(0, 100);
  chart->CalculateLayout();
  // The snap above left the fence at 0. It goes back to 50 because the next drag must begin on the
  // line.
  fence->SetValue(50);
  // The pointer ends at 33, which is 23 from 10, 3 from 30 and 37 from 70, so the line goes to 30.
  Drag(*chart, Qt::LeftButton, {X(50), MidY()}, {X(33), MidY()});
  EXPECT_EQ(fence->Value(), 30);
  TOVStaticLine* threshold = AddLine(ovslaLeftAxis, 60);
  threshold->SnapToPoint = true;
  // A line on the left axis snaps to Y values: 40 is 5 from 35 and 25 from 15.
  Drag(*chart, Qt::LeftButton, {MidX(), Y(60)}, {MidX(), Y(40)});
  EXPECT_EQ(threshold->Value(), 35);  // Y values 5, 15, 35
}

TEST(OVStaticLines, NamesLookUpsAndSilentSameValue) {
  TOVChart chart(nullptr);
  TOVStaticLines& lines = chart.StaticLines();
  TOVStaticLine* first = lines.Add();
  EXPECT_EQ(first->Name, QStringLiteral("TOVStaticLine1"));
  EXPECT_EQ(first->Caption(), QStringLiteral("TOVStaticLine1"));
  EXPECT_EQ(first->Axis(), ovslaBottomAxis);
  EXPECT_EQ(first->NotificationInterval(), 250);
  EXPECT_TRUE(first->Visible() && first->ShowHint);
  EXPECT_EQ(first->Mode, ovslmBoth);
  EXPECT_EQ(first->View, ovslv3D);
  TOVStaticLine* inserted = lines.Insert(0);
  // The number in a default name is not a running count: the line made second gets 0 after the
  // first got 1.
  EXPECT_EQ(inserted->Name, QStringLiteral("TOVStaticLine0"));

  first->Name = QStringLiteral("FrozenTimeFence");
  TOVStaticLine* second = lines.Add();
  second->Name = QStringLiteral("FrozenTimeFence");
  // The look-up ignores case. Of two lines with the same name it returns the one with the lower
  // index, here 1 before 2.
  EXPECT_EQ(lines.GetLineByName(QStringLiteral("frozentimefence")), first);
  EXPECT_EQ(lines.GetLineByName(QStringLiteral("Threshold")), nullptr);

  int changes = 0;
  first->OnValueChange = [&](TOVStaticLine*) { ++changes; };
  first->SetValue(5);
  first->SetValue(5);
  EXPECT_EQ(changes, 1);
  // After SetValue(5) the second end already stands at 5, so this is no change. Setting it to 6 is
  // one, and leaves the first end at 5.
  first->SetValue2(5);
  EXPECT_EQ(changes, 1);
  first->SetValue2(6);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(first->Value(), 5);
  first->SetVisible(false);
  first->SetValue(7);  // a hidden line does not notify
  EXPECT_EQ(changes, 2);
}

TEST_F(OVStaticLineFixture, NotificationsDuringADragAreSpacedByTheInterval) {
  for (int interval : {250, 0}) {
    chart->StaticLines().Clear();
    // The clock moves only through Step(), so the spacing of the notifications does not depend on
    // how fast the test runs.
    TDrivenClockScope clock;
    TOVStaticLine* fence = AddLine(ovslaBottomAxis, 50);
    fence->SetNotificationInterval(interval);
    std::vector<uint64_t> heard;
    fence->OnValueChange = [&](TOVStaticLine*) { heard.push_back(ClockMilliseconds()); };
    const uint64_t start = ClockMilliseconds();
    SendMouse(*chart, QEvent::MouseButtonPress, Qt::LeftButton, {X(50), MidY()});
    for (int step = 1; step <= 20; ++step) {  // a move every 50 ms for a second
      SendMouse(*chart, QEvent::MouseMove, Qt::LeftButton, {X(50) + step * 5, MidY()});
      clock.Step(50);
    }
    const uint64_t released = ClockMilliseconds();
    // The last move was also at 20 * 5 = 100 pixels, so the release does not move the line. The
    // last notification still carries the release time.
    SendMouse(*chart, QEvent::MouseButtonRelease, Qt::LeftButton, {X(50) + 100, MidY()});
    ASSERT_FALSE(heard.empty()) << interval;
    EXPECT_EQ(heard.back(), released) << interval;
    if (interval == 0) {
      // An interval of 0 silences the whole drag and leaves only the notification at the release.
      EXPECT_EQ(heard.size(), 1u);
    } else {
      EXPECT_GE(heard.size(), 4u);
      // With 250 ms the drag can notify at 250, 500 and 750, and the release adds the one at 1000.
      // The loop leaves out the last entry because the release does not wait for the interval.
      for (size_t i = 1; i + 1 < heard.size(); ++i) EXPECT_GE(heard[i] - heard[i - 1], 250u) << i;
      EXPECT_GE(heard.front() - start, 250u);
    }
    // Outside a drag every change is heard at once.
    heard.clear();
    fence->SetValue(10);
    fence->SetValue(20);
    EXPECT_EQ(heard.size(), 2u) << interval;
  }
}

// The line, bar-zoom, bubble and pie series on a chart: infinite arrows,
// selection looks, bar widths from the axis range, bubble thresholds and hit
// tests, pie ids, and the destructor's error message.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <memory>

#include "charts/OVBarZoom_O.h"
#include "charts/OVBubble_O.h"
#include "charts/OVChartUtils_UNT.h"
#include "charts/OVLineSeries_O.h"
#include "charts/OVPieChartSeries_O.h"
#include "platform/chart/Chart.h"
#include "platform/vcl/Dialogs.h"
#include "tests/charts/ChartTestSeries.h"

namespace {

// An interface object whose release fails once armed.
class TFailingReleaseIntf : public TOVLineSeriesIntfObject {
 public:
  using TOVLineSeriesIntfObject::TOVLineSeriesIntfObject;
  // Armed by the owner after construction, so that Release calls made while the object is being
  // stored behave normally.
  bool fail = false;
  int32_t Release() override {
    if (fail) {
      // Disarming before the throw makes the failure happen once: a second Release goes through to
      // the base class.
      fail = false;
      throw Exception(QStringLiteral("release failed"));
    }
    return TOVLineSeriesIntfObject::Release();
  }
};

// Puts a failing interface object in place of the one the series holds, so that the series
// destructor runs into the exception. The flag is set last, after the assignment to m_intf, so
// nothing can throw during construction.
template <class Series>
class TFailingSeries : public Series {
 public:
  TFailingSeries() : Series(nullptr) {
    auto* failing = new TFailingReleaseIntf(this);
    this->m_intf = failing;
    failing->fail = true;
  }
};

}  // namespace

// ---- Line

TEST(OVLineSeries, InfiniteArrowsUpAndDownAndNoMarkerAtZero) {
  auto chart = MakeChart();
  TOVLineSeries line(nullptr);
  line.SetParentChart(chart.get());
  // With the line hidden, blue pixels can come from the markers alone. The ordinary points at 10
  // and -10 spread the value axis, which leaves room for the arrows at 5 and -5.
  line.SetLineVisible(false);
  line.Pointer().HorizSize = line.Pointer().VertSize = 8;
  line.AddXYInfinite(0, 10, false);
  line.AddXYInfinite(1, 5, true, {}, clBlue);
  line.AddXYInfinite(2, -5, true, {}, clBlue);
  line.AddXYInfinite(3, 0, true, {}, clBlue);
  line.AddXYInfinite(4, -10, false, {}, clBlue);
  const QImage image = chart->TeeCreateBitmap();
  const QRgb blue = qRgb(0, 0, 255);
  const int x = line.CalcXPos(1), y = line.CalcYPos(1);
  EXPECT_EQ(image.pixel(x + 12, y - 1), blue);  // the head, wider than a marker
  EXPECT_EQ(image.pixel(x, y - 6), blue);
  EXPECT_NE(image.pixel(x, y + 6), blue);  // the notch of the tail
  EXPECT_EQ(image.pixel(x - 6, y + 6), blue);  // the shaft
  const int xd = line.CalcXPos(2), yd = line.CalcYPos(2);
  // The probes mirror those of the upward arrow: a negative infinite value flips the sign of each
  // vertical offset, so the head lies below the point and the notch above it.
  EXPECT_EQ(image.pixel(xd + 12, yd + 1), blue);  // pointing down
  EXPECT_NE(image.pixel(xd, yd - 6), blue);
  const int x0 = line.CalcXPos(3), y0 = line.CalcYPos(3);
  // The square runs from 9 pixels before the point to 9 after it, one more than the marker size of
  // 8, so even an ordinary rectangle there would be noticed.
  EXPECT_FALSE(HasPixel(image, QRect(x0 - 9, y0 - 9, 19, 19), blue));
  // An ordinary point keeps its rectangle.
  const int xr = line.CalcXPos(4), yr = line.CalcYPos(4);
  EXPECT_EQ(image.pixel(xr - 5, yr - 5), blue);
}

TEST(OVLineSeries, TwoPixelsThickerOnlyWhileSelected) {
  auto chart = MakeChart();
  TOVLineSeries line(nullptr);
  line.SetParentChart(chart.get());
  line.SetLinePenWidth(2);
  line.AddXY(0, 0);
  line.AddXY(10, 10);
  // Selecting twice catches a widening that piles up: without a proper return to 2, the second
  // selection would give more than 4. The width is read after a full draw, so changes made while
  // drawing count too.
  for (bool selected : {true, false, true, false}) {
    line.GetChartSeriesIntf()->SetSelected(selected);
    chart->TeeCreateBitmap();
    EXPECT_EQ(line.LinePenWidth(), selected ? 4 : 2);
  }
  EXPECT_EQ(line.Cursor(), Qt::PointingHandCursor);
}

TEST(OVLineSeries, MarkerSizeFollowsTheGroupMode) {
  TOVLineSeries line(nullptr);
  for (TOVGroupMode mode : {ovgrOneDay, ovgrOneWeek, ovgrOneMonth, ovgrOneYear}) {
    line.GetChartSeriesIntf()->SetGroupDependentAttributes(mode);
    EXPECT_EQ(line.Pointer().HorizSize, GetGroupPointSize(mode));
    // The interface reports the marker as a square, with the same group size for width and height.
    EXPECT_EQ(line.GetChartSeriesIntf()->GetPointSize(), TPoint(GetGroupPointSize(mode), GetGroupPointSize(mode)));
  }
}

TEST(OVSeriesDestroy, AFailingReleaseIsShownAsDestroyError) {
  std::vector<QString> shown;
  // The hook takes the place of the modal dialog: it records the text and returns 1 as the result.
  // It has to outlive the three blocks below, because each series is destroyed at its closing
  // brace.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    shown.push_back(dialog.Text);
    return 1;
  });
  { TFailingSeries<TOVLineSeries> line; }
  { TFailingSeries<TOVBarZoomSeries> bars; }
  { TFailingSeries<TOVBubbleSeries> bubbles; }
  // One dialog per series. The exception has to be caught inside the destructor, since one that
  // escaped from it would end the program.
  ASSERT_EQ(shown.size(), 3u);
  for (const QString& text : shown) EXPECT_EQ(text, QStringLiteral("Destroy error: release failed"));
}

TEST(OVSeriesIntf, AMissingInterfaceRaisesItsText) {
  try {
    CheckedSeriesIntf(ComPtr<IOVChartSeries>());
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Interface not assigned!"));
  }
  TOVBubbleSeries bubbles(nullptr);
  EXPECT_EQ(bubbles.GetChartSeriesIntf()->GetSeries(), &bubbles);
}

// ---- Bar-zoom

TEST(OVBarZoomSeries, BarsWidenWhenTheAxisZoomsIn) {
  auto chart = MakeChart(1000, 400);
  TOVBarZoomSeries bars(nullptr);
  bars.SetParentChart(chart.get());
  for (int day = 0; day <= 100; ++day) bars.AddXY(45000 + day, day % 7 + 1);
  chart->BottomAxis()->SetMinMax(45000, 45100);
  chart->CalculateLayout();
  const int wide = bars.CustomBarWidth();
  chart->BottomAxis()->SetMinMax(45000, 45010);
  chart->CalculateLayout();
  const int zoomed = bars.CustomBarWidth();
  ASSERT_GT(wide, 0);
  // By the width formula used in the next test, the ratio is about (100 + 2) / (10 + 2) = 8.5
  // rather than 10. The bounds of 7 and 11 leave room for rounding to whole pixels and to even
  // widths.
  EXPECT_GT(zoomed, 7 * wide);
  EXPECT_LT(zoomed, 11 * wide);
  EXPECT_EQ(bars.GetChartSeriesIntf()->GetPointSize(), TPoint(zoomed, 0));
}

TEST(OVBarZoomSeries, SideBySideShareTheWidthAndOddWidthsGrow) {
  auto chart = MakeChart(1000, 400);
  std::vector<std::unique_ptr<TOVBarZoomSeries>> series;
  // The series get 10, 4 and 0 points, so equal widths show that neither a short nor an empty
  // series is sized by its own count.
  for (int s = 0; s < 3; ++s) {
    series.push_back(std::make_unique<TOVBarZoomSeries>(nullptr));
    series.back()->SetParentChart(chart.get());
  }
  for (int i = 0; i < 10; ++i) series[0]->AddXY(i, 5);
  for (int i = 0; i < 4; ++i) series[1]->AddXY(i, 5);
  chart->CalculateLayout();
  const TChartAxis* axis = chart->BottomAxis();
  const double range = axis->Maximum() - axis->Minimum();
  // Rounding happens twice, first for the slot of one unit and then for the 70 percent a bar group
  // takes of it. An axis of 900 pixels with a range of 9 gives 900 / 11 = 82, then 57; a third is
  // 19, which is raised to 20.
  const int full = int(std::nearbyint(0.7 * std::nearbyint(axis->IAxisSize() / (range + 2))));
  for (auto& s : series) {
    s->CalcCustomBarWidth();
    // A third each, raised to even; the empty series takes the others' count.
    EXPECT_EQ(s->CustomBarWidth(), full / 3 + (full / 3) % 2);
  }
  // A computed 7 becomes 8.
  TOVBarZoomSeries alone(nullptr);
  auto single = MakeChart(1000, 400);
  alone.SetParentChart(single.get());
  alone.SetSideMargins(false);
  alone.SetBarWidthPercent(100);
  alone.AddXY(0, 1);
  single->CalculateLayout();
  // Without side margins nothing is added to the range, so a range of a seventh of the axis size
  // gives 7 pixels per unit, and 100 percent keeps them all. The axis size is known only after the
  // layout above.
  single->BottomAxis()->SetMinMax(0, single->BottomAxis()->IAxisSize() / 7.0);
  alone.CalcCustomBarWidth();
  EXPECT_EQ(alone.CustomBarWidth(), 8);
}

// The side margins make room inside the plot for the first and last bar
// groups: every bar is drawn whole, alone or side by side.
TEST(OVBarZoomSeries, EveryBarIsDrawnWholeInsideThePlot) {
  for (const int seriesCount : {1, 2}) {
    auto chart = MakeChart(600, 300);
    std::vector<std::unique_ptr<TOVBarZoomSeries>> series;
    const TColor colors[] = {clRed, clBlue};
    for (int s = 0; s < seriesCount; ++s) {
      series.push_back(std::make_unique<TOVBarZoomSeries>(nullptr));
      series.back()->SetParentChart(chart.get());
      series.back()->SetSeriesColor(colors[s]);
      for (int i = 0; i < 5; ++i) series.back()->AddXY(i, 3 + i % 2);
    }
    const QImage image = chart->TeeCreateBitmap();
    const QRect plot = chart->ChartRect();
    for (int s = 0; s < seriesCount; ++s) {
      const QRgb color = ColorToQColor(colors[s]).rgb();
      for (int i = 0; i < 5; ++i) {
        const QRect bar = series[size_t(s)]->BarRect(i);
        // The probes below sit one pixel inside each edge, so the bar must be wide enough for them
        // to be two separate inner pixels.
        ASSERT_GT(bar.width(), 4);
        EXPECT_GE(bar.left(), plot.left()) << seriesCount << " series, bar " << i;
        EXPECT_LE(bar.right(), plot.right()) << seriesCount << " series, bar " << i;
        const int y = bar.center().y();
        // Probing the fill at both sides shows that the bar is neither clipped by the plot nor
        // covered by its neighbour, which the rectangle alone would not reveal.
        EXPECT_EQ(image.pixel(bar.left() + 1, y), color) << seriesCount << " series, bar " << i;
        EXPECT_EQ(image.pixel(bar.right() - 1, y), color) << seriesCount << " series, bar " << i;
      }
    }
  }
}

TEST(OVBarZoomSeries, SelectedBarIsHatchedAndInfiniteBarsGetAnArrow) {
  auto chart = MakeChart();
  TOVBarZoomSeries bars(nullptr);
  bars.SetParentChart(chart.get());
  bars.SetSeriesColor(clYellow);
  bars.AddXYInfinite(0, 10, false);
  bars.AddXYInfinite(1, 10, false);
  bars.AddXYInfinite(2, 10, true);
  bars.AddXYInfinite(3, 0, true);
  bars.GetChartSeriesIntf()->SetPointSelected(1, true);
  const QImage image = chart->TeeCreateBitmap();
  const QRgb yellow = qRgb(255, 255, 0);
  const QRgb hatch = ColorToQColor(GetSelectedColor(clYellow)).rgb();
  // Shrinking by 2 pixels on each side keeps the bar's edges out of the colour search.
  const QRect plain = bars.BarRect(0).adjusted(2, 2, -2, -2);
  const QRect selected = bars.BarRect(1).adjusted(2, 2, -2, -2);
  EXPECT_FALSE(HasPixel(image, plain, hatch));
  EXPECT_TRUE(HasPixel(image, selected, hatch));
  // Both colours must be present: the hatch lies over the series colour and does not replace it.
  EXPECT_TRUE(HasPixel(image, selected, yellow));
  // The arrow is darker than the yellow bar and sits in its top.
  const QRect top = bars.BarRect(2);
  // Three quarters of the yellow channels: 255 * 3 / 4 = 191.
  const QRgb darker = qRgb(191, 191, 0);
  EXPECT_TRUE(HasPixel(image, QRect(top.left(), top.top(), top.width(), top.width()), darker));
  EXPECT_FALSE(HasPixel(image, plain, darker));
  const int atZero = bars.CalcXPos(3);
  // The searched square stands on the origin line and is one bar width on each side. An infinite
  // value of zero has no direction, so no arrow may appear there.
  EXPECT_FALSE(HasPixel(image, QRect(atZero, bars.OriginPos() - bars.BarWidth(), bars.BarWidth(), bars.BarWidth()),
                        darker));
}

// ---- Bubble

TEST(OVBubbleSeries, RadiusFilterAndImportanceThreshold) {
  TOVBubbleSeries bubbles(nullptr);
  bubbles.GetChartSeriesIntf()->AddXYInfinite(1, 1, 5, 99, true, {}, clTeeColor);
  bubbles.GetChartSeriesIntf()->AddXYInfinite(2, 2, 5.1, 99, true, {}, clTeeColor);
  EXPECT_EQ(bubbles.GetRadiusValue(1), 5.1);
  bubbles.SetRadiusFilter(5);
  // The filter is strict: a radius equal to it is hidden, and 5.1 just passes.
  EXPECT_FALSE(bubbles.IsVisible(0));
  EXPECT_TRUE(bubbles.IsVisible(1));
  bubbles.SetRadiusFilter(0);
  // From 100 upwards the threshold hides every bubble, and at 0 or below it hides none, whatever
  // their importance.
  for (int value : {100, 150}) {
    bubbles.SetZOrderValue(value);
    EXPECT_FALSE(bubbles.IsVisible(0) || bubbles.IsVisible(1)) << value;
  }
  for (int value : {0, -1}) {
    bubbles.SetZOrderValue(value);
    EXPECT_TRUE(bubbles.IsVisible(0) && bubbles.IsVisible(1)) << value;
  }
  // Importance ((n - 1 - i) + R) * 100 / (max R + n - 1): 98.4 and 83.6.
  bubbles.SetZOrderValue(90);
  // Here n = 2 and the largest radius is 5.1, so the divisor is 6.1. Index 0 gets (1 + 5) * 100 /
  // 6.1 = 98.4 and index 1 gets (0 + 5.1) * 100 / 6.1 = 83.6. The earlier bubble outranks the
  // slightly larger one, and 90 falls between them.
  EXPECT_TRUE(bubbles.IsVisible(0));
  EXPECT_FALSE(bubbles.IsVisible(1));
}

TEST(OVBubbleSeries, AxisCoversTheBubblesAwayFromZero) {
  auto chart = MakeChart();
  TOVBubbleSeries bubbles(nullptr);
  bubbles.SetParentChart(chart.get());
  // An empty series reports 0 as its minimum.
  EXPECT_EQ(bubbles.MinYValue(), 0);
  bubbles.AddBubble(1, -3, 2);
  bubbles.AddBubble(2, 3, 2);
  // The radius counts in units of the value axis: -3 - 2 = -5 below and 3 + 2 = 5 above.
  EXPECT_EQ(bubbles.MinYValue(), -5);
  EXPECT_EQ(bubbles.MaxYValue(), 5);
  chart->CalculateLayout();
  EXPECT_LE(chart->LeftAxis()->Minimum(), -5);
  EXPECT_GE(chart->LeftAxis()->Maximum(), 5);
}

TEST(OVBubbleSeries, AClickInAnOverlapReturnsTheLaterBubble) {
  auto chart = MakeChart();
  chart->show();
  TOVBubbleSeries bubbles(nullptr);
  bubbles.SetParentChart(chart.get());
  bubbles.AddBubble(6, 5, 2);
  bubbles.AddBubble(4, 5, 2);  // added later, unordered: index 1
  // The two small bubbles in the corners stretch both axes, so the large ones lie well inside the
  // plot.
  bubbles.AddBubble(0, 0, 0.5);
  bubbles.AddBubble(10, 10, 0.5);
  chart->CalculateLayout();
  std::vector<int> clicked;
  int pointerEvents = 0;
  bubbles.OnClickPointer = [&](TChartSeries*, int, int, int) { ++pointerEvents; };
  chart->OnClickSeries = [&](TCustomChart*, TChartSeries*, int index, TMouseButton, TShiftState, int, int) {
    clicked.push_back(index);
  };
  const int y = bubbles.CalcYPos(0);
  // Halfway between the centres both bubbles are hit, and the later index wins.
  Click(*chart, {(bubbles.CalcXPos(0) + bubbles.CalcXPos(1)) / 2, y});
  // Two pixels inside the right edge of bubble 0 is beyond the reach of bubble 1, whose centre
  // lies further left. The pixel radius comes from the left axis, as the radius is a vertical
  // measure.
  Click(*chart, {bubbles.CalcXPos(0) + chart->LeftAxis()->CalcSizeValue(2) - 2, y});
  EXPECT_EQ(clicked, (std::vector<int>{1, 0}));
  EXPECT_GE(pointerEvents, 2);
  bubbles.SetRadiusFilter(3);
  // A radius of 2 does not pass the filter of 3, and a hidden bubble cannot be clicked.
  EXPECT_EQ(bubbles.Clicked(bubbles.CalcXPos(0), y), -1);
}

// ---- Pie

TEST(OVPieSeries, IdsAndObjectsStayAlignedAfterADelete) {
  TOVPieSeries pie(nullptr);
  TObject a, b, c;
  TObject* objects[] = {&a, &b, &c};
  // AddWithId returns the index of the new slice, which SetObject needs. The slices get values 1,
  // 2, 3 with ids 10, 20, 30.
  for (int i = 0; i < 3; ++i) pie.SetObject(pie.AddWithId(i + 1, 10.0 * (i + 1)), objects[i]);
  EXPECT_EQ(pie.GetChartSeriesIntf()->GetSeries(), &pie);
  // Removing the middle slice moves the last one to index 1, and its id 30, object c and value 3
  // must all move together.
  pie.Delete(1);
  ASSERT_EQ(pie.Count(), 2);
  EXPECT_EQ(pie.GetSliceId(0), 10);
  EXPECT_EQ(pie.GetSliceId(1), 30);
  EXPECT_EQ(pie.GetObject(1), &c);
  EXPECT_EQ(pie.YValues().Value(1), 3);
}

TEST(OVPieSeries, ASelectedSliceIsHatched) {
  auto chart = MakeChart(400, 400);
  TOVPieSeries pie(nullptr);
  pie.SetParentChart(chart.get());
  pie.Add(1, QStringLiteral("a"), clRed);
  pie.Add(1, QStringLiteral("b"), clRed);
  chart->CalculateLayout();
  const QRect r = pie.PieRect();
  // A quarter of the pie's width is half its radius, so each 20 pixel square lies well inside one
  // slice. The two equal slices split the pie into a right half, index 0, and a left half, index
  // 1.
  const int d = r.width() / 4;
  const QRect right(r.center().x() + d - 10, r.center().y() - 10, 20, 20);
  const QRect left(r.center().x() - d - 10, r.center().y() - 10, 20, 20);
  const QRgb hatch = ColorToQColor(GetSelectedColor(clRed)).rgb();
  pie.GetChartSeriesIntf()->SetPointSelected(1, true);
  const QImage image = chart->TeeCreateBitmap();
  EXPECT_TRUE(HasPixel(image, left, hatch));
  EXPECT_TRUE(HasPixel(image, left, qRgb(255, 0, 0)));
  // Both slices are the same red, so the hatch colour is the one thing that tells the selected
  // slice from the other.
  EXPECT_FALSE(HasPixel(image, right, hatch));
}

// Transaction series: points from the interface, bars at least 4 pixels
// tall up or down, the type marks on tall upward bars, the hit test along
// the bar, links from foot to foot, and an extent that holds every bar.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "charts/OVTransactionSeries_O.h"
#include "tests/charts/ChartTestSeries.h"

namespace {

constexpr double kDay = 45000;  // a date

QRgb ColorRgb(TColor color) { return ColorToQColor(color).rgb(); }

// Days kDay - 10 to kDay + 10 across, quantities -100 to 100 up.
std::unique_ptr<TCustomChart> TransactionChart() {
  auto chart = MakeChart(600, 400);
  chart->BottomAxis()->SetMinMax(kDay - 10, kDay + 10);
  chart->LeftAxis()->SetMinMax(-100, 100);
  // Callers turn quantities into pixels before drawing anything, so the axis positions must
  // already be computed.
  chart->CalculateLayout();
  return chart;
}

// The quantity whose bar top lies exactly pixels above the foot at 0.
double QuantityForPixels(const TChartSeries& series, int pixels) {
  // The series must already be on a chart with its axes set. At 200 units on under 400 pixels, a
  // pixel covers more than half a unit, so steps of 0.01 cannot skip one. If no quantity fits, the
  // failure is recorded and 0 returned, and the test goes on.
  const int foot = series.CalcYPosValue(0);
  for (double q = 0; q < 100; q += 0.01)
    if (foot - series.CalcYPosValue(q) == pixels) return q;
  ADD_FAILURE() << "no quantity for " << pixels << " pixels";
  return 0;
}

}  // namespace

TEST(OVTransactionSeries, TheInterfaceAddsATransactionOfItsType) {
  TOVTransactionSeries series(nullptr);
  // A series without points is inactive. It turns active below, once it has points and its extent
  // is refreshed.
  EXPECT_FALSE(series.Active());
  EXPECT_TRUE(series.StartValues().DateTime());
  EXPECT_FALSE(series.YValues().DateTime());
  IOVChartSeries* intf = series.GetChartSeriesIntf();
  // The second argument comes back as the type, the third as the ID and the fourth as the bar's
  // top in EndValues. The date goes to StartValues, and the foot in YValues stays 0. The result is
  // the index of the new point.
  EXPECT_EQ(intf->AddXYInfinite(kDay, 3, 42, 100, true, QStringLiteral("po"), clBlue), 0);
  const TOVTransactionData* block = series.GetTransactionData(0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->ID, 42);
  EXPECT_EQ(block->TransactionType, 3);
  EXPECT_EQ(block->Shape, ovgsRectangle);
  EXPECT_FALSE(block->IsMilestone);
  EXPECT_EQ(series.EndValues().Value(0), 100);
  EXPECT_EQ(series.YValues().Value(0), 0);
  EXPECT_EQ(series.StartValues().Value(0), kDay);
  EXPECT_EQ(series.XLabel(0), QStringLiteral("po"));
  EXPECT_EQ(intf->GetPointSize(), TPoint(0, 2));
  // A negative offset makes the point taller: 2 pixels without it, 2 + 4 = 6 with -4.
  series.YOffset = -4;
  EXPECT_EQ(intf->GetPointSize(), TPoint(0, 6));
  // A type beyond a byte keeps its low byte.
  series.AddGanttWithColor(256 + 6, 10, kDay + 1, {}, 1, ovgsRectangle, clBlue);
  EXPECT_EQ(series.GetTransactionData(1)->TransactionType, 6);
  series.RefreshMinimaAndMaxima();
  EXPECT_TRUE(series.Active());
}

TEST(OVTransactionSeries, BarsAreAtLeastFourPixelsUpOrDown) {
  auto chart = TransactionChart();
  TOVTransactionSeries up(nullptr), down(nullptr);
  up.SetParentChart(chart.get());
  down.SetParentChart(chart.get());
  down.Downward = true;
  // A quantity of 0 puts the top on the foot, so whatever is drawn comes from the minimum height
  // alone.
  up.AddGanttWithColor(0, 0, kDay - 5, {}, 1, ovgsRectangle, clBlue);
  down.AddGanttWithColor(0, 0, kDay + 5, {}, 2, ovgsRectangle, clBlue);
  up.RefreshMinimaAndMaxima();
  down.RefreshMinimaAndMaxima();
  // The left axis is set again after the refresh, so that both series are drawn on the scale of
  // -100 to 100.
  chart->LeftAxis()->SetMinMax(-100, 100);
  const QImage image = chart->TeeCreateBitmap();
  const QRgb blue = ColorRgb(clBlue);
  const int xu = up.CalcXPos(0), yu = up.CalcYPos(0);
  // The probes lie 2 and 3 pixels above the foot, inside the minimum of 4. The one 6 above must be
  // clear, and so must the one 2 below, since an upward bar does not cross its foot. The downward
  // bar mirrors this.
  EXPECT_EQ(image.pixel(xu, yu - 2), blue);
  EXPECT_EQ(image.pixel(xu + 1, yu - 3), blue);
  EXPECT_NE(image.pixel(xu, yu + 2), blue);
  EXPECT_NE(image.pixel(xu, yu - 6), blue);
  const int xd = down.CalcXPos(0), yd = down.CalcYPos(0);
  EXPECT_EQ(image.pixel(xd, yd + 2), blue);
  EXPECT_NE(image.pixel(xd, yd - 2), blue);
}

TEST(OVTransactionSeries, TypeMarksOnUpwardBarsOfFifteenPixels) {
  auto chart = TransactionChart();
  TOVTransactionSeries series(nullptr), downward(nullptr);
  series.SetParentChart(chart.get());
  downward.SetParentChart(chart.get());
  downward.Downward = true;
  series.SetSeriesColor(clRed);
  downward.SetSeriesColor(clRed);
  // Both heights are found on the scale of -100 to 100, before any bar is added. They remain 15
  // and 14 pixels only while the left axis keeps that range, which is why it is set again before
  // drawing.
  const double tall = QuantityForPixels(series, 15);
  const double short14 = QuantityForPixels(series, 14);
  struct Bar {
    int type;
    double quantity;
    bool mark;
  };
  // At 15 pixels types 1 to 4 and 6 carry a mark, while 5 and 0 do not. At 14 pixels even types 1
  // and 6 go without. The bars stand two days apart, from kDay - 9 to kDay + 9.
  const Bar bars[] = {{1, tall, true},     {2, tall, true},    {3, tall, true}, {4, tall, true},
                      {6, tall, true},     {5, tall, false},   {0, tall, false}, {1, short14, false},
                      {6, short14, false}, {3, 60, true}};
  for (int i = 0; i < int(std::size(bars)); ++i)
    series.AddGanttWithColor(bars[i].type, bars[i].quantity, kDay - 9 + 2 * i, {}, i, ovgsRectangle, clYellow);
  // On a downward bar the top lies below the foot on screen: never a mark.
  downward.AddGanttWithColor(1, -50, kDay + 10, {}, 99, ovgsRectangle, clYellow);
  series.RefreshMinimaAndMaxima();
  downward.RefreshMinimaAndMaxima();
  chart->LeftAxis()->SetMinMax(-100, 100);
  const QImage image = chart->TeeCreateBitmap();
  const QRgb red = ColorRgb(clRed);
  // The area is 11 pixels wide around the bar and starts 3 above its top. Bars are yellow and the
  // series colour is red, so red found here belongs to a mark.
  auto markArea = [](const TChartSeries& s, int i, double top) {
    return QRect(s.CalcXPos(i) - 5, s.CalcYPosValue(top) - 3, 11, 12);
  };
  for (int i = 0; i < int(std::size(bars)); ++i)
    EXPECT_EQ(HasPixel(image, markArea(series, i, bars[i].quantity), red), bars[i].mark) << i;
  // Both ends of the downward bar are probed, so a mark placed at the foot instead of the top
  // would be noticed too.
  EXPECT_FALSE(HasPixel(image, markArea(downward, 0, -50), red));
  EXPECT_FALSE(HasPixel(image, markArea(downward, 0, 0), red));
  // Type 2 and 4 are hollow: the back wall shows inside.
  const int x2 = series.CalcXPos(1), top2 = series.CalcYPosValue(tall);
  EXPECT_EQ(image.pixel(x2, top2 + 4), qRgb(255, 255, 255));
  // Type 1 is filled: the same spot, 4 pixels below the top, is red here and white for type 2.
  EXPECT_EQ(image.pixel(series.CalcXPos(0), series.CalcYPosValue(tall) + 4), red);
}

TEST(OVTransactionSeries, AHitOnePixelBesideTheBarNotTwo) {
  auto chart = TransactionChart();
  TOVTransactionSeries series(nullptr);
  series.SetParentChart(chart.get());
  series.AddGanttWithColor(1, 50, kDay, {}, 1, ovgsRectangle, clBlue);
  series.RefreshMinimaAndMaxima();
  chart->LeftAxis()->SetMinMax(-100, 100);
  chart->CalculateLayout();
  const int x0 = series.CalcXPos(0), y0 = series.CalcYPos(0), top = series.CalcYPosValue(50);
  // The first three arguments are the index and the bar's own foot, the last two the pointer. One
  // pixel beside the bar still counts, two do not.
  EXPECT_TRUE(series.ClickedPointer(0, x0, y0, x0 + 1, y0 - 3));
  // The row of the top belongs to the bar, the row above it does not, and neither does the row
  // below the foot.
  EXPECT_TRUE(series.ClickedPointer(0, x0, y0, x0 - 1, top));
  EXPECT_FALSE(series.ClickedPointer(0, x0, y0, x0 + 2, y0 - 3));
  EXPECT_FALSE(series.ClickedPointer(0, x0, y0, x0, top - 1));
  EXPECT_FALSE(series.ClickedPointer(0, x0, y0, x0, y0 + 1));
  EXPECT_EQ(series.Clicked(x0, (y0 + top) / 2), 0);
  series.Downward = true;  // then the top must lie below the foot
  EXPECT_FALSE(series.ClickedPointer(0, x0, y0, x0, y0 - 3));
  series.Downward = false;
  // A hidden bar cannot be hit, even at a spot that would otherwise be on it.
  series.GetGanttData(0)->SetVisible(false);
  EXPECT_FALSE(series.ClickedPointer(0, x0, y0, x0, y0 - 3));
}

TEST(OVTransactionSeries, LinksRunFromFootToFoot) {
  auto chart = TransactionChart();
  TOVTransactionSeries supplies(nullptr), demands(nullptr);
  TOVTransactionLinkSeries links(nullptr);
  for (TChartSeries* s : std::initializer_list<TChartSeries*>{&supplies, &demands, &links})
    s->SetParentChart(chart.get());
  links.SetSeriesColor(clGreen);
  supplies.AddGanttWithColor(1, 80, kDay - 6, {}, 1, ovgsRectangle, clBlue);
  demands.AddGanttWithColor(4, 40, kDay + 6, {}, 2, ovgsRectangle, clBlue);
  demands.YValues().SetValue(0, -50);  // a foot of its own
  // The link joins two data items from different series, but it is drawn and hit through the link
  // series that is passed along.
  supplies.GetGanttData(0)->AddSuccessorData(demands.GetGanttData(0), &links);
  supplies.RefreshMinimaAndMaxima();
  demands.RefreshMinimaAndMaxima();
  chart->LeftAxis()->SetMinMax(-100, 100);
  const QImage image = chart->TeeCreateBitmap();
  const QPoint source(supplies.CalcXPos(0), supplies.CalcYPos(0));
  const QPoint target(demands.CalcXPos(0), demands.CalcYPos(0));
  const QPoint middle = (source + target) / 2;
  EXPECT_TRUE(HasPixel(image, QRect(middle - QPoint(1, 1), QSize(3, 3)), ColorRgb(clGreen)));
  EXPECT_TRUE(links.ClickedPointer(0, 0, 0, middle.x(), middle.y()));
  // The end of the link at the source foot is a hit as well, and Clicked returns the index of the
  // link, 0.
  EXPECT_EQ(links.Clicked(source.x(), source.y()), 0);
  // Not from the top of the source bar.
  const QPoint top(supplies.CalcXPos(0), supplies.CalcYPosValue(80));
  // Between the feet at 0 and -50 the middle lies at -25. Starting from the top at 80 it would lie
  // at (80 - 50) / 2 = 15, at the same date but 40 units higher, so the two probes cannot be
  // confused.
  const QPoint fromTop = (top + target) / 2;
  EXPECT_FALSE(links.ClickedPointer(0, 0, 0, fromTop.x(), fromTop.y()));
  EXPECT_FALSE(HasPixel(image, QRect(fromTop - QPoint(1, 1), QSize(3, 3)), ColorRgb(clGreen)));
}

TEST(OVTransactionSeries, TheExtentHoldsEveryBarFromFootToTop) {
  auto chart = MakeChart(600, 400);
  TOVTransactionSeries series(nullptr);
  series.SetParentChart(chart.get());
  series.AddGanttWithColor(3, 50, kDay + 2, {}, 1, ovgsRectangle, clBlue);
  series.AddGanttWithColor(5, 100, kDay, {}, 2, ovgsRectangle, clBlue);
  EXPECT_EQ(series.MinYValue(), 0);  // the feet, not the types
  EXPECT_EQ(series.MaxYValue(), 100);
  series.AddGanttWithColor(1, -30, kDay + 5, {}, 3, ovgsRectangle, clBlue);
  series.RefreshMinimaAndMaxima();
  EXPECT_EQ(series.MinXValue(), kDay);
  EXPECT_EQ(series.MaxXValue(), kDay + 5);
  // A negative quantity puts the top below the foot, so the minimum has to take in the tops as
  // well as the feet.
  EXPECT_EQ(series.MinYValue(), -30);
  EXPECT_EQ(series.MaxYValue(), 100);
  // This test sets no axis range of its own, so the range comes from the series. It may be wider
  // than the bars, hence the comparisons with LE and GE.
  chart->CalculateLayout();
  const TChartAxis* axis = chart->LeftAxis();
  for (int i = 0; i < series.Count(); ++i) {
    const double foot = series.YValues().Value(i), top = series.EndValues().Value(i);
    EXPECT_LE(axis->Minimum(), std::min(foot, top)) << i;
    EXPECT_GE(axis->Maximum(), std::max(foot, top)) << i;
  }
  // Hiding the lowest bar recomputes the extent; hiding all switches it off.
  series.GetGanttData(2)->SetVisible(false);
  // Index 2 is the bar down to -30 at kDay + 5. Without it the lowest point is a foot at 0 and the
  // latest date is kDay + 2.
  EXPECT_EQ(series.MinYValue(), 0);
  EXPECT_EQ(series.MaxXValue(), kDay + 2);
  series.GetGanttData(0)->SetVisible(false);
  series.GetGanttData(1)->SetVisible(false);
  EXPECT_FALSE(series.Active());
  // Showing one bar again is enough to switch the series back on, and its quantity of 100 gives
  // the maximum.
  series.GetGanttData(1)->SetVisible(true);
  EXPECT_TRUE(series.Active());
  EXPECT_EQ(series.MaxYValue(), 100);
}

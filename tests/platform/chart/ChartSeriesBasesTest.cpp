// The bar, bubble and pie bases, pointer symbols, the hatch brush, the
// point-on-line test and object lists, drawn into images and hit-tested.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <memory>

#include "platform/chart/Chart.h"

namespace {

// Makes a flat chart without legend or title, so that the series have the picture nearly to
// themselves. The caller owns it. The tests declare their series after the chart, so these are
// destroyed first.
std::unique_ptr<TCustomChart> MakeChart(int width = 400, int height = 300) {
  auto chart = std::make_unique<TCustomChart>(nullptr);
  chart->resize(width, height);
  chart->SetView3D(false);
  chart->Legend().Visible = false;
  chart->Title().Text.clear();
  return chart;
}

QImage Picture(TCustomChart& chart) { return chart.TeeCreateBitmap(); }

}  // namespace

TEST(ChartPointer, EveryStyleDrawsItsShapeFlatAndWithDepth) {
  struct Case {
    TSeriesPointerStyle style;
    QPoint inked;  // offset from the centre that the symbol covers
    QPoint blank;  // offset it leaves white
  };
  // The blank offsets tell similar shapes apart. For a size of 5, (4, 4) lies inside a rectangle
  // but outside a diamond, and (5, 2) falls between the level and the diagonal arm of a star.
  const Case cases[] = {
      {psRectangle, {5, 5}, {7, 0}},   {psCircle, {5, 0}, {5, 5}},    {psTriangle, {0, -5}, {-5, -5}},
      {psDownTriangle, {0, 5}, {-5, 5}}, {psCross, {5, 0}, {5, 5}},   {psDiagCross, {5, 5}, {5, 0}},
      {psStar, {5, 5}, {5, 2}},        {psDiamond, {0, 5}, {4, 4}},   {psSmallDot, {0, 0}, {1, 0}},
  };
  TSeriesPointer pointer;
  pointer.HorizSize = pointer.VertSize = 5;
  pointer.PenColor = clRed;
  for (const Case& c : cases) {
    QImage flat(40, 40, QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
      // The painter has its own scope so that it has finished before the pixels are read.
      QPainter painter(&flat);
      pointer.Draw(painter, 20, 20, Qt::red, c.style);
    }
    EXPECT_NE(flat.pixel(QPoint(20, 20) + c.inked), qRgb(255, 255, 255)) << c.style;
    EXPECT_EQ(flat.pixel(QPoint(20, 20) + c.blank), qRgb(255, 255, 255)) << c.style;

    QImage deep(40, 40, QImage::Format_RGB32);
    deep.fill(Qt::white);
    {
      QPainter painter(&deep);
      // The last argument is the depth in pixels; the flat drawing above leaves it out.
      pointer.Draw(painter, 20, 20, Qt::red, c.style, 4);
    }
    // The copy behind lies 4 pixels right and up.
    EXPECT_NE(deep.pixel(QPoint(24, 16) + c.inked), qRgb(255, 255, 255)) << c.style;
  }
}

TEST(ChartBrush, DiagonalCrossLeavesGapsBetweenColouredLines) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.fillRect(image.rect(), DiagCrossBrush(Qt::blue));
  }
  // The second counter takes whatever is not pure blue. Either one staying at 16 or less of the
  // 256 pixels would mean a nearly solid or a nearly empty pattern.
  int blue = 0, white = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) (image.pixel(x, y) == qRgb(0, 0, 255) ? blue : white)++;
  EXPECT_GT(blue, 16);
  EXPECT_GT(white, 16);
}

TEST(ChartPointInLine, WithinAboutOnePixelAndInsideTheBox) {
  struct Case {
    int px, py, x0, y0, x1, y1;
    bool in;
  };
  // On the diagonal, (5, 6) is already too far off, and (11, 11) lies on the extended line but
  // past its end. The vertical line from (0, 0) to (0, 10) has no slope to divide by, and the last
  // two cases try a slope of one fifth.
  const Case cases[] = {
      {5, 5, 0, 0, 10, 10, true},  {5, 6, 0, 0, 10, 10, false}, {11, 11, 0, 0, 10, 10, false},
      {5, 0, 0, 0, 10, 0, true},   {5, 1, 0, 0, 10, 0, false},  {0, 3, 0, 0, 0, 10, true},
      {10, 2, 0, 0, 20, 4, true},  {10, 4, 0, 0, 20, 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PointInLine(c.px, c.py, c.x0, c.y0, c.x1, c.y1), c.in) << c.px << "," << c.py;
}

TEST(ChartObjectList, StaysAlignedWithThePoints) {
  TChartSeries series(nullptr);
  // The list merely points to these objects; they belong to the test.
  TObject a, b, c;
  auto* list = new TChartObjectList(&series, QStringLiteral("Data"));
  EXPECT_EQ(series.ObjectList(QStringLiteral("Data")), list);
  series.XValues().SetOrder(loNone);
  // AddXY returns the index of the new point, which is what SetObject needs to tie the object to
  // it.
  for (auto [x, object] : {std::pair{3.0, &a}, {1.0, &b}, {2.0, &c}}) list->SetObject(series.AddXY(x, 0), object);
  series.SortByX();
  // X 3, 1, 2 belong to a, b, c, so sorting by X gives b, c, a. Deleting the first point then
  // leaves c in front.
  EXPECT_EQ(list->Object(0), &b);
  EXPECT_EQ(list->Object(2), &a);
  series.Delete(0);
  EXPECT_EQ(list->Object(0), &c);
  // An index beyond the points reads as null.
  EXPECT_EQ(list->Object(5), nullptr);
  list->TempObject = &b;
  // The pending object goes to the next point added, as TempValue does in a value list.
  EXPECT_EQ(list->Object(series.AddXY(9, 0)), &b);
}

TEST(ChartSeriesSort, ByAnyListEitherWayKeepingEveryListAligned) {
  TChartSeries series(nullptr);
  series.XValues().SetOrder(loNone);
  auto* end = new TChartValueList(&series, QStringLiteral("End"));
  auto* list = new TChartObjectList(&series, QStringLiteral("Data"));
  TObject a, b, c;
  for (auto [x, e, object] : {std::tuple{1.0, 20.0, &a}, {2.0, 30.0, &b}, {3.0, 10.0, &c}}) {
    const int i = series.AddXY(x, x * 10);
    end->SetValue(i, e);
    list->SetObject(i, object);
  }
  series.SortBy(*end, loDescending);
  // The End values 20, 30, 10 in descending order are 30, 20, 10, which puts the points in the
  // order b, a, c, and so X in the order 2, 1, 3.
  EXPECT_EQ(series.XValues().Values(), (std::vector<double>{2, 1, 3}));
  EXPECT_EQ(series.YValues().Values(), (std::vector<double>{20, 10, 30}));
  EXPECT_EQ(list->Object(0), &b);
  series.SortBy(*end, loAscending);
  EXPECT_EQ(end->Values(), (std::vector<double>{10, 20, 30}));
  // Ascending, the order is c, a, b. Sorting with loNone afterwards must leave it alone, so b is
  // still last.
  EXPECT_EQ(list->Object(0), &c);
  series.SortBy(*end, loNone);  // keeps the order
  EXPECT_EQ(list->Object(2), &b);
  // The lists keep the names they are given.
  series.XValues().SetName(QStringLiteral("Start"));
  // A list is looked up by its current name, so the renamed X list is found as "Start".
  EXPECT_EQ(series.ValueList(QStringLiteral("Start")), &series.XValues());
}

namespace {

// Counts the drawing calls made by the chart. Values are still painted by the base class, while
// marks are counted and not painted.
class TCountingPointSeries : public TPointSeries {
 public:
  using TPointSeries::TPointSeries;
  int values = 0, marks = 0;
  void DrawValue(QPainter& painter, int index) override {
    ++values;
    TPointSeries::DrawValue(painter, index);
  }
  void DrawMark(QPainter&, int, const QString&, QPoint) override { ++marks; }
};

}  // namespace

TEST(ChartPointSeries, MarksAreDrawnAfterTheValuesAndEachValueOnce) {
  auto chart = MakeChart();
  TCountingPointSeries series(nullptr);
  series.SetParentChart(chart.get());
  for (int i = 0; i < 4; ++i) series.AddXY(i, i);
  series.Marks().Visible = true;
  Picture(*chart);
  // Four points and one picture: a second pass over the series would give 8.
  EXPECT_EQ(series.values, 4);
  EXPECT_EQ(series.marks, 4);
}

TEST(ChartPointer, ShapesTakeThePaintersPenAndBrushAndAnySize) {
  QImage image(60, 40, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::blue, 1));
  // Without a brush the inside must stay white, which shows that the shape does not choose a fill
  // of its own.
  painter.setBrush(Qt::NoBrush);
  // Half sizes of 20 and 6 around (30, 20) put the outline at X 10 and 50 and at Y 14 and 26.
  TSeriesPointer::DrawShape(painter, 30, 20, 20, 6, psRectangle);
  painter.end();
  EXPECT_EQ(image.pixel(10, 20), qRgb(0, 0, 255));  // 20 to each side
  EXPECT_EQ(image.pixel(30, 14), qRgb(0, 0, 255));  // 6 up
  EXPECT_EQ(image.pixel(30, 20), qRgb(255, 255, 255));  // hollow
}

TEST(ChartBarSeries, WidthPlacementOriginAndHits) {
  auto chart = MakeChart();
  std::vector<std::unique_ptr<TBarSeries>> bars;
  for (TColor color : {clRed, clGreen, clBlue}) {
    bars.push_back(std::make_unique<TBarSeries>(nullptr));
    bars.back()->SetSeriesColor(color);
    bars.back()->SetParentChart(chart.get());
    // Even X get -5 and odd X get 10, so every series has bars on both sides of the origin.
    for (int i = 0; i < 4; ++i) bars.back()->AddXY(i, i % 2 ? 10 : -5);
  }
  chart->CalculateLayout();
  const int width = bars[0]->BarWidth();
  ASSERT_GT(width, 2);
  // Side by side: each series a share, laid left to right around the X.
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(bars[size_t(s)]->SideSeriesCount(), 3);
    // The group of three is centred on the X value. With a width of 20 it starts 30 to the left,
    // so the bars begin at X - 30, X - 10 and X + 10.
    EXPECT_EQ(bars[size_t(s)]->CalcXPos(1), bars[0]->CalcXPosValue(1) - width * 3 / 2 + width * s);
  }
  bars[0]->SetMultiBar(mbNone);
  // With mbNone the series no longer shares its place, so it counts itself alone.
  EXPECT_EQ(bars[0]->SideSeriesCount(), 1);
  bars[0]->SetMultiBar(mbSide);
  bars[1]->SetCustomBarWidth(7);
  EXPECT_EQ(bars[1]->BarWidth(), 7);
  bars[1]->SetCustomBarWidth(0);

  TBarSeries positive(nullptr);
  positive.AddXY(0, 4);
  // The smallest value is 4, but the bar starts at the origin, so 0 has to be part of the axis
  // range.
  EXPECT_EQ(positive.MinYValue(), 0);  // the origin stays in view

  // Bars run from the origin up or down to the value.
  const QRect up = bars[2]->BarRect(1);
  const QRect down = bars[2]->BarRect(0);
  // The bar upwards ends on the pixel before the origin and the bar downwards begins on it, so the
  // two never share a row.
  EXPECT_EQ(up.bottom() + 1, bars[2]->OriginPos());
  EXPECT_EQ(down.top(), bars[2]->OriginPos());
  const QImage image = Picture(*chart);
  EXPECT_EQ(image.pixel(up.center()), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(down.center()), qRgb(0, 0, 255));
  EXPECT_EQ(chart->CalcClickedPart(up.center()).ASeries, bars[2].get());
  EXPECT_EQ(chart->CalcClickedPart(up.center()).PointIndex, 1);
  // Three pixels above the bar there is nothing to hit, and a miss is -1.
  EXPECT_EQ(bars[2]->Clicked(up.center().x(), up.top() - 3), -1);

  // The half bar group beside the plot.
  int left = 0, right = 0;
  bars[0]->CalcHorizMargins(left, right);
  // Half of the three bars, plus one pixel: a width of 20 needs a margin of 31 to keep the
  // outermost bars within the plot.
  EXPECT_EQ(left, width * 3 / 2 + 1);
}

TEST(ChartBubbleSeries, RadiusSizesTheCircleSquaredOrNot) {
  auto chart = MakeChart();
  TBubbleSeries bubbles(nullptr);
  bubbles.SetParentChart(chart.get());
  // Added first, but the bubble at X 1 is later put before it, so this one ends at index 1. The
  // checks below use that index.
  bubbles.AddBubble(5, 5, 2);
  bubbles.AddBubble(1, 1, 0.5);
  bubbles.AddBubble(10, 10, 0.5);
  EXPECT_EQ(bubbles.RadiusValues().Value(0), 0.5);  // added in X order
  EXPECT_EQ(bubbles.RadiusValues().Value(1), 2);
  chart->CalculateLayout();
  const int x0 = bubbles.CalcXPos(1), y0 = bubbles.CalcYPos(1);
  // The radius of 2 is in axis units and gives a different number of pixels on each axis. A
  // squared bubble uses the vertical size both ways, which makes it a circle.
  const int v = chart->LeftAxis()->CalcSizeValue(2);
  const int h = chart->BottomAxis()->CalcSizeValue(2);
  // If both sizes were equal, the checks could not tell a squared bubble from one that is not.
  ASSERT_NE(v, h);
  EXPECT_TRUE(bubbles.ClickedPointer(1, x0, y0, x0, y0 + v - 1));
  EXPECT_FALSE(bubbles.ClickedPointer(1, x0, y0, x0, y0 + v + 1));
  EXPECT_TRUE(bubbles.ClickedPointer(1, x0, y0, x0 + v - 1, y0));
  EXPECT_FALSE(bubbles.ClickedPointer(1, x0, y0, x0 + v + 1, y0));
  bubbles.SetSquared(false);
  // Unsquared, the bubble reaches h pixels sideways. The point halfway between v and h is inside
  // just when h is the larger: with v 40 and h 60, 50 is a hit; with the two exchanged, it is a
  // miss.
  EXPECT_EQ(bubbles.ClickedPointer(1, x0, y0, x0 + (v + h) / 2, y0), h > v);
  EXPECT_EQ(chart->CalcClickedPart({x0, y0}).PointIndex, 1);
  bubbles.SetSquared(true);
  const QImage image = Picture(*chart);
  EXPECT_EQ(image.pixel(x0, y0 + v - 2), qRgb(255, 0, 0));
  EXPECT_NE(image.pixel(x0, y0 + v + 2), qRgb(255, 0, 0));
}

TEST(ChartPieSeries, SlicesClockwiseFromTwelveWithThePiePen) {
  auto chart = MakeChart(300, 300);
  TPieSeries pie(nullptr);
  pie.SetParentChart(chart.get());
  // The values 1, 1 and 2 add up to 4, so the slices take 90, 90 and 180 degrees.
  pie.Add(1, QStringLiteral("a"), clRed);
  pie.Add(1, QStringLiteral("b"), clGreen);
  pie.Add(2, QStringLiteral("c"), clBlue);
  chart->CalculateLayout();
  const QRect r = pie.PieRect();
  ASSERT_GT(r.width(), 100);
  const QPoint c = r.center();
  // A quarter of the width, so that a point this far both across and down is still inside the
  // circle.
  const int d = r.width() / 4;
  // a: twelve to three, b: three to six, c: the left half.
  const QImage image = Picture(*chart);
  EXPECT_EQ(image.pixel(c + QPoint(d, -d)), qRgb(255, 0, 0));
  // clGreen is the dark green 0, 128, 0; the bright one is clLime.
  EXPECT_EQ(image.pixel(c + QPoint(d, d)), qRgb(0, 128, 0));
  EXPECT_EQ(image.pixel(c + QPoint(-d, 0)), qRgb(0, 0, 255));
  EXPECT_EQ(pie.Clicked(c.x() + d, c.y() - d), 0);
  EXPECT_EQ(pie.Clicked(c.x() + d, c.y() + d), 1);
  EXPECT_EQ(pie.Clicked(c.x() - d, c.y() - d), 2);
  EXPECT_EQ(pie.Clicked(r.right() + 5, c.y()), -1);
  int start = 0, span = 0;
  pie.SliceAngles(2, start, span);
  // Angles are in sixteenths of a degree, as QPainter::drawPie takes them: zero is at three
  // o'clock and negative means clockwise. The third slice begins at six o'clock, -90 degrees, and
  // covers the left half.
  EXPECT_EQ(start, -90 * 16);
  EXPECT_EQ(span, -180 * 16);
  // The pie pen outlines the slices.
  EXPECT_EQ(image.pixel(c.x() + d, r.top() + r.height() / 2), qRgb(0, 0, 0));
}

TEST(ChartBarSeries, StackedBarsStandOnThoseBeforeThemAtTheSameX) {
  auto chart = MakeChart();
  std::vector<std::unique_ptr<TBarSeries>> bars;
  for (TColor color : {clRed, clGreen, clBlue}) {
    bars.push_back(std::make_unique<TBarSeries>(nullptr));
    bars.back()->SetSeriesColor(color);
    bars.back()->SetMultiBar(mbStacked);
    bars.back()->SetParentChart(chart.get());
  }
  bars[0]->AddXY(0, 2);
  bars[0]->AddXY(1, 3);
  bars[1]->AddXY(1, 5);  // nothing at X 0
  bars[2]->AddXY(0, 4);
  bars[2]->AddXY(1, 1);
  bars[1]->SetActive(true);
  chart->CalculateLayout();
  EXPECT_EQ(bars[0]->PointOrigin(0, false), 0);
  // At X 0 the second series has no point, so the third stands directly on the 2 of the first.
  // Points are matched by their X: the second series has its X 1 at index 0, the others at index
  // 1.
  EXPECT_EQ(bars[2]->PointOrigin(0, false), 2);
  // At X 1 the bars before it add up to 3 + 5 = 8; its own 1 brings the stack to 9, which is also
  // the maximum the axis must show.
  EXPECT_EQ(bars[2]->PointOrigin(1, false), 8);
  EXPECT_EQ(bars[0]->PointOrigin(1, true), 9) << "the whole stack";
  EXPECT_EQ(bars[2]->MaxYValue(), 9);
  // An inactive series leaves no room; all stand in the same place.
  bars[1]->SetActive(false);
  // Without the 5 of the inactive series, the third bar drops from 8 to 3.
  EXPECT_EQ(bars[2]->PointOrigin(1, false), 3);
  EXPECT_EQ(bars[0]->SideSeriesCount(), 1);
  EXPECT_EQ(bars[0]->CalcXPos(0), bars[2]->CalcXPos(0));
  const QRect low = bars[0]->BarRect(0), high = bars[2]->BarRect(0);
  // The upper bar ends on the pixel just above the lower one, with neither gap nor overlap.
  EXPECT_EQ(high.bottom() + 1, low.top());
  const QImage image = Picture(*chart);
  EXPECT_EQ(image.pixel(low.center()), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(high.center()), qRgb(0, 0, 255));
}

TEST(ChartHorizBarSeries, ValuesRunRightFromZeroAndTwoSeriesShareTheBand) {
  auto chart = MakeChart();
  THorizBarSeries actual(nullptr), target(nullptr);
  actual.SetSeriesColor(clRed);
  target.SetSeriesColor(clLime);
  actual.Marks().Visible = target.Marks().Visible = false;
  actual.SetParentChart(chart.get());
  target.SetParentChart(chart.get());
  actual.Add(40);
  target.Add(80);
  // As with upright bars, the origin belongs to the range, here on the X axis because the values
  // run sideways.
  EXPECT_EQ(actual.MinXValue(), 0);  // zero stays in view
  EXPECT_EQ(actual.MaxXValue(), 40);
  chart->CalculateLayout();
  const QRect a = actual.BarRect(0);
  const QRect t = target.BarRect(0);
  EXPECT_EQ(a.left(), actual.CalcXPosValue(0));
  EXPECT_EQ(t.left(), a.left());
  // The longer value, the longer bar; the first series above the second.
  EXPECT_GT(t.width(), a.width());
  // Both have their value at index 0 and split that band between them, touching without overlap.
  EXPECT_EQ(a.bottom() + 1, t.top());
  const QImage image = Picture(*chart);
  EXPECT_EQ(image.pixel(a.center()), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(t.center()), qRgb(0, 255, 0));
  EXPECT_EQ(target.Clicked(t.center().x(), t.center().y()), 0);
  // The band is shared, but a hit is not: a click on one bar must miss the other series.
  EXPECT_EQ(actual.Clicked(t.center().x(), t.center().y()), -1);
}

TEST(ChartLegend, ValueLinesTakeTheTextStyleAndInvertedListsLastFirst) {
  auto chart = MakeChart();
  TPieSeries pie(nullptr);
  pie.SetParentChart(chart.get());
  pie.Add(30, QStringLiteral("A"), clRed);
  pie.Add(10, QStringLiteral("B"), clBlue);
  chart->Legend().LegendStyle = lsValues;
  struct Case {
    TLegendTextStyle style;
    // The values are 30 and 10, so the first slice is 30 / 40 = 75 %.
    const char* first;
  } cases[] = {{ltsPlain, "A"},          {ltsLeftValue, "30 A"},         {ltsRightValue, "A 30"},
               {ltsLeftPercent, "75.00 % A"}, {ltsRightPercent, "A 75.00 %"}};
  for (const Case& c : cases) {
    chart->Legend().TextStyle = c.style;
    EXPECT_EQ(chart->LegendText(0), QString::fromLatin1(c.first)) << c.style;
  }
  chart->Legend().TextStyle = ltsPlain;
  chart->Legend().Inverted = true;
  EXPECT_EQ(chart->LegendText(0), QStringLiteral("B"));
  EXPECT_EQ(chart->LegendLineColor(0), clBlue);
  int asked = -1;
  chart->OnGetLegendText = [&asked](TCustomChart*, TLegendStyle, int index, QString&) { asked = index; };
  chart->LegendText(0);
  EXPECT_EQ(asked, 1);  // the event is told the point's own index
}

// The chart engine driven as a user does: a real widget under the offscreen
// platform, mouse events sent to it, pictures read back pixel by pixel.

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtGui/QMouseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <memory>

#include "platform/chart/Chart.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Delivers one mouse event to the widget through sendEvent, which returns after the widget has
// handled it, so a test can check the outcome on the next line without running an event loop.
void SendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint pos,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The buttons of a QMouseEvent are those held after the event: a release therefore carries none,
  // while a press or a move carries the button.
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(pos), widget.mapToGlobal(QPointF(pos)), button, buttons, modifiers);
  QApplication::sendEvent(&widget, &event);
}

// Presses, moves twice and releases. The stop halfway gives the chart an intermediate move, as a
// real drag does: from (100, 50) to (300, 150) it passes through (200, 100).
void Drag(QWidget& widget, Qt::MouseButton button, QPoint from, QPoint to) {
  SendMouse(widget, QEvent::MouseButtonPress, button, from);
  SendMouse(widget, QEvent::MouseMove, button, (from + to) / 2);
  SendMouse(widget, QEvent::MouseMove, button, to);
  SendMouse(widget, QEvent::MouseButtonRelease, button, to);
}


}  // namespace

// A flat 400 by 300 chart without legend, holding one line from (0, 0) to (10, 100). The numbers
// in the tests rest on this: the bottom axis runs from 0 to 10 and the left one from 0 to 100.
class ChartFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    chart = std::make_unique<TCustomChart>(nullptr);
    chart->resize(400, 300);
    chart->SetView3D(false);
    chart->Legend().Visible = false;
    series = new TLineSeries(nullptr);
    owned.reset(series);
    series->SetParentChart(chart.get());
    for (int i = 0; i <= 10; ++i) series->AddXY(i, i * 10);
    // Laid out here so that tests can read ChartRect and convert values to pixels without painting
    // first.
    chart->CalculateLayout();
  }

  std::unique_ptr<TCustomChart> chart;
  // Declared after the chart and so destroyed before it, while the chart it is attached to still
  // exists.
  std::unique_ptr<TChartSeries> owned;
  // The same object as owned, kept under its own type for the calls of a line series; it must not
  // be deleted through this pointer.
  TLineSeries* series = nullptr;
};

TEST(ChartValueLists, StayAlignedThroughAddsDeletesAndSorts) {
  TLineSeries series(nullptr);
  auto& extra = *new TChartValueList(&series, QStringLiteral("Extra"));  // the series frees it
  series.AddXY(3, 30, QStringLiteral("c"));
  extra.SetValue(0, 3.5);
  series.AddXY(1, 10, QStringLiteral("a"));  // goes before 3 in X order
  // The new point was inserted at index 0, so 0 now means X 1, and the 3.5 set before has moved to
  // index 1 along with X 3.
  extra.SetValue(0, 1.5);
  extra.TempValue = 9;
  series.AddXY(2, 20);  // takes the pending value
  ASSERT_EQ(series.Count(), 3);
  EXPECT_EQ(series.ValueList(QStringLiteral("Extra")), &extra);
  // X 2 lands between the other two and brings the 9 from TempValue, which gives 1.5, 9, 3.5 for X
  // 1, 2, 3.
  EXPECT_EQ(extra.Values(), (std::vector<double>{1.5, 9, 3.5}));
  EXPECT_EQ(series.XLabel(0), QStringLiteral("a"));
  EXPECT_EQ(series.XLabel(2), QStringLiteral("c"));

  series.Delete(1);
  EXPECT_EQ(series.XValues().Values(), (std::vector<double>{1, 3}));
  EXPECT_EQ(extra.Values(), (std::vector<double>{1.5, 3.5}));

  // An unordered series keeps the adding order until sorted.
  series.XValues().SetOrder(loNone);
  series.AddXY(0, 5, QStringLiteral("z"));
  // Without an order the point is appended, so it has index 2 although its X of 0 is the smallest.
  extra.SetValue(2, 0.5);
  series.SortByX();
  // The X values stood as 1, 3, 0. Sorting moves whole points, so Y, Extra and the labels must
  // follow the same exchange: X 0 takes its 5, 0.5 and "z" to the front.
  EXPECT_EQ(series.XValues().Values(), (std::vector<double>{0, 1, 3}));
  EXPECT_EQ(series.YValues().Values(), (std::vector<double>{5, 10, 30}));
  EXPECT_EQ(extra.Values(), (std::vector<double>{0.5, 1.5, 3.5}));
  EXPECT_EQ(series.XLabel(0), QStringLiteral("z"));

  // Indexes outside the points: readers 0, writers nothing.
  EXPECT_EQ(extra.Value(3), 0.0);
  extra.SetValue(3, 7);
  series.Delete(3);
  EXPECT_EQ(series.Count(), 3);
}

// A plain pointer would dangle after the reset; the reference has to notice the destruction by
// itself and read as null.
TEST(ChartSeriesRef, ReadsNoneAfterTheSeriesIsDestroyed) {
  auto series = std::make_unique<TLineSeries>(nullptr);
  const TSeriesRef ref(series.get());
  EXPECT_EQ(ref.Get(), series.get());
  series.reset();
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ChartFixture, AxesConvertValuesAndPixelsWithinTheirPositions) {
  TChartAxis* bottom = chart->BottomAxis();
  TChartAxis* left = chart->LeftAxis();
  EXPECT_EQ(bottom->Minimum(), 0);
  EXPECT_EQ(bottom->Maximum(), 10);
  EXPECT_EQ(left->Maximum(), 100);
  const QRect r = chart->ChartRect();
  EXPECT_EQ(bottom->CalcPosValue(0), r.left());
  // QRect::right() is the last pixel inside, left + width - 1, so the end of the axis lies one
  // pixel further. The same holds for bottom() on the left axis.
  EXPECT_EQ(bottom->CalcPosValue(10), r.right() + 1);
  EXPECT_EQ(left->CalcPosValue(0), r.bottom() + 1);  // grows upwards
  EXPECT_EQ(left->CalcPosValue(100), r.top());
  // Positions are whole pixels, so the way back is inexact. On a plot no larger than 400 by 300, a
  // pixel is worth at least 0.025 on the bottom axis and 0.33 on the left one, hence the different
  // tolerances.
  EXPECT_NEAR(bottom->CalcPosPoint(bottom->CalcPosValue(4)), 4, 0.05);
  EXPECT_NEAR(left->CalcPosPoint(left->CalcPosValue(35)), 35, 0.5);
  // Inverted, the vertical axis grows downwards and the bottom one leftwards.
  left->SetInverted(true);
  EXPECT_EQ(left->CalcPosValue(0), r.top());
  EXPECT_EQ(left->CalcPosValue(100), r.bottom() + 1);
  EXPECT_NEAR(left->CalcPosPoint(left->CalcPosValue(35)), 35, 0.5);
  left->SetInverted(false);
  bottom->SetInverted(true);
  EXPECT_EQ(bottom->CalcPosValue(0), r.right() + 1);
  EXPECT_NEAR(bottom->CalcPosPoint(bottom->CalcPosValue(4)), 4, 0.05);
  bottom->SetInverted(false);

  // Start and end positions are percentages of the plot: the axis now begins a tenth of the width
  // from the left. InternalCalcPositions has to run before the pixel positions reflect them.
  bottom->SetStartPosition(10);
  bottom->SetEndPosition(90);
  bottom->InternalCalcPositions();
  EXPECT_EQ(bottom->IStartPos(), r.left() + int(std::lround(r.width() * 0.1)));
  EXPECT_EQ(bottom->CalcPosValue(0), bottom->IStartPos());
  // The whole range of 10 units must fill the shortened axis exactly.
  EXPECT_EQ(bottom->CalcSizeValue(10), bottom->IAxisSize());

  // Manual limits stay until the axis is automatic again.
  bottom->SetMinMax(8, 2);
  chart->CalculateLayout();
  EXPECT_EQ(bottom->Minimum(), 2);
  EXPECT_FALSE(bottom->Automatic());
  bottom->SetAutomatic(true);
  chart->CalculateLayout();
  EXPECT_EQ(bottom->Maximum(), 10);
  // Only the minimum by hand.
  bottom->SetAutomatic(false);
  // Each end has its own automatic flag: the maximum goes back to the data's 10 while the minimum
  // stays at 5.
  bottom->SetAutomaticMaximum(true);
  bottom->SetMinimum(5);
  chart->CalculateLayout();
  EXPECT_EQ(bottom->Minimum(), 5);
  EXPECT_EQ(bottom->Maximum(), 10);

  // Inactive series do not count; a single value gets a unit range around it.
  double low = 0, high = 0;
  series->SetActive(false);
  // No series uses the right axis, and the left axis has just lost its active one, so both calls
  // must leave high at 0.
  chart->RightAxis()->CalcMinMax(low, high);
  EXPECT_EQ(high, 0);
  left->CalcMinMax(low, high);
  EXPECT_EQ(high, 0);
  series->SetActive(true);
  TLineSeries flat(nullptr);
  flat.SetVertAxis(aRightAxis);
  flat.SetParentChart(chart.get());
  flat.AddXY(1, 7);
  chart->CalculateLayout();
  // The single value 7 is widened to 6 and 8 on the axis, whereas CalcMinMax below still reports
  // the bare 7 to 7. The widening is therefore not part of CalcMinMax.
  EXPECT_EQ(chart->RightAxis()->Minimum(), 6);
  EXPECT_EQ(chart->RightAxis()->Maximum(), 8);
  chart->RightAxis()->CalcMinMax(low, high);
  EXPECT_EQ(low, 7);
  EXPECT_EQ(high, 7);
}

TEST_F(ChartFixture, LabelsAsNumbersOrDatesWithTheirEvents) {
  TChartAxis* bottom = chart->BottomAxis();
  bottom->SetAxisValuesFormat(QStringLiteral("#,##0.00"));
  EXPECT_EQ(bottom->LabelValue(1234.5), QStringLiteral("1,234.50"));
  bottom->SetDateTime(true);
  bottom->SetDateTimeFormat(QStringLiteral("yyyy-mm-dd"));
  EXPECT_EQ(bottom->LabelValue(EncodeDate(2024, 3, 9)), QStringLiteral("2024-03-09"));
  // The handler receives the text already formatted and may change it in place.
  bottom->OnGetAxisLabel = [](TChartAxis*, int, double, QString& text) { text = QLatin1Char('<') + text + QLatin1Char('>'); };
  EXPECT_EQ(bottom->LabelValue(EncodeDate(2024, 3, 9)), QStringLiteral("<2024-03-09>"));
  bottom->OnGetAxisLabel = nullptr;
  bottom->SetDateTime(false);

  // Positions from the next-label event, first from the minimum.
  std::vector<double> seen;
  bottom->OnGetNextAxisLabel = [&](TChartAxis*, int index, double& value, bool& stop) {
    seen.push_back(value);
    value = index == 0 ? 1 : value + 4;
    stop = false;
  };
  // The handler turns the minimum 0 into 1, then adds 4 each time. It never asks to stop, so the
  // list ends because the next value, 13, lies beyond the maximum of 10.
  EXPECT_EQ(bottom->LabelPositions(), (std::vector<double>{1, 5, 9}));
  EXPECT_EQ(seen.front(), 0);
  // A handler that stops at once leaves the labels to the axis.
  bottom->OnGetNextAxisLabel = [](TChartAxis*, int, double&, bool& stop) { stop = true; };
  const std::vector<double> automatic = bottom->LabelPositions();
  ASSERT_GE(automatic.size(), 2u);
  EXPECT_EQ(automatic.front(), 0);
  EXPECT_EQ(automatic.back(), 10);
}

// Automatic label steps never go below what the values format shows.
TEST_F(ChartFixture, AutomaticLabelsNeverRepeatATextOfTheFormat) {
  TChartAxis* left = chart->LeftAxis();
  // A narrow range tempts the axis into small steps: with "#,##0" a step of 0.5 would write 0.5
  // and one of its neighbours as the same whole number.
  left->SetMinMax(-1, 1);
  struct Case {
    const char* format;
    double smallestStep;
  } cases[] = {{"#,##0", 1}, {"0.0", 0.1}, {"#,##0.###", 0.001}, {"0;(0)", 1}};
  for (const Case& c : cases) {
    left->SetAxisValuesFormat(QString::fromLatin1(c.format));
    const std::vector<double> values = left->LabelPositions();
    // Asserted rather than expected, because the step is computed below from the first two values.
    ASSERT_GE(values.size(), 2u) << c.format;
    QStringList texts;
    for (double value : values) texts << left->LabelValue(value);
    // removeDuplicates returns how many texts it took out, so 0 means that they all differ.
    EXPECT_EQ(texts.removeDuplicates(), 0) << c.format << " " << texts.join(u' ').toStdString();
    // The small allowance is for binary rounding: the difference of two neighbouring tenths may
    // come out a little under 0.1.
    EXPECT_GE(values[1] - values[0], c.smallestStep - 1e-12) << c.format;
  }
  left->SetAxisValuesFormat(QStringLiteral("#,##0"));
  EXPECT_EQ(left->LabelPositions(), (std::vector<double>{-1, 0, 1}));
}

// An empty chart's date axis shows no day rather than date zero and its neighbours.
TEST_F(ChartFixture, ADateAxisWithoutDaysHasNoLabels) {
  TChartAxis* bottom = chart->BottomAxis();
  bottom->SetDateTime(true);
  // The series stays attached but has no points, so the automatic cases have no date to take their
  // limits from.
  series->Clear();
  const double day = EncodeDate(2027, 1, 4);
  // The first four cases must give no labels. The last is the counterpart: real days set by hand
  // are labelled even though the series is empty.
  const struct {
    const char* name;
    bool automatic;
    double minimum, maximum;
    bool inverted;
    bool labelled;
  } cases[] = {{"automatic, no series", true, 0, 0, false, false},
               {"automatic inverted, no series", true, 0, 0, true, false},
               {"manual at zero", false, 0, 0, false, false},
               {"manual around zero", false, -1, 1, true, false},
               {"manual horizon", false, day, day + 14, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bottom->SetInverted(c.inverted);
    if (c.automatic) {
      bottom->SetAutomatic(true);
      bottom->AdjustMaxMin();
    } else {
      bottom->SetAutomatic(false);
      bottom->SetMinMax(c.minimum, c.maximum);
    }
    chart->CalculateLayout();
    QStringList texts;
    for (double value : bottom->LabelPositions()) texts << bottom->LabelValue(value);
    EXPECT_EQ(!texts.isEmpty(), c.labelled) << texts.join(u' ').toStdString();
    // Day zero of a TDateTime is 30 December 1899, so this year in a label would betray an axis
    // that treats zero as a date.
    EXPECT_FALSE(texts.join(u' ').contains(QStringLiteral("1899"))) << texts.join(u' ').toStdString();
  }
  // With dated values the automatic axis labels their days.
  series->AddXY(day, 1);
  series->AddXY(day + 7, 2);
  bottom->SetInverted(false);
  bottom->SetAutomatic(true);
  bottom->AdjustMaxMin();
  chart->CalculateLayout();
  EXPECT_FALSE(bottom->LabelPositions().empty());
}

TEST_F(ChartFixture, LabelsOfSeveralLinesTakeTheirWidestLineAndTheRoomSetAcross) {
  TChartAxis* bottom = chart->BottomAxis();
  TChartAxis* left = chart->LeftAxis();
  const QFontMetrics metrics(bottom->LabelsFont());
  const QString wide = QStringLiteral("a much wider line"), narrow = QStringLiteral("narrow");
  // The carriage return separates the lines of one label, the narrow one first, so that measuring
  // the first line alone would give the wrong width.
  bottom->OnGetAxisLabel = [&](TChartAxis*, int, double, QString& text) { text = narrow + u'\r' + wide; };
  EXPECT_EQ(bottom->MaxLabelsWidth(), metrics.horizontalAdvance(wide));
  EXPECT_EQ(bottom->LabelHeight(), metrics.height());
  // Across a horizontal axis the room set is its height, and the labels keep their own width.
  bottom->LabelsSize = 40;
  EXPECT_EQ(bottom->LabelHeight(), 40);
  EXPECT_EQ(bottom->MaxLabelsWidth(), metrics.horizontalAdvance(wide));
  // Across a vertical one it is its width.
  left->LabelsSize = 55;
  EXPECT_EQ(left->MaxLabelsWidth(), 55);
  EXPECT_EQ(left->LabelHeight(), QFontMetrics(left->LabelsFont()).height());
  // The room outside the plot grows with it.
  const int set = bottom->SizeOutside();
  bottom->LabelsSize = 0;
  // Replacing 40 by the automatic height may change the outside room by just that difference;
  // everything else outside the plot stays as it was.
  EXPECT_EQ(set - bottom->SizeOutside(), 40 - metrics.height());
  // The handler refers to strings local to this test, and the chart outlives them.
  bottom->OnGetAxisLabel = nullptr;
}

TEST_F(ChartFixture, ZoomByDragAndUndoByDraggingBack) {
  chart->show();
  const QRect r = chart->ChartRect();
  int zooms = 0, undos = 0;
  chart->OnZoom = [&](TCustomChart*) { ++zooms; };
  chart->OnUndoZoom = [&](TCustomChart*) { ++undos; };
  TChartAxis* bottom = chart->BottomAxis();
  // The corners are taken from axis values, so the limits expected after the zoom are known: 2 and
  // 6.
  const QPoint from(bottom->CalcPosValue(2), r.top() + 10);
  const QPoint to(bottom->CalcPosValue(6), r.bottom() - 10);
  Drag(*chart, Qt::LeftButton, from, to);
  EXPECT_EQ(zooms, 1);
  EXPECT_NEAR(bottom->Minimum(), 2, 0.05);
  EXPECT_NEAR(bottom->Maximum(), 6, 0.05);
  EXPECT_FALSE(bottom->Automatic());
  // Too small a rectangle does nothing.
  chart->CalculateLayout();
  Drag(*chart, Qt::LeftButton, from, from + QPoint(5, 5));
  EXPECT_EQ(zooms, 1);
  // The direction decides: the same two corners dragged from bottom right to top left undo the
  // zoom instead of making another.
  Drag(*chart, Qt::LeftButton, to, from);
  EXPECT_EQ(undos, 1);
  EXPECT_TRUE(bottom->Automatic());
  // The automatic flag is back already; the layout then takes the limits from the data again.
  chart->CalculateLayout();
  EXPECT_EQ(bottom->Maximum(), 10);
}

namespace {
// A chart that refuses every zoom, as a derived chart may.
class VetoChart : public TCustomChart {
 public:
  using TCustomChart::TCustomChart;
  int asked = 0;
  // The base method is not called, so the drag reaches this hook and no axis limit is changed.
  void CalcZoomPoints() override { ++asked; }
};
}  // namespace

// One drag must ask the hook once, and the bottom axis must stay automatic. Together these show
// that the zoom itself is done in CalcZoomPoints and not beside it.
TEST(ChartZoomHook, ADerivedChartDecidesInCalcZoomPoints) {
  VetoChart chart(nullptr);
  chart.resize(400, 300);
  chart.SetView3D(false);
  TLineSeries series(nullptr);
  series.SetParentChart(&chart);
  series.AddXY(0, 0);
  series.AddXY(10, 10);
  chart.show();
  chart.CalculateLayout();
  const QRect r = chart.ChartRect();
  Drag(chart, Qt::LeftButton, r.topLeft() + QPoint(10, 10), r.center());
  EXPECT_EQ(chart.asked, 1);
  EXPECT_TRUE(chart.BottomAxis()->Automatic());
}

TEST_F(ChartFixture, PanningAsksAllowScrollPerAxis) {
  chart->show();
  chart->BottomAxis()->SetMinMax(2, 6);
  chart->LeftAxis()->SetMinMax(0, 100);
  chart->CalculateLayout();
  std::vector<TChartAxis*> asked;
  // The handler gets the limits proposed for one axis and may alter or refuse them before they are
  // applied.
  chart->OnAllowScroll = [&](TChartAxis* axis, double& newMin, double& newMax, bool& allow) {
    asked.push_back(axis);
    if (axis == chart->LeftAxis()) allow = false;
    // Both ends are shifted by the same amount, so the range keeps its length: a proposed -1 to 3
    // becomes 1 to 5.
    if (axis == chart->BottomAxis() && newMin < 1) {  // held at 1
      newMax += 1 - newMin;
      newMin = 1;
    }
  };
  // Pixels for one unit of the bottom axis, so that the drag can be stated in units.
  const int perUnit = chart->BottomAxis()->CalcSizeValue(1);
  const QPoint from = chart->ChartRect().center();
  // Dragging right by three units shows earlier values.
  Drag(*chart, Qt::RightButton, from, from + QPoint(3 * perUnit, 20));
  EXPECT_NEAR(chart->BottomAxis()->Minimum(), 1, 0.05);
  EXPECT_NEAR(chart->BottomAxis()->Maximum(), 5, 0.05);
  // The drag also went 20 pixels down, but the refusal kept the left axis where it was.
  EXPECT_EQ(chart->LeftAxis()->Maximum(), 100);
  // The left axis was asked about and then refused, rather than skipped.
  EXPECT_NE(std::find(asked.begin(), asked.end(), chart->LeftAxis()), asked.end());
  chart->AllowPanning = pmVertical;
  asked.clear();
  // With vertical panning alone, a sideways scroll must not even raise the event.
  chart->ScrollBy(-perUnit, 0);
  EXPECT_TRUE(asked.empty());
}

TEST_F(ChartFixture, ClickedParts) {
  chart->Title().Text = QStringList{QStringLiteral("Title")};
  chart->Foot().Text = QStringList{QStringLiteral("Foot")};
  chart->Legend().Visible = true;
  chart->Legend().Alignment = laRight;
  series->SetTitle(QStringLiteral("Series"));
  // The title, foot and legend rectangles used below are set by the layout, so it must follow the
  // changes to their texts and visibility.
  chart->CalculateLayout();
  const QPoint point(series->CalcXPos(5), series->CalcYPos(5));
  struct Case {
    QPoint pos;
    TChartClickedPartStyle part;
  };
  const QRect r = chart->ChartRect();
  // The first case lies two pixels off the point, since a click need not be exact. The empty plot
  // is tried at X 2 near the top, because the line is at 20 of 100 there, far below.
  const Case cases[] = {
      {point + QPoint(2, -2), cpSeries},
      {QPoint(r.left() - 8, r.center().y()), cpAxis},
      {QPoint(r.center().x(), r.bottom() + 8), cpAxis},
      {chart->Legend().Rect.center(), cpLegend},
      {chart->Title().Rect.center(), cpTitle},
      {chart->Foot().Rect.center(), cpFoot},
      {QPoint(series->CalcXPos(2), r.top() + 5), cpChartRect},
      {QPoint(1, 1), cpNone},
  };
  for (const Case& c : cases) {
    const TChartClickedPart part = chart->CalcClickedPart(c.pos);
    EXPECT_EQ(part.Part, c.part) << c.pos.x() << "," << c.pos.y();
  }
  const TChartClickedPart hit = chart->CalcClickedPart(point);
  EXPECT_EQ(hit.ASeries, series);
  EXPECT_EQ(hit.PointIndex, 5);
  // The part alone says cpAxis for either axis; AAxis tells which one was hit.
  EXPECT_EQ(chart->CalcClickedPart(QPoint(r.left() - 8, r.center().y())).AAxis, chart->LeftAxis());
}

TEST_F(ChartFixture, PaintsTheSamePictureOnImagesAndPages) {
  chart->SetColor(clSilver);
  chart->BackWall().Color = clWhite;
  series->SetSeriesColor(clRed);
  series->SetLinePenWidth(3);
  int afterDraw = 0, beforeSeries = 0;
  chart->OnAfterDraw = [&](TCustomChart* sender) {
    ++afterDraw;
    EXPECT_NE(sender->Canvas(), nullptr);
  };
  chart->OnBeforeDrawSeries = [&](TCustomChart*) { ++beforeSeries; };
  // The bitmap is drawn at once, so both events have fired by the time it returns.
  const QImage image = chart->TeeCreateBitmap();
  EXPECT_EQ(afterDraw, 1);
  EXPECT_EQ(beforeSeries, 1);
  // The canvas exists just while drawing: the handler above sees one, and afterwards it is null
  // again.
  EXPECT_EQ(chart->Canvas(), nullptr);
  const QPoint onLine(series->CalcXPos(5), series->CalcYPos(5));
  EXPECT_EQ(image.pixelColor(onLine), QColor(Qt::red));
  const QRect r = chart->ChartRect();
  EXPECT_EQ(image.pixelColor(r.right() - 3, r.bottom() - 30), QColor(Qt::white));  // back wall
  EXPECT_EQ(image.pixelColor(2, 2), QColor(192, 192, 192));                         // panel

  // Gradient: the panel's corners take the two colours.
  chart->Gradient().Visible = true;
  chart->Gradient().StartColor = clBlue;
  chart->Gradient().EndColor = clYellow;
  chart->Gradient().Direction = gdTopBottom;
  const QImage gradient = chart->TeeCreateBitmap();
  // Measured a pixel inside the edge, where the gradient may already have left its pure end
  // colour, hence a threshold rather than equality. Yellow is told by its red part, which blue
  // lacks.
  EXPECT_GT(gradient.pixelColor(1, 1).blue(), 200);
  EXPECT_GT(gradient.pixelColor(1, gradient.height() - 2).red(), 200);

  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    // The writer's own scope ends the document, so the buffer is complete when it is checked
    // below.
    QPdfWriter writer(&pdf);
    chart->PrintPartial(writer, QRect(0, 0, 2000, 1500));
  }
  EXPECT_TRUE(pdf.data().startsWith("%PDF"));
  // Two bitmaps and one printed page, each drawn through the same path with its events.
  EXPECT_EQ(afterDraw, 3);
}

TEST_F(ChartFixture, ThreeDViewShiftsSeriesByTheirDepth) {
  chart->SetView3D(true);
  chart->SetChart3DPercent(20);
  TLineSeries second(nullptr);
  second.SetParentChart(chart.get());
  second.AddXY(0, 0);
  chart->CalculateLayout();
  ASSERT_GT(chart->Width3D(), 0);
  // Two series share the depth equally, so each gets half of Width3D.
  EXPECT_EQ(chart->SeriesDepth(), chart->Width3D() / 2);
  EXPECT_EQ(second.ZOrder(), 1);
  const QPoint p = chart->Calculate3DPosition(100, 100, chart->SeriesDepth());
  // Depth goes right and up, and Y grows downwards: with a depth of 10, the point (100, 100)
  // becomes (110, 90).
  EXPECT_EQ(p, QPoint(100 + chart->SeriesDepth(), 100 - chart->SeriesDepth()));
  // The back wall stands behind the plotting rectangle.
  chart->BackWall().Color = clBlue;
  chart->LeftWall().Color = clLime;
  // With Dark3D off, the left wall is expected in its plain clLime, which is the same colour as
  // Qt::green.
  chart->LeftWall().Dark3D = false;
  const QImage image = chart->TeeCreateBitmap();
  const QRect r = chart->ChartRect();
  // This pixel is just inside the top right corner of the shifted wall and outside the plotting
  // rectangle itself, so a wall drawn without its depth would miss it.
  EXPECT_EQ(image.pixelColor(r.right() + chart->Width3D() - 2, r.top() - chart->Height3D() + 2), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(r.left() + 2, r.center().y()), QColor(Qt::green));
}

TEST_F(ChartFixture, SeriesListOrderAndDetaching) {
  auto second = std::make_unique<TPointSeries>(nullptr);
  second->SetParentChart(chart.get());
  EXPECT_EQ(chart->SeriesCount(), 2);
  chart->ExchangeSeries(0, 1);
  EXPECT_EQ(chart->Series(0), second.get());
  second.reset();  // a destroyed series leaves the chart
  EXPECT_EQ(chart->SeriesCount(), 1);
  TCustomChart other(nullptr);
  // Attaching to another chart also detaches from the first one, so a series is never listed in
  // both.
  series->SetParentChart(&other);
  EXPECT_EQ(chart->SeriesCount(), 0);
  EXPECT_EQ(series->ParentChart(), &other);
}

TEST_F(ChartFixture, ARightDragPansWithoutThePopupMenuAClickPopsItUp) {
  chart->show();
  chart->BottomAxis()->SetMinMax(2, 6);
  chart->CalculateLayout();
  TPopupMenu menu(nullptr);
  auto* item = new TMenuItem(&menu);
  item->SetCaption(QStringLiteral("Item"));
  menu.Items()->Add(item);
  int popups = 0;
  menu.OnPopup = [&](TObject*) { ++popups; };
  chart->SetPopupMenu(&menu);
  const QPoint from = chart->ChartRect().center();
  // The window system sends the context menu right after the press.
  auto pressWithContext = [&] {
    SendMouse(*chart, QEvent::MouseButtonPress, Qt::RightButton, from);
    QContextMenuEvent context(QContextMenuEvent::Mouse, from, chart->mapToGlobal(from));
    QApplication::sendEvent(chart.get(), &context);
  };
  // The context menu event arrives before it is known whether the press begins a drag, so the
  // popup must wait for the release. Here 40 pixels of movement make it a pan.
  pressWithContext();
  SendMouse(*chart, QEvent::MouseMove, Qt::RightButton, from + QPoint(40, 0));
  SendMouse(*chart, QEvent::MouseButtonRelease, Qt::RightButton, from + QPoint(40, 0));
  EXPECT_EQ(popups, 0);
  EXPECT_LT(chart->BottomAxis()->Minimum(), 2);

  // Released where it was pressed, the same sequence counts as a click and opens the menu once.
  pressWithContext();
  SendMouse(*chart, QEvent::MouseButtonRelease, Qt::RightButton, from);
  EXPECT_EQ(popups, 1);
  // The menu really opened, so it is closed before the test ends.
  if (menu.Menu()) menu.Menu()->close();
}

// The business chart as a widget: zoom and its undo, axis limits, scrolling,
// auto-move, the release click, Copy Data, colours, fonts and the hooks.

#include <gtest/gtest.h>

#include <memory>

#include "charts/OVChart_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "charts/OVLineSeries_O.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SysUtils.h"
#include "tests/charts/ChartTestSeries.h"

// A shown 1200 by 500 chart with one attached series of 101 points at (i, i % 10), so the data run
// from 0 to 100 on the bottom axis and from 0 to 9 on the left one. The tests act through
// simulated drags and clicks and then read the axis ranges back. A refused zoom, or an undo with
// nothing to undo, shows up as a beep that the hook counts in beeps.
class OVChartFixture : public ::testing::Test {
 protected:
  // GoogleTest runs this before each test, and one test calls it again by hand to get a fresh
  // chart and series. It leaves beeps alone, so a caller that repeats it has to reset that count.
  void SetUp() override {
    chart = std::make_unique<TOVChart>(nullptr);
    chart->resize(1200, 500);
    chart->Title().Text.clear();
    // One pixel lets the narrow drags through to the chart's own size checks: 0.5 of the 100 units
    // covers fewer than six pixels on a plot narrower than 1200.
    chart->Zoom().MinimumPixels = 1;
    series = std::make_unique<TTestOrvaneSeries>();
    series->SetTitle(QStringLiteral("A"));
    series->SetParentChart(chart.get());
    for (int i = 0; i <= 100; ++i) series->AddXY(i, i % 10);
    chart->show();
    chart->CalculateLayout();
  }

  TChartAxis* Bottom() const { return chart->BottomAxis(); }
  TChartAxis* Left() const { return chart->LeftAxis(); }

  // Drags a zoom rectangle over [from, to] of the bottom axis and the given
  // share of the plot's height.
  void ZoomX(double from, double to, double heightShare = 0.9) {
    // The pixel positions of from and to depend on the axis range in force, which an earlier zoom
    // or SetMinMax may have changed since the last layout.
    chart->CalculateLayout();
    const QRect r = chart->ChartRect();
    const int top = r.top() + 2;
    // The rectangle stays at least two pixels high however small the share is: on a plot 300
    // pixels high a share of 0.005 gives int(1.5) = 1, which is raised to 2.
    const int bottom = top + std::max(2, int(r.height() * heightShare));
    Drag(*chart, Qt::LeftButton, {Bottom()->CalcPosValue(from), top}, {Bottom()->CalcPosValue(to), bottom});
    chart->CalculateLayout();
  }

  int beeps = 0;
  // The hook writes to beeps and is therefore declared after it. Members are destroyed in reverse
  // order: the series first, then the chart it is attached to, then the hook.
  TMessageBeepHookScope beepHook{[this](uint32_t) { ++beeps; }};
  std::unique_ptr<TOVChart> chart;
  std::unique_ptr<TTestOrvaneSeries> series;
};


TEST_F(OVChartFixture, ZoomsTooSmallAreRefusedWithABeep) {
  struct Case {
    double share;  // of the data extent
    bool fineZoom;
    bool applied;
  };
  // Without FineZoom the smallest accepted share lies between 1% and 3% of the data extent; with
  // it 0.5% passes. The last case takes that same width without the flag and is refused.
  const Case cases[] = {{0.01, false, false}, {0.03, false, true}, {0.005, true, true}, {0.005, false, false}};
  for (const Case& c : cases) {
    SetUp();
    chart->FineZoom = c.fineZoom;
    ZoomX(40, 40 + 100 * c.share, c.fineZoom ? 0.01 : 0.9);  // FineZoom does not check the vertical axes
    EXPECT_EQ(beeps, c.applied ? 0 : 1) << c.share;
    EXPECT_EQ(!Bottom()->Automatic(), c.applied) << c.share;
    if (c.applied) {
      // Half a unit of slack covers the rounding of both ends to whole pixels: a 3% zoom must show
      // less than 3.5 units, a 0.5% zoom less than 1.
      EXPECT_LT(Bottom()->Maximum() - Bottom()->Minimum(), 100 * c.share + 0.5);
    }
    beeps = 0;
  }
}

// A plain zoom needs a visible vertical axis to measure the rectangle against; FineZoom drops that
// condition. The count stays at 1 after the second drag because that one is accepted.
TEST_F(OVChartFixture, InvisibleVerticalAxesRefuseUnlessFineZoom) {
  Left()->SetVisible(false);
  chart->RightAxis()->SetVisible(false);
  ZoomX(20, 60);
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(Bottom()->Automatic());
  chart->FineZoom = true;
  ZoomX(20, 60);
  EXPECT_EQ(beeps, 1);
  EXPECT_NEAR(Bottom()->Minimum(), 20, 0.2);
}

TEST_F(OVChartFixture, ASingleValueAxisNeverBlocksAZoom) {
  // With each Y equal to 5 the left axis has no extent of which the rectangle could take too small
  // a share. That leaves the bottom axis, where 20 to 60 is 40%.
  for (int i = 0; i < series->Count(); ++i) series->YValues().SetValue(i, 5);
  chart->RightAxis()->SetVisible(false);
  ZoomX(20, 60, 0.005);  // a sliver of the height
  EXPECT_EQ(beeps, 0);
  EXPECT_FALSE(Bottom()->Automatic());
}

TEST_F(OVChartFixture, UndoKeepsTheRangeWindowCentredInsideTheHorizon) {
  Bottom()->SetMinMax(0, 100);  // the horizon of a chart view is manual
  chart->SetAxisLimit(Bottom(), 0, 100, 30);
  EXPECT_EQ(Bottom()->Minimum(), 0);
  EXPECT_EQ(Bottom()->Maximum(), 30);
  struct Case {
    double shownMin;
    double zoomFrom, zoomTo;
    bool clampedToMax;
  };
  for (const Case& c : {Case{40, 50, 60, false}, Case{70, 92, 100, true}}) {
    Bottom()->SetMinMax(c.shownMin, c.shownMin + 30);
    ZoomX(c.zoomFrom, c.zoomTo);
    ASSERT_EQ(beeps, 0);
    const double zoomedMin = Bottom()->Minimum();
    const double zoomedMax = Bottom()->Maximum();
    chart->UndoZoom();
    // The undo restores a window of 30 around the centre of the zoomed range. From 50 to 60 it
    // starts at 50 - (30 - 10) / 2 = 40. From 92 to 100 it would start at 92 - (30 - 8) / 2 = 81
    // and end at 111, past the horizon, so it is pushed back to 70 to 100.
    const double expectedMin = c.clampedToMax ? 70 : zoomedMin - (30 - (zoomedMax - zoomedMin)) / 2;
    EXPECT_NEAR(Bottom()->Minimum(), expectedMin, 1e-9) << c.zoomFrom;
    EXPECT_NEAR(Bottom()->Maximum() - Bottom()->Minimum(), 30, 1e-9);
    EXPECT_FALSE(Bottom()->Automatic());
    double min = 0, max = 0;
    EXPECT_TRUE(chart->GetSavedAxisLimit(Bottom(), min, max));  // a record with a range stays
    EXPECT_EQ(max, 100);
    // The vertical record, filled by the zoom without a range, is emptied.
    EXPECT_FALSE(chart->GetSavedAxisLimit(Left(), min, max));
    // The kept record is no pending zoom: a second undo finds nothing to do and beeps.
    chart->UndoZoom();
    EXPECT_EQ(beeps, 1);
    beeps = 0;
  }
}

TEST_F(OVChartFixture, AxisLimitWithoutRangeUndoesToItsLimitsAndEmptiesTheRecord) {
  Bottom()->SetMinMax(0, 100);
  chart->SetAxisLimit(Bottom(), 10, 80, 0);
  EXPECT_EQ(Bottom()->Minimum(), 10);
  EXPECT_EQ(Bottom()->Maximum(), 80);
  ZoomX(30, 50);
  chart->UndoZoom();
  EXPECT_EQ(Bottom()->Minimum(), 10);
  EXPECT_EQ(Bottom()->Maximum(), 80);
  // Both start at -1 so that the zeros expected below prove that the failed call writes its output
  // parameters.
  double min = -1, max = -1;
  EXPECT_FALSE(chart->GetSavedAxisLimit(Bottom(), min, max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);
  EXPECT_FALSE(chart->GetSavedAxisLimit(chart->DepthAxis(), min, max));
  // SetAxisLimit while zoomed undoes the zoom first.
  ZoomX(30, 50);
  chart->SetAxisLimit(Bottom(), 0, 100, 0);
  // SetAxisLimit has already ended the zoom, so this undo has nothing left and gives the first
  // beep of the test.
  chart->UndoZoom();
  EXPECT_EQ(beeps, 1);
}

TEST_F(OVChartFixture, BeforeUndoZoomMayVetoOrChangeTheRange) {
  Bottom()->SetMinMax(0, 100);
  chart->SetAxisLimit(Bottom(), 0, 100, 0);
  Left()->SetMinMax(0, 10);
  int undoEvents = 0;
  chart->OnUndoZoom = [&](TCustomChart*) { ++undoEvents; };

  // A veto without a change: the axis stays zoomed, yet the zoom counts as undone.
  ZoomX(30, 50);
  const double zoomedMin = Bottom()->Minimum();
  // The handler gets the axis and the range about to be restored; clearing action keeps that axis
  // as it is. Only the bottom axis is vetoed here.
  chart->OnBeforeUndoZoom = [&](TOVChart*, TChartAxis* axis, double&, double&, bool& action) {
    if (axis == Bottom()) action = false;
  };
  chart->UndoZoom();
  EXPECT_EQ(Bottom()->Minimum(), zoomedMin);
  EXPECT_EQ(undoEvents, 1);
  chart->UndoZoom();
  EXPECT_EQ(beeps, 1);

  // A changed value is applied and the chart stays zoomed.
  chart->SetAxisLimit(Bottom(), 0, 100, 0);
  ZoomX(30, 50);
  std::vector<double> proposed;
  chart->OnBeforeUndoZoom = [&](TOVChart*, TChartAxis* axis, double& newMin, double& newMax, bool&) {
    if (axis != Bottom()) return;
    proposed = {newMin, newMax};
    // Only the minimum is replaced. The untouched maximum of 100 is applied with it, so the axis
    // shows 5 to 100.
    newMin = 5;
  };
  chart->UndoZoom();
  EXPECT_EQ(proposed, (std::vector<double>{0, 100}));
  EXPECT_EQ(Bottom()->Minimum(), 5);
  EXPECT_EQ(Bottom()->Maximum(), 100);
  chart->OnBeforeUndoZoom = nullptr;
  chart->UndoZoom();  // still zoomed: no beep
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(Bottom()->Minimum(), 0);
  chart->UndoZoom();
  EXPECT_EQ(beeps, 2);
}

TEST_F(OVChartFixture, ScrollingStaysInsideTheLimits) {
  Bottom()->SetMinMax(0, 100);
  chart->SetAxisLimit(Bottom(), 0, 100, 20);
  Left()->SetMinMax(0, 10);
  chart->CalculateLayout();
  std::vector<TChartAxis*> asked;
  // The owner agrees to every request, so whatever holds the axes back below is the chart's own
  // limit check.
  chart->OnAllowScroll = [&](TChartAxis* axis, double&, double&, bool& allow) {
    asked.push_back(axis);
    allow = true;
  };
  const QPoint centre = chart->ChartRect().center();
  Drag(*chart, Qt::RightButton, centre, centre + QPoint(300, 0));  // towards earlier values
  EXPECT_EQ(Bottom()->Minimum(), 0);
  EXPECT_EQ(Bottom()->Maximum(), 20);
  chart->CalculateLayout();
  // 30 units are one and a half windows of 20, so the drag ends left of the plot. CalcSizeValue
  // turns them into pixels for the current range, hence the layout before it.
  Drag(*chart, Qt::RightButton, centre, centre - QPoint(Bottom()->CalcSizeValue(30), 0));
  EXPECT_NEAR(Bottom()->Minimum(), 30, 0.2);
  chart->CalculateLayout();
  // Each drag covers 1000 pixels, more than 1000 / 1200 x 20 = 16 units. Five of them from 30
  // would carry the window past 100, so it is held at 80 to 100 with its width kept.
  for (int i = 0; i < 5; ++i) Drag(*chart, Qt::RightButton, centre + QPoint(500, 0), centre - QPoint(500, 0));
  EXPECT_EQ(Bottom()->Maximum(), 100);
  EXPECT_EQ(Bottom()->Minimum(), 80);
  // The left axis has no record: never scrolled, whatever the owner says.
  chart->CalculateLayout();
  Drag(*chart, Qt::RightButton, centre, centre + QPoint(0, 100));
  EXPECT_EQ(Left()->Minimum(), 0);
  EXPECT_EQ(Left()->Maximum(), 10);
  EXPECT_NE(std::find(asked.begin(), asked.end(), Left()), asked.end());
}

TEST_F(OVChartFixture, AutoMoveModes) {
  // Time moves only by clock.Step, so the flash runs without real waiting and ends at a known
  // moment.
  TDrivenClockScope clock;
  Bottom()->SetMinMax(0, 10);
  Left()->SetMinMax(0, 4);
  std::vector<int> shown;
  chart->OnShowPoint = [&](TOVChart*, TChartSeries*, int index) { shown.push_back(index); };
  struct Case {
    TOVAutoMoveMode mode;
    int index;  // the point at (index, index % 10)
    bool show;
    double bottomMin, leftMin;
    bool flashed;
  };
  // The view is centred on the point, separately for each axis: index 57 lies at (57, 7), so the
  // bottom window of 10 starts at 57 - 5 = 52 and the left window of 4 at 7 - 2 = 5. Index 99
  // would give 94 to 104 and is held at 90 to 100. The flash comes with a move or when show asks
  // for it.
  const Case cases[] = {
      {ovamHorizontal, 57, false, 52, 0, true}, {ovamVertical, 57, false, 0, 5, true},
      {ovamBoth, 57, false, 52, 5, true},       {ovamNone, 57, false, 0, 0, false},
      {ovamNone, 57, true, 0, 0, true},         {ovamHorizontal, 3, false, 0, 0, false},  // inside: no move
      {ovamHorizontal, 3, true, 0, 0, true},    {ovamHorizontal, 99, false, 90, 0, true},  // held at the extent
  };
  for (const Case& c : cases) {
    Bottom()->SetMinMax(0, 10);
    Left()->SetMinMax(0, 4);
    shown.clear();
    chart->AutoMoveMode = c.mode;
    chart->AutoMoveTo(series.get(), c.index, c.show);
    EXPECT_EQ(chart->Flashing(), c.flashed) << c.mode << " " << c.index;
    clock.Step(400);
    EXPECT_FALSE(chart->Flashing());
    EXPECT_EQ(shown, c.flashed ? std::vector<int>{c.index} : std::vector<int>{}) << c.mode << " " << c.index;
    EXPECT_NEAR(Bottom()->Minimum(), c.bottomMin, 1e-9) << c.mode << " " << c.index;
    EXPECT_NEAR(Left()->Minimum(), c.leftMin, 1e-9) << c.mode << " " << c.index;
  }
  // The owner may change the target and the mode.
  chart->OnAutoMove = [](TOVChart*, TChartSeries*, int, double& x, double&, TOVAutoMoveMode& mode) {
    x = 30;
    mode = ovamHorizontal;
  };
  // The handler's x of 30 and its horizontal mode win over the 57 and ovamBoth passed here: 30 - 5
  // = 25, and the left axis stays.
  chart->AutoMoveWithMode(series.get(), 57, 57, 7, ovamBoth, false);
  EXPECT_EQ(Bottom()->Minimum(), 25);
  EXPECT_EQ(Left()->Minimum(), 0);
  // A point out of range flashes nothing, the event still comes.
  clock.Step(400);
  shown.clear();
  chart->ShowPoint(series.get(), 500);
  EXPECT_FALSE(chart->Flashing());
  EXPECT_EQ(shown, std::vector<int>{500});
  // Nor does an auto-move to it move the view.
  chart->AutoMoveMode = ovamBoth;
  chart->AutoMoveTo(series.get(), 500, true);
  EXPECT_EQ(Bottom()->Minimum(), 25);
  EXPECT_EQ(shown, (std::vector<int>{500, 500}));
}

TEST_F(OVChartFixture, AReleaseWithinTwoPixelsSelects) {
  chart->SelectionMode = ovslPoints;
  // Larger than the three-pixel drag below, so that neither release can turn into a zoom.
  chart->Zoom().MinimumPixels = 16;
  chart->CalculateLayout();
  const QPoint point(series->CalcXPos(40), series->CalcYPos(40));
  for (int distance : {2, 3}) {
    chart->ClearSelection(false);
    SendMouse(*chart, QEvent::MouseButtonPress, Qt::LeftButton, point);
    SendMouse(*chart, QEvent::MouseButtonRelease, Qt::LeftButton, point + QPoint(distance, 0));
    EXPECT_EQ(series->Intf()->GetPointSelected(40), distance == 2) << distance;
  }
  // An owner that handled the click itself skips the next release.
  chart->ClearSelection(false);
  chart->IgnoreNextMouseUp = true;
  // The flag covers one release: this click uses it up without selecting, and the same click
  // afterwards selects.
  Click(*chart, point);
  EXPECT_FALSE(series->Intf()->GetPointSelected(40));
  EXPECT_FALSE(chart->IgnoreNextMouseUp);
  Click(*chart, point);
  EXPECT_TRUE(series->Intf()->GetPointSelected(40));
}

TEST(OVChartCopyData, TabSeparatedRowsOverAllXValues) {
  TOVChart chart(nullptr);
  chart.Title().Text = QStringList{QStringLiteral("Stock"), QStringLiteral("Site 1")};
  chart.BottomAxis()->Title().Caption = QStringLiteral("Day");
  TTestOrvaneSeries a, b, hidden;
  a.SetTitle(QStringLiteral("A"));
  b.SetTitle(QStringLiteral("B"));
  hidden.SetTitle(QStringLiteral("H"));
  for (TChartSeries* s : std::initializer_list<TChartSeries*>{&a, &b, &hidden}) s->SetParentChart(&chart);
  a.AddXY(1, 10);
  a.AddXY(3, 30);
  b.AddXY(2, 20.5);
  b.AddXY(3, 1234);
  hidden.AddXY(4, 1);
  hidden.SetActive(false);  // its X values still count
  chart.CopyDataToClipboard();
  // The title lines come first, then a header row with the axis caption and the union of all X
  // values in ascending order, then a row for each active series. A row leaves the caption column
  // empty and ends each value column with a tab, also where the series has no point at that X. X =
  // 4 comes from the hidden series alone, so its column has no values.
  EXPECT_EQ(Clipboard().AsText(),
            QStringLiteral("Stock\nSite 1\n"
                           "\tDay\t1\t2\t3\t4\n"
                           "A\t\t10\t\t30\t\t\n"
                           "B\t\t\t20.5\t1,234\t\t"));
  chart.OnCopyDataToClipboard = [](TOVChart*, TStrings& lines) { lines.Add(QStringLiteral("mine")); };
  chart.CopyDataToClipboard();
  EXPECT_EQ(Clipboard().AsText(), QStringLiteral("mine"));
}

TEST(OVChartLook, UniqueColoursDefaultLookAndParentFontFace) {
  TOVChart chart(nullptr);
  struct Case {
    int index;
    int r, g, b;
  };
  // Hue (index mod 19) x 20, lightness ((index mod 5) + 3) / 10, saturation
  // ((index mod 4) + 7) / 10, in the colour model's hues (0 is blue there).
  for (const Case& c : {Case{0, 23, 23, 130}, Case{1, 77, 20, 184}}) {
    const TColor color = chart.CreateUniqueColor(c.index, true);
    EXPECT_EQ(uint32_t(color) >> 24, 2u) << c.index;  // palette-relative
    EXPECT_NEAR(GetRValue(color), c.r, 2) << c.index;
    EXPECT_NEAR(GetGValue(color), c.g, 2) << c.index;
    EXPECT_NEAR(GetBValue(color), c.b, 2) << c.index;
  }
  EXPECT_EQ(chart.CreateUniqueColor(0, false), clBlack);
  for (int i = 0; i < 20; ++i) {
    const TColor color = chart.CreateUniqueColor(10, false);
    EXPECT_LT(GetRValue(color), 10);
    EXPECT_LT(GetGValue(color), 10);
    EXPECT_LT(GetBValue(color), 10);
  }

  EXPECT_FALSE(chart.View3D());
  EXPECT_EQ(chart.Chart3DPercent(), 10);
  EXPECT_FALSE(chart.Legend().Visible);
  EXPECT_EQ(chart.Legend().ColorWidth, 25);
  EXPECT_EQ(chart.LeftWall().Color, 8454143);
  EXPECT_TRUE(chart.BackWall().Transparent);
  EXPECT_EQ(chart.BackWall().Size, 4);
  EXPECT_EQ(chart.View3DOptions().Rotation, 330);
  EXPECT_EQ(chart.Title().Font.pointSize(), 12);
  EXPECT_EQ(chart.DataMarker().Color, 65535);
  EXPECT_FALSE(chart.DataMarker().Visible);
  EXPECT_TRUE(chart.EnabledMenu().FindMarker);
  EXPECT_FALSE(chart.EnabledMenu().CopyData);
  EXPECT_TRUE(chart.ParentFont());

  // Qt deletes child widgets with their parent, so the child on the stack has to be declared after
  // the parent and be destroyed before it.
  QWidget parent;
  TOVChart child(nullptr, &parent);
  TTestOrvaneSeries s;
  s.SetParentChart(&child);
  const int labelSize = child.LeftAxis()->LabelsFont().pointSize();
  // Size and bold differ from the chart's own labels so that the checks below can tell inheriting
  // the family from inheriting the whole font.
  QFont font(QStringLiteral("Courier"), labelSize + 9);
  font.setBold(true);
  parent.setFont(font);
  EXPECT_EQ(child.LeftAxis()->LabelsFont().family(), QStringLiteral("Courier"));
  EXPECT_EQ(child.BottomAxis()->Title().Font.family(), QStringLiteral("Courier"));
  EXPECT_EQ(child.Title().Font.family(), QStringLiteral("Courier"));
  EXPECT_EQ(s.Marks().Font.family(), QStringLiteral("Courier"));
  EXPECT_EQ(child.LeftAxis()->LabelsFont().pointSize(), labelSize);
  EXPECT_FALSE(child.LeftAxis()->LabelsFont().bold());
  EXPECT_EQ(child.Title().Font.pointSize(), 12);
}

TEST(OVChartHooks, ChainedUpdateScrollBarHandlersAndInflatedAxes) {
  TOVChart chart(nullptr);
  chart.resize(400, 300);
  std::vector<QString> calls;
  // Two followers chain themselves as a scroll bar does: save, install, call the saved one.
  TOVChartNotifyEvent first = chart.OnUpdateScrollBar;
  // saved is a copy of the handler found at installation. The copy matters: the chart's property
  // is overwritten right here, and reading it later would make the handler call itself.
  chart.OnUpdateScrollBar = [&, saved = first](TOVChart* sender) {
    calls.push_back(QStringLiteral("first"));
    if (saved) saved(sender);
  };
  TOVChartNotifyEvent second = chart.OnUpdateScrollBar;
  chart.OnUpdateScrollBar = [&, saved = second](TOVChart* sender) {
    calls.push_back(QStringLiteral("second"));
    if (saved) saved(sender);
  };
  int legends = 0;
  chart.OnUpdateLegend = [&](TOVChart*) { ++legends; };
  chart.TeeCreateBitmap();
  EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("second"), QStringLiteral("first")}));
  EXPECT_EQ(legends, 1);
  // second holds what was installed before the second follower, that is the first follower's
  // handler. Putting it back works because the second follower was the last to install itself.
  chart.OnUpdateScrollBar = second;  // the second detaches
  calls.clear();
  chart.TeeCreateBitmap();
  EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("first")});

  TOVLineSeries series(nullptr);
  series.SetParentChart(&chart);
  series.AddXY(0, 0);
  series.AddXY(10, 10);
  series.Pointer().HorizSize = 12;
  series.Pointer().VertSize = 0;
  chart.InflateAxis().BottomInflate = true;
  chart.CalculateLayout();
  // The axis gives up the pointer's 12 pixels at both ends, as a percentage of the plot width
  // rounded up: 350 pixels would give 3.43, so 4, and an axis from 4 to 96.
  const double p = std::ceil(12 * 100.0 / chart.ChartRect().width());
  EXPECT_EQ(chart.BottomAxis()->StartPosition(), p);
  EXPECT_EQ(chart.BottomAxis()->EndPosition(), 100 - p);
  EXPECT_EQ(chart.LeftAxis()->StartPosition(), 0);  // no height, not inflated
  EXPECT_GT(series.CalcXPos(0), chart.ChartRect().left());
}

TEST(OVChartMenu, DefaultBlockOnTopOfTheOwnersItemsWithItsStates) {
  TOVChart chart(nullptr);
  TPopupMenu menu(nullptr);
  auto* own = new TMenuItem(&menu);
  own->SetCaption(QStringLiteral("Own item"));
  menu.Items()->Add(own);
  chart.SetPopupMenu(&menu);

  auto captions = [&] {
    QStringList list;
    for (int i = 0; i < menu.Items()->Count(); ++i) list << menu.Items()->Items(i)->Caption();
    return list;
  };
  auto item = [&](const QString& caption) -> TMenuItem* {
    for (int i = 0; i < menu.Items()->Count(); ++i) {
      TMenuItem* top = menu.Items()->Items(i);
      if (top->Caption() == caption) return top;
      for (int j = 0; j < top->Count(); ++j)
        if (top->Items(j)->Caption() == caption) return top->Items(j);
    }
    return nullptr;
  };
  const QStringList block{QStringLiteral("-"),          QStringLiteral("Find Marker"), QStringLiteral("Copy"),
                          QStringLiteral("Remove"),     QStringLiteral("Remove All"),  QStringLiteral("Properties..."),
                          QStringLiteral("-"),          QStringLiteral("Own item")};
  chart.FillDefaultMenuItems();
  chart.FillDefaultMenuItems();  // once only
  EXPECT_EQ(captions(), block);
  ASSERT_NE(item(QStringLiteral("Copy Data")), nullptr);
  EXPECT_EQ(item(QStringLiteral("Copy"))->Count(), 2);
  EXPECT_EQ(item(QStringLiteral("Copy"))->Items(0)->Caption(), QStringLiteral("Copy Bitmap"));
  // The block's leading separator stays hidden at the top of the menu; the trailing one, at index
  // 6, parts the block from the owner's items.
  EXPECT_FALSE(menu.Items()->Items(0)->Visible());
  EXPECT_TRUE(menu.Items()->Items(6)->Visible());

  struct State {
    const char* caption;
    bool enabled, visible;
  };
  // The item states are brought up to date by filling the block, so each check fills it again
  // after the chart has changed. ASSERT_NE leaves only this lambda: a missing caption skips the
  // rest of the list, not the rest of the test.
  auto check = [&](const char* name, std::initializer_list<State> states) {
    chart.FillDefaultMenuItems();
    for (const State& s : states) {
      TMenuItem* found = item(QString::fromLatin1(s.caption));
      ASSERT_NE(found, nullptr) << s.caption;
      EXPECT_EQ(found->Enabled(), s.enabled) << name << ": " << s.caption;
      EXPECT_EQ(found->Visible(), s.visible) << name << ": " << s.caption;
    }
  };
  // No series: only Properties... is enabled.
  check("no series", {{"Find Marker", false, true},
                      {"Copy", false, true},
                      {"Copy Bitmap", false, true},
                      {"Copy Data", false, false},
                      {"Remove", false, false},
                      {"Remove All", false, false},
                      {"Properties...", true, true}});
  TTestOrvaneSeries series;
  series.SetParentChart(&chart);
  series.AddXY(1, 1);
  series.AddXY(2, 2);
  chart.EnabledMenu() = {true, true, true, true, true, false};
  check("series, no marker, no selection", {{"Find Marker", false, true},
                                            {"Copy", true, true},
                                            {"Copy Bitmap", true, true},
                                            {"Copy Data", true, true},
                                            {"Remove", false, true},
                                            {"Remove All", true, true},
                                            {"Properties...", false, false}});
  chart.SelectionMode = ovslPoints;
  chart.AddSelection(&series, 1);  // selects and sets the marker
  check("marker and selection", {{"Find Marker", true, true}, {"Remove", true, true}});
  chart.EnabledMenu() = {false, false, false, false, false, true};
  check("all off", {{"Find Marker", false, false},
                    {"Copy", true, true},
                    {"Copy Bitmap", false, false},
                    {"Copy Data", false, false},
                    {"Remove", false, false},
                    {"Remove All", false, false},
                    {"Properties...", true, true}});

  // The commands.
  int removes = 0, removeAlls = 0, looks = 0;
  chart.OnRemoveSeries = [&](TOVChart*) { ++removes; };
  chart.OnRemoveAllSeries = [&](TOVChart*) { ++removeAlls; };
  chart.OnChartLookChange = [&](TOVChart*) { ++looks; };
  // The flags set last still disable and hide these items; Click runs their commands all the same.
  item(QStringLiteral("Remove"))->Click();
  item(QStringLiteral("Remove All"))->Click();
  {
    // The command shows the look's dialog.
    QStringList dialogs;
    // The hook answers the dialog with mrCancel in place of a user, and it is removed at the end
    // of this block.
    const TModalDialogHookScope hook([&](const TModalDialog& dialog) {
      dialogs << dialog.Caption;
      return int(mrCancel);
    });
    item(QStringLiteral("Properties..."))->Click();
    EXPECT_EQ(dialogs, QStringList{"Chart Properties"});
  }
  EXPECT_EQ((std::vector<int>{removes, removeAlls, looks}), (std::vector<int>{1, 1, 1}));
  item(QStringLiteral("Copy Data"))->Click();
  EXPECT_EQ(Clipboard().AsText(), QStringLiteral("TChart\n\t\t1\t2\n\t\t1\t2\t"));
  item(QStringLiteral("Copy Bitmap"))->Click();
  EXPECT_EQ(Clipboard().Image().size(), chart.size());

  chart.RemoveDefaultMenu();
  EXPECT_EQ(captions(), QStringList{QStringLiteral("Own item")});
  chart.RemoveDefaultMenu();  // not in the menu: nothing
  EXPECT_EQ(captions(), QStringList{QStringLiteral("Own item")});
}

TEST(OVChartMenu, FindMarkerMovesToTheMarkerAndFlashes) {
  TDrivenClockScope clock;
  TOVChart chart(nullptr);
  chart.resize(600, 400);
  TPopupMenu menu(nullptr);
  chart.SetPopupMenu(&menu);
  TTestOrvaneSeries series;
  series.SetParentChart(&chart);
  for (int i = 0; i <= 100; ++i) series.AddXY(i, i);
  chart.AutoMoveMode = ovamHorizontal;
  chart.BottomAxis()->SetMinMax(0, 10);
  chart.SetDataMarker(&series, 80);
  std::vector<int> shown;
  chart.OnShowPoint = [&](TOVChart*, TChartSeries*, int index) { shown.push_back(index); };
  chart.FillDefaultMenuItems();
  // Index 0 is the hidden separator, so 1 is Find Marker. The marked point lies at x = 80 and the
  // window of 10 is centred on it: 80 - 5 = 75.
  menu.Items()->Items(1)->Click();
  EXPECT_EQ(chart.BottomAxis()->Minimum(), 75);
  EXPECT_TRUE(chart.Flashing());
  clock.Step(199);  // ten circles of 20 ms
  EXPECT_TRUE(chart.Flashing());
  clock.Step(200);
  EXPECT_EQ(shown, std::vector<int>{80});
}

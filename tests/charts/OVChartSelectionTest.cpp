// Selection of series and points with the mouse and in code, the last
// selection and the data marker, its side and flip read from the picture.

#include <gtest/gtest.h>

#include <memory>

#include "charts/OVChart_CMP.h"
#include "tests/charts/ChartTestSeries.h"

class SelectionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    chart = std::make_unique<TOVChart>(nullptr);
    chart->resize(800, 500);
    chart->Title().Text.clear();
    chart->Zoom().MinimumPixels = 16;
    // Three series with the interface (the last one short) and a plain one,
    // on separate heights so that their points do not overlap.
    const int lengths[] = {6, 6, 2};
    for (int s = 0; s < 3; ++s) {
      auto series = std::make_unique<TTestOrvaneSeries>();
      for (int i = 0; i < lengths[s]; ++i) series->AddXY(i, s * 10 + i);
      series->SetParentChart(chart.get());
      ovSeries.push_back(std::move(series));
    }
    plain = std::make_unique<TLineSeries>(nullptr);
    plain->AddXY(2.5, 35);
    plain->SetParentChart(chart.get());
    chart->OnAfterSelectionChange = [this](TOVChart*) { ++selectionEvents; };
    chart->OnDataMarkerChange = [this](TOVChart*, TChartSeries* series, int index) {
      markerEvents.push_back({series, index});
    };
    chart->show();
    chart->CalculateLayout();
  }

  QPoint PointOf(TChartSeries* series, int index) const { return {series->CalcXPos(index), series->CalcYPos(index)}; }
  TTestOrvaneSeries* S(int i) const { return ovSeries[size_t(i)].get(); }
  std::vector<bool> PointsOf(int s) const {
    std::vector<bool> points;
    for (int i = 0; i < S(s)->Count(); ++i) points.push_back(S(s)->Intf()->GetPointSelected(i));
    return points;
  }

  std::unique_ptr<TOVChart> chart;
  std::vector<std::unique_ptr<TTestOrvaneSeries>> ovSeries;
  std::unique_ptr<TLineSeries> plain;
  int selectionEvents = 0;
  std::vector<std::pair<TChartSeries*, int>> markerEvents;
};


TEST_F(SelectionFixture, ModesOfAClick) {
  // ovslNone: nothing is selected and every query says so.
  Click(*chart, PointOf(S(0), 3));
  EXPECT_EQ(S(0)->Intf()->SelectedPointCount(), 0);
  EXPECT_FALSE(chart->HasSelection());
  EXPECT_EQ(chart->CountSelectedPoint(), 0);
  selectionEvents = 0;  // a click counts as a change even here

  chart->SelectionMode = ovslPoints;
  Click(*chart, PointOf(S(1), 3));
  EXPECT_EQ(PointsOf(1), (std::vector<bool>{false, false, false, true, false, false}));
  EXPECT_EQ(PointsOf(0), std::vector<bool>(6, false));
  EXPECT_TRUE(chart->IsSelected(S(1), 3));
  EXPECT_TRUE(chart->IsSelected(3));
  EXPECT_FALSE(chart->IsSelected(S(1)));
  EXPECT_EQ(chart->CountSelectedPoint(), 1);
  EXPECT_EQ(selectionEvents, 1);

  chart->SelectionMode = ovslSamePoints;
  Click(*chart, PointOf(S(0), 3));
  EXPECT_EQ(PointsOf(0), (std::vector<bool>{false, false, false, true, false, false}));
  EXPECT_EQ(PointsOf(1), (std::vector<bool>{false, false, false, true, false, false}));
  EXPECT_EQ(PointsOf(2), (std::vector<bool>{false, false}));  // no point 3
  EXPECT_EQ(chart->CountSelectedPoint(), 2);

  chart->SelectionMode = ovslSameSeries;
  Click(*chart, PointOf(S(2), 1));
  EXPECT_TRUE(S(2)->Intf()->GetSelected());
  EXPECT_TRUE(chart->IsSelected(S(2)));
  EXPECT_TRUE(chart->IsSelected(S(2), 0));
  EXPECT_EQ(chart->CountSelectedSeries(), 1);
  EXPECT_EQ(PointsOf(0), std::vector<bool>(6, false));  // the earlier selection cleared

  // A plain series is clicked but never counts as selected; it takes the marker.
  Click(*chart, PointOf(plain.get(), 0));
  EXPECT_EQ(chart->CountSelectedSeries(), 0);
  TChartSeries* markerSeries = nullptr;
  int markerIndex = -1;
  chart->GetDataMarker(markerSeries, markerIndex);
  EXPECT_EQ(markerSeries, plain.get());
  EXPECT_EQ(markerIndex, 0);
}

TEST_F(SelectionFixture, MultipleSelectionWithCtrl) {
  chart->SelectionMode = ovslPoints;
  chart->SelectionMultiple = true;
  Click(*chart, PointOf(S(0), 1));
  Click(*chart, PointOf(S(0), 4), Qt::ControlModifier);
  EXPECT_EQ(PointsOf(0), (std::vector<bool>{false, true, false, false, true, false}));
  EXPECT_EQ(selectionEvents, 2);
  // A plain click on a selected point changes nothing and raises nothing.
  Click(*chart, PointOf(S(0), 4));
  EXPECT_EQ(PointsOf(0), (std::vector<bool>{false, true, false, false, true, false}));
  EXPECT_EQ(selectionEvents, 2);
  // Ctrl+click on it unselects it.
  Click(*chart, PointOf(S(0), 4), Qt::ControlModifier);
  EXPECT_EQ(PointsOf(0), (std::vector<bool>{false, true, false, false, false, false}));
  EXPECT_EQ(selectionEvents, 3);
  // Empty plot area: with Ctrl the selection stays, without it goes.
  const QPoint empty(S(0)->CalcXPos(0) + 30, chart->ChartRect().top() + 5);
  Click(*chart, empty, Qt::ControlModifier);
  EXPECT_EQ(chart->CountSelectedPoint(), 1);
  EXPECT_EQ(selectionEvents, 3);
  Click(*chart, empty);
  EXPECT_EQ(chart->CountSelectedPoint(), 0);
  EXPECT_EQ(selectionEvents, 4);
  Click(*chart, empty);  // nothing left to clear
  EXPECT_EQ(selectionEvents, 4);
}

TEST_F(SelectionFixture, ClearSelectionNotifiesOnlyWhenAskedAndSomethingWentAway) {
  chart->SelectionMode = ovslPoints;
  chart->AddSelection(S(0), 2);
  EXPECT_EQ(selectionEvents, 1);
  chart->ClearSelection(false);
  EXPECT_EQ(selectionEvents, 1);
  EXPECT_EQ(chart->CountSelectedPoint(), 0);
  chart->ClearSelection(true);
  EXPECT_EQ(selectionEvents, 1);
  chart->AddSelection(S(0), 2);
  chart->ClearSelection(true);
  EXPECT_EQ(selectionEvents, 3);
  // Indexes out of range are ignored.
  chart->AddSelection(S(2), 5);
  chart->AddSelection(S(2), -1);
  EXPECT_EQ(selectionEvents, 3);
  EXPECT_FALSE(chart->IsSelected(S(2), 5));
  // Whole series and their removal.
  chart->AddSelection(S(1));
  EXPECT_TRUE(chart->IsSelected(S(1)));
  EXPECT_EQ(chart->CountSelectedPoint(), 6);
  chart->RemoveSelection(S(1));
  EXPECT_FALSE(chart->HasSelectedPoint());
  // ovslSamePoints spreads an index over the shorter series without harm.
  chart->SelectionMode = ovslSamePoints;
  chart->AddSelection(S(0), 4);
  EXPECT_EQ(PointsOf(2), (std::vector<bool>{false, false}));
  EXPECT_TRUE(chart->IsSelected(4));
}

TEST_F(SelectionFixture, CanSelectFalseRefusesClicksAndTheMarker) {
  chart->SelectionMode = ovslPoints;
  chart->DataMarker().Visible = true;
  S(1)->Intf()->SetCanSelect(false);
  Click(*chart, PointOf(S(1), 2));
  EXPECT_EQ(S(1)->Intf()->SelectedPointCount(), 0);
  EXPECT_EQ(selectionEvents, 0);
  Click(*chart, PointOf(S(1), 2), Qt::ShiftModifier);
  EXPECT_FALSE(chart->HasDataMarker());
  EXPECT_TRUE(markerEvents.empty());
}

TEST_F(SelectionFixture, ShiftClickMovesTheMarkerNotTheSelection) {
  chart->SelectionMode = ovslPoints;
  chart->DataMarker().Visible = true;
  Click(*chart, PointOf(S(0), 2));
  ASSERT_EQ(markerEvents.size(), 1u);
  EXPECT_EQ(markerEvents.back(), (std::pair<TChartSeries*, int>{S(0), 2}));
  Click(*chart, PointOf(S(1), 4), Qt::ShiftModifier);
  EXPECT_EQ(markerEvents.back(), (std::pair<TChartSeries*, int>{S(1), 4}));
  EXPECT_TRUE(S(0)->Intf()->GetPointSelected(2));  // the selection stays
  EXPECT_FALSE(S(1)->Intf()->GetPointSelected(4));
  // Shift+click on the marker's own point: no event.
  Click(*chart, PointOf(S(1), 4), Qt::ShiftModifier);
  EXPECT_EQ(markerEvents.size(), 2u);
  // Unselecting does not move the marker.
  chart->SelectionMultiple = true;
  Click(*chart, PointOf(S(0), 2), Qt::ControlModifier);
  EXPECT_EQ(markerEvents.size(), 2u);
  TChartSeries* series = nullptr;
  int index = -1;
  chart->GetDataMarker(series, index);
  EXPECT_EQ(series, S(1));
  EXPECT_EQ(index, 4);
  // SetDataMarker with -1 on the same series keeps the index.
  chart->SetDataMarker(S(1), -1);
  chart->GetDataMarker(series, index);
  EXPECT_EQ(index, 4);
  chart->SetDataMarker(S(0), -1);
  EXPECT_FALSE(chart->HasDataMarker());
}

TEST_F(SelectionFixture, LastSelectionAndItsSubstitutes) {
  TChartSeries* series = nullptr;
  int index = 0;
  chart->SelectionMode = ovslSameSeries;
  chart->AddSelection(S(0));
  chart->AddSelection(S(2));
  chart->AddSelection(S(1));
  chart->GetLastSelection(series, index);
  EXPECT_EQ(series, S(1));
  S(1)->Intf()->SetSelected(false);  // unselected behind the chart's back
  chart->GetLastSelection(series, index);
  EXPECT_EQ(series, S(2));  // the selected series with the highest index
  EXPECT_EQ(index, -1);

  chart->ClearSelection(false);
  chart->SelectionMode = ovslPoints;
  S(0)->Intf()->SetPointSelected(1, true);
  S(0)->Intf()->SetPointSelected(4, true);
  S(1)->Intf()->SetPointSelected(2, true);
  chart->GetLastSelection(series, index);
  EXPECT_EQ(series, S(0));  // the earliest series, its highest point
  EXPECT_EQ(index, 4);
  chart->SelectionMode = ovslSamePoints;
  chart->GetLastSelection(series, index);
  EXPECT_EQ(index, 1);  // its lowest point
  chart->SelectionMode = ovslNone;
  chart->GetLastSelection(series, index);
  EXPECT_EQ(series, nullptr);
  EXPECT_FALSE(chart->HasSelection());

  // A last selection taken off the chart is forgotten; a destroyed one reads as none.
  chart->SelectionMode = ovslPoints;
  chart->ClearSelection(false);
  chart->AddSelection(S(2), 1);
  S(2)->SetParentChart(nullptr);
  chart->GetLastSelection(series, index);
  EXPECT_EQ(series, nullptr);
  chart->SetDataMarker(S(1), 3);
  ovSeries[1].reset();
  chart->GetDataMarker(series, index);
  EXPECT_EQ(series, nullptr);
  chart->DataMarker().Visible = true;
  chart->TeeCreateBitmap();  // nothing to draw, nothing to crash
}

namespace {

struct MarkerCase {
  const char* name;
  TOVMarkerMode mode;
  double x, y;         // the point
  QPoint markerProbe;  // offset from the point where the marker must be
  QPoint emptyProbe;   // offset where it must not be
};

}  // namespace

TEST(ChartDataMarker, SideAndFlipInPixels) {
  TOVChart chart(nullptr);
  chart.resize(600, 400);
  chart.Title().Text.clear();
  chart.SetColor(clWhite);
  chart.BackWall().Transparent = true;
  chart.DataMarker().Visible = true;
  chart.DataMarker().Color = clYellow;
  TTestOrvaneSeries series;
  series.SetLineVisible(false);
  series.SetParentChart(&chart);
  chart.BottomAxis()->SetGridVisible(false);
  chart.LeftAxis()->SetGridVisible(false);
  chart.BottomAxis()->SetMinMax(0, 100);
  chart.LeftAxis()->SetMinMax(0, 100);
  const int s = 3;  // large
  const MarkerCase cases[] = {
      {"horizontal, right half: left", ovmmHorizontal, 80, 50, {-3 * s, 0}, {3 * s, 0}},
      {"horizontal, left half: right", ovmmHorizontal, 20, 50, {3 * s, 0}, {-3 * s, 0}},
      {"vertical, lower half: top", ovmmVertical, 50, 20, {0, -3 * s}, {0, 3 * s}},
      {"vertical, upper half: bottom", ovmmVertical, 50, 80, {0, 3 * s}, {0, -3 * s}},
      {"left", ovmmLeft, 30, 50, {-3 * s, 0}, {3 * s, 0}},
      {"right", ovmmRight, 70, 50, {3 * s, 0}, {-3 * s, 0}},
      {"top", ovmmTop, 50, 50, {0, -3 * s}, {0, 3 * s}},
      {"bottom", ovmmBottom, 50, 50, {0, 3 * s}, {0, -3 * s}},
  };
  for (const MarkerCase& c : cases) {
    series.Clear();
    series.AddXY(c.x, c.y);
    chart.SetDataMarker(&series, 0);
    chart.DataMarker().Mode = c.mode;
    const QImage image = chart.TeeCreateBitmap();
    const QPoint point(series.CalcXPos(0), series.CalcYPos(0));
    EXPECT_EQ(image.pixelColor(point + c.markerProbe), QColor(Qt::yellow)) << c.name;
    EXPECT_EQ(image.pixelColor(point + c.emptyProbe), QColor(Qt::white)) << c.name;
  }

  // Five pixels from the left edge a left marker flips to the right.
  chart.CalculateLayout();
  const double fiveFromLeft = chart.BottomAxis()->CalcPosPoint(chart.ChartRect().left() + 5);
  series.Clear();
  series.AddXY(fiveFromLeft, 50);
  chart.DataMarker().Mode = ovmmLeft;
  QImage image = chart.TeeCreateBitmap();
  QPoint point(series.CalcXPos(0), series.CalcYPos(0));
  EXPECT_EQ(image.pixelColor(point + QPoint(3 * s, 0)), QColor(Qt::yellow));
  // Small markers are two fifths smaller: the probe at 9 px right is empty.
  chart.DataMarker().Size = ovmzSmall;
  image = chart.TeeCreateBitmap();
  EXPECT_EQ(image.pixelColor(point + QPoint(3 * 2, 0)), QColor(Qt::yellow));
  EXPECT_EQ(image.pixelColor(point + QPoint(3 * s + 3, 0)), QColor(Qt::white));

  // The owner may move it; outside the plotting rectangle nothing is drawn.
  chart.DataMarker().Size = ovmzLarge;
  chart.DataMarker().Mode = ovmmRight;
  chart.OnDataMarkerDraw = [](TOVChart*, TChartSeries*, int, double& x, double&, TOVMarkerMode&) { x = 200; };
  image = chart.TeeCreateBitmap();
  EXPECT_EQ(image.pixelColor(point + QPoint(3 * s, 0)), QColor(Qt::white));
}

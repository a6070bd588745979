// Shows one chart of each series kind (line with infinite arrows, zoomed
// bars with a hatched selection, bubbles, a pie with a selected slice) and
// saves a picture of the window as the PNG file named on the command line.
// Run under xvfb-run.

#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QWidget>
#include <cstdio>

#include "charts/OVBarZoom_O.h"
#include "charts/OVBubble_O.h"
#include "charts/OVLineSeries_O.h"
#include "charts/OVPieChartSeries_O.h"
#include "platform/chart/Chart.h"

namespace {

TCustomChart* AddChart(QGridLayout& grid, const QString& title, int row, int column) {
  auto* chart = new TCustomChart(nullptr);
  chart->Title().Text = QStringList{title};
  chart->Legend().Visible = false;
  chart->SetView3D(false);
  chart->setMinimumSize(440, 300);
  grid.addWidget(chart, row, column);
  return chart;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  QWidget window;
  auto* grid = new QGridLayout(&window);

  TCustomChart* lines = AddChart(*grid, QStringLiteral("Line: infinite arrows"), 0, 0);
  TOVLineSeries line(nullptr);
  line.SetParentChart(lines);
  line.SetSeriesColor(clNavy);
  const double values[] = {3, 9, 4, 6, 0, 8, -3, -6};
  for (int i = 0; i < 8; ++i) line.AddXYInfinite(i, values[i], i == 3 || i == 4 || i == 6, {}, i == 3 ? clLime : clTeeColor);
  line.GetChartSeriesIntf()->SetSelected(true);

  TCustomChart* barChart = AddChart(*grid, QStringLiteral("Bar-zoom: ten of 60 days, side by side"), 0, 1);
  TOVBarZoomSeries bars(nullptr), others(nullptr);
  bars.SetParentChart(barChart);
  others.SetParentChart(barChart);
  others.SetSeriesColor(clGreen);
  for (int day = 0; day < 60; ++day) {
    bars.AddXYInfinite(day, day % 5 + 1, day == 4);
    others.AddXY(day, day % 3 + 2);
  }
  bars.GetChartSeriesIntf()->SetPointSelected(2, true);
  barChart->BottomAxis()->SetMinMax(-0.5, 9.5);

  TCustomChart* bubbleChart = AddChart(*grid, QStringLiteral("Bubbles"), 1, 0);
  TOVBubbleSeries bubbles(nullptr);
  bubbles.SetParentChart(bubbleChart);
  bubbles.AddBubble(2, 3, 1.5, {}, clYellow);
  bubbles.AddBubble(3, 4, 1, {}, clAqua);
  bubbles.AddBubble(6, -2, 2, {}, clFuchsia);
  bubbles.AddBubble(8, 5, 0.7, {}, clSilver);
  bubbleChart->BottomAxis()->SetMinMax(0, 10);
  bubbles.GetChartSeriesIntf()->SetPointSelected(2, true);

  TCustomChart* pieChart = AddChart(*grid, QStringLiteral("Pie: a selected slice"), 1, 1);
  TOVPieSeries pie(nullptr);
  pie.SetParentChart(pieChart);
  pie.AddWithId(40, 1, QStringLiteral("A"), clRed);
  pie.AddWithId(25, 2, QStringLiteral("B"), clBlue);
  pie.AddWithId(35, 3, QStringLiteral("C"), clGreen);
  pie.GetChartSeriesIntf()->SetPointSelected(1, true);
  pieChart->LeftAxis()->SetVisible(false);
  pieChart->BottomAxis()->SetVisible(false);

  window.show();
  QApplication::processEvents();
  const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
  return saved ? 0 : 1;
}

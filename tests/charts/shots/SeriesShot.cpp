// Shows one chart of each series kind (line with infinite arrows, zoomed
// bars with a hatched selection, bubbles, a pie with a selected slice,
// gantt lanes with links and marks, transactions with type marks, five bars
// alone and two series side by side, every end bar whole) and saves
// a picture of the window as the PNG file named on the command line.
// Run under xvfb-run.

#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QWidget>
#include <cstdio>

#include "charts/OVBarZoom_O.h"
#include "charts/OVBubble_O.h"
#include "charts/OVLineSeries_O.h"
#include "charts/OVGanttSeries_O.h"
#include "charts/OVPieChartSeries_O.h"
#include "charts/OVTransactionSeries_O.h"
#include "platform/chart/Chart.h"

namespace {

// The layout puts the new chart under its window, which then owns and deletes it, so callers use
// the returned pointer without freeing it.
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

// The series are locals declared after the window, so they are destroyed before the window deletes
// the charts they are attached to.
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
  // Points 3, 4 and 6 are infinite, with the values 6, 0 and -3, which covers a positive, a zero
  // and a negative one. Point 3 also has a colour of its own; clTeeColor leaves the others in the
  // series' colour.
  for (int i = 0; i < 8; ++i) line.AddXYInfinite(i, values[i], i == 3 || i == 4 || i == 6, {}, i == 3 ? clLime : clTeeColor);
  line.GetChartSeriesIntf()->SetSelected(true);

  TCustomChart* barChart = AddChart(*grid, QStringLiteral("Bar-zoom: ten of 60 days, side by side"), 0, 1);
  TOVBarZoomSeries bars(nullptr), others(nullptr);
  bars.SetParentChart(barChart);
  others.SetParentChart(barChart);
  others.SetSeriesColor(clGreen);
  for (int day = 0; day < 60; ++day) {
    // The heights repeat from 1 to 5, and the infinite bar on day 4 is the first one with height
    // 5.
    bars.AddXYInfinite(day, day % 5 + 1, day == 4);
    others.AddXY(day, day % 3 + 2);
  }
  bars.GetChartSeriesIntf()->SetPointSelected(2, true);
  // Half a unit beyond days 0 and 9 leaves room for the whole first and last bars.
  barChart->BottomAxis()->SetMinMax(-0.5, 9.5);

  TCustomChart* bubbleChart = AddChart(*grid, QStringLiteral("Bubbles"), 1, 0);
  TOVBubbleSeries bubbles(nullptr);
  bubbles.SetParentChart(bubbleChart);
  bubbles.AddBubble(2, 3, 1.5, {}, clYellow);
  bubbles.AddBubble(3, 4, 1, {}, clAqua);
  bubbles.AddBubble(6, -2, 2, {}, clFuchsia);
  bubbles.AddBubble(8, 5, 0.7, {}, clSilver);
  bubbleChart->BottomAxis()->SetMinMax(0, 10);
  // Points are selected by index, counted from 0: this is the bubble at (6, -2), the one below the
  // zero line.
  bubbles.GetChartSeriesIntf()->SetPointSelected(2, true);

  TCustomChart* pieChart = AddChart(*grid, QStringLiteral("Pie: a selected slice"), 1, 1);
  TOVPieSeries pie(nullptr);
  pie.SetParentChart(pieChart);
  pie.AddWithId(40, 1, QStringLiteral("A"), clRed);
  pie.AddWithId(25, 2, QStringLiteral("B"), clBlue);
  pie.AddWithId(35, 3, QStringLiteral("C"), clGreen);
  // Index 1 is slice B, whose id is 2; the selection goes by position and not by id.
  pie.GetChartSeriesIntf()->SetPointSelected(1, true);
  pieChart->LeftAxis()->SetVisible(false);
  pieChart->BottomAxis()->SetVisible(false);

  TCustomChart* ganttChart = AddChart(*grid, QStringLiteral("Gantt: lanes, links, marks"), 2, 0);
  TOVGanttSeries orders(nullptr), supplies(nullptr);
  TOVLinkSeries links(nullptr);
  orders.SetParentChart(ganttChart);
  supplies.SetParentChart(ganttChart);
  links.SetParentChart(ganttChart);
  links.Shape = ovlsTargetArrow;
  links.SetSeriesColor(clNavy);
  for (TOVGanttSeries* series : {&orders, &supplies}) series->InterSeriesExpansion = true;
  // The bars all have row 0 and overlap in time: SO-1 runs from 1 to 6 and SO-2 from 4 to 9.
  // Without lanes they would cover each other.
  orders.AddGanttWithColor(1, 6, 0, QStringLiteral("SO-1"), 1, ovgsRectangle, clYellow);
  orders.AddGanttWithColor(4, 9, 0, QStringLiteral("SO-2"), 2, ovgsRectangle, clAqua);
  orders.AddGanttWithColor(7, 12, 0, QStringLiteral("SO-3"), 3, ovgsRectangle, clLime);
  supplies.AddGanttWithColor(0, 3, 0, QStringLiteral("PO-1"), 11, ovgsRectangle, clSilver);
  supplies.AddGanttWithColor(2, 5, 0, QStringLiteral("WO-1"), 12, ovgsRectangle, clFuchsia);
  supplies.AddGanttWithColor(5, 5, 0, {}, 13, ovgsDiamond, clRed);  // a milestone
  supplies.AddGanttWithColor(8, 11, 0, QStringLiteral("WO-2"), 14, ovgsRectangle, clYellow);
  // Bars are addressed by their index in the order they were added, so these links depend on the
  // calls above keeping their order. Two supplies feed order 1, and one link stays within the
  // supplies.
  supplies.GetGanttData(0)->AddSuccessor(&orders, 0, &links);
  supplies.GetGanttData(1)->AddSuccessor(&orders, 1, &links);
  supplies.GetGanttData(2)->AddSuccessor(&orders, 1, &links);
  supplies.GetGanttData(1)->AddSuccessor(&supplies, 3, &links);
  supplies.GetGanttData(3)->AddSuccessor(&orders, 2, &links);
  orders.GetGanttData(2)->AddSuccessorByID(99);  // never found: the missing-link mark
  // This comes after the bars of both series are in, since the lanes have to be worked out from
  // all of them.
  orders.ExpandY(0, true, false);
  orders.GetChartSeriesIntf()->SetPointSelected(1, true);
  ganttChart->BottomAxis()->SetMinMax(-0.5, 13);
  // The range reaches far below row 0 to make room for the lanes, with a small margin above it.
  ganttChart->LeftAxis()->SetMinMax(-4.8, 0.8);

  TCustomChart* transactionChart = AddChart(*grid, QStringLiteral("Transactions: type marks, allocations"), 2, 1);
  TOVTransactionSeries receipts(nullptr), issues(nullptr);
  TOVTransactionLinkSeries allocations(nullptr);
  receipts.SetParentChart(transactionChart);
  issues.SetParentChart(transactionChart);
  allocations.SetParentChart(transactionChart);
  receipts.SetSeriesColor(clNavy);
  issues.SetSeriesColor(clMaroon);
  issues.Downward = true;
  allocations.SetSeriesColor(clGreen);
  const double quantities[] = {60, 45, 80, 30, 70, 50, 5};
  // The six type values each appear at least once, so every type mark from 1 to 6 is drawn.
  const int types[] = {1, 2, 3, 4, 6, 5, 1};
  // In this series the arguments mean type, quantity and position: the receipts stand at 1, 3, 5
  // and so on up to 13.
  for (int i = 0; i < 7; ++i) receipts.AddGanttWithColor(types[i], quantities[i], 1 + 2 * i, {}, i, ovgsRectangle, clSkyBlue);
  // The quantities are negative, from -20 to -50, at positions 2, 5, 8 and 11. The ids start at 10
  // to stay apart from the receipts' 0 to 6.
  for (int i = 0; i < 4; ++i) issues.AddGanttWithColor(2, -20 - 10 * i, 2 + 3 * i, {}, 10 + i, ovgsRectangle, clRed);
  // Each linked receipt stands before its issue: positions 1, 3, 7 and 9 lead to 2, 5, 8 and 11.
  receipts.GetGanttData(0)->AddSuccessor(&issues, 0, &allocations);
  receipts.GetGanttData(1)->AddSuccessor(&issues, 1, &allocations);
  receipts.GetGanttData(3)->AddSuccessor(&issues, 2, &allocations);
  receipts.GetGanttData(4)->AddSuccessor(&issues, 3, &allocations);
  receipts.RefreshMinimaAndMaxima();
  issues.RefreshMinimaAndMaxima();
  // The selected receipt is the highest one, with a quantity of 80, and has no allocation.
  receipts.GetChartSeriesIntf()->SetPointSelected(2, true);
  transactionChart->BottomAxis()->SetMinMax(0, 15);

  // Whole end bars: the side margins make room inside the plot.
  TCustomChart* fiveChart = AddChart(*grid, QStringLiteral("Bar-zoom: one series of 5 bars"), 3, 0);
  TOVBarZoomSeries five(nullptr);
  five.SetParentChart(fiveChart);
  TCustomChart* pairChart = AddChart(*grid, QStringLiteral("Bar-zoom: two series side by side"), 3, 1);
  TOVBarZoomSeries first(nullptr), second(nullptr);
  first.SetParentChart(pairChart);
  second.SetParentChart(pairChart);
  second.SetSeriesColor(clGreen);
  // No axis range is set for these two charts, so the margins come from the series themselves. The
  // pair mirrors each other, 2 to 6 against 6 to 2, and meets at 4 in the middle.
  for (int i = 0; i < 5; ++i) {
    five.AddXY(i, i + 2);
    first.AddXY(i, i + 2);
    second.AddXY(i, 6 - i);
  }

  window.show();
  // The shown window gets its layout and first painting here, before the picture is taken.
  QApplication::processEvents();
  const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
  return saved ? 0 : 1;
}

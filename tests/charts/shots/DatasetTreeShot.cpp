// Shows a line series beside a grid over its series dataset (after the grid
// deleted a point) and, below, a wide tree diagram scrolled to the right;
// saves a picture of the window as the PNG file named on the command line.
// Run under xvfb-run.

#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QWidget>
#include <cstdio>

#include "charts/OVSeriesDataset_CMP.h"
#include "charts/OVTree_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/DBLinks.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  QWidget window;
  auto* layout = new QGridLayout(&window);
  auto* chart = new TCustomChart(nullptr);
  chart->Title().Text = QStringList{QStringLiteral("Weekly load")};
  chart->Legend().Visible = false;
  chart->SetView3D(false);
  chart->setMinimumSize(440, 300);
  layout->addWidget(chart, 0, 0);
  TLineSeries line(nullptr);
  line.SetParentChart(chart);
  line.SetSeriesColor(clNavy);
  const double values[] = {12, 18, 9, 22, 15, 30};
  for (int i = 0; i < 6; ++i) line.AddXY(i + 1, values[i], QStringLiteral("W%1").arg(i + 1), i == 3 ? clRed : clTeeColor);

  TOVSeriesDataset dataset;
  dataset.SetSeries(&line);
  dataset.Open();
  TDataSource source(nullptr);
  source.SetDataSet(&dataset);
  auto* grid = new TOVDBGrid(nullptr);
  grid->SetDataSource(&source);
  grid->setMinimumSize(360, 300);
  layout->addWidget(grid, 0, 1);
  // The grid deletes the last week: the chart loses its point.
  dataset.Last();
  dataset.Delete();
  dataset.First();

  // A tree wider than its window, scrolled 120 pixels to the right.
  auto* tree = new TOVTree(nullptr);
  tree->setMinimumSize(800, 160);
  TTreeNodeShape* root = tree->AddRoot(QStringLiteral("Site S01"));
  for (int w = 1; w <= 3; ++w) {
    TTreeNodeShape* warehouse = root->AddChild(QStringLiteral("Warehouse S01-W%1").arg(w));
    if (w == 2)
      for (int i = 1; i <= 2; ++i)
        warehouse->AddChild(QStringLiteral("Item IP-VALVE-%1 with a long description that runs past the window's "
                                           "right edge so that the horizontal scroll bar shows and the tree scrolls to the right").arg(i));
  }
  layout->addWidget(tree, 1, 0, 1, 2);
  window.resize(840, 520);
  window.show();
  for (int i = 0; i < 5; ++i) app.processEvents();
  tree->Scroll(true, tscPageDown);
  window.show();
  for (int i = 0; i < 5; ++i) app.processEvents();
  const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
  grid->SetDataSource(nullptr);
  return saved ? 0 : 1;
}

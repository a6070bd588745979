// Paints a network graph of many nodes and links over a 2000 x 1500
// background (a 1900 x 1400 picture in its 50-pixel blank zone) into its
// 1000 x 700 paint buffer, at zoom 1 and at zoom 0.5, and prints the
// milliseconds per paint. Usage: bench_netgraph_paint [nodes [links]]
// (default 2000 nodes and 3000 links).

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "tests/netgraph/TestKinds.h"

namespace {

constexpr int kPaints = 20;

double MsPerPaint(TOVNetGraph& graph) {
  graph.PaintToBuffer();  // warm up
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kPaints; ++i) graph.PaintToBuffer();
  return timer.nsecsElapsed() / 1e6 / kPaints;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int nodeCount = argc > 1 ? std::max(2, std::atoi(argv[1])) : 2000;
  const int linkCount = argc > 2 ? std::max(0, std::atoi(argv[2])) : 3000;

  TForm form(nullptr);
  form.SetBounds(0, 0, 1000, 700);
  TOVNetGraph* graph = MakeTestGraph(form, 0, 0, 1000, 700);
  graph->AddNewLayer("Nodes", 1);
  graph->AddNewLayer("Links", 2);

  TBitmap picture(1900, 1400);
  picture.Canvas().Brush.Color = RGB(170, 205, 235);
  picture.Canvas().FillRect({0, 0, 1900, 1400});
  graph->SetBackgroundImage(&picture);

  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(0, 1980), y(0, 1480);
  std::vector<TTestSquareNode*> nodes;
  for (int i = 0; i < nodeCount; ++i) nodes.push_back(AddNode(*graph, "Nodes", x(random), y(random), clNavy, 12));
  std::uniform_int_distribution<size_t> pick(0, nodes.size() - 1);
  for (int i = 0; i < linkCount; ++i) AddLink(*graph, "Links", nodes[pick(random)], nodes[pick(random)], clMaroon);
  for (int i = 0; i < 20; ++i) graph->SelectElement(nodes[size_t(i) % nodes.size()]);

  const double atOne = MsPerPaint(*graph);
  graph->SetZoom(0.5);
  const double atHalf = MsPerPaint(*graph);
  std::printf("bench_netgraph_paint: %d nodes, %d links, 2000 x 1500 background, 1000 x 700 view: "
              "%.2f ms per paint at zoom 1, %.2f ms at zoom 0.5\n",
              nodeCount, linkCount, atOne, atHalf);
  return 0;
}

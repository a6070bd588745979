// Shows a window with two network graphs and saves a picture of it as the
// PNG file named on the command line: on the left a map picture in its blank
// zone with a layer of links under a layer of nodes, zoomed so that both
// scroll bars and the corner panel show, two nodes selected; on the right a
// graph with a visible gradient holding the element kinds (shape nodes round,
// square and disabled, a bitmap node, a plain node, links with arrows, a
// selection, a link in construction and the hint of the node the cursor
// rests on); under them the bitmap, the shape and the plain node feature
// editors. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "netgraph/OVBitmapNode_CMP.h"
#include "netgraph/OVLink_CMP.h"
#include "netgraph/OVNode_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "tests/netgraph/TestKinds.h"

namespace {

// A made-up map: sea, two islands and a grid.
void DrawMap(TBitmap& map) {
  map.SetSize(600, 420);
  TCanvas& canvas = map.Canvas();
  canvas.Brush.Color = RGB(170, 205, 235);
  canvas.FillRect({0, 0, 600, 420});
  canvas.Brush.Color = RGB(190, 220, 160);
  canvas.Pen.Color = RGB(120, 150, 90);
  canvas.Polygon({{40, 60}, {260, 30}, {330, 150}, {250, 300}, {90, 330}, {30, 200}});
  canvas.Polygon({{380, 180}, {560, 140}, {580, 330}, {420, 390}});
  canvas.Pen.Color = RGB(140, 170, 200);
  for (int x = 0; x < 600; x += 60) canvas.Polyline({{x, 0}, {x, 419}});
  for (int y = 0; y < 420; y += 60) canvas.Polyline({{0, y}, {599, y}});
}

TOVNetGraph* MakeGraph(TForm& form, int left) {
  TOVNetGraph* graph = MakeTestGraph(form, left, 10, 380, 330);
  graph->AddNewLayer("Sites", 1);
  graph->AddNewLayer("Links", 2);
  return graph;
}

void AddNetwork(TOVNetGraph& graph, double dx, double dy) {
  struct Site {
    double x, y;
    TColor color;
  } sites[] = {{150, 130, clRed}, {300, 110, clNavy}, {230, 260, clRed}, {520, 300, clPurple}, {600, 400, clNavy}};
  std::vector<TTestSquareNode*> nodes;
  for (const Site& s : sites) nodes.push_back(AddNode(graph, "Sites", s.x + dx, s.y + dy, s.color, 16));
  AddLink(graph, "Links", nodes[0], nodes[1], clMaroon);
  AddLink(graph, "Links", nodes[0], nodes[2], clMaroon);
  AddLink(graph, "Links", nodes[2], nodes[3], clGreen);
  AddLink(graph, "Links", nodes[1], nodes[3], clGreen);
  AddLink(graph, "Links", nodes[3], nodes[4], clBlack);
  graph.SelectElement(nodes[0]);
  graph.SelectElement(nodes[2]);
}

template <class T>
T* Place(TOVNetGraph& graph, const QString& feature, double x, double y) {
  auto* node = static_cast<T*>(graph.CreateNodeDisplayFeature(feature));
  node->SetPosition({x, y});
  graph.AddElementToLayer(node, "Sites");
  return node;
}

TOVLink* Connect(TOVNetGraph& graph, TOVNodeElement* from, TOVNodeElement* to, TColor color) {
  auto* link = static_cast<TOVLink*>(graph.CreateLinkDisplayFeature("Arrow"));
  link->SetColor(color);
  link->StartConstruction(from);
  graph.AddElementToLayer(link, "Links");
  if (to) link->EndConstruction(to);
  return link;
}

// The four kinds on graph, and the two editors under it.
void AddKinds(TForm& form, TOVNetGraph& graph) {
  auto* site = AddFeature<TOVShapeNodeDisplayFeature>(&form, &graph, "Site", "Shape Node");
  site->SetColor(clRed);
  auto* depot = AddFeature<TOVShapeNodeDisplayFeature>(&form, &graph, "Depot", "Shape Node");
  depot->SetColor(clNavy);
  depot->SetShape(ovstSquare);
  depot->SetWidth(40);
  depot->SetHeight(20);
  auto* plant = AddFeature<TOVBitmapNodeDisplayFeature>(&form, &graph, "Plant", "Bitmap Node");
  TBitmap picture(24, 24);
  picture.Canvas().Brush.Color = clWhite;
  picture.Canvas().FillRect({0, 0, 24, 24});
  picture.Canvas().Brush.Color = clOlive;
  picture.Canvas().Polygon({{2, 22}, {2, 8}, {12, 2}, {22, 8}, {22, 22}});
  plant->SetImage(&picture);
  auto* plain = AddFeature<TOVNodeDisplayFeature>(&form, &graph, "Plain", "Node");
  plain->SetDefWidth(20);
  plain->SetDefHeight(20);
  AddFeature<TOVLinkDisplayFeature>(&form, &graph, "Arrow", "Link");

  auto* north = Place<TOVShapeNode>(graph, "Site", 40, 40);
  north->Caption = "North";
  auto* south = Place<TOVShapeNode>(graph, "Site", 60, 200);
  south->Caption = "South (closed)";
  south->SetEnabled(false);
  auto* depotNode = Place<TOVShapeNode>(graph, "Depot", 220, 50);
  depotNode->Caption = "Depot";
  depotNode->TransparentCaption = true;
  auto* plantNode = Place<TOVBitmapNode>(graph, "Plant", 200, 180);
  plantNode->Caption = "Plant";
  auto* plainNode = Place<TOVNode>(graph, "Plain", 300, 250);
  Connect(graph, north, depotNode, clMaroon);
  Connect(graph, north, south, clGreen);
  Connect(graph, plantNode, depotNode, clBlack);
  Connect(graph, plantNode, plainNode, clBlue);
  Connect(graph, south, nullptr, clGray)->SetEndPoint({150, 280});
  graph.SelectElement(depotNode);
  graph.SelectElement(plantNode);

  auto* shapeHost = new TPanel(&form, &form);
  shapeHost->SetBounds(400, 350, 185, 80);
  site->ShowDisplayFeatureEditor(&form, shapeHost);
  site->AdjustEditorControls();
  auto* plainHost = new TPanel(&form, &form);
  plainHost->SetBounds(595, 350, 185, 80);
  plain->ShowDisplayFeatureEditor(&form, plainHost);
  auto* bitmapHost = new TPanel(&form, &form);
  bitmapHost->SetBounds(10, 350, 185, 120);
  plant->ShowDisplayFeatureEditor(&form, bitmapHost);

  // The hint of the node the cursor rests on.
  graph.OnHintProduction = [](TOVDisplayElement* element, bool& allowed, int&, int&, QString& text) {
    if (auto* node = dynamic_cast<TOVShapeNode*>(element)) {
      allowed = true;
      text = QStringLiteral("%1\n%2 x %3").arg(node->Caption).arg(node->GetWidth()).arg(node->GetHeight());
    }
  };
  graph.OnHintConstruction = [](TOVDisplayElement*, TGraphHintWindow*) {};
}

// The cursor moved onto (x, y) of graph, no button down.
void MoveOnto(TOVNetGraph& graph, int x, int y) {
  const QPointF local(x, y);
  QMouseEvent move(QEvent::MouseMove, local, graph.mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&graph, &move);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TForm form(nullptr);
  form.SetCaption("Network graph");
  form.SetBounds(100, 100, 790, 480);

  TOVNetGraph* map = MakeGraph(form, 10);
  TBitmap picture;
  DrawMap(picture);
  map->SetBackgroundImage(&picture);
  AddNetwork(*map, 0, 0);
  map->SetZoom(1.3);

  TOVNetGraph* gradient = MakeGraph(form, 400);
  gradient->Gradient()->SetDirection(gdFromCenter);
  gradient->Gradient()->SetStartColor(clTeal);
  gradient->Gradient()->SetEndColor(clWhite);
  gradient->Gradient()->SetVisible(true);
  AddKinds(form, *gradient);

  form.Show();
  // The depot node lies at (220, 50), 40 x 20: the hint shows 500 ms after.
  QTimer::singleShot(200, [&] { MoveOnto(*gradient, 235, 58); });
  QTimer::singleShot(1200, [&] {
    // The screen, so that the hint window over the form is in the picture.
    const QRect frame = form.Widget()->frameGeometry();
    const QPixmap shot = form.Widget()->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const bool saved = shot.save(QString::fromLocal8Bit(argv[1]));
    std::printf("%s %s\n", saved ? "saved" : "could not save", argv[1]);
    app.exit(saved ? 0 : 1);
  });
  return app.exec();
}

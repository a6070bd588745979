#pragma once
// Small element kinds for the tests, the shot and the benchmark: a square
// node filled in its colour and a straight link between the nodes' centres,
// registered as "Test Square Node" and "Test Link".

#include "netgraph/OVNetGraph_CMP.h"
#include "platform/vcl/Filer.h"
#include "platform/vcl/Forms.h"

class TTestNodeFeature : public TOVDisplayFeature {
  OV_CLASS(TTestNodeFeature, TOVDisplayFeature)
 public:
  using TOVDisplayFeature::TOVDisplayFeature;
  void AdjustEditorControls() override {}
  void HideDisplayFeatureEditor() override {}
  void ShowDisplayFeatureEditor(TComponent*, TWinControl*) override {}
};

class TTestLinkFeature : public TTestNodeFeature {
  OV_CLASS(TTestLinkFeature, TTestNodeFeature)
 public:
  using TTestNodeFeature::TTestNodeFeature;
};

// Size x Size world units at Position; the selection mark is a black 3 x 3
// square at its top-left corner.
class TTestSquareNode : public TOVNodeElement {
  OV_CLASS(TTestSquareNode, TOVNodeElement)
 public:
  using TOVNodeElement::TOVNodeElement;
  TColor Color = clBlue;
  double Size = 10;
  bool FailToPaint = false;

  TRect ViewRect() const {
    const TPoint v = IntegerPoint(NetGraph()->WorldToView(Position()));
    const int s = int(std::nearbyint(NetGraph()->WorldLengthToViewLength(Size)));
    return {v.X, v.Y, v.X + s, v.Y + s};
  }
  void Paint(TCanvas& canvas) override {
    if (FailToPaint) throw EInvalidOperation(QStringLiteral("paint failed"));
    canvas.Brush.Color = Color;
    canvas.FillRect(ViewRect());
  }
  bool PointInside(const TOVPoint& p) override {
    return Position().X <= p.X && p.X < Position().X + Size && Position().Y <= p.Y && p.Y < Position().Y + Size;
  }
  void PaintSelectionMarks(TCanvas& canvas) override {
    const TRect r = ViewRect();
    canvas.Brush.Color = clBlack;
    canvas.FillRect({r.Left, r.Top, r.Left + 3, r.Top + 3});
  }
  TOVPoint GetAttachementPoint(TOVAttachementPointType) override {
    return {Position().X + Size / 2, Position().Y + Size / 2};
  }
};

// A line from the start node's centre to the end node's (or the free end).
// Its hit test answers for the whole line's bounding box, so that a test can
// put it on top of a node.
class TTestStraightLink : public TOVLinkElement {
  OV_CLASS(TTestStraightLink, TOVLinkElement)
 public:
  using TOVLinkElement::TOVLinkElement;

  TOVPoint End() const {
    return ConstructionState() == ovlcsFinish ? ToNode()->GetAttachementPoint(ovapFrom) : EndPoint();
  }
  void Paint(TCanvas& canvas) override {
    if (ConstructionState() == ovlcsStart) return;
    const TPoint s = IntegerPoint(NetGraph()->WorldToView(FromNode()->GetAttachementPoint(ovapTo)));
    const TPoint e = IntegerPoint(NetGraph()->WorldToView(End()));
    canvas.Pen.Color = Color();
    canvas.Pen.Width = PenWidth();
    canvas.MoveTo(s.X, s.Y);
    canvas.LineTo(e.X, e.Y);
  }
  bool PointInside(const TOVPoint& p) override {
    if (ConstructionState() == ovlcsStart) return false;
    const TOVPoint s = FromNode()->GetAttachementPoint(ovapTo), e = End();
    return std::min(s.X, e.X) <= p.X && p.X <= std::max(s.X, e.X) && std::min(s.Y, e.Y) <= p.Y &&
           p.Y <= std::max(s.Y, e.Y);
  }
  void PaintSelectionMarks(TCanvas&) override {}
};

inline void RegisterTestKinds() {
  [[maybe_unused]] static const bool registered = [] {
    RegisterDisplayElement(TOVDisplayElementClass::Of<TTestSquareNode>(), "Test Square Node",
                           TOVDisplayFeatureClass::Of<TTestNodeFeature>());
    RegisterDisplayElement(TOVDisplayElementClass::Of<TTestStraightLink>(), "Test Link",
                           TOVDisplayFeatureClass::Of<TTestLinkFeature>());
    RegisterClass(TComponentClass::Of<TTestNodeFeature>());
    RegisterClass(TComponentClass::Of<TTestLinkFeature>());
    return true;
  }();
}

// A feature of graph's, owned by owner.
template <class F = TTestNodeFeature>
F* AddFeature(TComponent* owner, TOVNetGraph* graph, const QString& featureName, const QString& kind) {
  auto* feature = new F(owner);
  feature->SetFeatureName(featureName);
  feature->SetDisplayElementName(kind);
  feature->SetParent(graph);
  return feature;
}

// A graph in form at the bounds with the features "Node" (square nodes) and
// "Flow" (straight links), both the form's.
inline TOVNetGraph* MakeTestGraph(TForm& form, int left, int top, int width, int height) {
  RegisterTestKinds();
  auto* graph = new TOVNetGraph(&form, &form);
  graph->SetBounds(left, top, width, height);
  AddFeature(&form, graph, "Node", "Test Square Node");
  AddFeature<TTestLinkFeature>(&form, graph, "Flow", "Test Link");
  return graph;
}

// A square node of feature "Node" at (x, y) in layer.
inline TTestSquareNode* AddNode(TOVNetGraph& graph, const QString& layer, double x, double y,
                                TColor color = clBlue, double size = 10) {
  auto* node = static_cast<TTestSquareNode*>(graph.CreateNodeDisplayFeature("Node"));
  node->SetPosition({x, y});
  node->Color = color;
  node->Size = size;
  graph.AddElementToLayer(node, layer);
  return node;
}

// A finished link of feature "Flow" from one node to another in layer.
inline TTestStraightLink* AddLink(TOVNetGraph& graph, const QString& layer, TOVNodeElement* from,
                                  TOVNodeElement* to, TColor color = clBlack) {
  auto* link = static_cast<TTestStraightLink*>(graph.CreateLinkDisplayFeature("Flow"));
  link->SetColor(color);
  link->StartConstruction(from);
  graph.AddElementToLayer(link, layer);
  link->EndConstruction(to);
  return link;
}

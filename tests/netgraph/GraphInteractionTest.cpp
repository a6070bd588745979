// The graph answering the user: selection, moves, link drawing, new nodes,
// zoom rectangles, auto-scroll, hints and clicks, driven by synthesised mouse
// input and timers on the driven clock.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "netgraph/OVLink_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ScrollBar.h"
#include "tests/netgraph/TestKinds.h"

namespace {

// Feeds mouse input and timer ticks to a shown graph widget and checks what it then reports:
// selection, positions, zoom, scroll position, modes and events. The fixture builds a 300 x 200
// graph with a link layer ranked above a node layer and two square nodes, and the tests steer it
// through press, move and release helpers. Coordinates are the graph's own pixels, which equal
// world units until zoom or offset changes. A gesture runs press, moves, release, and state is
// also checked between the steps. Handlers record into local lists, so the order of events can be
// compared.
class GraphInteraction : public testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(50, 50, 320, 240);
    graph = MakeTestGraph(*form, 0, 0, 300, 200);
    // Nodes made from this feature are 20 x 20 and a position is the top-left corner, so a covers
    // 20 to 40 on both axes and b covers x 120 to 140. The press points in the tests rest on these
    // numbers.
    auto* site = AddFeature<TOVShapeNodeDisplayFeature>(form.get(), graph, "Site", "Shape Node");
    site->SetShape(ovstSquare);
    site->SetWidth(20);
    site->SetHeight(20);
    AddFeature<TOVLinkDisplayFeature>(form.get(), graph, "Arrow", "Link");
    graph->AddNewLayer("Links", 2);
    graph->AddNewLayer("Nodes", 1);
    a = Site(20, 20);
    b = Site(120, 20);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
  }

  // The name must be one that SetUp gave a feature, since an unknown name yields null and the next
  // line uses the result. The graph owns the node, so callers free nothing.
  TOVShapeNode* Site(double x, double y) {
    auto* node = static_cast<TOVShapeNode*>(graph->CreateNodeDisplayFeature("Site"));
    node->SetPosition({x, y});
    node->ShowCaption = false;
    graph->AddElementToLayer(node, "Nodes");
    return node;
  }
  // Takes a link through its construction without the mouse: start node, then layer, then end
  // node, after which the link counts as finished.
  TOVLink* Connect(TOVNodeElement* from, TOVNodeElement* to) {
    auto* link = static_cast<TOVLink*>(graph->CreateLinkDisplayFeature("Arrow"));
    link->StartConstruction(from);
    graph->AddElementToLayer(link, "Links");
    link->EndConstruction(to);
    return link;
  }
  TOVLayer* Layer(const QString& name) { return graph->LayerList().GetDisplayLayerByName(name); }

  void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(graph, button, keys, QPoint(x, y));
  }
  void Move(int x, int y) { QTest::mouseMove(graph, QPoint(x, y)); }
  void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(graph, button, {}, QPoint(x, y));
  }
  // A left drag past the drag threshold, dropped at the end.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
    Press(from.x(), from.y(), Qt::LeftButton, keys);
    // The drag distance counts from the press, not from this first step. A press at (25, 25)
    // dropped at (45, 45) carries a node from (20, 20) to (40, 40), the full 20 pixels.
    Move(from.x() + 15, from.y() + 15);
    Move(to.x(), to.y());
    Release(to.x(), to.y());
  }
  // A background of width x height pixels in its blank zone.
  void Background(int width, int height) {
    TBitmap picture(width, height);
    picture.Canvas().Brush.Color = clYellow;
    picture.Canvas().FillRect({0, 0, width, height});
    graph->SetBackgroundImage(&picture);
  }

  // The one owner in the fixture; the pointers below own nothing. Each test gets a fresh fixture,
  // so nodes moved or destroyed in one do not reach the next.
  std::unique_ptr<TForm> form;
  TOVNetGraph* graph = nullptr;
  TOVShapeNode* a = nullptr;
  TOVShapeNode* b = nullptr;
};

TEST_F(GraphInteraction, PressesSelectCtrlAddsAndClicksNameWhatIsUnderTheCursor) {
  std::vector<std::pair<TOVDisplayElement*, TOVLayer*>> clicks;
  graph->OnClick = [&](TOVNetGraph* sender, TOVDisplayElement* element, TOVLayer* layer) {
    EXPECT_EQ(sender, graph);
    clicks.emplace_back(element, layer);
  };
  QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(25, 25));
  EXPECT_EQ(graph->SelectedElements(), std::vector<TOVDisplayElement*>{a});
  EXPECT_TRUE(a->Selected());
  QTest::mouseClick(graph, Qt::LeftButton, Qt::ControlModifier, QPoint(125, 25));
  EXPECT_EQ(graph->SelectedElements(), (std::vector<TOVDisplayElement*>{a, b}));
  // Ctrl on an element already selected leaves the selection as it is.
  QTest::mouseClick(graph, Qt::LeftButton, Qt::ControlModifier, QPoint(25, 25));
  EXPECT_EQ(graph->SelectedElements(), (std::vector<TOVDisplayElement*>{a, b}));
  // b is already selected, yet a plain press on it still drops a. Dragging several elements
  // therefore needs Ctrl on the first press.
  QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(125, 25));
  EXPECT_EQ(graph->SelectedElements(), std::vector<TOVDisplayElement*>{b});
  EXPECT_FALSE(a->Selected());
  QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(200, 150));
  EXPECT_EQ(graph->GetSelectedCount(), 0);

  TOVLayer* nodes = Layer("Nodes");
  using Click = std::pair<TOVDisplayElement*, TOVLayer*>;
  // Clicks are reported apart from selection: the third one changed nothing in the selection and
  // is listed all the same.
  EXPECT_EQ(clicks, (std::vector<Click>{{a, nodes}, {b, nodes}, {a, nodes}, {b, nodes}, {nullptr, nullptr}}));

  // A layer that is not selectable is not selected from, but still clicked.
  nodes->SetSelectable(false);
  clicks.clear();
  QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(25, 25));
  EXPECT_EQ(graph->GetSelectedCount(), 0);
  EXPECT_EQ(clicks, (std::vector<Click>{{a, nodes}}));
}

TEST_F(GraphInteraction, ADoubleClickNamesTheElementAndItsLayer) {
  std::vector<TOVDisplayElement*> doubles;
  graph->OnDblClick = [&](TOVNetGraph*, TOVDisplayElement* element, TOVLayer* layer) {
    doubles.push_back(element);
    EXPECT_EQ(layer, element ? Layer("Nodes") : nullptr);
  };
  QTest::mouseDClick(graph, Qt::LeftButton, {}, QPoint(125, 30));
  QTest::mouseDClick(graph, Qt::LeftButton, {}, QPoint(250, 150));
  EXPECT_EQ(doubles, (std::vector<TOVDisplayElement*>{b, nullptr}));
}

TEST_F(GraphInteraction, MovingTwoSelectedNodesRaisesOneEndMovePerNodeInSelectionOrder) {
  std::vector<TOVDisplayElement*> moved;
  graph->OnEndMoveElement = [&](TOVNetGraph*, TOVDisplayElement* element) { moved.push_back(element); };
  // b is chosen before a, the reverse of the order in which they were made, so the list of
  // finished moves can show that it follows the selection and not the layer.
  QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(125, 25));
  QTest::mouseClick(graph, Qt::LeftButton, Qt::ControlModifier, QPoint(25, 25));
  ASSERT_EQ(graph->SelectedElements(), (std::vector<TOVDisplayElement*>{b, a}));
  EXPECT_FALSE(graph->HorzScrollBar()->Visible());

  // Ctrl keeps both selected on the press that starts the move.
  Drag({25, 25}, {225, 55}, Qt::ControlModifier);
  EXPECT_EQ(moved, (std::vector<TOVDisplayElement*>{b, a}));
  // The cursor travels (200, 30) from a press on a, and both selected nodes shift by that amount.
  // b then ends at x 340, outside the 300 pixel wide graph.
  EXPECT_EQ(a->Position(), (TOVPoint{220, 50}));
  EXPECT_EQ(b->Position(), (TOVPoint{320, 50}));
  // The world extent grew round the moved nodes: the view scrolls now.
  EXPECT_GT(graph->GetBackgroundWidth(), 320);
  EXPECT_TRUE(graph->HorzScrollBar()->Visible());
}

// A move shows in the node's position while the drag runs, so giving it up must put the old
// position back and raise no end-move event. Three ways are tried in turn: cancelling in mid-drag,
// dropping outside the drawing area, and a read-only graph.
TEST_F(GraphInteraction, ACancelledOrReadOnlyMoveLeavesTheNodesWhereTheyWere) {
  std::vector<TOVDisplayElement*> moved;
  graph->OnEndMoveElement = [&](TOVNetGraph*, TOVDisplayElement* element) { moved.push_back(element); };
  Press(25, 25);
  Move(40, 40);
  Move(90, 70);
  EXPECT_EQ(a->Position(), (TOVPoint{85, 65}));  // follows the drag
  CancelDrag();
  EXPECT_EQ(a->Position(), (TOVPoint{20, 20}));
  Release(90, 70);
  // Dropped over a scroll bar: outside the drawing area, so cancelled too.
  graph->SetZoom(3);
  ASSERT_TRUE(graph->VertScrollBar()->Visible());
  // At zoom 3 node a is drawn from 60 to 120, so (65, 65) is inside it. Cursor distances are
  // divided by the zoom: (155, 110) is (90, 45) from the press, hence (30, 15) in the world and a
  // position of (50, 35).
  Press(65, 65);
  Move(80, 80);
  Move(155, 110);
  EXPECT_EQ(a->Position(), (TOVPoint{50, 35}));
  Move(290, 110);
  Release(290, 110);
  EXPECT_EQ(a->Position(), (TOVPoint{20, 20}));
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(graph->ActionMode(), ovngamIdle);

  graph->SetZoom(1);
  graph->SetReadOnly(true);
  Drag({25, 25}, {90, 70});
  EXPECT_EQ(graph->SelectedElements(), std::vector<TOVDisplayElement*>{a});  // presses still select
  EXPECT_EQ(a->Position(), (TOVPoint{20, 20}));
  EXPECT_TRUE(moved.empty());
}

// Draws from a to b, to empty space and back to a, comparing the exact order of events. A link is
// in its layer before it is initialized, and the end event comes only with a drop on a node.
TEST_F(GraphInteraction, ALinkDrawnFromANodeEndsWhereItIsDropped) {
  graph->SetUserActionMode(ovnguamLink);
  std::vector<QString> steps;
  graph->OnNewLink = [&](TOVNodeElement* node, bool& allowed, QString& feature, QString& layer) {
    steps.push_back(node == a ? "new from a" : "new from b");
    allowed = true;
    feature = "Arrow";
    layer = "Links";
  };
  graph->OnAfterConstructionLink = [&](TOVNetGraph*, TOVLinkElement* link) {
    // The start state means that this event comes before the link is tied to its first node; once
    // the press has returned, the link is in the one-node state.
    steps.push_back(link->ConstructionState() == ovlcsStart ? "made" : "made late");
  };
  graph->OnInitializeDisplayElement = [&](TOVDisplayElement* element) {
    steps.push_back(element->Layer() == Layer("Links") ? "initialized in Links" : "initialized");
  };
  graph->OnEndConstructionLink = [&](TOVNetGraph*, TOVLinkElement* link) {
    steps.push_back(link->ToNode() == b ? "ended on b" : link->ToNode() == a ? "ended on a" : "ended");
  };

  // The third drop, (28, 28), is inside a again after the cursor has been out at (45, 45), so the
  // link starts and ends on the same node. A null target stands for a drop on empty space.
  struct Case {
    QPoint drop;
    TOVNodeElement* to;
    std::vector<QString> steps;
  } cases[] = {
      {{125, 25}, b, {"new from a", "made", "initialized in Links", "ended on b"}},
      {{200, 150}, nullptr, {"new from a", "made", "initialized in Links"}},
      {{28, 28}, a, {"new from a", "made", "initialized in Links", "ended on a"}},
  };
  for (const Case& c : cases) {
    steps.clear();
    const int before = Layer("Links")->GetElementCount();
    Press(25, 25);
    ASSERT_EQ(graph->ActionMode(), ovngamLinkConstruction);
    TOVLinkElement* link = graph->LinkInConstruction();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->ConstructionState(), ovlcsOneNode);
    Move(45, 45);
    Move(c.drop.x(), c.drop.y());
    EXPECT_EQ(link->EndPoint(), (TOVPoint{double(c.drop.x()), double(c.drop.y())}));
    Release(c.drop.x(), c.drop.y());
    EXPECT_EQ(graph->ActionMode(), ovngamIdle);
    EXPECT_EQ(steps, c.steps);
    if (c.to) {
      // A finished link is still returned here, so a non-null result does not mean that drawing is
      // going on; the action mode tells that.
      ASSERT_EQ(graph->LinkInConstruction(), link);
      EXPECT_EQ(link->ConstructionState(), ovlcsFinish);
      EXPECT_EQ(link->FromNode(), a);
      EXPECT_EQ(link->ToNode(), c.to);
      EXPECT_EQ(Layer("Links")->GetElementCount(), before + 1);
    } else {
      EXPECT_EQ(graph->LinkInConstruction(), nullptr);
      EXPECT_EQ(Layer("Links")->GetElementCount(), before);
    }
  }
}

// Three presses that must add no link: on a link instead of a node, on a node when the handler
// refuses, and on a node of a read-only graph. The counter separates being refused from not being
// asked.
TEST_F(GraphInteraction, LinkModeStartsNothingOffANodeOrWhenRefused) {
  graph->SetUserActionMode(ovnguamLink);
  TOVLink* existing = Connect(a, b);
  bool allow = false;
  int asked = 0;
  graph->OnNewLink = [&](TOVNodeElement*, bool& allowed, QString& feature, QString& layer) {
    ++asked;
    allowed = allow;
    feature = "Arrow";
    layer = "Links";
  };
  // A press on a link selects it and starts nothing.
  Press(70, 30);
  Release(70, 30);
  EXPECT_EQ(graph->SelectedElements(), std::vector<TOVDisplayElement*>{existing});
  EXPECT_EQ(asked, 0);
  // Refused by the owner, or the graph read-only.
  Press(25, 25);
  Release(25, 25);
  EXPECT_EQ(asked, 1);
  allow = true;
  graph->SetReadOnly(true);
  Press(25, 25);
  Release(25, 25);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(graph->ActionMode(), ovngamIdle);
  EXPECT_EQ(Layer("Links")->GetElementCount(), 1);
}

// The flag is set from within the new-link event, during the press, and applies to the drag that
// this same press would begin. Once that drag is refused the flag is false again, so the next one
// can go through.
TEST_F(GraphInteraction, CancelNextDragRefusesOneDragAndTheLinkWithIt) {
  graph->SetUserActionMode(ovnguamLink);
  bool cancel = true;
  graph->OnNewLink = [&](TOVNodeElement*, bool& allowed, QString& feature, QString& layer) {
    allowed = true;
    feature = "Arrow";
    layer = "Links";
    graph->SetCancelNextDrag(cancel);
  };
  int ended = 0;
  graph->OnEndConstructionLink = [&](TOVNetGraph*, TOVLinkElement*) { ++ended; };
  Drag({25, 25}, {125, 25});
  EXPECT_FALSE(graph->CancelNextDrag());
  EXPECT_EQ(graph->ActionMode(), ovngamIdle);
  EXPECT_EQ(graph->LinkInConstruction(), nullptr);
  EXPECT_EQ(Layer("Links")->GetElementCount(), 0);
  EXPECT_EQ(ended, 0);
  cancel = false;
  Drag({25, 25}, {125, 25});
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Layer("Links")->GetElementCount(), 1);
}

TEST_F(GraphInteraction, NodeModeAsksForANodeAtThePressPointAlsoAfterANodesPopup) {
  graph->SetUserActionMode(ovnguamNode);
  graph->SetZoom(2);
  graph->SetOffset({10, 0});
  int asked = 0;
  graph->OnNewNode = [&](bool& allowed, QString& feature, QString& layer) {
    ++asked;
    allowed = true;
    feature = "Site";
    layer = "Nodes";
  };
  std::vector<TOVDisplayElement*> initialized;
  graph->OnInitializeDisplayElement = [&](TOVDisplayElement* element) { initialized.push_back(element); };
  Press(150, 120);
  Release(150, 120);
  ASSERT_EQ(Layer("Nodes")->GetElementCount(), 3);
  auto* made = dynamic_cast<TOVShapeNode*>(Layer("Nodes")->GetElement(2));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Position(), (TOVPoint{80, 60}));  // (150 + 10) / 2, 120 / 2
  EXPECT_EQ(initialized, std::vector<TOVDisplayElement*>{made});
  EXPECT_EQ(graph->GetSelectedCount(), 0);

  // A right press on a node with a menu: the menu first, then the new node.
  TPopupMenu menu(form.get());
  std::vector<QString> order;
  menu.OnPopup = [&](TObject*) { order.push_back("popup"); };
  graph->OnNewNode = [&](bool& allowed, QString& feature, QString& layer) {
    order.push_back("new node");
    allowed = true;
    feature = "Site";
    layer = "Nodes";
  };
  a->SetPopupMenu(&menu);
  // With zoom 2 and offset (10, 0) node a spans x 30 to 70 and y 40 to 80 in the view. (50, 50) is
  // on it, at ((50 + 10) / 2, 50 / 2) = (30, 25) in the world.
  Press(50, 50, Qt::RightButton);
  Release(50, 50, Qt::RightButton);
  EXPECT_EQ(order, (std::vector<QString>{"popup", "new node"}));
  EXPECT_EQ(menu.PopupComponent(), a);
  EXPECT_EQ(Layer("Nodes")->GetElementCount(), 4);

  graph->SetReadOnly(true);
  Press(200, 150);
  EXPECT_EQ(Layer("Nodes")->GetElementCount(), 4);
  Release(200, 150);
}

// The direction from press to release decides the outcome. The steps build on each other: the
// second runs at the zoom of 5 left by the first, and the last needs the zoom of 1 restored by the
// third.
TEST_F(GraphInteraction, AZoomRectangleZoomsInResetsOrChangesNothingByItsDirection) {
  Background(600, 400);  // 700 x 500 with the blank zone
  graph->SetUserActionMode(ovnguamZoom);
  // A failed ASSERT_EQ leaves only the lambda, which must therefore return nothing. ZoomEnd is in
  // world coordinates, so it is converted back before it is compared with the cursor.
  const auto Zoom = [&](QPoint from, QPoint to) {
    Press(from.x(), from.y());
    ASSERT_EQ(graph->ActionMode(), ovngamZooming);
    Move(to.x(), to.y());
    EXPECT_EQ(IntegerPoint(graph->WorldToView(graph->ZoomEnd())), (TPoint{to.x(), to.y()}));
    Release(to.x(), to.y());
    EXPECT_EQ(graph->ActionMode(), ovngamIdle);
  };

  // Down and right, 60 x 30 at (50, 40): zoom 300 / 60, the corner top-left.
  Zoom({50, 40}, {110, 70});
  // The width asks for 300 / 60 = 5 and the height for 200 / 30, about 6.7. The smaller factor is
  // taken, so the whole rectangle stays in view.
  EXPECT_DOUBLE_EQ(graph->Zoom(), 5);
  const TOVPoint corner = graph->WorldToView({50, 40});
  EXPECT_NEAR(corner.X, 0, 1);
  EXPECT_NEAR(corner.Y, 0, 1);

  // Bottom left to top right: nothing changes.
  const TOVPoint offset = graph->Offset();
  Zoom({40, 150}, {120, 60});
  EXPECT_DOUBLE_EQ(graph->Zoom(), 5);
  EXPECT_EQ(graph->Offset(), offset);

  // Up and left: zoom 1 and the top-left corner.
  Zoom({200, 150}, {100, 60});
  EXPECT_DOUBLE_EQ(graph->Zoom(), 1);
  EXPECT_EQ(graph->HorzScrollBar()->Position(), 0);
  EXPECT_EQ(graph->VertScrollBar()->Position(), 0);
  EXPECT_EQ(graph->Offset(), (TOVPoint{0, 0}));

  // A rectangle so small that the zoom would pass the picture's size: a beep.
  Background(10, 10);  // 110 x 110
  int beeps = 0;
  TMessageBeepHookScope beep([&](uint32_t) { ++beeps; });
  // A 2 x 2 rectangle asks for a zoom of 150 by width and 100 by height. The request is dropped
  // whole and not cut down to a limit: the zoom stays 1.
  Zoom({20, 20}, {22, 22});
  EXPECT_EQ(beeps, 1);
  EXPECT_DOUBLE_EQ(graph->Zoom(), 1);
}

// A press on empty space switches the graph to zoom mode by itself, and the release returns it to
// pointer mode. (50, 40) is such a spot, since on x node a ends at 40 and b starts at 120.
TEST_F(GraphInteraction, AutomaticZoomModeDrawsFromEmptySpaceAndReturnsToPointerMode) {
  Background(600, 400);
  graph->SetAutomaticZoomMode(true);
  Press(50, 40);
  EXPECT_EQ(graph->UserActionMode(), ovnguamZoom);
  EXPECT_EQ(graph->ActionMode(), ovngamZooming);
  Move(110, 70);
  Release(110, 70);
  EXPECT_DOUBLE_EQ(graph->Zoom(), 5);
  EXPECT_EQ(graph->UserActionMode(), ovnguamPointer);
  EXPECT_EQ(graph->SavedUserActionMode(), ovnguamPointer);
  // A press on a node moves it as before.
  graph->SetZoom(1);
  // The zoom rectangle has moved the view. Both bars go back to 0 so that (25, 25) is on node a
  // again, and the ASSERT stops the test if the offset is not zero.
  graph->HorzScrollBar()->SetPosition(0);
  graph->VertScrollBar()->SetPosition(0);
  ASSERT_EQ(graph->Offset(), (TOVPoint{0, 0}));
  Drag({25, 25}, {45, 45});
  EXPECT_EQ(a->Position(), (TOVPoint{40, 40}));
  EXPECT_EQ(graph->UserActionMode(), ovnguamPointer);
}

// Scrolling goes by time while a node is dragged, so the test steps the clock and reads the bar.
// It moves one small change per 100 ms: one after the first 100, three after 300, and one back at
// the left edge.
TEST_F(GraphInteraction, AutoScrollStepsWhileTheDragIsOutsideTheDrawingArea) {
  Background(1200, 900);
  ASSERT_TRUE(graph->HorzScrollBar()->Visible());
  TScrollBar* bar = graph->HorzScrollBar();
  const int step = bar->SmallChange();
  ASSERT_GT(step, 0);
  TDrivenClockScope clock;
  Press(25, 25);
  Move(45, 45);
  Move(270, 45);  // inside, though within 24 pixels of the edge
  clock.Step(300);
  EXPECT_EQ(bar->Position(), 0);
  Move(295, 45);  // over the vertical bar: the drag has left the drawing area
  clock.Step(100);
  EXPECT_EQ(bar->Position(), step);
  clock.Step(200);
  EXPECT_EQ(bar->Position(), 3 * step);
  Move(150, 45);  // back inside: no more scrolling
  clock.Step(300);
  EXPECT_EQ(bar->Position(), 3 * step);
  Move(-3, 45);  // at the left edge
  clock.Step(100);
  EXPECT_EQ(bar->Position(), 2 * step);
  Move(150, 45);
  Release(150, 45);
  clock.Step(300);
  EXPECT_EQ(bar->Position(), 2 * step);
  EXPECT_FALSE(graph->AutoScrollTimer()->Enabled());
}

// The wait is 500 ms on the driven clock: 300 before the sideways move and 199 after it give no
// hint, and one more brings it up. The cursor first goes to empty space so that it enters b from
// outside.
TEST_F(GraphInteraction, AHintShowsAfterTheCursorRestsOnAnElement) {
  TDrivenClockScope clock;
  QString text;
  std::vector<TOVDisplayElement*> produced, constructed;
  graph->OnHintProduction = [&](TOVDisplayElement* element, bool& allowed, int& width, int& height,
                                QString& hintText) {
    produced.push_back(element);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 40);
    allowed = true;
    hintText = text;
  };
  graph->OnHintConstruction = [&](TOVDisplayElement* element, TGraphHintWindow* window) {
    EXPECT_EQ(window, graph->HintWindow());
    EXPECT_TRUE(window->isVisible());
    constructed.push_back(element);
  };
  TGraphHintWindow* hint = graph->HintWindow();

  Move(200, 150);
  Move(124, 24);
  clock.Step(300);
  Move(128, 24);  // horizontal: the wait goes on
  clock.Step(199);
  EXPECT_TRUE(produced.empty());
  clock.Step(1);
  EXPECT_EQ(produced, std::vector<TOVDisplayElement*>{b});
  EXPECT_EQ(constructed, std::vector<TOVDisplayElement*>{b});
  ASSERT_TRUE(hint->isVisible());
  const QPoint cursor = graph->mapToGlobal(QPoint(128, 24));
  EXPECT_EQ(hint->geometry(), QRect(cursor.x(), cursor.y() + 20, 40, 40));
  EXPECT_EQ(graph->HintElement(), b);

  // A press takes it down.
  Press(128, 24);
  EXPECT_FALSE(hint->isVisible());
  Release(128, 24);

  // A move that changes both coordinates starts the wait again; moving off
  // the elements ends it.
  produced.clear();
  Move(25, 25);
  clock.Step(300);
  // This move restarts the wait. 600 ms after entering a there is still no hint, since 300 of them
  // came before the restart; another 200 complete the 500.
  Move(27, 27);
  clock.Step(300);
  EXPECT_TRUE(produced.empty());
  clock.Step(200);
  EXPECT_EQ(produced, std::vector<TOVDisplayElement*>{a});
  Move(200, 150);
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(graph->HintElement(), nullptr);

  // A text gives the window the text's size.
  text = "North site";
  produced.clear();
  Move(26, 26);
  clock.Step(500);
  ASSERT_EQ(produced.size(), 1u);
  // The expected size comes from the window's own measuring, so the test does not depend on the
  // font.
  const TRect rect = hint->CalcHintRect(2000, text, nullptr);
  EXPECT_EQ(hint->size(), QSize(rect.Width(), rect.Height()));
  EXPECT_EQ(hint->Caption(), text);

  // No hint while a button is held.
  Move(200, 150);
  produced.clear();
  Press(125, 25);
  Move(127, 27);
  clock.Step(600);
  Release(127, 27);
  EXPECT_TRUE(produced.empty());
}

// a is an end of ab, so destroying a also destroys ab, and both are in the selection. The deletion
// must not reach an element again after it went with another one. b and c stay, although the
// selected bc joined them.
TEST_F(GraphInteraction, DeletingTheSelectionDestroysEachElementOnce) {
  TOVLink* ab = Connect(a, b);
  TOVShapeNode* c = Site(60, 120);
  TOVLink* bc = Connect(b, c);
  graph->SelectElement(ab);
  graph->SelectElement(a);
  graph->SelectElement(ab);  // listed once
  graph->SelectElement(bc);
  ASSERT_EQ(graph->GetSelectedCount(), 3);
  graph->DeleteAllSelectedItems();
  EXPECT_EQ(graph->GetSelectedCount(), 0);
  EXPECT_EQ(Layer("Links")->GetElementCount(), 0);
  ASSERT_EQ(Layer("Nodes")->GetElementCount(), 2);
  EXPECT_EQ(Layer("Nodes")->GetElement(0), b);
  EXPECT_EQ(Layer("Nodes")->GetElement(1), c);
}

TEST_F(GraphInteraction, IterationsAndHitTestsVisitLayersAndSelectionInOrder) {
  TOVLink* ab = Connect(a, b);
  graph->SelectElement(b);
  graph->SelectElement(ab);
  graph->SelectElement(a);
  std::vector<TOVDisplayElement*> seen;
  graph->IterateAmongSelectedDisplayElement(TOVNodeElement::StaticClass(),
                                            [&](TOVDisplayElement* e, bool&) { seen.push_back(e); });
  EXPECT_EQ(seen, (std::vector<TOVDisplayElement*>{b, a}));
  seen.clear();
  graph->IterateAmongSelectedDisplayElement(TOVDisplayElement::StaticClass(), [&](TOVDisplayElement* e, bool& go) {
    seen.push_back(e);
    go = false;
  });
  EXPECT_EQ(seen, std::vector<TOVDisplayElement*>{b});
  // The layers in list order ("Links" ranks higher); a cleared flag ends the
  // visit after its layer.
  seen.clear();
  // The flag is cleared at ab, the sole element of the first layer, so the nodes in the second are
  // not visited.
  graph->IterateAmongDisplayElement(TOVDisplayElement::StaticClass(),
                                    [&](TOVDisplayElement* e, bool& go) { seen.push_back(e), go = e != ab; });
  EXPECT_EQ(seen, std::vector<TOVDisplayElement*>{ab});

  TOVDisplayElement* element = nullptr;
  TOVLayer* layer = nullptr;
  EXPECT_TRUE(graph->PointInsideElement({25, 25}, TOVNodeElement::StaticClass(), element, layer, true));
  EXPECT_EQ(element, a);
  EXPECT_EQ(layer, Layer("Nodes"));
  EXPECT_TRUE(graph->PointInsideElement({70, 30}, TOVDisplayElement::StaticClass(), element, layer, true));
  EXPECT_EQ(element, ab);
  // element and layer still hold ab and its layer from the call before, so the nulls below show
  // that a failed hit test clears both.
  Layer("Nodes")->SetVisible(false);
  EXPECT_FALSE(graph->PointInsideElement({25, 25}, TOVNodeElement::StaticClass(), element, layer, false));
  EXPECT_EQ(element, nullptr);
  EXPECT_EQ(layer, nullptr);
}

}  // namespace

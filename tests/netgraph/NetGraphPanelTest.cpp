// The graph panel: the view transform, the background with its blank zone,
// the world extent, the scroll bars and the painting, checked by pixels.

#include <gtest/gtest.h>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ScrollBar.h"
#include "tests/netgraph/TestKinds.h"

namespace {

// Drives a 300 x 300 graph control and checks its geometry by numbers and its painting by the
// pixels of a grab. A background picture gets a blank zone around it, and that sum, or a node
// lying further out, gives the world extent. Extent, zoom and control size together decide the
// scroll bars, and the bar positions give the view offset. All of this is state of one graph, so
// later numbers in a test depend on the calls before them. Form and graph are built anew for each
// test.
class NetGraphPanel : public testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 700, 600);
    graph = MakeTestGraph(*form, 0, 0, 300, 300);
  }

  // A picture of that size in one colour with a blue top-left pixel.
  static std::unique_ptr<TBitmap> Picture(int width, int height, TColor color = clRed) {
    auto picture = std::make_unique<TBitmap>(width, height);
    picture->Canvas().Brush.Color = color;
    picture->Canvas().FillRect({0, 0, width, height});
    // The blue pixel marks the picture's own origin, so a test can tell where the picture starts
    // once the blank zone, the zoom and the scrolling have moved it.
    picture->Canvas().Brush.Color = clBlue;
    picture->Canvas().FillRect({0, 0, 1, 1});
    return picture;
  }

  // What the control shows.
  TColor Shown(int x, int y) const { return QColorToColor(QColor(graph->grab().toImage().pixel(x, y))); }

  std::unique_ptr<TForm> form;
  TOVNetGraph* graph = nullptr;
};

TEST_F(NetGraphPanel, WorldAndViewMapThroughZoomAndOffset) {
  graph->SetZoom(2);
  graph->SetOffset({100, 40});
  // The offset counts view pixels, not world units: view = world * zoom - offset, so x is 60 * 2 -
  // 100 = 20 and y is 30 * 2 - 40 = 20. Backwards, (20 + 100) / 2 = 60.
  EXPECT_EQ(graph->WorldToView({60, 30}), (TOVPoint{20, 20}));
  EXPECT_EQ(graph->ViewToWorld({20, 20}), (TOVPoint{60, 30}));
  EXPECT_EQ(graph->WorldLengthToViewLength(7), 14);
  EXPECT_EQ(graph->ViewLengthToWorldLength(7), 3.5);
  // A zoom below the lower limit is raised to 0.01, not refused.
  graph->SetZoom(0.001);
  EXPECT_EQ(graph->Zoom(), 0.01);
  // Halves go to the even neighbour: 2.5 gives 2, 1.5 gives 2 and -3.5 gives -4. Rounding away
  // from zero would give 3 for the first.
  EXPECT_EQ(IntegerPoint({2.5, -3.5}), (TPoint{2, -4}));
  EXPECT_EQ(IntegerPoint({1.5, 0.49}), (TPoint{2, 0}));
}

TEST_F(NetGraphPanel, APictureGetsItsBlankZoneAndResetsZoomAndScrolling) {
  // The zoom has to leave 1 first, or the reset expected below would hold without any reset.
  graph->SetZoom(3);
  const auto picture = Picture(400, 300);
  graph->SetBackgroundImage(picture.get());
  TBitmap* background = graph->GetBackgroundImage();
  // The zone is 50 pixels on each side: 400 + 100 by 300 + 100. The picture therefore covers 50 to
  // 449 across and 50 to 349 down, and the four pixels below sit on either side of those edges.
  EXPECT_EQ(background->Width(), 500);
  EXPECT_EQ(background->Height(), 400);
  const QImage& image = background->Image();
  EXPECT_EQ(QColorToColor(QColor(image.pixel(50, 50))), clBlue);
  EXPECT_EQ(QColorToColor(QColor(image.pixel(49, 49))), clWhite);
  EXPECT_EQ(QColorToColor(QColor(image.pixel(449, 349))), clRed);
  EXPECT_EQ(QColorToColor(QColor(image.pixel(450, 350))), clWhite);
  EXPECT_EQ(graph->Zoom(), 1);
  EXPECT_EQ(graph->HorzScrollBar()->Position(), 0);
  EXPECT_EQ(graph->GetBackgroundWidth(), 500);

  // No picture: no extent, no bars, no offset.
  graph->SetBackgroundImage(nullptr);
  EXPECT_TRUE(graph->GetBackgroundImage()->Empty());
  EXPECT_EQ(graph->GetBackgroundWidth(), 0);
  EXPECT_FALSE(graph->HorzScrollBar()->Visible());
  EXPECT_FALSE(graph->VertScrollBar()->Visible());
  EXPECT_EQ(graph->MaxOffset(), (TOVPoint{0, 0}));
}

TEST_F(NetGraphPanel, NodesBeyondTheBackgroundGrowTheWorldInTheOrderTheyAreVisited) {
  const auto picture = Picture(400, 300);
  graph->SetBackgroundImage(picture.get());
  graph->AddNewLayer("Nodes", 1);
  struct Case {
    double first, second;
    int width;
  } cases[] = {{900, 930, 950}, {930, 900, 980}, {100, 200, 500}};
  // A node past the extent moves it to the node's position plus 50. With 900 first, the width
  // becomes 950 and 930 already fits; with 930 first, it becomes 980 and 900 fits. In the last
  // case both fit in the 500 of the background.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    TTestSquareNode* a = AddNode(*graph, "Nodes", c.first, 10);
    TTestSquareNode* b = AddNode(*graph, "Nodes", c.second, 620.4);
    EXPECT_EQ(graph->GetBackgroundWidth(), c.width);
    // 620.4 + 50 = 670.4, which becomes 670.
    EXPECT_EQ(graph->GetBackgroundHeight(), 670);
    // Both nodes must go before the next case, or their positions would still count towards its
    // extent.
    a->Free();
    b->Free();
  }
}

TEST_F(NetGraphPanel, TheBarsShowWhileTheWorldIsLargerThanTheControl) {
  const auto picture = Picture(400, 300);
  graph->SetBackgroundImage(picture.get());
  // The bars take 20 pixels from each direction: 500 - 280 = 220 and 400 - 280 = 120. The page
  // sizes below use the full 300 instead.
  EXPECT_EQ(graph->MaxOffset(), (TOVPoint{220, 120}));
  TScrollBar* h = graph->HorzScrollBar();
  TScrollBar* v = graph->VertScrollBar();
  EXPECT_TRUE(h->Visible());
  EXPECT_TRUE(v->Visible());
  EXPECT_TRUE(graph->CornerPanel()->Visible());
  EXPECT_EQ(graph->CornerPanel()->BoundsRect(), (TRect{280, 280, 300, 300}));
  EXPECT_EQ(h->BoundsRect(), (TRect{0, 280, 280, 300}));
  EXPECT_EQ(v->BoundsRect(), (TRect{280, 0, 300, 280}));
  // Pages: 16383 * 300 / 500 and 16383 * 300 / 400, rounded, plus one.
  EXPECT_EQ(h->Max(), 16383 - 9831);
  EXPECT_EQ(v->Max(), 16383 - 12288);
  EXPECT_EQ(h->LargeChange(), 9831);
  EXPECT_EQ(v->SmallChange(), 9217);

  // A bar at its maximum shows the far edge.
  h->SetPosition(h->Max());
  v->SetPosition(v->Max() / 2);
  EXPECT_EQ(graph->Offset().X, 220);
  // Half of 4095 is cut to 2047, and 2047 / 4095 * 120 is about 59.985, hence the tolerance.
  EXPECT_NEAR(graph->Offset().Y, 60, 0.02);

  graph->SetBounds(0, 0, 600, 500);
  EXPECT_EQ(graph->MaxOffset(), (TOVPoint{0, 0}));
  EXPECT_FALSE(h->Visible());
  EXPECT_FALSE(v->Visible());
  EXPECT_FALSE(graph->CornerPanel()->Visible());
  EXPECT_EQ(h->Position(), 0);

  // Zoomed in, the same control scrolls again.
  graph->SetZoom(2);
  // The world is now 1000 x 800 view pixels and the area inside the bars 580 x 480, which leaves
  // 420 and 320.
  EXPECT_EQ(graph->MaxOffset(), (TOVPoint{420, 320}));
  EXPECT_TRUE(h->Visible());
}

TEST_F(NetGraphPanel, EqualPagesOfTheTwoBarsAreEachGivenToTheirBar) {
  const auto picture = Picture(300, 300);
  graph->SetBackgroundImage(picture.get());  // 400 x 400 in 300 x 300
  // The page size is one more than the 12288 which the same 300 / 400 ratio takes off the vertical
  // bar's Max in the test above.
  EXPECT_EQ(graph->HorzScrollBar()->PageSize(), 12289);
  EXPECT_EQ(graph->VertScrollBar()->PageSize(), 12289);
}

TEST_F(NetGraphPanel, AControlNoWiderThanItsBarSkipsCropping) {
  const auto picture = Picture(400, 300);
  graph->SetBackgroundImage(picture.get());
  graph->grab();
  const int croppedWidth = graph->CroppedBackground().Width();
  EXPECT_EQ(croppedWidth, 280);
  // The vertical bar alone is 20 wide, so no width is left to crop to. Neither the direct call nor
  // the paint may replace the earlier bitmap.
  graph->SetBounds(0, 0, 20, 300);
  EXPECT_TRUE(graph->VertScrollBar()->Visible());
  graph->CropBackgroundImage();
  graph->grab();
  EXPECT_EQ(graph->CroppedBackground().Width(), croppedWidth);
}

TEST_F(NetGraphPanel, TheBackgroundIsCroppedToTheViewAndStretchedByTheZoom) {
  const auto picture = Picture(400, 300);
  graph->SetBackgroundImage(picture.get());
  EXPECT_EQ(Shown(10, 10), clWhite);  // the blank zone
  EXPECT_EQ(Shown(50, 50), clBlue);
  EXPECT_EQ(Shown(51, 51), clRed);
  graph->SetZoom(2);
  // World pixel 50 covers view pixels 100 and 101 at zoom 2, so red starts at 102.
  EXPECT_EQ(Shown(101, 101), clBlue);
  EXPECT_EQ(Shown(102, 102), clRed);
  graph->VertScrollBar()->SetPosition(graph->VertScrollBar()->Max());
  // The bottom of the world (800 view pixels high) meets the bottom of the
  // area above the bar: its last 100 view pixels are blank.
  EXPECT_EQ(Shown(150, 279 - 100), clRed);
  EXPECT_EQ(Shown(150, 279 - 99), clWhite);
}

TEST_F(NetGraphPanel, RankOneIsDrawnOnTopAndSelectedElementsLastInSelectionOrder) {
  graph->AddNewLayer("Top", 1);
  graph->AddNewLayer("Bottom", 2);
  AddNode(*graph, "Bottom", 10, 10, clRed, 20);
  AddNode(*graph, "Top", 20, 20, clLime, 20);
  EXPECT_EQ(Shown(15, 15), clRed);
  EXPECT_EQ(Shown(25, 25), clLime);
  EXPECT_EQ(Shown(35, 35), clLime);
  EXPECT_EQ(Shown(45, 45), clWhite);

  // Three nodes share one place, so the visible colour tells which was painted last: first the
  // newest, then whichever was selected last.
  TTestSquareNode* x = AddNode(*graph, "Top", 100, 10, clGreen, 20);
  TTestSquareNode* y = AddNode(*graph, "Top", 100, 10, clYellow, 20);
  AddNode(*graph, "Top", 100, 10, clFuchsia, 20);
  EXPECT_EQ(Shown(110, 20), clFuchsia);
  graph->SelectElement(y);
  EXPECT_EQ(Shown(110, 20), clYellow);
  graph->SelectElement(x);
  EXPECT_EQ(Shown(110, 20), clGreen);
  EXPECT_EQ(Shown(100, 10), clBlack);  // the selection marks
  // A selected element in a lower layer stays below the layers above it.
  AddNode(*graph, "Top", 10, 60, clLime, 20);
  TTestSquareNode* under = AddNode(*graph, "Bottom", 10, 60, clRed, 20);
  graph->SelectElement(under);
  EXPECT_EQ(Shown(20, 70), clLime);

  // An invisible layer is not drawn.
  graph->LayerList().GetDisplayLayerByName("Top")->SetVisible(false);
  EXPECT_EQ(Shown(20, 70), clRed);
}

TEST_F(NetGraphPanel, AVisibleGradientCoversTheDrawingAreaUnderTheLayers) {
  const auto picture = Picture(400, 300);
  graph->SetBackgroundImage(picture.get());
  graph->AddNewLayer("Nodes", 1);
  AddNode(*graph, "Nodes", 100, 100, clRed, 20);
  EXPECT_EQ(graph->Gradient()->EndColor(), clTeal);
  graph->Gradient()->SetVisible(true);
  EXPECT_EQ(Shown(150, 279), clWhite);  // the start colour at the bottom of the area
  EXPECT_EQ(Shown(150, 0), clTeal);
  EXPECT_EQ(Shown(105, 105), clRed);
  TOVCustomGradient other(nullptr);
  other.SetStartColor(clNavy);
  graph->SetGradient(&other);
  // The graph's gradient was visible until now; taking over another one brings its hidden state
  // along with its colours.
  EXPECT_FALSE(graph->Gradient()->Visible());
  EXPECT_EQ(graph->Gradient()->StartColor(), clNavy);
}

TEST_F(NetGraphPanel, AnElementThatFailsToPaintStopsThePaintBeforeTheScreenIsCopied) {
  graph->AddNewLayer("Nodes", 1);
  AddNode(*graph, "Nodes", 10, 10, clRed, 20);
  TTestSquareNode* failing = AddNode(*graph, "Nodes", 50, 10, clLime, 20);
  EXPECT_EQ(Shown(15, 15), clRed);
  failing->FailToPaint = true;
  QStringList handled;
  const auto saved = Application().OnException;
  Application().OnException = [&](TObject*, const Exception& e) { handled << e.Message(); };
  const TColor shown = Shown(15, 15);
  // The handler refers to a local list, so the saved one goes back as soon as the single failing
  // grab is done.
  Application().OnException = saved;
  EXPECT_EQ(handled, QStringList{"paint failed"});
  EXPECT_NE(shown, clRed);
  // The buffer holds the paint up to the failing element.
  EXPECT_EQ(QColorToColor(QColor(graph->PaintBuffer().Image().pixel(15, 15))), clRed);
}

}  // namespace

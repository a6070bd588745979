// The tree diagram's content-bound scroll bars, its collapsing, its keys and
// its painting switch, offscreen.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>

#include "charts/OVTree_CMP.h"

namespace {

class TTestTree : public TOVTree {
 public:
  using TOVTree::TOVTree;
  using TOVTree::DoDraw;
};

class OVTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.resize(300, 200);
    tree.show();
  }
  // A root from left to right at the top, sized by hand.
  TTreeNodeShape* Wide(int left, int right, TTreeNodeShape* parent = nullptr) {
    TTreeNodeShape* shape = parent ? parent->AddChild(QStringLiteral("child")) : tree.AddRoot(QStringLiteral("root"));
    shape->AutoSize = false;
    shape->AutoPosition = {false, false};
    shape->ShowCross = tscNever;
    shape->X0 = left, shape->X1 = right, shape->Y0 = 10, shape->Y1 = 30;
    return shape;
  }
  void Draw() { (void)tree.grab(); }

  TTestTree tree{nullptr};
};

TEST_F(OVTreeTest, TheBarsSpanTheDrawnShapesAndMargins) {
  Wide(10, 500);
  Draw();
  EXPECT_EQ(tree.ContentBounds(), QRect(QPoint(7, 8), QPoint(503, 32)));
  TTreeScrollBar& bar = *tree.HorzScrollBar();
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.maximum(), 503);
  EXPECT_EQ(bar.pageStep(), 300);
  EXPECT_FALSE(tree.VertScrollBar()->isVisible());
  // Panned 100 to the left: the content starts at -93, the bar stands there.
  tree.View3DOptions().SetHorizOffset(-100);
  EXPECT_EQ(tree.ContentBounds().left(), -93);
  EXPECT_EQ(tree.HorizOrigin(), -93);
  EXPECT_EQ(bar.value(), 93);
}

TEST_F(OVTreeTest, NoVisibleShapeOrACollapsedBranchHidesTheBar) {
  Draw();
  EXPECT_FALSE(tree.HorzScrollBar()->isVisible());
  EXPECT_FALSE(tree.VertScrollBar()->isVisible());
  EXPECT_EQ(tree.ContentBounds().right(), 3) << "the margin alone";
  TTreeNodeShape* root = Wide(10, 100);
  Wide(10, 600, root);
  Draw();
  EXPECT_TRUE(tree.HorzScrollBar()->isVisible());
  root->Expanded = false;
  Draw();
  EXPECT_FALSE(tree.HorzScrollBar()->isVisible()) << "the only wide shape is collapsed";
  EXPECT_EQ(tree.ContentBounds().right(), 103);
}

TEST_F(OVTreeTest, ScrollRequestsStopAtTheContentAndTheRange) {
  Wide(10, 500);
  Draw();
  TTreeScrollBar* bar = tree.HorzScrollBar();
  const struct {
    int offset;  // the view offset
    int start;   // the bar's position, -1: where the offset put it
    TTreeScrollCode code;
    int position;
  } cases[] = {
      {0, 0, tscLineDown, 5},       // the content reaches the extent: down moves
      {0, 0, tscPageDown, 100},     //
      {0, 0, tscLineUp, 0},         // held at the start
      {0, 0, tscBottom, 503},       //
      {0, 503, tscPageDown, 503},   // held at the end
      {-400, -1, tscLineDown, 393},  // the content ends inside the client: down does not move
      {-400, -1, tscPageDown, 393},  //
      {-400, -1, tscLineUp, 388},    // up does
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("offset %1 start %2 code %3").arg(c.offset).arg(c.start).arg(int(c.code)).toStdString());
    tree.View3DOptions().SetHorizOffset(c.offset);
    if (c.start >= 0) bar->setValue(c.start);
    EXPECT_EQ(tree.GetScrollPosition(bar, c.code), c.position);
  }
  // A request moves the view by its step.
  tree.View3DOptions().SetHorizOffset(0);
  bar->setValue(0);
  tree.Scroll(true, tscPageDown);
  EXPECT_EQ(tree.View3DOptions().HorizOffset, -100);
}

TEST_F(OVTreeTest, DeleteAndF2ReachTheTreeOnlyWhenTheOptionsAllow) {
  TTreeNodeShape* root = Wide(10, 100);
  Wide(10, 50, root);
  tree.Selected = root;
  int edited = 0;
  tree.OnEditShape = [&](TTreeNodeShape*) { ++edited; };
  for (TOVTreeOptions options : {0, ovtoAllowDeleteKey | ovtoAllowEditKey}) {
    SCOPED_TRACE(options);
    tree.Options = options;
    uint16_t f2 = VK_F1 + 1, del = VK_DELETE, right = VK_RIGHT;
    tree.KeyDown(f2, {});
    EXPECT_EQ(edited, options ? 1 : 0);
    const int offset = tree.View3DOptions().HorizOffset;
    tree.KeyDown(right, {});
    EXPECT_EQ(tree.View3DOptions().HorizOffset, offset - TeeScrollSmallInc) << "other keys act";
    tree.KeyDown(del, {});
    EXPECT_EQ(tree.ShapeCount(), options ? 0 : 2);
  }
}

TEST_F(OVTreeTest, ANestedDrawComputesTheBoundsOnceAndPaintingWaitsForTheUpdateCount) {
  Wide(10, 500);
  QImage image(300, 200, QImage::Format_RGB32);
  int draws = 0;
  tree.OnAfterDraw = [&](TObject*) {
    ++draws;
    QPainter nested(&image);
    tree.DoDraw(nested);
  };
  const int before = tree.BoundsUpdates();
  Draw();
  EXPECT_EQ(tree.BoundsUpdates() - before, 1);
  EXPECT_EQ(draws, 1);
  tree.OnAfterDraw = nullptr;

  tree.SetUpdateCount(2);
  EXPECT_FALSE(tree.PaintingAllowed());
  tree.SetUpdateCount(-1);
  EXPECT_EQ(tree.UpdateCount(), 0);
  EXPECT_TRUE(tree.PaintingAllowed());
}

}  // namespace

// The tree-diagram engine: shapes, children and connections, Assign, the
// auto layout and the painting into a rectangle with the view offsets.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "platform/tree/Tree.h"

namespace {

// Builds small trees and checks the links between shapes, the copied properties, the computed
// bounds and the painted pixels. Shapes are added through the tree or through a parent shape, and
// both ways record a connection from parent to child. Bounds follow the current state of the tree,
// so adding or collapsing a shape moves its later siblings.
TEST(Tree, ChildrenMakeConnectionsAndClearEmptiesTheTree) {
  TTree tree(nullptr);
  TTreeNodeShape* root = tree.AddRoot(QStringLiteral("root"));
  TTreeNodeShape* a = root->AddChild(QStringLiteral("a"));
  TTreeNodeShape* b = tree.AddChild(root, QStringLiteral("b"));
  a->AddChild(QStringLiteral("a1"));
  ASSERT_EQ(tree.Roots().size(), 1u);
  EXPECT_EQ(tree.ShapeCount(), 4);
  ASSERT_EQ(tree.ConnectionCount(), 3);
  // Connections count from zero in the order of adding: root to a, root to b, a to a1. The root
  // has none leading to it, so four shapes make three.
  EXPECT_EQ(tree.Connection(1)->FromShape(), root);
  EXPECT_EQ(tree.Connection(1)->ToShape(), b);
  EXPECT_EQ(b->Parent(), root);
  EXPECT_EQ(root->Children(), (std::vector<TTreeNodeShape*>{a, b}));
  tree.Clear();
  EXPECT_EQ(tree.ShapeCount(), 0);
  EXPECT_EQ(tree.ConnectionCount(), 0);
  EXPECT_TRUE(tree.Roots().empty());
}

TEST(Tree, AssignCopiesTheShapeButNotItsPlace) {
  TTree tree(nullptr);
  TTreeNodeShape* source = tree.AddRoot(QStringLiteral("text"));
  source->X0 = 1, source->Y0 = 2, source->X1 = 30, source->Y1 = 40;
  source->AutoSize = false;
  source->Color = clYellow;
  source->Visible = false;
  TTreeNodeShape* target = tree.AddRoot(QString());
  TTreeNodeShape* child = target->AddChild(QStringLiteral("child"));
  target->Assign(*source);
  EXPECT_EQ(target->Text, "text");
  // The corners are copied as well. What the target keeps is its position in the tree, with its
  // own child.
  EXPECT_EQ(QRect(QPoint(target->X0, target->Y0), QPoint(target->X1, target->Y1)), QRect(QPoint(1, 2), QPoint(30, 40)));
  EXPECT_EQ(target->Color, clYellow);
  EXPECT_FALSE(target->Visible);
  EXPECT_FALSE(target->AutoSize);
  EXPECT_EQ(target->Children(), std::vector<TTreeNodeShape*>{child});
}

TEST(Tree, AutoPositionPlacesChildrenBelowTheirParent) {
  TTree tree(nullptr);
  TTreeNodeShape* root = tree.AddRoot(QStringLiteral("root"));
  root->X0 = 10, root->Y0 = 10;
  TTreeNodeShape* first = root->AddChild(QStringLiteral("first"));
  TTreeNodeShape* second = root->AddChild(QStringLiteral("second"));
  // These are copies of the bounds, so s still holds the second child's first position when the
  // last check compares against it.
  const QRect r = root->Bounds(), f = first->Bounds(), s = second->Bounds();
  EXPECT_EQ(f.left(), r.left() + tree.Settings().HorizSpacing);
  EXPECT_GT(f.top(), r.bottom());
  EXPECT_GT(s.top(), f.bottom());
  // A sibling goes below the shown subtree before it; a collapsed one takes only its own room.
  TTreeNodeShape* grandchild = first->AddChild(QStringLiteral("grandchild"));
  EXPECT_GT(second->Bounds().top(), grandchild->Bounds().bottom());
  first->Expanded = false;
  EXPECT_FALSE(grandchild->Shown());
  EXPECT_EQ(second->Bounds().top(), s.top());
}

TEST(Tree, DrawsShapesAtTheirCornersShiftedByTheViewOffsets) {
  TTree tree(nullptr);
  TTreeNodeShape* shape = tree.AddRoot(QString());
  shape->AutoSize = false;
  shape->X0 = 10, shape->Y0 = 10, shape->X1 = 30, shape->Y1 = 30;
  shape->Color = clRed;
  tree.View3DOptions().HorizOffset = 50;
  QImage image(200, 100, QImage::Format_RGB32);
  // Black marks pixels that Draw did not touch, since it paints its own background white. The
  // offset of 50 moves the shape from 10..30 to 60..80, so (70, 20) is red and (20, 20) is
  // background.
  image.fill(Qt::black);
  QPainter painter(&image);
  tree.Draw(painter, QRect(0, 0, 100, 100));
  painter.end();
  EXPECT_EQ(image.pixelColor(70, 20), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
  // Nothing outside the rectangle.
  EXPECT_EQ(image.pixelColor(150, 20), QColor(Qt::black));
}

}  // namespace

// The element kinds: their drawing checked by pixels, their hit tests, and
// what they take from their features.

#include <gtest/gtest.h>

#include "netgraph/OVBitmapNode_CMP.h"
#include "netgraph/OVLink_CMP.h"
#include "netgraph/OVNode_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>

#include "platform/com/Exceptions.h"
#include "platform/vcl/Dialogs.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Spin.h"
#include "tests/netgraph/TestKinds.h"

namespace {

// Creates elements through named features of one graph, paints them straight onto a bitmap of the
// fixture's own and measures the result by colour. Zoom and offset come from the graph, so they
// decide where an element lands on that bitmap and how a view point turns into a world point for a
// hit test. Painting also records the caption size that later hit tests and selection marks use,
// so the order of these calls matters. The editor tests place a feature's editor in a panel and
// check that its controls write back to the feature.
class NodeAndLinkKinds : public testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    graph = MakeTestGraph(*form, 0, 0, 300, 300);
    shapeFeature = AddFeature<TOVShapeNodeDisplayFeature>(form.get(), graph, "Site", "Shape Node");
    bitmapFeature = AddFeature<TOVBitmapNodeDisplayFeature>(form.get(), graph, "Picture", "Bitmap Node");
    AddFeature<TOVNodeDisplayFeature>(form.get(), graph, "Plain", "Node");
    AddFeature<TOVLinkDisplayFeature>(form.get(), graph, "Arrow", "Link");
    canvasBitmap = std::make_unique<TBitmap>(300, 300);
    Clear();
  }

  void Clear() {
    // Paints pile up on the one bitmap, so a test has to clear it before it measures a new paint.
    // The brush stays white afterwards; the pen is left as it was.
    canvasBitmap->Canvas().Brush.Color = clWhite;
    canvasBitmap->Canvas().FillRect({0, 0, 300, 300});
  }
  TCanvas& Canvas() { return canvasBitmap->Canvas(); }
  TColor At(int x, int y) { return QColorToColor(QColor(canvasBitmap->Image().pixel(x, y))); }
  // The smallest rectangle holding every pixel of that colour.
  TRect BoundsOf(TColor color) {
    const QImage& image = canvasBitmap->Image();
    // The rectangle starts inside out, so a colour that is absent gives back {300, 300, 0, 0},
    // which the tests compare with to say that nothing was drawn. Right and bottom are exclusive:
    // a single pixel at (5, 5) gives {5, 5, 6, 6}.
    TRect r{300, 300, 0, 0};
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (QColorToColor(QColor(image.pixel(x, y))) == color)
          r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    return r;
  }

  TOVShapeNode* Shape(double x, double y) {
    // The cast is unchecked and holds only while "Site" names a feature of the shape node kind;
    // the same goes for the two helpers below and their names.
    auto* node = static_cast<TOVShapeNode*>(graph->CreateNodeDisplayFeature("Site"));
    node->SetPosition({x, y});
    return node;
  }
  TOVLink* Link(TOVNodeElement* from, TOVNodeElement* to) {
    auto* link = static_cast<TOVLink*>(graph->CreateLinkDisplayFeature("Arrow"));
    // Both calls are needed in this order. A link that was never started throws when painted, and
    // one that was only started still has a free end.
    link->StartConstruction(from);
    link->EndConstruction(to);
    return link;
  }
  TOVNode* Plain(double x, double y) {
    auto* node = static_cast<TOVNode*>(graph->CreateNodeDisplayFeature("Plain"));
    node->SetPosition({x, y});
    return node;
  }

  std::unique_ptr<TForm> form;
  TOVNetGraph* graph = nullptr;
  TOVShapeNodeDisplayFeature* shapeFeature = nullptr;
  TOVBitmapNodeDisplayFeature* bitmapFeature = nullptr;
  std::unique_ptr<TBitmap> canvasBitmap;
};

TEST_F(NodeAndLinkKinds, KindsAreRegisteredInOrderAndShapeNodesTakeTheirFeaturesLook) {
  const TDisplayElementClassList& kinds = GVDisplayElementClassList();
  // Positions are compared with the first kind's, so kinds registered ahead of it do not disturb
  // the test.
  const int first = kinds.IndexOf("Shape Node");
  ASSERT_GE(first, 0);
  EXPECT_EQ(kinds.IndexOf("Bitmap Node"), first + 1);
  EXPECT_EQ(kinds.IndexOf("Link"), first + 2);
  EXPECT_EQ(kinds.IndexOf("Node"), first + 3);

  TPopupMenu menu(form.get());
  shapeFeature->SetPopupMenu(&menu);
  shapeFeature->SetColor(clRed);
  shapeFeature->SetShape(ovstSquare);
  shapeFeature->SetWidth(40);
  shapeFeature->SetHeight(30);
  // The node takes its look when it is created, so the feature is set up completely before this
  // call.
  TOVShapeNode* node = Shape(0, 0);
  EXPECT_EQ(node->PopupMenu(), &menu);
  EXPECT_EQ(node->Color, clRed);
  EXPECT_EQ(node->Shape, ovstSquare);
  EXPECT_EQ(node->GetWidth(), 40);
  EXPECT_EQ(node->GetHeight(), 30);
  EXPECT_EQ(TOVShapeTypeStr[ovstSquare], "ovstSquare");
  // The menu is a local that ends with this test, while the feature lives until the fixture is
  // torn down, so the feature must let go of it here.
  shapeFeature->SetPopupMenu(nullptr);
}

// Each node kind wants a feature of its own class. The name of the kind is not enough, and a
// feature made for plain nodes is refused by both other kinds.
TEST_F(NodeAndLinkKinds, AFeatureOfAnotherKindIsAnInvalidCast) {
  TOVShapeNode shape(nullptr);
  TOVBitmapNode bitmap(nullptr);
  TOVNodeDisplayFeature other(nullptr);
  EXPECT_THROW(shape.SetDisplayFeature(&other), EInvalidCast);
  EXPECT_THROW(bitmap.SetDisplayFeature(&other), EInvalidCast);
  // A feature naming the kind but of another class.
  AddFeature(form.get(), graph, "Wrong", "Shape Node");
  EXPECT_THROW(graph->CreateNodeDisplayFeature("Wrong"), EInvalidCast);
}

TEST_F(NodeAndLinkKinds, ShapesFillTheirViewSizeByShape) {
  // A circle takes the smaller side as its diameter and is centred in the larger one: 40 x 20
  // leaves (40 - 20) / 2 = 10 on each side, so it starts at 20, not 10. Sizes grow with the zoom:
  // 25 * 2 = 50.
  struct Case {
    int width, height;
    double zoom;
    TOVShapeType shape;
    TRect bounds;
  } const cases[] = {
      {25, 25, 2, ovstCircle, {10, 10, 60, 60}},  // a 50-pixel circle
      {40, 20, 1, ovstCircle, {20, 10, 40, 30}},  // a centred 20-pixel circle
      {40, 20, 1, ovstSquare, {10, 10, 50, 30}},  // the full 40 x 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " zoom " << c.zoom << " shape " << c.shape);
    graph->SetZoom(c.zoom);
    graph->SetOffset({0, 0});
    // Dividing by the zoom puts the corner at view point (10, 10) in every case.
    TOVShapeNode* node = Shape(10 / c.zoom, 10 / c.zoom);
    node->SetWidth(c.width);
    node->SetHeight(c.height);
    node->Shape = c.shape;
    node->Color = clRed;
    node->ShowCaption = false;
    Clear();
    // The outline is drawn with the pen the canvas already has. In another colour it would be left
    // out of the red bounds, which would come out too small.
    Canvas().Pen.Color = clRed;
    node->Paint(Canvas());
    EXPECT_EQ(BoundsOf(clRed), c.bounds);
    // Disabled: silver inside the same outline.
    node->SetEnabled(false);
    // No clearing in between: the silver has to cover the red of the first paint.
    node->Paint(Canvas());
    const TRect& b = c.bounds;
    EXPECT_EQ(At((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2), clSilver);
  }
}

TEST_F(NodeAndLinkKinds, TheCaptionIsCentredUnderTheShapeAndKeepsItsSizeWhenEmptied) {
  TOVShapeNode* node = Shape(50, 50);  // 25 x 25
  node->Caption = "Warehouse";
  node->CaptionColor = clYellow;
  node->Paint(Canvas());
  const TRect caption = BoundsOf(clYellow);
  const int textWidth = Canvas().TextWidth("Warehouse");
  // The shape ends at 50 + 25 = 75 and the caption starts 3 pixels lower. Its centre is 62, the
  // whole part of 50 + 12.5.
  EXPECT_EQ(caption.Top, 75 + 3);
  EXPECT_EQ(caption.Left, 62 - textWidth / 2);
  EXPECT_EQ(caption.Width(), textWidth);
  const TRect rect = node->GetCaptionRect();
  // The caption rectangle is larger than the painted background, by two pixels in width and one in
  // height: its bottom is 78 + height + 1.
  EXPECT_EQ(rect, (TRect{caption.Left, 78, caption.Left + textWidth + 2, 75 + caption.Height() + 4}));

  // Transparent: the text only.
  Clear();
  node->TransparentCaption = true;
  node->Paint(Canvas());
  EXPECT_EQ(BoundsOf(clYellow), (TRect{300, 300, 0, 0}));
  EXPECT_NE(BoundsOf(clBlack).Bottom, 0);
  // Writing without a background must not leave the canvas brush clear for whatever is painted
  // next.
  EXPECT_FALSE(Canvas().Brush.Clear);

  // Emptied: the last measured size stays, for the hit area and the mark.
  node->Caption.clear();
  node->Paint(Canvas());
  EXPECT_EQ(node->GetCaptionRect(), rect);
  // One pixel inside the far corner still hits, though there is no text left to see.
  EXPECT_TRUE(node->PointInside(graph->ViewToWorld({rect.Right - 1.0, rect.Bottom - 1.0})));
  Clear();
  node->PaintSelectionMarks(Canvas());
  EXPECT_EQ(BoundsOf(ColorToRGB(clHighlight)), rect);
  // Switching the caption off, unlike emptying it, takes its mark away as well.
  node->ShowCaption = false;
  Clear();
  node->PaintSelectionMarks(Canvas());
  EXPECT_EQ(BoundsOf(ColorToRGB(clHighlight)), (TRect{300, 300, 0, 0}));
}

TEST_F(NodeAndLinkKinds, TheCaptionIsHitWhereItIsDrawnAtAnyZoomAndScroll) {
  TOVShapeNode* node = Shape(100, 100);
  node->Caption = "Site";
  for (const auto& [zoom, offset] : {std::pair{1.0, TOVPoint{0, 0}}, std::pair{2.0, TOVPoint{120, 90}}}) {
    SCOPED_TRACE(zoom);
    graph->SetZoom(zoom);
    graph->SetOffset(offset);
    // The caption is measured while painting, so its rectangle is read only after a paint at the
    // current zoom and offset.
    node->Paint(Canvas());
    const TRect r = node->GetCaptionRect();
    // The shape's bottom is at world 125: 125 + 3 = 128 at zoom 1, and 125 * 2 - 90 + 3 = 163 at
    // zoom 2 with the offset.
    EXPECT_EQ(r.Top, IntegerPoint(graph->WorldToView({0, 125})).Y + 3);
    EXPECT_TRUE(node->PointInside(graph->ViewToWorld({double(r.Left), double(r.Top)})));
    // Half a pixel inside the right and bottom edges hits, the edges themselves do not, so the hit
    // area is exactly the rectangle's pixels.
    EXPECT_TRUE(node->PointInside(graph->ViewToWorld({r.Right - 0.5, r.Bottom - 0.5})));
    EXPECT_FALSE(node->PointInside(graph->ViewToWorld({double(r.Right), r.Bottom - 0.5})));
    EXPECT_FALSE(node->PointInside(graph->ViewToWorld({r.Right - 0.5, double(r.Bottom)})));
  }
  // The shape itself: left and top inclusive.
  EXPECT_TRUE(node->PointInside({100, 100}));
  EXPECT_FALSE(node->PointInside({125, 110}));
}

TEST_F(NodeAndLinkKinds, ABitmapNodeKeepsItsPictureSizeAtAnyZoom) {
  TBitmap picture(10, 8);
  picture.Canvas().Brush.Color = clRed;
  picture.Canvas().FillRect({0, 0, 10, 8});
  picture.Canvas().Brush.Color = clWhite;  // the transparent colour
  // This pixel is in the bottom left corner. Leaving it out does not change the red bounds, as
  // other red pixels still touch the left column and the bottom row.
  picture.Canvas().FillRect({0, 7, 1, 8});
  bitmapFeature->SetImage(&picture);
  auto* node = static_cast<TOVBitmapNode*>(graph->CreateNodeDisplayFeature("Picture"));
  picture.SetSize(2, 2);  // the node keeps its own copy
  node->SetPosition({10, 10});
  node->Caption = "Plant";
  node->CaptionColor = clYellow;
  graph->SetZoom(2);
  node->Paint(Canvas());
  // Only the position is zoomed: world 10 becomes 20, while the picture stays 10 x 8 pixels.
  EXPECT_EQ(BoundsOf(clRed), (TRect{20, 20, 30, 28}));
  EXPECT_EQ(BoundsOf(clYellow).Top, 28 + 3);
  EXPECT_EQ(node->GetWidth(), 10);
  // A fixed size in pixels shrinks in world units: at zoom 2 the picture covers 5 x 4, from (10,
  // 10) to (15, 14). The links attach at its middle, (12.5, 12).
  EXPECT_TRUE(node->PointInside({14.9, 13.9}));
  EXPECT_FALSE(node->PointInside({15, 12}));
  EXPECT_EQ(node->GetAttachementPoint(ovapTo), (TOVPoint{12.5, 12}));
  node->SetSelected(true);
  node->PaintSelectionMarks(Canvas());
  // Both points lie outside the picture's 20 to 30 by 20 to 28, so the marks stick out around its
  // corners.
  EXPECT_EQ(At(29, 19), clBlack);
  EXPECT_EQ(At(32, 30), clBlack);

  // Disabled with no disabled picture: nothing drawn, nothing hit, the
  // caption still written.
  Clear();
  node->SetEnabled(false);
  node->Paint(Canvas());
  EXPECT_EQ(BoundsOf(clRed), (TRect{300, 300, 0, 0}));
  EXPECT_NE(BoundsOf(clYellow).Bottom, 0);
  EXPECT_FALSE(node->PointInside({10, 10}));
}

TEST_F(NodeAndLinkKinds, APlainNodeIsBlueInABlackFrame) {
  TOVNode* node = Plain(10, 10);
  EXPECT_EQ(node->Width, 20);
  graph->SetZoom(2);
  node->Paint(Canvas());
  // TColor keeps blue in its high byte, so 0xFF0000 is blue. The 20 units become 40 pixels, 20 to
  // 60, and the frame takes one pixel on each side.
  EXPECT_EQ(BoundsOf(TColor(0xFF0000)), (TRect{21, 21, 59, 59}));
  EXPECT_EQ(BoundsOf(clBlack), (TRect{20, 20, 60, 60}));
  EXPECT_TRUE(node->PointInside({10, 10}));
  // The right edge, 10 + 20 = 30, no longer belongs to the node.
  EXPECT_FALSE(node->PointInside({30, 20}));
  EXPECT_EQ(node->GetAttachementPoint(ovapFrom), (TOVPoint{20, 20}));
}

TEST_F(NodeAndLinkKinds, ALinkHasItsArrowAtItsMiddlePointingToTheEnd) {
  TOVNode* from = Plain(0, 90);
  TOVNode* to = Plain(100, 90);  // centres (10, 100) and (110, 100)
  TOVLink* link = Link(from, to);
  link->SetColor(clRed);
  link->SetPenWidth(1);
  link->Paint(Canvas());
  // The line, and a 5-pixel arrow behind the middle, 6 pixels wide.
  EXPECT_EQ(At(30, 100), clRed);
  EXPECT_EQ(At(30, 102), clWhite);
  // The middle of the link is at x = 60, so the arrow runs from 55 to its tip at 60 and reaches 3
  // pixels to either side of y = 100, with 97 as its top row. (56, 99) lies in its wide part, (62,
  // 98) beyond the tip.
  EXPECT_EQ(BoundsOf(clRed).Top, 97);
  EXPECT_EQ(At(56, 99), clRed);
  EXPECT_EQ(At(62, 98), clWhite);
  // The link's red must not stay in the pen of a canvas that other elements share.
  EXPECT_EQ(Canvas().Pen.Color, clBlack);

  // Under 5 pixels: a line and no arrow.
  Clear();
  // The end's centre moves to (14, 100), which leaves a length of 4.
  to->SetPosition({4, 90});
  link->Paint(Canvas());
  EXPECT_EQ(BoundsOf(clRed).Top, 100);

  // Selected: marks at both ends.
  Clear();
  to->SetPosition({100, 90});
  link->SetSelected(true);
  link->PaintSelectionMarks(Canvas());
  // Each mark reaches 3 pixels around its end: 10 - 3 = 7 on the left and 110 + 3 = 113 on the
  // right. The line itself is not part of the marks, so the middle stays white.
  EXPECT_EQ(BoundsOf(clBlack), (TRect{7, 97, 113, 103}));
  EXPECT_EQ(At(60, 100), clWhite);
}

TEST_F(NodeAndLinkKinds, ALinkIsHitWithinFivePixelsOfItsSegment) {
  TOVNode* from = Plain(0, 90);
  TOVNode* to = Plain(100, 90);
  TOVLink* link = Link(from, to);
  graph->SetZoom(2);  // view: (20, 200) to (220, 200)
  // The distance is measured in view pixels and 5 still counts, so at zoom 2 it is only 2.5 world
  // units. It applies beyond the ends too: 20 - 5 = 15 hits and 14 does not.
  struct Case {
    double x, y;
    bool hit;
  } const cases[] = {
      {120, 205, true}, {120, 195, true}, {120, 206, false}, {120, 194, false},
      {15, 200, true},  {225, 200, true}, {14, 200, false},  {226, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(link->PointInside(graph->ViewToWorld({c.x, c.y})), c.hit);
  }
  // A link to its own start node has no length and is never hit.
  EXPECT_FALSE(Link(from, from)->PointInside(from->GetAttachementPoint(ovapTo)));
}

TEST_F(NodeAndLinkKinds, ALinkNotYetStartedCannotBePainted) {
  auto* link = static_cast<TOVLink*>(graph->CreateLinkDisplayFeature("Arrow"));
  try {
    link->Paint(Canvas());
    FAIL() << "painted";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "paint when ovlcsStart");
  }
  EXPECT_THROW(link->PaintSelectionMarks(Canvas()), Exception);
  // A hit test on a link without ends answers no instead of throwing as the paint does.
  EXPECT_FALSE(link->PointInside({0, 0}));
  // Under construction: drawn to the free end.
  link->StartConstruction(Plain(0, 0));
  link->SetEndPoint({50, 10});
  link->SetColor(clRed);
  link->Paint(Canvas());
  EXPECT_EQ(At(30, 10), clRed);
}

TEST_F(NodeAndLinkKinds, TheShapeEditorSetsColorAndShape) {
  auto* host = new TPanel(form.get(), form.get());
  // The editor takes over the width of its host, so the host gets its size before the editor is
  // shown.
  host->SetBounds(0, 0, 240, 90);
  shapeFeature->SetColor(clRed);
  shapeFeature->ShowDisplayFeatureEditor(form.get(), host);
  TOVShapeNodeDisplayFeatureEditorForm* editor = shapeFeature->Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Owner(), form.get());
  EXPECT_EQ(editor->Width(), 240);
  EXPECT_EQ(editor->ShapeCombo()->Items().Count(), 0);  // filled by AdjustEditorControls
  shapeFeature->AdjustEditorControls();
  EXPECT_EQ(editor->ShapeCombo()->Text(), "ovstCircle");
  EXPECT_EQ(editor->ColorSwatch()->Color(), clRed);

  // The user picks the second item.
  editor->ShapeCombo()->setCurrentIndex(1);
  // In Qt, setCurrentIndex does not emit activated, which reports a choice by the user, so the
  // signal is sent by hand.
  emit editor->ShapeCombo()->activated(1);
  EXPECT_EQ(shapeFeature->Shape(), ovstSquare);

  TColor offered = clNone;
  int answer = mrCancel;
  // The hook stands in for the user and reads the answer at each call. It sets lime even when it
  // cancels, so an unchanged red shows that the answer decides and not the colour left in the
  // dialog.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    auto* colors = qobject_cast<QColorDialog*>(dialog.Window);
    offered = QColorToColor(colors->currentColor());
    colors->setCurrentColor(ColorToQColor(clLime));
    return answer;
  });
  editor->PickColor();  // cancelled: nothing changes
  EXPECT_EQ(offered, clRed);
  EXPECT_EQ(shapeFeature->Color(), clRed);
  answer = mrOk;
  editor->PickColor();
  EXPECT_EQ(shapeFeature->Color(), clLime);
  EXPECT_EQ(editor->ColorSwatch()->Color(), clLime);

  shapeFeature->HideDisplayFeatureEditor();
  EXPECT_EQ(shapeFeature->Editor(), nullptr);
  shapeFeature->AdjustEditorControls();  // no editor: nothing happens
}

TEST_F(NodeAndLinkKinds, ThePlainNodeEditorWritesTheDefaultSize) {
  auto* host = new TPanel(form.get(), form.get());
  host->SetBounds(0, 0, 200, 80);
  // The fixture adds "Plain" as its third feature, so index 4 counts two features placed ahead of
  // the fixture's own. The cast is unchecked and depends on that order.
  auto* feature = static_cast<TOVNodeDisplayFeature*>(graph->DisplayFeatures()[4]);
  feature->SetDefWidth(30);
  feature->ShowDisplayFeatureEditor(form.get(), host);
  TOVNodeDisplayFeatureEditorForm* editor = feature->Editor();
  ASSERT_NE(editor, nullptr);
  // The current size is there as soon as the editor is shown; the shape editor's combo box needs
  // AdjustEditorControls first.
  EXPECT_EQ(editor->WidthEdit()->Value(), 30);
  editor->WidthEdit()->SetValue(45);
  editor->HeightEdit()->SetValue(12);
  EXPECT_EQ(feature->DefWidth(), 45);
  EXPECT_EQ(feature->DefHeight(), 12);
  // Destroying the editor's owner leaves the feature without one.
  delete editor;
  EXPECT_EQ(feature->Editor(), nullptr);
}

TEST_F(NodeAndLinkKinds, TheBitmapEditorLoadsAndClearsThePictureItsRadioButtonsChoose) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Each picture gets a width of its own, 12 and 5 here and 3 for the red one, so a width is
  // enough to tell which picture a feature or the preview holds.
  const auto picture = [&](const QString& name, int width, TColor color) {
    QImage image(width, 8, QImage::Format_RGB32);
    image.fill(ColorToQColor(color));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
  };
  const QString green = picture("green.png", 12, clGreen);
  const QString gray = picture("gray.bmp", 5, clGray);
  const QString bad = dir.filePath("notes.png");
  {
    // The inner block closes the file, so its text is on disk before the editor tries to read it.
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture");
  }
  TBitmap red(3, 3);
  red.Canvas().Brush.Color = clRed;
  red.Canvas().FillRect({0, 0, 3, 3});
  bitmapFeature->SetImage(&red);

  auto* host = new TPanel(form.get(), form.get());
  host->SetBounds(0, 0, 220, 140);
  bitmapFeature->ShowDisplayFeatureEditor(form.get(), host);
  TOVBitmapNodeDisplayFeatureEditorForm* editor = bitmapFeature->Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Width(), 220);
  EXPECT_TRUE(editor->Preview()->Center());
  EXPECT_EQ(editor->Preview()->Picture().size(), QSize(3, 3));  // the feature's Image
  EXPECT_TRUE(editor->EnabledButton()->Checked());

  QString chosen;
  QStringList filters;
  int answer = mrOk;
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog.Window);
    EXPECT_NE(files, nullptr);
    // Cancelling for any other dialog keeps the lines below from using a null pointer.
    if (!files) return mrCancel;
    filters = files->nameFilters();
    files->selectFile(chosen);
    return answer;
  });
  chosen = green;
  editor->LoadButton()->Click();
  // Metafiles are not offered: Qt cannot read them.
  ASSERT_EQ(filters.size(), 4);
  EXPECT_TRUE(filters[0].startsWith("All ") && filters[0].endsWith("(*.bmp *.ico *.png)")) << filters[0].toStdString();
  EXPECT_FALSE(filters.join(' ').contains("emf"));
  EXPECT_EQ(bitmapFeature->Image()->Width(), 12);
  EXPECT_EQ(QColorToColor(bitmapFeature->Image()->Image().pixelColor(0, 0)), clGreen);
  EXPECT_EQ(editor->Preview()->Picture().width(), 12);
  // Loading reaches only the picture whose radio button is checked, here the enabled one.
  EXPECT_TRUE(bitmapFeature->DisabledImage()->Empty());

  editor->DisabledButton()->SetChecked(true);
  EXPECT_TRUE(editor->Preview()->Picture().isNull());  // the disabled picture, empty
  chosen = gray;
  editor->LoadButton()->Click();
  EXPECT_EQ(bitmapFeature->DisabledImage()->Width(), 5);
  EXPECT_EQ(bitmapFeature->Image()->Width(), 12);
  // Cancelled, or a file that is no picture: nothing changes.
  answer = mrCancel;
  // The file chosen is a readable one, so only the cancelled answer can be what keeps the gray
  // picture.
  chosen = green;
  editor->Load();
  answer = mrOk;
  chosen = bad;
  // A failed load has to leave both the feature and the preview on the picture they had, 5 wide.
  EXPECT_THROW(editor->Load(), EInvalidGraphic);
  EXPECT_EQ(bitmapFeature->DisabledImage()->Width(), 5);
  EXPECT_EQ(editor->Preview()->Picture().width(), 5);

  editor->ClearButton()->Click();
  EXPECT_TRUE(bitmapFeature->DisabledImage()->Empty());
  EXPECT_TRUE(editor->Preview()->Picture().isNull());
  EXPECT_EQ(bitmapFeature->Image()->Width(), 12);
  // Going back shows the enabled picture, which clearing the disabled one did not touch.
  editor->EnabledButton()->SetChecked(true);
  EXPECT_EQ(editor->Preview()->Picture().width(), 12);
  editor->ClearButton()->Click();
  EXPECT_TRUE(bitmapFeature->Image()->Empty());

  bitmapFeature->HideDisplayFeatureEditor();
  EXPECT_EQ(bitmapFeature->Editor(), nullptr);
}

}  // namespace

/*
 * Checks panel controls by sending them mouse events and reading back their bounds, colours and
 * painted pixels. The cases build their controls on a Host, a shown 300 x 200 form from which many
 * of the expected sizes follow. SendMouse delivers one event, Click and Drag string such events
 * together, and since delivery is synchronous the outcome can be read right after the call.
 * Painting is checked on grabbed pictures, with colours chosen so that a background showing
 * through differs from what the control draws itself.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVOneLineGroupBox_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/extras/RzPanel.h"

namespace {

// button is the one that changes and buttons the ones held after the event, so a release passes
// the left button first and no button second. sendEvent runs the handlers before it returns and
// does not take the event over, so a local object will do.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

// Presses the left button on widget, moves it by delta and lets go.
void Drag(QWidget* widget, QPoint delta, const std::function<void()>& whileDragging = {}) {
  const QPoint start(2, 2);
  SendMouse(widget, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  // The point is in the widget's own coordinates and may lie far outside it; it arrives all the
  // same, because the event is sent straight to the widget.
  SendMouse(widget, QEvent::MouseMove, start + delta, Qt::NoButton, Qt::LeftButton);
  // Runs between move and release, while whatever the control shows during a drag is still there.
  if (whileDragging) whileDragging();
  SendMouse(widget, QEvent::MouseButtonRelease, start + delta, Qt::LeftButton, Qt::NoButton);
}

void Click(QWidget* widget) {
  SendMouse(widget, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, QPoint(1, 1), Qt::LeftButton, Qt::NoButton);
}

// A shown form of 300 x 200 pixels.
struct Host {
  // A member rather than a heap object: leaving the test or the loop body destroys the form
  // together with the controls it owns.
  TForm form{nullptr};
  Host() {
    form.SetBounds(0, 0, 300, 200);
    form.show();
  }
};

// delta moves the mouse along the axis the tool is sized in, and expected is the size after that,
// starting from 50.
struct GripCase {
  TAlign align;
  int delta;
  int expected;
};

}  // namespace

TEST(AppletToolTest, TheGripResizesTheToolWithinItsLimits) {
  // At the left and top the size grows with the movement, at the right and bottom against it: 50 +
  // 30 and 50 - (-30) both give 80. The limits differ by side. The smallest size is 14 at the left
  // and 4 elsewhere; the largest is 300 - 4 = 296 across, 200 - 10 = 190 at the bottom, and none
  // at the top.
  const GripCase cases[] = {
      {alLeft, 30, 80},    {alLeft, -100, 14},   {alLeft, 1000, 296},    // wider than the parent: client - 4
      {alRight, -30, 80},  {alRight, 100, 4},    {alRight, -1000, 296},
      {alTop, 30, 80},     {alTop, -100, 4},     {alTop, 1000, 1050},    // no upper limit
      {alBottom, -30, 80}, {alBottom, 100, 4},   {alBottom, -1000, 190}, // past the top: client - 10
  };
  for (const GripCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "align " << c.align << " delta " << c.delta);
    Host host;
    auto* tool = new TOVAppletTool(&host.form, &host.form);
    tool->SetAlign(c.align);
    // Comes after SetAlign. The alignment rules the extent along the edge, so of the two values
    // only the one across it counts, and only that one is checked.
    tool->SetBounds(0, 0, 50, 50);
    int resizes = 0;
    tool->OnResize = [&](TObject*) { ++resizes; };
    const bool horizontal = c.align == alLeft || c.align == alRight;
    Drag(tool->Splitter(), horizontal ? QPoint(c.delta, 0) : QPoint(0, c.delta));
    EXPECT_EQ(horizontal ? tool->Width() : tool->Height(), c.expected);
    EXPECT_EQ(horizontal ? tool->UserWidth() : tool->UserHeight(), c.expected);
    EXPECT_GE(resizes, 1);
    EXPECT_FALSE(tool->Splitter()->Dragging());
  }
}

TEST(AppletToolTest, TheGripSitsOnTheInnerEdge) {
  struct Case {
    TAlign tool, grip;
    Qt::CursorShape cursor;
  };
  const Case cases[] = {{alTop, alBottom, Qt::SplitVCursor},
                        {alBottom, alTop, Qt::SplitVCursor},
                        {alLeft, alRight, Qt::SplitHCursor},
                        {alRight, alLeft, Qt::SplitHCursor}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "align " << c.tool);
    Host host;
    auto* tool = new TOVAppletTool(&host.form, &host.form);
    tool->SetAlign(c.tool);
    TSplitterPanel* grip = tool->Splitter();
    EXPECT_EQ(grip->Align(), c.grip);
    EXPECT_EQ(grip->cursor().shape(), c.cursor);
    EXPECT_EQ(grip->Color(), tool->Color());
    // The grip lies inside the tool, so its place is reckoned from the tool's client area: a strip
    // 4 pixels thick along the edge opposite the tool's own alignment.
    const TRect client = tool->ClientRect();
    const TRect g = grip->BoundsRect();
    switch (c.grip) {
      case alBottom: EXPECT_EQ(g, (TRect{client.Left, client.Bottom - 4, client.Right, client.Bottom})); break;
      case alTop: EXPECT_EQ(g, (TRect{client.Left, client.Top, client.Right, client.Top + 4})); break;
      case alRight: EXPECT_EQ(g, (TRect{client.Right - 4, client.Top, client.Right, client.Bottom})); break;
      default: EXPECT_EQ(g, (TRect{client.Left, client.Top, client.Left + 4, client.Bottom})); break;
    }
  }
}

TEST(AppletToolTest, ALineShowsWhereTheEdgeGoesWhileDragging) {
  Host host;
  auto* tool = new TOVAppletTool(&host.form, &host.form);
  tool->SetWidth(50);
  // Taken before the drag and relative to the tool. Adding the tool's position turns it into form
  // coordinates, in which the line is placed.
  const QRect grip = tool->Splitter()->geometry();
  bool seen = false;
  Drag(tool->Splitter(), QPoint(30, 0), [&] {
    auto* line = host.form.findChild<QWidget*>("DragLine");
    // In a lambda this leaves the lambda only, not the test. That is why seen is set at its very
    // end and checked after the drag.
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->geometry(), grip.translated(tool->pos() + QPoint(30, 0)));
    EXPECT_EQ(tool->Splitter()->Color(), clBlack);
    EXPECT_EQ(tool->Width(), 50);  // the tool changes only when the button is let go
    seen = true;
  });
  EXPECT_TRUE(seen);
  EXPECT_FALSE(host.form.findChild<QWidget*>("DragLine"));
  EXPECT_EQ(tool->Splitter()->Color(), tool->Color());
}

TEST(AppletToolTest, TellsOfTheMouseComingAndGoing) {
  Host host;
  auto* tool = new TOVAppletTool(&host.form, &host.form);
  QStringList log;
  tool->OnMouseEnter = [&](TObject*) { log << "enter"; };
  tool->OnMouseLeave = [&](TObject*) { log << "leave"; };
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(tool->mapToGlobal(QPoint(5, 5))));
  QCoreApplication::sendEvent(tool, &enter);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(tool, &leave);
  EXPECT_EQ(log, QStringList({"enter", "leave"}));
}

TEST(AppletToolTest, SizeableShowsOrHidesTheGrip) {
  Host host;
  auto* tool = new TOVAppletTool(&host.form, &host.form);
  EXPECT_TRUE(tool->Sizeable());
  // isHidden looks at the grip's own flag. isVisible would also be false whenever the tool is
  // hidden and could not tell the two apart further down.
  EXPECT_FALSE(tool->Splitter()->isHidden());
  tool->SetSizeable(false);
  EXPECT_TRUE(tool->Splitter()->isHidden());

  // On a hidden tool the grip stays hidden until the grip is laid out again.
  tool->SetVisible(false);
  tool->SetSizeable(true);
  EXPECT_TRUE(tool->Splitter()->isHidden());
  // Laying out the grip clears its hidden flag even though the tool itself is still hidden.
  tool->InitializeSlitter();
  EXPECT_FALSE(tool->Splitter()->isHidden());
}

TEST(AppletHostPanelTest, FillsItsParentWithoutBorder) {
  Host host;
  auto* panel = new TOVAppletHostPanel(&host.form, &host.form);
  EXPECT_EQ(panel->BoundsRect(), (TRect{0, 0, 300, 200}));
  // Equal to the bounds, so no border takes room from the client area.
  EXPECT_EQ(panel->ClientRect(), (TRect{0, 0, 300, 200}));
}

TEST(ShrinkPanelTest, ClickingTheTitleOrTheArrowFoldsAndOpensThePanel) {
  struct Case {
    const char* name;
    TAlign align;
    TBevelCut bevel;
    int shrunk;
  };
  // Folded, the panel keeps its title of 20 pixels, and a raised bevel adds one: 21 with it, 20
  // without.
  const Case cases[] = {{"top", alTop, bvRaised, 21}, {"bottom with bevel", alBottom, bvRaised, 21},
                        {"bottom without bevel", alBottom, bvNone, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    auto* panel = new TOVShrinkPanel(&host.form, &host.form);
    panel->SetAlign(c.align);
    panel->SetBevelOuter(c.bevel);
    // The height to come back to. The panel has to keep it while folded, since the second click
    // restores 100 from it.
    panel->SetHeight(100);
    EXPECT_EQ(panel->Arrow()->Picture(), panel->GlyphOpen());

    Click(panel->TitlePanel());
    EXPECT_TRUE(panel->Shrinked());
    EXPECT_EQ(panel->Height(), c.shrunk);
    EXPECT_EQ(panel->Arrow()->Picture(), panel->GlyphClose());

    Click(panel->Arrow());
    EXPECT_FALSE(panel->Shrinked());
    EXPECT_EQ(panel->Height(), 100);
    EXPECT_EQ(panel->Arrow()->Picture(), panel->GlyphOpen());
  }
}

TEST(ShrinkPanelTest, AClientAlignedPanelNeitherFoldsNorShowsAnArrow) {
  Host host;
  auto* panel = new TOVShrinkPanel(&host.form, &host.form);
  panel->SetAlign(alClient);
  EXPECT_TRUE(panel->Arrow()->isHidden());
  Click(panel->TitlePanel());
  EXPECT_FALSE(panel->Shrinked());
  EXPECT_EQ(panel->Height(), 200);
  panel->SetAlign(alTop);  // hidden for good
  // A new picture for the arrow must not bring it back either.
  panel->SetGlyphOpen(panel->GlyphClose());
  EXPECT_TRUE(panel->Arrow()->isHidden());
}

TEST(ShrinkPanelTest, TitleHeightAndGlyphs) {
  Host host;
  auto* panel = new TOVShrinkPanel(&host.form, &host.form);
  EXPECT_EQ(panel->Caption(), " ");
  EXPECT_EQ(panel->TitlePanel()->Height(), 20);
  panel->SetTitle("Filters");
  EXPECT_EQ(panel->TitlePanel()->Caption(), "Filters");
  panel->SetTitlePanelHeight(30);
  EXPECT_EQ(panel->TitlePanel()->Height(), 30);

  // The glyphs: 14 x 9 triangles on silver, the closed one pointing down
  // with its black base at the top, the open one with its base at the bottom.
  for (const QImage* glyph : {&panel->GlyphClose(), &panel->GlyphOpen()}) {
    ASSERT_EQ(glyph->size(), QSize(14, 9));
    EXPECT_EQ(glyph->pixelColor(0, 0), QColor(192, 192, 192));
  }
  // Rows 1 and 7 lie just inside the upper and lower edge of the 9 rows. Black at the top in one
  // glyph and silver there in the other tells the two directions apart.
  EXPECT_EQ(panel->GlyphClose().pixelColor(6, 1), QColor(Qt::black));
  EXPECT_EQ(panel->GlyphOpen().pixelColor(6, 1), QColor(192, 192, 192));
  EXPECT_EQ(panel->GlyphOpen().pixelColor(6, 7), QColor(Qt::white));
  EXPECT_EQ(panel->Arrow()->Width(), 14);
}

TEST(ShrinkPanelTest, TheArrowLeavesOutItsSilverBackground) {
  Host host;
  auto* panel = new TOVShrinkPanel(&host.form, &host.form);
  panel->SetAlign(alTop);
  // Blue occurs in neither glyph, so a blue pixel inside the arrow can come only from the title
  // panel behind it.
  panel->TitlePanel()->SetColor(clBlue);
  for (bool shrinked : {false, true}) {
    SCOPED_TRACE(shrinked ? "shrunk" : "open");
    panel->SetShrinked(shrinked);
    const QImage& glyph = shrinked ? panel->GlyphClose() : panel->GlyphOpen();
    const TImage* arrow = panel->Arrow();
    const QImage strip = panel->TitlePanel()->grab().toImage();
    // The glyph is centred in the arrow, whose position is relative to the title panel, the widget
    // that was grabbed.
    const QPoint origin = arrow->pos() + QPoint((arrow->width() - glyph.width()) / 2, (arrow->height() - glyph.height()) / 2);
    int edgePixels = 0;
    for (int y = 0; y < glyph.height(); ++y)
      for (int x = 0; x < glyph.width(); ++x) {
        const QColor pixel = glyph.pixelColor(x, y);
        const bool background = pixel == QColor(192, 192, 192);
        // Counts the pixels that are not silver. Without the check after the loops, a glyph of
        // nothing but background would pass.
        edgePixels += !background;
        ASSERT_EQ(strip.pixelColor(origin + QPoint(x, y)), background ? QColor(Qt::blue) : pixel) << x << "," << y;
      }
    EXPECT_GT(edgePixels, 10);  // the triangle itself is drawn
  }
}

TEST(OneLineGroupBoxTest, ChildrenStartBelowTheCaptionLine) {
  Host host;
  auto* box = new TOVOneLineGroupBox(&host.form, &host.form);
  EXPECT_EQ(box->BorderOuter(), fsGroove);
  box->SetBounds(10, 10, 200, 150);
  QFont font = box->font();
  // A size in pixels makes the line height 12 on any screen; a size in points would depend on the
  // resolution.
  font.setPixelSize(12);
  box->setFont(font);
  auto* child = new TPanel(&host.form, box);
  child->SetHeight(20);
  child->SetAlign(alTop);
  // Inside the 2-pixel groove and one line of text height below the top.
  EXPECT_EQ(child->BoundsRect(), (TRect{2, 2 + 12, 198, 2 + 12 + 20}));

  font.setPixelSize(20);
  // Changing the font alone has to move the child, from 14 to 22, without another call to align
  // it.
  box->setFont(font);
  EXPECT_EQ(child->Top(), 2 + 20);
}

TEST(OneLineGroupBoxTest, TheCaptionHidesTheFrameLine) {
  Host host;
  auto* box = new TOVOneLineGroupBox(&host.form, &host.form);
  box->SetBounds(0, 0, 200, 100);
  QFont font = box->font();
  font.setPixelSize(16);
  box->setFont(font);
  // The frame's upper line runs through the middle of the text line: for 16 pixels that is row 7.
  const int lineY = 16 / 2 - 1;
  const QColor background = ColorToQColor(box->Color());

  // Without a caption the frame runs through; blanks show the gap a text leaves.
  for (const QString& caption : {QString(), QStringLiteral("      ")}) {
    SCOPED_TRACE(caption.isEmpty() ? "no caption" : "caption");
    box->SetCaption(caption);
    const QImage image = box->grab().toImage();
    EXPECT_EQ(image.pixelColor(10, lineY) == background, !caption.isEmpty());
    EXPECT_NE(image.pixelColor(150, lineY), background);
    EXPECT_EQ(image.pixelColor(100, 50), background);
  }
}

TEST(RzPanelTest, ACaptionThatEqualsTheNameFollowsIt) {
  Host host;
  auto* panel = new TRzPanel(&host.form, &host.form);
  EXPECT_EQ(panel->BoundsRect(), (TRect{0, 0, 185, 41}));
  struct Step {
    const char* caption;  // set before the name, unless null
    const char* name;
    const char* expected;
  };
  // The steps build on each other, so their order counts. SetName compares the caption with the
  // old name: "Fixed" differs from "Options" and stays, while "Third" equals the name given in the
  // step before and becomes "Fourth".
  const Step steps[] = {
      {nullptr, "Filters", "Filters"},  // an empty caption equals the empty name
      {nullptr, "Options", "Options"},
      {"Fixed", "Third", "Fixed"},      // a caption of its own stays
      {"Third", "Fourth", "Fourth"},    // until it equals the name again
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.caption) panel->SetCaption(step.caption);
    panel->SetName(step.name);
    EXPECT_EQ(panel->Caption(), step.expected);
  }
}

TEST(ImageTest, PaintsItsColourUnlessTransparent) {
  Host host;
  auto* back = new TPanel(&host.form, &host.form);
  // A bevel would paint over the outermost pixels, and the picture's first row and column are
  // checked there.
  back->SetBevelOuter(bvNone);
  back->SetColor(clBlue);
  back->SetBounds(0, 0, 200, 200);
  // A transparent image leaves out the colour of the bottom-left pixel.
  QImage picture(4, 4, QImage::Format_RGB32);
  // Pixel (0, 3) is the bottom-left one and sets the colour to leave out. (2, 0) has the same
  // colour elsewhere, which shows that the colour counts and not the position.
  picture.fill(Qt::green);
  picture.setPixelColor(0, 3, Qt::yellow);
  picture.setPixelColor(2, 0, Qt::yellow);
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    auto* image = new TImage(back, back);
    EXPECT_EQ(image->BoundsRect(), (TRect{0, 0, 105, 105}));
    image->SetColor(clRed);
    image->SetTransparent(transparent);
    image->SetPicture(picture);
    // Grabs the panel and not the image, so that transparent places show the blue behind. (50, 50)
    // is inside the 105-pixel image but outside the 4 x 4 picture; (150, 150) is outside both.
    const QImage shot = back->grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::green));
    for (QPoint yellow : {QPoint(0, 3), QPoint(2, 0)})
      EXPECT_EQ(shot.pixelColor(yellow), transparent ? QColor(Qt::blue) : QColor(Qt::yellow));
    EXPECT_EQ(shot.pixelColor(50, 50), transparent ? QColor(Qt::blue) : QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(150, 150), QColor(Qt::blue));
    // Otherwise the opaque image would still lie on the panel behind the transparent one of the
    // next round.
    image->Free();
  }
}

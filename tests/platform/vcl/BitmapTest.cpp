// The bitmap, the canvas's figures, stretching and copying, and the
// multiply-divide, checked by pixels.

#include <gtest/gtest.h>

#include <climits>

#include "platform/vcl/Bitmap.h"

namespace {

// Turns the picture's pixel into a TColor so that it compares directly with the cl constants.
TColor Pixel(TBitmap& bitmap, int x, int y) { return QColorToColor(QColor(bitmap.Image().pixel(x, y))); }

// The halves show the rounding: 7 * 1 / 2 is 3.5 and gives 4, while -7 gives -4. INT_MAX * 2 does
// not fit the result and gives -1, the same answer as for a zero divisor. INT_MAX * INT_MAX /
// INT_MAX does fit, so the product must be held in more than 32 bits.
TEST(MulDiv, RoundsToTheNearestAwayFromZeroAndGivesMinusOneForAZeroDivisor) {
  struct Case {
    int number, numerator, denominator, result;
  } cases[] = {
      {7, 1, 2, 4},   {-7, 1, 2, -4},  {10, 3, 4, 8},  {1, 1, 3, 0},         {2, 1, 3, 1},
      {-5, 3, -2, 8}, {0, 5, 0, -1},   {5, 5, 0, -1},  {INT_MAX, 2, 1, -1},  {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {599, 600, 256, 1404},
  };
  for (const Case& c : cases) {
    // Names the failing row, since every row goes through the same expectation.
    SCOPED_TRACE(testing::Message() << c.number << " * " << c.numerator << " / " << c.denominator);
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result);
  }
}

TEST(Bitmap, TheCanvasPaintsThePictureWhichKeepsWhatFitsWhenResized) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  bitmap.Canvas().FillRect({0, 0, 5, 5});  // nothing to paint on, no error
  bitmap.SetSize(4, 3);
  EXPECT_EQ(Pixel(bitmap, 3, 2), clWhite);
  bitmap.Canvas().Brush.Color = clRed;
  // Right and bottom are exclusive: this paints (1, 1) and (2, 1) and leaves column 3 white.
  bitmap.Canvas().FillRect({1, 1, 3, 2});
  EXPECT_EQ(Pixel(bitmap, 1, 1), clRed);
  EXPECT_EQ(Pixel(bitmap, 3, 1), clWhite);
  // Drawing goes on after the picture was read.
  bitmap.Canvas().FillRect({0, 0, 1, 1});
  EXPECT_EQ(Pixel(bitmap, 0, 0), clRed);

  // The width grows from 4 to 6 and the height shrinks from 3 to 2. Row 1 survives with its red,
  // the new columns are white and the old row 2 is lost.
  bitmap.SetSize(6, 2);
  EXPECT_EQ(bitmap.Width(), 6);
  EXPECT_EQ(Pixel(bitmap, 2, 1), clRed);
  EXPECT_EQ(Pixel(bitmap, 5, 1), clWhite);

  TBitmap copy;
  // Set beforehand so that the check can tell whether Assign takes over the source's flag as well
  // as its picture.
  copy.SetTransparent(true);
  copy.Assign(&bitmap);
  EXPECT_FALSE(copy.Transparent());
  EXPECT_EQ(copy.Image(), bitmap.Image());
  // A plain TPersistent holds no picture to take, so assigning it raises.
  TPersistent other;
  EXPECT_THROW(copy.Assign(&other), EConvertError);
}

TEST(Bitmap, ATransparentBitmapIsDrawnWithoutItsBottomLeftColour) {
  TBitmap glyph(2, 2);
  glyph.Canvas().Brush.Color = clBlue;
  glyph.Canvas().FillRect({1, 0, 2, 1});  // the rest stays white, as the bottom-left pixel
  TBitmap target(2, 2);
  target.Canvas().Brush.Color = clLime;
  target.Canvas().FillRect({0, 0, 2, 2});
  glyph.SetTransparent(true);
  // The glyph's white pixels are skipped, so the lime underneath shows at (0, 0); blue differs
  // from the bottom-left colour and is drawn.
  target.Canvas().Draw(0, 0, glyph);
  EXPECT_EQ(Pixel(target, 1, 0), clBlue);
  EXPECT_EQ(Pixel(target, 0, 0), clLime);
  glyph.SetTransparent(false);
  target.Canvas().Draw(0, 0, glyph);
  EXPECT_EQ(Pixel(target, 0, 0), clWhite);
}

TEST(Canvas, FiguresStayInsideTheirBoundsWhateverThePenWidth) {
  for (int pen : {0, 1, 3}) {
    SCOPED_TRACE(pen);
    // A pen of width 0 still draws a line one pixel wide.
    const int drawn = std::max(pen, 1);
    TBitmap bitmap(30, 30);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Width = pen;
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clBlue;
    // The figure covers columns 5 to 24 and rows 5 to 14. With a pen of 3, columns 5 to 7 are red
    // and 8 is the first blue one, so a wide pen grows inwards.
    canvas.Rectangle(5, 5, 25, 15);
    EXPECT_EQ(Pixel(bitmap, 5, 10), clRed);
    EXPECT_EQ(Pixel(bitmap, 5 + drawn - 1, 10), clRed);
    EXPECT_EQ(Pixel(bitmap, 5 + drawn, 10), clBlue);
    EXPECT_EQ(Pixel(bitmap, 24, 10), clRed);
    EXPECT_EQ(Pixel(bitmap, 25, 10), clWhite);
    EXPECT_EQ(Pixel(bitmap, 15, 14), clRed);
    EXPECT_EQ(Pixel(bitmap, 15, 15), clWhite);

    // The bounds span columns 0 to 13, so at mid-height column 0 carries the pen and column 14 is
    // untouched.
    canvas.Ellipse(0, 16, 14, 30);
    EXPECT_EQ(Pixel(bitmap, 7, 23), clBlue);  // the centre
    EXPECT_EQ(Pixel(bitmap, 0, 16), clWhite);  // a corner of the bounds
    EXPECT_EQ(Pixel(bitmap, 14, 23), clWhite);
    EXPECT_EQ(Pixel(bitmap, 0, 23), clRed);
  }
}

TEST(Canvas, APolygonIsFilledWithTheBrushUnlessItIsClear) {
  TBitmap bitmap(20, 20);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush.Color = clBlue;
  canvas.Polygon({{2, 2}, {18, 2}, {10, 18}});
  EXPECT_EQ(Pixel(bitmap, 10, 6), clBlue);
  EXPECT_EQ(Pixel(bitmap, 10, 2), clBlack);  // the pen's edge
  EXPECT_EQ(Pixel(bitmap, 2, 17), clWhite);
  // Red would show up any filling by the second polygon; with Clear set, the blue of the first one
  // stays.
  canvas.Brush.Color = clRed;
  canvas.Brush.Clear = true;
  canvas.Polygon({{2, 2}, {18, 2}, {10, 18}});
  EXPECT_EQ(Pixel(bitmap, 10, 6), clBlue);
}

TEST(Canvas, StretchDrawAndCopyRectScaleTheSourceRectangleAndLeaveWhatLiesOutsideThePicture) {
  TBitmap source(4, 4);
  source.Canvas().Brush.Color = clRed;
  source.Canvas().FillRect({2, 2, 4, 4});

  TBitmap target(8, 8);
  // The red 2 by 2 corner is enlarged four times and fills the whole target.
  target.Canvas().StretchDraw({0, 0, 8, 8}, source.Image(), {2, 2, 4, 4});
  EXPECT_EQ(Pixel(target, 0, 0), clRed);
  EXPECT_EQ(Pixel(target, 7, 7), clRed);

  // Half of the source rectangle lies beyond the picture: that half of the
  // target keeps its pixels.
  target.Canvas().Brush.Color = clLime;
  target.Canvas().FillRect({0, 0, 8, 8});
  // The source rectangle is 4 wide and doubled. Its columns 2 and 3 exist and fill target columns
  // 0 to 3; columns 4 and 5 do not, so target columns 4 to 7 stay lime.
  target.Canvas().CopyRect({0, 0, 8, 8}, source.Canvas(), {2, 0, 6, 4});
  EXPECT_EQ(Pixel(target, 0, 0), clWhite);
  EXPECT_EQ(Pixel(target, 3, 7), clRed);
  EXPECT_EQ(Pixel(target, 4, 0), clLime);

  // The copy modes: or-ing red onto blue gives fuchsia; blackness ignores
  // the source.
  target.Canvas().Brush.Color = clBlue;
  target.Canvas().FillRect({0, 0, 8, 8});
  // The mode is a setting of the target canvas and holds for later copies until it is changed.
  target.Canvas().CopyMode = cmSrcPaint;
  target.Canvas().CopyRect({0, 0, 2, 2}, source.Canvas(), {2, 2, 4, 4});
  EXPECT_EQ(Pixel(target, 1, 1), clFuchsia);
  target.Canvas().CopyMode = cmBlackness;
  target.Canvas().CopyRect({0, 0, 2, 2}, source.Canvas(), {2, 2, 4, 4});
  EXPECT_EQ(Pixel(target, 1, 1), clBlack);

  // This canvas belongs to no bitmap, so there is nothing to copy from and the call raises.
  TCanvas unbound;
  EXPECT_THROW(target.Canvas().CopyRect({0, 0, 2, 2}, unbound, {0, 0, 2, 2}), EInvalidOperation);
}

}  // namespace

// The gradient painter, checked by pixels per direction, and the gradient's
// settings.

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include "netgraph/OVGradient_O.h"
#include "platform/vcl/Bitmap.h"

namespace {

// Checks the gradient painter by reading pixels back from a bitmap, and the gradient settings
// object by counting a widget's paints. The painter tests share one path: a bitmap is filled with
// green, the gradient is painted over a rectangle, and the pixels are compared one by one or as
// runs of equal colour. Green stands for "not painted", so the gradients under test use other
// colours. The settings test needs a shown widget and a running event queue.
constexpr TGradientDirection kAll[] = {gdTopBottom,  gdBottomTop,   gdLeftRight,     gdRightLeft,
                                       gdFromCenter, gdFromTopLeft, gdFromBottomLeft};

TColor Pixel(TBitmap& bitmap, int x, int y) { return QColorToColor(QColor(bitmap.Image().pixel(x, y))); }

// A bitmap of that size in green with the gradient painted over rect.
std::unique_ptr<TBitmap> Painted(int width, int height, const TRect& rect, TColor start, TColor end,
                                 TGradientDirection direction) {
  auto bitmap = std::make_unique<TBitmap>(width, height);
  bitmap->Canvas().Brush.Color = clGreen;
  bitmap->Canvas().FillRect({0, 0, width, height});
  GradientFill(bitmap->Canvas(), rect, start, end, direction);
  // The painter must leave the canvas brush as it found it; this is checked on every call.
  EXPECT_EQ(bitmap->Canvas().Brush.Color, clGreen);
  return bitmap;
}

// The runs of equal colour along a line, from its start.
std::vector<std::pair<TColor, int>> Runs(TBitmap& bitmap, bool vertical, int at, int length) {
  std::vector<std::pair<TColor, int>> runs;
  for (int i = 0; i < length; ++i) {
    const TColor c = vertical ? Pixel(bitmap, at, i) : Pixel(bitmap, i, at);
    // A new run starts whenever the colour changes, so white, white, black gives {white, 2},
    // {black, 1}. A colour that comes back later counts as a new run.
    if (runs.empty() || runs.back().first != c) runs.push_back({c, 0});
    ++runs.back().second;
  }
  return runs;
}

// At most 256 bands are expected: 600 pixels over 256 bands is about 2.3 each, hence runs of 2 or
// 3, while 100 pixels give 100 bands of one. Opposite directions share the same expected end
// colours.
TEST(GradientFill, BandsRunFromTheStartColourAtTheBottomOrRightEdge) {
  struct Case {
    TGradientDirection direction;
    bool vertical;
    int extent, bands, minRun, maxRun;
  } cases[] = {
      {gdTopBottom, true, 600, 256, 2, 3}, {gdBottomTop, true, 600, 256, 2, 3}, {gdTopBottom, true, 100, 100, 1, 1},
      {gdLeftRight, false, 600, 256, 2, 3}, {gdRightLeft, false, 100, 100, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << " over " << c.extent);
    // The gradient runs along the extent; the other side is 7 pixels, enough to check that a band
    // is even across.
    const int w = c.vertical ? 7 : c.extent, h = c.vertical ? c.extent : 7;
    auto bitmap = Painted(w, h, {0, 0, w, h}, clWhite, clBlack, c.direction);
    const auto runs = Runs(*bitmap, c.vertical, 3, c.extent);
    ASSERT_EQ(int(runs.size()), c.bands);
    for (const auto& [colour, length] : runs) {
      EXPECT_GE(length, c.minRun);
      EXPECT_LE(length, c.maxRun);
    }
    // The end colour at the top (left), the start colour at the bottom (right).
    EXPECT_EQ(runs.front().first, clBlack);
    EXPECT_EQ(runs.back().first, clWhite);
    // Across the band every pixel has the band's colour.
    const auto across = Runs(*bitmap, !c.vertical, c.extent / 2, 7);
    EXPECT_EQ(across.size(), 1u);
  }
}

TEST(GradientFill, OnePixelHighTakesTheStartColourLessOneWrappedInEveryChannel) {
  auto bitmap = Painted(5, 3, {0, 1, 5, 2}, RGB(10, 0, 200), RGB(50, 60, 70), gdTopBottom);
  // Each channel is lowered by one separately: 10 becomes 9, 200 becomes 199, and 0 wraps to 255
  // without borrowing from its neighbour. The end colour plays no part.
  EXPECT_EQ(Pixel(*bitmap, 2, 1), RGB(9, 255, 199));
  EXPECT_EQ(Pixel(*bitmap, 2, 0), clGreen);
  EXPECT_EQ(Pixel(*bitmap, 2, 2), clGreen);
}

TEST(GradientFill, AnEmptyRectanglePaintsNothingAndEqualColoursFillEvenlyInsideOnly) {
  for (TGradientDirection direction : kAll) {
    SCOPED_TRACE(direction);
    // One rectangle has no width, the other no height.
    for (const TRect& empty : {TRect{5, 5, 5, 20}, TRect{5, 5, 20, 5}}) {
      auto bitmap = Painted(30, 30, empty, clWhite, clBlack, direction);
      // Column 5 and row 5 pass along the rectangle's edges, so a stray pixel there would split
      // the single green run.
      EXPECT_EQ(Runs(*bitmap, true, 5, 30).size(), 1u);
      EXPECT_EQ(Runs(*bitmap, false, 5, 30).size(), 1u);
    }
    // Given right to left, bottom to top: the same rectangle.
    auto bitmap = Painted(40, 30, {33, 25, 3, 2}, clNavy, clNavy, direction);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        // Left and top belong to the rectangle, right and bottom do not: columns 3 to 32 and rows
        // 2 to 24 are painted.
        const bool inside = x >= 3 && x < 33 && y >= 2 && y < 25;
        ASSERT_EQ(Pixel(*bitmap, x, y), inside ? clNavy : clGreen) << x << ", " << y;
      }
  }
}

// Step k out of n from white to black in one channel.
int Step(int k, int n) { return 255 + MulDiv(k, -255, n); }

TEST(GradientFill, FromTheCentreRingsRunInwardsFromTheStartColour) {
  // 40 x 20: the rings step by two; D = 20 + 10.
  auto bitmap = Painted(40, 20, {0, 0, 40, 20}, clWhite, clBlack, gdFromCenter);
  for (int ring : {0, 2, 4}) {
    SCOPED_TRACE(ring);
    // Ring 0 has the full 255, ring 2 gives 255 - 34 = 221 and ring 4 gives 255 - 68 = 187.
    const TColor expected = RGB(Step(2 * ring, 30), Step(2 * ring, 30), Step(2 * ring, 30));
    EXPECT_EQ(Pixel(*bitmap, ring, ring), expected);
    // The opposite corner, the top edge and the left edge must match, which shows the ring closes
    // with one colour.
    EXPECT_EQ(Pixel(*bitmap, 39 - ring, 19 - ring), expected);
    EXPECT_EQ(Pixel(*bitmap, 20, ring), expected);
    EXPECT_EQ(Pixel(*bitmap, ring, 10), expected);
  }
}

TEST(GradientFill, FromACornerTheColourFollowsTheFartherOfTheTwoDistancesFromIt) {
  // 30 x 40: D = 50; a pixel's step is the larger of its column and its row
  // counted from the corner's edge row, at most the width; the corner pixel
  // has the start colour.
  for (bool fromTop : {true, false}) {
    SCOPED_TRACE(fromTop);
    auto bitmap = Painted(30, 40, {0, 0, 30, 40}, clWhite, clBlack, fromTop ? gdFromTopLeft : gdFromBottomLeft);
    for (const TPoint& p : {TPoint{0, 0}, TPoint{5, 12}, TPoint{20, 3}, TPoint{10, 39}, TPoint{29, 0}, TPoint{0, 39}}) {
      SCOPED_TRACE(testing::Message() << p.X << ", " << p.Y);
      const int row = fromTop ? p.Y : 39 - p.Y;
      // From the top, the point 5, 12 has step 12 and the value 255 - 61 = 194; from the bottom
      // its row is 27, so the value is 117. The point 10, 39 from the top is capped at 30, which
      // gives 102.
      const int k = std::min(std::max(p.X, row), 30);
      EXPECT_EQ(Pixel(*bitmap, p.X, p.Y), RGB(Step(k, 50), Step(k, 50), Step(k, 50)));
    }
  }
}

class TPaintCounter : public QWidget {
 public:
  int Paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++Paints; }
};

TEST(CustomGradient, SettersRepaintTheControlOnlyOnAChangeAndAssignCopiesTheFourValues) {
  TPaintCounter control;
  control.resize(20, 20);
  control.show();
  // Lets the paints caused by showing the widget happen now, so they are not counted later.
  QCoreApplication::processEvents();
  TOVCustomGradient gradient(&control);
  EXPECT_EQ(gradient.Direction(), gdTopBottom);
  EXPECT_EQ(gradient.StartColor(), clWhite);
  EXPECT_EQ(gradient.EndColor(), clYellow);
  EXPECT_FALSE(gradient.Visible());

  const auto paintsAfter = [&](const std::function<void()>& change) {
    // The count restarts, the change is made, and pending events are handled so that a queued
    // repaint arrives before the count is read.
    control.Paints = 0;
    change();
    QCoreApplication::processEvents();
    return control.Paints;
  };
  // All four setters are given the values already held, so not even one paint may follow.
  EXPECT_EQ(paintsAfter([&] {
              gradient.SetDirection(gdTopBottom);
              gradient.SetStartColor(clWhite);
              gradient.SetEndColor(clYellow);
              gradient.SetVisible(false);
            }),
            0);
  // Each change is measured separately, since Qt may merge several pending updates into one paint.
  // The values set here are those the copy is checked for below.
  EXPECT_EQ(paintsAfter([&] { gradient.SetDirection(gdFromCenter); }), 1);
  EXPECT_EQ(paintsAfter([&] { gradient.SetStartColor(clRed); }), 1);
  EXPECT_EQ(paintsAfter([&] { gradient.SetEndColor(clBlue); }), 1);
  EXPECT_EQ(paintsAfter([&] { gradient.SetVisible(true); }), 1);

  TOVCustomGradient copy(&control);
  // No paint is expected, although the copy has the same control and all four of its values
  // change.
  EXPECT_EQ(paintsAfter([&] { copy.Assign(&gradient); }), 0);
  EXPECT_EQ(copy.Direction(), gdFromCenter);
  EXPECT_EQ(copy.StartColor(), clRed);
  EXPECT_EQ(copy.EndColor(), clBlue);
  EXPECT_TRUE(copy.Visible());
  TPersistent other;
  // A source that is not a gradient is refused with an exception.
  EXPECT_THROW(copy.Assign(&other), EConvertError);
}

}  // namespace

/*
 * Checks how a shown colour is derived from a base colour plus lightness and saturation, which are
 * either offsets to the base or absolute values. Results are taken apart again with TColorMixer
 * and compared with a small tolerance, because each channel is a whole byte. Counters in the
 * change handlers show which calls notify, and TDisplayDepthScope stands in for displays with few
 * colours. The last test covers the lightening functions, which need no colour object.
 */
#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include "foundation/ColorModels_UNT.h"
#include "foundation/LSColor_UNT.h"
#include "platform/vcl/Controls.h"

namespace {

// The flag in the top byte of a computed colour; the low 24 bits hold the colour itself. System
// colours that are passed through unadjusted do not carry it.
constexpr TColor kPaletteRelative = 0x02000000;

double Lightness(TColor color) { return TColorMixer(color).HLSLightness(); }

// A control without a window of its own.
class TTestGraphicControl : public QWidget, public TControl {
  OV_CLASS(TTestGraphicControl, TControl)
 public:
  explicit TTestGraphicControl(QWidget* parent) : QWidget(parent), TControl(*this, nullptr) {}
};

TEST(LSColorTest, StartsAsPaletteRelativeWhiteUntilTheFirstRemix) {
  TLSColor color;
  EXPECT_EQ(color.BaseRGB(), clWhite);
  EXPECT_TRUE(color.Relative());
  EXPECT_EQ(color.Color(), 0x02FFFFFF);
  // A system colour without adjustment stays the system colour itself.
  color.SetColor(clWindow);
  EXPECT_EQ(color.Color(), clWindow);
}

TEST(LSColorTest, RelativeOffsetsAndAbsoluteValues) {
  TLSColor color;
  color.SetProps(0x808080, true, 0.25, 0);
  EXPECT_EQ(color.Color() & 0xFF000000, kPaletteRelative);
  // 0x80 is 128 / 255, about 0.502, and the offset makes it about 0.752, which is within the
  // tolerance of one byte step.
  EXPECT_NEAR(Lightness(color.Color()), 0.75, 1.0 / 256);
  color.SetLightness(-2);  // the mixer clamps the sum
  EXPECT_EQ(color.Color(), kPaletteRelative);

  // In absolute mode the two numbers replace the lightness and saturation of red, and only its hue
  // is kept.
  color.SetProps(clRed, false, 0.25, 0.5);
  const TColorMixer result(color.Color());
  EXPECT_NEAR(result.HLSLightness(), 0.25, 1.0 / 256);
  EXPECT_NEAR(result.HLSSaturation(), 0.5, 0.01);
  EXPECT_NEAR(result.HLSHue(), 120, 1);
  // Absolute values apply to a newly written colour too.
  color.SetColor(clBlue);
  EXPECT_NE(color.Color() & 0xFFFFFF, clBlue);
  EXPECT_NEAR(Lightness(color.Color()), 0.25, 1.0 / 256);
  // In relative mode a written colour clears the offsets.
  color.SetProps(clBlue, true, 0.3, 0.1);
  color.SetColor(clLime);
  EXPECT_EQ(color.Lightness(), 0);
  EXPECT_EQ(color.Color(), kPaletteRelative | clLime);
}

TEST(LSColorTest, SwitchingRelativeKeepsTheShownColour) {
  TLSColor color;
  int changes = 0;
  color.SetOnChange([&](TObject* sender) {
    EXPECT_EQ(sender, &color);
    ++changes;
  });
  color.SetProps(0x3366CC, true, 0.2, -0.3);
  EXPECT_EQ(changes, 1);
  const TColor shown = color.Color();
  // Switching converts the stored numbers instead of the colour: the offsets become the lightness
  // and saturation of the shown colour. Switching back subtracts the base again, so 0.2 and -0.3
  // return except for byte rounding.
  color.SetRelative(false);
  EXPECT_EQ(color.Color(), shown);
  EXPECT_NEAR(color.Lightness(), Lightness(shown), 1.0 / 256);
  color.SetRelative(true);
  EXPECT_NEAR(color.Lightness(), 0.2, 0.01);
  EXPECT_NEAR(color.Saturation(), -0.3, 0.02);
  for (int shift : {0, 8, 16})
    EXPECT_NEAR((color.Color() >> shift) & 0xFF, (shown >> shift) & 0xFF, 1) << shift;
  EXPECT_EQ(changes, 1);  // switching the mode is no change
}

TEST(LSColorTest, WhileTheOwnerLoadsSettersOnlyStore) {
  TCustomControl owner(nullptr);
  TLSColor color(&owner);
  color.SetColor(clRed);
  int changes = 0;
  color.SetOnChange([&](TObject*) { ++changes; });
  owner.BeginLoading();
  color.SetBaseRGB(clBlue);
  color.SetLightness(0.4);
  color.SetProps(clLime, false, 0.1, 0.1);
  EXPECT_EQ(color.Color(), kPaletteRelative | clRed);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(color.BaseRGB(), clLime);
  // Writing Color does not wait for the loading to end.
  color.SetColor(clBlue);
  // The properties stored during loading take effect now: absolute mode with lightness 0.1,
  // applied to the blue just written.
  EXPECT_NEAR(Lightness(color.Color()), 0.1, 1.0 / 256);
  EXPECT_EQ(changes, 1);
  owner.EndLoading();
}

// Depths of 4 and 8 bits are the 16 and 256 colour displays, where the base is shown without its
// offsets. The test needs an owner that leads to a window; without one the colour is adjusted as
// usual.
TEST(LSColorTest, PaletteDisplaysShowTheBaseUnadjusted) {
  TCustomControl window(nullptr);
  TTestGraphicControl child(&window);
  TComponent component(nullptr);
  struct Case {
    int depth;
    TComponent* owner;
    TColor base;
    TColor expected;  // 0: adjusted
  } cases[] = {
      {8, &window, 0x808080, kPaletteRelative | 0x808080},
      {4, &window, 0x808080, kPaletteRelative | 0x808080},
      {8, &window, clBtnFace, clBtnFace},
      {8, nullptr, 0x808080, 0},     // no owner: no palette test
      {8, &component, 0x808080, 0},  // no window
      {1, &window, 0x808080, 0},     // two colours: neither 16 nor 256
      {32, &window, 0x808080, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    // Set before the colour is made, so that this depth is in force whenever the colour is
    // computed.
    TDisplayDepthScope depth(c.depth);
    TLSColor color(c.owner);
    color.SetProps(c.base, true, 0.25, 0);
    if (c.expected)
      EXPECT_EQ(color.Color(), c.expected);
    else
      EXPECT_NEAR(Lightness(color.Color()), 0.75, 1.0 / 256);
  }
  // A control without a window of its own asks its parent's.
  TDisplayDepthScope depth(8);
  TLSColor color(&child);
  color.SetProps(0x808080, true, 0.25, 0);
  EXPECT_EQ(color.Color(), kPaletteRelative | 0x808080);
}

TEST(LSColorTest, AssignCopiesAnotherLSColorOnly) {
  TLSColor source;
  source.SetProps(clRed, false, 0.3, 0.6);
  TLSColor target;
  int changes = 0;
  target.SetOnChange([&](TObject*) { ++changes; });
  // Copies the base, the mode and both numbers, yet notifies only once.
  target.Assign(&source);
  EXPECT_EQ(target.BaseRGB(), clRed);
  EXPECT_FALSE(target.Relative());
  EXPECT_EQ(target.Lightness(), 0.3);
  EXPECT_EQ(target.Saturation(), 0.6);
  EXPECT_EQ(target.Color(), source.Color());
  EXPECT_EQ(changes, 1);
  TComponent other(nullptr);
  EXPECT_THROW(target.Assign(&other), Exception);
}

// The percentage is added to the lightness: 0x40 is about 0.251, plus 0.25 gives 0.501, which is
// 0x80 in each channel. Black plus 50 percent lands on 127.5 and rounds up to 0x80.
TEST(LSColorTest, LighterColours) {
  const struct {
    TColor color;
    int percent;
    TColor expected;
  } cases[] = {
      {0x404040, 25, 0x808080},   // lightness 0.25 + 0.25
      {0x404040, -10, 0x404040},  // clamped to 0 percent
      {0x404040, 150, 0xFFFFFF},  // clamped to 100 percent, lightness to 1
      {clBlack, 50, 0x808080},
  };
  for (const auto& c : cases) EXPECT_EQ(GetLighterColor(c.color, c.percent), c.expected) << c.percent;
  // A system colour comes back as plain RGB of its present value.
  EXPECT_EQ(GetLighterColor(clBtnShadow, 10), GetLighterColor(ColorToRGB(clBtnShadow), 10));

  TCustomControl window(nullptr);
  EXPECT_EQ(GetLighterColorWithDC(&window, 0x404040, 25), 0x808080);
  // From here on the window counts as a 256 colour display, so the colour comes back unchanged
  // instead of lightened.
  TDisplayDepthScope depth(8);
  EXPECT_EQ(GetLighterColorWithDC(&window, 0x404040, 25), 0x404040);
  EXPECT_EQ(GetLighterColorWithDC(&window, clBtnFace, 25), clBtnFace);
}

}  // namespace

/*
 * Checks the conversions between packed colours, real RGB, HSV and HLS, and then the mixer that
 * wraps one packed colour. A TColor carries red in its low byte, then green, then blue, and a
 * palette kind in the high byte. The ColorModelsTest cases unpack a colour to reals, pass these
 * through a model and compare with a table or with the colour packed again. The ColorMixerTest
 * cases write one property or a whole model and read back the packed colour or its channels.
 */
#include <gtest/gtest.h>

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>

#include "foundation/ColorModels_UNT.h"
#include "platform/com/Exceptions.h"

namespace {

constexpr double kByte255 = 255.0 / 256;  // 0.99609375

// HLS hue runs 120 degrees ahead of HSV hue: yellow is 60 and 180, and blue goes 240 + 120 = 360,
// which is 0. Lightness is the mean of the largest and smallest channel, so a pure colour has half
// of 255/256. Greys report hue 0 in both models.
TEST(ColorModelsTest, ModelsOfTheEdgeColours) {
  struct Case {
    const char* name;
    TColor color;
    double r, g, b;
    double hsvH, hsvS, hsvV;
    double hlsH, hlsL, hlsS;
  } cases[] = {
      {"white", clWhite, kByte255, kByte255, kByte255, 0, 0, kByte255, 0, kByte255, 0},
      {"black", clBlack, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"red", clRed, kByte255, 0, 0, 0, 1, kByte255, 120, kByte255 / 2, 1},
      {"green", clLime, 0, kByte255, 0, 120, 1, kByte255, 240, kByte255 / 2, 1},
      {"blue", clBlue, 0, 0, kByte255, 240, 1, kByte255, 0, kByte255 / 2, 1},
      {"yellow", clYellow, kByte255, kByte255, 0, 60, 1, kByte255, 180, kByte255 / 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double r, g, b, h, s, v, l;
    RGB24bitsToReal(c.color, r, g, b);
    EXPECT_DOUBLE_EQ(r, c.r);
    EXPECT_DOUBLE_EQ(g, c.g);
    EXPECT_DOUBLE_EQ(b, c.b);
    RGBToHSV(r, g, b, h, s, v);
    EXPECT_NEAR(h, c.hsvH, 1e-9);
    EXPECT_NEAR(s, c.hsvS, 1e-9);
    EXPECT_NEAR(v, c.hsvV, 1e-9);
    RGBToHLS(r, g, b, h, l, s);
    EXPECT_NEAR(h, c.hlsH, 1e-6);
    EXPECT_NEAR(l, c.hlsL, 1e-9);
    EXPECT_NEAR(s, c.hlsS, 1e-9);
  }
}

TEST(ColorModelsTest, ChannelScaleIsExactBothWaysAndStaysInItsByte) {
  for (int32_t color = 0; color <= 0xFFFFFF; color += 0x010305) {
    double r, g, b;
    RGB24bitsToReal(color, r, g, b);
    ASSERT_EQ(RGBRealTo24bits(r, g, b), color);
  }
  EXPECT_EQ(RGBRealTo24bits(1, 1, 1), 0xFFFFFF);  // exactly 1 is byte 255
  EXPECT_EQ(RGBRealTo24bits(2, 0, 0), 0x0000FF);
  // A negative channel is byte 0 and leaves its neighbours alone.
  EXPECT_EQ(RGBRealTo24bits(0.5, -0.1, 0.5), 0x800080);
}

TEST(ColorModelsTest, HsvAndHlsGoBackToTheSameChannels) {
  for (TColor color : {0x123456, 0xFEDCBA, 0x00FF80, 0x808080, 0x0A0B0C, 0xFF00FF, 0x3399CC}) {
    SCOPED_TRACE(color);
    // The -1 start values make a conversion that writes nothing show up as a wrong byte, since -1
    // packs to 0.
    double r, g, b, h, s, v, l, r2 = -1, g2 = -1, b2 = -1;
    RGB24bitsToReal(color, r, g, b);
    RGBToHSV(r, g, b, h, s, v);
    HSVToRGB(h, s, v, r2, g2, b2);
    // The nudge is far below a channel step of 1/256, so it absorbs rounding error without moving
    // a correct result to the next byte.
    EXPECT_EQ(RGBRealTo24bits(r2 + 1e-9, g2 + 1e-9, b2 + 1e-9), color);
    RGBToHLS(r, g, b, h, l, s);
    HLSToRGB(h, l, s, r2, g2, b2);
    EXPECT_EQ(RGBRealTo24bits(r2 + 1e-6, g2 + 1e-6, b2 + 1e-6), color);
  }
}

TEST(ColorModelsTest, HuesBeyondTheCircleAreReducedOntoIt) {
  // Each pair is a hue and its equal within the circle: 420.5 - 360 = 60.5, -60 + 360 = 300 and
  // -400 + 720 = 320.
  const double hues[][2] = {{360, 0}, {420.5, 60.5}, {-60, 300}, {-400, 320}};
  for (const auto& hue : hues) {
    SCOPED_TRACE(hue[0]);
    double r1, g1, b1, r2, g2, b2;
    HSVToRGB(hue[0], 0.8, 0.7, r1, g1, b1);
    HSVToRGB(hue[1], 0.8, 0.7, r2, g2, b2);
    EXPECT_NEAR(r1, r2, 1e-9);
    EXPECT_NEAR(g1, g2, 1e-9);
    EXPECT_NEAR(b1, b2, 1e-9);
    HLSToRGB(hue[0], 0.4, 0.6, r1, g1, b1);
    HLSToRGB(hue[1], 0.4, 0.6, r2, g2, b2);
    EXPECT_NEAR(r1, r2, 1e-9);
    EXPECT_NEAR(g1, g2, 1e-9);
    EXPECT_NEAR(b1, b2, 1e-9);
  }
}

TEST(ColorMixerTest, MatchPaletteFollowsTheHighByte) {
  const struct {
    TColor color;
    TMatchPalette kind;
  } kinds[] = {{0x00123456, mpSystem},           {0x01000010, mpCurrentlyRealized}, {0x02123456, mpDCLogicalPalette},
               {TColor(clWindow), mpScreenElement}, {0x04123456, mpInvalid},           {clNone, mpInvalid}};
  for (const auto& k : kinds) EXPECT_EQ(TColorMixer(k.color).MatchPalette(), k.kind) << std::hex << k.color;

  TColorMixer mixer(0x00123456);
  mixer.SetMatchPalette(mpCurrentlyRealized);
  EXPECT_EQ(mixer.Color(), 0x01123456);
  mixer.SetMatchPalette(mpDCLogicalPalette);
  EXPECT_EQ(mixer.Color(), 0x02123456);
  // A system colour keeps its unresolved index.
  TColorMixer system(clBtnFace);
  system.SetMatchPalette(mpDCLogicalPalette);
  EXPECT_EQ(system.Color(), 0x0200000F);

  // These two kinds can be read but not assigned. The message holds the enumerator's number, so
  // reordering TMatchPalette changes the text, and the colour must survive the refused write.
  for (auto [kind, text] : {std::pair{mpScreenElement, "Cannot assign 3 to TColorMixer.MatchPalette"},
                            std::pair{mpInvalid, "Cannot assign 4 to TColorMixer.MatchPalette"}}) {
    try {
      mixer.SetMatchPalette(kind);
      ADD_FAILURE() << "no error for " << kind;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(text));
    }
    EXPECT_EQ(mixer.Color(), 0x02123456);
  }
}

TEST(ColorMixerTest, SingleWritesClampAndKeepThePaletteKind) {
  TColorMixer mixer(0x02000000);
  mixer.SetRed(1);
  EXPECT_EQ(mixer.Color(), 0x020000FF);
  mixer.SetGreen(-3);
  mixer.SetBlue(0.5);
  EXPECT_EQ(mixer.Color(), 0x028000FF);
  EXPECT_DOUBLE_EQ(mixer.Green(), 0);
  mixer.SetCyan(1);  // red := 0
  mixer.SetMagenta(0);
  mixer.SetYellow(2);  // blue := 0 (clamped)
  EXPECT_EQ(mixer.Color(), 0x0200FF00);
  EXPECT_DOUBLE_EQ(mixer.Cyan(), 1);
  EXPECT_DOUBLE_EQ(mixer.Magenta(), 0);  // green was written as exactly 1

  // Hue, saturation and value writes are clamped to their ranges.
  mixer.SetColor(clRed);
  mixer.SetHSVHue(720);  // 360 is red again
  EXPECT_EQ(mixer.Color(), clRed);
  // Saturation becomes 0 while value stays at 255/256, so all three channels take that value and
  // red turns white.
  mixer.SetHSVSaturation(-1);
  EXPECT_EQ(mixer.Color(), 0xFFFFFF);
  mixer.SetColor(clRed);
  mixer.SetHSVHue(120);
  EXPECT_EQ(mixer.Color(), clLime);
  mixer.SetHSVValue(0);
  EXPECT_EQ(mixer.Color(), clBlack);

  mixer.SetColor(0x02FF0000);
  mixer.SetHLSLightness(2);
  EXPECT_EQ(mixer.Color(), 0x02FFFFFF);
  mixer.SetColor(clBlue);
  mixer.SetHLSHue(120);
  EXPECT_EQ(mixer.Color(), clRed);
}

TEST(ColorMixerTest, SystemColoursResolveAndBecomePlainWhenChanged) {
  QPalette palette = QApplication::palette();
  // The palette belongs to the whole application, so it is put back at the end. The checks are
  // EXPECT, not ASSERT, so a failed one still reaches the restore.
  const QPalette saved = palette;
  palette.setColor(QPalette::Active, QPalette::Base, QColor(0x10, 0x20, 0x30));
  QApplication::setPalette(palette);
  TColorMixer mixer(clWindow);
  EXPECT_EQ(mixer.Color(), clWindow);
  EXPECT_DOUBLE_EQ(mixer.Red(), 0x10 / 256.0);
  EXPECT_DOUBLE_EQ(mixer.Blue(), 0x30 / 256.0);
  // Red 0x10 and blue 0x30 are carried over from the palette and the system index is dropped, so
  // 0x300010 has high byte 0.
  mixer.SetGreen(0);
  EXPECT_EQ(mixer.Color(), 0x300010);
  QApplication::setPalette(saved);
}

TEST(ColorMixerTest, BatchWritesResetToPlainRgbAndBoundOnlyAbove) {
  TColorMixer mixer(0x02123456);
  // Unlike single writes, a batch write keeps -0.5 in the channel and packs it as byte 0, while 2
  // is cut to 1. The palette kind 2 is lost as well.
  mixer.SetRGB(2, 0.5, -0.5);
  EXPECT_EQ(mixer.Color(), 0x0080FF);
  EXPECT_DOUBLE_EQ(mixer.Red(), 1);
  EXPECT_DOUBLE_EQ(mixer.Blue(), -0.5);
  mixer.SetCMY(0, 1, 1);
  EXPECT_EQ(mixer.Color(), clRed);
  mixer.SetMatchPalette(mpDCLogicalPalette);
  mixer.SetHSV(240, 1, 1);
  EXPECT_EQ(mixer.Color(), clBlue);
  mixer.SetHLS(240, 0.5, 1);  // 240 is green in the hexcone
  EXPECT_EQ(mixer.Color(), 0x00FF00);
}

TEST(ColorMixerTest, SaturatingAGreyTurnsItTowardsBlue) {
  TColorMixer mixer(0x808080);
  EXPECT_DOUBLE_EQ(mixer.HLSHue(), 0);
  // Hue 0 is blue in this HLS model. Lightness 0.5 with saturation 0.5 gives 0.75 for blue and
  // 0.25 for red and green.
  mixer.SetHLSSaturation(0.5);
  EXPECT_NEAR(mixer.HLSHue(), 0, 0.5);
  EXPECT_GT(mixer.Blue(), mixer.Red());
  EXPECT_NEAR(mixer.Red(), mixer.Green(), 1e-12);
  EXPECT_DOUBLE_EQ(TColorMixer(clWhite).GreyTone(), (0.212671 + 0.71516 + 0.072169) * kByte255);
}

}  // namespace

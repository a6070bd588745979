/*
 * Checks the read-only and denied colours against lightness values written out in the cases. Each
 * test sets the active palette colours or the display depth and then asks the two getters. The
 * results are kept between calls: a change of depth shows only after ResetApplicationColors(),
 * while a palette change shows by itself. The fixture's main form, with its window made, is what
 * lets a test's display depth count.
 */
#include <gtest/gtest.h>

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>

#include "foundation/ColorModels_UNT.h"
#include "foundation/OVColorScheme_UNT.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Forms.h"

namespace {

// Top byte of a computed colour. Masking with 0xFF000000 tells such a colour from a system colour
// like 0x8000000F.
constexpr TColor kPaletteRelativeFlag = 0x02000000;

// Window colour (clWindow) and button face (clBtnFace) through the
// application's palette; the palette is put back afterwards.
class ColorSchemeTest : public ::testing::Test {
 protected:
  // A main form whose window exists: the colours follow its display.
  void SetUp() override {
    m_saved = QApplication::palette();
    // winId() makes the window. Without it a depth of 8 would be taken for a deep display and the
    // system colours would not be returned.
    m_mainForm.winId();
    Application().SetMainForm(&m_mainForm);
    ResetApplicationColors();
  }
  void TearDown() override {
    // The form is a member and dies after TearDown, so the application lets go of it first. The
    // reset comes last so that nothing computed from the test's palette is left for the next test.
    Application().SetMainForm(nullptr);
    QApplication::setPalette(m_saved);
    ResetApplicationColors();
  }

  static void SetSystemColours(QColor window, QColor buttonFace) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Base, window);
    palette.setColor(QPalette::Active, QPalette::Button, buttonFace);
    QApplication::setPalette(palette);
  }

 private:
  QPalette m_saved;
  TForm m_mainForm{nullptr};
};

// A palette-relative colour of that HLS lightness with the hue and saturation
// of a reference colour (none for a grey one).
void ExpectColourAtLightness(TColor actual, TColor reference, double lightness) {
  EXPECT_EQ(actual & 0xFF000000, kPaletteRelativeFlag) << std::hex << actual;
  const TColorMixer result(actual), ref(reference);
  // The tolerance is one step of 256, so an expected 1.0 still accepts white, whose lightness is
  // 255/256.
  EXPECT_NEAR(result.HLSLightness(), lightness, 1.0 / 256) << std::hex << actual;
  // Near black or white, and for a grey reference, rounding to whole channel values leaves no
  // usable hue or saturation, so lightness alone is compared.
  if (lightness > 0.02 && lightness < 0.98 && ref.HLSSaturation() > 0.1) {
    EXPECT_NEAR(result.HLSHue(), ref.HLSHue(), 3) << std::hex << actual;
    EXPECT_NEAR(result.HLSSaturation(), ref.HLSSaturation(), 0.05) << std::hex << actual;
  }
}

// A grey window gives only its lightness; hue and saturation come from the button face, and the
// denied lightness builds on the read-only one: 0x60 is 96/256 = 0.375, read-only 0.375 * 1.3 =
// 0.4875, denied 0.4875 * 1.8 = 0.8775. A coloured window keeps its own hue, and both values start
// from its own lightness: light yellow has (255 + 192) / 2 / 256 = 0.873, denied 0.873 * 0.4 =
// 0.349.
TEST_F(ColorSchemeTest, DerivedFromTheWindowColour) {
  const double white = 255.0 / 256;
  const QColor face(0xC0, 0xA0, 0x80);  // a brownish button face
  const TColor faceColor = RGB(0xC0, 0xA0, 0x80);
  struct Case {
    const char* name;
    QColor window;
    bool fromWindow;  // else the button face
    double readOnly, denied;  // lightness of each
  } cases[] = {
      {"white", Qt::white, false, white * 0.9, white * 0.9 * 0.5},
      {"black", Qt::black, false, 0.25, 0.45},
      {"dark grey", QColor(0x20, 0x20, 0x20), false, 0.25, 0.45},                     // 0.125 * 1.3 is raised
      {"grey", QColor(0x60, 0x60, 0x60), false, 0.375 * 1.3, 0.375 * 1.3 * 1.8},
      {"light yellow", QColor(0xFF, 0xFF, 0xC0), true, 0.873 * 0.9, 0.873 * 0.4},
      // A dark colour: the denied lightness 0.693 * 1.7 is clamped to white.
      {"dark blue", QColor(0x64, 0x64, 0xFF), true, 0.693 * 1.2, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSystemColours(c.window, face);
    ResetApplicationColors();
    const TColor reference = c.fromWindow ? QColorToColor(c.window) : faceColor;
    ExpectColourAtLightness(GetApplicationReadOnlyColor(), reference, c.readOnly);
    ExpectColourAtLightness(GetApplicationDeniedColor(), reference, c.denied);
  }
  // Dark blue was the last case and is still set, so its clamped result must be exactly white plus
  // the flag.
  EXPECT_EQ(GetApplicationDeniedColor(), kPaletteRelativeFlag | clWhite);
}

TEST_F(ColorSchemeTest, PaletteDisplaysUseTheSystemColoursThemselves) {
  for (int depth : {8, 4, 1}) {
    TDisplayDepthScope scope(depth);
    ResetApplicationColors();
    EXPECT_EQ(GetApplicationReadOnlyColor(), TColor(0x8000000F)) << depth;
    EXPECT_EQ(GetApplicationDeniedColor(), TColor(0x80000010)) << depth;
  }
  TDisplayDepthScope deep(16);
  ResetApplicationColors();
  EXPECT_EQ(GetApplicationReadOnlyColor() & 0xFF000000, kPaletteRelativeFlag);
}

TEST_F(ColorSchemeTest, WithoutTheMainFormsWindowTheDisplayCountsAsDeep) {
  TDisplayDepthScope scope(8);
  TForm unmade(nullptr);
  for (TForm* mainForm : {static_cast<TForm*>(nullptr), &unmade}) {
    SCOPED_TRACE(mainForm ? "window not made" : "no main form");
    Application().SetMainForm(mainForm);
    ResetApplicationColors();
    EXPECT_EQ(GetApplicationReadOnlyColor() & 0xFF000000, kPaletteRelativeFlag);
    EXPECT_EQ(GetApplicationDeniedColor() & 0xFF000000, kPaletteRelativeFlag);
  }
  // The main form stays the same; making its window is enough for depth 8 to count after the next
  // reset.
  unmade.winId();
  ResetApplicationColors();
  EXPECT_EQ(GetApplicationReadOnlyColor(), clBtnFace);
}

TEST_F(ColorSchemeTest, KeptUntilResetAndOnePassSetsBoth) {
  SetSystemColours(Qt::white, QColor(0xC0, 0xC0, 0xC0));
  const TColor readOnly = GetApplicationReadOnlyColor();
  {
    // Without a reset the colours stay what they were.
    TDisplayDepthScope scope(8);
    EXPECT_EQ(GetApplicationReadOnlyColor(), readOnly);
    // After one the first getter computes both.
    ResetApplicationColors();
    EXPECT_EQ(GetApplicationDeniedColor(), clBtnShadow);
  }
  // Asked after the scope has ended and still the system colour, so the denied getter's pass had
  // already set the read-only one.
  EXPECT_EQ(GetApplicationReadOnlyColor(), clBtnFace);
}

TEST_F(ColorSchemeTest, FollowAPaletteChange) {
  SetSystemColours(Qt::white, QColor(0xC0, 0xC0, 0xC0));
  const TColor readOnly = GetApplicationReadOnlyColor();
  const TColor denied = GetApplicationDeniedColor();
  // No reset follows. Black instead of white moves the read-only lightness from about 0.896 to
  // 0.25, the denied one just from about 0.448 to 0.45.
  SetSystemColours(Qt::black, QColor(0xC0, 0xC0, 0xC0));
  EXPECT_NE(GetApplicationReadOnlyColor(), readOnly);
  EXPECT_NE(GetApplicationDeniedColor(), denied);
  ExpectColourAtLightness(GetApplicationReadOnlyColor(), clSilver, 0.25);
  ExpectColourAtLightness(GetApplicationDeniedColor(), clSilver, 0.45);
}

}  // namespace

/*
 * Checks how system and plain colour values convert between TColor and QColor, how device depth
 * decides the palette size, and how the Windows dialog faces resolve to the desktop font. System
 * colours are looked up in QApplication's palette, which the whole process shares, so the fixture
 * saves it before a test and restores it afterwards. The depth and font tests leave that palette
 * alone and need no fixture.
 */
#include <gtest/gtest.h>

#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>

#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "platform/vcl/Graphics.h"

namespace {

// Puts the application's palette back after a test changed it.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { m_saved = QApplication::palette(); }
  void TearDown() override { QApplication::setPalette(m_saved); }

 private:
  QPalette m_saved;
};

TEST_F(GraphicsTest, SystemColoursFollowAPaletteChange) {
  // Each row ties a system colour to the palette entry it must come from. clWindowText and
  // clGrayText share the Text role and differ only in their group, Active against Disabled.
  struct Case {
    TColor color;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
  } cases[] = {
      {clBtnFace, QPalette::Active, QPalette::Button},
      {clWindow, QPalette::Active, QPalette::Base},
      {clWindowText, QPalette::Active, QPalette::Text},
      {clHighlight, QPalette::Active, QPalette::Highlight},
      {clHighlightText, QPalette::Active, QPalette::HighlightedText},
      {clGrayText, QPalette::Disabled, QPalette::Text},
      {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
      {clInfoText, QPalette::Active, QPalette::ToolTipText},
      {clBtnShadow, QPalette::Active, QPalette::Dark},
      {clBtnHighlight, QPalette::Active, QPalette::Light},
      {cl3DDkShadow, QPalette::Active, QPalette::Shadow},
      {clBtnText, QPalette::Active, QPalette::ButtonText},
  };
  int changes = 0;
  // Ends the connection when it goes out of scope. It is declared after changes, so it dies first,
  // and the palette restored in TearDown no longer reaches the lambda.
  QObject context;
  QObject::connect(&TSysColorNotifier::Instance(), &TSysColorNotifier::SysColorChange, &context,
                   [&] { ++changes; });

  // A distinct colour per role and round.
  auto colourOf = [](int round, int n) { return QColor(10 + round, 20 * n, 200 - 10 * n); };
  // Two rounds show that a colour is looked up again after a change: clBtnFace is (10, 0, 200) in
  // round 0 and (11, 0, 200) in round 1.
  for (int round = 0; round < 2; ++round) {
    QPalette palette = QApplication::palette();
    for (int n = 0; n < int(std::size(cases)); ++n)
      palette.setColor(cases[n].group, cases[n].role, colourOf(round, n));
    QApplication::setPalette(palette);
    // Twelve palette entries change in one setPalette call, which must still give a single
    // notification.
    EXPECT_EQ(changes, round + 1);
    for (int n = 0; n < int(std::size(cases)); ++n) {
      const QColor expected = colourOf(round, n);
      EXPECT_EQ(ColorToRGB(cases[n].color), QColorToColor(expected)) << std::hex << cases[n].color;
      EXPECT_EQ(ColorToRGB(cases[n].color),
                RGB(uint8_t(expected.red()), uint8_t(expected.green()), uint8_t(expected.blue())));
      EXPECT_EQ(ColorToQColor(cases[n].color), expected) << std::hex << cases[n].color;
    }
  }
}

TEST_F(GraphicsTest, ColourValuesConvertAsThePlatformDid) {
  // Red is the lowest byte of a TColor, so RGB(0x11, 0x22, 0x33) is 0x332211. clNone and clDefault
  // are no colours and must come through ColorToRGB unchanged.
  struct Case {
    TColor color;
    TColor rgb;
  } cases[] = {
      {clRed, 0x0000FF},
      {RGB(0x11, 0x22, 0x33), 0x332211},
      {TColor(0x02332211), 0x332211},  // palette-relative
      {clNone, clNone},
      {clDefault, clDefault},
      {SystemColor(25), clBlack},  // an index without a colour
      {SystemColor(200), clBlack},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;

  EXPECT_EQ(ColorToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
  // The two special values stay distinct in Qt: clNone becomes a fully transparent colour and
  // clDefault an invalid one. The checks below cover the way back.
  EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
  EXPECT_FALSE(ColorToQColor(clDefault).isValid());
  EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), 0x563412);
  EXPECT_EQ(QColorToColor(QColor(Qt::transparent)), clNone);
  EXPECT_EQ(QColorToColor(QColor()), clDefault);
  EXPECT_EQ(uint32_t(clBtnFace), 0x8000000Fu);
  EXPECT_EQ(GetRValue(clSkyBlue), 0xA6);
  EXPECT_EQ(GetBValue(clSkyBlue), 0xF0);
}

TEST(DisplayDepthTest, PaletteDisplaysHaveTwoToTheDepthEntries) {
  QWidget window;
  EXPECT_GT(DeviceBitsPerPixel(&window), 8);  // this platform's screens
  EXPECT_EQ(DevicePaletteSize(&window), 0);
  // Pairs of depth and expected palette size: 2 to the power 8 is 256 entries, while at 16 and 32
  // bits there is no palette and the size is 0.
  const int cases[][2] = {{8, 256}, {4, 16}, {1, 2}, {16, 0}, {32, 0}};
  for (const auto& c : cases) {
    // The depth holds only while this object lives, for a null widget as well as for the window.
    TDisplayDepthScope depth(c[0]);
    EXPECT_EQ(DeviceBitsPerPixel(&window), c[0]);
    EXPECT_EQ(DeviceBitsPerPixel(nullptr), c[0]);
    EXPECT_EQ(DevicePaletteSize(&window), c[1]) << c[0];
  }
  EXPECT_EQ(DevicePaletteSize(nullptr), 0);
}

}  // namespace

namespace {

// The Windows dialog faces that forms and preferences name ("MS Shell Dlg, 8")
// stand for the desktop's default font: the family stays as named.
TEST(DialogFaces, StandForTheDesktopsDefaultFont) {
  const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  for (const char* face : {"MS Shell Dlg", "MS Shell Dlg 2"}) {
    SCOPED_TRACE(face);
    if (QFontDatabase::hasFamily(QString::fromLatin1(face))) continue;  // a machine that has it uses it
    // Compared in lower case because the case of a substitute's name does not matter here.
    EXPECT_EQ(QFont::substitute(QString::fromLatin1(face)).toLower(), desktop.family().toLower());
    const QFont asked(QString::fromLatin1(face), 8);
    EXPECT_EQ(asked.family(), QString::fromLatin1(face));
    // QFont keeps the name that was asked for, while QFontInfo tells which font is really used, so
    // the match is made on the latter.
    EXPECT_EQ(QFontInfo(asked).family(), QFontInfo(QFont(desktop.family(), 8)).family());
  }
}

}  // namespace

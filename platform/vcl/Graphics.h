#pragma once
// Colours: 0x00bbggrr RGB, 0x02bbggrr palette-relative RGB, 0x800000nn system
// colour nn, resolved against the application's Qt palette each time they are
// read, so they follow a palette change; TSysColorNotifier tells of one.

#include <QtCore/QObject>
#include <cstdint>

#include "ovorvane20_export.h"
#include "platform/vcl/EnumSet.h"

class QColor;
class QImage;

using TColor = int32_t;

constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr uint8_t GetRValue(TColor c) { return uint8_t(c); }
constexpr uint8_t GetGValue(TColor c) { return uint8_t(c >> 8); }
constexpr uint8_t GetBValue(TColor c) { return uint8_t(c >> 16); }

constexpr TColor SystemColor(int index) { return TColor(0x80000000u | uint32_t(index)); }

// System colours by their index.
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

// The RGB value of a system colour index from the current palette; black for
// an index without a colour.
OVORVANE20_EXPORT TColor GetSysColor(int index);
// System colours become their current RGB value, palette-relative colours
// their RGB part; RGB values, clNone and clDefault stay as they are.
OVORVANE20_EXPORT TColor ColorToRGB(TColor color);
// clNone is transparent and clDefault the invalid colour (the control's own).
OVORVANE20_EXPORT QColor ColorToQColor(TColor color);
OVORVANE20_EXPORT TColor QColorToColor(const QColor& color);

// number * numerator / denominator from a 64-bit product, rounded to the
// nearest integer (halves away from zero); -1 for a zero denominator or a
// result beyond 32 bits, as the platform's multiply-divide gives.
OVORVANE20_EXPORT int MulDiv(int number, int numerator, int denominator);

// The colour a bitmap with automatic transparency leaves out: its bottom-left
// pixel's; clNone for an empty bitmap.
OVORVANE20_EXPORT TColor AutoTransparentColor(const QImage& image);
// A copy (ARGB) whose pixels of that colour are transparent; clDefault takes
// AutoTransparentColor, clNone leaves every pixel as it is.
OVORVANE20_EXPORT QImage TransparentImage(const QImage& image, TColor color);

// Emits SysColorChange after the application's palette changed (the platform's
// system-colour change); code that caches resolved colours subscribes here.
class OVORVANE20_EXPORT TSysColorNotifier : public QObject {
  Q_OBJECT
 public:
  // Created on first use; needs the application object to exist.
  static TSysColorNotifier& Instance();

 signals:
  void SysColorChange();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSysColorNotifier();
};

class QWidget;

// Display capabilities (GetDeviceCaps BITSPIXEL and SIZEPALETTE) of the screen
// a window is shown on; nullptr asks for the primary screen. 0 bits when there
// is no screen. Palette displays (8 bits or less) have 2^bits palette entries,
// every other display none.
OVORVANE20_EXPORT int DeviceBitsPerPixel(const QWidget* window);
OVORVANE20_EXPORT int DevicePaletteSize(const QWidget* window);

// Every display reports this depth while the scope lives (tests of the
// palette-display branches, which this platform's screens never take).
class OVORVANE20_EXPORT TDisplayDepthScope {
 public:
  explicit TDisplayDepthScope(int bitsPerPixel);
  ~TDisplayDepthScope();
  TDisplayDepthScope(const TDisplayDepthScope&) = delete;
  TDisplayDepthScope& operator=(const TDisplayDepthScope&) = delete;

 private:
  int m_saved;
};

// How a pen draws its lines, and how a brush fills: solid, not at all, or
// hatched over what lies below.
enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle : uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// A font's styles.
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TEnumSet<TFontStyle, 4>;

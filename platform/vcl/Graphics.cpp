// Colours and MulDiv.
//
// - `Graphics.h`: `TColor` values; system colours resolve against the application palette each time (`ColorToRGB`,
//   `ColorToQColor`); `TSysColorNotifier::SysColorChange` tells of a palette change. `MulDiv` is the platform's
//   multiply-divide: a 64-bit product rounded to the nearest (halves away from zero), −1 for a zero divisor or a
//   result beyond 32 bits.

#include "platform/vcl/Graphics.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPalette>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <cstdint>
#include <cstdlib>

namespace {

// The Windows dialog faces that forms and the preferences name ("MS Shell
// Dlg, 8") stand for the desktop's default font where there is no such face;
// the names themselves are kept.
void MapDialogFaces() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const QString desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  for (const QString face : {QStringLiteral("MS Shell Dlg"), QStringLiteral("MS Shell Dlg 2")})
    if (!desktop.isEmpty() && !QFontDatabase::hasFamily(face)) QFont::insertSubstitution(face, desktop);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(MapDialogFaces)

namespace {

struct TSysColorRole {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// Each system colour index as a palette role; Qt has no caption roles, so the
// captions take the selection colours (active) and Mid/Text (inactive).
constexpr int SysColorCount = 31;
constexpr TSysColorRole SysColorRoles[SysColorCount] = {
    {QPalette::Active, QPalette::Button},           // 0 scroll bar
    {QPalette::Active, QPalette::Dark},             // 1 desktop
    {QPalette::Active, QPalette::Highlight},        // 2 active caption
    {QPalette::Active, QPalette::Mid},              // 3 inactive caption
    {QPalette::Active, QPalette::Window},           // 4 menu
    {QPalette::Active, QPalette::Base},             // 5 window
    {QPalette::Active, QPalette::Shadow},           // 6 window frame
    {QPalette::Active, QPalette::WindowText},       // 7 menu text
    {QPalette::Active, QPalette::Text},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText},  // 9 caption text
    {QPalette::Active, QPalette::Window},           // 10 active border
    {QPalette::Active, QPalette::Window},           // 11 inactive border
    {QPalette::Active, QPalette::Dark},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 highlight text
    {QPalette::Active, QPalette::Button},           // 15 button face
    {QPalette::Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},           // 17 grey text
    {QPalette::Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Active, QPalette::Text},             // 19 inactive caption text
    {QPalette::Active, QPalette::Light},            // 20 button highlight
    {QPalette::Active, QPalette::Shadow},           // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},      // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},      // 24 info background
    {QPalette::Active, QPalette::NColorRoles},      // 25 none
    {QPalette::Active, QPalette::Link},             // 26 hot light
    {QPalette::Active, QPalette::Highlight},        // 27 gradient active caption
    {QPalette::Active, QPalette::Mid},              // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight},        // 29 menu highlight
    {QPalette::Active, QPalette::Window},           // 30 menu bar
};

bool IsSystemColor(TColor color) { return uint32_t(color) & 0x80000000u; }

}  // namespace

TColor GetSysColor(int index) {
  if (index < 0 || index >= SysColorCount || SysColorRoles[index].role == QPalette::NColorRoles) return clBlack;
  const QPalette palette = QGuiApplication::palette();
  return QColorToColor(palette.color(SysColorRoles[index].group, SysColorRoles[index].role));
}

TColor ColorToRGB(TColor color) {
  if (IsSystemColor(color)) return GetSysColor(color & 0xFF);
  if ((uint32_t(color) >> 24) == 0x02) return color & 0x00FFFFFF;
  return color;
}

QColor ColorToQColor(TColor color) {
  if (color == clNone) return QColor(Qt::transparent);
  if (color == clDefault) return QColor();
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor QColorToColor(const QColor& color) {
  if (!color.isValid()) return clDefault;
  if (color.alpha() == 0) return clNone;
  return RGB(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const int64_t product = int64_t(number) * numerator;
  const int64_t magnitude = (std::abs(product) + std::abs(int64_t(denominator)) / 2) / std::abs(int64_t(denominator));
  const int64_t result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
  return result < INT32_MIN || result > INT32_MAX ? -1 : int(result);
}

TColor AutoTransparentColor(const QImage& image) {
  if (image.isNull()) return clNone;
  const QRgb pixel = image.pixel(0, image.height() - 1);
  return RGB(uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel)));
}

QImage TransparentImage(const QImage& image, TColor color) {
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  if (color == clDefault) color = AutoTransparentColor(image);
  if (color == clNone || result.isNull()) return result;
  const TColor rgb = ColorToRGB(color);
  const QRgb key = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  for (int y = 0; y < result.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x)
      if ((line[x] | 0xFF000000u) == key) line[x] = qRgba(0, 0, 0, 0);
  }
  return result;
}

TSysColorNotifier::TSysColorNotifier() {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    moveToThread(app->thread());
    app->installEventFilter(this);
  }
}

TSysColorNotifier& TSysColorNotifier::Instance() {
  static TSysColorNotifier* notifier = new TSysColorNotifier;  // lives as long as the process
  return *notifier;
}

bool TSysColorNotifier::eventFilter(QObject* watched, QEvent* event) {
  // Sent to the application object once and to every widget; react once.
  if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
    emit SysColorChange();
  return false;
}

namespace {
int g_depthOverride = 0;  // 0: the screens' own depth
}  // namespace

int DeviceBitsPerPixel(const QWidget* window) {
  if (g_depthOverride > 0) return g_depthOverride;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->depth() : 0;
}

int DevicePaletteSize(const QWidget* window) {
  const int bits = DeviceBitsPerPixel(window);
  return bits > 0 && bits <= 8 ? 1 << bits : 0;
}

TDisplayDepthScope::TDisplayDepthScope(int bitsPerPixel) : m_saved(g_depthOverride) { g_depthOverride = bitsPerPixel; }

TDisplayDepthScope::~TDisplayDepthScope() { g_depthOverride = m_saved; }

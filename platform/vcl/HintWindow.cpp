/*
 * A frameless tooltip window paints a caption inside a thin border. A caller asks CalcHintRect how
 * much room a text needs, moves that rectangle to a screen position and hands it to ActivateHint,
 * which stores the text, fits the window to a screen and shows it. Measuring and painting share
 * the canvas font, the text flags and the border and margin constants, so the text wraps in the
 * window as it was measured.
 */
#include "platform/vcl/HintWindow.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QToolTip>
#include <algorithm>

namespace {

// One pixel of border, two of margin beside the text.
constexpr int Border = 1;
constexpr int Margin = 2;
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

THintWindow::THintWindow(TComponent* owner, QWidget* parent) : TControlOf<QWidget>(owner, parent) {
  setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFont(QToolTip::font());
  m_canvas.Font = font();
  hide();
}

THintWindow::~THintWindow() = default;

void THintWindow::SetCaption(const QString& caption) {
  m_caption = caption;
  update();
}

void THintWindow::SetColor(TColor color) {
  m_color = color;
  update();
}

TRect THintWindow::CalcHintRect(int maxWidth, const QString& hint, const void*) {
  // The huge height leaves the width as the only limit. A text measured at 50 x 13 gives 56 x 15:
  // three pixels at either side, one above and one below.
  const QRect text = QFontMetrics(m_canvas.Font).boundingRect(QRect(0, 0, std::max(maxWidth, 1), 1 << 20), TextFlags,
                                                              hint);
  return {0, 0, text.width() + 2 * (Border + Margin), text.height() + 2 * Border};
}

void THintWindow::ActivateHint(const TRect& rect, const QString& hint) {
  SetCaption(hint);
  QRect place(rect.Left, rect.Top, std::max(rect.Width(), 1), std::max(rect.Height(), 1));
  QScreen* screen = QGuiApplication::screenAt(place.topLeft());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->geometry();
    // QRect's right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting at
    // 0, a window 100 wide asked for at 1900 moves to 1820. The outer max wins for a window wider
    // than the screen, so its left edge stays visible.
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() + 1 - place.width())));
    place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() + 1 - place.height())));
  }
  setGeometry(place);
  show();
}

void THintWindow::ReleaseHandle() { hide(); }

void THintWindow::Paint() {
  QPainter* painter = m_canvas.Painter();
  const QRect all = rect();
  painter->fillRect(all, ColorToQColor(m_color));
  painter->setPen(QPen(ColorToQColor(clInfoText), 0));
  painter->setBrush(Qt::NoBrush);
  // An outline is drawn one pixel past the rectangle's width and height, so without the -1 the
  // right and bottom edges would be cut off.
  painter->drawRect(all.adjusted(0, 0, -1, -1));
  painter->setFont(m_canvas.Font);
  painter->drawText(all.adjusted(Border + Margin, Border, -(Border + Margin), -Border), TextFlags, m_caption);
}

void THintWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Paint fetches its painter from the canvas, so the canvas holds this local one just for the
  // call and drops it before it is destroyed.
  m_canvas.SetPainter(&painter);
  Paint();
  m_canvas.SetPainter(nullptr);
}

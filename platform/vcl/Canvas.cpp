#include "platform/vcl/Canvas.h"

#include <QtGui/QColor>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPen>

namespace {

QRect QRectOf(const TRect& rect) { return QRect(rect.Left, rect.Top, rect.Width(), rect.Height()); }

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

void TCanvas::FillRect(const TRect& rect) {
  if (!m_painter || rect.Width() <= 0 || rect.Height() <= 0) return;
  m_painter->fillRect(QRectOf(rect), ColorToQColor(Brush.Color));
}

void TCanvas::FrameRect(const TRect& rect) {
  if (!m_painter || rect.Width() <= 0 || rect.Height() <= 0) return;
  m_painter->setPen(QPen(ColorToQColor(Brush.Color), 0));
  m_painter->setBrush(Qt::NoBrush);
  m_painter->drawRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = m_penPos;
  m_penPos = {x, y};
  if (!m_painter || (from.X == x && from.Y == y)) return;
  m_painter->setPen(QPen(ColorToQColor(Pen.Color), 0));
  // The end point stays out, as the platform draws lines.
  m_painter->drawLine(from.X, from.Y, x - Sign(x - from.X), y - Sign(y - from.Y));
}

void TCanvas::Polyline(std::initializer_list<TPoint> points) {
  if (points.size() == 0) return;
  MoveTo(points.begin()->X, points.begin()->Y);
  for (auto point = points.begin() + 1; point != points.end(); ++point) LineTo(point->X, point->Y);
  // A polyline draws its last point too.
  if (m_painter && points.size() > 1) {
    m_painter->setPen(QPen(ColorToQColor(Pen.Color), 0));
    m_painter->drawPoint(m_penPos.X, m_penPos.Y);
  }
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text) {
  if (!m_painter) return;
  m_painter->save();
  m_painter->setClipRect(QRectOf(rect), Qt::IntersectClip);
  if (!Brush.Clear) FillRect(rect);
  m_painter->setFont(Font);
  m_painter->setPen(ColorToQColor(FontColor));
  const QFontMetrics metrics(Font);
  m_painter->drawText(x, y + metrics.ascent(), text);
  m_painter->restore();
}

void TCanvas::TextOut(int x, int y, const QString& text) {
  if (!m_painter) return;
  const QFontMetrics metrics(Font);
  if (!Brush.Clear) FillRect({x, y, x + metrics.horizontalAdvance(text), y + metrics.height()});
  m_painter->setFont(Font);
  m_painter->setPen(ColorToQColor(FontColor));
  m_painter->drawText(x, y + metrics.ascent(), text);
}

int TCanvas::TextWidth(const QString& text) const { return QFontMetrics(Font).horizontalAdvance(text); }

int TCanvas::TextHeight(const QString&) const { return QFontMetrics(Font).height(); }

void TCanvas::DrawFocusRect(const TRect& rect) {
  if (!m_painter || rect.Width() <= 0 || rect.Height() <= 0) return;
  m_painter->save();
  QPen pen(ColorToQColor(clWindowText), 0, Qt::DotLine);
  m_painter->setPen(pen);
  m_painter->setBrush(Qt::NoBrush);
  m_painter->drawRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
  m_painter->restore();
}

void TCanvas::Draw(int x, int y, const QImage& image) {
  if (m_painter && !image.isNull()) m_painter->drawImage(x, y, image);
}

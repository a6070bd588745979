// TCanvas figures.
//
// - `Canvas.h` figures: `Pen.Width` (0 draws as 1; wider pens round), `Ellipse`, `Rectangle` and `Polygon` filled
//   with the brush unless it is clear and outlined inside their bounds (right and bottom excluded); `StretchDraw`
//   of a source rectangle and `CopyRect` from a canvas that draws on an image (a bitmap's; any other raises
//   `EInvalidOperation`) draw only the part of the source that lies on the picture, so the rest of the target keeps
//   its pixels; `CopyMode` `cmSrcCopy` (replaces), `cmSrcPaint` (or), `cmSrcAnd` (and), `cmBlackness`,
//   `cmWhiteness`.

#include "platform/vcl/Canvas.h"

#include <QtGui/QColor>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtGui/QPolygon>
#include <algorithm>

#include "platform/com/Exceptions.h"
#include "platform/vcl/Bitmap.h"

namespace {

QRect QRectOf(const TRect& rect) { return QRect(rect.Left, rect.Top, rect.Width(), rect.Height()); }

int Sign(int value) { return (value > 0) - (value < 0); }

// The part of source that lies on image, scaled onto the matching part of
// dest, so that pixels outside the image leave dest as it is.
void DrawScaled(QPainter& painter, const TRect& dest, const QImage& image, const TRect& source) {
  if (image.isNull() || source.Width() <= 0 || source.Height() <= 0 || dest.Width() == 0 || dest.Height() == 0)
    return;
  const QRectF from(source.Left, source.Top, source.Width(), source.Height());
  const QRectF clipped = from.intersected(QRectF(image.rect()));
  if (clipped.isEmpty()) return;
  // The scale comes from the whole source, not the clipped part, so the picture keeps its place.
  // With source columns -10 to 10 and a target 40 wide at 0, sx is 2; the clipped part starts at
  // column 0 and lands at (0 + 10) * 2 = 20, leaving the left 20 target pixels untouched.
  const double sx = dest.Width() / from.width();
  const double sy = dest.Height() / from.height();
  const QRectF to(dest.Left + (clipped.left() - from.left()) * sx, dest.Top + (clipped.top() - from.top()) * sy,
                  clipped.width() * sx, clipped.height() * sy);
  painter.drawImage(to, image, clipped);
}

}  // namespace

// Fills whatever Brush.Clear says; the text methods test Clear before they call this.
void TCanvas::FillRect(const TRect& rect) {
  if (!Ready() || rect.Width() <= 0 || rect.Height() <= 0) return;
  m_painter->fillRect(QRectOf(rect), ColorToQColor(Brush.Color));
}

void TCanvas::FrameRect(const TRect& rect) {
  if (!Ready() || rect.Width() <= 0 || rect.Height() <= 0) return;
  // A pen of width 0 is cosmetic: one pixel wide under any painter scaling. Such an outline covers
  // one pixel more than the size given to drawRect, hence the - 1 below.
  m_painter->setPen(QPen(ColorToQColor(Brush.Color), 0));
  m_painter->setBrush(Qt::NoBrush);
  m_painter->drawRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
}

bool TCanvas::Ready() {
  // The painter is kept once obtained, so the source is asked again only after SetPainter has
  // cleared it. Drawing methods must call this before they touch m_painter.
  if (!m_painter && m_painterSource) m_painter = m_painterSource();
  return m_painter != nullptr;
}

QPen TCanvas::PenOf() const {
  if (Pen.Width <= 1) return QPen(ColorToQColor(Pen.Color), 0);
  return QPen(ColorToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Needs a painter, so callers check Ready first.
void TCanvas::SelectPenAndBrush() {
  m_painter->setPen(PenOf());
  if (Brush.Clear) m_painter->setBrush(Qt::NoBrush);
  else m_painter->setBrush(ColorToQColor(Brush.Color));
}

// Qt draws both ends of a line, so the end is pulled back one step on each axis that moves: (0, 0)
// to (10, 0) stops at (9, 0).
void TCanvas::LineTo(int x, int y) {
  const TPoint from = m_penPos;
  // The position moves even when nothing can be drawn, so the next LineTo still starts from the
  // right place.
  m_penPos = {x, y};
  if (!Ready() || (from.X == x && from.Y == y)) return;
  m_painter->setPen(PenOf());
  // The end point stays out, as the platform draws lines.
  m_painter->drawLine(from.X, from.Y, x - Sign(x - from.X), y - Sign(y - from.Y));
}

// Each segment omits its end point, but the next one starts there, so only the last point has to
// be added. A single point just moves the pen position.
void TCanvas::Polyline(std::initializer_list<TPoint> points) {
  if (points.size() == 0) return;
  MoveTo(points.begin()->X, points.begin()->Y);
  for (auto point = points.begin() + 1; point != points.end(); ++point) LineTo(point->X, point->Y);
  // A polyline draws its last point too.
  if (Ready() && points.size() > 1) {
    m_painter->setPen(QPen(ColorToQColor(Pen.Color), 0));
    m_painter->drawPoint(m_penPos.X, m_penPos.Y);
  }
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  const int pen = std::max(1, Pen.Width);
  if (!Ready() || right - left < pen || bottom - top < pen) return;
  SelectPenAndBrush();
  // Qt centres the outline on the figure's edge, so the edge is moved in by half the pen. From 0
  // to 10 with a pen of 2 it runs from 1 to 9, and the stroke covers exactly 0 to 10.
  m_painter->drawEllipse(QRectF(left + pen / 2.0, top + pen / 2.0, right - left - pen, bottom - top - pen));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  const int pen = std::max(1, Pen.Width);
  if (!Ready() || right - left < pen || bottom - top < pen) return;
  SelectPenAndBrush();
  m_painter->drawRect(QRectF(left + pen / 2.0, top + pen / 2.0, right - left - pen, bottom - top - pen));
}

void TCanvas::Polygon(std::initializer_list<TPoint> points) {
  if (!Ready() || points.size() == 0) return;
  QPolygon polygon;
  for (const TPoint& point : points) polygon << QPoint(point.X, point.Y);
  SelectPenAndBrush();
  // Qt joins the last point to the first itself. Its default odd-even rule leaves areas enclosed
  // twice, such as the middle of a five-pointed star, unfilled.
  m_painter->drawPolygon(polygon);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text) {
  if (!Ready()) return;
  m_painter->save();
  // Intersecting keeps a clip that is already set in force; the save and restore around it stop
  // this clip from reaching later drawing.
  m_painter->setClipRect(QRectOf(rect), Qt::IntersectClip);
  if (!Brush.Clear) FillRect(rect);
  m_painter->setFont(Font);
  m_painter->setPen(ColorToQColor(FontColor));
  const QFontMetrics metrics(Font);
  // Qt places text by its baseline, while y here is the top of the text, so the ascent is added.
  m_painter->drawText(x, y + metrics.ascent(), text);
  m_painter->restore();
}

void TCanvas::TextOut(int x, int y, const QString& text) {
  if (!Ready()) return;
  const QFontMetrics metrics(Font);
  // The background is as wide as the text's advance and one line high, and nothing is clipped,
  // unlike in TextRect.
  if (!Brush.Clear) FillRect({x, y, x + metrics.horizontalAdvance(text), y + metrics.height()});
  m_painter->setFont(Font);
  m_painter->setPen(ColorToQColor(FontColor));
  m_painter->drawText(x, y + metrics.ascent(), text);
}

// Measures with Font alone, so it works before there is a painter.
int TCanvas::TextWidth(const QString& text) const { return QFontMetrics(Font).horizontalAdvance(text); }

int TCanvas::TextHeight(const QString&) const { return QFontMetrics(Font).height(); }

void TCanvas::DrawFocusRect(const TRect& rect) {
  if (!Ready() || rect.Width() <= 0 || rect.Height() <= 0) return;
  m_painter->save();
  QPen pen(ColorToQColor(clWindowText), 0, Qt::DotLine);
  m_painter->setPen(pen);
  m_painter->setBrush(Qt::NoBrush);
  m_painter->drawRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
  m_painter->restore();
}

void TCanvas::Draw(int x, int y, const QImage& image) {
  if (Ready() && !image.isNull()) m_painter->drawImage(x, y, image);
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  const QImage image = bitmap.DrawnImage();
  if (Ready()) m_painter->drawImage(x, y, image);
}

void TCanvas::StretchDraw(const TRect& dest, const QImage& image) {
  StretchDraw(dest, image, {0, 0, image.width(), image.height()});
}

void TCanvas::StretchDraw(const TRect& dest, const QImage& image, const TRect& source) {
  if (Ready()) DrawScaled(*m_painter, dest, image, source);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& canvas, const TRect& source) {
  QPaintDevice* device = canvas.Ready() ? canvas.m_painter->device() : nullptr;
  // Tested before this canvas's own painter, so a wrong source raises even when there is nothing
  // to draw on. The test also makes the cast to QImage below valid.
  if (!device || device->devType() != QInternal::Image)
    throw EInvalidOperation(QStringLiteral("The source canvas draws on no image"));
  if (!Ready()) return;
  const QImage& image = *static_cast<QImage*>(device);
  const QPainter::CompositionMode saved = m_painter->compositionMode();
  switch (CopyMode) {
    case cmBlackness:
    case cmWhiteness: {
      // These two modes ignore the source pixels. The corners are put in order first, so a
      // mirrored target such as left 10, right 0 still fills columns 0 to 9.
      const TRect r{std::min(dest.Left, dest.Right), std::min(dest.Top, dest.Bottom), std::max(dest.Left, dest.Right),
                    std::max(dest.Top, dest.Bottom)};
      m_painter->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), CopyMode == cmBlackness ? Qt::black : Qt::white);
      return;
    }
    // Bits are combined per channel: with 0xF0 over 0x3C, this mode gives 0x30 and cmSrcPaint
    // gives 0xFC. A white source pixel therefore keeps the target's colour here, and a black one
    // does so under cmSrcPaint.
    case cmSrcAnd: m_painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case cmSrcPaint: m_painter->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    // Any other CopyMode value copies like cmSrcCopy. The source replaces the target without
    // blending, alpha included.
    default: m_painter->setCompositionMode(QPainter::CompositionMode_Source); break;
  }
  DrawScaled(*m_painter, dest, image, source);
  // The painter is shared with the other drawing methods, which would otherwise go on combining
  // pixels in this mode.
  m_painter->setCompositionMode(saved);
}

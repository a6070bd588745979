// TBitmap.
//
// - `Bitmap.h`: `TBitmap`, an opaque QImage with its own `TCanvas`. The canvas's QPainter lives until the picture
//   is read (`Image`) or resized (`SetSize` keeps what fits, new pixels white), so what `Image` gives holds all
//   that was drawn and drawing goes on after it; an empty bitmap's canvas draws nothing. `Transparent` with
//   `TransparentColor` (clDefault: the bottom-left pixel's) leaves a colour out in `TCanvas::Draw`.

#include "platform/vcl/Bitmap.h"

#include <QtGui/QPainter>

namespace {

constexpr QImage::Format kFormat = QImage::Format_RGB32;

}  // namespace

TBitmap::TBitmap() {
  m_canvas.SetPainterSource([this]() -> QPainter* {
    if (!m_painter && !m_image.isNull()) m_painter = std::make_unique<QPainter>(&m_image);
    return m_painter.get();
  });
}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() { EndPaint(); }

void TBitmap::EndPaint() {
  m_canvas.SetPainter(nullptr);
  m_painter.reset();
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == Width() && height == Height()) return;
  EndPaint();
  if (width == 0 || height == 0) {
    m_image = QImage();
    return;
  }
  QImage resized(width, height, kFormat);
  resized.fill(Qt::white);
  if (!m_image.isNull()) {
    QPainter painter(&resized);
    painter.drawImage(0, 0, m_image);
  }
  m_image = resized;
}

TCanvas& TBitmap::Canvas() { return m_canvas; }

const QImage& TBitmap::Image() {
  EndPaint();
  return m_image;
}

void TBitmap::SetImage(const QImage& image) {
  EndPaint();
  m_image = image.isNull() ? QImage() : image.convertToFormat(kFormat);
}

TColor TBitmap::TransparentColor() const { return m_transparentColor; }

QImage TBitmap::DrawnImage() {
  const QImage& image = Image();
  return m_transparent ? TransparentImage(image, m_transparentColor) : image;
}

void TBitmap::Assign(const TPersistent* source) {
  if (!source) {
    SetImage(QImage());
    return;
  }
  auto* bitmap = dynamic_cast<const TBitmap*>(source);
  if (!bitmap) {
    TPersistent::Assign(source);
    return;
  }
  if (bitmap == this) return;
  SetImage(const_cast<TBitmap*>(bitmap)->Image());
  m_transparent = bitmap->m_transparent;
  m_transparentColor = bitmap->m_transparentColor;
}

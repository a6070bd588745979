#pragma once
// The bitmap: a picture in memory (an opaque QImage) with its own canvas.
// The canvas paints on the picture until the picture is read or resized (so
// what Image gives holds everything drawn so far) and begins again when it
// next draws. With Transparent on,
// Draw leaves out the transparent colour (clDefault: the bottom-left pixel's).

#include <QtGui/QImage>
#include <memory>

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Classes.h"

class OVORVANE20_EXPORT TBitmap : public TPersistent {
  OV_CLASS(TBitmap, TPersistent)
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return m_image.width(); }
  int Height() const { return m_image.height(); }
  bool Empty() const { return m_image.isNull(); }
  // Keeps the part of the picture that still fits; new pixels are white.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, Height()); }
  void SetHeight(int height) { SetSize(Width(), height); }

  // The canvas on the picture, valid as long as the bitmap; it draws nothing
  // while the picture is empty.
  TCanvas& Canvas();
  // The picture with all that was drawn.
  const QImage& Image();
  // Takes over a copy of image (converted to an opaque format).
  void SetImage(const QImage& image);

  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool transparent) { m_transparent = transparent; }
  // clDefault (the platform's automatic transparent colour) unless set.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor color) { m_transparentColor = color; }
  // The picture as Draw puts it: with the transparent colour left out when
  // Transparent.
  QImage DrawnImage();

  // Copies another bitmap's picture and transparency; nullptr empties it.
  void Assign(const TPersistent* source) override;

 private:
  void EndPaint();

  QImage m_image;
  TCanvas m_canvas;
  std::unique_ptr<QPainter> m_painter;
  bool m_transparent = false;
  TColor m_transparentColor = clDefault;
};

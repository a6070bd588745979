#pragma once
// A drawing surface on QPainter with the platform's pen, brush and font, and
// its pixel rules: rectangles exclude their right and bottom edges, a line
// leaves out its end point. Ellipse, Rectangle and Polygon fill with the
// brush (unless it is clear) and outline with the pen inside their bounds.

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtCore/QString>
#include <functional>
#include <initializer_list>

#include "ovorvane20_export.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

class QPainter;
class QPen;
class TBitmap;

// Raster operations of CopyRect, by the platform's values.
using TCopyMode = int32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;

class OVORVANE20_EXPORT TCanvas {
 public:
  struct TBrush {
    TColor Color = clWhite;
    bool Clear = false;  // no fill behind text
  };
  struct TPen {
    TColor Color = clBlack;
    int Width = 1;  // 0 draws as 1
  };

  TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The painter the canvas draws with (from the source when there is none
  // yet); nullptr draws nothing.
  QPainter* Painter() {
    Ready();
    return m_painter;
  }
  void SetPainter(QPainter* painter) { m_painter = painter; }
  // Asked for a painter whenever the canvas draws without one (a bitmap's
  // canvas begins painting on its picture again).
  void SetPainterSource(std::function<QPainter*()> source) { m_painterSource = std::move(source); }

  TBrush Brush;
  TPen Pen;
  QFont Font;
  TColor FontColor = clWindowText;
  // How CopyRect combines the source with what is there.
  TCopyMode CopyMode = cmSrcCopy;

  void FillRect(const TRect& rect);
  void FrameRect(const TRect& rect);
  void MoveTo(int x, int y) { m_penPos = {x, y}; }
  void LineTo(int x, int y);
  void Polyline(std::initializer_list<TPoint> points);
  // Within left..right-1 and top..bottom-1; a pen wider than 1 stays inside.
  void Ellipse(int left, int top, int right, int bottom);
  void Rectangle(int left, int top, int right, int bottom);
  // The closed figure through the points, its edges drawn with the pen.
  void Polygon(std::initializer_list<TPoint> points);
  // The text at (x, y), clipped to rect, over the brush unless it is clear.
  void TextRect(const TRect& rect, int x, int y, const QString& text);
  void TextOut(int x, int y, const QString& text);
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;
  // A dotted frame just inside rect.
  void DrawFocusRect(const TRect& rect);
  void Draw(int x, int y, const QImage& image);
  // The bitmap at its size, its transparent colour left out when Transparent.
  void Draw(int x, int y, TBitmap& bitmap);
  // The source rectangle of image (all of it by default) scaled onto dest.
  void StretchDraw(const TRect& dest, const QImage& image);
  void StretchDraw(const TRect& dest, const QImage& image, const TRect& source);
  // The source rectangle of a canvas that draws on an image (a bitmap's)
  // scaled onto dest by CopyMode; raises EInvalidOperation for any other.
  void CopyRect(const TRect& dest, TCanvas& canvas, const TRect& source);

 private:
  // A painter to draw with, from the source when there is none.
  bool Ready();
  QPen PenOf() const;
  void SelectPenAndBrush();

  QPainter* m_painter = nullptr;
  std::function<QPainter*()> m_painterSource;
  TPoint m_penPos;
};

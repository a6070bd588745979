#pragma once
// A drawing surface on QPainter with the platform's pen, brush and font, and
// its pixel rules: rectangles exclude their right and bottom edges, a line
// leaves out its end point.

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtCore/QString>
#include <initializer_list>

#include "ovorvane20_export.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

class QPainter;

class OVORVANE20_EXPORT TCanvas {
 public:
  struct TBrush {
    TColor Color = clWhite;
    bool Clear = false;  // no fill behind text
  };
  struct TPen {
    TColor Color = clBlack;
  };

  TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The painter the canvas draws with; nullptr draws nothing.
  QPainter* Painter() const { return m_painter; }
  void SetPainter(QPainter* painter) { m_painter = painter; }

  TBrush Brush;
  TPen Pen;
  QFont Font;
  TColor FontColor = clWindowText;

  void FillRect(const TRect& rect);
  void FrameRect(const TRect& rect);
  void MoveTo(int x, int y) { m_penPos = {x, y}; }
  void LineTo(int x, int y);
  void Polyline(std::initializer_list<TPoint> points);
  // The text at (x, y), clipped to rect, over the brush unless it is clear.
  void TextRect(const TRect& rect, int x, int y, const QString& text);
  void TextOut(int x, int y, const QString& text);
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;
  // A dotted frame just inside rect.
  void DrawFocusRect(const TRect& rect);
  void Draw(int x, int y, const QImage& image);

 private:
  QPainter* m_painter = nullptr;
  TPoint m_penPos;
};

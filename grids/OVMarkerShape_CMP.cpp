/*
 * Draws the control's triangle as a filled polygon, its corners pulled in by the pen's width to
 * leave room for the outline.
 */
#include "grids/OVMarkerShape_CMP.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygon>

#include "platform/vcl/Canvas.h"

TOVMarkerShape::TOVMarkerShape(TComponent* owner, QWidget* parent) : TShape(owner, parent) {}

TOVMarkerShape::~TOVMarkerShape() = default;

QPolygon OVTrianglePoints(int width, int height, int penWidth, bool tipToBottom) {
  const int p = penWidth / 2;
  int w = width - penWidth + 1;
  int h = height - penWidth + 1;
  // Qt draws a pen of width 0 one pixel wide, so widths 0 and 1 give the same corners: 65 x 65
  // yields (0,0), (0,64) and (64,32).
  if (penWidth == 0) {
    --w;
    --h;
  }
  if (tipToBottom) return QPolygon({QPoint(p, p), QPoint(p, p + h), QPoint(p + w - 1, h / 2)});
  return QPolygon({QPoint(p, p), QPoint(p, h - 1), QPoint(w - 1, h / 2)});
}

void TOVMarkerShape::Paint() {
  if (!SelectPenAndBrush()) return;
  Canvas().Painter()->drawPolygon(OVTrianglePoints(Width(), Height(), Pen().Width()));
}

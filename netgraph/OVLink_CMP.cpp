// The link and its display feature.

#include "netgraph/OVLink_CMP.h"

#include <cmath>

#include "platform/com/Exceptions.h"

void TOVLink::SetDisplayFeature(TOVDisplayFeature* feature) {
  TOVDisplayElement::SetDisplayFeature(feature);
  // Unlike the bitmap node, a link does no cast here, and a null feature clears the menu.
  SetPopupMenu(feature ? feature->PopupMenu() : nullptr);
}

// Needs a graph. The state is checked first because a link not yet started has no from node to
// ask. Until the link is finished, its loose end is EndPoint.
void TOVLink::EndsInView(TOVPoint& start, TOVPoint& end) const {
  if (ConstructionState() == ovlcsStart) throw Exception(QStringLiteral("paint when ovlcsStart"));
  start = NetGraph()->WorldToView(FromNode()->GetAttachementPoint(ovapTo));
  end = NetGraph()->WorldToView(ConstructionState() == ovlcsFinish ? ToNode()->GetAttachementPoint(ovapFrom)
                                                                     : EndPoint());
}

void TOVLink::Paint(TCanvas& canvas) {
  if (!NetGraph()) return;
  TOVPoint start, end;
  EndsInView(start, end);
  const TPoint s = IntegerPoint(start), e = IntegerPoint(end);
  // Pen and brush are saved whole and put back at the end, because the canvas is shared with the
  // elements painted next.
  const TCanvas::TPen pen = canvas.Pen;
  const TCanvas::TBrush brush = canvas.Brush;
  canvas.Pen.Color = Color();
  canvas.Pen.Width = PenWidth();
  canvas.Brush.Color = Color();
  canvas.Brush.Clear = false;
  canvas.MoveTo(s.X, s.Y);
  canvas.LineTo(e.X, e.Y);
  const double dx = e.X - s.X, dy = e.Y - s.Y, length = std::hypot(dx, dy);
  // The length limit also keeps the divisions below away from zero.
  if (ShowArrow() && length >= 5) {
    const double ux = dx / length, uy = dy / length;
    // The tip is the middle of the line, and the base lies 5 pixels back and 3 to either side.
    // From (0, 0) to (20, 0) the corners are (5, 3), (10, 0) and (5, -3).
    const TPoint tip{s.X + (e.X - s.X) / 2, s.Y + (e.Y - s.Y) / 2};
    const TPoint first{int(tip.X - 5 * ux - 3 * uy), int(tip.Y - 5 * uy + 3 * ux)};
    const TPoint second{int(tip.X - 5 * ux + 3 * uy), int(tip.Y - 5 * uy - 3 * ux)};
    canvas.Polygon({first, tip, second});
  }
  canvas.Pen = pen;
  canvas.Brush = brush;
}

void TOVLink::PaintSelectionMarks(TCanvas& canvas) {
  if (!NetGraph()) return;
  TOVPoint start, end;
  EndsInView(start, end);
  if (!Selected()) return;
  const TPoint s = IntegerPoint(start), e = IntegerPoint(end);
  const TColor saved = canvas.Brush.Color;
  canvas.Brush.Color = clBlack;
  for (const TPoint p : {s, e}) canvas.FillRect({p.X - 3, p.Y - 3, p.X + 3, p.Y + 3});
  canvas.Brush.Color = saved;
}

bool TOVLink::PointInside(const TOVPoint& point) {
  if (ConstructionState() != ovlcsFinish || !NetGraph()) return false;
  TOVPoint s, e;
  EndsInView(s, e);
  // Measured in view coordinates, so the tolerance is 5 pixels at any zoom.
  const TOVPoint q = NetGraph()->WorldToView(point);
  const double length = std::hypot(e.X - s.X, e.Y - s.Y);
  // A segment without length has no direction to measure along.
  if (length == 0) return false;
  const double c = (e.X - s.X) / length, sn = (e.Y - s.Y) / length;
  // Turns the axes to lie along and across the link. From (0, 0) to (20, 0), the point (23, 4) is
  // a hit and (26, 0) is not.
  const auto along = [&](const TOVPoint& p) { return c * p.X + sn * p.Y; };
  const auto across = [&](const TOVPoint& p) { return -sn * p.X + c * p.Y; };
  return along(s) - 5 <= along(q) && along(q) <= along(e) + 5 && across(s) - 5 <= across(q) &&
         across(q) <= across(s) + 5;
}

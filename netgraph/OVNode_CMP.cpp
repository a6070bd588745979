// The plain node and its display feature.

#include "netgraph/OVNode_CMP.h"

void PaintCornerMarks(TCanvas& canvas, const TRect& rect) {
  canvas.Brush.Color = clBlack;
  for (const TPoint corner : {TPoint{rect.Left, rect.Top}, TPoint{rect.Right, rect.Top},
                              TPoint{rect.Left, rect.Bottom}, TPoint{rect.Right, rect.Bottom}})
    canvas.FillRect({corner.X - 3, corner.Y - 3, corner.X + 3, corner.Y + 3});
}

void TOVNode::SetDisplayFeature(TOVDisplayFeature* feature) {
  TOVDisplayElement::SetDisplayFeature(feature);
  SetPopupMenu(feature ? feature->PopupMenu() : nullptr);
}

TRect TOVNode::ViewRect() const {
  const TPoint v = IntegerPoint(NetGraph()->WorldToView(Position()));
  const TPoint size =
      IntegerPoint({NetGraph()->WorldLengthToViewLength(Width), NetGraph()->WorldLengthToViewLength(Height)});
  return {v.X, v.Y, v.X + size.X, v.Y + size.Y};
}

void TOVNode::Paint(TCanvas& canvas) {
  if (!NetGraph()) return;
  const TRect r = ViewRect();
  canvas.Brush.Color = TColor(0xFF0000);
  canvas.FillRect(r);
  canvas.Brush.Color = clBlack;
  canvas.FrameRect(r);
}

void TOVNode::PaintSelectionMarks(TCanvas& canvas) {
  if (Selected() && NetGraph()) PaintCornerMarks(canvas, ViewRect());
}

bool TOVNode::PointInside(const TOVPoint& point) {
  return Position().X <= point.X && point.X < Position().X + Width && Position().Y <= point.Y &&
         point.Y < Position().Y + Height;
}

TOVPoint TOVNode::GetAttachementPoint(TOVAttachementPointType) {
  return {Position().X + Width / 2, Position().Y + Height / 2};
}

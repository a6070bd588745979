// The bitmap node and its display feature.

#include "netgraph/OVBitmapNode_CMP.h"

#include "netgraph/OVNetGraph_Kinds.h"
#include "platform/com/Exceptions.h"

void TOVBitmapNode::SetDisplayFeature(TOVDisplayFeature* feature) {
  TOVDisplayElement::SetDisplayFeature(feature);
  auto* bitmapFeature = dynamic_cast<TOVBitmapNodeDisplayFeature*>(feature);
  if (!bitmapFeature) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  m_image.Assign(bitmapFeature->Image());
  m_disabledImage.Assign(bitmapFeature->DisabledImage());
  SetPopupMenu(bitmapFeature->PopupMenu());
}

TRect TOVBitmapNode::ViewRect() const {
  const TPoint v = IntegerPoint(NetGraph()->WorldToView(Position()));
  return {v.X, v.Y, v.X + CurrentPicture().Width(), v.Y + CurrentPicture().Height()};
}

void TOVBitmapNode::Paint(TCanvas& canvas) {
  if (!NetGraph()) return;
  const TRect r = ViewRect();
  TBitmap& picture = m_enabled ? m_image : m_disabledImage;
  picture.SetTransparent(true);
  canvas.Draw(r.Left, r.Top, picture);
  if (!ShowCaption) return;
  const int textWidth = Caption.isEmpty() ? 0 : canvas.TextWidth(Caption);
  WriteCaption(canvas, (r.Left + r.Right) / 2 - textWidth / 2, r.Bottom + 3, Caption, FontColor, CaptionColor,
               TransparentCaption);
}

void TOVBitmapNode::PaintSelectionMarks(TCanvas& canvas) {
  if (Selected() && NetGraph()) PaintCornerMarks(canvas, ViewRect());
}

bool TOVBitmapNode::PointInside(const TOVPoint& point) {
  if (!NetGraph()) return false;
  const double zoom = NetGraph()->Zoom();
  return Position().X <= point.X && point.X < Position().X + GetWidth() / zoom && Position().Y <= point.Y &&
         point.Y < Position().Y + GetHeight() / zoom;
}

TOVPoint TOVBitmapNode::GetAttachementPoint(TOVAttachementPointType) {
  const double zoom = NetGraph() ? NetGraph()->Zoom() : 1.0;
  return {Position().X + GetWidth() / 2 / zoom, Position().Y + GetHeight() / 2 / zoom};
}

#pragma once
// A small triangle pointing right, drawn with its pen and brush over the
// whole control; the calendar marks the number of units of a resource with it.

#include "platform/vcl/ExtCtrls.h"

class OVORVANE20_EXPORT TOVMarkerShape : public TShape {
  OV_CLASS(TOVMarkerShape, TShape)
 public:
  // 65 x 65.
  explicit TOVMarkerShape(TComponent* owner, QWidget* parent = nullptr);
  ~TOVMarkerShape() override;

 protected:
  void Paint() override;
};

// The triangle of a control width x height drawn with a pen penWidth wide:
// its corners top left, bottom left and at the middle of the right edge.
// tipToBottom makes the bottom corner lie height pixels below the top one,
// as a period shown by its start only draws it.
OVORVANE20_EXPORT QPolygon OVTrianglePoints(int width, int height, int penWidth, bool tipToBottom = false);

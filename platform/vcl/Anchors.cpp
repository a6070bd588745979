// Anchors: TAnchors and the anchor layout.
//
// - Anchors (`Controls.h`, `Anchors.cpp`): `TAnchors` of the scoped `TAnchorKind` (the chart's axis kinds share the
//   names), left and top by default. A control without Align keeps the distances of its last `SetBounds` (or
//   `SetParent`, `SetAnchors`) to its parent's client size then: one far edge moves it, both edges of a direction
//   stretch it, neither keeps its centre at the same share. `TWinControl` places them after its aligned children,
//   at every realign; their own placing leaves the kept distances alone, so sizes never drift. A form built in code
//   takes its design client size before its anchored controls are placed. `TypInfo.h`: `EPropertyError`, the
//   property that refuses a value.

// Anchors: a control without Align keeps the distances to the parent's edges
// it had at its last explicit bounds while the parent resizes.

#include "platform/vcl/Controls.h"

namespace {

// One direction: the start and size of a control that stood at start with
// size in a parent of extent was, now that the parent's extent is now.
void AnchorSpan(bool nearEdge, bool farEdge, int was, int now, int& start, int& size) {
  if (nearEdge && farEdge) {
    size += now - was;
  } else if (farEdge) {
    start += now - was;
  } else if (!nearEdge && was > 0) {
    // The centre stays at the same share of the parent.
    start = int((int64_t(start) * 2 + size) * now / was / 2) - size / 2;
  }
}

}  // namespace

void TControl::SetAnchors(TAnchors anchors) {
  m_anchors = anchors;
  KeepAnchorDistances();
}

void TControl::KeepAnchorDistances() {
  TWinControl* parent = Parent();
  if (!parent) {
    m_anchoredParentSize = {};
    return;
  }
  const TRect client = parent->ClientRect();
  m_anchoredBounds = BoundsRect();
  m_anchoredParentSize = {client.Width(), client.Height()};
}

void TControl::Anchor() {
  TWinControl* parent = Parent();
  if (!parent || m_align != alNone || m_anchoredParentSize == TPoint{}) return;
  if (m_anchors == TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop}) return;
  const TRect client = parent->ClientRect();
  int left = m_anchoredBounds.Left, width = m_anchoredBounds.Width();
  int top = m_anchoredBounds.Top, height = m_anchoredBounds.Height();
  AnchorSpan(m_anchors.Contains(TAnchorKind::akLeft), m_anchors.Contains(TAnchorKind::akRight),
             m_anchoredParentSize.X, client.Width(), left, width);
  AnchorSpan(m_anchors.Contains(TAnchorKind::akTop), m_anchors.Contains(TAnchorKind::akBottom),
             m_anchoredParentSize.Y, client.Height(), top, height);
  if (TRect{left, top, left + width, top + height} == BoundsRect()) return;
  m_anchoring = true;
  try {
    SetBounds(left, top, width, height);
  } catch (...) {
    m_anchoring = false;
    throw;
  }
  m_anchoring = false;
}

void TWinControl::AnchorControls() {
  for (TControl* control : ChildControls())
    if (!(control->ComponentState() & csDestroying)) control->Anchor();
}

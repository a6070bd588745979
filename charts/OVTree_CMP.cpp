/*
 * Keeps a tree diagram's scroll bars in step with what is drawn. UpdateBoundsRect measures the
 * visible shapes in client coordinates, view offsets included, and CheckScroll shows, sizes or
 * hides a bar from the result, so the two must run in that order. A scroll command goes the other
 * way: it is turned into a new view offset, and View3DScrolled measures again when a scrolled
 * offset is reported. DoDraw measures after the base class has drawn.
 */
#include "charts/OVTree_CMP.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <climits>
#include <functional>

namespace {

constexpr int kCrossBoxSize = 9;

}  // namespace

TOVTree::TOVTree(TComponent* owner, QWidget* parent) : TTree(owner, parent) {
  View3DOptions().OnScrolled = [this](bool horizontal) { View3DScrolled(horizontal); };
}

void TOVTree::UpdateBoundsRect() {
  ++m_boundsUpdates;
  m_left = m_top = INT_MAX;
  m_right = m_bottom = 0;
  const int ox = View3DOptions().HorizOffset, oy = View3DOptions().VertOffset;
  std::function<void(const TTreeNodeShape*)> visit = [&](const TTreeNodeShape* shape) {
    // An invisible shape leaves out its whole subtree here, a collapsed one only its children.
    if (!shape->Visible) return;
    if (shape->Expanded)
      for (const TTreeNodeShape* child : shape->Children()) visit(child);
    const QRect bounds = shape->Bounds();
    m_left = std::min(m_left, ox + bounds.left());
    m_right = std::max(m_right, ox + bounds.right());
    m_top = std::min(m_top, oy + bounds.top());
    m_bottom = std::max(m_bottom, oy + bounds.bottom());
    if (shape->ShowsCross()) m_left = std::min(m_left, ox + shape->CrossPosition().x() - kCrossBoxSize);
  };
  for (const TTreeNodeShape* root : Roots()) visit(root);
  m_left -= Margins.Left;
  m_right += Margins.Right;
  m_top -= Margins.Top;
  m_bottom += Margins.Bottom;
  const QSize client = ClientSize();
  // With a client 400 wide and shapes from -50 to 600, the margins of 3 give -53 and 603, hence an
  // origin of -53 and an extent of 603. Content that fits gives 0 and 400.
  m_originX = std::min(m_left, 0);
  m_extentX = std::max(m_right, client.width());
  m_originY = std::min(m_top, 0);
  m_extentY = std::max(m_bottom, client.height());
}

void TOVTree::CheckScroll(TTreeScrollBar* bar) {
  if (!bar->Automatic) return;
  const bool horizontal = bar == HorzScrollBar();
  const QSize client = ClientSize();
  const int span = horizontal ? m_extentX - m_originX : m_extentY - m_originY;
  const int page = horizontal ? client.width() : client.height();
  const bool needed = span > 0 && (horizontal ? (m_left < 0 || m_right > page) : (m_top < 0 || m_bottom > page));
  if (needed) {
    if (!bar->isVisible()) bar->setVisible(true);
    if (bar->minimum() != 0) bar->setMinimum(0);
    if (bar->maximum() != span) bar->setMaximum(span);
    bar->setPageStep(page);
  } else if (bar->isVisible()) {
    bar->setVisible(false);
    update();
  }
}

int TOVTree::CalcActualScrollPos(bool horizontal) const {
  const TTreeScrollBar* bar = horizontal ? HorzScrollBar() : VertScrollBar();
  return std::min(bar->maximum(), std::max(0, -(horizontal ? m_originX : m_originY)));
}

int TOVTree::GetScrollPosition(TTreeScrollBar* bar, TTreeScrollCode code) const {
  const bool horizontal = bar == HorzScrollBar();
  // True while the content reaches the client's far edge or passes it; when it ends short of that
  // edge, line down and page down do not move on.
  const bool atEnd = horizontal ? m_right == m_extentX : m_bottom == m_extentY;
  int pos = bar->value();
  switch (code) {
    case tscLineUp: pos -= TeeScrollSmallInc; break;
    case tscLineDown:
      if (atEnd) pos += TeeScrollSmallInc;
      break;
    case tscPageUp: pos -= TeeScrollLargeInc; break;
    case tscPageDown:
      if (atEnd) pos += TeeScrollLargeInc;
      break;
    case tscTop: pos = bar->minimum(); break;
    case tscBottom: pos = bar->maximum(); break;
    case tscThumbPosition:
    case tscThumbTrack: pos = bar->sliderPosition(); break;
    default: break;
  }
  return std::clamp(pos, bar->minimum(), std::max(bar->minimum(), bar->maximum()));
}

void TOVTree::Scroll(bool horizontal, TTreeScrollCode code) {
  if (code == tscEndScroll) {
    update();
    return;
  }
  TTreeScrollBar* bar = horizontal ? HorzScrollBar() : VertScrollBar();
  const int origin = horizontal ? m_originX : m_originY;
  const int offset = horizontal ? View3DOptions().HorizOffset : View3DOptions().VertOffset;
  // The content's origin without the present offset. At origin -53 and offset 0, position 63 gives
  // the offset 53 - 63 = -10, so the content moves by 10 pixels.
  const int ref = origin - offset;
  const int pos = GetScrollPosition(bar, code);
  // The bar's own step is replaced by the one worked out here.
  bar->setSliderPosition(pos);
  if (horizontal)
    View3DOptions().SetHorizOffset(-ref - pos);
  else
    View3DOptions().SetVertOffset(-ref - pos);
  update();
}

void TOVTree::View3DScrolled(bool horizontal) {
  if (ComponentState() & csLoading) return;
  UpdateBoundsRect();
  TTreeScrollBar* bar = horizontal ? HorzScrollBar() : VertScrollBar();
  CheckScroll(bar);
  if (bar->isVisible()) {
    // Without the blocker the new value would be signalled and could start another scroll.
    const QSignalBlocker quiet(bar);
    bar->setValue(CalcActualScrollPos(horizontal));
  }
  if (OnScroll) OnScroll(this);
}

void TOVTree::DoDraw(QPainter& painter) {
  const bool horizontal = HorzScrollBar()->Automatic, vertical = VertScrollBar()->Automatic;
  // Both flags are off while the base class draws and come back before CheckScroll, which ignores
  // a bar that is not automatic.
  HorzScrollBar()->Automatic = VertScrollBar()->Automatic = false;
  // The base draw's after-draw event comes once, below.
  TNotifyEvent afterDraw = std::move(OnAfterDraw);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  OnAfterDraw = nullptr;
  TTree::DoDraw(painter);
  OnAfterDraw = std::move(afterDraw);
  HorzScrollBar()->Automatic = horizontal;
  VertScrollBar()->Automatic = vertical;
  // A draw started from inside the steps below still draws, but leaves the measuring and the event
  // to the outer one.
  if (m_drawing) return;
  m_drawing = true;
  UpdateBoundsRect();
  CheckScroll(HorzScrollBar());
  CheckScroll(VertScrollBar());
  if (OnAfterDraw) OnAfterDraw(this);
  m_drawing = false;
}

void TOVTree::paintEvent(QPaintEvent* event) {
  if (!m_paintingAllowed) return;
  TTree::paintEvent(event);
}

void TOVTree::SetPaintingAllowed(bool allowed) {
  m_paintingAllowed = allowed;
  if (allowed) update();
}

void TOVTree::SetUpdateCount(int count) {
  m_updateCount = std::max(0, count);
  SetPaintingAllowed(m_updateCount == 0);
}

void TOVTree::KeyDown(uint16_t& key, TShiftState shift) {
  // A key that is not allowed ends here and the base class does not see it. With Options at 0 both
  // are blocked; VK_F1 + 1 is F2.
  if ((key == VK_DELETE && !(Options & ovtoAllowDeleteKey)) || (key == VK_F1 + 1 && !(Options & ovtoAllowEditKey)))
    return;
  TTree::KeyDown(key, shift);
}

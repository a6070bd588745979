// The graph's answers to the user: selection by pressing, moving the selected
// nodes, drawing links and zoom rectangles (all as drags of the graph inside
// itself), auto-scroll near the edges, hints, clicks, and the selection,
// iteration and hit-test calls owners use.

#include <QtGui/QMouseEvent>
#include <algorithm>
#include <cmath>

#include "netgraph/OVNetGraph_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ScrollBar.h"

namespace {

// Gives the way from b to a. MouseDown keeps m_dragStart in world units, so with a start of (100,
// 50) and the cursor now over (130, 45) the drag offset is (30, -5), whatever the zoom or scroll
// position.
TOVPoint Minus(const TOVPoint& a, const TOVPoint& b) { return {a.X - b.X, a.Y - b.Y}; }

TOVPoint PointOf(int x, int y) { return {double(x), double(y)}; }

}  // namespace

// ---- Selection, iteration and hit test

void TOVNetGraph::DeleteAllSelectedItems() {
  while (!m_selected.empty()) m_selected.front()->Free();
  update();
}

void TOVNetGraph::IterateAmongSelectedDisplayElement(const TClass& cls, const TDisplayElementProc& proc) {
  // Walks a copy of the selection, so that proc may select or unselect elements without upsetting
  // the loop. proc ends the walk by setting go to false.
  for (TOVDisplayElement* element : std::vector<TOVDisplayElement*>(m_selected)) {
    if (!element->InheritsFrom(&cls)) continue;
    bool go = true;
    proc(element, go);
    if (!go) return;
  }
}

void TOVNetGraph::IterateAmongDisplayElement(const TClass& cls, const TDisplayElementProc& proc) {
  for (int i = 0; i < m_layerList->Count(); ++i) {
    // The flag is handed down to the layer and read again here, so a proc that stops inside one
    // layer also keeps the later layers from being visited.
    bool go = true;
    m_layerList->GetLayer(i)->IterateAmongDisplayElement(cls, proc, go);
    if (!go) return;
  }
}

bool TOVNetGraph::PointInsideElement(const TOVPoint& point, const TClass& cls, TOVDisplayElement*& element,
                                     TOVLayer*& layer, bool selectableOnly) const {
  element = nullptr;
  layer = nullptr;
  // Runs from the last layer to the first, the reverse of the order in which PaintToBuffer draws
  // them, so where elements of several layers overlap the one painted on top wins.
  for (int i = m_layerList->Count() - 1; i >= 0; --i) {
    TOVLayer* candidate = m_layerList->GetLayer(i);
    if (!candidate->Visible() || (selectableOnly && !candidate->Selectable())) continue;
    if (candidate->PointInsideElement(point, cls, element)) {
      layer = candidate;
      return true;
    }
  }
  // The layers write straight into element, so it is cleared again here: on a miss both results
  // are null.
  element = nullptr;
  return false;
}

// Takes the cursor's position at the time of the call, not that of the mouse event being handled.
// Elements on layers that are not selectable count too, and both results are null over empty
// ground.
void TOVNetGraph::ElementUnderCursor(TOVDisplayElement*& element, TOVLayer*& layer) const {
  const QPoint cursor = mapFromGlobal(CursorPos());
  PointInsideElement(ViewToWorld(PointOf(cursor.x(), cursor.y())), TOVDisplayElement::StaticClass(), element, layer,
                     false);
}

// Drops the graph's own pointers to an element: the selection, the link being drawn and the hint.
// Going back to idle with the link keeps DragOver and DragDrop from treating the rest of the drag
// as link drawing.
void TOVNetGraph::ForgetElement(TOVDisplayElement* element) {
  if (element->Selected()) UnSelectElement(element);
  if (m_linkInConstruction == element) {
    m_linkInConstruction = nullptr;
    if (m_actionMode == ovngamLinkConstruction) m_actionMode = ovngamIdle;
  }
  if (m_hintElement == element) {
    m_hintElement = nullptr;
    ReleaseHint();
  }
}

void TOVNetGraph::CancelLinkConstruction() {
  // The mode decides, not the pointer: after a successful drop m_linkInConstruction still points
  // to the finished link while the mode is idle, and without this test that link would be freed.
  if (m_actionMode != ovngamLinkConstruction) return;
  // The pointer is emptied before the link is freed, so nothing that runs during Free can find the
  // dying link through it.
  if (TOVLinkElement* link = std::exchange(m_linkInConstruction, nullptr)) link->Free();
  m_actionMode = ovngamIdle;
}

// ---- Moving the selected nodes

namespace {

template <class F>
void ForSelectedNodes(const std::vector<TOVDisplayElement*>& selected, F&& f) {
  // Loops over a copy, since f may lead to owner code that changes the selection. Selected
  // elements that are not nodes, such as links, are passed over.
  for (TOVDisplayElement* element : std::vector<TOVDisplayElement*>(selected))
    if (auto* node = dynamic_cast<TOVNodeElement*>(element)) f(node);
}

}  // namespace

// First step of a move. DragOver and HandleAutoScroll then call SetDragOffset as often as needed,
// and either TerminateDrag from DragDrop or CancelDrag from DragCanceled closes it.
void TOVNetGraph::InitiateDrag() {
  ForSelectedNodes(m_selected, [](TOVNodeElement* node) { node->InitiateDrag(); });
}

// The offset is the whole way from the start of the drag, not a step since the last call, so
// repeated calls do not add up.
void TOVNetGraph::SetDragOffset(const TOVPoint& offset) {
  ForSelectedNodes(m_selected, [&](TOVNodeElement* node) { node->SetDragOffset(offset); });
}

void TOVNetGraph::TerminateDrag() {
  ForSelectedNodes(m_selected, [this](TOVNodeElement* node) {
    // The node ends its move before the owner is told, so the handler sees it after the drag.
    node->TerminateDrag();
    if (OnEndMoveElement) OnEndMoveElement(this, node);
  });
}

void TOVNetGraph::CancelDrag() {
  ForSelectedNodes(m_selected, [](TOVNodeElement* node) { node->CancelDrag(); });
}

// ---- Mouse

void TOVNetGraph::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  m_buttonDown = true;
  const TOVPoint w = ViewToWorld(PointOf(x, y));
  ReleaseHint();

  TOVDisplayElement* element = nullptr;
  TOVLayer* layer = nullptr;
  PointInsideElement(w, TOVDisplayElement::StaticClass(), element, layer, true);
  // In the node and zoom modes a press clears the selection even when it hits an element.
  const bool selecting = m_userActionMode == ovnguamPointer || m_userActionMode == ovnguamLink;
  if (element && selecting) {
    // Ctrl adds; an element already selected stays listed once.
    if (!shift.Contains(ssCtrl)) UnselectAll();
    SelectElement(element);
  } else {
    UnselectAll();
  }
  if (element) {
    update();
    if (button == mbRight && element->PopupMenu()) {
      TPopupMenu* menu = element->PopupMenu();
      menu->SetPopupComponent(element);
      const QPoint at = mapToGlobal(QPoint(x, y));
      menu->Popup(at.x(), at.y());
      // The menu has the mouse now: its release never reaches the graph.
      m_buttonDown = false;
    }
  }
  // Empty ground here includes elements on layers that are not selectable, because the hit test
  // above skipped those. The mode is saved only when it is not zoom already; otherwise a second
  // press would save zoom itself and the earlier mode would be lost.
  if (!element && m_automaticZoomMode && m_userActionMode != ovnguamZoom) {
    m_savedUserActionMode = m_userActionMode;
    m_userActionMode = ovnguamZoom;
  }

  switch (m_userActionMode) {
    case ovnguamPointer:
      // A press on empty ground has just cleared the selection, so it starts no move. The action
      // mode stays idle: during a drag of the graph, idle is what DragOver and DragDrop take to
      // mean moving nodes.
      if (!m_selected.empty() && button == mbLeft && !m_readOnly) {
        BeginDrag(false);
        InitiateDrag();
        m_dragStart = w;
      }
      break;
    case ovnguamLink: {
      auto* node = dynamic_cast<TOVNodeElement*>(element);
      if (!node || button != mbLeft || !OnNewLink || m_readOnly) break;
      // Starts as false, so a handler that leaves it alone refuses the link.
      bool allowed = false;
      QString feature, layerName;
      OnNewLink(node, allowed, feature, layerName);
      if (!allowed) break;
      TOVLinkElement* link = CreateLinkDisplayFeature(feature);
      if (!link) break;
      // The owner hears of the link twice: here while it has neither start node nor layer, and
      // through OnInitializeDisplayElement once it has both.
      if (OnAfterConstructionLink) OnAfterConstructionLink(this, link);
      link->StartConstruction(node);
      m_linkInConstruction = link;
      // Set before BeginDrag, so that the drag's first messages already take the link branch and
      // not the one that moves nodes.
      m_actionMode = ovngamLinkConstruction;
      AddElementToLayer(link, layerName);
      if (OnInitializeDisplayElement) OnInitializeDisplayElement(link);
      BeginDrag(false);
      update();
      break;
    }
    case ovnguamNode: {
      if (!OnNewNode || m_readOnly) break;
      bool allowed = false;
      QString feature, layerName;
      OnNewNode(allowed, feature, layerName);
      if (!allowed) break;
      TOVNodeElement* node = CreateNodeDisplayFeature(feature);
      if (!node) break;
      node->SetPosition(w);
      AddElementToLayer(node, layerName);
      if (OnInitializeDisplayElement) OnInitializeDisplayElement(node);
      update();
      break;
    }
    case ovnguamZoom:
      if (button != mbLeft) break;
      // Start and end begin equal. Released without moving, the rectangle has no size and
      // ZoomToRectangle leaves the view alone.
      m_zoomStart = w;
      m_zoomEnd = w;
      m_actionMode = ovngamZooming;
      BeginDrag(true);
      update();
      break;
  }
  update();
  TPanel::MouseDown(button, shift, x, y);
}

void TOVNetGraph::MouseMove(TShiftState shift, int x, int y) {
  TOVDisplayElement* element = nullptr;
  TOVLayer* layer = nullptr;
  // Unlike a press, this also finds elements on layers that are not selectable, so those can show
  // hints too.
  PointInsideElement(ViewToWorld(PointOf(x, y)), TOVDisplayElement::StaticClass(), element, layer, false);
  // In link mode hints are held back while a link is being drawn.
  const bool hinting = m_userActionMode == ovnguamPointer ||
                       (m_userActionMode == ovnguamLink && m_actionMode == ovngamIdle);
  if (hinting && shift.Empty() && !m_buttonDown && element) {
    // A move along one axis neither restarts nor ends the wait.
    if (x != m_lastX && y != m_lastY) {
      // Switching the timer off and on starts its wait again from zero, so the hint comes once the
      // mouse has come to rest.
      m_initiateHintTimer->SetEnabled(false);
      m_initiateHintTimer->SetEnabled(true);
      m_hintElement = element;
    }
  } else {
    m_hintTimeoutTimer->SetEnabled(false);
    ReleaseHint();
    m_hintElement = nullptr;
  }
  m_lastX = x;
  m_lastY = y;
  TPanel::MouseMove(shift, x, y);
}

void TOVNetGraph::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  m_buttonDown = false;
  // A right press on empty ground also switches to zoom in automatic mode, though the zoom branch
  // of MouseDown takes just the left button. No drag follows to restore the mode, so the release
  // does it.
  if (m_automaticZoomMode && button == mbRight) m_userActionMode = m_savedUserActionMode;
  TPanel::MouseUp(button, shift, x, y);
}

void TOVNetGraph::Click() {
  TPanel::Click();
  if (!OnClick) return;
  TOVDisplayElement* element = nullptr;
  TOVLayer* layer = nullptr;
  ElementUnderCursor(element, layer);
  OnClick(this, element, layer);
}

void TOVNetGraph::DblClick() {
  // The first press of a double click on empty ground has switched automatic mode to zoom, so the
  // earlier mode is put back before the owner's handler runs.
  if (m_automaticZoomMode && m_userActionMode == ovnguamZoom) m_userActionMode = m_savedUserActionMode;
  if (!OnDblClick) return;
  TOVDisplayElement* element = nullptr;
  TOVLayer* layer = nullptr;
  ElementUnderCursor(element, layer);
  OnDblClick(this, element, layer);
}

void TOVNetGraph::mouseDoubleClickEvent(QMouseEvent* event) {
  // The press of a double click is no click of its own.
  event->accept();
  if (event->button() == Qt::LeftButton) DblClick();
}

// ---- Hints

void TOVNetGraph::ReleaseHint() {
  m_initiateHintTimer->SetEnabled(false);
  m_hintWindow->ReleaseHandle();
}

void TOVNetGraph::HandleInitiateHint(TObject*) {
  // Makes the timer fire once for each wait; MouseMove starts it again.
  m_initiateHintTimer->SetEnabled(false);
  if (m_buttonDown || !m_hintElement || !OnHintProduction || !OnHintConstruction) return;
  const QPoint cursor = mapFromGlobal(CursorPos());
  // If the cursor is no longer where the last MouseMove saw it, for instance because it has left
  // the graph, the hint would belong to the wrong place.
  if (cursor.x() != m_lastX || cursor.y() != m_lastY) return;
  bool allowed = false;
  int width = 40, height = 40;
  QString text;
  OnHintProduction(m_hintElement, allowed, width, height, text);
  // The element is tested again because the handler may have deleted it, in which case
  // ForgetElement has emptied m_hintElement.
  if (!allowed || !m_hintElement) return;
  const QPoint p = CursorPos();
  TRect rect{0, 0, width, height};
  // With a text the window sizes itself, up to 2000 wide. Without one the size set by the handler
  // holds, 40 by 40 unless changed, for a hint the owner paints.
  if (!text.isEmpty()) rect = m_hintWindow->CalcHintRect(2000, text, nullptr);
  // Moves the rectangle to the cursor and 20 lower. With the cursor at (300, 200) a 40 by 40 hint
  // covers (300, 220) to (340, 260).
  rect = {rect.Left + p.x(), rect.Top + p.y() + 20, rect.Right + p.x(), rect.Bottom + p.y() + 20};
  m_hintWindow->ActivateHint(rect, text);
  OnHintConstruction(m_hintElement, m_hintWindow);
}

// ---- Dragging inside the graph

void TOVNetGraph::DoStartDrag(TDragObject*& dragObject) {
  // A refused drag is stopped by throwing before the base class starts it. The flag is cleared
  // first, so that the refusal holds for one drag.
  if (m_cancelNextDrag) {
    CancelLinkConstruction();
    m_cancelNextDrag = false;
    // A zoom rectangle refused ends too, so that no frame stays behind.
    if (m_actionMode == ovngamZooming) m_actionMode = ovngamIdle;
    update();
    throw EAbort();
  }
  TPanel::DoStartDrag(dragObject);
}

// Leaves out the scroll bars, so a drag onto them counts as leaving the area and sets off
// auto-scroll.
TRect TOVNetGraph::DragArea() const { return {0, 0, VisibleWidth(), VisibleHeight()}; }

void TOVNetGraph::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  if (source != this) {
    TPanel::DragOver(source, x, y, state, accept);
    return;
  }
  accept = false;
  // Leaving starts the timer and any other state stops it, so HandleAutoScroll and the ordinary
  // moves below take turns.
  m_autoScrollTimer->SetEnabled(state == dsDragLeave);
  const TOVPoint w = ViewToWorld(PointOf(x, y));
  switch (m_actionMode) {
    case ovngamIdle:
      accept = true;
      if (state == dsDragMove) SetDragOffset(Minus(w, m_dragStart));
      update();
      break;
    case ovngamLinkConstruction:
      if (m_linkInConstruction) m_linkInConstruction->SetEndPoint(w);
      accept = true;
      update();
      break;
    case ovngamZooming:
      accept = true;
      m_zoomEnd = w;
      update();
      break;
    case ovngamLinkReady: break;
  }
}

void TOVNetGraph::DragDrop(TObject* source, int x, int y) {
  if (source != this) {
    TPanel::DragDrop(source, x, y);
    return;
  }
  m_autoScrollTimer->SetEnabled(false);
  const TOVPoint w = ViewToWorld(PointOf(x, y));
  switch (m_actionMode) {
    case ovngamIdle:
      TerminateDrag();
      // Moved nodes can widen or narrow the world, so the scroll limits are worked out again after
      // the nodes have their final positions.
      AjustScrollBars();
      update();
      break;
    case ovngamLinkConstruction: {
      TOVDisplayElement* element = nullptr;
      TOVLayer* layer = nullptr;
      TOVLinkElement* link = m_linkInConstruction;
      // The mode is idle before any callback runs, so a handler that cancels link construction
      // does not free the link just finished.
      m_actionMode = ovngamIdle;
      // The search asks for node elements, which is what makes the static_cast below valid.
      if (link && PointInsideElement(w, TOVNodeElement::StaticClass(), element, layer, false)) {
        link->EndConstruction(static_cast<TOVNodeElement*>(element));
        if (OnEndConstructionLink) OnEndConstructionLink(this, link);
      } else {
        m_linkInConstruction = nullptr;
        if (link) link->Free();
      }
      update();
      break;
    }
    case ovngamZooming:
      ZoomToRectangle();
      m_actionMode = ovngamIdle;
      if (m_automaticZoomMode) m_userActionMode = m_savedUserActionMode;
      update();
      break;
    case ovngamLinkReady: break;
  }
}

void TOVNetGraph::DragCanceled() {
  m_autoScrollTimer->SetEnabled(false);
  // A move puts the nodes back where the owner has them.
  if (m_actionMode == ovngamIdle) CancelDrag();
  CancelLinkConstruction();
  m_actionMode = ovngamIdle;
  update();
}

// A rectangle drawn down and to the right zooms in, one drawn up and to the left returns to zoom
// 1, and one with mixed directions or a zero side does nothing.
void TOVNetGraph::ZoomToRectangle() {
  const double dx = m_zoomEnd.X - m_zoomStart.X, dy = m_zoomEnd.Y - m_zoomStart.Y;
  if (m_background.Width() <= 0) return;
  if (dx > 0 && dy > 0) {
    // With both bars at 0 the offset is 0 as well, so WorldToView below gives the start point's
    // distance from the world's origin, which is the offset needed to bring it to the top left.
    m_hScrollBar->SetPosition(0);
    m_vScrollBar->SetPosition(0);
    // The longer side is fitted to the panel's width: a 200 by 100 rectangle in a panel 800 wide
    // gives zoom 4.
    const double zoom = Width() / std::max(dx, dy);
    if (std::max(m_background.Width(), m_background.Height()) <= zoom) {
      MessageBeep();
      return;
    }
    SetZoom(zoom);
    const TOVPoint v = WorldToView(m_zoomStart);
    // Also keeps the divisions from a zero limit. For v.X 400, a limit of 1600 and a bar maximum
    // of 1000 the position is 250, which HandleHScrollBarChange turns back into an offset of 400.
    if (m_maxOffset.X > 0 && m_maxOffset.Y > 0) {
      m_hScrollBar->SetPosition(int(std::nearbyint(m_hScrollBar->Max() * v.X / m_maxOffset.X)));
      m_vScrollBar->SetPosition(int(std::nearbyint(m_vScrollBar->Max() * v.Y / m_maxOffset.Y)));
    }
  } else if (dx < 0 && dy < 0) {
    SetZoom(1);
    m_hScrollBar->SetPosition(0);
    m_vScrollBar->SetPosition(0);
  }
}

void TOVNetGraph::HandleAutoScroll(TObject*) {
  const QPoint c = mapFromGlobal(CursorPos());
  // Outside the drag area but still within the panel, that is over the scroll bars, the nodes go
  // on following the cursor. As scrolling shifts the offset, the world point is worked out anew on
  // each tick.
  if (m_actionMode == ovngamIdle && 0 < c.y() && c.y() < Height() && 0 < c.x() && c.x() < Width())
    SetDragOffset(Minus(ViewToWorld(PointOf(c.x(), c.y())), m_dragStart));
  const auto step = [](TScrollBar* bar, int at, int size) {
    if (!bar->Visible()) return;
    // Scrolls forward from 24 before the far edge and back from the near edge: at height 400, y of
    // 376 or more goes down and y of 0 or less goes up.
    if (at >= size - 24) bar->SetPosition(bar->Position() + bar->SmallChange());
    else if (at <= 0) bar->SetPosition(bar->Position() - bar->SmallChange());
  };
  step(m_hScrollBar, c.x(), Width());
  step(m_vScrollBar, c.y(), Height());
  update();
}

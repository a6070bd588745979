// The graph panel: creation and destruction, the view transform and zoom,
// the world extent and scrolling, the background and the painting.

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

#include "netgraph/OVNetGraph_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ScrollBar.h"

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double value) { return int(std::nearbyint(value)); }

// Clears a flag when it goes.
class TFlagScope {
 public:
  // Holds a reference, so the flag must outlive the scope. The destructor sets false and not the
  // earlier value, so scopes on one flag must not be nested; InitializeForNewBackground tests the
  // flag first for that reason.
  explicit TFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
  ~TFlagScope() { m_flag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& m_flag;
};

TTimer* MakeTimer(TComponent* owner, uint32_t interval) {
  auto* timer = new TTimer(owner);
  // Switched off before anything else, so the timer cannot fire until a handler is set and some
  // gesture enables it.
  timer->SetEnabled(false);
  timer->SetInterval(interval);
  return timer;
}

}  // namespace

TGraphHintWindow::TGraphHintWindow(TComponent* owner, QWidget* parent) : THintWindow(owner, parent) {
  SetColor(clInfoBk);
}

void TGraphHintWindow::Paint() {
  THintWindow::Paint();
  // The owner paints after the base class, so its drawing lies on top of the hint's own.
  if (OnOwnerPaint) OnOwnerPaint(*this);
}

// ---- Creation and destruction

TOVNetGraph::TOVNetGraph(TComponent* owner, QWidget* parent)
    : TPanel(owner, parent), m_layerList(std::make_unique<TOVLayerList>(*this)), m_gradient(this) {
  SetCaption(QString());
  m_gradient.SetEndColor(clTeal);
  SetDragMode(dmManual);

  m_hScrollBar = new TScrollBar(this, this);
  m_vScrollBar = new TScrollBar(this, this);
  m_vScrollBar->SetKind(sbVertical);
  for (TScrollBar* bar : {m_hScrollBar, m_vScrollBar}) {
    bar->setFocusPolicy(Qt::NoFocus);
    bar->SetBounds(0, 0, ScrollBarSize, ScrollBarSize);
  }
  // These handlers are what turns a bar's position into m_offset. Code that wants to scroll sets
  // the position and leaves the offset to them.
  m_hScrollBar->OnChange = [this](TObject* sender) { HandleHScrollBarChange(sender); };
  m_vScrollBar->OnChange = [this](TObject* sender) { HandleVScrollBarChange(sender); };
  m_cornerPanel = new TPanel(this, this);
  m_cornerPanel->SetBevelOuter(bvNone);
  m_cornerPanel->SetBevelInner(bvNone);
  m_cornerPanel->SetBorderWidth(0);
  m_cornerPanel->SetVisible(false);

  m_hintWindow = new TGraphHintWindow(this);
  m_hintTimeoutTimer = MakeTimer(this, 2000);
  m_hintTimeoutTimer->SetOnTimer([this](TObject* sender) { HandleHintTimeout(sender); });
  // The mouse must rest for half a second before a hint comes; auto-scroll below steps ten times a
  // second.
  m_initiateHintTimer = MakeTimer(this, 500);
  m_initiateHintTimer->SetOnTimer([this](TObject* sender) { HandleInitiateHint(sender); });
  m_autoScrollTimer = MakeTimer(this, 100);
  m_autoScrollTimer->SetOnTimer([this](TObject* sender) { HandleAutoScroll(sender); });
  // Moves without a button show hints; the gestures drag inside the graph.
  setMouseTracking(true);
  SetDragsWithin(true);

  m_paintBuffer.SetSize(Width(), Height());
  // Comes last because it uses both bars, the corner panel and the layer list, which must all
  // exist by then.
  AjustScrollBars();
}

TOVNetGraph::~TOVNetGraph() {
  // The owned elements, layers, bars and timers go while the graph is whole.
  Destroying();
  // Runs in the destructor's body, while the members are still alive, so components that call back
  // into the graph as they go, for example to be forgotten, find its lists intact.
  DestroyComponents();
  // Elements of other owners outlive the graph: they forget it.
  for (int i = 0; i < m_layerList->Count(); ++i) {
    const TOVLayer* layer = m_layerList->GetLayer(i);
    for (int j = 0; j < layer->GetElementCount(); ++j) layer->GetElement(j)->SetNetGraph(nullptr);
  }
  while (m_layerList->Count() > 0) m_layerList->GetLayer(m_layerList->Count() - 1)->Free();
  // Features still listed here outlive the graph, and without this they would keep a pointer to
  // freed memory.
  for (TOVDisplayFeature* feature : m_features) feature->m_netGraph = nullptr;
  m_features.clear();
}

void TOVNetGraph::SetUserActionMode(TOVNetGraphUserActionMode mode) {
  m_userActionMode = mode;
  m_actionMode = ovngamIdle;
}

void TOVNetGraph::HandleHintTimeout(TObject*) {
  m_hintTimeoutTimer->SetEnabled(false);
  m_hintWindow->ReleaseHandle();
}

// ---- View transform and zoom

TOVPoint TOVNetGraph::WorldToView(const TOVPoint& world) const {
  // Scales first, then takes off the scroll offset, which is in view units. With zoom 2 and offset
  // 30, world 100 becomes view 170.
  return {world.X * m_zoom - m_offset.X, world.Y * m_zoom - m_offset.Y};
}

// Exact inverse of WorldToView: (170 + 30) / 2 is 100 again. It divides by m_zoom, which SetZoom
// keeps above zero.
TOVPoint TOVNetGraph::ViewToWorld(const TOVPoint& view) const {
  return {(view.X + m_offset.X) / m_zoom, (view.Y + m_offset.Y) / m_zoom};
}

void TOVNetGraph::SetZoom(double zoom) {
  // The floor of 0.01 turns zero and negative values into a very small zoom, so the divisions by
  // m_zoom stay valid.
  m_zoom = std::max(zoom, 0.01);
  CropBackgroundImage();
  AjustScrollBars();
}

// ---- World extent and scrolling

int TOVNetGraph::WorldExtent(int backgroundSize, double TOVPoint::*axis) const {
  // Starts from the background and grows to take in nodes beyond it, with a margin of 50. With a
  // background of 400, nodes at 420, 460 and 480 give 470, then still 470, then 530. Links do not
  // count, nor do nodes at negative positions.
  int extent = std::max(backgroundSize, 0);
  for (int i = 0; i < m_layerList->Count(); ++i) {
    const TOVLayer* layer = m_layerList->GetLayer(i);
    for (int j = 0; j < layer->GetElementCount(); ++j)
      if (auto* node = dynamic_cast<const TOVNodeElement*>(layer->GetElement(j)))
        if (node->Position().*axis > extent) extent = Round(node->Position().*axis) + 50;
  }
  return extent;
}

int TOVNetGraph::GetBackgroundWidth() const {
  return WorldExtent(m_background.Width(), &TOVPoint::X);
}

int TOVNetGraph::GetBackgroundHeight() const {
  return WorldExtent(m_background.Height(), &TOVPoint::Y);
}

int TOVNetGraph::VisibleWidth() const { return Width() - (m_vScrollBar->Visible() ? ScrollBarSize : 0); }

int TOVNetGraph::VisibleHeight() const { return Height() - (m_hScrollBar->Visible() ? ScrollBarSize : 0); }

// The limits are in view units and 0 when the world fits. A world of 1000 in a panel of 400 at
// zoom 1 gives 600 plus ScrollBarSize, so the last strip can be scrolled out from under a bar.
void TOVNetGraph::AjustOffsetLimits() {
  const double bw = WorldLengthToViewLength(GetBackgroundWidth());
  const double bh = WorldLengthToViewLength(GetBackgroundHeight());
  m_maxOffset.X = Width() < bw ? bw - Width() + ScrollBarSize : 0;
  m_maxOffset.Y = Height() < bh ? bh - Height() + ScrollBarSize : 0;
}

void TOVNetGraph::AjustScrollBars() {
  // The limits first, so that the bars follow the current size and zoom.
  AjustOffsetLimits();
  const double bw = WorldLengthToViewLength(GetBackgroundWidth());
  const double bh = WorldLengthToViewLength(GetBackgroundHeight());
  const int w = Width(), h = Height();
  // Called twice below, because the vertical bar's height depends on whether the horizontal one
  // shows, which is settled later.
  const auto placeVertical = [&] {
    m_vScrollBar->SetBounds(w - ScrollBarSize, 0, ScrollBarSize,
                            m_hScrollBar->Visible() ? h - ScrollBarSize : h);
  };
  // Page and steps follow the share of the world in view: a size of 400 in an extent of 1600 gives
  // a page of a quarter of ScrollRange, plus 1. When the world fits, the settings stay as they
  // were and showIf hides the bar.
  const auto setPages = [&](TScrollBar* bar, double extent, int size) {
    if (extent <= 0) return;
    bar->SetMin(0);
    const double ratio = size / extent;
    if (ratio <= -1 || ratio >= 1) return;
    const int page = Round((ScrollRange - bar->Min()) * ratio) + 1;
    if (page <= 1) return;
    bar->SetMin(0);
    bar->SetMax(ScrollRange - page);
    bar->SetLargeChange(page);
    // The added 1 keeps the step from rounding to 0, which would leave the arrows and auto-scroll
    // without effect.
    bar->SetSmallChange(Round(page * ratio) + 1);
    SetScrollPageSize(bar, page);
  };
  const auto showIf = [](TScrollBar* bar, bool show) {
    bar->SetVisible(show);
    // A hidden bar goes back to 0, which resets the offset through its handler. Otherwise the view
    // could stay shifted with no bar to bring it back.
    if (!show) bar->SetPosition(0);
  };

  placeVertical();
  setPages(m_vScrollBar, bh, h);
  showIf(m_vScrollBar, m_maxOffset.Y > 0);
  m_hScrollBar->SetBounds(0, h - ScrollBarSize, m_vScrollBar->Visible() ? w - ScrollBarSize : w, ScrollBarSize);
  setPages(m_hScrollBar, bw, w);
  showIf(m_hScrollBar, m_maxOffset.X > 0);
  placeVertical();
  if (m_hScrollBar->Visible() && m_vScrollBar->Visible()) {
    // Covers the square at the bottom right that neither bar reaches when both show.
    m_cornerPanel->SetBounds(m_hScrollBar->Width(), m_vScrollBar->Height(), m_vScrollBar->Width(),
                             m_hScrollBar->Height());
    m_cornerPanel->SetVisible(true);
  } else {
    m_cornerPanel->SetVisible(false);
  }
}

void TOVNetGraph::SetScrollPageSize(TScrollBar* bar, int page) {
  // Remembers the last page of each bar, so the scroll info is set again just when the page
  // changes.
  int& last = bar == m_hScrollBar ? m_hPageSize : m_vPageSize;
  if (page == last) return;
  last = page;
  // By the Win32 rule the last reachable position is the maximum less the page size plus 1. With
  // page + 1 that is ScrollRange - page, the same maximum that AjustScrollBars gave the bar.
  bar->SetScrollInfo(0, ScrollRange, bar->Position(), page + 1);
}

namespace {

double ScrollFraction(const TScrollBar& bar) {
  const int range = bar.Max() - bar.Min();
  // An empty range counts as 0, which avoids a division by zero. A bar at 250 of 1000 gives 0.25,
  // and with a limit of 1600 an offset of 400.
  return range > 0 ? double(bar.Position()) / range : 0;
}

}  // namespace

void TOVNetGraph::HandleHScrollBarChange(TObject*) {
  m_offset.X = ScrollFraction(*m_hScrollBar) * m_maxOffset.X;
  update();
}

void TOVNetGraph::HandleVScrollBarChange(TObject*) {
  m_offset.Y = ScrollFraction(*m_vScrollBar) * m_maxOffset.Y;
  update();
}

// ---- Background

void TOVNetGraph::SetBackgroundImage(TBitmap* picture) {
  TBitmap framed;
  if (picture && !picture->Empty()) {
    // Leaves a blank margin on all four sides: a 100 by 80 picture with a zone of 10 becomes 120
    // by 100, drawn at (10, 10). A null or empty picture leaves framed empty, which clears the
    // background.
    framed.SetSize(picture->Width() + 2 * m_blankZoneWidth, picture->Height() + 2 * m_blankZoneWidth);
    framed.Canvas().Draw(m_blankZoneWidth, m_blankZoneWidth, picture->Image());
  }
  m_background.SetImage(framed.Image());
  HandleBackgroundImageChange();
  SetZoom(1.0);
  AjustScrollBars();
  // Set after the zoom, when the bars already fit the new background, so the view starts at its
  // top left.
  m_hScrollBar->SetPosition(0);
  m_vScrollBar->SetPosition(0);
}

void TOVNetGraph::HandleBackgroundImageChange() {
  InitializeForNewBackground();
  CropBackgroundImage();
  TCanvas& cropped = m_croppedBackground.Canvas();
  const TColor saved = cropped.Brush.Color;
  cropped.CopyMode = cmSrcCopy;
  cropped.Brush.Color = clWhite;
  cropped.FillRect({0, 0, m_croppedBackground.Width(), m_croppedBackground.Height()});
  cropped.Brush.Color = saved;
  update();
}

void TOVNetGraph::InitializeForNewBackground() {
  // SetBounds and Resize both lead here, so a call that comes back while the buffer and bars are
  // being set returns at once instead of recursing.
  if (m_initializing) return;
  TFlagScope guard(m_initializing);
  m_paintBuffer.SetSize(Width(), Height());
  update();
  AjustScrollBars();
}

void TOVNetGraph::Loaded() {
  TPanel::Loaded();
  m_paintBuffer.SetSize(0, 0);
  m_paintBuffer.SetSize(Width(), Height());
}

void TOVNetGraph::SetBounds(int left, int top, int width, int height) {
  TPanel::SetBounds(left, top, width, height);
  // In the designer both bars are laid out as if both were showing.
  if (ComponentState() & csDesigning) {
    m_hScrollBar->SetBounds(0, Height() - ScrollBarSize, Width() - ScrollBarSize, ScrollBarSize);
    m_vScrollBar->SetBounds(Width() - ScrollBarSize, 0, ScrollBarSize, Height() - ScrollBarSize);
  }
  // Without a parent widget the buffer and bars are left for later; the destination size may still
  // change, and Paint draws nothing in that state.
  if (parentWidget()) InitializeForNewBackground();
}

void TOVNetGraph::Resize() {
  TPanel::Resize();
  if (parentWidget()) InitializeForNewBackground();
}

void TOVNetGraph::showEvent(QShowEvent* event) {
  TPanel::showEvent(event);
  // SetBounds and Resize skip the bars while there is no parent, so they are brought up to date
  // when the panel appears.
  AjustScrollBars();
}

// ---- Painting

void TOVNetGraph::CropBackgroundImage() {
  // The cropped bitmap is in world units and PaintToBuffer stretches it to the panel. A visible
  // area of 800 by 600 at zoom 2 needs a crop of 400 by 300, and an offset of 200 starts it at
  // world 100.
  const double w = ViewLengthToWorldLength(VisibleWidth());
  const double h = ViewLengthToWorldLength(VisibleHeight());
  const TOVPoint topLeft = ViewToWorld({0, 0});
  const TRect source{Round(topLeft.X), Round(topLeft.Y), Round(topLeft.X + w), Round(topLeft.Y + h)};
  // A panel smaller than its scroll bars has no visible area, and a bitmap cannot take such a
  // size.
  if (h <= 0 || w <= 0) return;
  AjustOffsetLimits();
  m_croppedBackground.SetSize(Round(w), Round(h));
  TCanvas& cropped = m_croppedBackground.Canvas();
  const TColor saved = cropped.Brush.Color;
  // White shows wherever the view reaches past the background, or everywhere when there is none.
  cropped.Brush.Color = clWhite;
  const TRect all{0, 0, m_croppedBackground.Width(), m_croppedBackground.Height()};
  cropped.FillRect(all);
  cropped.Brush.Color = saved;
  if (!m_background.Empty()) cropped.CopyRect(all, m_background.Canvas(), source);
}

void TOVNetGraph::PaintToBuffer() {
  if (m_paintBuffer.Width() != Width() || m_paintBuffer.Height() != Height()) m_paintBuffer.SetSize(Width(), Height());
  CropBackgroundImage();
  TCanvas& canvas = m_paintBuffer.Canvas();
  const TRect area{0, 0, m_paintBuffer.Width() - (m_vScrollBar->Visible() ? ScrollBarSize : 0),
                   m_paintBuffer.Height() - (m_hScrollBar->Visible() ? ScrollBarSize : 0)};
  // The order from here on is the stacking order: background, gradient, layers from first to last,
  // selection marks, zoom frame.
  canvas.StretchDraw(area, m_croppedBackground.Image());
  if (m_gradient.Visible())
    GradientFill(canvas, area, m_gradient.StartColor(), m_gradient.EndColor(), m_gradient.Direction());
  for (int i = 0; i < m_layerList->Count(); ++i)
    if (TOVLayer* layer = m_layerList->GetLayer(i); layer->Visible()) layer->Paint(canvas);
  // Drawn after all layers, so the marks of an element on a lower layer are not covered by a
  // higher one.
  for (TOVDisplayElement* element : std::vector<TOVDisplayElement*>(m_selected)) element->PaintSelectionMarks(canvas);
  if (m_actionMode == ovngamZooming) {
    // The corners are kept in world units and converted at each paint, so the frame stays on the
    // same spot of the graph when the view scrolls. Minimum and maximum put them in order for a
    // rectangle drawn up or to the left.
    const TOVPoint a = WorldToView(m_zoomStart), b = WorldToView(m_zoomEnd);
    const TColor saved = canvas.Brush.Color;
    canvas.Brush.Color = clBlack;
    canvas.FrameRect({Round(std::min(a.X, b.X)), Round(std::min(a.Y, b.Y)), Round(std::max(a.X, b.X)),
                      Round(std::max(a.Y, b.Y))});
    canvas.Brush.Color = saved;
  }
}

void TOVNetGraph::Paint(QPainter& painter) {
  if (ComponentState() & csDesigning) {
    TPanel::Paint(painter);
    return;
  }
  if (!parentWidget() || Width() <= 0 || Height() <= 0) return;
  try {
    PaintToBuffer();
  } catch (...) {
    // The screen keeps what it showed.
    Application().HandleException(this);
    return;
  }
  // The screen is touched only after the buffer is complete, so a half-drawn graph never appears
  // and there is no flicker from the separate layers.
  TCanvas screen;
  screen.SetPainter(&painter);
  screen.CopyMode = cmSrcCopy;
  const TRect all{0, 0, m_paintBuffer.Width(), m_paintBuffer.Height()};
  screen.CopyRect(all, m_paintBuffer.Canvas(), all);
}

/*
 * Keeps a tree of node shapes, works out where they lie and paints them with their connections and
 * scroll bars. TTree owns the shapes and connections; roots, parents and children are plain
 * pointers into that store, so deletion has to clear them together. Positions are not stored:
 * Bounds derives them on demand from the parent and the earlier siblings, so a change of text,
 * visibility or expansion shows at the next paint. Bars and arrow keys change the view offsets,
 * which Draw applies as a shift.
 */
#include "platform/tree/Tree.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <climits>

TTreeNodeShape* TTreeNodeShape::AddChild(const QString& text) { return m_tree->AddChild(this, text); }

// Expanded and ShowCross are not copied either, so the target stays open or collapsed as it was.
void TTreeNodeShape::Assign(const TTreeNodeShape& other) {
  Text = other.Text;
  X0 = other.X0;
  Y0 = other.Y0;
  X1 = other.X1;
  Y1 = other.Y1;
  Visible = other.Visible;
  AutoSize = other.AutoSize;
  AutoPosition = other.AutoPosition;
  Color = other.Color;
  FontColor = other.FontColor;
  Font = other.Font;
  Border = other.Border;
}

// Goes up through the parents and across earlier siblings on each call, with nothing cached. A
// root has no parent to be placed by, so its corners give its position.
QRect TTreeNodeShape::Bounds() const {
  QRect rect = QRect(QPoint(X0, Y0), QPoint(X1, Y1)).normalized();
  if (AutoSize) {
    const QFontMetrics metrics(Font);
    // The top left corner stays and the size is replaced: text 60 wide in a font 14 high gives 68
    // by 18.
    rect.setSize(QSize(metrics.horizontalAdvance(Text) + 8, metrics.height() + 4));
  }
  if (m_parent && (AutoPosition.Left || AutoPosition.Top)) {
    const QRect parent = m_parent->Bounds();
    // bottom() is the last row inside the rectangle, hence the 1. With a parent at 0 that is 18
    // high and a spacing of 8, the first child's top is 17 + 1 + 8 = 26.
    int top = parent.bottom() + 1 + m_tree->m_settings.VertSpacing;
    for (const TTreeNodeShape* sibling : m_parent->m_children) {
      // Only earlier siblings push a shape down. Going on to the shape itself would call Bounds
      // again through SubtreeBottom, without end.
      if (sibling == this) break;
      // Hidden siblings take no room. If the one before ends at 43 with its subtree, this shape
      // starts at 52.
      if (sibling->Shown()) top = sibling->SubtreeBottom() + 1 + m_tree->m_settings.VertSpacing;
    }
    if (AutoPosition.Left) rect.moveLeft(parent.left() + m_tree->m_settings.HorizSpacing);
    if (AutoPosition.Top) rect.moveTop(top);
  }
  return rect;
}

// Looks only downwards: whether the shape itself is shown is for the caller to check. The maximum
// is needed because a child with a position of its own may lie above its parent's bottom.
int TTreeNodeShape::SubtreeBottom() const {
  int bottom = Bounds().bottom();
  if (Expanded)
    for (const TTreeNodeShape* child : m_children)
      if (child->Visible) bottom = std::max(bottom, child->SubtreeBottom());
  return bottom;
}

// The shape's own Expanded does not matter here, only that of the shapes above it.
bool TTreeNodeShape::Shown() const {
  for (const TTreeNodeShape* s = this; s; s = s->m_parent)
    if (!s->Visible || (s != this && !s->Expanded)) return false;
  return true;
}

QPoint TTreeNodeShape::CrossPosition() const {
  const QRect bounds = Bounds();
  // The height is the one at which Draw runs the connection across to the shape.
  return {bounds.left() - 6, bounds.center().y()};
}

void TTreeView3DOptions::SetHorizOffset(int offset) {
  // An unchanged offset gives no notice, so a handler that sets the same value again does not call
  // itself forever.
  if (offset == HorizOffset) return;
  HorizOffset = offset;
  if (OnScrolled) OnScrolled(true);
}

void TTreeView3DOptions::SetVertOffset(int offset) {
  if (offset == VertOffset) return;
  VertOffset = offset;
  if (OnScrolled) OnScrolled(false);
}

namespace {

// Both directions share the codes: on the horizontal bar tscLineUp is a step to the left.
TTreeScrollCode TreeScrollCodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return tscLineUp;
    case QAbstractSlider::SliderSingleStepAdd: return tscLineDown;
    case QAbstractSlider::SliderPageStepSub: return tscPageUp;
    case QAbstractSlider::SliderPageStepAdd: return tscPageDown;
    case QAbstractSlider::SliderToMinimum: return tscTop;
    case QAbstractSlider::SliderToMaximum: return tscBottom;
    case QAbstractSlider::SliderMove: return tscThumbTrack;
    default: return tscThumbPosition;
  }
}

}  // namespace

TTree::TTree(TComponent* owner, QWidget* parent) : TCustomControl(owner, parent) {
  // Both bars are children of the control, which deletes them, and stay hidden until a paint finds
  // that they are needed.
  for (auto [bar, orientation] : {std::pair{&m_horzBar, Qt::Horizontal}, std::pair{&m_vertBar, Qt::Vertical}}) {
    *bar = new TTreeScrollBar(orientation, this);
    (*bar)->hide();
    const bool horizontal = orientation == Qt::Horizontal;
    TTreeScrollBar* made = *bar;
    QObject::connect(made, &QAbstractSlider::actionTriggered, this,
                     [this, horizontal](int action) { Scroll(horizontal, TreeScrollCodeOf(action)); });
    // The end of a drag is no slider action, so it is reported through a signal of its own.
    QObject::connect(made, &QAbstractSlider::sliderReleased, this,
                     [this, horizontal] { Scroll(horizontal, tscEndScroll); });
  }
  setFocusPolicy(Qt::StrongFocus);
  resize(200, 150);
}

TTree::~TTree() = default;

// Only stores the shape; the caller must still enter it among the roots or the parent's children.
TTreeNodeShape* TTree::NewShape(TTreeNodeShape* parent, const QString& text) {
  m_shapes.push_back(std::unique_ptr<TTreeNodeShape>(new TTreeNodeShape(this, parent)));
  TTreeNodeShape* shape = m_shapes.back().get();
  shape->Text = text;
  update();
  return shape;
}

TTreeNodeShape* TTree::AddRoot(const QString& text) {
  TTreeNodeShape* shape = NewShape(nullptr, text);
  m_roots.push_back(shape);
  return shape;
}

// The parent must not be null and must belong to this tree, which will own the new shape and
// connection.
TTreeNodeShape* TTree::AddChild(TTreeNodeShape* parent, const QString& text) {
  TTreeNodeShape* shape = NewShape(parent, text);
  parent->m_children.push_back(shape);
  m_connections.push_back(std::unique_ptr<TTreeConnection>(new TTreeConnection(parent, shape)));
  return shape;
}

// Shape pointers held outside are invalid afterwards. Settings and view offsets stay.
void TTree::Clear() {
  Selected = nullptr;
  m_connections.clear();
  m_roots.clear();
  m_shapes.clear();
  update();
}

// Children go first, the last one leading; each call removes its shape from the parent's list,
// which is what ends the loop. Null is accepted, so the Delete key without a selection does
// nothing.
void TTree::DeleteShape(TTreeNodeShape* shape) {
  if (!shape) return;
  while (!shape->m_children.empty()) DeleteShape(shape->m_children.back());
  if (Selected == shape) Selected = nullptr;
  // The children took their connections with them, so what is left is the one from the parent.
  std::erase_if(m_connections, [shape](const auto& c) { return c->m_from == shape || c->m_to == shape; });
  if (shape->m_parent) std::erase(shape->m_parent->m_children, shape);
  std::erase(m_roots, shape);
  // Frees the shape, so it must come after every step that still reads it.
  std::erase_if(m_shapes, [shape](const auto& s) { return s.get() == shape; });
  update();
}

// isVisible is false for a bar while the control itself is not shown; the whole control counts
// then.
QSize TTree::ClientSize() const {
  return {width() - (m_vertBar->isVisible() ? m_vertBar->width() : 0),
          height() - (m_horzBar->isVisible() ? m_horzBar->height() : 0)};
}

// When both bars show, each stops short of the corner: at a width of 200 and a thickness of 15 the
// horizontal one is 185 long.
void TTree::PlaceScrollBars() {
  const int thickness = m_vertBar->sizeHint().width();
  m_horzBar->setGeometry(0, height() - thickness, width() - (m_vertBar->isVisible() ? thickness : 0), thickness);
  m_vertBar->setGeometry(width() - thickness, 0, thickness, height() - (m_horzBar->isVisible() ? thickness : 0));
}

void TTree::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  PlaceScrollBars();
}

void TTree::Scroll(bool horizontal, TTreeScrollCode code) {
  if (code == tscEndScroll) {
    update();
    return;
  }
  TTreeScrollBar* bar = horizontal ? m_horzBar : m_vertBar;
  // sliderPosition is used because actionTriggered comes before value() is updated. A position of
  // 30 gives the offset -30, which moves the diagram left.
  if (horizontal)
    m_view3D.SetHorizOffset(-bar->sliderPosition());
  else
    m_view3D.SetVertOffset(-bar->sliderPosition());
  update();
}

void TTree::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  switch (key) {
    case VK_DELETE: DeleteShape(Selected); break;
    case VK_F1 + 1:
      if (Selected && OnEditShape) OnEditShape(Selected);
      break;
    // The arrows move the view, so the diagram goes the other way: Left adds 5 and shifts it to
    // the right.
    case VK_LEFT: m_view3D.SetHorizOffset(m_view3D.HorizOffset + TeeScrollSmallInc); break;
    case VK_RIGHT: m_view3D.SetHorizOffset(m_view3D.HorizOffset - TeeScrollSmallInc); break;
    case VK_UP: m_view3D.SetVertOffset(m_view3D.VertOffset + TeeScrollSmallInc); break;
    case VK_DOWN: m_view3D.SetVertOffset(m_view3D.VertOffset - TeeScrollSmallInc); break;
    // Other keys change nothing here and need no repaint.
    default: return;
  }
  update();
}

void TTree::Draw(QPainter& painter, const QRect& rect) const {
  painter.save();
  painter.setClipRect(rect);
  painter.fillRect(rect, ColorToQColor(m_settings.BackColor));
  // Comes after the clip and the background, which are in the painter's own coordinates; from here
  // on shapes draw at their Bounds.
  painter.translate(rect.left() + m_view3D.HorizOffset, rect.top() + m_view3D.VertOffset);
  // Connections are painted before the shapes, so the boxes cover any line that runs beneath them.
  for (const auto& connection : m_connections) {
    if (!connection->Border.Visible || !connection->m_from->Shown() || !connection->m_to->Shown()) continue;
    const QRect from = connection->m_from->Bounds(), to = connection->m_to->Bounds();
    painter.setPen(QPen(ColorToQColor(connection->Border.Color), connection->Border.Width));
    // Down from the parent's left part, then across to the child.
    const int x = std::min(from.left() + 8, from.center().x());
    // The line drops 8 from the parent's left edge, or from its centre when that is nearer: a
    // parent at 0 that is 68 wide gives 8, one 10 wide gives 4.
    painter.drawLine(x, from.bottom() + 1, x, to.center().y());
    painter.drawLine(x, to.center().y(), to.left(), to.center().y());
  }
  for (const auto& shape : m_shapes) {
    if (!shape->Shown()) continue;
    const QRect bounds = shape->Bounds();
    painter.fillRect(bounds, ColorToQColor(shape->Color));
    if (shape->Border.Visible) {
      painter.setPen(QPen(ColorToQColor(shape->Border.Color), shape->Border.Width));
      // drawRect reaches one pixel past the given width and height, so the smaller rectangle keeps
      // a border of width 1 inside the bounds.
      painter.drawRect(bounds.adjusted(0, 0, -1, -1));
    }
    painter.setFont(shape->Font);
    painter.setPen(ColorToQColor(shape->FontColor));
    painter.drawText(bounds, Qt::AlignCenter, shape->Text);
  }
  painter.restore();
}

void TTree::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DoDraw(painter);
}

void TTree::DoDraw(QPainter& painter) {
  // Taken before the bars are fitted, so a bar that appears in this paint reduces the area from
  // the next one on.
  const QSize client = ClientSize();
  Draw(painter, QRect(QPoint(0, 0), client));
  // Automatic bars span the shapes from the origin.
  int right = 0, bottom = 0;
  // Measured without the view offsets, so scrolling does not change the ranges.
  for (const auto& shape : m_shapes)
    if (shape->Shown()) {
      right = std::max(right, shape->Bounds().right());
      bottom = std::max(bottom, shape->Bounds().bottom());
    }
  for (auto [bar, extent, page] : {std::tuple{m_horzBar, right, client.width()}, std::tuple{m_vertBar, bottom, client.height()}}) {
    // A bar that is not automatic keeps the range and visibility its user gave it.
    if (!bar->Automatic) continue;
    const bool needed = extent > page;
    bar->setVisible(needed);
    if (needed) {
      // An extent of 500 on a page of 200 gives positions 0 to 300; at 300 the last part of the
      // diagram fills the page.
      bar->setRange(0, extent - page);
      bar->setPageStep(page);
    }
  }
  PlaceScrollBars();
  // Runs last, with the bars in place and the painter of this paint still active.
  if (OnAfterDraw) OnAfterDraw(this);
}

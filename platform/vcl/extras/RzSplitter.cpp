/*
 * Lays out two child panes and the bar between them, with all geometry going through SetPosition:
 * it clamps the position, derives the percentage and has PlacePanes move the panes. Dragging, a
 * resize, a new orientation, a new bar width and the stored properties all end there. The bar is
 * no widget of its own, but the strip left free between the panes, where paintEvent draws it.
 */
#include "platform/vcl/extras/RzSplitter.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOption>
#include <algorithm>

#include "platform/vcl/Filer.h"

TRzSplitter::TRzSplitter(TComponent* owner, QWidget* parent) : TCustomControl(owner, parent) {
  for (TCustomControl*& pane : m_panes) pane = new TCustomControl(this, this);
  m_panes[0]->SetName(QStringLiteral("UpperLeft"));
  m_panes[1]->SetName(QStringLiteral("LowerRight"));
  setCursor(Qt::SplitHCursor);
  resize(200, 100);
  // (200 - 4) / 2 = 98 gives both panes the same width. The panes and the size must be there
  // first, since SetPosition clamps to the extent and then moves the panes.
  SetPosition(98);
}

TRzSplitter::~TRzSplitter() = default;

namespace {

// A stored position that is no number leaves the splitter as it is.
void SetStoredPosition(TRzSplitter& splitter, const OleVariant& value, void (TRzSplitter::*set)(int)) {
  bool number = false;
  const int position = value.ToString().trimmed().toInt(&number);
  if (number) (splitter.*set)(position);
}

// The initializer runs when the module is loaded, for its side effect of registering the
// properties; the constant itself carries nothing.
const bool kSplitterPropertiesPublished = [] {
  RegisterPublishedProperties(
      TRzSplitter::StaticClass(),
      {Property<TRzSplitter>(
           "Position", [](const TRzSplitter& s) { return QString::number(s.Position()); },
           [](TRzSplitter& s, const OleVariant& value) { SetStoredPosition(s, value, &TRzSplitter::SetPosition); }),
       Property<TRzSplitter>(
           "PositionMax", [](const TRzSplitter& s) { return QString::number(s.PositionMax()); },
           [](TRzSplitter& s, const OleVariant& value) { SetStoredPosition(s, value, &TRzSplitter::SetPositionMax); }),
       Property<TRzSplitter>(
           "Percent", [](const TRzSplitter& s) { return QString::number(s.Percent()); },
           [](TRzSplitter& s, const OleVariant& value) { SetStoredPosition(s, value, &TRzSplitter::SetPercent); })});
  return true;
}();

}  // namespace

int TRzSplitter::Extent() const { return m_orientation == orHorizontal ? width() : height(); }

int TRzSplitter::Along(const QPointF& point) const {
  return int(m_orientation == orHorizontal ? point.x() : point.y());
}

// The position is kept in pixels but clamped to the other extent: at 200 x 100, position 98
// becomes 96 when the splitter turns vertical.
void TRzSplitter::SetOrientation(TOrientation orientation) {
  m_orientation = orientation;
  setCursor(orientation == orHorizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
  SetPosition(m_position);
}

void TRzSplitter::SetSplitterWidth(int width) {
  m_barWidth = std::max(1, width);
  SetPosition(m_position);
}

// At extent 200 with a bar of 4, a position of 250 becomes 196 and the percentage 98. The inner
// max keeps the upper bound from falling below 0, which std::clamp does not allow, when the
// splitter is smaller than its bar.
void TRzSplitter::SetPosition(int position) {
  m_position = std::clamp(position, 0, std::max(0, Extent() - m_barWidth));
  m_percent = Extent() > 0 ? m_position * 100 / Extent() : 0;
  PlacePanes();
}

int TRzSplitter::Percent() const { return m_percent; }

// At extent 150, 33 percent gives position 49, from which SetPosition works out 32. Without
// putting 33 back, repeated resizes would let the percentage creep down.
void TRzSplitter::SetPercent(int percent) {
  const int kept = std::clamp(percent, 0, 100);
  SetPosition(Extent() * kept / 100);
  // The percentage given stands, not the one the rounded position gives back.
  m_percent = kept;
}

void TRzSplitter::SetUsePercent(bool usePercent) { m_usePercent = usePercent; }

void TRzSplitter::AlignControls(TControl* control, TRect& rect) {
  // A resize keeps the percentage, or the position as far as it fits.
  const int percent = m_percent;
  if (m_usePercent)
    SetPercent(percent);
  else
    SetPosition(m_position);
  TCustomControl::AlignControls(control, rect);
}

void TRzSplitter::PlacePanes() {
  if (!m_panes[1]) return;  // still being made
  const int second = m_position + m_barWidth;
  if (m_orientation == orHorizontal) {
    m_panes[0]->SetBounds(0, 0, m_position, height());
    m_panes[1]->SetBounds(second, 0, std::max(0, width() - second), height());
  } else {
    m_panes[0]->SetBounds(0, 0, width(), m_position);
    m_panes[1]->SetBounds(0, second, width(), std::max(0, height() - second));
  }
  update();
}

void TRzSplitter::mousePressEvent(QMouseEvent* event) {
  // The offset is the pointer's distance from the bar's near edge, so the bar does not jump to the
  // pointer: pressed at 100 with the bar at 98, a move to 150 puts it at 148. An offset of -1
  // means no drag.
  if (event->button() == Qt::LeftButton) m_dragOffset = Along(event->position()) - m_position;
}

void TRzSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragOffset < 0) return;
  const int old = m_position;
  SetPosition(Along(event->position()) - m_dragOffset);
  // A drag held beyond the limits leaves the clamped position unchanged and raises no event.
  if (m_position != old && OnChange) OnChange(this);
}

void TRzSplitter::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_dragOffset = -1;
}

void TRzSplitter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  option.rect = m_orientation == orHorizontal ? QRect(m_position, 0, m_barWidth, height())
                                              : QRect(0, m_position, width(), m_barWidth);
  if (m_orientation == orHorizontal) option.state |= QStyle::State_Horizontal;
  painter.fillRect(option.rect, palette().window());
  style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}

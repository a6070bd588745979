/*
 * Runs a repeating timer and draws simple figures with a pen and a brush. The timer's setters lead
 * to UpdateTimer, which stops both time sources and then starts at most one of them; whichever
 * runs calls Timer, and that calls the handler. A pen or brush setter stores its value and runs
 * OnChange, which a shape ties to its own repaint. Paint later turns pen and brush into their Qt
 * forms and draws.
 */
#include "platform/vcl/ExtCtrls.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>

#include "platform/vcl/Canvas.h"

TTimer::TTimer(TComponent* owner) : TComponent(owner), m_timer(std::make_unique<QTimer>()) {
  // Qt's coarse timers may fire up to 5% early; the platform's never did.
  m_timer->setTimerType(Qt::PreciseTimer);
  // The lambda holds a bare this; that works because the timer owns the QTimer, so the connection
  // ends with it.
  QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Timer(); });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t interval) {
  if (interval == m_interval) return;
  m_interval = interval;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  m_onTimer = std::move(handler);
  UpdateTimer();
}

bool TTimer::Active() const { return m_timer->isActive() || m_armed; }

void TTimer::Timer() {
  if (m_onTimer) m_onTimer(this);
}

// Also runs when the clock is switched, which moves a running timer from one time source to the
// other.
void TTimer::UpdateTimer() {
  // Any change starts the interval anew, as the platform's timer did.
  m_timer->stop();
  Disarm();
  m_armed = false;
  if (!m_enabled || m_interval == 0 || !m_onTimer) return;
  if (ClockDriven()) {
    Arm(ClockMilliseconds() + m_interval);
    m_armed = true;
  } else {
    // QTimer takes a signed int, so an interval above INT32_MAX is cut to it instead of turning
    // negative.
    m_timer->start(int(std::min<uint32_t>(m_interval, INT32_MAX)));
  }
}

void TTimer::ClockDue() {
  // Armed again first, so that a handler that changes the timer has the last word.
  Arm(ClockMilliseconds() + m_interval);
  // If the handler disables the timer here, UpdateTimer disarms the wait set just above.
  Timer();
}

// ---- TPen and TBrush

void TPen::Changed() {
  if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  Changed();
}

void TPen::SetWidth(int width) {
  // Clamped before the comparison, so -5 on a pen of width 0 counts as no change.
  width = std::max(width, 0);
  if (width == m_width) return;
  m_width = width;
  Changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (style == m_style) return;
  m_style = style;
  Changed();
}

void TPen::Assign(const TPen& pen) {
  if (&pen == this) return;
  m_color = pen.m_color;
  m_width = pen.m_width;
  m_style = pen.m_style;
  Changed();
}

QPen TPen::QtPen() const {
  if (m_style == psClear) return QPen(Qt::NoPen);
  static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
  // Widths of 0 and 1 draw one pixel wide.
  QPen pen(ColorToQColor(m_color), m_width <= 1 ? 0 : m_width);
  // The style's value is the index, so the table must keep the order of TPenStyle.
  pen.setStyle(styles[m_style]);
  return pen;
}

void TBrush::Changed() {
  if (OnChange) OnChange(this);
}

void TBrush::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == m_style) return;
  m_style = style;
  Changed();
}

void TBrush::Assign(const TBrush& brush) {
  if (&brush == this) return;
  m_color = brush.m_color;
  m_style = brush.m_style;
  Changed();
}

QBrush TBrush::QtBrush() const {
  static constexpr Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,     Qt::HorPattern,   Qt::VerPattern,
                                              Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  return QBrush(ColorToQColor(m_color), styles[m_style]);
}

// ---- TShape

TShape::TShape(TComponent* owner, QWidget* parent) : TGraphicControl(owner, parent) {
  resize(65, 65);
  m_pen.OnChange = [this](TObject* sender) { StyleChanged(sender); };
  // Pen and brush share one handler; both are members, so the captured this outlives neither use.
  m_brush.OnChange = m_pen.OnChange;
}

TShape::~TShape() = default;

void TShape::StyleChanged(TObject*) { update(); }

void TShape::SetShape(TShapeType shape) {
  if (shape == m_shape) return;
  m_shape = shape;
  update();
}

bool TShape::SelectPenAndBrush() {
  QPainter* painter = Canvas().Painter();
  if (!painter) return false;
  painter->setPen(m_pen.QtPen());
  // A hatch is laid over what lies below (the painter's background mode is transparent).
  painter->setBrush(m_brush.QtBrush());
  return true;
}

void TShape::Paint() {
  if (!SelectPenAndBrush()) return;
  const int penWidth = m_pen.Width();
  const int x = penWidth / 2;
  int w = Width() - penWidth + 1;
  int h = Height() - penWidth + 1;
  // Width 0 draws like width 1: for a 65-pixel control both reach drawRect with 64. Width 3 starts
  // at 1 and passes 62, so its outline covers pixels 0 to 64.
  if (penWidth == 0) {
    --w;
    --h;
  }
  int left = x, top = x;
  if (m_shape != stRectangle) {
    // With a pen of 1 in a 65 x 41 control the side is 41 and left becomes (65 - 41) / 2 = 12.
    const int side = std::min(w, h);
    left += (w - side) / 2;
    top += (h - side) / 2;
    w = h = side;
  }
  // The platform's figures leave out their right and bottom edges.
  if (m_shape == stCircle) Canvas().Painter()->drawEllipse(left, top, std::max(w - 1, 0), std::max(h - 1, 0));
  else Canvas().Painter()->drawRect(left, top, std::max(w - 1, 0), std::max(h - 1, 0));
}

// Group boxes, scroll boxes and splitters.
//
// - `Containers.h` `TGroupBox` (`ClientRect` inside the frame), `TScrollBox` (QScrollArea; child controls move into
//   its scrolled `Client()`, at once through `SetParent`, at the next event-loop pass when made with the box as
//   parent) and `TSplitter` (sizes the control of its align that touches it, both sides kept at `MinSize`, OnMoved
//   after a drag).

#include "platform/vcl/Containers.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionGroupBox>

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* owner, QWidget* parent) : TControlOf<QGroupBox>(owner, parent) { resize(185, 105); }

TGroupBox::~TGroupBox() = default;

void TGroupBox::SetCaption(const QString& caption) {
  setTitle(caption);
  Realign();
}

TRect TGroupBox::ClientRect() const {
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect r = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
  // The style's contents rectangle runs up to the frame; keep a pixel clear of it.
  const QRect inner = r.adjusted(2, 2, -2, -2);
  return {inner.left(), inner.top(), inner.left() + inner.width(), inner.top() + inner.height()};
}

// ---- TScrollBox

TScrollBox::TScrollBox(TComponent* owner, QWidget* parent) : TControlOf<QScrollArea>(owner, parent) {
  m_client = new TCustomControl(nullptr);
  m_client->installEventFilter(this);
  setWidget(m_client);
  setWidgetResizable(false);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  resize(185, 41);
}

TScrollBox::~TScrollBox() = default;

void TScrollBox::Adopt(QObject* child) {
  if (!child->isWidgetType()) return;
  if (TControl* control = FromWidget(static_cast<QWidget*>(child)); control && control != m_client)
    control->SetParent(m_client);
}

bool TScrollBox::event(QEvent* event) {
  // A control given the box as its parent moves into the scrolled client; one
  // still being made moves once it is whole.
  if (event->type() == QEvent::ChildAdded && m_client) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child->isWidgetType() && !FromWidget(static_cast<QWidget*>(child)))
      QMetaObject::invokeMethod(
          this, [this, guard = QPointer<QObject>(child)] { if (guard && guard->parent() == this) Adopt(guard); },
          Qt::QueuedConnection);
    else
      Adopt(child);
  }
  if (event->type() == QEvent::Resize && m_client) UpdateRange();
  return TControlOf<QScrollArea>::event(event);
}

bool TScrollBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_client && (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)) {
    if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
      if (event->type() == QEvent::ChildAdded) child->installEventFilter(this);
      UpdateRange();
    }
  } else if (watched != m_client && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                     event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
    UpdateRange();
  }
  return TControlOf<QScrollArea>::eventFilter(watched, event);
}

void TScrollBox::UpdateRange() {
  // The client holds every visible child and fills at least the viewport.
  QRect used;
  for (QObject* child : m_client->children())
    if (child->isWidgetType() && !static_cast<QWidget*>(child)->isHidden())
      used |= static_cast<QWidget*>(child)->geometry();
  const QSize view = viewport()->size();
  const QSize size(std::max(view.width(), used.right() + 1), std::max(view.height(), used.bottom() + 1));
  if (m_client->size() != size) m_client->resize(size);
}

void TScrollBox::ScrollInView(TControl* control) { ensureWidgetVisible(control->Widget(), 0, 0); }

// ---- TSplitter

TSplitter::TSplitter(TComponent* owner, QWidget* parent) : TControlOf<QWidget>(owner, parent) {
  resize(3, 100);
  SetAlign(alLeft);
}

TSplitter::~TSplitter() = default;

TControl* TSplitter::ResizeControl() const {
  TWinControl* parent = Parent();
  if (!parent) return nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || c->Align() != Align() || !c->Visible()) continue;
    const bool touches = Align() == alLeft     ? c->Left() + c->Width() == Left()
                         : Align() == alRight  ? c->Left() == Left() + Width()
                         : Align() == alTop    ? c->Top() + c->Height() == Top()
                         : Align() == alBottom ? c->Top() == Top() + Height()
                                               : false;
    if (touches) return c;
  }
  return nullptr;
}

int TSplitter::SizeOf(const TControl* control) const {
  return Horizontal() ? control->Width() : control->Height();
}

int TSplitter::MaxSize(const TControl* control) const {
  // What the parent's client area holds along the drag, less the other
  // controls aligned on the same axis and MinSize for the space that is left.
  TWinControl* parent = Parent();
  const TRect client = parent->ClientRect();
  int room = Horizontal() ? client.Width() : client.Height();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == control || !c->Visible()) continue;
    const bool sameAxis = Horizontal() ? (c->Align() == alLeft || c->Align() == alRight)
                                       : (c->Align() == alTop || c->Align() == alBottom);
    if (sameAxis) room -= SizeOf(c);
  }
  return std::max(m_minSize, room - m_minSize);
}

void TSplitter::enterEvent(QEnterEvent* event) {
  setCursor(Horizontal() ? Qt::SplitHCursor : Qt::SplitVCursor);
  TControlOf<QWidget>::enterEvent(event);
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_sizing = ResizeControl();
  if (!m_sizing) return;
  m_startPos = Horizontal() ? int(event->globalPosition().x()) : int(event->globalPosition().y());
  m_startSize = SizeOf(m_sizing);
  m_moved = false;
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!m_sizing) return;
  int delta = (Horizontal() ? int(event->globalPosition().x()) : int(event->globalPosition().y())) - m_startPos;
  // A control aligned right or bottom grows as the splitter moves towards the start.
  if (Align() == alRight || Align() == alBottom) delta = -delta;
  const int size = std::clamp(m_startSize + delta, m_minSize, MaxSize(m_sizing));
  if (size == SizeOf(m_sizing)) return;
  if (Horizontal())
    m_sizing->SetWidth(size);
  else
    m_sizing->SetHeight(size);
  m_moved = true;
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_sizing) return;
  m_sizing = nullptr;
  if (m_moved && OnMoved) OnMoved(this);
}

void TSplitter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
}

#include "platform/vcl/Controls.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <algorithm>

#include "platform/com/HandleTable.h"
#include "platform/vcl/Menus.h"

// ---- TControl

TControl::TControl(QWidget& widget, TComponent* owner) : TComponent(owner), m_widget(&widget) {}

TControl::~TControl() = default;

TControl* TControl::FromWidget(QWidget* widget) { return dynamic_cast<TControl*>(widget); }

void TControl::SetAlign(TAlign align) {
  if (align == m_align) return;
  const TAlign old = m_align;
  m_align = align;
  // Leaving alignment realigns the others; joining places this one.
  if (old != alNone || align != alNone) {
    if (TWinControl* parent = Parent()) parent->AlignControl(align == alNone ? nullptr : this);
  }
}

void TControl::SetConstraints(const TSizeConstraints& constraints) {
  m_constraints = constraints;
  // As the widget's own limits, every resize keeps them, the user's too.
  m_widget->setMinimumSize(std::max(0, constraints.MinWidth), std::max(0, constraints.MinHeight));
  m_widget->setMaximumSize(constraints.MaxWidth > 0 ? constraints.MaxWidth : QWIDGETSIZE_MAX,
                           constraints.MaxHeight > 0 ? constraints.MaxHeight : QWIDGETSIZE_MAX);
  SetBounds(Left(), Top(), Width(), Height());
}

void TControl::SetBounds(int left, int top, int width, int height) {
  m_widget->setGeometry(left, top, std::max(0, width), std::max(0, height));
  RequestAlign();
}

bool TControl::Visible() const {
  if (m_widget->isWindow()) return m_widget->isVisible();
  return !(m_widget->isHidden() && m_widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void TControl::SetVisible(bool visible) {
  if (visible == Visible()) return;
  m_widget->setVisible(visible);
  RequestAlign();
}

TWinControl* TControl::Parent() const { return dynamic_cast<TWinControl*>(m_widget->parentWidget()); }

void TControl::SetParent(QWidget* parent) {
  if (parent == m_widget->parentWidget()) return;
  const bool visible = Visible();
  TWinControl* old = Parent();
  m_widget->setParent(parent);
  if (visible && parent) m_widget->show();
  if (old && m_align != alNone) old->Realign();
  RequestAlign();
}

void TControl::SetName(const QString& name) {
  TComponent::SetName(name);
  m_widget->setObjectName(name);
}

namespace {

// Pops the control's menu up on the widget's context-menu event.
class TPopupMenuHook : public QObject {
 public:
  explicit TPopupMenuHook(TControl& control) : m_control(control) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu || watched != m_control.Widget()) return false;
    TPopupMenu* menu = m_control.PopupMenu();
    if (!menu || !menu->AutoPopup()) return false;
    event->accept();
    menu->SetPopupComponent(&m_control);
    const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
    menu->Popup(at.x(), at.y());
    return true;
  }

 private:
  TControl& m_control;
};

}  // namespace

void TControl::SetPopupMenu(TPopupMenu* menu) {
  if (menu == m_popupMenu) return;
  if (m_popupMenu) m_popupMenu->RemoveFreeNotification(this);
  m_popupMenu = menu;
  if (menu) {
    menu->FreeNotification(this);
    if (!m_popupHook) {
      m_popupHook = std::make_unique<TPopupMenuHook>(*this);
      m_widget->installEventFilter(m_popupHook.get());
    }
  }
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_popupMenu) m_popupMenu = nullptr;
}

void TControl::RequestAlign() {
  if (m_align == alNone || (ComponentState() & csDestroying)) return;
  if (TWinControl* parent = Parent()) parent->AlignControl(this);
}

// ---- TWinControl

TWinControl::TWinControl(QWidget& widget, TComponent* owner)
    : TControl(widget, owner), m_handle(THandleTable::Global().Add(this, HandleKindWindow)) {}

TWinControl::~TWinControl() { THandleTable::Global().Remove(m_handle); }

void TWinControl::DestroyControl() {
  // Unregistered first: a message posted from now on finds no window.
  THandleTable::Global().Remove(m_handle);
  Destroying();
  DestroyComponents();
}

std::vector<TControl*> TWinControl::ChildControls() const {
  std::vector<TControl*> controls;
  for (QObject* child : Widget()->children())
    if (child->isWidgetType())
      if (TControl* control = FromWidget(static_cast<QWidget*>(child))) controls.push_back(control);
  return controls;
}

int TWinControl::ControlCount() const { return int(ChildControls().size()); }

TControl* TWinControl::Controls(int index) const {
  const std::vector<TControl*> controls = ChildControls();
  if (index < 0 || index >= int(controls.size()))
    throw EListError(QStringLiteral("Control index out of bounds (%1)").arg(index));
  return controls[size_t(index)];
}

TRect TWinControl::ClientRect() const {
  const QRect r = Widget()->contentsRect();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TWinControl::AlignControl(TControl* control) {
  if (m_aligning || (ComponentState() & csDestroying)) return;
  if (m_alignLevel > 0) {
    m_alignPending = true;
    return;
  }
  m_aligning = true;
  try {
    TRect rect = ClientRect();
    AlignControls(control, rect);
  } catch (...) {
    m_aligning = false;
    throw;
  }
  m_aligning = false;
}

void TWinControl::EnableAlign() {
  if (m_alignLevel > 0 && --m_alignLevel == 0 && m_alignPending) {
    m_alignPending = false;
    Realign();
  }
}

void TWinControl::AlignControls(TControl* control, TRect& rect) {
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) AlignOne(align, control, rect);
}

namespace {

// Whether a stands before b among the children of one align.
bool StandsBefore(TControl* a, TControl* b, TAlign align) {
  switch (align) {
    case alTop: return a->Top() < b->Top();
    case alBottom: return a->Top() + a->Height() >= b->Top() + b->Height();
    case alLeft: return a->Left() < b->Left();
    case alRight: return a->Left() + a->Width() >= b->Left() + b->Width();
    default: return false;  // client ones keep creation order
  }
}

}  // namespace

void TWinControl::AlignOne(TAlign align, TControl* control, TRect& rect) {
  // The control that asked comes first, so that it wins a tie of positions;
  // the others are inserted in creation order before the first they stand before.
  std::vector<TControl*> list;
  if (control && control->Align() == align && control->Visible()) list.push_back(control);
  for (TControl* c : ChildControls()) {
    // A control being torn down keeps out, whatever its parent hears meanwhile.
    if (c == control || c->Align() != align || !c->Visible() || (c->ComponentState() & csDestroying)) continue;
    auto at = std::find_if(list.begin(), list.end(), [&](TControl* other) { return StandsBefore(c, other, align); });
    list.insert(at, c);
  }
  for (TControl* c : list) {
    const int w = std::max(0, rect.Width()), h = std::max(0, rect.Height());
    switch (align) {
      case alTop:
        c->SetBounds(rect.Left, rect.Top, w, c->Height());
        rect.Top += c->Height();
        break;
      case alBottom:
        c->SetBounds(rect.Left, rect.Bottom - c->Height(), w, c->Height());
        rect.Bottom -= c->Height();
        break;
      case alLeft:
        c->SetBounds(rect.Left, rect.Top, c->Width(), h);
        rect.Left += c->Width();
        break;
      case alRight:
        c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), h);
        rect.Right -= c->Width();
        break;
      default:
        c->SetBounds(rect.Left, rect.Top, w, h);
        break;
    }
  }
}

LRESULT TWinControl::Perform(uint32_t msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  WndProc(message);
  return message.Result;
}

void TWinControl::WndProc(TMessage& message) { DefaultHandler(message); }

void TWinControl::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  // A hidden widget hears of its new size only when shown; realign now.
  Realign();
}

void TWinControl::HandleWidgetEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ContentsRectChange:
      Realign();
      break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      RequestAlign();
      break;
    default:
      break;
  }
}

// TControl: the component side of a QWidget; input and drag and drop.
//
// - `Controls.h`: `TControl` is the component side of a QWidget (the same object: `TControlOf<QFrame>` and the
//   like; `TForm`): geometry, `Align`, `Constraints` (the widget's minimum and maximum size, so the window system
//   keeps them too), the name as `objectName`. `TWinControl` places its aligned children in `ClientRect` (the
//   contents rectangle): top, bottom, left, right, then client ones, each group in order of position (the control
//   being aligned wins a tie), then creation; hidden children take no room. It realigns on resize, child changes
//   and `SetBounds`. `MakeControl<T>`(owner, parent, name[, bounds]) makes a named control, as forms built in code
//   do.
//
// - Input (`Controls.h`, types in `ControlInput.h`): `TControl` has `OnMouseDown`/`OnMouseMove`/`OnMouseUp`
//   (`TMouseButton`, `TShiftState` built from Qt's modifiers and buttons, `ssDouble` on the press of a double
//   click), `OnKeyDown`/`OnKeyPress`/`OnKeyUp` (VK_ codes; a handler that sets the key to 0 takes it) and the
//   virtual steps behind them, read by an event filter on the widget (and a scroll area's viewport). An event a
//   child control ignored and Qt passes to its parents is heard by the child alone.
// - Drag and drop (`Controls.h`): `DragMode`, `BeginDrag(immediate, threshold)`, `OnStartDrag` (a handler may give
//   its own `TDragObject`; otherwise a `TDragControlObject` of the control, and the drag events name the control as
//   source), `OnDragOver` with accept and `dsDragEnter`/`dsDragMove`/`dsDragLeave`, `OnDragDrop`, `OnEndDrag` (the
//   target, or nullptr when refused or cancelled), `GetDragImages` (the first image is the drag's pixmap),
//   `CancelDrag`, `Dragging`. The drag is Qt's: the drag object travels as its handle-table id under the MIME type
//   `DragObjectMimeType`; only the innermost control under the pointer answers; drags of other programs go to the
//   widget's own handling. Tests replace `QDrag::exec` with `TDragExecHookScope` and send the drag events
//   themselves. The drag object's `GetDragImages` gives the pixmap (the base: the source control's
//   `GetDragImages`); `GetName` answers the class name. When the drag ends (and the source control still exists)
//   the platform calls the object's `Finished(target, x, y, accepted)`; the base's, through `EndDragOf`, gives a
//   refused or cancelled drag's control its `DragCanceled` step and then `DoEndDrag` (`OnEndDrag`) with no target.
//   The handle-table id is removed when the drag ends, so a stale id finds nothing and every control refuses it
//   unasked. A start handler's object stays the handler's to free. A control with `SetDragsWithin(true)` is dragged
//   inside itself without a Qt drag: while its button is held (Qt's implicit grab) its own moves become its drag
//   events with itself as source, `dsDragLeave` once when the pointer leaves its `DragArea` (virtual, all of it by
//   default) and `dsDragEnter` when it comes back; the release drops where the last answer accepted (then
//   `OnEndDrag` with itself as target, then its `MouseUp`; no click follows), anything else cancels, and Escape or
//   `CancelDrag` cancel with a leave first. A start handler (`DoStartDrag`) that raises `EAbort` refuses the drag,
//   of either kind, before anything begins (the `EAbort` leaves `BeginDrag` or the mouse event, and the event loop
//   takes it silently). `CursorPos()` is the screen point of the last mouse event a control got (the platform's
//   cursor position, also offscreen).

#include "platform/vcl/Controls.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <algorithm>

#include "platform/com/HandleTable.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

// ---- Mouse and keyboard

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
  if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  if (buttons & Qt::LeftButton) shift.Include(ssLeft);
  if (buttons & Qt::RightButton) shift.Include(ssRight);
  if (buttons & Qt::MiddleButton) shift.Include(ssMiddle);
  return shift;
}

uint16_t VirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return uint16_t(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return uint16_t(VK_F1 + (qtKey - Qt::Key_F1));
  switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Slash: return VK_DIVIDE;
    // The key, not the character: with Shift most layouts report "<" and ">".
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    default: return 0;
  }
}

// Passes the input of a control's widget (and of its viewport) to the control.
class TInputFilter : public QObject {
 public:
  TInputFilter(TControl* control, QWidget* widget) : m_control(control) {
    widget->installEventFilter(this);
    widget->setAcceptDrops(true);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
      area->viewport()->installEventFilter(this);
      area->viewport()->setAcceptDrops(true);
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
      case QEvent::KeyPress:
      case QEvent::KeyRelease: return m_control->InputEvent(static_cast<QWidget*>(watched), event);
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::DragLeave:
      case QEvent::Drop: return m_control->DragEvent(static_cast<QWidget*>(watched), event);
      default: return false;
    }
  }

 private:
  TControl* m_control;
};

namespace {

// An input event that a child control ignored reaches its parents too (the
// same key event, a copy of a mouse event): the control that got it first is
// the one that hears it.
struct InputFingerprint {
  QEvent::Type type = QEvent::None;
  quint64 timestamp = 0;
  QPointF global;
  int key = 0;
  friend bool operator==(const InputFingerprint&, const InputFingerprint&) = default;
};

bool HeardByAChild(QInputEvent* event, TControl* control) {
  static InputFingerprint last;
  static QPointer<QWidget> lastControl;
  InputFingerprint now{event->type(), event->timestamp(), {}, 0};
  if (auto* mouse = dynamic_cast<QMouseEvent*>(event)) now.global = mouse->globalPosition();
  if (auto* key = dynamic_cast<QKeyEvent*>(event)) now.key = key->key();
  if (now == last && lastControl && control->Widget()->isAncestorOf(lastControl)) return true;
  last = now;
  lastControl = control->Widget();
  return false;
}

bool MouseButtonOf(Qt::MouseButton qt, TMouseButton& button) {
  switch (qt) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
  }
}

}  // namespace

// ---- Drag and drop

// The one drag of the process: the control waiting for the pointer to move,
// then the source and its drag object while Qt's drag runs, and on the drop
// side the control the pointer is over with its last answer.
class TDragManager {
 public:
  static TDragManager& Instance() {
    static TDragManager manager;
    return manager;
  }

  TDragExecHook hook;
  TControl* pending = nullptr;
  QPointF pendingFrom;
  int threshold = 0;
  QPointF lastMouse;
  TControl* source = nullptr;
  TDragObject* object = nullptr;
  QDrag* drag = nullptr;
  bool cancelled = false;
  TControl* over = nullptr;
  bool overAccepts = false;
  TPoint overPos;

  // The drag of a control inside itself (TControl::DragsWithin).
  std::unique_ptr<TDragControlObject> within;
  bool withinOver = false;
  bool withinAccepts = false;

  void Start(TControl* control) {
    pending = nullptr;
    TDragObject* dragObject = nullptr;
    // A start handler's EAbort leaves here, with nothing begun.
    control->DoStartDrag(dragObject);
    if (control->DragsWithin()) {
      StartWithin(control);
      return;
    }
    // A handler's drag object is the handler's; the control's own is made here.
    std::unique_ptr<TDragObject> owned(dragObject ? nullptr : new TDragControlObject(control));
    if (owned) dragObject = owned.get();
    dragObject->m_source = control;
    const uint32_t id = THandleTable::Global().Add(dragObject, HandleKindDragObject);
    QPointer<QWidget> sourceWidget(control->Widget());
    {
      QDrag qdrag(control->Widget());
      auto* mime = new QMimeData;
      mime->setData(QString::fromLatin1(DragObjectMimeType), QByteArray::number(id));
      qdrag.setMimeData(mime);
      if (TImageList* images = dragObject->GetDragImages(); images && images->Count() > 0) {
        // The image's top left corner stands at the pointer.
        qdrag.setPixmap(QPixmap::fromImage(images->Image(0)));
        qdrag.setHotSpot({0, 0});
      }
      source = control;
      object = dragObject;
      drag = &qdrag;
      cancelled = false;
      if (hook) hook(qdrag);
      else qdrag.exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
      drag = nullptr;
      object = nullptr;
    }
    THandleTable::Global().Remove(id);
    over = nullptr;
    // The source may have gone while the drag ran.
    const bool sourceAlive = sourceWidget && source == control;
    source = nullptr;
    TControl* target = cancelled ? nullptr : dragObject->m_target;
    if (sourceAlive)
      dragObject->Finished(target, target ? dragObject->m_pos.X : 0, target ? dragObject->m_pos.Y : 0, target);
  }

  void StartWithin(TControl* control) {
    within = std::make_unique<TDragControlObject>(control);
    within->m_source = control;
    source = control;
    withinOver = false;
    withinAccepts = false;
    const QPoint at = control->Widget()->mapFromGlobal(lastMouse.toPoint());
    MoveWithin({at.x(), at.y()});
  }

  // The pointer at pos (the source's coordinates) during a drag within.
  void MoveWithin(const TPoint& pos) {
    TControl* control = source;
    const TRect area = control->DragArea();
    const bool inside = area.Left <= pos.X && pos.X < area.Right && area.Top <= pos.Y && pos.Y < area.Bottom;
    if (inside) {
      const TDragState state = withinOver ? dsDragMove : dsDragEnter;
      withinOver = true;
      overPos = pos;
      bool accept = true;
      control->DragOver(control, pos.X, pos.Y, state, accept);
      withinAccepts = accept;
    } else if (withinOver) {
      withinOver = false;
      withinAccepts = false;
      bool ignored = false;
      control->DragOver(control, pos.X, pos.Y, dsDragLeave, ignored);
    }
  }

  // The release at pos, or a cancel (drop false).
  void EndWithin(const TPoint& pos, bool drop) {
    TControl* control = source;
    std::unique_ptr<TDragControlObject> object = std::move(within);
    source = nullptr;
    QPointer<QWidget> alive(control->Widget());
    const bool accepted = drop && withinOver && withinAccepts;
    if (!accepted && withinOver) {
      bool ignored = false;
      control->DragOver(control, overPos.X, overPos.Y, dsDragLeave, ignored);
    }
    withinOver = false;
    if (!alive) return;
    if (accepted) {
      object->m_target = control;
      object->m_pos = pos;
      control->DragDrop(control, pos.X, pos.Y);
    }
    if (alive) TDragObject::EndDragOf(*control, accepted ? control : nullptr, pos.X, pos.Y, accepted);
  }

  void Cancel() {
    pending = nullptr;
    if (within) {
      EndWithin(overPos, false);
      return;
    }
    if (!drag) return;
    cancelled = true;
    // A hook plays Qt's drag: it ends when the hook returns.
    if (!hook) QDrag::cancel();
  }

  // The control's drag object as the source its drag events name.
  static TObject* SourceOf(TDragObject* object) {
    if (auto* controlObject = dynamic_cast<TDragControlObject*>(object)) return controlObject->Control();
    return object;
  }

  // Tells the control the pointer was over that it has left.
  void Leave() {
    TControl* left = std::exchange(over, nullptr);
    if (!left || !object) return;
    bool ignored = false;
    left->DragOver(SourceOf(object), overPos.X, overPos.Y, dsDragLeave, ignored);
  }

  // The control gone: nothing may point at it.
  void Forget(TControl* control) {
    if (pending == control) pending = nullptr;
    if (source == control) {
      source = nullptr;
      within.reset();
    }
    if (over == control) over = nullptr;
  }
};

void CancelDrag() { TDragManager::Instance().Cancel(); }

void TDragObject::Finished(TObject* target, int x, int y, bool accepted) {
  if (m_source) EndDragOf(*m_source, target, x, y, accepted);
}

TImageList* TDragObject::GetDragImages() { return m_source ? m_source->GetDragImages() : nullptr; }

void TDragObject::EndDragOf(TControl& control, TObject* target, int x, int y, bool accepted) {
  if (!accepted) {
    control.DragCanceled();
    target = nullptr;
  }
  control.DoEndDrag(target, x, y);
}

TDragExecHookScope::TDragExecHookScope(TDragExecHook hook)
    : m_previous(std::exchange(TDragManager::Instance().hook, std::move(hook))) {}

TDragExecHookScope::~TDragExecHookScope() { TDragManager::Instance().hook = std::move(m_previous); }

// ---- TControl

TControl::TControl(QWidget& widget, TComponent* owner)
    : TComponent(owner), m_widget(&widget), m_inputFilter(std::make_unique<TInputFilter>(this, &widget)) {}

TControl::~TControl() { TDragManager::Instance().Forget(this); }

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
  if (m_widget->isWindow()) {
    // A window's Left and Top are its frame's, as Left() and Top() read them;
    // its width and height are the client area's. Sizing alone moves nothing:
    // while a window manager frames a new window, its place reads unsettled.
    if (left != Left() || top != Top()) m_widget->move(left, top);
    m_widget->resize(std::max(0, width), std::max(0, height));
  } else {
    m_widget->setGeometry(left, top, std::max(0, width), std::max(0, height));
  }
  if (!m_anchoring) KeepAnchorDistances();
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
  KeepAnchorDistances();
  if (old && m_align != alNone) old->Realign();
  RequestAlign();
}

void TControl::SetName(const QString& name) {
  TComponent::SetName(name);
  m_widget->setObjectName(name);
}

void TControl::SetHint(const QString& hint) {
  m_hint = hint;
  m_widget->setToolTip(m_showHint ? GetShortHint(hint) : QString());
}

void TControl::SetShowHint(bool value) {
  m_showHint = value;
  SetHint(m_hint);
}

QString GetShortHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.left(bar);
}

QString GetLongHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.mid(bar + 1);
}

void TControl::BeginDrag(bool immediate, int threshold) {
  TDragManager& manager = TDragManager::Instance();
  if (manager.source) return;
  if (immediate) {
    manager.Start(this);
    return;
  }
  manager.pending = this;
  manager.pendingFrom = manager.lastMouse;
  manager.threshold = threshold < 0 ? QApplication::startDragDistance() : threshold;
}

bool TControl::Dragging() const { return TDragManager::Instance().source == this; }

QPoint CursorPos() { return TDragManager::Instance().lastMouse.toPoint(); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TControl::KeyPress(QChar& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TControl::DoStartDrag(TDragObject*& dragObject) {
  if (OnStartDrag) OnStartDrag(this, dragObject);
}

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  accept = bool(OnDragOver);
  if (OnDragOver) OnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int x, int y) {
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
  if (OnEndDrag) OnEndDrag(this, target, x, y);
}

bool TControl::InputEvent(QWidget* receiver, QEvent* event) {
  auto* input = static_cast<QInputEvent*>(event);
  if (HeardByAChild(input, this)) return false;
  if (auto* key = dynamic_cast<QKeyEvent*>(event)) {
    if (TDragManager& drag = TDragManager::Instance(); drag.within && drag.source == this) {
      if (key->key() == Qt::Key_Escape && event->type() == QEvent::KeyPress) drag.Cancel();
      return true;
    }
    uint16_t code = VirtualKeyOf(key->key());
    const TShiftState shift = ShiftStateOf(key->modifiers());
    if (event->type() == QEvent::KeyRelease) {
      if (!code) return false;
      KeyUp(code, shift);
      return code == 0;
    }
    if (code) {
      KeyDown(code, shift);
      if (code == 0) return true;
    }
    if (!key->text().isEmpty()) {
      QChar ch = key->text().front();
      KeyPress(ch);
      if (ch.isNull()) return true;
    }
    return false;
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = receiver == m_widget ? mouse->position().toPoint()
                                          : receiver->mapTo(m_widget, mouse->position().toPoint());
  TShiftState shift = ShiftStateOf(mouse->modifiers(), mouse->buttons());
  TDragManager& drag = TDragManager::Instance();
  drag.lastMouse = mouse->globalPosition();
  TMouseButton button;
  if (drag.within && drag.source == this) {
    // The control's own drag has the mouse: moves drag, the release drops
    // (and is still the control's release), and no click follows.
    if (event->type() == QEvent::MouseMove) {
      drag.MoveWithin({at.x(), at.y()});
    } else if (event->type() == QEvent::MouseButtonRelease) {
      QPointer<QWidget> alive(m_widget);
      drag.EndWithin({at.x(), at.y()}, true);
      if (alive && MouseButtonOf(mouse->button(), button)) MouseUp(button, shift, at.x(), at.y());
    }
    return true;
  }
  switch (event->type()) {
    case QEvent::MouseButtonDblClick:
      shift.Include(ssDouble);
      [[fallthrough]];
    case QEvent::MouseButtonPress:
      if (!MouseButtonOf(mouse->button(), button)) return false;
      if (button == mbLeft && m_dragMode == dmAutomatic && !shift.Contains(ssDouble)) BeginDrag(false);
      MouseDown(button, shift, at.x(), at.y());
      return false;
    case QEvent::MouseMove:
      MouseMove(shift, at.x(), at.y());
      if (drag.pending == this && (mouse->buttons() & Qt::LeftButton)) {
        const QPointF moved = mouse->globalPosition() - drag.pendingFrom;
        if (std::max(std::abs(moved.x()), std::abs(moved.y())) >= drag.threshold) drag.Start(this);
      }
      return false;
    default:
      if (drag.pending == this) drag.pending = nullptr;
      if (MouseButtonOf(mouse->button(), button)) MouseUp(button, shift, at.x(), at.y());
      return false;
  }
}

bool TControl::DragEvent(QWidget* receiver, QEvent* event) {
  TDragManager& drag = TDragManager::Instance();
  if (event->type() == QEvent::DragLeave) {
    if (drag.over != this) return false;
    drag.Leave();
    return true;
  }
  auto* drop = static_cast<QDropEvent*>(event);
  const QMimeData* mime = drop->mimeData();
  const QString format = QString::fromLatin1(DragObjectMimeType);
  if (!mime || !mime->hasFormat(format)) return false;  // another program's drag: the widget's own handling
  const QPoint at = drop->position().toPoint();
  // A drag event a child control refused reaches its parents too: only the
  // innermost control under the pointer answers.
  QWidget* under = receiver->childAt(at);
  TControl* target = nullptr;
  for (QWidget* w = under ? under : receiver; w && !target; w = w->parentWidget()) target = FromWidget(w);
  if (target != this) return false;
  auto* object = THandleTable::Global().FindAs<TDragObject>(mime->data(format).toUInt(), HandleKindDragObject);
  if (!object) {
    drop->ignore();
    return true;
  }
  const QPoint pos = receiver == m_widget ? at : receiver->mapTo(m_widget, at);
  TObject* source = TDragManager::SourceOf(object);
  if (event->type() == QEvent::Drop) {
    const bool accepted = drag.over == this && drag.overAccepts;
    drag.over = nullptr;
    if (!accepted) {
      drop->ignore();
      return true;
    }
    object->m_target = this;
    object->m_pos = {pos.x(), pos.y()};
    drop->acceptProposedAction();
    DragDrop(source, pos.x(), pos.y());
    return true;
  }
  const bool entering = event->type() == QEvent::DragEnter || drag.over != this;
  if (entering) drag.Leave();
  drag.over = this;
  drag.overPos = {pos.x(), pos.y()};
  bool accept = true;
  DragOver(source, pos.x(), pos.y(), entering ? dsDragEnter : dsDragMove, accept);
  drag.overAccepts = accept;
  // An entry is taken either way, so that the moves keep coming and are asked.
  if (accept || event->type() == QEvent::DragEnter) drop->acceptProposedAction();
  else drop->ignore();
  return true;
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

TComponent* TControl::GetParentComponent() const { return Parent(); }

void TControl::SetParentComponent(TComponent* parent) {
  if (auto* container = dynamic_cast<TWinControl*>(parent)) SetParent(container->Widget());
}

void TWinControl::DestroyControl() {
  // Unregistered first: a message posted from now on finds no window.
  THandleTable::Global().Remove(m_handle);
  Destroying();
  DestroyComponents();
}

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TControl* control : ChildControls())
    if (control->Owner() == root) proc(control);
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
    AnchorControls();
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
    case QEvent::Leave:
      Perform(CM_MOUSELEAVE);
      break;
    default:
      break;
  }
}

// ---- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* owner, QWidget* parent)
    : QWidget(parent), TControl(*this, owner), m_canvas(std::make_unique<TCanvas>()) {
  if (parent && parent->isVisible()) show();  // controls are visible by default
}

TGraphicControl::~TGraphicControl() {
  // The component part goes while the widget is still whole.
  Destroying();
  DestroyComponents();
}

bool TGraphicControl::HintShown() const {
  if (!m_parentShowHint) return ShowHint();
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (TControl* control = FromWidget(w)) return control->ShowHint();
  return ShowHint();
}

void TGraphicControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TGraphicControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  m_canvas->SetPainter(&painter);
  m_canvas->Font = font();
  Paint();
  m_canvas->SetPainter(nullptr);
}

// The mouse that lands on the control is the control's: the parent never sees it.
void TGraphicControl::mousePressEvent(QMouseEvent* event) { event->accept(); }
void TGraphicControl::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void TGraphicControl::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) DblClick();
}

bool TGraphicControl::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: {
      const QString text = GetShortHint(Hint());
      if (HintShown() && !text.isEmpty()) QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, this);
      else QToolTip::hideText();
      return true;
    }
    case QEvent::Enter:
      if (HintShown()) Application().SetHint(GetLongHint(Hint()));
      break;
    case QEvent::Leave:
      if (HintShown()) Application().SetHint(QString());
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

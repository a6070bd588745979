#pragma once
// Controls on QWidget: TControl gives a widget the platform's geometry, Align
// and size Constraints; TWinControl lays out its aligned children and has a
// window id and a message dispatch; TControlOf<W> makes any QWidget class a
// component control.

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>
#include <memory>

#include "platform/vcl/Classes.h"
#include "platform/vcl/ControlInput.h"
#include "platform/vcl/EnumSet.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Types.h"

class TImageList;
class TInputFilter;
class TWinControl;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// The parent's edges a control without Align keeps its distance from while the
// parent resizes; both edges of a direction stretch it, neither keeps its
// centre at the same share of the parent. Scoped: the chart's axis kinds
// have the same names.
enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TEnumSet<TAnchorKind, 4>;

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 8;
constexpr int mrNoToAll = 9;
constexpr int mrYesToAll = 10;

// Size limits in pixels; 0 means no limit.
struct TSizeConstraints {
  int MinWidth = 0;
  int MinHeight = 0;
  int MaxWidth = 0;
  int MaxHeight = 0;
  friend bool operator==(const TSizeConstraints&, const TSizeConstraints&) = default;
};

class OVORVANE20_EXPORT TControl : public TComponent {
  OV_CLASS(TControl, TComponent)
 public:
  // widget is the QWidget part of the same object.
  TControl(QWidget& widget, TComponent* owner);
  ~TControl() override;

  QWidget* Widget() const { return m_widget; }
  // The control a widget is, or nullptr for a plain widget.
  static TControl* FromWidget(QWidget* widget);

  TAlign Align() const { return m_align; }
  void SetAlign(TAlign align);
  const TSizeConstraints& Constraints() const { return m_constraints; }
  // The limits hold for every later size, the window system's included.
  void SetConstraints(const TSizeConstraints& constraints);

  int Left() const { return m_widget->x(); }
  int Top() const { return m_widget->y(); }
  int Width() const { return m_widget->width(); }
  int Height() const { return m_widget->height(); }
  TRect BoundsRect() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }
  // Moves and sizes the control within its constraints; an aligned control
  // has its parent realign (where it may move again), a container realigns
  // its children.
  virtual void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

  // A window: shown. A child: not hidden on purpose (it shows with its parent).
  bool Visible() const;
  void SetVisible(bool visible);
  // The parent widget, as a container control when it is one.
  TWinControl* Parent() const;
  // Keeps the control visible when it was.
  void SetParent(QWidget* parent);

  // The name is the widget's objectName too, so tests find it with findChild.
  void SetName(const QString& name) override;

  // Left and top by default. The distances are those of the last bounds
  // given (or of the anchors' setting) to the parent's client size then.
  TAnchors Anchors() const { return m_anchors; }
  void SetAnchors(TAnchors anchors);

  // The hint: "short|long"; the application's standard hint (the widget's
  // tool tip) shows the short part while ShowHint is on.
  QString Hint() const { return m_hint; }
  void SetHint(const QString& hint);
  bool ShowHint() const { return m_showHint; }
  void SetShowHint(bool value);

  // ---- Mouse, keyboard and drag and drop: the widget's input (its viewport's
  // for a scroll area) reaches the control that gets it, not its parents.
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

  // dmAutomatic starts a drag when the left button is pressed.
  TDragMode DragMode() const { return m_dragMode; }
  virtual void SetDragMode(TDragMode mode) { m_dragMode = mode; }
  // Starts dragging this control now or once the pointer has moved threshold
  // pixels with the button held (-1: the platform's distance).
  void BeginDrag(bool immediate, int threshold = -1);
  // A drag of this control is under way (CancelDrag ends it).
  bool Dragging() const;
  // A control dragged inside itself runs no Qt drag: while the button is
  // held its own pointer moves are its drag events (dsDragLeave once the
  // pointer leaves DragArea, dsDragEnter when it comes back), the release
  // drops where it was accepted and Escape cancels. A start handler that
  // raises EAbort refuses either kind of drag (the event loop takes the
  // EAbort silently).
  bool DragsWithin() const { return m_dragsWithin; }
  void SetDragsWithin(bool within) { m_dragsWithin = within; }
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

  // The menu a right click (the widget's context-menu event) pops up when
  // its AutoPopup is on, with this control as its PopupComponent. Without
  // one the event goes on to the parent. A freed menu is dropped.
  TPopupMenu* PopupMenu() const { return m_popupMenu; }
  void SetPopupMenu(TPopupMenu* menu);

  // Streamed nested in the container control that is its parent.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

 protected:
  // Asks the parent to realign when this control takes part in its alignment.
  void RequestAlign();
  void Notification(TComponent* component, TOperation operation) override;

  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyPress(QChar& key);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  // OnStartDrag.
  virtual void DoStartDrag(TDragObject*& dragObject);
  // accept comes in true; without OnDragOver the drop is refused.
  virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
  virtual void DragDrop(TObject* source, int x, int y);
  virtual void DoEndDrag(TObject* target, int x, int y);
  // The drag of this control was refused or cancelled; before DoEndDrag.
  virtual void DragCanceled() {}
  // The images whose first one the drag shows; none by default.
  virtual TImageList* GetDragImages() { return nullptr; }
  // Where a drag inside the control is over it: all of it by default.
  virtual TRect DragArea() const { return {0, 0, Width(), Height()}; }

 private:
  friend class TDragManager;
  friend class TDragObject;
  friend class TInputFilter;
  friend class TWinControl;
  // An input event of the widget or its viewport (receiver); true when the
  // control takes it (the receiver does not see it).
  bool InputEvent(QWidget* receiver, QEvent* event);
  bool DragEvent(QWidget* receiver, QEvent* event);
  // Takes the bounds and the parent's client size the anchors keep to.
  void KeepAnchorDistances();
  // Places the control by its anchors in the parent's client size now.
  void Anchor();

  QWidget* m_widget;
  std::unique_ptr<TInputFilter> m_inputFilter;
  TDragMode m_dragMode = dmManual;
  bool m_dragsWithin = false;
  TAlign m_align = alNone;
  TSizeConstraints m_constraints;
  TPopupMenu* m_popupMenu = nullptr;
  std::unique_ptr<QObject> m_popupHook;  // the widget's event filter while a menu is set
  QString m_hint;
  bool m_showHint = false;
  TAnchors m_anchors{TAnchorKind::akLeft, TAnchorKind::akTop};
  TRect m_anchoredBounds;
  TPoint m_anchoredParentSize;  // none yet while 0, 0
  bool m_anchoring = false;
};

// The screen position of the mouse at the last mouse event a control got.
OVORVANE20_EXPORT QPoint CursorPos();

// The part of a hint before its first "|" (all of it without one).
OVORVANE20_EXPORT QString GetShortHint(const QString& hint);
// The part after its first "|" (all of it without one).
OVORVANE20_EXPORT QString GetLongHint(const QString& hint);

class TCanvas;

// A control without a window of its own: a light child widget laid over its
// parent, painting itself through its canvas (Paint) and taking the mouse
// that lands on it. The short hint shows as its tool tip and the long one as
// the application's hint while the pointer is over it; with ParentShowHint
// (the default) the nearest parent control's ShowHint decides whether they do.
class OVORVANE20_EXPORT TGraphicControl : public QWidget, public TControl {
  OV_CLASS(TGraphicControl, TControl)
 public:
  explicit TGraphicControl(TComponent* owner, QWidget* parent = nullptr);
  ~TGraphicControl() override;

  bool ParentShowHint() const { return m_parentShowHint; }
  void SetParentShowHint(bool value) { m_parentShowHint = value; }
  // Whether the hint shows now, by the control's own ShowHint or its parent's.
  bool HintShown() const;

  TNotifyEvent OnDblClick;

 protected:
  TCanvas& Canvas() { return *m_canvas; }
  // Draws the control on its canvas; the base draws nothing.
  virtual void Paint() {}
  // Runs OnDblClick.
  virtual void DblClick();

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  std::unique_ptr<TCanvas> m_canvas;
  bool m_parentShowHint = true;
};

class OVORVANE20_EXPORT TWinControl : public TControl {
  OV_CLASS(TWinControl, TControl)
 public:
  TWinControl(QWidget& widget, TComponent* owner);
  ~TWinControl() override;

  // The window's id in the handle table, for PostMessage and SendMessage.
  HWND Handle() const { return m_handle; }
  // The child controls in creation order.
  int ControlCount() const;
  TControl* Controls(int index) const;

  // The area the aligned children share: the widget's contents rectangle.
  virtual TRect ClientRect() const;
  void Realign() { AlignControl(nullptr); }
  // Realigns with control first among the children of its align that stand
  // at the same place.
  void AlignControl(TControl* control);
  // Holds realigning back until the matching EnableAlign, which realigns.
  void DisableAlign() { ++m_alignLevel; }
  void EnableAlign();

  // Runs the message dispatch now and gives its result.
  LRESULT Perform(uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // The message dispatch: an override handles its messages and passes the
  // others to the inherited one.
  virtual void WndProc(TMessage& message);

  void SetBounds(int left, int top, int width, int height) override;
  // The child controls that root owns, in creation order.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

 protected:
  // Places the visible aligned children in rect: top ones, then bottom, left,
  // right and client ones, each in order of position, then creation.
  virtual void AlignControls(TControl* control, TRect& rect);
  // Messages nobody handled; Result stays 0.
  virtual void DefaultHandler(TMessage& message) {}
  // Places the children without Align by their anchors (after AlignControls).
  void AnchorControls();
  // The widget's events the control reacts to; called by the widget's event().
  // The pointer leaving the widget sends CM_MOUSELEAVE.
  void HandleWidgetEvent(QEvent* event);
  // The first steps of a control widget's destructor: tear the component part
  // down while the widget is still whole.
  void DestroyControl();

 private:
  std::vector<TControl*> ChildControls() const;
  void AlignOne(TAlign align, TControl* control, TRect& rect);

  HWND m_handle;
  int m_alignLevel = 0;
  bool m_alignPending = false;
  bool m_aligning = false;
};

// Any QWidget class as a control: TControlOf<QFrame>(owner, parent).
template <class W>
class TControlOf : public W, public TWinControl {
 public:
  explicit TControlOf(TComponent* owner, QWidget* parent = nullptr) : W(parent), TWinControl(*this, owner) {
    if (parent && parent->isVisible()) W::show();  // controls are visible by default
  }
  ~TControlOf() override { DestroyControl(); }

 protected:
  bool event(QEvent* event) override {
    HandleWidgetEvent(event);
    return W::event(event);
  }
};

// A plain container control (a panel without a frame).
using TCustomControl = TControlOf<QWidget>;

// A control of owner's, made in parent and named.
template <class T>
T* MakeControl(TComponent* owner, QWidget* parent, const QString& name) {
  auto* control = new T(owner, parent);
  control->SetName(name);
  return control;
}

// The same, at the given bounds.
template <class T>
T* MakeControl(TComponent* owner, QWidget* parent, const QString& name, int left, int top, int width, int height) {
  T* control = MakeControl<T>(owner, parent, name);
  control->SetBounds(left, top, width, height);
  return control;
}

// The application and the screen.
//
// - `AppObjects.h`: `TApplication` (`Application()`; Title, MainForm, `Run`, `Terminate`, `ProcessMessages`,
//   `HandleException`, OnMessage, OnIdle, OnException, Hint with OnHint, set by a highlighted menu item) and
//   `TScreen` (`Screen()`; Cursor as Qt's override cursor, the forms in creation order, ActiveForm, ActiveControl,
//   Width, Height). `TApplicationHost` is the QApplication of the program and of the widget tests: its `notify`
//   hands input events to OnMessage as window messages (`TMsg`: WM_KEYDOWN with Qt's key code, mouse messages with
//   MK_ flags and the point) that it may swallow, and catches what a handler lets out for `HandleException` (aborts
//   dropped; without OnException a message box through the modal-dialog hook); posted messages pass OnMessage in
//   `Messages.cpp`; OnIdle runs when the dispatcher is about to block, and again at once while it answers not done.
//   Closing the main form terminates; `Terminate` ends only `Run`'s loop. `MessageBeep` is the one beep, heard by a
//   `TMessageBeepHookScope` in tests.

#include "platform/vcl/AppObjects.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolTip>
#include <algorithm>
#include <utility>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

namespace {

TApplication* g_application = nullptr;

// Swallows tool-tip events from CancelHint until the pointer moves.
class THintCanceller : public QObject {
 public:
  THintCanceller() { QCoreApplication::instance()->installEventFilter(this); }
  void Cancel() {
    m_cancelled = true;
    QToolTip::hideText();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      // A move passed on to the parents is the same move.
      const auto* move = static_cast<QMouseEvent*>(event);
      const std::pair<quint64, QPointF> seen{move->timestamp(), move->globalPosition()};
      if (seen != m_lastMove) m_cancelled = false;
      m_lastMove = seen;
    }
    return m_cancelled && event->type() == QEvent::ToolTip;
  }

 private:
  bool m_cancelled = false;
  std::pair<quint64, QPointF> m_lastMove;
};

}  // namespace

// ---- TApplication

// The canceller watches every mouse move from the start, so that it knows the
// move a cancel comes from when its copies reach the parents.
TApplication::TApplication() : TComponent(nullptr) {
  if (QCoreApplication::instance()) m_hintCanceller = std::make_unique<THintCanceller>();
}

TApplication::~TApplication() {
  if (g_application == this) g_application = nullptr;
}

void TApplication::SetHint(const QString& hint) {
  if (hint == m_hint) return;
  m_hint = hint;
  if (OnHint) OnHint(this);
}

void TApplication::CancelHint() {
  if (!QCoreApplication::instance()) return;
  if (!m_hintCanceller) m_hintCanceller = std::make_unique<THintCanceller>();
  static_cast<THintCanceller*>(m_hintCanceller.get())->Cancel();
}

void TApplication::SetMainForm(TForm* form) {
  if (form == m_mainForm) return;
  if (m_mainForm) m_mainForm->RemoveFreeNotification(this);
  m_mainForm = form;
  if (form) form->FreeNotification(this);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_mainForm) m_mainForm = nullptr;
}

void TApplication::Run() {
  if (m_terminated) return;
  if (m_mainForm) m_mainForm->Show();
  if (m_terminated) return;
  m_running = true;
  QApplication::exec();
  m_running = false;
}

void TApplication::Terminate() {
  m_terminated = true;
  // Only Run's loop is told: Qt's exit would end every later event loop too.
  if (m_running) QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::HandleException(TObject* sender) {
  const std::exception_ptr error = std::current_exception();
  if (!error) return;
  auto report = [this, sender](const Exception& e) {
    if (e.InheritsFromName(u"EAbort")) return;
    if (OnException) {
      OnException(sender, e);
      return;
    }
    QString text = e.Message();
    // A period closes the text unless it ends in punctuation (a character up to '.').
    if (!text.isEmpty() && text.back() > u'.') text += u'.';
    const QString caption = m_title.isEmpty() ? QCoreApplication::applicationName() : m_title;
    QMessageBox box(QMessageBox::Critical, caption, WithQtLineBreaks(text), QMessageBox::Ok);
    RunModalDialog({caption, text, &box}, [&box] {
      box.exec();
      return mrOk;
    });
  };
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    report(e);
  } catch (const std::exception& e) {
    report(Exception(QString::fromUtf8(e.what())));
  } catch (...) {
    report(Exception(QStringLiteral("Unknown exception")));
  }
}

bool TApplication::HookMessage(TMsg& msg) {
  if (!OnMessage) return false;
  bool handled = false;
  OnMessage(msg, handled);
  return handled;
}

void TApplication::Idle() {
  if (m_idling || !OnIdle) return;
  m_idling = true;
  bool done = true;
  try {
    OnIdle(this, done);
  } catch (...) {
    HandleException(this);
  }
  m_idling = false;
  // Not done: something to handle keeps the loop from waiting, so it idles again.
  if (!done) QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
}

// ---- TScreen

Qt::CursorShape CursorShape(TCursor cursor) {
  switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crMultiDrag: return Qt::DragCopyCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

void TScreen::SetCursor(TCursor cursor) {
  if (cursor == m_cursor) return;
  if (cursor == crDefault)
    QGuiApplication::restoreOverrideCursor();
  else if (m_cursor == crDefault)
    QGuiApplication::setOverrideCursor(QCursor(CursorShape(cursor)));
  else
    QGuiApplication::changeOverrideCursor(QCursor(CursorShape(cursor)));
  m_cursor = cursor;
}

TForm* TScreen::Forms(int index) const {
  if (index < 0 || index >= FormCount()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_forms[size_t(index)];
}

void TScreen::RemoveForm(TForm* form) { std::erase(m_forms, form); }

TForm* TScreen::ActiveForm() const { return dynamic_cast<TForm*>(QApplication::activeWindow()); }

TControl* TScreen::ActiveControl() const {
  for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
    if (TControl* control = TControl::FromWidget(widget)) return control;
  return nullptr;
}

int TScreen::Width() const { return QGuiApplication::primaryScreen()->geometry().width(); }

int TScreen::Height() const { return QGuiApplication::primaryScreen()->geometry().height(); }

// ---- the objects

TApplication& Application() {
  // Without a host (a program on a plain QApplication) the object lives as long as the process.
  if (!g_application) g_application = new TApplication;
  return *g_application;
}

TScreen& Screen() {
  static auto* screen = new TScreen;  // forms may outlive every other static
  return *screen;
}

// ---- TApplicationHost

namespace {

// The window of a widget: its nearest container control.
HWND WindowOf(QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (auto* control = dynamic_cast<TWinControl*>(widget)) return control->Handle();
  return 0;
}

WPARAM MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

uint32_t ButtonMessage(Qt::MouseButton button, uint32_t left) {
  switch (button) {
    case Qt::LeftButton: return left;
    case Qt::RightButton: return left + (WM_RBUTTONDOWN - WM_LBUTTONDOWN);
    case Qt::MiddleButton: return left + (WM_MBUTTONDOWN - WM_LBUTTONDOWN);
    default: return 0;
  }
}

LPARAM PointParam(QPoint at) { return LPARAM((uint32_t(uint16_t(at.y())) << 16) | uint16_t(at.x())); }

// The message an input event stands for; message 0 when it stands for none.
TMsg InputMessage(QWidget* widget, QEvent* event) {
  TMsg msg;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool alt = key->modifiers() & Qt::AltModifier;
      msg.message = event->type() == QEvent::KeyPress ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
      msg.wParam = WPARAM(key->key());
      break;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (event->type() == QEvent::MouseMove)
        msg.message = WM_MOUSEMOVE;
      else if (event->type() == QEvent::MouseButtonPress)
        msg.message = ButtonMessage(mouse->button(), WM_LBUTTONDOWN);
      else if (event->type() == QEvent::MouseButtonRelease)
        msg.message = ButtonMessage(mouse->button(), WM_LBUTTONUP);
      else
        msg.message = ButtonMessage(mouse->button(), WM_LBUTTONDBLCLK);
      msg.wParam = MouseFlags(mouse->buttons(), mouse->modifiers());
      msg.lParam = PointParam(mouse->position().toPoint());
      break;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      msg.message = WM_MOUSEWHEEL;
      msg.wParam = MouseFlags(wheel->buttons(), wheel->modifiers()) | (WPARAM(uint16_t(wheel->angleDelta().y())) << 16);
      msg.lParam = PointParam(wheel->position().toPoint());
      break;
    }
    default:
      return msg;
  }
  msg.hwnd = WindowOf(widget);
  return msg;
}

}  // namespace

TApplicationHost::TApplicationHost(int& argc, char** argv)
    : QApplication(argc, argv), m_application(new TApplication) {
  g_application = m_application;
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] { m_application->Idle(); });
}

TApplicationHost::~TApplicationHost() { m_application->Free(); }

bool TApplicationHost::notify(QObject* receiver, QEvent* event) {
  try {
    if (m_application->OnMessage && receiver->isWidgetType()) {
      TMsg msg = InputMessage(static_cast<QWidget*>(receiver), event);
      if (msg.message && m_application->HookMessage(msg)) return true;
    }
    return QApplication::notify(receiver, event);
  } catch (...) {
    TObject* sender = receiver->isWidgetType() ? TControl::FromWidget(static_cast<QWidget*>(receiver)) : nullptr;
    try {
      m_application->HandleException(sender ? sender : m_application);
    } catch (...) {
      // A handler that raises again: nothing may unwind the event loop.
    }
    return true;
  }
}

// ---- the beep

namespace {

TMessageBeepHook& BeepHook() {
  static TMessageBeepHook hook;
  return hook;
}

}  // namespace

void MessageBeep(uint32_t type) {
  if (const TMessageBeepHook hook = BeepHook())
    hook(type);
  else
    QApplication::beep();
}

TMessageBeepHook SetMessageBeepHook(TMessageBeepHook hook) {
  TMessageBeepHook previous = std::move(BeepHook());
  BeepHook() = std::move(hook);
  return previous;
}

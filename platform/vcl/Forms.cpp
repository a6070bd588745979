// TForm: floating and docked forms.
//
// - `Forms.h`: `TForm` floats (flags from `BorderStyle`, `bsToolWindow` a tool window) or docks
//   (`SetParentWidget`); OnShow, OnHide, OnCloseQuery, OnClose with its `TCloseAction`; `Release` frees after the
//   current handler (posted CM_RELEASE, held back while modal); `ShowModal` runs a local event loop until a modal
//   result. A close that does not come through `Close` (the title bar, the window system) arrives as WM_SYSCOMMAND
//   SC_CLOSE first, which an override may swallow; `BorderIcons`, `Position` (centre positions centre on first
//   show), `ShowHint`, `ClientOrigin`; `FindControlAtPos`/`ControlUnderMouse` give the windowed control at a screen
//   point.

#include "platform/vcl/Forms.h"

#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"

TForm::TForm(TComponent* owner, QWidget* parent) : QWidget(parent), TWinControl(*this, owner) {
  if (!parent) setWindowFlags(FloatingFlags());
  hide();  // a form is shown on purpose, docked or floating
  Screen().AddForm(this);
}

TForm::~TForm() {
  Screen().RemoveForm(this);
  SetMenu(nullptr);  // a menu of another owner keeps its bar
  DestroyControl();
}

Qt::WindowFlags TForm::FloatingFlags() const {
  Qt::WindowFlags flags;
  switch (m_borderStyle) {
    case bsNone: return Qt::Window | Qt::FramelessWindowHint;
    case bsDialog: flags = Qt::Dialog; break;
    case bsToolWindow:
    case bsSizeToolWin: flags = m_appWindow ? Qt::Window : Qt::Tool; break;  // a tool window has no taskbar button
    default: flags = Qt::Window;
  }
  if (m_formStyle == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  if (m_borderIcons.Contains(biSystemMenu)) return flags;
  return flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint;  // a title, no buttons
}

void TForm::ApplyFloatingFlags() {
  if (!isWindow()) return;
  const bool visible = isVisible();
  setWindowFlags(FloatingFlags());  // hides the window
  if (visible) show();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == m_borderStyle) return;
  m_borderStyle = style;
  ApplyFloatingFlags();
}

void TForm::SetFormStyle(TFormStyle style) {
  if (style == m_formStyle) return;
  m_formStyle = style;
  ApplyFloatingFlags();
}

void TForm::SetAppWindow(bool appWindow) {
  if (appWindow == m_appWindow) return;
  m_appWindow = appWindow;
  ApplyFloatingFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  if (icons == m_borderIcons) return;
  m_borderIcons = icons;
  ApplyFloatingFlags();
}

TPoint TForm::ClientOrigin() const {
  const QPoint origin = mapToGlobal(contentsRect().topLeft());
  return {origin.x(), origin.y()};
}

void TForm::SetParentWidget(QWidget* host) {
  if (host == parentWidget() && (host || isWindow())) return;
  const bool visible = Visible();
  const QRect geometry = this->geometry();
  if (host)
    setParent(host, Qt::Widget);
  else
    setParent(nullptr, FloatingFlags());
  setGeometry(geometry);
  if (visible) show();
  RequestAlign();
}

void TForm::SetMenu(TMainMenu* menu) {
  if (menu == m_menu) return;
  if (m_menu) {
    m_menu->RemoveFreeNotification(this);
    if (QMenuBar* bar = m_menu->MenuBar()) bar->setParent(nullptr);
  }
  m_menu = menu;
  if (menu) {
    menu->FreeNotification(this);
    menu->MenuBar()->setParent(this);
    menu->MenuBar()->show();
  }
  PlaceMenuBar();
}

void TForm::PlaceMenuBar() {
  QMenuBar* bar = m_menu ? m_menu->MenuBar() : nullptr;
  // The bar's height is kept out of the client area by the contents margin.
  const int height = bar ? bar->sizeHint().height() : 0;
  if (bar) bar->setGeometry(0, 0, width(), height);
  setContentsMargins(0, height, 0, 0);
}

void TForm::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == m_menu) {
    m_menu = nullptr;
    if (!(ComponentState() & csDestroying)) PlaceMenuBar();
  }
}

void TForm::Close() {
  const bool wasClosing = std::exchange(m_closing, true);
  close();
  m_closing = wasClosing;
}

void TForm::Show() {
  show();
  raise();
}

void TForm::Release() {
  if (m_modal) {
    m_releaseAfterModal = true;  // never freed under its own ShowModal
    return;
  }
  PostMessage(Handle(), CM_RELEASE);
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::SetModalResult(int result) {
  m_modalResult = result;
  if (result != mrNone && m_modalLoop) m_modalLoop->quit();
}

int TForm::ShowModal() {
  if (m_modal || isVisible())
    throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
  m_modal = true;
  m_modalResult = mrNone;
  const Qt::WindowModality modality = windowModality();
  if (isWindow()) setWindowModality(Qt::ApplicationModal);
  auto restore = qScopeGuard([&] {
    m_modal = false;
    hide();
    setWindowModality(modality);
    if (m_releaseAfterModal) {
      m_releaseAfterModal = false;
      Release();
    }
  });
  Show();
  const TModalDialog dialog{Caption(), DialogText(), this};
  do {
    const int answer = RunModalDialog(dialog, [this] {
      RunModalLoop();
      return m_modalResult;
    });
    // A hook may answer by clicking the form (which sets the result) and
    // give mrNone; with no result at all the dialog counts as cancelled.
    if (answer != mrNone) m_modalResult = answer;
    if (m_modalResult == mrNone) m_modalResult = mrCancel;
    CloseModal();
  } while (m_modalResult == mrNone);
  return m_modalResult;
}

void TForm::RunModalLoop() {
  QEventLoop loop;
  m_modalLoop = &loop;
  auto done = qScopeGuard([this] { m_modalLoop = nullptr; });
  while (m_modalResult == mrNone) loop.exec(QEventLoop::DialogExec);
}

void TForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone)
    m_modalResult = mrNone;  // the form stays open: ask again
  else if (action == caFree)
    Release();
}

void TForm::WndProc(TMessage& message) {
  if (message.Msg == CM_RELEASE) {
    Free();
    return;
  }
  if (message.Msg == WM_SYSCOMMAND && (message.WParam & 0xFFF0) == SC_CLOSE) {
    if (m_systemClose == scAsked)
      m_systemClose = scGoesOn;  // the close event under way goes on
    else
      Close();
    return;
  }
  TWinControl::WndProc(message);
}

void TForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TForm::UpdateTrackingLimits() {
  const TSizeConstraints& limits = Constraints();
  TMinMaxInfo info;
  info.ptMinTrackSize = {std::max(0, limits.MinWidth), std::max(0, limits.MinHeight)};
  info.ptMaxTrackSize = {limits.MaxWidth > 0 ? limits.MaxWidth : QWIDGETSIZE_MAX,
                         limits.MaxHeight > 0 ? limits.MaxHeight : QWIDGETSIZE_MAX};
  Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  setMinimumSize(std::max(0, info.ptMinTrackSize.X), std::max(0, info.ptMinTrackSize.Y));
  setMaximumSize(std::clamp(info.ptMaxTrackSize.X, 0, QWIDGETSIZE_MAX),
                 std::clamp(info.ptMaxTrackSize.Y, 0, QWIDGETSIZE_MAX));
}

bool TForm::event(QEvent* event) {
  if (event->type() == QEvent::Polish || event->type() == QEvent::Show) UpdateTrackingLimits();
  if (event->type() == QEvent::Resize && m_menu) PlaceMenuBar();
  HandleWidgetEvent(event);
  return QWidget::event(event);
}

namespace {

// A window whose frame would stand partly off the screen is moved onto the
// free area of the screen it is on (the primary one when it is on none).
void KeepOnScreen(QWidget& window) {
  const QRect frame = window.frameGeometry();
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = QGuiApplication::screenAt(frame.topLeft());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // A frame's thin border may stand out; its client area and title bar may not.
  constexpr int kBorder = 4;
  if (area.adjusted(-kBorder, -kBorder, kBorder, kBorder).contains(frame)) return;
  const QPoint at(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
                  std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
  if (at != frame.topLeft()) window.move(at);
}

}  // namespace

void TForm::showEvent(QShowEvent* event) {
  // Placed once, the first time it floats into view.
  bool placedByPosition = false;
  if (!m_placed && isWindow() && !event->spontaneous()) {
    m_placed = true;
    const QScreen* screen = this->screen();
    if ((m_position == poScreenCenter || m_position == poDesktopCenter) && screen) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    } else if (windowState() == Qt::WindowNoState) {
      KeepOnScreen(*this);
      placedByPosition = true;
    }
  }
  QWidget::showEvent(event);
  if (!event->spontaneous()) DoShow();
  if (!placedByPosition) return;
  // A window manager tells the frame only once it has mapped the window.
  // Placed while it had no frame yet (as OnShow may), the frame is put where
  // Left and Top said then; a title bar put off the screen comes back onto it.
  const bool unframed = frameGeometry() == geometry();
  const QPoint wanted = pos();
  QTimer::singleShot(150, this, [this, unframed, wanted] {
    if (!isVisible() || windowState() != Qt::WindowNoState) return;
    if (unframed && frameGeometry() != geometry() && pos() != wanted) move(wanted);
    KeepOnScreen(*this);
  });
}

void TForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) DoHide();
}

void TForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (!m_closing) {  // the window system's close: the system command decides
    m_systemClose = scAsked;
    Perform(WM_SYSCOMMAND, SC_CLOSE, 0);
    const bool goesOn = m_systemClose == scGoesOn;
    m_systemClose = scNone;
    if (!goesOn) return;
  }
  if (m_modal) {
    if (m_modalResult == mrNone) SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action != caNone && Application().MainForm() == this) Application().Terminate();
  switch (action) {
    case caNone: break;
    case caHide: event->accept(); break;
    case caMinimize: showMinimized(); break;
    case caFree:
      event->accept();
      Release();
      break;
  }
}

namespace {

struct TFormResource {
  const TClass* formClass;
  TFormResourceBuilder builder;
};

std::mutex& FormResourceMutex() {
  static std::mutex mutex;
  return mutex;
}

// Never destroyed: modules unregister from static destructors in any order.
std::vector<TFormResource>& FormResources() {
  static auto* resources = new std::vector<TFormResource>;
  return *resources;
}

}  // namespace

TFormResourceRegistration::TFormResourceRegistration(const TClass& formClass, TFormResourceBuilder builder)
    : m_formClass(formClass) {
  std::lock_guard lock(FormResourceMutex());
  FormResources().push_back({&formClass, std::move(builder)});
}

TFormResourceRegistration::~TFormResourceRegistration() {
  std::lock_guard lock(FormResourceMutex());
  std::vector<TFormResource>& resources = FormResources();
  std::erase_if(resources, [this](const TFormResource& r) { return r.formClass == &m_formClass; });
}

TFormResourceBuilder FindFormResource(const TClass& formClass) {
  std::lock_guard lock(FormResourceMutex());
  for (const TFormResource& r : FormResources())
    if (r.formClass == &formClass) return r.builder;
  return {};
}

TWinControl* FindControlAtPos(const TPoint& screenPos) {
  for (QWidget* widget = QApplication::widgetAt(screenPos.X, screenPos.Y); widget; widget = widget->parentWidget())
    if (auto* control = dynamic_cast<TWinControl*>(widget)) return control;
  return nullptr;
}

TWinControl* ControlUnderMouse() {
  const QPoint pos = QCursor::pos();
  return FindControlAtPos({pos.x(), pos.y()});
}

#pragma once
// The application and screen objects, and the beep.
//
// TApplicationHost is the program's QApplication (and the widget tests'):
// every event passes its notify once, where the application's OnMessage sees
// the input events as window messages and may swallow them, and where an
// exception that a handler lets out is handed to HandleException instead of
// unwinding the event loop. OnIdle runs whenever the event loop is about to
// wait. Application() and Screen() are the one application and screen object.

#include <QtWidgets/QApplication>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Messages.h"

class TControl;
class TForm;

// A window message taken from the queue. Input events become the platform's
// messages of their window (the nearest container control of the widget;
// 0 for a widget outside any): WM_KEYDOWN and WM_KEYUP (WM_SYSKEYDOWN and
// WM_SYSKEYUP with Alt) with Qt's key code in WParam; the mouse messages with
// the MK_ button and key flags in WParam and the position in the window in
// LParam (x in the low word, y in the high word). Posted messages come as
// they were posted.
struct TMsg {
  HWND hwnd = 0;
  uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr WPARAM MK_LBUTTON = 0x01;
constexpr WPARAM MK_RBUTTON = 0x02;
constexpr WPARAM MK_SHIFT = 0x04;
constexpr WPARAM MK_CONTROL = 0x08;
constexpr WPARAM MK_MBUTTON = 0x10;

using TMessageEvent = std::function<void(TMsg& msg, bool& handled)>;
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;
using TExceptionEvent = std::function<void(TObject* sender, const Exception& e)>;

class OVORVANE20_EXPORT TApplication : public TComponent {
  OV_CLASS(TApplication, TComponent)
 public:
  TApplication();
  ~TApplication() override;

  QString Title() const { return m_title; }
  void SetTitle(const QString& title) { m_title = title; }
  // The hint of what the mouse is over (a menu item sets its own when it is
  // highlighted); a change runs OnHint.
  QString Hint() const { return m_hint; }
  void SetHint(const QString& hint);
  // Hides the standard hint (a control's tool tip) and drops the pending one:
  // none shows until the pointer moves again.
  void CancelHint();

  // The program's main window: Run shows it, and closing it ends Run.
  TForm* MainForm() const { return m_mainForm; }
  void SetMainForm(TForm* form);
  // Shows the main form and runs the event loop until Terminate; at once
  // when the application was terminated already.
  void Run();
  // Ends Run (and every event loop it runs) once the current handler returns.
  void Terminate();
  bool Terminated() const { return m_terminated; }
  // Handles every pending event, then returns.
  void ProcessMessages();

  // Inside a catch block: the current exception goes to OnException, or is
  // shown in a message box captioned with the title without it. An abort is
  // dropped. Other exceptions than Exception come as one with their text.
  void HandleException(TObject* sender);

  // Sees every message taken from the queue before it is handled; setting
  // handled drops it.
  TMessageEvent OnMessage;
  // Runs when the event loop has nothing left to do; done (true on entry)
  // set to false has it run again before the loop waits.
  TIdleEvent OnIdle;
  TExceptionEvent OnException;
  TNotifyEvent OnHint;

  // Runs OnMessage over msg; whether it took the message.
  bool HookMessage(TMsg& msg);
  // What the event loop runs when it is about to wait.
  void Idle();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  QString m_title;
  QString m_hint;
  std::unique_ptr<QObject> m_hintCanceller;  // the application's event filter, made by CancelHint
  TForm* m_mainForm = nullptr;
  bool m_terminated = false;
  bool m_running = false;
  bool m_idling = false;
};

// The platform's cursors.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// The Qt cursor a cursor of the platform shows as.
OVORVANE20_EXPORT Qt::CursorShape CursorShape(TCursor cursor);

class OVORVANE20_EXPORT TScreen {
 public:
  // A cursor other than crDefault shows over every window of the program
  // (Qt's override cursor) until the cursor is crDefault again.
  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor cursor);

  // Every form, in creation order.
  int FormCount() const { return int(m_forms.size()); }
  // Raises EListError outside 0 to FormCount - 1.
  TForm* Forms(int index) const;
  // The form that is the active window; nullptr when none is.
  TForm* ActiveForm() const;
  // The control that has the keyboard focus (the nearest control around the
  // focused widget); nullptr for none.
  TControl* ActiveControl() const;
  // The primary screen's size in pixels.
  int Width() const;
  int Height() const;

  // Kept by TForm.
  void AddForm(TForm* form) { m_forms.push_back(form); }
  void RemoveForm(TForm* form);

 private:
  TCursor m_cursor = crDefault;
  std::vector<TForm*> m_forms;
};

OVORVANE20_EXPORT TApplication& Application();
OVORVANE20_EXPORT TScreen& Screen();

class OVORVANE20_EXPORT TApplicationHost : public QApplication {
  Q_OBJECT
 public:
  TApplicationHost(int& argc, char** argv);
  ~TApplicationHost() override;

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  // Frees the application object, with the forms it owns, while Qt is whole.
  TApplication* m_application;
};

// The system's default beep; a test hook hears it instead of the speaker.
using TMessageBeepHook = std::function<void(uint32_t type)>;
constexpr uint32_t MB_OK = 0x00000000;
OVORVANE20_EXPORT void MessageBeep(uint32_t type = MB_OK);
// Installs hook (an empty one removes it) and gives back the one before.
OVORVANE20_EXPORT TMessageBeepHook SetMessageBeepHook(TMessageBeepHook hook);

// Installs a beep hook for its lifetime, putting the previous one back after.
class TMessageBeepHookScope {
 public:
  explicit TMessageBeepHookScope(TMessageBeepHook hook) : m_previous(SetMessageBeepHook(std::move(hook))) {}
  ~TMessageBeepHookScope() { SetMessageBeepHook(std::move(m_previous)); }
  TMessageBeepHookScope(const TMessageBeepHookScope&) = delete;
  TMessageBeepHookScope& operator=(const TMessageBeepHookScope&) = delete;

 private:
  TMessageBeepHook m_previous;
};

// Window messages: the handle table and posted messages.
//
// - `Messages.h`: every window has an id from the handle table (`Handle()`). `PostMessage` queues a custom QEvent
//   on one queue object on the GUI thread, so messages keep their order and the id is looked up only at delivery (a
//   window gone by then gets nothing); `SendMessage`/`Perform` call the window's `WndProc` at once. Overrides of
//   `WndProc` handle their ids and pass the rest on. `AllocateHWnd(method)` makes a hidden window (an id of kind
//   `HandleKindMessageWindow`, no widget) whose method gets every message sent or posted to it, on the GUI thread;
//   `DeallocateHWnd` frees it, and messages still queued for it are dropped.

#include "platform/vcl/Messages.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QThread>

#include "platform/com/HandleTable.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Controls.h"

namespace {

const QEvent::Type PostedMessageEvent = QEvent::Type(QEvent::registerEventType());

class TPostedMessage : public QEvent {
 public:
  TPostedMessage(HWND window, const TMessage& message)
      : QEvent(PostedMessageEvent), window(window), message(message) {}
  HWND window;
  TMessage message;
};

TWinControl* FindWindow(HWND window) {
  return THandleTable::Global().FindAs<TWinControl>(window, HandleKindWindow);
}

struct TMessageWindow {
  TWndMethod method;
};

TMessageWindow* FindMessageWindow(HWND window) {
  return THandleTable::Global().FindAs<TMessageWindow>(window, HandleKindMessageWindow);
}

// Runs the message through the window's dispatch; false when window names none.
bool Dispatch(HWND window, TMessage& message) {
  if (TWinControl* control = FindWindow(window)) {
    control->WndProc(message);
    return true;
  }
  if (TMessageWindow* hidden = FindMessageWindow(window)) {
    const TWndMethod method = hidden->method;  // the method may free its window
    method(message);
    return true;
  }
  return false;
}

// Every posted message goes through this one object on the GUI thread, so the
// messages keep the order they were posted in and the window is looked up by
// its id only when the message is handled.
class TMessageQueue : public QObject {
 public:
  TMessageQueue() {
    if (QCoreApplication* app = QCoreApplication::instance()) moveToThread(app->thread());
  }

  static TMessageQueue& Instance() {
    static TMessageQueue* queue = new TMessageQueue;  // lives as long as the process
    return *queue;
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != PostedMessageEvent) return QObject::event(event);
    auto* posted = static_cast<TPostedMessage*>(event);
    TMsg msg{posted->window, posted->message.Msg, posted->message.WParam, posted->message.LParam};
    if (Application().HookMessage(msg)) return true;
    Dispatch(posted->window, posted->message);
    return true;
  }
};

}  // namespace

bool PostMessage(HWND window, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  if (!FindWindow(window) && !FindMessageWindow(window)) return false;
  QCoreApplication::postEvent(&TMessageQueue::Instance(), new TPostedMessage(window, {msg, wParam, lParam, 0}));
  return true;
}

LRESULT SendMessage(HWND window, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  Dispatch(window, message);
  return message.Result;
}

HWND AllocateHWnd(TWndMethod method) {
  return THandleTable::Global().Add(new TMessageWindow{std::move(method)}, HandleKindMessageWindow);
}

void DeallocateHWnd(HWND window) {
  TMessageWindow* hidden = FindMessageWindow(window);
  if (!hidden) return;
  THandleTable::Global().Remove(window);
  delete hidden;
}

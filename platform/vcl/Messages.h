#pragma once
// Window messages: a message id and two parameters, sent to a window's
// message dispatch at once (SendMessage) or posted (PostMessage) to be handled
// after the current handler returns, in the order posted. Windows are named by
// ids from the handle table; a stale or unknown id reaches nothing.

#include <cstdint>
#include <functional>

#include "ovorvane20_export.h"

using HWND = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

struct TMessage {
  uint32_t Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// The kind of window ids in the handle table.
constexpr uint32_t HandleKindWindow = 0x57494E44;  // 'WIND'
// The kind of the ids of hidden message windows (AllocateHWnd).
constexpr uint32_t HandleKindMessageWindow = 0x4D57494E;  // 'MWIN'

constexpr uint32_t WM_NULL = 0x0000;
// Sets the window's text; LParam is a const QString* (sent, never posted).
constexpr uint32_t WM_SETTEXT = 0x000C;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;  // WParam: the command, masked with 0xFFF0
constexpr uint32_t SC_CLOSE = 0xF060;
constexpr uint32_t WM_USER = 0x0400;
constexpr uint32_t CM_BASE = 0xB000;
constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 20;  // the pointer left the control
constexpr uint32_t CM_RELEASE = CM_BASE + 33;

// False when window names no window. Safe from any thread: the message is
// delivered on the GUI thread, and dropped if the window is gone by then.
OVORVANE20_EXPORT bool PostMessage(HWND window, uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Runs the window's message dispatch now (GUI thread) and returns its result;
// 0 when window names no window.
OVORVANE20_EXPORT LRESULT SendMessage(HWND window, uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);

// A window that is never shown and only takes messages: every message sent or
// posted to it goes to method, on the GUI thread. Make and free it on the GUI
// thread; messages still queued for it when it is freed are dropped.
using TWndMethod = std::function<void(TMessage& message)>;
OVORVANE20_EXPORT HWND AllocateHWnd(TWndMethod method);
// Does nothing for an id that names no hidden window.
OVORVANE20_EXPORT void DeallocateHWnd(HWND window);

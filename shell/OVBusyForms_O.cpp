/*
 * Filters input to forms that are registered as busy. An application-wide message hook matches
 * each windowed message against the entries in m_forms and swallows it or hands it to the handler
 * that was installed before. Unregistering only marks an entry as ended; the timer handler later
 * posts the cursor message and erases it. The hook, the timer and the register calls work on the
 * same vector, so a pointer from Find holds only until the next insertion or erasure.
 */
#include "shell/OVBusyForms_O.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Controls.h"

namespace {
constexpr uint64_t BusyCursorDelay = 250;

// WM_OVBUSYCURSOR counts as mouse input so that, once posted, it reaches the cursor reset in
// ApplicationMessage.
bool IsMouseMessage(uint32_t message) {
  return (message >= 0x200 && message <= 0x20A) || (message >= 0xA0 && message <= 0xA9) ||
         message == WM_OVBUSYCURSOR;
}
bool IsKeyboardMessage(uint32_t message) { return message >= 0x100 && message <= 0x108; }

// Whether window is ancestor or one of its descendants.
bool IsWithin(HWND window, HWND ancestor) {
  for (TWinControl* control = THandleTable::Global().FindAs<TWinControl>(window, HandleKindWindow); control;
       control = control->Parent())
    if (control->Handle() == ancestor) return true;
  // Still matches the form's own handle when the handle table yields no control for it.
  return window == ancestor;
}

void InformBusy(const QString& text) { LocMessageDlg(text, mtInformation, {mbOK}, 0); }
}  // namespace

TOVBusyForms::TOVBusyForms() : m_busyTimer(std::make_unique<TTimer>(nullptr)) {
  m_busyTimer->SetName(QStringLiteral("BusyTimer"));
  m_busyTimer->SetInterval(250);
  m_busyTimer->SetOnTimer([this](TObject*) { BusyTimerTimer(); });
  m_busyTimer->SetEnabled(true);
  m_previousOnMessage = std::exchange(Application().OnMessage,
                                      [this](TMsg& msg, bool& handled) { ApplicationMessage(msg, handled); });
}

TOVBusyForms::~TOVBusyForms() {
  Application().OnMessage = std::move(m_previousOnMessage);
}

TOVBusyForms::TOVBusyFormInfos* TOVBusyForms::Find(int32_t key) {
  for (TOVBusyFormInfos& entry : m_forms)
    if (entry.Key == key) return &entry;
  return nullptr;
}

bool TOVBusyForms::RegisterBusyForm(int32_t key) {
  if (TOVBusyFormInfos* entry = Find(key)) {
    if (!entry->Ended) {
      InformBusy(QStringLiteral("Internal Error in RegisterBusyForm!\r\rForm already registered."));
      return false;
    }
    // An ended entry may still await the timer. Dropping it lets the form register again with
    // ClickPassed cleared.
    m_forms.erase(m_forms.begin() + (entry - m_forms.data()));
  }
  m_forms.push_back({key, false, false, ClockMilliseconds()});
  return true;
}

bool TOVBusyForms::UnRegisterBusyForm(int32_t key) {
  TOVBusyFormInfos* entry = Find(key);
  if (!entry) {
    InformBusy(QStringLiteral("Internal Error in UnRegisterBusyForm!\r\rForm not registered."));
    return false;
  }
  // The entry stays in the list, so a second call before the timer erases it also succeeds and
  // restarts the delay.
  entry->Ended = true;
  entry->TimeStamp = ClockMilliseconds();
  return true;
}

void TOVBusyForms::ApplicationMessage(TMsg& msg, bool& handled) {
  if (!msg.hwnd || handled) return;
  const bool mouse = IsMouseMessage(msg.message);
  for (TOVBusyFormInfos& entry : m_forms) {
    if (!IsWithin(msg.hwnd, HWND(entry.Key))) continue;
    if (mouse) {
      Screen().SetCursor(crHourGlass);
      if (!entry.Ended) {
        if (msg.message == WM_LBUTTONUP && !entry.ClickPassed)
          entry.ClickPassed = true;
        else
          handled = true;
      }
    } else if (IsKeyboardMessage(msg.message) && !entry.Ended) {
      handled = true;
    }
    // The first matching entry in registration order decides alone.
    break;
  }
  if (handled) return;
  if (mouse) Screen().SetCursor(crDefault);
  if (m_previousOnMessage) m_previousOnMessage(msg, handled);
}

void TOVBusyForms::BusyTimerTimer() {
  m_busyTimer->SetEnabled(false);
  const uint64_t now = ClockMilliseconds();
  // Walking backwards keeps the remaining indices valid after an erase. An entry ended at 1000
  // survives a tick at 1200 (200 ms) and goes at 1450.
  for (size_t i = m_forms.size(); i-- > 0;) {
    TOVBusyFormInfos& entry = m_forms[i];
    if (!entry.Ended) {
      entry.TimeStamp = now;
    } else if (now - entry.TimeStamp >= BusyCursorDelay) {
      PostMessage(HWND(entry.Key), WM_OVBUSYCURSOR);
      m_forms.erase(m_forms.begin() + long(i));
    }
  }
  m_busyTimer->SetEnabled(true);
}

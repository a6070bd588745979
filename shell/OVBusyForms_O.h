#pragma once
// Busy forms: while a form is registered busy, the application's message
// hook drops keyboard input to it and its child windows and every mouse
// message but the first left-button release, and shows the hourglass over
// it. A timer of 250 ms removes ended entries once they are 250 ms old,
// posting them message 0x418 so that the cursor is set again.

#include <memory>
#include <vector>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ExtCtrls.h"
#include "ovshell_export.h"

constexpr uint32_t WM_OVBUSYCURSOR = 0x418;

class OVSHELL_EXPORT TOVBusyForms {
 public:
  // Installs the hook in front of the application's handler; the timer runs
  // from now on.
  TOVBusyForms();
  // Gives the application its handler back.
  ~TOVBusyForms();
  TOVBusyForms(const TOVBusyForms&) = delete;
  TOVBusyForms& operator=(const TOVBusyForms&) = delete;

  // Show the error and answer False for a form already busy or not registered.
  bool RegisterBusyForm(int32_t key);
  bool UnRegisterBusyForm(int32_t key);
  int Count() const { return int(m_forms.size()); }
  // A registered form whose busy state has not ended.
  bool AnyBusy() const {
    for (const TOVBusyFormInfos& entry : m_forms)
      if (!entry.Ended) return true;
    return false;
  }

  void ApplicationMessage(TMsg& msg, bool& handled);
  void BusyTimerTimer();

 private:
  struct TOVBusyFormInfos {
    int32_t Key;
    bool Ended;
    bool ClickPassed;
    uint64_t TimeStamp;  // clock milliseconds of the last change
  };

  TOVBusyFormInfos* Find(int32_t key);

  std::vector<TOVBusyFormInfos> m_forms;  // in registration order
  std::unique_ptr<TTimer> m_busyTimer;
  TMessageEvent m_previousOnMessage;
};

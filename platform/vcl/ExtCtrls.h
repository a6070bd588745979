#pragma once
// The timer component: it runs while it is enabled, has an interval above 0
// and an OnTimer handler, on a QTimer while the clock follows real time and
// on the driven clock while a test drives it (platform/vcl/Clock.h).

#include <memory>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Clock.h"

class QTimer;

class OVORVANE20_EXPORT TTimer : public TComponent, private TClockWaiter {
  OV_CLASS(TTimer, TComponent)
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Milliseconds; 1000 unless set.
  uint32_t Interval() const { return m_interval; }
  void SetInterval(uint32_t interval);
  const TNotifyEvent& OnTimer() const { return m_onTimer; }
  void SetOnTimer(TNotifyEvent handler);
  // Whether the timer fires now.
  bool Active() const;

 protected:
  virtual void Timer();

 private:
  void UpdateTimer();
  void ClockDue() override;
  void ClockSwitched() override { UpdateTimer(); }

  std::unique_ptr<QTimer> m_timer;
  bool m_enabled = true;
  uint32_t m_interval = 1000;
  TNotifyEvent m_onTimer;
  bool m_armed = false;  // waits on the driven clock
};

#pragma once
// Waits a number of milliseconds while the user interface stays responsive:
// Sleep keeps processing the application's events until its timer fires.
// Any handler may run meanwhile, another Sleep included.

#include <memory>

#include "platform/vcl/Classes.h"

class TTimer;

class OVORVANE20_EXPORT TQSleeper : public TComponent {
  OV_CLASS(TQSleeper, TComponent)
 public:
  explicit TQSleeper(TComponent* owner);
  ~TQSleeper() override;

  // Milliseconds; 0 and writes ignored once the timer is gone.
  uint32_t Interval() const;
  void SetInterval(uint32_t interval);

  // Returns after Interval milliseconds (at once without a timer), or as soon
  // as the sleeper or its timer is freed by a handler that ran meanwhile.
  void Sleep();
  // Sets the interval (which stays) and sleeps.
  void SleepFor(uint32_t milliseconds);
  // The timer's tick: ends the sleep.
  void Expire();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TTimer* m_timer;
  bool m_expired = false;
  // Cleared when the sleeper goes, so that a Sleep it is in can tell.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

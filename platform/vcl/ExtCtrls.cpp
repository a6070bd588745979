#include "platform/vcl/ExtCtrls.h"

#include <QtCore/QTimer>

TTimer::TTimer(TComponent* owner) : TComponent(owner), m_timer(std::make_unique<QTimer>()) {
  // Qt's coarse timers may fire up to 5% early; the platform's never did.
  m_timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Timer(); });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t interval) {
  if (interval == m_interval) return;
  m_interval = interval;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  m_onTimer = std::move(handler);
  UpdateTimer();
}

bool TTimer::Active() const { return m_timer->isActive() || m_armed; }

void TTimer::Timer() {
  if (m_onTimer) m_onTimer(this);
}

void TTimer::UpdateTimer() {
  // Any change starts the interval anew, as the platform's timer did.
  m_timer->stop();
  Disarm();
  m_armed = false;
  if (!m_enabled || m_interval == 0 || !m_onTimer) return;
  if (ClockDriven()) {
    Arm(ClockMilliseconds() + m_interval);
    m_armed = true;
  } else {
    m_timer->start(int(std::min<uint32_t>(m_interval, INT32_MAX)));
  }
}

void TTimer::ClockDue() {
  // Armed again first, so that a handler that changes the timer has the last word.
  Arm(ClockMilliseconds() + m_interval);
  Timer();
}

#include "foundation/QSleeper.h"

#include <QtCore/QCoreApplication>

#include "platform/vcl/ExtCtrls.h"

TQSleeper::TQSleeper(TComponent* owner) : TComponent(owner), m_timer(new TTimer(this)) {
  m_timer->SetEnabled(false);
}

TQSleeper::~TQSleeper() { *m_alive = false; }

uint32_t TQSleeper::Interval() const { return m_timer ? m_timer->Interval() : 0; }

void TQSleeper::SetInterval(uint32_t interval) {
  if (m_timer) m_timer->SetInterval(interval);
}

void TQSleeper::Sleep() {
  if (!m_timer) return;
  m_expired = false;
  m_timer->SetOnTimer([this](TObject*) { Expire(); });
  m_timer->SetEnabled(true);
  const std::shared_ptr<bool> alive = m_alive;
  // Each round handles what is pending and then waits for the next event, the
  // timer's tick at the latest, so the processor idles while nothing happens.
  while (*alive && m_timer && !m_expired)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  if (*alive && m_timer) m_timer->SetEnabled(false);
}

void TQSleeper::SleepFor(uint32_t milliseconds) {
  if (!m_timer) return;
  if (m_timer->Interval() != milliseconds) m_timer->SetInterval(milliseconds);
  Sleep();
}

void TQSleeper::Expire() { m_expired = true; }

void TQSleeper::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_timer) m_timer = nullptr;
}

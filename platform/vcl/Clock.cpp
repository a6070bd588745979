// The one clock of timers and tick counts.
//
// - `Clock.h`: one clock for `TTimer` (`ExtCtrls.h`) and `GetTickCount`: real time (a QTimer per timer), or, inside
//   a test's `TDrivenClockScope`, a clock that stands still until `Step(ms)`, which fires the timers due on the way
//   in order of their due times (ties: armed first, first) without waiting; running timers move between the clocks
//   with a full interval.

#include "platform/vcl/Clock.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/com/Exceptions.h"

namespace {

struct TArmed {
  TClockWaiter* waiter;
  uint64_t due;
  uint64_t order;  // arming order breaks ties of due times
};

// GUI-thread state: timers live on the GUI thread.
struct TClockState {
  std::optional<uint64_t> driven;  // the driven clock's reading
  std::vector<TClockWaiter*> waiters;
  std::vector<TArmed> armed;
  uint64_t armings = 0;
};

// Never destroyed: timers of static objects may outlive every other static.
TClockState& State() {
  static auto* state = new TClockState;
  return *state;
}

uint64_t RealMilliseconds() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Unarm(TClockWaiter* waiter) {
  std::erase_if(State().armed, [waiter](const TArmed& a) { return a.waiter == waiter; });
}

}  // namespace

uint64_t ClockMilliseconds() { return State().driven ? *State().driven : RealMilliseconds(); }

uint32_t GetTickCount() { return uint32_t(ClockMilliseconds()); }

bool ClockDriven() { return State().driven.has_value(); }

TClockWaiter::TClockWaiter() { State().waiters.push_back(this); }

TClockWaiter::~TClockWaiter() {
  Unarm(this);
  std::erase(State().waiters, this);
}

void TClockWaiter::Arm(uint64_t due) {
  Unarm(this);
  State().armed.push_back({this, due, State().armings++});
}

void TClockWaiter::Disarm() { Unarm(this); }

// A waiter freed by another's handler is skipped.
void TDrivenClockScope::SwitchWaiters() {
  const std::vector<TClockWaiter*> waiters = State().waiters;
  for (TClockWaiter* waiter : waiters)
    if (std::find(State().waiters.begin(), State().waiters.end(), waiter) != State().waiters.end())
      waiter->ClockSwitched();
}

TDrivenClockScope::TDrivenClockScope() {
  if (State().driven) throw EInvalidOperation(QStringLiteral("The clock is driven already"));
  State().driven = RealMilliseconds();
  SwitchWaiters();
}

TDrivenClockScope::~TDrivenClockScope() {
  State().driven.reset();
  State().armed.clear();
  SwitchWaiters();
}

void TDrivenClockScope::Step(uint64_t milliseconds) {
  TClockState& state = State();
  const uint64_t target = *state.driven + milliseconds;
  for (;;) {
    auto next = std::min_element(state.armed.begin(), state.armed.end(), [](const TArmed& a, const TArmed& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next == state.armed.end() || next->due > target) break;
    TClockWaiter* waiter = next->waiter;
    *state.driven = std::max(*state.driven, next->due);
    state.armed.erase(next);
    waiter->ClockDue();
  }
  *state.driven = std::max(*state.driven, target);  // a handler may have stepped further
}

#pragma once
// The one clock that timers and the tick count read. It follows real time
// unless a test drives it (TDrivenClockScope): then time stands still until
// the test steps it, and stepping fires the timers that fall due on the way,
// in order of their due times, without waiting.

#include <cstdint>

#include "ovorvane20_export.h"

// Milliseconds of the clock, counting from an arbitrary start.
OVORVANE20_EXPORT uint64_t ClockMilliseconds();
// The clock's milliseconds in 32 bits, wrapping as the platform's count did.
OVORVANE20_EXPORT uint32_t GetTickCount();
OVORVANE20_EXPORT bool ClockDriven();

// A timer that waits on the driven clock.
class OVORVANE20_EXPORT TClockWaiter {
 public:
  TClockWaiter();
  virtual ~TClockWaiter();
  TClockWaiter(const TClockWaiter&) = delete;
  TClockWaiter& operator=(const TClockWaiter&) = delete;

 protected:
  // Runs once at due (clock milliseconds) while the clock is driven;
  // another Arm replaces the earlier one.
  void Arm(uint64_t due);
  void Disarm();
  // The clock reached the armed time (it is disarmed by then).
  virtual void ClockDue() = 0;
  // The clock became driven or follows real time again: arm again on the
  // clock that runs now.
  virtual void ClockSwitched() = 0;

 private:
  friend class TDrivenClockScope;
};

// Drives the clock for its lifetime, starting at the real clock's reading.
// One scope at a time; timers running when it begins or ends carry on with
// a full interval on the clock that takes over.
class OVORVANE20_EXPORT TDrivenClockScope {
 public:
  TDrivenClockScope();
  ~TDrivenClockScope();
  TDrivenClockScope(const TDrivenClockScope&) = delete;
  TDrivenClockScope& operator=(const TDrivenClockScope&) = delete;

  // Moves the clock on by milliseconds, firing every timer due up to then.
  void Step(uint64_t milliseconds);

 private:
  // Tells every waiter that the clock changed.
  static void SwitchWaiters();
};

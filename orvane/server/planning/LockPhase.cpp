#include "orvane/server/planning/LockPhase.h"

#include <atomic>

#include "orvane/server/Scenarios.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"

namespace orvane::planning {

namespace {

std::atomic<qint64> g_waitMilliseconds{5 * 60 * 1000};
constexpr int kRetryMilliseconds = 20;

}  // namespace

std::chrono::milliseconds SetDatabaseLockWait(std::chrono::milliseconds wait) {
  return std::chrono::milliseconds(g_waitMilliseconds.exchange(wait.count()));
}

bool LockDatabase(ServiceRun& run) {
  const auto wait = std::chrono::milliseconds(g_waitMilliseconds.load());
  const auto until = std::chrono::steady_clock::now() + wait;
  const int32_t seconds = int32_t(std::chrono::duration_cast<std::chrono::seconds>(wait).count());
  bool asked = false;  // the holders heard of the request (event 112) once
  for (;;) {
    bool held = false, gone = false, late = false;
    QStringList holders;
    const bool going = run.Locked([&](Transaction& t) {
      const std::shared_ptr<Session> session = run.Owner();
      if (!session || t.Writable() != run.SharedTransaction().get()) {
        gone = true;
        return;
      }
      Locks& locks = t.Data().Locks();
      holders = locks.Holders(*session);
      if (holders.isEmpty() || !asked) {
        asked = true;
        held = locks.Lock(std::static_pointer_cast<ReadWriteTransaction>(run.SharedTransaction()), session, nullptr,
                          seconds) == OA_OK;
      }
      late = !held && std::chrono::steady_clock::now() >= until;
      if (late) t.AddError(OA_LOCK_REFUSED, 1);
    });
    if (!going) return false;
    if (held) {
      run.SetLockStatus(kLockHeld, QString());
      return true;
    }
    if (gone || late) {
      run.SetLockStatus(kLockFailed, holders.join(QLatin1Char(';')));
      return false;
    }
    run.SetLockStatus(kLockInProgress, holders.join(QLatin1Char(';')));
    if (!run.Pause(kRetryMilliseconds)) return false;
  }
}

}  // namespace orvane::planning

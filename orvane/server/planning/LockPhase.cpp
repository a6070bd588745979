// The engines' lock phase.
//
// - Lock phase (`LockPhase`, for both engines): the run's transaction takes its root's database lock first, polling
//   every 20 ms (status 2 with the blocking users, 3 held, 1 with error 1041 past the wait). Net change
//   (`NetChange`): `ReadWriteTransaction::Commit` calls `MarkNetChanges`, which flags the items of the orders,
//   transactions, bill-of-material lines, processes and planning fields the commit touches (`SetByServer`: no
//   access check); argument 1 with `-1` plans the flagged items only. The plan's classes are read in runs from the
//   store (`Transaction::ReadExtent`; what a change set touched read through it). A stop during a level ends the
//   run in under 0.05 s; timings: bench/README.md, "bench_orvane_services: the
//   requirements engine".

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

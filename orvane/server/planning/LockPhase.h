#pragma once
// The lock phase of the engine services: before an engine computes, its
// transaction takes the database lock of its root. While other sessions'
// locks on that root are in the way the locking status is 2 with their users
// joined by ";"; 3 once the lock is held; 1 (error 1041 recorded) when the
// wait passed first. The lock stays with the transaction until it commits
// into the store, rolls back or goes.

#include <chrono>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Services.h"

namespace orvane::planning {

enum : int32_t { kLockNotStarted = 0, kLockFailed = 1, kLockInProgress = 2, kLockHeld = 3 };

// True once the lock is held; false when the wait passed (status 1, error
// recorded) or the run was asked to stop.
bool LockDatabase(ServiceRun& run);

// How long LockDatabase waits for the others' locks (five minutes unless
// set); returns the wait it replaces.
ORVANEAPI_EXPORT std::chrono::milliseconds SetDatabaseLockWait(std::chrono::milliseconds wait);

}  // namespace orvane::planning

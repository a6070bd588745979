#pragma once
// A process of its own for one slow password check: Argon2id maps and faults
// in its 64 MiB there, so that the kernel's lock on the program's address
// space stays free for the program's other threads meanwhile (a thread that
// maps memory, loads a library or grows its heap would wait for the faults).

#include <QtCore/QByteArray>
#include <optional>

#include "orvaneapi_export.h"

namespace orvane {

// Forks the process that waits for one check. Call it while the program has
// one thread: the process runs nothing but the check. False when one waits
// already or it could not be made.
ORVANEAPI_EXPORT bool StartPasswordProcess();
// The slow check of password against storedHash in the waiting process, which
// ends with it; none when no process waits or it gave no answer (the caller
// then checks in its own process).
std::optional<bool> VerifyInPasswordProcess(const QByteArray& storedHash, const QByteArray& password);
// Ends a process that still waits (none when none does): a call that made no
// slow check leaves no process behind.
ORVANEAPI_EXPORT void EndPasswordProcess();
// The checks the forked processes answered (tests).
ORVANEAPI_EXPORT uint64_t PasswordProcessChecks();

}  // namespace orvane

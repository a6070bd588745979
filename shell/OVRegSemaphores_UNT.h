#pragma once
// The registry lock: one machine-wide semaphore that serialises start-up (and
// the loading of automation plug-ins), and the registry file beside the
// program that whoever takes the lock first merges into the registry.

#include <QtCore/QString>
#include <cstdint>

#include "ovshell_export.h"

class TOVSemaphore;

// The registry semaphore, made on first use and kept for the process.
OVSHELL_EXPORT TOVSemaphore& GetRegistrySemaphore();
// Waits in steps of one second until timeout (0xFFFFFFFF: for ever; 0: one
// step). Once taken, imports the registry file (ImportRegistryFileOnce).
// The first argument has no effect.
OVSHELL_EXPORT bool AcquireRegistrySemaphore(bool unused, uint32_t timeout);
OVSHELL_EXPORT void ReleaseRegistrySemaphore();
// The program's path with ".reg" in place of its extension.
OVSHELL_EXPORT QString GetRegistryFileName();

enum class TOVRegistryImport { NoFile, Imported, AlreadyImported, Unsafe, Failed };
// Imports fileName in one go when it is owned by this user or root and
// writable by no one else, and only when its content differs from the last
// one imported (its digest is kept in the machine hive). A file that is
// unsafe, malformed or unreadable is reported on standard error and nothing
// of it is applied.
OVSHELL_EXPORT TOVRegistryImport ImportRegistryFileOnce(const QString& fileName);

// The nesting of the lock inside one window: only the first level waits for
// the semaphore, only the last release gives it back.
class OVSHELL_EXPORT TOVRegistryLockNesting {
 public:
  int32_t Count() const { return m_count; }
  bool Acquire(uint32_t timeout);
  void Release();
  void ReleaseCompletely();

 private:
  int32_t m_count = 0;
};

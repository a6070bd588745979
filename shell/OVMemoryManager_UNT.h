#pragma once
// The program's memory-manager layer: a thin layer over the allocator it
// found (malloc and free). The program's replaced global operator new and
// delete (OVMemoryOperators.cpp, linked into the program itself so every
// module of the process goes through it) call GetMem and FreeMem here. The
// layer counts the calls, tells the user when memory runs out and, while
// tracking is on, keeps the call stack of every live block. Only C++
// allocations are seen: glibc has no hooks for malloc itself.

#include <QtCore/QString>
#include <cstddef>
#include <cstdint>

#include "ovshell_export.h"

// The routines the layer calls; Previous() at start: malloc, posix_memalign,
// free and realloc. GetMem answers nullptr when it cannot allocate.
struct TOVMemoryRoutines {
  void* (*GetMem)(std::size_t size, std::size_t alignment) = nullptr;
  void (*FreeMem)(void* block) = nullptr;
  void* (*ReallocMem)(void* block, std::size_t size) = nullptr;
};

class OVSHELL_EXPORT TOVMemoryManager {
 public:
  // Allocates size bytes (aligned to alignment when it is above the default):
  // nullptr, after "Out of memory. Application will terminate..." was shown,
  // when the allocator has none.
  static void* GetMem(std::size_t size, std::size_t alignment = 0);
  static void FreeMem(void* block);
  // No C++ caller: the counterpart of the allocator's realloc.
  static void* ReallocMem(void* block, std::size_t size);

  static int64_t GetMemCount();
  static int64_t FreeMemCount();
  static int64_t ReallocMemCount();
  // The blocks handed out and not freed yet (frees of no block left out).
  static int64_t LiveCount();

  // Switching on empties the list of tracked blocks first.
  static void SetTracking(bool on);
  static bool Tracking();
  static int TrackedCount();
  // The index-th tracked block and its call stack as text (a line per
  // return address); false when there is no such entry (any more).
  static bool TrackedAllocation(int index, void*& block, QString& callStack);

  // The current call stack as text, a line per return address, as the
  // tracked blocks give theirs.
  static QString CallStackText();

  // The routines below the layer; gives back the ones before. For tests.
  static TOVMemoryRoutines SetRoutines(const TOVMemoryRoutines& routines);
  static TOVMemoryRoutines Previous();
  // Tells the user that memory ran out; a test may replace it.
  using TOutOfMemoryReport = void (*)();
  static TOutOfMemoryReport SetOutOfMemoryReport(TOutOfMemoryReport report);
  // The default report: on the GUI thread, a 1 MB reserve is given back and
  // the localized message box shown; on any other thread the text goes to
  // standard error.
  static void ReportOutOfMemory();
  static constexpr int MaxCallStackDepth = 27;
};

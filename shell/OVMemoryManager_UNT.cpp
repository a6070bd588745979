// The memory layer.
//
// - `TOVMemoryManager` (`OVMemoryManager_UNT`): the global `operator new` and `delete`, every form
//   (`OVMemoryOperators.cpp`, a source of `OVQuorvin` itself, so every module binds to it), call `GetMem`/`FreeMem`
//   over malloc/`posix_memalign`/free; `ReallocMem` has no C++ caller. Counters are relaxed atomics. While tracking
//   is on, each block's call stack (at most 27 return addresses from `backtrace()`, rendered by
//   `backtrace_symbols()` when read) is kept in a malloc-stored list behind one mutex and a thread-local guard; a
//   free searches it linearly from the end, also after tracking went off. C allocations (`malloc`, Qt's own) are
//   not counted: glibc has no hooks for them. A failed allocation shows "Out of memory. Application will
//   terminate..." (GUI thread: after giving back a 1 MB reserve, in the localized message box; other threads:
//   stderr), then `std::bad_alloc` propagates (nothrow forms answer nullptr). `LiveCount()` (blocks handed out less
//   real frees) is the run time's block count, told to `platform/os/OVHeapStatus_O` (`SetAllocMemCounter`).

#include "shell/OVMemoryManager_UNT.h"

#include <execinfo.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/os/OVHeapStatus_O.h"

namespace {

void* MallocGetMem(std::size_t size, std::size_t alignment) {
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  void* block = nullptr;
  return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
}

constexpr TOVMemoryRoutines kMalloc{MallocGetMem, std::free, std::realloc};

// The list's own storage comes from malloc: it never passes through the layer.
template <class T>
struct TMallocAllocator {
  using value_type = T;
  constexpr TMallocAllocator() = default;
  template <class U>
  constexpr TMallocAllocator(const TMallocAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (void* p = std::malloc(n * sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  bool operator==(const TMallocAllocator&) const = default;
};

struct TTracked {
  void* Block;
  int Depth;
  void* Frames[TOVMemoryManager::MaxCallStackDepth];
};

using TTrackedList = std::vector<TTracked, TMallocAllocator<TTracked>>;

// Constant-initialised, and never destroyed: blocks are freed through the
// layer until the process ends.
struct TLayer {
  constexpr TLayer() : List() {}
  ~TLayer() {}
  union {
    TTrackedList List;
  };
  std::mutex Lock;
  std::atomic<std::size_t> Size{0};
  std::atomic<bool> TrackingOn{false};
  std::atomic<int64_t> GetMemCount{0}, FreeMemCount{0}, ReallocMemCount{0};
  std::atomic<int64_t> NullFreeCount{0};  // frees of no block, counted among the frees
  std::atomic<TOVMemoryManager::TOutOfMemoryReport> Report{&TOVMemoryManager::ReportOutOfMemory};
  TOVMemoryRoutines Routines = kMalloc;
};

constinit TLayer g_layer;
// The list's work on this thread must not track itself.
thread_local bool t_insideHook = false;
// Memory running out while the user is told about it is not told again.
thread_local bool t_reporting = false;
// Given back before the out-of-memory message, so that showing it can allocate.
void* g_reserve = std::malloc(1 << 20);

class THookGuard {
 public:
  THookGuard() { t_insideHook = true; }
  ~THookGuard() { t_insideHook = false; }
};

void CaptureInto(TTracked& entry) {
  entry.Depth = backtrace(entry.Frames, TOVMemoryManager::MaxCallStackDepth);
}

void Track(void* block) {
  TTracked entry{block, 0, {}};
  THookGuard guard;
  CaptureInto(entry);
  std::lock_guard lock(g_layer.Lock);
  g_layer.List.push_back(entry);
  g_layer.Size.store(g_layer.List.size(), std::memory_order_relaxed);
}

// The entry of block, or end().
TTrackedList::iterator Find(void* block) {
  auto it = g_layer.List.end();
  while (it != g_layer.List.begin())
    if ((--it)->Block == block) return it;
  return g_layer.List.end();
}

// "$<address> <module>(<symbol>+<offset>) [<address>]" per frame.
QString FramesText(void* const* frames, int depth) {
  QString text;
  char** names = backtrace_symbols(frames, depth);
  for (int n = 0; n < depth; ++n) {
    text += QStringLiteral("$%1").arg(quintptr(frames[n]), 16, 16, QLatin1Char('0')).toUpper();
    if (names) text += u' ' + QString::fromLocal8Bit(names[n]);
    text += u'\n';
  }
  std::free(names);
  return text;
}

}  // namespace

void* TOVMemoryManager::GetMem(std::size_t size, std::size_t alignment) {
  void* block = g_layer.Routines.GetMem(size ? size : 1, alignment);
  g_layer.GetMemCount.fetch_add(1, std::memory_order_relaxed);
  if (!block) {
    if (!t_reporting) {
      t_reporting = true;
      g_layer.Report.load()();
      t_reporting = false;
    }
    return nullptr;
  }
  if (g_layer.TrackingOn.load(std::memory_order_relaxed) && !t_insideHook) Track(block);
  return block;
}

void TOVMemoryManager::FreeMem(void* block) {
  g_layer.Routines.FreeMem(block);
  g_layer.FreeMemCount.fetch_add(1, std::memory_order_relaxed);
  if (!block) g_layer.NullFreeCount.fetch_add(1, std::memory_order_relaxed);
  if (!block || g_layer.Size.load(std::memory_order_relaxed) == 0 || t_insideHook) return;
  THookGuard guard;
  std::lock_guard lock(g_layer.Lock);
  if (auto it = Find(block); it != g_layer.List.end()) {
    g_layer.List.erase(it);
    g_layer.Size.store(g_layer.List.size(), std::memory_order_relaxed);
  }
}

void* TOVMemoryManager::ReallocMem(void* block, std::size_t size) {
  void* moved = g_layer.Routines.ReallocMem(block, size);
  g_layer.ReallocMemCount.fetch_add(1, std::memory_order_relaxed);
  // realloc to 0 bytes frees the block and answers nullptr; a failure keeps it.
  const bool freed = !moved && size == 0;
  if ((!moved && !freed) || !block || g_layer.Size.load(std::memory_order_relaxed) == 0 || t_insideHook) return moved;
  THookGuard guard;
  std::lock_guard lock(g_layer.Lock);
  if (auto it = Find(block); it != g_layer.List.end()) {
    g_layer.List.erase(it);
    if (moved) {
      TTracked entry{moved, 0, {}};
      CaptureInto(entry);
      g_layer.List.push_back(entry);
    }
    g_layer.Size.store(g_layer.List.size(), std::memory_order_relaxed);
  }
  return moved;
}

int64_t TOVMemoryManager::GetMemCount() { return g_layer.GetMemCount.load(std::memory_order_relaxed); }
int64_t TOVMemoryManager::FreeMemCount() { return g_layer.FreeMemCount.load(std::memory_order_relaxed); }
int64_t TOVMemoryManager::ReallocMemCount() { return g_layer.ReallocMemCount.load(std::memory_order_relaxed); }

int64_t TOVMemoryManager::LiveCount() {
  const int64_t freed = g_layer.FreeMemCount.load(std::memory_order_relaxed) -
                        g_layer.NullFreeCount.load(std::memory_order_relaxed);
  return g_layer.GetMemCount.load(std::memory_order_relaxed) - freed;
}

// The run time's block count is the layer's.
const bool g_counterTold = (SetAllocMemCounter(&TOVMemoryManager::LiveCount), true);

void TOVMemoryManager::SetTracking(bool on) {
  g_layer.TrackingOn.store(false);
  if (!on) return;
  {
    THookGuard guard;
    std::lock_guard lock(g_layer.Lock);
    g_layer.List.clear();
    g_layer.Size.store(0);
  }
  g_layer.TrackingOn.store(true);
}

bool TOVMemoryManager::Tracking() { return g_layer.TrackingOn.load(); }

int TOVMemoryManager::TrackedCount() { return int(g_layer.Size.load()); }

bool TOVMemoryManager::TrackedAllocation(int index, void*& block, QString& callStack) {
  TTracked entry;
  {
    THookGuard guard;
    std::lock_guard lock(g_layer.Lock);
    if (index < 0 || std::size_t(index) >= g_layer.List.size()) return false;
    entry = g_layer.List[std::size_t(index)];
  }
  block = entry.Block;
  callStack = FramesText(entry.Frames, entry.Depth);
  return true;
}

QString TOVMemoryManager::CallStackText() {
  TTracked entry{nullptr, 0, {}};
  CaptureInto(entry);
  return FramesText(entry.Frames, entry.Depth);
}

TOVMemoryRoutines TOVMemoryManager::SetRoutines(const TOVMemoryRoutines& routines) {
  const TOVMemoryRoutines previous = g_layer.Routines;
  g_layer.Routines = routines;
  return previous;
}

TOVMemoryRoutines TOVMemoryManager::Previous() { return kMalloc; }

TOVMemoryManager::TOutOfMemoryReport TOVMemoryManager::SetOutOfMemoryReport(TOutOfMemoryReport report) {
  return g_layer.Report.exchange(report ? report : &TOVMemoryManager::ReportOutOfMemory);
}

void TOVMemoryManager::ReportOutOfMemory() {
  static const char kText[] = "Out of memory. Application will terminate...";
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) {
    std::fputs(kText, stderr);
    std::fputc('\n', stderr);
    return;
  }
  std::free(std::exchange(g_reserve, nullptr));
  try {
    LocMessageDlg(QString::fromLatin1(kText), mtInformation, TMsgDlgButtons{mbOK}, 0);
  } catch (...) {
    std::fputs(kText, stderr);
    std::fputc('\n', stderr);
  }
  g_reserve = std::malloc(1 << 20);
}

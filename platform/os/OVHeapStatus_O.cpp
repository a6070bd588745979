#include "platform/os/OVHeapStatus_O.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<TMemoryFiguresSource> g_source{nullptr};
std::atomic<TAllocMemCounter> g_counter{nullptr};

}  // namespace

TMemoryFigures AllocatorMemoryFigures() {
  const struct mallinfo2 info = mallinfo2();
  TMemoryFigures figures;
  const TAllocMemCounter counter = g_counter.load();
  figures.AllocMemCount = counter ? counter() : int64_t(info.hblks);
  THeapStatus& heap = figures.Heap;
  heap.TotalAddrSpace = info.arena + info.hblkhd;
  heap.TotalUncommitted = std::min<uint64_t>(info.keepcost, heap.TotalAddrSpace);
  heap.TotalCommitted = heap.TotalAddrSpace - heap.TotalUncommitted;
  heap.TotalAllocated = info.uordblks + info.hblkhd;
  heap.TotalFree = info.fordblks;
  heap.FreeSmall = std::min<uint64_t>(info.fsmblks, heap.TotalFree);
  heap.Unused = std::min<uint64_t>(info.keepcost, heap.TotalFree - heap.FreeSmall);
  heap.FreeBig = heap.TotalFree - heap.FreeSmall - heap.Unused;
  heap.Overhead = uint64_t(std::max<int64_t>(figures.AllocMemCount, 0)) * sizeof(std::size_t);
  figures.AllocMemSize = heap.TotalAllocated;
  return figures;
}

TMemoryFigures GetMemoryFigures() {
  const TMemoryFiguresSource source = g_source.load();
  return source ? source() : AllocatorMemoryFigures();
}

TMemoryFiguresSource SetMemoryFiguresSource(TMemoryFiguresSource source) { return g_source.exchange(source); }

void SetAllocMemCounter(TAllocMemCounter counter) { g_counter.store(counter); }

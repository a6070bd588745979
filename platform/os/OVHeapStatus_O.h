#pragma once
// The run time's heap figures, read from the C allocator (glibc's mallinfo2):
// the heap status record and the count and size of the allocated blocks.
// glibc keeps no such record, so the fields are mapped:
//   TotalAddrSpace   arena (the heap's own space) + hblkhd (blocks mapped on their own)
//   TotalUncommitted keepcost (the free top of the heap, which can go back to the system)
//   TotalCommitted   the address space less that top
//   TotalAllocated   uordblks (blocks in use in the heap) + hblkhd
//   TotalFree        fordblks (free space inside the heap, the top included)
//   FreeSmall        fsmblks (free blocks kept in the fast bins)
//   Unused           keepcost (never handed out since the heap last grew)
//   FreeBig          the rest of the free space
//   Overhead         a header word per allocated block
// AllocMemCount is the live blocks of the program's memory layer when it
// told its counter (SetAllocMemCounter), else the allocator's mapped blocks.

#include <cstdint>

#include "ovorvane20_export.h"

struct THeapStatus {
  uint64_t TotalAddrSpace = 0;
  uint64_t TotalUncommitted = 0;
  uint64_t TotalCommitted = 0;
  uint64_t TotalAllocated = 0;
  uint64_t TotalFree = 0;
  uint64_t FreeSmall = 0;
  uint64_t FreeBig = 0;
  uint64_t Unused = 0;
  uint64_t Overhead = 0;
};

struct TMemoryFigures {
  THeapStatus Heap;
  int64_t AllocMemCount = 0;
  uint64_t AllocMemSize = 0;
};

OVORVANE20_EXPORT TMemoryFigures GetMemoryFigures();
// The allocator's figures, whatever source is set.
OVORVANE20_EXPORT TMemoryFigures AllocatorMemoryFigures();

// Replaces where GetMemoryFigures reads (nullptr: the allocator); gives back
// the one before. For tests.
using TMemoryFiguresSource = TMemoryFigures (*)();
OVORVANE20_EXPORT TMemoryFiguresSource SetMemoryFiguresSource(TMemoryFiguresSource source);

// The live block count of the program's memory layer.
using TAllocMemCounter = int64_t (*)();
OVORVANE20_EXPORT void SetAllocMemCounter(TAllocMemCounter counter);

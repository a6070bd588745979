#pragma once
// Blocks of memory for the server's large in-memory structures. A large block
// is mapped on its own, on huge pages where the system offers them: filling
// fresh memory 4 KiB page by page costs more than the writes themselves.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace orvane {

// The size of a large block.
inline constexpr size_t kLargeBlock = 2 * 1024 * 1024;

struct FreeBlock {
  size_t mapped = 0;  // the size of a mapped block; 0 for one from the heap
  void operator()(void* block) const {
#ifdef __linux__
    if (mapped) {
      munmap(block, mapped);
      return;
    }
#endif
    std::free(block);
  }
};
template <class T>
using Block = std::unique_ptr<T[], FreeBlock>;

// Uninitialised room for count values of T. One of more than half a large
// block takes whole large blocks, aligned to their size.
template <class T>
Block<T> AllocateBlock(size_t count) {
  static_assert(std::is_trivially_destructible_v<T>);
  const size_t bytes = count * sizeof(T);
#ifdef __linux__
  if (bytes > kLargeBlock / 2) {
    const size_t size = (bytes + kLargeBlock - 1) / kLargeBlock * kLargeBlock;
    // Mapped with a large block to spare, then cut to the aligned part.
    void* mapped = mmap(nullptr, size + kLargeBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<char*>(mapped);
    const size_t head = (kLargeBlock - reinterpret_cast<uintptr_t>(start) % kLargeBlock) % kLargeBlock;
    if (head) munmap(start, head);
    if (kLargeBlock - head) munmap(start + head + size, kLargeBlock - head);
    madvise(start + head, size, MADV_HUGEPAGE);  // a hint: its failure changes nothing
    return Block<T>(reinterpret_cast<T*>(start + head), FreeBlock{size});
  }
#endif
  const size_t alignment = std::max(alignof(T), alignof(std::max_align_t));
  void* block = std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
  if (!block) throw std::bad_alloc();
  return Block<T>(static_cast<T*>(block));
}

}  // namespace orvane

// The process's global operator new and delete, in every form, through the
// memory-manager layer. Linked into the program itself (and into the test
// program of the layer): the program's definitions are the ones every module
// of the process binds to.

#include <new>

#include "shell/OVMemoryManager_UNT.h"

// Routes the allocating forms to GetMem and the deleting forms to FreeMem, so one pair of routines
// counts both sides and a block may be released by another form than the one that made it. The
// throwing forms go through Allocate, the nothrow forms call GetMem directly. Default visibility
// keeps the operators exported even in a build that hides symbols, as other modules can bind only
// to exported ones.
#define OV_OPERATOR __attribute__((visibility("default")))

namespace {

// GetMem has already run the out-of-memory report when it answers nullptr, so only the exception
// is left to raise here; no new-handler is called. Alignment 0 takes the plain malloc path, and a
// size of 0 still yields a block because GetMem asks for 1 byte.
void* Allocate(std::size_t size, std::size_t alignment = 0) {
  if (void* block = TOVMemoryManager::GetMem(size, alignment)) return block;
  throw std::bad_alloc();
}

}  // namespace

OV_OPERATOR void* operator new(std::size_t size) { return Allocate(size); }
OV_OPERATOR void* operator new[](std::size_t size) { return Allocate(size); }
// An alignment of 64, say, exceeds that of max_align_t on common platforms and so reaches
// posix_memalign.
OV_OPERATOR void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, std::size_t(alignment));
}
OV_OPERATOR void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Allocate(size, std::size_t(alignment));
}
// Must not go through Allocate: an exception leaving a noexcept function would end the process.
OV_OPERATOR void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return TOVMemoryManager::GetMem(size);
}
OV_OPERATOR void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return TOVMemoryManager::GetMem(size);
}
OV_OPERATOR void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return TOVMemoryManager::GetMem(size, std::size_t(alignment));
}
OV_OPERATOR void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return TOVMemoryManager::GetMem(size, std::size_t(alignment));
}

// Deleting nullptr is allowed; FreeMem counts it apart, so LiveCount stays right.
OV_OPERATOR void operator delete(void* block) noexcept { TOVMemoryManager::FreeMem(block); }
OV_OPERATOR void operator delete[](void* block) noexcept { TOVMemoryManager::FreeMem(block); }
OV_OPERATOR void operator delete(void* block, std::size_t) noexcept { TOVMemoryManager::FreeMem(block); }
OV_OPERATOR void operator delete[](void* block, std::size_t) noexcept { TOVMemoryManager::FreeMem(block); }
// The alignment can be dropped because free also takes blocks from posix_memalign.
OV_OPERATOR void operator delete(void* block, std::align_val_t) noexcept { TOVMemoryManager::FreeMem(block); }
OV_OPERATOR void operator delete[](void* block, std::align_val_t) noexcept { TOVMemoryManager::FreeMem(block); }
OV_OPERATOR void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  TOVMemoryManager::FreeMem(block);
}
OV_OPERATOR void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  TOVMemoryManager::FreeMem(block);
}
// Runs when a constructor throws inside a nothrow new expression.
OV_OPERATOR void operator delete(void* block, const std::nothrow_t&) noexcept { TOVMemoryManager::FreeMem(block); }
OV_OPERATOR void operator delete[](void* block, const std::nothrow_t&) noexcept { TOVMemoryManager::FreeMem(block); }
OV_OPERATOR void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  TOVMemoryManager::FreeMem(block);
}
OV_OPERATOR void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  TOVMemoryManager::FreeMem(block);
}

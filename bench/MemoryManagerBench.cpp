// Allocation through the memory-manager layer with tracking off and on: n
// operator new and delete pairs of 64 bytes, holding up to 1000 blocks, each
// way; prints nanoseconds per pair. Usage: bench_memory_manager [pairs]
// (default 1000000).

#include <QtCore/QElapsedTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "shell/OVMemoryManager_UNT.h"

namespace {

double NanosecondsPerPair(int pairs) {
  std::vector<std::unique_ptr<std::array<char, 64>>> held(1000);
  QElapsedTimer timer;
  timer.start();
  for (int n = 0; n < pairs; ++n) held[std::size_t(n) % held.size()] = std::make_unique<std::array<char, 64>>();
  held.clear();
  return double(timer.nsecsElapsed()) / pairs;
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int64_t gets = TOVMemoryManager::GetMemCount();
  const double off = NanosecondsPerPair(pairs);
  if (TOVMemoryManager::GetMemCount() - gets < pairs) {
    std::fprintf(stderr, "the allocations did not pass through the layer\n");
    return 1;
  }
  TOVMemoryManager::SetTracking(true);
  const double on = NanosecondsPerPair(pairs);
  const int left = TOVMemoryManager::TrackedCount();
  TOVMemoryManager::SetTracking(false);
  if (left != 0) {
    std::fprintf(stderr, "%d tracked blocks left after all were freed\n", left);
    return 1;
  }
  std::printf("memory manager: %d pairs, tracking off %.1f ns/pair, on %.1f ns/pair\n", pairs, off, on);
  return 0;
}

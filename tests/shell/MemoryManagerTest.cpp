// The memory-manager layer with the program's operator new and delete linked
// in: counts, the tracked blocks and their call stacks, threads, and memory
// running out; the memory-stress thread.

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <array>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "framework/OVContainerForm_FRM.h"
#include "platform/os/OVHeapStatus_O.h"
#include "platform/vcl/Dialogs.h"
#include "shell/OVMemoryManager_UNT.h"
#include "shell/OVMemoryStressThread_UNT.h"
#include "shell/OVSysInfos_O.h"

namespace {

// Tracking on for a test, off and emptied after it.
class MemoryManager : public ::testing::Test {
 protected:
  // Switching on also empties the list, so a test starts without entries from earlier code.
  void SetUp() override { TOVMemoryManager::SetTracking(true); }
  void TearDown() override {
    TOVMemoryManager::SetTracking(true);  // empties the list
    TOVMemoryManager::SetTracking(false);
  }
  static bool IsTracked(const void* block) {
    // The list can change between asking for the count and reading an entry, so an entry counts
    // just when the read succeeds.
    for (int n = 0; n < TOVMemoryManager::TrackedCount(); ++n) {
      void* tracked = nullptr;
      QString stack;
      if (TOVMemoryManager::TrackedAllocation(n, tracked, stack) && tracked == block) return true;
    }
    return false;
  }
};

// A size no one else asks for: the allocator below has none of it.
constexpr std::size_t kRefusedSize = 987654321;
int g_reports = 0;

void* RefusingGetMem(std::size_t size, std::size_t alignment) {
  // Refuses by size alone, so allocations made for the message or by the test framework still
  // succeed. The rest goes to the routines that were there before.
  return size == kRefusedSize ? nullptr : TOVMemoryManager::Previous().GetMem(size, alignment);
}

void CountReport() { ++g_reports; }

TEST_F(MemoryManager, AllocationsAreCountedAndTrackedUntilFreed) {
  const int before = TOVMemoryManager::TrackedCount();
  const int64_t gets = TOVMemoryManager::GetMemCount();
  const int64_t frees = TOVMemoryManager::FreeMemCount();
  auto* block = new std::array<char, 100>;
  // The list is compared exactly but the counters below just as lower bounds, because the test's
  // own checks may allocate and free in between.
  EXPECT_EQ(TOVMemoryManager::TrackedCount(), before + 1);
  EXPECT_TRUE(IsTracked(block));
  delete block;
  EXPECT_EQ(TOVMemoryManager::TrackedCount(), before);
  EXPECT_FALSE(IsTracked(block));
  EXPECT_GE(TOVMemoryManager::GetMemCount(), gets + 1);
  EXPECT_GE(TOVMemoryManager::FreeMemCount(), frees + 1);
  // Aligned and nothrow forms go through the layer too.
  struct alignas(64) TWide {
    char bytes[64];
  };
  auto* wide = new TWide;
  // An address that is a multiple of 64 shows that the alignment reached the allocator and was not
  // dropped on the way.
  EXPECT_EQ(reinterpret_cast<quintptr>(wide) % 64, 0u);
  EXPECT_TRUE(IsTracked(wide));
  delete wide;
  int* small = new (std::nothrow) int(5);
  EXPECT_TRUE(IsTracked(small));
  delete small;
  // Just the address is compared; the freed block is not read.
  EXPECT_FALSE(IsTracked(small));
}

TEST_F(MemoryManager, TheLiveCountLeavesOutFreesOfNoBlockAndIsTheRunTimesBlockCount) {
  // Other threads of the process allocate meanwhile: the counts are compared with a margin.
  constexpr int64_t Blocks = 2000, Margin = 200;
  const int64_t live = TOVMemoryManager::LiveCount();
  std::vector<std::unique_ptr<int>> blocks;
  // Reserving first keeps the vector from growing in the loop, so the 2000 integers are the test's
  // only new blocks after the second reading.
  blocks.reserve(Blocks);
  const int64_t reserved = TOVMemoryManager::LiveCount();
  for (int64_t n = 0; n < Blocks; ++n) blocks.push_back(std::make_unique<int>(int(n)));
  EXPECT_NEAR(double(TOVMemoryManager::LiveCount() - reserved), double(Blocks), double(Margin));
  EXPECT_NEAR(double(GetMemoryFigures().AllocMemCount), double(TOVMemoryManager::LiveCount()), double(Margin))
      << "the run time's block count is the layer's";
  const int64_t frees = TOVMemoryManager::FreeMemCount();
  const int64_t beforeNullFrees = TOVMemoryManager::LiveCount();
  // Deleting null is counted as a free but releases nothing. A live count taken as gets minus
  // frees would drop by 2000 here, far beyond the margin of 200.
  for (int64_t n = 0; n < Blocks; ++n) ::operator delete(static_cast<void*>(nullptr));
  EXPECT_GE(TOVMemoryManager::FreeMemCount() - frees, Blocks) << "counted among the frees";
  EXPECT_NEAR(double(TOVMemoryManager::LiveCount()), double(beforeNullFrees), double(Margin));
  blocks.clear();
  // Clearing frees the integers but keeps the vector's buffer; this gives that back too, so the
  // count can return to its start.
  blocks.shrink_to_fit();
  EXPECT_NEAR(double(TOVMemoryManager::LiveCount()), double(live), double(Margin));
  // The heap record adds up as the header says.
  const THeapStatus heap = GetMemoryFigures().Heap;
  EXPECT_EQ(heap.TotalCommitted + heap.TotalUncommitted, heap.TotalAddrSpace);
  EXPECT_EQ(heap.FreeSmall + heap.FreeBig + heap.Unused, heap.TotalFree);
#if !defined(__SANITIZE_ADDRESS__)  // the address sanitizer's allocator answers glibc's figures with zeros
  EXPECT_GT(heap.TotalAllocated, uint64_t(0));
#endif
}

TEST_F(MemoryManager, ABlockFreedAfterTrackingWentOffLeavesTheList) {
  auto* block = new int(1);
  EXPECT_TRUE(IsTracked(block));
  TOVMemoryManager::SetTracking(false);
  auto* untracked = new int(2);
  EXPECT_FALSE(IsTracked(untracked));
  const int count = TOVMemoryManager::TrackedCount();
  // Tracking is off, yet the entry must go. Otherwise the list would keep a dead address, which a
  // later block could get again.
  delete block;
  EXPECT_EQ(TOVMemoryManager::TrackedCount(), count - 1);
  EXPECT_FALSE(IsTracked(block));
  delete untracked;
  // Switching on again starts an empty list.
  auto* kept = new int(3);
  TOVMemoryManager::SetTracking(true);
  EXPECT_EQ(TOVMemoryManager::TrackedCount(), 0);
  // Allocated while tracking was off, so it has no entry; freeing it with tracking on must cope
  // with that.
  delete kept;
}

TEST_F(MemoryManager, ReallocatingATrackedBlockKeepsOneEntryWithTheNewAddress) {
  void* block = TOVMemoryManager::GetMem(16);
  ASSERT_TRUE(IsTracked(block));
  const int count = TOVMemoryManager::TrackedCount();
  const int64_t reallocs = TOVMemoryManager::ReallocMemCount();
  // Growing from 16 bytes to 1 MB makes a move likely but not certain, which is why the old
  // address is checked just when it differs.
  void* moved = TOVMemoryManager::ReallocMem(block, 1 << 20);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(TOVMemoryManager::ReallocMemCount(), reallocs + 1);
  EXPECT_EQ(TOVMemoryManager::TrackedCount(), count);
  EXPECT_TRUE(IsTracked(moved));
  if (moved != block) {
    EXPECT_FALSE(IsTracked(block));
  }
  // To no bytes: the block is gone, and so is its entry.
  EXPECT_EQ(TOVMemoryManager::ReallocMem(moved, 0), nullptr);
  // Resizing to zero bytes acts as a free, so the count falls by one.
  EXPECT_EQ(TOVMemoryManager::TrackedCount(), count - 1);
}

TEST_F(MemoryManager, TheCallStackNamesTheCaller) {
  auto block = std::make_unique<std::array<char, 48>>();
  int index = -1;
  // Stops at the first match. The index is then used for a second read, whose stack text the
  // checks examine.
  for (int n = 0; n < TOVMemoryManager::TrackedCount() && index < 0; ++n) {
    void* tracked = nullptr;
    QString stack;
    if (TOVMemoryManager::TrackedAllocation(n, tracked, stack) && tracked == block.get()) index = n;
  }
  ASSERT_GE(index, 0);
  void* tracked = nullptr;
  QString stack;
  ASSERT_TRUE(TOVMemoryManager::TrackedAllocation(index, tracked, stack));
  const QStringList lines = stack.split(u'\n', Qt::SkipEmptyParts);
  EXPECT_GE(lines.size(), 3);
  EXPECT_LE(lines.size(), TOVMemoryManager::MaxCallStackDepth);
  EXPECT_TRUE(lines.first().startsWith(u'$')) << stack.toStdString();
  // The frames carry the name of the module they lie in, here the test program.
  EXPECT_TRUE(stack.contains(QStringLiteral("test_memory_manager"))) << stack.toStdString();
  // Past the end: nothing.
  EXPECT_FALSE(TOVMemoryManager::TrackedAllocation(TOVMemoryManager::TrackedCount(), tracked, stack));
}

TEST_F(MemoryManager, TenThreadsLeaveCountsThatAddUpAndAnEmptyList) {
  constexpr int kThreads = 10, kBlocks = 200, kRounds = 20;
  // The first latch opens when all ten threads hold their blocks and the test has arrived; the
  // second keeps them holding until the list was checked. Without it early threads could free
  // theirs before the count.
  std::latch holding(kThreads + 1), release(1);
  // Empties the list once more, so that the final count of 0 covers just what happens from here
  // on.
  TOVMemoryManager::SetTracking(true);
  const int64_t gets = TOVMemoryManager::GetMemCount();
  const int64_t frees = TOVMemoryManager::FreeMemCount();
  {
    // The threads join when this vector leaves its block, so the totals are read after the last
    // free.
    std::vector<std::jthread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round) {
          std::vector<std::unique_ptr<long>> blocks;
          blocks.reserve(kBlocks);
          for (int n = 0; n < kBlocks; ++n) blocks.push_back(std::make_unique<long>(n));
          if (round == 0) {
            holding.count_down();
            release.wait();
          }
        }
      });
    holding.arrive_and_wait();
    // Every thread holds its blocks of the first round now.
    EXPECT_GE(TOVMemoryManager::TrackedCount(), kThreads * kBlocks);
    release.count_down();
  }
  const int64_t allocated = TOVMemoryManager::GetMemCount() - gets;
  // The extra 1 is the vector's buffer in each round: 10 * 20 * 201 = 40200.
  EXPECT_GE(allocated, int64_t(kThreads) * kRounds * (kBlocks + 1));
  // Whatever was allocated after the first reading has been freed by now, so the two differences
  // must be equal and not just close.
  EXPECT_EQ(TOVMemoryManager::FreeMemCount() - frees, allocated);
  EXPECT_EQ(TOVMemoryManager::TrackedCount(), 0);
}

TEST_F(MemoryManager, RunningOutOfMemoryTellsTheUserAndThenThrows) {
  // Just the allocating routine is replaced. The old set is kept, because it has to be put back
  // before other tests run.
  const TOVMemoryRoutines previous = TOVMemoryManager::SetRoutines({RefusingGetMem, TOVMemoryManager::Previous().FreeMem,
                                                                     TOVMemoryManager::Previous().ReallocMem});
  // The program's report, on the GUI thread: the localized message box.
  QStringList shown;
  {
    TModalDialogHookScope hook([&](const TModalDialog& dialog) {
      shown << dialog.Text;
      return 1;
    });
    bool thrown = false;
    try {
      // Volatile keeps the compiler from removing the unused pair of new and delete, which would
      // leave nothing to fail.
      char* volatile block = new char[kRefusedSize];
      delete[] block;
    } catch (const std::bad_alloc&) {
      thrown = true;
      // Checked inside the handler, which shows that the message came before the exception.
      EXPECT_EQ(shown, QStringList{QStringLiteral("Out of memory. Application will terminate...")});
    }
    EXPECT_TRUE(thrown);
    // nothrow: the same message, and no block.
    char* volatile none = new (std::nothrow) char[kRefusedSize];
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(shown.size(), 2);
  }
  // On another thread the report does not touch the GUI.
  g_reports = 0;
  const auto report = TOVMemoryManager::SetOutOfMemoryReport(CountReport);
  // The temporary thread is joined at once, so the plain counter can be read afterwards without a
  // lock.
  std::jthread([] {
    EXPECT_THROW(
        {
          char* volatile block = new char[kRefusedSize];
          delete[] block;
        },
        std::bad_alloc);
  }).join();
  EXPECT_EQ(g_reports, 1);
  TOVMemoryManager::SetOutOfMemoryReport(report);
  TOVMemoryManager::SetRoutines(previous);
  // Still the two messages from before: the failure on the other thread opened no dialog.
  EXPECT_EQ(shown.size(), 2);
}

// The system information service answers from the layer.
TEST_F(MemoryManager, TheSystemInformationServiceReadsTheLayer) {
  auto* controller = new TOVFormControler(nullptr);
  new TOVSysInfosInnerObject(controller, [] { return QString(); });
  ComPtr<IUnknown> identity = controller->GetUnknown();
  // From here on the references held by the test keep the controller and its service alive.
  controller->ClearSelfReference();
  ComPtr<IOVSysInfosService> infos = QueryTo<IOVSysInfosService>(identity.get());
  ASSERT_TRUE(infos);
  infos->Set_AllocationTracking(true);
  EXPECT_TRUE(infos->Get_AllocationTracking());
  // Switching tracking on through the service empties the list just as the direct call does.
  EXPECT_EQ(infos->Get_AllocationInfoCount(), 0);
  const int32_t gets = infos->Get_GetMemCount();
  auto block = std::make_unique<int>(7);
  EXPECT_GT(infos->Get_GetMemCount(), gets);
  ASSERT_GE(infos->Get_AllocationInfoCount(), 1);
  bool found = false;
  // The service gives addresses as upper-case hexadecimal text padded with zeros, two digits for
  // each byte: 16 digits with 8-byte pointers.
  const QString address =
      QStringLiteral("%1").arg(quintptr(block.get()), int(2 * sizeof(void*)), 16, QLatin1Char('0')).toUpper();
  for (int32_t n = 0; n < infos->Get_AllocationInfoCount(); ++n) {
    QString at, stack;
    infos->GetAllocationInfo(n, at, stack);
    if (at == address) found = !stack.isEmpty();
  }
  EXPECT_TRUE(found) << address.toStdString();
  QString at, stack;
  // The count is one past the last index. The service answers such an index with a text and not
  // with an error, so a caller walking a shrinking list can go on.
  infos->GetAllocationInfo(infos->Get_AllocationInfoCount(), at, stack);
  EXPECT_EQ(at, QStringLiteral("Info has been removed."));
  infos->Set_AllocationTracking(false);
  EXPECT_FALSE(infos->Get_AllocationTracking());
}

}  // namespace

namespace {

// Atomic because the stress thread changes them while the test's thread sets and reads them.
std::atomic<int> g_failuresLeft{0};
std::atomic<int> g_failures{0};

void* FailingFirst(std::size_t size) {
  // fetch_sub returns the value from before: starting at 2, the first two calls see 2 and 1 and
  // fail, the third sees 0 and allocates. Later calls go below zero and keep succeeding.
  if (g_failuresLeft.fetch_sub(1) > 0) {
    ++g_failures;
    throw std::bad_alloc();
  }
  return ::operator new(size);
}

// "<t>(t) = <u>(u) + <c>(c) ----- <allocated>:<free>", t the sum of u and c.
bool IsStressCaption(const QString& caption) {
  static const QRegularExpression form(QStringLiteral("^(\\d+)\\(t\\) = (\\d+)\\(u\\) \\+ (\\d+)\\(c\\) ----- \\d+:\\d+$"));
  const QRegularExpressionMatch match = form.match(caption);
  // The form alone is not enough; the first number must equal the sum of the next two, so a
  // caption mixing figures of different moments is rejected.
  return match.hasMatch() &&
         match.captured(1).toULongLong() == match.captured(2).toULongLong() + match.captured(3).toULongLong();
}

TEST(MemoryStressThread, EachFailedAllocationLowersTheTargetBy10MB) {
  g_failuresLeft = 2;
  g_failures = 0;
  // Set before the thread starts, so that its first two allocations are the ones that fail.
  TOVMemoryStressThread::SetAllocator(FailingFirst, nullptr);
  QObject gui;
  QStringList captions;
  TOVMemoryStressThread thread(&gui, [&](const QString& caption) { captions << caption; });
  thread.start(QThread::LowestPriority);
  // 32 MB less two steps of 10 MB: 192 blocks of 64 KB, then frees and allocations around it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return thread.Allocated() >= thread.Target() && captions.size() > 400; }, 20000));
  // The thread is stopped before the allocator is put back, since it would otherwise change
  // allocators in the middle of its work.
  thread.Stop();
  TOVMemoryStressThread::SetAllocator(nullptr, nullptr);
  EXPECT_EQ(g_failures.load(), 2);
  EXPECT_EQ(thread.Target(), TOVMemoryStressThread::InitialTarget - 2 * TOVMemoryStressThread::TargetStep);
  // 32 MB less 20 MB leaves 12 MB, which is 192 * 64 KB, so the lowered target is still a whole
  // number of blocks.
  EXPECT_EQ(thread.Target(), 192 * TOVMemoryStressThread::BlockSize);
  EXPECT_EQ(thread.Allocated(), 0);  // every block went back at the end
  ASSERT_FALSE(captions.isEmpty());
  for (const QString& caption : {captions.first(), captions.last()})
    EXPECT_TRUE(IsStressCaption(caption)) << caption.toStdString();
}

}  // namespace

// The memory stress thread.
//
// - `TOVMemoryStressThread` (`OVMemoryStressThread_UNT`, a `QThread` at lowest priority): started once by `StartUp`
//   when a parameter after the program is "MemoryStress" (any case), stopped by `ShutDown` (`Stop` asks the loop to
//   end and waits, running the caption calls it waits for). It allocates 64 KB blocks through a replaceable routine
//   (`SetAllocator`; default the program's `operator new`) up to a 32 MB target, less 10 MB per `std::bad_alloc`,
//   else frees one at random; after each step the GUI thread sets `StressCaption` and the caption (a blocking
//   queued call) to "t(t) = u(u) + c(c) ----- allocated:free" from `mallinfo2()` (the five figures' mapping is in
//   `StressCaption`).

#include "shell/OVMemoryStressThread_UNT.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <new>
#include <vector>

#include "platform/os/OVHeapStatus_O.h"

namespace {

void* OperatorNew(std::size_t size) { return ::operator new(size); }
void OperatorDelete(void* block) { ::operator delete(block); }

std::atomic<TOVMemoryStressThread::TAllocate> g_allocate{OperatorNew};
std::atomic<TOVMemoryStressThread::TFree> g_free{OperatorDelete};

}  // namespace

void TOVMemoryStressThread::SetAllocator(TAllocate allocate, TFree free) {
  g_allocate = allocate ? allocate : OperatorNew;
  g_free = free ? free : OperatorDelete;
}

TOVMemoryStressThread::TOVMemoryStressThread(QObject* context, std::function<void(const QString&)> showCaption)
    : m_context(context), m_showCaption(std::move(showCaption)) {}

TOVMemoryStressThread::~TOVMemoryStressThread() { Stop(); }

void TOVMemoryStressThread::Stop() {
  requestInterruption();
  while (isRunning() && !wait(20)) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TOVMemoryStressThread::StressCaption() {
  // The heap figures of the original memory manager, from the run time's.
  const THeapStatus heap = AllocatorMemoryFigures().Heap;
  return QStringLiteral("%1(t) = %2(u) + %3(c) ----- %4:%5")
      .arg(heap.TotalAddrSpace)
      .arg(heap.TotalUncommitted)
      .arg(heap.TotalCommitted)
      .arg(heap.TotalAllocated)
      .arg(heap.TotalFree);
}

void TOVMemoryStressThread::run() {
  std::vector<void*> blocks;
  const TFree release = g_free.load();
  try {
    while (!isInterruptionRequested()) {
      if (m_allocated.load() < m_target.load()) {
        void* block = nullptr;
        try {
          block = g_allocate.load()(BlockSize);
        } catch (const std::bad_alloc&) {
          m_target -= TargetStep;
        }
        if (block) {
          try {
            blocks.push_back(block);
          } catch (...) {
            release(block);
            throw;
          }
          m_allocated += BlockSize;
        }
      } else if (!blocks.empty()) {
        const std::size_t index = QRandomGenerator::global()->bounded(quint64(blocks.size()));
        release(blocks[index]);
        blocks.erase(blocks.begin() + std::ptrdiff_t(index));
        m_allocated -= BlockSize;
      }
      const QString caption = StressCaption();
      QObject* context = m_context.data();
      if (!context || isInterruptionRequested()) break;
      QMetaObject::invokeMethod(
          context, [this, caption] { m_showCaption(caption); }, Qt::BlockingQueuedConnection);
    }
  } catch (...) {
    // Any other failure ends the thread; the blocks go back below.
  }
  for (void* block : blocks) release(block);
  m_allocated = 0;
}

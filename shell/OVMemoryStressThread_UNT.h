#pragma once
// A test aid: with "MemoryStress" on the command line, a low-priority thread
// keeps the heap busy, allocating and freeing 64 KB blocks at random while
// the user works, and shows the heap's state in the main window's caption.

#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <atomic>
#include <cstdint>
#include <functional>

#include "ovshell_export.h"

class OVSHELL_EXPORT TOVMemoryStressThread : public QThread {
 public:
  // Allocates a block, throwing std::bad_alloc when memory runs out; the
  // program's operator new unless a test sets another.
  using TAllocate = void* (*)(std::size_t size);
  using TFree = void (*)(void* block);
  static void SetAllocator(TAllocate allocate, TFree free);

  // showCaption runs on context's thread (the GUI thread) while this thread
  // waits for it.
  TOVMemoryStressThread(QObject* context, std::function<void(const QString&)> showCaption);
  ~TOVMemoryStressThread() override;

  static constexpr int64_t BlockSize = 65536;
  static constexpr int64_t InitialTarget = 33554432;  // 32 MB
  static constexpr int64_t TargetStep = 10485760;     // 10 MB less per failure

  int64_t Allocated() const { return m_allocated.load(); }
  int64_t Target() const { return m_target.load(); }

  // Asks the loop to end and waits for it, running the caption calls it is
  // waiting for meanwhile.
  void Stop();

  // "<t>(t) = <u>(u) + <c>(c) ----- <allocated>:<free>" from mallinfo2().
  static QString StressCaption();

 protected:
  void run() override;

 private:
  QPointer<QObject> m_context;
  std::function<void(const QString&)> m_showCaption;
  std::atomic<int64_t> m_allocated{0};
  std::atomic<int64_t> m_target{InitialTarget};
};

#pragma once
// Values by record id for ids that mostly come close together (as the
// database hands them out): those near the first id held lie in blocks of
// slots indexed by id, any other in a hash. The run takes an id while it would
// span at most twice as many slots as values held plus one block, so sparse
// ids cost no more room than a hash. A slot whose value has no class (cls is
// null) is free; a value held always has one.

#include <QtCore/QHash>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "orvane/server/Blocks.h"

namespace orvane {

template <class T>
class IdMap {
 public:
  using Ordered = std::vector<std::pair<int32_t, const T*>>;

  T* Find(int32_t id) { return const_cast<T*>(std::as_const(*this).Find(id)); }
  [[gnu::always_inline]] const T* Find(int32_t id) const {
    const qint64 offset = qint64(id) - m_first;
    if (m_runHeld && offset >= 0 && offset < qint64(m_runSpan))
      if (const T& slot = Slot(size_t(offset)); slot.cls) [[likely]]
        return &slot;
    return FindOther(id);
  }
  bool Contains(int32_t id) const { return Find(id) != nullptr; }
  // The value held for id, or a free one.
  T Value(int32_t id) const {
    const T* held = Find(id);
    return held ? *held : T{};
  }
  // id must not be held; inRun false keeps it out of the run.
  T& Add(int32_t id, const T& value, bool inRun = true) {
    if (inRun) {
      if (!m_runHeld) m_first = id, m_runSpan = 0;
      const qint64 offset = qint64(id) - m_first;
      if (offset >= 0 && offset < qint64(2 * m_runHeld + kFirst)) {
        const auto at = size_t(offset);
        while (Capacity() <= at) {
          const size_t count = m_blocks.empty() ? kFirst : kLater;
          m_blocks.push_back(AllocateBlock<T>(count));
          std::uninitialized_value_construct_n(m_blocks.back().get(), count);
        }
        T& slot = Slot(at);
        if (!slot.cls) ++m_runHeld;
        slot = value;
        m_runSpan = std::max(m_runSpan, at + 1);
        return slot;
      }
    }
    return *m_others.emplace(id, value);
  }
  void Erase(int32_t id) {
    const qint64 offset = qint64(id) - m_first;
    if (m_runHeld && offset >= 0 && offset < qint64(m_runSpan))
      if (T& slot = Slot(size_t(offset)); slot.cls) {
        slot = T{};
        --m_runHeld;
        return;
      }
    m_others.remove(id);
  }
  void Clear() { *this = IdMap(); }
  size_t Size() const { return m_runHeld + size_t(m_others.size()); }
  bool Empty() const { return Size() == 0; }

  // visit(id, value) for each value: the run's in id order, then the others.
  template <class F>
  void ForEach(F&& visit) {
    if (m_runHeld)
      for (size_t i = 0; i < m_runSpan; ++i)
        if (T& value = Slot(i); value.cls) visit(int32_t(m_first + qint64(i)), value);
    for (auto it = m_others.begin(); it != m_others.end(); ++it) visit(it.key(), it.value());
  }
  template <class F>
  void ForEach(F&& visit) const {
    const_cast<IdMap&>(*this).ForEach([&](int32_t id, const T& value) { visit(id, value); });
  }
  // Every value in id order; valid while nothing is added or erased.
  Ordered InIdOrder() const {
    Ordered ordered;
    ordered.reserve(Size());
    ForEach([&](int32_t id, const T& value) { ordered.emplace_back(id, &value); });
    const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    const auto others = ordered.begin() + qsizetype(m_runHeld);
    std::sort(others, ordered.end(), byId);
    std::inplace_merge(ordered.begin(), others, ordered.end(), byId);
    return ordered;
  }

 private:
  // The first block holds kFirst slots, each later one a large block's worth.
  static constexpr size_t kFirst = 1024;
  static constexpr size_t kLater = kLargeBlock / sizeof(T);
  size_t Capacity() const { return m_blocks.empty() ? 0 : kFirst + (m_blocks.size() - 1) * kLater; }
  // Kept out of line so that Find's run of slots inlines.
  [[gnu::noinline]] const T* FindOther(int32_t id) const {
    const auto it = m_others.constFind(id);
    return it == m_others.cend() ? nullptr : &it.value();
  }
  T& Slot(size_t offset) const {
    if (offset < kFirst) return m_blocks[0][offset];
    offset -= kFirst;
    return m_blocks[1 + offset / kLater][offset % kLater];
  }

  int32_t m_first = 0;   // the id of the run's first slot
  size_t m_runSpan = 0;  // slots from the first to the last one taken
  size_t m_runHeld = 0;  // values in the run
  std::vector<Block<T>> m_blocks;
  QHash<int32_t, T> m_others;
};

}  // namespace orvane

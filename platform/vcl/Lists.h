#pragma once
// The platform's list: a growable array with index checks that raise the list
// error, the platform's growth steps and its quicksort. TList holds pointers;
// other element types use TListT<T> directly.

#include <QtCore/QString>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/com/Exceptions.h"

constexpr int32_t MaxListSize = 134217727;  // 0x7FFFFFF

template <class T>
class TListT : public TObject {
  OV_CLASS(TList, TObject)
 public:
  using TCompare = std::function<int(const T&, const T&)>;

  TListT() = default;
  ~TListT() override = default;

  int32_t Count() const { return m_count; }
  int32_t Capacity() const { return m_capacity; }

  int32_t Add(const T& item) {
    const int32_t index = m_count;
    if (index == m_capacity) Grow();
    m_items[size_t(index)] = item;
    ++m_count;
    return index;
  }

  void Clear() {
    m_count = 0;
    SetCapacity(0);
  }

  void Delete(int32_t index) {
    CheckIndex(index);
    std::move(m_items.begin() + index + 1, m_items.begin() + m_count, m_items.begin() + index);
    --m_count;
    m_items[size_t(m_count)] = T{};
  }

  void Exchange(int32_t index1, int32_t index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(m_items[size_t(index1)], m_items[size_t(index2)]);
  }

  TListT& Expand() {
    if (m_count == m_capacity) Grow();
    return *this;
  }

  T First() const { return Get(0); }
  T Last() const { return Get(m_count - 1); }

  T Get(int32_t index) const {
    CheckIndex(index);
    return m_items[size_t(index)];
  }
  void Put(int32_t index, const T& item) {
    CheckIndex(index);
    m_items[size_t(index)] = item;
  }

  int32_t IndexOf(const T& item) const {
    for (int32_t i = 0; i < m_count; ++i)
      if (m_items[size_t(i)] == item) return i;
    return -1;
  }

  void Insert(int32_t index, const T& item) {
    if (index < 0 || index > m_count) Error(QStringLiteral("List index out of bounds (%1)"), index);
    if (m_count == m_capacity) Grow();
    std::move_backward(m_items.begin() + index, m_items.begin() + m_count, m_items.begin() + m_count + 1);
    m_items[size_t(index)] = item;
    ++m_count;
  }

  void Move(int32_t curIndex, int32_t newIndex) {
    if (curIndex == newIndex) return;
    if (newIndex < 0 || newIndex >= m_count) Error(QStringLiteral("List index out of bounds (%1)"), newIndex);
    const T item = Get(curIndex);
    Delete(curIndex);
    Insert(newIndex, item);
  }

  int32_t Remove(const T& item) {
    const int32_t index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
  }

  void SetCapacity(int32_t capacity) {
    if (capacity < m_count || capacity > MaxListSize) Error(QStringLiteral("List capacity out of bounds (%1)"), capacity);
    // Growing keeps the vector's own spare room, so that a run of Adds
    // reallocates rarely; only a smaller capacity gives memory back.
    const bool shrinking = capacity < m_capacity;
    m_items.resize(size_t(capacity));
    if (shrinking) m_items.shrink_to_fit();
    m_capacity = capacity;
  }

  // New items are T{} (0 for numbers).
  void SetCount(int32_t count) {
    if (count < 0 || count > MaxListSize) Error(QStringLiteral("List count out of bounds (%1)"), count);
    if (count > m_capacity) SetCapacity(count);
    for (int32_t i = m_count; i < count; ++i) m_items[size_t(i)] = T{};
    for (int32_t i = count; i < m_count; ++i) m_items[size_t(i)] = T{};
    m_count = count;
  }

  void Sort(const TCompare& compare) {
    if (m_count > 1) QuickSort(0, m_count - 1, compare);
  }

 protected:
  // Grows when full: by a quarter above 64 items, by 16 above 8, else by 4.
  virtual void Grow() {
    const int32_t delta = m_capacity > 64 ? m_capacity / 4 : (m_capacity > 8 ? 16 : 4);
    SetCapacity(m_capacity + delta);
  }

  // Raises the list error with the message formatted with the number.
  [[noreturn]] virtual void Error(const QString& message, int32_t data) const {
    throw EListError(message.arg(data));
  }

  void CheckIndex(int32_t index) const {
    if (index < 0 || index >= m_count) [[unlikely]] IndexError(index);
  }
  // Out of line, so that the check itself inlines into every read.
  [[gnu::noinline, gnu::cold]] void IndexError(int32_t index) const {
    Error(QStringLiteral("List index out of bounds (%1)"), index);
  }

 private:
  void QuickSort(int32_t low, int32_t high, const TCompare& compare) {
    int32_t i;
    do {
      i = low;
      int32_t j = high;
      const T pivot = m_items[size_t((low + high) / 2)];
      do {
        while (compare(m_items[size_t(i)], pivot) < 0) ++i;
        while (compare(m_items[size_t(j)], pivot) > 0) --j;
        if (i <= j) {
          std::swap(m_items[size_t(i)], m_items[size_t(j)]);
          ++i;
          --j;
        }
      } while (i <= j);
      if (low < j) QuickSort(low, j, compare);
      low = i;
    } while (i < high);
  }

  std::vector<T> m_items;
  int32_t m_count = 0;
  int32_t m_capacity = 0;
};

using TList = TListT<void*>;

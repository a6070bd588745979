/*
 * Push appends, and both pops share Take, which purges null entries after each removal, so indexes
 * from Push can shift.
 */
#include "foundation/OVStack.h"

int32_t TOVStack::Push(void* item) { return m_list.Add(item); }

void* TOVStack::Take(int32_t index) {
  void* item = m_list.Get(index);
  m_list.Delete(index);
  while (m_list.Remove(nullptr) >= 0) {
  }
  return item;
}

void* TOVStack::PopLast() { return m_list.Count() ? Take(m_list.Count() - 1) : nullptr; }

void* TOVStack::PopFirst() { return m_list.Count() ? Take(0) : nullptr; }

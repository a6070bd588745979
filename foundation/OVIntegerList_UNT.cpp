/*
 * Keeps 32-bit integers in a TListT and converts them to and from variant arrays. Remove and the
 * array import go through the virtual IndexOf and Add, so in a sorted list they use its binary
 * search and drop duplicates.
 */
#include "foundation/OVIntegerList_UNT.h"

namespace {
// Compares instead of subtracting, since a - b can overflow.
int CompareAscending(const int32_t& a, const int32_t& b) { return a < b ? -1 : (a > b ? 1 : 0); }
int CompareDescending(const int32_t& a, const int32_t& b) { return CompareAscending(b, a); }
}  // namespace

int32_t TOVCustomIntegerList::Add(int32_t value) { return m_list.Add(value); }

int32_t TOVCustomIntegerList::IndexOf(int32_t value) const { return m_list.IndexOf(value); }

int32_t TOVCustomIntegerList::Remove(int32_t value) {
  const int32_t index = IndexOf(value);
  if (index >= 0) Delete(index);
  return index;
}

OleVariant TOVCustomIntegerList::GetAsVariantArray() const {
  // An empty list gives the bounds 0 to -1.
  OleVariant values = VarArrayCreate({0, Count() - 1}, varInteger);
  for (int32_t i = 0; i < Count(); ++i) values.PutElement(i, Items(i));
  return values;
}

void TOVCustomIntegerList::SetAsVariantArray(const OleVariant& values) {
  Clear();
  if (VarIsClear(values)) return;
  const int32_t low = VarArrayLowBound(values, 1);
  const int32_t high = VarArrayHighBound(values, 1);
  // Grows once up front; a larger capacity is kept.
  if (high - low + 1 > Capacity()) SetCapacity(high - low + 1);
  for (int32_t i = low; i <= high; ++i) Add(values.GetElement(i).ToInteger());
}

void TOVIntegerList::Sort() { m_list.Sort(CompareAscending); }

void TOVSortedIntegerList::SetAscending(bool ascending) {
  if (ascending == m_ascending) return;
  m_ascending = ascending;
  m_list.Sort(m_ascending ? CompareAscending : CompareDescending);
}

bool TOVSortedIntegerList::Find(int32_t value, int32_t& index) const {
  bool found = false;
  int32_t low = 0;
  int32_t high = Count() - 1;
  while (low <= high) {
    const int32_t mid = (low + high) / 2;
    const int32_t item = m_list.Get(mid);
    // Ascending 2, 5, 9 searched for 6: 5 is smaller, so low becomes 2; 9 is not, so high becomes
    // 1, and index 2 is the insertion point.
    if (m_ascending ? item < value : item > value) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (item == value) {
        found = true;
        // low now exceeds high, which ends the loop with low on the match.
        low = mid;
      }
    }
  }
  index = low;
  return found;
}

int32_t TOVSortedIntegerList::Add(int32_t value) {
  int32_t index = 0;
  if (!Find(value, index)) m_list.Insert(index, value);
  return index;
}

int32_t TOVSortedIntegerList::IndexOf(int32_t value) const {
  int32_t index = 0;
  return Find(value, index) ? index : -1;
}

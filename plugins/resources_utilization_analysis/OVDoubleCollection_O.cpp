/*
 * Places and finds items by a halving search over ascending keys; callers skip the search on an
 * empty collection, since it reads the low end at once.
 */
#include "plugins/resources_utilization_analysis/OVDoubleCollection_O.h"

int TOVDoubleCollection::BinarySearch(int low, int high, double key) const {
  while (true) {
    if (GetItem(low)->Key >= key) return low;
    if (GetItem(high)->Key < key) return high + 1;
    const int mid = low + (high - low) / 2;
    const double midKey = GetItem(mid)->Key;
    if (key == midKey) return mid;
    // Here low's key is below key and high's is not, so mid + 1 never passes high. Keys 1, 3, 5
    // with key 4: mid is 1, result 2.
    if (midKey < key && key <= GetItem(mid + 1)->Key) return mid + 1;
    if (key >= midKey)
      low = mid + 1;
    else
      high = mid;
  }
}

int TOVDoubleCollection::IndexOfKey(double key) const {
  if (Count() == 0) return -1;
  const int i = BinarySearch(0, Count() - 1, key);
  return i < Count() && GetItem(i)->Key == key ? i : -1;
}

TOVDoubleItem* TOVDoubleCollection::FindOrAdd(double key) {
  const int i = IndexOfKey(key);
  if (i >= 0) return GetItem(i);
  return AutoAdd ? AddKey(key) : nullptr;
}

TOVDoubleItem* TOVDoubleCollection::AddKey(double key) {
  const int i = Count() == 0 ? 0 : BinarySearch(0, Count() - 1, key);
  TOVDoubleItem* item = i >= Count() ? static_cast<TOVDoubleItem*>(Add()) : InsertItem(i);
  item->Key = key;
  return item;
}

#pragma once
// Items kept in ascending order of a floating-point key, found and placed by
// a halving search. Keys compare exactly, with no tolerance; equal keys stand
// next to each other. Writing Key or moving an item from outside can break
// the order, which the collection does not restore.

#include "ovdoublecollection_export.h"
#include "platform/vcl/Classes.h"

class OVDOUBLECOLLECTION_EXPORT TOVDoubleItem : public TCollectionItem {
  OV_CLASS(TOVDoubleItem, TCollectionItem)
 public:
  explicit TOVDoubleItem(TCollection* collection) : TCollectionItem(collection) {}
  double Key = 0;
};

class OVDOUBLECOLLECTION_EXPORT TOVDoubleCollection : public TCollection {
  OV_CLASS(TOVDoubleCollection, TCollection)
 public:
  // itemClass: TOVDoubleItem or a class derived from it.
  explicit TOVDoubleCollection(const TCollectionItemClass& itemClass) : TCollection(itemClass) {}

  // The first index in [low, high] whose key is not less than key (high + 1:
  // after the last); in a run of equal keys it may stop inside the run.
  int BinarySearch(int low, int high, double key) const;
  // An index whose key equals key; -1 without one.
  int IndexOfKey(double key) const;
  // The item with an equal key; else a new one when AutoAdd, else nullptr.
  TOVDoubleItem* FindOrAdd(double key);
  // A new item with the key, placed in order, always added.
  TOVDoubleItem* AddKey(double key);
  TOVDoubleItem* GetItem(int index) const { return static_cast<TOVDoubleItem*>(Items(index)); }
  TOVDoubleItem* InsertItem(int index) { return static_cast<TOVDoubleItem*>(Insert(index)); }

  bool AutoAdd = true;
};

#pragma once
// The sourcing profile's small value classes: the user-defined bucket
// periods of the item shown, in the order the server gives them, and the
// item of a sorted double collection that carries a target and a planned
// quantity for its key.

#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/resources_utilization_analysis/OVDoubleCollection_O.h"

// One period, its dates as read, not rounded to days.
class TOVBucketPeriod : public TCollectionItem {
  OV_CLASS(TOVBucketPeriod, TCollectionItem)
 public:
  explicit TOVBucketPeriod(TCollection* collection) : TCollectionItem(collection) {}
  TDateTime StartDate = 0;
  TDateTime EndDate = 0;
};

// Period i is the bucket of the (i + 1)th row of each process's profile data.
class TOVBucketPeriods : public TCollection {
  OV_CLASS(TOVBucketPeriods, TCollection)
 public:
  TOVBucketPeriods() : TCollection(TCollectionItemClass::Of<TOVBucketPeriod>()) {}
  // An empty period at the end.
  TOVBucketPeriod* Add() { return static_cast<TOVBucketPeriod*>(TCollection::Add()); }
  TOVBucketPeriod* Items(int index) const { return static_cast<TOVBucketPeriod*>(TCollection::Items(index)); }
  // nullptr outside 0 .. Count() - 1.
  TOVBucketPeriod* Find(int index) const { return index >= 0 && index < Count() ? Items(index) : nullptr; }
};

class TOVSourcingDoubleItem : public TOVDoubleItem {
  OV_CLASS(TOVSourcingDoubleItem, TOVDoubleItem)
 public:
  explicit TOVSourcingDoubleItem(TCollection* collection) : TOVDoubleItem(collection) {}
  double TargetQty = 0;
  double PlannedQty = 0;
};

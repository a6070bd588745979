/*
 * Maps record ids to a series and a value index, in a collection kept sorted by ascending id. Add
 * asks the binary search for the place and inserts there, and lookups rely on that order, so an
 * item's id must not change once it is in.
 */
#include "charts/OVSeriesIndex_O.h"

QString TOVSeriesIndexItem::SeriesTitle() const {
  return m_series ? m_series->Title() : QStringLiteral("(none)");
}

TOVSeriesIndex::TOVSeriesIndex() : TCollection(TCollectionItemClass::Of<TOVSeriesIndexItem>()) {}

TOVSeriesIndexItem* TOVSeriesIndex::Add(int32_t recordId, TChartSeries* series, int32_t valueIndex) {
  const int position = IndexOf(recordId);
  // A position equal to the count means the id is larger than all others and goes at the end. An
  // id already present is not replaced: the new item goes in front of an equal one.
  TOVSeriesIndexItem* item = position >= Count() ? static_cast<TOVSeriesIndexItem*>(TCollection::Add())
                                                 : Insert(position);
  item->SetRecordId(recordId);
  item->SetSeries(series);
  item->SetValueIndex(valueIndex);
  return item;
}

// Needs valid bounds with low <= high and returns the place where the id is or belongs, up to high
// + 1. For 25 in 10, 20, 30, 40, mid is 1 and its neighbour 30 is large enough, so the result is
// 2.
int TOVSeriesIndex::FindItemPosition(int low, int high, int32_t recordId) const {
  for (;;) {
    if (GetItems(low)->RecordId() >= recordId) return low;
    if (GetItems(high)->RecordId() < recordId) return high + 1;
    const int mid = low + (high - low) / 2;
    const int32_t midId = GetItems(mid)->RecordId();
    if (midId == recordId) return mid;
    // Reading mid + 1 stays within bounds: with low equal to high one of the first two tests has
    // already returned, so mid is below high.
    if (recordId > midId && GetItems(mid + 1)->RecordId() >= recordId) return mid + 1;
    if (recordId < midId)
      high = mid;
    else
      low = mid + 1;
  }
}

int TOVSeriesIndex::IndexOf(int32_t recordId) const {
  return Count() == 0 ? 0 : FindItemPosition(0, Count() - 1, recordId);
}

TOVSeriesIndexItem* TOVSeriesIndex::GetItemsByRecordId(int32_t recordId) const {
  const int position = IndexOf(recordId);
  return position < Count() ? GetItems(position) : nullptr;
}

TOVSeriesIndexItem* TOVSeriesIndex::Insert(int position) {
  return static_cast<TOVSeriesIndexItem*>(TCollection::Insert(position));
}

TOVSeriesIndexItem* TOVSeriesIndex::GetItems(int position) const {
  return static_cast<TOVSeriesIndexItem*>(Items(position));
}

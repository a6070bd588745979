// The sorted double collection: order, lookups and insertions by key.

#include <gtest/gtest.h>

#include "plugins/resources_utilization_analysis/OVDoubleCollection_O.h"

namespace {

// A descendant item class, used to see that the collection makes items of the class it was given.
class TWeightedItem : public TOVDoubleItem {
  OV_CLASS(TWeightedItem, TOVDoubleItem)
 public:
  using TOVDoubleItem::TOVDoubleItem;
  int Weight = 0;
};

// Lists the keys in index order, so one comparison covers order, duplicates and count together.
std::vector<double> Keys(const TOVDoubleCollection& c) {
  std::vector<double> keys;
  for (int i = 0; i < c.Count(); ++i) keys.push_back(c.GetItem(i)->Key);
  return keys;
}

}  // namespace

TEST(OVDoubleCollection, KeysStayInOrderAndLookupsFindExactKeysOnly) {
  TOVDoubleCollection c(TCollectionItemClass::Of<TOVDoubleItem>());
  EXPECT_TRUE(c.AutoAdd);
  EXPECT_EQ(c.IndexOfKey(1.0), -1);  // empty
  for (double key : {3.0, 1.0, 2.0}) c.AddKey(key);
  EXPECT_EQ(Keys(c), (std::vector<double>{1, 2, 3}));

  // The rows run in turn on one collection that already holds 1, 2 and 3. Each expected list
  // builds on the row before, so rows can't be reordered or removed alone.
  const struct {
    const char* name;
    std::function<void()> action;
    std::vector<double> keys;
  } cases[] = {
      {"FindOrAdd twice, one item", [&] { EXPECT_EQ(c.FindOrAdd(2.0), c.FindOrAdd(2.0)); }, {1, 2, 3}},
      {"AddKey twice, two adjacent items",
       [&] {
         // Both indexes are read after the second insertion, and the check takes the absolute
         // difference, so the new item may land on either side of the first.
         TOVDoubleItem* first = c.AddKey(2.0);
         TOVDoubleItem* second = c.AddKey(2.0);
         EXPECT_NE(first, second);
         EXPECT_EQ(std::abs(first->Index() - second->Index()), 1);
       },
       {1, 2, 2, 2, 3}},
      {"smaller than all goes first", [&] { EXPECT_EQ(c.AddKey(0.5)->Index(), 0); }, {0.5, 1, 2, 2, 2, 3}},
      {"larger than all is appended", [&] { EXPECT_EQ(c.AddKey(9.0)->Index(), 6); }, {0.5, 1, 2, 2, 2, 3, 9}},
      {"FindOrAdd of a missing key places it", [&] { EXPECT_EQ(c.FindOrAdd(2.5)->Index(), 5); },
       {0.5, 1, 2, 2, 2, 2.5, 3, 9}},
  };
  for (const auto& step : cases) {
    SCOPED_TRACE(step.name);
    step.action();
    EXPECT_EQ(Keys(c), step.keys);
  }
  // A key one bit away is another key.
  c.AddKey(0.3);
  // In doubles 0.1 + 0.2 is slightly more than 0.3, so the lookup compares keys without a
  // tolerance.
  EXPECT_EQ(c.IndexOfKey(0.1 + 0.2), -1);
  EXPECT_GE(c.IndexOfKey(0.3), 0);
  // A key above the largest, 9, gives the position one past the last index, where it would be
  // inserted, and not -1 as IndexOfKey does.
  EXPECT_EQ(c.BinarySearch(0, c.Count() - 1, 100.0), c.Count());
}

TEST(OVDoubleCollection, WithoutAutoAddAMissingKeyGivesNilAndChangesNothing) {
  TOVDoubleCollection c(TCollectionItemClass::Of<TWeightedItem>());
  EXPECT_EQ(c.FindOrAdd(4.0)->Key, 4.0);  // empty: appends the first
  ASSERT_TRUE(dynamic_cast<TWeightedItem*>(c.GetItem(0)));
  // From here a missing key is not added, while a key already present is still found.
  c.AutoAdd = false;
  EXPECT_EQ(c.FindOrAdd(5.0), nullptr);
  EXPECT_EQ(Keys(c), (std::vector<double>{4}));
  EXPECT_EQ(c.FindOrAdd(4.0), c.GetItem(0));
}

/*
 * Makes the units and categories first, then the weekly profiles of the storage and transport
 * resources, then the unit conversions of the items. The list of weeks is read once and handed to
 * each profile. WeekBuckets and MakeWeeklyCapacityProfile are open to other steps too, which can
 * add a profile in the same way. The WEEK bucket type, its periods and the resources have to exist
 * before.
 */
#include "orvane/demo/DemoCapacity.h"

#include <set>
#include <vector>

#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

std::vector<int32_t> WeekBuckets(Writer& w) {
  std::vector<int32_t> weeks;
  const int32_t weekly = w.Find("BOBucketType", {{"code", "WEEK"}});
  w.ForEach("BOBucketPeriod", {"bucketTypeP"}, [&](int32_t id, const OAField* v) {
    if (v[0].value.asInt == weekly) weeks.push_back(id);
  });
  return weeks;
}

// Creates the profile first, since its capacities refer to its id. An empty list of weeks leaves a
// profile without capacities.
int32_t MakeWeeklyCapacityProfile(Writer& w, const std::vector<int32_t>& weeks, int32_t resource, int32_t uom,
                                  int32_t category, double cost, double perWeek) {
  const int32_t id = w.Create("BOCapacityProfile", Values()
                                                       .Ref("capacityResourceP", resource)
                                                       .Ref("capacityUOMP", uom)
                                                       .Ref("capacityCategoryP", category)
                                                       .Cur("cost", cost));
  for (int32_t week : weeks)
    w.Create("BOCapacity",
             Values().Ref("capacityProfileP", id).Ref("bucketPeriodP", week).Dbl("minCapacity", 0).Dbl("maxCapacity", perWeek));
  return id;
}

void MakeCapacityProfiles(Writer& w) {
  const int32_t pallet = w.Create("BOCapacityUOM", Values().Str("code", "PALLET").Str("description", "Pallet places"));
  const int32_t volume = w.Create("BOCapacityUOM", Values().Str("code", "M3").Str("description", "Cubic metres"));
  const int32_t own = w.Create("BOCapacityCategory", Values().Str("code", "OWN").Str("description", "Own capacity"));
  const int32_t rented = w.Create("BOCapacityCategory", Values().Str("code", "RENTED").Str("description", "Rented capacity"));
  const int32_t overflow = w.Create("BOCapacityCategory", Values().Str("code", "OVERFLOW").Str("description", "Any more, at a price"));

  const std::vector<int32_t> weeks = WeekBuckets(w);
  auto profile = [&](int32_t resource, int32_t uom, int32_t category, double cost, double perWeek) {
    MakeWeeklyCapacityProfile(w, weeks, resource, uom, category, cost, perWeek);
  };
  // A set, so an item that is both stored and shipped gets its two conversions once, and the items
  // are taken in the order of their ids.
  std::set<int32_t> items;
  // The pass needs only the ids; the code is not read.
  w.ForEach("BOStorageResource", {"code"}, [&](int32_t id, const OAField*) {
    profile(id, pallet, own, 1, 400);
    profile(id, pallet, rented, 3, 150);
    profile(id, pallet, overflow, 10, -1);
    profile(id, volume, own, 1, 800);
  });
  w.ForEach("BOTransportResource", {"code"}, [&](int32_t id, const OAField*) {
    profile(id, pallet, own, 2, 60);
    profile(id, pallet, rented, 5, 30);
  });
  // Twenty units to a pallet, fifty to a cubic metre.
  w.ForEach("BOWarehouseItem", {"storageResourceP"}, [&](int32_t id, const OAField* v) {
    // Here the row itself is the item, whereas a distribution order below refers to it.
    if (v[0].value.asInt > 0) items.insert(id);
  });
  w.ForEach("BODistributionOrder", {"warehouseItemP"}, [&](int32_t, const OAField* v) {
    if (v[0].value.asInt > 0) items.insert(v[0].value.asInt);
  });
  for (int32_t item : items) {
    // The multiplier turns item units into capacity units: 200 units take 200 x 0.05 = 10 pallet
    // places and 200 x 0.02 = 4 cubic metres.
    w.Create("BOCapacityUOMConversion", Values().Ref("warehouseItemP", item).Ref("capacityUOMP", pallet).Dbl("multiplier", 0.05));
    w.Create("BOCapacityUOMConversion", Values().Ref("warehouseItemP", item).Ref("capacityUOMP", volume).Dbl("multiplier", 0.02));
  }
}

}  // namespace orvane::demo

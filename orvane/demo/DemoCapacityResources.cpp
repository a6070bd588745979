/*
 * Collects the storage and transport resources, builds one list of ids and fields for each
 * attribute and writes each list with a single Set. The WEEK bucket type and the PALLET unit are
 * looked up by code, so the steps that make them have to run before. The storage resource without
 * profiles is created last and therefore appears in none of the lists.
 */
#include "orvane/demo/DemoCapacityResources.h"

#include <map>
#include <vector>

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

namespace {

OAField EnumField(int32_t value) {
  OAField f{};
  f.type = OA_TYPE_ENUMERATED;
  f.value.asInt = value;
  return f;
}

OAField DurationField(int32_t seconds) {
  OAField f{};
  f.type = OA_TYPE_DURATION;
  f.value.asInt = seconds;
  return f;
}

}  // namespace

void MakeCapacityResourceDetails(Writer& w) {
  const int32_t weekly = w.Find("BOBucketType", {{"code", "WEEK"}});
  const int32_t pallet = w.Find("BOCapacityUOM", {{"code", "PALLET"}});
  struct Storage {
    int32_t id, warehouse;
  };
  std::vector<Storage> storages;
  w.ForEach("BOStorageResource", {"toWarehouseP"},
            [&](int32_t id, const OAField* v) { storages.push_back({id, v[0].value.asInt}); });
  std::vector<int32_t> transports;
  w.ForEach("BOTransportResource", {"code"}, [&](int32_t id, const OAField*) { transports.push_back(id); });
  // Without a storage resource, the bucket type or the unit nothing is written, the transport
  // resources' series included.
  if (storages.empty() || weekly <= 0 || pallet <= 0) return;

  std::vector<std::pair<int32_t, OAField>> series, costing, constraint, fence, defaults;
  // The constraint types in turn, the time-fenced ones with a fence of two days.
  for (size_t i = 0; i < storages.size(); ++i) {
    const Storage& s = storages[i];
    // Four storage resources give the first three a series; a single one gets none.
    if (i + 1 < storages.size()) series.emplace_back(s.id, ReferenceField(weekly));  // the last one has none
    costing.emplace_back(s.id, ReferenceField(pallet));
    // The types run 1, 2, 3, 1 and so on, so the third, sixth and ninth resource get a fence, 2 x
    // 86400 = 172800 seconds.
    const int32_t type = int32_t(i % 3) + 1;
    constraint.emplace_back(s.id, EnumField(type));
    if (type == 3) fence.emplace_back(s.id, DurationField(2 * 86400));
  }
  // Every other warehouse has its first storage resource as default storage.
  std::map<int32_t, int32_t> firstOfWarehouse;
  // try_emplace keeps the entry already there, so the first resource read for a warehouse stays.
  for (const Storage& s : storages) firstOfWarehouse.try_emplace(s.warehouse, s.id);
  bool every = true;
  for (const auto& [warehouse, storage] : firstOfWarehouse) {
    // The turn changes for each entry of the map, also for one whose warehouse id is not positive
    // and which gets no default.
    if (every && warehouse > 0) defaults.emplace_back(storage, ReferenceField(warehouse));
    every = !every;
  }
  w.Set("BOStorageResource", "bucketTypeP", series);
  w.Set("BOStorageResource", "capacityUOMCostingDefaultP", costing);
  w.Set("BOStorageResource", "constraintType", constraint);
  w.Set("BOStorageResource", "constraintTimeFence", fence);
  w.Set("BOStorageResource", "defaultWarehouseP", defaults);
  std::vector<std::pair<int32_t, OAField>> transportSeries;
  for (int32_t id : transports) transportSeries.emplace_back(id, ReferenceField(weekly));
  w.Set("BOTransportResource", "bucketTypeP", transportSeries);

  // A storage resource of the first warehouse without profiles, storing one of its items.
  const int32_t warehouse = storages.front().warehouse;
  const int32_t bare = w.Create("BOStorageResource", Values()
                                                         .Str("code", "NOPROFILE-STORE")
                                                         .Str("description", "Storage without capacity profiles")
                                                         .Ref("toWarehouseP", warehouse)
                                                         .Ref("bucketTypeP", weekly));
  int32_t item = -1;
  w.ForEach("BOWarehouseSKUItem", {"warehouseP"}, [&](int32_t id, const OAField* v) {
    // The pass goes on after the first match, and the test on item keeps that match.
    if (item < 0 && v[0].value.asInt == warehouse) item = id;
  });
  // Takes the item out of the storage resource it may have had; with no item in the warehouse the
  // new resource stays empty.
  if (item > 0) w.Set("BOWarehouseSKUItem", "storageResourceP", {{item, ReferenceField(bare)}});
}

}  // namespace orvane::demo

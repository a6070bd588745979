#pragma once
// The load of storage and transport resources per day, per capacity unit of
// measure and per capacity category.
//
// - A resource's UOMs and categories are those of its capacity profiles.
//   A profile's capacity on a day is the maxCapacity of its BOCapacity whose
//   bucket period covers the day's start: -1 (any negative) infinite, none 0.
// - A UOM's total capacity sums its profiles' (-1 when one is infinite); its
//   min-cost capacity sums those of its cheapest profiles with capacity that day.
// - Used, storage: the projected stock at the day's end of the items stored
//   in it (storageResourceP; stock below zero takes no room); transport: the
//   distribution orders shipped that day from its from-warehouse to its
//   to-warehouse (the lowest-id resource of the pair takes them). Quantities
//   go into a UOM by the item's BOCapacityUOMConversion; an item without one
//   does not count in it. Finite capacity mode reads planned dates, infinite
//   due dates.
// - The use fills the categories cheapest first; what exceeds them all stays
//   on the last.

#include <map>
#include <vector>

#include "orvane/server/planning/ResourceLoad.h"

namespace orvane::planning {

// Warehouse roles as the clients send them, one per warehouse asked for.
enum : qint64 { kFromWarehouse = 0, kToWarehouse = 1, kAnyWarehouse = 2 };
enum : int32_t { kBadCapacityObject = 4171, kBadWarehouseRole = 4172 };

struct CapacityLoadRequest {
  bool transport = false;
  qint64 start = 0, end = 0;
  std::vector<int32_t> objects;  // sites, warehouses, storage or transport resources
  std::vector<qint64> roles;     // of the warehouses, in order
  qint64 mode = kFiniteCapacityMode;
};

struct CapacityResources {
  int32_t fault = 0;  // else the reason
  std::vector<int32_t> resources;  // in the order asked, each once
};
CapacityResources CapacityResourcesOf(PlanView& plan, const CapacityLoadRequest& request);

// One day of a UOM of a resource: total and min-cost capacity (-1 infinite)
// and the use, as the service below reports them.
struct CapacityDay {
  double total = 0, minCost = 0, used = 0;
};
using CapacityUomDays = std::map<int32_t, std::vector<CapacityDay>>;  // by UOM, per day

// The days of each resource (storage, or transport with transport), by id,
// over whole days from the start's day; finite capacity mode reads planned
// dates. A resource without profiles has no UOM.
std::map<int32_t, CapacityUomDays> CapacityLoads(PlanView& plan, const std::vector<int32_t>& resources, bool transport,
                                                 qint64 start, qint64 end, qint64 mode);

// 0 when the request fits, else the reason.
int32_t CapacityLoadFault(PlanView& plan, const CapacityLoadRequest& request);

// "Capacity Resource Utilization Metrics": a BOPAECapacityRscUtilization;
// per resource a BOPAECapacityResource, per UOM a BOPAECapacityUOM with a
// BOPAECapacityUtilData per day (also the resource's through the same
// index), and per category of the UOM a BOPAECapacityCategory with a
// BOPAECapacityAvailable per day. Its id.
int32_t CapacityResourceUtilization(PlanView& plan, const CapacityLoadRequest& request);

ServiceRoutine CapacityLoadService();

}  // namespace orvane::planning

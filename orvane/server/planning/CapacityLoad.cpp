// "Capacity Resource Utilization Metrics": storage and transport loads.
//
// - "Capacity Resource Utilization Metrics" (`CapacityLoad.h`): storage or transport resources (argument 0) from
//   sites (`parentSiteP`), warehouses by role (storage: `toWarehouseP`; transport: 0 from, 1 to, 2 either) or
//   directly, in the order asked, each once. UOMs and categories are those of the resource's `BOCapacityProfile`s;
//   a day's capacity is the `maxCapacity` of the profile's `BOCapacity` whose bucket period holds the day's start
//   (−1 infinite, none 0); the UOM's total sums them (−1 if one is infinite), min-cost sums the cheapest profiles
//   with capacity that day. Use: storage, the items' (`storageResourceP`) projected stock at the day's end (not
//   below 0; finite mode planned dates, infinite due dates); transport, the distribution orders leaving its
//   from-warehouse for its to-warehouse that day (planned or due start, else end less `transferTime`; the lowest-id
//   resource of a warehouse pair takes them), both × `BOCapacityUOMConversion.multiplier` (the receiving item's,
//   else the sending one's; an item without one counts nothing). The use fills the categories cheapest first, the
//   excess stays on the last. Day rows (`BOPAECapacityUtilData`) hang under the UOM row and under the resource row
//   (the same index name on both). Refusals: 2900, 2901, 4171 (an object of another kind, or none), 4172 (a
//   warehouse without role 0/1/2).
// - Classes 1200-1204: `BOCapacityUOM`, `BOCapacityCategory`, `BOCapacityProfile` (cost, resource, category, UOM),
//   `BOCapacity` (bucket period, profile, min/max), `BOCapacityUOMConversion` (item, UOM, multiplier); answers
//   1205-1216 (`transient`). Demo (`DemoCapacity`): UOMs PALLET and M3, categories OWN, RENTED, OVERFLOW; each
//   storage resource 400 own, 150 rented and unlimited overflow pallets and 800 m³ a week, each transport resource
//   60 own and 30 rented pallets a week; 20 units to a pallet, 50 to a m³ for every stored or shipped item. The
//   last transport resource also has 120 own m³ and unlimited overflow pallets a week
//   (`MakeWeeklyCapacityProfile`).

#include "orvane/server/planning/CapacityLoad.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/planning/Projection.h"

namespace orvane::planning {

namespace {

constexpr double kInfinite = -1;

// Quantities per UOM per day.
using UomDays = std::map<int32_t, std::vector<double>>;

struct Profile {
  int32_t id = 0, category = 0;
  double cost = 0;
  std::vector<double> capacity;  // per day, -1 infinite
};

// The multiplier of each item's quantities into each UOM, read once.
class Conversions {
 public:
  explicit Conversions(PlanView& plan) {
    for (const Row& c : plan.ReadExtent("BOCapacityUOMConversion"))
      m_of[PlanView::Ref(c, "warehouseItemP")].emplace(PlanView::Ref(c, "capacityUOMP"), PlanView::Dbl(c, "multiplier"));
  }
  const std::map<int32_t, double>& Of(int32_t item) const {
    static const std::map<int32_t, double> kNone;
    const auto it = m_of.find(item);
    return it == m_of.end() ? kNone : it->second;
  }

 private:
  std::map<int32_t, std::map<int32_t, double>> m_of;
};

void AddInto(UomDays& used, const std::map<int32_t, double>& multipliers, size_t days, size_t day, double quantity) {
  for (const auto& [uom, multiplier] : multipliers) {
    std::vector<double>& v = used[uom];
    v.resize(days, 0.0);
    v[day] += quantity * multiplier;
  }
}

// The projected stock of the items stored in the resource.
UomDays StorageUse(PlanView& plan, const Conversions& conversions, int32_t resource, const ProjectionRange& range,
                   std::optional<qint64> lastOnHandUpdate) {
  UomDays used;
  const size_t days = range.Days();
  for (int32_t item : plan.Find("BOWarehouseItem", "storageResourceP", resource)) {
    const std::map<int32_t, double>& multipliers = conversions.Of(item);
    if (multipliers.empty()) continue;
    const ItemProjection p = ProjectItem(plan, item, range, lastOnHandUpdate);
    for (size_t d = 0; d < days && d < p.days.size(); ++d) AddInto(used, multipliers, days, d, std::max(0.0, p.days[d].inventory));
  }
  return used;
}

// The distribution orders each transport resource ships, by day.
class Shipments {
 public:
  Shipments(PlanView& plan, const Conversions& conversions, const ProjectionRange& range) {
    std::map<std::pair<int32_t, int32_t>, int32_t> byWarehouses;  // lowest id first
    for (const Row& t : plan.ReadExtent("BOTransportResource"))
      byWarehouses.try_emplace({PlanView::Ref(t, "fromWarehouseP"), PlanView::Ref(t, "toWarehouseP")}, t.id);
    std::map<int32_t, int32_t> warehouseOf;
    auto warehouse = [&](int32_t item) {
      auto [it, made] = warehouseOf.try_emplace(item, -1);
      if (made)
        if (const std::optional<Row> w = plan.Read(item, &plan.Class("BOWarehouseItem"))) it->second = PlanView::Ref(*w, "warehouseP");
      return it->second;
    };
    const qint64 first = range.FirstDay();
    const size_t days = range.Days();
    const bool planned = range.mode == kPlannedDates;
    for (const Row& o : plan.ReadExtent("BODistributionOrder")) {
      const int32_t to = PlanView::Ref(o, "warehouseItemP"), from = PlanView::Ref(o, "warehouseItemDistributionOriginP");
      const auto resource = byWarehouses.find({warehouse(from), warehouse(to)});
      if (resource == byWarehouses.end()) continue;
      // Shipped at its start, else its end less the transfer time.
      const qint64 end = PlanView::Int(o, planned ? "plannedEndDate" : "dueDate");
      const qint64 ship = PlanView::Int(o, planned ? "plannedStartDate" : "dueStartDate", end - PlanView::Int(o, "transferTime"));
      if (ship < first || ship >= first + qint64(days) * kDay) continue;
      const std::map<int32_t, double>& own = conversions.Of(to);
      AddInto(m_used[resource->second], own.empty() ? conversions.Of(from) : own, days, size_t((ship - first) / kDay),
              PlanView::Dbl(o, "quantity"));
    }
  }
  UomDays Of(int32_t resource) const {
    const auto it = m_used.find(resource);
    return it == m_used.end() ? UomDays{} : it->second;
  }

 private:
  std::map<int32_t, UomDays> m_used;
};

// The resource's profiles by UOM, cheapest first, with their daily capacities.
std::map<int32_t, std::vector<Profile>> ProfilesOf(PlanView& plan, int32_t resource, qint64 first, size_t days) {
  std::map<int32_t, std::vector<Profile>> out;
  const ClassDef& periods = plan.Class("BOBucketPeriod");
  for (int32_t id : plan.Find("BOCapacityProfile", "capacityResourceP", resource)) {
    const std::optional<Row> p = plan.Read(id);
    if (!p) continue;
    Profile profile{id, PlanView::Ref(*p, "capacityCategoryP"), PlanView::Dbl(*p, "cost"), std::vector<double>(days, 0.0)};
    std::vector<bool> set(days, false);
    for (int32_t c : plan.Find("BOCapacity", "capacityProfileP", id)) {
      const std::optional<Row> capacity = plan.Read(c);
      const std::optional<Row> period = capacity ? plan.Read(PlanView::Ref(*capacity, "bucketPeriodP"), &periods) : std::nullopt;
      if (!period) continue;
      const qint64 from = PlanView::Int(*period, "startDate"), to = PlanView::Int(*period, "endDate");
      const double max = PlanView::Dbl(*capacity, "maxCapacity");
      for (size_t d = 0; d < days; ++d) {
        const qint64 day = first + qint64(d) * kDay;
        if (!set[d] && from <= day && day < to) {
          profile.capacity[d] = max < 0 ? kInfinite : max;
          set[d] = true;
        }
      }
    }
    out[PlanView::Ref(*p, "capacityUOMP")].push_back(std::move(profile));
  }
  for (auto& [uom, profiles] : out)
    std::sort(profiles.begin(), profiles.end(),
              [](const Profile& a, const Profile& b) { return std::tie(a.cost, a.id) < std::tie(b.cost, b.id); });
  return out;
}

double Sum(double a, double b) { return a == kInfinite || b == kInfinite ? kInfinite : a + b; }

// A day's total capacity and that of the cheapest profiles with capacity.
std::pair<double, double> DayCapacity(const std::vector<Profile>& ofUom, size_t d) {
  double total = 0, cheapest = 0;
  std::optional<double> minCost;
  for (const Profile& p : ofUom) {
    total = Sum(total, p.capacity[d]);
    if (p.capacity[d] == 0 || (minCost && p.cost > *minCost)) continue;
    minCost = p.cost;
    cheapest = Sum(cheapest, p.capacity[d]);
  }
  return {total, cheapest};
}

ProjectionRange RangeOf(qint64 start, qint64 end, qint64 mode) {
  return {start, end, mode == kFiniteCapacityMode ? kPlannedDates : kDueDates, false, false};
}

void AddResources(PlanView& plan, const char* cls, const char* field, int32_t value, std::vector<int32_t>& out) {
  for (int32_t id : plan.Find(cls, field, value)) out.push_back(id);
}

}  // namespace

CapacityResources CapacityResourcesOf(PlanView& plan, const CapacityLoadRequest& request) {
  const char* kind = request.transport ? "BOTransportResource" : "BOStorageResource";
  CapacityResources out;
  std::set<int32_t> seen;
  size_t role = 0;
  for (int32_t id : request.objects) {
    std::vector<int32_t> found;
    if (plan.IsA(id, "BOSite")) {
      AddResources(plan, kind, "parentSiteP", id, found);
    } else if (plan.IsA(id, "BOWarehouse")) {
      const qint64 r = role < request.roles.size() ? request.roles[role] : -1;
      ++role;
      if (r != kFromWarehouse && r != kToWarehouse && r != kAnyWarehouse) return {kBadWarehouseRole, {}};
      if (!request.transport || r != kFromWarehouse) AddResources(plan, kind, "toWarehouseP", id, found);
      if (request.transport && r != kToWarehouse) AddResources(plan, kind, "fromWarehouseP", id, found);
      std::sort(found.begin(), found.end());
    } else if (plan.IsA(id, kind)) {
      found.push_back(id);
    } else {
      return {kBadCapacityObject, {}};
    }
    for (int32_t r : found)
      if (seen.insert(r).second) out.resources.push_back(r);
  }
  return out;
}

std::map<int32_t, CapacityUomDays> CapacityLoads(PlanView& plan, const std::vector<int32_t>& resources, bool transport,
                                                 qint64 start, qint64 end, qint64 mode) {
  const ProjectionRange range = RangeOf(start, end, mode);
  const qint64 first = range.FirstDay();
  const size_t days = range.Days();
  const Conversions conversions(plan);
  const std::optional<qint64> lastOnHandUpdate = plan.LastOnHandUpdate();
  std::optional<Shipments> shipments;
  if (transport) shipments.emplace(plan, conversions, range);
  std::map<int32_t, CapacityUomDays> out;
  for (int32_t resource : resources) {
    CapacityUomDays& own = out[resource];
    const std::map<int32_t, std::vector<Profile>> profiles = ProfilesOf(plan, resource, first, days);
    if (profiles.empty()) continue;
    const UomDays used =
        shipments ? shipments->Of(resource) : StorageUse(plan, conversions, resource, range, lastOnHandUpdate);
    for (const auto& [uom, ofUom] : profiles) {
      const auto use = used.find(uom);
      std::vector<CapacityDay>& v = own[uom];
      v.resize(days);
      for (size_t d = 0; d < days; ++d) {
        const auto [total, cheapest] = DayCapacity(ofUom, d);
        v[d] = {total, cheapest, use == used.end() ? 0.0 : use->second[d]};
      }
    }
  }
  return out;
}

int32_t CapacityLoadFault(PlanView& plan, const CapacityLoadRequest& request) {
  if (request.end <= request.start) return kLoadBadHorizon;
  if (request.mode != kInfiniteCapacityMode && request.mode != kFiniteCapacityMode) return kBadCapacityMode;
  if (request.objects.empty()) return kBadCapacityObject;
  return CapacityResourcesOf(plan, request).fault;
}

int32_t CapacityResourceUtilization(PlanView& plan, const CapacityLoadRequest& request) {
  const ProjectionRange range = RangeOf(request.start, request.end, request.mode);
  const qint64 first = range.FirstDay();
  const size_t days = range.Days();
  const Conversions conversions(plan);
  const std::optional<qint64> lastOnHandUpdate = plan.LastOnHandUpdate();
  std::optional<Shipments> shipments;
  if (request.transport) shipments.emplace(plan, conversions, range);

  const int32_t top = plan.Create("BOPAECapacityRscUtilization", {{"isTransport", request.transport},
                                                                   {"startDate", request.start},
                                                                   {"endDate", request.end},
                                                                   {"capacityMode", request.mode}});
  for (int32_t resource : CapacityResourcesOf(plan, request).resources) {
    const int32_t resourceRow =
        plan.Create("BOPAECapacityResource", {{"PAECapacityRscUtilizationP", top}, {"capacityResourceP", resource}});
    const std::map<int32_t, std::vector<Profile>> profiles = ProfilesOf(plan, resource, first, days);
    if (profiles.empty()) continue;
    const UomDays used =
        shipments ? shipments->Of(resource) : StorageUse(plan, conversions, resource, range, lastOnHandUpdate);
    for (const auto& [uom, ofUom] : profiles) {
      const int32_t uomRow = plan.Create("BOPAECapacityUOM", {{"PAECapacityResourceP", resourceRow}, {"capacityUOMP", uom}});
      const auto use = used.find(uom);
      std::vector<int32_t> dayRows(days);
      std::vector<std::vector<double>> fill(ofUom.size(), std::vector<double>(days, 0.0));
      for (size_t d = 0; d < days; ++d) {
        const auto [total, cheapest] = DayCapacity(ofUom, d);
        const double dayUse = use == used.end() ? 0.0 : use->second[d];
        // Cheapest first; the excess on the last.
        double left = dayUse;
        for (size_t k = 0; k < ofUom.size(); ++k) {
          const double capacity = ofUom[k].capacity[d];
          fill[k][d] = k + 1 == ofUom.size() || capacity == kInfinite ? left : std::min(left, capacity);
          left -= fill[k][d];
        }
        dayRows[d] = plan.Create("BOPAECapacityUtilData", {{"PAECapacityResourceP", resourceRow},
                                                           {"PAECapacityUOMP", uomRow},
                                                           {"startDate", first + qint64(d) * kDay},
                                                           {"totalCapacityAvailable", total},
                                                           {"minCostCapacityAvailable", cheapest},
                                                           {"totalCapacityUsed", dayUse}});
      }
      for (size_t k = 0; k < ofUom.size(); ++k) {
        const int32_t categoryRow = plan.Create(
            "BOPAECapacityCategory",
            {{"PAECapacityUOMP", uomRow}, {"capacityCategoryP", ofUom[k].category}, {"cost", ofUom[k].cost}});
        for (size_t d = 0; d < days; ++d)
          plan.Create("BOPAECapacityAvailable", {{"PAECapacityCategoryP", categoryRow},
                                                 {"PAECapacityUtilDataP", dayRows[d]},
                                                 {"capacityAvailable", ofUom[k].capacity[d]},
                                                 {"capacityUsed", fill[k][d]}});
      }
    }
  }
  return top;
}

namespace {

CapacityLoadRequest CapacityRequest(const ServiceArguments& a) {
  CapacityLoadRequest r;
  r.transport = !a[0].value.isNull() && a[0].value.toBool();
  r.start = a[1].value.toLongLong();
  r.end = a[2].value.toLongLong();
  for (const QVariant& v : a[3].elements) r.objects.push_back(int32_t(v.toLongLong()));
  for (const QVariant& v : a[4].elements) r.roles.push_back(v.toLongLong());
  r.mode = a[5].value.toLongLong();
  return r;
}

}  // namespace

ServiceRoutine CapacityLoadService() {
  auto arg = [](const char* name, int32_t type, bool mandatory = true, bool list = false) {
    return ArgumentDef{QString::fromLatin1(name), mandatory, type, list};
  };
  return CheckedRoutine(
      "Capacity Resource Utilization Metrics",
      {arg("Transport", OA_TYPE_BOOLEAN), arg("Start", OA_TYPE_DATE_TIME), arg("End", OA_TYPE_DATE_TIME),
       arg("Objects", OA_TYPE_RECORD_ID, false, true), arg("Warehouse roles", OA_TYPE_INTEGER, false, true),
       arg("Capacity mode", OA_TYPE_INTEGER)},
      false, OA_TYPE_RECORD_ID, "Capacity load computed.",
      [](PlanView& plan, const ServiceArguments& a) { return CapacityLoadFault(plan, CapacityRequest(a)); },
      [](PlanView& plan, const ServiceArguments& a) { return qint64(CapacityResourceUtilization(plan, CapacityRequest(a))); });
}

}  // namespace orvane::planning

#pragma once
// Inventory projection: per warehouse item and day, its demand and supply by
// kind, the inventory at the day's end (on hand + supply - demand), the
// target (safety stock), the ATP of Atp.h, work in process and in transit,
// and how many later days of demand the inventory covers. Dates follow the
// mode: planned dates, due dates, or due dates for demand and planned dates
// for supply. A forecast counts less the customer order lines of its week.
// The master plan, available inventory and inventory value answers are
// made from it.

#include <array>
#include <optional>
#include <vector>

#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

// Transaction types by figure.
enum : qint64 {
  kProducedSupplyType = 1, kConsumedDemandType = 2, kPurchasedSupplyType = 3, kDistributedSupplyType = 4,
  kCustomerOrderLineType = 5, kDistributedDemandType = 6, kIncreasedSupplyType = 9, kDecreasedDemandType = 10,
  kSupplyForSubstitutionType = 13, kDemandForSubstitutionType = 14
};

// Which dates place the transactions.
enum : qint64 { kPlannedDates = 0, kDueDates = 1, kDueDemandPlannedSupply = 2 };

// The figures of a day summed by kind.
enum Figure : size_t {
  kOriginalForecast, kUnconsumedForecast, kCustomerOrderLines, kConsumedDemand, kDistributedDemand,
  kDecreasedDemand, kDemandForSubstitution, kProducedSupply, kPurchasedSupply, kDistributedSupply,
  kIncreasedSupply, kSupplyForSubstitution, kFigureCount
};

struct DayFigures {
  std::array<double, kFigureCount> figure{};
  double inventory = 0, minLevel = 0, atp = 0, wip = 0, inTransit = 0;
  double coverage = 0;  // days; -1 when the inventory covers all later demand

  // The demand that leaves the inventory (forecasts only as far as unconsumed).
  double Demand() const;
  double Supply() const;
  // Every quantity times the factor (the ATP's -1 stays).
  void Scale(double factor);
  // Adds another's figures; an unconstrained ATP (-1) on either side stays -1.
  void Add(const DayFigures& other);
};

struct ItemProjection {
  int32_t warehouseItem = 0;
  double onHand = 0, standardCost = 0;
  DayFigures before;             // the time before the first day
  std::vector<DayFigures> days;  // from the day of start up to end
};

struct ProjectionRange {
  qint64 start = 0, end = 0;  // end after start
  qint64 mode = kPlannedDates;
  bool withWip = true;  // else no work in process or in transit
  bool withAtp = true;  // else every ATP 0

  qint64 FirstDay() const { return DayStart(start); }
  size_t Days() const;
};

ItemProjection ProjectItem(PlanView& plan, int32_t warehouseItem, const ProjectionRange& range,
                           std::optional<qint64> lastOnHandUpdate);

// A day number since 1899-12-30 as seconds since 1970 (UTC).
inline qint64 FromDayNumber(qint64 day) { return (day - 25569) * kDay; }

// The warehouse items the answers sum, none when the object is not of a
// kind the answer takes. Master plan: a warehouse SKU item or family (a
// family's members with family), a SKU item or item family (their warehouse
// items), a buyer/planner's; derived-from adds the project SKU items of the
// same item and warehouse. Available inventory: a warehouse item itself, an
// item's warehouse items. Inventory value: also sites, site groups,
// warehouses, buyers/planners and planning groups.
std::vector<int32_t> MasterPlanItems(PlanView& plan, int32_t object, bool family, bool derivedFrom);
std::vector<int32_t> InventoryItems(PlanView& plan, int32_t object);
std::vector<int32_t> ValueItems(PlanView& plan, int32_t object);

// "Constrained Master Plan Metrics": the answer's record id; a row for the
// time before the start (no date), then one per day.
int32_t ConstrainedMasterPlan(PlanView& plan, int32_t object, const ProjectionRange& range, bool values, bool family,
                              bool derivedFrom);
// "Available Inventory Metrics": the answer with a row per warehouse item and its days.
int32_t AvailableInventory(PlanView& plan, int32_t object, const ProjectionRange& range);
// "Inventory Value Metrics": the answer with a row on the first day and on
// each day the value of the inventory, the work in process or in transit changes.
int32_t InventoryValue(PlanView& plan, int32_t object, qint64 start, qint64 end);

}  // namespace orvane::planning

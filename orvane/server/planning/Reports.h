#pragma once
// The report services: the bill of material explosion, where-used, material
// shortages, and the excess inventory and lateness of the plan compared with
// a scenario. Each reads the plan as the caller's transaction sees it (the
// compared scenario on a view of its own) and writes a transient answer into
// the caller's transaction.

#include <memory>
#include <optional>

#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

struct ExplosionRequest {
  int32_t item = -1, process = -1;
  double quantity = 0;
  qint64 date = 0;
  bool allLevels = true;
};
// The request fits: the item (a warehouse item, or the item of one) is the
// process's, a manufacturing process, and the quantity above 0.
bool ExplosionFits(PlanView& plan, const ExplosionRequest& r);
// "BOM Explosion Metrics": the answer's record id; rows depth first, the item on level 1.
int32_t BomExplosion(PlanView& plan, const ExplosionRequest& r);

// The warehouse items of an item (itself for a warehouse item); none for another object.
std::vector<int32_t> WarehouseItemsOf(PlanView& plan, int32_t item);
// "Where Used Metrics": a row per warehouse item of the item, under it a row per BOM item consuming it.
int32_t WhereUsed(PlanView& plan, int32_t item);

struct ShortageRequest {
  qint64 start = 0;
  std::optional<qint64> end;  // none: each item's time fence
  std::optional<int32_t> buyerPlanner, site, item;
  std::optional<QString> warehouse;  // a warehouse code
  bool topDown = false, affectedOrders = false;
};
bool ShortageFits(PlanView& plan, const ShortageRequest& r);
// "MaterialShortage metrics": a row per purchased warehouse item that runs short.
int32_t MaterialShortage(PlanView& plan, const ShortageRequest& r);

// The plan of the named scenario ("Root": the actual plan), read only; null
// for an empty or unknown name.
std::shared_ptr<Transaction> ScenarioPlan(Transaction& caller, const QString& name);
// A filter is none or a buyer/planner, an item, a warehouse or a site.
bool FilterFits(PlanView& plan, std::optional<int32_t> filter);

// "ComparedExcessInventory": first the caller's plan, second the scenario's.
int32_t ComparedExcessInventory(PlanView& plan, const QString& scenario, bool topDown, std::optional<int32_t> filter);

struct LatenessRequest {
  int orderType = 0;  // 0 customer order lines, 1 forecasts, 2 both
  qint64 reportTime = 0, end = 0, minimum = 0;
  QString scenario;
  std::optional<int32_t> filter;
};
int32_t ComparedLateness(PlanView& plan, const LatenessRequest& r);

}  // namespace orvane::planning

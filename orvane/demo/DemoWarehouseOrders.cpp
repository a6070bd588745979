/*
 * Gives one warehouse demand order a previous planned date two days before its current one.
 */
#include "orvane/demo/DemoWarehouseOrders.h"

namespace orvane::demo {

void MoveFirstWarehouseOrderPlan(Writer& w) {
  constexpr int64_t kTwoDays = 2 * 86400;
  std::vector<std::pair<int32_t, OAField>> previous;
  w.ForEach("BOWarehouseDemandOrder", {"plannedDate"}, [&](int32_t id, const OAField* v) {
    // Skips orders whose field isn't a date, and everything after the first match.
    if (!previous.empty() || v[0].type != OA_TYPE_DATE_TIME) return;
    OAField moved = v[0];
    moved.value.asInt64 -= kTwoDays;
    previous.emplace_back(id, moved);
  });
  if (!previous.empty()) w.Set("BOWarehouseDemandOrder", "previousPlannedDate", previous);
}

}  // namespace orvane::demo

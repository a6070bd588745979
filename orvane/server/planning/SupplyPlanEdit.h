#pragma once
// "BR: Editable master plan": a warehouse SKU item's or family's supply in a
// window of days changed by a quantity. A decrease takes it off the planned
// and firm planned orders due in its window, the latest first; an emptied
// order goes with its transactions and their allocations. An increase
// enlarges the last planned order due in its window, or makes one by the
// warehouse item's default sourcing process. A transfer does both. Changes
// are made in the caller's transaction; problems are recorded there.

#include <optional>

#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

// Recorded: a quantity that is no multiple of the increment (a warning), too
// little planned supply to decrease, an object of another kind, no process to
// make an order by.
enum : int32_t { kNotIncrementMultiple = 2300, kTooLittleSupply = 2301, kNotSupplyPlanItem = 2302, kNoSourcingProcess = 2303 };

struct Window {
  qint64 start, end;
};

struct SupplyPlanChange {
  int32_t warehouseItem = 0;
  double quantity = 0;
  std::optional<Window> decrease, increase;
};

// True when the plan was changed; false when an error left it as it was.
bool EditSupplyPlan(PlanView& plan, const SupplyPlanChange& change);

}  // namespace orvane::planning

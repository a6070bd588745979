#pragma once
// Use-up analysis of items to be replaced by others: which warehouse items
// the replacement touches, and day by day what the demand of the items to
// replace is worth against the supply of the analysed items still to come.
//
// - Figures follow planned dates (the projection's mode 0). Supply is
//   committed when its order is confirmed or released (status 3, 4), or firm
//   planned (2) when firm planned counts as released; any other supply is not.
// - The impacted items are the items to replace and their components at
//   their site, level by level through the BOM items of their manufacturing
//   process (by-products left out).
// - Specific demand: the share of an item's demand in the window that comes
//   from the items to replace: all of it for those items, for a component
//   the dependent demand of each parent order times the parent's share.
//   Without demand it is null.
// - Common: the replacements or their components include the item.
// - Value added: the standard cost less the components' per unit.

#include <vector>

#include "orvane/server/Services.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

enum : int32_t {
  kNotWarehouseItem = 4174, kNothingToReplace = 4175, kItemsOfTwoSites = 4176, kReplacedAndReplacement = 4177
};

struct UseUpRequest {
  std::vector<int32_t> items;   // impacted: the items to replace; optimization: the analysed items
  std::vector<int32_t> others;  // impacted: the replacements; optimization: the items to replace
  qint64 start = 0, end = 0;
  bool firmPlannedAsReleased = false;
};

// 0 when the request fits, else the reason. Only the impacted items refuse
// an item in both lists (the analysed items hold the items to replace).
int32_t UseUpFault(PlanView& plan, const UseUpRequest& request, bool impacted);

// "Use Up Impacted Items Metrics": a BOPAEUseUpImpItems with a
// BOPAEUseUpImpactedItem per impacted item; its id.
int32_t UseUpImpactedItems(PlanView& plan, const UseUpRequest& request);
// "Use Up Optimization Metrics": a BOPAEUseUpOptimization with a
// BOPAEUseUpOptimizationBucket per day, values at standard cost; its id.
//   cumulativeDemand: the items to replace's demand to the day's end;
//   cumulativeUnCommittedSupply: the analysed items' non-committed supply in
//   the window to the day's end; futureCommittedSupply: their committed
//   supply in the window after the day; releasedSupplyInv: the sum over them
//   of max(0, on hand + committed supply - demand to the day's end).
int32_t UseUpOptimization(PlanView& plan, const UseUpRequest& request);

std::vector<ServiceRoutine> UseUpServices();

}  // namespace orvane::planning

#pragma once
// The warehouse items a requirements run takes: those of the buyers/planners,
// projects, sites and planning item groups chosen, kept by their
// user-controlled flag.

#include <vector>

#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

struct ItemCriteria {
  std::vector<int32_t> ids;     // of the four kinds, or -1 alone: every item
  bool intersection = true;     // an item matches every kind given; else any
  bool userControlled = true;   // keep items whose PVOUserControlled is set
  bool nonUserControlled = true;  // keep those whose flag is not set
};

// Whether each id is -1 or a buyer/planner, project, site or planning item group.
bool ValidCriteria(PlanView& plan, const std::vector<int32_t>& ids);
// The warehouse items chosen, by code.
std::vector<int32_t> SelectWarehouseItems(PlanView& plan, const ItemCriteria& criteria);
// "REQ: Selection Service": the answer's record id, its rows by code.
int32_t SelectionService(PlanView& plan, const ItemCriteria& criteria);

}  // namespace orvane::planning

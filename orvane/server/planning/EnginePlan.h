#pragma once
// The planning engine's reading of the plan and its writing of placements,
// for the services that re-plan part of it (Replanning.h).

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "orvane/server/planning/Capacity.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

struct EngineArguments {
  qint64 integration = 0;
  qint64 lateThreshold = 1800;  // seconds late above which an order is warned of
  bool finiteMaterial = true, finiteCapacity = true;
  bool updatePurchases = false, runRequirements = false;
  std::optional<std::set<int32_t>> sites;  // none: all
  std::vector<int32_t> siteList;           // the chosen sites, ascending
};

// The plan as the engine reads it, with the ids to write back.
struct CapacityPlan {
  CapacityInput input;
  std::vector<std::vector<int32_t>> steps;  // per order: its operation steps' ids, in step order
  std::vector<int32_t> supplies;            // per order: its supply transaction, or -1
  std::map<int32_t, int> itemIndex;         // warehouse item id -> index into input.items
  std::set<int32_t> inScope;                // the orders planned
  qint64 stepCount = 0;
};

CapacityPlan ReadCapacityPlan(PlanView& plan, const EngineArguments& args);
// On hand and the supplies of the orders' items.
void ReadMaterial(PlanView& plan, CapacityPlan& p);
// The planning constraints of these steps.
void DropConstraints(PlanView& plan, const std::set<int32_t>& steps);
// Writes the placements of orders [from, to) and answers their steps.
qint64 WriteCapacityPlan(PlanView& plan, const CapacityPlan& p, const CapacityResult& r, size_t from, size_t to);

}  // namespace orvane::planning

#pragma once
// The distribution network: the analysis of the flows between warehouses
// with their average inventories over a horizon, and the business rule that
// makes a distribution process between two warehouses.

#include <optional>
#include <vector>

#include "orvane/server/Services.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

// Link types and origins of the analysis' link rows.
enum : qint64 { kProcessOnly = 1, kFlowOnly = 2, kProcessAndFlow = 3 };
enum : qint64 { kItemOrigin = 1, kGroupOrigin = 2, kGenericOrigin = 3 };

// What the analysis covers: every warehouse item, or those of an item or
// of a planning item group. [start, end) in seconds.
struct DistributionRequest {
  qint64 start = 0, end = 0;
  std::optional<int32_t> object;  // a BOItem or a BOPlanningWarehouseItemGroup
};

// 0 when the request fits, else the reason (27xx).
int32_t DistributionRequestFault(PlanView& plan, const DistributionRequest& request);

// "Distribution Analysis Metrics": a BOPAEDistributionAnalysis with a node
// per warehouse holding warehouse items in scope (their mean end-of-day
// projected inventory and safety stock, summed, and both at standard cost)
// and a link per supplying and receiving warehouse with distribution orders
// due in the horizon or a distribution process that applies; answers its id.
int32_t DistributionAnalysis(PlanView& plan, const DistributionRequest& request);

struct NewDistributionProcess {
  QString code;
  std::optional<int32_t> transportResource;
  int32_t supplying = -1, receiving = -1;
  std::optional<int32_t> link;  // a planning item group or the receiving warehouse's warehouse item
  qint64 supplyTime = 0;
};

int32_t NewDistributionProcessFault(PlanView& plan, const NewDistributionProcess& process);

// "BR: Create distribution process": the new BODistributionProcess's id.
int32_t CreateDistributionProcess(PlanView& plan, const NewDistributionProcess& process);

// The two services, for the server's table.
std::vector<ServiceRoutine> DistributionServices();

}  // namespace orvane::planning

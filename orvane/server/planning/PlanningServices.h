#pragma once
// The order-promising and allocation services: their arguments' checks and
// their work, for the server's table of services. Each reads the plan as the
// caller's transaction sees it and writes its answer into that transaction.

#include <vector>

#include "orvane/server/Services.h"

namespace orvane::planning {

// "Detailed ATP", "ATP Confirmation", "CTP (Fixed Quantity)", "CTP (Fixed
// Date)", "BR: Replace allocations" and "BR: Generate all the allocation on
// a transaction"; the requirements services; "Constrained Master Plan
// Metrics", "Available Inventory Metrics", "Inventory Value Metrics", "BR:
// Editable master plan"; the report services (Reports.h); the distribution
// services (Distribution.h).
std::vector<ServiceRoutine> PlanningServices();

}  // namespace orvane::planning

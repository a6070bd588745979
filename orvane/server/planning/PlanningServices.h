#pragma once
// The order-promising and allocation services: their arguments' checks and
// their work, for the server's table of services. Each reads the plan as the
// caller's transaction sees it and writes its answer into that transaction.

#include <QtCore/QString>
#include <functional>
#include <vector>

#include "orvane/server/Services.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

// "Detailed ATP", "ATP Confirmation", "CTP (Fixed Quantity)", "CTP (Fixed
// Date)", "BR: Replace allocations" and "BR: Generate all the allocation on
// a transaction"; the requirements services; "Constrained Master Plan
// Metrics", "Available Inventory Metrics", "Inventory Value Metrics", "BR:
// Editable master plan"; the report services (Reports.h); the distribution
// services (Distribution.h).
std::vector<ServiceRoutine> PlanningServices();

// A run of "REQ: Requirements Engine Service" on its arguments (13, unset
// ones null) in the run's transaction, its database lock held; progress gets
// each percentage and completion text. False when asked to stop.
bool RunRequirements(ServiceRun& run, const std::vector<ArgumentValue>& arguments,
                     const std::function<bool(int percent, const QString& text)>& progress);

// Whether a requirements run on those arguments can start (the check of its start).
bool RequirementsRunFits(PlanView& plan, const std::vector<ArgumentValue>& arguments);

}  // namespace orvane::planning

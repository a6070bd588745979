#pragma once
// "Planning Engine Service": the chosen sites' manufacturing orders loaded
// on their resources by calendar (Capacity.h), read from and written into
// the caller's transaction.

#include "orvane/server/Services.h"

namespace orvane::planning {

ServiceRoutine PlanningEngine();

}  // namespace orvane::planning

#pragma once
// The demo's resource re-planning data, a step of the demo databases: shares
// of manufacturing orders pegged to customer orders, second potential
// resources and specialized operations of operations on resources with steps, steps run
// by those operations, and the distribution processes valid for their
// receiving warehouse items.

#include <functional>

#include "orvane/api/OrvaneAPI.h"

namespace orvane::demo {

// Reads the plan through the read-write transaction and writes into it; made
// is called with the class and id of each object made. Throws with the
// status's text when a write is refused.
void MakeResourceReplanningData(OAHandle transaction, const std::function<void(const char* className, int32_t id)>& made);

}  // namespace orvane::demo

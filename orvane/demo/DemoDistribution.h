#pragma once
// The demo's distribution network, a step of the demo databases: the item
// distribution processes get their supplying warehouses, and the warehouses
// of two sites get generic, planning group and item distribution processes
// beside the distribution orders between them.

#include <functional>

#include "orvane/api/OrvaneAPI.h"

namespace orvane::demo {

// Reads the plan through the read-write transaction and writes the processes
// into it; made is called with the class and id of each object made. Throws with
// the status's text when a write is refused.
void MakeDistributionNetwork(OAHandle transaction, const std::function<void(const char* className, int32_t id)>& made);

}  // namespace orvane::demo

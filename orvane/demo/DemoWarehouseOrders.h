#pragma once
// The demo's step for the Warehouse Orders grid: the first planned warehouse
// demand order was planned two days earlier in the plan before.

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

void MoveFirstWarehouseOrderPlan(Writer& w);

}  // namespace orvane::demo

#pragma once
// The demo's step for the demand grids' drill-down: each supply transaction
// lists the demand orders and the demand transactions its allocations supply.

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

// Links every supply transaction to the demand order of each demand
// transaction allocated to it (the N-N index demandOrderPV), and each
// allocated demand transaction (demandTransactionPV), once each.
void LinkAllocatedDemandOrders(Writer& w);

}  // namespace orvane::demo

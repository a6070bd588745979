#pragma once
// The demo's step for the customer order dialog: each order's totals from
// its lines, and every third order's shipment synchronized.

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

// Value: requested quantity times sales price; revenue: planned quantity
// times sales price; profit: revenue less the planned quantity at the
// item's standard cost. Summed over the order's lines.
void CustomerOrderTotals(Writer& w);

}  // namespace orvane::demo

#pragma once
// The demo's transaction viewer item: one warehouse item whose supplies and
// demands show every drawn kind of transaction.
//
// Day d = the horizon start + d days. TV-WIDGET, on hand 40, firming time
// fence 2 days:
//   day 1: manufacturing 20 (status 1), purchase 15 (status 2), distribution
//          10 (status 3), all at noon, so they share the day;
//   day 3: other supply 5 (no order; its actual date is day 4 at 8:00);
//   day 4: substitution 8 (no order);
//   day 5: manufacturing 12 (status 4);
//   day 2: customer order line 25 (sequence 1, requested day 1); day 4:
//          dependent demand 10; day 6: forecast 30;
//   day 3: supply type 12 of 100 and demand type 11 of 100, which neither
//          the points nor the inventory line count.
// Every other transaction's actual date is its due date.
// Allocations: the manufacturing order of day 1 to the customer order line
// (temporary, MRP DRP), the purchase to the customer order line (firm,
// planning engine), the distribution to the dependent demand (firm, user).

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

inline constexpr const char* kTransactionViewerItem = "TV-WIDGET";

void MakeTransactionViewerItem(Writer& w, int32_t site, int32_t warehouse, const QByteArray& warehouseCode);

}  // namespace orvane::demo

#pragma once
// The demo's inventory profile item: one SKU item held in two warehouses of
// the first site, worked out by hand.
//
// Day d = the horizon start (the last on-hand update, a Monday) + d days.
// IP-VALVE@<first warehouse> (cost 3, safety stock 5, max level 120): on hand 40;
//   a customer order line of 10 on day 1 and a forecast of 25 on day 2 (the
//   week's line leaves 15 of it); consumed demand 6 on day 3; distributed
//   demand 8 on day 4. Supply: a released manufacturing order of 20 (5 done,
//   15 in process) arriving day 3; a planned purchase of 12 on day 2; a
//   released distribution order of 10 (in transit) arriving day 4;
//   substitution supply 1 on day 6. (Increased and decreased demand and
//   substitution demand come with the demo's warehouse and substitution
//   orders only.)
//   Inventory (days 0..6): 40 30 27 36 38 38 39; in process 15 on days 0..2,
//   in transit 10 on days 0..3.
// IP-VALVE@<second warehouse> (cost 3, the distribution order's origin): on hand 15; a customer order line of
//   5 on day 2 and a planned purchase of 10 on day 3: 15 15 10 20 20 ...

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

inline constexpr const char* kInventoryProfileItem = "IP-VALVE";

void MakeInventoryProfileItems(Writer& w, int32_t site, const std::vector<int32_t>& warehouses,
                               const std::vector<QByteArray>& warehouseCodes, int32_t supplier, int32_t shipFrom);

}  // namespace orvane::demo

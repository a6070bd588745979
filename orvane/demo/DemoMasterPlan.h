#pragma once
// The demo's master plan step: a warehouse SKU item and a warehouse item
// family at the first site whose master plans are worked out by hand.
//
// Day d = the horizon start (the last on-hand update, a Monday) + d days.
// MP-PUMP (constraint time fence 3 days, forecast time fence 7 days, safety
// stock 5, increment 10, bought by its default process): on hand 10; a
// forecast of 30 on day 0 of which the week's customer order line of 20 due
// day 1 leaves 10; planned purchase orders of 20 due day 1 and 15 due day 3;
// consumed demand 5 on day 2 and distributed demand 8 on day 4. All planned
// on their due dates, so every constraint mode agrees:
//   inventory (before, days 0..6):  10 | 0 0 -5 10 2 2 2
//   ATP: balance 10 10 5 20 12 12 12, constrained days 0..2 (cumulative
//   5 5 5), so 5 on day 0 and unconstrained (-1) from day 3.
// MP-FAM (a family, never constrained): on hand 4; a planned purchase order
// of 10 due day 2: inventory 4 | 4 4 14 ...

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

inline constexpr const char* kMasterPlanItem = "MP-PUMP";
inline constexpr const char* kMasterPlanFamily = "MP-FAM";

void MakeMasterPlanItems(Writer& w, int32_t site, int32_t warehouse, const QByteArray& warehouseCode, int32_t buyer,
                         int32_t supplier, int32_t shipFrom);

}  // namespace orvane::demo

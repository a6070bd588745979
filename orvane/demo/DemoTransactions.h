#pragma once
// The demo's transaction viewer item: one warehouse item whose supplies and
// demands show every drawn kind of transaction.
//
// Day d = the horizon start + d days. TV-WIDGET, on hand 40, firming time
// fence 2 days; supplies at noon, demands at 10:00:
//   day 1: manufacturing order TV-MO1 20 (status 1), purchase TV-PO1 15
//          (status 2), distribution 10 (no order), so three share the day;
//   day 3: substitution 8 (no order; its actual date day 4 at 8:00) and,
//          at 8:00, supply type 12 of 100; demand type 11 of 100 at 9:00;
//   day 5: manufacturing TV-MO2 12 (status 4); day 6: purchase TV-PO2 6
//          (status 3);
//   day 2: customer demand 25; day 4: dependent demand 10; day 6: forecast 30.
// Orders are planned late by their status in hours. Every other actual date
// is the due date. Allocations: TV-MO1 to the customer demand (temporary,
// MRP DRP), TV-PO1 to it (firm, planning engine), the distribution to the
// dependent demand (firm, user).

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

inline constexpr const char* kTransactionViewerItem = "TV-WIDGET";

void MakeTransactionViewerItem(Writer& w, int32_t site, int32_t warehouse, const QByteArray& warehouseCode,
                               int32_t supplier, int32_t shipFrom);

}  // namespace orvane::demo

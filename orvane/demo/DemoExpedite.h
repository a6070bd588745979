#pragma once
// The demo's expeditable line: a customer order line held late by the later
// of two purchases while a line due after it holds the earlier one, so that
// expediting makes it earlier.
//
// Day d = the horizon start + d days. EX-PUMP, no stock; purchases EX-PO1 of
// 10 planned on day 4, EX-PO2 of 10 on day 12 (status 3). Customer order
// EX-CO1 (confirmed lines, committed when due): line 1 of 10 due on day 2 at
// noon, temporarily allocated EX-PO2 (10 days late), line 2 of 10 due on
// day 9 firmly allocated EX-PO1 (on time). Expedited with
// a most delay of a week, line 1 takes EX-PO1 (2 days late) and line 2
// EX-PO2 (3 days late).

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

inline constexpr const char* kExpeditableItem = "EX-PUMP";
inline constexpr const char* kExpeditableLine = "EX-CO1-1";

struct ExpeditableLinesInput {
  int32_t site = -1, warehouse = -1;
  QByteArray warehouseCode;
  int32_t customer = -1, shipTo = -1, supplier = -1, shipFrom = -1;
};
void MakeExpeditableLines(Writer& w, const ExpeditableLinesInput& in);

}  // namespace orvane::demo

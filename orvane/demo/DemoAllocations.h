#pragma once
// What the allocation windows read of the transactions besides their
// quantities: the demand's date and, for both sides, the code of where the
// goods come from or go to.

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

// A demand's date is its due date. A purchase's source is its supplier's
// code, a distribution's the origin warehouse's unique code; a customer
// order line's destination is its customer's code, a distribution's
// dependent demand the receiving warehouse's unique code.
void MakeAllocationSources(Writer& w);

}  // namespace orvane::demo

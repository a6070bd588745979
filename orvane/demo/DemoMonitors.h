#pragma once
// The demo's plan-monitor step: the planning constraints that explain why
// supply orders end late, as a planning engine run leaves them.

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

// Each planned supply order that ends after its due date and has operation
// steps gets a constraint on its first step: on a component's warehouse
// item for every third such order that consumes one, else on the step's
// resource. The constraint was wanted when the order's lateness earlier
// than the step starts, and used at its start.
void MakeMonitorConstraints(Writer& w);

}  // namespace orvane::demo

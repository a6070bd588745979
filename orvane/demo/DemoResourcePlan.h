#pragma once
// The resource plan's second units: a step of the demo databases.

namespace orvane::demo {

class Writer;

// The last step on a production resource of two or more units runs on its
// second unit.
void MakeResourcePlanSteps(Writer& w);

}  // namespace orvane::demo

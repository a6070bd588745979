#pragma once
// The resource plan's units and horizon edge: a step of the demo databases.

namespace orvane::demo {

class Writer;

// The last step on a production resource of two or more units runs on its
// second unit; the first step of the plan starts four hours before the
// horizon, so that it crosses the horizon's start.
void MakeResourcePlanSteps(Writer& w);

}  // namespace orvane::demo

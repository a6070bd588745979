#pragma once
// The demo's user-controlled items, a step of the demo databases: every
// other warehouse item by record id is user controlled, so that each buyer/
// planner, project, site and planning item group with two items or more has
// items of either kind.

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

void MarkUserControlledItems(Writer& w);

}  // namespace orvane::demo

#pragma once
// The demo's alternative items: a few items that may stand in for others.

#include <vector>

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

// Each of the first items gets the next two items as its alternatives.
void MakeAlternativeItems(Writer& w, const std::vector<int32_t>& items);

}  // namespace orvane::demo

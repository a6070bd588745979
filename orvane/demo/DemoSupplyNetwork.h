#pragma once
// The demo's supply network of a late line that shows every kind of link:
// a distribution order among the line's suppliers, fed by a purchase order
// that already supplies the line's network, so that the purchase order feeds
// two orders of one network.

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

// The first late customer order line (by id) whose upstream network holds a
// purchase order P also gets one unit from the distribution order D outside
// that network that ends first, and D's demand one unit from P. Nothing when
// the demo has no such line or no distribution order with supply and demand.
void MakeSupplyNetworkLinks(Writer& w);

}  // namespace orvane::demo

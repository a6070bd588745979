#pragma once
// What the setup class and setup value detail applets show, a last step of
// the demo databases: the class GAUGE with 55 values in steps of gradation
// and a few transitions (more values than the matrix shows by default),
// gradation levels of the colours, two production resources linked to
// COLOUR and warehouse items and an item family carrying BLUE.

namespace orvane::demo {

class Writer;

void MakeSetupRules(Writer& w);

}  // namespace orvane::demo

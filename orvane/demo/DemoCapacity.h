#pragma once
// The demo's storage and transport capacity, a step of the demo databases:
// capacity units of measure and categories, each capacity resource's
// profiles with their weekly capacities (storage overflow without limit),
// and the conversions of the stored and shipped items into the units.

namespace orvane::demo {

class Writer;

void MakeCapacityProfiles(Writer& w);

}  // namespace orvane::demo

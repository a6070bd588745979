#pragma once
// What the capacity resource detail shows, a last step of the demo databases:
// the storage and transport resources' bucket series, constraint types and
// default costing units, the default storage of every other warehouse, one
// storage resource left without a bucket series and a new one without
// profiles (with an item stored in it).

namespace orvane::demo {

class Writer;

void MakeCapacityResourceDetails(Writer& w);

}  // namespace orvane::demo

#pragma once
// The demo's nested production resource groups, a step of the demo databases.

namespace orvane::demo {

class Writer;

// The first site group of production resources gets a sub-group, coded as
// the group followed by "-CELL", that takes the last resource of another
// group of the same site: a group with both resources and a sub-group.
void MakeResourceSubGroups(Writer& w);

}  // namespace orvane::demo

#pragma once
// The demo's nested production resource groups and the codes of operations,
// steps of the demo databases.

namespace orvane::demo {

class Writer;

// The first site group of production resources gets a sub-group, coded as
// the group followed by "-CELL", that takes the last resource of another
// group of the same site: a group with both resources and a sub-group.
void MakeResourceSubGroups(Writer& w);

// Every standard operation gets a code, and so a unique code: its sourcing
// process's code, its step's code and its sequence number joined by "/".
void MakeOperationCodes(Writer& w);

}  // namespace orvane::demo

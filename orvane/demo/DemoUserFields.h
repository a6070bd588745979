#pragma once
// User-defined fields of the warehouse items: a step of the demo databases.

namespace orvane::demo {

class Writer;

// "Shelf" and "Handling" on BOWarehouseItem, with values on the first
// warehouse items.
void MakeWarehouseItemUserFields(Writer& w);

}  // namespace orvane::demo

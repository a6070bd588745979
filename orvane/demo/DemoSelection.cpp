/*
 * Sorts the ids of the warehouse items and marks every second one, starting with the second: of 4,
 * 7, 9 and 12 it marks 7 and 12, and a single item stays unmarked.
 */
#include "orvane/demo/DemoSelection.h"

#include <algorithm>

namespace orvane::demo {

void MarkUserControlledItems(Writer& w) {
  std::vector<int32_t> items;
  w.ForEach("BOWarehouseItem", {"cls"}, [&](int32_t id, const OAField*) { items.push_back(id); });
  std::sort(items.begin(), items.end());
  std::vector<std::pair<int32_t, OAField>> marked;
  for (size_t k = 1; k < items.size(); k += 2) {
    OAField on{};
    on.type = OA_TYPE_BOOLEAN;
    on.value.asInt = 1;
    marked.emplace_back(items[k], on);
  }
  w.Set("BOWarehouseItem", "PVOUserControlled", marked);
}

}  // namespace orvane::demo

/*
 * Defines two user-defined fields for warehouse items and fills them on the first six items the
 * cursor gives, or on fewer if there are fewer.
 */
#include "orvane/demo/DemoUserFields.h"

#include <vector>

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

void MakeWarehouseItemUserFields(Writer& w) {
  constexpr int32_t kWarehouseItemClass = 17;
  const int32_t shelf = w.Create("BOUDF", Values().Str("description", "Shelf").Enum("classType", kWarehouseItemClass));
  const int32_t handling =
      w.Create("BOUDF", Values().Str("description", "Handling").Enum("classType", kWarehouseItemClass));
  std::vector<int32_t> items;
  // ForEach can't be stopped early, so later items are visited but ignored.
  w.ForEach("BOWarehouseItem", {"code"}, [&](int32_t id, const OAField*) {
    if (items.size() < 6) items.push_back(id);
  });
  const char* const kHandling[] = {"Standard", "Fragile", "Cold"};
  for (size_t i = 0; i < items.size(); ++i) {
    w.Create("BOUDFValue", Values().Ref("UDFP", shelf).Ref("boP", items[i]).Str("value", "A" + QByteArray::number(int(i) + 1)));
    // Items 0, 2 and 4 get Standard, Fragile and Cold; the others have a shelf, A1 to A6, but no
    // handling.
    if (i % 2 == 0)
      w.Create("BOUDFValue", Values().Ref("UDFP", handling).Ref("boP", items[i]).Str("value", kHandling[i / 2 % 3]));
  }
}

}  // namespace orvane::demo

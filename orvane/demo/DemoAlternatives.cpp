/*
 * Links each of the first three items to the two after it while both exist; five items give six
 * links.
 */
#include "orvane/demo/DemoAlternatives.h"

namespace orvane::demo {

void MakeAlternativeItems(Writer& w, const std::vector<int32_t>& items) {
  constexpr size_t kWithAlternatives = 3;
  for (size_t k = 0; k < kWithAlternatives && k + 2 < items.size(); ++k)
    for (size_t other : {k + 1, k + 2})
      w.Create("BOAlternativeItem",
               Values().Ref("alternativeOfItemP", items[k]).Ref("alternativeItemP", items[other]));
}

}  // namespace orvane::demo

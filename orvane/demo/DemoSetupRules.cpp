/*
 * Builds a large setup class with values and transitions, then extends the existing COLOUR class
 * with levels and links. COLOUR is looked up first, and without it nothing is created. The
 * gradation levels of both classes gather in one list that a single Set writes, so that call has
 * to come after both loops. The item links need the BLUE value and come last.
 */
#include "orvane/demo/DemoSetupRules.h"

#include <vector>

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

namespace {

OAField IntegerField(int32_t value) {
  OAField f{};
  f.type = OA_TYPE_INTEGER;
  f.value.asInt = value;
  return f;
}

}  // namespace

void MakeSetupRules(Writer& w) {
  const int32_t colour = w.Find("BOSetupClass", {{"code", "COLOUR"}});
  if (colour <= 0) return;
  const int32_t gauge =
      w.Create("BOSetupClass", Values().Str("code", "GAUGE").Str("description", "Sheet gauge").Dur("defaultDuration", 1200));
  std::vector<int32_t> gauges;
  // The first duration cycles through 60 to 300 seconds: i = 4 gives 300, i = 5 gives 60 and i = 6
  // gives 120.
  for (int i = 1; i <= 55; ++i)
    gauges.push_back(w.Create("BOSetupValue", Values()
                                                  .Str("code", Code("G", i, 2))
                                                  .Ref("setupClassP", gauge)
                                                  .Dur("defaultDurationFrom", 60 * (i % 5 + 1))
                                                  .Dur("defaultDurationTo", 120)));
  std::vector<std::pair<int32_t, OAField>> levels;
  // Levels rise with the position in steps of 10, from 0 for the first value to 540 for the 55th.
  for (size_t i = 0; i < gauges.size(); ++i) levels.emplace_back(gauges[i], IntegerField(int32_t(i) * 10));
  // Thinner to thicker is quick, back a long way is slow.
  const auto transition = [&](size_t from, size_t to, int64_t seconds) {
    w.Create("BOValueTransition", Values()
                                      .Ref("setupValueFromP", gauges[from])
                                      .Ref("setupValueToP", gauges[to])
                                      .Dur("duration", seconds));
  };
  // The arguments are positions in gauges, not ids: 0 is the value made with i = 1 and 54 the last
  // of the 55. With fewer values the last transition would read past the end.
  transition(0, 1, 300);
  transition(1, 2, 300);
  transition(2, 0, 2400);
  transition(9, 10, 450);
  transition(54, 0, 3600);

  std::vector<int32_t> colours;
  int32_t blue = -1;
  w.ForEach("BOSetupValue", {"setupClassP", "code"}, [&](int32_t id, const OAField* v) {
    // The loop also meets the gauge values made above, which already have their levels.
    if (v[0].value.asInt != colour) return;
    colours.push_back(id);
    if (QByteArray(static_cast<const char*>(v[1].value.asString)) == "BLUE") blue = id;
  });
  for (size_t i = 0; i < colours.size(); ++i) levels.emplace_back(colours[i], IntegerField(int32_t(i) + 1));
  w.Set("BOSetupValue", "gradationLevel", levels);

  // Linking what is linked already changes nothing.
  std::vector<int32_t> resources;
  w.ForEach("BOProductionResource", {"code"}, [&](int32_t id, const OAField*) { resources.push_back(id); });
  for (size_t i = 0; i < resources.size() && i < 2; ++i) w.Link(colour, "productionResourceApplyPV", resources[i]);
  // The levels and resource links are already written here; only the item links depend on BLUE.
  if (blue <= 0) return;
  int32_t family = -1;
  std::vector<int32_t> items;
  w.ForEach("BOWarehouseItemFamily", {"code"}, [&](int32_t id, const OAField*) {
    if (family < 0) family = id;
  });
  w.ForEach("BOWarehouseSKUItem", {"code"}, [&](int32_t id, const OAField*) {
    if (items.size() < 2) items.push_back(id);
  });
  // The family joins after the items, as it would otherwise count toward their limit of two.
  if (family > 0) items.push_back(family);
  for (int32_t item : items) w.Link(blue, "warehouseItemPV", item);
}

}  // namespace orvane::demo

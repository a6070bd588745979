/*
 * Moves one already planned operation step to unit 2 of its resource. It maps each resource to its
 * unit count, collects the steps that have both an actual and an infinite assignment, and searches
 * them from the end for a resource with at least two units. Without such a step nothing is
 * written.
 */
#include "orvane/demo/DemoResourcePlan.h"

#include <map>
#include <vector>

#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

void MakeResourcePlanSteps(Writer& w) {
  std::map<int32_t, int32_t> units;  // by resource
  w.ForEach("BOProductionResource", {"defNbrUnits"},
            [&](int32_t id, const OAField* values) { units[id] = values[0].value.asInt; });
  struct Step {
    int32_t actual, infinite, resource;
  };
  std::vector<Step> steps;
  w.ForEach("BOOperationStep",
            {"actualResourceAssignmentP", "infiniteResourceAssignmentP", "actualResourceAssignmentP.resourceP"},
            [&](int32_t, const OAField* values) {
              if (values[0].value.asInt > 0 && values[1].value.asInt > 0)
                steps.push_back({values[0].value.asInt, values[1].value.asInt, values[2].value.asInt});
            });
  if (steps.empty()) return;
  auto integer = [](int32_t value) {
    OAField f{};
    f.type = OA_TYPE_INTEGER;
    f.value.asInt = value;
    return f;
  };
  for (auto s = steps.rbegin(); s != steps.rend(); ++s)
    if (units[s->resource] >= 2) {
      // Both assignments change together so that they name the same unit; the break leaves the
      // earlier steps as they are.
      w.Set("BOResourceAssignment", "unit", {{s->actual, integer(2)}, {s->infinite, integer(2)}});
      break;
    }
}

}  // namespace orvane::demo

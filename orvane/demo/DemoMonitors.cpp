// The demo's planning constraints for the monitors.
//
// - Demo (last step, `MakeMonitorConstraints`): each late planned supply order with steps gets a constraint on its
//   first step, every third on a component's warehouse item, else on the step's resource.

#include "orvane/demo/DemoMonitors.h"

#include <map>

namespace orvane::demo {

namespace {

bool IsDated(const OAField& f) { return f.type == OA_TYPE_DATE_TIME && f.value.asInt64 != OA_INVALID_DATE_TIME; }
bool IsLinked(const OAField& f) { return f.type == OA_TYPE_REFERENCE && f.value.asInt > 0; }

// The planning engine's constraint classes: a warehouse SKU item, a production resource.
enum : int32_t { kItemClass = 43, kResourceClass = 116 };

}  // namespace

void MakeMonitorConstraints(Writer& w) {
  std::map<int32_t, int64_t> lateness;  // of late orders
  w.ForEach("BOPlannedSupplyOrder", {"dueDate", "plannedEndDate"}, [&](int32_t id, const OAField* v) {
    if (IsDated(v[0]) && IsDated(v[1]) && v[1].value.asInt64 > v[0].value.asInt64)
      lateness[id] = v[1].value.asInt64 - v[0].value.asInt64;
  });
  struct Step {
    int32_t id = 0, resource = 0;
    int64_t start = 0;
  };
  std::map<int32_t, Step> firstSteps;  // by order
  w.ForEach("BOOperationStep", {"plannedSupplyOrderP", "actualResourceAssignmentP.resourceP", "plannedStartDate"},
            [&](int32_t id, const OAField* v) {
              if (!IsLinked(v[0]) || !IsLinked(v[1]) || !IsDated(v[2]) || !lateness.count(v[0].value.asInt))
                return;
              Step& s = firstSteps[v[0].value.asInt];
              if (s.id == 0 || id < s.id) s = {id, v[1].value.asInt, v[2].value.asInt64};
            });
  std::map<int32_t, int32_t> components;  // by order: the first component's warehouse item
  w.ForEach("BOSOStepDemandTransaction", {"SOStepP.plannedSupplyOrderP", "warehouseItemP"},
            [&](int32_t, const OAField* v) {
              if (IsLinked(v[0]) && IsLinked(v[1])) components.emplace(v[0].value.asInt, v[1].value.asInt);
            });
  int made = 0;
  for (const auto& [order, step] : firstSteps) {
    const auto component = components.find(order);
    const bool onItem = made++ % 3 == 2 && component != components.end();
    w.Create("BOPlanningConstraint", Values()
                                         .Ref("SOStepP", step.id)
                                         .Ref("constraintP", onItem ? component->second : step.resource)
                                         .Int("constraintClass", onItem ? kItemClass : kResourceClass)
                                         .Date("requestedDate", step.start - lateness[order])
                                         .Date("availableDate", step.start)
                                         .Date("usedDate", step.start));
  }
}

}  // namespace orvane::demo

/*
 * Writes three manufacturing processes for one site: a diamond network of five linked steps, one
 * whose orders are grouped by week and one grouped over a horizon of three days. The ids returned
 * by the writer become references in later records, so a parent is created before its children,
 * and a parent's reference back to a child is set afterwards. Resources, items and the item group
 * are optional, and what depends on them is left out when they are absent. Finally the packing
 * operation is given to at most two order steps that already exist, so orders must be written
 * before this runs.
 */
#include "orvane/demo/DemoProcessSteps.h"

namespace orvane::demo {

namespace {

// The order size that leaves the item's own setting in force.
constexpr double kItemSpecific = 1.7E308;

}  // namespace

void MakeProcessStepNetworks(Writer& w, const ProcessStepDemoInput& in) {
  // The site code is part of each process code, which keeps the processes of two sites apart; step
  // codes such as D-10 Cut are the same for both.
  const int32_t diamond = w.Create("BOManufacturingProcess", Values()
                                                                 .Str("code", "MAKE-DIAMOND@" + in.siteCode)
                                                                 .Str("description", "Two routes joined before packing")
                                                                 .Ref("siteP", in.site)
                                                                 .Dur("supplyTime", 3 * kDay)
                                                                 .Cur("cost", 12.5)
                                                                 .Dbl("weight", 2)
                                                                 .Enum("orderQuantityMethod", 0)
                                                                 .Dbl("minOrderQuantity", 10)
                                                                 .Dbl("maxOrderQuantity", kItemSpecific)
                                                                 .Dbl("orderQuantityIncrement", 5));
  // A to B and C, both to D, D to the supplying step E.
  const char* const codes[] = {"D-10 Cut", "D-20 Weld", "D-30 Mill", "D-40 Join", "D-50 Pack"};
  // Runs parallel to codes: index 3, the joining step, gets type 3 and, in the loop below,
  // multiplier 2.
  const int types[] = {1, 1, 1, 3, 2};
  // Ids by position in codes. The links and the later uses of steps[0], steps[3] and steps[4] rely
  // on this order.
  int32_t steps[5];
  for (int k = 0; k < 5; ++k)
    steps[k] = w.Create("BOProcessStep", Values()
                                             .Str("code", codes[k])
                                             .Ref("sourcingProcessP", diamond)
                                             .Ref("sourcingProcessSupplyingP", diamond)
                                             .Enum("type", types[k])
                                             .Dbl("multiplier", k == 3 ? 2 : 1));
  const std::pair<int, int> links[] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}};
  // Each link is written from both ends: {0, 1} makes steps[1] a successor of steps[0] and
  // steps[0] a predecessor of steps[1]. A new pair in links therefore keeps both lists in
  // agreement.
  for (const auto& [from, to] : links) {
    w.Link(steps[from], "processStepSuccPV", steps[to]);
    w.Link(steps[to], "processStepPredPV", steps[from]);
  }
  // The steps refer to the process, so it had to be created first, and its own reference to the
  // last step can be filled in only now.
  w.Set("BOSourcingProcess", "processStepSupplyingP", {{diamond, ReferenceField(steps[4])}});

  // An operation on the first step and a component of the joining step, for the grids under the steps.
  const int32_t operation = w.Create("BOStandardOperation", Values()
                                                                .Str("description", "Cut to length")
                                                                .Ref("processStepP", steps[0])
                                                                .Int("sequenceNumber", 10)
                                                                .Dbl("yield", 0.98)
                                                                .Enum("operationDurationQualifier", 1));
  // Without resources the potential resource is still created, just with no resourceP, so the
  // operation has a default either way.
  Values potential;
  potential.Ref("operationP", operation).Dur("operationDuration", 900).Dbl("quantity", 1);
  if (!in.resources.empty()) potential.Ref("resourceP", in.resources.front());
  w.Set("BOOperation", "defaultPotentialResourceP", {{operation, ReferenceField(w.Create("BOPotentialResource", potential))}});
  // The last item serves as the component, and the loop below stops before it, so the process does
  // not list its own component. With three items, 0 and 1 are linked and 2 is consumed; with a
  // single item nothing is linked.
  if (!in.items.empty())
    w.Create("BOStandardBOMItem", Values()
                                      .Str("code", "DIAMOND/1")
                                      .Ref("processStepP", steps[3])
                                      .Ref("warehouseItemP", in.items.back())
                                      .Dbl("quantity", 2)
                                      .Enum("qualifierType", 1)
                                      .Enum("quantityQualifier", 1));

  // Where used: items of the site and a planning item group.
  for (size_t k = 0; k + 1 < in.items.size() && k < 2; ++k)
    w.Create("BOSourcingProcessWarehouseItem", Values().Ref("sourcingProcessP", diamond).Ref("warehouseItemP", in.items[k]));
  if (in.group != OA_INVALID_RECORD_ID) w.Link(diamond, "planningWarehouseItemGroupPV", in.group);

  // Orders grouped by a bucket series, and by the demand of a horizon.
  const int32_t weeks = w.Find("BOBucketType", {{"code", "WEEK"}});
  Values weekly;
  weekly.Str("code", "MAKE-WEEKLY@" + in.siteCode)
      .Str("description", "Orders grouped by week")
      .Ref("siteP", in.site)
      .Enum("orderQuantityMethod", 2)
      .Dbl("minOrderQuantity", 20)
      .Dbl("maxOrderQuantity", 500)
      .Dbl("orderQuantityIncrement", kItemSpecific);
  // When no bucket type has the code WEEK, the process is still created, without the bucket
  // reference.
  if (weeks != OA_INVALID_RECORD_ID) weekly.Ref("orderGroupingBucketTypeP", weeks);
  const int32_t byWeek = w.Create("BOManufacturingProcess", weekly);
  w.Create("BOProcessStep", Values().Str("code", "W-10").Ref("sourcingProcessP", byWeek).Enum("type", 1));
  const int32_t byDemand = w.Create("BOManufacturingProcess", Values()
                                                                  .Str("code", "MAKE-ON-DEMAND@" + in.siteCode)
                                                                  .Str("description", "Orders grouped over three days")
                                                                  .Ref("siteP", in.site)
                                                                  .Enum("orderQuantityMethod", 3)
                                                                  .Dur("orderGroupingHorizon", 3 * kDay)
                                                                  .Dbl("minOrderQuantity", kItemSpecific)
                                                                  .Dbl("maxOrderQuantity", kItemSpecific));
  w.Create("BOProcessStep", Values().Str("code", "O-10").Ref("sourcingProcessP", byDemand).Enum("type", 1));

  // Operations with their potential resources, the first one the default.
  const auto makeOperation = [&](int32_t step, const char* description, const std::vector<int32_t>& resources) {
    const int32_t made = w.Create("BOStandardOperation", Values()
                                                             .Str("description", description)
                                                             .Ref("processStepP", step)
                                                             .Int("sequenceNumber", 10)
                                                             .Dbl("yield", 1)
                                                             .Dur("transferTime", kHour)
                                                             .Enum("operationDurationQualifier", 1));
    // Durations grow with the position, 600, 1200 and 1800 for three resources, and only the first
    // has a setup time, 300. The order of the list therefore matters to callers.
    for (size_t k = 0; k < resources.size(); ++k) {
      const int32_t potential = w.Create("BOPotentialResource", Values()
                                                                    .Ref("operationP", made)
                                                                    .Ref("resourceP", resources[k])
                                                                    .Dur("operationDuration", 600 * int(k + 1))
                                                                    .Dbl("quantity", 1)
                                                                    .Dur("setupDuration", k == 0 ? 300 : 0));
      // The default can be set only after the potential resource has an id. An empty list would
      // leave the operation without a default, so the callers below check for a resource first.
      if (k == 0) w.Set("BOOperation", "defaultPotentialResourceP", {{made, ReferenceField(potential)}});
    }
    return made;
  };
  // Packing: two resources of the site and one of another.
  std::vector<int32_t> packers(in.resources.begin(), in.resources.begin() + std::min<ptrdiff_t>(2, ptrdiff_t(in.resources.size())));
  // Appended after at most two of the site's own resources, so the one from elsewhere becomes the
  // default only when the site has none.
  if (!in.otherResources.empty()) packers.push_back(in.otherResources.front());
  const int32_t packing = packers.empty() ? OA_INVALID_RECORD_ID : makeOperation(steps[4], "Pack for shipping", packers);
  // A transport step on a transport resource of the site, and a step of a type that names no kind of resource.
  int32_t transport = OA_INVALID_RECORD_ID;
  // The scan visits every transport resource, but the test on transport keeps the first one whose
  // parent is this site.
  w.ForEach("BOTransportResource", {"parentSiteP"}, [&](int32_t id, const OAField* v) {
    if (transport == OA_INVALID_RECORD_ID && v[0].value.asInt == in.site) transport = id;
  });
  // Both steps are created in any case; only their operations depend on a resource being found.
  const int32_t move = w.Create("BOProcessStep", Values().Str("code", "O-20 Move").Ref("sourcingProcessP", byDemand).Enum("type", 4));
  const int32_t hold = w.Create("BOProcessStep", Values().Str("code", "O-30 Hold").Ref("sourcingProcessP", byDemand).Enum("type", 5));
  if (transport != OA_INVALID_RECORD_ID) makeOperation(move, "Move to the warehouse", {transport});
  if (!in.resources.empty()) makeOperation(hold, "Hold for inspection", {in.resources.front()});

  // Packing is the operation of an order step of a released order and of one of an earlier status.
  if (packing == OA_INVALID_RECORD_ID) return;
  int32_t released = OA_INVALID_RECORD_ID, planned = OA_INVALID_RECORD_ID;
  // The scan only collects ids; the writing waits until it has ended.
  w.ForEach("BOOperationStep", {"operationP", "plannedSupplyOrderP.status"}, [&](int32_t id, const OAField* v) {
    // A step that already refers to an operation keeps it.
    if (v[0].value.asInt > 0) return;
    // The slot is a reference, so the assignment below lands in the chosen variable, and the first
    // step of each kind wins. For free steps with order statuses 2, 4 and 4, the first becomes
    // planned, the second released, and the third is passed over.
    int32_t& slot = v[1].value.asInt == 4 ? released : planned;
    if (slot == OA_INVALID_RECORD_ID) slot = id;
  });
  std::vector<std::pair<int32_t, OAField>> runBy;
  // Gives zero to two entries, all naming the same packing operation; a kind with no free step
  // adds none.
  for (int32_t step : {released, planned})
    if (step != OA_INVALID_RECORD_ID) runBy.emplace_back(step, ReferenceField(packing));
  w.Set("BOOperationStep", "operationP", runBy);
}

}  // namespace orvane::demo

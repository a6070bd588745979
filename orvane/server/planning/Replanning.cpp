// The re-planning rules.
//
// - Rules (`Replanning.h`): a fault of the rule itself (2240-2243) is an error of the caller's transaction with
//   nothing changed; wrong ids refuse the start (2903-2907, then 2080). "Resource Change" reads the plan as the
//   engine does (`EnginePlan.h`, the engine's read and write made callable), marks every order without a step on
//   the changed steps' resources as held (placed on its stored dates, like a released order) and writes only the
//   others: on a plant of one resource it equals a full engine run (test).
// - Classes: result classes 980-984 (`transient`), `BOSpecializedOperation` 79 (a `BOStandardOperation` with
//   `standardOperationP`), `BOWarehouseItem.validSourcingProcessPV` (N-N to `BODistributionProcess`).

#include "orvane/server/planning/Replanning.h"

#include <algorithm>
#include <set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/EnginePlan.h"
#include "orvane/server/planning/PlanTypes.h"
#include "orvane/server/planning/ResourceLoad.h"

namespace orvane::planning {

namespace {

// Reasons the start checks in ReplanningServices answer, where 0 lets the start go on. The
// functions doing the work record none of them; they report through the codes of the header and
// kCapacityNoTime.
enum : int32_t { kNotStep = 2904, kNotSupplyOrder = 2905, kQuantityNotPositive = 2906, kNotDistributionProcess = 2907 };

// Records the code with the object it is about and answers 1, so a caller can return it directly.
// Nothing is rolled back here, so a caller must refuse before its first write. The functions that
// answer an id drop the 1 and return -1.
int32_t Refused(PlanView& plan, int32_t code, int32_t id) {
  plan.Trn().AddError(code, 1, id);
  return 1;
}

// The end of work of the seconds from the start through the available time;
// past its last period the work runs on the clock.
qint64 EndAfter(const std::vector<Interval>& available, qint64 start, qint64 seconds) {
  // With periods 0-100 and 200-300, a start of 50 and 80 seconds, 50 are taken up to 100, the
  // other 30 from 200, and the end is 230. With 200 seconds, 50 are left at 300 and the end is
  // 350. The periods must come in ascending order.
  qint64 t = start;
  for (const Interval& i : available) {
    // Tested before t moves, so a duration of 0 ends at the start itself, even when that start
    // lies outside the available time.
    if (seconds <= 0) break;
    // A period already over has nothing to give; without this skip the amount taken could be
    // negative and move the end backwards.
    if (i.end <= t) continue;
    // A start inside a gap waits for the next period, while one inside a period uses what is left
    // of it.
    t = std::max(t, i.start);
    const qint64 take = std::min(seconds, i.end - t);
    t += take;
    seconds -= take;
  }
  // With no periods at all this is the start plus the whole duration. The floor at 0 keeps a
  // negative duration from giving an end before the start.
  return t + std::max<qint64>(0, seconds);
}

// Clears reference fields of an object (PlanView::Set leaves nulls out).
void Clear(PlanView& plan, int32_t id, std::initializer_list<const char*> fields) {
  // The field definitions come from the object's actual class, so the names passed must be fields
  // of that class.
  const ClassDef* cls = plan.Trn().ClassOf(id);
  std::vector<std::pair<const FieldDef*, QVariant>> values;
  // An empty QVariant is the value that clears a reference.
  for (const char* f : fields) values.emplace_back(cls->Field(QString::fromLatin1(f)), QVariant());
  // This writes past PlanView::Set, so the status has to be checked here; the exception stops the
  // rule before it goes on with a reference still in place.
  if (const int32_t status = plan.Writable().Set(id, values, cls); status != OA_OK)
    throw WriteRefused(status, QStringLiteral("object %1 cannot be changed").arg(id));
}

// An argument not given becomes -1, which lies outside the ids above 0 that the rules here accept
// as references.
int32_t RuleId(const ArgumentValue& a) { return a.value.isNull() ? -1 : int32_t(a.value.toLongLong()); }

// Describes an argument of a single value; the list of steps of "Resource Change" spells out its
// ArgumentDef instead.
ArgumentDef RuleArg(const char* name, int32_t type, bool mandatory = true) {
  return ArgumentDef{QString::fromLatin1(name), mandatory, type, false};
}

}  // namespace

// Finds the operation's potential resource for the new resource, works out the duration from it,
// then moves the assignments and finally the step. The step and the resource must exist, as their
// rows are used without a test; the service's start check sees to their classes.
int32_t ChangeStepResource(PlanView& plan, int32_t stepId, int32_t resourceId) {
  const std::optional<Row> step = plan.Read(stepId);
  const std::optional<Row> operation = plan.Read(PlanView::Ref(*step, "operationP"), &plan.Class("BOStandardOperation"));
  std::optional<Row> potential;
  // A step without a standard operation leaves potential empty and is refused below like a
  // resource the operation cannot use. If several entries name the resource, the last one found
  // counts.
  if (operation)
    for (int32_t id : plan.Find("BOPotentialResource", "operationP", operation->id))
      if (std::optional<Row> p = plan.Read(id); p && PlanView::Ref(*p, "resourceP") == resourceId) potential = p;
  // The last refusal of this rule, ahead of every write, so a refused step keeps its resource and
  // dates.
  if (!potential) return Refused(plan, kNotPotentialResource, resourceId);

  const std::optional<Row> order = plan.Read(PlanView::Ref(*step, "plannedSupplyOrderP"));
  // The order's quantity sets the duration; a step without a readable order falls back on its own
  // quantity to supply.
  const double quantity = order ? PlanView::Dbl(*order, "quantity") : PlanView::Dbl(*step, "qtyToSupply");
  const qint64 duration = PotentialDuration(plan, *operation, *potential, quantity);
  const std::optional<Row> resource = plan.Read(resourceId);
  const std::vector<Interval> available = ResourceCalendars(plan).UnitAvailability(plan, *resource);

  // Both fields may name the same assignment, which matters when the second one is moved below.
  const int32_t actual = PlanView::Ref(*step, "actualResourceAssignmentP");
  const int32_t infinite = PlanView::Ref(*step, "infiniteResourceAssignmentP");
  qint64 plannedEnd = 0;
  // Moves one assignment and answers its id, or -1 when there is none to move. The end is worked
  // out per assignment because the two may start at different times.
  auto move = [&](int32_t assignment, bool isActual) {
    const std::optional<Row> a = assignment > 0 ? plan.Read(assignment) : std::nullopt;
    if (!a) return -1;
    // The assignment's own start is kept; the step's planned start stands in when it has none.
    const qint64 start = PlanView::Int(*a, "startDate", PlanView::Int(*step, "plannedStartDate"));
    const qint64 end = EndAfter(available, start, duration);
    plan.Set(assignment, {{"resourceP", resourceId}, {"unit", 1}, {"startDate", start}, {"endDate", end}});
    // The step's planned date follows the actual assignment, so the infinite one must not
    // overwrite this.
    if (isActual) plannedEnd = end;
    return assignment;
  };
  int32_t newActual = move(actual, true);
  // A step without an actual assignment, such as one subcontracted before, gets a new one from its
  // planned start. A missing infinite assignment is not created.
  if (newActual < 0) {
    const qint64 start = PlanView::Int(*step, "plannedStartDate");
    plannedEnd = EndAfter(available, start, duration);
    newActual = plan.Create("BOResourceAssignment",
                            {{"resourceP", resourceId}, {"unit", 1}, {"startDate", start}, {"endDate", plannedEnd}});
  }
  // When both fields name one assignment it has already been moved, and when both are unset there
  // is nothing to move.
  if (infinite != actual) move(infinite, false);
  // Written last, since the id of a new assignment and the planned end are known only now. The
  // setup time is that of the new potential resource.
  plan.Set(stepId, {{"actualResourceAssignmentP", newActual},
                    {"plannedDate", plannedEnd},
                    {"setupDuration", PlanView::Int(*potential, "setupDuration")}});
  return 0;
}

// Looks for the same item in the process's supplying warehouse, then moves the order there and
// builds the distribution back: an order, a receipt at the destination and a demand at the origin.
// The order must exist.
int32_t TransferOrder(PlanView& plan, int32_t orderId, double quantity, int32_t processId) {
  const std::optional<Row> order = plan.Read(orderId);
  const int32_t into = PlanView::Ref(*order, "warehouseItemP");
  const std::optional<Row> item = plan.Read(into, &plan.Class("BOWarehouseItem"));
  const std::optional<Row> process = plan.Read(processId, &plan.Class("BODistributionProcess"));
  std::vector<int32_t> valid;
  // The processes the destination item may be sourced by. An item that cannot be read leaves the
  // list empty, which leads to the refusal below.
  if (item)
    if (const FieldDef* index = item->cls->Field(u"validSourcingProcessPV")) valid = plan.Trn().LinkMembers(*index, into);
  const int32_t supplying = process ? PlanView::Ref(*process, "warehouseSupplyingP") : -1;
  int32_t from = -1;
  // A process supplying from the item's own warehouse finds no origin, as the order would be
  // transferred to where it already is.
  if (item && supplying > 0 && supplying != PlanView::Ref(*item, "warehouseP"))
    for (int32_t id : plan.Find("BOWarehouseItem", "warehouseP", supplying))
      if (const std::optional<Row> w = plan.Read(id); w && PlanView::Ref(*w, "itemP") == PlanView::Ref(*item, "itemP")) {
        // The first warehouse item found for the same item is the origin.
        from = id;
        break;
      }
  // One reason covers a process not listed for the item, a missing or identical supplying
  // warehouse, and an item not kept there. Past this point the process is known to be readable,
  // because an origin was found through it.
  if (std::find(valid.begin(), valid.end(), processId) == valid.end() || from < 0)
    return Refused(plan, kInvalidDistributionProcess, processId);

  const qint64 due = PlanView::Int(*order, "dueDate");
  // With a due date of 1000000 and a supply time of 86400, the order is due at 913600 in the
  // origin and the transfer arrives at 1000000.
  const qint64 earlier = due - PlanView::Int(*process, "supplyTime");
  plan.Set(orderId, {{"warehouseItemP", from}, {"dueDate", earlier}, {"quantity", quantity}});
  // The order's own supply transaction moves with it, so that item, date and quantity agree on
  // both.
  if (const int32_t supply = PlanView::Ref(*order, "supplyingTransactionP"); supply > 0 && plan.IsA(supply, "BOTransaction"))
    plan.Set(supply, {{"warehouseItemP", from}, {"dueDate", earlier}, {"quantity", quantity}});
  // An order "A" moved by a process "B" gives "A-B", shared by the distribution order and its two
  // transactions.
  const QString code = PlanView::Get(*order, "code").toString() + QLatin1Char('-') + PlanView::Get(*process, "code").toString();
  const int32_t distribution = plan.Create("BODistributionOrder", {{"code", code},
                                                                   {"warehouseItemP", into},
                                                                   {"warehouseItemDistributionOriginP", from},
                                                                   {"quantity", quantity},
                                                                   {"qtyToShip", quantity},
                                                                   {"status", kPlannedStatus},
                                                                   {"dueStartDate", earlier},
                                                                   {"dueDate", due},
                                                                   {"transferTime", PlanView::Int(*process, "supplyTime")}});
  // The receipt stands at the destination on the old due date, so the demand there is still met in
  // time.
  const int32_t receipt = plan.Create("BOSupplyTransaction", {{"code", code},
                                                              {"type", kDistributionSupply},
                                                              {"warehouseItemP", into},
                                                              {"orderP", distribution},
                                                              {"quantity", quantity},
                                                              {"dueDate", due},
                                                              {"plannedDate", due}});
  // The demand stands at the origin on the earlier date, the same day the moved order supplies it.
  plan.Create("BODemandTransaction", {{"code", code},
                                      {"type", kDistributionDemand},
                                      {"warehouseItemP", from},
                                      {"orderP", distribution},
                                      {"quantity", quantity},
                                      {"dueDate", earlier},
                                      {"plannedDate", earlier}});
  // The two objects refer to each other: the receipt needed the distribution order's id first, so
  // the link back can be set only now.
  plan.Set(distribution, {{"supplyingTransactionP", receipt}});
  return 0;
}

int32_t SubcontractStep(PlanView& plan, int32_t stepId, qint64 seconds) {
  // Tested before anything is read or cleared, so a refusal leaves the assignments in place.
  if (seconds <= 0) return Refused(plan, kDurationNotPositive, stepId);
  const std::optional<Row> step = plan.Read(stepId);
  // A set, because both fields may name one assignment, which must be destroyed only once. The ids
  // are gathered before the fields are cleared.
  std::set<int32_t> assignments;
  for (const char* f : {"actualResourceAssignmentP", "infiniteResourceAssignmentP"})
    if (const int32_t a = PlanView::Ref(*step, f); a > 0) assignments.insert(a);
  // The references go before the assignments, so the step at no point refers to a destroyed
  // object.
  Clear(plan, stepId, {"actualResourceAssignmentP", "infiniteResourceAssignmentP"});
  for (int32_t a : assignments)
    if (plan.IsA(a, "BOResourceAssignment")) plan.Destroy(a);
  const qint64 start = PlanView::Int(*step, "plannedStartDate");
  // The time runs on the clock, with no calendar: a start of 1000 and 3600 seconds end at 4600.
  plan.Set(stepId, {{"plannedDate", start + seconds}});
  return 0;
}

int32_t DropSpecializedOperation(PlanView& plan, int32_t stepId) {
  const std::optional<Row> step = plan.Read(stepId);
  const std::optional<Row> operation = plan.Read(PlanView::Ref(*step, "operationP"), &plan.Class("BOSpecializedOperation"));
  // A plain standard operation ends here too, since the row is read as a BOSpecializedOperation.
  // The answer is -1 because a success answers an id.
  if (!operation) {
    Refused(plan, kNotSpecialized, stepId);
    return -1;
  }
  const int32_t standard = PlanView::Ref(*operation, "standardOperationP");
  // The write touches the step's reference alone.
  plan.Set(stepId, {{"operationP", standard}});
  return standard;
}

int32_t SpecializeStepOperation(PlanView& plan, int32_t stepId, const QString& code) {
  const std::optional<Row> step = plan.Read(stepId);
  const int32_t standardId = PlanView::Ref(*step, "operationP");
  const std::optional<Row> standard = plan.Read(standardId, &plan.Class("BOStandardOperation"));
  // A specialized operation is a standard one by class, so the read above accepts it; the second
  // test keeps a copy from being made of a copy.
  if (!standard || plan.IsA(standardId, "BOSpecializedOperation")) {
    Refused(plan, kNotStandardOperation, stepId);
    return -1;
  }
  // The unique code is the code.
  const QString ownCode =
      code.isEmpty() ? PlanView::Get(*standard, "code").toString() + u'/' + PlanView::Get(*step, "code").toString() : code;
  // The site of the step's order's warehouse, else of the default resource.
  int32_t site = -1;
  // Any gap in the chain from order to warehouse item to warehouse leaves the site unset, for the
  // default resource to supply.
  if (const std::optional<Row> order = plan.Read(PlanView::Ref(*step, "plannedSupplyOrderP")))
    if (const std::optional<Row> item = plan.Read(PlanView::Ref(*order, "warehouseItemP")))
      if (const std::optional<Row> warehouse = plan.Read(PlanView::Ref(*item, "warehouseP")))
        site = PlanView::Ref(*warehouse, "siteP");
  const int32_t standardDefault = PlanView::Ref(*standard, "defaultPotentialResourceP");
  // Also reached when the warehouse was found but has no site.
  if (site <= 0)
    if (const std::optional<Row> d = plan.Read(standardDefault))
      if (const std::optional<Row> r = plan.Read(PlanView::Ref(*d, "resourceP"))) site = PlanView::Ref(*r, "parentSiteP");
  const auto get = [&](const char* field) { return PlanView::Get(*standard, field); };
  // The copy refers back to its standard operation, which is what DropSpecializedOperation later
  // returns the step to. An unknown site is stored as null, not as -1. The default potential
  // resource is left out here, as its copy does not exist yet.
  const int32_t specialized = plan.Create(
      "BOSpecializedOperation",
      {{"code", ownCode}, {"standardOperationP", standardId}, {"baseOnStandardOperation", true}, {"multiplier", 1.0},
       {"siteP", site > 0 ? QVariant(site) : QVariant()}, {"description", get("description")},
       {"processStepP", get("processStepP")}, {"sequenceNumber", get("sequenceNumber")}, {"yield", get("yield")},
       {"transferTime", get("transferTime")}, {"operationDurationQualifier", get("operationDurationQualifier")},
       {"setupClassP", get("setupClassP")}, {"transferLot", get("transferLot")}, {"rejectConstant", get("rejectConstant")},
       {"effectivityDate", get("effectivityDate")}, {"expiryDate", get("expiryDate")}});
  // The potential resources come along; the copy of the default one is the default.
  int32_t copiedDefault = -1;
  for (int32_t id : plan.Find("BOPotentialResource", "operationP", standardId)) {
    const std::optional<Row> p = plan.Read(id);
    if (!p) continue;
    const int32_t made = plan.Create("BOPotentialResource",
                                     {{"operationP", specialized}, {"resourceP", PlanView::Get(*p, "resourceP")},
                                      {"operationDuration", PlanView::Get(*p, "operationDuration")},
                                      {"quantity", PlanView::Get(*p, "quantity")},
                                      {"setupDuration", PlanView::Get(*p, "setupDuration")}});
    // With potential resources 11, 12 and 13, default 12, copied as 21, 22 and 23, this holds 21
    // first, then 22, and 23 does not replace it. Without a matching default the first copy stays.
    if (id == standardDefault || copiedDefault < 0) copiedDefault = made;
  }
  // An operation without potential resources gives a copy without a default.
  if (copiedDefault > 0) plan.Set(specialized, {{"defaultPotentialResourceP", copiedDefault}});
  plan.Set(stepId, {{"operationP", specialized}});
  return specialized;
}

// Gathers the resources of the listed steps, reads the whole plan for the engine, holds the orders
// that do not touch them, places, and writes back the rest.
int32_t ReplanResources(PlanView& plan, const std::vector<int32_t>& steps, bool infiniteCapacity) {
  std::set<int32_t> resources;
  // Steps that cannot be read or have no actual assignment add no resource.
  for (int32_t id : steps)
    if (const std::optional<Row> step = plan.Read(id))
      if (const std::optional<Row> a = plan.Read(PlanView::Ref(*step, "actualResourceAssignmentP")))
        resources.insert(PlanView::Ref(*a, "resourceP"));
  // Nothing to place again counts as done, not as a refusal.
  if (resources.empty()) return 0;
  EngineArguments args;
  args.integration = plan.LastOnHandUpdate().value_or(0);
  args.finiteCapacity = !infiniteCapacity;
  // Material limits the placement unless the parameter is set to something other than 0; the
  // infinite capacity argument does not change this.
  args.finiteMaterial = plan.Parameter(4112).value_or(0) == 0;
  CapacityPlan p = ReadCapacityPlan(plan, args);
  ReadMaterial(plan, p);
  // The orders with a step on those resources are placed again; the others hold.
  std::vector<size_t> replanned;
  std::set<int32_t> replannedSteps;
  for (size_t o = 0; o < p.input.orders.size(); ++o) {
    CapacityOrder& order = p.input.orders[o];
    // One step on a listed resource is enough to place the whole order again, its steps on other
    // resources included. An order using just those other resources holds. A step names its
    // resource by position in the input, hence the lookup of the id.
    const bool touched = std::any_of(order.steps.begin(), order.steps.end(), [&](const CapacityStep& s) {
      return resources.count(p.input.resources[size_t(s.resource)].id) > 0;
    });
    if (!touched) {
      order.released = true;
      continue;
    }
    // The position is kept, not the id, because the steps and the write below are addressed by it.
    replanned.push_back(o);
    replannedSteps.insert(p.steps[o].begin(), p.steps[o].end());
  }
  const CapacityResult result = PlanCapacity(p.input);
  // The result names the order by position, translated to its id for the error. The test comes
  // before constraints are dropped or dates written, so a failed placement leaves the plan as it
  // was.
  if (result.noTime) return Refused(plan, kCapacityNoTime, p.input.orders[size_t(*result.noTime)].id);
  DropConstraints(plan, replannedSteps);
  // Each call covers the one order from o up to o + 1, which passes over the held orders lying
  // between.
  for (size_t o : replanned) WriteCapacityPlan(plan, p, result, o, o + 1);
  return 0;
}

std::vector<ServiceRoutine> ReplanningServices() {
  // Holds no references, so the checks can carry a copy of it after this function has returned.
  auto step = [](PlanView& plan, const ArgumentValue& a) { return plan.IsA(RuleId(a), "BOOperationStep"); };
  return {
      // Without a resource the step's standard operation is specialized for it (its code, else the default one).
      CheckedRoutine("BR: Change Resource Assign To MO Step",
                     {RuleArg("Operation step", OA_TYPE_RECORD_ID), RuleArg("Production resource", OA_TYPE_RECORD_ID, false),
                      RuleArg("Code", OA_TYPE_STRING, false), RuleArg("Unused", OA_TYPE_INTEGER, false)},
                     true, OA_TYPE_RECORD_ID, "Step moved.",
                     [step](PlanView& plan, const ServiceArguments& a) {
                       if (!step(plan, a[0])) return int32_t(kNotStep);
                       // Leaving out the resource is valid: it selects the specialization in the
                       // work below.
                       if (a[1].value.isNull()) return 0;
                       return plan.IsA(RuleId(a[1]), "BOProductionResource") ? 0 : int32_t(kNotProductionResource);
                     },
                     [](PlanView& plan, const ServiceArguments& a) {
                       if (a[1].value.isNull())
                         return qint64(SpecializeStepOperation(plan, RuleId(a[0]), a[2].value.toString()));
                       return qint64(ChangeStepResource(plan, RuleId(a[0]), RuleId(a[1])));
                     }),
      CheckedRoutine("BR: Transfer Supply Order To Another Site",
                     {RuleArg("Supply order", OA_TYPE_RECORD_ID), RuleArg("Quantity", OA_TYPE_DOUBLE), RuleArg("Unused", OA_TYPE_INTEGER, false),
                      RuleArg("Distribution process", OA_TYPE_RECORD_ID)},
                     true, 0, "Order transferred.",
                     [](PlanView& plan, const ServiceArguments& a) {
                       if (!plan.IsA(RuleId(a[0]), "BOPlannedSupplyOrder")) return int32_t(kNotSupplyOrder);
                       // Written as a negation so that a value that is not a number is refused
                       // along with 0 and negative ones.
                       if (!(a[1].value.toDouble() > 0)) return int32_t(kQuantityNotPositive);
                       return plan.IsA(RuleId(a[3]), "BODistributionProcess") ? 0 : int32_t(kNotDistributionProcess);
                     },
                     [](PlanView& plan, const ServiceArguments& a) {
                       // The process is the fourth argument, as the unused third one keeps its
                       // place in the list.
                       return qint64(TransferOrder(plan, RuleId(a[0]), a[1].value.toDouble(), RuleId(a[3])));
                     }),
      CheckedRoutine("BR: Subcontract MO Step", {RuleArg("Operation step", OA_TYPE_RECORD_ID), RuleArg("Duration", OA_TYPE_INTEGER)},
                     true, 0, "Step subcontracted.",
                     [step](PlanView& plan, const ServiceArguments& a) { return step(plan, a[0]) ? 0 : int32_t(kNotStep); },
                     [](PlanView& plan, const ServiceArguments& a) {
                       return qint64(SubcontractStep(plan, RuleId(a[0]), a[1].value.toLongLong()));
                     }),
      CheckedRoutine("BR: Delete the specialized operation of MO Step", {RuleArg("Operation step", OA_TYPE_RECORD_ID)}, true,
                     OA_TYPE_RECORD_ID,
                     "Specialized operation removed.",
                     [step](PlanView& plan, const ServiceArguments& a) { return step(plan, a[0]) ? 0 : int32_t(kNotStep); },
                     [](PlanView& plan, const ServiceArguments& a) { return qint64(DropSpecializedOperation(plan, RuleId(a[0]))); }),
      CheckedRoutine("Resource Change",
                     {ArgumentDef{QStringLiteral("Operation steps"), false, OA_TYPE_RECORD_ID, true},
                      RuleArg("Infinite capacity", OA_TYPE_BOOLEAN, false)},
                     true, 0, "Resources re-planned.",
                     [](PlanView& plan, const ServiceArguments& a) {
                       // One wrong id refuses the whole request. An empty list passes, and the
                       // work then finds no resources and changes nothing.
                       for (const QVariant& v : a[0].elements)
                         if (!plan.IsA(int32_t(v.toLongLong()), "BOOperationStep")) return int32_t(kNotStep);
                       return 0;
                     },
                     [](PlanView& plan, const ServiceArguments& a) {
                       std::vector<int32_t> steps;
                       for (const QVariant& v : a[0].elements) steps.push_back(int32_t(v.toLongLong()));
                       // Without the flag the capacity is finite.
                       return qint64(ReplanResources(plan, steps, !a[1].value.isNull() && a[1].value.toDouble() != 0));
                     }),
  };
}

}  // namespace orvane::planning

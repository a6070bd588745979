// "Planning Engine Service": its phases, arguments, warnings and what it writes.
//
// - Phases: 1 read (with argument 11 the requirements engine's run, `RunRequirements` of `PlanningServices.h`,
//   comes first in the same transaction), 2 material (on hand and supplies), 3 capacity (progress at most every 100
//   ms), 4 write (256 orders under each lock), 5 figures (warnings 2220 and 2500, purchase delivery dates,
//   parameters 4113/4328/4128/4129 in the rows the scenario has). A stop is seen at each progress report, so it
//   ends the run between orders; what phase 4 wrote before a stop stays in the caller's transaction, which the
//   client rolls back.
// - "Planning Engine Service" (15 arguments; 0 the integration date, mandatory and not 0, else 2080; 14 site or
//   site-group ids, a group with its child groups, empty: all sites; unset arguments from the scenario's
//   parameters: 6 from 4114 (1800), 8 from 4112, 9 from 4111, 10 from 4124, 11 from 4125, false when absent) takes
//   the database lock like the requirements engine. With argument 11 the requirements engine runs first in the same
//   transaction over the chosen sites' items (its planned manufacturing orders get an operation step per standard
//   operation). It then loads the sites' manufacturing orders on their resources by calendar
//   (`planning::CapacityRun`) and writes step and order dates, `lateness`, `constraintType`, both resource
//   assignments (unit, start, end), the supply transactions' `plannedDate` and a `BOPlanningConstraint` per
//   delaying item (class 43) or resource (116); with argument 10, purchase orders of status 1-2 get
//   `plannedDeliveryDate` = the earliest start of an order taking from them (consumption takes on hand first, then
//   supplies by date). Warnings: 2220 on an order later than argument 6 seconds after its due date; 2500 on an
//   order whose component is never covered (finite material: the order is planned without waiting for it); 2222 on
//   a manufacturing order without an operation step to place (it keeps its dates). A step without available time:
//   error 2221, nothing written. Written at the end: parameters 4113 and 4328 (start, seconds since 1970), 4128
//   (argument 0), 4129 (duration, seconds), into the rows the scenario has. Arguments 1-5, 7, 12 and 13 have no
//   effect. Completion texts: "phase,5,steps processed,percent of phase" (1 read, with the requirements run; 2
//   material; 3 capacity; 4 write; 5 figures). A step without an operation stays on its actual assignment's
//   resource with the working time of its span (`plannedDate` - `plannedStartDate`); once the engine has written
//   its infinite assignment apart, on the same resource, its working time is what that placement alone takes of the
//   resource's available time, so that a run on a committed plan places it the same (its finite span may hold
//   closed time and other steps' work).
//
// - The read takes each class it needs in one pass, grouped by reference (`ByReference`), and the old planning
//   constraints go in one pass too: a search per order or step costs a pass over the transaction's changes, which
//   made the write quadratic (52 s on the large demo before, 1.5 s after).
// - Timings: bench/README.md, "bench_orvane_services: the planning engine".

#include "orvane/server/planning/PlanningEngine.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/Capacity.h"
#include "orvane/server/planning/LockPhase.h"
#include "orvane/server/planning/PlanTypes.h"
#include "orvane/server/planning/PlanView.h"
#include "orvane/server/planning/PlanningServices.h"
#include "orvane/server/planning/EnginePlan.h"
#include "orvane/server/planning/ResourceLoad.h"

namespace orvane::planning {

namespace {

enum : int32_t { kItemConstraintClass = 43, kResourceConstraintClass = 116 };
// A component never covered: its order is planned without waiting for it.
enum : int32_t { kComponentNeverCovered = 2500 };
// An order without an operation step to place: left as it is.
enum : int32_t { kOrderWithoutSteps = 2222 };

// The sites of a site or site group, the groups' child groups with theirs.
void AddSites(PlanView& plan, int32_t id, std::set<int32_t>& sites, std::set<int32_t>& groups) {
  if (plan.IsA(id, "BOSite")) {
    sites.insert(id);
  } else if (plan.IsA(id, "BOSiteGroup") && groups.insert(id).second) {
    for (int32_t s : plan.Find("BOSite", "siteGroupP", id)) sites.insert(s);
    for (int32_t g : plan.Find("BOSiteGroup", "siteGroupParentP", id)) AddSites(plan, g, sites, groups);
  }
}

// The arguments, unset ones from the scenario's parameters.
EngineArguments EngineArgumentsOf(PlanView& plan, const std::vector<ArgumentValue>& a) {
  auto number = [&](const ArgumentValue& v, int parameter, double unset) {
    return v.value.isNull() ? plan.Parameter(parameter).value_or(unset) : v.value.toDouble();
  };
  EngineArguments r;
  r.integration = a[0].value.toLongLong();
  r.lateThreshold = qint64(number(a[6], 4114, 1800));
  r.finiteMaterial = number(a[8], 4112, 0) == 0;
  r.finiteCapacity = number(a[9], 4111, 0) == 0;
  r.updatePurchases = number(a[10], 4124, 0) != 0;
  r.runRequirements = number(a[11], 4125, 0) != 0;
  if (!a[14].elements.empty()) {
    std::set<int32_t> sites, groups;
    for (const QVariant& v : a[14].elements) AddSites(plan, int32_t(v.toLongLong()), sites, groups);
    r.siteList.assign(sites.begin(), sites.end());
    r.runRequirements = r.runRequirements && !sites.empty();  // nothing to plan
    r.sites = std::move(sites);
  }
  return r;
}

// The requirements run before the engine's: every item of the chosen sites.
std::vector<ArgumentValue> RequirementsArguments(const EngineArguments& e) {
  std::vector<ArgumentValue> a(13);
  if (!e.sites) a[0].elements.push_back(QStringLiteral("-1"));
  for (int32_t site : e.siteList) a[0].elements.push_back(QString::number(site));
  a[2].value = qint64(1);
  a[3].value = qint64(0);
  return a;
}

// The objects of a class by the record their reference field leads to, read
// in one pass (a search per record would cost a pass over the transaction's
// changes each).
std::map<int32_t, std::vector<Row>> ByReference(PlanView& plan, const char* cls, const char* field) {
  std::map<int32_t, std::vector<Row>> out;
  for (Row& row : plan.ReadExtent(cls)) {
    const int32_t owner = PlanView::Ref(row, field);
    out[owner].push_back(std::move(row));
  }
  return out;
}

}  // namespace

// The orders of the chosen sites with their steps, resources and components.
CapacityPlan ReadCapacityPlan(PlanView& plan, const EngineArguments& args) {
  CapacityPlan p;
  CapacityInput& in = p.input;
  in.integrationDate = args.integration;
  in.finiteCapacity = args.finiteCapacity;
  in.finiteMaterial = args.finiteMaterial;
  const ResourceCalendars calendars(plan);
  std::map<int32_t, std::vector<Row>> stepsOf = ByReference(plan, "BOOperationStep", "plannedSupplyOrderP");
  const std::map<int32_t, std::vector<Row>> demandsOf = ByReference(plan, "BOSOStepDemandTransaction", "SOStepP");
  std::map<int32_t, int> resourceIndex;
  std::map<int32_t, int>& itemIndex = p.itemIndex;
  auto item = [&](int32_t id) {
    auto [it, made] = itemIndex.try_emplace(id, int(in.items.size()));
    if (made) in.items.push_back({id, 0, {}});
    return it->second;
  };
  auto resource = [&](int32_t id) -> int {
    auto [it, made] = resourceIndex.try_emplace(id, int(in.resources.size()));
    if (!made) return it->second;
    const std::optional<Row> r = plan.Read(id, &plan.Class("BOProductionResource"));
    CapacityResource res{id, 1, {}};
    if (r) {
      res.units = int(std::max<qint64>(1, PlanView::Int(*r, "defNbrUnits", 1)));
      res.available = calendars.UnitAvailability(plan, *r);
    }
    in.resources.push_back(std::move(res));
    return it->second;
  };
  for (const Row& mo : plan.ReadExtent("BOManufacturingOrder")) {
    const int32_t wi = PlanView::Ref(mo, "warehouseItemP");
    const std::optional<Row> w = plan.Read(wi, &plan.Class("BOWarehouseItem"));
    if (!w || (args.sites && !args.sites->count(PlanView::Ref(*w, "siteP")))) continue;
    CapacityOrder o;
    o.id = mo.id;
    o.item = item(wi);
    o.code = PlanView::Get(mo, "code").toString();
    o.level = int(PlanView::Int(*w, "lowLevelCode", 1));
    o.due = PlanView::Int(mo, "dueDate");
    o.priority = int(PlanView::Int(mo, "planningPriority", 1));
    o.released = PlanView::Int(mo, "status", kPlannedStatus) == kReleasedStatus;
    o.quantity = PlanView::Dbl(mo, "quantity");
    std::vector<std::pair<qint64, Row>> rows;
    for (Row& s : stepsOf[mo.id]) {
      const qint64 sequence = StepSequence(plan, s);
      rows.emplace_back(sequence, std::move(s));
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return std::pair(a.first, a.second.id) < std::pair(b.first, b.second.id); });
    std::vector<int32_t> ids;
    for (const auto& [sequence, s] : rows) {
      CapacityStep step;
      step.released = {PlanView::Int(s, "plannedStartDate"), PlanView::Int(s, "plannedDate")};
      const std::optional<Row> op = plan.Read(PlanView::Ref(s, "operationP"), &plan.Class("BOStandardOperation"));
      // The potential resource the step is assigned to, else the operation's default.
      const std::optional<Row> assigned = plan.Read(PlanView::Ref(s, "actualResourceAssignmentP"));
      const std::optional<Row> potential =
          op ? StepPotential(plan, *op, assigned ? PlanView::Ref(*assigned, "resourceP") : -1) : std::nullopt;
      if (potential) {
        step.resource = resource(PlanView::Ref(*potential, "resourceP"));
        step.duration = PotentialDuration(plan, *op, *potential, o.quantity);
        step.transferTime = PlanView::Int(*op, "transferTime");
      } else {
        // A step without an operation keeps its resource and its working time:
        // its span's length, or, once planned (its span may hold closed time and
        // other steps' work), what its placement alone took of the resource's
        // time: the infinite assignment written apart, on the same resource.
        const std::optional<Row> a = plan.Read(PlanView::Ref(s, "actualResourceAssignmentP"));
        if (!a) continue;
        step.resource = resource(PlanView::Ref(*a, "resourceP"));
        step.duration = std::max<qint64>(0, step.released.end - step.released.start);
        const std::optional<Row> alone = plan.Read(PlanView::Ref(s, "infiniteResourceAssignmentP"), &plan.Class("BOResourceAssignment"));
        if (alone && alone->id != a->id && PlanView::Ref(*alone, "resourceP") == PlanView::Ref(*a, "resourceP") &&
            !PlanView::Get(*alone, "startDate").isNull() && !PlanView::Get(*alone, "endDate").isNull()) {
          const qint64 from = PlanView::Int(*alone, "startDate"), to = PlanView::Int(*alone, "endDate");
          qint64 open = 0;
          for (const Interval& i : in.resources[size_t(step.resource)].available)
            open += std::max<qint64>(0, std::min(i.end, to) - std::max(i.start, from));
          step.duration = open;
        }
      }
      ids.push_back(s.id);
      o.steps.push_back(step);
      if (const auto d = demandsOf.find(s.id); d != demandsOf.end())
        for (const Row& t : d->second)
          o.components.push_back({item(PlanView::Ref(t, "warehouseItemP")), PlanView::Dbl(t, "quantity")});
    }
    p.inScope.insert(mo.id);
    p.stepCount += qint64(ids.size());
    p.steps.push_back(std::move(ids));
    p.supplies.push_back(PlanView::Ref(mo, "supplyingTransactionP"));
    in.orders.push_back(std::move(o));
  }
  return p;
}

// On hand and the supplies of the orders' items, but those of the orders
// planned here (their end supplies); purchase orders of status 1 and 2 are
// followed for their planned delivery.
void ReadMaterial(PlanView& plan, CapacityPlan& p) {
  const ClassDef& purchase = plan.Class("BOPurchaseOrder");
  for (const Row& t : plan.ReadExtent("BOSupplyTransaction")) {
    const auto it = p.itemIndex.find(PlanView::Ref(t, "warehouseItemP"));
    const int32_t orderId = PlanView::Ref(t, "orderP");
    if (it == p.itemIndex.end() || p.inScope.count(orderId)) continue;
    MaterialItem& m = p.input.items[size_t(it->second)];
    const double quantity = PlanView::Dbl(t, "quantity");
    if (PlanView::Int(t, "type") == kOnHandTransaction) {
      m.onHand += quantity;
    } else {
      const qint64 planned = PlanView::Int(t, "plannedDate");
      int32_t followed = 0;
      if (const std::optional<Row> o = plan.Read(orderId, &purchase)) {
        const qint64 status = PlanView::Int(*o, "status", kPlannedStatus);
        if (status == kPlannedStatus || status == kFirmPlannedStatus) followed = orderId;
      }
      m.supplies.push_back({planned ? planned : PlanView::Int(t, "dueDate"), quantity, followed});
    }
  }
}

namespace {

// The assignment of a step, made or rewritten.
int32_t AssignStep(PlanView& plan, int32_t existing, int32_t resource, int unit, const Interval& at) {
  if (existing > 0 && plan.IsA(existing, "BOResourceAssignment")) {
    plan.Set(existing, {{"resourceP", resource}, {"unit", unit + 1}, {"startDate", at.start}, {"endDate", at.end}});
    return existing;
  }
  return plan.Create("BOResourceAssignment",
                     {{"resourceP", resource}, {"unit", unit + 1}, {"startDate", at.start}, {"endDate", at.end}});
}

}  // namespace

void DropConstraints(PlanView& plan, const std::set<int32_t>& steps) {
  // One search for what refers to all of them: one per constraint went over
  // every change of the transaction each time.
  std::vector<int32_t> going;
  for (const Row& c : plan.ReadExtent("BOPlanningConstraint"))
    if (steps.count(PlanView::Ref(c, "SOStepP"))) going.push_back(c.id);
  plan.DestroyAll(going);
}

qint64 WriteCapacityPlan(PlanView& plan, const CapacityPlan& p, const CapacityResult& r, size_t from, size_t to) {
  const CapacityInput& in = p.input;
  qint64 steps = 0;
  for (size_t o = from; o < to; ++o) {
    const CapacityOrder& order = in.orders[o];
    const OrderPlacement& placed = r.orders[o];
    if (order.steps.empty()) continue;
    steps += qint64(order.steps.size());
    for (size_t i = 0; i < order.steps.size(); ++i) {
      const int32_t id = p.steps[o][i];
      const StepPlacement& s = placed.steps[i];
      const int32_t resource = in.resources[size_t(order.steps[i].resource)].id;
      const std::optional<Row> row = plan.Read(id);
      const int32_t actual = AssignStep(plan, PlanView::Ref(*row, "actualResourceAssignmentP"), resource, s.unit, s.finite);
      const int32_t inf = PlanView::Ref(*row, "infiniteResourceAssignmentP");
      const int32_t infinite = AssignStep(plan, inf != actual ? inf : -1, resource, 0, s.infinite);
      plan.Set(id, {{"plannedStartDate", s.finite.start}, {"plannedDate", s.finite.end}, {"constraintType", s.constraintType},
                    {"actualResourceAssignmentP", actual}, {"infiniteResourceAssignmentP", infinite}});
      if (s.constraintType == kConstraintMaterial || s.constraintType == kConstraintBoth)
        plan.Create("BOPlanningConstraint", {{"SOStepP", id}, {"constraintP", placed.materialItem},
                                             {"constraintClass", kItemConstraintClass}, {"requestedDate", placed.materialNeeded},
                                             {"availableDate", placed.materialAvailable}, {"usedDate", s.finite.start}});
      if (s.constraintType == kConstraintCapacity || s.constraintType == kConstraintBoth)
        plan.Create("BOPlanningConstraint", {{"SOStepP", id}, {"constraintP", resource},
                                             {"constraintClass", kResourceConstraintClass}, {"requestedDate", s.infinite.start},
                                             {"availableDate", s.finite.start}, {"usedDate", s.finite.start}});
    }
    if (order.released) continue;
    plan.Set(order.id, {{"plannedStartDate", placed.planned.start}, {"plannedEndDate", placed.planned.end},
                        {"lateness", placed.lateness}});
    if (p.supplies[o] > 0 && plan.IsA(p.supplies[o], "BOSupplyTransaction"))
      plan.Set(p.supplies[o], {{"plannedDate", placed.planned.end}});
  }
  return steps;
}

namespace {

// "phase,5,steps processed,percent of phase".
QString EnginePhaseText(int phase, qint64 processed, int percent) {
  return QStringLiteral("%1,5,%2,%3").arg(phase).arg(processed).arg(percent);
}

}  // namespace

ServiceRoutine PlanningEngine() {
  auto check = [](ServiceRun& run) {
    int32_t status = OA_OK;
    run.Locked([&](Transaction& t) {
      const std::vector<ArgumentValue>& a = run.Arguments();
      if (!t.Writable() || t.Writable()->ReadOnly()) {
        status = OA_READ_ONLY_GRANTED;
      } else {
        PlanView plan(t);
        bool fits = !a[0].value.isNull() && a[0].value.toLongLong() != 0;
        for (const QVariant& v : a[14].elements)
          fits = fits && (plan.IsA(int32_t(v.toLongLong()), "BOSite") || plan.IsA(int32_t(v.toLongLong()), "BOSiteGroup"));
        if (fits) {
          const EngineArguments args = EngineArgumentsOf(plan, a);
          fits = !args.runRequirements || RequirementsRunFits(plan, RequirementsArguments(args));
        }
        if (!fits) status = kServiceCannotStart;
      }
      if (status != OA_OK) t.AddError(status, 1);
    });
    return status;
  };
  auto work = [](ServiceRun& run) {
    if (!LockDatabase(run)) return QVariant();
    const qint64 started = QDateTime::currentSecsSinceEpoch();
    const auto clock = std::chrono::steady_clock::now();
    EngineArguments args;
    run.Locked([&](Transaction& t) {
      PlanView plan(t);
      args = EngineArgumentsOf(plan, run.Arguments());
    });
    // Overall percentages: read 0-15 (the requirements run first: 0-10),
    // material 15-20, capacity 20-80, write 80-95, figures 95-100.
    auto progress = [&](int phase, qint64 steps, int phasePercent, int from, int to) {
      return run.Progress(from + (to - from) * phasePercent / 100, EnginePhaseText(phase, steps, phasePercent));
    };
    if (args.runRequirements) {
      if (!progress(1, 0, 0, 0, 15)) return QVariant();
      const bool done = RunRequirements(run, RequirementsArguments(args), [&](int percent, const QString&) {
        return progress(1, 0, percent * 2 / 3, 0, 15);
      });
      if (!done) return QVariant();
    }
    if (!progress(1, 0, args.runRequirements ? 67 : 0, 0, 15)) return QVariant();
    CapacityPlan p;
    if (!run.Locked([&](Transaction& t) {
          PlanView plan(t);
          p = ReadCapacityPlan(plan, args);
        }))
      return QVariant();
    if (!progress(1, p.stepCount, 100, 0, 15) || !progress(2, 0, 0, 15, 20)) return QVariant();
    if (!run.Locked([&](Transaction& t) {
          PlanView plan(t);
          ReadMaterial(plan, p);
        }))
      return QVariant();
    if (!progress(2, p.stepCount, 100, 15, 20) || !progress(3, 0, 0, 20, 80)) return QVariant();

    // Capacity: the orders in turn, the progress at most every 100 ms.
    CapacityRun capacity(p.input);
    const qint64 total = std::max<qint64>(p.stepCount, 1);
    qint64 placedSteps = 0;
    auto lastReport = std::chrono::steady_clock::now();
    for (bool more = capacity.Count() > 0; more;) {
      const size_t next = capacity.Placed();
      more = capacity.Next();
      if (capacity.Placed() > next)
        placedSteps += qint64(p.input.orders[size_t(capacity.Result().sequence[next])].steps.size());
      const auto now = std::chrono::steady_clock::now();
      if (more && now - lastReport >= std::chrono::milliseconds(100)) {
        lastReport = now;
        if (!progress(3, placedSteps, int(placedSteps * 100 / total), 20, 80)) return QVariant();
      }
    }
    const CapacityResult& result = capacity.Result();
    if (result.noTime) {
      run.Locked([&](Transaction& t) { t.AddError(kCapacityNoTime, 1, p.input.orders[size_t(*result.noTime)].id); });
      return QVariant();
    }
    if (!progress(3, placedSteps, 100, 20, 80) || !progress(4, 0, 0, 80, 95)) return QVariant();

    // Writes: a share of the orders under each lock.
    if (!run.Locked([&](Transaction& t) {
          PlanView plan(t);
          std::set<int32_t> steps;
          for (const std::vector<int32_t>& ids : p.steps) steps.insert(ids.begin(), ids.end());
          DropConstraints(plan, steps);
        }))
      return QVariant();
    qint64 written = 0;
    constexpr size_t kWriteShare = 256;
    for (size_t from = 0; from < p.input.orders.size(); from += kWriteShare) {
      const size_t to = std::min(p.input.orders.size(), from + kWriteShare);
      if (!run.Locked([&](Transaction& t) {
            PlanView plan(t);
            written += WriteCapacityPlan(plan, p, result, from, to);
          }))
        return QVariant();
      if (!progress(4, written, int(written * 100 / total), 80, 95)) return QVariant();
    }
    if (!progress(5, p.stepCount, 0, 95, 100)) return QVariant();
    run.Locked([&](Transaction& t) {
      PlanView plan(t);
      if (args.updatePurchases)
        for (const auto& [order, needed] : result.supplyNeeded) plan.Set(order, {{"plannedDeliveryDate", needed}});
      for (size_t o = 0; o < p.input.orders.size(); ++o) {
        const OrderPlacement& placed = result.orders[o];
        if (placed.lateness > args.lateThreshold) t.AddError(kCapacityLate, 0, p.input.orders[o].id);
        if (placed.uncoveredItem) t.AddError(kComponentNeverCovered, 0, p.input.orders[o].id);
        if (p.input.orders[o].steps.empty()) t.AddError(kOrderWithoutSteps, 0, p.input.orders[o].id);
      }
      const QString start = QString::number(started);
      plan.SetParameter(4113, start);
      plan.SetParameter(4328, start);
      plan.SetParameter(4128, QString::number(args.integration));
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - clock);
      plan.SetParameter(4129, QString::number(qint64(seconds.count())));
    });
    run.Progress(100, EnginePhaseText(5, p.stepCount, 100));
    return QVariant();
  };
  auto arg = [](const char* name, int32_t type) {
    return ArgumentDef{QString::fromLatin1(name), false, type, false};
  };
  return {QStringLiteral("Planning Engine Service"),
          {arg("Integration date", OA_TYPE_DATE_TIME),  // checked by the start: 2080 when unset or 0
           arg("Consistent dispatching", OA_TYPE_INTEGER), arg("Due date respect", OA_TYPE_INTEGER),
           arg("Setup grouping period", OA_TYPE_INTEGER), arg("Setup optimization", OA_TYPE_INTEGER),
           arg("Gradation weight", OA_TYPE_INTEGER), arg("Constraint threshold", OA_TYPE_INTEGER),
           arg("Priority factor if allocated to CO", OA_TYPE_DOUBLE),
           arg("Infinite material", OA_TYPE_BOOLEAN), arg("Infinite capacity", OA_TYPE_BOOLEAN),
           arg("Synchronize purchase orders", OA_TYPE_BOOLEAN), arg("Use requirements engine", OA_TYPE_BOOLEAN),
           arg("Parameter 4341", OA_TYPE_INTEGER), arg("Parameter 4340", OA_TYPE_BOOLEAN),
           ArgumentDef{QStringLiteral("Sites"), false, OA_TYPE_RECORD_ID, true}},
          false,
          0,
          check,
          work};
}

}  // namespace orvane::planning

#include "orvane/server/planning/PlanningEngine.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <algorithm>
#include <map>
#include <set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/Capacity.h"
#include "orvane/server/planning/LockPhase.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

namespace {

enum : qint64 { kEngineOnHand = 8 };
enum : qint64 { kEngineReleased = 4 };
enum : int32_t { kEngineItemConstraint = 43, kEngineResourceConstraint = 116 };

struct EngineArguments {
  qint64 integration = 0;
  bool finiteMaterial = true, finiteCapacity = true;
  std::vector<int32_t> sites;  // empty: all
};

EngineArguments EngineArgumentsOf(const std::vector<ArgumentValue>& a) {
  EngineArguments r;
  r.integration = a[0].value.toLongLong();
  r.finiteMaterial = a[8].value.isNull() || a[8].value.toDouble() == 0;
  r.finiteCapacity = a[9].value.isNull() || a[9].value.toDouble() == 0;
  for (const QVariant& v : a[14].elements) r.sites.push_back(int32_t(v.toLongLong()));
  return r;
}

// The plan as the engine reads it, with the ids to write back.
struct CapacityPlan {
  CapacityInput input;
  std::vector<std::vector<int32_t>> steps;  // per order: its operation steps' ids, in step order
  std::vector<int32_t> supplies;            // per order: its supply transaction, or -1
};

std::vector<Interval> EnginePeriods(PlanView& plan, const char* cls, const char* field, int32_t owner) {
  std::vector<Interval> out;
  if (owner > 0)
    for (int32_t id : plan.Find(cls, field, owner))
      if (const std::optional<Row> p = plan.Read(id)) out.push_back({PlanView::Int(*p, "startDate"), PlanView::Int(*p, "endDate")});
  return out;
}

CapacityPlan ReadCapacityPlan(PlanView& plan, const EngineArguments& args) {
  CapacityPlan p;
  CapacityInput& in = p.input;
  in.integrationDate = args.integration;
  in.finiteCapacity = args.finiteCapacity;
  in.finiteMaterial = args.finiteMaterial;
  const std::set<int32_t> sites(args.sites.begin(), args.sites.end());
  std::map<int32_t, int> resourceIndex, itemIndex;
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
    int32_t calendar = -1;
    if (r) {
      res.units = int(std::max<qint64>(1, PlanView::Int(*r, "defNbrUnits", 1)));
      calendar = PlanView::Ref(*r, "calendarP");
      if (calendar <= 0)
        if (const std::optional<Row> s = plan.Read(PlanView::Ref(*r, "siteP"), &plan.Class("BOSite")))
          calendar = PlanView::Ref(*s, "defaultCalendarP");
    }
    res.available = AvailableTime(EnginePeriods(plan, "BOPeriod", "calendarP", calendar),
                                  EnginePeriods(plan, "BORscExceptionPeriod", "resourceP", id));
    in.resources.push_back(std::move(res));
    return it->second;
  };
  std::set<int32_t> inScope;
  for (const Row& mo : plan.ReadExtent("BOManufacturingOrder")) {
    const int32_t wi = PlanView::Ref(mo, "warehouseItemP");
    const std::optional<Row> w = plan.Read(wi, &plan.Class("BOWarehouseItem"));
    if (!w || (!sites.empty() && !sites.count(PlanView::Ref(*w, "siteP")))) continue;
    CapacityOrder o;
    o.id = mo.id;
    o.item = item(wi);
    o.code = PlanView::Get(mo, "code").toString();
    o.level = int(PlanView::Int(*w, "lowLevelCode", 1));
    o.due = PlanView::Int(mo, "dueDate");
    o.priority = int(PlanView::Int(mo, "planningPriority", 1));
    o.released = PlanView::Int(mo, "status", 1) == kEngineReleased;
    o.quantity = PlanView::Dbl(mo, "quantity");
    std::vector<std::pair<qint64, Row>> rows;
    for (int32_t id : plan.Find("BOOperationStep", "plannedSupplyOrderP", mo.id))
      if (std::optional<Row> s = plan.Read(id, &plan.Class("BOOperationStep"))) {
        qint64 sequence = PlanView::Int(*s, "sequenceNumber", -1);
        if (sequence < 0)
          if (const std::optional<Row> op = plan.Read(PlanView::Ref(*s, "operationP")))
            sequence = PlanView::Int(*op, "sequenceNumber");
        rows.emplace_back(sequence, std::move(*s));
      }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int32_t> ids;
    for (const auto& [sequence, s] : rows) {
      CapacityStep step;
      step.released = {PlanView::Int(s, "plannedStartDate"), PlanView::Int(s, "plannedDate")};
      const std::optional<Row> op = plan.Read(PlanView::Ref(s, "operationP"), &plan.Class("BOStandardOperation"));
      const std::optional<Row> potential =
          op ? plan.Read(PlanView::Ref(*op, "defaultPotentialResourceP"), &plan.Class("BOPotentialResource")) : std::nullopt;
      if (potential) {
        const int32_t rid = PlanView::Ref(*potential, "resourceP");
        step.resource = resource(rid);
        const std::optional<Row> r = plan.Read(rid, &plan.Class("BOProductionResource"));
        const double efficiency = r ? PlanView::Dbl(*r, "operatingEfficiency") : 1.0;
        const double perQuantity = std::max(PlanView::Dbl(*potential, "quantity"), 1e-9);
        const bool perLot = PlanView::Int(*op, "operationDurationQualifier", 1) == 2;
        step.duration = StepDuration(PlanView::Int(*potential, "setupDuration"), PlanView::Int(*potential, "operationDuration"),
                                     o.quantity / perQuantity, perLot, efficiency);
        step.transferTime = PlanView::Int(*op, "transferTime");
      } else {
        // A step without an operation keeps its resource and its working time.
        const std::optional<Row> a = plan.Read(PlanView::Ref(s, "actualResourceAssignmentP"));
        if (!a) continue;
        step.resource = resource(PlanView::Ref(*a, "resourceP"));
        step.duration = std::max<qint64>(0, step.released.end - step.released.start);
      }
      ids.push_back(s.id);
      o.steps.push_back(step);
      for (int32_t d : plan.Find("BOSOStepDemandTransaction", "SOStepP", s.id))
        if (const std::optional<Row> t = plan.Read(d))
          o.components.push_back({item(PlanView::Ref(*t, "warehouseItemP")), PlanView::Dbl(*t, "quantity")});
    }
    inScope.insert(mo.id);
    p.steps.push_back(std::move(ids));
    p.supplies.push_back(PlanView::Ref(mo, "supplyingTransactionP"));
    in.orders.push_back(std::move(o));
  }
  // On hand and the supplies of the items, but those of the orders planned here (their end supplies).
  for (const Row& t : plan.ReadExtent("BOSupplyTransaction")) {
    const auto it = itemIndex.find(PlanView::Ref(t, "warehouseItemP"));
    if (it == itemIndex.end() || inScope.count(PlanView::Ref(t, "orderP"))) continue;
    MaterialItem& m = in.items[size_t(it->second)];
    const double quantity = PlanView::Dbl(t, "quantity");
    if (PlanView::Int(t, "type") == kEngineOnHand) {
      m.onHand += quantity;
    } else {
      const qint64 planned = PlanView::Int(t, "plannedDate");
      m.supplies.push_back({planned ? planned : PlanView::Int(t, "dueDate"), quantity});
    }
  }
  return p;
}

// The assignment of a step, made or rewritten.
int32_t AssignStep(PlanView& plan, int32_t existing, int32_t resource, int unit, const Interval& at) {
  if (existing > 0 && plan.IsA(existing, "BOResourceAssignment")) {
    plan.Set(existing, {{"resourceP", resource}, {"unit", unit + 1}, {"startDate", at.start}, {"endDate", at.end}});
    return existing;
  }
  return plan.Create("BOResourceAssignment",
                     {{"resourceP", resource}, {"unit", unit + 1}, {"startDate", at.start}, {"endDate", at.end}});
}

void WriteCapacityPlan(PlanView& plan, const CapacityPlan& p, const CapacityResult& r) {
  const CapacityInput& in = p.input;
  for (size_t o = 0; o < in.orders.size(); ++o) {
    const CapacityOrder& order = in.orders[o];
    const OrderPlacement& placed = r.orders[o];
    if (order.steps.empty()) continue;
    for (size_t i = 0; i < order.steps.size(); ++i) {
      const int32_t id = p.steps[o][i];
      const StepPlacement& s = placed.steps[i];
      const int32_t resource = in.resources[size_t(order.steps[i].resource)].id;
      const std::optional<Row> row = plan.Read(id);
      for (int32_t c : plan.Find("BOPlanningConstraint", "operationStepP", id)) plan.Destroy(c);
      const int32_t actual = AssignStep(plan, PlanView::Ref(*row, "actualResourceAssignmentP"), resource, s.unit, s.finite);
      const int32_t inf = PlanView::Ref(*row, "infiniteResourceAssignmentP");
      const int32_t infinite = AssignStep(plan, inf != actual ? inf : -1, resource, 0, s.infinite);
      plan.Set(id, {{"plannedStartDate", s.finite.start}, {"plannedDate", s.finite.end}, {"constraintType", s.constraintType},
                    {"actualResourceAssignmentP", actual}, {"infiniteResourceAssignmentP", infinite}});
      if (s.constraintType == kConstraintMaterial || s.constraintType == kConstraintBoth)
        plan.Create("BOPlanningConstraint", {{"operationStepP", id}, {"constraintP", placed.materialItem},
                                             {"constraintClass", kEngineItemConstraint}, {"requestedDate", placed.materialNeeded},
                                             {"availableDate", placed.materialAvailable}, {"usedDate", s.finite.start}});
      if (s.constraintType == kConstraintCapacity || s.constraintType == kConstraintBoth)
        plan.Create("BOPlanningConstraint", {{"operationStepP", id}, {"constraintP", resource},
                                             {"constraintClass", kEngineResourceConstraint}, {"requestedDate", s.infinite.start},
                                             {"availableDate", s.finite.start}, {"usedDate", s.finite.start}});
    }
    if (order.released) continue;
    plan.Set(order.id, {{"plannedStartDate", placed.planned.start}, {"plannedEndDate", placed.planned.end},
                        {"lateness", placed.lateness}});
    if (p.supplies[o] > 0 && plan.IsA(p.supplies[o], "BOSupplyTransaction"))
      plan.Set(p.supplies[o], {{"plannedDate", placed.planned.end}});
  }
}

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
        for (const QVariant& v : a[14].elements) fits = fits && plan.IsA(int32_t(v.toLongLong()), "BOSite");
        if (!fits) status = kServiceCannotStart;
      }
      if (status != OA_OK) t.AddError(status, 1);
    });
    return status;
  };
  auto work = [](ServiceRun& run) {
    if (!LockDatabase(run)) return QVariant();
    const EngineArguments args = EngineArgumentsOf(run.Arguments());
    CapacityPlan p;
    if (!run.Progress(0, EnginePhaseText(1, 0, 0))) return QVariant();
    run.Locked([&](Transaction& t) {
      PlanView plan(t);
      p = ReadCapacityPlan(plan, args);
    });
    if (!run.Progress(20, EnginePhaseText(2, 0, 100))) return QVariant();
    CapacityRun capacity(p.input);
    const qint64 count = qint64(capacity.Count());
    for (bool more = count > 0; more;) {
      more = capacity.Next();
      const qint64 done = qint64(capacity.Placed());
      if ((done % 256 == 0 || !more) &&
          !run.Progress(40 + int(done * 40 / std::max<qint64>(count, 1)), EnginePhaseText(3, done, int(done * 100 / std::max<qint64>(count, 1)))))
        return QVariant();
    }
    const CapacityResult& result = capacity.Result();
    if (result.noTime) {
      run.Locked([&](Transaction& t) { t.AddError(kCapacityNoTime, 1, p.input.orders[size_t(*result.noTime)].id); });
      return QVariant();
    }
    if (!run.Progress(80, EnginePhaseText(4, 0, 0))) return QVariant();
    run.Locked([&](Transaction& t) {
      PlanView plan(t);
      WriteCapacityPlan(plan, p, result);
    });
    run.Progress(100, EnginePhaseText(5, count, 100));
    return QVariant();
  };
  auto arg = [](const char* name, int32_t type) {
    return ArgumentDef{QString::fromLatin1(name), false, type, false};
  };
  return {QStringLiteral("Planning Engine Service"),
          {arg("Integration date", OA_TYPE_DATE_TIME),  // checked by the start: 2080 when unset or 0
           arg("Argument 1", OA_TYPE_BOOLEAN),
           arg("Argument 2", OA_TYPE_BOOLEAN), arg("Argument 3", OA_TYPE_BOOLEAN), arg("Argument 4", OA_TYPE_BOOLEAN),
           arg("Argument 5", OA_TYPE_BOOLEAN), arg("Argument 6", OA_TYPE_INTEGER), arg("Argument 7", OA_TYPE_BOOLEAN),
           arg("Infinite material", OA_TYPE_BOOLEAN), arg("Infinite capacity", OA_TYPE_BOOLEAN),
           arg("Update purchase orders", OA_TYPE_BOOLEAN), arg("Run requirements", OA_TYPE_BOOLEAN),
           arg("Argument 12", OA_TYPE_INTEGER), arg("Argument 13", OA_TYPE_INTEGER),
           ArgumentDef{QStringLiteral("Sites"), false, OA_TYPE_RECORD_ID, true}},
          false,
          0,
          check,
          work};
}

}  // namespace orvane::planning

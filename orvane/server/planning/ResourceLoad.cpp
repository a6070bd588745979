// Resource loads: unit availability, the resource-load services, finite load, the resource plan.
//
// - `ResourceCalendars` is the one unit-availability function: a production resource's calendar (its own, else its
//   site's default) minus its exception periods, read once per call; the planning engine reads its resources
//   through it too. A resource's site is `parentSiteP`, else `siteP`. `StepPotential`, `PotentialDuration` and
//   `StepSequence` are shared with the engine, which runs a step on the potential resource its actual assignment
//   names (else the operation's default), so a step moved by hand stays there.
// - "Resource Utilization Metrics" and "Detailed Resource Utilization Metrics": ids of classes 31/32/40/41 resolve
//   to production resources (groups with child groups, sites, site groups with child groups); a day row per
//   resource and UTC day of [day of Start, End). Capacity mode 1 reads `infiniteResourceAssignmentP`, 2
//   `actualResourceAssignmentP`; a step's work is its assignment's span (the step's planned dates when the
//   assignment has none) inside the unit's available time. Available time counts every unit (`defNbrUnits`). Finite
//   mode: the engine writes one span per step on its unit, and a span holds the work of the steps placed before it
//   in its gaps; where a step's span holds more open time than its potential resource's working time
//   (`PotentialDuration`), the spans of its unit's steps inside it are theirs (the innermost step's), unless that
//   leaves it less than its own (overlapping steps: counted whole, an overload). A step without an operation keeps
//   its whole open span (its working time is not known after the engine ran).
// - Finite load (capacity mode 2 of the resource-load services: "Resource Utilization Metrics", "Detailed Resource
//   Utilization Metrics", "Resource Utilization SOStep Metrics", "Rsc Utilization Performance Metrics"): a step's
//   work is its span inside its unit's available time. The engine fills a unit's free time, so a step's span may
//   hold steps placed before it on the unit; where the span holds more than the step's own working time (its
//   potential resource's duration for the order's quantity, else, without an operation, its infinite assignment's
//   available time on the same resource), the spans of the unit's steps wholly inside it are theirs, as long as the
//   step keeps its own time; else (steps that overlap all the same) the span counts whole, an overload.
// - Detailed splits: setup is the step's own `setupDuration`, else its potential resource's, taken from the start
//   of its work; early/late from the order's `plannedEndDate` against its `dueDate` beyond argument 4; statuses 1,
//   2, 4 (3 is the rest); customer orders: work × `coPercent` (new on `BOPlannedSupplyOrder`, 0..1); a step
//   starting later than its order's previous step's end plus its operation's transfer time is a time buffer (the
//   delay), the other steps' work on the resource in that gap a work buffer, both on the day the step starts.
//
// - "Resource Utilization SOStep Metrics" (the resource plan): the resources of argument 2 (may be empty) and those
//   the steps of the order of argument 4 are on in the capacity mode; per resource its units 1..`defNbrUnits`, each
//   with its working periods inside the horizon (`BOPAECalendar`) and the steps whose assignment names the unit
//   (`unit`, clamped) and overlaps the horizon. Used = work inside the available time, production = used less the
//   setup (as the detailed load), both also inside the horizon; `lateness` = the order's planned end − due date
//   (signed); `alternativeResource`: the operation has several potential resources or is a specialized one with a
//   standard operation; `alternativeSite`: the order's item has a valid distribution process from another
//   warehouse. `BOPAESOStepLink` joins consecutive steps (by sequence) of an order when both are shown. Refusals:
//   2900, 2901, 2902, 4170 (argument 4 not a manufacturing order), 4173 (neither resources nor an order).
//
// - Timings: bench/README.md, "bench_resource_load".

#include "orvane/server/planning/ResourceLoad.h"

#include <algorithm>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/PlanTypes.h"

namespace orvane::planning {

namespace {

enum : int32_t { kBadLoadObject = 2902, kNotManufacturingOrder = 4170, kNothingToShow = 4173 };

void Periods(PlanView& plan, const char* cls, const char* owner, std::map<int32_t, std::vector<Interval>>& into) {
  for (const Row& p : plan.ReadExtent(cls))
    into[PlanView::Ref(p, owner)].push_back({PlanView::Int(p, "startDate"), PlanView::Int(p, "endDate")});
}

// Seconds of the pieces (ascending) inside [from, to).
qint64 Overlap(const std::vector<Interval>& pieces, qint64 from, qint64 to) {
  qint64 sum = 0;
  for (const Interval& i : pieces) sum += std::max<qint64>(0, std::min(i.end, to) - std::max(i.start, from));
  return sum;
}

// [from, to) inside the available time.
std::vector<Interval> Inside(const std::vector<Interval>& available, qint64 from, qint64 to) {
  std::vector<Interval> out;
  for (const Interval& i : available)
    if (std::min(i.end, to) > std::max(i.start, from)) out.push_back({std::max(i.start, from), std::min(i.end, to)});
  return out;
}

// The pieces after their first seconds.
std::vector<Interval> Tail(const std::vector<Interval>& pieces, qint64 seconds) {
  std::vector<Interval> out;
  for (const Interval& i : pieces) {
    const qint64 skip = std::clamp<qint64>(seconds, 0, i.end - i.start);
    if (i.start + skip < i.end) out.push_back({i.start + skip, i.end});
    seconds -= skip;
  }
  return out;
}

// The pieces less [from, to).
std::vector<Interval> Without(const std::vector<Interval>& pieces, qint64 from, qint64 to) {
  std::vector<Interval> out;
  for (const Interval& i : pieces) {
    if (std::min(i.end, from) > i.start) out.push_back({i.start, std::min(i.end, from)});
    if (i.end > std::max(i.start, to)) out.push_back({std::max(i.start, to), i.end});
  }
  return out;
}

// Adds each piece's seconds to the days they lie in (index from the first day).
void ToDays(const std::vector<Interval>& pieces, qint64 first, std::vector<double>& days, double share = 1.0) {
  for (const Interval& i : pieces)
    for (qint64 t = std::max(i.start, first); t < i.end;) {
      const qint64 day = DayStart(t), next = std::min(i.end, day + kDay);
      const qint64 index = (day - first) / kDay;
      if (index >= qint64(days.size())) break;
      days[size_t(index)] += double(next - t) * share;
      t = next;
    }
}

// A step as one capacity mode places it: its assignment's resource and
// dates (the step's own when the assignment has none).
struct PlacedStep {
  int32_t id = -1, order = -1, resource = -1, operation = -1;
  qint64 sequence = 0, start = 0, end = 0;
  qint64 setup = -1;  // the step's own, -1 none
  qint64 unit = 1, constraintType = kConstraintNone;
  // Its placement alone (the infinite assignment): resource and dates; resource -1 none.
  int32_t aloneResource = -1;
  qint64 aloneStart = 0, aloneEnd = 0;
};

// The steps of the plan placed in the request's mode, read once.
class LoadPlan {
 public:
  LoadPlan(PlanView& plan, qint64 mode) : m_plan(plan), m_finite(mode == kFiniteCapacityMode) {
    std::map<int32_t, Row> assignments;
    for (Row& a : plan.ReadExtent("BOResourceAssignment")) assignments.emplace(a.id, std::move(a));
    const char* field = mode == kInfiniteCapacityMode ? "infiniteResourceAssignmentP" : "actualResourceAssignmentP";
    for (const Row& s : plan.ReadExtent("BOOperationStep")) {
      const auto a = assignments.find(PlanView::Ref(s, field));
      if (a == assignments.end()) continue;
      PlacedStep p{s.id, PlanView::Ref(s, "plannedSupplyOrderP"), PlanView::Ref(a->second, "resourceP"),
                   PlanView::Ref(s, "operationP"), StepSequence(plan, s),
                   PlanView::Int(a->second, "startDate", PlanView::Int(s, "plannedStartDate")),
                   PlanView::Int(a->second, "endDate", PlanView::Int(s, "plannedDate")),
                   PlanView::Get(s, "setupDuration").isNull() ? -1 : PlanView::Int(s, "setupDuration"),
                   PlanView::Int(a->second, "unit", 1), PlanView::Int(s, "constraintType", kConstraintNone)};
      if (const auto alone = assignments.find(PlanView::Ref(s, "infiniteResourceAssignmentP")); alone != assignments.end()) {
        p.aloneResource = PlanView::Ref(alone->second, "resourceP");
        p.aloneStart = PlanView::Int(alone->second, "startDate", PlanView::Int(s, "plannedStartDate"));
        p.aloneEnd = PlanView::Int(alone->second, "endDate", PlanView::Int(s, "plannedDate"));
      }
      m_byResource[p.resource].push_back(p);
      m_byOrder[p.order].push_back(p);
    }
    for (const auto& [resource, steps] : m_byResource) {
      std::vector<std::pair<qint64, size_t>>& starts = m_starts[resource];
      for (size_t k = 0; k < steps.size(); ++k) starts.emplace_back(steps[k].start, k);
      std::sort(starts.begin(), starts.end());
    }
    for (auto& [order, steps] : m_byOrder)
      std::sort(steps.begin(), steps.end(),
                [](const PlacedStep& a, const PlacedStep& b) { return std::pair(a.sequence, a.id) < std::pair(b.sequence, b.id); });
  }
  const std::vector<PlacedStep>& OnResource(int32_t resource) const { return Of(m_byResource, resource); }
  // The step's working time on its unit: its span inside the available time.
  // A finite plan fills a unit's free time, so the span of a step placed
  // around earlier ones holds their work too: where the span holds more than
  // the step's own working time, the spans of the unit's steps inside it are
  // theirs (the innermost step's), as long as the step keeps its own time.
  std::vector<Interval> Work(const PlacedStep& s, const std::vector<Interval>& available) {
    std::vector<Interval> work = Inside(available, s.start, s.end);
    if (!m_finite) return work;
    const qint64 own = OwnTime(s, available);
    if (own < 0 || Overlap(work, s.start, s.end) <= own) return work;
    std::vector<Interval> cut = work;
    const std::vector<PlacedStep>& onResource = OnResource(s.resource);
    const std::vector<std::pair<qint64, size_t>>& starts = m_starts.at(s.resource);
    // The steps starting inside the span, by their start.
    for (auto it = std::lower_bound(starts.begin(), starts.end(), std::pair<qint64, size_t>(s.start, 0));
         it != starts.end() && it->first <= s.end; ++it) {
      const PlacedStep& o = onResource[it->second];
      if (o.id == s.id || o.unit != s.unit || o.end <= o.start || o.start < s.start || o.end > s.end) continue;
      if (o.end - o.start == s.end - s.start && o.id > s.id) continue;  // the same span: the lower id's
      cut = Without(cut, o.start, o.end);
    }
    // Steps that overlap on the unit all the same are an overload: counted whole.
    return Overlap(cut, s.start, s.end) >= own ? cut : work;
  }
  // Its own working time: what its potential resource gives the order's
  // quantity, else (a step without an operation) what its placement alone on
  // the resource took of the available time; -1 unknown.
  qint64 OwnTime(const PlacedStep& s, const std::vector<Interval>& available) {
    if (const qint64 d = Duration(s); d >= 0) return d;
    if (s.aloneResource != s.resource || s.aloneEnd <= s.aloneStart) return -1;
    return Overlap(available, s.aloneStart, s.aloneEnd);
  }
  // The working time its potential resource gives the order's quantity; -1 unknown.
  qint64 Duration(const PlacedStep& s) {
    const Row* operation = Cached(s.operation);
    const Row* order = Cached(s.order);
    if (!operation || !order) return -1;
    const std::optional<Row> potential = StepPotential(m_plan, *operation, s.resource);
    if (!potential || PlanView::Ref(*potential, "resourceP") != s.resource) return -1;
    return PotentialDuration(m_plan, *operation, *potential, PlanView::Dbl(*order, "quantity"));
  }
  // The order's steps by sequence.
  const std::vector<PlacedStep>& InOrder(int32_t order) const { return Of(m_byOrder, order); }
  // The step before it in its order, if any.
  const PlacedStep* Predecessor(const PlacedStep& step) const {
    const std::vector<PlacedStep>& steps = m_byOrder.at(step.order);
    for (size_t i = 1; i < steps.size(); ++i)
      if (steps[i].id == step.id) return &steps[i - 1];
    return nullptr;
  }
  const Row* Cached(int32_t id) {
    auto it = m_rows.find(id);
    if (it == m_rows.end()) it = m_rows.emplace(id, m_plan.Read(id)).first;
    return it->second ? &*it->second : nullptr;
  }
  // Its own setup, else its potential resource's on the resource; 0 none.
  qint64 Setup(const PlacedStep& s, int32_t resource) {
    if (s.setup >= 0) return s.setup;
    if (const Row* operation = Cached(s.operation))
      if (const std::optional<Row> potential = StepPotential(m_plan, *operation, resource))
        return PlanView::Int(*potential, "setupDuration");
    return 0;
  }

 private:
  static const std::vector<PlacedStep>& Of(const std::map<int32_t, std::vector<PlacedStep>>& steps, int32_t key) {
    static const std::vector<PlacedStep> kNone;
    const auto it = steps.find(key);
    return it == steps.end() ? kNone : it->second;
  }
  PlanView& m_plan;
  bool m_finite;
  std::map<int32_t, std::vector<PlacedStep>> m_byResource, m_byOrder;
  std::map<int32_t, std::vector<std::pair<qint64, size_t>>> m_starts;  // per resource: each step's start, its index
  std::map<int32_t, std::optional<Row>> m_rows;
};

struct DayLoad {
  std::vector<double> available, work, production, early, late, planned, firmPlanned, released, customerOrders,
      timeBufferDelay, workBuffer, timeBuffers, workBuffers;
};

// A resource's load on the days [first, first + n days).
DayLoad LoadOf(PlanView& plan, LoadPlan& load, const ResourceCalendars& calendars, const Row& resource, qint64 first,
               size_t days, qint64 threshold, bool detailed) {
  DayLoad out;
  for (auto* v : {&out.available, &out.work, &out.production, &out.early, &out.late, &out.planned, &out.firmPlanned,
                  &out.released, &out.customerOrders, &out.timeBufferDelay, &out.workBuffer, &out.timeBuffers,
                  &out.workBuffers})
    v->assign(days, 0.0);
  const std::vector<Interval> available = calendars.UnitAvailability(plan, resource);
  const double units = double(std::max<qint64>(1, PlanView::Int(resource, "defNbrUnits", 1)));
  ToDays(available, first, out.available, units);
  const std::vector<PlacedStep>& steps = load.OnResource(resource.id);
  std::vector<std::vector<Interval>> work(steps.size());
  for (size_t k = 0; k < steps.size(); ++k) {
    work[k] = load.Work(steps[k], available);
    // A step planned wholly in closed time uses the resource all the same:
    // its whole span is work the calendar has no capacity for.
    if (work[k].empty() && steps[k].end > steps[k].start && Overlap(available, steps[k].start, steps[k].end) == 0) work[k] = {{steps[k].start, steps[k].end}};
    ToDays(work[k], first, out.work);
  }
  if (!detailed) return out;
  const qint64 end = first + qint64(days) * kDay;
  for (size_t k = 0; k < steps.size(); ++k) {
    const PlacedStep& s = steps[k];
    const Row* operation = load.Cached(s.operation);
    // The setup comes before the run.
    ToDays(Tail(work[k], load.Setup(s, resource.id)), first, out.production);
    if (const Row* order = load.Cached(s.order)) {
      const qint64 due = PlanView::Int(*order, "dueDate"), plannedEnd = PlanView::Int(*order, "plannedEndDate");
      if (due && plannedEnd && plannedEnd - due > threshold) ToDays(work[k], first, out.late);
      if (due && plannedEnd && due - plannedEnd > threshold) ToDays(work[k], first, out.early);
      switch (PlanView::Int(*order, "status", kPlannedStatus)) {
        case kPlannedStatus: ToDays(work[k], first, out.planned); break;
        case kFirmPlannedStatus: ToDays(work[k], first, out.firmPlanned); break;
        case kReleasedStatus: ToDays(work[k], first, out.released); break;
        default: break;
      }
      const double share = std::clamp(PlanView::Dbl(*order, "coPercent"), 0.0, 1.0);
      if (share > 0) ToDays(work[k], first, out.customerOrders, share);
    }
    // Buffers: a step starting later than its predecessor lets it, and the
    // work queued on the resource in that gap.
    if (s.start < first || s.start >= end) continue;
    const PlacedStep* before = load.Predecessor(s);
    if (!before) continue;
    const qint64 earliest = before->end + (operation ? PlanView::Int(*operation, "transferTime") : 0);
    if (s.start <= earliest) continue;
    const size_t d = size_t((DayStart(s.start) - first) / kDay);
    out.timeBufferDelay[d] += double(s.start - earliest);
    out.timeBuffers[d] += 1;
    qint64 queued = 0;
    for (size_t j = 0; j < steps.size(); ++j)
      if (j != k) queued += Overlap(work[j], earliest, s.start);
    if (queued > 0) {
      out.workBuffer[d] += double(queued);
      out.workBuffers[d] += 1;
    }
  }
  return out;
}

size_t DayCount(const LoadRequest& r) { return size_t((r.end - DayStart(r.start) + kDay - 1) / kDay); }

void AddGroupResources(PlanView& plan, int32_t group, std::set<int32_t>& out, std::set<int32_t>& seen) {
  if (!seen.insert(group).second) return;
  for (int32_t r : plan.Find("BOProductionResource", "resourceGroupP", group)) out.insert(r);
  for (int32_t g : plan.Find("BOResourceGroup", "resourceGroupParentP", group)) AddGroupResources(plan, g, out, seen);
}

void AddGroupSites(PlanView& plan, int32_t group, std::set<int32_t>& sites, std::set<int32_t>& seen) {
  if (!seen.insert(group).second) return;
  for (int32_t s : plan.Find("BOSite", "siteGroupP", group)) sites.insert(s);
  for (int32_t g : plan.Find("BOSiteGroup", "siteGroupParentP", group)) AddGroupSites(plan, g, sites, seen);
}

LoadRequest UtilizationRequest(const ServiceArguments& a) {
  LoadRequest r{a[0].value.toLongLong(), a[1].value.toLongLong(), {}, a[3].value.toLongLong(), 0};
  for (const QVariant& v : a[2].elements) r.objects.push_back(int32_t(v.toLongLong()));
  return r;
}

LoadRequest DetailedRequest(const ServiceArguments& a) {
  return {a[0].value.toLongLong(), a[1].value.toLongLong(), {int32_t(a[2].value.toLongLong())}, a[3].value.toLongLong(),
          a[4].value.isNull() ? 0 : a[4].value.toLongLong()};
}

LoadRequest SOStepRequest(const ServiceArguments& a) {
  LoadRequest r = UtilizationRequest(a);
  r.order = a[4].value.isNull() ? -1 : int32_t(a[4].value.toLongLong());
  return r;
}

ArgumentDef LoadArg(const char* name, int32_t type, bool mandatory = true) {
  return ArgumentDef{QString::fromLatin1(name), mandatory, type, false};
}

}  // namespace

ResourceCalendars::ResourceCalendars(PlanView& plan) {
  Periods(plan, "BOPeriod", "calendarP", m_periods);
  Periods(plan, "BORscExceptionPeriod", "resourceP", m_exceptions);
}

std::vector<Interval> ResourceCalendars::UnitAvailability(PlanView& plan, const Row& resource) const {
  int32_t calendar = PlanView::Ref(resource, "calendarP");
  if (calendar <= 0)
    if (const std::optional<Row> s = plan.Read(ResourceSite(resource), &plan.Class("BOSite")))
      calendar = PlanView::Ref(*s, "defaultCalendarP");
  const auto periods = m_periods.find(calendar);
  const auto exceptions = m_exceptions.find(resource.id);
  return AvailableTime(periods == m_periods.end() || calendar <= 0 ? std::vector<Interval>{} : periods->second,
                       exceptions == m_exceptions.end() ? std::vector<Interval>{} : exceptions->second);
}

int32_t ResourceSite(const Row& resource) {
  const int32_t parent = PlanView::Ref(resource, "parentSiteP");
  return parent > 0 ? parent : PlanView::Ref(resource, "siteP");
}

std::optional<Row> StepPotential(PlanView& plan, const Row& operation, int32_t resource) {
  const ClassDef& potential = plan.Class("BOPotentialResource");
  std::optional<Row> fallback = plan.Read(PlanView::Ref(operation, "defaultPotentialResourceP"), &potential);
  if (resource > 0 && (!fallback || PlanView::Ref(*fallback, "resourceP") != resource))
    for (int32_t id : plan.Find("BOPotentialResource", "operationP", operation.id))
      if (std::optional<Row> p = plan.Read(id, &potential); p && PlanView::Ref(*p, "resourceP") == resource) return p;
  return fallback;
}

qint64 PotentialDuration(PlanView& plan, const Row& operation, const Row& potential, double orderQuantity) {
  const std::optional<Row> r = plan.Read(PlanView::Ref(potential, "resourceP"), &plan.Class("BOProductionResource"));
  const double efficiency = r ? PlanView::Dbl(*r, "operatingEfficiency") : 1.0;
  const double perQuantity = std::max(PlanView::Dbl(potential, "quantity"), 1e-9);
  const bool perLot = PlanView::Int(operation, "operationDurationQualifier", 1) == 2;
  return StepDuration(PlanView::Int(potential, "setupDuration"), PlanView::Int(potential, "operationDuration"),
                      orderQuantity / perQuantity, perLot, efficiency);
}

qint64 StepSequence(PlanView& plan, const Row& step) {
  qint64 sequence = PlanView::Int(step, "sequenceNumber", -1);
  if (sequence < 0)
    if (const std::optional<Row> op = plan.Read(PlanView::Ref(step, "operationP")))
      sequence = PlanView::Int(*op, "sequenceNumber");
  return sequence;
}

std::optional<std::vector<int32_t>> ProductionResourcesOf(PlanView& plan, const std::vector<int32_t>& ids) {
  std::set<int32_t> out, groups, siteGroups, sites;
  for (int32_t id : ids) {
    if (plan.IsA(id, "BOProductionResource")) out.insert(id);
    else if (plan.IsA(id, "BOResourceGroup")) AddGroupResources(plan, id, out, groups);
    else if (plan.IsA(id, "BOSite")) sites.insert(id);
    else if (plan.IsA(id, "BOSiteGroup")) AddGroupSites(plan, id, sites, siteGroups);
    else return std::nullopt;
  }
  for (int32_t site : sites)
    for (const char* field : {"parentSiteP", "siteP"})
      for (int32_t r : plan.Find("BOProductionResource", field, site))
        if (const std::optional<Row> row = plan.Read(r); row && ResourceSite(*row) == site) out.insert(r);
  return std::vector<int32_t>(out.begin(), out.end());
}

int32_t LoadRequestFault(PlanView& plan, const LoadRequest& request) {
  if (request.end <= request.start) return kLoadBadHorizon;
  if (request.mode != kInfiniteCapacityMode && request.mode != kFiniteCapacityMode) return kBadCapacityMode;
  if (request.objects.empty() || !ProductionResourcesOf(plan, request.objects)) return kBadLoadObject;
  return 0;
}

int32_t SOStepRequestFault(PlanView& plan, const LoadRequest& request) {
  if (request.end <= request.start) return kLoadBadHorizon;
  if (request.mode != kInfiniteCapacityMode && request.mode != kFiniteCapacityMode) return kBadCapacityMode;
  if (request.order >= 0 && !plan.IsA(request.order, "BOManufacturingOrder")) return kNotManufacturingOrder;
  if (!request.objects.empty() && !ProductionResourcesOf(plan, request.objects)) return kBadLoadObject;
  return request.objects.empty() && request.order < 0 ? int32_t(kNothingToShow) : 0;
}

int32_t ResourceUtilization(PlanView& plan, const LoadRequest& request) {
  const ResourceCalendars calendars(plan);
  LoadPlan load(plan, request.mode);
  const qint64 first = DayStart(request.start);
  const size_t days = DayCount(request);
  const int32_t top = plan.Create("BOPAERscUtilization", {{"startDate", request.start},
                                                          {"endDate", request.end},
                                                          {"capacityMode", request.mode}});
  const ClassDef& production = plan.Class("BOProductionResource");
  const std::vector<int32_t> resources = ProductionResourcesOf(plan, request.objects).value_or(std::vector<int32_t>{});
  for (int32_t id : resources) {
    const std::optional<Row> resource = plan.Read(id, &production);
    const DayLoad l = LoadOf(plan, load, calendars, *resource, first, days, 0, false);
    const int32_t per = plan.Create("BOPAEPerRscUtilization", {{"PAERscUtilizationP", top}, {"resourceP", id}});
    for (size_t d = 0; d < days; ++d)
      plan.Create("BOPAERscUtilData", {{"PAEPerRscUtilizationP", per},
                                       {"startDate", first + qint64(d) * kDay},
                                       {"availableTime", l.available[d]},
                                       {"workTime", l.work[d]}});
  }
  return top;
}

int32_t DetailedResourceUtilization(PlanView& plan, const LoadRequest& request) {
  const ResourceCalendars calendars(plan);
  LoadPlan load(plan, request.mode);
  const qint64 first = DayStart(request.start);
  const size_t days = DayCount(request);
  const int32_t id = request.objects.front();
  const std::optional<Row> resource = plan.Read(id, &plan.Class("BOProductionResource"));
  const DayLoad l = LoadOf(plan, load, calendars, *resource, first, days, request.latenessThreshold, true);
  const int32_t top = plan.Create("BOPAEDetailedRscUtil", {{"resourceP", id},
                                                           {"startDate", request.start},
                                                           {"endDate", request.end},
                                                           {"capacityMode", request.mode},
                                                           {"latenessThreshold", request.latenessThreshold}});
  for (size_t d = 0; d < days; ++d)
    plan.Create("BOPAEDetailedRscUtilData", {{"PAEDetailedRscUtilP", top},
                                             {"startDate", first + qint64(d) * kDay},
                                             {"availableTime", l.available[d]},
                                             {"workTime", l.work[d]},
                                             {"prodWorkTime", l.production[d]},
                                             {"earlyOrdersWorkTime", l.early[d]},
                                             {"lateOrdersWorkTime", l.late[d]},
                                             {"plannedOrdersWorkTime", l.planned[d]},
                                             {"firmPlannedOrdersWorkTime", l.firmPlanned[d]},
                                             {"releasedOrdersWorkTime", l.released[d]},
                                             {"coWorkTime", l.customerOrders[d]},
                                             {"timeBufferTotalDelay", l.timeBufferDelay[d]},
                                             {"timeBufferCount", qint64(l.timeBuffers[d])},
                                             {"workBufferTotalWorkTime", l.workBuffer[d]},
                                             {"workBufferCount", qint64(l.workBuffers[d])}});
  return top;
}

namespace {

// Whether a step could run elsewhere: on another potential resource of its
// operation (or of the standard one it specializes), or at another site
// through a valid distribution process of its order's item. Each asked once.
class Alternatives {
 public:
  explicit Alternatives(PlanView& plan) : m_plan(plan) {}
  bool Resource(int32_t operation) {
    auto [it, made] = m_resource.try_emplace(operation, false);
    if (!made) return it->second;
    const std::optional<Row> specialized = m_plan.Read(operation, &m_plan.Class("BOSpecializedOperation"));
    it->second = m_plan.Find("BOPotentialResource", "operationP", operation).size() > 1 ||
                 (specialized && PlanView::Ref(*specialized, "standardOperationP") > 0);
    return it->second;
  }
  bool Site(int32_t item) {
    auto [it, made] = m_site.try_emplace(item, false);
    if (!made) return it->second;
    const std::optional<Row> row = m_plan.Read(item, &m_plan.Class("BOWarehouseItem"));
    const FieldDef* index = row ? row->cls->Field(u"validSourcingProcessPV") : nullptr;
    if (!index) return false;
    for (int32_t process : m_plan.Trn().LinkMembers(*index, item))
      if (const std::optional<Row> p = m_plan.Read(process, &m_plan.Class("BODistributionProcess"))) {
        const int32_t supplying = PlanView::Ref(*p, "warehouseSupplyingP");
        if (supplying > 0 && supplying != PlanView::Ref(*row, "warehouseP")) it->second = true;
      }
    return it->second;
  }

 private:
  PlanView& m_plan;
  std::map<int32_t, bool> m_resource, m_site;
};

}  // namespace

int32_t ResourceUtilizationSOSteps(PlanView& plan, const LoadRequest& request) {
  const ResourceCalendars calendars(plan);
  LoadPlan load(plan, request.mode);
  Alternatives alternatives(plan);
  std::set<int32_t> resources;
  if (!request.objects.empty())
    for (int32_t r : ProductionResourcesOf(plan, request.objects).value_or(std::vector<int32_t>{})) resources.insert(r);
  for (const PlacedStep& s : load.InOrder(request.order)) resources.insert(s.resource);
  const int32_t top = plan.Create("BOPAERscUtilSOSteps", {{"startDate", request.start},
                                                          {"endDate", request.end},
                                                          {"capacityMode", request.mode},
                                                          {"supplyOrderP", request.order > 0 ? QVariant(request.order) : QVariant()}});
  const ClassDef& production = plan.Class("BOProductionResource");
  std::set<int32_t> shown, orders;
  for (int32_t id : resources) {
    const std::optional<Row> resource = plan.Read(id, &production);
    if (!resource) continue;
    const std::vector<Interval> available = calendars.UnitAvailability(plan, *resource);
    const qint64 units = std::max<qint64>(1, PlanView::Int(*resource, "defNbrUnits", 1));
    const int32_t per = plan.Create("BOPAEPerRscUtilSOSteps", {{"PAERscUtilSOStepsP", top}, {"resourceP", id}});
    std::vector<int32_t> unitRows;
    for (qint64 u = 1; u <= units; ++u) {
      unitRows.push_back(plan.Create("BOPAEResourceUnit", {{"PAEPerRscUtilSOStepsP", per}, {"unitNumber", u}}));
      for (const Interval& i : Inside(available, request.start, request.end))
        plan.Create("BOPAECalendar", {{"PAEResourceUnitP", unitRows.back()}, {"startDate", i.start}, {"endDate", i.end}});
    }
    for (const PlacedStep& s : load.OnResource(id)) {
      if (s.end <= request.start || s.start >= request.end) continue;
      const std::vector<Interval> work = load.Work(s, available);
      const std::vector<Interval> run = Tail(work, load.Setup(s, id));
      const Row* order = load.Cached(s.order);
      const qint64 due = order ? PlanView::Int(*order, "dueDate") : 0;
      const qint64 plannedEnd = order ? PlanView::Int(*order, "plannedEndDate") : 0;
      const bool elsewhere = order && alternatives.Site(PlanView::Ref(*order, "warehouseItemP"));
      plan.Create("BOPAERscUtilSOStepData",
                  {{"PAEResourceUnitP", unitRows[size_t(std::clamp<qint64>(s.unit, 1, units) - 1)]},
                   {"SOStepP", s.id},
                   {"startDate", s.start},
                   {"endDate", s.end},
                   {"totalDuration", s.end - s.start},
                   {"capacityUsed", Overlap(work, s.start, s.end)},
                   {"capacityUsedInHorizon", Overlap(work, request.start, request.end)},
                   {"capacityUsedForProd", Overlap(run, s.start, s.end)},
                   {"capacityUsedForProdInHorizon", Overlap(run, request.start, request.end)},
                   {"lateness", due && plannedEnd ? plannedEnd - due : 0},
                   {"constraintType", s.constraintType},
                   {"alternativeResource", s.operation > 0 && alternatives.Resource(s.operation)},
                   {"alternativeSite", elsewhere}});
      shown.insert(s.id);
      orders.insert(s.order);
    }
  }
  // Each order's consecutive steps among those shown.
  for (int32_t order : orders) {
    const std::vector<PlacedStep>& steps = load.InOrder(order);
    for (size_t k = 1; k < steps.size(); ++k)
      if (shown.count(steps[k - 1].id) && shown.count(steps[k].id))
        plan.Create("BOPAESOStepLink",
                    {{"PAERscUtilSOStepsP", top}, {"SOStepPredP", steps[k - 1].id}, {"SOStepSuccP", steps[k].id}});
  }
  return top;
}

std::map<int32_t, ResourceDays> DailyLoads(PlanView& plan, const std::vector<int32_t>& resources, qint64 mode,
                                           qint64 first, size_t days) {
  const ResourceCalendars calendars(plan);
  LoadPlan load(plan, mode);
  const ClassDef& production = plan.Class("BOProductionResource");
  std::map<int32_t, ResourceDays> out;
  for (int32_t id : resources)
    if (const std::optional<Row> resource = plan.Read(id, &production)) {
      DayLoad l = LoadOf(plan, load, calendars, *resource, first, days, 0, true);
      out[id] = {std::move(l.available), std::move(l.work), std::move(l.customerOrders)};
    }
  return out;
}

ServiceRoutine CheckedRoutine(const char* name, std::vector<ArgumentDef> arguments, bool changesPlan, int32_t returnType,
                              const char* done, std::function<int32_t(PlanView&, const ServiceArguments&)> fault,
                              std::function<qint64(PlanView&, const ServiceArguments&)> work) {
  auto check = [changesPlan, fault](ServiceRun& run) {
    int32_t status = OA_OK;
    run.Locked([&](Transaction& t) {
      if (changesPlan && (!t.Writable() || t.Writable()->ReadOnly())) {
        status = OA_READ_ONLY_GRANTED;
      } else {
        PlanView plan(t);
        if (const int32_t reason = fault(plan, run.Arguments())) {
          t.AddError(reason, 1);
          status = kServiceCannotStart;
        }
      }
      if (status != OA_OK) t.AddError(status, 1);
    });
    return status;
  };
  auto answer = [work, text = QString::fromLatin1(done)](ServiceRun& run) {
    QVariant value;
    run.Locked([&](Transaction& t) {
      PlanView plan(t);
      value = work(plan, run.Arguments());
    });
    run.Progress(100, text);
    return value;
  };
  return {QString::fromLatin1(name), std::move(arguments), changesPlan, returnType, check, answer};
}

std::vector<ServiceRoutine> ResourceLoadServices() {
  return {
      CheckedRoutine("Resource Utilization Metrics",
                     {LoadArg("Start", OA_TYPE_DATE_TIME), LoadArg("End", OA_TYPE_DATE_TIME),
                      ArgumentDef{QStringLiteral("Resources"), false, OA_TYPE_RECORD_ID, true},
                      LoadArg("Capacity mode", OA_TYPE_INTEGER)},
                     false, OA_TYPE_RECORD_ID, "Resource load computed.",
                     [](PlanView& plan, const ServiceArguments& a) { return LoadRequestFault(plan, UtilizationRequest(a)); },
                     [](PlanView& plan, const ServiceArguments& a) {
                       return qint64(ResourceUtilization(plan, UtilizationRequest(a)));
                     }),
      CheckedRoutine("Detailed Resource Utilization Metrics",
                     {LoadArg("Start", OA_TYPE_DATE_TIME), LoadArg("End", OA_TYPE_DATE_TIME), LoadArg("Resource", OA_TYPE_RECORD_ID),
                      LoadArg("Capacity mode", OA_TYPE_INTEGER), LoadArg("Lateness threshold", OA_TYPE_INTEGER, false)},
                     false, OA_TYPE_RECORD_ID, "Resource load computed.",
                     [](PlanView& plan, const ServiceArguments& a) {
                       const LoadRequest r = DetailedRequest(a);
                       if (const int32_t fault = LoadRequestFault(plan, r)) return fault;
                       return plan.IsA(r.objects.front(), "BOProductionResource") ? 0 : int32_t(kNotProductionResource);
                     },
                     [](PlanView& plan, const ServiceArguments& a) {
                       return qint64(DetailedResourceUtilization(plan, DetailedRequest(a)));
                     }),
      CheckedRoutine("Resource Utilization SOStep Metrics",
                     {LoadArg("Start", OA_TYPE_DATE_TIME), LoadArg("End", OA_TYPE_DATE_TIME),
                      ArgumentDef{QStringLiteral("Resources"), false, OA_TYPE_RECORD_ID, true},
                      LoadArg("Capacity mode", OA_TYPE_INTEGER), LoadArg("Manufacturing order", OA_TYPE_RECORD_ID, false)},
                     false, OA_TYPE_RECORD_ID, "Resource plan computed.",
                     [](PlanView& plan, const ServiceArguments& a) { return SOStepRequestFault(plan, SOStepRequest(a)); },
                     [](PlanView& plan, const ServiceArguments& a) {
                       return qint64(ResourceUtilizationSOSteps(plan, SOStepRequest(a)));
                     }),
  };
}

}  // namespace orvane::planning

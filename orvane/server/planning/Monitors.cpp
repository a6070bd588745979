// The plan monitor services.
//
// - "Lateness Causes Metrics", "Delivery Performance Metrics", "Rsc Utilization Performance Metrics", "Inventory
//   Performance Metrics", "Cash Flow Metrics" and "CashFlow Performance Metrics" are routines of
//   `PlanningServices()` (`MonitorServices()`), made with `ReasonedRoutine`: the check records its reason
//   (3750-3758) before the refusal 2080, the work is one step under the lock in the caller's transaction. Answer
//   classes 1060-1070 (`transient`), enumeration 380 (`BOPAEConstraintData.dateFilterType`). Monitors.cpp is built
//   outside the unity batches.
// - Arguments: the horizon start of all but "Cash Flow Metrics" is a double, a day number since 1899-12-30 (the
//   data layer turns a date-time variant into it); the end is a date-time and exclusive. Every argument after the
//   horizon is optional in the descriptor. A filter is a site, site group (with the groups below it),
//   buyer/planner, planning item group, item or warehouse item (`ValueItems`); the resource and cash-flow services
//   take sites and site groups only.
// - Planned dates as in the delivery analysis: a supply order's `actualDate`, else `plannedEndDate`; a demand
//   order's `plannedDate`; else the due date. Lateness is planned minus due (a line's `committedDate` or
//   `requestedDate` by argument 3 when it has one); "no value" is 2147483647.
// - Lateness causes: supply orders due in the horizon; a late one goes to the constraint (`BOPlanningConstraint` of
//   its steps, kind by the class of `constraintP`) with the largest `usedDate - requestedDate`; rows by count, then
//   total lateness. `dateFilterType`: 0 due in the seven days from the start's day, 1 in the rest of the start's
//   month, 2 later, 3 orders in more than one of these.
// - Delivery: lines, end-supply orders (a supply order with an allocation above 0 to a demand order's transaction)
//   and forecasts due in the horizon; values at `SalesPrice` (else the item's `salesPrice`) and `standardCost`;
//   averages and maxima over the late ones.
// - Resource utilisation: `DailyLoads` (ResourceLoad.h) gives each production resource's available and worked
//   seconds per day in the capacity mode (1 infinite, 2 finite), with the customer orders' share; a period is a day
//   with available time, overloaded when work / available exceeds the threshold; a `BOPAEResourceProblem` per
//   overloaded resource. Storage and transport resources carry no load in this plan: their figures are 0.
// - Inventory: `ProjectItem` on planned dates without ATP or work in process; an item's coverage is that of what it
//   holds at the start (2147483647 when demand never exceeds it), its excess the least projected inventory less its
//   safety stock; periods are item-days; values at `standardCost`; dollar-days the sum of the daily values.
//   Top-down adds a family's members.
// - Cash flow (the sites of the entries, 0 entries skipped, none: every site): per day, lines shipped (planned
//   date) × price, remaining forecast × the item's price, distribution orders leaving the site (`plannedStartDate`)
//   and arriving (planned end) at `standardCost` (the first a revenue, `incomingTransfer`, the second an expense),
//   purchase orders received × `standardCost`, finite work × `hourlyCost`. The performance sums those days; its
//   balances are the running sum of revenues less expenses; `throughputDollarDays` is the late shipped lines' sales
//   × days late.
// - Timings: bench/README.md, "bench_monitor_services".

#include "orvane/server/planning/Monitors.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/CapacityLoad.h"
#include "orvane/server/planning/Projection.h"
#include "orvane/server/planning/ReasonedRoutine.h"
#include "orvane/server/planning/ResourceLoad.h"

namespace orvane::planning {

namespace {

enum : int32_t {
  kMonitorBadHorizon = 3750, kMonitorBadFilter = 3751, kMonitorBadKind = 3752, kMonitorBadCount = 3753,
  kMonitorBadThreshold = 3754, kMonitorBadBasis = 3755, kMonitorBadMode = 3756, kMonitorBadSite = 3757,
  kMonitorBadSiteEntry = 3758
};

std::optional<qint64> DateOf(const Row& row, const char* field) {
  const QVariant v = PlanView::Get(row, field);
  if (v.isNull()) return std::nullopt;
  return v.toLongLong();
}

// The warehouse items in scope; all when no filter is given.
class Scope {
 public:
  Scope(PlanView& plan, std::optional<int32_t> filter, bool topDown = false) : m_all(!filter) {
    if (!filter) return;
    for (int32_t id : ValueItems(plan, *filter)) m_items.insert(id);
    if (topDown)
      for (int32_t id : MasterPlanItems(plan, *filter, true, true)) m_items.insert(id);
  }
  bool Has(int32_t item) const { return m_all || m_items.count(item) > 0; }
  std::vector<int32_t> Items(PlanView& plan) const {
    if (m_all) return plan.Extent("BOWarehouseItem");
    std::vector<int32_t> out(m_items.begin(), m_items.end());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  bool m_all;
  std::unordered_set<int32_t> m_items;
};

bool FilterFits(PlanView& plan, std::optional<int32_t> filter) {
  if (!filter) return true;
  for (const char* cls : {"BOSite", "BOSiteGroup", "BOBuyerPlanner", "BOPlanningWarehouseItemGroup", "BOItem",
                          "BOWarehouseItem"})
    if (plan.IsA(*filter, cls)) return true;
  return false;
}

bool SiteOrGroup(PlanView& plan, int32_t id) { return plan.IsA(id, "BOSite") || plan.IsA(id, "BOSiteGroup"); }

// The sites of sites and site groups (with the groups below them).
std::set<int32_t> SitesOf(PlanView& plan, const std::vector<int32_t>& ids) {
  std::set<int32_t> sites, seen;
  std::vector<int32_t> groups;
  for (int32_t id : ids) {
    if (plan.IsA(id, "BOSite")) sites.insert(id);
    else groups.push_back(id);
  }
  while (!groups.empty()) {
    const int32_t g = groups.back();
    groups.pop_back();
    if (!seen.insert(g).second) continue;
    for (int32_t s : plan.Find("BOSite", "siteGroupP", g)) sites.insert(s);
    for (int32_t child : plan.Find("BOSiteGroup", "siteGroupParentP", g)) groups.push_back(child);
  }
  return sites;
}

// What the monitors read of an order.
struct Order {
  int32_t id = -1, item = -1;
  const ClassDef* cls = nullptr;
  qint64 due = 0, planned = 0;
  double quantity = 0;
};

// The orders of a class, their planned date: a supply order's planned end
// (actual date, else planned end date), a demand order's planned date, else
// the due date.
std::vector<std::pair<Order, Row>> OrdersOf(PlanView& plan, const char* className) {
  const ClassDef& supply = plan.Class("BOSupplyOrder");
  std::vector<std::pair<Order, Row>> out;
  for (Row& r : plan.ReadExtent(className)) {
    Order o{r.id, PlanView::Ref(r, "warehouseItemP"), r.cls, DateOf(r, "dueDate").value_or(0), 0,
            PlanView::Dbl(r, "quantity")};
    o.planned = r.cls->IsA(&supply)
                    ? DateOf(r, "actualDate").value_or(DateOf(r, "plannedEndDate").value_or(o.due))
                    : DateOf(r, "plannedDate").value_or(DateOf(r, "actualDate").value_or(o.due));
    out.emplace_back(o, std::move(r));
  }
  return out;
}

// Warehouse items read once.
class Items {
 public:
  explicit Items(PlanView& plan) : m_plan(plan), m_class(&plan.Class("BOWarehouseItem")) {}
  const Row* Of(int32_t id) {
    auto it = m_rows.find(id);
    if (it == m_rows.end()) it = m_rows.emplace(id, m_plan.Read(id, m_class)).first;
    return it->second ? &*it->second : nullptr;
  }
  double Cost(int32_t id) {
    const Row* r = Of(id);
    return r ? PlanView::Dbl(*r, "standardCost") : 0;
  }
  double Price(int32_t id) {
    const Row* r = Of(id);
    return r ? PlanView::Dbl(*r, "salesPrice") : 0;
  }
  // Its site, else its warehouse's.
  int32_t Site(int32_t id) {
    const Row* r = Of(id);
    if (!r) return -1;
    if (const int32_t site = PlanView::Ref(*r, "siteP"); site > 0) return site;
    const std::optional<Row> w = m_plan.Read(PlanView::Ref(*r, "warehouseP"));
    return w ? PlanView::Ref(*w, "siteP") : -1;
  }

 private:
  PlanView& m_plan;
  const ClassDef* m_class;
  std::unordered_map<int32_t, std::optional<Row>> m_rows;
};

size_t DaysOf(qint64 start, qint64 end) { return size_t((end - DayStart(start) + kDay - 1) / kDay); }

// Average and largest of values, kNoLateness for none.
struct Spread {
  double total = 0, most = 0;
  qint64 count = 0;
  void Add(double v) {
    most = count ? std::max(most, v) : v;
    total += v;
    ++count;
  }
  double Average() const { return count ? total / double(count) : kNoLateness; }
  double Most() const { return count ? most : kNoLateness; }
};

}  // namespace

// Lateness causes --------------------------------------------------------------

int32_t CausesFault(PlanView& plan, const CausesRequest& r) {
  if (r.end <= r.start) return kMonitorBadHorizon;
  if (r.kind < kItemConstraints || r.kind > kAllConstraints) return kMonitorBadKind;
  if (r.count < 1) return kMonitorBadCount;
  return FilterFits(plan, r.filter) ? 0 : kMonitorBadFilter;
}

namespace {

qint64 DueCategory(qint64 start, qint64 due) {
  const qint64 week = DayStart(start) + 7 * kDay;
  const QDate day = QDateTime::fromSecsSinceEpoch(start, QTimeZone::utc()).date();
  const qint64 month = std::max(week, QDateTime(QDate(day.year(), day.month(), 1).addMonths(1), QTime(0, 0),
                                                QTimeZone::utc()).toSecsSinceEpoch());
  return due < week ? kDueThisWeek : due < month ? kDueThisMonth : kDueLater;
}

}  // namespace

int32_t LatenessCauses(PlanView& plan, const CausesRequest& r) {
  const Scope scope(plan, r.filter);
  // The planning constraints of each order, through its steps.
  std::unordered_map<int32_t, int32_t> orderOfStep;
  for (const Row& s : plan.ReadExtent("BOSOStep")) orderOfStep[s.id] = PlanView::Ref(s, "plannedSupplyOrderP");
  struct Delay {
    int32_t constraint;
    qint64 delay;
  };
  std::unordered_map<int32_t, std::vector<Delay>> constraintsOf;
  for (const Row& c : plan.ReadExtent("BOPlanningConstraint")) {
    const int32_t constraint = PlanView::Ref(c, "constraintP");
    const bool item = plan.IsA(constraint, "BOWarehouseItem"), resource = plan.IsA(constraint, "BOResource");
    if (!(item && r.kind != kResourceConstraints) && !(resource && r.kind != kItemConstraints)) continue;
    const auto order = orderOfStep.find(PlanView::Ref(c, "SOStepP"));
    if (order == orderOfStep.end()) continue;
    const qint64 delay = PlanView::Int(c, "usedDate") - PlanView::Int(c, "requestedDate");
    constraintsOf[order->second].push_back({constraint, delay});
  }
  struct PerConstraint {
    Spread lateness;
    std::set<qint64> categories;
  };
  std::map<int32_t, PerConstraint> rows;
  qint64 total = 0;
  Spread constrained;
  for (const auto& [o, row] : OrdersOf(plan, "BOSupplyOrder")) {
    if (o.due < r.start || o.due >= r.end || !scope.Has(o.item)) continue;
    ++total;
    const qint64 late = o.planned - o.due;
    const auto found = constraintsOf.find(o.id);
    if (late <= 0 || found == constraintsOf.end()) continue;
    const Delay* most = &found->second.front();
    for (const Delay& d : found->second)
      if (d.delay > most->delay || (d.delay == most->delay && d.constraint < most->constraint)) most = &d;
    PerConstraint& c = rows[most->constraint];
    c.lateness.Add(double(late));
    c.categories.insert(DueCategory(r.start, o.due));
    constrained.Add(double(late));
  }
  std::vector<std::pair<int32_t, const PerConstraint*>> order;
  for (const auto& [id, c] : rows) order.emplace_back(id, &c);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return std::tuple(-a.second->lateness.count, -a.second->lateness.total, a.first) <
           std::tuple(-b.second->lateness.count, -b.second->lateness.total, b.first);
  });
  if (order.size() > size_t(r.count)) order.resize(size_t(r.count));
  const int32_t answer = plan.Create("BOPAELatenessCauses", {{"startDate", r.start},
                                                             {"endDate", r.end},
                                                             {"constraintKind", r.kind},
                                                             {"totalSOCount", total},
                                                             {"totalConstrSOCount", constrained.count},
                                                             {"SOAvgLateness", constrained.Average()},
                                                             {"SOMaxLateness", constrained.Most()}});
  for (const auto& [id, c] : order)
    plan.Create("BOPAEConstraintData",
                {{"PAELatenessCausesP", qint64(answer)},
                 {"constraintP", qint64(id)},
                 {"constrainedSOCount", c->lateness.count},
                 {"maxSOLateness", c->lateness.Most()},
                 {"totalSOLateness", c->lateness.total},
                 {"averageSOLateness", c->lateness.Average()},
                 {"dateFilterType", c->categories.size() == 1 ? *c->categories.begin() : qint64(kDueInSeveral)}});
  return answer;
}

// Delivery performance ---------------------------------------------------------

int32_t DeliveryFault(PlanView& plan, const DeliveryRequest& r) {
  if (r.end <= r.start) return kMonitorBadHorizon;
  if (r.threshold < 0) return kMonitorBadThreshold;
  if (r.basis != 0 && r.basis != 1) return kMonitorBadBasis;
  return FilterFits(plan, r.filter) ? 0 : kMonitorBadFilter;
}

namespace {

// The supply orders allocated straight to demand orders.
std::unordered_set<int32_t> EndSupplyOrders(PlanView& plan) {
  const ClassDef& demandOrder = plan.Class("BODemandOrder");
  std::unordered_map<int32_t, std::optional<Row>> transactions;
  auto transaction = [&](int32_t id) -> const Row* {
    auto it = transactions.find(id);
    if (it == transactions.end()) it = transactions.emplace(id, plan.Read(id)).first;
    return it->second ? &*it->second : nullptr;
  };
  // A transaction's order: its own, else its step's.
  auto orderOf = [&](const Row& t) {
    if (const int32_t order = PlanView::Ref(t, "orderP"); order > 0) return order;
    const std::optional<Row> step = plan.Read(PlanView::Ref(t, "SOStepP"));
    return step ? PlanView::Ref(*step, "plannedSupplyOrderP") : -1;
  };
  std::unordered_set<int32_t> out;
  for (const Row& a : plan.ReadExtent("BOAllocation")) {
    if (PlanView::Dbl(a, "quantity") <= 0) continue;
    const Row* demand = transaction(PlanView::Ref(a, "demandTransactionP"));
    const Row* supply = transaction(PlanView::Ref(a, "supplyTransactionP"));
    if (!demand || !supply || !plan.Read(PlanView::Ref(*demand, "orderP"), &demandOrder)) continue;
    if (const int32_t order = orderOf(*supply); order > 0) out.insert(order);
  }
  return out;
}

}  // namespace

int32_t DeliveryPerformance(PlanView& plan, const DeliveryRequest& r) {
  const Scope scope(plan, r.filter);
  Items items(plan);
  auto inHorizon = [&](const Order& o) { return o.due >= r.start && o.due < r.end && scope.Has(o.item); };
  Spread lines, endSupply;
  qint64 lineCount = 0, endSupplyCount = 0;
  double revenues = 0, lateRevenues = 0, shipment = 0, lateShipment = 0;
  for (const auto& [o, row] : OrdersOf(plan, "BOCustomerOrderLine")) {
    if (!inHorizon(o)) continue;
    const char* field = r.basis == 1 ? "requestedDate" : "committedDate";
    const qint64 late = o.planned - DateOf(row, field).value_or(o.due);
    QVariant price = PlanView::Get(row, "SalesPrice");
    const double revenue = o.quantity * (price.isNull() ? items.Price(o.item) : price.toDouble());
    const double cost = o.quantity * items.Cost(o.item);
    ++lineCount;
    revenues += revenue;
    shipment += cost;
    if (late <= r.threshold) continue;
    lines.Add(double(late));
    lateRevenues += revenue;
    lateShipment += cost;
  }
  const std::unordered_set<int32_t> ends = EndSupplyOrders(plan);
  for (const auto& [o, row] : OrdersOf(plan, "BOSupplyOrder")) {
    if (!inHorizon(o) || !ends.count(o.id)) continue;
    ++endSupplyCount;
    if (o.planned - o.due > r.threshold) endSupply.Add(double(o.planned - o.due));
  }
  double forecast = 0, lateForecast = 0, original = 0;
  for (const auto& [o, row] : OrdersOf(plan, "BOForecast")) {
    if (!inHorizon(o)) continue;
    const double cost = items.Cost(o.item);
    forecast += o.quantity * cost;
    original += PlanView::Dbl(row, "originalQty") * cost;
    if (o.planned - o.due > r.threshold) lateForecast += o.quantity * cost;
  }
  return plan.Create("BOPAEDeliveryPerformance", {{"startDate", r.start},
                                                  {"endDate", r.end},
                                                  {"averageCOLateness", lines.Average()},
                                                  {"maxCOLateness", lines.Most()},
                                                  {"averageEndSOLateness", endSupply.Average()},
                                                  {"maxEndSOLateness", endSupply.Most()},
                                                  {"coCount", lineCount},
                                                  {"lateCOCount", lines.count},
                                                  {"endSOCount", endSupplyCount},
                                                  {"lateEndSOCount", endSupply.count},
                                                  {"coSalesRevenues", revenues},
                                                  {"lateCOSalesRevenues", lateRevenues},
                                                  {"coShipmentValue", shipment},
                                                  {"lateCOShipmentValue", lateShipment},
                                                  {"forecastDemand", forecast},
                                                  {"lateForecastDemand", lateForecast},
                                                  {"originalForecast", original}});
}

// Resource utilisation performance ----------------------------------------------

namespace {

// The production resources of a site or site group; all of them for none.
std::vector<int32_t> ProductionResources(PlanView& plan, std::optional<int32_t> filter) {
  if (!filter) return plan.Extent("BOProductionResource");
  return ProductionResourcesOf(plan, {*filter}).value_or(std::vector<int32_t>{});
}

// The storage or transport resources of a site or site group; all of them for none.
std::vector<int32_t> CapacityResourcesIn(PlanView& plan, const char* cls, std::optional<int32_t> filter) {
  if (!filter) return plan.Extent(cls);
  std::vector<int32_t> out;
  for (int32_t site : SitesOf(plan, {*filter}))
    for (int32_t id : plan.Find(cls, "parentSiteP", site)) out.push_back(id);
  std::sort(out.begin(), out.end());
  return out;
}

// An overloaded resource: its overloaded periods and its highest load.
struct ResourceProblem {
  int32_t resource;
  qint64 periods;
  double most;
};

// The storage or transport figures, from the days the capacity utilisation
// service reports. A period is a resource's day with a UOM of finite capacity
// above 0; its load is the highest use over capacity among those UOMs. It is
// overloaded above the threshold, and over the minimum cost when such a UOM
// uses more than its cheapest profiles hold.
struct CapacityFigures {
  qint64 resources = 0, periods = 0, overMinCostResources = 0, overMinCostPeriods = 0;
  double loadTotal = 0;
  Spread overload;
  std::vector<ResourceProblem> problems;
  double AverageLoad() const { return periods ? loadTotal / double(periods) : 0.0; }
};

CapacityFigures CapacityFiguresOf(PlanView& plan, bool transport, const RscPerformanceRequest& r) {
  const std::vector<int32_t> resources =
      CapacityResourcesIn(plan, transport ? "BOTransportResource" : "BOStorageResource", r.filter);
  CapacityFigures f;
  f.resources = qint64(resources.size());
  for (const auto& [id, uoms] : CapacityLoads(plan, resources, transport, r.start, r.end, r.mode)) {
    const size_t days = uoms.empty() ? 0 : uoms.begin()->second.size();
    Spread own;
    qint64 overMinCost = 0;
    for (size_t d = 0; d < days; ++d) {
      std::optional<double> load;
      bool aboveMinCost = false;
      for (const auto& [uom, v] : uoms) {
        const CapacityDay& day = v[d];
        if (day.total <= 0) continue;  // infinite or none
        load = std::max(load.value_or(0.0), day.used / day.total);
        if (day.minCost >= 0 && day.used > day.minCost) aboveMinCost = true;
      }
      if (!load) continue;
      ++f.periods;
      f.loadTotal += *load;
      if (aboveMinCost) ++overMinCost;
      if (*load <= r.threshold) continue;
      f.overload.Add(*load);
      own.Add(*load);
    }
    f.overMinCostPeriods += overMinCost;
    if (overMinCost) ++f.overMinCostResources;
    if (own.count) f.problems.push_back({id, own.count, own.most});
  }
  return f;
}

}  // namespace

int32_t RscPerformanceFault(PlanView& plan, const RscPerformanceRequest& r) {
  if (r.end <= r.start) return kMonitorBadHorizon;
  if (!(r.threshold >= 0)) return kMonitorBadThreshold;
  if (r.mode != kInfiniteCapacityMode && r.mode != kFiniteCapacityMode) return kMonitorBadMode;
  return !r.filter || SiteOrGroup(plan, *r.filter) ? 0 : kMonitorBadSite;
}

int32_t UtilizationPerformance(PlanView& plan, const RscPerformanceRequest& r) {
  const std::vector<int32_t> resources = ProductionResources(plan, r.filter);
  const size_t days = DaysOf(r.start, r.end);
  const std::map<int32_t, ResourceDays> loads = DailyLoads(plan, resources, r.mode, DayStart(r.start), days);
  double available = 0, work = 0, forOrders = 0;
  qint64 periods = 0;
  Spread overload;
  std::vector<ResourceProblem> problems;
  for (const auto& [id, l] : loads) {
    Spread own;
    for (size_t d = 0; d < days; ++d) {
      available += l.available[d];
      work += l.work[d];
      forOrders += l.customerOrders[d];
      if (l.available[d] <= 0) continue;
      ++periods;
      const double load = l.work[d] / l.available[d];
      if (load <= r.threshold) continue;
      overload.Add(load);
      own.Add(load);
    }
    if (own.count) problems.push_back({id, own.count, own.most});
  }
  const CapacityFigures storage = CapacityFiguresOf(plan, false, r), transport = CapacityFiguresOf(plan, true, r);
  const int32_t answer = plan.Create(
      "BOPAERscUtilizationPerformance",
      {{"startDate", r.start}, {"endDate", r.end}, {"productionAvailTime", available}, {"productionWorkTime", work},
       {"productionWorkTimeForCO", forOrders}, {"productionAverageOverload", overload.count ? overload.Average() : 0.0},
       {"productionMaxOverload", overload.count ? overload.most : 0.0},
       {"productionRscCount", qint64(loads.size())}, {"productionPeriodCount", periods},
       {"productionOverloadedPeriodCount", overload.count},
       {"storageAverageLoad", storage.AverageLoad()},
       {"storageAverageOverload", storage.overload.count ? storage.overload.Average() : 0.0},
       {"storageMaxOverload", storage.overload.count ? storage.overload.most : 0.0},
       {"transportAverageLoad", transport.AverageLoad()},
       {"transportAverageOverload", transport.overload.count ? transport.overload.Average() : 0.0},
       {"transportMaxOverload", transport.overload.count ? transport.overload.most : 0.0},
       {"storageRscCount", storage.resources}, {"storagePeriodCount", storage.periods},
       {"storageOverloadedPeriodCount", storage.overload.count},
       {"storageOverMinCostCapacityRscCount", storage.overMinCostResources},
       {"storageOverMinCostCapacityPeriodCount", storage.overMinCostPeriods},
       {"transportRscCount", transport.resources}, {"transportPeriodCount", transport.periods},
       {"transportOverloadedPeriodCount", transport.overload.count},
       {"transportOverMinCostCapacityRscCount", transport.overMinCostResources},
       {"transportOverMinCostCapacityPeriodCount", transport.overMinCostPeriods}});
  for (const ResourceProblem& p : problems)
    plan.Create("BOPAEResourceProblem", {{"PAERscUtilPerfOvrProdP", qint64(answer)},
                                         {"resourceP", qint64(p.resource)},
                                         {"overloadedPeriodCount", p.periods},
                                         {"maxOverload", p.most}});
  for (const auto& [figures, owner] : {std::pair{&storage, "PAERscUtilPerfOvrStorP"}, {&transport, "PAERscUtilPerfOvrTransP"}})
    for (const ResourceProblem& p : figures->problems)
      plan.Create("BOPAEResourceProblem", {{owner, qint64(answer)},
                                           {"resourceP", qint64(p.resource)},
                                           {"overloadedPeriodCount", p.periods},
                                           {"maxOverload", p.most}});
  return answer;
}

// Inventory performance ------------------------------------------------------

int32_t InventoryFault(PlanView& plan, const InventoryRequest& r) {
  if (r.end <= r.start) return kMonitorBadHorizon;
  return FilterFits(plan, r.filter) ? 0 : kMonitorBadFilter;
}

int32_t InventoryPerformance(PlanView& plan, const InventoryRequest& r) {
  const Scope scope(plan, r.filter, r.topDown);
  const ProjectionRange range{r.start, r.end, kPlannedDates, false, false};
  const size_t days = range.Days();
  std::vector<double> value(days, 0.0);
  double valueBefore = 0;
  qint64 under = 0, negative = 0;
  struct ItemFigures {
    int32_t item;
    QVariant code;
    qint64 under, coverage;
    double excess, safetyStock, cost;
  };
  std::vector<ItemFigures> figures;
  std::optional<qint64> least, most;
  double coverageTotal = 0;
  qint64 finite = 0;
  for (int32_t id : scope.Items(plan)) {
    const std::optional<Row> item = plan.Read(id);
    if (!item) continue;
    const ItemProjection p = ProjectItem(plan, id, range, std::nullopt);
    const double safetyStock = PlanView::Dbl(*item, "safetyStock");
    ItemFigures f{id, PlanView::Get(*item, "code"), 0,
                  p.before.coverage < 0 ? kInfiniteDays : qint64(p.before.coverage), 0, safetyStock, p.standardCost};
    double lowest = p.before.inventory;
    valueBefore += p.before.inventory * p.standardCost;
    for (size_t d = 0; d < days; ++d) {
      const double inventory = p.days[d].inventory;
      value[d] += inventory * p.standardCost;
      if (inventory < safetyStock) ++f.under;
      if (inventory < 0) ++negative;
      lowest = std::min(lowest, inventory);
    }
    f.excess = lowest - safetyStock;
    under += f.under;
    least = std::min(least.value_or(f.coverage), f.coverage);
    most = std::max(most.value_or(f.coverage), f.coverage);
    if (f.coverage != kInfiniteDays) {
      coverageTotal += double(f.coverage);
      ++finite;
    }
    figures.push_back(f);
  }
  double dollarDays = 0;
  for (double v : value) dollarDays += v;
  const auto [low, high] = std::minmax_element(value.begin(), value.end());
  const int32_t answer = plan.Create(
      "BOPAEInventoryPerformance",
      {{"startDate", r.start}, {"endDate", r.end}, {"minCoverage", least.value_or(kInfiniteDays)},
       {"avgCoverage", finite ? qint64(std::llround(coverageTotal / double(finite))) : kInfiniteDays},
       {"maxCoverage", most.value_or(kInfiniteDays)}, {"periodCount", qint64(days * figures.size())},
       {"periodsUnderMinLevel", under}, {"periodsWithNegInv", negative}, {"minInvValue", *low},
       {"avgInvValue", dollarDays / double(days)}, {"maxInvValue", *high},
       {"invValueVariation", value.back() - valueBefore}, {"inventoryDollarDays", dollarDays}});
  for (const ItemFigures& f : figures) {
    if (f.under > 0)
      plan.Create("BOPAEUnderStockedItem", {{"PAEInventoryPerformanceP", qint64(answer)},
                                            {"itemP", qint64(f.item)},
                                            {"code", f.code},
                                            {"periodsUnderMinLevel", f.under}});
    const bool over = f.excess > 0;
    if (!over && !r.allItems) continue;
    plan.Create("BOPAEOverStockedItem",
                {{"PAEInventoryPerformanceP", over ? QVariant(qint64(answer)) : QVariant()},
                 {"PAEInventoryPerformanceAllItemsP", r.allItems ? QVariant(qint64(answer)) : QVariant()},
                 {"itemP", qint64(f.item)},
                 {"code", f.code},
                 {"deltaPercent", f.safetyStock > 0 ? QVariant(f.excess / f.safetyStock) : QVariant()},
                 {"excessQty", f.excess},
                 {"demandCoverage", f.coverage},
                 {"excessQtyValue", f.excess * f.cost}});
  }
  return answer;
}

// Cash flow ------------------------------------------------------------------

int32_t CashFlowFault(PlanView& plan, const CashFlowRequest& r) {
  if (r.end <= r.start) return kMonitorBadHorizon;
  for (int32_t id : r.sites)
    if (!SiteOrGroup(plan, id)) return kMonitorBadSiteEntry;
  return 0;
}

namespace {

struct CashDay {
  double sales = 0, forecast = 0, transferOut = 0, operation = 0, purchase = 0, transferIn = 0;
  double Incoming() const { return sales + forecast + transferOut; }
  double Outgoing() const { return operation + purchase + transferIn; }
};

struct CashFlow {
  std::vector<CashDay> days;
  double shipment = 0;     // the shipped lines at standard cost
  double lateValue = 0;    // late lines' sales times their days late
};

CashFlow ComputeCashFlow(PlanView& plan, const CashFlowRequest& r) {
  const std::set<int32_t> sites = SitesOf(plan, r.sites.empty() ? plan.Extent("BOSite") : r.sites);
  const qint64 first = DayStart(r.start);
  const size_t count = DaysOf(r.start, r.end);
  CashFlow out;
  out.days.resize(count);
  Items items(plan);
  auto day = [&](qint64 when) -> CashDay* {
    if (when < r.start || when >= r.end) return nullptr;
    return &out.days[size_t((when - first) / kDay)];
  };
  auto atSites = [&](int32_t item) { return sites.count(items.Site(item)) > 0; };
  for (const auto& [o, row] : OrdersOf(plan, "BOCustomerOrderLine")) {
    CashDay* d = day(o.planned);
    if (!d || !atSites(o.item)) continue;
    const QVariant price = PlanView::Get(row, "SalesPrice");
    const double sales = o.quantity * (price.isNull() ? items.Price(o.item) : price.toDouble());
    d->sales += sales;
    out.shipment += o.quantity * items.Cost(o.item);
    if (o.planned > o.due) out.lateValue += sales * double(o.planned - o.due) / double(kDay);
  }
  for (const auto& [o, row] : OrdersOf(plan, "BOForecast"))
    if (CashDay* d = day(o.planned); d && atSites(o.item)) d->forecast += o.quantity * items.Price(o.item);
  for (const auto& [o, row] : OrdersOf(plan, "BOPurchaseOrder"))
    if (CashDay* d = day(o.planned); d && atSites(o.item)) d->purchase += o.quantity * items.Cost(o.item);
  for (const auto& [o, row] : OrdersOf(plan, "BODistributionOrder")) {
    if (CashDay* d = day(o.planned); d && atSites(o.item)) d->transferIn += o.quantity * items.Cost(o.item);
    const int32_t origin = PlanView::Ref(row, "warehouseItemDistributionOriginP");
    const qint64 leaves = DateOf(row, "plannedStartDate").value_or(o.planned - PlanView::Int(row, "transferTime"));
    if (CashDay* d = day(leaves); d && origin > 0 && atSites(origin)) d->transferOut += o.quantity * items.Cost(origin);
  }
  std::vector<int32_t> resources;
  for (int32_t id : plan.Extent("BOProductionResource"))
    if (const std::optional<Row> res = plan.Read(id); res && sites.count(ResourceSite(*res))) resources.push_back(id);
  for (const auto& [id, l] : DailyLoads(plan, resources, kFiniteCapacityMode, first, count)) {
    const double rate = PlanView::Dbl(*plan.Read(id), "hourlyCost") / 3600.0;
    for (size_t d = 0; d < count; ++d) out.days[d].operation += l.work[d] * rate;
  }
  return out;
}

}  // namespace

int32_t DailyCashFlow(PlanView& plan, const CashFlowRequest& r) {
  const CashFlow flow = ComputeCashFlow(plan, r);
  const int32_t answer = plan.Create("BOPAEDailyCashFlow", {{"startDate", r.start}, {"endDate", r.end}});
  for (size_t d = 0; d < flow.days.size(); ++d) {
    const CashDay& c = flow.days[d];
    plan.Create("BOPAEDailyCashFlowData", {{"PAEDailyCashFlowP", qint64(answer)},
                                           {"startDate", DayStart(r.start) + qint64(d) * kDay},
                                           {"incomingSales", c.sales},
                                           {"incomingForecastedSales", c.forecast},
                                           {"incomingTransfer", c.transferOut},
                                           {"outgoingPurchase", c.purchase},
                                           {"outgoingTransfer", c.transferIn},
                                           {"outgoingOperationCost", c.operation}});
  }
  return answer;
}

int32_t CashFlowPerformance(PlanView& plan, const CashFlowRequest& r) {
  const CashFlow flow = ComputeCashFlow(plan, r);
  CashDay total;
  double balance = 0, balances = 0, least = 0, most = 0;
  qint64 negative = 0;
  for (size_t d = 0; d < flow.days.size(); ++d) {
    const CashDay& c = flow.days[d];
    total.sales += c.sales;
    total.forecast += c.forecast;
    total.transferOut += c.transferOut;
    total.operation += c.operation;
    total.purchase += c.purchase;
    total.transferIn += c.transferIn;
    balance += c.Incoming() - c.Outgoing();
    balances += balance;
    least = d ? std::min(least, balance) : balance;
    most = d ? std::max(most, balance) : balance;
    if (balance < 0) ++negative;
  }
  return plan.Create("BOPAECashFlowPerformance", {{"startDate", r.start},
                                                  {"endDate", r.end},
                                                  {"avgBalance", balances / double(flow.days.size())},
                                                  {"maxBalance", most},
                                                  {"minBalance", least},
                                                  {"operationCost", total.operation},
                                                  {"purchasingCost", total.purchase},
                                                  {"totalForecastRevenues", total.forecast},
                                                  {"totalSalesRevenues", total.sales},
                                                  {"totalShipmentValue", flow.shipment},
                                                  {"totalTransferInValue", total.transferIn},
                                                  {"totalTransferOutValue", total.transferOut},
                                                  {"throughputDollarDays", flow.lateValue},
                                                  {"perNegCashFlowBalance", double(negative)}});
}

// The services ---------------------------------------------------------------

namespace {

// A horizon start given as a day number since 1899-12-30 (a date-time's
// variant arrives so too).
qint64 StartDay(const ArgumentValue& a) {
  return std::llround((a.value.toDouble() - 25569.0) * double(kDay));
}
qint64 Number(const ArgumentValue& a, qint64 none = 0) { return a.value.isNull() ? none : a.value.toLongLong(); }
bool Flag(const ArgumentValue& a) { return !a.value.isNull() && a.value.toLongLong() != 0; }

CausesRequest CausesArguments(const std::vector<ArgumentValue>& a) {
  return {StartDay(a[0]), Number(a[1]), Number(a[2], kAllConstraints), Number(a[3], 10), GivenId(a[4])};
}
DeliveryRequest DeliveryArguments(const std::vector<ArgumentValue>& a) {
  return {StartDay(a[0]), Number(a[1]), Number(a[2]), Number(a[3]), GivenId(a[4])};
}
RscPerformanceRequest RscPerformanceArguments(const std::vector<ArgumentValue>& a) {
  return {StartDay(a[0]), Number(a[1]), a[2].value.isNull() ? 1.0 : a[2].value.toDouble(),
          Number(a[3], kFiniteCapacityMode), GivenId(a[4])};
}
InventoryRequest InventoryArguments(const std::vector<ArgumentValue>& a) {
  return {StartDay(a[0]), Number(a[1]), GivenId(a[2]), Flag(a[3]), Flag(a[4])};
}
CashFlowRequest DailyCashFlowArguments(const std::vector<ArgumentValue>& a) {
  CashFlowRequest r{Number(a[1]), Number(a[2]), {}};
  for (const QVariant& v : a[0].elements)
    if (const int32_t id = int32_t(v.toLongLong()); id != 0) r.sites.push_back(id);
  return r;
}
CashFlowRequest PerformanceCashFlowArguments(const std::vector<ArgumentValue>& a) {
  CashFlowRequest r{StartDay(a[0]), Number(a[1]), {}};
  if (const std::optional<int32_t> id = GivenId(a[2])) r.sites.push_back(*id);
  return r;
}

std::vector<ArgumentDef> Horizon() {
  return {Argument("Start day", OA_TYPE_DOUBLE), Argument("End", OA_TYPE_DATE_TIME)};
}
std::vector<ArgumentDef> Then(std::vector<ArgumentDef> a, std::initializer_list<ArgumentDef> more) {
  a.insert(a.end(), more);
  return a;
}

}  // namespace

std::vector<ServiceRoutine> MonitorServices() {
  return {
      ReasonedRoutine("Lateness Causes Metrics",
                      Then(Horizon(), {Argument("Constraint kind", OA_TYPE_INTEGER, false),
                                       Argument("Constraints wanted", OA_TYPE_INTEGER, false),
                                       Argument("Filter", OA_TYPE_RECORD_ID, false)}),
                      false, "Lateness causes found.", CausesArguments, CausesFault, LatenessCauses),
      ReasonedRoutine("Delivery Performance Metrics",
                      Then(Horizon(), {Argument("On-time threshold", OA_TYPE_INTEGER, false),
                                       Argument("Lateness based on", OA_TYPE_INTEGER, false),
                                       Argument("Filter", OA_TYPE_RECORD_ID, false)}),
                      false, "Delivery performance computed.", DeliveryArguments, DeliveryFault, DeliveryPerformance),
      ReasonedRoutine("Rsc Utilization Performance Metrics",
                      Then(Horizon(), {Argument("Overload threshold", OA_TYPE_DOUBLE, false),
                                       Argument("Capacity mode", OA_TYPE_INTEGER, false),
                                       Argument("Site or site group", OA_TYPE_RECORD_ID, false)}),
                      false, "Resource utilization computed.", RscPerformanceArguments, RscPerformanceFault,
                      UtilizationPerformance),
      ReasonedRoutine("Inventory Performance Metrics",
                      Then(Horizon(), {Argument("Filter", OA_TYPE_RECORD_ID, false),
                                       Argument("Top-down", OA_TYPE_BOOLEAN, false),
                                       Argument("All items", OA_TYPE_BOOLEAN, false)}),
                      false, "Inventory performance computed.", InventoryArguments, InventoryFault,
                      InventoryPerformance),
      ReasonedRoutine("Cash Flow Metrics",
                      {Argument("Sites and site groups", OA_TYPE_RECORD_ID, false, true),
                       Argument("Start", OA_TYPE_DATE_TIME), Argument("End", OA_TYPE_DATE_TIME)},
                      false, "Cash flow computed.", DailyCashFlowArguments, CashFlowFault, DailyCashFlow),
      ReasonedRoutine("CashFlow Performance Metrics",
                      Then(Horizon(), {Argument("Site or site group", OA_TYPE_RECORD_ID, false)}), false,
                      "Cash flow performance computed.", PerformanceCashFlowArguments, CashFlowFault,
                      CashFlowPerformance),
  };
}

}  // namespace orvane::planning

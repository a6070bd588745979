// Use-up analysis.
//
// - Both read the inventory projection (`ProjectItem`, planned dates) for demand, stock and safety stock; supply is
//   committed when its order's status is 3 or 4 (2 too when firm planned counts as released), everything else is
//   not. Answers are `transient` in the caller's transaction.
// - "Use Up Impacted Items Metrics": the items to replace and their components at their site, level by level
//   through the BOM items of their manufacturing process (default, else the first; by-products out). Specific
//   demand: 100 for an item to replace; for a component the dependent demand (type 2) of each parent order in the
//   window times the parent's share, over the component's demand in the window; no value without demand (a double
//   without value reads 0.0 through the client library, its reserved value). Common: among the replacements and
//   their components. Value added: standard cost less the per-unit components' (per-lot BOM items left out).
//   `analyse` starts false and is written by the client in its transaction.
// - "Use Up Optimization Metrics": per day, the items to replace's cumulative demand (quantity, value), the
//   analysed items' non-committed supply to the day and committed supply after it (both inside the window), and the
//   sum of max(0, stock less the non-committed supply) at standard cost. An analysed item may be an item to replace
//   (the impacted rows hold them).
//
// - Refusals (start 2080): 2900, 4174 (not a warehouse item), 4175 (nothing to replace), 4176 (two sites), 4177 (an
//   item replaced and replacing), 4178 (constraint type). Classes 1217-1226; `sourcingProcessP` on purchase and
//   distribution orders (as on manufacturing and substitution orders), `BOWarehouseItem.sourcingBucketTypeP`.
// - Timings: bench/README.md, "bench_orvane_services: use-up and sourcing load".

#include "orvane/server/planning/UseUp.h"

#include <algorithm>
#include <map>
#include <set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/planning/PlanTypes.h"
#include "orvane/server/planning/Projection.h"
#include "orvane/server/planning/ResourceLoad.h"

namespace orvane::planning {

namespace useup {

constexpr qint64 kPerLot = 2;

bool CountsAsSupply(qint64 type) {
  return type == kProducedSupplyType || type == kPurchasedSupplyType || type == kDistributedSupplyType ||
         type == kIncreasedSupplyType || type == kSupplyForSubstitutionType;
}

// A transaction's day from the first, by planned date (else due): -1 before,
// none past the window.
std::optional<qint64> DayIndex(const Row& t, const ProjectionRange& range) {
  const qint64 date = PlanView::Int(t, "plannedDate", PlanView::Int(t, "dueDate"));
  if (date < range.FirstDay()) return -1;
  const qint64 day = (date - range.FirstDay()) / kDay;
  return day < qint64(range.Days()) ? std::optional(day) : std::nullopt;
}

// An item's figures over the window, by day.
struct ItemWindow {
  double standardCost = 0, inventoryBefore = 0, safetyStock = 0;
  double nonCommittedBefore = 0;
  std::vector<double> demand, committed, nonCommitted, inventory;

  double Total(const std::vector<double>& v) const {
    double sum = 0;
    for (double x : v) sum += x;
    return sum;
  }
};

ItemWindow WindowOf(PlanView& plan, int32_t item, const ProjectionRange& range, bool firmAsReleased) {
  const ItemProjection p = ProjectItem(plan, item, range, std::nullopt);
  const size_t days = range.Days();
  ItemWindow w;
  w.standardCost = p.standardCost;
  w.inventoryBefore = p.before.inventory;
  w.safetyStock = p.before.minLevel;
  w.demand.assign(days, 0.0);
  w.committed.assign(days, 0.0);
  w.nonCommitted.assign(days, 0.0);
  w.inventory.assign(days, 0.0);
  for (size_t d = 0; d < days && d < p.days.size(); ++d) {
    w.demand[d] = p.days[d].Demand();
    w.inventory[d] = p.days[d].inventory;
  }
  const ClassDef& orders = plan.Class("BOPlannedSupplyOrder");
  for (int32_t id : plan.Find("BOSupplyTransaction", "warehouseItemP", item)) {
    const std::optional<Row> t = plan.Read(id);
    if (!t || !CountsAsSupply(PlanView::Int(*t, "type"))) continue;
    const std::optional<qint64> day = DayIndex(*t, range);
    if (!day) continue;
    const std::optional<Row> order = plan.Read(PlanView::Ref(*t, "orderP"), &orders);
    const qint64 status = order ? PlanView::Int(*order, "status", kPlannedStatus) : 0;
    const bool committed = status == kConfirmedStatus || status == kReleasedStatus ||
                           (firmAsReleased && status == kFirmPlannedStatus);
    const double quantity = PlanView::Dbl(*t, "quantity");
    if (*day < 0) {
      if (!committed) w.nonCommittedBefore += quantity;
    } else {
      (committed ? w.committed : w.nonCommitted)[size_t(*day)] += quantity;
    }
  }
  return w;
}

struct Component {
  int32_t item = 0;
  double perUnit = 0;  // 0 for a per-lot quantity
};

// The components an item's manufacturing process uses (its default one, else the first).
std::vector<Component> ComponentsOf(PlanView& plan, int32_t item) {
  std::vector<Component> out;
  const std::optional<Row> row = plan.Read(item);
  if (!row) return out;
  int32_t process = PlanView::Ref(*row, "defaultSourcingProcessP");
  if (process <= 0 || !plan.IsA(process, "BOManufacturingProcess")) {
    const std::vector<int32_t> made = plan.Find("BOManufacturingProcess", "warehouseItemP", item);
    process = made.empty() ? -1 : made.front();
  }
  if (process <= 0) return out;
  for (int32_t step : plan.Find("BOProcessStep", "sourcingProcessP", process))
    for (int32_t bom : plan.Find("BOStandardBOMItem", "processStepP", step))
      if (const std::optional<Row> b = plan.Read(bom)) {
        const double quantity = PlanView::Dbl(*b, "quantity");
        const int32_t component = PlanView::Ref(*b, "warehouseItemP");
        if (quantity > 0 && component > 0)
          out.push_back({component, PlanView::Int(*b, "quantityQualifier", 1) == kPerLot ? 0.0 : quantity});
      }
  return out;
}

int32_t SiteOf(PlanView& plan, int32_t item) {
  const std::optional<Row> row = plan.Read(item);
  return row ? PlanView::Ref(*row, "siteP") : -1;
}

// The items and their components at the site, level by level, each once.
std::vector<int32_t> WithComponentsAt(PlanView& plan, const std::vector<int32_t>& items, int32_t site) {
  std::vector<int32_t> out;
  std::set<int32_t> seen;
  for (int32_t i : items)
    if (seen.insert(i).second) out.push_back(i);
  for (size_t k = 0; k < out.size(); ++k) {
    std::vector<int32_t> level;
    for (const Component& c : ComponentsOf(plan, out[k]))
      if (!seen.count(c.item) && SiteOf(plan, c.item) == site) level.push_back(c.item);
    std::sort(level.begin(), level.end());
    for (int32_t c : level)
      if (seen.insert(c).second) out.push_back(c);
  }
  return out;
}

// The warehouse item whose order a dependent demand serves.
int32_t ParentOf(PlanView& plan, const Row& demand) {
  int32_t order = PlanView::Ref(demand, "orderP");
  if (order <= 0)
    if (const std::optional<Row> step = plan.Read(PlanView::Ref(demand, "SOStepP")))
      order = PlanView::Ref(*step, "plannedSupplyOrderP");
  const std::optional<Row> o = order > 0 ? plan.Read(order, &plan.Class("BOPlannedSupplyOrder")) : std::nullopt;
  return o ? PlanView::Ref(*o, "warehouseItemP") : -1;
}

// The share of each impacted item's demand in the window that the items to
// replace cause; none for an item without demand.
class SpecificShares {
 public:
  SpecificShares(PlanView& plan, const ProjectionRange& range, const std::set<int32_t>& replaced,
                 const std::set<int32_t>& impacted, const std::map<int32_t, double>& demand)
      : m_plan(plan), m_range(range), m_replaced(replaced), m_impacted(impacted), m_demand(demand) {}

  std::optional<double> Of(int32_t item) {
    if (m_replaced.count(item)) return 1.0;
    const auto total = m_demand.find(item);
    if (!m_impacted.count(item) || total == m_demand.end() || total->second <= kQuantityTolerance) return std::nullopt;
    const auto known = m_share.find(item);
    if (known != m_share.end()) return known->second;
    m_share[item] = 0;  // a cycle adds nothing
    double specific = 0;
    for (int32_t id : m_plan.Find("BODemandTransaction", "warehouseItemP", item)) {
      const std::optional<Row> t = m_plan.Read(id);
      if (!t || PlanView::Int(*t, "type") != kConsumedDemandType) continue;
      const std::optional<qint64> day = DayIndex(*t, m_range);
      if (!day || *day < 0) continue;
      specific += PlanView::Dbl(*t, "quantity") * Of(ParentOf(m_plan, *t)).value_or(0.0);
    }
    m_specific[item] = specific;
    return m_share[item] = std::min(1.0, specific / total->second);
  }
  // As a percentage; the quantities divided last, so that whole shares stay whole.
  std::optional<double> Percent(int32_t item) {
    const std::optional<double> share = Of(item);
    if (!share || m_replaced.count(item)) return share ? std::optional(100.0) : std::nullopt;
    return std::min(100.0, m_specific[item] * 100 / m_demand.at(item));
  }

 private:
  PlanView& m_plan;
  const ProjectionRange& m_range;
  const std::set<int32_t>& m_replaced;
  const std::set<int32_t>& m_impacted;
  const std::map<int32_t, double>& m_demand;
  std::map<int32_t, double> m_share, m_specific;  // ratios, quantities
};

ProjectionRange WindowRange(const UseUpRequest& r) { return {r.start, r.end, kPlannedDates, false, false}; }

UseUpRequest Request(const ServiceArguments& a) {
  UseUpRequest r;
  for (const QVariant& v : a[0].elements) r.items.push_back(int32_t(v.toLongLong()));
  for (const QVariant& v : a[1].elements) r.others.push_back(int32_t(v.toLongLong()));
  r.start = a[2].value.toLongLong();
  r.end = a[3].value.toLongLong();
  r.firmPlannedAsReleased = !a[4].value.isNull() && a[4].value.toBool();
  return r;
}

std::vector<ArgumentDef> UseUpArguments(const char* first, const char* second) {
  auto list = [](const char* name) { return ArgumentDef{QString::fromLatin1(name), false, OA_TYPE_RECORD_ID, true}; };
  return {list(first), list(second), ArgumentDef{QStringLiteral("Start"), true, OA_TYPE_DATE_TIME, false},
          ArgumentDef{QStringLiteral("End"), true, OA_TYPE_DATE_TIME, false},
          ArgumentDef{QStringLiteral("Firm planned as released"), false, OA_TYPE_BOOLEAN, false}};
}

}  // namespace useup

int32_t UseUpFault(PlanView& plan, const UseUpRequest& request, bool impacted) {
  using namespace useup;
  if (request.end <= request.start) return kLoadBadHorizon;
  const std::vector<int32_t>& replaced = impacted ? request.items : request.others;
  if (replaced.empty()) return kNothingToReplace;
  std::set<int32_t> sites;
  for (const std::vector<int32_t>* list : {&request.items, &request.others})
    for (int32_t id : *list) {
      if (!plan.IsA(id, "BOWarehouseItem")) return kNotWarehouseItem;
      sites.insert(SiteOf(plan, id));
    }
  if (sites.size() > 1) return kItemsOfTwoSites;
  if (impacted)
    for (int32_t id : request.items)
      if (std::find(request.others.begin(), request.others.end(), id) != request.others.end()) return kReplacedAndReplacement;
  return 0;
}

int32_t UseUpImpactedItems(PlanView& plan, const UseUpRequest& request) {
  using namespace useup;
  const ProjectionRange range = WindowRange(request);
  const int32_t site = SiteOf(plan, request.items.front());
  const std::vector<int32_t> impacted = WithComponentsAt(plan, request.items, site);
  const std::vector<int32_t> replacing = WithComponentsAt(plan, request.others, site);
  const std::set<int32_t> replaced(request.items.begin(), request.items.end()), impactedSet(impacted.begin(), impacted.end());
  std::map<int32_t, ItemWindow> windows;
  std::map<int32_t, double> demand;
  for (int32_t item : impacted) {
    windows.emplace(item, WindowOf(plan, item, range, request.firmPlannedAsReleased));
    demand[item] = windows.at(item).Total(windows.at(item).demand);
  }
  SpecificShares shares(plan, range, replaced, impactedSet, demand);
  const int32_t top = plan.Create("BOPAEUseUpImpItems", {{"startDate", request.start},
                                                         {"endDate", request.end},
                                                         {"firmPlannedAsReleased", request.firmPlannedAsReleased}});
  for (int32_t item : impacted) {
    const ItemWindow& w = windows.at(item);
    double componentsCost = 0;
    for (const Component& c : ComponentsOf(plan, item))
      if (const std::optional<Row> row = plan.Read(c.item)) componentsCost += c.perUnit * PlanView::Dbl(*row, "standardCost");
    const std::optional<double> percent = shares.Percent(item);
    plan.Create("BOPAEUseUpImpactedItem",
                {{"PAEUseUpImpItemsP", top},
                 {"warehouseItemP", item},
                 {"inventoryBeforeHorizon", w.inventoryBefore},
                 {"safetyStockBeforeHorizon", w.safetyStock},
                 {"valueAdded", w.standardCost - componentsCost},
                 {"totalDemand", demand.at(item)},
                 {"specificDemand", percent ? QVariant(*percent) : QVariant()},
                 {"committedSupply", w.Total(w.committed)},
                 {"nonCommittedSupply", w.Total(w.nonCommitted)},
                 {"common", std::find(replacing.begin(), replacing.end(), item) != replacing.end()},
                 {"analyse", false}});
  }
  return top;
}

int32_t UseUpOptimization(PlanView& plan, const UseUpRequest& request) {
  using namespace useup;
  const ProjectionRange range = WindowRange(request);
  const size_t days = range.Days();
  std::vector<double> demandQty(days, 0.0), demandValue(days, 0.0), uncommitted(days, 0.0), future(days, 0.0),
      released(days, 0.0);
  for (int32_t item : std::set<int32_t>(request.others.begin(), request.others.end())) {
    const ItemWindow w = WindowOf(plan, item, range, request.firmPlannedAsReleased);
    double sum = 0;
    for (size_t d = 0; d < days; ++d) {
      sum += w.demand[d];
      demandQty[d] += sum;
      demandValue[d] += sum * w.standardCost;
    }
  }
  for (int32_t item : std::set<int32_t>(request.items.begin(), request.items.end())) {
    const ItemWindow w = WindowOf(plan, item, range, request.firmPlannedAsReleased);
    double nonCommitted = 0, later = w.Total(w.committed), before = w.nonCommittedBefore;
    for (size_t d = 0; d < days; ++d) {
      nonCommitted += w.nonCommitted[d];
      later -= w.committed[d];
      uncommitted[d] += nonCommitted * w.standardCost;
      future[d] += later * w.standardCost;
      // The inventory holds every supply: without the non-committed part.
      released[d] += std::max(0.0, w.inventory[d] - before - nonCommitted) * w.standardCost;
    }
  }
  const int32_t top = plan.Create("BOPAEUseUpOptimization", {{"startDate", request.start},
                                                             {"endDate", request.end},
                                                             {"firmPlannedAsReleased", request.firmPlannedAsReleased}});
  for (size_t d = 0; d < days; ++d)
    plan.Create("BOPAEUseUpOptimizationBucket", {{"PAEUseUpOptimizationP", top},
                                                 {"startDate", range.FirstDay() + qint64(d) * kDay},
                                                 {"cumulativeDemandQty", demandQty[d]},
                                                 {"cumulativeDemandValue", demandValue[d]},
                                                 {"cumulativeUnCommittedSupply", uncommitted[d]},
                                                 {"futureCommittedSupply", future[d]},
                                                 {"releasedSupplyInv", released[d]}});
  return top;
}

std::vector<ServiceRoutine> UseUpServices() {
  using namespace useup;
  return {
      CheckedRoutine("Use Up Impacted Items Metrics", UseUpArguments("Items to replace", "Replacements"), false,
                     OA_TYPE_RECORD_ID, "Impacted items found.",
                     [](PlanView& plan, const ServiceArguments& a) { return UseUpFault(plan, Request(a), true); },
                     [](PlanView& plan, const ServiceArguments& a) { return qint64(UseUpImpactedItems(plan, Request(a))); }),
      CheckedRoutine("Use Up Optimization Metrics", UseUpArguments("Analysed items", "Items to replace"), false,
                     OA_TYPE_RECORD_ID, "Use up computed.",
                     [](PlanView& plan, const ServiceArguments& a) { return UseUpFault(plan, Request(a), false); },
                     [](PlanView& plan, const ServiceArguments& a) { return qint64(UseUpOptimization(plan, Request(a))); }),
  };
}

}  // namespace orvane::planning

// The inventory projection behind the inventory metrics.
//
// - `ProjectItem` computes one warehouse item's days (`ItemProjection`: a `DayFigures` for the time before the
//   range and one per day) from the transactions its caller's transaction sees, in one of three date modes; its ATP
//   is `ComputeAtp` of `Atp.h`, so "Detailed ATP" and the master plan agree in every mode. "Constrained Master Plan
//   Metrics", "Available Inventory Metrics" and "Inventory Value Metrics" choose the warehouse items of their
//   object (`MasterPlanItems`, `InventoryItems`, `ValueItems`), sum or write their days and answer transient
//   objects (`BOPAEConstrainedMasterPlan`, `BOPAEAvailInventory`, `BOPAEWarehouseItemInventory`,
//   `BOPAEDetailedInventoryData`, `BOPAEInventoryValue`, `BOPAEInventoryValueData`; class ids 790-795). Rules
//   below.
// - The inventory projection (`server/planning/Projection`) serves the three metrics: per warehouse item and day
//   the transactions by type (5 customer order lines, 7 forecast, 2 consumed, 6 distributed, 10 decreased and 14
//   substitution demand; 1 produced, 3 purchased, 4 distributed, 9 increased and 13 substitution supply), placed by
//   planned dates (mode 0), due dates (1) or due dates for demand and planned dates for supply (2); a forecast less
//   its week's (Monday to Sunday) customer order lines, never below 0, is the remaining forecast; inventory = on
//   hand + supply - demand (the remaining forecast, not the original one) at the day's end; the target is the
//   safety stock; the ATP is the "Detailed ATP"'s in every mode (the row before Start 0, or -1 when the first day
//   is unconstrained), and a sum with an unconstrained item is -1. Work in process: the open quantity (quantity
//   less `qtySupplied`) of released manufacturing orders until their supply arrives; in transit, of released
//   distribution orders into the warehouse item. Demand coverage: the whole later days of the range whose demand
//   the day's inventory meets, -1 when it meets all. Values multiply each warehouse item's figures by its
//   `standardCost`; the inventory value is mode 0 with work in process. An emptied order of an edit goes with its
//   transactions, steps and allocations (the other side's allocated totals follow); a shrunk order's transactions
//   shrink in proportion and their firm allocations give way, the latest first.
//
// - Timings: bench/README.md, "bench_orvane_services: the inventory projection".

#include "orvane/server/planning/Projection.h"

#include <algorithm>
#include <map>
#include <set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/Atp.h"

namespace orvane::planning {

namespace {

constexpr double kUnconstrainedAtp = -1;
constexpr double kAllCovered = -1;

// Planned orders that are released.
constexpr qint64 kReleased = 4;

// The figure a transaction type adds to; none for on hand and unknown types.
std::optional<Figure> FigureOf(qint64 type) {
  switch (type) {
    case kForecastTransaction: return kOriginalForecast;
    case kCustomerOrderLineType: return kCustomerOrderLines;
    case kConsumedDemandType: return kConsumedDemand;
    case kDistributedDemandType: return kDistributedDemand;
    case kDecreasedDemandType: return kDecreasedDemand;
    case kDemandForSubstitutionType: return kDemandForSubstitution;
    case kProducedSupplyType: return kProducedSupply;
    case kPurchasedSupplyType: return kPurchasedSupply;
    case kDistributedSupplyType: return kDistributedSupply;
    case kIncreasedSupplyType: return kIncreasedSupply;
    case kSupplyForSubstitutionType: return kSupplyForSubstitution;
    default: return std::nullopt;
  }
}

// The Monday 00:00 (UTC) of the week the moment lies in (1970-01-01 was a Thursday).
qint64 WeekStart(qint64 seconds) {
  const qint64 day = DayStart(seconds) / kDay;
  return (day - (((day + 3) % 7) + 7) % 7) * kDay;
}

double AddAtp(double a, double b) { return a == kUnconstrainedAtp || b == kUnconstrainedAtp ? kUnconstrainedAtp : a + b; }

}  // namespace

double DayFigures::Demand() const {
  return figure[kUnconsumedForecast] + figure[kCustomerOrderLines] + figure[kConsumedDemand] +
         figure[kDistributedDemand] + figure[kDecreasedDemand] + figure[kDemandForSubstitution];
}

double DayFigures::Supply() const {
  return figure[kProducedSupply] + figure[kPurchasedSupply] + figure[kDistributedSupply] + figure[kIncreasedSupply] +
         figure[kSupplyForSubstitution];
}

void DayFigures::Scale(double factor) {
  for (double& f : figure) f *= factor;
  inventory *= factor;
  minLevel *= factor;
  wip *= factor;
  inTransit *= factor;
  if (atp != kUnconstrainedAtp) atp *= factor;
}

void DayFigures::Add(const DayFigures& other) {
  for (size_t k = 0; k < kFigureCount; ++k) figure[k] += other.figure[k];
  inventory += other.inventory;
  minLevel += other.minLevel;
  wip += other.wip;
  inTransit += other.inTransit;
  atp = AddAtp(atp, other.atp);
}

size_t ProjectionRange::Days() const { return size_t(std::max<qint64>(1, (end - FirstDay() + kDay - 1) / kDay)); }

ItemProjection ProjectItem(PlanView& plan, int32_t warehouseItem, const ProjectionRange& range,
                           std::optional<qint64> lastOnHandUpdate) {
  const std::optional<Row> item = plan.Read(warehouseItem, &plan.Class("BOWarehouseItem"));
  if (!item) throw std::runtime_error("no such warehouse item");
  ItemProjection out;
  out.warehouseItem = warehouseItem;
  out.standardCost = PlanView::Dbl(*item, "standardCost");
  const qint64 first = range.FirstDay();
  const size_t days = range.Days();
  out.days.resize(days);
  // The day a moment falls on: -1 before the first, days past the last.
  auto dayOf = [&](qint64 when) -> qint64 {
    if (when < first) return -1;
    return std::min<qint64>(qint64(days), (when - first) / kDay);
  };
  auto at = [&](qint64 day) -> DayFigures* {
    if (day < 0) return &out.before;
    return size_t(day) < days ? &out.days[size_t(day)] : nullptr;
  };

  const ClassDef& supplyClass = plan.Class("BOSupplyTransaction");
  struct Dated {
    qint64 date;
    double quantity;
    int32_t id;
  };
  std::vector<Dated> forecasts;
  std::map<qint64, double> linesOfWeek;
  std::map<int32_t, qint64> arrivalOfOrder;  // the order's supply into this warehouse item
  for (int32_t id : plan.Find("BOTransaction", "warehouseItemP", warehouseItem)) {
    const std::optional<Row> t = plan.Read(id);
    if (!t) continue;
    const bool supply = t->cls->IsA(&supplyClass);
    const qint64 type = PlanView::Int(*t, "type", 0);
    const double quantity = PlanView::Dbl(*t, "quantity");
    if (supply && type == kOnHandTransaction) {
      out.onHand += quantity;
      continue;
    }
    const bool byDue = range.mode == kDueDates || (range.mode == kDueDemandPlannedSupply && !supply);
    const char* firstField = byDue ? "dueDate" : "plannedDate";
    const char* otherField = byDue ? "plannedDate" : "dueDate";
    const qint64 date = PlanView::Int(*t, firstField, PlanView::Int(*t, otherField, 0));
    if (supply) {
      const int32_t order = PlanView::Ref(*t, "orderP");
      if (order > 0) {
        auto [it, added] = arrivalOfOrder.emplace(order, date);
        if (!added) it->second = std::max(it->second, date);
      }
    }
    const std::optional<Figure> figure = FigureOf(type);
    if (!figure || supply != (*figure >= kProducedSupply)) continue;
    if (*figure == kOriginalForecast) forecasts.push_back({date, quantity, id});
    if (*figure == kCustomerOrderLines) linesOfWeek[WeekStart(date)] += quantity;
    if (DayFigures* d = at(dayOf(date))) d->figure[*figure] += quantity;
  }
  // Each week's customer order lines consume its forecasts, the earliest first.
  std::sort(forecasts.begin(), forecasts.end(),
            [](const Dated& a, const Dated& b) { return std::tie(a.date, a.id) < std::tie(b.date, b.id); });
  for (const Dated& f : forecasts) {
    double& lines = linesOfWeek[WeekStart(f.date)];
    const double consumed = std::min(lines, f.quantity);
    lines -= consumed;
    if (DayFigures* d = at(dayOf(f.date))) d->figure[kUnconsumedForecast] += f.quantity - consumed;
  }

  // Released manufacturing orders are in process and released distribution
  // orders in transit until their supply arrives.
  if (range.withWip) {
    const ClassDef& planned = plan.Class("BOPlannedSupplyOrder");
    const ClassDef& made = plan.Class("BOManufacturingOrder");
    const ClassDef& sent = plan.Class("BODistributionOrder");
    for (int32_t id : plan.Find("BOOrder", "warehouseItemP", warehouseItem)) {
      const std::optional<Row> o = plan.Read(id, &planned);
      if (!o || PlanView::Int(*o, "status", 0) != kReleased) continue;
      const bool wip = o->cls->IsA(&made);
      if (!wip && !o->cls->IsA(&sent)) continue;
      const double open = std::max(0.0, PlanView::Dbl(*o, "quantity") - PlanView::Dbl(*o, "qtySupplied"));
      const auto arrival = arrivalOfOrder.find(id);
      const qint64 arrives = arrival != arrivalOfOrder.end() ? arrival->second : PlanView::Int(*o, "dueDate", 0);
      // Open at the end of each day before the one it arrives on.
      const qint64 until = std::min<qint64>(dayOf(arrives), qint64(days));
      for (qint64 day = -1; day < until; ++day) (wip ? at(day)->wip : at(day)->inTransit) += open;
    }
  }

  // Inventory, target and ATP.
  const double safetyStock = PlanView::Dbl(*item, "safetyStock");
  double inventory = out.onHand;
  auto close = [&](DayFigures& d) {
    inventory += d.Supply() - d.Demand();
    d.inventory = inventory;
    d.minLevel = safetyStock;
  };
  close(out.before);
  for (size_t d = 0; d < days; ++d) close(out.days[d]);
  if (range.withAtp) {
    const AtpSeries atp = ComputeAtp(ReadItemPlan(plan, warehouseItem, lastOnHandUpdate), range.start, range.end);
    out.before.atp = atp.Unconstrained(0) ? kUnconstrainedAtp : 0;
    for (size_t d = 0; d < days; ++d) out.days[d].atp = d < atp.Days() ? atp.DayAtp(d) : kUnconstrainedAtp;
  }

  // Demand coverage: the whole later days whose demand the day's inventory meets.
  auto coverage = [&](size_t from, double stock) {
    if (stock <= 0) return 0.0;
    double demand = 0;
    for (size_t k = from; k < days; ++k) {
      demand += out.days[k].Demand();
      if (demand > stock) return double(k - from);
    }
    return kAllCovered;
  };
  out.before.coverage = coverage(0, out.before.inventory);
  for (size_t d = 0; d < days; ++d) out.days[d].coverage = coverage(d + 1, out.days[d].inventory);
  return out;
}

namespace {

void AddUnique(std::vector<int32_t>& to, int32_t id) {
  if (std::find(to.begin(), to.end(), id) == to.end()) to.push_back(id);
}

// The project SKU items of the warehouse SKU item's item in its warehouse.
void AddDerived(PlanView& plan, std::vector<int32_t>& to, int32_t warehouseItem) {
  const std::optional<Row> row = plan.Read(warehouseItem);
  if (!row || !plan.IsA(warehouseItem, "BOWarehouseSKUItem")) return;
  const int32_t warehouse = PlanView::Ref(*row, "warehouseP");
  for (int32_t id : plan.Find("BOWarehouseItem", "itemP", PlanView::Ref(*row, "itemP")))
    if (plan.IsA(id, "BOProjectWarehouseSKUItem"))
      if (const std::optional<Row> p = plan.Read(id); p && PlanView::Ref(*p, "warehouseP") == warehouse)
        AddUnique(to, id);
}

void AddMembers(PlanView& plan, std::vector<int32_t>& to, int32_t warehouseItem) {
  if (!plan.IsA(warehouseItem, "BOWarehouseItemFamily")) return;
  for (int32_t id : plan.Find("BOWarehouseSKUItem", "warehouseItemFamilyP", warehouseItem)) AddUnique(to, id);
}

std::vector<int32_t> OfItem(PlanView& plan, int32_t item, bool projects) {
  std::vector<int32_t> out;
  for (int32_t id : plan.Find("BOWarehouseItem", "itemP", item))
    if (projects || !plan.IsA(id, "BOProjectWarehouseSKUItem")) out.push_back(id);
  return out;
}

// A site group's sites, those of its groups below too.
void SitesOf(PlanView& plan, int32_t group, std::vector<int32_t>& sites, std::set<int32_t>& seen) {
  if (!seen.insert(group).second) return;
  for (int32_t site : plan.Find("BOSite", "siteGroupP", group)) AddUnique(sites, site);
  for (int32_t child : plan.Find("BOSiteGroup", "siteGroupParentP", group)) SitesOf(plan, child, sites, seen);
}

std::vector<ItemProjection> Project(PlanView& plan, const std::vector<int32_t>& items, const ProjectionRange& range) {
  const std::optional<qint64> update = plan.LastOnHandUpdate();
  std::vector<ItemProjection> out;
  out.reserve(items.size());
  for (int32_t id : items) out.push_back(ProjectItem(plan, id, range, update));
  return out;
}

using FigureValues = std::vector<std::pair<const char*, QVariant>>;

// The row's figures in the detail class's fields.
void WriteDay(PlanView& plan, const DayFigures& d, std::optional<qint64> date, const char* link, int32_t master,
              bool withWip) {
  static constexpr std::pair<Figure, const char*> kFields[] = {
      {kOriginalForecast, "originalForecast"}, {kUnconsumedForecast, "unconsumedForecast"},
      {kCustomerOrderLines, "CustomerOrderLines"}, {kConsumedDemand, "consumedDemand"},
      {kDistributedDemand, "distributedDemand"}, {kDecreasedDemand, "decreasedDemand"},
      {kDemandForSubstitution, "demandForSubstitution"}, {kProducedSupply, "producedSupply"},
      {kPurchasedSupply, "purchasedSupply"}, {kDistributedSupply, "distributedSupply"},
      {kIncreasedSupply, "increasedSupply"}, {kSupplyForSubstitution, "supplyForSubstitution"}};
  const ClassDef& cls = plan.Class("BOPAEDetailedInventoryData");
  std::vector<std::pair<const FieldDef*, QVariant>> values;
  auto put = [&](const char* name, const QVariant& v) {
    values.emplace_back(cls.Field(QString::fromLatin1(name)), v);
  };
  if (date) put("startDate", *date);
  for (const auto& [figure, name] : kFields) put(name, d.figure[figure]);
  put("inventory", d.inventory);
  put("minLevelQty", d.minLevel);
  put("ATP", d.atp);
  if (withWip) {
    put("wipQty", d.wip);
    put("inTransitQty", d.inTransit);
    put("demandCoverage", d.coverage);
  }
  put(link, qint64(master));
  int32_t id = 0;
  const int32_t status = plan.Writable().Create(cls, values, id);
  if (status != OA_OK) throw WriteRefused(status, QStringLiteral("an inventory row cannot be created"));
}

}  // namespace

std::vector<int32_t> MasterPlanItems(PlanView& plan, int32_t object, bool family, bool derivedFrom) {
  std::vector<int32_t> items;
  if (plan.IsA(object, "BOWarehouseSKUItem") || plan.IsA(object, "BOWarehouseItemFamily")) {
    items.push_back(object);
  } else if (plan.IsA(object, "BOSKUItem") || plan.IsA(object, "BOItemFamily")) {
    items = OfItem(plan, object, false);
  } else if (plan.IsA(object, "BOBuyerPlanner")) {
    items = plan.Find("BOWarehouseItem", "buyerPlannerP", object);
  } else {
    return {};
  }
  if (family)
    for (size_t k = 0, n = items.size(); k < n; ++k) AddMembers(plan, items, items[k]);
  if (derivedFrom)
    for (size_t k = 0, n = items.size(); k < n; ++k) AddDerived(plan, items, items[k]);
  return items;
}

std::vector<int32_t> InventoryItems(PlanView& plan, int32_t object) {
  if (plan.IsA(object, "BOWarehouseItem")) return {object};
  if (plan.IsA(object, "BOItem")) return OfItem(plan, object, true);
  return {};
}

std::vector<int32_t> ValueItems(PlanView& plan, int32_t object) {
  if (plan.IsA(object, "BOWarehouseItem") || plan.IsA(object, "BOItem")) return InventoryItems(plan, object);
  if (plan.IsA(object, "BOBuyerPlanner")) return plan.Find("BOWarehouseItem", "buyerPlannerP", object);
  if (plan.IsA(object, "BOPlanningWarehouseItemGroup"))
    return plan.Find("BOWarehouseItem", "planningWarehouseItemGroupP", object);
  if (plan.IsA(object, "BOWarehouse")) return plan.Find("BOWarehouseItem", "warehouseP", object);
  std::vector<int32_t> sites;
  if (plan.IsA(object, "BOSite")) {
    sites.push_back(object);
  } else if (plan.IsA(object, "BOSiteGroup")) {
    std::set<int32_t> seen;
    SitesOf(plan, object, sites, seen);
  }
  std::vector<int32_t> items;
  for (int32_t site : sites)
    for (int32_t id : plan.Find("BOWarehouseItem", "siteP", site)) items.push_back(id);
  return items;
}

int32_t ConstrainedMasterPlan(PlanView& plan, int32_t object, const ProjectionRange& range, bool values, bool family,
                              bool derivedFrom) {
  const std::vector<ItemProjection> items = Project(plan, MasterPlanItems(plan, object, family, derivedFrom), range);
  ItemProjection sum;
  sum.days.resize(range.Days());
  for (ItemProjection p : items) {
    if (values) {
      p.onHand *= p.standardCost;
      p.before.Scale(p.standardCost);
      for (DayFigures& d : p.days) d.Scale(p.standardCost);
    }
    sum.onHand += p.onHand;
    sum.before.Add(p.before);
    for (size_t d = 0; d < p.days.size(); ++d) sum.days[d].Add(p.days[d]);
  }
  const int32_t answer = plan.Create("BOPAEConstrainedMasterPlan", {{"objectP", qint64(object)},
                                                                     {"startDate", range.start},
                                                                     {"endDate", range.end},
                                                                     {"onHandQty", sum.onHand}});
  WriteDay(plan, sum.before, std::nullopt, "PAEConstrainedMasterPlanP", answer, false);
  for (size_t d = 0; d < sum.days.size(); ++d)
    WriteDay(plan, sum.days[d], range.FirstDay() + qint64(d) * kDay, "PAEConstrainedMasterPlanP", answer, false);
  return answer;
}

int32_t AvailableInventory(PlanView& plan, int32_t object, const ProjectionRange& range) {
  const int32_t answer = plan.Create("BOPAEAvailInventory",
                                     {{"objectP", qint64(object)}, {"startDate", range.start}, {"endDate", range.end}});
  for (const ItemProjection& p : Project(plan, InventoryItems(plan, object), range)) {
    const int32_t perItem = plan.Create("BOPAEWarehouseItemInventory", {{"warehouseItemP", qint64(p.warehouseItem)},
                                                                         {"PAEAvailInventoryP", qint64(answer)}});
    for (size_t d = 0; d < p.days.size(); ++d)
      WriteDay(plan, p.days[d], range.FirstDay() + qint64(d) * kDay, "PAEWarehouseItemInventoryP", perItem, true);
  }
  return answer;
}

int32_t InventoryValue(PlanView& plan, int32_t object, qint64 start, qint64 end) {
  const ProjectionRange range{start, end, kPlannedDates, true};
  const size_t days = range.Days();
  std::vector<std::array<double, 3>> value(days, {0, 0, 0});
  for (const ItemProjection& p : Project(plan, ValueItems(plan, object), range))
    for (size_t d = 0; d < days; ++d) {
      value[d][0] += p.days[d].inventory * p.standardCost;
      value[d][1] += p.days[d].wip * p.standardCost;
      value[d][2] += p.days[d].inTransit * p.standardCost;
    }
  const std::optional<Row> row = plan.Read(object);
  const QVariant code = row ? PlanView::Get(*row, "code") : QVariant();
  const int32_t answer =
      plan.Create("BOPAEInventoryValue", {{"code", code}, {"objectP", qint64(object)}});
  for (size_t d = 0; d < days; ++d)
    if (d == 0 || value[d] != value[d - 1])
      plan.Create("BOPAEInventoryValueData", {{"PAEInventoryValueP", qint64(answer)},
                                              {"startDate", range.FirstDay() + qint64(d) * kDay},
                                              {"code", code},
                                              {"inventoryValue", value[d][0]},
                                              {"wipValue", value[d][1]},
                                              {"inTransitValue", value[d][2]}});
  return answer;
}

}  // namespace orvane::planning

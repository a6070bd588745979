// The report services.
//
// - "BOM Explosion Metrics", "Where Used Metrics", "MaterialShortage metrics", "ComparedExcessInventory" and
//   "ComparedLateness" are routines of `PlanningServices()` (the same `Routine` builder: checks under the lock,
//   2080 for arguments that do not fit). They read through `PlanView`; shortages and excess take their figures from
//   `ProjectItem` (planned dates for shortages, due dates for excess), so they agree with the master plan. The
//   comparisons read the named scenario through a second `PlanView` on a `ScenarioView` of it ("Root": a
//   `RootTransaction` on the database, not owning it) and write only into the caller's transaction. Answer classes
//   800-813, all `transient`; rules below.
// - The report services (`server/planning/Reports`): the explosion takes the BOM items of the process's steps with
//   effectivity <= Date < expiry (no date: open), quantity = the parent's times the BOM item's (per lot, qualifier
//   2: the BOM item's alone), and goes down through a component's default manufacturing process with All levels,
//   not below a by-product (a quantity not above 0) nor round a cycle. Shortages: the bought warehouse items
//   (default sourcing process a purchasing one) the filters keep (all of them; Top-down adds every component below
//   them, by-products left out), projected in planned dates (mode 0) from Start to End or to the item's time fence
//   (`constraintTimeFence` for constraint type 3, else `leadTime`; whole days, one at least); a row (no date for
//   the time before Start) for each day the inventory falls below its lowest so far under 0, by that fall. Affected
//   orders: the item's demand planned on that day, the purchase orders pegged to it (allocations and
//   `supplyOrderPV`) planned on a later day, and its manufacturing or distribution order, under each such purchase
//   order or else under the row. The comparisons read the named scenario on a view of its own (a `ScenarioView`,
//   "Root" a `RootTransaction`) beside the caller's transaction ("first"). Excess, from the last on-hand update
//   (else today) over the item's lead time (a day at least), D the demand in due dates (as the projection counts
//   it, past due included): on hand (`onHandQty`) - safety stock - D, and the open quantity of the confirmed and
//   released planned orders due then beyond max(0, D + safety stock - on hand), each never below 0; values times
//   the first's `standardCost`. Lateness of a demand order: its demand transactions' latest planned date past their
//   due date (its `lateness` without any), never below 0; `latenessIncrease` = delta / old x 100, null (0 to a
//   client) when old is 0; `orderValue` = quantity x the line's `SalesPrice` (else the warehouse item's
//   `salesPrice`). An empty or unknown scenario, a filter of another class, an item or process that does not fit, a
//   quantity not above 0, an End before the start or an unknown warehouse code refuse the start (2080).
// - Timings: bench/README.md, "bench_orvane_services: the report services".

#include "orvane/server/planning/Reports.h"

#include <QtCore/QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "orvane/server/Scenarios.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/Atp.h"
#include "orvane/server/planning/PlanTypes.h"
#include "orvane/server/planning/Projection.h"

namespace orvane::planning {

namespace {

constexpr qint64 kPerLot = 2;
constexpr qint64 kNever = std::numeric_limits<qint64>::max();

// The manufacturing process an item is made by by default; none when it is not made.
std::optional<int32_t> MadeBy(PlanView& plan, int32_t warehouseItem) {
  const std::optional<Row> item = plan.Read(warehouseItem);
  if (!item) return std::nullopt;
  const int32_t process = PlanView::Ref(*item, "defaultSourcingProcessP");
  if (process <= 0 || !plan.IsA(process, "BOManufacturingProcess")) return std::nullopt;
  return process;
}

bool Purchased(PlanView& plan, int32_t warehouseItem) {
  const std::optional<Row> item = plan.Read(warehouseItem);
  if (!item) return false;
  const int32_t process = PlanView::Ref(*item, "defaultSourcingProcessP");
  return process > 0 && plan.IsA(process, "BOPurchasingProcess");
}

// The BOM items of a process, step by step, in id order.
std::vector<int32_t> BomItems(PlanView& plan, int32_t process) {
  std::vector<int32_t> out;
  for (int32_t step : plan.Find("BOProcessStep", "sourcingProcessP", process))
    for (int32_t bom : plan.Find("BOStandardBOMItem", "processStepP", step)) out.push_back(bom);
  return out;
}

// The items and every component below them through their default manufacturing processes
// (any effectivity).
std::vector<int32_t> WithComponents(PlanView& plan, std::vector<int32_t> items) {
  std::set<int32_t> seen(items.begin(), items.end());
  for (size_t k = 0; k < items.size(); ++k) {
    const std::optional<int32_t> process = MadeBy(plan, items[k]);
    if (!process) continue;
    for (int32_t bom : BomItems(plan, *process))
      if (const std::optional<Row> row = plan.Read(bom)) {
        // A by-product (negative) is made, not used.
        const int32_t component = PlanView::Ref(*row, "warehouseItemP");
        if (PlanView::Dbl(*row, "quantity") > 0 && component > 0 && seen.insert(component).second)
          items.push_back(component);
      }
  }
  std::sort(items.begin(), items.end());
  return items;
}

// The warehouse items a filter object stands for; every one without a filter.
std::vector<int32_t> FilteredItems(PlanView& plan, std::optional<int32_t> filter) {
  if (!filter) return plan.Extent("BOWarehouseItem");
  if (plan.IsA(*filter, "BOBuyerPlanner")) return plan.Find("BOWarehouseItem", "buyerPlannerP", *filter);
  if (plan.IsA(*filter, "BOWarehouse")) return plan.Find("BOWarehouseItem", "warehouseP", *filter);
  if (plan.IsA(*filter, "BOSite")) return plan.Find("BOWarehouseItem", "siteP", *filter);
  return WarehouseItemsOf(plan, *filter);
}

// The warehouses of that code.
std::vector<int32_t> WarehousesOf(PlanView& plan, const QString& code) {
  std::vector<int32_t> out;
  for (int32_t id : plan.Extent("BOWarehouse"))
    if (const std::optional<Row> row = plan.Read(id); row && PlanView::Get(*row, "code").toString() == code)
      out.push_back(id);
  return out;
}

QVariant OrNull(const Row& row, const char* field) { return PlanView::Get(row, field); }

}  // namespace

// ---- Bill of material explosion ----

bool ExplosionFits(PlanView& plan, const ExplosionRequest& r) {
  if (!(r.quantity > 0) || !std::isfinite(r.quantity) || !plan.IsA(r.process, "BOManufacturingProcess")) return false;
  const std::optional<Row> process = plan.Read(r.process);
  const int32_t made = PlanView::Ref(*process, "warehouseItemP");
  const std::vector<int32_t> items = WarehouseItemsOf(plan, r.item);
  return made > 0 && std::find(items.begin(), items.end(), made) != items.end();
}

namespace {

void Explode(PlanView& plan, int32_t answer, int32_t process, double quantity, qint64 level,
             const ExplosionRequest& r, std::vector<int32_t>& path) {
  for (int32_t bom : BomItems(plan, process)) {
    const std::optional<Row> row = plan.Read(bom);
    if (!row) continue;
    const qint64 effective = PlanView::Int(*row, "effectivityDate", std::numeric_limits<qint64>::min());
    const qint64 expires = PlanView::Int(*row, "expiryDate", kNever);
    if (r.date < effective || r.date >= expires) continue;
    const double per = PlanView::Dbl(*row, "quantity");
    const double q = PlanView::Int(*row, "quantityQualifier", 1) == kPerLot ? per : quantity * per;
    const int32_t component = PlanView::Ref(*row, "warehouseItemP");
    plan.Create("BOPAEBOMExplosionItem", {{"PAEBOMExplosionP", qint64(answer)},
                                          {"warehouseItemP", qint64(component)},
                                          {"standardBOMItemP", qint64(bom)},
                                          {"quantity", q},
                                          {"lowLevelCode", level + 1}});
    // A by-product (negative) is listed, not exploded; a cycle stops where it closes.
    if (!r.allLevels || !(q > 0)) continue;
    const std::optional<int32_t> below = MadeBy(plan, component);
    if (!below || std::find(path.begin(), path.end(), *below) != path.end()) continue;
    path.push_back(*below);
    Explode(plan, answer, *below, q, level + 1, r, path);
    path.pop_back();
  }
}

}  // namespace

int32_t BomExplosion(PlanView& plan, const ExplosionRequest& r) {
  const int32_t item = PlanView::Ref(*plan.Read(r.process), "warehouseItemP");
  const int32_t answer = plan.Create("BOPAEBOMExplosion", {{"warehouseItemP", qint64(item)},
                                                           {"manufacturingProcessP", qint64(r.process)},
                                                           {"quantity", r.quantity},
                                                           {"effectivityDate", r.date}});
  plan.Create("BOPAEBOMExplosionItem", {{"PAEBOMExplosionP", qint64(answer)},
                                        {"warehouseItemP", qint64(item)},
                                        {"quantity", r.quantity},
                                        {"lowLevelCode", qint64(1)}});
  std::vector<int32_t> path{r.process};
  Explode(plan, answer, r.process, r.quantity, 1, r, path);
  return answer;
}

// ---- Where used ----

std::vector<int32_t> WarehouseItemsOf(PlanView& plan, int32_t item) {
  if (plan.IsA(item, "BOWarehouseItem")) return {item};
  if (plan.IsA(item, "BOItem")) return plan.Find("BOWarehouseItem", "itemP", item);
  return {};
}

int32_t WhereUsed(PlanView& plan, int32_t item) {
  // By code, site code and warehouse code.
  auto codeOf = [&](int32_t id) {
    const std::optional<Row> row = plan.Read(id);
    return row ? PlanView::Get(*row, "code").toString() : QString();
  };
  std::vector<std::tuple<QString, QString, QString, int32_t>> items;
  for (int32_t wi : WarehouseItemsOf(plan, item)) {
    const Row row = *plan.Read(wi);
    items.emplace_back(PlanView::Get(row, "code").toString(), codeOf(PlanView::Ref(row, "siteP")),
                       codeOf(PlanView::Ref(row, "warehouseP")), wi);
  }
  std::sort(items.begin(), items.end());
  const int32_t answer = plan.Create("BOPAEWhereUsed", {{"itemP", qint64(item)}});
  for (const auto& entry : items) {
    const int32_t wi = std::get<3>(entry);
    const int32_t used = plan.Create("BOPAEWhereUsedWarehouseItem",
                                     {{"PAEWhereUsedP", qint64(answer)}, {"utilizedItemP", qint64(wi)}});
    for (int32_t bom : plan.Find("BOStandardBOMItem", "warehouseItemP", wi)) {
      const std::optional<Row> row = plan.Read(bom);
      if (!row) continue;
      const std::optional<Row> step = plan.Read(PlanView::Ref(*row, "processStepP"));
      const std::optional<Row> process = step ? plan.Read(PlanView::Ref(*step, "sourcingProcessP")) : std::nullopt;
      const int32_t user = process ? PlanView::Ref(*process, "warehouseItemP") : -1;
      plan.Create("BOPAEWhereUsedUsage", {{"PAEWhereUsedWarehouseItemP", qint64(used)},
                                          {"userItemP", user > 0 ? QVariant(qint64(user)) : QVariant()},
                                          {"standardBOMItemP", qint64(bom)},
                                          {"directConsumption", true},
                                          {"effectivityDate", OrNull(*row, "effectivityDate")},
                                          {"expiryDate", OrNull(*row, "expiryDate")}});
    }
  }
  return answer;
}

// ---- Material shortages ----

bool ShortageFits(PlanView& plan, const ShortageRequest& r) {
  return (!r.end || *r.end > r.start) && (!r.buyerPlanner || plan.IsA(*r.buyerPlanner, "BOBuyerPlanner")) &&
         (!r.site || plan.IsA(*r.site, "BOSite")) && (!r.item || !WarehouseItemsOf(plan, *r.item).empty()) &&
         (!r.warehouse || !WarehousesOf(plan, *r.warehouse).empty());
}

namespace {

std::vector<int32_t> ShortageItems(PlanView& plan, const ShortageRequest& r) {
  std::vector<int32_t> items = r.item ? WarehouseItemsOf(plan, *r.item) : plan.Extent("BOWarehouseItem");
  const std::vector<int32_t> warehouses = r.warehouse ? WarehousesOf(plan, *r.warehouse) : std::vector<int32_t>{};
  std::erase_if(items, [&](int32_t id) {
    const std::optional<Row> row = plan.Read(id);
    if (!row) return true;
    if (r.buyerPlanner && PlanView::Ref(*row, "buyerPlannerP") != *r.buyerPlanner) return true;
    if (r.site && PlanView::Ref(*row, "siteP") != *r.site) return true;
    return r.warehouse && std::find(warehouses.begin(), warehouses.end(), PlanView::Ref(*row, "warehouseP")) ==
                              warehouses.end();
  });
  if (r.topDown) items = WithComponents(plan, std::move(items));
  std::erase_if(items, [&](int32_t id) { return !Purchased(plan, id); });
  return items;
}

// The planned date of a transaction or order, else its due date.
qint64 PlannedOf(const Row& row) { return PlanView::Int(row, "plannedDate", PlanView::Int(row, "dueDate", 0)); }

// The item's demand transactions by planned date.
std::multimap<qint64, Row> DemandByDate(PlanView& plan, int32_t item) {
  const ClassDef& demandClass = plan.Class("BODemandTransaction");
  std::multimap<qint64, Row> out;
  for (int32_t id : plan.Find("BODemandTransaction", "warehouseItemP", item))
    if (std::optional<Row> t = plan.Read(id, &demandClass)) out.emplace(PlannedOf(*t), std::move(*t));
  return out;
}

// The purchase orders, the manufacturing and distribution orders the
// item's demand planned in [from, to) leaves short: each order pegged to it
// (allocated or linked) that is planned at or after `to`.
void AffectedOrders(PlanView& plan, int32_t row, const std::multimap<qint64, Row>& demand, qint64 from, qint64 to) {
  const FieldDef* pegs = plan.Class("BODemandTransaction").Field(u"supplyOrderPV");
  std::map<int32_t, int32_t> poRows;  // purchase order -> its row
  std::set<std::pair<int32_t, int32_t>> orderRows;  // (order, PO row or 0)
  for (auto it = demand.lower_bound(from), end = demand.lower_bound(to); it != end; ++it) {
    const Row* t = &it->second;
    const int32_t id = t->id;
    std::vector<int32_t> orders;
    for (int32_t a : plan.Find("BOAllocation", "demandTransactionP", id))
      if (const std::optional<Row> allocation = plan.Read(a))
        if (const std::optional<Row> supply = plan.Read(PlanView::Ref(*allocation, "supplyTransactionP")))
          orders.push_back(PlanView::Ref(*supply, "orderP"));
    for (int32_t o : plan.Trn().Members(*pegs, id)) orders.push_back(o);
    std::vector<int32_t> late;
    for (int32_t po : orders) {
      if (po <= 0 || !plan.IsA(po, "BOPurchaseOrder")) continue;
      const Row order = *plan.Read(po);
      if (PlannedOf(order) < to || std::find(late.begin(), late.end(), po) != late.end()) continue;
      late.push_back(po);
      if (!poRows.contains(po))
        poRows[po] = plan.Create("BOPAEItemShortageImpactedPO", {{"PAEItemShortageDataP", qint64(row)},
                                                                 {"purchaseOrderP", qint64(po)},
                                                                 {"deliveryDueDate", OrNull(order, "dueDate")},
                                                                 {"plannedDate", OrNull(order, "plannedDate")}});
    }
    const int32_t demandOrder = PlanView::Ref(*t, "orderP");
    if (demandOrder <= 0 || !(plan.IsA(demandOrder, "BOManufacturingOrder") || plan.IsA(demandOrder, "BODistributionOrder")))
      continue;
    if (late.empty()) {
      if (orderRows.insert({demandOrder, 0}).second)
        plan.Create("BOPAEItemShortageImpactedOrder",
                    {{"PAEItemShortageDataP", qint64(row)}, {"orderP", qint64(demandOrder)}});
    }
    for (int32_t po : late)
      if (orderRows.insert({demandOrder, poRows[po]}).second)
        plan.Create("BOPAEItemShortageImpactedOrder",
                    {{"PAEItemShortageImpactedPOP", qint64(poRows[po])}, {"orderP", qint64(demandOrder)}});
  }
}

}  // namespace

int32_t MaterialShortage(PlanView& plan, const ShortageRequest& r) {
  const int32_t answer = plan.Create("BOPAEMaterialShortage", {{"startDate", r.start},
                                                               {"endDate", r.end ? QVariant(*r.end) : QVariant()}});
  const std::optional<qint64> lastUpdate = plan.LastOnHandUpdate();
  for (int32_t item : ShortageItems(plan, r)) {
    const Row row = *plan.Read(item);
    qint64 end = 0;
    if (r.end) {
      end = *r.end;
    } else {
      const qint64 fence = PlanView::Int(row, "constraintType", 1) == kTimeFenced
                               ? PlanView::Int(row, "constraintTimeFence", 0)
                               : PlanView::Int(row, "leadTime", 0);
      end = r.start + std::max<qint64>(1, (std::max<qint64>(fence, 0) + kDay - 1) / kDay) * kDay;
    }
    const ProjectionRange range{r.start, end, kPlannedDates, false};
    const ItemProjection p = ProjectItem(plan, item, range, lastUpdate);
    // The days the inventory falls further below 0; the time before the range first.
    struct Fall {
      std::optional<qint64> day;
      double quantity;
    };
    std::vector<Fall> falls;
    double lowest = 0;
    auto see = [&](std::optional<qint64> day, double inventory) {
      if (inventory < lowest) falls.push_back({day, lowest - inventory});
      lowest = std::min(lowest, inventory);
    };
    see(std::nullopt, p.before.inventory);
    for (size_t d = 0; d < p.days.size(); ++d) see(range.FirstDay() + qint64(d) * kDay, p.days[d].inventory);
    if (falls.empty()) continue;
    const std::multimap<qint64, Row> demand = r.affectedOrders ? DemandByDate(plan, item) : std::multimap<qint64, Row>{};
    const int32_t short_ = plan.Create("BOPAEItemShortage", {{"PAEMaterialShortageP", qint64(answer)},
                                                             {"itemP", qint64(item)},
                                                             {"endDate", end}});
    for (const Fall& f : falls) {
      const int32_t data = plan.Create("BOPAEItemShortageData", {{"PAEItemShortageP", qint64(short_)},
                                                                 {"startDate", f.day ? QVariant(*f.day) : QVariant()},
                                                                 {"shortageQty", f.quantity}});
      if (r.affectedOrders)
        AffectedOrders(plan, data, demand, f.day ? *f.day : std::numeric_limits<qint64>::min(),
                       f.day ? *f.day + kDay : range.FirstDay());
    }
  }
  return answer;
}

// ---- Comparisons with a scenario ----

std::shared_ptr<Transaction> ScenarioPlan(Transaction& caller, const QString& name) {
  if (name.isEmpty()) return nullptr;
  Database& database = caller.Data();
  // The database outlives the call; the view does not keep it.
  if (name == u"Root")
    return std::make_shared<RootTransaction>(std::shared_ptr<Database>(std::shared_ptr<Database>(), &database), name);
  Scenario* scenario = database.Scenarios().Find(name);
  if (!scenario) return nullptr;
  return std::make_shared<ScenarioView>(scenario->transaction);
}

bool FilterFits(PlanView& plan, std::optional<int32_t> filter) {
  if (!filter) return true;
  for (const char* cls : {"BOBuyerPlanner", "BOItem", "BOWarehouseItem", "BOWarehouse", "BOSite"})
    if (plan.IsA(*filter, cls)) return true;
  return false;
}

namespace {

// The moment the comparisons start from: the last on-hand update, else today.
qint64 ReportTime(PlanView& plan) {
  return plan.LastOnHandUpdate().value_or(DayStart(QDateTime::currentSecsSinceEpoch()));
}

struct Excess {
  double onHand = 0, onHandExcess = 0, releasedExcess = 0;
  double Total() const { return onHandExcess + releasedExcess; }
};

// Within the item's lead time (a day at least) from `from`, D its demand:
// on hand beyond safety stock and D, and released or confirmed supply due
// then beyond what D and the safety stock still need.
Excess ExcessOf(PlanView& plan, int32_t item, qint64 from) {
  const std::optional<Row> row = plan.Read(item, &plan.Class("BOWarehouseItem"));
  if (!row) return {};
  Excess e;
  e.onHand = PlanView::Dbl(*row, "onHandQty");
  const double safety = PlanView::Dbl(*row, "safetyStock");
  const qint64 until = from + std::max<qint64>(kDay, PlanView::Int(*row, "leadTime", 0));
  const ItemProjection p = ProjectItem(plan, item, {from, until, kDueDates, false}, std::nullopt);
  double demand = p.before.Demand();
  for (const DayFigures& d : p.days) demand += d.Demand();
  double released = 0;
  const ClassDef& planned = plan.Class("BOPlannedSupplyOrder");
  for (int32_t id : plan.Find("BOOrder", "warehouseItemP", item)) {
    const std::optional<Row> o = plan.Read(id, &planned);
    if (!o) continue;
    const qint64 status = PlanView::Int(*o, "status", 0);
    if ((status != kConfirmedStatus && status != kReleasedStatus) || PlanView::Int(*o, "dueDate", kNever) >= until) continue;
    released += std::max(0.0, PlanView::Dbl(*o, "quantity") - PlanView::Dbl(*o, "qtySupplied"));
  }
  e.onHandExcess = std::max(0.0, e.onHand - safety - demand);
  e.releasedExcess = std::max(0.0, released - std::max(0.0, demand + safety - e.onHand));
  return e;
}

}  // namespace

int32_t ComparedExcessInventory(PlanView& plan, const QString& scenario, bool topDown, std::optional<int32_t> filter) {
  const std::shared_ptr<Transaction> other = ScenarioPlan(plan.Trn(), scenario);
  if (!other) throw std::runtime_error("no such scenario");
  PlanView second(*other);
  std::vector<int32_t> items = FilteredItems(plan, filter);
  if (topDown) items = WithComponents(plan, std::move(items));
  const qint64 from = ReportTime(plan);
  // First, second and delta values: on hand, excess on hand, on released orders, total.
  double totals[9] = {};
  const int32_t answer = plan.Create("BOPAEComparedExcessInventory", {{"scenario", scenario}});
  for (int32_t item : items) {
    const std::optional<Row> row = plan.Read(item);
    if (!row) continue;
    const double cost = PlanView::Dbl(*row, "standardCost");
    const Excess a = ExcessOf(plan, item, from), b = ExcessOf(second, item, from);
    const double onHandDelta = a.onHandExcess - b.onHandExcess, releasedDelta = a.releasedExcess - b.releasedExcess;
    const double totalDelta = a.Total() - b.Total();
    plan.Create("BOPAEComparedExcessInventoryItem", {{"PAEComparedExcessInventoryP", qint64(answer)},
                                                     {"warehouseItemP", qint64(item)},
                                                     {"excessOnHandDelta", onHandDelta},
                                                     {"excessOnHandDeltaValue", onHandDelta * cost},
                                                     {"excessRelOrdersDelta", releasedDelta},
                                                     {"excessRelOrdersDeltaValue", releasedDelta * cost},
                                                     {"totalDelta", totalDelta},
                                                     {"totalDeltaValue", totalDelta * cost},
                                                     {"firstExcessOnHand", a.onHandExcess},
                                                     {"firstExcessRelOrders", a.releasedExcess},
                                                     {"firstTotalExcess", a.Total()},
                                                     {"secondExcessOnHand", b.onHandExcess},
                                                     {"secondExcessRelOrders", b.releasedExcess},
                                                     {"secondTotalExcess", b.Total()}});
    const double values[9] = {onHandDelta, releasedDelta, a.onHandExcess, a.releasedExcess, a.onHand,
                              b.onHandExcess, b.releasedExcess, b.onHand, totalDelta};
    for (int k = 0; k < 9; ++k) totals[k] += values[k] * cost;
  }
  plan.Set(answer, {{"totalExcessOnHandDeltaValue", totals[0]},
                    {"totalExcessRelOrdersDeltaValue", totals[1]},
                    {"totalFirstExcessOnHandValue", totals[2]},
                    {"totalFirstExcessRelOrdersValue", totals[3]},
                    {"totalFirstOnHandValue", totals[4]},
                    {"totalSecondExcessOnHandValue", totals[5]},
                    {"totalSecondExcessRelOrdersValue", totals[6]},
                    {"totalSecondOnHandValue", totals[7]},
                    {"totalTotalDeltaValue", totals[8]}});
  return answer;
}

namespace {

// How late the demand order is: the latest of its demand transactions'
// planned dates past their due dates (its own lateness without any); 0 when
// on time or not in the plan.
qint64 LatenessOf(PlanView& plan, int32_t order) {
  const std::optional<Row> row = plan.Read(order);
  if (!row) return 0;
  const ClassDef& demand = plan.Class("BODemandTransaction");
  std::optional<qint64> late;
  for (int32_t id : plan.Find("BOTransaction", "orderP", order)) {
    const std::optional<Row> t = plan.Read(id, &demand);
    if (!t || PlanView::Get(*t, "plannedDate").isNull() || PlanView::Get(*t, "dueDate").isNull()) continue;
    const qint64 by = PlanView::Int(*t, "plannedDate") - PlanView::Int(*t, "dueDate");
    late = std::max(late.value_or(by), by);
  }
  return std::max<qint64>(0, late.value_or(PlanView::Int(*row, "lateness", 0)));
}

}  // namespace

int32_t ComparedLateness(PlanView& plan, const LatenessRequest& r) {
  const std::shared_ptr<Transaction> other = ScenarioPlan(plan.Trn(), r.scenario);
  if (!other) throw std::runtime_error("no such scenario");
  PlanView second(*other);
  std::vector<int32_t> orders;
  if (r.orderType != 1) orders = plan.Extent("BOCustomerOrderLine");
  if (r.orderType != 0)
    for (int32_t id : plan.Extent("BOForecast")) orders.push_back(id);
  std::sort(orders.begin(), orders.end());
  std::set<int32_t> items;
  if (r.filter)
    for (int32_t id : FilteredItems(plan, r.filter)) items.insert(id);
  const qint64 minimum = std::max<qint64>(1, r.minimum);
  const int32_t answer = plan.Create("BOPAEComparedLateness", {{"scenario", r.scenario}});
  for (int32_t id : orders) {
    const Row order = *plan.Read(id);
    const int32_t item = PlanView::Ref(order, "warehouseItemP");
    if (r.filter && !items.contains(item)) continue;
    const QVariant due = PlanView::Get(order, "dueDate");
    if (due.isNull() || due.toLongLong() < r.reportTime || due.toLongLong() > r.end) continue;
    const qint64 late = LatenessOf(plan, id);
    if (late < minimum) continue;
    const qint64 old = LatenessOf(second, id);
    QVariant price = PlanView::Get(order, "SalesPrice");
    if (price.isNull())
      if (const std::optional<Row> wi = plan.Read(item)) price = PlanView::Get(*wi, "salesPrice");
    plan.Create("BOPAEComparedLatenessOrder",
                {{"PAEComparedLatenessP", qint64(answer)},
                 {"orderP", qint64(id)},
                 {"newLateness", late},
                 {"deltaLateness", late - old},
                 {"latenessIncrease", old == 0 ? QVariant() : QVariant(double(late - old) / double(old) * 100)},
                 {"orderValue", PlanView::Dbl(order, "quantity") * price.toDouble()}});
  }
  return answer;
}

}  // namespace orvane::planning

// The requirements services: selection, the MRP computation, runs and order sizing.
//
// - Requirements services (`server/planning/`): "REQ: Selection Service" (`Selection`: the warehouse items of the
//   buyers/planners, projects, sites and planning groups given, every kind or any, kept by `PVOUserControlled`; the
//   transient `BOREQSelectionService` with its `BOREQSelectionWarehouseItem` rows by code) and "REQ: Requirements
//   Engine Service". `Mrp` is the computation on plain values (no server types): low-level codes by a topological
//   pass (a cycle: none), then level by level, items by code, one pass each: gross requirements (demand orders,
//   past due at the integration date; the parents' orders' lines effective at their start), netting of on-hand and
//   scheduled receipts (statuses 2-4) against the safety stock, lot sizes, offsets in working days of the site's
//   calendar, lateness, firming, and the receipts' recommendations. `Requirements` reads the plan into it, chooses
//   the run's items (one item, `-1`, or criteria; widened below or above), drops the planned orders (status 1) in
//   scope with what refers to them and their open recommendations, and writes each level once computed (orders of
//   the process's class, supply transactions, a step with its `BOSOStepDemandTransaction`s, `BOBaseSONewRcm`,
//   `BODateChangeRcm`, `BOQuantityChangeRcm`, `BOSOChangeRcm` for a cancel) and the run's parameters 4794-4811 into
//   the scenario's rows of them. Before anything is written, the run gathers each level's old planned orders and
//   open recommendations with everything that refers to them, over and over (`GatherPlannedOrders`: one search per
//   reference field and round for the level's whole set, `Transaction::ReferrersOfAll`, a table smaller than the
//   list read whole; an object goes with the first level that reaches it), while the transaction holds no changes
//   of the run, whose searches would each pass over them. Each level then drops what was gathered for it without a
//   search (`ReadWriteTransaction::DestroyGathered`: the stored objects read by class in one pass each), is written
//   once computed and clears its items' `netChange`; a stop before a level's write drops that level and leaves the
//   later levels' old orders.
//
// - Requirements runs ("REQ: Requirements Engine Service") write each item's `lowLevelCode` (1, or 1 + its deepest
//   parent's) where it differs; planned purchase orders name the process they come from (`sourcingProcessP`) with
//   its `cost` as `purchasePrice`, its `supplierBuyFromP` (else `supplierP`) and `supplierShipFromP`; planned
//   distribution orders their process too. A decrease (`BOQuantityChangeRcm`, action 4) has `rcmQty` the new
//   quantity, `initialQty` the receipt's and `modifyQty` the change (new - initial); a cancel (`BOCancelRcm`,
//   action 6, a class without `initialQty`) `rcmQty` 0 and `modifyQty` minus the receipt's quantity.
//
// - Order sizing of a planned order. The item's default sourcing process comes first where it is not "item
//   specific": its `orderQuantityMethod` 0, a `minOrderQuantity`, `maxOrderQuantity` or `orderQuantityIncrement`
//   that is null or 1.7E308 (from 1.69983E308 up), an empty (null) `orderGroupingHorizon` or
//   `orderGroupingBucketTypeP` take the item's own value (an item's null quantity: none). Methods: 1 lot for lot; 2
//   groups by the bucket series (`orderGroupingBucketTypeP`: the process's when its own method is 2, else the
//   item's) — a net requirement takes in the later gross requirements to the end of the series' period holding its
//   date; 3 groups by the horizon — those dated before its date + `orderGroupingHorizon` (the item's method 3
//   "Order Grouping Horizon", the process's 3 "Based on demand"); a method without its series or a horizon of 0 is
//   lot for lot. The grouped need is then sized: the smallest multiple of `lotSize`, at least the minimum, a
//   multiple of the increment, at most the maximum (a multiple of the increment when one fits); what is left takes
//   further orders of the same due date, each sized the same way. The order sizing fields are planning fields for
//   net change.

#include "orvane/server/planning/Requirements.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_set>

#include <QtCore/QDateTime>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/PlanTypes.h"

namespace orvane::planning {

namespace {

enum : qint64 { kRcmOpen = 1, kRcmApplied = 3 };

// The day starts of the site's default calendar that hold a working period.
std::vector<qint64> WorkingDays(PlanView& plan, int32_t site) {
  std::set<qint64> days;
  const std::optional<Row> s = plan.Read(site, &plan.Class("BOSite"));
  const int32_t calendar = s ? PlanView::Ref(*s, "defaultCalendarP") : -1;
  if (calendar > 0)
    for (int32_t id : plan.Find("BOPeriod", "calendarP", calendar))
      if (const std::optional<Row> p = plan.Read(id)) {
        const qint64 end = PlanView::Int(*p, "endDate");
        for (qint64 day = DayStart(PlanView::Int(*p, "startDate")); day < end; day += kDay) days.insert(day);
      }
  return {days.begin(), days.end()};
}

// An order-size quantity: none when null or the "item specific" 1.7E308.
constexpr double kItemSpecific = 1.69983e308;
std::optional<double> SizeValue(const Row& r, const char* field) {
  const QVariant v = PlanView::Get(r, field);
  if (v.isNull()) return std::nullopt;
  const double d = v.toDouble();
  return d >= kItemSpecific ? std::nullopt : std::optional<double>(d);
}

// The item's order sizing, its default process's settings first where they
// are not "item specific" (method 0, a null or 1.7E308 quantity, an empty
// horizon or bucket series).
MrpSizing SizingOf(const Row& item, const Row* process,
                   const std::function<std::vector<std::pair<qint64, qint64>>(int32_t)>& periodsOf) {
  MrpSizing s;
  auto quantity = [&](const char* field) {
    std::optional<double> v = process ? SizeValue(*process, field) : std::nullopt;
    if (!v) v = SizeValue(item, field);
    return std::max(0.0, v.value_or(0));
  };
  s.minimum = quantity("minOrderQuantity");
  s.maximum = quantity("maxOrderQuantity");
  s.increment = quantity("orderQuantityIncrement");
  // Item: 1 lot for lot, 2 bucket series, 3 horizon; process: 0 the item's, then the same.
  const qint64 processMethod = process ? PlanView::Int(*process, "orderQuantityMethod", 0) : 0;
  const qint64 method = processMethod != 0 ? processMethod : PlanView::Int(item, "orderQuantityMethod", 1);
  const QVariant horizon = process ? PlanView::Get(*process, "orderGroupingHorizon") : QVariant();
  s.horizon = horizon.isNull() ? PlanView::Int(item, "orderGroupingHorizon") : horizon.toLongLong();
  int32_t series = processMethod != 0 && process ? PlanView::Ref(*process, "orderGroupingBucketTypeP") : -1;
  if (series <= 0) series = PlanView::Ref(item, "orderGroupingBucketTypeP");
  if (method == 3 && s.horizon > 0) {
    s.grouping = MrpSizing::Horizon;
  } else if (method == 2 && series > 0) {
    s.grouping = MrpSizing::BucketSeries;
    s.periods = periodsOf(series);
  }
  return s;
}

// The manufacturing processes' steps, the steps' standard operations
// (sequence number, id) and bill-of-material lines, each list in id order.
struct Structure {
  std::map<int32_t, std::vector<int32_t>> stepsOf;
  std::map<int32_t, std::vector<std::pair<qint64, int32_t>>> operationsOf;
  std::map<int32_t, std::vector<Row>> linesOf;
};

Structure ReadStructure(PlanView& plan) {
  Structure s;
  for (const Row& r : plan.ReadExtent("BOProcessStep", {"sourcingProcessP"}))
    s.stepsOf[PlanView::Ref(r, "sourcingProcessP")].push_back(r.id);
  for (const Row& r : plan.ReadExtent("BOStandardOperation", {"processStepP", "sequenceNumber"}))
    s.operationsOf[PlanView::Ref(r, "processStepP")].emplace_back(PlanView::Int(r, "sequenceNumber"), r.id);
  for (Row& r : plan.ReadExtent("BOStandardBOMItem", {"processStepP", "warehouseItemP", "quantity", "quantityQualifier",
                                                      "effectivityDate", "expiryDate"})) {
    const int32_t step = PlanView::Ref(r, "processStepP");
    s.linesOf[step].push_back(std::move(r));
  }
  return s;
}

template <class T>
const std::vector<T>& Of(const std::map<int32_t, std::vector<T>>& lists, int32_t key) {
  static const std::vector<T> kNone;
  const auto it = lists.find(key);
  return it == lists.end() ? kNone : it->second;
}

std::optional<int32_t> ParseId(const QString& text) {
  bool ok = false;
  const int id = text.trimmed().toInt(&ok);
  return ok ? std::optional<int32_t>(id) : std::nullopt;
}

}  // namespace

bool ValidItems(PlanView& plan, const std::vector<QString>& items) {
  std::vector<int32_t> ids;
  for (const QString& t : items) {
    const std::optional<int32_t> id = ParseId(t);
    if (!id) return false;
    ids.push_back(*id);
  }
  if (ids.size() == 1 && plan.IsA(ids[0], "BOWarehouseItem")) return true;
  return !ids.empty() && ValidCriteria(plan, ids);
}

std::optional<RequirementsPlan> ReadRequirementsPlan(PlanView& plan, const RequirementsRequest& request,
                                                     bool structureOnly) {
  RequirementsPlan p;
  MrpInput& in = p.input;
  in.integrationDate = plan.LastOnHandUpdate().value_or(DayStart(QDateTime::currentSecsSinceEpoch()));
  in.automaticFirming = request.automaticFirming;
  in.firmingDateType = request.firmingDateType;

  const std::vector<Row> rows = plan.ReadExtent(
      "BOWarehouseItem", {"code", "nettable", "safetyStock", "lotSize", "leadTime", "PVOFirmingTimeFence", "netChange",
                          "lowLevelCode", "defaultSourcingProcessP", "siteP", "minOrderQuantity", "maxOrderQuantity",
                          "orderQuantityIncrement", "orderQuantityMethod", "orderGroupingHorizon",
                          "orderGroupingBucketTypeP"});
  for (size_t i = 0; i < rows.size(); ++i) p.indexOf[rows[i].id] = int(i);
  in.items.resize(rows.size());
  p.items.resize(rows.size());
  std::map<int32_t, std::vector<qint64>> calendars;  // by site
  std::optional<std::map<int32_t, std::vector<std::pair<qint64, qint64>>>> bucketPeriods;  // by series, read once
  auto periodsOf = [&](int32_t series) {
    if (!bucketPeriods) {
      bucketPeriods.emplace();
      for (const Row& b : plan.ReadExtent("BOBucketPeriod"))
        (*bucketPeriods)[PlanView::Ref(b, "bucketTypeP")].emplace_back(PlanView::Int(b, "startDate"), PlanView::Int(b, "endDate"));
      for (auto& [id, periods] : *bucketPeriods) std::sort(periods.begin(), periods.end());
    }
    const auto it = bucketPeriods->find(series);
    return it == bucketPeriods->end() ? std::vector<std::pair<qint64, qint64>>{} : it->second;
  };
  std::optional<Structure> structure;  // read at the first manufacturing process
  // The sourcing processes, with the fields the run takes of each kind.
  const std::vector<Row> processes = plan.ReadExtentBelow(
      "BOSourcingProcess", {"supplyTime", "siteP", "fromWarehouseItemP", "supplierBuyFromP", "supplierP",
                            "supplierShipFromP", "cost", "minOrderQuantity", "maxOrderQuantity",
                            "orderQuantityIncrement", "orderQuantityMethod", "orderGroupingHorizon",
                            "orderGroupingBucketTypeP"});
  auto processOf = [&](int32_t id) -> const Row* {
    const auto it = std::lower_bound(processes.begin(), processes.end(), id,
                                     [](const Row& r, int32_t wanted) { return r.id < wanted; });
    return it != processes.end() && it->id == id ? &*it : nullptr;
  };
  const ClassDef& manufacturing = plan.Class("BOManufacturingProcess");
  const ClassDef& distribution = plan.Class("BODistributionProcess");
  const ClassDef& purchasing = plan.Class("BOPurchasingProcess");
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    MrpItem& item = in.items[i];
    item.id = r.id;
    item.code = PlanView::Get(r, "code").toString();
    item.nettable = PlanView::Get(r, "nettable").isNull() || PlanView::Int(r, "nettable") != 0;
    item.safetyStock = PlanView::Dbl(r, "safetyStock");
    item.lotSize = PlanView::Int(r, "lotSize");
    item.leadTime = PlanView::Int(r, "leadTime");
    item.firmingFence = PlanView::Int(r, "PVOFirmingTimeFence");
    p.items[i].netChange = PlanView::Int(r, "netChange") != 0;
    p.items[i].storedLevel = PlanView::Int(r, "lowLevelCode");
    const Row* process = processOf(PlanView::Ref(r, "defaultSourcingProcessP"));
    int32_t calendarSite = PlanView::Ref(r, "siteP");
    if (process) {
      MrpProcess mp;
      mp.id = process->id;
      mp.supplyTime = PlanView::Int(*process, "supplyTime", -1);
      RequirementsPlan::Item& extra = p.items[i];
      extra.process = process->id;
      if (process->cls->IsA(&manufacturing)) {
        mp.kind = MrpProcess::Manufacturing;
        extra.orderClass = "BOManufacturingOrder";
        if (const int32_t site = PlanView::Ref(*process, "siteP"); site > 0) calendarSite = site;
        if (!structure) structure = ReadStructure(plan);
        for (int32_t step : Of(structure->stepsOf, process->id)) {
          for (const auto& [sequence, op] : Of(structure->operationsOf, step)) extra.operations.emplace_back(sequence, op);
          for (const Row& l : Of(structure->linesOf, step)) {
            const auto component = p.indexOf.find(PlanView::Ref(l, "warehouseItemP"));
            if (component == p.indexOf.end()) continue;
            mp.lines.push_back({component->second, PlanView::Dbl(l, "quantity"),
                                PlanView::Int(l, "quantityQualifier") == 2, PlanView::Int(l, "effectivityDate"),
                                PlanView::Int(l, "expiryDate")});
            extra.lineItems.emplace_back(component->second, l.id);
          }
        }
        std::sort(extra.operations.begin(), extra.operations.end());  // by sequence number, then id
      } else if (process->cls->IsA(&distribution)) {
        mp.kind = MrpProcess::Distribution;
        extra.orderClass = "BODistributionOrder";
        extra.origin = PlanView::Ref(*process, "fromWarehouseItemP");
        const auto source = p.indexOf.find(extra.origin);
        mp.source = source == p.indexOf.end() ? -1 : source->second;
      } else if (process->cls->IsA(&purchasing)) {
        mp.kind = MrpProcess::Purchase;
        extra.orderClass = "BOPurchaseOrder";
        const int32_t buyFrom = PlanView::Ref(*process, "supplierBuyFromP");
        extra.supplier = buyFrom > 0 ? buyFrom : PlanView::Ref(*process, "supplierP");
        extra.shipFrom = PlanView::Ref(*process, "supplierShipFromP");
        extra.price = PlanView::Dbl(*process, "cost");
      }
      if (extra.orderClass) item.process = mp;
    }
    if (structureOnly) continue;
    item.sizing = SizingOf(r, process, periodsOf);
    auto [calendar, made] = calendars.try_emplace(calendarSite);
    if (made && calendarSite > 0) calendar->second = WorkingDays(plan, calendarSite);
    item.workingDays = calendar->second;
  }

  const std::optional<std::vector<int>> levels = LowLevelCodes(in);
  if (!levels) {
    plan.Trn().AddError(kRequirementsCycle, 1);
    return std::nullopt;
  }
  p.levels = *levels;
  if (structureOnly) return p;

  auto indexOf = [&](const Row& r) {
    const auto it = p.indexOf.find(PlanView::Ref(r, "warehouseItemP"));
    return it == p.indexOf.end() ? -1 : it->second;
  };
  for (int32_t id : plan.Find("BOSupplyTransaction", "type", kOnHandTransaction))
    if (const std::optional<Row> t = plan.Read(id))
      if (const int i = indexOf(*t); i >= 0) in.items[size_t(i)].onHand += PlanView::Dbl(*t, "quantity");
  for (const Row& d : plan.ReadExtent("BODemandOrder", {"warehouseItemP", "dueDate", "quantity"}))
    if (const int i = indexOf(d); i >= 0 && PlanView::Dbl(d, "quantity") > 0)
      in.demands.push_back({i, PlanView::Int(d, "dueDate"), PlanView::Dbl(d, "quantity")});
  for (const Row& r : plan.ReadExtent("BORecommendation", {"warehouseItemP", "status"}))
    if (PlanView::Int(r, "status", kRcmOpen) == kRcmOpen)
      if (const int i = indexOf(r); i >= 0) p.openRecommendations.emplace_back(r.id, i);
  for (int number : {4794, 4795, 4796, 4797, 4798, 4799, 4800, 4801, 4802, 4803, 4804, 4805, 4806, 4809, 4810, 4811})
    p.parameterRows[number] = plan.Find("BOParameter", "number", number);
  for (const Row& o : plan.ReadExtent("BOPlannedSupplyOrder", {"warehouseItemP", "dueDate", "dueStartDate", "quantity", "status"})) {
    const int i = indexOf(o);
    if (i < 0) continue;
    const qint64 due = PlanView::Int(o, "dueDate");
    MrpReceipt r{o.id, i, PlanView::Int(o, "dueStartDate", due), due, PlanView::Dbl(o, "quantity")};
    if (PlanView::Int(o, "status", kPlannedStatus) == kPlannedStatus) p.plannedOrders.emplace_back(o.id, r);
    else in.receipts.push_back(r);
  }
  return p;
}

std::vector<bool> RunScope(PlanView& plan, const RequirementsPlan& p, const RequirementsRequest& request) {
  const size_t n = p.input.items.size();
  std::vector<bool> chosen(n, false);
  std::vector<int32_t> ids;
  for (const QString& t : request.items) ids.push_back(ParseId(t).value_or(0));
  if (ids.size() == 1 && plan.IsA(ids[0], "BOWarehouseItem")) {
    chosen[size_t(p.indexOf.at(ids[0]))] = true;
  } else {
    ItemCriteria criteria = request.criteria;
    criteria.ids = ids;
    for (int32_t id : SelectWarehouseItems(plan, criteria)) chosen[size_t(p.indexOf.at(id))] = true;
    if (request.modifiedOnly && ids == std::vector<int32_t>{-1})
      for (size_t i = 0; i < n; ++i) chosen[i] = chosen[i] && p.items[i].netChange;
  }
  // Widen level by level: below from the top levels down, above from the bottom up.
  std::vector<std::vector<int>> children(n);
  for (size_t i = 0; i < n; ++i)
    if (const std::optional<MrpProcess>& pr = p.input.items[i].process) {
      if (pr->kind == MrpProcess::Distribution && pr->source >= 0) children[i].push_back(pr->source);
      for (const MrpLine& l : pr->lines) children[i].push_back(l.component);
    }
  std::vector<int> byLevel(n);
  for (size_t i = 0; i < n; ++i) byLevel[i] = int(i);
  std::sort(byLevel.begin(), byLevel.end(), [&](int a, int b) { return p.levels[size_t(a)] < p.levels[size_t(b)]; });
  std::vector<bool> scope = chosen;
  if (request.topDown)
    for (int i : byLevel)
      if (scope[size_t(i)])
        for (int c : children[size_t(i)]) scope[size_t(c)] = true;
  if (request.bottomUp) {
    std::vector<bool> above = chosen;
    for (auto it = byLevel.rbegin(); it != byLevel.rend(); ++it)
      for (int c : children[size_t(*it)])
        if (above[size_t(c)]) above[size_t(*it)] = true;
    for (size_t i = 0; i < n; ++i) scope[i] = scope[i] || above[i];
  }
  return scope;
}

std::map<int, std::vector<int32_t>> GatherPlannedOrders(PlanView& plan, const RequirementsPlan& p,
                                                        const std::vector<bool>& scope) {
  // A planned order goes with what refers to it (its transactions, steps,
  // recommendations, user-defined values) and what refers to those
  // (allocations, the steps' transactions and theirs).
  std::map<int, std::vector<int32_t>> roots, out;
  for (const auto& [order, r] : p.plannedOrders)
    if (scope[size_t(r.item)]) roots[p.levels[size_t(r.item)]].push_back(order);
  for (const auto& [rcm, item] : p.openRecommendations)
    if (scope[size_t(item)]) roots[p.levels[size_t(item)]].push_back(rcm);
  Transaction& t = plan.Trn();
  std::unordered_set<int32_t> taken;
  for (auto& [level, wave] : roots) {
    std::vector<int32_t>& gathered = out[level];
    while (!wave.empty()) {
      std::set<const ClassDef*> classes;
      std::vector<int32_t> found;
      for (int32_t id : wave)
        if (taken.insert(id).second)
          if (const ClassDef* cls = t.ClassOf(id)) {
            classes.insert(cls);
            found.push_back(id);
          }
      gathered.insert(gathered.end(), found.begin(), found.end());
      wave.clear();
      for (int32_t referrer : t.ReferrersOfAll(std::move(found), classes))
        if (!taken.count(referrer)) wave.push_back(referrer);
    }
  }
  return out;
}

void ClearPlannedOrders(PlanView& plan, const std::vector<int32_t>& gathered) {
  int32_t count = 0;
  const int32_t status = plan.Writable().DestroyGathered(gathered, count);
  if (status != OA_OK) throw WriteRefused(status, QStringLiteral("the planned orders cannot be dropped"));
}

void ClearNetChange(PlanView& plan, const RequirementsPlan& p, const std::vector<bool>& items) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]) plan.Set(p.input.items[i].id, {{"netChange", qint64(0)}});
}

void WriteLowLevelCodes(PlanView& plan, const RequirementsPlan& p) {
  for (size_t i = 0; i < p.items.size(); ++i)
    if (p.items[i].storedLevel != p.levels[i]) plan.Set(p.input.items[i].id, {{"lowLevelCode", qint64(p.levels[i])}});
}

void WriteLevel(PlanView& plan, const RequirementsPlan& p, const MrpRun& run, size_t fromOrder, size_t fromRcm,
                RequirementsCounts& counts) {
  std::vector<int32_t> orderIds(run.planned.size(), -1);
  for (size_t k = fromOrder; k < run.planned.size(); ++k) {
    const MrpPlannedOrder& o = run.planned[k];
    const MrpItem& item = p.input.items[size_t(o.item)];
    const RequirementsPlan::Item& extra = p.items[size_t(o.item)];
    const QString code = QStringLiteral("REQ-") + item.code + QLatin1Char('-') + QString::number(k + 1);
    const qint64 status = o.firm ? kFirmPlannedStatus : kPlannedStatus;
    const std::string_view cls = extra.orderClass;
    // The order and its supply transaction name each other: made together.
    const int32_t order = plan.ReserveId(), supply = plan.ReserveId();
    const Values supplyValues = {{"code", code}, {"orderP", order}, {"warehouseItemP", item.id},
                                 {"type", cls == "BOManufacturingOrder" ? kManufacturingSupply : kPurchaseSupply},
                                 {"quantity", o.quantity}, {"dueDate", o.due}, {"plannedDate", o.due}};
    if (cls == "BOManufacturingOrder")
      plan.CreateLinked(extra.orderClass, order,
                        {{"code", code}, {"warehouseItemP", item.id}, {"quantity", o.quantity}, {"dueDate", o.due},
                         {"dueStartDate", o.start}, {"status", status}, {"lateness", o.lateness},
                         {"sourcingProcessP", extra.process}, {"supplyingTransactionP", supply}},
                        "BOSupplyTransaction", supply, supplyValues);
    else if (cls == "BODistributionOrder")
      plan.CreateLinked(extra.orderClass, order,
                        {{"code", code}, {"warehouseItemP", item.id}, {"quantity", o.quantity}, {"dueDate", o.due},
                         {"dueStartDate", o.start}, {"status", status}, {"lateness", o.lateness},
                         {"qtyToShip", o.quantity}, {"sourcingProcessP", extra.process},
                         {"warehouseItemDistributionOriginP", extra.origin > 0 ? QVariant(extra.origin) : QVariant()},
                         {"supplyingTransactionP", supply}},
                        "BOSupplyTransaction", supply, supplyValues);
    else
      plan.CreateLinked(extra.orderClass, order,
                        {{"code", code}, {"warehouseItemP", item.id}, {"quantity", o.quantity}, {"dueDate", o.due},
                         {"dueStartDate", o.start}, {"status", status}, {"lateness", o.lateness},
                         {"sourcingProcessP", extra.process}, {"purchasePrice", extra.price},
                         {"supplierBuyFromP", extra.supplier > 0 ? QVariant(extra.supplier) : QVariant()},
                         {"supplierShipFromP", extra.shipFrom > 0 ? QVariant(extra.shipFrom) : QVariant()},
                         {"supplyingTransactionP", supply}},
                        "BOSupplyTransaction", supply, supplyValues);
    orderIds[k] = order;
    if (cls == "BOManufacturingOrder") {
      // A step per standard operation (the components go into the first), else one step.
      int32_t step = -1;
      for (const auto& [sequence, operation] : extra.operations) {
        const int32_t made = plan.Create("BOOperationStep", {{"code", code + QLatin1Char('-') + QString::number(sequence)},
                                                             {"plannedSupplyOrderP", order}, {"operationP", operation},
                                                             {"sequenceNumber", sequence}, {"qtyToSupply", o.quantity},
                                                             {"dueDate", o.due}, {"dueStartDate", o.start}});
        if (step < 0) step = made;
      }
      if (step < 0) step = plan.Create("BOSOStep", {{"code", code + QStringLiteral("-10")}, {"plannedSupplyOrderP", order}});
      for (size_t l = 0; l < item.process->lines.size(); ++l) {
        const MrpLine& line = item.process->lines[l];
        if (!line.EffectiveAt(o.start)) continue;
        const int32_t component = p.input.items[size_t(line.component)].id;
        plan.Create("BOSOStepDemandTransaction",
                    {{"orderP", order}, {"SOStepP", step}, {"warehouseItemP", component}, {"type", kProductionDemand},
                     {"quantity", line.perLot ? line.quantity : line.quantity * o.quantity}, {"dueDate", o.start},
                     {"plannedDate", o.start}});
      }
    } else if (cls == "BODistributionOrder" && extra.origin > 0) {
      plan.Create("BODemandTransaction", {{"orderP", order}, {"warehouseItemP", extra.origin},
                                          {"type", kDistributionDemand}, {"quantity", o.quantity},
                                          {"dueDate", o.start}, {"plannedDate", o.start}});
    }
  }
  std::set<int> items;
  for (size_t k = fromOrder; k < run.planned.size(); ++k) items.insert(run.planned[k].item);
  for (size_t k = fromRcm; k < run.recommendations.size(); ++k) {
    const MrpRecommendation& r = run.recommendations[k];
    const int32_t item = p.input.items[size_t(r.item)].id;
    items.insert(r.item);
    const qint64 status = r.applied ? kRcmApplied : kRcmOpen;
    ++counts.byAction[r.action];
    ++counts.generated;
    if (r.applied) ++counts.applied;
    switch (r.action) {
      case kNewSupply:
        plan.Create("BONewSupplyRcm", {{"warehouseItemP", item}, {"action", qint64(r.action)}, {"status", status},
                                       {"rcmQty", r.quantity}, {"rcmDate", run.planned[size_t(r.order)].due},
                                       {"plannedSupplyOrderP", orderIds[size_t(r.order)]}});
        break;
      case kExpedite:
      case kPostpone:
        plan.Create(r.action == kExpedite ? "BOExpediteRcm" : "BOPostponeRcm",
                    {{"warehouseItemP", item}, {"action", qint64(r.action)}, {"status", status},
                     {"supplyOrderP", r.order}, {"rcmDate", r.date}, {"rcmQty", r.quantity},
                     {"initialDate", r.receiptDue}, {"modifyDuration", r.date - r.receiptDue}});
        break;
      case kDecrease:
        plan.Create("BOQuantityChangeRcm", {{"warehouseItemP", item}, {"action", qint64(r.action)}, {"status", status},
                                            {"supplyOrderP", r.order}, {"rcmQty", r.quantity},
                                            {"initialQty", r.receiptQuantity}, {"modifyQty", r.quantity - r.receiptQuantity}});
        break;
      case kCancel:
        plan.Create("BOCancelRcm", {{"warehouseItemP", item}, {"action", qint64(r.action)}, {"status", status},
                                    {"supplyOrderP", r.order}, {"rcmQty", 0.0}, {"modifyQty", -r.receiptQuantity}});
        break;
    }
  }
  counts.items += qint64(items.size());
}

void WriteRunParameters(PlanView& plan, const RequirementsPlan& p, qint64 started, qint64 seconds,
                        const RequirementsCounts& counts) {
  const qint64 integration = p.input.integrationDate;
  auto count = [&](int action) {
    const auto it = counts.byAction.find(action);
    return it == counts.byAction.end() ? 0 : it->second;
  };
  const std::vector<std::pair<int, QString>> values = {
      {4794, QString::number(started)},       {4795, QString::number(integration)},
      {4796, QString::number(seconds)},       {4797, QString::number(count(kNewSupply))},
      {4798, QString::number(count(kExpedite))}, {4799, QString::number(count(kPostpone))},
      {4800, QString::number(count(kDecrease))}, {4801, QString::number(count(5))},
      {4802, QString::number(count(kCancel))},   {4803, QString::number(count(8))},
      {4804, QString::number(count(10))},        {4805, QString::number(count(7))},
      {4806, QString::number(count(9))},         {4809, QString::number(counts.items)},
      {4810, QString::number(counts.generated)}, {4811, QString::number(counts.applied)}};
  for (const auto& [number, value] : values)
    if (const auto rows = p.parameterRows.find(number); rows != p.parameterRows.end())
      for (int32_t id : rows->second) plan.Set(id, {{"value", value}});
}

}  // namespace orvane::planning

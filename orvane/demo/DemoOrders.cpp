// The demo's supply plan, supply links, allocations and warehouse orders' transactions.
//
// - Supply plan in the schema and the demo: the planned supply orders (`BOPlannedSupplyOrder`: purchase,
//   manufacturing, distribution, substitution) have `status` of value list 150 (1 "Planned" to 4 "Released";
//   required, default 1; list 201 keeps the same texts for `calculatedStatus`), priorities, quantities done, the
//   due, planned, actual, requested and target dates, `supplyingTransactionP` and `SOChangeRcmPV` (of
//   `BOSOChangeRcm` 44 under the virtual `BORecommendation` 722, only `supplyOrderP` so far); purchase orders the
//   ship-from supplier and the ordering and ERP delivery dates; substitution orders `sourcingProcessP` and
//   `warehouseItemSubstitutForP`; warehouse orders (`BOWarehouseSupplyOrder`, read-only class) a `comment`. Steps
//   `BOSOStep` (45) of an order yield `BOSOStepSupplyTransaction`s (723: `isByProduct`, `SOStepP`). A buyer/planner
//   reaches its items' orders through "warehouseItemPV.orderPV" and their transactions through
//   "warehouseItemPV.transactionPV". The demo's last step (`SupplyPlan`, after the item views, so the other ids
//   stay) gives each kind of planned order every status (an order of the neighbouring status takes a missing one),
//   lateness (none on a quarter; otherwise from two days early to eight days late, the planned end date the due
//   date plus it), supplying transactions and ship-from suppliers (suppliers are of types 1 to 3), adds
//   manufacturing orders of the item families, eight substitution orders, a purchase order of each project SKU
//   item, sixteen steps of manufacturing orders with their transactions (three in four by-products of another item)
//   and the purchase orders' user-defined fields "Incoterm" and "Buyer note". Its twelve warehouse orders, which
//   clients may not write, go in as text data after the plan (`EmbeddedServer::AddText`, as the fixed data of a new
//   database).
// - Supply links: N-N indexes `BODemandTransaction.supplyOrderPV`, `BOSourcingProcess.supplyOrderPV` and
//   `BOSupplyOrder.predSupplyOrderPV`/`succSupplyOrderPV` (the server has no paired N-N indexes, so the demo writes
//   each link in both), and `BOSOStep.SOStepSupplyTransactionPV` beside `supplyTransactionPV`. A step after the
//   supply plan (`SupplyLinks`, links only, so every id stays) puts each manufacturing order under its sourcing
//   process, pegs the first 30 customer-order demand transactions to up to two orders of their warehouse item and a
//   purchase and a distribution order of their site, and gives ten manufacturing orders up to three preceding
//   orders (other items of the site, due earlier).
//
// - Last (`Allocations`, so the other objects keep their ids): an on-hand transaction (type 8) per warehouse item
//   at the last on-hand update, the dependent demand of the manufacturing orders (`BOSOStepDemandTransaction`, type
//   2, the components at the order's start; the lines the deeper bills add later bring theirs to the orders made
//   before) and of the distribution orders (type 6, at the origin), a constraint time fence of two weeks, and firm
//   allocations (origin 5) of the customer order lines' demands, netted by date from on hand and the supplies
//   planned by the due date; the rest of a demand stays short (`qtyNotFirmlyAllocated`).
//
// - Demo: a last step gives the warehouse orders (read-only data added after the plan) their supply transactions
//   (type 9, in the same text, their `orderP` the ids the orders take after the highest one made), warehouse demand
//   orders with demand of type 10, the substitution orders' demand (14) on the items they substitute for, and every
//   plan warehouse item an `orderQuantityIncrement`, `PVOForecastTimeFence` and `maxLevel`.

// The demo plan's orders: demand and supply orders with their transactions,
// the supply plan and its links, the allocations and what the inventory
// projection reads.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "orvane/demo/DemoGenerator.h"

namespace orvane::demo {

void Generator::SupplyPlan() {
  auto field = [](int32_t type, int64_t value) {
    OAField f{};
    f.type = type;
    if (type == OA_TYPE_DATE_TIME) f.value.asInt64 = value;
    else f.value.asInt = int32_t(value);
    return f;
  };
  std::map<std::pair<const char*, const char*>, std::vector<std::pair<int32_t, OAField>>> values;  // (class, field)
  auto set = [&](const char* cls, const char* name, int32_t id, OAField value) {
    values[{cls, name}].emplace_back(id, value);
  };
  constexpr const char* kPlanned = "BOPlannedSupplyOrder";
  // Dates, lateness and quantities done of a planned order; of its kind's
  // released orders (counted by released) every other one is done.
  auto plan = [&](const SupplyOrder& order, int64_t leadTime, int& released) {
    const bool hasLateness = r.Chance(75);
    const int64_t lateness = r.Chance(20) ? 0 : r.Between(-2, 8) * kDay + r.Between(0, 3) * 6 * kHour;
    if (hasLateness) set(kPlanned, "lateness", order.id, field(OA_TYPE_DURATION, lateness));
    const int64_t end = order.due + (hasLateness ? lateness : 0);
    set(kPlanned, "userPriority", order.id, field(OA_TYPE_INTEGER, r.Between(1, 9)));
    set(kPlanned, "requestedDate", order.id, field(OA_TYPE_DATE_TIME, order.due));
    set(kPlanned, "targetDate", order.id, field(OA_TYPE_DATE_TIME, order.due));
    set(kPlanned, "plannedEndDate", order.id, field(OA_TYPE_DATE_TIME, end));
    set(kPlanned, "plannedStartDate", order.id, field(OA_TYPE_DATE_TIME, end - leadTime));
    if (order.transaction)
      set(kPlanned, "supplyingTransactionP", order.id, ReferenceField(order.transaction));
    const bool complete = order.status == 4 && released++ % 2 == 0;
    const double done = complete ? order.quantity : (order.status == 4 ? order.quantity / 2 : 0);
    set(kPlanned, "qtySupplied", order.id, DoubleField(done));
    set(kPlanned, "qtyInProcess", order.id, DoubleField(order.status >= 3 ? order.quantity - done : 0));
    if (order.status == 4) {
      set(kPlanned, "actualStartDate", order.id, field(OA_TYPE_DATE_TIME, order.due - leadTime));
      if (complete) set(kPlanned, "actualDate", order.id, field(OA_TYPE_DATE_TIME, end));
    }
    return std::pair{end, done};
  };
  // Each kind at least twice in each status: a status fewer of a kind's
  // orders have takes orders of its neighbour (4 of 3, 1 of 2...), due in
  // the same weeks, or else of the status most of them have.
  std::map<Supply, std::map<int, std::vector<SupplyOrder*>>> byStatus;
  for (SupplyOrder& order : m_supplyOrders)
    byStatus[m_warehouseItems[size_t(order.warehouseItem)].supply][order.status].push_back(&order);
  for (auto& [kind, orders] : byStatus)
    for (int status = 1; status <= 4; ++status)
      while (orders[status].size() < 2) {
        std::vector<SupplyOrder*>* from = &orders[status % 2 ? status + 1 : status - 1];
        for (int other = 1; other <= 4 && from->size() <= 2; ++other)
          if (orders[other].size() > from->size()) from = &orders[other];
        if (from->size() <= 2) break;
        SupplyOrder* order = from->back();
        from->pop_back();
        order->status = status;
        orders[status].push_back(order);
        set(kPlanned, "status", order->id, field(OA_TYPE_ENUMERATED, status));
        set("BOSupplyOrder", "calculatedStatus", order->id, field(OA_TYPE_ENUMERATED, status));
      }
  std::map<Supply, int> released;
  for (const SupplyOrder& order : m_supplyOrders) {
    const WarehouseItem& wi = m_warehouseItems[size_t(order.warehouseItem)];
    const auto [end, done] = plan(order, wi.leadTime, released[wi.supply]);
    if (wi.supply == Supply::Purchase) {
      constexpr const char* kPurchase = "BOPurchaseOrder";
      set(kPurchase, "supplierShipFromP", order.id, ReferenceField(r.Pick(m_shipFrom)));
      set(kPurchase, "dueOrderDate", order.id, field(OA_TYPE_DATE_TIME, order.due - wi.leadTime));
      set(kPurchase, "plannedOrderDate", order.id, field(OA_TYPE_DATE_TIME, end - wi.leadTime));
      if (order.status >= 3) set(kPurchase, "plannedDeliveryDate", order.id, field(OA_TYPE_DATE_TIME, order.due));
      if (order.status == 4) set(kPurchase, "confirmedDeliveryDate", order.id, field(OA_TYPE_DATE_TIME, end));
      if (order.status == 4 && done < order.quantity)
        set(kPurchase, "changedDeliveryDate", order.id, field(OA_TYPE_DATE_TIME, end + kDay));
    } else if (wi.supply == Supply::Distribution) {
      set("BODistributionOrder", "qtyToShip", order.id, DoubleField(order.quantity - done));
    }
  }

  // Orders the order step makes none of, in each status: of the item
  // families, substitution orders and purchase orders of the project items.
  std::map<QByteArray, int> releasedOf;  // by class
  auto order = [&](const char* cls, const QByteArray& code, int32_t warehouseItem, int status, Values& v,
                   int32_t transactionType) {
    const int day = status >= 3 ? r.Below(14) : r.Between(14, kHorizonDays - 1);
    const int64_t due = Day(day) + 12 * kHour;
    const double quantity = r.Between(1, 20) * 10;
    v.Str("code", code)
        .Ref("warehouseItemP", warehouseItem)
        .Dbl("quantity", quantity)
        .Date("dueDate", due)
        .Date("dueStartDate", due - 2 * kDay)
        .Enum("status", status)
        .Enum("calculatedStatus", status)
        .Int("planningPriority", r.Between(1, 5));
    SupplyOrder made{w.Create(cls, v), -1, status, due, quantity, 0};  // not of m_warehouseItems
    made.transaction = w.Create("BOSupplyTransaction", Values()
                                                           .Ref("orderP", made.id)
                                                           .Ref("warehouseItemP", warehouseItem)
                                                           .Int("type", transactionType)
                                                           .Dbl("quantity", quantity)
                                                           .Date("dueDate", due)
                                                           .Date("plannedDate", due));
    plan(made, 2 * kDay, releasedOf[cls]);
    return made;
  };
  int familyOrders = 0;
  for (const std::vector<int32_t>& families : m_familiesOfSite)
    for (int32_t family : families) {
      Values v;
      ++familyOrders;
      order("BOManufacturingOrder", Code("MOF", familyOrders, 5), family, 2 - familyOrders % 2, v, 1);
    }
  std::vector<int> made;  // manufactured warehouse items
  for (size_t k = 0; k < m_warehouseItems.size(); ++k)
    if (m_warehouseItems[k].supply == Supply::Manufacture) made.push_back(int(k));
  for (int k = 0; k < 8 && !made.empty(); ++k) {
    const WarehouseItem& wi = m_warehouseItems[size_t(made[size_t(k * 7) % made.size()])];
    const std::vector<int>& atSite = m_sites[size_t(wi.site)].items;
    const WarehouseItem& from = m_warehouseItems[size_t(m_items[size_t(atSite[size_t(k) % atSite.size()])].home)];
    Values v;
    v.Ref("sourcingProcessP", wi.process).Ref("warehouseItemSubstitutForP", from.id);
    const SupplyOrder substitution = order("BOSubstitutionOrder", Code("SO", k + 1, 7), wi.id, k % 4 + 1, v, 13);
    m_substitutions.push_back({substitution.id, from.id, substitution.due, substitution.quantity});
  }
  for (size_t k = 0; k < m_projectItems.size(); ++k) {
    Values v;
    v.Ref("supplierBuyFromP", m_buyFrom[0]).Ref("supplierShipFromP", m_shipFrom[0]).Cur("purchasePrice", 12.5);
    order("BOPurchaseOrder", Code("POP", long(k) + 1, 5), m_projectItems[k], int(k) % 4 + 1, v, 3);
  }

  // By-products: a step of some manufacturing orders yields another item
  // of the site; one step in four yields its own item (no by-product).
  int steps = 0;
  for (const SupplyOrder& mo : m_supplyOrders) {
    const WarehouseItem& wi = m_warehouseItems[size_t(mo.warehouseItem)];
    if (wi.supply != Supply::Manufacture || steps == 16) continue;
    ++steps;
    const int32_t step = w.Create("BOSOStep", Values().Str("code", Code("ST", steps, 5)).Ref("plannedSupplyOrderP", mo.id));
    const std::vector<int>& atSite = m_sites[size_t(wi.site)].items;
    const bool byProduct = steps % 4 != 0;
    const int32_t yields =
        byProduct ? m_warehouseItems[size_t(m_items[size_t(r.Pick(atSite))].home)].id : wi.id;
    w.Create("BOSOStepSupplyTransaction", Values()
                                              .Str("code", Code("BY", steps, 5))
                                              .Bool("isByProduct", byProduct)
                                              .Ref("SOStepP", step)
                                              .Ref("orderP", mo.id)
                                              .Ref("warehouseItemP", yields)
                                              .Int("type", 1)
                                              .Dbl("quantity", r.Between(1, 10) * 2.5)
                                              .Date("dueDate", mo.due)
                                              .Date("plannedDate", mo.due + r.Between(0, 2) * kDay));
  }

  // User-defined fields of the purchase orders, with values on some.
  const int32_t note = w.Create("BOUDF", Values().Str("description", "Buyer note").Enum("classType", 29));
  const int32_t terms = w.Create("BOUDF", Values().Str("description", "Incoterm").Enum("classType", 29));
  static const char* const kTerms[] = {"EXW", "FCA", "DAP", "DDP"};
  for (const SupplyOrder& po : m_supplyOrders)
    if (m_warehouseItems[size_t(po.warehouseItem)].supply == Supply::Purchase && r.Chance(50)) {
      w.Create("BOUDFValue", Values().Ref("UDFP", terms).Ref("boP", po.id).Str("value", kTerms[r.Below(4)]));
      if (r.Chance(30))
        w.Create("BOUDFValue", Values().Ref("UDFP", note).Ref("boP", po.id).Str("value", "Call before delivery"));
    }
  for (const auto& [target, pairs] : values) w.Set(target.first, target.second, pairs);

  // Warehouse orders come from the warehouses' own system: clients may not
  // write them, so they go into the read-only data.
  for (int k = 0; k < 12; ++k) {
    const WarehouseItem& wi = m_warehouseItems[size_t(k * 5) % m_warehouseItems.size()];
    const int status = k % 4 + 1;
    const int64_t due = Day(status >= 3 ? r.Below(14) : r.Between(14, kHorizonDays - 1)) + 10 * kHour;
    const int quantity = r.Between(1, 30) * 10;
    m_warehouseOrders.push_back({0, wi.id, due, double(quantity)});
    QByteArray line = "BOWarehouseSupplyOrder code=\"" + Code("WO", k + 1, 7) +
                      "\" warehouseItemP=" + QByteArray::number(wi.id) +
                      " quantity=" + QByteArray::number(quantity) +
                      " dueDate=" + QByteArray::number(qlonglong(due)) +
                      " requestedDate=" + QByteArray::number(qlonglong(due)) +
                      " calculatedStatus=" + QByteArray::number(status) + " comment=\"Replenishment " +
                      QByteArray::number(k + 1) + "\"";
    if (k % 3) line += " lateness=" + QByteArray::number(qlonglong(r.Between(-1, 4) * kDay));
    m_readOnlyData += line + "\n";
    ++m_readOnlyObjects[QStringLiteral("BOWarehouseSupplyOrder")];
  }
}

void Generator::SupplyLinks() {
  std::map<int, std::vector<const SupplyOrder*>> ofWarehouseItem;
  for (const SupplyOrder& order : m_supplyOrders) {
    ofWarehouseItem[order.warehouseItem].push_back(&order);
    const WarehouseItem& wi = m_warehouseItems[size_t(order.warehouseItem)];
    if (wi.supply == Supply::Manufacture && wi.process) w.Link(wi.process, "supplyOrderPV", order.id);
  }
  // The first demand transactions, each pegged to the orders of its own
  // warehouse item and to a purchase and a distribution order of its site
  // (the parts and transfers behind it).
  std::map<std::pair<int, Supply>, std::vector<int32_t>> atSite;  // (site, kind) -> orders
  for (const SupplyOrder& order : m_supplyOrders) {
    const WarehouseItem& wi = m_warehouseItems[size_t(order.warehouseItem)];
    atSite[{wi.site, wi.supply}].push_back(order.id);
  }
  int pegged = 0;
  for (const auto& [transaction, warehouseItem] : m_customerDemand) {
    if (pegged == 30) break;
    std::set<int32_t> orders;
    if (auto own = ofWarehouseItem.find(warehouseItem); own != ofWarehouseItem.end())
      for (size_t k = 0; k < own->second.size() && k < 2; ++k) orders.insert(own->second[k]->id);
    const int site = m_warehouseItems[size_t(warehouseItem)].site;
    for (Supply kind : {Supply::Purchase, Supply::Distribution})
      if (auto others = atSite.find({site, kind}); others != atSite.end() && !others->second.empty())
        orders.insert(others->second[size_t(pegged) % others->second.size()]);
    if (orders.empty()) continue;
    ++pegged;
    for (int32_t order : orders) w.Link(transaction, "supplyOrderPV", order);
  }
  int linked = 0;
  for (const SupplyOrder& order : m_supplyOrders) {
    const WarehouseItem& wi = m_warehouseItems[size_t(order.warehouseItem)];
    if (wi.supply != Supply::Manufacture || linked == 10) continue;
    ++linked;
    int preceding = 0;
    for (const SupplyOrder& before : m_supplyOrders) {
      const WarehouseItem& input = m_warehouseItems[size_t(before.warehouseItem)];
      if (&before == &order || input.site != wi.site || input.item == wi.item || before.due >= order.due) continue;
      w.Link(order.id, "predSupplyOrderPV", before.id);
      w.Link(before.id, "succSupplyOrderPV", order.id);
      if (++preceding == 3) break;
    }
  }
}

void Generator::Allocations() {
  std::vector<std::vector<Dated>> supplies(m_warehouseItems.size());
  for (size_t k = 0; k < m_warehouseItems.size(); ++k) {
    const WarehouseItem& wi = m_warehouseItems[k];
    const int32_t id = w.Create("BOSupplyTransaction", Values()
                                                           .Str("code", "OH-" + QByteArray::number(wi.id))
                                                           .Ref("warehouseItemP", wi.id)
                                                           .Int("type", 8)
                                                           .Dbl("quantity", wi.onHand)
                                                           .Date("dueDate", kHorizonStart)
                                                           .Date("plannedDate", kHorizonStart));
    supplies[k].push_back({id, int(k), kHorizonStart, wi.onHand});
  }
  std::vector<std::pair<int32_t, OAField>> fence;
  OAField twoWeeks{};
  twoWeeks.type = OA_TYPE_DURATION;
  twoWeeks.value.asInt = int32_t(14 * kDay);
  for (const WarehouseItem& wi : m_warehouseItems) fence.emplace_back(wi.id, twoWeeks);
  w.Set("BOWarehouseItem", "constraintTimeFence", fence);
  for (const SupplyOrder& order : m_supplyOrders) {
    const WarehouseItem& wi = m_warehouseItems[size_t(order.warehouseItem)];
    supplies[size_t(order.warehouseItem)].push_back({order.transaction, order.warehouseItem, order.due, order.quantity});
    const int64_t start = order.due - wi.leadTime;
    auto dependent = [&](const char* cls, int32_t type, int32_t component, double quantity) {
      w.Create(cls, Values()
                        .Ref("orderP", order.id)
                        .Ref("warehouseItemP", component)
                        .Int("type", type)
                        .Dbl("quantity", quantity)
                        .Date("dueDate", start)
                        .Date("plannedDate", start));
    };
    if (wi.supply == Supply::Manufacture)
      for (const auto& [component, per] : m_bills[wi.process])
        dependent("BOSOStepDemandTransaction", 2, m_warehouseItems[size_t(component)].id, per * order.quantity);
    else if (wi.supply == Supply::Distribution && wi.origin)
      dependent("BOSOStepDemandTransaction", 6, wi.origin, order.quantity);
  }
  std::vector<std::vector<Dated>> demands(m_warehouseItems.size());
  for (const Dated& d : m_demands) demands[size_t(d.warehouseItem)].push_back(d);
  std::map<int32_t, double> firm;  // per transaction
  auto byDate = [](const Dated& a, const Dated& b) { return std::tie(a.date, a.id) < std::tie(b.date, b.id); };
  for (size_t k = 0; k < m_warehouseItems.size(); ++k) {
    std::sort(supplies[k].begin(), supplies[k].end(), byDate);
    std::sort(demands[k].begin(), demands[k].end(), byDate);
    size_t next = 0;
    double left = supplies[k].empty() ? 0 : supplies[k][0].quantity;
    for (const Dated& d : demands[k]) {
      double wanted = d.quantity;
      while (wanted > 0 && next < supplies[k].size() && supplies[k][next].date <= d.date) {
        const double take = std::min(wanted, left);
        if (take > 0) {
          w.Create("BOAllocation", Values()
                                       .Dbl("quantity", take)
                                       .Enum("type", 2)
                                       .Enum("origin", 5)
                                       .Ref("supplyTransactionP", supplies[k][next].id)
                                       .Ref("demandTransactionP", d.id));
          firm[supplies[k][next].id] += take;
          firm[d.id] += take;
          wanted -= take;
          left -= take;
        }
        if (left <= 0 && ++next < supplies[k].size()) left = supplies[k][next].quantity;
      }
    }
  }
  std::vector<std::pair<int32_t, OAField>> allocated, notAllocated;
  auto total = [&](const Dated& t) {
    const double f = firm.count(t.id) ? firm[t.id] : 0;
    allocated.emplace_back(t.id, DoubleField(f));
    notAllocated.emplace_back(t.id, DoubleField(t.quantity - f));
  };
  for (const auto& list : supplies)
    for (const Dated& t : list) total(t);
  for (const Dated& t : m_demands) total(t);
  w.Set("BOTransaction", "totalFirmAllocatedQty", allocated);
  w.Set("BOTransaction", "qtyNotFirmlyAllocated", notAllocated);
}

void Generator::InventoryProjection() {
  std::vector<std::pair<int32_t, OAField>> increments, fences, levels;
  for (const WarehouseItem& wi : m_warehouseItems) {
    static constexpr double kIncrements[] = {0, 1, 5, 10};
    increments.emplace_back(wi.id, DoubleField(kIncrements[r.Below(4)]));
    OAField fence{};
    fence.type = OA_TYPE_DURATION;
    fence.value.asInt = int32_t(r.Between(1, 4) * 7 * kDay);
    fences.emplace_back(wi.id, fence);
    levels.emplace_back(wi.id, DoubleField(std::round(wi.onHand * 2) + 100));
  }
  w.Set("BOWarehouseItem", "orderQuantityIncrement", increments);
  w.Set("BOWarehouseItem", "PVOForecastTimeFence", fences);
  w.Set("BOWarehouseItem", "maxLevel", levels);
  // The orders' own demand, and the substitution orders' dependent demand.
  auto demand = [&](int32_t order, int32_t warehouseItem, int32_t type, double quantity, int64_t due) {
    Values v;
    if (type == 10) v.Ref("demandOrderP", order);
    w.Create(type == 10 ? "BODemandOrderTransaction" : "BOSOStepDemandTransaction",
             v.Ref("orderP", order)
                 .Ref("warehouseItemP", warehouseItem)
                 .Int("type", type)
                 .Dbl("quantity", quantity)
                 .Date("dueDate", due)
                 .Date("plannedDate", due)
                 .Dbl("qtyNotFirmlyAllocated", quantity));
  };
  for (int k = 0; k < 12; ++k) {
    const WarehouseItem& wi = m_warehouseItems[size_t(k * 7 + 3) % m_warehouseItems.size()];
    const int64_t due = Day(r.Below(kHorizonDays)) + 14 * kHour;
    const double quantity = r.Between(1, 20) * 5;
    const int32_t order = w.Create("BOWarehouseDemandOrder", Values()
                                                                 .Str("code", Code("WD", k + 1, 7))
                                                                 .Ref("warehouseItemP", wi.id)
                                                                 .Dbl("quantity", quantity)
                                                                 .Date("dueDate", due));
    demand(order, wi.id, 10, quantity, due);
  }
  for (const OrderOf& s : m_substitutions) demand(s.id, s.warehouseItem, 14, s.quantity, s.due);
}

void Generator::WarehouseOrderTransactions() {
  const int32_t last = w.LastMade();
  for (size_t k = 0; k < m_warehouseOrders.size(); ++k) {
    const OrderOf& o = m_warehouseOrders[k];
    const QByteArray due = QByteArray::number(qlonglong(o.due));
    m_readOnlyData += "BOSupplyTransaction code=\"" + Code("WT", long(k) + 1, 7) + "\" orderP=" +
                      QByteArray::number(last + 1 + qlonglong(k)) + " warehouseItemP=" +
                      QByteArray::number(o.warehouseItem) + " type=9 quantity=" + QByteArray::number(o.quantity) +
                      " dueDate=" + due + " plannedDate=" + due + " qtyNotFirmlyAllocated=" +
                      QByteArray::number(o.quantity) + "\n";
    ++m_readOnlyObjects[QStringLiteral("BOSupplyTransaction")];
  }
}

void Generator::Orders() {
  std::vector<std::vector<int>> finishedAt(m_sites.size());
  std::vector<int> finished;
  for (size_t k = 0; k < m_warehouseItems.size(); ++k)
    if (m_items[size_t(m_warehouseItems[k].item)].level == 0) {
      finishedAt[size_t(m_warehouseItems[k].site)].push_back(int(k));
      finished.push_back(int(k));
    }
  int made = 0;
  auto commitNow = [&] {
    if (++made % 20000 == 0) w.Commit();
  };
  auto demand = [&](int32_t order, const WarehouseItem& wi, double quantity, int64_t due, int32_t type) {
    const int32_t id = w.Create("BODemandOrderTransaction", Values()
                                        .Ref("demandOrderP", order)
                                        .Ref("orderP", order)
                                        .Ref("warehouseItemP", wi.id)
                                        .Int("type", type)
                                        .Dbl("quantity", quantity)
                                        .Date("dueDate", due)
                                        .Date("plannedDate", due));
    if (type != 7) m_demands.push_back({id, int(&wi - m_warehouseItems.data()), due, quantity});
    return id;
  };
  for (int k = 0; k < s.customerOrders; ++k) {
    const int site = r.Below(int(m_sites.size()));
    const std::vector<int>& choice = finishedAt[size_t(site)].empty() ? finished : finishedAt[size_t(site)];
    const QByteArray code = Code("CO", k + 1, 6);
    const auto [customer, shipsToItself] = r.Pick(m_sellTo);
    const int32_t shipTo = shipsToItself ? customer : r.Pick(m_shipTo);
    const int32_t order = w.Create("BOCustomerOrder",
                                   Values().Str("code", code).Ref("sellToCustomerP", customer).Ref("siteP", m_sites[size_t(site)].id));
    const int lines = r.Between(1, 4);
    const int day = r.Below(kHorizonDays);
    for (int line = 1; line <= lines; ++line) {
      const WarehouseItem& wi = m_warehouseItems[size_t(r.Pick(choice))];
      const int64_t due = Day(std::min(kHorizonDays - 1, day + r.Below(3))) + 16 * kHour;
      const double quantity = r.Between(1, 20) * 5;
      const int32_t id = w.Create("BOCustomerOrderLine", Values()
                                                             .Str("code", code + "-" + QByteArray::number(line))
                                                             .Ref("customerOrderP", order)
                                                             .Ref("shipToCustomerP", shipTo)
                                                             .Int("sequenceNumber", line)
                                                             .Ref("warehouseItemP", wi.id)
                                                             .Dbl("quantity", quantity)
                                                             .Date("dueDate", due)
                                                             .Date("requestedDate", due)
                                                             .Int("priority", r.Between(0, 9))
                                                             .Cur("SalesPrice", wi.price));
      m_customerDemand.push_back({demand(id, wi, quantity, due, 5), int(&wi - m_warehouseItems.data())});
      ++m_orders;
      commitNow();
    }
  }
  for (int k = 0; k < s.forecasts; ++k) {
    const WarehouseItem& wi = m_warehouseItems[size_t(finished[size_t(k) % finished.size()])];
    const int64_t due = Day(r.Below(kHorizonDays / 7) * 7) + 8 * kHour;
    const double quantity = r.Between(4, 80) * 5;
    const int32_t id = w.Create("BOForecast", Values()
                                                  .Str("code", Code("FC", k + 1, 6))
                                                  .Ref("warehouseItemP", wi.id)
                                                  .Dbl("quantity", quantity)
                                                  .Date("dueDate", due));
    demand(id, wi, quantity, due, 7);
    ++m_orders;
    commitNow();
  }
  for (int k = 0; m_orders < s.orders; ++k, ++m_orders) {
    const WarehouseItem& wi = r.Pick(m_warehouseItems);
    const int day = r.Below(kHorizonDays);
    const int64_t due = Day(day) + 12 * kHour;
    // Orders due in the first two weeks are confirmed or released already.
    const int status = day < 14 ? r.Between(3, 4) : r.Between(1, 2);
    const double quantity = r.Between(1, 40) * 10;
    Values v;
    v.Ref("warehouseItemP", wi.id)
        .Dbl("quantity", quantity)
        .Date("dueDate", due)
        .Date("dueStartDate", due - wi.leadTime)
        .Enum("status", status)
        .Enum("calculatedStatus", status)
        .Int("planningPriority", r.Between(1, 5));
    const char* cls = nullptr;
    int32_t type = 0;
    switch (wi.supply) {
      case Supply::Purchase:
        cls = "BOPurchaseOrder";
        type = 3;
        v.Str("code", Code("PO", k + 1, 7)).Ref("supplierBuyFromP", wi.supplier).Cur("purchasePrice", wi.cost);
        break;
      case Supply::Manufacture:
        cls = "BOManufacturingOrder";
        type = 1;
        v.Str("code", Code("MO", k + 1, 7)).Ref("sourcingProcessP", wi.process);
        break;
      case Supply::Distribution:
        cls = "BODistributionOrder";
        type = 4;
        v.Str("code", Code("DO", k + 1, 7))
            .Ref("warehouseItemDistributionOriginP", wi.origin)
            .Dur("transferTime", wi.leadTime);
        break;
    }
    const int32_t id = w.Create(cls, v);
    const int32_t transaction = w.Create("BOSupplyTransaction", Values()
                                                                    .Ref("orderP", id)
                                                                    .Ref("warehouseItemP", wi.id)
                                                                    .Int("type", type)
                                                                    .Dbl("quantity", quantity)
                                                                    .Date("dueDate", due)
                                                                    .Date("plannedDate", due));
    m_supplyOrders.push_back({id, int(&wi - m_warehouseItems.data()), status, due, quantity, transaction});
    commitNow();
  }
}

}  // namespace orvane::demo

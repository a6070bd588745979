// The delivery analysis services.
//
// - "Order Lateness Metrics", "Downstream Demand Metrics", "Expediting" and the two supply network services are
//   routines of `PlanningServices()` (`DeliveryServices()`), made with `ReasonedRoutine` (shared with the
//   distribution services): the check records its reason (2800-2809) before the refusal 2080, the work is one step
//   under the lock. Answer classes 940-945, all `transient`; rows go in after their answer (with its totals), since
//   a read-only transaction may make transient objects but not change them.
// - Pegging (`Pegging` in Delivery.cpp): every allocation of a quantity above 0 links the order of its supply
//   transaction to the order of its demand transaction (a transaction's `orderP`, else its SO step's order), so a
//   supply order's suppliers are those of its dependent demand, a distribution order's those of its origin demand.
//   Planned date: a demand order's `plannedDate`, a supply order's `actualDate`, else `plannedEndDate`, else due. A
//   node's constraint type compares its suppliers' planned ends with its due start (`dueStartDate`, a demand
//   order's due date).
// - Expediting swaps allocations in memory first (the line's latest late supply against the earliest supply of
//   demand orders of the same warehouse item due later, those due latest first) and writes only when the line gets
//   earlier: allocations, transactions' allocated totals, demand orders' planned dates, lateness and previous
//   planned dates.
// - Schema: `actualDate`, `actualStartDate` and `transactionP` (a `BOTransaction`) live on `BOOrder`;
//   `BOPurchaseOrder.actualOrderDate`; `BOPlanningConstraint.SOStepP` (not `operationStepP`) with
//   `BOSOStep.planningConstraintPV`, so "SOStepPV.planningConstraintPV" leads from an order to its constraints;
//   `BOSOStep.SOStepDemandTransactionPV`.

#include "orvane/server/planning/Delivery.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/Allocations.h"
#include "orvane/server/planning/PlanTypes.h"
#include "orvane/server/planning/Projection.h"
#include "orvane/server/planning/ReasonedRoutine.h"

namespace orvane::planning {

namespace {

// Codes the fault checks return. 0 means the request passes, so no code here may be 0.
enum : int32_t {
  kBadHorizon = 2800, kBadOrderType = 2801, kBadProblem = 2802, kBadBasis = 2803, kBadThreshold = 2804,
  kBadRequestEntry = 2805, kNotSupplyOrder = 2806, kNotOrder = 2807, kNotLine = 2808, kBadMostDelay = 2809
};

// Keeps a null date apart from a date of 0, so callers can chain fallbacks with value_or.
std::optional<qint64> DateOf(const Row& row, const char* field) {
  const QVariant v = PlanView::Get(row, field);
  if (v.isNull()) return std::nullopt;
  return v.toLongLong();
}

// The classes of the order types.
constexpr const char* kTypeClasses[] = {"BOCustomerOrderLine", "BOForecast", "BOPurchaseOrder", "BODistributionOrder",
                                        "BOManufacturingOrder"};

// What the analyses read of an order.
struct Order {
  Row row;
  // Also the index into kTypeClasses. An order of none of those five classes keeps -1 and so fails
  // the tests for lines and purchase orders.
  int type = -1;  // one of the order types, -1 another kind
  bool supply = false, demand = false;
  qint64 due = 0, planned = 0, dueStart = 0;
  // requested and committed are filled for customer order lines alone, previous for demand orders
  // alone; elsewhere they stay empty.
  std::optional<qint64> requested, committed, previous;
  double quantity = 0;
  int32_t warehouseItem = -1;

  bool Line() const { return type == kLineOrders; }
  // Positive is late, negative early. A basis date counts only for a line that has it, otherwise
  // the due date does. With planned 500, due 400 and committed 450, the committed basis gives 50;
  // the requested basis without a requested date gives 100.
  qint64 Lateness(int basis) const {
    qint64 reference = due;
    if (Line() && basis == kCommittedDateBasis && committed) reference = *committed;
    if (Line() && basis == kRequestedDateBasis && requested) reference = *requested;
    return planned - reference;
  }
};

// Both comparisons are strict. With a threshold of 60, a lateness of 60 is left out and 61 is kept
// as late; -61 is kept as early. With a threshold of 0, an order exactly on time is neither.
bool Kept(const Order& o, const ProblemFilter& f) {
  const qint64 late = o.Lateness(f.basis);
  return f.problem == kLateProblem ? late > f.threshold : late < -f.threshold;
}

// Reads each order once and keeps it as it was at that moment, so later writes to the plan do not
// show here. Expedition relies on this to still know the old planned date when it writes the new
// one.
class Orders {
 public:
  explicit Orders(PlanView& plan)
      : m_plan(plan),
        m_order(&plan.Class("BOOrder")),
        m_supply(&plan.Class("BOSupplyOrder")),
        m_demand(&plan.Class("BODemandOrder")),
        m_types{&plan.Class(kTypeClasses[0]), &plan.Class(kTypeClasses[1]), &plan.Class(kTypeClasses[2]),
                &plan.Class(kTypeClasses[3]), &plan.Class(kTypeClasses[4])} {}

  // The order; null when the id is not an order's.
  const Order* Of(int32_t id) {
    // An id that is no order is remembered as an empty entry, so it is not read again.
    if (auto it = m_orders.find(id); it != m_orders.end()) return it->second ? &*it->second : nullptr;
    std::optional<Row> row = m_plan.Read(id, m_order);
    // The entry is made before the row is checked, which is what records a miss. Pointers handed
    // out earlier stay valid, because an unordered_map does not move its elements when it grows.
    std::optional<Order>& o = m_orders[id];
    if (!row) return nullptr;
    o.emplace();
    o->row = std::move(*row);
    const Row& r = o->row;
    // The loop index becomes the type, so kTypeClasses must stay in the order of the order type
    // constants.
    for (int k = 0; k < int(std::size(m_types)); ++k)
      if (r.cls->IsA(m_types[k])) o->type = k;
    o->supply = r.cls->IsA(m_supply);
    o->demand = r.cls->IsA(m_demand);
    o->due = DateOf(r, "dueDate").value_or(0);
    // Supply is tested first, so an order of both classes would take its dates from the supply
    // fields.
    if (o->supply) {
      o->planned = DateOf(r, "actualDate").value_or(DateOf(r, "plannedEndDate").value_or(o->due));
      o->dueStart = DateOf(r, "dueStartDate").value_or(o->due);
    } else {
      // Orders that are not supply orders have no start of their own here, so their due date
      // stands in for it.
      o->planned = DateOf(r, "plannedDate").value_or(DateOf(r, "actualDate").value_or(o->due));
      o->dueStart = o->due;
    }
    if (o->Line()) {
      o->requested = DateOf(r, "requestedDate");
      o->committed = DateOf(r, "committedDate");
    }
    if (o->demand) o->previous = DateOf(r, "previousPlannedDate");
    o->quantity = PlanView::Dbl(r, "quantity");
    o->warehouseItem = PlanView::Ref(r, "warehouseItemP");
    return &*o;
  }

 private:
  PlanView& m_plan;
  const ClassDef *m_order, *m_supply, *m_demand;
  const ClassDef* m_types[5];
  // An empty value marks an id already found not to be an order.
  std::unordered_map<int32_t, std::optional<Order>> m_orders;
};

// Which order supplies which, with the quantity allocated between them,
// read for each order when first asked.
class Pegging {
 public:
  explicit Pegging(PlanView& plan)
      : m_plan(plan), m_supply(&plan.Class("BOSupplyTransaction")), m_demand(&plan.Class("BODemandTransaction")) {}
  // Suppliers are the orders whose supply is allocated to this order's demand; Supplied goes the
  // other way. The references point into the caches and stay valid while further orders are asked
  // for.
  const std::map<int32_t, double>& Suppliers(int32_t order) { return Links(order, true); }
  const std::map<int32_t, double>& Supplied(int32_t order) { return Links(order, false); }

 private:
  // The order's demand (supply) transactions: its own, and those of its steps that name no order.
  std::vector<int32_t> TransactionsOf(int32_t order, bool demand) {
    std::vector<int32_t> out;
    // BOTransaction holds supply and demand alike, so the class given to Read picks the side
    // wanted.
    for (int32_t id : m_plan.Find("BOTransaction", "orderP", order))
      if (m_plan.Read(id, demand ? m_demand : m_supply)) out.push_back(id);
    // A step's transaction that names an order is skipped: if it names this one, the loop above
    // has it already and its allocations would count twice; if it names another, it belongs there.
    for (int32_t step : m_plan.Find("BOSOStep", "plannedSupplyOrderP", order))
      for (int32_t id : m_plan.Find(demand ? "BOSOStepDemandTransaction" : "BOSOStepSupplyTransaction", "SOStepP", step))
        if (const std::optional<Row> t = m_plan.Read(id); t && PlanView::Ref(*t, "orderP") <= 0) out.push_back(id);
    return out;
  }
  // The reverse of TransactionsOf: the transaction's own order comes first, then the order of its
  // step. The two must follow the same rule, or a link would show from one end and not from the
  // other. -1 means that no order was found.
  int32_t OrderOf(int32_t transaction) {
    const std::optional<Row> t = m_plan.Read(transaction);
    if (!t) return -1;
    if (const int32_t order = PlanView::Ref(*t, "orderP"); order > 0) return order;
    const int32_t step = PlanView::Ref(*t, "SOStepP");
    const std::optional<Row> s = step > 0 ? m_plan.Read(step) : std::nullopt;
    return s ? PlanView::Ref(*s, "plannedSupplyOrderP") : -1;
  }
  // Serves both directions. For suppliers it starts at the order's demand transactions and looks
  // up the supply side of each allocation; for supplied orders it does the opposite.
  const std::map<int32_t, double>& Links(int32_t order, bool suppliers) {
    auto& cache = suppliers ? m_suppliers : m_supplied;
    if (auto it = cache.find(order); it != cache.end()) return it->second;
    std::map<int32_t, double> links;
    for (int32_t t : TransactionsOf(order, suppliers))
      for (int32_t id : m_plan.Find("BOAllocation", suppliers ? "demandTransactionP" : "supplyTransactionP", t)) {
        const std::optional<Row> a = m_plan.Read(id);
        const double quantity = a ? PlanView::Dbl(*a, "quantity") : 0;
        if (quantity <= 0) continue;  // a candidate pegs nothing
        const int32_t other = OrderOf(PlanView::Ref(*a, suppliers ? "supplyTransactionP" : "demandTransactionP"));
        // Several allocations between the same two orders add up to one link: 5 and 3 give 8. An
        // order never links to itself, and an allocation whose other side has no order is dropped.
        if (other > 0 && other != order) links[other] += quantity;
      }
    // An order without links is cached too, as an empty map.
    return cache.emplace(order, std::move(links)).first->second;
  }

  PlanView& m_plan;
  const ClassDef *m_supply, *m_demand;
  std::unordered_map<int32_t, std::map<int32_t, double>> m_suppliers, m_supplied;
};

// A supply order allocated straight to a demand order.
bool EndSupply(Orders& orders, Pegging& pegging, int32_t id) {
  // One demand order among the supplied is enough. Supply that reaches demand only through other
  // supply orders does not count.
  for (const auto& [succ, quantity] : pegging.Supplied(id))
    if (const Order* o = orders.Of(succ); o && o->demand) return true;
  return false;
}

// A row of an answer: the order's values, lateness and dates.
struct OrderRow {
  // Points into the Orders cache, so that object must outlive the row.
  const Order* order = nullptr;
  double shipment = 0, revenue = 0;
  // Kept as a QVariant so that a missing priority is written as null and not as 0.
  QVariant priority;
  int32_t buyerPlanner = -1;
  double Margin() const { return revenue - shipment; }
};

// Values the order's whole quantity: 10 pieces at a standard cost of 4 and a price of 7 give a
// shipment value of 40, a revenue of 70 and a margin of 30. Without an item row the cost counts as
// 0.
OrderRow Measure(PlanView& plan, const Order& o) {
  const std::optional<Row> item = plan.Read(o.warehouseItem);
  // The order's own price goes first. Only a null one gives way to the item's, so a price of 0 on
  // the order stands.
  QVariant price = PlanView::Get(o.row, "SalesPrice");
  if (price.isNull() && item) price = PlanView::Get(*item, "salesPrice");
  const double cost = item ? PlanView::Dbl(*item, "standardCost") : 0;
  return {&o, o.quantity * cost, o.quantity * price.toDouble(), PlanView::Get(o.row, o.Line() ? "priority" : "userPriority"),
          item ? PlanView::Ref(*item, "buyerPlannerP") : -1};
}

// Rows go in after their answer, which a read-only transaction cannot change once made.
void WriteRow(PlanView& plan, const OrderRow& r, const ProblemFilter& f, const char* ownerField, int32_t owner) {
  // ownerField names the reference that ties the row to its answer. The callers pass different
  // ones, which is how downstream demand orders and end supply orders stay apart under one answer.
  const Order& o = *r.order;
  plan.Create("BOPAEOrderData",
              {{ownerField, qint64(owner)},
               {"orderP", qint64(o.row.id)},
               {"plannedDate", o.planned},
               {"previousPlannedDate", f.expeditePending && o.previous ? QVariant(*o.previous) : QVariant()},
               {"lateness", o.Lateness(f.basis)},
               {"shipmentValue", r.shipment},
               {"revenue", r.revenue},
               {"margin", r.Margin()},
               {"priority", r.priority},
               {"buyerPlannerP", r.buyerPlanner > 0 ? QVariant(qint64(r.buyerPlanner)) : QVariant()}});
}

// When several values are wrong, the first test that fails gives the code. Kept relies on the
// problem check, since it treats whatever is not kLateProblem as early.
int32_t FilterFault(const ProblemFilter& f) {
  if (f.problem != kEarlyProblem && f.problem != kLateProblem) return kBadProblem;
  if (f.threshold < 0) return kBadThreshold;
  if (f.basis != kCommittedDateBasis && f.basis != kRequestedDateBasis) return kBadBasis;
  return 0;
}

// The classes a request entry may be of; customers and suppliers apart.
bool LocationOrItem(PlanView& plan, int32_t id) {
  for (const char* cls : {"BOSiteGroup", "BOSite", "BOWarehouse", "BOItem", "BOWarehouseItem",
                          "BOPlanningWarehouseItemGroup", "BOBuyerPlanner"})
    if (plan.IsA(id, cls)) return true;
  return false;
}

}  // namespace

// The horizon includes its start and excludes its end, so an end equal to the start would hold
// nothing and is refused.
int32_t OrderLatenessFault(PlanView& plan, const OrderLatenessRequest& r) {
  if (r.end <= r.start) return kBadHorizon;
  // OrderLateness uses each type as an index into kTypeClasses without a test of its own, so this
  // range check has to come first.
  for (int type : r.orderTypes)
    if (type < kLineOrders || type > kManufacturingOrders) return kBadOrderType;
  for (int32_t id : r.requestList)
    if (!plan.IsA(id, "BOCustomer") && !plan.IsA(id, "BOSupplier") && !LocationOrItem(plan, id))
      return kBadRequestEntry;
  return FilterFault(r.filter);
}

int32_t OrderLateness(PlanView& plan, const OrderLatenessRequest& r) {
  Orders orders(plan);
  Pegging pegging(plan);
  // The request list is split by what an entry is matched against: warehouse items for orders of
  // every type, customers for lines only, suppliers for purchase orders only.
  std::set<int32_t> items, customers, suppliers;
  for (int32_t id : r.requestList) {
    if (plan.IsA(id, "BOCustomer")) customers.insert(id);
    else if (plan.IsA(id, "BOSupplier")) suppliers.insert(id);
    else
      for (int32_t item : ValueItems(plan, id)) {
        items.insert(item);
        // A warehouse item family stands for its items too.
        if (plan.IsA(item, "BOWarehouseItemFamily"))
          for (int32_t member : plan.Find("BOWarehouseSKUItem", "warehouseItemFamilyP", item)) items.insert(member);
      }
  }
  // An empty request list lets every order through. Otherwise one match is enough, so a list with
  // an item and a customer gives the orders of either, not just those of both.
  auto requested = [&](const Order& o) {
    if (r.requestList.empty() || items.count(o.warehouseItem)) return true;
    if (o.Line() && customers.count(PlanView::Ref(o.row, "shipToCustomerP"))) return true;
    return o.type == kPurchaseOrders && suppliers.count(PlanView::Ref(o.row, "supplierBuyFromP")) > 0;
  };
  // The sets drop repeated types and ids, so an order counts once in the totals, and rows are
  // written by ascending id. No types given means no orders, unlike an empty request list.
  std::set<int32_t> ids;
  for (int type : std::set<int>(r.orderTypes.begin(), r.orderTypes.end()))
    for (int32_t id : plan.Extent(kTypeClasses[type])) ids.insert(id);
  std::vector<OrderRow> rows;
  double least = 0, most = 0, total = 0, shipment = 0, revenue = 0;
  for (int32_t id : ids) {
    const Order* o = orders.Of(id);
    // The tests on the order's own values come first; the end supply test below may have to read
    // transactions and allocations.
    if (!o || o->planned < r.start || o->planned >= r.end || !Kept(*o, r.filter) || !requested(*o)) continue;
    // Only supply orders are held to this test; demand orders pass with the option set or not.
    if (r.endSupplyOnly && o->supply && !EndSupply(orders, pegging, id)) continue;
    // The reference is good only until the next emplace_back, which may move the vector's
    // contents.
    const OrderRow& row = rows.emplace_back(Measure(plan, *o));
    shipment += row.shipment;
    revenue += row.revenue;
    const double late = double(o->Lateness(r.filter.basis));
    // The first row sets both bounds. Starting from 0 instead, latenesses of 100 and 300 would
    // report a minimum of 0 and not 100.
    least = rows.size() == 1 ? late : std::min(least, late);
    most = rows.size() == 1 ? late : std::max(most, late);
    total += late;
  }
  // With no rows, the average is written as 0 instead of dividing by zero.
  const qint64 count = qint64(rows.size());
  const int32_t answer = plan.Create("BOPAEOrderLateness", {{"minLateness", least},
                                                            {"averageLateness", count ? total / double(count) : 0.0},
                                                            {"maxLateness", most},
                                                            {"numberOfOrders", count},
                                                            {"totalShipmentValue", shipment},
                                                            {"totalRevenue", revenue},
                                                            {"totalMargin", revenue - shipment}});
  for (const OrderRow& row : rows) WriteRow(plan, row, r.filter, "PAEOrderLatenessP", answer);
  return answer;
}

int32_t DownstreamDemandFault(PlanView& plan, const DownstreamDemandRequest& r) {
  if (!plan.IsA(r.supplyOrder, "BOSupplyOrder")) return kNotSupplyOrder;
  return FilterFault(r.filter);
}

int32_t DownstreamDemand(PlanView& plan, const DownstreamDemandRequest& r) {
  Orders orders(plan);
  Pegging pegging(plan);
  // Serves as the visited set, so that a loop in the pegging ends, and as the result. It holds the
  // asked supply order too, which gets a row if it passes the same tests.
  std::set<int32_t> seen{r.supplyOrder};
  std::vector<int32_t> next{r.supplyOrder};
  while (!next.empty()) {
    // Taking from the back makes the walk depth first. This does not affect the answer, since the
    // rows follow the sorted set.
    const int32_t id = next.back();
    next.pop_back();
    for (const auto& [succ, quantity] : pegging.Supplied(id))
      if (seen.insert(succ).second) next.push_back(succ);
  }
  const int32_t answer = plan.Create("BOPAEDownstreamDemand", {{"supplyOrderP", qint64(r.supplyOrder)}});
  for (int32_t id : seen) {
    const Order* o = orders.Of(id);
    if (!o || !Kept(*o, r.filter)) continue;
    // Supply orders in between, which feed only other supply orders, are walked through but get no
    // row.
    if (o->demand) WriteRow(plan, Measure(plan, *o), r.filter, "PAEDownstreamDemandDOP", answer);
    else if (o->supply && EndSupply(orders, pegging, id))
      WriteRow(plan, Measure(plan, *o), r.filter, "PAEDownstreamDemandESOP", answer);
  }
  return answer;
}

int32_t SupplyNetworkFault(PlanView& plan, const SupplyNetworkRequest& r) {
  return plan.IsA(r.order, "BOOrder") ? 0 : kNotOrder;
}

int32_t SupplyNetwork(PlanView& plan, const SupplyNetworkRequest& r) {
  Orders orders(plan);
  Pegging pegging(plan);
  // Take due 100, planned 130 and due start 80, so 30 late. A latest supplier end of 75, or no
  // supplier, gives capacity. An end of 90 explains 10 of the 30, so material and capacity. An end
  // of 110 explains all 30, so material.
  auto constraintType = [&](const Order& o) {
    const qint64 late = o.planned - o.due;
    if (late <= 0) return kNoConstraint;
    std::optional<qint64> latest;
    // Asks for suppliers whichever way the network runs, so a downstream node is also judged by
    // what feeds it.
    for (const auto& [pred, quantity] : pegging.Suppliers(o.row.id))
      if (const Order* p = orders.Of(pred)) latest = std::max(latest.value_or(p->planned), p->planned);
    if (!latest || *latest <= o.dueStart) return kCapacityConstraint;
    return late > *latest - o.dueStart ? kMaterialAndCapacity : kMaterialConstraint;
  };
  const int32_t answer = plan.Create("BOPAESupplyNetwork", {{"orderP", qint64(r.order)}, {"upstream", r.upstream}});
  // The depth at which an order is first met. As the walk goes level by level, this is the
  // smallest number of links from the asked order, which is itself level 0.
  std::map<int32_t, int> levels{{r.order, 0}};
  std::vector<int32_t> met{r.order}, level{r.order};
  std::vector<std::tuple<int32_t, int32_t, double>> links;  // predecessor, successor, quantity
  for (int depth = 1; !level.empty(); ++depth) {
    std::vector<int32_t> below;
    for (int32_t id : level)
      for (const auto& [other, quantity] : r.upstream ? pegging.Suppliers(id) : pegging.Supplied(id)) {
        // The link is recorded before the test for a known order, so a second path to the same
        // order keeps its link. Each order is expanded once, hence no link comes twice. The
        // predecessor is the supplying side in both directions.
        links.emplace_back(r.upstream ? other : id, r.upstream ? id : other, quantity);
        if (levels.emplace(other, depth).second) below.push_back(other);
      }
    // Each order's links come sorted, but a level joins those of several orders; sorting gives the
    // nodes a fixed order within their level.
    std::sort(below.begin(), below.end());
    met.insert(met.end(), below.begin(), below.end());
    level = std::move(below);
  }
  for (int32_t id : met) {
    const Order* o = orders.Of(id);
    if (!o) continue;
    plan.Create("BOPAESupplyNetworkNode", {{"PAESupplyNetworkP", qint64(answer)},
                                           {"supplyOrderNetworkP", o->supply ? QVariant(qint64(answer)) : QVariant()},
                                           {"orderP", qint64(id)},
                                           {"level", levels[id]},
                                           {"constraintType", constraintType(*o)}});
  }
  for (const auto& [pred, succ, quantity] : links)
    plan.Create("BOPAESupplyNetworkLink", {{"PAESupplyNetworkP", qint64(answer)},
                                           {"orderPredP", qint64(pred)},
                                           {"orderSuccP", qint64(succ)},
                                           {"allocQuantity", quantity}});
  return answer;
}

// Expediting ---------------------------------------------------------------

int32_t ExpediteFault(PlanView& plan, const ExpediteRequest& r) {
  // The Expedition constructor uses the line's order without testing for null, so this check must
  // have passed before it runs.
  if (!plan.IsA(r.line, "BOCustomerOrderLine")) return kNotLine;
  return r.mostDelay < 0 ? kBadMostDelay : 0;
}

namespace {

// The allocations of the demand of one warehouse item's demand orders, as
// the expedite moves them.
struct Share {
  int32_t id = -1;  // -1: made by the expedite
  int32_t supply = -1, demand = -1;
  double quantity = 0;
  // A swapped share keeps the type and origin of the share it was split from.
  qint64 type = kFirm, origin = kUserOrigin;
  qint64 available = 0;  // of its supply
  // Write touches changed shares only, and only their orders and transactions get new dates and
  // totals.
  bool changed = false;
};

// The constructor loads the shares, Run swaps them in memory, and Write stores the result. Write
// belongs after a Run that returned true; after false, the shares may hold swaps that brought the
// line nothing.
class Expedition {
 public:
  Expedition(PlanView& plan, int32_t line) : m_plan(plan), m_orders(plan) {
    const Order& l = *m_orders.Of(line);
    m_line = line;
    const ClassDef& demand = plan.Class("BODemandTransaction");
    // The demand orders of the item and their demand transactions.
    for (int32_t id : plan.Find("BOTransaction", "warehouseItemP", l.warehouseItem)) {
      const std::optional<Row> t = plan.Read(id, &demand);
      if (!t) continue;
      const int32_t order = PlanView::Ref(*t, "orderP");
      // Demand of other kinds of order is left out, so its supply is never offered to the line.
      if (!plan.IsA(order, "BODemandOrder")) continue;
      m_orderOf[id] = order;
      m_transactions[order].push_back(id);
      for (int32_t a : plan.Find("BOAllocation", "demandTransactionP", id)) {
        const std::optional<Row> row = plan.Read(a);
        if (!row || PlanView::Dbl(*row, "quantity") <= 0) continue;
        Share s{a, PlanView::Ref(*row, "supplyTransactionP"), id, PlanView::Dbl(*row, "quantity"),
                PlanView::Int(*row, "type", kFirm), PlanView::Int(*row, "origin", kUserOrigin), 0, false};
        s.available = Available(s.supply);
        m_shares.push_back(s);
      }
    }
    // Needs all shares loaded. These dates come from the shares and not from the stored planned
    // dates, so that before and after are measured the same way.
    for (const auto& [order, transactions] : m_transactions) m_before[order] = Planned(order);
  }

  // Moves supply to the line; false when it would not get earlier.
  bool Run(qint64 mostDelay) {
    const qint64 due = m_orders.Of(m_line)->due;
    // Each pass makes one swap and gives the line strictly earlier supply for what it hands over.
    // The loop ends when the line has no late share or nobody can take its latest one.
    for (;;) {
      // The line's latest late share.
      Share* target = nullptr;
      // Supply that arrives exactly on the due date is not late.
      for (Share& s : m_shares)
        if (Of(s) == m_line && s.quantity > kQuantityTolerance && s.available > due &&
            (!target || s.available > target->available))
          target = &s;
      if (!target) break;
      Share* best = nullptr;
      for (Share& s : m_shares) {
        const int32_t order = Of(s);
        // The donor's supply must be strictly earlier than the target's, or the swap would gain
        // nothing.
        if (order == m_line || s.quantity <= kQuantityTolerance || s.available >= target->available) continue;
        // Only orders due strictly later than the line may give; one due on the same date keeps
        // its supply.
        if (m_orders.Of(order)->due <= due) continue;
        // Earliest supply wins, then the latest due date, negated so that a later one sorts first.
        // With both available at 10, an order due at 60 beats one due at 50. On a full tie the
        // first found stays.
        if (best && std::make_tuple(s.available, -m_orders.Of(order)->due) >=
                        std::make_tuple(best->available, -m_orders.Of(Of(*best))->due))
          continue;
        // The order gets the line's supply for what it gives.
        const double moved = std::min(s.quantity, target->quantity);
        // The donor's planned date after the swap: the latest of its due date, the supply it keeps
        // and the supply it receives. The offered share counts only if some of it remains: giving
        // 4 of 10 leaves 6, giving all 10 leaves nothing to wait for.
        qint64 after = m_orders.Of(order)->due;
        for (const Share& other : m_shares)
          if (Of(other) == order && (&other != &s || other.quantity > moved + kQuantityTolerance) &&
              other.quantity > kQuantityTolerance)
            after = std::max(after, other.available);
        after = std::max(after, target->available);
        // Measured from the date before the first swap, so several swaps with one order cannot add
        // up to more than the limit. With 100 before, 130 after and a limit of 20, the delay of 30
        // rules the share out.
        if (after - m_before[order] > mostDelay) continue;
        best = &s;
      }
      // The line's date is that of its latest share, so once this one cannot be swapped, swapping
      // the others would not make the line earlier.
      if (!best) break;
      // Move may add to m_shares and so move its elements; neither pointer may be used after this
      // call.
      Move(*best, *target);
    }
    // A partial swap can leave the date as it was: if 4 of 10 late pieces are replaced, the other
    // 6 still hold the line back, and the result is false.
    return Planned(m_line) < m_before[m_line];
  }

  void Write() {
    std::set<int32_t> transactions, orders;
    for (const Share& s : m_shares) {
      if (!s.changed) continue;
      transactions.insert(s.supply);
      transactions.insert(s.demand);
      orders.insert(Of(s));
      // A share made here may have been swapped away again by a later pass; then there is nothing
      // to create.
      if (s.id < 0) {
        if (s.quantity > kQuantityTolerance)
          m_plan.Create("BOAllocation", {{"quantity", s.quantity},
                                         {"type", s.type},
                                         {"origin", s.origin},
                                         {"supplyTransactionP", qint64(s.supply)},
                                         {"demandTransactionP", qint64(s.demand)}});
      } else if (s.quantity > kQuantityTolerance) {
        m_plan.Set(s.id, {{"quantity", s.quantity}});
      } else {
        // All of its quantity went elsewhere, so the stored allocation goes too.
        m_plan.Destroy(s.id);
      }
    }
    // Must follow the allocation changes above, because Totals adds up the allocations from the
    // plan.
    for (int32_t id : transactions) Totals(id);
    for (int32_t order : orders) {
      // Still holds the values read before the expedite, so o.planned is the old date and goes
      // into previousPlannedDate.
      const Order& o = *m_orders.Of(order);
      const qint64 planned = Planned(order);
      m_plan.Set(order, {{"plannedDate", planned}, {"lateness", planned - o.due}, {"previousPlannedDate", o.planned}});
      if (o.Line()) {
        // A line without a requested date is measured from its due date, while one without a
        // committed date gets a null lateness.
        m_plan.Set(order, {{"requestedDateLateness", planned - o.requested.value_or(o.due)},
                           {"committedDateLateness", o.committed ? QVariant(planned - *o.committed) : QVariant()}});
      }
      // Each transaction is dated by its own shares, so one of them can be earlier than the order
      // as a whole.
      for (int32_t t : m_transactions[order]) m_plan.Set(t, {{"plannedDate", Planned(order, t)}});
    }
  }

 private:
  // at() would throw for an unknown demand. That cannot happen, since each share starts from a
  // transaction entered in m_orderOf and Move only exchanges demands between shares.
  int32_t Of(const Share& s) const { return m_orderOf.at(s.demand); }

  // When a supply transaction's quantity is there: its order's planned end,
  // else its own planned (due) date.
  qint64 Available(int32_t supply) {
    const std::optional<Row> t = m_plan.Read(supply);
    if (!t) return 0;
    // An order that is not a supply order does not date the supply; the transaction's own date
    // then counts.
    if (const Order* o = m_orders.Of(PlanView::Ref(*t, "orderP")); o && o->supply) return o->planned;
    return DateOf(*t, "plannedDate").value_or(DateOf(*t, "dueDate").value_or(0));
  }

  // A demand order (or one of its transactions) is planned when its latest
  // supply is there, not before it is due; without supply as planned now.
  qint64 Planned(int32_t order, int32_t transaction = -1) {
    // A transaction of -1 takes the whole order. With due 100, supplies at 80 and 120 give 120,
    // while a single supply at 80 gives 100.
    const Order& o = *m_orders.Of(order);
    std::optional<qint64> latest;
    for (const Share& s : m_shares)
      if (Of(s) == order && (transaction < 0 || s.demand == transaction) && s.quantity > kQuantityTolerance)
        latest = std::max(latest.value_or(s.available), s.available);
    return latest ? std::max(o.due, *latest) : o.planned;
  }

  // The donor's supply to the line, the line's supply to the donor, by the smaller quantity.
  void Move(Share& donor, Share& target) {
    const double moved = std::min(donor.quantity, target.quantity);
    // Copies, because the first Add may grow m_shares and leave both references dangling. All
    // changes through donor and target must therefore come before it.
    Share toLine = donor, toDonor = target;
    toLine.demand = target.demand;
    toDonor.demand = donor.demand;
    donor.quantity -= moved;
    target.quantity -= moved;
    donor.changed = target.changed = true;
    Add(toLine, moved);
    Add(toDonor, moved);
  }
  void Add(Share like, double quantity) {
    // Joins a share with the same supply, demand and type, even one emptied earlier, instead of
    // making a second allocation beside it. The origin is not compared, so the existing share
    // keeps its own.
    for (Share& s : m_shares)
      if (s.supply == like.supply && s.demand == like.demand && s.type == like.type) {
        s.quantity += quantity;
        s.changed = true;
        return;
      }
    like.id = -1;
    like.quantity = quantity;
    like.changed = true;
    m_shares.push_back(like);
  }

  // A transaction's allocated totals from its allocations.
  void Totals(int32_t transaction) {
    const std::optional<Row> t = m_plan.Read(transaction);
    if (!t) return;
    // The transaction's class decides which end of the allocation to search by.
    const bool supply = t->cls->IsA(&m_plan.Class("BOSupplyTransaction"));
    double firm = 0, temporary = 0;
    for (int32_t id : m_plan.Find("BOAllocation", supply ? "supplyTransactionP" : "demandTransactionP", transaction)) {
      const std::optional<Row> a = m_plan.Read(id);
      if (!a) continue;
      (PlanView::Int(*a, "type", kFirm) == kFirm ? firm : temporary) += PlanView::Dbl(*a, "quantity");
    }
    // Temporary allocations do not lower the open quantity: 10 with 6 firm and 3 temporary leaves
    // 4 not firmly allocated.
    m_plan.Set(transaction, {{"totalFirmAllocatedQty", firm},
                             {"totalTempAllocatedQty", temporary},
                             {"qtyNotFirmlyAllocated", PlanView::Dbl(*t, "quantity") - firm}});
  }

  PlanView& m_plan;
  Orders m_orders;
  int32_t m_line = -1;
  std::vector<Share> m_shares;
  std::map<int32_t, int32_t> m_orderOf;                    // demand transaction -> order
  // Includes transactions without allocations, so these get a planned date in Write as well.
  std::map<int32_t, std::vector<int32_t>> m_transactions;  // order -> its demand transactions
  std::map<int32_t, qint64> m_before;                      // planned before, by its supply
};

}  // namespace

int32_t Expedite(PlanView& plan, const ExpediteRequest& r) {
  Expedition e(plan, r.line);
  if (!e.Run(r.mostDelay)) {
    // Nothing has to be undone here, as the swaps so far exist only in memory.
    plan.Trn().AddError(kNothingToGain, 0, r.line);
    return 0;
  }
  e.Write();
  // No answer record is made, so unlike the other services this returns a plain 1 and not a record
  // id.
  return 1;
}

// The services ---------------------------------------------------------------

namespace {

std::vector<int> Integers(const ArgumentValue& a) {
  std::vector<int> out;
  for (const QVariant& v : a.elements) out.push_back(int(v.toLongLong()));
  return out;
}
std::vector<int32_t> RecordIds(const ArgumentValue& a) {
  std::vector<int32_t> out;
  for (const QVariant& v : a.elements) out.push_back(int32_t(v.toLongLong()));
  return out;
}
// Null counts as false, and so does 0; other numbers are true.
bool Flag(const ArgumentValue& a) { return !a.value.isNull() && a.value.toDouble() != 0; }

// Reads four arguments in a row starting at from, in the order FilterArguments declares them. A
// change to one needs the same change to the other.
ProblemFilter Filter(const std::vector<ArgumentValue>& a, size_t from) {
  return {int(a[from].value.toLongLong()), a[from + 1].value.toLongLong(), int(a[from + 2].value.toLongLong()),
          Flag(a[from + 3])};
}

// The positions follow the argument list in DeliveryServices: five of its own, then the filter
// from index 5.
OrderLatenessRequest LatenessArguments(const std::vector<ArgumentValue>& a) {
  return {Integers(a[0]), Flag(a[1]), a[2].value.toLongLong(), a[3].value.toLongLong(), RecordIds(a[4]), Filter(a, 5)};
}
// -1 stands for an id that was not given. The filter starts at 1, after the supply order.
DownstreamDemandRequest DownstreamArguments(const std::vector<ArgumentValue>& a) {
  return {GivenId(a[0]).value_or(-1), Filter(a, 1)};
}
// The two network services differ only in this flag; they share the check and the work.
SupplyNetworkRequest UpstreamArguments(const std::vector<ArgumentValue>& a) { return {GivenId(a[0]).value_or(-1), true}; }
SupplyNetworkRequest DownstreamNetworkArguments(const std::vector<ArgumentValue>& a) {
  return {GivenId(a[0]).value_or(-1), false};
}
ExpediteRequest ExpediteArguments(const std::vector<ArgumentValue>& a) {
  return {GivenId(a[0]).value_or(-1), a[1].value.isNull() ? kDefaultMostDelay : a[1].value.toLongLong()};
}

std::vector<ArgumentDef> FilterArguments() {
  return {Argument("Problem type", OA_TYPE_INTEGER), Argument("Threshold", OA_TYPE_INTEGER),
          Argument("Date basis", OA_TYPE_INTEGER), Argument("Expedite pending", OA_TYPE_BOOLEAN, false)};
}
template <typename T>
std::vector<T> Joined(std::vector<T> a, const std::vector<T>& b) {
  // The second list goes behind the first, which is why the filter's positions start after a
  // service's own arguments.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// The order of arguments in each entry is a contract with its argument function, which reads them
// by position. Expediting alone passes true after its arguments, and it alone changes existing
// plan rows rather than just adding an answer.
std::vector<ServiceRoutine> DeliveryServices() {
  return {
      ReasonedRoutine("Order Lateness Metrics",
                      Joined({Argument("Order types", OA_TYPE_INTEGER, false, true),
                              Argument("End supply only", OA_TYPE_BOOLEAN, false), Argument("Start", OA_TYPE_DATE_TIME),
                              Argument("End", OA_TYPE_DATE_TIME), Argument("Request list", OA_TYPE_RECORD_ID, false, true)},
                             FilterArguments()),
                      false, "Order lateness computed.", LatenessArguments, OrderLatenessFault, OrderLateness),
      ReasonedRoutine("Downstream Demand Metrics", Joined({Argument("Supply order", OA_TYPE_RECORD_ID)}, FilterArguments()),
                      false, "Downstream demand found.", DownstreamArguments, DownstreamDemandFault, DownstreamDemand),
      ReasonedRoutine("Expediting",
                      {Argument("Order", OA_TYPE_RECORD_ID), Argument("Most delay", OA_TYPE_INTEGER, false)}, true,
                      "Order expedited.", ExpediteArguments, ExpediteFault, Expedite, 0),
      ReasonedRoutine("Upstream Supply Network Metrics", {Argument("Order", OA_TYPE_RECORD_ID)}, false,
                      "Supply network computed.", UpstreamArguments, SupplyNetworkFault, SupplyNetwork),
      ReasonedRoutine("Downstream Supply Network Metrics", {Argument("Order", OA_TYPE_RECORD_ID)}, false,
                      "Supply network computed.", DownstreamNetworkArguments, SupplyNetworkFault, SupplyNetwork),
  };
}

}  // namespace orvane::planning

/*
 * Answers capable-to-promise requests: the earliest date for a fixed quantity, or the quantity
 * possible by a fixed date. The planner looks first at an item's cumulative available quantity,
 * and for a shortfall builds a hypothetical order from the item's default sourcing process,
 * recursing through the items that order needs. Trial orders book nothing, so one planner can
 * weigh many quantities and warehouse items while it reuses its cached series and resource
 * calendars. The last part records an answer with one selection per warehouse item considered and,
 * when a warehouse was asked for and the transaction is writable, turns the chosen supply tree
 * into temporary demands, orders and allocations.
 */
#include "orvane/server/planning/Ctp.h"

#include <algorithm>
#include <cmath>

#include "orvane/server/Transaction.h"
#include "orvane/server/planning/PlanTypes.h"

namespace orvane::planning {

namespace {

// Bills of material and distributions deeper than this are taken as cycles.
constexpr int kDeepest = 16;

// Quantity qualifiers of operations and bill-of-material items.
constexpr qint64 kPerUnit = 1;

// Days past the horizon take the last day's value, so the series must hold at least one day.
double CumulativeOn(const AtpSeries& s, size_t day) { return s.cumulative[std::min(day, s.Days() - 1)]; }

// kUnconstrained is a marker, not an amount, so it is tested before the comparison and covers any
// quantity.
bool Covers(double cumulative, double quantity) { return cumulative == kUnconstrained || cumulative >= quantity; }

}  // namespace

// The last on-hand update is read once here, so each series is computed against the same one.
CtpPlanner::CtpPlanner(PlanView& plan, CtpOptions options, qint64 now)
    : m_plan(plan), m_options(options), m_now(now), m_update(plan.LastOnHandUpdate()) {}

// Computes an item's series on first use and keeps it for the planner's life. Earliest and
// AmountBy hold the returned reference while Order adds series of other items, so the container
// must not move its elements when it grows.
const AtpSeries& CtpPlanner::Series(int32_t warehouseItem) {
  auto it = m_series.find(warehouseItem);
  if (it == m_series.end())
    it = m_series.emplace(warehouseItem, ComputeAtpAhead(ReadItemPlan(m_plan, warehouseItem, m_update), m_now, m_now))
             .first;
  return it->second;
}

// Gives the first date from which the whole quantity can be had, either from the cumulative series
// or by adding an order. Together with Order it walks down the supply chain, each level adding one
// to depth, and nullopt means neither way works or the chain is too deep.
std::optional<CtpSupply> CtpPlanner::Earliest(int32_t warehouseItem, double quantity, qint64 from, int depth) {
  if (depth > kDeepest) return std::nullopt;
  const AtpSeries& s = Series(warehouseItem);
  const size_t first = s.DayOf(from);
  std::optional<CtpSupply> byAtp;
  // The bound of first + 1 makes the loop look at the starting day once even when it lies past the
  // horizon.
  for (size_t d = first; d < std::max(s.Days(), first + 1); ++d)
    if (Covers(CumulativeOn(s, d), quantity)) {
      byAtp = CtpSupply{std::max(from, s.DayStartOf(d)), quantity, nullptr};
      break;
    }
  // Stock on the first day cannot be beaten by an order. An unconstrained first day also leaves
  // here, so the shortfall below is not computed from the marker value.
  if (byAtp && s.DayOf(byAtp->date) == first) return byAtp;
  // The shortfall on the first day, from an order, when that comes earlier.
  std::shared_ptr<CtpOrder> order = Order(warehouseItem, quantity - CumulativeOn(s, first), depth);
  // With 10 wanted, 4 available on the first day and 12 on day 5, the order is for 6; it wins if
  // it arrives on day 3, while on a tie the existing supply is kept and no order is proposed.
  if (order && (!byAtp || std::max(from, order->arrival) < byAtp->date))
    return CtpSupply{std::max(from, order->arrival), quantity, order};
  return byAtp;
}

// Gives how much of the quantity can be had before the exclusive limit by: what is available on
// the last day before it, plus the largest order that still arrives in time. The result does not
// exceed the quantity, but can be zero or negative when the available amount is.
CtpSupply CtpPlanner::AmountBy(int32_t warehouseItem, double quantity, qint64 by) {
  const AtpSeries& s = Series(warehouseItem);
  const double atp = CumulativeOn(s, s.DayOf(by - 1));
  if (Covers(atp, quantity)) return {by, quantity, nullptr};
  // Orders of more take no less time: the most whole units in time.
  auto inTime = [&](double units) {
    // Probing is harmless because Order keeps no bookings; each trial size sees the same stock and
    // calendars.
    std::shared_ptr<CtpOrder> order = Order(warehouseItem, units, 0);
    return order && order->arrival < by ? order : nullptr;
  };
  const double shortfall = quantity - atp;
  if (std::shared_ptr<CtpOrder> all = inTime(shortfall)) return {by, quantity, all};
  qint64 low = 0, high = qint64(std::floor(shortfall));
  while (low < high) {
    // Rounding the middle up makes low advance when two candidates remain; rounding down would
    // loop forever. For a shortfall of 7.5 the range is 0 to 7: 4 in time, 6 late, 5 in time gives
    // 5.
    const qint64 middle = (low + high + 1) / 2;
    if (inTime(double(middle)))
      low = middle;
    else
      high = middle - 1;
  }
  // The winning size is planned once more to get its order, as the search keeps just the number.
  // When not even one unit arrives in time, the available amount stands alone.
  return {by, atp + double(low), low > 0 ? inTime(double(low)) : nullptr};
}

// Plans one order for the quantity and returns it with its start, arrival and needs, without
// writing or reserving anything. It is null for a quantity of zero or less, a missing item or
// process, a need that cannot be met, or operations that do not fit their calendars.
std::shared_ptr<CtpOrder> CtpPlanner::Order(int32_t warehouseItem, double quantity, int depth) {
  const std::optional<Row> item = m_plan.Read(warehouseItem);
  if (!item || quantity <= 0) return nullptr;
  const int32_t process = PlanView::Ref(*item, "defaultSourcingProcessP");
  const std::optional<Row> p = m_plan.Read(process, &m_plan.Class("BOSourcingProcess"));
  if (!p) return nullptr;
  auto order = std::make_shared<CtpOrder>();
  order->warehouseItem = warehouseItem;
  order->process = process;
  order->quantity = quantity;
  order->start = m_now;
  // The process's own supply time wins; the item's lead time stands in when the process has none.
  const qint64 supplyTime = PlanView::Int(*p, "supplyTime", PlanView::Int(*item, "leadTime", 0));
  // What a need takes: none when the material is infinite.
  auto need = [&](int32_t from, double needed) -> bool {
    CtpOrder::Need n{from, needed, nullptr};
    if (!m_options.infiniteMaterial) {
      // Passing depth + 1 is what ends a cyclic bill of material, through the depth test in
      // Earliest.
      const std::optional<CtpSupply> there = Earliest(from, needed, m_now, depth + 1);
      if (!there) return false;
      // The order waits for its latest need: with needs there on days 2 and 5 it starts on day 5.
      order->start = std::max(order->start, there->date);
      n.order = there->order;
    }
    order->needs.push_back(std::move(n));
    return true;
  };

  if (m_plan.IsA(process, "BOPurchasingProcess")) {
    order->kind = CtpOrder::Purchase;
    order->arrival = m_now + supplyTime;
  } else if (m_plan.IsA(process, "BODistributionProcess")) {
    order->kind = CtpOrder::Distribution;
    const int32_t origin = PlanView::Ref(*p, "fromWarehouseItemP");
    // The origin is recorded as a need even with infinite material, and ProposalWriter relies on
    // that entry to name where the distribution comes from.
    if (origin <= 0 || !need(origin, quantity)) return nullptr;
    order->arrival = order->start + supplyTime;
  } else if (m_plan.IsA(process, "BOManufacturingProcess")) {
    order->kind = CtpOrder::Manufacturing;
    for (int32_t step : m_plan.Find("BOProcessStep", "sourcingProcessP", process))
      for (int32_t bom : m_plan.Find("BOStandardBOMItem", "processStepP", step)) {
        const std::optional<Row> b = m_plan.Read(bom);
        if (!b) continue;
        const double per = PlanView::Dbl(*b, "quantity");
        // A per-unit entry of 2 on an order for 5 needs 10; any other qualifier needs 2 whatever
        // the order's size.
        const double needed = PlanView::Int(*b, "quantityQualifier", kPerUnit) == kPerUnit ? per * quantity : per;
        if (needed > 0 && !need(PlanView::Ref(*b, "warehouseItemP"), needed)) return nullptr;
      }
    const std::vector<Operation> operations = Operations(process);
    qint64 ready = order->start;
    for (const Operation& o : operations) {
      // Durations share the unit of the dates, as they are added to them directly. A per-unit
      // duration of 3 for a quantity of 4 requires 12.
      const double required = double(o.duration) * (o.perUnit ? quantity : 1);
      if (m_options.infiniteResources || o.resource <= 0) {
        ready += qint64(std::ceil(required));
        continue;
      }
      // Each operation starts looking where the previous one ended, so operations run one after
      // another. The false leaves the calendar's load as it was.
      const std::optional<qint64> end = Book(CalendarOf(o.resource), required, ready, false);
      if (!end) return nullptr;
      ready = *end;
    }
    // The supply time counts just for a process without operations; otherwise the operations alone
    // set the arrival.
    order->arrival = operations.empty() ? ready + supplyTime : ready;
  } else {
    return nullptr;
  }
  return order;
}

// Collects the operations of all steps of a process and puts them in sequence order, each with the
// resource and duration of its default potential resource, or of the first one found when no
// default is set.
std::vector<CtpPlanner::Operation> CtpPlanner::Operations(int32_t process) {
  std::vector<std::pair<qint64, Operation>> ordered;
  for (int32_t step : m_plan.Find("BOProcessStep", "sourcingProcessP", process))
    for (int32_t id : m_plan.Find("BOStandardOperation", "processStepP", step)) {
      const std::optional<Row> op = m_plan.Read(id);
      if (!op) continue;
      int32_t potential = PlanView::Ref(*op, "defaultPotentialResourceP");
      if (potential <= 0) {
        const std::vector<int32_t> potentials = m_plan.Find("BOPotentialResource", "operationP", id);
        potential = potentials.empty() ? -1 : potentials.front();
      }
      const std::optional<Row> pr = m_plan.Read(potential);
      // An operation whose potential resource cannot be read stays in the list with resource -1
      // and duration 0: it takes no time, but still keeps Order from falling back to the supply
      // time.
      ordered.push_back({PlanView::Int(*op, "sequenceNumber", 0),
                         {pr ? PlanView::Ref(*pr, "resourceP") : -1, pr ? PlanView::Int(*pr, "operationDuration", 0) : 0,
                          PlanView::Int(*op, "operationDurationQualifier", kPerUnit) == kPerUnit}});
    }
  // The stable sort leaves operations with equal sequence numbers in the order they were found.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Operation> out;
  for (const auto& [sequence, o] : ordered) out.push_back(o);
  return out;
}

// Builds a resource's working periods on first use and books the existing manufacturing orders
// into them, so that later trials see what capacity is left. A resource without periods can take
// no work, and an order needing it fails.
CtpPlanner::Calendar& CtpPlanner::CalendarOf(int32_t resource) {
  auto it = m_calendars.find(resource);
  if (it != m_calendars.end()) return it->second;
  Calendar& c = m_calendars[resource];
  const std::optional<Row> r = m_plan.Read(resource);
  if (!r) return c;
  // At least one unit, because Book divides by this number.
  c.units = double(std::max<qint64>(1, PlanView::Int(*r, "defNbrUnits", 1)));
  int32_t calendar = PlanView::Ref(*r, "calendarP");
  if (calendar <= 0)
    if (const std::optional<Row> site = m_plan.Read(PlanView::Ref(*r, "siteP")))
      calendar = PlanView::Ref(*site, "defaultCalendarP");
  if (calendar > 0)
    for (int32_t id : m_plan.Find("BOPeriod", "calendarP", calendar))
      if (const std::optional<Row> period = m_plan.Read(id))
        c.periods.push_back({PlanView::Int(*period, "startDate"), PlanView::Int(*period, "endDate"), 0});
  // Book walks the periods in this order and takes the first free time, so they must be sorted
  // before any load is booked.
  std::sort(c.periods.begin(), c.periods.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
  // The load of the manufacturing orders whose operations run here, each
  // booked forward from its start, the earliest first.
  std::vector<std::tuple<qint64, int32_t, double>> load;
  for (int32_t potential : m_plan.Find("BOPotentialResource", "resourceP", resource)) {
    const std::optional<Row> pr = m_plan.Read(potential);
    const std::optional<Row> op = pr ? m_plan.Read(PlanView::Ref(*pr, "operationP")) : std::nullopt;
    // An operation may list several potential resources; its load goes to the default one, so it
    // is not counted on the others too.
    if (!op || PlanView::Ref(*op, "defaultPotentialResourceP") != potential) continue;
    const std::optional<Row> step = m_plan.Read(PlanView::Ref(*op, "processStepP"));
    if (!step) continue;
    const bool perUnit = PlanView::Int(*op, "operationDurationQualifier", kPerUnit) == kPerUnit;
    const double duration = double(PlanView::Int(*pr, "operationDuration", 0));
    for (int32_t mo : m_plan.Find("BOManufacturingOrder", "sourcingProcessP", PlanView::Ref(*step, "sourcingProcessP")))
      if (const std::optional<Row> o = m_plan.Read(mo))
        load.emplace_back(PlanView::Int(*o, "dueStartDate", PlanView::Int(*o, "dueDate")), mo,
                          duration * (perUnit ? PlanView::Dbl(*o, "quantity") : 1));
  }
  // Sorting by start and then by order id makes the bookings repeatable. It also matters because
  // Book does not go back to fill time it has skipped.
  std::sort(load.begin(), load.end());
  for (const auto& [start, id, required] : load) Book(c, required, start, true);
  return c;
}

// Places work into the periods from a date on and returns when it ends, spilling into later
// periods as needed, or nullopt when they run out. Work and load are measured in time multiplied
// by units. In a period 0 to 100 with 2 units and load 40, work of 100 starts at 20 and ends at
// 70.
std::optional<qint64> CtpPlanner::Book(Calendar& c, double required, qint64 from, bool keep) {
  if (required <= 0) return from;
  double left = required;
  for (Calendar::Period& p : c.periods) {
    if (p.end <= from) continue;
    // The load fills a period from its start.
    const double cursor = std::max({double(p.start), double(from), double(p.start) + p.load / c.units});
    if (cursor >= double(p.end)) continue;
    const double take = std::min(left, (double(p.end) - cursor) * c.units);
    // The load is reset to reach from the period's start to the end of this work, so a gap before
    // the cursor counts as used. With 2 units, work of 60 starting at 50 leaves a load of 160.
    if (keep) p.load = (cursor - double(p.start)) * c.units + take;
    left -= take;
    // The small tolerance keeps rounding in the subtraction from pushing finished work into
    // another period.
    if (left <= 1e-6) return qint64(std::ceil(cursor + take / c.units));
  }
  return std::nullopt;
}

// Answers --------------------------------------------------------------------------

namespace {

enum : qint64 { kTemporaryAllocation = 1, kCtpOrigin = 4 };

// Writes a proposal's demand and the orders it needs into the transaction.
class ProposalWriter {
 public:
  ProposalWriter(PlanView& plan, int32_t answer) : m_plan(plan), m_answer(answer) {}

  // The temporary customer order line of the proposal.
  int32_t Line(int32_t warehouseItem, double quantity, qint64 date, qint64 requested, const CtpOrder* order) {
    const QString code = NextCode();
    const int32_t line = m_plan.Create("BOCustomerOrderLine", {{"code", code},
                                                               {"warehouseItemP", qint64(warehouseItem)},
                                                               {"quantity", quantity},
                                                               {"dueDate", date},
                                                               {"requestedDate", requested}});
    // The demand carries the line's code and refers to it through orderP; it is what the orders'
    // supplies are then allocated to.
    const int32_t demand = m_plan.Create("BODemandTransaction", {{"code", code},
                                                                 {"type", kCustomerOrderDemand},
                                                                 {"orderP", qint64(line)},
                                                                 {"warehouseItemP", qint64(warehouseItem)},
                                                                 {"quantity", quantity},
                                                                 {"dueDate", date},
                                                                 {"plannedDate", date},
                                                                 {"qtyNotFirmlyAllocated", quantity}});
    // No order means that available stock covers the whole quantity, so the demand stays without
    // an allocation.
    if (order) Order(*order, demand);
    return line;
  }

 private:
  // The counter makes codes distinct within one answer: for answer 57 the first line and its
  // demand share CTP-57-1, and the order supplying them gets CTP-57-2.
  QString NextCode() { return QStringLiteral("CTP-%1-%2").arg(m_answer).arg(++m_written); }

  // The order, its supply allocated to the demand, and the demands of what it needs.
  void Order(const CtpOrder& order, int32_t demand) {
    const QString code = NextCode();
    // These arrays and sourceField are indexed by order.kind, so their entries must stay in the
    // order of CtpOrder's kinds.
    const qint64 supplyType[] = {kPurchaseSupply, kDistributionSupply, kManufacturingSupply};
    const char* classes[] = {"BOPurchaseOrder", "BODistributionOrder", "BOManufacturingOrder"};
    const std::optional<Row> process = m_plan.Read(order.process);
    const bool distribution = order.kind == CtpOrder::Distribution;
    // Where the order comes from: its supplier, origin or process.
    const char* sourceField[] = {"supplierBuyFromP", "warehouseItemDistributionOriginP", "sourcingProcessP"};
    // The process itself is the source of a manufacturing order; the branches below replace it for
    // the other kinds, with a null value when a purchase has no supplier.
    QVariant source = qint64(order.process);
    if (order.kind == CtpOrder::Purchase)
      source = process && PlanView::Ref(*process, "supplierP") > 0 ? QVariant(qint64(PlanView::Ref(*process, "supplierP")))
                                                                   : QVariant();
    else if (distribution)
      source = qint64(order.needs.front().warehouseItem);
    const int32_t id = m_plan.Create(classes[order.kind], {{"code", code},
                                                           {"warehouseItemP", qint64(order.warehouseItem)},
                                                           {"quantity", order.quantity},
                                                           {"dueDate", order.arrival},
                                                           {"dueStartDate", order.start},
                                                           {"requestedDate", order.arrival},
                                                           {"status", qint64(1)},
                                                           {sourceField[order.kind], source}});
    const int32_t supply = m_plan.Create("BOSupplyTransaction", {{"code", code},
                                                                  {"type", supplyType[order.kind]},
                                                                  {"orderP", qint64(id)},
                                                                  {"warehouseItemP", qint64(order.warehouseItem)},
                                                                  {"quantity", order.quantity},
                                                                  {"dueDate", order.arrival},
                                                                  {"plannedDate", order.arrival},
                                                                  {"totalTempAllocatedQty", order.quantity},
                                                                  {"qtyNotFirmlyAllocated", order.quantity}});
    // The allocation links the two transactions by id, so both must exist before it is created.
    m_plan.Create("BOAllocation", {{"quantity", order.quantity},
                                   {"type", kTemporaryAllocation},
                                   {"origin", kCtpOrigin},
                                   {"supplyTransactionP", qint64(supply)},
                                   {"demandTransactionP", qint64(demand)}});
    // The order may cover just the shortfall: a demand of 10 with an order for 6 ends with 6
    // allocated, and the other 4 come from stock without an allocation.
    if (const std::optional<Row> d = m_plan.Read(demand))
      m_plan.Set(demand, {{"totalTempAllocatedQty", PlanView::Dbl(*d, "totalTempAllocatedQty") + order.quantity}});
    for (const CtpOrder::Need& n : order.needs) {
      // What the order consumes is due at its start, not its arrival. Planning moved that start to
      // the latest need, so the supplies written for the needs arrive no later.
      const int32_t dependent = m_plan.Create(distribution ? "BODemandTransaction" : "BOSOStepDemandTransaction",
                                              {{"code", code},
                                               {"type", distribution ? kDistributionDemand : kProductionDemand},
                                               {"orderP", qint64(id)},
                                               {"warehouseItemP", qint64(n.warehouseItem)},
                                               {"quantity", n.quantity},
                                               {"dueDate", order.start},
                                               {"plannedDate", order.start},
                                               {"qtyNotFirmlyAllocated", n.quantity}});
      // The dependent demand takes the role of the customer's demand one level down, until a need
      // is met without an order.
      if (n.order) Order(*n.order, dependent);
    }
  }

  PlanView& m_plan;
  int32_t m_answer;
  int m_written = 0;
};

// The frame shared by both kinds of request: it creates the answer, asks propose for each matching
// warehouse item and records the outcome. Proposals are alternatives to each other, since none
// reserves stock or capacity for the next.
template <class Propose>
int32_t Ctp(PlanView& plan, const CtpRequest& r, Propose propose) {
  const int32_t answer = plan.Create("BOIBCTP", {{"itemP", qint64(r.item)},
                                                 {"quantity", r.quantity},
                                                 {"requestedDate", r.requested}});
  // Planning starts from the last on-hand update, or from the requested date when there is none.
  CtpPlanner planner(plan, r.options, plan.LastOnHandUpdate().value_or(r.requested));
  // Demand orders are written only where changes are taken.
  const ReadWriteTransaction* w = plan.Trn().Writable();
  const bool writeLines = r.warehouse && w && !w->ReadOnly();
  ProposalWriter writer(plan, answer);
  for (int32_t warehouseItem : WarehouseItemsOf(plan, r.item, r.project)) {
    if (r.warehouse) {
      const std::optional<Row> row = plan.Read(warehouseItem);
      if (!row || PlanView::Ref(*row, "warehouseP") != *r.warehouse) continue;
    }
    const std::optional<CtpSupply> supply = propose(planner, warehouseItem);
    const bool some = supply && supply->quantity > 0;
    const int32_t line =
        some && writeLines ? writer.Line(warehouseItem, supply->quantity, supply->date, r.requested, supply->order.get())
                           : 0;
    // A warehouse item that can supply nothing still gets a selection, with quantity 0 and no
    // order line, so the answer shows it was considered.
    plan.Create("BOIBCTPSelected", {{"quantity", some ? supply->quantity : 0.0},
                                    {"startDate", supply ? QVariant(supply->date) : QVariant()},
                                    {"warehouseItemP", qint64(warehouseItem)},
                                    {"customerOrderLineP", qint64(line)},
                                    {"IBCTPP", qint64(answer)}});
  }
  return answer;
}

}  // namespace

// The quantity is all or nothing here: an item either gets a date for the full amount or a
// selection with quantity 0 and no date.
int32_t FixedQuantityCtp(PlanView& plan, const CtpRequest& r) {
  return Ctp(plan, r, [&](CtpPlanner& planner, int32_t warehouseItem) {
    return planner.Earliest(warehouseItem, r.quantity, r.requested);
  });
}

int32_t FixedDateCtp(PlanView& plan, const CtpRequest& r) {
  return Ctp(plan, r, [&](CtpPlanner& planner, int32_t warehouseItem) -> std::optional<CtpSupply> {
    // The limit is the start of the following day, so supply arriving at any time during the
    // requested day counts.
    CtpSupply s = planner.AmountBy(warehouseItem, r.quantity, DayStart(r.requested) + kDay);
    // AmountBy reports its limit as the date, which is already the next day, so the requested date
    // is put back.
    s.date = r.requested;
    return s;
  });
}

}  // namespace orvane::planning

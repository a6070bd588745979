// Order promising and allocations: the ATP series, CTP and the allocation services.
//
// - "Detailed ATP", "ATP Confirmation", "CTP (Fixed Quantity)", "CTP (Fixed Date)", "BR: Replace allocations" and
//   "BR: Generate all the allocation on a transaction": `Atp` computes the day-by-day ATP series, `Ctp`
//   (`CtpPlanner`) the earliest date or the quantity by a date through the default sourcing processes (components,
//   free calendar time of the resources), `Allocations` the firm allocations and the candidates. A record-id
//   argument of -1 counts as none; `bench_orvane_services` times them on a demo database.
// - The order-promising and allocation services read the plan as the caller's transaction sees it. The ATP of a
//   warehouse item, per day from the start's day: balance = on-hand transactions (type 8) + supplies by their
//   planned date - demands by their due date (forecasts, type 7, left out; what lies before the first day counts in
//   it); the cumulative ATP of a day is the lowest balance from it to the end of the constrained time, never below
//   0, and a day's ATP its rise. Constraint type 2 is never constrained (-1 every day), type 3 only before the last
//   on-hand update (parameter 4602) plus `constraintTimeFence`. A confirmation is never before the requested date.
//   The CTP covers a shortfall by an order of the warehouse item's default sourcing process (a purchase after its
//   supply time, a distribution once the origin has it plus the transfer, a manufacturing order once its components
//   are there and its operations have had their hours in the resource's free calendar time: periods times units
//   less the manufacturing orders booked forward from their start). Wrong arguments (an id of no object of the
//   class, End not after Start, a quantity not above 0, proposal type 3, type 2 without a warehouse) refuse the
//   start with 2080; the "BR: " services refuse a read-only transaction (2079).

#include "orvane/server/planning/Atp.h"

#include <algorithm>
#include <limits>

#include "orvane/server/Schema.h"

namespace orvane::planning {

std::vector<int32_t> WarehouseItemsOf(PlanView& plan, int32_t item, std::optional<int32_t> project) {
  std::vector<int32_t> out;
  for (int32_t id : plan.Find("BOWarehouseItem", "itemP", item)) {
    const bool projects = plan.IsA(id, "BOProjectWarehouseSKUItem");
    if (!project) {
      if (!projects) out.push_back(id);
    } else if (projects) {
      const std::optional<Row> row = plan.Read(id);
      if (row && PlanView::Ref(*row, "projectP") == *project) out.push_back(id);
    }
  }
  return out;
}

ItemPlan ReadItemPlan(PlanView& plan, int32_t warehouseItem, std::optional<qint64> lastOnHandUpdate) {
  ItemPlan out;
  out.warehouseItem = warehouseItem;
  const std::optional<Row> row = plan.Read(warehouseItem, &plan.Class("BOWarehouseItem"));
  if (!row) throw std::runtime_error("no such warehouse item");
  out.warehouse = PlanView::Ref(*row, "warehouseP");
  switch (PlanView::Int(*row, "constraintType", kConstrained)) {
    case kNeverConstrained: out.constrainedUntil = std::numeric_limits<qint64>::min(); break;
    case kTimeFenced:
      out.constrainedUntil = lastOnHandUpdate.value_or(0) + PlanView::Int(*row, "constraintTimeFence", 0);
      break;
    default: out.constrainedUntil = std::numeric_limits<qint64>::max(); break;
  }
  const ClassDef& supplyClass = plan.Class("BOSupplyTransaction");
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
    if (!supply && type == kForecastTransaction) continue;
    // Supplies count when planned, demands when due.
    const char* first = supply ? "plannedDate" : "dueDate";
    const char* second = supply ? "dueDate" : "plannedDate";
    const qint64 date = PlanView::Int(*t, first, PlanView::Int(*t, second, 0));
    out.movements.push_back({date, supply ? quantity : -quantity});
    out.lastMovement = std::max(out.lastMovement, date);
  }
  return out;
}

size_t AtpSeries::DayOf(qint64 when) const { return when < firstDay ? 0 : size_t((when - firstDay) / kDay); }

double AtpSeries::DayAtp(size_t day) const {
  if (Unconstrained(day)) return kUnconstrained;
  return day == 0 ? cumulative[0] : cumulative[day] - cumulative[day - 1];
}

AtpSeries ComputeAtp(const ItemPlan& plan, qint64 start, qint64 end) {
  AtpSeries s;
  s.firstDay = DayStart(start);
  const size_t days = size_t(std::max<qint64>(1, (end - s.firstDay + kDay - 1) / kDay));
  std::vector<double> balance(days, 0);
  balance[0] = plan.onHand;
  for (const ItemPlan::Movement& m : plan.movements)
    if (m.date < end) balance[s.DayOf(m.date)] += m.quantity;
  for (size_t d = 1; d < days; ++d) balance[d] += balance[d - 1];
  size_t constrained = 0;
  while (constrained < days && s.DayStartOf(constrained) < plan.constrainedUntil) ++constrained;
  s.cumulative.assign(days, kUnconstrained);
  double lowest = std::numeric_limits<double>::max();
  for (size_t d = constrained; d-- > 0;) {
    lowest = std::min(lowest, balance[d]);
    s.cumulative[d] = std::max(0.0, lowest);
  }
  return s;
}

AtpSeries ComputeAtpAhead(const ItemPlan& plan, qint64 from, qint64 until) {
  return ComputeAtp(plan, from, DayStart(std::max({plan.lastMovement, until, from})) + kDay);
}

int32_t DetailedAtp(PlanView& plan, int32_t item, qint64 start, qint64 end, std::optional<int32_t> project) {
  const std::optional<qint64> update = plan.LastOnHandUpdate();
  const int32_t answer = plan.Create("BOPAEDetailedATP", {{"itemP", qint64(item)}, {"startDate", start}, {"endDate", end}});
  for (int32_t warehouseItem : WarehouseItemsOf(plan, item, project)) {
    const AtpSeries s = ComputeAtp(ReadItemPlan(plan, warehouseItem, update), start, end);
    const int32_t perItem = plan.Create("BOPAEWarehouseItemATP", {{"WarehouseItemP", qint64(warehouseItem)},
                                                                   {"PAEDetailedATPP", qint64(answer)}});
    for (size_t d = 0; d < s.Days(); ++d) {
      const double atp = s.DayAtp(d);
      if (d == 0 || atp != 0)
        plan.Create("BOPAEATPData",
                    {{"startDate", s.DayStartOf(d)}, {"quantity", atp}, {"PAEWarehouseItemATPP", qint64(perItem)}});
    }
  }
  return answer;
}

namespace {

// The first day from the requested one on whose cumulative ATP covers the quantity.
std::optional<size_t> FirstCovering(const AtpSeries& s, size_t from, double quantity) {
  for (size_t d = from; d < s.Days(); ++d)
    if (s.Unconstrained(d) || s.cumulative[d] >= quantity) return d;
  return std::nullopt;
}

std::vector<AtpProposal> Combination(const std::vector<std::pair<int32_t, AtpSeries>>& series, double quantity,
                                     qint64 requested) {
  size_t days = 0;
  for (const auto& [id, s] : series) days = std::max(days, s.Days());
  // The series share their first day and differ only in length: a day past
  // a shorter one's end has that one's last cumulative ATP.
  auto at = [](const AtpSeries& s, size_t d) { return s.cumulative[std::min(d, s.Days() - 1)]; };
  const size_t first = series.front().second.DayOf(requested);
  std::optional<size_t> day;
  for (size_t d = first; d < days && !day; ++d) {
    double sum = 0;
    for (const auto& [id, s] : series) {
      const double c = at(s, d);
      if (c == kUnconstrained) {
        sum = quantity;
        break;
      }
      sum += c;
    }
    if (sum >= quantity) day = d;
  }
  const size_t d = day.value_or(std::min(first, days - 1));
  // The warehouses that give most first, the unconstrained before all.
  std::vector<std::pair<double, int32_t>> order;
  for (const auto& [id, s] : series) order.emplace_back(at(s, d), id);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    const bool au = a.first == kUnconstrained, bu = b.first == kUnconstrained;
    if (au != bu) return au;
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  const qint64 date = std::max(requested, series.front().second.DayStartOf(d));
  std::vector<AtpProposal> out;
  double left = quantity;
  for (const auto& [available, id] : order) {
    if (left <= 0) break;
    if (available == kUnconstrained) {
      out.push_back({id, date, kUnconstrained, true});
      break;
    }
    const double take = std::min(left, available);
    if (take <= 0) continue;
    out.push_back({id, date, take, day.has_value()});
    left -= take;
  }
  return out;
}

}  // namespace

std::vector<AtpProposal> ConfirmAtp(const std::vector<std::pair<int32_t, AtpSeries>>& series, double quantity,
                                    qint64 requested, qint64 proposalType) {
  if (series.empty()) return {};
  if (proposalType == kAnyCombination) return Combination(series, quantity, requested);
  std::vector<AtpProposal> out;
  for (const auto& [id, s] : series) {
    const size_t from = s.DayOf(requested);
    if (const std::optional<size_t> d = FirstCovering(s, from, quantity))
      out.push_back({id, std::max(requested, s.DayStartOf(*d)), s.Unconstrained(*d) ? kUnconstrained : quantity, true});
    else
      out.push_back({id, requested, s.cumulative[std::min(from, s.Days() - 1)], false});
  }
  // What covers the quantity first, the earliest of them first.
  std::stable_sort(out.begin(), out.end(), [](const AtpProposal& a, const AtpProposal& b) {
    if (a.covers != b.covers) return a.covers;
    return a.date < b.date;
  });
  return out;
}

int32_t AtpConfirmation(PlanView& plan, int32_t item, double quantity, qint64 requested, qint64 proposalType,
                        std::optional<int32_t> warehouse, std::optional<int32_t> project) {
  const std::optional<qint64> update = plan.LastOnHandUpdate();
  std::vector<ItemPlan> plans;
  qint64 until = requested;
  for (int32_t warehouseItem : WarehouseItemsOf(plan, item, project)) {
    ItemPlan p = ReadItemPlan(plan, warehouseItem, update);
    if (proposalType == kSpecificWarehouse && p.warehouse != warehouse) continue;
    until = std::max(until, p.lastMovement);
    plans.push_back(std::move(p));
  }
  // The series start at the last on-hand update (or the requested day) and end together.
  const qint64 from = std::min(requested, update.value_or(requested));
  std::vector<std::pair<int32_t, AtpSeries>> series;
  for (const ItemPlan& p : plans) series.emplace_back(p.warehouseItem, ComputeAtpAhead(p, from, until));

  for (const char* old : {"BOPAEATPSelected", "BOPAEATPConfirmation"})
    for (int32_t id : plan.Extent(old)) plan.Destroy(id);
  const int32_t answer = plan.Create("BOPAEATPConfirmation", {{"itemP", qint64(item)},
                                                               {"quantity", quantity},
                                                               {"requestedDate", requested},
                                                               {"proposalType", proposalType}});
  for (const AtpProposal& p : ConfirmAtp(series, quantity, requested, proposalType))
    plan.Create("BOPAEATPSelected", {{"quantity", p.quantity},
                                     {"startDate", p.date},
                                     {"warehouseItemP", qint64(p.warehouseItem)},
                                     {"PAEATPConfirmationP", qint64(answer)}});
  return answer;
}

}  // namespace orvane::planning

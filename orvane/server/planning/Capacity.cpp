// Capacity loading by calendar: the placement of manufacturing orders on their resources.
//
// The computation the planning engine service places manufacturing orders with, over plain values like `Mrp`: each
// resource's available time is its calendar periods minus its exception periods (`AvailableTime`); a step's working
// time is the setup plus the run (`StepDuration`). `CapacityRun` takes the orders in turn — released ones first on
// their stored dates, then bottom-up by low-level code, due date, planning priority, code — and places each
// backward from its due date on the unit with the latest start; a first step before the integration date (or, with
// finite material, before the date its components are covered) switches the order to forward scheduling from there,
// on the unit with the earliest end. Each order gets a finite placement (units busy with the earlier orders) and an
// infinite one (never busy); a step whose placements differ is capacity-constrained, a first step moved by material
// material-constrained. `Next()` places one order, so the service can report progress and stop between orders; a
// step without available time ends the run (`noTime`, error 2221). "Planning Engine Service" (`PlanningEngine.cpp`)
// takes the database lock (`LockPhase`), reads the chosen sites' manufacturing orders, their operation steps
// (operation, default potential resource, resource, its calendar else the site's, its exception periods) and the
// steps' component demands with the items' on-hand and supplies, runs `CapacityRun` and writes the placements into
// the caller's transaction (nothing on error 2221).
//
// - Consumption of a component takes on hand first, then its supplies by date, in placement order (`TakeMaterial`);
//   the supplies of followed orders (purchase orders of status 1-2) record the earliest start taking from them
//   (`supplyNeeded`). A component never covered does not hold its order (`uncoveredItem`, warning 2500): there is
//   no date to wait for, and the shortage is the requirements engine's to solve.

#include "orvane/server/planning/Capacity.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace orvane::planning {

namespace {

void Normalize(std::vector<Interval>& v) {
  std::erase_if(v, [](const Interval& i) { return i.end <= i.start; });
  std::sort(v.begin(), v.end(), [](const Interval& a, const Interval& b) { return a.start < b.start; });
  std::vector<Interval> merged;
  for (const Interval& i : v) {
    if (!merged.empty() && i.start <= merged.back().end)
      merged.back().end = std::max(merged.back().end, i.end);
    else
      merged.push_back(i);
  }
  v = std::move(merged);
}

// a minus b, both ascending and disjoint.
std::vector<Interval> Subtract(const std::vector<Interval>& a, const std::vector<Interval>& b) {
  std::vector<Interval> out;
  size_t j = 0;
  for (Interval i : a) {
    while (j < b.size() && b[j].end <= i.start) ++j;
    for (size_t k = j; k < b.size() && b[k].start < i.end; ++k) {
      if (b[k].start > i.start) out.push_back({i.start, b[k].start});
      i.start = std::max(i.start, b[k].end);
      if (i.start >= i.end) break;
    }
    if (i.start < i.end) out.push_back(i);
  }
  return out;
}

}  // namespace

std::vector<Interval> AvailableTime(std::vector<Interval> periods, std::vector<Interval> exceptions) {
  Normalize(periods);
  Normalize(exceptions);
  return Subtract(periods, exceptions);
}

qint64 StepDuration(qint64 setup, qint64 operationDuration, double quantity, bool perLot, double efficiency) {
  const double run = double(operationDuration) * (perLot ? 1.0 : quantity) / (efficiency > 0 ? efficiency : 1.0);
  return std::max<qint64>(0, setup) + std::max<qint64>(0, qint64(std::llround(run)));
}

CapacityRun::CapacityRun(const CapacityInput& input) : m_in(input) {
  m_busy.resize(input.resources.size());
  for (size_t r = 0; r < input.resources.size(); ++r) m_busy[r].resize(size_t(std::max(1, input.resources[r].units)));
  m_supplies.resize(input.items.size());
  for (size_t i = 0; i < input.items.size(); ++i) {
    m_supplies[i] = input.items[i].supplies;
    std::stable_sort(m_supplies[i].begin(), m_supplies[i].end(),
                     [](const MaterialSupply& a, const MaterialSupply& b) { return a.date < b.date; });
  }
  m_consumed.assign(input.items.size(), 0.0);
  m_result.orders.resize(input.orders.size());
  auto& seq = m_result.sequence;
  for (size_t i = 0; i < input.orders.size(); ++i) seq.push_back(int(i));
  std::sort(seq.begin(), seq.end(), [&](int a, int b) {
    const CapacityOrder& x = input.orders[size_t(a)];
    const CapacityOrder& y = input.orders[size_t(b)];
    return std::tuple(!x.released, -x.level, x.due, x.priority, x.code, x.id) <
           std::tuple(!y.released, -y.level, y.due, y.priority, y.code, y.id);
  });
}

bool CapacityRun::PlaceStep(const CapacityStep& step, qint64 bound, qint64 lower, bool backward, bool finite,
                            int& unit, std::vector<Interval>& pieces) const {
  const CapacityResource& res = m_in.resources[size_t(step.resource)];
  const std::vector<std::vector<Interval>>& busy = m_busy[size_t(step.resource)];
  bool found = false;
  qint64 best = 0;
  const int units = finite ? int(busy.size()) : 1;  // idle units are all alike
  for (int u = 0; u < units; ++u) {
    const std::vector<Interval> free = finite ? Subtract(res.available, busy[size_t(u)]) : res.available;
    std::vector<Interval> taken;
    qint64 left = step.duration;
    if (backward) {
      for (auto it = free.rbegin(); it != free.rend() && left > 0; ++it) {
        const qint64 end = std::min(it->end, bound), start = std::max(it->start, lower);
        if (end <= start) continue;
        const qint64 take = std::min(left, end - start);
        taken.push_back({end - take, end});
        left -= take;
      }
      std::reverse(taken.begin(), taken.end());
    } else {
      for (auto it = free.begin(); it != free.end() && left > 0; ++it) {
        const qint64 start = std::max(it->start, bound);
        if (it->end <= start) continue;
        const qint64 take = std::min(left, it->end - start);
        taken.push_back({start, start + take});
        left -= take;
      }
    }
    if (left > 0) continue;
    if (taken.empty()) taken.push_back({bound, bound});  // no working time to take
    const qint64 key = backward ? taken.front().start : -taken.back().end;
    if (!found || key > best) {
      found = true;
      best = key;
      unit = u;
      pieces = std::move(taken);
    }
  }
  return found;
}

CapacityRun::Placement CapacityRun::Place(const CapacityOrder& order, qint64 lower, bool finite) const {
  const size_t n = order.steps.size();
  Placement p;
  p.pieces.resize(n);
  p.spans.resize(n);
  auto span = [&](size_t i) { p.spans[i] = {p.pieces[i].second.front().start, p.pieces[i].second.back().end}; };
  bool ok = true;
  qint64 t = order.due;
  for (size_t i = n; i-- > 0 && ok;) {
    ok = t >= lower && PlaceStep(order.steps[i], t, lower, true, finite, p.pieces[i].first, p.pieces[i].second);
    if (ok) {
      span(i);
      t = p.spans[i].start - order.steps[i].transferTime;
    }
  }
  if (!ok) {
    p.forward = true;
    t = lower;
    for (size_t i = 0; i < n; ++i) {
      if (i > 0) t = p.spans[i - 1].end + order.steps[i].transferTime;
      if (!PlaceStep(order.steps[i], t, 0, false, finite, p.pieces[i].first, p.pieces[i].second)) return p;
      span(i);
    }
  }
  p.ok = true;
  return p;
}

qint64 CapacityRun::MaterialDate(const CapacityOrder& order, int32_t& item, int32_t& uncovered) const {
  qint64 date = 0;
  for (const CapacityComponent& c : order.components) {
    const double need = m_consumed[size_t(c.item)] + c.quantity;
    double have = m_in.items[size_t(c.item)].onHand;
    if (have >= need) continue;
    bool covered = false;
    for (const MaterialSupply& s : m_supplies[size_t(c.item)]) {
      have += s.quantity;
      if (have >= need) {
        covered = true;
        if (s.date > date) {
          date = s.date;
          item = m_in.items[size_t(c.item)].id;
        }
        break;
      }
    }
    if (!covered && !uncovered) uncovered = m_in.items[size_t(c.item)].id;
  }
  return date;
}

void CapacityRun::TakeMaterial(const CapacityOrder& order, qint64 start) {
  for (const CapacityComponent& c : order.components) {
    double& consumed = m_consumed[size_t(c.item)];
    const double from = consumed, to = consumed + c.quantity;
    double have = m_in.items[size_t(c.item)].onHand;
    for (const MaterialSupply& s : m_supplies[size_t(c.item)]) {
      if (have >= to) break;
      have += s.quantity;
      if (have <= from || s.order == 0) continue;
      auto [it, made] = m_result.supplyNeeded.try_emplace(s.order, start);
      if (!made) it->second = std::min(it->second, start);
    }
    consumed = to;
  }
}

bool CapacityRun::Next() {
  if (m_next >= m_result.sequence.size() || m_result.noTime) return false;
  const int index = m_result.sequence[m_next];
  const CapacityOrder& order = m_in.orders[size_t(index)];
  OrderPlacement& out = m_result.orders[size_t(index)];
  out.steps.assign(order.steps.size(), {});
  if (order.released) {
    // Its dates stay; its time goes off the unit free over it (else the first).
    for (size_t i = 0; i < order.steps.size(); ++i) {
      const CapacityStep& s = order.steps[i];
      auto& units = m_busy[size_t(s.resource)];
      const std::vector<Interval> taken = Subtract({s.released}, Subtract({s.released}, m_in.resources[size_t(s.resource)].available));
      int unit = 0;
      for (size_t u = 0; u < units.size(); ++u)
        if (Subtract(taken, units[u]) == taken) {
          unit = int(u);
          break;
        }
      units[size_t(unit)].insert(units[size_t(unit)].end(), taken.begin(), taken.end());
      Normalize(units[size_t(unit)]);
      out.steps[i] = {unit, s.released, s.released, kConstraintNone};
    }
    if (!order.steps.empty()) out.planned = {order.steps.front().released.start, order.steps.back().released.end};
  } else if (!order.steps.empty()) {
    const bool finite = m_in.finiteCapacity;
    Placement p = Place(order, m_in.integrationDate, finite);
    bool material = false;
    if (m_in.finiteMaterial && p.ok) {
      int32_t item = 0;
      const qint64 date = MaterialDate(order, item, out.uncoveredItem);
      if (date > m_in.integrationDate && p.spans.front().start < date) {
        out.materialNeeded = p.spans.front().start;
        out.materialAvailable = date;
        out.materialItem = item;
        material = true;
        p = Place(order, date, finite);
      }
    }
    if (!p.ok) {
      m_result.noTime = index;
      return false;
    }
    const qint64 lower = material ? out.materialAvailable : m_in.integrationDate;
    const Placement inf = finite ? Place(order, lower, false) : p;
    for (size_t i = 0; i < order.steps.size(); ++i) {
      StepPlacement& s = out.steps[i];
      s.unit = p.pieces[i].first;
      s.finite = p.spans[i];
      s.infinite = inf.ok ? inf.spans[i] : p.spans[i];
      const bool capacity = finite && s.finite != s.infinite;
      const bool mat = material && i == 0;
      s.constraintType = mat && capacity ? kConstraintBoth
                         : mat           ? kConstraintMaterial
                         : capacity      ? kConstraintCapacity
                                         : kConstraintNone;
      if (finite) {
        auto& busy = m_busy[size_t(order.steps[i].resource)][size_t(s.unit)];
        busy.insert(busy.end(), p.pieces[i].second.begin(), p.pieces[i].second.end());
        Normalize(busy);
      }
    }
    out.forward = p.forward;
    out.planned = {p.spans.front().start, p.spans.back().end};
  }
  out.lateness = std::max<qint64>(0, out.planned.end - order.due);
  TakeMaterial(order, out.planned.start);
  if (order.item >= 0 && !order.steps.empty()) {
    auto& supplies = m_supplies[size_t(order.item)];
    const MaterialSupply s{out.planned.end, order.quantity};
    supplies.insert(std::upper_bound(supplies.begin(), supplies.end(), s,
                                     [](const MaterialSupply& a, const MaterialSupply& b) { return a.date < b.date; }),
                    s);
  }
  ++m_next;
  return m_next < m_result.sequence.size();
}

CapacityResult PlanCapacity(const CapacityInput& input) {
  CapacityRun run(input);
  while (run.Next()) {
  }
  return run.Result();
}

}  // namespace orvane::planning

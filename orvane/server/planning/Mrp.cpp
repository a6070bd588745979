/*
 * Nets each item's demand against stock, scheduled receipts and new planned orders, and passes the
 * demand of those orders down to the items they consume. LowLevelCodes ranks parents above
 * children and fails on a cycle; its result feeds MrpRun. The constructor seeds m_gross from
 * outside demand and existing orders, and PlanItem then adds to the lists of lower items. An item
 * must therefore be planned after all its parents, or it misses part of its demand. MrpRun keeps a
 * reference and pointers into its input, which must outlive it unchanged.
 */
#include "orvane/server/planning/Mrp.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

namespace {

constexpr double kQuantityEpsilon = 1e-9;
constexpr int kMostOrdersPerRequirement = 10000;

// The items an item's default process takes.
std::vector<int> Children(const MrpItem& item) {
  std::vector<int> out;
  if (!item.process) return out;
  if (item.process->kind == MrpProcess::Distribution) {
    if (item.process->source >= 0) out.push_back(item.process->source);
  } else {
    // Lines count whatever their effective dates, so the levels hold for an order starting at any
    // time.
    for (const MrpLine& l : item.process->lines) out.push_back(l.component);
  }
  return out;
}

}  // namespace

std::optional<std::vector<int>> LowLevelCodes(const MrpInput& input) {
  const size_t n = input.items.size();
  std::vector<std::vector<int>> children(n);
  std::vector<int> parents(n, 0);
  for (size_t i = 0; i < n; ++i) {
    children[i] = Children(input.items[i]);
    // An item taken by two lines of one parent counts twice here and is counted down twice below.
    for (int c : children[i]) ++parents[size_t(c)];
  }
  // Parents before their children: an item's code is settled once every parent's is.
  std::vector<int> codes(n, 1), ready;
  for (size_t i = 0; i < n; ++i)
    if (parents[i] == 0) ready.push_back(int(i));
  size_t settled = 0;
  while (!ready.empty()) {
    const int i = ready.back();
    ready.pop_back();
    ++settled;
    for (int c : children[size_t(i)]) {
      // The longest path wins: a part used by a top item directly and also through a subassembly
      // of code 2 gets 3.
      codes[size_t(c)] = std::max(codes[size_t(c)], codes[size_t(i)] + 1);
      if (--parents[size_t(c)] == 0) ready.push_back(c);
    }
  }
  // Items on a cycle, and those beneath it, never run out of unsettled parents.
  if (settled < n) return std::nullopt;
  return codes;
}

MrpRun::MrpRun(const MrpInput& input, std::vector<int> levels)
    : m_in(input), m_levels(std::move(levels)), m_gross(input.items.size()), m_receipts(input.items.size()) {
  for (const MrpReceipt& r : input.receipts) m_receipts[size_t(r.item)].push_back(&r);
  for (std::vector<const MrpReceipt*>& receipts : m_receipts)
    std::stable_sort(receipts.begin(), receipts.end(), [](const MrpReceipt* a, const MrpReceipt* b) {
      return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
  m_levelCount = m_levels.empty() ? 0 : *std::max_element(m_levels.begin(), m_levels.end());
  for (const MrpDemand& d : input.demands)
    m_gross[size_t(d.item)].push_back({d.item, std::max(d.date, input.integrationDate), d.quantity});
  // Kept orders add component demand but never enter m_receipts, so they are not supply. A
  // receipt's component demand stays at its own start even if PlanItem later recommends moving or
  // cancelling it.
  for (const std::vector<MrpReceipt>* orders : {&input.receipts, &input.kept})
    for (const MrpReceipt& r : *orders)
      AddDependentDemand(input.items[size_t(r.item)], std::max(r.start, input.integrationDate), r.quantity);
}

std::vector<int> MrpRun::ItemsOf(int level) const {
  std::vector<int> out;
  for (size_t i = 0; i < m_levels.size(); ++i)
    if (m_levels[i] == level) out.push_back(int(i));
  std::sort(out.begin(), out.end(), [&](int a, int b) {
    const MrpItem &x = m_in.items[size_t(a)], &y = m_in.items[size_t(b)];
    return x.code != y.code ? x.code < y.code : x.id < y.id;
  });
  return out;
}

void MrpRun::AddDependentDemand(const MrpItem& parent, qint64 start, double quantity) {
  if (!parent.process) return;
  const MrpProcess& p = *parent.process;
  if (p.kind == MrpProcess::Distribution) {
    if (p.source >= 0) m_gross[size_t(p.source)].push_back({p.source, start, quantity});
    return;
  }
  for (const MrpLine& l : p.lines)
    if (l.EffectiveAt(start))
      m_gross[size_t(l.component)].push_back({l.component, start, l.perLot ? l.quantity : l.quantity * quantity});
}

qint64 MrpRun::StartOf(const MrpItem& item, qint64 due) const {
  const qint64 time = item.process && item.process->supplyTime >= 0 ? item.process->supplyTime : item.leadTime;
  if (item.workingDays.empty()) return due - time;
  // Whole days back over working days (before the calendar every day counts), then the rest.
  const std::vector<qint64>& days = item.workingDays;
  // With a Monday to Friday calendar, an order due Wednesday 10:00 with 3 days and 4 hours counts
  // Tuesday, Monday and Friday, then starts Friday 06:00.
  qint64 day = DayStart(due);
  for (qint64 counted = 0; counted < time / kDay;) {
    day -= kDay;
    // Counting every day before the calendar's first is also what ends the loop.
    if (day < days.front() || std::binary_search(days.begin(), days.end(), day)) ++counted;
  }
  return day + (due - DayStart(due)) - time % kDay;
}

qint64 MrpRun::GroupingEnd(const MrpSizing& sizing, qint64 date) {
  switch (sizing.grouping) {
    case MrpSizing::Horizon:
      return date + std::max<qint64>(sizing.horizon, 0);
    case MrpSizing::BucketSeries:
      // The end is exclusive in PlanItem, so returning the date itself, as for a date outside all
      // periods, groups nothing.
      for (const auto& [start, end] : sizing.periods)
        if (start <= date && date < end) return end;
      return date;
    case MrpSizing::LotForLot:
      break;
  }
  return date;
}

double MrpRun::OrderQuantity(const MrpItem& item, double needed) {
  const MrpSizing& s = item.sizing;
  // The tolerance stops rounding noise from adding a step: 0.1 + 0.2 over 0.1 comes out just above
  // 3 and would become 4.
  auto up = [](double q, double step) { return std::ceil(q / step - kQuantityEpsilon) * step; };
  double q = needed;
  if (item.lotSize > 0) q = up(q, double(item.lotSize));
  q = std::max(q, s.minimum);
  if (s.increment > 0) q = up(q, s.increment);
  // With lot size 10, increment 4 and maximum 30, a need of 53 becomes 60 and is cut to 28; the
  // remaining 25 gives another 28. The cut may break the lot size.
  if (s.maximum > 0 && q > s.maximum + kQuantityEpsilon) {
    q = s.maximum;
    if (s.increment > 0) {
      const double steps = std::floor(s.maximum / s.increment + kQuantityEpsilon) * s.increment;
      // An increment above the maximum leaves no whole step; the maximum then stands, since a zero
      // order would never reduce the need.
      if (steps > kQuantityEpsilon) q = steps;
    }
  }
  return q;
}

void MrpRun::PlanItem(int index) {
  const MrpItem& item = m_in.items[size_t(index)];
  // Demands by date, one event per date; the integration date too for the safety stock.
  std::map<qint64, double> gross;
  for (const MrpDemand& d : m_gross[size_t(index)]) gross[d.date] += d.quantity;
  // An event without demand lets a stock already below safety be refilled at the integration date;
  // a quantity already there is kept.
  if (item.safetyStock > 0) gross.try_emplace(m_in.integrationDate, 0.0);

  const std::vector<const MrpReceipt*>& receipts = m_receipts[size_t(index)];

  double available = item.nettable ? item.onHand : 0;
  size_t next = 0;
  const MrpReceipt* last = nullptr;  // the last receipt brought in while no planned order followed it
  bool warned = false;
  for (auto at = gross.begin(); at != gross.end(); ++at) {
    const qint64 date = at->first;
    const double quantity = at->second;
    while (available - quantity < item.safetyStock - kQuantityEpsilon) {
      if (next < receipts.size()) {
        const MrpReceipt& r = *receipts[next++];
        if (r.due > date)
          recommendations.push_back({kExpedite, index, r.order, date, r.quantity, false, r.due});
        else if (r.due < date - kDay)
          recommendations.push_back({kPostpone, index, r.order, date, r.quantity, false, r.due});
        available += r.quantity;
        last = &r;
        continue;
      }
      if (!item.process) {
        if (!warned) warnings.push_back({kMrpNoProcess, index});
        warned = true;
        break;
      }
      // The net requirement with the later requirements of its grouping
      // window, in orders of the item's sizing.
      double need = item.safetyStock - (available - quantity);
      const qint64 windowEnd = GroupingEnd(item.sizing, date);
      // With stock 5, safety stock 10, demand 20 now and 15 later in the window, the need is 25 +
      // 15 = 40. The later demand stays in the map and uses up the surplus on its own date.
      for (auto later = std::next(at); later != gross.end() && later->first < windowEnd; ++later) need += later->second;
      for (int made = 0; need > kQuantityEpsilon; ++made) {
        // A maximum far below the need: the last of many orders takes the rest.
        const double lot = made < kMostOrdersPerRequirement ? OrderQuantity(item, need) : need;
        MrpPlannedOrder order{index, StartOf(item, date), date, lot, 0, false};
        if (order.start < m_in.integrationDate) {
          order.lateness = m_in.integrationDate - order.start;
          order.start = m_in.integrationDate;
          warnings.push_back({kMrpLate, index});
        }
        if (m_in.automaticFirming) {
          // Both dates are at or after the integration date by now, so a fence of 0 firms nothing.
          const qint64 firmBy = m_in.firmingDateType == 2 ? order.start : order.due;
          order.firm = firmBy < m_in.integrationDate + item.firmingFence;
        }
        // Recorded before the order is appended, so the current size is the index the order will
        // get.
        recommendations.push_back({kNewSupply, index, int32_t(planned.size()), 0, lot, order.firm});
        planned.push_back(order);
        // Uses the start after any move and the full lot, so components cover rounding surplus and
        // are not demanded before the integration date.
        AddDependentDemand(item, order.start, lot);
        available += lot;
        need -= lot;
      }
      // Planned orders come only once the receipts are used up, so no decrease is recommended
      // after one.
      last = nullptr;
    }
    available -= quantity;
  }
  // The last receipt came in to cover a shortage, so the excess is below its quantity: 40 left
  // with safety stock 10 is 30 too many, and a receipt of 50 drops to 20.
  const double excess = available - std::max(item.safetyStock, 0.0);
  if (last && excess > kQuantityEpsilon) recommendations.push_back({kDecrease, index, last->order, 0, last->quantity - excess, false, 0, last->quantity});
  for (; next < receipts.size(); ++next)
    recommendations.push_back({kCancel, index, receipts[next]->order, 0, receipts[next]->quantity, false, 0,
                               receipts[next]->quantity});
}

}  // namespace orvane::planning

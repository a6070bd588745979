// "Sourcing Process Load Metrics".
//
// - "Sourcing Process Load Metrics": a process row per `BOSourcingProcess` of the item (id order), then one with no
//   `srcProcessP` (a reference cannot hold 0) when supply of an order without `sourcingProcessP` falls in the
//   window; supply by planned (0) or due (1) date. Day rows: planned quantity, target = a profile of a period
//   covering the day × a day / the period. Period rows: the periods of `sourcingBucketTypeP` overlapping the
//   window, whole, with the process's profile (or none). Totals per day and period under the answer.

#include "orvane/server/planning/SourcingLoad.h"

#include <algorithm>
#include <map>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/planning/PlanTypes.h"
#include "orvane/server/planning/Projection.h"
#include "orvane/server/planning/ResourceLoad.h"
#include "orvane/server/planning/UseUp.h"

namespace orvane::planning {

namespace sourcing {

// Also the lookup key for supply whose order is missing: no process has this id, so the search in
// indexOf fails and the supply goes to the row without a process.
constexpr int32_t kNoProcess = 0;

struct Period {
  int32_t id = 0;
  qint64 start = 0, end = 0;
};

struct Dated {
  qint64 date = 0;
  double quantity = 0;
};

// One process's supply and profiles (by period id).
struct ProcessLoad {
  int32_t process = kNoProcess;
  std::vector<Dated> supply;
  std::map<int32_t, Row> profiles;
};

// Reads the arguments by position, so the order must match the list in SourcingLoadService. A
// missing constraint type means planned dates.
SourcingLoadRequest Request(const ServiceArguments& a) {
  return {int32_t(a[0].value.toLongLong()), a[1].value.toLongLong(), a[2].value.toLongLong(),
          a[3].value.isNull() ? 0 : a[3].value.toLongLong()};
}

// The end is excluded, so supply dated exactly where one period ends and the next starts counts
// once, in the later one.
double SumIn(const std::vector<Dated>& supply, qint64 from, qint64 to) {
  double sum = 0;
  for (const Dated& s : supply)
    if (s.date >= from && s.date < to) sum += s.quantity;
  return sum;
}

}  // namespace sourcing

// Returns 0 or the code of the first check that fails. SourcingProcessLoad depends on a 0 from
// here, since it dereferences the item it reads without testing it.
int32_t SourcingLoadFault(PlanView& plan, const SourcingLoadRequest& request) {
  using namespace sourcing;
  if (!plan.IsA(request.item, "BOWarehouseItem")) return kNotWarehouseItem;
  if (request.end <= request.start) return kLoadBadHorizon;
  return request.constraintType == 0 || request.constraintType == 1 ? 0 : int32_t(kBadSourcingConstraint);
}

// Gathers and sums everything in memory first, then writes the answer from the top down. With 2
// process rows, 7 days and 1 period it creates 27 records: the top, 7 day totals, 1 period total,
// and for each process its row, 7 days and 1 period.
int32_t SourcingProcessLoad(PlanView& plan, const SourcingLoadRequest& request) {
  using namespace sourcing;
  const std::optional<Row> item = plan.Read(request.item);
  const qint64 first = DayStart(request.start);
  // Rounds up to whole days, so a window ending partway through a day still gets a row for that
  // day: an end 2.25 days after first gives 3 days. The day columns therefore run to last, which
  // can be later than the requested end.
  const size_t days = size_t(std::max<qint64>(1, (request.end - first + kDay - 1) / kDay));
  const qint64 last = first + qint64(days) * kDay;

  // The item's processes in id order, then supply without one.
  std::vector<ProcessLoad> loads;
  // Maps a process id to its position in loads. Positions stay valid while the vector grows, where
  // pointers to its elements would not.
  std::map<int32_t, size_t> indexOf;
  for (int32_t p : plan.Find("BOSourcingProcess", "warehouseItemP", request.item)) {
    indexOf[p] = loads.size();
    loads.push_back({p, {}, {}});
  }
  ProcessLoad other;
  const ClassDef& orders = plan.Class("BOPlannedSupplyOrder");
  const bool byDue = request.constraintType == 1;
  for (int32_t id : plan.Find("BOSupplyTransaction", "warehouseItemP", request.item)) {
    const std::optional<Row> t = plan.Read(id);
    if (!t || PlanView::Int(*t, "type") == kOnHandTransaction) continue;
    // Falls back to the other date when the one asked for has no value, so such a transaction
    // still lands on a day.
    const qint64 date = PlanView::Int(*t, byDue ? "dueDate" : "plannedDate", PlanView::Int(*t, byDue ? "plannedDate" : "dueDate"));
    const std::optional<Row> order = plan.Read(PlanView::Ref(*t, "orderP"), &orders);
    // A process that is not one of this item's is not in the map either, so its supply is counted
    // together with supply that names no process.
    const auto process = indexOf.find(order ? PlanView::Ref(*order, "sourcingProcessP") : kNoProcess);
    (process == indexOf.end() ? other : loads[process->second]).supply.push_back({date, PlanView::Dbl(*t, "quantity")});
  }
  // The extra row depends on the day window, but once added it brings all its supply, and the
  // period sums can include dates outside the window. It is appended after the profiles' index was
  // built and has no entry there, so it gets no profiles and its targets stay 0.
  if (std::any_of(other.supply.begin(), other.supply.end(), [&](const Dated& s) { return s.date >= first && s.date < last; }))
    loads.push_back(std::move(other));

  // The periods of the item's buckets overlapping the window, and the profiles.
  std::vector<Period> periods;
  std::map<int32_t, Period> periodOf;
  const ClassDef& bucketPeriod = plan.Class("BOBucketPeriod");
  // Reads a period once and keeps it, because the overlap test and the profiles ask for the same
  // ones. Profiles may also name periods of another bucket type, which are then read on demand.
  auto period = [&](int32_t id) -> std::optional<Period> {
    auto it = periodOf.find(id);
    if (it == periodOf.end()) {
      const std::optional<Row> row = plan.Read(id, &bucketPeriod);
      if (!row) return std::nullopt;
      it = periodOf.emplace(id, Period{id, PlanView::Int(*row, "startDate"), PlanView::Int(*row, "endDate")}).first;
    }
    return it->second;
  };
  // Without a bucket type the list stays empty and the answer has day rows but no period rows. A
  // period that merely touches the window, ending at its start or starting at its end, is left
  // out.
  if (const int32_t type = PlanView::Ref(*item, "sourcingBucketTypeP"); type > 0)
    for (int32_t id : plan.Find("BOBucketPeriod", "bucketTypeP", type))
      if (const std::optional<Period> p = period(id); p && p->start < request.end && p->end > request.start) periods.push_back(*p);
  std::sort(periods.begin(), periods.end(), [](const Period& a, const Period& b) { return std::pair(a.start, a.id) < std::pair(b.start, b.id); });
  for (int32_t id : plan.Find("BOSourcingProfile", "warehouseItemP", request.item))
    if (std::optional<Row> profile = plan.Read(id)) {
      const auto at = indexOf.find(PlanView::Ref(*profile, "sourcingProcessP"));
      // The first profile found for a process and period wins; try_emplace leaves later ones
      // unused. The key is computed before the row is moved from, as std::move by itself is just a
      // cast.
      if (at != indexOf.end()) loads[at->second].profiles.try_emplace(PlanView::Ref(*profile, "bucketPeriodP"), std::move(*profile));
    }

  // Per process and day: planned, and the target of a profile whose period covers the day.
  std::vector<std::vector<double>> planned(loads.size(), std::vector<double>(days, 0.0)), target = planned;
  std::vector<double> dayPlanned(days, 0.0), dayTarget(days, 0.0);
  for (size_t k = 0; k < loads.size(); ++k) {
    for (const Dated& s : loads[k].supply)
      if (s.date >= first && s.date < last) planned[k][size_t((s.date - first) / kDay)] += s.quantity;
    // The map runs in order of period id, so where two periods cover the same day the lower id
    // sets the target, unless its target is 0, which leaves the day open for the next.
    for (const auto& [periodId, profile] : loads[k].profiles) {
      const std::optional<Period> p = period(periodId);
      // A period without length covers no day and would divide by zero below.
      if (!p || p->end <= p->start) continue;
      // A target of 70 on a period of seven days gives 10 a day.
      const double perDay = PlanView::Dbl(profile, "targetQuantity") * double(kDay) / double(p->end - p->start);
      for (size_t d = 0; d < days; ++d) {
        const qint64 day = first + qint64(d) * kDay;
        // A day belongs to the period that holds its first moment, so a period starting at noon
        // begins to count on the next day.
        if (p->start <= day && day < p->end && target[k][d] == 0) target[k][d] = perDay;
      }
    }
    for (size_t d = 0; d < days; ++d) {
      dayPlanned[d] += planned[k][d];
      dayTarget[d] += target[k][d];
    }
  }

  const int32_t top = plan.Create("BOPAESourcingProcessLoad", {{"warehouseItemP", request.item},
                                                              {"startDate", request.start},
                                                              {"endDate", request.end},
                                                              {"constraintType", request.constraintType}});
  // The totals are created before the process rows because each day and period row below stores
  // the id of its total.
  std::vector<int32_t> dayTotals(days), periodTotals(periods.size());
  for (size_t d = 0; d < days; ++d)
    dayTotals[d] = plan.Create("BOPAESourcingDataTotal", {{"PAESourcingProcessLoadP", top},
                                                          {"startDate", first + qint64(d) * kDay},
                                                          {"totalPlannedQty", dayPlanned[d]},
                                                          {"totalTargetQty", dayTarget[d]}});
  for (size_t p = 0; p < periods.size(); ++p) {
    double sumPlanned = 0, sumTarget = 0;
    for (const ProcessLoad& l : loads) {
      // Sums over the whole period, not just the part inside the window. For a window from the
      // 10th to the 20th and a period from the 1st to the 31st, supply on the 5th counts here but
      // appears in no day row, so the two kinds of total need not agree.
      sumPlanned += SumIn(l.supply, periods[p].start, periods[p].end);
      if (const auto profile = l.profiles.find(periods[p].id); profile != l.profiles.end())
        sumTarget += PlanView::Dbl(profile->second, "targetQuantity");
    }
    periodTotals[p] = plan.Create("BOPAESourcingProfileDataTotal", {{"PAESourcingProcessLoadP", top},
                                                                    {"bucketPeriodP", periods[p].id},
                                                                    {"totalPlannedQty", sumPlanned},
                                                                    {"totalTargetQty", sumTarget}});
  }
  for (size_t k = 0; k < loads.size(); ++k) {
    const ProcessLoad& l = loads[k];
    // An empty value, not 0, marks the row for supply without a process.
    const int32_t row = plan.Create("BOPAESourcingProcess", {{"PAESourcingProcessLoadP", top},
                                                             {"srcProcessP", l.process != kNoProcess ? QVariant(l.process) : QVariant()}});
    for (size_t d = 0; d < days; ++d)
      plan.Create("BOPAESourcingData", {{"PAESourcingProcessP", row},
                                        {"PAESourcingDataTotalP", dayTotals[d]},
                                        {"startDate", first + qint64(d) * kDay},
                                        {"plannedQty", planned[k][d]},
                                        {"targetQty", target[k][d]}});
    for (size_t p = 0; p < periods.size(); ++p) {
      // The row carries no target of its own; it refers to the profile that holds it, or to none.
      const auto profile = l.profiles.find(periods[p].id);
      plan.Create("BOPAESourcingProfileData",
                  {{"PAESourcingProcessP", row},
                   {"PAESourcingProfileDataTotalP", periodTotals[p]},
                   {"bucketPeriodP", periods[p].id},
                   {"srcProfileP", profile != l.profiles.end() ? QVariant(profile->second.id) : QVariant()},
                   {"plannedQty", SumIn(l.supply, periods[p].start, periods[p].end)}});
    }
  }
  return top;
}

ServiceRoutine SourcingLoadService() {
  using namespace sourcing;
  // The first function yields the refusal code and the second the id of the answer; each parses
  // the arguments anew through Request.
  return CheckedRoutine(
      "Sourcing Process Load Metrics",
      {ArgumentDef{QStringLiteral("Warehouse item"), true, OA_TYPE_RECORD_ID, false},
       ArgumentDef{QStringLiteral("Start"), true, OA_TYPE_DATE_TIME, false},
       ArgumentDef{QStringLiteral("End"), true, OA_TYPE_DATE_TIME, false},
       ArgumentDef{QStringLiteral("Constraint type"), false, OA_TYPE_INTEGER, false}},
      false, OA_TYPE_RECORD_ID, "Sourcing load computed.",
      [](PlanView& plan, const ServiceArguments& a) { return SourcingLoadFault(plan, Request(a)); },
      [](PlanView& plan, const ServiceArguments& a) { return qint64(SourcingProcessLoad(plan, Request(a))); });
}

}  // namespace orvane::planning

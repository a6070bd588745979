// Signals: watches on the committed actual plan, their instances, results and readings.
//
// - An instance is a `SIGInstance` (182; `signalID` = its record id, `name`, `owner` (the user's name), `interval`,
//   `state` (580: 1 active, 2 suspended), `raised`, `createdDate`, `arguments` as a JSON array) with a `SIGResult`
//   (1520; `SIGInstanceP`, `boP`) per object concerned while it is raised; the server alone writes both (clients
//   read them; `SIGInstance`'s access answers whether the session may make signals: 0 for a user who may only
//   read). `boP` does not keep its object: destroying an order or an item is not refused for a result, whose object
//   then reads as null until the next reading. Signals outlive their session: the database's are read when it opens
//   (the active ones read then), every session of the owner lists them (`OAGetInstanciatedSignals`, one handle per
//   session) and, once a handle asked for events (`OASetSignalSendEvent`), gets event type 3 code 106 (raised) or
//   107 (its objects or figure changed while raised, or it lowered) with the signal id as text. A signal is read
//   each check interval (seconds, 900 when none), after each commit into the store that touched a class it reads
//   (lateness: orders, warehouse items, parameters; engine runs: parameters; recommendations: recommendations,
//   parameters; the others: any commit), at `OAEvaluateSignalNow`, and not while suspended (resuming reads nothing
//   by itself); uncommitted and scenario changes never move it.
// - `OAInstanciateSignal` refuses (no instance; `OAGetSignalStatus(session)` tells why, `OAFormatMessage` the
//   text): 4510 an unknown name, 4511 a mandatory argument missing or not of its type, 4512 an object of a class
//   the type does not take, 4513 a negative horizon, 4514 a priority other than 1-3, 4515 a user who may only read,
//   4517 a limit source the type does not take, 4518 a bucket type other than 1-4. `OADeleteSignal` answers 4516
//   for another user's signal.
//
// - The demo signals ("Demo: object count above", "Demo: object count below"; arguments Class and Threshold, all
//   mandatory) count the stored objects of the class, read after commits that touched the class or its descendants.
//
// - Reading times on the demo databases (`bench_signals`, bench/README.md): a specific order under a millisecond,
//   the large plan's largest site group 4-14 s for the projected and valued families, 0.4-5 s for the loads.
//
// - The code: the catalogue (`SignalDefs`, a `Kind` per key with its argument layout, the object classes it takes
//   and how it reads the plan) and the instances, kept per database (`Database::signalInstances`, read from its
//   `SIGInstance` objects at the first logon) and written straight into the store with their `SIGResult` rows; a
//   reading runs on a `RootTransaction` of the actual plan and reuses the projection, the resource loads, "Cash
//   Flow Metrics" and "Capacity Resource Utilization Metrics" (those in a scratch transaction never committed). One
//   process-wide thread reads them at their check intervals, and `Database::Committed` those that watch a class the
//   commit touched (`Signal::SeeCommit`) and whose last reading read what the commit changed: a reading notes its
//   store reads through root transactions (`orvane::ReadSet`, `server/ReadSet.h`, while `NotingReads` sets
//   `Database::reads`: the objects read, the searches by field, the class extents, the classes read whole, the
//   links), and a commit touches it when it changes an object read, writes a searched field of an object of the
//   searched class or adds or destroys one there, adds or destroys an object of an extent's class, changes an
//   object of a class read whole, or changes links after links were read; a reading without an on-hand update (it
//   follows the clock), and a signal whose last reading failed, are read after every commit. Events go to the
//   owner's sessions. Other server processes' commits, as the store sees them at a call's start or end
//   (`Database::SeeOtherWrites`), do the same through their objects' ids (`Signal::SeeOtherWrites`: any field of
//   each may have changed; a store that cannot tell the ids moves every reading).

#include "orvane/server/Signals.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTimeZone>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>

#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/CapacityLoad.h"
#include "orvane/server/planning/Monitors.h"
#include "orvane/server/planning/Projection.h"
#include "orvane/server/planning/ResourceLoad.h"

namespace orvane {

using planning::kDay;
using planning::PlanView;
using Args = std::vector<QVariant>;

namespace {

// The catalogue ------------------------------------------------------------------

// How a type reads its figure.
enum class Family {
  Lateness, Inventory, Coverage, Atp, EndInventory, DemandOverForecast, Balance, Value, ProductionLoad,
  OverMinCost, TotalLoad, EngineRun, Recommendation
};

// Where each argument of a type stands; -1 when it has none.
struct Layout {
  int horizon = -1, limit = -1, threshold = -1, object = -1, bucket = -1;
  int Count() const { return std::max({horizon, limit, threshold, object, bucket}) + 1; }
};

struct Kind {
  int type;
  const char* key;
  bool suffixed;  // named with the limit watched
  Family family;
  Layout layout;
  std::vector<const char*> objects;  // classes of the object taken
};

constexpr Layout kSpecific{-1, 0, 1, 2};        // limit source, threshold, object
constexpr Layout kLimited{0, 1, 2, 3};          // horizon, limit source, threshold, object
constexpr Layout kThreshold{0, -1, 1, 2};       // horizon, threshold, object
constexpr Layout kBucketed{0, -1, 1, 2, 3};     // horizon, threshold, object, bucket type
constexpr Layout kHorizon{0, -1, -1, 1};        // horizon, object
constexpr Layout kNone{};

const std::vector<const char*> kItemObjects = {"BOItem",        "BOWarehouseItem", "BOBuyerPlanner",
                                               "BOPlanningWarehouseItemGroup", "BOWarehouse", "BOSite",
                                               "BOSiteGroup"};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {1, "co line based on commited date by co", true, Family::Lateness, kSpecific, {"BOCustomerOrderLine"}},
      {2, "co line based on commited date by customer", true, Family::Lateness, kLimited, {"BOCustomer"}},
      {3, "co line based on commited date by item", true, Family::Lateness, kLimited, kItemObjects},
      {4, "co line based on requested date by co", true, Family::Lateness, kSpecific, {"BOCustomerOrderLine"}},
      {5, "co line based on requested date by customer", true, Family::Lateness, kLimited, {"BOCustomer"}},
      {6, "co line based on requested date by item", true, Family::Lateness, kLimited, kItemObjects},
      {7, "purchase order by po", true, Family::Lateness, kSpecific, {"BOPurchaseOrder"}},
      {8, "purchase order by item", true, Family::Lateness, kLimited, kItemObjects},
      {9, "manufacturing order by mo", true, Family::Lateness, kSpecific, {"BOManufacturingOrder"}},
      {10, "manufacturing order by item", true, Family::Lateness, kLimited, kItemObjects},
      {11, "distribution order by do", true, Family::Lateness, kSpecific, {"BODistributionOrder"}},
      {12, "distribution order by item", true, Family::Lateness, kLimited, kItemObjects},
      {13, "any supply order by item", true, Family::Lateness, kLimited, kItemObjects},
      {14, "inventory quantity by item", true, Family::Inventory, kLimited, kItemObjects},
      {15, "demand coverage by item", true, Family::Coverage, kThreshold, kItemObjects},
      {16, "atp by item", true, Family::Atp, kThreshold, kItemObjects},
      {17, "inventory at the end by item", false, Family::EndInventory, kHorizon, kItemObjects},
      {18, "demand exceed forecast by item", false, Family::DemandOverForecast, kHorizon, kItemObjects},
      {19, "profitability balance by site", true, Family::Balance, kBucketed, {"BOSite", "BOSiteGroup"}},
      {20, "inventory value by warehouse", true, Family::Value, kThreshold, {"BOWarehouse", "BOSite", "BOSiteGroup"}},
      {21, "wip value by warehouse", true, Family::Value, kThreshold, {"BOWarehouse", "BOSite", "BOSiteGroup"}},
      {22, "intransit value by warehouse", true, Family::Value, kThreshold, {"BOWarehouse", "BOSite", "BOSiteGroup"}},
      {23, "production resource util by pr", true, Family::ProductionLoad, kBucketed,
       {"BOProductionResource", "BOResourceGroup", "BOSite", "BOSiteGroup"}},
      {24, "storage util over min cost by storage", false, Family::OverMinCost, kHorizon,
       {"BOStorageResource", "BOResourceGroup", "BOSite", "BOSiteGroup"}},
      {25, "total storage util by storage", true, Family::TotalLoad, kThreshold,
       {"BOStorageResource", "BOResourceGroup", "BOSite", "BOSiteGroup"}},
      {26, "transport util over min cost by transport", false, Family::OverMinCost, kHorizon,
       {"BOTransportResource", "BOResourceGroup"}},
      {27, "total transport util by transport", true, Family::TotalLoad, kThreshold,
       {"BOTransportResource", "BOResourceGroup"}},
      {28, "mrp engine run", false, Family::EngineRun, kNone, {}},
      {28, "planning engine run", false, Family::EngineRun, kNone, {}},
      {30, "outstanding recommendation", false, Family::Recommendation, kHorizon, kItemObjects},
  };
  return kinds;
}

// Limit sources: the value given, the object's safety stock as the lower
// limit, the object's own upper limit (max level, acceptable lateness).
enum : qint64 { kGivenLimit = 0, kSafetyStockLimit = 1, kObjectUpperLimit = 2 };
// Bucket types.
enum : qint64 { kDayBucket = 1, kWeekBucket = 2, kMonthBucket = 3, kYearBucket = 4 };

// A type as named: which limit it watches.
struct Named {
  const Kind* kind;
  bool lower;  // early, below
};

QVariant At(const Args& a, int index) { return index >= 0 && size_t(index) < a.size() ? a[size_t(index)] : QVariant(); }
qint64 Int(const Args& a, int index) { return At(a, index).toLongLong(); }
double Real(const Args& a, int index) { return At(a, index).toDouble(); }
int32_t Object(const Args& a, const Layout& l) { return int32_t(Int(a, l.object)); }

int32_t Check(const Named& n, Transaction& t, const Args& a) {
  const Layout& l = n.kind->layout;
  if (l.horizon >= 0 && Int(a, l.horizon) < 0) return kSignalBadHorizon;
  if (l.limit >= 0) {
    const qint64 source = Int(a, l.limit);
    const bool lateness = n.kind->family == Family::Lateness;
    if (source != kGivenLimit && !(source == kSafetyStockLimit && n.lower && !lateness) &&
        !(source == kObjectUpperLimit && !n.lower))
      return kSignalBadLimit;
  }
  if (l.bucket >= 0 && (Int(a, l.bucket) < kDayBucket || Int(a, l.bucket) > kYearBucket)) return kSignalBadBucket;
  if (l.object >= 0) {
    PlanView plan(t);
    const int32_t object = Object(a, l);
    if (std::none_of(n.kind->objects.begin(), n.kind->objects.end(),
                     [&](const char* cls) { return plan.IsA(object, cls); }))
      return kSignalBadObject;
  }
  const qint64 priority = Int(a, l.Count() + 1);
  return priority < 1 || priority > 3 ? kSignalBadPriority : 0;
}

// Readings ---------------------------------------------------------------------------

qint64 Horizon(const Args& a, const Layout& l) { return l.horizon >= 0 ? Int(a, l.horizon) : 0; }

std::optional<qint64> DateOf(const Row& row, const char* field) {
  const QVariant v = PlanView::Get(row, field);
  if (v.isNull()) return std::nullopt;
  return v.toLongLong();
}

// What a watch over the warehouse items reads: each one's projection over
// the horizon, in the dates of the mode.
std::vector<planning::ItemProjection> Projections(SignalScene& s, PlanView& plan, const Args& a, const Layout& l,
                                                  qint64 mode = planning::kPlannedDates, bool withAtp = false) {
  const planning::ProjectionRange range{s.now, s.now + Horizon(a, l), mode, true, withAtp};
  const std::optional<qint64> update = plan.LastOnHandUpdate();
  std::vector<planning::ItemProjection> out;
  for (int32_t item : planning::ValueItems(plan, Object(a, l))) out.push_back(planning::ProjectItem(plan, item, range, update));
  return out;
}

// Whether the value passes the limit watched.
bool Passes(double value, double limit, bool lower) { return lower ? value < limit : value > limit; }

SignalReading Finding(std::vector<int32_t> objects) {
  std::sort(objects.begin(), objects.end());
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  SignalReading r;
  r.raised = !objects.empty();
  r.objects = std::move(objects);
  return r;
}

// Lateness: planned date less the date of the basis (committed or requested
// date of a line, due date of the others; the due date where none is set).
SignalReading ReadLateness(SignalScene& s, const Named& n, const Args& a) {
  PlanView plan(*s.plan);
  const Layout& l = n.kind->layout;
  const int type = n.kind->type;
  const int32_t object = Object(a, l);
  const char* basis = type <= 3 ? "committedDate" : type <= 6 ? "requestedDate" : "dueDate";
  std::vector<Row> orders;
  if (l.horizon < 0) {
    if (std::optional<Row> row = plan.Read(object)) orders.push_back(std::move(*row));
  } else {
    const char* cls = type <= 6 ? "BOCustomerOrderLine" : type == 8 ? "BOPurchaseOrder" : type == 10 ? "BOManufacturingOrder"
                                                      : type == 12 ? "BODistributionOrder" : "BOSupplyOrder";
    const qint64 end = s.now + Horizon(a, l);
    auto add = [&](int32_t id) {
      std::optional<Row> row = plan.Read(id, &plan.Class(cls));
      if (!row) return;
      const qint64 due = DateOf(*row, "dueDate").value_or(0);
      if (due >= s.now && due <= end) orders.push_back(std::move(*row));
    };
    if (type == 2 || type == 5) {
      std::set<int32_t> lines;
      for (int32_t id : plan.Find("BOCustomerOrderLine", "shipToCustomerP", object)) lines.insert(id);
      for (int32_t order : plan.Find("BOCustomerOrder", "sellToCustomerP", object))
        for (int32_t id : plan.Find("BOCustomerOrderLine", "customerOrderP", order)) lines.insert(id);
      for (int32_t id : lines) add(id);
    } else {
      for (int32_t item : planning::ValueItems(plan, object))
        for (int32_t id : plan.Find(cls, "warehouseItemP", item)) add(id);
    }
  }
  const ClassDef& supply = plan.Class("BOSupplyOrder");
  const qint64 source = Int(a, l.limit);
  std::vector<int32_t> concerned;
  for (const Row& o : orders) {
    const qint64 due = DateOf(o, "dueDate").value_or(0);
    const qint64 planned = o.cls->IsA(&supply)
                               ? DateOf(o, "actualDate").value_or(DateOf(o, "plannedEndDate").value_or(due))
                               : DateOf(o, "plannedDate").value_or(DateOf(o, "actualDate").value_or(due));
    const qint64 lateness = planned - DateOf(o, basis).value_or(due);
    double limit = Real(a, l.threshold);
    if (source == kObjectUpperLimit) {
      const std::optional<Row> item = plan.Read(PlanView::Ref(o, "warehouseItemP"));
      limit = item ? double(PlanView::Int(*item, "acceptableLateness")) : 0.0;
    }
    if (Passes(double(lateness), limit, n.lower)) concerned.push_back(o.id);
  }
  return Finding(std::move(concerned));
}

// The limit of a warehouse item's quantity: the value given, its safety
// stock or its max level.
double QuantityLimit(PlanView& plan, const Args& a, const Layout& l, int32_t item) {
  const qint64 source = l.limit >= 0 ? Int(a, l.limit) : kGivenLimit;
  if (source == kGivenLimit) return Real(a, l.threshold);
  const std::optional<Row> row = plan.Read(item);
  return row ? PlanView::Dbl(*row, source == kSafetyStockLimit ? "safetyStock" : "maxLevel") : 0.0;
}

// The warehouse items whose daily figure passes the limit on some day of the horizon.
SignalReading ReadItemDays(SignalScene& s, const Named& n, const Args& a) {
  PlanView plan(*s.plan);
  const Layout& l = n.kind->layout;
  const Family family = n.kind->family;
  std::vector<int32_t> concerned;
  for (const planning::ItemProjection& p : Projections(s, plan, a, l, planning::kPlannedDates, family == Family::Atp)) {
    const double limit = QuantityLimit(plan, a, l, p.warehouseItem);
    double cumulative = p.before.atp;
    bool unconstrained = cumulative < 0;
    for (const planning::DayFigures& d : p.days) {
      bool hit = false;
      if (family == Family::Inventory) {
        hit = Passes(d.inventory, limit, n.lower);
      } else if (family == Family::Coverage) {
        // -1: the inventory covers all later demand, above any limit.
        hit = d.coverage < 0 ? !n.lower : Passes(d.coverage, limit, n.lower);
      } else {
        unconstrained = unconstrained || d.atp < 0;
        cumulative += d.atp;
        hit = !unconstrained && Passes(cumulative, limit, n.lower);
      }
      if (hit) {
        concerned.push_back(p.warehouseItem);
        break;
      }
    }
  }
  return Finding(std::move(concerned));
}

SignalReading ReadEndInventory(SignalScene& s, const Named& n, const Args& a) {
  PlanView plan(*s.plan);
  std::vector<int32_t> concerned;
  for (const planning::ItemProjection& p : Projections(s, plan, a, n.kind->layout)) {
    const std::optional<Row> item = plan.Read(p.warehouseItem);
    if (!p.days.empty() && item && p.days.back().inventory < PlanView::Dbl(*item, "safetyStock"))
      concerned.push_back(p.warehouseItem);
  }
  return Finding(std::move(concerned));
}

// Monday 1970-01-05, where weeks start.
constexpr qint64 kFirstMonday = 4 * kDay;

qint64 WeekOf(qint64 dayStart) {
  const qint64 since = dayStart - kFirstMonday;
  return since >= 0 ? since / (7 * kDay) : -((-since + 7 * kDay - 1) / (7 * kDay));
}

// A week (Monday to Sunday) of the horizon whose customer order lines are
// more than its forecasts, by due dates.
SignalReading ReadDemandOverForecast(SignalScene& s, const Named& n, const Args& a) {
  PlanView plan(*s.plan);
  std::vector<int32_t> concerned;
  for (const planning::ItemProjection& p : Projections(s, plan, a, n.kind->layout, planning::kDueDates)) {
    std::map<qint64, std::pair<double, double>> weeks;  // lines, forecast
    for (size_t d = 0; d < p.days.size(); ++d) {
      auto& week = weeks[WeekOf(planning::DayStart(s.now) + qint64(d) * kDay)];
      week.first += p.days[d].figure[planning::kCustomerOrderLines];
      week.second += p.days[d].figure[planning::kOriginalForecast];
    }
    if (std::any_of(weeks.begin(), weeks.end(), [](const auto& w) { return w.second.first > w.second.second; }))
      concerned.push_back(p.warehouseItem);
  }
  return Finding(std::move(concerned));
}

// The bucket a day falls in.
qint64 BucketOf(qint64 dayStart, qint64 bucketType) {
  const QDate date = QDateTime::fromSecsSinceEpoch(dayStart, QTimeZone::utc()).date();
  switch (bucketType) {
    case kWeekBucket: return WeekOf(dayStart);
    case kMonthBucket: return date.year() * 12 + date.month();
    case kYearBucket: return date.year();
    default: return dayStart / kDay;
  }
}

// A fresh transaction over the plan for the answers of the services the
// readings reuse; it is never committed.
std::shared_ptr<ReadWriteTransaction> Scratch(SignalScene& s) {
  auto reader = std::make_shared<Session>();
  reader->database = s.database;
  reader->userName = QStringLiteral("signals");
  return std::make_shared<ReadWriteTransaction>(s.plan, std::move(reader), QStringLiteral("signal reading"), 0, false);
}

// The cumulative cash balance of the site or site group at the end of each bucket.
SignalReading ReadBalance(SignalScene& s, const Named& n, const Args& a) {
  const Layout& l = n.kind->layout;
  const auto scratch = Scratch(s);
  PlanView plan(*scratch);
  planning::CashFlowRequest request{s.now, s.now + std::max<qint64>(Horizon(a, l), 1), {Object(a, l)}};
  const int32_t answer = planning::DailyCashFlow(plan, request);
  std::map<qint64, double> balances;  // at the end of each bucket
  double balance = 0;
  std::vector<Row> days;
  for (int32_t id : plan.Find("BOPAEDailyCashFlowData", "PAEDailyCashFlowP", answer))
    if (std::optional<Row> row = plan.Read(id)) days.push_back(std::move(*row));
  std::sort(days.begin(), days.end(), [](const Row& x, const Row& y) {
    return PlanView::Int(x, "startDate") < PlanView::Int(y, "startDate");
  });
  for (const Row& d : days) {
    balance += PlanView::Dbl(d, "incomingSales") + PlanView::Dbl(d, "incomingForecastedSales") +
               PlanView::Dbl(d, "incomingTransfer") - PlanView::Dbl(d, "outgoingOperationCost") -
               PlanView::Dbl(d, "outgoingPurchase") - PlanView::Dbl(d, "outgoingTransfer");
    balances[BucketOf(PlanView::Int(d, "startDate"), Int(a, l.bucket))] = balance;
  }
  const double limit = Real(a, l.threshold);
  const bool hit = std::any_of(balances.begin(), balances.end(), [&](const auto& b) { return Passes(b.second, limit, n.lower); });
  return Finding(hit ? std::vector<int32_t>{Object(a, l)} : std::vector<int32_t>{});
}

// The inventory, work in process or in transit of the object's warehouse
// items at standard cost, on some day of the horizon.
SignalReading ReadValue(SignalScene& s, const Named& n, const Args& a) {
  PlanView plan(*s.plan);
  const Layout& l = n.kind->layout;
  std::vector<double> values;
  for (const planning::ItemProjection& p : Projections(s, plan, a, l)) {
    values.resize(std::max(values.size(), p.days.size()), 0.0);
    for (size_t d = 0; d < p.days.size(); ++d) {
      const planning::DayFigures& f = p.days[d];
      const double quantity = n.kind->type == 20 ? f.inventory : n.kind->type == 21 ? f.wip : f.inTransit;
      values[d] += quantity * p.standardCost;
    }
  }
  const double limit = Real(a, l.threshold);
  const bool hit = std::any_of(values.begin(), values.end(), [&](double v) { return Passes(v, limit, n.lower); });
  return Finding(hit ? std::vector<int32_t>{Object(a, l)} : std::vector<int32_t>{});
}

size_t HorizonDays(SignalScene& s, qint64 horizon) {
  return planning::ProjectionRange{s.now, s.now + horizon}.Days();
}

// Each production resource's work over its available time per bucket.
SignalReading ReadProductionLoad(SignalScene& s, const Named& n, const Args& a) {
  PlanView plan(*s.plan);
  const Layout& l = n.kind->layout;
  const std::vector<int32_t> resources =
      planning::ProductionResourcesOf(plan, {Object(a, l)}).value_or(std::vector<int32_t>{});
  const qint64 first = planning::DayStart(s.now);
  const size_t days = HorizonDays(s, Horizon(a, l));
  const double limit = Real(a, l.threshold);
  std::vector<int32_t> concerned;
  for (const auto& [id, load] : planning::DailyLoads(plan, resources, planning::kFiniteCapacityMode, first, days)) {
    std::map<qint64, std::pair<double, double>> buckets;  // work, available
    for (size_t d = 0; d < days; ++d) {
      auto& b = buckets[BucketOf(first + qint64(d) * kDay, Int(a, l.bucket))];
      b.first += load.work[d];
      b.second += load.available[d];
    }
    if (std::any_of(buckets.begin(), buckets.end(), [&](const auto& b) {
          return b.second.second > 0 && Passes(b.second.first / b.second.second, limit, n.lower);
        }))
      concerned.push_back(id);
  }
  return Finding(std::move(concerned));
}

// The members of a group and of the groups below it, each group visited once.
std::vector<int32_t> GroupTreeMembers(PlanView& plan, int32_t group, const char* groupClass, const char* parentField,
                                      const char* memberClass, const char* memberField) {
  std::vector<int32_t> members;
  std::set<int32_t> seen;
  std::vector<int32_t> groups{group};
  while (!groups.empty()) {
    const int32_t g = groups.back();
    groups.pop_back();
    if (!seen.insert(g).second) continue;
    for (int32_t id : plan.Find(memberClass, memberField, g)) members.push_back(id);
    for (int32_t child : plan.Find(groupClass, parentField, g)) groups.push_back(child);
  }
  return members;
}

// The storage or transport resources of the object: itself, a group's
// members of the kind (with its child groups'), a site's or site group's.
std::vector<int32_t> CapacityResourcesFor(PlanView& plan, int32_t object, bool transport) {
  const char* kind = transport ? "BOTransportResource" : "BOStorageResource";
  if (plan.IsA(object, kind)) return {object};
  std::vector<int32_t> out;
  if (plan.IsA(object, "BOResourceGroup")) {
    const auto members =
        GroupTreeMembers(plan, object, "BOResourceGroup", "resourceGroupParentP", "BOResource", "resourceGroupP");
    for (int32_t id : members)
      if (plan.IsA(id, kind)) out.push_back(id);
    return out;
  }
  std::vector<int32_t> sites;
  if (plan.IsA(object, "BOSiteGroup"))
    sites = GroupTreeMembers(plan, object, "BOSiteGroup", "siteGroupParentP", "BOSite", "siteGroupP");
  else if (plan.IsA(object, "BOSite"))
    sites.push_back(object);
  if (sites.empty()) return out;
  planning::CapacityLoadRequest request;
  request.transport = transport;
  request.objects = sites;
  return planning::CapacityResourcesOf(plan, request).resources;
}

// The daily use of storage or transport resources against their total or
// their minimum-cost capacity.
SignalReading ReadCapacityLoad(SignalScene& s, const Named& n, const Args& a) {
  const Layout& l = n.kind->layout;
  const bool transport = n.kind->type >= 26;
  const auto scratch = Scratch(s);
  PlanView plan(*scratch);
  planning::CapacityLoadRequest request;
  request.transport = transport;
  request.start = s.now;
  request.end = s.now + std::max<qint64>(Horizon(a, l), 1);
  request.objects = CapacityResourcesFor(plan, Object(a, l), transport);
  if (request.objects.empty() || planning::CapacityLoadFault(plan, request) != 0) return {};
  const int32_t answer = planning::CapacityResourceUtilization(plan, request);
  const bool overMinCost = n.kind->family == Family::OverMinCost;
  const double limit = overMinCost ? 0.0 : Real(a, l.threshold);
  std::vector<int32_t> concerned;
  for (int32_t resourceRow : plan.Find("BOPAECapacityResource", "PAECapacityRscUtilizationP", answer)) {
    const std::optional<Row> resource = plan.Read(resourceRow);
    if (!resource) continue;
    for (int32_t id : plan.Find("BOPAECapacityUtilData", "PAECapacityResourceP", resourceRow)) {
      const std::optional<Row> day = plan.Read(id);
      if (!day) continue;
      const double used = PlanView::Dbl(*day, "totalCapacityUsed");
      // A negative capacity is infinite: never passed.
      const double capacity = PlanView::Dbl(*day, overMinCost ? "minCostCapacityAvailable" : "totalCapacityAvailable");
      const bool hit = overMinCost ? capacity >= 0 && used > capacity
                                   : capacity > 0 && Passes(used / capacity, limit, n.lower);
      if (hit) {
        concerned.push_back(PlanView::Ref(*resource, "capacityResourceP"));
        break;
      }
    }
  }
  return Finding(std::move(concerned));
}

// The engine's last run (its start, seconds since 1970) after the signal was made.
SignalReading ReadEngineRun(SignalScene& s, const Named& n, const Args&) {
  PlanView plan(*s.plan);
  const std::optional<double> run = plan.Parameter(std::string_view(n.kind->key).starts_with("mrp") ? 4794 : 4113);
  SignalReading r;
  if (!run) return r;
  r.raised = qint64(*run) > s.created;
  r.figure = qint64(*run);
  return r;
}

// The warehouse items with a recommendation dated within the horizon.
SignalReading ReadRecommendations(SignalScene& s, const Named& n, const Args& a) {
  PlanView plan(*s.plan);
  const Layout& l = n.kind->layout;
  const qint64 end = s.now + Horizon(a, l);
  std::vector<int32_t> concerned;
  for (int32_t item : planning::ValueItems(plan, Object(a, l)))
    for (int32_t id : plan.Find("BORecommendation", "warehouseItemP", item)) {
      const std::optional<Row> rcm = plan.Read(id);
      const std::optional<qint64> date = rcm ? DateOf(*rcm, "rcmDate") : std::nullopt;
      if (date && *date >= s.now && *date <= end) {
        concerned.push_back(item);
        break;
      }
    }
  return Finding(std::move(concerned));
}

SignalReading Read(SignalScene& s, const Named& n, const Args& a) {
  switch (n.kind->family) {
    case Family::Lateness: return ReadLateness(s, n, a);
    case Family::Inventory:
    case Family::Coverage:
    case Family::Atp: return ReadItemDays(s, n, a);
    case Family::EndInventory: return ReadEndInventory(s, n, a);
    case Family::DemandOverForecast: return ReadDemandOverForecast(s, n, a);
    case Family::Balance: return ReadBalance(s, n, a);
    case Family::Value: return ReadValue(s, n, a);
    case Family::ProductionLoad: return ReadProductionLoad(s, n, a);
    case Family::OverMinCost:
    case Family::TotalLoad: return ReadCapacityLoad(s, n, a);
    case Family::EngineRun: return ReadEngineRun(s, n, a);
    case Family::Recommendation: return ReadRecommendations(s, n, a);
  }
  return {};
}

QStringList Watched(Family family) {
  const QStringList parameters{QStringLiteral("BOParameter")};
  switch (family) {
    case Family::Lateness: return parameters + QStringList{QStringLiteral("BOOrder"), QStringLiteral("BOWarehouseItem")};
    case Family::EngineRun: return parameters;
    case Family::Recommendation: return parameters + QStringList{QStringLiteral("BORecommendation")};
    default: return {};  // the projections and loads read much of the plan
  }
}

std::vector<ArgumentDef> ArgumentsOf(const Kind& k) {
  std::vector<ArgumentDef> out(size_t(k.layout.Count()));
  const Layout& l = k.layout;
  const auto set = [&](int at, const char* name, int32_t type) {
    if (at >= 0) out[size_t(at)] = {QString::fromLatin1(name), true, type, false};
  };
  set(l.horizon, "Horizon", OA_TYPE_DURATION);
  set(l.limit, "Limit source", OA_TYPE_INTEGER);
  set(l.threshold, "Threshold", k.family == Family::Lateness ? OA_TYPE_DURATION : OA_TYPE_DOUBLE);
  set(l.object, "Object", OA_TYPE_REFERENCE);
  set(l.bucket, "Bucket type", OA_TYPE_INTEGER);
  out.push_back({QStringLiteral("Comment"), false, OA_TYPE_STRING, false});
  out.push_back({QStringLiteral("Priority"), true, OA_TYPE_INTEGER, false});
  return out;
}

// The demo's signals on the count of a class's objects.
std::vector<SignalDef> DemoSignals() {
  const std::vector<ArgumentDef> arguments = {{QStringLiteral("Class"), true, OA_TYPE_STRING, false},
                                              {QStringLiteral("Threshold"), true, OA_TYPE_INTEGER, false}};
  const auto count = [](bool above) {
    return [above](SignalScene& s, const Args& a) {
      SignalReading r;
      const ClassDef* cls = s.database->Meta()->Class(a[0].toString());
      if (!cls) return r;
      const qint64 objects = qint64(s.plan->Extent(*cls).size());
      r.figure = objects;
      r.raised = above ? objects > a[1].toLongLong() : objects < a[1].toLongLong();
      return r;
    };
  };
  const auto check = [](Transaction&, const Args& a) {
    return std::any_of(a.begin(), a.end(), [](const QVariant& v) { return v.isNull(); }) ? int32_t(kSignalArgumentMissing) : 0;
  };
  const auto watched = [](const Args& a) { return QStringList{a[0].toString()}; };
  return {{QStringLiteral("Demo: object count above"), arguments, check, count(true), watched},
          {QStringLiteral("Demo: object count below"), arguments, check, count(false), watched}};
}

std::vector<SignalDef> MakeSignals() {
  std::vector<SignalDef> defs = DemoSignals();
  for (const Kind& k : Kinds()) {
    const auto add = [&](const QString& name, bool lower) {
      const Named n{&k, lower};
      defs.push_back({name, ArgumentsOf(k), [n](Transaction& t, const Args& a) { return Check(n, t, a); },
                      [n](SignalScene& s, const Args& a) { return Read(s, n, a); },
                      [family = k.family](const Args&) { return Watched(family); }});
    };
    const QString key = QString::fromLatin1(k.key);
    if (!k.suffixed) {
      add(key, false);
      continue;
    }
    const bool lateness = k.family == Family::Lateness;
    add(key + (lateness ? QStringLiteral(" early") : QStringLiteral(" below")), true);
    add(key + (lateness ? QStringLiteral(" late") : QStringLiteral(" above")), false);
  }
  return defs;
}

}  // namespace

const std::vector<SignalDef>& SignalDefs() {
  static const std::vector<SignalDef> defs = MakeSignals();
  return defs;
}

const SignalDef* FindSignalDef(QStringView name) {
  for (const SignalDef& s : SignalDefs())
    if (s.name == name) return &s;
  return nullptr;
}

// Instances ------------------------------------------------------------------------

namespace {

QString ArgumentsText(const Args& a) {
  QJsonArray list;
  for (const QVariant& v : a) list.append(QJsonValue::fromVariant(v));
  return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

Args ArgumentsFrom(const SignalDef& def, const QString& text) {
  const QJsonArray list = QJsonDocument::fromJson(text.toUtf8()).array();
  Args out(def.arguments.size());
  for (size_t i = 0; i < out.size() && i < size_t(list.size()); ++i) {
    const QJsonValue v = list.at(qsizetype(i));
    if (v.isNull() || v.isUndefined()) continue;
    switch (def.arguments[i].type) {
      case OA_TYPE_STRING: out[i] = v.toString(); break;
      case OA_TYPE_DOUBLE:
      case OA_TYPE_CURRENCY: out[i] = v.toDouble(); break;
      default: out[i] = qint64(v.toDouble()); break;
    }
  }
  return out;
}

// Without an on-hand update the reading follows the clock, which no commit tells.
qint64 Now(Transaction& plan, ReadSet* reads = nullptr) {
  PlanView view(plan);
  if (const std::optional<qint64> update = view.LastOnHandUpdate()) return *update;
  if (reads) reads->everyCommit = true;
  return QDateTime::currentSecsSinceEpoch();
}

const ClassDef& ClassOf(Database& db, const char* name) {
  const ClassDef* cls = db.Meta()->Class(QString::fromLatin1(name));
  if (!cls) throw StorageError(std::string("the schema has no class ") + name);
  return *cls;
}

// Writes a row of a class the clients may not write, straight into the store.
void WriteRow(Database& db, const ClassDef& cls, int32_t id, std::initializer_list<std::pair<const char*, QVariant>> values) {
  std::vector<QVariant> row(cls.fields.size());
  for (size_t i = 0; i < cls.fields.size(); ++i)
    row[i] = cls.fields[i]->holdsClassId ? QVariant(qint64(cls.id)) : cls.fields[i]->defaultValue;
  for (const auto& [name, value] : values) row[size_t(cls.FieldIndex(cls.Field(QString::fromLatin1(name))))] = value;
  PackedStore packed;
  Storage& store = db.Store();
  if (const std::optional<qint64> version = store.Version(cls, id))
    store.Update(cls, PackedRow(id, PackedValues(packed, row)), *version + 1, *version, ~uint64_t(0));
  else
    store.Insert(cls, PackedRow(id, PackedValues(packed, row)), 1);
}

template <class F>
void InStore(Database& db, F&& body) {
  Storage& store = db.Store();
  store.Begin();
  try {
    body();
    store.Commit();
  } catch (...) {
    store.Rollback();
    throw;
  }
}

enum : qint64 { kActiveState = 1, kSuspendedState = 2 };

std::vector<std::shared_ptr<Signal>> ReadSignals(const std::shared_ptr<Database>& db) {
  std::vector<std::shared_ptr<Signal>> out;
  const ClassDef* cls = db->Meta()->Class(u"SIGInstance");
  if (!cls) return out;
  const ClassDef& result = ClassOf(*db, "SIGResult");
  Storage& store = db->Store();
  for (const Row& row : store.ReadMany(*cls, store.Extent(*cls))) {
    const SignalDef* def = FindSignalDef(PlanView::Get(row, "name").toString());
    if (!def) continue;  // a signal this server no longer knows stays stored
    StoredSignal s;
    s.id = row.id;
    s.owner = PlanView::Get(row, "owner").toString();
    s.arguments = ArgumentsFrom(*def, PlanView::Get(row, "arguments").toString());
    s.interval = int32_t(PlanView::Int(row, "interval", Signal::kDefaultInterval));
    s.suspended = PlanView::Int(row, "state", kActiveState) == kSuspendedState;
    s.raised = PlanView::Int(row, "raised") != 0;
    s.created = PlanView::Int(row, "createdDate");
    for (int32_t id : store.FindByField(result, *result.Field(u"SIGInstanceP"), qint64(row.id), false))
      if (const std::optional<Row> r = store.Read(id, &result)) s.results.push_back(PlanView::Ref(*r, "boP"));
    std::sort(s.results.begin(), s.results.end());
    out.push_back(std::make_shared<Signal>(*def, std::move(s), db));
    // Signals loaded as data get their id as the others have it.
    if (PlanView::Int(row, "signalID", -1) != row.id) out.back()->Store(false);
  }
  return out;
}

}  // namespace

Signal::Signal(const SignalDef& def, StoredSignal stored, std::weak_ptr<Database> database)
    : m_def(def), m_stored(std::move(stored)), m_database(std::move(database)), m_objects(m_stored.results) {
  if (m_stored.interval <= 0 || m_stored.interval == OA_INVALID_DURATION) m_stored.interval = kDefaultInterval;
}

void Signal::SetInterval(int32_t seconds) {
  if (seconds <= 0 || seconds == OA_INVALID_DURATION || seconds == m_stored.interval) return;
  m_stored.interval = seconds;
  Store(false);
}

void Signal::SetSuspended(bool suspended) {
  if (suspended == m_stored.suspended) return;
  m_stored.suspended = suspended;
  Store(false);
}

void Signal::Store(bool withResults) {
  const std::shared_ptr<Database> db = m_database.lock();
  if (!db || m_deleted || db->Closed()) return;
  const ClassDef& instance = ClassOf(*db, "SIGInstance");
  const ClassDef& result = ClassOf(*db, "SIGResult");
  InStore(*db, [&] {
    WriteRow(*db, instance, m_stored.id,
             {{"signalID", qint64(m_stored.id)},
              {"name", m_def.name},
              {"owner", m_stored.owner},
              {"interval", qint64(m_stored.interval)},
              {"state", m_stored.suspended ? kSuspendedState : kActiveState},
              {"raised", qint64(m_stored.raised ? 1 : 0)},
              {"createdDate", m_stored.created},
              {"arguments", ArgumentsText(m_stored.arguments)}});
    if (!withResults) return;
    Storage& store = db->Store();
    for (int32_t id : store.FindByField(result, *result.Field(u"SIGInstanceP"), qint64(m_stored.id), false)) store.Remove(id);
    for (int32_t object : m_objects)
      WriteRow(*db, result, db->NewId(), {{"SIGInstanceP", qint64(m_stored.id)}, {"boP", qint64(object)}});
  });
}

void Signal::Evaluate() {
  const std::shared_ptr<Database> db = m_database.lock();
  if (!db || m_deleted || db->Closed()) return;
  SignalScene scene{db, std::make_shared<RootTransaction>(db, QStringLiteral("Root")), 0, m_stored.created};
  m_reads.reset();
  ReadSet reads;
  SignalReading r;
  {
    const NotingReads noting(*db, reads);
    scene.now = Now(*scene.plan, &reads);
    r = m_def.read(scene, m_stored.arguments);
  }
  m_reads = std::move(reads);
  if (!r.raised) {
    r.objects.clear();
    r.figure = QVariant();
  }
  const bool was = m_stored.raised;
  const bool changed = r.objects != m_objects || r.figure != m_figure;
  m_objects = std::move(r.objects);
  m_figure = r.figure;
  m_stored.raised = r.raised;
  if (changed || was != r.raised) Store(true);
  if (r.raised && !was)
    Post(kSignalRaisedEvent);
  else if (was && (changed || !r.raised))
    Post(kSignalChangedEvent);
}

bool Signal::Watches(const Database& db, const std::vector<const ClassDef*>& touched) const {
  if (!m_def.watched) return true;
  const QStringList names = m_def.watched(m_stored.arguments);
  return names.isEmpty() || std::any_of(names.begin(), names.end(), [&](const QString& name) {
           const ClassDef* watched = db.Meta()->Class(name);
           return watched &&
                  std::any_of(touched.begin(), touched.end(), [&](const ClassDef* c) { return c->IsA(watched); });
         });
}

void Signal::SeeCommit(const std::vector<const ClassDef*>& touched, const ChangeSet& changes) {
  const std::shared_ptr<Database> db = m_database.lock();
  if (!db || m_deleted || m_stored.suspended) return;
  if (!Watches(*db, touched)) return;
  // The same reads would give the same answer.
  if (m_reads && !m_reads->TouchedBy(changes)) return;
  try {
    Evaluate();
  } catch (const std::exception&) {
    // The commit stands; the next check reads the figure again.
  }
}

void Signal::SeeOtherWrites(const OtherObjects& others) {
  const std::shared_ptr<Database> db = m_database.lock();
  if (!db || m_deleted || m_stored.suspended || others.Empty()) return;
  // An object whose class is not known may be of any class.
  const bool anyClass = others.whole || std::any_of(others.objects.begin(), others.objects.end(),
                                                    [](const auto& o) { return !o.second; });
  if (!anyClass) {
    std::vector<const ClassDef*> touched;
    for (const auto& [id, cls] : others.objects)
      if (std::find(touched.begin(), touched.end(), cls) == touched.end()) touched.push_back(cls);
    if (!Watches(*db, touched)) return;
  }
  if (m_reads && !m_reads->TouchedBy(others)) return;
  try {
    Evaluate();
  } catch (const std::exception&) {
    // The next check reads the figure again.
  }
}

void Signal::Delete() {
  const std::shared_ptr<Database> db = m_database.lock();
  if (m_deleted) return;
  m_deleted = true;
  if (!db || db->Closed()) return;
  const ClassDef& result = ClassOf(*db, "SIGResult");
  InStore(*db, [&] {
    Storage& store = db->Store();
    for (int32_t id : store.FindByField(result, *result.Field(u"SIGInstanceP"), qint64(m_stored.id), false)) store.Remove(id);
    store.Remove(m_stored.id);
  });
  std::erase_if(db->signalInstances, [&](const std::shared_ptr<Signal>& s) { return s.get() == this; });
}

void Signal::Post(int32_t code) {
  const std::shared_ptr<Database> db = m_database.lock();
  if (!m_sendsEvent || !db) return;
  for (const std::shared_ptr<Session>& session : db->Sessions())
    if (!session->ended && session->eventHandle != OA_NULL_HANDLE &&
        session->userName.compare(m_stored.owner, Qt::CaseInsensitive) == 0)
      EmbeddedServer::Instance().Events().Post(session->eventHandle, ovapievServerEvent, code,
                                               {QString::number(m_stored.id)});
}

const std::vector<std::shared_ptr<Signal>>& DatabaseSignals(const std::shared_ptr<Database>& database) {
  if (!database->signalsRead) {
    database->signalsRead = true;
    database->signalInstances = ReadSignals(database);
    for (const std::shared_ptr<Signal>& signal : std::vector(database->signalInstances)) {
      if (signal->Suspended()) continue;
      try {
        signal->Evaluate();
      } catch (const std::exception&) {
        // Read again at its next check.
      }
      WatchSignal(signal);
    }
  }
  return database->signalInstances;
}

std::vector<std::shared_ptr<Signal>> SignalsOf(const Session& session) {
  std::vector<std::shared_ptr<Signal>> out;
  for (const std::shared_ptr<Signal>& signal : DatabaseSignals(session.database))
    if (signal->OwnerName().compare(session.userName, Qt::CaseInsensitive) == 0) out.push_back(signal);
  return out;
}

int32_t InstanciateSignal(const std::shared_ptr<Session>& session, const SignalDef& def,
                          const std::vector<ArgumentValue>& given, int32_t interval, std::shared_ptr<Signal>& made) {
  const ClassDef* instance = session->database->Meta()->Class(u"SIGInstance");
  if (!instance || session->readOnly || session->ClassAccess(*instance, true) != 1) return kSignalReadOnly;
  Args arguments(def.arguments.size());
  for (size_t i = 0; i < given.size() && i < arguments.size(); ++i) arguments[i] = given[i].value;
  for (size_t i = 0; i < arguments.size(); ++i)
    if (def.arguments[i].mandatory && arguments[i].isNull()) return kSignalArgumentMissing;
  auto root = std::make_shared<RootTransaction>(session->database, QStringLiteral("Root"));
  if (def.check)
    if (const int32_t refusal = def.check(*root, arguments); refusal != 0) return refusal;
  DatabaseSignals(session->database);
  StoredSignal stored;
  stored.id = session->database->NewId();
  stored.owner = session->userName;
  stored.arguments = std::move(arguments);
  stored.interval = interval;
  stored.created = QDateTime::currentSecsSinceEpoch();
  made = std::make_shared<Signal>(def, std::move(stored), session->database);
  made->Store(false);
  session->database->signalInstances.push_back(made);
  WatchSignal(made);
  return 0;
}

void SignalsSeeCommit(Database& database, const std::vector<const ClassDef*>& touched, const ChangeSet& changes) {
  if (!database.signalsRead) return;
  for (const std::shared_ptr<Signal>& signal : std::vector(database.signalInstances)) signal->SeeCommit(touched, changes);
}

void SignalsSeeOtherWrites(Database& database, const OtherObjects& others) {
  if (!database.signalsRead) return;
  for (const std::shared_ptr<Signal>& signal : std::vector(database.signalInstances)) signal->SeeOtherWrites(others);
}

// Watching ----------------------------------------------------------------------------

namespace {

// Wakes at the earliest time a watched signal is due. Lives for the process.
class SignalWatch {
 public:
  void Add(const std::shared_ptr<Signal>& signal) {
    {
      std::lock_guard lock(m_mutex);
      const Clock::time_point due = Clock::now() + std::chrono::seconds(signal->Interval());
      auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.signal.lock() == signal; });
      if (it != m_entries.end())
        it->due = due;
      else
        m_entries.push_back({signal, due});
      if (!m_thread.joinable()) m_thread = std::thread([this] { Loop(); });
    }
    m_wake.notify_all();
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    std::weak_ptr<Signal> signal;
    Clock::time_point due;
  };

  void Loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      Clock::time_point next = Clock::now() + std::chrono::hours(1);
      for (const Entry& e : m_entries) next = std::min(next, e.due);
      m_wake.wait_until(lock, next);
      std::vector<std::shared_ptr<Signal>> due;
      const Clock::time_point now = Clock::now();
      std::erase_if(m_entries, [](const Entry& e) { return e.signal.expired(); });
      for (const Entry& e : m_entries)
        if (e.due <= now)
          if (auto s = e.signal.lock()) due.push_back(s);
      lock.unlock();
      for (std::shared_ptr<Signal>& s : due) {
        {
          std::lock_guard server(EmbeddedServer::Instance().Mutex());
          try {
            if (!s->Deleted() && !s->Suspended() && EmbeddedServer::Instance().RunningHeld()) s->Evaluate();
          } catch (...) {
            // A database closed meanwhile: the next check tries again.
          }
          const Clock::time_point again = Clock::now() + std::chrono::seconds(s->Interval());
          std::lock_guard relock(m_mutex);
          for (Entry& e : m_entries)
            if (e.signal.lock() == s) e.due = again;
          // The signal may go with its database: under the server's lock.
          s.reset();
        }
      }
      lock.lock();
      std::erase_if(m_entries, [](const Entry& e) {
        const auto s = e.signal.lock();
        return !s || s->Deleted();
      });
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<Entry> m_entries;
  std::thread m_thread;
};

}  // namespace

void WatchSignal(const std::shared_ptr<Signal>& signal) {
  static auto* watch = new SignalWatch;  // its thread runs until the process ends
  watch->Add(signal);
}

}  // namespace orvane

// The distribution services.
//
// - "Distribution Analysis Metrics" and "BR: Create distribution process" are routines of `PlanningServices()`
//   (`DistributionServices()`), reading and writing through `PlanView` in the caller's transaction; their checks
//   record the reason (2700-2707) before the refusal 2080. The analysis takes each warehouse item's days from
//   `ProjectItem` (planned dates, without work in process or ATP: `ProjectionRange::withAtp`), so a node's average
//   inventory is the master plan's; flows are the distribution orders due in the horizon, and of the processes that
//   apply to a pair of warehouses one shows (the scope's own kind first). Answer classes 900-902, all `transient`;
//   value lists 305 (link type) and 306 (origin); rules below.
// - The distribution services (`server/planning/Distribution`): the scope is every warehouse item, an item's or a
//   planning group's members. A node's `averageInventoryQty` is the sum over its warehouse items in scope of the
//   mean, over the days of [Start, End), of the projection's end-of-day inventory (planned dates),
//   `averageTargetStockQty` the sum of their `safetyStock`, the values each times the item's `standardCost`. A
//   link's flow is the quantity of the distribution orders due in the horizon into a warehouse item in scope, from
//   the warehouse of their `warehouseItemDistributionOriginP` (value: times the receiving item's `standardCost`). A
//   process applies by `warehouseSupplyingP` and `warehouseReceivingP`: an item's own (`warehouseItemP`, origin 1)
//   only for its item and when the supplying warehouse holds the item too; a planning group's (origin 2) without a
//   scope, for an item whose warehouse item at the receiving warehouse is in one of its groups, for one of its
//   groups; a generic one (`isGeneric`, origin 3) without a scope or when the receiving warehouse holds an item in
//   scope. Of the processes of a pair, one shows: the scope's own kind first (without a scope generic before
//   group), then the lowest id; `linkType` 1 (value list 305) a process without orders, 2 orders without a process,
//   3 both; `averageWeight` is the process's `weight`, `isActive` whether it is above 0. Refusals record their
//   reason before 2080: 2700 dates, 2701 an object neither item nor planning group, 2702 a warehouse that is none,
//   2703 the same warehouse twice, 2704 no transport resource, 2705 argument 4 not in the receiving warehouse (a
//   group without a member there, another class), 2706 a negative supply time, 2707 an empty code or one another
//   sourcing process has.
// - `BODistributionProcess` has `warehouseSupplyingP`, `isGeneric`, `weight`, `transportResourceP` and the N-N
//   `planningWarehouseItemGroupPV`; `BOWarehouse.supplyingDistributionProcessPV` beside the receiving one.
//   `ReadWriteTransaction::Link` also takes a 1-N index of the member's class named from the master's side (the
//   master's reference to the member changes), so the client's `DestroyNNLink("sourcingProcessPV", process,
//   warehouse item)` clears the process's `warehouseItemP`.
// - Timings: bench/README.md, "bench_orvane_services: the distribution network".

#include "orvane/server/planning/Distribution.h"

#include <algorithm>
#include <map>
#include <set>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/Projection.h"
#include "orvane/server/planning/ReasonedRoutine.h"

namespace orvane::planning {

namespace {

enum : int32_t {
  kBadHorizon = 2700, kBadScope = 2701, kBadWarehouse = 2702, kSameWarehouse = 2703, kBadTransport = 2704,
  kLinkElsewhere = 2705, kNegativeSupplyTime = 2706, kBadCode = 2707
};

struct Held {
  int32_t warehouse = -1, item = -1, group = -1;
  double standardCost = 0, safetyStock = 0;
};

// The warehouse items the request covers, by id.
std::map<int32_t, Held> ItemsInScope(PlanView& plan, const DistributionRequest& request) {
  std::vector<int32_t> ids;
  if (!request.object)
    ids = plan.Extent("BOWarehouseItem");
  else if (plan.IsA(*request.object, "BOItem"))
    ids = plan.Find("BOWarehouseItem", "itemP", *request.object);
  else
    ids = plan.Find("BOWarehouseItem", "planningWarehouseItemGroupP", *request.object);
  std::map<int32_t, Held> out;
  for (int32_t id : ids) {
    const std::optional<Row> row = plan.Read(id);
    if (!row || PlanView::Ref(*row, "warehouseP") <= 0) continue;
    out[id] = {PlanView::Ref(*row, "warehouseP"), PlanView::Ref(*row, "itemP"),
               PlanView::Ref(*row, "planningWarehouseItemGroupP"), PlanView::Dbl(*row, "standardCost"),
               PlanView::Dbl(*row, "safetyStock")};
  }
  return out;
}

struct Process {
  int32_t id = -1;
  qint64 origin = 0;
  double weight = 0;
  int32_t transport = -1;
};

struct FlowPair {
  double quantity = 0, value = 0;
  bool flow = false;
  std::optional<Process> process;
};

// Which origin a pair's row shows when several processes apply: the
// request's own kind first.
int Rank(qint64 origin, const DistributionRequest& request, bool byItem) {
  static constexpr int kNone[] = {0, 9, 1, 0}, kItem[] = {0, 0, 1, 2}, kGroup[] = {0, 9, 0, 1};
  return (!request.object ? kNone : byItem ? kItem : kGroup)[origin];
}

QString CodeOf(PlanView& plan, int32_t id) {
  const std::optional<Row> row = plan.Read(id);
  return row ? PlanView::Get(*row, "code").toString() : QString();
}

}  // namespace

int32_t DistributionRequestFault(PlanView& plan, const DistributionRequest& request) {
  if (request.end <= request.start) return kBadHorizon;
  if (request.object && !plan.IsA(*request.object, "BOItem") &&
      !plan.IsA(*request.object, "BOPlanningWarehouseItemGroup"))
    return kBadScope;
  return 0;
}

int32_t DistributionAnalysis(PlanView& plan, const DistributionRequest& request) {
  const bool byItem = request.object && plan.IsA(*request.object, "BOItem");
  const std::map<int32_t, Held> items = ItemsInScope(plan, request);

  // Nodes: the warehouses' items averaged over the days' ends.
  struct Node {
    double quantity = 0, value = 0, target = 0, targetValue = 0;
  };
  std::map<int32_t, Node> nodes;
  std::map<int32_t, std::set<int32_t>> itemsOfWarehouse, groupsOfWarehouse;  // items and groups held, in scope
  const ProjectionRange range{request.start, request.end, kPlannedDates, false, false};
  const std::optional<qint64> update = plan.LastOnHandUpdate();
  for (const auto& [id, held] : items) {
    const ItemProjection p = ProjectItem(plan, id, range, update);
    double sum = 0;
    for (const DayFigures& d : p.days) sum += d.inventory;
    const double mean = sum / double(p.days.size());
    Node& n = nodes[held.warehouse];
    n.quantity += mean;
    n.value += mean * held.standardCost;
    n.target += held.safetyStock;
    n.targetValue += held.safetyStock * held.standardCost;
    itemsOfWarehouse[held.warehouse].insert(held.item);
    if (held.group > 0) groupsOfWarehouse[held.warehouse].insert(held.group);
  }

  // Links: the distribution orders due in the horizon into the items in scope...
  std::map<std::pair<int32_t, int32_t>, FlowPair> pairs;
  auto warehouseOf = [&](int32_t warehouseItem) {
    const auto it = items.find(warehouseItem);
    if (it != items.end()) return it->second.warehouse;
    const std::optional<Row> row = plan.Read(warehouseItem);
    return row ? PlanView::Ref(*row, "warehouseP") : -1;
  };
  for (const Row& order : plan.ReadExtent("BODistributionOrder")) {
    const qint64 due = PlanView::Int(order, "dueDate", request.end);
    const auto into = items.find(PlanView::Ref(order, "warehouseItemP"));
    if (due < request.start || due >= request.end || into == items.end()) continue;
    const int32_t from = warehouseOf(PlanView::Ref(order, "warehouseItemDistributionOriginP"));
    if (from <= 0 || from == into->second.warehouse) continue;
    FlowPair& pair = pairs[{from, into->second.warehouse}];
    const double quantity = PlanView::Dbl(order, "quantity");
    pair.flow = true;
    pair.quantity += quantity;
    pair.value += quantity * into->second.standardCost;
  }
  // ... and the distribution processes that apply to them.
  auto holds = [&](int32_t warehouse, int32_t item) {
    const auto it = itemsOfWarehouse.find(warehouse);
    return it != itemsOfWarehouse.end() && (item < 0 || it->second.count(item));
  };
  for (const Row& row : plan.ReadExtent("BODistributionProcess")) {
    const int32_t from = PlanView::Ref(row, "warehouseSupplyingP"), to = PlanView::Ref(row, "warehouseReceivingP");
    if (from <= 0 || to <= 0 || from == to) continue;
    std::vector<int32_t> groups;
    if (const FieldDef* index = row.cls->Field(u"planningWarehouseItemGroupPV"))
      groups = plan.Trn().LinkMembers(*index, row.id);
    const int32_t dedicated = PlanView::Ref(row, "warehouseItemP");
    bool applies = false;
    qint64 origin = 0;
    if (dedicated > 0) {
      // An item's own process: only for that item, held at both ends.
      origin = kItemOrigin;
      const auto it = items.find(dedicated);
      applies = byItem && it != items.end() && it->second.warehouse == to && holds(from, it->second.item);
    } else if (!groups.empty()) {
      origin = kGroupOrigin;
      if (!request.object) {
        applies = true;
      } else if (byItem) {
        const auto held = groupsOfWarehouse.find(to);
        applies = held != groupsOfWarehouse.end() &&
                  std::any_of(groups.begin(), groups.end(), [&](int32_t g) { return held->second.count(g); });
      } else {
        applies = std::find(groups.begin(), groups.end(), *request.object) != groups.end();
      }
    } else if (PlanView::Int(row, "isGeneric", 0) != 0) {
      origin = kGenericOrigin;
      applies = !request.object || holds(to, -1);
    }
    if (!applies) continue;
    const Process candidate{row.id, origin, PlanView::Dbl(row, "weight"), PlanView::Ref(row, "transportResourceP")};
    std::optional<Process>& chosen = pairs[{from, to}].process;
    if (!chosen || Rank(origin, request, byItem) < Rank(chosen->origin, request, byItem)) chosen = candidate;
  }

  const int32_t answer = plan.Create("BOPAEDistributionAnalysis",
                                     {{"objectP", request.object ? QVariant(qint64(*request.object)) : QVariant()},
                                      {"startDate", request.start},
                                      {"endDate", request.end}});
  std::map<int32_t, QString> codes;
  auto code = [&](int32_t warehouse) -> const QString& {
    auto [it, added] = codes.emplace(warehouse, QString());
    if (added) it->second = CodeOf(plan, warehouse);
    return it->second;
  };
  for (const auto& [warehouse, n] : nodes)
    plan.Create("BOPAEDistributionNode", {{"PAEDistributionAnalysisP", qint64(answer)},
                                          {"code", code(warehouse)},
                                          {"warehouseP", qint64(warehouse)},
                                          {"averageInventoryQty", n.quantity},
                                          {"averageInventoryValue", n.value},
                                          {"averageTargetStockQty", n.target},
                                          {"averageTargetStockValue", n.targetValue}});
  for (const auto& [ends, pair] : pairs) {
    const std::optional<Process>& p = pair.process;
    const qint64 type = p && pair.flow ? kProcessAndFlow : p ? kProcessOnly : kFlowOnly;
    plan.Create("BOPAEDistributionLink",
                {{"PAEDistributionAnalysisP", qint64(answer)},
                 {"code", code(ends.first) + QLatin1Char('/') + code(ends.second)},
                 {"srcWarehouseP", qint64(ends.first)},
                 {"dstWarehouseP", qint64(ends.second)},
                 {"totalFlowQty", pair.quantity},
                 {"totalFlowValue", pair.value},
                 {"averageWeight", p ? p->weight : 0.0},
                 {"linkType", type},
                 {"linkOrigin", p ? QVariant(p->origin) : QVariant()},
                 {"distributionProcessP", p ? QVariant(qint64(p->id)) : QVariant()},
                 {"isActive", qint64(p && p->weight > 0)},
                 {"transportResourceP", p && p->transport > 0 ? QVariant(qint64(p->transport)) : QVariant()}});
  }
  return answer;
}

int32_t NewDistributionProcessFault(PlanView& plan, const NewDistributionProcess& p) {
  if (!plan.IsA(p.supplying, "BOWarehouse") || !plan.IsA(p.receiving, "BOWarehouse")) return kBadWarehouse;
  if (p.supplying == p.receiving) return kSameWarehouse;
  if (p.transportResource && !plan.IsA(*p.transportResource, "BOTransportResource")) return kBadTransport;
  if (p.link) {
    std::vector<int32_t> inReceiving;
    if (plan.IsA(*p.link, "BOPlanningWarehouseItemGroup"))
      inReceiving = plan.Find("BOWarehouseItem", "planningWarehouseItemGroupP", *p.link);
    else if (plan.IsA(*p.link, "BOWarehouseItem"))
      inReceiving = {*p.link};
    const bool there = std::any_of(inReceiving.begin(), inReceiving.end(), [&](int32_t id) {
      const std::optional<Row> row = plan.Read(id);
      return row && PlanView::Ref(*row, "warehouseP") == p.receiving;
    });
    if (!there) return kLinkElsewhere;
  }
  if (p.supplyTime < 0) return kNegativeSupplyTime;
  const QString code = p.code.trimmed();
  const ClassDef& processes = plan.Class("BOSourcingProcess");
  if (code.isEmpty() || !plan.Trn().FindByField(processes, *processes.Field(u"code"), code).empty()) return kBadCode;
  return 0;
}

int32_t CreateDistributionProcess(PlanView& plan, const NewDistributionProcess& p) {
  const bool group = p.link && plan.IsA(*p.link, "BOPlanningWarehouseItemGroup");
  std::optional<int32_t> warehouseItem;
  if (p.link && !group) warehouseItem = *p.link;
  // The supplying warehouse's warehouse item of the same item, when it has one.
  QVariant from;
  if (warehouseItem)
    if (const std::optional<Row> row = plan.Read(*warehouseItem))
      for (int32_t id : plan.Find("BOWarehouseItem", "itemP", PlanView::Ref(*row, "itemP")))
        if (const std::optional<Row> other = plan.Read(id); other && PlanView::Ref(*other, "warehouseP") == p.supplying) {
          from = qint64(id);
          break;
        }
  const int32_t id = plan.Create(
      "BODistributionProcess",
      {{"code", p.code.trimmed()},
       {"warehouseSupplyingP", qint64(p.supplying)},
       {"warehouseReceivingP", qint64(p.receiving)},
       {"transportResourceP", p.transportResource ? QVariant(qint64(*p.transportResource)) : QVariant()},
       {"supplyTime", p.supplyTime},
       {"isGeneric", qint64(!p.link)},
       {"weight", 1.0},
       {"cost", 0.0},
       {"warehouseItemP", warehouseItem ? QVariant(qint64(*warehouseItem)) : QVariant()},
       {"fromWarehouseItemP", from}});
  if (group) {
    const int32_t status = plan.Writable().Link(id, QStringLiteral("planningWarehouseItemGroupPV"), *p.link, true);
    if (status != OA_OK) throw WriteRefused(status, QStringLiteral("the planning item group cannot be linked"));
  }
  return id;
}

namespace {

DistributionRequest AnalysisRequest(const std::vector<ArgumentValue>& a) {
  return {a[0].value.toLongLong(), a[1].value.toLongLong(), GivenId(a[2])};
}

NewDistributionProcess ProcessRequest(const std::vector<ArgumentValue>& a) {
  return {a[0].value.toString(), GivenId(a[1]), int32_t(a[2].value.toLongLong()), int32_t(a[3].value.toLongLong()),
          GivenId(a[4]), a[5].value.toLongLong()};
}

}  // namespace

std::vector<ServiceRoutine> DistributionServices() {
  return {ReasonedRoutine("Distribution Analysis Metrics",
                  {Argument("Start", OA_TYPE_DATE_TIME), Argument("End", OA_TYPE_DATE_TIME),
                   Argument("Item or planning item group", OA_TYPE_RECORD_ID, false)},
                  false, "Distribution network analysed.", AnalysisRequest, DistributionRequestFault,
                  DistributionAnalysis),
          ReasonedRoutine("BR: Create distribution process",
                  {Argument("Code", OA_TYPE_STRING), Argument("Transport resource", OA_TYPE_RECORD_ID, false),
                   Argument("Supplying warehouse", OA_TYPE_RECORD_ID), Argument("Receiving warehouse", OA_TYPE_RECORD_ID),
                   Argument("Planning item group or warehouse item", OA_TYPE_RECORD_ID, false),
                   Argument("Supply time", OA_TYPE_INTEGER)},
                  true, "Distribution process created.", ProcessRequest, NewDistributionProcessFault,
                  CreateDistributionProcess)};
}

}  // namespace orvane::planning

#pragma once
// The requirements engine over the stored plan: reads the plan into the
// computation's values (Mrp.h), chooses the items of a run, and writes each
// level's planned orders and recommendations into the caller's transaction.

#include <QtCore/QString>
#include <functional>
#include <map>
#include <vector>

#include "orvane/server/planning/Mrp.h"
#include "orvane/server/planning/PlanView.h"
#include "orvane/server/planning/Selection.h"

namespace orvane::planning {

struct RequirementsRequest {
  std::vector<QString> items;  // "-1": every item; one warehouse item; or criteria ids
  bool modifiedOnly = false;   // with "-1": the items flagged netChange only
  int firstLevel = 1, lastLevel = 0;  // 0: to the last level
  bool topDown = true, bottomUp = false;
  bool automaticFirming = true;
  int firmingDateType = 1;
  ItemCriteria criteria;
};

// Error codes of requirements runs.
enum : int32_t { kRequirementsCycle = kMrpCycle };

// The plan as the engine reads it.
struct RequirementsPlan {
  MrpInput input;
  std::vector<int> levels;  // low-level codes per item
  std::map<int32_t, int> indexOf;  // warehouse item id -> index
  struct Item {
    int32_t process = -1;
    const char* orderClass = nullptr;  // of the planned orders
    int32_t origin = -1;               // distribution: the origin warehouse item
    int32_t supplier = -1, shipFrom = -1;  // purchase: buy-from and ship-from suppliers
    double price = 0;                      // purchase: the process's cost
    qint64 storedLevel = 0;                // lowLevelCode as stored
    bool netChange = false;
    std::vector<std::pair<int, int32_t>> lineItems;  // per line: component index, its BOM item
    std::vector<std::pair<qint64, int32_t>> operations;  // standard operations: sequence number, id, in order
  };
  std::vector<Item> items;
  // The stored planned orders (status 1): dropped for the items planned, kept for the others.
  std::vector<std::pair<int32_t, MrpReceipt>> plannedOrders;
  // The open recommendations (id, item index): they go with the planned orders.
  std::vector<std::pair<int32_t, int>> openRecommendations;
  // The scenario's rows of the run's parameters (4794-4811), found before the run writes.
  std::map<int, std::vector<int32_t>> parameterRows;
};

// Reads the plan; none (error 2200 recorded) for a cycle in the bill of
// material. structureOnly: the items, their processes and levels only.
std::optional<RequirementsPlan> ReadRequirementsPlan(PlanView& plan, const RequirementsRequest& request,
                                                     bool structureOnly = false);
// Whether the request's items are there: "-1", a warehouse item or valid criteria.
bool ValidItems(PlanView& plan, const std::vector<QString>& items);
// The items a run plans, from the request's items, widened below (top-down)
// or above (bottom-up).
std::vector<bool> RunScope(PlanView& plan, const RequirementsPlan& p, const RequirementsRequest& request);

// Recommendation counts of a run, by action.
struct RequirementsCounts {
  std::map<int, qint64> byAction;
  qint64 items = 0, generated = 0, applied = 0;
};

// The planned orders and open recommendations of the items marked, with
// everything that refers to them (over and over), by the level they go at:
// an object goes with the first level that reaches it. Gathered before the
// run writes anything, so the searches see the plan alone.
std::map<int, std::vector<int32_t>> GatherPlannedOrders(PlanView& plan, const RequirementsPlan& p,
                                                        const std::vector<bool>& scope);
// Drops what was gathered for a level.
void ClearPlannedOrders(PlanView& plan, const std::vector<int32_t>& gathered);
// Clears the netChange flag of the items marked (written even where it is
// clear, so that the commit of the run's orders leaves them clear).
void ClearNetChange(PlanView& plan, const RequirementsPlan& p, const std::vector<bool>& items);
// Writes the items' low-level codes where they differ from the stored ones.
void WriteLowLevelCodes(PlanView& plan, const RequirementsPlan& p);
// Writes what the run made since index `from` of each list.
void WriteLevel(PlanView& plan, const RequirementsPlan& p, const MrpRun& run, size_t fromOrder, size_t fromRcm,
                RequirementsCounts& counts);
// Parameters 4794-4806 and 4809-4811 of the run (the scenario's rows of them).
void WriteRunParameters(PlanView& plan, const RequirementsPlan& p, qint64 started, qint64 seconds,
                        const RequirementsCounts& counts);

}  // namespace orvane::planning

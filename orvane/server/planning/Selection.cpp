/*
 * Turns a mixed list of criterion ids into warehouse items and, as a service, stores the result as
 * answer records. One table pairs the class of each kind of id with the item reference it is
 * compared with; ValidCriteria and SelectWarehouseItems both read it, so a new row extends the
 * check and the selection together. SelectionService runs the selection and writes a header with a
 * row per item, and does not validate the ids itself.
 */
#include "orvane/server/planning/Selection.h"

#include <algorithm>
#include <array>
#include <set>

namespace orvane::planning {

namespace {

// The kinds of criteria and the warehouse item's reference each one matches.
struct CriterionKind {
  const char* cls;
  const char* field;
};
constexpr std::array<CriterionKind, 4> kKinds{{{"BOBuyerPlanner", "buyerPlannerP"},
                                      {"BOProject", "projectP"},
                                      {"BOSite", "siteP"},
                                      {"BOPlanningWarehouseItemGroup", "planningWarehouseItemGroupP"}}};

bool TakesAll(const std::vector<int32_t>& ids) { return std::find(ids.begin(), ids.end(), -1) != ids.end(); }

}  // namespace

// An empty list is valid here, though SelectWarehouseItems then finds nothing.
bool ValidCriteria(PlanView& plan, const std::vector<int32_t>& ids) {
  return std::all_of(ids.begin(), ids.end(), [&](int32_t id) {
    return id == -1 || std::any_of(kKinds.begin(), kKinds.end(), [&](const CriterionKind& k) { return plan.IsA(id, k.cls); });
  });
}

std::vector<int32_t> SelectWarehouseItems(PlanView& plan, const ItemCriteria& criteria) {
  const bool all = TakesAll(criteria.ids);
  std::array<std::set<int32_t>, kKinds.size()> chosen;
  for (int32_t id : criteria.ids)
    for (size_t k = 0; k < kKinds.size(); ++k)
      if (plan.IsA(id, kKinds[k].cls)) chosen[k].insert(id);

  std::vector<std::pair<QString, int32_t>> found;
  for (int32_t id : plan.Extent("BOWarehouseItem")) {
    const std::optional<Row> row = plan.Read(id);
    if (!row) continue;
    const bool user = PlanView::Int(*row, "PVOUserControlled") != 0;
    if (user ? !criteria.userControlled : !criteria.nonUserControlled) continue;
    bool matches = all;
    if (!all) {
      // Ids of one kind are alternatives, and the intersection flag joins the kinds; kinds without
      // ids are skipped. With planners 5 and 6 and site 9, intersection keeps items of planner 5
      // or 6 that are also at site 9; otherwise one hit is enough.
      bool any = false, every = true, anyKind = false;
      for (size_t k = 0; k < kKinds.size(); ++k) {
        if (chosen[k].empty()) continue;
        anyKind = true;
        const bool hit = chosen[k].count(PlanView::Ref(*row, kKinds[k].field)) != 0;
        any = any || hit;
        every = every && hit;
      }
      matches = anyKind && (criteria.intersection ? every : any);
    }
    if (matches) found.emplace_back(PlanView::Get(*row, "code").toString(), id);
  }
  // Pairs sort by code, then by id, so items sharing a code keep a fixed order.
  std::sort(found.begin(), found.end());
  std::vector<int32_t> ids;
  ids.reserve(found.size());
  for (const auto& [code, id] : found) ids.push_back(id);
  return ids;
}

int32_t SelectionService(PlanView& plan, const ItemCriteria& criteria) {
  const int32_t answer = plan.Create("BOREQSelectionService", {});
  for (int32_t item : SelectWarehouseItems(plan, criteria))
    plan.Create("BOREQSelectionWarehouseItem", {{"REQSelectionServiceP", answer}, {"warehouseItemP", item}});
  return answer;
}

}  // namespace orvane::planning

/*
 * Keeps firm allocations between supply and demand transactions in step with the totals stored on
 * both, and proposes new pairings. Replacing an allocation reads both transactions, finds the firm
 * allocation joining them, checks the new quantity against what each has left, and only then
 * writes the allocation and both totals. Generating candidates works from one transaction through
 * its item to the opposite side, and writes zero-quantity allocations that leave the totals alone.
 */
#include "orvane/server/planning/Allocations.h"

#include <algorithm>
#include <tuple>

#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/PlanTypes.h"

namespace orvane::planning {

namespace {


double FirmlyAllocated(const Row& t) { return PlanView::Dbl(t, "totalFirmAllocatedQty"); }

// What is left to allocate firmly: temporary allocations give way to firm ones.
double LeftToAllocate(const Row& t) { return PlanView::Dbl(t, "quantity") - FirmlyAllocated(t); }

// Takes a difference, not a new total, and derives both fields from the row as it was read, so a
// row serves for one call only: a second call with the same row would overwrite the first change.
void AddFirm(PlanView& plan, const Row& t, double change) {
  const double firm = FirmlyAllocated(t) + change;
  plan.Set(t.id, {{"totalFirmAllocatedQty", firm}, {"qtyNotFirmlyAllocated", PlanView::Dbl(t, "quantity") - firm}});
}

}  // namespace

std::optional<int32_t> ReplaceAllocation(PlanView& plan, int32_t supply, int32_t demand, double quantity) {
  const std::optional<Row> s = plan.Read(supply, &plan.Class("BOSupplyTransaction"));
  const std::optional<Row> d = plan.Read(demand, &plan.Class("BODemandTransaction"));
  if (!s || !d) throw std::runtime_error("the transactions are gone");
  std::optional<Row> firm;
  for (int32_t id : plan.Find("BOAllocation", "supplyTransactionP", supply)) {
    std::optional<Row> a = plan.Read(id);
    // Only a firm allocation matches; a candidate or temporary one for the same pair is passed
    // over and stays as it is.
    if (a && PlanView::Ref(*a, "demandTransactionP") == demand && PlanView::Int(*a, "type") == kFirm) {
      firm = std::move(a);
      break;
    }
  }
  const double before = firm ? PlanView::Dbl(*firm, "quantity") : 0;
  // What is left already excludes the existing firm allocation, so its quantity is added back.
  // With 4 allocated now, 3 left on the supply and 5 on the demand, up to 7 is accepted.
  if (quantity > before + std::min(LeftToAllocate(*s), LeftToAllocate(*d)) + kQuantityTolerance) {
    plan.Trn().AddError(kAllocationTooLarge, 1, firm ? firm->id : -1, firm ? firm->cls->id : -1);
    return std::nullopt;
  }
  int32_t id = 0;
  if (quantity <= 0) {
    if (firm) plan.Destroy(firm->id);
  } else if (firm) {
    plan.Set(firm->id, {{"quantity", quantity}});
    id = firm->id;
  } else {
    id = plan.Create("BOAllocation", {{"quantity", quantity},
                                      {"type", kFirm},
                                      {"origin", kUserOrigin},
                                      {"supplyTransactionP", qint64(supply)},
                                      {"demandTransactionP", qint64(demand)}});
  }
  // Changing 5 to 2 adds -3 to both totals; destroying an allocation of 5 adds -5.
  AddFirm(plan, *s, quantity - before);
  AddFirm(plan, *d, quantity - before);
  return id;
}

int32_t GenerateCandidateAllocations(PlanView& plan, int32_t transaction) {
  const std::optional<Row> centre = plan.Read(transaction, &plan.Class("BOTransaction"));
  if (!centre) throw std::runtime_error("the transaction is gone");
  const bool demand = centre->cls->IsA(&plan.Class("BODemandTransaction"));
  const char* own = demand ? "demandTransactionP" : "supplyTransactionP";
  const char* other = demand ? "supplyTransactionP" : "demandTransactionP";
  const ClassDef& otherClass = plan.Class(demand ? "BOSupplyTransaction" : "BODemandTransaction");
  std::vector<int32_t> allocated;
  // Allocations of every type count here, earlier candidates included, so a repeated run does not
  // pair the same transactions twice.
  for (int32_t id : plan.Find("BOAllocation", own, transaction))
    if (const std::optional<Row> a = plan.Read(id)) allocated.push_back(PlanView::Ref(*a, other));
  // The item's transactions on the other side, in every warehouse.
  const std::optional<Row> warehouseItem = plan.Read(PlanView::Ref(*centre, "warehouseItemP"));
  if (!warehouseItem) return 0;
  std::vector<std::tuple<qint64, int32_t>> candidates;
  for (int32_t item : plan.Find("BOWarehouseItem", "itemP", PlanView::Ref(*warehouseItem, "itemP")))
    for (int32_t id : plan.Find("BOTransaction", "warehouseItemP", item)) {
      const std::optional<Row> t = plan.Read(id, &otherClass);
      if (!t || LeftToAllocate(*t) <= kQuantityTolerance || std::count(allocated.begin(), allocated.end(), id)) continue;
      const char* dateField = demand ? "plannedDate" : "dueDate";
      // A supply without a planned date falls back to its due date; a transaction with neither
      // gets 0 and sorts ahead of later dates.
      candidates.emplace_back(PlanView::Int(*t, dateField, PlanView::Int(*t, "dueDate", 0)), id);
    }
  // Equal dates are ordered by id, which keeps the creation order repeatable.
  std::sort(candidates.begin(), candidates.end());
  for (const auto& [date, id] : candidates)
    plan.Create("BOAllocation", {{"quantity", 0.0},
                                 {"type", qint64(0)},
                                 {"origin", kNoOrigin},
                                 {own, qint64(transaction)},
                                 {other, qint64(id)}});
  return int32_t(candidates.size());
}

}  // namespace orvane::planning

// The editable master plan.
//
// - `EditSupplyPlan` ("BR: Editable master plan") checks everything before it writes, so an error leaves the plan
//   as it was; the client commits or rolls back the service's transaction.

#include "orvane/server/planning/SupplyPlanEdit.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/Allocations.h"
#include "orvane/server/planning/PlanTypes.h"
#include "orvane/server/planning/Projection.h"

namespace orvane::planning {

namespace {


// A copy of the order's figures as read, so later writes to the plan do not change it.
struct PlannedOrder {
  int32_t id;
  qint64 due;
  double quantity;
  qint64 status;
};

// The window's end is excluded. An order without a status counts as planned, and one without a due
// date is treated as due at 0.
std::vector<PlannedOrder> OrdersIn(PlanView& plan, int32_t warehouseItem, const Window& w) {
  const ClassDef& planned = plan.Class("BOPlannedSupplyOrder");
  std::vector<PlannedOrder> out;
  for (int32_t id : plan.Find("BOOrder", "warehouseItemP", warehouseItem)) {
    const std::optional<Row> o = plan.Read(id, &planned);
    if (!o) continue;
    const qint64 status = PlanView::Int(*o, "status", kPlannedStatus);
    const qint64 due = PlanView::Int(*o, "dueDate", 0);
    if ((status == kPlannedStatus || status == kFirmPlannedStatus) && due >= w.start && due < w.end)
      out.push_back({id, due, PlanView::Dbl(*o, "quantity"), status});
  }
  // The latest first.
  std::sort(out.begin(), out.end(),
            [](const PlannedOrder& a, const PlannedOrder& b) { return std::tie(a.due, a.id) > std::tie(b.due, b.id); });
  return out;
}

// Takes change (negative: off) on the transaction's firm allocated total.
void AddToFirm(PlanView& plan, int32_t transaction, double change) {
  const std::optional<Row> t = plan.Read(transaction);
  if (!t) return;
  const double firm = PlanView::Dbl(*t, "totalFirmAllocatedQty") + change;
  plan.Set(transaction, {{"totalFirmAllocatedQty", firm}, {"qtyNotFirmlyAllocated", PlanView::Dbl(*t, "quantity") - firm}});
}

// The allocations of a transaction: (id, the other transaction, quantity, firm).
struct Allocation {
  int32_t id, other;
  double quantity;
  bool firm;
};
// Works from either end of an allocation: for a supply transaction the other side is the demand,
// and the reverse. An allocation without a type counts as firm. The highest id comes first, which
// is the order in which Resize gives them up.
std::vector<Allocation> AllocationsOf(PlanView& plan, const Row& t) {
  const bool supply = t.cls->IsA(&plan.Class("BOSupplyTransaction"));
  std::vector<Allocation> out;
  for (int32_t id : plan.Find("BOAllocation", supply ? "supplyTransactionP" : "demandTransactionP", t.id))
    if (const std::optional<Row> a = plan.Read(id))
      out.push_back({id, PlanView::Ref(*a, supply ? "demandTransactionP" : "supplyTransactionP"),
                     PlanView::Dbl(*a, "quantity"), PlanView::Int(*a, "type", kFirm) == kFirm});
  std::sort(out.begin(), out.end(), [](const Allocation& a, const Allocation& b) { return a.id > b.id; });
  return out;
}

// Sets the order's quantity and its transactions' in proportion; firm
// allocations beyond a transaction's new quantity give way, the latest first.
void Resize(PlanView& plan, int32_t order, double before, double after) {
  plan.Set(order, {{"quantity", after}});
  // With no quantity before there is no proportion to keep, and the transactions go to 0.
  const double factor = before > 0 ? after / before : 0;
  for (int32_t id : plan.Find("BOTransaction", "orderP", order)) {
    const std::optional<Row> t = plan.Read(id);
    if (!t) continue;
    const double quantity = PlanView::Dbl(*t, "quantity") * factor;
    double firm = PlanView::Dbl(*t, "totalFirmAllocatedQty");
    // Example: a transaction cut from 200 to 120 has 150 firm, as 20 (id 9) and 130 (id 7). Id 9
    // is destroyed, leaving 130; id 7 then gives up 10 and keeps 120, and the loop stops.
    // Allocations that are not firm are passed over.
    for (const Allocation& a : AllocationsOf(plan, *t)) {
      if (firm <= quantity + kQuantityTolerance) break;
      if (!a.firm) continue;
      const double off = std::min(a.quantity, firm - quantity);
      if (off >= a.quantity - kQuantityTolerance) plan.Destroy(a.id);
      else plan.Set(a.id, {{"quantity", a.quantity - off}});
      // The transaction at the other end loses the same amount, or its firm total would count an
      // allocation that has shrunk or gone.
      AddToFirm(plan, a.other, -off);
      firm -= off;
    }
    plan.Set(id, {{"quantity", quantity}, {"totalFirmAllocatedQty", firm}, {"qtyNotFirmlyAllocated", quantity - firm}});
  }
}

// The order goes with what refers to it (its transactions, steps,
// recommendations...) and what refers to those but other orders (the
// allocations, the steps' transactions and theirs); the transactions on the
// other side of a firm allocation that goes keep their totals right.
void Drop(PlanView& plan, int32_t order) {
  const ClassDef& orders = plan.Class("BOOrder");
  const ClassDef& allocations = plan.Class("BOAllocation");
  std::set<int32_t> going{order};
  std::vector<int32_t> wave{order};
  // Three waves reach from the order to its steps and transactions, then to the steps'
  // transactions and the allocations, then to the allocations of those. Other orders are neither
  // added nor followed, so dropping one does not spread along the supply chain. The set keeps a
  // record reached twice from being handled again.
  for (int depth = 0; depth < 3 && !wave.empty(); ++depth) {
    std::vector<int32_t> next;
    for (int32_t id : wave)
      if (const ClassDef* cls = plan.Trn().ClassOf(id))
        for (int32_t referrer : plan.Trn().Referrers(*cls, id)) {
          const ClassDef* of = plan.Trn().ClassOf(referrer);
          if (of && !of->IsA(&orders) && going.insert(referrer).second) next.push_back(referrer);
        }
    wave = std::move(next);
  }
  // Must run before DestroyAll, while the allocations can still be read. A transaction that is
  // itself going needs no correction.
  for (int32_t id : going)
    if (const std::optional<Row> a = plan.Read(id, &allocations); a && PlanView::Int(*a, "type", kFirm) == kFirm)
      for (const char* side : {"supplyTransactionP", "demandTransactionP"})
        if (const int32_t other = PlanView::Ref(*a, side); !going.count(other))
          AddToFirm(plan, other, -PlanView::Dbl(*a, "quantity"));
  int32_t count = 0;
  const int32_t status = plan.Writable().DestroyAll(std::vector<int32_t>(going.begin(), going.end()), count);
  // By now the totals on the other side have been changed, so undoing them is left to the caller's
  // transaction.
  if (status != OA_OK) throw WriteRefused(status, QStringLiteral("order %1 cannot be dropped").arg(order));
}

// A planned order of the quantity due at the start of the window, by the
// warehouse item's default sourcing process, with its supply transaction.
void Make(PlanView& plan, const Row& item, const Row& process, double quantity, qint64 due) {
  const qint64 supplyTime = PlanView::Int(process, "supplyTime", 0);
  // The last part is the due date in whole days, so the code tells orders of one item on different
  // days apart.
  const QString code = QStringLiteral("MP-%1-%2").arg(PlanView::Get(item, "code").toString()).arg(due / kDay);
  const qint64 wi = item.id;
  int32_t order = 0;
  qint64 type = 0;
  // Creates the fields shared by the three classes, then sets those of the class at hand. It
  // assigns the captured order id, which the supply transaction below needs.
  auto common = [&](const char* cls, Values extra) {
    order = plan.Create(cls, {{"code", code},
                              {"warehouseItemP", wi},
                              {"quantity", quantity},
                              {"dueDate", due},
                              {"dueStartDate", due - supplyTime},
                              {"status", kPlannedStatus},
                              {"calculatedStatus", kPlannedStatus}});
    plan.Set(order, extra);
  };
  // The class of the process decides the class of the order and the type of its transaction, and
  // the two must match. A process that is neither manufacturing nor distribution is taken as
  // purchasing.
  if (process.cls->IsA(&plan.Class("BOManufacturingProcess"))) {
    common("BOManufacturingOrder", {{"sourcingProcessP", qint64(process.id)}});
    type = kProducedSupplyType;
  } else if (process.cls->IsA(&plan.Class("BODistributionProcess"))) {
    common("BODistributionOrder", {{"warehouseItemDistributionOriginP", PlanView::Get(process, "fromWarehouseItemP")},
                                   {"transferTime", supplyTime}});
    type = kDistributedSupplyType;
  } else {
    common("BOPurchaseOrder", {{"supplierBuyFromP", PlanView::Get(process, "supplierP")}});
    type = kPurchasedSupplyType;
  }
  // Nothing is allocated yet, so the whole quantity starts as not firmly allocated.
  plan.Create("BOSupplyTransaction", {{"code", code},
                                      {"orderP", qint64(order)},
                                      {"warehouseItemP", wi},
                                      {"type", type},
                                      {"quantity", quantity},
                                      {"dueDate", due},
                                      {"plannedDate", due},
                                      {"qtyNotFirmlyAllocated", quantity}});
}

}  // namespace

// Returns true when no error stops it, which includes a change with neither window, where nothing
// is written. With both windows the decrease is carried out first.
bool EditSupplyPlan(PlanView& plan, const SupplyPlanChange& change) {
  Transaction& t = plan.Trn();
  const std::optional<Row> item = plan.Read(change.warehouseItem);
  if (!item || !(plan.IsA(item->id, "BOWarehouseSKUItem") || plan.IsA(item->id, "BOWarehouseItemFamily"))) {
    t.AddError(kNotSupplyPlanItem, 1, change.warehouseItem);
    return false;
  }
  std::vector<PlannedOrder> off;
  if (change.decrease) {
    off = OrdersIn(plan, item->id, *change.decrease);
    double there = 0;
    for (const PlannedOrder& o : off) there += o.quantity;
    // Refuses the whole change rather than taking off what there is. The tolerance lets a sum pass
    // that falls short through rounding.
    if (there < change.quantity - kQuantityTolerance) {
      t.AddError(kTooLittleSupply, 1, item->id, item->cls->id);
      return false;
    }
  }
  std::optional<PlannedOrder> enlarged;
  std::optional<Row> process;
  if (change.increase) {
    for (const PlannedOrder& o : OrdersIn(plan, item->id, *change.increase))
      if (o.status == kPlannedStatus && o.quantity > 0) {
        enlarged = o;
        break;
      }
    if (!enlarged) {
      // Looked up now, though used at the end, so that a missing process is reported before the
      // decrease has written anything.
      process = plan.Read(PlanView::Ref(*item, "defaultSourcingProcessP"), &plan.Class("BOSourcingProcess"));
      if (!process) {
        t.AddError(kNoSourcingProcess, 1, item->id, item->cls->id);
        return false;
      }
    }
  }
  const double increment = PlanView::Dbl(*item, "orderQuantityIncrement");
  if (increment > 0) {
    const double units = change.quantity / increment;
    // A warning that does not stop the change. With an increment of 10, a quantity of 25 is 2.5
    // units and is recorded, while 30 passes. The margin absorbs floating-point error in the
    // division.
    if (std::abs(units - std::round(units)) > 1e-6) t.AddError(kNotIncrementMultiple, 0, item->id, item->cls->id);
  }

  double left = change.quantity;
  // Taking 70 from orders of 50 and 40, latest first, drops the first and leaves 20 to take, so
  // the second is resized from 40 to 20.
  for (const PlannedOrder& o : off) {
    if (left <= kQuantityTolerance) break;
    const double take = std::min(left, o.quantity);
    // An order left with no more than the tolerance is dropped, so no order of a negligible
    // quantity remains.
    if (take >= o.quantity - kQuantityTolerance) Drop(plan, o.id);
    else Resize(plan, o.id, o.quantity, o.quantity - take);
    left -= take;
  }
  if (change.increase) {
    if (enlarged) Resize(plan, enlarged->id, enlarged->quantity, enlarged->quantity + change.quantity);
    else Make(plan, *item, *process, change.quantity, change.increase->start);
  }
  return true;
}

}  // namespace orvane::planning

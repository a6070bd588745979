// The demo's use-up data.
//
// - Demo (`MakeUseUpData`): a kettle in two versions sharing its base (the seal also in a teapot), made or bought,
//   planned by weeks with profiles, one purchase without a process; nine in ten other purchase and distribution
//   orders name their item's default process of their kind.

#include "orvane/demo/DemoUseUp.h"

#include <map>
#include <vector>

#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

// Everything is written in the writer's current transaction and never committed here, so that is
// left to the caller. The order of steps matters: items come before the processes that name them,
// processes before the orders, and the default processes before the last loop reads them back.
void MakeUseUpData(Writer& w, int32_t site, int32_t warehouse, const QByteArray& warehouseCode, int32_t buyFrom,
                   int32_t shipFrom) {
  const int32_t weeks = w.Find("BOBucketType", {{"code", "WEEK"}});
  std::vector<int32_t> periods;
  // Takes the first four week periods in the order the cursor gives them. A position in this list
  // is the week number that the sourcing profiles use below.
  w.ForEach("BOBucketPeriod", {"bucketTypeP"}, [&](int32_t id, const OAField* v) {
    if (v[0].value.asInt == weeks && periods.size() < 4) periods.push_back(id);
  });
  // Makes a SKU and its warehouse item, and returns the id of the warehouse item, which all later
  // references use.
  auto item = [&](const char* code, double cost, bool byWeeks) {
    const int32_t sku = w.Create("BOSKUItem", Values().Str("code", code).Str("description", "Use-up demo"));
    Values v;
    // The QByteArray around the code is needed: two plain character pointers can't be joined with
    // +. UU-BASE at a warehouse MAIN becomes UU-BASE@MAIN.
    v.Str("code", QByteArray(code) + "@" + warehouseCode)
        .Str("description", "Use-up demo")
        .Ref("itemP", sku)
        .Ref("SKUItemP", sku)
        .Ref("siteP", site)
        .Ref("warehouseP", warehouse)
        .Str("UOM", "pcs")
        .Cur("standardCost", cost)
        .Dbl("safetyStock", 2)
        .Dbl("maxLevel", 200)
        .Dur("PVOForecastTimeFence", 7 * kDay);
    if (byWeeks && weeks != OA_INVALID_RECORD_ID) v.Ref("sourcingBucketTypeP", weeks);
    return w.Create("BOWarehouseSKUItem", v);
  };
  const int32_t v1 = item(kKettleV1, 40, true), v2 = item(kKettleV2, 38, true), teapot = item("UU-TEAPOT", 30, false);
  const int32_t base = item("UU-BASE", 12, false), lid1 = item("UU-LID-V1", 6, false), lid2 = item("UU-LID-V2", 5, false),
                seal = item("UU-SEAL", 1, false);

  // Made from components, or bought.
  std::vector<std::pair<int32_t, OAField>> defaults;
  // Makes a process with a single step that holds one bill-of-material line per component, with
  // the quantity for one unit made. The process is also noted as the item's default, to be written
  // in one batch after all processes exist.
  auto make = [&](int32_t of, const char* code, std::vector<std::pair<int32_t, double>> components) {
    const int32_t process = w.Create("BOManufacturingProcess", Values().Str("code", code).Ref("warehouseItemP", of).Ref("siteP", site));
    const int32_t step = w.Create("BOProcessStep", Values().Str("code", "10").Ref("sourcingProcessP", process));
    for (const auto& [component, quantity] : components)
      w.Create("BOStandardBOMItem",
               Values().Str("code", "UU").Ref("processStepP", step).Ref("warehouseItemP", component).Dbl("quantity", quantity));
    w.Create("BOSourcingProcessWarehouseItem", Values().Ref("sourcingProcessP", process).Ref("warehouseItemP", of));
    defaults.emplace_back(of, ReferenceField(process));
    return process;
  };
  // Unlike make, this leaves the defaults alone, so both kettle versions keep their manufacturing
  // process as the default and buying stays the alternative.
  auto buy = [&](int32_t of, const char* code) {
    const int32_t process = w.Create("BOPurchasingProcess", Values()
                                                                .Str("code", code)
                                                                .Ref("warehouseItemP", of)
                                                                .Ref("supplierP", buyFrom)
                                                                .Ref("supplierBuyFromP", buyFrom)
                                                                .Ref("supplierShipFromP", shipFrom)
                                                                .Dur("supplyTime", 3 * kDay));
    w.Create("BOSourcingProcessWarehouseItem", Values().Ref("sourcingProcessP", process).Ref("warehouseItemP", of));
    return process;
  };
  const int32_t makeV1 = make(v1, "UU-MAKE-V1", {{base, 1}, {lid1, 1}, {seal, 2}});
  const int32_t makeV2 = make(v2, "UU-MAKE-V2", {{base, 1}, {lid2, 1}});
  const int32_t makeTeapot = make(teapot, "UU-MAKE-TEAPOT", {{seal, 1}});
  const int32_t buyV1 = buy(v1, "UU-BUY-V1"), buyV2 = buy(v2, "UU-BUY-V2");
  // Covers the two kettles and the teapot; the base, lids and seal get no default process here.
  w.Set("BOWarehouseItem", "defaultSourcingProcessP", defaults);

  // Planned date equals due date, and the whole quantity counts as not firmly allocated. An order
  // of 0 leaves the order reference out.
  auto transaction = [&](const char* cls, int32_t of, int32_t type, double quantity, int64_t at, int32_t order = 0) {
    Values v;
    if (order) v.Ref("orderP", order);
    return w.Create(cls, v.Ref("warehouseItemP", of)
                             .Int("type", type)
                             .Dbl("quantity", quantity)
                             .Date("dueDate", at)
                             .Date("plannedDate", at)
                             .Dbl("qtyNotFirmlyAllocated", quantity));
  };
  // Pairs each order with its supply transaction. The two refer to each other, so the order is
  // made first, then the transaction with the order's id, and the way back is set in one batch at
  // the end.
  std::vector<std::pair<int32_t, OAField>> supplying;
  int serial = 0;
  // An order of the process (none: without one) and its supply; a made one takes its components at its start.
  auto order = [&](const char* cls, int32_t of, int32_t process, int32_t status, double quantity, int64_t due,
                   std::vector<std::pair<int32_t, double>> takes = {}) {
    Values v;
    // Codes follow the order of the calls, UU-1 to UU-8, so a call put in between renumbers those
    // after it. The planned start is one day before the due date.
    v.Str("code", "UU-" + QByteArray::number(++serial)).Ref("warehouseItemP", of).Enum("status", status)
        .Dbl("quantity", quantity).Date("dueDate", due).Date("plannedStartDate", due - kDay).Date("plannedEndDate", due);
    if (process) v.Ref("sourcingProcessP", process);
    if (QByteArrayView(cls) == "BOPurchaseOrder") v.Ref("supplierBuyFromP", buyFrom).Ref("supplierShipFromP", shipFrom);
    const int32_t id = w.Create(cls, v);
    supplying.emplace_back(id, ReferenceField(transaction("BOSupplyTransaction", of, QByteArrayView(cls) == "BOManufacturingOrder" ? 1 : 3,
                                                          quantity, due, id)));
    // UU-1 makes 30 kettles due on day 2 with 2 seals each, so it demands 60 seals on day 1 at
    // noon.
    for (const auto& [component, perUnit] : takes) transaction("BODemandTransaction", component, 2, quantity * perUnit, due - kDay, id);
  };
  auto day = [](int d) { return kHorizonStart + d * kDay + 12 * kHour; };
  // Supplies without an order, dated a day before the horizon so they precede every demand. They
  // are scarce on purpose of the figures: 30 seals stand against the 60 that UU-1 takes.
  for (const auto& [of, quantity] : std::vector<std::pair<int32_t, double>>{{v1, 12}, {base, 40}, {lid1, 25}, {seal, 30}})
    transaction("BOSupplyTransaction", of, 8, quantity, kHorizonStart - kDay);
  // The component lists repeat those given to make above. Nothing reads them from the process, so
  // a change to one must be made in the other too.
  order("BOManufacturingOrder", v1, makeV1, 1, 30, day(2), {{base, 1}, {lid1, 1}, {seal, 2}});
  order("BOManufacturingOrder", v1, makeV1, 4, 20, day(9), {{base, 1}, {lid1, 1}, {seal, 2}});
  order("BOPurchaseOrder", v1, buyV1, 1, 15, day(4));
  order("BOPurchaseOrder", v1, 0, 1, 5, day(10));
  order("BOManufacturingOrder", v2, makeV2, 1, 25, day(16), {{base, 1}, {lid2, 1}});
  order("BOPurchaseOrder", v2, buyV2, 2, 10, day(18));
  order("BOManufacturingOrder", teapot, makeTeapot, 2, 10, day(3), {{seal, 1}});
  order("BOPurchaseOrder", lid1, 0, 3, 20, day(6));
  // With the supplies above, version 1 stays covered: 12 + 30 - 20 leaves 22 on day 3, + 15 - 30
  // leaves 7 on day 8, and + 20 + 5 - 15 leaves 17 on day 15.
  for (const auto& [d, quantity] : std::vector<std::pair<int, double>>{{3, 20}, {8, 30}, {15, 15}})
    transaction("BODemandTransaction", v1, 5, quantity, day(d));
  transaction("BODemandTransaction", v2, 5, 20, day(20));
  w.Set("BOSupplyOrder", "supplyingTransactionP", supplying);

  // Weekly targets.
  auto profile = [&](int32_t of, int32_t process, size_t week, double target) {
    // A week beyond the periods found is skipped, so a database with fewer than four week periods
    // just gets fewer profiles. The maximum is half above the target: 30 gives 45.
    if (week < periods.size())
      w.Create("BOSourcingProfile", Values()
                                        .Ref("bucketPeriodP", periods[week])
                                        .Dbl("targetQuantity", target)
                                        .Dbl("maxQuantity", target * 1.5)
                                        .Ref("warehouseItemP", of)
                                        .Ref("sourcingProcessP", process));
  };
  // Version 1 splits 40 a week between making and buying, 30 to 10; version 2 gets targets in the
  // third period only.
  for (size_t k = 0; k < 4; ++k) {
    profile(v1, makeV1, k, 30);
    profile(v1, buyV1, k, 10);
  }
  profile(v2, makeV2, 2, 25);
  profile(v2, buyV2, 2, 10);

  // The other purchase and distribution orders name their item's default process of their kind.
  for (const auto& [cls, processClass] : {std::pair{"BOPurchaseOrder", 78}, std::pair{"BODistributionOrder", 81}}) {
    // The matches are gathered first and written after the cursor is closed, so the reading isn't
    // mixed with changes to the field it reads.
    std::vector<std::pair<int32_t, OAField>> named;
    w.ForEach(cls, {"warehouseItemP.defaultSourcingProcessP", "warehouseItemP.defaultSourcingProcessP.cls", "sourcingProcessP"},
              [&](int32_t id, const OAField* v) {
                // An order qualifies when its item has a default process, the low byte of that
                // process's class is the wanted one, and the order names no process yet. Orders
                // given one above are thus left as they are.
                if (v[0].value.asInt > 0 && v[1].value.asInt % 256 == processClass && v[2].value.asInt <= 0)
                  named.emplace_back(id, ReferenceField(v[0].value.asInt));
              });
    // One in ten stays without a process.
    std::vector<std::pair<int32_t, OAField>> kept;
    // Skips positions 9, 19, 29 and so on: of 25 matches 23 are set. With fewer than ten matches,
    // all are set.
    for (size_t k = 0; k < named.size(); ++k)
      if (k % 10 != 9) kept.push_back(named[k]);
    // Set returns at once on an empty list, so a class without matches needs no check.
    w.Set(cls, "sourcingProcessP", kept);
  }
}

}  // namespace orvane::demo

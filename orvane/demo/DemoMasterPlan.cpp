/*
 * Builds a small purchasing scenario at one warehouse: a SKU item and an item family, a process
 * that buys each, and dated demand and supply whose running balance can be followed by hand.
 * Create returns the id that later Ref calls take, so an object is made before those that refer to
 * it. References that point the other way, from item to default process and from order to
 * transaction, are gathered in vectors and written by Set once both ends exist.
 */
#include "orvane/demo/DemoMasterPlan.h"

#include "orvane/demo/DemoData.h"

namespace orvane::demo {

// All quantities and day offsets are fixed here, and the balances worked out in the header follow
// from them, so a change to a number or date must be carried through to that table.
void MakeMasterPlanItems(Writer& w, int32_t site, int32_t warehouse, const QByteArray& warehouseCode, int32_t buyer,
                         int32_t supplier, int32_t shipFrom) {
  // Seconds, the unit of the dates and durations below.
  constexpr int64_t kDay = 86400, kHour = 3600;
  // Takes fractions and negatives: day(1.5) is 129600 s after the horizon start, day(-3) is 259200
  // s before it.
  auto day = [](double d) { return kHorizonStart + int64_t(d * double(kDay)); };
  const int32_t sku = w.Create("BOSKUItem", Values().Str("code", kMasterPlanItem).Str("description", "Master plan pump"));
  // The opening stock is held twice, as onHandQty here and as the type 8 transaction further down;
  // both must stay at 10.
  const int32_t pump = w.Create("BOWarehouseSKUItem", Values()
                                                          .Str("code", QByteArray(kMasterPlanItem) + "@" + warehouseCode)
                                                          .Str("description", "Pump")
                                                          .Ref("itemP", sku)
                                                          .Ref("SKUItemP", sku)
                                                          .Ref("siteP", site)
                                                          .Ref("warehouseP", warehouse)
                                                          .Str("UOM", "pcs")
                                                          .Dbl("onHandQty", 10)
                                                          .Cur("standardCost", 2)
                                                          .Dbl("safetyStock", 5)
                                                          .Dbl("orderQuantityIncrement", 10)
                                                          .Ref("buyerPlannerP", buyer)
                                                          .Enum("constraintType", 3)
                                                          .Dur("constraintTimeFence", 3 * kDay)
                                                          .Dur("PVOForecastTimeFence", 7 * kDay)
                                                          .Dbl("maxLevel", 120));
  const int32_t family = w.Create("BOItemFamily", Values().Str("code", kMasterPlanFamily).Str("description", "Master plan family"));
  const int32_t pumps = w.Create("BOWarehouseItemFamily", Values()
                                                              .Str("code", QByteArray(kMasterPlanFamily) + "@" + warehouseCode)
                                                              .Str("description", "Pumps")
                                                              .Ref("itemP", family)
                                                              .Ref("siteP", site)
                                                              .Ref("warehouseP", warehouse)
                                                              .Str("UOM", "pcs")
                                                              .Dbl("onHandQty", 4)
                                                              .Cur("standardCost", 1)
                                                              .Enum("constraintType", 2));
  std::vector<std::pair<int32_t, OAField>> defaults;
  // The item's id goes into the process code, which keeps the two codes distinct.
  for (const int32_t item : {pump, pumps}) {
    const int32_t process = w.Create("BOPurchasingProcess", Values()
                                                                .Str("code", "BUY-" + QByteArray::number(item))
                                                                .Ref("warehouseItemP", item)
                                                                .Ref("supplierP", supplier)
                                                                .Ref("supplierBuyFromP", supplier)
                                                                .Dur("supplyTime", kDay));
    // The process already names its item in warehouseItemP; this separate object records the
    // pairing as well.
    w.Create("BOSourcingProcessWarehouseItem", Values().Ref("sourcingProcessP", process).Ref("warehouseItemP", item));
    OAField f{};
    f.type = OA_TYPE_REFERENCE;
    f.value.asInt = process;
    defaults.emplace_back(item, f);
  }
  w.Set("BOWarehouseItem", "defaultSourcingProcessP", defaults);
  // An order of 0 means the transaction belongs to none, and orderP is then left unset. The whole
  // quantity counts as not firmly allocated because no allocations are made here.
  auto transaction = [&](const char* cls, int32_t item, int32_t type, double quantity, int64_t at, int32_t order = 0) {
    Values v;
    if (order) v.Ref("orderP", order);
    return w.Create(cls, v.Ref("warehouseItemP", item)
                      .Int("type", type)
                      .Dbl("quantity", quantity)
                      .Date("dueDate", at)
                      .Date("plannedDate", at)
                      .Dbl("qtyNotFirmlyAllocated", quantity));
  };
  std::vector<std::pair<int32_t, OAField>> supplying;
  // The order has to come first because its transaction refers to it; the transaction's id is then
  // queued for the order's own back reference. Both carry the same quantity and due date.
  auto planned = [&](int32_t item, const char* code, double quantity, int64_t due) {
    const int32_t order = w.Create("BOPurchaseOrder", Values()
                                                          .Str("code", code)
                                                          .Ref("warehouseItemP", item)
                                                          .Ref("supplierBuyFromP", supplier)
                                                          .Ref("supplierShipFromP", shipFrom)
                                                          .Enum("status", 1)
                                                          .Int("userPriority", 1)
                                                          .Dbl("quantity", quantity)
                                                          .Date("dueDate", due)
                                                          .Date("plannedEndDate", due));
    OAField f{};
    f.type = OA_TYPE_REFERENCE;
    f.value.asInt = transaction("BOSupplyTransaction", item, 3, quantity, due, order);
    supplying.emplace_back(order, f);
  };
  // Dated before day 0, so it forms the starting balance of 10.
  transaction("BOSupplyTransaction", pump, 8, 10, day(-3));
  // The forecast is entered in full: 30 less the 20 ordered for day 1 leaves 10, which takes the
  // balance from 10 to 0.
  transaction("BODemandTransaction", pump, 7, 30, day(0) + 10 * kHour);
  transaction("BODemandTransaction", pump, 5, 20, day(1) + 10 * kHour);
  // Offsets that day's demand of 20, so day 1 closes at 0 although the supply falls two hours
  // after the demand.
  planned(pump, "MP-PO1", 20, day(1) + 12 * kHour);
  transaction("BODemandTransaction", pump, 2, 5, day(2) + 10 * kHour);
  // Lifts the balance from -5, left by the demand of 5 on day 2, to 10; the 8 on day 4 then leaves
  // 2.
  planned(pump, "MP-PO2", 15, day(3) + 12 * kHour);
  transaction("BODemandTransaction", pump, 6, 8, day(4) + 10 * kHour);
  transaction("BOSupplyTransaction", pumps, 8, 4, day(-1));
  // The family has no demand, so its stock goes from 4 to 14 on day 2 and stays there.
  planned(pumps, "MP-PO3", 10, day(2) + 12 * kHour);
  w.Set("BOSupplyOrder", "supplyingTransactionP", supplying);
}

}  // namespace orvane::demo

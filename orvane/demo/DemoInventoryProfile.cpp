/*
 * Writes one SKU item, its two warehouse items and a fixed set of transactions and orders through
 * the Writer it is given. The ids returned by the first rows feed the later ones: the item's id
 * goes into both warehouse items, and theirs into the transactions and orders. An order and its
 * supply transaction point at each other, so the transactions' ids are gathered and written back
 * to the orders in one last step.
 */
#include "orvane/demo/DemoInventoryProfile.h"

#include "orvane/demo/DemoData.h"

namespace orvane::demo {

// Reads entries 0 and 1 of both lists without a check, so each needs at least two, and an index
// must mean the same warehouse in both.
void MakeInventoryProfileItems(Writer& w, int32_t site, const std::vector<int32_t>& warehouses,
                               const std::vector<QByteArray>& warehouseCodes, int32_t supplier, int32_t shipFrom) {
  constexpr int64_t kDay = 86400, kHour = 3600;
  // Takes fractions and negative days: day(-3) is 259200 seconds before the horizon start.
  auto day = [](double d) { return kHorizonStart + int64_t(d * double(kDay)); };
  const int32_t sku =
      w.Create("BOSKUItem", Values().Str("code", kInventoryProfileItem).Str("description", "Inventory profile valve"));
  auto warehouseItem = [&](size_t k, double onHand, double safetyStock) {
    return w.Create("BOWarehouseSKUItem", Values()
                                              .Str("code", QByteArray(kInventoryProfileItem) + "@" + warehouseCodes[k])
                                              .Str("description", "Valve")
                                              .Ref("itemP", sku)
                                              .Ref("SKUItemP", sku)
                                              .Ref("siteP", site)
                                              .Ref("warehouseP", warehouses[k])
                                              .Str("UOM", "pcs")
                                              .Dbl("onHandQty", onHand)
                                              .Cur("standardCost", 3)
                                              .Dbl("safetyStock", safetyStock)
                                              .Dbl("maxLevel", 120)
                                              .Dur("PVOForecastTimeFence", 7 * kDay)
                                              .Enum("constraintType", 2));
  };
  const int32_t main = warehouseItem(0, 40, 5);
  const int32_t outer = warehouseItem(1, 15, 0);
  // An order of 0 leaves orderP unset, as for stock and demand. The full quantity is also written
  // as not firmly allocated.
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
  // The order is created first because its transaction needs the id. Fields of a single class come
  // in through v, to which the shared ones are added.
  auto order = [&](const char* cls, int32_t item, const char* code, int32_t status, int32_t type, double quantity,
                   double done, int64_t due, Values v) {
    const int32_t id = w.Create(cls, v.Str("code", code)
                                         .Ref("warehouseItemP", item)
                                         .Enum("status", status)
                                         .Enum("calculatedStatus", status)
                                         .Int("planningPriority", 1)
                                         .Int("userPriority", 1)
                                         .Dbl("quantity", quantity)
                                         .Dbl("qtySupplied", done)
                                         .Date("dueDate", due)
                                         .Date("plannedEndDate", due));
    OAField f{};
    f.type = OA_TYPE_REFERENCE;
    // Only the open part is still to be supplied: IP-MO1 has 20 with 5 done, so its transaction
    // carries 15.
    f.value.asInt = transaction("BOSupplyTransaction", item, type, quantity - done, due, id);
    supplying.emplace_back(id, f);
  };
  auto purchase = [&](int32_t item, const char* code, double quantity, int64_t due) {
    order("BOPurchaseOrder", item, code, 1, 3, quantity, 0, due,
          Values().Ref("supplierBuyFromP", supplier).Ref("supplierShipFromP", shipFrom));
  };
  // Supplies come at noon and demands at 10:00, so on a shared day the demand is first.
  const int64_t noon = 12 * kHour;
  // Repeats the 40 given to main as onHandQty; the 15 of outer is repeated in the same way below.
  // Change both places together.
  transaction("BOSupplyTransaction", main, 8, 40, day(-3));
  transaction("BODemandTransaction", main, 5, 10, day(1) + 10 * kHour);
  transaction("BODemandTransaction", main, 7, 25, day(2) + 10 * kHour);
  transaction("BODemandTransaction", main, 2, 6, day(3) + 10 * kHour);
  transaction("BODemandTransaction", main, 6, 8, day(4) + 10 * kHour);
  order("BOManufacturingOrder", main, "IP-MO1", 4, 1, 20, 5, day(3) + noon, Values().Date("dueStartDate", day(-2)));
  purchase(main, "IP-PO1", 12, day(2) + noon);
  order("BODistributionOrder", main, "IP-DO1", 4, 4, 10, 0, day(4) + noon,
        Values().Dbl("qtyToShip", 10).Ref("warehouseItemDistributionOriginP", outer));
  transaction("BOSupplyTransaction", main, 13, 1, day(6) + noon);
  transaction("BOSupplyTransaction", outer, 8, 15, day(-3));
  transaction("BODemandTransaction", outer, 5, 5, day(2) + 10 * kHour);
  purchase(outer, "IP-PO2", 10, day(3) + noon);
  // One call covers manufacturing, purchase and distribution orders, because the field is set
  // through BOSupplyOrder for all of them.
  w.Set("BOSupplyOrder", "supplyingTransactionP", supplying);
}

}  // namespace orvane::demo

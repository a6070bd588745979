#include "orvane/demo/DemoTransactions.h"

#include "orvane/demo/DemoData.h"

namespace orvane::demo {

void MakeTransactionViewerItem(Writer& w, int32_t site, int32_t warehouse, const QByteArray& warehouseCode) {
  constexpr int64_t kDay = 86400, kHour = 3600;
  auto day = [](int d, int hour) { return kHorizonStart + d * kDay + hour * kHour; };
  const QByteArray code = QByteArray(kTransactionViewerItem);
  const int32_t sku = w.Create("BOSKUItem", Values().Str("code", code).Str("description", "Transaction viewer widget"));
  const int32_t item = w.Create("BOWarehouseSKUItem", Values()
                                                          .Str("code", code + "@" + warehouseCode)
                                                          .Str("description", "Widget")
                                                          .Ref("itemP", sku)
                                                          .Ref("SKUItemP", sku)
                                                          .Ref("siteP", site)
                                                          .Ref("warehouseP", warehouse)
                                                          .Str("UOM", "pcs")
                                                          .Dbl("onHandQty", 40)
                                                          .Dur("PVOFirmingTimeFence", 2 * kDay));
  auto transaction = [&](const char* cls, int32_t type, double quantity, int64_t at, int32_t order = 0,
                         int64_t actual = 0) {
    Values v;
    if (order) v.Ref("orderP", order);
    return w.Create(cls, v.Ref("warehouseItemP", item)
                      .Str("code", code + "-T" + QByteArray::number(type) + "-" + QByteArray::number(at))
                      .Int("type", type)
                      .Dbl("quantity", quantity)
                      .Date("dueDate", at)
                      .Date("actualDate", actual ? actual : at)
                      .Date("plannedDate", at));
  };
  auto supplyOrder = [&](const char* cls, const char* orderCode, int status, double quantity, int64_t due) {
    return w.Create(cls, Values()
                             .Str("code", orderCode)
                             .Ref("warehouseItemP", item)
                             .Dbl("quantity", quantity)
                             .Date("dueDate", due)
                             .Enum("status", status)
                             .Enum("calculatedStatus", status)
                             .Int("planningPriority", status)
                             .Dur("lateness", status * kHour));
  };
  const int32_t made = transaction("BOSupplyTransaction", 1, 20, day(1, 12),
                                   supplyOrder("BOManufacturingOrder", "TV-MO1", 1, 20, day(1, 12)));
  const int32_t bought = transaction("BOSupplyTransaction", 3, 15, day(1, 12),
                                     supplyOrder("BOPurchaseOrder", "TV-PO1", 2, 15, day(1, 12)));
  const int32_t moved = transaction("BOSupplyTransaction", 4, 10, day(1, 12),
                                    supplyOrder("BODistributionOrder", "TV-DO1", 3, 10, day(1, 12)));
  transaction("BOSupplyTransaction", 9, 5, day(3, 12), 0, day(4, 8));
  transaction("BOSupplyTransaction", 13, 8, day(4, 12));
  transaction("BOSupplyTransaction", 1, 12, day(5, 12), supplyOrder("BOManufacturingOrder", "TV-MO2", 4, 12, day(5, 12)));
  transaction("BOSupplyTransaction", 12, 100, day(3, 8));
  const int32_t line = w.Create("BOCustomerOrderLine", Values()
                                                           .Str("code", "TV-COL1")
                                                           .Ref("warehouseItemP", item)
                                                           .Dbl("quantity", 25)
                                                           .Int("sequenceNumber", 1)
                                                           .Date("dueDate", day(2, 10))
                                                           .Date("requestedDate", day(1, 10)));
  const int32_t sold = transaction("BODemandTransaction", 5, 25, day(2, 10), line);
  const int32_t used = transaction("BODemandTransaction", 2, 10, day(4, 10));
  transaction("BODemandTransaction", 7, 30, day(6, 10));
  transaction("BODemandTransaction", 11, 100, day(3, 9));
  auto allocate = [&](int32_t supply, int32_t demand, double quantity, int type, int origin) {
    w.Create("BOAllocation", Values()
                                 .Ref("supplyTransactionP", supply)
                                 .Ref("demandTransactionP", demand)
                                 .Dbl("quantity", quantity)
                                 .Enum("type", type)
                                 .Enum("origin", origin));
  };
  allocate(made, sold, 15, 1, 2);
  allocate(bought, sold, 10, 2, 5);
  allocate(moved, used, 10, 2, 1);
}

}  // namespace orvane::demo

/*
 * Creates one warehouse item with a fixed set of supply orders, supply and demand transactions and
 * allocations between them. Two lambdas do most of the work: one makes a bare transaction, the
 * other a planned order together with its transaction. Both return the transaction's id, which the
 * allocations at the end refer to. Orders and their transactions point at each other, so the
 * order's side is collected in a list and written in one call after the last order.
 */
#include "orvane/demo/DemoTransactions.h"

#include <vector>

#include "orvane/demo/DemoData.h"

namespace orvane::demo {

void MakeTransactionViewerItem(Writer& w, int32_t site, int32_t warehouse, const QByteArray& warehouseCode,
                               int32_t supplier, int32_t shipFrom) {
  constexpr int64_t kDay = 86400, kHour = 3600;
  // The result is in seconds: day(1, 12) is kHorizonStart + 86400 + 43200, 36 hours after the
  // start.
  auto day = [](int d, int hour) { return kHorizonStart + d * kDay + hour * kHour; };
  const QByteArray code = QByteArray(kTransactionViewerItem);
  // Made first, as the warehouse item refers to it by id through both itemP and SKUItemP.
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
  // An actual date of 0 stands for the due date. The firm quantity is taken off the rest: 25 with
  // 10 firm leaves 15 in qtyNotFirmlyAllocated. Type and due date form the code, so two
  // transactions with the same pair would share one.
  auto transaction = [&](const char* cls, int32_t type, double quantity, int64_t due, int64_t actual = 0,
                         double firm = 0) {
    return w.Create(cls, Values()
                             .Ref("warehouseItemP", item)
                             .Str("code", code + "-T" + QByteArray::number(type) + "-" + QByteArray::number(due))
                             .Int("type", type)
                             .Dbl("quantity", quantity)
                             .Date("dueDate", due)
                             .Date("actualDate", actual ? actual : due)
                             .Date("plannedDate", due)
                             .Dbl("totalFirmAllocatedQty", firm)
                             .Dbl("qtyNotFirmlyAllocated", quantity - firm));
  };
  // A planned order supplied by its own transaction, planned late by its status in hours.
  std::vector<std::pair<int32_t, OAField>> supplying;
  // The status also serves as the planning priority and the number of late hours: status 4 due at
  // hour 12 is planned to end at hour 16, with a lateness of 14400 seconds. The transaction's own
  // dates all stay at the due date.
  auto supplied = [&](const char* cls, const char* orderCode, int status, double quantity, int64_t due) {
    Values v;
    v.Str("code", orderCode)
        .Ref("warehouseItemP", item)
        .Dbl("quantity", quantity)
        .Date("dueDate", due)
        .Date("plannedEndDate", due + status * kHour)
        .Enum("status", status)
        .Enum("calculatedStatus", status)
        .Int("planningPriority", status)
        .Int("userPriority", 1)
        .Dur("lateness", status * kHour);
    // The supplier references are set for purchase orders alone, so supplier and shipFrom have no
    // effect on the manufacturing orders.
    if (QByteArrayView(cls) == "BOPurchaseOrder") v.Ref("supplierBuyFromP", supplier).Ref("supplierShipFromP", shipFrom);
    // The order is created before its transaction, which needs the order's id for orderP.
    const int32_t order = w.Create(cls, v);
    const int32_t id = w.Create("BOSupplyTransaction", Values()
                                                           .Ref("orderP", order)
                                                           .Ref("warehouseItemP", item)
                                                           .Str("code", QByteArray(orderCode) + "-T")
                                                           .Int("type", QByteArrayView(cls) == "BOPurchaseOrder" ? 3 : 1)
                                                           .Dbl("quantity", quantity)
                                                           .Date("dueDate", due)
                                                           .Date("actualDate", due)
                                                           .Date("plannedDate", due)
                                                           .Dbl("qtyNotFirmlyAllocated", quantity));
    OAField f{};
    f.type = OA_TYPE_REFERENCE;
    f.value.asInt = id;
    // The transaction had no id yet when the order was made, so the reference back to it waits
    // here as a pair of order and field.
    supplying.emplace_back(order, f);
    return id;
  };
  const int32_t made = supplied("BOManufacturingOrder", "TV-MO1", 1, 20, day(1, 12));
  const int32_t bought = supplied("BOPurchaseOrder", "TV-PO1", 2, 15, day(1, 12));
  const int32_t moved = transaction("BOSupplyTransaction", 4, 10, day(1, 12));
  // The one transaction with an actual date of its own, 20 hours after its due date.
  transaction("BOSupplyTransaction", 13, 8, day(3, 12), day(4, 8));
  supplied("BOManufacturingOrder", "TV-MO2", 4, 12, day(5, 12));
  supplied("BOPurchaseOrder", "TV-PO2", 3, 6, day(6, 12));
  // This has to follow the last call of supplied: an order made later would not get its
  // supplyingTransactionP from here.
  w.Set("BOSupplyOrder", "supplyingTransactionP", supplying);
  // These 100 are matched an hour later by the demand of type 11, so the two cancel out.
  transaction("BOSupplyTransaction", 12, 100, day(3, 8));
  const int32_t sold = transaction("BODemandTransaction", 5, 25, day(2, 10), 0, 10);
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
  // The first two cover the whole 25 of sold and leave 5 of the 20 made and 5 of the 15 bought;
  // the third spends the 10 of moved on the 10 of used.
  allocate(made, sold, 15, 1, 2);
  allocate(bought, sold, 10, 2, 5);
  allocate(moved, used, 10, 2, 1);
}

}  // namespace orvane::demo

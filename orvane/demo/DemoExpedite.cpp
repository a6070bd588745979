/*
 * Builds a small closed plan around one item of its own, in the order the references need: the
 * item, two purchases, one customer order and its two lines. Each purchase answers the id of its
 * supply transaction, and each line takes such an id to make its demand transaction and the
 * allocation joining the two. The allocated totals are written by hand on both transactions, so
 * they have to agree with the allocations made at the end.
 */
#include "orvane/demo/DemoExpedite.h"

#include "orvane/demo/DemoData.h"

namespace orvane::demo {

void MakeExpeditableLines(Writer& w, const ExpeditableLinesInput& in) {
  constexpr int64_t kDay = 86400, kHour = 3600;
  // Seconds from the horizon start, counted in 64 bits: day(4, 12) is 4 * 86400 + 12 * 3600 =
  // 388800 seconds after it.
  auto day = [](int d, int hour) { return kHorizonStart + d * kDay + hour * kHour; };
  const QByteArray code = QByteArray(kExpeditableItem);
  const int32_t sku = w.Create("BOSKUItem", Values().Str("code", code).Str("description", "Expeditable pump"));
  // The stock is zero, so within this plan the lines can be supplied by the two purchases only.
  const int32_t item = w.Create("BOWarehouseSKUItem", Values()
                                                          .Str("code", code + "@" + in.warehouseCode)
                                                          .Str("description", "Pump")
                                                          .Ref("itemP", sku)
                                                          .Ref("SKUItemP", sku)
                                                          .Ref("siteP", in.site)
                                                          .Ref("warehouseP", in.warehouse)
                                                          .Str("UOM", "pcs")
                                                          .Dbl("onHandQty", 0));
  // Makes a purchase order with its supply transaction and answers the transaction's id, which is
  // what allocations refer to. The flag puts the whole 10 under firm or under temporary allocation
  // before any allocation exists, so it must match the line that takes the supply later: firm
  // gives totals of 10, 0 and 0 not firmly allocated, otherwise 0, 10 and 10.
  auto purchase = [&](const char* orderCode, int64_t planned, bool firm) {
    const int32_t order = w.Create("BOPurchaseOrder", Values()
                                                          .Str("code", orderCode)
                                                          .Ref("warehouseItemP", item)
                                                          .Ref("supplierBuyFromP", in.supplier)
                                                          .Ref("supplierShipFromP", in.shipFrom)
                                                          .Dbl("quantity", 10)
                                                          .Date("dueDate", planned)
                                                          .Date("plannedEndDate", planned)
                                                          .Enum("status", 3)
                                                          .Enum("calculatedStatus", 3));
    const int32_t supply = w.Create("BOSupplyTransaction", Values()
                                                               .Ref("orderP", order)
                                                               .Ref("warehouseItemP", item)
                                                               .Str("code", QByteArray(orderCode) + "-T")
                                                               .Int("type", 3)
                                                               .Dbl("quantity", 10)
                                                               .Date("dueDate", planned)
                                                               .Date("actualDate", planned)
                                                               .Date("plannedDate", planned)
                                                               .Dbl("totalFirmAllocatedQty", firm ? 10 : 0)
                                                               .Dbl("totalTempAllocatedQty", firm ? 0 : 10)
                                                               .Dbl("qtyNotFirmlyAllocated", firm ? 0 : 10));
    // The order and its transaction refer to each other. The order is made first, so its reference
    // to the transaction can be set only now that the transaction has an id.
    OAField f{};
    f.type = OA_TYPE_REFERENCE;
    f.value.asInt = supply;
    w.Set("BOSupplyOrder", "supplyingTransactionP", {{order, f}});
    return supply;
  };
  const int32_t early = purchase("EX-PO1", day(4, 12), true);
  const int32_t late = purchase("EX-PO2", day(12, 12), false);

  const int32_t order =
      w.Create("BOCustomerOrder", Values().Str("code", "EX-CO1").Ref("sellToCustomerP", in.customer).Ref("siteP", in.site));
  // Makes one order line supplied by the given transaction. The due date also serves as requested,
  // committed and planned date, so the lateness comes from the supply alone. Number 1 gives the
  // code EX-CO1-1, which kExpeditableLine must keep naming.
  auto line = [&](int number, int64_t due, int32_t supply) {
    const int32_t id = w.Create("BOCustomerOrderLine", Values()
                                                           .Str("code", "EX-CO1-" + QByteArray::number(number))
                                                           .Ref("customerOrderP", order)
                                                           .Ref("shipToCustomerP", in.shipTo)
                                                           .Int("sequenceNumber", number)
                                                           .Ref("warehouseItemP", item)
                                                           .Dbl("quantity", 10)
                                                           .Date("dueDate", due)
                                                           .Date("requestedDate", due)
                                                           .Date("committedDate", due)
                                                           .Enum("status", 2)
                                                           .Enum("consumptionType", 2)
                                                           .Dbl("requestedQuantity", 10)
                                                           .Int("priority", 5)
                                                           .Cur("SalesPrice", 120));
    // Both references go to the line, not to the customer order above it. The totals follow the
    // same test as the allocation's type below, so that the demand, its supply and the allocation
    // tell the same story.
    const int32_t demand = w.Create("BODemandOrderTransaction", Values()
                                                                    .Ref("demandOrderP", id)
                                                                    .Ref("orderP", id)
                                                                    .Ref("warehouseItemP", item)
                                                                    .Int("type", 5)
                                                                    .Dbl("quantity", 10)
                                                                    .Date("dueDate", due)
                                                                    .Date("plannedDate", due)
                                                                    .Dbl("totalFirmAllocatedQty", supply == early ? 10 : 0)
                                                                    .Dbl("totalTempAllocatedQty", supply == early ? 0 : 10)
                                                                    .Dbl("qtyNotFirmlyAllocated", supply == early ? 0 : 10));
    OAField transaction{};
    transaction.type = OA_TYPE_REFERENCE;
    transaction.value.asInt = demand;
    w.Set("BODemandOrder", "demandOrderTransactionP", {{id, transaction}});
    // Firm allocations never take supply planned after the demand is due.
    const bool firm = supply == early;
    // The 10 uses up the supply and covers the demand in full, so neither purchase has anything
    // left for the other line.
    w.Create("BOAllocation", Values()
                                 .Ref("supplyTransactionP", supply)
                                 .Ref("demandTransactionP", demand)
                                 .Dbl("quantity", 10)
                                 .Enum("type", firm ? 2 : 1)
                                 .Enum("origin", firm ? 5 : 2));
  };
  line(1, day(2, 12), late);
  line(2, day(9, 12), early);
}

}  // namespace orvane::demo

/*
 * Fills the source of supply and demand transactions, and the date of demands, from maps read up
 * front. Codes are kept by partner or warehouse id and references by order id, so a transaction's
 * order leads to its code in two or three lookups. One pass over each transaction class collects
 * the fields, and Set writes them after the pass.
 */
#include "orvane/demo/DemoAllocations.h"

#include <deque>
#include <unordered_map>

namespace orvane::demo {

namespace {

using Codes = std::unordered_map<int32_t, QByteArray>;
using Refs = std::unordered_map<int32_t, int32_t>;

// A null string pointer gives an empty array, which source later leaves out.
QByteArray Text(const OAField& f) { return f.value.asString ? QByteArray(static_cast<const char*>(f.value.asString)) : QByteArray(); }

Codes CodesOf(Writer& w, const char* className, const char* field) {
  Codes codes;
  w.ForEach(className, {field}, [&](int32_t id, const OAField* v) { codes[id] = Text(v[0]); });
  return codes;
}

Refs RefsOf(Writer& w, const char* className, const char* field) {
  Refs refs;
  w.ForEach(className, {field}, [&](int32_t id, const OAField* v) { refs[id] = v[0].value.asInt; });
  return refs;
}

// A missing key gives a value-initialised result, 0 for a reference and an empty array for a code,
// so lookups can be nested without a check in between.
template <class Map>
auto Lookup(const Map& map, int32_t key) -> typename Map::mapped_type {
  auto it = map.find(key);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

void MakeAllocationSources(Writer& w) {
  const Codes suppliers = CodesOf(w, "BOSupplier", "code");
  const Codes customers = CodesOf(w, "BOCustomer", "code");
  const Codes warehouses = CodesOf(w, "BOWarehouse", "uniqueCode");
  const Refs itemWarehouse = RefsOf(w, "BOWarehouseItem", "warehouseP");
  const Refs purchaseSupplier = RefsOf(w, "BOPurchaseOrder", "supplierShipFromP");
  const Refs distributionOrigin = RefsOf(w, "BODistributionOrder", "warehouseItemDistributionOriginP");
  const Refs lineCustomer = RefsOf(w, "BOCustomerOrderLine", "shipToCustomerP");
  const Refs orderItem = RefsOf(w, "BOPlannedSupplyOrder", "warehouseItemP");
  auto warehouseOf = [&](int32_t warehouseItem) { return Lookup(warehouses, Lookup(itemWarehouse, warehouseItem)); };

  // A deque leaves its elements in place when it grows, so the pointers taken from earlier texts
  // hold until the last Set.
  std::deque<QByteArray> texts;  // the written fields point into it
  std::vector<std::pair<int32_t, OAField>> sources, dates;
  auto source = [&](int32_t id, QByteArray code) {
    if (code.isEmpty()) return;
    OAField f{};
    f.type = OA_TYPE_STRING;
    f.value.asString = texts.emplace_back(std::move(code)).constData();
    sources.emplace_back(id, f);
  };
  w.ForEach("BOSupplyTransaction", {"orderP"}, [&](int32_t id, const OAField* v) {
    const int32_t order = v[0].value.asInt;
    // An order found in neither map leaves the transaction without an entry.
    if (purchaseSupplier.count(order)) source(id, Lookup(suppliers, Lookup(purchaseSupplier, order)));
    else if (distributionOrigin.count(order)) source(id, warehouseOf(Lookup(distributionOrigin, order)));
  });
  w.Set("BOSupplyTransaction", "source", sources);
  // The demand pass fills the same vector; without this the supply ids would be written to
  // BODemandTransaction as well.
  sources.clear();
  w.ForEach("BODemandTransaction", {"orderP", "dueDate", "type"}, [&](int32_t id, const OAField* v) {
    const int32_t order = v[0].value.asInt;
    OAField date{};
    date.type = OA_TYPE_DATE_TIME;
    date.value.asInt64 = v[1].value.asInt64;
    if (v[1].type != OA_TYPE_NULL) dates.emplace_back(id, date);
    // The customer of an order line comes first; otherwise only a demand of type 6 whose order is
    // a planned supply order takes a warehouse code.
    if (lineCustomer.count(order)) source(id, Lookup(customers, Lookup(lineCustomer, order)));
    else if (v[2].value.asInt == 6 && orderItem.count(order)) source(id, warehouseOf(Lookup(orderItem, order)));
  });
  w.Set("BODemandTransaction", "date", dates);
  w.Set("BODemandTransaction", "source", sources);
}

}  // namespace orvane::demo

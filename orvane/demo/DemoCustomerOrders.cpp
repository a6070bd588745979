// Customer order totals.
//
// - Customer order totals (the last step, `demo/DemoCustomerOrders.cpp`): each order's `totalValue` (requested
//   quantity x sales price of its lines), `totalRevenue` (planned quantity x sales price) and `totalProfit`
//   (revenue less the planned quantity at the item's standard cost); every third order has `synchronizeShipment`.

#include "orvane/demo/DemoCustomerOrders.h"

#include <map>

namespace orvane::demo {

namespace {

double Number(const OAField& f) {
  return f.type == OA_TYPE_DOUBLE || f.type == OA_TYPE_CURRENCY ? f.value.asDouble : 0;
}

OAField CurrencyField(double value) {
  OAField f = DoubleField(value);
  f.type = OA_TYPE_CURRENCY;
  return f;
}

}  // namespace

void CustomerOrderTotals(Writer& w) {
  struct Totals {
    double value = 0, revenue = 0, cost = 0;
  };
  std::map<int32_t, Totals> of;
  w.ForEach("BOCustomerOrder", {"id"}, [&](int32_t id, const OAField*) { of[id]; });
  w.ForEach("BOCustomerOrderLine",
            {"customerOrderP", "quantity", "requestedQuantity", "SalesPrice", "warehouseItemP.standardCost"},
            [&](int32_t, const OAField* v) {
              if (v[0].type != OA_TYPE_REFERENCE || !of.count(v[0].value.asInt)) return;
              Totals& t = of[v[0].value.asInt];
              const double price = Number(v[3]);
              const double requested = v[2].type == OA_TYPE_DOUBLE ? v[2].value.asDouble : Number(v[1]);
              t.value += requested * price;
              t.revenue += Number(v[1]) * price;
              t.cost += Number(v[1]) * Number(v[4]);
            });
  std::vector<std::pair<int32_t, OAField>> values, revenues, profits, synchronized;
  int k = 0;
  for (const auto& [order, t] : of) {
    values.emplace_back(order, CurrencyField(t.value));
    revenues.emplace_back(order, CurrencyField(t.revenue));
    profits.emplace_back(order, CurrencyField(t.revenue - t.cost));
    OAField sync{};
    sync.type = OA_TYPE_BOOLEAN;
    sync.value.asInt = ++k % 3 == 0 ? 1 : 0;
    synchronized.emplace_back(order, sync);
  }
  w.Set("BOCustomerOrder", "totalValue", values);
  w.Set("BOCustomerOrder", "totalRevenue", revenues);
  w.Set("BOCustomerOrder", "totalProfit", profits);
  w.Set("BOCustomerOrder", "synchronizeShipment", synchronized);
}

}  // namespace orvane::demo

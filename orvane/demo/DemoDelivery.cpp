// The demo's data for the delivery analysis.
//
// - Demo: the last step gives dependent demand without allocations what its item's supply due by then has left
//   (supply orders first), then plans each demand order with allocated supply at its latest supply, not before due.

#include "orvane/demo/DemoDelivery.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>
#include <optional>
#include <unordered_map>

namespace orvane::demo {
namespace {

// The type is tested before the value is read, and a field of the date type can still hold the
// invalid date, so both tests are needed.
bool HasDate(const OAField& f) { return f.type == OA_TYPE_DATE_TIME && f.value.asInt64 != OA_INVALID_DATE_TIME; }
bool HasReference(const OAField& f) { return f.type == OA_TYPE_REFERENCE && f.value.asInt > 0; }

// Only a date keeps its 64 bits; a duration or integer is narrowed to 32, which for lateness in
// seconds is enough for about 68 years either way.
OAField DeliveryField(int32_t type, int64_t value) {
  OAField f{};
  f.type = type;
  if (type == OA_TYPE_DATE_TIME) f.value.asInt64 = value;
  else f.value.asInt = int32_t(value);
  return f;
}

// Dependent demand without allocations gets what the supply of its warehouse
// item due by then has left: supply orders first, earliest first, then stock.
void AllocateDependentDemand(Writer& w) {
  struct Supply {
    int64_t date = 0;
    bool stock = false;
    int32_t id = 0;
    // firm starts at the stored firmly allocated total and grows with each allocation made below,
    // so quantity - firm is what is left.
    double quantity = 0, firm = 0;
  };
  std::unordered_map<int32_t, std::vector<Supply>> supplies;  // by warehouse item
  w.ForEach("BOSupplyTransaction", {"warehouseItemP", "plannedDate", "orderP", "quantity", "totalFirmAllocatedQty"},
            [&](int32_t id, const OAField* v) {
              if (!HasReference(v[0]) || !HasDate(v[1])) return;
              supplies[v[0].value.asInt].push_back(
                  {v[1].value.asInt64, !HasReference(v[2]), id, v[3].value.asDouble, v[4].value.asDouble});
            });
  for (auto& [item, list] : supplies)
    std::sort(list.begin(), list.end(), [](const Supply& a, const Supply& b) {
      // false sorts before true, so supply with an order comes before stock; the id breaks ties,
      // which keeps the result repeatable.
      return std::tie(a.stock, a.date, a.id) < std::tie(b.stock, b.date, b.id);
    });
  struct Demand {
    int64_t due;
    int32_t id, item;
    double quantity;
  };
  std::vector<Demand> demands;
  w.ForEach("BOSOStepDemandTransaction", {"warehouseItemP", "dueDate", "quantity", "totalFirmAllocatedQty", "orderP"},
            [&](int32_t id, const OAField* v) {
              // Demand that already has a firm allocation, even a partial one, is left as it is.
              if (HasReference(v[0]) && HasDate(v[1]) && HasReference(v[4]) && v[3].value.asDouble <= 0)
                demands.push_back({v[1].value.asInt64, id, v[0].value.asInt, v[2].value.asDouble});
            });
  // The earliest due demand takes its supply first, since what it takes is gone for the later
  // ones.
  std::sort(demands.begin(), demands.end(),
            [](const Demand& a, const Demand& b) { return std::tie(a.due, a.id) < std::tie(b.due, b.id); });
  std::vector<std::pair<int32_t, OAField>> firm, left;
  for (const Demand& d : demands) {
    double wanted = d.quantity, got = 0;
    // An item without supply gets an empty list here, so the loop ends at once and got stays 0.
    for (Supply& s : supplies[d.item]) {
      if (wanted <= 1e-9) break;
      // With 30 wanted and a supply of 50 that has 40 firm, take is 10; the remaining 20 go on to
      // the next supply.
      const double take = std::min(wanted, s.quantity - s.firm);
      // A supply due too late is skipped and doesn't end the search, because stock after it in the
      // list may still be in time.
      if (s.date > d.due || take <= 1e-9) continue;
      w.Create("BOAllocation", Values()
                                   .Dbl("quantity", take)
                                   .Enum("type", 2)
                                   .Enum("origin", 5)
                                   .Ref("supplyTransactionP", s.id)
                                   .Ref("demandTransactionP", d.id));
      s.firm += take;
      got += take;
      wanted -= take;
    }
    if (got <= 0) continue;
    firm.emplace_back(d.id, DoubleField(got));
    left.emplace_back(d.id, DoubleField(d.quantity - got));
  }
  // The totals of each collected supply are written back, also of those that gave nothing here.
  for (const auto& [item, list] : supplies)
    for (const Supply& s : list) {
      firm.emplace_back(s.id, DoubleField(s.firm));
      left.emplace_back(s.id, DoubleField(s.quantity - s.firm));
    }
  w.Set("BOTransaction", "totalFirmAllocatedQty", firm);
  w.Set("BOTransaction", "qtyNotFirmlyAllocated", left);
}

}  // namespace

// The allocation step has to run first: the allocations it creates are read back below along with
// the earlier ones.
void MakeDeliveryDates(Writer& w) {
  AllocateDependentDemand(w);
  // When each supply order's quantity is there.
  std::unordered_map<int32_t, int64_t> ends;
  w.ForEach("BOSupplyOrder", {"actualDate", "[BOPlannedSupplyOrder].plannedEndDate", "dueDate"},
            [&](int32_t id, const OAField* v) {
              // The field list above gives the precedence: the first valid date of actual, planned
              // end and due is taken.
              for (int k = 0; k < 3; ++k)
                if (HasDate(v[k])) {
                  ends[id] = v[k].value.asInt64;
                  return;
                }
            });
  struct Transaction {
    int32_t order = -1;
    int64_t planned = 0;
  };
  std::unordered_map<int32_t, Transaction> transactions;
  w.ForEach("BOTransaction", {"orderP", "plannedDate", "dueDate"}, [&](int32_t id, const OAField* v) {
    Transaction& t = transactions[id];
    if (HasReference(v[0])) t.order = v[0].value.asInt;
    // Without either date it is 0, which later loses to the due date and so delays nothing.
    t.planned = HasDate(v[1]) ? v[1].value.asInt64 : HasDate(v[2]) ? v[2].value.asInt64 : 0;
  });
  // The latest supply of each order's demand.
  std::unordered_map<int32_t, int64_t> latest;
  w.ForEach("BOAllocation", {"supplyTransactionP", "demandTransactionP", "quantity"}, [&](int32_t, const OAField* v) {
    if (v[2].value.asDouble <= 0) return;
    auto supply = transactions.find(v[0].value.asInt);
    auto demand = transactions.find(v[1].value.asInt);
    if (supply == transactions.end() || demand == transactions.end() || demand->second.order <= 0) return;
    // A supply without an order, such as stock, has order -1 and isn't found, so its own planned
    // date counts.
    auto end = ends.find(supply->second.order);
    const int64_t there = end != ends.end() ? end->second : supply->second.planned;
    // emplace keeps an existing entry, so a further allocation can only move the date later.
    auto [it, added] = latest.emplace(demand->second.order, there);
    if (!added) it->second = std::max(it->second, there);
  });

  // The keys compare by address, not by text, and must outlive the map; string literals do.
  std::map<std::pair<const char*, const char*>, std::vector<std::pair<int32_t, OAField>>> values;
  auto set = [&](const char* cls, const char* field, int32_t id, OAField value) {
    values[{cls, field}].emplace_back(id, value);
  };
  // An order without allocated supply gives nullopt and keeps the dates it has.
  auto plan = [&](const char* cls, int32_t id, int64_t due) -> std::optional<int64_t> {
    auto it = latest.find(id);
    if (it == latest.end()) return std::nullopt;
    // Due on day 10 with supply on day 13 gives day 13 and a lateness of 3 days (259200); supply
    // on day 8 gives day 10 and 0, so this lateness is never negative.
    const int64_t planned = std::max(due, it->second);
    set(cls, "plannedDate", id, DeliveryField(OA_TYPE_DATE_TIME, planned));
    set(cls, "lateness", id, DeliveryField(OA_TYPE_DURATION, planned - due));
    return planned;
  };
  constexpr const char* kLine = "BOCustomerOrderLine";
  w.ForEach(kLine, {"dueDate", "requestedDate", "committedDate"}, [&](int32_t id, const OAField* v) {
    if (!HasDate(v[0])) return;
    const std::optional<int64_t> planned = plan(kLine, id, v[0].value.asInt64);
    if (!planned) return;
    const int64_t requested = HasDate(v[1]) ? v[1].value.asInt64 : v[0].value.asInt64;
    set(kLine, "requestedDateLateness", id, DeliveryField(OA_TYPE_INTEGER, *planned - requested));
    // Unlike the lateness against the due date, this is negative when the line is planned before
    // its committed date.
    if (HasDate(v[2])) set(kLine, "committedDateLateness", id, DeliveryField(OA_TYPE_INTEGER, *planned - v[2].value.asInt64));
  });
  for (const char* cls : {"BOForecast", "BOWarehouseDemandOrder"})
    w.ForEach(cls, {"dueDate"}, [&](int32_t id, const OAField* v) {
      if (HasDate(v[0])) plan(cls, id, v[0].value.asInt64);
    });
  for (const auto& [target, pairs] : values) w.Set(target.first, target.second, pairs);
}

}  // namespace orvane::demo

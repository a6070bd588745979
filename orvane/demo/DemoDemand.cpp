#include "orvane/demo/DemoDemand.h"

#include <algorithm>
#include <map>
#include <optional>

#include "orvane/demo/DemoData.h"

namespace orvane::demo {
namespace {

OAField Typed(int32_t type, int64_t value) {
  OAField f{};
  f.type = type;
  if (type == OA_TYPE_DATE_TIME) f.value.asInt64 = value;
  else f.value.asInt = int32_t(value);
  return f;
}
OAField Date(int64_t value) { return Typed(OA_TYPE_DATE_TIME, value); }
OAField Text(const char* text) {
  OAField f{};
  f.type = OA_TYPE_STRING;
  f.value.asString = text;
  return f;
}

// Field values to write, by class and field, in one batch each.
class Changes {
 public:
  void Add(const char* cls, const char* field, int32_t id, OAField value) {
    m_values[{cls, field}].emplace_back(id, value);
  }
  void Write(Writer& w) {
    for (const auto& [target, pairs] : m_values) w.Set(target.first, target.second, pairs);
    m_values.clear();
  }

 private:
  std::map<std::pair<const char*, const char*>, std::vector<std::pair<int32_t, OAField>>> m_values;
};

// A plan's lateness of a demand order: early, on time or late by up to five
// days; none for an order the plan does not reach.
std::optional<int64_t> Lateness(Random& r) {
  static constexpr int64_t kChoices[] = {-kDay, 0, 0, kDay, 2 * kDay, 3 * kDay + 6 * kHour, 5 * kDay};
  if (r.Chance(15)) return std::nullopt;
  return kChoices[r.Below(int(std::size(kChoices)))];
}

// The planned and previous planned dates and the lateness of a demand order due then.
void Planned(Changes& c, Random& r, const char* cls, int32_t id, int64_t due) {
  const std::optional<int64_t> late = Lateness(r);
  if (!late) return;
  const int64_t planned = due + *late;
  c.Add(cls, "plannedDate", id, Date(planned));
  c.Add(cls, "lateness", id, Typed(OA_TYPE_DURATION, *late));
  // The plan before moved some orders: the lateness increase shows it.
  if (r.Chance(60)) c.Add(cls, "previousPlannedDate", id, Date(planned - r.Between(-2, 3) * kDay));
  c.Add(cls, "earliestShippingDate", id, Date(std::max(kHorizonStart, due - r.Between(1, 4) * kDay)));
}

}  // namespace

void MakeDemand(Writer& w, Random& r, const DemandInput& in) {
  Changes c;

  // Each demand order points back at its own demand transaction.
  w.ForEach("BODemandOrderTransaction", {"demandOrderP"}, [&](int32_t id, const OAField* v) {
    if (v[0].type == OA_TYPE_REFERENCE && v[0].value.asInt > 0)
      c.Add("BODemandOrder", "demandOrderTransactionP", v[0].value.asInt, ReferenceField(id));
  });

  // The customer order lines in turn in the five statuses: confirmed and
  // later ones with a committed date, shipped and closed ones with an actual
  // date; some requested earlier than due; the plan's dates and the
  // lateness against the due, requested and committed dates.
  constexpr const char* kLine = "BOCustomerOrderLine";
  int line = 0;
  w.ForEach(kLine, {"dueDate", "quantity"}, [&](int32_t id, const OAField* v) {
    const int64_t due = v[0].value.asInt64;
    const double quantity = v[1].value.asDouble;
    const int status = line++ % 5 + 1;
    c.Add(kLine, "status", id, Typed(OA_TYPE_ENUMERATED, status));
    c.Add(kLine, "consumptionType", id, Typed(OA_TYPE_ENUMERATED, r.Between(1, 3)));
    c.Add(kLine, "requestedQuantity", id, DoubleField(r.Chance(20) ? quantity + 5 : quantity));
    const int64_t requested = r.Chance(35) ? std::max(kHorizonStart, due - r.Between(1, 2) * kDay) : due;
    if (requested != due) c.Add(kLine, "requestedDate", id, Date(requested));
    const std::optional<int64_t> late = Lateness(r);
    const int64_t planned = due + late.value_or(0);
    const int64_t committed = status >= 2 ? due + r.Between(0, 2) * kDay : 0;
    if (committed) c.Add(kLine, "committedDate", id, Date(committed));
    if (late) {
      c.Add(kLine, "plannedDate", id, Date(planned));
      c.Add(kLine, "lateness", id, Typed(OA_TYPE_DURATION, *late));
      c.Add(kLine, "requestedDateLateness", id, Typed(OA_TYPE_INTEGER, planned - requested));
      if (committed) c.Add(kLine, "committedDateLateness", id, Typed(OA_TYPE_INTEGER, planned - committed));
      if (r.Chance(50)) c.Add(kLine, "previousPlannedDate", id, Date(planned - r.Between(-1, 2) * kDay));
    }
    c.Add(kLine, "earliestShippingDate", id, Date(std::max(kHorizonStart, due - r.Between(1, 3) * kDay)));
    if (status >= 4) c.Add(kLine, "actualDate", id, Date(planned));
  });

  // Forecasts: consumed from a larger original quantity, some overforecast, some with a comment.
  constexpr const char* kForecast = "BOForecast";
  w.ForEach(kForecast, {"dueDate", "quantity"}, [&](int32_t id, const OAField* v) {
    const double quantity = v[1].value.asDouble;
    c.Add(kForecast, "originalQty", id, DoubleField(quantity + (r.Chance(40) ? r.Between(1, 10) * 5 : 0)));
    if (r.Chance(20)) c.Add(kForecast, "surplusQty", id, DoubleField(r.Between(1, 4) * 5));
    if (r.Chance(25)) c.Add(kForecast, "comment", id, Text(r.Chance(50) ? "Trade fair" : "Seasonal peak"));
    Planned(c, r, kForecast, id, v[0].value.asInt64);
  });

  // The warehouse demand orders the inventory projection made.
  constexpr const char* kWarehouse = "BOWarehouseDemandOrder";
  w.ForEach(kWarehouse, {"dueDate"}, [&](int32_t id, const OAField* v) {
    c.Add(kWarehouse, "comment", id, Text("Transfer to the outer store"));
    Planned(c, r, kWarehouse, id, v[0].value.asInt64);
  });
  c.Write(w);

  // Dependent demand on a step of its order: production (2), distribution (6)
  // and substitution (stored 14), one step per order.
  std::map<int32_t, std::vector<int32_t>> byOrder;
  w.ForEach("BOSOStepDemandTransaction", {"orderP", "SOStepP"}, [&](int32_t id, const OAField* v) {
    const bool onStep = v[1].type == OA_TYPE_REFERENCE && v[1].value.asInt > 0;
    if (!onStep && v[0].type == OA_TYPE_REFERENCE && v[0].value.asInt > 0) byOrder[v[0].value.asInt].push_back(id);
  });
  int steps = 0;
  for (const auto& [order, dependents] : byOrder) {
    const int32_t step =
        w.Create("BOSOStep", Values().Str("code", Code("DS", ++steps, 6)).Ref("plannedSupplyOrderP", order));
    for (int32_t id : dependents) c.Add("BOSOStepDemandTransaction", "SOStepP", id, ReferenceField(step));
  }
  c.Write(w);

  // One warehouse code in two sites, a stock of a finished item in the first.
  std::vector<int32_t> depots;
  for (size_t k = 0; k < in.depotSites.size(); ++k) {
    const DemandInput::Site& site = in.depotSites[k];
    Values v;
    v.Str("code", "XDOCK").Str("description", "Cross-dock").Ref("siteP", site.id).Bool("nettable", true);
    if (site.calendar) v.Ref("receivingCalendarP", site.calendar).Ref("shippingCalendarP", site.calendar);
    const int32_t depot = w.Create("BOWarehouse", v);
    if (k > 0 || in.finished.empty()) continue;
    const DemandInput::Item& item = in.finished.front();
    depots.push_back(w.Create("BOWarehouseSKUItem", Values()
                                                        .Str("code", item.code + "@XDOCK")
                                                        .Str("description", "Cross-dock stock")
                                                        .Ref("itemP", item.id)
                                                        .Ref("SKUItemP", item.id)
                                                        .Ref("siteP", site.id)
                                                        .Ref("warehouseP", depot)
                                                        .Str("UOM", item.unit)
                                                        .Dbl("onHandQty", 40)));
  }

  // Reservations of finished goods for customers, every third one a CTP
  // reservation with its capacity and material flags, the first three of the
  // three consumption types; one on the depot's stock.
  std::vector<int32_t> reserved;
  for (const DemandInput::Item& item : in.finished) reserved.push_back(item.warehouseItem);
  const int count = !w.Knows("BOCTPReservation") ? 0 : in.large ? 600 : 12;
  for (int k = 0; k < count && !reserved.empty(); ++k) {
    const bool ctp = k % 3 == 2;
    const int32_t warehouseItem =
        k < int(depots.size()) ? depots[size_t(k)] : reserved[size_t(k * 7) % reserved.size()];
    const int day = r.Between(3, int((kHorizonEnd - kHorizonStart) / kDay) - 8);
    const int64_t committed = kHorizonStart + day * kDay + 12 * kHour;
    Values v;
    v.Str("code", Code(ctp ? "CTP" : "RS", k + 1, 6))
        .Ref("warehouseItemP", warehouseItem)
        .Dbl("quantity", r.Between(1, 12) * 5)
        .Date("dueDate", committed)
        .Date("committedDate", committed)
        .Date("creationDate", kHorizonStart - r.Between(1, 20) * kDay)
        .Date("expiryDate", committed + r.Between(2, 7) * kDay)
        .Enum("consumptionType", k < 3 ? k + 1 : r.Between(1, 3));
    if (!in.sellTo.empty()) v.Ref("sellToCustomerP", r.Pick(in.sellTo));
    if (!in.shipTo.empty()) v.Ref("shipToCustomerP", r.Pick(in.shipTo));
    // The CTP reservations take the four pairs of flags in turn.
    if (ctp) v.Bool("finiteCapacity", (k / 3) % 2 == 1).Bool("finiteMaterial", (k / 3) % 4 >= 2);
    w.Create(ctp ? "BOCTPReservation" : "BOReservation", v);
  }
}

}  // namespace orvane::demo

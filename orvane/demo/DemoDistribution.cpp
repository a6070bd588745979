// The demo's distribution network.
//
// - The distribution network (the last step, `demo/DemoDistribution.cpp`): each warehouse item's own distribution
//   process gets the warehouse of its `fromWarehouseItemP` as `warehouseSupplyingP` and weight 1; the pair of
//   warehouses with the most distribution orders (of two sites when there is one) gets a generic process each way
//   ("GEN-<from>-TO-<to>", with the truck or train between them when there is one), a planning group's process
//   ("GRP-...") from its supplier into another warehouse of the receiving site, and the first order's item a
//   process of its own back the other way ("ITM-..."). So the analysis of every item over the horizon shows
//   processes without orders, orders without a process and both.
//
// - Demo: the last step (`MakeDistributionNetwork`, in a file of its own, writing through the step's transaction
//   and telling the `Writer` each object and id made, so the warehouse orders' ids stay after the last one) gives
//   the item processes their supplying warehouses and adds generic, group and item processes round the busiest pair
//   of warehouses, so the small database shows all three link types.

#include "orvane/demo/DemoDistribution.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace orvane::demo {
// Named, so that a unity build keeps these apart from the other steps' helpers.
namespace network {

constexpr int32_t kShippingDay = 86400;

void Refused(int32_t status, const char* what) {
  if (status != OA_OK) throw std::runtime_error(QStringLiteral("%1: status %2").arg(QLatin1StringView(what)).arg(status).toStdString());
}

// Calls each with the record id and the values of the fields of every object of the class.
void ForEach(OAHandle trn, const char* cls, std::vector<OAString> fields,
             const std::function<void(int32_t, const OAField*)>& each) {
  const OAHandle cursor = OACreateCursor(trn, cls, fields.data(), int32_t(fields.size()), "", OA_NULL_HANDLE);
  if (cursor == OA_NULL_HANDLE) throw std::runtime_error(std::string("no cursor over ") + cls);
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == OA_OK) each(record.recordId, record.values);
  OAReleaseCursor(cursor);
}

OAFieldEx Value(const char* name, int32_t type, int32_t value) {
  OAFieldEx f{};
  f.name = name;
  f.field.type = type;
  f.field.value.asInt = value;
  return f;
}
OAFieldEx Real(const char* name, int32_t type, double value) {
  OAFieldEx f{};
  f.name = name;
  f.field.type = type;
  f.field.value.asDouble = value;
  return f;
}

struct Warehouse {
  QByteArray code;
  int32_t site = 0;
};
struct Stock {
  int32_t item = 0, warehouse = 0, group = 0;
};

class Network {
 public:
  Network(OAHandle trn, const std::function<void(const char*, int32_t)>& made) : m_trn(trn), m_made(made) {}

  void Make() {
    Read();
    GiveShippingTheirSuppliers();
    // The pair of warehouses with the most orders, of two sites when there is one.
    std::map<std::pair<int32_t, int32_t>, int> flows;
    for (const auto& [origin, into] : m_orders) {
      const auto from = m_stock.find(origin), to = m_stock.find(into);
      if (from != m_stock.end() && to != m_stock.end() && from->second.warehouse != to->second.warehouse)
        ++flows[{from->second.warehouse, to->second.warehouse}];
    }
    std::optional<std::pair<int32_t, int32_t>> best;
    auto score = [&](const std::pair<int32_t, int32_t>& p) {
      return std::pair{m_warehouses[p.first].site != m_warehouses[p.second].site, flows[p]};
    };
    for (const auto& [pair, count] : flows)
      if (!best || score(pair) > score(*best)) best = pair;
    if (!best) return;
    const auto [from, to] = *best;
    const int32_t time = (m_warehouses[from].site == m_warehouses[to].site ? 2 : 4) * kShippingDay;

    // Generic both ways: the orders run one way only.
    Process("GEN", from, to, time, {Transport(from, to)});
    Process("GEN", to, from, time, {Transport(to, from)});

    // A planning group's process into another warehouse of the receiving site.
    std::optional<std::pair<int32_t, int32_t>> grouped;  // warehouse, group
    for (const auto& [id, w] : m_warehouses)
      if (w.site == m_warehouses[to].site && id != from)
        for (const auto& [wi, s] : m_stock)
          if (s.warehouse == id && s.group > 0 && (!grouped || (grouped->first == to && id != to))) {
            grouped = std::pair{id, s.group};
            break;
          }
    if (grouped) {
      const int32_t id = Process("GRP", from, grouped->first, time, {});
      Refused(OACreateNewLink(m_trn, id, "planningWarehouseItemGroupPV", grouped->second), "linking a planning group");
    }

    // The item of the first order back the other way.
    for (const auto& [origin, into] : m_orders) {
      const auto o = m_stock.find(origin), i = m_stock.find(into);
      if (o == m_stock.end() || i == m_stock.end() || o->second.warehouse != from || i->second.warehouse != to) continue;
      Process("ITM", to, from, time, {}, std::pair{origin, into});
      break;
    }
  }

 private:
  void Read() {
    ForEach(m_trn, "BOWarehouse", {"code", "siteP"}, [&](int32_t id, const OAField* v) {
      m_warehouses[id] = {QByteArray(static_cast<const char*>(v[0].value.asString)), v[1].value.asInt};
    });
    ForEach(m_trn, "BOWarehouseItem", {"itemP", "warehouseP", "planningWarehouseItemGroupP"},
            [&](int32_t id, const OAField* v) {
              if (v[1].value.asInt > 0) m_stock[id] = {v[0].value.asInt, v[1].value.asInt, v[2].value.asInt};
            });
    ForEach(m_trn, "BODistributionOrder", {"warehouseItemDistributionOriginP", "warehouseItemP"},
            [&](int32_t, const OAField* v) { m_orders.emplace_back(v[0].value.asInt, v[1].value.asInt); });
    ForEach(m_trn, "BOTransportResource", {"fromWarehouseP", "toWarehouseP"}, [&](int32_t id, const OAField* v) {
      m_transports.emplace(std::pair{v[0].value.asInt, v[1].value.asInt}, id);
    });
  }

  // The items' own processes are supplied by the warehouse of the warehouse item sending.
  void GiveShippingTheirSuppliers() {
    std::vector<std::pair<int32_t, int32_t>> supplied;
    ForEach(m_trn, "BODistributionProcess", {"fromWarehouseItemP", "warehouseSupplyingP"},
            [&](int32_t id, const OAField* v) {
              const auto from = m_stock.find(v[0].value.asInt);
              if (v[1].value.asInt <= 0 && from != m_stock.end()) supplied.emplace_back(id, from->second.warehouse);
            });
    for (const auto& [id, warehouse] : supplied) {
      const OAHandle object = OAGetObject(m_trn, id);
      const OAFieldEx values[] = {Value("warehouseSupplyingP", OA_TYPE_REFERENCE, warehouse),
                                  Real("weight", OA_TYPE_DOUBLE, 1)};
      const int32_t status = object != OA_NULL_HANDLE ? OASetValues(object, values, 2) : int32_t(OA_RECORD_NOT_FOUND);
      if (object != OA_NULL_HANDLE) OAReleaseObject(object);
      Refused(status, "giving a distribution process its supplying warehouse");
    }
  }

  std::optional<int32_t> Transport(int32_t from, int32_t to) const {
    const auto it = m_transports.find({from, to});
    return it != m_transports.end() ? std::optional(it->second) : std::nullopt;
  }

  // A process of the kind from one warehouse to another; an item's with its
  // receiving warehouse item and the one sending it.
  int32_t Process(const char* kind, int32_t from, int32_t to, int32_t supplyTime, std::optional<int32_t> transport,
                  std::optional<std::pair<int32_t, int32_t>> items = std::nullopt) {
    const bool generic = QByteArrayView(kind) == "GEN";
    const QByteArray code = kind + QByteArray("-") + m_warehouses[from].code + "-TO-" + m_warehouses[to].code;
    const QByteArray description = generic ? "Any item" : items ? "One item" : "A planning group";
    std::vector<OAFieldEx> values;
    OAFieldEx text{};
    text.name = "code";
    text.field.type = OA_TYPE_STRING;
    text.field.value.asString = code.constData();
    values.push_back(text);
    text.name = "description";
    text.field.value.asString = description.constData();
    values.push_back(text);
    values.push_back(Value("warehouseSupplyingP", OA_TYPE_REFERENCE, from));
    values.push_back(Value("warehouseReceivingP", OA_TYPE_REFERENCE, to));
    values.push_back(Value("isGeneric", OA_TYPE_BOOLEAN, generic ? 1 : 0));
    values.push_back(Value("supplyTime", OA_TYPE_DURATION, supplyTime));
    values.push_back(Real("weight", OA_TYPE_DOUBLE, 1));
    values.push_back(Real("cost", OA_TYPE_CURRENCY, 0));
    if (transport) values.push_back(Value("transportResourceP", OA_TYPE_REFERENCE, *transport));
    if (items) {
      values.push_back(Value("warehouseItemP", OA_TYPE_REFERENCE, items->first));
      values.push_back(Value("fromWarehouseItemP", OA_TYPE_REFERENCE, items->second));
    }
    int32_t id = OA_INVALID_RECORD_ID;
    Refused(OACreateObject(m_trn, "BODistributionProcess", values.data(), int32_t(values.size()), &id),
          "making a distribution process");
    m_made("BODistributionProcess", id);
    return id;
  }

  OAHandle m_trn;
  const std::function<void(const char*, int32_t)>& m_made;
  std::map<int32_t, Warehouse> m_warehouses;
  std::map<int32_t, Stock> m_stock;  // warehouse items by id
  std::vector<std::pair<int32_t, int32_t>> m_orders;  // distribution orders: sending and receiving warehouse item
  std::map<std::pair<int32_t, int32_t>, int32_t> m_transports;  // by from and to warehouse
};

}  // namespace network

void MakeDistributionNetwork(OAHandle transaction, const std::function<void(const char*, int32_t)>& made) {
  network::Network(transaction, made).Make();
}

}  // namespace orvane::demo

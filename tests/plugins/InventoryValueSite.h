#pragma once
// A small site for the inventory value, made in a transaction: site VT with
// A (cost 2.5) and B (cost 4) in VT-W. Day d = the given first day of a week
// plus d days.
//   A: 100 on hand; 40 bought on day 2; a customer line of 70 on day 4 and one of 10 on day 9.
//   B: 20 on hand; 5 sent to another warehouse on day 1; 10 bought on day 6.
// Stock at each day's end: A 100 100 140 140 70 70 70 | 70 70 60 ..;
// B 20 15 15 15 15 15 25 | 25 ..; value A x 2.5 + B x 4:
//   330 310 410 410 235 235 275 | 275 275 250 250 250 250 250.
// The first week's bar is its last day's 275, not the 330 of the stock on
// hand at cost (100 x 2.5 + 20 x 4); the second week's 250.

#include <functional>
#include <vector>

#include "data/OVDataSet_CMP_Services.h"

inline const std::vector<double> kValueSiteDays = {330, 310, 410, 410, 235, 235, 275, 275, 275, 250, 250, 250, 250, 250};

// The site's record id.
inline int32_t MakeValueSite(IOVTransaction* transaction, TDateTime week) {
  auto make = [&](const char* cls, std::initializer_list<const char*> fields, const std::function<void(TOVTable&)>& fill) {
    TOVTable table(nullptr);
    table.SetTransaction(transaction);
    table.SetTableName(QString::fromLatin1(cls));
    for (const char* field : fields) table.AddFieldByName(QString::fromLatin1(field));
    table.Open();
    table.Append();
    fill(table);
    table.Post();
    return table.GetRecordID();
  };
  auto field = [](TOVTable& t, const char* name) { return t.FieldByName(QString::fromLatin1(name)); };
  const int32_t site = make("BOSite", {"code"}, [&](TOVTable& t) { field(t, "code")->SetAsString(QStringLiteral("VT")); });
  const int32_t warehouse = make("BOWarehouse", {"code", "siteP"}, [&](TOVTable& t) {
    field(t, "code")->SetAsString(QStringLiteral("VT-W"));
    field(t, "siteP")->SetAsInteger(site);
  });
  auto item = [&](const char* code, double cost) {
    const int32_t sku =
        make("BOSKUItem", {"code"}, [&](TOVTable& t) { field(t, "code")->SetAsString(QString::fromLatin1(code)); });
    return make("BOWarehouseSKUItem", {"code", "itemP", "SKUItemP", "warehouseP", "siteP", "standardCost"},
                [&](TOVTable& t) {
                  field(t, "code")->SetAsString(QString::fromLatin1(code) + QStringLiteral("@VT-W"));
                  field(t, "itemP")->SetAsInteger(sku);
                  field(t, "SKUItemP")->SetAsInteger(sku);
                  field(t, "warehouseP")->SetAsInteger(warehouse);
                  field(t, "siteP")->SetAsInteger(site);
                  field(t, "standardCost")->SetAsFloat(cost);
                });
  };
  const int32_t a = item("VTA", 2.5), b = item("VTB", 4);
  // On hand (8), bought (3), a customer line (5), sent away (6).
  auto move = [&](const char* cls, int32_t wi, int type, double quantity, double day) {
    make(cls, {"warehouseItemP", "type", "quantity", "dueDate", "plannedDate"}, [&](TOVTable& t) {
      field(t, "warehouseItemP")->SetAsInteger(wi);
      field(t, "type")->SetAsInteger(type);
      field(t, "quantity")->SetAsFloat(quantity);
      field(t, "dueDate")->SetAsDateTime(week + day);
      field(t, "plannedDate")->SetAsDateTime(week + day);
    });
  };
  const char* supply = "BOSupplyTransaction";
  const char* demand = "BODemandTransaction";
  move(supply, a, 8, 100, -3);
  move(supply, a, 3, 40, 2.5);
  move(demand, a, 5, 70, 4.4);
  move(demand, a, 5, 10, 9.4);
  move(supply, b, 8, 20, -3);
  move(demand, b, 6, 5, 1.4);
  move(supply, b, 3, 10, 6.5);
  return site;
}

// The demo's orders: the supply plan's orders of every kind and status with
// their tables, the warehouse orders added as read-only data, by-products,
// purchases, the demand orders and the dependent demand of the orders.

#include "tests/orvane_demo/DemoDataFixture.h"

using namespace demo_test;

// The supply plan: planned orders of every kind in each status (their texts
// from value list 150), with and without lateness, each with its supplying
// transaction; distribution orders with their origin; a manufacturing order
// of an item family; substitution orders; the same orders in the scenario.
TEST_F(DemoDataTest, ThePlannedOrdersOfEveryKindComeInEachStatus) {
  const OAHandle session = LogOn(kPlanner);
  const OAHandle root = OAGetRootTrn(session);
  // Statuses count from 1 and the list from 0, hence the minus 1: status 3 is compared with
  // element 2, "Confirmed".
  for (int32_t status = 1; status <= 4; ++status)
    EXPECT_EQ(Text(OAGetValueListText(session, 150, status)),
              (QStringList{"Planned", "Firm Planned", "Confirmed", "Released"}[status - 1]));
  int32_t fieldCount = 0;
  const OAFieldDescription* fields = OAGetFields(session, "BOPurchaseOrder", ovapiTrue, &fieldCount);
  const auto status = std::find_if(fields, fields + fieldCount, [](const auto& f) { return Text(f.name) == u"status"; });
  // The search returns the end pointer when there is no such field, so the test must stop here
  // before the lines below dereference it.
  ASSERT_NE(status, fields + fieldCount);
  // This ties the status field to the value list whose texts were checked above: the field's
  // numbers 1 to 4 are the ones those texts belong to.
  EXPECT_EQ(status->enumId, 150);
  EXPECT_TRUE(status->required);

  const OAHandle scenario = LogOn(kPlanner, s_passwords->at(kPlanner), "demo", kScenario);
  ASSERT_NE(scenario, OA_NULL_HANDLE);
  for (const char* cls : {"BOPurchaseOrder", "BOManufacturingOrder", "BODistributionOrder", "BOSubstitutionOrder"}) {
    std::set<int32_t> statuses;
    long orders = 0, onTime = 0, late = 0, early = 0;
    // Only distribution orders get a seventh path, so v[6] exists for them alone. The same flag
    // therefore guards both adding the name and reading the value.
    const bool distribution = QByteArrayView(cls) == "BODistributionOrder";
    std::vector<QByteArray> names{"status", "lateness", "supplyingTransactionP.orderP", "userPriority",
                                  "plannedEndDate", "dueDate"};
    if (distribution) names.push_back("warehouseItemDistributionOriginP.warehouseP.code");
    ForEach(root, cls, names, [&](int32_t id, const OAField* v) {
              ++orders;
              statuses.insert(v[0].value.asInt);
              const int32_t lateness = v[1].value.asInt;
              // The sentinel has to be tested before the sign, or it would be counted as late or
              // early by its numeric value. A stored 0 falls through to the last branch, which is
              // why that counter's message speaks of early or exactly on time.
              if (lateness == OA_INVALID_DURATION) ++onTime;
              else if (lateness > 0) ++late;
              else ++early;
              // Both dates are compared as 64-bit values in the unit of the lateness. A planned
              // end 3600 after the due date needs a lateness of 3600, one 3600 before it needs
              // -3600, and the sentinel needs two equal dates.
              EXPECT_EQ(v[4].value.asInt64 - v[5].value.asInt64, lateness == OA_INVALID_DURATION ? 0 : lateness)
                  << cls << " " << id << ": planned end = due + lateness";
              // Following the reference to the transaction and back through its order must end at
              // the record being visited, so a transaction shared with or swapped for another
              // order's fails here.
              EXPECT_EQ(v[2].value.asInt, id) << cls << " " << id << ": its supplying transaction";
              EXPECT_GE(v[3].value.asInt, 1) << cls << " " << id;
              if (distribution) EXPECT_FALSE(Text(v[6].value.asString).isEmpty()) << id << ": the origin";
            });
    EXPECT_EQ(statuses, (std::set<int32_t>{1, 2, 3, 4})) << cls;
    EXPECT_GT(onTime, 0) << cls;
    EXPECT_GT(late, 0) << cls;
    EXPECT_GT(early, 0) << cls << ": early or exactly on time";
    // Only the number of orders is compared with the scenario, not their codes or dates.
    EXPECT_EQ(Codes(OAGetRootTrn(scenario), cls).size(), orders) << cls << " in the scenario";
  }
  // The bracketed class in the path narrows the item to a family. Orders whose item gives no code
  // there are passed over, and the list keeps duplicates, so two orders of one family are enough
  // for the check below.
  QStringList ofFamilies;
  ForEach(root, "BOManufacturingOrder", {"warehouseItemP.[BOWarehouseItemFamily].code", "status"},
          [&](int32_t, const OAField* v) {
            if (!Text(v[0].value.asString).isEmpty()) ofFamilies << Text(v[0].value.asString);
          });
  EXPECT_GE(ofFamilies.size(), 2) << "manufacturing orders of item families";
}

// The supply plan's tables: every field path of each order table opens over
// the demo, and the paths the grids and filters lean on have values.
TEST_F(DemoDataTest, TheSupplyPlanTablesFieldPathsOpenAndHaveValues) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  // These paths are added to the names of every table below. The order matters: the project path
  // is picked out by its position further down, so a new path belongs at the end.
  const std::vector<QByteArray> item = {"warehouseItemP", "warehouseItemP.code", "warehouseItemP.description",
                                        "warehouseItemP.UOM", "warehouseItemP.warehouseP",
                                        "warehouseItemP.warehouseP.code", "warehouseItemP.warehouseP.siteP",
                                        "warehouseItemP.warehouseP.siteP.code",
                                        "warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code",
                                        "warehouseItemP.planningWarehouseItemGroupP.code"};
  // Shared by the four planned order tables. The two other tables pass an empty list instead and
  // name what they need among their own fields.
  const std::vector<QByteArray> planned = {
      "id", "code", "status", "totalQty", "quantity", "qtyInProcess", "qtySupplied", "dueStartDate", "dueDate",
      "actualDate", "actualStartDate", "plannedStartDate", "plannedEndDate", "requestedDate", "targetDate", "lateness",
      "userPriority", "planningPriority", "supplyingTransactionP", "SOChangeRcmPV.Count()"};
  // The entries below are filled by position: class, own fields, common fields, then the paths
  // that must hold a value. A path in the last list must also occur in one of the lists that are
  // read, since a path never read keeps a count of 0 and fails.
  struct Table {
    const char* cls;
    std::vector<QByteArray> fields;  // besides the common ones
    std::vector<QByteArray> common;
    std::vector<QByteArray> filled;  // some object has a value
  };
  // Index 8 is the ninth item path, the project code reached through two class casts. It is
  // expected to be filled for purchase orders.
  const QByteArray projectCode = item[8];
  const Table tables[] = {
      {"BOPurchaseOrder",
       {"purchasePrice", "warehouseItemP.leadTime", "supplierBuyFromP", "supplierBuyFromP.code", "supplierShipFromP",
        "supplierShipFromP.code", "dueOrderDate", "plannedOrderDate", "changedDeliveryDate", "confirmedDeliveryDate",
        "plannedDeliveryDate"},
       planned,
       {"supplierShipFromP.code", "changedDeliveryDate", "confirmedDeliveryDate", "plannedDeliveryDate", "lateness",
        "actualDate", projectCode}},
      {"BOManufacturingOrder", {"sourcingProcessP", "sourcingProcessP.code", "warehouseItemP.ERPItemType"}, planned,
       {"sourcingProcessP.code", "actualStartDate", "lateness"}},
      {"BODistributionOrder",
       {"qtyToShip", "transferTime", "warehouseItemP.itemP", "warehouseItemDistributionOriginP",
        "warehouseItemDistributionOriginP.siteP", "warehouseItemDistributionOriginP.siteP.code",
        "warehouseItemDistributionOriginP.warehouseP", "warehouseItemDistributionOriginP.warehouseP.code"},
       planned,
       {"transferTime", "warehouseItemDistributionOriginP.siteP.code", "warehouseItemDistributionOriginP.warehouseP.code"}},
      {"BOSubstitutionOrder", {"sourcingProcessP", "sourcingProcessP.code", "warehouseItemSubstitutForP.uniqueCode"},
       planned,
       {"sourcingProcessP.code", "warehouseItemSubstitutForP.uniqueCode"}},
      {"BOWarehouseSupplyOrder", {"id", "code", "dueDate", "quantity", "comment", "supplyingTransactionP", "requestedDate"},
       {},
       {"comment", "warehouseItemP.warehouseP.siteP.code"}},
      {"BOSOStepSupplyTransaction",
       {"orderP.warehouseItemP.warehouseP.siteP.code", "quantity", "orderP", "orderP.warehouseItemP.code",
        "orderP.[BOSupplyOrder].code", "orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].[BOManufacturingOrder].status",
        "SOStepP.code", "plannedDate", "isByProduct", "code", "actualDate", "dueDate", "warehouseItemP.itemP",
        "SOStepP.plannedSupplyOrderP", "SOStepP.plannedSupplyOrderP.supplyingTransactionP",
        "SOStepP.plannedSupplyOrderP.[BOManufacturingOrder].warehouseItemP",
        "SOStepP.plannedSupplyOrderP.[BOManufacturingOrder].warehouseItemP.itemP"},
       {},
       {"orderP.warehouseItemP.warehouseP.siteP.code", "orderP.[BOSupplyOrder].code", "SOStepP.code",
        "SOStepP.plannedSupplyOrderP.supplyingTransactionP"}},
  };
  // What counts as empty depends on the type: a null or zero-length string, a reference that is 0
  // or the invalid id, a date or duration equal to its sentinel. Numbers count as filled even at
  // 0, so requiring one proves little more than that records exist.
  auto hasValue = [](const OAField& v) {
    switch (v.type) {
      case OA_TYPE_STRING: return v.value.asString && *static_cast<const char*>(v.value.asString);
      case OA_TYPE_REFERENCE: return v.value.asInt != OA_INVALID_RECORD_ID && v.value.asInt != 0;
      case OA_TYPE_DATE_TIME: return v.value.asInt64 != OA_INVALID_DATE_TIME;
      case OA_TYPE_DURATION: return v.value.asInt != OA_INVALID_DURATION;
      default: return true;
    }
  };
  for (const Table& table : tables) {
    SCOPED_TRACE(table.cls);
    // The values arrive in the order of the names, so v[f] belongs to names[f]. The order in which
    // the three lists are joined is free, as the counts are kept by name and not by position.
    std::vector<QByteArray> names = table.common;
    names.insert(names.end(), item.begin(), item.end());
    names.insert(names.end(), table.fields.begin(), table.fields.end());
    std::map<QByteArray, long> valued;
    long records = 0;
    ForEach(root, table.cls, names, [&](int32_t, const OAField* v) {
      ++records;
      for (size_t f = 0; f < names.size(); ++f)
        if (hasValue(v[f])) ++valued[names[f]];
    });
    EXPECT_GT(records, 0);
    // One record with a value is enough for a path to pass. Looking up a path that was never
    // counted yields 0, so it fails with its name instead of going unnoticed.
    for (const QByteArray& name : table.filled) EXPECT_GT(valued[name], 0) << name.constData();
  }
}

// Warehouse orders, which clients may not write, come in as text data after
// the plan: every status, each on a warehouse item; objects made afterwards
// get new ids; text that does not load, or names no database, adds nothing.
TEST_F(DemoDataTest, WarehouseOrdersAreAddedAsDataClientsMayNotWrite) {
  const OAHandle session = LogOn(kAdministrator);
  const OAHandle root = OAGetRootTrn(session);
  std::set<int32_t> statuses;
  // The highest id among the added orders is kept for the check on newly created objects further
  // down.
  int32_t highest = 0;
  ForEach(root, "BOWarehouseSupplyOrder", {"calculatedStatus", "warehouseItemP.code", "comment", "requestedDate"},
          [&](int32_t id, const OAField* v) {
            statuses.insert(v[0].value.asInt);
            EXPECT_FALSE(Text(v[1].value.asString).isEmpty()) << id;
            EXPECT_FALSE(Text(v[2].value.asString).isEmpty()) << id;
            EXPECT_NE(v[3].value.asInt64, OA_INVALID_DATE_TIME) << id;
            highest = std::max(highest, id);
          });
  EXPECT_EQ(statuses, (std::set<int32_t>{1, 2, 3, 4}));

  const OAHandle trn = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
  OAFieldEx code{"code", {}};
  code.field.type = OA_TYPE_STRING;
  code.field.value.asString = "W-NEW";
  int32_t id = 0;
  // The denial comes for an administrator in a read-write transaction, so it rests on the class
  // and not on the user's rights or the kind of transaction. The creation that follows, with the
  // same field and transaction, succeeds and confirms this.
  EXPECT_EQ(OACreateObject(trn, "BOWarehouseSupplyOrder", &code, 1, &id), OA_ACCESS_DENIED);
  code.field.value.asString = "PG-NEW";
  ASSERT_EQ(OACreateObject(trn, "BOPlanningWarehouseItemGroup", &code, 1, &id), OA_OK);
  // Had the id counter not moved past the orders loaded as text, a new object could receive an id
  // that one of them already has.
  EXPECT_GT(id, highest) << "ids come after the added objects'";
  // The group was needed only for its id. Rolling back discards it before the count below is
  // taken.
  OARollback(trn);

  const long before = Codes(root, "BOWarehouseSupplyOrder").size();
  struct Case {
    const char* database;
    QByteArray text;
    int32_t status;
  };
  // The first case puts an acceptable line before one with a reference to -5, which no object has.
  // With the final count it shows that a load is all or nothing: W1 must not stay behind when W2
  // fails.
  for (const Case& c : {Case{"demo", "BOWarehouseSupplyOrder code=\"W1\"\nBOWarehouseSupplyOrder code=\"W2\" warehouseItemP=-5\n",
                             OA_UNDEFINED},
                        Case{"demo", "NoSuchClass code=\"W\"\n", OA_UNDEFINED},
                        Case{"no such database", "BOWarehouseSupplyOrder code=\"W\"\n", OA_INVALID_DB_NAME}}) {
    // QBuffer takes a pointer to a non-const array, hence the cast. The buffer is opened
    // read-only, so the constant text is not written to.
    QBuffer data(const_cast<QByteArray*>(&c.text));
    data.open(QIODevice::ReadOnly);
    QString error;
    EXPECT_EQ(orvane::EmbeddedServer::Instance().AddText(QString::fromLatin1(c.database), data, &error), c.status)
        << c.text.toStdString();
    EXPECT_FALSE(error.isEmpty()) << c.text.toStdString();
  }
  // The count is read through a new session of another user, so it reflects what the database
  // holds and not merely what the first session's root still shows.
  EXPECT_EQ(Codes(OAGetRootTrn(LogOn(kViewer)), "BOWarehouseSupplyOrder").size(), before) << "nothing added";
}

// By-products: step transactions of manufacturing orders, most of them
// by-products of another item; their paths to the order and its status.
TEST_F(DemoDataTest, ManufacturingOrderStepsYieldByProducts) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  long byProducts = 0, others = 0;
  ForEach(root, "BOSOStepSupplyTransaction",
          {"isByProduct", "orderP", "SOStepP.plannedSupplyOrderP", "orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].[BOManufacturingOrder].status",
           "warehouseItemP", "orderP.warehouseItemP", "orderP.[BOSupplyOrder].code"},
          [&](int32_t id, const OAField* v) {
            (v[0].value.asInt ? byProducts : others)++;
            // The transaction names its order directly and also through its step. The two routes
            // are stored apart and have to agree.
            EXPECT_EQ(v[2].value.asInt, v[1].value.asInt) << id << ": the step belongs to the order";
            EXPECT_GE(v[3].value.asInt, 1) << id;
            EXPECT_LE(v[3].value.asInt, 4) << id;
            EXPECT_FALSE(Text(v[6].value.asString).isEmpty()) << id;
            // A transaction that is no by-product yields the item the order is for. By-products
            // are left unchecked here, as their item is normally a different one.
            if (!v[0].value.asInt) EXPECT_EQ(v[4].value.asInt, v[5].value.asInt) << id << ": the order's own item";
          });
  EXPECT_GT(byProducts, 0);
  EXPECT_GT(others, 0);
}

// Suppliers of the three types; purchases are bought from buy-from suppliers
// and shipped from ship-from ones; purchase orders have user-defined fields.
TEST_F(DemoDataTest, PurchaseOrdersComeFromSuppliersOfTheirTypeAndHaveUserFields) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  std::set<int32_t> types;
  ForEach(root, "BOSupplier", {"type"}, [&](int32_t, const OAField* v) { types.insert(v[0].value.asInt); });
  EXPECT_EQ(types, (std::set<int32_t>{1, 2, 3}));
  ForEach(root, "BOPurchaseOrder", {"supplierBuyFromP.type", "supplierShipFromP.type"},
          [&](int32_t id, const OAField* v) {
            // Type 2 is ruled out for buying and type 1 for shipping, while type 3 may serve as
            // both. A purchase with a buy-from supplier of type 1 and a ship-from supplier of type
            // 3 passes.
            EXPECT_NE(v[0].value.asInt, 2) << id;
            EXPECT_NE(v[1].value.asInt, 1) << id;
            // A missing supplier reads as type 0. Only the ship-from side is required, so a
            // purchase without a buy-from supplier still passes.
            EXPECT_NE(v[1].value.asInt, 0) << id << " has a ship-from supplier";
          });
  std::map<QString, long> values;
  ForEach(root, "BOUDFValue", {"UDFP.description", "UDFP.classType", "boP"}, [&](int32_t, const OAField* v) {
    // User-defined values of other classes are skipped. The table check below confirms that the
    // objects behind class type 29 are purchase orders.
    if (v[1].value.asInt != 29) return;
    values[Text(v[0].value.asString)]++;
    const OAHandle object = Keep(OAGetObject(root, v[2].value.asInt), OAReleaseObject);
    EXPECT_EQ(Text(OAGetObjectTable(object)), u"BOPurchaseOrder");
  });
  EXPECT_GT(values[QStringLiteral("Incoterm")], 0);
  EXPECT_GT(values[QStringLiteral("Buyer note")], 0);
}

// What the inventory projection reads apart: the warehouse orders' supply
// (type 9), the warehouse demand orders' demand (10) and the substitution
// orders' demand on the items they substitute for (14); the plan's warehouse
// SKU items (those with an on-hand transaction) have a maximum level and a
// forecast time fence.
TEST_F(DemoDataTest, WarehouseOrdersAndSubstitutionsHaveTheirTransactions) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  // Keyed by order id, these hold what each order's transaction must repeat. They have to be
  // filled before the transactions are visited, since the comparison takes place during that
  // visit.
  std::map<int32_t, std::pair<int32_t, double>> warehouseOrders, substitutions;  // item, quantity
  ForEach(root, "BOWarehouseSupplyOrder", {"warehouseItemP", "quantity"}, [&](int32_t id, const OAField* v) {
    warehouseOrders[id] = {v[0].value.asInt, v[1].value.asDouble};
  });
  // The item taken here is the one being substituted for, not the order's own item, because the
  // demand of type 14 lies on the former.
  ForEach(root, "BOSubstitutionOrder", {"warehouseItemSubstitutForP", "quantity"}, [&](int32_t id, const OAField* v) {
    substitutions[id] = {v[0].value.asInt, v[1].value.asDouble};
  });
  std::set<int32_t> demandOrders;
  ForEach(root, "BOWarehouseDemandOrder", {"id"}, [&](int32_t id, const OAField*) { demandOrders.insert(id); });
  // The exact counts keep the set comparisons below from passing on empty data, where no orders
  // and no transactions would agree as well.
  ASSERT_EQ(warehouseOrders.size(), 12u);
  ASSERT_EQ(substitutions.size(), 8u);
  EXPECT_EQ(demandOrders.size(), 12u);
  std::map<int32_t, std::set<int32_t>> ordersOfType;
  std::set<int32_t> stocked;
  ForEach(root, "BOTransaction", {"type", "orderP", "warehouseItemP", "quantity"}, [&](int32_t id, const OAField* v) {
    const int32_t type = v[0].value.asInt, order = v[1].value.asInt;
    // Type 8 marks stock on hand. Items are collected before the filter on the next line drops the
    // type, and they decide which warehouse items are checked at the end.
    if (type == 8) stocked.insert(v[2].value.asInt);
    if (type != 9 && type != 10 && type != 14) return;
    ordersOfType[type].insert(order);
    const std::pair<int32_t, double> itemAndQuantity{v[2].value.asInt, v[3].value.asDouble};
    // Item and quantity are compared as one pair, and exactly. An order id not in the map reads as
    // item 0 with quantity 0, so a transaction of an unknown order shows up here, before the
    // lookup's new key reaches the comparison of the sets.
    if (type == 9) EXPECT_EQ(warehouseOrders[order], itemAndQuantity) << id;
    if (type == 14) EXPECT_EQ(substitutions[order], itemAndQuantity) << id;
  });
  auto keys = [](const auto& map) {
    std::set<int32_t> out;
    for (const auto& [id, value] : map) out.insert(id);
    return out;
  };
  // Equal sets cover both directions: no order lacks its transaction, and no transaction of the
  // type points to some other order. Several transactions of one order collapse into one entry and
  // are not told apart.
  EXPECT_EQ(ordersOfType[9], keys(warehouseOrders));
  EXPECT_EQ(ordersOfType[14], keys(substitutions));
  // For type 10 only the orders are matched, as no item or quantity was collected for the demand
  // orders.
  EXPECT_EQ(ordersOfType[10], demandOrders);
  ForEach(root, "BOWarehouseSKUItem", {"maxLevel", "PVOForecastTimeFence"}, [&](int32_t id, const OAField* v) {
    if (!stocked.count(id)) return;
    EXPECT_GE(v[0].value.asDouble, 100) << id;
    // The fence is in seconds: 7 * 86400 = 604800, one week at least.
    EXPECT_GE(v[1].value.asInt, 7 * 86400) << id;
  });
}

// What the demand grids show: each demand order with its own demand
// transaction; customer order lines in the five statuses, their lateness
// the planned date less the due, requested and committed dates; forecasts
// and warehouse demand orders planned; reservations and CTP reservations.
TEST_F(DemoDataTest, DemandOrdersHaveTheirTransactionsStatusesDatesAndLateness) {
  const OAHandle session = LogOn(kPlanner);
  const OAHandle root = OAGetRootTrn(session);
  std::map<QString, int> linked;  // per class of the order
  ForEach(root, "BODemandOrder",
          {"cls", "demandOrderTransactionP", "demandOrderTransactionP.demandOrderP", "demandOrderTransactionP.orderP",
           "demandOrderTransactionP.quantity", "quantity"},
          [&](int32_t id, const OAField* v) {
            const QString cls = Text(OAGetClassName(session, v[0].value.asInt));
            // Reservations are visited too, being demand orders, but they are left out before the
            // assertion that requires a demand transaction.
            if (cls.contains(u"Reservation")) return;
            // Inside the lambda a failed assertion leaves only this call. The record's remaining
            // checks, which would follow an invalid reference, are skipped.
            ASSERT_NE(v[1].value.asInt, OA_INVALID_RECORD_ID) << cls.toStdString() << " " << id << " has its demand";
            EXPECT_EQ(v[2].value.asInt, id);
            EXPECT_EQ(v[3].value.asInt, id);
            EXPECT_EQ(v[4].value.asDouble, v[5].value.asDouble) << id;
            ++linked[cls];
          });
  for (const char* cls : {"BOCustomerOrderLine", "BOForecast", "BOWarehouseDemandOrder"})
    EXPECT_GT(linked[QString::fromLatin1(cls)], 0) << cls;
  // The number must match the twelve orders that the transaction test above expects, so adding
  // demo orders of this class means changing both tests.
  EXPECT_EQ(linked[QStringLiteral("BOWarehouseDemandOrder")], 12) << "the inventory projection's orders, no more";

  std::map<int32_t, int> statuses;
  int late = 0, early = 0;
  ForEach(root, "BOCustomerOrderLine",
          {"status", "dueDate", "requestedDate", "committedDate", "plannedDate", "lateness", "requestedDateLateness",
           "committedDateLateness", "actualDate", "consumptionType", "requestedQuantity"},
          [&](int32_t id, const OAField* v) {
            const int32_t status = v[0].value.asInt;
            ++statuses[status];
            // Comparing two truth values checks both directions: a line of status 1 must have no
            // committed date, one of status 2 or above must have one. With the next check, a line
            // of status 3 has a committed date but no actual one.
            EXPECT_EQ(v[3].value.asInt64 != OA_INVALID_DATE_TIME, status >= 2) << id << ": committed from Confirmed on";
            EXPECT_EQ(v[8].value.asInt64 != OA_INVALID_DATE_TIME, status >= 4) << id << ": shipped or closed";
            EXPECT_GE(v[9].value.asInt, 1) << id;
            EXPECT_LE(v[9].value.asInt, 3) << id;
            EXPECT_GT(v[10].value.asDouble, 0) << id;
            EXPECT_LE(v[2].value.asInt64, v[1].value.asInt64) << id << ": requested at the latest when due";
            // Lines without a planned date have been counted by status and checked for their other
            // dates by now. They leave before the lateness checks, where the sentinel would enter
            // the subtraction.
            if (v[4].value.asInt64 == OA_INVALID_DATE_TIME) return;
            const int64_t planned = v[4].value.asInt64;
            // Each lateness has its own base date. A line planned one day after it is due and
            // requested a day before that has a lateness of 86400 and a requested lateness of
            // 172800.
            EXPECT_EQ(v[5].value.asInt, planned - v[1].value.asInt64) << id;
            EXPECT_EQ(v[6].value.asInt, planned - v[2].value.asInt64) << id;
            if (status >= 2) EXPECT_EQ(v[7].value.asInt, planned - v[3].value.asInt64) << id;
            // The comparisons add 1 or 0, so a line planned exactly when due counts as neither
            // late nor early.
            late += v[5].value.asInt > 0;
            early += v[5].value.asInt < 0;
          });
  for (int32_t status = 1; status <= 5; ++status) EXPECT_GE(statuses[status], 5) << "status " << status;
  // The loop above has already created an entry for each of the five statuses, and a missing one
  // failed there with a count of 0. What this check adds is that no sixth status occurs.
  EXPECT_EQ(statuses.size(), 5u);
  EXPECT_GT(late, 0);
  EXPECT_GT(early, 0);

  int moved = 0;
  ForEach(root, "BOForecast", {"quantity", "originalQty", "plannedDate", "previousPlannedDate", "lateness", "dueDate"},
          [&](int32_t id, const OAField* v) {
            EXPECT_GE(v[1].value.asDouble, v[0].value.asDouble) << id << ": consumed from the original quantity";
            if (v[2].value.asInt64 == OA_INVALID_DATE_TIME) return;
            EXPECT_EQ(v[4].value.asInt, v[2].value.asInt64 - v[5].value.asInt64) << id;
            // A forecast counts as moved only if it has a previous planned date and that date
            // differs from the present one. One never planned before does not count.
            moved += v[3].value.asInt64 != OA_INVALID_DATE_TIME && v[3].value.asInt64 != v[2].value.asInt64;
          });
  EXPECT_GT(moved, 0) << "forecasts whose planned date moved";
  ForEach(root, "BOWarehouseDemandOrder", {"comment"},
          [&](int32_t id, const OAField* v) { EXPECT_FALSE(Text(v[0].value.asString).isEmpty()) << id; });

  std::map<QString, int> reservations;
  std::set<std::pair<bool, bool>> flags;
  ForEach(root, "BOReservation",
          {"cls", "warehouseItemP", "committedDate", "expiryDate", "creationDate", "sellToCustomerP",
           "shipToCustomerP", "[BOCTPReservation].finiteCapacity", "[BOCTPReservation].finiteMaterial"},
          [&](int32_t id, const OAField* v) {
            const QString cls = Text(OAGetClassName(session, v[0].value.asInt));
            ++reservations[cls];
            EXPECT_GT(v[1].value.asInt, 0) << id;
            EXPECT_LT(v[2].value.asInt64, v[3].value.asInt64) << id << ": expires after its committed date";
            EXPECT_LT(v[4].value.asInt64, kHorizonStart) << id;
            EXPECT_GT(v[5].value.asInt, 0) << id;
            EXPECT_GT(v[6].value.asInt, 0) << id;
            // The two flags are read through a cast to the CTP class, so they are collected for
            // records of that class only. Two flags allow four combinations, of which at least
            // three must occur.
            if (cls == u"BOCTPReservation") flags.insert({v[7].value.asInt != 0, v[8].value.asInt != 0});
          });
  EXPECT_EQ(reservations[QStringLiteral("BOReservation")], 8);
  EXPECT_EQ(reservations[QStringLiteral("BOCTPReservation")], 4);
  EXPECT_GE(flags.size(), 3u) << "finite capacity and material in several combinations";
}

// The dependent demand of the three kinds of order, each on a step of its
// order: production (2) of manufacturing orders, distribution (6) of
// distribution orders, substitution (stored 14) of substitution orders.
TEST_F(DemoDataTest, DependentDemandLiesOnAStepOfItsOrder) {
  const OAHandle session = LogOn(kPlanner);
  const OAHandle root = OAGetRootTrn(session);
  const std::map<int32_t, QString> kinds = {
      {2, "BOManufacturingOrder"}, {6, "BODistributionOrder"}, {14, "BOSubstitutionOrder"}};
  std::map<int32_t, int> ofType;
  ForEach(root, "BOSOStepDemandTransaction",
          {"type", "orderP", "SOStepP", "SOStepP.plannedSupplyOrderP", "orderP.cls", "SOStepP.code"},
          [&](int32_t id, const OAField* v) {
            const int32_t type = v[0].value.asInt;
            // The map lookup by type below throws on an unknown key, so a type outside these three
            // has to end the call here.
            ASSERT_TRUE(kinds.count(type)) << id << " of type " << type;
            ++ofType[type];
            ASSERT_NE(v[2].value.asInt, OA_INVALID_RECORD_ID) << id << " lies on a step";
            EXPECT_EQ(v[3].value.asInt, v[1].value.asInt) << id << ": the step of its order";
            // The order's class comes as a number and is turned into its name, which must be the
            // one listed for the transaction's type. A type 6 demand on a manufacturing order
            // fails here.
            EXPECT_EQ(Text(OAGetClassName(session, v[4].value.asInt)), kinds.at(type)) << id;
            EXPECT_FALSE(Text(v[5].value.asString).isEmpty()) << id;
          });
  for (const auto& [type, cls] : kinds) EXPECT_GT(ofType[type], 0) << cls.toStdString();
}

// Every firm and planned manufacturing order carries the dependent demand of
// its bill: per component of its process's lines effective at its start,
// the line's quantity times the order's (once for a per-lot line), on the
// order's demand transactions of type 2 (step demand, or plain demand for
// the use-up items' orders). Both sizes, the bills' deepest level included.
TEST_F(DemoDataTest, EveryPlannedAndFirmManufacturingOrderHasTheDependentDemandOfItsBill) {
  Options options;
  options.size = Size::Large;
  // The large demo gets a database name of its own, so the shared one stays as the other tests
  // expect it. Using the same password file lets the stored passwords open both.
  options.database = QStringLiteral("demo-large-bills");
  options.passwordFile = *s_passwordFile;
  QString error;
  ASSERT_EQ(CreateDemoDatabase(options, nullptr, &error), 0) << error.toStdString();
  for (const char* database : {"demo", "demo-large-bills"}) {
    const OAHandle root = OAGetRootTrn(LogOn(kViewer, s_passwords->at(kViewer), database));
    ASSERT_NE(root, OA_NULL_HANDLE) << database;
    // Bill lines hang on a process step while orders name the whole process. This map joins the
    // two and must be complete before the lines are read.
    std::map<int32_t, int32_t> processOfStep;
    ForEach(root, "BOProcessStep", {"sourcingProcessP"},
            [&](int32_t id, const OAField* v) { processOfStep[id] = v[0].value.asInt; });
    struct Line {
      int32_t component;
      double quantity;
      bool perLot;
      // A date of 0 stands for no limit on that side, which is how a null from the database is
      // stored further down.
      int64_t effective, expiry;
    };
    std::map<int32_t, std::vector<Line>> linesOf;  // by process
    ForEach(root, "BOStandardBOMItem",
            {"processStepP", "warehouseItemP", "quantity", "quantityQualifier", "effectivityDate", "expiryDate"},
            [&](int32_t, const OAField* v) {
              linesOf[processOfStep[v[0].value.asInt]].push_back(
                  {v[1].value.asInt, v[2].value.asDouble, v[3].value.asInt == 2,
                   v[4].type == OA_TYPE_NULL ? 0 : v[4].value.asInt64, v[5].type == OA_TYPE_NULL ? 0 : v[5].value.asInt64});
            });
    // Amounts are summed per order and component, so a component on two effective lines, or spread
    // over several transactions, is compared by its total.
    std::map<std::pair<int32_t, int32_t>, double> wanted, carried;  // (order, component)
    int orders = 0;
    ForEach(root, "BOManufacturingOrder", {"status", "sourcingProcessP", "quantity", "dueStartDate"},
            [&](int32_t id, const OAField* v) {
              if (v[0].value.asInt != 1 && v[0].value.asInt != 2) return;
              ++orders;
              const int64_t start = v[3].value.asInt64;
              // A line applies from its effective date up to, but not including, its expiry. When
              // one line expires at the moment the next takes effect, an order starting then uses
              // only the later one. For an order of 20, a line of 3 adds 60, while a per-lot line
              // of 3 adds just 3.
              for (const Line& l : linesOf[v[1].value.asInt])
                if ((!l.effective || l.effective <= start) && (!l.expiry || start < l.expiry))
                  wanted[{id, l.component}] += l.perLot ? l.quantity : l.quantity * v[2].value.asDouble;
            });
    // The demand is read through the general class, so step demand and plain demand both count.
    // The filter on type 2 keeps other kinds out of the sum.
    ForEach(root, "BODemandTransaction", {"orderP", "warehouseItemP", "quantity", "type"},
            [&](int32_t, const OAField* v) {
              if (v[3].value.asInt == 2) carried[{v[0].value.asInt, v[1].value.asInt}] += v[2].value.asDouble;
            });
    EXPECT_GT(orders, 0) << database;
    int missing = 0;
    // The comparison starts from what the bills want. An order with no demand for a component
    // counts as carrying 0, while demand beyond the bills is not looked for.
    for (const auto& [key, quantity] : wanted) {
      const auto it = carried.find(key);
      const double got = it == carried.end() ? 0 : it->second;
      // The tolerance grows with the amount to absorb rounding in the sums: 0.000001 for
      // quantities up to 1, 0.005 for 5000. The counter rises only on a mismatch, and the first
      // five are printed in detail, so a broad failure stays readable.
      if (std::abs(got - quantity) > 1e-6 * std::max(1.0, quantity) && ++missing <= 5)
        ADD_FAILURE() << database << ": order " << key.first << " component " << key.second << " wants " << quantity
                      << ", carries " << got;
    }
    // This reports the full number of mismatches, including those beyond the five shown, against
    // the number of order and component pairs.
    EXPECT_EQ(missing, 0) << database << " of " << wanted.size();
  }
}

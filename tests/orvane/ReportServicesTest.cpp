// The report services on a small plan whose answers are worked out by hand
// below. Day d = Monday 2027-01-04 00:00 UTC plus d days; the last on-hand
// update is day 0.
//
// Bills of material (MP1 makes TOP@W1, MP2 SUB@W1, MP3 SCRAP@W1):
//   MP1: SUB 2 per unit, BOLT 4 per unit, GLUE 5 per lot, OLD 1 (expired day -10)
//   MP2: BOLT 3 per unit (days -20 to 20), SCRAP -1 per unit (a by-product)
//   MP3: GLUE 9 per unit (never reached: a by-product is neither exploded nor below)
//   10 TOP on day 0: SUB 20 (BOLT 60, SCRAP -20), BOLT 40, GLUE 5.
// BOLT (item) has BOLT@W1 (bought, BP1, lead time 3 days, on hand 10, safety
// 5, cost 2) and BOLT@W2 (bought, BP2, lead time 1 day, on hand 8, cost 3).
// GLUE@W1 is bought, time fenced (1 day), BP2, on hand 0.
//
// Shortages from day 0, planned dates:
//   BOLT@W1: on hand 10; MO1's component demand 15 on day 1 (allocated to
//   PO1, released, 20, due day 1, planned day 4); DO1's demand 4 on day 2;
//   demand 30 on day 5. Inventory 10 | -5 -9 -9 11 -19: falls 5 (day 1),
//   4 (day 2), and with the end at day 7 also 10 (day 5).
//   GLUE@W1: demand 3 on day -1 and 1 on day 2: falls 3 (before the start)
//   and, with the end at day 7, 1 (day 2).
// Excess (lead time from day 0, due dates): BOLT@W1 D = 15 + 4 = 19, PO1's 20
//   released due in it. Plan: on hand 10, excess on hand 0, need 14, on
//   released orders 6. Scenario "Alt" (on hand 40): 16 and 20. BOLT@W2: 8
//   and 0 in both.
// Lateness (TOP@W1, sales price 40): COL1 (2, price 100, due day 1) 2 days
//   late, 1 day in "Alt"; COL2 (3, due day 2) 1 hour, on time in "Alt";
//   COL3 due day 10; COL4 (due day 4) a minute; FC1 (5, due day 3) 2 hours,
//   4 hours in "Alt".

#include <QtCore/QVariant>
#include <algorithm>
#include <cmath>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"

namespace report_test {

constexpr int64_t kDay = 86400, kHour = 3600;
constexpr int64_t kT0 = 1799020800;  // Monday 2027-01-04 00:00 UTC
constexpr int64_t Day(double d) { return kT0 + int64_t(d * double(kDay)); }

enum : int32_t {
  kSite = 10, kW1 = 11, kW2 = 12, kBp1 = 70, kBp2 = 71,
  kTopItem = 20, kTop = 21, kSub = 23, kBoltItem = 24, kBolt = 25, kGlue = 27, kScrap = 29, kOld = 31, kBoltW2 = 32,
  kMp1 = 40, kMp2 = 41, kMp3 = 45,
  kBomSub = 60, kBomBolt = 61, kBomGlue = 62, kBomBoltInSub = 64, kBomScrap = 65,
  kMo1 = 80, kDo1 = 81, kPo1 = 82, kCol1 = 90, kCol2 = 91, kCol3 = 92, kFc1 = 93, kCol4 = 94
};

QByteArray PlanText() {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOSite id=10 code="S"
BOWarehouse id=11 code="W1" siteP=10
BOWarehouse id=12 code="W2" siteP=10
BOSupplier id=36 code="ACME" type=1
BOBuyerPlanner id=70 code="BP1"
BOBuyerPlanner id=71 code="BP2"
BOSKUItem id=20 code="TOP"
BOSKUItem id=22 code="SUB"
BOSKUItem id=24 code="BOLT"
BOSKUItem id=26 code="GLUE"
BOSKUItem id=28 code="SCRAP"
BOSKUItem id=30 code="OLD"
BOWarehouseSKUItem id=21 code="TOP@W1" itemP=20 SKUItemP=20 warehouseP=11 siteP=10 salesPrice=40 defaultSourcingProcessP=40
BOWarehouseSKUItem id=23 code="SUB@W1" itemP=22 SKUItemP=22 warehouseP=11 siteP=10 defaultSourcingProcessP=41
BOWarehouseSKUItem id=25 code="BOLT@W1" itemP=24 SKUItemP=24 warehouseP=11 siteP=10 constraintType=1 leadTime=259200 onHandQty=10 safetyStock=5 standardCost=2 buyerPlannerP=70 defaultSourcingProcessP=42
BOWarehouseSKUItem id=27 code="GLUE@W1" itemP=26 SKUItemP=26 warehouseP=11 siteP=10 constraintType=3 constraintTimeFence=86400 leadTime=864000 buyerPlannerP=71 defaultSourcingProcessP=43
BOWarehouseSKUItem id=29 code="SCRAP@W1" itemP=28 SKUItemP=28 warehouseP=11 siteP=10 defaultSourcingProcessP=45
BOWarehouseSKUItem id=31 code="OLD@W1" itemP=30 SKUItemP=30 warehouseP=11 siteP=10
BOWarehouseSKUItem id=32 code="BOLT@W2" itemP=24 SKUItemP=24 warehouseP=12 siteP=10 constraintType=1 leadTime=86400 onHandQty=8 standardCost=3 buyerPlannerP=71 defaultSourcingProcessP=44
BOManufacturingProcess id=40 code="MP1" warehouseItemP=21 siteP=10
BOManufacturingProcess id=41 code="MP2" warehouseItemP=23 siteP=10
BOManufacturingProcess id=45 code="MP3" warehouseItemP=29 siteP=10
BOPurchasingProcess id=42 code="BUY-BOLT" warehouseItemP=25 supplierP=36
BOPurchasingProcess id=43 code="BUY-GLUE" warehouseItemP=27 supplierP=36
BOPurchasingProcess id=44 code="BUY-BOLT2" warehouseItemP=32 supplierP=36
BOProcessStep id=50 code="S1" sourcingProcessP=40
BOProcessStep id=51 code="S2" sourcingProcessP=41
BOProcessStep id=52 code="S3" sourcingProcessP=45
BOStandardBOMItem id=60 code="B60" processStepP=50 warehouseItemP=23 quantity=2 quantityQualifier=1
BOStandardBOMItem id=62 code="B62" processStepP=50 warehouseItemP=27 quantity=5 quantityQualifier=2
BOStandardBOMItem id=65 code="B65" processStepP=51 warehouseItemP=29 quantity=-1 quantityQualifier=1
BOStandardBOMItem id=66 code="B66" processStepP=52 warehouseItemP=27 quantity=9 quantityQualifier=1
)";
  auto line = [&](const QString& s) { text += s.toUtf8() + '\n'; };
  line(QStringLiteral("BOParameter id=5 number=4602 group=1 type=1 code=\"INT_LastOnHandUpdate\" value=\"%1\"").arg(kT0));
  line(QStringLiteral("BOStandardBOMItem id=61 code=\"B61\" processStepP=50 warehouseItemP=25 quantity=4 "
                      "quantityQualifier=1 effectivityDate=%1").arg(Day(-30)));
  line(QStringLiteral("BOStandardBOMItem id=63 code=\"B63\" processStepP=50 warehouseItemP=31 quantity=1 "
                      "quantityQualifier=1 expiryDate=%1").arg(Day(-10)));
  line(QStringLiteral("BOStandardBOMItem id=64 code=\"B64\" processStepP=51 warehouseItemP=25 quantity=3 "
                      "quantityQualifier=1 effectivityDate=%1 expiryDate=%2").arg(Day(-20)).arg(Day(20)));
  auto order = [&](const char* cls, int id, const char* code, int wi, int status, double qty, int64_t due,
                   const QString& extra = {}) {
    line(QStringLiteral("%1 id=%2 code=\"%3\" warehouseItemP=%4 status=%5 quantity=%6 dueDate=%7 %8")
             .arg(cls).arg(id).arg(code).arg(wi).arg(status).arg(qty).arg(due).arg(extra));
  };
  order("BOManufacturingOrder", kMo1, "MO1", kTop, 1, 5, Day(2.5));
  order("BODistributionOrder", kDo1, "DO1", kBoltW2, 1, 4, Day(3.5), QStringLiteral("warehouseItemDistributionOriginP=25"));
  order("BOPurchaseOrder", kPo1, "PO1", kBolt, 4, 20, Day(1.5), QStringLiteral("plannedDate=%1").arg(Day(4.5)));
  auto demandOrder = [&](const char* cls, int id, const char* code, double qty, int64_t due, const char* extra) {
    line(QStringLiteral("%1 id=%2 code=\"%3\" warehouseItemP=21 quantity=%4 dueDate=%5 %6")
             .arg(cls).arg(id).arg(code).arg(qty).arg(due).arg(extra));
  };
  demandOrder("BOCustomerOrderLine", kCol1, "COL1", 2, Day(1), "SalesPrice=100");
  demandOrder("BOCustomerOrderLine", kCol2, "COL2", 3, Day(2), "");
  demandOrder("BOCustomerOrderLine", kCol3, "COL3", 1, Day(10), "");
  demandOrder("BOForecast", kFc1, "FC1", 5, Day(3), "");
  demandOrder("BOCustomerOrderLine", kCol4, "COL4", 1, Day(4), "");
  auto transaction = [&](int id, const char* cls, int wi, int type, double qty, int64_t due, int64_t planned,
                         int orderId = 0) {
    line(QStringLiteral("%1 id=%2 warehouseItemP=%3 type=%4 quantity=%5 dueDate=%6 plannedDate=%7%8")
             .arg(cls).arg(id).arg(wi).arg(type).arg(qty).arg(due).arg(planned)
             .arg(orderId ? QStringLiteral(" orderP=%1").arg(orderId) : QString()));
  };
  const char* kSupply = "BOSupplyTransaction";
  const char* kDemand = "BODemandTransaction";
  transaction(100, kSupply, kBolt, 8, 10, Day(-3), Day(-3));
  transaction(101, kDemand, kBolt, 2, 15, Day(1.5), Day(1.5), kMo1);
  transaction(102, kSupply, kBolt, 3, 20, Day(1.5), Day(4.5), kPo1);
  transaction(103, kDemand, kBolt, 6, 4, Day(2.5), Day(2.5), kDo1);
  transaction(104, kDemand, kBolt, 2, 30, Day(5.5), Day(5.5));
  transaction(105, kSupply, kBoltW2, 4, 4, Day(3.5), Day(3.5), kDo1);
  transaction(106, kDemand, kGlue, 2, 3, Day(-1), Day(-1));
  transaction(107, kDemand, kGlue, 2, 1, Day(2.5), Day(2.5));
  line(QStringLiteral("BOAllocation id=109 quantity=15 type=2 supplyTransactionP=102 demandTransactionP=101"));
  transaction(110, kDemand, kTop, 5, 2, Day(1), Day(3), kCol1);
  transaction(111, kDemand, kTop, 5, 3, Day(2), Day(2) + kHour, kCol2);
  transaction(112, kDemand, kTop, 5, 1, Day(10), Day(11), kCol3);
  transaction(113, kDemand, kTop, 7, 5, Day(3), Day(3) + 2 * kHour, kFc1);
  transaction(114, kDemand, kTop, 5, 1, Day(4), Day(4) + 60, kCol4);
  return text;
}

using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Real;

OAArgumentValue None() { return orvane::args::Null(); }

// A field's value (a null reads as 0: no date, no increase).
double Number(const OAField& f) {
  switch (f.type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return f.value.asDouble;
    case OA_TYPE_DATE_TIME: return double(f.value.asInt64);
    default: return double(f.value.asInt);
  }
}

using Row = std::vector<double>;
using Rows = std::vector<Row>;

bool Same(const Rows& a, const Rows& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (size_t k = 0; k < a[i].size(); ++k)
      if (a[i][k] != b[i][k]) return false;
  }
  return true;
}
std::string Show(const Rows& rows) {
  std::string s;
  for (const Row& r : rows) {
    s += "{";
    for (double v : r) s += std::to_string(v) + " ";
    s += "}\n";
  }
  return s;
}
#define EXPECT_ROWS(actual, expected)                                   \
  do {                                                                  \
    const Rows a_ = (actual), e_ = (expected);                          \
    EXPECT_TRUE(Same(a_, e_)) << "got\n" << Show(a_) << "want\n" << Show(e_); \
  } while (0)

class ReportServicesTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("report01"),
        WriteFile(QStringLiteral("report.txt"), PlanText()), {{QStringLiteral("admin"), QStringLiteral("a")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "report01");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    trn = Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "answers"), OAReleaseTransaction);
  }

  // Scenario "Alt": BOLT@W1 on hand 40; COL1 a day late, COL2 on time, FC1 4 hours late.
  void MakeAlternative() {
    const OAHandle alt = Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, "Alt"),
                              OAReleaseTransaction);
    ASSERT_EQ(OAGetStartTransactionError(alt), OA_OK);
    Set(alt, kBolt, "onHandQty", OAField{.type = OA_TYPE_DOUBLE, .value = {.asDouble = 40}, .length = 0});
    for (const auto& [id, planned] : {std::pair{110, Day(2)}, {111, Day(2)}, {113, Day(3) + 4 * kHour}})
      Set(alt, id, "plannedDate", OAField{.type = OA_TYPE_DATE_TIME, .value = {.asInt64 = planned}, .length = 0});
  }
  void Set(OAHandle in, int32_t id, const char* field, OAField value) {
    const OAHandle object = Keep(OAGetObject(in, id), OAReleaseObject);
    OAFieldEx f{field, value};
    ASSERT_EQ(OASetValues(object, &f, 1), OA_OK) << field;
  }

  struct Run {
    int32_t start = 0, status = 0, value = -1;
  };
  Run Start(const char* name, std::vector<OAArgumentValue> args) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, name, &service), OA_OK) << name;
    Keep(service, OAReleaseService);
    Run run;
    run.start = OAStartService(service, args.data(), int32_t(args.size()));
    while ((run.status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    if (const OAField* v = OAGetServiceReturnValue(service); v && run.status == OA_SERVICE_COMPLETED)
      run.value = v->value.asInt;
    return run;
  }
  int32_t Answer(const char* name, std::vector<OAArgumentValue> args) {
    const Run run = Start(name, std::move(args));
    EXPECT_EQ(run.start, OA_OK) << name;
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED) << name;
    return run.value;
  }
  // The detail rows of the master under the index in id order: the fields' values, then the id.
  Rows Detail(int32_t master, const char* index, const char* cls, std::vector<OAString> fields) {
    const OAHandle cursor = Keep(OACreateChildCursor(master, trn, index, cls, fields.data(), int32_t(fields.size()),
                                                     OA_NULL_HANDLE),
                                 OAReleaseCursor);
    EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    Rows out;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) {
      Row& row = out.emplace_back();
      for (size_t i = 0; i < fields.size(); ++i) row.push_back(Number(record.values[i]));
      row.push_back(record.recordId);
    }
    std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.back() < b.back(); });
    return out;
  }
  // Without the ids.
  static Rows Bare(Rows rows) {
    for (Row& r : rows) r.pop_back();
    return rows;
  }
  double Field(int32_t id, OAString field) {
    const OAHandle object = Keep(OAGetObject(trn, id), OAReleaseObject);
    const OAField* values = nullptr;
    const OAString name = field;
    if (!object || OAGetValues(object, &name, 1, &values) != OA_OK || !values) return -99;
    return Number(values[0]);
  }

  // (warehouse item, quantity, level) depth first.
  Rows Explosion(int32_t item, int32_t process, double quantity, int64_t date, bool all) {
    const int32_t answer =
        Answer("BOM Explosion Metrics", {Id(item), Id(process), Real(quantity), At(date), Bool(all)});
    return Bare(Detail(answer, "PAEBOMExplosionItemPV", "BOPAEBOMExplosionItem",
                       {"warehouseItemP", "quantity", "lowLevelCode"}));
  }

  // Per item short: (item), then (day or -1 before the start, quantity) rows, each followed by its
  // affected purchase orders (-2, PO, and each order under it) and orders under the row (-3, order).
  Rows Shortages(std::vector<OAArgumentValue> args) {
    const int32_t answer = Answer("MaterialShortage metrics", std::move(args));
    Rows out;
    for (const Row& item : Detail(answer, "PAEItemShortagePV", "BOPAEItemShortage", {"itemP"})) {
      out.push_back({item[0]});
      for (const Row& d : Detail(int32_t(item[1]), "PAEItemShortageDataPV", "BOPAEItemShortageData",
                                 {"startDate", "shortageQty"})) {
        out.push_back({d[0] == 0 ? -1 : (d[0] - double(kT0)) / double(kDay), d[1]});
        for (const Row& po : Detail(int32_t(d[2]), "PAEItemShortageImpactedPOPV", "BOPAEItemShortageImpactedPO",
                                    {"purchaseOrderP"})) {
          Row r{-2, po[0]};
          for (const Row& o : Detail(int32_t(po[1]), "PAEItemShortageImpactedOrderPV",
                                     "BOPAEItemShortageImpactedOrder", {"orderP"}))
            r.push_back(o[0]);
          out.push_back(r);
        }
        for (const Row& o : Detail(int32_t(d[2]), "PAEItemShortageImpactedOrderPV", "BOPAEItemShortageImpactedOrder",
                                   {"orderP"}))
          out.push_back({-3, o[0]});
      }
    }
    return out;
  }
  std::vector<OAArgumentValue> ShortageArgs(std::optional<int64_t> end, bool affected = false) {
    return {At(kT0), end ? At(*end) : None(), None(), None(), None(), None(), Bool(false), Bool(affected)};
  }

  static constexpr OAString kExcessTotals[] = {
      "totalExcessOnHandDeltaValue", "totalExcessRelOrdersDeltaValue", "totalFirstExcessOnHandValue",
      "totalFirstExcessRelOrdersValue", "totalFirstOnHandValue", "totalSecondExcessOnHandValue",
      "totalSecondExcessRelOrdersValue", "totalSecondOnHandValue", "totalTotalDeltaValue"};
  // The nine totals, then a row per item.
  std::pair<Row, Rows> Excess(const char* scenario, bool topDown, OAArgumentValue filter) {
    const int32_t answer = Answer("ComparedExcessInventory", {orvane::args::Text(scenario), Bool(topDown), filter});
    Row totals;
    for (OAString f : kExcessTotals) totals.push_back(Field(answer, f));
    return {totals, Bare(Detail(answer, "PAEComparedExcessInventoryItemPV", "BOPAEComparedExcessInventoryItem",
                                {"warehouseItemP", "firstExcessOnHand", "firstExcessRelOrders", "firstTotalExcess",
                                 "secondExcessOnHand", "secondExcessRelOrders", "secondTotalExcess",
                                 "excessOnHandDelta", "excessRelOrdersDelta", "totalDelta", "excessOnHandDeltaValue",
                                 "excessRelOrdersDeltaValue", "totalDeltaValue"}))};
  }
  // (order, new lateness, delta, increase (0 when null), value) by order.
  Rows Lateness(int type, int64_t minimum, const char* scenario, OAArgumentValue filter = None()) {
    const int32_t answer = Answer("ComparedLateness", {Int(type), At(kT0), At(Day(7)), Int(int32_t(minimum)),
                                                       orvane::args::Text(scenario), filter});
    Rows rows = Bare(Detail(answer, "PAEComparedLatenessOrderPV", "BOPAEComparedLatenessOrder",
                            {"orderP", "newLateness", "deltaLateness", "latenessIncrease", "orderValue"}));
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  OAHandle admin = OA_NULL_HANDLE;
  OAHandle trn = OA_NULL_HANDLE;
};

TEST_F(ReportServicesTest, ExplosionIsDepthFirstThroughTheEffectiveBomItems) {
  // Per lot not multiplied, the negative by-product listed but not exploded, OLD expired.
  const Rows all = {{kTop, 10, 1}, {kSub, 20, 2}, {kBolt, 60, 3}, {kScrap, -20, 3}, {kBolt, 40, 2}, {kGlue, 5, 2}};
  EXPECT_ROWS(Explosion(kTop, kMp1, 10, kT0, true), all);
  // The same arguments give the same rows.
  EXPECT_ROWS(Explosion(kTop, kMp1, 10, kT0, true), all);
  // One level; the item given by its SKU item.
  EXPECT_ROWS(Explosion(kTopItem, kMp1, 10, kT0, false), (Rows{{kTop, 10, 1}, {kSub, 20, 2}, {kBolt, 40, 2}, {kGlue, 5, 2}}));
  // On day 20 BOLT has left SUB's bill; on day -15 OLD is still in TOP's and BOLT (from day -30) too.
  EXPECT_ROWS(Explosion(kTop, kMp1, 1, Day(20), true),
              (Rows{{kTop, 1, 1}, {kSub, 2, 2}, {kScrap, -2, 3}, {kBolt, 4, 2}, {kGlue, 5, 2}}));
  EXPECT_ROWS(Explosion(kTop, kMp1, 1, Day(-15), true),
              (Rows{{kTop, 1, 1}, {kSub, 2, 2}, {kBolt, 6, 3}, {kScrap, -2, 3}, {kBolt, 4, 2}, {kGlue, 5, 2}, {kOld, 1, 2}}));
}

TEST_F(ReportServicesTest, WhereUsedListsEachWarehouseItemAndItsDirectParents) {
  const int32_t answer = Answer("Where Used Metrics", {Id(kBoltItem)});
  const Rows items = Detail(answer, "PAEWhereUsedWarehouseItemPV", "BOPAEWhereUsedWarehouseItem", {"utilizedItemP"});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0][0], kBolt);
  EXPECT_EQ(items[1][0], kBoltW2);
  const std::vector<OAString> usage = {"userItemP", "directConsumption", "effectivityDate", "expiryDate"};
  EXPECT_ROWS(Bare(Detail(int32_t(items[0][1]), "PAEWhereUsedUsagePV", "BOPAEWhereUsedUsage", usage)),
              (Rows{{kTop, 1, double(Day(-30)), 0}, {kSub, 1, double(Day(-20)), double(Day(20))}}));
  EXPECT_TRUE(Detail(int32_t(items[1][1]), "PAEWhereUsedUsagePV", "BOPAEWhereUsedUsage", usage).empty());
  // GLUE is used by TOP, and by SCRAP only below a by-product: still a direct parent.
  const int32_t glue = Answer("Where Used Metrics", {Id(kGlue)});
  const Rows glueItems = Detail(glue, "PAEWhereUsedWarehouseItemPV", "BOPAEWhereUsedWarehouseItem", {"utilizedItemP"});
  ASSERT_EQ(glueItems.size(), 1u);
  EXPECT_ROWS(Bare(Detail(int32_t(glueItems[0][1]), "PAEWhereUsedUsagePV", "BOPAEWhereUsedUsage", {"userItemP"})),
              (Rows{{kTop}, {kScrap}}));
}

TEST_F(ReportServicesTest, ShortagesAreTheFallsBelowZeroUpToTheEndOrTheTimeFence) {
  const Rows toDay7 = {{kBolt}, {1, 5}, {2, 4}, {5, 10}, {kGlue}, {-1, 3}, {2, 1}};
  EXPECT_ROWS(Shortages(ShortageArgs(Day(7))), toDay7);
  EXPECT_ROWS(Shortages(ShortageArgs(Day(7))), toDay7);
  // Without an end: BOLT@W1's lead time of 3 days, GLUE@W1's time fence of 1 day (not its lead time).
  EXPECT_ROWS(Shortages(ShortageArgs(std::nullopt)), (Rows{{kBolt}, {1, 5}, {2, 4}, {kGlue}, {-1, 3}}));
  // Affected orders: PO1 (planned day 4) pegged to MO1's demand of day 1, MO1 under it; DO1 left short on day 2.
  EXPECT_ROWS(Shortages(ShortageArgs(Day(4), true)),
              (Rows{{kBolt}, {1, 5}, {-2, kPo1, kMo1}, {2, 4}, {-3, kDo1}, {kGlue}, {-1, 3}, {2, 1}}));
}

TEST_F(ReportServicesTest, ShortageFiltersTakeComponentsWhenTopDown) {
  struct Case {
    const char* what;
    std::vector<OAArgumentValue> args;
    Rows expected;
  };
  const Rows bolt = {{kBolt}, {1, 5}, {2, 4}}, glue = {{kGlue}, {-1, 3}};
  Rows both = bolt;
  both.insert(both.end(), glue.begin(), glue.end());
  const Case cases[] = {
      {"buyer/planner BP1", {At(kT0), None(), Id(kBp1), None(), None(), None(), Bool(false), Bool(false)}, bolt},
      {"buyer/planner BP2", {At(kT0), None(), Id(kBp2), None(), None(), None(), Bool(false), Bool(false)}, glue},
      {"site", {At(kT0), None(), None(), Id(kSite), None(), None(), Bool(false), Bool(false)}, both},
      {"warehouse W2", {At(kT0), None(), None(), None(), orvane::args::Text("W2"), None(), Bool(false), Bool(false)}, {}},
      {"item BOLT", {At(kT0), None(), None(), None(), None(), Id(kBoltItem), Bool(false), Bool(false)}, bolt},
      {"item TOP", {At(kT0), None(), None(), None(), None(), Id(kTopItem), Bool(false), Bool(false)}, {}},
      {"item TOP, top-down", {At(kT0), None(), None(), None(), None(), Id(kTopItem), Bool(true), Bool(false)}, both},
      {"SUB@W1, top-down", {At(kT0), None(), None(), None(), None(), Id(kSub), Bool(true), Bool(false)}, bolt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_ROWS(Shortages(c.args), c.expected);
  }
}

TEST_F(ReportServicesTest, ExcessInventoryComparesThePlanWithAScenario) {
  MakeAlternative();
  const auto [totals, rows] = Excess("Alt", false, Id(kBoltItem));
  // first: on hand, released orders, total; second the same; deltas; delta values (cost 2 and 3).
  EXPECT_ROWS(rows, (Rows{{kBolt, 0, 6, 6, 16, 20, 36, -16, -14, -30, -32, -28, -60},
                          {kBoltW2, 8, 0, 8, 8, 0, 8, 0, 0, 0, 0, 0, 0}}));
  EXPECT_ROWS(Rows{totals}, (Rows{{-32, -28, 24, 12, 44, 56, 40, 104, -60}}));
  // The plan compared with itself.
  const auto [same, sameRows] = Excess("Root", false, Id(kBp1));
  EXPECT_ROWS(Rows{same}, (Rows{{0, 0, 0, 12, 20, 0, 12, 20, 0}}));
  EXPECT_ROWS(sameRows, (Rows{{kBolt, 0, 6, 6, 0, 6, 6, 0, 0, 0, 0, 0, 0}}));
  // Top-down from TOP@W1: the items below it too; without, TOP@W1 alone.
  std::vector<double> items;
  for (const Row& r : Excess("Alt", true, Id(kTop)).second) items.push_back(r[0]);
  EXPECT_EQ(items, (std::vector<double>{kTop, kSub, kBolt, kGlue, kOld}));
  EXPECT_EQ(Excess("Alt", false, Id(kTop)).second.size(), 1u);
}

TEST_F(ReportServicesTest, LatenessComparesThePlanWithAScenario) {
  MakeAlternative();
  const Row col1 = {kCol1, 2 * kDay, kDay, 100, 200}, col2 = {kCol2, kHour, kHour, 0, 120},
            fc1 = {kFc1, 2 * kHour, -2 * kHour, -50, 200}, col4 = {kCol4, 60, 0, 0, 40};
  EXPECT_ROWS(Lateness(0, 120, "Alt"), (Rows{col1, col2}));
  EXPECT_ROWS(Lateness(1, 120, "Alt"), (Rows{fc1}));
  EXPECT_ROWS(Lateness(2, 120, "Alt"), (Rows{col1, col2, fc1}));
  EXPECT_ROWS(Lateness(2, 0, "Alt"), (Rows{col1, col2, fc1, col4}));
  EXPECT_ROWS(Lateness(2, 120, "Alt", Id(kTopItem)), (Rows{col1, col2, fc1}));
  EXPECT_ROWS(Lateness(2, 120, "Alt", Id(kW2)), Rows{});
  // The plan compared with itself: every delta 0.
  for (const Row& r : Lateness(2, 0, "Root")) {
    EXPECT_EQ(r[2], 0);
    EXPECT_EQ(r[3], 0);
  }
}

TEST_F(ReportServicesTest, AnswersGoWithTheTransactionAndBadArgumentsDoNotStart) {
  MakeAlternative();
  const int32_t answers[] = {
      Answer("BOM Explosion Metrics", {Id(kTop), Id(kMp1), Real(1), At(kT0), Bool(true)}),
      Answer("Where Used Metrics", {Id(kBoltItem)}),
      Answer("MaterialShortage metrics", ShortageArgs(Day(7), true)),
      Answer("ComparedExcessInventory", {orvane::args::Text("Alt"), Bool(false), None()}),
      Answer("ComparedLateness", {Int(2), At(kT0), At(Day(7)), Int(0), orvane::args::Text("Alt"), None()})};
  for (int32_t a : answers) EXPECT_EQ(Field(a, "id"), a);
  ASSERT_EQ(OARollback(trn), OA_OK);
  for (int32_t a : answers) EXPECT_EQ(Field(a, "id"), -99);

  struct Case {
    const char* service;
    const char* what;
    std::vector<OAArgumentValue> args;
  };
  const Case cases[] = {
      {"BOM Explosion Metrics", "unknown item", {Id(9999), Id(kMp1), Real(1), At(kT0), Bool(true)}},
      {"BOM Explosion Metrics", "process not of the item", {Id(kBolt), Id(kMp1), Real(1), At(kT0), Bool(true)}},
      {"BOM Explosion Metrics", "not a manufacturing process", {Id(kBolt), Id(42), Real(1), At(kT0), Bool(true)}},
      {"BOM Explosion Metrics", "quantity 0", {Id(kTop), Id(kMp1), Real(0), At(kT0), Bool(true)}},
      {"BOM Explosion Metrics", "quantity below 0", {Id(kTop), Id(kMp1), Real(-1), At(kT0), Bool(true)}},
      {"Where Used Metrics", "unknown item", {Id(9999)}},
      {"Where Used Metrics", "not an item", {Id(kW1)}},
      {"MaterialShortage metrics", "end before start", {At(kT0), At(Day(-1)), None(), None(), None(), None(), Bool(false), Bool(false)}},
      {"MaterialShortage metrics", "unknown warehouse", {At(kT0), None(), None(), None(), orvane::args::Text("W9"), None(), Bool(false), Bool(false)}},
      {"MaterialShortage metrics", "unknown item", {At(kT0), None(), None(), None(), None(), Id(9999), Bool(false), Bool(false)}},
      {"ComparedExcessInventory", "unknown scenario", {orvane::args::Text("Nope"), Bool(false), None()}},
      {"ComparedExcessInventory", "empty scenario", {orvane::args::Text(""), Bool(false), None()}},
      {"ComparedExcessInventory", "filter of another class", {orvane::args::Text("Alt"), Bool(false), Id(kMp1)}},
      {"ComparedLateness", "unknown scenario", {Int(2), At(kT0), At(Day(7)), Int(0), orvane::args::Text("Nope"), None()}},
      {"ComparedLateness", "empty scenario", {Int(2), At(kT0), At(Day(7)), Int(0), orvane::args::Text(""), None()}},
      {"ComparedLateness", "order type 3", {Int(3), At(kT0), At(Day(7)), Int(0), orvane::args::Text("Alt"), None()}},
      {"ComparedLateness", "end before report time", {Int(2), At(kT0), At(Day(-1)), Int(0), orvane::args::Text("Alt"), None()}},
  };
  for (const Case& c : cases) {
    const Run run = Start(c.service, c.args);
    EXPECT_EQ(run.start, OA_SERVICE_CANNOT_START) << c.service << ": " << c.what;
  }
}

}  // namespace report_test

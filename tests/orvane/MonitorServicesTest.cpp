// The plan monitors' services on a small plan whose answers are worked out
// by hand below. Day d = Monday 2027-01-04 00:00 UTC plus d days; the
// horizons start on day 0 (day number 46391).
//
// Site S1 in group G (under GP), site S2; warehouse W1 at S1, W2 at S2.
// A@W1 (cost 10, price 25), COMP@W1 (cost 2), FG@W2 (cost 10, price 25).
// Calendar CAL: 08:00-16:00 on days 0-4.
//
// Delivery (group G): ten lines L1-L10 of A@W1, Li due on day i, 2 each at
// the price 30 (L10 has none: the item's 25). L1 ends 2 days late, L2 3
// days, L3 12 hours; L5 is on its due date but was requested 2 days
// earlier. Revenues 9 x 60 + 50 = 590, shipment 10 x 20 = 200; the late
// three 180 and 60; lateness 2 + 3 + 0.5 days over 3 = 158400 s. L11, of
// FG@W2 (2 at 30, due and planned day 3), is outside G.
//   MO1 (A@W1, due 3, ends 5) supplies L1 and MO2 (due 4, ends 4) L2: two
//   end-supply orders, one 2 days late. PO1 (COMP@W1, due 1) supplies MO1's
//   step only. Forecast F1 of A@W1: 3 left of 5, due 6, planned 7: 30 left,
//   50 original, 30 late (1 day).
//
// Lateness causes: MO1's step is held by R1 (1 day) and COMP@W1 (12 h),
// MO3's (A@W1, due 10, ends 11) by R1, MO4's (A@W1, due 4, ends 7) by
// COMP@W1. Both: R1 (MO1, MO3: 2 orders, 3 days, due this week and this
// month) then COMP@W1 (MO4: 3 days, this week). Items only: COMP@W1 holds
// MO1 and MO4 (5 days). Supply orders due in [0, 14): MO1-MO5, PO1, PO2,
// DO1: 8; of S2 (FG@W2) MO5, PO2 and DO1.
//
// Load: R1 (S1, one unit) works MO1's step day 0 08:00-14:00 and MO3's
// day 0 10:00-14:00 (10 h of 8: 1.25), MO4's day 1 08:00-12:00; MO1 is half
// for customer orders (3 h). Infinite: only MO1's step, day 2 08:00-14:00.
// R2 (S2, 40 an hour) works MO5's step day 1 08:00-10:00.
//
// Inventory (group PGI): INV@W1 (cost 3, safety stock 6) has 10 on hand and
// a demand of 4 each day: at the ends of days 0-4 6, 2, -2, -6, -10, worth
// 18, 6, -6, -18, -30 (start 30); coverage 2 days; under 6 on days 1-4;
// below 0 on days 2-4. OVR@W1 (cost 2, safety stock 5) holds 20 and no
// demand: 15 in excess (300 %, worth 30), coverage infinite; it is a member
// of the family FAM@W1.
//
// Cash flow of S2 over days 0-3: day 1 purchase PO2 5 x 10 = 50 and R2's 2 h
// x 40 = 80; day 2 forecast F2 4 x 25 = 100 and transfer in DO1 3 x 10 =
// 30; day 3 sale L11 60. Nets 0, -130, 70, 60; balances 0, -130, -60, 0.
// DO1 leaves A@W1 on day 0: S1's transfer out 30.

#include <QtCore/QVariant>
#include <map>
#include <thread>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"

namespace monitor_test {

using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Null;
using orvane::args::Real;

constexpr int64_t kT0 = 1799020800;  // Monday 2027-01-04 00:00 UTC
constexpr double kDayZero = 46391;   // its day number since 1899-12-30
constexpr int64_t kDay = 86400, kH = 3600;
constexpr int64_t Day(double d) { return kT0 + int64_t(d * double(kDay)); }
constexpr int64_t At(int64_t day, int64_t hour) { return kT0 + day * kDay + hour * kH; }
constexpr double kNone = 2147483647.0;

enum : int32_t {
  kGP = 7, kG = 8, kS1 = 10, kS2 = 11, kW1 = 12, kW2 = 13, kCal = 16, kA = 20, kComp = 21, kFG = 22, kInv = 23,
  kOvr = 24, kFam = 25, kPGI = 31, kCustomer = 50, kR1 = 60, kR2 = 61, kMO1 = 110, kMO2 = 111, kMO3 = 112, kMO4 = 113,
  kMO5 = 114, kPO1 = 115, kPO2 = 116, kDO1 = 117, kF1 = 118, kF2 = 119, kL11 = 141
};

QByteArray PlanText() {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOSiteGroup id=7 code="GP"
BOSiteGroup id=8 code="G" siteGroupParentP=7
BOSite id=10 code="S1" siteGroupP=8 defaultCalendarP=16
BOSite id=11 code="S2" defaultCalendarP=16
BOWarehouse id=12 code="W1" siteP=10
BOWarehouse id=13 code="W2" siteP=11
BOCalendar id=16 code="CAL" siteP=10
BOPlanningWarehouseItemGroup id=31 code="PGI"
BOWarehouseSKUItem id=20 code="A@W1" warehouseP=12 siteP=10 standardCost=10 salesPrice=25
BOWarehouseSKUItem id=21 code="COMP@W1" warehouseP=12 siteP=10 standardCost=2
BOWarehouseSKUItem id=22 code="FG@W2" warehouseP=13 siteP=11 standardCost=10 salesPrice=25
BOWarehouseSKUItem id=23 code="INV@W1" warehouseP=12 siteP=10 standardCost=3 safetyStock=6 planningWarehouseItemGroupP=31
BOWarehouseItemFamily id=25 code="FAM@W1" warehouseP=12 siteP=10
BOWarehouseSKUItem id=24 code="OVR@W1" warehouseP=12 siteP=10 standardCost=2 safetyStock=5 planningWarehouseItemGroupP=31 warehouseItemFamilyP=25
BOCustomer id=50 code="C1"
BOProductionResource id=60 code="R1" siteP=10 parentSiteP=10 defNbrUnits=1 hourlyCost=50
BOProductionResource id=61 code="R2" siteP=11 parentSiteP=11 defNbrUnits=1 hourlyCost=40
)";
  auto line = [&](const QString& s) { text += s.toUtf8() + '\n'; };
  for (int d = 0, id = 20000; d < 5; ++d)
    line(QStringLiteral("BOPeriod id=%1 calendarP=16 startDate=%2 endDate=%3").arg(id++).arg(At(d, 8)).arg(At(d, 16)));
  // The lines; lateness in days and the requested date's offset.
  const double late[] = {2, 3, 0.5, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 1; i <= 10; ++i)
    line(QStringLiteral("BOCustomerOrderLine id=%1 code=\"L%2\" warehouseItemP=20 quantity=2 dueDate=%3 plannedDate=%4 %5%6")
             .arg(130 + i).arg(i).arg(Day(i)).arg(Day(i + late[i - 1]))
             .arg(i == 10 ? QString() : QStringLiteral("SalesPrice=30 "))
             .arg(i == 5 ? QStringLiteral("requestedDate=%1").arg(Day(3)) : QString()));
  line(QStringLiteral("BOCustomerOrderLine id=141 code=\"L11\" warehouseItemP=22 quantity=2 SalesPrice=30 dueDate=%1 "
                      "plannedDate=%1").arg(Day(3)));
  auto order = [&](const char* cls, int id, const char* code, int item, double qty, double due, double end,
                   const QString& more = {}) {
    line(QStringLiteral("%1 id=%2 code=\"%3\" warehouseItemP=%4 quantity=%5 status=1 dueDate=%6 plannedEndDate=%7 %8")
             .arg(cls).arg(id).arg(code).arg(item).arg(qty).arg(Day(due)).arg(Day(end)).arg(more));
  };
  order("BOManufacturingOrder", kMO1, "MO1", kA, 2, 3, 5, QStringLiteral("coPercent=0.5"));
  order("BOManufacturingOrder", kMO2, "MO2", kA, 2, 4, 4);
  order("BOManufacturingOrder", kMO3, "MO3", kA, 1, 10, 11);
  order("BOManufacturingOrder", kMO4, "MO4", kA, 1, 4, 7);
  order("BOManufacturingOrder", kMO5, "MO5", kFG, 1, 5, 1);
  order("BOPurchaseOrder", kPO1, "PO1", kComp, 4, 1, 1);
  order("BOPurchaseOrder", kPO2, "PO2", kFG, 5, 1, 1);
  order("BODistributionOrder", kDO1, "DO1", kFG, 3, 2, 2,
        QStringLiteral("warehouseItemDistributionOriginP=20 plannedStartDate=%1").arg(Day(0)));
  line(QStringLiteral("BOForecast id=118 code=\"F1\" warehouseItemP=20 quantity=3 originalQty=5 dueDate=%1 plannedDate=%2")
           .arg(Day(6)).arg(Day(7)));
  line(QStringLiteral("BOForecast id=119 code=\"F2\" warehouseItemP=22 quantity=4 originalQty=4 dueDate=%1 plannedDate=%1")
           .arg(Day(2)));
  // Steps, their assignments and constraints.
  auto assignment = [&](int id, int resource, int64_t start, int64_t end) {
    line(QStringLiteral("BOResourceAssignment id=%1 resourceP=%2 unit=1 startDate=%3 endDate=%4")
             .arg(id).arg(resource).arg(start).arg(end));
  };
  assignment(70, kR1, At(0, 8), At(0, 14));
  assignment(71, kR1, At(0, 10), At(0, 14));
  assignment(72, kR1, At(1, 8), At(1, 12));
  assignment(73, kR1, At(2, 8), At(2, 14));
  assignment(74, kR2, At(1, 8), At(1, 10));
  auto step = [&](int id, int order, int actual, const QString& infinite = {}) {
    line(QStringLiteral("BOOperationStep id=%1 code=\"S%1\" plannedSupplyOrderP=%2 actualResourceAssignmentP=%3 %4")
             .arg(id).arg(order).arg(actual).arg(infinite));
  };
  step(80, kMO1, 70, QStringLiteral("infiniteResourceAssignmentP=73"));
  step(81, kMO3, 71);
  step(82, kMO4, 72);
  step(83, kMO5, 74);
  auto constraint = [&](int id, int stepId, int on, double requested, double used) {
    line(QStringLiteral("BOPlanningConstraint id=%1 SOStepP=%2 constraintP=%3 requestedDate=%4 usedDate=%5")
             .arg(id).arg(stepId).arg(on).arg(Day(requested)).arg(Day(used)));
  };
  constraint(90, 80, kR1, 1, 2);
  constraint(91, 80, kComp, 1, 1.5);
  constraint(92, 81, kR1, 9, 10);
  constraint(93, 82, kComp, 2, 5);
  // Pegging: MO1 to L1, MO2 to L2, PO1 to MO1's step.
  auto transaction = [&](int id, const char* cls, const QString& owner, int item, int type, double qty, double when) {
    line(QStringLiteral("%1 id=%2 %3 warehouseItemP=%4 type=%5 quantity=%6 dueDate=%7 plannedDate=%7")
             .arg(cls).arg(id).arg(owner).arg(item).arg(type).arg(qty).arg(Day(when)));
  };
  transaction(200, "BODemandTransaction", QStringLiteral("orderP=131"), kA, 5, 2, 1);
  transaction(201, "BOSupplyTransaction", QStringLiteral("orderP=110"), kA, 1, 2, 5);
  transaction(202, "BODemandTransaction", QStringLiteral("orderP=132"), kA, 5, 2, 2);
  transaction(203, "BOSupplyTransaction", QStringLiteral("orderP=111"), kA, 1, 2, 4);
  transaction(204, "BOSOStepDemandTransaction", QStringLiteral("SOStepP=80"), kComp, 2, 4, 0);
  transaction(205, "BOSupplyTransaction", QStringLiteral("orderP=115"), kComp, 3, 4, 1);
  line(QStringLiteral("BOAllocation id=300 quantity=2 type=2 supplyTransactionP=201 demandTransactionP=200"));
  line(QStringLiteral("BOAllocation id=301 quantity=2 type=2 supplyTransactionP=203 demandTransactionP=202"));
  line(QStringLiteral("BOAllocation id=302 quantity=4 type=2 supplyTransactionP=205 demandTransactionP=204"));
  // Inventory: on hand, and INV@W1's daily demand.
  transaction(210, "BOSupplyTransaction", {}, kInv, 8, 10, -1);
  transaction(211, "BOSupplyTransaction", {}, kOvr, 8, 20, -1);
  for (int d = 0; d < 5; ++d) transaction(220 + d, "BODemandTransaction", {}, kInv, 2, 4, d + 0.5);
  return text;
}

double Number(const OAField& f) {
  switch (f.type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return f.value.asDouble;
    case OA_TYPE_DATE_TIME: return double(f.value.asInt64);
    case OA_TYPE_NULL: return -1;
    default: return double(f.value.asInt);
  }
}

using Row = std::vector<double>;
using Rows = std::vector<Row>;

struct IdList {
  explicit IdList(std::vector<int32_t> ids) : elements(ids.size()) {
    for (size_t k = 0; k < ids.size(); ++k) elements[k].asInt = ids[k];
    value = Null();
    value.isArray = 1;
    value.elementType = OA_TYPE_RECORD_ID;
    value.arrayValues = elements.data();
    value.arrayCount = int32_t(elements.size());
  }
  std::vector<OAArgumentElement> elements;
  OAArgumentValue value;
};

OAArgumentValue Filter(int32_t id) { return id > 0 ? Id(id) : Null(); }

class MonitorServicesTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("mon01"),
        WriteFile(QStringLiteral("mon01.txt"), PlanText()), {{QStringLiteral("admin"), QStringLiteral("a")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "mon01");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    trn = NewTransaction();
  }
  OAHandle NewTransaction() {
    return Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "monitor"), OAReleaseTransaction);
  }
  struct Run {
    int32_t start = 0, status = 0, value = -1;
  };
  Run Start(const char* name, const std::vector<OAArgumentValue>& args, OAHandle in = OA_NULL_HANDLE) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(in ? in : trn, name, &service), OA_OK) << name;
    Keep(service, OAReleaseService);
    Run run;
    run.start = OAStartService(service, args.data(), int32_t(args.size()));
    while ((run.status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    if (const OAField* v = OAGetServiceReturnValue(service); v && run.status == OA_SERVICE_COMPLETED)
      run.value = v->value.asInt;
    return run;
  }
  int32_t Answer(const char* name, const std::vector<OAArgumentValue>& args, OAHandle in = OA_NULL_HANDLE) {
    const Run run = Start(name, args, in);
    EXPECT_EQ(run.start, OA_OK) << name;
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED) << name;
    EXPECT_GT(run.value, 0) << name;
    return run.value;
  }
  std::vector<int32_t> ErrorCodes(OAHandle in) {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(in, &count);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(errors[i].code);
    return out;
  }
  // The fields of an object; -99 each when it is not there.
  Row Fields(int32_t id, std::vector<OAString> names, OAHandle in = OA_NULL_HANDLE) {
    const OAHandle object = Keep(OAGetObject(in ? in : trn, id), OAReleaseObject);
    const OAField* values = nullptr;
    if (!object || OAGetValues(object, names.data(), int32_t(names.size()), &values) != OA_OK || !values)
      return Row(names.size(), -99);
    Row out;
    for (size_t i = 0; i < names.size(); ++i) out.push_back(Number(values[i]));
    return out;
  }
  Rows Detail(int32_t master, const char* index, const char* cls, std::vector<OAString> fields) {
    const OAHandle cursor = Keep(OACreateChildCursor(master, trn, index, cls, fields.data(), int32_t(fields.size()),
                                                     OA_NULL_HANDLE),
                                 OAReleaseCursor);
    EXPECT_NE(cursor, OA_NULL_HANDLE) << index << " " << OAGetLastCursorError();
    Rows out;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) {
      Row& row = out.emplace_back();
      for (size_t i = 0; i < fields.size(); ++i) row.push_back(Number(record.values[i]));
    }
    return out;
  }

  OAHandle admin = OA_NULL_HANDLE;
  OAHandle trn = OA_NULL_HANDLE;
};

TEST_F(MonitorServicesTest, DeliveryPerformanceCountsLateLinesEndSupplyAndForecastsWorkedOutByHand) {
  struct Case {
    const char* what;
    int32_t threshold, basis, filter;
    Row lines;     // coCount, lateCOCount, average and largest lateness (s)
    Row values;    // revenues, late revenues, shipment, late shipment
    Row supplies;  // endSOCount, lateEndSOCount, average and largest lateness
    Row forecast;  // remaining, late, original
  };
  const Case cases[] = {
      {"no threshold, committed dates", 0, 0, kG, {10, 3, 158400, 3 * 86400}, {590, 180, 200, 60},
       {2, 1, 2 * 86400, 2 * 86400}, {30, 30, 50}},
      {"requested dates shift L5", 0, 1, kG, {10, 4, (5.5 + 2) * 86400 / 4, 3 * 86400}, {590, 240, 200, 80},
       {2, 1, 2 * 86400, 2 * 86400}, {30, 30, 50}},
      {"a one-day threshold forgives 12 hours", 86400, 0, kG, {10, 2, 2.5 * 86400, 3 * 86400},
       {590, 120, 200, 40}, {2, 1, 2 * 86400, 2 * 86400}, {30, 0, 50}},
      {"no filter adds L11 and F2", 0, 0, 0, {11, 3, 158400, 3 * 86400}, {650, 180, 220, 60},
       {2, 1, 2 * 86400, 2 * 86400}, {70, 30, 90}},
      {"site S2", 0, 0, kS2, {1, 0, kNone, kNone}, {60, 0, 20, 0}, {0, 0, kNone, kNone}, {40, 0, 40}},
  };
  for (const Case& c : cases) {
    const int32_t id = Answer("Delivery Performance Metrics",
                              {Real(kDayZero), At(Day(14)), Int(c.threshold), Int(c.basis), Filter(c.filter)});
    EXPECT_EQ(Fields(id, {"coCount", "lateCOCount", "averageCOLateness", "maxCOLateness"}), c.lines) << c.what;
    EXPECT_EQ(Fields(id, {"coSalesRevenues", "lateCOSalesRevenues", "coShipmentValue", "lateCOShipmentValue"}), c.values)
        << c.what;
    EXPECT_EQ(Fields(id, {"endSOCount", "lateEndSOCount", "averageEndSOLateness", "maxEndSOLateness"}), c.supplies)
        << c.what;
    EXPECT_EQ(Fields(id, {"forecastDemand", "lateForecastDemand", "originalForecast"}), c.forecast) << c.what;
  }
  // The end is exclusive: a horizon ending on day 10 leaves L10 out; a start
  // at noon of day 1 leaves L1 (due at midnight) out.
  EXPECT_EQ(Fields(Answer("Delivery Performance Metrics", {Real(kDayZero), At(Day(10)), Int(0), Int(0), Id(kG)}),
                   {"coCount"}),
            Row{9});
  EXPECT_EQ(Fields(Answer("Delivery Performance Metrics", {Real(kDayZero + 1.5), At(Day(14)), Int(0), Int(0), Id(kG)}),
                   {"coCount"}),
            Row{9});
}

TEST_F(MonitorServicesTest, LatenessCausesRankTheConstraintsThatDelaySupplyOrders) {
  const std::vector<OAString> header = {"totalSOCount", "totalConstrSOCount", "SOAvgLateness", "SOMaxLateness"};
  const std::vector<OAString> row = {"constraintP", "constrainedSOCount", "totalSOLateness", "averageSOLateness",
                                     "maxSOLateness", "dateFilterType"};
  struct Case {
    const char* what;
    int32_t kind, count, filter;
    Row totals;
    Rows rows;
  };
  const Case cases[] = {
      {"both kinds", 2, 10, 0, {8, 3, 2 * 86400, 3 * 86400},
       {{kR1, 2, 3 * 86400, 1.5 * 86400, 2 * 86400, 3}, {kComp, 1, 3 * 86400, 3 * 86400, 3 * 86400, 0}}},
      {"resources only", 1, 10, 0, {8, 2, 1.5 * 86400, 2 * 86400}, {{kR1, 2, 3 * 86400, 1.5 * 86400, 2 * 86400, 3}}},
      {"items only: MO1 goes to COMP@W1", 0, 10, 0, {8, 2, 2.5 * 86400, 3 * 86400},
       {{kComp, 2, 5 * 86400, 2.5 * 86400, 3 * 86400, 0}}},
      {"one constraint wanted", 2, 1, 0, {8, 3, 2 * 86400, 3 * 86400}, {{kR1, 2, 3 * 86400, 1.5 * 86400, 2 * 86400, 3}}},
      {"site S2 has no late order", 2, 10, kS2, {3, 0, kNone, kNone}, {}},
  };
  for (const Case& c : cases) {
    const int32_t id = Answer("Lateness Causes Metrics",
                              {Real(kDayZero), At(Day(14)), Int(c.kind), Int(c.count), Filter(c.filter)});
    EXPECT_EQ(Fields(id, header), c.totals) << c.what;
    EXPECT_EQ(Detail(id, "PAEConstraintDataPV", "BOPAEConstraintData", row), c.rows) << c.what;
  }
}

TEST_F(MonitorServicesTest, ResourceUtilizationFindsTheOverloadedDay) {
  const std::vector<OAString> fields = {"productionRscCount", "productionPeriodCount", "productionAvailTime",
                                        "productionWorkTime", "productionWorkTimeForCO",
                                        "productionOverloadedPeriodCount", "productionAverageOverload",
                                        "productionMaxOverload", "PAEResourceProblemOvrProdPV.Count()"};
  struct Case {
    const char* what;
    double threshold;
    int32_t mode, filter;
    Row figures;
  };
  const Case cases[] = {
      {"finite, 100 %", 1.0, 2, kS1, {1, 5, 40 * kH, 14 * kH, 3 * kH, 1, 1.25, 1.25, 1}},
      {"a threshold of 150 % forgives it", 1.5, 2, kS1, {1, 5, 40 * kH, 14 * kH, 3 * kH, 0, 0, 0, 0}},
      {"80 % takes the 10 hours only", 0.8, 2, kS1, {1, 5, 40 * kH, 14 * kH, 3 * kH, 1, 1.25, 1.25, 1}},
      {"infinite: only MO1's step", 1.0, 1, kS1, {1, 5, 40 * kH, 6 * kH, 3 * kH, 0, 0, 0, 0}},
      {"every site", 1.0, 2, 0, {2, 10, 80 * kH, 16 * kH, 3 * kH, 1, 1.25, 1.25, 1}},
  };
  for (const Case& c : cases) {
    const int32_t id = Answer("Rsc Utilization Performance Metrics",
                              {Real(kDayZero), At(Day(5)), Real(c.threshold), Int(c.mode), Filter(c.filter)});
    EXPECT_EQ(Fields(id, fields), c.figures) << c.what;
  }
  const int32_t id = Answer("Rsc Utilization Performance Metrics", {Real(kDayZero), At(Day(5)), Real(1.0), Int(2), Id(kS1)});
  EXPECT_EQ(Detail(id, "PAEResourceProblemOvrProdPV", "BOPAEResourceProblem",
                   {"resourceP", "overloadedPeriodCount", "maxOverload"}),
            (Rows{{kR1, 1, 1.25}}));
  EXPECT_EQ(Fields(id, {"storageRscCount", "transportPeriodCount", "storageMaxOverload"}), (Row{0, 0, 0}));
}

TEST_F(MonitorServicesTest, InventoryPerformanceProjectsCoverageShortfallAndValue) {
  const int32_t item = Answer("Inventory Performance Metrics", {Real(kDayZero), At(Day(5)), Id(kInv)});
  EXPECT_EQ(Fields(item, {"minCoverage", "avgCoverage", "maxCoverage", "periodCount", "periodsUnderMinLevel",
                          "periodsWithNegInv"}),
            (Row{2, 2, 2, 5, 4, 3}));
  EXPECT_EQ(Fields(item, {"minInvValue", "avgInvValue", "maxInvValue", "invValueVariation", "inventoryDollarDays"}),
            (Row{-30, -6, 18, -60, -30}));
  EXPECT_EQ(Detail(item, "PAEUnderStockedItemPV", "BOPAEUnderStockedItem", {"itemP", "periodsUnderMinLevel"}),
            (Rows{{kInv, 4}}));
  EXPECT_EQ(Detail(item, "PAEOverStockedItemOverStockedPV", "BOPAEOverStockedItem", {"itemP"}), Rows{});

  // The group: OVR@W1 is over its safety stock; the all-items list only when asked.
  const std::vector<OAString> over = {"itemP", "deltaPercent", "excessQty", "demandCoverage", "excessQtyValue"};
  for (const bool all : {false, true}) {
    const int32_t group =
        Answer("Inventory Performance Metrics", {Real(kDayZero), At(Day(5)), Id(kPGI), Null(), Bool(all)});
    EXPECT_EQ(Fields(group, {"minCoverage", "avgCoverage", "maxCoverage", "periodCount",
                             "PAEUnderStockedItemPV.Count()", "PAEOverStockedItemOverStockedPV.Count()"}),
              (Row{2, 2, kNone, 10, 1, 1}));
    EXPECT_EQ(Detail(group, "PAEOverStockedItemOverStockedPV", "BOPAEOverStockedItem", over),
              (Rows{{kOvr, 3, 15, kNone, 30}}));
    EXPECT_EQ(Detail(group, "PAEOverStockedItemAllItemsPV", "BOPAEOverStockedItem", {"itemP", "excessQty"}),
              all ? (Rows{{kInv, -16}, {kOvr, 15}}) : Rows{});
  }
  // Top-down, the family FAM@W1 takes its member OVR@W1 along.
  for (const bool topDown : {false, true}) {
    const int32_t family =
        Answer("Inventory Performance Metrics", {Real(kDayZero), At(Day(5)), Id(kFam), Bool(topDown), Null()});
    EXPECT_EQ(Fields(family, {"periodCount", "PAEOverStockedItemOverStockedPV.Count()"}),
              topDown ? (Row{10, 1}) : (Row{5, 0}));
  }
}

TEST_F(MonitorServicesTest, CashFlowOfASiteIsRevenuesLessExpensesAndItsBalanceTheRunningSum) {
  const std::vector<OAString> day = {"startDate",         "incomingSales",    "incomingForecastedSales",
                                     "incomingTransfer",  "outgoingPurchase", "outgoingTransfer",
                                     "outgoingOperationCost"};
  const IdList s2({0, kS2});
  const int32_t flow = Answer("Cash Flow Metrics", {s2.value, At(Day(0)), At(Day(4))});
  const Rows rows = Detail(flow, "PAEDailyCashFlowDataPV", "BOPAEDailyCashFlowData", day);
  EXPECT_EQ(rows, (Rows{{double(Day(0)), 0, 0, 0, 0, 0, 0},
                        {double(Day(1)), 0, 0, 0, 50, 0, 80},
                        {double(Day(2)), 0, 100, 0, 0, 30, 0},
                        {double(Day(3)), 60, 0, 0, 0, 0, 0}}));
  // What the profitability applet reads besides the amounts.
  EXPECT_EQ(Detail(flow, "PAEDailyCashFlowDataPV", "BOPAEDailyCashFlowData", {"uniqueCode", "cls", "id", "PAEDailyCashFlowP"})
                .size(),
            4u);
  std::vector<double> balances;
  double balance = 0;
  for (const Row& r : rows) balances.push_back(balance += r[1] + r[2] + r[3] - r[4] - r[5] - r[6]);
  EXPECT_EQ(balances, (std::vector<double>{0, -130, -60, 0}));

  const int32_t performance = Answer("CashFlow Performance Metrics", {Real(kDayZero), At(Day(4)), Id(kS2)});
  EXPECT_EQ(Fields(performance, {"minBalance", "avgBalance", "maxBalance", "perNegCashFlowBalance"}),
            (Row{-130, -47.5, 0, 2}));
  EXPECT_EQ(Fields(performance, {"totalSalesRevenues", "totalForecastRevenues", "totalTransferOutValue",
                                 "purchasingCost", "operationCost", "totalTransferInValue", "totalShipmentValue"}),
            (Row{60, 100, 0, 50, 80, 30, 20}));

  // S1 sends DO1 on day 0 (30); R1 works 10 h that day at 50 an hour.
  const IdList s1({kS1});
  const Rows first = Detail(Answer("Cash Flow Metrics", {s1.value, At(Day(0)), At(Day(1))}), "PAEDailyCashFlowDataPV",
                            "BOPAEDailyCashFlowData", {"incomingTransfer", "outgoingOperationCost"});
  EXPECT_EQ(first, (Rows{{30, 10 * 50}}));
}

TEST_F(MonitorServicesTest, BadArgumentsRefuseTheStartWithTheReason) {
  const IdList warehouse({kW2}), s2({kS2});
  struct Case {
    const char* name;
    std::vector<OAArgumentValue> args;
    int32_t reason;
  };
  const std::vector<Case> cases = {
      {"Lateness Causes Metrics", {Real(kDayZero), At(Day(0)), Int(2), Int(10), Null()}, 3750},
      {"Lateness Causes Metrics", {Real(kDayZero), At(Day(5)), Int(3), Int(10), Null()}, 3752},
      {"Lateness Causes Metrics", {Real(kDayZero), At(Day(5)), Int(2), Int(0), Null()}, 3753},
      {"Lateness Causes Metrics", {Real(kDayZero), At(Day(5)), Int(2), Int(10), Id(kCustomer)}, 3751},
      {"Delivery Performance Metrics", {Real(kDayZero), At(Day(5)), Int(-1), Int(0), Null()}, 3754},
      {"Delivery Performance Metrics", {Real(kDayZero), At(Day(5)), Int(0), Int(2), Null()}, 3755},
      {"Delivery Performance Metrics", {Real(kDayZero + 6), At(Day(5)), Int(0), Int(0), Null()}, 3750},
      {"Rsc Utilization Performance Metrics", {Real(kDayZero), At(Day(5)), Real(-0.1), Int(2), Null()}, 3754},
      {"Rsc Utilization Performance Metrics", {Real(kDayZero), At(Day(5)), Real(1), Int(3), Null()}, 3756},
      {"Rsc Utilization Performance Metrics", {Real(kDayZero), At(Day(5)), Real(1), Int(2), Id(kInv)}, 3757},
      {"Inventory Performance Metrics", {Real(kDayZero), At(Day(5)), Id(kR1)}, 3751},
      {"Cash Flow Metrics", {warehouse.value, At(Day(0)), At(Day(4))}, 3758},
      {"Cash Flow Metrics", {s2.value, At(Day(4)), At(Day(0))}, 3750},
      {"CashFlow Performance Metrics", {Real(kDayZero), At(Day(4)), Id(kW1)}, 3758},
  };
  for (const Case& c : cases) {
    const OAHandle t = NewTransaction();
    EXPECT_EQ(Start(c.name, c.args, t).start, 2080) << c.name << " " << c.reason;
    EXPECT_EQ(ErrorCodes(t), (std::vector<int32_t>{c.reason, 2080})) << c.name;
  }
}

TEST_F(MonitorServicesTest, AnswersAreTheSameEachTimeAndGoOnRollback) {
  const std::vector<OAString> fields = {"coCount", "lateCOCount", "coSalesRevenues", "averageCOLateness"};
  const int32_t first = Answer("Delivery Performance Metrics", {Real(kDayZero), At(Day(14)), Int(0), Int(0), Null()});
  const OAHandle other = NewTransaction();
  const int32_t second =
      Answer("Delivery Performance Metrics", {Real(kDayZero), At(Day(14)), Int(0), Int(0), Null()}, other);
  EXPECT_EQ(Fields(second, fields, other), Fields(first, fields));
  const int32_t causes = Answer("Lateness Causes Metrics", {Real(kDayZero), At(Day(14)), Int(2), Int(10), Null()});
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Fields(first, {"coCount"}), Row{-99}) << "rolled back, it is gone";
  EXPECT_EQ(Fields(causes, {"totalSOCount"}), Row{-99});
  EXPECT_EQ(Fields(second, {"coCount"}, other), Row{11}) << "the other transaction keeps its own";
}

}  // namespace monitor_test

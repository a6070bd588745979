// The inventory-projection services and the supply plan edit on a small plan
// whose answers are worked out by hand below.
//
// Day d = Monday 2027-01-04 00:00 UTC plus d days (day number 46391 + d);
// the last on-hand update is day 0; every answer runs from day 1 to day 7
// (days 1..6), so the "before" row holds day 0 and earlier.
//
// A@W1 (SKU item ITEM, constrained, safety stock 5, cost 2, increment 10,
// bought by BUY; buyer/planner BP1, family F@W1), transactions due / planned:
//   on hand 10; distributed demand 2 on day 0; forecast 30 on day 1; a
//   customer order line of 20 due day 2, planned day 3; purchases (a day
//   late) of 20 due day 1 / planned day 2 (PO1, planned) and of 15 due day 3 /
//   planned day 4 (PO2, firm planned; 10 of it firmly allocated to the line);
//   consumed demand 5 on day 4; decreased demand 3 and increased supply 4 on
//   day 5; substitution demand 7 and substitution supply 1 on day 6. PO3
//   (confirmed, 50, due day 2) is never edited.
//   The week's line of 20 leaves 10 of the forecast.
//   Inventory at the days' ends (before, days 1..6):
//     planned dates:               8 | -2 18 -2  8  9  3
//     due dates:                   8 | 18 -2 13  8  9  3
//     due demand, planned supply:  8 | -2 -2 -2  8  9  3
//   ATP (supplies planned, demands due, no forecast): balance 8 8 8 18 19 13,
//   cumulative 8 8 8 13 13 13, so 8 on day 1 and 5 on day 4.
//   Demand coverage (planned dates): 0 0 0 0 1 -1 -1 (day 4's 8 meets day 5's
//   3 but not day 6's 7 more).
// B@W2 (the same item, never constrained, cost 3, BP1): on hand 6; a released
//   manufacturing order of 10 (4 done, 6 open) arriving day 3; a released
//   distribution order of 5 arriving day 2. Inventory 6 | 6 11 21 21 21 21;
//   work in process 6 on days 1 and 2, in transit 5 on day 1.
// F@W1 (family FAM, cost 1, safety stock 1): on hand 4.
// A@W1/P1 (project P1's SKU item of ITEM at W1): on hand 7.
// C@W2 (SKU item PART): on hand 20, 5 of it allocated to the component demand
//   of MO2 (planned, 8, due day 2), whose step also yields a by-product of 2.

#include <QtCore/QVariant>
#include <cmath>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"

namespace projection_test {

constexpr int64_t kDay = 86400, kHour = 3600;
constexpr int64_t kT0 = 1799020800;  // Monday 2027-01-04 00:00 UTC
constexpr int32_t kDayNumber0 = 46391;
constexpr int64_t Day(double d) { return kT0 + int64_t(d * double(kDay)); }

enum : int32_t {
  kItem = 20, kA = 21, kB = 22, kC = 25, kFamilyItem = 30, kFamily = 31, kProjectItem = 51, kBuyer = 70, kWarehouse1 = 11,
  kLine = 104, kPo1Supply = 105, kPo2Supply = 106, kPo1 = 80, kPo2 = 81, kPo3 = 82, kAllocation = 90
};

QByteArray PlanText() {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="viewer" defaultAccess=2
BOSite id=10 code="S"
BOWarehouse id=11 code="W1" siteP=10
BOWarehouse id=12 code="W2" siteP=10
BOSupplier id=36 code="ACME" type=1
BOBuyerPlanner id=70 code="BP1"
BOSKUItem id=20 code="ITEM"
BOItemFamily id=30 code="FAM"
BOProject id=50 code="P1" siteP=10
BOWarehouseItemFamily id=31 code="F@W1" itemP=30 itemFamilyP=30 warehouseP=11 siteP=10 constraintType=1 safetyStock=1 standardCost=1
BOWarehouseSKUItem id=21 code="A@W1" itemP=20 SKUItemP=20 warehouseP=11 siteP=10 constraintType=1 safetyStock=5 standardCost=2 orderQuantityIncrement=10 buyerPlannerP=70 warehouseItemFamilyP=31 defaultSourcingProcessP=35
BOWarehouseSKUItem id=22 code="B@W2" itemP=20 SKUItemP=20 warehouseP=12 siteP=10 constraintType=2 standardCost=3 buyerPlannerP=70
BOProjectWarehouseSKUItem id=51 code="A@W1/P1" itemP=20 warehouseP=11 siteP=10 projectP=50 constraintType=1
BOPurchasingProcess id=35 code="BUY" warehouseItemP=21 supplierP=36 supplyTime=172800
BOSKUItem id=24 code="PART"
BOWarehouseSKUItem id=25 code="C@W2" itemP=24 SKUItemP=24 warehouseP=12 siteP=10 constraintType=1
BOSOStep id=85 code="ST1" plannedSupplyOrderP=86
)";
  auto line = [&](const QString& s) { text += s.toUtf8() + '\n'; };
  line(QStringLiteral("BOParameter id=5 number=4602 group=1 type=1 code=\"INT_LastOnHandUpdate\" value=\"%1\"").arg(kT0));
  auto order = [&](const char* cls, int id, const char* code, int wi, int status, double qty, int64_t due,
                   const char* extra = "") {
    line(QStringLiteral("%1 id=%2 code=\"%3\" warehouseItemP=%4 status=%5 quantity=%6 dueDate=%7 %8")
             .arg(cls).arg(id).arg(code).arg(wi).arg(status).arg(qty).arg(due).arg(extra));
  };
  order("BOPurchaseOrder", kPo1, "PO1", kA, 1, 20, Day(1.5));
  order("BOPurchaseOrder", kPo2, "PO2", kA, 2, 15, Day(3.5));
  order("BOPurchaseOrder", kPo3, "PO3", kA, 3, 50, Day(2.5));
  order("BOManufacturingOrder", 83, "MO1", kB, 4, 10, Day(3.5), "qtySupplied=4");
  order("BODistributionOrder", 84, "DO1", kB, 4, 5, Day(2.5), "warehouseItemDistributionOriginP=21");
  order("BOManufacturingOrder", 86, "MO2", kC, 1, 8, Day(2.5));
  auto transaction = [&](int id, const char* cls, int wi, int type, double qty, int64_t due, int64_t planned,
                         int orderId = 0, double firm = 0) {
    line(QStringLiteral("%1 id=%2 warehouseItemP=%3 type=%4 quantity=%5 dueDate=%6 plannedDate=%7%8 "
                        "totalFirmAllocatedQty=%9 qtyNotFirmlyAllocated=%10")
             .arg(cls).arg(id).arg(wi).arg(type).arg(qty).arg(due).arg(planned)
             .arg(orderId ? QStringLiteral(" orderP=%1").arg(orderId) : QString()).arg(firm).arg(qty - firm));
  };
  const char* kSupply = "BOSupplyTransaction";
  const char* kDemand = "BODemandTransaction";
  transaction(101, kSupply, kA, 8, 10, Day(-3), Day(-3));
  transaction(102, kDemand, kA, 6, 2, Day(0.4), Day(0.4));
  transaction(103, kDemand, kA, 7, 30, Day(1.3), Day(1.3));
  transaction(kLine, kDemand, kA, 5, 20, Day(2.5), Day(3.5), 0, 10);
  transaction(kPo1Supply, kSupply, kA, 3, 20, Day(1.5), Day(2.5), kPo1);
  transaction(kPo2Supply, kSupply, kA, 3, 15, Day(3.5), Day(4.5), kPo2, 10);
  transaction(107, kDemand, kA, 2, 5, Day(4.5), Day(4.5));
  transaction(108, kDemand, kA, 10, 3, Day(5.5), Day(5.5));
  transaction(109, kSupply, kA, 9, 4, Day(5.5), Day(5.5));
  transaction(110, kDemand, kA, 14, 7, Day(6.5), Day(6.5));
  transaction(111, kSupply, kA, 13, 1, Day(6.5), Day(6.5));
  transaction(121, kSupply, kB, 8, 6, Day(-1), Day(-1));
  transaction(122, kSupply, kB, 1, 10, Day(3.5), Day(3.5), 83);
  transaction(123, kSupply, kB, 4, 5, Day(2.5), Day(2.5), 84);
  transaction(131, kSupply, kFamily, 8, 4, Day(-1), Day(-1));
  transaction(141, kSupply, kProjectItem, 8, 7, Day(-1), Day(-1));
  transaction(151, kSupply, kC, 8, 20, Day(-1), Day(-1), 0, 5);
  transaction(152, kSupply, kC, 1, 8, Day(2.5), Day(2.5), 86);
  line(QStringLiteral("BOSOStepSupplyTransaction id=153 SOStepP=85 orderP=86 warehouseItemP=25 type=1 quantity=2 "
                      "dueDate=%1 plannedDate=%1").arg(Day(2.5)));
  line(QStringLiteral("BOSOStepDemandTransaction id=154 SOStepP=85 orderP=86 warehouseItemP=25 type=2 quantity=16 "
                      "dueDate=%1 plannedDate=%1 totalFirmAllocatedQty=5 qtyNotFirmlyAllocated=11").arg(Day(1.5)));
  line(QStringLiteral("BOAllocation id=91 quantity=5 type=2 supplyTransactionP=151 demandTransactionP=154"));
  line(QStringLiteral("BOAllocation id=90 quantity=10 type=2 supplyTransactionP=106 demandTransactionP=104"));
  return text;
}

using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Real;

double Number(const OAField& f) {
  switch (f.type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return f.value.asDouble;
    case OA_TYPE_DATE_TIME: return double(f.value.asInt64);
    default: return double(f.value.asInt);
  }
}

// A day's row: the day (-1 for the time before), the figures, inventory,
// target and ATP; of the available inventory also WIP, in transit and coverage.
constexpr OAString kFields[] = {
    "startDate", "originalForecast", "unconsumedForecast", "CustomerOrderLines", "consumedDemand",
    "distributedDemand", "decreasedDemand", "demandForSubstitution", "producedSupply", "purchasedSupply",
    "distributedSupply", "increasedSupply", "supplyForSubstitution", "inventory", "minLevelQty", "ATP",
    "wipQty", "inTransitQty", "demandCoverage"};
enum Col { kDate, kForecast, kUnconsumed, kLines, kConsumed, kDistributed, kDecreased, kSubstDemand, kProduced,
           kPurchased, kDistSupply, kIncreased, kSubstSupply, kInventory, kMinLevel, kAtp, kWip, kInTransit,
           kCoverage, kColumns };
using Row = std::vector<double>;
using Rows = std::vector<Row>;

// A row with the figures given by column, the others 0.
Row R(double day, std::initializer_list<std::pair<Col, double>> figures) {
  Row r(kColumns, 0);
  r[kDate] = day;
  for (const auto& [col, value] : figures) r[col] = value;
  return r;
}

class ProjectionServicesTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("proj01"),
        WriteFile(QStringLiteral("projection.txt"), PlanText()),
        {{QStringLiteral("admin"), QStringLiteral("a")}, {QStringLiteral("viewer"), QStringLiteral("v")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "proj01");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    trn = Transaction(admin);
  }
  OAHandle Transaction(OAHandle session) {
    return Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "answers"), OAReleaseTransaction);
  }

  struct Run {
    int32_t start = 0, status = 0;
    int32_t value = -1;
  };
  Run Start(const char* name, std::vector<OAArgumentValue> args, OAHandle in = OA_NULL_HANDLE) {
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
  int32_t Answer(const char* name, std::vector<OAArgumentValue> args, OAHandle in = OA_NULL_HANDLE) {
    const Run run = Start(name, std::move(args), in);
    EXPECT_EQ(run.start, OA_OK) << name;
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED) << name;
    return run.value;
  }
  // The errors recorded since the last look: (code, severity).
  std::vector<std::pair<int32_t, int32_t>> Errors(OAHandle in = OA_NULL_HANDLE) {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(in ? in : trn, &count);
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; i < count; ++i) out.emplace_back(errors[i].code, errors[i].severity);
    return out;
  }

  // The detail rows of the master under the index: the fields' values, then the id.
  Rows Detail(int32_t master, const char* index, const char* cls, const OAString* fields, int32_t n,
              OAHandle in = OA_NULL_HANDLE, const char* sortField = nullptr) {
    OAHandle sort = OA_NULL_HANDLE;
    if (sortField) {
      sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
      OAAddSortField(sort, sortField, ovapisoAscending);
    }
    const OAHandle cursor = Keep(OACreateChildCursor(master, in ? in : trn, index, cls, fields, n, sort), OAReleaseCursor);
    EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    Rows out;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) {
      Row& row = out.emplace_back();
      for (int32_t i = 0; i < n; ++i) row.push_back(Number(record.values[i]));
      row.push_back(record.recordId);
    }
    return out;
  }
  // Day rows with the date as a day (-1 for none), without the id; columns past `columns` dropped.
  // The id dropped and the columns not read 0.
  static Rows Days(Rows rows) {
    for (Row& r : rows) {
      r[kDate] = r[kDate] == 0 ? -1 : (r[kDate] - double(kT0)) / double(kDay);
      r.pop_back();
      r.resize(kColumns, 0);
    }
    return rows;
  }
  Rows MasterPlan(int32_t object, int mode, bool values = false, bool family = false, bool derived = false,
                  OAHandle in = OA_NULL_HANDLE) {
    const int32_t answer = Answer("Constrained Master Plan Metrics",
                                  {Id(object), At(Day(1)), At(Day(7)), Int(mode), Bool(values), Bool(family),
                                   Bool(derived)},
                                  in);
    if (answer <= 0) return {};
    return Days(Detail(answer, "PAEDetailedInventoryDataPV", "BOPAEDetailedInventoryData", kFields, kWip, in));
  }
  // Per warehouse item of the answer, its day rows by date.
  std::vector<std::pair<int32_t, Rows>> Available(int32_t object, int mode, bool wip = true, int32_t firstDay = 1,
                                                  OAHandle in = OA_NULL_HANDLE) {
    const int32_t answer = Answer("Available Inventory Metrics",
                                  {Int(kDayNumber0 + firstDay), At(Day(7)), Id(object), Int(mode), Bool(wip)}, in);
    std::vector<std::pair<int32_t, Rows>> out;
    const OAString item[] = {"warehouseItemP"};
    for (const Row& wi : Detail(answer, "PAEWarehouseItemInventoryPV", "BOPAEWarehouseItemInventory", item, 1, in))
      out.emplace_back(int32_t(wi[0]), Days(Detail(int32_t(wi[1]), "PAEDetailedInventoryDataPV",
                                                   "BOPAEDetailedInventoryData", kFields, kColumns, in, "startDate")));
    return out;
  }
  double Field(int32_t id, const char* field, OAHandle in = OA_NULL_HANDLE) {
    const OAHandle object = Keep(OAGetObject(in ? in : trn, id), OAReleaseObject);
    const OAField* values = nullptr;
    const OAString name = field;
    if (!object || OAGetValues(object, &name, 1, &values) != OA_OK || !values) return -99;
    return Number(values[0]);
  }
  bool Exists(int32_t id) { return Field(id, "id") == id; }
  int32_t Count(const char* cls, OAHandle in = OA_NULL_HANDLE) {
    const OAString none[] = {"id"};
    const OAHandle cursor = Keep(OACreateCursor(in ? in : trn, cls, none, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
    return OAGetCount(cursor);
  }
  // The inventory column of a master plan in planned dates.
  std::vector<double> Inventory() {
    std::vector<double> out;
    for (const Row& r : MasterPlan(kA, 0)) out.push_back(r[kInventory]);
    return out;
  }
  Run Edit(double quantity, std::vector<OAArgumentValue> windows, int32_t item = kA) {
    std::vector<OAArgumentValue> args{Id(item), Real(quantity)};
    args.insert(args.end(), windows.begin(), windows.end());
    return Start("BR: Editable master plan", args);
  }

  OAHandle admin = OA_NULL_HANDLE;
  OAHandle trn = OA_NULL_HANDLE;
};

OAArgumentValue None() { return orvane::args::Null(); }

// A@W1 in each mode, by hand (see the top).
const Rows kPlannedRows = {
    R(-1, {{kDistributed, 2}, {kInventory, 8}, {kMinLevel, 5}}),
    R(1, {{kForecast, 30}, {kUnconsumed, 10}, {kInventory, -2}, {kMinLevel, 5}, {kAtp, 8}}),
    R(2, {{kPurchased, 20}, {kInventory, 18}, {kMinLevel, 5}}),
    R(3, {{kLines, 20}, {kInventory, -2}, {kMinLevel, 5}}),
    R(4, {{kPurchased, 15}, {kConsumed, 5}, {kInventory, 8}, {kMinLevel, 5}, {kAtp, 5}}),
    R(5, {{kDecreased, 3}, {kIncreased, 4}, {kInventory, 9}, {kMinLevel, 5}}),
    R(6, {{kSubstDemand, 7}, {kSubstSupply, 1}, {kInventory, 3}, {kMinLevel, 5}})};

TEST_F(ProjectionServicesTest, MasterPlanRowsInEachConstraintMode) {
  const Rows due = {
      R(-1, {{kDistributed, 2}, {kInventory, 8}, {kMinLevel, 5}}),
      R(1, {{kForecast, 30}, {kUnconsumed, 10}, {kPurchased, 20}, {kInventory, 18}, {kMinLevel, 5}, {kAtp, 8}}),
      R(2, {{kLines, 20}, {kInventory, -2}, {kMinLevel, 5}}),
      R(3, {{kPurchased, 15}, {kInventory, 13}, {kMinLevel, 5}}),
      R(4, {{kConsumed, 5}, {kInventory, 8}, {kMinLevel, 5}, {kAtp, 5}}),
      R(5, {{kDecreased, 3}, {kIncreased, 4}, {kInventory, 9}, {kMinLevel, 5}}),
      R(6, {{kSubstDemand, 7}, {kSubstSupply, 1}, {kInventory, 3}, {kMinLevel, 5}})};
  const Rows partly = {
      R(-1, {{kDistributed, 2}, {kInventory, 8}, {kMinLevel, 5}}),
      R(1, {{kForecast, 30}, {kUnconsumed, 10}, {kInventory, -2}, {kMinLevel, 5}, {kAtp, 8}}),
      R(2, {{kLines, 20}, {kPurchased, 20}, {kInventory, -2}, {kMinLevel, 5}}),
      R(3, {{kInventory, -2}, {kMinLevel, 5}}),
      R(4, {{kPurchased, 15}, {kConsumed, 5}, {kInventory, 8}, {kMinLevel, 5}, {kAtp, 5}}),
      R(5, {{kDecreased, 3}, {kIncreased, 4}, {kInventory, 9}, {kMinLevel, 5}}),
      R(6, {{kSubstDemand, 7}, {kSubstSupply, 1}, {kInventory, 3}, {kMinLevel, 5}})};
  EXPECT_EQ(MasterPlan(kA, 0), kPlannedRows);
  EXPECT_EQ(MasterPlan(kA, 1), due);
  EXPECT_EQ(MasterPlan(kA, 2), partly);
  // The same arguments give the same rows.
  EXPECT_EQ(MasterPlan(kA, 2), partly);

  // Values: every figure, the on-hand and the ATP times the standard cost 2.
  const int32_t valued = Answer("Constrained Master Plan Metrics",
                                {Id(kA), At(Day(1)), At(Day(7)), Int(0), Bool(true), Bool(false), Bool(false)});
  EXPECT_EQ(Field(valued, "onHandQty"), 20);
  Rows doubled = kPlannedRows;
  for (Row& r : doubled)
    for (size_t c = kForecast; c <= kAtp; ++c) r[c] *= 2;
  EXPECT_EQ(Days(Detail(valued, "PAEDetailedInventoryDataPV", "BOPAEDetailedInventoryData", kFields, kWip)), doubled);
}

TEST_F(ProjectionServicesTest, MasterPlanCumulativeAtpIsTheDetailedAtps) {
  // The detailed ATP's rows sum up to the same cumulative ATP day by day.
  const int32_t detailed = Answer("Detailed ATP", {Id(kItem), At(Day(1)), At(Day(7))});
  const OAString perItem[] = {"WarehouseItemP"};
  std::map<int64_t, double> atpOfA;
  for (const Row& wi : Detail(detailed, "PAEWarehouseItemATPPV", "BOPAEWarehouseItemATP", perItem, 1))
    if (int32_t(wi[0]) == kA) {
      const OAString days[] = {"startDate", "quantity"};
      for (const Row& d : Detail(int32_t(wi[1]), "PAEATPDataPV", "BOPAEATPData", days, 2))
        atpOfA[(int64_t(d[0]) - kT0) / kDay] = d[1];
    }
  EXPECT_EQ(atpOfA, (std::map<int64_t, double>{{1, 8}, {4, 5}}));
  double fromDetailed = 0, fromPlan = 0;
  for (const Row& r : MasterPlan(kA, 0)) {
    fromPlan += r[kAtp];
    if (r[kDate] >= 0) {
      fromDetailed += atpOfA.count(int64_t(r[kDate])) ? atpOfA[int64_t(r[kDate])] : 0;
      EXPECT_EQ(fromPlan, fromDetailed) << "day " << r[kDate];
    }
  }
  EXPECT_EQ(fromPlan, 13);
}

TEST_F(ProjectionServicesTest, MasterPlanOfAFamilyDerivedItemsAndABuyerPlanner) {
  // Inventory and ATP columns (before, days 1..6) of what the object sums.
  auto columns = [](const Rows& rows) {
    std::vector<std::vector<double>> out(3);
    for (const Row& r : rows) {
      out[0].push_back(r[kInventory]);
      out[1].push_back(r[kAtp]);
      out[2].push_back(r[kMinLevel]);
    }
    return out;
  };
  using Columns = std::vector<std::vector<double>>;
  struct Case {
    const char* what;
    int32_t object;
    bool family, derived;
    Columns expected;  // inventory, ATP, target
  } cases[] = {
      {"the family alone", kFamily, false, false, {{4, 4, 4, 4, 4, 4, 4}, {0, 4, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}}},
      {"the family with its member", kFamily, true, false,
       {{12, 2, 22, 2, 12, 13, 7}, {0, 12, 0, 0, 5, 0, 0}, {6, 6, 6, 6, 6, 6, 6}}},
      {"with the project item derived from it", kA, false, true,
       {{15, 5, 25, 5, 15, 16, 10}, {0, 15, 0, 0, 5, 0, 0}, {5, 5, 5, 5, 5, 5, 5}}},
      // B@W2 is never constrained: -1 takes over the ATP.
      {"the buyer/planner's A and B", kBuyer, false, false,
       {{14, 4, 29, 19, 29, 30, 24}, {-1, -1, -1, -1, -1, -1, -1}, {5, 5, 5, 5, 5, 5, 5}}},
      {"the SKU item: its warehouse items without the project's", kItem, false, false,
       {{14, 4, 29, 19, 29, 30, 24}, {-1, -1, -1, -1, -1, -1, -1}, {5, 5, 5, 5, 5, 5, 5}}},
  };
  for (const Case& c : cases) EXPECT_EQ(columns(MasterPlan(c.object, 0, false, c.family, c.derived)), c.expected) << c.what;
  // The buyer/planner's day 2 has A's purchase and B's distribution; day 3 B's production.
  const Rows buyer = MasterPlan(kBuyer, 0);
  ASSERT_EQ(buyer.size(), 7u);
  EXPECT_EQ(buyer[2][kDistSupply], 5);
  EXPECT_EQ(buyer[3][kProduced], 10);
}

TEST_F(ProjectionServicesTest, AvailableInventoryPerWarehouseItemAndInventoryValueAgree) {
  const auto items = Available(kItem, 0);
  ASSERT_EQ(items.size(), 3u);  // A, B and the project's
  std::map<int32_t, Rows> byItem(items.begin(), items.end());
  Rows a;
  const double coverage[] = {0, 0, 0, 1, -1, -1};
  for (size_t k = 1; k < kPlannedRows.size(); ++k) {
    Row r = kPlannedRows[k];
    r[kCoverage] = coverage[k - 1];
    a.push_back(r);
  }
  EXPECT_EQ(byItem[kA], a);
  const Rows b = {
      R(1, {{kInventory, 6}, {kAtp, -1}, {kWip, 6}, {kInTransit, 5}, {kCoverage, -1}}),
      R(2, {{kDistSupply, 5}, {kInventory, 11}, {kAtp, -1}, {kWip, 6}, {kCoverage, -1}}),
      R(3, {{kProduced, 10}, {kInventory, 21}, {kAtp, -1}, {kCoverage, -1}}),
      R(4, {{kInventory, 21}, {kAtp, -1}, {kCoverage, -1}}),
      R(5, {{kInventory, 21}, {kAtp, -1}, {kCoverage, -1}}),
      R(6, {{kInventory, 21}, {kAtp, -1}, {kCoverage, -1}})};
  EXPECT_EQ(byItem[kB], b);
  // Without WIP: no work in process or in transit.
  Rows bare = b;
  for (Row& r : bare) r[kWip] = r[kInTransit] = 0;
  EXPECT_EQ(Available(kB, 0, false), (std::vector<std::pair<int32_t, Rows>>{{kB, bare}}));
  // Day number 46391 is Monday 2027-01-04: the first row's day.
  const auto fromMonday = Available(kA, 0, true, 0);
  ASSERT_EQ(fromMonday.size(), 1u);
  EXPECT_EQ(fromMonday[0].second.front()[kDate], 0);
  EXPECT_EQ(fromMonday[0].second.front()[kInventory], 8);

  // The buyer/planner's inventory value: A's at 2 and B's at 3 a unit, a row
  // only when a value changes (day 7 is day 6 again).
  const int32_t value = Answer("Inventory Value Metrics", {Int(kDayNumber0 + 1), At(Day(8)), Id(kBuyer)});
  const OAString fields[] = {"startDate", "inventoryValue", "wipValue", "inTransitValue"};
  Rows values = Detail(value, "PAEInventoryValueDataPV", "BOPAEInventoryValueData", fields, 4, OA_NULL_HANDLE,
                       "startDate");
  for (Row& r : values) {
    r[0] = (r[0] - double(kT0)) / double(kDay);
    r.pop_back();
  }
  EXPECT_EQ(values, (Rows{{1, 14, 18, 15}, {2, 69, 18, 0}, {3, 59, 0, 0}, {4, 79, 0, 0}, {5, 81, 0, 0}, {6, 69, 0, 0}}));
  for (const Row& v : values) {
    const size_t day = size_t(v[0]) - 1;
    EXPECT_EQ(v[1], byItem[kA][day][kInventory] * 2 + byItem[kB][day][kInventory] * 3) << "day " << v[0];
    EXPECT_EQ(v[2], byItem[kB][day][kWip] * 3);
    EXPECT_EQ(v[3], byItem[kB][day][kInTransit] * 3);
  }
  // Its code is the object's; a warehouse's value sums its warehouse items (W1: A, the family, the project's).
  const OAHandle answer = Keep(OAGetObject(trn, value), OAReleaseObject);
  const OAField* code = nullptr;
  const OAString codeName = "code";
  ASSERT_EQ(OAGetValues(answer, &codeName, 1, &code), OA_OK);
  EXPECT_STREQ(static_cast<const char*>(code->value.asString), "BP1");
  const int32_t w1 = Answer("Inventory Value Metrics", {Int(kDayNumber0 + 1), At(Day(2)), Id(kWarehouse1)});
  const Rows w1Rows = Detail(w1, "PAEInventoryValueDataPV", "BOPAEInventoryValueData", fields, 4);
  ASSERT_EQ(w1Rows.size(), 1u);
  EXPECT_EQ(w1Rows[0][1], -2 * 2 + 4 * 1 + 7 * 0);
}

TEST_F(ProjectionServicesTest, AnswersGoOnRollbackAndReadOnlyUsersGetThem) {
  Available(kA, 0);
  MasterPlan(kA, 0);
  EXPECT_GT(Count("BOPAEDetailedInventoryData"), 0);
  ASSERT_EQ(OARollback(trn), OA_OK);
  for (const char* cls : {"BOPAEDetailedInventoryData", "BOPAEWarehouseItemInventory", "BOPAEAvailInventory",
                          "BOPAEConstrainedMasterPlan"})
    EXPECT_EQ(Count(cls), 0) << cls;
  const OAHandle viewer = Transaction(LogOn("viewer", "v", "proj01"));
  EXPECT_EQ(MasterPlan(kA, 0, false, false, false, viewer), kPlannedRows);
}

TEST_F(ProjectionServicesTest, ArgumentsThatDoNotFitAreRefusedAtTheStart) {
  struct Case {
    const char* what;
    const char* service;
    std::vector<OAArgumentValue> args;
  } cases[] = {
      {"unknown object", "Constrained Master Plan Metrics", {Id(9999), At(Day(1)), At(Day(7)), Int(0)}},
      {"a warehouse", "Constrained Master Plan Metrics", {Id(kWarehouse1), At(Day(1)), At(Day(7)), Int(0)}},
      {"end at start", "Constrained Master Plan Metrics", {Id(kA), At(Day(1)), At(Day(1)), Int(0)}},
      {"mode 3", "Constrained Master Plan Metrics", {Id(kA), At(Day(1)), At(Day(7)), Int(3)}},
      {"unknown object", "Available Inventory Metrics", {Int(kDayNumber0), At(Day(7)), Id(9999), Int(0)}},
      {"end before start", "Available Inventory Metrics", {Int(kDayNumber0 + 7), At(Day(1)), Id(kA), Int(0)}},
      {"a buyer/planner", "Available Inventory Metrics", {Int(kDayNumber0), At(Day(7)), Id(kBuyer), Int(0)}},
      {"unknown object", "Inventory Value Metrics", {Int(kDayNumber0), At(Day(7)), Id(9999)}},
      {"a supplier", "Inventory Value Metrics", {Int(kDayNumber0), At(Day(7)), Id(36)}},
      {"end at start", "Inventory Value Metrics", {Int(kDayNumber0 + 1), At(Day(1)), Id(kA)}},
      {"quantity 0", "BR: Editable master plan", {Id(kA), Real(0), At(Day(1)), At(Day(4))}},
      {"quantity below 0", "BR: Editable master plan", {Id(kA), Real(-5), At(Day(1)), At(Day(4))}},
      {"no window", "BR: Editable master plan", {Id(kA), Real(5)}},
      {"a window without its end", "BR: Editable master plan", {Id(kA), Real(5), At(Day(1)), None()}},
      {"a window that ends at its start", "BR: Editable master plan",
       {Id(kA), Real(5), None(), None(), At(Day(2)), At(Day(2))}},
  };
  for (const Case& c : cases) {
    const Run run = Start(c.service, c.args);
    EXPECT_EQ(run.start, OA_SERVICE_CANNOT_START) << c.service << ": " << c.what;
    EXPECT_EQ(Errors(), (std::vector<std::pair<int32_t, int32_t>>{{OA_SERVICE_CANNOT_START, 1}})) << c.what;
  }
  const OAHandle viewer = Transaction(LogOn("viewer", "v", "proj01"));
  EXPECT_EQ(Start("BR: Editable master plan", {Id(kA), Real(10), At(Day(1)), At(Day(4))}, viewer).start,
            OA_READ_ONLY_GRANTED);
}

TEST_F(ProjectionServicesTest, EditableMasterPlanDecreasesLatestFirstAndRollsBack) {
  // 30 off PO2 (15, due day 3: it goes, with its supply and the allocation of
  // 10 to the line) and PO1 (20 -> 5); PO3 is confirmed and stays.
  const Run run = Edit(30, {At(Day(1)), At(Day(4))});
  EXPECT_EQ(run.start, OA_OK);
  EXPECT_EQ(run.status, OA_SERVICE_COMPLETED);
  EXPECT_TRUE(Errors().empty());
  EXPECT_FALSE(Exists(kPo2));
  EXPECT_FALSE(Exists(kPo2Supply));
  EXPECT_FALSE(Exists(kAllocation));
  EXPECT_EQ(Field(kLine, "totalFirmAllocatedQty"), 0);
  EXPECT_EQ(Field(kLine, "qtyNotFirmlyAllocated"), 20);
  EXPECT_EQ(Field(kPo1, "quantity"), 5);
  EXPECT_EQ(Field(kPo1Supply, "quantity"), 5);
  EXPECT_EQ(Field(kPo3, "quantity"), 50);
  // A manufacturing order goes with its step, the step's transactions and
  // their allocation; the on-hand it was allocated from has it back.
  EXPECT_EQ(Edit(8, {At(Day(2)), At(Day(3))}, kC).status, OA_SERVICE_COMPLETED);
  EXPECT_TRUE(Errors().empty());
  for (int32_t id : {86, 85, 152, 153, 154, 91}) EXPECT_FALSE(Exists(id)) << id;
  EXPECT_EQ(Field(151, "totalFirmAllocatedQty"), 0);
  EXPECT_EQ(Field(151, "qtyNotFirmlyAllocated"), 20);
  // The next run in the transaction sees it: 5 on day 2, nothing on day 4.
  EXPECT_EQ(Inventory(), (std::vector<double>{8, -2, 3, -17, -22, -21, -27}));
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Inventory(), (std::vector<double>{8, -2, 18, -2, 8, 9, 3}));
  EXPECT_TRUE(Exists(kPo2));
  EXPECT_EQ(Field(kLine, "totalFirmAllocatedQty"), 10);
}

TEST_F(ProjectionServicesTest, EditableMasterPlanIncreasesTransfersAndRecordsProblems) {
  using Errors_ = std::vector<std::pair<int32_t, int32_t>>;
  // Nothing planned due on day 5: a purchase order by BUY, due that day, and
  // a warning (25 is no multiple of the increment 10).
  const int32_t purchases = Count("BOPurchaseOrder");
  EXPECT_EQ(Edit(25, {None(), None(), At(Day(5)), At(Day(6))}).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Errors(), (Errors_{{2300, 0}}));
  EXPECT_EQ(Count("BOPurchaseOrder"), purchases + 1);
  EXPECT_EQ(MasterPlan(kA, 0)[5][kPurchased], 25);
  EXPECT_EQ(Inventory(), (std::vector<double>{8, -2, 18, -2, 8, 34, 28}));
  ASSERT_EQ(OARollback(trn), OA_OK);

  // PO1 is the planned order due on day 1: it grows.
  EXPECT_EQ(Edit(10, {None(), None(), At(Day(1)), At(Day(2))}).status, OA_SERVICE_COMPLETED);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Field(kPo1, "quantity"), 30);
  EXPECT_EQ(Field(kPo1Supply, "quantity"), 30);
  ASSERT_EQ(OARollback(trn), OA_OK);

  // Transfer 10 from day 3 to day 1: PO2 15 -> 5, its allocation to the line
  // 10 -> 5; PO1 20 -> 30.
  EXPECT_EQ(Edit(10, {At(Day(3)), At(Day(4)), At(Day(1)), At(Day(2))}).status, OA_SERVICE_COMPLETED);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Field(kPo2, "quantity"), 5);
  EXPECT_EQ(Field(kAllocation, "quantity"), 5);
  EXPECT_EQ(Field(kPo2Supply, "totalFirmAllocatedQty"), 5);
  EXPECT_EQ(Field(kPo2Supply, "qtyNotFirmlyAllocated"), 0);
  EXPECT_EQ(Field(kLine, "totalFirmAllocatedQty"), 5);
  EXPECT_EQ(Field(kPo1, "quantity"), 30);
  // Planned dates: PO1's 30 on day 2, PO2's 5 on day 4.
  EXPECT_EQ(Inventory(), (std::vector<double>{8, -2, 28, 8, 8, 9, 3}));
  ASSERT_EQ(OARollback(trn), OA_OK);

  // Errors leave the plan as it was: 35 planned (PO3 is confirmed) is less
  // than 40; a SKU item is not a warehouse SKU item.
  EXPECT_EQ(Edit(40, {At(Day(1)), At(Day(4))}).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Errors(), (Errors_{{2301, 1}}));
  EXPECT_EQ(Field(kPo1, "quantity"), 20);
  EXPECT_EQ(Field(kPo2, "quantity"), 15);
  EXPECT_EQ(Edit(10, {At(Day(1)), At(Day(4))}, kItem).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Errors(), (Errors_{{2302, 1}}));
  // B@W2 has no default sourcing process to make an order by.
  EXPECT_EQ(Edit(10, {None(), None(), At(Day(5)), At(Day(6))}, kB).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Errors(), (Errors_{{2303, 1}}));
  EXPECT_EQ(Inventory(), (std::vector<double>{8, -2, 18, -2, 8, 9, 3}));
}

}  // namespace projection_test

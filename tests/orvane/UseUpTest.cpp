// The use-up and sourcing load services on a small plan worked out by hand.
//
// Day d = Monday 2027-01-04 plus d days; transactions at noon.
// Site S, warehouse W: A (cost 100) is to be replaced by B (90). A takes C
// (10) 1, D (5) 2 and F (20) 1 a unit; B takes C 1; G, not replaced, takes F 1.
//   A: 5 on hand, safety stock 2; MO1 (planned) brings 10 on day 0 and takes
//   C 10, D 20, F 10 that day; MO4 (released) brings 13 on day 2; customers
//   take 10 on day 1 and 8 on day 3.
//   B: MO2 (released) takes C 10 on day 2. G: MO3 (firm) takes F 15 on day 1.
//   C: 30 on hand, 15 confirmed bought on day 3. D: 25 planned bought on day
//   1. F: 8 on hand, 12 firm planned bought on day 2.
// Impacted by A -> B over days 0-3: A, C, D, F. C is common (B takes it) and
// half specific (10 of its 20 for A); D wholly; F 10 of 25 (40 %).
// Analysing A and D for A over days 0-3 (values at cost):
//   demand of A, cumulated: 0, 10, 10, 18 (0, 1000, 1000, 1800);
//   non-committed supply: A's 10 (1000) from day 0, D's 25 (125) from day 1;
//   A's committed 13 after days 0 and 1: 1300, 1300, 0, 0;
//   released stock: A 5 + 13 on day 2 less demand: 5, 0 (-5), 8, 0 (-7); D
//   never above 0: 500, 0, 800, 0.
//   Opportunity cost (25 % of the demand value): 1000, 1375, 1375, 1575
//   against a potential loss of 1800, 1300, 800, 0: day 1; at 0 % day 2.
// Site T, warehouse W2: X.
// P at W plans by weeks (W1 days 0-6, W2 days 7-13) through M (manufacturing)
// and Q (purchasing): MO 30 on day 1 (due day 2) and 20 on day 8 by M, PO 50
// on day 2 by Q, PO 10 on day 3 by none. Targets: M 70 in W1 (10 a day), 14
// in W2 (2 a day); Q 35 in W1 (5 a day).

#include <QtCore/QVariant>
#include <algorithm>
#include <optional>
#include <thread>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"

namespace use_up_test {

using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Null;

constexpr int64_t kT0 = 1799020800;  // Monday 2027-01-04 00:00 UTC
constexpr int64_t When(int64_t day, int64_t hour = 12) { return kT0 + day * 86400 + hour * 3600; }

enum : int32_t {
  kA = 20, kB = 21, kG = 22, kC = 23, kD = 24, kF = 25, kX = 26, kP = 27, kW = 12, kM = 70, kQ = 71, kW1 = 81, kW2 = 82,
  kProfileM1 = 83, kProfileQ1 = 84, kProfileM2 = 85
};

QByteArray Plan() {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOSite id=10 code="S"
BOSite id=11 code="T"
BOWarehouse id=12 code="W" siteP=10
BOWarehouse id=13 code="W2" siteP=11
BOSKUItem id=19 code="I"
BOWarehouseSKUItem id=20 code="A" itemP=19 siteP=10 warehouseP=12 standardCost=100 safetyStock=2 defaultSourcingProcessP=30
BOWarehouseSKUItem id=21 code="B" itemP=19 siteP=10 warehouseP=12 standardCost=90 defaultSourcingProcessP=32
BOWarehouseSKUItem id=22 code="G" itemP=19 siteP=10 warehouseP=12 standardCost=50 defaultSourcingProcessP=34
BOWarehouseSKUItem id=23 code="C" itemP=19 siteP=10 warehouseP=12 standardCost=10
BOWarehouseSKUItem id=24 code="D" itemP=19 siteP=10 warehouseP=12 standardCost=5
BOWarehouseSKUItem id=25 code="F" itemP=19 siteP=10 warehouseP=12 standardCost=20
BOWarehouseSKUItem id=26 code="X" itemP=19 siteP=11 warehouseP=13
BOWarehouseSKUItem id=27 code="P" itemP=19 siteP=10 warehouseP=12 sourcingBucketTypeP=80
BOManufacturingProcess id=30 code="MA" warehouseItemP=20 siteP=10
BOProcessStep id=31 code="10" sourcingProcessP=30
BOStandardBOMItem id=40 code="C" processStepP=31 warehouseItemP=23 quantity=1
BOStandardBOMItem id=41 code="D" processStepP=31 warehouseItemP=24 quantity=2
BOStandardBOMItem id=42 code="F" processStepP=31 warehouseItemP=25 quantity=1
BOManufacturingProcess id=32 code="MB" warehouseItemP=21 siteP=10
BOProcessStep id=33 code="10" sourcingProcessP=32
BOStandardBOMItem id=43 code="C" processStepP=33 warehouseItemP=23 quantity=1
BOManufacturingProcess id=34 code="MG" warehouseItemP=22 siteP=10
BOProcessStep id=35 code="10" sourcingProcessP=34
BOStandardBOMItem id=44 code="F" processStepP=35 warehouseItemP=25 quantity=1
BOManufacturingProcess id=70 code="M" warehouseItemP=27 siteP=10
BOPurchasingProcess id=71 code="Q" warehouseItemP=27
BOBucketType id=80 code="WEEK"
)";
  auto line = [&](const QString& l) { text += l.toUtf8() + '\n'; };
  line(QStringLiteral("BOBucketPeriod id=81 bucketTypeP=80 startDate=%1 endDate=%2").arg(When(0, 0)).arg(When(7, 0)));
  line(QStringLiteral("BOBucketPeriod id=82 bucketTypeP=80 startDate=%1 endDate=%2").arg(When(7, 0)).arg(When(14, 0)));
  line("BOSourcingProfile id=83 warehouseItemP=27 sourcingProcessP=70 bucketPeriodP=81 targetQuantity=70 maxQuantity=100");
  line("BOSourcingProfile id=84 warehouseItemP=27 sourcingProcessP=71 bucketPeriodP=81 targetQuantity=35");
  line("BOSourcingProfile id=85 warehouseItemP=27 sourcingProcessP=70 bucketPeriodP=82 targetQuantity=14");
  int id = 100;
  auto supply = [&](int item, int order, int type, double qty, int64_t planned, int64_t due) {
    line(QStringLiteral("BOSupplyTransaction id=%1 warehouseItemP=%2 orderP=%3 type=%4 quantity=%5 plannedDate=%6 dueDate=%7")
             .arg(id++).arg(item).arg(order).arg(type).arg(qty).arg(planned).arg(due));
  };
  auto demand = [&](int item, int order, int type, double qty, int64_t date) {
    line(QStringLiteral("BODemandTransaction id=%1 warehouseItemP=%2 %3 type=%4 quantity=%5 plannedDate=%6 dueDate=%6")
             .arg(id++).arg(item).arg(order > 0 ? QStringLiteral("orderP=%1").arg(order) : QString()).arg(type).arg(qty).arg(date));
  };
  auto order = [&](const char* cls, int oid, int item, int status, double qty, const char* more = "") {
    line(QStringLiteral("%1 id=%2 code=\"O%2\" warehouseItemP=%3 status=%4 quantity=%5 %6").arg(cls).arg(oid).arg(item).arg(status).arg(qty).arg(more));
  };
  auto onHand = [&](int item, double qty) {
    line(QStringLiteral("BOSupplyTransaction id=%1 warehouseItemP=%2 type=8 quantity=%3").arg(id++).arg(item).arg(qty));
  };
  onHand(kA, 5), onHand(kC, 30), onHand(kF, 8);
  order("BOManufacturingOrder", 50, kA, 1, 10);
  supply(kA, 50, 1, 10, When(0), When(0));
  demand(kC, 50, 2, 10, When(0)), demand(kD, 50, 2, 20, When(0)), demand(kF, 50, 2, 10, When(0));
  order("BOManufacturingOrder", 53, kA, 4, 13);
  supply(kA, 53, 1, 13, When(2), When(2));
  demand(kA, 0, 5, 10, When(1)), demand(kA, 0, 5, 8, When(3));
  order("BOManufacturingOrder", 51, kB, 4, 10);
  supply(kB, 51, 1, 10, When(2), When(2));
  demand(kC, 51, 2, 10, When(2));
  order("BOManufacturingOrder", 52, kG, 2, 15);
  supply(kG, 52, 1, 15, When(1), When(1));
  demand(kF, 52, 2, 15, When(1));
  order("BOPurchaseOrder", 60, kC, 3, 15);
  supply(kC, 60, 3, 15, When(3), When(3));
  order("BOPurchaseOrder", 61, kD, 1, 25);
  supply(kD, 61, 3, 25, When(1), When(1));
  order("BOPurchaseOrder", 62, kF, 2, 12);
  supply(kF, 62, 3, 12, When(2), When(2));
  // P's supply by process.
  order("BOManufacturingOrder", 90, kP, 1, 30, "sourcingProcessP=70");
  supply(kP, 90, 1, 30, When(1), When(2));
  order("BOManufacturingOrder", 91, kP, 1, 20, "sourcingProcessP=70");
  supply(kP, 91, 1, 20, When(8), When(8));
  order("BOPurchaseOrder", 92, kP, 1, 50, "sourcingProcessP=71");
  supply(kP, 92, 3, 50, When(2), When(2));
  order("BOPurchaseOrder", 93, kP, 1, 10);
  supply(kP, 93, 3, 10, When(3), When(3));
  return text;
}

double Number(const OAField& f) {
  switch (f.type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return f.value.asDouble;
    case OA_TYPE_DATE_TIME: return double((f.value.asInt64 - kT0) / 86400);  // the day
    case OA_TYPE_NULL: return -1;
    default: return double(f.value.asInt);
  }
}

using Row = std::vector<double>;
using Rows = std::vector<Row>;

struct IdList {
  explicit IdList(std::vector<int64_t> ids) : elements(ids.size()) {
    for (size_t k = 0; k < ids.size(); ++k) elements[k].asInt64 = ids[k];
    value = Null();
    value.isArray = 1;
    value.elementType = OA_TYPE_RECORD_ID;
    value.arrayValues = elements.data();
    value.arrayCount = int32_t(elements.size());
  }
  std::vector<OAArgumentElement> elements;
  OAArgumentValue value;
};

class UseUpTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("useup01"),
        WriteFile(QStringLiteral("useup01.txt"), Plan()), {{QStringLiteral("admin"), QStringLiteral("a")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "useup01");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    trn = NewTransaction();
  }
  OAHandle NewTransaction() {
    return Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "useup"), OAReleaseTransaction);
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
    if (const OAField* v = OAGetServiceReturnValue(service); v && run.status == OA_SERVICE_COMPLETED) run.value = v->value.asInt;
    return run;
  }
  int32_t Answer(const char* name, const std::vector<OAArgumentValue>& args, OAHandle in = OA_NULL_HANDLE) {
    const Run run = Start(name, args, in);
    EXPECT_EQ(run.start, OA_OK) << name;
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED) << name;
    return run.value;
  }
  Rows Read(int32_t master, const char* index, const char* cls, std::vector<OAString> fields, bool sorted = true,
            OAHandle in = OA_NULL_HANDLE) {
    const OAHandle cursor = Keep(
        OACreateChildCursor(master, in ? in : trn, index, cls, fields.data(), int32_t(fields.size()), OA_NULL_HANDLE),
        OAReleaseCursor);
    EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    Rows out;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) {
      Row& row = out.emplace_back();
      for (size_t i = 0; i < fields.size(); ++i) row.push_back(Number(record.values[i]));
    }
    if (sorted) std::sort(out.begin(), out.end());
    return out;
  }
  // Item, inventory before, safety stock, value added, demand, specific %
  // (-1 null), committed, non-committed, common, analyse.
  Rows Impacted(int32_t top, OAHandle in = OA_NULL_HANDLE) {
    return Read(top, "PAEUseUpImpactedItemPV", "BOPAEUseUpImpactedItem",
                {"warehouseItemP", "inventoryBeforeHorizon", "safetyStockBeforeHorizon", "valueAdded", "totalDemand",
                 "specificDemand", "committedSupply", "nonCommittedSupply", "common", "analyse"},
                false, in);
  }
  std::vector<int32_t> ErrorCodes(OAHandle in) {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(in, &count);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(errors[i].code);
    return out;
  }
  double Field(int32_t id, const char* field, OAHandle in) {
    const OAHandle object = Keep(OAGetObject(in, id), OAReleaseObject);
    const OAField* values = nullptr;
    const OAString name = field;
    if (!object || OAGetValues(object, &name, 1, &values) != OA_OK || !values) return -99;
    return Number(values[0]);
  }
  OAHandle admin = OA_NULL_HANDLE;
  OAHandle trn = OA_NULL_HANDLE;
};

TEST_F(UseUpTest, ImpactedItemsOfReplacingAByB) {
  const IdList replaced({kA}), replacements({kB});
  const std::vector<OAArgumentValue> args{replaced.value, replacements.value, At(When(0, 0)), At(When(4, 0)), Bool(false)};
  const int32_t top = Answer("Use Up Impacted Items Metrics", args);
  ASSERT_GT(top, 0);
  //                  item inv safety VA  demand spec% comm non common analyse
  EXPECT_EQ(Impacted(top), (Rows{{kA, 5, 2, 60, 18, 100, 13, 10, 0, 0},
                                 {kC, 30, 0, 10, 20, 50, 15, 0, 1, 0},
                                 {kD, 0, 0, 5, 20, 100, 0, 25, 0, 0},
                                 {kF, 8, 0, 20, 25, 40, 0, 12, 0, 0}}));
  // Firm planned as released: F's firm purchase becomes committed.
  const IdList again({kA}), by({kB});
  const Rows firm = Impacted(Answer("Use Up Impacted Items Metrics",
                                    {again.value, by.value, At(When(0, 0)), At(When(4, 0)), Bool(true)}));
  EXPECT_EQ(firm[3], (Row{kF, 8, 0, 20, 25, 40, 12, 0, 0, 0}));
  // Without demand in the window (days 4-5) a component's specific share has no value (a double
  // without one reads as 0.0, the reserved value); A stays wholly specific.
  const IdList later({kA}), laterBy({kB});
  const Rows quiet = Impacted(Answer("Use Up Impacted Items Metrics",
                                     {later.value, laterBy.value, At(When(4, 0)), At(When(6, 0)), Bool(false)}));
  EXPECT_EQ(quiet[0][5], 100);
  EXPECT_EQ(quiet[2][4], 0);
  EXPECT_EQ(quiet[2][5], 0);

  // "analyse" is edited in the caller's transaction, and goes with it.
  const OAString id[] = {"id"};
  const OAHandle cursor = Keep(OACreateChildCursor(top, trn, "PAEUseUpImpactedItemPV", "BOPAEUseUpImpactedItem", id, 1, OA_NULL_HANDLE),
                               OAReleaseCursor);
  OARecordValues record{};
  ASSERT_EQ(OAGetNextRecord(cursor, &record), OA_OK);
  const int32_t row = record.recordId;
  const OAHandle object = Keep(OAGetObject(trn, row), OAReleaseObject);
  OAFieldEx analyse{};
  analyse.name = "analyse";
  analyse.field.type = OA_TYPE_BOOLEAN;
  analyse.field.value.asInt = 1;
  ASSERT_EQ(OASetValues(object, &analyse, 1), OA_OK);
  EXPECT_EQ(Field(row, "analyse", trn), 1);
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Field(row, "analyse", trn), -99) << "rolled back, it is gone";
}

TEST_F(UseUpTest, OptimizationBucketsAndTheChangeoverDay) {
  const IdList analysed({kA, kD}), replaced({kA});
  const int32_t top =
      Answer("Use Up Optimization Metrics", {analysed.value, replaced.value, At(When(0, 0)), At(When(4, 0)), Bool(false)});
  ASSERT_GT(top, 0);
  const Rows buckets =
      Read(top, "PAEUseUpOptimizationBucketPV", "BOPAEUseUpOptimizationBucket",
           {"startDate", "cumulativeDemandQty", "cumulativeDemandValue", "cumulativeUnCommittedSupply", "futureCommittedSupply",
            "releasedSupplyInv"});
  //                day qty value uncommitted future released
  EXPECT_EQ(buckets, (Rows{{0, 0, 0, 1000, 1300, 500},
                           {1, 10, 1000, 1125, 1300, 0},
                           {2, 10, 1000, 1125, 0, 800},
                           {3, 18, 1800, 1125, 0, 0}}));
  // The changeover day as the applet finds it: opportunity cost reaches potential loss.
  auto changeover = [&](double percent) {
    for (const Row& b : buckets)
      if (b[3] + b[2] * percent / 100 >= b[4] + b[5]) return b[0];
    return -1.0;
  };
  EXPECT_EQ(changeover(25), 1);
  EXPECT_EQ(changeover(0), 2);
  // The same request, the same answer; gone on rollback.
  const IdList a2({kA, kD}), r2({kA});
  EXPECT_EQ(Read(Answer("Use Up Optimization Metrics", {a2.value, r2.value, At(When(0, 0)), At(When(4, 0)), Bool(false)}),
                 "PAEUseUpOptimizationBucketPV", "BOPAEUseUpOptimizationBucket",
                 {"startDate", "cumulativeDemandQty", "cumulativeDemandValue", "cumulativeUnCommittedSupply",
                  "futureCommittedSupply", "releasedSupplyInv"}),
            buckets);
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Field(top, "startDate", trn), -99);
}

TEST_F(UseUpTest, SourcingLoadByProcessDayAndWeek) {
  const int32_t top = Answer("Sourcing Process Load Metrics", {Id(kP), At(When(0, 0)), At(When(10, 0)), Int(0)});
  ASSERT_GT(top, 0);
  // M, Q, then the supply without a process.
  EXPECT_EQ(Read(top, "PAESourcingProcessPV", "BOPAESourcingProcess", {"srcProcessP"}, false), (Rows{{kM}, {kQ}, {-1}}));
  const Rows days = Read(top, "PAESourcingProcessPV.PAESourcingDataPV", "BOPAESourcingData",
                         {"PAESourcingProcessP.srcProcessP", "startDate", "plannedQty", "targetQty",
                          "PAESourcingDataTotalP.totalPlannedQty", "PAESourcingDataTotalP.totalTargetQty"});
  Rows expected;
  const double plannedM[10] = {0, 30, 0, 0, 0, 0, 0, 0, 20, 0}, plannedQ[10] = {0, 0, 50}, plannedOther[10] = {0, 0, 0, 10};
  for (int d = 0; d < 10; ++d) {
    const double total = plannedM[d] + plannedQ[d] + plannedOther[d], target = d < 7 ? 15 : 2;
    expected.push_back({-1, double(d), plannedOther[d], 0, total, target});
    expected.push_back({kM, double(d), plannedM[d], d < 7 ? 10.0 : 2.0, total, target});
    expected.push_back({kQ, double(d), plannedQ[d], d < 7 ? 5.0 : 0.0, total, target});
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(days, expected);
  //                                     process period planned profile total planned, target
  EXPECT_EQ(Read(top, "PAESourcingProcessPV.PAESourcingProfileDataPV", "BOPAESourcingProfileData",
                 {"PAESourcingProcessP.srcProcessP", "bucketPeriodP", "plannedQty", "srcProfileP",
                  "PAESourcingProfileDataTotalP.totalPlannedQty", "PAESourcingProfileDataTotalP.totalTargetQty"}),
            (Rows{{-1, kW1, 10, -1, 90, 105}, {-1, kW2, 0, -1, 20, 14}, {kM, kW1, 30, kProfileM1, 90, 105},
                  {kM, kW2, 20, kProfileM2, 20, 14}, {kQ, kW1, 50, kProfileQ1, 90, 105}, {kQ, kW2, 0, -1, 20, 14}}));
  // Due dates: M's first order on day 2. Without supply of no process in the window, no row for it.
  const Rows due = Read(Answer("Sourcing Process Load Metrics", {Id(kP), At(When(0, 0)), At(When(10, 0)), Int(1)}),
                        "PAESourcingProcessPV.PAESourcingDataPV", "BOPAESourcingData",
                        {"PAESourcingProcessP.srcProcessP", "startDate", "plannedQty"});
  EXPECT_EQ(std::count(due.begin(), due.end(), Row{kM, 2, 30}), 1);
  EXPECT_EQ(Read(Answer("Sourcing Process Load Metrics", {Id(kP), At(When(5, 0)), At(When(10, 0)), Int(0)}),
                 "PAESourcingProcessPV", "BOPAESourcingProcess", {"srcProcessP"}, false),
            (Rows{{kM}, {kQ}}));
}

TEST_F(UseUpTest, BadArgumentsAreRefusedAtTheStart) {
  const IdList a({kA}), b({kB}), none({}), wrong({kW}), otherSite({kX}), both({kA, kB});
  struct Case {
    const char* name;
    std::vector<OAArgumentValue> args;
    int32_t reason;
  };
  const Case cases[] = {
      {"Use Up Impacted Items Metrics", {wrong.value, b.value, At(When(0, 0)), At(When(4, 0)), Bool(false)}, 4174},
      {"Use Up Impacted Items Metrics", {none.value, b.value, At(When(0, 0)), At(When(4, 0)), Bool(false)}, 4175},
      {"Use Up Impacted Items Metrics", {a.value, otherSite.value, At(When(0, 0)), At(When(4, 0)), Bool(false)}, 4176},
      {"Use Up Impacted Items Metrics", {both.value, b.value, At(When(0, 0)), At(When(4, 0)), Bool(false)}, 4177},
      {"Use Up Impacted Items Metrics", {a.value, b.value, At(When(4, 0)), At(When(4, 0)), Bool(false)}, 2900},
      {"Use Up Optimization Metrics", {a.value, none.value, At(When(0, 0)), At(When(4, 0)), Bool(false)}, 4175},
      {"Use Up Optimization Metrics", {wrong.value, a.value, At(When(0, 0)), At(When(4, 0)), Bool(false)}, 4174},
      {"Use Up Optimization Metrics", {otherSite.value, a.value, At(When(0, 0)), At(When(4, 0)), Bool(false)}, 4176},
      {"Use Up Optimization Metrics", {a.value, a.value, At(When(4, 0)), At(When(0, 0)), Bool(false)}, 2900},
      {"Sourcing Process Load Metrics", {Id(kW), At(When(0, 0)), At(When(4, 0)), Int(0)}, 4174},
      {"Sourcing Process Load Metrics", {Id(kP), At(When(4, 0)), At(When(0, 0)), Int(0)}, 2900},
      {"Sourcing Process Load Metrics", {Id(kP), At(When(0, 0)), At(When(4, 0)), Int(2)}, 4178},
  };
  for (const Case& c : cases) {
    const OAHandle t = NewTransaction();
    EXPECT_EQ(Start(c.name, c.args, t).start, 2080) << c.name << " " << c.reason;
    EXPECT_EQ(ErrorCodes(t), (std::vector<int32_t>{c.reason, 2080})) << c.name;
  }
  // The analysed items may hold the items to replace.
  EXPECT_GT(Answer("Use Up Optimization Metrics", {a.value, a.value, At(When(0, 0)), At(When(4, 0)), Bool(false)}), 0);
}

}  // namespace use_up_test

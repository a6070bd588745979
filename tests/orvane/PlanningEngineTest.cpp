// "Planning Engine Service" on a stored plan: the placements of the capacity
// table (CapacityTest.cpp) read from and written into the caller's transaction.
//
// Day d = Monday 2027-01-04 plus d days. Site S's calendar is open Monday to
// Friday 08:00-16:00; resource R (one unit) has none of its own. Orders A
// (50) and B (52) of 6 units, an hour a unit on R, due Tuesday 16:00:
//   finite:   A Tue 10-16; B Mon 12 - Tue 10 (capacity)
//   infinite: both Tue 10-16
// A component C (12 for B's step, none on hand) arriving Wednesday 08:00
// on purchase order 72 moves B to Wed 08-14 (material), 22 h late.
// Site S lies in group 15, a child group of 14; group 16 has no site.

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <thread>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"
#include "orvane/server/Services.h"

namespace planning_engine_test {

using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Null;

constexpr int64_t kT0 = 1799020800;
constexpr int64_t Hour(int64_t day, int64_t hour) { return kT0 + day * 86400 + hour * 3600; }
enum { Mon = 0, Tue = 1, Wed = 2 };
enum : int32_t { kOrderA = 50, kOrderB = 52, kStepA = 60, kStepB = 61, kResource = 40 };

QByteArray Plan(bool withCalendar, bool component, double supplied = 12) {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOSiteGroup id=14 code="ALL"
BOSiteGroup id=15 code="NORTH" siteGroupParentP=14
BOSiteGroup id=16 code="EMPTY" siteGroupParentP=14
BOSite id=10 code="S" defaultCalendarP=11 siteGroupP=15
BOCalendar id=11 code="Week" siteP=10
BOWarehouse id=12 code="W" siteP=10
BOSKUItem id=20 code="I"
BOWarehouseSKUItem id=21 code="P" itemP=20 siteP=10 warehouseP=12 lowLevelCode=1 defaultSourcingProcessP=30
BOWarehouseSKUItem id=22 code="C" itemP=20 siteP=10 warehouseP=12 lowLevelCode=2
BOManufacturingProcess id=30 code="MAKE" warehouseItemP=21 siteP=10
BOProcessStep id=31 code="10" sourcingProcessP=30
BOStandardOperation id=33 processStepP=31 sequenceNumber=10 defaultPotentialResourceP=34
BOPotentialResource id=34 operationP=33 resourceP=40 operationDuration=3600 quantity=1
BOProductionResource id=40 code="R" siteP=10 defNbrUnits=1 operatingEfficiency=1
BOParameter id=4113 number=4113 group=2 type=1 code="PE_LastRunStartDate"
BOParameter id=4128 number=4128 group=2 type=1 code="PE_LastRunIntegrationDate"
BOParameter id=4129 number=4129 group=2 type=3 code="PE_LastRunDuration"
BOParameter id=4328 number=4328 group=2 type=1 code="PE_LastRunStart"
)";
  auto line = [&](const QString& l) { text += l.toUtf8() + '\n'; };
  if (withCalendar)
    for (int d = 0, id = 100; d < 14; ++d)
      if (d % 7 < 5) line(QStringLiteral("BOPeriod id=%1 calendarP=11 startDate=%2 endDate=%3").arg(id++).arg(Hour(d, 8)).arg(Hour(d, 16)));
  for (const auto& [order, step, code] : {std::tuple{kOrderA, kStepA, "A"}, std::tuple{kOrderB, kStepB, "B"}}) {
    line(QStringLiteral("BOManufacturingOrder id=%1 code=\"%2\" warehouseItemP=21 quantity=6 status=1 dueDate=%3 supplyingTransactionP=%4")
             .arg(order).arg(QLatin1String(code)).arg(Hour(Tue, 16)).arg(order + 1));
    line(QStringLiteral("BOSupplyTransaction id=%1 warehouseItemP=21 orderP=%2 type=1 quantity=6 dueDate=%3").arg(order + 1).arg(order).arg(Hour(Tue, 16)));
    line(QStringLiteral("BOOperationStep id=%1 code=\"%2\" plannedSupplyOrderP=%3 operationP=33").arg(step).arg(QLatin1String(code)).arg(order));
  }
  if (component) {
    line(QStringLiteral("BOSOStepDemandTransaction id=70 SOStepP=%1 warehouseItemP=22 type=2 quantity=12 dueDate=%2").arg(kStepB).arg(Hour(Tue, 10)));
    line(QStringLiteral("BOPurchaseOrder id=72 code=\"PO\" warehouseItemP=22 quantity=%1 status=1 dueDate=%2").arg(supplied).arg(Hour(Wed, 8)));
    line(QStringLiteral("BOSupplyTransaction id=71 warehouseItemP=22 orderP=72 type=3 quantity=%1 dueDate=%2").arg(supplied).arg(Hour(Wed, 8)));
  }
  return text;
}

struct Placed {
  int64_t start, end;
  int32_t type;
  bool operator==(const Placed&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Placed& p) {
  return o << "{" << (p.start - kT0) / 3600.0 << "h-" << (p.end - kT0) / 3600.0 << "h type " << p.type << "}";
}

class PlanningEngineTest : public OrvaneFixture {
 protected:
  void Make(const QByteArray& plan) {
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("eng01"), WriteFile(QStringLiteral("eng01.txt"), plan),
        {{QStringLiteral("admin"), QStringLiteral("a")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "eng01");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    trn = Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "eng"), OAReleaseTransaction);
  }
  struct Run {
    int32_t start = 0, status = 0;
    std::string text;
  };
  // Runs the engine: integration date, infinite material, infinite capacity; the other arguments unset.
  Run Engine(OAArgumentValue integration, bool infiniteMaterial, bool infiniteCapacity, std::vector<OAArgumentValue> sites = {}) {
    std::vector<OAArgumentValue> args(15, Null());
    args[0] = integration;
    args[8] = Bool(infiniteMaterial);
    args[9] = Bool(infiniteCapacity);
    if (sites.empty()) args.resize(14);  // no sites: all
    else args[14] = sites[0];
    return Engine(args);
  }
  Run Engine(const std::vector<OAArgumentValue>& args) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, "Planning Engine Service", &service), OA_OK);
    Keep(service, OAReleaseService);
    Run run;
    run.start = OAStartService(service, args.data(), int32_t(args.size()));
    while ((run.status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    if (const OAString text = OAGetLastCompletionText(service)) run.text = static_cast<const char*>(text);
    return run;
  }
  std::map<int32_t, Placed> Steps() {
    const OAString fields[] = {"plannedStartDate", "plannedDate", "constraintType"};
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOOperationStep", fields, 3, "", OA_NULL_HANDLE), OAReleaseCursor);
    std::map<int32_t, Placed> out;
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK)
      out[r.recordId] = {r.values[0].value.asInt64, r.values[1].value.asInt64, r.values[2].value.asInt};
    return out;
  }
  // Per order: planned start, end and lateness (seconds).
  std::map<int32_t, std::tuple<int64_t, int64_t, int32_t>> Orders() {
    const OAString fields[] = {"plannedStartDate", "plannedEndDate", "lateness"};
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOManufacturingOrder", fields, 3, "", OA_NULL_HANDLE), OAReleaseCursor);
    std::map<int32_t, std::tuple<int64_t, int64_t, int32_t>> out;
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK)
      out[r.recordId] = {r.values[0].value.asInt64, r.values[1].value.asInt64, r.values[2].value.asInt};
    return out;
  }
  // Per assignment: unit, start, end.
  std::vector<std::tuple<int32_t, int32_t, int64_t, int64_t>> Assignments() {
    const OAString fields[] = {"resourceP", "unit", "startDate", "endDate"};
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOResourceAssignment", fields, 4, "", OA_NULL_HANDLE), OAReleaseCursor);
    std::vector<std::tuple<int32_t, int32_t, int64_t, int64_t>> out;
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK)
      out.emplace_back(r.values[0].value.asInt, r.values[1].value.asInt, r.values[2].value.asInt64, r.values[3].value.asInt64);
    return out;
  }
  // The scenario's parameters by number.
  std::map<int32_t, QString> Parameters() {
    const OAString fields[] = {"number", "value"};
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOParameter", fields, 2, "", OA_NULL_HANDLE), OAReleaseCursor);
    std::map<int32_t, QString> out;
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK)
      out[r.values[0].value.asInt] = r.values[1].type == OA_TYPE_NULL ? QString() : QString::fromUtf8(static_cast<const char*>(r.values[1].value.asString));
    return out;
  }
  // The errors as (code, severity, object).
  std::vector<std::tuple<int32_t, int32_t, int32_t>> Errors() {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(trn, &count);
    std::vector<std::tuple<int32_t, int32_t, int32_t>> out;
    for (int32_t i = 0; i < count; ++i) out.emplace_back(errors[i].code, errors[i].severity, errors[i].recordId);
    return out;
  }
  void NewTransaction() { trn = Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "eng"), OAReleaseTransaction); }
  std::vector<int32_t> ErrorCodes() {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(trn, &count);
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < count; ++i) codes.push_back(errors[i].code);
    return codes;
  }
  OAHandle admin = OA_NULL_HANDLE;
  OAHandle trn = OA_NULL_HANDLE;
};

TEST_F(PlanningEngineTest, FiniteAndInfiniteCapacityFromTheStoredPlanAndRollbackDropsThem) {
  Make(Plan(true, false));
  Run run = Engine(At(Hour(Mon, 0)), true, false);
  ASSERT_EQ(run.start, OA_OK);
  ASSERT_EQ(run.status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(run.text, "5,5,2,100");  // the last phase, both orders placed
  EXPECT_EQ(Steps(), (std::map<int32_t, Placed>{{kStepA, {Hour(Tue, 10), Hour(Tue, 16), 4}},
                                                {kStepB, {Hour(Mon, 12), Hour(Tue, 10), 2}}}));
  EXPECT_EQ(std::get<0>(Orders()[kOrderB]), Hour(Mon, 12));
  EXPECT_EQ(std::get<1>(Orders()[kOrderB]), Hour(Tue, 10));
  EXPECT_EQ(std::get<2>(Orders()[kOrderB]), 0);
  // Finite and infinite assignments per step (A's are the same place, kept apart).
  const auto assignments = Assignments();
  EXPECT_EQ(assignments.size(), 4u);
  EXPECT_EQ(std::count(assignments.begin(), assignments.end(), std::tuple(kResource, 1, Hour(Tue, 10), Hour(Tue, 16))), 3);
  EXPECT_EQ(std::count(assignments.begin(), assignments.end(), std::tuple(kResource, 1, Hour(Mon, 12), Hour(Tue, 10))), 1);
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Steps()[kStepB].start, 0);
  EXPECT_TRUE(Assignments().empty());

  trn = Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "eng2"), OAReleaseTransaction);
  run = Engine(At(Hour(Mon, 13)), true, true);
  ASSERT_EQ(run.status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Steps(), (std::map<int32_t, Placed>{{kStepA, {Hour(Tue, 10), Hour(Tue, 16), 4}},
                                                {kStepB, {Hour(Tue, 10), Hour(Tue, 16), 4}}}));
  // Finite again from Mon 13:00: B forward to Wed 09:00, 17 h late.
  trn = Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "eng3"), OAReleaseTransaction);
  run = Engine(At(Hour(Mon, 13)), true, false);
  ASSERT_EQ(run.status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Steps()[kStepB], (Placed{Hour(Mon, 13), Hour(Wed, 9), 2}));
  EXPECT_EQ(std::get<2>(Orders()[kOrderB]), 17 * 3600);
}

TEST_F(PlanningEngineTest, FiniteMaterialWaitsForTheComponentAndRecordsTheConstraint) {
  Make(Plan(true, true));
  ASSERT_EQ(Engine(At(Hour(Mon, 0)), false, true).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Steps()[kStepB], (Placed{Hour(Wed, 8), Hour(Wed, 14), 1}));
  EXPECT_EQ(std::get<2>(Orders()[kOrderB]), 22 * 3600);
  const OAString fields[] = {"SOStepP", "constraintP", "constraintClass", "requestedDate", "availableDate"};
  const OAHandle cursor = Keep(OACreateCursor(trn, "BOPlanningConstraint", fields, 5, "", OA_NULL_HANDLE), OAReleaseCursor);
  OARecordValues r{};
  ASSERT_EQ(OAGetNextRecord(cursor, &r), OA_OK);
  EXPECT_EQ(r.values[0].value.asInt, kStepB);
  EXPECT_EQ(r.values[1].value.asInt, 22);
  EXPECT_EQ(r.values[2].value.asInt, 43);
  EXPECT_EQ(r.values[3].value.asInt64, Hour(Tue, 10));
  EXPECT_EQ(r.values[4].value.asInt64, Hour(Wed, 8));
  EXPECT_NE(OAGetNextRecord(cursor, &r), OA_OK);
  // Infinite material: the component does not hold B.
  ASSERT_EQ(OARollback(trn), OA_OK);
  trn = Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "eng2"), OAReleaseTransaction);
  ASSERT_EQ(Engine(At(Hour(Mon, 0)), true, true).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Steps()[kStepB], (Placed{Hour(Tue, 10), Hour(Tue, 16), 4}));
}

TEST_F(PlanningEngineTest, RefusesBadArgumentsAndAResourceWithoutTime) {
  Make(Plan(false, false));
  for (OAArgumentValue integration : {Null(OA_TYPE_DATE_TIME), At(0)}) {
    const Run run = Engine(integration, true, false);
    EXPECT_EQ(run.start, 2080);
    EXPECT_EQ(ErrorCodes(), (std::vector<int32_t>{2080}));
  }
  // Sites: only site ids; the warehouse W (12) is not one.
  OAArgumentElement warehouse{.asInt = 12};
  OAArgumentValue sites = Null();
  sites.isArray = 1;
  sites.elementType = OA_TYPE_RECORD_ID;
  sites.arrayValues = &warehouse;
  sites.arrayCount = 1;
  EXPECT_EQ(Engine(At(Hour(Mon, 0)), true, false, {sites}).start, 2080);
  // Without a calendar the resource has no time: error 2221, nothing written.
  const Run run = Engine(At(Hour(Mon, 0)), true, false);
  EXPECT_EQ(run.start, OA_OK);
  const std::vector<int32_t> codes = ErrorCodes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), 2221), codes.end());
  EXPECT_EQ(Steps()[kStepA].start, 0);
}

// An array argument of record ids; the ids live as long as it.
struct IdList {
  explicit IdList(std::vector<int64_t> ids) {
    for (int64_t id : ids) elements.push_back(OAArgumentElement{.asInt64 = id});
    value = Null();
    value.isArray = 1;
    value.elementType = OA_TYPE_RECORD_ID;
    value.arrayValues = elements.data();
    value.arrayCount = int32_t(elements.size());
  }
  std::vector<OAArgumentElement> elements;
  OAArgumentValue value;
};

// Lateness above the constraint threshold (argument 6, 30 minutes unset) is a
// warning on the order; the run's start, integration date and duration go
// into parameters 4113, 4328, 4128 and 4129.
TEST_F(PlanningEngineTest, LateOrdersAreWarnedAboveTheThresholdAndTheRunIsRecorded) {
  Make(Plan(true, false));
  const int64_t before = QDateTime::currentSecsSinceEpoch();
  ASSERT_EQ(Engine(At(Hour(Mon, 13)), true, false).status, OA_SERVICE_COMPLETED);
  const int64_t after = QDateTime::currentSecsSinceEpoch();
  EXPECT_EQ(Errors(), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{2220, 0, kOrderB}}));
  std::map<int32_t, QString> p = Parameters();
  EXPECT_EQ(p[4128], QString::number(Hour(Mon, 13)));
  EXPECT_EQ(p[4113], p[4328]);
  EXPECT_GE(p[4113].toLongLong(), before);
  EXPECT_LE(p[4113].toLongLong(), after);
  EXPECT_GE(p[4129].toLongLong(), 0);
  EXPECT_LE(p[4129].toLongLong(), after - before + 1);
  ASSERT_EQ(OARollback(trn), OA_OK);

  NewTransaction();
  std::vector<OAArgumentValue> args(14, Null());
  args[0] = At(Hour(Mon, 13));
  args[6] = orvane::args::Int(17 * 3600);  // B is 17 h late: not above
  ASSERT_EQ(Engine(args).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Steps()[kStepB], (Placed{Hour(Mon, 13), Hour(Wed, 9), 2}));
  EXPECT_TRUE(Errors().empty());
}

// Argument 10: a planned purchase order's delivery is planned for the
// earliest start that takes from it (B's at Tuesday 10:00, before its due
// Wednesday 08:00); unset arguments come from the scenario's parameters.
TEST_F(PlanningEngineTest, PurchaseOrdersTakeTheDateTheirComponentIsNeeded) {
  Make(Plan(true, true) + "BOParameter id=90 number=4111 group=2 type=3 code=\"A\" value=\"1\"\n"
                          "BOParameter id=91 number=4112 group=2 type=3 code=\"B\" value=\"true\"\n"
                          "BOParameter id=92 number=4124 group=2 type=3 code=\"C\" value=\"1\"\n");
  auto delivery = [&] {
    const OAString fields[] = {"plannedDeliveryDate"};
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOPurchaseOrder", fields, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
    OARecordValues r{};
    EXPECT_EQ(OAGetNextRecord(cursor, &r), OA_OK);
    return r.values[0].type == OA_TYPE_NULL ? int64_t(0) : r.values[0].value.asInt64;  // 0: none
  };
  std::vector<OAArgumentValue> args(14, Null());
  args[0] = At(Hour(Mon, 0));
  args[10] = Bool(false);
  ASSERT_EQ(Engine(args).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(delivery(), 0);
  // Infinite material and capacity from 4111 and 4112: B is not held by C.
  EXPECT_EQ(Steps()[kStepB], (Placed{Hour(Tue, 10), Hour(Tue, 16), 4}));
  ASSERT_EQ(OARollback(trn), OA_OK);

  NewTransaction();
  args[10] = Null();  // 4124: synchronize
  ASSERT_EQ(Engine(args).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(delivery(), Hour(Tue, 10));
}

// A component whose supplies never cover the order's need does not hold the
// order (there is no date to wait for): it is planned on capacity alone,
// with warning 2500 on it.
TEST_F(PlanningEngineTest, AComponentNeverCoveredDoesNotHoldItsOrderAndIsWarnedOf) {
  Make(Plan(true, true, 5));
  ASSERT_EQ(Engine(At(Hour(Mon, 0)), false, true).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Steps()[kStepB], (Placed{Hour(Tue, 10), Hour(Tue, 16), 4}));
  EXPECT_EQ(Errors(), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{2500, 0, kOrderB}}));
}

// Argument 14 takes site groups with their child groups; a group without a
// site plans nothing (it is not "all sites").
TEST_F(PlanningEngineTest, SiteGroupsPlanTheirSitesAndThoseOfTheirChildGroups) {
  Make(Plan(true, false));
  const IdList top({14}), empty({16}), both({16, 10});
  ASSERT_EQ(Engine(At(Hour(Mon, 0)), true, false, {top.value}).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Steps()[kStepB], (Placed{Hour(Mon, 12), Hour(Tue, 10), 2}));
  ASSERT_EQ(OARollback(trn), OA_OK);
  NewTransaction();
  ASSERT_EQ(Engine(At(Hour(Mon, 0)), true, false, {empty.value}).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Steps()[kStepA].start, 0);
  EXPECT_EQ(Steps()[kStepB].start, 0);
  ASSERT_EQ(OARollback(trn), OA_OK);
  NewTransaction();
  ASSERT_EQ(Engine(At(Hour(Mon, 0)), true, false, {both.value}).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Steps()[kStepA], (Placed{Hour(Tue, 10), Hour(Tue, 16), 4}));
}

// Argument 11: the requirements engine plans first. A and B (planned) make
// way for its order of 6 for the demand due Wednesday 16:00, one operation
// step per standard operation, which the engine then places.
TEST_F(PlanningEngineTest, TheRequirementsEngineRunsFirstAndItsOrdersArePlaced) {
  Make(Plan(true, false) + QByteArray("BOWarehouseDemandOrder id=80 code=\"D\" warehouseItemP=21 quantity=6 dueDate=") +
       QByteArray::number(qlonglong(Hour(Wed, 16))) + "\n");
  std::vector<OAArgumentValue> args(14, Null());
  args[0] = At(Hour(Mon, 0));
  args[11] = Bool(true);
  const Run run = Engine(args);
  ASSERT_EQ(run.status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(run.text, "5,5,1,100");
  const std::map<int32_t, Placed> steps = Steps();
  ASSERT_EQ(steps.size(), 1u);
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_FALSE(orders.count(kOrderA) || orders.count(kOrderB));
  EXPECT_EQ(steps.begin()->second, (Placed{Hour(Wed, 10), Hour(Wed, 16), 4}));
  EXPECT_EQ(std::get<1>(orders.begin()->second), Hour(Wed, 16));
  const OAString fields[] = {"operationP", "sequenceNumber", "qtyToSupply"};
  const OAHandle cursor = Keep(OACreateCursor(trn, "BOOperationStep", fields, 3, "", OA_NULL_HANDLE), OAReleaseCursor);
  OARecordValues r{};
  ASSERT_EQ(OAGetNextRecord(cursor, &r), OA_OK);
  EXPECT_EQ(r.values[0].value.asInt, 33);
  EXPECT_EQ(r.values[1].value.asInt, 10);
  EXPECT_EQ(r.values[2].value.asDouble, 6.0);
}

// A stop asked for while capacity is loaded ends the run there: no progress
// after it, nothing written, no run recorded.
TEST_F(PlanningEngineTest, AStopDuringTheCapacityPhaseEndsTheRunWithNothingWritten) {
  Make(Plan(true, false));
  bool stopped = false;
  int afterStop = 0;
  std::vector<std::string> texts;
  const auto previous = orvane::SetProgressObserver([&](const QString& text) {
    if (stopped) ++afterStop;
    texts.push_back(text.toStdString());
    stopped = stopped || text.startsWith(QLatin1String("3,"));
    return stopped;
  });
  const Run run = Engine(At(Hour(Mon, 0)), true, false);
  orvane::SetProgressObserver(previous);
  EXPECT_EQ(run.status, OA_SERVICE_ENDED);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(afterStop, 0);
  EXPECT_EQ(texts.front(), "1,5,0,0");
  EXPECT_EQ(texts.back(), "3,5,0,0");
  EXPECT_EQ(Steps()[kStepA].start, 0);
  EXPECT_TRUE(Assignments().empty());
  EXPECT_EQ(Parameters()[4113], QString());
}

// The finite plan read back as load: B runs Mon 12-16 and Tue 08-10 (the
// night between is closed), A Tue 10-16. One unit of 8 hours a day:
//   Mon: available 28 800, work 4 h = 14 400 (B)
//   Tue: available 28 800, work 2 h (B) + 6 h (A) = 28 800, the day full
// The same in the utilisation, detailed and step metrics; B's step uses
// 6 h of capacity, not its 22 h span.
TEST_F(PlanningEngineTest, AFiniteStepOverClosedTimeLoadsOnlyItsWorkingTime) {
  Make(Plan(true, false));
  ASSERT_EQ(Engine(At(Hour(Mon, 0)), true, false).status, OA_SERVICE_COMPLETED);
  ASSERT_EQ(Steps()[kStepB], (Placed{Hour(Mon, 12), Hour(Tue, 10), 2}));
  const IdList resources({kResource});
  auto metrics = [&](const char* name, std::vector<OAArgumentValue> args) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, name, &service), OA_OK);
    Keep(service, OAReleaseService);
    EXPECT_EQ(OAStartService(service, args.data(), int32_t(args.size())), OA_OK) << name;
    while (OAGetServiceStatus(service) == OA_SERVICE_RUNNING) std::this_thread::yield();
    EXPECT_EQ(OAGetServiceStatus(service), OA_SERVICE_COMPLETED) << name;
  };
  auto days = [&](const char* cls) {
    const OAString fields[] = {"startDate", "availableTime", "workTime"};
    const OAHandle cursor = Keep(OACreateCursor(trn, cls, fields, 3, "", OA_NULL_HANDLE), OAReleaseCursor);
    std::map<int64_t, std::pair<double, double>> out;
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK)
      out[(r.values[0].value.asInt64 - kT0) / 86400] = {r.values[1].value.asDouble, r.values[2].value.asDouble};
    return out;
  };
  const std::map<int64_t, std::pair<double, double>> expected{{Mon, {28800, 14400}}, {Tue, {28800, 28800}}};
  metrics("Resource Utilization Metrics", {At(Hour(Mon, 0)), At(Hour(Wed, 0)), resources.value, orvane::args::Int(2)});
  EXPECT_EQ(days("BOPAERscUtilData"), expected);
  metrics("Detailed Resource Utilization Metrics",
          {At(Hour(Mon, 0)), At(Hour(Wed, 0)), orvane::args::Id(kResource), orvane::args::Int(2)});
  EXPECT_EQ(days("BOPAEDetailedRscUtilData"), expected);
  metrics("Resource Utilization SOStep Metrics", {At(Hour(Mon, 0)), At(Hour(Wed, 0)), resources.value, orvane::args::Int(2)});
  const OAString fields[] = {"SOStepP", "capacityUsed"};
  const OAHandle cursor = Keep(OACreateCursor(trn, "BOPAERscUtilSOStepData", fields, 2, "", OA_NULL_HANDLE), OAReleaseCursor);
  std::map<int32_t, int64_t> used;  // a duration
  OARecordValues r{};
  while (OAGetNextRecord(cursor, &r) == OA_OK) used[r.values[0].value.asInt] = r.values[1].value.asInt64;
  EXPECT_EQ(used, (std::map<int32_t, int64_t>{{kStepA, 6 * 3600}, {kStepB, 6 * 3600}}));
}

// A finite step whose span holds another step's work on the same unit: C
// (2 units, due Tue 12) is placed first, Tue 10-12; A (due Tue 16) then takes
// Tue 12-16 and Tue 08-10 around it, one assignment Tue 08-16; B Mon 10-16.
//   Mon: available 28 800, work 6 h (B) = 21 600
//   Tue: available 28 800, work 6 h (A) + 2 h (C) = 28 800, not A's 8 h span
//        inside the calendar plus C's 2 h (36 000)
// A's step uses 6 h of capacity in the step metrics too.
TEST_F(PlanningEngineTest, AFiniteStepAroundAnotherLoadsOnlyItsOwnWorkingTime) {
  Make(Plan(true, false) +
       QByteArray(R"(BOManufacturingOrder id=54 code="C" warehouseItemP=21 quantity=2 status=1 dueDate=)") +
       QByteArray::number(qlonglong(Hour(Tue, 12))) + " supplyingTransactionP=55\n" +
       "BOSupplyTransaction id=55 warehouseItemP=21 orderP=54 type=1 quantity=2 dueDate=" +
       QByteArray::number(qlonglong(Hour(Tue, 12))) + "\n" +
       "BOOperationStep id=62 code=\"C\" plannedSupplyOrderP=54 operationP=33\n");
  ASSERT_EQ(Engine(At(Hour(Mon, 0)), true, false).status, OA_SERVICE_COMPLETED);
  ASSERT_EQ(Steps()[62].start, Hour(Tue, 10));
  ASSERT_EQ(Steps()[kStepA].start, Hour(Tue, 8));
  ASSERT_EQ(Steps()[kStepA].end, Hour(Tue, 16));
  ASSERT_EQ(Steps()[kStepB].start, Hour(Mon, 10));
  const IdList resources({kResource});
  auto metrics = [&](const char* name, std::vector<OAArgumentValue> args) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, name, &service), OA_OK);
    Keep(service, OAReleaseService);
    EXPECT_EQ(OAStartService(service, args.data(), int32_t(args.size())), OA_OK) << name;
    while (OAGetServiceStatus(service) == OA_SERVICE_RUNNING) std::this_thread::yield();
    EXPECT_EQ(OAGetServiceStatus(service), OA_SERVICE_COMPLETED) << name;
  };
  auto days = [&](const char* cls) {
    const OAString fields[] = {"startDate", "availableTime", "workTime"};
    const OAHandle cursor = Keep(OACreateCursor(trn, cls, fields, 3, "", OA_NULL_HANDLE), OAReleaseCursor);
    std::map<int64_t, std::pair<double, double>> out;
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK)
      out[(r.values[0].value.asInt64 - kT0) / 86400] = {r.values[1].value.asDouble, r.values[2].value.asDouble};
    return out;
  };
  const std::map<int64_t, std::pair<double, double>> expected{{Mon, {28800, 21600}}, {Tue, {28800, 28800}}};
  metrics("Resource Utilization Metrics", {At(Hour(Mon, 0)), At(Hour(Wed, 0)), resources.value, orvane::args::Int(2)});
  EXPECT_EQ(days("BOPAERscUtilData"), expected);
  metrics("Detailed Resource Utilization Metrics",
          {At(Hour(Mon, 0)), At(Hour(Wed, 0)), orvane::args::Id(kResource), orvane::args::Int(2)});
  EXPECT_EQ(days("BOPAEDetailedRscUtilData"), expected);
  metrics("Resource Utilization SOStep Metrics", {At(Hour(Mon, 0)), At(Hour(Wed, 0)), resources.value, orvane::args::Int(2)});
  const OAString fields[] = {"SOStepP", "capacityUsed"};
  const OAHandle cursor = Keep(OACreateCursor(trn, "BOPAERscUtilSOStepData", fields, 2, "", OA_NULL_HANDLE), OAReleaseCursor);
  std::map<int32_t, int64_t> used;  // a duration
  OARecordValues r{};
  while (OAGetNextRecord(cursor, &r) == OA_OK) used[r.values[0].value.asInt] = r.values[1].value.asInt64;
  EXPECT_EQ(used, (std::map<int32_t, int64_t>{{kStepA, 6 * 3600}, {kStepB, 6 * 3600}, {62, 2 * 3600}}));
}

// A finite step without an operation, over a closed night and around another
// step: its working time is its old span's length (Mon 08-14, 6 h), kept on
// its resource. Placed after A and B (due Tue 16) as above:
//   X (2 units, due Thu 10): Thu 08-10
//   C (no operation, 6 h, due Thu 12): Thu 10-12, then Wed 12-16 (X holds
//     Thu 08-10): one assignment Wed 12 - Thu 12; placed alone (infinite)
//     Wed 14 - Thu 12, 6 h inside the calendar
//   Y (4 units, due Thu 16): Thu 12-16
//   Wed: work 4 h (C) = 14 400
//   Thu: work 2 h (X) + 2 h (C) + 4 h (Y) = 28 800, the day filled exactly;
//        not C's span inside the calendar, 8 h, which read 36 000
// C uses 6 h of capacity in the step metrics.
TEST_F(PlanningEngineTest, AFiniteStepWithoutAnOperationLoadsOnlyItsOwnWorkingTime) {
  constexpr int Thu = 3;
  QByteArray more;
  auto order = [&](int32_t id, const char* code, int quantity, int64_t due) {
    more += "BOManufacturingOrder id=" + QByteArray::number(id) + " code=\"" + code + "\" warehouseItemP=21 quantity=" +
            QByteArray::number(quantity) + " status=1 dueDate=" + QByteArray::number(qlonglong(due)) +
            " supplyingTransactionP=" + QByteArray::number(id + 1) + "\n";
    more += "BOSupplyTransaction id=" + QByteArray::number(id + 1) + " warehouseItemP=21 orderP=" + QByteArray::number(id) +
            " type=1 quantity=" + QByteArray::number(quantity) + " dueDate=" + QByteArray::number(qlonglong(due)) + "\n";
  };
  order(80, "X", 2, Hour(Thu, 10));
  more += "BOOperationStep id=82 code=\"X\" plannedSupplyOrderP=80 operationP=33\n";
  order(84, "C", 6, Hour(Thu, 12));
  more += "BOResourceAssignment id=87 resourceP=40 unit=1 startDate=" + QByteArray::number(qlonglong(Hour(Mon, 8))) +
          " endDate=" + QByteArray::number(qlonglong(Hour(Mon, 14))) + "\n";
  more += "BOOperationStep id=86 code=\"C\" plannedSupplyOrderP=84 actualResourceAssignmentP=87 plannedStartDate=" +
          QByteArray::number(qlonglong(Hour(Mon, 8))) + " plannedDate=" + QByteArray::number(qlonglong(Hour(Mon, 14))) + "\n";
  order(92, "Y", 4, Hour(Thu, 16));
  more += "BOOperationStep id=94 code=\"Y\" plannedSupplyOrderP=92 operationP=33\n";
  Make(Plan(true, false) + more);
  ASSERT_EQ(Engine(At(Hour(Mon, 0)), true, false).status, OA_SERVICE_COMPLETED);
  std::map<int32_t, Placed> steps = Steps();
  ASSERT_EQ(steps[82], (Placed{Hour(Thu, 8), Hour(Thu, 10), 4}));
  ASSERT_EQ(steps[86], (Placed{Hour(Wed, 12), Hour(Thu, 12), 2}));
  ASSERT_EQ(steps[94], (Placed{Hour(Thu, 12), Hour(Thu, 16), 4}));
  ASSERT_EQ(steps[kStepB], (Placed{Hour(Mon, 12), Hour(Tue, 10), 2}));
  const IdList resources({kResource});
  auto metrics = [&](const char* name, std::vector<OAArgumentValue> args) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, name, &service), OA_OK);
    Keep(service, OAReleaseService);
    EXPECT_EQ(OAStartService(service, args.data(), int32_t(args.size())), OA_OK) << name;
    while (OAGetServiceStatus(service) == OA_SERVICE_RUNNING) std::this_thread::yield();
    EXPECT_EQ(OAGetServiceStatus(service), OA_SERVICE_COMPLETED) << name;
  };
  auto days = [&](const char* cls) {
    const OAString fields[] = {"startDate", "availableTime", "workTime"};
    const OAHandle cursor = Keep(OACreateCursor(trn, cls, fields, 3, "", OA_NULL_HANDLE), OAReleaseCursor);
    std::map<int64_t, std::pair<double, double>> out;
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK)
      out[(r.values[0].value.asInt64 - kT0) / 86400] = {r.values[1].value.asDouble, r.values[2].value.asDouble};
    return out;
  };
  const std::map<int64_t, std::pair<double, double>> expected{
      {Mon, {28800, 14400}}, {Tue, {28800, 28800}}, {Wed, {28800, 14400}}, {Thu, {28800, 28800}}};
  metrics("Resource Utilization Metrics", {At(Hour(Mon, 0)), At(Hour(Thu + 1, 0)), resources.value, orvane::args::Int(2)});
  EXPECT_EQ(days("BOPAERscUtilData"), expected);
  metrics("Detailed Resource Utilization Metrics",
          {At(Hour(Mon, 0)), At(Hour(Thu + 1, 0)), orvane::args::Id(kResource), orvane::args::Int(2)});
  EXPECT_EQ(days("BOPAEDetailedRscUtilData"), expected);
  metrics("Resource Utilization SOStep Metrics", {At(Hour(Mon, 0)), At(Hour(Thu + 1, 0)), resources.value, orvane::args::Int(2)});
  const OAString fields[] = {"SOStepP", "capacityUsed"};
  const OAHandle cursor = Keep(OACreateCursor(trn, "BOPAERscUtilSOStepData", fields, 2, "", OA_NULL_HANDLE), OAReleaseCursor);
  std::map<int32_t, int64_t> used;  // a duration
  OARecordValues r{};
  while (OAGetNextRecord(cursor, &r) == OA_OK) used[r.values[0].value.asInt] = r.values[1].value.asInt64;
  EXPECT_EQ(used, (std::map<int32_t, int64_t>{
                      {kStepA, 6 * 3600}, {kStepB, 6 * 3600}, {82, 2 * 3600}, {86, 6 * 3600}, {94, 4 * 3600}}));
  // Run again on the committed plan: C keeps its 6 h (its placement alone),
  // not its span's 24 h, and every step is placed the same.
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);
  NewTransaction();
  ASSERT_EQ(Engine(At(Hour(Mon, 0)), true, false).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Steps(), steps);
}

// A manufacturing order without operation steps is not placed; it gets
// warning 2222 of its own, which the run's warnings count, and the others
// are planned as before.
TEST_F(PlanningEngineTest, AnOrderWithoutStepsIsWarnedOfByItsNumber) {
  Make(Plan(true, false) +
       "BOManufacturingOrder id=90 code=\"BARE\" warehouseItemP=21 quantity=2 status=1 dueDate=" +
       QByteArray::number(qlonglong(Hour(Wed, 16))) + "\n");
  ASSERT_EQ(Engine(At(Hour(Mon, 0)), true, false).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Steps()[kStepB], (Placed{Hour(Mon, 12), Hour(Tue, 10), 2}));
  EXPECT_EQ(Errors(), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{2222, 0, 90}}));
  EXPECT_EQ(std::get<0>(Orders()[90]), 0);
  const OAString text = OAFormatMessage(admin, 2222, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::string(static_cast<const char*>(text)).find("operation step"), std::string::npos);
}

}  // namespace planning_engine_test

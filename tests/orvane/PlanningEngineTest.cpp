// "Planning Engine Service" on a stored plan: the placements of the capacity
// table (CapacityTest.cpp) read from and written into the caller's transaction.
//
// Day d = Monday 2027-01-04 plus d days. Site S's calendar is open Monday to
// Friday 08:00-16:00; resource R (one unit) has none of its own. Orders A
// (50) and B (52) of 6 units, an hour a unit on R, due Tuesday 16:00:
//   finite:   A Tue 10-16; B Mon 12 - Tue 10 (capacity)
//   infinite: both Tue 10-16
// A component C (12 for B's step, none on hand) arriving Wednesday 08:00
// moves B to Wed 08-14 (material), 22 h late.

#include <gtest/gtest.h>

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

QByteArray Plan(bool withCalendar, bool component) {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOSite id=10 code="S" defaultCalendarP=11
BOCalendar id=11 code="Week" siteP=10
BOWarehouse id=12 code="W" siteP=10
BOSKUItem id=20 code="I"
BOWarehouseSKUItem id=21 code="P" itemP=20 siteP=10 warehouseP=12 lowLevelCode=1
BOWarehouseSKUItem id=22 code="C" itemP=20 siteP=10 warehouseP=12 lowLevelCode=2
BOManufacturingProcess id=30 code="MAKE" warehouseItemP=21 siteP=10
BOProcessStep id=31 code="10" sourcingProcessP=30
BOStandardOperation id=33 processStepP=31 sequenceNumber=10 defaultPotentialResourceP=34
BOPotentialResource id=34 operationP=33 resourceP=40 operationDuration=3600 quantity=1
BOProductionResource id=40 code="R" siteP=10 defNbrUnits=1 operatingEfficiency=1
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
    line(QStringLiteral("BOSupplyTransaction id=71 warehouseItemP=22 type=3 quantity=12 dueDate=%1").arg(Hour(Wed, 8)));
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
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, "Planning Engine Service", &service), OA_OK);
    Keep(service, OAReleaseService);
    std::vector<OAArgumentValue> args(15, Null());
    args[0] = integration;
    args[8] = Bool(infiniteMaterial);
    args[9] = Bool(infiniteCapacity);
    if (sites.empty()) args.resize(14);  // no sites: all
    else args[14] = sites[0];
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
  const OAString fields[] = {"operationStepP", "constraintP", "constraintClass", "requestedDate", "availableDate"};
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

}  // namespace planning_engine_test

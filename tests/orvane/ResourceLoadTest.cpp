// The resource-load services and the re-planning rules on a small plant whose
// answers are worked out by hand below.
//
// Day d = Monday 2027-01-04 plus d days. Calendar CAL is open 08:00-16:00 on
// days 0-4 (8 h a day). Site S (group NORTH, a child of ALL) holds R1 (one
// unit) and R2 (two units; an exception on day 2 10:00-13:00); site T holds
// R3. R1 lies in group G, R2 in G's child group G2.
//   Order A (planned, 7 units, due day 1 16:00, ends day 0 16:00, 50 % to
//     customer orders): step A1 on R1 day 0 08:00-16:00, one assignment for
//     both modes, its own setup 1 h. Operation OP: R1 1 h a unit + 1 h setup
//     (8 h for A), R2 30 min a unit (3.5 h for A).
//   Order B (firm planned, due day 0 12:00, ends day 0 14:00: 2 h late): step
//     B0 on R3 day 0 08:00-09:00, step B1 on R1 day 0 13:00-14:00 (finite),
//     day 1 08:00-09:00 (infinite).
//   Order C (released, all to customer orders): step C1 on R2 unit 2, day 2
//     08:00-16:00, of the specialized operation SPEC (standard: OP).
//   Order D (released, of P@W2, which nothing demands): step D1 on R4 day 1
//     08:00-12:00; R4's site U has no calendar, so R4 has 4 h of work and no
//     capacity that day.
// R1, finite, day 0: available 8 h, work 9 h (1 h overload), production 8 h
// (A1's 1 h setup), early 8 h (A ends 24 h before its due date), late 1 h,
// planned 8 h, firm planned 1 h, customer orders 4 h; B1 starts 4 h after B0
// ends (time buffer 4 h), with 4 h of A1 queued on R1 in that gap.

#include <QtCore/QVariant>
#include <algorithm>
#include <map>
#include <thread>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"

namespace resource_load_test {

using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Null;
using orvane::args::Real;

constexpr int64_t kT0 = 1799020800;  // Monday 2027-01-04 00:00 UTC
constexpr int64_t kH = 3600;
constexpr int64_t At(int64_t day, int64_t hour) { return kT0 + day * 86400 + hour * kH; }

enum : int32_t {
  kAll = 14, kNorth = 15, kS = 10, kT = 11, kW = 12, kW2 = 13, kR1 = 40, kR2 = 41, kR3 = 42, kG = 30, kG2 = 31,
  kOp = 33, kSpec = 36, kA = 50, kB = 51, kC = 52, kA1 = 60, kB0 = 61, kB1 = 62, kC1 = 63, kWiW = 21, kWiW2 = 23,
  kDp = 80, kDpOther = 81, kU = 17, kR4 = 43, kD = 53, kD1 = 64
};

QByteArray Plant() {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOSiteGroup id=14 code="ALL"
BOSiteGroup id=15 code="NORTH" siteGroupParentP=14
BOSite id=10 code="S" defaultCalendarP=16 siteGroupP=15
BOSite id=11 code="T" defaultCalendarP=16
BOCalendar id=16 code="CAL" siteP=10
BOWarehouse id=12 code="W" siteP=10
BOWarehouse id=13 code="W2" siteP=11
BODistributionProcess id=80 code="DP" warehouseSupplyingP=13 warehouseReceivingP=12 supplyTime=86400
BODistributionProcess id=81 code="DPX" warehouseSupplyingP=13 warehouseReceivingP=12
BOSKUItem id=20 code="I"
BOWarehouseSKUItem id=21 code="P@W" itemP=20 siteP=10 warehouseP=12 validSourcingProcessPV=[80]
BOWarehouseSKUItem id=23 code="P@W2" itemP=20 siteP=11 warehouseP=13
BOManufacturingProcess id=24 code="MAKE" warehouseItemP=21 siteP=10
BOProcessStep id=25 code="10" sourcingProcessP=24
BOStandardOperation id=33 code="OP10" processStepP=25 sequenceNumber=10 defaultPotentialResourceP=34
BOPotentialResource id=34 operationP=33 resourceP=40 operationDuration=3600 quantity=1 setupDuration=3600
BOPotentialResource id=35 operationP=33 resourceP=41 operationDuration=1800 quantity=1
BOSpecializedOperation id=36 processStepP=25 sequenceNumber=10 defaultPotentialResourceP=37 standardOperationP=33
BOPotentialResource id=37 operationP=36 resourceP=41 operationDuration=3600 quantity=1
BOResourceGroup id=30 code="G"
BOResourceGroup id=31 code="G2" resourceGroupParentP=30
BOProductionResource id=40 code="R1" siteP=10 parentSiteP=10 defNbrUnits=1 resourceGroupP=30
BOProductionResource id=41 code="R2" siteP=10 parentSiteP=10 defNbrUnits=2 resourceGroupP=31
BOProductionResource id=42 code="R3" siteP=11 parentSiteP=11 defNbrUnits=1
BOSite id=17 code="U"
BOProductionResource id=43 code="R4" siteP=17 parentSiteP=17 defNbrUnits=1
)";
  auto line = [&](const QString& l) { text += l.toUtf8() + '\n'; };
  for (int d = 0, id = 100; d < 5; ++d)
    line(QStringLiteral("BOPeriod id=%1 calendarP=16 startDate=%2 endDate=%3").arg(id++).arg(At(d, 8)).arg(At(d, 16)));
  line(QStringLiteral("BORscExceptionPeriod id=110 resourceP=41 startDate=%1 endDate=%2").arg(At(2, 10)).arg(At(2, 13)));
  line(QStringLiteral("BOParameter id=5 number=4602 group=1 type=1 code=\"INT_LastOnHandUpdate\" value=\"%1\"").arg(kT0));
  auto order = [&](int id, const char* code, int status, double qty, int64_t due, int64_t end, double co) {
    line(QStringLiteral("BOManufacturingOrder id=%1 code=\"%2\" warehouseItemP=21 status=%3 quantity=%4 dueDate=%5 "
                        "plannedEndDate=%6 coPercent=%7 supplyingTransactionP=%8")
             .arg(id).arg(code).arg(status).arg(qty).arg(due).arg(end).arg(co).arg(id + 100));
    line(QStringLiteral("BOSupplyTransaction id=%1 warehouseItemP=21 orderP=%2 type=1 quantity=%3 dueDate=%4")
             .arg(id + 100).arg(id).arg(qty).arg(due));
  };
  order(kA, "A", 1, 7, At(1, 16), At(0, 16), 0.5);
  order(kB, "B", 2, 1, At(0, 12), At(0, 14), 0);
  order(kC, "C", 4, 1, At(5, 0), At(2, 16), 1);
  auto assignment = [&](int id, int resource, int unit, int64_t start, int64_t end) {
    line(QStringLiteral("BOResourceAssignment id=%1 resourceP=%2 unit=%3 startDate=%4 endDate=%5")
             .arg(id).arg(resource).arg(unit).arg(start).arg(end));
  };
  assignment(70, kR1, 1, At(0, 8), At(0, 16));
  assignment(71, kR3, 1, At(0, 8), At(0, 9));
  assignment(72, kR1, 1, At(0, 13), At(0, 14));
  assignment(73, kR1, 1, At(1, 8), At(1, 9));
  assignment(74, kR2, 2, At(2, 8), At(2, 16));
  assignment(75, kR4, 1, At(1, 8), At(1, 12));
  auto step = [&](int id, const char* code, int order, int seq, const char* more, int actual, int infinite, int64_t start,
                  int64_t end) {
    line(QStringLiteral("BOOperationStep id=%1 code=\"%2\" plannedSupplyOrderP=%3 sequenceNumber=%4 %5 "
                        "actualResourceAssignmentP=%6 infiniteResourceAssignmentP=%7 plannedStartDate=%8 plannedDate=%9")
             .arg(id).arg(code).arg(order).arg(seq).arg(more).arg(actual).arg(infinite).arg(start).arg(end));
  };
  step(kA1, "A1", kA, 10, "operationP=33 setupDuration=3600", 70, 70, At(0, 8), At(0, 16));
  step(kB0, "B0", kB, 10, "", 71, 71, At(0, 8), At(0, 9));
  step(kB1, "B1", kB, 20, "", 72, 73, At(0, 13), At(0, 14));
  step(kC1, "C1", kC, 10, "operationP=36", 74, 74, At(2, 8), At(2, 16));
  line(QStringLiteral("BOManufacturingOrder id=%1 code=\"D\" warehouseItemP=23 status=4 quantity=1 dueDate=%2 "
                      "plannedEndDate=%3")
           .arg(kD).arg(At(2, 0)).arg(At(1, 12)));
  step(kD1, "D1", kD, 10, "", 75, 75, At(1, 8), At(1, 12));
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

// An array argument of record ids; the ids live as long as it.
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

// Per day: available, work (hours).
constexpr OAString kDayFields[] = {"availableTime", "workTime"};
// Per day: available, work, production, early, late, planned, firm planned,
// released, customer orders (hours); time buffer delay (hours), count;
// work buffer (hours), count.
constexpr OAString kDetailFields[] = {"availableTime", "workTime", "prodWorkTime", "earlyOrdersWorkTime",
                                      "lateOrdersWorkTime", "plannedOrdersWorkTime", "firmPlannedOrdersWorkTime",
                                      "releasedOrdersWorkTime", "coWorkTime", "timeBufferTotalDelay",
                                      "timeBufferCount", "workBufferTotalWorkTime", "workBufferCount"};

class ResourceLoadTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("load01"),
        WriteFile(QStringLiteral("load01.txt"), Plant()), {{QStringLiteral("admin"), QStringLiteral("a")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "load01");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    trn = NewTransaction();
  }
  OAHandle NewTransaction() {
    return Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "load"), OAReleaseTransaction);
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
  std::vector<int32_t> ErrorCodes(OAHandle in = OA_NULL_HANDLE) {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(in ? in : trn, &count);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(errors[i].code);
    return out;
  }
  // The detail rows of the master through the index; times in hours.
  Rows Detail(int32_t master, const char* index, const char* cls, const OAString* fields, int32_t n, OAHandle in = OA_NULL_HANDLE) {
    const OAHandle cursor = Keep(OACreateChildCursor(master, in ? in : trn, index, cls, fields, n, OA_NULL_HANDLE), OAReleaseCursor);
    EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    Rows out;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) {
      Row& row = out.emplace_back();
      for (int32_t i = 0; i < n; ++i) {
        const bool count = std::string(static_cast<const char*>(fields[i])).find("Count") != std::string::npos;
        row.push_back(count ? Number(record.values[i]) : Number(record.values[i]) / double(kH));
      }
    }
    return out;
  }
  // Per resource id: its days' (available, work) in hours, days 0-3.
  std::map<int32_t, Rows> Utilization(std::vector<int64_t> objects, int32_t mode, OAHandle in = OA_NULL_HANDLE) {
    const IdList ids(std::move(objects));
    const Run run = Start("Resource Utilization Metrics", {At(At(0, 0)), At(At(4, 0)), ids.value, Int(mode)}, in);
    EXPECT_EQ(run.start, OA_OK);
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED);
    std::map<int32_t, Rows> out;
    if (run.value <= 0) return out;
    const OAString resource[] = {"resourceP"};
    const OAHandle cursor = Keep(OACreateChildCursor(run.value, in ? in : trn, "PAEPerRscUtilizationPV", "BOPAEPerRscUtilization",
                                                     resource, 1, OA_NULL_HANDLE),
                                 OAReleaseCursor);
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) {
      const int32_t per = record.recordId, r = record.values[0].value.asInt;
      out[r] = Detail(per, "PAERscUtilDataPV", "BOPAERscUtilData", kDayFields, 2, in);
    }
    return out;
  }
  Rows Detailed(int32_t resource, int32_t mode, int32_t threshold) {
    const Run run = Start("Detailed Resource Utilization Metrics",
                          {At(At(0, 0)), At(At(3, 0)), Id(resource), Int(mode), Int(threshold)});
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED);
    return run.value > 0 ? Detail(run.value, "PAEDetailedRscUtilDataPV", "BOPAEDetailedRscUtilData", kDetailFields, 13) : Rows{};
  }
  double Field(int32_t id, const char* field, OAHandle in = OA_NULL_HANDLE) {
    const OAHandle object = Keep(OAGetObject(in ? in : trn, id), OAReleaseObject);
    const OAField* values = nullptr;
    const OAString name = field;
    if (!object || OAGetValues(object, &name, 1, &values) != OA_OK || !values) return -99;
    return Number(values[0]);
  }
  // A step's actual assignment: resource, start, end.
  std::tuple<double, double, double> Assignment(int32_t step, OAHandle in = OA_NULL_HANDLE) {
    const int32_t a = int32_t(Field(step, "actualResourceAssignmentP", in));
    return {Field(a, "resourceP", in), Field(a, "startDate", in), Field(a, "endDate", in)};
  }
  OAHandle admin = OA_NULL_HANDLE;
  OAHandle trn = OA_NULL_HANDLE;
};

TEST_F(ResourceLoadTest, DailyAvailableAndWorkTimeByResourceGroupAndSite) {
  const std::map<int32_t, Rows> finite = Utilization({kR1, kR2, kR3}, 2);
  // R1: 9 h of work on 8 h available on day 0 (1 h overload).
  EXPECT_EQ(finite.at(kR1), (Rows{{8, 9}, {8, 0}, {8, 0}, {8, 0}}));
  // R2: two units double the time; the exception takes 3 h off each unit and off C1.
  EXPECT_EQ(finite.at(kR2), (Rows{{16, 0}, {16, 0}, {10, 5}, {16, 0}}));
  EXPECT_EQ(finite.at(kR3), (Rows{{8, 1}, {8, 0}, {8, 0}, {8, 0}}));
  // R4: a step wholly in closed time is work without capacity.
  EXPECT_EQ(Utilization({kR4}, 2).at(kR4), (Rows{{0, 0}, {0, 4}, {0, 0}, {0, 0}}));
  // Infinite capacity reads the infinite assignments: B1 on day 1.
  EXPECT_EQ(Utilization({kR1}, 1).at(kR1), (Rows{{8, 8}, {8, 1}, {8, 0}, {8, 0}}));

  // Groups with their children, sites, site groups with their sites.
  auto resources = [&](std::vector<int64_t> objects) {
    std::vector<int32_t> out;
    for (const auto& [r, rows] : Utilization(std::move(objects), 2)) out.push_back(r);
    return out;
  };
  EXPECT_EQ(resources({kG}), (std::vector<int32_t>{kR1, kR2}));
  EXPECT_EQ(resources({kG2}), (std::vector<int32_t>{kR2}));
  EXPECT_EQ(resources({kS}), (std::vector<int32_t>{kR1, kR2}));
  EXPECT_EQ(resources({kAll}), (std::vector<int32_t>{kR1, kR2}));
  EXPECT_EQ(resources({kT, kG2}), (std::vector<int32_t>{kR2, kR3}));
}

TEST_F(ResourceLoadTest, DetailedSplitsOfOneResource) {
  // Day 0 of R1 (threshold 1 h), then days 1 and 2 empty.
  const Rows rows = Detailed(kR1, 2, 3600);
  ASSERT_EQ(rows.size(), 3u);
  //                    avail work prod early late plan firm rel  co  tbuf n wbuf n
  EXPECT_EQ(rows[0], (Row{8, 9, 8, 8, 1, 8, 1, 0, 4, 4, 1, 4, 1}));
  EXPECT_EQ(rows[1], (Row{8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // A threshold above B's 2 h lateness and A's 24 h earliness puts both on time.
  EXPECT_EQ(Detailed(kR1, 2, 30 * 3600)[0], (Row{8, 9, 8, 0, 0, 8, 1, 0, 4, 4, 1, 4, 1}));
  // R2 on day 2: C released, 56 h early, all to customer orders; its
  // operation's potential resource has no setup.
  EXPECT_EQ(Detailed(kR2, 2, 0)[2], (Row{10, 5, 5, 5, 0, 0, 0, 5, 5, 0, 0, 0, 0}));
  // Infinite: B1 moves to day 1, 23 h after B0 ends, with A1's last 7 h on R1 queued in the gap.
  const Rows infinite = Detailed(kR1, 1, 3600);
  EXPECT_EQ(infinite[0], (Row{8, 8, 7, 8, 0, 8, 0, 0, 4, 0, 0, 0, 0}));
  EXPECT_EQ(infinite[1], (Row{8, 1, 1, 0, 1, 0, 1, 0, 0, 23, 1, 7, 1}));
}

TEST_F(ResourceLoadTest, BadRequestsAreRefusedAtTheStartWithTheirReason) {
  const IdList r1({kR1}), warehouse({kW}), none({}), mixed({kA1, kA});
  struct Case {
    const char* name;
    std::vector<OAArgumentValue> args;
    int32_t reason;
  };
  const Case cases[] = {
      {"Resource Utilization Metrics", {At(At(0, 0)), At(At(4, 0)), warehouse.value, Int(2)}, 2902},
      {"Resource Utilization Metrics", {At(At(0, 0)), At(At(4, 0)), none.value, Int(2)}, 2902},
      {"Resource Utilization Metrics", {At(At(0, 0)), At(At(4, 0)), r1.value, Int(3)}, 2901},
      {"Resource Utilization Metrics", {At(At(4, 0)), At(At(0, 0)), r1.value, Int(2)}, 2900},
      {"Detailed Resource Utilization Metrics", {At(At(0, 0)), At(At(4, 0)), Id(kG), Int(2), Int(0)}, 2903},
      {"Detailed Resource Utilization Metrics", {At(At(0, 0)), At(At(4, 0)), Id(kR1), Int(0), Int(0)}, 2901},
      {"BR: Change Resource Assign To MO Step", {Id(kA), Id(kR2)}, 2904},
      {"BR: Change Resource Assign To MO Step", {Id(kA1), Id(kG)}, 2903},
      {"BR: Transfer Supply Order To Another Site", {Id(kA1), Real(7), Null(), Id(kDp)}, 2905},
      {"BR: Transfer Supply Order To Another Site", {Id(kA), Real(0), Null(), Id(kDp)}, 2906},
      {"BR: Transfer Supply Order To Another Site", {Id(kA), Real(7), Null(), Id(kW)}, 2907},
      {"BR: Subcontract MO Step", {Id(kR1), Int(60)}, 2904},
      {"Resource Change", {mixed.value, Bool(false)}, 2904},
  };
  for (const Case& c : cases) {
    const OAHandle t = NewTransaction();
    EXPECT_EQ(Start(c.name, c.args, t).start, 2080) << c.name << " " << c.reason;
    EXPECT_EQ(ErrorCodes(t), (std::vector<int32_t>{c.reason, 2080})) << c.name;
  }
}

TEST_F(ResourceLoadTest, AnswersAreTheSameEachTimeAndGoOnRollback) {
  const std::map<int32_t, Rows> first = Utilization({kS, kT}, 2);
  const OAHandle other = NewTransaction();
  EXPECT_EQ(Utilization({kS, kT}, 2, other), first);
  const IdList all({kAll});
  const Run run = Start("Resource Utilization Metrics", {At(At(0, 0)), At(At(4, 0)), all.value, Int(2)});
  ASSERT_GT(run.value, 0);
  EXPECT_EQ(Field(run.value, "capacityMode"), 2);
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Field(run.value, "capacityMode"), -99) << "rolled back, it is gone";
}

TEST_F(ResourceLoadTest, AStepMovesToAnotherPotentialResourceAndTakesItsLoadAlong) {
  // Not a potential resource of OP: refused, nothing changed.
  EXPECT_EQ(Start("BR: Change Resource Assign To MO Step", {Id(kA1), Id(kR3)}).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(ErrorCodes(), (std::vector<int32_t>{2240}));
  EXPECT_EQ(Assignment(kA1), std::tuple(double(kR1), double(At(0, 8)), double(At(0, 16))));

  const OAHandle t = NewTransaction();
  ASSERT_EQ(Start("BR: Change Resource Assign To MO Step", {Id(kA1), Id(kR2)}, t).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(ErrorCodes(t), std::vector<int32_t>{});
  // 7 units at 30 min from the kept start: 3.5 h; R2's setup (none) is the step's now.
  EXPECT_EQ(Assignment(kA1, t), std::tuple(double(kR2), double(At(0, 8)), double(At(0, 8) + 3.5 * kH)));
  EXPECT_EQ(Field(kA1, "plannedDate", t), double(At(0, 8) + 3.5 * kH));
  EXPECT_EQ(Field(kA1, "setupDuration", t), 0);
  const std::map<int32_t, Rows> load = Utilization({kR1, kR2}, 2, t);
  EXPECT_EQ(load.at(kR1)[0], (Row{8, 1}));
  EXPECT_EQ(load.at(kR2)[0], (Row{16, 3.5}));
  EXPECT_EQ(Utilization({kR2}, 1, t).at(kR2)[0], (Row{16, 3.5})) << "the infinite placement moved too";
}

TEST_F(ResourceLoadTest, AnOrderMovesToTheSupplyingWarehouseWithADistributionOrder) {
  // A process that is not one of P@W's valid ones: refused, nothing changed.
  EXPECT_EQ(Start("BR: Transfer Supply Order To Another Site", {Id(kA), Real(7), Null(), Id(kDpOther)}).status,
            OA_SERVICE_COMPLETED);
  EXPECT_EQ(ErrorCodes(), (std::vector<int32_t>{2241}));
  EXPECT_EQ(Field(kA, "warehouseItemP"), kWiW);

  const OAHandle t = NewTransaction();
  ASSERT_EQ(Start("BR: Transfer Supply Order To Another Site", {Id(kA), Real(7), Null(), Id(kDp)}, t).status,
            OA_SERVICE_COMPLETED);
  EXPECT_EQ(ErrorCodes(t), std::vector<int32_t>{});
  EXPECT_EQ(Field(kA, "warehouseItemP", t), kWiW2);
  EXPECT_EQ(Field(kA, "dueDate", t), double(At(0, 16))) << "a day of supply time earlier";
  EXPECT_EQ(Field(kA + 100, "warehouseItemP", t), kWiW2) << "its supply with it";
  const OAString fields[] = {"warehouseItemP", "warehouseItemDistributionOriginP", "quantity", "dueDate", "status"};
  const OAHandle cursor = Keep(OACreateCursor(t, "BODistributionOrder", fields, 5, "", OA_NULL_HANDLE), OAReleaseCursor);
  Rows orders;
  OARecordValues r{};
  while (OAGetNextRecord(cursor, &r) == OA_OK) {
    Row& row = orders.emplace_back();
    for (int i = 0; i < 5; ++i) row.push_back(Number(r.values[i]));
  }
  EXPECT_EQ(orders, (Rows{{kWiW, kWiW2, 7, double(At(1, 16)), 1}}));
}

TEST_F(ResourceLoadTest, SubcontractingAndDroppingASpecializedOperation) {
  EXPECT_EQ(Start("BR: Subcontract MO Step", {Id(kB1), Int(0)}).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(ErrorCodes(), (std::vector<int32_t>{2242}));
  EXPECT_EQ(Field(kB1, "actualResourceAssignmentP"), 72);
  EXPECT_EQ(Start("BR: Delete the specialized operation of MO Step", {Id(kA1)}).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(ErrorCodes(), (std::vector<int32_t>{2243})) << "each start clears the errors before it";
  EXPECT_EQ(Field(kA1, "operationP"), kOp);

  const OAHandle t = NewTransaction();
  ASSERT_EQ(Start("BR: Subcontract MO Step", {Id(kB1), Int(7200)}, t).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Field(kB1, "actualResourceAssignmentP", t), -1) << "no resource";
  EXPECT_EQ(Field(kB1, "plannedDate", t), double(At(0, 15)));
  EXPECT_EQ(Field(72, "resourceP", t), -99) << "its assignments are gone";
  EXPECT_EQ(Utilization({kR1}, 2, t).at(kR1)[0], (Row{8, 8})) << "its hour left R1";
  EXPECT_EQ(Utilization({kR1}, 1, t).at(kR1)[1], (Row{8, 0}));

  ASSERT_EQ(Start("BR: Delete the specialized operation of MO Step", {Id(kC1)}, t).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Field(kC1, "operationP", t), kOp);
  EXPECT_EQ(ErrorCodes(t), std::vector<int32_t>{});
}

// "Resource Change" on a step re-places every order with a step on its
// resource as the planning engine would, and holds the others.
TEST_F(ResourceLoadTest, ResourceChangeReplacesTheOrdersOnTheStepsResources) {
  const OAHandle engine = NewTransaction();
  std::vector<OAArgumentValue> args(14, Null());
  args[0] = At(kT0);
  ASSERT_EQ(Start("Planning Engine Service", args, engine).status, OA_SERVICE_COMPLETED);

  const OAHandle t = NewTransaction();
  const IdList steps({kA1});
  ASSERT_EQ(Start("Resource Change", {steps.value, Bool(false)}, t).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(ErrorCodes(t), std::vector<int32_t>{});
  // A and B have steps on R1: placed as the full run places them.
  for (int32_t s : {kA1, kB0, kB1}) {
    EXPECT_EQ(Assignment(s, t), Assignment(s, engine)) << s;
    EXPECT_EQ(Field(s, "plannedStartDate", t), Field(s, "plannedStartDate", engine)) << s;
  }
  EXPECT_EQ(Field(kA, "plannedEndDate", t), Field(kA, "plannedEndDate", engine));
  EXPECT_NE(Field(kA1, "plannedStartDate", t), double(At(0, 8))) << "A1 moved";
  // C (on R2 only) holds.
  EXPECT_EQ(Assignment(kC1, t), std::tuple(double(kR2), double(At(2, 8)), double(At(2, 16))));
}


// The resource plan: per resource its units, per unit its working periods
// and the steps placed on it, and links between consecutive steps shown.
class ResourcePlanTest : public ResourceLoadTest {
 protected:
  // Per step: step, unit number, resource, total, used, used in horizon,
  // production, production in horizon (hours), lateness (hours),
  // constraint type, alternative resource, alternative site.
  Rows Steps(int32_t top, OAHandle in = OA_NULL_HANDLE) {
    const OAString fields[] = {"SOStepP", "PAEResourceUnitP.unitNumber", "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP",
                               "totalDuration", "capacityUsed", "capacityUsedInHorizon", "capacityUsedForProd",
                               "capacityUsedForProdInHorizon", "lateness", "constraintType", "alternativeResource",
                               "alternativeSite"};
    Rows rows = Raw(top, "PAEPerRscUtilSOStepsPV.PAEResourceUnitPV.PAERscUtilSOStepDataPV", "BOPAERscUtilSOStepData", fields, 12, in);
    for (Row& r : rows)
      for (size_t k = 3; k <= 8; ++k) r[k] /= double(kH);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  Rows Raw(int32_t master, const char* index, const char* cls, const OAString* fields, int32_t n, OAHandle in = OA_NULL_HANDLE) {
    const OAHandle cursor = Keep(OACreateChildCursor(master, in ? in : trn, index, cls, fields, n, OA_NULL_HANDLE), OAReleaseCursor);
    EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    Rows out;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) {
      Row& row = out.emplace_back();
      for (int32_t i = 0; i < n; ++i) row.push_back(Number(record.values[i]));
    }
    return out;
  }
  int32_t Plan(std::vector<int64_t> objects, int32_t mode, OAArgumentValue order, int64_t start = At(0, 0),
               OAHandle in = OA_NULL_HANDLE) {
    const IdList ids(std::move(objects));
    const Run run = Start("Resource Utilization SOStep Metrics", {At(start), At(At(3, 0)), ids.value, Int(mode), order}, in);
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED);
    return run.value;
  }
  Rows Links(int32_t top) {
    const OAString fields[] = {"SOStepPredP", "SOStepSuccP"};
    return Raw(top, "PAESOStepLinkPV", "BOPAESOStepLink", fields, 2);
  }
};

TEST_F(ResourcePlanTest, StepsOnTheUnitsOfTheResourcesWithTheirCalendars) {
  const int32_t top = Plan({kG}, 2, Null());
  ASSERT_GT(top, 0);
  //       step unit resource total used inH prod prodH late c altR altS
  EXPECT_EQ(Steps(top), (Rows{
                            // A1: its own 1 h setup; A ends a day early; OP has two potential resources.
                            {kA1, 1, kR1, 8, 8, 8, 7, 7, -24, 4, 1, 1},
                            // B1 has no operation: no alternative resource; B is 2 h late.
                            {kB1, 1, kR1, 1, 1, 1, 1, 1, 2, 4, 0, 1},
                            // C1 on R2's second unit loses the exception's 3 h; SPEC specializes OP.
                            {kC1, 2, kR2, 8, 5, 5, 5, 5, -56, 4, 1, 1}}));
  // One unit of R1, two of R2, each with its periods in the horizon.
  const OAString unitFields[] = {"PAEPerRscUtilSOStepsP.resourceP", "unitNumber"};
  EXPECT_EQ(Raw(top, "PAEPerRscUtilSOStepsPV.PAEResourceUnitPV", "BOPAEResourceUnit", unitFields, 2),
            (Rows{{kR1, 1}, {kR2, 1}, {kR2, 2}}));
  const OAString periodFields[] = {"PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP", "PAEResourceUnitP.unitNumber",
                                   "startDate", "endDate"};
  Rows periods = Raw(top, "PAEPerRscUtilSOStepsPV.PAEResourceUnitPV.PAECalendarPV", "BOPAECalendar", periodFields, 4);
  std::sort(periods.begin(), periods.end());
  Rows expected;
  for (int d = 0; d < 3; ++d) expected.push_back({kR1, 1, double(At(d, 8)), double(At(d, 16))});
  for (int u = 1; u <= 2; ++u)
    for (auto [from, to] : {std::pair(At(0, 8), At(0, 16)), {At(1, 8), At(1, 16)}, {At(2, 8), At(2, 10)}, {At(2, 13), At(2, 16)}})
      expected.push_back({kR2, double(u), double(from), double(to)});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(periods, expected);
  EXPECT_EQ(Links(top), Rows{}) << "B0 is on R3, not shown";
}

TEST_F(ResourcePlanTest, HorizonModeOrderAndLinks) {
  // From day 0 12:00: A1's first 4 h are out (its setup among them); B0 (8-9 on R3) ends before.
  EXPECT_EQ(Steps(Plan({kR1, kT}, 2, Null(), At(0, 12))), (Rows{{kA1, 1, kR1, 8, 8, 4, 7, 4, -24, 4, 1, 1},
                                                               {kB1, 1, kR1, 1, 1, 1, 1, 1, 2, 4, 0, 1}}));
  // With R3 shown, B0 links to B1.
  const int32_t both = Plan({kR1, kR3}, 2, Null());
  EXPECT_EQ(Links(both), (Rows{{kB0, kB1}}));
  // Infinite capacity: B1 on day 1.
  const OAString dates[] = {"SOStepP", "startDate"};
  Rows infinite = Raw(Plan({kR1}, 1, Null()), "PAEPerRscUtilSOStepsPV.PAEResourceUnitPV.PAERscUtilSOStepDataPV",
                      "BOPAERscUtilSOStepData", dates, 2);
  std::sort(infinite.begin(), infinite.end());
  EXPECT_EQ(infinite, (Rows{{kA1, double(At(0, 8))}, {kB1, double(At(1, 8))}}));
  // One order without resources: the resources its steps are on, R1 and R3.
  const int32_t ofB = Plan({}, 2, Id(kB));
  EXPECT_EQ(Field(ofB, "supplyOrderP"), kB);
  std::vector<double> steps;
  for (const Row& r : Steps(ofB)) steps.push_back(r[0]);
  EXPECT_EQ(steps, (std::vector<double>{kA1, kB0, kB1}));
  EXPECT_EQ(Links(ofB), (Rows{{kB0, kB1}}));
  // The same request, the same answer.
  EXPECT_EQ(Steps(Plan({kG}, 2, Null())), Steps(Plan({kG}, 2, Null())));
}

TEST_F(ResourcePlanTest, BadRequestsAreRefusedAtTheStart) {
  const IdList r1({kR1}), none({}), warehouse({kW});
  struct Case {
    std::vector<OAArgumentValue> args;
    int32_t reason;
  };
  const Case cases[] = {
      {{At(At(0, 0)), At(At(3, 0)), none.value, Int(2), Null()}, 4173},
      {{At(At(0, 0)), At(At(3, 0)), none.value, Int(2), Id(kA1)}, 4170},
      {{At(At(0, 0)), At(At(3, 0)), warehouse.value, Int(2), Null()}, 2902},
      {{At(At(0, 0)), At(At(3, 0)), r1.value, Int(3), Null()}, 2901},
      {{At(At(3, 0)), At(At(0, 0)), r1.value, Int(2), Null()}, 2900},
  };
  for (const Case& c : cases) {
    const OAHandle t = NewTransaction();
    EXPECT_EQ(Start("Resource Utilization SOStep Metrics", c.args, t).start, 2080) << c.reason;
    EXPECT_EQ(ErrorCodes(t), (std::vector<int32_t>{c.reason, 2080}));
  }
  // The answer lives in the caller's transaction only.
  const int32_t top = Plan({kR1}, 2, Null());
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Field(top, "capacityMode"), -99);
}

// Without a resource the rule copies the step's standard operation with its
// potential resources into a specialized operation of the order's site that
// the step then runs by; giving it up answers the standard operation.
TEST_F(ResourceLoadTest, AStepGetsASpecializedCopyOfItsStandardOperationAndGivesItUp) {
  const OAHandle t = NewTransaction();
  const Run made = Start("BR: Change Resource Assign To MO Step", {Id(kA1), Null(), orvane::args::Text("SPEC-A1"), Null()}, t);
  ASSERT_EQ(made.status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(ErrorCodes(t), std::vector<int32_t>{});
  const int32_t spec = made.value;
  ASSERT_GT(spec, 0);
  EXPECT_EQ(Field(kA1, "operationP", t), spec);
  EXPECT_EQ(Field(spec, "standardOperationP", t), kOp);
  EXPECT_EQ(Field(spec, "siteP", t), kS) << "A's warehouse W is on S";
  EXPECT_EQ(Field(spec, "processStepP", t), 25);
  EXPECT_EQ(Field(spec, "sequenceNumber", t), 10);
  EXPECT_EQ(Field(spec, "baseOnStandardOperation", t), 1);
  EXPECT_EQ(Field(kOp, "specializedOperationPV.Count()", t), 2) << "36 and the new one";
  // R1 (1 h, 1 h setup, the default) and R2 (30 min) come along.
  const int32_t def = int32_t(Field(spec, "defaultPotentialResourceP", t));
  EXPECT_EQ(Field(def, "operationP", t), spec);
  EXPECT_EQ(Field(def, "resourceP", t), kR1);
  EXPECT_EQ(Field(def, "operationDuration", t), 3600);
  EXPECT_EQ(Field(def, "setupDuration", t), 3600);
  EXPECT_EQ(Field(spec, "potentialResourcePV.Count()", t), 2);
  // Specialized already: refused, nothing made.
  EXPECT_EQ(Start("BR: Change Resource Assign To MO Step", {Id(kA1), Null(), Null(), Null()}, t).value, -1);
  EXPECT_EQ(ErrorCodes(t), std::vector<int32_t>{4690});
  EXPECT_EQ(Field(kOp, "specializedOperationPV.Count()", t), 2);
  // Given up: the standard operation is the answer and the step's again.
  EXPECT_EQ(Start("BR: Delete the specialized operation of MO Step", {Id(kA1)}, t).value, kOp);
  EXPECT_EQ(Field(kA1, "operationP", t), kOp);

  // Without a code: the standard one's unique code, "/", the step's code.
  const OAHandle other = NewTransaction();
  const Run byDefault = Start("BR: Change Resource Assign To MO Step", {Id(kA1), Null(), Null(), Null()}, other);
  ASSERT_GT(byDefault.value, 0);
  const OAHandle object = Keep(OAGetObject(other, byDefault.value), OAReleaseObject);
  const OAString name = "code";
  const OAField* values = nullptr;
  ASSERT_EQ(OAGetValues(object, &name, 1, &values), OA_OK);
  EXPECT_STREQ(static_cast<const char*>(values[0].value.asString), "OP10/A1");
}

}  // namespace resource_load_test

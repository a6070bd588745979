// The requirements services on small plans whose answers are worked out by
// hand beside each table.

#include <QtCore/QVariant>

#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <thread>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"
#include "orvane/server/Services.h"
#include "orvane/server/planning/LockPhase.h"

namespace requirements_test {

using orvane::args::Bool;

// Items for the selection: buyers B1 (11), B2 (12); sites S1 (21), S2 (22);
// planning group G (31); project PRJ (41) at S2.
//   code  site buyer group project user-controlled
//   A1    S1   B1    G     -       yes
//   A2    S1   B2    -     -       no
//   A3    S2   B1    G     -       no
//   P1    S2   B2    -     PRJ     yes
constexpr const char* kSelectionPlan = R"(SYSUser id=1 name="admin" isAdmin=true
BOBuyerPlanner id=11 code="B1"
BOBuyerPlanner id=12 code="B2"
BOSite id=21 code="S1"
BOSite id=22 code="S2"
BOWarehouse id=23 code="W1" siteP=21
BOWarehouse id=24 code="W2" siteP=22
BOPlanningWarehouseItemGroup id=31 code="G"
BOProject id=41 code="PRJ" siteP=22
BOSKUItem id=50 code="I"
BOProjectWarehouseSKUItem id=54 code="P1" itemP=50 siteP=22 warehouseP=24 buyerPlannerP=12 projectP=41 PVOUserControlled=true
BOWarehouseSKUItem id=53 code="A3" itemP=50 siteP=22 warehouseP=24 buyerPlannerP=11 planningWarehouseItemGroupP=31
BOWarehouseSKUItem id=52 code="A2" itemP=50 siteP=21 warehouseP=23 buyerPlannerP=12
BOWarehouseSKUItem id=51 code="A1" itemP=50 siteP=21 warehouseP=23 buyerPlannerP=11 planningWarehouseItemGroupP=31 PVOUserControlled=true
)";

// The plan of the computation's table (MrpTest.cpp) in a database: day d =
// Monday 2027-01-04 plus d days, the last on-hand update day 0; the site's
// calendar is open Monday to Friday. A (21) is made of 2 B (22) in 2 days,
// 5 on hand, demands 10 on day 3 and 8 on day 9; B is bought in 3 days, 20 on
// hand, safety stock 10, lot size 50. An old planned order of B (status 1)
// goes with its transaction, its allocation and its recommendation. The full run gives, by hand:
//   A: start day 1, due day 3, 5; start day 7, due day 9, 8 (manufacturing)
//   B: start day 2, due day 7, 50 (purchase), after B's demands of 10 on day 1 and 16 on day 7.
constexpr int64_t kT0 = 1799020800;
constexpr int64_t kDay = 86400;
constexpr int64_t Day(int64_t d) { return kT0 + d * kDay; }
enum : int32_t { kItemA = 21, kItemB = 22, kOldOrder = 80 };

QByteArray MrpPlan(bool cycle = false) {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="planner" defaultAccess=1
BOSite id=10 code="S" defaultCalendarP=11
BOCalendar id=11 code="Week" siteP=10
BOWarehouse id=12 code="W" siteP=10
BOSupplier id=13 code="ACME" type=1
BOSKUItem id=20 code="I"
BOWarehouseSKUItem id=21 code="A" itemP=20 siteP=10 warehouseP=12 defaultSourcingProcessP=30
BOManufacturingProcess id=30 code="MAKE" warehouseItemP=21 siteP=10 supplyTime=172800
BOProcessStep id=31 code="10" sourcingProcessP=30
BOStandardBOMItem id=32 code="B" processStepP=31 warehouseItemP=22 quantity=2 quantityQualifier=1
BOPurchasingProcess id=33 code="BUY" warehouseItemP=22 supplierP=13 supplyTime=259200
BOManufacturingProcess id=34 code="LOOP" warehouseItemP=22 siteP=10 supplyTime=86400
BOProcessStep id=35 code="10" sourcingProcessP=34
BOStandardBOMItem id=36 code="A" processStepP=35 warehouseItemP=21 quantity=1 quantityQualifier=1
)";
  auto line = [&](const QString& l) { text += l.toUtf8() + '\n'; };
  line(QStringLiteral("BOWarehouseSKUItem id=22 code=\"B\" itemP=20 siteP=10 warehouseP=12 safetyStock=10 lotSize=50 "
                      "defaultSourcingProcessP=%1").arg(cycle ? 34 : 33));
  line(QStringLiteral("BOParameter id=5 number=4602 group=1 type=1 code=\"INT_LastOnHandUpdate\" value=\"%1\"").arg(kT0));
  for (int n : {4794, 4795, 4796, 4797, 4798, 4799, 4800, 4801, 4802, 4803, 4804, 4805, 4806, 4809, 4810, 4811})
    line(QStringLiteral("BOParameter id=%1 number=%1 group=1 type=1 code=\"REQ%1\"").arg(n));
  for (int d = -14, id = 100; d < 30; ++d)
    if (((d % 7) + 7) % 7 < 5)
      line(QStringLiteral("BOPeriod id=%1 calendarP=11 startDate=%2 endDate=%3").arg(id++).arg(Day(d) + 8 * 3600).arg(Day(d) + 16 * 3600));
  line(QStringLiteral("BOSupplyTransaction id=60 warehouseItemP=21 type=8 quantity=5 dueDate=%1").arg(kT0));
  line(QStringLiteral("BOSupplyTransaction id=61 warehouseItemP=22 type=8 quantity=20 dueDate=%1").arg(kT0));
  line(QStringLiteral("BOWarehouseDemandOrder id=70 code=\"D1\" warehouseItemP=21 quantity=10 dueDate=%1").arg(Day(3)));
  line(QStringLiteral("BOWarehouseDemandOrder id=71 code=\"D2\" warehouseItemP=21 quantity=8 dueDate=%1").arg(Day(9)));
  line(QStringLiteral("BOPurchaseOrder id=80 code=\"OLD\" warehouseItemP=22 quantity=99 status=1 dueDate=%1 dueStartDate=%1 supplyingTransactionP=81").arg(Day(4)));
  line(QStringLiteral("BOSupplyTransaction id=81 warehouseItemP=22 orderP=80 type=3 quantity=99 dueDate=%1").arg(Day(4)));
  // What refers to the old order goes with it: a confirmed recommendation, an allocation of its supply.
  line(QStringLiteral("BOSOChangeRcm id=82 supplyOrderP=80 warehouseItemP=22 action=6 status=3"));
  line(QStringLiteral("BODemandTransaction id=83 warehouseItemP=22 type=5 quantity=1 dueDate=%1").arg(Day(5)));
  line(QStringLiteral("BOAllocation id=84 supplyTransactionP=81 demandTransactionP=83 quantity=1 type=2"));
  return text;
}

// A planned supply order as the tests compare it.
struct Order {
  int32_t item;
  int64_t start, due;
  double quantity;
  int32_t status;
  bool operator==(const Order&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Order& x) {
  return o << "{" << x.item << " start " << (x.start - kT0) / double(kDay) << " due " << (x.due - kT0) / double(kDay)
           << " qty " << x.quantity << " status " << x.status << "}";
}

class RequirementsTest : public OrvaneFixture {
 protected:
  void Make(const QByteArray& plan, const char* name = "req01") {
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QString::fromLatin1(name),
        WriteFile(QStringLiteral("%1.txt").arg(QLatin1String(name)), plan), {{QStringLiteral("admin"), QStringLiteral("a")}, {QStringLiteral("planner"), QStringLiteral("p")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", name);
    ASSERT_NE(admin, OA_NULL_HANDLE);
    trn = Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "req"), OAReleaseTransaction);
  }

  // An array argument of integers; the elements live in the fixture.
  OAArgumentValue List(std::vector<int32_t> values) {
    auto& elements = m_lists.emplace_back();
    for (int32_t v : values) elements.push_back(OAArgumentElement{.asInt = v});
    OAArgumentValue a = orvane::args::Null(OA_TYPE_NULL);
    a.isArray = 1;
    a.elementType = OA_TYPE_INTEGER;
    a.arrayValues = elements.data();
    a.arrayCount = int32_t(elements.size());
    return a;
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
  // Starts the engine without waiting for its end.
  OAHandle StartEngine(std::vector<std::string> items, std::vector<OAArgumentValue> more = {}) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, "REQ: Requirements Engine Service", &service), OA_OK);
    Keep(service, OAReleaseService);
    std::vector<OAArgumentValue> args{Texts(std::move(items)), orvane::args::Null(), orvane::args::Int(1),
                                      orvane::args::Int(0)};
    args.insert(args.end(), more.begin(), more.end());
    EXPECT_EQ(OAStartService(service, args.data(), int32_t(args.size())), OA_OK);
    return service;
  }
  // The locking status and text once the status is no longer before, or the run has ended.
  std::pair<int32_t, std::string> LockAfter(OAHandle service, int32_t before) {
    for (;;) {
      const bool running = OAGetServiceStatus(service) == OA_SERVICE_RUNNING;
      int32_t status = -1;
      const OAString text = OAGetLockStatusInfo(service, &status);
      if (status != before || !running) return {status, text ? static_cast<const char*>(text) : ""};
      std::this_thread::yield();
    }
  }
  int32_t WaitEnd(OAHandle service) {
    int32_t status;
    while ((status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    return status;
  }
  // Writes one number field of an object in the transaction.
  void SetNumber(OAHandle in, int32_t id, const char* field, double value, int32_t type = OA_TYPE_DOUBLE) {
    const OAHandle object = Keep(OAGetObject(in, id), OAReleaseObject);
    OAFieldEx v{field, {}};
    v.field.type = type;
    if (type == OA_TYPE_DOUBLE || type == OA_TYPE_CURRENCY) v.field.value.asDouble = value;
    else v.field.value.asInt = int32_t(value);
    ASSERT_EQ(OASetValues(object, &v, 1), OA_OK) << field;
  }
  // The netChange flags of A and B.
  std::pair<bool, bool> Flags() {
    const OAString fields[] = {"netChange"};
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOWarehouseItem", fields, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
    std::map<int32_t, bool> flags;
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK) flags[r.recordId] = r.values[0].value.asInt != 0;
    return {flags[kItemA], flags[kItemB]};
  }
  void Commit() {
    ASSERT_EQ(OACommit(trn, 0, 0, nullptr, 0), OA_OK);
    NewTransaction();
  }

  std::vector<int32_t> ErrorCodes() {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(trn, &count);
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < count; ++i) codes.push_back(errors[i].code);
    return codes;
  }
  // The ids a cursor's first (reference) field gives, in its order.
  std::vector<int32_t> Refs(OAHandle cursor) {
    EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    Keep(cursor, OAReleaseCursor);
    std::vector<int32_t> out;
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == OA_OK) out.push_back(record.values[0].value.asInt);
    return out;
  }

  // An array argument of texts; the texts live in the fixture.
  OAArgumentValue Texts(std::vector<std::string> values) {
    auto& texts = m_texts.emplace_back(std::move(values));
    auto& elements = m_lists.emplace_back();
    for (const std::string& t : texts) elements.push_back(OAArgumentElement{.asString = t.c_str()});
    OAArgumentValue a = orvane::args::Null(OA_TYPE_NULL);
    a.isArray = 1;
    a.elementType = OA_TYPE_STRING;
    a.arrayValues = elements.data();
    a.arrayCount = int32_t(elements.size());
    return a;
  }
  // Runs the engine on the items from the first level to the last.
  Run Engine(std::vector<std::string> items, int first, int last, std::vector<OAArgumentValue> more = {}) {
    std::vector<OAArgumentValue> args{Texts(std::move(items)), orvane::args::Null(), orvane::args::Int(first),
                                      orvane::args::Int(last)};
    args.insert(args.end(), more.begin(), more.end());
    return Start("REQ: Requirements Engine Service", args);
  }

  // The planned supply orders the transaction sees, by id.
  std::vector<Order> Orders() {
    const OAString fields[] = {"warehouseItemP", "dueStartDate", "dueDate", "quantity", "status"};
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOPlannedSupplyOrder", fields, 5, "", OA_NULL_HANDLE), OAReleaseCursor);
    std::vector<Order> out;
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK)
      out.push_back({r.values[0].value.asInt, r.values[1].value.asInt64, r.values[2].value.asInt64,
                     r.values[3].value.asDouble, r.values[4].value.asInt});
    return out;
  }
  // (item, quantity, date) of the class's objects, by id.
  std::vector<std::tuple<int32_t, double, int64_t>> Rows(const char* cls, const char* date) {
    const OAString fields[] = {"warehouseItemP", cls[2] == 'B' ? "rcmQty" : "quantity", date};
    const OAHandle cursor = Keep(OACreateCursor(trn, cls, fields, 3, "", OA_NULL_HANDLE), OAReleaseCursor);
    std::vector<std::tuple<int32_t, double, int64_t>> out;
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK)
      out.emplace_back(r.values[0].value.asInt, r.values[1].value.asDouble, r.values[2].value.asInt64);
    return out;
  }
  QString ParameterValue(int32_t number) {
    const OAHandle object = Keep(OAGetObject(trn, number), OAReleaseObject);
    const OAString name = "value";
    const OAField* values = nullptr;
    if (OAGetValues(object, &name, 1, &values) != OA_OK || !values || values[0].type == OA_TYPE_NULL ||
        !values[0].value.asString)
      return QStringLiteral("(null)");
    return QString::fromUtf8(static_cast<const char*>(values[0].value.asString));
  }
  void NewTransaction() {
    trn = Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "req"), OAReleaseTransaction);
  }

  OAHandle admin = OA_NULL_HANDLE;
  OAHandle trn = OA_NULL_HANDLE;

 private:
  std::vector<std::vector<std::string>> m_texts;
  std::vector<std::vector<OAArgumentElement>> m_lists;
};

enum : int32_t { kB1 = 11, kB2 = 12, kS1 = 21, kS2 = 22, kG = 31, kPrj = 41, kA1 = 51, kA2 = 52, kA3 = 53, kP1 = 54 };

TEST_F(RequirementsTest, SelectionTakesTheItemsOfTheCriteriaByCode) {
  Make(kSelectionPlan);
  struct Case {
    std::vector<int32_t> criteria;
    bool intersection, user, nonUser;
    std::vector<int32_t> items;
  };
  const Case cases[] = {
      {{-1}, false, true, true, {kA1, kA2, kA3, kP1}},
      {{kB1}, true, true, true, {kA1, kA3}},
      {{kB1, kS1}, true, true, true, {kA1}},                 // buyer B1 and site S1
      {{kB1, kS1}, false, true, true, {kA1, kA2, kA3}},      // either
      {{kB1, kB2, kS2}, true, true, true, {kA3, kP1}},       // either buyer, and S2
      {{kPrj}, true, true, true, {kP1}},
      {{kG, kS2}, true, true, true, {kA3}},
      {{kG, kPrj}, false, true, true, {kA1, kA3, kP1}},
      {{-1}, true, true, false, {kA1, kP1}},                 // user-controlled only
      {{-1}, true, false, true, {kA2, kA3}},                 // the others only
      {{kB1}, true, false, false, {}},
      {{}, true, true, true, {}},
  };
  for (const Case& c : cases) {
    const Run run = Start("REQ: Selection Service",
                          {List(c.criteria), Bool(c.intersection), Bool(c.user), Bool(c.nonUser)});
    ASSERT_EQ(run.start, OA_OK);
    ASSERT_EQ(run.status, OA_SERVICE_COMPLETED);
    const OAString fields[] = {"warehouseItemP"};
    EXPECT_EQ(Refs(OACreateChildCursor(run.value, trn, "REQSelectionWarehouseItemPV", "BOREQSelectionWarehouseItem",
                                       fields, 1, OA_NULL_HANDLE)),
              c.items)
        << "criteria " << c.criteria.size() << " intersection " << c.intersection << " user " << c.user
        << " non-user " << c.nonUser;
  }
}

TEST_F(RequirementsTest, SelectionRefusesCriteriaOfOtherClasses) {
  Make(kSelectionPlan);
  for (int32_t other : {23, 50, kNoSuchObject}) {  // a warehouse, an item, nothing
    const Run run = Start("REQ: Selection Service", {List({kB1, other})});
    EXPECT_EQ(run.start, 2080) << other;
    EXPECT_EQ(ErrorCodes(), std::vector<int32_t>{2080}) << other;
  }
  const OAString fields[] = {"id"};
  EXPECT_TRUE(Refs(OACreateCursor(trn, "BOREQSelectionService", fields, 1, "", OA_NULL_HANDLE)).empty());
}

const std::vector<Order> kFullRun = {
    {kItemA, Day(1), Day(3), 5, 1}, {kItemA, Day(7), Day(9), 8, 1}, {kItemB, Day(2), Day(7), 50, 1}};

TEST_F(RequirementsTest, EngineWritesTheHandWorkedPlanIntoTheTransactionAndRollbackDropsIt) {
  Make(MrpPlan());
  const Run run = Engine({"-1"}, 1, 0, {Bool(true), Bool(false), Bool(false)});
  ASSERT_EQ(run.start, OA_OK);
  ASSERT_EQ(run.status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Orders(), kFullRun);  // the old order of 99 went
  // The dependent demand of A's orders on their steps, B's at their start; a new-supply recommendation each.
  EXPECT_EQ(Rows("BOSOStepDemandTransaction", "dueDate"),
            (std::vector<std::tuple<int32_t, double, int64_t>>{{kItemB, 10, Day(1)}, {kItemB, 16, Day(7)}}));
  EXPECT_EQ(Rows("BOBaseSONewRcm", "rcmDate"),
            (std::vector<std::tuple<int32_t, double, int64_t>>{{kItemA, 5, Day(3)}, {kItemA, 8, Day(9)}, {kItemB, 50, Day(7)}}));
  EXPECT_EQ(ParameterValue(4795), QString::number(kT0));
  EXPECT_EQ(ParameterValue(4797), QStringLiteral("3"));
  EXPECT_EQ(ParameterValue(4802), QStringLiteral("0"));
  EXPECT_EQ(ParameterValue(4809), QStringLiteral("2"));
  EXPECT_EQ(ParameterValue(4810), QStringLiteral("3"));
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Orders(), (std::vector<Order>{{kItemB, Day(4), Day(4), 99, 1}}));
  EXPECT_EQ(ParameterValue(4797), QStringLiteral("(null)"));
}

TEST_F(RequirementsTest, LevelsOneByOneWithCommitsEqualTheFullRunAndRunsAgree) {
  Make(MrpPlan());
  for (int level : {1, 2}) {
    const Run run = Engine({"-1"}, level, level);
    ASSERT_EQ(run.status, OA_SERVICE_COMPLETED) << level;
    ASSERT_EQ(OACommit(trn, 0, 0, nullptr, 0), OA_OK) << level;
  }
  NewTransaction();
  EXPECT_EQ(Orders(), kFullRun);
  // Again over the plan it made: the same orders (new ones).
  ASSERT_EQ(Engine({"-1"}, 1, 0).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Orders(), kFullRun);
  ASSERT_EQ(OACommit(trn, 0, 0, nullptr, 0), OA_OK);
  NewTransaction();
  EXPECT_EQ(Orders(), kFullRun);
}

TEST_F(RequirementsTest, EngineRunsOnOneItemAndWhatLiesBelowIt) {
  Make(MrpPlan());
  // B alone: A's demand gives B nothing without A's orders; the old order goes, none is needed.
  ASSERT_EQ(Engine({"22"}, 1, 0).status, OA_SERVICE_COMPLETED);
  EXPECT_TRUE(Orders().empty());
  ASSERT_EQ(OARollback(trn), OA_OK);
  // A top-down takes B with it; B bottom-up takes A.
  ASSERT_EQ(Engine({"21"}, 1, 0, {Bool(true), Bool(false), Bool(false)}).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Orders(), kFullRun);
  ASSERT_EQ(OARollback(trn), OA_OK);
  ASSERT_EQ(Engine({"22"}, 1, 0, {Bool(false), Bool(true), Bool(false)}).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Orders(), kFullRun);
  ASSERT_EQ(OARollback(trn), OA_OK);
  // A alone keeps the old order of B.
  ASSERT_EQ(Engine({"21"}, 1, 0, {Bool(false), Bool(false), Bool(false)}).status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Orders(), (std::vector<Order>{{kItemB, Day(4), Day(4), 99, 1}, kFullRun[0], kFullRun[1]}));
}

TEST_F(RequirementsTest, EngineRefusesBadArgumentsAndCyclesWritingNothing) {
  struct Case {
    bool cycle;
    std::vector<std::string> items;
    int first, last;
    std::vector<int32_t> errors;
  };
  const Case cases[] = {
      {false, {std::to_string(kNoSuchObject)}, 1, 0, {2080}},
      {false, {"12"}, 1, 0, {2080}},  // a warehouse
      {false, {"abc"}, 1, 0, {2080}},
      {false, {"-1"}, 2, 1, {2080}},
      {false, {"-1"}, 0, 0, {2080}},
      {true, {"-1"}, 1, 0, {2200, 2080}},
  };
  int made = 0;
  for (const Case& c : cases) {
    Make(MrpPlan(c.cycle), ("bad" + std::to_string(++made)).c_str());
    const Run run = Engine(c.items, c.first, c.last);
    EXPECT_EQ(run.start, 2080) << c.items[0];
    EXPECT_EQ(ErrorCodes(), c.errors) << c.items[0];
    EXPECT_EQ(Orders(), (std::vector<Order>{{kItemB, Day(4), Day(4), 99, 1}})) << c.items[0];
  }
}

// The run's warnings and its error read as their texts: A's demand of 10 on
// day 0 (5 on hand) needs an order started 2 working days before the last
// on-hand update, which starts on it instead (2201, A); C has a demand and no
// sourcing process (2202, C); a cycle in the bills stops the run (2200).
TEST_F(RequirementsTest, TheRunsWarningsAndItsCycleErrorReadAsTheirTexts) {
  constexpr int32_t kItemC = 25;
  QByteArray plan = MrpPlan();
  plan += QStringLiteral("BOWarehouseSKUItem id=%1 code=\"C\" itemP=20 siteP=10 warehouseP=12\n").arg(kItemC).toUtf8();
  plan += QStringLiteral("BOWarehouseDemandOrder id=72 code=\"D0\" warehouseItemP=21 quantity=10 dueDate=%1\n").arg(Day(0)).toUtf8();
  plan += QStringLiteral("BOWarehouseDemandOrder id=73 code=\"D3\" warehouseItemP=%1 quantity=4 dueDate=%2\n")
              .arg(kItemC).arg(Day(5)).toUtf8();
  // The error as the client reads it, with the object it names.
  auto texts = [&] {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(trn, &count);
    std::map<std::pair<int32_t, int32_t>, std::string> out;
    for (int32_t i = 0; i < count; ++i) {
      const OAString text = OAFormatError(admin, &errors[i], 0);
      out[{errors[i].code, errors[i].recordId}] = text ? static_cast<const char*>(text) : "";
    }
    return out;
  };
  Make(plan, "warn01");
  ASSERT_EQ(Engine({"-1"}, 1, 0).status, OA_SERVICE_COMPLETED);
  const auto warned = texts();
  EXPECT_EQ(warned.at({2201, kItemA}),
            "A planned order of the warehouse item would start before the integration date; it starts on the "
            "integration date instead.");
  EXPECT_EQ(warned.at({2202, kItemC}),
            "The warehouse item has no sourcing process: no planned order covers its net requirements.");

  Make(MrpPlan(true), "warn02");
  EXPECT_EQ(Engine({"-1"}, 1, 0).start, 2080);
  EXPECT_EQ(texts().at({2200, -1}), "The bills of material have a cycle: an item is among its own components.");
}

// The lock phase: another session's database lock keeps the run at status 2
// with its user's name; its end lets the run take the lock (3) and plan;
// held past the wait, the run fails (1, error 1041) and writes nothing.
TEST_F(RequirementsTest, EngineWaitsForOtherSessionsLocksAndFailsPastTheWait) {
  Make(MrpPlan());
  const OAHandle planner = LogOn("planner", "p", "req01");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  const OAHandle theirs = Keep(OAStartTransaction(OAGetRootTrn(planner), OA_TRN_READ_WRITE, "theirs"), OAReleaseTransaction);
  ASSERT_EQ(OALockDatabase(theirs, OA_NULL_HANDLE, 60), OA_OK);

  OAHandle service = StartEngine({"-1"});
  EXPECT_EQ(LockAfter(service, 0), (std::pair<int32_t, std::string>{2, "planner"}));
  EXPECT_EQ(OAGetServiceStatus(service), OA_SERVICE_RUNNING);
  ASSERT_EQ(OARollback(theirs), OA_OK);  // their lock ends
  EXPECT_EQ(LockAfter(service, 2).first, 3);
  ASSERT_EQ(WaitEnd(service), OA_SERVICE_COMPLETED);
  EXPECT_EQ(Orders(), kFullRun);
  // Now the run's transaction holds the lock: theirs is refused until it ends.
  EXPECT_EQ(OALockDatabase(theirs, OA_NULL_HANDLE, 60), OA_LOCK_REFUSED);
  ASSERT_EQ(OARollback(trn), OA_OK);

  ASSERT_EQ(OALockDatabase(theirs, OA_NULL_HANDLE, 60), OA_OK);
  const auto wait = orvane::planning::SetDatabaseLockWait(std::chrono::milliseconds(30));
  service = StartEngine({"-1"});
  ASSERT_EQ(WaitEnd(service), OA_SERVICE_COMPLETED);
  orvane::planning::SetDatabaseLockWait(wait);
  int32_t status = -1;
  EXPECT_EQ(std::string(static_cast<const char*>(OAGetLockStatusInfo(service, &status))), "planner");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ErrorCodes(), std::vector<int32_t>{OA_LOCK_REFUSED});
  EXPECT_EQ(Orders(), (std::vector<Order>{{kItemB, Day(4), Day(4), 99, 1}}));
  EXPECT_EQ(ParameterValue(4797), QStringLiteral("(null)"));
}

// What a commit flags for net change, on the fixture's plan (none flagged as
// loaded).
TEST_F(RequirementsTest, CommitsFlagTheItemsWhoseOrdersBomsOrPlanningFieldsTheyTouch) {
  struct Case {
    const char* what;
    int32_t object;
    const char* field;
    double value;
    int32_t type;
    std::pair<bool, bool> flags;  // A, B
  };
  const Case cases[] = {
      {"A's demand", 71, "quantity", 18, OA_TYPE_DOUBLE, {true, false}},
      {"A's bill of material", 32, "quantity", 3, OA_TYPE_DOUBLE, {true, false}},
      {"B's on hand", 61, "quantity", 30, OA_TYPE_DOUBLE, {false, true}},
      {"B's old planned order", 80, "quantity", 50, OA_TYPE_DOUBLE, {false, true}},
      {"B's old planned order moved to A", 80, "warehouseItemP", kItemA, OA_TYPE_REFERENCE, {true, true}},
      {"B's purchase process", 33, "supplyTime", 86400, OA_TYPE_DURATION, {false, true}},
      {"B's safety stock", kItemB, "safetyStock", 5, OA_TYPE_DOUBLE, {false, true}},
      {"B's lot size", kItemB, "lotSize", 10, OA_TYPE_INTEGER, {false, true}},
      {"A's minimum order quantity", kItemA, "minOrderQuantity", 60, OA_TYPE_DOUBLE, {true, false}},
      {"A's grouping horizon", kItemA, "orderGroupingHorizon", 86400, OA_TYPE_DURATION, {true, false}},
      {"B's cost, not planned by", kItemB, "standardCost", 10, OA_TYPE_CURRENCY, {false, false}},
  };
  int made = 0;
  for (const Case& c : cases) {
    Make(MrpPlan(), ("nc" + std::to_string(++made)).c_str());
    EXPECT_EQ(Flags(), (std::pair<bool, bool>{false, false})) << c.what;
    SetNumber(trn, c.object, c.field, c.value, c.type);
    EXPECT_EQ(Flags(), (std::pair<bool, bool>{false, false})) << c.what << ": flagged by the commit only";
    Commit();
    EXPECT_EQ(Flags(), c.flags) << c.what;
  }
  // A flag the commit writes itself stands.
  SetNumber(trn, kItemB, "lotSize", 20, OA_TYPE_INTEGER);
  SetNumber(trn, kItemB, "netChange", 0, OA_TYPE_BOOLEAN);
  Commit();
  EXPECT_EQ(Flags(), (std::pair<bool, bool>{false, false}));
}

// Net change: with argument 1, "-1" plans the flagged items only and clears
// their flags; the commit of their orders flags what lies below them.
TEST_F(RequirementsTest, NetChangeRunsPlanTheFlaggedItemsOnly) {
  Make(MrpPlan());
  const std::vector<OAArgumentValue> alone{Bool(false), Bool(false), Bool(false)};  // not top-down
  auto netChange = [&] {
    const Run run = Start("REQ: Requirements Engine Service",
                          {Texts({"-1"}), Bool(true), orvane::args::Int(1), orvane::args::Int(0), alone[0], alone[1],
                           alone[2]});
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED);
  };
  netChange();  // nothing flagged: nothing planned, B's old order stays
  EXPECT_EQ(Orders(), (std::vector<Order>{{kItemB, Day(4), Day(4), 99, 1}}));
  EXPECT_EQ(ParameterValue(4809), QStringLiteral("0"));
  ASSERT_EQ(OARollback(trn), OA_OK);

  // A's demand on day 9 goes up to 18: A is flagged and replanned alone.
  SetNumber(trn, 71, "quantity", 18);
  Commit();
  ASSERT_EQ(Flags(), (std::pair<bool, bool>{true, false}));
  netChange();
  const Order a3{kItemA, Day(1), Day(3), 5, 1}, a9{kItemA, Day(7), Day(9), 18, 1};
  EXPECT_EQ(Orders(), (std::vector<Order>{{kItemB, Day(4), Day(4), 99, 1}, a3, a9}));
  EXPECT_EQ(Flags(), (std::pair<bool, bool>{false, false}));
  Commit();
  // A's new orders ask B for 10 on day 1 and 36 on day 7: B is flagged by that commit.
  EXPECT_EQ(Flags(), (std::pair<bool, bool>{false, true}));
  netChange();
  // B: 20 on hand - 10 = 10; 10 - 36 is below the safety stock 10: 36 net, a lot of 50 due day 7,
  // 3 working days back over the weekend: day 2.
  EXPECT_EQ(Orders(), (std::vector<Order>{a3, a9, {kItemB, Day(2), Day(7), 50, 1}}));
  EXPECT_EQ(ParameterValue(4809), QStringLiteral("1"));
  Commit();
  EXPECT_EQ(Flags(), (std::pair<bool, bool>{false, false}));
}

// A stop asked for while a level is being computed ends the run at once:
// the levels written stay, the current one is dropped with its items' old
// orders kept, and the run's figures are not written.
TEST_F(RequirementsTest, AStopEndsTheRunAndDropsTheLevelUnderWay) {
  Make(MrpPlan());
  int afterStop = 0;
  bool stopped = false;
  const auto previous = orvane::SetProgressObserver([&](const QString& text) {
    if (stopped) ++afterStop;
    // "processed,to process,level,levels,...": B's level computed, before its write.
    stopped = stopped || text.section(QLatin1Char(','), 2, 2) == QLatin1String("2");
    return stopped;
  });
  const OAHandle service = StartEngine({"-1"});
  const int32_t status = WaitEnd(service);
  orvane::SetProgressObserver(previous);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(afterStop, 0) << "the run goes on after the stop";
  EXPECT_EQ(status, OA_SERVICE_ENDED);
  EXPECT_EQ(std::string(static_cast<const char*>(OAGetLastCompletionText(service))), "Stopped.");
  EXPECT_EQ(Orders(), (std::vector<Order>{{kItemB, Day(4), Day(4), 99, 1}, kFullRun[0], kFullRun[1]}));
  EXPECT_EQ(ParameterValue(4797), QStringLiteral("(null)"));
}

// The run's writes keep the session's rights: a planner for whom one class
// the first level writes is read only (an access right of 2) has that
// level's write refused, error 1040 on that class, the run fails (2081), and
// the old purchase order of B (level 2) stays. The components' demand
// transactions are written after A's order; the supply transactions with
// it, so that no order is left without its supply transaction.
TEST_F(RequirementsTest, ARunWritesOnlyWhatTheSessionMayCreate) {
  int k = 0;
  for (const char* denied : {"BOSOStepDemandTransaction", "BOSupplyTransaction"}) {
    SCOPED_TRACE(denied);
    const QByteArray name = "req0" + QByteArray::number(++k);
    QByteArray plan = MrpPlan();
    plan += "BOAccessRight id=990 userP=2 code=\"" + QByteArray(denied) + "\" access=2\n";
    Make(plan, name.constData());
    const OAHandle planner = LogOn("planner", "p", name.constData());
    ASSERT_NE(planner, OA_NULL_HANDLE);
    trn = Keep(OAStartTransaction(OAGetRootTrn(planner), OA_TRN_READ_WRITE, "denied"), OAReleaseTransaction);
    const Run run = Engine({"-1"}, 1, 0);
    EXPECT_EQ(run.start, OA_OK);
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED);
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(trn, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(errors[0].code, OA_ACCESS_DENIED);
    EXPECT_EQ(errors[1].code, OA_SERVICE_FAILED);
    const OAString cls = OAGetClassName(planner, errors[0].classId);
    EXPECT_STREQ(cls ? static_cast<const char*>(cls) : "", denied);
    const std::vector<Order> orders = Orders();
    EXPECT_TRUE(std::any_of(orders.begin(), orders.end(), [](const Order& o) { return o.item == kItemB && o.quantity == 99; }));
    // Every planned order names its supply transaction, which names it back.
    const OAString fields[] = {"supplyingTransactionP", "supplyingTransactionP.orderP"};
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOPlannedSupplyOrder", fields, 2, "", OA_NULL_HANDLE), OAReleaseCursor);
    ASSERT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK) {
      EXPECT_GT(r.values[0].type == OA_TYPE_NULL ? -1 : r.values[0].value.asInt, 0) << "order " << r.recordId;
      EXPECT_EQ(r.values[1].type == OA_TYPE_NULL ? -1 : r.values[1].value.asInt, r.recordId);
    }
  }
}

// The low-level codes the run orders its levels by are written: A is a top
// item (1), B is A's component (1 + 1 = 2). The fixture loads no codes.
TEST_F(RequirementsTest, TheRunWritesEveryItemsLowLevelCode) {
  Make(MrpPlan());
  ASSERT_EQ(Engine({"-1"}, 1, 0).status, OA_SERVICE_COMPLETED);
  const OAString fields[] = {"lowLevelCode"};
  const OAHandle cursor = Keep(OACreateCursor(trn, "BOWarehouseItem", fields, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
  std::map<int32_t, int32_t> codes;
  OARecordValues r{};
  while (OAGetNextRecord(cursor, &r) == OA_OK) codes[r.recordId] = r.values[0].value.asInt;
  EXPECT_EQ(codes, (std::map<int32_t, int32_t>{{kItemA, 1}, {kItemB, 2}}));
}

// B's firm receipts: 40 due day 6 and 30 due day 8 (status 2), the old
// planned order gone. B: 20 on hand - 10 (day 1) = 10; day 7 needs 16, so
// 40 comes in (due day 6, a day before: kept), 10 + 40 - 16 = 34, the safety
// stock 10 leaves 24 in excess: decrease 40 to 16 (change -24); the 30 is
// never needed: cancel (change -30).
TEST_F(RequirementsTest, DecreaseAndCancelCarryTheReceiptsQuantityAndTheChange) {
  QByteArray plan = MrpPlan();
  plan += QStringLiteral("BOPurchaseOrder id=90 code=\"F1\" warehouseItemP=22 quantity=40 status=2 dueDate=%1 dueStartDate=%1\n"
                         "BOPurchaseOrder id=91 code=\"F2\" warehouseItemP=22 quantity=30 status=2 dueDate=%2 dueStartDate=%2\n")
              .arg(Day(6)).arg(Day(8)).toUtf8();
  Make(plan);
  ASSERT_EQ(Engine({"-1"}, 1, 0).status, OA_SERVICE_COMPLETED);
  const OAString fields[] = {"supplyOrderP", "action", "rcmQty", "modifyQty", "[BOQuantityChangeRcm].initialQty"};
  auto rows = [&](const char* cls, int count) {
    const OAHandle cursor = Keep(OACreateCursor(trn, cls, fields, count, "", OA_NULL_HANDLE), OAReleaseCursor);
    EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    std::vector<std::vector<double>> out;
    OARecordValues r{};
    while (OAGetNextRecord(cursor, &r) == OA_OK) {
      std::vector<double> row{double(r.values[0].value.asInt), double(r.values[1].value.asInt)};
      for (int i = 2; i < count; ++i) row.push_back(r.values[i].type == OA_TYPE_NULL ? -1 : r.values[i].value.asDouble);
      out.push_back(row);
    }
    return out;
  };
  EXPECT_EQ(rows("BOQuantityChangeRcm", 5), (std::vector<std::vector<double>>{{90, 4, 16, -24, 40}}));
  EXPECT_EQ(rows("BOCancelRcm", 4), (std::vector<std::vector<double>>{{91, 6, 0, -30}}));
}

// Planned purchase and distribution orders name the process they were made
// from, as the manufacturing orders do; purchases take its price (`cost`)
// and ship-from. C (23) is sent from B's warehouse item by DIST (37): its
// demand of 4 on day 9 gives a distribution order, and B's purchases come
// from BUY (33, price 7.5, ship-from supplier 14).
TEST_F(RequirementsTest, PlannedPurchaseAndDistributionOrdersNameTheirSourcing) {
  QByteArray plan = MrpPlan();
  plan.replace("BOPurchasingProcess id=33 code=\"BUY\" warehouseItemP=22 supplierP=13",
               "BOPurchasingProcess id=33 code=\"BUY\" warehouseItemP=22 supplierP=13 cost=7.5 supplierShipFromP=14");
  plan += QStringLiteral("BOSupplier id=14 code=\"DOCK\" type=2\n"
                         "BOWarehouse id=15 code=\"W2\" siteP=10\n"
                         "BOWarehouseSKUItem id=23 code=\"C\" itemP=20 siteP=10 warehouseP=15 defaultSourcingProcessP=37\n"
                         "BODistributionProcess id=37 code=\"DIST\" warehouseItemP=23 fromWarehouseItemP=22 supplyTime=86400\n"
                         "BOWarehouseDemandOrder id=72 code=\"D3\" warehouseItemP=23 quantity=4 dueDate=%1\n")
              .arg(Day(9)).toUtf8();
  Make(plan);
  ASSERT_EQ(Engine({"-1"}, 1, 0).status, OA_SERVICE_COMPLETED);
  {
    const OAString fields[] = {"sourcingProcessP", "purchasePrice", "supplierShipFromP", "supplierBuyFromP"};
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOPurchaseOrder", fields, 4, "", OA_NULL_HANDLE), OAReleaseCursor);
    OARecordValues r{};
    int count = 0;
    while (OAGetNextRecord(cursor, &r) == OA_OK) {
      ++count;
      EXPECT_EQ(r.values[0].value.asInt, 33);
      EXPECT_EQ(r.values[1].value.asDouble, 7.5);
      EXPECT_EQ(r.values[2].value.asInt, 14);
      EXPECT_EQ(r.values[3].value.asInt, 13);
    }
    EXPECT_EQ(count, 1);
  }
  const OAString fields[] = {"sourcingProcessP", "warehouseItemDistributionOriginP", "quantity"};
  const OAHandle cursor = Keep(OACreateCursor(trn, "BODistributionOrder", fields, 3, "", OA_NULL_HANDLE), OAReleaseCursor);
  OARecordValues r{};
  ASSERT_EQ(OAGetNextRecord(cursor, &r), OA_OK);
  EXPECT_EQ(r.values[0].value.asInt, 37);
  EXPECT_EQ(r.values[1].value.asInt, kItemB);
  EXPECT_EQ(r.values[2].value.asDouble, 4.0);
  EXPECT_NE(OAGetNextRecord(cursor, &r), OA_OK);
}

// Order sizing read from the item and its process (MAKE, 30), on A; B as in
// the full run. B's orders due day 1 start day -4: at day 0, late.
//   item minimum 60: day 3 nets 5 -> 60, covering day 9; B needs 120 on day 1: 150.
//   process 1.7E308 ("item specific"): the item's 60.
//   process minimum 6 over the item's 60: day 3 5 -> 6, day 9 7; B 12 on day 1 -> 50, 14 on day 7 (44 left).
//   item maximum 4: 4 + 1 on day 3, 4 + 4 on day 9; B as in the full run.
//   process increment 3: 6, then 9; B 12 on day 1 -> 50.
//   item method 3, horizon 7 days: day 3 takes in day 9: 13; B 26 on day 1 -> 50.
//   process method 1 (lot for lot) over the item's method 3: the full run.
//   process method 3 without a horizon: the item's 7 days (its own method 1).
//   item method 2, bucket series G2 with [day 0, day 14): 13.
//   process method 2 with its own weekly series, the item's G2: 5 and 8 apart.
TEST_F(RequirementsTest, TheRunSizesOrdersByTheItemsAndTheProcessesOrderSizing) {
  const Order a60{kItemA, Day(1), Day(3), 60, 1}, b150{kItemB, Day(0), Day(1), 150, 1}, b50{kItemB, Day(0), Day(1), 50, 1};
  const Order a13{kItemA, Day(1), Day(3), 13, 1};
  struct Case {
    const char* name;
    const char* item;     // fields added to A
    const char* process;  // fields added to MAKE
    std::vector<Order> orders;
  };
  const Case cases[] = {
      {"item minimum", "minOrderQuantity=60", "", {a60, b150}},
      {"process item specific", "minOrderQuantity=60", "minOrderQuantity=1.7E308", {a60, b150}},
      {"process minimum", "minOrderQuantity=60", "minOrderQuantity=6",
       {{kItemA, Day(1), Day(3), 6, 1}, {kItemA, Day(7), Day(9), 7, 1}, b50}},
      {"item maximum", "maxOrderQuantity=4", "",
       {{kItemA, Day(1), Day(3), 4, 1}, {kItemA, Day(1), Day(3), 1, 1}, {kItemA, Day(7), Day(9), 4, 1},
        {kItemA, Day(7), Day(9), 4, 1}, kFullRun[2]}},
      {"process increment", "orderQuantityIncrement=2", "orderQuantityIncrement=3",
       {{kItemA, Day(1), Day(3), 6, 1}, {kItemA, Day(7), Day(9), 9, 1}, b50}},
      {"item horizon", "orderQuantityMethod=3 orderGroupingHorizon=604800", "", {a13, b50}},
      {"process lot for lot", "orderQuantityMethod=3 orderGroupingHorizon=604800", "orderQuantityMethod=1", kFullRun},
      {"process horizon from the item", "orderGroupingHorizon=604800", "orderQuantityMethod=3", {a13, b50}},
      {"item bucket series", "orderQuantityMethod=2 orderGroupingBucketTypeP=91", "", {a13, b50}},
      {"process bucket series", "orderQuantityMethod=2 orderGroupingBucketTypeP=91",
       "orderQuantityMethod=2 orderGroupingBucketTypeP=92", kFullRun},
  };
  int made = 0;
  for (const Case& c : cases) {
    QByteArray plan = MrpPlan();
    plan.replace("BOWarehouseSKUItem id=21 code=\"A\"", QByteArray("BOWarehouseSKUItem id=21 code=\"A\" ") + c.item);
    plan.replace("BOManufacturingProcess id=30 code=\"MAKE\"", QByteArray("BOManufacturingProcess id=30 code=\"MAKE\" ") + c.process);
    plan += QStringLiteral("BOBucketType id=91 code=\"G2\"\nBOBucketType id=92 code=\"G1\"\n"
                           "BOBucketPeriod id=93 bucketTypeP=91 startDate=%1 endDate=%2\n"
                           "BOBucketPeriod id=94 bucketTypeP=92 startDate=%1 endDate=%3\n"
                           "BOBucketPeriod id=95 bucketTypeP=92 startDate=%3 endDate=%2\n")
                .arg(Day(0)).arg(Day(14)).arg(Day(7)).toUtf8();
    Make(plan, ("size" + std::to_string(++made)).c_str());
    ASSERT_EQ(Engine({"-1"}, 1, 0).status, OA_SERVICE_COMPLETED) << c.name;
    EXPECT_EQ(Orders(), c.orders) << c.name;
  }
}

// The old planned orders are dropped under the right to remove them, not
// the right to change them: a planner who may change purchase orders but not
// remove them has the run refused (1040 on the class, 2081) and the old order
// of B stays; one who may remove them but not change them gets the full run
// (the new orders are made with their supply transactions, not changed after).
TEST_F(RequirementsTest, OldOrdersGoUnderTheRightToRemoveThem) {
  struct Case {
    const char* name;
    int32_t deniedOperation;  // the SYSOper row the second privilege denies
    bool refused;
  };
  const Case cases[] = {{"reqdel", 933, true}, {"reqset", 931, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray plan = MrpPlan();
    plan += R"(SYSClass id=901 name="SYSOper" clsGroup=663
SYSClass id=902 name="SYSUser" clsGroup=663
SYSClass id=903 name="SYSClass" clsGroup=663
SYSClass id=904 name="BOPurchaseOrder" clsGroup=663
SYSOper id=930 name="Get" clsGroup=660
SYSOper id=931 name="Set" clsGroup=660
SYSOper id=932 name="Add" clsGroup=660
SYSOper id=933 name="Del" clsGroup=660
SYSOperArg id=940 name="Operation" operP=930 classP=901
SYSOperArg id=941 name="User" operP=930 classP=902
SYSOperArg id=942 name="Class" operP=930 classP=903
SYSPrivilege id=950 name="The planner does all" allow=true ownerP=1
SYSPrivArg id=960 privP=950 operArgP=941 domainP=2
SYSPrivilege id=951 name="But not this to purchase orders" allow=false ownerP=1
SYSPrivArg id=962 privP=951 operArgP=941 domainP=2
SYSPrivArg id=963 privP=951 operArgP=942 domainP=904
)";
    plan += "SYSPrivArg id=961 privP=951 operArgP=940 domainP=" + QByteArray::number(c.deniedOperation) + "\n";
    Make(plan, c.name);
    const OAHandle planner = LogOn("planner", "p", c.name);
    ASSERT_NE(planner, OA_NULL_HANDLE);
    trn = Keep(OAStartTransaction(OAGetRootTrn(planner), OA_TRN_READ_WRITE, "rights"), OAReleaseTransaction);
    const Run run = Engine({"-1"}, 1, 0);
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED);
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(trn, &count);
    std::vector<std::pair<int32_t, std::string>> got;
    for (int32_t i = 0; i < count; ++i) {
      const OAString cls = errors[i].classId > 0 ? OAGetClassName(planner, errors[i].classId) : nullptr;
      got.emplace_back(errors[i].code, cls ? static_cast<const char*>(cls) : "");
    }
    if (c.refused) {
      EXPECT_EQ(got, (std::vector<std::pair<int32_t, std::string>>{{OA_ACCESS_DENIED, "BOPurchaseOrder"},
                                                                    {OA_SERVICE_FAILED, ""}}));
      const std::vector<Order> orders = Orders();
      EXPECT_TRUE(std::any_of(orders.begin(), orders.end(), [](const Order& o) { return o.item == kItemB && o.quantity == 99; }));
    } else {
      EXPECT_TRUE(got.empty()) << got.size() << " errors, the first " << (got.empty() ? 0 : got[0].first);
      EXPECT_EQ(Orders(), kFullRun);
    }
  }
}

}  // namespace requirements_test

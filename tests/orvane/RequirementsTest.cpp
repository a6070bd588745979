// The requirements services on small plans whose answers are worked out by
// hand beside each table.

#include <QtCore/QVariant>

#include <map>
#include <thread>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"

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

class RequirementsTest : public OrvaneFixture {
 protected:
  void Make(const char* plan) {
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("req01"),
        WriteFile(QStringLiteral("req.txt"), plan), {{QStringLiteral("admin"), QStringLiteral("a")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "req01");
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

  OAHandle admin = OA_NULL_HANDLE;
  OAHandle trn = OA_NULL_HANDLE;

 private:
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
  for (int32_t other : {23, 50, 999}) {  // a warehouse, an item, nothing
    const Run run = Start("REQ: Selection Service", {List({kB1, other})});
    EXPECT_EQ(run.start, 2080) << other;
    EXPECT_EQ(ErrorCodes(), std::vector<int32_t>{2080}) << other;
  }
  const OAString fields[] = {"id"};
  EXPECT_TRUE(Refs(OACreateCursor(trn, "BOREQSelectionService", fields, 1, "", OA_NULL_HANDLE)).empty());
}

}  // namespace requirements_test

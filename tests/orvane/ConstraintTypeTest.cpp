// The business rule that sets the constraint type of production resources, on
// a small plan worked out by hand.
//
// Sites S (10) and T (11); production resources A (20, constrained) and B (21,
// unconstrained) at S, C (22, constrained) at T; the storage resource D (30,
// constrained) at S's warehouse W (12), which the rule leaves alone.

#include <thread>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"

namespace constraint_type_test {

using orvane::args::Int;

constexpr const char* kRule = "BR: Set all constraint";

class ConstraintTypeTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("constraint01"),
        WriteFile(QStringLiteral("constraint01.txt"), R"(SYSUser id=1 name="admin" isAdmin=true
BOSite id=10 code="S"
BOSite id=11 code="T"
BOWarehouse id=12 code="W" siteP=10
BOProductionResource id=20 code="A" siteP=10 constraintType=1
BOProductionResource id=21 code="B" siteP=10 constraintType=2
BOProductionResource id=22 code="C" siteP=11 constraintType=1
BOStorageResource id=30 code="D" toWarehouseP=12 constraintType=1
)"),
        {{QStringLiteral("admin"), QStringLiteral("a")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "constraint01");
    ASSERT_NE(admin, OA_NULL_HANDLE);
  }
  OAHandle NewTransaction() {
    return Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "constraint"), OAReleaseTransaction);
  }
  struct Run {
    int32_t start = 0, status = 0, value = -1;
  };
  Run Start(OAHandle in, std::vector<OAArgumentValue> args) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(in, kRule, &service), OA_OK);
    Keep(service, OAReleaseService);
    Run run;
    run.start = OAStartService(service, args.data(), int32_t(args.size()));
    while ((run.status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    if (const OAField* v = OAGetServiceReturnValue(service); v && run.status == OA_SERVICE_COMPLETED) run.value = v->value.asInt;
    return run;
  }
  // The constraint types of A, B, C and D as the transaction sees them.
  std::vector<int32_t> Types(OAHandle in) {
    std::vector<int32_t> types;
    for (int32_t id : {20, 21, 22, 30}) {
      const OAHandle object = Keep(OAGetObject(in, id), OAReleaseObject);
      const OAField* values = nullptr;
      const OAString name = "constraintType";
      types.push_back(object && OAGetValues(object, &name, 1, &values) == OA_OK && values ? values[0].value.asInt : -99);
    }
    return types;
  }
  std::vector<int32_t> ErrorCodes(OAHandle in) {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(in, &count);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(errors[i].code);
    return out;
  }
  OAHandle admin = OA_NULL_HANDLE;
};

TEST_F(ConstraintTypeTest, SetsTheTypeOfOneSiteOrOfEverySiteInTheCallersTransaction) {
  const OAHandle trn = NewTransaction();
  struct Step {
    int64_t site;
    int32_t type, count;
    std::vector<int32_t> types;  // A, B, C, D after the step
  };
  const Step steps[] = {{10, 3, 2, {3, 3, 1, 1}}, {OA_INVALID_RECORD_ID, 2, 3, {2, 2, 2, 1}}};
  for (const Step& step : steps) {
    const Run run = Start(trn, {Int(int32_t(step.site)), Int(step.type)});
    EXPECT_EQ(run.start, OA_OK);
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED);
    EXPECT_EQ(run.value, step.count);
    EXPECT_EQ(Types(trn), step.types) << step.site;
  }
  // Nothing outside the transaction, and nothing left after its rollback.
  EXPECT_EQ(Types(OAGetRootTrn(admin)), (std::vector<int32_t>{1, 2, 1, 1}));
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Types(trn), (std::vector<int32_t>{1, 2, 1, 1}));
}

TEST_F(ConstraintTypeTest, AnUnknownSiteOrTypeIsRefusedAndChangesNothing) {
  struct Case {
    int64_t site;
    int32_t type, reason;
  };
  const Case cases[] = {{12, 1, 4570}, {999, 1, 4570}, {10, 0, 4571}, {OA_INVALID_RECORD_ID, 4, 4571}};
  for (const Case& c : cases) {
    const OAHandle trn = NewTransaction();
    EXPECT_EQ(Start(trn, {Int(int32_t(c.site)), Int(c.type)}).start, 2080) << c.site << " " << c.type;
    EXPECT_EQ(ErrorCodes(trn), (std::vector<int32_t>{c.reason, 2080}));
    EXPECT_EQ(Types(trn), (std::vector<int32_t>{1, 2, 1, 1}));
  }
  // A read-only transaction takes no changes.
  const OAHandle readOnly = Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_ONLY, "ro"), OAReleaseTransaction);
  EXPECT_EQ(Start(readOnly, {Int(10), Int(3)}).start, OA_READ_ONLY_GRANTED);
}

}  // namespace constraint_type_test

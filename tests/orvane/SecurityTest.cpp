// Privileges decide what each user may do with classes and fields: the class
// and field accesses they answer, the reads and writes the server refuses,
// and passwords that are written but never read.

#include <QtCore/QByteArray>
#include <functional>

#include "tests/orvane/OrvaneFixture.h"

namespace {

// Users in groups (ann in Buyers in Staff, bob in Staff, cy in Readers, dee
// in none), the domain entries the privileges name, and the privileges:
// 200 Staff reads; 201 Readers read; 202 Staff writes all but items
// ("different"); 203, an exception of 202: Buyers write no sites; 204 Buyers
// read no standard costs; 205 bob reads no items (deny wins over 200); 206
// Staff writes items in scenarios (a kind); 207 nobody removes warehouses,
// with 208, its exception: bob does; 209 bob reads no SKU items; 210 Buyers
// give no standard cost when they make an object.
const char* const kSecuredPlan = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="ann" defaultAccess=1
BOUser id=3 name="bob" defaultAccess=1
BOUser id=4 name="cy" defaultAccess=1
BOUser id=5 name="dee" defaultAccess=1
SYSClass id=101 name="SYSOper" clsGroup=663
SYSClass id=102 name="SYSUser" clsGroup=663
SYSClass id=103 name="SYSClass" clsGroup=663
SYSClass id=104 name="SYSMember" clsGroup=663
SYSClass id=105 name="SYSTrnKind" clsGroup=663
SYSClass id=110 name="BOSite" clsGroup=663
SYSClass id=111 name="BOItem" clsGroup=663
SYSClass id=112 name="BOWarehouseItem" clsGroup=663
SYSClass id=113 name="BOWarehouseSKUItem" clsGroup=663
SYSClass id=114 name="BOWarehouse" clsGroup=663
SYSMember id=120 name="standardCost" classP=112 clsGroup=664
SYSOper id=130 name="Get" clsGroup=660
SYSOper id=131 name="Set" clsGroup=660
SYSOper id=132 name="Add" clsGroup=660
SYSOper id=133 name="Del" clsGroup=660
SYSOperArg id=140 name="Operation" operP=130 classP=101
SYSOperArg id=141 name="User" operP=130 classP=102
SYSOperArg id=142 name="Class" operP=130 classP=103
SYSOperArg id=143 name="Member" operP=130 classP=104
SYSOperArg id=144 name="Kind" operP=130 classP=105
SYSDomainGroup id=150 name="Read" clsGroup=660 classP=101
SYSDomainGroup id=151 name="Write" clsGroup=660 classP=101
SYSDomainBelongsTo id=301 groupP=150 domainP=130
SYSDomainBelongsTo id=302 groupP=151 domainP=131
SYSDomainBelongsTo id=303 groupP=151 domainP=132
SYSDomainBelongsTo id=304 groupP=151 domainP=133
SYSTrnKind id=160 name="Actual Plan" clsGroup=665
SYSTrnKind id=161 name="Scenario" clsGroup=665
SYSDomainGroup id=170 name="Staff" clsGroup=662 classP=102
SYSDomainGroup id=171 name="Buyers" clsGroup=662 classP=102
SYSDomainGroup id=172 name="Readers" clsGroup=662 classP=102
SYSDomainBelongsTo id=305 groupP=170 domainP=171
SYSDomainBelongsTo id=306 groupP=171 domainP=2
SYSDomainBelongsTo id=307 groupP=170 domainP=3
SYSDomainBelongsTo id=308 groupP=172 domainP=4
SYSPrivilege id=200 name="Staff reads" allow=true ownerP=1
SYSPrivArg id=309 privP=200 operArgP=140 domainP=150
SYSPrivArg id=310 privP=200 operArgP=141 domainP=170
SYSPrivilege id=201 name="Readers read" allow=true ownerP=1
SYSPrivArg id=311 privP=201 operArgP=140 domainP=150
SYSPrivArg id=312 privP=201 operArgP=141 domainP=172
SYSPrivilege id=202 name="Staff writes all but items" allow=true ownerP=1
SYSPrivArg id=313 privP=202 operArgP=140 domainP=151
SYSPrivArg id=314 privP=202 operArgP=141 domainP=170
SYSPrivArg id=315 privP=202 operArgP=142 domainP=111 isEQ=false
SYSPrivilege id=203 name="Buyers write no sites" allow=false ownerP=1 exceptionOfP=202
SYSPrivArg id=316 privP=203 operArgP=140 domainP=151
SYSPrivArg id=317 privP=203 operArgP=141 domainP=171
SYSPrivArg id=318 privP=203 operArgP=142 domainP=110
SYSPrivilege id=204 name="Buyers read no costs" allow=false ownerP=1
SYSPrivArg id=319 privP=204 operArgP=140 domainP=130
SYSPrivArg id=320 privP=204 operArgP=141 domainP=171
SYSPrivArg id=321 privP=204 operArgP=143 domainP=120
SYSPrivilege id=205 name="Bob reads no items" allow=false ownerP=1
SYSPrivArg id=322 privP=205 operArgP=140 domainP=150
SYSPrivArg id=323 privP=205 operArgP=141 domainP=3
SYSPrivArg id=324 privP=205 operArgP=142 domainP=111
SYSPrivilege id=206 name="Staff writes items in scenarios" allow=true ownerP=1
SYSPrivArg id=325 privP=206 operArgP=140 domainP=151
SYSPrivArg id=326 privP=206 operArgP=141 domainP=170
SYSPrivArg id=327 privP=206 operArgP=142 domainP=111
SYSPrivArg id=328 privP=206 operArgP=144 domainP=161
SYSPrivilege id=207 name="Nobody removes warehouses" allow=false ownerP=1
SYSPrivArg id=329 privP=207 operArgP=140 domainP=133
SYSPrivArg id=330 privP=207 operArgP=142 domainP=114
SYSPrivilege id=208 name="Bob does" allow=true ownerP=1 exceptionOfP=207
SYSPrivArg id=331 privP=208 operArgP=140 domainP=133
SYSPrivArg id=332 privP=208 operArgP=141 domainP=3
SYSPrivArg id=333 privP=208 operArgP=142 domainP=114
SYSPrivilege id=209 name="Bob reads no SKU items" allow=false ownerP=1
SYSPrivArg id=334 privP=209 operArgP=140 domainP=150
SYSPrivArg id=335 privP=209 operArgP=141 domainP=3
SYSPrivArg id=336 privP=209 operArgP=142 domainP=113
SYSPrivilege id=210 name="Buyers give no costs at creation" allow=false ownerP=1
SYSPrivArg id=337 privP=210 operArgP=140 domainP=132
SYSPrivArg id=338 privP=210 operArgP=141 domainP=171
SYSPrivArg id=339 privP=210 operArgP=143 domainP=120
BOSite id=21 code="North"
BOSite id=22 code="South"
BOWarehouse id=30 code="N-1" siteP=21
BOWarehouse id=31 code="N-2" siteP=21
BOItem id=40 code="Bolt"
BOWarehouseSKUItem id=50 code="Bolt@N-1" itemP=40 siteP=21 warehouseP=30 standardCost=1.25
BOWarehouseItem id=51 code="Loose" standardCost=2.5
)";

// Record ids of ann and bob in kSecuredPlan. The plan's own rows name them by the same numbers,
// for example domainP=3 in bob's privileges, so renumbering a user means changing both places.
constexpr int32_t kAnn = 2, kBob = 3;

// GoogleTest makes a new fixture object for each test and runs SetUp before it, so the plan is
// loaded again every time and what one test commits is not meant to reach the next.
class SecurityTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, before the plan's file is written and the server is asked for a
    // database.
    OrvaneFixture::SetUp();
    QString error;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a database
    // that was not made. Every user of the plan gets the password "pw", which is the default
    // argument of User; the two must stay the same.
    ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                  QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("secured"),
                  WriteFile(QStringLiteral("secured.txt"), kSecuredPlan),
                  {{QStringLiteral("admin"), QStringLiteral("pw")},
                   {QStringLiteral("ann"), QStringLiteral("pw")},
                   {QStringLiteral("bob"), QStringLiteral("pw")},
                   {QStringLiteral("cy"), QStringLiteral("pw")},
                   {QStringLiteral("dee"), QStringLiteral("pw")}},
                  &error),
              0)
        << error.toStdString();
  }
  // Logs on to the database made in SetUp. The check is EXPECT because ASSERT cannot be used in a
  // function that returns a value: after a failed logon the test goes on with a null handle. Tests
  // that want a logon refused call LogOn directly, since this method would report the refusal as a
  // failure.
  OAHandle User(const char* name, const char* password = "pw") {
    const OAHandle session = LogOn(name, password, "secured");
    EXPECT_NE(session, OA_NULL_HANDLE) << name << ": " << OAGetLastSessionError();
    return session;
  }
  // Starts a read and write transaction under the session's root transaction and hands its release
  // function to Keep. Whether the start was granted is not checked here; callers for whom it
  // matters ask OAGetStartTransactionError, and nothing is stored until they commit.
  OAHandle Edit(OAHandle session) {
    return Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
  }
  // The field's access as OAGetFields answers it; -1 when it is not listed.
  static int32_t FieldAccess(OAHandle session, const char* cls, const char* field, bool actualPlan) {
    int32_t count = 0;
    // ovapiTrue asks for inherited fields as well. The row about standardCost of
    // BOWarehouseSKUItem needs this, because the plan enters that member for BOWarehouseItem, the
    // class above.
    const OAFieldDescription* fields = OAGetFields(session, cls, ovapiTrue, &count);
    for (int32_t i = 0; i < count; ++i)
      if (Text(fields[i].name) == QLatin1StringView(field))
        return actualPlan ? fields[i].accessRoot : fields[i].accessVersion;
    // No row expects -1, so a field missing from the list fails the comparison instead of passing
    // as some access.
    return -1;
  }
  // The ids a cursor over the class finds, and its status.
  static std::vector<int32_t> Ids(OAHandle trn, const char* cls) {
    // A cursor needs some column, so "cls" is fetched, but the ids come from the cursor's current
    // record. No sort is given, while callers compare the result with lists in ascending order of
    // id, such as {50, 51}.
    const OAString names[] = {"cls"};
    const OAHandle cursor = OACreateCursor(trn, cls, names, 1, "", OA_NULL_HANDLE);
    std::vector<int32_t> ids;
    for (int32_t s = OAGotoFirst(cursor); s == OA_OK; s = OAGotoNext(cursor)) ids.push_back(OAGetCurrentRecordID(cursor));
    // The ids are already copied into the vector, so the cursor can be released here and need not
    // last until the end of the test.
    OAReleaseCursor(cursor);
    return ids;
  }
  // Builds a string field for OASetValues and OACreateObject. It stores the two pointers and not
  // the characters, so both texts must outlive the call that uses the result; the literals passed
  // in this test do. The braces zero whatever is not set here.
  static OAFieldEx TextValue(const char* name, const char* text) {
    OAFieldEx f{};
    f.name = name;
    f.field.type = OA_TYPE_STRING;
    f.field.value.asString = text;
    return f;
  }
  // Writes one text field of one object and returns the status of OASetValues, so a caller can
  // expect a refusal as well as a success. The change stays in the transaction until the caller
  // commits or rolls back.
  int32_t SetText(OAHandle trn, int32_t id, const char* field, const char* text) {
    const OAFieldEx value = TextValue(field, text);
    return OASetValues(Keep(OAGetObject(trn, id), OAReleaseObject), &value, 1);
  }
};

// Each row: who asks, of which class (and field), in the actual plan or in
// scenarios, and the access the privileges give.
TEST_F(SecurityTest, PrivilegesDecideClassAndFieldAccess) {
  // One question and its answer. The text in why is put into the trace, so a failure names the row
  // it came from.
  struct Case {
    const char* why;
    const char* user;
    const char* cls;
    const char* field;  // none: the class itself
    // True asks for the access in the actual plan (the Root answers), false for that in scenarios
    // (the Version answers).
    bool actualPlan;
    // As the rows use them, 1 means read and write, 0 read only and 3 no access at all.
    int32_t access;
  };
  // Two rows traced. ann and BOItem: 200 lets her read through Buyers in Staff, 202 leaves class
  // 111 out by isEQ=false, and 206 needs kind 161, so the actual plan answers 0 and scenarios
  // answer 1. ann and BOWarehouse: 202 allows Set, Add and Del, but 207 denies Del to everybody,
  // and one denied write is enough for 0; for bob the exception 208 lifts that denial and the
  // answer is 1.
  const Case cases[] = {
      {"a group in a group: reads through Buyers in Staff, writes", "ann", "BOWarehouseItem", nullptr, true, 1},
      {"an exception overrides its parent: no site writes for Buyers", "ann", "BOSite", nullptr, true, 0},
      {"without the exception the parent holds", "bob", "BOSite", nullptr, true, 1},
      {"'different': every class but items is written", "ann", "BOItem", nullptr, true, 0},
      {"a kind-only privilege: items are written in scenarios", "ann", "BOItem", nullptr, false, 1},
      {"deny wins over an allow", "bob", "BOItem", nullptr, true, 3},
      {"deny wins in scenarios too", "bob", "BOItem", nullptr, false, 3},
      {"a denied removal makes the class read only", "ann", "BOWarehouse", nullptr, true, 0},
      {"an allowing exception overrides a deny", "bob", "BOWarehouse", nullptr, true, 1},
      {"a subclass denied by name", "bob", "BOWarehouseSKUItem", nullptr, true, 3},
      {"only read", "cy", "BOSite", nullptr, true, 0},
      {"no privilege matches", "dee", "BOSite", nullptr, true, 3},
      {"no privilege matches in scenarios", "dee", "BOItem", nullptr, false, 3},
      {"administrators are not limited", "admin", "BOItem", nullptr, true, 1},
      {"a member denied", "ann", "BOWarehouseItem", "standardCost", true, 3},
      {"a member denied in scenarios", "ann", "BOWarehouseItem", "standardCost", false, 3},
      {"an inherited member denied", "ann", "BOWarehouseSKUItem", "standardCost", true, 3},
      {"another member of the class", "ann", "BOWarehouseItem", "code", true, 1},
      {"the member for another user", "bob", "BOWarehouseItem", "standardCost", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each row logs on anew, so no answer can depend on the session of the row before.
    const OAHandle session = User(c.user);
    if (!c.field)
      EXPECT_EQ(c.actualPlan ? OAGetClassRootAccess(session, c.cls) : OAGetClassVersionAccess(session, c.cls),
                c.access);
    else
      EXPECT_EQ(FieldAccess(session, c.cls, c.field, c.actualPlan), c.access);
  }
}

// A user the privileges let only read starts read only; no privilege at all
// (a user in no group) is the same.
TEST_F(SecurityTest, AUserAllowedNoWriteStartsReadOnly) {
  // cy gets Get from 201 and nothing else. dee is reached by 207, which has no user argument, but
  // that privilege only denies, so no allow applies to her.
  for (const char* user : {"cy", "dee"}) {
    SCOPED_TRACE(user);
    const OAHandle session = User(user);
    // The start does not fail outright: the transaction exists and tells through its start error
    // that only reading was granted.
    EXPECT_EQ(OAGetStartTransactionError(Edit(session)), OA_READ_ONLY_GRANTED);
  }
  // The counterpart: ann has writes from 202, so the same call starts without any restriction.
  EXPECT_EQ(OAGetStartTransactionError(Edit(User("ann"))), OA_OK);
  // Answers of services (never stored) are made and read whatever the privileges say.
  const OAHandle dee = Edit(User("dee"));
  int32_t answer = 0;
  // A transaction of dee starts read only, as the loop above shows, and still this creation must
  // answer OA_OK. The object is then read back in the same transaction, though no privilege gives
  // dee a read.
  ASSERT_EQ(OACreateObject(dee, "BOREQSelectionService", nullptr, 0, &answer), OA_OK);
  EXPECT_NE(Keep(OAGetObject(dee, answer), OAReleaseObject), OA_NULL_HANDLE);
  EXPECT_EQ(Ids(OAGetRootTrn(User("cy")), "BOSite"), (std::vector<int32_t>{21, 22})) << "the reader reads";
}

// Writes the privileges deny are refused with the error recorded; those they
// allow go through.
TEST_F(SecurityTest, DeniedWritesAreRefusedWithTheirError) {
  // One attempted write and the status it must give. The same status also decides below whether an
  // error must have been recorded.
  struct Case {
    const char* why;
    const char* user;
    // Not used to do the write, which names its class itself; it is the class that the recorded
    // error must point to.
    const char* cls;
    // The write is kept as a function because its transaction belongs to the row's user and is
    // started only inside the loop.
    std::function<int32_t(OAHandle trn)> write;
    int32_t status;
  };
  // Object 31 is the warehouse bob removes because nothing in the plan refers to it, while item 50
  // refers to warehouse 30, and a removal can be refused for such a reference, as the test of the
  // commit shows with privilege 205.
  const Case cases[] = {
      {"a write of a site by a buyer", "ann", "BOSite",
       [this](OAHandle trn) { return SetText(trn, 22, "code", "West"); }, OA_ACCESS_DENIED},
      {"a removal of a site by a buyer", "ann", "BOSite",
       [this](OAHandle trn) { return OADestroyObject(Keep(OAGetObject(trn, 22), OAReleaseObject)); },
       OA_ACCESS_DENIED},
      {"an item made in the actual plan", "ann", "BOItem",
       [](OAHandle trn) {
         // 202 does not cover items and 206 covers them in scenarios alone, so ann has no Add for
         // this class here.
         const OAFieldEx code = TextValue("code", "Nut");
         int32_t id = 0;
         return OACreateObject(trn, "BOItem", &code, 1, &id);
       },
       OA_ACCESS_DENIED},
      {"an item written through a batch", "ann", "BOItem",
       [this](OAHandle trn) {
         // The values below follow the order of these names. Since "id" is among them and 40 is
         // the Bolt of the plan, the batch writes over an existing item.
         const OAString names[] = {"id", "code"};
         const OAHandle batch = Keep(OABatchPrepare(trn, "BOItem", names, 2), OAReleaseBatch);
         OAField values[2] = {};
         values[0].type = OA_TYPE_RECORD_ID;
         values[0].value.asInt = 40;
         values[1].type = OA_TYPE_STRING;
         values[1].value.asString = "Nut";
         // Putting the record into the batch succeeds even for ann; the refusal is expected from
         // the save, whose status the row returns.
         EXPECT_EQ(OABatchNewObject(batch, values, 2, 1), 0);
         return OABatchSaveRecords(batch, nullptr);
       },
       OA_ACCESS_DENIED},
      {"every warehouse removed by one who may not", "ann", "BOWarehouse",
       [](OAHandle trn) {
         // The null handle stands where a condition could be, so the call takes in every
         // warehouse. 207 denies Del to ann, and its exception 208 names bob alone.
         int32_t count = 0;
         return OADestroyAll(trn, "BOWarehouse", OA_NULL_HANDLE, &count);
       },
       OA_ACCESS_DENIED},
      {"a warehouse removed by the exception's user", "bob", "BOWarehouse",
       [this](OAHandle trn) { return OADestroyObject(Keep(OAGetObject(trn, 31), OAReleaseObject)); },
       OA_OK},
      {"a site written by staff", "bob", "BOSite",
       [this](OAHandle trn) { return SetText(trn, 22, "code", "West"); }, OA_OK},
      {"a field made with a value by one who may not give it", "ann", "BOWarehouseItem",
       [](OAHandle trn) {
         // 210 denies Add on member 120 to Buyers. One such value refuses the whole creation,
         // although ann may make objects of this class, as the next row shows.
         OAFieldEx values[2] = {TextValue("code", "Cost"), {}};
         values[1].name = "standardCost";
         values[1].field.type = OA_TYPE_CURRENCY;
         values[1].field.value.asDouble = 3;
         int32_t id = 0;
         return OACreateObject(trn, "BOWarehouseItem", values, 2, &id);
       },
       OA_ACCESS_DENIED},
      {"the same object made without that field", "ann", "BOWarehouseItem",
       [](OAHandle trn) {
         // Without standardCost no denied member is touched, so the Add that 202 gives is enough.
         const OAFieldEx code = TextValue("code", "No cost");
         int32_t id = 0;
         return OACreateObject(trn, "BOWarehouseItem", &code, 1, &id);
       },
       OA_OK},
      {"a hidden field written where writes are allowed", "ann", "BOWarehouseItem",
       [this](OAHandle trn) {
         // Reading and writing a member are decided apart: 204 denies ann the Get and 210 the Add,
         // but no privilege denies the Set, so changing the cost of an existing object goes
         // through even though she cannot see it.
         OAFieldEx cost{};
         cost.name = "standardCost";
         cost.field.type = OA_TYPE_CURRENCY;
         cost.field.value.asDouble = 3;
         return OASetValues(Keep(OAGetObject(trn, 51), OAReleaseObject), &cost, 1);
       },
       OA_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const OAHandle session = User(c.user);
    const OAHandle trn = Edit(session);
    // Every user in the table may write something, so the start must be granted in full; otherwise
    // the status below could come from the transaction and not from the write.
    ASSERT_EQ(OAGetStartTransactionError(trn), OA_OK);
    EXPECT_EQ(c.write(trn), c.status);
    int32_t count = 0;
    // Asked before the rollback, while the transaction that recorded the errors is still open.
    const OAError* errors = OAGetLastErrors(trn, &count);
    if (c.status == OA_ACCESS_DENIED) {
      // A fatal check, because errors[0] may be read only when there is at least one error.
      ASSERT_GT(count, 0);
      EXPECT_EQ(errors[0].code, OA_ACCESS_DENIED);
      EXPECT_EQ(errors[0].classId, OAGetClassID(session, c.cls));
    } else {
      // An allowed write must leave no error behind, not merely return OA_OK.
      EXPECT_EQ(count, 0);
    }
    // Undoes the writes that went through, such as site 22 renamed "West", so that each row starts
    // from the plan as it was loaded.
    OARollback(trn);
  }
}

// Objects of a class the user may not read are not found, whether asked by
// id or through a cursor over a class above it.
TEST_F(SecurityTest, ObjectsOfAClassWithoutGetAreNotFound) {
  const OAHandle bob = OAGetRootTrn(User("bob"));
  // 205 denies bob the items, so 40 cannot be had; the SKU item 50 is kept from him by 209. Both
  // must look like missing objects, not like an access error.
  EXPECT_EQ(OAGetObject(bob, 40), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetObject(bob, 50), OA_NULL_HANDLE);
  EXPECT_TRUE(Ids(bob, "BOItem").empty());
  // bob may read BOWarehouseItem itself through 200. The cursor takes in the subclass too, but 209
  // drops record 50 and leaves 51.
  EXPECT_EQ(Ids(bob, "BOWarehouseItem"), std::vector<int32_t>{51}) << "the SKU item below is left out";
  const OAString names[] = {"code"};
  // The parent is item 40, which bob may not read, so the cursor over its children is refused with
  // the same answer as for an object that does not exist.
  EXPECT_EQ(OACreateChildCursor(40, bob, "warehouseItemPV", "", names, 1, OA_NULL_HANDLE), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastCursorError(), OA_RECORD_NOT_FOUND);
  // The same questions for ann, whom 205 and 209 do not name. They prove that the records are
  // there and that bob's empty answers come from his privileges.
  const OAHandle ann = OAGetRootTrn(User("ann"));
  EXPECT_EQ(Ids(ann, "BOWarehouseItem"), (std::vector<int32_t>{50, 51}));
  EXPECT_NE(Keep(OAGetObject(ann, 40), OAReleaseObject), OA_NULL_HANDLE);
}

// A hidden field reads null through an object and a cursor, while others
// read it; a condition or sort on it is refused.
TEST_F(SecurityTest, AHiddenFieldReadsNullAndCannotBeSearched) {
  // Collects the cost in three places: record 50 through its object, then 50 and 51 through a
  // cursor. That gives {1.25, 1.25, 2.5} for one who may read it and three zeros for one who may
  // not.
  auto costs = [&](OAHandle session) {
    const OAHandle root = OAGetRootTrn(session);
    std::vector<double> costs;  // a null currency reads as 0
    // The second name goes through a reference and is allowed to both users, so it shows that the
    // read as a whole succeeds and that only the denied field is emptied. The cursor below takes
    // just the first name.
    const OAString name[] = {"standardCost", "itemP.code"};
    const OAField* values = nullptr;
    EXPECT_EQ(OAGetValues(Keep(OAGetObject(root, 50), OAReleaseObject), name, 2, &values), OA_OK);
    costs.push_back(values[0].value.asDouble);
    EXPECT_EQ(Text(values[1].value.asString), u"Bolt");
    const OAHandle cursor = Keep(OACreateCursor(root, "BOWarehouseItem", name, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
    OARecordValues record{};
    for (int32_t s = OAGotoFirst(cursor); s == OA_OK; s = OAGotoNext(cursor)) {
      EXPECT_EQ(OAGetCurrentValues(cursor, &record), OA_OK);
      costs.push_back(record.values[0].value.asDouble);
    }
    return costs;
  };
  EXPECT_EQ(costs(User("ann")), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(costs(User("admin")), (std::vector<double>{1.25, 1.25, 2.5}));

  const OAHandle ann = OAGetRootTrn(User("ann"));
  OAField one{};
  one.type = OA_TYPE_CURRENCY;
  // 1.25 is the cost of record 50, so a search that was let through would find it and tell ann the
  // hidden value.
  one.value.asDouble = 1.25;
  // A way to bring the hidden field into a search; make puts it into the sort handle that the
  // cursor is then created with.
  struct Search {
    const char* why;
    std::function<void(OAHandle sort)> make;
  };
  const Search searches[] = {
      {"a condition on it",
       [&](OAHandle sort) {
         const OAHandle c = OAMakeNewCondition("standardCost", ovapicoEqual, &one, ovapicmpaValue);
         OASetFilterCondition(sort, c);
         OAReleaseCondition(c);
       }},
      {"a condition through a reference to it",
       [&](OAHandle sort) {
         const OAHandle c = OAMakeNewCondition("warehouseItemP.standardCost", ovapicoEqual, &one, ovapicmpaValue);
         OASetFilterCondition(sort, c);
         OAReleaseCondition(c);
       }},
      {"a sort on it", [](OAHandle sort) { OAAddSortField(sort, "standardCost", ovapisoAscending); }},
      {"distinct values of it", [](OAHandle sort) { OAAddDistinctField(sort, "standardCost"); }},
  };
  for (const Search& s : searches) {
    SCOPED_TRACE(s.why);
    const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
    s.make(sort);
    // The row's label picks the class: the one whose text contains "reference" runs on
    // BOTransaction, where warehouseItemP starts, and the others on BOWarehouseItem. Keep that
    // word in mind when rewording a label.
    const bool throughReference = QByteArrayView(s.why).contains("reference");
    // The column asked for is harmless, so the refusal can come from the condition, sort or
    // distinct field alone.
    const OAString names[] = {"id"};
    EXPECT_EQ(OACreateCursor(ann, throughReference ? "BOTransaction" : "BOWarehouseItem", names, 1, "", sort),
              OA_NULL_HANDLE);
    EXPECT_EQ(OAGetLastCursorError(), OA_INVALID_CONDITION);
  }
  const OAHandle c = Keep(OAMakeNewCondition("standardCost", ovapicoEqual, &one, ovapicmpaValue), OAReleaseCondition);
  int32_t count = -1;
  // 202 lets ann remove warehouse items, so the refusal is about the condition. Without it the
  // number of removed objects would tell her which costs exist.
  EXPECT_EQ(OADestroyAll(Edit(User("ann")), "BOWarehouseItem", c, &count), OA_INVALID_CONDITION);
  const OAString names[] = {"code"};
  // This cursor names no hidden field and opens normally; the search within it, OAGotoFirstMatch,
  // must refuse the condition by itself.
  const OAHandle cursor = Keep(OACreateCursor(ann, "BOWarehouseItem", names, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
  EXPECT_EQ(OAGotoFirstMatch(cursor, c), OA_INVALID_CONDITION);
}

// A commit that changes the privileges changes the answers of the sessions
// logged on already.
TEST_F(SecurityTest, ACommitOfThePrivilegesReachesTheSessionsLoggedOn) {
  // This session is opened before the change and kept through it. The first answer, 3, is asserted
  // so that the later 0 is known to be a change.
  const OAHandle bob = User("bob");
  ASSERT_EQ(OAGetClassRootAccess(bob, "BOItem"), 3);
  const OAHandle admin = User("admin");
  const OAHandle trn = Edit(admin);
  ASSERT_EQ(OADestroyObject(Keep(OAGetObject(trn, 205), OAReleaseObject)), OA_DELETE_REFUSED) << "its arguments refer to it";
  // Its arguments go first.
  OAField privilege{};
  privilege.type = OA_TYPE_REFERENCE;
  // A reference is compared by the id of the record it points to, here privilege 205.
  privilege.value.asInt = 205;
  const OAHandle c = Keep(OAMakeNewCondition("privP", ovapicoEqual, &privilege, ovapicmpaValue), OAReleaseCondition);
  int32_t count = 0;
  ASSERT_EQ(OADestroyAll(trn, "SYSPrivArg", c, &count), OA_OK);
  // The arguments 322, 323 and 324 of the plan: operation, user and class.
  EXPECT_EQ(count, 3);
  ASSERT_EQ(OADestroyObject(Keep(OAGetObject(trn, 205), OAReleaseObject)), OA_OK);
  EXPECT_EQ(OAGetClassRootAccess(bob, "BOItem"), 3) << "not before the commit";
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);
  // With 205 gone, 200 gives bob the read. 202 still leaves items out and 206 needs a scenario, so
  // the actual plan answers 0 and not 1.
  EXPECT_EQ(OAGetClassRootAccess(bob, "BOItem"), 0) << "bob reads items now, and writes them only in scenarios";
  // The old session must find the item as well, not only report a new access.
  EXPECT_EQ(Ids(OAGetRootTrn(bob), "BOItem"), std::vector<int32_t>{40});
  // A logon after the commit finds it too.
  EXPECT_EQ(OAGetClassRootAccess(User("bob"), "BOItem"), 0) << "a new logon";
}

// Passwords are written by administrators only, kept as hashes, and read as null.
TEST_F(SecurityTest, APasswordIsWrittenByAnAdministratorAndNeverRead) {
  const OAHandle admin = User("admin");
  ASSERT_NE(User("ann"), OA_NULL_HANDLE);  // the old password passed once before it changes
  const OAHandle trn = Edit(admin);
  ASSERT_EQ(SetText(trn, kAnn, "password", "n3w-Secret"), OA_OK);
  // The name is read along with the password, so a null password can be told from a record that
  // was not read at all.
  const OAString names[] = {"password", "name"};
  const OAField* values = nullptr;
  ASSERT_EQ(OAGetValues(Keep(OAGetObject(trn, kAnn), OAReleaseObject), names, 2, &values), OA_OK);
  EXPECT_EQ(values[0].value.asString, nullptr) << "not even in the writing transaction";
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);

  // LogOn is called directly because a null handle is the wanted result here. The error is read
  // right after it, before another logon can replace it.
  EXPECT_EQ(LogOn("ann", "pw", "secured"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);
  const OAHandle ann = User("ann", "n3w-Secret");
  ASSERT_NE(ann, OA_NULL_HANDLE);
  // Read again from the root transaction after the commit, by the administrator who set it: even
  // that user gets null.
  ASSERT_EQ(OAGetValues(Keep(OAGetObject(OAGetRootTrn(admin), kAnn), OAReleaseObject), names, 2, &values), OA_OK);
  EXPECT_EQ(values[0].value.asString, nullptr);
  EXPECT_EQ(Text(values[1].value.asString), u"ann");
  // Neither the hash nor the text is found by a search.
  const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
  OAField any{};
  any.type = OA_TYPE_STRING;
  // The pattern matches any text, so it would find every stored password if the field could be
  // searched. The cursor is refused for the administrator too.
  any.value.asString = ".*";
  const OAHandle c = Keep(OAMakeNewCondition("password", ovapicoEqual, &any, ovapicmpaRegularExpression),
                          OAReleaseCondition);
  OASetFilterCondition(sort, c);
  EXPECT_EQ(OACreateCursor(OAGetRootTrn(admin), "SYSUser", names, 1, "", sort), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastCursorError(), OA_INVALID_CONDITION);

  // Not by the user itself, nor by another.
  const OAHandle own = Edit(ann);
  EXPECT_EQ(SetText(own, kAnn, "password", "mine"), OA_ACCESS_DENIED);
  EXPECT_EQ(SetText(own, kBob, "password", "theirs"), OA_ACCESS_DENIED);
  // Both writes were refused, so this commit has nothing of them to store. bob's logon with "pw"
  // on the next line shows that his password is unchanged.
  EXPECT_EQ(OACommit(own, ovapicfNormal, 0, nullptr, 0), OA_OK);
  EXPECT_NE(User("bob"), OA_NULL_HANDLE);

  // An empty text takes the password away: no logon.
  const OAHandle removal = Edit(admin);
  ASSERT_EQ(SetText(removal, kBob, "password", ""), OA_OK);
  ASSERT_EQ(OACommit(removal, ovapicfNormal, 0, nullptr, 0), OA_OK);
  EXPECT_EQ(LogOn("bob", "pw", "secured"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);
}

// A new user made with a password logs on with it; one made without has none,
// even where an earlier user of its name had one.
TEST_F(SecurityTest, AUserMadeWithAPasswordLogsOnWithIt) {
  const OAHandle admin = User("admin");
  OAHandle trn = Edit(admin);
  // Removed and committed in a transaction of its own, so the name "dee" is free before a user of
  // that name is made again.
  ASSERT_EQ(OADestroyObject(Keep(OAGetObject(trn, 5), OAReleaseObject)), OA_OK);
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);
  trn = Edit(admin);
  // eve gets a password and the new dee an empty one, which has to count as none.
  for (const auto& [name, password] : {std::pair{"eve", "3ve-pw"}, std::pair{"dee", ""}}) {
    OAFieldEx values[3] = {TextValue("name", name), TextValue("password", password), {}};
    // The same default access as the users of the plan have.
    values[2].name = "defaultAccess";
    values[2].field.type = OA_TYPE_INTEGER;
    values[2].field.value.asInt = 1;
    int32_t id = 0;
    ASSERT_EQ(OACreateObject(trn, "BOUser", values, 3, &id), OA_OK);
  }
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);
  EXPECT_NE(User("eve", "3ve-pw"), OA_NULL_HANDLE);
  // "pw" was the password of the removed dee. It must not open the new user, whose record merely
  // has the same name.
  EXPECT_EQ(LogOn("dee", "pw", "secured"), OA_NULL_HANDLE) << "the removed dee's password is gone with it";
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);
}

// A renamed user keeps its password under the new name; the old name takes none.
TEST_F(SecurityTest, ARenamedUserLogsOnWithItsPasswordUnderTheNewName) {
  const OAHandle admin = User("admin");
  const OAHandle trn = Edit(admin);
  // Only the name is written. The password is not given again, so the logon as annie below works
  // only if it follows the user to the new name.
  ASSERT_EQ(SetText(trn, kAnn, "name", "annie"), OA_OK);
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);
  EXPECT_NE(User("annie"), OA_NULL_HANDLE);
  EXPECT_EQ(LogOn("ann", "pw", "secured"), OA_NULL_HANDLE);
  // A new user of the old name has no password of the renamed one.
  const OAHandle again = Edit(admin);
  // No password is given, so the newcomer must end with none, even though "ann" with "pw" was a
  // valid logon before the rename.
  OAFieldEx values[2] = {TextValue("name", "ann"), {}};
  values[1].name = "defaultAccess";
  values[1].field.type = OA_TYPE_INTEGER;
  values[1].field.value.asInt = 1;
  int32_t id = 0;
  ASSERT_EQ(OACreateObject(again, "BOUser", values, 2, &id), OA_OK);
  ASSERT_EQ(OACommit(again, ovapicfNormal, 0, nullptr, 0), OA_OK);
  EXPECT_EQ(LogOn("ann", "pw", "secured"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);
  // Making the new ann must not disturb the password of the renamed user.
  EXPECT_NE(User("annie"), OA_NULL_HANDLE);
}

// A database made without them gets the security domains: a class and
// member entry each, the four operations with their arguments, the groups
// "Read" and "Write", the two kinds; and none twice when opened again.
TEST_F(SecurityTest, TheServerKeepsTheSecurityDomains) {
  const OAHandle admin = User("admin");
  const OAHandle root = OAGetRootTrn(admin);
  auto count = [&](const char* cls) { return Ids(root, cls).size(); };
  // Counts the entries of one class with a given name by walking them all. A result of 1 rules out
  // both a missing entry and a double one.
  auto named = [&](const char* cls, const char* name) {
    size_t n = 0;
    const OAString names[] = {"name"};
    const OAHandle cursor = Keep(OACreateCursor(root, cls, names, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
    OARecordValues record{};
    for (int32_t s = OAGotoFirst(cursor); s == OA_OK; s = OAGotoNext(cursor))
      if (OAGetCurrentValues(cursor, &record) == OA_OK && Text(record.values[0].value.asString) == QLatin1StringView(name))
        ++n;
    return n;
  };
  int32_t classes = 0;
  OAGetTableNames(admin, &classes);
  size_t fields = 0;
  for (int32_t i = 0; i < classes; ++i) {
    int32_t own = 0;
    // ovapiFalse leaves inherited fields out, so each field is counted once, at the class that
    // declares it. With them standardCost would count again for BOWarehouseSKUItem and the sum
    // would exceed the member entries.
    OAGetFields(admin, OAGetTableNames(admin, &classes)[i], ovapiFalse, &own);
    fields += size_t(own);
  }
  // The plan brings ten class entries and a single member entry; equal totals mean that the server
  // added the rest and doubled none of those given.
  EXPECT_EQ(count("SYSClass"), size_t(classes));
  EXPECT_EQ(count("SYSMember"), fields);
  EXPECT_EQ(named("SYSClass", "BOItem"), 1u) << "the one the data had stays";
  EXPECT_EQ(named("SYSOper", "Get"), 1u);
  EXPECT_EQ(named("SYSOper", "Del"), 1u);
  EXPECT_EQ(named("SYSDomainGroup", "Write"), 1u);
  EXPECT_EQ(named("SYSTrnKind", "Scenario"), 1u);
  // Taken before the restart, as the number to compare with afterwards.
  const size_t entries = count("SYSDomain");
  orvane::EmbeddedServer::Instance().Start();  // opened again
  // A new logon, since the sessions and transactions from before the restart are not used any
  // more. An equal count shows that opening the database again added no entries.
  const OAHandle again = OAGetRootTrn(User("admin"));
  EXPECT_EQ(Ids(again, "SYSDomain").size(), entries);
}

}  // namespace

// The demo's users: they log on with the password file's passwords and get
// their rights; the clerk and the dispatcher miss the classes kept from them;
// only administrators write users, groups and rights.

#include "tests/orvane_demo/DemoDataFixture.h"

using namespace demo_test;

TEST_F(DemoDataTest, TheUsersLogOnWithTheFilesPasswordsAndGetTheirRights) {
  // A refused logon gives a null handle; the reason is read separately, straight away, before
  // another logon can replace it.
  EXPECT_EQ(LogOn(kPlanner, "wrong"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);

  struct Case {
    const char* user;
    bool mayWrite;
  };
  // The clerk and the dispatcher have tests of their own below, since their rights differ by
  // class.
  for (const Case& c : {Case{kAdministrator, true}, Case{kPlanner, true}, Case{kViewer, false}}) {
    SCOPED_TRACE(c.user);
    const OAHandle session = LogOn(c.user);
    ASSERT_NE(session, OA_NULL_HANDLE);
    // Keep takes the release function along with the handle, so the test body does not release the
    // transaction itself.
    const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
    ASSERT_NE(trn, OA_NULL_HANDLE);
    // The viewer also gets a transaction handle, so the null check alone does not show that
    // writing is refused; the start error does.
    EXPECT_EQ(OAGetStartTransactionError(trn), c.mayWrite ? OA_OK : OA_READ_ONLY_GRANTED);
    // The user's name in the code keeps the suppliers of the administrator and the planner apart.
    const QByteArray code = QByteArray("NEW-") + c.user;
    OAFieldEx value{};
    value.name = "code";
    value.field.type = OA_TYPE_STRING;
    // The field holds only a pointer into code, which must therefore outlive the OACreateObject
    // call.
    value.field.value.asString = code.constData();
    int32_t id = 0;
    EXPECT_EQ(OACreateObject(trn, "BOSupplier", &value, 1, &id), c.mayWrite ? OA_OK : OA_READ_ONLY_GRANTED);
    if (c.mayWrite) {
      EXPECT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);
    }
    long suppliers = 0;
    ForEach(OAGetRootTrn(session), "BOSupplier", {"code"}, [&](int32_t, const OAField*) { ++suppliers; });
    EXPECT_GT(suppliers, 0) << "everyone reads the plan";
  }
}

// Each user the demo makes is a user of the program too (its rights are a
// BOUser's): the administrator with every right, the viewer reading only.
TEST_F(DemoDataTest, EveryUserIsAClientUserWithFittingRights) {
  const OAHandle session = LogOn(kAdministrator);
  ASSERT_NE(session, OA_NULL_HANDLE);
  struct Rights {
    bool isAdmin;
    int32_t defaultAccess;  // 1 full, 2 read only
  };
  std::map<QString, Rights> users;
  // Two passes: the first enters every SYSUser with zeroed rights, the second fills in those that
  // are BOUsers. A user found only by the first pass keeps a default access of 0, which matches
  // neither 1 nor 2 and fails below.
  ForEach(OAGetRootTrn(session), "SYSUser", {"name", "cls"}, [&](int32_t, const OAField* v) {
    const QString name = Text(v[0].value.asString);
    EXPECT_TRUE(OAIsDescendentOf(session, OAGetClassName(session, v[1].value.asInt), "BOUser")) << name.toStdString();
    users[name] = {};
  });
  ForEach(OAGetRootTrn(session), "BOUser", {"name", "isAdmin", "defaultAccess"}, [&](int32_t, const OAField* v) {
    users[Text(v[0].value.asString)] = {v[1].value.asInt != 0, v[2].value.asInt};
  });
  const std::map<QString, std::pair<bool, int32_t>> expected = {
      {QString::fromLatin1(kAdministrator), {true, 1}}, {QString::fromLatin1(kPlanner), {false, 1}},
      {QString::fromLatin1(kViewer), {false, 2}},       {QString::fromLatin1(kClerk), {false, 1}},
      {QString::fromLatin1(kDispatcher), {false, 1}}};
  // Equal sizes, together with the lookup of each expected name, mean that there is no user beyond
  // these five.
  ASSERT_EQ(users.size(), expected.size());
  for (const auto& [name, rights] : expected) {
    // Checked before users[name] is read, because operator[] would add a missing user with zeroed
    // rights.
    ASSERT_TRUE(users.count(name)) << name.toStdString();
    EXPECT_EQ(users[name].isAdmin, rights.first) << name.toStdString();
    EXPECT_EQ(users[name].defaultAccess, rights.second) << name.toStdString();
  }
}

TEST_F(DemoDataTest, TheScenarioKnowsEveryUserAsOneOfTheServersUsers) {
  const OAHandle session = LogOn(kPlanner, s_passwords->at(kPlanner), "demo", kScenario);
  ASSERT_NE(session, OA_NULL_HANDLE) << OAGetLastSessionError();
  const OAHandle root = OAGetRootTrn(session);
  // The root transaction carries the scenario's name, which shows that the logon led to the
  // scenario and not to the actual plan.
  EXPECT_EQ(Text(OAGetTransactionName(root)), QLatin1String(kScenario));
  // Users are looked up by record id here; the rights test below uses 2 for the planner and 3 for
  // the viewer.
  for (int32_t user = 1; user <= 3; ++user) {
    const OAHandle object = Keep(OAGetObject(root, user), OAReleaseObject);
    ASSERT_NE(object, OA_NULL_HANDLE) << user;
    EXPECT_TRUE(OAIsDescendentOf(session, OAGetObjectTable(object), "SYSUser")) << user;
  }
}

TEST_F(DemoDataTest, APasswordFileWithoutAUserOrATakenNameMakesNoDatabase) {
  // One user per line, with a tab between name and password. The viewer is absent, and the error
  // has to name that user.
  const QString partial = WriteFile(QStringLiteral("partial"), "admin\tx\nplanner\ty\n");
  QString error;
  EXPECT_NE(Make(QStringLiteral("partial"), 1, &error, partial), 0);
  EXPECT_TRUE(error.contains(u"viewer")) << error.toStdString();
  // The path lies in the test's own directory, but no file is written there.
  EXPECT_NE(Make(QStringLiteral("missing"), 1, &error, s_dir->filePath(QStringLiteral("no-such-file"))), 0);
  EXPECT_NE(Make(QStringLiteral("demo"), 1, &error), 0) << "the name is taken";
  EXPECT_NE(Make(QStringLiteral("bad/name"), 1, &error), 0);

  // A refused make must also leave nothing behind, so the server's own list of databases is read.
  const OAHandle server = Server();
  const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
  int32_t count = 0;
  const OAString* names = OAGetAvailableDatabases(server, meta, &count);
  QStringList databases;
  for (int32_t i = 0; i < count; ++i) databases << Text(names[i]);
  EXPECT_FALSE(databases.contains(u"partial"));
  EXPECT_FALSE(databases.contains(u"missing"));
  EXPECT_NE(LogOn(kPlanner), OA_NULL_HANDLE) << "the database of the taken name is as it was";
}

// The clerk has no access to the buyers/planners, in the plan and in
// scenarios, and may change the rest; the others have theirs.
TEST_F(DemoDataTest, TheClerkHasNoAccessToTheBuyersAndPlanners) {
  const OAHandle clerk = LogOn(kClerk);
  ASSERT_NE(clerk, OA_NULL_HANDLE);
  // Root access applies to the actual plan and version access to scenarios. In these tests 1
  // stands for full access and 3 for none.
  EXPECT_EQ(OAGetClassRootAccess(clerk, "BOBuyerPlanner"), 3);
  EXPECT_EQ(OAGetClassVersionAccess(clerk, "BOBuyerPlanner"), 3);
  for (const char* cls : {"BOWarehouseItem", "BOPlanningWarehouseItemGroup", "BOChannelWarehouseItemGroup"})
    EXPECT_EQ(OAGetClassRootAccess(clerk, cls), 1) << cls;
  const OAHandle planner = LogOn(kPlanner);
  // The planner is the counterpart: the class is closed to the clerk, not to everyone.
  EXPECT_EQ(OAGetClassRootAccess(planner, "BOBuyerPlanner"), 1);

  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(clerk), OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
  ASSERT_EQ(OAGetStartTransactionError(trn), OA_OK);
  OAFieldEx code{"code", {}};
  code.field.type = OA_TYPE_STRING;
  code.field.value.asString = "NEW-CLERK";
  int32_t id = 0;
  // The reported access is confirmed by a real write. The next create, in the same transaction,
  // succeeds, so a denied write does not spoil the transaction for other classes.
  EXPECT_EQ(OACreateObject(trn, "BOBuyerPlanner", &code, 1, &id), OA_ACCESS_DENIED);
  EXPECT_EQ(OACreateObject(trn, "BOPlanningWarehouseItemGroup", &code, 1, &id), OA_OK);
}

// The dispatcher has no access to the planned supply orders in the actual
// plan (so none to their status) and may change them in scenarios.
TEST_F(DemoDataTest, TheDispatcherHasNoAccessToThePlannedOrdersInTheActualPlan) {
  const OAHandle dispatcher = LogOn(kDispatcher);
  ASSERT_NE(dispatcher, OA_NULL_HANDLE);
  // The reverse of an ordinary restriction: 3 in the actual plan but 1 in scenarios, so the two
  // accesses must be kept apart.
  EXPECT_EQ(OAGetClassRootAccess(dispatcher, "BOPlannedSupplyOrder"), 3);
  EXPECT_EQ(OAGetClassVersionAccess(dispatcher, "BOPlannedSupplyOrder"), 1);
  for (const char* cls : {"BOSupplyOrder", "BOWarehouseItem"})
    EXPECT_EQ(OAGetClassRootAccess(dispatcher, cls), 1) << cls;
  EXPECT_EQ(OAGetClassRootAccess(LogOn(kPlanner), "BOPlannedSupplyOrder"), 1);
}

// Users, groups and rights are written by administrators only: every other
// session's write of them is refused as a denied class, whatever the schema
// or its own rights allow, and nothing of it reaches the database.
TEST_F(DemoDataTest, OnlyAnAdministratorWritesUsersGroupsAndRights) {
  QString error;
  // A database of its own, because the administrator's round really commits its changes, among
  // them a new password for the viewer and the removal of every access right.
  ASSERT_EQ(Make(QStringLiteral("rights"), 1, &error), 0) << error.toStdString();
  constexpr int32_t kPlannerId = 2, kViewerId = 3;
  // EXPECT_NE rather than ASSERT_NE, as the ASSERT macros cannot be used in a function that
  // returns a value. A failed logon is recorded and the null handle handed on.
  auto logOn = [&](const char* user) {
    const OAHandle session = LogOn(user, s_passwords->at(user), "rights");
    EXPECT_NE(session, OA_NULL_HANDLE) << user << ": " << OAGetLastSessionError();
    return session;
  };
  // Only isAdmin is typed as a boolean here. For other booleans and for references the caller
  // changes the type afterwards, as for allow and ownerP; the value stays in asInt either way.
  auto integer = [](const char* name, int32_t value) {
    OAFieldEx f{};
    f.name = name;
    f.field.type = name == QByteArrayView("isAdmin") ? OA_TYPE_BOOLEAN : OA_TYPE_INTEGER;
    f.field.value.asInt = value;
    return f;
  };
  auto setValue = [&](OAHandle trn, int32_t id, const OAFieldEx& value) {
    const OAHandle object = Keep(OAGetObject(trn, id), OAReleaseObject);
    return OASetValues(object, &value, 1);
  };
  // The planner's own rights (BOAccessRight), found in the plan.
  auto rights = [&](OAHandle trn) {
    // The ids are collected before anything is done with them, so a case that destroys a right
    // does so after the cursor's walk has ended.
    std::vector<int32_t> ids;
    ForEach(trn, "BOAccessRight", {"id"}, [&](int32_t id, const OAField*) { ids.push_back(id); },
            Refers("userP", kPlannerId));
    return ids;
  };
  auto text = [](const char* name, const char* value) {
    OAFieldEx f{};
    f.name = name;
    f.field.type = OA_TYPE_STRING;
    f.field.value.asString = value;
    return f;
  };
  // The first object of the class whose name is given.
  auto named = [&](OAHandle trn, const char* cls, const char* name) {
    // Stays at the invalid id when no object has the name, which the checks after the planner's
    // round use to show that the privilege "Mine" was not stored.
    int32_t found = OA_INVALID_RECORD_ID;
    ForEach(trn, cls, {"name"}, [&](int32_t id, const OAField* v) {
      if (found == OA_INVALID_RECORD_ID && Text(v[0].value.asString) == QLatin1StringView(name)) found = id;
    });
    return found;
  };
  // The arguments of the privilege that hides the standard costs.
  auto costArguments = [&](OAHandle trn) {
    // Found in two steps: the privilege by its name, then the arguments that refer to it. The
    // cases take entries 0 and 1 with at(), which throws if there are fewer.
    std::vector<int32_t> ids;
    ForEach(trn, "SYSPrivArg", {"id"}, [&](int32_t id, const OAField*) { ids.push_back(id); },
            Refers("privP", named(trn, "SYSPrivilege", "No costs for planning")));
    return ids;
  };
  // The write makes its attempt and returns the result code; cls is the class expected in the
  // error when it is denied. For a link that is the class of the object linked from,
  // SYSDomainGroup, not SYSOperArg.
  struct Case {
    const char* what;
    const char* cls;
    std::function<int32_t(OAHandle trn)> write;
  };
  // The order matters in the administrator's round, where each case commits and the next finds its
  // changes. The case that destroys every access right comes last, because an earlier one needs a
  // right of the planner's to destroy.
  const Case cases[] = {
      {"makes itself a privilege", "SYSPrivilege",
       [&](OAHandle trn) {
         OAFieldEx values[3] = {text("name", "Mine"), integer("allow", 1), integer("ownerP", kPlannerId)};
         // The helper typed both as integers; the boolean and the reference are set right before
         // the create.
         values[1].field.type = OA_TYPE_BOOLEAN;
         values[2].field.type = OA_TYPE_REFERENCE;
         int32_t id = 0;
         return OACreateObject(trn, "SYSPrivilege", values, 3, &id);
       }},
      {"turns an argument of an exception around", "SYSPrivArg",
       [&](OAHandle trn) {
         OAFieldEx different = integer("isEQ", 0);
         different.field.type = OA_TYPE_BOOLEAN;
         return setValue(trn, costArguments(trn).at(0), different);
       }},
      {"removes an argument of an exception", "SYSPrivArg",
       [&](OAHandle trn) {
         return OADestroyObject(Keep(OAGetObject(trn, costArguments(trn).at(1)), OAReleaseObject));
       }},
      {"links an operation argument to a group", "SYSDomainGroup",
       [&](OAHandle trn) {
         return OACreateNewLink(trn, named(trn, "SYSDomainGroup", "Write"), "operArgPV",
                                named(trn, "SYSOperArg", "Member"));
       }},
      {"makes an operation argument", "SYSOperArg",
       [&](OAHandle trn) {
         const OAFieldEx name = text("name", "Anything");
         int32_t id = 0;
         return OACreateObject(trn, "SYSOperArg", &name, 1, &id);
       }},
      {"makes a member entry", "SYSMember",
       [&](OAHandle trn) {
         const OAFieldEx name = text("name", "standardCost2");
         int32_t id = 0;
         return OACreateObject(trn, "SYSMember", &name, 1, &id);
       }},
      {"sets the viewer's password", "BOUser",
       [&](OAHandle trn) { return setValue(trn, kViewerId, text("password", "taken-over")); }},
      {"destroys its own access right", "BOAccessRight",
       [&](OAHandle trn) { return OADestroyObject(Keep(OAGetObject(trn, rights(trn).at(0)), OAReleaseObject)); }},
      {"gives the viewer full access", "BOUser",
       [&](OAHandle trn) { return setValue(trn, kViewerId, integer("defaultAccess", 1)); }},
      {"makes itself an administrator", "BOUser",
       [&](OAHandle trn) { return setValue(trn, kPlannerId, integer("isAdmin", 1)); }},
      {"creates an access right", "BOAccessRight",
       [&](OAHandle trn) {
         OAFieldEx values[3] = {integer("userP", kViewerId), integer("access", 1), {}};
         values[0].field.type = OA_TYPE_REFERENCE;
         values[2].name = "code";
         values[2].field.type = OA_TYPE_STRING;
         values[2].field.value.asString = "BOSite";
         int32_t id = 0;
         return OACreateObject(trn, "BOAccessRight", values, 3, &id);
       }},
      {"joins the administrators' group", "SYSDomainBelongsTo",
       [&](OAHandle trn) {
         // The group is looked up by name, so the case does not depend on its record id.
         int32_t group = OA_INVALID_RECORD_ID;
         ForEach(trn, "SYSDomainGroup", {"name"}, [&](int32_t id, const OAField* v) {
           if (Text(v[0].value.asString) == u"Administrators") group = id;
         });
         OAFieldEx values[2] = {integer("groupP", group), integer("domainP", kPlannerId)};
         values[0].field.type = values[1].field.type = OA_TYPE_REFERENCE;
         int32_t id = 0;
         return OACreateObject(trn, "SYSDomainBelongsTo", values, 2, &id);
       }},
      {"writes the viewer through a batch", "BOUser",
       [&](OAHandle trn) {
         // The values follow the order of the names: the id picks the existing viewer, the second
         // value is the new access. Adding the record reports 0 even for the planner; the refusal
         // comes from the save, whose code is returned.
         const OAString names[] = {"id", "defaultAccess"};
         const OAHandle batch = Keep(OABatchPrepare(trn, "BOUser", names, 2), OAReleaseBatch);
         OAField values[2] = {};
         values[0].type = OA_TYPE_RECORD_ID;
         values[0].value.asInt = kViewerId;
         values[1].type = OA_TYPE_INTEGER;
         values[1].value.asInt = 1;
         EXPECT_EQ(OABatchNewObject(batch, values, 2, 1), 0);
         return OABatchSaveRecords(batch, nullptr);
       }},
      {"writes the viewer through a cursor", "BOUser",
       [&](OAHandle trn) {
         const OAString names[] = {"defaultAccess"};
         const OAHandle cursor = Keep(OACreateCursor(trn, "BOUser", names, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
         // The cursor has to stand on the viewer before its current values can be set. Moving
         // there works for the planner too; only the write is refused.
         EXPECT_EQ(OAGotoRecordID(cursor, kViewerId), 0);
         const OAFieldEx value = integer("defaultAccess", 1);
         return OASetCurrentValues(cursor, &value, 1);
       }},
      {"destroys every access right", "BOAccessRight",
       [&](OAHandle trn) {
         int32_t count = 0;
         return OADestroyAll(trn, "BOAccessRight", OA_NULL_HANDLE, &count);
       }},
  };
  auto memberships = [&](OAHandle trn) {
    long count = 0;
    ForEach(trn, "SYSDomainBelongsTo", {"id"}, [&](int32_t, const OAField*) { ++count; });
    return count;
  };
  // Counted before any case runs, so that the planner's round can be shown to have added no
  // membership.
  const long membershipsBefore = memberships(OAGetRootTrn(logOn(kPlanner)));
  // The planner goes first, while the rights are still as made; the administrator's round changes
  // them for good.
  for (const char* user : {kPlanner, kAdministrator}) {
    // This compares pointers, not text, and works because the list above is built from the same
    // constants.
    const bool administrator = user == kAdministrator;
    for (const Case& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1StringView(user), QLatin1StringView(c.what)).toStdString());
      // Each case gets a new session, so it starts from the rights as stored by then and not from
      // those of an earlier logon.
      const OAHandle session = logOn(user);
      // What the client is told must agree with what happens: nonzero for the administrator, whose
      // writes succeed, and 0 for the planner, whose writes are denied.
      EXPECT_EQ(OAGetClassRootAccess(session, c.cls) != 0, administrator) << "the class access says so";
      const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
      // The planner may write the plan in general, so the transaction starts read-write and the
      // refusal has to come from the single write.
      ASSERT_EQ(OAGetStartTransactionError(trn), OA_OK);
      EXPECT_EQ(c.write(trn), administrator ? OA_OK : OA_ACCESS_DENIED);
      if (!administrator) {
        int32_t count = 0;
        // The return code says only that access was denied; the first entry in the error list also
        // has to name the class.
        const OAError* errors = OAGetLastErrors(trn, &count);
        ASSERT_GT(count, 0);
        EXPECT_EQ(errors[0].code, OA_ACCESS_DENIED);
        EXPECT_EQ(errors[0].classId, OAGetClassID(session, c.cls));
      }
      // The planner commits as well: the commit succeeds after a refused write, and the checks
      // after the round then show that nothing of it was stored.
      EXPECT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);
    }
    // The checks below hold only after the planner's round. The administrator has changed the
    // viewer's password, so a logon with the one from the file would no longer fit.
    if (administrator) break;
    // A new logon finds every right as it was: the viewer only reads, the planner is no administrator.
    const OAHandle viewer = logOn(kViewer);
    const OAHandle viewerTrn =
        Keep(OAStartTransaction(OAGetRootTrn(viewer), OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
    EXPECT_EQ(OAGetStartTransactionError(viewerTrn), OA_READ_ONLY_GRANTED);
    const OAHandle planner = logOn(kPlanner);
    EXPECT_EQ(OAGetClassRootAccess(planner, "SYSUser"), 0);
    // Two rights and three arguments are what the maker gives; a case that had destroyed one would
    // leave fewer.
    EXPECT_EQ(rights(OAGetRootTrn(planner)).size(), 2u);
    EXPECT_EQ(memberships(OAGetRootTrn(planner)), membershipsBefore);
    EXPECT_EQ(costArguments(OAGetRootTrn(planner)).size(), 3u);
    EXPECT_EQ(named(OAGetRootTrn(planner), "SYSPrivilege", "Mine"), OA_INVALID_RECORD_ID);
    // The clerk's costs stay hidden, and the viewer's password is its own.
    const OAHandle clerk = logOn(kClerk);
    int32_t count = 0;
    const OAFieldDescription* fields = OAGetFields(clerk, "BOWarehouseItem", ovapiTrue, &count);
    const auto cost = std::find_if(fields, fields + count, [](const OAFieldDescription& f) {
      return Text(f.name) == u"standardCost";
    });
    // find_if returns the end when the field is absent, so this must hold before cost is
    // dereferenced.
    ASSERT_NE(cost, fields + count);
    EXPECT_EQ(cost->accessRoot, 3);
    // The order desk's scenario-only privilege: no removal of sites in scenarios.
    EXPECT_EQ(OAGetClassRootAccess(clerk, "BOSite"), 1);
    // Only the scenario side differs: the clerk's access to sites is 1 in the actual plan and 0
    // here.
    EXPECT_EQ(OAGetClassVersionAccess(clerk, "BOSite"), 0);
  }
}

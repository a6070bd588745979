/*
 * Checks what the OA metadata calls answer about classes, fields, indexes, defaults, enumerations,
 * messages and access, and that these answers stay readable long after the call. SetUp builds the
 * plan and opens an administrator session, through which the tests ask; where rights matter, they
 * log on as other users too. Attempted writes stand beside the access figures, so that what a
 * caller is told matches what the server allows. The record layout test at the end needs no
 * server, as it only compares offsets and sizes.
 */
#include "tests/orvane/OrvaneFixture.h"

class MetadataTest : public OrvaneFixture {
 protected:
  // The order matters: the base class sets up first, and the plan must exist before anyone can log
  // on to it.
  void SetUp() override {
    OrvaneFixture::SetUp();
    CreatePlan();
    session = AdminSession();
  }
  // Takes the call itself as an argument, so metadata calls with this signature share one helper.
  // Those with other parameters, such as OAGetIndexFields, are passed to Texts directly.
  QStringList List(const OAString* (*call)(OAHandle, OAString, int32_t*), const char* className) {
    int32_t count = -1;
    const OAString* names = call(session, className, &count);
    return Texts(names, count);
  }
  // name -> description of the class's fields.
  std::map<QString, OAFieldDescription> Fields(const char* className, bool withInherited) {
    int32_t count = 0;
    const OAFieldDescription* d = OAGetFields(session, className, withInherited, &count);
    std::map<QString, OAFieldDescription> out;
    // Only the key is a copy of the text; the stored description still holds the server's own
    // pointers for its names. A field listed twice would take one entry, so the size of the map
    // counts distinct names.
    for (int32_t i = 0; i < count; ++i) out[Text(d[i].name)] = d[i];
    return out;
  }
  OAHandle session = OA_NULL_HANDLE;
};

// Asks for each class by name and by id, so the two directions must agree. The flags are compared
// whole: a class that is not virtual must have none at all. The flag matters to loading too, where
// a record of the virtual class BO is refused.
TEST_F(MetadataTest, ClassesHaveTheirIdsParentsAndFlags) {
  struct Case {
    const char* name;
    int32_t id;
    const char* parent;
    int32_t flags;
  };
  for (const Case& c : {Case{"BO", 1, "DBLObj", OA_CLASS_VIRTUAL}, Case{"SYSUser", 662, "SYSDomain", 0},
                        Case{"BOUser", 701, "SYSUser", 0}, Case{"BOSite", 40, "BOGeoLocation", 0},
                        Case{"BOWarehouseItem", 17, "BOConstraint", 0}, Case{"BOWarehouseSKUItem", 43, "BOWarehouseItem", 0},
                        Case{"BOResource", 31, "BOConstraint", 0}, Case{"BOCalendar", 5, "BO", 0},
                        Case{"BOOrder", 23, "BO", OA_CLASS_VIRTUAL}, Case{"DBLObj", 700, "", OA_CLASS_VIRTUAL}}) {
    EXPECT_EQ(OAGetClassID(session, c.name), c.id) << c.name;
    EXPECT_EQ(Text(OAGetClassName(session, c.id)), c.name);
    EXPECT_EQ(Text(OAGetBaseClass(session, c.name)), c.parent) << c.name;
    EXPECT_EQ(OAGetClassFlags(session, c.name), c.flags) << c.name;
  }
  EXPECT_EQ(OAGetClassID(session, "SysUser"), 662) << "class names are found in any letter case";
  // Unknown names, a null name and a zero session handle all give the same invalid id, while calls
  // that return text answer null.
  EXPECT_EQ(OAGetClassID(session, "NoSuchClass"), OA_INVALID_CLASS_ID);
  EXPECT_EQ(OAGetClassID(session, nullptr), OA_INVALID_CLASS_ID);
  EXPECT_EQ(OAGetClassName(session, 99999), nullptr);
  EXPECT_EQ(OAGetBaseClass(session, "NoSuchClass"), nullptr);
  EXPECT_EQ(OAGetClassID(0, "BOSite"), OA_INVALID_CLASS_ID);

  int32_t count = 0;
  const QStringList tables = Texts(OAGetTableNames(session, &count), count);
  // Checks only that these tables are present, so further tables in the schema do not break the
  // test.
  EXPECT_TRUE(tables.contains("BOParameter") && tables.contains("BOUDFValue") && tables.contains("BOAccessRight"));
}

// OAGetDescendents lists direct children only, whereas OAIsDescendentOf follows the whole chain.
// BOProjectWarehouseSKUItem lies two levels below BOWarehouseItem: it is missing from that class's
// list, yet it counts as descending from it.
TEST_F(MetadataTest, DescendantsAndDescentFollowTheHierarchy) {
  EXPECT_EQ(List(OAGetDescendents, "BOWarehouseItem"), QStringList({"BOWarehouseSKUItem", "BOWarehouseItemFamily"}));
  EXPECT_EQ(List(OAGetDescendents, "BOWarehouseSKUItem"), QStringList({"BOProjectWarehouseSKUItem"}));
  EXPECT_TRUE(List(OAGetDescendents, "BOSite").isEmpty());
  struct Case {
    const char* x;
    const char* y;
    int32_t answer;
  };
  // A class descends from itself, the relation does not hold upwards, and an unknown class gives
  // false, not an error.
  for (const Case& c : {Case{"BOProjectWarehouseSKUItem", "BOWarehouseItem", ovapiTrue}, Case{"BOSite", "BOSite", ovapiTrue},
                        Case{"BOUser", "SYSDomain", ovapiTrue}, Case{"BOWarehouseItem", "BOWarehouseSKUItem", ovapiFalse},
                        Case{"BOSite", "BOItem", ovapiFalse}, Case{"BOSite", "NoSuchClass", ovapiFalse}})
    EXPECT_EQ(OAIsDescendentOf(session, c.x, c.y), c.answer) << c.x << " " << c.y;
}

TEST_F(MetadataTest, FieldsIncludeInheritedOnesWhenAsked) {
  const auto all = Fields("BOWarehouseSKUItem", true);
  for (const char* name : {"cls", "uniqueCode", "code", "siteP", "standardCost", "transactionPV"})
    EXPECT_TRUE(all.count(name)) << name;
  // at() throws for a missing name, so a lost field fails the test, where operator[] would quietly
  // supply an empty description.
  const OAFieldDescription& site = all.at("siteP");
  EXPECT_EQ(site.type, OA_TYPE_REFERENCE);
  EXPECT_EQ(Text(site.relatedClass), "BOSite");
  const OAFieldDescription& code = all.at("code");
  EXPECT_EQ(code.type, OA_TYPE_STRING);
  EXPECT_EQ(code.stringSize, 100);
  EXPECT_EQ(code.required, ovapiTrue);
  EXPECT_EQ(code.relatedClass, nullptr);
  EXPECT_EQ(all.at("standardCost").type, OA_TYPE_CURRENCY);
  EXPECT_EQ(all.at("constraintType").enumId, 200);
  EXPECT_EQ(all.at("uniqueCode").accessRoot, 0) << "server-maintained fields are read only";
  // The texts of an answer last until the next call on the session.
  EXPECT_TRUE(Fields("BOConstraint", false).empty()) << "the class declares no field of its own";
  EXPECT_EQ(Fields("BOProjectWarehouseSKUItem", false).size(), 2u) << "its project and what it derives from";

  const auto user = Fields("BOUser", true);
  // The detail field is the reference in the related class that points back: the index holds the
  // BOAccessRight records whose userP is this user.
  const OAFieldDescription& rights = user.at("accessRightPV");
  EXPECT_EQ(rights.type, OA_TYPE_INDEX);
  EXPECT_EQ(Text(rights.relatedClass), "BOAccessRight");
  EXPECT_EQ(Text(rights.detailField), "userP");
  EXPECT_EQ(user.at("name").stringSize, 0) << "a memo";
  const auto resource = Fields("BOProductionResource", false);
  const OAFieldDescription& setups = resource.at("setupClassApplyPV");
  EXPECT_EQ(Text(setups.relatedClass), "BOSetupClass");
  EXPECT_EQ(setups.detailField, nullptr) << "an N-N index has no detail field";

  // Starting at -1 shows that the refused call writes the count itself and does not leave it
  // alone.
  int32_t count = -1;
  EXPECT_EQ(OAGetFields(session, "NoSuchClass", true, &count), nullptr);
  EXPECT_EQ(count, 0);
}

// The fourth argument decides whether inherited indexes are searched. BOUser has primaryPV only
// from SYSDomain, so the same question succeeds with ovapiTrue and gives null with ovapiFalse.
// Index names, like class names, match in any letter case.
TEST_F(MetadataTest, IndexesAndTheirFields) {
  EXPECT_EQ(List(OAGetGlobalIndexes, "BOUser"), QStringList({"primaryPV"})) << "inherited from SYSDomain";
  int32_t count = 0;
  EXPECT_EQ(Texts(OAGetIndexFields(session, "BOUser", "primaryPV", ovapiTrue, &count), count), QStringList({"name"}));
  EXPECT_EQ(OAGetIndexFields(session, "BOUser", "primaryPV", ovapiFalse, &count), nullptr) << "not its own";
  EXPECT_EQ(Texts(OAGetIndexFields(session, "BOParameter", "PRIMARYPV", ovapiFalse, &count), count),
            QStringList({"number"}));
  EXPECT_EQ(OAGetIndexFields(session, "BOSite", "nosuchPV", ovapiTrue, &count), nullptr);
}

TEST_F(MetadataTest, DefaultValuesAreTheTypesInvalidValueWhenNoneIsSet) {
  struct Case {
    const char* cls;
    const char* field;
    int32_t type;
    int32_t asInt;
  };
  // The first three fields have a default set in the schema. The last two have none and give the
  // invalid value of their type, which a caller must not take for a real id or duration.
  for (const Case& c : {Case{"BOProductionResource", "defNbrUnits", OA_TYPE_INTEGER, 1},
                        Case{"BOUser", "defaultAccess", OA_TYPE_INTEGER, 3},
                        Case{"BOWarehouse", "nettable", OA_TYPE_BOOLEAN, 1},
                        Case{"BOWarehouseItem", "siteP", OA_TYPE_REFERENCE, OA_INVALID_RECORD_ID},
                        Case{"BOWarehouseItem", "constraintTimeFence", OA_TYPE_DURATION, OA_INVALID_DURATION}}) {
    const OAField* value = OAGetFieldDefaultValue(session, c.cls, c.field);
    // Must be an assertion, because the next lines read through the pointer.
    ASSERT_NE(value, nullptr) << c.field;
    EXPECT_EQ(value->type, c.type) << c.field;
    EXPECT_EQ(value->value.asInt, c.asInt) << c.field;
  }
  const OAField* efficiency = OAGetFieldDefaultValue(session, "BOProductionResource", "operatingEfficiency");
  EXPECT_EQ(efficiency->value.asDouble, 1.0);
  // Two kinds of null: a text field without a default gives a value whose string is null, while an
  // unknown field gives no value at all.
  EXPECT_EQ(OAGetFieldDefaultValue(session, "BOSite", "description")->value.asString, nullptr);
  EXPECT_EQ(OAGetFieldDefaultValue(session, "BOSite", "nosuch"), nullptr);
}

TEST_F(MetadataTest, EnumerationTextsAndMessages) {
  EXPECT_EQ(Text(OAGetValueListText(session, 200, 3)), "Time Fenced");
  // The class enumeration: a class's caption, else its name.
  EXPECT_EQ(Text(OAGetValueListText(session, 700, 40)), "Site");
  // In enumeration 700 the values are class ids: 40 is BOSite, and 662 is SYSUser, which has no
  // caption to show.
  EXPECT_EQ(Text(OAGetValueListText(session, 700, 662)), "SYSUser");
  EXPECT_EQ(Text(OAGetValueListText(session, 1, 4)), "CTP") << "the allocation origins";
  EXPECT_EQ(OAGetValueListText(session, 200, 99), nullptr);
  EXPECT_EQ(OAGetValueListText(session, 4242, 1), nullptr);
  int32_t count = 0;
  const int32_t* values = OAGetValueList(session, 201, &count);
  EXPECT_EQ(std::vector<int32_t>(values, values + count), (std::vector<int32_t>{1, 2, 3, 4}));

  EXPECT_EQ(Text(OAFormatMessage(session, OA_INVALID_PASSWORD, 0)), "Invalid password.");
  // Only asks for some text, so the wording of this message may change freely.
  EXPECT_EQ(Text(OAFormatMessage(session, OA_COMMIT_CONFLICT, 0)).isEmpty(), false);
  EXPECT_EQ(Text(OAFormatMessage(session, 424242, 0)), "");
}

TEST_F(MetadataTest, AccessOfClassesFieldsAndServices) {
  EXPECT_EQ(OAGetClassRootAccess(session, "BOSite"), 1);
  EXPECT_EQ(OAGetClassVersionAccess(session, "BOSite"), 1);
  // An unknown class answers 3 (denied), not 0, which means read only.
  EXPECT_EQ(OAGetClassRootAccess(session, "NoSuchClass"), 3);
  // Access also differs between fields of one class: a parameter's code is fixed, while its value
  // may be changed.
  EXPECT_EQ(Fields("BOParameter", true).at("code").accessRoot, 0);
  EXPECT_EQ(Fields("BOParameter", true).at("value").accessRoot, 1);

  // The -1 start values show that a failed call still sets both results to denied, so a caller
  // that ignores the return code is not left with old numbers.
  int32_t root = -1, version = -1;
  EXPECT_EQ(OAGetServiceAccess(session, "No Such Service", &root, &version), OA_UNDEFINED);
  EXPECT_EQ(root, ovapisaDenied);
  EXPECT_EQ(version, ovapisaDenied);
  const OAHandle server = Connect();
  int32_t count = -1;
  EXPECT_NE(OAGetAvailableServices(server, Meta(server), &count, 0), nullptr);
  EXPECT_GT(count, 0);
  EXPECT_EQ(OAGetServiceAccess(session, "Demo: Progress", &root, &version), OA_OK);
  EXPECT_EQ(root, ovapisaExecutable);
}

// The scenario rows answer whether the user may change the plan, and stay the server's to write.
TEST_F(MetadataTest, TheScenarioClassAnswersTheUsersRightToChangeThePlan) {
  const OAHandle planner = LogOn("planner", "plan");
  const OAHandle viewer = LogOn("viewer", "view");
  ASSERT_NE(viewer, OA_NULL_HANDLE);
  // These figures speak for the whole plan: 1 where the user may change it, 0 where it is read
  // only.
  for (const auto& [who, access] : {std::pair{session, 1}, std::pair{planner, 1}, std::pair{viewer, 0}}) {
    EXPECT_EQ(OAGetClassRootAccess(who, "_DBTransaction"), access);
    EXPECT_EQ(OAGetClassVersionAccess(who, "_DBTransaction"), access);
  }
  // The planner may change the plan and the transaction is read-write, so the refusal below can
  // only come from the class itself.
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(planner), OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
  OAFieldEx name{"Name", {}};
  name.field.type = OA_TYPE_STRING;
  name.field.value.asString = "Mine";
  int32_t id = 0;
  EXPECT_EQ(OACreateObject(trn, "_DBTransaction", &name, 1, &id), OA_ACCESS_DENIED);
}

// A user's rights on a class (code: the class name, "S" and the name for
// scenarios; access 1 no limit, 2 read only, another value denied) limit the
// class's own access for that user; writes follow.
TEST_F(MetadataTest, AUsersRightsOnAClassLimitItsAccessAndWrites) {
  const OAHandle planner = LogOn("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  // The answers use another scale than the access values in the rights records: here 1 is full
  // access, 0 read only and 3 denied. A right with access 2 therefore shows up as 0. Root and
  // version access are limited separately, so BOCustomer can be read only in the root and denied
  // in versions.
  struct Case {
    OAHandle session;
    const char* cls;
    int32_t root, version;
  };
  // The supplier's right is named in another letter case; the warehouse
  // supply order's may not widen the schema's read-only access; the
  // administrator has no limits.
  for (const Case& c : {Case{planner, "BOCustomer", 0, 3}, Case{planner, "BOSupplier", 0, 1},
                        Case{planner, "BOWarehouseSupplyOrder", 0, 0}, Case{planner, "BOSite", 1, 1},
                        Case{session, "BOCustomer", 1, 1}}) {
    SCOPED_TRACE(c.cls);
    EXPECT_EQ(OAGetClassRootAccess(c.session, c.cls), c.root);
    EXPECT_EQ(OAGetClassVersionAccess(c.session, c.cls), c.version);
  }

  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(planner), OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
  OAFieldEx code{"code", {}};
  code.field.type = OA_TYPE_STRING;
  code.field.value.asString = "NEW";
  int32_t id = 0;
  EXPECT_EQ(OACreateObject(trn, "BOCustomer", &code, 1, &id), OA_ACCESS_DENIED);
  // Refused although the class's version access is 1: the transaction starts from the root, so the
  // root figure, 0, decides.
  EXPECT_EQ(OACreateObject(trn, "BOSupplier", &code, 1, &id), OA_ACCESS_DENIED);
  // The same transaction and field are accepted for a class without a limit, so the two refusals
  // above are due to the rights alone.
  EXPECT_EQ(OACreateObject(trn, "BOSite", &code, 1, &id), OA_OK);
}

// Callers keep metadata answers (field descriptions above all) beyond their
// next call, and beyond the session that asked.
TEST_F(MetadataTest, AnswersStayIntactAfterManyLaterCallsAndSessions) {
  // Turns descriptions into text the test owns. Run on the same pointers before and after the
  // later calls, it shows any change in the records or in the names they point to.
  const auto describe = [](const OAFieldDescription* d, int32_t count) {
    QStringList out;
    for (int32_t i = 0; i < count; ++i)
      out << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(Text(d[i].name)).arg(d[i].type).arg(d[i].accessRoot)
                 .arg(Text(d[i].relatedClass)).arg(d[i].enumId).arg(d[i].stringSize);
    return out;
  };
  int32_t fieldCount = 0, tableCount = 0, valueCount = 0, indexCount = 0;
  // From here on each answer's raw pointer is kept, not just a copy, because the pointers
  // themselves are what must stay good.
  const OAFieldDescription* fields = OAGetFields(session, "BOWarehouseSKUItem", ovapiTrue, &fieldCount);
  const QStringList fieldsThen = describe(fields, fieldCount);
  const OAString* tables = OAGetTableNames(session, &tableCount);
  const QStringList tablesThen = Texts(tables, tableCount);
  const int32_t* values = OAGetValueList(session, 201, &valueCount);
  const OAString* index = OAGetIndexFields(session, "BOUser", "primaryPV", ovapiTrue, &indexCount);
  const OAField* leadTime = OAGetFieldDefaultValue(session, "BOWarehouseSKUItem", "leadTime");
  const OAString name = OAGetClassName(session, 40);
  const OAString text = OAGetValueListText(session, 200, 3);
  // Without enough fields, the comparison at the end could pass on an almost empty list.
  ASSERT_GT(fieldCount, 5);
  ASSERT_TRUE(leadTime && name && text && index);
  const OAField leadTimeThen = *leadTime;

  // Every question about every class, in both string widths, from another session too.
  const OAHandle other = LogOn("planner", "plan");
  ASSERT_NE(other, OA_NULL_HANDLE);
  // The middle round uses wide strings and the outer two narrow ones, so answers are also asked
  // for after each switch of width.
  for (int round = 0; round < 3; ++round) {
    OAUseWideStrings(round == 1);
    for (const QString& table : tablesThen) {
      const QByteArray cls = table.toUtf8();
      const std::u16string wide = table.toStdU16String();
      // An OAString can carry either width, so the pointer passed must match the width set for the
      // round. Both buffers are named variables so that they outlive the calls.
      const OAString asked = round == 1 ? OAString(wide.c_str()) : OAString(cls.constData());
      for (OAHandle s : {session, other}) {
        int32_t n = 0;
        // The results are thrown away; these calls are only there to overwrite or free earlier
        // answers, should the server reuse their memory.
        OAGetFields(s, asked, ovapiFalse, &n);
        OAGetFields(s, asked, ovapiTrue, &n);
        OAGetDescendents(s, asked, &n);
        OAGetGlobalIndexes(s, asked, &n);
        OAGetBaseClass(s, asked);
        OAGetClassName(s, OAGetClassID(s, asked));
        OAFormatMessage(s, OA_COMMIT_CONFLICT, 0);
        OAGetValueList(s, 200, &n);
      }
    }
  }
  // The setting takes no session handle, so it is not tied to the sessions used here. It must be
  // narrow again before the texts below are read and asked for as char strings.
  OAUseWideStrings(0);
  // Ending this session before the comparisons shows that its release does not take shared answers
  // with it.
  ASSERT_EQ(OAReleaseSession(other), 0);

  EXPECT_EQ(describe(fields, fieldCount), fieldsThen);
  EXPECT_EQ(Texts(tables, tableCount), tablesThen);
  EXPECT_EQ(std::vector<int32_t>(values, values + valueCount), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Texts(index, indexCount), QStringList({"name"}));
  EXPECT_EQ(leadTime->type, leadTimeThen.type);
  EXPECT_EQ(leadTime->value.asInt, leadTimeThen.value.asInt);
  EXPECT_EQ(Text(name), "BOSite");
  EXPECT_EQ(Text(text), "Time Fenced");
  // Compares addresses, not contents: the same question must return the very same array.
  EXPECT_EQ(OAGetFields(session, "BOWarehouseSKUItem", ovapiTrue, &fieldCount), fields) << "asked again: the same";
}

// The data layer reads these records at fixed places.
TEST(RecordLayoutTest, FieldsLieWhereCallersReadThem) {
  // The size matters as much as the offsets: callers step through arrays of OAField 24 bytes at a
  // time, so the second value's type is read at byte 24 and its value at byte 32. A new member
  // that changed the size would shift each entry after the first.
  EXPECT_EQ(offsetof(OAField, type), 0u);
  EXPECT_EQ(offsetof(OAField, value), 8u);
  EXPECT_EQ(offsetof(OAField, length), 16u);
  EXPECT_EQ(sizeof(OAField), 24u);
  EXPECT_EQ(offsetof(OAError, recordId), 0u);
  EXPECT_EQ(offsetof(OAError, code), 4u);
  EXPECT_EQ(offsetof(OAError, severity), 8u);
  EXPECT_EQ(offsetof(OAEvent, type), 0u);
  EXPECT_EQ(offsetof(OAEvent, code), 4u);
  EXPECT_EQ(offsetof(OAEvent, count), 12u);
  EXPECT_EQ(offsetof(OAEvent, values), 16u);
}

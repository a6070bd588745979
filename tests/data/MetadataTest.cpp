// The session's answers about the schema: paths, classes, defaults, texts and access rights.

#include <gtest/gtest.h>

#include "tests/data/SessionFixture.h"

namespace {

class MetadataTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    session = Session();
    ASSERT_TRUE(session->CheckConnected());
  }
  int32_t ID(const char* className) { return session->GetClassID(QString::fromUtf8(className)); }
  static QStringList Texts(const ComPtr<IOVStringList>& list) {
    QStringList texts;
    for (int32_t i = 0; i < list->Get_Count(); ++i) texts << list->Get_Strings(i);
    return texts;
  }
  // "name (type)" of a description, "id", "Count()" or "none".
  static QString Describe(const OAFieldDescription* description) {
    if (!description) return QStringLiteral("none");
    if (description == COVIDFieldDescriptionP) return QStringLiteral("id");
    if (description == COVIndexCountFieldDescriptionP) return QStringLiteral("Count()");
    return QStringLiteral("%1 (%2)")
        .arg(QString::fromUtf16(static_cast<const char16_t*>(description->name)))
        .arg(description->type);
  }

  ComPtr<TOVSessionInterface> session;
};

TEST_F(MetadataTest, FieldPaths) {
  struct Case {
    const char* className;
    const char* path;
    bool followIndexes;
    const char* expected;
  };
  const Case cases[] = {
      {"BOSite", "id", false, "id"},
      {"BOSite", "ID", false, "id"},
      {"BOSite", "Count()", false, "Count()"},
      {"BOSite", "COUNT()", false, "Count()"},
      {"BOSite", "code", false, "code (9)"},
      {"BOSite", "CODE", false, "code (9)"},
      {"BOWarehouse", "siteP.code", false, "code (9)"},
      {"BOWarehouse", "SiteP.siteGroupP.code", false, "code (9)"},
      {"BOWarehouse", "siteP.id", false, "id"},
      {"SYSDomain", "[SYSDomainGroup].classP.name", false, "name (9)"},
      {"SYSDomain", "[SYSDomainGroup]classP.name", false, "name (9)"},
      {"SYSDomain", "[SYSDomainGroup]classP", false, "classP (11)"},
      {"BOSite", "warehousePV.Count()", false, "Count()"},
      {"BOSite", "warehousePV.count()", true, "Count()"},
      {"BOSite", "warehousePV.code", true, "code (9)"},
      {"BOSite", "warehousePV.code", false, "none"},
      {"BOItem", "warehouseItemPV.projectP", true, "projectP (11)"},  // only in a descendant of the index's class
      {"BOItem", "warehouseItemPV.projectP", false, "none"},
      {"BOSite", "code.name", false, "none"},  // neither a reference nor an index
      {"BOSite", "[BOSite", false, "none"},    // no "]": a plain name
      {"BOSite", "nothing", false, "none"},
      {"BOSite", "[NoClass].code", false, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.className << " " << c.path << " " << c.followIndexes);
    const int32_t classID = ID(c.className);
    ASSERT_NE(classID, COVAPIInvalidClassID);
    EXPECT_EQ(Describe(session->GetFieldDescription(classID, QString::fromUtf8(c.path), c.followIndexes)),
              QString::fromUtf8(c.expected));
  }
  EXPECT_EQ(session->GetFieldDescription(COVAPIInvalidClassID, QStringLiteral("id"), false), nullptr);
  EXPECT_EQ(Describe(session->GetIndexDescription(ID("BOWarehouseItem"), QStringLiteral("projectP"))),
            QStringLiteral("projectP (11)"));
}

TEST_F(MetadataTest, Classes) {
  const int32_t bo = ID("BO"), site = ID("BOSite"), item = ID("BOWarehouseItem");
  EXPECT_EQ(site, 40);
  EXPECT_EQ(ID(""), COVAPIInvalidClassID);
  EXPECT_EQ(session->GetClassName(site), QStringLiteral("BOSite"));
  EXPECT_EQ(session->GetClassName(COVAPIInvalidClassID), QString());
  EXPECT_EQ(session->GetParentClassID(ID("BOGeoLocation")), bo);
  EXPECT_EQ(session->GetParentClassID(site), ID("BOGeoLocation"));
  EXPECT_EQ(session->GetParentClassID(ID("DBLObj")), COVAPIInvalidClassID);
  EXPECT_TRUE(session->IsSubClassOf(bo, site));
  EXPECT_TRUE(session->IsSubClassOf(site, site));
  EXPECT_FALSE(session->IsSubClassOf(site, bo));
  EXPECT_TRUE(session->GetClassIsVirtual(ID("BOConstraint")));
  EXPECT_FALSE(session->GetClassIsVirtual(site));
  EXPECT_EQ(Texts(session->GetDescendentNames(item, true)),
            (QStringList{"BOWarehouseSKUItem", "BOWarehouseItemFamily"}));
  EXPECT_EQ(Texts(session->GetDescendentNames(item, false)),
            (QStringList{"BOWarehouseSKUItem", "BOWarehouseItemFamily", "BOProjectWarehouseSKUItem"}))
      << "the direct ones first, then theirs";
  EXPECT_EQ(Texts(session->GetGlobalIndexNames(site)), QStringList{"primaryPV"});
  EXPECT_FALSE(session->GetIndexFieldNames(site, QStringLiteral("primaryPV"), true)->Get_Count() == 0);
  const QStringList tables = Texts(session->Get_TableNames());
  EXPECT_TRUE(tables.contains("BOSite"));
  EXPECT_TRUE(std::is_sorted(tables.begin(), tables.end(),
                             [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
  int32_t count = 0;
  EXPECT_NE(session->GetFieldDescriptions(site, true, count), nullptr);
  EXPECT_GT(count, 5);
}

TEST_F(MetadataTest, FieldOwnersAndDefaults) {
  EXPECT_EQ(session->GetFieldOwner(ID("BOSite"), QStringLiteral("uniqueCode")), ID("BO"));
  EXPECT_EQ(session->GetFieldOwner(ID("BOSite"), QStringLiteral("code")), ID("BOGeoLocation"));
  EXPECT_EQ(session->GetFieldOwner(ID("BOSite"), QStringLiteral("timeZone")), ID("BOSite"));
  EXPECT_EQ(session->GetFieldOwner(ID("BOProjectWarehouseSKUItem"), QStringLiteral("cls")), ID("DBLObj"));
  EXPECT_EQ(session->GetFieldOwner(ID("BOSite"), QStringLiteral("nothing")), COVAPIInvalidClassID);

  struct Case {
    const char* className;
    const char* field;
    bool hasDefault;
  };
  const Case cases[] = {
      {"BOWarehouse", "nettable", true},          {"BOUser", "defaultAccess", true},
      {"BOProductionResource", "operatingEfficiency", true},
      {"BOSite", "code", false},                  // the null string
      {"BOSite", "siteGroupP", false},            // no record
      {"BOSite", "timeZone", false},              // integer 0
      {"BOWarehouseItem", "constraintTimeFence", false},  // the reserved duration
      {"BOSite", "nothing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.className << "." << c.field);
    const OAField* value = session->GetFieldDefaultValue(ID(c.className), QString::fromUtf8(c.field));
    EXPECT_EQ(value != nullptr, c.hasDefault);
  }
  const OAField* access = session->GetFieldDefaultValue(ID("BOUser"), QStringLiteral("defaultAccess"));
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->value.asInt, 3);
}

TEST_F(MetadataTest, ClassAccessIsTheMostRestrictiveUpTheAncestry) {
  // BOProjectWarehouseSKUItem < BOWarehouseSKUItem < BOWarehouseItem < BOConstraint < BO < DBLObj
  EXPECT_TRUE(IsAccessMoreRestrictive(3, 0));
  EXPECT_TRUE(IsAccessMoreRestrictive(0, 2));
  EXPECT_TRUE(IsAccessMoreRestrictive(2, 1));
  EXPECT_FALSE(IsAccessMoreRestrictive(1, 2));
  EXPECT_FALSE(IsAccessMoreRestrictive(0, 3));
  struct Case {
    std::map<QString, int32_t> access;  // classes not named: 1
    int32_t inherited;
    int32_t own;
  };
  const Case cases[] = {
      {{}, 1, 1},
      {{{"BOWarehouseSKUItem", 2}}, 2, 1},
      {{{"BOProjectWarehouseSKUItem", 2}, {"BOConstraint", 0}}, 0, 2},
      {{{"BOProjectWarehouseSKUItem", 0}, {"BOWarehouseItem", 2}}, 0, 0},
      {{{"BOProjectWarehouseSKUItem", 0}, {"DBLObj", 3}}, 3, 0},
      {{{"BO", 3}, {"BOConstraint", 0}}, 3, 1},
      {{{"BOProjectWarehouseSKUItem", 3}}, 3, 3},
  };
  const int32_t leaf = ID("BOProjectWarehouseSKUItem");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    TLibrarySpy::Instance().classAccess = [&](const QString& name, bool actualPlan) -> std::optional<int32_t> {
      if (!actualPlan) return 3;
      const auto it = c.access.find(name);
      return it == c.access.end() ? 1 : it->second;
    };
    EXPECT_EQ(session->GetClassAccess(leaf, true), c.inherited);
    EXPECT_EQ(session->GetClassAccess(leaf, false), c.own);
  }
  TLibrarySpy::Instance().classAccess = nullptr;
  EXPECT_EQ(session->GetClassAccess(ID("BOWarehouseSupplyOrder"), true), 0) << "the schema's own value";
  EXPECT_EQ(session->GetClassAccess(COVAPIInvalidClassID, true), 3);
}

TEST_F(MetadataTest, FieldAccess) {
  const int32_t parameter = ID("BOParameter");
  EXPECT_EQ(session->GetClassAccess(parameter, true), 1);
  EXPECT_EQ(session->GetFieldAccess(parameter, QStringLiteral("code")), 0) << "the field's own value";
  EXPECT_EQ(session->GetFieldAccess(parameter, QStringLiteral("number")), 1);
  EXPECT_EQ(session->GetFieldAccess(parameter, QStringLiteral("nothing")), 3);
  EXPECT_EQ(session->GetFieldAccess(ID("BOSite"), QStringLiteral("uniqueCode")), 0) << "declared by BO";
  TLibrarySpy::Instance().classAccess = [](const QString& name, bool) -> std::optional<int32_t> {
    if (name == u"BOParameter") return 3;
    return std::nullopt;
  };
  EXPECT_EQ(session->GetFieldAccess(parameter, QStringLiteral("number")), 3) << "a denied class denies its fields";
}

TEST_F(MetadataTest, ServiceAccess) {
  EXPECT_EQ(session->GetDBServiceAccess(QStringLiteral("Demo: Count objects")), 1);
  EXPECT_EQ(session->GetDBServiceAccess(QStringLiteral("BR: Generate all buckets")), 1) << "private";
  EXPECT_EQ(session->GetDBServiceAccess(QStringLiteral("No such service")), 3);
}

TEST_F(MetadataTest, TextsAndNothingWithoutAConnection) {
  EXPECT_FALSE(session->GetErrorText(OA_COMMIT_CONFLICT).isEmpty());
  ComPtr<TOVSessionInterface> refused = Session(QStringLiteral("admin"), QStringLiteral("wrong"));
  EXPECT_EQ(refused->GetClassID(QStringLiteral("BOSite")), COVAPIInvalidClassID);
  EXPECT_EQ(refused->GetClassName(40), QString());
  EXPECT_EQ(refused->GetClassAccess(40, true), 3);
  EXPECT_EQ(refused->GetFieldAccess(40, QStringLiteral("code")), 3);
  EXPECT_EQ(refused->GetDBServiceAccess(QStringLiteral("Demo: Count objects")), 3);
  EXPECT_EQ(refused->GetFieldDescription(40, QStringLiteral("code"), false), nullptr);
  EXPECT_EQ(refused->Get_TableNames()->Get_Count(), 0);
  EXPECT_EQ(refused->GetDescendentNames(40, false)->Get_Count(), 0);
  EXPECT_EQ(refused->GetErrorText(OA_COMMIT_CONFLICT), QString());
  EXPECT_FALSE(refused->IsSubClassOf(1, 40));
}

}  // namespace

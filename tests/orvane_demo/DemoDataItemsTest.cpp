// The demo's items as the item views read them: field paths, projects, null
// conditions, codes, groups and families, index chains, the chains of a
// buyer/planner and a warehouse code of two sites.

#include "tests/orvane_demo/DemoDataFixture.h"

using namespace demo_test;

// The tables of the item views: every field path opens over the demo, in the
// letter case the views spell it (references, subclass steps, index counts),
// and every index counted has members somewhere.
TEST_F(DemoDataTest, TheItemViewsFieldPathsOpenAndTheirIndexesHaveMembers) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  const QByteArray project = "[BOProjectWarehouseSKUItem].projectP", projectCode = project + ".code";
  const QByteArray itemProject = "[BOWarehouseSKUItem]." + project, itemProjectCode = itemProject + ".code";
  struct Table {
    const char* cls;
    std::vector<QByteArray> fields;
  };
  const Table tables[] = {
      {"BOSiteGroup", {"id", "code", "siteGroupParentP", "siteGroupChildPV.Count()", "sitePV.Count()"}},
      {"BOSite", {"id", "code", "siteGroupP", "warehousePV.Count()", "projectPV.Count()"}},
      {"BOWarehouse", {"id", "uniqueCode", "code", "siteP", "warehouseItemPV.Count()", "WarehouseItemPV.Count()"}},
      {"BOItemFamily", {"id", "code", "warehouseItemFamilyPV.Count()", "WarehouseItemFamilyPV.Count()", "uniqueCode"}},
      {"BOWarehouseItemFamily",
       {"id", "code", "ItemFamilyP", "uniqueCode", "siteP", "warehouseP", "warehouseSKUItemPV.Count()"}},
      {"BOSKUItem", {"id", "code", "WarehouseSKUItemPV.Count()"}},
      {"BOWarehouseSKUItem",
       {"id", "code", "WarehouseItemFamilyP", "SKUItemP", "uniqueCode", "siteP", "warehouseP",
        "warehouseItemFamilyP.itemFamilyP", "WarehouseItemFamilyP.ItemFamilyP", projectCode, project}},
      {"BOWarehouseItem",
       {"id", "code", "description", "siteP", "defaultSourcingProcessP", "uniqueCode", "planningWarehouseItemGroupP",
        itemProjectCode, itemProject}},
      {"BOBuyerPlanner", {"id", "code", "warehouseItemPV.Count()", "WarehouseItemPV.Count()"}},
      {"BOChannelWarehouseItemGroup", {"id", "code", "warehouseItemPV.Count()"}},
      {"BOPlanningWarehouseItemGroup", {"id", "code", "warehouseItemPV.Count()"}},
      {"BOProject", {"projectWarehouseSKUItemPV.Count()", "id", "code", "siteP", "description"}},
  };
  for (const Table& table : tables) {
    SCOPED_TRACE(table.cls);
    long records = 0;
    std::vector<long> counted(table.fields.size());
    ForEach(root, table.cls, table.fields, [&](int32_t, const OAField* v) {
      ++records;
      for (size_t f = 0; f < table.fields.size(); ++f)
        if (table.fields[f].endsWith("Count()")) counted[f] += v[f].value.asInt;
    });
    EXPECT_GT(records, 0);
    for (size_t f = 0; f < table.fields.size(); ++f)
      if (table.fields[f].endsWith("Count()")) EXPECT_GT(counted[f], 0) << table.fields[f].constData();
  }
  // The tables read in code order through the global index.
  for (const char* cls : {"BOSiteGroup", "BOItemFamily", "BOSKUItem"}) {
    const OAString names[] = {"code"};
    EXPECT_NE(Keep(OACreateCursor(root, cls, names, 1, "primaryPV", OA_NULL_HANDLE), OAReleaseCursor), OA_NULL_HANDLE)
        << cls << ": " << OAGetLastCursorError();
  }
}

// Two projects, each at a site of its own with project SKU items of its
// own, read through the subclass steps from SKU items and from warehouse items.
TEST_F(DemoDataTest, EachProjectHoldsProjectSKUItems) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  std::map<QString, std::pair<int, QString>> projects;  // code -> items, site code
  ForEach(root, "BOProject", {"code", "projectWarehouseSKUItemPV.Count()", "siteP.code"},
          [&](int32_t, const OAField* v) {
            projects[Text(v[0].value.asString)] = {v[1].value.asInt, Text(v[2].value.asString)};
          });
  using Project = std::pair<int, QString>;
  EXPECT_EQ(projects, (std::map<QString, Project>{{"PRJ-A", {2, "S01"}}, {"PRJ-B", {2, "S02"}}}));

  for (const char* path : {"[BOProjectWarehouseSKUItem].projectP.code",
                           "[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code"}) {
    SCOPED_TRACE(path);
    const char* cls = QByteArrayView(path).startsWith("[BOWarehouseSKUItem]") ? "BOWarehouseItem" : "BOWarehouseSKUItem";
    std::map<QString, QStringList> items;  // project code ("" for none) -> item codes
    ForEach(root, cls, {path, "code"},
            [&](int32_t, const OAField* v) { items[Text(v[0].value.asString)] << Text(v[1].value.asString); });
    EXPECT_EQ(items["PRJ-A"], QStringList({"PX100@S01-W1", "PX200@S01-W2"}));
    EXPECT_EQ(items["PRJ-B"], QStringList({"PX100@S02-W1", "ab5005@S02-W1"}));
    EXPECT_GT(items[""].size(), 50) << "most items belong to no project";
    EXPECT_EQ(Codes(root, cls, Matches(path, "^PRJ-B$")), QStringList({"PX100@S02-W1", "ab5005@S02-W1"}));
  }
}

// "is Null" on a reference and on a path through subclass steps finds the
// objects without a value there, the objects of other classes included.
TEST_F(DemoDataTest, NullConditionsFindTheObjectsWithoutAValue) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  EXPECT_EQ(Codes(root, "BOSite", IsNull("siteGroupP")), QStringList({"S04"})) << "one site outside every group";
  struct Case {
    const char* cls;
    const char* path;
  };
  for (const Case& c : {Case{"BOWarehouseSKUItem", "WarehouseItemFamilyP"},
                        Case{"BOWarehouseSKUItem", "[BOProjectWarehouseSKUItem].projectP"},
                        Case{"BOWarehouseItem", "[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP"}}) {
    SCOPED_TRACE(c.path);
    QStringList without;
    long all = 0;
    ForEach(root, c.cls, {c.path, "code"}, [&](int32_t, const OAField* v) {
      ++all;
      if (v[0].value.asInt == OA_INVALID_RECORD_ID) without << Text(v[1].value.asString);
    });
    without.sort();
    EXPECT_EQ(Codes(root, c.cls, IsNull(c.path)), without);
    EXPECT_GT(without.size(), 0);
    EXPECT_LT(without.size(), all);
  }
}

// Codes that start alike in either letter case, one that only contains the
// letters, and a family whose code matches beside one whose code does not.
TEST_F(DemoDataTest, ItemCodesStartAlikeInEitherLetterCase) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  const QStringList startingAB = {"AB1001@S01-W1", "Ab3003@S02-W1", "ab2002@S01-W1", "ab5005@S02-W1"};
  EXPECT_EQ(Codes(root, "BOWarehouseSKUItem", Matches("code", "^[aA][bB].*$")), startingAB);
  EXPECT_EQ(Codes(root, "BOWarehouseSKUItem", Matches("code", "[aA][bB]")),
            QStringList({"AB1001@S01-W1", "Ab3003@S02-W1", "XAB4004@S02-W1", "ab2002@S01-W1", "ab5005@S02-W1"}));
  EXPECT_EQ(Codes(root, "BOSKUItem", Matches("code", "^[aA][bB].*$")),
            QStringList({"AB1001", "Ab3003", "ab2002", "ab5005"}));
  EXPECT_EQ(Codes(root, "BOWarehouseItemFamily", Matches("code", "^[aA][bB].*$")), QStringList({"AB-KITS@S01-W1"}));
  QStringList families;
  ForEach(root, "BOWarehouseSKUItem", {"code", "warehouseItemFamilyP.code"}, [&](int32_t, const OAField* v) {
    if (Text(v[0].value.asString).startsWith(u"AB1001")) families << Text(v[1].value.asString);
  });
  EXPECT_EQ(families, QStringList({"F0001@S01-W1"})) << "an AB item in a family whose code does not start so";
}

// The items a group shows directly: its SKU items without a family or whose
// family does not belong to the group, found with an index condition
// through the family reference; the demo has items of both kinds.
TEST_F(DemoDataTest, AGroupsItemsOutsideItsFamiliesAreFoundThroughTheFamilysGroups) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  struct Case {
    const char* groupClass;
    const char* itemField;  // the item's reference to its group
  };
  for (const Case& c : {Case{"BOBuyerPlanner", "buyerPlannerP"}, Case{"BOPlanningWarehouseItemGroup",
                                                                      "planningWarehouseItemGroupP"}}) {
    SCOPED_TRACE(c.groupClass);
    const QByteArray familyGroup = QByteArray("warehouseItemFamilyP.") + c.itemField;
    std::map<int32_t, QStringList> direct, inFamily;  // group -> item codes
    ForEach(root, "BOWarehouseSKUItem", {c.itemField, "warehouseItemFamilyP", familyGroup, "code"},
            [&](int32_t, const OAField* v) {
              const bool own = v[1].value.asInt != OA_INVALID_RECORD_ID && v[2].value.asInt == v[0].value.asInt;
              (own ? inFamily : direct)[v[0].value.asInt] << Text(v[3].value.asString);
            });
    std::vector<int32_t> groups;
    ForEach(root, c.groupClass, {"code"}, [&](int32_t id, const OAField*) { groups.push_back(id); });
    long directs = 0, owned = 0;
    for (int32_t group : groups) {
      auto member = [group] { return Refers("id", group); };
      const OAHandle shown = OAMakeANDConditions(
          Refers(c.itemField, group),
          OAMakeORConditions(IsNull("warehouseItemFamilyP"),
                             Contains("warehouseItemFamilyP.warehouseItemGroupPV", member(), true)));
      direct[group].sort();
      inFamily[group].sort();
      EXPECT_EQ(Codes(root, "BOWarehouseSKUItem", shown), direct[group]) << group;
      EXPECT_EQ(Codes(root, "BOWarehouseSKUItem",
                      OAMakeANDConditions(Refers(c.itemField, group),
                                          Contains("warehouseItemFamilyP.warehouseItemGroupPV", member(), false))),
                inFamily[group])
          << group;
      directs += direct[group].size();
      owned += inFamily[group].size();
    }
    EXPECT_GT(owned, 0) << "items shown under their family";
    EXPECT_GT(directs, 0) << "items shown directly";
  }
  // The "AB" item's family belongs to the first buyer/planner, the item to the second.
  const OAHandle second = Refers("buyerPlannerP", IdOf(root, "BOBuyerPlanner", "BP02"));
  EXPECT_TRUE(Codes(root, "BOWarehouseSKUItem",
                    OAMakeANDConditions(second, Contains("warehouseItemFamilyP.warehouseItemGroupPV",
                                                         Refers("id", IdOf(root, "BOBuyerPlanner", "BP02")), true)))
                  .contains(u"AB1001@S01-W1"));
}

// Child cursors over a chain of indexes (with a subclass step) hold the
// members of the members, each once; a chain that does not resolve is refused.
TEST_F(DemoDataTest, IndexChainsLeadToTheMembersOfTheMembers) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  std::map<int32_t, QStringList> byFamily, bySKUItem;  // item family / SKU item -> warehouse SKU items
  ForEach(root, "BOWarehouseSKUItem", {"warehouseItemFamilyP.itemFamilyP", "SKUItemP", "code"},
          [&](int32_t, const OAField* v) {
            if (v[0].value.asInt != OA_INVALID_RECORD_ID) byFamily[v[0].value.asInt] << Text(v[2].value.asString);
            bySKUItem[v[1].value.asInt] << Text(v[2].value.asString);
          });
  EXPECT_GE(byFamily.size(), 2u);
  for (auto& [family, items] : byFamily) {
    items.sort();
    EXPECT_EQ(MemberCodes(root, family, "warehouseItemFamilyPV.warehouseSKUItemPV"), items) << family;
  }
  const int32_t px100 = IdOf(root, "BOSKUItem", "PX100");
  EXPECT_EQ(MemberCodes(root, px100, "WarehouseSKUItemPV"), QStringList({"PX100@S01-W1", "PX100@S02-W1"}));
  EXPECT_EQ(bySKUItem[px100].size(), 2);

  // The groups' items, of one class when asked.
  const int32_t retail = IdOf(root, "BOChannelWarehouseItemGroup", "RETAIL");
  const QStringList sold = MemberCodes(root, retail, "warehouseItemPV");
  EXPECT_TRUE(sold.contains(u"AB1001@S01-W1") && sold.contains(u"PX100@S01-W1")) << sold.join(u' ').toStdString();
  EXPECT_EQ(MemberCodes(root, IdOf(root, "BOBuyerPlanner", "BP01"), "warehouseItemPV", "BOWarehouseItemFamily"),
            QStringList({"AB-KITS@S01-W1", "F0001@S01-W1"}));

  const int32_t s01 = IdOf(root, "BOSite", "S01");
  EXPECT_EQ(MemberCodes(root, s01, "warehousePV.warehouseItemPV.[BOProjectWarehouseSKUItem]"),
            QStringList({"PX100@S01-W1", "PX200@S01-W2"}));
  const QString noIndex = QStringLiteral("error %1").arg(OA_NO_SUCH_INDEX);
  for (const char* bad : {"warehousePV.noSuchPV", "warehousePV.[BOSite]", "warehousePV.code", "warehousePV."})
    EXPECT_EQ(MemberCodes(root, s01, bad), QStringList({noIndex})) << bad;
}

// From a buyer/planner the chains through its warehouse items lead to the
// orders (supply and demand) and transactions of those items ("OrderPV" in any case).
TEST_F(DemoDataTest, ABuyerPlannersChainsLeadToTheOrdersOfItsItems) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  // Per class, the codes of the objects of each buyer/planner's warehouse items (an item may have several).
  std::map<int32_t, QStringList> itemsOf;
  ForEach(root, "BOBuyerPlanner", {"code"},
          [&](int32_t id, const OAField*) { itemsOf[id] = MemberCodes(root, id, "warehouseItemPV"); });
  auto byOwner = [&](const char* cls) {
    std::map<QString, QStringList> byItem;
    ForEach(root, cls, {"code", "warehouseItemP.code"},
            [&](int32_t, const OAField* v) { byItem[Text(v[1].value.asString)] << Text(v[0].value.asString); });
    std::map<int32_t, QStringList> codes;
    for (const auto& [planner, items] : itemsOf) {
      for (const QString& item : items) codes[planner] << byItem[item];
      codes[planner].sort();
    }
    return codes;
  };
  const std::pair<const char*, const char*> cases[] = {{"BOPurchaseOrder", "warehouseItemPV.orderPV"},
                                                       {"BOManufacturingOrder", "warehouseItemPV.orderPV"},
                                                       {"BODistributionOrder", "warehouseItemPV.OrderPV"},
                                                       {"BOSubstitutionOrder", "warehouseItemPV.orderPV"},
                                                       {"BOForecast", "warehouseItemPV.orderPV"},
                                                       {"BOCustomerOrderLine", "warehouseItemPV.orderPV"},
                                                       {"BOWarehouseDemandOrder", "warehouseItemPV.orderPV"},
                                                       {"BOReservation", "warehouseItemPV.orderPV"},
                                                       {"BOSOStepSupplyTransaction", "warehouseItemPV.transactionPV"}};
  std::vector<int32_t> planners;
  ForEach(root, "BOBuyerPlanner", {"code"}, [&](int32_t id, const OAField*) { planners.push_back(id); });
  for (const auto& [cls, chain] : cases) {
    std::map<int32_t, QStringList> owned = byOwner(cls);
    long reached = 0;
    for (int32_t planner : planners) {
      EXPECT_EQ(MemberCodes(root, planner, chain, cls), owned[planner]) << cls << " of " << planner;
      reached += owned[planner].size();
    }
    EXPECT_GT(reached, 0) << cls;
  }
}

// One warehouse code in two sites: each site has it, the lookup over every
// site offers it once; the stock in one of them is reserved.
TEST_F(DemoDataTest, AWarehouseCodeOfTwoSitesIsOfferedOnce) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  std::set<int32_t> sites;
  ForEach(root, "BOWarehouse", {"code", "siteP"}, [&](int32_t, const OAField* v) {
    if (Text(v[0].value.asString) == u"XDOCK") EXPECT_TRUE(sites.insert(v[1].value.asInt).second);
  });
  EXPECT_EQ(sites.size(), 2u);
  const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
  ASSERT_EQ(OAAddDistinctField(sort, "code"), 0);
  const OAString names[] = {"code"};
  const OAHandle cursor = Keep(OACreateCursor(root, "BOWarehouse", names, 1, "", sort), OAReleaseCursor);
  QStringList codes;
  Visit(cursor, [&](int32_t, const OAField* v) { codes << Text(v[0].value.asString); });
  EXPECT_EQ(codes.count(QStringLiteral("XDOCK")), 1) << codes.join(u' ').toStdString();
  int reserved = 0;
  ForEach(root, "BOReservation", {"warehouseItemP.warehouseP.code"},
          [&](int32_t, const OAField* v) { reserved += Text(v[0].value.asString) == u"XDOCK"; });
  EXPECT_EQ(reserved, 1);
}

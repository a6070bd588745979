// The item selector's data module over the small demo database: its tables,
// the trees of its views, the item filters and the re-pointing of levels.

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "tests/plugins/ItemPickerDataFixture.h"

namespace {

// What the children of a node hold: exactly the codes, or some of them and
// none of others.
struct TChildren {
  const char* path;  // "": the top of the tree
  QStringList exactly;
  QStringList holds = {};
  QStringList lacks = {};
};

struct TViewCase {
  const char* view;
  QStringList expand;
  std::vector<TChildren> children;
};

void ExpectChildren(const QStringList& found, const TChildren& expected) {
  SCOPED_TRACE(expected.path);
  if (!expected.exactly.isEmpty()) {
    QStringList sorted = expected.exactly;
    sorted.sort();
    EXPECT_EQ(found, sorted);
  }
  for (const QString& code : expected.holds) EXPECT_TRUE(found.contains(code)) << code.toStdString();
  for (const QString& code : expected.lacks) EXPECT_FALSE(found.contains(code)) << code.toStdString();
}

class ItemPickerDataTest : public ItemPickerDataFixture {
 protected:
  // Shows the view, expands the paths in turn and checks the children.
  void ExpectTree(const TViewCase& c) {
    SCOPED_TRACE(c.view);
    ShowView(QString::fromLatin1(c.view));
    ExpandPaths(c.expand);
    for (const TChildren& expected : c.children) ExpectChildren(ChildrenOf(QString::fromLatin1(expected.path)), expected);
  }
};

TEST_F(ItemPickerDataTest, EveryTableOpensReadOnlyWithItsFields) {
  int tables = 0;
  for (int i = 0; i < module->ComponentCount(); ++i) {
    auto* table = dynamic_cast<TOVTable*>(module->Components(i));
    if (!table) continue;
    ++tables;
    SCOPED_TRACE(table->Name().toStdString());
    ASSERT_NO_THROW(table->Open());
    EXPECT_TRUE(table->ReadOnly());
    EXPECT_FALSE(table->UserDefinedFields());
    EXPECT_FALSE(table->IsEmpty());
    for (int f = 0; f < table->FieldCount(); ++f) EXPECT_NO_THROW(table->Fields()[f]->Value()) << f;
  }
  EXPECT_EQ(tables, 19);
}

TEST_F(ItemPickerDataTest, EachViewBuildsItsLevels) {
  const TViewCase cases[] = {
      {"Site Group/Site/Warehouse/Family/Item",
       {"ALL", "ALL/REGION01", "ALL/REGION01/S01", "ALL/REGION01/S01/S01-W1", "ALL/REGION01/S01/S01-W1/F0001@S01-W1",
        "S04"},
       {{"", {"ALL", "S04"}},
        {"ALL/REGION01", {"REGION01-EAST", "S01", "S03"}},  // a child group besides its sites
        {"S04", {"S04-W1", "S04-W2", "S04-W3", "XDOCK"}},
        // Families and the items of no family; a family's items under it, the project item left out.
        {"ALL/REGION01/S01/S01-W1", {}, {"F0001@S01-W1", "AB-KITS@S01-W1", "I000014@S01-W1"}, {"I000001@S01-W1"}},
        {"ALL/REGION01/S01/S01-W1/F0001@S01-W1",
         {"AB1001@S01-W1", "I000001@S01-W1", "I000006@S01-W1", "I000008@S01-W1", "I000010@S01-W1",
          "I000011@S01-W1"}}}},
      {"Site Group/Site/Warehouse/Item",
       {"ALL", "ALL/REGION01", "ALL/REGION01/S01", "ALL/REGION01/S01/S01-W1"},
       {{"ALL/REGION01/S01/S01-W1", {}, {"I000001@S01-W1", "AB1001@S01-W1", "ab2002@S01-W1"}, {"F0001@S01-W1"}}}},
      {"Family/Item/Warehouse",
       {"F0001", "F0001/I000006"},
       {{"", {"AB-KITS", "F0001", "F0002", "MP-FAM"}}, {"F0001/I000006", {"I000006@S01-W1", "I000006@S03-W1"}}}},
      {"Family/Warehouse", {"F0001"}, {{"F0001", {"F0001@S01-W1"}}}},
      {"Item/Warehouse", {"I000006"}, {{"I000006", {"I000006@S01-W1", "I000006@S03-W1"}}}},
      {"Buyer/Planner/Item",
       {"BP01"},
       {{"", {"BP01", "BP02", "BP03"}}, {"BP01", {}, {"I000001@S01-W1", "ab2002@S01-W1"}, {"AB1001@S01-W1"}}}},
      {"Channel Item Group/Item",
       {"RETAIL", "WHOLESALE"},
       {{"", {"RETAIL", "WHOLESALE"}},
        {"RETAIL", {}, {"AB1001@S01-W1", "ab2002@S01-W1"}, {"PX100@S01-W1", "Ab3003@S02-W1"}},
        {"WHOLESALE", {}, {"Ab3003@S02-W1", "AB-KITS@S01-W1"}, {"AB1001@S01-W1"}}}},
      {"Planning Item Group/Item", {"PG01"}, {{"", {"PG01", "PG02"}}, {"PG01", {}, {"F0001@S01-W1"}}}},
  };
  for (const TViewCase& c : cases) ExpectTree(c);
}

TEST_F(ItemPickerDataTest, TheItemGroupViewShowsNothing) {
  ShowView(QStringLiteral("Site Group/Site/Warehouse/Item Group/Item"));
  EXPECT_TRUE(tree->Active());
  EXPECT_TRUE(ChildrenOf(QString()).isEmpty());
  EXPECT_EQ(module->FindView(QStringLiteral("Site Group/Site/Warehouse/Item Group/Item"))->ViewMode,
            TOVItemPickerDataModule::kKeepViewMode);
}

TEST_F(ItemPickerDataTest, DistinctSKUItemsAlwaysShowAnExpandButton) {
  ShowView(QStringLiteral("Family/Item/Warehouse"));
  ExpandPaths({"F0001"});
  // No count tells whether the item has warehouses; its only one is a project item.
  TOVTreeNode* projectItem = Node(QStringLiteral("F0001/PX100"));
  ASSERT_TRUE(projectItem);
  EXPECT_TRUE(projectItem->HasChildren());
  projectItem->Expand(false);
  EXPECT_TRUE(ChildrenOf(QStringLiteral("F0001/PX100")).isEmpty());
}

// Warehouses of one site expanded after those of another: each lists its own items.
TEST_F(ItemPickerDataTest, AWarehouseListsItsOwnItemsAfterAnotherSiteWasExpanded) {
  ShowView(QStringLiteral("Site Group/Site/Warehouse/Item"));
  ExpandPaths({"ALL", "ALL/REGION01", "ALL/REGION01/S01", "ALL/REGION01/S03", "ALL/REGION01/S01/S01-W1"});
  ExpectChildren(ChildrenOf(QStringLiteral("ALL/REGION01/S01/S01-W1")),
                 {"S01-W1", {}, {"I000001@S01-W1"}, {"I000002@S03-W1"}});
}

TEST_F(ItemPickerDataTest, AnItemPatternMatchesCodesFromTheirStartInEitherCase) {
  ApplyFilter(QStringLiteral("ab*"), QString());
  // The family of another code is hidden with its "AB" item; an item that only contains "AB" too.
  ExpectTree({"Site Group/Site/Warehouse/Family/Item",
                     {"ALL", "ALL/REGION01", "ALL/REGION01/S01", "ALL/REGION01/S01/S01-W1",
                      "ALL/REGION01/S01/S01-W1/AB-KITS@S01-W1", "ALL/REGION02", "ALL/REGION02/S02",
                      "ALL/REGION02/S02/S02-W1"},
                     {{"ALL/REGION01/S01/S01-W1", {"AB-KITS@S01-W1"}},
                      {"ALL/REGION01/S01/S01-W1/AB-KITS@S01-W1", {"ab2002@S01-W1"}},
                      {"ALL/REGION02/S02/S02-W1", {"Ab3003@S02-W1"}}}});
  ExpectTree({"Item/Warehouse", {}, {{"", {"AB1001", "Ab3003", "ab2002", "ab5005"}}}});
  // A family lists its items whatever their codes; under each, its warehouse items of the pattern.
  ExpectTree({"Family/Item/Warehouse",
              {"F0001", "F0001/I000001", "F0001/AB1001"},
              {{"F0001/I000001", {}, {}, {"I000001@S01-W1"}}, {"F0001/AB1001", {"AB1001@S01-W1"}}}});
  ShowView(QStringLiteral("Item/Warehouse"));
  ApplyFilter(QStringLiteral("?b1*"), QString());
  EXPECT_EQ(ChildrenOf(QString()), QStringList{"AB1001"});
}

// The codes of the grid table's records.
QStringList GridCodes(TOVTable& grid) {
  QStringList codes;
  for (grid.First(); !grid.Eof(); grid.Next()) codes << grid.FieldByName(QStringLiteral("code"))->AsString();
  return codes;
}

TEST_F(ItemPickerDataTest, ASpecificProjectShowsOnlyItsItems) {
  ApplyFilter(QString(), QStringLiteral("prj-a"));
  ExpectTree({"Site Group/Site/Warehouse/Item",
                     {"ALL", "ALL/REGION01", "ALL/REGION01/S01", "ALL/REGION01/S01/S01-W1", "ALL/REGION01/S01/S01-W2"},
                     {{"ALL/REGION01/S01/S01-W1", {"PX100@S01-W1"}}, {"ALL/REGION01/S01/S01-W2", {"PX200@S01-W2"}}}});
  ApplyFilter(QString(), QStringLiteral("PRJ-B"));
  ExpectTree({"Item/Warehouse", {"PX100"}, {{"PX100", {"PX100@S02-W1"}}}});
  module->SetViewMode(TOVItemPickerDataModule::kGridViewMode);
  ApplyFilter(QString(), QStringLiteral("PRJ-A"));
  ASSERT_TRUE(module->WarehouseItemGridTable->Active());
  QStringList grid = GridCodes(*module->WarehouseItemGridTable);
  grid.sort();
  EXPECT_EQ(grid, (QStringList{"PX100@S01-W1", "PX200@S01-W2"}));
}

TEST_F(ItemPickerDataTest, NoProjectShowsOnlyItemsOutsideEveryProject) {
  ExpectTree({"Site Group/Site/Warehouse/Item",
                     {"ALL", "ALL/REGION01", "ALL/REGION01/S01", "ALL/REGION01/S01/S01-W1", "ALL/REGION01/S01/S01-W2"},
                     {{"ALL/REGION01/S01/S01-W1", {}, {"I000001@S01-W1"}, {"PX100@S01-W1"}},
                      {"ALL/REGION01/S01/S01-W2", {}, {}, {"PX200@S01-W2"}}}});
  module->SetViewMode(TOVItemPickerDataModule::kGridViewMode);
  ASSERT_TRUE(module->WarehouseItemGridTable->Active());
  const QStringList grid = GridCodes(*module->WarehouseItemGridTable);
  // Families and plain SKU items stay; no project item.
  EXPECT_TRUE(grid.contains(QStringLiteral("F0001@S01-W1")));
  EXPECT_TRUE(grid.contains(QStringLiteral("I000001@S01-W1")));
  for (const char* code : {"PX100@S01-W1", "PX200@S01-W2", "PX100@S02-W1", "ab5005@S02-W1"})
    EXPECT_FALSE(grid.contains(QString::fromLatin1(code))) << code;
}

// Under a buyer/planner or planning group: its families, and its items that
// have no family or whose family belongs to none of its groups.
TEST_F(ItemPickerDataTest, AGroupShowsItsItemsOutsideItsFamiliesDirectly) {
  ExpectTree({"Buyer/Planner/Family/Item",
                     {"BP01", "BP02", "BP03", "BP01/F0001@S01-W1"},
                     {{"BP01", {}, {"F0001@S01-W1", "AB-KITS@S01-W1", "I000012@S03-W1"}, {"I000001@S01-W1", "AB1001@S01-W1"}},
                      {"BP02", {}, {"F0002@S02-W1", "AB1001@S01-W1", "I000006@S01-W1"}, {"I000009@S02-W1"}},
                      {"BP03", {}, {"I000009@S02-W1", "XAB4004@S02-W1"}},
                      // A family lists all its items, another buyer/planner's too.
                      {"BP01/F0001@S01-W1", {}, {"I000001@S01-W1", "AB1001@S01-W1"}}}});
  ExpectTree({"Planning Item Group/Item",
                     {"PG01", "PG02"},
                     {{"PG01", {}, {"F0001@S01-W1", "AB-KITS@S01-W1"}, {"ab2002@S01-W1"}},
                      {"PG02", {}, {"ab2002@S01-W1"}, {"AB-KITS@S01-W1"}}}});
  // The next node load drops the group as the families' master.
  ExpectTree({"Family/Warehouse", {"F0001"}, {{"F0001", {"F0001@S01-W1"}}}});
}

}  // namespace

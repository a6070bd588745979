// The material management plug-in as the program loads it from its default
// profile: its identity, its eight verbs and the module's submenu.

#include "framework/OVContainedForm_FRM.h"
#include "framework/OVFrameworkCommonImages_UNT.h"
#include "plugins/materialmanagement/OVMaterialManagementPlugIn_CO.h"
#include "tests/plugins/ProgramStartFixture.h"

namespace {

// Each row states what one verb must look like, and both tests read the table. The first walks it
// in step with the plug-in's own verb list, so row order is part of the expectation. The second
// uses the visible flag to pick the captions that no main menu may contain. A verb added to the
// plug-in needs a row at its position and a new count in the first test.
const struct {
  const QString& guid;
  const char* name;
  const char* hint;  // empty: no hint of its own
  const char* formClass;
  bool visible;
} Verbs[] = {
    {ItemsVerbGUID, "Items",
     "Displays all item-related information including sourcing process, supply method, and inventory.",
     "TOVItemForm", true},
    {ItemDetailVerbGUID, "Item Detail", "", "TOVItemDetailForm", false},
    {AllocationFromVerbGUID, "Allocation From",
     "Allows creation of allocation links between a demand transaction and a supply transaction.",
     "TOVAllocationFromForm", false},
    {AllocationForVerbGUID, "Allocation For",
     "Allows creation of allocation links between a supply transaction and a demand transaction.",
     "TOVAllocationForForm", false},
    {BuyerPlannerVerbGUID, "Buyers/Planners", "Allows the definition of links between Buyers/Planners and Items.",
     "TOVBuyerPlannerForm", false},
    {ItemGroupsVerbGUID, "Item Groups", "Allows the definition of grouping by items", "TOVItemGroupingForm", true},
    {PlanningItemGroupsVerbGUID, "Planning Item Groups",
     "Allows the definition of links between Planning Item Groups and Items.", "TOVPlanningWIGsForm", false},
    {InventoryPlanVerbGUID, "Inventory Plan", "Allows to view and edit the content of an inventory plan policy.",
     "TOVInventoryPlanForm", false},
};

}  // namespace

TEST_F(ProgramStartTest, TheMaterialManagementPlugInLoadsByProgIDWithItsEightVerbsInOrder) {
  // The dialog texts go into the failure message, so a failed startup shows what the program
  // reported.
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(MaterialManagementPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVMaterialManagementPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Material Management"));
  EXPECT_EQ(plugIn->Get_Hint(),
            QStringLiteral("Displays information related to items. Enables you to select a supply method for an item."));
  EXPECT_TRUE(plugIn->LoadBitmap(MaterialManagementPlugInGUID));

  // A wrong count must stop the test here, because the loop dereferences the result of Get_Verbs
  // for each position up to 8.
  ASSERT_EQ(plugIn->Get_VerbCount(), 8);
  for (int32_t n = 1; n <= 8; ++n) {
    // Get_Verbs counts from 1 and the table from 0: n = 1 is compared with row 0, Items.
    const auto& row = Verbs[n - 1];
    SCOPED_TRACE(row.name);
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(plugIn->FindVerbByGUID(row.guid)->Get_Name(), QLatin1String(row.name));
    EXPECT_EQ(verb->Get_Name(), QLatin1String(row.name));
    EXPECT_EQ(verb->Get_Caption(), QLatin1String(row.name));
    // A verb without a hint of its own reports its name instead: Item Detail has an empty hint in
    // the table, so "Item Detail" is expected.
    EXPECT_EQ(verb->Get_Hint(), QLatin1String(*row.hint ? row.hint : row.name));
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    EXPECT_EQ(verb->Get_Visible(), row.visible);
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String(row.formClass));
    // Every verb but Item Detail has a glyph of its own; that one shows the default applet glyph.
    const int32_t own = plugIn->LoadBitmap(row.guid);
    EXPECT_EQ(bool(own), row.guid != ItemDetailVerbGUID);
    // For Item Detail own is 0, so the image must equal the one loaded for the default applet
    // glyph.
    EXPECT_EQ(verb->Get_Image(), own ? own : plugIn->LoadBitmap(COVBmpDefaultAppletImage));
  }
}

TEST_F(ProgramStartTest, OnlyItemsAndItemGroupsShowUnderFileModulesMaterialManagement) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  auto* modules = dynamic_cast<TMenuItem*>(browser->FindComponent(QStringLiteral("MFileModules")));
  ASSERT_TRUE(modules);
  TMenuItem* material = nullptr;
  for (int i = 0; i < modules->Count(); ++i)
    if (modules->Items(i)->Caption() == QStringLiteral("Material Management")) material = modules->Items(i);
  ASSERT_TRUE(material);
  QStringList items;
  for (int i = 0; i < material->Count(); ++i)
    if (!material->Items(i)->IsLine()) items << material->Items(i)->Caption();
  // The whole list is compared, separators left out, so an extra entry or a changed order fails
  // too.
  EXPECT_EQ(items, QStringList({"Items", "Item Groups"}));
  QStringList everywhere;
  for (TMenuItem* menu : {browser->MFile, browser->MEdit, browser->MView, browser->MFavorites, browser->MTools,
                          browser->MHelp})
    CollectCaptions(menu, everywhere);
  for (const auto& row : Verbs) {
    // The match is on the whole caption, so the visible "Item Groups" does not count as a hit for
    // the hidden "Planning Item Groups".
    if (!row.visible) EXPECT_FALSE(everywhere.contains(QLatin1String(row.name))) << row.name;
  }
}

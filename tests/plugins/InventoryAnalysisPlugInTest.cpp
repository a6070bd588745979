// The inventory analysis plug-in as the program loads it from its default
// profile: its identity and its four applet verbs in table order.

#include "framework/OVContainedForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryAnalysisPlugIn_CO.h"
#include "tests/plugins/ProgramStartFixture.h"

// The GUID constants are the keys for each lookup here, of the plug-in, its bitmap and its verbs,
// so a changed constant or a lost registration shows up as a failed search.
TEST_F(ProgramStartTest, TheInventoryAnalysisPlugInLoadsByProgIDWithFourAppletVerbs) {
  // If the start did not complete, the texts of the dialogs raised, one per line, become the
  // failure message, and the test ends before GBrowserForm is used.
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(InventoryAnalysisPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVInventoryAnalysisPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Graphical Analysis Tools"));
  EXPECT_TRUE(plugIn->Get_Hint().startsWith(QStringLiteral("Provides functions to analyze different parts")));
  EXPECT_TRUE(plugIn->LoadBitmap(InventoryAnalysisPlugInGUID));

  // The order is part of the expectation: row n - 1 is compared with verb n, so a verb moved in
  // the plug-in's table fails here even if its texts are unchanged.
  const struct {
    const QString& guid;
    const char* name;
    const char* hint;
    const char* formClass;
  } verbs[] = {
      {InventoryValueVerbGUID, "Inventory Value", "Displays inventory value for items or sites.",
       "TOVInventoryValueForm"},
      {InventoryProfileVerbGUID, "Inventory Profile by Item",
       "Displays the projected inventory level of individual items over time.", "TOVInventoryProfileForm"},
      {ChangeoverOptimizationVerbGUID, "Changeover Optimization", "Displays changeover optimization for items.",
       "TOVChangeoverOptimizationForm"},
      {SourcingProfileVerbGUID, "Sourcing Profile", "Allows you to view and edit sourcing profiles.",
       "TOVSourcingProfileForm"},
  };
  // Asserted, not just expected, because the loop uses the result of Get_Verbs(n) without a null
  // check.
  ASSERT_EQ(plugIn->Get_VerbCount(), 4);
  // Verbs are numbered from 1 and the array from 0: n = 1 reads verbs[0], n = 4 reads verbs[3].
  for (int32_t n = 1; n <= 4; ++n) {
    const auto& row = verbs[n - 1];
    SCOPED_TRACE(row.name);
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_Name(), QLatin1String(row.name));
    EXPECT_EQ(verb->Get_Hint(), QLatin1String(row.hint));
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    EXPECT_EQ(verb->Get_Menu(), QString());
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String(row.formClass));
    EXPECT_TRUE(plugIn->LoadBitmap(row.guid));
    ComPtr<IOVPlugInVerb> found = plugIn->FindVerbByGUID(row.guid);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Get_GUID(), row.guid);
  }
  // The plug-in's own GUID has a bitmap but is no verb's GUID, so the verb search must come back
  // null for it.
  EXPECT_FALSE(plugIn->FindVerbByGUID(InventoryAnalysisPlugInGUID));
}

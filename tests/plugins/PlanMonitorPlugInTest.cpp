// The plan monitor plug-in as the program loads it from its default profile:
// its name in the Modules menu and its four applet verbs in order.

#include "framework/OVContainedForm_FRM.h"
#include "plugins/planmonitor/OVPlanMonitorPlugIn_CO.h"
#include "tests/plugins/ProgramStartFixture.h"

// Starts the whole program and checks that the plan monitor plug-in is found by its GUID, carries
// its menu name and hint, and offers four applet verbs in a fixed order. Each verb is compared
// with one row of a table, and its form class is looked up to prove that the verb leads to the
// intended form.
TEST_F(ProgramStartTest, ThePlanMonitorPlugInLoadsByProgIDWithFourAppletVerbs) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(PlanMonitorPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVPlanMonitorPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Plan Monitor"));
  EXPECT_EQ(plugIn->Get_Hint(), QStringLiteral("Monitor performance summaries of plan."));
  EXPECT_TRUE(plugIn->LoadBitmap(PlanMonitorPlugInGUID));
  const struct {
    const QString& guid;
    const char* name;
    const char* formClass;
  } verbs[] = {
      {DeliveryPerformanceVerbGUID, "Delivery Performance", "TOVDeliveryPerformanceForm"},
      {ResourceUtilizationPerformanceVerbGUID, "Resource Utilization Performance",
       "TOVResourceUtilizationPerformanceForm"},
      {InventoryPerformanceVerbGUID, "Inventory Performance", "TOVInventoryPerformanceForm"},
      {FinancialPerformanceVerbGUID, "Financial Performance", "TOVCashFlowPerformanceForm"},
  };
  // Stops here on a different count, since the loop asks for verbs 1 to 4 by number.
  ASSERT_EQ(plugIn->Get_VerbCount(), 4);
  for (int32_t n = 1; n <= 4; ++n) {
    // Verbs are numbered from 1, the table from 0: verb 1 is compared with row 0.
    const auto& row = verbs[n - 1];
    SCOPED_TRACE(row.name);
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_Name(), QLatin1String(row.name));
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    EXPECT_EQ(verb->Get_Menu(), QString());
    EXPECT_TRUE(verb->Get_Visible());
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String(row.formClass));
    EXPECT_TRUE(plugIn->LoadBitmap(row.guid));
  }
}

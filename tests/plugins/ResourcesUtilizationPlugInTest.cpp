// The resource utilisation analysis plug-in as the program loads it from its
// default profile: its identity, its three applet verbs in table order, and
// the declared class that no factory serves.

#include "framework/OVContainedForm_FRM.h"
#include "platform/registry/ComRegistration.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisPlugIn_CO.h"
#include "tests/plugins/ProgramStartFixture.h"

// Takes the plug-in from GBrowserForm, so a start-up that did not complete ends the test before
// the lookup. The checks on a missing plug-in and on the verb count are fatal for the same reason:
// the lines after them dereference what was found.
TEST_F(ProgramStartTest, TheResourceUtilizationPlugInLoadsByProgIDWithThreeAppletVerbs) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(ResourcesUtilizationAnalysisPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVResourcesUtilizationAnalysisPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Graphical Analysis Tools"));
  EXPECT_TRUE(plugIn->Get_Hint().startsWith(QStringLiteral("Provides functions to analyze different parts")));
  EXPECT_TRUE(plugIn->LoadBitmap(ResourcesUtilizationAnalysisPlugInGUID));

  const struct {
    const QString& guid;
    const char* name;
    const char* hint;
    const char* formClass;
  } verbs[] = {
      {ResourceUtilizationVerbGUID, "Resource Utilization", "Show a global or detailed view of the load on resources.",
       "TOVResourcesUtilisationAnalysistForm"},
      {ResourcePlanVerbGUID, "Resource Plan", "View the planned load on resources.",
       "TOVResourcesUtilisationConsumingSOForm"},
      {CapacityUtilizationVerbGUID, "Storage and Transportation Utilization",
       "Show a global or detailed view of the load on storage and transportation resources.",
       "TOVCapacityUtilizationForm"},
  };
  ASSERT_EQ(plugIn->Get_VerbCount(), 3);
  // Verbs are numbered from 1 and the table from 0, so verb 1 is compared with verbs[0] and verb 3
  // with verbs[2]. Changing the order of the verbs therefore fails here even when all three are
  // still present.
  for (int32_t n = 1; n <= 3; ++n) {
    const auto& row = verbs[n - 1];
    SCOPED_TRACE(row.name);
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_Name(), QLatin1String(row.name));
    EXPECT_EQ(verb->Get_Hint(), QLatin1String(row.hint));
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    EXPECT_EQ(verb->Get_Menu(), QString());
    EXPECT_TRUE(verb->Get_Visible());
    EXPECT_FALSE(verb->Get_IsAlias());
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String(row.formClass));
    EXPECT_TRUE(plugIn->LoadBitmap(row.guid));
  }
  // The plug-in's own GUID names no verb.
  EXPECT_FALSE(plugIn->FindVerbByGUID(ResourcesUtilizationAnalysisPlugInGUID));

  // The declared plug-in object has no factory.
  try {
    // A failed creation is reported by exception, so the line after this one runs only if an
    // object was made. The handler takes EComCreateError alone; an exception of another type
    // leaves the test body and fails it too.
    CreateComObject(CLASS_OVResourcesUtilizationAnalysisPlugInObject);
    ADD_FAILURE() << "the plug-in object was created";
  } catch (const EComCreateError& error) {
    EXPECT_EQ(error.ErrorCode(), REGDB_E_CLASSNOTREG);
  }
}

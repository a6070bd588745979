// The core plug-in as the program loads it from its default profile: the
// grids and service-parameter editors are reachable by their verbs, and the
// editor map names the editors of the two services.

#include "framework/OVContainedForm_FRM.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "tests/plugins/ProgramStartFixture.h"

namespace {

// The guid is a reference member, so a row is bound to the verb constant it names and relies on
// that object staying alive while the table is read. The name and class are plain literals.
const struct {
  const QString& guid;
  const char* name;
  const char* formClass;
} Applets[] = {
    {OperationGridVerbGUID, "Operations Grid", "TOVOperationGridForm"},
    {BillOfMaterialGridVerbGUID, "Bill of Material Grid", "TOVBillOfMaterialGridForm"},
    {IntegrationParametersVerbGUID, "Integration Service Parameters Editor", "TOVIntegrationServiceParametersForm"},
    {DefaultParametersVerbGUID, "Default Service Parameters Viewer", "TOVDefaultServiceParametersForm"},
    {GenerateBucketsParametersVerbGUID, "Generate Buckets Service", "TOVGenerateBucketPeriodsServiceParametersForm"},
};

}  // namespace

TEST_F(ProgramStartTest, TheGridAndEditorVerbsOfTheCorePlugInAreReachableByGUID) {
  // The start must have completed before any lookup below means anything. On failure the recorded
  // dialog texts are printed, since they tell why the start stopped.
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  ComPtr<IOVPlugIn> core = GBrowserForm->FindPlugInByGUID(CorePlugInGUID);
  ASSERT_TRUE(core);
  for (const auto& row : Applets) {
    SCOPED_TRACE(row.name);
    // Goes from the verb to its plug-in and checks the owner's GUID, so a verb answered by some
    // other plug-in fails here.
    ComPtr<IOVPlugIn> found = GBrowserForm->FindPlugInByVerbGUID(row.guid);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Get_GUID(), CorePlugInGUID);
    ComPtr<IOVPlugInVerb> verb = found->FindVerbByGUID(row.guid);
    ASSERT_TRUE(verb);
    EXPECT_EQ(verb->Get_Name(), QLatin1String(row.name));
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    EXPECT_FALSE(verb->Get_Visible());
    // The verb yields a value that is resolved to a class through the form registry, so the form's
    // class must be registered as well as named.
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String(row.formClass));
  }
  ComPtr<IOVSysInfosService> store = Service<IOVSysInfosService>();
  ASSERT_TRUE(store);
  // A key is this prefix followed directly by the service name, with no separator. The stored
  // value is the GUID of the verb that opens the editor.
  const QString prefix = QStringLiteral("{0AA61069-D56B-11D2-9BE3-00805F4955AC}");
  EXPECT_EQ(store->GetAppRegistryValue(prefix + QStringLiteral("Halvresk Integration Service")).ToString(),
            IntegrationParametersVerbGUID);
  EXPECT_EQ(store->GetAppRegistryValue(prefix + QStringLiteral("BR: Generate all buckets")).ToString(),
            GenerateBucketsParametersVerbGUID);
  EXPECT_EQ(store->GetAppRegistryValue(prefix + QStringLiteral("Default")).ToString(), DefaultParametersVerbGUID);
}

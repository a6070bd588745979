// The multi-site process modelling plug-in as the program loads it from its
// default profile: its identity, six verbs in order, only two of them in the
// menus, the hidden ones found by GUID, and the configuration page given to
// the administration dialog.

#include "framework/OVContainedForm_FRM.h"
#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"
#include "plugins/osapplication/OVAdministrationForm_FRM.h"
#include "tests/plugins/ProgramStartFixture.h"

namespace {

const struct {
  const QString& guid;
  const char* name;
  const char* hint;  // empty: none of its own
  const char* formClass;
  bool visible;
} Verbs[] = {
    {SiteDetailVerbGUID, "Site Detail", "", "TOVSiteDetails", false},
    {SiteGroupDetailVerbGUID, "Site Group Detail", "", "TOVSiteGroupDetails", false},
    {SitesWarehousesVerbGUID, "Sites/Warehouses", "View and control site properties.", "TOVSiteFormWithPicker", true},
    {DistributionNetworksVerbGUID, "Distribution Networks",
     "View and edit distribution links between sites and warehouses.", "TOVDistributionNetworkAnalysisForm", true},
    {WarehouseDetailVerbGUID, "Warehouse Detail", "", "TOVWarehouseDetail", false},
    {DistributionNetworksConfigurationVerbGUID, "Distribution Networks Configuration", "",
     "TOVDistributionNetworkConfigurationForm", false},
};

}  // namespace

TEST_F(ProgramStartTest, TheMultiSitePlugInLoadsByProgIDWithSixVerbsInOrder) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(MultiSitePlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVMultiSiteProcessModelingPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Multisite Modeling"));
  EXPECT_EQ(plugIn->Get_Hint(), QStringLiteral("Provides functions related to the site definition."));

  ASSERT_EQ(plugIn->Get_VerbCount(), 6);
  for (int32_t n = 1; n <= 6; ++n) {
    const auto& row = Verbs[n - 1];
    SCOPED_TRACE(row.name);
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_Name(), QLatin1String(row.name));
    EXPECT_EQ(verb->Get_Hint(), QLatin1String(*row.hint ? row.hint : row.name));
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    EXPECT_EQ(verb->Get_Visible(), row.visible);
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String(row.formClass));
    // The hidden verbs are in no menu but found by their GUID.
    ComPtr<IOVPlugInVerb> found = plugIn->FindVerbByGUID(row.guid);
    ASSERT_TRUE(found);
    EXPECT_EQ(IdentityOf(found.get()), IdentityOf(verb.get()));
  }
}

TEST_F(ProgramStartTest, TheMultiSitePlugInGivesItsConfigurationPageToTheAdministrationDialog) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  ComPtr<IOVSysInfosService> store = Service<IOVSysInfosService>();
  ASSERT_TRUE(store);
  const QString pages = store->GetAppRegistryValue(COVAdministrationPagesKey).ToString();
  EXPECT_TRUE(pages.contains(DistributionNetworksConfigurationVerbGUID)) << pages.toStdString();
  for (const auto& row : Verbs)
    if (&row.guid != &DistributionNetworksConfigurationVerbGUID) EXPECT_FALSE(pages.contains(row.guid)) << row.name;
}

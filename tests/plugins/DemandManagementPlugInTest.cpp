// The demand management plug-in as the program loads it from its default
// profile: its identity, its fourteen verbs and the module's submenu.

#include "framework/OVContainedForm_FRM.h"
#include "framework/OVFrameworkCommonImages_UNT.h"
#include "plugins/demandmanagement/OVDemandManagementPlugIn_CO.h"
#include "tests/plugins/ProgramStartFixture.h"

namespace {

// Row n - 1 describes the verb the plug-in numbers n, so rows must stay in verb order. An empty
// hint also marks the verb as hidden, which both tests read through IsMenuVerb. The guid member is
// a reference, so the table binds to the global strings and keeps no copies.
const struct {
  const QString& guid;
  const char* name;
  const char* hint;  // empty for the hidden verbs, which have none
  const char* formClass;
} Verbs[] = {
    {DemandPlanVerbGUID, "Demand Plan", "View and edit demand orders and dependent demand.", "TOVDemandPlanForm"},
    // Without a session at start-up the schema is not "KTV".
    {OrderPromisingVerbGUID, "ATP/CTP",
     "Lets you view ATP over time for any item or confirm that there is enough to cover a demand.",
     "TOVOrderPromisingForm"},
    {ForecastGridVerbGUID, "Forecasts", "", "TOVForecastGridForm"},
    {COLineGridVerbGUID, "Customer Order Lines", "", "TOVCOLineGridForm"},
    {ProductionDepGridVerbGUID, "Production-Dependent Demand", "", "TOVProductionDepGridForm"},
    {DistributionDepGridVerbGUID, "Distribution-Dependent Demand", "", "TOVDistributionDepGridForm"},
    {WarehouseOrderGridVerbGUID, "Warehouse Orders", "", "TOVWarehouseOrderGridForm"},
    {ReservationGridVerbGUID, "Reservations", "", "TOVReservationGridForm"},
    {SubstitutionDepGridVerbGUID, "Substitution-Dependent Demand", "", "TOVSubstitutionDepGridForm"},
    {CustomerOrderVerbGUID, "Customer Orders", "", "TOVCustomerOrderModalForm"},
    {ATPQueryVerbGUID, "ATP Query", "", "TOVATPQueryForm"},
    {DetailedATPVerbGUID, "Detailed ATP", "", "TOVDetailedATPForm"},
    {FixedQuantityCTPVerbGUID, "CTP Confirmation", "", "TOVFixedQuantityCTPForm"},
    {FixedDateCTPVerbGUID, "CTP Can Do", "", "TOVFixedDateCTPForm"},
};

// Tests only the first character, so a hint must be a string and not null; a hidden verb's row
// carries "" for that reason.
bool IsMenuVerb(const char* hint) { return *hint != '\0'; }

}  // namespace

TEST_F(ProgramStartTest, TheDemandManagementPlugInLoadsByProgIDWithItsFourteenVerbsInOrder) {
  // The recorded dialogs are streamed into the failure text, so a start-up that stopped at a
  // message shows which one.
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(DemandManagementPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVDemandManagementPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Demand Management"));
  EXPECT_EQ(plugIn->Get_Hint(), QStringLiteral("Demand, forecast and order promising functions."));
  EXPECT_TRUE(plugIn->LoadBitmap(DemandManagementPlugInGUID));

  // Fatal on purpose: the loop below indexes Verbs up to 13, and a different count would make
  // every later comparison misleading.
  ASSERT_EQ(plugIn->Get_VerbCount(), 14);
  for (int32_t n = 1; n <= 14; ++n) {
    // Verbs count from 1 and the table from 0: n = 2 reads row 1, "ATP/CTP".
    const auto& row = Verbs[n - 1];
    SCOPED_TRACE(row.name);
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_Name(), QLatin1String(row.name));
    EXPECT_EQ(verb->Get_Caption(), QLatin1String(row.name));
    // A hidden verb is expected to report its name as its hint: verb 3 gives "Forecasts" although
    // its row's hint is empty.
    EXPECT_EQ(verb->Get_Hint(), QLatin1String(IsMenuVerb(row.hint) ? row.hint : row.name));
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    EXPECT_EQ(verb->Get_Visible(), IsMenuVerb(row.hint));
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String(row.formClass));
    // A zero handle means the verb has no bitmap of its own. That must hold for exactly the hidden
    // verbs, whose image is then the default applet image.
    const int32_t own = plugIn->LoadBitmap(row.guid);
    EXPECT_EQ(bool(own), IsMenuVerb(row.hint));
    EXPECT_EQ(verb->Get_Image(), own ? own : plugIn->LoadBitmap(COVBmpDefaultAppletImage));
  }
}

TEST_F(ProgramStartTest, OnlyDemandPlanAndOrderPromisingShowUnderFileModulesDemandManagement) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  auto* modules = dynamic_cast<TMenuItem*>(browser->FindComponent(QStringLiteral("MFileModules")));
  ASSERT_TRUE(modules);
  TMenuItem* demand = nullptr;
  for (int i = 0; i < modules->Count(); ++i)
    if (modules->Items(i)->Caption() == QStringLiteral("Demand Management")) demand = modules->Items(i);
  ASSERT_TRUE(demand);
  QStringList items;
  // Separators are left out, so the comparison covers the order of the real entries and not how
  // they are grouped.
  for (int i = 0; i < demand->Count(); ++i)
    if (!demand->Items(i)->IsLine()) items << demand->Items(i)->Caption();
  EXPECT_EQ(items, QStringList({"Demand Plan", "ATP/CTP"}));
  QStringList everywhere;
  for (TMenuItem* menu : {browser->MFile, browser->MEdit, browser->MView, browser->MFavorites, browser->MTools,
                          browser->MHelp})
    CollectCaptions(menu, everywhere);
  // The search compares whole captions, so a hidden verb fails only when an entry in one of the
  // six menus reads exactly like its name.
  for (const auto& row : Verbs)
    if (!IsMenuVerb(row.hint)) EXPECT_FALSE(everywhere.contains(QLatin1String(row.name))) << row.name;
}

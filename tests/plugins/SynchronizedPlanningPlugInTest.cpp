// The synchronized planning plug-in as the program loads it from its default
// profile (its identity, five verbs, the alias and the editor registrations),
// and among doubles of the main window that lack the keyed store.

#include "framework/OVContainedForm_FRM.h"
#include "framework/OVFrameworkCommonImages_UNT.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_CO.h"
#include "tests/framework/PlugInDoubles.h"
#include "tests/plugins/ProgramStartFixture.h"

namespace {

// In verb order: verb n, counted from 1, is checked against row n - 1, so a row moved or inserted
// here shifts what both tests that index the table expect.
const struct {
  // A reference, so the row copies no string while statics are initialised; the text is read when
  // a test compares it.
  const QString& guid;
  const char* name;
  const char* hint;  // empty: none of its own
  const char* formClass;
  bool visible;
} Verbs[] = {
    {MasterPlanVerbGUID, "Master Plan", "Shows global planning information for each item or family of items.",
     "TOVConstrainedMasterPlanningForm", true},
    {ReqEngineVerbGUID, "Requirements Engine", "Lets you run the Requirements engine.", "TOVReqEngineForm", true},
    {PlanningEngineVerbGUID, "Planning Engine", "Lets you run the Planning engine", "TOVPlanningEngineForm", true},
    {ReqEngineParametersVerbGUID, "Requirements Engine Parameters", "", "TOVReqEngineParametersForm", false},
    {PlanningEngineParametersVerbGUID, "Planning Engine Parameters", "", "TOVPlanningEngineParametersForm", false},
};

}  // namespace

// Nothing here creates or initialises the plug-in: it is looked up by GUID in the browser that the
// program start filled, so one that did not load stops the test at the null check.
TEST_F(ProgramStartTest, TheSynchronizedPlanningPlugInLoadsByProgIDWithFiveVerbsAndTheAlias) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(SynchronizedPlanningPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVSynchronizedPlanningPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Synchronized Planning"));
  EXPECT_EQ(plugIn->Get_Hint(), QStringLiteral("Provides functions to run Quorvin's engines and view the results."));
  EXPECT_TRUE(plugIn->LoadBitmap(SynchronizedPlanningPlugInGUID));

  // Five verbs of its own plus the alias. A mismatch is fatal because the code below goes on to
  // use verbs 1 to 6 directly.
  ASSERT_EQ(plugIn->Get_VerbCount(), 6);
  for (int32_t n = 1; n <= 5; ++n) {
    const auto& row = Verbs[n - 1];
    SCOPED_TRACE(row.name);
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_Name(), QLatin1String(row.name));
    // A verb without a hint of its own answers its name: row 4 has an empty hint, so "Requirements
    // Engine Parameters" is expected for both.
    EXPECT_EQ(verb->Get_Hint(), QLatin1String(*row.hint ? row.hint : row.name));
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    EXPECT_EQ(verb->Get_Menu(), QString());
    EXPECT_EQ(verb->Get_Visible(), row.visible);
    // Resolves the form class the verb carries and compares the name of the class found, so the
    // verb must lead to the right page and not just carry some identifier.
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String(row.formClass));
    // The plug-in and its menu verbs have glyphs of their own; the hidden pages show the default one.
    const int32_t own = plugIn->LoadBitmap(row.guid);
    EXPECT_EQ(bool(own), row.visible);
  }
  // The alias comes after the five own verbs, hence index 6.
  ComPtr<IOVPlugInVerb> alias = plugIn->Get_Verbs(6);
  EXPECT_EQ(alias->Get_GUID(), SupplyRecommendationsVerbGUID);
  EXPECT_TRUE(alias->Get_IsAlias());
  EXPECT_EQ(alias->Get_Name(), QStringLiteral("Supply Recommendations"));
  ComPtr<IOVPlugIn> supply = GBrowserForm->FindPlugInByGUID(SupplyManagementPlugInGUID);
  ASSERT_TRUE(supply);
  // Compares the objects behind the two pointers: the overridden verb must be the very one the
  // supply plug-in offers, not another verb with the same GUID.
  EXPECT_EQ(IdentityOf(alias->Get_OverriddenVerb().get()),
            IdentityOf(supply->FindVerbByGUID(SupplyRecommendationsVerbGUID).get()));
  EXPECT_EQ(FindContainedFormClass(alias->Get_FormClass()).ClassName(), QLatin1String("TOVRecommendationsForm"));
}

// The key is the prefix followed directly by the service name. The last two rows put a space or a
// brace between them and must find nothing, which pins the exact spelling of the key.
TEST_F(ProgramStartTest, EachEngineServiceIsEditedByItsPagesVerbAndTheHiddenPagesAreInNoMenu) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  ComPtr<IOVSysInfosService> store = Service<IOVSysInfosService>();
  ASSERT_TRUE(store);
  const struct {
    QString key;
    QString verb;  // empty: nothing stored
  } keys[] = {
      {ServiceParametersEditorKeyPrefix + ReqEngineServiceName, ReqEngineParametersVerbGUID},
      {ServiceParametersEditorKeyPrefix + PlanningEngineServiceName, PlanningEngineParametersVerbGUID},
      {ServiceParametersEditorKeyPrefix + QLatin1Char(' ') + ReqEngineServiceName, {}},
      {ServiceParametersEditorKeyPrefix + QStringLiteral("{") + ReqEngineServiceName, {}},
  };
  // A key with nothing stored is expected to read as an empty text, so one comparison serves both
  // kinds of row. The variant type is checked only where a verb is expected, since the text alone
  // does not show that a string was stored.
  for (const auto& [key, verb] : keys) {
    const OleVariant value = store->GetAppRegistryValue(key);
    EXPECT_EQ(value.ToString(), verb) << key.toStdString();
    if (!verb.isEmpty()) EXPECT_EQ(value.VarType(), varOleStr) << key.toStdString();
  }

  // The module's submenu: its three menu verbs and, taken over from the earlier plug-in, the alias.
  auto* modules = dynamic_cast<TMenuItem*>(browser->FindComponent(QStringLiteral("MFileModules")));
  // Null both when the component is missing and when it is no menu item; either way the loop below
  // would have nothing to walk.
  ASSERT_TRUE(modules);
  TMenuItem* own = nullptr;
  for (int i = 0; i < modules->Count(); ++i)
    if (modules->Items(i)->Caption() == QStringLiteral("Synchronized Planning")) own = modules->Items(i);
  ASSERT_TRUE(own);
  QStringList items;
  // Separators are skipped, so the exact comparison below covers the captions and their order but
  // not where the lines fall.
  for (int i = 0; i < own->Count(); ++i)
    if (!own->Items(i)->IsLine()) items << own->Items(i)->Caption();
  EXPECT_EQ(items, (QStringList{"Master Plan", "Requirements Engine", "Planning Engine", "Supply Recommendations"}));

  // Gathers the captions of the main menus, to look for the hidden pages beyond the module's own
  // submenu.
  QStringList everywhere;
  for (TMenuItem* menu : {browser->MFile, browser->MEdit, browser->MView, browser->MFavorites, browser->MTools,
                          browser->MHelp})
    CollectCaptions(menu, everywhere);
  // The list is searched for whole captions, so the visible "Requirements Engine" does not count
  // as a hit for "Requirements Engine Parameters".
  for (const auto& row : Verbs)
    if (!row.visible) EXPECT_FALSE(everywhere.contains(QLatin1String(row.name))) << row.name;
}

// ---- among doubles

namespace {

// The earlier plug-in that offers the verb the alias stands for.
class TRecommendationsOwner : public TOVPlugIn {
  OV_CLASS(TRecommendationsOwner, TOVPlugIn)
 public:
  // The GUID and the verb exist only after this call, so the owner has to be initialised before a
  // plug-in that looks for the verb.
  void PlugInInit(const OleVariant& infos) override {
    TOVPlugIn::PlugInInit(infos);
    FGUID = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000A1}");
    AddVerb(SupplyRecommendationsVerbGUID, OleVariant(QStringLiteral("Supply Recommendations")), OleVariant::Null(),
            VerbTypeApplet, {}, OleVariant::Null(), {}, {});
  }
};

// A main window whose services may leave out the keyed store.
class TStorelessBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TStorelessBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  // On by default, so a browser made without further setup already refuses the store.
  bool WithoutStore = true;

 protected:
  // Refuses just the one interface and passes the others to the base, so an initialisation gets as
  // far as its first need of the store.
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (WithoutStore && iid == uuidof<IOVSysInfosService>()) return false;
    return TPlugInBrowserDouble::GetInterface(iid, obj);
  }
};

}  // namespace

// Each double is put under a counted reference as soon as it is made; the raw pointers beside them
// serve only to reach members the interfaces do not offer.
TEST(SynchronizedPlanningPlugIn, WithoutTheKeyedStoreTheInitialisationFailsAndKeepsTheVerbsAdded) {
  auto* services = new TPlugInServicesDouble;
  ComPtr<IUnknown> servicesHold = services->GetUnknown();
  auto* browser = new TStorelessBrowser(services->GetUnknown());
  ComPtr<IOVBrowserForm> browserHold(static_cast<IOVBrowserForm*>(browser));
  auto* owner = new TRecommendationsOwner;
  ComPtr<IOVPlugIn> ownerHold(owner->Intf());
  auto* plugIn = new TOVSynchronizedPlanningPlugIn;
  ComPtr<IOVPlugIn> plugInHold(plugIn->Intf());
  // Both plug-ins are listed, and the owner is initialised first, so that the verb to be aliased
  // is there when the second one starts.
  browser->PlugIns = {ownerHold, plugInHold};
  ownerHold->PlugInInit(VarArrayOf({OleVariant(browserHold)}));

  // The exception must reach the caller, yet all six verbs remain afterwards: they are added
  // before the store is asked for, and the failure does not take them back.
  EXPECT_THROW(plugInHold->PlugInInit(VarArrayOf({OleVariant(browserHold)})), EOleException);
  ASSERT_EQ(plugInHold->Get_VerbCount(), 6);
  for (int32_t n = 1; n <= 5; ++n) EXPECT_EQ(plugInHold->Get_Verbs(n)->Get_GUID(), Verbs[n - 1].guid);
  EXPECT_TRUE(plugInHold->Get_Verbs(6)->Get_IsAlias());
  // Fatal when empty, because back() needs an element. The last report must name the plug-in's
  // class as the one that failed.
  ASSERT_FALSE(browser->Reports.empty());
  EXPECT_EQ(browser->Reports.back().objectClass, QStringLiteral("TOVSynchronizedPlanningPlugIn"));

  // The browser's list refers to the plug-ins, and they were handed the browser at initialisation.
  // Emptying the list first, then dropping the holders and the global browser, keeps these doubles
  // from lingering into later tests.
  browser->PlugIns.clear();
  plugInHold.Reset();
  ownerHold.Reset();
  GBrowserForm.Reset();
}

// The core plug-in among doubles of the main window: its verbs, the
// service-parameter editor map and the preferences page in the shell's own
// store, the options objects its service verbs aggregate into a caller's
// controller, the pages its page verbs open, and the forms of the verbs whose
// applets come later.

#include <span>

#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "grids/OVDBGrid_CMP.h"
#include "tests/plugins/CorePlugInFixture.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace {
// The value stored under this key is one string of page verb GUIDs, joined without a separator in
// the order they were registered.
const QString PreferencesPagesKey = QStringLiteral("{8C1DCCF1-5876-11D2-9BCE-00805F4955AC}");
const QString EditorKeyPrefix = QStringLiteral("{0AA61069-D56B-11D2-9BE3-00805F4955AC}");
// Built from EditorKeyPrefix, so it must stay below it: constants of one source file are
// initialised from top to bottom.
const QString DefaultEditorKey = EditorKeyPrefix + QStringLiteral("Default");
}  // namespace

// ---- The plug-in object

namespace {
struct TVerbRow {
  QString guid, name, formClass;
};
// Row order is part of the test, as row n - 1 describes verb n. An empty formClass marks a service
// verb, which here are rows 12 and 17. The GUIDs are spelled out instead of taken from the
// plug-in's constants, so a changed constant shows up as a failure. A verb added in the middle
// shifts the numbers used further down.
const TVerbRow VerbTable[] = {
    {"{922566C0-680D-11D1-BC3D-00805F536E80}", "Resource Selector", "TOVResourcePicker"},
    {"{A4C8E45D-7329-11D1-A152-006097B00670}", "Item Selector", "TOVItemPickerForm"},
    {"{318B33A1-8E94-11D1-BC57-00805F53AE3F}", "Site Selector", "TOVSitePicker"},
    {"{61E8C0A0-A31A-11D1-BC4F-00805F53AEEF}", "Sourcing Processes Selector", "TOVSourcingProcessPickerForm"},
    {"{73661E20-9111-11D1-BC5A-00805F53AE3F}", "Setup Selector", "TOVSetupClassPicker"},
    {"{DC6A3AB1-A983-11D2-BCEC-00805F53AE3F}", "Business Partners Selector", "TOVBusinessPartnerPickerForm"},
    {"{9E7AC5D0-FC78-11D1-BC97-00805F53AE3F}", "Operations Grid", "TOVOperationGridForm"},
    {"{277D0731-2177-11D2-BC5E-0008C7A08605}", "Bill of Material Grid", "TOVBillOfMaterialGridForm"},
    {"{FAF67730-436F-11D2-BCB6-00805F53AE3F}", "Integration Service Parameters Editor",
     "TOVIntegrationServiceParametersForm"},
    {"{FAF67732-436F-11D2-BCB6-00805F53AE3F}", "Default Service Parameters Viewer", "TOVDefaultServiceParametersForm"},
    {"{5269EB80-5FED-11D3-9A7B-0004AC961483}", "Generate Buckets Service",
     "TOVGenerateBucketPeriodsServiceParametersForm"},
    {"{0E6C1931-5CC1-11D2-8FA3-0008C70A56B5}", "Horizon Options (Service)", ""},
    {"{058987C5-5A0A-11D2-8FA3-0008C70A56B5}", "Horizon Options", "TOVHorizonOptionsInnerForm"},
    {"{7FEA9C21-5E23-11D2-9BCE-00805F4955AC}", "Lateness (Preferences)", "TOVLatenessPreferencesForm"},
    {"{79DC4E21-690D-11D2-9BCF-00805F4955AC}", "Constraints (Preferences)", "TOVConstraintPreferencesForm"},
    {"{F31463E0-6DDE-11D2-9BCF-00805F4955AC}", "Orders (Preferences)", "TOVOrderPreferencesForm"},
    {"{A41474B0-AB01-11D2-BC8E-0008C710586E}", "Color Options (Service)", ""},
    {"{A41474B1-AB01-11D2-BC8E-0008C710586E}", "Color Options", "TOVColorOptionsInnerForm"},
    {"{8C1DCCF2-5876-11D2-9BCE-00805F4955AC}", "Colors (Preferences)", "TOVColorPreferencesForm"},
};

}  // namespace

TEST_F(CorePlugInTest, DeclaresNineteenHiddenVerbsInTableOrderAndIsItselfHidden) {
  Start();
  EXPECT_EQ(core->Get_Name(), QStringLiteral("Quorvin Core"));
  EXPECT_EQ(core->Get_Hint(), QStringLiteral("Quorvin Core"));  // no hint: the name
  EXPECT_EQ(core->Get_GUID(), QStringLiteral("{041AB681-2023-11D3-BD27-00805F53AE3F}"));
  EXPECT_FALSE(core->Get_Visible());
  EXPECT_FALSE(core->Get_IsApplicationPlugIn());

  // Fatal on purpose: the loop below asks for verbs 1 to 19 and dereferences what it gets.
  ASSERT_EQ(core->Get_VerbCount(), 19);
  // Verbs are numbered from 1 and the table from 0. Verb 12, for example, is compared with
  // VerbTable[11], the horizon service.
  for (int32_t n = 1; n <= 19; ++n) {
    const TVerbRow& row = VerbTable[n - 1];
    SCOPED_TRACE(row.name.toStdString());
    ComPtr<IOVPlugInVerb> verb = core->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_Name(), row.name);
    EXPECT_EQ(verb->Get_VerbType(), row.formClass.isEmpty() ? VerbTypeService : VerbTypeApplet);
    // A service verb has no form, so the class found for it must have an empty name, which equals
    // the empty formClass of its row.
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), row.formClass);
    EXPECT_FALSE(verb->Get_Visible());
    EXPECT_EQ(verb->Get_Menu(), QString());
    EXPECT_FALSE(verb->Get_PrecededBySeparator());
    EXPECT_FALSE(verb->Get_IsSingleInstance());
    EXPECT_FALSE(verb->Get_IsSystemVerb());
    EXPECT_FALSE(verb->Get_AutoExecute());
    // The last verb has a caption and a hint of its own, which are checked after the loop. The
    // others fall back to the verb's name for both.
    if (n < 19) {
      EXPECT_EQ(verb->Get_Caption(), row.name);
      EXPECT_EQ(verb->Get_Hint(), row.name);
    }
    // Compares pointers, not contents: the lookup by GUID must give the same verb object as the
    // lookup by number.
    EXPECT_EQ(core->FindVerbByGUID(row.guid).get(), verb.get());
  }
  EXPECT_EQ(core->Get_Verbs(19)->Get_Caption(), QStringLiteral("Colors"));
  EXPECT_EQ(core->Get_Verbs(19)->Get_Hint(), QStringLiteral("Select application-wide color preferences."));
  EXPECT_EQ(core->HorizonServiceVerb(), 12);
  EXPECT_EQ(core->ColorServiceVerb(), 17);
}

TEST_F(CorePlugInTest, TheEditorMapAnswersByExactKeyAndTheLastWriterWins) {
  // A plug-in loaded earlier wrote the default editor; the core plug-in, later, replaces it.
  const OleVariant earlier(QStringLiteral("{C0000000-0000-0000-0000-000000000001}"));
  // Written before Start so that the initialisation finds a value to replace. After Start the
  // order would be reversed and the test would prove nothing about the core plug-in.
  services->Store->SetAppRegistryValue(DefaultEditorKey, earlier);
  Start();
  const struct {
    QString service, verb;
  } entries[] = {
      {"Default", "{FAF67732-436F-11D2-BCB6-00805F53AE3F}"},
      {"Halvresk Integration Service", "{FAF67730-436F-11D2-BCB6-00805F53AE3F}"},
      {"BR: Generate all buckets", "{5269EB80-5FED-11D3-9A7B-0004AC961483}"},
  };
  for (const auto& entry : entries) {
    const OleVariant value = services->Store->GetAppRegistryValue(EditorKeyPrefix + entry.service);
    // The type is checked apart from the text, because the editor verb has to be stored as a
    // string and not as something that merely converts to one.
    EXPECT_EQ(value.VarType(), varOleStr) << entry.service.toStdString();
    EXPECT_EQ(value.ToString(), entry.verb) << entry.service.toStdString();
  }
  // Each key differs from a stored one in letter case alone: in the service name, in the hex
  // digits of the prefix, then in the service name again. A lookup that ignored case would find
  // them. A key that is not there gives an empty value, not an error.
  for (const QString& otherCase : {EditorKeyPrefix + QStringLiteral("default"),
                                   EditorKeyPrefix.toLower() + QStringLiteral("Default"),
                                   EditorKeyPrefix + QStringLiteral("br: generate all buckets")})
    EXPECT_TRUE(services->Store->GetAppRegistryValue(otherCase).IsEmpty()) << otherCase.toStdString();

  // A plug-in loaded after the core plug-in replaces its value in turn.
  services->Store->SetAppRegistryValue(DefaultEditorKey, earlier);
  EXPECT_EQ(services->Store->GetAppRegistryValue(DefaultEditorKey), earlier);
}

TEST_F(CorePlugInTest, TheColourPreferencesPageIsListedOnceHoweverOftenItIsRegistered) {
  const QString earlierPage = QStringLiteral("{C0000000-0000-0000-0000-000000000002}");
  // A page registered beforehand shows two things at once: the core plug-in appends to the list
  // instead of replacing it, and the order of registration is kept.
  services->Store->RegisterPreferencesPage(earlierPage);
  Start();
  // A second plug-in object initialised on the same store registers the page again.
  StartPlugIn(ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn)));
  // Two GUIDs back to back. Without the check for duplicates, the second plug-in object would make
  // it three, with the colour page at the end twice.
  EXPECT_EQ(services->Store->GetAppRegistryValue(PreferencesPagesKey).ToString(),
            earlierPage + ColorPreferencesVerbGUID);
}

TEST_F(CorePlugInTest, InitialisationFailsWithoutTheSysInfosService) {
  // This browser is given no services object, so the plug-in has nowhere to get the sys-infos
  // service from and its initialisation must throw.
  auto* bare = new TFormBrowserDouble(nullptr);
  ComPtr<IOVBrowserForm> bareHold(static_cast<IOVBrowserForm*>(bare));
  ComPtr<IOVPlugIn> plugIn(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
  EXPECT_ANY_THROW(plugIn->PlugInInit(VarArrayOf({OleVariant(bareHold)})));
  // The global browser pointer is cleared while bareHold still keeps the bare browser alive.
  // TearDown resets it again, which does nothing to an empty pointer.
  GBrowserForm.Reset();
}

// ---- The service verbs

TEST_F(CorePlugInTest, TheServiceVerbsMakeTheirOptionsAvailableFromTheCallersController) {
  Start();
  // Asked before any verb runs, so that the interfaces found later can be put down to the verbs.
  EXPECT_FALSE(OnHost<IOVHorizonOptions>());
  EXPECT_FALSE(OnHost<IOVOptions>());

  // The verb's result is null. What it does is add the options object to the controller of the
  // container passed in, so the outcome is read by querying the host again.
  EXPECT_TRUE(g_coreBrowser->ExecuteVerb(HorizonServiceVerbGUID, HostContainer()).IsNull());
  ComPtr<IOVHorizonOptions> horizon = OnHost<IOVHorizonOptions>();
  ASSERT_TRUE(horizon);
  // The horizon object also answers for the general options interface, while the colour options
  // stay absent until their own verb has run.
  EXPECT_TRUE(OnHost<IOVOptions>());
  EXPECT_FALSE(OnHost<IOVColorOptions>());
  // The object belongs to the caller: it answers for the caller's identity.
  EXPECT_EQ(IdentityOf(horizon.get()).get(), IdentityOf(host->FormControler()->GetUnknown()).get());
  // The state of a fresh object: relative mode, one month. The absolute range is filled in too and
  // spans 30 days, although it is not in use in this mode.
  EXPECT_EQ(horizon->Get_Mode(), 1);
  EXPECT_EQ(horizon->Get_RelativeGroupMode(), ovgrOneMonth);
  EXPECT_EQ(horizon->Get_RelativeQuantity(), 1);
  EXPECT_DOUBLE_EQ(horizon->Get_AbsoluteEnd() - horizon->Get_AbsoluteStart(), 30.0);
  horizon->Set_Mode(0);
  horizon->Set_AbsoluteStart(36535);
  horizon->Set_AbsoluteEnd(36545);
  EXPECT_EQ(horizon->Get_Mode(), 0);
  // In mode 0 the effective dates are the absolute ones just set, so the start is 36535 and the
  // end 36545.
  EXPECT_EQ(horizon->Get_StartDate(), 36535);
  EXPECT_EQ(horizon->Get_EndDate(), 36545);

  EXPECT_TRUE(g_coreBrowser->ExecuteVerb(ColorServiceVerbGUID, HostContainer()).IsNull());
  ComPtr<IOVColorOptions> colors = OnHost<IOVColorOptions>();
  ASSERT_TRUE(colors);
  EXPECT_EQ(OnHost<IOVHorizonOptions>().get(), horizon.get());  // the horizon stays
  // RegisterColor returns the zero-based position of the new colour, here 0 and then 1. The
  // indexed calls below use these positions.
  EXPECT_EQ(colors->RegisterColor(QStringLiteral("Bars"), QStringLiteral("Bars"), 0xFF0000, false, 1), 0);
  EXPECT_EQ(colors->RegisterColor(QStringLiteral("Lines"), QStringLiteral("Lines"), 0x00FF00, false, 2), 1);
  // Changes the current colour at position 1 and leaves its default alone: the lookup by name then
  // gives 0x0000FF, while the default is still 0x00FF00. The name is asked for in capitals because
  // the lookup ignores case.
  colors->Set_Color(1, 0x0000FF);
  TColor found = -1;
  colors->Get_ColorByName(QStringLiteral("LINES"), found);
  EXPECT_EQ(found, 0x0000FF);
  EXPECT_EQ(colors->Get_DefaultColor(1), 0x00FF00);
  // Removal by name ignores case too. Positions close up afterwards: Lines moves from 1 to 0, so
  // position 1 no longer exists and asking for it throws.
  colors->UnregisterColor(QStringLiteral("bars"));
  EXPECT_EQ(colors->Get_Count(), 1);
  EXPECT_EQ(colors->Get_Name(0), QStringLiteral("Lines"));
  EXPECT_THROW(colors->Get_Color(1), EOleException);
}

TEST_F(CorePlugInTest, ExecuteServiceOfAnAppletVerbDoesNothing) {
  Start();
  // The forms of this host go into its panel, so an unchanged number of children shows that no
  // form was made.
  const int childrenBefore = int(host->Panel->children().size());
  for (int32_t n = 1; n <= core->Get_VerbCount(); ++n) {
    // Leaves out the two service verbs, 12 and 17, so 17 of the 19 verbs are executed as if they
    // were services.
    if (n == core->HorizonServiceVerb() || n == core->ColorServiceVerb()) continue;
    EXPECT_TRUE(core->ExecuteService(n, HostContainer()).IsNull()) << n;
  }
  EXPECT_FALSE(OnHost<IOVHorizonOptions>());
  EXPECT_FALSE(OnHost<IOVColorOptions>());
  EXPECT_FALSE(OnHost<IOVOptions>());
  EXPECT_EQ(int(host->Panel->children().size()), childrenBefore);
}

TEST_F(CorePlugInTest, AServiceVerbWithoutACallersFormFails) {
  Start();
  for (int32_t verb : {core->HorizonServiceVerb(), core->ColorServiceVerb()}) {
    // Caught by hand because the message matters as well as the throw. An exception of a type not
    // derived from Exception passes through and fails the test.
    try {
      core->ExecuteService(verb, nullptr);
      ADD_FAILURE() << "executed without a form: " << verb;
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("need the form of the applet"))) << e.Message().toStdString();
    }
  }
}

// ---- The forms of the applets that come later

// The editors (verbs 9 to 11) need a data form: test_service_parameters opens them.

// The option and preference pages (verbs 13 to 19) are built: test_core_options edits them.
TEST_F(CorePlugInTest, EachPageVerbOpensItsBuiltPage) {
  Start();
  // Skips the first twelve rows, which leaves verbs 13 to 19. Row 17 has no form class and is
  // passed over, so six pages are opened.
  for (const TVerbRow& row : std::span(VerbTable).subspan(12)) {
    if (row.formClass.isEmpty()) continue;
    SCOPED_TRACE(row.name.toStdString());
    TOVContainedForm* form = Execute(row.guid);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->ClassName(), row.formClass);
    EXPECT_FALSE(form->FindComponent(u"NotBuiltLabel"));
  }
}

// The selectors and grids (verbs 1 to 8) are data applets: they go into a
// view of a scenario document of the small demo database.
using CoreDataAppletsTest = TPlugInViewFixture<TOVCorePlugIn, TCoreServices, TCoreBrowser>;

TEST_F(CoreDataAppletsTest, EachGridVerbOpensADataAppletOfItsClassWithItsGrid) {
  const std::pair<QString, const char*> grids[] = {
      {QStringLiteral("{9E7AC5D0-FC78-11D1-BC97-00805F53AE3F}"), "OperationDBGrid"},
      {QStringLiteral("{277D0731-2177-11D2-BC5E-0008C7A08605}"), "BOMDBGrid"}};
  for (const auto& [guid, gridName] : grids) {
    // The class name and the trace text come from the verb table, so the expected class is written
    // down in one place. The iterator must be checked against the end before it is used.
    const auto row =
        std::find_if(std::begin(VerbTable), std::end(VerbTable), [&](const TVerbRow& r) { return r.guid == guid; });
    ASSERT_NE(row, std::end(VerbTable));
    SCOPED_TRACE(row->name.toStdString());
    TOVContainedForm* form = Execute(guid);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->ClassName(), row->formClass);
    // Equal class names do not show what a form derives from. The cast does, and the next one does
    // the same for the grid, giving null both for a missing component and for one of another type.
    EXPECT_TRUE(dynamic_cast<TOVDataAppletForm*>(form));
    EXPECT_TRUE(dynamic_cast<TOVDBGrid*>(form->FindComponent(QString::fromLatin1(gridName))));
    // Closed inside the loop, with the posted events delivered, so that the second grid does not
    // open beside the first.
    form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
  }
  // Nothing may have been logged while either grid opened or closed. The failure message lists the
  // entries that were.
  EXPECT_EQ(services->Logged, (std::vector<std::pair<int32_t, QString>>{}));
}

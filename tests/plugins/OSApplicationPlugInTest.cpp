// The object-server application plug-in as the program loads it from its
// default profile: merged into the application group, its six verbs, the
// System Administration item under Tools, its three administration pages, the
// Scenarios verb withheld from a single-document browser and the top-tier
// data browser verb taken over.

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include "framework/OVContainedForm_FRM.h"
#include "plugins/baseosapplication/OVBaseOSApplicationPlugIn_CO.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "tests/plugins/ProgramStartFixture.h"

namespace {

const QString TopTierVerbGUID = QStringLiteral("{B9A4EB06-7698-11D3-900A-0008C70A56B5}");
// Application registry key under which the GUIDs of the administration pages are kept as one
// joined string.
const QString AdministrationPagesStoreKey = QStringLiteral("{287A5681-A4E7-11D2-9BDA-00805F4955AC}");

}  // namespace

TEST_F(ProgramStartTest, TheOSApplicationPlugInMergesIntoTheApplicationGroupWithItsSixVerbs) {
  // Nothing below makes sense without a finished startup, so the test stops here and prints the
  // dialogs recorded on the way.
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(OSApplicationPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVOSApplicationPlugIn>());
  EXPECT_TRUE(plugIn->Get_IsApplicationPlugIn());
  // No texts of its own: the application plug-in's.
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Application"));
  EXPECT_EQ(plugIn->Get_Hint(), QStringLiteral("Application management."));

  // Rows follow the plug-in's verb order. An empty menu means that the verb names none; "MTools"
  // is the component name of the Tools menu, which is looked up further down.
  const struct {
    const QString& guid;
    const char *name, *hint;
    int32_t type;
    bool visible, separator;
    const char *menu, *formClass;
  } rows[] = {
      {ScenariosVerbGUID, "Scenarios", "Simulation Scenario Manager.", VerbTypeCommonTool, true, false, "",
       "TOVScenarioToolForm"},
      {SystemAdministrationVerbGUID, "System Administration", "System parameters and user management.",
       VerbTypeModalForm, true, true, "MTools", "TOVAdministrationForm"},
      {VerbClassRelationsVerbGUID, "Applets/Actions and Classes Relations",
       "Show relations between applets (and actions) and schema classes.", VerbTypeModalForm, false, false, "",
       "TOVVerbClassRelationsForm"},
      {SecurityVerbGUID, "Security", "Security management.", VerbTypeApplet, false, false, "", "TOVSecurityForm"},
      {GroupDefinitionsVerbGUID, "Group Definitions", "Group definition management.", VerbTypeApplet, false, false,
       "", "TOVGroupDefinitionForm"},
      {UsersSecurityVerbGUID, "Users and Applets Security", "Manage users and their access rights.", VerbTypeApplet,
       false, false, "", "TOVUsersSecurityForm"},
  };
  // The six verbs, then the override of the top-tier data browser.
  ASSERT_EQ(plugIn->Get_VerbCount(), 7);
  // Get_Verbs counts from 1 and the table from 0, so verb 2 is compared with rows[1], System
  // Administration. The seventh verb, the override, has a test of its own below.
  for (int32_t n = 1; n <= 6; ++n) {
    const auto& row = rows[n - 1];
    SCOPED_TRACE(row.name);
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_Name(), QLatin1String(row.name));
    EXPECT_EQ(verb->Get_Caption(), QLatin1String(row.name));
    EXPECT_EQ(verb->Get_Hint(), QLatin1String(row.hint));
    EXPECT_EQ(verb->Get_VerbType(), row.type);
    EXPECT_EQ(verb->Get_Visible(), row.visible);
    EXPECT_EQ(verb->Get_PrecededBySeparator(), row.separator);
    EXPECT_EQ(verb->Get_Menu(), QLatin1String(row.menu));
    // The form class is compared by its name, so this test needs no header of the forms
    // themselves.
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String(row.formClass));
  }

  // The cast gives null both when no component has this name and when it is not a menu item.
  auto* tools = dynamic_cast<TMenuItem*>(browser->FindComponent(QStringLiteral("MTools")));
  ASSERT_TRUE(tools);
  QStringList captions;
  CollectCaptions(tools, captions);
  // The menu shows the caption with three dots added, although the verb's own caption, checked
  // above, has none.
  EXPECT_TRUE(captions.contains(QStringLiteral("System Administration..."))) << captions.join(u'|').toStdString();
  // QStringList::contains compares whole entries, so "Security" is found only if a menu item has
  // exactly that caption. Both captions belong to verbs that are not visible.
  EXPECT_FALSE(captions.contains(QStringLiteral("Security")));
  EXPECT_FALSE(captions.contains(QStringLiteral("Users and Applets Security")));

  // The pages of the System Administration dialog, in registration order (the
  // base object-server application and multi-site plug-ins, loaded after this
  // one, add theirs).
  const OleVariant pages = Service<IOVSysInfosService>()->GetAppRegistryValue(AdministrationPagesStoreKey);
  // Tells a value that was never stored from one with the wrong pages.
  ASSERT_FALSE(pages.IsEmpty());
  // The GUIDs are joined without a separator, so this one comparison covers the pages, their
  // number and their order. This plug-in's three pages come in the reverse of their verb order:
  // verb 6, then 5, then 4.
  EXPECT_EQ(pages.ToString(), UsersSecurityVerbGUID + GroupDefinitionsVerbGUID + SecurityVerbGUID +
                                  DBParametersVerbGUID + UDFsVerbGUID + JobAutomationVerbGUID +
                                  QStringLiteral("{781B6511-2DF7-11D2-BC6C-00805F53AEEF}"));
}

TEST_F(ProgramStartTest, ASingleDocumentBrowserGetsNoScenariosVerbAndTheOtherVerbsKeepTheirAccess) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(OSApplicationPlugInGUID);
  ASSERT_TRUE(plugIn);
  ComPtr<IOVPlugInVerb> scenarios = plugIn->FindVerbByGUID(ScenariosVerbGUID);
  ComPtr<IOVPlugInVerb> administration = plugIn->FindVerbByGUID(SystemAdministrationVerbGUID);
  ASSERT_TRUE(scenarios && administration);
  // The same verb objects are asked again after each switch, so the rights have to follow the
  // browser's current mode and cannot be fixed when the verbs are registered.
  for (const bool multiple : {true, false}) {
    SCOPED_TRACE(multiple ? "multiple documents" : "single document");
    browser->MultipleDocuments = multiple;
    // Only Scenarios changes with the mode: 0 with multiple documents, 2 with a single one.
    EXPECT_EQ(scenarios->Get_DefaultAccessRights(), multiple ? 0 : 2);
    EXPECT_EQ(administration->Get_DefaultAccessRights(), 0);
    // Starts at 3 because the first two verbs are checked by name above, and runs to the verb
    // count so that the override is included.
    for (int32_t n = 3; n <= plugIn->Get_VerbCount(); ++n) EXPECT_EQ(plugIn->Get_Verbs(n)->Get_DefaultAccessRights(), 0);
  }
  // The loop ends in single-document mode, so the flag is set back before the fixture is torn
  // down.
  browser->MultipleDocuments = true;
}

TEST_F(ProgramStartTest, TheTopTierDataBrowserVerbIsOverriddenByTheObjectServerForm) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  // The search by verb GUID has to give the plug-in that overrides the verb, not the one that
  // first offered it.
  ComPtr<IOVPlugIn> offering = GBrowserForm->FindPlugInByVerbGUID(TopTierVerbGUID);
  ASSERT_TRUE(offering);
  EXPECT_EQ(offering->Get_GUID(), OSApplicationPlugInGUID);
  ComPtr<IOVPlugInVerb> verb = offering->FindVerbByGUID(TopTierVerbGUID);
  ASSERT_TRUE(verb);
  EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QStringLiteral("TOVOSTopTierDataBrowserForm"));
  // The application plug-in's own verb is the one overridden.
  ComPtr<IOVPlugInVerb> overridden = verb->Get_OverriddenVerb();
  // The replaced verb stays reachable through the override and keeps its own form class, which
  // tells the two apart.
  ASSERT_TRUE(overridden);
  EXPECT_EQ(FindContainedFormClass(overridden->Get_FormClass()).ClassName(), QStringLiteral("TOVTopTierDataBrowserForm"));

  TOVContainedForm* document = nullptr;
  // Looks through the live widgets for a document to open the verb in. There is no early exit, so
  // with several document forms the last one is taken.
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* form = dynamic_cast<TOVContainedForm*>(widget); form && form->ClassName() == QStringLiteral("TOVDocumentForm"))
      document = form;
  ASSERT_TRUE(document);
  // The events are processed after the call so that a form whose opening was queued would be among
  // the widgets collected next.
  GBrowserForm->ExecutePlugInVerbIntoDocument(TopTierVerbGUID, document->ContainedInterface().get());
  QCoreApplication::processEvents();
  QStringList opened;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* form = dynamic_cast<TOVContainedForm*>(widget)) opened << form->ClassName();
  // Without an object-server document the object-server browser has no session to browse: it does not
  // open, and the overridden string-grid browser does not open in its place (DataBrowserTest.cpp opens it
  // on the demo).
  EXPECT_FALSE(opened.contains(QStringLiteral("TOVOSTopTierDataBrowserForm"))) << opened.join(u',').toStdString();
  EXPECT_FALSE(opened.contains(QStringLiteral("TOVTopTierDataBrowserForm")));
  // The verb must also stay silent: no message box reports that nothing opened.
  EXPECT_EQ(Dialogs, QStringList());
}

// This plug-in offers Scenarios and Users and Applets Security under the same GUIDs as the
// object-server application plug-in but with other forms, for example
// TOVScenarioToolWithParamsForm in place of TOVScenarioToolForm. A search by either GUID must
// therefore lead here.
TEST_F(ProgramStartTest, TheBaseOSApplicationPlugInFollowsWithHiddenVerbsAndTakesOverScenariosAndUsers) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(BaseOSApplicationPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVBaseOSApplicationPlugIn>());
  EXPECT_TRUE(plugIn->Get_IsApplicationPlugIn());
  // The name is the same as that of the object-server application plug-in, so only the GUID tells
  // the two apart.
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Application"));
  const struct {
    const QString& guid;
    const char *name, *hint;
    int32_t type;
    bool visible;
    const char* formClass;
  } rows[] = {
      {ScenariosVerbGUID, "Scenarios", "Simulation Scenario Manager.", VerbTypeCommonTool, true,
       "TOVScenarioToolWithParamsForm"},
      {SystemParametersVerbGUID, "System Parameters", "System parameters management.", VerbTypeModalForm, false,
       "TOVScenarioParametersForm"},
      {JobAutomationVerbGUID, "Job Automation", "Job automation management.", VerbTypeApplet, false,
       "TOVJobAutomationForm"},
      {UsersSecurityVerbGUID, "Users and Applets Security", "Manage users and their access rights.", VerbTypeApplet,
       false, "TOVUsersAndAppletsSecurityForm"},
      {DBParametersVerbGUID, "Parameters", "Modify Database Parameters", VerbTypeApplet, false, "TOVDBParametersForm"},
      {UDFsVerbGUID, "UDFs", "User-defined Fields", VerbTypeApplet, false, "TOVUDFForm"},
  };
  // The two verbs taken over are counted among the six; they add no extra entries.
  ASSERT_EQ(plugIn->Get_VerbCount(), 6);
  for (int32_t n = 1; n <= 6; ++n) {
    const auto& row = rows[n - 1];
    SCOPED_TRACE(row.name);
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), row.guid);
    EXPECT_EQ(verb->Get_Name(), QLatin1String(row.name));
    EXPECT_EQ(verb->Get_Hint(), QLatin1String(row.hint));
    EXPECT_EQ(verb->Get_VerbType(), row.type);
    EXPECT_EQ(verb->Get_Visible(), row.visible);
    // No verb names a menu, not even Scenarios, the only visible one.
    EXPECT_EQ(verb->Get_Menu(), QString());
    EXPECT_EQ(FindContainedFormClass(verb->Get_FormClass()).ClassName(), QLatin1String(row.formClass));
    // The overridden verbs open this plug-in's forms.
    EXPECT_EQ(IdentityOf(GBrowserForm->FindPlugInByVerbGUID(row.guid).get()), IdentityOf(plugIn.get()));
  }
  // With a single document, Scenarios has no access; System Parameters keeps its own.
  for (const bool multiple : {true, false}) {
    SCOPED_TRACE(multiple ? "multiple documents" : "single document");
    browser->MultipleDocuments = multiple;
    // Verbs are taken by position here: 1 is Scenarios and 2 is System Parameters, as in the table
    // above.
    EXPECT_EQ(plugIn->Get_Verbs(1)->Get_DefaultAccessRights(), multiple ? 0 : 2);
    EXPECT_EQ(plugIn->Get_Verbs(2)->Get_DefaultAccessRights(), 0);
  }
  // Leaves the browser in multiple-document mode, since the last pass set it to single.
  browser->MultipleDocuments = true;
}

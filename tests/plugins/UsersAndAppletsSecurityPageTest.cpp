// The Users and Applets Security page over the small demo: the verb lists of
// the loaded plug-ins, a user's default access and exceptions loaded and
// saved as exceptions only, the administrator box, the pop-up menu, a
// single-document browser, the planner's read-only page, and the rights a
// new logon of the planner gets from what the page stored.

#include <QtWidgets/QApplication>

#include "controls/OVComboBox_CMP.h"
#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/baseosapplication/OVUsersAndAppletsSecurityForm_FRM.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "plugins/osapplication/OVSecurity_O.h"
#include "services/connection/OVConnectionService_CO.h"
#include "tests/framework/PlugInDoubles.h"
#include "tests/plugins/UsersAndAppletsSecurityFixture.h"

namespace {

using namespace orvane::demo;

using UsersAndAppletsSecurityPageTest = UsersAndAppletsSecurityFixture;

// Both accesses start at 0, which no case below expects, so a side that ApplyAccessRights left
// unset would show up as a failure.
std::vector<TOVAccessInfos> Verbs(std::initializer_list<const char*> guids) {
  std::vector<TOVAccessInfos> infos;
  for (const char* guid : guids) infos.push_back({QString(), QLatin1String(guid), 0, 0, -1});
  return infos;
}

}  // namespace

// Runs the two conversion functions without a dialog. With default 1 and the row S{A}=3, verb {A}
// becomes 1 in the actual plan and 3 in scenarios, {B} gets 1 on both sides, and saving gives back
// just S{A}=3.
TEST(UsersAndAppletsSecurity, StoredRowsSetOneSideAndOnlyExceptionsAreSaved) {
  const char* A = "{A}";
  const char* B = "{B}";
  const struct {
    const char* name;
    int32_t defaultAccess;
    std::vector<TOVAccessRightRow> rows;
    std::vector<std::pair<int32_t, int32_t>> expected;  // per verb: actual plan, scenario
  } cases[] = {
      {"a loaded default with no rows", 2, {}, {{2, 2}, {2, 2}}},
      {"S and a GUID: the scenario only", 1, {{"S{A}", 3}}, {{1, 3}, {1, 1}}},
      {"a GUID alone: the actual plan only", 1, {{"{B}", 2}}, {{1, 1}, {2, 1}}},
      {"both sides", 3, {{"{A}", 1}, {"S{A}", 2}}, {{1, 2}, {3, 3}}},
      {"a verb not loaded", 1, {{"{C}", 3}, {"S{C}", 3}}, {{1, 1}, {1, 1}}},
  };
  for (const auto& c : cases) {
    // A new list for each case, because ApplyAccessRights changes it in place.
    std::vector<TOVAccessInfos> infos = Verbs({A, B});
    ApplyAccessRights(infos, c.defaultAccess, c.rows);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const TOVAccessInfos& info : infos) got.emplace_back(info.ActualPlanAccess, info.ScenarioAccess);
    EXPECT_EQ(got, c.expected) << c.name;
    // Saved again: the same exceptions, less those of verbs not loaded.
    std::vector<TOVAccessRightRow> known;
    // {C} is in no list built here, so its rows have nowhere to be kept and can't come back from
    // AccessRightExceptions.
    for (const TOVAccessRightRow& row : c.rows)
      if (!row.Code.contains(QLatin1Char('C'))) known.push_back(row);
    // The comparison covers order too: with rows on both sides, {A} must come before S{A}.
    EXPECT_EQ(AccessRightExceptions(infos, c.defaultAccess), known) << c.name;
  }
  // Everything back at the default leaves no row; verb order, the actual plan first.
  std::vector<TOVAccessInfos> infos = Verbs({A, B});
  ApplyAccessRights(infos, 3, {});
  EXPECT_TRUE(AccessRightExceptions(infos, 3).empty());
  // The scenario side is set first, so the order expected below can't come from the order of the
  // assignments.
  infos[1].ScenarioAccess = 1;
  infos[1].ActualPlanAccess = 2;
  EXPECT_EQ(AccessRightExceptions(infos, 3), (std::vector<TOVAccessRightRow>{{"{B}", 2}, {"S{B}", 1}}));
  // Rights 1, 2 and 3 map to the list states that States prints as 0, 1 and 2.
  EXPECT_EQ(AccessItemState(1), ovlisNormal);
  EXPECT_EQ(AccessItemState(2), ovlisReadOnly);
  EXPECT_EQ(AccessItemState(3), ovlisDenied);
}

TEST_F(UsersAndAppletsSecurityPageTest, TheListsHoldTheLoadedVerbsOnceInNameOrder) {
  ASSERT_TRUE(OpenPage(kAdministrator));
  ASSERT_TRUE(table->Active());
  EXPECT_EQ(table->TableName(), QStringLiteral("BOUser"));
  // The lower-case d matters: an order that looked at case would put this name last.
  const QStringList names = {"demand Plan", "Items", "Supply Plan"};
  for (TOVImageListBox* list : {page->ActualPlanAccessListBox, page->ScenarioAccessListBox}) {
    QStringList shown;
    for (int i = 0; i < list->Items().Count(); ++i) shown << list->Items().Strings(i);
    EXPECT_EQ(shown, names);
  }
  // Six verbs were added: the system verb and the one offered to nobody drop out, and the two
  // entries for Items count once.
  ASSERT_EQ(page->AccessInfos.size(), 3u);
  EXPECT_EQ(page->AccessInfos[1].VerbGUID, Items);
  EXPECT_GE(page->AccessInfos[VerbIndex(SupplyPlan)].ImageIndex, 0);
  // This verb was added with image 0, which the page turns into -1, no image.
  EXPECT_EQ(page->AccessInfos[VerbIndex(DemandPlan)].ImageIndex, -1);
  EXPECT_TRUE(page->ScenarioTabSheet->TabVisible());
  EXPECT_EQ(page->AppletAndActionAccessPageControl->ActivePage(), page->ActualPlanTabSheet);

  // RequiredClasses is called on the class, without a form; the page reads users from one of the
  // two classes looked for here and their exceptions from the other.
  TOVRequiredClassesList required;
  TOVUsersAndAppletsSecurityForm::RequiredClasses(required);
  QStringList classes;
  for (int i = 0; i < required.Count(); ++i) classes << required.GetClassInfos(i).ClassRef.ToString();
  EXPECT_TRUE(classes.contains(QStringLiteral("BOUser")) && classes.contains(QStringLiteral("BOAccessRight")))
      << classes.join(u',').toStdString();
}

TEST_F(UsersAndAppletsSecurityPageTest, ANewUserIsDeniedAllWithoutExceptions) {
  ASSERT_TRUE(OpenPage(kAdministrator));
  table->Insert();
  // The new row has its default access before anything is typed.
  EXPECT_EQ(table->FieldByName(QStringLiteral("defaultAccess"))->AsInteger(), 3);
  table->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("newcomer"));
  table->Post();
  EXPECT_EQ(page->AppletAndActionDefaultAccessRightComboBox->Text(), QStringLiteral("Denied All"));
  // State 2 is how the list shows access 3, so the lists already follow the new row's default.
  EXPECT_EQ(States(page->ActualPlanAccessListBox),
            QStringList({"demand Plan=2", "Items=2", "Supply Plan=2"}));
  dialog->ButtonClick(ovmbOk);
  CloseDialog();
  // The lookup gives -1 for an unknown name, so this also proves that the new user was saved.
  EXPECT_EQ(StoredDefaultAccess("newcomer"), 3);
  // Every verb stands at the default of 3, so there is no difference to store.
  EXPECT_TRUE(StoredRights("newcomer").empty());
}

TEST_F(UsersAndAppletsSecurityPageTest, AnAdministratorGetsReadWriteAndTheAccessControlsGoOff) {
  ASSERT_TRUE(OpenPage(kAdministrator));
  ASSERT_TRUE(Locate(kViewer));
  EXPECT_EQ(page->AppletAndActionDefaultAccessRightComboBox->Text(), QStringLiteral("Read-Only"));
  EXPECT_TRUE(page->AppletAndActionGroupBox->isEnabled());
  // The viewer starts at access 2. The click goes through the check box's own handling, as a
  // user's click would, and has to move the default and both sides of every verb to 1.
  page->AdministratorDBCheckBox->click();
  EXPECT_TRUE(page->AdministratorDBCheckBox->isChecked());
  EXPECT_EQ(page->AppletAndActionDefaultAccessRightComboBox->Text(), QStringLiteral("Read/Write"));
  for (const TOVAccessInfos& info : page->AccessInfos) {
    EXPECT_EQ(info.ActualPlanAccess, 1) << info.Name.toStdString();
    EXPECT_EQ(info.ScenarioAccess, 1) << info.Name.toStdString();
  }
  for (QWidget* control : std::initializer_list<QWidget*>{page->AppletAndActionGroupBox, page->ActualPlanAccessListBox,
                                                          page->WhereUsedButton,
                                                          page->AppletAndActionDefaultAccessRightComboBox})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_TRUE(page->AppletAndActionDefaultAccessRightComboBox->ReadOnly());
  table->Post();
  dialog->ButtonClick(ovmbOk);
  CloseDialog();
  // The stored default went from 2 to 1, and since all verbs moved with it there are no exception
  // rows.
  EXPECT_EQ(StoredDefaultAccess(kViewer), 1);
  EXPECT_TRUE(StoredRights(kViewer).empty());
}

TEST_F(UsersAndAppletsSecurityPageTest, ThePlannersSupplyPlanDeniedInThePlanAndReadOnlyInScenariosReachesItsNextLogon) {
  ASSERT_TRUE(OpenPage(kAdministrator));
  ASSERT_TRUE(Locate(kPlanner));
  // The planner's demo rows name a verb no plug-in here offers: every listed verb has the default.
  EXPECT_EQ(page->AppletAndActionDefaultAccessRightComboBox->Text(), QStringLiteral("Read/Write"));
  EXPECT_EQ(States(page->ActualPlanAccessListBox), QStringList({"demand Plan=0", "Items=0", "Supply Plan=0"}));
  // Nothing has been edited yet, so the change of this button below comes from the menu choice
  // alone.
  EXPECT_FALSE(Enabled(ovmbApply));

  // One menu choice is enough to put the user's row into edit state, which in turn enables Apply.
  SetByMenu(page->ActualPlanTabSheet, SupplyPlan, &TOVUsersAndAppletsSecurityForm::PMDenied);
  EXPECT_EQ(table->State(), dsEdit);
  EXPECT_TRUE(Enabled(ovmbApply));
  SetByMenu(page->ScenarioTabSheet, SupplyPlan, &TOVUsersAndAppletsSecurityForm::PMReadOnly);
  // The menu checks the verb's access on the active tab.
  page->AccessListBoxPopupMenuPopup();
  EXPECT_TRUE(page->PMReadOnly->Checked());
  EXPECT_FALSE(page->PMDenied->Checked());
  EXPECT_EQ(States(page->ScenarioAccessListBox), QStringList({"demand Plan=0", "Items=0", "Supply Plan=1"}));
  // Back on the first tab, the denial made there must have survived the change made on the other
  // one.
  page->AppletAndActionAccessPageControl->SetActivePage(page->ActualPlanTabSheet);
  EXPECT_EQ(States(page->ActualPlanAccessListBox), QStringList({"demand Plan=0", "Items=0", "Supply Plan=2"}));

  // The row is still being edited and the test never calls Post; the rows read below show that OK
  // saves it.
  dialog->ButtonClick(ovmbOk);
  CloseDialog();
  // Only the two exceptions: the rows of the verb not loaded went at this save.
  EXPECT_EQ(StoredRights(kPlanner),
            (std::vector<TStoredRight>{{QStringLiteral("S") + SupplyPlan, 2}, {SupplyPlan, 3}}));

  // The planner's next logon: denied in the actual plan, read-only in scenarios, the rest at the default.
  ComPtr<TServiceManagerDouble> manager = new TServiceManagerDouble(browser->GetUnknown());
  // The plain pointer is kept for GetAccess, which is called on the class itself, while held owns
  // the reference that keeps the object alive.
  auto* service = new TOVConnectionService;
  ComPtr<IOVService> held(static_cast<IOVService*>(service));
  ASSERT_TRUE(held->ServiceInit(manager.get(), OleVariant::Null()));
  ComPtr<IOVConnectionService> connection(static_cast<IOVConnectionService*>(service));
  connection->ConnectWith(QString(), QStringLiteral("OrvaneOS20"), QStringLiteral("Orvane"), QStringLiteral("2_008"),
                          QStringLiteral("demo"), QLatin1String(kPlanner), kDemoAdminPassword);
  ASSERT_TRUE(connection->Get_Connected());
  // The second argument is true for the actual plan and false for scenarios, matching the stored 3
  // without S and the 2 with it.
  EXPECT_EQ(service->GetAccess(SupplyPlan, true), AccessRightDenied);
  EXPECT_EQ(service->GetAccess(SupplyPlan, false), AccessRightReadOnly);
  // No row was stored for this verb, so the planner's default of 1 applies.
  EXPECT_EQ(service->GetAccess(DemandPlan, true), AccessRightFull);
  connection->Disconnect();
  held->CleanUp();
}

TEST_F(UsersAndAppletsSecurityPageTest, SettingAllOnOneTabAndTheDefaultBack) {
  ASSERT_TRUE(OpenPage(kAdministrator));
  ASSERT_TRUE(Locate(kClerk));
  page->AppletAndActionAccessPageControl->SetActivePage(page->ScenarioTabSheet);
  // Denied All works on the active tab only: the scenario side of every verb becomes 3 and the
  // actual plan side keeps 1.
  page->PMDeniedAll->Click();
  for (const TOVAccessInfos& info : page->AccessInfos) {
    EXPECT_EQ(info.ScenarioAccess, 3);
    EXPECT_EQ(info.ActualPlanAccess, 1);
  }
  table->Post();
  // Three verbs that differ on one side each make three rows.
  EXPECT_EQ(page->Module()->ReadAccessRights().size(), 3u);
  // The default chosen again for every verb: no exception stays.
  page->AppletAndActionDefaultAccessRightComboBox->SetItemIndex(0);
  // Qt sends activated only for a user's choice, not for an index set from code, so the test sends
  // it itself.
  emit page->AppletAndActionDefaultAccessRightComboBox->activated(0);
  // Choosing a default counts as an edit of the user's row, which the Post above had ended.
  EXPECT_EQ(table->State(), dsEdit);
  table->Post();
  dialog->ButtonClick(ovmbOk);
  CloseDialog();
  EXPECT_TRUE(StoredRights(kClerk).empty());
}

TEST_F(UsersAndAppletsSecurityPageTest, ASingleDocumentBrowserHidesTheScenarioTab) {
  // Set before OpenPage, so the page is built for a browser with one document.
  browser->MultipleDocuments = false;
  ASSERT_TRUE(OpenPage(kAdministrator));
  EXPECT_FALSE(page->ScenarioTabSheet->TabVisible());
  ASSERT_TRUE(Locate(kViewer));
  // Scenario accesses follow the default and are saved only where they differ.
  SetByMenu(page->ActualPlanTabSheet, DemandPlan, &TOVUsersAndAppletsSecurityForm::PMReadWrite);
  // The viewer's default is 2. The menu changed one verb on the actual plan side, and the hidden
  // scenario side must not follow it.
  for (const TOVAccessInfos& info : page->AccessInfos) EXPECT_EQ(info.ScenarioAccess, 2);
  dialog->ButtonClick(ovmbOk);
  CloseDialog();
  // Only the actual plan side of one verb differs from the default of 2, so one row is stored and
  // none with S.
  EXPECT_EQ(StoredRights(kViewer), (std::vector<TStoredRight>{{DemandPlan, 1}}));
}

TEST_F(UsersAndAppletsSecurityPageTest, ThePlannerOnlyReadsAndGetsNoMenu) {
  ASSERT_TRUE(OpenPage(kPlanner));
  // The planner may still see the users; it is only changing them that the table refuses.
  ASSERT_TRUE(table->Active());
  EXPECT_FALSE(table->CanModify());
  EXPECT_TRUE(page->ActualPlanAccessListBox->ReadOnly());
  EXPECT_TRUE(page->AppletAndActionDefaultAccessRightComboBox->ReadOnly());
  ASSERT_TRUE(Locate(kViewer));
  // An item is selected first, so the menu can't be empty merely for want of a selection.
  page->ActualPlanAccessListBox->SetItemIndex(0);
  page->AccessListBoxPopupMenuPopup();
  for (int i = 0; i < page->AccessListBoxPopupMenu->Items()->Count(); ++i)
    EXPECT_FALSE(page->AccessListBoxPopupMenu->Items()->Items(i)->Visible()) << i;
  // A click that still reaches the menu changes nothing.
  page->PMDeniedAll->Click();
  // 2 is the viewer's own default, so Denied All left the verb alone, and the table below never
  // entered edit state.
  EXPECT_EQ(page->AccessInfos[0].ActualPlanAccess, 2);
  EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(UsersAndAppletsSecurityPageTest, RightsTheServerRefusesShowTheAdministrationMessage) {
  // A second administrator, who loses the right while its dialog is open.
  ASSERT_TRUE(OpenPage(kAdministrator));
  table->Insert();
  table->FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("deputy"));
  table->FieldByName(QStringLiteral("password"))->SetAsString(kDemoAdminPassword);
  // Without this flag the deputy would get the read-only page, and the menu step further down
  // could not work.
  table->FieldByName(QStringLiteral("isAdmin"))->SetAsBoolean(true);
  table->Post();
  dialog->ButtonClick(ovmbOk);
  CloseDialog();
  // From here page and table belong to the deputy's dialog.
  ASSERT_TRUE(OpenPage("deputy"));
  ASSERT_TRUE(Locate(kViewer));
  // This edit starts while the deputy still has the right, so that the refusal comes at Post and
  // not at the menu.
  SetByMenu(page->ActualPlanTabSheet, SupplyPlan, &TOVUsersAndAppletsSecurityForm::PMDenied);
  {
    // The right is taken away through a separate administrator session, behind the back of the
    // open dialog. The block ends that session before the deputy posts.
    TRawDemoSession raw(kAdministrator);
    const OAHandle trn = OAStartTransaction(OAGetRootTrn(raw.session), OA_TRN_READ_WRITE, u"revoke");
    const OAString names[] = {u"name"};
    const OAHandle cursor = OACreateCursor(trn, u"BOUser", names, 1, u"", 0);
    OARecordValues record{};
    // The object is opened by record id, so the cursor is used only to find the id that goes with
    // the name.
    int32_t deputy = -1;
    while (cursor && OAGetNextRecord(cursor, &record) == 0)
      if (QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString)) == u"deputy")
        deputy = record.recordId;
    if (cursor) OAReleaseCursor(cursor);
    const OAHandle object = OAGetObject(trn, deputy);
    OAFieldEx value{u"isAdmin", {}};
    // The type tells how to read the value; a boolean travels as an integer, with 0 for false.
    value.field.type = OA_TYPE_BOOLEAN;
    value.field.value.asInt = 0;
    ASSERT_EQ(OASetValues(object, &value, 1), 0);
    OAReleaseObject(object);
    // The change counts for other sessions only once it is committed, so this has to succeed
    // before the Post below means anything.
    ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), 0);
    OAReleaseTransaction(trn);
  }
  // Drops earlier messages, so the checks on the first one and on the count see just what Post
  // causes.
  Messages.clear();
  // EAbort is the VCL's silent exception: it stops the Post without a message of its own, so the
  // one expected below is the page's.
  EXPECT_THROW(table->Post(), EAbort);
  // An ASSERT, because front() on an empty list is not allowed.
  ASSERT_FALSE(Messages.isEmpty());
  EXPECT_TRUE(Messages.front().startsWith(AdministrationRefusedText)) << Messages.front().toStdString();
  EXPECT_EQ(Messages.size(), 1);
  // The user's edit stays; cancelling it leaves the stored rights as they were.
  EXPECT_EQ(table->State(), dsEdit);
  // Ends the pending edit before the dialog closes, so closing has nothing left to save.
  table->Cancel();
  dialog->ButtonClick(ovmbCancel);
  CloseDialog();
  // The viewer had no exceptions to begin with; a row for the supply plan here would mean that the
  // refused edit had been stored in part.
  EXPECT_TRUE(StoredRights(kViewer).empty());
}

// The planning engine's parameters page in a data applet over the small
// demo: its defaults, its numbered parameters, the site selection and its
// rules, what it saves, and the page blocked by its applet.

#include <gtest/gtest.h>

#include "controls/OVCheckList_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "plugins/synchronized_planning/OVPlanningEngineParameters_FRM.h"
#include "tests/plugins/EngineAppletFixture.h"

namespace {

// Drives the parameters page from both ends: tests change its controls and read the numbered
// parameters, or set parameters and read the controls. SetUp builds just the host applet, so a
// test calls OpenPage before anything else; page and editor are null until then. Parameter fetches
// one value by number through the editor. Ids and Checked serve the site list: row i of the list
// stands for the i-th id that Ids returns for the class shown.
class PlanningEngineParametersTest : public EngineAppletFixture {
 protected:
  void SetUp() override {
    EngineAppletFixture::SetUp();
    if (HasFatalFailure()) return;
    applet = Make<TSyncHostApplet>(QStringLiteral("Host"), Intf(view).get());
  }
  TOVPlanningEngineParametersForm* OpenPage() {
    page = Make<TOVPlanningEngineParametersForm>(QStringLiteral("Page"), Intf(applet).get());
    editor = QueryTo<IOVParametersForm>(page->FormControler()->GetUnknown());
    page->Show();
    QCoreApplication::processEvents();
    page->UpdateControls();
    return page;
  }
  OleVariant Parameter(int32_t number) {
    OleVariant value;
    bool found = false;
    // These are EXPECT checks because gtest's ASSERT macros need a void function. After a failure
    // the test carries on with whatever value holds.
    EXPECT_EQ(editor->FindParameter(number, value, found), S_OK);
    EXPECT_TRUE(found) << number;
    return value;
  }
  // The ids of a class's rows in code order, as the page lists them.
  std::vector<int32_t> Ids(const char* className) {
    TOVTable table(applet);
    table.SetTableName(QString::fromLatin1(className));
    table.SetTransaction(applet->GetTopBRTriggerTransaction().get());
    table.AddFieldByName(QStringLiteral("code"));
    table.Open();
    std::vector<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids.push_back(table.GetRecordID());
    return ids;
  }
  std::vector<int> Checked() {
    std::vector<int> checked;
    for (int i = 0; i < page->SiteCheckList->Items().Count(); ++i)
      if (page->SiteCheckList->ItemChecked(i)) checked.push_back(i);
    return checked;
  }

  TSyncHostApplet* applet = nullptr;
  TOVPlanningEngineParametersForm* page = nullptr;
  ComPtr<IOVParametersForm> editor;
};

}  // namespace

TEST_F(PlanningEngineParametersTest, WithoutSavedValuesTheEngineDefaultsShow) {
  OpenPage();
  // Position in this list is the parameter number less one, and values are seconds: parameter 2 is
  // durations[1], 86400, one day. Reordering the entries breaks that pairing.
  const std::vector<std::pair<TOVDurationEdit*, int32_t>> durations = {
      {page->ConsistentDispDurationEdit, 14400}, {page->DueDateRespectDurationEdit, 86400},
      {page->SetupLookupDurationEdit, 0},        {page->SetupOptDurationEdit, 14400},
      {page->GradationDurationEdit, 0},          {page->ConstraintThresholdDurationEdit, 1800}};
  for (int32_t n = 1; n <= 6; ++n) {
    EXPECT_EQ(durations[size_t(n - 1)].first->AsSeconds(), durations[size_t(n - 1)].second) << n;
    EXPECT_EQ(Parameter(n).ToString(), QString::number(durations[size_t(n - 1)].second)) << n;
  }
  EXPECT_DOUBLE_EQ(page->PriorityFactorUnitEdit->Value(), 1.5);
  EXPECT_EQ(Parameter(7).ToString(), QStringLiteral("1.5"));
  EXPECT_EQ(page->MaterialRadioGroup->ItemIndex(), 1) << "Finite";
  EXPECT_EQ(page->CapacityRadioGroup->ItemIndex(), 1);
  // Flags and radio items run opposite ways: item 1, finite, goes with the text 0 here, and the
  // next test shows the text 1 selecting item 0.
  for (int32_t n : {8, 9, 10, 11}) EXPECT_EQ(Parameter(n).ToString(), QStringLiteral("0")) << n;
  EXPECT_TRUE(Parameter(0).IsNull());
  EXPECT_EQ(Parameter(12).ToString(), QStringLiteral("3600"));
  EXPECT_EQ(Parameter(13).ToString(), QStringLiteral("0"));
  EXPECT_TRUE(page->AllSitesRadioButton->Checked());
  EXPECT_TRUE(Parameter(14).IsNull()) << "All Sites";
}

TEST_F(PlanningEngineParametersTest, ParametersSetShowAndReadBack) {
  OpenPage();
  // Each value differs from the default checked above, so a SetParameter call that was ignored
  // could not pass unnoticed.
  const std::pair<int32_t, const char*> set[] = {{1, "3600"}, {2, "7200"}, {6, "60"}, {7, "2.25"},
                                                 {8, "1"},    {9, "1"},    {10, "1"}, {11, "1"}};
  for (const auto& [n, text] : set) ASSERT_EQ(editor->SetParameter(n, OleVariant(QString::fromLatin1(text))), S_OK);
  page->UpdateControls();
  EXPECT_EQ(page->ConsistentDispDurationEdit->AsSeconds(), 3600);
  EXPECT_EQ(page->MaterialRadioGroup->ItemIndex(), 0) << "Infinite";
  EXPECT_EQ(page->CapacityRadioGroup->ItemIndex(), 0);
  EXPECT_TRUE(page->SynchronizePOCheckBox->Checked());
  for (const auto& [n, text] : set) EXPECT_EQ(Parameter(n).ToString(), QString::fromLatin1(text)) << n;
}

TEST_F(PlanningEngineParametersTest, CheckedSitesOrSiteGroupsJoinTheirIdsAndOneStaysChecked) {
  OpenPage();
  const std::vector<int32_t> groups = Ids("BOSiteGroup");
  ASSERT_GE(groups.size(), 2u);
  page->SelectedSiteGroupRadioButton->SetChecked(true);
  EXPECT_TRUE(page->SiteCheckList->isEnabled());
  ASSERT_EQ(page->SiteCheckList->Items().Count(), int(groups.size()));
  EXPECT_EQ(Checked(), std::vector<int>{0}) << "the first is checked at once";
  page->SiteCheckList->SetItemChecked(1, true);
  // The ids are joined with a semicolon in list order: rows 0 and 1 with ids 5 and 8 would give
  // 5;8.
  EXPECT_EQ(Parameter(14).ToString(), QStringLiteral("%1;%2").arg(groups[0]).arg(groups[1]));

  // Unchecking the last checked one checks the first again.
  page->SiteCheckList->SetItemChecked(0, false);
  page->SiteCheckList->SetItemChecked(1, false);
  // The handler is called directly once both rows are cleared, and has to put the check back on
  // row 0 so that the choice does not end up naming no group.
  page->SiteCheckListChanged(page->SiteCheckList);
  EXPECT_EQ(Checked(), std::vector<int>{0});

  page->SelectedSiteRadioButton->SetChecked(true);
  EXPECT_EQ(page->SiteCheckList->Items().Count(), int(Ids("BOSite").size()));
  // Changing from groups to sites refills the list and checks its first row afresh, so a single
  // site id comes back and no group id is carried over.
  EXPECT_EQ(Parameter(14).ToString(), QString::number(Ids("BOSite")[0]));
  page->AllSitesRadioButton->SetChecked(true);
  EXPECT_EQ(page->SiteCheckList->Items().Count(), 0);
  EXPECT_FALSE(page->SiteCheckList->isEnabled());
  EXPECT_TRUE(Parameter(14).IsNull());
}

TEST_F(PlanningEngineParametersTest, BlockedEveryControlIsOffAndUnblockingFallsBackToAllSites) {
  OpenPage();
  // A choice other than the default is made first; otherwise ending on all sites after the
  // unblocking would prove nothing.
  page->SelectedSiteRadioButton->SetChecked(true);
  OleVariant blocked(true);
  bool passOn = true;
  page->NotificationFromContainer(PlanningEngineParametersVerbGUID, blocked, passOn);
  for (QWidget* control : std::initializer_list<QWidget*>{
           page->ConsistentDispDurationEdit, page->DueDateRespectDurationEdit, page->SetupOptDurationEdit,
           page->GradationDurationEdit, page->SetupLookupDurationEdit, page->ConstraintThresholdDurationEdit,
           page->PriorityFactorUnitEdit, page->SynchronizePOCheckBox, page->UseReqEngineCheckBox,
           page->MaterialRadioGroup, page->CapacityRadioGroup, page->SiteSelectionGroupBox, page->AllSitesRadioButton,
           page->SelectedSiteRadioButton, page->SelectedSiteGroupRadioButton})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

  // The same verb carrying false lifts the block. The site choice made earlier is not restored, so
  // parameter 14 is null again.
  OleVariant unblocked(false);
  page->NotificationFromContainer(PlanningEngineParametersVerbGUID, unblocked, passOn);
  EXPECT_TRUE(page->ConsistentDispDurationEdit->isEnabled());
  EXPECT_TRUE(page->SiteSelectionGroupBox->isEnabled());
  EXPECT_TRUE(page->AllSitesRadioButton->isEnabled());
  EXPECT_TRUE(page->SelectedSiteRadioButton->isEnabled()) << "the demo has sites";
  EXPECT_TRUE(page->AllSitesRadioButton->Checked()) << "no disabled or stale choice stays checked";
  EXPECT_TRUE(Parameter(14).IsNull());
}

TEST_F(PlanningEngineParametersTest, MaterialAndCapacityAndTheListAreSaved) {
  OpenPage();
  page->MaterialRadioGroup->SetItemIndex(0);
  page->ConsistentDispDurationEdit->SetAsSeconds(7200);
  // The order matters: the control values go into the parameters first, and then the context is
  // saved.
  page->UpdateParameters();
  page->SaveClassContext();
  // Item 0 is stored as a true flag, while capacity, left at item 1, is stored as false. The
  // numbered values are kept separately under the prefix plus the number, so two hours is the text
  // 7200 under number 1.
  EXPECT_TRUE(page->ReadPersistentProperty(QStringLiteral("COVPlanningParamIsInfiniteMaterial")).ToBool());
  EXPECT_FALSE(page->ReadPersistentProperty(QStringLiteral("COVPlanningParamIsInfiniteCapacity")).ToBool());
  EXPECT_EQ(page->ReadPersistentProperty(PlanningEngineParametersPrefix + QStringLiteral("1")).ToString(),
            QStringLiteral("7200"));

  // The control is moved off the saved value without saving, so finding item 0 again shows that
  // LoadClassContext restored it.
  page->MaterialRadioGroup->SetItemIndex(1);
  page->LoadClassContext();
  EXPECT_EQ(page->MaterialRadioGroup->ItemIndex(), 0) << "Infinite again";
  EXPECT_EQ(page->CapacityRadioGroup->ItemIndex(), 1);
}

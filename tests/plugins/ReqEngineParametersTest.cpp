// The requirements engine's parameters page in a data applet over the small
// demo: its defaults, its numbered parameters read and written back, the
// rules between its choices, what it saves, and the preview of the items the
// selection service picks.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include <QtWidgets/QTabBar>
#include "grids/OVMemoryDataset_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "plugins/synchronized_planning/OVReqEngineParameters_DM.h"
#include "plugins/synchronized_planning/OVReqEngineParameters_FRM.h"
#include "tests/plugins/SynchronizedPlanningFixture.h"

namespace {

using TParameters = std::map<int32_t, QString>;

// The service-parameter dialog of another plug-in, by its class name.
class TOVServiceParametersModalForm : public TOVDataAppletForm {
  OV_CLASS(TOVServiceParametersModalForm, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;
};
// The loader is empty, so the dialog comes up without controls of its own; the tests need it
// merely as a host of that class.
const TFormResourceRegistration serviceDialogResource(TOVServiceParametersModalForm::StaticClass(),
                                                      [](TComponent&) {});

// One BOWarehouseItem row as Items() copies it. The buyer, site and group references hold a record
// id, or -1 where the field is null.
struct TDemoItem {
  int32_t id;
  QString code, uniqueCode;
  int32_t buyer, site, group;
  bool user;
};

class ReqEngineParametersTest : public SynchronizedPlanningFixture {
 protected:
  // A failed ASSERT in the base SetUp returns from that function alone, so the check for a fatal
  // failure keeps the applet from being made on a half-built fixture.
  void SetUp() override {
    SynchronizedPlanningFixture::SetUp();
    if (HasFatalFailure()) return;
    applet = Make<TSyncHostApplet>(QStringLiteral("Host"), Intf(view).get());
  }
  // Makes the page in the given container, or in the applet when none is given, and repoints page
  // and editor at it. A test that opens a second page therefore talks to the new one through every
  // helper. Events are processed after Show and the controls updated once more, so the enabled
  // states are settled before the test looks at them.
  TOVReqEngineParametersForm* OpenPage(TOVContainerForm* in = nullptr) {
    auto* made = Make<TOVReqEngineParametersForm>(QStringLiteral("Page"), Intf(in ? in : applet).get());
    page = made;
    editor = QueryTo<IOVParametersForm>(made->FormControler()->GetUnknown());
    made->Show();
    QCoreApplication::processEvents();
    made->UpdateControls();
    return made;
  }
  // Walks the parameters by index and keys them by the number each index reports, because the
  // numbers have gaps: 2 and 3 are not among them. Values are compared as text. If the count call
  // fails, count stays at -1 and the map comes back empty.
  TParameters ReadBack() {
    TParameters read;
    int32_t count = -1;
    EXPECT_EQ(editor->Get_ParameterCount(count), S_OK);
    for (int32_t i = 0; i < count; ++i) {
      int32_t number = -1;
      OleVariant value;
      editor->Get_ParameterNumber(i, number);
      editor->Get_ParameterValue(i, value);
      read[number] = value.ToString();
    }
    return read;
  }
  // The map hands the parameters over in ascending number, so the ids in 0 arrive before the
  // choices in 1 and 10. A failed ASSERT leaves this helper but not the calling test.
  void Set(const TParameters& parameters) {
    for (const auto& [number, value] : parameters) ASSERT_EQ(editor->SetParameter(number, OleVariant(value)), S_OK);
  }
  // The record ids and codes of a demo class, by code.
  std::vector<std::pair<QString, int32_t>> Records(const char* className) {
    // Reads in the applet's own top transaction, and so does each of the other table helpers.
    TOVTable table(applet);
    table.SetTableName(QString::fromLatin1(className));
    table.SetTransaction(applet->GetTopBRTriggerTransaction().get());
    table.AddFieldByName(QStringLiteral("code"));
    table.Open();
    std::vector<std::pair<QString, int32_t>> found;
    for (table.First(); !table.Eof(); table.Next())
      found.emplace_back(table.FieldByName(QStringLiteral("code"))->AsString(), table.GetRecordID());
    // Pairs sort by code first and by id second, so front() and back() are the lowest and highest
    // code, which says nothing about the order of the ids.
    std::sort(found.begin(), found.end());
    return found;
  }
  std::vector<TDemoItem> Items() {
    TOVTable table(applet);
    table.SetTableName(QStringLiteral("BOWarehouseItem"));
    table.SetTransaction(applet->GetTopBRTriggerTransaction().get());
    // These names must cover each field read in the loop below, since FieldByName looks them up
    // again after the table is open.
    for (const char* f : {"code", "uniqueCode", "buyerPlannerP", "siteP", "planningWarehouseItemGroupP",
                          "PVOUserControlled"})
      table.AddFieldByName(QString::fromLatin1(f));
    table.Open();
    std::vector<TDemoItem> items;
    // Turns a null reference into -1, which can't match the positive buyer and site ids the
    // preview test searches with.
    const auto ref = [&](const char* f) {
      TField* field = table.FieldByName(QString::fromLatin1(f));
      return field->IsNull() ? -1 : field->AsInteger();
    };
    for (table.First(); !table.Eof(); table.Next())
      items.push_back({table.GetRecordID(), table.FieldByName(QStringLiteral("code"))->AsString(),
                       table.FieldByName(QStringLiteral("uniqueCode"))->AsString(), ref("buyerPlannerP"), ref("siteP"),
                       ref("planningWarehouseItemGroupP"),
                       table.FieldByName(QStringLiteral("PVOUserControlled"))->AsBoolean()});
    return items;
  }
  // Checks the item of that record id in the list.
  static void Check(TOVCheckList* list, int32_t id) {
    // The cast is unchecked, so each object in the list must be a TOVSelectionElementData. An id
    // that isn't in the list checks nothing, yet the change handler below still runs.
    for (int i = 0; i < list->Items().Count(); ++i)
      if (static_cast<TOVSelectionElementData*>(list->Items().Objects(i))->Id == id) list->SetItemChecked(i, true);
    // Called by hand after the marks are set, so that the page reacts to them, for instance by
    // sending whether a run is allowed.
    list->OnChanged(list);
  }
  QStringList Preview() {
    // Reads the data module's rows directly instead of the grid, and leaves the cursor at the end.
    // A dataset that isn't active counts as an empty preview.
    TOVMemoryDataset& rows = *page->DataModule->ItemSelectionRAMDataSet_;
    QStringList codes;
    if (!rows.Active()) return codes;
    for (rows.First(); !rows.Eof(); rows.Next()) codes << rows.FieldByName(QStringLiteral("Code"))->AsString();
    return codes;
  }
  // Counts the selection service's answer rows visible in the applet's transaction; zero after an
  // Apply means the service's work did not stay behind.
  int SelectionAnswersLeft() {
    TOVTable table(applet);
    table.SetTableName(QStringLiteral("BOREQSelectionService"));
    table.SetTransaction(applet->GetTopBRTriggerTransaction().get());
    table.AddFieldByName(QStringLiteral("id"));
    table.Open();
    int rows = 0;
    for (table.First(); !table.Eof(); table.Next()) ++rows;
    return rows;
  }
  // The values sent on the run-allowed channel, in order. Tests that compare the whole list clear
  // services->Sent first, so that messages from opening the page don't count.
  std::vector<bool> RunAllowedSent() {
    std::vector<bool> sent;
    for (const auto& message : services->On(ReqEngineRunAllowedChannel)) sent.push_back(message.params.ToBool());
    return sent;
  }

  TSyncHostApplet* applet = nullptr;
  TOVReqEngineParametersForm* page = nullptr;
  // Belongs to the page opened last; OpenPage replaces it together with page.
  ComPtr<IOVParametersForm> editor;
};

}  // namespace

TEST_F(ReqEngineParametersTest, WithNothingHandedInThePageShowsTheScenarioDefaults) {
  ASSERT_TRUE(OpenPage());
  EXPECT_FALSE(page->ParamPageControl->isHidden());
  EXPECT_TRUE(page->TopDownCheckBox->Checked());
  EXPECT_FALSE(page->BottomUpCheckBox->Checked());
  EXPECT_TRUE(page->AutoFirmingCheckBox->Checked());
  EXPECT_EQ(page->FirmingDateTypeComboBox->currentText(), QStringLiteral("Due dates"));
  EXPECT_TRUE(page->FirmingDateTypeComboBox->isEnabled());
  EXPECT_TRUE(page->AllItemsRadioButton->Checked());
  EXPECT_TRUE(page->UnionRadioButton->Checked()) << "no intersection parameter: Union";
  EXPECT_TRUE(page->UserControlledCheckBox->Checked());
  EXPECT_TRUE(page->NonUserControlledCheckBox->Checked());
  EXPECT_FALSE(page->ApplyButton->isEnabled());
  EXPECT_FALSE(page->ClearButton->isEnabled());
  // The lists offer one entry for each record of their class, so the counts are taken from the
  // tables and not written down here.
  EXPECT_EQ(page->SiteCheckList->Items().Count(), int(Records("BOSite").size()));
  EXPECT_EQ(page->BuyerPlannerCheckList->Items().Count(), int(Records("BOBuyerPlanner").size()));

  ComPtr<IOVTransaction> trn = page->BRTriggerTransaction;
  // The expected values of 8 and 9 are worked out from the parameter service, so the test holds
  // whatever the demo stores for 4341 and 4340.
  const OleVariant p4341 = syncServices->Params->GetParamWithDefault(trn.get(), 4341, OleVariant(int32_t(3600)));
  const OleVariant p4340 = syncServices->Params->GetParamWithDefault(trn.get(), 4340, OleVariant(false));
  const TParameters read = ReadBack();
  // The whole map is compared, so an extra or missing number fails too. The check box flags read
  // as 1 when on, while 9 takes a true 4340 as -1.
  EXPECT_EQ(read, (TParameters{{0, "-1"}, {1, "0"}, {4, "1"}, {5, "0"}, {6, "1"}, {7, "1"},
                               {8, p4341.IsNull() ? "3600" : p4341.ToString()},
                               {9, p4340.IsNull() ? "0" : QString::number(p4340.ToBool() ? -1 : 0)},
                               {10, "0"}, {11, "1"}, {12, "1"}}));
  // Automatic firming off disables its date type.
  page->AutoFirmingCheckBox->SetChecked(false);
  EXPECT_FALSE(page->FirmingDateTypeComboBox->isEnabled());
  EXPECT_FALSE(page->FirmingDateTypeLabel->isEnabled());
}

TEST_F(ReqEngineParametersTest, TheNumberedParametersRoundTripThroughTheControls) {
  ASSERT_TRUE(OpenPage());
  const auto sites = Records("BOSite");
  ASSERT_GE(sites.size(), 2u);
  // Ordered by id, because the page gives ids back ascending: with ids 7 and 12, "12;7" goes in
  // and "7;12" comes out.
  const int32_t low = std::min(sites[0].second, sites[1].second), high = std::max(sites[0].second, sites[1].second);
  const std::vector<TDemoItem> items = Items();
  ASSERT_FALSE(items.empty());
  const TDemoItem& item = items.front();
  // Each case hands in some numbers, names the radio button that must then be chosen, and lists
  // what must be read back. In the mixed case an item id stands beside a site id: the item id is
  // dropped, the site id stays, and the choice is the selected items, not the single item. A flag
  // given as -1 comes back as 1.
  const struct {
    const char* what;
    TParameters in;
    // A pointer to member, so the table names a button without a page; the loop applies it to the
    // open one.
    TRadioButton* TOVReqEngineParametersForm::*chosen;
    TParameters out;  // the numbers checked of what is read back
  } cases[] = {
      {"two sites in union", {{0, QString("%1;%2").arg(high).arg(low)}, {10, "0"}},
       &TOVReqEngineParametersForm::SelectedItemsRadioButton, {{0, QString("%1;%2").arg(low).arg(high)}, {10, "0"}, {1, "0"}}},
      {"two sites in intersection", {{0, QString("%1;%2").arg(low).arg(high)}, {10, "1"}},
       &TOVReqEngineParametersForm::SelectedItemsRadioButton, {{0, QString("%1;%2").arg(low).arg(high)}, {10, "1"}}},
      {"modified items", {{0, "-1"}, {1, "1"}}, &TOVReqEngineParametersForm::ModifiedItemsRadioButton,
       {{0, "-1"}, {1, "1"}}},
      {"all items", {{0, "-1"}, {1, "0"}}, &TOVReqEngineParametersForm::AllItemsRadioButton, {{0, "-1"}, {1, "0"}}},
      {"one warehouse item", {{0, QString::number(item.id)}}, &TOVReqEngineParametersForm::SingleItemRadioButton,
       {{0, QString::number(item.id)}, {1, "0"}}},
      {"an id of no criteria class", {{0, QString::number(item.id) + ";" + QString::number(low)}},
       &TOVReqEngineParametersForm::SelectedItemsRadioButton, {{0, QString::number(low)}}},
      {"flags off", {{4, "0"}, {5, "1"}, {6, "0"}, {7, "2"}, {11, "0"}, {12, "1"}},
       &TOVReqEngineParametersForm::AllItemsRadioButton,
       {{4, "0"}, {5, "1"}, {6, "0"}, {7, "2"}, {11, "0"}, {12, "1"}}},
      {"true written as -1", {{4, "-1"}, {11, "-1"}, {12, "0"}}, &TOVReqEngineParametersForm::AllItemsRadioButton,
       {{4, "1"}, {11, "1"}, {12, "0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(editor->ClearParameters(), S_OK);
    // Marks left by the case before would otherwise turn up in parameter 0 of this one.
    for (TOVCheckList* list : {page->SiteCheckList, page->BuyerPlannerCheckList}) list->SetStateForAllItems(cbUnchecked, true);
    Set(c.in);
    EXPECT_TRUE((page->*c.chosen)->Checked());
    const TParameters read = ReadBack();
    // Numbers a case doesn't list are not compared. A listed number that is missing makes at()
    // throw, which fails the test.
    for (const auto& [number, value] : c.out) EXPECT_EQ(read.at(number), value) << number;
  }
  // The single item shows its unique code; the picked item is the one read back.
  ASSERT_EQ(editor->ClearParameters(), S_OK);
  Set({{0, QString::number(item.id)}});
  EXPECT_EQ(page->ItemButtonEdit->Text(), item.uniqueCode);
  EXPECT_FALSE(page->SingleItemPanel->isHidden());
  EXPECT_TRUE(page->SelectionShrinkPanel->isHidden());
}

TEST_F(ReqEngineParametersTest, UserControlledAndNonUserControlledAreNeverBothOff) {
  ASSERT_TRUE(OpenPage());
  // Both boxes start checked, so this first switch leaves the other one as it was. The two
  // switches after it each turn off the last checked box and must bring its partner back, once in
  // each direction.
  page->UserControlledCheckBox->SetChecked(false);
  EXPECT_TRUE(page->NonUserControlledCheckBox->Checked());
  page->NonUserControlledCheckBox->SetChecked(false);
  EXPECT_TRUE(page->UserControlledCheckBox->Checked()) << "the other one is checked again";
  EXPECT_FALSE(page->NonUserControlledCheckBox->Checked());
  page->UserControlledCheckBox->SetChecked(false);
  EXPECT_TRUE(page->NonUserControlledCheckBox->Checked());
  EXPECT_FALSE(page->UserControlledCheckBox->Checked());
}

TEST_F(ReqEngineParametersTest, SelectedItemsWithNothingCheckedForbidTheRunAndDisableTheOptionBoxes) {
  ASSERT_TRUE(OpenPage());
  services->Sent.clear();
  page->SelectedItemsRadioButton->SetChecked(true);
  EXPECT_FALSE(page->SelectionShrinkPanel->isHidden());
  // Exactly one message: choosing selected items with no mark yet forbids the run once.
  EXPECT_EQ(RunAllowedSent(), std::vector<bool>{false});
  for (TCheckBox* box : {page->UserControlledCheckBox, page->NonUserControlledCheckBox, page->TopDownCheckBox,
                         page->BottomUpCheckBox})
    EXPECT_FALSE(box->isEnabled()) << box->Name().toStdString();
  // An empty selection reads back as -1, the same value as all items, so parameter 0 alone can't
  // tell the two apart.
  EXPECT_EQ(ReadBack().at(0), QStringLiteral("-1"));

  Check(page->SiteCheckList, Records("BOSite").front().second);
  // The list still holds the first message, so this also shows that one check sends one message.
  EXPECT_EQ(RunAllowedSent(), (std::vector<bool>{false, true}));
  EXPECT_TRUE(page->TopDownCheckBox->isEnabled());
  EXPECT_TRUE(page->ApplyButton->isEnabled());
  // Back to all items: allowed again, the criteria panel goes.
  page->AllItemsRadioButton->SetChecked(true);
  EXPECT_EQ(RunAllowedSent().back(), true);
  EXPECT_TRUE(page->SelectionShrinkPanel->isHidden());
}

TEST_F(ReqEngineParametersTest, ThePageSavesItsParametersExceptInTheServiceParametersDialog) {
  const struct {
    bool inServiceDialog;
    bool saved;
  } cases[] = {{true, false}, {false, true}};  // the dialog first, while nothing is stored
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inServiceDialog ? "in the service dialog" : "in an applet");
    TOVContainerForm* host = applet;
    if (c.inServiceDialog) host = Make<TOVServiceParametersModalForm>(QStringLiteral("Dialog"), Intf(view).get());
    ASSERT_TRUE(OpenPage(host));
    // Off by default, so a stored "1" under number 5 can't be mistaken for the default.
    page->BottomUpCheckBox->SetChecked(true);
    page->SaveClassContext();
    EXPECT_EQ(page->ReadPersistentProperty(ReqEngineParametersPrefix + QStringLiteral("5")).ToString(),
              c.saved ? QStringLiteral("1") : QString());
    EXPECT_EQ(page->ReadPersistentProperty(ReqEngineParametersPrefix + QStringLiteral("0")).ToString(),
              c.saved ? QStringLiteral("-1") : QString());
    // Runs over each number from 0 to 12, including 2 and 3, which the page doesn't report.
    if (!c.saved)
      for (int32_t n = 0; n <= 12; ++n)
        EXPECT_TRUE(page->ReadPersistentProperty(ReqEngineParametersPrefix + QString::number(n)).IsEmpty()) << n;
    Close(page);
  }
  // What was saved comes back into a new page when nothing is handed in.
  ASSERT_TRUE(OpenPage());
  // The default is off, so the mark can have come only from what the applet case saved.
  EXPECT_TRUE(page->BottomUpCheckBox->Checked());
}

TEST_F(ReqEngineParametersTest, ApplyFiltersPreviewsWhatTheSelectionServicePicksAndLeavesNothingBehind) {
  ASSERT_TRUE(OpenPage());
  const std::vector<TDemoItem> items = Items();
  // A buyer/planner and a site that share some items but not all.
  int32_t buyer = -1, site = -1;
  // Takes the first item whose buyer and site give different results for intersection and union.
  // If 3 items have both and 5 have at least one, either exceeds both and the pair will do; if the
  // counts are equal, the two modes would show the same list and prove nothing.
  for (const TDemoItem& a : items) {
    const auto both = std::count_if(items.begin(), items.end(), [&](const TDemoItem& i) { return i.buyer == a.buyer && i.site == a.site; });
    const auto either = std::count_if(items.begin(), items.end(), [&](const TDemoItem& i) { return i.buyer == a.buyer || i.site == a.site; });
    if (a.buyer > 0 && a.site > 0 && both > 0 && either > both) {
      buyer = a.buyer;
      site = a.site;
      break;
    }
  }
  ASSERT_GT(buyer, 0);
  // Works out the expected codes from the item rows, independently of the service. An item of the
  // right buyer but another site is a hit in the union and not in the intersection; its user flag
  // then decides which of the two boxes must be on for it to show.
  const auto expected = [&](bool intersection, bool user, bool nonUser) {
    QStringList codes;
    for (const TDemoItem& i : items) {
      const bool hit = intersection ? i.buyer == buyer && i.site == site : i.buyer == buyer || i.site == site;
      if (hit && (i.user ? user : nonUser)) codes << i.code;
    }
    codes.sort(Qt::CaseInsensitive);  // as the preview sorts its codes
    return codes;
  };
  page->SelectedItemsRadioButton->SetChecked(true);
  Check(page->BuyerPlannerCheckList, buyer);
  Check(page->SiteCheckList, site);
  const struct {
    const char* what;
    bool intersection, user, nonUser;
  } cases[] = {{"intersection", true, true, true}, {"union", false, true, true},
               {"union of user-controlled items", false, true, false},
               {"union of the other items", false, false, true}};
  QStringList previous;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    (c.intersection ? page->IntersectionRadioButton : page->UnionRadioButton)->SetChecked(true);
    // Turned on first so that the page's rule against both boxes being off doesn't interfere.
    // Going from user-controlled off and the other on to the reverse, switching the other off then
    // finds this one already on.
    page->UserControlledCheckBox->SetChecked(true);
    page->NonUserControlledCheckBox->SetChecked(c.nonUser);
    page->UserControlledCheckBox->SetChecked(c.user);
    // The previous round's Apply disabled the button, so the changed choices must have enabled it
    // again.
    EXPECT_TRUE(page->ApplyButton->isEnabled());
    page->ApplyButton->Click();
    const QStringList shown = Preview();
    EXPECT_EQ(shown, expected(c.intersection, c.user, c.nonUser));
    EXPECT_FALSE(shown.isEmpty());
    // Neighbouring cases must differ, or a preview that was never refreshed could pass.
    EXPECT_NE(shown, previous);
    previous = shown;
    EXPECT_FALSE(page->SelectionPreviewBackPanel->isHidden());
    EXPECT_FALSE(page->ApplyButton->isEnabled());
    EXPECT_TRUE(page->ClearButton->isEnabled());
    EXPECT_EQ(SelectionAnswersLeft(), 0) << "the service's transaction is rolled back";
  }
  EXPECT_EQ(ShownCaptions, QStringList());

  page->ClearButton->Click();
  EXPECT_TRUE(page->SelectionPreviewBackPanel->isHidden());
  // Clearing also takes away the check marks, not just the preview.
  EXPECT_EQ(page->CollectSelection(), std::vector<int32_t>{});
  EXPECT_FALSE(page->ClearButton->isEnabled());
}

TEST_F(ReqEngineParametersTest, ARefusedSelectionShowsTheServiceTransactionsErrors) {
  ASSERT_TRUE(OpenPage());
  page->SelectedItemsRadioButton->SetChecked(true);
  // A criterion of no criteria class, which the service refuses.
  TOVSelectionElementData bogus(Items().front().id, QStringLiteral("BOGUS"));
  page->SiteCheckList->Items().AddObject(bogus.Code, &bogus);
  Check(page->SiteCheckList, bogus.Id);
  // Gives the error dialog a caption the test can count.
  services->Texts[10101] = QStringLiteral("Errors");
  page->ApplyButton->Click();
  EXPECT_EQ(ShownCaptions.count(QStringLiteral("Errors")), 1) << "shown once" << ShownCaptions.join(u',').toStdString();
  EXPECT_EQ(Preview(), QStringList());
  EXPECT_EQ(SelectionAnswersLeft(), 0);
  // Takes the added entry, the last one, out again before the object it points to goes out of
  // scope.
  page->SiteCheckList->Items().Delete(page->SiteCheckList->Items().Count() - 1);
}

TEST_F(ReqEngineParametersTest, APickerThatCannotBeMadeFallsBackToTheItemLookup) {
  ASSERT_TRUE(OpenPage());
  QStringList asked;
  // Answers each modal dialog: the picker throws as if an interface were missing, and any other
  // dialog is cancelled. The captions are noted before the throw, so the failed picker is counted
  // too.
  Answer = [&](const TModalDialog& dialog) -> int {
    asked << dialog.Caption;
    if (dynamic_cast<TOVModalPickerForm*>(dialog.Window)) throw EInvalidCast(QStringLiteral("Interface not supported"));
    return int(mrCancel);
  };
  page->SingleItemRadioButton->SetChecked(true);
  // Choosing the single item asks for one at once. Both dialogs carry the same caption, so the two
  // entries are what shows that the lookup followed the picker.
  EXPECT_EQ(asked, (QStringList{"Item Selector", "Item Selector"})) << "the picker, then the lookup";
  EXPECT_FALSE(page->ItemLookupDialog->Get_CancelButtonEnabled()) << "no item found before";
  EXPECT_TRUE(page->AllItemsRadioButton->Checked()) << "cancelled without an item";
  EXPECT_EQ(page->ItemButtonEdit->Text(), QString());

  // Another failure is no fallback: it reaches the caller.
  Answer = [](const TModalDialog& dialog) -> int {
    if (dynamic_cast<TOVModalPickerForm*>(dialog.Window)) throw EInvalidOperation(QStringLiteral("broken"));
    return int(mrCancel);
  };
  // The handler is called directly, so the exception comes straight back to this check. Only the
  // failed cast leads to the lookup; EInvalidOperation passes through.
  EXPECT_THROW(page->ItemButtonEditButtonClick(page->ItemButtonEdit), EInvalidOperation);
}

TEST_F(ReqEngineParametersTest, SwitchingTabsIsBroadcastAndAReloadKeepsTheCheckMarks) {
  ASSERT_TRUE(OpenPage());
  services->Sent.clear();
  page->ParamPageControl->TabBar()->setCurrentIndex(1);
  EXPECT_EQ(page->ParamPageControl->ActivePage(), page->ItemSelectionTabSheet);
  std::vector<bool> switches;
  for (const auto& message : services->On(ReqEnginePageSwitchChannel)) switches.push_back(message.params.ToBool());
  // One switch of tabs sends two messages, true and then false.
  EXPECT_EQ(switches, (std::vector<bool>{true, false}));

  const auto sites = Records("BOSite");
  page->SelectedItemsRadioButton->SetChecked(true);
  Check(page->SiteCheckList, sites.back().second);
  OleVariant none;
  bool passOn = true;
  // After this notification the list must hold each site once, not twice, and the mark must still
  // be on the same record id.
  page->NotificationFromContainer(QStringLiteral("{858FF7E1-91FB-11D3-9A92-0004AC961483}"), none, passOn);
  EXPECT_EQ(page->SiteCheckList->Items().Count(), int(sites.size()));
  EXPECT_EQ(page->CollectSelection(), std::vector<int32_t>{sites.back().second});
}

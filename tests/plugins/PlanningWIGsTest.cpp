// The Planning Item Groups applet over a copy of the small demo: items
// dropped onto a group move into it and the remove button takes them out,
// each committed at once and read back in a second session; the policy
// column and its dialog, the parameter overrides and their button, the
// published context, and the page rules inside the Item Groups applet.

#include "controls/OVRadioGroup_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVParamOverrideDialog_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Dialogs.h"
#include "plugins/materialmanagement/OVAddInventoryPlanModalForm_FRM.h"
#include "plugins/materialmanagement/OVBuyerPlanner_FRM.h"
#include "plugins/materialmanagement/OVItemGrouping_FRM.h"
#include "plugins/materialmanagement/OVPlanningWIGs_FRM.h"
#include "tests/plugins/ItemDetailFixture.h"

namespace {

// Runs the planning groups applet on demo data and checks its changes by rereading them in a
// second session or after a table refresh. Open starts the applet on its own; OpenGroups starts
// the applet that hosts it as a page, where HostedIn finds it and ShowPage switches pages. The
// master table holds the groups and the detail table follows its current row, so tests place the
// master before reading the detail. Context turns the published entries into key=value texts, in
// which these two keys name the group and its policy.
const QString kGroupKey = QStringLiteral("BOPlanningWarehouseItemGroup.Id");
const QString kPolicyKey = QStringLiteral("BOInventoryPlanPolicy.Id");

class PlanningWIGsTest : public ItemDetailFixture {
 protected:
  void SetUp() override {
    ItemDetailFixture::SetUp();
    if (HasFatalFailure()) return;
    // While the hook is in place, each modal dialog is counted and takes its result from answer,
    // or mrCancel if the test assigned none, so no dialog waits for a user.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      ++dialogs;
      return answer ? answer(dialog) : int(mrCancel);
    });
  }
  void TearDown() override {
    // The hook goes before the base teardown. A test's answer function may hold references to that
    // test's locals, which are gone by now, so it must not run for a dialog raised during closing.
    m_hook.reset();
    ItemDetailFixture::TearDown();
  }
  TOVPlanningWIGsForm* Open() {
    auto* form = dynamic_cast<TOVPlanningWIGsForm*>(Execute(PlanningItemGroupsVerbGUID));
    if (form) form->Show();
    QCoreApplication::processEvents();
    return form;
  }
  // The group of each item as a new session of the demo's scenario reads it (0: none).
  std::map<int32_t, int32_t> StoredGroups() {
    // A separate session with its own transaction sees what was committed, not what the applet
    // merely holds in its edits. A missing link becomes 0, so an item without a group still has an
    // entry.
    ComPtr<IOVSession> other = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
    ComPtr<TOVTransactionInterface> reading = new TOVTransactionInterface;
    reading->Set_ParentTransaction(other->Get_RootTransaction().get());
    TOVTable items(nullptr);
    items.SetTransaction(reading.get());
    items.SetTableName(QStringLiteral("BOWarehouseItem"));
    items.AddFieldByName(QStringLiteral("planningWarehouseItemGroupP"));
    items.Open();
    std::map<int32_t, int32_t> groups;
    for (items.First(); !items.Eof(); items.Next()) {
      TField* group = items.FieldByName(QStringLiteral("planningWarehouseItemGroupP"));
      groups[items.GetRecordID()] = group->IsNull() ? 0 : group->AsInteger();
    }
    items.Close();
    return groups;
  }
  static int Count(TOVTable& master) {
    return master.FieldByName(QStringLiteral("warehouseItemPV.Count()"))->AsInteger();
  }
  static std::vector<int32_t> Rows(TOVTable& table) {
    std::vector<int32_t> ids;
    // The walk leaves the table past its last row, so a caller has to find a record again before
    // using the current one.
    for (table.First(); !table.Eof(); table.Next()) ids.push_back(table.GetRecordID());
    return ids;
  }
  // The groups with at least two items, first to last.
  static std::vector<int32_t> GroupsWithItems(TOVPlanningWIGsForm* form) {
    // Two items are the least the drop test needs in a group: one is moved or removed while
    // another shows that the rest were left alone.
    std::vector<int32_t> groups;
    TOVTable& master = *form->DataModule->MasterTable_;
    for (master.First(); !master.Eof(); master.Next())
      if (Count(master) >= 2) groups.push_back(master.GetRecordID());
    return groups;
  }
  static QStringList Context(TOVDataAppletForm* form) {
    ComPtr<IOVMasterData> master = form->GetMasterInterface();
    int32_t count = 0;
    master->Get_Count(count);
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      // Null is written out as a word, so that a published null can be told from a published 0.
      entries << key + u'=' + (value.IsNull() ? QStringLiteral("Null") : value.ToString());
    }
    return entries;
  }
  TOVItemGroupingForm* OpenGroups() {
    Browser()->Available = QStringList{BuyerPlannerVerbGUID, PlanningItemGroupsVerbGUID};
    auto* groups = dynamic_cast<TOVItemGroupingForm*>(Execute(ItemGroupsVerbGUID));
    if (groups) {
      groups->resize(900, 560);
      groups->Show();
    }
    QCoreApplication::processEvents();
    return groups;
  }
  template <class T>
  static T* HostedIn(QWidget* panel) {
    for (QObject* child : panel->children())
      if (auto* form = dynamic_cast<T*>(child)) return form;
    return nullptr;
  }
  static void ShowPage(TOVItemGroupingForm* groups, TTabSheet* page) {
    groups->ItemGroupingPageControl->SetActivePage(page);
    // The change handler is called directly after the page is set; the two steps belong together,
    // as the tests expect the page rules to have been applied on return.
    groups->ItemGroupingPageControlChange();
    QCoreApplication::processEvents();
  }

  int dialogs = 0;
  std::function<int(const TModalDialog&)> answer;

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

TEST_F(PlanningWIGsTest, DropsMoveItemsIntoTheGroupAndRemoveTakesThemOutCommittedAtOnce) {
  TOVPlanningWIGsForm* form = Open();
  ASSERT_TRUE(form);
  TOVPlanningWIGsDataModule& m = *form->DataModule;
  TOVTable &master = *m.MasterTable_, &detail = *m.DetailTable_;
  const std::vector<int32_t> groups = GroupsWithItems(form);
  ASSERT_GE(groups.size(), 2u);
  const int32_t target = groups[0], other = groups[1];
  ASSERT_TRUE(master.FindRecordID(other));
  // Each item list is read right after the master is placed on its group. The target is placed
  // last because the drops below are expected to land there.
  const std::vector<int32_t> others = Rows(detail);
  ASSERT_TRUE(master.FindRecordID(target));
  const std::vector<int32_t> members = Rows(detail);
  const int before = Count(master);
  ASSERT_EQ(int(members.size()), before);
  const std::map<int32_t, int32_t> stored = StoredGroups();

  // An item of the group itself changes nothing; one of another group moves in.
  ComPtr<IOVMasterData> own = Master({{QStringLiteral("BOWarehouseItem.Id"), OleVariant(members[0])}});
  TOVDragObject same(own.get(), nullptr, form->MasterGrid);
  // The enter call has to accept before the drop is made. Being in the group already is no ground
  // for refusal; the drop then leaves links, current row and count as they were.
  ASSERT_TRUE(form->GridDragOver(form->MasterGrid, &same, dsDragEnter));
  form->GridDragDrop(form->MasterGrid, &same);
  EXPECT_EQ(StoredGroups(), stored);
  EXPECT_EQ(master.GetRecordID(), target);
  EXPECT_EQ(Count(master), before);

  ComPtr<IOVMasterData> moving = Master({{QStringLiteral("BOWarehouseItem.Id"), OleVariant(others[0])}});
  TOVDragObject drag(moving.get(), nullptr, form->DetailGrid);
  ASSERT_TRUE(form->GridDragOver(form->DetailGrid, &drag, dsDragEnter));
  form->GridDragDrop(form->DetailGrid, &drag);
  EXPECT_FALSE(form->AcceptDrop);
  std::map<int32_t, int32_t> now = StoredGroups();
  EXPECT_EQ(now[others[0]], target) << "moved and committed without the applet's commit";
  EXPECT_EQ(master.GetRecordID(), target);
  // With 3 items in the target and 2 in the other group, the move gives 4 and 1. The two removals
  // further down bring the target to 3 and then 2, which is before - 1.
  EXPECT_EQ(Count(master), before + 1);
  EXPECT_TRUE(detail.FindRecordID(others[0]));
  ASSERT_TRUE(master.FindRecordID(other));
  EXPECT_EQ(Count(master), int(others.size()) - 1);

  // Removing an item of another group changes nothing; the current row, then exactly the selected rows.
  ASSERT_TRUE(master.FindRecordID(target));
  form->RemoveWarehouseItem(others[1]);
  EXPECT_EQ(StoredGroups()[others[1]], other);
  ASSERT_TRUE(detail.FindRecordID(members[0]));
  // No row has been selected yet, so the button acts on the detail's current row, which is why
  // that row is found first.
  form->RemoveButtonClick();
  now = StoredGroups();
  EXPECT_EQ(now[members[0]], 0);
  EXPECT_EQ(now[others[0]], target);
  ASSERT_GE(members.size(), 2u);
  ASSERT_TRUE(detail.FindRecordID(others[0]));
  // Now there is a selection. That members[1] keeps its group afterwards shows that rows outside
  // the selection stay put.
  form->DetailGrid->SelectedRows().SetCurrentRowSelected(true);
  form->RemoveButtonClick();
  now = StoredGroups();
  EXPECT_EQ(now[others[0]], 0);
  EXPECT_EQ(now[members[1]], target);
  EXPECT_EQ(Count(master), before - 1);

  // Ids of no warehouse item are refused.
  ComPtr<IOVMasterData> wrong = Master({{QStringLiteral("BOWarehouseItem.Id"), OleVariant(target)}});
  // The id offered is a group's, put under the item key. It is refused at the enter step, so no
  // drop follows, and the leave call ends the drag.
  TOVDragObject refused(wrong.get(), nullptr, form->MasterGrid);
  EXPECT_FALSE(form->GridDragOver(form->MasterGrid, &refused, dsDragEnter));
  form->GridDragOver(form->MasterGrid, &refused, dsDragLeave);
}

TEST_F(PlanningWIGsTest, ThePolicyIsPublishedAsZeroWithoutOneAndTheDialogClearsIt) {
  TOVPlanningWIGsForm* form = Open();
  ASSERT_TRUE(form);
  TOVTable& master = *form->DataModule->MasterTable_;
  // One pass picks the first group of each kind; the invalid id marks a kind not found yet, so
  // later matches do not overwrite it.
  int32_t withPolicy = COVAPIInvalidRecordID, without = COVAPIInvalidRecordID, policy = 0;
  for (master.First(); !master.Eof(); master.Next()) {
    TField* link = master.FieldByName(QStringLiteral("inventoryPlanPolicyP"));
    if (link->IsNull() && without == COVAPIInvalidRecordID) without = master.GetRecordID();
    if (!link->IsNull() && withPolicy == COVAPIInvalidRecordID) {
      withPolicy = master.GetRecordID();
      policy = link->AsInteger();
    }
  }
  ASSERT_NE(withPolicy, COVAPIInvalidRecordID);
  ASSERT_NE(without, COVAPIInvalidRecordID);
  master.FindRecordID(without);
  // The context is republished explicitly after the master moves. A group without a policy has to
  // publish 0, since a null would appear in these texts as Null.
  form->RefreshContext();
  EXPECT_TRUE(Context(form).contains(kPolicyKey + QStringLiteral("=0")));
  EXPECT_TRUE(Context(form).contains(kGroupKey + u'=' + QString::number(without)));
  master.FindRecordID(withPolicy);
  form->RefreshContext();
  EXPECT_TRUE(Context(form).contains(kPolicyKey + u'=' + QString::number(policy)));
  EXPECT_EQ(master.FieldByName(QStringLiteral("inventoryPlanPolicyP.code"))->AsString(), QStringLiteral("IPP-GROUP"));

  // The dialog preselects the group's policy; "no link" clears it.
  int shownChoice = -1;
  // This runs while MasterGridEditButtonClick is still waiting for the dialog. The preselected
  // choice is noted before it is replaced, and OK goes through the button handler so that
  // ModalResult is set by the dialog itself.
  answer = [&](const TModalDialog& d) {
    auto* dialog = dynamic_cast<TOVAddInventoryPlanModalForm*>(d.Window);
    if (!dialog) return int(mrCancel);
    shownChoice = dialog->IPPRadioGroup->ItemIndex();
    dialog->IPPRadioGroup->SetItemIndex(TOVAddInventoryPlanModalForm::NoLink);
    dialog->ModalButtonBarModalButtonClick(nullptr, ovmbOk);
    return dialog->ModalResult();
  };
  form->MasterGridEditButtonClick();
  EXPECT_EQ(shownChoice, TOVAddInventoryPlanModalForm::PolicyLink);
  EXPECT_TRUE(master.FieldByName(QStringLiteral("inventoryPlanPolicyP"))->IsNull());
  EXPECT_TRUE(master.FieldByName(QStringLiteral("inventoryPlanPolicyP.code"))->AsString().isEmpty());
  // Up to here the cleared link was seen in the row being edited; posting and refreshing shows
  // that it reached the data. The row is found again because the refresh may move the cursor.
  master.Post();
  master.Refresh();
  ASSERT_TRUE(master.FindRecordID(withPolicy));
  EXPECT_TRUE(master.FieldByName(QStringLiteral("inventoryPlanPolicyP"))->IsNull());
  form->RefreshContext();
  EXPECT_TRUE(Context(form).contains(kPolicyKey + QStringLiteral("=0")));

  // Keys are taken in cells whose field may change only.
  bool accept = true;
  form->MasterGrid->SetSelectedIndex(3);
  // The flag goes in true and must come out false, then goes in false and must come out true, so a
  // handler that left it untouched would fail both checks.
  form->MasterGridCanEditAcceptKey(u'1', accept);
  EXPECT_FALSE(accept) << "Number of Items";
  form->MasterGrid->SetSelectedIndex(0);
  form->MasterGridCanEditAcceptKey(u'X', accept);
  EXPECT_TRUE(accept) << "a group's code may be edited at any time";
}

TEST_F(PlanningWIGsTest, OverridesAreWrittenThroughTheDialogWithTheirLevels) {
  TOVPlanningWIGsForm* form = Open();
  ASSERT_TRUE(form);
  TOVTable& master = *form->DataModule->MasterTable_;
  ASSERT_GE(form->ParamOverrideButton, 0);
  EXPECT_FALSE(form->GetToolbarButtonEnabledState(form->ParamOverrideButton)) << "outside the Item Groups pages";
  ASSERT_EQ(form->ParamOverrideDialog->ParamsOverride().Count(), 15);
  // Distinct images, whether or not the test's resources hold the bitmaps.
  form->SiteImage = 0;
  form->ItemGroupImage = 1;
  form->ItemImage = 2;
  form->SiteGroupImage = 3;
  EXPECT_EQ(form->ParamOverrideDialog->FormCaption(), QStringLiteral("Parameters Overrides"));
  master.First();
  const int32_t first = master.GetRecordID();
  auto image = [&](const char* field) {
    // The value -7 is none of the assigned images, so getting it back means the handler left the
    // index alone. The field is read from the master's current row, which must be the group in
    // question.
    int index = -7;
    form->ParamOverrideDialogGetImageIndex(master.FieldByName(QString::fromLatin1(field)), index);
    return index;
  };
  // The demo's first group overrides its postpone tolerance; the rest comes from the site group.
  EXPECT_EQ(image("PVOPostponeToleranceClsType"), form->ItemGroupImage);
  EXPECT_EQ(image("PVOExpediteToleranceClsType"), form->SiteGroupImage);
  // Each pair is a level type and its expected image: 24 gives 3, the site group image, while 115
  // matches none and leaves -7.
  for (const auto& [type, expected] : {std::pair{17, 2}, std::pair{43, 2}, std::pair{15, 2}, std::pair{24, 3},
                                       std::pair{40, 0}, std::pair{110, 1}, std::pair{115, -7}}) {
    TField* level = master.FieldByName(QStringLiteral("PVOExpediteToleranceClsType"));
    // The type is set in an open edit that is cancelled at the end of the pass, so the stored
    // group keeps its own level.
    master.Edit();
    level->SetAsInteger(type);
    int index = -7;
    form->ParamOverrideDialogGetImageIndex(level, index);
    EXPECT_EQ(index, expected) << type;
    master.Cancel();
  }

  int shownRows = -1;
  // Counts the override panels, then edits the master row while the dialog is still up. The test
  // does not post the row itself; pressing OK has to do that.
  answer = [&](const TModalDialog& d) {
    auto* window = dynamic_cast<TOVParamOverrideForm*>(d.Window);
    if (!window) return int(mrCancel);
    shownRows = 0;
    for (QWidget* child : window->findChildren<QWidget*>())
      if (dynamic_cast<TOVParamOverridePanel*>(child)) ++shownRows;
    master.Edit();
    master.FieldByName(QStringLiteral("PVOExpediteTolerance"))->SetAsInteger(9);
    window->ModalButtonBarModalButtonClick(nullptr, ovmbOk);
    return window->ModalResult();
  };
  // The click handler is called directly, so the dialog opens although the button is reported as
  // disabled outside the hosting applet.
  form->ToolbarButtonClick(form->ParamOverrideButton, false);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(shownRows, 15);
  EXPECT_EQ(master.State(), dsBrowse) << "posted by OK";
  master.Refresh();
  ASSERT_TRUE(master.FindRecordID(first));
  EXPECT_EQ(master.FieldByName(QStringLiteral("PVOExpediteTolerance"))->AsInteger(), 9);
  // Writing the value moved its level from the site group to the item group. PVOGenerateRcmClsType
  // still shows the site group below, so setting one override did not turn that one into the
  // group's own.
  EXPECT_EQ(image("PVOExpediteToleranceClsType"), form->ItemGroupImage) << "the group's own value now";
  EXPECT_EQ(image("PVOPostponeToleranceClsType"), form->ItemGroupImage);
  EXPECT_EQ(image("PVOGenerateRcmClsType"), form->SiteGroupImage);
}

TEST_F(PlanningWIGsTest, TheOverrideButtonNeedsTheShownPageAGroupAndWriteAccess) {
  TOVItemGroupingForm* groups = OpenGroups();
  ASSERT_TRUE(groups);
  auto* form = HostedIn<TOVPlanningWIGsForm>(groups->PlanningWIGsHostPanel);
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->GetToolbarButtonEnabledState(form->ParamOverrideButton)) << "the Buyer/Planner page shows";
  ShowPage(groups, groups->PlanningWIGsTabSheet);
  EXPECT_TRUE(form->GetToolbarButtonEnabledState(form->ParamOverrideButton));
  // Closing the master table leaves no current group. The button state is recomputed by the
  // explicit update call, here and again once the data sets are reopened.
  form->DataModule->MasterTable_->Close();
  form->UpdateParamOverrideButton();
  EXPECT_FALSE(form->GetToolbarButtonEnabledState(form->ParamOverrideButton)) << "no group";
  form->DataModule->OpenDataSets();
  form->UpdateParamOverrideButton();
  EXPECT_TRUE(form->GetToolbarButtonEnabledState(form->ParamOverrideButton));
  ShowPage(groups, groups->BuyerPlannerTabSheet);
  EXPECT_FALSE(form->GetToolbarButtonEnabledState(form->ParamOverrideButton));
}

TEST_F(PlanningWIGsTest, AHiddenPageIgnoresTheSelectorAndTheShownPageAloneRepublishes) {
  TOVItemGroupingForm* groups = OpenGroups();
  ASSERT_TRUE(groups);
  auto* form = HostedIn<TOVPlanningWIGsForm>(groups->PlanningWIGsHostPanel);
  auto* buyers = HostedIn<TOVBuyerPlannerForm>(groups->BuyerPlannerHostPanel);
  ASSERT_TRUE(form && buyers);
  TOVTable &master = *form->DataModule->MasterTable_, &detail = *form->DataModule->DetailTable_;
  const std::vector<int32_t> withItems = GroupsWithItems(form);
  ASSERT_GE(withItems.size(), 2u);
  master.FindRecordID(withItems[1]);
  detail.First();
  // The item is taken from the second group and the master then returns to the first, so following
  // the selector would visibly change the current group.
  const int32_t item = detail.GetRecordID();
  master.FindRecordID(withItems[0]);

  // Hidden: the selector's item is not followed.
  ComPtr<IOVMasterData> selection = Master({{QStringLiteral("BOWarehouseItem.Id"), OleVariant(item)}});
  form->Notified(selection.get(), true);
  EXPECT_EQ(master.GetRecordID(), withItems[0]);
  EXPECT_EQ(form->SelectedItemCount, 0);

  // Showing a page makes its applet alone publish again.
  for (TOVDataAppletForm* applet : std::initializer_list<TOVDataAppletForm*>{form, buyers})
    applet->GetMasterInterface()->Clear();
  ShowPage(groups, groups->PlanningWIGsTabSheet);
  EXPECT_TRUE(Context(form).contains(kGroupKey + u'=' + QString::number(withItems[0])));
  EXPECT_TRUE(Context(buyers).isEmpty());
  for (TOVDataAppletForm* applet : std::initializer_list<TOVDataAppletForm*>{form, buyers})
    applet->GetMasterInterface()->Clear();
  ShowPage(groups, groups->BuyerPlannerTabSheet);
  EXPECT_TRUE(Context(form).isEmpty());
  EXPECT_FALSE(Context(buyers).isEmpty());

  // Shown: the selected item's group and the item become current.
  ShowPage(groups, groups->PlanningWIGsTabSheet);
  // The same selection is sent again, now to a shown page: the master has to move to the item's
  // group for the detail to stand on the item.
  form->Notified(selection.get(), true);
  EXPECT_EQ(master.GetRecordID(), withItems[1]);
  EXPECT_EQ(detail.GetRecordID(), item);
  EXPECT_EQ(form->SelectedItemCount, 1);
  EXPECT_TRUE(Context(form).contains(QStringLiteral("BOWarehouseItem.Id=") + QString::number(item)));
}

}  // namespace

// The item selector in a test host over the small demo database: its views,
// filters, context, steering and dragging.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVRadioButton_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/plugins/ClerkSession.h"
#include "tests/plugins/ItemSelectorFixture.h"

namespace {

// The panel made here is what the host answers the verb's GUID with, and its children are where
// Open() looks for the selector. It therefore has to exist before ExecuteIntoHost() runs; until
// then SelectorPanel is nullptr.
const TFormResourceRegistration selectorHostResource(TSelectorHost::StaticClass(), [](TComponent& instance) {
  auto& host = static_cast<TSelectorHost&>(instance);
  host.SetBounds(host.Left(), host.Top(), 300, 500);
  host.SelectorPanel = MakeControl<TPanel>(&host, &host, QStringLiteral("SelectorPanel"));
  host.SelectorPanel->SetAlign(alClient);
});

// The order counts as well as the names, because the tests compare whole lists and use positions:
// 0 is the view shown first, 3 is "Family/Warehouse" and 9, the last, is "All Items". A new view
// in the middle shifts the numbers written out in the tests below.
const QStringList AllViews = {"Site Group/Site/Warehouse/Family/Item",
                              "Site Group/Site/Warehouse/Item",
                              "Family/Item/Warehouse",
                              "Family/Warehouse",
                              "Item/Warehouse",
                              "Buyer/Planner/Family/Item",
                              "Buyer/Planner/Item",
                              "Channel Item Group/Item",
                              "Planning Item Group/Item",
                              "All Items"};

class ItemSelectorTest : public ItemSelectorFixture {
 protected:
  // Told only grows, so a test clears it before the action whose context it wants to see. With
  // nothing told the result is an empty list, which makes a comparison fail instead of reading
  // past the end.
  QStringList LastTold() const { return host->Told.empty() ? QStringList() : host->Told.back().Entries; }
};

TEST_F(ItemSelectorTest, TheVerbPutsTheSelectorIntoTheHostsPanelOnItsFirstView) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(selector->parentWidget(), host->SelectorPanel);
  // Image numbers run from 0 to 7; the highest, 7, belongs to the channel item group.
  EXPECT_EQ(selector->ClassImages->Count(), 8);
  EXPECT_EQ(Views(), AllViews);
  EXPECT_EQ(picker->Get_SelectedView(), 0);
  EXPECT_EQ(selector->ViewCombo->Text(), AllViews[0]);
  EXPECT_EQ(selector->Pages->ActivePage(), selector->TreePage);
  EXPECT_TRUE(Tree().Active());
  EXPECT_FALSE(ChildrenOf(nullptr).isEmpty());
  // The filter starts open and empty, on "No Project", with both buttons off.
  EXPECT_FALSE(selector->FilterPanel->Shrinked());
  EXPECT_TRUE(selector->NoProjectRadio->Checked());
  EXPECT_FALSE(selector->ApplyButton->isEnabled());
  EXPECT_FALSE(selector->ClearButton->isEnabled());
  EXPECT_EQ(picker->Get_MultiSelect(), OleTrue);
  EXPECT_EQ(picker->Get_DragEnabled(), OleTrue);
  EXPECT_EQ(picker->Get_SelectorFlag(), OleTrue);
}

TEST_F(ItemSelectorTest, WithoutTheTypeStatusMapperTheVerbFailsAndNoSelectorStays) {
  // GetMapper() reads the flag at each call, so it has to be set before the verb runs. OpenHost()
  // is used instead of Open(), which would already fail on the missing picker.
  static_cast<TSelectorServices*>(services)->WithoutMappers = true;
  ASSERT_NO_FATAL_FAILURE(OpenHost());
  // The verb turns the construction failure into a logged failure and answers nothing.
  EXPECT_TRUE(ExecuteIntoHost().IsNull());
  QCoreApplication::processEvents();
  // The fixture's selector pointer was never set here, so TearDown() closes nothing and a leftover
  // form would show up only in this search of the panel.
  for (QObject* child : host->SelectorPanel->children()) EXPECT_FALSE(dynamic_cast<TOVItemPickerForm*>(child));
}

TEST_F(ItemSelectorTest, NodesShowTheImageOfTheirClassAndDistinctItemsAlwaysOfferToExpand) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The result is the parent of the warehouse SKU items, a family or a warehouse, with its
  // children already loaded.
  TOVTreeNode* items = ExpandBranch(nullptr);
  ASSERT_TRUE(items);
  // Site group, site, warehouse, then family or item: images 0, 1, 4, 3 or 2.
  const QHash<QString, int> images = {{"BOSiteGroup.Id", 0}, {"BOSite.Id", 1}, {"BOWarehouse.Id", 4},
                                      {"BOWarehouseItemFamily.Id", 3}, {"BOWarehouseSKUItem.Id", 2}};
  // Moves from the parent to its last child, so the climb that follows starts at the lowest level
  // and passes through each level up to the site group.
  for (TOVTreeNode* node = items->GetFirstChild(); node; node = node->GetNextSibling()) items = node;
  for (TOVTreeNode* node = items; node; node = node->GetParent()) {
    SCOPED_TRACE(PathOf(node).toStdString());
    // The image is asked for as the view draws the node.
    node->ItemId()->data(0, Qt::DecorationRole);
    // A lookup of a missing token in the const hash would give 0, which is the site group's image,
    // so an unknown token has to stop the test before the comparison.
    ASSERT_TRUE(images.contains(Tree().GetTokenNode(node)));
    EXPECT_EQ(node->ImageIndex(), images[Tree().GetTokenNode(node)]);
    EXPECT_EQ(node->SelectedIndex(), node->ImageIndex());
  }
  EXPECT_EQ(TOVItemPickerForm::ImageIndexOfToken(QStringLiteral("BOChannelWarehouseItemGroup.Id")), 7);
  // A class without an image of its own gives -1, not the image of some other class.
  EXPECT_EQ(TOVItemPickerForm::ImageIndexOfToken(QStringLiteral("BOResource.Id")), -1);

  picker->Set_SelectedView(ViewNumber(QStringLiteral("Family/Item/Warehouse")));
  TOVTreeNode* family = Tree().GetTreeNodes()->GetFirstNode();
  ASSERT_NO_FATAL_FAILURE(Expand(family));
  // Without this check a family with no children would skip the loop and the test would pass
  // having looked at nothing.
  ASSERT_GT(family->Count(), 0);
  for (TOVTreeNode* item = family->GetFirstChild(); item; item = item->GetNextSibling()) {
    EXPECT_EQ(Tree().GetTokenNode(item), QStringLiteral("BOSKUItem.Id"));
    EXPECT_TRUE(item->HasChildren()) << item->Text().toStdString();
  }
}

TEST_F(ItemSelectorTest, AUserWhoMayNotReadBuyerPlannersNeverGetsTheirViews) {
  // The session is replaced before Open() because the selector has to be created under the clerk's
  // rights for its first view list to reflect them.
  document->Session = ClerkSession(database.get(), kDemoAdminPassword);
  ASSERT_NO_FATAL_FAILURE(Open());
  QStringList expected = AllViews;
  expected.removeAll(QStringLiteral("Buyer/Planner/Family/Item"));
  expected.removeAll(QStringLiteral("Buyer/Planner/Item"));
  EXPECT_EQ(Views(), expected);
  // Adding the view by name must not get round the missing right either; the list stays at its
  // eight entries.
  picker->AddView(QStringLiteral("Buyer/Planner/Item"));
  EXPECT_EQ(Views(), expected);
  // "All Items" stays whatever is removed and added again.
  picker->RemoveView(QStringLiteral("All Items"));
  picker->AddView(QStringLiteral("All Items"));
  EXPECT_EQ(Views().last(), QStringLiteral("All Items"));
}

TEST_F(ItemSelectorTest, ViewListChanges) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // A view already listed: nothing changes, the selection stays.
  picker->Set_SelectedView(3);
  // Cleared after the selection of view 3 was told, so that an empty list further down proves
  // AddView() itself told nothing.
  host->Told.clear();
  picker->AddView(QStringLiteral("Family/Warehouse"));
  EXPECT_EQ(Views(), AllViews);
  EXPECT_EQ(picker->Get_SelectedView(), 3);
  EXPECT_TRUE(host->Told.empty());
  // An unknown name changes nothing either.
  picker->AddView(QStringLiteral("No Such View"));
  EXPECT_EQ(Views(), AllViews);

  // Removing an entry before the selected one keeps the selected view.
  picker->RemoveView(QStringLiteral("Site Group/Site/Warehouse/Item"));
  // The removed view was number 1, so "Family/Warehouse" moves from 3 to 2. The number changes
  // while the view shown stays the same.
  EXPECT_EQ(picker->Get_SelectedView(), 2);
  EXPECT_EQ(selector->ViewCombo->Text(), QStringLiteral("Family/Warehouse"));

  // Removing the selected last entry selects the new last one and shows it.
  picker->Set_SelectedView(Views().size() - 1);
  // Makes sure the grid page is showing first; otherwise the later check for the tree page would
  // not prove that the removal switched pages.
  ASSERT_EQ(selector->Pages->ActivePage(), selector->GridPage);
  host->Told.clear();
  picker->RemoveView(QStringLiteral("All Items"));
  // The size is read again after the removal. Nine views were left with "All Items" at 8; now
  // there are eight, and the selection is 7.
  EXPECT_EQ(picker->Get_SelectedView(), Views().size() - 1);
  EXPECT_EQ(selector->ViewCombo->Text(), QStringLiteral("Planning Item Group/Item"));
  EXPECT_EQ(selector->Pages->ActivePage(), selector->TreePage);
  EXPECT_TRUE(Tree().Active());
  ASSERT_FALSE(host->Told.empty());
  EXPECT_TRUE(LastTold().contains(QStringLiteral("SelectedView=%1").arg(Views().size() - 1)));

  // A number outside the list changes nothing; clearing empties the list and closes the tree.
  picker->Set_SelectedView(99);
  EXPECT_EQ(picker->Get_SelectedView(), Views().size() - 1);
  picker->ClearViews();
  EXPECT_TRUE(Views().isEmpty());
  // With no views left there is no selection, which is reported as -1 and not as 0.
  EXPECT_EQ(picker->Get_SelectedView(), -1);
  EXPECT_FALSE(Tree().Active());
}

TEST_F(ItemSelectorTest, TheFilterButtonsFollowWhatDiffersFromTheAppliedFilter) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TEdit* item = selector->ItemEdit;
  item->SetText(QStringLiteral("i0*"));
  EXPECT_TRUE(selector->ApplyButton->isEnabled());
  EXPECT_TRUE(selector->ClearButton->isEnabled());
  selector->ApplyButton->Click();
  // The applied text keeps the letter case it was typed in, although the comparison for the Apply
  // button ignores case.
  EXPECT_EQ(selector->AppliedItemText, QStringLiteral("i0*"));
  EXPECT_FALSE(selector->ApplyButton->isEnabled());
  // Another letter case of the applied text is no change.
  item->SetText(QStringLiteral("I0*"));
  EXPECT_FALSE(selector->ApplyButton->isEnabled());
  // Clear empties the edits and turns "No Project" on without applying.
  selector->ClearButton->Click();
  EXPECT_EQ(item->Text(), QString());
  EXPECT_EQ(selector->AppliedItemText, QStringLiteral("i0*"));
  // The two buttons compare with different things. Clear looks at whether the filter on screen is
  // empty, which it now is, while Apply looks at the applied "i0*", from which the empty edit
  // differs.
  EXPECT_FALSE(selector->ClearButton->isEnabled());
  EXPECT_TRUE(selector->ApplyButton->isEnabled());
  // Enter in the item edit applies while Apply is enabled.
  QTest::keyClick(item, Qt::Key_Return);
  EXPECT_EQ(selector->AppliedItemText, QString());
  EXPECT_FALSE(selector->ApplyButton->isEnabled());
}

TEST_F(ItemSelectorTest, AnItemPatternMatchesCodesInEitherCaseAndHidesFamiliesWhoseCodeDoesNotMatch) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TOVTreeNode* warehouse = ExpandBranch(nullptr);
  ASSERT_TRUE(warehouse);
  // The branch down to a family's items: the warehouse is the family's parent.
  if (Tree().GetTokenNode(warehouse) == QStringLiteral("BOWarehouseItemFamily.Id")) warehouse = warehouse->GetParent();
  const QString path = PathOf(warehouse);
  // Taken before any pattern is applied, as the full list that the filtered one is measured
  // against at the end.
  const QStringList before = ChildrenOf(warehouse);
  ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const QString& c) { return c.startsWith(u'F'); }))
      << "no family under " << path.toStdString();

  // Token and key are saved before the filter is applied, and the warehouse is looked up again by
  // them afterwards. The node pointer from before is not used again.
  const QString token = Tree().GetTokenNode(warehouse);
  const OleVariant key = Tree().GetKeyFieldValueNode(warehouse);
  // The pattern asks for the prefix I00001, so I000010 and I000014 match but I000001 does not, its
  // sixth character being 0. A family code such as F0001 does not match either, even when the
  // family holds matching items.
  selector->ItemEdit->SetText(QStringLiteral("i00001*"));
  selector->ApplyFilter();
  Tree().ExpandTo(token, key);
  TOVTreeNode* again = Tree().FindNodeByKey(token, key);
  ASSERT_TRUE(again);
  EXPECT_EQ(PathOf(again), path);
  ASSERT_NO_FATAL_FAILURE(Expand(again));
  const QStringList after = ChildrenOf(again);
  // An empty list would pass the loop below without a single check.
  ASSERT_FALSE(after.isEmpty());
  for (const QString& caption : after) EXPECT_TRUE(caption.startsWith(QStringLiteral("I00001"))) << caption.toStdString();
  // What the filter leaves is exactly the matching items of before, in either case.
  QStringList matching;
  // The expected items are worked out from the captions of before, ignoring case, so the test does
  // not depend on which items the warehouse holds.
  for (const QString& caption : before)
    if (caption.startsWith(QStringLiteral("I00001"), Qt::CaseInsensitive)) matching << caption;
  // Compared as sets, since the order of the nodes is not what is tested here.
  EXPECT_EQ(QSet<QString>(after.begin(), after.end()), QSet<QString>(matching.begin(), matching.end()));
}

TEST_F(ItemSelectorTest, TextTypedWithoutApplyingGoesBackToTheAppliedTextWhenTheTreeLoadsMore) {
  ASSERT_NO_FATAL_FAILURE(Open());
  selector->ItemEdit->SetText(QStringLiteral("I0*"));
  selector->ApplyFilter();
  selector->ItemEdit->SetText(QStringLiteral("typed"));
  // Confirms that the typed text really counts as a pending change, so that the disabled button at
  // the end is a result of the loading.
  ASSERT_TRUE(selector->ApplyButton->isEnabled());
  ASSERT_TRUE(ExpandBranch(nullptr));
  EXPECT_EQ(selector->ItemEdit->Text(), QStringLiteral("I0*"));
  EXPECT_FALSE(selector->ApplyButton->isEnabled());
}

TEST_F(ItemSelectorTest, AProjectChosenInTheLookupNarrowsTheItemsUntilTheChannelViewLeavesItOut) {
  ASSERT_NO_FATAL_FAILURE(Open());
  picker->Set_SelectedView(ViewNumber(QStringLiteral("All Items")));
  TOVTable* grid = selector->DataModule->WarehouseItemGridTable;
  // "No Project" is on at this point, so this counts the records outside every project, not all
  // records.
  const int withoutProject = grid->RecordCount();

  // A click on "Specific Project:" with a blank project opens the lookup; OK takes its record's code.
  Answer = [](const TModalDialog&) { return int(mrOk); };
  QTest::mouseClick(selector->SpecificProjectRadio, Qt::LeftButton);
  EXPECT_EQ(Dialogs, QStringList({QStringLiteral("Project Selector")}));
  // TearDown() fails on any caption still in the list, so an expected dialog has to be taken out
  // once it is checked.
  Dialogs.clear();
  const QString project = selector->ProjectEdit->Text();
  ASSERT_TRUE(project.startsWith(QStringLiteral("PRJ-"))) << project.toStdString();
  EXPECT_TRUE(selector->ApplyButton->isEnabled());
  selector->ApplyButton->Click();
  EXPECT_EQ(selector->AppliedProjectCode, project);
  ASSERT_TRUE(grid->Active());
  const int ofProject = grid->RecordCount();
  EXPECT_GT(ofProject, 0);
  // A project with as many records as the unfiltered grid would hide a filter that did nothing.
  EXPECT_NE(ofProject, withoutProject);

  // The channel view: items of no project, "Specific Project:" off.
  picker->Set_SelectedView(ViewNumber(QStringLiteral("Channel Item Group/Item")));
  EXPECT_FALSE(selector->SpecificProjectRadio->isEnabled());
  EXPECT_TRUE(selector->NoProjectRadio->Checked());
  // The project is dropped from the applied filter too, not only from the controls, so the channel
  // view loads without it.
  EXPECT_EQ(selector->AppliedProjectCode, QString());
  // Another view change inside it keeps the choice to restore.
  picker->RemoveView(QStringLiteral("Family/Warehouse"));
  // The removed view stood before the channel view, whose number falls from 7 to 6. The selected
  // view is still the same, so this must not count as leaving it.
  EXPECT_FALSE(selector->SpecificProjectRadio->isEnabled());

  // Leaving it puts the project back and applies it again.
  picker->Set_SelectedView(ViewNumber(QStringLiteral("All Items")));
  EXPECT_TRUE(selector->SpecificProjectRadio->isEnabled());
  EXPECT_TRUE(selector->SpecificProjectRadio->Checked());
  // Nobody clicks Apply here; the restored project is applied by the view change alone. No lookup
  // may open on the way, because its caption would stay in Dialogs and fail TearDown().
  EXPECT_EQ(selector->AppliedProjectCode, project);
  EXPECT_EQ(grid->RecordCount(), ofProject);
}

TEST_F(ItemSelectorTest, TheContextIsDeliveredAtOnceAndAgainHalfASecondAfterTheLastChange) {
  // Set up before Open(), so that the selector is created and used entirely under the driven clock
  // and the delays below do not depend on real time.
  TDrivenClockScope clock;
  ASSERT_NO_FATAL_FAILURE(Open());
  // Longer than the half second of delay, so a delivery still pending from opening arrives now and
  // is cleared with the rest. Otherwise it could be mistaken for the one that follows the click.
  clock.Step(1000);
  host->Told.clear();
  TOVTreeNode* first = Tree().GetTreeNodes()->GetFirstNode();
  ASSERT_TRUE(first);
  const QString token = Tree().GetTokenNode(first);
  const int32_t id = Tree().GetKeyFieldValueNode(first).ToInteger();
  ASSERT_NO_FATAL_FAILURE(Click(first));
  ASSERT_FALSE(host->Told.empty());
  // The lists are compared entry by entry, so the order of the keys is part of the expectation.
  const QStringList expected = {QStringLiteral("IsDragAttempted=False"), QStringLiteral("%1=%2").arg(token).arg(id),
                                QStringLiteral("SelectedCount=1"), QStringLiteral("SelectedView=0")};
  EXPECT_EQ(host->Told.back().Entries, expected);
  EXPECT_FALSE(host->Told.back().Stable);
  const size_t told = host->Told.size();
  // 499 of 500 milliseconds: nothing may be told yet. The next single millisecond completes the
  // delay and brings exactly one more delivery, with the same entries but marked stable.
  clock.Step(499);
  EXPECT_EQ(host->Told.size(), told);
  clock.Step(1);
  ASSERT_EQ(host->Told.size(), told + 1);
  EXPECT_TRUE(host->Told.back().Stable);
  EXPECT_EQ(host->Told.back().Entries, expected);
}

TEST_F(ItemSelectorTest, OnTheGridPageARecordIsPublishedUnderTheKeyOfItsClass) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const int allItems = ViewNumber(QStringLiteral("All Items"));
  picker->Set_SelectedView(allItems);
  ASSERT_EQ(selector->Pages->ActivePage(), selector->GridPage);
  TOVTable* grid = selector->DataModule->WarehouseItemGridTable;
  ASSERT_TRUE(grid->Active());
  // The form's two columns, not one per field of the open table.
  const TDBGridColumns& columns = selector->GridPicker->GetColumns();
  // Stops the test before the columns are read by index.
  ASSERT_EQ(columns.Count(), 2);
  EXPECT_EQ(columns[0]->FieldName(), QStringLiteral("uniqueCode"));
  EXPECT_EQ(columns[0]->Title().Caption(), QStringLiteral("Code"));
  EXPECT_EQ(columns[0]->Width(), 233);
  EXPECT_EQ(columns[1]->FieldName(), QStringLiteral("description"));
  for (const char* className : {"BOWarehouseSKUItem", "BOWarehouseItemFamily"}) {
    SCOPED_TRACE(className);
    // A separate table finds a record of the class, so the grid's own position does not move until
    // LocateNode() is called. It uses the selector's transaction.
    TOVTable records(selector);
    records.SetTableName(QString::fromLatin1(className));
    records.SetTransaction(selector->GetTopBRTriggerTransaction().get());
    records.Open();
    ASSERT_FALSE(records.IsEmpty());
    const int32_t id = records.GetRecordID();
    const QString key = QString::fromLatin1(className) + QStringLiteral(".Id");
    // LocateNode on the grid page moves the grid table; the move publishes the record.
    picker->LocateNode(key, id);
    ASSERT_EQ(grid->FieldByName(QStringLiteral("id"))->AsInteger(), id);
    // Both classes come from the same grid table, yet the key has to name the class of the record:
    // "BOWarehouseSKUItem.Id" in the first round and "BOWarehouseItemFamily.Id" in the second.
    EXPECT_EQ(LastTold(), QStringList({QStringLiteral("IsDragAttempted=False"), QStringLiteral("%1=%2").arg(key).arg(id),
                                       QStringLiteral("SelectedCount=1"), QStringLiteral("SelectedView=%1").arg(allItems)}));
    // The count the context gives, not the tree's.
    EXPECT_EQ(picker->Get_SelectedCount(), 1);
  }
}

TEST_F(ItemSelectorTest, TheSteeringContextOfTheHost) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // From here the two forms follow each other: Open() made the host a detail of the selector, and
  // this makes the selector a detail of the host.
  ASSERT_NO_FATAL_FAILURE(SteerFromHost());
  ComPtr<IOVMasterData> steering = host->GetMasterInterface();
  // Replaces the host's whole context on each call, so nothing from an earlier step is left over.
  // The entries are a list and not a map because their order matters and a key may occur more than
  // once. They are announced only after all were added, so the selector sees them together.
  auto steer = [&](std::initializer_list<std::pair<const char*, OleVariant>> entries) {
    ASSERT_EQ(steering->Clear(), S_OK);
    for (const auto& [key, value] : entries) ASSERT_EQ(steering->Add(QString::fromLatin1(key), 0, value), S_OK);
    host->NotifyAllDetails();
  };
  steer({{"MultiSelect", OleVariant(false)}, {"AllowDrag", OleVariant(false)}});
  EXPECT_EQ(picker->Get_MultiSelect(), OleFalse);
  EXPECT_EQ(picker->Get_DragEnabled(), OleFalse);
  EXPECT_EQ(Tree().TreeGetDragMode(), dmManual);
  // Only the first non-Null value counts.
  steer({{"MultiSelect", OleVariant::Null()}, {"MultiSelect", OleVariant(true)}, {"MultiSelect", OleVariant(false)}});
  // The Null is skipped and true is taken; the false after it is ignored. The step before left the
  // flag at false, so this is a real change.
  EXPECT_EQ(picker->Get_MultiSelect(), OleTrue);
  // View names show and hide views; then "SelectedView" picks one of the new list.
  steer({{"Family/Warehouse", OleVariant(false)}, {"Item/Warehouse", OleVariant(false)},
         {"SelectedView", OleVariant(int32_t(2))}});
  QStringList expected = AllViews;
  expected.removeAll(QStringLiteral("Family/Warehouse"));
  expected.removeAll(QStringLiteral("Item/Warehouse"));
  EXPECT_EQ(Views(), expected);
  // The hidden views were numbers 3 and 4, so number 2 is still "Family/Item/Warehouse".
  EXPECT_EQ(picker->Get_SelectedView(), 2);
  steer({{"Family/Warehouse", OleVariant(true)}});
  // A view shown again goes to the end of the list, behind "All Items", and not back to its old
  // place.
  EXPECT_EQ(Views().last(), QStringLiteral("Family/Warehouse"));

  // "NodeLocate" expands the tree down to the record and focuses it.
  picker->Set_SelectedView(0);
  TOVTable warehouses(selector);
  warehouses.SetTableName(QStringLiteral("BOWarehouse"));
  warehouses.SetTransaction(selector->GetTopBRTriggerTransaction().get());
  warehouses.Open();
  warehouses.Last();
  const int32_t id = warehouses.GetRecordID();
  steer({{"NodeLocate", VarArrayOf({OleVariant(QStringLiteral("BOWarehouse.Id")), OleVariant(id)})}});
  ASSERT_TRUE(Tree().FindNodeByKey(QStringLiteral("BOWarehouse.Id"), OleVariant(id)));
  // Finding the node proves only that the tree was loaded that far; the focus is checked
  // separately, by token and by record.
  EXPECT_EQ(Tree().GetFocusedToken(), QStringLiteral("BOWarehouse.Id"));
  EXPECT_EQ(Tree().GetFocusedKeyFieldValue().ToInteger(), id);
}

TEST_F(ItemSelectorTest, ADragOutCarriesTheSelectorAsSourceAndEndsWithTheFlagCleared) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TOVTreeNode* first = Tree().GetTreeNodes()->GetFirstNode();
  // The click selects the node first, since the drag is expected to carry the selected record.
  ASSERT_NO_FATAL_FAILURE(Click(first));
  TDragObject* dragged = nullptr;
  Tree().OnStartDrag(&Tree(), dragged);
  ASSERT_TRUE(dragged);
  EXPECT_EQ(dragged->GetName(), QStringLiteral("TOVDragObject"));
  // The flag is on from the start of the drag until Finished(), so it has to be read in between.
  EXPECT_EQ(picker->Get_IsDragAttempted(), OleTrue);
  EXPECT_EQ(dragged->GetDragImages(), selector->ClassImages);
  ComPtr<IOVMasterData> context = DraggedMasterData(dragged);
  ASSERT_TRUE(context);
  int32_t count = 0;
  ASSERT_EQ(context->Get_KeyCount(Tree().GetTokenNode(first), count), S_OK);
  // One node is selected, so the context holds its key exactly once.
  EXPECT_EQ(count, 1);
  // The selector's own controls refuse every drop.
  bool accept = true;
  Tree().OnDragOver(&Tree(), dragged, 1, 1, dsDragMove, accept);
  EXPECT_FALSE(accept);
  // Ends the drag without a target, as when no control took the drop; the flag has to be cleared
  // in that case too.
  dragged->Finished(nullptr, 0, 0, false);
  EXPECT_EQ(picker->Get_IsDragAttempted(), OleFalse);
}

}  // namespace

// The tree picker over the small demo database: its node operations with
// their results, revealing and refocusing objects that are not loaded yet,
// activation and structure swaps, exceptions inside operations, operations
// and clicks that arrive while a node loads, the questions, the tree's
// events and the popup menu.

#include <QtCore/QTimer>
#include <QtTest/QTest>

#include "platform/vcl/Menus.h"
#include "tests/pickers/DemoTreeFixture.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// The demo tree has site groups at the top, a level that nests in itself, then sites, then
// warehouses, and loads children when a node is expanded. The tests change records in the tables,
// tell the picker through a node operation and compare the tree as slash-separated paths. An
// operation answers 0 when done, -1 when it finds no matching node or level, and -2 when an
// exception stopped it or a load was running.
class TreeViewPickerTest : public DemoTreeFixture {};

TEST_F(TreeViewPickerTest, AddNodeLoadsAnUnexpandedParentOrAddsToALoadedOneAndSelects) {
  picker->Open();
  Expand({"ALL", "ALL/REGION01"});
  ASSERT_TRUE(At("ALL/REGION01/S01"));
  // S01 is visible but its warehouses have not been read, which is the state the first case needs.
  ASSERT_FALSE(At("ALL/REGION01/S01")->Expanded());

  // The parent was never expanded: expanding it brings the new record in.
  InsertInto(*warehouses, "S01-W9", "siteP", IdOf("BOSite", "S01"));
  EXPECT_EQ(picker->AddNode(*warehouses, kWarehouseToken, true), 0);
  EXPECT_TRUE(At("ALL/REGION01/S01")->Expanded());
  // The count of one matters: the load already brings the record, so adding a node as well would
  // show it twice.
  EXPECT_EQ(Paths(*picker).count("ALL/REGION01/S01/S01-W9"), 1);
  EXPECT_EQ(FocusedPath(), "ALL/REGION01/S01/S01-W9");

  // A loaded parent gets a new first child.
  InsertInto(*warehouses, "S01-W8", "siteP", IdOf("BOSite", "S01"));
  // S01 has been read by now and expanding it again would not fetch the new record, so the node is
  // added directly.
  EXPECT_EQ(picker->AddNode(*warehouses, kWarehouseToken, true), 0);
  EXPECT_EQ(At("ALL/REGION01/S01")->GetFirstChild()->Text(), "S01-W8");
  EXPECT_EQ(FocusedPath(), "ALL/REGION01/S01/S01-W8");

  // A top record of the recursive level: a new first top node.
  InsertInto(*groups, "TOPNEW");
  EXPECT_EQ(picker->AddNode(*groups, kGroupToken, false), 0);
  EXPECT_EQ(picker->Tree().Items()->GetFirstNode()->Text(), "TOPNEW");
  // The last argument was false, so the new node leaves the focus alone.
  EXPECT_EQ(FocusedPath(), "ALL/REGION01/S01/S01-W8");

  // No level of the token: nothing changes.
  const QStringList before = Paths(*picker);
  // The data set is valid here; it is the unknown token alone that leads to -1.
  EXPECT_EQ(picker->AddNode(*warehouses, QStringLiteral("BOItem.Id"), true), -1);
  EXPECT_EQ(Paths(*picker), before);
  EXPECT_EQ(FocusedPath(), "ALL/REGION01/S01/S01-W8");
}

TEST_F(TreeViewPickerTest, AddNodeWithoutAParentNodeRevealsThePlaceAndAnswersNothingFound) {
  picker->Open();
  Expand({"ALL"});
  // REGION02 has not been expanded, so there is no S02 node to add to.
  ASSERT_FALSE(At("ALL/REGION02/S02"));
  InsertInto(*warehouses, "S02-W9", "siteP", IdOf("BOSite", "S02"));
  // The answer is -1 although the warehouse ends up focused: no node was added by the call itself,
  // the record came in through loading the path to it.
  EXPECT_EQ(picker->AddNode(*warehouses, kWarehouseToken, true), -1);
  EXPECT_EQ(ExpandedPaths(*picker), QStringList({"ALL", "ALL/REGION02", "ALL/REGION02/S02"}));
  EXPECT_EQ(FocusedPath(), "ALL/REGION02/S02/S02-W9");
}

TEST_F(TreeViewPickerTest, AnObjectShownTwiceIsDeletedAtItsFirstPlaceAndRenamedAtBoth) {
  // Every site at the top as well, beside the groups' tree; built whole.
  TOVTable& allSites = Table(QStringLiteral("BOSite"));
  // A second top level without pairs lists the sites unfiltered, so each grouped site has two
  // nodes.
  levels->Level("2", "0", kSiteToken, allSites, {});
  // With loading on demand off, Open builds both branches completely and no node has to be
  // expanded first.
  picker->SetLoadOnDemand(false);
  picker->Open();
  ASSERT_EQ(Paths(*picker).filter(QRegularExpression("(^|/)S01$")), QStringList({"S01", "ALL/REGION01/S01"}));
  QStringList selectionChanges;
  picker->OnSelectionChanged = [&](TObject* sender) { selectionChanges << sender->ClassName(); };

  sites->Open();
  ASSERT_TRUE(sites->Locate(QStringLiteral("code"), QStringLiteral("S01"), {}));
  const int32_t s01 = sites->GetRecordID();
  sites->Edit();
  sites->FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("S01-RENAMED"));
  sites->Post();
  // ModifyNode reads the new text from the record the data set stands on, so the table must still
  // be at S01.
  EXPECT_EQ(picker->ModifyNode(*sites, kSiteToken), 0);
  // The plain filter also matches the warehouses below the renamed site. The top copy adds none,
  // because level "2" has no levels under it.
  EXPECT_EQ(Paths(*picker).filter("S01-RENAMED"),
            QStringList({"S01-RENAMED", "ALL/REGION01/S01-RENAMED", "ALL/REGION01/S01-RENAMED/S01-W1",
                         "ALL/REGION01/S01-RENAMED/S01-W2"}));
  // This changes the nodes and not the record; the text kept in the node's info has to follow too,
  // as checked below.
  EXPECT_EQ(picker->SetNodeText(s01, kSiteToken, QStringLiteral("Aldmere")), 0);
  EXPECT_EQ(Paths(*picker).filter(QRegularExpression("(^|/)Aldmere$")), QStringList({"Aldmere", "ALL/REGION01/Aldmere"}));
  EXPECT_EQ(TOVTreeViewPicker::NodeInfo(At("Aldmere"))->Text, "Aldmere");

  // Each call removes one node, the first found. The second call takes the grouped copy with its
  // warehouses and the third finds nothing.
  EXPECT_EQ(picker->DeleteNode(kSiteToken, s01), 0);
  EXPECT_EQ(Paths(*picker).filter("Aldmere"),
            QStringList({"ALL/REGION01/Aldmere", "ALL/REGION01/Aldmere/S01-W1", "ALL/REGION01/Aldmere/S01-W2"}));
  // Checked after the renames and one deletion: together they raised a single selection change,
  // with the picker as its sender.
  EXPECT_EQ(selectionChanges, QStringList({"TOVTreeViewPicker"}));
  EXPECT_EQ(picker->DeleteNode(kSiteToken, s01), 0);
  EXPECT_EQ(picker->DeleteNode(kSiteToken, s01), -1);
  EXPECT_EQ(picker->SetNodeText(s01, kSiteToken, QStringLiteral("gone")), -1);
  // The record still exists in the table; -1 says that no node shows it any more.
  EXPECT_EQ(picker->ModifyNode(*sites, kSiteToken), -1);
}

TEST_F(TreeViewPickerTest, MoveNodeRevealsAnUnloadedNewPlaceOrMovesTheNodeToTheEnd) {
  picker->Open();
  Expand({"ALL", "ALL/REGION01", "ALL/REGION01/S01", "ALL/REGION02"});
  ASSERT_TRUE(At("ALL/REGION01/S01/S01-W2"));
  warehouses->Open();
  // Changes the record's site and leaves the table standing on it, which is the record MoveNode
  // then reads.
  auto moveTo = [&](const char* code, const char* site) {
    ASSERT_TRUE(warehouses->Locate(QStringLiteral("code"), QString::fromLatin1(code), {}));
    warehouses->Edit();
    warehouses->FieldByName(QStringLiteral("siteP"))->SetAsInteger(IdOf("BOSite", site));
    warehouses->Post();
  };

  // A fatal assertion in the lambda returns from the lambda alone, so this wrapper is needed to
  // stop the test as well.
  ASSERT_NO_FATAL_FAILURE(moveTo("S01-W2", "S02"));
  EXPECT_EQ(picker->MoveNode(*warehouses, kWarehouseToken, true), 0);
  EXPECT_FALSE(At("ALL/REGION01/S01/S01-W2"));
  // S02 had not been loaded, so its load brings the warehouse in; the old node has to disappear or
  // it would be shown in both places.
  EXPECT_TRUE(At("ALL/REGION02/S02")->Expanded());
  EXPECT_EQ(Paths(*picker).filter("S01-W2"), QStringList({"ALL/REGION02/S02/S01-W2"}));
  EXPECT_EQ(FocusedPath(), "ALL/REGION02/S02/S01-W2");

  // S02 is loaded now: the node itself goes there, as its last child.
  ASSERT_NO_FATAL_FAILURE(moveTo("S01-W1", "S02"));
  TOVTreeNode* moved = At("ALL/REGION01/S01/S01-W1");
  EXPECT_EQ(picker->MoveNode(*warehouses, kWarehouseToken, true), 0);
  // The comparison is by pointer: the node is moved and not made anew. It lands last, whereas
  // AddNode puts a new node first.
  EXPECT_EQ(At("ALL/REGION02/S02")->GetLastChild(), moved);
  EXPECT_EQ(FocusedPath(), "ALL/REGION02/S02/S01-W1");
  EXPECT_EQ(picker->MoveNode(*warehouses, QStringLiteral("BOItem.Id"), true), -1);
}

TEST_F(TreeViewPickerTest, ExpandToOpensExactlyTheAncestorsOfAnObjectNotLoadedYet) {
  picker->Open();
  ASSERT_EQ(Paths(*picker), QStringList({"ALL"}));
  const int32_t warehouse = IdOf("BOWarehouse", "S03-W2");
  picker->ExpandTo(kWarehouseToken, warehouse);
  // The path is worked out from the records, since at the start the tree held nothing but ALL.
  // Branches beside the path, such as S01, stay closed.
  EXPECT_EQ(ExpandedPaths(*picker), QStringList({"ALL", "ALL/REGION01", "ALL/REGION01/S03"}));
  EXPECT_FALSE(At("ALL/REGION01/S01")->Expanded());
  picker->SetFocused(kWarehouseToken, warehouse);
  EXPECT_EQ(FocusedPath(), "ALL/REGION01/S03/S03-W2");

  // A key no object has changes nothing: focus and multi-selection stay.
  picker->SetMultiSelect(true);
  // Two warehouses are now selected, the focused S03-W2 and this one, so a lost selection would
  // show in the count below.
  picker->Tree().AddSelectedNode(At("ALL/REGION01/S03/S03-W1"));
  const QStringList before = Paths(*picker);
  picker->ExpandTo(kWarehouseToken, 999999);
  picker->SetFocused(kWarehouseToken, 999999);
  EXPECT_EQ(Paths(*picker), before);
  EXPECT_EQ(FocusedPath(), "ALL/REGION01/S03/S03-W2");
  EXPECT_EQ(picker->GetSelectedCount(), 2);
  picker->CollapseNode(kSiteToken, IdOf("BOSite", "S03"));
  EXPECT_FALSE(At("ALL/REGION01/S03")->Expanded());
  picker->ExpandNode(kSiteToken, IdOf("BOSite", "S03"));
  EXPECT_TRUE(At("ALL/REGION01/S03")->Expanded());
}

TEST_F(TreeViewPickerTest, RefreshFocusesTheSameObjectAgainDeepInAnOnDemandTree) {
  picker->Open();
  Expand({"ALL", "ALL/REGION01", "ALL/REGION01/S01", "ALL/REGION02", "ALL/REGION02/S02"});
  picker->SetFocused(kWarehouseToken, IdOf("BOWarehouse", "S02-W1"));
  int selectionChanges = 0;
  picker->OnSelectionChanged = [&](TObject*) { ++selectionChanges; };
  picker->Refresh();
  EXPECT_TRUE(picker->Active());
  EXPECT_EQ(FocusedPath(), "ALL/REGION02/S02/S02-W1");
  // REGION01 and S01 were open before the refresh and are not reopened; the tree returns with the
  // ancestors of the focused object alone.
  EXPECT_EQ(ExpandedPaths(*picker), QStringList({"ALL", "ALL/REGION02", "ALL/REGION02/S02"}));
  // The number of notifications during a refresh is left open; at least one has to arrive.
  EXPECT_GE(selectionChanges, 1);
}

TEST_F(TreeViewPickerTest, ActivationNeedsAStructureAndASwapToNoneLeavesThePickerClosed) {
  TOVTreeViewPicker bare(nullptr);
  // Closing a picker that was never opened must do nothing, even without a structure.
  bare.Close();
  try {
    bare.Open();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "NO Structure Assigned to the TreeViewPicker");
  }
  // The failed Open must not leave the picker marked as active.
  EXPECT_FALSE(bare.Active());

  picker->Open();
  Expand({"ALL"});
  picker->SetPickerStructure(nullptr);
  EXPECT_FALSE(picker->Active());
  EXPECT_EQ(picker->Tree().Items()->Count(), 0);
  // Losing its structure closed the picker, so getting one back does not open it again. The swap
  // further down differs because the picker is open at that moment.
  picker->SetPickerStructure(&levels->structure);
  EXPECT_FALSE(picker->Active());

  // Swapped while open, the picker opens again with the new levels.
  TDemoTreeStructure flat;
  flat.Level("1", "0", kSiteToken, *sites, {});
  picker->Open();
  picker->SetPickerStructure(&flat.structure);
  EXPECT_TRUE(picker->Active());
  EXPECT_EQ(Paths(*picker), QStringList({"S01", "S02", "S03", "S04"}));
  // The flat structure is local to this test while the picker belongs to the fixture, so the
  // picker is moved off it before it is destroyed.
  picker->SetPickerStructure(&levels->structure);
}

TEST_F(TreeViewPickerTest, AnExceptionInsideANodeOperationAnswersMinusTwoAndChangesNothing) {
  picker->Open();
  Expand({"ALL"});
  const QStringList before = Paths(*picker);
  TTestDataSet foreign;
  // The data set has none of the fields the levels need, so reading a key from it raises an
  // exception inside the operation.
  foreign.columns = {{"other", ftInteger}};
  foreign.AddRow({1});
  foreign.Open();
  const int32_t region01 = IdOf("BOSiteGroup", "REGION01");
  picker->OnFilterDataset = [](TObject*, TDataSet*, TOVNodeInfo* info, const OleVariant&, bool&) {
    // The filter throws just when it is given a node's info, which happens here as REGION01's
    // children are loaded.
    if (info) throw Exception(QStringLiteral("refused by the server"));
  };
  EXPECT_EQ(picker->LoadNode(true, kGroupToken, region01), -2);
  // The failed load leaves the node marked as not loaded, and that is what lets the later LoadNode
  // succeed.
  EXPECT_FALSE(TOVTreeViewPicker::NodeInfo(At("ALL/REGION01"))->Loaded);
  picker->OnFilterDataset = nullptr;
  EXPECT_EQ(picker->AddNode(foreign, kWarehouseToken, true), -2);
  EXPECT_EQ(picker->MoveNode(foreign, kSiteToken, true), -2);
  EXPECT_EQ(picker->ModifyNode(foreign, kGroupToken), -2);
  EXPECT_EQ(Paths(*picker), before);
  EXPECT_EQ(picker->LoadNode(false, kGroupToken, region01), 0);
  EXPECT_EQ(Paths(*picker), QStringList({"ALL", "ALL/REGION01", "ALL/REGION01/REGION01-EAST", "ALL/REGION01/S01", "ALL/REGION01/S03",
                                         "ALL/REGION02"}));
  // An unknown key is no exception: it gives -1, not -2.
  EXPECT_EQ(picker->LoadNode(false, kGroupToken, 999999), -1);
}

TEST_F(TreeViewPickerTest, OperationsAndClicksArrivingWhileANodeLoadsLeaveTheTreeWholeAndLoadItOnce) {
  // The window has to be really on screen so that the posted click can hit a row.
  picker->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
  picker->Open();
  Expand({"ALL"});
  const int32_t region01 = IdOf("BOSiteGroup", "REGION01");
  int loads = 0;
  // Set after the first expansion, so it counts the loads of this scenario alone.
  picker->BeforeNodeLoad = [&](TObject*) { ++loads; };
  QStringList events;
  picker->OnClick = [&](TObject*) { events << "click"; };
  picker->AfterClose = [&](TObject*) { events << "closed"; };
  sites->Open();
  ASSERT_TRUE(sites->Locate(QStringLiteral("code"), QStringLiteral("S03"), {}));
  std::vector<int> results;
  bool ran = false;
  // Arrives from the messages pumped after the first record read.
  QTimer::singleShot(0, picker.get(), [&] {
    // Proves below that the timer fired within the expansion; otherwise the checks after it would
    // mean nothing.
    ran = true;
    EXPECT_TRUE(picker->Loading());
    // While a load runs the picker refuses each of these four operations with -2 instead of
    // changing the nodes being filled.
    results = {picker->DeleteNode(kGroupToken, region01), picker->AddNode(*sites, kSiteToken, true),
               picker->MoveNode(*sites, kSiteToken, true), picker->LoadNode(true, kGroupToken, region01)};
    // Neither expanding the node being loaded nor expanding another one may start a second load.
    At("ALL/REGION01")->Expand(false);
    At("ALL/REGION02")->Expand(false);
    picker->ExpandTo(kWarehouseToken, IdOf("BOWarehouse", "S02-W1"));
    // A click on another node's row.
    const QRect row = picker->Tree().ItemRect(At("ALL/REGION02")->ItemId(), true);
    QWidget* viewport = picker->Tree().viewport();
    // The events are posted and not sent, so they wait in the queue like real input; Qt takes
    // ownership of them.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(viewport, new QMouseEvent(type, row.center(), viewport->mapToGlobal(row.center()),
                                                            Qt::LeftButton, Qt::LeftButton, {}));
    // The close is remembered and carried out later, because closing now would free the nodes that
    // the load still works on.
    picker->Close();
  });
  // The load runs inside this call, so the timer's work is over when it returns.
  At("ALL/REGION01")->Expand(false);
  ASSERT_TRUE(ran);
  EXPECT_EQ(results, std::vector<int>({-2, -2, -2, -2}));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(Paths(*picker), QStringList({"ALL", "ALL/REGION01", "ALL/REGION01/REGION01-EAST", "ALL/REGION01/S01", "ALL/REGION01/S03",
                                         "ALL/REGION02"}));
  EXPECT_FALSE(TOVTreeViewPicker::NodeInfo(At("ALL/REGION02"))->Loaded);
  EXPECT_TRUE(picker->Active()) << "the close waits for the load's end";

  // Processing the queue delivers the waiting click and then the postponed close, in that order.
  QApplication::processEvents();
  EXPECT_EQ(events, QStringList({"click", "closed"}));
  EXPECT_FALSE(picker->Active());
  // The refused requests must leave nothing behind: opened again, the picker loads REGION02
  // normally.
  picker->Open();
  Expand({"ALL", "ALL/REGION02"});
  EXPECT_TRUE(At("ALL/REGION02/S02"));
}

TEST_F(TreeViewPickerTest, TheQuestionsAnswerTheFocusedNodeAndTheSelectedOnes) {
  picker->Open();
  // With nothing focused the key is an empty string, not a null variant.
  EXPECT_EQ(picker->GetFocusedKeyFieldValue(), OleVariant(QString()));
  EXPECT_EQ(picker->GetFocusedToken(), "");
  EXPECT_EQ(picker->GetFocusedKeyFieldName(), "");
  EXPECT_EQ(picker->GetFocusedNodeDatasource(), nullptr);
  EXPECT_EQ(picker->GetSelectedCount(), 0);

  Expand({"ALL", "ALL/REGION01"});
  picker->SetMultiSelect(true);
  EXPECT_TRUE(picker->Tree().MultiSelect());
  TOVTreeNode* s01 = At("ALL/REGION01/S01");
  TOVTreeNode* s03 = At("ALL/REGION01/S03");
  picker->Tree().AddSelectedNode(s01);
  // In multi-select mode this moves the focus to S03 and keeps S01 selected, so the questions
  // about focus and selection have different answers.
  picker->Tree().SetSelection(s03);
  EXPECT_EQ(picker->GetFocusedKeyFieldName(), "id");
  EXPECT_EQ(picker->GetFocusedKeyFieldValue(), OleVariant(IdOf("BOSite", "S03")));
  EXPECT_EQ(picker->GetFocusedToken(), kSiteToken);
  // Position 1 in the structure is the site level.
  EXPECT_EQ(picker->GetFocusedNodeDatasource(), levels->structure.Structure().GetPickerLevel(1)->Datasource);
  ASSERT_EQ(picker->GetSelectedCount(), 2);
  EXPECT_EQ(picker->GetSelectedKeyFieldValue(0), OleVariant(IdOf("BOSite", "S01")));
  EXPECT_EQ(picker->GetSelectedKeyFieldValue(1), OleVariant(IdOf("BOSite", "S03")));
  EXPECT_EQ(picker->GetSelectedToken(1), kSiteToken);
  EXPECT_EQ(picker->GetSelectedKeyFieldName(0), "id");
  EXPECT_EQ(picker->GetSelectedNodeDatasource(0), picker->GetFocusedNodeDatasource());
  EXPECT_EQ(picker->GetTokenNode(At("ALL")), kGroupToken);
  EXPECT_EQ(picker->GetKeyFieldValueNode(nullptr), OleVariant(QString()));
  picker->ClearSelections();
  // Clearing does not empty the selection: one node remains selected.
  EXPECT_EQ(picker->GetSelectedCount(), 1);
}

TEST_F(TreeViewPickerTest, TheTreesEventsReachTheAppletWithThePickerAsSender) {
  picker->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
  picker->Open();
  QStringList events;
  auto note = [&](const char* name, TObject* sender, TOVTreeNode* node = nullptr) {
    // The tree raises these events itself, so the check is that the picker puts itself in as the
    // sender.
    EXPECT_EQ(sender, picker.get()) << name;
    events << QString::fromLatin1(name) + (node ? u' ' + node->Text() : QString());
  };
  picker->OnExpanded = [&](TObject* sender, TOVTreeNode* node) { note("expanded", sender, node); };
  picker->OnCollapsed = [&](TObject* sender, TOVTreeNode* node) { note("collapsed", sender, node); };
  picker->OnChange = [&](TObject* sender, TOVTreeNode* node) { note("change", sender, node); };
  picker->OnClick = [&](TObject* sender) { note("click", sender); };
  picker->OnDblClick = [&](TObject* sender) { note("double click", sender); };
  picker->OnKeyDown = [&](TObject* sender, uint16_t&, TShiftState) { note("key", sender); };
  picker->OnDeletion = [&](TObject* sender, TOVTreeNode* node) { note("deletion", sender, node); };

  TOVTreeNode* all = At("ALL");
  all->Expand(false);
  // The flag in the node's info has to follow the tree in both directions.
  EXPECT_TRUE(TOVTreeViewPicker::NodeInfo(all)->Expanded);
  all->Collapse(false);
  EXPECT_FALSE(TOVTreeViewPicker::NodeInfo(all)->Expanded);
  EXPECT_EQ(events, QStringList({"expanded ALL", "collapsed ALL"}));

  events.clear();
  // The middle of the row's text is used so that the click selects the node instead of hitting its
  // expand button.
  const QPoint at = picker->Tree().ItemRect(all->ItemId(), true).center();
  QTest::mouseClick(picker->Tree().viewport(), Qt::LeftButton, {}, at);
  QTest::keyClick(&picker->Tree(), Qt::Key_A);
  // The focus change is reported before the click that caused it.
  EXPECT_EQ(events, QStringList({"change ALL", "click", "key"}));
  events.clear();
  QTest::mouseDClick(picker->Tree().viewport(), Qt::LeftButton, {}, at);
  // A simulated double click also sends ordinary presses and releases, so the list is searched and
  // not compared whole.
  EXPECT_TRUE(events.contains("double click"));

  events.clear();
  EXPECT_EQ(picker->DeleteNode(kGroupToken, IdOf("BOSiteGroup", "REGION01")), 0);
  EXPECT_TRUE(events.contains("deletion REGION01"));
}

TEST_F(TreeViewPickerTest, TheAppletsMenuFollowsTheTreesOwnItemsAfterASeparator) {
  TOVTreeView& tree = picker->Tree();
  auto* menu = new TPopupMenu(nullptr);
  // The item is owned by the menu, so deleting the menu further down destroys it too.
  auto* item = new TMenuItem(menu);
  item->SetCaption(QStringLiteral("Open site"));
  menu->Items()->Add(item);
  picker->SetPopupMenu(menu);
  EXPECT_EQ(picker->PopupMenu(), menu);
  TMenuItem* items = tree.DefaultPopupMenu()->Items();
  // Five items are the tree's own, the separator included, and the applet's single item comes last
  // at index 5.
  ASSERT_EQ(items->Count(), 6);
  EXPECT_EQ(items->Items(5), item);
  EXPECT_TRUE(tree.SeparatorItem()->Visible());
  EXPECT_TRUE(tree.ExpandAllItem()->Visible());
  // Switching the default items off hides them but does not remove them, so they can be switched
  // on again.
  picker->SetDefaultPopupMenuEnabled(false);
  EXPECT_FALSE(tree.ExpandAllItem()->Visible());
  EXPECT_FALSE(tree.CollapseNodeItem()->Visible());
  picker->SetDefaultPopupMenuEnabled(true);

  picker->Open();
  tree.ExpandAllItem()->Click();
  EXPECT_TRUE(At("ALL/REGION02/S02/S02-W1"));
  // Deleting the menu from outside must clear the picker's pointer and take the applet's item out
  // of the tree's menu, which leaves the five own items.
  delete menu;
  EXPECT_EQ(picker->PopupMenu(), nullptr);
  EXPECT_EQ(items->Count(), 5);
}

}  // namespace

// Free (and an owner's Free) destroys the picker's components before its
// destructor: the loaded nodes go first, and the applet hears nothing.
TEST_F(TreeViewPickerTest, FreeingAnOpenPickerOrItsOwnerReleasesTheNodesFirst) {
  // Counts change and deletion events together over both ways of freeing.
  int heard = 0;
  for (bool byOwner : {false, true}) {
    SCOPED_TRACE(byOwner ? "owner freed" : "picker freed");
    auto* owner = new TComponent(nullptr);
    auto* made = new TOVTreeViewPicker(owner);
    made->SetLoadOnDemand(true);
    // The handler says that each node has children, so the node expanded below can be expanded
    // without a count from the data.
    made->OnGetHasChildren = [](TObject*, TOVPickerLevel*, TOVNodeInfo*, const OleVariant&, const OleVariant&,
                                bool& has) { has = true; };
    made->SetPickerStructure(&levels->structure);
    made->Open();
    TOVTreeNode* all = made->FindNodeByKey(kGroupToken, made->GetKeyFieldValueNode(made->GetTreeNodes()->GetFirstNode()));
    ASSERT_TRUE(all);
    all->Expand(false);
    // Makes sure that child nodes are really loaded, so that there is something to release.
    ASSERT_GT(made->GetTreeNodes()->Count(), 1);
    // The handlers are attached after the loading, so an event counted here can come from the
    // freeing alone.
    made->OnChange = [&](TObject*, TOVTreeNode*) { ++heard; };
    made->OnDeletion = [&](TObject*, TOVTreeNode*) { ++heard; };
    if (byOwner)
      owner->Free();
    else {
      // The picker goes before its owner, which must have dropped it from its components by then
      // or it would be freed twice.
      made->Free();
      owner->Free();
    }
  }
  EXPECT_EQ(heard, 0);
}

// The resource selector in a test host over the small demo database: its
// twelve views, modes, filter, context, node operations, steering and dragging.

#include <gtest/gtest.h>

#include "controls/OVComboBox_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVResourcePicker_DM.h"
#include "plugins/core/OVResourcePicker_FRM.h"
#include "tests/plugins/ItemSelectorFixture.h"

namespace {

using TPage = TOVResourcePicker::TPage;

// Tests drive the selector through picker and look inside it through resources. OpenResources sets
// both, and it must run first in every test, because the other helpers use resources without
// checking it.
class ResourceSelectorTest : public ItemSelectorFixture {
 protected:
  void TearDown() override {
    // A failure early in OpenResources leaves resources null, and then only the base class cleans
    // up. Otherwise the selector is closed before the host that holds it goes.
    if (resources) Close(resources);
    ItemSelectorFixture::TearDown();
  }
  // The host with the resource selector in its panel; the host follows the selector.
  void OpenResources() {
    // The host has to exist before its VerbGUID can be set, and the GUID has to be set before
    // ExecuteIntoHost, which gets no argument that names the verb.
    OpenHost();
    host->VerbGUID = ResourcePickerVerbGUID;
    const OleVariant made = ExecuteIntoHost();
    picker = QueryTo<IOVPickerAppletForm>(made.ToUnknown().get());
    // A fatal assertion in a helper returns from the helper only. This is why the tests wrap the
    // call in ASSERT_NO_FATAL_FAILURE; without it they would go on with null pointers.
    ASSERT_TRUE(picker);
    for (QObject* child : host->SelectorPanel->children())
      if (auto* form = dynamic_cast<TOVResourcePicker*>(child)) resources = form;
    ASSERT_TRUE(resources) << "the selector is not in the host's panel";
    // Set before the host is connected to the selector, so whatever the connection sets off
    // already finds the flag true.
    resources->Constructed = true;
    // Makes the selector the master of the host, so its context changes arrive in host->Told. The
    // steering test adds the opposite link, with the host as master.
    ASSERT_EQ(host->GetDetailInterface()->SetMaster(OleVariant(Identity(resources)), false), S_OK);
    QCoreApplication::processEvents();
  }
  // The tree is looked up on each call. After a view change that switches the page, Shown() is a
  // different tree, so a reference must not be kept across such a change.
  TOVTreeViewPicker& Shown() const { return resources->Tree(resources->ShownPage()); }
  TOVTreeViewPicker& Tree(TPage page) const { return resources->Tree(page); }
  TOVTreeNode* ExpandPath(const QString& path) { return ExpandNodePath(Shown(), path); }
  QStringList Sorted(QStringList list) const {
    list.sort();
    return list;
  }
  // Gives an empty list when nothing was told, so a test that clears Told first cannot pass on an
  // older notification.
  QStringList LastTold() const { return host->Told.empty() ? QStringList() : host->Told.back().Entries; }
  // The id of the object of the class with that code.
  int32_t IdOf(const char* className, const char* code) {
    // Reads in the selector's own transaction, so it sees the same data as the trees. A code that
    // matches nothing gives -1 rather than a failure here, and the mismatch then shows in the
    // caller's comparison.
    TOVTable table(resources);
    table.SetTableName(QString::fromLatin1(className));
    table.SetTransaction(resources->GetTopBRTriggerTransaction().get());
    AddOVFilter(table, QStringLiteral("code"), ovapicoEqual, QString::fromLatin1(code));
    table.Open();
    return table.IsEmpty() ? -1 : table.GetRecordID();
  }
  // The ids of the transport resources whose field names the warehouse.
  QStringList TransportCodes(const char* field, const char* warehouse) {
    TOVTable table(resources);
    table.SetTableName(QStringLiteral("BOTransportResource"));
    table.SetTransaction(resources->GetTopBRTriggerTransaction().get());
    // The field has to be added before Open because the loop below reads it by name. IdOf needs no
    // such line, as it reads only the record ID.
    table.AddFieldByName(QStringLiteral("code"));
    // The link field holds a record ID, so the warehouse's code is first turned into one. An
    // unknown warehouse filters on -1.
    AddOVFilter(table, QString::fromLatin1(field), ovapicoEqual, IdOf("BOWarehouse", warehouse));
    table.Open();
    QStringList codes;
    for (table.First(); !table.Eof(); table.Next()) codes << table.FieldByName(QStringLiteral("code"))->AsString();
    return Sorted(codes);
  }

  TOVResourcePicker* resources = nullptr;
};

TEST_F(ResourceSelectorTest, TheVerbPutsTheSelectorIntoTheHostsPanelOnTheProductionPage) {
  ASSERT_NO_FATAL_FAILURE(OpenResources());
  EXPECT_EQ(resources->parentWidget(), host->SelectorPanel);
  EXPECT_EQ(resources->ClassImages->Count(), 10);
  EXPECT_EQ(resources->ShownPage(), TOVResourcePicker::ProductionPage);
  EXPECT_EQ(picker->Get_SelectedView(), 0);
  EXPECT_FALSE(resources->FilterPanel->Shrinked());
  EXPECT_FALSE(resources->ApplyButton->isEnabled());
  EXPECT_FALSE(resources->ClearButton->isEnabled());
  EXPECT_EQ(picker->Get_MultiSelect(), OleFalse);
  EXPECT_EQ(picker->Get_DragEnabled(), OleFalse);
  // Four entries in each of the three lists give the view numbers 0 to 11: production has 0 to 3,
  // storage 4 to 7, transport 8 to 11. View 9, for example, is entry 1 of the third list (2 * 4 +
  // 1).
  for (const auto& parts : resources->PageParts) {
    EXPECT_TRUE(parts.Tree->Active());
    EXPECT_EQ(parts.Views->ItemIndex(), 0);
    EXPECT_EQ(parts.Views->count(), 4);
  }
}

// Each view: its top level, one branch and what the branch's last node holds.
TEST_F(ResourceSelectorTest, EachViewShowsItsLevels) {
  ASSERT_NO_FATAL_FAILURE(OpenResources());
  const QStringList groups = {"ASSEMBLY", "MACHINING", "PACKING", "STORAGE", "TRANSPORT"};
  const QStringList sites = {"S01", "S02", "S03", "S04"};
  const QStringList sitesOfS01 = {"S01-R01", "S01-R02", "S01-R03"};
  const QStringList fromTo = {"From", "To"};
  // A branch is a path of node texts from the top level down, separated by slashes. The children
  // are those of its last node, and the top level is checked again in each row.
  struct TCase {
    int view;
    QStringList top;
    const char* branch;
    QStringList children;
  };
  const TCase cases[] = {
      {0, {"ALL", "S04"}, "ALL/REGION01/S01", sitesOfS01},
      {1, sites, "S02", {"S02-R01", "S02-R02", "S02-R03"}},
      // The site group holds its site and a cell of its own (which holds S01-R02).
      {2, groups, "ASSEMBLY/S01-ASSEMBLY", {"S01", "S01-ASSEMBLY-CELL"}},
      {2, groups, "MACHINING/S02-MACHINING/S02", {"S02-R02"}},
      {3, groups, "PACKING/S03-PACKING", {"S03-R03"}},
      {4, {"ALL", "S04"}, "ALL/REGION01/S01/S01-W1", {"NOPROFILE-STORE", "S01-W1-STORE"}},
      {5, sites, "S01/S01-W2", {"S01-W2-STORE"}},
      // The group spans two sites; a group of its own below it holds the third site's stores.
      {6, groups, "STORAGE", {"S01", "S02", "S03-STORAGE"}},
      {6, groups, "STORAGE/S02/S02-W1", {"S02-W1-STORE"}},
      {7, groups, "STORAGE/S03-STORAGE", {"S03-W1-STORE", "S03-W2-STORE"}},
      {8, {"ALL", "S04"}, "ALL/REGION01/S01/S01-W1", fromTo},
      {9, sites, "S02/S02-W1", fromTo},
      {10, {"RAIL", "ROAD"}, "RAIL", {"S01-S03-RAIL", "S02-S01-RAIL"}},
      {11, groups, "TRANSPORT", {"S01-S02-ROAD", "S02-S03-ROAD", "S03-S01-ROAD", "TRANSPORT-RAIL"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.view);
    SCOPED_TRACE(c.branch);
    picker->Set_SelectedView(c.view);
    // Stops here if the view was not taken, as the comparisons below would otherwise run against
    // another tree.
    ASSERT_EQ(picker->Get_SelectedView(), c.view);
    // A null node stands for the top level. Both sides are sorted, so the order of the nodes in
    // the tree is not tested.
    EXPECT_EQ(Sorted(::ChildrenOf(Shown(), nullptr)), Sorted(c.top));
    TOVTreeNode* node = ExpandPath(QString::fromLatin1(c.branch));
    // Needed before the next call: with a null node ChildrenOf would return the top level instead
    // of the branch.
    ASSERT_TRUE(node);
    EXPECT_EQ(Sorted(::ChildrenOf(Shown(), node)), Sorted(c.children));
  }
  // Under a warehouse, "From" lists the transport resources leaving it, "To" those arriving.
  for (const char* path : {"S01/S01-W1", "S02/S02-W1", "S03/S03-W1"}) {
    SCOPED_TRACE(path);
    picker->Set_SelectedView(9);
    // Drops the site and the slash, four characters: "S01/S01-W1" becomes "S01-W1". The array is
    // kept in a variable because constData() points into it.
    const QByteArray warehouse = QByteArray(path).mid(4);
    TOVTreeNode* from = ExpandPath(QString::fromLatin1(path) + QStringLiteral("/From"));
    EXPECT_EQ(Sorted(::ChildrenOf(Shown(), from)), TransportCodes("fromWarehouseP", warehouse.constData()));
    TOVTreeNode* to = ExpandPath(QString::fromLatin1(path) + QStringLiteral("/To"));
    EXPECT_EQ(Sorted(::ChildrenOf(Shown(), to)), TransportCodes("toWarehouseP", warehouse.constData()));
    // Two empty lists would compare equal above, so this makes sure that at least one resource
    // leaves each of these warehouses.
    EXPECT_FALSE(TransportCodes("fromWarehouseP", warehouse.constData()).isEmpty());
  }
}

TEST_F(ResourceSelectorTest, AModeShowsItsTabsAndPage) {
  ASSERT_NO_FATAL_FAILURE(OpenResources());
  // The tabs stand in page order: production, storage, transport.
  struct TCase {
    const char* mode;
    std::array<bool, 3> tabs;
    TPage shown;
    int firstView;
  };
  // The rows run on one selector, each starting from the mode before it. The unknown mode comes
  // right after the transport mode, so its row shows that such a name brings back all tabs and
  // view 0 instead of leaving the previous mode in place.
  const TCase cases[] = {
      {"RP_Mode_CapacityOnly", {false, true, true}, TOVResourcePicker::StoragePage, 4},
      {"RP_Mode_ProductionOnly", {false, false, false}, TOVResourcePicker::ProductionPage, 0},
      {"RP_Mode_StorageOnly", {false, false, false}, TOVResourcePicker::StoragePage, 4},
      {"RP_Mode_TransportOnly", {false, false, false}, TOVResourcePicker::TransportPage, 8},
      {"No such mode", {true, true, true}, TOVResourcePicker::ProductionPage, 0},
      {"RP_Mode_AllResources", {true, true, true}, TOVResourcePicker::ProductionPage, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.mode);
    // Cleared for each row, so that the told view number must come from this AddView.
    host->Told.clear();
    picker->AddView(QString::fromLatin1(c.mode));
    for (int p = 0; p < 3; ++p) EXPECT_EQ(resources->PageParts[size_t(p)].Sheet->TabVisible(), c.tabs[size_t(p)]) << p;
    EXPECT_EQ(resources->ShownPage(), c.shown);
    EXPECT_EQ(picker->Get_SelectedView(), c.firstView);
    EXPECT_TRUE(LastTold().contains(QStringLiteral("SelectedView=%1").arg(c.firstView)));
  }
  // The capacity mode hides the production tab only, so views of both remaining pages can still be
  // chosen: 6 is a storage view, 9 a transport view.
  picker->AddView(QStringLiteral("RP_Mode_CapacityOnly"));
  picker->Set_SelectedView(6);
  EXPECT_EQ(picker->Get_SelectedView(), 6);
  picker->Set_SelectedView(9);
  EXPECT_EQ(picker->Get_SelectedView(), 9);
}

TEST_F(ResourceSelectorTest, SetSelectedViewTakesTwelveNumbersAndSkipsTheShownProductionEntry) {
  ASSERT_NO_FATAL_FAILURE(OpenResources());
  struct TCase {
    int before;  // set first
    int number;
    bool rebuilt;  // a view change ran and was told
    int after;
  };
  // The row order matters. In the row from 8 to 1 the production list still stands on entry 1 from
  // the rows before, because choosing view 8 does not move it, so the call changes nothing and the
  // transport page stays. The numbers 12 and -1 lie just outside the range 0 to 11.
  const TCase cases[] = {
      {5, 5, true, 5},    // a storage view runs again even when selected
      {1, 1, false, 1},   // the production list already shows entry 1
      {1, 8, true, 8},
      {8, 1, false, 8},   // whichever page is shown
      {3, 12, false, 3},
      {3, -1, false, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.number);
    picker->Set_SelectedView(c.before);
    // Cleared after the starting view is set, so that only the second call can count as a rebuild.
    host->Told.clear();
    picker->Set_SelectedView(c.number);
    EXPECT_EQ(!host->Told.empty(), c.rebuilt);
    EXPECT_EQ(picker->Get_SelectedView(), c.after);
  }
  // Escape in a view list is swallowed.
  uint16_t key = VK_ESCAPE;
  // The handler gets the key by reference and sets it to 0, the VCL way of marking a key as
  // handled.
  resources->PageParts[0].Views->OnKeyDown(resources->PageParts[0].Views, key, {});
  EXPECT_EQ(key, 0);
}

TEST_F(ResourceSelectorTest, TheAppliedTextIsTrimmedAndComparedIgnoringCase) {
  ASSERT_NO_FATAL_FAILURE(OpenResources());
  struct TCase {
    const char* typed;
    bool apply;
    bool clear;
  };
  resources->ResourceEdit->SetText(QStringLiteral("  s01-r0* "));
  ASSERT_TRUE(resources->ApplyButton->isEnabled());
  resources->ApplyButton->Click();
  EXPECT_EQ(resources->AppliedText, QStringLiteral("s01-r0*"));
  // Each text is compared with the applied "s01-r0*". "S01-R0*" differs only in case, so there is
  // nothing to apply. The empty text differs, so Apply is enabled to take the filter away, while
  // Clear is disabled because the box holds nothing.
  const TCase cases[] = {{"  s01-r0* ", false, true}, {"S01-R0*", false, true}, {" S01-R0* ", false, true},
                         {"S01-R1", true, true},       {"", true, false}};
  // The loop never clicks Apply, so the applied text stays the same for all rows.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    resources->ResourceEdit->SetText(QString::fromLatin1(c.typed));
    EXPECT_EQ(resources->ApplyButton->isEnabled(), c.apply);
    EXPECT_EQ(resources->ClearButton->isEnabled(), c.clear);
  }
  resources->ResourceEdit->SetText(QStringLiteral("x"));
  // Clear empties the edit box only; the applied text stays in force until Apply is clicked.
  resources->ClearButton->Click();
  EXPECT_EQ(resources->ResourceEdit->Text(), QString());
  EXPECT_EQ(resources->AppliedText, QStringLiteral("s01-r0*"));
}

TEST_F(ResourceSelectorTest, TheCodeFilterNarrowsTheResourceLevelsButNotTheTransportTable) {
  ASSERT_NO_FATAL_FAILURE(OpenResources());
  struct TCase {
    const char* pattern;
    int view;
    const char* branch;
    QStringList children;
  };
  // A star matches any run of characters and a question mark exactly one, so "S01-S0?-*" takes
  // S01-S02-ROAD and S01-S03-RAIL but not S02-S03-ROAD. A site or warehouse whose resources are
  // all filtered out keeps its node and is merely empty. The ROAD row keeps all three codes under
  // a pattern that matches just one of them.
  const TCase cases[] = {
      {"s01-*", 1, "S01", {"S01-R01", "S01-R02", "S01-R03"}},
      {"s01-*", 1, "S02", {}},
      {"*-W1-STORE", 5, "S01/S01-W1", {"S01-W1-STORE"}},
      {"*-W1-STORE", 5, "S01/S01-W2", {}},
      {"S01-S0?-*", 9, "S01/S01-W1/From", {"S01-S02-ROAD", "S01-S03-RAIL"}},
      {"S01-S0?-*", 9, "S01/S01-W1/To", {}},
      {"S01-S0?-*", 10, "ROAD", {"S01-S02-ROAD", "S02-S03-ROAD", "S03-S01-ROAD"}},
      {"", 5, "S02/S02-W1", {"S02-W1-STORE"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    SCOPED_TRACE(c.branch);
    resources->ResourceEdit->SetText(QString::fromLatin1(c.pattern));
    // Neighbouring rows may share a pattern. For the second of them the text is already applied,
    // so the button is disabled and there is nothing to click.
    if (resources->ApplyButton->isEnabled()) resources->ApplyButton->Click();
    picker->Set_SelectedView(c.view);
    TOVTreeNode* node = ExpandPath(QString::fromLatin1(c.branch));
    // Some rows expect no children, so a missing node has to be told apart from an empty one.
    ASSERT_TRUE(node);
    EXPECT_EQ(Sorted(::ChildrenOf(Shown(), node)), Sorted(c.children));
  }
}

TEST_F(ResourceSelectorTest, TheContextHoldsTheSelectionTheViewAndTheCount) {
  ASSERT_NO_FATAL_FAILURE(OpenResources());
  picker->Set_SelectedView(1);
  // Looks among the nodes already in the tree first and expands the path only if the resource is
  // not there yet.
  TOVTreeNode* resource = ::NodeAt(Shown(), QStringLiteral("S01/S01-R02"));
  if (!resource) resource = ExpandPath(QStringLiteral("S01/S01-R02"));
  ASSERT_TRUE(resource);
  host->Told.clear();
  ASSERT_NO_FATAL_FAILURE(ClickNode(Shown(), resource));
  const int32_t id = IdOf("BOProductionResource", "S01-R02");
  // The whole list is compared, so the order counts too: the selected node, then the view, then
  // the count.
  EXPECT_EQ(LastTold(), QStringList({QStringLiteral("BOProductionResource.Id=%1").arg(id),
                                     QStringLiteral("SelectedView=1"), QStringLiteral("SelectedCount=1")}));
  EXPECT_EQ(picker->Get_SelectedCount(), 1);
  // The details read the selected resource's record.
  EXPECT_EQ(resources->DataModule->ProductionRscTable->FieldByName(QStringLiteral("id"))->AsInteger(), id);
  // Another page: its tree's selection, none yet.
  picker->Set_SelectedView(7);
  EXPECT_EQ(LastTold(), QStringList({QStringLiteral("SelectedView=7"), QStringLiteral("SelectedCount=0")}));
  EXPECT_EQ(picker->Get_SelectedCount(), 0);
  // "LocateNode" shows the storage page, expands and focuses the store.
  const int32_t store = IdOf("BOStorageResource", "S02-W2-STORE");
  // View 5 files stores under site and warehouse, so the tree has to open two levels before the
  // store can take the focus.
  picker->Set_SelectedView(5);
  picker->LocateNode(QStringLiteral("BOStorageResource.Id"), store);
  EXPECT_EQ(Shown().GetFocusedToken(), QStringLiteral("BOStorageResource.Id"));
  EXPECT_EQ(Shown().GetFocusedKeyFieldValue().ToInteger(), store);
}

TEST_F(ResourceSelectorTest, NodeOperationsGoToTheTreeOfTheirToken) {
  ASSERT_NO_FATAL_FAILURE(OpenResources());
  // A transport resource: the Transportation page, through the "To" table.
  picker->Set_SelectedView(9);
  ASSERT_TRUE(ExpandPath(QStringLiteral("S02/S02-W1/To")));
  // Leaves the transport page on purpose, so that NodeAdded has to switch back to it from the
  // token alone; the parent token is empty.
  picker->Set_SelectedView(1);
  const int32_t truck = IdOf("BOTransportResource", "S01-S02-ROAD");
  picker->NodeAdded(QString(), 0, QStringLiteral("BOTransportResource.Id"), truck, QString());
  EXPECT_EQ(resources->ShownPage(), TOVResourcePicker::TransportPage);
  // The next two lines read entry 0 of the selection, so it must exist.
  ASSERT_EQ(Shown().GetSelectedCount(), 1);
  EXPECT_EQ(Shown().GetSelectedToken(0), QStringLiteral("BOTransportResource.Id"));
  EXPECT_EQ(Shown().GetSelectedKeyFieldValue(0).ToInteger(), truck);
  // A production resource deleted (hosts name it BOResource.Id) and added again.
  picker->Set_SelectedView(1);
  ASSERT_TRUE(ExpandPath(QStringLiteral("S03")));
  // Only the tree is told about the deletion; the record stays in the database. That is why
  // S03-R01 can come back when the tree is read again after the add.
  const int32_t resource = IdOf("BOProductionResource", "S03-R01");
  picker->NodeDeleted(QStringLiteral("BOResource.Id"), resource);
  EXPECT_FALSE(Shown().FindNodeByKey(QStringLiteral("BOProductionResource.Id"), OleVariant(resource)));
  picker->NodeAdded(QString(), 0, QStringLiteral("BOProductionResource.Id"), resource, QString());
  // The tree is read again after the add.
  EXPECT_TRUE(::ChildrenOf(Shown(), ExpandPath(QStringLiteral("S03"))).contains(QStringLiteral("S03-R01")));
  // Tokens of no tree change nothing.
  picker->NodeAdded(QString(), 0, QStringLiteral("BOSite.Id"), IdOf("BOSite", "S01"), QString());
  picker->NodeDeleted(QStringLiteral("BOWarehouse.Id"), IdOf("BOWarehouse", "S01-W1"));
  EXPECT_EQ(resources->ShownPage(), TOVResourcePicker::ProductionPage);
}

TEST_F(ResourceSelectorTest, TheSteeringContextOfTheHost) {
  ASSERT_NO_FATAL_FAILURE(OpenResources());
  ASSERT_EQ(resources->GetDetailInterface()->SetMaster(OleVariant(Identity(host)), false), S_OK);
  ComPtr<IOVMasterData> steering = host->GetMasterInterface();
  // Each call replaces the whole context and then notifies once, so no entry of an earlier step is
  // seen again. The assertions leave only the lambda, not the test.
  auto steer = [&](std::initializer_list<std::pair<const char*, OleVariant>> entries) {
    ASSERT_EQ(steering->Clear(), S_OK);
    for (const auto& [key, value] : entries) ASSERT_EQ(steering->Add(QString::fromLatin1(key), 0, value), S_OK);
    host->NotifyAllDetails();
  };
  // A list of values, because the same key may be added to the context more than once.
  struct TCase {
    std::vector<bool> values;
    bool multiSelect;
  };
  // "MultiSelect" counts with exactly one value.
  const TCase cases[] = {{{true}, true}, {{false, true}, true}, {{false}, false}, {{true, true}, false}, {{}, false}};
  // The selector is not reset between rows. The two rows with two values end in the mode that the
  // single value before them set: on after {true}, off after {false}. Keep the order when adding
  // rows.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.values.size());
    ASSERT_EQ(steering->Clear(), S_OK);
    for (bool value : c.values) ASSERT_EQ(steering->Add(QStringLiteral("MultiSelect"), 0, OleVariant(value)), S_OK);
    host->NotifyAllDetails();
    EXPECT_EQ(picker->Get_MultiSelect(), c.multiSelect ? OleTrue : OleFalse);
  }
  steer({{"AllowDrag", OleVariant(true)}});
  EXPECT_EQ(picker->Get_DragEnabled(), OleTrue);
  // With dmAutomatic a control starts a drag by itself when the user drags with the mouse. The
  // flag reaches the trees of all three pages, not just the one shown.
  for (const auto& parts : resources->PageParts) EXPECT_EQ(parts.Tree->TreeGetDragMode(), dmAutomatic);
  // A false flag leaves the trees' drag mode.
  steer({{"AllowDrag", OleVariant(false)}});
  EXPECT_EQ(picker->Get_DragEnabled(), OleFalse);
  EXPECT_EQ(Tree(TOVResourcePicker::ProductionPage).TreeGetDragMode(), dmAutomatic);

  // "NodeLocate" expands the production tree down to the record and focuses it.
  const int32_t id = IdOf("BOProductionResource", "S03-R02");
  picker->Set_SelectedView(1);
  // A node address is an array of two elements, the token and then the key value.
  steer({{"NodeLocate", VarArrayOf({OleVariant(QStringLiteral("BOProductionResource.Id")), OleVariant(id)})}});
  EXPECT_EQ(Shown().GetFocusedKeyFieldValue().ToInteger(), id);
  // "NodeDeleted" takes BOResource.Id; a value that is no node address is skipped.
  steer({{"NodeDeleted", OleVariant(int32_t(7))},
         {"NodeDeleted", VarArrayOf({OleVariant(QStringLiteral("BOResource.Id")), OleVariant(id)})}});
  EXPECT_FALSE(Shown().FindNodeByKey(QStringLiteral("BOProductionResource.Id"), OleVariant(id)));
  steer({{"NodeAdded", VarArrayOf({OleVariant(QStringLiteral("BOProductionResource.Id")), OleVariant(id)})}});
  EXPECT_TRUE(Shown().FindNodeByKey(QStringLiteral("BOProductionResource.Id"), OleVariant(id)));
}

TEST_F(ResourceSelectorTest, ADragOutCarriesTheSelectionAndLeavesTheProductionTreeMultiSelecting) {
  ASSERT_NO_FATAL_FAILURE(OpenResources());
  picker->Set_SelectedView(5);
  TOVTreeNode* store = ExpandPath(QStringLiteral("S01/S01-W1/S01-W1-STORE"));
  ASSERT_NO_FATAL_FAILURE(ClickNode(Shown(), store));
  // Has to be off before the drag; otherwise the last check would prove nothing. No step of the
  // test turns it on, so the drag out is what changes it, and it stays on afterwards.
  ASSERT_EQ(picker->Get_MultiSelect(), OleFalse);
  ASSERT_NO_FATAL_FAILURE(ExpectDragOut(Shown(), resources->ClassImages, QStringLiteral("BOStorageResource.Id"),
                                        IdOf("BOStorageResource", "S01-W1-STORE")));
  EXPECT_EQ(picker->Get_MultiSelect(), OleTrue);
}

}  // namespace

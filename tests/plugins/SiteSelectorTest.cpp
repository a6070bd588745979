// The site selector in a test host over the small demo database: its four
// views, context, stored view, view removal, steering and dragging.

#include <gtest/gtest.h>

#include "controls/OVComboBox_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "plugins/core/OVSitePicker_FRM.h"
#include "plugins/core/OVSite_DM.h"
#include "tests/plugins/ItemSelectorFixture.h"

namespace {

// Each test reaches the selector by two ways: picker is its applet interface, sites the form
// itself, for the tree, the view list and the stored properties.
class SiteSelectorTest : public ItemSelectorFixture {
 protected:
  void TearDown() override {
    // Closes the selector while the base class still holds the host. A test that stopped before
    // the form was found leaves sites null, and there is nothing to close.
    if (sites) Close(sites);
    ItemSelectorFixture::TearDown();
  }
  // The host with the site selector in its panel, shown; the host follows the selector.
  void OpenSites() {
    // A second call within one test keeps the host and only makes a new selector in it, which is
    // how a restart is played.
    if (!host) OpenHost();
    host->VerbGUID = SitePickerVerbGUID;
    const OleVariant made = ExecuteIntoHost();
    picker = QueryTo<IOVPickerAppletForm>(made.ToUnknown().get());
    ASSERT_TRUE(picker);
    // Reset before the search, so that a form from an earlier call cannot satisfy the check below.
    // Hidden children are passed over.
    sites = nullptr;
    for (QObject* child : host->SelectorPanel->children())
      if (auto* form = dynamic_cast<TOVSitePicker*>(child); form && !form->isHidden()) sites = form;
    ASSERT_TRUE(sites) << "the selector is not in the host's panel";
    sites->Constructed = true;
    sites->Show();
    // With the selector as its master the host records what it is told in Told, which LastTold
    // reads.
    ASSERT_EQ(host->GetDetailInterface()->SetMaster(OleVariant(Identity(sites)), false), S_OK);
    QCoreApplication::processEvents();
  }
  TOVTreeViewPicker& SiteTree() const { return *sites->SitePicker; }
  TOVTreeNode* ExpandPath(const QString& path) { return ExpandNodePath(SiteTree(), path); }
  // An empty list can also mean a last notification without entries, so tests for silence look at
  // host->Told itself.
  QStringList LastTold() const { return host->Told.empty() ? QStringList() : host->Told.back().Entries; }
  int32_t IdOf(const char* className, const char* code) {
    TOVTable table(sites);
    table.SetTableName(QString::fromLatin1(className));
    // Reads through the selector's own transaction, so sites must be open before any id is asked
    // for.
    table.SetTransaction(sites->GetTopBRTriggerTransaction().get());
    AddOVFilter(table, QStringLiteral("code"), ovapicoEqual, QString::fromLatin1(code));
    table.Open();
    return table.IsEmpty() ? -1 : table.GetRecordID();
  }
  QStringList ViewTexts() const {
    QStringList texts;
    for (int i = 0; i < sites->SelectionComboBox->count(); ++i) texts << sites->SelectionComboBox->itemText(i);
    return texts;
  }
  // The host steers with entries, told as the stable notification when stable.
  void Steer(std::initializer_list<std::pair<const char*, OleVariant>> entries, bool stable = true) {
    ComPtr<IOVMasterData> steering = host->GetMasterInterface();
    // The host's context is reused by each call; without clearing it, the keys of an earlier call
    // would be sent again.
    ASSERT_EQ(steering->Clear(), S_OK);
    for (const auto& [key, value] : entries) ASSERT_EQ(steering->Add(QString::fromLatin1(key), 0, value), S_OK);
    sites->Notified(steering.get(), stable);
  }
  // The value of the node keys: a two-element array of key token and record id, such as BOSite.Id
  // with the id of S03.
  static OleVariant Address(const char* token, int32_t id) {
    return VarArrayOf({OleVariant(QString::fromLatin1(token)), OleVariant(id)});
  }

  // Null until OpenSites finds the form. A test that closes it must set this back to null, or
  // TearDown closes it again.
  TOVSitePicker* sites = nullptr;
};

TEST_F(SiteSelectorTest, TheFourViewsShowTheirTrees) {
  // An ASSERT inside OpenSites leaves only that function. The wrapper ends the test as well,
  // before it could use a null sites.
  ASSERT_NO_FATAL_FAILURE(OpenSites());
  EXPECT_EQ(ViewTexts(), QStringList({"Site Group/Site/Warehouse", "Site/Warehouse", "Site Group/Site", "Site"}));
  EXPECT_EQ(sites->SitePickerImageList->Count(), 3);
  struct TCase {
    int view;
    QStringList top;
    const char* branch;
    QStringList children;
  };
  // S04 belongs to no group: view 0 lists it beside ALL, and view 2, which starts from the groups,
  // does not list it. S03 has warehouses, but view 3 ends at the sites, so its children are empty.
  const TCase cases[] = {
      {0, {"ALL", "S04"}, "ALL", {"REGION01", "REGION02"}},
      {0, {"ALL", "S04"}, "S04", {"S04-W1", "S04-W2", "S04-W3", "XDOCK"}},
      {1, {"S01", "S02", "S03", "S04"}, "S02", {"S02-W1", "S02-W2"}},
      {2, {"ALL"}, "ALL/REGION02", {"S02"}},
      {3, {"S01", "S02", "S03", "S04"}, "S03", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.branch);
    picker->Set_SelectedView(c.view);
    ASSERT_EQ(picker->Get_SelectedView(), c.view);
    QStringList top = ::ChildrenOf(SiteTree(), nullptr);
    // Both sides are compared in sorted order; the order in the tree is not tested.
    top.sort();
    EXPECT_EQ(top, c.top);
    TOVTreeNode* node = ExpandPath(QString::fromLatin1(c.branch));
    // ChildrenOf takes a null node as the top level, so a path that was not found must stop here
    // instead of comparing the wrong list.
    ASSERT_TRUE(node);
    QStringList children = ::ChildrenOf(SiteTree(), node);
    children.sort();
    EXPECT_EQ(children, c.children);
  }
}

TEST_F(SiteSelectorTest, TheContextNamesTheSelectionAndTheSitesGroup) {
  ASSERT_NO_FATAL_FAILURE(OpenSites());
  // Drops what opening the selector told, so that the last entry comes from the change of view.
  host->Told.clear();
  picker->Set_SelectedView(1);
  // Nothing selected: only the view.
  EXPECT_EQ(LastTold(), QStringList({"SelectedView=1"}));
  struct TCase {
    int view;
    const char* path;
    QStringList expected;
  };
  // The ids are read from the database by code, so the expected texts hold whatever numbers the
  // demo was given.
  const QString s04 = QString::number(IdOf("BOSite", "S04"));
  const QString s02 = QString::number(IdOf("BOSite", "S02"));
  const QString region02 = QString::number(IdOf("BOSiteGroup", "REGION02"));
  const QString w1 = QString::number(IdOf("BOWarehouse", "S04-W1"));
  // A site adds NodeLocateId, the id of the group it stands under: REGION02 for S02, -1 for S04
  // without a group. Groups and warehouses add no such entry.
  const TCase cases[] = {
      {1, "S04", {"BOSite.Id=" + s04, "NodeLocateId=-1", "SelectedView=1"}},
      {2, "ALL/REGION02/S02", {"BOSite.Id=" + s02, "NodeLocateId=" + region02, "SelectedView=2"}},
      {2, "ALL/REGION02", {"BOSiteGroup.Id=" + region02, "SelectedView=2"}},
      {0, "S04/S04-W1", {"BOWarehouse.Id=" + w1, "SelectedView=0"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.path);
    picker->Set_SelectedView(c.view);
    TOVTreeNode* node = ExpandPath(QString::fromLatin1(c.path));
    ASSERT_NO_FATAL_FAILURE(ClickNode(SiteTree(), node));
    EXPECT_EQ(LastTold(), c.expected);
    // The second and third cases share view 2, so the click on REGION02 has to replace S02 in the
    // selection, not join it.
    EXPECT_EQ(picker->Get_SelectedCount(), 1);
  }
}

TEST_F(SiteSelectorTest, TheViewIsKeptPerUserAcrossARestart) {
  ASSERT_NO_FATAL_FAILURE(OpenSites());
  picker->Set_SelectedView(2);
  Close(sites);
  // Cleared at once: if reopening failed before it reset the pointer, TearDown would close the old
  // form a second time.
  sites = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenSites());
  EXPECT_EQ(sites->ReadPersistentProperty(QStringLiteral("SelectionComboBox_Index")).ToString(), QStringLiteral("2"));
  EXPECT_EQ(picker->Get_SelectedView(), 2);
  EXPECT_EQ(SiteTree().Structure(), sites->SiteGroupStructure);
  // A stored index the list does not have (a host removed views) shows the first view.
  sites->WritePersistentProperty(QStringLiteral("SelectionComboBox_Index"), OleVariant(int32_t(7)));
  // Reads the stored value again in the open form. Index 7 lies outside 0 to 3, the range of the
  // four views.
  sites->LoadClassContext();
  EXPECT_EQ(picker->Get_SelectedView(), 0);
  EXPECT_EQ(SiteTree().Structure(), sites->SiteGroupSiteStructure);
}

TEST_F(SiteSelectorTest, RemovingTheFirstViewLeavesSiteWarehouseAtIndexZero) {
  ASSERT_NO_FATAL_FAILURE(OpenSites());
  // View numbers count from one while the selected index counts from zero: number 1 removes index
  // 0, and Site/Warehouse moves from index 1 to 0. Number 9 below names no view and removes
  // nothing.
  picker->RemoveViewByNumber(1);
  EXPECT_EQ(ViewTexts(), QStringList({"Site/Warehouse", "Site Group/Site", "Site"}));
  EXPECT_EQ(picker->Get_SelectedView(), 0);
  picker->RemoveViewByNumber(9);
  EXPECT_EQ(ViewTexts().size(), 3);
  // Moves away first, because choosing the index that is already current does nothing, and the
  // step to 0 must be a real change.
  picker->Set_SelectedView(1);
  host->Told.clear();
  picker->Set_SelectedView(0);
  // The structure goes with its caption, not with the index: in the full list index 0 shows
  // SiteGroupSiteStructure.
  EXPECT_EQ(SiteTree().Structure(), sites->SiteStructure);
  EXPECT_EQ(LastTold(), QStringList({"SelectedView=0"}));
  // The current index again: no rebuild, nothing told.
  host->Told.clear();
  picker->Set_SelectedView(0);
  EXPECT_TRUE(host->Told.empty());
}

TEST_F(SiteSelectorTest, SteeringKeysActOnTheStableNotificationOnly) {
  ASSERT_NO_FATAL_FAILURE(OpenSites());
  picker->Set_SelectedView(1);
  const int32_t s03 = IdOf("BOSite", "S03");
  const int32_t w1 = IdOf("BOWarehouse", "S03-W1");
  // Opens the branch so that the node of S03-W1 is in the tree before the test looks for it.
  ASSERT_TRUE(ExpandPath(QStringLiteral("S03")));
  // The immediate notification changes nothing.
  Steer({{"NodeDeleted", Address("BOWarehouse.Id", w1)}, {"SelectedView", OleVariant(int32_t(3))}}, false);
  EXPECT_TRUE(SiteTree().FindNodeByKey(QStringLiteral("BOWarehouse.Id"), OleVariant(w1)));
  EXPECT_EQ(picker->Get_SelectedView(), 1);
  // The same deletion as before, now stable, takes effect.
  Steer({{"NodeDeleted", Address("BOWarehouse.Id", w1)}});
  EXPECT_FALSE(SiteTree().FindNodeByKey(QStringLiteral("BOWarehouse.Id"), OleVariant(w1)));
  // The second NodeDeleted holds a plain number instead of an address. It must be passed over
  // without keeping the first from being carried out.
  Steer({{"NodeDeleted", Address("BOSite.Id", s03)}, {"NodeDeleted", OleVariant(int32_t(5))}});
  EXPECT_FALSE(SiteTree().FindNodeByKey(QStringLiteral("BOSite.Id"), OleVariant(s03)));
  // The deletion took away only the node; the record is still in the database, so the site can be
  // added again.
  Steer({{"NodeAdded", Address("BOSite.Id", s03)}});
  EXPECT_TRUE(SiteTree().FindNodeByKey(QStringLiteral("BOSite.Id"), OleVariant(s03)));
  Steer({{"NodeModified", Address("BOSite.Id", s03)}, {"NodeMoved", Address("BOSite.Id", s03)}});
  EXPECT_TRUE(SiteTree().FindNodeByKey(QStringLiteral("BOSite.Id"), OleVariant(s03)));
  // "NodeMoved" without values neither moves nor refreshes: the expanded branch stays.
  TOVTreeNode* s01 = ExpandPath(QStringLiteral("S01"));
  ASSERT_TRUE(s01);
  Steer({{"NodeModified", Address("BOSite.Id", IdOf("BOSite", "S01"))}});
  // Comparing the node's address shows that the branch was kept, not rebuilt with an equal text.
  EXPECT_EQ(::NodeAt(SiteTree(), QStringLiteral("S01")), s01);
  EXPECT_TRUE(s01->Expanded());
  // "SelectedView" equal to the current index changes nothing; another one shows its view.
  host->Told.clear();
  Steer({{"SelectedView", OleVariant(int32_t(1))}});
  EXPECT_TRUE(host->Told.empty());
  Steer({{"SelectedView", OleVariant(int32_t(3))}});
  EXPECT_EQ(picker->Get_SelectedView(), 3);
  EXPECT_EQ(SiteTree().Structure(), sites->OnlySiteStructure);
  EXPECT_EQ(LastTold(), QStringList({"SelectedView=3"}));
  // Escape in the view list is swallowed.
  uint16_t key = VK_ESCAPE;
  // The handler gets the key by reference and sets it to 0 to mark it as used.
  sites->SelectionComboBox->OnKeyDown(sites->SelectionComboBox, key, {});
  EXPECT_EQ(key, 0);
  EXPECT_EQ(picker->Get_SelectedView(), 3);
}

TEST_F(SiteSelectorTest, ADragOutCarriesTheSelectedRecords) {
  ASSERT_NO_FATAL_FAILURE(OpenSites());
  picker->Set_SelectedView(1);
  // Sites are the top level in view 1, so the node is found without expanding anything.
  TOVTreeNode* site = ::NodeAt(SiteTree(), QStringLiteral("S02"));
  ASSERT_NO_FATAL_FAILURE(ClickNode(SiteTree(), site));
  ExpectDragOut(SiteTree(), sites->SitePickerImageList, QStringLiteral("BOSite.Id"), IdOf("BOSite", "S02"));
}

}  // namespace

// The loader of tree picker children: its two-way link with the picker and
// the load order it sets, the order and master keys of the nodes it appends,
// the level's data set it leaves closed, and "Expand All" through it.

#include "pickers/OVThreadedLoadNode_CMP.h"
#include "platform/vcl/Menus.h"
#include "tests/pickers/DemoTreeFixture.h"
#include "tests/pickers/PickerDataSets.h"

namespace {

// The base loader as it stands, whose load puts one node with a child at the top.
class TBareLoader : public TOVLoadChildrenHandler {
 public:
  // Counts the loads, so a test can tell whether "Expand All" asked for more of them.
  int loads = 0;

 protected:
  // The arguments are ignored and the nodes are added without any level behind them; the child
  // gives "top" something to expand.
  void InternalLoadNode(TOVTreeNode*, TOVPickerLevel*, bool) override {
    ++loads;
    TOVTreeNodes& nodes = *TreeViewPicker()->Tree().Items();
    nodes.AddChild(nodes.AddChild(nullptr, QStringLiteral("top")), QStringLiteral("child"));
  }
};

class ThreadedLoadNodeTest : public DemoTreeFixture {
 protected:
  void TearDown() override {
    // The loader goes while the base fixture's picker still exists, which unlinks the two in a
    // fixed order.
    loader.reset();
    DemoTreeFixture::TearDown();
  }
  std::unique_ptr<TOVThreadedLoadNode> loader = std::make_unique<TOVThreadedLoadNode>();
};

TEST_F(ThreadedLoadNodeTest, LinksBothWaysAndTurnsThePickersLoadOrderToAscending) {
  std::unique_ptr<TOVTreeViewPicker> other = MakePicker();
  loader->Set_TreeViewPicker(picker.get());
  EXPECT_EQ(picker->LoadChildrenHandler(), loader.get());
  EXPECT_EQ(picker->LoadOrder(), ovloAscending);

  // Linking from the other picker's side must also release the first one, whose load order goes
  // back to descending.
  other->Set_LoadChildrenHandler(loader.get());
  EXPECT_EQ(loader->TreeViewPicker(), other.get());
  EXPECT_EQ(picker->LoadChildrenHandler(), nullptr);
  EXPECT_EQ(picker->LoadOrder(), ovloDescending);
  EXPECT_EQ(other->LoadOrder(), ovloAscending);

  // A destroyed loader clears the picker's link and restores its order.
  loader.reset();
  EXPECT_EQ(other->LoadChildrenHandler(), nullptr);
  EXPECT_EQ(other->LoadOrder(), ovloDescending);
  loader = std::make_unique<TOVThreadedLoadNode>();
  loader->Set_TreeViewPicker(other.get());
  // The reverse case: a destroyed picker must not leave the loader with a dangling pointer.
  other.reset();
  EXPECT_EQ(loader->TreeViewPicker(), nullptr);
}

TEST_F(ThreadedLoadNodeTest, BuildsTheSameTreeAsThePickerAndLeavesEachLevelsDataSetClosed) {
  // The picker first builds the tree by itself; these paths are the standard the loader has to
  // match, order included.
  picker->Open();
  picker->Tree().FullExpand();
  const QStringList own = Paths(*picker);
  picker->Close();

  picker->Set_LoadChildrenHandler(loader.get());
  // Sites is opened on purpose so that one level starts open and another closed; after its load
  // each must be closed.
  sites->Open();
  picker->Open();
  Expand({"ALL", "ALL/REGION01"});
  EXPECT_FALSE(sites->Active()) << "open before";
  Expand({"ALL/REGION01/S01"});
  EXPECT_FALSE(warehouses->Active()) << "closed before";
  EXPECT_TRUE(At("ALL/REGION01/S01")->Expanded());
  picker->Tree().FullExpand();
  EXPECT_EQ(Paths(*picker), own);
  EXPECT_FALSE(groups->Active());
}

TEST_F(ThreadedLoadNodeTest, TheNodesOfEachLoadNameTheirOwnParentsKey) {
  // Two sites in different regions are loaded in turn, so a master key kept over from an earlier
  // load would show up as the wrong site.
  picker->Set_LoadChildrenHandler(loader.get());
  picker->Open();
  Expand({"ALL", "ALL/REGION01", "ALL/REGION01/S01", "ALL/REGION02", "ALL/REGION02/S02"});
  for (auto [path, site] : {std::pair{"ALL/REGION01/S01", "S01"}, std::pair{"ALL/REGION02/S02", "S02"}}) {
    const TOVTreeNode* siteNode = At(QString::fromLatin1(path));
    ASSERT_TRUE(siteNode) << path;
    // The count also guarantees that the loop below has nodes to check.
    ASSERT_EQ(siteNode->Count(), 2) << site;
    for (const TOVTreeNode* warehouse = siteNode->GetFirstChild(); warehouse; warehouse = warehouse->GetNextSibling()) {
      const TOVNodeInfo& info = *TOVTreeViewPicker::NodeInfo(warehouse);
      EXPECT_EQ(info.GetMasterFieldValue(kSiteToken), OleVariant(IdOf("BOSite", site))) << site;
      EXPECT_EQ(info.KeyValue.VarType(), varInteger);
      // A fresh node is marked as not loaded, since its own children are fetched when it is
      // expanded.
      EXPECT_FALSE(info.Loaded);
      EXPECT_EQ(info.Node, warehouse);
    }
  }
}

TEST_F(ThreadedLoadNodeTest, ExpandAllLoadsEveryNodeWithTheLoaderAndNothingWithABareOne) {
  picker->Set_LoadChildrenHandler(loader.get());
  picker->Open();
  // From a tree with no node expanded, the menu item has to load the deeper levels as it goes,
  // down to the warehouses.
  picker->Tree().ExpandAllItem()->Click();
  EXPECT_TRUE(At("ALL/REGION02/S02/S02-W2"));
  EXPECT_TRUE(At("ALL/REGION01/S03")->Expanded());

  TBareLoader bare;
  picker->Close();
  picker->Set_LoadChildrenHandler(&bare);
  picker->Open();
  EXPECT_EQ(bare.loads, 1);
  picker->Tree().ExpandAllItem()->Click();
  // The base loader does nothing for "Expand All", so even children already in the tree stay
  // folded.
  EXPECT_FALSE(At("top")->Expanded());
  // Without a handler the same click falls back to the tree's own expansion.
  picker->Set_LoadChildrenHandler(nullptr);
  picker->Tree().ExpandAllItem()->Click();
  EXPECT_TRUE(At("top")->Expanded()) << "the tree's own full expansion";
}

TEST(ThreadedLoadNodeTopLevelTest, ARecursiveTopLevelTakesTheRecordsLinkedToZeroOrNothingInDataSetOrder) {
  TTestStructure s;
  // The last column is the parent link. Records linked to 0 or to null are tops, so "a", "b" and
  // "d" qualify, while "c" points to 5 and is left out.
  s.Level("1", "0", "G", ::Columns({"parentP"}),
          {{1, "a", 0}, {2, "b", OleVariant::Null()}, {3, "c", 5}, {4, "d", 0}}, {{"id", "parentP"}}, true);
  TOVTreeViewPicker picker(nullptr);
  picker.SetLoadOnDemand(true);
  picker.SetPickerStructure(&s.structure);
  TOVThreadedLoadNode loader;
  // The structure is declared before the picker and the loader, so it outlives both when the test
  // ends.
  loader.Set_TreeViewPicker(&picker);
  picker.Open();
  QStringList tops;
  for (TOVTreeNode* node = picker.Tree().Items()->GetFirstNode(); node; node = node->GetNextSibling())
    tops << node->Text();
  EXPECT_EQ(tops, QStringList({"a", "b", "d"}));
  EXPECT_FALSE(s.DataSet(0).Active());
}

}  // namespace

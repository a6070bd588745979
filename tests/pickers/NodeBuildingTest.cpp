// Node building of the tree picker over test data sets: the top level, the
// children of a node on demand with their membership rules, the whole tree,
// the root node, refusals and failures, the hand-over to a loader, and the
// data sets' open states.

#include <QtWidgets/QApplication>

#include "pickers/OVTreeViewPicker_CMP.h"
#include "tests/pickers/PickerDataSets.h"

namespace {

// Records what it is handed, and reads nothing.
class TRecordingLoader : public TOVLoadChildrenHandler {
  OV_CLASS(TRecordingLoader, TOVLoadChildrenHandler)
 public:
  using TOVLoadChildrenHandler::TOVLoadChildrenHandler;
  QStringList loads;  // "<node text or top>:<level id>:<last>"

 protected:
  void InternalLoadNode(TOVTreeNode* node, TOVPickerLevel* level, bool last) override {
    // A null node means that the top level is being loaded. For a node "G" and its final level
    // "1.2" the entry is "G:1.2:1"; every earlier level of the call ends in 0.
    loads << (node ? node->Text() : QStringLiteral("top")) + u':' + level->ID + u':' + (last ? u'1' : u'0');
  }
};

// Tests describe their levels in the structure first and then ask for the picker, which is made on
// first use. The structure is declared before the picker and so outlives it.
class NodeBuildingTest : public ::testing::Test {
 protected:
  // Site groups (recursive), sites under them, warehouses under sites.
  void SiteTree() {
    // Each record is key, text and link to its parent. "Far north" (4) lies under "North" (2),
    // "S01" and "S03" under 2, "S02" under 3 and "S04" under 4. The groups, sites and warehouses
    // are data sets 0, 1 and 2, the numbers the tests use.
    groups = s.Level("1", "0", "BOSiteGroup.Id", Columns({"parentP"}),
                     {{1, "All", OleVariant::Null()}, {2, "North", 1}, {3, "South", 1}, {4, "Far north", 2}},
                     {{"id", "parentP"}}, true);
    sites = s.Level("1.1", "1", "BOSite.Id", Columns({"groupP"}),
                    {{21, "S01", 2}, {22, "S02", 3}, {23, "S03", 2}, {24, "S04", 4}}, {{"id", "groupP"}});
    warehouses = s.Level("1.1.1", "1.1", "BOWarehouse.Id", Columns({"siteP"}),
                         {{31, "W1", 21}, {32, "W2", 21}, {33, "W3", 22}}, {{"id", "siteP"}});
  }
  TOVTreeViewPicker& Picker() {
    if (!picker) {
      picker = std::make_unique<TOVTreeViewPicker>(nullptr);
      picker->SetPickerStructure(&s.structure);
    }
    return *picker;
  }
  // The tree as indented captions, depth-first.
  QStringList Shape() {
    // The walk also visits nodes under collapsed parents, so the result shows what has been
    // loaded, not what is visible. Two spaces stand for each level of depth.
    QStringList lines;
    for (TOVTreeNode* node = Picker().Tree().Items()->GetFirstNode(); node; node = node->GetNext())
      lines << QString(node->Level() * 2, u' ') + node->Text();
    return lines;
  }
  // Gives the first node with that text in depth-first order, and null if there is none; the tests
  // use the result directly, so the parent must have been expanded before.
  TOVTreeNode* Node(const QString& text) {
    for (TOVTreeNode* node = Picker().Tree().Items()->GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == text) return node;
    return nullptr;
  }
  void OpenOnDemand() {
    Picker().SetLoadOnDemand(true);
    // Every node claims to have children, so each one can be expanded and its real children are
    // found out only by reading.
    Picker().OnGetHasChildren = [](TObject*, TOVPickerLevel*, TOVNodeInfo*, const OleVariant&, const OleVariant&,
                                   bool& has) { has = true; };
    Picker().Open();
  }

  TTestStructure s;
  TOVPickerLevel* groups = nullptr;
  TOVPickerLevel* sites = nullptr;
  TOVPickerLevel* warehouses = nullptr;
  std::unique_ptr<TOVTreeViewPicker> picker;
};

// "Five" is linked to a record 5 that does not exist, so it belongs neither at the top nor under
// another node and is left out in both modes.
TEST_F(NodeBuildingTest, ARecursiveTopLevelTakesRecordsLinkedToZeroOrNull) {
  s.Level("1", "0", "G", Columns({"parentP"}), {{1, "Zero", 0}, {2, "Null", OleVariant::Null()}, {3, "Five", 5}},
          {{"id", "parentP"}}, true);
  for (bool onDemand : {true, false}) {
    SCOPED_TRACE(onDemand ? "on demand" : "whole tree");
    Picker().Close();
    Picker().SetLoadOnDemand(onDemand);
    Picker().Open();
    // The whole tree shows recursive siblings in reverse data-set order.
    EXPECT_EQ(Shape(), onDemand ? QStringList({"Zero", "Null"}) : QStringList({"Null", "Zero"}));
  }
}

// BeforeNodeLoad counts the reads: one for the top level, one for "All" and one for "North".
// Collapsing and expanding "North" again leaves the count at 3.
TEST_F(NodeBuildingTest, OnDemandReadsEachNodeOnceWithItsRecordAndInDataSetOrder) {
  SiteTree();
  int loads = 0;
  Picker().BeforeNodeLoad = [&](TObject*) { ++loads; };
  OpenOnDemand();
  EXPECT_EQ(Shape(), QStringList({"All"}));
  EXPECT_EQ(loads, 1);
  Node("All")->Expand(false);
  EXPECT_EQ(Shape(), QStringList({"All", "  North", "  South"}));
  Node("North")->Expand(false);
  // The recursive level first, then the sites, each in data-set order.
  EXPECT_EQ(Shape(), QStringList({"All", "  North", "    Far north", "    S01", "    S03", "  South"}));
  const TOVNodeInfo* site = TOVTreeViewPicker::NodeInfo(Node("S01"));
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->KeyValue, OleVariant(21));
  EXPECT_EQ(site->PickerLevel, sites);
  EXPECT_FALSE(site->Loaded);
  // The master keys name the parent the node was read under, group 2; the detail keys hold its own
  // key, 21. The next line shows the site turning into the master, as BOSite.Id 21, when its
  // warehouses are asked for.
  EXPECT_EQ(site->MasterKeys, VarArrayOf({VarArrayOf({"BOSiteGroup.Id", 2})}));
  EXPECT_EQ(site->DetailKeys, VarArrayOf({VarArrayOf({"id", 21})}));
  EXPECT_EQ(Picker().GetMasterKeys(Node("S01"), warehouses), VarArrayOf({VarArrayOf({"BOSite.Id", 21})}));
  EXPECT_TRUE(TOVTreeViewPicker::NodeInfo(Node("North"))->Loaded);
  Node("North")->Collapse(false);
  Node("North")->Expand(false);
  EXPECT_EQ(loads, 3);
  Node("S01")->Expand(false);
  EXPECT_EQ(Shape().mid(4, 2), QStringList({"      W1", "      W2"}));
  // Nothing beneath: the expand button goes.
  Node("W1")->Expand(false);
  EXPECT_FALSE(Node("W1")->HasChildren());
}

// The filter event is used as a sign that records are being read: opening must not raise it,
// expanding the root must.
TEST_F(NodeBuildingTest, TheRootNodeHoldsTheTopLevelAndIsReadOnExpansion) {
  SiteTree();
  Picker().DisplayRootNode = true;
  Picker().RootNodeText = "Every site group";
  bool read = false;
  Picker().OnFilterDataset = [&](TObject*, TDataSet*, TOVNodeInfo*, const OleVariant&, bool&) { read = true; };
  OpenOnDemand();
  EXPECT_EQ(Shape(), QStringList({"Every site group"}));
  EXPECT_TRUE(Picker().RootNode()->HasChildren());
  EXPECT_EQ(TOVTreeViewPicker::NodeInfo(Picker().RootNode())->PickerLevel->Token, "ROOT");
  EXPECT_FALSE(read);
  Picker().RootNode()->Expand(false);
  EXPECT_EQ(Shape(), QStringList({"Every site group", "  All"}));
  EXPECT_TRUE(read);
}

// The refusal has to undo the whole expansion, not only the refused level, so that the next
// attempt starts with an empty node.
TEST_F(NodeBuildingTest, ARefusedLevelAbandonsTheExpansionSilentlyAndIsAskedAgain) {
  SiteTree();
  int asked = 0;
  bool refuse = true;
  Picker().OnFilterDataset = [&](TObject*, TDataSet* dataSet, TOVNodeInfo* info, const OleVariant& keys, bool& load) {
    // Other nodes are left alone, so the tree can be opened and "All" expanded as usual.
    if (!info || info->Text != "North") return;
    ++asked;
    // Only the sites are refused. The groups under "North" are read before them, so at that moment
    // "Far north" has already been found.
    if (dataSet == &s.DataSet(1)) {
      EXPECT_EQ(keys, VarArrayOf({VarArrayOf({"BOSiteGroup.Id", 2})}));
      load = !refuse;
    }
  };
  OpenOnDemand();
  Node("All")->Expand(false);
  // EAbort is the exception that the application does not show to the user, which is what makes
  // the refusal silent.
  EXPECT_THROW(Node("North")->Expand(false), EAbort);
  EXPECT_FALSE(Node("North")->Expanded());
  EXPECT_FALSE(TOVTreeViewPicker::NodeInfo(Node("North"))->Loaded);
  // The recursive level read before the refusal leaves nothing behind.
  EXPECT_EQ(Node("North")->Count(), 0);
  const int before = asked;
  refuse = false;
  // With the refusal lifted the node is read from the start and gets "Far north", "S01" and "S03".
  Node("North")->Expand(false);
  EXPECT_GT(asked, before);
  EXPECT_EQ(Node("North")->Count(), 3);
}

TEST_F(NodeBuildingTest, AFailingReadDropsThePartialChildrenAndReadsAgainNextTime) {
  SiteTree();
  OpenOnDemand();
  Node("All")->Expand(false);
  int afterLoads = 0;
  Picker().AfterNodeLoad = [&](TObject*) { ++afterLoads; };
  // The set must be closed here, as only opening it runs the function that fails.
  s.DataSet(1).Close();
  s.DataSet(1).onInternalOpen = [] { throw EDatabaseError("server gone"); };
  EXPECT_THROW(Node("North")->Expand(false), EDatabaseError);
  // AfterNodeLoad comes even after a failure, so a handler pair that shows and hides something
  // stays balanced.
  EXPECT_EQ(afterLoads, 1);
  EXPECT_FALSE(TOVTreeViewPicker::NodeInfo(Node("North"))->Loaded);
  EXPECT_EQ(Node("North")->Count(), 0);
  s.DataSet(1).onInternalOpen = nullptr;
  Node("North")->Expand(false);
  EXPECT_EQ(Node("North")->Count(), 3);
}

TEST_F(NodeBuildingTest, WithoutIdMappingEveryRecordOfTheChildLevelIsAChild) {
  SiteTree();
  Picker().OnFilterDataset = [&](TObject* sender, TDataSet*, TOVNodeInfo* info, const OleVariant&, bool&) {
    // The switch is set from the event raised before each read, so it can differ from node to
    // node: off for "South", on again for "North".
    static_cast<TOVTreeViewPicker*>(sender)->CheckIdMapping = !(info && info->Text == "South");
  };
  OpenOnDemand();
  Node("All")->Expand(false);
  Node("South")->Expand(false);
  // Without the link check "South" gets all four groups, itself included, and all four sites.
  EXPECT_EQ(Node("South")->Count(), 4 + 4);  // every group and every site
  Node("North")->Expand(false);
  EXPECT_EQ(Node("North")->Count(), 3);
}

TEST_F(NodeBuildingTest, DescendingOrderShowsTheLevelsInListOrderAndTheLoaderIsHandedEachLevel) {
  SiteTree();
  s.Level("1.2", "1", "BONote.Id", Columns({"groupP"}), {{41, "Note", 2}}, {{"id", "groupP"}});
  OpenOnDemand();
  Node("All")->Expand(false);
  Node("North")->Expand(false);
  // No load order has been set up to here, and the levels appear in list order: the recursive one,
  // then 1.1, then 1.2.
  EXPECT_EQ(Shape().mid(2, 4), QStringList({"    Far north", "    S01", "    S03", "    Note"}));

  TRecordingLoader loader;
  Picker().Set_LoadChildrenHandler(&loader);
  EXPECT_EQ(loader.TreeViewPicker(), &Picker());
  Picker().Close();
  Picker().Open();
  // The loader creates no nodes, so the tree stays empty after this. The top level is handed over
  // with the last mark off, although no other level follows.
  EXPECT_EQ(loader.loads, QStringList({"top:1:0"}));
  loader.loads.clear();
  Picker().SetLoadOrder(ovloAscending);
  Picker().CreateRootNode("x");  // a node to load under
  // The new node takes over its info object, so the level and text are set through NodeInfo
  // afterwards.
  TOVTreeNode* under = Picker().CreateNewNodeFromNodeInfo(nullptr, std::make_unique<TOVNodeInfo>());
  TOVTreeViewPicker::NodeInfo(under)->PickerLevel = groups;
  TOVTreeViewPicker::NodeInfo(under)->Text = "G";
  // The node's text is separate from the info's, and it is the one the recording loader writes
  // down.
  under->SetText("G");
  Picker().LoadChildrenNode(under);
  EXPECT_EQ(loader.loads, QStringList({"G:1:0", "G:1.1:0", "G:1.2:1"}));
  loader.loads.clear();
  Picker().SetLoadOrder(ovloDescending);
  Picker().LoadChildrenNode(under);
  // Descending hands over the levels from last to first, so the last mark now falls on the node's
  // own recursive level.
  EXPECT_EQ(loader.loads, QStringList({"G:1.2:0", "G:1.1:0", "G:1:1"}));
  // Unlinking from either side lets go on both.
  loader.Set_TreeViewPicker(nullptr);
  EXPECT_EQ(Picker().LoadChildrenHandler(), nullptr);
}

// Loading everything at once is a separate path from loading on demand: it raises none of the four
// events, and every node counts as loaded.
TEST_F(NodeBuildingTest, TheWholeTreeFiresNoLoadEventsAndShowsRecursiveSiblingsReversed) {
  SiteTree();
  s.Level("1.1.2", "1.1", "BOLog.Id", Columns(), {{51, "Log"}});  // no pairs: under every site
  QStringList events;
  Picker().BeforeNodeLoad = [&](TObject*) { events << "before"; };
  Picker().AfterNodeLoad = [&](TObject*) { events << "after"; };
  Picker().OnFilterDataset = [&](TObject*, TDataSet*, TOVNodeInfo*, const OleVariant&, bool&) { events << "filter"; };
  Picker().OnGetHasChildren = [&](TObject*, TOVPickerLevel*, TOVNodeInfo*, const OleVariant&, const OleVariant&,
                                  bool&) { events << "has"; };
  // One set is opened beforehand and the others are left closed, so the checks at the end can tell
  // restoring the state from simply closing or opening all of them.
  s.DataSet(1).Open();
  Picker().Open();
  EXPECT_TRUE(events.isEmpty()) << events.join(',').toStdString();
  // Each level's records go first under their parents as the level is
  // built, so later levels come first; within a level, data-set order.
  EXPECT_EQ(Shape(), QStringList({"All", "  South", "    S02", "      Log", "      W3", "  North", "    S01",
                                  "      Log", "      W1", "      W2", "    S03", "      Log", "    Far north",
                                  "      S04", "        Log"}));
  for (TOVTreeNode* node = Picker().Tree().Items()->GetFirstNode(); node; node = node->GetNext())
    EXPECT_TRUE(TOVTreeViewPicker::NodeInfo(node)->Loaded) << node->Text().toStdString();
  // Open states come back as they were.
  EXPECT_FALSE(s.DataSet(0).Active());
  EXPECT_TRUE(s.DataSet(1).Active());
  EXPECT_FALSE(s.DataSet(2).Active());
  EXPECT_FALSE(s.DataSet(0).ControlsDisabled());
  Picker().Close();
  EXPECT_EQ(Picker().Tree().Items()->Count(), 0);
}

TEST_F(NodeBuildingTest, OpeningWithoutAStructureOrWithAFailingReadLeavesThePickerClosed) {
  // A picker without a structure must refuse to open with a clear message, and closing it
  // afterwards must not raise.
  TOVTreeViewPicker bare(nullptr);
  try {
    bare.Open();
    ADD_FAILURE() << "no structure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "NO Structure Assigned to the TreeViewPicker");
  }
  bare.Close();
  SiteTree();
  s.DataSet(0).onInternalOpen = [] { throw EDatabaseError("no"); };
  QStringList events;
  Picker().AfterOpen = [&](TObject*) { events << "afterOpen"; };
  EXPECT_THROW(Picker().Open(), EDatabaseError);
  EXPECT_FALSE(Picker().Active());
  // AfterOpen is raised even when opening fails, so a handler has to look at Active() to learn the
  // outcome.
  EXPECT_EQ(events, QStringList({"afterOpen"}));
  s.DataSet(0).onInternalOpen = nullptr;
  // The failed attempt must leave nothing behind that prevents a later one from working.
  Picker().Open();
  EXPECT_TRUE(Picker().Active());
}

// Two sources of trouble are set up: a check field that the records do not have, and a handler
// that raises for one node. Neither may stop the tree from opening.
TEST_F(NodeBuildingTest, TheHasChildrenTestSwallowsExceptions) {
  SiteTree();
  sites->Pair(0)->ChildCheckField = "noSuchCount";
  Picker().SetLoadOnDemand(true);
  Picker().OnGetHasChildren = [](TObject*, TOVPickerLevel* level, TOVNodeInfo* info, const OleVariant&,
                                 const OleVariant&, bool& has) {
    if (info->Text == "North") throw Exception("broken");
    has = level->Token == "BOSiteGroup.Id";
  };
  Picker().Open();
  Node("All")->Expand(false);
  // "North" does have children in the data, so the answer False comes from the exception alone;
  // "South" shows that the other nodes are still asked properly.
  EXPECT_FALSE(Node("North")->HasChildren());
  EXPECT_TRUE(Node("South")->HasChildren());
}

}  // namespace

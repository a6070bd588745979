// The graph's model: layers and their rank order, features and the creation
// of elements from them, destruction, hit tests, iteration and streaming.

#include <gtest/gtest.h>

#include "platform/vcl/ScrollBar.h"
#include "platform/vcl/Streams.h"
#include "tests/netgraph/TestKinds.h"

namespace {

// Calls the graph's model directly, without mouse input, and checks the state it leaves behind.
// The fixture gives each test a graph without layers, so a test adds the layers it needs before it
// puts nodes and links in them by layer name. The graph owns the elements made from its features,
// so several checks compare its component count before and after a step. The last two tests build
// their own graphs to check child order, one of them by writing a form to a stream and reading it
// back.
class NetGraphModel : public testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    graph = MakeTestGraph(*form, 0, 0, 400, 300);
  }

  QStringList LayerNames() const {
    QStringList names;
    for (int i = 0; i < graph->LayerList().Count(); ++i) names << graph->LayerList().GetLayer(i)->LayerName();
    return names;
  }

  std::unique_ptr<TForm> form;
  TOVNetGraph* graph = nullptr;
};

// An added layer is put in by rank, and SetRank on a layer in the graph moves it at once, so the
// order of the calls does not matter.
TEST_F(NetGraphModel, LayersStayInDescendingRankAsTheyAreAddedAndRanked) {
  graph->AddNewLayer("one", 1);
  graph->AddNewLayer("two", 2);
  EXPECT_EQ(LayerNames(), QStringList({"two", "one"}));
  graph->RemoveLayer("two");
  graph->RemoveLayer("one");
  graph->AddNewLayer("two", 2);
  TOVLayer* one = graph->AddNewLayer("one", 1);
  EXPECT_EQ(LayerNames(), QStringList({"two", "one"}));
  EXPECT_EQ(one->Owner(), graph);
  one->SetRank(3);
  EXPECT_EQ(LayerNames(), QStringList({"one", "two"}));

  // The sort itself over lists of ranks, equal ones and sorted ones included.
  const std::vector<std::vector<int>> lists = {
      {}, {5}, {1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}, {3, 1, 3, 2, 3, 1}, {2, 2, 2}, {7, -1, 0, 12, 5, 5, 9, 1}};
  for (const std::vector<int>& ranks : lists) {
    TOVNetGraph other(nullptr);
    for (int rank : ranks) {
      auto* layer = new TOVLayer(&other);
      // Setting the rank before the parent keeps the list in the order given, so RankSort below
      // has real work to do. The local graph owns these layers, and nothing is freed by hand.
      layer->SetRank(rank);
      layer->SetParent(&other);  // appended, not sorted
    }
    other.LayerList().RankSort();
    std::vector<int> sorted;
    for (int i = 0; i < other.LayerList().Count(); ++i) sorted.push_back(other.LayerList().GetLayer(i)->Rank());
    std::vector<int> expected = ranks;
    // Sorting over reverse iterators gives descending order: {3, 1, 3, 2, 3, 1} becomes {3, 3, 3,
    // 2, 1, 1}. Ranks alone are compared, so the order among layers of equal rank is not checked.
    std::sort(expected.rbegin(), expected.rend());
    EXPECT_EQ(sorted, expected);
  }
}

TEST_F(NetGraphModel, LayersAreFoundByTheirExactNameAndAnUnknownNameChangesNothing) {
  // Two layers share the name Sites, and the lookup returns the one of rank 2, which comes first
  // in the list. The layer named sites ranks higher still but is not matched, since case counts.
  TOVLayer* high = graph->AddNewLayer("Sites", 2);
  graph->AddNewLayer("Sites", 1);
  graph->AddNewLayer("sites", 3);
  EXPECT_EQ(graph->LayerList().GetDisplayLayerByName("Sites"), high);
  EXPECT_EQ(graph->LayerList().GetDisplayLayerByName("SITES"), nullptr);

  TTestSquareNode* node = AddNode(*graph, "Nowhere", 0, 0);
  EXPECT_EQ(node->Layer(), nullptr);
  graph->AddElementToLayer(node, "Sites");
  graph->AddFirstElementToLayer(node, "Nowhere");
  graph->RemoveElementFromLayer(node, "Nowhere");
  graph->RemoveLayer("Nowhere");
  EXPECT_EQ(node->Layer(), high);
  EXPECT_EQ(high->GetElementCount(), 1);
  EXPECT_EQ(graph->LayerList().Count(), 3);
  // A layer lists an element once, and an element lies in one layer.
  graph->AddFirstElementToLayer(node, "sites");
  EXPECT_EQ(high->GetElementCount(), 0);
  EXPECT_EQ(node->Layer()->LayerName(), "sites");
}

// Three features share the name Site. The graph makes an element from each one whose kind is
// registered and returns the last; the other element stays a component of the graph, hence the
// growth by two. Kinds are matched without regard to case, feature names exactly.
TEST_F(NetGraphModel, ElementsAreMadeFromTheLastFeatureOfTheNameWhoseKindIsRegistered) {
  AddFeature(form.get(), graph, "Site", "Test Square Node");
  TTestNodeFeature* later = AddFeature(form.get(), graph, "Site", "test square node");
  AddFeature(form.get(), graph, "Site", "Unregistered Kind");
  const int componentsBefore = graph->ComponentCount();
  TOVNodeElement* node = graph->CreateNodeDisplayFeature("Site");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->DisplayFeature(), later);
  EXPECT_EQ(node->NetGraph(), graph);
  EXPECT_EQ(node->Layer(), nullptr);
  // The kind the registry holds under "Test Square Node", matched whatever the case.
  const TDisplayElementClassList& kinds = GVDisplayElementClassList();
  EXPECT_EQ(node->ClassType(), kinds.Objects(kinds.IndexOf("Test Square Node")).ElementClass.ClassType());
  // Both features made an element, and the graph owns both.
  EXPECT_EQ(graph->ComponentCount(), componentsBefore + 2);
  EXPECT_EQ(graph->Components(componentsBefore + 1), node);

  EXPECT_EQ(graph->CreateNodeDisplayFeature("site"), nullptr);
  EXPECT_EQ(graph->CreateNodeDisplayFeature("Unknown"), nullptr);
  // Flow makes links and Node makes nodes, so asking for the other type throws. The count checked
  // below is unchanged, so a failed request leaves no stray element in the graph.
  EXPECT_THROW(graph->CreateNodeDisplayFeature("Flow"), EInvalidCast);
  EXPECT_THROW(graph->CreateLinkDisplayFeature("Node"), EInvalidCast);
  EXPECT_EQ(graph->ComponentCount(), componentsBefore + 2);
  EXPECT_NE(graph->CreateLinkDisplayFeature("Flow"), nullptr);
}

TEST_F(NetGraphModel, DestroyingNodesTakesTheirLinksAlongAndEveryDestroyedElementLeavesTheSelection) {
  TOVLayer* nodes = graph->AddNewLayer("Nodes", 1);
  graph->AddNewLayer("Links", 2);
  TTestSquareNode* a = AddNode(*graph, "Nodes", 0, 0);
  TTestSquareNode* b = AddNode(*graph, "Nodes", 50, 0);
  // Put in the link layer on purpose: DestroyAll on the node layer must not reach it, while the
  // link from it to b has to go with b.
  TTestSquareNode* outside = AddNode(*graph, "Links", 90, 0);
  AddLink(*graph, "Links", a, b);
  TTestStraightLink* toOutside = AddLink(*graph, "Links", outside, b);
  AddLink(*graph, "Links", a, a);
  AddLink(*graph, "Links", outside, outside);
  graph->SelectElement(toOutside);
  graph->SelectElement(outside);
  graph->SelectElement(a);
  EXPECT_EQ(graph->GetSelectedCount(), 3);

  const int before = graph->ComponentCount();
  nodes->DestroyAll();
  EXPECT_EQ(nodes->GetElementCount(), 0);
  // a, b and the three links that touch them.
  EXPECT_EQ(graph->ComponentCount(), before - 5);
  TOVLayer* links = graph->LayerList().GetDisplayLayerByName("Links");
  // What stays is outside and its link to itself, which is why the node still has one entry in
  // each link list; the link to b has left its list.
  ASSERT_EQ(links->GetElementCount(), 2);
  EXPECT_EQ(links->GetElement(0), outside);
  EXPECT_EQ(outside->ToLinks().size(), 1u);
  EXPECT_EQ(outside->FromLinks().size(), 1u);
  ASSERT_EQ(graph->GetSelectedCount(), 1);
  EXPECT_EQ(graph->SelectedElements()[0], outside);
  EXPECT_TRUE(outside->Selected());

  // Selecting twice lists once; unselecting clears the flag.
  graph->SelectElement(outside);
  EXPECT_EQ(graph->GetSelectedCount(), 1);
  graph->UnselectAll();
  EXPECT_FALSE(outside->Selected());
  EXPECT_EQ(graph->GetSelectedCount(), 0);
}

TEST_F(NetGraphModel, TheTopMostElementDecidesTheHitTest) {
  TOVLayer* layer = graph->AddNewLayer("All", 1);
  TOVDisplayElement* found = nullptr;
  EXPECT_FALSE(layer->PointInsideElement({5, 5}, TOVDisplayElement::StaticClass(), found));
  TTestSquareNode* a = AddNode(*graph, "All", 0, 0);
  TTestSquareNode* b = AddNode(*graph, "All", 20, 0);
  EXPECT_TRUE(layer->PointInsideElement({5, 5}, TOVNodeElement::StaticClass(), found));
  EXPECT_EQ(found, a);
  // A link from a to b lies over both nodes' centres.
  AddLink(*graph, "All", a, b);
  // The link was added last, lies on top and covers (5, 5), the centre of a. The topmost element
  // at the point is found first and its class checked afterwards, so asking for a node fails
  // instead of finding a below the link. At (2, 2) the link is out of the way.
  EXPECT_FALSE(layer->PointInsideElement({5, 5}, TOVNodeElement::StaticClass(), found));
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(layer->PointInsideElement({5, 5}, TOVDisplayElement::StaticClass(), found));
  EXPECT_TRUE(found->InheritsFrom(&TOVLinkElement::StaticClass()));
  EXPECT_TRUE(layer->PointInsideElement({2, 2}, TOVNodeElement::StaticClass(), found));
  EXPECT_FALSE(layer->PointInsideElement({15, 20}, TOVDisplayElement::StaticClass(), found));
}

TEST_F(NetGraphModel, ALinkIsBuiltFromItsStartNodeAndMayEndThere) {
  graph->AddNewLayer("All", 1);
  TTestSquareNode* node = AddNode(*graph, "All", 10, 20);
  auto* link = graph->CreateLinkDisplayFeature("Flow");
  EXPECT_EQ(link->ConstructionState(), ovlcsStart);
  EXPECT_EQ(link->PenWidth(), 2);
  EXPECT_TRUE(link->ShowArrow());
  link->StartConstruction(node);
  EXPECT_EQ(link->ConstructionState(), ovlcsOneNode);
  EXPECT_EQ(link->EndPoint(), (TOVPoint{15, 25}));
  // ToLinks lists the links that start at a node and FromLinks those that end at it, so a link
  // back to its own node is in both and must still be destroyed once.
  EXPECT_EQ(node->ToLinks(), std::vector<TOVLinkElement*>{link});
  link->EndConstruction(node);
  EXPECT_EQ(link->ConstructionState(), ovlcsFinish);
  EXPECT_EQ(link->FromNode(), node);
  EXPECT_EQ(link->ToNode(), node);
  EXPECT_EQ(node->FromLinks(), std::vector<TOVLinkElement*>{link});
  const int before = graph->ComponentCount();
  node->Free();
  EXPECT_EQ(graph->ComponentCount(), before - 2);

  // The move protocol.
  TTestSquareNode* moved = AddNode(*graph, "All", 1, 2);
  // Offsets count from the position held when the drag began and replace each other. After (10,
  // -1) and then (3, 4) the node is at (1 + 3, 2 + 4) = (4, 6), not at the sum of both.
  moved->InitiateDrag();
  moved->SetDragOffset({10, -1});
  moved->SetDragOffset({3, 4});
  EXPECT_EQ(moved->Position(), (TOVPoint{4, 6}));
  moved->CancelDrag();
  EXPECT_EQ(moved->Position(), (TOVPoint{1, 2}));
  // No new InitiateDrag is needed: the origin (1, 2) has outlived the cancel. TerminateDrag then
  // makes the reached position the new origin.
  moved->SetDragOffset({3, 4});
  moved->TerminateDrag();
  EXPECT_EQ(moved->DragOrigin(), (TOVPoint{4, 6}));
}

TEST_F(NetGraphModel, IterationVisitsTheElementsOfTheClassUntilTheCallbackClearsTheFlag) {
  TOVLayer* layer = graph->AddNewLayer("All", 1);
  TTestSquareNode* a = AddNode(*graph, "All", 0, 0);
  TTestSquareNode* b = AddNode(*graph, "All", 20, 0);
  // Lies between b and c in the layer, so the first visit has to pass over an element of another
  // class and go on.
  AddLink(*graph, "All", a, b);
  TTestSquareNode* c = AddNode(*graph, "All", 40, 0);

  std::vector<TOVDisplayElement*> visited;
  bool flag = false;
  layer->IterateAmongDisplayElement(TOVNodeElement::StaticClass(),
                                    [&](TOVDisplayElement* e, bool&) { visited.push_back(e); }, flag);
  EXPECT_EQ(visited, (std::vector<TOVDisplayElement*>{a, b, c}));
  EXPECT_TRUE(flag);

  visited.clear();
  layer->IterateAmongDisplayElement(
      TOVDisplayElement::StaticClass(),
      [&](TOVDisplayElement* e, bool& go) {
        visited.push_back(e);
        go = e != b;
      },
      flag);
  EXPECT_EQ(visited, (std::vector<TOVDisplayElement*>{a, b}));
  EXPECT_FALSE(flag);

  // Never called: the flag stays as it was.
  flag = false;
  // The first visit turned a false flag true without help from its callback, and this one leaves
  // it false. The flag is thus not set on entry, and a caller who reads it afterwards has to give
  // it a value first.
  TOVLayer empty(nullptr);
  empty.IterateAmongDisplayElement(TOVDisplayElement::StaticClass(), [](TOVDisplayElement*, bool&) {}, flag);
  EXPECT_FALSE(flag);
}

TEST_F(NetGraphModel, FeaturesAndLayersLeaveTheGraphWhenTheyAreDestroyed) {
  TTestNodeFeature* feature = AddFeature(form.get(), graph, "Gone", "Test Square Node");
  // The form owns the layer and the graph is its parent, so its departure on Free does not rest on
  // ownership by the graph. The node outlives the layer and must not keep a pointer to it.
  auto* layer = new TOVLayer(form.get());
  layer->SetLayerName("Gone");
  layer->SetParent(graph);
  TTestSquareNode* node = AddNode(*graph, "Gone", 0, 0);
  const size_t features = graph->DisplayFeatures().size();
  feature->Free();
  layer->Free();
  EXPECT_EQ(graph->DisplayFeatures().size(), features - 1);
  EXPECT_EQ(graph->LayerList().GetDisplayLayerByName("Gone"), nullptr);
  EXPECT_EQ(node->Layer(), nullptr);
}

TEST(NetGraphStream, FeaturesAndLayersRoundTripAsNestedChildrenOfTheGraph) {
  RegisterTestKinds();
  TForm form(nullptr);
  auto* graph = new TOVNetGraph(&form, &form);
  graph->SetBlankZoneWidth(30);
  AddFeature<TTestLinkFeature>(&form, graph, "DistributionProcess", "Test Link");
  AddFeature(&form, graph, "BOSite", "Test Square Node");
  AddFeature(&form, graph, "BOWarehouse", "Test Square Node");
  // Added in rising rank, but the graph keeps and writes its layers from the highest rank down, so
  // DefaultLinkLayer comes back first. Each layer has a different flag switched off, which would
  // expose a mix-up of the two.
  graph->AddNewLayer("SitesLayer", 1)->SetSelectable(false);
  graph->AddNewLayer("DefaultLinkLayer", 2)->SetVisible(false);
  graph->Gradient()->SetVisible(true);

  TMemoryStream stream;
  stream.WriteComponent(form);
  // Writing leaves the position at the end, so reading has to start from 0 again.
  stream.SetPosition(0);
  TForm copy(nullptr);
  stream.ReadComponent(&copy);

  // The children in the order they were written: the graph, then its
  // features, then its layers by rank; all of them the form's.
  QStringList order;
  for (int i = 0; i < copy.ComponentCount(); ++i) {
    TComponent* c = copy.Components(i);
    if (auto* f = dynamic_cast<TOVDisplayFeature*>(c)) order << f->FeatureName();
    else if (auto* l = dynamic_cast<TOVLayer*>(c)) order << l->LayerName();
    else order << c->ClassName();
  }
  EXPECT_EQ(order, QStringList({"TOVNetGraph", "DistributionProcess", "BOSite", "BOWarehouse", "DefaultLinkLayer",
                                "SitesLayer"}));
  auto* read = dynamic_cast<TOVNetGraph*>(copy.Components(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Parent(), &copy);
  EXPECT_EQ(read->BlankZoneWidth(), 30);
  EXPECT_TRUE(read->Gradient()->Visible());
  ASSERT_EQ(read->DisplayFeatures().size(), 3u);
  EXPECT_EQ(read->DisplayFeatures()[0]->FeatureName(), "DistributionProcess");
  EXPECT_TRUE(read->DisplayFeatures()[0]->InheritsFrom(&TTestLinkFeature::StaticClass()));
  EXPECT_EQ(read->DisplayFeatures()[2]->DisplayElementName(), "Test Square Node");
  for (TOVDisplayFeature* f : read->DisplayFeatures()) EXPECT_EQ(f->NetGraph(), read);
  ASSERT_EQ(read->LayerList().Count(), 2);
  TOVLayer* links = read->LayerList().GetLayer(0);
  TOVLayer* sites = read->LayerList().GetLayer(1);
  EXPECT_EQ(links->LayerName(), "DefaultLinkLayer");
  EXPECT_EQ(links->Rank(), 2);
  EXPECT_FALSE(links->Visible());
  EXPECT_TRUE(links->Selectable());
  EXPECT_EQ(sites->Rank(), 1);
  EXPECT_FALSE(sites->Selectable());
  EXPECT_EQ(sites->NetGraph(), read);
  // The graph's own bars and panels stay its own and are not streamed.
  EXPECT_EQ(read->HorzScrollBar()->Owner(), read);
  EXPECT_EQ(copy.ComponentCount(), 6);

  // The read graph makes elements from the read features.
  auto* site = read->CreateNodeDisplayFeature("BOSite");
  ASSERT_NE(site, nullptr);
  read->AddElementToLayer(site, "SitesLayer");
  EXPECT_EQ(site->Layer(), sites);
}

TEST(NetGraphStream, TheStreamPlacesAFeatureOrALayerWithinItsOwnList) {
  RegisterTestKinds();
  TOVNetGraph graph(nullptr);
  TTestNodeFeature* first = AddFeature(&graph, &graph, "a", "Shape Node");
  TTestNodeFeature* second = AddFeature(&graph, &graph, "b", "Shape Node");
  // The index counts within the list of the child's own kind. b goes to the front of the features,
  // and later low goes before high although its rank is lower, so a placement by index is not
  // sorted by rank again.
  graph.SetChildOrder(second, 0);
  EXPECT_EQ(graph.DisplayFeatures(), (std::vector<TOVDisplayFeature*>{second, first}));
  TOVLayer* low = graph.AddNewLayer("low", 1);
  graph.AddNewLayer("high", 2);
  graph.SetChildOrder(low, 0);
  EXPECT_EQ(graph.LayerList().GetLayer(0), low);
  graph.SetChildOrder(low, 5);  // outside the list: nothing moves
  EXPECT_EQ(graph.LayerList().GetLayer(0), low);
}

}  // namespace

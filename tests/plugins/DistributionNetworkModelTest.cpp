// The distribution network model on a network built in code: S1 holds W1,
// S2 holds W2 and W3; one item and one planning group.

#include <gtest/gtest.h>

#include <memory>

#include "platform/com/Exceptions.h"
#include "plugins/multisite/OVDistributionNetworkAnalysis_O.h"

namespace {

using Link = TOVDNADistributionProcess;

// Checks the in-memory network by joining sites, warehouses, stock and links by hand and asking
// the nodes for figures, neighbours and links. The helpers create objects with plain new, and the
// setters they call enter each one in the lists of what it joins. TearDown therefore frees only
// the site list, the item and the group. Destroying an object also takes it out of the lists that
// name it, which several tests rely on when they delete something half-way.
class DistributionNetworkModel : public ::testing::Test {
 protected:
  void SetUp() override {
    s1 = sites.AddSite(1, "S1", 100, 200, "");
    s2 = sites.AddSite(2, "S2", 300, 400, "");
    w1 = Warehouse(11, "W1", s1);
    w2 = Warehouse(12, "W2", s2);
    w3 = Warehouse(13, "W3", s2);
    item->ID = 50, item->Name = "ITEM";
    group->ID = 60, group->Name = "GROUP";
  }
  void TearDown() override {
    sites.FreeAll();
    // A test may have reset the item already; a second reset of an empty pointer does nothing.
    item.reset();
    group.reset();
  }

  // The result is a raw pointer, but SetSite has entered it in the site's warehouses. A test that
  // deletes it early must not use the pointer again.
  TOVDNAWareHouse* Warehouse(int32_t id, const char* code, TOVDNASite* site) {
    auto* w = new TOVDNAWareHouse;
    w->ID = id;
    w->UniqueCode = QString::fromLatin1(code);
    w->SetSite(site);
    return w;
  }
  // The item (or group) present in a warehouse.
  TOVDNAWarehouseItem* Stock(TOVDNAWareHouse* w, TOVDNADistributionItem* of) {
    // Stock is the meeting point of an item and a warehouse. Both setters are needed: the item
    // counts it, and the warehouse lists it.
    auto* wi = new TOVDNAWarehouseItem;
    wi->SetItem(of);
    wi->SetWareHouse(w);
    return wi;
  }
  // Item kind 1 is a link for one item, 2 for a planning group and 3 a generic one; dedicated is
  // the item or group for the first two. The setters put the link in the supplier's outgoing and
  // the receiver's incoming list. No stock is attached here: a link that should carry an item
  // needs AttachWarehouseItem as well.
  Link* Make(TOVDNAWareHouse* from, TOVDNAWareHouse* to, int32_t linkKind, int32_t itemKind,
             TOVDNADistributionItem* dedicated = nullptr) {
    auto* l = new Link;
    l->SetSupplier(from);
    l->SetReceiver(to);
    l->LinkKind = linkKind;
    l->ItemKind = itemKind;
    l->Item = dedicated;
    return l;
  }
  Link* Flow(TOVDNAWareHouse* from, TOVDNAWareHouse* to, double qty, double value, TOVDNAWarehouseItem* carried) {
    // The stock passed in decides the kind: with it the link is an item link for the fixture's
    // item, without it a generic one. Only stock of that item fits, since no other item is set.
    Link* l = Make(from, to, Link::kDynamic, carried ? 1 : 3, carried ? item.get() : nullptr);
    l->FlowQty = qty;
    l->FlowValue = value;
    l->AttachWarehouseItem(carried);
    return l;
  }

  TOVDNASiteList sites;
  TOVDNASite* s1 = nullptr;
  TOVDNASite* s2 = nullptr;
  TOVDNAWareHouse* w1 = nullptr;
  TOVDNAWareHouse* w2 = nullptr;
  TOVDNAWareHouse* w3 = nullptr;
  // The item and the group belong to the fixture and not to the network, so a test can destroy the
  // item while the sites live on.
  std::unique_ptr<TOVDNAItem> item = std::make_unique<TOVDNAItem>();
  std::unique_ptr<TOVDNAPlanningWIG> group = std::make_unique<TOVDNAPlanningWIG>();
};

// S2 receives 10 through W2 and 30 through W3. Its flow quantity is the average, (10 + 30) / 2 =
// 20, its incoming quantity the sum, 40, and its flow value (100 + 300) / 2 = 200. Each warehouse
// has one link, so there both quantities are equal. Links that carry the item count neither for
// the group nor for no item.
TEST_F(DistributionNetworkModel, FlowQuantitiesAverageAtASiteAndSumAtAWarehouse) {
  Stock(w1, item.get());
  Flow(w1, w2, 10, 100, Stock(w2, item.get()));
  Flow(w1, w3, 30, 300, Stock(w3, item.get()));

  struct Case {
    const char* name;
    TOVDNADistributionNode* node;
    TOVDNADistributionNode* from;
    TOVDNADistributionItem* asked;
    double flowQty, incomingQty, flowValue;
  };
  const Case cases[] = {
      {"site with item", s2, s1, item.get(), 20, 40, 200},
      {"site from the supplier warehouse", s2, w1, item.get(), 20, 40, 200},
      {"W2", w2, s1, item.get(), 10, 10, 100},
      {"W3", w3, w1, item.get(), 30, 30, 300},
      {"site, group", s2, s1, group.get(), 0, 0, 0},
      {"site, no item", s2, s1, nullptr, 0, 0, 0},
      {"W2, group", w2, s1, group.get(), 0, 0, 0},
      {"W2, no item", w2, s1, nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The rows share the same expectations, so the name tells which one failed.
    SCOPED_TRACE(c.name);
    TOVDNADistributionNode* from = c.from;
    EXPECT_DOUBLE_EQ(c.node->GetFlowQty(from, c.asked), c.flowQty);
    EXPECT_DOUBLE_EQ(c.node->GetIncomingQty(from, c.asked), c.incomingQty);
    EXPECT_DOUBLE_EQ(c.node->GetFlowValue(from, c.asked), c.flowValue);
  }
  // The supplier sends what they receive.
  EXPECT_DOUBLE_EQ(w1->GetOutgoingQty(s2, item.get()), 40);
  // Asked from the supplying side, the flow quantity is still the average of 10 and 30, not the 40
  // sent.
  EXPECT_DOUBLE_EQ(s1->GetFlowQty(s2, item.get()), 20);
}

TEST_F(DistributionNetworkModel, FlowValueWithoutItemCountsOnlyLinksCarryingNoItem) {
  Flow(w1, w2, 0, 50, nullptr);
  Flow(w1, w3, 0, 150, nullptr);
  Flow(w1, w3, 0, 999, Stock(w3, item.get()));  // an item link stays out of the all-items average
  // Without an item a warehouse answers 0 although its link is worth 50; the site averages its
  // links, (50 + 150) / 2 = 100. The link worth 999 stays out of both the sum and the count.
  EXPECT_DOUBLE_EQ(w2->GetFlowValue(s1, nullptr), 0);
  EXPECT_DOUBLE_EQ(s2->GetFlowValue(s1, nullptr), 100);
  // Generic values by the item-kind filter: the item link is not generic.
  EXPECT_DOUBLE_EQ(s2->GetIncomingValue(s1, nullptr), 200);
  // The incoming value is a sum: 50 + 150 = 200 without an item, and the item link alone with one.
  EXPECT_DOUBLE_EQ(s2->GetIncomingValue(s1, item.get()), 999);
}

// The second link stays inside S2, which makes S2 its own neighbour in both directions. At
// warehouse level the same link shows as W2 supplying W3.
TEST_F(DistributionNetworkModel, NeighbourListsAndALinkInsideASite) {
  Flow(w1, w2, 1, 1, nullptr);
  Flow(w2, w3, 1, 1, nullptr);
  EXPECT_EQ(s2->GetIncomingNodes(nullptr), (TOVDNANodeList{s1, s2}));
  EXPECT_EQ(s2->GetOutgoingNodes(nullptr), (TOVDNANodeList{s2}));
  EXPECT_EQ(s2->IncomingNodeCount(nullptr), 2);
  // The index follows the order of GetIncomingNodes, where S1 comes first.
  EXPECT_EQ(s2->IncomingNode(1, nullptr), s2);
  EXPECT_EQ(w3->GetIncomingNodes(nullptr), (TOVDNANodeList{w2}));
  EXPECT_TRUE(s1->GetIncomingNodes(nullptr).empty());
  // Displayed neighbours: the site, or its warehouses once expanded.
  Make(w1, w2, Link::kStatic, 3);
  EXPECT_EQ(w1->GetStaticNeighbours(), (TOVDNANodeList{s2}));
  EXPECT_EQ(w1->GetDynamicNeighbours(nullptr), (TOVDNANodeList{s2}));
  // Expanding the neighbour's site changes the answer from S2 to W2 without touching the link.
  s2->Expanded = true;
  EXPECT_EQ(w1->GetStaticNeighbours(), (TOVDNANodeList{w2}));
}

TEST_F(DistributionNetworkModel, AWarehouseWithoutPositionAnswersItsSite) {
  int32_t x = -1, y = -1;
  w2->GetLocation(x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(300, 400));
  // One coordinate is enough to count as a position. W3 then answers its own 5 and 0, and the 400
  // of its site is not mixed in.
  w3->X = 5;
  w3->GetLocation(x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(5, 0));
}

// An entry is identified by the object and not by its ID: W1 added twice stays one entry, while
// the twin with the same ID 11 becomes a second. FindByID returns the earlier of the two.
TEST_F(DistributionNetworkModel, ListsKeepOneEntryFindTheFirstAndRaiseOutside) {
  TOVDNAWareHouseList list;
  list.Add(w1);
  list.Add(w1);
  auto* twin = Warehouse(11, "W1b", s1);
  list.Add(twin);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FindByID(11), w1);
  EXPECT_THROW(list[2], EListError);
  // The list notices the deletion by itself; no remove call is needed.
  delete twin;
  EXPECT_EQ(list.Count(), 1);
}

// A static link applies to an item only when both ends stock it, and the item kind then narrows
// that: generic takes it, an item link takes only its own item, a group link needs the stock's
// planning group. A dynamic link does not apply even where a generic static one does.
TEST_F(DistributionNetworkModel, AppliesToFollowsTheItemKind) {
  TOVDNAWarehouseItem* atW1 = Stock(w1, item.get());
  TOVDNAWarehouseItem* atW2 = Stock(w2, item.get());
  Link* generic = Make(w1, w2, Link::kStatic, 3);
  Link* own = Make(w1, w2, Link::kStatic, 1, item.get());
  Link* groupLink = Make(w1, w2, Link::kStatic, 2, group.get());
  Link* flow = Make(w1, w2, Link::kDynamic, 3);
  // A local item: it is destroyed at the end of the test body, and its stock goes with it before
  // TearDown frees the sites.
  TOVDNAItem other;
  Stock(w1, &other);
  Stock(w2, &other);
  EXPECT_TRUE(generic->AppliesTo(item.get()));
  EXPECT_TRUE(own->AppliesTo(item.get()));
  EXPECT_FALSE(own->AppliesTo(&other));
  EXPECT_FALSE(groupLink->AppliesTo(item.get()));
  // The group is set on the receiver's stock only, and that is enough for the group link.
  atW2->SetPlanningWIG(group.get());
  EXPECT_TRUE(groupLink->AppliesTo(item.get()));
  EXPECT_FALSE(flow->AppliesTo(item.get()));
  // Both ends must hold the item.
  delete atW1;
  EXPECT_FALSE(generic->AppliesTo(item.get()));
  atW2->SetPlanningWIG(nullptr);
}

// An item link takes precedence over generic and group links. While it exists the stock hangs on
// it alone; once it is gone the stock moves to the other links that apply.
TEST_F(DistributionNetworkModel, AnItemFallsBackToGenericAndGroupLinksWhenItsOwnLinkDies) {
  Stock(w1, item.get());
  TOVDNAWarehouseItem* atW2 = Stock(w2, item.get());
  atW2->SetPlanningWIG(group.get());
  Link* generic = Make(w1, w2, Link::kStatic, 3);
  Link* groupLink = Make(w1, w2, Link::kStatic, 2, group.get());
  Link* own = Make(w1, w2, Link::kStatic, 1, item.get());
  own->AttachWarehouseItem(atW2);

  atW2->LinkToStaticLinks();
  EXPECT_EQ(atW2->LinkCount(), 1);
  EXPECT_FALSE(generic->CarriesItem(item.get()));

  // No call to LinkToStaticLinks follows: destroying the link makes the stock look for its other
  // links, here the generic and the group one.
  delete own;
  EXPECT_TRUE(generic->CarriesItem(item.get()));
  EXPECT_TRUE(groupLink->CarriesItem(item.get()));
  EXPECT_EQ(atW2->LinkCount(), 2);

  // A new item link replaces them again.
  Link* again = Make(w1, w2, Link::kStatic, 1, item.get());
  again->AttachWarehouseItem(atW2);
  // Attaching the new item link is followed by this explicit step, which takes the stock off the
  // generic and group links.
  atW2->LeaveOtherKindLinks();
  EXPECT_EQ(atW2->LinkCount(), 1);
  EXPECT_EQ(atW2->Link(0), again);
  atW2->SetPlanningWIG(nullptr);
}

// Both links are dedicated to the item, but shared also carries the stock of another one. Deleting
// the item's links only detaches it from shared, while alone is left with nothing to carry and
// goes away.
TEST_F(DistributionNetworkModel, DeleteItemStaticLinksKeepsALinkStillCarryingAnotherItem) {
  TOVDNAItem other;
  Stock(w1, item.get());
  Stock(w1, &other);
  TOVDNAWarehouseItem* mine = Stock(w2, item.get());
  TOVDNAWarehouseItem* theirs = Stock(w2, &other);
  Link* shared = Make(w1, w2, Link::kStatic, 1, item.get());
  shared->AttachWarehouseItem(mine);
  shared->AttachWarehouseItem(theirs);
  Link* alone = Make(w1, w2, Link::kStatic, 1, item.get());
  alone->AttachWarehouseItem(mine);

  std::vector<std::pair<Link*, TOVDNAWarehouseDistributionItem*>> seen;
  // The callback runs for both links, the one that stays and the one that goes. The recorded link
  // pointers may be dead afterwards, so only the stock is compared.
  s2->DeleteItemStaticLinks(item.get(), s1, [&](Link* l, TOVDNAWarehouseDistributionItem* wi) { seen.push_back({l, wi}); });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].second, mine);
  ASSERT_EQ(w2->IncomingLinks.Count(), 1);
  EXPECT_EQ(w2->IncomingLinks[0], shared);
  EXPECT_FALSE(shared->CarriesItem(item.get()));
  EXPECT_TRUE(shared->CarriesItem(&other));
  // The removed link has left the supplier's list as well as the receiver's.
  EXPECT_EQ(w1->OutgoingLinks.Count(), 1);
}

// One call removes the generic static links of the pair in both directions, hence two callbacks.
// The dynamic link between the same warehouses and the link from W3 are left alone. No stock
// belongs to a generic link, so the callback gets null.
TEST_F(DistributionNetworkModel, DeleteGenericStaticLinksBothWays) {
  Make(w1, w2, Link::kStatic, 3);
  Make(w2, w1, Link::kStatic, 3);
  Make(w3, w1, Link::kStatic, 3);
  Make(w1, w2, Link::kDynamic, 3);
  int calls = 0;
  w1->DeleteGenericStaticLinks(w2, [&](Link*, TOVDNAWarehouseDistributionItem* wi) {
    ++calls;
    EXPECT_EQ(wi, nullptr);
  });
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(w1->HasGenericStaticLink(w2));
  EXPECT_TRUE(w1->HasGenericStaticLink(s2));  // W3's is left
  EXPECT_EQ(w2->IncomingLinks.Count(), 1);   // the dynamic one
}

// A setter marks a link only when the value really changes: the cost starts at 0, so setting 0
// leaves no mark. One modified link joins two sites and the other has both ends in S2, so either
// could be met twice, yet each is reported once.
TEST_F(DistributionNetworkModel, VisitModifiedLinksReportsEachLinkOnce) {
  TOVDNAWarehouseItem* atW2 = Stock(w2, item.get());
  Link* inside = Make(w2, w3, Link::kStatic, 3);
  Link* own = Make(w1, w2, Link::kStatic, 1, item.get());
  own->AttachWarehouseItem(atW2);
  Link* untouched = Make(w3, w1, Link::kStatic, 3);
  inside->SetCost(4);
  own->SetWeight(2);
  untouched->SetCost(0);  // unchanged: no mark
  std::vector<std::pair<Link*, TOVDNAWarehouseDistributionItem*>> seen;
  auto record = [&](Link* l, TOVDNAWarehouseDistributionItem* wi) { seen.push_back({l, wi}); };
  for (TOVDNASite* site : sites) site->VisitModifiedLinks(record);
  ASSERT_EQ(seen.size(), 2u);
  // An item link is reported with the stock it carries, a generic one with null.
  EXPECT_EQ(seen[0], std::make_pair(own, static_cast<TOVDNAWarehouseDistributionItem*>(atW2)));
  EXPECT_EQ(seen[1], std::make_pair(inside, static_cast<TOVDNAWarehouseDistributionItem*>(nullptr)));
  // Reporting a link clears its mark, so a second visit would not report it again.
  EXPECT_FALSE(inside->Modified);
}

TEST_F(DistributionNetworkModel, DestroyingObjectsLeavesNoReferenceBehind) {
  TOVDNAWarehouseItem* atW2 = Stock(w2, item.get());
  TOVDNAWarehouseItem* atW3 = Stock(w3, item.get());
  Link* toW2 = Flow(w1, w2, 1, 1, atW2);
  Flow(w1, w3, 1, 1, atW3);
  Make(w2, w1, Link::kStatic, 3);
  TOVDNADistributionProcessList all;
  // A link has one receiver, so going through the incoming lists collects each of the three once.
  for (TOVDNAWareHouse* w : {w1, w2, w3})
    for (Link* l : w->IncomingLinks) all.Add(l);
  ASSERT_EQ(all.Count(), 3);

  // Takes both links touching W2 with it, one incoming and one outgoing. Only the link from W1 to
  // W3 is left, in the warehouses' lists and in the separate list alike.
  delete w2;
  EXPECT_EQ(w1->OutgoingLinks.Count(), 1);
  EXPECT_EQ(w1->IncomingLinks.Count(), 0);
  EXPECT_EQ(all.Count(), 1);
  // The pointer is dead by now and is only compared, not followed.
  EXPECT_EQ(all.IndexOf(toW2), -1);
  EXPECT_EQ(s2->WarehouseCount(), 1);
  EXPECT_EQ(item->WarehouseItemCount(), 1);

  Link* left = w1->OutgoingLinks[0];
  // Destroying the item removes its stock from W3, but the link that carried it stays, now empty.
  item.reset();
  EXPECT_EQ(left->WarehouseItemCount(), 0);
  EXPECT_EQ(w3->WarehouseItems.Count(), 0);
}

// Without an item a warehouse keeps an inventory value of its own, 7, apart from the item's 3.
// Figures for an item are kept on its stock, so setting them where there is none has no effect and
// they read as 0.
TEST_F(DistributionNetworkModel, InventoryFiguresAndStaticWeights) {
  TOVDNAWarehouseItem* atW2 = Stock(w2, item.get());
  Stock(w3, item.get());
  w2->SetAvgInventoryValue(nullptr, 7);
  w2->SetAvgInventoryQty(nullptr, 99);  // dropped without an item
  w2->SetAvgInventoryValue(item.get(), 3);
  w2->SetAvgInventoryQty(item.get(), 4);
  w3->SetAvgTargetStockValue(item.get(), 5);
  w1->SetAvgInventoryValue(item.get(), 1);  // W1 has no warehouse item: nothing
  EXPECT_DOUBLE_EQ(s2->GetAvgInventoryValue(nullptr), 7);
  EXPECT_DOUBLE_EQ(s2->GetAvgInventoryQty(nullptr), 0);
  EXPECT_DOUBLE_EQ(s2->GetAvgInventoryValue(item.get()), 3);
  EXPECT_DOUBLE_EQ(s2->GetAvgInventoryQty(item.get()), 4);
  EXPECT_DOUBLE_EQ(s2->GetAvgTargetStockValue(item.get()), 5);
  EXPECT_DOUBLE_EQ(w1->GetAvgInventoryValue(item.get()), 0);

  Link* generic = Make(w1, w2, Link::kStatic, 3);
  generic->AverageWeight = 0.25;
  Link* own = Make(w1, w2, Link::kStatic, 1, item.get());
  own->AverageWeight = 0.5;
  own->AttachWarehouseItem(atW2);
  // This link from W3 must not enter the weights asked for W1 below. It does make W3 a supplier of
  // W2, although both are in S2.
  Make(w3, w2, Link::kStatic, 3)->AverageWeight = 0.75;
  EXPECT_DOUBLE_EQ(w2->GetStaticIncomingWeight(w1, nullptr), 0.25);
  EXPECT_DOUBLE_EQ(w2->GetStaticIncomingWeight(w1, item.get()), 0.5);
  // W1 appears once although two static links lead from it to W2.
  EXPECT_EQ(w2->GetStaticSuppliers(nullptr), (TOVDNAWarehouses{w1, w3}));
  EXPECT_TRUE(s2->HasLinkWithItem(s1, item.get()));
  EXPECT_FALSE(s2->IsInvolved(group.get()));
}

}  // namespace

// The Distribution Networks applet among doubles of the main window over the
// small demo, the core plug-in (horizon, colours, item selector) beside the
// multi-site plug-in: maps, views, item tabs, drawn and deleted relations,
// moves, keys, the published context and what it keeps for the next time.

#include "tests/plugins/DistributionNetworkAnalysisFixture.h"

namespace {

using namespace distribution_network_test;

TEST_F(DistributionNetworkAnalysisTest, OpeningShowsNoMapAlsoForAStoredMapThatIsGone) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_TRUE(applet->NoMapSelectedLabel->isVisibleTo(applet));
  EXPECT_FALSE(applet->OVNetGraph->isVisibleTo(applet));
  ASSERT_EQ(applet->ItemsTabControl->count(), 1);
  EXPECT_EQ(applet->ItemsTabControl->tabText(0), QStringLiteral("Default"));
  EXPECT_FALSE(applet->MapLoaded);

  // Stores a code that no map has and loads the context again in the open applet. The stale code
  // has to leave the applet as it was: no map, the one default tab and no valid background ID.
  applet->WritePersistentProperty(QStringLiteral("COVLastOpenedMapCode"), QStringLiteral("GONE"));
  applet->LoadClassContext();
  EXPECT_FALSE(applet->MapLoaded);
  EXPECT_FALSE(applet->OVNetGraph->isVisibleTo(applet));
  EXPECT_EQ(applet->ItemsTabControl->count(), 1);
  EXPECT_EQ(applet->DataModule->MapBackgroundID, COVAPIInvalidRecordID);
  Close(applet);
}

TEST_F(DistributionNetworkAnalysisTest, LoadMapShowsTheNodesWithTheGenericLinksAndRunsTheAnalysisBusy) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadEurope(applet);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Dialogs.contains(QStringLiteral("Maps")));
  ASSERT_TRUE(applet->MapLoaded);
  // Checked before Settle, because the flag shows only while the analysis started by the map load
  // is still running.
  EXPECT_TRUE(applet->AnalysisRunning);
  EXPECT_TRUE(applet->OVNetGraph->isVisibleTo(applet));
  EXPECT_EQ(int(Nodes(applet).size()), applet->DataModule->Sites.Count());
  Settle(applet);
  EXPECT_FALSE(applet->AnalysisRunning);
  // The links are read after Settle, once the analysis no longer runs.
  const std::vector<TOVLinkElement*> links = Links(Layer(applet, "DefaultLinkLayer"));
  ASSERT_FALSE(links.empty());
  for (TOVLinkElement* link : links) {
    auto* info = dynamic_cast<TOVLinkElementInfo*>(link->Data());
    ASSERT_TRUE(info);
    // Kind 1 belongs to the static view; the test of the dynamic view finds kind 2 on this same
    // layer.
    EXPECT_EQ(info->LinkKind, 1);
    EXPECT_EQ(info->ItemKind, 3);
    EXPECT_NE(link->FromNode(), link->ToNode());
  }
  Close(applet);
}

TEST_F(DistributionNetworkAnalysisTest, TheDynamicViewHidesTheLegendAndRefusesRelationsUntilStaticAgain) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadEurope(applet);
  if (HasFatalFailure()) return;
  Settle(applet);
  ASSERT_TRUE(applet->OVAppletToolLegend->isVisibleTo(applet));
  // Kept to check at the end that going to the dynamic view and back restores the same number of
  // links.
  const size_t staticLinks = Links(Layer(applet, "DefaultLinkLayer")).size();
  applet->ToolbarButtonClick(applet->DynamicButton, true);
  EXPECT_EQ(applet->ViewMode, 2);
  EXPECT_FALSE(applet->OVAppletToolLegend->isVisibleTo(applet));
  EXPECT_FALSE(bool(applet->GetToolbarButtonEnabledState(applet->CreateRelationsButton)));
  EXPECT_FALSE(bool(applet->GetToolbarButtonEnabledState(applet->ShowLegendButton)));
  for (TOVLinkElement* link : Links(Layer(applet, "DefaultLinkLayer")))
    EXPECT_EQ(static_cast<TOVLinkElementInfo*>(link->Data())->LinkKind, 2);
  // Delete removes nothing.
  const int modelLinks = applet->DataModule->Links.Count();
  for (TOVLinkElement* link : Links(Layer(applet, "DefaultLinkLayer"))) applet->OVNetGraph->SelectElement(link);
  uint16_t key = VK_DELETE;
  applet->FormKeyDown(nullptr, key, 0);
  EXPECT_EQ(applet->DataModule->Links.Count(), modelLinks);
  // Starts as true, so the test passes only if the handler itself refuses the new link.
  bool allowed = true;
  QString feature, layer;
  applet->OVNetGraphNewLink(Nodes(applet).front(), allowed, feature, layer);
  EXPECT_FALSE(allowed);

  applet->ToolbarButtonClick(applet->StaticButton, true);
  EXPECT_TRUE(applet->OVAppletToolLegend->isVisibleTo(applet));
  EXPECT_TRUE(bool(applet->GetToolbarButtonEnabledState(applet->CreateRelationsButton)));
  EXPECT_EQ(Links(Layer(applet, "DefaultLinkLayer")).size(), staticLinks);
  Close(applet);
}

TEST_F(DistributionNetworkAnalysisTest, ADroppedItemGetsATabOfItsOwnOnceAndAGroupObjectOutlivesItsTab) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadEurope(applet);
  if (HasFatalFailure()) return;
  Settle(applet);
  const int32_t item = ItemOfTwoSites(applet);
  ASSERT_NE(item, COVAPIInvalidRecordID);
  TOVTable& items = *applet->DataModule->ItemTable;
  // Moves the table's cursor to the item. The drop from the grid names no item, so the current row
  // decides which one gets the tab.
  ASSERT_TRUE(items.FindRecordID(item));
  const QString code = items.FieldByName(QStringLiteral("code"))->AsString();
  EXPECT_TRUE(applet->OVNetGraphDragOver(applet->ItemsDbGrid));
  applet->OVNetGraphDragDrop(applet->ItemsDbGrid);
  ASSERT_EQ(applet->ItemsTabControl->count(), 2);
  EXPECT_EQ(applet->ItemsTabControl->tabText(1), code);
  EXPECT_EQ(applet->ItemsTabControl->currentIndex(), 1);
  EXPECT_EQ(applet->Tabs[1].Layer->Rank(), 3);
  EXPECT_EQ(applet->CurrentItem()->ID, item);
  EXPECT_TRUE(applet->AnalysisRunning);
  // The analysis started by the drop has to be the one for the new tab's item, compared here as
  // the same object.
  EXPECT_EQ(applet->DataModule->AnalysisItem, applet->CurrentItem());
  Settle(applet);
  // A second drop of the same item only selects its tab.
  {
    // With the signals blocked only the tab index goes back to 0 and the applet isn't told. The
    // second drop then has to select the existing tab by itself.
    QSignalBlocker quiet(applet->ItemsTabControl);
    applet->ItemsTabControl->setCurrentIndex(0);
  }
  applet->OVNetGraphDragDrop(applet->ItemsDbGrid);
  EXPECT_EQ(applet->ItemsTabControl->count(), 2);
  EXPECT_EQ(applet->ItemsTabControl->currentIndex(), 1);
  // Exactly one entry for the item: the context holds the ID of the current tab and no second one
  // from the repeated drop.
  EXPECT_EQ(Context(applet).filter(QStringLiteral("BOItem.Id")), QStringList({QStringLiteral("BOItem.Id=%1").arg(item)}));

  // A drag object with a planning item group.
  TOVTable& groups = *applet->DataModule->PlanningWIGTable;
  groups.First();
  ASSERT_FALSE(groups.Eof());
  const int32_t group = groups.GetRecordID();
  // A second applet publishes the group in its own context, and the drag object is made from that
  // applet's form controller. So the group reaches the drop through a context and not through a
  // grid row.
  auto* master = TOVForm::Create<TDemoSitesApplet>(
      TOVContainedFormArgs{QStringLiteral("Master"), Container(view), plugIn, 1, {}});
  master->GetMasterInterface()->Add(QStringLiteral("BOPlanningWarehouseItemGroup.Id"), 0, OleVariant(group));
  TOVDragObject drag(master->FormControler()->GetUnknown(), nullptr, nullptr);
  EXPECT_TRUE(applet->OVNetGraphDragOver(&drag));
  applet->OVNetGraphDragDrop(&drag);
  ASSERT_EQ(applet->ItemsTabControl->count(), 3);
  TOVDNADistributionItem* groupObject = applet->CurrentItem();
  ASSERT_TRUE(groupObject);
  EXPECT_EQ(groupObject->Kind(), 2);
  Settle(applet);
  // Removes the item and group tabs and leaves the default one. The group's object has to stay in
  // PlanningWIGs, so the pointer kept above is still valid for the comparisons.
  applet->RemoveItemTabs(true);
  EXPECT_EQ(applet->ItemsTabControl->count(), 1);
  EXPECT_EQ(applet->DataModule->PlanningWIGs.IndexOf(groupObject) >= 0, true);
  Settle(applet);
  applet->OVNetGraphDragDrop(&drag);
  // The same pointer shows that the second drop took the existing object again and didn't create
  // another for the same group.
  EXPECT_EQ(applet->CurrentItem(), groupObject);
  Settle(applet);
  Close(applet);
}

TEST_F(DistributionNetworkAnalysisTest, DrawnRelationsOpenTheEditorOnlyBetweenTwoNodesThatHoldTheItem) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadEurope(applet);
  if (HasFatalFailure()) return;
  Settle(applet);
  TOVNetGraph* graph = applet->OVNetGraph;
  // Plays the calls of drawing a link by hand, in order: ask whether it may start, create it,
  // start it, add it to the layer, end it. False means refused at the first node; true means only
  // that the drawing was finished, not that the link was kept.
  auto draw = [&](TOVNodeElement* from, TOVNodeElement* to) {
    bool allowed = false;
    QString feature, layer;
    applet->OVNetGraphNewLink(from, allowed, feature, layer);
    if (!allowed) return false;
    TOVLinkElement* link = graph->CreateLinkDisplayFeature(feature);
    link->StartConstruction(from);
    graph->AddElementToLayer(link, layer);
    applet->OVNetGraphAfterConstructionLink(link);
    link->EndConstruction(to);
    applet->OVNetGraphEndConstructionLink(link);
    return true;
  };
  std::vector<TOVNodeElement*> nodes = Nodes(applet);
  ASSERT_GE(nodes.size(), 2u);
  const size_t before = Links(Layer(applet, "DefaultLinkLayer")).size();
  // A link back to its own node can start, because the other end isn't known yet. It is dropped at
  // the end: no editor opens and the layer has as many links as before.
  EXPECT_TRUE(draw(nodes[0], nodes[0]));
  EXPECT_FALSE(Dialogs.contains(QStringLiteral("Warehouse Editor")));
  EXPECT_EQ(Links(Layer(applet, "DefaultLinkLayer")).size(), before);
  EXPECT_TRUE(draw(nodes[0], nodes[1]));
  EXPECT_EQ(Dialogs.count(QStringLiteral("Warehouse Editor")), 1);

  // On an item tab: refused from a node without the item, gone when ending on one.
  const int32_t item = ItemOfTwoSites(applet);
  ASSERT_TRUE(applet->DataModule->ItemTable->FindRecordID(item));
  applet->OVNetGraphDragDrop(applet->ItemsDbGrid);
  Settle(applet);
  TOVDNADistributionItem* current = applet->CurrentItem();
  std::vector<TOVNodeElement*> holding, without;
  // Splits the nodes by whether they hold the current item. ItemOfTwoSites picked one held at two
  // sites, which is why at least two holding nodes can be expected.
  for (TOVNodeElement* node : Nodes(applet))
    (static_cast<TOVDNADistributionNode*>(node->Data())->HasItem(current) ? holding : without).push_back(node);
  ASSERT_GE(holding.size(), 2u);
  ASSERT_FALSE(without.empty());
  const size_t drawn = Links(applet->Tabs[1].Layer).size();
  EXPECT_FALSE(draw(without[0], holding[0]));
  // Drawing may start here because the first node holds the item; the missing item at the second
  // node shows only at the end. The link is then taken off the layer, and the editor count stays
  // at 1.
  EXPECT_TRUE(draw(holding[0], without[0]));
  EXPECT_EQ(Links(applet->Tabs[1].Layer).size(), drawn);
  EXPECT_EQ(Dialogs.count(QStringLiteral("Warehouse Editor")), 1);
  EXPECT_TRUE(draw(holding[0], holding[1]));
  EXPECT_EQ(Dialogs.count(QStringLiteral("Warehouse Editor")), 2);
  Close(applet);
}

TEST_F(DistributionNetworkAnalysisTest, ThreeSelectedStaticLinksAreDeletedAtOnce) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadEurope(applet);
  if (HasFatalFailure()) return;
  Settle(applet);
  // Two more generic relations, each between two other sites.
  TOVDistributionNetWorkAnalysisDatamodule* module = applet->DataModule;
  // The loop uses sites 0 and 1, then 2 and 3, so at least four are needed and the two new
  // relations share no site.
  ASSERT_GE(module->Sites.Count(), 4);
  for (int k : {0, 2}) {
    TOVDNASite* from = module->Sites[k];
    TOVDNASite* to = module->Sites[k + 1];
    ASSERT_TRUE(from->WarehouseCount() && to->WarehouseCount());
    const int before = module->Links.Count();
    // The warehouse the relation leads to is passed before the one it comes from.
    module->CreateStaticLink(QStringLiteral("GEN-TEST-%1").arg(k), COVAPIInvalidRecordID, 3600, nullptr,
                             to->Warehouse(0), from->Warehouse(0));
    // The new link reaches the module's list some time after the call, so the test lets events run
    // until the count has grown, for up to a minute.
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->Links.Count() > before; }, 60000));
  }
  // The relations were created in the data module directly, so the drawn links have to be built
  // again before they can be selected.
  applet->RebuildLinks();
  std::vector<TOVLinkElement*> links = Links(Layer(applet, "DefaultLinkLayer"));
  ASSERT_GE(links.size(), 3u);
  std::vector<std::pair<TOVDNADistributionNode*, TOVDNADistributionNode*>> pairs;
  // The node pairs are noted before the key is pressed, because the link elements themselves go
  // with the deletion and can't be asked afterwards.
  for (size_t i = 0; i < 3; ++i) {
    applet->OVNetGraph->SelectElement(links[i]);
    pairs.push_back({static_cast<TOVDNADistributionNode*>(links[i]->FromNode()->Data()),
                     static_cast<TOVDNADistributionNode*>(links[i]->ToNode()->Data())});
  }
  uint16_t key = VK_DELETE;
  applet->FormKeyDown(nullptr, key, 0);
  for (const auto& [from, to] : pairs) {
    // Both directions are checked, so a relation left the other way round between the same two
    // sites would be noticed as well.
    EXPECT_FALSE(from->HasGenericStaticLink(to));
    EXPECT_FALSE(to->HasGenericStaticLink(from));
  }
  // The vector was filled before the deletion, so its size is still the old count; with 5 links
  // drawn, 2 have to remain.
  EXPECT_EQ(Links(Layer(applet, "DefaultLinkLayer")).size(), links.size() - 3);
  Close(applet);
}

TEST_F(DistributionNetworkAnalysisTest, ShiftCommaAndPeriodZoomAndAReadOnlyMoveStoresNothing) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadEurope(applet);
  if (HasFatalFailure()) return;
  Settle(applet);
  // Starts at the lowest step: comma leaves 0.25 as it is, then two periods give 0.5 and 0.75. The
  // last period is sent without a shift state and has to change nothing.
  applet->OVNetGraph->SetZoom(0.25);
  uint16_t key = VK_OEM_COMMA;
  applet->FormKeyDown(nullptr, key, 1);
  EXPECT_DOUBLE_EQ(applet->OVNetGraph->Zoom(), 0.25);
  for (double expected : {0.5, 0.75}) {
    // The handler takes the key by reference and may change it, so it is set again before each
    // call.
    key = VK_OEM_PERIOD;
    applet->FormKeyDown(nullptr, key, 1);
    EXPECT_DOUBLE_EQ(applet->OVNetGraph->Zoom(), expected);
  }
  key = VK_OEM_PERIOD;
  applet->FormKeyDown(nullptr, key, 0);
  EXPECT_DOUBLE_EQ(applet->OVNetGraph->Zoom(), 0.75);

  TOVNodeElement* node = Nodes(applet).front();
  auto* site = static_cast<TOVDNASite*>(node->Data());
  const size_t locations = applet->DataModule->Locations.size();
  applet->SetReadOnlyApplet(true);
  node->SetPosition(TOVPoint{17, 19});
  // The move is reported by calling the handler directly. In a read-only applet the site object
  // still follows the node to 17, but the stored locations keep their number and don't hold the
  // new point.
  applet->OVNetGraphEndMoveElement(node);
  EXPECT_EQ(site->X, 17);
  EXPECT_EQ(applet->DataModule->Locations.size(), locations);
  int32_t x = -1, y = -1;
  applet->DataModule->FindLocation(site->ID, x, y);
  EXPECT_NE(std::pair(x, y), std::pair(17, 19));
  applet->SetReadOnlyApplet(false);
  // Same node and same position as before; only the read-only state differs, and now the location
  // is stored.
  applet->OVNetGraphEndMoveElement(node);
  applet->DataModule->FindLocation(site->ID, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(17, 19));
  Close(applet);
}

TEST_F(DistributionNetworkAnalysisTest, TheContextFollowsTheSelectionAndTheLastMapAndViewComeBack) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadEurope(applet);
  if (HasFatalFailure()) return;
  Settle(applet);
  applet->UpdateContext(false);
  EXPECT_EQ(Context(applet), QStringList({"BOSite.Id=Null", "BOWarehouse.Id=Null", "StartDate", "EndDate",
                                          "BOItem.Id=Null", "BOPlanningWarehouseItemGroup.Id=Null"}));
  TOVNodeElement* node = Nodes(applet).front();
  applet->OVNetGraph->SelectElement(node);
  // Selecting the node is followed by a direct call of the click handler, after which the context
  // is expected to carry the site.
  applet->OVNetGraphClick(node);
  EXPECT_EQ(Context(applet).first(),
            QStringLiteral("BOSite.Id=%1").arg(static_cast<TOVDNASite*>(node->Data())->ID));
  applet->SetViewMode(2);
  Settle(applet);
  // The map and the view mode are saved before the applet closes, since the next one starts as a
  // new object and gets them back only through LoadClassContext.
  applet->SaveClassContext();
  Close(applet);

  applet = Open();
  ASSERT_TRUE(applet);
  applet->LoadClassContext();
  EXPECT_TRUE(applet->MapLoaded);
  EXPECT_EQ(applet->DataModule->MapBackgroundCode, QStringLiteral("EUROPE"));
  EXPECT_EQ(applet->ViewMode, 2);
  // The context brought a map back, so any analysis it started is left to finish before the applet
  // closes.
  Settle(applet);
  Close(applet);
}

}  // namespace

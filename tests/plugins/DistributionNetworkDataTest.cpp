// The distribution network analysis data module over the small demo
// database: the network and its map positions, analysis runs through a test
// starter (real runs, queued runs, failed runs and crafted result rows),
// distribution process records, the link editor's rows and the graph nodes.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <set>

#include "netgraph/OVNetGraph_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "tests/plugins/DistributionNetworkDataFixture.h"

namespace {

// Opening is conditional because earlier calls on the module may already have opened the data set.
void OpenIfClosedForTest(TDataSet* dataSet) {
  if (!dataSet->Active()) dataSet->Open();
}

TEST_F(DistributionNetworkData, TheNetworkTakesThePositionsOfItsMap) {
  const auto europe = Positions("EUROPE"), regions = Positions("REGIONS");
  module->LoadNetwork(QStringLiteral("EUROPE"));
  ASSERT_GT(module->Sites.Count(), 1);
  ASSERT_GT(module->WareHouses.Count(), module->Sites.Count());
  EXPECT_GT(module->MapBackgroundID, 0);
  int placed = 0;
  for (TOVDNAWareHouse* w : module->WareHouses) {
    SCOPED_TRACE(w->UniqueCode.toStdString());
    const auto own = europe.find(w->ID);
    int32_t x = 0, y = 0;
    w->GetLocation(x, y);
    // A warehouse without a row of its own is expected at its site's position. at() throws if the
    // site has none either, so this also demands that such a site is placed on this map.
    const auto expected = own != europe.end() ? own->second : europe.at(w->Site->ID);
    EXPECT_EQ(std::pair(x, y), expected);
    placed += own != europe.end();
    EXPECT_EQ(module->Sites.FindByID(w->Site->ID), w->Site);
    // Loading must not mark anything as modified, or untouched objects would look as if they had
    // changes to save.
    EXPECT_FALSE(w->Modified);
    EXPECT_FALSE(w->Site->Modified);
  }
  EXPECT_GT(placed, 0);
  EXPECT_LT(placed, module->WareHouses.Count()) << "some warehouses stand at their site";

  // The current map again: nothing is read.
  TOVDNAWareHouse* moved = module->WareHouses[0];
  // 777 is a marker that exists only in memory, so any fresh read of this warehouse would
  // overwrite it.
  moved->X = 777;
  const int warehouses = module->WareHouses.Count();
  module->LoadNetwork(QStringLiteral("EUROPE"));
  EXPECT_EQ(moved->X, 777);

  // The other map: known warehouses keep theirs, sites and new warehouses take the new map's.
  TOVDNAWareHouse* dropped = module->WareHouses[1];
  // The ID is taken before the delete. Deleting a warehouse also takes it out of the model, and
  // the next load makes a new object for the same record, which is why the count below is back to
  // its old value.
  const int32_t droppedId = dropped->ID;
  delete dropped;
  module->LoadNetwork(QStringLiteral("REGIONS"));
  EXPECT_EQ(module->WareHouses.Count(), warehouses);
  // Switching maps does not read this warehouse again, although the sites do get the new map's
  // positions.
  EXPECT_EQ(moved->X, 777);
  TOVDNAWareHouse* back = module->WareHouses.FindByID(droppedId);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::pair(back->X, back->Y), std::pair(0, 0)) << "no warehouse is placed on the second map";
  int unplaced = 0;
  for (TOVDNASite* site : module->Sites) {
    const auto own = regions.find(site->ID);
    // Unlike warehouses already known, every site is placed anew: at its row for this map, or at
    // zero if it has none.
    EXPECT_EQ(std::pair(site->X, site->Y), own != regions.end() ? own->second : std::pair(0, 0));
    unplaced += own == regions.end();
  }
  EXPECT_EQ(unplaced, 1);

  // RefreshSites reads names and positions again; the map's picture is a picture.
  TOVDNASite* site = module->Sites[0];
  // Changed only in memory, so the refresh has to bring back the stored name and clear the
  // modified mark.
  site->SetName(QStringLiteral("renamed"));
  site->X = 1;
  module->RefreshSites();
  EXPECT_NE(site->Name, QStringLiteral("renamed"));
  EXPECT_FALSE(site->Modified);
  // The blob stream reads from the current row, so the table must stand on the loaded map first.
  ASSERT_TRUE(module->MapBackgroundTable->FindRecordID(module->MapBackgroundID));
  QImage picture;
  std::unique_ptr<TStream> stream =
      module->MapBackgroundTable->CreateBlobStream(module->MapBackgroundTable->FieldByName(QStringLiteral("map")), bmRead);
  // Seeking to the end returns the length, which sizes the buffer. The stream must then go back to
  // the start, or the read would find nothing.
  QByteArray bytes(int(stream->Seek(0, soFromEnd)), '\0');
  stream->Seek(0, soFromBeginning);
  stream->Read(bytes.data(), int32_t(bytes.size()));
  ASSERT_TRUE(picture.loadFromData(bytes));
  EXPECT_EQ(picture.size(), QSize(800, 600));
}

TEST_F(DistributionNetworkData, GenericLinksAndWarehouseItemsLoadOnceAndJoinTheModel) {
  module->LoadNetwork(QStringLiteral("EUROPE"));
  module->LoadGenericLinks();
  auto stored = Library("BODistributionProcess", {"isGeneric", "warehouseSupplyingP", "warehouseReceivingP"});
  int generic = 0;
  // A true value counts as one, so the sum is the number of generic records.
  for (stored->First(); !stored->Eof(); stored->Next()) generic += stored->FieldByName("isGeneric")->AsBoolean();
  ASSERT_GT(generic, 0);
  // Equal counts show that the load took the generic records and left out all the others.
  EXPECT_EQ(module->Links.Count(), generic);
  for (Link* l : module->Links) {
    EXPECT_TRUE(l->IsStatic() && l->IsGeneric());
    EXPECT_FALSE(l->Modified);
    // The link must also be listed at its supplier, since a link known only to the model's own
    // list could not be reached from the warehouse.
    EXPECT_GE(l->Supplier->OutgoingLinks.IndexOf(l), 0);
  }
  module->LoadGenericLinks();
  EXPECT_EQ(module->Links.Count(), generic) << "a second load finds the same links";

  // The helper loads the same network and links once more, so what follows also rests on repeated
  // loads being harmless.
  auto [link, item] = GenericLinkWithItem();
  ASSERT_TRUE(link && item);
  EXPECT_TRUE(link->Supplier->HasItem(item));
  EXPECT_TRUE(link->Receiver->HasItem(item));
  const int present = item->WarehouseItemCount();
  // The helper has already loaded this item's warehouses, so a second load must leave the count as
  // it is.
  module->LoadWarehouseItems(item);
  EXPECT_EQ(item->WarehouseItemCount(), present);
  EXPECT_EQ(module->GetItemCode(item->ID), item->Name);
  // An ID the model does not know gives an empty code, not an error.
  EXPECT_EQ(module->GetItemCode(-5), QString());

  // The item filter: one code, then every item again.
  OpenIfClosedForTest(module->ItemTable);
  const int all = module->ItemTable->RecordCount();
  module->FilterItems(item->Name);
  EXPECT_EQ(module->ItemTable->RecordCount(), 1);
  module->FilterItems(QString());
  EXPECT_EQ(module->ItemTable->RecordCount(), all);
  // With a single item in the table the filter checks above would pass whether or not the filter
  // worked.
  EXPECT_GT(all, 1);
}

TEST_F(DistributionNetworkData, AnAllItemsRunFillsTheWarehousesOnly) {
  auto [link, item] = GenericLinkWithItem();
  ASSERT_TRUE(item);
  std::map<int32_t, double> nodeValues;
  int flowRows = 0;
  // Takes the expected figures from the service's own rows while they still exist: after the run
  // has ended and before the module loads them and rolls them back.
  craft = [&](IOVDBService* service) {
    const int32_t analysis = service->Get_ReturnValue()->Get_Value().ToInteger();
    auto nodes = Library("BOPAEDistributionNode", {"PAEDistributionAnalysisP", "warehouseP", "averageInventoryValue"},
                         service->Get_Transaction().get());
    for (nodes->First(); !nodes->Eof(); nodes->Next())
      if (nodes->FieldByName("PAEDistributionAnalysisP")->AsInteger() == analysis)
        nodeValues[nodes->FieldByName("warehouseP")->AsInteger()] = nodes->FieldByName("averageInventoryValue")->AsFloat();
    auto links = Library("BOPAEDistributionLink", {"PAEDistributionAnalysisP", "linkType"}, service->Get_Transaction().get());
    for (links->First(); !links->Eof(); links->Next())
      flowRows += links->FieldByName("PAEDistributionAnalysisP")->AsInteger() == analysis &&
                  links->FieldByName("linkType")->AsInteger() != 1;
  };
  Run(nullptr);
  // One entry with code 0 means that the end was reported once and without an error.
  EXPECT_EQ(ended, (std::vector<int32_t>{0}));
  EXPECT_FALSE(module->Busy);
  ASSERT_FALSE(nodeValues.empty());
  bool someValue = false;
  for (const auto& [id, value] : nodeValues) {
    TOVDNAWareHouse* w = module->WareHouses.FindByID(id);
    ASSERT_NE(w, nullptr);
    EXPECT_DOUBLE_EQ(w->AvgInventoryValue, value);
    // Zeros on both sides would match as well, so at least one real value is required.
    someValue |= value != 0;
  }
  EXPECT_TRUE(someValue);
  // A run over all items has figures per warehouse only, so the item's own entries at the
  // warehouses stay at zero.
  for (TOVDNAWarehouseDistributionItem* wi : item->WarehouseItems) EXPECT_EQ(wi->AvgInventoryValue, 0);
  EXPECT_GT(flowRows, 0);
  EXPECT_EQ(Count(Link::kDynamic), flowRows);
  for (Link* l : module->Links)
    if (l->IsDynamic()) EXPECT_EQ(l->WarehouseItemCount(), 0);
  // The results were rolled back with the service's transaction.
  auto after = Library("BOPAEDistributionNode", {"warehouseP"}, module->TransactionService->GetTransaction().get());
  EXPECT_TRUE(after->IsEmpty());
}

TEST_F(DistributionNetworkData, RequestsDuringARunAreServedNewestFirst) {
  module->LoadNetwork(QStringLiteral("EUROPE"));
  // Negative IDs give the model three items without stored records, which is enough here because
  // only the order of the runs matters.
  TOVDNAItem* a = module->GetItem(-11, "A");
  TOVDNAItem* b = module->GetItem(-12, "B");
  TOVDNAItem* c = module->GetItem(-13, "C");
  defer = true;
  Run(nullptr);
  Run(a);
  Run(b);
  Run(c);
  // The first request occupies the module, and the other three wait inside it without reaching the
  // starter.
  EXPECT_EQ(starts.size(), 1u);
  EXPECT_TRUE(module->Busy);
  // Finishing one run makes the module start the next, which puts a new entry into waiting. Four
  // requests therefore take four passes, and a fatal failure in the helper stops the test at once.
  for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(CompleteWaiting());
  // The requests came as all items, A, B, C. The first was already running, and the rest are taken
  // from the newest end: C, then B, then A.
  EXPECT_EQ(starts, (std::vector<TOVDNADistributionItem*>{nullptr, c, b, a}));
  EXPECT_EQ(ended.size(), 1u) << "once, after the last";
  EXPECT_FALSE(module->Busy);
}

TEST_F(DistributionNetworkData, AFailedRunRollsBackAndServesTheNext) {
  module->LoadNetwork(QStringLiteral("EUROPE"));
  defer = true;
  Run(nullptr);
  // The second request waits behind the first, so that there is something left to serve when the
  // first one fails.
  Run(nullptr);
  // Something of the service's own in its transaction, which the rollback takes away.
  auto own = Library("BOPAEDistributionAnalysis", {"startDate"}, module->TransactionService->GetTransaction().get());
  own->Append();
  own->Post();
  failNext = true;
  CompleteWaiting();
  // The open table may still show the row it appended, so it is closed and opened again to read
  // what the transaction really holds.
  own->Close();
  own->Open();
  EXPECT_TRUE(own->IsEmpty());
  EXPECT_EQ(starts.size(), 2u) << "the waiting request started";
  // A failure is not reported as the end while another request is still waiting.
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(Count(Link::kDynamic), 0);
  // failNext has cleared itself, so this run goes through the real service and brings its links.
  CompleteWaiting();
  EXPECT_EQ(ended, (std::vector<int32_t>{0}));
  EXPECT_GT(Count(Link::kDynamic), 0);
}

TEST_F(DistributionNetworkData, CraftedRowsMakeAndUpdateLinks) {
  auto [link, item] = GenericLinkWithItem();
  ASSERT_TRUE(link && item);
  TOVDNAWareHouse* src = link->Supplier;
  TOVDNAWareHouse* dst = link->Receiver;
  const int dynamicBefore = Count(Link::kDynamic);
  // The row names the static link as its process and carries the quantity 7, by which the dynamic
  // link made from it is found below.
  craft = [&](IOVDBService* service) { AddResultLink(service, src->ID, dst->ID, 3, 3, link->ID, 7); };
  Run(item);
  ASSERT_EQ(ended.size(), 1u);
  Link* flow = nullptr;
  for (Link* l : dst->IncomingLinks)
    if (l->IsDynamic() && l->FlowQty == 7) flow = l;
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->Supplier, src);
  EXPECT_TRUE(flow->CarriesItem(item));
  EXPECT_GT(Count(Link::kDynamic), dynamicBefore);
  // One row does two jobs: besides making the flow link, it updates the static link it refers to
  // with its average weight of 0.4.
  EXPECT_DOUBLE_EQ(link->AverageWeight, 0.4);
  EXPECT_TRUE(link->CarriesItem(item)) << "an active row attaches the receiver's item";
  // Results of an analysis are not edits, so they must not queue the link for saving.
  EXPECT_FALSE(link->Modified);

  // Without an item, an item link's row cannot be placed: the load stops.
  craft = [&](IOVDBService* service) { AddResultLink(service, src->ID, dst->ID, 1, 1, COVAPIInvalidRecordID, 0); };
  try {
    // The starter calls the module back directly, so an error raised while loading the results
    // comes out of this call and can be caught here.
    Run(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), Text(TModule::kItemNotPresent));
    EXPECT_EQ(e.Message(), QStringLiteral("There is a static link between two warehouses where the item is not present."));
  }
  // The error must not leave the module busy, or later requests would only queue up. The end is
  // reported for this run too, which makes two in total.
  EXPECT_FALSE(module->Busy);
  EXPECT_EQ(module->AnalysisItem, nullptr);
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(DistributionNetworkData, CreatedLinksComeBackWithTheirRecords) {
  auto [generic, item] = GenericLinkWithItem();
  ASSERT_TRUE(generic && item);
  TOVDNAWareHouse* supplier = generic->Supplier;
  TOVDNAWareHouse* receiver = generic->Receiver;
  TOVDNAWarehouseDistributionItem* atReceiver = receiver->FindWarehouseItem(item);
  ASSERT_NE(atReceiver, nullptr);
  // The item is put on the generic link first, so that its absence there after the new link is
  // made proves something.
  generic->AttachWarehouseItem(atReceiver);
  int created = 0, creating = 0;
  // The two counters tell an attempt from a success: the first rises each time a link is asked
  // for, the second only when one was made.
  module->OnLinkCreating = [&](IOVDBService*) { ++creating; };
  module->OnLinkCreated = [&](IOVDBService*, int32_t, bool, int32_t) { ++created; };

  auto transports = Library("BOTransportResource", {"code"});
  ASSERT_FALSE(transports->IsEmpty());
  const int32_t transport = transports->GetRecordID();
  module->CreateStaticLink(QStringLiteral("T-ITEM"), transport, 7200, item, receiver, supplier);
  ASSERT_EQ(created, 1);
  Link* made = module->Links[module->Links.Count() - 1];
  EXPECT_GT(made->ID, 0);
  // A link made for a single item has the kind 1.
  EXPECT_EQ(made->ItemKind, 1);
  EXPECT_EQ(made->TransportResource, transport);
  // Read through the link editor's transaction, because that is where the module makes the record.
  auto record = Library("BODistributionProcess", {"code", "transportResourceP", "supplyTime"},
                        module->LinkEditorTransaction->GetTransaction().get());
  ASSERT_TRUE(record->FindRecordID(made->ID));
  EXPECT_EQ(record->FieldByName("code")->AsString(), QStringLiteral("T-ITEM"));
  EXPECT_EQ(record->FieldByName("supplyTime")->AsInteger(), 7200);
  EXPECT_TRUE(made->CarriesItem(item));
  EXPECT_FALSE(generic->CarriesItem(item)) << "the item link replaces the generic one at the receiver";

  // Refused by the server (one warehouse at both ends): no link, no notification.
  const int links = module->Links.Count();
  module->CreateStaticLink(QStringLiteral("T-SAME"), COVAPIInvalidRecordID, 0, nullptr, receiver, receiver);
  // The second attempt was announced but never completed, so the counters now differ by one.
  EXPECT_EQ(creating, 2);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(module->Links.Count(), links);
  // A refused attempt must also clear the link in the making, or it would linger into the next
  // one.
  EXPECT_EQ(module->NewLink, nullptr);
}

TEST_F(DistributionNetworkData, ARecordGoesOnlyOnceNothingIsAttached) {
  auto [generic, item] = GenericLinkWithItem();
  ASSERT_TRUE(generic && item);
  TOVDNAWareHouse* supplier = generic->Supplier;
  TOVDNAWareHouse* receiver = generic->Receiver;
  // Opens a new table on every call, so each check reads the records as they are at that moment.
  auto records = [&] {
    return Library("BODistributionProcess", {"code"}, module->LinkEditorTransaction->GetTransaction().get());
  };
  Link* plain = Created(QStringLiteral("T-PLAIN"), nullptr, receiver, supplier);
  ASSERT_TRUE(plain);
  // With a null second argument no attached item is being removed; the record itself goes only if
  // nothing else holds it.
  module->DeleteLinkRecord(plain, nullptr);
  EXPECT_FALSE(records()->FindRecordID(plain->ID));

  // A link of an item loses its record with the item's relation.
  Link* own = Created(QStringLiteral("T-OWN"), item, receiver, supplier);
  ASSERT_TRUE(own);
  module->DeleteLinkRecord(own, nullptr);
  EXPECT_TRUE(records()->FindRecordID(own->ID)) << "the item is still attached";
  // Removing the last attached item takes the record along, so the same link that survived the
  // call above is now gone.
  module->DeleteLinkRecord(own, receiver->FindWarehouseItem(item));
  EXPECT_FALSE(records()->FindRecordID(own->ID));

  // A group's link keeps its record while the group is attached.
  auto groups = Library("BOPlanningWarehouseItemGroup", {"code"});
  ASSERT_FALSE(groups->IsEmpty());
  TOVDNAPlanningWIG* group = module->GetPlanningWIG(groups->GetRecordID(), groups->FieldByName("code")->AsString());
  Link* grouped = Created(QStringLiteral("T-GROUP"), group, receiver, supplier);
  ASSERT_TRUE(grouped);
  // The same call that removed the plain link's record leaves this one alone.
  module->DeleteLinkRecord(grouped, nullptr);
  EXPECT_TRUE(records()->FindRecordID(grouped->ID));
}

TEST_F(DistributionNetworkData, TheLinkEditorListsLinksByCode) {
  module->LoadNetwork(QStringLiteral("EUROPE"));
  module->LoadGenericLinks();
  ASSERT_GE(module->Links.Count(), 1);
  Link* first = module->Links[0];
  // Built by hand without a code or a stored record, like a flow found by an analysis. The row's
  // code therefore has to be put together from the two warehouses.
  auto* flow = new Link;
  flow->SetSupplier(first->Supplier);
  flow->SetReceiver(first->Receiver);
  flow->LinkKind = Link::kDynamic;
  flow->ItemKind = 3;
  flow->FlowQty = 5;
  module->Links.Add(flow);

  // Null for item and warehouses means no restriction, so the one dynamic link in the model gives
  // one row.
  module->FillLinkRows(Link::kDynamic, nullptr, nullptr, nullptr);
  TOVMemoryDataset& rows = *module->DistributionProcessDataset;
  ASSERT_EQ(rows.RecordCount(), 1);
  EXPECT_EQ(rows.FieldByName("code")->AsString(), first->Supplier->UniqueCode + "/" + first->Receiver->UniqueCode);
  EXPECT_EQ(rows.FieldByName("OriginCode")->AsString(), QStringLiteral("Generic Links"));
  EXPECT_DOUBLE_EQ(rows.FieldByName("AverageFlowQty")->AsFloat(), 5);

  // Runs the opposite way to the first link: that link's supplier is the receiver here, and its
  // receiver the supplier.
  Link* second = Created(QStringLiteral("A-FIRST"), nullptr, first->Supplier, first->Receiver);
  ASSERT_TRUE(second);
  module->FillLinkEditorDatasets(Link::kStatic, nullptr, first->Supplier, first->Receiver);
  QStringList codes;
  for (rows.First(); !rows.Eof(); rows.Next()) codes << rows.FieldByName("code")->AsString();
  QStringList sorted = codes;
  // The rows are compared with a sorted copy of themselves, which checks their order without
  // fixing which other links the demo data holds.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(codes, sorted);
  EXPECT_TRUE(codes.contains(QStringLiteral("A-FIRST")));
  EXPECT_EQ(module->SourceWarehouseDataset->RecordCount(), 2);

  // Deleting a row deletes the link and its record; a row the model lacks is refused.
  ASSERT_TRUE(rows.Locate("code", QStringLiteral("A-FIRST"), {}));
  // Kept apart because the link object goes when its row is deleted.
  const int32_t id = second->ID;
  rows.Delete();
  EXPECT_EQ(module->Links.FindByID(id), nullptr);
  auto records = Library("BODistributionProcess", {"code"}, module->LinkEditorTransaction->GetTransaction().get());
  EXPECT_FALSE(records->FindRecordID(id));
  // The flag is up only while the planted row goes in, and is lowered before the delete so that
  // the module handles that one as an ordinary deletion.
  module->FillingLinkRows = true;
  rows.Append();
  rows.FieldByName("id")->SetAsInteger(-77);
  rows.FieldByName("code")->SetAsString("ZZ");
  rows.Post();
  module->FillingLinkRows = false;
  // Counted with the planted row included, so an equal count afterwards means that the refused row
  // is still there.
  const int before = rows.RecordCount();
  try {
    rows.Delete();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Distribution Process not found"));
  }
  EXPECT_EQ(rows.RecordCount(), before);
}

TEST_F(DistributionNetworkData, NodesStandAtTheirPositionsAndSwapOnExpand) {
  auto [link, item] = GenericLinkWithItem();
  ASSERT_TRUE(item);
  TForm form(nullptr);
  auto* graph = new TOVNetGraph(&form, &form);
  // One display feature for each kind of node, named after the site and warehouse classes. They
  // are put on the graph before any nodes are added.
  for (const char* name : {"BOSite", "BOWarehouse"}) {
    auto* feature = new TOVShapeNodeDisplayFeature(&form);
    feature->SetFeatureName(QString::fromLatin1(name));
    feature->SetDisplayElementName(QStringLiteral("Shape Node"));
    feature->SetParent(graph);
  }
  // The module is handed only the graph, and its nodes turn up in this layer.
  TOVLayer* layer = graph->AddNewLayer(QStringLiteral("SitesLayer"), 1);
  module->AddNodesToGraph(graph, item);
  ASSERT_EQ(layer->GetElementCount(), module->Sites.Count());
  for (int i = 0; i < layer->GetElementCount(); ++i) {
    auto* node = static_cast<TOVShapeNode*>(layer->GetElement(i));
    auto* site = dynamic_cast<TOVDNASite*>(node->Data());
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(node->Caption, site->Name);
    EXPECT_EQ(node->Position().X, site->X);
    EXPECT_EQ(node->Position().Y, site->Y);
    // A site that does not hold the item is still drawn, but disabled.
    EXPECT_EQ(node->Enabled(), site->HasItem(item));
  }
  TOVDNASite* site = link->Receiver->Site;
  module->ExpandSite(graph, site, item);
  // The site's own node goes and its warehouses' nodes come: with 5 sites, one of them holding 3
  // warehouses, 5 - 1 + 3 = 7 elements.
  EXPECT_EQ(layer->GetElementCount(), module->Sites.Count() - 1 + site->WarehouseCount());
  for (int i = 0; i < layer->GetElementCount(); ++i) {
    EXPECT_NE(layer->GetElement(i)->Data(), site);
    if (auto* w = dynamic_cast<TOVDNAWareHouse*>(layer->GetElement(i)->Data())) {
      int32_t x = 0, y = 0;
      // Gives the warehouse's effective position, which is its site's when it has none of its own,
      // and the node must stand at the same place.
      w->GetLocation(x, y);
      EXPECT_EQ(static_cast<TOVNodeElement*>(layer->GetElement(i))->Position().X, x);
      EXPECT_EQ(static_cast<TOVShapeNode*>(layer->GetElement(i))->Enabled(), w->HasItem(item));
    }
  }
  module->CollapseSite(graph, site, item);
  // Collapsing undoes the swap in full: one node per site again, and the site no longer marked as
  // expanded.
  EXPECT_EQ(layer->GetElementCount(), module->Sites.Count());
  EXPECT_FALSE(site->Expanded);
}

TEST_F(DistributionNetworkData, ModifiedLinksAreSavedAndMissingRecordsAreNeverTouched) {
  auto [generic, item] = GenericLinkWithItem();
  ASSERT_TRUE(generic);
  Link* made = Created(QStringLiteral("T-SAVE"), nullptr, generic->Receiver, generic->Supplier);
  ASSERT_TRUE(made);
  // The setters mark the link as modified, which is what makes the visit below pick it up.
  made->SetCost(12.5);
  made->SetWeight(3);
  // Goes through all sites, so the test need not know which of them hands out the link. Saving
  // clears the modified mark, as checked at the end.
  for (TOVDNASite* site : module->Sites) site->VisitModifiedLinks(module->SaveLinkRecordCallback());
  auto record = Library("BODistributionProcess", {"cost", "weight", "supplyTime"},
                        module->LinkEditorTransaction->GetTransaction().get());
  ASSERT_TRUE(record->FindRecordID(made->ID));
  EXPECT_DOUBLE_EQ(record->FieldByName("cost")->AsFloat(), 12.5);
  EXPECT_DOUBLE_EQ(record->FieldByName("weight")->AsFloat(), 3);
  EXPECT_FALSE(made->Modified);

  // A link whose record is gone: the save refuses, the delete leaves the table's current record alone.
  Link ghost;
  ghost.ID = 987654;
  EXPECT_THROW(module->SaveLinkRecord(&ghost, nullptr), Exception);
  module->DeleteLinkRecord(&ghost, nullptr);
  EXPECT_TRUE(Library("BODistributionProcess", {"code"}, module->LinkEditorTransaction->GetTransaction().get())
                  ->FindRecordID(made->ID));
  // No supplier: nothing is made or sent.
  EXPECT_THROW(module->CreateStaticLink(QStringLiteral("T-NONE"), COVAPIInvalidRecordID, 0, nullptr, generic->Receiver,
                                        nullptr),
               Exception);
  EXPECT_EQ(module->NewLink, nullptr);
}

}  // namespace

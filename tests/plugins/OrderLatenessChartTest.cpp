// The Order Lateness request list (drops, validation, removal) over the small
// demo and the bubble chart over points the test writes: series per legend
// row, colours and shapes, bubble size controls, legend texts, the past-due
// line, hiding, the indicators and the copied data.

#include <gtest/gtest.h>

#include "charts/OVBubble_O.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVStaticLine_O.h"
#include "controls/OVDragDropListView_CMP.h"
#include "foundation/OVDateGroup_UNT.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVUtils_UNT.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TrackBar.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "tests/plugins/OrderLatenessFixture.h"

namespace {

using TEntries = std::vector<std::pair<QString, OleVariant>>;

// Fixture for the request list and base of the chart tests below. Its helpers open the applet over
// the demo's horizon, act out a drag from another applet, read the list back as text and pick
// suitable demo records. A drop on the list just marks the applet as needing an update, while a
// drop on the chart or a reload starts a service that Settle waits for.
class OrderLatenessRequestTest : public OrderLatenessFixture {
 protected:
  TOVOrderLatenessGraphForm* OpenOverTheDemo() {
    TOVOrderLatenessGraphForm* applet = Open(false);
    if (!applet) return nullptr;
    applet->HorizonOptions->Set_Mode(0);
    applet->HorizonOptions->Set_AbsoluteStart(Day(orvane::demo::kHorizonStart));
    // Dates count in days, so the end lies a quarter of a day, six hours, before the day of
    // kHorizonEnd.
    applet->HorizonOptions->Set_AbsoluteEnd(Day(orvane::demo::kHorizonEnd) - 0.25);
    // The applet holds its own copies of the horizon. They are taken from the options after the
    // mode and both dates are set, so they reflect all three.
    applet->HorizonStart = applet->HorizonOptions->Get_StartDate();
    applet->HorizonEnd = applet->HorizonOptions->Get_EndDate();
    return applet;
  }
  // A drag of the entries over and onto the chart or the list; whether it was accepted.
  bool Drop(TOVOrderLatenessGraphForm* applet, const TEntries& entries, bool onChart = false) {
    // The master is kept in a local variable because the drag object is given a bare pointer, and
    // both drag calls use it.
    ComPtr<IOVMasterData> master = Master(entries);
    TOVDragObject drag(master.get(), nullptr, nullptr);
    const bool accept = applet->MainChartDragOver(&drag);
    // As in a real drag, the drop happens only if the drag-over step accepted the entries.
    if (accept) applet->MainChartDragDrop(&drag, onChart);
    return accept;
  }
  // "kind code type" per entry, in list order.
  static QStringList Entries(TOVOrderLatenessGraphForm* applet) {
    QStringList entries;
    // The image index of an item doubles as its request kind, so a customer entry with code C1
    // reads "0 C1 Business Partner".
    TOVDragDropListView& list = *applet->DragInfoListView;
    for (int i = 0; i < list.ItemCount(); ++i)
      entries << QStringLiteral("%1 %2 %3")
                     .arg(TListView::ItemImageIndex(list.Items(i)))
                     .arg(list.Items(i)->text(0), list.Items(i)->text(1));
    return entries;
  }
  // The id of -1 means nothing was found; the tests assert a positive id before they use a record.
  struct TRecord {
    int32_t id = -1;
    QString code;
  };
  // The first record of the class (with a value in field, when given).
  TRecord First(const char* className, const char* codeField = "code", const char* field = nullptr) {
    // The extra field is requested only when the caller names one. It is then read as a reference,
    // and a record counts only if that reference is set, that is, above 0.
    auto table = field ? Library(className, {codeField, field}) : Library(className, {codeField});
    for (table->First(); !table->Eof(); table->Next())
      if (!field || table->FieldByName(QString::fromLatin1(field))->AsInteger() > 0)
        return {table->GetRecordID(), table->FieldByName(QString::fromLatin1(codeField))->AsString()};
    return {};
  }
  // The ship-to customer with the most late lines.
  TRecord LateCustomer() {
    auto lines = Library("BOCustomerOrderLine", {"shipToCustomerP", "shipToCustomerP.code", "lateness"});
    std::map<int32_t, std::pair<int, QString>> counts;
    for (lines->First(); !lines->Eof(); lines->Next()) {
      // Lateness is in seconds, so a line counts from more than one day: 90000 does, exactly 86400
      // does not.
      if (lines->FieldByName("lateness")->AsInteger() <= 86400) continue;
      auto& entry = counts[lines->FieldByName("shipToCustomerP")->AsInteger()];
      ++entry.first;
      entry.second = lines->FieldByName("shipToCustomerP.code")->AsString();
    }
    TRecord best;
    int most = 0;
    // The map is walked by ascending id and the comparison is strict, so of two customers with
    // equally many late lines the one with the lower id wins. Without late lines the empty record
    // is returned.
    for (const auto& [id, entry] : counts)
      if (entry.first > most) most = entry.first, best = {id, entry.second};
    return best;
  }
};

TEST_F(OrderLatenessRequestTest, DropsAddTheEntriesOfTheirKeysAndSetTheLegendMode) {
  TOVOrderLatenessGraphForm* applet = OpenOverTheDemo();
  ASSERT_TRUE(applet);
  const TRecord group = First("BOPlanningWarehouseItemGroup", "uniqueCode"), customer = First("BOCustomer"),
                supplier = First("BOSupplier"), siteGroup = First("BOSiteGroup"), site = First("BOSite"),
                buyer = First("BOBuyerPlanner", "uniqueCode"), sku = First("BOSKUItem");
  auto skus = Library("BOWarehouseSKUItem", {"warehouseP.uniqueCode", "itemP.code"});
  const int32_t warehouseSku = skus->GetRecordID();
  const QString warehouse = skus->FieldByName("warehouseP.uniqueCode")->AsString(),
                item = skus->FieldByName("itemP.code")->AsString();
  ASSERT_TRUE(group.id > 0 && customer.id > 0 && supplier.id > 0 && buyer.id > 0 && warehouseSku > 0);
  // Each row starts from legend mode 1, so an unchanged 1 shows that the drop did not touch it.
  // The expected entries follow the order in which the applet reads the keys, not the order they
  // are given: the site group comes before the site although its key is second. Customers and
  // suppliers lead to mode 2, items to mode 4; a drop of a location and an item ends at 4.
  const struct {
    const char* what;
    uint8_t orderMode;
    TEntries keys;
    bool accepted;
    QStringList entries;
    uint8_t legendMode;
  } cases[] = {
      {"a warehouse item group alone", 0, {{"BOWarehouseItemGroup.Id", group.id}}, true, {"5 " + group.code + " Item"}, 4},
      {"a supplier with items in demand mode", 0,
       {{"BOSupplier.Id", supplier.id}, {"BOSKUItem.Id", sku.id}}, false, {}, 1},
      {"a customer in supply mode", 1, {{"BOCustomer.Id", customer.id}}, false, {}, 1},
      {"a supplier in supply mode", 1, {{"BOSupplier.Id", supplier.id}}, true,
       {"1 " + supplier.code + " Business Partner"}, 2},
      {"a warehouse SKU item: its warehouse and item", 0, {{"BOWarehouseSKUItem.Id", warehouseSku}}, true,
       {"4 " + warehouse + " Location", "7 " + item + " Item"}, 4},
      {"locations and a buyer/planner, the last key read sets the mode", 0,
       {{"BOSite.Id", site.id}, {"BOSiteGroup.Id", siteGroup.id}, {"BOBuyerPlanner.Id", buyer.id}}, true,
       {"2 " + siteGroup.code + " Location", "3 " + site.code + " Location", "8 " + buyer.code + " Item"}, 4},
      {"an id of another class adds nothing", 0, {{"BOCustomer.Id", site.id}}, true, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    applet->DragInfoListView->ClearDragInfo();
    // Cleared before the drop, so the check of NeedsUpdate below sees the effect of this row
    // alone.
    applet->SetNeedsUpdate(false);
    applet->SetOrderMode(c.orderMode);
    applet->Options->LegendMode = 1;
    EXPECT_EQ(Drop(applet, c.keys), c.accepted);
    EXPECT_EQ(Entries(applet), c.entries);
    EXPECT_EQ(applet->Options->LegendMode, c.legendMode);
    EXPECT_EQ(applet->NeedsUpdate, !c.entries.isEmpty()) << "a drop on the list only asks for an update";
    EXPECT_FALSE(applet->GetAreDBServicesRunning());
  }
  applet->SetOrderMode(0);

  // Twice the same: nothing new, the former legend mode back.
  applet->DragInfoListView->ClearDragInfo();
  ASSERT_TRUE(Drop(applet, {{"BOCustomer.Id", customer.id}}));
  ASSERT_TRUE(Drop(applet, {{"BOWarehouseSKUItem.Id", warehouseSku}}));
  // Set to a mode that neither drop would choose, so a change by the repeated drops would show.
  applet->Options->LegendMode = 0;
  EXPECT_TRUE(Drop(applet, {{"BOCustomer.Id", customer.id}}));
  EXPECT_TRUE(Drop(applet, {{"BOWarehouseSKUItem.Id", warehouseSku}}));
  // One entry from the customer and two from the warehouse SKU item, its warehouse and its item;
  // the repeated drops add none.
  EXPECT_EQ(applet->DragInfoListView->ItemCount(), 3);
  EXPECT_EQ(applet->Options->LegendMode, 0);

  // A drop on the chart loads at once.
  const TRecord late = LateCustomer();
  ASSERT_GT(late.id, 0);
  applet->DragInfoListView->ClearDragInfo();
  ASSERT_TRUE(Drop(applet, {{"BOCustomer.Id", late.id}}, true));
  // This time the service runs right after the drop, so the points can be checked only once Settle
  // has returned.
  EXPECT_TRUE(applet->GetAreDBServicesRunning());
  ASSERT_TRUE(Settle(applet));
  EXPECT_GT(applet->DataModule->PointsDataset->RecordCount(), 0);
  EXPECT_FALSE(applet->NeedsUpdate);
  EXPECT_EQ(applet->Options->LegendMode, 2);
  EXPECT_GT(applet->MainChart->SeriesCount(), 0);
  Close(applet);
}

TEST_F(OrderLatenessRequestTest, ValidationDropsWrongClassesAndSiteGroupsAreFoundUpTheHierarchy) {
  TOVOrderLatenessGraphForm* applet = OpenOverTheDemo();
  ASSERT_TRUE(applet);
  TOVDragDropListView& list = *applet->DragInfoListView;
  const TRecord customer = First("BOCustomer"), site = First("BOSite");
  auto groups = Library("BOSiteGroup", {"code", "siteGroupParentP", "siteGroupParentP.code"});
  TRecord child, parent;
  // Stops at the first group that has a parent. Both records are copied out, because the table
  // moves on before the loop condition is tested again.
  for (groups->First(); !groups->Eof() && child.id < 0; groups->Next())
    if (groups->FieldByName("siteGroupParentP")->AsInteger() > 0) {
      child = {groups->GetRecordID(), groups->FieldByName("code")->AsString()};
      parent = {groups->FieldByName("siteGroupParentP")->AsInteger(),
                groups->FieldByName("siteGroupParentP.code")->AsString()};
    }
  ASSERT_GT(child.id, 0) << "a demo site group under a parent";

  // A site posing as a customer goes, with the other entry of its code; kind 1 is not tested.
  list.AddDragInfo(RequestCustomer, customer.id, customer.code, "Business Partner");
  list.AddDragInfo(RequestCustomer, site.id, site.code, "Business Partner");
  list.AddDragInfo(RequestSite, site.id, site.code, "Location");
  list.AddDragInfo(RequestSupplier, site.id, QStringLiteral("NOT-A-SUPPLIER"), "Business Partner");
  // Four entries go in and two stay. The false customer is removed and takes the site entry with
  // the same code along, while the supplier entry stays even though its id belongs to a site.
  applet->ValidateRequestList();
  EXPECT_EQ(Entries(applet), (QStringList{"0 " + customer.code + " Business Partner",
                                          "1 NOT-A-SUPPLIER Business Partner"}));

  list.ClearDragInfo();
  list.AddDragInfo(RequestSiteGroup, parent.id, parent.code, "Location");
  // The list holds just the parent, so the child is resolved by following its parent reference
  // until a group in the list is met. The id returned is that of the entry, not of the group asked
  // for.
  EXPECT_EQ(applet->FindSiteGroupEntry(child.id), parent.id);
  EXPECT_EQ(applet->FindSiteGroupEntry(0), COVAPIInvalidRecordID);
  list.ClearDragInfo();
  // With an empty list the walk passes the top of the hierarchy without a match.
  EXPECT_EQ(applet->FindSiteGroupEntry(child.id), COVAPIInvalidRecordID);

  // A parent that leads back to the child ends the walk (written in the edit transaction, not kept).
  TOVOrderLatenessDataModule& m = *applet->DataModule;
  TOVTable& table = *m.SiteGroupTable;
  // The applet's own table is moved to the edit transaction, so that a lookup through it sees the
  // changed parent before anything is committed.
  table.SetTransaction_(m.EditTransaction);
  table.Open();
  ASSERT_TRUE(table.FindRecordID(parent.id));
  table.Edit();
  table.FieldByName("siteGroupParentP")->SetAsInteger(child.id);
  table.Post();
  table.Close();
  // The list is still empty, so no entry can end the walk early. It goes from child to parent and
  // back to child, and has to notice the repetition instead of running forever.
  EXPECT_EQ(applet->FindSiteGroupEntry(child.id), COVAPIInvalidRecordID);
  // The loop in the hierarchy is discarded and the table put back on the service transaction, in
  // that order, before the applet closes.
  m.EditTransaction->Rollback(false);
  table.SetTransaction_(m.ServiceTransaction);
  Close(applet);
}

TEST_F(OrderLatenessRequestTest, LoadedPointsFindTheirCustomerSiteAndItemEntries) {
  TOVOrderLatenessGraphForm* applet = OpenOverTheDemo();
  ASSERT_TRUE(applet);
  const TRecord customer = LateCustomer();
  ASSERT_GT(customer.id, 0);
  auto groups = Library("BOSiteGroup", {"code", "siteGroupParentP"});
  TRecord top;
  // No early exit here: the last group without a parent is the one kept.
  for (groups->First(); !groups->Eof(); groups->Next())
    if (groups->FieldByName("siteGroupParentP")->AsInteger() <= 0)
      top = {groups->GetRecordID(), groups->FieldByName("code")->AsString()};
  ASSERT_GT(top.id, 0);
  ASSERT_TRUE(Drop(applet, {{"BOCustomer.Id", customer.id}}));
  ASSERT_TRUE(Drop(applet, {{"BOSiteGroup.Id", top.id}}));
  applet->ReloadData();
  ASSERT_TRUE(Settle(applet));

  // Some of the points: a warehouse and an item of a line, entered after the load.
  TOVMemoryDataset& points = *applet->DataModule->PointsDataset;
  ASSERT_GT(points.RecordCount(), 1);
  points.First();
  auto items = Library("BOWarehouseItem", {"warehouseP", "itemP", "warehouseP.code", "itemP.code"});
  // The table must stay on this record, because the loop over the points reads the warehouse's
  // code from it again.
  ASSERT_TRUE(items->FindRecordID(points.FieldByName("WarehouseItemID")->AsInteger()));
  const int32_t warehouse = items->FieldByName("warehouseP")->AsInteger(), item = items->FieldByName("itemP")->AsInteger();
  const QString itemCode = items->FieldByName("itemP.code")->AsString();
  ASSERT_TRUE(Drop(applet, {{"BOWarehouse.Id", warehouse}, {"BOSKUItem.Id", item}}));
  applet->ReloadData();
  ASSERT_TRUE(Settle(applet));
  int unchanged = 0, ofTheWarehouse = 0, ofTheItem = 0;
  for (points.First(); !points.Eof(); points.Next()) {
    const QString code = points.FieldByName("OrderCode")->AsString();
    SCOPED_TRACE(code.toStdString());
    const bool ofCustomer = points.FieldByName("CustomerCode")->AsString() == customer.code;
    // A point of another customer carries -1, which matches no legend row.
    EXPECT_EQ(points.FieldByName("CustomerLegendID")->AsInteger(), ofCustomer ? customer.id : -1);
    const bool inWarehouse = points.FieldByName("WarehouseCode")->AsString() == items->FieldByName("warehouseP.code")->AsString();
    // Both entries can apply to a point, as the warehouse may lie below the site group. The closer
    // one wins, and the group is the fallback for points of other warehouses.
    EXPECT_EQ(points.FieldByName("SiteLegendID")->AsInteger(), inWarehouse ? warehouse : top.id)
        << "the warehouse first, else the group above the site's";
    ofTheWarehouse += inWarehouse;
    // The separator is part of the test, so that an item A1 matches A1@X but not A10@X.
    const bool ofItem = points.FieldByName("ItemCode")->AsString().startsWith(itemCode + u'@');
    if (ofItem) EXPECT_EQ(points.FieldByName("ItemsLegendID")->AsInteger(), item);
    ofTheItem += ofItem;
    if (points.FieldByName("LatenessIncrease")->AsFloat() == 0) {
      EXPECT_EQ(points.FieldByName("LatenessLegendID")->AsInteger(), 1) << "no previous date: unchanged";
      ++unchanged;
    }
  }
  // The three counters make sure that the checks inside the loop were reached at all.
  EXPECT_GT(unchanged, 0);
  EXPECT_GT(ofTheWarehouse, 0);
  EXPECT_GT(ofTheItem, 0);
  // Two site rows, for the site group and the warehouse, and one item row: the legend tables hold
  // one row per entry of the list.
  EXPECT_EQ(applet->DataModule->SiteDataset->RecordCount(), 2);
  EXPECT_EQ(applet->DataModule->ItemsDataset->RecordCount(), 1);

  // Delete on the chart removes the entries of the selected series and loads again; all series selected, all.
  const TRecord other = First("BOCustomer");
  // If both were the same customer the drop would add nothing and the chart would have one series
  // instead of two.
  ASSERT_NE(other.id, customer.id);
  ASSERT_TRUE(Drop(applet, {{"BOCustomer.Id", other.id}}));
  applet->ReloadData();
  ASSERT_TRUE(Settle(applet));
  ASSERT_EQ(applet->Options->LegendMode, 2);
  ASSERT_EQ(applet->MainChart->SeriesCount(), 2);
  applet->MainChart->AddSelection(applet->OVChartView->GetSeriesById(customer.id));
  applet->ChartPageControl->SetActivePage(applet->GraphTabSheet);
  // 46 is the virtual key code of Delete. The handler takes the key by reference and sets it to 0
  // once it has dealt with it.
  uint16_t key = 46;
  applet->FormKeyDown(applet, key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(Entries(applet).join(',').contains(customer.code));
  // Five entries were in the list: two customers, a site group, a warehouse and an item. One
  // customer is gone.
  EXPECT_EQ(applet->DragInfoListView->ItemCount(), 4);
  EXPECT_TRUE(applet->GetAreDBServicesRunning());
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->Options->LegendMode, 2);
  ASSERT_EQ(applet->MainChart->SeriesCount(), 1);
  applet->MainChart->AddSelection(applet->MainChart->Series(0));
  // Just one series is left, so selecting it selects them all. The location and item entries are
  // then removed too, and with an empty list the points are cleared without starting a service.
  key = 46;
  applet->FormKeyDown(applet, key, 0);
  EXPECT_EQ(applet->DragInfoListView->ItemCount(), 0);
  EXPECT_EQ(points.RecordCount(), 0);
  EXPECT_FALSE(applet->GetAreDBServicesRunning());

  // The groups of a late line's item of a family: each finds late lines of the demo.
  const QString sku = QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].");
  auto late = Library("BOCustomerOrderLine",
                      {"lateness", "warehouseItemP.buyerPlannerP", "warehouseItemP.planningWarehouseItemGroupP",
                       "warehouseItemP.siteP", "warehouseItemP.[BOWarehouseSKUItem].warehouseItemFamilyP",
                       "warehouseItemP.[BOWarehouseSKUItem].warehouseItemFamilyP.itemP"});
  // Filled from the first demo line that is more than two days late, over 172800 seconds, and
  // whose item has a warehouse item family. All five ids come from that one line.
  std::vector<std::pair<const char*, int32_t>> kinds;
  for (late->First(); !late->Eof() && kinds.empty(); late->Next()) {
    const int32_t family = late->FieldByName(sku + "warehouseItemFamilyP")->AsInteger();
    if (late->FieldByName("lateness")->AsInteger() <= 2 * 86400 || family <= 0) continue;
    kinds = {{"BOItemFamily.Id", late->FieldByName(sku + "warehouseItemFamilyP.itemP")->AsInteger()},
             {"BOWarehouseItemFamily.Id", family},
             {"BOPlanningWarehouseItemGroup.Id", late->FieldByName("warehouseItemP.planningWarehouseItemGroupP")->AsInteger()},
             {"BOBuyerPlanner.Id", late->FieldByName("warehouseItemP.buyerPlannerP")->AsInteger()},
             {"BOSite.Id", late->FieldByName("warehouseItemP.siteP")->AsInteger()}};
  }
  ASSERT_FALSE(kinds.empty()) << "a late demo line of an item in a family";
  // Each group is dropped alone on the chart. The line it was taken from belongs to it, so at
  // least one point has to come back.
  for (const auto& [key, id] : kinds) {
    SCOPED_TRACE(key);
    applet->DragInfoListView->ClearDragInfo();
    ASSERT_TRUE(Drop(applet, {{QString::fromLatin1(key), id}}, true));
    ASSERT_TRUE(Settle(applet));
    EXPECT_GT(points.RecordCount(), 0);
  }
  Close(applet);
}

// ---- the chart over points of the test's own

class OrderLatenessChartTest : public OrderLatenessRequestTest {
 protected:
  // One row of test data. The same legend id is written to five legend fields, so the point
  // belongs to the row with that id whichever of those modes the chart is in. The sign of increase
  // decides its lateness variation row.
  struct TPoint {
    double planned;   // days after Today
    double lateness;  // days
    double shipment;
    int32_t legend;  // the id in every legend field
    double increase = 0;
  };
  // The points as a load leaves them (no events, read-only afterwards), then the chart.
  static void SetPoints(TOVOrderLatenessGraphForm* applet, const std::vector<TPoint>& points) {
    TOVOrderLatenessDataModule& m = *applet->DataModule;
    applet->ClearPoints();
    TOVMemoryDataset& data = *m.PointsDataset;
    // The handlers are put aside while the rows are written, so that posting does not trigger the
    // reactions meant for a user's edit. They come back below, after the dataset is read-only
    // again.
    const auto beforePost = data.BeforePost, afterPost = data.AfterPost;
    data.BeforePost = data.AfterPost = nullptr;
    m.SetPointsReadOnly(false);
    int32_t order = 0;
    // Both limits start at 0, so the range always includes it: increases of -1 and 2 give -1 to 2,
    // while 2 alone gives 0 to 2.
    applet->MinIncrease = applet->MaxIncrease = 0;
    // Resets the data's date range, so that WidenDates builds it from these points and not from
    // those of the call before.
    applet->DataStart = applet->DataEnd = 0;
    for (const TPoint& p : points) {
      data.Append();
      auto set = [&data](const char* name, const OleVariant& value) { data.FieldByName(name)->SetValue(value); };
      const TDateTime planned = applet->Today + p.planned;
      set("OrderID", ++order);
      set("OrderCode", QStringLiteral("ORD%1").arg(order));
      set("OrderType", CustomerOrderLineClassType);
      set("PlannedDate", OleVariant::FromDate(planned));
      set("Shipment", p.shipment);
      set("Revenue", p.shipment * 2);
      set("profit", p.shipment);
      set("LatenessOnCommitted", int32_t(p.lateness * 86400));
      set("LatenessIncrease", p.increase);
      // A point enters the chart when the field of the current mode holds the id of a legend row.
      // The lateness variation row comes from the sign instead: -1 gives row 0, 0 gives row 1 and
      // 2 gives row 2.
      for (const char* field :
           {"PriorityLegendID", "OrderTypeLegendID", "CustomerLegendID", "SiteLegendID", "ItemsLegendID"})
        set(field, p.legend);
      set("LatenessLegendID", p.increase < 0 ? 0 : p.increase == 0 ? 1 : 2);
      set("hide", false);
      data.Post();
      applet->MinIncrease = std::min(applet->MinIncrease, p.increase);
      applet->MaxIncrease = std::max(applet->MaxIncrease, p.increase);
      applet->WidenDates(planned, true);
    }
    m.SetPointsReadOnly(true);
    data.BeforePost = beforePost;
    data.AfterPost = afterPost;
    // The extremes and the legend rows are prepared first, since the chart is rebuilt from the
    // points and these rows.
    m.ComputeExtremes();
    applet->FillRequestLegends();
    applet->RebuildChart();
  }
  static TOVBubbleSeries* Series(TOVOrderLatenessGraphForm* applet, int index) {
    return dynamic_cast<TOVBubbleSeries*>(applet->MainChart->Series(index));
  }
  // Distinct colours for the applet's named colours, read back by name.
  static void PaintColours(TOVOrderLatenessGraphForm* applet) {
    const ComPtr<IOVColorOptions>& colours = applet->ColorOptions;
    // Gives the colours in turn the greys 0x010101, 0x020202 and so on. A series with the wrong
    // named colour therefore fails the comparison even if the default colours happen to be equal.
    for (int32_t i = 0; i < colours->Get_Count(); ++i)
      colours->Set_ColorByName(colours->Get_Name(i), TColor(0x010101 * (i + 1)));
  }
  static TColor Colour(TOVOrderLatenessGraphForm* applet, const char* name) {
    TColor colour = clWhite;
    applet->ColorOptions->Get_ColorByName(QString::fromLatin1(name), colour);
    return colour;
  }
};

TEST_F(OrderLatenessChartTest, OneSeriesPerLegendRowWithTheColoursAndShapesOfEachMode) {
  TOVOrderLatenessGraphForm* applet = Open(false);
  ASSERT_TRUE(applet);
  PaintColours(applet);
  applet->DragInfoListView->AddDragInfo(RequestCustomer, 1, "C1", "Business Partner");
  applet->DragInfoListView->AddDragInfo(RequestCustomer, 2, "C2", "Business Partner");
  applet->DragInfoListView->AddDragInfo(RequestSite, 1, "S1", "Location");
  applet->DragInfoListView->AddDragInfo(RequestSKUItem, 2, "I2", "Item");
  // The ids 1, 2 and 2 explain the bubble counts below. Both customers are in the list, so mode 2
  // shows 3; the only site is 1, so mode 3 shows 1; the only item is 2, so mode 4 shows 2. Mode 1
  // has the rows 0 and 1 and shows one point.
  const std::vector<TPoint> points = {{1, 2, 10, 1, -1}, {2, 3, 20, 2, 2}, {3, 4, 30, 2, 0}};
  // Bubbles: the points whose legend field is the id of a legend row.
  const struct {
    uint8_t mode;
    int series, bubbles;
    // Rows are named by their id, not by their place in the chart. Series whose id is not listed
    // are not checked for colour.
    std::vector<std::pair<int, const char*>> colours;  // series row id, colour name
  } cases[] = {
      {0, 9, 3, {{1, "{F4C36691-175E-11D3-8447-006097B00644}"}, {9, "{F4C36699-175E-11D3-8447-006097B00644}"}}},
      {1, 2, 1, {{0, "{F4C366A0-175E-11D3-8447-006097B00644}"}, {1, "{F4C366A1-175E-11D3-8447-006097B00644}"}}},
      {2, 2, 3, {}},
      {3, 1, 1, {}},
      {4, 1, 2, {}},
      {5, 3, 3, {{0, "{41724CFA-1756-11D3-8448-006097B00644}"}, {2, "{41724CFC-1756-11D3-8448-006097B00644}"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    // Set before the points, because SetPoints rebuilds the chart for the mode it finds. The four
    // entries above cover modes 2 to 4, so the rebuild has no reason to switch to another one.
    applet->Options->LegendMode = c.mode;
    SetPoints(applet, points);
    EXPECT_EQ(applet->Options->LegendMode, c.mode);
    ASSERT_EQ(applet->MainChart->SeriesCount(), c.series);
    int bubbles = 0;
    for (int i = 0; i < c.series; ++i) {
      TOVBubbleSeries* series = Series(applet, i);
      ASSERT_TRUE(series);
      bubbles += series->Count();
      EXPECT_EQ(series->Pointer().Style, psCircle);
      const int32_t id = applet->OVChartView->GetIdBySeries(series);
      for (const auto& [row, name] : c.colours)
        if (row == id) EXPECT_EQ(series->SeriesColor(), Colour(applet, name)) << "row " << row;
    }
    EXPECT_EQ(bubbles, c.bubbles);
    // Points without a legend row are missing from the dataset as well: of three points, mode 1
    // leaves one. This is why the points are written anew for each mode.
    EXPECT_EQ(applet->DataModule->PointsDataset->RecordCount(), c.bubbles) << "the grid shows the chart's points";
  }
  // Lateness variation colours each bubble by its own increase.
  TOVBubbleSeries* decreased = dynamic_cast<TOVBubbleSeries*>(applet->OVChartView->GetSeriesById(0));
  // The chart is still in the last mode of the table, where row 0 holds the single point with an
  // increase of -1.
  ASSERT_TRUE(decreased && decreased->Count() == 1);
  const TOVOrderLatenessCallBack& o = *applet->Options;
  // The increases of the points run from -1 to 2 days, given here in seconds as -86400 and 172800.
  EXPECT_EQ(decreased->ValueColor(0),
            ComputeLatenessColor(-86400, 2 * 86400, -86400, o.LatenessThreshold, o.LatenessGranularity,
                                 Colour(applet, "{41724CFC-1756-11D3-8448-006097B00644}"),
                                 Colour(applet, "{41724CFA-1756-11D3-8448-006097B00644}")));

  // Supply order types with the order-type shapes.
  applet->SetOrderMode(1);
  // Refills the order type rows for the new order mode before the chart is built. They now have
  // the ids 2, 3 and 4, where the earlier mode had 0 and 1.
  applet->FillOrderTypeTable();
  applet->Options->LegendMode = 1;
  applet->Options->LegendShape = 1;
  SetPoints(applet, {{1, 2, 10, 2}, {2, 3, 20, 3}, {3, 4, 30, 4}});
  ASSERT_EQ(applet->MainChart->SeriesCount(), 3);
  const std::map<int32_t, std::pair<TSeriesPointerStyle, const char*>> shapes = {
      {2, {psTriangle, "{F4C366A3-175E-11D3-8447-006097B00644}"}},
      {3, {psDiamond, "{F4C366A4-175E-11D3-8447-006097B00644}"}},
      {4, {psRectangle, "{F4C366A2-175E-11D3-8447-006097B00644}"}}};
  for (int i = 0; i < 3; ++i) {
    TOVBubbleSeries* series = Series(applet, i);
    // An id that is not in the map makes at() throw, so an unexpected row fails the test.
    const auto& [shape, colour] = shapes.at(applet->OVChartView->GetIdBySeries(series));
    EXPECT_EQ(series->Pointer().Style, shape);
    EXPECT_EQ(series->SeriesColor(), Colour(applet, colour));
  }
  // Supply mode: no lateness variation, no revenue or profit.
  applet->ChartPopupMenuPopup();
  EXPECT_FALSE(applet->LegendMenuItems[5]->Enabled());
  EXPECT_TRUE(applet->LegendMenuItems[1]->Checked());
  EXPECT_EQ(applet->CountEdit->Text(), "3");
  EXPECT_FALSE(applet->TotalValueEdit->Text().isEmpty());
  for (TEdit* edit : {applet->TotalRevenuesEdit, applet->TotalProfitEdit}) {
    EXPECT_TRUE(edit->Text().isEmpty());
    EXPECT_FALSE(edit->Enabled());
  }
  Close(applet);
}

TEST_F(OrderLatenessChartTest, LegendModesFollowTheEntriesAndTheHorizonTheData) {
  TOVOrderLatenessGraphForm* applet = Open(false);
  ASSERT_TRUE(applet);
  TOVDragDropListView& list = *applet->DragInfoListView;
  // Modes 2, 3 and 4 need an entry of their own kind. Without one the rebuild moves to the mode of
  // the entries present, items before customers, as the row with an item family and a customer
  // shows, and to 0 when none fits. Modes 0, 1 and 5 do not depend on the list and stay.
  const struct {
    uint8_t mode;
    std::vector<int32_t> kinds;
    uint8_t expected;
  } cases[] = {
      {2, {RequestSKUItem}, 4},       {2, {RequestWarehouse}, 3}, {2, {}, 0},          {2, {RequestCustomer}, 2},
      {4, {RequestCustomer}, 2},      {3, {RequestCustomer}, 2},  {3, {RequestItemFamily, RequestCustomer}, 4},
      {3, {RequestSupplier}, 0},      {1, {}, 1},                 {5, {}, 5},          {0, {RequestSKUItem}, 0},
  };
  for (const auto& c : cases) {
    list.ClearDragInfo();
    for (int32_t kind : c.kinds) list.AddDragInfo(kind, 10 + kind, QStringLiteral("K%1").arg(kind), "x");
    applet->Options->LegendMode = c.mode;
    // The mode is corrected during the rebuild, not when the list or the option changes.
    applet->RebuildChart();
    EXPECT_EQ(applet->Options->LegendMode, c.expected) << int(c.mode) << " with " << c.kinds.size() << " kinds";
  }
  // No points: the horizon of the options; points: the days they are planned on.
  applet->Options->LegendMode = 0;
  SetPoints(applet, {});
  EXPECT_DOUBLE_EQ(double(applet->OVChartView->HorizonStartDate()), double(applet->HorizonStart));
  EXPECT_DOUBLE_EQ(double(applet->OVChartView->HorizonEndDate()), double(applet->HorizonEnd));
  SetPoints(applet, {{1.5, 2, 10, 1}, {4.25, 3, 10, 1}});
  // The range is widened to whole days: the first point at 1.5 starts it at day 1, and the last at
  // 4.25 ends it at day 5.
  EXPECT_DOUBLE_EQ(double(applet->OVChartView->HorizonStartDate()), double(applet->Today) + 1);
  EXPECT_DOUBLE_EQ(double(applet->OVChartView->HorizonEndDate()), double(applet->Today) + 5);
  Close(applet);
}

TEST_F(OrderLatenessChartTest, SizeControlsFilterTheSmallestBubblesAndTheLegendCountsTheShownOnes) {
  TOVOrderLatenessGraphForm* applet = Open(false);
  ASSERT_TRUE(applet);
  applet->Options->LegendMode = 0;
  std::vector<TPoint> points;
  // Value and planned day rise together, from 10 on day 1 to 100 on day 10, so the day tells which
  // bubble was filtered. Days 1 to 8 belong to row 1, days 9 and 10 to row 2.
  for (int i = 1; i <= 10; ++i) points.push_back({double(i), double(i), 10.0 * i, i <= 8 ? 1 : 2});
  SetPoints(applet, points);
  applet->SizeFactorTrackBar->SetPosition(20);
  applet->ApplyRadiusRatio(false);
  // The track bar counts in hundredths: position 20 is a ratio of 0.2, and every series gets it.
  EXPECT_DOUBLE_EQ(applet->RadiusRatio, 0.2);
  for (int i = 0; i < applet->MainChart->SeriesCount(); ++i) EXPECT_DOUBLE_EQ(Series(applet, i)->RadiusRatio(), 0.2);

  applet->SizeFilterTrackBar->SetPosition(50);
  // The filter is a share of the number of bubbles: 50 per cent of ten hides five.
  EXPECT_EQ(applet->FilteredCount, 5);
  TOVBubbleSeries* first = dynamic_cast<TOVBubbleSeries*>(applet->OVChartView->GetSeriesById(1));
  ASSERT_TRUE(first && first->Count() == 8);
  std::vector<double> hidden;
  for (int j = 0; j < first->Count(); ++j)
    if (!first->IsVisible(j)) hidden.push_back(first->XValues().Value(j) - double(applet->Today));
  // Sorted because the series does not keep its bubbles in date order.
  std::sort(hidden.begin(), hidden.end());
  EXPECT_EQ(hidden, (std::vector<double>{1, 2, 3, 4, 5})) << "the five of least value";
  EXPECT_EQ(applet->CountEdit->Text(), "5") << "the metrics count the bubbles shown";

  // Legend: "#key#title (share)", series with more bubbles shown first, the key not shown.
  applet->MainChartLegend->Refresh();
  TOVLegendList& legend = applet->MainChartLegend->LegendList();
  ASSERT_EQ(legend.Count(), 9);
  QString caption;
  applet->MainChartLegendGetLegendInfo(applet->MainChart->SeriesIndexOf(first), caption);
  // Row 1 shows three of its eight bubbles, days 6 to 8, out of five shown in the whole chart,
  // hence 60 per cent. The number in the key is padded with zeros, so comparing it as text gives
  // the same order as comparing it as a number.
  EXPECT_EQ(caption, "#0000000003.0#Maximum (" + PercentageToString(60, 1, false) + ")");
  EXPECT_EQ(legend.GetLegendInfo(0)->Series(), first);
  EXPECT_EQ(legend.GetLegendInfo(0)->GetCaption(), "Maximum (" + PercentageToString(60, 1, false) + ")");
  // Row 2 shows two bubbles, days 9 and 10, and so comes after row 1 with its three.
  EXPECT_EQ(legend.GetLegendInfo(1)->Series(), applet->OVChartView->GetSeriesById(2));

  // One bubble: 50 per cent of one is below a whole bubble, nothing filtered.
  SetPoints(applet, {{1, 2, 10, 1}});
  EXPECT_EQ(applet->FilteredCount, 0);
  // The track bar still stands at 50, but the filter's radius is worked out anew for the new
  // points.
  EXPECT_DOUBLE_EQ(applet->RadiusFilter, 0);
  Close(applet);
}

TEST_F(OrderLatenessChartTest, PastDueLineHidingAndTheCopiedData) {
  TOVOrderLatenessGraphForm* applet = Open(false);
  ASSERT_TRUE(applet);
  // The chart's page has to be in front for the chart to be shown and painted.
  applet->ChartPageControl->SetActivePage(applet->GraphTabSheet);
  applet->Options->LegendMode = 0;
  auto drawn = [applet] {
    // Grabbing forces a paint, and the line's visibility is read after it.
    applet->MainChart->grab();
    return applet->PastDueLine->Visible();
  };
  SetPoints(applet, {{-3, 2, 10, 1}, {4, 5, 20, 1}, {6, 3, 30, 2}, {8, 1, 40, 2}});
  EXPECT_TRUE(drawn());
  // The line runs from the lowest to the highest lateness of the axis, and at a lateness of L days
  // it lies on today plus L. An order on it was due today: planned in 4 days and 4 days late.
  EXPECT_DOUBLE_EQ(applet->PastDueLine->Value(), double(applet->Today) + applet->MainChart->LeftAxis()->Minimum());
  EXPECT_DOUBLE_EQ(applet->PastDueLine->Value2(), double(applet->Today) + applet->MainChart->LeftAxis()->Maximum());
  applet->SetProblemType(0);
  EXPECT_FALSE(drawn()) << "early orders";
  // The type for early orders is left again first, so that the next hidden line is due to the
  // points without lateness and nothing else.
  applet->SetProblemType(2);
  SetPoints(applet, {{1, 0, 10, 1}, {2, 0, 20, 1}});
  EXPECT_FALSE(drawn()) << "no lateness";
  EXPECT_DOUBLE_EQ(applet->PastDueLine->Value(), 0);

  // Two bubbles of two series hidden: just those.
  SetPoints(applet, {{1, 2, 10, 1}, {2, 5, 20, 1}, {3, 3, 30, 2}, {4, 1, 40, 2}});
  TChartSeries* one = applet->OVChartView->GetSeriesById(1);
  TChartSeries* two = applet->OVChartView->GetSeriesById(2);
  ASSERT_TRUE(one && two && one->Count() == 2 && two->Count() == 2);
  // Rounded to whole days, because subtracting two dates can leave a small error in the floating
  // point result.
  const auto dayOf = [applet](TChartSeries* series, int index) {
    return int(std::lround(series->XValues().Value(index) - double(applet->Today)));
  };
  // The days are read from the series, since an index there is not the order of entry. With the
  // largest bubble first, index 1 of the first series is day 1 and index 0 of the second is day 4.
  const std::set<int> chosen = {dayOf(one, 1), dayOf(two, 0)};
  applet->MainChart->AddSelection(one, 1);
  applet->MainChart->AddSelection(two, 0);
  applet->SetBubblesHidden(true);
  TOVMemoryDataset& points = *applet->DataModule->PointsDataset;
  std::set<int> hidden;
  // Hiding is recorded in the points themselves, so the dataset is searched for the flag and must
  // give exactly the days that were selected.
  for (points.First(); !points.Eof(); points.Next())
    if (points.FieldByName("hide")->AsBoolean())
      hidden.insert(int(std::lround(points.FieldByName("PlannedDate")->AsFloat() - double(applet->Today))));
  EXPECT_EQ(hidden, chosen);
  EXPECT_TRUE(applet->HasHiddenBubbles());
  applet->ChartPopupMenuPopup();
  EXPECT_TRUE(applet->ShowAllMenuItem->Enabled());
  // Showing takes no selection into account here: afterwards no bubble is left hidden.
  applet->SetBubblesHidden(false);
  EXPECT_FALSE(applet->HasHiddenBubbles());

  // Copy data: each lateness under its date's column.
  SetPoints(applet, {{1, 2, 10, 2}, {2, 5, 20, 1}, {3, 3, 30, 2}, {4, 1, 40, 1}});
  QStringList lines;
  applet->MainChartCopyDataToClipboard(lines);
  const QString title = applet->Text(TOVOrderLatenessDataModule::SMaximumPriority);
  // The first row of a series starts with its title and a tab; its further rows have an empty
  // first cell.
  const int at = int(lines.indexOf(QRegularExpression("^" + title + "\t.*")));
  ASSERT_GE(at, 0) << lines.join('|').toStdString();
  const QStringList firstRow = lines[at].split('\t'), secondRow = lines[at + 1].split('\t');
  TChartAxis& lateness = *applet->MainChart->LeftAxis();
  // The series draws its largest first: the fourth date's order, then the second's.
  ASSERT_EQ(firstRow.size(), 6);
  // SetPoints numbers the orders as they are entered, so ORD4 is the fourth point, the larger of
  // the two in this series.
  EXPECT_EQ(firstRow[1], "ORD4");
  EXPECT_EQ(firstRow[5], lateness.LabelValue(1)) << "the fourth date's column";
  // Title and order code take the first two cells and the dates start at index 2. The second date
  // is therefore index 3, and the row ends there with four cells, while the fourth date is index 5
  // and needs six.
  ASSERT_EQ(secondRow.size(), 4);
  EXPECT_TRUE(secondRow[0].isEmpty());
  EXPECT_EQ(secondRow[3], lateness.LabelValue(5)) << "the second date's column";
  // An empty line closes the block of the series after its two orders.
  EXPECT_EQ(lines[at + 2], QString());
  Close(applet);
}

}  // namespace

// The Supply Network applet: blocks and links of answer rows the test
// writes, the latest purchase orders only, and over the small demo the
// upstream and downstream passes, selection, follow-new-links, the tools,
// the time axis, a vanished order and the options dialog.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>

#include "platform/vcl/Help.h"
#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVReportGenerator_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "charts/OVStaticLine_O.h"
#include "platform/vcl/DBGrids.h"
#include "controls/OVAppletTool_CMP.h"
#include "data/OVAPI_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"
#include "tests/plugins/OptionsDialogHarness.h"
#include "tests/plugins/OrderLatenessFixture.h"

namespace {

using TNetworkForm = TOVSupplyNetworkGraphForm;

// The tests feed the applet in one of two ways. Notified, with a master context, starts the
// database services, so such a test has to Settle before it reads a loaded network. AddNetwork,
// with rows made by Node, builds blocks and links in the call itself, so its results can be read
// on the next line. Either way a test opens the applet with OpenNetwork and ends with
// CloseNetwork.
class SupplyNetworkTest : public OrderLatenessFixture {
 protected:
  // Returns null when the verb yields no network form. The messages logged by the services are
  // then added as failures, so the caller's ASSERT_TRUE on the pointer comes with a reason. The
  // form gets a fixed size and is shown, and pending events are run, before a test looks at it.
  TNetworkForm* OpenNetwork() {
    auto* applet = dynamic_cast<TNetworkForm*>(Execute(SupplyNetworkVerbGUID));
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      applet->SetBounds(0, 0, 1000, 700);
      applet->Show();
    }
    QCoreApplication::processEvents();
    return applet;
  }
  // Closing goes through the contained interface, as a host does it, and posted events are
  // delivered here so that they don't run into the next test. Treat the pointer as dead
  // afterwards; a test that goes on opens a new applet.
  void CloseNetwork(TNetworkForm* applet) {
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Waits up to a minute, with the event loop running so that service results can arrive. It
  // returns true at once when nothing is running, so it doesn't prove that a pass was started;
  // tests that care check the running flag before it or call Ran after it.
  static bool Settle(TNetworkForm* applet) {
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning(); }, 60000);
  }
  // A service counts as run once it holds a return value that is not null. That says nothing about
  // when it ran, so a test has to ask for false before the pass in question and for true after it.
  static bool Ran(TOVDBService* service) {
    ComPtr<IOVFieldValue> value = service->GetService()->Get_ReturnValue();
    return value && !value->Get_IsNull();
  }
  bool IsA(int32_t id, const char* className) {
    return Reading()->IsA(session->GetClassID(QString::fromLatin1(className)), id);
  }
  // Sums the points over the order type series. An order whose type has no series adds nothing,
  // and an order met in several rows counts once because it has one block.
  static int Blocks(TNetworkForm* applet) {
    int count = 0;
    for (TOVSNGanttSeries* series : applet->GanttSeries) count += series->Count();
    return count;
  }
  // A node row of the class type, start and end at the day.
  static TOVSNNodeRow Node(TNetworkForm* applet, int32_t order, int32_t classType, double day, double lateness = 0,
                           bool plannedStart = true) {
    TOVSNNodeRow row;
    row.OrderId = order;
    // Answer rows carry the database class id and not the class type constant, so the constant is
    // translated here just as the applet has to translate it back to pick a series.
    row.OrderClass = applet->ClassIdOf(classType);
    row.Code = QStringLiteral("O%1").arg(order);
    // The bar is one day long and ends on its due date: day 46010 gives 46009 to 46010. Tests that
    // need an order without actual dates set these fields back to 0 themselves.
    row.ActualStartDate = day - 1;
    row.ActualDate = row.DueDate = day;
    row.Lateness = lateness;
    row.HasPlannedStart = plannedStart;
    // Constraint type 4 is the one the graph-data grid captions "None", so a plain row looks
    // unconstrained; 0 would give an empty caption.
    row.ConstraintType = 4;
    return row;
  }
  // The first late customer order line of the demo whose upstream network the applet loads with suppliers.
  int32_t LateLine(TNetworkForm* applet) {
    // Tries the lines one after the other and returns -1 when none fits. The applet is left loaded
    // with the line that is returned, and callers build on that: they look up its block straight
    // away without notifying the applet again.
    auto lines = Library("BOCustomerOrderLine", {"lateness"});
    for (lines->First(); !lines->Eof(); lines->Next()) {
      if (lines->FieldByName("lateness")->AsInteger() <= 0) continue;
      applet->Notified(Master({{"BODemandOrder.Id", OleVariant(lines->GetRecordID())}}).get(), true);
      // A load that doesn't finish in time ends the search, because notifying the next line would
      // mix its pass with the one still running.
      if (!Settle(applet)) return -1;
      // More than two blocks means the line itself and at least two other orders, so callers may
      // expect it to have a network and not a lone block.
      if (Blocks(applet) > 2) return lines->GetRecordID();
    }
    return -1;
  }
};

// The verbs are numbered from 1. The second one is hidden from the menus, so the applet is reached
// by its GUID or by navigation from another applet, and the test takes both ways.
TEST_F(SupplyNetworkTest, TheHiddenVerbAndTheKeysAutoNavigationOffersItUnder) {
  ASSERT_EQ(plugIn->Get_VerbCount(), 2);
  EXPECT_TRUE(plugIn->Get_Verbs(1)->Get_Visible()) << "Order Lateness is in the menus";
  EXPECT_FALSE(plugIn->Get_Verbs(2)->Get_Visible());
  EXPECT_EQ(plugIn->Get_Verbs(2)->Get_GUID(), SupplyNetworkVerbGUID);
  TOVRequiredKeysList keys(Browser());
  TNetworkForm::RequiredKeys(keys);
  ASSERT_EQ(keys.Count(), 10);
  QStringList demand, supply;
  for (int i = 0; i < keys.Count(); ++i) {
    // Each entry holds a single key, so the ten entries are alternatives and not a combination
    // that must be present together. The caption number splits them into the four demand keys and
    // the six supply keys checked below.
    ASSERT_EQ(keys.Image(i).Keys.size(), 1u);
    (keys.Image(i).Caption.ToInteger() == 14174 ? demand : supply) << keys.Image(i).Keys[0].Key;
  }
  EXPECT_EQ(demand, (QStringList{"BODemandOrder.Id", "BOCustomerOrderLine.Id", "BOForecast.Id", "BOWarehouseDemandOrder.Id"}));
  EXPECT_EQ(supply.size(), 6);
  EXPECT_EQ(supply.front(), "BOSupplyOrder.Id");

  // Run by its GUID through the main window and drilled into by a master: the master's order is loaded.
  const OleVariant made = Browser()->ExecuteVerb(SupplyNetworkVerbGUID, Container(view).get());
  // A null result skips the conversion to a form, so a verb that opened nothing ends at the
  // assertion below.
  auto* applet = made.IsNull() ? nullptr : dynamic_cast<TNetworkForm*>(FormOf(made));
  ASSERT_TRUE(applet);
  auto lines = Library("BOCustomerOrderLine", {"code"});
  // This second applet plays the master. It publishes the order id in its own master interface,
  // and DrillDown then ties the network applet to it.
  auto* caller = TOVForm::Create<TDemoSitesApplet>(
      TOVContainedFormArgs{QStringLiteral("Caller"), Container(view), plugIn, 1, {}});
  caller->GetMasterInterface()->Add(QStringLiteral("BODemandOrder.Id"), 0, OleVariant(lines->GetRecordID()));
  caller->DrillDown(applet->FormControler()->GetUnknown(), 0, QString());
  // The wait for InitialOrder has to come before Settle. Until the context arrives no service is
  // running, and Settle would return true before the load had begun.
  EXPECT_TRUE(QTest::qWaitFor([&] { return applet->InitialOrder == lines->GetRecordID(); }, 5000))
      << "the master's context arrives once it is stable";
  ASSERT_TRUE(Settle(applet));
  EXPECT_TRUE(applet->FindBlock(lines->GetRecordID()));
  CloseNetwork(applet);
  caller->ContainedInterface()->Close();
}

// Feeds one hand-written network through AddNetwork and checks what becomes of repeated orders,
// repeated links, a link to an order outside the chart, an unknown order type and missing dates.
// No service runs here, so the numbers depend on the rows alone.
TEST_F(SupplyNetworkTest, AnswerRowsBecomeBlocksAndLinks) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  EXPECT_EQ(HelpContextOf(applet), 9000);
  ASSERT_EQ(applet->GanttSeries.size(), 8u);
  EXPECT_EQ(applet->GanttSeries[0]->Title(), "Customer Order");
  EXPECT_EQ(applet->GanttSeries[7]->Title(), "Substitution Order");
  EXPECT_FALSE(applet->LinkSeries->ShowInLegend());
  QStringList messages;
  // The hook records the text of a modal dialog and answers it with 1. Without it the message
  // about the order type would wait for a user and the test would hang.
  TModalDialogHookScope dialogs([&](const TModalDialog& dialog) {
    messages << dialog.Text;
    return 1;
  });
  // A load by Notified would set the current order and the first-load flag. AddNetwork is called
  // directly here, so both are set by hand; the layout starts at the current order, and the flag
  // must be cleared again by the end of the load.
  applet->CurrentOrder = 1;
  applet->FirstLoad = true;
  // 1 line <- 2 MO (no planned start, late) <- 3 PO; 4 PO later than 3; 9 outside the chart feeds 2.
  applet->AddNetwork({Node(applet, 1, SNCustomerOrderLine, 46010, 86400), Node(applet, 2, SNManufacturingOrder, 46008, 172800, false),
                      Node(applet, 3, SNPurchaseOrder, 46005), Node(applet, 2, SNManufacturingOrder, 46008),
                      Node(applet, 5, SNForecast, 46012), Node(applet, 6, SNForecast, 46003),
                      Node(applet, 7, SNOrder, 46004), Node(applet, 4, SNPurchaseOrder, 46001, -3600)},
                     {{2, 1, 5}, {3, 2, 2}, {4, 2, 3}, {9, 2, 1}, {3, 2, 2}});
  // Eight rows come in. Order 2 takes two of them and order 7 has no series, which leaves blocks
  // for 1, 2, 3, 4, 5 and 6.
  EXPECT_EQ(Blocks(applet), 6) << "order 2 met twice is one block; order 7 has no series";
  EXPECT_EQ(messages, QStringList{"Unexpected Order Code (cls field)"});
  TOVSNGanttData* mo = applet->FindBlock(2);
  ASSERT_TRUE(mo);
  EXPECT_EQ(mo->Series, applet->SeriesOfClassType(SNManufacturingOrder));
  EXPECT_EQ(mo->Lateness, 0) << "no planned start";
  // Order 2 came with a lateness of 172800 seconds. Had it counted, the maximum would be 172800
  // and not the 86400 of order 1, and the lateness colours, which are scaled by the maximum, would
  // shift for the whole chart.
  EXPECT_EQ(applet->MaxLateness, 86400) << "the order without planned start leaves the range";
  EXPECT_EQ(applet->MinLateness, -3600);
  // A link reads predecessor, successor, quantity. Orders 3 and 4 have blocks and become
  // predecessors of 2; order 9 has none and is kept as a request, which Follow New Links uses
  // later to decide whether the network goes on.
  EXPECT_EQ(mo->GetPredecessorsCount(), 2);
  EXPECT_EQ(mo->GetPredecessorRequestsCount(), 1);
  EXPECT_EQ(mo->GetPredecessorRequests(0), 9) << "a link without its predecessor's block";
  EXPECT_EQ(mo->GetSuccessors(0), applet->FindBlock(1));
  ASSERT_EQ(applet->FindBlock(3)->Allocations.size(), 1u) << "the same link twice allocates once";
  // The repeated link leaves the quantity at 2; adding it up would give 4. An order can be met
  // again in a later pass, so repeats must not inflate allocations.
  EXPECT_EQ(applet->FindBlock(3)->Allocations[0]->Quantity, 2);
  EXPECT_EQ(applet->FindBlock(3)->Allocations[0]->SuccessorId, 2);
  // Five links were given. The one from order 9 has no block to start from and the second 3 to 2
  // is a repeat, so three are drawn: 2 to 1, 3 to 2 and 4 to 2.
  EXPECT_EQ(applet->LinkSeries->Count(), 3);
  EXPECT_EQ(applet->FindBlock(1)->ConstraintType, 4);
  EXPECT_EQ(applet->FindBlock(1)->ProjectCode, "(None)");
  // Sorted by start: the forecasts and the purchase orders.
  TOVSNGanttSeries* forecasts = applet->SeriesOfClassType(SNForecast);
  // Order 5 was given first but starts on 46011, and order 6 starts on 46002, so 6 takes index 0.
  // A block's index in its series is therefore not the order in which rows were added, and code
  // has to go through ValueIndex.
  EXPECT_EQ(forecasts->Block(0)->ID, 6);
  EXPECT_EQ(forecasts->Block(1)->ID, 5);
  EXPECT_EQ(applet->SeriesOfClassType(SNPurchaseOrder)->Block(0)->ID, 4);
  // Laid out from the current order: the line on row 0, its suppliers below.
  EXPECT_EQ(applet->FindBlock(1)->Series->YValues().Value(applet->FindBlock(1)->ValueIndex), 0);
  EXPECT_FALSE(applet->SupplyNetworkChart->HasSelectedPoint()) << "the first load selects nothing";
  EXPECT_FALSE(applet->FirstLoad);

  // Orders without actual dates yet sit at the plan's: a distribution order from its planned start to
  // its planned end, a line at its planned date, one with neither at its due date.
  TOVSNNodeRow distribution = Node(applet, 20, SNDistributionOrder, 0), line = Node(applet, 21, SNCustomerOrderLine, 0),
               bare = Node(applet, 22, SNManufacturingOrder, 0);
  // A zero date means that the order has no actual date yet. Only the actual dates are cleared;
  // the planned and due dates set below then decide where the bars are drawn.
  for (TOVSNNodeRow* row : {&distribution, &line, &bare}) row->ActualStartDate = row->ActualDate = 0;
  distribution.PlannedStartDate = 46014, distribution.PlannedEndDate = 46016, distribution.DueDate = 46020;
  line.PlannedDate = 46018, line.DueDate = 46016;
  bare.DueDate = 46030;
  applet->AddNetwork({distribution, line, bare}, {});
  // Reads the drawn bar from the series and not the dates held by the block, because the two
  // differ for these orders.
  auto span = [&](int32_t order) {
    TOVSNGanttData* block = applet->FindBlock(order);
    return std::pair{block->Series->StartValues().Value(block->ValueIndex), block->Series->EndValues().Value(block->ValueIndex)};
  };
  // The due date of 46020 isn't used, since both planned dates are there. The customer order line
  // has a single planned date, so its bar starts and ends on 46018 in spite of its due date of
  // 46016.
  EXPECT_EQ(span(20), (std::pair{46014.0, 46016.0}));
  EXPECT_EQ(span(21), (std::pair{46018.0, 46018.0}));
  EXPECT_EQ(span(22), (std::pair{46030.0, 46030.0}));
  EXPECT_EQ(applet->FindBlock(20)->ActualDate, 0) << "the block keeps the order's own dates";
  CloseNetwork(applet);
}

// Puts the applet into the state of a running pass by hand and then reports a failed service, so
// the clean-up path is tested without a database error.
TEST_F(SupplyNetworkTest, AFailedServiceBuildsNothingAndRestoresTheChart) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  // The level is noted before StartBusy so that the check below compares with the state before the
  // pass. A load that succeeds ends with the level at 1 in the other tests; a failed one must
  // leave it alone.
  const int32_t level = applet->SeriesLevel;
  applet->StartBusy();
  applet->HandleServiceReturn(false, 1);
  EXPECT_EQ(Blocks(applet), 0);
  EXPECT_EQ(applet->SeriesLevel, level);
  // A Building flag left set would make the applet ignore selections from then on, and a busy
  // state or an inactive link series would leave the chart unusable after one failed call.
  EXPECT_FALSE(applet->Building);
  EXPECT_FALSE(applet->GetBusy());
  EXPECT_TRUE(applet->LinkSeries->Active());
  CloseNetwork(applet);
}

// The filter picks the latest purchase order for each order that is supplied, and a purchase order
// stays visible while it is the pick of at least one of them. The test covers a tie on the same
// day, an order feeding two others, and a change of the pick after a later load.
TEST_F(SupplyNetworkTest, LatestPurchaseOrdersOnly) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  applet->CurrentOrder = 1;
  // Order 1 is fed by purchase orders 13, then 12 and 11 on one later day; 11 also feeds order 2.
  applet->AddNetwork({Node(applet, 1, SNManufacturingOrder, 46010), Node(applet, 2, SNManufacturingOrder, 46011),
                      Node(applet, 12, SNPurchaseOrder, 46005), Node(applet, 11, SNPurchaseOrder, 46005),
                      Node(applet, 13, SNPurchaseOrder, 46003)},
                     {{12, 1, 1}, {11, 1, 1}, {13, 1, 1}, {11, 2, 1}});
  auto visible = [&](int32_t order) { return applet->FindBlock(order)->Visible(); };
  // The option is still off, so the filter is called directly. For order 1 the orders 12 and 11
  // lie on 46005 and 13 on 46003: 12 is the pick, 11 only equals it, and 13 is earlier.
  applet->HideOlderPurchaseOrders();
  EXPECT_FALSE(visible(13)) << "displaced by a later one";
  EXPECT_TRUE(visible(12));
  EXPECT_TRUE(visible(11)) << "not later than the best, but it feeds a second order";
  // A later purchase order of order 2 displaces 11 there.
  applet->ShowLatestPOOnly = true;
  applet->AddNetwork({Node(applet, 14, SNPurchaseOrder, 46006)}, {{14, 2, 1}});
  // With the option on, AddNetwork applies the filter itself. Order 14 on 46006 beats 11 for order
  // 2, and 11 had already lost order 1 to 12, so nothing keeps it visible any more.
  EXPECT_FALSE(visible(11));
  EXPECT_TRUE(visible(12));
  EXPECT_FALSE(visible(13));
  EXPECT_TRUE(visible(14));
  CloseNetwork(applet);
}

// Goes from a demand order to the same order again and then to one of its suppliers, to show which
// services each notification starts. The steps build on each other: the downstream service must
// still be without a result when it is first checked.
TEST_F(SupplyNetworkTest, ADemandOrderGetsTheUpstreamPassOnlyASupplyOrderBoth) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  const int32_t line = LateLine(applet);
  ASSERT_GT(line, 0);
  EXPECT_TRUE(Ran(applet->DataModule->UpStreamSupplyNetworkService));
  EXPECT_FALSE(Ran(applet->DataModule->DownstreamSupplyNetworkService));
  TOVSNGanttData* root = applet->FindBlock(line);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->OrderClassType, SNCustomerOrderLine);
  EXPECT_GT(root->GetPredecessorsCount(), 0);
  EXPECT_GT(applet->LinkSeries->Count(), 0);
  EXPECT_EQ(applet->SeriesLevel, 1);
  EXPECT_TRUE(applet->SeriesOfClassType(SNCustomerOrderLine)->Active());
  // Every row shows whole: half a row to spare above and below.
  double low = 0, high = 0;
  // Collects the lowest and highest row over the order type series. The layout may place blocks on
  // both sides of row 0, so neither end can be assumed. With rows from -2 to 3 the axis would have
  // to run from -2.5 to 3.5.
  for (TOVSNGanttSeries* series : applet->GanttSeries)
    for (int i = 0; i < series->Count(); ++i)
      low = std::min(low, series->YValues().Value(i)), high = std::max(high, series->YValues().Value(i));
  EXPECT_DOUBLE_EQ(applet->SupplyNetworkChart->LeftAxis()->Minimum(), low - 0.5);
  EXPECT_DOUBLE_EQ(applet->SupplyNetworkChart->LeftAxis()->Maximum(), high + 0.5);
  EXPECT_FALSE(applet->GetBusy());

  // The same order again loads nothing.
  applet->Notified(Master({{"BODemandOrder.Id", OleVariant(line)}}).get(), true);
  // Checked without waiting, because Settle would hide a pass that had started and finished.
  EXPECT_FALSE(applet->GetAreDBServicesRunning());

  // Both keys: the supply order, upstream then downstream.
  const int32_t supply = root->GetPredecessors(0)->ID;
  // When both keys are present the supply order wins. Its id was copied out before this call since
  // the load replaces the network, and the blocks are looked up afresh afterwards.
  applet->Notified(Master({{"BODemandOrder.Id", OleVariant(line)}, {"BOSupplyOrder.Id", OleVariant(supply)}}).get(), true);
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->InitialOrder, supply);
  EXPECT_TRUE(Ran(applet->DataModule->DownstreamSupplyNetworkService));
  // Argument 0 of the service is the order the pass starts from, so this shows that both passes
  // belong to the supply order and not to the demand order sent along with it.
  EXPECT_EQ(applet->DataModule->DownstreamSupplyNetworkService->GetArgument(0)->Get_Value().ToInteger(), supply);
  TOVSNGanttData* supplied = applet->FindBlock(supply);
  ASSERT_TRUE(supplied);
  EXPECT_TRUE(applet->FindBlock(line)) << "the downstream pass reaches the line";
  EXPECT_GT(supplied->GetSuccessorsCount(), 0);
  EXPECT_EQ(applet->SeriesLevel, 1) << "shown once, after the second pass";
  CloseNetwork(applet);
}

// Follows a click from the chart to the published context, the grid and the services. The checks
// build on each other: the current order left by one click is the starting point of the next.
TEST_F(SupplyNetworkTest, SelectionPublishesTheOrderAndFollowsNewLinks) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  const int32_t line = LateLine(applet);
  ASSERT_GT(line, 0);
  ASSERT_TRUE(applet->FindBlock(line));
  auto* supplier = static_cast<TOVSNGanttData*>(applet->FindBlock(line)->GetPredecessors(0));
  ASSERT_TRUE(supplier);
  TOVChart& chart = *applet->SupplyNetworkChart;
  // Stands in for a mouse click. Adding a selection reaches the applet's handler through the
  // chart; with no block there is nothing to add, so the handler is called directly to report the
  // empty selection.
  auto click = [&](TOVGanttData* block) {
    chart.ClearSelection(false);
    if (block) chart.AddSelection(block->Series, block->ValueIndex);
    else applet->SupplyNetworkChartAfterSelectionChange(&chart);
  };
  click(supplier);
  EXPECT_EQ(applet->CurrentOrder, supplier->ID);
  const QStringList context = Context(applet);
  EXPECT_TRUE(context.contains(QStringLiteral("BOSupplyOrder.Id=%1").arg(supplier->ID))) << context.join(", ").toStdString();
  EXPECT_FALSE(applet->GetAreDBServicesRunning()) << "without Follow New Links a click only selects";
  EXPECT_EQ(applet->DataModule->GanttDataset->FieldByName("id")->AsInteger(), supplier->ID) << "the grid follows";
  click(nullptr);
  // The value -1 stands for no current order. The published order is kept apart from it, because
  // the grid's row goes on publishing after the chart's selection is gone.
  EXPECT_EQ(applet->CurrentOrder, -1);
  EXPECT_TRUE(Context(applet).contains(QStringLiteral("BOSupplyOrder.Id=%1").arg(supplier->ID)))
      << "the graph-data grid's row stays the published order";

  // A selection while the applet builds changes nothing.
  applet->Building = true;
  // The applet changes the selection itself while it builds, and such changes must neither publish
  // an order nor start a pass. The current order was -1 before the click and has to stay so.
  click(supplier);
  EXPECT_EQ(applet->CurrentOrder, -1);
  applet->Building = false;

  // Follow New Links: pending predecessors run upstream first, pending successors downstream.
  applet->ToolbarButtonClick(applet->FollowNewLinksButton, true);
  EXPECT_TRUE(applet->FollowNewLinks);
  auto other = Library("BOPurchaseOrder", {"code"});
  // This order id is added to the supplier as a pending neighbour on both sides, so that the click
  // finds a request in either direction and the order of precedence shows.
  const int32_t outside = other->GetRecordID();
  supplier->AddPredecessorByID(outside, applet->LinkSeries);
  supplier->AddSuccessorByID(outside, applet->LinkSeries);
  click(supplier);
  // Read straight after the click: the pass starts inside the selection handler. Only the upstream
  // service runs although a successor is pending too, as one click starts one pass and
  // predecessors come first.
  EXPECT_TRUE(applet->GetAreDBServicesRunning());
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->DataModule->UpStreamSupplyNetworkService->GetArgument(0)->Get_Value().ToInteger(), supplier->ID);
  EXPECT_FALSE(Ran(applet->DataModule->DownstreamSupplyNetworkService));
  // The line has only a pending successor: downstream.
  TOVSNGanttData* root = applet->FindBlock(line);
  ASSERT_TRUE(root);
  // A precondition for the next click. If the line had a pending predecessor, the upstream pass
  // would take precedence and the downstream service would not be reached.
  ASSERT_EQ(root->GetPredecessorRequestsCount(), 0);
  root->AddSuccessorByID(outside, applet->LinkSeries);
  click(root);
  ASSERT_TRUE(Settle(applet));
  EXPECT_TRUE(Ran(applet->DataModule->DownstreamSupplyNetworkService));
  EXPECT_EQ(applet->DataModule->DownstreamSupplyNetworkService->GetArgument(0)->Get_Value().ToInteger(), line);
  EXPECT_EQ(applet->SeriesLevel, 1) << "a pass on the initial order's own block shows the chart no more often";
  CloseNetwork(applet);
}

// Writes an allocation that exists only in a transaction of its own, hands that transaction over
// in the master context, and checks that the reloaded network contains the order it connects.
TEST_F(SupplyNetworkTest, TheNetworkIsComputedInTheTransactionTheMasterHandsOver) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  const int32_t line = LateLine(applet);
  ASSERT_GT(line, 0);
  // A purchase order outside the line's network gives it a unit in the master's uncommitted transaction.
  auto supplies = Library("BOSupplyTransaction", {"orderP"});
  int32_t supply = -1, purchase = -1;
  // Looks for a supply whose order is a purchase order without a block in the loaded network. That
  // matters for the final check: a purchase order that was already in the chart would prove
  // nothing about the transaction. Ids of 0 or below are skipped as no order.
  for (supplies->First(); !supplies->Eof() && supply < 0; supplies->Next()) {
    const int32_t order = supplies->FieldByName("orderP")->AsInteger();
    if (order > 0 && !applet->FindBlock(order) && IsA(order, "BOPurchaseOrder"))
      supply = supplies->GetRecordID(), purchase = order;
  }
  ASSERT_GT(supply, 0);
  auto demands = Library("BODemandTransaction", {"orderP"});
  int32_t demand = -1;
  // The allocation needs the demand record of the line and not the line's own id, so the record
  // pointing back to the line is searched for.
  for (demands->First(); !demands->Eof() && demand < 0; demands->Next())
    if (demands->FieldByName("orderP")->AsInteger() == line) demand = demands->GetRecordID();
  ASSERT_GT(demand, 0);
  ComPtr<TOVTransactionInterface> master(new TOVTransactionInterface);
  // As a child of the root transaction it sees the demo's records, while the allocation posted in
  // it is not committed here.
  master->Set_ParentTransaction(session->Get_RootTransaction().get());
  TOVTable allocations(nullptr);
  allocations.SetTransaction(master.get());
  allocations.SetTableName(QStringLiteral("BOAllocation"));
  for (const char* field : {"supplyTransactionP", "demandTransactionP", "quantity", "type"})
    allocations.AddFieldByName(QString::fromLatin1(field));
  allocations.Open();
  allocations.Append();
  allocations.FieldByName("supplyTransactionP")->SetAsInteger(supply);
  allocations.FieldByName("demandTransactionP")->SetAsInteger(demand);
  allocations.FieldByName("quantity")->SetAsFloat(1);
  allocations.FieldByName("type")->SetAsInteger(1);
  allocations.Post();

  // The line is already the initial order, and notifying the same order again loads nothing. The
  // null id clears it first, so the next call really computes the network anew.
  applet->Notified(Master({{"BODemandOrder.Id", OleVariant::Null()}}).get(), true);
  applet->Notified(Master({{"AlternativeServiceTransactionInterface", OleVariant(static_cast<IDispatch*>(master.get()))},
                           {"BODemandOrder.Id", OleVariant(line)}})
                       .get(),
                   true);
  ASSERT_TRUE(Settle(applet));
  // The data module must have moved to the master's transaction; otherwise the check on the
  // purchase order below would read the old state.
  EXPECT_FALSE(applet->DataModule->UsesOriginalTransaction());
  ASSERT_TRUE(applet->FindBlock(line));
  EXPECT_TRUE(applet->FindBlock(purchase)) << "the uncommitted allocation is seen";
  CloseNetwork(applet);
}

// Runs a promise in a transaction of the test's own until one needs a new order, and then loads
// the promised line from that transaction. The line and its planned orders can't be read outside
// it, so they show that the whole load goes through the master.
TEST_F(SupplyNetworkTest, ACtpLineInTheMastersUncommittedTransactionShowsItsPlannedOrders) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  ComPtr<TOVTransactionInterface> master(new TOVTransactionInterface);
  master->Set_ParentTransaction(session->Get_RootTransaction().get());
  // A promise of a purchased item on the due date of one of its purchase orders that needs a new order.
  auto purchases = Library("BOPurchaseOrder", {"warehouseItemP.itemP", "warehouseItemP.warehouseP", "dueDate"});
  TOVDBService ctp(nullptr);
  ctp.SetTransaction(master.get());
  ctp.SetServiceName(QStringLiteral("CTP (Fixed Quantity)"));
  const int32_t lineClass = session->GetClassID(QStringLiteral("BOCustomerOrderLine"));
  int32_t line = -1;
  // A promise may be met without a new order, and then it is no use here. The next purchase
  // order's item, date and warehouse are tried until an order was made or the list is at its end,
  // where line is still -1.
  for (purchases->First(); !purchases->Eof() && line < 0; purchases->Next()) {
    const OleVariant arguments[] = {OleVariant(purchases->FieldByName("warehouseItemP.itemP")->AsInteger()),
                                    OleVariant(1000.0),
                                    OleVariant::FromDate(purchases->FieldByName("dueDate")->AsDateTime()),
                                    OleVariant(true),
                                    OleVariant(true),
                                    OleVariant(purchases->FieldByName("warehouseItemP.warehouseP")->AsInteger()),
                                    OleVariant(COVAPIInvalidRecordID)};
    ctp.ClearArguments();
    for (int32_t i = 0; i < 7; ++i) ctp.GetArgument(i)->Set_Value(arguments[i]);
    int32_t code = -1;
    // The service is started through the applet, so its running flag covers it and Settle can wait
    // for it. The callback hands the result out; it must be 0 before the service's return value is
    // used below.
    applet->StartDBService(ctp.GetService().get(), 0, [&](IOVDBService*, int32_t, int32_t result, bool) { code = result; });
    ASSERT_TRUE(Settle(applet));
    ASSERT_EQ(code, 0);
    // The promised line, in the master's transaction only, with an order made for it.
    const QString prefix = QStringLiteral("CTP-%1-").arg(ctp.GetReturnValue()->Get_Value().ToInteger());
    auto made = Library("BOOrder", {"code"}, master.get());
    bool ordered = false;
    for (made->First(); !made->Eof(); made->Next()) {
      const QString code = made->FieldByName("code")->AsString();
      // The line is accepted only if a read outside the master's transaction doesn't know it,
      // which shows that it is still uncommitted. The code in this loop is the record's own and
      // hides the service result of the same name.
      if (code == prefix + u'1' && !Reading()->IsA(lineClass, made->GetRecordID())) line = made->GetRecordID();
      ordered = ordered || code == prefix + u'2';
    }
    // Dropping the line again keeps the outer loop going, since it stops as soon as line is no
    // longer negative.
    if (!ordered) line = -1;
  }
  ASSERT_GT(line, 0);

  applet->Notified(Master({{"AlternativeServiceTransactionInterface", OleVariant(static_cast<IDispatch*>(master.get()))},
                           {"BODemandOrder.Id", OleVariant(line)}})
                       .get(),
                   true);
  ASSERT_TRUE(Settle(applet));
  TOVSNGanttData* root = applet->FindBlock(line);
  ASSERT_TRUE(root);
  ASSERT_GT(root->GetPredecessorsCount(), 0);
  const int32_t orderClass = session->GetClassID(QStringLiteral("BOOrder"));
  int planned = 0;
  // Counts the blocks other than the line that a read outside the transaction doesn't know as
  // orders. An order that was in the demo before would be found there and is not counted.
  for (TOVSNGanttSeries* series : applet->GanttSeries)
    for (int i = 0; i < series->Count(); ++i)
      if (series->Block(i) != root && !Reading()->IsA(orderClass, series->Block(i)->ID)) ++planned;
  EXPECT_GT(planned, 0) << "the orders the promise planned, seen only in the master's transaction";
  CloseNetwork(applet);
  // The promise is undone only after the applet, which was reading through this transaction, has
  // been closed.
  master->Rollback(false);
}

// Covers three independent behaviours on one open applet: hiding its tools, the spacing and format
// of the time axis, and a notification for an order that can't be found.
TEST_F(SupplyNetworkTest, ToolsTimeAxisAndAVanishedOrder) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  // Hide the graph-data and constraints tools, then the graph: refused.
  applet->ToolbarButtonClick(applet->GraphDataButton, false);
  applet->ToolbarButtonClick(applet->ConstraintsButton, false);
  EXPECT_TRUE(applet->ListViewAppletTool->isHidden());
  EXPECT_TRUE(applet->ConstraintsAppletTool->isHidden());
  applet->ToolbarButtonClick(applet->GraphButton, false);
  EXPECT_FALSE(applet->GraphAppletTool->isHidden());
  // The refusal has to reach the button as well, or it would show the graph as hidden while it is
  // the only tool left. The graph then fills the whole client area.
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->GraphButton));
  EXPECT_EQ(applet->GraphAppletTool->Align(), alClient);
  applet->ToolbarButtonClick(applet->ConstraintsButton, true);
  EXPECT_FALSE(applet->ConstraintsAppletTool->isHidden());

  TChartAxis& bottom = *applet->SupplyNetworkChart->BottomAxis();
  // Axis values are in days, so the increments are one minute for a range of one day, one hour for
  // two days and one day for three. The format changes with them, from a time of day to the date
  // format of daily groups.
  const std::tuple<double, double, QString> spans[] = {
      {1, 1.0 / 24 / 60, FormatSettings().ShortTimeFormat},
      {2, 1.0 / 24, FormatSettings().ShortTimeFormat},
      {3, 1, GetGroupDateFormat(ovgrOneDay)}};
  for (const auto& [days, increment, format] : spans) {
    bottom.SetMinMax(46000, 46000 + days);
    applet->SetTimeAxisFormat();
    EXPECT_DOUBLE_EQ(bottom.Increment(), increment) << days;
    EXPECT_EQ(bottom.DateTimeFormat(), format) << days;
  }

  QStringList messages;
  TModalDialogHookScope dialogs([&](const TModalDialog& dialog) {
    messages << dialog.Text;
    return 1;
  });
  // The id of a site exists but belongs to no order, so it serves as an order that has gone. The
  // applet must report it once, start no service and leave the chart empty.
  auto sites = Library("BOSite", {"code"});
  applet->Notified(Master({{"BODemandOrder.Id", OleVariant(sites->GetRecordID())}}).get(), true);
  EXPECT_EQ(messages, QStringList{"Initial order no longer available."});
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  EXPECT_EQ(Blocks(applet), 0);
  CloseNetwork(applet);
}

// Checks the demo data as much as the applet: some late line must have a network with a
// distribution order and, in that same network, a purchase order with more than one successor.
TEST_F(SupplyNetworkTest, ADemoLateLineIsSuppliedThroughADistributionOrderAndAPurchaseOrderFeedingTwo) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  auto lines = Library("BOCustomerOrderLine", {"lateness"});
  bool found = false;
  for (lines->First(); !lines->Eof() && !found; lines->Next()) {
    if (lines->FieldByName("lateness")->AsInteger() <= 0) continue;
    applet->Notified(Master({{"BODemandOrder.Id", OleVariant(lines->GetRecordID())}}).get(), true);
    ASSERT_TRUE(Settle(applet));
    TOVSNGanttSeries* distributions = applet->SeriesOfClassType(SNDistributionOrder);
    TOVSNGanttSeries* purchases = applet->SeriesOfClassType(SNPurchaseOrder);
    // The loop condition also asks for a distribution order, so a network without one is passed
    // over even when a purchase order in it feeds two orders. Both have to be found in the same
    // network.
    for (int i = 0; i < purchases->Count() && distributions->Count() > 0; ++i)
      found = found || purchases->Block(i)->GetSuccessorsCount() > 1;
  }
  EXPECT_TRUE(found);
  CloseNetwork(applet);
}

}  // namespace

namespace {

// Blocks A, B, C... as orders 1, 2, 3... of one series, none linked.
class SupplyNetworkHistoryTest : public SupplyNetworkTest {
 protected:
  // Hides the counting function of the same name in the base class. The item and site codes follow
  // the order number, so the expected history text can be built from the number alone. The history
  // is cleared last so that a test starts empty whatever the load has entered.
  void Blocks(TNetworkForm* applet, int count) {
    std::vector<TOVSNNodeRow> rows;
    for (int i = 1; i <= count; ++i) {
      rows.push_back(Node(applet, i, SNManufacturingOrder, 46000 + i));
      rows.back().ItemCode = QStringLiteral("I%1").arg(i);
      rows.back().SiteCode = QStringLiteral("S%1").arg(i);
    }
    applet->AddNetwork(rows, {});
    applet->ClearHistory();
  }
  // Turns a letter into its order number, A to 1 and C to 3; Entries does the reverse. A whole
  // history can thus be written as a short string in the tests.
  static TOVSNGanttData* Block(TNetworkForm* applet, char name) { return applet->FindBlock(name - 'A' + 1); }
  static QString Entries(TNetworkForm* applet) {
    QString names;
    for (TOVSNGanttData* block : applet->History) names += QChar('A' + block->ID - 1);
    return names;
  }
  // The text of a history entry as both the combo box and the popup lists show it, for an order
  // made by Blocks.
  static QString Line(int32_t order) {
    return QStringLiteral("Order Line Code: O%1     Item: I%1     Site: S%1").arg(order);
  }
};

// Each case enters the blocks of walk, goes back a number of steps and then enters the blocks of
// then. Entries, index, buttons and combo box are checked together, since they all have to follow
// the same history.
TEST_F(SupplyNetworkHistoryTest, WalksEntriesAndButtons) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  Blocks(applet, 6);
  EXPECT_FALSE(applet->NavigationComboBox->isEnabled()) << "empty";
  // In the second case five entries are made and two steps back lead to C at index 2. F is
  // inserted at index 3, and D and E stay behind it, so going forward still works; they aren't cut
  // off as in a browser's history.
  const struct {
    const char* what;
    const char* walk;
    int back;
    const char* then;
    const char* entries;
    int index;
    bool backward, forward;
  } cases[] = {
      {"landing twice on a block adds one entry", "AA", 0, "", "A", 0, false, false},
      {"a new block after going back goes after the current entry", "ABCDE", 2, "F", "ABCFDE", 3, true, true},
      {"a block reached again is held twice", "ABA", 0, "", "ABA", 2, true, false},
      {"going back to the first", "ABC", 2, "", "ABC", 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    applet->ClearHistory();
    for (const char* name = c.walk; *name; ++name) applet->PushHistory(Block(applet, *name));
    for (int i = 0; i < c.back; ++i) applet->BackwardSpeedButton->Click();
    for (const char* name = c.then; *name; ++name) applet->PushHistory(Block(applet, *name));
    EXPECT_EQ(Entries(applet), QString::fromLatin1(c.entries));
    EXPECT_EQ(applet->HistoryIndex, c.index);
    // The backward buttons are on while the index is above 0 and the forward buttons while an
    // entry follows. Landing twice on A gives one entry at index 0, so neither pair is on.
    EXPECT_EQ(applet->BackwardSpeedButton->isEnabled(), c.backward);
    EXPECT_EQ(applet->BackwardHistorySpeedButton->isEnabled(), c.backward);
    EXPECT_EQ(applet->ForwardSpeedButton->isEnabled(), c.forward);
    EXPECT_EQ(applet->ForwardHistorySpeedButton->isEnabled(), c.forward);
    EXPECT_TRUE(applet->NavigationComboBox->isEnabled());
    ASSERT_EQ(applet->NavigationComboBox->Items().Count(), int(qstrlen(c.entries)));
    EXPECT_EQ(applet->NavigationComboBox->ItemIndex(), c.index);
    for (int i = 0; i < applet->NavigationComboBox->Items().Count(); ++i)
      EXPECT_EQ(applet->NavigationComboBox->Items().Strings(i), Line(applet->History[size_t(i)]->ID));
  }

  // A reset empties the history and disables everything.
  applet->CurrentOrder = -1;
  // The index goes back to -1 together with the entries. If it stayed behind, it would point into
  // an empty history at the next step.
  applet->ResetNetwork();
  EXPECT_TRUE(applet->History.empty());
  EXPECT_EQ(applet->HistoryIndex, -1);
  EXPECT_FALSE(applet->BackwardSpeedButton->isEnabled() || applet->ForwardSpeedButton->isEnabled() ||
               applet->NavigationComboBox->isEnabled());
  CloseNetwork(applet);
}

// A move through the history must select the block as a click does, yet neither add an entry nor
// follow links. Otherwise going back would alter the very list it walks through.
TEST_F(SupplyNetworkHistoryTest, GoingToAnEntrySelectsItsBlockAndLoadsNothing) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  Blocks(applet, 5);
  for (char name : QByteArray("ABCDE")) applet->PushHistory(Block(applet, name));
  // With Follow New Links and a block whose network goes on, a move through the history still loads nothing.
  applet->ToolbarButtonClick(applet->FollowNewLinksButton, true);
  auto other = Library("BOPurchaseOrder", {"code"});
  // With a pending predecessor, an ordinary click on C would start an upstream pass, as the
  // selection test shows. Two steps back from E land on exactly this block.
  Block(applet, 'C')->AddPredecessorByID(other->GetRecordID(), applet->LinkSeries);
  applet->BackwardSpeedButton->Click();
  applet->BackwardSpeedButton->Click();
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  EXPECT_EQ(applet->History.size(), 5u) << "nothing pushed";
  EXPECT_EQ(applet->CurrentOrder, Block(applet, 'C')->ID);
  TChartSeries* series = nullptr;
  int index = -1;
  // The current order alone isn't enough: the chart's own selection has to be on the block too, so
  // series and index are both compared.
  applet->SupplyNetworkChart->GetLastSelection(series, index);
  EXPECT_EQ(series, Block(applet, 'C')->Series);
  EXPECT_EQ(index, Block(applet, 'C')->ValueIndex);
  EXPECT_TRUE(Context(applet).contains(QStringLiteral("BOSupplyOrder.Id=%1").arg(Block(applet, 'C')->ID)));
  EXPECT_FALSE(applet->Building);

  // The lists of the third of five: backward 2, 1; forward 4, 5; an item goes to its entry.
  auto list = [&](TSpeedButton* button) {
    // The click fills the popup menu for the given button. The menu is closed after its captions
    // have been read, but its items remain, and the item clicked further down is from the list
    // filled last.
    applet->HistorySpeedButtonClick(button);
    QStringList captions;
    for (int i = 0; i < applet->HistoryPopupMenu->Items()->Count(); ++i)
      captions << applet->HistoryPopupMenu->Items()->Items(i)->Caption();
    applet->HistoryPopupMenu->Menu()->close();
    return captions;
  };
  // The nearest entry comes first in both directions. From index 2 the backward list gives orders
  // 2 and 1, the forward list 4 and 5.
  EXPECT_EQ(list(applet->BackwardHistorySpeedButton), (QStringList{Line(2), Line(1)}));
  EXPECT_EQ(list(applet->ForwardHistorySpeedButton), (QStringList{Line(4), Line(5)}));
  // The menu still holds the forward list, so its second item is order 5 at history index 4, the
  // last entry, and the forward button goes off.
  applet->HistoryPopupMenu->Items()->Items(1)->Click();
  EXPECT_EQ(applet->HistoryIndex, 4);
  EXPECT_EQ(applet->CurrentOrder, Block(applet, 'E')->ID);
  EXPECT_FALSE(applet->ForwardSpeedButton->isEnabled());

  // The combo box goes to the line chosen.
  applet->NavigationComboBox->SetItemIndex(0);
  // The selected line is set from code, so the change handler is called here directly, as a choice
  // by the user would have it called.
  applet->NavigationComboBoxChange();
  EXPECT_EQ(applet->HistoryIndex, 0);
  EXPECT_EQ(applet->CurrentOrder, Block(applet, 'A')->ID);
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  CloseNetwork(applet);
}

}  // namespace

namespace {

TColor Named(TNetworkForm* applet, const char* name) { return applet->ColorOf(QString::fromLatin1(name)); }

// Checks the registered colour names in their order, then goes through the views with one block,
// changing its fields and asking for its colour without rebuilding the network.
TEST_F(SupplyNetworkTest, TwentyNamedColoursAndTheColourOfABlockInEachView) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(applet->ColorOptions);
  const QStringList names{
      "{F4C366B0-175E-11D3-8447-006097B00644}", "{F4C366B1-175E-11D3-8447-006097B00644}",
      "{F4C366B2-175E-11D3-8447-006097B00644}", "{F4C366B3-175E-11D3-8447-006097B00644}",
      "{F4C366A0-175E-11D3-8447-006097B00644}", "{F4C366A1-175E-11D3-8447-006097B00644}",
      "{F4C366A2-175E-11D3-8447-006097B00644}", "{F4C366A3-175E-11D3-8447-006097B00644}",
      "{F4C366A4-175E-11D3-8447-006097B00644}", "{F4C366A5-175E-11D3-8447-006097B00644}",
      "{F4C366A6-175E-11D3-8447-006097B00644}", "{37345421-44F6-11D3-BCC3-0008C710586E}",
      "{F4C366AA-175E-11D3-8447-006097B00644}", "{F4C366AB-175E-11D3-8447-006097B00644}",
      "{F4C366AC-175E-11D3-8447-006097B00644}", "{1E6F6B63-4C32-11D4-9A8F-0004AC968517}",
      "{97F2ACAD-238B-11D5-9C01-0004AC9684E5}", "{41724CFA-1756-11D3-8448-006097B00644}",
      "{41724CFC-1756-11D3-8448-006097B00644}", "{41724CFB-1756-11D3-8448-006097B00644}"};
  QStringList registered;
  for (int32_t i = 0; i < applet->ColorOptions->Get_Count(); ++i) registered << applet->ColorOptions->Get_Name(i);
  EXPECT_EQ(registered, names);
  EXPECT_FALSE(applet->ColorOptions->Get_Caption(0).isEmpty()) << "captions from the colour preferences";
  EXPECT_EQ(applet->LegendMode, 4) << "the order type view first";
  EXPECT_EQ(applet->SupplyNetworkChart->Title().Text, QStringList{"Supply Network (Order Type)"});

  applet->CurrentOrder = -1;
  TOVSNNodeRow row = Node(applet, 1, SNManufacturingOrder, 46001);
  applet->AddNetwork({row}, {});
  TOVSNGanttData& block = *applet->FindBlock(1);
  // A null colour marks a value outside the known range, for which the applet gives 0. In the
  // constraint view that holds for 0 and 5, in the status view for 5, while status 0 is a known
  // value there.
  const struct {
    uint8_t view;
    int value;  // the constraint type in view 0, the status in view 3
    const char* color;
  } cases[] = {
      {0, 1, "{F4C366B1-175E-11D3-8447-006097B00644}"}, {0, 2, "{F4C366B2-175E-11D3-8447-006097B00644}"},
      {0, 3, "{F4C366B3-175E-11D3-8447-006097B00644}"}, {0, 4, "{F4C366B0-175E-11D3-8447-006097B00644}"},
      {0, 0, nullptr},                                  {0, 5, nullptr},
      {3, 0, "{97F2ACAD-238B-11D5-9C01-0004AC9684E5}"}, {3, 1, "{F4C366AA-175E-11D3-8447-006097B00644}"},
      {3, 2, "{F4C366AB-175E-11D3-8447-006097B00644}"}, {3, 3, "{1E6F6B63-4C32-11D4-9A8F-0004AC968517}"},
      {3, 4, "{F4C366AC-175E-11D3-8447-006097B00644}"}, {3, 5, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.view) << " " << c.value);
    applet->LegendMode = c.view;
    (c.view == 0 ? block.ConstraintType : block.Status) = uint8_t(c.value);
    EXPECT_EQ(applet->BlockColor(block), c.color ? Named(applet, c.color) : TColor(0));
  }
  applet->LegendMode = 4;
  EXPECT_EQ(applet->BlockColor(block), applet->SeriesOfClassType(SNManufacturingOrder)->SeriesColor());
  // The lateness view: on time within the threshold, the late colour at the network's most late.
  applet->LegendMode = 2;
  // The block is as late as the network's maximum, five days in seconds, so it sits at the late
  // end of the scale. The expected colour comes from the shared function with the applet's own
  // named colours.
  applet->MaxLateness = 5 * 86400;
  block.Lateness = 5 * 86400;
  EXPECT_EQ(applet->BlockColor(block), ComputeLatenessColor(5 * 86400, 5 * 86400, 0, 1, 1,
                                                            Named(applet, "{41724CFC-1756-11D3-8448-006097B00644}"),
                                                            Named(applet, "{41724CFA-1756-11D3-8448-006097B00644}")));
  CloseNetwork(applet);
}

// Clicks through the view menu and compares title, legend and point colours after each change. The
// site view is visited twice with the warehouse view between, which would show captions left over
// from the view before.
TEST_F(SupplyNetworkTest, ViewsRecolourTheBlocksTitleTheChartAndFillTheLegend) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  applet->CurrentOrder = -1;
  // Blocks of sites 7, 5, 7 and 9, in the order they are coloured.
  std::vector<TOVSNNodeRow> rows;
  // The rows start on rising days, so the order in the series equals the order given here, and the
  // legend can be expected as S7, S5, S9, with the second block of site 7 adding nothing.
  const int32_t sites[] = {7, 5, 7, 9};
  for (int i = 0; i < 4; ++i) {
    rows.push_back(Node(applet, i + 1, SNPurchaseOrder, 46001 + i));
    rows.back().SiteId = rows.back().WarehouseId = sites[i];
    rows.back().SiteCode = QStringLiteral("S%1").arg(sites[i]);
    rows.back().WarehouseUniqueCode = QStringLiteral("W%1").arg(sites[i]);
  }
  applet->AddNetwork(rows, {});
  // Asks as the legend itself does: first for the count, then for each entry by its index. In the
  // order type view the count is 0, as the legend then takes its entries from the chart.
  auto legend = [&] {
    int count = 0;
    applet->OVChartLegendGetLegendCount(count);
    QStringList captions;
    for (int i = 0; i < count; ++i) {
      QString caption;
      TColor color = 0;
      applet->OVChartLegendGetLegendInfo(i, caption, color);
      captions << caption;
    }
    return captions;
  };
  const struct {
    uint8_t view;
    const char* title;
    QStringList legend;
  } views[] = {
      {0, "Supply Network (Constraint Type)", {"Material", "Capacity", "Both Material and Capacity", "None"}},
      {2, "Supply Network (Lateness)", {"Early", "On Time", "Late"}},
      {3, "Supply Network (Status)", {"Planned", "Firm Planned", "Released", "Confirmed", "N/A"}},
      {1, "Supply Network (Site)", {"S7", "S5", "S9"}},
      {5, "Supply Network (Warehouse)", {"W7", "W5", "W9"}},
      {1, "Supply Network (Site)", {"S7", "S5", "S9"}},
      {4, "Supply Network (Order Type)", {}},
  };
  for (const auto& v : views) {
    SCOPED_TRACE(v.title);
    applet->LegendModeItems[v.view]->Click();
    EXPECT_TRUE(applet->LegendModeItems[v.view]->Checked());
    EXPECT_EQ(applet->LegendMode, v.view);
    EXPECT_EQ(applet->SupplyNetworkChart->Title().Text, QStringList{QString::fromLatin1(v.title)});
    EXPECT_EQ(legend(), v.legend) << "the site list emptied and filled again in first-coloured order";
    // The two settings exclude each other. Only the order type view ties the legend to the chart;
    // the other views supply their own entries.
    EXPECT_EQ(applet->OVChartLegend->Custom(), v.view != 4);
    EXPECT_EQ(applet->OVChartLegend->Chart(), v.view == 4 ? applet->SupplyNetworkChart : nullptr);
    for (TOVSNGanttSeries* series : applet->GanttSeries)
      for (int i = 0; i < series->Count(); ++i)
        EXPECT_EQ(series->ValueColor(i), applet->BlockColor(*series->Block(i))) << "each point has its block's colour";
  }
  // The site view's colours: one per site, the same for blocks of one site.
  applet->LegendModeItems[1]->Click();
  TOVSNGanttSeries* purchases = applet->SeriesOfClassType(SNPurchaseOrder);
  // Points are sorted by start, so colours are looked up by the block's ValueIndex and not by its
  // order number.
  EXPECT_EQ(purchases->ValueColor(applet->FindBlock(1)->ValueIndex), purchases->ValueColor(applet->FindBlock(3)->ValueIndex));
  EXPECT_NE(purchases->ValueColor(applet->FindBlock(1)->ValueIndex), purchases->ValueColor(applet->FindBlock(2)->ValueIndex));
  CloseNetwork(applet);
}

}  // namespace

namespace {

// Calls the chart's hint event directly for blocks, links and axes and compares the text it
// returns, so no mouse position has to be worked out.
TEST_F(SupplyNetworkTest, HintsOfBlocksLinksAndTheLeftAxis) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  applet->CurrentOrder = -1;
  TOVSNNodeRow line = Node(applet, 1, SNCustomerOrderLine, 46010), forecast = Node(applet, 2, SNForecast, 46011),
               manufacturing = Node(applet, 3, SNManufacturingOrder, 46008), purchase = Node(applet, 4, SNPurchaseOrder, 46005);
  line.CustomerOrderCode = QStringLiteral("C1");
  manufacturing.Quantity = 10;
  purchase.Quantity = 4;
  // 4 feeds 3 with 2.5; 3 feeds 1 without an allocation.
  applet->AddNetwork({line, forecast, manufacturing, purchase}, {{4, 3, 2.5}, {3, 1, 0}});
  auto hint = [&](int part, TChartAxis* axis, TChartSeries* series, int index) {
    TStringList lines;
    // This line is put in beforehand to show what the handler does with the list: a block or link
    // hint replaces it, the left axis empties it, and the bottom axis leaves it as it is.
    lines.Add(QStringLiteral("left by the chart"));
    applet->SupplyNetworkChart->OnGetHint(applet->SupplyNetworkChart, TChartClickedPartStyle(part), axis, series, index, lines);
    QStringList texts;
    for (int i = 0; i < lines.Count(); ++i) texts << lines.Strings(i);
    return texts;
  };
  auto of = [&](int32_t order) {
    TOVSNGanttData* block = applet->FindBlock(order);
    return hint(cpSeries, nullptr, block->Series, block->ValueIndex);
  };
  auto starts = [](const QStringList& lines, const char* text) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(QLatin1String(text)); });
  };
  const QStringList customer = of(1), forecasts = of(2), order = of(3);
  EXPECT_EQ(customer.value(0), "Order Line Code: O1");
  EXPECT_EQ(customer.value(1), "Order Code: C1");
  EXPECT_FALSE(starts(customer, "Time Span:"));
  EXPECT_FALSE(starts(forecasts, "Order Line Code: ")) << "a forecast";
  EXPECT_FALSE(starts(forecasts, "Order Code: "));
  EXPECT_FALSE(starts(order, "Order Code: ")) << "only a customer order";
  EXPECT_TRUE(starts(order, "Time Span:")) << "a manufacturing order";
  EXPECT_EQ(order.size(), 10);
  EXPECT_TRUE(order.contains("Project: (None)"));
  EXPECT_TRUE(order.contains("Lateness: " + applet->DurationToStrBest(0, ovduDay)));

  // Links: the allocated quantity of the predecessor to that successor over its own quantity.
  TOVLinkSeries& links = *applet->LinkSeries;
  ASSERT_EQ(links.Count(), 2);
  for (int i = 0; i < links.Count(); ++i) {
    const QStringList lines = hint(cpSeries, nullptr, &links, i);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].startsWith("Time Span:"));
    // The links aren't assumed to come in a set order, so the expected text is chosen by the
    // source. From order 4 the link takes 2.5 of a quantity of 4; order 3 has no allocation to
    // order 1 and shows 0 of its 10.
    EXPECT_EQ(lines[3], links.Source(i)->ID == 4 ? "Quantity: 2.50 / 4.00" : "Quantity: 0.00 / 10.00");
  }
  EXPECT_EQ(hint(cpAxis, applet->SupplyNetworkChart->LeftAxis(), nullptr, -1), QStringList{}) << "over the rows";
  EXPECT_EQ(hint(cpAxis, applet->SupplyNetworkChart->BottomAxis(), nullptr, -1), QStringList{"left by the chart"});
  CloseNetwork(applet);
}

}  // namespace

namespace {

// Fills both grids from blocks with made-up constraints and follows the selection through them:
// none, one block, two blocks, and a block without constraints. Grid rows, published context and
// drawn lines are checked at each stage.
TEST_F(SupplyNetworkTest, GridsOfTheVisibleBlocksAndTheirConstraints) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  applet->CurrentOrder = -1;
  // Manufacturing orders 1, 4 (hidden) and 6, distribution order 2, purchase order 3.
  applet->AddNetwork({Node(applet, 1, SNManufacturingOrder, 46001), Node(applet, 4, SNManufacturingOrder, 46004),
                      Node(applet, 6, SNManufacturingOrder, 46006), Node(applet, 2, SNDistributionOrder, 46002),
                      Node(applet, 3, SNPurchaseOrder, 46003)},
                     {});
  // The three dates lie one day apart. From requested to used makes two days, the expected
  // lateness of 172800 seconds; from requested to available makes one, the minimum lateness of
  // 86400.
  auto constraint = [&](int32_t order, uint8_t kind, int32_t id) {
    auto info = std::make_unique<TOVPlanningConstraintInfos>();
    info->Kind = kind;
    info->ConstraintId = id;
    info->UniqueCode = QStringLiteral("K%1").arg(id);
    info->RequestedDate = 46000.5;
    info->AvailableDate = 46001.5;
    info->UsedDate = 46002.5;
    info->SOStepId = id + 100;
    applet->FindBlock(order)->ConstraintInfos.push_back(std::move(info));
  };
  constraint(1, 1, 501);
  constraint(1, 0, 502);
  constraint(2, 2, 503);
  constraint(3, 1, 504);
  constraint(4, 1, 505);
  applet->FindBlock(4)->SetVisible(false);
  // Status 9, constraint type 0 and order class type 99 have no caption. The grid must show such a
  // row with an empty text and not leave the row out.
  applet->FindBlock(2)->Status = 9;
  applet->FindBlock(2)->ConstraintType = 0;
  applet->FindBlock(3)->OrderClassType = 99;
  TOVMemoryDataset& gantt = *applet->DataModule->GanttDataset;
  TOVMemoryDataset& constraints = *applet->DataModule->ConstraintDataset;
  // Walks the whole dataset and leaves it at its end. The current row decides what is published,
  // so the context has to be read before a column is.
  auto column = [](TDataSet& rows, const char* field) {
    QStringList values;
    for (rows.First(); !rows.Eof(); rows.Next()) values << rows.FieldByName(QString::fromLatin1(field))->AsString();
    return values;
  };

  // The visible blocks in chart order, current on the current order.
  applet->CurrentOrder = 2;
  applet->FillGraphData();
  // The rows follow the order of the series: manufacturing orders 1 and 6, distribution order 2,
  // purchase order 3. Order 4 is hidden and has no row.
  EXPECT_EQ(column(gantt, "id"), (QStringList{"1", "6", "2", "3"}));
  EXPECT_EQ(column(gantt, "orderType"), (QStringList{"Manufacturing Order", "Manufacturing Order", "Distribution Order", ""}));
  EXPECT_EQ(column(gantt, "constraintType"), (QStringList{"None", "None", "", "None"}));
  EXPECT_EQ(column(gantt, "status"), (QStringList{"N/A", "N/A", "", "N/A"}));
  EXPECT_EQ(column(gantt, "duration"), (QStringList{"86400", "86400", "86400", "0"}));
  gantt.First();
  EXPECT_DOUBLE_EQ(double(gantt.FieldByName("start")->AsDateTime()), 46000);
  EXPECT_DOUBLE_EQ(double(gantt.FieldByName("end")->AsDateTime()), 46001);
  applet->LocateGraphDataRow(2);
  EXPECT_EQ(gantt.FieldByName("id")->AsInteger(), 2);

  // No selection: the manufacturing orders' constraints, then the distribution orders'; never a purchase order's.
  applet->CurrentOrder = -1;
  applet->SupplyNetworkChart->ClearSelection(false);
  applet->FillConstraints();
  // The first row, a material constraint, is published with its window.
  QStringList context = Context(applet);
  EXPECT_EQ(constraints.FieldByName("id")->AsInteger(), 501);
  EXPECT_TRUE(context.contains("BOConstraint.Id=501"));
  EXPECT_TRUE(context.contains("ConstraintMode=1"));
  EXPECT_TRUE(context.contains("BOSOStep.Id=601"));
  // The horizon is in seconds, hence the division by the 86400 seconds of a day before it is taken
  // off the requested date.
  EXPECT_TRUE(context.contains(QStringLiteral("StartDate=%1").arg(46000.5 - applet->ConstraintHorizon / 86400.0)));
  EXPECT_TRUE(context.contains("BOProductionResource.Id=Null"));
  EXPECT_EQ(column(constraints, "id"), (QStringList{"501", "502", "503"}));
  EXPECT_EQ(column(constraints, "ConstraintType"), (QStringList{"Material", "Capacity", "Capacity"})) << "kind 0";
  EXPECT_EQ(column(constraints, "Lateness"), (QStringList{"172800", "172800", "172800"}));
  EXPECT_EQ(column(constraints, "MinimumLateness"), (QStringList{"86400", "86400", "86400"}));
  EXPECT_EQ(applet->SupplyNetworkChart->StaticLines().Count(), 0);
  // A capacity row: no material constraint, no demand transaction.
  constraints.Last();
  context = Context(applet);
  EXPECT_TRUE(context.contains("BOConstraint.Id=Null"));
  EXPECT_TRUE(context.contains("BODemandTransaction.Id=Null"));
  EXPECT_TRUE(context.contains("BOSOStep.Id=603"));

  // One block selected: its constraints and its lines.
  applet->ShowConstraints = true;
  TOVSNGanttData* one = applet->FindBlock(1);
  // The selection reaches the handler by itself: it sets the current order and refills grid and
  // lines without a call from the test.
  applet->SupplyNetworkChart->AddSelection(one->Series, one->ValueIndex);
  EXPECT_EQ(applet->CurrentOrder, 1);
  EXPECT_EQ(column(constraints, "id"), (QStringList{"501", "502"}));
  TOVStaticLines& lines = applet->SupplyNetworkChart->StaticLines();
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_EQ(lines.GetItems(0)->Caption(), "Material");
  EXPECT_EQ(lines.GetItems(1)->Caption(), "Capacity") << "kind 0 is drawn as capacity";
  EXPECT_DOUBLE_EQ(lines.GetItems(0)->Value(), 46000.5);
  // Two selected: all the list, the lines of the current order's block only.
  applet->CurrentOrder = 1;
  applet->Building = true;
  // With Building set, the second selection doesn't reach the handler's work, so the current order
  // stays 1 while two blocks are selected. FillConstraints is then called by hand to show the list
  // and the lines for exactly that state.
  applet->SupplyNetworkChart->AddSelection(applet->FindBlock(2)->Series, applet->FindBlock(2)->ValueIndex);
  applet->Building = false;
  applet->FillConstraints();
  EXPECT_EQ(column(constraints, "id"), (QStringList{"501", "502", "503"}));
  EXPECT_EQ(lines.Count(), 2);
  // Without constraint lines the grid is filled all the same.
  applet->ShowConstraints = false;
  applet->FillConstraints();
  EXPECT_EQ(lines.Count(), 0);
  EXPECT_EQ(column(constraints, "id"), (QStringList{"501", "502", "503"}));

  // A block without constraints: an empty grid publishes no constraint.
  applet->SupplyNetworkChart->ClearSelection(false);
  applet->SupplyNetworkChart->AddSelection(applet->FindBlock(6)->Series, applet->FindBlock(6)->ValueIndex);
  EXPECT_TRUE(constraints.IsEmpty());
  context = Context(applet);
  // The keys must be published as Null and not just left out, or applets listening to them would
  // keep the constraint that was shown before.
  for (const char* key : {"BOProductionResource.Id", "BOStorageResource.Id", "BOTransportResource.Id", "BOConstraint.Id",
                          "BODemandTransaction.Id", "BOSOStep.Id"})
    EXPECT_TRUE(context.contains(QLatin1String(key) + "=Null")) << key;
  CloseNetwork(applet);
}

}  // namespace

namespace {

// Checks the column chooser's links to the two grids and the header text that is prepared when a
// grid's popup menu opens.
TEST_F(SupplyNetworkTest, GridMenusHeadersAndTheColumnChooser) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  ASSERT_EQ(applet->ColumnChooser->DBGridLinks().Count(), 2);
  EXPECT_EQ(applet->ColumnChooser->DBGridLinks().Get_DBGridLink(0)->TabCaption(), "Supply Network Graph Data");
  EXPECT_EQ(applet->ColumnChooser->DBGridLinks().Get_DBGridLink(0)->DBGrid(), applet->GanttDataGrid);
  EXPECT_EQ(applet->ColumnChooser->DBGridLinks().Get_DBGridLink(1)->TabCaption(), "Network Constraints");
  EXPECT_EQ(applet->GanttDataGrid->Columns().Count(), 16);
  EXPECT_EQ(applet->ConstraintDataGrid->Columns().Count(), 12);
  EXPECT_EQ(applet->GanttDataGrid->Columns().Items(12)->Title().Caption(), "Item Description");
  // The spelling of this field name has to stay as it is: saved layouts refer to columns by it,
  // and another name would no longer match them.
  EXPECT_EQ(applet->GanttDataGrid->Columns().Items(12)->FieldName(), "ItemDesciption") << "the stored layouts' name";

  // The context header of a demo purchase order: code, order type, item and site codes, two carriage returns.
  auto purchases = Library("BOPurchaseOrder", {"code", "warehouseItemP.code", "warehouseItemP.siteP.code"});
  applet->CurrentOrder = purchases->GetRecordID();
  // Opening the menu is what writes the header for the current order, so it is opened and closed
  // again before the text is read.
  applet->ChartGridPopupMenu->Popup(0, 0);
  applet->ChartGridPopupMenu->Menu()->close();
  EXPECT_EQ(applet->GanttDataGrid->ReportGenerator()->ContextHeaderText,
            purchases->FieldByName("code")->AsString() + "\tPurchase Order\t" +
                purchases->FieldByName("warehouseItemP.code")->AsString() + '\t' +
                purchases->FieldByName("warehouseItemP.siteP.code")->AsString() + "\t\r\r");
  QStringList captions;
  for (int i = 0; i < applet->ChartGridPopupMenu->Items()->Count(); ++i)
    captions << applet->ChartGridPopupMenu->Items()->Items(i)->Caption();
  EXPECT_TRUE(captions.contains("Column Selector...")) << captions.join(", ").toStdString();
  // A vanished order keeps the header as it was.
  applet->CurrentOrder = Library("BOSite", {"code"})->GetRecordID();
  applet->ConstraintsPopupMenu->Popup(0, 0);
  applet->ConstraintsPopupMenu->Menu()->close();
  // No menu was opened on this grid before, so its header was empty. The id of a site belongs to
  // no order, and the header stays empty instead of being filled with part of a text.
  EXPECT_EQ(applet->ConstraintDataGrid->ReportGenerator()->ContextHeaderText, QString());
  CloseNetwork(applet);
}

}  // namespace

namespace {

// The form's hidden "Constraint" line until the first drawing; the grids sort three levels deep
// with Ctrl and Shift; the report header names the current order; the layouts outlive the applet.
TEST_F(SupplyNetworkTest, TheHiddenConstraintLineSortersReportHeaderAndKeptLayouts) {
  // These checks need the chart as the form creates it, so nothing is loaded or selected before
  // the single line is read. The first drawing removes that line.
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  TOVStaticLines& lines = applet->SupplyNetworkChart->StaticLines();
  ASSERT_EQ(lines.Count(), 1);
  TOVStaticLine* constraint = lines.GetLineByName("Constraint");
  ASSERT_TRUE(constraint);
  EXPECT_FALSE(constraint->Visible());
  EXPECT_TRUE(constraint->ReadOnly);
  EXPECT_FALSE(constraint->SnapToPoint);
  EXPECT_EQ(constraint->Axis(), ovslaBottomAxis);
  EXPECT_EQ(constraint->NotificationInterval(), 250);
  applet->ShowConstraints = false;
  applet->DrawConstraintLines();
  EXPECT_EQ(lines.Count(), 0) << "every drawing removes the form's line too";

  for (TOVDBGrid* grid : {static_cast<TOVDBGrid*>(applet->GanttDataGrid), static_cast<TOVDBGrid*>(applet->ConstraintDataGrid)}) {
    auto* sorter = dynamic_cast<TOVMemoryDatasetSorter*>(grid->SortHandler());
    ASSERT_TRUE(sorter) << grid->Name().toStdString();
    EXPECT_EQ(sorter->SortDepth(), 3);
    EXPECT_EQ(sorter->DBGrid(), grid);
    EXPECT_EQ(grid->MultiDepthSortKey(), ovmkCTRL);
    EXPECT_EQ(grid->ModifierKey(), ovmkSHIFT);
  }
  EXPECT_EQ(applet->GanttDataSorter->Name(), "GanttDataSorter");
  EXPECT_EQ(applet->ConstraintDataSorter->Name(), "ConstraintDataSorter");

  // "Order:" with the current order's code; a vanished order an empty code.
  auto purchases = Library("BOPurchaseOrder", {"code"});
  applet->CurrentOrder = purchases->GetRecordID();
  TOVReportGenerator* report = applet->GanttDataGrid->ReportGenerator();
  // The event adds its row to the report's descriptions, so the list is emptied before each call;
  // a row from an earlier call would spoil the count. The column number is passed in as 3 and has
  // to come back unchanged.
  report->ClearDescription();
  int columns = 3;
  applet->GanttDataGrid->OnUpdateReportHeader(applet->GanttDataGrid, report, columns);
  EXPECT_EQ(columns, 3);
  ASSERT_EQ(report->Descriptions().size(), 1u);
  EXPECT_EQ(report->Descriptions()[0]->Caption, "Order:");
  EXPECT_EQ(report->Descriptions()[0]->Value, purchases->FieldByName("code")->AsString());
  applet->CurrentOrder = Library("BOSite", {"code"})->GetRecordID();
  report->ClearDescription();
  applet->GanttDataGrid->OnUpdateReportHeader(applet->GanttDataGrid, report, columns);
  // A vanished order still gives a row, with its caption and an empty value, so the header keeps
  // its shape.
  ASSERT_EQ(report->Descriptions().size(), 1u);
  EXPECT_EQ(report->Descriptions()[0]->Value, QString());

  // A narrower code column and a hidden SO code column are there when the applet opens again.
  applet->GanttDataGrid->Columns().Items(0)->SetWidth(150);
  applet->ConstraintDataGrid->Columns().Items(7)->SetVisible(false);
  // The layouts are saved before the applet is closed. The pointer is then replaced by a newly
  // opened applet, so the values below can only have come from what was saved.
  applet->SaveClassContext();
  CloseNetwork(applet);
  applet = OpenNetwork();
  ASSERT_TRUE(applet);
  EXPECT_EQ(applet->GanttDataGrid->Columns().Items(0)->Width(), 150);
  EXPECT_EQ(applet->GanttDataGrid->Columns().Items(0)->FieldName(), "code");
  TColumn* so = nullptr;
  // The column is searched for by its field name and not by position, so the check doesn't depend
  // on the order in which the columns are restored.
  for (int i = 0; i < applet->ConstraintDataGrid->Columns().Count(); ++i)
    if (applet->ConstraintDataGrid->Columns().Items(i)->FieldName() == "SOCode") so = applet->ConstraintDataGrid->Columns().Items(i);
  ASSERT_TRUE(so);
  EXPECT_FALSE(so->Visible());
  CloseNetwork(applet);
}

}  // namespace

// ---- the options dialog

namespace {

using TNetworkOptions = TOVSupplyNetworkGraphOptionsForm;

class SupplyNetworkOptionsTest : public SupplyNetworkTest {
 protected:
  // The dialog opened from the Options button, script run on it.
  static bool Options(TNetworkForm* applet, const std::function<void(TNetworkOptions&)>& script) {
    // The button opens the dialog modally, so the script has to run while the click is still in
    // progress. The result tells the test that the script did run on a dialog of this type.
    return options_dialog::Run<TNetworkOptions>([&] { applet->ToolbarButtonClick(applet->OptionsButton, false); },
                                                script);
  }
  // Order 1 fed by purchase orders 12 and, earlier, 13.
  static void Network(TNetworkForm* applet) {
    // Order 12 lies on 46005 and 13 on 46003, so the latest-purchase-orders filter has exactly one
    // block to hide, which makes its effect easy to see.
    applet->CurrentOrder = 1;
    applet->AddNetwork({Node(applet, 1, SNManufacturingOrder, 46010), Node(applet, 12, SNPurchaseOrder, 46005),
                        Node(applet, 13, SNPurchaseOrder, 46003)},
                       {{12, 1, 1}, {13, 1, 1}});
  }
};

// The two boxes show the applet's options; OK unchanged gives them back and runs no user-preferences step.
TEST_F(SupplyNetworkOptionsTest, EachBoxShowsItsOptionAndOkUnchangedRunsNoPreferencesStep) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(applet->OptionsCallback);
  struct TRow {
    bool latest, follow;
  };
  for (const TRow row : {TRow{false, false}, TRow{true, false}, TRow{false, true}, TRow{true, true}}) {
    SCOPED_TRACE(QStringLiteral("latest %1 follow %2").arg(row.latest).arg(row.follow).toStdString());
    applet->ShowLatestPOOnly = row.latest;
    applet->FollowNewLinks = row.follow;
    ASSERT_TRUE(Options(applet, [&](TNetworkOptions& dialog) {
      EXPECT_EQ(dialog.ShowLatestPOOnlyCheckBox->isChecked(), row.latest);
      EXPECT_EQ(dialog.FollowNewLinksCheckBox->isChecked(), row.follow);
      EXPECT_TRUE(applet->OptionsCallback->Accepted) << "while the dialog is open";
      EXPECT_FALSE(options_dialog::ApplyEnabled(dialog));
      // A preferences step would put the dialog's values back over these.
      applet->ShowLatestPOOnly = !row.latest;
      // The applet's options are turned round while the dialog holds the old ones. After OK the
      // applet must still have the turned values: a preferences step would have copied the
      // dialog's over them.
      applet->FollowNewLinks = !row.follow;
      EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
      EXPECT_EQ(options_dialog::Result(dialog), mrOk);
    }));
    EXPECT_EQ(applet->ShowLatestPOOnly, !row.latest) << "no user-preferences step ran";
    EXPECT_EQ(applet->FollowNewLinks, !row.follow);
    // The callback object keeps what the dialog returned even though the applet didn't take it
    // over, so its values can't be read as the applet's current options.
    EXPECT_EQ(applet->OptionsCallback->ShowLatestPOOnly, row.latest);
    EXPECT_EQ(applet->OptionsCallback->FollowNewLinks, row.follow);
    EXPECT_FALSE(applet->OptionsCallback->Accepted) << "after close";
  }
  // A changed box on OK runs the step.
  applet->ShowLatestPOOnly = applet->FollowNewLinks = false;
  ASSERT_TRUE(Options(applet, [&](TNetworkOptions& dialog) {
    // Clicking the box is a real change: it enables Apply and makes OK run the step, after which
    // the toolbar button has to match the option as well.
    options_dialog::Click(dialog, dialog.FollowNewLinksCheckBox);
    EXPECT_TRUE(options_dialog::ApplyEnabled(dialog));
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
  }));
  EXPECT_TRUE(applet->FollowNewLinks);
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->FollowNewLinksButton));
  EXPECT_FALSE(applet->ShowLatestPOOnly);
  EXPECT_FALSE(applet->OptionsCallback->Accepted);
  CloseNetwork(applet);
}

TEST_F(SupplyNetworkOptionsTest, PagesAndTheCurrentOptionsNotACancelledDialogs) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  // When this environment variable is set, pictures of the tabs are written out under that path;
  // otherwise the test only makes its checks.
  const QString shots = qEnvironmentVariable("OV_OPTIONS_SHOTS");
  ASSERT_TRUE(Options(applet, [&](TNetworkOptions& dialog) {
    EXPECT_EQ(dialog.Caption(), "Supply Network Options");
    const QStringList tabs = options_dialog::VisibleTabs(dialog);
    ASSERT_EQ(tabs.size(), 4) << tabs.join(", ").toStdString();
    EXPECT_EQ(tabs.front(), "Graph");
    EXPECT_EQ(options_dialog::ActiveTab(dialog), "Graph");
    QStringList verbs;
    // Collects the verbs of the pages that are contained forms. These three preference pages and
    // the dialog's own Graph page make up the four tabs counted above.
    dialog.ForEach(uuidof<IOVContainedForm>(), [&](IUnknown* sink, bool&) {
      QString guid;
      QueryTo<IOVContainedForm>(sink)->Get_VerbGUID(guid);
      verbs << guid.toUpper();
    });
    EXPECT_EQ(verbs, (QStringList{OrderPreferencesVerbGUID, ConstraintPreferencesVerbGUID, LatenessPreferencesVerbGUID}));
    options_dialog::Click(dialog, dialog.ShowLatestPOOnlyCheckBox);
    options_dialog::Click(dialog, dialog.FollowNewLinksCheckBox);
    if (!shots.isEmpty()) options_dialog::GrabTabs(dialog, shots, QStringLiteral("supply_network_options_test"));
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbCancel));
  }));
  EXPECT_FALSE(applet->ShowLatestPOOnly);
  EXPECT_FALSE(applet->FollowNewLinks);
  EXPECT_FALSE(applet->OptionsCallback->Accepted);
  // The Follow New Links button changed the applet meanwhile.
  applet->ToolbarButtonClick(applet->FollowNewLinksButton, true);
  ASSERT_TRUE(Options(applet, [&](TNetworkOptions& dialog) {
    // The boxes are filled from the applet each time the dialog opens. The first box is off
    // because the cancelled click reached neither option, and the second is on because of the
    // toolbar button alone.
    EXPECT_FALSE(dialog.ShowLatestPOOnlyCheckBox->isChecked()) << "not the cancelled dialog's";
    EXPECT_TRUE(dialog.FollowNewLinksCheckBox->isChecked());
  }));
  CloseNetwork(applet);
}

// Apply has to do the full work of OK while the dialog stays open, and Cancel afterwards only
// closes it. The state is therefore checked inside the script after each step and again after the
// dialog is gone.
TEST_F(SupplyNetworkOptionsTest, ApplyTakesTheOptionsOverAndALaterCancelKeepsThem) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  Network(applet);
  ASSERT_TRUE(applet->FindBlock(13)->Visible());
  ASSERT_TRUE(Options(applet, [&](TNetworkOptions& dialog) {
    options_dialog::Click(dialog, dialog.ShowLatestPOOnlyCheckBox);
    options_dialog::Click(dialog, dialog.FollowNewLinksCheckBox);
    EXPECT_FALSE(applet->ShowLatestPOOnly) << "nothing before Apply";
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbApply));
    EXPECT_EQ(options_dialog::Result(dialog), 0) << "Apply leaves the dialog open";
    // After Apply the boxes and the applet agree again, so there is nothing left to apply until
    // the next change.
    EXPECT_FALSE(options_dialog::ApplyEnabled(dialog));
    EXPECT_TRUE(applet->ShowLatestPOOnly);
    EXPECT_TRUE(applet->FollowNewLinks);
    EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->FollowNewLinksButton));
    EXPECT_FALSE(applet->FindBlock(13)->Visible()) << "the purchase-order filter applied at once";
    EXPECT_TRUE(applet->FindBlock(12)->Visible());
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbCancel));
    EXPECT_EQ(options_dialog::Result(dialog), mrCancel);
  }));
  EXPECT_TRUE(applet->ShowLatestPOOnly);
  EXPECT_TRUE(applet->FollowNewLinks);
  EXPECT_FALSE(applet->OptionsCallback->Accepted);
  // A preferences change after the dialog leaves both options alone.
  applet->OptionsCallback->ShowLatestPOOnly = applet->OptionsCallback->FollowNewLinks = false;
  // The callback's fields were set to differ from the applet's options. They count only while
  // Accepted is set, and it was cleared when the dialog closed, so this change must leave the
  // options as they are.
  applet->UserPreferencesChange();
  EXPECT_TRUE(applet->ShowLatestPOOnly);
  EXPECT_TRUE(applet->FollowNewLinks);
  CloseNetwork(applet);
}

TEST_F(SupplyNetworkOptionsTest, AcceptedIsClearedAlsoWhenAStepRaises) {
  TNetworkForm* applet = OpenNetwork();
  ASSERT_TRUE(applet);
  bool acceptedWhileOpen = false;
  QPointer<TNetworkOptions> shown;
  {
    // The hook is called in place of the modal loop, so the exception leaves from the middle of
    // ShowOptions. Any other window is answered with Cancel, and the flag noted here then stays
    // false, which the check below would show.
    TModalDialogHookScope failing([&](const TModalDialog& dialog) -> int {
      shown = dynamic_cast<TNetworkOptions*>(dialog.Window);
      if (!shown) return mrCancel;
      acceptedWhileOpen = applet->OptionsCallback->Accepted;
      throw Exception(QStringLiteral("the dialog failed"));
    });
    EXPECT_THROW(applet->ShowOptions(), Exception);
  }
  EXPECT_TRUE(acceptedWhileOpen);
  EXPECT_FALSE(applet->OptionsCallback->Accepted);
  // The guarded pointer becomes null when the window is destroyed. That may happen in a later
  // event and not during the unwinding, hence the wait of up to two seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shown; }, 2000)) << "the dialog is closed";
  // The option set copies both fields and Accepted; from the base kind only Accepted.
  TOVSupplyNetworkOptionsFormCallback from, to;
  from.ShowLatestPOOnly = from.FollowNewLinks = from.Accepted = true;
  to.Assign(&from);
  EXPECT_TRUE(to.ShowLatestPOOnly && to.FollowNewLinks && to.Accepted);
  // The base kind has no fields for the two options, so assigning from it takes over its Accepted,
  // which is false, and leaves the options already set in the target.
  TOVOptionsFormCallback base;
  to.Assign(&base);
  EXPECT_FALSE(to.Accepted);
  EXPECT_TRUE(to.ShowLatestPOOnly && to.FollowNewLinks);
  CloseNetwork(applet);
}

}  // namespace

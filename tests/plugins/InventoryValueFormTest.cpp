// The Inventory Value applet among doubles of the main window over the small
// demo: the master's context and drops, the three views and the grouping,
// removals, the series shown, a change of horizon, a drill and what is kept.

#include "charts/OVChartView_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateGroup_UNT.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "charts/OVChart_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Menus.h"
#include "plugins/inventory_analysis/OVInventoryValueForm_FRM.h"
#include "tests/plugins/InventoryAppletFixture.h"
#include "tests/plugins/InventoryValueSite.h"

namespace {

using TValueApplet = TOVInventoryValueForm;

// TDateTime counts days, and 1 January 1970 is day 25569. The demo's start in seconds is divided
// by the 86400 seconds of a day and added to that; the cast to double keeps the fraction of a day
// that an integer division would drop.
TDateTime DemoStart() { return 25569.0 + double(orvane::demo::kHorizonStart) / 86400; }

// Opens the applet with its service start wrapped, so that a test can read which objects were
// asked for and can hold requests back. A test opens, fills a context, calls the applet, waits in
// Settle before it reads loaded data, and ends with Close.
class InventoryValueFormTest : public TInventoryAppletFixture {
 protected:
  // Returns null when the applet could not be opened, so a test asserts on the result before using
  // it. The wrapper is installed after the horizon is set: a request made while setting it would
  // not be listed in started.
  TValueApplet* Open() {
    TValueApplet* applet = OpenApplet<TValueApplet>(InventoryValueVerbGUID);
    if (applet) {
      SetHorizon(applet, DemoStart(), DemoStart() + 14);
      // Each request's object; the services run unless held.
      m_run = applet->DataModule->OnStartService;
      // The wrapper takes the place of the data module's own starter, which stays in m_run and
      // still does the work. It captures this and the applet as plain pointers, so both have to
      // outlive the requests.
      applet->DataModule->OnStartService = [this, applet](IOVDBService* service, int32_t job,
                                                          const TOVDBServiceCallback& done) {
        // The object's id is read from argument 2 at the moment of the start. One service object
        // carries the arguments of successive requests, so reading them later could give the id of
        // another request.
        started.push_back(applet->DataModule->InventoryValueService->GetArgument(2)->Get_Value().ToInteger());
        // A held request captures copies of the service, job, callback and starter, because the
        // callback arrives by reference and may be gone when Release runs the request.
        if (hold) held.push_back([=, run = m_run] { run(service, job, done); });
        else m_run(service, job, done);
      };
    }
    return applet;
  }
  // Mode 0 is the absolute horizon. The mode and both dates are put in the options first, and the
  // applet's own SetHorizon then takes them over in one step.
  void SetHorizon(TValueApplet* applet, TDateTime start, TDateTime end) {
    applet->HorizonOptions->Set_Mode(0);
    applet->HorizonOptions->Set_AbsoluteStart(start);
    applet->HorizonOptions->Set_AbsoluteEnd(end);
    applet->SetHorizon();
  }
  // Waits up to 60 seconds for both the applet and its data module to report that nothing runs,
  // processing events meanwhile so that callbacks arrive. False means the time ran out, hence the
  // assertion around the calls.
  static bool Settle(TValueApplet* applet) {
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning() && !applet->DataModule->Running(); }, 60000);
  }
  void Release() {
    // Lowered before the replay, so that a request started by a callback runs at once and is not
    // queued again.
    hold = false;
    while (!held.empty()) {
      // The request is copied out and removed before it is called, since the call may reach code
      // that changes the queue.
      auto next = held.front();
      held.erase(held.begin());
      next();
    }
  }
  // The record id of the demo's object of that class, the k-th one.
  int32_t Demo(const char* className, int k = 0) {
    auto table = std::make_unique<TOVTable>(nullptr);
    // The table reads in a transaction of its own below the session's root, so committed objects
    // are what it sees.
    ComPtr<TOVTransactionInterface> reading = new TOVTransactionInterface;
    reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    table->SetTransaction(reading.get());
    table->SetTableName(QString::fromLatin1(className));
    table->AddFieldByName(QStringLiteral("id"));
    table->Open();
    // Steps k rows on from the first. With k = 1 the loop runs once, lowers k to 0, moves to the
    // second row and stops. With too few rows the table is at its end: the test is marked as
    // failed and gets the invalid id.
    for (table->First(); !table->Eof() && k > 0; table->Next()) --k;
    EXPECT_FALSE(table->Eof()) << className;
    return table->Eof() ? COVAPIInvalidRecordID : table->GetRecordID();
  }
  // A master (or a drop's source) holding the keys and ids.
  ComPtr<IOVMasterData> Context(const std::vector<std::pair<const char*, OleVariant>>& entries) {
    // One master serves the whole test. It is made at the first call and filled again by later
    // ones.
    if (!m_master)
      m_master = TOVForm::Create<TDemoSitesApplet>(
          TOVContainedFormArgs{QStringLiteral("Master"), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> data = m_master->GetMasterInterface();
    // Emptied first, so a context holds just the entries of the latest call and nothing from an
    // earlier one.
    data->Clear();
    // The entries come as a list of pairs, not a map, so the same key can be added twice; the
    // tests of a repeated site and of two start dates need that.
    for (const auto& [key, value] : entries) data->Add(QString::fromLatin1(key), 0, value);
    return data;
  }
  // What a drag from the master carries.
  IUnknown* DragSource() { return m_master->FormControler()->GetUnknown(); }
  std::vector<int32_t> Shown(TValueApplet* applet) {
    std::vector<int32_t> ids;
    // The walk leaves the dataset's cursor at its end. The ids come in the dataset's row order,
    // which the drop test compares as it stands.
    TDataSet* items = applet->DataModule->ItemDataset;
    for (items->First(); !items->Eof(); items->Next()) ids.push_back(items->FieldByName("id")->AsInteger());
    return ids;
  }
  void Close(TValueApplet* applet) {
    // The master closes before the applet. The pointer is then cleared, so a Context after a
    // reopen makes a new master and does not use the closed one.
    if (m_master) m_master->ContainedInterface()->Close();
    m_master = nullptr;
    CloseApplet(applet);
  }

  // Ids in the order their requests started, repeats included. Tests clear it before the step they
  // want to observe.
  std::vector<int32_t> started;
  // While true, requests are listed in started but not run, which lets a test look at the applet
  // between the start and the end of a load.
  bool hold = false;
  std::vector<std::function<void()>> held;

 private:
  // The data module's starter as it was before the wrapper; a further Open replaces it with that
  // of the new applet.
  std::function<void(IOVDBService*, int32_t, const TOVDBServiceCallback&)> m_run;
  // Null until the first Context. DragSource uses it unchecked, so a context has to come before a
  // drag.
  TDemoSitesApplet* m_master = nullptr;
};

// The series of a view's definition.
std::vector<TChartSeries*> ValueSeriesOf(TOVChartView* view, const char* name) {
  // Stays empty when the view has no definition of that name. The pointers belong to the chart, so
  // tests fetch the list again after a regrouping or a removal.
  std::vector<TChartSeries*> list;
  if (TOVSeriesDefinition* definition = view->SeriesDefByName(QString::fromLatin1(name)))
    for (int i = 0; i < definition->SeriesList().GetCount(); ++i) list.push_back(definition->SeriesList().GetSeries(i));
  return list;
}

TEST_F(InventoryValueFormTest, AMastersContextAsksForEachAcceptedObjectOnceAndOnlyWhenItChanged) {
  TValueApplet* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t site = Demo("BOSite"), warehouse = Demo("BOWarehouse"), family = Demo("BOItemFamily");
  const int32_t group = Demo("BOSiteGroup");
  ComPtr<IOVMasterData> data = Context({{"BOSite.Id", OleVariant(site)},
                                        {"BOSite.Id", OleVariant(site)},          // twice: asked once
                                        {"BOWarehouse.Id", OleVariant(site)},     // not a warehouse: skipped
                                        {"BOWarehouse.Id", OleVariant(warehouse)},
                                        {"BOItemFamily.Id", OleVariant(family)}});
  applet->Notified(data.get(), true);
  ASSERT_TRUE(Settle(applet));
  std::vector<int32_t> asked = started;
  // Both lists are sorted because the order of the requests is not part of what is tested. A
  // second request for the site would still show as an extra element.
  std::sort(asked.begin(), asked.end());
  std::vector<int32_t> expected = {site, warehouse, family};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(Shown(applet).size(), 3u);

  // The same context again: nothing.
  started.clear();
  applet->Notified(data.get(), true);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(Shown(applet).size(), 3u);

  // A change of the family alone, or of the site group alone, is a new context.
  const int32_t otherFamily = Demo("BOItemFamily", 1);
  // Neighbouring contexts differ in one entry: the second swaps the family, the third adds a site
  // group. The number of entries, 2, 2 and 3, is the expected count of requests and of objects
  // shown, so the unchanged site is asked for again too.
  const std::vector<std::vector<std::pair<const char*, OleVariant>>> contexts = {
      {{"BOSite.Id", OleVariant(site)}, {"BOItemFamily.Id", OleVariant(family)}},
      {{"BOSite.Id", OleVariant(site)}, {"BOItemFamily.Id", OleVariant(otherFamily)}},
      {{"BOSite.Id", OleVariant(site)}, {"BOItemFamily.Id", OleVariant(otherFamily)},
       {"BOSiteGroup.Id", OleVariant(group)}}};
  for (size_t i = 0; i < contexts.size(); ++i) {
    SCOPED_TRACE(i);
    started.clear();
    // The temporary pointer returned by Context lives until the end of the statement, so the raw
    // pointer stays valid during the call.
    applet->Notified(Context(contexts[i]).get(), true);
    ASSERT_TRUE(Settle(applet));
    EXPECT_EQ(started.size(), contexts[i].size());
    EXPECT_EQ(Shown(applet).size(), contexts[i].size());
  }

  // An object already shown is not asked for from a drop either.
  started.clear();
  // The site is still shown from the last context above, so this load has nothing to ask for.
  applet->LoadValuesFromMaster(Context({{"BOSite.Id", OleVariant(site)}}).get());
  EXPECT_TRUE(started.empty());

  // No accepted key: the applet empties.
  data = Context({{"BOItem.Id", OleVariant(family)}});
  // The value is a real family id; the key alone decides that the entry is not accepted.
  EXPECT_FALSE(applet->HasAcceptedObject(data.get()));
  applet->Notified(data.get(), true);
  EXPECT_TRUE(Shown(applet).empty());
  // The sums have to go with the objects, or the total view would still have values to draw.
  EXPECT_EQ(applet->DataModule->CumulDataset->RecordCount(), 0);
  Close(applet);
}

TEST_F(InventoryValueFormTest, OneStartAndOneEndSetAnAbsoluteHorizonAndReloadTwoStartsLeaveIt) {
  TValueApplet* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t site = Demo("BOSite");
  applet->LoadValuesFromMaster(Context({{"BOSite.Id", OleVariant(site)}}).get());
  ASSERT_TRUE(Settle(applet));
  // Days are set by hand so that the later change to a coarser group can be seen.
  applet->ChangeGroupMode(0);
  const TDateTime start = DemoStart() + 1, end = DemoStart() + 120;
  started.clear();
  // With the request held, the new horizon and arguments can be checked before the load ends and
  // the group is chosen.
  hold = true;
  applet->Notified(Context({{"BOSite.Id", OleVariant(site)}, {"StartDate", OleVariant::FromDate(start)},
                            {"EndDate", OleVariant::FromDate(end)}})
                       .get(),
                   true);
  EXPECT_EQ(applet->HorizonOptions->Get_Mode(), 0);
  EXPECT_DOUBLE_EQ(applet->HorizonStart, start);
  EXPECT_DOUBLE_EQ(applet->HorizonEnd, end);
  // Read without waiting: the request has to start within Notified itself.
  EXPECT_EQ(started, std::vector<int32_t>({site}));
  auto& arguments = *applet->DataModule->InventoryValueService;
  // The start goes to the service as a whole day, its fraction cut off, while the end is compared
  // as a double with its fraction.
  EXPECT_EQ(arguments.GetArgument(0)->Get_Value().ToInteger(), int32_t(start));
  EXPECT_DOUBLE_EQ(arguments.GetArgument(1)->Get_Value().ToDouble(), end);
  // The group is chosen again once the last request ended: four months are weeks.
  EXPECT_EQ(applet->GroupMode, 0);
  Release();
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->GroupMode, uint8_t(BestGroupMode(start, end)));
  // Without this check the comparison above would also hold if the best group were 0 and nothing
  // had changed.
  EXPECT_NE(applet->GroupMode, 0);
  EXPECT_EQ(applet->StackChartView->GroupMode(), TOVGroupMode(applet->GroupMode));

  // Two starts: the horizon stays.
  started.clear();
  const int32_t warehouse = Demo("BOWarehouse");
  // The single end date is ignored as well, since the horizon is expected to stay whole. The new
  // object is still loaded and takes the place of the site.
  applet->Notified(Context({{"BOWarehouse.Id", OleVariant(warehouse)},
                            {"StartDate", OleVariant::FromDate(start + 3)},
                            {"StartDate", OleVariant::FromDate(start + 4)},
                            {"EndDate", OleVariant::FromDate(end + 5)}})
                       .get(),
                   true);
  ASSERT_TRUE(Settle(applet));
  EXPECT_DOUBLE_EQ(applet->HorizonStart, start);
  EXPECT_DOUBLE_EQ(applet->HorizonEnd, end);
  EXPECT_EQ(started, std::vector<int32_t>({warehouse}));

  // A horizon of its own asks for every object shown again.
  started.clear();
  SetHorizon(applet, DemoStart(), DemoStart() + 7);
  ASSERT_TRUE(Settle(applet));
  // The warehouse alone, because the previous context replaced the site.
  EXPECT_EQ(started, std::vector<int32_t>({warehouse}));
  EXPECT_EQ(applet->GroupMode, 0);  // a week of days
  Close(applet);
}

TEST_F(InventoryValueFormTest, ADropAddsToWhatIsShownAndOneWithoutAnAcceptedKeyIsRefused) {
  TValueApplet* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t site = Demo("BOSite"), buyer = Demo("BOBuyerPlanner");
  applet->LoadValuesFromMaster(Context({{"BOSite.Id", OleVariant(site)}}).get());
  ASSERT_TRUE(Settle(applet));
  // The result is not needed: the call fills the master, and the drag reads its content from
  // there.
  Context({{"BOBuyerPlanner.Id", OleVariant(buyer)}});
  TOVDragObject drag(DragSource(), nullptr, nullptr);
  bool accept = false;
  applet->ChartDragOver(&drag, accept);
  EXPECT_TRUE(accept);
  applet->ChartDragDrop(&drag);
  ASSERT_TRUE(Settle(applet));
  // The order matters here: the dropped object comes after the one already shown.
  EXPECT_EQ(Shown(applet), std::vector<int32_t>({site, buyer}));

  Context({{"BOItem.Id", OleVariant(buyer)}});
  // The flag is still true from the first drag, so the handler has to write false to refuse.
  applet->ChartDragOver(&drag, accept);
  EXPECT_FALSE(accept);
  started.clear();
  // The drop is made in spite of the refusal, to show that it checks the keys itself.
  applet->ChartDragDrop(&drag);
  EXPECT_TRUE(started.empty());
  Close(applet);
}

TEST_F(InventoryValueFormTest, TheTotalViewStacksTheSumsOfEveryObjectAndTheIndividualViewHasALineEach) {
  TValueApplet* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t site = Demo("BOSite"), warehouse = Demo("BOWarehouse");
  applet->LoadValuesFromMaster(Context({{"BOSite.Id", OleVariant(site)}, {"BOWarehouse.Id", OleVariant(warehouse)}}).get());
  ASSERT_TRUE(Settle(applet));
  applet->ChangeGroupMode(0);
  const std::vector<TChartSeries*> available = ValueSeriesOf(applet->StackChartView, "InventoryAvailable");
  ASSERT_EQ(available.size(), 1u);
  auto* bars = dynamic_cast<TBarSeries*>(available[0]);
  ASSERT_TRUE(bars);
  EXPECT_EQ(bars->MultiBar(), mbStacked);
  // The first day's bar is the first daily sum of both objects.
  TDataSet* cumul = applet->DataModule->CumulDataset;
  // The cursor has to be on the first day before the field is read, as loading and drawing may
  // have left it elsewhere.
  cumul->First();
  ASSERT_GT(bars->Count(), 0);
  EXPECT_DOUBLE_EQ(bars->YValues().Value(0), cumul->FieldByName("inventoryAvailable")->AsFloat());
  // Rules out that the two values above are equal merely because both are zero.
  EXPECT_GT(bars->YValues().Value(0), 0);
  // The indicators show the current view's metrics as money.
  EXPECT_FALSE(applet->MetricEdits[3][2]->Text().isEmpty());

  applet->SetView(1);
  const std::vector<TChartSeries*> lines = ValueSeriesOf(applet->MultipleItemChartView, "Multiple Item");
  // Two objects give two lines here, where the total view had a single series for both.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(applet->MasterPageControl->ActivePage(), applet->MultiTabSheet);
  Close(applet);
}

TEST_F(InventoryValueFormTest, AWeeksStackedBarIsTheValueOnItsLastDay) {
  // The site of InventoryValueSite.h, committed: weekly bars of 275 and 250
  // where the stock on hand at cost is 330.
  const TDateTime week = GetGroupDate(ovgrOneWeek, DemoStart() + 3);
  ComPtr<TOVTransactionInterface> making = new TOVTransactionInterface;
  making->Set_ParentTransaction(session->Get_RootTransaction().get());
  const int32_t site = MakeValueSite(making.get(), week);
  // The site is committed before the applet opens, so that requests reading outside this
  // transaction can find it.
  ASSERT_TRUE(making->Commit(false, false));
  TValueApplet* applet = Open();
  ASSERT_TRUE(applet);
  // The week variable is the first day of a week group, so fourteen days fill two bars exactly. A
  // start in mid-week would spread them over three.
  SetHorizon(applet, week, week + 14);
  applet->LoadValuesFromMaster(Context({{"BOSite.Id", OleVariant(site)}}).get());
  ASSERT_TRUE(Settle(applet));
  applet->ChangeGroupMode(1);
  const std::vector<TChartSeries*> available = ValueSeriesOf(applet->StackChartView, "InventoryAvailable");
  ASSERT_EQ(available.size(), 1u);
  ASSERT_EQ(available[0]->Count(), 2);
  // On day 6 there are 70 of A and 25 of B: 70 x 2.5 + 25 x 4 = 275. On day 13 A is down to 60,
  // which gives 150 + 100 = 250.
  EXPECT_DOUBLE_EQ(available[0]->YValues().Value(0), 275);
  EXPECT_DOUBLE_EQ(available[0]->YValues().Value(1), 250);
  Close(applet);
}

TEST_F(InventoryValueFormTest, TheDetailedViewNeedsAGroupOfDaysAndASelectedObject) {
  TValueApplet* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t site = Demo("BOSite"), warehouse = Demo("BOWarehouse");
  applet->LoadValuesFromMaster(Context({{"BOSite.Id", OleVariant(site)}, {"BOWarehouse.Id", OleVariant(warehouse)}}).get());
  ASSERT_TRUE(Settle(applet));
  applet->ChangeGroupMode(0);
  applet->SetView(1);
  std::vector<TChartSeries*> lines = ValueSeriesOf(applet->MultipleItemChartView, "Multiple Item");
  ASSERT_EQ(lines.size(), 2u);
  applet->MultiItemChart->AddSelection(lines[1]);
  applet->ChartAfterSelectionChange(applet->MultiItemChart);
  // The menu and button states are brought up to date here. An object is selected by now, so what
  // keeps the detailed view disabled is the grouping.
  applet->SetMenuState();
  // Day groups: no detailed view.
  EXPECT_FALSE(applet->StatisticsMenu->Enabled());
  EXPECT_FALSE(applet->GetToolbarButtonEnabledState(applet->DetailedButton));
  applet->MultiItemChartDblClick();
  EXPECT_EQ(applet->View, 1);

  applet->ChangeGroupMode(1);
  // Fetched again because the new grouping may have rebuilt the series, and the selection is then
  // made on the current one.
  lines = ValueSeriesOf(applet->MultipleItemChartView, "Multiple Item");
  applet->MultiItemChart->AddSelection(lines[1]);
  applet->SetMenuState();
  EXPECT_TRUE(applet->StatisticsMenu->Enabled());
  applet->MultiItemChartDblClick();
  ASSERT_EQ(applet->View, 2);
  // The id behind the selected line has to be the same in the data module and in the detailed
  // view, or the statistics would belong to another object.
  const int32_t chosen = applet->MultipleItemChartView->GetIdBySeries(lines[1]);
  EXPECT_EQ(applet->DataModule->SelectedItemId(), chosen);
  EXPECT_EQ(applet->DetailedChartView->SelectedRecord(), chosen);
  EXPECT_EQ(ValueSeriesOf(applet->DetailedChartView, "Minimum").size(), 1u);
  // In it, Day is disabled and the cycle goes from year to week.
  applet->SetMenuState();
  EXPECT_FALSE(applet->GroupModeMenus[0]->Enabled());
  EXPECT_FALSE(applet->GetToolbarButtonEnabledState(applet->GroupEntries[0]));
  applet->ChangeGroupMode(3);
  applet->CycleGroupMode();
  EXPECT_EQ(applet->GroupMode, 1);
  applet->SetView(1);
  // The same step from year in the individual view ends at day, so the skipping of days belongs to
  // the detailed view alone.
  applet->ChangeGroupMode(3);
  applet->CycleGroupMode();
  EXPECT_EQ(applet->GroupMode, 0);
  Close(applet);
}

TEST_F(InventoryValueFormTest, DeleteRemovesTheSelectedObjectsInAnyViewAndRemovingAllLeavesTheDetailedView) {
  TValueApplet* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t site = Demo("BOSite"), warehouse = Demo("BOWarehouse"), buyer = Demo("BOBuyerPlanner");
  applet->LoadValuesFromMaster(Context({{"BOSite.Id", OleVariant(site)},
                                        {"BOWarehouse.Id", OleVariant(warehouse)},
                                        {"BOBuyerPlanner.Id", OleVariant(buyer)}})
                                   .get());
  ASSERT_TRUE(Settle(applet));
  // Weeks, because the detailed view opened further down is refused for groups of days.
  applet->ChangeGroupMode(1);
  applet->SetView(1);
  std::vector<TChartSeries*> lines = ValueSeriesOf(applet->MultipleItemChartView, "Multiple Item");
  ASSERT_EQ(lines.size(), 3u);
  // The id is read before the removal, as the series may no longer exist afterwards.
  const int32_t removed = applet->MultipleItemChartView->GetIdBySeries(lines[0]);
  applet->MultiItemChart->AddSelection(lines[0]);
  applet->ChartAfterSelectionChange(applet->MultiItemChart);
  applet->SetView(0);  // the selection stays in the individual chart
  // 46 is the virtual key code of Delete. The handler takes the key by reference and sets it to 0
  // to mark it as used.
  uint16_t key = 46;
  applet->FormKeyDown(applet, key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(applet->DataModule->HasItem(removed));
  EXPECT_EQ(Shown(applet).size(), 2u);

  applet->SetView(1);
  lines = ValueSeriesOf(applet->MultipleItemChartView, "Multiple Item");
  ASSERT_EQ(lines.size(), 2u);
  // The earlier selection went with the removed object, so another line is selected before the
  // detailed view is entered.
  applet->MultiItemChart->AddSelection(lines[0]);
  applet->ChartAfterSelectionChange(applet->MultiItemChart);
  applet->SetView(2);
  ASSERT_EQ(applet->View, 2);
  applet->RemoveAllItems();
  // With no object left there is nothing selected to detail, so the applet falls back to the
  // individual view.
  EXPECT_EQ(applet->View, 1);
  EXPECT_TRUE(Shown(applet).empty());
  EXPECT_EQ(applet->MultiItemChart->SeriesCount(), 0);
  Close(applet);
}

TEST_F(InventoryValueFormTest, TheLastSeriesShownStaysShownFromTheMenuAndTheOptionsPage) {
  TValueApplet* applet = Open();
  ASSERT_TRUE(applet);
  // The menus 0, 1 and 2 stand for available, WIP and in transit. All three start as shown, so the
  // first two clicks hide one each.
  applet->ShowValueMenuClick(applet->ShowValueMenus[0]);
  applet->ShowValueMenuClick(applet->ShowValueMenus[1]);
  EXPECT_FALSE(applet->Options->ShowInventoryAvailable);
  EXPECT_FALSE(applet->Options->ShowWIP);
  applet->ShowValueMenuClick(applet->ShowValueMenus[2]);  // the last one
  EXPECT_TRUE(applet->Options->ShowInTransit);
  // The data module keeps its own copies of these flags, which have to follow the options after
  // each click.
  EXPECT_FALSE(applet->DataModule->ShowWIP);
  EXPECT_TRUE(applet->DataModule->ShowInTransit);
  applet->SetMenuState();
  EXPECT_TRUE(applet->ShowValueMenus[2]->Checked());
  EXPECT_FALSE(applet->StackChartView->SeriesDefByName(QStringLiteral("WIP"))->Visible());

  auto* dialog = TOVForm::Create<TOVInventoryValueOptionsForm>(TOVContainedFormArgs{
      QStringLiteral("Inventory Value Options"), QueryTo<IOVContainerForm>(applet->FormControler()->GetUnknown()), {}, 0,
      {}});
  // The dialog works on the applet's own options object through this pointer: it fills its boxes
  // from there and writes them back to it.
  dialog->Callback = applet->Options.get();
  dialog->UpdateFormFromCallback();
  EXPECT_TRUE(dialog->InTransitValueCheckBox->Checked());
  EXPECT_FALSE(dialog->WIPValueCheckBox->Checked());
  dialog->InTransitValueCheckBox->click();
  EXPECT_TRUE(dialog->InTransitValueCheckBox->Checked());
  // With WIP checked again, in transit is no longer the last one and can be unchecked. In the
  // other order the click would be refused, as just above.
  dialog->WIPValueCheckBox->click();
  dialog->InTransitValueCheckBox->click();
  EXPECT_TRUE(dialog->WIPValueCheckBox->Checked());
  EXPECT_FALSE(dialog->InTransitValueCheckBox->Checked());
  dialog->UpdateCallbackFromForm();
  EXPECT_TRUE(applet->Options->Changed);
  dialog->ContainedInterface()->Close();
  // Takes the changed options over into the data module and clears Changed, so the same change is
  // not applied twice.
  applet->UserPreferencesChange();
  EXPECT_FALSE(applet->Options->Changed);
  EXPECT_TRUE(applet->DataModule->ShowWIP);
  EXPECT_FALSE(applet->DataModule->ShowInTransit);
  Close(applet);
}

TEST_F(InventoryValueFormTest, TheOptionsAndTheDialogsPlaceSurviveAReopen) {
  TValueApplet* applet = Open();
  ASSERT_TRUE(applet);
  applet->Options->ShowInventoryAvailable = false;
  applet->Options->AutomaticHorizon = true;
  // Passes the options set directly above on to the applet and its views before they are saved.
  applet->ApplyOptions();
  auto* dialog = TOVForm::Create<TOVInventoryValueOptionsForm>(TOVContainedFormArgs{
      QStringLiteral("Inventory Value Options"), QueryTo<IOVContainerForm>(applet->FormControler()->GetUnknown()), {}, 0,
      {}});
  dialog->SetBounds(233, 177, dialog->Width(), dialog->Height());
  dialog->SaveClassContext();
  dialog->ContainedInterface()->Close();
  // Saved while the applet is still open; Close comes after it.
  applet->SaveClassContext();
  Close(applet);

  applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_FALSE(applet->Options->ShowInventoryAvailable);
  // Left alone before the save, so it has to come back as shown: the options are restored one by
  // one and not hidden together.
  EXPECT_TRUE(applet->Options->ShowWIP);
  EXPECT_TRUE(applet->AutomaticHorizon);
  EXPECT_TRUE(applet->StackChartView->AutomaticHorizon());
  EXPECT_FALSE(applet->DataModule->ShowInventoryAvailable);
  dialog = TOVForm::Create<TOVInventoryValueOptionsForm>(TOVContainedFormArgs{
      QStringLiteral("Inventory Value Options"), QueryTo<IOVContainerForm>(applet->FormControler()->GetUnknown()), {}, 0,
      {}});
  // The dialog's place is restored by this explicit call, whereas the applet has its options back
  // as soon as it is open.
  dialog->LoadClassContext();
  EXPECT_EQ(dialog->Left(), 233);
  EXPECT_EQ(dialog->Top(), 177);
  dialog->ContainedInterface()->Close();
  Close(applet);
}

TEST_F(InventoryValueFormTest, ADrillShowingTheDetailedViewSwitchesToTheIndividualOneOnceLoaded) {
  TValueApplet* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t site = Demo("BOSite"), warehouse = Demo("BOWarehouse");
  applet->LoadValuesFromMaster(Context({{"BOSite.Id", OleVariant(site)}, {"BOWarehouse.Id", OleVariant(warehouse)}}).get());
  ASSERT_TRUE(Settle(applet));
  applet->ChangeGroupMode(1);
  applet->SetView(1);
  applet->MultiItemChart->AddSelection(ValueSeriesOf(applet->MultipleItemChartView, "Multiple Item").at(0));
  applet->SetView(2);
  ASSERT_EQ(applet->View, 2);
  // Kept in a variable because the same context is used three times: to set up the drill, to load
  // it and to end it.
  ComPtr<IOVMasterData> data = Context({{"BOSite.Id", OleVariant(site)}});
  applet->DrillDownContextSetting(data.get(), 40, QString());
  EXPECT_TRUE(applet->DrillDown);
  EXPECT_TRUE(applet->LeftAppletToolPanel->isHidden());
  EXPECT_FALSE(applet->GetToolbarButtonVisibleState(applet->SelectorButton));
  // The drill setup only prepares the applet; this call loads the object, and the view changes
  // from 2 to 1 by the time the load has settled.
  applet->Notified(data.get(), true);
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->View, 1);
  // The master's connection closing brings the selector back.
  applet->MasterConnectionClosing(data.get());
  EXPECT_FALSE(applet->DrillDown);
  EXPECT_FALSE(applet->LeftAppletToolPanel->isHidden());
  Close(applet);
}

}  // namespace

// The Order Lateness applet over the small demo: its toolbar, persistence,
// the service arguments and the loads of both modes, priorities, options,
// the published context and expediting.

#include <gtest/gtest.h>

#include <QtCore/QTimer>

#include "charts/OVChart_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "data/OVAPI_UNT.h"
#include "orvane/demo/DemoExpedite.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/deliveryanalysis/OVOrderLatenessGraphExpediteForm_FRM.h"
#include "tests/osframework/AnsweringSession.h"
#include "tests/plugins/OrderLatenessFixture.h"

namespace {

// Adds the two readings these tests repeat: how many points are loaded and what an array argument
// of a service holds.
class OrderLatenessTest : public OrderLatenessFixture {
 protected:
  static int Points(TOVOrderLatenessGraphForm* applet) { return applet->DataModule->PointsDataset->RecordCount(); }
  // Copies the elements in index order, so an argument can be compared with a plain list; an
  // argument without elements gives an empty one.
  static std::vector<int32_t> Values(IOVArgument* argument) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < argument->Get_ArrayCount(); ++i) values.push_back(argument->Get_ArrayValue(i).ToInteger());
    return values;
  }
};

TEST_F(OrderLatenessTest, ToolbarPersistenceAndNoServiceAtConstruction) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_FALSE(applet->GetAreDBServicesRunning()) << "nothing is loaded during construction";
  EXPECT_EQ(applet->GetDBServicesCount(), 0);
  EXPECT_EQ(Points(applet), 0);
  const std::pair<int32_t, const char*> buttons[] = {
      {applet->SelectorsButton, "Show/Hide Business Partner, Location and Item and Selector"},
      {applet->LegendButton, "Show/Hide Graph Legend"},
      {applet->IndicatorsButton, "Show/Hide Indicators"},
      {applet->SeriesDataButton, "Show/Hide a detailed grid of each series data."},
      {applet->RequestButton, "Show the request information."},
      {applet->GraphButton, "Show the order lateness graph."},
      {applet->ExpediteButton, "Expedite Order"},
      {applet->OptionsButton, "Show Options Dialog"}};
  // The cookies have to rise in the order listed, which is the order of the buttons. A button that
  // was not made has the cookie -1, so starting from -1 also proves that the first one exists.
  int32_t previous = -1;
  for (const auto& [cookie, hint] : buttons) {
    EXPECT_GT(cookie, previous) << hint;
    previous = cookie;
    EXPECT_EQ(applet->GetToolbarButtonHint(cookie), QLatin1String(hint));
  }
  EXPECT_TRUE(applet->ExpeditingAvailable);
  EXPECT_FALSE(applet->GetToolbarButtonEnabledState(applet->ExpediteButton)) << "no current order";
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->GraphButton));
  EXPECT_FALSE(applet->GetToolbarButtonDownState(applet->RequestButton));
  EXPECT_TRUE(applet->ItemPicker);
  EXPECT_TRUE(applet->BusinessPartnerPicker);

  const TOVOrderLatenessCallBack& o = *applet->Options;
  // Nothing has been written to the applet's properties yet, so these are the defaults it starts
  // with.
  EXPECT_EQ(o.ProblemType, 2);
  EXPECT_EQ(o.OrderMode, 0);
  EXPECT_TRUE(o.UseCustomerOrderLines);
  EXPECT_FALSE(o.UseForecasts);
  EXPECT_TRUE(o.UsePurchaseOrders && o.UseDistributionOrders && o.UseManufacturingOrders);
  EXPECT_FALSE(o.EndSupplyOnly);
  EXPECT_EQ(o.OnTimeThreshold, 1);
  EXPECT_EQ(o.ReferenceMode, 0);
  EXPECT_EQ(o.LegendMode, 0);
  EXPECT_EQ(o.LatenessThreshold, 1);
  EXPECT_TRUE(o.CustomerOrderLinesAvailable && o.ForecastsAvailable && o.PurchaseOrdersAvailable);
  // 604800 seconds are seven days.
  EXPECT_EQ(applet->ExpediteAllowedDelay, 604800);
  // The applet, its data module and the working copy each hold the threshold, and they have to
  // agree from the start.
  EXPECT_EQ(applet->DataModule->OnTimeThreshold, 1);
  EXPECT_EQ(applet->WorkingOptions->OnTimeThreshold, 1);

  // Supply mode keeps no value mode but the shipment value; a page beyond the two leaves "Item".
  applet->WritePersistentProperty("COVOrderMode", 1);
  applet->WritePersistentProperty("COVOrderValueMode", 2);
  applet->WritePersistentProperty("COVActivePickerPageControl", 5);
  applet->WritePersistentProperty("COVExpediteLatenessAllow", 3600);
  applet->LoadClassContext();
  EXPECT_EQ(applet->Options->OrderMode, 1);
  EXPECT_EQ(applet->Options->OrderValueMode, 0);
  EXPECT_EQ(applet->DataModule->OrderMode, 1);
  EXPECT_EQ(applet->PickerPageControl->ActivePage(), applet->ItemPickerTabSheet);
  EXPECT_EQ(applet->ExpediteAllowedDelay, 3600);
  // The value mode 2 written above is still stored; it was set aside for supply mode when loading
  // and counts again once the order mode is 0.
  applet->WritePersistentProperty("COVOrderMode", 0);
  applet->WritePersistentProperty("COVActivePickerPageControl", 1);
  applet->LoadClassContext();
  EXPECT_EQ(applet->Options->OrderValueMode, 2);
  EXPECT_EQ(applet->PickerPageControl->ActivePage(), applet->BusinessPartnerPickerTabSheet);
  // Loading the settings twice must not have called the server either.
  EXPECT_EQ(applet->GetDBServicesCount(), 0);
  Close(applet);
}

TEST_F(OrderLatenessTest, WithoutAccessToExpeditingThereIsNoExpediteButtonOrMenuItem) {
  // The session that refuses has to be in place before the applet opens, because the applet asks
  // about the service while it is being built.
  ComPtr<TAnsweringSession> answering = AnsweringSession(document->Session.get(), QString::fromLatin1(orvane::demo::kScenario));
  answering->Denied << QStringLiteral("Expediting");
  document->Session = ComPtr<IOVSession>(static_cast<IOVSession*>(answering.get()));
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  // Proves that the question was put, so the missing button comes from the refusal and not from
  // some other cause.
  EXPECT_TRUE(answering->Asked.contains(QStringLiteral("service Expediting")));
  EXPECT_FALSE(applet->ExpeditingAvailable);
  EXPECT_EQ(applet->ExpediteButton, -1);
  // The handler of the popup decides which items show, so it is called before the item is looked
  // at.
  applet->GridPopupMenuPopup();
  EXPECT_FALSE(applet->ExpediteMenuItem->Visible());
  Close(applet);
}

TEST_F(OrderLatenessTest, UpdateLoadsTheCustomersLinesWithTheArgumentsOfTheOptions) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  // An empty list calls no service and clears.
  applet->ReloadData();
  EXPECT_FALSE(applet->GetAreDBServicesRunning());

  const auto customer = BusiestCustomer();
  ASSERT_NE(customer.first, -1);
  AddCustomer(applet, customer);
  // The changes go into the working copy, and UserPreferencesChange compares and applies them,
  // just as after the options dialog.
  applet->WorkingOptions->OnTimeThreshold = 0;
  applet->WorkingOptions->UseForecasts = true;
  applet->WorkingOptions->ReferenceMode = 1;
  applet->UserPreferencesChange();
  TOVDBService& service = *applet->DataModule->OrderLatenessService;
  ASSERT_TRUE(applet->GetAreDBServicesRunning()) << "the order types changed: the server is asked";
  // Both demand types are on now: 0 stands for customer order lines and 1 for forecasts, the same
  // numbers as in OrderTypeLegendID.
  EXPECT_EQ(Values(service.GetArgument(0).get()), (std::vector<int32_t>{0, 1}));
  EXPECT_FALSE(service.GetArgument(1)->Get_Value().ToBool());
  const double start = double(service.GetArgument(2)->Get_Value().ToDate());
  const double end = double(service.GetArgument(3)->Get_Value().ToDate());
  EXPECT_DOUBLE_EQ(start, double(applet->HorizonStart));
  // The start is passed as it is and the length is rounded up to whole days, so a horizon of 27.75
  // days would be sent as 28.
  EXPECT_DOUBLE_EQ(end - start, std::ceil(double(applet->HorizonEnd) - double(applet->HorizonStart)));
  EXPECT_EQ(Values(service.GetArgument(4).get()), (std::vector<int32_t>{customer.first}));
  // The problem type 2, late orders, which is the applet's default.
  EXPECT_EQ(service.GetArgument(5)->Get_Value().ToInteger(), 2);
  EXPECT_EQ(service.GetArgument(6)->Get_Value().ToInteger(), 0);
  EXPECT_EQ(service.GetArgument(7)->Get_Value().ToInteger(), 1) << "requested date basis";
  ASSERT_TRUE(Settle(applet));
  ASSERT_GT(Points(applet), 0);

  // The lines of the customer: texts, lateness in days, priorities.
  auto lines = Library("BOCustomerOrderLine", {"shipToCustomerP", "priority", "code"});
  // Read from the scenario without the applet, and keyed by code so that a point can be matched by
  // the text it shows.
  std::map<QString, int32_t> priorities;
  for (lines->First(); !lines->Eof(); lines->Next())
    if (lines->FieldByName("shipToCustomerP")->AsInteger() == customer.first)
      priorities[lines->FieldByName("code")->AsString()] = lines->FieldByName("priority")->AsInteger();
  TOVMemoryDataset& points = *applet->DataModule->PointsDataset;
  // Counted so that a load made up of forecasts alone, for which the loop checks little, does not
  // pass.
  int lineRows = 0;
  for (points.First(); !points.Eof(); points.Next()) {
    const QString code = points.FieldByName("OrderCode")->AsString();
    SCOPED_TRACE(code.toStdString());
    if (points.FieldByName("OrderTypeLegendID")->AsInteger() != 0) {
      EXPECT_EQ(points.FieldByName("OrderType")->DisplayText(), "Forecast");
      continue;
    }
    ++lineRows;
    EXPECT_EQ(points.FieldByName("OrderType")->DisplayText(), "Customer Order");
    EXPECT_EQ(points.FieldByName("CustomerCode")->AsString(), customer.second);
    EXPECT_EQ(points.FieldByName("CustomerLegendID")->AsInteger(), customer.first);
    ASSERT_TRUE(priorities.count(code));
    const int32_t priority = priorities[code];
    // Priority 0 has no legend entry of its own and is filed under 1, which is why both show the
    // same text.
    EXPECT_EQ(points.FieldByName("PriorityLegendID")->AsInteger(), priority == 0 ? 1 : priority);
    // Indexed by the priority itself, 0 to 9: 0 and 1 are both "Maximum", 5 is "Medium" and 9 is
    // "Minimum".
    const char* const texts[] = {"Maximum", "Maximum", "Very High", "High", "Medium High", "Medium",
                                 "Medium low", "Low", "Very Low", "Minimum"};
    EXPECT_EQ(points.FieldByName("priority")->AsString(), QLatin1String(texts[priority])) << "priority " << priority;
    // The requested date is the basis here, so the lateness shown derives from that column, turned
    // from seconds into days: 129600 would give 1.5.
    EXPECT_DOUBLE_EQ(points.FieldByName("lateness")->AsFloat(),
                     points.FieldByName("LatenessOnRequested")->AsFloat() / 86400.0);
    EXPECT_EQ(points.FieldByName("lateness")->DisplayText(),
              DurationToStr(points.FieldByName("lateness")->AsFloat() * 86400, 2, ovduDay));
  }
  EXPECT_GT(lineRows, 0);
  EXPECT_GT(std::count_if(priorities.begin(), priorities.end(), [](const auto& p) { return p.second == 0; }), 0)
      << "a line of priority 0 shows \"Maximum\"";
  EXPECT_EQ(applet->DataModule->CustomerDataset->RecordCount(), 1);

  // A failed run keeps the points.
  const int before = Points(applet);
  // Calls the completion handler directly with the flag of a failed run, so no real failure of the
  // server is needed.
  applet->OrderLatenessLoaded(true);
  EXPECT_EQ(Points(applet), before);
  // Value and legend mode redraw only; the threshold asks again.
  applet->WorkingOptions->OrderValueMode = 1;
  applet->WorkingOptions->LegendMode = 3;
  applet->UserPreferencesChange();
  // Nothing is running straight after the change, so the points already loaded were enough for the
  // new value and legend.
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  EXPECT_EQ(applet->DataModule->OrderValueMode, 1);
  applet->WorkingOptions->OnTimeThreshold = 2;
  applet->UserPreferencesChange();
  EXPECT_TRUE(applet->GetAreDBServicesRunning());
  // Two days in seconds, 172800.
  EXPECT_EQ(service.GetArgument(6)->Get_Value().ToInteger(), 2 * 86400);
  ASSERT_TRUE(Settle(applet));
  Close(applet);
}

TEST_F(OrderLatenessTest, ARowThatCannotBeReadLeavesThePointsShownAndReadOnly) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  AddCustomer(applet, BusiestCustomer());
  TOVMemoryDataset& points = *applet->DataModule->PointsDataset;
  QStringList shown;
  // Answers modal dialogs with OK and notes their text; without it a message box would wait for a
  // user and the test would hang.
  TModalDialogHookScope dialogs([&](const TModalDialog& dialog) {
    shown << dialog.Text;
    return int(mrOk);
  });
  int inserted = 0;
  // Makes the first row of the load fail with a database error, whatever the server has returned.
  points.BeforeInsert = [&](TDataSet*) {
    ++inserted;
    throw EDatabaseError(QStringLiteral("refused"));
  };
  applet->ReloadData();
  ASSERT_TRUE(Settle(applet));
  // One insert and one message: the load stops at the first failing row and does not go on to
  // report the others.
  EXPECT_EQ(inserted, 1);
  EXPECT_EQ(shown, QStringList{QStringLiteral("refused")});
  // The error leaves the load half way, and what was set for its duration still has to be undone:
  // controls enabled, fields read-only again, busy count back at zero.
  EXPECT_FALSE(points.ControlsDisabled());
  EXPECT_EQ(points.RecordCount(), 0);
  EXPECT_TRUE(points.FieldByName(QStringLiteral("OrderCode"))->ReadOnly());
  EXPECT_EQ(applet->BusyCount, 0);
  // The hook refers to a local counter and would throw again at any later insert, so it is taken
  // off before the applet closes.
  points.BeforeInsert = nullptr;
  Close(applet);
}

TEST_F(OrderLatenessTest, PriorityIsEditableOnLinesAndWrittenBack) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  AddCustomer(applet, BusiestCustomer());
  applet->SetOnTimeThreshold(0);
  applet->ReloadData();
  ASSERT_TRUE(Settle(applet));
  TOVMemoryDataset& points = *applet->DataModule->PointsDataset;
  ASSERT_GT(points.RecordCount(), 0);
  points.First();
  ASSERT_EQ(points.FieldByName("OrderTypeLegendID")->AsInteger(), 0);
  EXPECT_FALSE(points.FieldByName("PriorityLegendID")->ReadOnly());
  const int32_t line = points.FieldByName("OrderID")->AsInteger();
  // Takes a value that differs from the present one, 3 for a 9 and 9 for anything else, so that
  // posting is a real change.
  const int32_t priority = points.FieldByName("PriorityLegendID")->AsInteger() == 9 ? 3 : 9;
  points.Edit();
  points.FieldByName("PriorityLegendID")->SetAsInteger(priority);
  points.Post();
  // Post writes the priority under the applet's change log, so the line is read in a transaction
  // below that one rather than below the scenario's root.
  auto lines = Library("BOCustomerOrderLine", {"priority"}, applet->GetChangeLogTransaction().get());
  ASSERT_TRUE(lines->FindRecordID(line));
  EXPECT_EQ(lines->FieldByName("priority")->AsInteger(), priority);
  // A forecast point keeps its priority read-only.
  applet->SetNeedsUpdate(false);
  TOVOrderLatenessDataModule& m = *applet->DataModule;
  // No forecast has to be loaded for this: the current row is turned into one by hand, for which
  // the fields are opened for writing and closed again afterwards.
  m.SetPointsReadOnly(false);
  points.Edit();
  points.FieldByName("OrderTypeLegendID")->SetAsInteger(1);
  points.Post();
  m.SetPointsReadOnly(true);
  // Leaving the row and coming back has the read-only state of the priority worked out again for
  // the row's new order type.
  points.Next();
  points.First();
  EXPECT_TRUE(points.FieldByName("PriorityLegendID")->ReadOnly());
  Close(applet);
}

TEST_F(OrderLatenessTest, DetailModeLoadsTheDownstreamDemandOfTheMastersSupplyOrder) {
  TOVOrderLatenessGraphForm* applet = Open(false);
  ASSERT_TRUE(applet);
  // A purchase order whose supply reaches a customer order line.
  auto purchases = Library("BOPurchaseOrder", {"code"});
  ASSERT_FALSE(purchases->IsEmpty());
  int32_t found = -1;
  // Tries the purchase orders one by one, as not every order needs to reach demand, and stops at
  // the first that gives points.
  for (purchases->First(); !purchases->Eof() && found < 0; purchases->Next()) {
    const int32_t order = purchases->GetRecordID();
    // The order id in the master's context is what puts the applet into detail mode. The load has
    // to settle before the points are counted, or a good order would be passed over.
    applet->Notified(Master({{"BOSupplyOrder.Id", OleVariant(order)}, {"OnTimeThreshold", OleVariant(0)}}).get(), true);
    ASSERT_TRUE(Settle(applet));
    if (Points(applet) > 0) found = order;
  }
  ASSERT_GT(found, 0) << "a demo purchase order supplies demand";
  EXPECT_TRUE(applet->DetailMode);
  EXPECT_EQ(applet->MasterSupplyOrderID, found);
  EXPECT_EQ(applet->Options->OrderMode, 1);
  EXPECT_EQ(applet->Options->LegendMode, 4) << "the items met switch the legend";
  EXPECT_GT(applet->DragInfoListView->ItemCount(), 0);
  EXPECT_GT(applet->DataModule->ItemsDataset->RecordCount(), 0);
  EXPECT_EQ(applet->DataModule->DownstreamDemandService->GetArgument(0)->Get_Value().ToInteger(), found);
  const QStringList context = Context(applet);
  // Either spelling of the boolean is accepted, since the text comes from the conversion of a
  // variant.
  EXPECT_TRUE(context.contains("LegendItem=True") || context.contains("LegendItem=true")) << context.join(", ").toStdString();
  EXPECT_TRUE(context.contains("BODemandOrder.Id=Null"));

  // An id that is not a supply order clears all.
  auto lines = Library("BOCustomerOrderLine", {"code"});
  // The id belongs to an existing record, but of a customer order line, so it is the class and not
  // a missing record that has it rejected.
  applet->Notified(Master({{"BOSupplyOrder.Id", OleVariant(lines->GetRecordID())}}).get(), true);
  // The id is turned down before any service is called, and what the last order showed is cleared
  // at once.
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  EXPECT_EQ(Points(applet), 0);
  EXPECT_EQ(applet->MasterSupplyOrderID, COVAPIInvalidRecordID);
  EXPECT_EQ(applet->DragInfoListView->ItemCount(), 0);
  Close(applet);
}

TEST_F(OrderLatenessTest, ContextWithoutAnOrderPublishesNulls) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  const QStringList context = Context(applet);
  for (const char* key : {"StartDate", "EndDate", "BODemandOrder.Id", "BOSupplyOrder.Id", "OnTimeThreshold",
                          "LegendPriority", "LegendeLateness"})
    EXPECT_TRUE(context.contains(QLatin1String(key) + "=Null")) << key;
  // Without an order the keys above are present with Null, whereas entries for a legend item must
  // be missing altogether.
  for (const QString& entry : context) EXPECT_FALSE(entry.startsWith("LegendItem")) << entry.toStdString();
  EXPECT_FALSE(context.join(',').contains("BOWarehouseItem.Id"));

  AddCustomer(applet, BusiestCustomer());
  applet->SetOnTimeThreshold(0);
  applet->ReloadData();
  ASSERT_TRUE(Settle(applet));
  ASSERT_GT(Points(applet), 0);
  const QStringList current = Context(applet);
  TOVMemoryDataset& points = *applet->DataModule->PointsDataset;
  // The published order is the one the points dataset stands on.
  EXPECT_TRUE(current.contains("BODemandOrder.Id=" + points.FieldByName("OrderID")->AsString()));
  EXPECT_TRUE(current.contains("BOSupplyOrder.Id=Null"));
  EXPECT_TRUE(current.contains("LateOrder=1"));
  EXPECT_TRUE(current.contains("ShipmentValueMode=1"));
  EXPECT_TRUE(current.contains("OnTimeThreshold=0"));
  // The key for the other problem type is left out, not published as Null.
  EXPECT_FALSE(current.join(',').contains("EarlyOrder"));
  Close(applet);
}

TEST_F(OrderLatenessTest, ExpeditingALateLineCommitsAndReloads) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  // Every ship-to customer with a late line.
  auto lines = Library("BOCustomerOrderLine", {"shipToCustomerP", "shipToCustomerP.code", "lateness"});
  // Goes through lines, not customers, so a customer is handed to the list once for each of its
  // late lines.
  for (lines->First(); !lines->Eof(); lines->Next())
    if (lines->FieldByName("lateness")->AsInteger() > 0)
      AddCustomer(applet, {lines->FieldByName("shipToCustomerP")->AsInteger(), lines->FieldByName("shipToCustomerP.code")->AsString()});
  // The delay is in seconds: 30 days are 2592000.
  applet->ExpediteAllowedDelay = 30 * 86400;
  applet->SetOnTimeThreshold(0);
  applet->ReloadData();
  ASSERT_TRUE(Settle(applet));
  TOVMemoryDataset& points = *applet->DataModule->PointsDataset;
  ASSERT_GT(points.RecordCount(), 0);
  EXPECT_TRUE(applet->CanExpedite());
  EXPECT_TRUE(applet->GetToolbarButtonEnabledState(applet->ExpediteButton));
  applet->SetReadOnlyApplet(true);
  EXPECT_FALSE(applet->CanExpedite()) << "never in a read-only applet";
  applet->SetReadOnlyApplet(false);

  // The demo's expeditable line, 10 days late: the dialog is accepted, the service runs on the line with the
  // delay, commits and reloads; the line takes the earlier purchase and is 2 days late.
  auto line = Library("BOCustomerOrderLine", {"code"});
  ASSERT_TRUE(line->Locate("code", QString::fromLatin1(orvane::demo::kExpeditableLine), {}));
  const int32_t order = line->GetRecordID();
  // Also makes this line the current order, which is the one ExpediteCurrentOrder works on.
  ASSERT_TRUE(points.Locate("OrderID", order, {}));
  EXPECT_EQ(points.FieldByName("LatenessOnDue")->AsInteger(), 10 * 86400);
  QString shownCode;
  // The dialog is modal and keeps ExpediteCurrentOrder from returning, so the answer is set up
  // beforehand: the timer fires inside the dialog's event loop, notes the code shown and presses
  // the first button, OK. If no such dialog is active, the text stays empty and the check after
  // the call fails.
  QTimer::singleShot(200, [&shownCode] {
    if (auto* form = dynamic_cast<TOVOrderLatenessExpediteForm*>(QApplication::activeModalWidget())) {
      shownCode = form->OrderCodeEdit->Text();
      form->ModalButtonBarModalButtonClick(0);
    }
  });
  applet->ExpediteCurrentOrder();
  EXPECT_FALSE(shownCode.isEmpty());
  EXPECT_EQ(shownCode, points.FieldByName("OrderCode")->AsString());
  TOVDBService& expediting = *applet->DataModule->ExpeditingService;
  EXPECT_EQ(expediting.GetArgument(0)->Get_Value().ToInteger(), order);
  EXPECT_EQ(expediting.GetArgument(1)->Get_Value().ToInteger(), 30 * 86400);
  EXPECT_EQ(applet->ExpediteAllowedDelay, 30 * 86400);
  // Emptied while the service is at work, so points found later can only come from the reload.
  applet->ClearPoints();
  // The first wait covers the expediting itself. Handling the events then lets the refresh that
  // follows the commit start, and the second wait covers that load.
  ASSERT_TRUE(Settle(applet));
  QCoreApplication::processEvents();
  ASSERT_TRUE(Settle(applet));
  EXPECT_TRUE(applet->ExpeditePending);
  ASSERT_GT(points.RecordCount(), 0) << "the refresh reloads";
  ASSERT_TRUE(points.Locate("OrderID", order, {}));
  // Eight of the ten days are gained: 864000 seconds have become 172800.
  EXPECT_EQ(points.FieldByName("LatenessOnDue")->AsInteger(), 2 * 86400);
  EXPECT_TRUE(applet->DataModule->OrderLatenessService->GetArgument(8)->Get_Value().ToBool()) << "expedite pending";
  // Cancel starts nothing.
  QTimer::singleShot(200, [] {
    if (auto* form = dynamic_cast<TOVOrderLatenessExpediteForm*>(QApplication::activeModalWidget()))
      form->ModalButtonBarModalButtonClick(1);
  });
  // Returns once the timer has pressed the second button, Cancel, and by then no service may be
  // running.
  applet->ExpediteCurrentOrder();
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  Close(applet);
}

TEST_F(OrderLatenessTest, TheExpediteDialogShowsTheOrderAndGivesTheDelayOnlyOnOK) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  const ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(applet->FormControler()->GetUnknown());
  // The position of the dialog, the order's code and a delay of seven days in seconds. The dialog
  // reads from this structure and writes back to it.
  TOVOrderLatenessExpediteCallBack callBack{40, 60, QStringLiteral("CO-17/2"), 604800};
  // Both dialogs get the same structure, so the second one shows what the first left there. It is
  // attached before Show, when the dialog needs its values.
  const auto open = [&] {
    auto* dialog = TOVForm::Create<TOVOrderLatenessExpediteForm>(
        TOVContainedFormArgs{QStringLiteral("Expedite Order"), container, {}, 0, {}});
    dialog->CallBack = &callBack;
    dialog->Show();
    return dialog;
  };
  TOVOrderLatenessExpediteForm* dialog = open();
  EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(40, 60));
  EXPECT_EQ(dialog->OrderCodeEdit->Text(), QStringLiteral("CO-17/2"));
  EXPECT_TRUE(dialog->OrderCodeEdit->isReadOnly());
  // In the unit of the user's display preference.
  TOVDurationEdit shown(nullptr);
  // A second edit with the same unit and the same seconds makes the expected text, so the test
  // holds whatever unit the user prefers.
  shown.SetDurPrecision(2);
  shown.SetDurUnit(dialog->AllowedDelayEdit->DurUnit());
  shown.SetAsSeconds(604800);
  EXPECT_EQ(dialog->AllowedDelayEdit->Text(), shown.Text());
  dialog->SetBounds(123, 77, dialog->width(), dialog->height());  // the user moves it
  dialog->ModalButtonBarModalButtonClick(0);  // OK without editing
  EXPECT_EQ(dialog->ModalResultCode, mrOk);
  EXPECT_EQ(callBack.AllowedDelay, 604800);
  EXPECT_EQ(QPoint(callBack.Left, callBack.Top), QPoint(123, 77));
  // Qt holds back deferred deletions until control returns to the event loop; asking for them here
  // removes the first dialog before the second opens.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  dialog = open();
  EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(123, 77)) << "it opens where it was left";
  // One hour, clearly different from the seven days, so a delay taken over by Cancel would show in
  // the structure.
  dialog->AllowedDelayEdit->SetAsSeconds(3600);
  dialog->ModalButtonBarModalButtonClick(1);  // Cancel
  EXPECT_EQ(dialog->ModalResultCode, mrCancel);
  EXPECT_EQ(callBack.AllowedDelay, 604800);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Close(applet);
}

}  // namespace

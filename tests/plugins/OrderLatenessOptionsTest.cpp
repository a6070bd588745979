// The Order Lateness options dialog opened from its applet's Options button
// over the small demo: every control against its option field, the pages,
// the order types a schema lacks, the request list's customers, supply mode,
// the boxes that stay ticked and which OK starts a server service.

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include "controls/OVDragDropListView_CMP.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/Containers.h"
#include "tests/osframework/AnsweringSession.h"
#include "tests/plugins/OptionsDialogHarness.h"
#include "tests/plugins/OrderLatenessFixture.h"

namespace {

using TDialog = TOVOrderLatenessAnalysisGraphOptionsForm;
using TCallBack = TOVOrderLatenessCallBack;
namespace od = options_dialog;

// The fields the dialog edits, in one comparable list.
std::vector<int> Fields(const TCallBack& o) {
  // Comparisons in these tests have this list on both sides, with flags as 0 or 1. A field the
  // dialog edits but this list lacks would change without a test noticing.
  return {o.OrderMode,      o.ProblemType,   o.UseCustomerOrderLines, o.UseForecasts,     o.UsePurchaseOrders,
          o.UseDistributionOrders, o.UseManufacturingOrders, o.EndSupplyOnly, o.OnTimeThreshold, o.ReferenceMode,
          o.OrderValueMode, o.LegendMode,    o.LegendShape};
}

// The scenario's session whose schema, as the applet sees it, lacks the classes named.
class TSchemaWithout : public TAnsweringSession {
 public:
  // The class keeps its id and stays in the schema; just the answer about access changes, and the
  // applet then treats the class as unavailable.
  int32_t GetClassAccess(int32_t classID, bool inherited) override {
    return Missing.contains(classID) ? 3 : TAnsweringSession::GetClassAccess(classID, inherited);
  }
  QSet<int32_t> Missing;
};

// The dialog is reached through the toolbar button, as a user reaches it, so these tests also
// cover how the applet hands its options to the dialog and takes them back.
class OrderLatenessOptionsTest : public OrderLatenessFixture {
 protected:
  // The dialog opened from the Options button, script run on it.
  static bool Options(TOVOrderLatenessGraphForm* applet, const std::function<void(TDialog&)>& script) {
    return od::Run<TDialog>([&] { applet->ToolbarButtonClick(applet->OptionsButton, false); }, script);
  }
  // The applet's three server services that were ever started or are running.
  static QStringList Started(TOVOrderLatenessGraphForm* applet) {
    QStringList started;
    // Both the status and the running state are asked, so a service that has already finished by
    // the time of the check is still listed.
    for (TOVDBService* service : {applet->DataModule->OrderLatenessService, applet->DataModule->DownstreamDemandService,
                                  applet->DataModule->ExpeditingService})
      if (service->GetStatus() != 0 || applet->IsDBServiceRunning(service->GetService().get()))
        started << service->ServiceName();
    return started;
  }
  // Has to be called before Open, because the applet finds out which classes are available from
  // the document's session when it opens.
  void Without(std::initializer_list<const char*> classes) {
    ComPtr<TSchemaWithout> schema = new TSchemaWithout;
    schema->Assign_(document->Session.get());
    schema->Set_RootTransactionName(QString::fromLatin1(orvane::demo::kScenario));
    schema->Connect();
    // The ids come from the connected session itself, so the names given must be classes the
    // demo's schema really has.
    for (const char* name : classes) schema->Missing << schema->GetClassID(QString::fromLatin1(name));
    // The document's reference keeps the session alive after the local pointer goes out of scope.
    document->Session = ComPtr<IOVSession>(static_cast<IOVSession*>(schema.get()));
  }
};

// Each control shows its field's value and, confirmed unchanged, gives it back.
TEST_F(OrderLatenessOptionsTest, EveryControlShowsItsFieldAndOkUnchangedGivesItBack) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  // A copy of the options as the applet opened with them. The rows are tried on one applet, and
  // each starts again from this copy so that no row sees the change of the one before.
  const TCallBack initial = [&] {
    TCallBack copy;
    applet->CopyOptions(*applet->Options, copy);
    return copy;
  }();
  using TPick = std::function<QAbstractButton*(TDialog&)>;
  // The set function writes the options before the dialog opens; the other two pick a button that
  // must then be on and one that must be off. Either may be empty, as in the threshold rows, where
  // the edit box alone tells the value.
  struct TRow {
    const char* name;
    std::function<void(TCallBack&)> set;
    TPick checked;
    TPick unchecked;
  };
  // The mode is captured by value because the picker is called long after this function has
  // returned. The button's index in the array equals the LegendMode it stands for.
  const auto legend = [](int mode) { return [mode](TDialog& d) -> QAbstractButton* { return d.LegendModeRadioButtons[mode]; }; };
  // Supply orders go with value mode 0 and reference mode 0. With another value stored, the dialog
  // would alter it on opening or on OK, and the comparison with the stored fields would fail for a
  // reason the row is not about.
  const auto supplyMode = [](TCallBack& o) { o.OrderMode = 1, o.OrderValueMode = 0, o.ReferenceMode = 0; };
  // Rows for order types switch one box on and the others of its group off, never the whole group
  // off, because the dialog keeps at least one type ticked.
  const TRow rows[] = {
      {"Early", [](TCallBack& o) { o.ProblemType = 0; }, [](TDialog& d) { return d.EarlyRadioButton; }, [](TDialog& d) { return d.LateRadioButton; }},
      {"Late", [](TCallBack& o) { o.ProblemType = 2; }, [](TDialog& d) { return d.LateRadioButton; }, [](TDialog& d) { return d.EarlyRadioButton; }},
      {"Demand Orders", [](TCallBack& o) { o.OrderMode = 0; }, [](TDialog& d) { return d.DemandOrdersRadioButton; }, [](TDialog& d) { return d.SupplyOrdersRadioButton; }},
      {"Supply Orders", supplyMode, [](TDialog& d) { return d.SupplyOrdersRadioButton; }, [](TDialog& d) { return d.DemandOrdersRadioButton; }},
      {"Customer Order Lines", [](TCallBack& o) { o.UseCustomerOrderLines = true, o.UseForecasts = false; },
       [](TDialog& d) { return d.CustomerOrderLinesCheckBox; }, [](TDialog& d) { return d.ForecastsCheckBox; }},
      {"Forecasts", [](TCallBack& o) { o.UseCustomerOrderLines = false, o.UseForecasts = true; },
       [](TDialog& d) { return d.ForecastsCheckBox; }, [](TDialog& d) { return d.CustomerOrderLinesCheckBox; }},
      {"Purchase", [](TCallBack& o) { o.UsePurchaseOrders = true, o.UseDistributionOrders = o.UseManufacturingOrders = false; },
       [](TDialog& d) { return d.PurchaseCheckBox; }, [](TDialog& d) { return d.DistributionCheckBox; }},
      {"Distribution", [](TCallBack& o) { o.UseDistributionOrders = true, o.UsePurchaseOrders = o.UseManufacturingOrders = false; },
       [](TDialog& d) { return d.DistributionCheckBox; }, [](TDialog& d) { return d.ManufacturingCheckBox; }},
      {"Manufacturing", [](TCallBack& o) { o.UseManufacturingOrders = true, o.UsePurchaseOrders = o.UseDistributionOrders = false; },
       [](TDialog& d) { return d.ManufacturingCheckBox; }, [](TDialog& d) { return d.PurchaseCheckBox; }},
      {"End Supply", [](TCallBack& o) { o.EndSupplyOnly = true; }, [](TDialog& d) { return d.EndSupplyCheckBox; }, {}},
      {"no End Supply", [](TCallBack& o) { o.EndSupplyOnly = false; }, {}, [](TDialog& d) { return d.EndSupplyCheckBox; }},
      {"Committed Date", [](TCallBack& o) { o.ReferenceMode = 0; }, [](TDialog& d) { return d.CommittedDateRadioButton; }, [](TDialog& d) { return d.RequestedDateRadioButton; }},
      {"Requested Date", [](TCallBack& o) { o.ReferenceMode = 1; }, [](TDialog& d) { return d.RequestedDateRadioButton; }, [](TDialog& d) { return d.CommittedDateRadioButton; }},
      {"Value", [](TCallBack& o) { o.OrderValueMode = 0; }, [](TDialog& d) { return d.ValueRadioButton; }, [](TDialog& d) { return d.ProfitRadioButton; }},
      {"Revenues", [](TCallBack& o) { o.OrderValueMode = 1; }, [](TDialog& d) { return d.RevenuesRadioButton; }, [](TDialog& d) { return d.ValueRadioButton; }},
      {"Profit", [](TCallBack& o) { o.OrderValueMode = 2; }, [](TDialog& d) { return d.ProfitRadioButton; }, [](TDialog& d) { return d.RevenuesRadioButton; }},
      {"Priority", [](TCallBack& o) { o.LegendMode = 0; }, legend(0), legend(5)},
      {"Order Types", [](TCallBack& o) { o.LegendMode = 1; }, legend(1), legend(0)},
      {"Customers", [](TCallBack& o) { o.LegendMode = 2; }, legend(2), legend(0)},
      {"Sites/Warehouses", [](TCallBack& o) { o.LegendMode = 3; }, legend(3), legend(0)},
      {"Items", [](TCallBack& o) { o.LegendMode = 4; }, legend(4), legend(0)},
      {"Lateness Variation", [](TCallBack& o) { o.LegendMode = 5; }, legend(5), legend(0)},
      {"Circle", [](TCallBack& o) { o.LegendShape = 0; }, [](TDialog& d) { return d.CircleRadioButton; }, [](TDialog& d) { return d.OrderTypeShapeRadioButton; }},
      {"Order Type shape", [](TCallBack& o) { o.LegendShape = 1; }, [](TDialog& d) { return d.OrderTypeShapeRadioButton; }, [](TDialog& d) { return d.CircleRadioButton; }},
      {"threshold 7", [](TCallBack& o) { o.OnTimeThreshold = 7; }, {}, {}},
      {"threshold 0", [](TCallBack& o) { o.OnTimeThreshold = 0; }, {}, {}},
      {"threshold 30", [](TCallBack& o) { o.OnTimeThreshold = 30; }, {}, {}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Puts back the starting options before the row's own change is made.
    applet->CopyOptions(initial, *applet->Options);
    row.set(*applet->Options);
    // Taken after the row's change and before the dialog opens, so it is what both comparisons
    // after OK must find again.
    const std::vector<int> stored = Fields(*applet->Options);
    ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
      if (row.checked) {
        // Guards the use of the pointer in the next statement; a failure here leaves the script,
        // not the test function.
        ASSERT_TRUE(row.checked(dialog));
        EXPECT_TRUE(row.checked(dialog)->isChecked());
      }
      if (row.unchecked) EXPECT_FALSE(row.unchecked(dialog)->isChecked());
      // Checked for every row, since the threshold is the one field shown as a number: the row
      // "threshold 7" must show 7.
      EXPECT_EQ(dialog.OnTimeThresholdUnitEdit->GetIntValue(), applet->Options->OnTimeThreshold);
      EXPECT_FALSE(od::ApplyEnabled(dialog)) << "opening marks nothing dirty";
      EXPECT_FALSE(dialog.GetDirty());
      EXPECT_TRUE(od::Press(dialog, ovmbOk));
    }));
    // WorkingOptions receives what the dialog gives back and Options holds what the applet works
    // with. The first comparison finds a control that loses its field, the second a change that
    // reached the applet.
    EXPECT_EQ(Fields(*applet->WorkingOptions), stored);
    EXPECT_EQ(Fields(*applet->Options), stored) << "the applet applied nothing";
  }
  // Asked once after the last row: a service started by any of the confirmations would still show
  // in its status.
  EXPECT_TRUE(Started(applet).isEmpty());
  Close(applet);
}

TEST_F(OrderLatenessOptionsTest, OpensOnOthersWithOnePageOfEachHostedKind) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  // Normally unset, and then no pictures are taken; when set, its value is passed on as the place
  // for pictures of the tabs.
  const QString shots = qEnvironmentVariable("OV_OPTIONS_SHOTS");
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    EXPECT_EQ(dialog.Caption(), "Order Lateness Options");
    EXPECT_EQ(od::VisibleTabs(dialog),
              (QStringList{"Horizon", "Order Type", "Filters", "Lateness", "Color", "Others"}));
    EXPECT_EQ(od::ActiveTab(dialog), "Others");
    const std::pair<TTabSheet*, QString> hosted[] = {{dialog.HorizonTabSheet, HorizonOptionsPageVerbGUID},
                                                     {dialog.LatenessTabSheet, LatenessPreferencesVerbGUID},
                                                     {dialog.ColorTabSheet, ColorOptionsPageVerbGUID}};
    for (const auto& [sheet, verb] : hosted) {
      SCOPED_TRACE(sheet->Caption().toStdString());
      // A sheet's Tag holds the cookie of the form hosted on it, so this finds the page that
      // belongs to this very sheet, and its verb GUID then tells the kind.
      ComPtr<IOVContainedForm> page = dialog.GetContainedFormByCookie(sheet->Tag());
      ASSERT_TRUE(page);
      QString guid;
      page->Get_VerbGUID(guid);
      // Both sides are put in upper case because the same GUID may be written with either case of
      // letters.
      EXPECT_EQ(guid.toUpper(), verb.toUpper());
    }
    int pages = 0;
    // Looking up pages by cookie would not show a page that was created twice, so the hosted forms
    // are counted as well.
    dialog.ForEach(uuidof<IOVContainedForm>(), [&](IUnknown*, bool&) { ++pages; });
    EXPECT_EQ(pages, 3) << "one page of each hosted kind";
    EXPECT_EQ(dialog.OnTimeThresholdUnitEdit->Text(), QStringLiteral("1 Day(s)"));
    EXPECT_TRUE(dialog.LegendShapeGroupBox->isVisible());
    if (!shots.isEmpty()) od::GrabTabs(dialog, shots, QStringLiteral("order_lateness_options"));
  }));
  Close(applet);
}

TEST_F(OrderLatenessOptionsTest, ASupplyClassTheSchemaLacksLeavesItsBoxDisabledAndUnchecked) {
  Without({"BODistributionOrder"});
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  ASSERT_FALSE(applet->Options->DistributionOrdersAvailable);
  // Availability and selection are separate fields: the missing class clears the first on opening,
  // while the second stays true until the dialog is confirmed.
  ASSERT_TRUE(applet->Options->UseDistributionOrders) << "stored as selected";
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    EXPECT_FALSE(dialog.DistributionCheckBox->isChecked());
    // The boxes for supply types are checked in supply mode, where the two remaining classes must
    // be enabled and the missing one must not.
    od::Click(dialog, dialog.SupplyOrdersRadioButton);
    ASSERT_TRUE(dialog.SupplyOrdersRadioButton->isChecked()) << "two supply classes are left";
    EXPECT_FALSE(dialog.DistributionCheckBox->isEnabled());
    EXPECT_FALSE(dialog.DistributionCheckBox->isChecked());
    EXPECT_TRUE(dialog.PurchaseCheckBox->isEnabled());
    EXPECT_TRUE(dialog.ManufacturingCheckBox->isEnabled());
    od::Click(dialog, dialog.DistributionCheckBox);
    EXPECT_FALSE(dialog.DistributionCheckBox->isChecked()) << "a disabled box takes no click";
    EXPECT_TRUE(od::Press(dialog, ovmbOk));
  }));
  EXPECT_EQ(applet->Options->OrderMode, 1);
  // OK writes the state of the boxes, so the stored selection of the missing class goes from true
  // to false while the other two stay true.
  EXPECT_FALSE(applet->Options->UseDistributionOrders);
  EXPECT_TRUE(applet->Options->UsePurchaseOrders && applet->Options->UseManufacturingOrders);
  // The confirmed change of order mode may have the server at work, so the applet is closed only
  // once nothing is running.
  ASSERT_TRUE(Settle(applet));
  Close(applet);
}

// One missing demand class is enough to drop the whole page, although the supply classes are still
// there; the other five tabs keep their order.
TEST_F(OrderLatenessOptionsTest, WithoutForecastsThereIsNoOrderTypePage) {
  Without({"BOForecast"});
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    EXPECT_FALSE(dialog.OrderTypePageVisible);
    EXPECT_EQ(od::VisibleTabs(dialog), (QStringList{"Horizon", "Filters", "Lateness", "Color", "Others"}));
  }));
  Close(applet);
}

TEST_F(OrderLatenessOptionsTest, CustomersInTheRequestListLeaveSupplyOrdersDisabled) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  // The empty request list comes first as a baseline, so that the disabled button further down can
  // be put down to the customer alone.
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    EXPECT_TRUE(dialog.SupplyModeAllowed);
    EXPECT_TRUE(dialog.SupplyOrdersRadioButton->isEnabled());
  }));
  AddCustomer(applet, BusiestCustomer());
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    EXPECT_FALSE(dialog.SupplyModeAllowed);
    EXPECT_FALSE(dialog.SupplyOrdersRadioButton->isEnabled());
    // The click on the disabled button must leave no trace: demand orders stay chosen, Apply stays
    // disabled, and the OK that follows counts as unchanged and starts no service.
    od::Click(dialog, dialog.SupplyOrdersRadioButton);
    EXPECT_TRUE(dialog.DemandOrdersRadioButton->isChecked());
    EXPECT_FALSE(od::ApplyEnabled(dialog));
    EXPECT_TRUE(od::Press(dialog, ovmbOk));
  }));
  EXPECT_EQ(applet->Options->OrderMode, 0);
  EXPECT_TRUE(Started(applet).isEmpty());
  Close(applet);
}

TEST_F(OrderLatenessOptionsTest, SupplyOrdersTakeTheValueAndOkTurnsLatenessVariationIntoPriority) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  // These three settings are all at odds with supply orders, so every one of them has to be
  // changed by the switch or by OK.
  applet->Options->LegendMode = TCallBack::LegendLateness;
  applet->Options->OrderValueMode = TCallBack::ProfitMode;
  applet->Options->ReferenceMode = TCallBack::RequestedDate;
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    TRadioButton* variation = dialog.LegendModeRadioButtons[TCallBack::LegendLateness];
    EXPECT_TRUE(variation->isEnabled());
    EXPECT_TRUE(dialog.LatenessBasedOnGroupBox->isEnabled());
    EXPECT_FALSE(dialog.EndSupplyCheckBox->isEnabled());
    od::Click(dialog, dialog.SupplyOrdersRadioButton);
    // The value choice moves to Value at the click itself, unlike the legend mode, which changes
    // when OK is pressed.
    EXPECT_TRUE(dialog.ValueRadioButton->isChecked());
    for (TRadioButton* radio : {dialog.ValueRadioButton, dialog.RevenuesRadioButton, dialog.ProfitRadioButton})
      EXPECT_FALSE(radio->isEnabled());
    EXPECT_FALSE(dialog.LatenessBasedOnGroupBox->isEnabled());
    EXPECT_FALSE(dialog.CommittedDateRadioButton->isEnabled());
    EXPECT_FALSE(dialog.RequestedDateRadioButton->isEnabled());
    EXPECT_FALSE(variation->isEnabled());
    EXPECT_TRUE(variation->isChecked()) << "kept checked until OK";
    EXPECT_TRUE(dialog.EndSupplyCheckBox->isEnabled());
    EXPECT_FALSE(dialog.CustomerOrderLinesCheckBox->isEnabled());
    EXPECT_TRUE(od::ApplyEnabled(dialog));
    // Back to demand orders: the date basis and the variation again.
    od::Click(dialog, dialog.DemandOrdersRadioButton);
    EXPECT_TRUE(variation->isEnabled());
    EXPECT_TRUE(dialog.LatenessBasedOnGroupBox->isEnabled());
    // Switches a second time so that OK is pressed in supply mode, with the lateness variation
    // still checked from the start.
    od::Click(dialog, dialog.SupplyOrdersRadioButton);
    EXPECT_TRUE(od::Press(dialog, ovmbOk));
  }));
  const TCallBack& o = *applet->Options;
  // Profit has become the plain value, the requested date the committed date and the lateness
  // variation the priority. The data module is asked too, since it holds its own copy of the order
  // mode and gets it when the options are applied.
  EXPECT_EQ(o.OrderMode, 1);
  EXPECT_EQ(o.LegendMode, TCallBack::LegendPriority);
  EXPECT_EQ(o.OrderValueMode, TCallBack::ValueMode);
  EXPECT_EQ(o.ReferenceMode, TCallBack::CommittedDate);
  EXPECT_EQ(applet->DataModule->OrderMode, 1) << "the applet applied the options";
  ASSERT_TRUE(Settle(applet));
  Close(applet);
}

TEST_F(OrderLatenessOptionsTest, OneOrderTypeAlwaysStaysTicked) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  // One box of each group is ticked, so the first click on it is aimed at the last type left.
  applet->Options->UseCustomerOrderLines = true;
  applet->Options->UseForecasts = false;
  applet->Options->UsePurchaseOrders = true;
  applet->Options->UseDistributionOrders = applet->Options->UseManufacturingOrders = false;
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    // The refused click must not mark the dialog as changed either, hence the check of Apply right
    // after it.
    od::Click(dialog, dialog.CustomerOrderLinesCheckBox);
    EXPECT_TRUE(dialog.CustomerOrderLinesCheckBox->isChecked()) << "the last demand type";
    EXPECT_FALSE(od::ApplyEnabled(dialog)) << "nothing else happens";
    // With a second demand type ticked, the box that refused a moment ago can be cleared.
    od::Click(dialog, dialog.ForecastsCheckBox);
    EXPECT_TRUE(od::ApplyEnabled(dialog));
    od::Click(dialog, dialog.CustomerOrderLinesCheckBox);
    EXPECT_FALSE(dialog.CustomerOrderLinesCheckBox->isChecked()) << "forecasts are left";
    od::Click(dialog, dialog.SupplyOrdersRadioButton);
    // The rule holds for each group on its own: forecasts are ticked at this point, yet the last
    // supply box still cannot be cleared.
    od::Click(dialog, dialog.PurchaseCheckBox);
    EXPECT_TRUE(dialog.PurchaseCheckBox->isChecked()) << "the last supply type";
    od::Click(dialog, dialog.ManufacturingCheckBox);
    od::Click(dialog, dialog.PurchaseCheckBox);
    EXPECT_FALSE(dialog.PurchaseCheckBox->isChecked());
    EXPECT_TRUE(dialog.ManufacturingCheckBox->isChecked());
    // The dialog now differs from the options in both groups and in the order mode, so Cancel has
    // something to throw away.
    EXPECT_TRUE(od::Press(dialog, ovmbCancel));
  }));
  EXPECT_TRUE(applet->Options->UseCustomerOrderLines) << "cancelled";
  EXPECT_EQ(applet->Options->OrderMode, 0);
  Close(applet);
}

TEST_F(OrderLatenessOptionsTest, OnlyAChangedOkStartsTheLatenessService) {
  TOVOrderLatenessGraphForm* applet = Open();
  ASSERT_TRUE(applet);
  // An update with an empty request list calls no service, so without a customer the last part of
  // this test could not see one start.
  AddCustomer(applet, BusiestCustomer());
  const std::vector<int> stored = Fields(*applet->Options);
  // OK unchanged, and a change cancelled: no service.
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) { EXPECT_TRUE(od::Press(dialog, ovmbOk)); }));
  EXPECT_TRUE(Started(applet).isEmpty());
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    // A real change, so that it is Cancel and not an unchanged dialog that keeps the service from
    // starting.
    od::Spin(dialog, dialog.OnTimeThresholdUnitEdit, true);
    EXPECT_TRUE(od::Press(dialog, ovmbCancel));
  }));
  EXPECT_TRUE(Started(applet).isEmpty());
  EXPECT_EQ(Fields(*applet->Options), stored);
  // Two steps up: the threshold is taken and the service runs with it.
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    od::Spin(dialog, dialog.OnTimeThresholdUnitEdit, true);
    EXPECT_TRUE(od::ApplyEnabled(dialog));
    od::Spin(dialog, dialog.OnTimeThresholdUnitEdit, true);
    EXPECT_TRUE(od::Press(dialog, ovmbOk));
  }));
  // The threshold opens at 1 and takes two steps of one day: 1 + 1 + 1 = 3.
  EXPECT_EQ(applet->Options->OnTimeThreshold, 3);
  // The comparison with the complete list also shows that the other two services stayed idle.
  EXPECT_EQ(Started(applet), QStringList{"Order Lateness Metrics"});
  ASSERT_TRUE(Settle(applet));
  // The option is kept in days and the service takes seconds, so 3 days arrive as 259200.
  EXPECT_EQ(applet->DataModule->OrderLatenessService->GetArgument(6)->Get_Value().ToInteger(), 3 * 86400);
  Close(applet);
}

}  // namespace

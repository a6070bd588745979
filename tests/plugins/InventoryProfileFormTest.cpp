// The Inventory Profile by Item applet among doubles of the main window over
// the small demo, the core plug-in's item selector, horizon and colour
// options beside it: the toolbar, the views and their switching, removals,
// denied values, the group cycle and what is kept between uses.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>

#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVViewForm_FRM.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "plugins/inventory_analysis/OVHintChartForm_FRM.h"
#include "platform/vcl/Resources.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/inventory_analysis/OVInventoryAnalysisPlugIn_CO.h"
#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/InventoryAppletFixture.h"

namespace {

using TApplet = TOVInventoryProfileForm;

// A session like the scenario's that denies the warehouse item's standard cost once asked to.
class TCostAccessSession : public TOVSessionInterface {
 public:
  // Every other pair of class and field, and the standard cost while Denied is off, gets the base
  // class's answer, so one field is the sole difference from an ordinary session.
  int32_t GetFieldAccess(int32_t classID, const QString& fieldName) override {
    if (Denied && classID == 17 && fieldName == QStringLiteral("standardCost")) return 3;
    return TOVSessionInterface::GetFieldAccess(classID, fieldName);
  }
  // Starts off so that DenyCost can assign and connect the session with the base class's rights
  // and switch the denial on afterwards.
  bool Denied = false;
};

// Helpers for tests that open the real applet in the fixture's view. A usual test calls Open,
// perhaps LoadValve, works on the applet and ends with Close; one that needs denied costs closes
// its applet, calls DenyCost and opens again.
class InventoryProfileFormTest : public TInventoryAppletFixture {
 protected:
  // The base class takes its forms down first; the reference to the session they may still use is
  // dropped only after that.
  void TearDown() override {
    TInventoryAppletFixture::TearDown();
    m_costSession.Reset();
  }

  // A new document and view whose session denies the standard cost.
  void DenyCost() {
    // The view goes before the document because it was created inside the document's container.
    for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{view, document})
      form->ContainedInterface()->Close();
    // Works off the events the closing posted before a new session and new forms take the place of
    // the old ones.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    m_costSession = new TCostAccessSession;
    // The copy from the fixture's session and the root transaction's name must be in place before
    // Connect, and the denial is switched on once the connection stands.
    m_costSession->Assign_(session.get());
    m_costSession->Set_RootTransactionName(QString::fromLatin1(orvane::demo::kScenario));
    m_costSession->Connect();
    m_costSession->Denied = true;
    const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
    // The creation arguments below carry names and a container but no session, so the session is
    // handed over through this static member, which has to be set before the document is created.
    TDemoScenarioDocument::NextSession = ComPtr<IOVSession>(static_cast<IOVSession*>(m_costSession.get()));
    document = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{scenario, false, Container(host), scenario});
    // The document must exist by now, as the view is created in its container. Both fixture
    // members are replaced, so a later Open works with the new pair.
    view = TOVForm::Create<TDataAppletView>(TOVContainedFormArgs{QStringLiteral("View"), Container(document), {}, 0, {}});
    document->Show();
    view->Show();
  }

  // Returns null when the applet does not open, which is why the tests assert the result before
  // they use it.
  TApplet* Open() {
    TApplet* applet = OpenApplet<TApplet>(InventoryProfileVerbGUID);
    if (applet) {
      // The demo's first four weeks.
      const TDateTime start = 25569.0 + double(orvane::demo::kHorizonStart) / 86400;
      // The start is a day number: the demo's seconds divided by 86400 and added to 25569, so
      // 172800 seconds would give 25571. Writing both ends after the opening replaces whatever
      // horizon the applet opened with.
      applet->HorizonStart = start;
      applet->HorizonEnd = start + 28;
    }
    return applet;
  }
  void Close(TApplet* applet) { CloseApplet(applet); }
  // Waits until neither the applet's services nor the data module's request stack is busy; one of
  // them can be idle while the other still has work. The wait keeps processing events, so
  // completions can arrive, and gives false after 60 seconds.
  static bool Settle(TApplet* applet) {
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning() && !applet->DataModule->Running(); }, 60000);
  }
  // The valve's warehouse items and their SKU item, asked for as a drop would.
  void LoadValve(TApplet* applet) {
    auto items = std::make_unique<TOVTable>(nullptr);
    // The table reads under a transaction of its own, a child of the session's root transaction.
    ComPtr<TOVTransactionInterface> reading = new TOVTransactionInterface;
    reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    items->SetTransaction(reading.get());
    items->SetTableName(QStringLiteral("BOSKUItem"));
    items->AddFieldByName(QStringLiteral("code"));
    items->Open();
    // Stays -1 when no record carries the code. The loop does not stop at a match, so with
    // duplicate codes the last one would be taken.
    int32_t valve = -1;
    for (items->First(); !items->Eof(); items->Next())
      if (items->FieldByName("code")->AsString() == QLatin1String(orvane::demo::kInventoryProfileItem))
        valve = items->GetRecordID();
    // The table is freed while the transaction it was given as a plain pointer is still held by
    // this function.
    items.reset();
    // A failed ASSERT returns from this helper alone; the calling test goes on with nothing
    // loaded.
    ASSERT_NE(valve, -1);
    // The sites applet serves purely as a carrier of master data: the valve's id is put under its
    // key by hand, as if it had been dragged from there.
    auto* master = TOVForm::Create<TDemoSitesApplet>(
        TOVContainedFormArgs{QStringLiteral("Dragged"), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> data = master->GetMasterInterface();
    data->Add(QStringLiteral("BOSKUItem.Id"), 0, OleVariant(valve));
    // Loading goes on after this call returns, hence the wait. The master is closed after it, so
    // its data stays available during the whole load.
    applet->LoadValuesFromMaster(data.get());
    ASSERT_TRUE(Settle(applet));
    master->ContainedInterface()->Close();
  }

 private:
  ComPtr<TCostAccessSession> m_costSession;
};

// The expected states are those of a freshly opened applet with nothing loaded: the view of
// multiple sites is down, and the two views that need a chosen warehouse item are disabled.
TEST_F(InventoryProfileFormTest, TheToolbarHasElevenEntriesInTheirGroups) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  TOVAppletToolbar* toolbar = view->FindAppletToolbar(applet->ContainedInterface().get());
  ASSERT_TRUE(toolbar);
  const struct {
    int32_t cookie;
    const char* hint;
    int group;
    bool down, enabled;
  } buttons[] = {
      {applet->SelectorButton, "Show Item Selector", 3, true, true},
      {applet->LegendButton, "Show Legend", 3, true, true},
      {applet->MetricsButton, "Show Indicators", 3, true, true},
      {applet->MultiButton, "Show Multiple Sites", 4, true, true},
      {applet->SingleButton, "Show One Warehouse", 4, false, false},
      {applet->FlowButton, "Show Inventory Flow", 4, false, false},
      {applet->SeriesDataButton, "Display Chart Data", 3, false, true},
      {applet->GroupCycleButton, "Group By", 5, false, true},
      {applet->GroupMenuButton, "Group By", 5, false, true},
      {applet->OptionsButton, "Options", 6, false, true},
  };
  // Finds a control by identity. A missing button gives -1, which can never exceed lastIndex, so
  // it fails the order check below.
  auto indexOf = [toolbar](TControl* control) {
    for (int i = 0; i < toolbar->ToolbarControlCount(); ++i)
      if (toolbar->ToolbarControls(i) == control) return i;
    return -1;
  };
  // Made in table order; the toolbar stands the groups in ascending order.
  int lastIndex = -1, lastGroup = 0;
  std::vector<std::pair<int, int32_t>> placed;
  for (const auto& b : buttons) placed.push_back({b.group, b.cookie});
  // The sort must be stable to keep the table's order inside a group. The chart data button,
  // seventh in the table but of group 3, thereby moves to fourth place, behind the indicators and
  // ahead of the multiple sites button of group 4.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [group, cookie] : placed) {
    const int index = indexOf(dynamic_cast<TControl*>(toolbar->FindButton(cookie)));
    EXPECT_GT(index, lastIndex) << "group " << group;
    EXPECT_GE(group, lastGroup);
    lastIndex = index;
    lastGroup = group;
  }
  // Below the lowest valid cookie, so that a first cookie of 0 would pass the strict comparison.
  int32_t lastCookie = -1;
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.hint);
    // The ASSERT that follows also covers the casts after the loop: the buttons used there are in
    // this table, so they are known to be found and of this type.
    auto* button = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(b.cookie));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Hint(), QLatin1String(b.hint));
    EXPECT_EQ(button->Tag(), b.group);
    EXPECT_EQ(bool(applet->GetToolbarButtonDownState(b.cookie)), b.down);
    EXPECT_EQ(bool(applet->GetToolbarButtonEnabledState(b.cookie)), b.enabled);
    EXPECT_GT(b.cookie, lastCookie);  // made in table order
    lastCookie = b.cookie;
  }
  // The three views exclude each other; the toggles stand alone.
  auto* multi = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(applet->MultiButton));
  auto* flow = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(applet->FlowButton));
  auto* legend = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(applet->LegendButton));
  // Speed buttons with the same non-zero group index release one another, while index 0 would let
  // a button stand by itself. AllowAllUp is what lets a toggle such as the legend be released by a
  // second click.
  EXPECT_NE(multi->GroupIndex(), 0);
  EXPECT_EQ(multi->GroupIndex(), flow->GroupIndex());
  EXPECT_TRUE(legend->AllowAllUp);
  // The eleventh entry: the grouping menu's four entries.
  for (int mode = 0; mode < 4; ++mode) EXPECT_GE(applet->GroupEntries[mode], 0);
  // GroupEntries is indexed by the group mode, so the entry of the current mode is the one that
  // must be down.
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->GroupEntries[applet->GroupMode]));
  EXPECT_TRUE(applet->ItemSelector);
  Close(applet);
}

// The series of a view's definition, in the order they were made.
std::vector<TChartSeries*> SeriesOf(TOVChartView* view, const char* name) {
  // An unknown name gives an empty list, not a failure, so callers check the size or use at(). The
  // pointers remain the view's: take them again after a refresh, as the double click test does.
  std::vector<TChartSeries*> list;
  if (TOVSeriesDefinition* definition = view->SeriesDefByName(QString::fromLatin1(name)))
    for (int i = 0; i < definition->SeriesList().GetCount(); ++i) list.push_back(definition->SeriesList().GetSeries(i));
  return list;
}

// The names of the definitions whose series are shown.
QStringList ShownOf(TOVChartView* view) {
  // The names come in the order of the definitions, so comparing the list checks the order as well
  // as the visibility. A definition can count as shown before it has data.
  QStringList shown;
  for (int i = 0; i < view->SeriesDefinitions()->Count(); ++i) {
    TOVSeriesDefinition* definition = view->SeriesDefinitions()->Items(i);
    if (definition->Visible()) shown << definition->Name();
  }
  return shown;
}

TEST_F(InventoryProfileFormTest, DoubleClickWithOneSeriesOpensTheSingleViewAndDeleteRemovesTheSelected) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadValve(applet);
  std::vector<TChartSeries*> lines = SeriesOf(applet->MultiWarehouseChartView, "Quantity");
  // One line for each of the valve's two warehouse items; the code below relies on both indexes.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_GT(lines[0]->Count(), 0);
  EXPECT_TRUE(lines[0]->Active());
  // The series of the other data type exist at the same time but are inactive, so switching
  // between quantity and value is a matter of which are active.
  EXPECT_FALSE(SeriesOf(applet->MultiWarehouseChartView, "Value").at(0)->Active());
  // The left axis: the unit of measure, the currency in value mode.
  const QString uom = applet->DataModule->GetCurrentUOM();
  // Without this check an empty unit would give the same "Quantity ()" on both sides and the
  // caption comparison would prove little.
  EXPECT_FALSE(uom.isEmpty());
  EXPECT_EQ(applet->MasterChart->LeftAxis()->Title().Caption, QStringLiteral("Quantity (%1)").arg(uom));
  applet->SetMultiWarehouseDataType(1);
  EXPECT_EQ(applet->MasterChart->LeftAxis()->Title().Caption, QStringLiteral("Value ($)"));
  applet->SetMultiWarehouseDataType(0);
  // The total bar adds the warehouse items' quantities of each date.
  applet->SetShowTotal(true);
  // The series are fetched after the refresh, not before it, so the sums are compared with what
  // the chart holds now.
  applet->RefreshAll();
  const std::vector<TChartSeries*> shown = SeriesOf(applet->MultiWarehouseChartView, "Quantity");
  const std::vector<TChartSeries*> total = SeriesOf(applet->MultiWarehouseChartView, "TotalQuantity");
  ASSERT_EQ(total.size(), 1u);
  // The total and the lines are compared index by index, so they need the same number of points.
  ASSERT_EQ(total[0]->Count(), shown[0]->Count());
  for (int i = 0; i < total[0]->Count(); ++i)
    EXPECT_DOUBLE_EQ(total[0]->YValues().Value(i), shown[0]->YValues().Value(i) + shown[1]->YValues().Value(i)) << i;
  applet->SetShowTotal(false);
  applet->RefreshAll();
  // Selecting works on series pointers, so they are taken anew after the second refresh.
  lines = SeriesOf(applet->MultiWarehouseChartView, "Quantity");

  applet->MasterChart->AddSelection(lines[0]);
  applet->MasterChart->AddSelection(lines[1]);
  ASSERT_EQ(applet->MasterChart->CountSelectedSeries(), 2);
  applet->MasterChartDblClick();
  EXPECT_EQ(applet->View, 0);  // two series: nothing
  applet->MasterChartAfterSelectionChange();
  EXPECT_FALSE(applet->SelectedSeriesPanel->isVisibleTo(applet));

  applet->MasterChart->ClearSelection(true);
  applet->MasterChart->AddSelection(lines[1]);
  applet->MasterChartAfterSelectionChange();
  // The id is taken from the line before the double click; it must then turn up in both the data
  // module and the single view, which keep the selection separately.
  const int32_t chosen = applet->GetIdBySeries(lines[1]);
  EXPECT_TRUE(applet->GetToolbarButtonEnabledState(applet->SingleButton));
  EXPECT_TRUE(applet->SelectedSeriesPanel->isVisibleTo(applet));
  applet->MasterChartDblClick();
  EXPECT_EQ(applet->View, 1);
  EXPECT_EQ(applet->ChartPageControl->ActivePage(), applet->SingleWarehouseTabSheet);
  EXPECT_EQ(applet->DataModule->SelectedItemId(), chosen);
  EXPECT_EQ(applet->SingleWarehouseChartView->SelectedRecord(), chosen);
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->SingleButton));
  const std::vector<TChartSeries*> bars = SeriesOf(applet->SingleWarehouseChartView, "Quantity");
  ASSERT_EQ(bars.size(), 1u);
  // The data table supplies the bars of the single view, one for each of its records.
  EXPECT_EQ(bars[0]->Count(), applet->DataModule->DataDataset->RecordCount());

  // The flow view: one supply and one demand bar series and the inventory line.
  applet->SetView(2);
  EXPECT_EQ(ShownOf(applet->InventoryFlowChartView),
            QStringList({"supplyQuantity", "demandQuantity", "quantity"}));
  // Three series are shown but the chart holds six: hidden ones stay in it, so SeriesCount does
  // not tell what is visible.
  EXPECT_EQ(applet->DetailChart->SeriesCount(), 6);

  applet->SetView(0);
  applet->MasterChart->ClearSelection(true);
  // Both lines are selected in the master chart before the switch, so the key pressed in the
  // single view acts on the whole selection, not just on the item displayed.
  for (TChartSeries* line : SeriesOf(applet->MultiWarehouseChartView, "Quantity")) applet->MasterChart->AddSelection(line);
  applet->SetView(1);
  uint16_t key = 46;
  applet->FormKeyDown(applet, key, 0);
  // With both warehouse items gone there is nothing left for the single view, so the applet
  // returns to the view of multiple sites and disables the button again.
  EXPECT_EQ(applet->View, 0);
  EXPECT_EQ(applet->DataModule->ItemDataset->RecordCount(), 0);
  EXPECT_EQ(applet->MasterChart->SeriesCount(), 0);
  EXPECT_FALSE(applet->GetToolbarButtonEnabledState(applet->SingleButton));
  Close(applet);
}

TEST_F(InventoryProfileFormTest, TheGroupCycleGoesFromYearToDay) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  // Starting from mode 2, two clicks cover the last step and the wrap: 2 to 3, then 3 to 0.
  applet->SetGroupMode(2);
  applet->ToolbarButtonClick(applet->GroupCycleButton, false);
  EXPECT_EQ(applet->GroupMode, 3);
  EXPECT_EQ(applet->DataModule->DataDataset->GroupMode(), ovgrOneYear);
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->GroupEntries[3]));
  applet->ToolbarButtonClick(applet->GroupCycleButton, false);
  EXPECT_EQ(applet->GroupMode, 0);
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->GroupEntries[0]));
  EXPECT_FALSE(applet->GetToolbarButtonDownState(applet->GroupEntries[3]));
  Close(applet);
}

TEST_F(InventoryProfileFormTest, EverySettingAndTheSelectorsViewSurviveAReopen) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  // A reference into the applet's own options. It ends with the applet, so the reopened one is
  // read through a new reference.
  TOVInventoryProfileOptions& o = *applet->Options;
  applet->SetAutomaticHorizon(true);
  o.ShowMaxLevel = o.ShowATP = o.ShowSafetyStock = o.IncludeWip = o.IncludeInTransit = true;
  o.ShowConstraintTimeFence = o.ShowConfirmingTimeFence = o.ShowFirmingTimeFence = true;
  o.ConstraintType = 2;
  applet->SetMultiWarehouseDataType(2);
  applet->SetSingleWarehouseDataType(1);
  applet->SetInventoryFlowDataType(1);
  // These two are written as plain fields, without their setters; the saving below has to pick
  // them up from there.
  applet->ShowTotal = applet->ShowDemandCoverage = true;
  applet->ItemSelector->Set_SelectedView(1);
  // Makes sure the selector accepted the view; otherwise the check after the reopening would say
  // nothing about what was saved.
  ASSERT_EQ(applet->ItemSelector->Get_SelectedView(), 1);
  // Saved explicitly, so the test does not depend on whether closing saves.
  applet->SaveClassContext();
  Close(applet);

  applet = Open();
  ASSERT_TRUE(applet);
  const TOVInventoryProfileOptions& r = *applet->Options;
  EXPECT_TRUE(applet->GetAutomaticHorizon());
  EXPECT_TRUE(r.AutomaticHorizon && r.ShowMaxLevel && r.ShowATP && r.ShowSafetyStock && r.IncludeWip &&
              r.IncludeInTransit && r.ShowConstraintTimeFence && r.ShowConfirmingTimeFence && r.ShowFirmingTimeFence);
  EXPECT_EQ(r.ConstraintType, 2);
  EXPECT_EQ(applet->MultiDataType, 2);
  EXPECT_EQ(applet->SingleDataType, 1);
  EXPECT_EQ(applet->FlowDataType, 1);
  EXPECT_TRUE(applet->ShowTotal && applet->ShowDemandCoverage);
  EXPECT_EQ(applet->SelectedView, 1);
  EXPECT_EQ(applet->ItemSelector->Get_SelectedView(), 1);
  // The saved include settings are in force from the opening.
  EXPECT_TRUE(applet->DataModule->IncludeWip && applet->DataModule->IncludeInTransit);
  Close(applet);
}

TEST_F(InventoryProfileFormTest, WithTheCostDeniedASavedValueTypeReadsAsQuantityAndValueIsDisabled) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_FALSE(applet->ValueDenied);
  // The value type is saved while the cost may still be read, so the reopened applet really finds
  // a 1 that it has to turn into 0.
  applet->SetMultiWarehouseDataType(1);
  applet->SaveClassContext();
  Close(applet);

  // Called with the applet already closed, because it closes the view that held it.
  DenyCost();
  applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_TRUE(applet->ValueDenied);
  EXPECT_EQ(applet->MultiDataType, 0);
  // The menu items get their state when the popup opens, so its handler is run before they are
  // read.
  applet->ChartPopupPopup();
  EXPECT_FALSE(applet->InventoryValueMenu->Enabled());
  EXPECT_TRUE(applet->InventoryQtyMenu->Checked());
  Close(applet);
}

}  // namespace

namespace {

// Dated rows of one warehouse item written straight into the applet's tables.
struct TRow {
  // The tests fill this by position, so the order of the fields matters: {10, 8, -1, 0, 0} is an
  // inventory of 10, a safety stock of 8 and a coverage of -1, which is displayed as infinite.
  double inventory, safetyStock, demandCoverage, customerOrderLines, unconsumedForecast;
};

// Appends one item row and one data row per day, all under id 901, and clears nothing: a second
// call needs ClearItems first, or the item would be there twice. The charts and figures follow
// with RefreshAll or a change of view.
void WriteRows(TApplet* applet, const std::vector<TRow>& rows) {
  TOVInventoryProfileDatamodule& m = *applet->DataModule;
  m.ItemDataset->Append();
  m.ItemDataset->FieldByName(QStringLiteral("id"))->SetAsInteger(901);
  m.ItemDataset->FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("T-ITEM"));
  m.ItemDataset->FieldByName(QStringLiteral("maxLevel"))->SetAsFloat(120);
  m.ItemDataset->FieldByName(QStringLiteral("onHandQty"))->SetAsFloat(40);
  m.ItemDataset->Post();
  // The rows begin on the first day of the horizon and take one day each, so up to 28 of them fall
  // inside it. Truncating drops a time of day, leaving whole dates.
  const TDateTime start = applet->HorizonStart;
  for (size_t i = 0; i < rows.size(); ++i) {
    m.DataDataset->Append();
    // Fills one numeric field of the row being appended. The derived columns are written by the
    // test itself: order lines of 2 and a forecast of 1 are stored with a total demand of 3.
    auto set = [&](const char* name, double value) {
      m.DataDataset->FieldByName(QString::fromLatin1(name))->SetAsFloat(value);
    };
    m.DataDataset->FieldByName(QStringLiteral("id"))->SetAsInteger(901);
    m.DataDataset->FieldByName(QStringLiteral("startDate"))->SetAsDateTime(std::trunc(start) + double(i));
    set("inventory", rows[i].inventory);
    set("quantity", rows[i].inventory);
    set("safetyStock", rows[i].safetyStock);
    set("demandCoverage", rows[i].demandCoverage);
    set("customerOrderLines", rows[i].customerOrderLines);
    set("unconsumedForecast", rows[i].unconsumedForecast);
    set("totalDemand", rows[i].customerOrderLines + rows[i].unconsumedForecast);
    // Supply on the first day only.
    set("producedSupply", i == 0 ? 3 : 0);
    set("totalSupply", i == 0 ? 3 : 0);
    m.DataDataset->Post();
  }
}

}  // namespace

TEST_F(InventoryProfileFormTest, EachDataTypeAndOptionShowsItsSeries) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  // The second case leaves the total on with type 2 and still expects the coverage alone, so the
  // total has no effect there. The names stand in the order of the definitions, which puts
  // TotalValue before Value.
  const struct {
    uint8_t view, type;
    bool total, atp, maxLevel, coverage;
    QStringList shown;
  } cases[] = {
      {0, 1, true, false, false, false, {"TotalValue", "Value"}},
      {0, 2, true, false, false, false, {"DemandCoverage"}},
      {0, 0, false, false, false, false, {"Quantity"}},
      {1, 1, false, true, true, false, {"Value", "ATPValue", "maxLevelValue"}},
      {1, 0, false, false, false, true, {"Quantity", "DemandCoverage"}},
      {2, 1, false, false, false, false, {"supplyValue", "demandValue", "value"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown.join(u' ').toStdString());
    // One applet serves all cases, so each case sets every switch again; otherwise the options of
    // the case before would leak into it.
    applet->Options->ShowATP = c.atp;
    applet->Options->ShowMaxLevel = c.maxLevel;
    applet->Options->ShowSafetyStock = false;
    applet->SetShowTotal(c.total);
    applet->SetShowDemandCoverage(c.coverage);
    // Picks the chart view to examine. The applet's own view is not switched: the definitions
    // change their visibility without being in front.
    TOVChartView* view = c.view == 0   ? applet->MultiWarehouseChartView
                         : c.view == 1 ? applet->SingleWarehouseChartView
                                       : applet->InventoryFlowChartView;
    if (c.view == 0) applet->SetMultiWarehouseDataType(c.type);
    else if (c.view == 1) applet->SetSingleWarehouseDataType(c.type);
    else applet->SetInventoryFlowDataType(c.type);
    // ATP and maximum level were set as plain option fields, so the single view is told to read
    // them again here.
    applet->UpdateSingleWarehouseSeries();
    EXPECT_EQ(ShownOf(view), c.shown);
  }
  Close(applet);
}

TEST_F(InventoryProfileFormTest, TheIndicatorsShowInfiniteCoverageAndThePeriodsUnderTheSafetyStock) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  // Grouping by day keeps each row a period of its own, which the count of periods below depends
  // on.
  applet->SetGroupMode(0);
  std::vector<TRow> rows(10, TRow{10, 8, -1, 0, 0});
  // Three days fall to 5, under the safety stock of 8, and the other seven stay at 10, so the
  // expected count is 3.
  for (size_t i : {1u, 4u, 7u}) rows[i].inventory = 5;
  WriteRows(applet, rows);
  applet->RefreshAll();
  EXPECT_EQ(applet->MinimumDaysOfDemandEdit->Text(), QStringLiteral("Infinite"));
  EXPECT_EQ(applet->MaximumDaysOfDemandEdit->Text(), QStringLiteral("Infinite"));
  // Every coverage is -1, so lowest and highest are infinite, and there is no finite number to
  // average.
  EXPECT_EQ(applet->AverageDaysOfDemandEdit->Text(), QStringLiteral("N/A"));
  EXPECT_EQ(applet->NumberTimesUnderMinLevelEdit->Text(), QStringLiteral("3"));
  EXPECT_EQ(applet->MinimumInventoryEdit->Text(), applet->FloatToString(5, true));
  EXPECT_EQ(applet->MaximumInventoryEdit->Text(), applet->FloatToString(10, true));
  // Seven days of 10 and three of 5 make 85, which over ten days is 8.5.
  EXPECT_EQ(applet->AverageInventoryEdit->Text(), applet->FloatToString(8.5, true));
  // None under the safety stock: 0; nothing shown: no figures.
  applet->DataModule->ClearItems();
  // Now the inventory of 10 is above the safety stock of 8 on every day, and the coverage is a
  // finite 2 that can be averaged.
  WriteRows(applet, std::vector<TRow>(4, TRow{10, 8, 2, 0, 0}));
  applet->RefreshAll();
  EXPECT_EQ(applet->NumberTimesUnderMinLevelEdit->Text(), QStringLiteral("0"));
  EXPECT_EQ(applet->AverageDaysOfDemandEdit->Text(), QStringLiteral("2.0"));
  applet->RemoveAllSeries();
  // Empty text, as opposed to the "0" above: zero is a result, empty means there was nothing to
  // count.
  EXPECT_EQ(applet->NumberTimesUnderMinLevelEdit->Text(), QString());
  EXPECT_EQ(applet->MinimumInventoryEdit->Text(), QString());
  Close(applet);
}

TEST_F(InventoryProfileFormTest, ADemandBarsHintBreaksItIntoFiveKindsAndAnEmptySupplyBarHasNone) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  applet->SetGroupMode(1);
  // Each day has order lines of 2 and a forecast of 1, hence a demand of 3; supply exists on the
  // first day alone.
  WriteRows(applet, std::vector<TRow>(3, TRow{10, 0, 4, 2, 1}));
  // No line was clicked, so the item is chosen by hand before the flow view opens and loads it.
  applet->SelectedItemId = 901;
  applet->SetView(2);
  std::vector<TChartSeries*> demand = SeriesOf(applet->InventoryFlowChartView, "demandQuantity");
  std::vector<TChartSeries*> supply = SeriesOf(applet->InventoryFlowChartView, "supplyQuantity");
  ASSERT_EQ(demand.size(), 1u);
  ASSERT_EQ(supply.size(), 1u);
  ASSERT_GT(demand[0]->Count(), 0);
  TWinControl* hint = nullptr;
  applet->DetailChartGetHintControl(hint, demand[0], 0);
  ASSERT_EQ(hint, applet->HintForm);
  // The height is read, not fixed: the three days add up to 3, 6 or 9 in the first week, depending
  // on the weekday the horizon starts on.
  const double y = demand[0]->YValues().Value(0);
  EXPECT_GT(y, 0);
  EXPECT_EQ(applet->HintForm->TitlePanel->Caption(), QStringLiteral("Demand Quantity: ") + applet->FloatToString(y, true));
  EXPECT_TRUE(applet->HintForm->SubTitlePanel->Caption().startsWith(QStringLiteral("Week: ")));
  QStringList labels;
  for (int i = 0; i < applet->HintForm->PieSeries->Count(); ++i) labels << applet->HintForm->PieSeries->XLabel(i);
  // Order lines and forecast are the two kinds with a quantity here, yet all five are listed, so
  // kinds of zero keep their place in the pie.
  EXPECT_EQ(labels, QStringList({"Customer Order Lines", "Remaining Forecast", "Distributed Demand",
                                 "Consumed Demand", "Other Demand"}));
  // The handler fills the form and hands it over; it does not display it.
  EXPECT_FALSE(applet->HintForm->isVisible());
  // A supply bar: four slices; one without supply: no hint.
  hint = nullptr;
  applet->DetailChartGetHintControl(hint, supply[0], 0);
  ASSERT_EQ(hint, applet->HintForm);
  // The same form served the demand bar with five slices, so a count of 4 also shows that the pie
  // is emptied before it is filled again.
  EXPECT_EQ(applet->HintForm->PieSeries->Count(), 4);
  if (supply[0]->Count() > 1) {
    // Reset because the handler signals "no hint" by leaving the control null; the form from the
    // previous call would hide that.
    hint = nullptr;
    applet->DetailChartGetHintControl(hint, supply[0], 1);
    EXPECT_EQ(hint, nullptr);
  }

  // The single view publishes the week of the selected bar, the horizon without one.
  applet->SetView(1);
  ComPtr<IOVMasterData> published = applet->GetMasterInterface();
  // Reads the published value at the moment of the call, so RefreshContext has to run before it.
  auto date = [&](const char* key) {
    OleVariant value;
    published->Get_ValueForKey(QString::fromLatin1(key), 0, value);
    return value.ToDouble();
  };
  applet->RefreshContext();
  EXPECT_DOUBLE_EQ(date("StartDate"), applet->HorizonStart);
  EXPECT_DOUBLE_EQ(date("EndDate"), applet->HorizonEnd);
  std::vector<TChartSeries*> bars = SeriesOf(applet->SingleWarehouseChartView, "Quantity");
  ASSERT_EQ(bars.size(), 1u);
  ASSERT_GT(bars[0]->Count(), 0);
  // Selects a single point of the series, not the whole series; its date decides the published
  // period.
  applet->DetailChart->AddSelection(bars[0], 0);
  applet->RefreshContext();
  // The week begins at the group date of the bar. The published end is the start of the next week,
  // seven days later, not the last day of this one.
  const TDateTime week = GetGroupDate(ovgrOneWeek, bars[0]->XValues().Value(0));
  EXPECT_DOUBLE_EQ(date("StartDate"), week);
  EXPECT_DOUBLE_EQ(date("EndDate"), GetNextGroupDate(ovgrOneWeek, week));
  EXPECT_DOUBLE_EQ(date("ConstraintEndDate"), GetNextGroupDate(ovgrOneWeek, week));
  Close(applet);
}

TEST_F(InventoryProfileFormTest, BothChartsShareOneLookAndTheMastersIsSaved) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  applet->DetailChart->SetColor(clAqua);
  applet->ChartChartLookChange(applet->DetailChart);
  EXPECT_EQ(applet->MasterChart->Color(), clAqua);
  applet->SaveClassContext();
  Close(applet);
  applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_EQ(applet->MasterChart->Color(), clAqua);
  EXPECT_EQ(applet->DetailChart->Color(), clAqua);
  Close(applet);
}

TEST_F(InventoryProfileFormTest, AMastersContextIsAskedForByKeyOrderOnceAndItsModeIsPublishedBack) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadValve(applet);
  std::vector<int32_t> warehouseItems;
  TOVMemoryDataset* items = applet->DataModule->ItemDataset;
  for (items->First(); !items->Eof(); items->Next())
    warehouseItems.push_back(items->FieldByName(QStringLiteral("id"))->AsInteger());
  ASSERT_EQ(warehouseItems.size(), 2u);
  // Looked up while the warehouse items are still loaded, before the series are removed.
  const int32_t sku = applet->DataModule->GetSKUId(warehouseItems[0]);
  ASSERT_NE(sku, COVAPIInvalidRecordID);
  applet->RemoveAllSeries();

  // Each request's object and constraint type; the services run unless held.
  std::vector<std::pair<int32_t, int32_t>> started;
  bool hold = false;
  // Keeps the original hook so that the replacement can pass requests on after noting them.
  auto hook = applet->DataModule->OnStartService;
  // The module has one service whose arguments are set for each request, so they must be read at
  // the moment it starts. The lambda refers to locals of this test, so the applet is closed before
  // they go.
  applet->DataModule->OnStartService = [&](IOVDBService* service, int32_t job, const TOVDBServiceCallback& done) {
    TOVDBService* s = applet->DataModule->InventoryService;
    started.push_back({s->GetArgument(2)->Get_Value().ToInteger(), s->GetArgument(3)->Get_Value().ToInteger()});
    // A held request is noted but its completion is never reported, so the module counts as
    // running and further requests stay on the stack.
    if (!hold) hook(service, job, done);
  };
  auto* master = TOVForm::Create<TDemoSitesApplet>(
      TOVContainedFormArgs{QStringLiteral("Master"), Container(view), plugIn, 1, {}});
  ComPtr<IOVMasterData> data = master->GetMasterInterface();
  // The item first, the warehouse item after it: the warehouse-item key is read first.
  data->Add(QStringLiteral("BOItem.Id"), 0, OleVariant(sku));
  data->Add(QStringLiteral("BOSKUItem.Id"), 0, OleVariant(sku));       // the same id: asked once
  data->Add(QStringLiteral("BOWarehouseItem.Id"), 0, OleVariant(sku));  // not a warehouse item: skipped
  data->Add(QStringLiteral("BOWarehouseItem.Id"), 0, OleVariant(warehouseItems[1]));
  const TDateTime end = applet->HorizonStart + 21;
  data->Add(QStringLiteral("EndDate"), 0, OleVariant::FromDate(end));
  EXPECT_TRUE(applet->HasAcceptedObject(data.get()));
  applet->Notified(data.get(), true);
  // Checked before the wait: the first object asked for is remembered for selection while its data
  // is still on the way.
  EXPECT_EQ(applet->PendingSelectionId, warehouseItems[1]);
  ASSERT_TRUE(Settle(applet));
  using TStarted = std::vector<std::pair<int32_t, int32_t>>;
  // Four entries lead to two requests. The warehouse item starts at once with constraint type 0,
  // and the item, asked for once despite its two keys, follows from the stack.
  EXPECT_EQ(started, (TStarted{{warehouseItems[1], 0}, {sku, 0}}));
  // Only an end date: an absolute horizon to it.
  EXPECT_EQ(applet->HorizonOptions->Get_Mode(), 0);
  EXPECT_DOUBLE_EQ(applet->HorizonOptions->Get_AbsoluteEnd(), end);
  EXPECT_DOUBLE_EQ(applet->HorizonEnd, applet->HorizonOptions->Get_EndDate());
  ComPtr<IOVMasterData> published = applet->GetMasterInterface();
  OleVariant start;
  ASSERT_EQ(published->Get_ValueForKey(QStringLiteral("StartDate"), 0, start), S_OK);
  EXPECT_DOUBLE_EQ(start.ToDouble(), applet->HorizonStart);

  // The same context again asks for nothing.
  started.clear();
  applet->Notified(data.get(), true);
  EXPECT_TRUE(started.empty());
  // The unchanged context must not empty the tables either; the rows loaded before are still
  // there.
  EXPECT_FALSE(applet->DataModule->ItemDataset->IsEmpty());

  // A constraint mode is asked for and published back.
  hold = true;
  // Requests are held from here on: what matters is the argument they carry, not their result.
  data->Add(QStringLiteral("ConstraintMode"), 0, OleVariant(2));
  applet->Notified(data.get(), true);
  // Only the first request can be seen, because it is held and whatever comes after it waits on
  // the stack. It is the same object as before, now with mode 2.
  ASSERT_FALSE(started.empty());
  EXPECT_EQ(started.front(), std::make_pair(warehouseItems[1], 2));
  applet->RefreshContext();
  OleVariant mode;
  ASSERT_EQ(published->Get_ValueForKey(QStringLiteral("ConstraintMode"), 0, mode), S_OK);
  EXPECT_EQ(mode.ToInteger(), 2);

  // A context without an item key empties the applet.
  data->Clear();
  data->Add(QStringLiteral("BOSite.Id"), 0, OleVariant(1));
  EXPECT_FALSE(applet->HasAcceptedObject(data.get()));
  applet->Notified(data.get(), true);
  // The tables are emptied even though a held request is still under way.
  EXPECT_TRUE(applet->DataModule->ItemDataset->IsEmpty());
  master->ContainedInterface()->Close();
  Close(applet);
}

TEST_F(InventoryProfileFormTest, DropsAndConstraintDrillsTakeOnlyTheirClasses) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadValve(applet);
  std::vector<int32_t> warehouseItems;
  TOVMemoryDataset* items = applet->DataModule->ItemDataset;
  for (items->First(); !items->Eof(); items->Next())
    warehouseItems.push_back(items->FieldByName(QStringLiteral("id"))->AsInteger());
  ASSERT_EQ(warehouseItems.size(), 2u);
  const int32_t sku = applet->DataModule->GetSKUId(warehouseItems[0]);
  applet->RemoveAllSeries();
  std::vector<int32_t> started;
  // Requests are noted and never completed, so the first one keeps the module running for the rest
  // of the test.
  applet->DataModule->OnStartService = [&](IOVDBService*, int32_t, const TOVDBServiceCallback&) {
    started.push_back(applet->DataModule->InventoryService->GetArgument(2)->Get_Value().ToInteger());
  };

  auto* master = TOVForm::Create<TDemoSitesApplet>(
      TOVContainedFormArgs{QStringLiteral("Master"), Container(view), plugIn, 1, {}});
  ComPtr<IOVMasterData> data = master->GetMasterInterface();
  // One drag object serves the whole test: it refers to the master, whose data is changed
  // underneath it for each case.
  TOVDragObject drag(master->FormControler()->GetUnknown(), nullptr, nullptr);
  const struct {
    const char* key;
    bool accepted;
  } drops[] = {{"BOItemFamily.Id", true}, {"BOWarehouseItem.Id", true}, {"BOItem.Id", false}};
  for (const auto& d : drops) {
    SCOPED_TRACE(d.key);
    data->Clear();
    // The same id stands under each key, even where it is not an id of that class, so acceptance
    // while dragging depends on the key.
    data->Add(QString::fromLatin1(d.key), 0, OleVariant(sku));
    // Starts as the opposite of what is expected, so a handler that leaves it untouched fails the
    // check.
    bool accept = !d.accepted;
    applet->MasterChartDragOver(&drag, accept);
    EXPECT_EQ(accept, d.accepted);
  }
  // "BOItem.Id" alone is taken from a master.
  EXPECT_TRUE(applet->HasAcceptedObject(data.get()));

  // A constraint drill: the constraint's objects for its dates, when the first is a warehouse item.
  applet->DrillDownContextSetting(data.get(), 6, QString());
  // The number passed in is kept and marks the drill; it returns to 0 when the master's connection
  // closes.
  EXPECT_EQ(applet->DrillImage, 6);
  EXPECT_TRUE(applet->LeftAppletToolPanel->isHidden());
  bool accept = true;
  applet->MasterChartDragOver(&drag, accept);
  EXPECT_FALSE(accept);  // no drops in a drill
  const TDateTime start = applet->HorizonStart + 1, end = applet->HorizonStart + 15;
  const struct {
    std::vector<int32_t> constraints;
    std::vector<int32_t> requested;
  } drills[] = {{{warehouseItems[0], warehouseItems[1]}, {warehouseItems[0], warehouseItems[1]}},
                {{sku, warehouseItems[1]}, {}}};
  for (const auto& drill : drills) {
    started.clear();
    data->Clear();
    // The order of the ids matters: the first decides whether the drill is accepted. In the second
    // drill it is the item, so the warehouse item after it is not requested either.
    for (int32_t id : drill.constraints) data->Add(QStringLiteral("BOConstraint.Id"), 0, OleVariant(id));
    data->Add(QStringLiteral("BOWarehouseItem.Id"), 0, OleVariant(warehouseItems[0]));  // not read in a drill
    data->Add(QStringLiteral("ConstraintStartDate"), 0, OleVariant::FromDate(start));
    data->Add(QStringLiteral("ConstraintEndDate"), 0, OleVariant::FromDate(end));
    // The held request of the first drill and its stacked one outlast the loop's first round, so
    // the stack is measured before each load. Round one gives 1 started plus 1 newly waiting,
    // which is 2; round two gives 0 started, 1 waiting less 1 from before, which is 0.
    const int waiting = applet->DataModule->PendingRequests();
    applet->LoadValuesFromMaster(data.get());
    // The first request runs at once (it is held), the others wait on the stack.
    EXPECT_EQ(int(started.size()) + applet->DataModule->PendingRequests() - waiting, int(drill.requested.size()));
    if (!drill.requested.empty()) EXPECT_EQ(started.front(), drill.requested.front());
    // The horizon takes the constraint's dates in both rounds, also in the one that requests
    // nothing.
    EXPECT_DOUBLE_EQ(applet->HorizonOptions->Get_AbsoluteStart(), start);
    EXPECT_DOUBLE_EQ(applet->HorizonOptions->Get_AbsoluteEnd(), end);
  }
  // Closing the master's connection brings the selector back.
  applet->MasterConnectionClosing(data.get());
  EXPECT_EQ(applet->DrillImage, 0);
  EXPECT_FALSE(applet->LeftAppletToolPanel->isHidden());
  master->ContainedInterface()->Close();
  Close(applet);
}

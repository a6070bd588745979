/*
 * Builds and drives a window that charts inventory per item: three chart views over two charts,
 * with a grid, a legend, a metrics panel and an item picker, fed by one data module. The
 * constructor makes the controls, views and menus; AfterConstruction then adds the data module,
 * the stored options and the toolbar, and opens view 0. View (0 multiple warehouses, 1 single
 * warehouse, 2 flow) decides which chart view and data type are current, and SetView is where it
 * changes. A series selected on the master chart sets SelectedItemId, which the detail views use
 * to narrow the rows. Accepted options pass through UserPreferencesChange to ApplyOptions, which
 * reloads, recalculates or just redraws. On closing, the chart views are switched off before the
 * data sources let go of their rows.
 */
#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM.h"

#include <algorithm>

#include "charts/OVChartDBGrid_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "grids/OVDBNavigator_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/inventory_analysis/OVHintChartForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryAppletParts.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM_Common.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace inventory_profile_form {

// A window created with this flag comes up without the item picker, because AfterConstruction then
// skips ShowItemSelector.
const QString kVirtualMasterFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
const QString kSelectedView = QStringLiteral("SelectedView");
// The keys whose values decide whether a master's context is new.
const char* const kContextKeys[] = {"ConstraintMode",     "StartDate",        "EndDate",
                                    "ConstraintStartDate", "ConstraintEndDate", "BOConstraint.Id",
                                    "BOWarehouseItem.Id", "BOWarehouseItemFamily.Id", "BOWarehouseSKUItem.Id",
                                    "BOItemFamily.Id",    "BOSKUItem.Id",     "BOItem.Id"};
constexpr int32_t SWarehouseItemImage = 13583, SConstraintImage = 13584;

// Field name and pixel width of the grid columns, in the order CreateGrid adds them.
constexpr std::pair<const char*, int> kGridColumns[] = {
    {"code", 150},           {"warehouseCode", 100},     {"projectCode", 100},       {"siteCode", 100},
    {"inventory", 102},      {"inTransit", 64},          {"quantity", 64},           {"startDate", 112},
    {"wip", 64},             {"demandCoverage", 99},     {"atp", 64},                {"quantityValue", 64},
    {"otherSupply", 73},     {"otherDemand", 79},        {"totalSupply", 64},        {"safetyStock", 73},
    {"consumedDemand", 106}, {"totalDemand", 76},        {"purchasedSupply", 94},    {"distributedSupply", 99},
    {"distributedDemand", 101}, {"customerOrderLines", 116}, {"producedSupply", 93}, {"unconsumedForecast", 121}};
// The position is the View number: CreateGrid passes these names to the column chooser, which is
// later opened and linked by View, so the order must stay 0 multiple, 1 single, 2 flow.
constexpr const char* kViewNames[] = {"Multiple Warehouses", "Single Warehouse", "Inventory Flow"};
constexpr int32_t kWarehouseItemClassId = 17;
constexpr int32_t SInventoryProfile = 13516, SShowItemSelector = 13517, SShowIndicators = 13518, SShowLegend = 13519,
                  SShowMultipleSites = 13524, SShowOneWarehouse = 13525, SOptions = 13526,
                  SDisplayChartData = 13563, SOptionsCaption = 13564, SShowInventoryFlow = 13578,
                  SDetailedProfile = 13579, SDetailedFlow = 13580;
// Indexed by GroupMode, 0 for day up to 3 for year, like kGroupNames below.
const char* const kGroupBitmaps[] = {"COVBMP_CMN_GROUP_DAY", "COVBMP_CMN_GROUP_WEEK", "COVBMP_CMN_GROUP_MONTH",
                                     "COVBMP_CMN_GROUP_YEAR"};
// Used both as menu captions and, with "Menu" added, as component names: "Day" gives "DayMenu".
// Changing an entry therefore renames the component too.
const char* const kGroupNames[] = {"Day", "Week", "Month", "Year"};

using TOptions = TOVInventoryProfileOptions;
// Ties a stored property name to the option it fills. LoadOptions and SaveOptions walk the same
// tables, so one new row is enough to have an option both read and written.
struct TBoolOption {
  const char* property;
  bool TOptions::*field;
};
struct TByteOption {
  const char* property;
  uint8_t TOptions::*field;
};
// The stored options in the order they are read.
constexpr TByteOption DataTypeOptions[] = {{"COVMultiWarehouseDataTypeOption", &TOptions::MultiDataType},
                                           {"COVSingleWarehouseDataTypeOption", &TOptions::SingleDataType},
                                           {"COVInventoryFlowDataTypeOption", &TOptions::FlowDataType}};
// A property that was never stored reads as false. The property name need not resemble the field:
// COVShowMinLevel fills ShowSafetyStock. Renaming a string would lose the setting users have
// already stored under it.
constexpr TBoolOption BoolOptions[] = {
    {"COVShowTotalOption", &TOptions::ShowTotal},
    {"COVDemandCoverage", &TOptions::ShowDemandCoverage},
    {"COVShowMaxLevel", &TOptions::ShowMaxLevel},
    {"COVShowATP", &TOptions::ShowATP},
    {"COVShowMinLevel", &TOptions::ShowSafetyStock},
    {"COVIncludeWip", &TOptions::IncludeWip},
    {"COVIncludeInTransit", &TOptions::IncludeInTransit},
    {"COVShowConstraintTimeFence", &TOptions::ShowConstraintTimeFence},
    {"COVShowConfirmingTimeFence", &TOptions::ShowConfirmingTimeFence},
    {"COVShowFirmingTimeFence", &TOptions::ShowFirmingTimeFence}};
// Kept out of the tables because its live value sits in the chart views, so SaveOptions has to
// fetch it through GetAutomaticHorizon first.
const QString kAutomaticHorizon = QStringLiteral("COVAutomaticHorizon");
const QString kConstraintType = QStringLiteral("COVConstraintType");

// Gives a window its starting size of 900 by 600 and its caption while leaving the position as it
// was.
const TFormResourceRegistration formResource(ProfileForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<ProfileForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.SetCaption(QStringLiteral("Inventory Profile by Item"));
});
const TOVDataAppletClassRegistration<ProfileForm> formOperations;
}  // namespace inventory_profile_form

using namespace inventory_profile_form;

// ---- the window

TOVInventoryProfileForm::TOVInventoryProfileForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 8070);
  // Made without datasets, so the grid, the navigator and the chart views can be bound to them
  // now. CreateDataModule attaches the real rows later.
  ItemDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ItemDataSource"));
  DataDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("DataDataSource"));

  LeftAppletToolPanel = MakeAppletTool(this, this, QStringLiteral("LeftAppletToolPanel"), alLeft, 150, false);
  PickerAppletHostPanel = applet_parts::MakePickerHostPanel(*this, LeftAppletToolPanel, "PickerAppletHostPanel");

  SeriesDataAppletTool = MakeAppletTool(this, this, QStringLiteral("SeriesDataAppletTool"), alBottom, 100, false);
  auto* header = MakeControl<TPanel>(this, SeriesDataAppletTool, QStringLiteral("SeriesDataHeaderPanel"));
  header->SetAlign(alTop);
  header->SetHeight(26);
  header->SetBevelOuter(bvNone);
  ColumnChooserButton = MakeControl<TSpeedButton>(this, header, QStringLiteral("ColumnChooserButton"), 2, 2, 23, 22);
  ColumnChooserButton->SetHint(QStringLiteral("Column Selector"));
  DBNavigator = MakeControl<TOVDBNavigator>(this, header, QStringLiteral("DBNavigator"), 30, 2, 200, 22);
  DBNavigator->SetDataSource(DataDataSource);
  DBNavigator->SetVisible({nbFirst, nbPrior, nbNext, nbLast});
  SeriesDataGrid = MakeControl<TOVChartDBGrid>(this, SeriesDataAppletTool, QStringLiteral("SeriesDataGrid"));
  SeriesDataGrid->SetAlign(alClient);
  SeriesDataGrid->SetDataSource(DataDataSource);

  MetricsAppletTool = MakeAppletTool(this, this, QStringLiteral("MetricsAppletTool"), alRight, 130);
  LegendAppletTool = MakeAppletTool(this, this, QStringLiteral("LegendAppletTool"), alBottom, 25);
  ChartLegend = MakeControl<TOVChartLegend>(this, LegendAppletTool, QStringLiteral("ChartLegend"));
  ChartLegend->SetAlign(alClient);

  ChartPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("ChartPageControl"));
  ChartPageControl->SetAlign(alClient);
  auto sheet = [this](const char* name) {
    return applet_parts::MakeTabSheet(this, ChartPageControl, name, nullptr, false);
  };
  // Two pages serve three views: view 0 has the first, while views 1 and 2 share DetailChart on
  // the second. That sharing is why SetView switches one detail view off before it turns the other
  // on.
  MultiWarehouseTabSheet = sheet("MultiWarehouseTabSheet");
  SingleWarehouseTabSheet = sheet("SingleWarehouseTabSheet");
  MasterChart = MakeControl<TOVChart>(this, MultiWarehouseTabSheet, QStringLiteral("MasterChart"));
  DetailChart = MakeControl<TOVChart>(this, SingleWarehouseTabSheet, QStringLiteral("DetailChart"));
  for (TOVChart* chart : {MasterChart, DetailChart}) {
    chart->SetAlign(alClient);
    chart->SetView3D(false);
    // The built-in legend stays hidden because ChartLegend, in its own tool panel, shows the
    // series of whichever chart is current.
    chart->Legend().Visible = false;
    chart->DataMarker().Visible = true;
    chart->EnabledMenu().CopyData = chart->EnabledMenu().Remove = chart->EnabledMenu().RemoveAll = true;
    chart->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { setFocus(); };
    chart->OnChartLookChange = [this](TOVChart* sender) { ChartChartLookChange(sender); };
  }
  MasterChart->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    MasterChartDragOver(source, accept);
  };
  MasterChart->OnDragDrop = [this](TObject*, TObject* source, int, int) { MasterChartDragDrop(source); };
  MasterChart->Title().Visible = false;
  // Selection here takes a whole series, which GetIdBySeries can turn into an item id. DetailChart
  // below selects points instead, since it shows a single item.
  MasterChart->SelectionMode = ovslSameSeries;
  MasterChart->SelectionMultiple = true;
  MasterChart->SelectionMoveFront = true;
  MasterChart->AutoMoveMode = ovamBoth;
  MasterChart->OnAfterSelectionChange = [this](TOVChart*) { MasterChartAfterSelectionChange(); };
  MasterChart->OnDblClick = [this](TCustomChart*) { MasterChartDblClick(); };
  DetailChart->Title().Text = QStringList{QStringLiteral("Detailed Inventory Profile")};
  DetailChart->SelectionMode = ovslSamePoints;
  DetailChart->SelectionMultiple = true;
  DetailChart->AutoMoveMode = ovamHorizontal;
  DetailChart->InflateAxis() = {true, true, true, true};
  DetailChart->RightAxis()->SetVisible(false);
  DetailChart->SetShowHint(true);
  DetailChart->OnGetHintControl = [this](TOVChart*, TWinControl*& control, TChartSeries* series, int index) {
    DetailChartGetHintControl(control, series, index);
  };
  for (const TTimeFence& fence : kTimeFences) {
    TOVStaticLine* line = DetailChart->StaticLines().Add();
    line->Name = QString::fromLatin1(fence.name);
    line->SetCaption(QString::fromLatin1(fence.caption));
    line->SetAxis(ovslaBottomAxis);
    // The pen is edited as a local copy, so the new colour takes effect only once SetPen hands it
    // back.
    TChartPen pen = line->Pen();
    pen.Color = fence.designColor;
    line->SetPen(pen);
    line->ReadOnly = true;
    line->SnapToPoint = false;
    line->SetNotificationInterval(250);
    // The fences start hidden; SetView ends with UpdateTimeFences, which brings them up to date
    // for the view just shown.
    line->SetVisible(false);
  }
  // Starting values only: SetView points the legend and the grid at the chart of the view it
  // shows.
  ChartLegend->SetChart(MasterChart);
  SeriesDataGrid->SetChart(MasterChart);
  CreateChartViews();
  CreateMetricsPanel();
  CreateGrid();

  ChartPopup = new TPopupMenu(this);
  ChartPopup->SetName(QStringLiteral("ChartPopup"));
  // A null parent puts the item at the top level of the popup, and a null click makes a plain
  // heading for a submenu.
  auto item = [this](TMenuItem* parent, const char* name, const QString& caption, std::function<void()> click) {
    auto* made = new TMenuItem(this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(caption);
    // The handler keeps its own copy of click, because the argument is gone by the time a user
    // picks the item.
    if (click) made->OnClick = [click](TObject*) { click(); };
    (parent ? parent : ChartPopup->Items())->Add(made);
    return made;
  };
  TMenuItem* viewMenu = item(nullptr, "View", QStringLiteral("View"), nullptr);
  MultiWarehousesMenu = item(viewMenu, "MultiWarehousesMenu", QStringLiteral("Multiple Warehouses"), [this] { SetView(0); });
  SingleWarehouseMenu = item(viewMenu, "SingleWarehouseMenu", QStringLiteral("Single Warehouse"), [this] { SetView(1); });
  InventoryFlowMenu = item(viewMenu, "InventoryFlowMenu", QStringLiteral("Inventory Flow"), [this] { SetView(2); });
  TMenuItem* dataTypeMenu = item(nullptr, "DataTypeMenu", QStringLiteral("Data Type"), nullptr);
  // View is read when the item is clicked, not when the menu is built, so one pair of Quantity and
  // Value items serves the three views.
  auto setDataType = [this](uint8_t type) {
    if (View == 0) SetMultiWarehouseDataType(type);
    else if (View == 1) SetSingleWarehouseDataType(type);
    else SetInventoryFlowDataType(type);
  };
  InventoryQtyMenu = item(dataTypeMenu, "InventoryQtyMenu", QStringLiteral("Quantity"), [setDataType] { setDataType(0); });
  InventoryValueMenu = item(dataTypeMenu, "InventoryValueMenu", QStringLiteral("Value"), [setDataType] { setDataType(1); });
  // Goes straight to the multiple view's setter, as type 2 is offered only there; SetMenuState
  // hides the item in the other views.
  DemandCoverageMenu =
      item(dataTypeMenu, "DemandCoverageMenu", QStringLiteral("Demand Coverage"), [this] { SetMultiWarehouseDataType(2); });
  TotalInventoryMenu =
      item(nullptr, "TotalInventoryMenu", QStringLiteral("Total Inventory"), [this] { SetShowTotal(!ShowTotal); });
  TMenuItem* groupByMenu = item(nullptr, "GroupByMenu", QStringLiteral("Group by"), nullptr);
  groupByMenu->SetHint(QStringLiteral("Group By"));
  for (uint8_t mode = 0; mode < 4; ++mode) {
    // The mode is captured by value, so each item keeps its own number from 0 to 3 after the loop
    // has ended.
    GroupMenus[mode] = item(groupByMenu, (QByteArray(kGroupNames[mode]) + "Menu").constData(),
                            QString::fromLatin1(kGroupNames[mode]), [this, mode] { SetGroupMode(mode); });
    GroupMenus[mode]->SetHint(QStringLiteral("Group By ") + QString::fromLatin1(kGroupNames[mode]));
    GroupMenus[mode]->SetTag(mode);
  }
  RemoveMenu = item(nullptr, "RemoveMenu", QStringLiteral("Remove"), [this] { RemoveSeries(); });
  RemoveAllMenu = item(nullptr, "RemoveAllMenu", QStringLiteral("Remove All"), [this] { RemoveAllSeries(); });
  // This only gives the items their radio look. Which one is checked is worked out in SetMenuState
  // each time the popup opens.
  for (TMenuItem* radio : {MultiWarehousesMenu, SingleWarehouseMenu, InventoryFlowMenu, InventoryQtyMenu,
                           InventoryValueMenu, DemandCoverageMenu})
    radio->SetRadioItem(true);
  for (TMenuItem* radio : GroupMenus) radio->SetRadioItem(true);
  ChartPopup->OnPopup = [this](TObject*) { ChartPopupPopup(); };
  MasterChart->SetPopupMenu(ChartPopup);
  DetailChart->SetPopupMenu(ChartPopup);

  // The entries refer to controls by the component names given above, so renaming a control there
  // means changing its entry here as well.
  IniOut = applet_parts::MakeIniOut(this, "IniOut",
      {"LeftAppletToolPanel;Width;150;;;0;0", "MetricsAppletTool;Width;130;;;0;0",
       "MetricsAppletTool;Visible;True;;;0;0", "LegendAppletTool;Visible;True;;;0;0",
       "LegendAppletTool;Height;25;;;0;0", "SeriesDataAppletTool;Height;100;;;0;0",
       "SeriesDataAppletTool;Visible;False;;;0;0"});
}

// The order matters. m_closing is raised and the resize handlers are dropped first, so a late
// layout pass can't call into a half-destroyed window; then the chart views stop, the data sources
// detach, and the contained forms and option objects are released.
TOVInventoryProfileForm::~TOVInventoryProfileForm() {
  m_closing = true;
  LeftAppletToolPanel->OnResize = nullptr;
  PickerAppletHostPanel->OnResize = nullptr;
  DeactivateChartViews();
  for (TDataSource* source : {ItemDataSource, DataDataSource}) source->SetDataSet(nullptr);
  ItemSelector.Reset();
  ColorOptions.Reset();
  HorizonOptions.Reset();
  // AfterConstruction makes this form with a null owner, so no owner frees it and it has to be
  // deleted here.
  delete HintForm;
}

// The second stage of construction. Its steps depend on each other: Options must exist before
// LoadClassContext fills it, the data module before the options and SetView use it, and the
// horizon before a grouping can be chosen from it.
void TOVInventoryProfileForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  // While this is set, SetView and the data type, total and coverage setters skip their "nothing
  // changed" exit. Without it, a value equal to the field's starting value would never reach the
  // series, menus and axes.
  Constructing = true;
  Options = std::make_unique<TOVInventoryProfileOptions>();
  ContextCompare = std::make_unique<TOVContextCompare>();
  for (const char* key : kContextKeys) ContextCompare->Keys << QString::fromLatin1(key);
  BusyStarted = false;
  DrillImage = 0;
  TTraceScope trace(*this, "Create");
  // When the user may not see standardCost, money values are withheld: LoadOptions turns a stored
  // value mode into quantity, and SetMenuState disables the Value item.
  ValueDenied = GetFieldAccess(kWarehouseItemClassId, QStringLiteral("standardCost")) == 3;
  // Zeroed so that SetHorizon sees a difference from the real dates and passes them on to the
  // views.
  HorizonStart = HorizonEnd = 0;

  // The horizon options object joins the applet.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->IsVerbAvailable(HorizonServiceVerbGUID, GetDocumentForm().get()))
    browser->ExecuteVerb(HorizonServiceVerbGUID, QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  // Has to follow the verb above, because the interface is asked of the same controller that the
  // verb was given to join.
  HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
  SetHorizon();
  RegisterColors();

  // Comes before LoadClassContext because LoadOptions passes the include flags on only if the data
  // module exists, and SetView uses it without a check.
  CreateDataModule();
  LoadClassContext();
  // Needs the constructor's group menus, whose captions and hints it copies to the toolbar
  // entries.
  CreateToolbar();
  SetReadOnlyApplet(true);
  if (!HasCreationFlag(kVirtualMasterFlag)) ShowItemSelector();
  // Zero makes UserPreferencesChange hand over the user's precision: with a DisplayPrecision of 2
  // it differs from 0, so RoundingDecimals becomes 2. A precision of 0 needs no step, since
  // RoundingDecimals starts at 0.
  LastPrecision = 0;
  UserPreferencesChange();
  SetView(0);
  MarkViewsForRefresh();
  HintForm = new TOVHintPieChartForm(nullptr);
  // The first grouping is picked from the length of the horizon rather than fixed to days, which
  // is why it must wait until SetHorizon has run.
  SetGroupMode(uint8_t(BestGroupMode(HorizonStart, HorizonEnd)));
  RegroupAfterLoad = false;
  Constructing = false;
}

namespace inventory_profile_form {

// One row describes one series definition. ShowSeries finds definitions by the name given here, so
// a name changed in a table must also change in the setters, including its case: the flow view has
// "quantity" where the others have "Quantity".
struct TSeriesSpec {
  const char* name;
  TOVSeriesMode mode;
  TOVSeriesClass seriesClass;
  const char* yField;
  const char* title;  // empty: the warehouse item's code
  bool visible;
  // Lets the series treat -1 as infinite. It is set for the demand coverage rows alone; elsewhere
  // -1 stays an ordinary number.
  bool infinite;
  TVertAxis axis;
};
// clang-format off
constexpr TSeriesSpec kMultipleSeries[] = {
    {"TotalQuantity", ovsmFunction, ovscBar, "quantity", "Total Quantity", true, false, aLeftAxis},
    {"TotalValue", ovsmFunction, ovscBar, "quantityValue", "Total Value", false, false, aLeftAxis},
    {"Quantity", ovsmMultiple, ovscLine, "quantity", "", true, false, aLeftAxis},
    {"Value", ovsmMultiple, ovscLine, "quantityValue", "", false, false, aLeftAxis},
    {"DemandCoverage", ovsmMultiple, ovscLine, "demandCoverage", "", false, true, aLeftAxis}};
// Quantity rows and their money twins share titles such as "Cumulative ATP".
// UpdateSingleWarehouseSeries shows one half at a time, so the legend doesn't carry both. Demand
// coverage has the right axis to itself, as its scale is unrelated to quantities or money.
constexpr TSeriesSpec kSingleSeries[] = {
    {"Quantity", ovsmSingle, ovscBar, "quantity", "Inventory Quantity", true, false, aLeftAxis},
    {"ATP", ovsmSingle, ovscLine, "atp", "Cumulative ATP", true, false, aLeftAxis},
    {"SafetyStock", ovsmSingle, ovscLine, "safetyStock", "Safety Stock", true, false, aLeftAxis},
    {"maxLevel", ovsmSingle, ovscLine, "maxLevel", "Max Level", true, false, aLeftAxis},
    {"Value", ovsmSingle, ovscBar, "quantityValue", "Inventory Value", true, false, aLeftAxis},
    {"ATPValue", ovsmSingle, ovscLine, "ATPValue", "Cumulative ATP", true, false, aLeftAxis},
    {"SafetyStockValue", ovsmSingle, ovscLine, "safetyStockValue", "Safety Stock", true, false, aLeftAxis},
    {"maxLevelValue", ovsmSingle, ovscLine, "maxLevelValue", "Max Level", true, false, aLeftAxis},
    {"DemandCoverage", ovsmSingle, ovscLine, "demandCoverage", "Demand Coverage", true, true, aRightAxis}};
// The first three rows belong to data type 0 and the last three to type 1, and
// SetInventoryFlowDataType swaps them as a group. The starting visibility matches type 0.
constexpr TSeriesSpec kFlowSeries[] = {
    {"supplyQuantity", ovsmSingle, ovscBar, "totalSupply", "Supply Quantity", true, false, aLeftAxis},
    {"demandQuantity", ovsmSingle, ovscBar, "totalDemand", "Demand Quantity", true, false, aLeftAxis},
    {"quantity", ovsmSingle, ovscLine, "quantity", "Inventory Quantity", true, false, aLeftAxis},
    {"supplyValue", ovsmSingle, ovscBar, "totalSupplyValue", "Supply Value", false, false, aLeftAxis},
    {"demandValue", ovsmSingle, ovscBar, "totalDemandValue", "Demand Value", false, false, aLeftAxis},
    {"value", ovsmSingle, ovscLine, "quantityValue", "Inventory Value", false, false, aLeftAxis}};
struct TMetricSpec {
  const char* name;
  TOVMetricFunction function;
  const char* field;
  bool infinite;  // -1 counts as infinite in the multiple view
};
// The metric names are also their captions. The last row counts periods through startDate, and
// which periods count is decided by UnderMinCanCalcMetric.
constexpr TMetricSpec kMetrics[] = {
    {"MinInventory", ovmfMin, "quantity", false},          {"MaxInventory", ovmfMax, "quantity", false},
    {"AverageInventory", ovmfAverage, "quantity", false},  {"MinDemandCoverage", ovmfMin, "demandCoverage", true},
    {"MaxDemandCoverage", ovmfMax, "demandCoverage", true}, {"AverageDemandCoverage", ovmfAverage, "demandCoverage", true},
    {"PeriodsUnderMinLevel", ovmfCount, "startDate", false}};
// clang-format on

}  // namespace inventory_profile_form

void TOVInventoryProfileForm::CreateChartViews() {
  // The tables hold 5, 9 and 6 series, and arrays of different length are different types, so the
  // lambda takes them as a generic parameter.
  auto make = [this](const char* name, TOVChart* chart, const auto& specs, bool multiple) {
    auto* view = MakeComponent<TOVChartView>(*this, QString::fromLatin1(name));
    view->SetChart(chart);
    view->SetSeriesDatasource(ItemDataSource);
    view->SetSeriesDataDatasource(DataDataSource);
    // Item rows and dated rows are matched on the same "id" field: one series per item row, drawn
    // from the dated rows that carry its id.
    view->DataIdField = view->SeriesIdField = QStringLiteral("id");
    view->SetUseHorizon(true);
    view->SetAutomaticHorizon(false);
    view->SetGroupMode(ovgrOneDay);
    view->SetShowStartOfGroup(false);
    view->UpdateOnSelection = true;
    view->CalcMetricsWithSelection = true;
    // Metrics start off in each view. SetView turns them on for the view it shows and off for the
    // one it leaves, so a view in the background doesn't work them out.
    view->EnableMetrics = false;
    for (const TSeriesSpec& spec : specs) {
      TOVSeriesDefinition* definition = view->SeriesDefinitions()->Add();
      definition->SetName(QString::fromLatin1(spec.name));
      definition->SetSeriesClass(spec.seriesClass);
      definition->SeriesMode = spec.mode;
      definition->FunctionType = ovsctSum;
      definition->XField = QStringLiteral("startDate");
      definition->YField = QString::fromLatin1(spec.yField);
      definition->AllowNullValues = false;
      definition->VerticalAxis = spec.axis;
      definition->AllowInfinite = spec.infinite;
      // The value that stands for unlimited coverage. It has an effect only where AllowInfinite is
      // true.
      definition->Infinite = -1;
      // A multiple definition yields one series per item, so title and colour must come from the
      // item: the title from its code, the colour from its id. The other modes yield one series
      // and take the fixed title.
      if (spec.mode == ovsmMultiple) {
        definition->GetTitleMethod = ovnmTitleField;
        definition->TitleField = QStringLiteral("code");
        definition->GetColorMethod = ovcmGenerateWithIdField;
      } else {
        definition->Title = QString::fromLatin1(spec.title);
      }
      // Leaves out a total that starts hidden. TotalValue is a function and not visible, so it
      // gets false; TotalQuantity is visible and gets true; a series that isn't a function is
      // listed whatever its visibility.
      definition->ShowInLegend = !(spec.mode == ovsmFunction && !spec.visible);
      // A total adds up several items and so has no single item id. Since a selection on the
      // master chart is turned into SelectedItemId, totals must not be selectable.
      definition->CanSelect = spec.mode != ovsmFunction;
      definition->SetVisible(spec.visible);
    }
    for (const TMetricSpec& spec : kMetrics) {
      TOVMetric* metric = view->Metrics()->Add();
      metric->Name = metric->Caption = QString::fromLatin1(spec.name);
      metric->MetricFunction = spec.function;
      metric->DataField = QString::fromLatin1(spec.field);
      metric->MetricScope = multiple ? ovmsMultiple : ovmsSingle;
      // Infinite coverage is recognised only in the multiple view. For the two detail views this
      // is false even for the demand coverage metrics.
      metric->AllowInfinite = multiple && spec.infinite;
      metric->InfiniteValue = -1;
      // Only the counting metric needs a filter; the minimum, maximum and average metrics take the
      // rows as they come.
      if (spec.function == ovmfCount) metric->OnCanCalc = [this](TOVChartView*, TOVMetric*, bool& can) {
        UnderMinCanCalcMetric(can);
      };
    }
    view->OnAfterUpdate = [this](TOVChartView*) { ChartViewAfterUpdate(); };
    view->OnMetricUpdated = [this](TOVChartView*) { ChartViewMetricUpdated(); };
    view->OnStartCalculation = [this](TOVChartView*, TOVViewCalculations c) { ChartViewStartCalculation(c); };
    view->OnEndCalculation = [this](TOVChartView*, TOVViewCalculations c) { ChartViewEndCalculation(c); };
    view->OnCalculationProgress = [this](TOVChartView*, const QString& caption, int percent, TOVViewCalculations c) {
      ChartViewCalculationProgress(caption, percent, c);
    };
    return view;
  };
  MultiWarehouseChartView = make("MultiWarehouseChartView", MasterChart, kMultipleSeries, true);
  SingleWarehouseChartView = make("SingleWarehouseChartView", DetailChart, kSingleSeries, false);
  InventoryFlowChartView = make("InventoryFlowChartView", DetailChart, kFlowSeries, false);
}

void TOVInventoryProfileForm::CreateMetricsPanel() {
  auto box = [this](const char* name, const char* caption, int top, int height) {
    auto* group = MakeControl<TGroupBox>(this, MetricsAppletTool, QString::fromLatin1(name), 4, top, 120, height);
    group->SetCaption(QString::fromLatin1(caption));
    return group;
  };
  // Puts a caption with a read-only box 16 pixels below it. With a top of 18 the box covers 34 to
  // 54, so the next pair can start at 55, which is the spacing used below.
  auto edit = [this](QWidget* parent, const char* name, const char* caption, int top, int width = 112) {
    auto* label =
        MakeControl<TLabel>(this, parent, QString::fromLatin1(name) + QStringLiteral("Label"), 6, top, width, 16);
    label->SetCaption(QString::fromLatin1(caption));
    auto* made = MakeControl<TEdit>(this, parent, QString::fromLatin1(name), 6, top + 16, 106, 20);
    made->SetReadOnly(true);
    made->SetColor(RGB(230, 230, 230));
    return made;
  };
  TGroupBox* inventory = box("InventoryGroupBox", "Inventory", 4, 130);
  MinimumInventoryEdit = edit(inventory, "MinimumInventoryEdit", "Minimum:", 18);
  AverageInventoryEdit = edit(inventory, "AverageInventoryEdit", "Average:", 55);
  MaximumInventoryEdit = edit(inventory, "MaximumInventoryEdit", "Maximum:", 92);
  TGroupBox* coverage = box("DemandCoverageGroupBox", "Demand Coverage", 138, 130);
  MinimumDaysOfDemandEdit = edit(coverage, "MinimumDaysOfDemandEdit", "Minimum:", 18);
  AverageDaysOfDemandEdit = edit(coverage, "AverageDaysOfDemandEdit", "Average:", 55);
  MaximumDaysOfDemandEdit = edit(coverage, "MaximumDaysOfDemandEdit", "Maximum:", 92);
  TGroupBox* control = box("StockControlGroupBox", "Stock Control", 272, 75);
  NumberTimesUnderMinLevelEdit =
      edit(control, "NumberTimesUnderMinLevelEdit", "Number of Periods Under Minimum Level:", 18);
  // Sits just under the Stock Control box, which ends at 272 + 75 = 347. These two figures
  // describe one series, so they have a panel of their own instead of a place in the boxes above.
  SelectedSeriesPanel = MakeControl<TPanel>(this, MetricsAppletTool, QStringLiteral("SelectedSeriesPanel"), 4, 351, 120, 80);
  SelectedSeriesPanel->SetBevelOuter(bvNone);
  MaximumLevelEdit = edit(SelectedSeriesPanel, "MaximumLevelEdit", "Maximum Level:", 2);
  OnHandQtyEdit = edit(SelectedSeriesPanel, "OnHandQtyEdit", "On Hand Quantity:", 40);
}

void TOVInventoryProfileForm::CreateGrid() {
  SeriesDataGrid->SetReadOnly(true);
  for (const auto& [field, width] : kGridColumns) {
    TColumn* column = SeriesDataGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->SetWidth(width);
  }
  // Marks the column list as set by hand, so the grid keeps these columns instead of generating
  // one per dataset field.
  SeriesDataGrid->Columns().SetState(csCustomized);
  auto* sorter = new TOVMemoryDatasetSorter(this);
  sorter->SetName(QStringLiteral("MemoryDatasetSorter"));
  SeriesDataGrid->SetSortHandler(sorter);
  // Moving to another row changes what the window offers as its context, so the context is
  // refreshed with each move.
  SeriesDataGrid->OnRecordChange = [this](TObject*) { RefreshContext(); };

  // Lets the navigator step through periods below safety stock. The comparison is strict: a
  // quantity of 40 against a safety stock of 50 matches, 50 against 50 doesn't.
  TOVDBNavigatorRule* rule = DBNavigator->Rules().Add();
  rule->SetName(QStringLiteral("UnderSafetyStock"));
  rule->SetCaption(QStringLiteral("Under Safety Stock"));
  rule->SetField(QStringLiteral("quantity"));
  rule->SetCondition(ovccLT);
  rule->SetValueField(QStringLiteral("safetyStock"));
  rule->SetEnabled(true);
  DBNavigator->SetShowRules(true);
  // Replaces the button set chosen in the constructor, adding Refresh.
  DBNavigator->SetVisible({nbFirst, nbPrior, nbNext, nbLast, nbRefresh});
  // When the navigator lands on a row that meets the rule, the matching point is looked up in the
  // chart too, so grid and graph stay together.
  DBNavigator->OnNewRuleRecord = [this](TObject*) { SeriesDataGrid->FindInGraph(); };

  ColumnChooserDialog = new TOVColumnChooserDialog(this);
  ColumnChooserDialog->SetName(QStringLiteral("ColumnChooserDialog"));
  inventory_applets::SetUpColumnChooser(*ColumnChooserDialog, SeriesDataGrid,
                                        {kViewNames[0], kViewNames[1], kViewNames[2]});
  ColumnChooserButton->OnClick = [this](TObject*) { ColumnChooserDialog->Execute(View); };
}

// The data module knows nothing of this window; it reports through the handlers set here, which
// forward to the window's service and progress methods. The datasets are attached last, when the
// handlers are in place.
void TOVInventoryProfileForm::CreateDataModule() {
  DataModule = TDataModule::Create<TOVInventoryProfileDatamodule>(this);
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  DataModule->Document = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr;
  DataModule->OnStartService = [this](IOVDBService* service, int32_t jobID, const TOVDBServiceCallback& done) {
    StartDBService(service, jobID, done);
  };
  DataModule->OnBeforeServiceStart = [this](IOVDBService* service, int32_t jobID) { ServiceStarting(service, jobID); };
  DataModule->OnAfterServiceFinished = [this](IOVDBService* service, int32_t jobID, int32_t status, bool last) {
    ServiceFinished(service, jobID, status, last);
  };
  DataModule->OnStartLoading = [this] { StartLoading(); };
  DataModule->OnLoadingProgress = [this](int32_t percent, const QString& text) { LoadingProgress(percent, text); };
  DataModule->OnEndLoading = [this] { EndLoading(); };
  ItemDataSource->SetDataSet(DataModule->ItemDataset);
  DataDataSource->SetDataSet(DataModule->DataDataset);
}

void TOVInventoryProfileForm::CreateToolbar() {
  auto toggle = [this](const char* bitmap, int32_t hint, bool down) {
    return applet_parts::AddToolbarToggle(*this, bitmap, Message(hint), down);
  };
  SelectorButton = toggle("COVBMP_CMN_TREE_VIEW", SShowItemSelector, true);
  // The button starts pressed if its panel is shown. isHidden reports the panel's own setting,
  // whereas isVisible would be false for a panel whose window isn't on screen yet.
  LegendButton = toggle("COVBMP_CMN_LEGEND", SShowLegend, !LegendAppletTool->isHidden());
  MetricsButton = toggle("COVBMP_CMN_METRICS", SShowIndicators, !MetricsAppletTool->isHidden());
  StartToolbarButtonGroup(false);
  MultiButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_LINESERIES_GRAPH")), Message(SShowMultipleSites), 4);
  SingleButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_BARSERIES_GRAPH")), Message(SShowOneWarehouse), 4);
  FlowButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_SIDE_BAR_GRAPH")), Message(SShowInventoryFlow), 4);
  EndToolbarButtonGroup();
  SetToolbarButton(MultiButton, true, true, true);
  SetToolbarButton(SingleButton, true, false, false);
  SetToolbarButton(FlowButton, true, false, false);
  SeriesDataButton = toggle("COVBMP_CMN_SERIES_DATA", SDisplayChartData, !SeriesDataAppletTool->isHidden());
  const QString groupBy = QStringLiteral("Group By");
  GroupCycleButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_GROUP_DAY")), groupBy, 5);
  GroupMenuButton = AddToolbarButton(OleVariant(), groupBy, 5);
  StartToolbarButtonGroup(false);
  // The cookies are stored by mode, so ToolbarButtonClick and SetButtonState can use the index as
  // the group mode.
  for (int mode = 0; mode < 4; ++mode)
    GroupEntries[mode] =
        AddToolbarButtonMenu(GroupMenuButton, GroupMenus[mode]->Caption(), GroupMenus[mode]->Hint(), QString(), false);
  EndToolbarButtonGroup();
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), Message(SOptions), 6);
  // Corrects the starting states set above; in particular the two detail buttons become disabled
  // while no series is selected.
  SetButtonState();
  LoadSpeedButtonGlyph(ColumnChooserButton, QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR"));
}

// The end date that reload requests use: the horizon end rounded up to whole days, or the plain
// end when no international service is available.
TDateTime TOVInventoryProfileForm::HorizonEndDay() {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->RoundUpToWholeDays(HorizonStart, HorizonEnd) : HorizonEnd;
}

// Gives an empty string without the service, so captions and hints come out blank rather than
// failing.
QString TOVInventoryProfileForm::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Chart views go off first and the data sources detach next, because both still point at datasets
// that belong to the data module freed here.
void TOVInventoryProfileForm::BeforeClose() {
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  DeactivateChartViews();
  if (DataModule) {
    ItemDataSource->SetDataSet(nullptr);
    DataDataSource->SetDataSet(nullptr);
    DataModule->Free();
    // Cleared because TransactionRefreshed and UserPreferencesChange can still be called
    // afterwards and test this pointer before they use it.
    DataModule = nullptr;
  }
}

void TOVInventoryProfileForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  if (IsClosing) return;
  // The picker holds the live value, so it is asked before writing. Without a picker the last
  // known value is written back.
  if (ItemSelector) SelectedView = ItemSelector->Get_SelectedView();
  WritePersistentProperty(kSelectedView, OleVariant(SelectedView));
}

void TOVInventoryProfileForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  applet_parts::AddRequiredClasses(list, {"BOWarehouseItemFamily", "BOSite", "BOWarehouse", "BOProject",
                                          "BOProjectWarehouseSKUItem"});
}

void TOVInventoryProfileForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("Available Inventory Metrics"), false);
}

void TOVInventoryProfileForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << HorizonOptionsPageVerbGUID << HorizonServiceVerbGUID << ColorOptionsPageVerbGUID << ColorServiceVerbGUID
       << ItemPickerVerbGUID;
}

// Each item key, and the constraint key after them, begins an image of its own, so they are not
// combined into one image that would need them together.
void TOVInventoryProfileForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  auto image = [&](const char* key, const char* className, int32_t caption) {
    list.StartNewImage();
    list.Add(QString::fromLatin1(key), 0);
    list.AddEx(OleVariant(QString::fromLatin1(className)), QString(), caption, 5, true, false);
  };
  for (const TItemKey& key : kItemKeys) image(key.key, key.className, SWarehouseItemImage);
  image("BOConstraint.Id", "BOConstraint", SConstraintImage);
}

TWinControl* TOVInventoryProfileForm::GetContainedFormWinControlByGUID(const QString& guid) {
  // Compared without regard to case, since the same GUID may be written in upper or lower case.
  // The picker is placed in the left panel, and other forms go where the base class puts them.
  if (guid.compare(ItemPickerVerbGUID, Qt::CaseInsensitive) == 0) return PickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// The picker is created on the first call and kept for later ones. If it can't be had,
// ItemSelector stays null and the left panel is hidden instead of standing empty.
void TOVInventoryProfileForm::ShowItemSelector() {
  TTraceScope trace(*this, "ShowItemSelector");
  if (!ItemSelector) {
    ComPtr<IUnknown> unknown = applet_parts::ExecuteVerbInForm(*this, ItemPickerVerbGUID);
    ItemSelector = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
    if (ItemSelector) {
      SelectedView = ReadPersistentPropertyWithDefault(kSelectedView, OleVariant(0)).ToInteger();
      ItemSelector->Set_MultiSelect(0);
      ItemSelector->Set_DragEnabled(OleTrue);
      ItemSelector->Set_SelectorFlag(OleTrue);
      ItemSelector->Set_SelectedView(SelectedView);
    }
  }
  LeftAppletToolPanel->SetVisible(ItemSelector != nullptr);
  ResizeAllContainedForms();
}

// ---- options and what is kept

void TOVInventoryProfileForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  LoadOptions();
}

void TOVInventoryProfileForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  SaveOptions();
}

// Reads the stored values into Options, then pushes them through the setters so that series, axes
// and grid columns follow. Also restores the horizon, the column choice and the look of the
// charts.
void TOVInventoryProfileForm::LoadOptions() {
  TTraceScope trace(*this, "LoadOptions");
  auto read = [this](const QString& name, const OleVariant& fallback) {
    return ReadPersistentPropertyWithDefault(name, fallback);
  };
  Options->AutomaticHorizon = read(kAutomaticHorizon, OleVariant(false)).ToBool();
  for (const auto& option : DataTypeOptions) {
    uint8_t type = uint8_t(read(QString::fromLatin1(option.property), OleVariant(0)).ToInteger());
    // A user without access to costs may still have type 1 stored from before, so it falls back to
    // quantity. Type 2, demand coverage, shows no money and passes unchanged.
    if (type == 1 && ValueDenied) type = 0;
    (*Options).*option.field = type;
  }
  for (const auto& option : BoolOptions)
    (*Options).*option.field = read(QString::fromLatin1(option.property), OleVariant(false)).ToBool();
  Options->ConstraintType = uint8_t(read(kConstraintType, OleVariant(0)).ToInteger());
  SetAutomaticHorizon(Options->AutomaticHorizon);
  SetShowTotal(Options->ShowTotal);
  SetShowDemandCoverage(Options->ShowDemandCoverage);
  // Settles the totals as well. With total on and a stored type of 1, SetShowTotal above still
  // judged by the previous type; this call now hides TotalQuantity and shows TotalValue.
  SetMultiWarehouseDataType(Options->MultiDataType);
  SetSingleWarehouseDataType(Options->SingleDataType);
  SetInventoryFlowDataType(Options->FlowDataType);
  LastConstraintType = Options->ConstraintType;
  // The saved include settings reach the data module at once.
  if (DataModule) {
    DataModule->IncludeWip = Options->IncludeWip;
    DataModule->IncludeInTransit = Options->IncludeInTransit;
  }
  if (HorizonOptions)
    if (ComPtr<IOVOptions> options = HorizonOptions.Query<IOVOptions>()) options->LoadFromRegistry();
  // Runs after the horizon options have read their registry values, so the loaded dates are the
  // ones copied to the views.
  SetHorizon();
  ColumnChooserDialog->SetRegistryRoot(HKEY_CURRENT_USER);
  ColumnChooserDialog->SetRegistryKey(GetHistoryRegistryKey());
  ColumnChooserDialog->LoadFromRegistry();
  for (TOVChart* chart : {MasterChart, DetailChart}) {
    chart->SetRegistryPath(GetHistoryRegistryKey());
    chart->SetRegistryKey(QStringLiteral("Chart"));
    chart->LoadChartLook();
  }
}

// Menus and toolbar change the window's own fields and not Options, so the live values are copied
// back before writing. Otherwise changes made outside the dialog would be lost.
void TOVInventoryProfileForm::SaveOptions() {
  TTraceScope trace(*this, "SaveOptions");
  Options->MultiDataType = MultiDataType;
  Options->SingleDataType = SingleDataType;
  Options->FlowDataType = FlowDataType;
  Options->ShowTotal = ShowTotal;
  Options->ShowDemandCoverage = ShowDemandCoverage;
  Options->AutomaticHorizon = GetAutomaticHorizon();
  WritePersistentProperty(kAutomaticHorizon, OleVariant(Options->AutomaticHorizon));
  for (const auto& option : DataTypeOptions)
    WritePersistentProperty(QString::fromLatin1(option.property), OleVariant(int32_t((*Options).*option.field)));
  for (const auto& option : BoolOptions)
    WritePersistentProperty(QString::fromLatin1(option.property), OleVariant((*Options).*option.field));
  WritePersistentProperty(kConstraintType, OleVariant(int32_t(Options->ConstraintType)));
  // The horizon and colour objects keep their settings themselves. Either may be absent, or may
  // not offer IOVOptions, and is then skipped.
  for (ComPtr<IUnknown> aggregated : {ComPtr<IUnknown>(HorizonOptions), ComPtr<IUnknown>(ColorOptions)})
    if (aggregated)
      if (ComPtr<IOVOptions> options = aggregated.Query<IOVOptions>()) options->SaveToRegistry();
  ColumnChooserDialog->SaveToRegistry();
  // LoadOptions gives both charts the same registry path and key, so one stored look serves the
  // two.
  MasterChart->SaveChartLook();
}

void TOVInventoryProfileForm::SetHorizon() {
  TTraceScope trace(*this, "SetHorizon");
  if (!HorizonOptions) return;
  const TDateTime start = HorizonOptions->Get_StartDate(), end = HorizonOptions->Get_EndDate();
  // Unchanged dates leave the views untouched. ApplyOptions relies on the fields changing only for
  // a real difference when it decides whether to reload.
  if (start == HorizonStart && end == HorizonEnd) return;
  HorizonStart = start;
  HorizonEnd = end;
  for (TOVChartView* view : {MultiWarehouseChartView, SingleWarehouseChartView, InventoryFlowChartView}) {
    view->SetHorizonStartDate(start);
    // TDateTime counts in days, so this is one day earlier: an end of 31 January makes 30 January
    // the last day charted. HorizonEnd itself keeps the full value for requests.
    view->SetHorizonEndDate(end - 1);
  }
}

void TOVInventoryProfileForm::ShowOptionDialog() {
  TTraceScope trace(*this, "ShowOptionDialog");
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString caption =
      intl ? intl->FmtMsg(SOptionsCaption, VarArrayOf({OleVariant(Message(SInventoryProfile))})) : QString();
  // Remembers the type from before the dialog, so ApplyOptions can tell whether the user changed
  // it and a reload is needed.
  LastConstraintType = Options->ConstraintType;
  // The dialog edits Options, so the live settings are copied in first; otherwise it would open
  // with what was last loaded or accepted.
  Options->ShowTotal = ShowTotal;
  Options->ShowDemandCoverage = ShowDemandCoverage;
  Options->SingleDataType = SingleDataType;
  Options->MultiDataType = MultiDataType;
  Options->FlowDataType = FlowDataType;
  Options->AutomaticHorizon = GetAutomaticHorizon();
  Options->ValueDenied = ValueDenied;
  applet_parts::ShowModalDialog<TOVInventoryProfileOptionForm>(*this, caption, Options.get());
  if (Options->Accepted) UserPreferencesChange();
}

// Handles two kinds of change: a new display precision, and options accepted in the dialog. Axis
// and metrics are refreshed in either case.
void TOVInventoryProfileForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (DataModule && DisplayPrecision != LastPrecision) {
    DataModule->RoundingDecimals = DisplayPrecision;
    // The rows are requested again after RoundingDecimals is set, so that they are loaded with the
    // new precision.
    DataModule->ReloadItems(Options->ConstraintType, HorizonStart, HorizonEndDay());
    LastPrecision = DisplayPrecision;
  }
  if (Options && Options->Accepted) {
    // Cleared before applying, so a further call to this method doesn't apply the same options
    // twice.
    Options->Accepted = false;
    ApplyOptions();
  }
  UpdateAxis();
  RefreshMetrics();
}

// Applies the accepted options with the least work that will do: new requests for a changed
// horizon or constraint type, a recalculation for changed include flags, and otherwise a redraw.
void TOVInventoryProfileForm::ApplyOptions() {
  // The old dates, kept because SetHorizon below overwrites the fields and both later tests need
  // the comparison.
  const TDateTime start = HorizonStart, end = HorizonEnd;
  SetMultiWarehouseDataType(Options->MultiDataType);
  SetSingleWarehouseDataType(Options->SingleDataType);
  SetInventoryFlowDataType(Options->FlowDataType);
  SetShowTotal(Options->ShowTotal);
  SetShowDemandCoverage(Options->ShowDemandCoverage);
  SetAutomaticHorizon(Options->AutomaticHorizon);
  // Called directly because SetSingleWarehouseDataType returns at once when the type is unchanged,
  // though the ATP, safety stock or max level choices may well have changed.
  UpdateSingleWarehouseSeries();
  const bool wip = DataModule->IncludeWip, inTransit = DataModule->IncludeInTransit;
  // The new flags are in place before either branch below, so reloaded and recalculated quantities
  // both use them.
  DataModule->IncludeWip = Options->IncludeWip;
  DataModule->IncludeInTransit = Options->IncludeInTransit;
  SetHorizon();
  if (start != HorizonStart || end != HorizonEnd || Options->ConstraintType != LastConstraintType) {
    // The horizon may have a different length now, so the best grouping has to be chosen again
    // once the new rows are in.
    RegroupAfterLoad = true;
    DataModule->ReloadItems(Options->ConstraintType, HorizonStart, HorizonEndDay());
  } else if (wip != DataModule->IncludeWip || inTransit != DataModule->IncludeInTransit) {
    // The supply and demand figures are already there, and only what counts towards the displayed
    // quantity differs, so no new request is made.
    DataModule->RecalculateQuantities();
  }
  ApplyColors();
  MarkViewsForRefresh();
  RefreshAll();
  LastConstraintType = Options->ConstraintType;
  // In a drilled-down window, passes true while the horizon is unchanged and false once the user
  // has picked different dates here.
  if (DrillImage != 0) SetMasterOptionsSynchronization(start == HorizonStart && end == HorizonEnd);
}

void TOVInventoryProfileForm::TransactionRefreshed() {
  TTraceScope trace(*this, "TransactionRefreshed");
  TOVDataAppletForm::TransactionRefreshed();
  if (DataModule)
    DataModule->ReloadItems(Options->ConstraintType, HorizonStart, HorizonEndDay());
}

// ---- toolbar, menus and views

void TOVInventoryProfileForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie < 0) return;
  // Covers the four buttons that show or hide a panel, and returns true when the cookie was one of
  // them, so nothing further is tried.
  if (applet_parts::ToggleTools(*this, cookie, down, {{SelectorButton, LeftAppletToolPanel},
                                                      {MetricsButton, MetricsAppletTool},
                                                      {LegendButton, LegendAppletTool},
                                                      {SeriesDataButton, SeriesDataAppletTool}})) return;
  // A view button counts only when pressed. Its release, as when another button of the group goes
  // down, does nothing.
  if (cookie == MultiButton && down) SetView(0);
  else if (cookie == SingleButton && down) SetView(1);
  else if (cookie == FlowButton && down) SetView(2);
  else if (cookie == GroupCycleButton) NextGroupMode();
  else if (cookie == OptionsButton) ShowOptionDialog();
  else
    for (uint8_t mode = 0; mode < 4; ++mode)
      if (cookie == GroupEntries[mode]) SetGroupMode(mode);
}

// Brings the toolbar in line with the view, grouping, selection and panels. Methods that change
// one of these call it, rather than setting single buttons themselves.
void TOVInventoryProfileForm::SetButtonState() {
  TTraceScope trace(*this, "SetButtonState");
  // Until CreateToolbar has run there are no buttons to set, though setters such as SetGroupMode
  // may already call this.
  if (SelectorButton < 0) return;
  for (uint8_t mode = 0; mode < 4; ++mode) SetToolbarButtonDownState(GroupEntries[mode], GroupMode == mode);
  // The mode is capped at 3, the last of the four bitmaps, so a larger value can't read past the
  // table.
  SetToolbarButtonBitmap(GroupCycleButton, QString::fromLatin1(kGroupBitmaps[std::min<uint8_t>(GroupMode, 3)]));
  SetToolbarButtonDownState(MultiButton, View == 0);
  SetToolbarButtonDownState(SingleButton, View == 1);
  SetToolbarButtonDownState(FlowButton, View == 2);
  const bool detail = CanShowDetail();
  SetToolbarButtonEnabledState(SingleButton, detail);
  SetToolbarButtonEnabledState(FlowButton, detail);
  SetToolbarButtonDownState(SeriesDataButton, !SeriesDataAppletTool->isHidden());
  SetToolbarButtonDownState(MetricsButton, !MetricsAppletTool->isHidden());
  SetToolbarButtonDownState(LegendButton, !LegendAppletTool->isHidden());
  // A drilled-down window takes its item from elsewhere, so the picker button isn't offered.
  SetToolbarButtonVisibleState(SelectorButton, DrillImage == 0);
  SetToolbarButtonDownState(SelectorButton, !LeftAppletToolPanel->isHidden());
}

void TOVInventoryProfileForm::SetMenuState() {
  TTraceScope trace(*this, "SetMenuState");
  for (uint8_t mode = 0; mode < 4; ++mode) GroupMenus[mode]->SetChecked(GroupMode == mode);
  MultiWarehousesMenu->SetChecked(View == 0);
  SingleWarehouseMenu->SetChecked(View == 1);
  InventoryFlowMenu->SetChecked(View == 2);
  const uint8_t type = DataTypeOfView();
  InventoryQtyMenu->SetChecked(type == 0);
  InventoryValueMenu->SetChecked(type == 1);
  DemandCoverageMenu->SetChecked(View == 0 && type == 2);
  DemandCoverageMenu->SetVisible(View == 0);
  InventoryValueMenu->SetEnabled(!ValueDenied);
  TotalInventoryMenu->SetChecked(ShowTotal);
  TotalInventoryMenu->SetVisible(View == 0);
  // Demand coverage has no total series, so there would be nothing to switch. ShowTotal keeps its
  // value for when the user returns to quantity or value.
  TotalInventoryMenu->SetEnabled(MultiDataType != 2);
  SingleWarehouseMenu->SetEnabled(CanShowDetail());
  InventoryFlowMenu->SetEnabled(CanShowDetail());
}

void TOVInventoryProfileForm::ChartPopupPopup() {
  // Removing one series needs the multiple view, where items can be told apart, and neither
  // command is offered in a drilled-down window.
  RemoveMenu->SetEnabled(DrillImage == 0 && View == 0);
  RemoveAllMenu->SetEnabled(DrillImage == 0);
  SetMenuState();
}

// The three views remember their data types separately, so value mode in one leaves the others as
// they were.
uint8_t TOVInventoryProfileForm::DataTypeOfView() const {
  return View == 0 ? MultiDataType : View == 1 ? SingleDataType : FlowDataType;
}

// Runs from BeforeClose and again from the destructor; the second time the views are simply off
// already.
void TOVInventoryProfileForm::DeactivateChartViews() {
  // The series go before the charts and rows they stand on.
  for (TOVChartView* view : {MultiWarehouseChartView, SingleWarehouseChartView, InventoryFlowChartView})
    if (view) view->SetActive(false);
}

TOVChartView* TOVInventoryProfileForm::CurrentChartView() const {
  return View == 0 ? MultiWarehouseChartView : View == 1 ? SingleWarehouseChartView : InventoryFlowChartView;
}

bool TOVInventoryProfileForm::IsValueMode() const { return DataTypeOfView() == 1; }

// An unknown name is passed over silently, so a misspelt name shows up only as a series that never
// changes.
void TOVInventoryProfileForm::ShowSeries(TOVChartView* view, const char* name, bool visible) {
  if (TOVSeriesDefinition* definition = view->SeriesDefByName(QString::fromLatin1(name)))
    definition->SetVisible(visible);
}

// Shows the series of one type and hides the rest. With type 1 and ShowTotal on, Value and
// TotalValue are visible; with type 2, only DemandCoverage, whatever ShowTotal says.
void TOVInventoryProfileForm::SetMultiWarehouseDataType(uint8_t type) {
  if (!Constructing && type == MultiDataType) return;
  MultiDataType = type;
  // Hidden during the change, so that the view redraws once.
  const bool current = View == 0 && MultiWarehouseChartView->Active();
  if (current) MultiWarehouseChartView->SetActive(false);
  ShowSeries(MultiWarehouseChartView, "Quantity", type == 0);
  ShowSeries(MultiWarehouseChartView, "Value", type == 1);
  ShowSeries(MultiWarehouseChartView, "DemandCoverage", type == 2);
  ShowSeries(MultiWarehouseChartView, "TotalQuantity", type == 0 && ShowTotal);
  ShowSeries(MultiWarehouseChartView, "TotalValue", type == 1 && ShowTotal);
  if (current) MultiWarehouseChartView->SetActive(true);
  UpdateGridColumns();
  UpdateAxis();
}

void TOVInventoryProfileForm::SetShowTotal(bool flag) {
  if (!Constructing && flag == ShowTotal) return;
  ShowTotal = flag;
  ShowSeries(MultiWarehouseChartView, "TotalQuantity", MultiDataType == 0 && ShowTotal);
  ShowSeries(MultiWarehouseChartView, "TotalValue", MultiDataType == 1 && ShowTotal);
  UpdateAxis();
}

void TOVInventoryProfileForm::SetSingleWarehouseDataType(uint8_t type) {
  if (!Constructing && type == SingleDataType) return;
  SingleDataType = type;
  UpdateSingleWarehouseSeries();
  UpdateAxis();
  RefreshMetrics();
  UpdateGridColumns();
}

// The chosen type picks the quantity or the money half, and the options pick the lines within it.
// Type 0 with only ShowATP set gives Quantity and ATP. DemandCoverage is left alone, as
// SetShowDemandCoverage governs it for both types.
void TOVInventoryProfileForm::UpdateSingleWarehouseSeries() {
  const bool quantity = SingleDataType == 0, value = SingleDataType == 1;
  const TOVInventoryProfileOptions& o = *Options;
  ShowSeries(SingleWarehouseChartView, "Quantity", quantity);
  ShowSeries(SingleWarehouseChartView, "ATP", quantity && o.ShowATP);
  ShowSeries(SingleWarehouseChartView, "SafetyStock", quantity && o.ShowSafetyStock);
  ShowSeries(SingleWarehouseChartView, "maxLevel", quantity && o.ShowMaxLevel);
  ShowSeries(SingleWarehouseChartView, "Value", value);
  ShowSeries(SingleWarehouseChartView, "ATPValue", value && o.ShowATP);
  ShowSeries(SingleWarehouseChartView, "SafetyStockValue", value && o.ShowSafetyStock);
  ShowSeries(SingleWarehouseChartView, "maxLevelValue", value && o.ShowMaxLevel);
}

void TOVInventoryProfileForm::SetShowDemandCoverage(bool flag) {
  if (!Constructing && flag == ShowDemandCoverage) return;
  ShowDemandCoverage = flag;
  ShowSeries(SingleWarehouseChartView, "DemandCoverage", flag);
  UpdateAxis();
  UpdateGridColumns();
}

void TOVInventoryProfileForm::SetInventoryFlowDataType(uint8_t type) {
  if (!Constructing && type == FlowDataType) return;
  FlowDataType = type;
  for (const char* name : {"supplyQuantity", "demandQuantity", "quantity"})
    ShowSeries(InventoryFlowChartView, name, type == 0);
  for (const char* name : {"supplyValue", "demandValue", "value"}) ShowSeries(InventoryFlowChartView, name, type == 1);
  UpdateAxis();
  RefreshMetrics();
  UpdateGridColumns();
}

// The first view can answer for the three, because SetAutomaticHorizon sets them together. The
// window keeps no copy of this flag.
bool TOVInventoryProfileForm::GetAutomaticHorizon() const { return MultiWarehouseChartView->AutomaticHorizon(); }

void TOVInventoryProfileForm::SetAutomaticHorizon(bool flag) {
  if (flag == GetAutomaticHorizon()) return;
  for (TOVChartView* view : {MultiWarehouseChartView, SingleWarehouseChartView, InventoryFlowChartView})
    view->SetAutomaticHorizon(flag);
}

// From the multiple view a detail needs a selected series to show. Within the detail views it is
// always allowed, so the user can go between profile and flow.
bool TOVInventoryProfileForm::CanShowDetail() {
  return (View == 0 && MasterChart->HasSelectedSeries()) || View == 1 || View == 2;
}

void TOVInventoryProfileForm::MarkViewsForRefresh() {
  for (bool& refresh : NeedsRefresh) refresh = true;
}

// Makes another view current and brings data module, charts, legend, grid, metrics and toolbar
// along. Most helpers called here look at View, so it must change before they run.
void TOVInventoryProfileForm::SetView(uint8_t view) {
  if (!Constructing && view == View) return;
  // Must come before View changes, since CurrentChartView would otherwise return the new view and
  // the old one would keep computing its metrics.
  CurrentChartView()->EnableMetrics = false;
  View = view;
  CurrentChartView()->EnableMetrics = true;
  SeriesDataGrid->SetChartView(CurrentChartView());
  if (View == 1 || View == 2) {
    MasterChart->SelectionMultiple = false;
    // The item is set in the view and the dated rows are narrowed to it before the view is
    // activated, so the first drawing already shows the right item.
    CurrentChartView()->SetSelectedRecord(SelectedItemId);
    DataModule->SelectItem(SelectedItemId);
    DetailChart->Title().Text = QStringList{Message(View == 1 ? SDetailedProfile : SDetailedFlow)};
    TOVChartView* other = View == 1 ? InventoryFlowChartView : SingleWarehouseChartView;
    // Both detail views draw on DetailChart, so the other one has to release it before the current
    // one is switched on.
    other->SetActive(false);
    CurrentChartView()->SetActive(true);
    ChartLegend->SetSelection(false);
  } else {
    MasterChart->SelectionMultiple = true;
    ChartLegend->SetSelection(true);
    // Lifts the single-item restriction before the view is activated; otherwise the multiple view
    // would have dated rows for one item only.
    DataModule->SelectItem(COVAPIInvalidRecordID);
    MultiWarehouseChartView->SetActive(true);
  }
  ColumnChooserDialog->DBGridLinks().Get_DBGridLink(View)->SetActive(true);
  RefreshView();
  ChartLegend->SetChart(CurrentChartView()->Chart());
  SeriesDataGrid->SetChart(CurrentChartView()->Chart());
  RefreshMetrics();
  // The page is turned after the refresh, so the user doesn't see the previous contents of the
  // chart first.
  ChartPageControl->SetActivePage(View == 0 ? MultiWarehouseTabSheet : SingleWarehouseTabSheet);
  UpdateCaption();
  SetButtonState();
  UpdateAxis();
  UpdateGridColumns();
  UpdateSingleWarehouseSeries();
  UpdateTimeFences();
}

void TOVInventoryProfileForm::SetGroupMode(uint8_t mode) {
  GroupMode = mode;
  for (TOVChartView* view : {MultiWarehouseChartView, SingleWarehouseChartView, InventoryFlowChartView})
    view->SetGroupMode(TOVGroupMode(mode));
  // When grouping changes from a detail view, the multiple view is out of sight and is marked to
  // be refreshed on return.
  if (View != 0) NeedsRefresh[0] = true;
  SetButtonState();
}

// Steps day, week, month, year and back to day: 0, 1, 2, 3, 0.
void TOVInventoryProfileForm::NextGroupMode() { SetGroupMode(GroupMode >= 3 ? 0 : GroupMode + 1); }

void TOVInventoryProfileForm::MasterChartAfterSelectionChange() {
  TChartSeries* series = nullptr;
  int point = -1;
  MasterChart->GetLastSelection(series, point);
  if (series) {
    SelectedItemId = GetIdBySeries(series);
    // A detail view is marked out of date only if it last showed another item. If the flow view
    // already holds item 42 and 42 is selected again, it needs no refresh.
    for (uint8_t v : {uint8_t(1), uint8_t(2)})
      if ((v == 1 ? SingleWarehouseChartView : InventoryFlowChartView)->SelectedRecord() != SelectedItemId)
        NeedsRefresh[v] = true;
  } else {
    SelectedItemId = COVAPIInvalidRecordID;
  }
  SetMinMaxLevelVisibility();
  SetButtonState();
}

void TOVInventoryProfileForm::MasterChartDblClick() {
  // Several series can be selected in this view, but a detail shows one item, so the double click
  // works only when exactly one is selected.
  if (View == 0 && MasterChart->CountSelectedSeries() == 1) SetView(1);
}

// Asks the multiple view even while a detail is shown, because that is the view whose series stand
// for items. No series gives COVAPIInvalidRecordID.
int32_t TOVInventoryProfileForm::GetIdBySeries(TChartSeries* series) const {
  return series ? MultiWarehouseChartView->GetIdBySeries(series) : COVAPIInvalidRecordID;
}

TChartSeries* TOVInventoryProfileForm::GetSeriesById(int32_t id) const {
  return MultiWarehouseChartView->GetSeriesById(id);
}

// Restores a selection that had to wait until its series existed. It is tried once: the id is
// cleared even if no series was found, or if the multiple view is showing and no selection is
// made.
void TOVInventoryProfileForm::SelectPendingSeries() {
  if (View != 0 && PendingSelectionId != COVAPIInvalidRecordID)
    if (TChartSeries* series = GetSeriesById(PendingSelectionId)) MasterChart->AddSelection(series);
  PendingSelectionId = COVAPIInvalidRecordID;
}

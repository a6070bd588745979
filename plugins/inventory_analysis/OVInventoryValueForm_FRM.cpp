/*
 * Shows inventory value over time in three views held in View: 0 stacks the totals, 1 draws a line
 * per object, 2 shows one object in detail. Object ids come from a connected master or a drop and
 * become requests to the data module; when a service ends, the views are marked stale and the
 * current one is switched on again. View, GroupMode, the horizon dates and ViewNeedsRefresh are
 * shared by nearly every step. The toolbar, popup menu and charts all lead to SetView,
 * ChangeGroupMode, ApplyOptions or the remove methods. The constructor builds the controls first;
 * AfterConstruction then adds options, data module and toolbar before anything is loaded or shown.
 */
#include "plugins/inventory_analysis/OVInventoryValueForm_FRM.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <cmath>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "framework/OVContainerForm_FRM.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/inventory_analysis/OVInventoryAppletParts.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace inventory_value_form {

using ValueForm = TOVInventoryValueForm;

// A creation flag: when the form is created with it, AfterConstruction does not open the item
// selector. MasterConnectionClosing can still create the selector later.
const QString kValueVirtualMasterFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
const QString kValueSelectedView = QStringLiteral("SelectedView");
// The Windows virtual key code of the Delete key, compared in FormKeyDown.
constexpr uint16_t kValueDeleteKey = 46;
// Message ids, not texts. Message turns them into strings through the international service when a
// caption or hint is needed.
constexpr int32_t SInventoryValue = 13515, SValueShowItemSelector = 13517, SValueShowIndicators = 13518,
                  SValueShowLegend = 13519, SValueOptions = 13526, STotalValue = 13527, SIndividualValues = 13528,
                  SDetailedValue = 13541, SValueDisplayChartData = 13563, SValueOptionsCaption = 13564;

// The object keys accepted from a master or a drop, in the order they are
// checked, with the class each id must be of.
struct TObjectKey {
  const char* key;
  int32_t classId;
};
// Three places walk this table: HasAcceptedObject, KeyToClassId and the key list of
// ContextCompare. A row added here is therefore accepted from masters and drops and also counts
// when contexts are compared. No row may use class 0, which KeyToClassId returns for an unknown
// key.
constexpr TObjectKey kObjectKeys[] = {
    {"BOSite.Id", 40},          {"BOSiteGroup.Id", 41},          {"BOSKUItem.Id", 42},
    {"BOItemFamily.Id", 15},    {"BOWarehouseItemFamily.Id", 16}, {"BOWarehouseSKUItem.Id", 43},
    {"BOWarehouseItem.Id", 17}, {"BOBuyerPlanner.Id", 62},      {"BOWarehouse.Id", 60},
    {"BOPlanningWarehouseItemGroup.Id", 110}};
// The keys offered for navigation, with their class.
constexpr std::pair<const char*, const char*> kNavigationKeys[] = {
    {"BOSite.Id", "BOSite"},
    {"BOWarehouse.Id", "BOWarehouse"},
    {"BOBuyerPlanner.Id", "BOBuyerPlanner"},
    {"BOSKUItem.Id", "BOSKUItem"},
    {"BOItemFamily.Id", "BOItemFamily"},
    {"BOWarehouseItemFamily.Id", "BOWarehouseItemFamily"},
    {"BOWarehouseSKUItem.Id", "BOWarehouseSKUItem"},
    {"BOWarehouseItem.Id", "BOWarehouseItem"},
    {"BOPlanningWarehouseItemGroup.Id", "BOPlanningWarehouseItemGroup"}};

// Ties a user colour to one chart series. The caption is a message id, and the view is an index
// into the array of chart views in ApplyOptions.
struct TValueColor {
  const char* name;
  int32_t caption;
  // The default, given to RegisterColor and also the starting value in ApplyOptions before the
  // stored colour is asked for.
  TColor color;
  int view;  // the view whose series takes it
  const char* series;
};
// The series name has to equal a definition name in kStackSeries for view 0 or kDetailedSeries for
// view 2, or ApplyOptions finds no definition and skips the colour. COVMaxColor, for instance,
// ends up on the series "Maximum" of the detailed view. View 1 has no row because its colours are
// generated from the id field.
constexpr TValueColor kValueColors[] = {{"COVInventoryAvailableColor", 13543, clYellow, 0, "InventoryAvailable"},
                                        {"COVWipColor", 13542, clTeal, 0, "WIP"},
                                        {"COVInTransitColor", 13537, clMaroon, 0, "InTransit"},
                                        {"COVInventoryColor", 13536, clPurple, 2, "Inventory"},
                                        {"COVMaxColor", 13538, clNavy, 2, "Maximum"},
                                        {"COVAverageColor", 13540, clYellow, 2, "Average"},
                                        {"COVMinColor", 13539, clBlue, 2, "Minimum"}};

// One row becomes one series definition in CreateChartViews. The mode also decides where title and
// colour come from and whether the series can be selected.
struct TValueSeriesSpec {
  const char* name;
  TOVSeriesMode mode;
  TOVSeriesClass seriesClass;
  const char* yField;
  const char* title;  // empty: the object's code
};
// The order is shared with kShowFlags, kShowProperties and ShowValueMenus: index 1 is
// work-in-process in all four. Reordering one of them alone would make an option hide the wrong
// series.
constexpr TValueSeriesSpec kStackSeries[] = {
    {"InventoryAvailable", ovsmFunction, ovscBar, "inventoryAvailable", "Inventory Available"},
    {"WIP", ovsmFunction, ovscBar, "wip", "Work-in-Process"},
    {"InTransit", ovsmFunction, ovscBar, "inTransit", "Intransit"}};
// A single definition covers all objects of the individual view: each series takes its title from
// the field "code", which is why the title here is empty.
constexpr TValueSeriesSpec kValueMultipleSeries[] = {{"Multiple Item", ovsmMultiple, ovscLine, "total", ""}};
constexpr TValueSeriesSpec kDetailedSeries[] = {{"Inventory", ovsmSingle, ovscBar, "total", "Inventory"},
                                                {"Minimum", ovsmSingle, ovscLine, "minimum", "Minimum"},
                                                {"Average", ovsmSingle, ovscLine, "average", "Average"},
                                                {"Maximum", ovsmSingle, ovscLine, "maximum", "Maximum"}};
// The metrics of every view, in the order of the indicator boxes and edits.
struct TMetricGroup {
  const char* caption;
  const char* suffix;
  const char* stackField;  // CumulDataset
  const char* dataField;   // DataDataset
};
// The suffix is joined to a name from kMetricKinds, so "Minimum" and "Wip" give "MinimumWip". The
// same join is made in CreateChartViews, CreateMetricsPanel and RefreshMetrics, and the last one
// finds metrics by that name. The row number is the first index of MetricEdits, and the loops over
// it count to a fixed 4.
constexpr TMetricGroup kMetricGroups[] = {{"Inventory Available", "InvAvailable", "inventoryAvailable", "InventoryAvailable"},
                                          {"Work-in-Process", "Wip", "wip", "wip"},
                                          {"Intransit", "InTransit", "inTransit", "inTransit"},
                                          {"Total Value", "Total", "total", "total"}};
// The position here is the second index of MetricEdits, with a fixed count of 3 in the loops that
// fill and refresh the edits.
constexpr std::pair<const char*, TOVMetricFunction> kMetricKinds[] = {
    {"Minimum", ovmfMin}, {"Average", ovmfAverage}, {"Maximum", ovmfMax}};
// Indexed by GroupMode, from 0 for day to 3 for year, like kValueGroupNames.
const char* const kValueGroupBitmaps[] = {"COVBMP_CMN_GROUP_DAY", "COVBMP_CMN_GROUP_WEEK", "COVBMP_CMN_GROUP_MONTH",
                                          "COVBMP_CMN_GROUP_YEAR"};
// Each name serves as the caption of a group menu entry and, with "Menu" added, as its component
// name.
const char* const kValueGroupNames[] = {"Day", "Week", "Month", "Year"};
// The order follows the numbers of View, because the column chooser is opened with View as its
// page and SetView picks the grid link by the same number.
constexpr const char* kValueViewNames[] = {"Total Inventory Value", "Individual Inventory Values",
                                           "Detailed Inventory Value"};
// The grid's columns of each column chooser page: field, width, visible.
struct TGridColumn {
  const char* field;
  int width;
  bool visible;
};
constexpr TGridColumn kTotalColumns[] = {{"startDate", 64, true}, {"inventoryAvailable", 106, true},
                                         {"wip", 64, true},       {"inTransit", 64, true},
                                         {"total", 64, true},     {"code", 100, false},
                                         {"minimum", 64, false},  {"average", 64, false},
                                         {"maximum", 64, false}};
constexpr TGridColumn kValueDataColumns[] = {
    {"StartDate", 112, true}, {"code", 100, true},     {"InventoryAvailable", 94, true},
    {"wip", 64, true},        {"inTransit", 64, true}, {"total", 64, true},
    {"minimum", 64, true},    {"average", 64, true},   {"maximum", 64, true}};
// The persistent property names under which LoadOptions and SaveOptions keep the flags of
// kShowFlags, index by index.
const char* const kShowProperties[] = {"COVShowInventoryAvailable", "COVShowWorkInProcessOption",
                                       "COVShowInTransitOption"};
// Pointers to members let the loops read and write the three flags by index, as in
// (*Options).*kShowFlags[i], instead of naming each one.
constexpr bool TOVInventoryValueCallBack::*kShowFlags[] = {&TOVInventoryValueCallBack::ShowInventoryAvailable,
                                                           &TOVInventoryValueCallBack::ShowWIP,
                                                           &TOVInventoryValueCallBack::ShowInTransit};
const QString kValueAutomaticHorizon = QStringLiteral("COVAutomaticHorizon");

// Being an object at namespace scope, it registers during static initialisation, without a call
// from the form. The lambda keeps the left and top of the instance and sets only size and caption.
const TFormResourceRegistration formResource(ValueForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<ValueForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.SetCaption(QStringLiteral("Inventory Value"));
});
const TOVDataAppletClassRegistration<ValueForm> formOperations;
const TFormResourceRegistration optionsResource(TOVInventoryValueOptionsForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(419, 260); });

using inventory_applets::KeyCount;

// The index counts among the values of one key. LoadValuesFromMaster first checks that the key has
// exactly one value and then asks for index 0.
OleVariant ValueKeyValue(IOVMasterData* master, const QString& key, int32_t index) {
  OleVariant value;
  master->Get_ValueForKey(key, index, value);
  return value;
}

// Compares without regard to case, so "bowarehouse.id" gives 60. Keys outside the table, such as
// "StartDate", give 0, which LoadValuesFromMaster takes as "not an object".
int32_t KeyToClassId(const QString& key) {
  for (const TObjectKey& known : kObjectKeys)
    if (key.compare(QLatin1String(known.key), Qt::CaseInsensitive) == 0) return known.classId;
  return 0;
}

}  // namespace inventory_value_form

using namespace inventory_value_form;

// ---- options

void TOVInventoryValueCallBack::Assign(const TPersistent* source) {
  // A source of another type is left to the base class. For the same type the fields are copied
  // here and the base Assign is not called, so a new option field has to be added to this list as
  // well.
  const auto* other = dynamic_cast<const TOVInventoryValueCallBack*>(source);
  if (!other) {
    TOVOptionsFormCallback::Assign(source);
    return;
  }
  Accepted = other->Accepted;
  ShowInventoryAvailable = other->ShowInventoryAvailable;
  ShowWIP = other->ShowWIP;
  ShowInTransit = other->ShowInTransit;
  AutomaticHorizon = other->AutomaticHorizon;
  // Changed and Accepted are copied along with the choices; UserPreferencesChange and
  // ShowOptionDialog act on these two.
  Changed = other->Changed;
}

void TOVInventoryValueOptionsForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  // The horizon and colour pages are appended to those of the base class. The window names the
  // same two GUIDs in RequiredGUIDs.
  list << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID;
}

// Builds the "Filters" and "Others" pages in code with three small helpers; the controls are owned
// by the form.
void TOVInventoryValueOptionsForm::AfterConstruction() {
  TOVOptionsForm::AfterConstruction();
  auto page = [this](const char* name, const char* caption, int index) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetCaption(QString::fromLatin1(caption));
    sheet->SetPageControl(PageControl);
    // The sheet joins the page control first, so the count already includes it and count - 1 is
    // the last valid position. With two pages in place, a wanted index of 2 becomes 1.
    sheet->SetPageIndex(std::min(index, PageControl->PageCount() - 1));
    return sheet;
  };
  auto box = [this](TTabSheet* sheet, const char* caption, int height) {
    auto* group = MakeControl<TGroupBox>(this, sheet, QString(), 8, 8, 250, height);
    group->SetCaption(QString::fromLatin1(caption));
    return group;
  };
  auto check = [this](QWidget* parent, const char* name, const char* caption, int top) {
    auto* made = MakeControl<TCheckBox>(this, parent, QString::fromLatin1(name), 12, top, 220, 20);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  TTabSheet* filters = page("FiltersTabSheet", "Filters", 0);
  TGroupBox* series = box(filters, "Series Filter", 100);
  InventoryValueCheckBox = check(series, "InventoryValueCheckBox", "Inventory Available", 20);
  WIPValueCheckBox = check(series, "WIPValueCheckBox", "Work-in-Process", 44);
  InTransitValueCheckBox = check(series, "InTransitValueCheckBox", "Intransit", 68);
  // The boxes are ticked before their handlers are attached, so this initial state does not reach
  // ShowValueCheckBoxClick and does not mark the dialog dirty.
  for (TCheckBox* value : {InventoryValueCheckBox, WIPValueCheckBox, InTransitValueCheckBox}) {
    value->SetChecked(true);
    // The lambda captures the box itself, because ShowValueCheckBoxClick must know which one to
    // tick again.
    value->OnClick = [this, value](TObject*) { ShowValueCheckBoxClick(value); };
  }
  TTabSheet* others = page("OthersTabSheet", "Others", 2);
  AutomaticHorizonCheckBox = check(box(others, "Chart", 52), "AutomaticHorizonCheckBox", "Automatic Horizon", 20);
  AutomaticHorizonCheckBox->OnClick = [this](TObject*) { SetDirty(true); };
  PageControl->SetActivePage(filters);
}

// Loads the boxes from the callback object; a callback of another type leaves the boxes as they
// are.
void TOVInventoryValueOptionsForm::UpdateFormFromCallback() {
  auto* options = dynamic_cast<TOVInventoryValueCallBack*>(Callback);
  if (!options) return;
  // In transit first: while the values load, the three are never all off.
  InTransitValueCheckBox->SetChecked(true);
  // With stored values on, off, off the boxes pass through on-off-on and end at on-off-off, so at
  // least one is ticked after each step. Were in transit not ticked beforehand, a change could
  // leave all three off for a moment and ShowValueCheckBoxClick would tick one again.
  InventoryValueCheckBox->SetChecked(options->ShowInventoryAvailable);
  WIPValueCheckBox->SetChecked(options->ShowWIP);
  InTransitValueCheckBox->SetChecked(options->ShowInTransit);
  AutomaticHorizonCheckBox->SetChecked(options->AutomaticHorizon);
}

void TOVInventoryValueOptionsForm::UpdateCallbackFromForm() {
  auto* options = dynamic_cast<TOVInventoryValueCallBack*>(Callback);
  if (!options) return;
  options->ShowInventoryAvailable = InventoryValueCheckBox->Checked();
  options->ShowWIP = WIPValueCheckBox->Checked();
  options->ShowInTransit = InTransitValueCheckBox->Checked();
  options->AutomaticHorizon = AutomaticHorizonCheckBox->Checked();
  // Set even when no value differs from before. UserPreferencesChange reads it, applies the
  // options and clears it.
  options->Changed = true;
}

// Keeps at least one series shown: unticking the last ticked box ticks that same box again. The
// dialog becomes dirty in either case.
void TOVInventoryValueOptionsForm::ShowValueCheckBoxClick(TCheckBox* clicked) {
  if (!InventoryValueCheckBox->Checked() && !WIPValueCheckBox->Checked() && !InTransitValueCheckBox->Checked())
    clicked->SetChecked(true);
  SetDirty(true);
}

// ---- the window

TOVInventoryValueForm::TOVInventoryValueForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 8060);
  // The order of these calls matters. The chart views need the charts and data sources made by
  // CreateLayout, CreateGrid needs its grid and button, and CreateMenus attaches the popup to the
  // three charts.
  CreateLayout();
  CreateChartViews();
  CreateMetricsPanel();
  CreateGrid();
  CreateMenus();
  // The first part of each entry is a control name given in CreateLayout, and the next parts are a
  // property and its value. A control renamed there has to be renamed here too.
  IniOut = applet_parts::MakeIniOut(this, "IniOut",
      {"MetricsAppletTool;Visible;True;;;0;0", "MetricsAppletTool;Width;120;;;0;0",
       "LegendAppletTool;Visible;True;;;0;0", "LegendAppletTool;Height;25;;;0;0",
       "MultiItemLegendAppletTool;Visible;True;;;0;0", "MultiItemLegendAppletTool;Height;25;;;0;0",
       "DetailLegendAppletTool;Visible;True;;;0;0", "DetailLegendAppletTool;Height;25;;;0;0",
       "LeftAppletToolPanel;Width;150;;;0;0", "SeriesDataAppletTool;Visible;False;;;0;0",
       "SeriesDataAppletTool;Height;100;;;0;0"});
}

TOVInventoryValueForm::~TOVInventoryValueForm() {
  // Set before anything is taken down, so that Notified, AfterServiceFinished and
  // MasterConnectionClosing return early if they are called during destruction.
  m_closing = true;
  // The resize handlers go before the panels do, so a late resize cannot call into a
  // half-destroyed form.
  LeftAppletToolPanel->OnResize = nullptr;
  PickerAppletHostPanel->OnResize = nullptr;
  // The views are switched off before their data sources lose the datasets, so no active view is
  // left on a source being emptied.
  DeactivateChartViews();
  for (TDataSource* source : {ItemDataSource, DataDataSource, CumulDataSource}) source->SetDataSet(nullptr);
  ItemSelector.Reset();
  ColorOptions.Reset();
  HorizonOptions.Reset();
}

void TOVInventoryValueForm::CreateLayout() {
  // The three sources start without a dataset. CreateDataModule attaches the datasets, and
  // BeforeClose and the destructor detach them.
  ItemDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ItemDataSource"));
  DataDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("DataDataSource"));
  CumulDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("CumulDataSource"));
  auto tool = [this](QWidget* parent, const char* name, TAlign align, int size, bool visible) {
    return MakeAppletTool(this, parent, QString::fromLatin1(name), align, size, visible);
  };
  // Starts hidden; CreateItemSelector shows it once a picker has been obtained.
  LeftAppletToolPanel = tool(this, "LeftAppletToolPanel", alLeft, 150, false);
  PickerAppletHostPanel = applet_parts::MakePickerHostPanel(*this, LeftAppletToolPanel, "PickerAppletHostPanel");

  SeriesDataAppletTool = tool(this, "SeriesDataAppletTool", alBottom, 100, false);
  auto* header = MakeControl<TPanel>(this, SeriesDataAppletTool, QStringLiteral("SeriesDataHeaderPanel"));
  header->SetAlign(alTop);
  header->SetHeight(26);
  header->SetBevelOuter(bvNone);
  ColumnChooserButton = MakeControl<TSpeedButton>(this, header, QStringLiteral("ColumnChooserButton"), 2, 2, 23, 22);
  ColumnChooserButton->SetHint(QStringLiteral("Column Selector"));
  ChartDataGrid = MakeControl<TOVChartDBGrid>(this, SeriesDataAppletTool, QStringLiteral("ChartDataGrid"));
  ChartDataGrid->SetAlign(alClient);
  MetricsAppletTool = tool(this, "MetricsAppletTool", alRight, 120, true);

  MasterPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("MasterPageControl"));
  MasterPageControl->SetAlign(alClient);
  // Builds one page with its chart and legend and returns the page. The last three parameters are
  // references to the member pointers, which the lambda fills in; the handlers below use those
  // members, not the locals.
  auto sheet = [this, &tool](const char* name, const char* chartName, const char* title, const char* toolName,
                      const char* legendName, TOVChart*& chart, TOVAppletTool*& legendTool, TOVChartLegend*& legend) {
    auto* page = new TTabSheet(this);
    page->SetName(QString::fromLatin1(name));
    page->SetPageControl(MasterPageControl);
    // The tabs stay hidden, so the user changes page through SetView, which switches grid, chart
    // view and buttons along with it.
    page->SetTabVisible(false);
    legendTool = tool(page, toolName, alBottom, 25, true);
    legend = MakeControl<TOVChartLegend>(this, legendTool, QString::fromLatin1(legendName));
    legend->SetAlign(alClient);
    chart = MakeControl<TOVChart>(this, page, QString::fromLatin1(chartName));
    chart->SetAlign(alClient);
    chart->SetView3D(false);
    chart->Legend().Visible = false;
    chart->Title().Text = QStringList{QString::fromLatin1(title)};
    chart->LeftAxis()->Title().Caption = QStringLiteral("Value");
    chart->SelectionMultiple = true;
    chart->AutoMoveMode = ovamHorizontal;
    chart->DataMarker().Visible = true;
    chart->EnabledMenu().CopyData = chart->EnabledMenu().Remove = chart->EnabledMenu().RemoveAll = true;
    // All three charts share the drag and drop handlers, so an object can be dropped on whichever
    // view is showing.
    chart->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
      ChartDragOver(source, accept);
    };
    chart->OnDragDrop = [this](TObject*, TObject* source, int, int) { ChartDragDrop(source); };
    chart->OnAfterSelectionChange = [this](TOVChart* sender) { ChartAfterSelectionChange(sender); };
    // Passes a changed look to the other two charts and leaves out the sender. As the three are
    // kept alike, SaveOptions stores only the look of MultiItemChart.
    chart->OnChartLookChange = [this](TOVChart* sender) {
      for (TOVChart* other : {StackChart, MultiItemChart, StatChart})
        if (other != sender) other->SetChartLook(*sender);
    };
    legend->SetChart(chart);
    return page;
  };
  StackTabSheet = sheet("StackTabSheet", "StackChart", "Total Inventory Value", "LegendAppletTool", "ChartLegend",
                        StackChart, LegendAppletTool, ChartLegend);
  MultiTabSheet = sheet("MultiTabSheet", "MultiItemChart", "Individual Inventory Value", "MultiItemLegendAppletTool",
                        "MultiItemChartLegend", MultiItemChart, MultiItemLegendAppletTool, MultiItemChartLegend);
  DetailTabSheet = sheet("DetailTabSheet", "StatChart", "Detailed Inventory Value", "DetailLegendAppletTool",
                         "DetailChartLegend", StatChart, DetailLegendAppletTool, DetailChartLegend);
  MultiItemChart->SelectionMoveFront = true;
  MultiItemChart->OnDblClick = [this](TCustomChart*) { MultiItemChartDblClick(); };
  // Set once here, while SetView sets the selection mode of the other two charts whenever they are
  // shown.
  StatChart->SelectionMode = ovslSamePoints;
  DetailChartLegend->SetSelection(false);
}

// Makes the three chart views with one lambda. They differ in chart, data sources, series table,
// metric scope and the flag for stacking; events are wired the same way for all.
void TOVInventoryValueForm::CreateChartViews() {
  auto make = [this](const char* name, TOVChart* chart, TDataSource* series, TDataSource* data, const auto& specs,
                     bool stack, TOVMetricScope scope) {
    auto* view = MakeComponent<TOVChartView>(*this, QString::fromLatin1(name));
    view->SetChart(chart);
    // Null for the total view, whose series are fixed sums rather than one per record of the item
    // dataset.
    view->SetSeriesDatasource(series);
    view->SetSeriesDataDatasource(data);
    view->DataIdField = view->SeriesIdField = QStringLiteral("id");
    view->SetUseHorizon(true);
    view->SetAutomaticHorizon(false);
    view->SetGroupMode(ovgrOneDay);
    view->SetShowStartOfGroup(true);
    view->UpdateOnSelection = true;
    view->CalcMetricsWithSelection = true;
    view->EnableMetrics = true;
    // The date field is spelled "startDate" for the totals and "StartDate" for the object data, in
    // line with the two field columns of kMetricGroups.
    const char* x = stack ? "startDate" : "StartDate";
    for (const TValueSeriesSpec& spec : specs) {
      TOVSeriesDefinition* definition = view->SeriesDefinitions()->Add();
      definition->SetName(QString::fromLatin1(spec.name));
      definition->SetSeriesClass(spec.seriesClass);
      definition->SeriesMode = spec.mode;
      definition->FunctionType = ovsctSum;
      definition->XField = QString::fromLatin1(x);
      definition->YField = QString::fromLatin1(spec.yField);
      // Only the individual view has a series per object, so only there do title and colour depend
      // on the record: the title from "code" and the colour from the id.
      if (spec.mode == ovsmMultiple) {
        definition->GetTitleMethod = ovnmTitleField;
        definition->TitleField = QStringLiteral("code");
        definition->GetColorMethod = ovcmGenerateWithIdField;
      } else {
        definition->GetTitleMethod = ovnmHardCoded;
        definition->Title = QString::fromLatin1(spec.title);
      }
      // The function series are sums over several objects. They cannot be selected, since no
      // single object stands behind them.
      definition->CanSelect = spec.mode != ovsmFunction;
      if (stack)
        definition->OnAfterSeriesCreate = [](TOVChartView*, TChartSeries* made) {
          // Stacked bars make the height of a column the sum of its visible parts: 100 available,
          // 40 in process and 10 in transit reach 150.
          if (auto* bars = dynamic_cast<TBarSeries*>(made)) bars->SetMultiBar(mbStacked);
        };
    }
    // Every view gets the full set of twelve metrics under the same names, so RefreshMetrics can
    // ask whichever view is current.
    for (const TMetricGroup& group : kMetricGroups)
      for (const auto& [kind, function] : kMetricKinds) {
        TOVMetric* metric = view->Metrics()->Add();
        metric->Name = metric->Caption = QString::fromLatin1(kind) + QString::fromLatin1(group.suffix);
        metric->MetricFunction = function;
        metric->DataField = QString::fromLatin1(stack ? group.stackField : group.dataField);
        metric->MetricScope = scope;
      }
    // The handler takes no account of which view reports; ChartViewAfterUpdate clears the stale
    // flag of the view numbered by View.
    view->OnAfterUpdate = [this](TOVChartView*) { ChartViewAfterUpdate(); };
    view->OnMetricUpdated = [this](TOVChartView*) { RefreshMetrics(); };
    // Each start takes the busy state and the progress bar, and the end handler gives them back in
    // reverse order. An unmatched start would leave the window busy.
    view->OnStartCalculation = [this](TOVChartView*, TOVViewCalculations) {
      StartBusy();
      CaptureProgressBar(ProgressCookie, false);
    };
    view->OnEndCalculation = [this](TOVChartView*, TOVViewCalculations) {
      ReleaseProgressBar(ProgressCookie);
      EndBusy();
    };
    view->OnCalculationProgress = [this](TOVChartView*, const QString& caption, int percent, TOVViewCalculations) {
      SetProgress(ProgressCookie, percent, caption);
    };
    return view;
  };
  // The totals come from the cumulated dataset alone. The other two views share the item and data
  // sources, and SetView tells the detailed one which record to show.
  StackChartView = make("StackChartView", StackChart, nullptr, CumulDataSource, kStackSeries, true, ovmsSingle);
  MultipleItemChartView = make("MultipleItemChartView", MultiItemChart, ItemDataSource, DataDataSource,
                               kValueMultipleSeries, false, ovmsMultiple);
  DetailedChartView =
      make("DetailedChartView", StatChart, ItemDataSource, DataDataSource, kDetailedSeries, false, ovmsSingle);
}

// Lays out four boxes of three read-only edits in a scroll box. MetricEdits[g][k] belongs to group
// g of kMetricGroups and kind k of kMetricKinds.
void TOVInventoryValueForm::CreateMetricsPanel() {
  auto* scroll = MakeControl<TScrollBox>(this, MetricsAppletTool, QStringLiteral("MetricScrollBox"));
  scroll->SetAlign(alClient);
  int top = 4;
  for (int g = 0; g < 4; ++g) {
    auto* box = MakeControl<TGroupBox>(this, scroll, QString(), 2, top, 108, 130);
    box->SetCaption(QString::fromLatin1(kMetricGroups[g].caption));
    for (int k = 0; k < 3; ++k) {
      const QString name = QString::fromLatin1(kMetricKinds[k].first) + QString::fromLatin1(kMetricGroups[g].suffix);
      // The rows are 37 apart: labels at 18, 55 and 92, edits at 34, 71 and 108. The last edit
      // ends at 128, just inside the box height of 130, so a fourth kind would need a taller box.
      auto* label = MakeControl<TLabel>(this, box, name + QStringLiteral("Label"), 6, 18 + 37 * k, 96, 16);
      label->SetCaption(QString::fromLatin1(kMetricKinds[k].first) + u':');
      TEdit* edit = MakeControl<TEdit>(this, box, name + QStringLiteral("Edit"), 6, 34 + 37 * k, 96, 20);
      edit->SetReadOnly(true);
      edit->SetColor(TColor(15132390));
      MetricEdits[g][k] = edit;
    }
    // The box height of 130 plus a gap of 4, which puts the boxes at 4, 138, 272 and 406.
    top += 134;
  }
}

void TOVInventoryValueForm::CreateGrid() {
  ChartDataGrid->SetReadOnly(true);
  auto* sorter = new TOVMemoryDatasetSorter(this);
  sorter->SetName(QStringLiteral("DetailMemoryDatasetSorter"));
  ChartDataGrid->SetSortHandler(sorter);
  ColumnChooserDialog = new TOVColumnChooserDialog(this);
  ColumnChooserDialog->SetName(QStringLiteral("ColumnChooserDialog"));
  // The pages are given in the order of View; both Execute(View) below and the grid link chosen in
  // SetView depend on it.
  inventory_applets::SetUpColumnChooser(*ColumnChooserDialog, ChartDataGrid,
                                        {kValueViewNames[0], kValueViewNames[1], kValueViewNames[2]});
  // View is read when the button is clicked, so the chooser opens on the page of the view then
  // shown.
  ColumnChooserButton->OnClick = [this](TObject*) { ColumnChooserDialog->Execute(View); };
}

void TOVInventoryValueForm::CreateMenus() {
  ChartPopup = new TPopupMenu(this);
  ChartPopup->SetName(QStringLiteral("ChartPopup"));
  // A null parent puts the item at the top level of the popup. An empty click function leaves
  // OnClick unset, as for submenus and separators.
  auto item = [this](TMenuItem* parent, const char* name, const char* caption, std::function<void()> click) {
    auto* made = new TMenuItem(this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(QString::fromLatin1(caption));
    if (click) made->OnClick = [click](TObject*) { click(); };
    (parent ? parent : ChartPopup->Items())->Add(made);
    return made;
  };
  TMenuItem* view = item(nullptr, "ViewMenu", "View", nullptr);
  StackViewMnu = item(view, "StackViewMnu", "Total Inventory Value", [this] { SetView(0); });
  MultipleItemViewMnu = item(view, "MultipleItemViewMnu", "Individual Inventory Value", [this] { SetView(1); });
  StatisticsMenu = item(view, "StatisticsMenu", "Detailed Inventory Value", [this] { SetView(2); });
  for (TMenuItem* radio : {StackViewMnu, MultipleItemViewMnu, StatisticsMenu}) radio->SetRadioItem(true);
  item(view, "ViewSeparator", "-", nullptr);
  const char* shows[][2] = {{"ShowInventoryAvailableMenu", "Inventory Available"},
                            {"ShowWIPMenu", "Work-in-Process"},
                            {"ShowInTransitMenu", "Intransit"}};
  for (int i = 0; i < 3; ++i) {
    // Made without a handler first, because the handler has to capture the finished item.
    // ShowValueMenuClick finds the option by comparing that pointer.
    ShowValueMenus[i] = item(view, shows[i][0], shows[i][1], nullptr);
    TMenuItem* made = ShowValueMenus[i];
    made->OnClick = [this, made](TObject*) { ShowValueMenuClick(made); };
  }
  item(nullptr, "Separator", "-", nullptr);
  TMenuItem* groupBy = item(nullptr, "GroupByMenu", "Group By", nullptr);
  groupBy->SetHint(QStringLiteral("Group By"));
  // Counting down lists Year first and Day last, while the array index stays the group mode:
  // GroupModeMenus[0] is Day.
  for (int mode = 3; mode >= 0; --mode) {
    // The temporary QByteArray lives until the whole call ends, and the helper has made a QString
    // of the name by then, so the pointer from constData does not outlive its text.
    GroupModeMenus[mode] = item(groupBy, (QByteArray(kValueGroupNames[mode]) + "Menu").constData(),
                                kValueGroupNames[mode], [this, mode] { ChangeGroupMode(uint8_t(mode)); });
    GroupModeMenus[mode]->SetTag(mode);
    GroupModeMenus[mode]->SetRadioItem(true);
  }
  ChartPopup->OnPopup = [this](TObject*) { ChartPopupPopup(); };
  for (TOVChart* chart : {StackChart, MultiItemChart, StatChart}) {
    chart->SetPopupMenu(ChartPopup);
    // Removal goes through the same two methods for each chart. RemoveSelectedItems looks at the
    // selection of the individual chart, whichever chart raised the event.
    chart->OnRemoveSeries = [this](TOVChart*) { RemoveSelectedItems(); };
    chart->OnRemoveAllSeries = [this](TOVChart*) { RemoveAllItems(); };
  }
}

void TOVInventoryValueForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  // While this is set, SetView, ChangeGroupMode and ApplyAutomaticHorizon do their work even if
  // the value equals the current one. Without it, the first SetView(0) would return at once if
  // View already held 0.
  Constructing = true;
  // Needed before LoadClassContext, whose LoadOptions writes straight into this object.
  Options = std::make_unique<TOVInventoryValueCallBack>();
  ContextCompare = std::make_unique<TOVContextCompare>();
  // Every accepted object key counts, so that a new family or site group is a new context.
  ContextCompare->Keys << QStringLiteral("StartDate") << QStringLiteral("EndDate");
  for (const TObjectKey& key : kObjectKeys) ContextCompare->Keys << QString::fromLatin1(key.key);
  ServiceBusy = false;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  // The horizon service is run for this container first; only afterwards is the form controller
  // asked for IOVHorizonOptions. If that yields null, SetHorizon does nothing and the dates keep
  // their values.
  if (browser && browser->IsVerbAvailable(HorizonServiceVerbGUID, GetDocumentForm().get()))
    browser->ExecuteVerb(HorizonServiceVerbGUID, container.get());
  HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
  RegisterColors();
  // Comes before LoadClassContext and the first SetView, because the steps that follow use the
  // data module, and CreateToolbar before the first SetButtonState that should reach the buttons.
  CreateDataModule();
  CreateToolbar();
  LoadClassContext();
  SetReadOnlyApplet(true);
  DrillDown = false;
  // Follows LoadClassContext because the picker is given SelectedViewIndex, which LoadOptions
  // reads.
  if (!HasCreationFlag(kValueVirtualMasterFlag)) CreateItemSelector();
  InvalidateViews();
  SetView(0);
  ApplyOptions();
  // Starts with the grouping that suits the loaded horizon. LoadOptions may have set
  // HorizonChanged through SetHorizon; clearing it below keeps the first finished service from
  // choosing the grouping again.
  ChangeGroupMode(uint8_t(BestGroupMode(HorizonStart, HorizonEnd)));
  HorizonChanged = false;
  for (TOVChart* chart : {StackChart, MultiItemChart, StatChart})
    chart->LeftAxis()->SetAxisValuesFormat(GetCurrencyAxisFormat());
  Constructing = false;
}

// Runs the colour service and registers each series colour with its default. Without the service
// ColorOptions stays null and ApplyOptions leaves the series colours alone.
void TOVInventoryValueForm::RegisterColors() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->IsVerbAvailable(ColorServiceVerbGUID, GetDocumentForm().get()))
    browser->ExecuteVerb(ColorServiceVerbGUID, QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  if (!ColorOptions) return;
  for (const TValueColor& color : kValueColors)
    ColorOptions->RegisterColor(QString::fromLatin1(color.name), Message(color.caption), color.color, false, 0);
  // Read only after every colour has been registered under its name and with its default.
  if (ComPtr<IOVOptions> options = ColorOptions.Query<IOVOptions>()) options->LoadFromRegistry();
}

// Creates the data module, routes its services and progress through this form, and connects its
// datasets to the three data sources made in CreateLayout.
void TOVInventoryValueForm::CreateDataModule() {
  DataModule = TDataModule::Create<TOVInventoryValueDatamodule>(this);
  DataModule->OnStartService = [this](IOVDBService* service, int32_t jobID, const TOVDBServiceCallback& done) {
    StartDBService(service, jobID, done);
  };
  // These two hooks bracket the services: the first takes the busy state, the second gives it back
  // and brings the current view up to date.
  DataModule->OnBeforeServiceStart = [this](IOVDBService*, int32_t) { BeforeServiceStart(); };
  DataModule->OnAfterServiceFinished = [this](IOVDBService*, int32_t, int32_t, bool) { AfterServiceFinished(); };
  DataModule->OnStartLoading = [this] {
    StartBusy();
    CaptureProgressBar(ProgressCookie, false);
  };
  DataModule->OnEndLoading = [this] {
    ReleaseProgressBar(ProgressCookie);
    EndBusy();
  };
  DataModule->OnLoadingProgress = [this](int32_t percent, const QString& text) {
    SetProgress(ProgressCookie, percent, text);
  };
  ItemDataSource->SetDataSet(DataModule->ItemDataset);
  DataDataSource->SetDataSet(DataModule->DataDataset);
  CumulDataSource->SetDataSet(DataModule->CumulDataset);
}

// Creates the buttons and keeps their cookies, by which ToolbarButtonClick recognises them later.
// It relies on the menus from CreateMenus, whose captions and hints the group entries reuse.
void TOVInventoryValueForm::CreateToolbar() {
  auto toggle = [this](const char* bitmap, int32_t hint, bool down) {
    return applet_parts::AddToolbarToggle(*this, bitmap, Message(hint), down);
  };
  SelectorButton = toggle("COVBMP_CMN_TREE_VIEW", SValueShowItemSelector, true);
  // In Qt, isHidden tells whether a widget itself was hidden, whereas isVisible is also false
  // while its parent is not yet on screen. The buttons therefore start right although the window
  // is not shown yet.
  LegendButton = toggle("COVBMP_CMN_LEGEND", SValueShowLegend, !LegendAppletTool->isHidden());
  MetricsButton = toggle("COVBMP_CMN_METRICS", SValueShowIndicators, !MetricsAppletTool->isHidden());
  StartToolbarButtonGroup(false);
  TotalButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_AREASERIES_GRAPH")), Message(STotalValue), 4);
  IndividualButton =
      AddToolbarButton(OleVariant(QStringLiteral("COVBMP_LINESERIES_GRAPH")), Message(SIndividualValues), 4);
  DetailedButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_STATSERIES_GRAPH")), Message(SDetailedValue), 4);
  EndToolbarButtonGroup();
  // The starting states fit view 0: Total is down, and the detailed button differs from the other
  // two because no object can be selected yet.
  SetToolbarButton(TotalButton, true, true, true);
  SetToolbarButton(IndividualButton, true, true, false);
  SetToolbarButton(DetailedButton, true, false, false);
  SeriesDataButton = toggle("COVBMP_CMN_SERIES_DATA", SValueDisplayChartData, !SeriesDataAppletTool->isHidden());
  const QString groupBy = QStringLiteral("Group By");
  GroupCycleButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_GROUP_DAY")), groupBy, 5);
  GroupMenuButton = AddToolbarButton(OleVariant(), groupBy, 5);
  StartToolbarButtonGroup(false);
  // The index of GroupEntries is the group mode, which SetButtonState and ToolbarButtonClick rely
  // on.
  for (int mode = 0; mode < 4; ++mode)
    GroupEntries[mode] = AddToolbarButtonMenu(GroupMenuButton, GroupModeMenus[mode]->Caption(),
                                              GroupModeMenus[mode]->Hint(), QString(), false);
  EndToolbarButtonGroup();
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), Message(SValueOptions), 6);
  LoadSpeedButtonGlyph(ColumnChooserButton, QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR"));
}

// Can be called again: an existing picker is kept. If the verb gives no picker, the left panel is
// hidden instead of standing empty.
void TOVInventoryValueForm::CreateItemSelector() {
  if (!ItemSelector) {
    ComPtr<IUnknown> unknown = applet_parts::ExecuteVerbInForm(*this, ItemPickerVerbGUID);
    ItemSelector = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
    if (ItemSelector) {
      ItemSelector->Set_DragEnabled(OleTrue);
      ItemSelector->Set_SelectedView(SelectedViewIndex);
    }
  }
  LeftAppletToolPanel->SetVisible(ItemSelector != nullptr);
  ResizeAllContainedForms();
}

// Gives an empty string when there is no international service.
QString TOVInventoryValueForm::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

void TOVInventoryValueForm::DeactivateChartViews() {
  for (TOVChartView* view : {StackChartView, MultipleItemChartView, DetailedChartView})
    if (view) view->SetActive(false);
}

// Takes the data side down in order: closing flag, chart views off, sources detached, data module
// freed. The pointer is then set to null, which Notified and ReloadAllItems test before using it.
void TOVInventoryValueForm::BeforeClose() {
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  DeactivateChartViews();
  if (DataModule) {
    for (TDataSource* source : {ItemDataSource, DataDataSource, CumulDataSource}) source->SetDataSet(nullptr);
    DataModule->Free();
    DataModule = nullptr;
  }
}

void TOVInventoryValueForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  // Saves the view of the picker under the property that LoadOptions reads into SelectedViewIndex,
  // so the next window opens with the same one. Nothing is written without a picker or once
  // closing has begun.
  if (ItemSelector && !IsClosing)
    WritePersistentProperty(kValueSelectedView, OleVariant(ItemSelector->Get_SelectedView()));
}

// ---- what the applet needs

void TOVInventoryValueForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("Inventory Value Metrics"), false);
}

void TOVInventoryValueForm::RequiredFields(TOVRequiredFieldsList& list) {
  TOVDataAppletForm::RequiredFields(list);
  list.Add(OleVariant(QStringLiteral("BOWarehouseItem")), QStringLiteral("standardCost"), false);
}

void TOVInventoryValueForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << HorizonOptionsPageVerbGUID << HorizonServiceVerbGUID << ColorOptionsPageVerbGUID << ColorServiceVerbGUID
       << ItemPickerVerbGUID;
}

// StartNewImage runs for each pair, so every key stands in an image of its own. BOSiteGroup.Id is
// accepted as input through kObjectKeys but is not among the keys offered here.
void TOVInventoryValueForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  for (const auto& [key, className] : kNavigationKeys) {
    list.StartNewImage();
    list.Add(QString::fromLatin1(key), 0);
    list.AddEx(OleVariant(QString::fromLatin1(className)), QString(), SInventoryValue, 5, true, false);
  }
}

// Places the item picker in the host panel on the left; other GUIDs are left to the base class.
TWinControl* TOVInventoryValueForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(ItemPickerVerbGUID, Qt::CaseInsensitive) == 0) return PickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// ---- options

void TOVInventoryValueForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  LoadOptions();
}

void TOVInventoryValueForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  SaveOptions();
}

// Reads the stored choices into Options and the controls. The show flags default to on and the
// automatic horizon to off.
void TOVInventoryValueForm::LoadOptions() {
  auto read = [this](const QString& name, bool fallback) {
    return ReadPersistentPropertyWithDefault(name, OleVariant(fallback)).ToBool();
  };
  // Called during construction, so the value reaches all three views even when it equals the
  // current one.
  ApplyAutomaticHorizon(read(kValueAutomaticHorizon, false));
  for (int i = 0; i < 3; ++i) (*Options).*kShowFlags[i] = read(QString::fromLatin1(kShowProperties[i]), true);
  Options->AutomaticHorizon = AutomaticHorizon;
  ColumnChooserDialog->SetRegistryRoot(HKEY_CURRENT_USER);
  ColumnChooserDialog->SetRegistryKey(GetHistoryRegistryKey());
  ColumnChooserDialog->LoadFromRegistry();
  // Loaded before SetHorizon, which reads the start and end dates from this object.
  if (HorizonOptions)
    if (ComPtr<IOVOptions> options = HorizonOptions.Query<IOVOptions>()) options->LoadFromRegistry();
  SetHorizon();
  SelectedViewIndex = ReadPersistentPropertyWithDefault(kValueSelectedView, OleVariant(0)).ToInteger();
  // All three charts read the same "Chart" key, matching the single look written by SaveOptions.
  for (TOVChart* chart : {MultiItemChart, StackChart, StatChart}) {
    chart->SetRegistryPath(GetHistoryRegistryKey());
    chart->SetRegistryKey(QStringLiteral("Chart"));
    chart->LoadChartLook();
  }
}

void TOVInventoryValueForm::SaveOptions() {
  for (int i = 0; i < 3; ++i)
    WritePersistentProperty(QString::fromLatin1(kShowProperties[i]), OleVariant((*Options).*kShowFlags[i]));
  WritePersistentProperty(kValueAutomaticHorizon, OleVariant(Options->AutomaticHorizon));
  ColumnChooserDialog->SaveToRegistry();
  // Both pointers are converted to ComPtr<IUnknown> so that one list can hold them; each is then
  // asked for IOVOptions, and a null one is skipped.
  for (ComPtr<IUnknown> aggregated : {ComPtr<IUnknown>(HorizonOptions), ComPtr<IUnknown>(ColorOptions)})
    if (aggregated)
      if (ComPtr<IOVOptions> options = aggregated.Query<IOVOptions>()) options->SaveToRegistry();
  MultiItemChart->SaveChartLook();
}

void TOVInventoryValueForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  // Options exists only from AfterConstruction on, hence the null test. Changed is cleared before
  // the options are applied, so one change is applied once.
  if (Options && Options->Changed) {
    Options->Changed = false;
    ApplyOptions();
  }
}

// Carries the options over to the views and the data module. It is reached after the dialog, after
// a click on a show menu, and once during construction.
void TOVInventoryValueForm::ApplyOptions() {
  ApplyAutomaticHorizon(Options->AutomaticHorizon);
  SetHorizon();
  if (ColorOptions) {
    TOVChartView* views[] = {StackChartView, MultipleItemChartView, DetailedChartView};
    for (const TValueColor& color : kValueColors) {
      // Starts from the default, which stays in place if Get_ColorByName writes nothing.
      TColor value = color.color;
      ColorOptions->Get_ColorByName(QString::fromLatin1(color.name), value);
      if (TOVSeriesDefinition* definition = views[color.view]->SeriesDefByName(QString::fromLatin1(color.series)))
        definition->SetColor(value);
    }
  }
  TOVChartView* current = CurrentChartView();
  // The current view is off while series, flags and totals change, and on again at the end, so it
  // is not active on a half-changed state.
  current->SetActive(false);
  for (int i = 0; i < 3; ++i)
    StackChartView->SeriesDefByName(QString::fromLatin1(kStackSeries[i].name))->SetVisible((*Options).*kShowFlags[i]);
  DataModule->ShowInventoryAvailable = Options->ShowInventoryAvailable;
  DataModule->ShowWIP = Options->ShowWIP;
  DataModule->ShowInTransit = Options->ShowInTransit;
  // Has to follow the three flags above, since the totals are worked out anew from them. The views
  // are then marked stale because their figures may have moved.
  DataModule->RecalculateTotals();
  InvalidateViews();
  current->SetActive(true);
  SetButtonState();
}

void TOVInventoryValueForm::ApplyAutomaticHorizon(bool value) {
  // During construction even an equal value goes on, so that the views and the member start out in
  // agreement.
  if (value == AutomaticHorizon && !Constructing) return;
  for (TOVChartView* view : {StackChartView, MultipleItemChartView, DetailedChartView})
    view->SetAutomaticHorizon(value);
  AutomaticHorizon = value;
}

// Takes the dates from the horizon options, hands them to all views and reloads the objects if
// either date moved.
void TOVInventoryValueForm::SetHorizon() {
  if (!HorizonOptions) return;
  const TDateTime oldStart = HorizonStart, oldEnd = HorizonEnd;
  HorizonStart = HorizonOptions->Get_StartDate();
  HorizonEnd = HorizonOptions->Get_EndDate();
  for (TOVChartView* view : {StackChartView, MultipleItemChartView, DetailedChartView}) {
    view->SetHorizonStartDate(HorizonStart);
    // The end date is treated as the first day outside the horizon: a horizon from 1 March to 1
    // April makes the charts end on 31 March.
    view->SetHorizonEndDate(HorizonEnd - 1);
  }
  if (oldStart == HorizonStart && oldEnd == HorizonEnd) return;
  // Remembered for AfterServiceFinished, which picks the best grouping for the new horizon once
  // the data has arrived.
  HorizonChanged = true;
  ReloadAllItems();
  // A horizon change under an external master switches the option synchronisation off; Notified
  // switches it on again for a new context.
  if (ExternalMaster) SetMasterOptionsSynchronization(false);
}

void TOVInventoryValueForm::ShowOptionDialog() {
  // The dialog starts from the value in force, because Options and the member are separate copies.
  Options->AutomaticHorizon = AutomaticHorizon;
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString caption =
      intl ? intl->FmtMsg(SValueOptionsCaption, VarArrayOf({OleVariant(Message(SInventoryValue))})) : QString();
  applet_parts::ShowModalDialog<TOVInventoryValueOptionsForm>(*this, caption, Options.get());
  // Clears the mark after a cancelled dialog, so that UserPreferencesChange below applies nothing.
  if (!Options->Accepted) Options->Changed = false;
  UserPreferencesChange();
}

// ---- requests

void TOVInventoryValueForm::RequestItem(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  const TDateTime start = std::trunc(HorizonStart), end = std::trunc(HorizonEnd);
  DataModule->GetInventoryValue(id, start, intl ? intl->RoundUpToWholeDays(start, end) : end);
}

// Requests every listed object again, after a horizon change or a refreshed transaction. With an
// empty list it does nothing.
void TOVInventoryValueForm::ReloadAllItems() {
  if (!DataModule || DataModule->ItemDataset->IsEmpty()) return;
  std::vector<int32_t> ids;
  TDataSet& items = *DataModule->ItemDataset;
  for (items.First(); !items.Eof(); items.Next()) {
    const int32_t id = items.FieldByName(QStringLiteral("id"))->AsInteger();
    // An id is kept only if it still belongs to the class stored with it; others drop out of the
    // list.
    if (IDIsClass(id, items.FieldByName(QStringLiteral("cls"))->AsInteger())) ids.push_back(id);
  }
  // The ids had to be gathered first, because this empties the dataset just walked. The view goes
  // off below and is switched on again by AfterServiceFinished.
  DataModule->ClearItems();
  CurrentChartView()->SetActive(false);
  for (int32_t id : ids) RequestItem(id);
}

void TOVInventoryValueForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  ReloadAllItems();
}

// Asks only whether one of the accepted keys has a value. Whether the id fits its class is checked
// later, in LoadValuesFromMaster.
bool TOVInventoryValueForm::HasAcceptedObject(IOVMasterData* master) {
  if (!master) return false;
  for (const TObjectKey& key : kObjectKeys)
    if (KeyCount(master, QString::fromLatin1(key.key)) > 0) return true;
  return false;
}

void TOVInventoryValueForm::LoadValuesFromMaster(IOVMasterData* master) {
  // The guard stores the context on every way out, so Notified can recognise the same master
  // content the next time and skip loading.
  const auto store = qScopeGuard([&] { ContextCompare->StoreContext(master); });
  // A horizon is taken over only if both dates have exactly one value. This happens before the
  // objects are requested, because RequestItem uses the dates that SetHorizon sets.
  if (HorizonOptions && KeyCount(master, QStringLiteral("StartDate")) == 1 &&
      KeyCount(master, QStringLiteral("EndDate")) == 1) {
    HorizonOptions->Set_Mode(0);
    HorizonOptions->Set_AbsoluteStart(ValueKeyValue(master, QStringLiteral("StartDate"), 0).ToDouble());
    HorizonOptions->Set_AbsoluteEnd(ValueKeyValue(master, QStringLiteral("EndDate"), 0).ToDouble());
    SetHorizon();
  }
  // Catches an id that occurs twice in the same master, while HasItem catches ids loaded earlier.
  // A master holding BOSite.Id 7 twice leads to one request.
  std::vector<int32_t> requested;
  int32_t count = 0;
  master->Get_Count(count);
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    OleVariant value;
    master->Get_Key(i, key);
    master->Get_Value(i, value);
    const int32_t classId = KeyToClassId(key);
    // Skips keys that are not objects, such as the dates, and empty values before they are turned
    // into a number.
    if (classId == 0 || value.IsNull() || value.IsEmpty()) continue;
    const int32_t id = value.ToInteger();
    if (std::find(requested.begin(), requested.end(), id) != requested.end()) continue;
    if (!IDIsClass(id, classId) || DataModule->HasItem(id)) continue;
    requested.push_back(id);
    RequestItem(id);
  }
}

// ---- masters, details and drops

void TOVInventoryValueForm::Notified(IOVMasterData* master, bool settled) {
  TOVDataAppletForm::Notified(master, settled);
  // Acts only on a settled master, and not after closing has begun or the data module is gone.
  if (!settled || m_closing || !DataModule) return;
  // A master without accepted objects empties the charts. The stored context is cleared too, so
  // the same objects coming back later count as new and are loaded again.
  if (!HasAcceptedObject(master)) {
    SetMasterOptionsSynchronization(true);
    StartBusy();
    const auto end = qScopeGuard([this] { EndBusy(); });
    DataModule->ClearItems();
    InvalidateViews();
    CurrentChartView()->RefreshView();
    ContextCompare->Context.Clear();
  } else if (!ContextCompare->IsSameContext(master)) {
    // A new context replaces the old objects instead of adding to them. An unchanged context
    // reaches neither branch and leaves the charts alone.
    SetMasterOptionsSynchronization(true);
    DataModule->ClearItems();
    LoadValuesFromMaster(master);
  }
}

void TOVInventoryValueForm::NewMasterConnecting(IOVMasterData* master) {
  TOVDataAppletForm::NewMasterConnecting(master);
  // The window's own picker does not count as external; only other masters make SetHorizon switch
  // the synchronisation off.
  if (!applet_parts::IsFormOfVerb(master, ItemPickerVerbGUID)) ExternalMaster = true;
}

// Returns the window to picking its own objects: the left panel reappears, drill-down ends, and a
// picker is created if there is none yet. During closing none of this is done.
void TOVInventoryValueForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  if (m_closing || IsClosing) return;
  LeftAppletToolPanel->SetVisible(true);
  DrillDown = false;
  if (!ItemSelector) CreateItemSelector();
  if (!applet_parts::IsFormOfVerb(master, ItemPickerVerbGUID)) ExternalMaster = false;
  SetToolbarButton(SelectorButton, true, true, true);
  SetButtonState();
  ResizeAllContainedForms();
}

void TOVInventoryValueForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                     const QString& classIndexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  // Besides hiding the panel and the selector button, this flag disables Remove All in the popup
  // and makes AfterServiceFinished leave the detailed view.
  DrillDown = true;
  LeftAppletToolPanel->SetVisible(false);
  SetButtonState();
}

void TOVInventoryValueForm::ChartDragOver(TObject* source, bool& accept) {
  accept = false;
  // An exception while the dragged data is read turns into a refusal and does not leave the drag
  // handler.
  try {
    auto* drag = dynamic_cast<TOVDragObject*>(source);
    // The class name is compared exactly, so objects of a class derived from TOVDragObject are
    // refused although the cast succeeds.
    if (!drag || drag->ClassName() != QLatin1String("TOVDragObject")) return;
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    accept = HasAcceptedObject(master.get());
  } catch (const std::exception&) {
    accept = false;
  }
}

void TOVInventoryValueForm::ChartDragDrop(TObject* source) {
  bool accept = false;
  // Runs the drag test again at the moment of the drop. The dropped objects are added to those
  // shown, since ClearItems is not called here.
  ChartDragOver(source, accept);
  if (!accept) return;
  if (ComPtr<IOVMasterData> master = DraggedMasterData(source)) LoadValuesFromMaster(master.get());
}

// ---- service hooks

void TOVInventoryValueForm::BeforeServiceStart() {
  // ServiceBusy is a flag, not a counter: of several services starting in a row, only the first
  // calls StartBusy, and the first to finish calls EndBusy.
  if (ServiceBusy) return;
  ServiceBusy = true;
  StartBusy();
}

void TOVInventoryValueForm::AfterServiceFinished() {
  // The guard gives the busy state back on every way out, including the early return while
  // closing.
  const auto end = qScopeGuard([this] {
    if (!ServiceBusy) return;
    ServiceBusy = false;
    EndBusy();
  });
  if (m_closing) return;
  InvalidateViews();
  // The view is off while the grouping may change, so new data and new grouping are taken up
  // together when it is switched on again.
  CurrentChartView()->SetActive(false);
  if (HorizonChanged) {
    HorizonChanged = false;
    ChangeGroupMode(uint8_t(BestGroupMode(HorizonStart, HorizonEnd)));
  }
  // New data under drill-down leaves the detailed view for the individual one. SetView(1)
  // activates the view itself, so only the other branch has to.
  if (View == 2 && DrillDown) {
    SetView(1);
  } else {
    CurrentChartView()->SetActive(true);
  }
}

// ---- views and groups

TOVChartView* TOVInventoryValueForm::CurrentChartView() const {
  // Any value other than 0 or 1 means the detailed view.
  return View == 0 ? StackChartView : View == 1 ? MultipleItemChartView : DetailedChartView;
}

// Only marks the views. SetView refreshes a marked view when it is next shown, and
// ChartViewAfterUpdate clears the mark.
void TOVInventoryValueForm::InvalidateViews() {
  for (bool& refresh : ViewNeedsRefresh) refresh = true;
}

void TOVInventoryValueForm::SetView(uint8_t view) {
  // Choosing the view already shown does nothing, except during construction, when the first view
  // has to be set up.
  if (view == View && !Constructing) return;
  // The other views keep their series: the selection of the individual chart counts in every view.
  View = view;
  if (View == 0) {
    StackChart->SelectionMode = ovslSamePoints;
    ChartDataGrid->SetDataSource(CumulDataSource);
    ChartLegend->SetSelection(false);
    MasterPageControl->SetActivePage(StackTabSheet);
  } else if (View == 1) {
    MultiItemChart->SelectionMode = ovslSameSeries;
    ChartDataGrid->SetDataSource(DataDataSource);
    MasterPageControl->SetActivePage(MultiTabSheet);
    // The invalid id withdraws the selection of a single object that the detailed view makes in
    // the data module.
    DataModule->SelectItem(COVAPIInvalidRecordID);
  } else {
    ChartDataGrid->SetDataSource(DataDataSource);
    MasterPageControl->SetActivePage(DetailTabSheet);
    TChartSeries* series = nullptr;
    int point = -1;
    // The detailed view shows the object last selected in the individual chart. With no selection
    // the id is COVAPIInvalidRecordID.
    MultiItemChart->GetLastSelection(series, point);
    const int32_t id = series ? MultipleItemChartView->GetIdBySeries(series) : COVAPIInvalidRecordID;
    DataModule->SelectItem(id);
    DetailedChartView->SetSelectedRecord(id);
  }
  // Activated after the record has been selected above, so the detailed view starts on the right
  // object. Column page, grid and chart are then pointed at the same view.
  CurrentChartView()->SetActive(true);
  ColumnChooserDialog->DBGridLinks().Get_DBGridLink(View)->SetActive(true);
  ChartDataGrid->SetChartView(CurrentChartView());
  ChartDataGrid->SetChart(CurrentChartView()->Chart());
  // A view that has been updated since the last change is shown as it is.
  if (ViewNeedsRefresh[View]) CurrentChartView()->RefreshView();
  SetButtonState();
}

void TOVInventoryValueForm::ChartViewAfterUpdate() {
  ViewNeedsRefresh[View] = false;
  SetButtonState();
  SetMenuState();
}

void TOVInventoryValueForm::ChartAfterSelectionChange(TOVChart* chart) {
  // The detailed view depends on this selection, so it is marked stale and SetView(2) refreshes it
  // for the newly selected object.
  if (chart == MultiItemChart) ViewNeedsRefresh[2] = true;
  SetButtonState();
  SetMenuState();
}

void TOVInventoryValueForm::MultiItemChartDblClick() {
  // The same condition as CanShowDetailed has for view 1: a selected series and a grouping coarser
  // than a day.
  if (View == 1 && GroupMode != 0 && MultiItemChart->HasSelectedSeries()) SetView(2);
  SetButtonState();
}

void TOVInventoryValueForm::ChangeGroupMode(uint8_t mode) {
  if (mode == GroupMode && !Constructing) return;
  StartBusy();
  const auto end = qScopeGuard([this] { EndBusy(); });
  GroupMode = mode;
  // The totals are worked out again after GroupMode is set and before the views get the new
  // grouping.
  DataModule->RecalculateTotals();
  for (TOVChartView* view : {StackChartView, MultipleItemChartView, DetailedChartView})
    view->SetGroupMode(TOVGroupMode(mode));
  SetButtonState();
}

void TOVInventoryValueForm::CycleGroupMode() {
  // The button steps 0, 1, 2, 3 and back to 0. In the detailed view it goes from 3 to 1, because
  // day grouping is not offered there.
  if (GroupMode >= 3) ChangeGroupMode(View == 2 ? 1 : 0);
  else ChangeGroupMode(GroupMode + 1);
}

bool TOVInventoryValueForm::CanShowDetailed() {
  // From view 1 a selected series is required; in view 2 only the grouping is checked. From view 0
  // the detailed view cannot be reached, so one goes through the individual view.
  return (View == 1 && MultiItemChart->HasSelectedSeries() && GroupMode != 0) || (View == 2 && GroupMode != 0);
}

void TOVInventoryValueForm::SetButtonState() {
  // A negative cookie means that the toolbar does not exist yet; calls made that early do nothing.
  if (SelectorButton < 0) return;
  for (uint8_t mode = 0; mode < 4; ++mode) {
    SetToolbarButtonDownState(GroupEntries[mode], GroupMode == mode);
    // Day grouping is off in the detailed view, the same rule CanShowDetailed applies before that
    // view is entered.
    SetToolbarButtonEnabledState(GroupEntries[mode], mode != 0 || View != 2);
  }
  // The index is capped at 3, the last bitmap in the table.
  SetToolbarButtonBitmap(GroupCycleButton, QString::fromLatin1(kValueGroupBitmaps[std::min<uint8_t>(GroupMode, 3)]));
  SetToolbarButtonDownState(TotalButton, View == 0);
  SetToolbarButtonDownState(IndividualButton, View == 1);
  SetToolbarButtonDownState(DetailedButton, View == 2);
  SetToolbarButtonEnabledState(DetailedButton, CanShowDetailed());
  SetToolbarButtonVisibleState(SelectorButton, !DrillDown);
  SetToolbarButtonDownState(SelectorButton, !LeftAppletToolPanel->isHidden());
}

// Brings the popup in line with the state that SetButtonState shows on the toolbar, with the same
// rules for the detailed view and for day grouping.
void TOVInventoryValueForm::SetMenuState() {
  StackViewMnu->SetChecked(View == 0);
  MultipleItemViewMnu->SetChecked(View == 1);
  StatisticsMenu->SetChecked(View == 2);
  StatisticsMenu->SetEnabled(CanShowDetailed());
  for (int i = 0; i < 3; ++i) ShowValueMenus[i]->SetChecked((*Options).*kShowFlags[i]);
  for (uint8_t mode = 0; mode < 4; ++mode) GroupModeMenus[mode]->SetChecked(GroupMode == mode);
  GroupModeMenus[0]->SetEnabled(View != 2);
}

void TOVInventoryValueForm::ChartPopupPopup() {
  SetMenuState();
  // Under drill-down the objects come from the master, so the user cannot remove them all from the
  // popup.
  for (TOVChart* chart : {StackChart, MultiItemChart, StatChart}) chart->EnabledMenu().RemoveAll = !DrillDown;
  // The bars of the total view are sums and cannot be selected, so there is nothing there to
  // remove singly.
  StackChart->EnabledMenu().Remove = false;
}

// Flips the flag of the clicked item. If that would hide all three, the call repeats itself and
// flips it back: with only work-in-process on, a click turns it off, the inner call turns it on
// and applies the options, and the outer call returns without applying them twice.
void TOVInventoryValueForm::ShowValueMenuClick(TMenuItem* item) {
  for (int i = 0; i < 3; ++i)
    if (item == ShowValueMenus[i]) (*Options).*kShowFlags[i] = !((*Options).*kShowFlags[i]);
  if (!Options->ShowInventoryAvailable && !Options->ShowWIP && !Options->ShowInTransit) {
    ShowValueMenuClick(item);
    return;
  }
  ApplyOptions();
}

void TOVInventoryValueForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie < 0) return;
  // The helper takes care of the buttons that show and hide tools. The legend button is listed
  // three times so that it governs the legends of all three views at once.
  if (applet_parts::ToggleTools(*this, cookie, down, {{SelectorButton, LeftAppletToolPanel},
                                                      {LegendButton, LegendAppletTool},
                                                      {LegendButton, MultiItemLegendAppletTool},
                                                      {LegendButton, DetailLegendAppletTool},
                                                      {MetricsButton, MetricsAppletTool},
                                                      {SeriesDataButton, SeriesDataAppletTool}})) return;
  // The view buttons act only when pressed down, so the release of a button as another is pressed
  // does not change the view.
  if (cookie == TotalButton && down) SetView(0);
  else if (cookie == IndividualButton && down) SetView(1);
  else if (cookie == DetailedButton && down) SetView(2);
  else if (cookie == GroupCycleButton) CycleGroupMode();
  else if (cookie == OptionsButton) ShowOptionDialog();
  else
    for (uint8_t mode = 0; mode < 4; ++mode)
      if (cookie == GroupEntries[mode]) ChangeGroupMode(mode);
}

// ---- removing objects

void TOVInventoryValueForm::FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) {
  TOVDataAppletForm::FormKeyDown(sender, key, shift);
  if (key != kValueDeleteKey) return;
  RemoveSelectedItems();
  // A key of 0 marks the key press as handled, by VCL convention.
  key = 0;
}

// Works from the selection of the individual chart in every view, so Delete also removes those
// objects while another view is shown.
void TOVInventoryValueForm::RemoveSelectedItems() {
  std::vector<int32_t> ids;
  for (int i = 0; i < MultiItemChart->SeriesCount(); ++i)
    if (MultiItemChart->IsSelected(MultiItemChart->Series(i)))
      ids.push_back(MultipleItemChartView->GetIdBySeries(MultiItemChart->Series(i)));
  if (ids.empty()) return;
  // Cleared only after the ids are collected, since IsSelected would no longer find them, and
  // before the items go, so the selection does not point at removed series.
  MultiItemChart->ClearSelection(false);
  for (int32_t id : ids) DataModule->RemoveItem(id);
  InvalidateViews();
  if (View == 1) MultipleItemChartView->RefreshView();
  else CurrentChartView()->RefreshView();
  SetButtonState();
}

void TOVInventoryValueForm::RemoveAllItems() {
  MultiItemChart->ClearSelection(false);
  DataModule->ClearItems();
  InvalidateViews();
  // The detailed view has no object left to show, so the window returns to the individual view.
  // SetView refreshes it because all views were just marked stale.
  if (View == 2) SetView(1);
  else CurrentChartView()->RefreshView();
  SetButtonState();
}

// ---- indicators

void TOVInventoryValueForm::RefreshMetrics() {
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < 3; ++k) {
      const QString name = QString::fromLatin1(kMetricKinds[k].first) + QString::fromLatin1(kMetricGroups[g].suffix);
      TOVMetric* metric = CurrentChartView()->GetMetricByName(name);
      // The edit is blank, not zero, when the view lacks the metric, when the metric has no value,
      // or when no objects are listed.
      const bool empty = !metric || metric->NotSet() || DataModule->ItemDataset->IsEmpty();
      // In Delphi-style formats %m writes the number as a currency amount.
      MetricEdits[g][k]->SetText(empty ? QString() : Format(QStringLiteral("%m"), {metric->GetValue()}));
    }
}

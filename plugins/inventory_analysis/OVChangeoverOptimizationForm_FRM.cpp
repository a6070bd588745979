/*
 * Runs the changeover screen: the user drops items to replace and their replacements into two
 * grids, a first service lists the affected items, and a second computes cumulative costs for
 * those ticked for analysis. Both services finish in callbacks, so running flags, a closing flag
 * and NeedsUpdate decide what may start and what is still out of date. The buckets that come back
 * are held twice, as day rows for the chart and as a plain list in which the changeover point is
 * searched. RedrawChart is where options, colours, grouping and axis mode come together; it then
 * refreshes the metrics panel and the changeover line. Options holds the values in force, while
 * DialogOptions is the copy the dialog edits and UserPreferencesChange compares.
 */
#include "plugins/inventory_analysis/OVChangeoverOptimizationForm_FRM.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <cmath>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartUtils_UNT.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVReportGenerator_CMP.h"
#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateGroup_UNT.h"
#include "framework/OVContainerForm_FRM.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "framework/OVUtils_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/inventory_analysis/OVInventoryAppletParts.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace changeover_form {

using ChangeoverForm = TOVChangeoverOptimizationForm;

// Passed to IDIsClass to test whether an id in a list still belongs to this class;
// PurgeRequestLists drops the ids that fail.
constexpr int32_t kChangeoverWarehouseItemClass = 17;
// The Windows virtual-key code of Delete.
constexpr uint16_t kChangeoverDeleteKey = 46;
// Resource ids that Message turns into text. The captions of the six curve colours stand directly
// in kChangeoverColors.
constexpr int32_t SChangeoverShowItemSelector = 13517, SChangeoverShowIndicators = 13518, SChangeoverShowLegend = 13519,
                  SChangeoverOptions = 13526, SShowRequest = 13546, SShowImpacted = 13547, SShowGraph = 13548,
                  SShowSeriesData = 13549, SItemToReplace = 13550, SReplacement = 13551, SDemandInValue = 13559,
                  SDemandInQuantity = 13560, SChangeoverOptionsCaption = 13561, SChangeover = 13562, SOtherSite = 13565,
                  SChangeoverLine = 13599, SChangeoverValueAxis = 13608;
const QString kChangeoverSelectedView = QStringLiteral("SelectedView");
// The key under which dragged data carries its item ids. Both the test while dragging and the drop
// read it, so a drag without this key is refused.
const QString kDragKey = QStringLiteral("BOWarehouseSKUItem.Id");

// Ties a chart series to the day-table column it plots and to its colour key. The name is also how
// RedrawChart and LegendGetInfo find the series definition again.
struct TChangeoverSeriesSpec {
  const char* name;
  const char* yField;
  const char* title;
  const char* colorKey;
  int view;  // 0 always, 1 with "Opportunity Cost", 2 with "Potential Loss"
};
// In the legend's order.
constexpr TChangeoverSeriesSpec kSeries[] = {
    {"CostReduction", "costReduction", "Cost Reduction", "COVCostReductionColor", 1},
    {"NonCommitedSupply", "cumUncommitedSupply", "Non Committed Supply", "COVCumulativeNonCommitedSupplyColor", 1},
    {"TotalOpportunityCost", "totalOpportunityCost", "Total Opportunity Cost", "COVTotalOpportunityCostColor", 0},
    {"MinimumInventory", "minInventoryValue", "Minimum Inventory", "COVMinimumInventoryValueColor", 2},
    {"FutureCommitedSupply", "futureCommitedSupply", "Future Committed Supply", "COVFutureCommitedSupplyColor", 2},
    {"TotalPotentialLoss", "totalPotentialLoss", "Total Potential Loss", "COVTotalPotentialLostColor", 0}};
// The name serves both for registering the colour with the colour service and for looking it up
// later, and DefaultColor searches by it too.
struct TColorSpec {
  const char* name;
  int32_t caption;
  uint32_t color;  // $00BBGGRR
};
// The bytes run blue, green, red: 0x000080FF is red 255, green 128, blue 0, an orange.
constexpr TColorSpec kChangeoverColors[] = {
    {"COVCostReductionColor", 13553, 0x00FFFF00},        {"COVCumulativeNonCommitedSupplyColor", 13554, 0x00FF0000},
    {"COVTotalOpportunityCostColor", 13555, 0x00800000}, {"COVMinimumInventoryValueColor", 13556, 0x00000080},
    {"COVFutureCommitedSupplyColor", 13557, 0x000000FF}, {"COVTotalPotentialLostColor", 13558, 0x000080FF},
    {"COVChangeOverColor", SChangeoverLine, 0x0000FFFF}};
// Supplies the colour used when the colour service is not available. A key not in the table gives
// black.
TColor DefaultColor(const char* key) {
  for (const TColorSpec& color : kChangeoverColors)
    if (QByteArrayView(color.name) == key) return TColor(color.color);
  return clBlack;
}
// Indexed by group mode, 0 for day to 3 for year, like the names below. Mode 4 means that no
// grouping has been chosen yet and must not be used as an index.
const char* const kChangeoverGroupBitmaps[] = {"COVBMP_CMN_GROUP_DAY", "COVBMP_CMN_GROUP_WEEK",
                                               "COVBMP_CMN_GROUP_MONTH", "COVBMP_CMN_GROUP_YEAR"};
const char* const kChangeoverGroupNames[] = {"Day", "Week", "Month", "Year"};
// The field names must match columns of the data module's day table; the numbers are the starting
// widths.
constexpr std::pair<const char*, int> kChartColumns[] = {
    {"date", 80},           {"costReduction", 90},        {"cumUncommitedSupply", 110}, {"totalOpportunityCost", 110},
    {"minInventoryValue", 90}, {"futureCommitedSupply", 110}, {"totalPotentialLoss", 110}};
constexpr std::pair<const char*, int> kChangeoverImpactedColumns[] = {
    {"analyse", 45},
    {"common", 50},
    {"WarehouseItemP.code", 95},
    {"WarehouseItemP.siteP.code", 152},
    {"WarehouseItemP.warehouseP.code", 99},
    {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", 98},
    {"WarehouseItemP.description", 171},
    {"specificDemand", 80},
    {"WarehouseItemP.standardCost", 82},
    {"valueAdded", 71},
    {"safetyStockBeforeHorizon", 72},
    {"inventoryBeforeHorizon", 129},
    {"totalDemand", 84},
    {"committedSupply", 99},
    {"nonCommittedSupply", 121},
    {"warehouseItemP.UOM", 128}};
// Persistent options: name, member, default.
constexpr std::pair<const char*, bool TOVUseUpOptimizationCallBack::*> kFlags[] = {
    {"COVFirmPlannedAsReleased", &TOVUseUpOptimizationCallBack::FirmPlannedAsReleased},
    {"COVAutomaticHorizon", &TOVUseUpOptimizationCallBack::AutomaticHorizon},
    {"COVBottomAxisInDate", &TOVUseUpOptimizationCallBack::BottomAxisInDate}};
// Matched to kFlags by position, so both arrays must have the same length and order. The same
// holds for kPercentages and its defaults.
constexpr bool kFlagDefaults[] = {false, true, true};
constexpr std::pair<const char*, double TOVUseUpOptimizationCallBack::*> kPercentages[] = {
    {"COVSpecificDemandThreshold", &TOVUseUpOptimizationCallBack::SpecificDemandThreshold},
    {"COVCostReductionPercentage", &TOVUseUpOptimizationCallBack::CostReductionPercentage}};
constexpr double kPercentageDefaults[] = {100, 25};

const TFormResourceRegistration formResource(ChangeoverForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<ChangeoverForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.SetCaption(QStringLiteral("Changeover Optimization"));
});
const TOVDataAppletClassRegistration<ChangeoverForm> formOperations;

}  // namespace changeover_form

using namespace changeover_form;

// ---- the request grid

TOVRequestGrid::TOVRequestGrid(TComponent* owner, QWidget* parent, const QString& header) : TStringGrid(owner, parent) {
  SetColCount(1);
  // Row 0 is the fixed header, and a grid needs at least one row that is not fixed. An empty list
  // therefore shows one blank row, and RemoveCode and ClearCodes never go below two rows.
  SetRowCount(2);
  SetFixedCols(0);
  SetFixedRows(1);
  SetDefaultColWidth(50);
  SetDefaultRowHeight(17);
  SetCells(0, 0, header);
}

// The row equals the item's position in its list counted from 1, because the header takes row 0.
// The third item goes to row 3, and the grid grows to four rows if it had fewer.
void TOVRequestGrid::PutCode(int row, const QString& code) {
  if (row >= RowCount()) SetRowCount(row + 1);
  SetCells(0, row, code);
  AutoSizeColumns();
}

// Removes the first row with this code by moving the ones below it up. With A, B, C in rows 1 to
// 3, removing B puts C in row 2, blanks row 3 and cuts the count from 4 to 3.
void TOVRequestGrid::RemoveCode(const QString& code) {
  for (int row = 1; row < RowCount(); ++row) {
    if (Cells(0, row) != code) continue;
    for (int below = row; below + 1 < RowCount(); ++below) SetCells(0, below, Cells(0, below + 1));
    SetCells(0, RowCount() - 1, QString());
    // With a single item left, the row stays as the blank one the grid needs.
    if (RowCount() > 2) SetRowCount(RowCount() - 1);
    break;
  }
  AutoSizeColumns();
}

void TOVRequestGrid::ClearCodes() {
  SetRowCount(2);
  SetCells(0, 1, QString());
  AutoSizeColumns();
}

void TOVRequestGrid::AutoSizeColumns() { AutoSizeGridCols(this); }

// The column width depends on the grid's width, so it is fitted again after each resize.
void TOVRequestGrid::resizeEvent(QResizeEvent* event) {
  TStringGrid::resizeEvent(event);
  AutoSizeColumns();
}

// ---- construction

TOVChangeoverOptimizationForm::TOVChangeoverOptimizationForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  // The order matters: the chart view needs the chart made by CreateLayout, and the menus attach
  // to the request grids, the chart and the data grids. Options and the data module do not exist
  // until AfterConstruction.
  CreateLayout();
  CreateChartView();
  CreateMetricsPanel();
  CreateGrids();
  CreateMenus();
  IniOut = applet_parts::MakeIniOut(this, "IniOut",
      {"PicketAppletTool;Width;150;;;0;0", "MetricsAppletTool;Visible;True;;;0;0", "MetricsAppletTool;Width;150;;;0;0",
       "LegendAppletTool;Visible;True;;;0;0", "LegendAppletTool;Height;20;;;0;0",
       "SeriesDataAppletTool;Visible;False;;;0;0", "SeriesDataAppletTool;Height;100;;;0;0",
       "GridAppletTool;Visible;True;;;0;0", "GridAppletTool;Height;100;;;0;0", "RequestSplitter;Percent;50;;;0;0"});
}

TOVChangeoverOptimizationForm::~TOVChangeoverOptimizationForm() {
  // Set before anything is taken down, so a service that finishes during destruction finds the
  // flag and leaves the form's data alone.
  m_closing = true;
  // The chart view stops reading before its data source loses the dataset. BeforeClose does the
  // same; it is repeated here for a form destroyed without that call.
  if (ChartView) ChartView->SetActive(false);
  for (TDataSource* source : {ImpactedDataSource, ChartDataSource}) source->SetDataSet(nullptr);
  ItemSelector.Reset();
  ColorOptions.Reset();
  HorizonOptions.Reset();
}

void TOVChangeoverOptimizationForm::CreateLayout() {
  ImpactedDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ImpactedDataSource"));
  ChartDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ChartDataSource"));
  auto tool = [this](QWidget* parent, const char* name, TAlign align, int size, bool visible) {
    return MakeAppletTool(this, parent, QString::fromLatin1(name), align, size, visible);
  };
  PicketAppletTool = tool(this, "PicketAppletTool", alLeft, 150, true);
  SitePickerAppletHostPanel = applet_parts::MakePickerHostPanel(*this, PicketAppletTool, "SitePickerAppletHostPanel");
  MetricsAppletTool = tool(this, "MetricsAppletTool", alRight, 150, true);
  GridAppletTool = tool(this, "GridAppletTool", alBottom, 100, true);
  SeriesDataAppletTool = tool(this, "SeriesDataAppletTool", alBottom, 100, false);

  UseUpPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("UseUpPageControl"));
  UseUpPageControl->SetAlign(alClient);
  auto page = [this](const char* name, const char* caption) {
    return applet_parts::MakeTabSheet(this, UseUpPageControl, name, caption, false);
  };
  ReplacementTabSheet = page("ReplacementTabSheet", "Replacement");
  GraphTabSheet = page("GraphTabSheet", "Graph");

  auto* buttons = MakeControl<TPanel>(this, ReplacementTabSheet, QStringLiteral("UpdatePanel"));
  buttons->SetAlign(alBottom);
  buttons->SetHeight(32);
  buttons->SetBevelOuter(bvNone);
  UpdateButton = MakeControl<TButton>(this, buttons, QStringLiteral("UpdateButton"), 4, 4, 75, 25);
  UpdateButton->SetCaption(QStringLiteral("Update"));
  UpdateButton->SetHint(QStringLiteral("Update the changeover optimization information."));
  UpdateButton->OnClick = [this](TObject*) { RequestOptimization(); };
  RequestSplitter = MakeControl<TRzSplitter>(this, ReplacementTabSheet, QStringLiteral("RequestSplitter"));
  RequestSplitter->SetAlign(alClient);
  RequestSplitter->SetOrientation(orVertical);
  RequestSplitter->SetUsePercent(true);
  RequestSplitter->SetPercent(44);
  // Reacts to each move of the splitter, so neither grid can be squeezed out of sight.
  RequestSplitter->OnChange = [this](TObject*) { HoldRequestSplitter(); };
  // Builds both request grids alike. The handlers capture the grid they belong to, and that grid
  // later decides whether the items to replace or the replacements are changed.
  auto grid = [this](QWidget* parent, const char* name) {
    auto* made = new TOVRequestGrid(this, parent, QString());
    made->SetName(QString::fromLatin1(name));
    made->SetAlign(alClient);
    made->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
      GridDragOver(source, accept);
    };
    made->OnDragDrop = [this, made](TObject*, TObject* source, int, int) { GridDragDrop(made, source); };
    made->OnKeyDown = [this, made](TObject*, uint16_t& key, TShiftState) {
      if (key != kChangeoverDeleteKey) return;
      RemoveFromRequest(made, made->Cells(made->Col(), made->Row()));
      // Marks the key as handled, so the grid does not process Delete itself.
      key = 0;
    };
    return made;
  };
  ToReplaceGrid = grid(RequestSplitter->UpperLeft(), "ToReplaceGrid");
  ReplacementGrid = grid(RequestSplitter->LowerRight(), "ReplacementGrid");

  LegendAppletTool = tool(GraphTabSheet, "LegendAppletTool", alBottom, 20, true);
  OVChartLegend = MakeControl<TOVChartLegend>(this, LegendAppletTool, QStringLiteral("OVChartLegend"));
  OVChartLegend->SetAlign(alClient);
  // The legend sorts its entries by caption, so the handler below puts a number in front of each
  // caption to keep the order of kSeries.
  OVChartLegend->SetSorted(true);
  OVChartLegend->OnGetLegendInfo = [this](TObject*, int index, QString& caption, TColor&, TOVLegendShapeType&) {
    LegendGetInfo(index, caption);
  };
  UseUpChart = MakeControl<TOVChart>(this, GraphTabSheet, QStringLiteral("UseUpChart"));
  UseUpChart->SetAlign(alClient);
  UseUpChart->SetView3D(false);
  // The chart's own legend is switched off because the separate legend panel takes its place.
  UseUpChart->Legend().Visible = false;
  UseUpChart->Title().Text = QStringList{QStringLiteral("Changeover Optimization")};
  OVChartLegend->SetChart(UseUpChart);
  ChangeoverLine = UseUpChart->StaticLines().Add();
  ChangeoverLine->Name = QStringLiteral("Changeover");
  ChangeoverLine->SetAxis(ovslaBottomAxis);
  ChangeoverLine->ReadOnly = true;
  ChangeoverLine->SetNotificationInterval(250);
  ChangeoverLine->SetVisible(false);
  // The line's value is a date or a demand figure depending on the axis mode, so it is routed
  // accordingly. Options does not exist yet when this handler is attached; the line stays hidden
  // and read-only until RefreshStaticLine.
  ChangeoverLine->OnValueChange = [this](TOVStaticLine* line) {
    if (Options->BottomAxisInDate) SetChangeoverDate(line->Value());
    else SetChangeoverDemand(line->Value());
  };
}

// Creates one line series per entry of kSeries. The x field, visibility and colour set here are
// starting values that RedrawChart sets again at each redraw.
void TOVChangeoverOptimizationForm::CreateChartView() {
  ChartView = MakeComponent<TOVChartView>(*this, QStringLiteral("ChartView"));
  ChartView->SetChart(UseUpChart);
  ChartView->SetSeriesDataDatasource(ChartDataSource);
  ChartView->SetUseHorizon(true);
  ChartView->SetAutomaticHorizon(false);
  ChartView->SetGroupMode(ovgrOneDay);
  ChartView->UpdateOnSelection = false;
  for (const TChangeoverSeriesSpec& spec : kSeries) {
    TOVSeriesDefinition* definition = ChartView->SeriesDefinitions()->Add();
    definition->SetName(QString::fromLatin1(spec.name));
    definition->SetSeriesClass(ovscLine);
    definition->SeriesMode = ovsmSingle;
    definition->FunctionType = ovsctSum;
    definition->XField = QStringLiteral("date");
    definition->YField = QString::fromLatin1(spec.yField);
    definition->GetTitleMethod = ovnmHardCoded;
    definition->Title = QString::fromLatin1(spec.title);
    definition->GetColorMethod = ovcmHardCoded;
    definition->SetColor(DefaultColor(spec.colorKey));
  }
  ChartView->OnAfterUpdate = [this](TOVChartView*) { ChartViewAfterUpdate(); };
  // The start handler enters the busy state and then takes the progress bar; the end handler
  // undoes both in reverse. The calls have to stay paired, or the applet would remain busy.
  ChartView->OnStartCalculation = [this](TOVChartView*, TOVViewCalculations) {
    StartBusy();
    CaptureProgressBar(ProgressCookie, false);
  };
  ChartView->OnEndCalculation = [this](TOVChartView*, TOVViewCalculations) {
    ReleaseProgressBar(ProgressCookie);
    EndBusy();
  };
  ChartView->OnCalculationProgress = [this](TOVChartView*, const QString& caption, int percent, TOVViewCalculations) {
    SetProgress(ProgressCookie, percent, caption);
  };
}

void TOVChangeoverOptimizationForm::CreateMetricsPanel() {
  auto* items = MakeControl<TGroupBox>(this, MetricsAppletTool, QStringLiteral("ItemsGroupBox"), 4, 4, 140, 100);
  items->SetCaption(QStringLiteral("Items"));
  auto label = [this](QWidget* parent, const char* name, const char* caption, int top) {
    auto* made = MakeControl<TLabel>(this, parent, QString::fromLatin1(name), 8, top, 120, 16);
    made->SetCaption(QString::fromLatin1(caption));
  };
  label(items, "AnalyzeLabel", "Analyze:", 18);
  ImpactedItemEdit = MakeControl<TEdit>(this, items, QStringLiteral("ImpactedItemEdit"), 8, 34, 120, 20);
  ImpactedItemEdit->SetReadOnly(true);
  label(items, "CostReductionLabel", "Cost Reduction:", 58);
  CostReductionUnitEdit = MakeControl<TOVUnitEdit>(this, items, QStringLiteral("CostReductionUnitEdit"), 8, 74, 70, 21);
  CostReductionUnitEdit->SetUnitSymbol(QStringLiteral("%"));
  CostReductionUnitEdit->SetUnitPos(uspRight);
  CostReductionUnitEdit->SetIncrement(5);
  CostReductionUnitEdit->SetPageSize(10);
  CostReductionUnitEdit->SetMax(100);
  CostReductionUnitEdit->SetValue(25);
  // Attached after the starting value is set. Later values set from code do reach the handler,
  // which ignores a value equal to the current option.
  CostReductionUnitEdit->OnChange = [this](TObject*) { CostReductionUnitEditChange(); };

  auto* changeover =
      MakeControl<TGroupBox>(this, MetricsAppletTool, QStringLiteral("ChangeoverGroupBox"), 4, 110, 140, 150);
  changeover->SetCaption(QStringLiteral("Changeover"));
  DateRadioButton = MakeControl<TRadioButton>(this, changeover, QStringLiteral("DateRadioButton"), 8, 18, 120, 18);
  DateRadioButton->SetCaption(QStringLiteral("Date:"));
  ChangeoverDateEdit = MakeControl<TOVDateTimeEdit>(this, changeover, QStringLiteral("ChangeoverDateEdit"), 8, 38, 120, 21);
  ChangeoverDateEdit->SetDisplayDateOnly(true);
  ChangeoverDateEdit->SetReadOnly(true);
  ChangeoverDateEdit->OnDateChange = [this](TObject*) { SetChangeoverDate(ChangeoverDateEdit->GetDate()); };
  DemandRadioButton = MakeControl<TRadioButton>(this, changeover, QStringLiteral("DemandRadioButton"), 8, 64, 120, 18);
  DemandRadioButton->SetCaption(QStringLiteral("Demand:"));
  DemandEdit = MakeControl<TEdit>(this, changeover, QStringLiteral("DemandEdit"), 8, 84, 120, 20);
  DemandEdit->SetReadOnly(true);
  // SetBottomAxisInDate returns at once when the mode is already in force, so checking a button
  // from code does not cause a second redraw.
  DateRadioButton->OnClick = [this](TObject*) { SetBottomAxisInDate(true); };
  DemandRadioButton->OnClick = [this](TObject*) { SetBottomAxisInDate(false); };
  AutomaticCheckBox = MakeControl<TCheckBox>(this, changeover, QStringLiteral("AutomaticCheckBox"), 8, 112, 120, 20);
  AutomaticCheckBox->SetCaption(QStringLiteral("Automatic"));
  // Stays disabled until an optimization has been requested, since before that there are no
  // figures to search.
  AutomaticCheckBox->setEnabled(false);
  AutomaticCheckBox->OnClick = [this](TObject*) { AutomaticCheckBoxClick(); };
}

void TOVChangeoverOptimizationForm::CreateGrids() {
  // Puts a header bar with a column button above a grid. The header is aligned to the top and
  // created before the grid, which fills the space that remains.
  auto header = [this](TOVAppletTool* parent, const char* name) {
    auto* panel = MakeControl<TPanel>(this, parent, QString::fromLatin1(name) + QStringLiteral("HeaderPanel"));
    panel->SetAlign(alTop);
    panel->SetHeight(26);
    panel->SetBevelOuter(bvNone);
    auto* button = MakeControl<TSpeedButton>(this, panel, QString::fromLatin1(name) + QStringLiteral("ColumnButton"), 2,
                                             2, 23, 22);
    button->SetHint(QStringLiteral("Column Selector"));
    return button;
  };
  TSpeedButton* chartColumns = header(SeriesDataAppletTool, "ChartGrid");
  ChartGrid = MakeControl<TOVChartDBGrid>(this, SeriesDataAppletTool, QStringLiteral("ChartGrid"));
  ChartGrid->SetAlign(alClient);
  TDBGridOptions options = ChartGrid->Options();
  // The chart data is for reading: whole rows are selected and editing is off. The affected items
  // grid keeps its editing options, because its analyse column is ticked by the user.
  options.Include(dgRowSelect);
  options.Exclude(dgEditing);
  ChartGrid->SetOptions(options);
  ChartGrid->SetReadOnly(true);
  ChartGrid->OnUpdateReportHeader = [this](TObject*, TOVReportGenerator* generator, int&) {
    ChartGridUpdateReportHeader(generator);
  };
  TSpeedButton* impactedColumns = header(GridAppletTool, "ImpactedItemGrid");
  ImpactedItemGrid = MakeControl<TOVChartDBGrid>(this, GridAppletTool, QStringLiteral("ImpactedItemGrid"));
  ImpactedItemGrid->SetAlign(alClient);
  for (const auto& [field, width] : kChartColumns) {
    TColumn* column = ChartGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->SetWidth(width);
  }
  for (const auto& [field, width] : kChangeoverImpactedColumns) {
    TColumn* column = ImpactedItemGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->SetWidth(width);
  }
  // Makes the grids keep the columns built above instead of generating one for each field of the
  // dataset.
  for (TOVChartDBGrid* grid : {ChartGrid, ImpactedItemGrid}) grid->Columns().SetState(csCustomized);
  ColumnChooserDialog = new TOVColumnChooserDialog(this);
  ColumnChooserDialog->SetName(QStringLiteral("ColumnChooserDialog"));
  // The order of the links matters, because the dialog is opened by index: 0 has to be the chart
  // data grid and 1 the affected items grid. The buttons and popup menus in this form use these
  // two numbers.
  inventory_applets::SetUpColumnChooser(*ColumnChooserDialog, ChartGrid, {"Changeover"});
  TOVDBGridLink* impactedLink = ColumnChooserDialog->DBGridLinks().Add();
  impactedLink->SetDBGrid(ImpactedItemGrid);
  impactedLink->SetTabCaption(QStringLiteral("Affected Items"));
  chartColumns->OnClick = [this](TObject*) { ColumnChooserDialog->Execute(0); };
  impactedColumns->OnClick = [this](TObject*) { ColumnChooserDialog->Execute(1); };
  for (TSpeedButton* button : {chartColumns, impactedColumns})
    LoadSpeedButtonGlyph(button, QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR"));
}

void TOVChangeoverOptimizationForm::CreateMenus() {
  // Adds an entry under the given parent, or at the top level of the menu when there is none. An
  // entry without a click function merely holds a submenu.
  auto item = [this](TPopupMenu* menu, TMenuItem* parent, const char* name, const char* caption,
                     std::function<void()> click) {
    auto* made = new TMenuItem(this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(QString::fromLatin1(caption));
    if (click) made->OnClick = [click](TObject*) { click(); };
    (parent ? parent : menu->Items())->Add(made);
    return made;
  };
  auto popup = [this](const char* name) {
    auto* menu = new TPopupMenu(this);
    menu->SetName(QString::fromLatin1(name));
    return menu;
  };
  ChartPopup = popup("ChartPopup");
  GroupByMenu = item(ChartPopup, nullptr, "GroupByMenu", "Group By", nullptr);
  // The loop variable is captured by value, so each entry keeps its own group mode from 0 to 3.
  for (uint8_t mode = 0; mode < 4; ++mode) {
    GroupMenuEntries[mode] =
        item(ChartPopup, GroupByMenu, (QByteArray("GroupBy") + kChangeoverGroupNames[mode]).constData(),
             kChangeoverGroupNames[mode], [this, mode] { SetGroupMode(mode); });
    GroupMenuEntries[mode]->SetRadioItem(true);
  }
  TMenuItem* view = item(ChartPopup, nullptr, "ViewMenu", "View", nullptr);
  // The View entries switch the component curves on and off; the two total curves stay visible
  // either way, since their view number in kSeries is 0.
  OpportunityCostMenu = item(ChartPopup, view, "OpportunityCostMenu", "Opportunity Cost", [this] {
    ShowOpportunityCost = !ShowOpportunityCost;
    RedrawChart();
  });
  PotentialLossMenu = item(ChartPopup, view, "PotentialLossMenu", "Potential Loss", [this] {
    ShowPotentialLoss = !ShowPotentialLoss;
    RedrawChart();
  });
  TMenuItem* changeover = item(ChartPopup, nullptr, "ChangeoverMenu", "Changeover", nullptr);
  DatesMenu = item(ChartPopup, changeover, "DatesMenu", "Dates", [this] { SetBottomAxisInDate(true); });
  DemandMenu = item(ChartPopup, changeover, "DemandMenu", "Demand", [this] { SetBottomAxisInDate(false); });
  for (TMenuItem* entry : {DatesMenu, DemandMenu}) entry->SetRadioItem(true);
  // States are brought up to date when the menu opens, so code that changes the grouping, the axis
  // or the visible curves need not touch these entries.
  ChartPopup->OnPopup = [this](TObject*) {
    // Grouping by day, week, month or year has no meaning when the bottom axis shows demand.
    GroupByMenu->SetEnabled(Options->BottomAxisInDate);
    SetGroupStates();
    OpportunityCostMenu->SetChecked(ShowOpportunityCost);
    PotentialLossMenu->SetChecked(ShowPotentialLoss);
    DatesMenu->SetEnabled(DateRadioButton->isEnabled());
    DatesMenu->SetChecked(DateRadioButton->Checked());
    DemandMenu->SetEnabled(DemandRadioButton->isEnabled());
    DemandMenu->SetChecked(DemandRadioButton->Checked());
    UseUpChart->FillDefaultMenuItems();
  };
  UseUpChart->SetPopupMenu(ChartPopup);

  RequestPopup = popup("RequestPopup");
  RemoveMenu = item(RequestPopup, nullptr, "RemoveMenu", "Remove", [this] {
    // Taken from the current cell. On the header or the blank row the text matches no listed item,
    // and RemoveFromRequest then does nothing.
    if (m_menuGrid) RemoveFromRequest(m_menuGrid, m_menuGrid->Cells(m_menuGrid->Col(), m_menuGrid->Row()));
  });
  RemoveAllMenu = item(RequestPopup, nullptr, "RemoveAllMenu", "Remove All", [this] {
    if (m_menuGrid) RemoveAllFromRequest(m_menuGrid);
  });
  // Both grids share one popup menu. The mouse press comes before the menu opens, so it is the
  // moment to record which grid the commands refer to and to enable them if that grid's list has
  // items.
  for (TOVRequestGrid* grid : {ToReplaceGrid, ReplacementGrid}) {
    grid->SetPopupMenu(RequestPopup);
    grid->OnMouseDown = [this, grid](TObject*, TMouseButton, TShiftState, int, int) {
      m_menuGrid = grid;
      const bool any = !(grid == ToReplaceGrid ? ItemsToReplace : Replacements).empty();
      RemoveMenu->SetEnabled(any);
      RemoveAllMenu->SetEnabled(any);
    };
  }
  ImpactedPopup = popup("ImpactedPopup");
  ResetMenu = item(ImpactedPopup, nullptr, "ResetMenu", "Reset", [this] { ResetAnalyse(); });
  TMenuItem* impactedColumns = item(ImpactedPopup, nullptr, "ImpactedColumnSelectorMenu", "Column Selector...",
                                    [this] { ColumnChooserDialog->Execute(1); });
  impactedColumns->SetHint(QStringLiteral("Show Column Selector for Affected Item Grid"));
  // Reset throws away the user's ticks, so there must be remembered items for it to work on.
  ImpactedPopup->OnPopup = [this](TObject*) { ResetMenu->SetEnabled(!AnalyseList.empty()); };
  ImpactedItemGrid->SetPopupMenu(ImpactedPopup);

  ChartGridPopup = popup("ChartGridPopup");
  TMenuItem* chartColumns =
      item(ChartGridPopup, nullptr, "ChartColumnSelectorMenu", "Column Selector", [this] { ColumnChooserDialog->Execute(0); });
  chartColumns->SetHint(QStringLiteral("Show Column Selector for Graph Data Grid"));
  ChartGridPopup->OnPopup = [this](TObject*) { ChartGrid->FillDefaultMenuItems(true); };
  ChartGrid->SetPopupMenu(ChartGridPopup);
  const int32_t glyph = LoadBitmap(QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR"));
  // The image is looked up by its handle. Without a bitmap, or when the handle does not lead to an
  // image, the entries simply stay without a glyph.
  if (const QImage* image = glyph ? THandleTable::Global().FindAs<QImage>(uint32_t(glyph), HandleKindBitmap) : nullptr)
    for (TMenuItem* entry : {impactedColumns, chartColumns}) entry->SetBitmap(*image);
}

// Completes the form once its base is built: first options and services, then the data module, the
// stored settings, the data bindings, and last the toolbar and item selector. Later steps read
// what earlier ones set, so the order has to be kept.
void TOVChangeoverOptimizationForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  HelpContext = 8075;
  ::SetHelpContext(this, HelpContext);
  // Options holds the values in force and DialogOptions the copy the dialog edits.
  // UserPreferencesChange finds out what changed by comparing the two.
  Options = std::make_unique<TOVUseUpOptimizationCallBack>();
  DialogOptions = std::make_unique<TOVUseUpOptimizationCallBack>();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  // The verb is run with the form's container before that same object is asked for the horizon
  // interface. If the query gives nothing, HorizonOptions stays null and its users skip it.
  if (browser && browser->IsVerbAvailable(HorizonServiceVerbGUID, GetDocumentForm().get()))
    browser->ExecuteVerb(HorizonServiceVerbGUID, container.get());
  HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
  RegisterColors();

  Precision = DisplayPrecision;
  SetReadOnlyApplet(true);
  AnalyseSyncDone = true;
  UpdateButton->SetEnabled(false);
  // No site is fixed yet; the first item dropped into either grid decides it.
  SiteID = COVAPIInvalidRecordID;

  DataModule = TDataModule::Create<TOVChangeoverOptimizationDataModule>(this);
  LoadClassContext();
  CostReductionUnitEdit->SetValue(Options->CostReductionPercentage);
  DataModule->CloseImpactTables();
  DataModule->CloseOptimizationTables();
  DataModule->Precision = Precision;
  // Both values start equal to the option, so the first RedrawChart does not recalculate day rows
  // without need.
  DataModule->CostReductionPercentage = AppliedCostReduction = Options->CostReductionPercentage;
  ImpactedDataSource->SetDataSet(DataModule->UseUpImpactedTable);
  ImpactedItemGrid->SetDataSource(ImpactedDataSource);
  // Fires for the user's ticks and also when SynchronizeAnalyseFlags writes the field;
  // AnalyseChange tells the two apart by AnalyseSyncDone.
  DataModule->UseUpImpactedTable->FieldByName(QStringLiteral("analyse"))->OnChange = [this](TField*) {
    AnalyseChange();
  };
  ChartDataSource->SetDataSet(DataModule->DataDataset);
  ChartGrid->SetDataSource(ChartDataSource);
  ChartGrid->SetChartView(ChartView);
  ChartGrid->SetChart(UseUpChart);

  // 4 stands for "not chosen yet". RedrawChart replaces it with the mode that best suits the
  // horizon.
  GroupMode = 4;
  AutomaticCheckBox->SetChecked(true);
  // Created after the stored settings are loaded, because the item selector takes over the saved
  // view.
  CreateToolbar();
  CreateItemSelector();
  ShowPage(false);
  SetToolbarButtonEnabledState(LegendButton, false);

  // The grids were created with empty headers; their texts come from the message resources, and
  // the columns are fitted to them afterwards.
  ToReplaceGrid->SetCells(0, 0, Message(SItemToReplace));
  ReplacementGrid->SetCells(0, 0, Message(SReplacement));
  ToReplaceGrid->AutoSizeColumns();
  ReplacementGrid->AutoSizeColumns();

  ComPtr<IOVIntlService> intl = GetIntlService();
  // The currency symbol from the format settings is inserted into the axis title. Without the
  // international service the title is empty.
  UseUpChart->LeftAxis()->Title().Caption =
      intl ? intl->FmtMsg(SChangeoverValueAxis, VarArrayOf({OleVariant(FormatSettings().CurrencyString)})) : QString();
  UseUpChart->LeftAxis()->SetAxisValuesFormat(GetCurrencyAxisFormat());

  // Needs the toolbar buttons, so it cannot come before CreateToolbar.
  SetGroupStates();
  (Options->BottomAxisInDate ? DateRadioButton : DemandRadioButton)->SetChecked(true);
  ChangeoverDateEdit->SetRegistryRootKey(HKEY_CURRENT_USER);
  ChangeoverDateEdit->SetRegistryPath(GetHistoryRegistryKey());
  RefreshMetrics();
}

// Works like the horizon service: the verb runs first, then the container is asked for the
// interface. Without it the curves keep the colours from DefaultColor.
void TOVChangeoverOptimizationForm::RegisterColors() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->IsVerbAvailable(ColorServiceVerbGUID, GetDocumentForm().get()))
    browser->ExecuteVerb(ColorServiceVerbGUID, QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  if (!ColorOptions) return;
  for (const TColorSpec& color : kChangeoverColors)
    ColorOptions->RegisterColor(QString::fromLatin1(color.name), Message(color.caption), TColor(color.color), false, 0);
}

// The toggles start pressed or released according to whether their panel is hidden at this moment,
// so the button and panel agree from the start.
void TOVChangeoverOptimizationForm::CreateToolbar() {
  auto toggle = [this](const char* bitmap, int32_t hint, bool down) {
    return applet_parts::AddToolbarToggle(*this, bitmap, Message(hint), down);
  };
  SelectorButton = toggle("COVBMP_CMN_TREE_VIEW", SChangeoverShowItemSelector, true);
  LegendButton = toggle("COVBMP_CMN_LEGEND", SChangeoverShowLegend, !LegendAppletTool->isHidden());
  MetricsButton = toggle("COVBMP_CMN_METRICS", SChangeoverShowIndicators, !MetricsAppletTool->isHidden());
  ImpactedButton = toggle("COVBMP_CMN_LIST_VIEW", SShowImpacted, !GridAppletTool->isHidden());
  // The request and graph buttons form a group of two, of which one is down at a time; they mirror
  // the active page.
  StartToolbarButtonGroup(false);
  RequestButton =
      AddToolbarButton(OleVariant(QStringLiteral("COVBMP_IUO_USE_UP_OPTIMIZATION_REQUEST")), Message(SShowRequest), 4);
  GraphButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_IUO_USE_UP_OPTIMIZATION_GRAPH")), Message(SShowGraph), 4);
  EndToolbarButtonGroup();
  SetToolbarButton(RequestButton, true, true, true);
  SetToolbarButton(GraphButton, true, true, false);
  SeriesDataButton = toggle("COVBMP_CMN_SERIES_DATA", SShowSeriesData, !SeriesDataAppletTool->isHidden());
  const QString groupBy = QStringLiteral("Group By");
  GroupCycleButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_GROUP_DAY")), groupBy, 5);
  GroupMenuButton = AddToolbarButton(OleVariant(), groupBy, 5);
  StartToolbarButtonGroup(false);
  // The cookies are kept by group mode, so a clicked entry can be traced back to its mode and
  // SetGroupStates can mark the right one.
  for (int mode = 0; mode < 4; ++mode)
    GroupEntries[mode] = AddToolbarButtonMenu(GroupMenuButton, QString::fromLatin1(kChangeoverGroupNames[mode]),
                                              groupBy, QString(), false);
  EndToolbarButtonGroup();
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), Message(SChangeoverOptions), 6);
}

// Leaves ItemSelector null when the browser or the picker verb is missing or the verb returns
// nothing, and the code that uses the selector tests for that.
void TOVChangeoverOptimizationForm::CreateItemSelector() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser || !browser->IsVerbAvailable(ItemPickerVerbGUID, GetDocumentForm().get())) return;
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  const OleVariant made = browser->ExecuteVerb(ItemPickerVerbGUID, container.get());
  ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
  ItemSelector = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  if (ItemSelector) {
    // Several items can be picked and dragged together, which is why the drop handler loops over a
    // count.
    ItemSelector->Set_MultiSelect(OleTrue);
    ItemSelector->Set_DragEnabled(OleTrue);
    ItemSelector->Set_SelectedView(SelectedView);
  }
  ResizeAllContainedForms();
}

// Gives the text for a resource id, or an empty string without the international service, so
// callers need not test for the service.
QString TOVChangeoverOptimizationForm::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

void TOVChangeoverOptimizationForm::BeforeClose() {
  // Set first, because the steps below can let pending work finish, and the service callback tests
  // this flag before using the data module.
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  // The chart view stops, then the data sources let go of the datasets, and then the module that
  // owns those datasets is freed. In another order the grids or the chart could reach freed data.
  ChartView->SetActive(false);
  for (TDataSource* source : {ImpactedDataSource, ChartDataSource}) source->SetDataSet(nullptr);
  if (DataModule) {
    DataModule->Free();
    // Cleared because the service callback and the redraw and request methods test this pointer
    // before they work.
    DataModule = nullptr;
  }
}

void TOVChangeoverOptimizationForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  // The picker's view is saved while the selector still exists, and not again once closing is
  // under way.
  if (ItemSelector && !IsClosing)
    WritePersistentProperty(kChangeoverSelectedView, OleVariant(ItemSelector->Get_SelectedView()));
}

// ---- what the applet needs

void TOVChangeoverOptimizationForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  applet_parts::AddRequiredClasses(list, {"BOSite", "BOWarehouse", "BOProject", "BOProjectWarehouseSKUItem"});
}

void TOVChangeoverOptimizationForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  // These two names are the ones under which the data module creates its services, so they have to
  // be changed together.
  list.Add(QStringLiteral("Use Up Impacted Items Metrics"), false);
  list.Add(QStringLiteral("Use Up Optimization Metrics"), false);
}

void TOVChangeoverOptimizationForm::RequiredFields(TOVRequiredFieldsList& list) {
  TOVDataAppletForm::RequiredFields(list);
  list.Add(OleVariant(QStringLiteral("BOWarehouseItem")), QStringLiteral("standardCost"), false);
}

void TOVChangeoverOptimizationForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ItemPickerVerbGUID;
}

TWinControl* TOVChangeoverOptimizationForm::GetContainedFormWinControlByGUID(const QString& guid) {
  // GUID texts may differ in the case of their letters, so the comparison ignores it. The item
  // picker is hosted in the panel on the left.
  if (guid.compare(ItemPickerVerbGUID, Qt::CaseInsensitive) == 0) return SitePickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// ---- persistence and options

void TOVChangeoverOptimizationForm::ReadHorizon() {
  // Without horizon options the dates already held are kept.
  if (!HorizonOptions) return;
  HorizonStart = HorizonOptions->Get_StartDate();
  HorizonEnd = HorizonOptions->Get_EndDate();
}

// Restores the user's settings into Options and passes them on to the dialog's copy. The horizon
// service has to load its own state from the registry before ReadHorizon copies the dates.
void TOVChangeoverOptimizationForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  if (HorizonOptions)
    if (ComPtr<IOVOptions> options = HorizonOptions.Query<IOVOptions>()) options->LoadFromRegistry();
  ReadHorizon();
  // Each flag is read by its property name and stored through its member pointer, with the default
  // at the same index used when nothing has been saved.
  for (size_t i = 0; i < std::size(kFlags); ++i)
    (*Options).*kFlags[i].second =
        ReadPersistentPropertyWithDefault(QString::fromLatin1(kFlags[i].first), OleVariant(kFlagDefaults[i])).ToBool();
  if (ColorOptions)
    if (ComPtr<IOVOptions> options = ColorOptions.Query<IOVOptions>()) options->LoadFromRegistry();
  for (size_t i = 0; i < std::size(kPercentages); ++i)
    (*Options).*kPercentages[i].second =
        ReadPersistentPropertyWithDefault(QString::fromLatin1(kPercentages[i].first),
                                          OleVariant(kPercentageDefaults[i]))
            .ToDouble();
  SelectedView = ReadPersistentPropertyWithDefault(kChangeoverSelectedView, OleVariant(0)).ToInteger();
  // The dialog and the chart are told where their settings are kept before they are asked to load
  // them.
  ColumnChooserDialog->SetRegistryRoot(HKEY_CURRENT_USER);
  ColumnChooserDialog->SetRegistryKey(GetHistoryRegistryKey());
  ColumnChooserDialog->LoadFromRegistry();
  UseUpChart->SetRegistryPath(GetHistoryRegistryKey());
  UseUpChart->SetRegistryKey(QStringLiteral("Chart"));
  UseUpChart->LoadChartLook();
  // Starts both copies equal; otherwise the first preferences change would see differences the
  // user never made.
  DialogOptions->Assign(Options.get());
  HoldRequestSplitter();
}

void TOVChangeoverOptimizationForm::HoldRequestSplitter() {
  // Keeps the division between 20 and 80 percent: a stored 5 becomes 20 and 95 becomes 80. Calling
  // this from the splitter's own change event settles at once, as a value already in range is not
  // altered.
  RequestSplitter->SetPercent(std::clamp(RequestSplitter->Percent(), 20, 80));
}

void TOVChangeoverOptimizationForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  // Either interface may be null when its service was not available, and then there is nothing to
  // save for it.
  for (ComPtr<IUnknown> aggregated : {ComPtr<IUnknown>(HorizonOptions), ComPtr<IUnknown>(ColorOptions)})
    if (aggregated)
      if (ComPtr<IOVOptions> options = aggregated.Query<IOVOptions>()) options->SaveToRegistry();
  for (const auto& [name, member] : kFlags) WritePersistentProperty(QString::fromLatin1(name), OleVariant((*Options).*member));
  for (const auto& [name, member] : kPercentages)
    WritePersistentProperty(QString::fromLatin1(name), OleVariant(double((*Options).*member)));
  ColumnChooserDialog->SaveToRegistry();
  UseUpChart->SaveChartLook();
}

void TOVChangeoverOptimizationForm::ShowOptionDialog() {
  // The dialog works on a copy, so cancelling leaves Options untouched. Accepted has to be reset
  // after the Assign, which copies that member too.
  DialogOptions->Assign(Options.get());
  DialogOptions->Accepted = false;
  applet_parts::ShowModalDialog<TOVChangeoverOptimizationOptionsForm>(*this, Message(SChangeoverOptionsCaption),
                                                                      DialogOptions.get());
  if (DialogOptions->Accepted) UserPreferencesChange();
}

// Works out which parts are affected by the changed settings and does the least that covers them:
// ask for the affected items again, recompute their flags, rerun the optimization, or just redraw.
void TOVChangeoverOptimizationForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!DataModule || !Options) return;
  Precision = DisplayPrecision;
  DataModule->Precision = Precision;
  if (!Options->BottomAxisInDate) UseUpChart->BottomAxis()->SetAxisValuesFormat(GetAxisFormatForValues(Precision));
  bool synchronize = false, optimize = false, horizonChanged = false;
  if (HorizonOptions && HorizonOptions->Get_HasChanged()) {
    ReadHorizon();
    // Forgets the current grouping, so the next redraw picks one that fits the new horizon.
    GroupMode = 4;
    synchronize = optimize = horizonChanged = true;
  }
  // This and the threshold comparison have to come before the Assign below, which makes the two
  // option sets equal.
  const bool firmChanged = DialogOptions->FirmPlannedAsReleased != Options->FirmPlannedAsReleased;
  if (firmChanged) optimize = true;
  if (DialogOptions->SpecificDemandThreshold != Options->SpecificDemandThreshold) synchronize = true;
  Options->Assign(DialogOptions.get());
  (Options->BottomAxisInDate ? DateRadioButton : DemandRadioButton)->SetChecked(true);
  // Set after Options has its new value, so the change handler sees equal numbers and does not
  // start a redraw of its own.
  CostReductionUnitEdit->SetValue(Options->CostReductionPercentage);
  SetGroupStates();
  // A remembered flag takes precedence over the threshold, so the list is emptied to let the new
  // threshold or horizon decide afresh. Ticks set by hand are lost with it.
  if (synchronize) AnalyseList.clear();
  // The affected items' figures are those of the horizon and the firm-planned
  // flag they were asked with: asked again, their completion synchronises the
  // flags and, on the graph page, runs the optimisation.
  if ((horizonChanged || firmChanged) && !ItemsToReplace.empty()) {
    RequestImpactedItems();
    RedrawChart();
    return;
  }
  if (synchronize) {
    SynchronizeAnalyseFlags();
    // Different flags mean a different set of analysed items, so curves on display have to be
    // computed again. On the request page this can wait.
    if (GraphShowing()) optimize = true;
  }
  if (optimize) {
    RequestOptimization();
  } else {
    RedrawChart();
    ImpactedItemGrid->update();
  }
}

// ---- toolbar and pages

bool TOVChangeoverOptimizationForm::GraphShowing() const {
  return UseUpPageControl->ActivePage() == GraphTabSheet;
}

// Switches between the request and graph pages. The item selector is of use only for building a
// request and the legend only beside the chart, so their buttons are enabled accordingly.
void TOVChangeoverOptimizationForm::ShowPage(bool graph) {
  UseUpPageControl->SetActivePage(graph ? GraphTabSheet : ReplacementTabSheet);
  SetToolbarButtonDownState(RequestButton, !graph);
  SetToolbarButtonDownState(GraphButton, graph);
  SetToolbarButtonEnabledState(SelectorButton, !graph);
  SetToolbarButtonEnabledState(LegendButton, graph);
  // Changes made on the request page merely set NeedsUpdate; the optimization they call for runs
  // when the graph is opened.
  if (graph && NeedsUpdate) RequestOptimization();
}

void TOVChangeoverOptimizationForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie < 0) return;
  // Handles the buttons that just show or hide a panel, and returns true when the click belonged
  // to one of them.
  if (applet_parts::ToggleTools(*this, cookie, down, {{SelectorButton, PicketAppletTool},
                                                      {LegendButton, LegendAppletTool},
                                                      {MetricsButton, MetricsAppletTool},
                                                      {ImpactedButton, GridAppletTool},
                                                      {SeriesDataButton, SeriesDataAppletTool}})) return;
  // Page buttons act when pressed, not when released by the group. The cycle button steps day,
  // week, month, year and back to day; from the unchosen mode 4 it also goes to day.
  if (cookie == RequestButton && down) ShowPage(false);
  else if (cookie == GraphButton && down) ShowPage(true);
  else if (cookie == GroupCycleButton) SetGroupMode(GroupMode >= 3 ? 0 : GroupMode + 1);
  else if (cookie == OptionsButton) ShowOptionDialog();
  else
    for (uint8_t mode = 0; mode < 4; ++mode)
      if (cookie == GroupEntries[mode]) SetGroupMode(mode);
}

void TOVChangeoverOptimizationForm::SetGroupMode(uint8_t mode) {
  GroupMode = mode;
  // Selected points belong to the old grouping and are dropped before the series are rebuilt.
  UseUpChart->ClearSelection(false);
  RedrawChart();
}

void TOVChangeoverOptimizationForm::SetGroupStates() {
  // Can be reached before the toolbar exists, in which case there are no buttons to set.
  if (GroupCycleButton < 0) return;
  const bool inDate = Options->BottomAxisInDate;
  for (uint8_t mode = 0; mode < 4; ++mode) {
    // With mode 4 none of the entries matches, so none is shown as chosen and the cycle button
    // gets an empty bitmap.
    SetToolbarButtonDownState(GroupEntries[mode], GroupMode == mode);
    SetToolbarButtonEnabledState(GroupEntries[mode], inDate);
    GroupMenuEntries[mode]->SetChecked(GroupMode == mode);
  }
  GroupCycleBitmap = GroupMode < 4 ? QString::fromLatin1(kChangeoverGroupBitmaps[GroupMode]) : QString();
  SetToolbarButtonBitmap(GroupCycleButton, GroupCycleBitmap);
  for (int32_t cookie : {GroupCycleButton, GroupMenuButton}) SetToolbarButtonEnabledState(cookie, inDate);
}

void TOVChangeoverOptimizationForm::SetBottomAxisInDate(bool inDate) {
  // Besides saving work, this test ends the loop that checking a radio button below could start
  // through its click handler.
  if (!Options || Options->BottomAxisInDate == inDate) return;
  Options->BottomAxisInDate = inDate;
  // Without this the next preferences change would copy the old axis mode back from the dialog's
  // set.
  DialogOptions->Assign(Options.get());
  (inDate ? DateRadioButton : DemandRadioButton)->SetChecked(true);
  SetGroupStates();
  RedrawChart();
}

// ---- building the request

std::vector<int32_t> TOVChangeoverOptimizationForm::Ids(const std::vector<TOVObjectInfo>& list) const {
  std::vector<int32_t> ids;
  for (const TOVObjectInfo& info : list) ids.push_back(info.ID);
  return ids;
}

// Accepts a drag that carries at least one item id under kDragKey. An exception while reading the
// dragged data counts as a refusal and does not disturb the drag.
void TOVChangeoverOptimizationForm::GridDragOver(TObject* source, bool& accept) {
  accept = false;
  try {
    auto* drag = dynamic_cast<TOVDragObject*>(source);
    // The class name is compared exactly, so drag objects of derived classes are refused even
    // though the cast succeeds.
    if (!drag || drag->ClassName() != QLatin1String("TOVDragObject")) return;
    accept = inventory_applets::KeyCount(DraggedMasterData(source).get(), kDragKey) > 0;
  } catch (const std::exception&) {
    accept = false;
  }
}

// Adds the dropped items to the list behind the grid. An item is skipped if its record cannot be
// found, it belongs to another site, or it is already in this list; the rest of the drop
// continues.
void TOVChangeoverOptimizationForm::GridDragDrop(TOVRequestGrid* grid, TObject* source) {
  bool accept = false;
  GridDragOver(source, accept);
  if (!accept) return;
  std::vector<TOVObjectInfo>& list = grid == ToReplaceGrid ? ItemsToReplace : Replacements;
  bool added = false;
  TOVTable& items = *DataModule->WarehouseItemTable;
  try {
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    const int32_t count = inventory_applets::KeyCount(master.get(), kDragKey);
    items.Open();
    // Closes the table however the block is left, including by an exception from one of the reads.
    const auto close = qScopeGuard([&items] { items.Close(); });
    for (int32_t i = 0; i < count; ++i) {
      OleVariant value;
      master->Get_ValueForKey(kDragKey, i, value);
      if (value.IsNull() || value.IsEmpty() || !items.FindRecordID(value.ToInteger())) continue;
      const int32_t id = value.ToInteger();
      const QString code = items.FieldByName(QStringLiteral("uniqueCode"))->AsString();
      const int32_t site = items.FieldByName(QStringLiteral("siteP"))->AsInteger();
      // The first item accepted fixes the site for both lists, and it stays fixed until both are
      // empty again.
      if (SiteID == COVAPIInvalidRecordID) SiteID = site;
      if (site != SiteID) {
        LocMessageDlg(Message(SOtherSite), mtInformation, {mbOK}, 0);
        continue;
      }
      // Only the target list is searched, so this test does not stop an item from standing in both
      // grids.
      if (std::any_of(list.begin(), list.end(), [id](const TOVObjectInfo& info) { return info.ID == id; })) continue;
      list.push_back({id, code});
      // After the push the size is the item's position counted from 1, which is its grid row. List
      // and grid therefore keep the same order.
      grid->PutCode(int(list.size()), code);
      added = true;
    }
  } catch (const std::exception&) {
    // A drop that cannot be read ends here.
  }
  // Items added before an exception stay in the list and still count, so the request is sent for
  // them.
  if (!added) return;
  RequestImpactedItems();
  // The automatic point belongs to the figures of the previous request; RequestOptimization
  // enables the box again.
  AutomaticCheckBox->setEnabled(false);
}

void TOVChangeoverOptimizationForm::RemoveFromRequest(TOVRequestGrid* grid, QString code) {
  if (code.isEmpty()) return;
  std::vector<TOVObjectInfo>& list = grid == ToReplaceGrid ? ItemsToReplace : Replacements;
  // The grid shows codes, so the item is found by its code. The header text finds no match and
  // ends here.
  const auto found = std::find_if(list.begin(), list.end(), [&code](const TOVObjectInfo& info) { return info.Code == code; });
  if (found == list.end()) return;
  list.erase(found);
  grid->RemoveCode(code);
  // With nothing left in either grid the next drop may come from any site.
  if (ItemsToReplace.empty() && Replacements.empty()) SiteID = COVAPIInvalidRecordID;
  RequestImpactedItems();
}

void TOVChangeoverOptimizationForm::RemoveAllFromRequest(TOVRequestGrid* grid) {
  (grid == ToReplaceGrid ? ItemsToReplace : Replacements).clear();
  grid->ClearCodes();
  // Removing everything also forgets which affected items were ticked. Removing a single item
  // keeps those choices for the items that remain affected.
  AnalyseList.clear();
  if (ItemsToReplace.empty() && Replacements.empty()) SiteID = COVAPIInvalidRecordID;
  RequestImpactedItems();
}

// Drops items whose id no longer passes the class test, for example after the data was refreshed,
// so that a service is not asked about them. The grid rows are removed along with the list
// entries.
void TOVChangeoverOptimizationForm::PurgeRequestLists() {
  for (TOVRequestGrid* grid : {ToReplaceGrid, ReplacementGrid}) {
    std::vector<TOVObjectInfo>& list = grid == ToReplaceGrid ? ItemsToReplace : Replacements;
    std::vector<TOVObjectInfo> gone;
    for (const TOVObjectInfo& info : list)
      if (!IDIsClass(info.ID, kChangeoverWarehouseItemClass)) gone.push_back(info);
    // The entries to drop were collected first, because erasing inside the loop over the list
    // would invalidate its iterators. Each one came from this list, so the search below finds it.
    for (const TOVObjectInfo& info : gone) {
      list.erase(std::find_if(list.begin(), list.end(), [&info](const TOVObjectInfo& i) { return i.ID == info.ID; }));
      grid->RemoveCode(info.Code);
    }
  }
  if (ItemsToReplace.empty() && Replacements.empty()) SiteID = COVAPIInvalidRecordID;
}

void TOVChangeoverOptimizationForm::StartService(TOVDBService* service,
                                                 std::function<void(int32_t result, bool ok)> done) {
  // The applet stays busy and holds the progress bar from here until the callback runs, not just
  // while this method does.
  StartBusy();
  CaptureProgressBar(ProgressCookie, false);
  StartDBService(service->GetService().get(), 0,
                 [this, done](IOVDBService* finished, int32_t, int32_t status, bool) {
                   // Runs on every way out of the callback, including the early return and an
                   // exception from done, so the busy state and progress bar are released in each
                   // case.
                   const auto cleanUp = qScopeGuard([this] {
                     SetProgress(ProgressCookie, 100, QString());
                     ReleaseProgressBar(ProgressCookie);
                     EndBusy();
                   });
                   // The form may have been closed while the service was running; its data module
                   // is gone then and done must not run.
                   if (m_closing || !DataModule) return;
                   int32_t result = COVAPIInvalidRecordID;
                   // Status 0 means success. After a failure or with a null return value the
                   // result stays the invalid id, which the open methods of the data module
                   // reject.
                   if (status == 0 && finished) {
                     SetProgress(ProgressCookie, 0, QString());
                     const ComPtr<IOVFieldValue> returned = finished->Get_ReturnValue();
                     if (returned && !returned->Get_IsNull()) result = returned->Get_Value().ToInteger();
                   }
                   // Called after a failure as well, because done is where the caller clears its
                   // running flag. Without that no further request could start.
                   done(result, status == 0);
                 });
}

void TOVChangeoverOptimizationForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  // The data may have changed underneath the results, so the request is sent again, unless the
  // form is closing.
  if (!m_closing && !IsClosing) RequestImpactedItems();
}

// Asks which items the replacement affects. One request runs at a time, and when it completes the
// analyse flags are restored; on the graph page the optimization follows.
void TOVChangeoverOptimizationForm::RequestImpactedItems() {
  if (!DataModule || ImpactRunning) return;
  NeedsUpdate = true;
  UpdateButton->SetEnabled(true);
  PurgeRequestLists();
  // Counts again, leaving out ticked items that no longer pass the class test, so the figure is
  // right while the service runs.
  if (AnalysedCount > 0) {
    AnalysedCount = 0;
    for (const TOVAnalyseInfo& info : AnalyseList)
      if (info.Analyse && IDIsClass(info.ID, kChangeoverWarehouseItemClass)) ++AnalysedCount;
  }
  // Without items to replace there is nothing to ask: the ticks are forgotten, the tables closed
  // and the panel shows zero affected items.
  if (ItemsToReplace.empty()) {
    AnalyseList.clear();
    AnalysedCount = 0;
    DataModule->UseUpImpactTransaction->Rollback(true);
    DataModule->CloseImpactTables();
    RefreshMetrics();
    return;
  }
  DataModule->SetImpactArguments(Ids(ItemsToReplace), Ids(Replacements), HorizonStart, HorizonEnd,
                                 Options->FirmPlannedAsReleased);
  // Stays in force until the callback enables the controls again, so the grid does not follow the
  // tables as they close and reopen.
  DataModule->UseUpImpactedTable->DisableControls();
  // Discards the analyse flags written for the previous result before its tables are closed. The
  // choices themselves survive in AnalyseList.
  DataModule->UseUpImpactTransaction->Rollback(false);
  DataModule->CloseImpactTables();
  ImpactRunning = true;
  StartService(DataModule->UseUpImpactService, [this](int32_t result, bool) {
    ImpactRunning = false;
    if (DataModule->OpenImpactResult(result)) SynchronizeAnalyseFlags();
    // Items the synchronisation did not meet are no longer affected. Dropping them keeps the total
    // in the panel and the ids sent to the optimization in line with the rows shown.
    AnalyseList.erase(std::remove_if(AnalyseList.begin(), AnalyseList.end(), [](const TOVAnalyseInfo& i) { return !i.Seen; }),
                      AnalyseList.end());
    DataModule->UseUpImpactedTable->EnableControls();
    RefreshMetrics();
    if (GraphShowing()) RequestOptimization();
  });
}

// Brings the rows and AnalyseList into agreement. An item already known keeps its flag, which
// carries the user's ticks over to a new result; a new item gets one from the threshold rule.
void TOVChangeoverOptimizationForm::SynchronizeAnalyseFlags() {
  TOVTable& rows = *DataModule->UseUpImpactedTable;
  // Writing the field below fires AnalyseChange. While this is false that handler posts the row
  // but neither alters the count nor starts an optimization for each row.
  AnalyseSyncDone = false;
  AnalysedCount = 0;
  for (TOVAnalyseInfo& info : AnalyseList) info.Seen = false;
  // With the table closed the loop is skipped, which leaves a count of zero and all entries marked
  // as not seen.
  if (rows.Active()) {
    rows.DisableControls();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const int32_t id = rows.FieldByName(QStringLiteral("WarehouseItemP"))->AsInteger();
      auto found = std::find_if(AnalyseList.begin(), AnalyseList.end(), [id](const TOVAnalyseInfo& i) { return i.ID == id; });
      if (found == AnalyseList.end()) {
        TField* specific = rows.FieldByName(QStringLiteral("specificDemand"));
        // An item is analysed when the replaced items account for enough of its demand and it is
        // not common. With a threshold of 75, a specific demand of 80 qualifies and 60 does not; a
        // null value never does.
        const bool analyse = !specific->IsNull() && specific->AsFloat() >= Options->SpecificDemandThreshold &&
                             !rows.FieldByName(QStringLiteral("common"))->AsBoolean();
        // The entry has to be in the list before the field is written, because AnalyseChange looks
        // it up there.
        AnalyseList.push_back({id, analyse, true});
        found = AnalyseList.end() - 1;
      } else {
        found->Seen = true;
      }
      // Kept in a local because writing the field calls AnalyseChange, which stores into the same
      // entry.
      const bool analyse = found->Analyse;
      // Rows that already agree are not edited. For the others no Post is needed here, as
      // AnalyseChange posts the row when the field changes.
      if (rows.FieldByName(QStringLiteral("analyse"))->AsBoolean() != analyse) {
        rows.Edit();
        rows.FieldByName(QStringLiteral("analyse"))->SetAsBoolean(analyse);
      }
      if (analyse) ++AnalysedCount;
    }
    rows.First();
    rows.EnableControls();
  }
  AnalyseSyncDone = true;
}

void TOVChangeoverOptimizationForm::AnalyseChange() {
  TOVTable& rows = *DataModule->UseUpImpactedTable;
  // Posts at once, so the tick counts immediately instead of when the user leaves the row.
  if (rows.State() == dsEdit) rows.Post();
  const int32_t id = rows.FieldByName(QStringLiteral("WarehouseItemP"))->AsInteger();
  auto found = std::find_if(AnalyseList.begin(), AnalyseList.end(), [id](const TOVAnalyseInfo& i) { return i.ID == id; });
  if (found == AnalyseList.end()) return;
  NeedsUpdate = true;
  UpdateButton->SetEnabled(true);
  found->Analyse = rows.FieldByName(QStringLiteral("analyse"))->AsBoolean();
  // During a synchronisation the loop there does the counting, so the work ends here.
  if (!AnalyseSyncDone) return;
  // A tick by the user flips one flag, so the count moves by one: from 3 to 4 when set, from 3 to
  // 2 when cleared.
  AnalysedCount += found->Analyse ? 1 : -1;
  if (GraphShowing()) RequestOptimization();
  else RefreshMetrics();
}

// With the list empty every row counts as new, so the threshold rule decides all flags again and
// the user's own ticks are dropped.
void TOVChangeoverOptimizationForm::ResetAnalyse() {
  AnalyseList.clear();
  SynchronizeAnalyseFlags();
  if (GraphShowing()) RequestOptimization();
  else RefreshMetrics();
}

// ---- the optimisation

void TOVChangeoverOptimizationForm::RequestOptimization() {
  // A second call while the service runs is ignored. NeedsUpdate then stays as it was, so the
  // Update button or the next switch to the graph can still start it.
  if (!DataModule || OptimizationRunning) return;
  AutomaticCheckBox->setEnabled(true);
  // Cleared at the start rather than on completion: a tick changed while the service runs sets it
  // again, and the result is then known to be out of date.
  NeedsUpdate = false;
  UpdateButton->SetEnabled(false);
  PurgeRequestLists();
  // This list and the day rows hold the same buckets and are emptied together, so the changeover
  // search never works on figures the chart no longer has.
  UseUpInfos.clear();
  DataModule->ClearBuckets();
  // Nothing to replace or nothing ticked: the old result is closed and the chart redrawn without
  // data.
  if (ItemsToReplace.empty() || AnalysedCount < 1) {
    DataModule->UseUpOptimizationTransaction->Rollback(true);
    DataModule->CloseOptimizationTables();
    RedrawChart();
    return;
  }
  std::vector<int32_t> analysed;
  for (const TOVAnalyseInfo& info : AnalyseList)
    if (info.Analyse) analysed.push_back(info.ID);
  DataModule->SetOptimizationArguments(analysed, Ids(ItemsToReplace), HorizonStart, HorizonEnd,
                                       Options->FirmPlannedAsReleased);
  DataModule->UseUpOptimizationTransaction->Rollback(false);
  DataModule->CloseOptimizationTables();
  OptimizationRunning = true;
  StartService(DataModule->UseUpOptimizationService, [this](int32_t result, bool ok) {
    OptimizationRunning = false;
    if (!ok || !DataModule->OpenOptimizationResult(result)) return;
    TOVTable& buckets = *DataModule->UseUpOptimizationBucketTable;
    int32_t count = 0, done = 0;
    // Counted beforehand because the progress display needs the total.
    for (buckets.First(); !buckets.Eof(); buckets.Next()) ++count;
    // AppendBucket derives the cost curves with this percentage, so it has to be set before the
    // first bucket is added.
    DataModule->CostReductionPercentage = Options->CostReductionPercentage;
    for (buckets.First(); !buckets.Eof(); buckets.Next()) {
      // Buckets the data module skips are left out of the list too, which keeps both in step.
      if (DataModule->AppendBucket(buckets)) {
        auto value = [&buckets](const char* name) { return buckets.FieldByName(QString::fromLatin1(name))->AsFloat(); };
        // The date is rounded exactly as in AppendBucket, so a changeover date found in this list
        // falls on a day of the chart.
        UseUpInfos.push_back({std::trunc(buckets.FieldByName(QStringLiteral("startDate"))->AsDateTime() + 0.5),
                              value("cumulativeDemandQty"), value("cumulativeDemandValue"),
                              value("cumulativeUnCommittedSupply"), value("releasedSupplyInv"),
                              value("futureCommittedSupply")});
      }
      // Bucket 1 of 3 gives 33, bucket 2 gives 66 and the last one 100.
      SetProgress(ProgressCookie, int32_t(std::trunc(++done * 100.0 / count)), QString());
    }
    // The rows were just derived with this percentage, so the redraw need not recalculate them.
    AppliedCostReduction = Options->CostReductionPercentage;
    RedrawChart();
  });
}

// Applies all current options to the chart and rebuilds it. Most changes in this form end here, so
// it reads everything afresh and relies on no particular caller.
void TOVChangeoverOptimizationForm::RedrawChart() {
  if (!DataModule || !ChartView) return;
  StartBusy();
  const auto end = qScopeGuard([this] { EndBusy(); });
  // The day rows are recalculated when the percentage differs from the one they were derived with.
  // Whole percentages are compared, which is what the edit delivers.
  if (std::trunc(AppliedCostReduction) != std::trunc(Options->CostReductionPercentage)) {
    AppliedCostReduction = Options->CostReductionPercentage;
    DataModule->CostReductionPercentage = AppliedCostReduction;
    DataModule->RecalculateDerivedValues();
  }
  for (const TChangeoverSeriesSpec& spec : kSeries) {
    TOVSeriesDefinition* definition = ChartView->SeriesDefByName(QString::fromLatin1(spec.name));
    // Totals are always drawn; the curves that make them up follow the two switches in the View
    // menu.
    definition->SetVisible(spec.view == 0 || (spec.view == 1 && ShowOpportunityCost) ||
                           (spec.view == 2 && ShowPotentialLoss));
    TColor color = DefaultColor(spec.colorKey);
    if (ColorOptions) ColorOptions->Get_ColorByName(QString::fromLatin1(spec.colorKey), color);
    definition->SetColor(color);
  }
  // The automatic point depends on the cost reduction and the figures, either of which may have
  // changed since the last redraw.
  if (AutomaticCheckBox->Checked()) ComputeAutomaticChangeover();
  // The view is switched off while its settings change and on again at the end, so it calculates
  // once with all of them in place.
  ChartView->SetActive(false);
  QString x;
  if (Options->BottomAxisInDate) {
    x = QStringLiteral("date");
    ChartView->SetUseHorizon(true);
    ChartView->SetHorizonStartDate(HorizonStart);
    // The view is given the day before the horizon's end as its last day: a horizon from 45000 to
    // 45030 is drawn up to 45029.
    ChartView->SetHorizonEndDate(HorizonEnd - 1);
    ChartView->SetAutomaticHorizon(Options->AutomaticHorizon);
    // The choice is stored, so it holds for later redraws until the user picks another mode or the
    // horizon changes.
    if (GroupMode == 4) GroupMode = uint8_t(BestGroupMode(HorizonStart, HorizonEnd));
    ChartView->SetGroupMode(TOVGroupMode(GroupMode));
  } else {
    x = InDemandInValue() ? QStringLiteral("cumDemandValue") : QStringLiteral("cumDemandQty");
    // The x values are now demand figures, so a date range cannot limit them, and days are not
    // combined into larger groups.
    ChartView->SetUseHorizon(false);
    ChartView->SetGroupMode(ovgrOneDay);
  }
  for (const TChangeoverSeriesSpec& spec : kSeries)
    ChartView->SeriesDefByName(QString::fromLatin1(spec.name))->XField = x;
  ChartView->SetActive(true);
  // Comes after the grouping has been settled above, so the toolbar shows the mode chosen
  // automatically.
  SetGroupStates();
  RefreshMetrics();
  RefreshStaticLine();
}

// Finds the first day on which the opportunity cost reaches the potential loss. At 25 percent, a
// demand value of 1000 plus supply of 100 gives 350, below a loss of 500; a day with 2000 and 100
// gives 600 and is taken. The date order of the list makes the first match the earliest.
void TOVChangeoverOptimizationForm::ComputeAutomaticChangeover() {
  // Zero stands for no changeover, which is the result when the curves never meet or there are no
  // figures.
  ChangeoverDate = ChangeoverQty = ChangeoverValue = 0;
  const double share = Options->CostReductionPercentage / 100;
  for (const TOVUseUpInfo& info : UseUpInfos)
    if (share * info.CumulativeDemandValue + info.CumulativeUnCommittedSupply >=
        info.ReleasedSupplyInv + info.FutureCommittedSupply) {
      ChangeoverDate = info.Date;
      ChangeoverQty = info.CumulativeDemandQty;
      ChangeoverValue = info.CumulativeDemandValue;
      return;
    }
}

void TOVChangeoverOptimizationForm::SetChangeoverDate(double date) {
  // Setting the line or the date edit from code can come back here; the equal value ends the
  // exchange.
  if (date == ChangeoverDate) return;
  if (!AutomaticCheckBox->Checked()) {
    date = std::clamp(date, double(HorizonStart), double(HorizonEnd));
    ChangeoverQty = ChangeoverValue = 0;
    // The last bucket not after the date wins, because the list runs in date order: with days 10,
    // 17 and 24, a date of 20 gives 17. The point thus rests on a day that has figures.
    for (const TOVUseUpInfo& info : UseUpInfos)
      if (info.Date <= date) {
        ChangeoverDate = info.Date;
        ChangeoverQty = info.CumulativeDemandQty;
        ChangeoverValue = info.CumulativeDemandValue;
      }
  }
  // Also done in automatic mode, where the date was not taken over: the edit and the line go back
  // to the computed point.
  RefreshMetrics();
  RefreshStaticLine();
}

// The counterpart of SetChangeoverDate for the demand axis. The figure is compared as value or
// quantity, whichever the axis shows.
void TOVChangeoverOptimizationForm::SetChangeoverDemand(double demand) {
  const bool inValue = InDemandInValue();
  if (demand == (inValue ? ChangeoverValue : ChangeoverQty)) return;
  if (!AutomaticCheckBox->Checked()) {
    ChangeoverQty = ChangeoverValue = 0;
    // Takes the last bucket whose cumulative demand does not exceed the figure: with 100, 250 and
    // 400, a demand of 300 gives 250. This relies on the cumulative figures not falling from day
    // to day.
    for (const TOVUseUpInfo& info : UseUpInfos)
      if ((inValue ? info.CumulativeDemandValue : info.CumulativeDemandQty) <= demand) {
        ChangeoverDate = info.Date;
        ChangeoverQty = info.CumulativeDemandQty;
        ChangeoverValue = info.CumulativeDemandValue;
      }
  }
  RefreshMetrics();
  RefreshStaticLine();
}

void TOVChangeoverOptimizationForm::RefreshStaticLine() {
  // The line stands at the same changeover point in either mode, expressed in the unit of the
  // bottom axis.
  const double value =
      Options->BottomAxisInDate ? ChangeoverDate : InDemandInValue() ? ChangeoverValue : ChangeoverQty;
  if (value == 0) return;
  ChangeoverLine->SetCaption(Message(SChangeover));
  TChartPen pen = ChangeoverLine->Pen();
  TColor color = DefaultColor("COVChangeOverColor");
  // The default colour is put in first and stands when there is no colour service.
  if (ColorOptions) ColorOptions->Get_ColorByName(QStringLiteral("COVChangeOverColor"), color);
  pen.Color = color;
  ChangeoverLine->SetPen(pen);
  ChangeoverLine->SetValue(value);
  // In automatic mode the point is computed, so the user cannot drag the line.
  ChangeoverLine->ReadOnly = AutomaticCheckBox->Checked();
  ChangeoverLine->SnapToPoint = true;
  // A line without curves would have no axis range to stand in.
  ChangeoverLine->SetVisible(UseUpChart->SeriesCount() > 0);
  UseUpChart->update();
}

// Shows the present state in the metrics panel without changing it. Values written to the controls
// must therefore not be taken for input.
void TOVChangeoverOptimizationForm::RefreshMetrics() {
  if (!Options) return;
  // Ticked items out of all affected ones, such as "2 / 5".
  ImpactedItemEdit->SetText(QStringLiteral("%1 / %2").arg(AnalysedCount).arg(AnalyseList.size()));
  CostReductionUnitEdit->SetValue(Options->CostReductionPercentage);
  ChangeoverDateEdit->SetReadOnly(AutomaticCheckBox->Checked());
  // Both the Qt signals and the OnDateChange handler are silenced while the date is written.
  // Otherwise SetChangeoverDate would run and call this method again.
  const QSignalBlocker quiet(ChangeoverDateEdit);
  const auto dateChange = std::exchange(ChangeoverDateEdit->OnDateChange, nullptr);
  if (ChangeoverDate != 0) {
    ChangeoverDateEdit->SetDateTime(ChangeoverDate);
    // A demand value is shown as money in the current currency format, a quantity as a plain
    // number.
    DemandEdit->SetText(InDemandInValue() ? Format(QStringLiteral("%m"), {ChangeoverValue})
                                          : FloatToString(ChangeoverQty, true));
  } else {
    // Without a changeover the edit shows the start of the horizon, since it has to hold some
    // date.
    ChangeoverDateEdit->SetDateTime(HorizonStart);
    DemandEdit->SetText(QStringLiteral("0"));
  }
  ChangeoverDateEdit->OnDateChange = dateChange;
}

void TOVChangeoverOptimizationForm::ChartViewAfterUpdate() {
  // In date mode the chart view's own axis settings are kept. For demand the axis is set up here
  // after each update, with a title and number format that suit the unit and automatic scaling.
  if (Options->BottomAxisInDate) return;
  TChartAxis* bottom = UseUpChart->BottomAxis();
  bottom->Title().Caption = Message(InDemandInValue() ? SDemandInValue : SDemandInQuantity);
  bottom->SetAxisValuesFormat(GetAxisFormatForValues(Precision));
  bottom->SetIncrement(0);
  bottom->SetAutomatic(true);
}

void TOVChangeoverOptimizationForm::CostReductionUnitEditChange() {
  // Also ends the echo when RefreshMetrics or the preferences write the current option back into
  // the edit.
  if (!Options || CostReductionUnitEdit->GetIntValue() == Options->CostReductionPercentage) return;
  // The working copy too, so that a later preferences change keeps it.
  Options->CostReductionPercentage = DialogOptions->CostReductionPercentage = CostReductionUnitEdit->GetIntValue();
  RedrawChart();
}

void TOVChangeoverOptimizationForm::AutomaticCheckBoxClick() {
  if (AutomaticCheckBox->Checked()) {
    ChangeoverDateEdit->SetReadOnly(true);
    // Discards a point set by hand and goes back to the computed one. When the box is cleared, the
    // computed point stays as the start for manual changes.
    ComputeAutomaticChangeover();
    RefreshMetrics();
  } else {
    ChangeoverDateEdit->SetReadOnly(false);
  }
  RefreshStaticLine();
}

// Puts the position in kSeries in front of the caption, as in "#2#Total Opportunity Cost", so the
// sorted legend follows the order of that table. A series that belongs to no definition keeps its
// caption.
void TOVChangeoverOptimizationForm::LegendGetInfo(int index, QString& caption) {
  if (index < 0 || index >= UseUpChart->SeriesCount()) return;
  TChartSeries* series = UseUpChart->Series(index);
  for (int n = 0; n < int(std::size(kSeries)); ++n) {
    TOVSeriesDefinition* definition = ChartView->SeriesDefByName(QString::fromLatin1(kSeries[n].name));
    // One definition may have produced several series, so all of them are compared with the one
    // asked about.
    for (int i = 0; definition && i < definition->SeriesList().GetCount(); ++i)
      if (definition->SeriesList().GetSeries(i) == series) caption = QStringLiteral("#%1#").arg(n) + caption;
  }
}

void TOVChangeoverOptimizationForm::ChartGridUpdateReportHeader(TOVReportGenerator* generator) {
  // Lists the items of the request in the report header. The caption stands beside the first code
  // and a blank beside the others, and an empty list adds nothing.
  auto describe = [this, generator](const std::vector<TOVObjectInfo>& list, int32_t caption) {
    for (size_t i = 0; i < list.size(); ++i)
      generator->AddDescription(i == 0 ? Message(caption) : QStringLiteral(" "), list[i].Code);
  };
  describe(ItemsToReplace, SItemToReplace);
  describe(Replacements, SReplacement);
}

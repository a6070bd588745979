#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"

#include <cmath>

#include <QtCore/QScopeGuard>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartUtils_UNT.h"
#include "charts/OVReportDBGrid_CMP.h"
#include "charts/OVReportGenerator_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "platform/vcl/DBGrids.h"
#include "charts/OVChartScrollBar_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVStaticLine_O.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVDateGroup_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

namespace supply_network_form {

using TForm_ = TOVSupplyNetworkGraphForm;

constexpr int32_t SNetworkLegend = 14107, SReadingObjects = 14108, SHistoryOrderLine = 14109, SHistoryItem = 14110,
                  SHistorySite = 14113, SNone = 14124, SPredSucc = 14140,
                  SFollowNewLinks = 14145, SShowGraphData = 14151, SShowNavigation = 14152,
                  SShowConstraints = 14158, SOptions = 14159, SOrderGone = 14160, SDemandOrderNetwork = 14174,
                  SSupplyOrderNetwork = 14175, SNetworkGraph = 14217;
constexpr int32_t CapacityConstraintClassType = 31, MaterialConstraintClassType = 43,
                  ProductionResourceClassType = 116, StorageResourceClassType = 76, TransportResourceClassType = 145;
constexpr int32_t UnitPreference = 4;
constexpr int32_t SHintStart = 14111, SHintEnd = 14112, SHintLateness = 14114, SHintProject = 14123,
                  SHintWarehouse = 14153, SHintTimeSpan = 14161, SHintQuantity = 14176, SHintOrderCode = 14215;
const QString kClassTypes = QStringLiteral("U_TBOClassType");
const QString kNoRow = QStringLiteral("Unexpected Order Code (cls field)");

// The eight order classes of the chart, in chart order.
struct TSeriesSpec {
  uint8_t classType;
  int32_t title;
  const char* colorKey;
  TSeriesPointerStyle pointer;
  enum { AtActual, FromActualStart, AtDue } dates;
};
const TSeriesSpec kSeries[] = {
    {SNCustomerOrderLine, 14139, "{F4C366A0-175E-11D3-8447-006097B00644}", psCircle, TSeriesSpec::AtActual},
    {SNManufacturingOrder, 14131, "{F4C366A2-175E-11D3-8447-006097B00644}", psRectangle, TSeriesSpec::FromActualStart},
    {SNDistributionOrder, 14135, "{F4C366A4-175E-11D3-8447-006097B00644}", psDiamond, TSeriesSpec::FromActualStart},
    {SNPurchaseOrder, 14133, "{F4C366A3-175E-11D3-8447-006097B00644}", psTriangle, TSeriesSpec::AtActual},
    {SNForecast, 14170, "{F4C366A1-175E-11D3-8447-006097B00644}", psCircle, TSeriesSpec::AtActual},
    {SNWarehouseSupplyOrder, 14137, "{F4C366A5-175E-11D3-8447-006097B00644}", psDownTriangle, TSeriesSpec::AtDue},
    {SNWarehouseDemandOrder, 14173, "{F4C366A6-175E-11D3-8447-006097B00644}", psDiamond, TSeriesSpec::AtDue},
    {SNSubstitutionOrder, 14129, "{37345421-44F6-11D3-BCC3-0008C710586E}", psDiamond, TSeriesSpec::AtActual}};
// Colours of the constraint types 4 (none), 1, 2 and 3.
const char* const kConstraintColors[] = {
    "{F4C366B0-175E-11D3-8447-006097B00644}", "{F4C366B1-175E-11D3-8447-006097B00644}",
    "{F4C366B2-175E-11D3-8447-006097B00644}", "{F4C366B3-175E-11D3-8447-006097B00644}"};
// The applet's named colours, in registration order.
const char* const kNetworkColors[] = {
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
// Numbers (from 1) in the table above.
enum : int {
  ColorStatusPlanned = 13, ColorStatusFirm = 14, ColorStatusReleased = 15, ColorStatusConfirmed = 16,
  ColorNoStatus = 17, ColorEarly = 18, ColorLate = 19, ColorOnTime = 20
};
constexpr int32_t NoColor = 0x1FFFFFFF;
// The View items in menu order: caption, view; nullptr a separator.
const std::pair<const char*, uint8_t> kViewItems[] = {{"Lateness", 2},  {"Supply Order Status", 3},
                                                      {"Constraint Type", 0}, {"Order Type", 4},
                                                      {nullptr, 0},     {"Site", 1},
                                                      {"Warehouse", 5}};
// The title word of each view.
constexpr int32_t kViewTitles[] = {14164, 14165, 14167, 14168, 14169, 14166};
constexpr int32_t STitle = 14163;
// The custom legend's rows: text, colour number.
const std::vector<std::pair<int32_t, int>> kLegendRows[] = {
    {{14141, 2}, {14142, 3}, {14143, 4}, {14144, 1}},
    {},
    {{14157, ColorEarly}, {14146, ColorOnTime}, {14147, ColorLate}},
    {{14148, ColorStatusPlanned}, {14149, ColorStatusFirm}, {14150, ColorStatusReleased},
     {14221, ColorStatusConfirmed}, {14222, ColorNoStatus}},
    {},
    {}};

bool PlannedSupplyOrder(uint8_t classType) {
  return classType == SNDistributionOrder || classType == SNManufacturingOrder || classType == SNPurchaseOrder ||
         classType == SNSubstitutionOrder;
}

bool HasKey(IOVMasterData* master, const char* key) {
  int32_t count = 0;
  return master && master->Get_KeyCount(QString::fromLatin1(key), count) == S_OK && count > 0;
}

OleVariant KeyValue(IOVMasterData* master, const char* key) {
  OleVariant value;
  if (!master || master->Get_ValueForKey(QString::fromLatin1(key), 0, value) != S_OK) return OleVariant::Null();
  return value;
}

int32_t IdOf(const OleVariant& value) { return value.IsNull() || value.IsEmpty() ? -1 : value.ToInteger(); }

const TFormResourceRegistration formResource(TForm_::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm_&>(instance);
  form.SetBounds(form.Left(), form.Top(), 760, 640);
  form.SetCaption(QStringLiteral("Supply Network"));
});
const TOVDataAppletClassRegistration<TForm_> formOperations;

// An order's date, and the date its work starts: the actual ones once the order has them, until
// then the plan's (a supply order's planned end, a demand order's planned date, else the due date).
TDateTime EffectiveDate(const TOVSNNodeRow& row) {
  for (TDateTime date : {row.ActualDate, row.PlannedEndDate, row.PlannedDate, row.DueDate})
    if (double(date) != 0) return date;
  return 0;
}

TDateTime EffectiveStartDate(const TOVSNNodeRow& row, TDateTime end) {
  for (TDateTime date : {row.ActualStartDate, row.PlannedStartDate, row.DueStartDate})
    if (double(date) != 0) return date;
  return end;
}

int32_t NetworkResult(TOVDBService& service) {
  ComPtr<IOVFieldValue> value = service.GetService()->Get_ReturnValue();
  return !value || value->Get_IsNull() ? COVAPIInvalidRecordID : value->Get_Value().ToInteger();
}

// Null, empty and the server's invalid date read as 0.
TDateTime DateField(TDataSet& rows, const QString& name) {
  TField* field = rows.FindField(name);
  if (!field || field->IsNull()) return 0;
  const double value = field->AsFloat();
  return value == double(COVAPIInvalidDateTime) ? TDateTime(0) : field->AsDateTime();
}

QString TextField(TDataSet& rows, const QString& name) {
  TField* field = rows.FindField(name);
  return field ? field->AsString() : QString();
}

int32_t IntegerField(TDataSet& rows, const QString& name, int32_t fallback = -1) {
  TField* field = rows.FindField(name);
  return !field || field->IsNull() ? fallback : field->AsInteger();
}

double FloatField(TDataSet& rows, const QString& name) {
  TField* field = rows.FindField(name);
  return !field || field->IsNull() ? 0.0 : field->AsFloat();
}

const QString kPlannedOrder = QStringLiteral("orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].");
const QString kOrderItem = QStringLiteral("orderP.warehouseItemP.");

}  // namespace supply_network_form

using namespace supply_network_form;

// ---- the window

TOVSupplyNetworkGraphForm::TOVSupplyNetworkGraphForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 9000);
  CreateLayout();
}

TOVSupplyNetworkGraphForm::~TOVSupplyNetworkGraphForm() {
  // The link series goes first: the blocks' links point into it.
  delete LinkSeries;
  for (TOVSNGanttSeries* series : GanttSeries) delete series;
  ColorOptions.Reset();
  Mapper.Reset();
}

void TOVSupplyNetworkGraphForm::CreateLayout() {
  auto tool = [this](const char* name, TAlign align, int height) {
    auto* made = MakeControl<TOVAppletTool>(this, this, QString::fromLatin1(name));
    made->SetAlign(align);
    made->SetHeight(height);
    made->SetSizeable(true);
    return made;
  };
  GraphAppletTool = tool("GraphAppletTool", alTop, 328);
  ConstraintsAppletTool = tool("ConstraintsAppletTool", alTop, 170);
  ListViewAppletTool = tool("ListViewAppletTool", alClient, 141);

  LegendAppletTool = MakeControl<TOVAppletTool>(this, GraphAppletTool, QStringLiteral("LegendAppletTool"));
  LegendAppletTool->SetAlign(alBottom);
  LegendAppletTool->SetHeight(30);
  LegendAppletTool->SetSizeable(true);
  ChartPanel = MakeControl<TPanel>(this, GraphAppletTool, QStringLiteral("ChartPanel"));
  ChartPanel->SetAlign(alClient);
  ChartPanel->SetBevelOuter(bvNone);
  NavigationPanel = MakeControl<TPanel>(this, ChartPanel, QStringLiteral("NavigationPanel"));
  NavigationPanel->SetAlign(alTop);
  NavigationPanel->SetHeight(26);
  NavigationPanel->SetBevelOuter(bvNone);
  NavigationPanel->SetVisible(false);
  auto navigation = [this](const char* name, int left, int width, Qt::ArrowType arrow, const char* hint) {
    auto* made = MakeControl<TSpeedButton>(this, NavigationPanel, QString::fromLatin1(name), left, 2, width, 22);
    made->setArrowType(arrow);
    made->SetFlat(true);
    made->SetHint(QString::fromLatin1(hint));
    made->setEnabled(false);
    return made;
  };
  BackwardSpeedButton = navigation("BackwardSpeedButton", 2, 23, Qt::LeftArrow, "Navigate back");
  BackwardHistorySpeedButton =
      navigation("BackwardHistorySpeedButton", 25, 12, Qt::DownArrow, "List of all backward navigation history.");
  ForwardSpeedButton = navigation("ForwardSpeedButton", 39, 23, Qt::RightArrow, "Navigate forward");
  ForwardHistorySpeedButton =
      navigation("ForwardHistorySpeedButton", 62, 12, Qt::DownArrow, "List of all forward navigation history.");
  for (TSpeedButton* single : {BackwardSpeedButton, ForwardSpeedButton})
    single->OnClick = [this](TObject* sender) { BackwardForwardSpeedButtonClick(sender); };
  for (TSpeedButton* list : {BackwardHistorySpeedButton, ForwardHistorySpeedButton})
    list->OnClick = [this](TObject* sender) { HistorySpeedButtonClick(sender); };
  NavigationComboBox = MakeControl<TComboBox>(this, NavigationPanel, QStringLiteral("NavigationComboBox"), 80, 2, 300, 21);
  NavigationComboBox->SetStyle(csDropDownList);
  NavigationComboBox->SetHint(QStringLiteral("Complete Navigation History"));
  NavigationComboBox->setEnabled(false);
  NavigationComboBox->OnChange = [this](TObject*) { NavigationComboBoxChange(); };
  NavigationPanel->OnResize = [this](TObject*) { NavigationPanelResize(); };
  HistoryPopupMenu = new TPopupMenu(this);
  HistoryPopupMenu->SetName(QStringLiteral("HistoryPopupMenu"));
  HorizChartScrollBar = MakeControl<TOVChartScrollBar>(this, ChartPanel, QStringLiteral("HorizChartScrollBar"));
  HorizChartScrollBar->SetAlign(alBottom);
  HorizChartScrollBar->SetHeight(16);
  VertChartScrollBar = MakeControl<TOVChartScrollBar>(this, ChartPanel, QStringLiteral("VertChartScrollBar"));
  VertChartScrollBar->SetAlign(alRight);
  VertChartScrollBar->SetWidth(16);
  SupplyNetworkChart = MakeControl<TOVChart>(this, ChartPanel, QStringLiteral("SupplyNetworkChart"));
  SupplyNetworkChart->SetAlign(alClient);
  for (TOVChartScrollBar* bar : {HorizChartScrollBar, VertChartScrollBar}) {
    bar->SetChart(SupplyNetworkChart);
    bar->setEnabled(false);
  }
  TOVChart& chart = *SupplyNetworkChart;
  chart.Title().Text = QStringList{QStringLiteral("Supply Network")};
  chart.BottomAxis()->Title().Caption = QStringLiteral("Planned Date");
  chart.BottomAxis()->SetDateTime(true);
  chart.LeftAxis()->SetLabelsVisible(false);
  chart.Legend().Visible = false;
  chart.SetView3D(false);
  chart.SelectionMode = ovslPoints;
  chart.AutoMoveMode = ovamBoth;
  chart.DataMarker().Mode = ovmmVertical;
  chart.DataMarker().Visible = true;
  chart.EnabledMenu().CopyData = true;
  // The form's own line, hidden; the first constraint drawing removes it.
  TOVStaticLine* constraint = chart.StaticLines().Add();
  constraint->Name = QStringLiteral("Constraint");
  constraint->SetAxis(ovslaBottomAxis);
  constraint->ReadOnly = true;
  constraint->SnapToPoint = false;
  constraint->SetNotificationInterval(250);
  constraint->SetVisible(false);
  chart.OnAfterSelectionChange = [this](TOVChart* sender) { SupplyNetworkChartAfterSelectionChange(sender); };
  chart.OnGetHint = [this](TOVChart*, TChartClickedPartStyle part, TChartAxis* axis, TChartSeries* series, int index,
                           TStringList& hint) {
    if (part != cpSeries && !(part == cpAxis && axis == SupplyNetworkChart->LeftAxis())) return;
    QStringList lines;
    SupplyNetworkChartGetHint(part, axis, series, index, lines);
    hint.Clear();
    for (const QString& line : lines) hint.Add(line);
  };
  chart.OnZoom = [this](TObject*) { SetTimeAxisFormat(); };
  chart.OnUndoZoom = [this](TObject*) {
    SupplyNetworkChart->LeftAxis()->SetAutomatic(true);
    SetTimeAxisFormat();
  };
  // A block's marker and auto-move go to its middle.
  auto middle = [this](TChartSeries* series, int index, double& x, double& y) {
    auto* gantt = dynamic_cast<TOVSNGanttSeries*>(series);
    if (!gantt || index < 0 || index >= gantt->Count()) return false;
    const double start = gantt->StartValues().Value(index), end = gantt->EndValues().Value(index);
    x = start + (end - start) / 2;
    y = gantt->YValues().Value(index);
    return true;
  };
  chart.OnDataMarkerDraw = [middle](TOVChart*, TChartSeries* series, int index, double& x, double& y, TOVMarkerMode&) {
    middle(series, index, x, y);
  };
  chart.OnAutoMove = [middle](TOVChart*, TChartSeries* series, int index, double& x, double& y, TOVAutoMoveMode&) {
    middle(series, index, x, y);
  };
  OVChartLegend = MakeControl<TOVChartLegend>(this, LegendAppletTool, QStringLiteral("OVChartLegend"));
  OVChartLegend->SetAlign(alClient);
  OVChartLegend->SetChart(SupplyNetworkChart);
  OVChartLegend->SetHint(QStringLiteral("Color legend for currently selected view mode."));
  ChartPopupMenu = new TPopupMenu(this);
  ChartPopupMenu->SetName(QStringLiteral("ChartPopupMenu"));
  PMLegendMode = new TMenuItem(ChartPopupMenu);
  PMLegendMode->SetName(QStringLiteral("PMLegendMode"));
  PMLegendMode->SetCaption(QStringLiteral("View"));
  ChartPopupMenu->Items()->Add(PMLegendMode);
  for (const auto& [caption, view] : kViewItems) {
    auto* item = new TMenuItem(ChartPopupMenu);
    item->SetCaption(caption ? QString::fromLatin1(caption) : QStringLiteral("-"));
    item->SetGroupIndex(1);
    PMLegendMode->Add(item);
    if (!caption) continue;
    item->SetRadioItem(true);
    item->SetTag(view);
    item->OnClick = [this, item](TObject*) { PMLegendModeClick(item); };
    LegendModeItems[view] = item;
  }
  ChartPopupMenu->OnPopup = [this](TObject*) {
    SupplyNetworkChart->FillDefaultMenuItems();
    const QStringList keys{QStringLiteral("BOSupplyOrder.Id"), QStringLiteral("BOManufacturingOrder.Id")};
    FillAutoNavPopupMenu(ChartPopupMenu, nullptr, false, &keys, nullptr);
    FillMasterDetailPopupMenu(ChartPopupMenu, nullptr);
  };
  SupplyNetworkChart->SetPopupMenu(ChartPopupMenu);

  auto grid = [this](TOVReportDBGrid* made, TOVAppletTool* owner, const char* header, const char* caption,
                     TPanel*& headerPanel, TSpeedButton*& button, const char* buttonHint, TDataSource*& source,
                     const char* sourceName, TOVMemoryDatasetSorter*& sorter, const char* sorterName,
                     const std::vector<std::tuple<const char*, const char*, int, bool>>& columns) {
    headerPanel = MakeControl<TPanel>(this, owner, QString::fromLatin1(header));
    headerPanel->SetAlign(alTop);
    headerPanel->SetHeight(24);
    headerPanel->SetCaption(QString::fromLatin1(caption));
    button = MakeControl<TSpeedButton>(this, headerPanel, QString::fromLatin1(header) + QStringLiteral("Button"), 2, 1,
                                       23, 22);
    button->SetHint(QString::fromLatin1(buttonHint));
    source = MakeComponent<TDataSource>(*this, QString::fromLatin1(sourceName));
    made->SetAlign(alClient);
    made->SetDataSource(source);
    made->SetReadOnly(true);
    // Titles from the field's label where none is given; 64 the default width.
    for (const auto& [field, title, width, right] : columns) {
      TColumn* column = made->Columns().Add();
      column->SetFieldName(QString::fromLatin1(field));
      if (title) column->Title().SetCaption(QString::fromLatin1(title));
      if (right) column->Title().SetAlignment(taRightJustify);
      column->SetWidth(width);
    }
    made->Columns().SetState(csCustomized);
    // Up to three title levels: Ctrl adds a level, Shift is the modifier.
    sorter = new TOVMemoryDatasetSorter(this);
    sorter->SetName(QString::fromLatin1(sorterName));
    sorter->Set_SortDepth(3);
    made->SetMultiDepthSortKey(ovmkCTRL);
    made->SetModifierKey(ovmkSHIFT);
    made->SetSortHandler(sorter);
  };
  ConstraintsAppletTool->setMinimumHeight(32);
  ConstraintDataGrid = MakeControl<TOVReportDBGrid>(this, ConstraintsAppletTool, QStringLiteral("ConstraintDataGrid"));
  grid(ConstraintDataGrid, ConstraintsAppletTool, "ConstraintsHeaderPanel", "Network Constraints", ConstraintsHeaderPanel,
       ConstraintsColumnButton, "Show Column Selector for Constraints", ConstraintDataSource, "ConstraintDataSource",
       ConstraintDataSorter, "ConstraintDataSorter",
       {{"ConstraintType", "Constraint Type", 70, false}, {"ConstraintCode", "Constraint Code", 70, false},
        {"RequestedDate", "Requested Date", 70, false}, {"AvailableDate", "Available Date", 70, false},
        {"UsedDate", "Used Date", 70, false}, {"Lateness", nullptr, 70, true},
        {"MinimumLateness", "Minimum Lateness", 70, true}, {"SOCode", "SO Code", 70, false},
        {"SOStepCode", "SO Step Code", 70, false}, {"LeadTime", "Lead Time", 64, true},
        {"StandardCost", "Standard Cost", 64, true}, {"Quantity", nullptr, 64, true}});
  // No chart is linked: its find and select entries stay off.
  GanttDataGrid = MakeControl<TOVChartDBGrid>(this, ListViewAppletTool, QStringLiteral("GanttDataGrid"));
  grid(GanttDataGrid, ListViewAppletTool, "GraphDataHeaderPanel", "Supply Network Graph Data", GraphDataHeaderPanel,
       GraphDataColumnButton, "Show Column Selector for Graph Data", GanttDataSource, "GanttDataSource", GanttDataSorter,
       "GanttDataSorter",
       {{"code", "Order Line Code", 105, false}, {"customerOrderCode", nullptr, 105, false},
        {"orderType", "Order Type", 70, false}, {"start", "Start", 70, false}, {"end", "End", 70, false},
        {"dueDate", "Due Date", 64, false}, {"duration", "Duration", 70, true}, {"lateness", "Lateness", 70, true},
        {"quantity", "Quantity", 70, true}, {"constraintType", "Constraint Type", 70, false},
        {"status", "Status", 70, false}, {"itemCode", "Item Code", 70, false},
        {"ItemDesciption", "Item Description", 120, false}, {"siteCode", "Site Code", 70, false},
        {"warehouseCode", "Warehouse Code", 96, false}, {"actualOrderDate", "Actual Order Date", 64, false}});

  ColumnChooser = new TOVColumnChooserDialog(this);
  ColumnChooser->SetName(QStringLiteral("ColumnChooser"));
  const std::pair<TOVColumnChooserCaption, const char*> captions[] = {
      {ovccDialog, "Column Selector"}, {ovccCheckList, "Select the columns you want to display in the grid:"},
      {ovccOkButton, "OK"}, {ovccApplyButton, "Apply"}, {ovccCancelButton, "Cancel"},
      {ovccCheckAllHint, "Select all columns"}, {ovccUncheckAllHint, "Uncheck all columns"},
      {ovccMoveUpHint, "Move column to the left"}, {ovccMoveDownHint, "Move column to the right"}};
  for (const auto& [which, text] : captions) ColumnChooser->Captions().Set(which, QString::fromLatin1(text));
  for (const auto& [page, caption] : {std::pair<TCustomDBGrid*, const char*>{GanttDataGrid, "Supply Network Graph Data"},
                                      std::pair<TCustomDBGrid*, const char*>{ConstraintDataGrid, "Network Constraints"}}) {
    TOVDBGridLink* link = ColumnChooser->DBGridLinks().Add();
    link->SetDBGrid(page);
    link->SetTabCaption(QString::fromLatin1(caption));
  }
  auto menu = [this](const char* name, bool separator, const char* hint, int page) {
    auto* made = new TPopupMenu(this);
    made->SetName(QString::fromLatin1(name));
    if (separator) {
      auto* line = new TMenuItem(made);
      line->SetCaption(QStringLiteral("-"));
      made->Items()->Add(line);
    }
    auto* chooser = new TMenuItem(made);
    chooser->SetCaption(QStringLiteral("Column Selector..."));
    chooser->SetHint(QString::fromLatin1(hint));
    chooser->OnClick = [this, page](TObject*) { ColumnChooser->Execute(page); };
    made->Items()->Add(chooser);
    return made;
  };
  ChartGridPopupMenu = menu("ChartGridPopupMenu", true, "Show Column Selector for Graph Data", 0);
  ConstraintsPopupMenu = menu("ConstraintsPopupMenu", false, "Show Column Selector for Constraints", 1);
  GanttDataGrid->SetPopupMenu(ChartGridPopupMenu);
  ConstraintDataGrid->SetPopupMenu(ConstraintsPopupMenu);
  ChartGridPopupMenu->OnPopup = [this](TObject*) {
    GridPopupMenuPopup(GanttDataGrid, ChartGridPopupMenu, {"BOSupplyOrder.Id", "BOManufacturingOrder.Id"});
  };
  ConstraintsPopupMenu->OnPopup = [this](TObject*) {
    GridPopupMenuPopup(ConstraintDataGrid, ConstraintsPopupMenu,
                       {"BOProductionResource.Id", "StartDate", "EndDate", "BOSOStep.Id", "BODemandTransaction.Id",
                        "BOConstraint.Id", "ConstraintStartDate", "ConstraintEndDate"});
  };
  GraphDataColumnButton->OnClick = [this](TObject*) { ColumnChooser->Execute(0); };
  ConstraintsColumnButton->OnClick = [this](TObject*) { ColumnChooser->Execute(1); };
  GanttDataGrid->OnUpdateReportHeader = [this](TObject*, TOVReportGenerator* generator, int&) {
    GanttDataGridUpdateReportHeader(generator);
  };
}

QString TOVSupplyNetworkGraphForm::Text(int32_t id) {
  const ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

TColor TOVSupplyNetworkGraphForm::ColorOf(const QString& key) const {
  TColor color = clTeeColor;
  if (ColorOptions) ColorOptions->Get_ColorByName(key, color);
  return color;
}

int32_t TOVSupplyNetworkGraphForm::ClassIdOf(int32_t classType) {
  if (!Mapper) return COVAPIInvalidClassID;
  const OleVariant id = Mapper->Map(OleVariant(kClassTypes), OleVariant(classType));
  return id.IsNull() || id.IsEmpty() ? COVAPIInvalidClassID : id.ToInteger();
}

void TOVSupplyNetworkGraphForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  Mapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  PreferencesService = browser ? QueryTo<IOVPreferencesService>(browser.get()) : nullptr;
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  if (browser && self && browser->IsVerbAvailable(ColorServiceVerbGUID, GetDocumentForm().get())) {
    browser->ExecuteVerb(ColorServiceVerbGUID, self.get());
    ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  }
  RegisterNetworkColors();
  SetReadOnlyApplet(true);
  OptionsCallback = std::make_unique<TOVSupplyNetworkOptionsFormCallback>();
  DataModule = TDataModule::Create<TOVSupplyNetworkGraphDataModule>(this);
  if (!DataModule->TypeStatusMapper) DataModule->TypeStatusMapper = Mapper;
  GanttDataSource->SetDataSet(DataModule->GanttDataset);
  ConstraintDataSource->SetDataSet(DataModule->ConstraintDataset);
  GanttDataSource->OnDataChange = [this](TObject*, TField*) {
    if (!DataModule || m_closing) return;
    BuildMasterContext();
    NotifyAllDetails();
  };
  ConstraintDataSource->OnDataChange = [this](TObject*, TField* field) {
    if (DataModule && !field && !m_closing) SelectConstraint();
  };
  ClearHistory();
  ColumnChooser->SetRegistryRoot(HKEY_CURRENT_USER);
  ColumnChooser->SetRegistryKey(GetHistoryRegistryKey());
  SupplyNetworkChart->BottomAxis()->SetIncrement(1);
  UserPreferencesChange();

  auto button = [this](const char* bitmap, int32_t hint, int32_t tag, bool group) {
    if (group) StartToolbarButtonGroup(true);
    const int32_t made = AddToolbarButton(OleVariant(QString::fromLatin1(bitmap)), Text(hint), tag);
    if (group) EndToolbarButtonGroup();
    return made;
  };
  NavigationButton = button("COVBMP_SUPN_NAVIGATION", SShowNavigation, 3, true);
  GraphButton = button("COVBMP_SUPN_SHOWHIDE_GRAPH", SNetworkGraph, 3, true);
  LegendButton = button("COVBMP_CMN_LEGEND", SNetworkLegend, 3, true);
  GraphDataButton = button("COVBMP_CMN_SERIES_DATA", SShowGraphData, 3, true);
  ConstraintsButton = button("COVBMP_SUPN_NET_CONSTRAINTS", SShowConstraints, 3, true);
  // A toggle: the view keeps a button down only in a group.
  FollowNewLinksButton = button("COVBMP_SUPN_FOLLOW_NEW_LINKS", SFollowNewLinks, 2300, true);
  OptionsButton = button("COVBMP_CMN_OPTIONS", SOptions, 6, false);
  for (int32_t cookie : {NavigationButton, GraphButton, LegendButton, GraphDataButton, ConstraintsButton}) {
    SetToolbarButton(cookie, true, true, false);
    ToolbarButtonClick(cookie, false);
  }
  SetToolbarButton(FollowNewLinksButton, true, true, false);
  SetToolbarButton(OptionsButton, true, true, false);
  for (TSpeedButton* column : {ConstraintsColumnButton, GraphDataColumnButton})
    LoadSpeedButtonGlyph(column, QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR"));
  LoadClassContext();
  CreateSeries();
  ShowSeries();
  PMLegendModeClick(LegendModeItems[4]);
}

void TOVSupplyNetworkGraphForm::CreateSeries() {
  for (const TSeriesSpec& spec : kSeries) {
    auto* series = new TOVSNGanttSeries(this);
    series->SetTitle(Text(spec.title));
    series->SetSeriesColor(ColorOf(QString::fromLatin1(spec.colorKey)));
    series->Pointer().Style = spec.pointer;
    series->DrawLinks = false;
    series->InterSeriesExpansion = true;
    series->InterSeriesSelections = true;
    series->ActiveIfBlockVisible = false;
    series->SetCanSelect(true);
    series->Marks().Visible = false;
    series->SetParentChart(SupplyNetworkChart);
    series->SetActive(false);
    GanttSeries.push_back(series);
  }
  LinkSeries = new TOVLinkSeries(this);
  LinkSeries->SetParentChart(SupplyNetworkChart);
  LinkSeries->Shape = ovlsTargetArrow;
  LinkSeries->SetTitle(Text(SPredSucc));
  LinkSeries->SetSeriesColor(clBlack);
  LinkSeries->SetShowInLegend(false);
  ComPtr<IOVChartSeries> common;
  if (IsOrvaneSeries(LinkSeries, common)) common->SetCanSelect(false);
  LinkSeries->SetActive(false);
}

// ---- required lists

void TOVSupplyNetworkGraphForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOPlanningConstraint", "BOSite", "BOItem", "BOWarehouse", "BOSOStep",
                           "BOSOStepDemandTransaction", "BOPlannedSupplyOrder", "BOProject",
                           "BOProjectWarehouseSKUItem"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TOVSupplyNetworkGraphForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << QStringLiteral("{F31463E0-6DDE-11D2-9BCF-00805F4955AC}") << QStringLiteral("{79DC4E21-690D-11D2-9BCF-00805F4955AC}")
       << QStringLiteral("{7FEA9C21-5E23-11D2-9BCE-00805F4955AC}");
}

void TOVSupplyNetworkGraphForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("Upstream Supply Network Metrics"), false);
  list.Add(QStringLiteral("Downstream Supply Network Metrics"), false);
}

void TOVSupplyNetworkGraphForm::RequiredKeys(TOVRequiredKeysList& list) {
  const std::pair<const char*, const char*> demand[] = {{"BODemandOrder.Id", "BODemandOrder"},
                                                        {"BOCustomerOrderLine.Id", "BOCustomerOrder"},
                                                        {"BOForecast.Id", "BOForecast"},
                                                        {"BOWarehouseDemandOrder.Id", "BOWarehouseDemandOrder"}};
  const std::pair<const char*, const char*> supply[] = {{"BOSupplyOrder.Id", "BOSupplyOrder"},
                                                        {"BOPurchaseOrder.Id", "BOPurchaseOrder"},
                                                        {"BODistribution.Id", "BODistributionOrder"},
                                                        {"BOManufacturingOrder.Id", "BOManufacturingOrder"},
                                                        {"BOWarehouseSupplyOrder.Id", "BOWarehouseSupplyOrder"},
                                                        {"BOSubstitutionOrder.Id", "BOSubstitutionOrder"}};
  bool first = true;
  auto add = [&](const std::pair<const char*, const char*>& image, int32_t caption) {
    if (!first) list.StartNewImage();
    first = false;
    list.Add(QString::fromLatin1(image.first), 0);
    list.AddEx(OleVariant(QString::fromLatin1(image.second)), QString(), caption, 5, true, false);
  };
  for (const auto& image : demand) add(image, SDemandOrderNetwork);
  for (const auto& image : supply) add(image, SSupplyOrderNetwork);
}

// ---- class context and preferences

void TOVSupplyNetworkGraphForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  if (!DataModule) return;
  const std::pair<const char*, OleVariant> properties[] = {
      {"NavigationPanelVisible", OleVariant(!NavigationPanel->isHidden())},
      {"GraphPanelVisible", OleVariant(!GraphAppletTool->isHidden())},
      {"GraphPanelHeight", OleVariant(GraphAppletTool->Height())},
      {"LegendAppletToolHeight", OleVariant(LegendAppletTool->Height())},
      {"LegendAppletToolVisible", OleVariant(!LegendAppletTool->isHidden())},
      {"ListViewAppletToolHeight", OleVariant(ListViewAppletTool->Height())},
      {"ListViewAppletToolVisible", OleVariant(!ListViewAppletTool->isHidden())},
      {"ConstraintsAppletToolHeight", OleVariant(ConstraintsAppletTool->Height())},
      {"ConstraintsAppletToolVisible", OleVariant(!ConstraintsAppletTool->isHidden())},
      {"ShowConstraintsOption", OleVariant(ShowConstraints)},
      {"ShowLatestPOOnlyOption", OleVariant(ShowLatestPOOnly)},
      {"FollowNewLinksOption", OleVariant(FollowNewLinks)}};
  for (const auto& [name, value] : properties) WritePersistentProperty(QString::fromLatin1(name), value);
  ColumnChooser->SaveToRegistry();
  SupplyNetworkChart->SaveChartLook();
}

void TOVSupplyNetworkGraphForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  if (!DataModule) return;  // the framework's own load before construction ends
  auto flag = [this](const char* name, bool fallback) {
    return ReadPersistentPropertyWithDefault(QString::fromLatin1(name), OleVariant(fallback)).ToBool();
  };
  auto height = [this](const char* name, int32_t fallback) {
    const int32_t value = ReadPersistentPropertyWithDefault(QString::fromLatin1(name), OleVariant(fallback)).ToInteger();
    return value > 0 ? value : fallback;
  };
  NavigationPanel->SetVisible(flag("NavigationPanelVisible", false));
  GraphAppletTool->SetVisible(flag("GraphPanelVisible", true));
  GraphAppletTool->SetHeight(height("GraphPanelHeight", 300));
  LegendAppletTool->SetHeight(height("LegendAppletToolHeight", 31));
  LegendAppletTool->SetVisible(flag("LegendAppletToolVisible", true));
  ListViewAppletTool->SetHeight(height("ListViewAppletToolHeight", 141));
  ListViewAppletTool->SetVisible(flag("ListViewAppletToolVisible", true));
  ConstraintsAppletTool->SetHeight(height("ConstraintsAppletToolHeight", 170));
  ConstraintsAppletTool->SetVisible(flag("ConstraintsAppletToolVisible", true));
  ShowConstraints = flag("ShowConstraintsOption", false);
  ShowLatestPOOnly = flag("ShowLatestPOOnlyOption", false);
  FollowNewLinks = flag("FollowNewLinksOption", false);
  const bool graph = !GraphAppletTool->isHidden();
  SetToolbarButtonDownState(NavigationButton, !NavigationPanel->isHidden());
  SetToolbarButtonDownState(GraphButton, graph);
  SetToolbarButtonDownState(LegendButton, !LegendAppletTool->isHidden());
  SetToolbarButtonDownState(GraphDataButton, !ListViewAppletTool->isHidden());
  SetToolbarButtonDownState(ConstraintsButton, !ConstraintsAppletTool->isHidden());
  SetToolbarButtonEnabledState(LegendButton, graph);
  SetToolbarButtonEnabledState(NavigationButton, graph);
  SetToolbarButtonDownState(FollowNewLinksButton, FollowNewLinks);
  ColumnChooser->LoadFromRegistry();
  SupplyNetworkChart->SetRegistryPath(GetHistoryRegistryKey());
  SupplyNetworkChart->SetRegistryKey(QStringLiteral("Chart"));
  SupplyNetworkChart->LoadChartLook();
  ArrangeTools();
}

void TOVSupplyNetworkGraphForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!DataModule) return;
  auto preference = [this](const OleVariant& id, const QString& fallback) {
    QString value = fallback;
    if (PreferencesService) PreferencesService->GetPreferenceDef(id, fallback, value);
    return value;
  };
  auto number = [&](const char* key, int32_t fallback) {
    bool ok = false;
    const int32_t value = preference(OleVariant(QString::fromLatin1(key)), QString::number(fallback)).toInt(&ok);
    return ok ? value : fallback;
  };
  DisplayUnit = preference(OleVariant(UnitPreference), QStringLiteral("b"));
  if (DisplayUnit == QLatin1String("b")) DisplayUnit = QStringLiteral("d");
  ShowConstraints =
      preference(OleVariant(QStringLiteral("{79DC4E23-690D-11D2-9BCF-00805F4955AC} Constraint Enabled")),
                 QStringLiteral("1")) == QLatin1String("1");
  ConstraintHorizon = number("{79DC4E22-690D-11D2-9BCF-00805F4955AC} Constraint Horizon", 604800);
  for (size_t i = 0; i < GanttSeries.size(); ++i)
    GanttSeries[i]->SetSeriesColor(ColorOf(QString::fromLatin1(kSeries[i].colorKey)));
  LatenessThreshold = number("{BDD636B4-5E41-11D2-9BCE-00805F4955AC} Lateness Threshold", 86400);
  LatenessGranularity = number("{BDD636B5-5E41-11D2-9BCE-00805F4955AC} Lateness Granularity", 86400);
  GanttDataGrid->update();
  ConstraintDataGrid->update();
  if (!GanttSeries.empty()) ApplyLegendMode();
  // From the options dialog while it is open.
  if (OptionsCallback && OptionsCallback->Accepted && !GanttSeries.empty()) {
    FollowNewLinks = OptionsCallback->FollowNewLinks;
    SetToolbarButtonDownState(FollowNewLinksButton, FollowNewLinks);
    if (OptionsCallback->ShowLatestPOOnly != ShowLatestPOOnly) {
      ShowLatestPOOnly = OptionsCallback->ShowLatestPOOnly;
      if (ShowLatestPOOnly)
        HideOlderPurchaseOrders();
      else
        GoToHistoryEntry();
    }
    DrawConstraintLines();
  }
}

void TOVSupplyNetworkGraphForm::ShowOptions() {
  OptionsCallback->ShowLatestPOOnly = ShowLatestPOOnly;
  OptionsCallback->FollowNewLinks = FollowNewLinks;
  OptionsCallback->Accepted = true;
  auto closed = qScopeGuard([this] { OptionsCallback->Accepted = false; });
  auto* dialog = TOVForm::Create<TOVSupplyNetworkGraphOptionsForm>(TOVContainedFormArgs{
      Text(SOptions), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  auto freed = qScopeGuard([dialog] { dialog->ContainedInterface()->Close(); });
  dialog->Callback = OptionsCallback.get();
  dialog->ShowModal();
}

void TOVSupplyNetworkGraphForm::BeforeClose() {
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  GanttDataSource->OnDataChange = nullptr;
  ConstraintDataSource->OnDataChange = nullptr;
  GanttDataSource->SetDataSet(nullptr);
  ConstraintDataSource->SetDataSet(nullptr);
  delete DataModule;
  DataModule = nullptr;
}

// ---- tools

void TOVSupplyNetworkGraphForm::ShowTool(TOVAppletTool* tool, int32_t button, bool down) {
  // One of the graph, graph-data and constraints tools always stays.
  int others = 0;
  for (TOVAppletTool* other : {GraphAppletTool, ListViewAppletTool, ConstraintsAppletTool})
    if (other != tool && !other->isHidden()) ++others;
  if (others > 0) {
    tool->SetVisible(down);
    ArrangeTools();
  }
  SetToolbarButtonDownState(button, !tool->isHidden());
}

void TOVSupplyNetworkGraphForm::ToolbarButtonClick(int32_t cookie, bool down) {
  if (cookie == LegendButton) {
    LegendAppletTool->SetVisible(down);
  } else if (cookie == GraphDataButton) {
    ShowTool(ListViewAppletTool, cookie, down);
  } else if (cookie == ConstraintsButton) {
    ShowTool(ConstraintsAppletTool, cookie, down);
  } else if (cookie == NavigationButton) {
    NavigationPanel->SetVisible(down);
  } else if (cookie == GraphButton) {
    ShowTool(GraphAppletTool, cookie, down);
    const bool graph = !GraphAppletTool->isHidden();
    SetToolbarButtonEnabledState(LegendButton, graph);
    SetToolbarButtonEnabledState(NavigationButton, graph);
  } else if (cookie == FollowNewLinksButton) {
    FollowNewLinks = down;
  } else if (cookie == OptionsButton) {
    ShowOptions();
  } else {
    TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  }
}

void TOVSupplyNetworkGraphForm::ArrangeTools() {
  TOVAppletTool* const tools[] = {ListViewAppletTool, ConstraintsAppletTool, GraphAppletTool};
  for (TOVAppletTool* tool : tools) {
    tool->SetAlign(alTop);
    if (tool->Height() < 80) tool->SetHeight(80);
  }
  // Top to bottom: graph, constraints, graph data.
  GraphAppletTool->SetTop(0);
  ConstraintsAppletTool->SetTop(GraphAppletTool->Top() + GraphAppletTool->Height());
  ListViewAppletTool->SetTop(ConstraintsAppletTool->Top() + ConstraintsAppletTool->Height());
  for (TOVAppletTool* tool : tools)
    if (!tool->isHidden()) {
      tool->SetAlign(alClient);
      break;
    }
  const int bottom = height();
  auto nearBottom = [bottom](TOVAppletTool* tool) { return !tool->isHidden() && tool->Top() >= bottom - 10; };
  auto shrink = [](TOVAppletTool* tool) {
    if (tool->isHidden()) return false;
    tool->SetHeight(tool->Height() - 30);
    return true;
  };
  if (nearBottom(ConstraintsAppletTool)) shrink(GraphAppletTool);
  if (nearBottom(ListViewAppletTool) && !shrink(ConstraintsAppletTool)) shrink(GraphAppletTool);
}

// ---- master and detail

void TOVSupplyNetworkGraphForm::ReadLatenessSettings(IOVMasterData* master) {
  TLatenessSettings& s = LatenessSettings;
  auto received = [&](const char* key) {
    const bool held = HasKey(master, key);
    if (held) s.Received = true;
    return held;
  };
  if (received("OnTimeThreshold")) s.OnTimeThreshold = KeyValue(master, "OnTimeThreshold").ToDouble();
  if (received("LateOrder")) s.ProblemType = 0;
  if (received("EarlyOrder")) s.ProblemType = 1;
  if (received("ProfitMarginMode")) s.ValueMode = 0;
  if (received("RevenueMode")) s.ValueMode = 1;
  if (received("ShipmentValueMode")) s.ValueMode = 2;
  if (received("LegendPriority")) s.Priority = KeyValue(master, "LegendPriority").ToBool();
  if (received("LegendCustomer")) s.Customer = KeyValue(master, "LegendCustomer").ToBool();
  if (received("LegendSite")) s.Site = KeyValue(master, "LegendSite").ToBool();
  if (received("LegendItem")) s.Item = KeyValue(master, "LegendItem").ToBool();
}

void TOVSupplyNetworkGraphForm::Notified(IOVMasterData* master, bool stability) {
  if (!stability || !DataModule || m_closing) return;
  if (HasKey(master, "AlternativeServiceTransactionInterface")) {
    const OleVariant value = KeyValue(master, "AlternativeServiceTransactionInterface");
    ComPtr<IUnknown> unknown = value.IsNull() || value.IsEmpty() ? nullptr : value.ToUnknown();
    if (ComPtr<IOVTransaction> transaction = unknown ? unknown.Query<IOVTransaction>() : nullptr)
      DataModule->SetServiceTransaction(transaction.get());
  }
  int32_t order = -1;
  if (HasKey(master, "BODemandOrder.Id")) order = IdOf(KeyValue(master, "BODemandOrder.Id"));
  if (HasKey(master, "BOSupplyOrder.Id")) order = IdOf(KeyValue(master, "BOSupplyOrder.Id"));
  NonSupplyOrderType = HasKey(master, "NSOOrderType");
  if (order == InitialOrder) return;
  CurrentOrder = order;
  AddToCompoundAppletCaption(QString());
  InitialOrder = CurrentOrder;
  ReadLatenessSettings(master);
  BuildMasterContext();
  ResetNetwork();
}

void TOVSupplyNetworkGraphForm::MasterConnectionClosing(IOVMasterData*) {
  if (!m_closing && !GetIsClosing()) AutoClose();
}

void TOVSupplyNetworkGraphForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  CurrentOrder = InitialOrder;
  ResetNetwork();
}

bool TOVSupplyNetworkGraphForm::IsOrderOfClass(int32_t classId, int32_t recordId) {
  if (classId == COVAPIInvalidClassID || recordId < 0 || !DataModule) return false;
  ComPtr<IOVTransaction> transaction =
      DataModule->UsesOriginalTransaction() ? GetTopChangeLogTransaction() : DataModule->GetServiceTransaction();
  return transaction && transaction->IsA(classId, recordId);
}

void TOVSupplyNetworkGraphForm::BuildMasterContext() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  master->Clear();
  const OleVariant null = OleVariant::Null();
  auto add = [&](const char* key, const OleVariant& value) { master->Add(QString::fromLatin1(key), 0, value); };
  // The graph-data row's order; while that grid is not filled, the selected block's.
  OleVariant cls = null, id = null;
  TOVMemoryDataset* rows = DataModule ? DataModule->GanttDataset : nullptr;
  if (rows && rows->Active() && !rows->IsEmpty()) {
    cls = rows->FieldByName(QStringLiteral("cls"))->AsVariant();
    id = rows->FieldByName(QStringLiteral("id"))->AsVariant();
  } else if (TOVSNGanttData* block = FindBlock(CurrentOrder)) {
    cls = OleVariant(int32_t(block->OrderClassType));
    id = OleVariant(block->ID);
  }
  if (cls.IsNull() || cls.IsEmpty()) {
    add("BOManufacturingOrder.Id", null);
    add("BOSupplyOrder.Id", null);
  } else {
    const int32_t type = cls.ToInteger();
    add("BOManufacturingOrder.Id", type == SNManufacturingOrder ? id : null);
    add("BOSupplyOrder.Id", type != SNCustomerOrderLine ? id : null);
  }
  auto dates = [&] {
    const double half = double(ConstraintHorizon) / 86400.0, at = double(SelectedConstraintDate);
    add("StartDate", OleVariant(at - half));
    add("EndDate", OleVariant(at + half));
    add("ConstraintStartDate", OleVariant(at - half));
    add("ConstraintEndDate", OleVariant(at + half));
    add("AnalysisTool.MarkerDate", OleVariant::FromDate(SelectedConstraintDate));
    add("BOSOStep.Id", OleVariant(SelectedSOStep));
  };
  const char* const resourceKeys[] = {"BOProductionResource.Id", "BOStorageResource.Id", "BOTransportResource.Id"};
  if (SelectedCapacityConstraint == -1) {
    for (const char* key : resourceKeys) add(key, null);
  } else {
    const int32_t types[] = {ProductionResourceClassType, StorageResourceClassType, TransportResourceClassType};
    ComPtr<IOVTransaction> transaction = GetTopBRTriggerTransaction();
    for (int i = 0; i < 3; ++i) {
      const int32_t classId = ClassIdOf(types[i]);
      if (!transaction || classId == COVAPIInvalidClassID || !transaction->IsA(classId, SelectedCapacityConstraint))
        continue;
      for (int k = 0; k < 3; ++k) add(resourceKeys[k], k == i ? OleVariant(SelectedCapacityConstraint) : null);
      break;
    }
    dates();
  }
  if (SelectedMaterialConstraint == -1) {
    add("BOConstraint.Id", null);
    add("BODemandTransaction.Id", null);
  } else {
    add("BOConstraint.Id", OleVariant(SelectedMaterialConstraint));
    add("ConstraintMode", OleVariant(1));
    add("BODemandTransaction.Id", OleVariant(SelectedDemandTransaction));
    dates();
  }
  if (SelectedCapacityConstraint == -1 && SelectedMaterialConstraint == -1) add("BOSOStep.Id", null);
  const TLatenessSettings& s = LatenessSettings;
  if (s.Received) {
    if (NonSupplyOrderType) add("NSOOrderType", OleVariant(0));
    add("OnTimeThreshold", OleVariant(s.OnTimeThreshold));
    add(s.ProblemType == 0 ? "LateOrder" : "EarlyOrder", OleVariant(0));
    const char* const valueKeys[] = {"ProfitMarginMode", "RevenueMode", "ShipmentValueMode"};
    add(valueKeys[s.ValueMode < 3 ? s.ValueMode : 2], OleVariant(0));
    add("LegendPriority", OleVariant(s.Priority));
    add("LegendCustomer", OleVariant(s.Customer));
    add("LegendSite", OleVariant(s.Site));
    add("LegendItem", OleVariant(s.Item));
  }
}

// ---- the network

TOVSNGanttSeries* TOVSupplyNetworkGraphForm::SeriesOfClassType(int32_t classType) const {
  for (size_t i = 0; i < GanttSeries.size(); ++i)
    if (kSeries[i].classType == classType) return GanttSeries[i];
  return nullptr;
}

TOVSNGanttData* TOVSupplyNetworkGraphForm::FindBlock(int32_t orderId) const {
  if (orderId < 0 || GanttSeries.empty()) return nullptr;
  return static_cast<TOVSNGanttData*>(GanttSeries.front()->FindBlockByID(orderId, true));
}

void TOVSupplyNetworkGraphForm::HideSeries() {
  if (--SeriesLevel > 0) return;
  for (TOVSNGanttSeries* series : GanttSeries) series->SetActive(false);
  if (LinkSeries) LinkSeries->SetActive(false);
}

void TOVSupplyNetworkGraphForm::ShowSeries() {
  if (++SeriesLevel <= 0) return;
  for (TOVSNGanttSeries* series : GanttSeries) series->SetActive(series->VisibleCount() > 0);
  if (LinkSeries) LinkSeries->SetActive(true);
}

void TOVSupplyNetworkGraphForm::ResetNetwork() {
  LinkSeries->Clear();
  LinkSeries->SetActive(false);
  for (TOVSNGanttSeries* series : GanttSeries) {
    series->Clear();
    series->SetActive(false);
  }
  FillGraphData();
  MaxLateness = MinLateness = 0;
  ClearHistory();
  ClearConstraints();
  SupplyNetworkChart->StaticLines().Clear();
  FirstLoad = true;
  if (CurrentOrder != -1) ProcessNewCo(CurrentOrder, false);
}

bool TOVSupplyNetworkGraphForm::ProcessNewCo(int32_t orderId, bool downstream) {
  SupplyNetworkChart->StaticLines().Clear();
  CurrentOrder = orderId;
  if (!IsOrderOfClass(ClassIdOf(SNOrder), CurrentOrder)) {
    LocMessageDlg(Text(SOrderGone), mtInformation, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  TOVSupplyNetworkGraphDataModule& m = *DataModule;
  TOVDBService& service = downstream ? *m.DownstreamSupplyNetworkService : *m.UpStreamSupplyNetworkService;
  if (IsDBServiceRunning(service.GetService().get())) return false;
  for (TOVTable* table : {m.LinkTable, m.NodeTable, m.SupplyNetworkTable}) table->Close();
  if (m.UsesOriginalTransaction()) m.OriginalServiceTransaction->Rollback(true);
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(CurrentOrder));
  StartBusy();
  StartDBService(service.GetService().get(), 0, [this, downstream](IOVDBService*, int32_t, int32_t code, bool) {
    if (m_closing || !DataModule) return;
    if (downstream) DownstreamDone(code);
    else UpstreamDone(code);
  });
  return true;
}

void TOVSupplyNetworkGraphForm::UpstreamDone(int32_t resultCode) {
  const bool followDown = InitialOrder == CurrentOrder && IsOrderOfClass(ClassIdOf(SNSupplyOrder), InitialOrder);
  if (followDown) HideSeries();
  HandleServiceReturn(false, resultCode);
  if (followDown) {
    // The chart stays hidden until the downstream pass is in (or could not start).
    m_hiddenForDownstream = ProcessNewCo(InitialOrder, true);
    if (!m_hiddenForDownstream) ShowSeries();
  } else {
    FillGraphData();
  }
}

void TOVSupplyNetworkGraphForm::DownstreamDone(int32_t resultCode) {
  HandleServiceReturn(true, resultCode);
  // Only the second pass of the master's supply order was hidden for.
  if (m_hiddenForDownstream) ShowSeries();
  m_hiddenForDownstream = false;
  FillGraphData();
}

TOVSNNodeRow TOVSupplyNetworkGraphForm::ReadNodeRow() {
  TOVTable& rows = *DataModule->NodeTable;
  TOVSNNodeRow row;
  row.OrderId = IntegerField(rows, QStringLiteral("orderP"));
  row.OrderClass = IntegerField(rows, QStringLiteral("orderP.cls"));
  row.Code = TextField(rows, QStringLiteral("orderP.code"));
  row.CustomerOrderCode = TextField(rows, QStringLiteral("orderP.[BODemandOrder].[BOCustomerOrderLine].customerOrderP.code"));
  row.Quantity = FloatField(rows, QStringLiteral("orderP.quantity"));
  row.ConstraintType = IntegerField(rows, QStringLiteral("constraintType"), 0);
  row.Lateness = FloatField(rows, QStringLiteral("orderP.lateness"));
  row.PlannedStartDate = DateField(rows, kPlannedOrder + QStringLiteral("plannedStartDate"));
  row.HasPlannedStart = double(row.PlannedStartDate) != 0;
  row.PlannedEndDate = DateField(rows, kPlannedOrder + QStringLiteral("plannedEndDate"));
  row.DueStartDate = DateField(rows, kPlannedOrder + QStringLiteral("dueStartDate"));
  row.PlannedDate = DateField(rows, QStringLiteral("orderP.[BODemandOrder].plannedDate"));
  row.DueDate = DateField(rows, QStringLiteral("orderP.dueDate"));
  row.ActualStartDate = DateField(rows, QStringLiteral("orderP.actualStartDate"));
  row.ActualDate = DateField(rows, QStringLiteral("orderP.actualDate"));
  row.ActualOrderDate = DateField(rows, kPlannedOrder + QStringLiteral("[BOPurchaseOrder].actualOrderDate"));
  row.Status = IntegerField(rows, kPlannedOrder + QStringLiteral("status"), 0);
  row.SiteCode = TextField(rows, kOrderItem + QStringLiteral("siteP.code"));
  row.SiteId = IntegerField(rows, kOrderItem + QStringLiteral("siteP"));
  row.WarehouseUniqueCode = TextField(rows, kOrderItem + QStringLiteral("warehouseP.uniqueCode"));
  row.WarehouseCode = TextField(rows, kOrderItem + QStringLiteral("warehouseP.code"));
  row.WarehouseId = IntegerField(rows, kOrderItem + QStringLiteral("warehouseP"));
  row.ItemCode = TextField(rows, kOrderItem + QStringLiteral("itemP.code"));
  row.ItemDescription = TextField(rows, kOrderItem + QStringLiteral("description"));
  row.ProjectCode = TextField(rows, kOrderItem + QStringLiteral("[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code"));
  return row;
}

void TOVSupplyNetworkGraphForm::HandleServiceReturn(bool downstream, int32_t resultCode) {
  HideSeries();
  Building = true;
  CaptureProgressBar(m_progressCookie, false);
  SetProgress(m_progressCookie, 0, Format(Text(SReadingObjects), {0, 0}));
  struct TEnd {
    TForm_* form;
    ~TEnd() {
      form->ReleaseProgressBar(form->m_progressCookie);
      form->m_progressCookie = 0;
      form->ShowSeries();
      form->EndBusy();
      form->Building = false;
    }
  } end{this};
  if (resultCode != 0) return;
  TOVSupplyNetworkGraphDataModule& m = *DataModule;
  m.SupplyNetworkTable->Open();
  if (!m.SupplyNetworkTable->FindRecordID(
          NetworkResult(downstream ? *m.DownstreamSupplyNetworkService : *m.UpStreamSupplyNetworkService)))
    return;
  m.NodeTable->Open();
  m.LinkTable->Open();
  std::vector<TOVSNNodeRow> nodes;
  for (m.NodeTable->First(); !m.NodeTable->Eof(); m.NodeTable->Next()) nodes.push_back(ReadNodeRow());
  std::vector<TOVSNLinkRow> links;
  TOVTable& linkRows = *m.LinkTable;
  for (linkRows.First(); !linkRows.Eof(); linkRows.Next())
    links.push_back({IntegerField(linkRows, QStringLiteral("orderPredP")), IntegerField(linkRows, QStringLiteral("orderSuccP")),
                     FloatField(linkRows, QStringLiteral("allocQuantity"))});
  m.LinkTable->Close();
  AddNetwork(nodes, links);
}

void TOVSupplyNetworkGraphForm::FillBlock(TOVSNGanttData& block, const TOVSNNodeRow& row, uint8_t classType) {
  auto reverse = [this](const char* domain, int32_t value) {
    const OleVariant mapped = Mapper ? Mapper->ReverseMap(OleVariant(QString::fromLatin1(domain)), OleVariant(value))
                                     : OleVariant::Null();
    return mapped.IsNull() || mapped.IsEmpty() ? 0 : mapped.ToInteger();
  };
  block.OrderClassType = classType;
  block.Code = row.Code;
  block.Quantity = row.Quantity;
  block.OrderId = row.OrderId;
  block.ConstraintType = uint8_t(reverse("U_TBOPlanConstraintType", row.ConstraintType));
  const int colorIndex[] = {-1, 1, 2, 3, 0};
  if (block.ConstraintType >= 1 && block.ConstraintType <= 4)
    block.Color = ColorOf(QString::fromLatin1(kConstraintColors[colorIndex[block.ConstraintType]]));
  block.DueDate = row.DueDate;
  block.Status = PlannedSupplyOrder(classType) ? uint8_t(reverse("U_TBOSOStatus", row.Status)) : 0;
  block.ActualOrderDate = row.ActualOrderDate;
  const bool fromStart = classType == SNManufacturingOrder || classType == SNDistributionOrder;
  block.Lateness = fromStart && !row.HasPlannedStart ? 0 : row.Lateness;
  if (block.Lateness > MaxLateness) MaxLateness = std::round(block.Lateness);
  else if (block.Lateness < MinLateness) MinLateness = std::round(block.Lateness);
  block.CustomerOrderCode = row.CustomerOrderCode;
  block.ActualStartDate = row.ActualStartDate;
  block.ActualDate = row.ActualDate;
  block.SiteCode = row.SiteCode;
  block.SiteId = row.SiteId;
  block.WarehouseUniqueCode = row.WarehouseUniqueCode;
  block.WarehouseCode = row.WarehouseCode;
  block.WarehouseId = row.WarehouseId;
  block.ItemCode = row.ItemCode;
  block.ItemDescription = row.ItemDescription;
  block.ProjectCode = row.ProjectCode.isEmpty() ? Text(SNone) : row.ProjectCode;
  if (PlannedSupplyOrder(classType)) ReadConstraintInfos(block);
  RecolorBlock(block);
}

void TOVSupplyNetworkGraphForm::ReadConstraintInfos(TOVSNGanttData& block) {
  TOVTable& rows = *DataModule->PlanningConstraintTable;
  rows.Close();
  rows.SetFilter(TOVFilter(&rows));
  AddOVFilter(rows, QStringLiteral("SOStepP.plannedSupplyOrderP"), ovapicoEqual, OleVariant(block.OrderId));
  rows.Open();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    auto info = std::make_unique<TOVPlanningConstraintInfos>();
    const OleVariant kind = Mapper ? Mapper->ReverseMap(OleVariant(kClassTypes),
                                                        OleVariant(IntegerField(rows, QStringLiteral("constraintP.cls"))))
                                   : OleVariant::Null();
    const int32_t type = kind.IsNull() || kind.IsEmpty() ? 0 : kind.ToInteger();
    info->Kind = type == MaterialConstraintClassType ? 1 : type == CapacityConstraintClassType ? 2 : 0;
    info->UniqueCode = TextField(rows, QStringLiteral("constraintP.uniqueCode"));
    info->ConstraintId = IntegerField(rows, QStringLiteral("constraintP"));
    info->RequestedDate = DateField(rows, QStringLiteral("requestedDate"));
    info->AvailableDate = DateField(rows, QStringLiteral("availableDate"));
    info->UsedDate = DateField(rows, QStringLiteral("usedDate"));
    info->SOCode = TextField(rows, QStringLiteral("SOStepP.plannedSupplyOrderP.code"));
    info->SOStepCode = TextField(rows, QStringLiteral("SOStepP.code"));
    info->SOStepId = IntegerField(rows, QStringLiteral("SOStepP"));
    info->LeadTime = IntegerField(rows, QStringLiteral("constraintP.[BOWarehouseItem].leadTime"), 0);
    info->StandardCost = FloatField(rows, QStringLiteral("constraintP.[BOWarehouseItem].standardCost"));
    block.ConstraintInfos.push_back(std::move(info));
  }
  rows.Close();
  // The look-ups read other tables: after the walk.
  for (auto& info : block.ConstraintInfos)
    info->QuantityNeeded = DataModule->GetDemandQuantity(info->ConstraintId, info->SOStepId);
}

void TOVSupplyNetworkGraphForm::AddNetwork(const std::vector<TOVSNNodeRow>& nodes,
                                           const std::vector<TOVSNLinkRow>& links) {
  const int total = int(nodes.size() + links.size());
  int count = 0;
  auto progress = [&] {
    ++count;
    SetProgress(m_progressCookie, total ? count * 100 / total : 100, Format(Text(SReadingObjects), {count, total}));
  };
  for (const TOVSNNodeRow& row : nodes) {
    const OleVariant mapped =
        Mapper ? Mapper->ReverseMap(OleVariant(kClassTypes), OleVariant(row.OrderClass)) : OleVariant::Null();
    const int32_t classType = mapped.IsNull() || mapped.IsEmpty() ? -1 : mapped.ToInteger();
    if (TOVSNGanttSeries* series = SeriesOfClassType(classType)) {
      if (!series->FindBlockByID(row.OrderId, true)) {
        const auto& spec = kSeries[std::find(GanttSeries.begin(), GanttSeries.end(), series) - GanttSeries.begin()];
        const TDateTime end = spec.dates == TSeriesSpec::AtDue ? row.DueDate : EffectiveDate(row);
        const TDateTime start = spec.dates == TSeriesSpec::AtDue             ? row.DueDate
                                : spec.dates == TSeriesSpec::FromActualStart ? EffectiveStartDate(row, end)
                                                                             : end;
        const int index = series->AddGanttWithColor(double(start), double(end), 0, row.Code, row.OrderId, ovgsDefault,
                                                    series->SeriesColor());
        FillBlock(*series->Block(index), row, uint8_t(classType));
      }
    } else {
      LocMessageDlg(kNoRow, mtInformation, TMsgDlgButtons{mbOK}, 0);
    }
    progress();
  }
  for (const TOVSNLinkRow& link : links) {
    if (TOVSNGanttData* predecessor = FindBlock(link.Predecessor)) {
      predecessor->AddSuccessorByID(link.Successor, LinkSeries, QString());
      // A link met again (both passes give it) allocates once.
      const bool known = std::any_of(predecessor->Allocations.begin(), predecessor->Allocations.end(),
                                     [&](const auto& a) { return a->SuccessorId == link.Successor; });
      if (!known) predecessor->Allocations.push_back(std::make_unique<TOVAllocQtyBySucc>(
                      TOVAllocQtyBySucc{link.AllocQuantity, link.Successor}));
    } else if (TOVSNGanttData* successor = FindBlock(link.Successor)) {
      successor->AddPredecessorByID(link.Predecessor, LinkSeries, QString());
    }
    progress();
  }
  GanttSeries.front()->UpdateLinksByID(false);
  for (TOVSNGanttSeries* series : GanttSeries) series->Sort(series->StartValues(), loAscending);
  if (ShowLatestPOOnly) HideOlderPurchaseOrders();
  TOVSNGanttData* block = FindBlock(CurrentOrder);
  if (block) {
    double y = 0;
    block->Series->UnTangle(block, y, -1);
    y = 0;
    block->Series->UnTangle(block, y, +1);
    PushHistory(block);
  }
  SupplyNetworkChart->ClearSelection(true);
  if (FirstLoad) FirstLoad = false;
  else if (block) SupplyNetworkChart->AddSelection(block->Series, block->ValueIndex);
  SupplyNetworkChart->update();
  FillConstraints();
  UpdateAxes();
  NotifyAllDetails();
}

void TOVSupplyNetworkGraphForm::HideOlderPurchaseOrders() {
  TOVSNGanttSeries* purchases = SeriesOfClassType(SNPurchaseOrder);
  for (int i = 0; i < purchases->Count(); ++i) {
    TOVSNGanttData* order = purchases->Block(i);
    if (!order->Visible() || order->GetSuccessorsCount() == 0) continue;
    TOVGanttData* best = nullptr;
    for (TOVGanttData* candidate : order->GetSuccessors(0)->Predecessors()) {
      if (candidate->Series != purchases || !candidate->Visible()) continue;
      const double start = purchases->StartValues().Value(candidate->ValueIndex);
      if (!best) {
        best = candidate;
      } else if (start > purchases->StartValues().Value(best->ValueIndex)) {
        best->SetVisible(false);
        best = candidate;
      } else if (candidate->GetSuccessorsCount() < 2) {
        candidate->SetVisible(false);
      }
    }
  }
  SupplyNetworkChart->update();
}

void TOVSupplyNetworkGraphForm::SupplyNetworkChartAfterSelectionChange(TObject* sender) {
  if (Building || InSelection) return;
  AddToCompoundAppletCaption(QString());
  CurrentOrder = -1;
  if (!SupplyNetworkChart->HasSelectedPoint()) {
    FillConstraints();
  } else {
    TChartSeries* selected = nullptr;
    int index = -1;
    SupplyNetworkChart->GetLastSelection(selected, index);
    auto* series = dynamic_cast<TOVSNGanttSeries*>(selected);
    if (series && index >= 0 && index < series->Count() &&
        std::find(GanttSeries.begin(), GanttSeries.end(), series) != GanttSeries.end()) {
      InSelection = true;
      struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
      } done{InSelection};
      TOVSNGanttData* block = series->Block(index);
      CurrentOrder = block->ID;
      AddToCompoundAppletCaption(block->Code);
      const bool fromChart = sender == SupplyNetworkChart;
      bool loading = false;
      HideSeries();
      try {
        if (!sender || FollowNewLinks) series->NetworkDisplay(block, false, true, false);
        if (fromChart && FollowNewLinks) {
          if (block->GetPredecessorRequestsCount() > 0) loading = ProcessNewCo(block->ID, false);
          else if (block->GetSuccessorRequestsCount() > 0) loading = ProcessNewCo(block->ID, true);
        }
      } catch (...) {
        ShowSeries();
        throw;
      }
      ShowSeries();
      if (!loading) {
        if (ShowLatestPOOnly) HideOlderPurchaseOrders();
        FillConstraints();
        if (FollowNewLinks || !sender) {
          series->ExpandY(0, true, true);
          double y = 0;
          series->UnTangle(block, y, -1);
          y = 0;
          series->UnTangle(block, y, +1);
          SupplyNetworkChart->LeftAxis()->SetAutomatic(true);
          FillGraphData();
          if (fromChart) PushHistory(block);
          UpdateAxes();
        }
        LocateGraphDataRow(CurrentOrder);
      }
    }
  }
  BuildMasterContext();
  NotifyAllDetails();
}

// ---- the time axis

void TOVSupplyNetworkGraphForm::UpdateAxes() {
  double min = 0, max = 0;
  for (TOVSNGanttSeries* series : GanttSeries) {
    const double low = series->MinXValue(), high = series->MaxXValue();
    if (low != 0 && (min == 0 || low < min)) min = low;
    if (high != 0 && (max == 0 || high > max)) max = high;
  }
  TChartAxis& bottom = *SupplyNetworkChart->BottomAxis();
  bottom.SetAutomatic(true);
  SupplyNetworkChart->LeftAxis()->SetAutomatic(true);
  const bool any = min != 0 || max != 0;
  if (any) bottom.SetMinMax(min, max);
  SetTimeAxisFormat();
  if (any) {
    const double half = bottom.Increment() / 2;
    bottom.SetMinMax(min - half, max + half);
  }
  // The rows of the visible blocks with half a row to spare, so that the outer rows show whole.
  bool rows = false;
  double low = 0, high = 0;
  for (TOVSNGanttSeries* series : GanttSeries)
    for (int i = 0; i < series->Count(); ++i) {
      if (!series->Block(i)->Visible()) continue;
      const double y = series->YValues().Value(i);
      low = rows ? std::min(low, y) : y;
      high = rows ? std::max(high, y) : y;
      rows = true;
    }
  if (rows) SupplyNetworkChart->LeftAxis()->SetMinMax(low - 0.5, high + 0.5);
  SupplyNetworkChart->update();
}

void TOVSupplyNetworkGraphForm::SetTimeAxisFormat() {
  TChartAxis& bottom = *SupplyNetworkChart->BottomAxis();
  const double span = bottom.Maximum() - bottom.Minimum();
  const double day = GetGroupIncrement(ovgrOneDay);
  if (span <= 1) {
    bottom.SetIncrement(day / 24 / 60);
    bottom.SetDateTimeFormat(FormatSettings().ShortTimeFormat);
  } else if (span > 2) {
    bottom.SetIncrement(day);
    bottom.SetDateTimeFormat(GetGroupDateFormat(ovgrOneDay));
  } else {
    bottom.SetIncrement(day / 24);
    bottom.SetDateTimeFormat(FormatSettings().ShortTimeFormat);
  }
}

// ---- the navigation history

QString TOVSupplyNetworkGraphForm::HistoryLine(const TOVSNGanttData& block) {
  const QString gap = QStringLiteral("     ");
  return Text(SHistoryOrderLine) + block.Code + gap + Text(SHistoryItem) + block.ItemCode + gap + Text(SHistorySite) + block.SiteCode;
}

void TOVSupplyNetworkGraphForm::ClearHistory() {
  History.clear();
  NavigationComboBox->Items().Clear();
  HistoryIndex = -1;
  UpdateNavigationButtons();
}

void TOVSupplyNetworkGraphForm::PushHistory(TOVSNGanttData* block) {
  if (!block) return;
  if (HistoryIndex != -1 && History[size_t(HistoryIndex)] == block) return;
  // After the current entry; the entries beyond it stay.
  HistoryIndex = HistoryIndex == -1 ? int32_t(History.size()) : HistoryIndex + 1;
  History.insert(History.begin() + HistoryIndex, block);
  NavigationComboBox->Items().InsertObject(HistoryIndex, HistoryLine(*block), block);
  UpdateNavigationButtons();
}

void TOVSupplyNetworkGraphForm::UpdateNavigationButtons() {
  const int32_t count = int32_t(History.size());
  const bool back = HistoryIndex > 0, forward = HistoryIndex >= 0 && HistoryIndex < count - 1;
  BackwardSpeedButton->setEnabled(back);
  BackwardHistorySpeedButton->setEnabled(back);
  ForwardSpeedButton->setEnabled(forward);
  ForwardHistorySpeedButton->setEnabled(forward);
  NavigationComboBox->SetItemIndex(HistoryIndex);
  NavigationComboBox->setEnabled(count > 0);
}

void TOVSupplyNetworkGraphForm::GoToHistoryEntry() {
  if (HistoryIndex < 0 || HistoryIndex >= int32_t(History.size())) return;
  UpdateNavigationButtons();
  TOVSNGanttData* block = History[size_t(HistoryIndex)];
  {
    struct TBuilding {
      bool& flag;
      ~TBuilding() { flag = false; }
    } building{Building};
    Building = true;
    SupplyNetworkChart->ClearSelection(true);
    SupplyNetworkChart->AddSelection(block->Series, block->ValueIndex);
    SupplyNetworkChart->update();
  }
  SupplyNetworkChart->update();
  SupplyNetworkChartAfterSelectionChange(nullptr);
}

void TOVSupplyNetworkGraphForm::BackwardForwardSpeedButtonClick(TObject* sender) {
  HistoryIndex += sender == BackwardSpeedButton ? -1 : 1;
  GoToHistoryEntry();
}

void TOVSupplyNetworkGraphForm::NavigationComboBoxChange() {
  if (NavigationComboBox->ItemIndex() == HistoryIndex) return;
  HistoryIndex = NavigationComboBox->ItemIndex();
  GoToHistoryEntry();
}

void TOVSupplyNetworkGraphForm::HistorySpeedButtonClick(TObject* sender) {
  while (HistoryPopupMenu->Items()->Count() > 0) HistoryPopupMenu->Items()->Items(0)->Free();
  const int step = sender == BackwardHistorySpeedButton ? -1 : 1;
  const int32_t last = int32_t(History.size()) - 1;
  // From the entry next to the current one to the first (backward) or the last (forward).
  for (int32_t i = HistoryIndex + step; i >= 0 && i <= last; i += step) {
    auto* item = new TMenuItem(HistoryPopupMenu);
    item->SetCaption(NavigationComboBox->Items().Strings(i));
    item->SetTag(i);
    item->OnClick = [this, item](TObject*) {
      HistoryIndex = item->Tag();
      GoToHistoryEntry();
    };
    HistoryPopupMenu->Items()->Add(item);
  }
  auto* button = static_cast<TSpeedButton*>(sender);
  const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
  HistoryPopupMenu->Popup(corner.x(), corner.y());
}

void TOVSupplyNetworkGraphForm::NavigationPanelResize() {
  NavigationComboBox->SetWidth(std::max(80, NavigationPanel->Width() - NavigationComboBox->Left() - 8));
}

// ---- colours, legend and title

void TOVSupplyNetworkGraphForm::RegisterNetworkColors() {
  if (!ColorOptions) return;
  // Captions and defaults come from the colour preferences.
  for (const char* name : kNetworkColors) ColorOptions->RegisterColor(QString::fromLatin1(name), QString(), NoColor, true, 0);
}

void TOVSupplyNetworkGraphForm::PMLegendModeClick(TMenuItem* item) {
  item->SetChecked(true);
  LegendMode = uint8_t(item->Tag());
  if (LegendMode == 1 || LegendMode == 5) SiteColors.clear();
  if (LegendMode == 4) {
    OVChartLegend->OnGetLegendCount = nullptr;
    OVChartLegend->OnGetLegendInfo = nullptr;
    OVChartLegend->SetCustom(false);
    OVChartLegend->SetChart(SupplyNetworkChart);
  } else {
    OVChartLegend->SetChart(nullptr);
    OVChartLegend->OnGetLegendCount = [this](TObject*, int& count) { OVChartLegendGetLegendCount(count); };
    OVChartLegend->OnGetLegendInfo = [this](TObject*, int index, QString& caption, TColor& color,
                                            TOVLegendShapeType& shape) {
      OVChartLegendGetLegendInfo(index, caption, color);
      shape = ovlstRectangle;
    };
    OVChartLegend->SetCustom(true);
  }
  OVChartLegend->Refresh();
  RecolorAllBlocks();
}

void TOVSupplyNetworkGraphForm::ApplyLegendMode() {
  if (LegendMode < 6 && LegendModeItems[LegendMode]) PMLegendModeClick(LegendModeItems[LegendMode]);
}

TColor TOVSupplyNetworkGraphForm::BlockColor(TOVSNGanttData& block) {
  auto named = [this](int number) { return ColorOf(QString::fromLatin1(kNetworkColors[number - 1])); };
  auto listed = [this](int32_t id, const QString& name, bool hls) {
    for (const TOVSiteColorInfos& entry : SiteColors)
      if (entry.Id == id) return entry.Color;
    SiteColors.push_back({id, name, SupplyNetworkChart->CreateUniqueColor(id, hls)});
    OVChartLegend->Refresh();
    return SiteColors.back().Color;
  };
  switch (LegendMode) {
    case 0: {
      const int numbers[] = {0, 2, 3, 4, 1};
      return block.ConstraintType >= 1 && block.ConstraintType <= 4 ? named(numbers[block.ConstraintType]) : TColor(0);
    }
    case 1:
      return listed(block.SiteId, block.SiteCode, true);
    case 2:
      return ComputeLatenessColor(block.Lateness, MaxLateness, MinLateness, LatenessThreshold / 86400,
                                  LatenessGranularity / 86400, named(ColorLate), named(ColorEarly));
    case 3: {
      const int numbers[] = {ColorNoStatus, ColorStatusPlanned, ColorStatusFirm, ColorStatusConfirmed,
                             ColorStatusReleased};
      return block.Status <= 4 ? named(numbers[block.Status]) : TColor(0);
    }
    case 4:
      return block.Series ? block.Series->SeriesColor() : TColor(0);
    case 5:
      return listed(block.WarehouseId, block.WarehouseUniqueCode, false);
  }
  return 0;
}

void TOVSupplyNetworkGraphForm::RecolorBlock(TOVSNGanttData& block) {
  if (block.Series && block.ValueIndex >= 0) block.Series->SetValueColor(block.ValueIndex, BlockColor(block));
}

void TOVSupplyNetworkGraphForm::RecolorAllBlocks() {
  for (TOVSNGanttSeries* series : GanttSeries)
    for (int i = 0; i < series->Count(); ++i) RecolorBlock(*series->Block(i));
  SupplyNetworkChart->Title().Text = QStringList{Format(Text(STitle), {Text(kViewTitles[LegendMode < 6 ? LegendMode : 4])})};
  SupplyNetworkChart->update();
}

void TOVSupplyNetworkGraphForm::OVChartLegendGetLegendCount(int& count) {
  count = LegendMode == 1 || LegendMode == 5 ? int(SiteColors.size()) : LegendMode < 6 ? int(kLegendRows[LegendMode].size()) : 0;
}

void TOVSupplyNetworkGraphForm::OVChartLegendGetLegendInfo(int index, QString& caption, TColor& color) {
  if (LegendMode == 1 || LegendMode == 5) {
    if (index < 0 || index >= int(SiteColors.size())) return;
    caption = SiteColors[size_t(index)].Name;
    color = SiteColors[size_t(index)].Color;
    return;
  }
  if (LegendMode >= 6 || index < 0 || index >= int(kLegendRows[LegendMode].size())) return;
  const auto& [text, number] = kLegendRows[LegendMode][size_t(index)];
  caption = Text(text);
  color = ColorOf(QString::fromLatin1(kNetworkColors[number - 1]));
}

// ---- hints

void TOVSupplyNetworkGraphForm::SupplyNetworkChartGetHint(int part, TChartAxis* axis, TChartSeries* series, int index,
                                                          QStringList& lines) {
  lines.clear();
  if (part == cpAxis && axis == SupplyNetworkChart->LeftAxis()) return;  // the rows carry no meaning
  if (part == cpSeries) SeriesHint(series, index, lines);
}

void TOVSupplyNetworkGraphForm::SeriesHint(TChartSeries* series, int index, QStringList& lines) {
  lines.clear();
  if (!series || index < 0 || index >= series->Count()) return;
  const ComPtr<IOVIntlService> intl = GetIntlService();
  auto span = [&](double start, double end) {
    const double seconds = intl ? intl->SecondsBetween(start, end) : std::round((end - start) * 86400);
    return Text(SHintTimeSpan) + DurationToStr(seconds, GetStrToDurUnit(DisplayUnit));
  };
  if (auto* gantt = dynamic_cast<TOVSNGanttSeries*>(series)) {
    const TOVSNGanttData& block = *gantt->Block(index);
    const double start = gantt->StartValues().Value(index), end = gantt->EndValues().Value(index);
    if (block.OrderClassType != SNForecast) lines << Text(SHistoryOrderLine) + block.Code;
    if (block.OrderClassType == SNCustomerOrderLine) lines << Text(SHintOrderCode) + block.CustomerOrderCode;
    lines << Text(SHistoryItem) + block.ItemCode << Text(SHintProject) + block.ProjectCode
          << Text(SHistorySite) + block.SiteCode << Text(SHintWarehouse) + block.WarehouseCode
          << Text(SHintQuantity) + FloatToString(block.Quantity, true) << Text(SHintStart) + SysDateToStr(start)
          << Text(SHintEnd) + SysDateToStr(end);
    if (block.OrderClassType == SNManufacturingOrder || block.OrderClassType == SNDistributionOrder)
      lines << span(start, end);
    lines << Text(SHintLateness) + DurationToStrBest(block.Lateness, ovduDay);
  } else if (series == LinkSeries) {
    auto* predecessor = static_cast<TOVSNGanttData*>(LinkSeries->Source(index));
    auto* successor = static_cast<TOVSNGanttData*>(LinkSeries->Target(index));
    if (!predecessor || !successor) return;
    const double from = predecessor->Series->EndValues().Value(predecessor->ValueIndex);
    const double to = successor->Series->StartValues().Value(successor->ValueIndex);
    double allocated = 0;
    for (const auto& allocation : predecessor->Allocations)
      if (allocation->SuccessorId == successor->OrderId) allocated += allocation->Quantity;
    lines << Text(SHintStart) + SysDateToStr(from) << Text(SHintEnd) + SysDateToStr(to) << span(from, to)
          << Text(SHintQuantity) + u' ' + QString::number(allocated, 'f', 2) + QStringLiteral(" / ") +
                 QString::number(predecessor->Quantity, 'f', 2);
  }
}

// ---- the grids and constraint lines

QString TOVSupplyNetworkGraphForm::ConstraintTypeText(int value) {
  return value >= 1 && value <= 4 ? Text(14140 + value) : QString();
}

QString TOVSupplyNetworkGraphForm::StatusText(int value) {
  const int32_t texts[] = {14222, 14148, 14149, 14221, 14150};
  return value >= 0 && value <= 4 ? Text(texts[value]) : QString();
}

QString TOVSupplyNetworkGraphForm::OrderTypeText(int classType) {
  if (classType == 107) return Text(14139);
  for (const TSeriesSpec& spec : kSeries)
    if (spec.classType == classType) return Text(spec.title);
  return {};
}

namespace {

// Holds a RAM table's updates and its dataset's controls until the scope ends.
struct TRowsUpdate {
  TOVRAMTable& table;
  TDataSet& rows;
  TRowsUpdate(TOVRAMTable& t, TDataSet& r) : table(t), rows(r) {
    table.BeginUpdate();
    rows.DisableControls();
  }
  ~TRowsUpdate() {
    table.EndUpdate();
    rows.EnableControls();
  }
};

void DeleteAll(TDataSet& rows) {
  rows.First();
  while (!rows.IsEmpty()) rows.Delete();
}

}  // namespace

void TOVSupplyNetworkGraphForm::FillGraphData() {
  if (!DataModule || m_closing) return;
  TOVMemoryDataset& rows = *DataModule->GanttDataset;
  const ComPtr<IOVIntlService> intl = GetIntlService();
  {
    TRowsUpdate update(*DataModule->GanttRAMTable, rows);
    DeleteAll(rows);
    for (TOVSNGanttSeries* series : GanttSeries)
      for (int n = 1; n <= series->VisibleCount(); ++n) {
        const int i = series->VisibleIdxToValueIdx(n);
        const TOVSNGanttData& block = *series->Block(i);
        const double start = series->StartValues().Value(i), end = series->EndValues().Value(i);
        auto set = [&rows](const char* field, const OleVariant& value) {
          rows.FieldByName(QString::fromLatin1(field))->SetAsVariant(value);
        };
        rows.Append();
        set("id", OleVariant(block.ID));
        set("code", OleVariant(series->XLabel(i)));
        // Where the block sits: the order's actual dates, or the plan's until it has them.
        set("start", OleVariant::FromDate(start));
        set("end", OleVariant::FromDate(end));
        set("duration", OleVariant(intl ? intl->SecondsBetween(start, end) : int32_t(std::round((end - start) * 86400))));
        set("lateness", OleVariant(int32_t(std::trunc(block.Lateness))));
        set("quantity", OleVariant(block.Quantity));
        set("itemCode", OleVariant(block.ItemCode));
        set("ItemDesciption", OleVariant(block.ItemDescription));
        set("siteCode", OleVariant(block.SiteCode));
        set("warehouseCode", OleVariant(block.WarehouseCode));
        set("dueDate", OleVariant::FromDate(block.DueDate));
        set("actualOrderDate", OleVariant::FromDate(block.ActualOrderDate));
        set("customerOrderCode", OleVariant(block.CustomerOrderCode));
        set("constraintType", OleVariant(ConstraintTypeText(block.ConstraintType)));
        set("status", OleVariant(StatusText(block.Status)));
        set("cls", OleVariant(int32_t(block.OrderClassType)));
        set("orderType", OleVariant(OrderTypeText(block.OrderClassType)));
        rows.Post();
      }
    LocateGraphDataRow(CurrentOrder);
  }
}

void TOVSupplyNetworkGraphForm::LocateGraphDataRow(int32_t orderId) {
  if (DataModule) DataModule->GanttDataset->Locate(QStringLiteral("id"), OleVariant(orderId), {});
}

void TOVSupplyNetworkGraphForm::ClearConstraints() {
  if (!DataModule) return;
  TRowsUpdate update(*DataModule->ConstraintRAMTable, *DataModule->ConstraintDataset);
  DeleteAll(*DataModule->ConstraintDataset);
}

void TOVSupplyNetworkGraphForm::DrawConstraintLines() {
  SupplyNetworkChart->StaticLines().Clear();
  TChartSeries* selected = nullptr;
  int index = -1;
  if (!ShowConstraints || !SupplyNetworkChart->HasSelectedPoint() || CurrentOrder == -1) return;
  SupplyNetworkChart->GetLastSelection(selected, index);
  if (std::find(GanttSeries.begin(), GanttSeries.end(), selected) == GanttSeries.end()) return;
  TOVSNGanttData* block = FindBlock(CurrentOrder);
  if (!block) return;
  for (const auto& info : block->ConstraintInfos) {
    const bool material = info->Kind == 1;
    TOVStaticLine* line = SupplyNetworkChart->StaticLines().Add();
    line->SetAxis(ovslaBottomAxis);
    line->SetValue(double(info->RequestedDate));
    line->ReadOnly = true;
    TChartPen pen = line->Pen();
    pen.Width = 2;
    pen.Color = ColorOf(QString::fromLatin1(kConstraintColors[material ? 1 : 2]));
    line->SetPen(pen);
    line->SetCaption(Text(material ? 14141 : 14142));
    line->SetVisible(true);
  }
  SupplyNetworkChart->update();
}

void TOVSupplyNetworkGraphForm::FillConstraints() {
  DrawConstraintLines();
  if (!DataModule) return;
  TDataChangeEvent handler = std::move(ConstraintDataSource->OnDataChange);
  ConstraintDataSource->OnDataChange = nullptr;
  struct TAttach {
    TDataSource* source;
    TDataChangeEvent& handler;
    ~TAttach() { source->OnDataChange = std::move(handler); }
  } attach{ConstraintDataSource, handler};
  ClearConstraints();
  std::vector<const TOVPlanningConstraintInfos*> collected;
  TChartSeries* selected = nullptr;
  int index = -1;
  if (SupplyNetworkChart->HasSelectedPoint()) SupplyNetworkChart->GetLastSelection(selected, index);
  const bool single = SupplyNetworkChart->CountSelectedPoint() == 1 && CurrentOrder != -1 &&
                      std::find(GanttSeries.begin(), GanttSeries.end(), selected) != GanttSeries.end();
  if (single) {
    if (TOVSNGanttData* block = FindBlock(CurrentOrder))
      for (const auto& info : block->ConstraintInfos) collected.push_back(info.get());
  } else {
    for (TOVSNGanttSeries* series : {SeriesOfClassType(SNManufacturingOrder), SeriesOfClassType(SNDistributionOrder)})
      for (int i = 0; i < series->Count(); ++i)
        if (series->Block(i)->Visible())
          for (const auto& info : series->Block(i)->ConstraintInfos) collected.push_back(info.get());
  }
  TOVMemoryDataset& rows = *DataModule->ConstraintDataset;
  const ComPtr<IOVIntlService> intl = GetIntlService();
  auto seconds = [&](TDateTime from, TDateTime to) {
    return intl ? intl->SecondsBetween(double(from), double(to)) : int32_t(std::round((double(to) - double(from)) * 86400));
  };
  {
    TRowsUpdate update(*DataModule->ConstraintRAMTable, rows);
    for (const TOVPlanningConstraintInfos* c : collected) {
      auto set = [&rows](const char* field, const OleVariant& value) {
        rows.FieldByName(QString::fromLatin1(field))->SetAsVariant(value);
      };
      rows.Append();
      set("id", OleVariant(c->ConstraintId));
      set("ConstraintType", OleVariant(Text(c->Kind == 1 ? 14141 : 14142)));
      set("ConstraintCode", OleVariant(c->UniqueCode));
      set("RequestedDate", OleVariant::FromDate(c->RequestedDate));
      set("AvailableDate", OleVariant::FromDate(c->AvailableDate));
      set("UsedDate", OleVariant::FromDate(c->UsedDate));
      set("Lateness", OleVariant(seconds(c->RequestedDate, c->UsedDate)));
      set("MinimumLateness", OleVariant(seconds(c->RequestedDate, c->AvailableDate)));
      set("SOCode", OleVariant(c->SOCode));
      set("SOStepCode", OleVariant(c->SOStepCode));
      set("SOStepP", OleVariant(c->SOStepId));
      set("LeadTime", OleVariant(c->LeadTime));
      set("StandardCost", OleVariant(c->StandardCost));
      set("Quantity", OleVariant(c->QuantityNeeded));
      rows.Post();
    }
    if (!collected.empty()) rows.First();
  }
  SelectConstraint();
}

void TOVSupplyNetworkGraphForm::SelectConstraint() {
  SelectedCapacityConstraint = SelectedMaterialConstraint = -1;
  TOVMemoryDataset* rows = DataModule ? DataModule->ConstraintDataset : nullptr;
  if (rows && rows->Active() && !rows->IsEmpty()) {
    const int32_t id = rows->FieldByName(QStringLiteral("id"))->AsInteger();
    const int32_t step = rows->FieldByName(QStringLiteral("SOStepP"))->AsInteger();
    SelectedConstraintDate = rows->FieldByName(QStringLiteral("RequestedDate"))->AsDateTime();
    SelectedSOStep = step;
    if (rows->FieldByName(QStringLiteral("ConstraintType"))->AsString() != Text(14142)) {
      SelectedMaterialConstraint = id;
      SelectedDemandTransaction = DataModule->GetDemandTransactionId(id, step);
    } else {
      SelectedCapacityConstraint = id;
    }
  }
  BuildMasterContext();
  NotifyAllDetails();
}

// ---- the grids' menus and report header

void TOVSupplyNetworkGraphForm::GridPopupMenuPopup(TOVReportDBGrid* grid, TPopupMenu* menu, const QStringList& keys) {
  grid->FillDefaultMenuItems(false);
  TOVTable& orders = *DataModule->OrderTable;
  try {
    orders.Open();
    if (CurrentOrder != -1 && orders.FindRecordID(CurrentOrder)) {
      const OleVariant type = Mapper ? Mapper->ReverseMap(OleVariant(kClassTypes),
                                                          OleVariant(orders.FieldByName(QStringLiteral("cls"))->AsInteger()))
                                     : OleVariant::Null();
      const QChar tab = u'\t';
      grid->SetContextHeaderString(orders.FieldByName(QStringLiteral("code"))->AsString() + tab +
                                   OrderTypeText(type.IsNull() || type.IsEmpty() ? -1 : type.ToInteger()) + tab +
                                   orders.FieldByName(QStringLiteral("warehouseItemP.code"))->AsString() + tab +
                                   orders.FieldByName(QStringLiteral("warehouseItemP.siteP.code"))->AsString() + tab +
                                   QStringLiteral("\r\r"));
    }
  } catch (...) {
    orders.Close();
    throw;
  }
  orders.Close();
  FillAutoNavPopupMenu(menu, nullptr, false, &keys, nullptr);
  FillMasterDetailPopupMenu(menu, nullptr);
}

void TOVSupplyNetworkGraphForm::GanttDataGridUpdateReportHeader(TOVReportGenerator* generator) {
  if (generator && DataModule) generator->AddDescription(Text(14214), DataModule->GetOrderCode(CurrentOrder));
}

/*
 * Drives an applet window that plots orders by planned date and lateness, lists the same points in
 * a grid and lets the user expedite one of them. The constructor builds only the controls;
 * AfterConstruction then joins the services, creates the options and the data module, and applies
 * the saved settings. What is shown is chosen either by requests dropped on the chart or list, or,
 * in detail mode, by a supply order received from a master. Option changes are edited in
 * WorkingOptions, compared with Options, and end in ReloadData or RebuildChart. Each move to
 * another grid row publishes that order and the options to the detail forms. BeforeClose deletes
 * the data module and nulls its pointer, which many methods test before they work.
 */
#include "plugins/deliveryanalysis/OVOrderLatenessGraphForm_FRM.h"

#include <cmath>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartScrollBar_CMP.h"
#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "platform/vcl/TrackBar.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace order_lateness_form {

constexpr int32_t SShowSelectors = 14116, SShowLegend = 14117, SShowIndicators = 14118, SShowOptions = 14119,
                  SLatenessAxis = 14120, SPlannedDateAxis = 14121, SOptionsCaption = 14122, SShowSeriesData = 14125,
                  SShowRequest = 14126, SShowGraph = 14127, SExpediteOrder = 14177;
// A class type, not a class id: ClassIdOf has to map it before it can be compared with a record,
// as Notified does.
constexpr int32_t SupplyOrderClassType = 48;
const QString kVirtualMasterFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
// Both lateness preferences hold seconds; ReadLatenessPreferences turns them into whole days.
const QString kLatenessThresholdPreference = QStringLiteral("{BDD636B4-5E41-11D2-9BCE-00805F4955AC} Lateness Threshold");
const QString kLatenessGranularityPreference =
    QStringLiteral("{BDD636B5-5E41-11D2-9BCE-00805F4955AC} Lateness Granularity");
constexpr int32_t DisplayPrecisionPreference = 3, DisplayUnitPreference = 4;

// The colours of the applet, in the order they are registered.
const char* const kColors[] = {
    "{F4C36691-175E-11D3-8447-006097B00644}", "{F4C36692-175E-11D3-8447-006097B00644}",
    "{F4C36693-175E-11D3-8447-006097B00644}", "{F4C36694-175E-11D3-8447-006097B00644}",
    "{F4C36695-175E-11D3-8447-006097B00644}", "{F4C36696-175E-11D3-8447-006097B00644}",
    "{F4C36697-175E-11D3-8447-006097B00644}", "{F4C36698-175E-11D3-8447-006097B00644}",
    "{F4C36699-175E-11D3-8447-006097B00644}", "{F4C366A0-175E-11D3-8447-006097B00644}",
    "{F4C366A1-175E-11D3-8447-006097B00644}", "{F4C366A2-175E-11D3-8447-006097B00644}",
    "{F4C366A4-175E-11D3-8447-006097B00644}", "{F4C366A3-175E-11D3-8447-006097B00644}",
    "{F4C366A5-175E-11D3-8447-006097B00644}", "{F4C366A6-175E-11D3-8447-006097B00644}",
    "{41724CFA-1756-11D3-8448-006097B00644}", "{41724CFB-1756-11D3-8448-006097B00644}",
    "{41724CFC-1756-11D3-8448-006097B00644}"};

// The grid's columns: field and width.
const std::pair<const char*, int> kGridColumns[] = {
    {"PlannedDate", 100}, {"OrderType", 64},  {"OrderCode", 64},     {"Shipment", 64},   {"Revenue", 64},
    {"profit", 64},       {"lateness", 64},   {"LatenessIncrease", 64}, {"priority", 64}, {"CustomerCode", 64},
    {"SiteCode", 64},     {"WarehouseCode", 64}, {"ItemCode", 64},   {"ProjectCode", 64}, {"CustomerOrder", 64},
    {"hide", 64}};

const TFormResourceRegistration formResource(TOVOrderLatenessGraphForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVOrderLatenessGraphForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 736, 610);
  form.SetCaption(QStringLiteral("Order Lateness"));
});
const TOVDataAppletClassRegistration<TOVOrderLatenessGraphForm> formOperations;

// A null master, a failing call and a key without values all give false. Only the number of values
// is looked at, so Notified still tests the supply order id for null after this.
bool Holds(IOVMasterData* master, const char* key) {
  int32_t count = 0;
  return master && master->Get_KeyCount(QString::fromLatin1(key), count) == S_OK && count > 0;
}

// A null master and a failed read both come back as a Null variant, so one test at the caller
// covers them.
OleVariant FirstValue(IOVMasterData* master, const char* key) {
  OleVariant value;
  if (!master || master->Get_ValueForKey(QString::fromLatin1(key), 0, value) != S_OK) return OleVariant::Null();
  return value;
}

// The master is one of the two selectors the applet hosts.
bool IsSelector(IOVMasterData* master) {
  // The form's own pickers connect as masters too. Telling them apart here keeps
  // NewMasterConnecting and MasterConnectionClosing from switching detail mode on or off for them.
  // A master that is not a contained form can't be a picker, and the GUID texts are compared
  // without regard to case.
  ComPtr<IOVContainedForm> form = master ? QueryTo<IOVContainedForm>(master) : nullptr;
  if (!form) return false;
  QString verb;
  form->Get_VerbGUID(verb);
  return verb.compare(ItemPickerVerbGUID, Qt::CaseInsensitive) == 0 ||
         verb.compare(BusinessPartnerPickerVerbGUID, Qt::CaseInsensitive) == 0;
}

}  // namespace order_lateness_form

using namespace order_lateness_form;

// ---- the window

TOVOrderLatenessGraphForm::TOVOrderLatenessGraphForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 8050);
  // The layout has to come first: the indicators are placed in MetricAppletTool, the grid in
  // SeriesDataAppletTool, and the grid is also tied to MainChart, all of which CreateLayout makes.
  CreateLayout();
  CreateIndicators();
  CreateSeriesData();
  CreateChart();
}

TOVOrderLatenessGraphForm::~TOVOrderLatenessGraphForm() {
  ContextCompare.reset();
  HorizonOptions.Reset();
  ColorOptions.Reset();
}

void TOVOrderLatenessGraphForm::CreateLayout() {
  // Controls are docked by alignment, not by coordinates: pickers at the left, series data and
  // legend at the bottom, indicators at the right. ChartPageControl takes the space that remains,
  // so hiding a tool enlarges the chart.
  PickerAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("PickerAppletTool"));
  PickerAppletTool->SetAlign(alLeft);
  PickerAppletTool->SetWidth(201);
  PickerAppletTool->SetSizeable(true);
  PickerPageControl = MakeControl<TPageControl>(this, PickerAppletTool, QStringLiteral("PickerPageControl"));
  PickerPageControl->SetAlign(alClient);
  auto sheet = [this](TPageControl* control, const char* name, const char* caption) {
    return applet_parts::MakeTabSheet(this, control, name, caption);
  };
  auto host = [this](TTabSheet* page, const char* name) {
    auto* panel = MakeControl<TOVAppletHostPanel>(this, page, QString::fromLatin1(name));
    panel->SetAlign(alClient);
    // The picker windows live inside these panels, so a resized panel has to pass its new size on
    // to them.
    panel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
    return panel;
  };
  ItemPickerTabSheet = sheet(PickerPageControl, "ItemPickerTabSheet", "Item");
  ItemPickerHostPanel = host(ItemPickerTabSheet, "ItemPickerHostPanel");
  BusinessPartnerPickerTabSheet = sheet(PickerPageControl, "BusinessPartnerPickerTabSheet", "Business Partner");
  BusinessPartnerPickerHostPanel = host(BusinessPartnerPickerTabSheet, "BusinessPartnerPickerHostPanel");

  SeriesDataAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("SeriesDataAppletTool"));
  SeriesDataAppletTool->SetAlign(alBottom);
  SeriesDataAppletTool->SetHeight(121);
  SeriesDataAppletTool->SetSizeable(true);
  LegendAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("LegendAppletTool"));
  LegendAppletTool->SetAlign(alBottom);
  LegendAppletTool->SetHeight(24);
  LegendAppletTool->SetSizeable(true);
  MetricAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("MetricAppletTool"));
  MetricAppletTool->SetAlign(alRight);
  MetricAppletTool->SetWidth(162);
  MetricAppletTool->SetSizeable(true);

  ChartPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("ChartPageControl"));
  ChartPageControl->SetAlign(alClient);
  RequestTabSheet = sheet(ChartPageControl, "RequestTabSheet", "Request Information");
  GraphTabSheet = sheet(ChartPageControl, "GraphTabSheet", "Graph");
  // The tabs stay hidden because the Request and Graph toolbar buttons switch the pages in
  // ToolbarButtonClick.
  for (TTabSheet* page : {RequestTabSheet, GraphTabSheet}) page->SetTabVisible(false);
  RequestTitlePanel = MakeControl<TPanel>(this, RequestTabSheet, QStringLiteral("RequestTitlePanel"));
  RequestTitlePanel->SetAlign(alTop);
  RequestTitlePanel->SetHeight(20);
  RequestTitlePanel->SetCaption(QStringLiteral("Request Information"));
  RequestButtonPanel = MakeControl<TPanel>(this, RequestTabSheet, QStringLiteral("RequestButtonPanel"));
  RequestButtonPanel->SetAlign(alBottom);
  RequestButtonPanel->SetHeight(32);
  RequestButtonPanel->SetBevelOuter(bvNone);
  UpdateButton = MakeControl<TButton>(this, RequestButtonPanel, QStringLiteral("UpdateButton"), 4, 4, 75, 24);
  UpdateButton->SetCaption(QStringLiteral("Update"));
  UpdateButton->SetHint(QStringLiteral("Update Order Lateness Information."));
  UpdateButton->SetShowHint(true);
  UpdateButton->SetEnabled(false);
  UpdateButton->OnClick = [this](TObject*) { ReloadData(); };
  DragInfoListView = MakeControl<TOVDragDropListView>(this, RequestTabSheet, QStringLiteral("DragInfoListView"));
  DragInfoListView->SetAlign(alClient);
  DragInfoListView->SetViewStyle(vsReport);
  DragInfoListView->AddColumn(QStringLiteral("Codes"), 120);
  DragInfoListView->AddColumn(QStringLiteral("Types"), 120);
  DragInfoListView->SetReadOnly(true);
  DragInfoListView->SetRowSelect(true);
  DragInfoListView->SetMultiSelect(true);
  // Options stays null until AfterConstruction creates it, so rows inserted earlier, or while the
  // form closes, do not mark the data as outdated.
  DragInfoListView->OnInsert = [this](TObject*, QTreeWidgetItem*) {
    if (!m_closing && Options) SetNeedsUpdate(true);
  };
  DragInfoListView->OnDeletion = [this](TObject*, QTreeWidgetItem*) { DragInfoListViewDeletion(); };
  RequestPopupMenu = new TPopupMenu(this);
  RequestPopupMenu->SetName(QStringLiteral("RequestPopupMenu"));
  auto requestItem = [this](TMenuItem*& member, const char* name, const char* caption, void (TOVOrderLatenessGraphForm::*click)()) {
    member = new TMenuItem(this);
    member->SetName(QString::fromLatin1(name));
    member->SetCaption(QString::fromLatin1(caption));
    // The method pointer is captured by value because the handler outlives this helper call; a
    // reference to the parameter would dangle by the time the user clicks.
    member->OnClick = [this, click](TObject*) { (this->*click)(); };
    RequestPopupMenu->Items()->Add(member);
  };
  requestItem(RequestDeleteMenuItem, "RequestDeleteMenuItem", "Remove", &TOVOrderLatenessGraphForm::RequestDeleteMenuItemClick);
  requestItem(RequestDeleteAllMenuItem, "RequestDeleteAllMenuItem", "Remove All",
              &TOVOrderLatenessGraphForm::RequestDeleteAllMenuItemClick);
  RequestPopupMenu->OnPopup = [this](TObject*) { RequestPopupMenuPopup(); };
  DragInfoListView->SetPopupMenu(RequestPopupMenu);

  MainChart = MakeControl<TOVChart>(this, GraphTabSheet, QStringLiteral("MainChart"));
  MainChart->SetAlign(alClient);
  HorizontalScrollBar = MakeControl<TOVChartScrollBar>(this, GraphTabSheet, QStringLiteral("HorizontalScrollBar"));
  HorizontalScrollBar->SetAlign(alBottom);
  HorizontalScrollBar->SetHeight(16);
  VerticalScrollBar = MakeControl<TOVChartScrollBar>(this, GraphTabSheet, QStringLiteral("VerticalScrollBar"));
  VerticalScrollBar->SetAlign(alRight);
  VerticalScrollBar->SetWidth(16);
  for (TOVChartScrollBar* bar : {HorizontalScrollBar, VerticalScrollBar}) {
    bar->SetChart(MainChart);
    bar->setEnabled(false);
  }
  MainChartLegend = MakeControl<TOVChartLegend>(this, LegendAppletTool, QStringLiteral("MainChartLegend"));
  MainChartLegend->SetAlign(alClient);
  MainChartLegend->SetSorted(true);
  MainChartLegend->SetChart(MainChart);
  // Drops on the chart load at once; drops on the list wait for "Update".
  MainChart->OnDragOver = DragInfoListView->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState,
                                                                bool& accept) { accept = MainChartDragOver(source); };
  MainChart->OnDragDrop = [this](TObject*, TObject* source, int, int) { MainChartDragDrop(source, true); };
  DragInfoListView->OnDragDrop = [this](TObject*, TObject* source, int, int) { MainChartDragDrop(source, false); };
}

void TOVOrderLatenessGraphForm::CreateIndicators() {
  MetricScrollBox = MakeControl<TScrollBox>(this, MetricAppletTool, QStringLiteral("MetricScrollBox"));
  MetricScrollBox->SetAlign(alClient);
  QWidget* area = MetricScrollBox;
  int top = 4;
  auto group = [&](const char* name, const char* caption, int rows) {
    // Each row takes 24 pixels and the frame 20, and the running top leaves a gap of 4. The first
    // box, with 4 rows, starts at 4 and is 116 high, so it ends at 120 and the next starts at 124;
    // with 3 rows that one ends at 216 and the third starts at 220.
    auto* box = MakeControl<TGroupBox>(this, area, QString::fromLatin1(name), 4, top, 150, 20 + rows * 24);
    box->SetCaption(QString::fromLatin1(caption));
    top += 24 + rows * 24;
    return box;
  };
  auto edit = [this](TGroupBox* box, const char* name, const char* caption, int row) {
    auto* label = MakeControl<TLabel>(this, box, QString::fromLatin1(name) + QStringLiteral("Label"), 6, 20 + row * 24, 70, 16);
    label->SetCaption(QString::fromLatin1(caption));
    auto* made = MakeControl<TEdit>(this, box, QString::fromLatin1(name) + QStringLiteral("Edit"), 78, 18 + row * 24, 66, 20);
    made->SetReadOnly(true);
    made->SetColor(TColor(15132390));
    return made;
  };
  OrdersGroupBox = group("OrdersGroupBox", "Orders", 4);
  CountEdit = edit(OrdersGroupBox, "Count", "Count:", 0);
  TotalValueEdit = edit(OrdersGroupBox, "TotalValue", "Total Value:", 1);
  TotalRevenuesEdit = edit(OrdersGroupBox, "TotalRevenues", "Total Revenues:", 2);
  TotalProfitEdit = edit(OrdersGroupBox, "TotalProfit", "Total Profit:", 3);
  LatenessGroupBox = group("LatenessGroupBox", "Lateness", 3);
  ThresholdEdit = edit(LatenessGroupBox, "Threshold", "Threshold:", 0);
  MaximumEdit = edit(LatenessGroupBox, "Maximum", "Maximum:", 1);
  AverageEdit = edit(LatenessGroupBox, "Average", "Average:", 2);
  BubbleGroupBox = group("BubbleGroupBox", "Bubble Control", 4);
  auto track = [this](const char* name, const char* caption, int row, int position) {
    // A slider needs 48 pixels, two of the group's 24-pixel rows, so the two sliders fill the 4
    // rows asked for above. The second label sits at 66 and its bar at 84, which ends at 108
    // inside a box 116 high.
    auto* label = MakeControl<TLabel>(this, BubbleGroupBox, QString::fromLatin1(name) + QStringLiteral("Label"), 6,
                                      18 + row * 48, 130, 16);
    label->SetCaption(QString::fromLatin1(caption));
    auto* bar = MakeControl<TTrackBar>(this, BubbleGroupBox, QString::fromLatin1(name) + QStringLiteral("TrackBar"), 6,
                                       36 + row * 48, 138, 24);
    bar->SetMin(0);
    bar->SetMax(100);
    bar->SetPosition(position);
    bar->setTickInterval(10);
    return bar;
  };
  SizeFactorTrackBar = track("SizeFactor", "Size Factor", 0, 20);
  SizeFilterTrackBar = track("SizeFilter", "Size Filter", 1, 0);
}

void TOVOrderLatenessGraphForm::CreateSeriesData() {
  // Created without a dataset so that the navigator and the grid can bind to it now.
  // AfterConstruction attaches PointsDataset once the data module exists, and BeforeClose detaches
  // it again.
  PointsDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("PointsDataSource"));
  auto* bar = MakeControl<TPanel>(this, SeriesDataAppletTool, QStringLiteral("SeriesDataBarPanel"));
  bar->SetAlign(alTop);
  bar->SetHeight(26);
  bar->SetBevelOuter(bvNone);
  ColumnChooserButton = MakeControl<TSpeedButton>(this, bar, QStringLiteral("ColumnChooserButton"), 2, 2, 23, 22);
  // The dialog is created further down; this works because the handler reads the field when the
  // button is clicked, not when it is assigned.
  ColumnChooserButton->OnClick = [this](TObject*) { ColumnChooserDialog->Execute(0); };
  PointsNavigator = MakeControl<TOVDBNavigator>(this, bar, QStringLiteral("PointsNavigator"), 30, 2, 200, 22);
  PointsNavigator->SetDataSource(PointsDataSource);
  PointsNavigator->SetVisible(TNavButtonSet{nbFirst, nbPrior, nbNext, nbLast, nbPost, nbCancel, nbRefresh});
  for (const auto& [caption, condition] :
       {std::pair{"Lateness Increase", ovccGT}, std::pair{"Lateness Decrease", ovccLT}}) {
    // One rule matches a LatenessIncrease above zero and the other one below zero; a row with
    // exactly zero matches neither.
    TOVDBNavigatorRule* rule = PointsNavigator->Rules().Add();
    rule->SetCaption(QString::fromLatin1(caption));
    rule->SetField(QStringLiteral("LatenessIncrease"));
    rule->SetCondition(condition);
    rule->SetValue(OleVariant(0));
    rule->SetRulesTest(ovctAND);
    rule->SetEnabled(true);
  }
  OrderLatenessGrid = MakeControl<TOVChartDBGrid>(this, SeriesDataAppletTool, QStringLiteral("OrderLatenessGrid"));
  OrderLatenessGrid->SetAlign(alClient);
  OrderLatenessGrid->SetDataSource(PointsDataSource);
  OrderLatenessGrid->SetChart(MainChart);
  for (const auto& [field, width] : kGridColumns) {
    TColumn* column = OrderLatenessGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->SetWidth(width);
  }
  // As in the VCL, csCustomized makes the grid use the columns listed above instead of one for
  // each dataset field.
  OrderLatenessGrid->Columns().SetState(csCustomized);
  PointsSorter = new TOVMemoryDatasetSorter(this);
  PointsSorter->SetName(QStringLiteral("PointsSorter"));
  OrderLatenessGrid->SetSortHandler(PointsSorter);

  GridPopupMenu = new TPopupMenu(this);
  GridPopupMenu->SetName(QStringLiteral("GridPopupMenu"));
  GridPopupMenu->OnPopup = [this](TObject*) { GridPopupMenuPopup(); };
  auto item = [this](TMenuItem*& member, const char* name, const char* caption) {
    // The item is created with this form as owner, so the form frees it even where the caller
    // keeps no pointer.
    member = new TMenuItem(this);
    member->SetName(QString::fromLatin1(name));
    member->SetCaption(QString::fromLatin1(caption));
    GridPopupMenu->Items()->Add(member);
  };
  item(HideCurrentOrderMenuItem, "HideCurrentOrderMenuItem", "Hide Current Order");
  item(ShowAllOrdersMenuItem, "ShowAllOrdersMenuItem", "Show All Orders");
  // This separator is never touched again, so a local is enough. The second one is kept in
  // ExpediteSeparator because GridPopupMenuPopup hides it together with the Expedite item.
  TMenuItem* separator = nullptr;
  item(separator, "GridSeparator1", "-");
  item(ExpediteMenuItem, "ExpediteMenuItem", "Expedite...");
  item(ExpediteSeparator, "GridSeparator2", "-");
  item(ColumnSelectorMenuItem, "ColumnSelectorMenuItem", "Column Selector...");
  ExpediteMenuItem->OnClick = [this](TObject*) { ExpediteCurrentOrder(); };
  ColumnSelectorMenuItem->OnClick = [this](TObject*) { ColumnChooserDialog->Execute(0); };
  OrderLatenessGrid->SetPopupMenu(GridPopupMenu);

  ColumnChooserDialog = new TOVColumnChooserDialog(this);
  ColumnChooserDialog->SetName(QStringLiteral("ColumnChooserDialog"));
  TOVColumnChooserDialogCaptions& captions = ColumnChooserDialog->Captions();
  const std::pair<TOVColumnChooserCaption, const char*> texts[] = {
      {ovccApplyButton, "Apply"}, {ovccCancelButton, "Cancel"}, {ovccCheckAllHint, "Select all columns"},
      {ovccCheckList, "Select the columns you want to display in the grid:"}, {ovccDialog, "Column Selector"},
      {ovccMoveDownHint, "Move column to the right"}, {ovccMoveUpHint, "Move column to the left"},
      {ovccOkButton, "OK"}, {ovccUncheckAllHint, "Uncheck all columns"}};
  for (const auto& [index, text] : texts) captions.Set(index, QString::fromLatin1(text));
  TOVDBGridLink* link = ColumnChooserDialog->DBGridLinks().Add();
  link->SetDBGrid(OrderLatenessGrid);
  link->SetTabCaption(QStringLiteral("Order Lateness"));

  // The entries refer to controls by the names given in CreateLayout, so renaming a tool there
  // means changing its entries here as well.
  LatenessIniOut = applet_parts::MakeIniOut(this, "LatenessIniOut",
      {"PickerAppletTool;Width;200;;;0;0", "MetricAppletTool;Width;;;;0;0", "MetricAppletTool;Visible;;;;0;0",
       "LegendAppletTool;Height;;;;0;0", "LegendAppletTool;Visible;;;;0;0", "SeriesDataAppletTool;Height;;;;0;0",
       "SeriesDataAppletTool;Visible;;;;0;0"});
}

// Without the international service the result is empty, so captions and hints go blank and the
// caller needs no check of its own.
QString TOVOrderLatenessGraphForm::Text(int32_t id) {
  const ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Maps a class type to the class id of the connected system. A missing mapper and a type without a
// mapping both give COVAPIInvalidClassID. TypeStatusMapper is set early in AfterConstruction, so
// earlier calls yield only that invalid id.
int32_t TOVOrderLatenessGraphForm::ClassIdOf(int32_t classType) {
  if (!TypeStatusMapper) return COVAPIInvalidClassID;
  const OleVariant id = TypeStatusMapper->Map(OleVariant(QStringLiteral("U_TBOClassType")), OleVariant(classType));
  return id.IsNull() || id.IsEmpty() ? COVAPIInvalidClassID : id.ToInteger();
}

// Finishes the setup that needs the browser and the form's own interfaces. The order matters:
// LoadClassContext ends in setters that write to both Options and DataModule without a check, so
// both must exist before the saved settings are applied.
void TOVOrderLatenessGraphForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // With no browser the preferences service and the mapper stay null; ReadLatenessPreferences,
  // UserPreferencesChange and ClassIdOf then fall back to defaults.
  PreferencesService = browser ? QueryTo<IOVPreferencesService>(browser.get()) : nullptr;
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;

  ContextCompare = std::make_unique<TOVContextCompare>();
  // A null Options is how LoadClassContext, SaveClassContext and the list's insert handler
  // recognise a form that is not set up yet.
  Options = std::make_unique<TOVOrderLatenessCallBack>();
  WorkingOptions = std::make_unique<TOVOrderLatenessCallBack>();
  // The whole part of the date value is the day and the fraction the time, so 45000.75 becomes
  // 45000, midnight of the same day.
  Today = std::trunc(double(Now()));
  DataStart = DataEnd = 0;
  RadiusFilter = MinIncrease = MaxIncrease = 0;
  ExpeditePending = false;

  ComPtr<IOVSession> session = GetSession();
  ComPtr<IOVDatabase> database = session ? session->Get_Database() : nullptr;
  ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
  IsKTVSchema = schema && schema->Get_Name() == QLatin1String("KTV");

  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  // The service verbs run with this form as their container, and the option interfaces are then
  // queried from the form's own unknown, so each query has to follow its verb. If HorizonOptions
  // stays null, LoadClassContext and UserPreferencesChange leave the horizon dates as they are.
  if (browser && self) {
    browser->ExecuteVerb(HorizonServiceVerbGUID, self.get());
    HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
    browser->ExecuteVerb(ColorServiceVerbGUID, self.get());
    ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  }
  // Colours are registered before LoadClassContext asks the colour options to load their saved
  // state.
  if (ColorOptions)
    for (const char* name : kColors) ColorOptions->RegisterColor(QString::fromLatin1(name), QString(), 0, true, 0);

  SetReadOnlyApplet(false);
  MainChart->SetRegistryPath(GetHistoryRegistryKey());
  MainChart->LeftAxis()->Title().Caption = Text(SLatenessAxis);
  MainChart->BottomAxis()->Title().Caption = Text(SPlannedDateAxis);
  SetNeedsUpdate(false);
  MasterSupplyOrderID = COVAPIInvalidRecordID;
  DetailMode = false;
  // The cast keeps the fraction: the slider starts at 20 of 100, which gives 0.2, where
  // whole-number division would give 0.
  RadiusRatio = double(SizeFactorTrackBar->Position()) / SizeFactorTrackBar->Max();
  FilteredCount = 0;

  auto button = [this](const char* bitmap, int32_t hint, int32_t kind) {
    return AddToolbarButton(OleVariant(QString::fromLatin1(bitmap)), Text(hint), kind);
  };
  auto toggle = [&](const char* bitmap, int32_t hint) {
    // Every show/hide button gets a group of its own so that it toggles independently. Request and
    // Graph share one group below because they choose between the two pages of ChartPageControl.
    // The returned cookies are what ToolbarButtonClick compares with.
    StartToolbarButtonGroup(true);
    const int32_t made = button(bitmap, hint, 3);
    EndToolbarButtonGroup();
    return made;
  };
  SelectorsButton = toggle("COVBMP_CMN_TREE_VIEW", SShowSelectors);
  LegendButton = toggle("COVBMP_CMN_LEGEND", SShowLegend);
  IndicatorsButton = toggle("COVBMP_CMN_METRICS", SShowIndicators);
  SeriesDataButton = toggle("COVBMP_CMN_SERIES_DATA", SShowSeriesData);
  StartToolbarButtonGroup(false);
  RequestButton = button("COVBMP_OLG_REQUEST", SShowRequest, 4);
  GraphButton = button("COVBMP_OLG_ORDER_LATENESS_GRAPH", SShowGraph, 4);
  EndToolbarButtonGroup();
  // ExpediteButton receives a cookie only when the service is available, so code that touches the
  // button checks ExpeditingAvailable or the cookie first.
  ExpeditingAvailable = IsDBServiceAvailable(QStringLiteral("Expediting"));
  if (ExpeditingAvailable) ExpediteButton = button("COVBMP_OLG_EXPEDITE", SExpediteOrder, 2);
  OptionsButton = button("COVBMP_CMN_OPTIONS", SShowOptions, 6);
  // The pressed state mirrors each tool's own hidden flag. Qt's isVisible would not do here, since
  // it is also false while the parent window has not been shown.
  SetToolbarButton(SelectorsButton, true, true, !PickerAppletTool->isHidden());
  SetToolbarButton(LegendButton, true, true, !LegendAppletTool->isHidden());
  SetToolbarButton(IndicatorsButton, true, true, !MetricAppletTool->isHidden());
  SetToolbarButton(SeriesDataButton, true, true, !SeriesDataAppletTool->isHidden());
  SetToolbarButton(RequestButton, true, true, false);
  SetToolbarButton(GraphButton, true, true, true);
  if (ExpeditingAvailable) SetToolbarButton(ExpediteButton, true, false, false);
  SetToolbarButton(OptionsButton, true, true, false);
  LoadSpeedButtonGlyph(ColumnChooserButton, QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR"));

  DataModule = TDataModule::Create<TOVOrderLatenessDataModule>(this);
  DataModule->TypeStatusMapper = TypeStatusMapper;
  DataModule->InitPriorityLookup();
  // LoadClassContext copies these flags into Options, so they have to be set before it is called
  // below.
  CustomerOrderLineClassAvailable = IsClassAvailable(ClassIdOf(CustomerOrderLineClassType));
  ForecastClassAvailable = IsClassAvailable(ClassIdOf(ForecastClassType));
  PurchaseOrderClassAvailable = IsClassAvailable(ClassIdOf(PurchaseOrderClassType));
  DistributionOrderClassAvailable = IsClassAvailable(ClassIdOf(DistributionOrderClassType));
  ManufacturingOrderClassAvailable = IsClassAvailable(ClassIdOf(ManufacturingOrderClassType));

  PickerPageControl->SetActivePage(ItemPickerTabSheet);
  ChartPageControl->SetActivePage(GraphTabSheet);
  // A refresh of this transaction, such as the one ExpediteDone asks for, ends in ReloadData.
  // BeforeClose removes the handler before it deletes the module.
  DataModule->ServiceTransaction->OnAfterRefresh = [this](TOVBaseTransaction*) { ServiceTransactionRefreshed(); };
  for (TOVTable* table : {DataModule->OrderLatenessTable, DataModule->OrderLatenessDataTable,
                          DataModule->DownStreamDemandTable, DataModule->DownstreamDemandDataTable})
    table->Close();
  // The memory datasets are opened before the fill calls below and before the grid is attached;
  // the database tables above stay closed at this stage.
  for (TOVMemoryDataset* dataset : {DataModule->OrderTypeDataset, DataModule->PriorityDataset,
                                    DataModule->CustomerDataset, DataModule->SiteDataset, DataModule->ItemsDataset,
                                    DataModule->LatenessDataset, DataModule->PointsDataset})
    dataset->Open();
  PointsDataSource->SetDataSet(DataModule->PointsDataset);
  // By VCL convention a null field means that the record as a whole changed, for example on a move
  // to another row. Only then is the context published; an edit of a single field does not notify
  // the details.
  PointsDataSource->OnDataChange = [this](TObject*, TField* field) {
    PointsDataSourceDataChange(field);
    if (!field) OrderLatenessGridChange();
  };
  AttachPointEvents();
  DataModule->DownstreamDemandDataTable->SetIndexName(
      QString::fromLatin1(Options->OrderMode == 0 ? "PAEOrderDataDOPV" : "PAEOrderDataESOPV"));
  FillPriorityTable();
  FillOrderTypeTable();
  FillLatenessTable();
  // Precision and unit are starting values only; UserPreferencesChange replaces them with the
  // user's preferences.
  SetPrecision(2);
  SetDurationUnit(ovduAuto);
  // A form created with the virtual master flag starts without pickers. MasterConnectionClosing
  // calls CreateSelectors later if the form loses its master and has to stand alone.
  if (!HasCreationFlag(kVirtualMasterFlag)) CreateSelectors();
  // This is the call that really loads the settings, since an earlier one returns while Options is
  // null. It comes after the pickers are made because it also sets their views.
  LoadClassContext();
  SetNeedsUpdate(false);
  PublishContext();
  UpdateExpediteButton();
  RebuildChart();
}

// Runs at startup and again when the form stops being a detail. Each picker is optional: an
// unavailable verb, an empty result or a missing interface leaves the pointer null, which is why
// other methods test it before use.
void TOVOrderLatenessGraphForm::CreateSelectors() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  if (!browser || !self) return;
  auto selector = [&](const QString& verb) -> ComPtr<IOVPickerAppletForm> {
    if (!browser->IsVerbAvailable(verb, GetDocumentForm().get())) return nullptr;
    // The verb hands its window back inside a variant; a null or empty variant means that no
    // picker was made and must not be converted to an interface.
    const OleVariant made = browser->ExecuteVerb(verb, self.get());
    ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
    return unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  };
  auto set = [](IOVPickerAppletForm* picker, int32_t view) {
    picker->Set_DragEnabled(true);
    picker->Set_MultiSelect(true);
    picker->Set_SelectorFlag(true);
    // At startup the saved view has not been read yet, so LoadClassContext selects it again. When
    // the pickers are first made after detail mode, this call alone applies it.
    picker->Set_SelectedView(view);
  };
  // A selector made before (the applet was a detail for a while) stays.
  if (!ItemPicker) {
    ItemPicker = selector(ItemPickerVerbGUID);
    if (ItemPicker) set(ItemPicker.get(), ItemPickerView);
  }
  if (!BusinessPartnerPicker) {
    BusinessPartnerPicker = selector(BusinessPartnerPickerVerbGUID);
    if (BusinessPartnerPicker) {
      // Clearing first leaves the customer view as the only one in this picker, so it has to
      // happen before a view is selected.
      BusinessPartnerPicker->ClearViews();
      BusinessPartnerPicker->AddView(QStringLiteral("BPP_MODE_Customer"));
      set(BusinessPartnerPicker.get(), BusinessPartnerPickerView);
    }
  }
  ResizeAllContainedForms();
}

void TOVOrderLatenessGraphForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  const std::tuple<const char*, bool, bool> classes[] = {
      {"BOOrder", true, false},          {"BOCustomer", false, false},         {"BOProject", false, false},
      {"BOCustomerOrderLine", false, false}, {"BOPurchaseOrder", true, true},   {"BOSupplier", true, true},
      {"BOSiteGroup", false, false},     {"BOSite", false, false},             {"BOWarehouse", false, false},
      {"BOBuyerPlanner", false, true},   {"BOWarehouseItem", false, true},     {"BOItem", false, false},
      {"BOWarehouseItemFamily", false, false}, {"BOProjectWarehouseSKUItem", false, false},
      {"BOPlanningWarehouseItemGroup", false, true}};
  for (const auto& [name, first, second] : classes) list.Add(OleVariant(QString::fromLatin1(name)), first, second);
}

void TOVOrderLatenessGraphForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ItemPickerVerbGUID << BusinessPartnerPickerVerbGUID << HorizonOptionsPageVerbGUID << HorizonServiceVerbGUID
       << ColorOptionsPageVerbGUID << ColorServiceVerbGUID;
}

void TOVOrderLatenessGraphForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("Order Lateness Metrics"), false);
  list.Add(QStringLiteral("Downstream Demand Metrics"), true);
  // The name must stay equal to the one AfterConstruction passes to IsDBServiceAvailable, which
  // decides whether the expedite button exists.
  list.Add(QStringLiteral("Expediting"), true);
}

void TOVOrderLatenessGraphForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  // This is the key from which Notified takes the supply order in detail mode.
  list.Add(QStringLiteral("BOSupplyOrder.Id"), 0);
}

TWinControl* TOVOrderLatenessGraphForm::GetContainedFormWinControlByGUID(const QString& guid) {
  // Each picker goes into the panel on its own tab, found by the verb that created it; other forms
  // are left to the base class.
  if (guid.compare(ItemPickerVerbGUID, Qt::CaseInsensitive) == 0) return ItemPickerHostPanel;
  if (guid.compare(BusinessPartnerPickerVerbGUID, Qt::CaseInsensitive) == 0) return BusinessPartnerPickerHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// ---- class context

void TOVOrderLatenessGraphForm::ReadLatenessPreferences(TOVOrderLatenessCallBack& options) {
  // Converts a preference from seconds to days, rounded to the nearest: "86400" gives 1, "129600"
  // is 1.5 and gives 2, "36000" is about 0.42 and gives 0. A text that is not a number gives 1,
  // and so does a missing service, because value starts out as one day.
  auto days = [this](const QString& key) {
    QString value = QStringLiteral("86400");
    if (PreferencesService) PreferencesService->GetPreferenceDef(OleVariant(key), QStringLiteral("86400"), value);
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    return ok ? int32_t(std::lround(seconds / 86400.0)) : 1;
  };
  options.LatenessThreshold = days(kLatenessThresholdPreference);
  options.LatenessGranularity = days(kLatenessGranularityPreference);
}

void TOVOrderLatenessGraphForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  if (!Options) return;  // the framework's own load before construction ends
  MainChart->LoadChartLook();
  ReadLatenessPreferences(*Options);
  if (ComPtr<IOVOptions> horizon = QueryTo<IOVOptions>(HorizonOptions.get())) horizon->LoadFromRegistry();
  if (ComPtr<IOVOptions> colors = QueryTo<IOVOptions>(ColorOptions.get())) colors->LoadFromRegistry();
  auto read = [this](const char* name, int32_t fallback) {
    return ReadPersistentPropertyWithDefault(QString::fromLatin1(name), OleVariant(fallback)).ToInteger();
  };
  auto flag = [this](const char* name, bool fallback) {
    return ReadPersistentPropertyWithDefault(QString::fromLatin1(name), OleVariant(fallback)).ToBool();
  };
  ExpediteLeft = read("COVExpediteLeftPosition", 10);
  ExpediteTop = read("COVExpediteTopPosition", 10);
  // The default allowance is in seconds: 604800 / 86400 = 7 days.
  ExpediteAllowedDelay = read("COVExpediteLatenessAllow", 604800);
  ItemPickerView = read("ItemPickerView", 0);
  BusinessPartnerPickerView = read("BusinessPartnerPickerView", 0);
  // Read after the horizon options have loaded their saved state above, so that the dates are the
  // stored ones.
  if (HorizonOptions) {
    HorizonStart = HorizonOptions->Get_StartDate();
    HorizonEnd = HorizonOptions->Get_EndDate();
  }
  TOVOrderLatenessCallBack& o = *Options;
  // Availability is never saved; it is taken afresh from the class checks in AfterConstruction.
  o.CustomerOrderLinesAvailable = CustomerOrderLineClassAvailable;
  o.ForecastsAvailable = ForecastClassAvailable;
  o.PurchaseOrdersAvailable = PurchaseOrderClassAvailable;
  o.DistributionOrdersAvailable = DistributionOrderClassAvailable;
  o.ManufacturingOrdersAvailable = ManufacturingOrderClassAvailable;
  // The legend mode starts at 0 on each load, and SaveClassContext does not write it.
  o.LegendMode = 0;
  o.ProblemType = uint8_t(read("COVProblemType", 2));
  o.OrderMode = uint8_t(read("COVOrderMode", 0));
  o.UseCustomerOrderLines = flag("COVCustomer", true);
  o.UseForecasts = flag("COVForecast", false);
  o.UsePurchaseOrders = flag("COVPurchase", true);
  o.UseDistributionOrders = flag("COVDemand", true);
  o.UseManufacturingOrders = flag("COVManufacturing", true);
  o.EndSupplyOnly = flag("COVEndSupplyOrder", false);
  o.OnTimeThreshold = read("COVOnTimeThreshold", 1);
  o.ReferenceMode = uint8_t(read("COVReferenceMode", 0));
  o.OrderValueMode = uint8_t(read("COVOrderValueMode", 0));
  // Order mode 1 allows only value mode 0 here, so a different saved value is overruled.
  if (o.OrderMode == 1) o.OrderValueMode = 0;
  o.LegendShape = uint8_t(read("COVLegendeShape", 0));
  const int32_t page = read("COVActivePickerPageControl", 0);
  // The saved index may not fit the pages that exist now; one out of range is ignored and the
  // current page stays.
  if (page >= 0 && page < PickerPageControl->PageCount()) PickerPageControl->SetActivePageIndex(page);
  if (ItemPicker) ItemPicker->Set_SelectedView(ItemPickerView);
  if (BusinessPartnerPicker) BusinessPartnerPicker->Set_SelectedView(BusinessPartnerPickerView);
  // Root and key tell the dialog where its settings lie, so both are set before it loads;
  // SaveClassContext relies on them too.
  ColumnChooserDialog->SetRegistryRoot(HKEY_CURRENT_USER);
  ColumnChooserDialog->SetRegistryKey(GetHistoryRegistryKey());
  ColumnChooserDialog->LoadFromRegistry();
  // The values are already in Options, since o refers to it; the setters are called for their
  // second half, which passes each value on to DataModule.
  SetOrderMode(o.OrderMode);
  SetProblemType(o.ProblemType);
  SetReferenceMode(o.ReferenceMode);
  SetOrderValueMode(o.OrderValueMode);
  SetOnTimeThreshold(o.OnTimeThreshold);
  // Both sets start out equal, so UserPreferencesChange sees a difference only after the options
  // dialog has edited the working copy.
  CopyOptions(*Options, *WorkingOptions);
}

void TOVOrderLatenessGraphForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  // Without Options there are no loaded settings, and going on would dereference null below.
  if (!Options) return;
  MainChart->SaveChartLook();
  const int32_t page = PickerPageControl->ActivePageIndex();
  if (ComPtr<IOVOptions> horizon = QueryTo<IOVOptions>(HorizonOptions.get())) horizon->SaveToRegistry();
  if (ComPtr<IOVOptions> colors = QueryTo<IOVOptions>(ColorOptions.get())) colors->SaveToRegistry();
  const TOVOrderLatenessCallBack& o = *Options;
  // These names are the keys LoadClassContext reads, unusual spellings included; a name changed on
  // one side only makes the saved value fall back to its default. LatenessThreshold and
  // LatenessGranularity are left out because they come from the user's preferences.
  const std::pair<const char*, OleVariant> properties[] = {
      {"COVExpediteLeftPosition", OleVariant(ExpediteLeft)},
      {"COVExpediteTopPosition", OleVariant(ExpediteTop)},
      {"COVExpediteLatenessAllow", OleVariant(ExpediteAllowedDelay)},
      {"ItemPickerView", OleVariant(ItemPickerView)},
      {"BusinessPartnerPickerView", OleVariant(BusinessPartnerPickerView)},
      {"COVProblemType", OleVariant(int32_t(o.ProblemType))},
      {"COVOrderMode", OleVariant(int32_t(o.OrderMode))},
      {"COVCustomer", OleVariant(o.UseCustomerOrderLines)},
      {"COVForecast", OleVariant(o.UseForecasts)},
      {"COVPurchase", OleVariant(o.UsePurchaseOrders)},
      {"COVDemand", OleVariant(o.UseDistributionOrders)},
      {"COVManufacturing", OleVariant(o.UseManufacturingOrders)},
      {"COVEndSupplyOrder", OleVariant(o.EndSupplyOnly)},
      {"COVOnTimeThreshold", OleVariant(o.OnTimeThreshold)},
      {"COVReferenceMode", OleVariant(int32_t(o.ReferenceMode))},
      {"COVOrderValueMode", OleVariant(int32_t(o.OrderValueMode))},
      {"COVLegendeShape", OleVariant(int32_t(o.LegendShape))},
      {"COVActivePickerPageControl", OleVariant(page)}};
  for (const auto& [name, value] : properties) WritePersistentProperty(QString::fromLatin1(name), value);
  ColumnChooserDialog->SaveToRegistry();
}

void TOVOrderLatenessGraphForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  if (GetIsClosing()) return;
  // The views are noted here, while the pickers can still be asked, because SaveClassContext
  // writes these fields and does not query the pickers itself.
  if (ItemPicker) ItemPickerView = ItemPicker->Get_SelectedView();
  if (BusinessPartnerPicker) BusinessPartnerPickerView = BusinessPartnerPicker->Get_SelectedView();
}

void TOVOrderLatenessGraphForm::BeforeClose() {
  // Set before the base class starts closing, so that a master connection ending meanwhile does
  // not create new pickers or reload data in MasterConnectionClosing.
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  // The dataset is detached while the module still exists, so a data change raised by this step
  // finds live data and the grid is not left pointing at a deleted dataset.
  PointsDataSource->SetDataSet(nullptr);
  if (DataModule) {
    DataModule->ServiceTransaction->OnAfterRefresh = nullptr;
    delete DataModule;
    // PublishContext, CanExpedite, Notified and others take a null DataModule as the sign to do
    // nothing, so the pointer must not keep its old value.
    DataModule = nullptr;
  }
}

// ---- options

void TOVOrderLatenessGraphForm::CopyOptions(const TOVOrderLatenessCallBack& from, TOVOrderLatenessCallBack& to) {
  // Options are copied one by one in either direction: Options to WorkingOptions before the
  // dialog, and back in UserPreferencesChange. An option added to the struct needs a line here, or
  // an edit made in the dialog never reaches Options.
  to.OrderMode = from.OrderMode;
  to.UseCustomerOrderLines = from.UseCustomerOrderLines;
  to.UseForecasts = from.UseForecasts;
  to.UsePurchaseOrders = from.UsePurchaseOrders;
  to.UseDistributionOrders = from.UseDistributionOrders;
  to.UseManufacturingOrders = from.UseManufacturingOrders;
  to.EndSupplyOnly = from.EndSupplyOnly;
  to.ProblemType = from.ProblemType;
  to.OnTimeThreshold = from.OnTimeThreshold;
  to.ReferenceMode = from.ReferenceMode;
  to.OrderValueMode = from.OrderValueMode;
  to.LegendMode = from.LegendMode;
  to.LegendShape = from.LegendShape;
  to.CustomerOrderLinesAvailable = from.CustomerOrderLinesAvailable;
  to.ForecastsAvailable = from.ForecastsAvailable;
  to.ManufacturingOrdersAvailable = from.ManufacturingOrdersAvailable;
  to.PurchaseOrdersAvailable = from.PurchaseOrdersAvailable;
  to.DistributionOrdersAvailable = from.DistributionOrdersAvailable;
  to.LatenessThreshold = from.LatenessThreshold;
  to.LatenessGranularity = from.LatenessGranularity;
}

void TOVOrderLatenessGraphForm::SetPrecision(int32_t value) {
  // Only stores the value for the form and the module; the caller has to rebuild the chart, as
  // UserPreferencesChange does.
  Precision = value;
  if (DataModule) DataModule->Precision = value;
}

void TOVOrderLatenessGraphForm::SetDurationUnit(TOVDurUnit value) {
  DurationUnit = value;
  if (DataModule) DataModule->DurationUnit = value;
}

// This setter and the four like it below keep Options and DataModule in step. They check neither
// pointer, so they may be called only while both exist, and none of them reloads or redraws
// anything.
void TOVOrderLatenessGraphForm::SetOrderMode(uint8_t value) {
  Options->OrderMode = value;
  DataModule->OrderMode = value;
}

void TOVOrderLatenessGraphForm::SetProblemType(uint8_t value) {
  Options->ProblemType = value;
  DataModule->ProblemType = value;
}

void TOVOrderLatenessGraphForm::SetReferenceMode(uint8_t value) {
  Options->ReferenceMode = value;
  DataModule->ReferenceMode = value;
}

void TOVOrderLatenessGraphForm::SetOrderValueMode(uint8_t value) {
  Options->OrderValueMode = value;
  DataModule->OrderValueMode = value;
}

void TOVOrderLatenessGraphForm::SetOnTimeThreshold(int32_t value) {
  Options->OnTimeThreshold = value;
  DataModule->OnTimeThreshold = value;
}

void TOVOrderLatenessGraphForm::ShowOptionsDialog() {
  // The dialog edits WorkingOptions, never Options. The fresh copy drops whatever an earlier,
  // unapplied visit to the dialog left behind. No result is read here; UserPreferencesChange
  // compares the two sets and applies the difference.
  CopyOptions(*Options, *WorkingOptions);
  auto* options = TOVForm::Create<TOVOrderLatenessAnalysisGraphOptionsForm>(TOVContainedFormArgs{
      Text(SOptionsCaption), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  options->Callback = WorkingOptions.get();
  // Supply mode is not offered while the request list holds a customer. This matches
  // UserPreferencesChange, which shows the business partner tab in order mode 0 only.
  options->SupplyModeAllowed = !DragInfoListView->HaveDragInfoType(RequestCustomer);
  options->SetOrderTypePageVisible(IsClassAvailable(QStringLiteral("BOForecast")));
  if (IsKTVSchema) options->HideLegendShape();
  options->ShowModal();
  options->ContainedInterface()->Close();
}

void TOVOrderLatenessGraphForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!Options || !DataModule) return;
  // These defaults hold when there is no preferences service.
  int32_t precision = 2;
  TOVDurUnit unit = ovduDay;
  if (PreferencesService) {
    QString text;
    PreferencesService->GetPreferenceDef(OleVariant(DisplayPrecisionPreference), QStringLiteral("2"), text);
    bool ok = false;
    precision = text.toInt(&ok);
    // A failed toInt returns 0, which would drop all decimals, so the default is put back.
    if (!ok) precision = 2;
    QString suffix;
    if (PreferencesService->GetPreference(OleVariant(DisplayUnitPreference), suffix) == S_OK) {
      try {
        // The unit is stored as text and the conversion may throw; a text it does not accept falls
        // back to days.
        unit = GetStrToDurUnit(suffix);
      } catch (const std::exception&) {
        unit = ovduDay;
      }
    }
  }
  const TOVOrderLatenessCallBack& n = *WorkingOptions;
  const TOVOrderLatenessCallBack& o = *Options;
  // The comparison must come before the setters below, because they overwrite Options and would
  // hide the differences. A changed legend shape counts only when the new legend mode is 1.
  int decision = unit != DurationUnit || precision != Precision || n.OrderValueMode != o.OrderValueMode ||
                         n.LegendMode != o.LegendMode || (n.LegendShape != o.LegendShape && n.LegendMode == 1)
                     ? 1
                     : 0;
  if ((HorizonOptions && HorizonOptions->Get_HasChanged()) || n.OnTimeThreshold != o.OnTimeThreshold) {
    decision = 2;
    // A horizon or threshold changed by the user no longer agrees with the master, so following
    // its options is switched off until Notified handles a new context.
    if (DetailMode) SetMasterOptionsSynchronization(false);
  }
  // Business partners can be picked in order mode 0 only, so the tab follows the new mode.
  BusinessPartnerPickerTabSheet->SetTabVisible(n.OrderMode == 0);
  if (n.UseCustomerOrderLines != o.UseCustomerOrderLines || n.UseForecasts != o.UseForecasts ||
      n.UsePurchaseOrders != o.UsePurchaseOrders || n.UseDistributionOrders != o.UseDistributionOrders ||
      n.UseManufacturingOrders != o.UseManufacturingOrders || n.OrderMode != o.OrderMode ||
      n.ProblemType != o.ProblemType || n.ReferenceMode != o.ReferenceMode)
    decision = 2;
  SetPrecision(precision);
  SetDurationUnit(unit);
  SetOrderMode(n.OrderMode);
  SetProblemType(n.ProblemType);
  SetReferenceMode(n.ReferenceMode);
  SetOrderValueMode(n.OrderValueMode);
  SetOnTimeThreshold(n.OnTimeThreshold);
  // The setters cover five options; this copy brings over the rest, such as the order type
  // switches and the legend. It must stay after the comparisons above.
  CopyOptions(*WorkingOptions, *Options);
  // The dates are refreshed before the reload below so that it works with the new horizon.
  if (HorizonOptions) {
    HorizonStart = HorizonOptions->Get_StartDate();
    HorizonEnd = HorizonOptions->Get_EndDate();
  }
  // Only 2 asks for the orders again; 0 and 1 both just rebuild the chart.
  if (decision == 2) ReloadData();
  else RebuildChart();
}

// ---- toolbar

void TOVOrderLatenessGraphForm::ShowTool(TOVAppletTool* tool, bool visible) {
  tool->SetVisible(visible);
  // Showing or hiding a tool changes the room left for the others, so embedded forms are fitted
  // again.
  ResizeAllContainedForms();
}

void TOVOrderLatenessGraphForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  // A cookie identifies the button. For the four toggles, down is the new visibility; the
  // remaining buttons act on the click and ignore it.
  if (cookie == SelectorsButton) ShowTool(PickerAppletTool, down);
  else if (cookie == LegendButton) ShowTool(LegendAppletTool, down);
  else if (cookie == IndicatorsButton) ShowTool(MetricAppletTool, down);
  else if (cookie == SeriesDataButton) ShowTool(SeriesDataAppletTool, down);
  else if (cookie == RequestButton) ChartPageControl->SetActivePage(RequestTabSheet);
  else if (cookie == GraphButton) {
    ChartPageControl->SetActivePage(GraphTabSheet);
    // Requests dropped on the list wait until they are needed: opening the graph loads them if the
    // Update button has not done so already.
    if (NeedsUpdate) ReloadData();
  } else if (cookie == ExpediteButton && ExpediteButton >= 0) ExpediteCurrentOrder();
  else if (cookie == OptionsButton) ShowOptionsDialog();
}

// ---- context and master/detail

void TOVOrderLatenessGraphForm::PublishContext() {
  // Describes the current grid row to the detail forms: the old keys are removed, the new ones
  // added and the details notified. It runs on every row change and already once during setup,
  // when there may be no row at all.
  if (!DataModule || !Options) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  // Some keys, such as EarlyOrder or those of the legend, are added only in certain cases, so
  // leftovers from the previous row must go first.
  master->Clear();
  TOVMemoryDataset& points = *DataModule->PointsDataset;
  const bool current = points.Active() && !points.IsEmpty();
  const OleVariant null = OleVariant::Null();
  auto add = [&](const char* key, const OleVariant& value) { master->Add(QString::fromLatin1(key), 0, value); };
  const TOVOrderLatenessCallBack& o = *Options;
  // A database may not know the supply order class; its key is then left out altogether, not
  // published as null.
  const bool hasSupplyOrders = GetSession() && GetSession()->GetClassID(QStringLiteral("BOSupplyOrder")) != COVAPIInvalidClassID;
  if (!current) {
    for (const char* key : {"StartDate", "EndDate", "BODemandOrder.Id"}) add(key, null);
    if (hasSupplyOrders) add("BOSupplyOrder.Id", null);
    for (const char* key : {"NSOOrderType", "EarlyOrder", "LateOrder", "OnTimeThreshold", "ShipmentValueMode",
                            "RevenueMode", "ProfitMarginMode", "LegendPriority", "LegendOrderType", "LegendCustomer",
                            "LegendSite", "LegendeLateness"})
      add(key, null);
  } else {
    // The order id goes to one of two keys, depending on the order mode. For order 57 in mode 0,
    // BODemandOrder.Id is 57 and BOSupplyOrder.Id is null; in the other mode it is the reverse.
    const OleVariant order(points.FieldByName(QStringLiteral("OrderID"))->AsInteger());
    add("StartDate", OleVariant::FromDate(HorizonStart));
    add("EndDate", OleVariant::FromDate(HorizonEnd));
    add("BOWarehouseItem.Id", OleVariant(points.FieldByName(QStringLiteral("WarehouseItemID"))->AsInteger()));
    add("BODemandOrder.Id", o.OrderMode == 0 ? order : null);
    if (hasSupplyOrders) add("BOSupplyOrder.Id", o.OrderMode == 0 ? null : order);
    add("NSOOrderType", o.EndSupplyOnly ? OleVariant(1) : null);
    // Problem type 0 adds the early key and 2 the late key; any other value adds neither.
    if (o.ProblemType == 0) add("EarlyOrder", OleVariant(1));
    if (o.ProblemType == 2) add("LateOrder", OleVariant(1));
    // The threshold is kept in days but published in seconds: 3 days become 259200.
    // ReadContextOptions divides by the same 86400.
    add("OnTimeThreshold", OleVariant(o.OnTimeThreshold * 86400));
    const char* const valueKeys[] = {"ShipmentValueMode", "RevenueMode", "ProfitMarginMode"};
    // The mode is an index into the table, so the test prevents a read past its end; a mode of 3
    // or more publishes no key.
    if (o.OrderValueMode < 3) add(valueKeys[o.OrderValueMode], OleVariant(1));
    // The position in this table is the legend mode. ReadContextOptions turns the keys back into
    // modes with the same order, so the two tables must change together.
    const char* const legendKeys[] = {"LegendPriority", "LegendOrderType", "LegendCustomer",
                                      "LegendSite",     "LegendItem",      "LegendeLateness"};
    if (o.LegendMode < 6) add(legendKeys[o.LegendMode], OleVariant(true));
  }
  NotifyAllDetails();
}

void TOVOrderLatenessGraphForm::ReadContextOptions(IOVMasterData* master) {
  // Takes over the options a master published under the keys PublishContext uses. The master
  // supplies a supply order, hence order mode 1 with all three supply order types switched on.
  SetOrderMode(1);
  TOVOrderLatenessCallBack& o = *Options;
  o.UsePurchaseOrders = o.UseDistributionOrders = o.UseManufacturingOrders = true;
  o.EndSupplyOnly = Holds(master, "NSOOrderType");
  // Whole-number division returns full days: 259200 gives 3, and 100000 gives 1. Without the key
  // the current threshold stays.
  if (Holds(master, "OnTimeThreshold")) SetOnTimeThreshold(FirstValue(master, "OnTimeThreshold").ToInteger() / 86400);
  // If both keys are present the late one wins because it is tested last; if neither is, the
  // problem type stays as it was.
  if (Holds(master, "EarlyOrder")) SetProblemType(0);
  if (Holds(master, "LateOrder")) SetProblemType(2);
  // The tests run from mode 2 down to 0, so with several keys present the shipment value wins, and
  // with none the current mode stays.
  if (Holds(master, "ProfitMarginMode")) SetOrderValueMode(2);
  if (Holds(master, "RevenueMode")) SetOrderValueMode(1);
  if (Holds(master, "ShipmentValueMode")) SetOrderValueMode(0);
  o.LegendMode = 0;
  const char* const legendKeys[] = {"LegendPriority", "LegendOrderType", "LegendCustomer",
                                    "LegendSite",     "LegendItem",      "LegendeLateness"};
  // With more than one legend key the highest mode wins; with none it remains 0.
  for (uint8_t mode = 0; mode < 6; ++mode)
    if (Holds(master, legendKeys[mode])) o.LegendMode = mode;
  // Keeps the working copy equal, or the next UserPreferencesChange would take the master's
  // options for user changes and undo them.
  CopyOptions(*Options, *WorkingOptions);
}

void TOVOrderLatenessGraphForm::NewMasterConnecting(IOVMasterData* master) {
  TOVDataAppletForm::NewMasterConnecting(master);
  // The form's own pickers must not turn it into a detail. For a real master the pickers and the
  // request page lose their purpose, so they and their buttons are hidden.
  if (IsSelector(master)) return;
  DetailMode = true;
  PickerAppletTool->SetVisible(false);
  SetToolbarButtonVisibleState(SelectorsButton, false);
  SetToolbarButtonVisibleState(RequestButton, false);
  ResizeAllContainedForms();
}

void TOVOrderLatenessGraphForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // While the form is closing nothing may be rebuilt, since the code below would create pickers
  // and load data for a window about to go away.
  if (m_closing || GetIsClosing() || IsSelector(master)) return;
  DetailMode = false;
  // A form that started as a detail may have no pickers yet; existing ones are kept. They are made
  // before their tool is shown and resized.
  CreateSelectors();
  PickerAppletTool->SetVisible(true);
  SetToolbarButtonVisibleState(SelectorsButton, true);
  SetToolbarButtonVisibleState(RequestButton, true);
  ResizeAllContainedForms();
  ReloadData();
}

void TOVOrderLatenessGraphForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Only stable notifications are acted on, which spares a reload for each intermediate state of
  // the master.
  if (!stability || !DataModule) return;
  DetailMode = true;
  // Only these keys decide whether the context counts as changed. They have to include each key
  // ReadContextOptions reads, or a change in a missing one would not be noticed.
  ContextCompare->Keys = QStringList{"BOSupplyOrder.Id", "OnTimeThreshold",  "NSOOrderType",    "EarlyOrder",
                                     "LateOrder",        "ProfitMarginMode", "RevenueMode",     "ShipmentValueMode",
                                     "LegendPriority",   "LegendOrderType",  "LegendCustomer",  "LegendSite",
                                     "LegendItem",       "LegendeLateness"};
  if (ContextCompare->IsSameContext(master)) return;
  // A new context brings the form back in line with its master after UserPreferencesChange may
  // have switched this off.
  SetMasterOptionsSynchronization(true);
  // If the master lacks the key, the id from the last notification stays, so a change in the
  // options alone reloads the same order.
  if (Holds(master, "BOSupplyOrder.Id")) {
    const OleVariant id = FirstValue(master, "BOSupplyOrder.Id");
    MasterSupplyOrderID = id.IsNull() || id.IsEmpty() ? COVAPIInvalidRecordID : id.ToInteger();
  }
  const int32_t supplyOrderClass = ClassIdOf(SupplyOrderClassType);
  // The id must also belong to the supply order class; an id of another class is treated like no
  // order.
  if (MasterSupplyOrderID != COVAPIInvalidRecordID && IDIsClass(MasterSupplyOrderID, supplyOrderClass)) {
    ReadContextOptions(master);
    // Dropped requests are removed first so that the reload is driven by the master's order alone.
    DragInfoListView->ClearDragInfo();
    ReloadData();
  } else {
    // Without a usable supply order the form empties itself: points, requests, chart and its own
    // published context. The details are notified so that they do not keep showing the previous
    // order.
    ContextCompare->Context.Clear();
    MasterSupplyOrderID = COVAPIInvalidRecordID;
    GetMasterInterface()->Clear();
    DragInfoListView->ClearDragInfo();
    ClearPoints();
    RebuildChart();
    NotifyAllDetails();
  }
  // Stored after the work, on both paths, as the state the next IsSameContext call compares with.
  ContextCompare->StoreContext(master);
}

void TOVOrderLatenessGraphForm::TransactionIsCommiting(bool& allow) {
  TOVDataAppletForm::TransactionIsCommiting(allow);
  // Set after the base class call, so it overrides whatever answer that call gave. The rollback
  // handler below does the same, and both drop the pending expedite mark.
  allow = true;
  ExpeditePending = false;
}

void TOVOrderLatenessGraphForm::TransactionIsRollingBack(bool& allow) {
  TOVDataAppletForm::TransactionIsRollingBack(allow);
  allow = true;
  ExpeditePending = false;
}

void TOVOrderLatenessGraphForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  // Read-only state is one of the conditions in CanExpedite, so the button has to be judged again.
  UpdateExpediteButton();
}

// ---- priorities

void TOVOrderLatenessGraphForm::PointsDataSourceDataChange(TField* field) {
  // A non-null field means an edit within the row, which does not change what may be edited.
  if (field || !DataModule) return;
  TOVMemoryDataset& points = *DataModule->PointsDataset;
  if (!points.Active() || points.IsEmpty()) return;
  const int32_t legend = points.FieldByName(QStringLiteral("OrderTypeLegendID"))->AsInteger();
  // Priority can be edited for legend ids 0 and 2 to 4 only; for 1 or 5 both fields become
  // read-only. WritePriority depends on this rule, and it is applied again on each row because the
  // flag belongs to the field, not to the record.
  points.FieldByName(QStringLiteral("PriorityLegendID"))->SetReadOnly(!(legend == 0 || (legend >= 2 && legend <= 4)));
  points.FieldByName(QStringLiteral("priority"))->SetReadOnly(!(legend == 0 || (legend >= 2 && legend <= 4)));
}

void TOVOrderLatenessGraphForm::WritePriority(TDataSet* dataSet) {
  const int32_t legend = dataSet->FieldByName(QStringLiteral("OrderTypeLegendID"))->AsInteger();
  // Ids 2 to 4 write userPriority in PlanningSOTable. Any other id goes to the priority field of
  // COLineTable, which relies on the read-only rule above to let only id 0 get this far.
  const bool planned = legend >= 2 && legend <= 4;
  TOVTable& table = planned ? *DataModule->PlanningSOTable : *DataModule->COLineTable;
  const QString field = planned ? QStringLiteral("userPriority") : QStringLiteral("priority");
  if (!table.Active()) table.Open();
  // If the order has no record in the chosen table, the edit ends here without a message and
  // nothing is written.
  if (!table.FindRecordID(dataSet->FieldByName(QStringLiteral("OrderID"))->AsInteger())) return;
  const int32_t priority = dataSet->FieldByName(QStringLiteral("PriorityLegendID"))->AsInteger();
  // An unchanged priority is not posted, so the table gets no needless edit.
  if (table.FieldByName(field)->AsInteger() == priority) return;
  table.Edit();
  table.FieldByName(field)->SetAsInteger(priority);
  table.Post();
}

// ---- expediting

bool TOVOrderLatenessGraphForm::CanExpedite() {
  // The tests are ordered so that each one protects the next: first the service, write access and
  // the data module, then an active dataset with a row. Only a row of the customer order line
  // class passes the last one.
  if (!ExpeditingAvailable || GetReadOnlyApplet() || !DataModule) return false;
  TOVMemoryDataset& points = *DataModule->PointsDataset;
  if (!points.Active() || points.IsEmpty()) return false;
  return DataModule->ClassTypeOf(points.FieldByName(QStringLiteral("OrderType"))->AsInteger()) ==
         CustomerOrderLineClassType;
}

void TOVOrderLatenessGraphForm::UpdateExpediteButton() {
  if (ExpeditingAvailable) SetToolbarButtonEnabledState(ExpediteButton, CanExpedite());
}

void TOVOrderLatenessGraphForm::ExpediteCurrentOrder() {
  TOVDBService& service = *DataModule->ExpeditingService;
  // One run at a time: a second request is dropped while the service is busy. CanExpedite is asked
  // again because this method is called by the menu as well as the toolbar.
  if (IsDBServiceRunning(service.GetService().get()) || !CanExpedite()) return;
  TOVMemoryDataset& points = *DataModule->PointsDataset;
  // Lives on the stack and is only lent to the dialog, which works because ShowModal returns and
  // the dialog is closed before this method ends.
  TOVOrderLatenessExpediteCallBack callBack{ExpediteLeft, ExpediteTop,
                                            points.FieldByName(QStringLiteral("OrderCode"))->AsString(),
                                            ExpediteAllowedDelay};
  // Read before the dialog opens, so the request is for the order the user started with even if
  // the current row moves in the meantime.
  const int32_t order = points.FieldByName(QStringLiteral("OrderID"))->AsInteger();
  auto* dialog = TOVForm::Create<TOVOrderLatenessExpediteForm>(TOVContainedFormArgs{
      Text(SExpediteOrder), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  dialog->CallBack = &callBack;
  const int result = dialog->ShowModal();
  dialog->ContainedInterface()->Close();
  // Cancel discards the new position along with the delay, since the fields are updated only
  // below.
  if (result != mrOk) return;
  ExpediteLeft = callBack.Left;
  ExpediteTop = callBack.Top;
  ExpediteAllowedDelay = callBack.AllowedDelay;
  service.ClearArguments();
  // Arguments go by position: 0 is the order id, 1 the allowed delay in seconds.
  service.GetArgument(0)->Set_Value(OleVariant(order));
  service.GetArgument(1)->Set_Value(OleVariant(ExpediteAllowedDelay));
  // The busy state lasts until ExpediteDone ends it, and the callback below calls that for failed
  // runs too. A nonzero code counts as failure.
  StartBusy();
  StartDBService(service.GetService().get(), 0,
                 [this](IOVDBService*, int32_t, int32_t code, bool) { ExpediteDone(code != 0); });
}

void TOVOrderLatenessGraphForm::ExpediteDone(bool failed) {
  // Comes before the early return, so that a failed run does not leave the form busy.
  EndBusy();
  if (failed || !DataModule) return;
  // Set before the commit because TransactionIsCommiting clears it.
  ExpeditePending = true;
  // Only a successful commit is followed by the refresh, whose handler then calls ReloadData;
  // after a failed commit the old points stay on screen.
  if (DataModule->EditTransaction->Commit(false)) DataModule->ServiceTransaction->Refresh();
}

void TOVOrderLatenessGraphForm::ServiceTransactionRefreshed() {
  // A refresh can still arrive while the form is closing, when loading data would be pointless.
  if (!m_closing && !GetIsClosing()) ReloadData();
}

// ---- the grid

void TOVOrderLatenessGraphForm::OrderLatenessGridChange() {
  // Called for each new current row: the details learn about the order, and the button follows
  // because CanExpedite depends on the row's order type.
  PublishContext();
  UpdateExpediteButton();
}

void TOVOrderLatenessGraphForm::GridPopupMenuPopup() {
  // The menu is worked out each time it opens, so no other code has to keep it current. No module,
  // a closed dataset and an empty one all count as no current row.
  TOVMemoryDataset* points = DataModule ? DataModule->PointsDataset : nullptr;
  const bool current = points && points->Active() && !points->IsEmpty();
  HideCurrentOrderMenuItem->SetChecked(current && points->FieldByName(QStringLiteral("hide"))->AsBoolean());
  ShowAllOrdersMenuItem->SetEnabled(HasHiddenBubbles());
  // The item and the separator after it are hidden together; otherwise two separators would stand
  // next to each other.
  ExpediteMenuItem->SetVisible(ExpeditingAvailable);
  ExpediteSeparator->SetVisible(ExpeditingAvailable);
  ExpediteMenuItem->SetEnabled(CanExpedite());
}

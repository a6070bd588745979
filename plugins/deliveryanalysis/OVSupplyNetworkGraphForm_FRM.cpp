/*
 * Shows the supply network of one order as a chart of blocks and links, with grids for the graph
 * data and the constraints. The constructor only lays out controls; AfterConstruction fetches the
 * services, creates the data module, wires the grids and adds toolbar buttons and series, an order
 * the later steps depend on. A master's notification picks the order and resets the network, and
 * BuildMasterContext turns the current row or block and the selected constraint into keys for the
 * details. DataModule doubles as a ready flag: it is null before AfterConstruction and again after
 * BeforeClose, and several methods return early on that.
 */
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartUtils_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "charts/OVChartScrollBar_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM_Classes.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace supply_network_form {

// Message ids, resolved through Text by the international service, so captions and hints made from
// them follow that service and not literals in this code.
constexpr int32_t SNetworkLegend = 14107, SNetworkGraph = 14217, SPredSucc = 14140, SFollowNewLinks = 14145,
                  SShowGraphData = 14151, SShowNavigation = 14152, SShowConstraints = 14158, SOptions = 14159,
                  SDemandOrderNetwork = 14174, SSupplyOrderNetwork = 14175;
// Class type numbers, not class ids: ClassIdOf has to map them before a transaction's IsA can use
// them.
constexpr int32_t ProductionResourceClassType = 116, StorageResourceClassType = 76, TransportResourceClassType = 145;
// A numeric preference id, while the other preferences read in UserPreferencesChange go by string
// keys; GetPreferenceDef takes both because the id travels as a variant.
constexpr int32_t UnitPreference = 4;
// The View items in menu order: caption, view; nullptr a separator.
const std::pair<const char*, uint8_t> kViewItems[] = {{"Lateness", 2},  {"Supply Order Status", 3},
                                                      {"Constraint Type", 0}, {"Order Type", 4},
                                                      {nullptr, 0},     {"Site", 1},
                                                      {"Warehouse", 5}};

// Tests that a key is present, whatever its value, so a key sent with a null value still counts. A
// null master or a failed count reads as absent.
bool HasKey(IOVMasterData* master, const char* key) {
  int32_t count = 0;
  return master && master->Get_KeyCount(QString::fromLatin1(key), count) == S_OK && count > 0;
}

// Reads only the first value (index 0) of a key. A null master or a failed read gives a Null
// variant, which callers can pass straight to IdOf.
OleVariant KeyValue(IOVMasterData* master, const char* key) {
  OleVariant value;
  if (!master || master->Get_ValueForKey(QString::fromLatin1(key), 0, value) != S_OK) return OleVariant::Null();
  return value;
}

// Folds null and empty variants into -1, the value used in this form for no order. A negative id
// is therefore never looked up in IsOrderOfClass.
int32_t IdOf(const OleVariant& value) { return value.IsNull() || value.IsEmpty() ? -1 : value.ToInteger(); }

// The registration happens in the constructor of this constant during static initialization, so
// the object has to stay although its value is not read. The cast relies on the callback being
// registered for TForm_ and receiving instances of that class.
const TFormResourceRegistration formResource(TForm_::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm_&>(instance);
  form.SetBounds(form.Left(), form.Top(), 760, 640);
  form.SetCaption(QStringLiteral("Supply Network"));
});
// Like the constant above, it exists for the effect of its constructor.
const TOVDataAppletClassRegistration<TForm_> formOperations;

}  // namespace supply_network_form

using namespace supply_network_form;

// ---- the window

TOVSupplyNetworkGraphForm::TOVSupplyNetworkGraphForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 9000);
  // Runs before any service or the data module exists, so CreateLayout may only make controls and
  // store handlers; whatever needs data waits for AfterConstruction.
  CreateLayout();
}

// Releases what the form still holds after BeforeClose has removed the data module.
TOVSupplyNetworkGraphForm::~TOVSupplyNetworkGraphForm() {
  // The link series goes first: the blocks' links point into it.
  delete LinkSeries;
  for (TOVSNGanttSeries* series : GanttSeries) delete series;
  ColorOptions.Reset();
  Mapper.Reset();
}

// Creates controls from the outside in. Within a parent the edge-aligned controls are made before
// the client-aligned one, which takes the space they leave. Handlers capture this and are called
// later, when the members they use have been set.
void TOVSupplyNetworkGraphForm::CreateLayout() {
  auto tool = [this](const char* name, TAlign align, int height) {
    auto* made = MakeControl<TOVAppletTool>(this, this, QString::fromLatin1(name));
    made->SetAlign(align);
    made->SetHeight(height);
    made->SetSizeable(true);
    return made;
  };
  // These alignments and heights are only a start: LoadClassContext puts the stored heights in
  // their place and ArrangeTools realigns the three tools.
  GraphAppletTool = tool("GraphAppletTool", alTop, 328);
  ConstraintsAppletTool = tool("ConstraintsAppletTool", alTop, 170);
  ListViewAppletTool = tool("ListViewAppletTool", alClient, 141);

  // The legend, and the chart panel with the navigation bar in it, are children of the graph tool.
  // Hiding the graph therefore hides them too, which is why their toolbar buttons are disabled
  // while the graph is hidden.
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
    // Starts disabled because there is no history to move through yet.
    made->setEnabled(false);
    return made;
  };
  BackwardSpeedButton = navigation("BackwardSpeedButton", 2, 23, Qt::LeftArrow, "Navigate back");
  BackwardHistorySpeedButton =
      navigation("BackwardHistorySpeedButton", 25, 12, Qt::DownArrow, "List of all backward navigation history.");
  ForwardSpeedButton = navigation("ForwardSpeedButton", 39, 23, Qt::RightArrow, "Navigate forward");
  ForwardHistorySpeedButton =
      navigation("ForwardHistorySpeedButton", 62, 12, Qt::DownArrow, "List of all forward navigation history.");
  // Both arrow buttons share one handler, and both list buttons another, so the sender has to be
  // passed on to tell backward from forward.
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
  // The scroll bars are created before the chart so that the chart can fill the space beside them;
  // they can be attached only now that it exists.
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
  // Offers hints for series points and for the left axis only; for other parts the hint is left as
  // it came in. The lines are gathered in a Qt list first and then copied, which replaces the
  // previous hint.
  chart.OnGetHint = [this](TOVChart*, TChartClickedPartStyle part, TChartAxis* axis, TChartSeries* series, int index,
                           TStringList& hint) {
    if (part != cpSeries && !(part == cpAxis && axis == SupplyNetworkChart->LeftAxis())) return;
    QStringList lines;
    SupplyNetworkChartGetHint(part, axis, series, index, lines);
    hint.Clear();
    for (const QString& line : lines) hint.Add(line);
  };
  chart.OnZoom = [this](TObject*) { SetTimeAxisFormat(); };
  // Undoing a zoom hands the left axis back to automatic scaling before the time axis format is
  // chosen again for the restored range.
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
  // The result of middle can be ignored: where it does not apply, the coordinates passed in are
  // untouched and stay in use.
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
  // Fills the View submenu from kViewItems. The shared group index makes the radio items exclude
  // one another. The separator leaves the loop before its view number is read, so its 0 does not
  // clash with the 0 of Constraint Type.
  for (const auto& [caption, view] : kViewItems) {
    auto* item = new TMenuItem(ChartPopupMenu);
    item->SetCaption(caption ? QString::fromLatin1(caption) : QStringLiteral("-"));
    item->SetGroupIndex(1);
    PMLegendMode->Add(item);
    if (!caption) continue;
    item->SetRadioItem(true);
    item->SetTag(view);
    item->OnClick = [this, item](TObject*) { PMLegendModeClick(item); };
    // Indexed by view number, not by menu position: Lateness comes first in the menu but is stored
    // at 2. PMLegendModeClick gets its item through this array at startup.
    LegendModeItems[view] = item;
  }
  // The menu is completed each time it opens, so its entries can reflect the current context. The
  // two keys are the order keys BuildMasterContext publishes, so the names must stay the same in
  // both places.
  ChartPopupMenu->OnPopup = [this](TObject*) {
    SupplyNetworkChart->FillDefaultMenuItems();
    const QStringList keys{QStringLiteral("BOSupplyOrder.Id"), QStringLiteral("BOManufacturingOrder.Id")};
    FillAutoNavPopupMenu(ChartPopupMenu, nullptr, false, &keys, nullptr);
    FillMasterDetailPopupMenu(ChartPopupMenu, nullptr);
  };
  SupplyNetworkChart->SetPopupMenu(ChartPopupMenu);

  // Dresses an already created grid with its header panel, column button, data source, columns and
  // sorter. The reference parameters are form members that this helper sets. The source has no
  // dataset yet; AfterConstruction attaches it once the data module exists.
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
    // Marks the columns as customized so that the grid keeps this list when its dataset is
    // attached later, and does not generate columns from the fields.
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
  // The order of these links fixes the page numbers used with Execute: 0 is the graph data and 1
  // the constraints. Changing it means changing the buttons and popup menus that pass those
  // numbers.
  for (const auto& [page, caption] : {std::pair<TCustomDBGrid*, const char*>{GanttDataGrid, "Supply Network Graph Data"},
                                      std::pair<TCustomDBGrid*, const char*>{ConstraintDataGrid, "Network Constraints"}}) {
    TOVDBGridLink* link = ColumnChooser->DBGridLinks().Add();
    link->SetDBGrid(page);
    link->SetTabCaption(QString::fromLatin1(caption));
  }
  // Builds a popup menu whose fixed part is the column selector entry, optionally after a
  // separator. The page is captured by value because the handler runs long after this call.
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
  // The keys name the resource, date window, step and constraint values that BuildMasterContext
  // publishes for the selected constraint; they have to be spelled alike.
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

// Gives an empty string when the international service is not available, so callers need no check
// of their own.
QString TOVSupplyNetworkGraphForm::Text(int32_t id) {
  const ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// The colour starts as clTeeColor and is replaced only if the colour options supply one, so a form
// without the colour service still gets a usable value.
TColor TOVSupplyNetworkGraphForm::ColorOf(const QString& key) const {
  TColor color = clTeeColor;
  if (ColorOptions) ColorOptions->Get_ColorByName(key, color);
  return color;
}

// Maps a class type to a class id. A missing mapper and an unmapped type both end as
// COVAPIInvalidClassID, which callers test before asking a transaction.
int32_t TOVSupplyNetworkGraphForm::ClassIdOf(int32_t classType) {
  if (!Mapper) return COVAPIInvalidClassID;
  const OleVariant id = Mapper->Map(OleVariant(kClassTypes), OleVariant(classType));
  return id.IsNull() || id.IsEmpty() ? COVAPIInvalidClassID : id.ToInteger();
}

// Second stage of construction. Colours are registered before series ask for them, the data module
// exists before the preferences and class context are read, and the toolbar buttons exist before
// LoadClassContext sets their states. Series come after that, since their titles and colours need
// the services.
void TOVSupplyNetworkGraphForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  Mapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  PreferencesService = browser ? QueryTo<IOVPreferencesService>(browser.get()) : nullptr;
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  // The verb is given this form's container, and the colour options are then queried from the
  // form's own controller, so the query must follow the call. If the verb is unavailable,
  // ColorOptions stays null and ColorOf falls back to its default.
  if (browser && self && browser->IsVerbAvailable(ColorServiceVerbGUID, GetDocumentForm().get())) {
    browser->ExecuteVerb(ColorServiceVerbGUID, self.get());
    ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  }
  RegisterNetworkColors();
  SetReadOnlyApplet(true);
  OptionsCallback = std::make_unique<TOVSupplyNetworkOptionsFormCallback>();
  DataModule = TDataModule::Create<TOVSupplyNetworkGraphDataModule>(this);
  // A mapper the data module has already obtained is kept; this one only fills the gap.
  if (!DataModule->TypeStatusMapper) DataModule->TypeStatusMapper = Mapper;
  GanttDataSource->SetDataSet(DataModule->GanttDataset);
  ConstraintDataSource->SetDataSet(DataModule->ConstraintDataset);
  // A change in the graph-data rows changes which order the details should follow, so the context
  // is rebuilt first and the details are told afterwards. The closing flag keeps this from running
  // while the form is being taken down.
  GanttDataSource->OnDataChange = [this](TObject*, TField*) {
    if (!DataModule || m_closing) return;
    BuildMasterContext();
    NotifyAllDetails();
  };
  // A null field means the change concerns the record, such as a move to another row, and not the
  // value of one field. Only then is the constraint selection updated.
  ConstraintDataSource->OnDataChange = [this](TObject*, TField* field) {
    if (DataModule && !field && !m_closing) SelectConstraint();
  };
  ClearHistory();
  // The registry location has to be set before LoadClassContext calls LoadFromRegistry below.
  ColumnChooser->SetRegistryRoot(HKEY_CURRENT_USER);
  ColumnChooser->SetRegistryKey(GetHistoryRegistryKey());
  SupplyNetworkChart->BottomAxis()->SetIncrement(1);
  // Called explicitly because an earlier call would have returned for lack of a data module. No
  // series exist yet, so this pass only loads the settings; CreateSeries picks up the colours
  // itself.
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
  // Enables the panel buttons and closes the panels as far as ShowTool permits. LoadClassContext
  // then applies the stored visibility and puts the button states in line with it.
  for (int32_t cookie : {NavigationButton, GraphButton, LegendButton, GraphDataButton, ConstraintsButton}) {
    SetToolbarButton(cookie, true, true, false);
    ToolbarButtonClick(cookie, false);
  }
  SetToolbarButton(FollowNewLinksButton, true, true, false);
  SetToolbarButton(OptionsButton, true, true, false);
  for (TSpeedButton* column : {ConstraintsColumnButton, GraphDataColumnButton})
    LoadSpeedButtonGlyph(column, QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR"));
  // Repeats the load now that the data module and buttons exist, since LoadClassContext does
  // nothing beyond the base call without a data module.
  LoadClassContext();
  CreateSeries();
  ShowSeries();
  // The window opens in view 4, Order Type. The series have to exist by now.
  PMLegendModeClick(LegendModeItems[4]);
}

// Creates one block series for each entry of kSeries, in the same order, and then the single link
// series. UserPreferencesChange relies on that order when it pairs GanttSeries[i] with kSeries[i].
// The series start inactive, and the blocks draw no links of their own because LinkSeries carries
// the arrows.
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
  // Selection is switched off through the common series interface, so that a click on an arrow
  // does not select a link in place of a block.
  if (IsOrvaneSeries(LinkSeries, common)) common->SetCanSelect(false);
  LinkSeries->SetActive(false);
}

// ---- required lists

void TOVSupplyNetworkGraphForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  applet_parts::AddRequiredClasses(list, {"BOPlanningConstraint", "BOSite", "BOItem", "BOWarehouse", "BOSOStep",
                                          "BOSOStepDemandTransaction", "BOPlannedSupplyOrder", "BOProject",
                                          "BOProjectWarehouseSKUItem"});
}

void TOVSupplyNetworkGraphForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << QStringLiteral("{F31463E0-6DDE-11D2-9BCF-00805F4955AC}") << QStringLiteral("{79DC4E21-690D-11D2-9BCF-00805F4955AC}")
       << QStringLiteral("{7FEA9C21-5E23-11D2-9BCE-00805F4955AC}");
}

// The names have to match the services the data module uses to compute the network in either
// direction.
void TOVSupplyNetworkGraphForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("Upstream Supply Network Metrics"), false);
  list.Add(QStringLiteral("Downstream Supply Network Metrics"), false);
}

// Lists the order kinds this form can be opened for, one image for each: four demand and six
// supply orders. StartNewImage separates the images and so is skipped before the first, giving
// nine calls for ten images.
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
  // The names must match those read in LoadClassContext. Visibility is taken from isHidden because
  // it reports the control's own state: a navigation bar switched on inside a hidden graph is
  // still stored as visible, where isVisible would report false.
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
  // A stored height of zero or less is replaced by the fallback, so a collapsed value cannot make
  // a tool vanish; a stored graph height of 0, for example, becomes 300.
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
  // The button states are read back from the controls and not from the stored flags, so both agree
  // whatever was loaded.
  SetToolbarButtonDownState(NavigationButton, !NavigationPanel->isHidden());
  SetToolbarButtonDownState(GraphButton, graph);
  SetToolbarButtonDownState(LegendButton, !LegendAppletTool->isHidden());
  SetToolbarButtonDownState(GraphDataButton, !ListViewAppletTool->isHidden());
  SetToolbarButtonDownState(ConstraintsButton, !ConstraintsAppletTool->isHidden());
  SetToolbarButtonEnabledState(LegendButton, graph);
  SetToolbarButtonEnabledState(NavigationButton, graph);
  SetToolbarButtonDownState(FollowNewLinksButton, FollowNewLinks);
  ColumnChooser->LoadFromRegistry();
  // Path and key come first because LoadChartLook reads from the place they name.
  SupplyNetworkChart->SetRegistryPath(GetHistoryRegistryKey());
  SupplyNetworkChart->SetRegistryKey(QStringLiteral("Chart"));
  SupplyNetworkChart->LoadChartLook();
  // Comes last, since the arrangement depends on the heights and visibility just loaded.
  ArrangeTools();
}

// Rereads the preferences and applies them to what exists. It runs during construction, when there
// are no series yet, and later on changes; the checks for an empty GanttSeries separate the two.
void TOVSupplyNetworkGraphForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!DataModule) return;
  auto preference = [this](const OleVariant& id, const QString& fallback) {
    QString value = fallback;
    if (PreferencesService) PreferencesService->GetPreferenceDef(id, fallback, value);
    return value;
  };
  // A preference whose text is not a whole number counts as missing and gives the fallback.
  auto number = [&](const char* key, int32_t fallback) {
    bool ok = false;
    const int32_t value = preference(OleVariant(QString::fromLatin1(key)), QString::number(fallback)).toInt(&ok);
    return ok ? value : fallback;
  };
  DisplayUnit = preference(OleVariant(UnitPreference), QStringLiteral("b"));
  // The stored unit b is displayed as d; other values are used unchanged.
  if (DisplayUnit == QLatin1String("b")) DisplayUnit = QStringLiteral("d");
  ShowConstraints =
      preference(OleVariant(QStringLiteral("{79DC4E23-690D-11D2-9BCF-00805F4955AC} Constraint Enabled")),
                 QStringLiteral("1")) == QLatin1String("1");
  // Held in seconds: the default of 604800 is 7 days, and BuildMasterContext divides by 86400 to
  // get the days on either side of a constraint's date.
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
    // Acts only on a real change. Switching the option on hides older purchase orders in the
    // present network, while switching it off goes through the history entry again.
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

// Lends the current options to the dialog through the callback object, which the form owns. The
// results do not come back here: UserPreferencesChange reads them while the dialog is open.
void TOVSupplyNetworkGraphForm::ShowOptions() {
  OptionsCallback->ShowLatestPOOnly = ShowLatestPOOnly;
  OptionsCallback->FollowNewLinks = FollowNewLinks;
  OptionsCallback->Accepted = true;
  // The guards run in reverse order, so the dialog is closed first and Accepted is cleared after
  // it, also when creating or showing the dialog throws.
  auto closed = qScopeGuard([this] { OptionsCallback->Accepted = false; });
  auto* dialog = TOVForm::Create<TOVSupplyNetworkGraphOptionsForm>(TOVContainedFormArgs{
      Text(SOptions), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  auto freed = qScopeGuard([dialog] { dialog->ContainedInterface()->Close(); });
  dialog->Callback = OptionsCallback.get();
  dialog->ShowModal();
}

// The closing flag is set before anything else, so that handlers triggered by the teardown return
// at once. The data sources let go of their datasets before the data module that provides them is
// deleted, and the pointer is nulled because other methods test it.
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

// Routes a click by the cookie AddToolbarButton returned; unknown cookies go to the base class.
// Legend and navigation bypass ShowTool because they are parts of the graph tool and do not count
// towards the one that must stay.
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
    // Read after ShowTool, which may have refused to hide the graph; the value of down would not
    // tell.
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

// Stacks the tools from the top at a height of at least 80, lets the lowest visible one fill the
// rest, and then makes room if a tool has been pushed to the bottom edge.
void TOVSupplyNetworkGraphForm::ArrangeTools() {
  // Ordered from bottom to top, so the loop below finds the lowest visible tool first and gives
  // the client area to it alone.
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
  // Near means that at most 10 pixels are left below the tool's top. In a form 640 high, a
  // graph-data tool starting at 630 qualifies, and the tool above it gives up 30.
  auto nearBottom = [bottom](TOVAppletTool* tool) { return !tool->isHidden() && tool->Top() >= bottom - 10; };
  auto shrink = [](TOVAppletTool* tool) {
    if (tool->isHidden()) return false;
    tool->SetHeight(tool->Height() - 30);
    return true;
  };
  if (nearBottom(ConstraintsAppletTool)) shrink(GraphAppletTool);
  // Takes the height from the constraints tool directly above, or from the graph when the
  // constraints are hidden, which shrink reports by returning false.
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

// Takes over the master's transaction and order once the master is stable. The transaction is
// handled before the comparison of orders, so a new one takes effect even if the order is
// unchanged.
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
  // Read after the demand key, so the supply order is used when the master holds both.
  if (HasKey(master, "BOSupplyOrder.Id")) order = IdOf(KeyValue(master, "BOSupplyOrder.Id"));
  NonSupplyOrderType = HasKey(master, "NSOOrderType");
  // Compared with InitialOrder and not CurrentOrder: a repeated notification for the same order
  // must not throw away the place the user has navigated to.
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

// Returns to the order the master gave, dropping any navigation since, and resets the network
// because the data under it may have changed.
void TOVSupplyNetworkGraphForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  CurrentOrder = InitialOrder;
  ResetNetwork();
}

// Asks the transaction whether a record belongs to a class. It uses the top change-log transaction
// normally, but the handed-over one when the data module works on that, so the answer comes from
// the same data as the network. Invalid classes and negative ids give false without a query.
bool TOVSupplyNetworkGraphForm::IsOrderOfClass(int32_t classId, int32_t recordId) {
  if (classId == COVAPIInvalidClassID || recordId < 0 || !DataModule) return false;
  ComPtr<IOVTransaction> transaction =
      DataModule->UsesOriginalTransaction() ? GetTopChangeLogTransaction() : DataModule->GetServiceTransaction();
  return transaction && transaction->IsA(classId, recordId);
}

// Rebuilds the complete set of keys for the details from the current selection. It only fills the
// context; telling the details is left to the caller. Order and constraint keys that do not apply
// are mostly added with null, so that a detail sees the selection has gone.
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
    // A manufacturing order fills both keys with its id, other supply orders fill only
    // BOSupplyOrder.Id, and a customer order line leaves both null.
    const int32_t type = cls.ToInteger();
    add("BOManufacturingOrder.Id", type == SNManufacturingOrder ? id : null);
    add("BOSupplyOrder.Id", type != SNCustomerOrderLine ? id : null);
  }
  // Adds the window around the constraint's date and its step. With a horizon of 604800 seconds,
  // half is 7, so the window runs from 7 days before to 7 days after. StartDate and EndDate are
  // plain day numbers, while the marker is passed as a date variant.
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
    // The selected id does not say what kind of resource it is, so the three classes are tried in
    // turn. The position in types must match that in resourceKeys: the first class that fits gets
    // the id under its key, and the other two keys are set to null.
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
  // The dates helper has already added the step when either kind of constraint is selected, so
  // null is needed only when neither is.
  if (SelectedCapacityConstraint == -1 && SelectedMaterialConstraint == -1) add("BOSOStep.Id", null);
  const TLatenessSettings& s = LatenessSettings;
  // Passes the lateness settings on only if a master has sent some. The mode keys carry a 0 that
  // means nothing in itself, since ReadLatenessSettings looks only at their presence.
  if (s.Received) {
    if (NonSupplyOrderType) add("NSOOrderType", OleVariant(0));
    add("OnTimeThreshold", OleVariant(s.OnTimeThreshold));
    add(s.ProblemType == 0 ? "LateOrder" : "EarlyOrder", OleVariant(0));
    const char* const valueKeys[] = {"ProfitMarginMode", "RevenueMode", "ShipmentValueMode"};
    // A ValueMode of 3 or more is read as 2, which keeps the index inside the three names.
    add(valueKeys[s.ValueMode < 3 ? s.ValueMode : 2], OleVariant(0));
    add("LegendPriority", OleVariant(s.Priority));
    add("LegendCustomer", OleVariant(s.Customer));
    add("LegendSite", OleVariant(s.Site));
    add("LegendItem", OleVariant(s.Item));
  }
}

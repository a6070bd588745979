/*
 * Runs the cash flow applet window: sites and site groups are dropped on a list or on the chart,
 * their ids go with the horizon to the data module, and the returned rows feed a chart, a grid and
 * nine metric boxes. The constructor builds controls, actions and menus; AfterConstruction then
 * adds the data module, chart view, toolbar and the horizon and colour services, which need the
 * finished form. UpdateEnabled marks a list that has changed since the last request, and
 * RunRequest clears it. BeforeServiceStart and ServiceDone bracket each load, and ServiceDone
 * redraws. Once m_closing is set, late events no longer touch the view.
 */
#include "plugins/cashflow_analysis/OVProfitabilityForm_FRM.h"

#include <QtCore/QScopeGuard>

#include <cmath>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartUtils_UNT.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "framework/OVControlProxy_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "platform/chart/ChartSeries.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/inventory_analysis/OVHintChartForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryAppletParts.h"

namespace profitability_form {

using TApplet = TOVProfitabilityForm;

// DropMasterData checks each dropped id against these class numbers. The two numbers below are
// message ids, whose text fills the "Types" column of the list.
constexpr int32_t kSiteClass = 40, kSiteGroupClass = 41;
constexpr int32_t SSite = 740, SSiteGroup = 741;
// The list's images.
constexpr int32_t kSiteGroupImage = 0, kSiteImage = 1;
// Indexed by the group mode, like kGroupNames and GroupActions, so the order here must follow
// TOVGroupMode: mode 2 gives the month bitmap, the name "Month" and the action "MonthAction".
const char* const kGroupBitmaps[] = {"COVBMP_CMN_GROUP_DAY", "COVBMP_CMN_GROUP_WEEK", "COVBMP_CMN_GROUP_MONTH",
                                     "COVBMP_CMN_GROUP_YEAR"};
const char* const kGroupNames[] = {"Day", "Week", "Month", "Year"};
// The columns of the data grid, all shown at width 80.
const char* const kGridColumns[] = {"startDate",         "incomingCash",       "outgoingCash",     "incomingTransfer",
                                    "incomingSales",     "incomingForecast",   "outgoingOperation", "outgoingPurchasing",
                                    "outgoingTransfer",  "cumul"};
// The metric tables work as a grid of three kinds by three groups. A metric's name is kind plus
// group, so k = 0 and g = 1 give "MinimumExpense". CreateChartView creates metrics under these
// names and RefreshMetrics looks them up the same way, so a change here reaches both.
const char* const kMetricKinds[] = {"Minimum", "Average", "Maximum"};
const char* const kMetricGroups[] = {"Revenue", "Expense", "Balance"};
// Runs parallel to kMetricGroups: entry g is the data field behind group g, so "Balance" is
// measured on "cumul".
const char* const kMetricFields[] = {"incomingCash", "outgoingCash", "cumul"};
// One slice of the pie shown as a chart hint: the data field giving its size, the message id of
// its label and the name under which its colour is registered.
struct TSlice {
  const char* field;
  int32_t caption;
  const char* color;
};
// The parts that HintControl reads from one row to explain an incomingCash bar. The colour names
// must also be in ProfitabilityColors, where they are registered.
constexpr TSlice kRevenueSlices[] = {{"incomingTransfer", STransferRevenues, "COVTransfertInColor"},
                                     {"incomingSales", SSalesRevenues, "COVSalesColor"},
                                     {"incomingForecast", SForecastedRevenues, "COVForecastedSalesColor"}};
constexpr TSlice kExpenseSlices[] = {{"outgoingOperation", SOperationCost, "COVOperationColor"},
                                     {"outgoingPurchasing", SPurchasingExpenses, "COVPurchasingColor"},
                                     {"outgoingTransfer", STransferExpenses, "COVTransfertOutColor"}};

// A static object whose constructor registers the callback before main code uses the form. The
// callback gives the form its caption and its starting size of 820 by 560.
const TFormResourceRegistration formResource(TApplet::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.SetCaption(QStringLiteral("Cash Flow Balance Graph"));
  form.resize(820, 560);
});
const TOVDataAppletClassRegistration<TApplet> formOperations;

}  // namespace profitability_form

using namespace profitability_form;

// The single list of colours the applet registers with the colour service: name, message id of the
// caption and default value. Names are the keys used by ApplySeriesColors and the slice tables, so
// renaming one here means renaming it there. TColor keeps red in the low byte, so 0x0000FF for
// expenses is red and 0xFF0000 for revenues is blue. Both transfer colours have the same default,
// but they never meet in one pie.
const std::vector<TOVProfitabilityColor>& ProfitabilityColors() {
  static const std::vector<TOVProfitabilityColor> colors = {
      {"COVTransfertInColor", STransferRevenues, TColor(0x00FFFF)},
      {"COVSalesColor", SSalesRevenues, TColor(0x808000)},
      {"COVForecastedSalesColor", SForecastedRevenues, TColor(0x000080)},
      {"COVOperationColor", SOperationCost, TColor(0x800080)},
      {"COVPurchasingColor", SPurchasingExpenses, TColor(0x800000)},
      {"COVTransfertOutColor", STransferExpenses, TColor(0x00FFFF)},
      {"COVRevenuesColor", SRevenues, TColor(0xFF0000)},
      {"COVExpensesColor", SExpenses, TColor(0x0000FF)},
      {"COVCumulativeBalanceColor", SCumulativeBalance, TColor(0x008000)}};
  return colors;
}

TApplet::TOVProfitabilityForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 8040);
  // Set early because ShowPage and SetGroupMode skip a value that is already current unless this
  // flag is on. AfterConstruction clears it.
  Constructing = true;
  // The order matters: CreateMenus attaches its popups to the chart, list and grid made by
  // CreateLayout, and builds items from the actions made by CreateActions.
  CreateLayout();
  CreateActions();
  CreateMenus();
  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // Each entry names a component, a property and a value, for example a Width of 170 for
  // PickerAppletTool. The component names must match those given in CreateLayout, and the sizes
  // repeat the ones set there.
  for (const char* entry :
       {"PickerAppletTool;Width;170;;;0;0", "MetricsAppletTool;Width;146;;;0;0", "MetricsAppletTool;Visible;True;;;0;0",
        "SeriesDataAppletTool;Height;140;;;0;0", "SeriesDataAppletTool;Visible;False;;;0;0",
        "LegendAppletTool;Height;30;;;0;0", "LegendAppletTool;Visible;True;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(entry));
}

TApplet::~TOVProfitabilityForm() {
  // An exception leaving a destructor would end the program, so a failing trace is swallowed here
  // and at the exit.
  try {
    TraceLine("Destroy", " : Enter");
  } catch (const std::exception&) {
  }
  // Set before anything is released, so that UpdateActions and ServiceDone return early if
  // something still calls them. The resize handler goes next, because the panel outlives this body
  // and could otherwise call back into a half-destroyed form.
  m_closing = true;
  PickerHostPanel->OnResize = nullptr;
  // These are plain pointers to menu items and actions that the form owns as components. Dropping
  // them now leaves no list of dangling pointers while the owner deletes the components.
  m_actionItems.clear();
  SiteSelector.Reset();
  ColorOptions.Reset();
  HorizonOptions.Reset();
  try {
    TraceLine("Destroy", " : Exit");
  } catch (const std::exception&) {
  }
}

void TApplet::CreateLayout() {
  auto tool = [this](const char* name, TAlign align, int size, bool visible) {
    auto* made = MakeControl<TOVAppletTool>(this, this, QString::fromLatin1(name));
    made->SetAlign(align);
    // A tool docked left or right is sized by its width, and any other by its height; the opposite
    // dimension comes from the docking.
    if (align == alLeft || align == alRight) made->SetWidth(size);
    else made->SetHeight(size);
    made->SetSizeable(true);
    made->SetVisible(visible);
    made->SetCaption(QString());
    return made;
  };
  PickerAppletTool = tool("PickerAppletTool", alLeft, 170, true);
  PickerHostPanel = MakeControl<TOVAppletHostPanel>(this, PickerAppletTool, QStringLiteral("PickerHostPanel"));
  PickerHostPanel->SetAlign(alClient);
  PickerHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  SeriesDataAppletTool = tool("SeriesDataAppletTool", alBottom, 140, false);
  auto* header = MakeControl<TPanel>(this, SeriesDataAppletTool, QStringLiteral("ChartDataGridHeader"));
  header->SetAlign(alTop);
  header->SetHeight(26);
  header->SetBevelOuter(bvNone);
  ColumnSpeedButton = MakeControl<TSpeedButton>(this, header, QStringLiteral("ColumnSpeedButton"), 2, 2, 23, 22);
  ColumnSpeedButton->SetHint(QStringLiteral("Column Selector"));
  ColumnSpeedButton->OnClick = [this](TObject*) { ColumnChooserDialog->Execute(0); };
  auto* title = MakeControl<TLabel>(this, header, QStringLiteral("ChartDataGridLabel"), 30, 6, 200, 13);
  title->SetCaption(QStringLiteral("Chart Data Grid"));
  ChartDataGrid = MakeControl<TOVChartDBGrid>(this, SeriesDataAppletTool, QStringLiteral("ChartDataGrid"));
  ChartDataGrid->SetAlign(alClient);
  ChartDataGrid->SetReadOnly(true);
  auto* sorter = new TOVMemoryDatasetSorter(this);
  sorter->SetName(QStringLiteral("ChartDataSorter"));
  ChartDataGrid->SetSortHandler(sorter);
  // The columns are fixed here from kGridColumns while no dataset is connected yet. Their captions
  // and alignment follow in AfterConstruction, once the fields exist.
  ChartDataGrid->Columns().Clear();
  ChartDataGrid->Columns().SetState(csCustomized);
  for (const char* name : kGridColumns) {
    TColumn* column = ChartDataGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(name));
    column->SetWidth(80);
    column->SetVisible(true);
  }
  ColumnChooserDialog = new TOVColumnChooserDialog(this);
  ColumnChooserDialog->SetName(QStringLiteral("ColumnChooserDialog"));
  inventory_applets::SetUpColumnChooser(*ColumnChooserDialog, ChartDataGrid, {"Graph Data"});
  MetricsAppletTool = tool("MetricsAppletTool", alRight, 146, true);
  int top = 4;
  for (int g = 0; g < 3; ++g) {
    // A box is 150 high and the next one starts 154 lower, giving tops of 4, 158 and 312. Inside,
    // the steps are 44, so the edits sit at 34, 78 and 122, and the last ends at 142, within the
    // box.
    auto* box = MakeControl<TGroupBox>(this, MetricsAppletTool, QString(), 4, top, 136, 150);
    box->SetCaption(QString::fromLatin1(g == 0 ? "Revenues" : g == 1 ? "Expenses" : "Balance"));
    for (int k = 0; k < 3; ++k) {
      const QString name = QString::fromLatin1(kMetricKinds[k]) + QString::fromLatin1(kMetricGroups[g]);
      auto* label = MakeControl<TLabel>(this, box, name + QStringLiteral("Label"), 6, 18 + 44 * k, 120, 16);
      label->SetCaption(QString::fromLatin1(kMetricKinds[k]) + u':');
      TEdit* edit = MakeControl<TEdit>(this, box, name + QStringLiteral("Edit"), 6, 34 + 44 * k, 124, 20);
      edit->SetReadOnly(true);
      MetricEdits[g][k] = edit;
    }
    top += 154;
  }

  PageControl = MakeControl<TPageControl>(this, this, QStringLiteral("PageControl"));
  PageControl->SetAlign(alClient);
  RequestTabSheet = new TTabSheet(this);
  RequestTabSheet->SetName(QStringLiteral("RequestTabSheet"));
  RequestTabSheet->SetPageControl(PageControl);
  // Both tabs are hidden, so the user changes page through ShowPage, which also starts an
  // outstanding request and keeps the actions in step.
  RequestTabSheet->SetTabVisible(false);
  GraphTabSheet = new TTabSheet(this);
  GraphTabSheet->SetName(QStringLiteral("GraphTabSheet"));
  GraphTabSheet->SetPageControl(PageControl);
  GraphTabSheet->SetTabVisible(false);
  auto* applyPanel = MakeControl<TPanel>(this, RequestTabSheet, QStringLiteral("ApplyPanel"));
  applyPanel->SetAlign(alBottom);
  applyPanel->SetHeight(34);
  applyPanel->SetBevelOuter(bvNone);
  ApplyButton = MakeControl<TButton>(this, applyPanel, QStringLiteral("ApplyButton"), 6, 4, 75, 25);
  ApplyButton->SetCaption(QStringLiteral("Update"));
  ApplyButton->SetEnabled(false);
  // The button goes through the page switch: ShowPage(true) sees UpdateEnabled and runs the
  // request before it brings up the graph.
  ApplyButton->OnClick = [this](TObject*) { ShowPage(true); };
  DragDropListView = MakeControl<TOVDragDropListView>(this, RequestTabSheet, QStringLiteral("DragDropListView"));
  DragDropListView->SetAlign(alClient);
  DragDropListView->setHeaderLabels({QStringLiteral("Codes"), QStringLiteral("Types")});
  LegendAppletTool = MakeControl<TOVAppletTool>(this, GraphTabSheet, QStringLiteral("LegendAppletTool"));
  LegendAppletTool->SetAlign(alBottom);
  LegendAppletTool->SetHeight(30);
  LegendAppletTool->SetCaption(QString());
  ChartLegend = MakeControl<TOVChartLegend>(this, LegendAppletTool, QStringLiteral("ChartLegend"));
  ChartLegend->SetAlign(alClient);
  Chart = MakeControl<TOVChart>(this, GraphTabSheet, QStringLiteral("Chart"));
  Chart->SetAlign(alClient);
  Chart->SetView3D(false);
  Chart->Legend().Visible = false;
  Chart->Title().Visible = false;
  Chart->Gradient().Visible = true;
  Chart->RightAxis()->SetGridVisible(false);
  Chart->TopAxis()->SetVisible(false);
  Chart->DataMarker().Visible = true;
  ChartLegend->SetChart(Chart);
  // Drops of sites and site groups on the list and on the chart.
  auto dragOver = [this](TObject* source, bool& accept) {
    // Refusal is the starting answer, and an exception while reading the dragged object also ends
    // in refusal. The cast comes first so that sources which are no TOVDragObject are never asked
    // for master data.
    accept = false;
    try {
      accept = dynamic_cast<TOVDragObject*>(source) && AcceptsDrag(DraggedMasterData(source).get());
    } catch (const std::exception&) {
      accept = false;
    }
  };
  auto drop = [this](TObject* source) {
    try {
      DropMasterData(DraggedMasterData(source).get());
    } catch (const std::exception&) {
    }
  };
  Chart->OnDragOver = [dragOver](TObject*, TObject* source, int, int, TDragState, bool& accept) { dragOver(source, accept); };
  Chart->OnDragDrop = [drop](TObject*, TObject* source, int, int) { drop(source); };
  // Copies the chart's handlers, so they must already be assigned. List and chart then accept the
  // same objects and add them to the same list.
  DragDropListView->OnDragOver = Chart->OnDragOver;
  DragDropListView->OnDragDrop = Chart->OnDragDrop;
  Chart->OnGetHintControl = [this](TOVChart*, TWinControl*& control, TChartSeries* series, int index) {
    control = HintControl(series, index);
  };
  // Removing all series from the chart's own menu goes to ClearResults, which also empties the
  // site list. Otherwise the next request would bring the removed data back.
  Chart->EnabledMenu().RemoveAll = true;
  Chart->OnRemoveAllSeries = [this](TOVChart*) { ClearResults(); };
  // The data source has no dataset until AfterConstruction connects the data module's table. Grid
  // and chart view share this one source.
  DataSource = MakeComponent<TDataSource>(*this, QStringLiteral("DataSource"));
  ChartDataGrid->SetDataSource(DataSource);
}

// Must run after the data module is connected to DataSource and before anything that touches
// ChartView, such as ApplySeriesColors and LoadClassContext. The series are sums of one field over
// "startDate": two bar series on the left axis and the running balance as a line on the right, so
// that its scale does not flatten the bars.
void TApplet::CreateChartView() {
  ChartView = MakeComponent<TOVChartView>(*this, QStringLiteral("ChartView"));
  ChartView->SetChart(Chart);
  ChartView->SetSeriesDataDatasource(DataSource);
  ChartView->SetUseHorizon(true);
  ChartView->SetAutomaticHorizon(true);
  ChartView->SetGroupMode(ovgrOneDay);
  ChartView->UpdateOnSelection = true;
  ChartView->CalcMetricsWithSelection = true;
  ChartView->EnableMetrics = true;
  const struct {
    const char* name;
    TOVSeriesClass seriesClass;
    const char* y;
    int32_t title;
    TVertAxis axis;
  } series[] = {{"revenues", ovscBar, "incomingCash", SRevenues, aLeftAxis},
                {"expenses", ovscBar, "outgoingCash", SExpenses, aLeftAxis},
                {"cumul", ovscLine, "cumul", SCumulativeBalance, aRightAxis}};
  for (const auto& s : series) {
    TOVSeriesDefinition* definition = ChartView->SeriesDefinitions()->Add();
    // The internal name is what ApplySeriesColors searches for, while the title set below is what
    // HintControl compares to tell revenues from expenses. Changing either needs the matching
    // change there.
    definition->SetName(QString::fromLatin1(s.name));
    definition->SetSeriesClass(s.seriesClass);
    definition->SeriesMode = ovsmFunction;
    definition->FunctionType = ovsctSum;
    definition->XField = QStringLiteral("startDate");
    definition->YField = QString::fromLatin1(s.y);
    definition->GetTitleMethod = ovnmHardCoded;
    definition->Title = Message(s.title);
    definition->VerticalAxis = s.axis;
    definition->CanSelect = true;
  }
  // Must stay in the order of kMetricKinds, because index k picks both the function and the name:
  // k = 1 pairs ovmfAverage with "Average".
  const TOVMetricFunction functions[] = {ovmfMin, ovmfAverage, ovmfMax};
  for (int g = 0; g < 3; ++g)
    for (int k = 0; k < 3; ++k) {
      TOVMetric* metric = ChartView->Metrics()->Add();
      metric->Name = metric->Caption = QString::fromLatin1(kMetricKinds[k]) + QString::fromLatin1(kMetricGroups[g]);
      metric->MetricFunction = functions[k];
      metric->DataField = QString::fromLatin1(kMetricFields[g]);
      metric->MetricScope = ovmsSingle;
    }
  ChartView->OnMetricUpdated = [this](TOVChartView*) { RefreshMetrics(); };
  ChartView->OnStartCalculation = [this](TOVChartView*, TOVViewCalculations calculations) {
    // Each start is balanced by EndBusy in OnEndCalculation. The progress bar is taken just for
    // series calculations and just once, with ProgressCaptured recording that there is a cookie to
    // report on and to release.
    StartBusy();
    if (calculations.Contains(ovvcSeries) && !ProgressCaptured) {
      CaptureProgressBar(ProgressCookie, false);
      ProgressCaptured = true;
    }
  };
  ChartView->OnCalculationProgress = [this](TOVChartView*, const QString& caption, int percent, TOVViewCalculations) {
    if (ProgressCaptured) SetProgress(ProgressCookie, percent, caption);
  };
  ChartView->OnEndCalculation = [this](TOVChartView*, TOVViewCalculations) {
    if (ProgressCaptured) {
      // The flag drops before the bar is released, so a progress event arriving during the release
      // no longer uses the cookie.
      ProgressCaptured = false;
      ReleaseProgressBar(ProgressCookie);
      ProgressCookie = 0;
    }
    EndBusy();
  };
}

// ---- actions and menus

void TApplet::CreateActions() {
  ActionList = new TActionList(this);
  ActionList->SetName(QStringLiteral("ActionList"));
  // The component name made here also serves as the key for the action's proxy, which is found by
  // name later. The handler keeps its own copy of the function, as the parameter is gone when the
  // action runs.
  auto action = [this](const char* name, const char* caption, const char* hint, std::function<void()> run) {
    auto* made = new TAction(this);
    made->SetName(QString::fromLatin1(name));
    made->SetActionList(ActionList);
    made->SetCaption(QString::fromLatin1(caption));
    made->SetHint(QString::fromLatin1(hint));
    made->OnExecute = [run](TObject*) { run(); };
    return made;
  };
  // One action per group mode, with the loop index cast to the mode. Mode 1 becomes "WeekAction"
  // with the hint "Group By Week" and calls SetGroupMode(TOVGroupMode(1)).
  for (int mode = 0; mode < 4; ++mode)
    GroupActions[mode] = action((QByteArray(kGroupNames[mode]) + "Action").constData(), kGroupNames[mode],
                                (QByteArray("Group By ") + kGroupNames[mode]).constData(),
                                [this, mode] { SetGroupMode(TOVGroupMode(mode)); });
  RequestInfoAction = action("RequestInfoAction", "Request Info", "View Request Information", [this] { ShowPage(false); });
  GraphAction = action("GraphAction", "Graph", "View Graph", [this] { ShowPage(true); });
  // Passing the current hidden state as the wanted visibility makes this a toggle: a hidden panel
  // is shown and a shown one hidden. The three panel actions below work alike.
  ShowDataGridAction = action("ShowDataGridAction", "Show/Hide Data Grid", "Show/Hide Data Grid",
                              [this] { ShowPanel(SeriesDataAppletTool, SeriesDataAppletTool->isHidden()); });
  ShowMetricsAction = action("ShowMetricsAction", "Show/Hide Metric Panel", "Show/Hide Metric Panel",
                             [this] { ShowPanel(MetricsAppletTool, MetricsAppletTool->isHidden()); });
  ShowLegendAction = action("ShowLegendAction", "Show/Hide Legend", "Show/Hide Legend",
                            [this] { ShowPanel(LegendAppletTool, LegendAppletTool->isHidden()); });
  ShowSelectorAction = action("ShowSelectorAction", "Show/Hide Site Selector", "Show/Hide Site Selector",
                              [this] { ShowPanel(PickerAppletTool, PickerAppletTool->isHidden()); });
  OptionsAction = action("OptionsAction", "Options...", "View Options", [this] { ShowOptionsDialog(); });
  ClearListAction = action("ClearListAction", "Clear List", "Clear All Items in the List", [this] { RemoveAll(); });
  GroupByAction = action("GroupByAction", "Group By", "Group By", [this] { NextGroupMode(); });
  // The toolbar buttons' proxies, made with the form so that the applet gives them its button manager.
  for (int i = 0; i < ActionList->ActionCount(); ++i) {
    TAction* bound = ActionList->Actions(i);
    // Clearing the list is offered in the list's popup menu and has no toolbar button, so it gets
    // no proxy.
    if (bound == ClearListAction) continue;
    auto* proxy = new TOVControlProxy(this);
    proxy->SetName(bound->Name() + QStringLiteral("Proxy"));
    proxy->Set_action(bound);
  }
}

// Ties a toolbar button to an action through the proxy that CreateActions named after it:
// "GraphAction" leads to "GraphActionProxy". The action must therefore be one that has a proxy,
// which rules out ClearListAction.
void TApplet::BindButton(TAction* action, int32_t cookie) {
  static_cast<TOVControlProxy*>(FindComponent(action->Name() + QStringLiteral("Proxy")))->Set_CtrlCookie(cookie);
}

// A menu item does not follow its action by itself. The pair is remembered in m_actionItems, and
// UpdateActions copies the checked and enabled states across.
TMenuItem* TApplet::ActionItem(TMenuItem* parent, TAction* action, bool radio) {
  auto* item = new TMenuItem(this);
  item->SetCaption(action->Caption());
  item->SetHint(action->Hint());
  item->SetRadioItem(radio);
  item->OnClick = [action](TObject*) { action->Execute(); };
  parent->Add(item);
  m_actionItems.emplace_back(item, action);
  return item;
}

void TApplet::CreateMenus() {
  auto popup = [this](const char* name) {
    auto* menu = new TPopupMenu(this);
    menu->SetName(QString::fromLatin1(name));
    return menu;
  };
  auto submenu = [this](TMenuItem* parent, const char* caption) {
    auto* item = new TMenuItem(this);
    item->SetCaption(QString::fromLatin1(caption));
    parent->Add(item);
    return item;
  };
  auto views = [this, &submenu](TMenuItem* parent) {
    TMenuItem* view = submenu(parent, "View");
    ActionItem(view, RequestInfoAction, true);
    ActionItem(view, GraphAction, true);
  };
  ChartPopup = popup("ChartPopup");
  views(ChartPopup->Items());
  TMenuItem* groupBy = submenu(ChartPopup->Items(), "Group By");
  for (TAction* action : GroupActions) ActionItem(groupBy, action, true);
  ChartPopup->OnPopup = [this](TObject*) { ChartPopupPopup(); };
  Chart->SetPopupMenu(ChartPopup);

  ListPopup = popup("ListPopup");
  views(ListPopup->Items());
  // This item has no action behind it, since it depends on the selection in the list.
  // ListPopupPopup sets its state each time the menu opens.
  ListRemoveItem = submenu(ListPopup->Items(), "Remove");
  ListRemoveItem->OnClick = [this](TObject*) { RemoveSelected(); };
  // Changes the caption of the item alone; the action stays "Clear List". The new text lasts
  // because UpdateActions copies no captions.
  ActionItem(ListPopup->Items(), ClearListAction, false)->SetCaption(QStringLiteral("Remove All"));
  ListPopup->OnPopup = [this](TObject*) { ListPopupPopup(); };
  DragDropListView->SetPopupMenu(ListPopup);

  GridPopup = popup("GridPopup");
  ColumnSelectorItem = submenu(GridPopup->Items(), "Column Selector...");
  ColumnSelectorItem->SetHint(QStringLiteral("Show Column Selector For Chart Data Grid"));
  ColumnSelectorItem->OnClick = [this](TObject*) { ColumnChooserDialog->Execute(0); };
  GridPopup->OnPopup = [this](TObject*) { GridPopupPopup(); };
  ChartDataGrid->SetPopupMenu(GridPopup);
}

// The contained forms are resized after the change, since showing or hiding a docked tool alters
// the room they have.
void TApplet::ShowPanel(TOVAppletTool* tool, bool visible) {
  tool->SetVisible(visible);
  ResizeAllContainedForms();
  UpdateActions();
}

// Brings actions, group button and menu items into line with the form's state, and is called after
// each change of that state. It does nothing while closing or before the action list exists.
void TApplet::UpdateActions() {
  if (m_closing || !ActionList) return;
  for (int mode = 0; mode < 4; ++mode) GroupActions[mode]->SetChecked(GroupMode == mode);
  // Both tests are needed: the button must have been created, and the mode must lie within the
  // four entries of kGroupBitmaps.
  if (GroupButton >= 0 && GroupMode <= ovgrOneYear)
    SetToolbarButtonBitmap(GroupButton, QString::fromLatin1(kGroupBitmaps[GroupMode]));
  ShowDataGridAction->SetChecked(!SeriesDataAppletTool->isHidden());
  ShowMetricsAction->SetChecked(!MetricsAppletTool->isHidden());
  ShowLegendAction->SetChecked(!LegendAppletTool->isHidden());
  ShowSelectorAction->SetChecked(!PickerAppletTool->isHidden());
  RequestInfoAction->SetChecked(!GraphShown);
  GraphAction->SetChecked(GraphShown);
  ClearListAction->SetEnabled(DragDropListView->ItemCount() > 0);
  // Runs last because it copies the states set above; earlier it would hand the menus the previous
  // ones.
  for (const auto& [item, action] : m_actionItems) {
    item->SetChecked(action->Checked());
    item->SetEnabled(action->Enabled());
  }
}

void TApplet::ChartPopupPopup() {
  UpdateActions();
  // The chart's standard items are taken out and put in again at each opening, so they match the
  // chart as it is now and do not pile up.
  Chart->RemoveDefaultMenu();
  Chart->FillDefaultMenuItems();
}

void TApplet::ListPopupPopup() {
  UpdateActions();
  ListRemoveItem->SetEnabled(DragDropListView->CountSelection() > 0);
}

void TApplet::GridPopupPopup() {
  ChartDataGrid->RemoveDefaultMenuItems(GridPopup);
  ChartDataGrid->FillDefaultMenuItems(true);
}

// Writes one trace line made of class name, method and text, such as "Create : Enter" after the
// class name and a dot. Without a trace service it does nothing.
void TApplet::TraceLine(const char* method, const char* what) {
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, ClassName() + u'.' + QLatin1StringView(method) + QLatin1StringView(what));
}

void TApplet::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TraceLine("Create", " : Enter");
  Constructing = true;
  // Resets the flag on the way out, even when an exception leaves the method. Until then ShowPage
  // and SetGroupMode carry out their work although the value may already be current.
  auto constructed = qScopeGuard([this] { Constructing = false; });
  DataModule = TDataModule::Create<TOVProfitabilityDatamodule>(this);
  // The data module knows nothing of this form and reaches it through these callbacks. They are
  // set before any request can start, so the first load already finds them.
  DataModule->OnBeforeServiceStart = [this] { BeforeServiceStart(); };
  DataModule->OnServiceDone = [this] { ServiceDone(); };
  DataModule->OnIsDBServiceRunning = [this](IOVDBService* s) { return IsDBServiceRunning(s); };
  DataModule->OnStartDBService = [this](IOVDBService* s, int32_t job, const TOVDBServiceCallback& done) {
    StartDBService(s, job, done);
  };
  DataModule->OnCaptureProgressBar = [this](int32_t& cookie) { CaptureProgressBar(cookie, false); };
  DataModule->OnSetProgress = [this](int32_t cookie, int32_t percent, const QString& text) {
    SetProgress(cookie, percent, text);
  };
  DataModule->OnReleaseProgressBar = [this](int32_t cookie) { ReleaseProgressBar(cookie); };
  DataSource->SetDataSet(DataModule->DataDataset);
  for (int i = 0; i < ChartDataGrid->Columns().Count(); ++i) {
    TColumn* column = ChartDataGrid->Columns().Items(i);
    // A column whose field is missing from the dataset keeps its own caption. Numeric amounts are
    // aligned right together with their titles.
    if (TField* field = DataModule->DataDataset->FindField(column->FieldName())) {
      column->Title().SetCaption(field->DisplayLabel());
      if (field->DataType() == ftFloat) column->Title().SetAlignment(taRightJustify);
    }
  }
  CreateChartView();
  CreateToolbar();

  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  // The site picker is optional. If the verb is unavailable, yields nothing or returns an object
  // of another kind, SiteSelector stays null and the rest of the construction goes on.
  if (browser && browser->IsVerbAvailable(SitePickerVerbGUID, GetDocumentForm().get())) {
    const OleVariant made = browser->ExecuteVerb(SitePickerVerbGUID, container.get());
    ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
    SiteSelector = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
    if (SiteSelector) {
      for (int32_t view : {2, 1}) SiteSelector->RemoveViewByNumber(view);
      SiteSelector->Set_MultiSelect(OleTrue);
      SiteSelector->Set_DragEnabled(OleTrue);
    }
  }
  // The verb is executed first and the interface is then asked of the form controller.
  // HorizonOptions may be null after this, which is why its users test it; the same holds for
  // ColorOptions below.
  if (browser) browser->ExecuteVerb(HorizonServiceVerbGUID, container.get());
  HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
  if (browser) browser->ExecuteVerb(ColorServiceVerbGUID, container.get());
  ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  if (ColorOptions) {
    // Defaults are registered before the registry is read, so that the names are known when the
    // user's stored colours are loaded. ApplySeriesColors comes after both and picks up the
    // result.
    for (const TOVProfitabilityColor& color : ProfitabilityColors())
      ColorOptions->RegisterColor(QString::fromLatin1(color.name), Message(color.caption), int32_t(color.color), false, 0);
    if (ComPtr<IOVOptions> options = ColorOptions.Query<IOVOptions>()) options->LoadFromRegistry();
  }
  ApplySeriesColors();
  Options = std::make_unique<TOVProfitabilityOptions>();
  ShowPage(true);
  // Needs the data module, the chart view and HorizonOptions in place: it restores the user's
  // settings and ends by reading the horizon that the first request will use.
  LoadClassContext();
  SetReadOnlyApplet(true);
  HintForm = new TOVHintPieChartForm(this);
  HintForm->setFont(font());
  Chart->LeftAxis()->SetAxisValuesFormat(GetCurrencyAxisFormat());
  Chart->RightAxis()->SetAxisValuesFormat(GetCurrencyAxisFormat());
  // Passes the early return in SetGroupMode because Constructing is still on, so the chart view
  // and the buttons receive the mode even if GroupMode already holds it.
  SetGroupMode(ovgrOneDay);
  RefreshMetrics();
  UpdateActions();
  TraceLine("Create", " : Exit");
}

void TApplet::CreateToolbar() {
  // Makes a button in a group of its own, binds it to the action and returns the cookie. Request
  // and graph buttons share one group instead, as they are alternatives.
  auto toggle = [this](TAction* action, const char* bitmap) {
    StartToolbarButtonGroup(true);
    const int32_t cookie = AddToolbarButton(OleVariant(QString::fromLatin1(bitmap)), action->Hint(), 3);
    EndToolbarButtonGroup();
    SetToolbarButton(cookie, true, true, false);
    BindButton(action, cookie);
    return cookie;
  };
  SelectorButton = toggle(ShowSelectorAction, "COVBMP_CMN_TREE_VIEW");
  LegendButton = toggle(ShowLegendAction, "COVBMP_CMN_LEGEND");
  MetricsButton = toggle(ShowMetricsAction, "COVBMP_CMN_METRICS");
  SeriesDataButton = toggle(ShowDataGridAction, "COVBMP_CMN_SERIES_DATA");
  StartToolbarButtonGroup(false);
  RequestButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_PRF_REQUEST_INFO")), RequestInfoAction->Hint(), 4);
  GraphButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_PRF_GRAPH")), GraphAction->Hint(), 4);
  EndToolbarButtonGroup();
  BindButton(RequestInfoAction, RequestButton);
  BindButton(GraphAction, GraphButton);
  // Grouping has two buttons: this one steps to the next mode and shows the bitmap of the current
  // one, while the second opens a menu with one entry per mode.
  GroupButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_GROUP_DAY")), GroupByAction->Hint(), 5);
  BindButton(GroupByAction, GroupButton);
  GroupMenuButton = AddToolbarButton(OleVariant(), GroupByAction->Hint(), 5);
  StartToolbarButtonGroup(false);
  for (int mode = 0; mode < 4; ++mode) {
    TAction* action = GroupActions[mode];
    GroupEntries[mode] = AddToolbarButtonMenu(GroupMenuButton, action->Caption(), action->Hint(), QString(), false);
    BindButton(action, GroupEntries[mode]);
  }
  EndToolbarButtonGroup();
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), OptionsAction->Hint(), 6);
  BindButton(OptionsAction, OptionsButton);
  LoadSpeedButtonGlyph(ColumnSpeedButton, QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR"));
  const int32_t glyph = LoadBitmap(QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR"));
  // A zero result from LoadBitmap means there is no image to look up, and the menu item is then
  // left without one.
  if (const QImage* image = glyph ? THandleTable::Global().FindAs<QImage>(uint32_t(glyph), HandleKindBitmap) : nullptr)
    ColumnSelectorItem->SetBitmap(*image);
}

void TApplet::BeforeClose() {
  // Comes first, so that a service finishing during the shutdown only ends the busy state. The
  // view is then stopped and the dataset detached before the base class closes the form.
  m_closing = true;
  if (ChartView) ChartView->SetActive(false);
  DataSource->SetDataSet(nullptr);
  TOVDataAppletForm::BeforeClose();
}

// Returns an empty string when the language service is unavailable.
QString TApplet::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

void TApplet::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOSite", "BOSiteGroup"}) list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TApplet::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("Cash Flow Metrics"), false);
}

void TApplet::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << HorizonServiceVerbGUID << HorizonOptionsPageVerbGUID << ColorServiceVerbGUID << ColorOptionsPageVerbGUID
       << SitePickerVerbGUID;
}

void TApplet::RequiredFields(TOVRequiredFieldsList& list) {
  TOVDataAppletForm::RequiredFields(list);
  for (const char* field : {"standardCost", "salesPrice"})
    list.Add(OleVariant(QStringLiteral("BOWarehouseItem")), QString::fromLatin1(field), false);
}

TWinControl* TApplet::GetContainedFormWinControlByGUID(const QString& guid) {
  TraceLine("GetContainedFormWinControlByGUID", " : Enter");
  // The picker's form is placed in PickerHostPanel, so this must answer correctly before
  // AfterConstruction executes the picker's verb. Other ids are left to the base class.
  TWinControl* found =
      guid == SitePickerVerbGUID ? PickerHostPanel : TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
  TraceLine("GetContainedFormWinControlByGUID", " : Exit");
  return found;
}

// ---- the request

bool TApplet::AcceptsDrag(IOVMasterData* dragged) {
  if (!dragged) return false;
  int32_t count = 0;
  dragged->Get_Count(count);
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    dragged->Get_Key(i, key);
    // One site or site group is enough to accept the whole drag. Entries of other kinds are passed
    // over later by DropMasterData.
    if (key == QLatin1String("BOSite.Id") || key == QLatin1String("BOSiteGroup.Id")) return true;
  }
  return false;
}

int TApplet::DropMasterData(IOVMasterData* dragged) {
  if (!AcceptsDrag(dragged)) return 0;
  int added = 0;
  int32_t count = 0;
  dragged->Get_Count(count);
  const struct {
    const char* key;
    int32_t cls;
    int32_t type;
    int32_t image;
  } kinds[] = {{"BOSite.Id", kSiteClass, SSite, kSiteImage}, {"BOSiteGroup.Id", kSiteGroupClass, SSiteGroup, kSiteGroupImage}};
  // The outer loop runs over the kinds, so sites are added before groups whatever their order in
  // the drag. Dragging group 5, site 7 and site 9 adds 7, 9 and then 5.
  for (const auto& kind : kinds)
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      dragged->Get_Key(i, key);
      if (key != QLatin1String(kind.key)) continue;
      dragged->Get_Value(i, value);
      if (value.IsNull() || value.IsEmpty()) continue;
      const int32_t id = value.ToInteger();
      // The key alone does not decide; the id must also belong to the expected class. Entries with
      // an empty value, of the wrong class or not taken by the list are skipped and left out of
      // the returned count.
      if (!IDIsClass(id, kind.cls)) continue;
      const QString code = DataModule->SiteCode(QString::fromLatin1(kind.key), id);
      if (!DragDropListView->AddDragInfo(kind.image, id, code, Message(kind.type))) continue;
      ++added;
      SetUpdateEnabled(true);
    }
  UpdateActions();
  // With the graph in view the new sites are loaded at once. On the request page several drops can
  // be collected first, and the load waits for the Update button or the switch to the graph.
  if (added && GraphShown) RunRequest();
  return added;
}

void TApplet::SetUpdateEnabled(bool value) {
  // True means that the list has changed since the last request. ShowPage reads it to decide
  // whether going to the graph needs a new load, and the Update button follows it.
  UpdateEnabled = value;
  ApplyButton->SetEnabled(value);
  UpdateActions();
}

void TApplet::RunRequest() {
  // An empty list has nothing to ask for, so the old results are cleared instead of the service
  // being started.
  if (DragDropListView->ItemCount() == 0) {
    ClearResults();
    return;
  }
  QList<int32_t> ids;
  // Negative ids are sent as 0, the value StartService takes for an entry that is no site or
  // group. Ids -1 and 12 go out as 0 and 12.
  for (int i = 0; i < DragDropListView->ItemCount(); ++i) ids << std::max(0, DragDropListView->GetId(i));
  DataModule->StartService(ids, HorizonStart, HorizonEnd);
  SetUpdateEnabled(false);
}

void TApplet::ClearResults() {
  DataModule->ClearData();
  // An inactive view has nothing drawn to refresh. The metric boxes are rewritten in either case
  // so that no old figures remain.
  if (ChartView->Active()) ChartView->RefreshView();
  RefreshMetrics();
  DragDropListView->ClearDragInfo();
  SetUpdateEnabled(false);
}

void TApplet::RemoveSelected() {
  // Marks the list as changed and leaves the chart alone until the next request. RemoveAll works
  // the same way: the later request finds an empty list and clears the results.
  if (DragDropListView->DeleteSelection()) SetUpdateEnabled(true);
}

void TApplet::RemoveAll() {
  DragDropListView->ClearDragInfo();
  SetUpdateEnabled(true);
}

// ---- service events

void TApplet::BeforeServiceStart() {
  TraceLine("BeforeServiceStart", " : Enter");
  // Balanced by the EndBusy in ServiceDone, so the two callbacks have to come in pairs.
  StartBusy();
  // With no series drawn yet, ServiceDone may pick a group mode to suit the horizon. On later
  // loads the mode in use is kept.
  AutoGroupMode = Chart->SeriesCount() == 0;
  TraceLine("BeforeServiceStart", " : Exit");
}

void TApplet::ServiceDone() {
  // Ends the busy state on each way out, including the early return while closing.
  const auto ended = qScopeGuard([this] { EndBusy(); });
  if (m_closing) return;
  if (AutoGroupMode) {
    AutoGroupMode = false;
    SetGroupMode(BestGroupMode(HorizonStart, HorizonEnd));
  }
  // Must follow the automatic choice so that a mode saved by TransactionRefreshed wins. If month
  // was saved and the automatic choice is week, the chart ends up grouped by month.
  if (PendingGroupModeSet) {
    PendingGroupModeSet = false;
    SetGroupMode(PendingGroupMode);
  }
  // The view is inactive before the first result and after a change of horizon. Activating it
  // draws the new rows, while an active view has to be told to refresh.
  if (ChartView->Active())
    ChartView->RefreshView();
  else
    ChartView->SetActive(true);
  RefreshMetrics();
}

void TApplet::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  // The grouping is saved before the reload and restored in ServiceDone, so a refresh does not
  // change how the user sees the data.
  PendingGroupMode = GroupMode;
  PendingGroupModeSet = true;
  RunRequest();
}

void TApplet::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!master) return;
  int32_t count = 0;
  master->Get_Count(count);
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    master->Get_Key(i, key);
    // The first "SelectedView" entry is taken and the rest ignored. Without one the old value
    // stays, and SaveClassContext stores it for the user.
    if (key != QLatin1String("SelectedView")) continue;
    OleVariant value;
    master->Get_Value(i, value);
    SelectedView = value.ToInteger();
    return;
  }
}

// ---- pages, groups and options

void TApplet::ShowPage(bool graph) {
  // Asking for the page already shown does nothing, except during construction or when no page is
  // active yet.
  if (graph == GraphShown && !Constructing && PageControl->ActivePage()) return;
  GraphShown = graph;
  // Going to the graph loads a changed list. GraphShown is already updated here, so the action
  // states refreshed during the request show the new page.
  if (graph && UpdateEnabled) RunRequest();
  PageControl->SetActivePage(graph ? GraphTabSheet : RequestTabSheet);
  UpdateActions();
}

void TApplet::SetGroupMode(TOVGroupMode mode) {
  if (mode == GroupMode && !Constructing) return;
  GroupMode = mode;
  // The chart view buckets the data by it when it draws.
  ChartView->SetGroupMode(mode);
  UpdateActions();
}

// Steps through day, week, month and year and then starts again at day.
void TApplet::NextGroupMode() { SetGroupMode(GroupMode >= ovgrOneYear ? ovgrOneDay : TOVGroupMode(GroupMode + 1)); }

void TApplet::ReadHorizon() {
  if (!HorizonOptions) return;
  HorizonStart = HorizonOptions->Get_StartDate();
  HorizonEnd = HorizonOptions->Get_EndDate();
  ChartView->SetHorizonStartDate(HorizonStart);
  // The service is given HorizonEnd itself, while the chart's range stops one day earlier. A
  // horizon from 1 March to 1 April is thus drawn up to 31 March.
  ChartView->SetHorizonEndDate(HorizonEnd - 1);
}

void TApplet::ApplySeriesColors() {
  if (!ColorOptions) return;
  const std::pair<const char*, const char*> colors[] = {
      {"revenues", "COVRevenuesColor"}, {"expenses", "COVExpensesColor"}, {"cumul", "COVCumulativeBalanceColor"}};
  for (const auto& [series, name] : colors) {
    // Gray is the colour used when the lookup leaves the variable as it is.
    TColor color = clGray;
    ColorOptions->Get_ColorByName(QString::fromLatin1(name), color);
    if (TOVSeriesDefinition* definition = ChartView->SeriesDefByName(QString::fromLatin1(series)))
      definition->SetColor(color);
  }
}

void TApplet::ShowOptionsDialog() {
  // The dialog starts from the chart's current setting, which may have changed since the options
  // were last used. It works on Options through Callback, and UserPreferencesChange then applies
  // the values if the dialog was accepted.
  Options->AutomaticHorizon = ChartView->AutomaticHorizon();
  auto* dialog = TOVForm::Create<TOVProfitabilityOptionsForm>(
      TOVContainedFormArgs{Message(SProfitabilityOptions), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  dialog->Callback = Options.get();
  dialog->UpdateFormFromCallback();
  dialog->ShowModal();
  dialog->ContainedInterface()->Close();
  UserPreferencesChange();
}

void TApplet::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!Options || !Options->Accepted) return;
  // The acceptance is used up here, so a later call that does not come from an accepted dialog
  // changes nothing.
  Options->Accepted = false;
  ChartView->SetAutomaticHorizon(Options->AutomaticHorizon);
  ApplySeriesColors();
  if (HorizonOptions && HorizonOptions->Get_HasChanged()) {
    // The view is switched off before the new dates are set, so old rows are not drawn against the
    // new horizon. ServiceDone switches it on again when the rows arrive; with an empty site list
    // it stays off.
    ChartView->SetActive(false);
    ReadHorizon();
    RunRequest();
  }
}

void TApplet::RefreshMetrics() {
  for (int g = 0; g < 3; ++g)
    for (int k = 0; k < 3; ++k) {
      TOVMetric* metric =
          ChartView->GetMetricByName(QString::fromLatin1(kMetricKinds[k]) + QString::fromLatin1(kMetricGroups[g]));
      // A metric that is not found shows as zero. The "%m" format writes the value as a currency
      // amount.
      const double value = metric ? metric->GetValue() : 0.0;
      MetricEdits[g][k]->SetText(Format(QStringLiteral("%m"), {value}));
    }
}

// ---- the pie-chart hint

TWinControl* TApplet::HintControl(TChartSeries* series, int pointIndex) {
  // Returning null means no hint. That is the answer for a missing point, for the balance line and
  // for bars that are not above zero, since a pie needs positive parts.
  if (!series || pointIndex < 0) return nullptr;
  const bool revenues = series->Title() == Message(SRevenues);
  const bool expenses = series->Title() == Message(SExpenses);
  if (!revenues && !expenses) return nullptr;
  const double value = series->YValues().Value(pointIndex);
  if (!(value > 0)) return nullptr;
  HintDate = series->XValues().Value(pointIndex);
  HintForm->PieSeries->Clear();
  HintForm->SetTitle(Format(QStringLiteral("%s: %m"), {series->Title(), value}));
  HintForm->SetSubTitle(
      Format(QStringLiteral("%s: %s"), {GetGroupName(GroupMode), FormatDateTime(GetGroupDateFormat(GroupMode), HintDate)}));
  // The search below moves the cursor of the dataset that the grid also shows. The position is
  // saved first and the guard puts it back on every way out.
  DataModule->SavePosition();
  const auto restored = qScopeGuard([this] { DataModule->RestorePosition(); });
  TDataSet& rows = *DataModule->DataDataset;
  for (rows.First(); !rows.Eof(); rows.Next())
    if (std::trunc(rows.FieldByName(QStringLiteral("startDate"))->AsDateTime()) == std::trunc(HintDate)) break;
  if (!rows.Eof())
    for (const TSlice& slice : revenues ? kRevenueSlices : kExpenseSlices) {
      const double part = rows.FieldByName(QString::fromLatin1(slice.field))->AsFloat();
      // Parts that are zero or negative cannot be drawn as slices and are left out.
      if (!(part > 0)) continue;
      TColor color = clGray;
      if (ColorOptions) ColorOptions->Get_ColorByName(QString::fromLatin1(slice.color), color);
      HintForm->PieSeries->Add(part, Message(slice.caption), color);
    }
  HintForm->PrepareHint();
  return HintForm;
}

// ---- what is kept per user

void TApplet::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  // Beyond the base class's part, loading needs the data module and the chart view, so a call
  // before they exist stops here.
  if (!DataModule || !ChartView) return;
  ChartView->SetAutomaticHorizon(
      ReadPersistentPropertyWithDefault(QStringLiteral("COVAutomaticHorizon"), OleVariant(true)).ToBool());
  SelectedView = ReadPersistentPropertyWithDefault(QStringLiteral("SelectedView"), OleVariant(0)).ToInteger();
  // Root and key must be set before LoadFromRegistry, and likewise the chart's path and key before
  // LoadChartLook, as they say where to read.
  ColumnChooserDialog->SetRegistryRoot(HKEY_CURRENT_USER);
  ColumnChooserDialog->SetRegistryKey(GetHistoryRegistryKey());
  ColumnChooserDialog->LoadFromRegistry();
  Chart->SetRegistryPath(GetHistoryRegistryKey());
  Chart->SetRegistryKey(QStringLiteral("Chart"));
  Chart->LoadChartLook();
  if (HorizonOptions)
    if (ComPtr<IOVOptions> options = QueryTo<IOVOptions>(HorizonOptions.get())) options->LoadFromRegistry();
  // Comes after the horizon options have been loaded, so that the user's stored dates reach the
  // members and the chart view.
  ReadHorizon();
}

void TApplet::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  if (!ChartView) return;
  WritePersistentProperty(QStringLiteral("COVAutomaticHorizon"), OleVariant(ChartView->AutomaticHorizon()));
  WritePersistentProperty(QStringLiteral("COVChartLegendVisible"), OleVariant(!LegendAppletTool->isHidden()));
  WritePersistentProperty(QStringLiteral("COVMetricsPanelVisible"), OleVariant(!MetricsAppletTool->isHidden()));
  WritePersistentProperty(QStringLiteral("SelectedView"), OleVariant(SelectedView));
  ColumnChooserDialog->SaveToRegistry();
  Chart->SaveChartLook();
  // The horizon and colour services may be absent, and each is saved only if it also offers
  // IOVOptions.
  for (IUnknown* object : {static_cast<IUnknown*>(HorizonOptions.get()), static_cast<IUnknown*>(ColorOptions.get())})
    if (object)
      if (ComPtr<IOVOptions> options = QueryTo<IOVOptions>(object)) options->SaveToRegistry();
}

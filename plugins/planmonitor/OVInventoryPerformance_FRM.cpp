/*
 * Runs the inventory metrics service for a plan and shows its answer as coverage, problem and
 * value figures and as three item lists. The data module holds the service and its tables, with
 * the lists as details of the figures table; the form holds the pages, filters and menus. Showing
 * an inventory page or a change of filter leads to a refresh, whose after-refresh handler sends
 * the arguments and starts the run, and the completion handler opens the tables on the answer. Row
 * changes in the lists then flow back through the form into the detail context. The form and
 * module share the flags RunEnabled, AllItems and TopDown, which must be set before a run starts.
 */
#include "plugins/planmonitor/OVInventoryPerformance_FRM.h"

#include <QtCore/QScopeGuard>

#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVFilter_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Help.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"

namespace inventory_performance {

using TInventoryModule = TOVInventoryPerformanceDataModule;

const QString InventoryAnalysisPlugInGUID = QStringLiteral("{14A37512-70A4-11D1-BC42-00805F53AEEF}");
const QString InventoryValueVerbGUID = QStringLiteral("{7FC9B2A0-6D88-11D1-BC42-00805F53AEEF}");
const QString InventoryProfileVerbGUID = QStringLiteral("{E688CB81-6FDE-11D1-BC42-00805F53AEEF}");
// Serves two tests: the access check on StandardCost, and the check that a constraint is of this
// class before its id is handed on as a warehouse item.
constexpr int32_t kInventoryWarehouseItemClass = 17;
constexpr int32_t kInventoryNoAccess = 3;
constexpr int32_t SNotApplicable = 10015;
constexpr int32_t SSelectItem = 13822;
// The default height is also the upper limit when the saved height of the figures panel is
// restored.
constexpr int kDefaultProblemHeight = 190, kLeastProblemHeight = 5;

// Names both the dataset field and the grid column. The two are matched by this text, so both
// sides must use the same constant.
const char* const kProjectCode = "itemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code";
// The item columns of the three lists, then the excess figures.
const std::pair<const char*, const char*> kItemColumns[] = {{"itemP.code", "Item"},
                                                            {"itemP.warehouseP.code", "Warehouse"},
                                                            {"itemP.warehouseP.siteP.code", "Site"},
                                                            {kProjectCode, "Project"},
                                                            {"itemP.description", "Description"}};
// Each name here must also be a field that Construct adds to both the excess and the all-items
// table, because the grid columns find their data by field name.
const char* const kExcessColumns[] = {"deltaPercent",        "excessQty",      "itemP.UOM",
                                      "itemP.standardCost", "excessQtyValue", "demandCoverage"};
// These fields are hidden together when the user has no access to StandardCost. They must be among
// the fields Construct adds to the figures table, since they are looked up there by name.
const char* const kValueFields[] = {"invValueVariation", "maxInvValue", "minInvValue", "avgInvValue"};

// Creates the service, tables and data sources that Construct then uses through the module's
// members, so this has to run before Construct. The figures table and its data source come first
// because the lists are tied to that source.
const TFormResourceRegistration moduleResource(TInventoryModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TInventoryModule&>(instance);
  module.InventoryPerformanceService =
      module.AddMetricsService("InventoryPerformanceService", "Inventory Performance Metrics");
  module.InventoryPerformanceTable = module.AddResultTable("InventoryPerformanceTable", "BOPAEInventoryPerformance");
  module.InventoryPerformanceDataSource =
      module.AddDataSource("InventoryPerformanceDataSource", module.InventoryPerformanceTable);
  // Makes a list table whose master is the figures table, so that its rows follow the figures
  // record that is current.
  auto detail = [&module](const char* name, const char* className, const char* index) {
    TOVTable* table = module.AddResultTable(name, className, index);
    table->SetMasterSource(module.InventoryPerformanceDataSource);
    return table;
  };
  module.ItemUnderSafeStockTable = detail("ItemUnderSafeStockTable", "BOPAEUnderStockedItem", "PAEUnderStockedItemPV");
  module.ItemUnderSafeStockDataSource =
      module.AddDataSource("ItemUnderSafeStockDataSource", module.ItemUnderSafeStockTable);
  module.ItemWithExcessInvTable =
      detail("ItemWithExcessInvTable", "BOPAEOverStockedItem", "PAEOverStockedItemOverStockedPV");
  module.ItemWithExcessInvDataSource =
      module.AddDataSource("ItemWithExcessInvDataSource", module.ItemWithExcessInvTable);
  // Reads the same class as the excess list. The index name is what makes it the list of all items
  // instead of the overstocked ones.
  module.AllItemsInvTable = detail("AllItemsInvTable", "BOPAEOverStockedItem", "PAEOverStockedItemAllItemsPV");
  module.AllItemsInvDataSource = module.AddDataSource("AllItemsInvDataSource", module.AllItemsInvTable);
});

// Adds a field for each path. A null label leaves the field with the label it already has, and a
// path that yields no field is skipped.
void AddFields(TOVTable* table, std::initializer_list<std::pair<const char*, const char*>> fields) {
  for (const auto& [path, label] : fields) {
    TField* field = table->AddFieldByName(QString::fromLatin1(path));
    if (field && label) field->SetDisplayLabel(QString::fromLatin1(label));
  }
}

}  // namespace inventory_performance

using namespace inventory_performance;

// The base runs first, since the lines that follow change fields of ConstraintDataTable and
// LatenessCausesTable, which are not set up here.
void TInventoryModule::Construct() {
  TOVLatenessCausesDataModule::Construct();
  ConstraintDataTable->FieldByName(QStringLiteral("constrainedSOCount"))
      ->SetDisplayLabel(QStringLiteral("No. of Affected Supply Orders"));
  // One handler serves the percentage fields of several tables. It expects a fraction, so a field
  // given this handler must hold 0.25 and not 25 for a quarter.
  auto percentageText = [this](TField* f, QString& t, bool d) { InventoryPercentageGetText(f, t, d); };
  LatenessCausesTable->FieldByName(QStringLiteral("totalConstrSOPercentage"))->OnGetText = percentageText;

  TOVTable* figures = InventoryPerformanceTable;
  AddFields(figures, {{"minCoverage", nullptr},
                      {"avgCoverage", nullptr},
                      {"maxCoverage", nullptr},
                      {"minInvValue", nullptr},
                      {"avgInvValue", nullptr},
                      {"maxInvValue", nullptr},
                      {"invValueVariation", nullptr},
                      {"periodCount", nullptr},
                      {"periodsUnderMinLevel", nullptr},
                      {"periodsWithNegInv", nullptr},
                      {"PAEunderStockedItemPV.Count()", nullptr},
                      {"PAEOverStockedItemOverStockedPV.Count()", nullptr}});
  // The coverage figures keep their stored values; the handler changes just the text that is
  // shown, turning it into days.
  for (const char* name : {"minCoverage", "avgCoverage", "maxCoverage"})
    figures->FieldByName(QString::fromLatin1(name))->OnGetText = [this](TField* f, QString& t, bool d) {
      GetFieldAsDays(f, t, d);
    };
  for (const char* name : {"PAEunderStockedItemPV.Count()", "PAEOverStockedItemOverStockedPV.Count()"})
    figures->FieldByName(QString::fromLatin1(name))->SetReadOnly(true);
  // These two fields are not read from the answer. They are calculated fields of the figures
  // table, and InventoryPerformanceCalcFields gives them their values from the period counts.
  for (const char* name : {"periodsUnderMinLevelPercentage", "periodsWithNegInvPercentage"}) {
    auto* field = MakeComponent<TFloatField>(*this, QStringLiteral("InventoryPerformanceTable") + QString::fromLatin1(name));
    field->SetFieldName(QString::fromLatin1(name));
    field->SetFieldKind(fkCalculated);
    field->SetDataSet(figures);
    field->OnGetText = percentageText;
  }
  figures->OnCalcFields = [this](TDataSet* d) { InventoryPerformanceCalcFields(d); };

  // Has to cover every path in kItemColumns, because the grids made by ItemGrid show those paths
  // as columns of these tables.
  auto itemFields = [](TOVTable* table) {
    AddFields(table, {{"itemP.code", "Item"},
                      {"itemP.warehouseP.code", "Warehouse"},
                      {"itemP.warehouseP.siteP.code", "Site"},
                      {kProjectCode, "Project"},
                      {"itemP.description", "Description"}});
  };
  itemFields(ItemUnderSafeStockTable);
  // The itemP field gets no label and no column. FillDetailContext reads it to pass the item of
  // the current row to the details.
  AddFields(ItemUnderSafeStockTable, {{"uniqueCode", nullptr},
                                      {"id", nullptr},
                                      {"itemP", nullptr},
                                      {"periodsUnderMinLevel", "No. of Days"},
                                      {"PAEInventoryPerformanceP.id", nullptr},
                                      {"itemP.constraintType", nullptr}});
  // The excess list and the all-items list get the same fields and text handlers, which lets
  // ItemGrid give both the same columns.
  for (TOVTable* table : {ItemWithExcessInvTable, AllItemsInvTable}) {
    itemFields(table);
    AddFields(table, {{"deltaPercent", "Percent Over Min. Level Inventory"},
                      {"excessQty", "Quantity"},
                      {"itemP.UOM", "UOM"},
                      {"itemP.standardCost", "Standard Cost"},
                      {"demandCoverage", "Demand Coverage"},
                      {"excessQtyValue", "Value"},
                      {"itemP", nullptr}});
    table->FieldByName(QStringLiteral("deltaPercent"))->OnGetText = percentageText;
    table->FieldByName(QStringLiteral("demandCoverage"))->OnGetText = [this](TField* f, QString& t, bool d) {
      GetFieldAsDays(f, t, d);
    };
  }
  AddFields(ItemWithExcessInvTable, {{"id", nullptr},
                                     {"uniqueCode", nullptr},
                                     {"PAEInventoryPerformanceP.periodCount", nullptr},
                                     {"itemP.constraintType", nullptr}});
  AddFields(AllItemsInvTable, {{"PAEInventoryPerformanceAllItemsP.PAEOverStockedItemAllItemsPV.Count()", nullptr}});

  for (TOVTable* table : {InventoryPerformanceTable, ItemUnderSafeStockTable, ItemWithExcessInvTable, AllItemsInvTable})
    ShowLongOperations(table);

  TOVDBService* service = InventoryPerformanceService;
  // Closes the old figures ahead of a new run, so they are not shown as the new answer;
  // InventoryCompleted opens the table again. While a run is still in progress the table is left
  // alone.
  service->OnBeforeRefresh = [this](TOVDBService* s) {
    if (!IsRunning(s)) InventoryPerformanceTable->Close();
  };
  // Starts the run, unless one is in progress or no inventory page has been shown yet. RunEnabled
  // is set by the form's EnsureRunEnabled, so a user who stays on the causes of lateness page does
  // not start this service.
  service->OnAfterRefresh = [this](TOVDBService* s) {
    if (IsRunning(s) || !RunEnabled) return;
    // The arguments go by position, so their order must stay as the service expects it. Without a
    // filter the third argument is null instead of the invalid id. TopDown is sent as true or
    // null, while AllItems is sent as true or false.
    SetArgument(s, 0, OleVariant(HorizonStart));
    SetArgument(s, 1, OleVariant::FromDate(ServiceEndDate()));
    SetArgument(s, 2, FilterId == COVAPIInvalidRecordID ? OleVariant::Null() : OleVariant(FilterId));
    SetArgument(s, 3, TopDown ? OleVariant(true) : OleVariant::Null());
    SetArgument(s, 4, OleVariant(AllItems));
    StartService(s, [this](int32_t code) { InventoryCompleted(code); });
  };
}

// A code other than 0 ends here, which leaves the figures table as the before-refresh handler left
// it. With code 0 but no valid answer id, the figures stay unopened and the lists are still
// opened.
void TInventoryModule::InventoryCompleted(int32_t code) {
  if (code != 0) return;
  const int32_t answer = ReturnedRecordID(InventoryPerformanceService);
  if (answer != COVAPIInvalidRecordID) {
    InventoryPerformanceTable->Open();
    InventoryPerformanceTable->SetRecordID(answer);
  }
  // Lists that are already open are left open, as they are tied to the figures table through their
  // master source.
  for (TOVTable* table : {ItemWithExcessInvTable, ItemUnderSafeStockTable, AllItemsInvTable})
    if (!table->Active()) table->Open();
}

// Turns the two period counts into fractions of all periods. With periodCount 12 and
// periodsUnderMinLevel 3 the share is 0.25, which InventoryPercentageGetText shows as 25 percent.
void TInventoryModule::InventoryPerformanceCalcFields(TDataSet* dataSet) {
  TField* periods = dataSet->FieldByName(QStringLiteral("periodCount"));
  TField* under = dataSet->FieldByName(QStringLiteral("periodsUnderMinLevelPercentage"));
  TField* negative = dataSet->FieldByName(QStringLiteral("periodsWithNegInvPercentage"));
  // Guards the division below. With no periods both shares are cleared instead of set to 0, so the
  // display can tell "not applicable" from a true zero.
  if (periods->IsNull() || periods->AsInteger() < 1) {
    under->Clear();
    negative->Clear();
    return;
  }
  const double count = periods->AsFloat();
  auto share = [dataSet, count](const char* name) {
    TField* field = dataSet->FieldByName(QString::fromLatin1(name));
    // A missing count is taken as no periods, so the share becomes 0 and not null.
    return field->IsNull() ? 0.0 : field->AsFloat() / count;
  };
  under->SetAsFloat(share("periodsUnderMinLevel"));
  negative->SetAsFloat(share("periodsWithNegInv"));
}

// Stored fractions are multiplied by 100 for display. A null value in a table that has rows shows
// the "not applicable" message, whereas a closed or empty table shows blank text, since there is
// no record the message could be about.
void TInventoryModule::InventoryPercentageGetText(TField* sender, QString& text, bool displayText) {
  text.clear();
  if (!sender->IsNull()) {
    text = PercentageToString(sender->AsFloat() * 100, displayText);
    return;
  }
  TDataSet* table = sender->DataSet();
  if (table && table->Active() && !table->IsEmpty()) text = Message(SNotApplicable);
}

void TInventoryModule::OpenLookupTables() {
  TOVLatenessCausesDataModule::OpenLookupTables();
  if (!BuyerPlannerTable->Active()) BuyerPlannerTable->Open();
}

// A running service is cancelled before the refresh, because the after-refresh handler returns at
// once while the service is running and the new arguments would not be sent.
void TInventoryModule::RefreshIfNeeded() {
  if (IsRunning(InventoryPerformanceService) && OnCancelDBServices) OnCancelDBServices();
  TOVLatenessCausesDataModule::RefreshIfNeeded();
}

// ---- the applet

namespace inventory_performance {

const TFormResourceRegistration formResource(TOVInventoryPerformanceForm::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).SetCaption(QStringLiteral("Inventory Performance"));
});
const TOVDataAppletClassRegistration<TOVInventoryPerformanceForm> formOperations;

TPopupMenu* MakePopupMenu(TComponent* owner, const char* name) {
  auto* menu = new TPopupMenu(owner);
  menu->SetName(QString::fromLatin1(name));
  return menu;
}

}  // namespace inventory_performance

using namespace inventory_performance;

// Builds the controls and their handlers without using the data module. Data sources, the tables
// of the list filters and the currency symbol follow in AfterConstruction.
TOVInventoryPerformanceForm::TOVInventoryPerformanceForm(const TOVContainedFormArgs& args)
    : TOVLatenessCausesForm(args) {
  UnderTargetPopupMenu = MakePopupMenu(this, "UnderTargetPopupMenu");
  UnderTargetPopupMenu->OnPopup = [this](TObject*) { UnderTargetGridPopup(); };
  ExcessPopupMenu = MakePopupMenu(this, "ExcessPopupMenu");
  ExcessPopupMenu->OnPopup = [this](TObject*) { ExcessGridPopup(); };
  AllItemsPopupMenu = MakePopupMenu(this, "AllItemsPopupMenu");
  AllItemsPopupMenu->OnPopup = [this](TObject*) { AllItemsGridPopup(); };

  // The item filter below the base filters.
  FilterShrinkPanel->SetHeight(140);
  ItemRadioButton = MakeControl<TRadioButton>(this, FilterLayoutPanel, QStringLiteral("ItemRadioButton"), 8, 90, 150, 17);
  ItemRadioButton->SetCaption(QStringLiteral("Item"));
  ItemButtonEdit = MakeControl<TOVButtonEdit>(this, FilterLayoutPanel, QStringLiteral("ItemButtonEdit"), 165, 88, 220, 21);
  ItemButtonEdit->SetAllowKeyEdit(false);
  TopDownCheckBox = MakeControl<TCheckBox>(this, FilterLayoutPanel, QStringLiteral("TopDownCheckBox"), 395, 90, 100, 17);
  TopDownCheckBox->SetCaption(QStringLiteral("Top-Down"));
  ItemRadioButton->OnClick = [this](TObject*) { ItemRadioButtonClick(); };
  ItemButtonEdit->OnButtonClick = [this](TObject*) { ItemButtonEditButtonClick(); };
  TopDownCheckBox->OnClick = [this](TObject*) { TopDownCheckBoxClick(); };

  // The last argument is 0, 1, 3 and 4 for the pages made here. Number 2 is left out, and the page
  // of lateness causes that FillDetailContext knows is not made here.
  DaysCoverageTabSheet = AddMonitorPage(this, PlanMonitorPageControl, "DaysCoverageTabSheet", "Days Coverage", 0);
  ProblemsTabSheet = AddMonitorPage(this, PlanMonitorPageControl, "ProblemsTabSheet", "Problems", 1);
  ValueTabSheet = AddMonitorPage(this, PlanMonitorPageControl, "ValueTabSheet", "Value", 3);
  AllItemsTabSheet = AddMonitorPage(this, PlanMonitorPageControl, "AllItemsTabSheet", "All Items", 4);
  PlanMonitorPageControl->SetActivePage(DaysCoverageTabSheet);
  // Assigned after the first page is made active, so that choosing the page during construction
  // does not run the handler and start a refresh.
  PlanMonitorPageControl->OnChange = [this](TObject*) { PlanMonitorPageControlChange(); };

  // Problems: the two lists over the figures of the periods.
  ProblemsAppletTool = MakeControl<TPanel>(this, ProblemsTabSheet, QStringLiteral("ProblemsAppletTool"));
  ProblemsAppletTool->SetBounds(0, 200, 600, kDefaultProblemHeight);
  ProblemsAppletTool->SetAlign(alBottom);
  ProblemsAppletTool->SetBevelOuter(bvNone);
  auto* splitter = MakeControl<TSplitter>(this, ProblemsTabSheet, QStringLiteral("ProblemsSplitter"));
  // The splitter begins at 197 and is 3 high, so it ends at 200 where the figures panel begins.
  // Both are aligned to the bottom, and these positions put the splitter above the panel.
  splitter->SetBounds(0, 197, 600, 3);
  splitter->SetAlign(alBottom);
  ProblemItemsPageControl = MakeControl<TPageControl>(this, ProblemsTabSheet, QStringLiteral("ProblemItemsPageControl"));
  ProblemItemsPageControl->SetAlign(alClient);
  // The order of these two pages matters: the page index is what is saved per user, with 0 for
  // items under target and 1 for items with excess.
  UnderTargetTabSheet = AddMonitorPage(this, ProblemItemsPageControl, "UnderTargetTabSheet", "Items Under Target Inventory", -1);
  ExcessTabSheet = AddMonitorPage(this, ProblemItemsPageControl, "ExcessTabSheet", "Items with Excess Inventory", -1);
  ProblemItemsPageControl->SetActivePage(UnderTargetTabSheet);
  ProblemItemsPageControl->OnChange = [this](TObject*) { ItemRowChanged(); };
  UnderTargetDBGrid = ItemGrid(UnderTargetTabSheet, "UnderTargetDBGrid", UnderTargetPopupMenu, false, 103);
  MakeListFilter(ExcessTabSheet, "Excess", ExcessFilter);
  ExcessDBGrid = ItemGrid(ExcessTabSheet, "ExcessDBGrid", ExcessPopupMenu, true, 123);
  MakeListFilter(AllItemsTabSheet, "AllItems", AllItemsFilter);
  AllItemsDBGrid = ItemGrid(AllItemsTabSheet, "AllItemsDBGrid", AllItemsPopupMenu, true, 123);

  // Causes of lateness: material constraints.
  TopTenLabel->SetCaption(QStringLiteral("Top Ten Material Constraints:"));
  // Takes the first column of the constraints grid to be the constraint itself. If the columns
  // were put in another order, this caption and width would land on the wrong one.
  TColumn* item = ConstraintsDBGrid->Columns().Items(0);
  item->Title().SetCaption(QStringLiteral("Item"));
  item->SetWidth(155);
}

// Makes a read-only list with the shared item columns, followed by either the excess figures or
// the number of days. The grid has no data until AfterConstruction gives it a data source.
TOVReportDBGrid* TOVInventoryPerformanceForm::ItemGrid(QWidget* parent, const char* name, TPopupMenu* menu,
                                                      bool excessColumns, int projectWidth) {
  auto* grid = MakeControl<TOVReportDBGrid>(this, parent, QString::fromLatin1(name));
  grid->SetAlign(alClient);
  grid->SetReadOnly(true);
  grid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  grid->SetPopupMenu(menu);
  // Runs parallel to kItemColumns, with the project in fourth place. A column added there needs a
  // width here too, because the loop reads one width per column without checking the end.
  const int widths[] = {100, 100, 100, projectWidth, 150};
  int n = 0;
  for (const auto& [field, title] : kItemColumns) {
    TColumn* column = grid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(widths[n++]);
  }
  // Adds a right-aligned title for a figure. Without a title text the caption is not set here, so
  // the column can take the display label given to the field in Construct.
  auto add = [grid](const char* field, const char* title) {
    TColumn* column = grid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    if (title) column->Title().SetCaption(QString::fromLatin1(title));
    column->Title().SetAlignment(taRightJustify);
  };
  if (excessColumns)
    for (const char* field : kExcessColumns) add(field, nullptr);
  else
    add("periodsUnderMinLevel", "No. of Days");
  // Marks the columns as set by hand, so that attaching a data source later does not replace them
  // with one column for each field of the table.
  grid->Columns().SetState(csCustomized);
  auto* sorter = new TOVTableSorter(this);
  sorter->SetName(QString::fromLatin1(name) + QStringLiteral("Sorter"));
  sorter->SetDBGrid(grid);
  return grid;
}

// Builds the panel of one list filter and stores its controls in the given structure. The prefix
// keeps the component names of the two filters apart, as in ExcessValueGroupBoxEdit and
// AllItemsValueGroupBoxEdit.
void TOVInventoryPerformanceForm::MakeListFilter(QWidget* parent, const char* name, TOVItemListFilter& filter) {
  const QString prefix = QString::fromLatin1(name);
  filter.Panel = MakeControl<TOVShrinkPanel>(this, parent, prefix + QStringLiteral("FilterShrinkPanel"));
  filter.Panel->SetBounds(0, 0, 600, 86);
  filter.Panel->SetAlign(alTop);
  filter.Panel->SetTitle(QStringLiteral("Filter Criteria"));
  filter.Panel->SetTitlePanelHeight(20);
  // Makes a check box with its edit and returns both through the reference parameters. The edit
  // starts read-only because its box starts unchecked.
  auto group = [&](const char* groupName, const char* caption, int left, TCheckBox*& box, TOVUnitEdit*& edit) {
    auto* made = MakeControl<TGroupBox>(this, filter.Panel, prefix + QString::fromLatin1(groupName), left, 24, 230, 52);
    made->SetCaption(QString::fromLatin1(caption));
    box = MakeControl<TCheckBox>(this, made, prefix + QString::fromLatin1(groupName) + QStringLiteral("CheckBox"), 10,
                                 22, 140, 17);
    box->SetCaption(QStringLiteral("Greater than or Equal to:"));
    edit = MakeControl<TOVUnitEdit>(this, made, prefix + QString::fromLatin1(groupName) + QStringLiteral("Edit"), 152,
                                    20, 70, 21);
    edit->SetIncrement(1);
    // The limit of 100,000,000 fits in an int, which matters because ListFilterApply reads the
    // value as one.
    edit->SetMax(100000000);
    edit->SetAllowKeyEdit(true);
    edit->SetReadOnly(true);
  };
  group("CoverageGroupBox", "Demand Coverage", 8, filter.CoverageCheckBox, filter.CoverageEdit);
  group("ValueGroupBox", "Value", 246, filter.ValueCheckBox, filter.ValueEdit);
  filter.CoverageEdit->SetUnitSymbol(QStringLiteral("d"));
  auto button = [&](const char* buttonName, const char* hint, int left) {
    auto* made = MakeControl<TSpeedButton>(this, filter.Panel, prefix + QString::fromLatin1(buttonName), left, 40, 23, 22);
    made->SetHint(QString::fromLatin1(hint));
    made->SetShowHint(true);
    // Both buttons start disabled and are enabled by the first change to a box or an edit.
    made->setEnabled(false);
    return made;
  };
  filter.ApplyButton = button("ApplyFilterSpeedButton", "Apply filter criteria", 486);
  // The handlers keep a reference to the filter, not a copy, so the structure passed in must live
  // as long as these controls. The form's own members ExcessFilter and AllItemsFilter do.
  filter.ApplyButton->OnClick = [this, &filter](TObject*) { ListFilterApply(filter); };
  filter.ClearButton = button("ClearFilterSpeedButton", "Clear filter criteria", 512);
  filter.ClearButton->OnClick = [this, &filter](TObject*) { ListFilterClear(filter); };
  for (TCheckBox* box : {filter.CoverageCheckBox, filter.ValueCheckBox})
    box->OnClick = [this, &filter](TObject*) { ListFilterBoxClick(filter); };
  for (TOVUnitEdit* edit : {filter.CoverageEdit, filter.ValueEdit})
    edit->OnChange = [this, &filter](TObject*) { ListFilterEditChange(filter); };
}

TDataModuleClass TOVInventoryPerformanceForm::GetDataModuleClass() {
  return DataModuleClassOf<TOVInventoryPerformanceDataModule>();
}

TOVContainedFormClass TOVInventoryPerformanceForm::GetOptionsFormClass() {
  return TOVContainedFormClass::Of<TOVPlanMonitorPlugInOptionsForm>();
}

// The cast holds because GetDataModuleClass names this class. Without a data module the result is
// null, so callers that may run that early test DataModule first.
TOVInventoryPerformanceDataModule* TOVInventoryPerformanceForm::InventoryModule() const {
  return static_cast<TOVInventoryPerformanceDataModule*>(DataModule());
}

void TOVInventoryPerformanceForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVLatenessCausesForm::RequiredClasses(list);
  for (const char* name : {"BOProject", "BOWarehouse", "BOSite", "BOProjectWarehouseSKUItem"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
  // The removal must follow the base call, which may have put this class in the list.
  list.Remove(OleVariant(QStringLiteral("BOWarehouseItem")));
}

void TOVInventoryPerformanceForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVLatenessCausesForm::RequiredServices(list);
  // The name must match the one given to AddMetricsService when the module is set up.
  list.Add(QStringLiteral("Inventory Performance Metrics"), false);
}

// Joins the controls to the data. The module is used without a test, so it must exist by the time
// this runs.
void TOVInventoryPerformanceForm::AfterConstruction() {
  TOVLatenessCausesForm::AfterConstruction();
  TOVInventoryPerformanceDataModule* module = InventoryModule();
  for (TOVItemListFilter* filter : {&ExcessFilter, &AllItemsFilter}) {
    filter->ValueEdit->SetUnitSymbol(FormatSettings().CurrencyString);
    LoadSpeedButtonGlyph(filter->ApplyButton, QStringLiteral("COVBMP_CMN_APPLY_FILTERS"));
    LoadSpeedButtonGlyph(filter->ClearButton, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
    filter->Panel->SetShrinked(true);
  }
  // ListFilterApply uses these pointers without a test, so they are set here before the user can
  // press the buttons.
  ExcessFilter.Table = module->ItemWithExcessInvTable;
  AllItemsFilter.Table = module->AllItemsInvTable;
  HelpContext = 8020;
  ::SetHelpContext(this, HelpContext);

  TDataSource* source = module->InventoryPerformanceDataSource;
  DataRow(DaysCoverageTabSheet, "Minimum:", "minCoverage", source, 12);
  DataRow(DaysCoverageTabSheet, "Average:", "avgCoverage", source, 36);
  DataRow(DaysCoverageTabSheet, "Maximum:", "maxCoverage", source, 60);
  // The order of the pairs is the order on screen, and each "Percentage:" row belongs to the count
  // above it. Rows start at 8 and are 24 apart, so the sixth lies at 128.
  const std::pair<const char*, const char*> problems[] = {
      {"Periods Under Target Inventory:", "periodsUnderMinLevel"},
      {"Percentage:", "periodsUnderMinLevelPercentage"},
      {"Periods with Negative Projected Inventory:", "periodsWithNegInv"},
      {"Percentage:", "periodsWithNegInvPercentage"},
      {"No. of Items Under Target Inventory:", "PAEunderStockedItemPV.Count()"},
      {"No. of Items with Excess Inventory:", "PAEOverStockedItemOverStockedPV.Count()"}};
  int top = 8;
  for (const auto& [caption, field] : problems) {
    DataRow(ProblemsAppletTool, caption, field, source, top);
    top += 24;
  }
  const std::pair<const char*, const char*> value[] = {{"Inventory Variation:", "invValueVariation"},
                                                       {"Minimum Inventory:", "minInvValue"},
                                                       {"Average Inventory:", "avgInvValue"},
                                                       {"Maximum Inventory:", "maxInvValue"}};
  top = 12;
  for (const auto& [caption, field] : value) {
    DataRow(ValueTabSheet, caption, field, source, top);
    top += 24;
  }
  UnderTargetDBGrid->SetDataSource(module->ItemUnderSafeStockDataSource);
  ExcessDBGrid->SetDataSource(module->ItemWithExcessInvDataSource);
  AllItemsDBGrid->SetDataSource(module->AllItemsInvDataSource);
  // A data change without a field means that the current row or the whole set has changed. Changes
  // of a single field are ignored, because the item passed to the details stays the same.
  for (TDataSource* list : {module->ItemUnderSafeStockDataSource, module->ItemWithExcessInvDataSource,
                            module->AllItemsInvDataSource})
    list->OnDataChange = [this](TObject*, TField* field) {
      if (!field) ItemRowChanged();
    };
  for (TOVTable* table : {module->ItemWithExcessInvTable, module->ItemUnderSafeStockTable, module->AllItemsInvTable})
    if (!table->Active()) table->Open();
  // Access to the inventory values follows the right to see an item's standard cost: without that
  // right the four value figures are hidden.
  if (GetFieldAccess(kInventoryWarehouseItemClass, QStringLiteral("StandardCost")) == kInventoryNoAccess)
    for (const char* name : kValueFields)
      module->InventoryPerformanceTable->FieldByName(QString::fromLatin1(name))->SetVisible(false);
}

void TOVInventoryPerformanceForm::BeforeClose() {
  // Set before the base closes, so that data changes caused by closing the tables no longer fill
  // the detail context or notify the details.
  m_closing = true;
  TOVLatenessCausesForm::BeforeClose();
}

// ---- pages and runs

bool TOVInventoryPerformanceForm::EnsureRunEnabled() {
  // Returns true just when this call switches RunEnabled on, which tells the caller that a first
  // run is due. Later visits to inventory pages return false, as does the causes of lateness page,
  // which needs no inventory figures.
  TTabSheet* shown = PlanMonitorPageControl->ActivePage();
  const bool inventoryPage = shown == DaysCoverageTabSheet || shown == ProblemsTabSheet || shown == ValueTabSheet ||
                             shown == AllItemsTabSheet;
  if (!inventoryPage || !DataModule() || InventoryModule()->RunEnabled) return false;
  InventoryModule()->RunEnabled = true;
  return true;
}

void TOVInventoryPerformanceForm::PlanMonitorPageControlChange() {
  if (!DataModule()) return;
  TOVInventoryPerformanceDataModule* module = InventoryModule();
  TTabSheet* shown = PlanMonitorPageControl->ActivePage();
  // Suppose the form was loaded on the causes page. Going to Days Coverage enables runs and starts
  // one without all items. Going on to All Items finds the stale flag set, clears it and starts a
  // second run with AllItems true. Moving between these pages after that starts nothing until a
  // filter makes the list stale again.
  bool runDue = EnsureRunEnabled();
  // Leaving the page turns the flag off without a run, so the next run started from another page
  // does not ask for all items.
  if (LastPage == AllItemsTabSheet && shown != AllItemsTabSheet) module->AllItems = false;
  if (LastPage != AllItemsTabSheet && shown == AllItemsTabSheet) {
    module->AllItems = true;
    if (AllItemsStale) {
      AllItemsStale = false;
      runDue = true;
    }
  }
  if (runDue) {
    module->NeedsRefresh = true;
    module->RefreshIfNeeded();
  }
  // Updated after the tests above, which compare the page being left with the page now shown.
  LastPage = shown;
  // The detail context depends on the page shown, so it is filled again even when no run was due.
  ItemRowChanged();
}

void TOVInventoryPerformanceForm::ApplyFilterSpeedButtonClick() {
  TOVLatenessCausesForm::ApplyFilterSpeedButtonClick();
  // The all-items list belongs to the previous filter from here on, so the next move to its page
  // starts a run.
  AllItemsStale = true;
}

// ---- the item filter

void TOVInventoryPerformanceForm::UpdateFilterControls() {
  // The base goes first so that the item id set below stands as the candidate. ItemId is kept
  // apart from the candidate, so an item picked earlier is used again when its radio button is
  // checked once more.
  TOVLatenessCausesForm::UpdateFilterControls();
  const bool item = ItemRadioButton->Checked();
  ItemButtonEdit->SetEnabled(item);
  TopDownCheckBox->setEnabled(item);
  if (item) FilterCandidateId = ItemId;
}

void TOVInventoryPerformanceForm::ItemRadioButtonClick() {
  UpdateFilterControls();
  SetFilterChanged(true);
}

void TOVInventoryPerformanceForm::ItemButtonEditButtonClick() {
  TOVPickerContext context;
  // Opens the picker in the view used for the last accepted choice.
  context.SelectedView = LastItemPickerView;
  context.Context = GetMasterInterface();
  TOVModalPickerForm* picker =
      TOVModalPickerForm::Create(Message(SSelectItem), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  int result = mrCancel;
  {
    // The inner block frees the picker before its result is used. The picker holds a pointer to
    // the local context, which is declared outside the block and so outlives it and still holds
    // the choice.
    auto freed = qScopeGuard([picker] { picker->Free(); });
    picker->PickerContext = &context;
    picker->SetPickerKind(TOVModalPickerForm::ItemKind);
    picker->SelectionRequired = true;
    result = picker->ShowModal();
  }
  // Cancelling leaves the item, its text, the remembered view and the filter state as they were.
  if (result == mrCancel) return;
  LastItemPickerView = context.SelectedView;
  ItemButtonEdit->SetText(context.UniqueCode);
  ItemId = FilterCandidateId = context.RecordID;
  SetFilterChanged(true);
}

void TOVInventoryPerformanceForm::TopDownCheckBoxClick() {
  // The module takes the setting at once and sends it with the next run. It counts as a filter
  // change just when the item filter is chosen and holds an item.
  if (DataModule()) InventoryModule()->TopDown = TopDownCheckBox->Checked();
  if (ItemRadioButton->Checked() && !ItemButtonEdit->Text().isEmpty()) SetFilterChanged(true);
}

void TOVInventoryPerformanceForm::ClearFilterSpeedButtonClick() {
  TOVLatenessCausesForm::ClearFilterSpeedButtonClick();
  // The text and the id are cleared together, so that the edit does not show an item that is no
  // longer held.
  ItemButtonEdit->SetText(QString());
  ItemId = COVAPIInvalidRecordID;
}

// ---- the list filters

void TOVInventoryPerformanceForm::ListFilterBoxClick(TOVItemListFilter& filter) {
  // Clearing a box locks its edit but keeps the number, which ListFilterApply then ignores.
  filter.CoverageEdit->SetReadOnly(!filter.CoverageCheckBox->Checked());
  filter.ValueEdit->SetReadOnly(!filter.ValueCheckBox->Checked());
  filter.ApplyButton->setEnabled(true);
  filter.ClearButton->setEnabled(true);
}

void TOVInventoryPerformanceForm::ListFilterEditChange(TOVItemListFilter& filter) {
  filter.ApplyButton->setEnabled(true);
  filter.ClearButton->setEnabled(true);
}

// Closes the table, builds its conditions anew from the checked boxes and opens it again. Both
// conditions must hold when both boxes are checked. With just the value box checked and 500
// entered, the list keeps rows whose excessQtyValue is 500 or more; with neither checked it has no
// conditions and shows all its rows.
void TOVInventoryPerformanceForm::ListFilterApply(TOVItemListFilter& filter) {
  TOVTable& table = *filter.Table;
  table.Close();
  TOVFilter& conditions = table.Filter();
  conditions.Clear();
  auto atLeast = [&conditions](const char* field, int value) {
    TOVFieldFilterNode* node = conditions.Add(ovlfoAnd);
    node->SetFieldName(QString::fromLatin1(field));
    node->Operator = ovapicoGreaterOrEqual;
    node->ExactMatch = true;
    node->SetFieldValue(OleVariant(value));
  };
  if (filter.CoverageCheckBox->Checked()) atLeast("demandCoverage", filter.CoverageEdit->GetIntValue());
  if (filter.ValueCheckBox->Checked()) atLeast("excessQtyValue", filter.ValueEdit->GetIntValue());
  table.Open();
  filter.ApplyButton->setEnabled(false);
  // The address tells which of the two filters was applied. Conditions on the excess list make the
  // next move to the All Items page start a run, while the filter of the all-items list has no
  // such effect.
  if (&filter == &ExcessFilter && !conditions.IsEmpty()) AllItemsStale = true;
}

// Resets the controls without touching the table. The list keeps its present conditions until
// ListFilterApply runs.
void TOVInventoryPerformanceForm::ListFilterClear(TOVItemListFilter& filter) {
  filter.CoverageCheckBox->SetChecked(false);
  filter.ValueCheckBox->SetChecked(false);
  filter.CoverageEdit->SetValue(0);
  filter.ValueEdit->SetValue(0);
  // Comes last because changing a check box can run ListFilterBoxClick, which enables this button
  // again.
  filter.ClearButton->setEnabled(false);
}

// ---- popups, drill-down and the detail context

void TOVInventoryPerformanceForm::UnderTargetGridPopup() {
  // The menu is filled each time it opens, with the grid's own entries added before those for
  // navigation and details. The other two lists do the same with their own grid and menu.
  UnderTargetDBGrid->FillDefaultMenuItems(true);
  FillAutoNavPopupMenu(UnderTargetPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(UnderTargetPopupMenu, nullptr);
}

void TOVInventoryPerformanceForm::ExcessGridPopup() {
  ExcessDBGrid->FillDefaultMenuItems(true);
  FillAutoNavPopupMenu(ExcessPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(ExcessPopupMenu, nullptr);
}

void TOVInventoryPerformanceForm::AllItemsGridPopup() {
  AllItemsDBGrid->FillDefaultMenuItems(true);
  FillAutoNavPopupMenu(AllItemsPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(AllItemsPopupMenu, nullptr);
}

void TOVInventoryPerformanceForm::AddDrillDownVerbs() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPlugIn> analysis = browser ? browser->FindPlugInByGUID(InventoryAnalysisPlugInGUID) : nullptr;
  // A plug-in found here also means that there is a browser, so the calls below need no further
  // test. Without one, neither inventory button is added.
  if (!analysis) return;
  if (browser->IsVerbAvailable(InventoryValueVerbGUID, GetDocumentForm().get()))
    InventoryValueButton = AddDrillDownVerb(analysis.get(), InventoryValueVerbGUID);
  if (browser->IsVerbAvailable(InventoryProfileVerbGUID, GetDocumentForm().get()))
    InventoryProfileButton = AddDrillDownVerb(analysis.get(), InventoryProfileVerbGUID);
}

void TOVInventoryPerformanceForm::ItemRowChanged() {
  // While settings are loading, the pages and rows may change several times, and while closing,
  // the tables go away. In both cases the details are not told.
  if (m_loading || m_closing || !DataModule()) return;
  // The context must be filled before the details are notified, or they would read the item of the
  // previous row.
  FillDetailContext();
  NotifyAllDetails();
}

// Passes the horizon and the current item to the details, according to the page shown. The Days
// Coverage and Value pages have no list, so they add nothing to what the base supplies.
void TOVInventoryPerformanceForm::FillDetailContext() {
  TOVLatenessCausesForm::FillDetailContext();
  if (!DataModule() || m_closing) return;
  TOVInventoryPerformanceDataModule* module = InventoryModule();
  ComPtr<IOVMasterData> master = GetMasterInterface();
  const OleVariant null = OleVariant::Null();
  TTabSheet* shown = PlanMonitorPageControl->ActivePage();
  // Used by the pages with item lists. A closed or empty list adds no keys, since there is no
  // current row to take an item from.
  auto itemKeys = [&](TOVTable* table) {
    if (!table->Active() || table->IsEmpty()) return;
    master->Add(QStringLiteral("StartDate"), 0, OleVariant(module->HorizonStart));
    master->Add(QStringLiteral("EndDate"), 0, OleVariant(module->HorizonEnd));
    master->Add(QStringLiteral("ConstraintMode"), 0, OleVariant(0));
    master->Add(QStringLiteral("BOWarehouseItem.Id"), 0, table->FieldByName(QStringLiteral("itemP"))->Value());
  };
  if (shown == CausesOfLatenessTabSheet) {
    TOVTable* constraints = module->ConstraintDataTable;
    if (!constraints->Active()) return;
    TField* constraint = constraints->FieldByName(QStringLiteral("constraintP"));
    // The tests for an empty table and a null constraint come before its id is read. The class
    // check matters because a constraint may also be something other than a warehouse item, and
    // then its id must not be passed as one.
    if (!constraints->IsEmpty() && !constraint->IsNull() &&
        module->ServiceTransaction->IsA(kInventoryWarehouseItemClass, constraint->AsInteger())) {
      master->Add(QStringLiteral("StartDate"), 0, OleVariant(module->HorizonStart));
      master->Add(QStringLiteral("EndDate"), 0, OleVariant(module->HorizonEnd));
      master->Add(QStringLiteral("BOConstraint.Id"), 0, OleVariant(constraint->AsInteger()));
      master->Add(QStringLiteral("ConstraintMode"), 0, OleVariant(0));
      master->Add(QStringLiteral("BOWarehouseItem.Id"), 0, OleVariant(constraint->AsInteger()));
    } else {
      // Nulls are written for such a row so that the details are given neither a constraint nor an
      // item.
      for (const char* key : {"BOConstraint.Id", "ConstraintMode", "BOWarehouseItem.Id"})
        master->Add(QString::fromLatin1(key), 0, null);
    }
  } else if (shown == ProblemsTabSheet) {
    itemKeys(ProblemItemsPageControl->ActivePage() == ExcessTabSheet ? module->ItemWithExcessInvTable
                                                                     : module->ItemUnderSafeStockTable);
  } else if (shown == AllItemsTabSheet) {
    itemKeys(module->AllItemsInvTable);
  }
}

void TOVInventoryPerformanceForm::RedisplayResults() {
  TOVLatenessCausesForm::RedisplayResults();
  // Before the first run the table is closed and there is nothing to show again. Refreshing it
  // starts no new run of the service.
  if (DataModule() && InventoryModule()->InventoryPerformanceTable->Active())
    InventoryModule()->InventoryPerformanceTable->Refresh();
}

// ---- what is kept per user

void TOVInventoryPerformanceForm::SaveClassContext() {
  TOVLatenessCausesForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("ProblemItemsSelectedTab"), OleVariant(ProblemItemsPageControl->ActivePageIndex()));
  WritePersistentProperty(QStringLiteral("ProblemHeight"), OleVariant(ProblemsAppletTool->Height()));
}

void TOVInventoryPerformanceForm::LoadClassContext() {
  // Holds back ItemRowChanged while the stored pages are restored. The guard resets the flag on
  // every way out, including the early return without a data module.
  m_loading = true;
  auto loaded = qScopeGuard([this] { m_loading = false; });
  TOVLatenessCausesForm::LoadClassContext();
  if (!DataModule()) return;
  TOVInventoryPerformanceDataModule* module = InventoryModule();
  int tab = ReadPersistentPropertyWithDefault(QStringLiteral("ProblemItemsSelectedTab"), OleVariant(0)).ToInteger();
  // A stored value other than the two page indexes, such as 5, falls back to the first page.
  if (tab != 0 && tab != 1) tab = 0;
  ProblemItemsPageControl->SetActivePageIndex(tab);
  const int height =
      ReadPersistentPropertyWithDefault(QStringLiteral("ProblemHeight"), OleVariant(kDefaultProblemHeight)).ToInteger();
  // Read after the base has loaded its settings, so that the next page change is compared with the
  // page shown at that point.
  LastPage = PlanMonitorPageControl->ActivePage();
  AllItemsStale = true;
  // Runs are switched off first and then on again if the page shown needs the figures. The result
  // of EnsureRunEnabled is not used, because this sets the switch without starting a run.
  module->RunEnabled = false;
  module->AllItems = LastPage == AllItemsTabSheet;
  EnsureRunEnabled();
  // A stored height of 300 is brought down to 190 and one of 0 is raised to 5, so a strip of the
  // panel stays visible.
  ProblemsAppletTool->SetHeight(std::clamp(height, kLeastProblemHeight, kDefaultProblemHeight));
}

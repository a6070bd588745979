// The Supply Recommendations applet.
//
// - `TOVRecommendationsForm` (verb {11E053DF-0ACB-11D2-B712-006008058B23}) owns one `TOVRecommendationsDM`; three
//   tabs (changes, new orders, others), each with a header panel (Post/Cancel navigator), a `TOVReportDBGrid` with
//   its sorter, pop-up menu and column chooser. `_FRM.cpp`: layout, status column (pick list 12441/12442, button
//   and read-only drawing only on rows that may change), read-only modes (`ApplyReadOnlyMode`, "SimulateReadOnly",
//   class/field rights on class 44), published context (the New Orders tab publishes "BOSupplyTransaction.Type"
//   from the transaction's `type`), drill-down from a supply order ("SOChangeRcmPV", class 48), class context
//   (shrink state, filter page, three column layouts). `_FRM_Filter.cpp`: the four filter pages, lookups, ordered
//   bounds and `ApplyFilterCriteria`. `_FRM_Runs.cpp`: `SelectAllRecords` and `ConfirmSelectedRecommendations`
//   (worker cursor over the same filter/index/master, one `OABatchPrepare`/`OABatchNewObject`/`OABatchSaveRecords`,
//   progress every N div 20 rows, its share count given to `TOVBatchProgress`).

#include "plugins/supplymanagement/OVRecommendations_FRM.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QKeyEvent>

#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "foundation/OVColorScheme_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"

// FillActionAndOrderTypeLists makes one check list item for each value, in this set's iteration
// order before the items are sorted by text. The values 8, 9 and 10 are the data module's
// kActionSkipDemand, kActionTargetInventory and kActionSkipSupply; an action missing here gets no
// item in the filter.
const TOVRcmActionSet AllRcmActions = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// Class numbers offered in the order type filter. Each is passed to ClassTypeLookupDataSet for its
// text, so a class added here needs a text there too.
const TOVSOClassSet AllRcmOrderClasses = {11, 18, 29};

namespace recommendations_frm {

// The registered routine fixes the width and height and keeps the position the form already has.
const TFormResourceRegistration resource(TOVRecommendationsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVRecommendationsForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 860, 560);
  form.SetCaption(QStringLiteral("Supply Recommendations"));
});
const TOVDataAppletClassRegistration<TOVRecommendationsForm> operations;

constexpr int32_t kSupplyOrderClass = 48;      // the drill-down master
constexpr int32_t kChangeRcmClass = 44;        // whose rights make the applet editable
const char* const kProjectCode = "warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code";
// A path prefix that ends in a dot, so that a field name can be appended directly: with
// "supplierBuyFromP.code" it gives
// "supplyOrderP.[BOPlannedSupplyOrder].[BOPurchaseOrder].supplierBuyFromP.code". The new orders
// tab starts from plannedSupplyOrderP and so has a prefix of its own.
const char* const kPurchase = "supplyOrderP.[BOPlannedSupplyOrder].[BOPurchaseOrder].";
const char* const kNewPurchase = "plannedSupplyOrderP.[BOPurchaseOrder].";

// A grid column: R read-only, A title right-aligned; width 80 unless given.
struct TColumnSpec {
  QString Path;
  // Searched letter by letter in CreateTabs, so "RA" sets both marks and their order does not
  // matter. An empty string leaves the column editable and its title aligned as it was.
  const char* Marks = "";
  // Null leaves the column's own title alone.
  const char* Title = nullptr;
  int Width = 80;
};

// The tables are built on the first call and live until the program ends, so the returned
// reference stays valid. The index is not checked: callers must pass 0 to tabCount - 1, and the
// three inner lists must stand in the order of the tab constants.
const std::vector<TColumnSpec>& ColumnsOf(int tab) {
  const QString purchase = QString::fromLatin1(kPurchase), newPurchase = QString::fromLatin1(kNewPurchase);
  static const std::vector<TColumnSpec> columns[TOVRecommendationsForm::tabCount] = {
      {{"status"},
       {"action", "", "Recommended Actions"},
       {"supplyOrderP.code"},
       {"supplyOrderP.cls", "", "Supply Order Type"},
       {"supplyOrderP.warehouseItemP.warehouseP.siteP.code"},
       {"supplyOrderP.warehouseItemP.warehouseP.code"},
       {"supplyOrderP.warehouseItemP.code"},
       {"rcmQty", "RA"},
       {"[BOQuantityChangeRcm].initialQty", "RA"},
       {"modifyQty", "A", "Qty Change"},
       {"supplyOrderP.warehouseItemP.UOM"},
       {"rcmDate", "R"},
       {"[BODateChangeRcm].initialDate", "R"},
       {"modifyDuration", "A"},
       {QString::fromLatin1(kProjectCode), "", "Project"},
       {purchase + "supplierBuyFromP.code"},
       {purchase + "supplierShipFromP.code"},
       {purchase + "plannedDeliveryDate"},
       {purchase + "confirmedDeliveryDate"},
       {purchase + "changedDeliveryDate"}},
      {{"status"},
       {"action", "", "Recommended Actions"},
       {"warehouseItemP.warehouseP.siteP.code"},
       {"warehouseItemP.warehouseP.code"},
       {"warehouseItemP.code"},
       {"rcmQty", "RA"},
       {"warehouseItemP.UOM"},
       {"rcmDate", "R"},
       {QString::fromLatin1(kProjectCode), "", "Project"},
       {"plannedSupplyOrderP.code", "", "Order code"},
       {"plannedSupplyOrderP.cls", "", "Order Type"},
       {newPurchase + "supplierBuyFromP.code", "", nullptr, 120},
       {newPurchase + "supplierShipFromP.code"},
       {newPurchase + "plannedDeliveryDate"},
       {newPurchase + "confirmedDeliveryDate"},
       {newPurchase + "changedDeliveryDate"}},
      {{"status"},
       {"action", "", "Recommended Actions"},
       {"warehouseItemP.warehouseP.siteP.code"},
       {"warehouseItemP.warehouseP.code"},
       {"warehouseItemP.code"},
       {"rcmQty", "RA"},
       {"warehouseItemP.UOM"},
       {"rcmDate", "R"},
       {QString::fromLatin1(kProjectCode), "", "Project"},
       {"calculated_transactionCode", "R", "Transaction"}},
  };
  return columns[tab];
}

// The component names of one tab. They are more than labels: CreatePersistentProperties refers to
// components by name in plain strings, for instance "SupplyOrderChangeTabSheet" as the page
// control's page, so a name changed here must be changed there as well.
struct TTabSpec {
  const char* Sheet;
  const char* Caption;
  const char* BackPanel;
  const char* HeaderPanel;
  const char* Navigator;
  const char* Grid;
  const char* Source;
  const char* Sorter;
  const char* Menu;
  const char* Chooser;
  const char* ChooserTab;
};

// Indexed by the tab number, like ColumnsOf and the member arrays in CreateTabs. The order must
// match tabChanges, tabNewOrders and tabOthers, because GridOf, TableOf and ActiveTab treat the
// page index as that constant.
const TTabSpec Tabs[TOVRecommendationsForm::tabCount] = {
    {"SupplyOrderChangeTabSheet", "Supply Order Changes", "ChangeRcmBackPnl", "ChangeRcmHeaderPnl",
     "ChangeRcmDBNvgtr", "SOChangeRcmDBGrd", "SOChangeRcmDS", "SOChangeRcmTableSorter", "SupplyOrderChangesPopupMenu",
     "SupplyOrderChangeColumnChooserDialog", "Supply Order Change"},
    {"NewOrderTabSheet", "New Orders", "NewOrderRcmBackPnl", "NewOrderRcmHeaderPnl", "NewOrderRcmDBNvgtr",
     "NewOrderRcmDBGrd", "BaseSONewRcmDS", "NewOrderRcmTableSorter", "NewOrdersPopupMenu",
     "NewOrderColumnChooserDialog", "New Order"},
    {"OthersTabSheet", "Others", "OthersRcmBackPnl", "OthersRcmHeaderPnl", "OthersRcmDBNvgtr", "OthersRcmDBGrd",
     "OtherRecommendationsDS", "OthersRcmTblSrtr", "OthersPopupMenu", "OthersColumnChooserDialog", "Others"},
};

// The persistent lookup dialogs.
const char* const KeptDialogs[] = {"SiteFilterLkpDlg", "BuyerPlannerFilterLkpDlg", "ItemFilterLkpDlg",
                                   "WarehouseFilterLkpDlg", "ProjectLookupDialog"};

// Grid colours: palette-relative greys.
constexpr TColor kGridLineColor = TColor(0x02727272), kReadOnlyCellColor = TColor(0x02E5E5E5);

}  // namespace recommendations_frm

namespace rf = recommendations_frm;

// Entry and exit of a method, traced at level 4.
class TOVRecommendationsForm::TTraceScope {
 public:
  // The service is fetched once and held, so Enter and Exit go to the same one. Without a service
  // the scope stays silent.
  TTraceScope(TOVRecommendationsForm& form, const char* method)
      : m_trace(form.GetTraceService()), m_name(QStringLiteral("TOVRecommendationsForm.") + QLatin1StringView(method)) {
    if (m_trace) m_trace->Trace(4, m_name + QStringLiteral(" : Enter"));
  }
  // Runs however the method is left, so a method that throws still gets its Exit line.
  ~TTraceScope() {
    if (m_trace) m_trace->Trace(4, m_name + QStringLiteral(" : Exit"));
  }

 private:
  ComPtr<IOVTraceService> m_trace;
  QString m_name;
};

// Only controls are built here. The data module does not exist until AfterConstruction, which is
// why TableOf, PublishMasterContext and other methods test RecommendationsDM for null.
// AppletBackPnl comes first because CreateTabs uses it as a parent.
TOVRecommendationsForm::TOVRecommendationsForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  HelpContext = 6021;
  ::SetHelpContext(this, HelpContext);
  AppletBackPnl = MakeControl<TPanel>(this, this, QStringLiteral("AppletBackPnl"));
  AppletBackPnl->SetAlign(alClient);
  CreateFilterPanel();
  CreateTabs();
  CreateLookupDialogs();
  CreatePersistentProperties();
}

// The items let go of their objects before the objects go.
TOVRecommendationsForm::~TOVRecommendationsForm() {
  // The list items hold plain pointers to objects that m_itemData owns. Clearing m_itemData first
  // would leave the lists pointing at freed memory while the form is being torn down.
  for (TOVCheckList* list : {ActionsChkLst, OrderTypesChkLst})
    for (int i = 0; i < list->Items().Count(); ++i) list->Items().SetObjects(i, nullptr);
  m_itemData.clear();
}

void TOVRecommendationsForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOBuyerPlanner", "BOProject", "BOItem", "BOSite", "BOBaseSONewRcm", "BOPlannedSupplyOrder",
                           "BOWarehouse", "BOTransaction", "BOProjectWarehouseSKUItem", "BOUseTargetInventoryRcm",
                           "BOSkipSupplyRcm", "BOSkipDemandRcm", "BOQuantityChangeRcm", "BODateChangeRcm"})
    list.Add(QString::fromLatin1(name), false, false);
}

void TOVRecommendationsForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  list.Add(QStringLiteral("BOSupplyOrder.Id"), 0);
  // The master class by number: the browser turns numbers into class ids.
  list.AddEx(OleVariant(rf::kSupplyOrderClass), QStringLiteral("SOChangeRcmPV"), 12438, 5, true, false);
}

// ---- the window

void TOVRecommendationsForm::CreateTabs() {
  NoDataPnl = MakeControl<TPanel>(this, AppletBackPnl, QStringLiteral("NoDataPnl"));
  NoDataPnl->SetAlign(alClient);
  NoDataLbl = MakeControl<TLabel>(this, NoDataPnl, QStringLiteral("NoDataLbl"), 8, 8, 400, 13);
  NoDataLbl->SetCaption(QStringLiteral("No data can be displayed for this selection."));
  // The page control is a child of NoDataPnl, not of AppletBackPnl, so hiding that panel would
  // hide the tabs with it.
  SupplyRecommendationsPageControl =
      MakeControl<TPageControl>(this, NoDataPnl, QStringLiteral("SupplyRecommendationsPageControl"));
  SupplyRecommendationsPageControl->SetAlign(alClient);

  // Addresses of the form's members, in tab order, so that one loop can create the three sets of
  // controls and still fill the named members that the rest of the form uses.
  TTabSheet** sheets[] = {&SupplyOrderChangeTabSheet, &NewOrderTabSheet, &OthersTabSheet};
  TPanel** backs[] = {&ChangeRcmBackPnl, &NewOrderRcmBackPnl, &OthersRcmBackPnl};
  TPanel** headers[] = {&ChangeRcmHeaderPnl, &NewOrderRcmHeaderPnl, &OthersRcmHeaderPnl};
  TOVDBNavigator** navigators[] = {&ChangeRcmDBNvgtr, &NewOrderRcmDBNvgtr, &OthersRcmDBNvgtr};
  TOVReportDBGrid** grids[] = {&SOChangeRcmDBGrd, &NewOrderRcmDBGrd, &OthersRcmDBGrd};
  TDataSource** sources[] = {&SOChangeRcmDS, &BaseSONewRcmDS, &OtherRecommendationsDS};
  TOVTableSorter** sorters[] = {&SOChangeRcmTableSorter, &NewOrderRcmTableSorter, &OthersRcmTblSrtr};
  TPopupMenu** menus[] = {&SupplyOrderChangesPopupMenu, &NewOrdersPopupMenu, &OthersPopupMenu};
  TOVColumnChooserDialog** choosers[] = {&SupplyOrderChangeColumnChooserDialog, &NewOrderColumnChooserDialog,
                                         &OthersColumnChooserDialog};
  for (int tab = 0; tab < tabCount; ++tab) {
    const rf::TTabSpec& spec = rf::Tabs[tab];
    auto* sheet = *sheets[tab] = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(spec.Sheet));
    sheet->SetPageControl(SupplyRecommendationsPageControl);
    sheet->SetCaption(QString::fromLatin1(spec.Caption));

    auto* back = *backs[tab] = MakeControl<TPanel>(this, sheet, QString::fromLatin1(spec.BackPanel));
    back->SetAlign(alClient);
    auto* header = *headers[tab] = MakeControl<TPanel>(this, back, QString::fromLatin1(spec.HeaderPanel));
    header->SetBounds(0, 0, 200, 30);
    header->SetAlign(alTop);
    header->SetCaption(QStringLiteral("Recommended Changes"));
    header->SetBevelOuter(bvRaised);
    header->SetBorderWidth(4);

    // Created before the navigator and the grid, which are both attached to it. It has no data set
    // yet: AfterConstruction assigns the table once the data module has opened it, and until then
    // RowMayChange answers false.
    auto* source = *sources[tab] = new TDataSource(this);
    source->SetName(QString::fromLatin1(spec.Source));
    auto* navigator = *navigators[tab] =
        MakeControl<TOVDBNavigator>(this, header, QString::fromLatin1(spec.Navigator), 4, 4, 50, 22);
    navigator->SetVisible(TNavButtonSet{nbPost, nbCancel});
    navigator->SetDataSource(source);

    auto* grid = *grids[tab] = MakeControl<TOVReportDBGrid>(this, back, QString::fromLatin1(spec.Grid));
    grid->SetAlign(alClient);
    grid->SetDataSource(source);
    grid->SetOptions(TDBGridOptions{dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize,
                                    dgColLines, dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit, dgMultiSelect});
    for (const rf::TColumnSpec& c : rf::ColumnsOf(tab)) {
      TColumn* column = grid->Columns().Add();
      column->SetFieldName(c.Path);
      column->SetWidth(c.Width);
      const QString marks = QString::fromLatin1(c.Marks);
      if (marks.contains(u'R')) column->SetReadOnly(true);
      if (marks.contains(u'A')) column->Title().SetAlignment(taRightJustify);
      if (c.Title) column->Title().SetCaption(QString::fromLatin1(c.Title));
    }
    // Keeps the columns just added, rather than ones derived from the data set's fields when a
    // table is attached.
    grid->Columns().SetState(csCustomized);
    navigator->SetGrid(grid);

    auto* sorter = *sorters[tab] = new TOVTableSorter(this);
    sorter->SetName(QString::fromLatin1(spec.Sorter));
    // The Others table has lookup fields for the action and class texts. A sort asked for on
    // LkpAction is carried out on the stored field action, and one on LkpSupplyOrderCls on
    // supplyOrderP.cls.
    if (tab == tabOthers)
      for (const auto& [field, substitute] : {std::pair{"LkpAction", "action"}, {"LkpSupplyOrderCls", "supplyOrderP.cls"}}) {
        TOVSubstituteSort* sort = sorter->SubstituteSorts().Add();
        sort->FieldName = QString::fromLatin1(field);
        sort->SubstituteFieldName = QString::fromLatin1(substitute);
      }
    sorter->SetDBGrid(grid);

    auto* menu = *menus[tab] = new TPopupMenu(this);
    menu->SetName(QString::fromLatin1(spec.Menu));
    // ConnectEvents finds the menu again through the grid's PopupMenu, so this assignment has to
    // come before it.
    grid->SetPopupMenu(menu);

    auto* chooser = *choosers[tab] = new TOVColumnChooserDialog(this);
    chooser->SetName(QString::fromLatin1(spec.Chooser));
    // One chooser with one grid link per tab, so that SaveClassContext can store the three column
    // layouts separately.
    TOVDBGridLink* link = chooser->DBGridLinks().Add();
    link->SetDBGrid(grid);
    link->SetTabCaption(QString::fromLatin1(spec.ChooserTab));
  }
  SupplyRecommendationsPageControl->SetActivePageIndex(tabChanges);
}

void TOVRecommendationsForm::CreatePersistentProperties() {
  RecommendationsIniOut = new TIniOut(this);
  RecommendationsIniOut->SetName(QStringLiteral("RecommendationsIniOut"));
  RecommendationsIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  TStrings& items = RecommendationsIniOut->Items();
  // The component and its property are given by name, followed by the starting value, so these
  // strings must follow any renaming of the components.
  items.Add(QStringLiteral("FiltersShrnkPnl;Shrinked;True;;;0;0"));
  items.Add(QStringLiteral("SubFilterPgCntrl;ActivePage;ItemFiltersTbSht;;;0;0"));
  items.Add(QStringLiteral("SupplyRecommendationsPageControl;ActivePage;SupplyOrderChangeTabSheet;;;0;0"));
  // Five dialogs with four bounds each give 20 entries. For the first dialog and the first bound
  // the pattern yields "SiteFilterLkpDlg;DlgHeight;300;;;0;0".
  for (const char* dialog : rf::KeptDialogs)
    for (const char* bound : {"DlgHeight;300", "DlgLeft;200", "DlgTop;150", "DlgWidth;350"})
      items.Add(QStringLiteral("%1;%2;;;0;0").arg(QString::fromLatin1(dialog), QString::fromLatin1(bound)));
}

void TOVRecommendationsForm::AddToolbarButtons() {
  // The returned cookie is the button's identity from here on: ToolbarButtonClick compares against
  // it and the enabling methods pass it back. The buttons therefore have to be added before
  // ApplyReadOnlyMode runs.
  auto add = [this](const char* bitmap, int hint, int32_t group) {
    const int32_t cookie = AddToolbarButton(OleVariant(QString::fromLatin1(bitmap)), Text(hint), group);
    SetToolbarButton(cookie, true, true, false);  // visible, enabled, up
    return cookie;
  };
  ColumnSelectorButton = add("COVBMP_CMN_COLUMN_SELECTOR", 12440, 6);
  SelectAllButton = add("COVBMP_CMN_SELECT_ALL_RECORDS", 12447, 1001);
  ConfirmButton = add("COVBMP_CMN_CHECK_ALL", 12448, 1001);
  RejectButton = add("COVBMP_CMN_UNCHECK_ALL", 12449, 1001);
}

// The order of the steps matters. Toolbar buttons come before anything that enables them, the data
// module before the lists and data sources that read from it, and the events after the controls
// have their first contents, so that filling them does not set off the filter handlers. The
// handlers needed for a correct start are then called by hand.
void TOVRecommendationsForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TTraceScope trace(*this, "Create");
  for (TOVDateTimeEdit* edit : {InitDateFromDtTmEdt, InitDateToDtTmEdt, RcmDateFromDtTmEdt, RcmDateToDtTmEdt})
    edit->SetRegistryPath(GetHistoryRegistryKey());
  BuyerPlannerID = COVAPIInvalidRecordID;
  ProjectID = COVAPIInvalidRecordID;
  FocusedFilterControl = nullptr;
  SimulateReadOnly = false;
  AddToolbarButtons();

  RecommendationsDM = TDataModule::Create<TOVRecommendationsDM>(this);
  ComPtr<IOVOSDocumentForm> document = GetOSDocumentForm();
  // Without a document the flag is false. It and the two event handlers are set before
  // OpenMainDataSets, so anything that opening the tables triggers finds them in place.
  RecommendationsDM->InActualPlan = document && document->Get_IsActualPlan();
  RecommendationsDM->OnRefreshDataAppletContext = [this](TObject* sender) { RefreshContextEventHandler(sender); };
  RecommendationsDM->OnDisplayPrecisionChanged = [this](TObject* sender) {
    RefreshDisplayPrecisionEventHandler(sender);
  };
  RecommendationsDM->OpenMainDataSets();

  SOChangeRcmDS->SetDataSet(RecommendationsDM->SOChangeRcmTbl_);
  BaseSONewRcmDS->SetDataSet(RecommendationsDM->BaseSONewRcmTbl_);
  OtherRecommendationsDS->SetDataSet(RecommendationsDM->OtherRcmTbl_);
  SiteFilterLkpDlg->Set_DataSet(RecommendationsDM->LkpSiteTbl_);
  BuyerPlannerFilterLkpDlg->Set_DataSet(RecommendationsDM->LkpBuyerPlannerTbl_);
  ItemFilterLkpDlg->Set_DataSet(RecommendationsDM->LkpItemTbl_);
  WarehouseFilterLkpDlg->Set_DataSet(RecommendationsDM->LkpWarehouseTbl_);
  ProjectLookupDialog->Set_DataSet(RecommendationsDM->LkpProjectTbl_);
  SupplierFilterLkpDlg->Set_DataSet(RecommendationsDM->LkpSupplierTbl_);

  // Checks every item it adds. ConnectEvents has not run yet, so these checks do not reach
  // FilterInputControlChange; the explicit call further down covers them in one go.
  FillActionAndOrderTypeLists();
  LoadSpeedButtonGlyph(FilterApplySpdBtn, QStringLiteral("COVBMP_CMN_APPLY_FILTERS"));
  LoadSpeedButtonGlyph(FilterClearSpdBtn, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  for (TOVReportDBGrid* grid : {SOChangeRcmDBGrd, NewOrderRcmDBGrd, OthersRcmDBGrd})
    FillStatusPickList(grid, QStringLiteral("status"));
  ConnectEvents();
  RefreshDisplayPrecision();
  DrillDownMode = false;
  ApplyReadOnlyMode(GetReadOnlyApplet());
  // No box has been clicked yet, so the click handler is run once for each range box to bring the
  // controls that depend on it in line with its present state.
  for (TCheckBox* box : {InitQtyGreaterChkBx, InitQtyLessChkBx, RcmQtyGreaterChkBx, RcmQtyLessChkBx,
                         ModQtyGreaterChkBx, ModQtyLessChkBx, InitDateFromChkBx, InitDateToChkBx, RcmDateFromChkBx,
                         RcmDateToChkBx, DlyFromChkBx, DlyToChkBx})
    RangeCheckBoxClick(box);
  SupplyRecommendationsPageControlChange();
  FilterInputControlChange();
  // One table with rows is enough. This comes after ApplyReadOnlyMode, which sets the confirm and
  // reject buttons by rights alone and would otherwise have the last word on an empty applet.
  EnableRecommendationButtons(!TableOf(tabChanges)->IsEmpty() || !TableOf(tabNewOrders)->IsEmpty() ||
                              !TableOf(tabOthers)->IsEmpty());
}

void TOVRecommendationsForm::FillActionAndOrderTypeLists() {
  // Sorted by text, as the lists show them.
  auto fill = [this](TOVCheckList* list, std::vector<std::pair<QString, TObject*>> items) {
    // A stable sort, so items with equal texts keep the order in which they were collected. The
    // position in the list therefore says nothing about the value; the attached object carries it.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [text, data] : items) {
      const int index = list->Items().AddObject(text, data);
      // Everything starts out checked, so the lists exclude nothing at first.
      list->SetItemChecked(index, true);
    }
  };
  ComPtr<IOVSession> session = RecommendationsDM->SOChangeRcmTbl_->Session();
  // If the session does not know the class of the changes table, the action list stays empty. The
  // order types below are filled in either case.
  if (session && session->GetClassID(RecommendationsDM->SOChangeRcmTbl_->TableName()) != COVAPIInvalidClassID) {
    std::vector<std::pair<QString, TObject*>> actions;
    for (uint8_t action : AllRcmActions) {
      // Each object is allocated on its own, so the pointers handed to the list stay valid when
      // the vector grows and moves its elements.
      m_itemData.push_back(std::make_unique<TOVChangeRcmActionData>(action));
      actions.emplace_back(RecommendationsDM->RcmActionsLookupDataSet->LookupKey(action), m_itemData.back().get());
    }
    fill(ActionsChkLst, actions);
  }
  std::vector<std::pair<QString, TObject*>> types;
  for (uint8_t cls : AllRcmOrderClasses) {
    m_itemData.push_back(std::make_unique<TOVClassTypeData>(cls));
    types.emplace_back(RecommendationsDM->ClassTypeLookupDataSet->LookupKey(cls), m_itemData.back().get());
  }
  fill(OrderTypesChkLst, types);
}

// Called once from AfterConstruction, after CreateTabs and CreateFilterPanel have made the
// controls. The handlers keep plain pointers to the form and its controls and rely on both living
// as long as the events can fire.
void TOVRecommendationsForm::ConnectEvents() {
  SupplyRecommendationsPageControl->OnChange = [this](TObject*) { SupplyRecommendationsPageControlChange(); };
  for (TPanel* header : {ChangeRcmHeaderPnl, NewOrderRcmHeaderPnl, OthersRcmHeaderPnl})
    header->OnClick = [this, header](TObject*) { ChangeRcmHeaderPnlClick(header); };
  for (int tab = 0; tab < tabCount; ++tab) {
    TOVReportDBGrid* grid = GridOf(tab);
    // The button style and the read-only flag belong to the whole status column, not to a cell, so
    // they have to be set again for each record the grid moves to.
    grid->OnRecordChange = [this, grid](TObject*) { UpdateStatusButtonStyle(grid); };
    grid->OnDrawColumnCell = [this, grid](TObject*, const TRect& rect, int dataCol, TColumn* column,
                                          TGridDrawState state) { DrawStatusCell(grid, rect, dataCol, column, state); };
    TPopupMenu* menu = grid->PopupMenu();
    menu->OnPopup = [this, menu](TObject*) { MenuPopup(menu); };
  }
  SOChangeRcmDS->OnDataChange = [this](TObject*, TField*) { SOChangeRcmDSDataChange(); };
  FilterApplySpdBtn->OnClick = [this](TObject*) { FilterApplySpdBtnClick(); };
  FilterClearSpdBtn->OnClick = [this](TObject*) { FilterClearSpdBtnClick(); };
  OrderTypesCheckBox->OnClick = [this](TObject*) { OrderTypesCheckBoxClick(); };
  ActionsChkLst->OnChanged = [this](TObject*) { FilterInputControlChange(); };
  OrderTypesChkLst->OnChanged = [this](TObject*) { FilterInputControlChange(); };
  for (TOVButtonEdit* edit : {SiteBtnEdt, WarehouseBtnEdt, ItemBtnEdt, BuyerPlannerBtnEdt, ProjectBtnEdt,
                              SupplierBuyFromBtnEdt, SupplierShipFromBtnEdt}) {
    edit->OnChange = [this](TObject*) { FilterInputControlChange(); };
    edit->OnButtonClick = [this, edit](TObject*) { FilterBtnEdtButtonClick(edit); };
  }
  // These four are filled through their lookup dialog. Clearing the character drops whatever is
  // typed, and SelectionOnlyKeyDown handles the keys that produce no character. Site, warehouse
  // and item are not in this list and accept typed text.
  for (TOVButtonEdit* edit : {BuyerPlannerBtnEdt, ProjectBtnEdt, SupplierBuyFromBtnEdt, SupplierShipFromBtnEdt}) {
    edit->OnKeyDown = [this, edit](TObject*, uint16_t& key, TShiftState) { SelectionOnlyKeyDown(edit, key); };
    edit->OnKeyPress = [](TObject*, QChar& key) { key = QChar(); };
  }
  for (TCheckBox* box : {InitQtyGreaterChkBx, InitQtyLessChkBx, RcmQtyGreaterChkBx, RcmQtyLessChkBx,
                         ModQtyGreaterChkBx, ModQtyLessChkBx, InitDateFromChkBx, InitDateToChkBx, RcmDateFromChkBx,
                         RcmDateToChkBx, DlyFromChkBx, DlyToChkBx})
    box->OnClick = [this, box](TObject*) { RangeCheckBoxClick(box); };
  for (TOVUnitEdit* edit : {InitQtyGreaterUntEdt, InitQtyLessUntEdt, RcmQtyGreaterUntEdt, RcmQtyLessUntEdt,
                            ModQtyGreaterUntEdt, ModQtyLessUntEdt}) {
    edit->OnChange = [this, edit](TObject*) { FilterControlChange(edit); };
    // The focus goes to the inner edit field rather than to the composite control, so the event
    // filter has to sit on the inner one.
    edit->EditField()->installEventFilter(this);
  }
  // The two duration bounds are put in order on each change, before the filter state is refreshed.
  // The quantity edits above go through FilterControlChange instead.
  for (TOVUnitEdit* edit : {DlyFromUntEdt, DlyToUntEdt}) {
    edit->OnChange = [this, edit](TObject*) {
      KeepValueRangesOrdered(edit);
      FilterInputControlChange();
    };
    edit->EditField()->installEventFilter(this);
  }
  for (TOVDateTimeEdit* edit : {InitDateFromDtTmEdt, InitDateToDtTmEdt, RcmDateFromDtTmEdt, RcmDateToDtTmEdt}) {
    edit->OnChange = [this](TObject*) { FilterInputControlChange(); };
    // The bounds are ordered on a date change, not on each edit of the text, so a half-typed date
    // does not move the other bound.
    edit->OnDateChange = [this, edit](TObject*) { KeepDateRangesOrdered(edit); };
    edit->MaskEdit()->installEventFilter(this);
  }
}

// The filter edits' focus: a value being typed is taken before a toolbar command runs.
bool TOVRecommendationsForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    // The watched object is an inner field, so the composite control it belongs to is found by
    // ancestry. The cast relies on the filter being installed on widgets, as ConnectEvents does.
    // The event is not consumed: it goes on to the base class after the focus has been noted.
    for (TControl* control : std::initializer_list<TControl*>{
             InitQtyGreaterUntEdt, InitQtyLessUntEdt, RcmQtyGreaterUntEdt, RcmQtyLessUntEdt, ModQtyGreaterUntEdt,
             ModQtyLessUntEdt, DlyFromUntEdt, DlyToUntEdt, InitDateFromDtTmEdt, InitDateToDtTmEdt,
             RcmDateFromDtTmEdt, RcmDateToDtTmEdt})
      if (control->Widget()->isAncestorOf(static_cast<QWidget*>(watched))) {
        if (event->type() == QEvent::FocusIn) FilterControlEnter(control);
        else FilterControlExit(control);
        break;
      }
  }
  return TOVDataAppletForm::eventFilter(watched, event);
}

// Gives an empty string when there is no language service, so captions, hints and pick lists come
// out blank rather than failing.
QString TOVRecommendationsForm::Text(int id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Null for an index outside the three tabs, such as the -1 of a page control with no active page.
// ActiveGrid passes this null on, and MenuPopup tests for it.
TOVReportDBGrid* TOVRecommendationsForm::GridOf(int tab) const {
  switch (tab) {
    case tabChanges: return SOChangeRcmDBGrd;
    case tabNewOrders: return NewOrderRcmDBGrd;
    case tabOthers: return OthersRcmDBGrd;
    default: return nullptr;
  }
}

// Also null while the data module does not exist yet. A table returned here may still be closed,
// so PublishMasterContext checks Active before reading fields.
TOVTable* TOVRecommendationsForm::TableOf(int tab) const {
  if (!RecommendationsDM) return nullptr;
  switch (tab) {
    case tabChanges: return RecommendationsDM->SOChangeRcmTbl_;
    case tabNewOrders: return RecommendationsDM->BaseSONewRcmTbl_;
    case tabOthers: return RecommendationsDM->OtherRcmTbl_;
    default: return nullptr;
  }
}

int TOVRecommendationsForm::ActiveTab() const { return SupplyRecommendationsPageControl->ActivePageIndex(); }

TOVReportDBGrid* TOVRecommendationsForm::ActiveGrid() const { return GridOf(ActiveTab()); }

QWidget* TOVRecommendationsForm::GetGridBackPanel(TOVReportDBGrid* grid) {
  if (grid == SOChangeRcmDBGrd) return ChangeRcmBackPnl;
  if (grid == NewOrderRcmDBGrd) return NewOrderRcmBackPnl;
  if (grid == OthersRcmDBGrd) return OthersRcmBackPnl;
  return nullptr;
}

void TOVRecommendationsForm::ClearGridSelection(TOVReportDBGrid* grid) {
  grid->SelectedRows().Clear();
  grid->update();
}

// ---- editability

bool TOVRecommendationsForm::IsEditable() {
  // Asks for the rights anew on each call. Both read-only flags must be off, and the class and its
  // status field must each grant access 1; the change recommendation class stands for all three
  // tabs.
  return !ReadOnlyMode && !SimulateReadOnly && GetClassAccess(rf::kChangeRcmClass) == 1 &&
         GetFieldAccess(rf::kChangeRcmClass, QStringLiteral("status")) == 1;
}

void TOVRecommendationsForm::ApplyReadOnlyMode(bool readOnly) {
  TTraceScope trace(*this, "ApplyReadOnlyMode");
  ReadOnlyMode = readOnly;
  // The form is locked by the mode or by missing class rights. Passing false therefore does not
  // unlock the grids for a user who may not write the class.
  const bool locked = readOnly || GetClassAccess(rf::kChangeRcmClass) != 1;
  for (TOVReportDBGrid* grid : {SOChangeRcmDBGrd, NewOrderRcmDBGrd, OthersRcmDBGrd}) {
    TDBGridOptions options = grid->Options();
    // Row selection and cell editing replace each other. Each branch removes one and adds the
    // other, so the method can be called repeatedly and in either direction without leaving a
    // mixture.
    if (locked) {
      options = options + TDBGridOptions{dgRowSelect} - TDBGridOptions{dgEditing, dgAlwaysShowEditor};
    } else {
      options = options - TDBGridOptions{dgRowSelect} + TDBGridOptions{dgEditing, dgAlwaysShowEditor};
    }
    grid->SetOptions(options);
    grid->SetReadOnly(locked);
  }
  ChangeRcmHeaderPnl->SetVisible(!locked);
  // Class access without access to the status field leaves the grids editable but switches confirm
  // and reject off. Whether there are any rows is not considered here; EnableRecommendationButtons
  // does that, and whichever of the two runs last decides the state.
  const bool statusWritable = !locked && GetFieldAccess(rf::kChangeRcmClass, QStringLiteral("status")) == 1;
  for (int32_t button : {ConfirmButton, RejectButton}) SetToolbarButtonEnabledState(button, statusWritable ? -1 : 0);
}

void TOVRecommendationsForm::EnableRecommendationButtons(bool hasRecords) {
  // The state is passed as the COM booleans, -1 for true and 0 for false. Selecting rows needs no
  // write access, so this button does not depend on IsEditable as the other two do.
  SetToolbarButtonEnabledState(SelectAllButton, hasRecords && !SimulateReadOnly ? -1 : 0);
  const bool confirm = hasRecords && !SimulateReadOnly && IsEditable();
  for (int32_t button : {ConfirmButton, RejectButton}) SetToolbarButtonEnabledState(button, confirm ? -1 : 0);
}

void TOVRecommendationsForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVDataAppletForm::NotificationFromContainer(id, params, passOn);
  if (id != u"SimulateReadOnly") return;
  const bool value = params.ToBool();
  // Sets ReadOnlyMode and the grid options. SimulateReadOnly has to be stored before
  // EnableRecommendationButtons, which reads it both directly and through IsEditable.
  ApplyReadOnlyMode(value);
  SimulateReadOnly = value;
  EnableRecommendationButtons(!value);
}

void TOVRecommendationsForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  ApplyReadOnlyMode(GetReadOnlyApplet());
  ClearGridSelection(SOChangeRcmDBGrd);
}

void TOVRecommendationsForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  RefreshDisplayPrecision();
}

void TOVRecommendationsForm::RefreshDisplayPrecision() {
  if (!RecommendationsDM) return;
  bool ok = false;
  // A preference that is not a whole number falls back to 2 decimals: " 3 " gives 3, while an
  // empty text or "x" gives 2.
  const int precision = Preference(3).trimmed().toInt(&ok);
  DisplayPrecision = ok ? precision : 2;
  SetFilterDecimals(DisplayPrecision);
  RecommendationsDM->SetDisplayPrecision(DisplayPrecision);
}

void TOVRecommendationsForm::RefreshDisplayPrecisionEventHandler(TObject*) {
  // Repaints and nothing more. Calling RefreshDisplayPrecision from here would set the precision
  // again in answer to its own change.
  for (TOVReportDBGrid* grid : {SOChangeRcmDBGrd, NewOrderRcmDBGrd, OthersRcmDBGrd}) grid->update();
}

void TOVRecommendationsForm::SetFilterDecimals(int value) {
  // Marks the changes below as made by the program. The rollback puts back the earlier value
  // rather than plain false, also after an exception, so a nested use does not end the outer one
  // too early.
  const QScopedValueRollback adjusting(m_adjustingControls, true);
  // The value is limited before it is narrowed to eight bits: -1 becomes 0 and 300 becomes 255,
  // where a bare cast would give 255 and 44. Edits that take whole numbers are left alone.
  for (TOVUnitEdit* edit : {InitQtyGreaterUntEdt, InitQtyLessUntEdt, RcmQtyGreaterUntEdt, RcmQtyLessUntEdt,
                            ModQtyGreaterUntEdt, ModQtyLessUntEdt, DlyFromUntEdt, DlyToUntEdt})
    if (!edit->IntegersOnly()) edit->SetDecimals(uint8_t(std::clamp(value, 0, 255)));
}

// ---- the status column

void TOVRecommendationsForm::FillStatusPickList(TOVReportDBGrid* grid, const QString& field) {
  TDBGridColumns& columns = grid->Columns();
  for (int i = 0; i < columns.Count(); ++i)
    if (TColumn* column = columns.Items(i); column->FieldName() == field) {
      // Emptied first, so that filling the list a second time does not double its two entries.
      column->PickList().clear();
      column->PickList() << Text(12441) << Text(12442);
    }
}

// Answers for the record the data set stands on, whichever caller asks. DrawStatusCell therefore
// relies on the fields giving the values of the row being drawn while the grid paints. No table, a
// closed or empty one, a missing field and a null value all mean no.
bool TOVRecommendationsForm::RowMayChange(TOVReportDBGrid* grid) {
  TDataSet* table = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
  if (!table || !table->Active() || table->IsEmpty()) return false;
  // The changes table decides through its calculated field. The other two go by the status itself:
  // a row with status 1 may change, one with 3 (confirmed) or 4 (rejected) may not.
  if (grid == SOChangeRcmDBGrd) {
    TField* can = table->FindField(QStringLiteral("Calc_CanEditStatus"));
    return can && !can->IsNull() && can->AsBoolean();
  }
  TField* status = table->FindField(QStringLiteral("status"));
  return status && !status->IsNull() && status->AsInteger() == TOVRecommendationsDM::kStatusOpen;
}

void TOVRecommendationsForm::UpdateStatusButtonStyle(TOVReportDBGrid* grid) {
  const bool may = RowMayChange(grid);
  TDBGridColumns& columns = grid->Columns();
  for (int i = 0; i < columns.Count(); ++i)
    if (TColumn* column = columns.Items(i); column->FieldName() == u"status") {
      // A row that may change gets the pick list button and an editable cell; any other row loses
      // both. Leaving out either half would offer a button that does nothing or an editor without
      // its list.
      column->SetButtonStyle(may ? cbsAuto : cbsNone);
      column->SetReadOnly(!may);
    }
}

void TOVRecommendationsForm::DrawStatusCell(TOVReportDBGrid* grid, const TRect& rect, int dataCol, TColumn* column,
                                            TGridDrawState state) {
  // Rows that may change, and the other columns, keep the drawing the grid has already done.
  if (!column || column->FieldName() != u"status" || RowMayChange(grid)) return;
  TCanvas& canvas = grid->Canvas();
  canvas.Brush.Color = GetApplicationReadOnlyColor();
  canvas.FontColor = clWindowText;
  // Filling the cell wipes out its text, so the default drawing has to follow to put the text back
  // on the new background.
  canvas.FillRect(rect);
  grid->DefaultDrawColumnCell(rect, dataCol, column, state);
}

void TOVRecommendationsForm::SOChangeRcmDSDataChange() {
  // Data changes can also arrive while the form is being loaded or destroyed, when the toolbar
  // must not be touched.
  if (!RecommendationsDM || ComponentState().testFlag(csLoading) || ComponentState().testFlag(csDestroying)) return;
  TOVTable* table = RecommendationsDM->SOChangeRcmTbl_;
  EnableRecommendationButtons(table->Active() && !table->IsEmpty());
}

// ---- tabs, headers, menus

void TOVRecommendationsForm::SupplyRecommendationsPageControlChange() {
  const int tab = ActiveTab();
  const bool changes = tab == tabChanges, others = tab == tabOthers;
  // The quantity and date filter pages go with the changes tab, whose table has the initial and
  // modified values, and are hidden on the other two.
  QtyFiltersTbSht->SetTabVisible(changes);
  DateFiltersTbSht->SetTabVisible(changes);
  OrderTypesCheckBox->setEnabled(!others);
  // The list needs both a suitable tab and a ticked box. On Others both controls are disabled but
  // the tick is kept, so going back to New Orders enables the list again only if the box was
  // ticked before.
  OrderTypesChkLst->setEnabled(!others && OrderTypesCheckBox->Checked());
  SupplierBuyFromBtnEdt->SetOVEnabled(!others);
  SupplierShipFromBtnEdt->SetOVEnabled(!others);
  FilterInputControlChange();
  // The newly shown tab stands on a different record of a different table, so connected details
  // need its context.
  PublishMasterContext();
}

void TOVRecommendationsForm::ChangeRcmHeaderPnlClick(TPanel* header) {
  ComPtr<IOVTraceService> trace = GetTraceService();
  // The low 32 bits of the form's address as eight upper-case hex digits, padded with zeros:
  // 0x12AB is written as 000012AB. It tells several open forms apart in the trace.
  const QString address = QStringLiteral("%1").arg(quintptr(this) & 0xFFFFFFFFu, 8, 16, QLatin1Char('0')).toUpper();
  const QString where = QStringLiteral("TOVRecommendationsForm._ChangeRcmHeaderPnlClick (Self= $%1)").arg(address);
  if (trace) trace->Trace(4, QStringLiteral("+ENTER--> ") + where);
  QElapsedTimer cycles;
  cycles.start();
  // Writes the exit line when the method is left, also after the rethrow below, so the exception
  // line comes before it. The number traced is the elapsed time in nanoseconds. The members are
  // references, so the three locals must be declared before this object and outlive it.
  struct TExit {
    ComPtr<IOVTraceService>& trace;
    const QString& where;
    QElapsedTimer& cycles;
    ~TExit() {
      if (trace)
        trace->Trace(4, QStringLiteral("-EXIT<--- %1 [%2 cycles]").arg(where).arg(cycles.nsecsElapsed()));
    }
  } exit{trace, where, cycles};
  try {
    // A header that is neither of the first two selects the Others grid, so a further tab would
    // need a case of its own.
    TOVReportDBGrid* grid = header == ChangeRcmHeaderPnl ? SOChangeRcmDBGrd
                            : header == NewOrderRcmHeaderPnl ? NewOrderRcmDBGrd
                                                             : OthersRcmDBGrd;
    grid->setFocus();
  } catch (const Exception& error) {
    if (trace)
      trace->Trace(3, QStringLiteral(">>> UNHANDLED: %1.Message= '%2' <<<").arg(error.ClassName(), error.Message()));
    // The exception is traced and passed on unchanged; callers still see the failure.
    throw;
  }
}

void TOVRecommendationsForm::MenuPopup(TPopupMenu* menu) {
  // The items are filled each time the menu opens, so they reflect the current row and
  // connections. The active grid is the one whose menu can be opened.
  if (TOVReportDBGrid* grid = ActiveGrid()) grid->FillDefaultMenuItems(false);
  FillAutoNavPopupMenu(menu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(menu, nullptr);
}

void TOVRecommendationsForm::ToolbarButtonClick(int32_t cookie, bool down) {
  // While a run over the recommendations is going, further clicks are dropped, so that a second
  // run or a column change cannot start in the middle of it.
  if (m_runGoing) return;
  // A toolbar click need not take the focus from a filter edit. The value being typed is taken
  // over first, so the command below works with what the user sees.
  CommitFocusedFilterControl();
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  const int tab = ActiveTab();
  // Without an active page the index is -1, which must not reach the chooser array.
  if (tab < 0) return;
  if (cookie == ColumnSelectorButton) {
    TOVColumnChooserDialog* choosers[] = {SupplyOrderChangeColumnChooserDialog, NewOrderColumnChooserDialog,
                                          OthersColumnChooserDialog};
    choosers[tab]->Execute();
  } else if (cookie == SelectAllButton) {
    SelectAllRecords(GridOf(tab));
  } else if (cookie == ConfirmButton || cookie == RejectButton) {
    // Confirming and rejecting share one routine; the last argument is true for confirm and false
    // for reject.
    ConfirmSelectedRecommendations(GridOf(tab), TableOf(tab), cookie == ConfirmButton);
  }
}

// ---- as a master

void TOVRecommendationsForm::RefreshContextEventHandler(TObject*) { PublishMasterContext(); }

// Replaces the published context with the keys of the active tab's current record. Called on a tab
// change and whenever the data module reports a new context.
void TOVRecommendationsForm::PublishMasterContext() {
  if (!RecommendationsDM) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  // Emptied before anything else, so keys from the previous tab cannot linger: going from the
  // changes tab to Others leaves just the warehouse item. A failing call raises, and the details
  // are then not notified.
  OleCheck(master->Clear());
  const int tab = ActiveTab();
  TOVTable* table = TableOf(tab);
  if (table && table->Active()) {
    const bool empty = table->IsEmpty();
    auto value = [&](const char* name) {
      TField* field = table->FindField(QString::fromLatin1(name));
      // An empty table, an unknown field and a null field all give Null. The key is still added,
      // so a detail can tell that there is no record from a key that this tab does not publish.
      return !empty && field && !field->IsNull() ? OleVariant(field->AsInteger()) : OleVariant::Null();
    };
    auto add = [&](const char* key, const OleVariant& v) { OleCheck(master->Add(QString::fromLatin1(key), 0, v)); };
    if (tab == tabChanges) {
      add("BOSupplyOrder.Id", value("supplyOrderP"));
      add("BOSupplyOrder.Cls", value("supplyOrderP.cls"));
      add("BOSupplyTransaction.Id", value("supplyOrderP.transactionP"));
      add("BOSupplyTransaction.Type", value("supplyOrderP.transactionP.type"));
      add("BOWarehouseItem.Id", value("supplyOrderP.warehouseItemP"));
    } else if (tab == tabNewOrders) {
      add("BOSupplyOrder.Id", value("plannedSupplyOrderP"));
      add("BOSupplyOrder.Cls", value("plannedSupplyOrderP.cls"));
      add("BOSupplyTransaction.Id", value("plannedSupplyOrderP.transactionP"));
      // The transaction's type, as the changes tab publishes it.
      add("BOSupplyTransaction.Type", value("plannedSupplyOrderP.transactionP.type"));
      add("BOWarehouseItem.Id", value("warehouseItemP"));
    } else {
      add("BOWarehouseItem.Id", value("warehouseItemP"));
    }
  }
  // Reached also when the table is closed and nothing was added, so that details let go of the old
  // record.
  NotifyAllDetails();
}

// ---- as a detail

void TOVRecommendationsForm::NewMasterConnecting(IOVMasterData* master) {
  TOVDataAppletForm::NewMasterConnecting(master);
  // A plain connection is not a drill-down. DrillDownContextSetting turns the mode on, and until
  // then Notified does nothing beyond its base call and the busy state.
  DrillDownMode = false;
  // The filters stay hidden for as long as a master is connected; MasterConnectionClosing brings
  // them back.
  FiltersShrnkPnl->SetVisible(false);
}

void TOVRecommendationsForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                     const QString& indexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, indexName);
  TTraceScope trace(*this, "DrillDownContextSetting");
  DrillDownMode = true;
  // Kept in a single char, so the comparisons here and in Notified cast the expected class in the
  // same way.
  MasterClassType = char(classType & 0xFF);
  MasterIndexName = indexName;
  // The mode, class and index are stored before they are checked. After a refusal here a later
  // Notified meets the same values and refuses them too, instead of showing rows for an
  // unsupported master.
  if (MasterClassType != char(rf::kSupplyOrderClass))
    throw Exception(QStringLiteral(
        "Could not set navigation context for TOVRecommendationsForm: Unsupported Master Class Type."));
  if (MasterIndexName != u"SOChangeRcmPV")
    throw Exception(QStringLiteral(
        "Could not set navigation context for TOVRecommendationsForm: Unsupported Master Class Index Name."));
  SetDDCtx_RecommendationsBySupplyOrder();
}

void TOVRecommendationsForm::SetDDCtx_RecommendationsBySupplyOrder() {
  RecommendationsDM->SetDDCtx_RecommendationsBySupplyOrder();
  // New orders and the others are not reached through a supply order, so the changes tab alone
  // stays open. It is also made active, since a hidden tab may have been the current one.
  NewOrderTabSheet->SetTabVisible(false);
  OthersTabSheet->SetTabVisible(false);
  SupplyRecommendationsPageControl->SetActivePageIndex(tabChanges);
}

void TOVRecommendationsForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // An unstable notification means the master is still moving; the table is not reloaded until the
  // master has settled.
  if (!stability) return;
  StartBusy();
  // Pairs with StartBusy on every way out: the early return outside drill-down, the two exceptions
  // and the normal end.
  struct TEndBusy {
    TOVRecommendationsForm* form;
    ~TEndBusy() { form->EndBusy(); }
  } endBusy{this};
  if (!DrillDownMode) return;
  if (MasterClassType != char(rf::kSupplyOrderClass))
    throw Exception(QStringLiteral("TOVRecommendationsForm can not process Notification: Unsupported Master Class Type."));
  if (MasterIndexName != u"SOChangeRcmPV")
    throw Exception(
        QStringLiteral("TOVRecommendationsForm can not process Notification: Unsupported Master Class Index Name."));
  Show_RecommendationsBySupplyOrder(master);
}

void TOVRecommendationsForm::Show_RecommendationsBySupplyOrder(IOVMasterData* master) {
  TTraceScope trace(*this, "Show_RecommendationsBySupplyOrder");
  try {
    const QString key = QStringLiteral("BOSupplyOrder.Id");
    int32_t count = 0;
    OleCheck(master->Get_KeyCount(key, count));
    // Just the first id is used, even if the master publishes several. No id at all is treated
    // like an invalid one and ends in the handler below.
    if (count <= 0) throw EInvalidId(QStringLiteral("No Supply Order Id found."));
    OleVariant value;
    OleCheck(master->Get_ValueForKey(key, 0, value));
    // A Null id, as a master publishes for an empty table, becomes the invalid record id, for
    // which the data module raises EInvalidId.
    RecommendationsDM->Show_RecommendationsBySupplyOrder(value.IsNull() ? COVAPIInvalidRecordID : value.ToInteger());
    ChangeRcmBackPnl->SetVisible(true);
  } catch (const EInvalidId&) {
    // Hides the grid, so that the rows of the previously shown order are not taken for the current
    // one. The next valid id shows it again. Other exceptions, such as those from OleCheck, pass
    // through to the caller.
    ChangeRcmBackPnl->SetVisible(false);
  }
}

void TOVRecommendationsForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // When the form is closing, or the data module is gone, there is no view left to restore.
  if (GetIsClosing() || !RecommendationsDM) return;
  // Undoes the drill-down: the data module goes back to all recommendations, the stored master is
  // forgotten, and the filters, the tabs and the changes panel reappear. The panel has to be shown
  // explicitly because a last invalid id may have left it hidden.
  RecommendationsDM->SetMasterMode();
  MasterClassType = 0;
  MasterIndexName.clear();
  DrillDownMode = false;
  FiltersShrnkPnl->SetVisible(true);
  ChangeRcmBackPnl->SetVisible(true);
  for (TTabSheet* sheet : {SupplyOrderChangeTabSheet, NewOrderTabSheet, OthersTabSheet}) sheet->SetTabVisible(true);
}

// ---- what the applet keeps per user

TIniOut* TOVRecommendationsForm::HasPersistentProperties() { return RecommendationsIniOut; }

void TOVRecommendationsForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  // Drops what was stored earlier, so the new state replaces it completely. The property names
  // below must be the same as in LoadClassContext, or a saved value is not found again.
  ClearPersistentProperties();
  WritePersistentProperty(QStringLiteral("FiltersShrnkPnl_Shrunk"), OleVariant(FiltersShrnkPnl->Shrinked()));
  WritePersistentProperty(QStringLiteral("SubFilterPgCntrl_ActivePage"),
                          OleVariant(int32_t(SubFilterPgCntrl->ActivePageIndex())));
  for (TOVColumnChooserDialog* chooser :
       {SupplyOrderChangeColumnChooserDialog, NewOrderColumnChooserDialog, OthersColumnChooserDialog})
    PersistGridColumnsInfoEx(this, chooser);
}

void TOVRecommendationsForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  // The present state serves as the default, so a user with nothing stored keeps the form as it
  // was built.
  FiltersShrnkPnl->SetShrinked(
      ReadPersistentPropertyWithDefault(QStringLiteral("FiltersShrnkPnl_Shrunk"), OleVariant(FiltersShrnkPnl->Shrinked()))
          .ToBool());
  const int page = ReadPersistentPropertyWithDefault(QStringLiteral("SubFilterPgCntrl_ActivePage"),
                                                     OleVariant(int32_t(SubFilterPgCntrl->ActivePageIndex())))
                       .ToInteger();
  // A stored index may not fit the pages that exist now. With four pages 0 to 3 are accepted,
  // while -1 or 4 leaves the current page in place.
  if (page >= 0 && page < SubFilterPgCntrl->PageCount()) SubFilterPgCntrl->SetActivePageIndex(page);
  for (TOVColumnChooserDialog* chooser :
       {SupplyOrderChangeColumnChooserDialog, NewOrderColumnChooserDialog, OthersColumnChooserDialog})
    RestoreGridColumnsInfoEx(this, chooser);
}

/*
 * Shows customer order lines in an editable grid that follows a shared master context. The
 * constructor builds the tables, data sources, grid and lookup dialogs; Notified then turns an
 * incoming context into a filter or a drill-down link and opens the tables through OpenGridTables.
 * Fields are created at the first open, so handlers that read them rely on that step having run.
 * Cell buttons lead to lookup tables whose chosen record is copied into the current line by the
 * Choose methods. Moving to another line, or changing one, publishes its keys back to the master
 * context, except while a notification is being handled. Column access depends on three things
 * together: the dataset state, the schema flag IsKTVSchema and the status of the line.
 */
#include "plugins/demandmanagement/OVCOLineGrid_FRM.h"

#include <QtCore/QScopedValueRollback>

#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVDateTimeDialog_FRM.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "pickers/OVUDFAdder_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/demandmanagement/OVDemandGridParts.h"
#include "plugins/demandmanagement/OVDemandManagementPlugIn_CO.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace {

// Both objects exist for their constructors, which run during static initialization, before a form
// of this class is created.
const TFormResourceRegistration coLineResource(TOVCOLineGridForm::StaticClass(), [](TComponent&) {});
const TOVDataAppletClassRegistration<TOVCOLineGridForm> coLineOperations;

// Asked by COLineTbl_BeforeInsert, where answering No cancels the insert.
constexpr int32_t SCreateLineLegacyWarning = 13673;
// The drill-down context the Customer Orders applet is opened with.
constexpr int32_t CustomerOrderDrillDownContext = 107;
// Handed to the browser just before OpenCustomerOrder runs the Customer Orders verb.
const QString CustomerOrderCreationFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");

// These paths serve both as field names of COLineTbl_ and as column names, and the cell button
// handler compares them with the selected field to pick its lookup. Most come in pairs: the path
// ending in code is what the user sees, the one without it is the reference that is stored.
const QString LineSiteCodeField = QStringLiteral("warehouseItemP.siteP.code");
const QString LineSiteIdField = QStringLiteral("warehouseItemP.siteP");
const QString LineWarehouseCodeField = QStringLiteral("warehouseItemP.warehouseP.code");
const QString LineWarehouseIdField = QStringLiteral("warehouseItemP.warehouseP");
const QString LineItemCodeField = QStringLiteral("warehouseItemP.code");
const QString LineItemIdField = QStringLiteral("warehouseItemP");
const QString LineShipToCodeField = QStringLiteral("shipTocustomerP.code");
const QString LineOrderCodeField = QStringLiteral("customerOrderP.code");

// What the lookups show and hand to a line.
const TOVDemandGridField LineWarehouseLookupFields[] = {
    {"id", "", false}, {"code", "", false}, {"description", "", false}, {"siteP", "", false}, {"siteP.code", "", false},
};
// ChooseItem reads code, UOM, salesPrice, warehouseP, siteP and the two parent codes from here by
// name, so an entry taken out of this list must also go from that method.
const TOVDemandGridField LineItemLookupFields[] = {
    {"id", "", false},         {"code", "", false},       {"description", "", false},
    {"UOM", "", false},        {"defaultSupplyMethod", "", false}, {"salesPrice", "", false},
    {"siteP", "", false},      {"siteP.code", "", false}, {"warehouseP", "", false},
    {"warehouseP.code", "", false},
    {"[BOProjectWarehouseSKUItem].projectP.code", "Project", false},
};
const TOVDemandGridField LineSiteLookupFields[] = {{"id", "", false}, {"code", "Site", false}, {"description", "", false}};
const TOVDemandGridField LineCustomerLookupFields[] = {
    {"id", "", false}, {"code", "Customer Code", false}, {"description", "Name", false}};
// ChooseCustomerOrder copies the three entries after id to the same names under customerOrderP on
// the line.
const TOVDemandGridField LineOrderLookupFields[] = {
    {"id", "", false}, {"code", "", false}, {"sellToCustomerP.code", "", false}, {"sellToCustomerP.type", "", false}};

// The status values a line offers, in the order of the pick list.
constexpr int32_t PickedStatuses[] = {2, 3, 5};

// Used as a filter path in BuildFilter; the spelling has to match the entry in LineFields and the
// column in LineColumns character for character.
const QString LineProjectField = QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");
const QString LinePlanningGroupField = QStringLiteral("warehouseItemP.planningWarehouseItemGroupP.code");

// Includes reference fields that have no column of their own, such as warehouseItemP.siteP,
// because the Choose methods write them and PublishMasterData sends some of them out. A field
// reached with FieldByName elsewhere must be listed here.
const TOVDemandGridField LineFields[] = {
    {"id", "Customer Order", false},
    {"code", "Order Line Code", true},
    {"warehouseItemP.siteP.code", "", true},
    {"warehouseItemP.siteP", "", true},
    {"warehouseItemP.warehouseP", "Warehouse ID", true},
    {"warehouseItemP.warehouseP.code", "Warehouse", true},
    {"warehouseItemP", "Item ID", true},
    {"warehouseItemP.code", "Item", true},
    {"warehouseItemP.UOM", "UOM", true},
    {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "", false},
    {"dueDate", "Due Date", true},
    {"actualDate", "Actual Date", false},
    {"quantity", "", true},
    {"salesPrice", "", true},
    {"requestedDate", "", true},
    {"requestedDateLateness", "", false},
    {"demandOrderTransactionP", "Demand Transaction", true},
    {"lateness", "", true},
    {"shipTocustomerP", "", true},
    {"shipTocustomerP.code", "Ship-To Customer", true},
    {"shipTocustomerP.description", "", true},
    {"previousPlannedDate", "", true},
    {"customerOrderP.sellToCustomerP.code", "Sell-To Customer", true},
    {"consumptionType", "", true},
    {"requestedQuantity", "Requested Qty", true},
    {"customerOrderP.id", "", false},
    {"customerOrderP.code", "Customer Order", true},
    {"customerOrderP.sellToCustomerP.type", "Sell-To Customer Type", true},
    {"status", "Status", true},
    {"committedDate", "", true},
    {"committedDateLateness", "", true},
    {"priority", "", true},
    {"demandOrderTransactionP.demandOrderP", "", false},
    {"customerOrderP", "", true},
    {"sequenceNumber", "", true},
    {"warehouseItemP.description", "", false},
    {"earliestShippingDate", "", false},
    {"plannedDate", "", false},
    {"warehouseItemP.planningWarehouseItemGroupP.code", "", false},
};

// Each name matches a field in LineFields except LkpConsumptionType and Calc_LatenessIncrease,
// which OpenGridTables creates separately as a lookup field and a calculated field.
const TOVDemandGridColumn LineColumns[] = {
    {"sequenceNumber", "Sequence No.", 70, false},
    {"warehouseItemP.siteP.code", "Site", 93, false},
    {"warehouseItemP.warehouseP.code", "Warehouse", 90, false},
    {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "Project", 90, false},
    {"warehouseItemP.code", "Item", 90, false},
    {"warehouseItemP.description", "Item Description", 120, false},
    {"status", "Status", 70, false},
    {"dueDate", "Due Date", 100, false},
    {"previousPlannedDate", "Previous Planned Date", 100, false},
    {"quantity", "Quantity", 70, false},
    {"warehouseItemP.UOM", "UOM", 50, true},
    {"shipTocustomerP.code", "Ship-to Customer", 90, false},
    {"customerOrderP.code", "Order Code", 90, false},
    {"customerOrderP.sellToCustomerP.code", "Sell-to Customer", 90, false},
    {"code", "Order Line Code", 90, false},
    {"LkpConsumptionType", "Consumption Type", 110, false},
    {"priority", "Priority", 60, false},
    {"salesPrice", "Sales Price", 70, false},
    {"requestedDate", "Requested Date", 100, false},
    {"requestedQuantity", "Requested Qty", 70, false},
    {"committedDate", "Committed Date", 100, false},
    {"earliestShippingDate", "Earliest Shipping Date", 100, true},
    {"lateness", "Lateness (Due Date)", 80, true},
    {"requestedDateLateness", "Lateness (Requested Date)", 80, false},
    {"committedDateLateness", "Lateness (Committed Date)", 80, false},
    {"plannedDate", "Planned Date", 100, false},
    {"warehouseItemP.planningWarehouseItemGroupP.code", "Planning Item Group", 90, false},
    {"Calc_LatenessIncrease", "Lateness Increase", 100, false},
};

}  // namespace

// Creation order matters: data sources need their tables, the grid needs its data source, and the
// navigator, sorter and field adder need the grid. No table is opened here; that waits for the
// first stable notification or a press of Duplicate.
TOVCOLineGridForm::TOVCOLineGridForm(const TOVContainedFormArgs& args) : TOVDemandPlanGridForm(args) {
  GridIndex = 1;
  SetCaption(QStringLiteral("Customer Order Lines"));
  // Gives the filter members defined values before a notification arrives.
  ResetFilterValues();
  COLineTbl_ = MakeDemandTable(this, QStringLiteral("COLineTbl_"), QStringLiteral("BOCustomerOrderLine"));
  COLineDtSrc = MakeDataSource(this, QStringLiteral("COLineDtSrc"), COLineTbl_);
  MasterTbl_ = MakeDemandTable(this, QStringLiteral("MasterTbl_"), QStringLiteral("BODemandOrder"));
  // This table serves as the master side of drill-down links and is not edited through this form.
  MasterTbl_->SetReadOnly(true);
  MasterDtSrc = MakeDataSource(this, QStringLiteral("MasterDtSrc"), MasterTbl_);
  BuyerPlannerTbl_ = MakeDemandTable(this, QStringLiteral("BuyerPlannerTbl_"), QStringLiteral("BOBuyerPlanner"));
  BuyerPlannerDtSrc = MakeDataSource(this, QStringLiteral("BuyerPlannerDtSrc"), BuyerPlannerTbl_);
  // Opening and scrolling can take long, so each start is paired with an end on the matching After
  // event.
  for (TOVTable* table : {COLineTbl_, MasterTbl_}) {
    table->BeforeOpen = table->BeforeScroll = [this](TDataSet* dataSet) { StartLongOperation(dataSet); };
    table->AfterOpen = table->AfterScroll = [this](TDataSet* dataSet) { EndLongOperation(dataSet); };
  }
  // Replaces the AfterOpen handler assigned in the loop above, so it has to end the long operation
  // itself before it applies the column rules. AfterScroll keeps the handler from the loop.
  COLineTbl_->AfterOpen = [this](TDataSet* dataSet) {
    EndLongOperation(dataSet);
    COLineTbl_AfterOpen(dataSet);
  };
  COLineTbl_->BeforeInsert = [this](TDataSet* dataSet) { COLineTbl_BeforeInsert(dataSet); };
  COLineTbl_->OnNewRecord = [this](TDataSet* dataSet) { COLineTbl_NewRecord(dataSet); };
  COLineTbl_->AfterPost = [this](TDataSet* dataSet) { COLineTbl_AfterPost(dataSet); };
  COLineTbl_->OnPostError = [this](TDataSet* dataSet, EDatabaseError& error, TDataAction& action) {
    COLineTbl_PostError(dataSet, error, action);
  };
  COLineTbl_->BeforeDelete = [this](TDataSet* dataSet) { Tbl_BeforeDelete(dataSet); };
  // The increase is worked out from the planned and previous planned dates whenever the dataset
  // recalculates, and is not stored with the line.
  COLineTbl_->OnCalcFields = [](TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("Calc_LatenessIncrease"))
        ->SetAsInteger(LatenessIncrease(dataSet->FindField(QStringLiteral("plannedDate")),
                                        dataSet->FindField(QStringLiteral("previousPlannedDate"))));
  };
  // Copied after both handlers are assigned; taken any earlier, the copies would hold no handler.
  SavedBeforeDelete = COLineTbl_->BeforeDelete;
  SavedBeforeInsert = COLineTbl_->BeforeInsert;
  // A null field means the record as a whole changed, a non-null one that a single field did. Keys
  // are published in both cases, since editing a reference such as warehouseItemP changes what the
  // details should show.
  COLineDtSrc->OnDataChange = [this](TObject*, TField* field) {
    // Another current line: the status rules of its status.
    if (!field) COLineDBGrdRecordChange(COLineDBGrd);
    PublishMasterData();
  };
  COLineDtSrc->OnStateChange = [this](TObject* sender) { COLineDtSrcStateChange(sender); };
  // Supplies the texts for status values: StatusText looks a key up in it and
  // COLineTbl_statusSetText searches it the other way.
  COLineTbl_Status_LookupDataSet = new TOVEnumLookupDataSet(this);
  COLineTbl_Status_LookupDataSet->SetName(QStringLiteral("COLineTbl_Status_LookupDataSet"));
  COLineTbl_Status_LookupDataSet->SetDataSet(COLineTbl_);
  COLineTbl_Status_LookupDataSet->SetDataField(QStringLiteral("status"));
  // Feeds the LkpConsumptionType lookup field that OpenGridTables creates.
  COLineTbl_ConsumptionType_LookupDataSet = new TOVEnumLookupDataSet(this);
  COLineTbl_ConsumptionType_LookupDataSet->SetName(QStringLiteral("COLineTbl_ConsumptionType_LookupDataSet"));
  COLineTbl_ConsumptionType_LookupDataSet->SetDataSet(COLineTbl_);
  COLineTbl_ConsumptionType_LookupDataSet->SetDataField(QStringLiteral("consumptionType"));

  COLineBackPnl = MakeControl<TPanel>(this, this, QStringLiteral("COLineBackPnl"));
  COLineBackPnl->SetAlign(alClient);
  COLineBackPnl->SetBevelOuter(bvLowered);
  COLineHeaderPnl = MakeControl<TPanel>(this, COLineBackPnl, QStringLiteral("COLineHeaderPnl"));
  COLineHeaderPnl->SetBounds(0, 0, 200, 19);
  COLineHeaderPnl->SetAlign(alTop);
  COLineDBNvgtr = MakeControl<TOVDBNavigator>(this, COLineHeaderPnl, QStringLiteral("COLineDBNvgtr"), 0, 0, 56, 14);
  COLineDBNvgtr->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  COLineDBNvgtr->SetDataSource(COLineDtSrc);
  DuplicateSpeedButton = MakeControl<TSpeedButton>(this, COLineHeaderPnl, QStringLiteral("DuplicateSpeedButton"), 58, 0, 14, 14);
  DuplicateSpeedButton->SetFlat(true);
  DuplicateSpeedButton->SetHint(QStringLiteral("Duplicate"));
  DuplicateSpeedButton->OnClick = [this](TObject* sender) { DuplicateSpeedButtonClick(sender); };
  LoadSpeedButtonGlyph(DuplicateSpeedButton, QStringLiteral("COVBMP_CMN_COPY"));
  COLineDBGrd = MakeDemandGrid(this, COLineBackPnl, QStringLiteral("COLineDBGrd"), COLineDtSrc, LineColumns);
  // The names in this loop and the next two must stay in LineColumns, because the column found is
  // used directly. Of these four, sequenceNumber is opened again by COLineDtSrcStateChange while a
  // line is being inserted.
  for (const char* readOnly : {"sequenceNumber", "dueDate", "previousPlannedDate", "LkpConsumptionType"})
    FindDemandColumn(COLineDBGrd, QString::fromLatin1(readOnly))->SetReadOnly(true);
  // These are starting styles; COLineDtSrcStateChange sets the buttons again each time the dataset
  // changes state.
  for (const char* ellipsis : {"warehouseItemP.siteP.code", "warehouseItemP.warehouseP.code", "warehouseItemP.code",
                               "shipTocustomerP.code", "customerOrderP.code", "requestedDate", "committedDate"})
    FindDemandColumn(COLineDBGrd, QString::fromLatin1(ellipsis))->SetButtonStyle(cbsEllipsis);
  // Three rows are enough to show the whole status list, which is filled from the three entries of
  // PickedStatuses.
  for (const char* dropDown : {"status", "LkpConsumptionType"})
    FindDemandColumn(COLineDBGrd, QString::fromLatin1(dropDown))->SetDropDownRows(3);
  COLineDBNvgtr->SetGrid(COLineDBGrd);
  COLineDBNvgtr->BeforeAction = [this](TObject*, TNavigateBtn button) { OVDBNavigatorBeforeAction(COLineDBNvgtr, button); };
  // Cancelling a duplicated line does not reach AfterPost, so the button that
  // DuplicateSpeedButtonClick disabled is enabled here.
  COLineDBNvgtr->OnClick = [this](TObject*, TNavigateBtn button) {
    OVDBNavigatorClick(COLineDBNvgtr, button);
    if (button == nbCancel) DuplicateSpeedButton->setEnabled(true);
  };
  COLineDBGrd->OnEditButtonClick = [this](TObject* sender) { COLineDBGrdEditButtonClick(sender); };
  COLineDBGrd->OnRecordChange = [this](TObject* sender) { COLineDBGrdRecordChange(sender); };
  CustomerOrderLineTblSrtr = new TOVTableSorter(this);
  CustomerOrderLineTblSrtr->SetName(QStringLiteral("CustomerOrderLineTblSrtr"));
  CustomerOrderLineTblSrtr->SetDBGrid(COLineDBGrd);
  CustomerOrderLineTblSrtr->BeforeSort = [this](TObject* sender) { SorterBeforeSort(sender); };
  CustomerOrderLineTblSrtr->AfterSort = [this](TObject* sender) { SorterAfterSort(sender); };
  COLineUDFAdr = new TOVUDFAdder(this);
  COLineUDFAdr->SetName(QStringLiteral("COLineUDFAdr"));
  COLineUDFAdr->SetDBGrid(COLineDBGrd);
  COLineUDFAdr->Set_DataSource(COLineDtSrc);

  LkpSiteTbl_ = MakeLookupTable(this, QStringLiteral("LkpSiteTbl_"), QStringLiteral("BOSite"), QStringLiteral("primaryPV"));
  // A second table on the same class as LkpSiteTbl_. It is moved to the site of the current line
  // to restrict warehouses and items, and having its own cursor it does not disturb the table
  // behind the site dialog.
  LkpMasterSiteTbl_ = MakeLookupTable(this, QStringLiteral("LkpMasterSiteTbl_"), QStringLiteral("BOSite"), QStringLiteral("primaryPV"));
  LkpMasterSiteDtSrc = MakeDataSource(this, QStringLiteral("LkpMasterSiteDtSrc"), LkpMasterSiteTbl_);
  LkpDetailWarehouseTbl_ = MakeLookupTable(this, QStringLiteral("LkpDetailWarehouseTbl_"), QStringLiteral("BOWarehouse"),
                                           QStringLiteral("warehousePV"));
  LkpDetailWarehouseDtSrc = MakeDataSource(this, QStringLiteral("LkpDetailWarehouseDtSrc"), LkpDetailWarehouseTbl_);
  LkpDetailWarehouseSKUItemTbl_ = MakeLookupTable(this, QStringLiteral("LkpDetailWarehouseSKUItemTbl_"),
                                                  QStringLiteral("BOWarehouseSKUItem"), QStringLiteral("warehousePV.warehouseItemPV"));
  // Which master each lookup follows is chosen by its cell button.
  SetMasterLink(LkpDetailWarehouseTbl_, QString(), nullptr);
  SetMasterLink(LkpDetailWarehouseSKUItemTbl_, QString(), nullptr);
  LkpCustomerTbl_ = MakeLookupTable(this, QStringLiteral("LkpCustomerTbl_"), QStringLiteral("BOCustomer"), QStringLiteral("primaryPV"));
  LkpCustomerOrderTbl_ = MakeLookupTable(this, QStringLiteral("LkpCustomerOrderTbl_"), QStringLiteral("BOCustomerOrder"), QString());
  SiteDBLkpDlg = MakeLookupDialog(this, QStringLiteral("SiteDBLkpDlg"), LkpSiteTbl_, QStringLiteral("Select Site"),
                                  QStringLiteral("&Search for Site Code:"), {{"code", 90}, {"description", 180}});
  WarehouseDBLkpDlg = MakeLookupDialog(this, QStringLiteral("WarehouseDBLkpDlg"), LkpDetailWarehouseTbl_,
                                       QStringLiteral("Select Warehouse"), QStringLiteral("&Search for Warehouse Code:"),
                                       {{"code", 90}, {"description", 180}, {"siteP.code", 90}}, 420);
  WarehouseSKUItemDBLkpDlg = MakeLookupDialog(
      this, QStringLiteral("WarehouseSKUItemDBLkpDlg"), LkpDetailWarehouseSKUItemTbl_, QStringLiteral("Select SKU Item"),
      QStringLiteral("&Search for Item Code:"),
      {{"code", 80}, {"warehouseP.code", 80}, {"siteP.code", 80}, {"description", 160},
       {"[BOProjectWarehouseSKUItem].projectP.code", 90}},
      420);
  CustomerDBLkpDlg = MakeLookupDialog(this, QStringLiteral("CustomerDBLkpDlg"), LkpCustomerTbl_,
                                      QStringLiteral("Select Customer"), QStringLiteral("Search for Customer Code:"),
                                      {{"code", 90}, {"description", 180}});
  CustomerOrderDBLkpDlg = MakeLookupDialog(this, QStringLiteral("CustomerOrderDBLkpDlg"), LkpCustomerOrderTbl_,
                                           QStringLiteral("Customer Order Selector"),
                                           QStringLiteral("Search for Customer Order Code:"), {{"code", 90}});
  AutoNavPopupMenu = new TPopupMenu(this);
  AutoNavPopupMenu->SetName(QStringLiteral("AutoNavPopupMenu"));
  // The menu is filled anew at each popup, grid entries first and navigation entries after them.
  AutoNavPopupMenu->OnPopup = [this](TObject*) {
    COLineDBGrd->FillDefaultMenuItems(false);
    FillAutoNavPopupMenu(AutoNavPopupMenu, nullptr, false, nullptr, nullptr);
  };
  COLineDBGrd->SetPopupMenu(AutoNavPopupMenu);
  IniOut = MakeLookupIniOut(this, {SiteDBLkpDlg, WarehouseDBLkpDlg, WarehouseSKUItemDBLkpDlg, CustomerDBLkpDlg,
                                   CustomerOrderDBLkpDlg});
  AddGridToColumnChooser(COLineDBGrd, Caption());
  // Needs the header panel and the grid, so it has to come after both are made.
  ApplyReadOnly(GetReadOnlyApplet());
}

// Asks the browser and the session what is available and adapts the form to it. The results are
// kept in members, so later code tests a flag instead of asking again.
void TOVCOLineGridForm::AfterConstruction() {
  TOVDemandPlanGridForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // Without a browser the flag becomes false, and OpenCustomerOrder then returns at once.
  CustomerOrdersVerbAvailable = browser && browser->IsVerbAvailable(CustomerOrdersVerbGUID, GetDocumentForm().get());
  ComPtr<IOVSession> session = GetSession();
  // The leading :: is required: inside the class the plain name means the bool member, not the
  // function.
  IsKTVSchema = ::IsKTVSchema(session.get());
  // Hiding has effects beyond the display: BuildFilter ignores the status ticks when the status
  // column is not visible, and COLineTbl_NewRecord sets a due date only when that column is.
  for (const char* field : {"dueDate", "status", "plannedDate", "earliestShippingDate"})
    if (!IsFieldAvailable(QStringLiteral("BOCustomerOrderLine"), QString::fromLatin1(field)))
      HideDemandColumn(ColumnChooserDlg, COLineDBGrd, QString::fromLatin1(field));
  // With no session the class cannot be looked up, and the column is hidden as if the class did
  // not exist.
  if (!session || session->GetClassID(QStringLiteral("BOPlanningWarehouseItemGroup")) == COVAPIInvalidClassID)
    HideDemandColumn(ColumnChooserDlg, COLineDBGrd, LinePlanningGroupField);
}

// Calls TOVDataAppletForm directly, passing over any override in TOVDemandPlanGridForm. The same
// holds for RequiredFields.
void TOVCOLineGridForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  const std::tuple<const char*, bool, bool> classes[] = {
      {"BOCustomerOrderLine", true, false}, {"BOCustomerOrder", false, false},        {"BOSite", false, false},
      {"BOWarehouse", false, false},        {"BOCustomer", true, false},             {"BODemandOrderTransaction", false, true},
      {"BOProject", false, false},          {"BOProjectWarehouseSKUItem", false, false}, {"BOBuyerPlanner", false, true}};
  for (const auto& [name, first, second] : classes) list.Add(OleVariant(QString::fromLatin1(name)), first, second);
}

void TOVCOLineGridForm::RequiredFields(TOVRequiredFieldsList& list) {
  TOVDataAppletForm::RequiredFields(list);
  list.Add(OleVariant(QStringLiteral("BOCustomerOrderLine")), QStringLiteral("salesPrice"), true);
}

// In Qt, update() only schedules a repaint, so no table is reopened and the current line stays
// where it is.
void TOVCOLineGridForm::UserPreferencesChange() {
  TOVDemandPlanGridForm::UserPreferencesChange();
  COLineDBGrd->update();
}

// Relies on the IsKTVSchema member, which is false or true according to what AfterConstruction
// found.
void TOVCOLineGridForm::LoadClassContext() {
  TOVDemandPlanGridForm::LoadClassContext();
  if (IsKTVSchema) {
    HideDemandColumn(ColumnChooserDlg, COLineDBGrd, QStringLiteral("lateness"));
    HideDemandColumn(ColumnChooserDlg, COLineDBGrd, LinePlanningGroupField);
  }
  // Requiredness of the fields is applied when they are made (OpenGridTables).
}

void TOVCOLineGridForm::ApplyReadOnly(bool readOnly) { ApplyDemandGridReadOnly(COLineHeaderPnl, COLineDBGrd, readOnly); }

// The read-only state can change while the form is open, so it is read again and applied to the
// same controls as in the constructor.
void TOVCOLineGridForm::TransactionReadOnlyChanged() {
  TOVDemandPlanGridForm::TransactionReadOnlyChanged();
  ApplyReadOnly(GetReadOnlyApplet());
}

// Returns each criterion to a state that restricts nothing: empty codes, unchecked ranges and
// invalid dates. Notified calls it before reading a new context, so that a criterion missing from
// the new context does not survive from the previous one.
void TOVCOLineGridForm::ResetFilterValues() {
  Filter = TOVDemandFilterValues();
  Filter.LateGreater = Filter.LateLess = COVAPIInvalidDateTime;
  ShipToCustomerCode.clear();
  CustomerOrderCode.clear();
  // Null, not an array, stands for no status restriction; AllStatusesSelected tests for exactly
  // this.
  StatusSelection = OleVariant::Null();
  RequestedDateFromChecked = RequestedDateToChecked = false;
  RequestedDateFrom = RequestedDateTo = OleVariant(COVAPIInvalidDateTime);
}

// Tells whether the status ticks restrict anything. A value that is no array counts as all
// selected, and so does an array without elements, since no false entry is found. With ticks true,
// true, false the loop stops at the third and returns false.
bool TOVCOLineGridForm::AllStatusesSelected() const {
  if (!StatusSelection.IsArray()) return true;
  for (int32_t i = StatusSelection.ArrayLowBound(); i <= StatusSelection.ArrayHighBound(); ++i)
    if (!StatusSelection.GetElement(i).ToBool()) return false;
  return true;
}

// Adds conditions to whatever the table's filter already holds and does not clear it. The caller
// has to clear it first, as Notified does, or old and new conditions would both apply.
void TOVCOLineGridForm::BuildFilter() {
  AddCodeConditions(COLineTbl_, Filter,
                    {QStringLiteral("warehouseItemP.siteP.code"), QStringLiteral("warehouseItemP.warehouseP.code"),
                     QStringLiteral("warehouseItemP.code"), LineProjectField, LinePlanningGroupField});
  if (!ShipToCustomerCode.isEmpty())
    AddAndCondition(COLineTbl_, QStringLiteral("shipTocustomerP.code"), OleVariant(ShipToCustomerCode), ovapicoEqual);
  if (!CustomerOrderCode.isEmpty())
    AddAndCondition(COLineTbl_, QStringLiteral("customerOrderP.code"), OleVariant(CustomerOrderCode), ovapicoEqual);
  // A status condition makes sense only when the column is there to be seen, so ticks are ignored
  // for a hidden column. AllStatusesSelected must run before the loops: past it, StatusSelection
  // is known to be an array and its bounds can be read.
  TColumn* status = FindDemandColumn(COLineDBGrd, QStringLiteral("status"));
  if (status && status->Visible() && !AllStatusesSelected()) {
    bool any = false;
    for (int32_t i = StatusSelection.ArrayLowBound(); i <= StatusSelection.ArrayHighBound(); ++i)
      any = any || StatusSelection.GetElement(i).ToBool();
    if (!any) {
      // Nothing ticked matches no line (no status is 0), keeping the conditions before it.
      AddAndCondition(COLineTbl_, QStringLiteral("status"), OleVariant(int32_t(0)), ovapicoEqual);
    } else {
      // The ticked statuses go into a group of their own, which is then joined with And. Without
      // the group, the Or conditions would mix with the site, item and customer conditions already
      // in the filter.
      COLineTbl_->Filter().SproutSubTree();
      // Joins the group when the block is left, also by an exception, so the filter is not left
      // with an open subtree.
      TOVAtScopeEnd join{[this] { COLineTbl_->Filter().JoinSubTree(ovlfoAnd); }};
      // The position in the array gives the status: element 0 is status 1. Ticks of false, true,
      // true from index 0 therefore produce status = 2 or status = 3, and this pair is joined with
      // And to the conditions before it.
      for (int32_t i = StatusSelection.ArrayLowBound(); i <= StatusSelection.ArrayHighBound(); ++i)
        if (StatusSelection.GetElement(i).ToBool())
          AddOrCondition(COLineTbl_, QStringLiteral("status"), OleVariant(i + 1), ovapicoEqual);
    }
  }
  // The due-date bounds held in Filter are applied to committedDate in this grid. Likewise, the
  // lateness bounds below work on committedDateLateness, not on the lateness column.
  AddRangeConditions(COLineTbl_, QStringLiteral("committedDate"), Filter.DueDateFromChecked, Filter.DueDateToChecked,
                     Filter.DueDateFrom, Filter.DueDateTo);
  AddRangeConditions(COLineTbl_, QStringLiteral("requestedDate"), RequestedDateFromChecked, RequestedDateToChecked,
                     RequestedDateFrom, RequestedDateTo);
  AddLatenessConditions(COLineTbl_, QStringLiteral("committedDateLateness"), Filter.LateGreaterChecked,
                        Filter.LateLessChecked, Filter.LateGreater, Filter.LateLess);
}

// Handles a change of the master context in a fixed order: rebuild the filter, drop a closing
// link, select records, set up a drill-down, open the tables. Several of these entries may be
// present in one context.
void TOVCOLineGridForm::Notified(IOVMasterData* master, bool stability) {
  TOVDemandPlanGridForm::Notified(master, stability);
  // An unstable context may still change, so nothing is read from it beyond what the base class
  // does.
  if (!stability) return;
  {
    // Opening tables raises data change events that would call PublishMasterData and write to the
    // context being read. The flag blocks that, and the guard restores its previous value at the
    // closing brace, even after an exception.
    QScopedValueRollback<bool> notifying(Notifying, true);
    if (ContextHas(master, QStringLiteral("RefreshFilterFields"))) {
      // The tables are closed before their filter is replaced, and OpenGridTables below opens them
      // with the new conditions.
      CloseGridTables();
      COLineTbl_->Filter().Clear();
      ResetFilterValues();
      Filter.Read(master);
      OleVariant value;
      if (ContextValue(master, QStringLiteral("BOCustomer.Code"), value)) ShipToCustomerCode = value.ToString();
      if (ContextValue(master, QStringLiteral("BOCustomerOrder.Code"), value)) CustomerOrderCode = value.ToString();
      // Anything but an array is ignored, leaving the Null from ResetFilterValues and so no status
      // restriction.
      if (ContextValue(master, QStringLiteral("COLineStatusFilter"), value) && value.IsArray()) StatusSelection = value;
      if (ContextValue(master, QStringLiteral("RequestedDateFromChecked"), value)) RequestedDateFromChecked = value.ToBool();
      if (ContextValue(master, QStringLiteral("RequestedDateToChecked"), value)) RequestedDateToChecked = value.ToBool();
      if (ContextValue(master, QStringLiteral("RequestedDateFrom"), value)) RequestedDateFrom = value;
      if (ContextValue(master, QStringLiteral("RequestedDateTo"), value)) RequestedDateTo = value;
      BuildFilter();
    }
    // Removes the master link from the lines, so that the open below is not restricted by a master
    // that is going away.
    if (ContextHas(master, QStringLiteral("DDC_MasterConnectionClosing"))) SetMasterLink(COLineTbl_, QString(), nullptr);
    OleVariant value;
    // The value names the grid that is meant; this form reacts to 1, its GridIndex. Records can be
    // selected only in an open table, hence the extra call to OpenGridTables.
    if (ContextValue(master, QStringLiteral("SelectAllRecords"), value) && value.ToInteger() == GridIndex) {
      OpenGridTables();
      SelectAllRecords(COLineBackPnl, COLineDBGrd);
    }
    // At most one drill-down is set up, with the first match winning. In this branch and the next,
    // the lines are linked to the master before the Show method runs.
    if (ContextHas(master, QStringLiteral("Show_BucketedDemandForWarehouseItem"))) {
      LinkDrillDownMaster(COLineTbl_, MasterTbl_, MasterDtSrc, QStringLiteral("BOWarehouseItem"), QStringLiteral("orderPV"));
      ShowBucketedDemandForWarehouseItem(master);
    } else if (ContextHas(master, QStringLiteral("Show_DemandAllocatedForSupplyTransaction"))) {
      // The lines listed here belong to an existing supply transaction, so inserting and deleting
      // is refused until MasterConnectionClosing allows it again.
      RefuseInsertAndDelete(COLineTbl_, COLineDBNvgtr, true);
      LinkDrillDownMaster(COLineTbl_, MasterTbl_, MasterDtSrc, QStringLiteral("BOSupplyTransaction"),
                          QStringLiteral("demandOrderPV"));
      ShowDemandAllocatedForSupplyTransaction(master);
    } else if (ContextHas(master, QStringLiteral("Show_DemandByDemandTransactionId"))) {
      ShowDemandByDemandTransactionId(master);
    }
    // Reached on each stable notification, also one with no entry for this grid, so the tables are
    // open afterwards.
    OpenGridTables();
  }
  // Runs after the guard has restored Notifying, so the keys go out once for the final position
  // and not for each step on the way.
  PublishMasterData();
}

// Can be called repeatedly. Field creation is skipped once the lines have fields, while the
// buyer/planner link is applied again each time, because its code may have changed with the
// filter.
void TOVCOLineGridForm::OpenGridTables() {
  // Fields must be defined while a dataset is closed, so this comes before the calls to Open.
  // COLineTbl_ stands for all tables here: if it has no fields yet, the lookup tables get theirs
  // in the same pass.
  if (COLineTbl_->FieldCount() == 0) {
    AddDemandFields(COLineTbl_, LineFields);
    // Takes the consumptionType value of the line, finds the entry with that ID in the lookup
    // dataset and shows its String. Nothing is stored in the field itself.
    auto* lookup = MakeCalcField<TStringField>(this, COLineTbl_, QStringLiteral("LkpConsumptionType"));
    lookup->SetFieldKind(fkLookup);
    lookup->SetSize(240);
    lookup->SetDisplayLabel(QStringLiteral("Consumption Type"));
    lookup->SetLookupDataSet(COLineTbl_ConsumptionType_LookupDataSet);
    lookup->SetKeyFields(QStringLiteral("consumptionType"));
    lookup->SetLookupKeyFields(QStringLiteral("ID"));
    lookup->SetLookupResultField(QStringLiteral("String"));
    auto* increase = MakeCalcField<TIntegerField>(this, COLineTbl_, QStringLiteral("Calc_LatenessIncrease"));
    increase->SetDisplayLabel(QStringLiteral("Lateness Increase"));
    // The number is kept as an integer and turned into a duration text for display, so sorting and
    // calculation still see the number.
    increase->OnGetText = [this](TField* field, QString& text, bool display) { DurationFieldGetText(field, text, display); };
    // Fields that the schema does not offer are skipped by the null test.
    for (const char* required : {"code", "warehouseItemP", "dueDate", "shipTocustomerP", "consumptionType",
                                 "requestedQuantity", "status", "priority", "customerOrderP"})
      if (TField* field = COLineTbl_->FindField(QString::fromLatin1(required))) field->SetRequired(true);
    if (TField* requested = COLineTbl_->FindField(QStringLiteral("requestedDate"))) requested->SetRequired(IsKTVSchema);
    if (TField* status = COLineTbl_->FindField(QStringLiteral("status"))) {
      // Status is stored as a number but shown and typed as text, so both directions need a
      // handler.
      status->OnGetText = [this](TField* field, QString& text, bool display) { COLineTbl_statusGetText(field, text, display); };
      status->OnSetText = [this](TField* field, const QString& text) { COLineTbl_statusSetText(field, text); };
    }
    AddDemandFields(LkpSiteTbl_, LineSiteLookupFields);
    AddDemandFields(LkpDetailWarehouseTbl_, LineWarehouseLookupFields);
    AddDemandFields(LkpDetailWarehouseSKUItemTbl_, LineItemLookupFields);
    AddDemandFields(LkpCustomerTbl_, LineCustomerLookupFields);
    AddDemandFields(LkpCustomerOrderTbl_, LineOrderLookupFields);
  }
  // Has to come before the lines are opened, because it may give them a master source.
  ApplyBuyerPlannerLink(COLineTbl_, BuyerPlannerTbl_, BuyerPlannerDtSrc, Filter.BuyerPlannerCode);
  // A linked detail table shows the lines of the master's current record, so the master has to be
  // open first. If the lines have no link to it, the master stays closed.
  if (COLineTbl_->MasterSource() == MasterDtSrc && !MasterTbl_->Active()) MasterTbl_->Open();
  COLineTbl_->Open();
  for (TOVTable* table : {LkpSiteTbl_, LkpCustomerTbl_, LkpCustomerOrderTbl_, LkpMasterSiteTbl_, LkpDetailWarehouseTbl_,
                          LkpDetailWarehouseSKUItemTbl_})
    OpenLookupTable(table);
}

void TOVCOLineGridForm::CloseGridTables() {
  for (TOVTable* table : {MasterTbl_, COLineTbl_, LkpSiteTbl_, LkpCustomerTbl_, LkpCustomerOrderTbl_, LkpMasterSiteTbl_,
                          LkpDetailWarehouseTbl_, LkpDetailWarehouseSKUItemTbl_, BuyerPlannerTbl_})
    table->Close();
}

void TOVCOLineGridForm::ShowBucketedDemandForWarehouseItem(IOVMasterData* master) {
  ShowBucketedDemand(master, COLineTbl_, MasterTbl_);
}

// Passes the master table alone, as Notified has already linked the lines to it by
// LinkDrillDownMaster.
void TOVCOLineGridForm::ShowDemandAllocatedForSupplyTransaction(IOVMasterData* master) {
  ShowAllocatedDemand(master, MasterTbl_);
}

// Receives both tables, since in this case Notified makes no link beforehand.
void TOVCOLineGridForm::ShowDemandByDemandTransactionId(IOVMasterData* master) {
  ShowDemandOfTransaction(master, COLineTbl_, MasterTbl_);
}

// Lifts the refusal that a supply transaction drill-down put on inserting and deleting. It has no
// effect on a form that was never in that mode beyond allowing both.
void TOVCOLineGridForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDemandPlanGridForm::MasterConnectionClosing(master);
  RefuseInsertAndDelete(COLineTbl_, COLineDBNvgtr, false);
}

// Sends the keys of the current line to the master context and tells the details. Returns at once
// during a notification; Notified publishes by itself when it is done.
void TOVCOLineGridForm::PublishMasterData() {
  if (Notifying) return;
  ComPtr<IOVSession> session = GetSession();
  // The class is present only in schemas with dependent demand, and there the demand transaction
  // key is sent as well. The two key lists are otherwise equal, and in both the id of the line
  // also serves as the demand order key.
  const bool dependentDemand =
      session && session->GetClassID(QStringLiteral("BOSOStepDemandTransaction")) != COVAPIInvalidClassID;
  if (dependentDemand)
    PublishDemandKeys(GetMasterInterface().get(), COLineTbl_,
                      {{"BOCustomerOrderLine.Id", "id"},
                       {"BODemandOrder.Id", "id"},
                       {"BOWarehouseItem.Id", "warehouseItemP"},
                       {"BODemandTransaction.Id", "demandOrderTransactionP"},
                       {"BOCustomer.Id", "shipTocustomerP"},
                       {"BOCustomerOrder.Id", "customerOrderP"}});
  else
    PublishDemandKeys(GetMasterInterface().get(), COLineTbl_,
                      {{"BOCustomerOrderLine.Id", "id"},
                       {"BODemandOrder.Id", "id"},
                       {"BOWarehouseItem.Id", "warehouseItemP"},
                       {"BOCustomer.Id", "shipTocustomerP"},
                       {"BOCustomerOrder.Id", "customerOrderP"}});
  // With the table closed there is no current line for details to follow, so they are not told.
  if (COLineTbl_->Active()) NotifyAllDetails();
}

// ---- editing

namespace {

// Does nothing for a column that cannot be found, so callers can name columns without testing for
// them.
void SetColumn(TOVReportDBGrid* grid, const QString& fieldName, TColumnButtonStyle button, bool readOnly) {
  if (TColumn* column = FindDemandColumn(grid, fieldName)) {
    column->SetButtonStyle(button);
    column->SetReadOnly(readOnly);
  }
}

// A dataset in dsSetKey does not count as editing, which is why the customer order button tests
// for that state separately.
bool Editing(TDataSet* dataSet) { return dataSet->State() == dsEdit || dataSet->State() == dsInsert; }

}  // namespace

// Opens or closes columns when the dataset changes between browsing, editing and inserting. What
// identifies a line, such as site, item and customer, can be entered on a new line and is fixed
// afterwards.
void TOVCOLineGridForm::COLineDtSrcStateChange(TObject* sender) {
  // While the form is loading or being destroyed, the grid and its columns may not be usable.
  if (ComponentState() & (csLoading | csDestroying)) return;
  auto* source = dynamic_cast<TDataSource*>(sender);
  if (!source || !source->DataSet() || source->DataSet()->State() == dsInactive) return;
  const bool inserting = source->DataSet()->State() == dsInsert;
  const TColumnButtonStyle button = inserting ? cbsEllipsis : cbsNone;
  for (const QString& field : {LineSiteCodeField, LineWarehouseCodeField, LineItemCodeField, LineShipToCodeField, QStringLiteral("requestedDate")})
    SetColumn(COLineDBGrd, field, button, !inserting);
  // Browsing, the order's button opens the Customer Orders applet.
  SetColumn(COLineDBGrd, LineOrderCodeField, cbsEllipsis, !inserting);
  // The date can be changed on existing lines unless the schema is KTV. There an existing line
  // gets it closed, and ApplyStatusRules opens it for status 2.
  if (inserting || !IsKTVSchema)
    SetColumn(COLineDBGrd, QStringLiteral("committedDate"), cbsEllipsis, false);
  else
    SetColumn(COLineDBGrd, QStringLiteral("committedDate"), cbsNone, true);
  // These columns have no button, so only their read-only flag is switched.
  for (const char* field : {"sequenceNumber", "code", "requestedQuantity", "salesPrice"})
    if (TColumn* column = FindDemandColumn(COLineDBGrd, QString::fromLatin1(field))) column->SetReadOnly(!inserting);
  // Columns that became read-only or writable above change where the Tab key should stop.
  COLineDBGrd->UpdateColumnTabStops();
}

// The grid's own event, the opening of the table and a record change in the data source all arrive
// here.
void TOVCOLineGridForm::COLineDBGrdRecordChange(TObject*) {
  if (IsKTVSchema) ApplyStatusRules();
}

void TOVCOLineGridForm::COLineTbl_AfterOpen(TDataSet*) { COLineDBGrdRecordChange(COLineDBGrd); }

// Sets column access from the status of the current line. Status 2 opens committed date, quantity,
// status and priority; 3 or 5 opens status and priority and closes quantity; other values, and a
// null treated as 0, close all of these. Outside the KTV schema the columns are left to
// COLineDtSrcStateChange.
void TOVCOLineGridForm::ApplyStatusRules() {
  if (!IsKTVSchema) return;
  TField* statusField = COLineTbl_->FindField(QStringLiteral("status"));
  const int32_t status = statusField && !statusField->IsNull() ? statusField->AsInteger() : 0;
  if (status == 2) {
    SetColumn(COLineDBGrd, QStringLiteral("committedDate"), cbsEllipsis, false);
  } else if (COLineTbl_->State() != dsInsert) {
    SetColumn(COLineDBGrd, QStringLiteral("committedDate"), cbsNone, true);
  }
  if (TColumn* quantity = FindDemandColumn(COLineDBGrd, QStringLiteral("quantity"))) quantity->SetReadOnly(status != 2);
  // A status outside the list could not be shown as one of its choices, so its cell gets no
  // drop-down and is locked. Status 4, for example, is not in 2, 3, 5.
  const bool picked = std::find(std::begin(PickedStatuses), std::end(PickedStatuses), status) != std::end(PickedStatuses);
  if (picked) FillStatusPickList(COLineDBGrd, statusField, status);
  SetColumn(COLineDBGrd, QStringLiteral("status"), picked ? cbsAuto : cbsNone, !picked);
  if (TColumn* priority = FindDemandColumn(COLineDBGrd, QStringLiteral("priority"))) priority->SetReadOnly(!picked);
  COLineDBGrd->UpdateColumnTabStops();
}

// Goes from the stored number to a text in two steps: the mapper translates the number to a key,
// then the enumeration dataset supplies the text for it. If the browser, the service or the mapper
// is absent, a null mapper is passed to MapValue.
QString TOVCOLineGridForm::StatusText(int32_t status) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  ComPtr<IOVMapper> mapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  return COLineTbl_Status_LookupDataSet->LookupKey(
      MapValue(mapper.get(), QStringLiteral("U_TBOCustomerOrderLineStatus"), OleVariant(status)).ToInteger());
}

// Clears before filling, since it runs again on each record change and the entries would pile up.
// The texts come from StatusText, as does the cell text, so a list entry and the cell read the
// same.
void TOVCOLineGridForm::FillStatusPickList(TOVReportDBGrid* grid, TField* field, int32_t) {
  TColumn* column = field ? FindDemandColumn(grid, field->FieldName()) : nullptr;
  if (!column) return;
  column->PickList().clear();
  for (int32_t status : PickedStatuses) column->PickList() << StatusText(status);
}

// Null gives an empty cell; passing it on would look up status 0.
void TOVCOLineGridForm::COLineTbl_statusGetText(TField* field, QString& text, bool) {
  text = field->IsNull() ? QString() : StatusText(field->AsInteger());
}

// A text that matches no entry leaves the field as it was, without raising an error.
void TOVCOLineGridForm::COLineTbl_statusSetText(TField* field, const QString& text) {
  TOVEnumLookupDataSet* texts = COLineTbl_Status_LookupDataSet;
  if (!texts->Active()) texts->Open();
  if (texts->Locate(QStringLiteral("String"), OleVariant(text), {}))
    field->SetAsInteger(texts->FieldByName(QStringLiteral("ID"))->AsInteger());
}

// A field can be written only while the dataset is in edit or insert state. A line being inserted
// is left in dsInsert, so the columns open for a new line remain open.
void TOVCOLineGridForm::EditLine() {
  if (!Editing(COLineTbl_)) COLineTbl_->Edit();
}

// Warehouse and item belong to a site, so a change of site empties them along with unit and price.
// Going from site 4 to 7 clears all six fields; choosing 4 again writes the same site and keeps
// the rest.
void TOVCOLineGridForm::ChooseSite(int32_t site, const QString& code) {
  // Read before the field is overwritten. A null reads as the invalid id, so a first choice counts
  // as a change.
  const int32_t old = COLineTbl_->FieldByName(LineSiteIdField)->IsNull() ? COVAPIInvalidRecordID
                                                                     : COLineTbl_->FieldByName(LineSiteIdField)->AsInteger();
  EditLine();
  COLineTbl_->FieldByName(LineSiteIdField)->SetAsInteger(site);
  COLineTbl_->FieldByName(LineSiteCodeField)->SetAsString(code);
  if (old == site) return;
  for (const QString& field : {LineWarehouseIdField, LineWarehouseCodeField, LineItemIdField, LineItemCodeField,
                               QStringLiteral("warehouseItemP.UOM"), QStringLiteral("salesPrice")})
    COLineTbl_->FieldByName(field)->Clear();
}

// Takes the current record of the lookup table. With withSite false the line had no site yet, so
// the site of the warehouse is filled in too; otherwise the list was restricted to the line's site
// and the site is left alone.
void TOVCOLineGridForm::ChooseWarehouse(TOVTable* warehouses, bool withSite) {
  TField* id = COLineTbl_->FieldByName(LineWarehouseIdField);
  const int32_t old = id->IsNull() ? COVAPIInvalidRecordID : id->AsInteger();
  const int32_t warehouse = warehouses->GetRecordID();
  EditLine();
  id->SetAsInteger(warehouse);
  COLineTbl_->FieldByName(LineWarehouseCodeField)->SetValue(warehouses->FieldByName(QStringLiteral("code"))->Value());
  if (!withSite) {
    COLineTbl_->FieldByName(LineSiteIdField)->SetValue(warehouses->FieldByName(QStringLiteral("siteP"))->Value());
    COLineTbl_->FieldByName(LineSiteCodeField)->SetValue(warehouses->FieldByName(QStringLiteral("siteP.code"))->Value());
  }
  // The item belongs to the previous warehouse, so it is cleared together with the unit and price
  // that came from it, but only after a real change.
  if (old == warehouse) return;
  for (const QString& field : {LineItemIdField, LineItemCodeField, QStringLiteral("warehouseItemP.UOM"), QStringLiteral("salesPrice")})
    COLineTbl_->FieldByName(field)->Clear();
}

// Fills in the parents the line lacks. With a warehouse present only item, unit and price are
// written; with a site alone the warehouse is added; with neither, warehouse and site both come
// from the item.
void TOVCOLineGridForm::ChooseItem(TOVTable* items, bool withWarehouse, bool withSite) {
  auto from = [items](const char* name) { return items->FieldByName(QString::fromLatin1(name))->Value(); };
  EditLine();
  COLineTbl_->FieldByName(LineItemIdField)->SetAsInteger(items->GetRecordID());
  COLineTbl_->FieldByName(LineItemCodeField)->SetValue(from("code"));
  COLineTbl_->FieldByName(QStringLiteral("warehouseItemP.UOM"))->SetValue(from("UOM"));
  COLineTbl_->FieldByName(QStringLiteral("salesPrice"))->SetValue(from("salesPrice"));
  if (withWarehouse) return;
  COLineTbl_->FieldByName(LineWarehouseIdField)->SetValue(from("warehouseP"));
  COLineTbl_->FieldByName(LineWarehouseCodeField)->SetValue(from("warehouseP.code"));
  if (withSite) return;
  COLineTbl_->FieldByName(LineSiteIdField)->SetValue(from("siteP"));
  COLineTbl_->FieldByName(LineSiteCodeField)->SetValue(from("siteP.code"));
}

// Code and description are copied with the reference, so the line shows them before it is posted.
void TOVCOLineGridForm::ChooseShipToCustomer(TOVTable* customers) {
  EditLine();
  COLineTbl_->FieldByName(QStringLiteral("shipTocustomerP"))->SetAsInteger(customers->GetRecordID());
  COLineTbl_->FieldByName(LineShipToCodeField)->SetValue(customers->FieldByName(QStringLiteral("code"))->Value());
  COLineTbl_->FieldByName(QStringLiteral("shipTocustomerP.description"))
      ->SetValue(customers->FieldByName(QStringLiteral("description"))->Value());
}

// The same suffix names the field on both sides: sellToCustomerP.code of the order goes to
// customerOrderP.sellToCustomerP.code of the line.
void TOVCOLineGridForm::ChooseCustomerOrder(TOVTable* orders) {
  EditLine();
  COLineTbl_->FieldByName(QStringLiteral("customerOrderP"))->SetAsInteger(orders->GetRecordID());
  for (const char* field : {"code", "sellToCustomerP.code", "sellToCustomerP.type"})
    COLineTbl_->FieldByName(QStringLiteral("customerOrderP.") + QString::fromLatin1(field))
        ->SetValue(orders->FieldByName(QString::fromLatin1(field))->Value());
}

void TOVCOLineGridForm::ChooseDate(const QString& fieldName, TDateTime value) {
  EditLine();
  COLineTbl_->FieldByName(fieldName)->SetAsDateTime(value);
}

// Chooses what a cell button does from the selected column. The dialog runs first and the line is
// put into edit state only when a choice is confirmed, so cancelling leaves the line untouched.
void TOVCOLineGridForm::COLineDBGrdEditButtonClick(TObject*) {
  TField* selected = COLineDBGrd->SelectedField();
  if (!selected) return;
  const QString name = selected->FieldName();
  // Both flags are taken before a dialog opens and describe the line as it was. They decide how
  // far the lookup list is restricted, and later tell the Choose methods which parents to fill in.
  const bool hasSite = !COLineTbl_->FieldByName(LineSiteIdField)->IsNull();
  const bool hasWarehouse = !COLineTbl_->FieldByName(LineWarehouseIdField)->IsNull();
  // Starts the dialog at the text now in the cell.
  auto execute = [&](TOVDBLookupDialog* dialog) {
    dialog->LocateValue = OleVariant(selected->AsString());
    return dialog->Execute();
  };
  // Moves the site master to the line's site; the tables linked to it then list that site's
  // records.
  auto positionSite = [&] {
    if (!LkpMasterSiteTbl_->Active()) LkpMasterSiteTbl_->Open();
    LkpMasterSiteTbl_->SetRecordID(COLineTbl_->FieldByName(LineSiteIdField)->AsInteger());
  };
  // A link can be changed only on a closed table. When table and index already fit, the table
  // stays open and is not read again.
  auto link = [](TOVTable* table, const QString& index, TDataSource* source) {
    if (table->MasterSource() == source && table->IndexName() == index) return;
    table->Close();
    SetMasterLink(table, index, source);
  };
  auto openIfClosed = [](TOVTable* table) {
    if (!table->Active()) table->Open();
  };
  if (name == LineSiteCodeField) {
    openIfClosed(LkpSiteTbl_);
    if (execute(SiteDBLkpDlg))
      ChooseSite(LkpSiteTbl_->GetRecordID(), LkpSiteTbl_->FieldByName(QStringLiteral("code"))->AsString());
  } else if (name == LineWarehouseCodeField) {
    // With a site the warehouses are restricted to it through the master link; without one the
    // link is removed and the list covers all warehouses.
    if (hasSite) {
      link(LkpDetailWarehouseTbl_, QStringLiteral("warehousePV"), LkpMasterSiteDtSrc);
      openIfClosed(LkpMasterSiteTbl_);
      openIfClosed(LkpDetailWarehouseTbl_);
      positionSite();
    } else {
      LkpDetailWarehouseTbl_->Close();
      SetMasterLink(LkpDetailWarehouseTbl_, QString(), nullptr);
      LkpDetailWarehouseTbl_->Open();
    }
    if (execute(WarehouseDBLkpDlg)) ChooseWarehouse(LkpDetailWarehouseTbl_, hasSite);
  } else if (name == LineItemCodeField) {
    TOVTable* items = LkpDetailWarehouseSKUItemTbl_;
    if (hasWarehouse) {
      // Items hang on warehouses and warehouses on the site, so both links are checked. The
      // warehouse link alone may be gone, because the warehouse button removes it when a line has
      // no site.
      if (items->MasterSource() != LkpDetailWarehouseDtSrc || LkpDetailWarehouseTbl_->MasterSource() != LkpMasterSiteDtSrc) {
        LkpDetailWarehouseTbl_->Close();
        SetMasterLink(LkpDetailWarehouseTbl_, QStringLiteral("warehousePV"), LkpMasterSiteDtSrc);
        items->Close();
        SetMasterLink(items, QStringLiteral("warehouseItemPV"), LkpDetailWarehouseDtSrc);
      }
      openIfClosed(LkpMasterSiteTbl_);
      openIfClosed(LkpDetailWarehouseTbl_);
      openIfClosed(items);
      // Position from the top down: moving the site changes the set of warehouses, so the
      // warehouse has to be located after it.
      positionSite();
      LkpDetailWarehouseTbl_->SetRecordID(COLineTbl_->FieldByName(LineWarehouseIdField)->AsInteger());
    } else if (hasSite) {
      // Here items are linked straight to the site, through an index path that spans its
      // warehouses, and the warehouse table is not needed.
      if (items->MasterSource() != LkpMasterSiteDtSrc) {
        LkpDetailWarehouseTbl_->Close();
        link(items, QStringLiteral("warehousePV.warehouseItemPV"), LkpMasterSiteDtSrc);
      }
      openIfClosed(LkpMasterSiteTbl_);
      openIfClosed(items);
      positionSite();
    } else {
      // An earlier call may have left a link that would hide items of other sites and warehouses.
      if (items->MasterSource()) {
        LkpDetailWarehouseTbl_->Close();
        LkpMasterSiteTbl_->Close();
        items->Close();
        SetMasterLink(items, QString(), nullptr);
      }
      openIfClosed(items);
    }
    if (execute(WarehouseSKUItemDBLkpDlg)) ChooseItem(items, hasWarehouse, hasSite);
  } else if (name == LineShipToCodeField) {
    openIfClosed(LkpCustomerTbl_);
    if (execute(CustomerDBLkpDlg)) ChooseShipToCustomer(LkpCustomerTbl_);
  } else if (name == u"requestedDate" || name == u"committedDate" || name == u"dueDate") {
    TOVDateTimeDialog dialog(this);
    dialog.setFont(font());
    dialog.SetRegistryPath(GetHistoryRegistryKey());
    dialog.SetDateTime(selected->AsDateTime());
    if (dialog.ShowModal() == mrOk) ChooseDate(name, dialog.GetDateTime());
  } else if (name == LineOrderCodeField) {
    // While inserting, the button picks an order for the line. While browsing, it opens the order
    // in the Customer Orders applet. On an existing line in edit state it does nothing.
    if (COLineTbl_->State() == dsInsert) {
      openIfClosed(LkpCustomerOrderTbl_);
      if (execute(CustomerOrderDBLkpDlg)) ChooseCustomerOrder(LkpCustomerOrderTbl_);
    } else if (!Editing(COLineTbl_) && COLineTbl_->State() != dsSetKey) {
      OpenCustomerOrder();
    }
  }
}

// Opens the Customer Orders applet for the current line and hands it the drill-down context.
void TOVCOLineGridForm::OpenCustomerOrder() {
  if (!CustomerOrdersVerbAvailable) return;
  // A detail applet that already exists is enough, so a second one is not created.
  if (DetailAppletInstanceExist(CustomerOrdersVerbGUID, CustomerOrderDrillDownContext, QString(), true, QString())) return;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  // Has to be set before the verb runs, as it concerns the creation of the applet.
  AddBrowserCreationFlag(CustomerOrderCreationFlag);
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  const OleVariant made = browser->ExecuteVerb(CustomerOrdersVerbGUID, container.get());
  // The verb may return nothing, in which case there is no applet to drill down into.
  ComPtr<IUnknown> applet = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
  if (applet) DrillDown(applet.get(), CustomerOrderDrillDownContext, QString());
}

// Copies the current line into a new one that is not posted yet. The values are read before
// Insert, because Insert moves the dataset to the new, blank record.
void TOVCOLineGridForm::DuplicateSpeedButtonClick(TObject*) {
  if (!COLineTbl_->Active()) OpenGridTables();
  // Keeps the grid from following each step; the guard turns the controls on again on every way
  // out, including the early return.
  COLineTbl_->DisableControls();
  TOVAtScopeEnd enable{[this] { COLineTbl_->EnableControls(); }};
  // Taken in this order and written in the order of Written.
  enum Kind { Integer, Float, Text, Date };
  struct TCopied {
    const char* Field;
    Kind Type;
  };
  // References are listed with their codes, so the new line shows its customer, item and order at
  // once. The order line code, the status and the due date are not copied.
  static const TCopied Written[] = {
      {"sequenceNumber", Integer}, {"quantity", Float},          {"salesPrice", Float},
      {"priority", Integer},       {"requestedQuantity", Float}, {"shipTocustomerP", Integer},
      {"shipTocustomerP.code", Text}, {"warehouseItemP.siteP", Integer}, {"warehouseItemP.siteP.code", Text},
      {"warehouseItemP.warehouseP", Integer}, {"warehouseItemP.warehouseP.code", Text}, {"warehouseItemP", Integer},
      {"warehouseItemP.code", Text}, {"customerOrderP", Integer}, {"customerOrderP.code", Text},
      {"requestedDate", Date},     {"committedDate", Date}};
  std::vector<OleVariant> values;
  // Pushes one value for each entry, even for a missing or null field, so that values[i] belongs
  // to Written[i] in the loop that writes.
  for (const TCopied& copied : Written) {
    TField* field = COLineTbl_->FindField(QString::fromLatin1(copied.Field));
    const bool null = !field || field->IsNull();
    switch (copied.Type) {
      case Integer: values.push_back(OleVariant(null ? 0 : field->AsInteger())); break;
      case Float: values.push_back(OleVariant(null ? 0.0 : field->AsFloat())); break;
      case Text: values.push_back(OleVariant(null ? QString() : field->AsString())); break;
      case Date: values.push_back(OleVariant::FromDate(null ? 0.0 : double(field->AsDateTime()))); break;
    }
  }
  // Only EAbort is caught; a real database error goes on to the caller. After a refusal the
  // current line is unchanged and the button stays enabled.
  try {
    COLineTbl_->Insert();
  } catch (const EAbort&) {
    return;  // refused by the legacy-system question
  }
  // Runs after COLineTbl_NewRecord has set its defaults, and overwrites a default where both touch
  // the same field.
  for (size_t i = 0; i < std::size(Written); ++i)
    if (TField* field = COLineTbl_->FindField(QString::fromLatin1(Written[i].Field))) field->SetValue(values[i]);
  COLineDBGrd->SelectedRows().Clear();
  // The code is required and was not copied, so the user is taken to the column that still has to
  // be filled.
  SelectDemandColumn(COLineDBGrd, QStringLiteral("code"));
  // Stays disabled until the new line is posted, cancelled by the navigator or fails to post.
  DuplicateSpeedButton->setEnabled(false);
}

// Today is offered as the due date. The test for a visible column also covers schemas without the
// field, where AfterConstruction hides it and FieldByName would fail.
void TOVCOLineGridForm::COLineTbl_NewRecord(TDataSet* dataSet) {
  TColumn* due = FindDemandColumn(COLineDBGrd, QStringLiteral("dueDate"));
  if (due && due->Visible()) dataSet->FieldByName(QStringLiteral("dueDate"))->SetAsDateTime(Date());
}

// Asks before a line is added to the actual plan. EAbort stops the insert without an error
// message; it applies to the navigator as well as to Duplicate, which catches it.
void TOVCOLineGridForm::COLineTbl_BeforeInsert(TDataSet*) {
  if (IsActualPlan() && LocMessageDlg(Text(SCreateLineLegacyWarning), mtWarning, {mbYes, mbNo}, 0) == mrNo)
    throw EAbort();
}

// The line is stored now and can serve as the source of another copy.
void TOVCOLineGridForm::COLineTbl_AfterPost(TDataSet*) { DuplicateSpeedButton->setEnabled(true); }

// Ends the long operation and enables Duplicate here, because AfterPost does not run when a post
// fails.
void TOVCOLineGridForm::COLineTbl_PostError(TDataSet*, EDatabaseError&, TDataAction& action) {
  EndLongOperation(COLineTbl_);
  DuplicateSpeedButton->setEnabled(true);
  // The post ends silently; the line stays in edit for correction or cancel.
  action = daAbort;
}

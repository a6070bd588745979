#include "plugins/demandmanagement/OVCOLineGrid_FRM.h"

#include <QtCore/QScopedValueRollback>

#include "charts/OVReportDBGrid_CMP.h"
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

namespace {

const TFormResourceRegistration coLineResource(TOVCOLineGridForm::StaticClass(), [](TComponent&) {});
const TOVDataAppletClassRegistration<TOVCOLineGridForm> coLineOperations;

const QString LineProjectField = QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");
const QString LinePlanningGroupField = QStringLiteral("warehouseItemP.planningWarehouseItemGroupP.code");

const TOVDemandGridField LineFields[] = {
    {"id", "Customer Order", false},
    {"code", "Order Line Code", true},
    {"warehouseItemP.siteP.code", "", false},
    {"warehouseItemP.siteP", "", true},
    {"warehouseItemP.warehouseP", "Warehouse ID", false},
    {"warehouseItemP.warehouseP.code", "Warehouse", false},
    {"warehouseItemP", "Item ID", true},
    {"warehouseItemP.code", "Item", false},
    {"warehouseItemP.UOM", "UOM", false},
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
    {"shipTocustomerP.code", "Ship-To Customer", false},
    {"shipTocustomerP.description", "", false},
    {"previousPlannedDate", "", true},
    {"customerOrderP.sellToCustomerP.code", "Sell-To Customer", false},
    {"consumptionType", "", true},
    {"requestedQuantity", "Requested Qty", true},
    {"customerOrderP.id", "", false},
    {"customerOrderP.code", "Customer Order", false},
    {"customerOrderP.sellToCustomerP.type", "Sell-To Customer Type", false},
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

TOVCOLineGridForm::TOVCOLineGridForm(const TOVContainedFormArgs& args) : TOVDemandPlanGridForm(args) {
  GridIndex = 1;
  SetCaption(QStringLiteral("Customer Order Lines"));
  ResetFilterValues();
  COLineTbl_ = MakeDemandTable(this, QStringLiteral("COLineTbl_"), QStringLiteral("BOCustomerOrderLine"));
  COLineDtSrc = MakeDataSource(this, QStringLiteral("COLineDtSrc"), COLineTbl_);
  MasterTbl_ = MakeDemandTable(this, QStringLiteral("MasterTbl_"), QStringLiteral("BODemandOrder"));
  MasterTbl_->SetReadOnly(true);
  MasterDtSrc = MakeDataSource(this, QStringLiteral("MasterDtSrc"), MasterTbl_);
  BuyerPlannerTbl_ = MakeDemandTable(this, QStringLiteral("BuyerPlannerTbl_"), QStringLiteral("BOBuyerPlanner"));
  BuyerPlannerDtSrc = MakeDataSource(this, QStringLiteral("BuyerPlannerDtSrc"), BuyerPlannerTbl_);
  for (TOVTable* table : {COLineTbl_, MasterTbl_}) {
    table->BeforeOpen = table->BeforeScroll = [this](TDataSet* dataSet) { StartLongOperation(dataSet); };
    table->AfterOpen = table->AfterScroll = [this](TDataSet* dataSet) { EndLongOperation(dataSet); };
  }
  // Inserting lines comes with their editing; until then an insert is refused.
  COLineTbl_->BeforeInsert = [](TDataSet*) { throw EAbort(); };
  COLineTbl_->BeforeDelete = [this](TDataSet* dataSet) { Tbl_BeforeDelete(dataSet); };
  COLineTbl_->OnCalcFields = [](TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("Calc_LatenessIncrease"))
        ->SetAsInteger(LatenessIncrease(dataSet->FindField(QStringLiteral("plannedDate")),
                                        dataSet->FindField(QStringLiteral("previousPlannedDate"))));
  };
  SavedBeforeDelete = COLineTbl_->BeforeDelete;
  SavedBeforeInsert = COLineTbl_->BeforeInsert;
  COLineDtSrc->OnDataChange = [this](TObject*, TField*) { PublishMasterData(); };
  COLineTbl_Status_LookupDataSet = new TOVEnumLookupDataSet(this);
  COLineTbl_Status_LookupDataSet->SetName(QStringLiteral("COLineTbl_Status_LookupDataSet"));
  COLineTbl_Status_LookupDataSet->SetDataSet(COLineTbl_);
  COLineTbl_Status_LookupDataSet->SetDataField(QStringLiteral("status"));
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
  COLineDBGrd = MakeDemandGrid(this, COLineBackPnl, QStringLiteral("COLineDBGrd"), COLineDtSrc, LineColumns);
  for (const char* readOnly : {"sequenceNumber", "dueDate", "previousPlannedDate", "LkpConsumptionType"})
    FindDemandColumn(COLineDBGrd, QString::fromLatin1(readOnly))->SetReadOnly(true);
  for (const char* ellipsis : {"warehouseItemP.siteP.code", "warehouseItemP.warehouseP.code", "warehouseItemP.code",
                               "shipTocustomerP.code", "customerOrderP.code", "requestedDate", "committedDate"})
    FindDemandColumn(COLineDBGrd, QString::fromLatin1(ellipsis))->SetButtonStyle(cbsEllipsis);
  for (const char* dropDown : {"status", "LkpConsumptionType"})
    FindDemandColumn(COLineDBGrd, QString::fromLatin1(dropDown))->SetDropDownRows(3);
  COLineDBNvgtr->SetGrid(COLineDBGrd);
  COLineDBNvgtr->BeforeAction = [this](TObject*, TNavigateBtn button) { OVDBNavigatorBeforeAction(COLineDBNvgtr, button); };
  COLineDBNvgtr->OnClick = [this](TObject*, TNavigateBtn button) { OVDBNavigatorClick(COLineDBNvgtr, button); };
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
  LkpMasterSiteTbl_ = MakeLookupTable(this, QStringLiteral("LkpMasterSiteTbl_"), QStringLiteral("BOSite"), QStringLiteral("primaryPV"));
  LkpMasterSiteDtSrc = MakeDataSource(this, QStringLiteral("LkpMasterSiteDtSrc"), LkpMasterSiteTbl_);
  LkpDetailWarehouseTbl_ = MakeLookupTable(this, QStringLiteral("LkpDetailWarehouseTbl_"), QStringLiteral("BOWarehouse"), QString());
  LkpDetailWarehouseDtSrc = MakeDataSource(this, QStringLiteral("LkpDetailWarehouseDtSrc"), LkpDetailWarehouseTbl_);
  LkpDetailWarehouseSKUItemTbl_ = MakeLookupTable(this, QStringLiteral("LkpDetailWarehouseSKUItemTbl_"),
                                                  QStringLiteral("BOWarehouseItem"), QString());
  LkpCustomerTbl_ = MakeLookupTable(this, QStringLiteral("LkpCustomerTbl_"), QStringLiteral("BOCustomer"), QString());
  LkpCustomerOrderTbl_ = MakeLookupTable(this, QStringLiteral("LkpCustomerOrderTbl_"), QStringLiteral("BOCustomerOrder"), QString());
  SiteDBLkpDlg = MakeLookupDialog(this, QStringLiteral("SiteDBLkpDlg"), LkpSiteTbl_, QStringLiteral("Site Selector"),
                                  QStringLiteral("&Search for Site Code:"), {{"code", 90}, {"description", 180}});
  WarehouseDBLkpDlg = MakeLookupDialog(this, QStringLiteral("WarehouseDBLkpDlg"), LkpDetailWarehouseTbl_,
                                       QStringLiteral("Warehouse Selector"), QStringLiteral("&Search for Warehouse Code:"),
                                       {{"code", 90}, {"description", 180}, {"siteP.code", 90}}, 420);
  WarehouseSKUItemDBLkpDlg = MakeLookupDialog(this, QStringLiteral("WarehouseSKUItemDBLkpDlg"), LkpDetailWarehouseSKUItemTbl_,
                                              QStringLiteral("Item Selector"), QStringLiteral("&Search for Item Code:"),
                                              {{"code", 80}, {"warehouseP.code", 80}, {"siteP.code", 80}, {"description", 160}}, 420);
  CustomerDBLkpDlg = MakeLookupDialog(this, QStringLiteral("CustomerDBLkpDlg"), LkpCustomerTbl_,
                                      QStringLiteral("Customer Selector"), QStringLiteral("&Search for Customer Code:"),
                                      {{"code", 90}, {"description", 180}});
  CustomerOrderDBLkpDlg = MakeLookupDialog(this, QStringLiteral("CustomerOrderDBLkpDlg"), LkpCustomerOrderTbl_,
                                           QStringLiteral("Customer Order Selector"), QStringLiteral("&Search for Order Code:"),
                                           {{"code", 90}, {"sellToCustomerP.code", 90}});
  AutoNavPopupMenu = new TPopupMenu(this);
  AutoNavPopupMenu->SetName(QStringLiteral("AutoNavPopupMenu"));
  AutoNavPopupMenu->OnPopup = [this](TObject*) {
    COLineDBGrd->FillDefaultMenuItems(false);
    FillAutoNavPopupMenu(AutoNavPopupMenu, nullptr, false, nullptr, nullptr);
  };
  COLineDBGrd->SetPopupMenu(AutoNavPopupMenu);
  IniOut = MakeLookupIniOut(this, {SiteDBLkpDlg, WarehouseDBLkpDlg, WarehouseSKUItemDBLkpDlg, CustomerDBLkpDlg,
                                   CustomerOrderDBLkpDlg});
  AddGridToColumnChooser(COLineDBGrd, Caption());
  ApplyReadOnly(GetReadOnlyApplet());
}

void TOVCOLineGridForm::AfterConstruction() {
  TOVDemandPlanGridForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  CustomerOrdersVerbAvailable = browser && browser->IsVerbAvailable(CustomerOrdersVerbGUID, GetDocumentForm().get());
  ComPtr<IOVSession> session = GetSession();
  IsKTVSchema = ::IsKTVSchema(session.get());
  for (const char* field : {"dueDate", "status", "plannedDate", "earliestShippingDate"})
    if (!IsFieldAvailable(QStringLiteral("BOCustomerOrderLine"), QString::fromLatin1(field)))
      HideDemandColumn(ColumnChooserDlg, COLineDBGrd, QString::fromLatin1(field));
  if (!session || session->GetClassID(QStringLiteral("BOPlanningWarehouseItemGroup")) == COVAPIInvalidClassID)
    HideDemandColumn(ColumnChooserDlg, COLineDBGrd, LinePlanningGroupField);
}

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

void TOVCOLineGridForm::UserPreferencesChange() {
  TOVDemandPlanGridForm::UserPreferencesChange();
  COLineDBGrd->update();
}

void TOVCOLineGridForm::LoadClassContext() {
  TOVDemandPlanGridForm::LoadClassContext();
  if (IsKTVSchema) {
    HideDemandColumn(ColumnChooserDlg, COLineDBGrd, QStringLiteral("lateness"));
    HideDemandColumn(ColumnChooserDlg, COLineDBGrd, LinePlanningGroupField);
  }
  // Requiredness of the fields is applied when they are made (OpenGridTables).
}

void TOVCOLineGridForm::ApplyReadOnly(bool readOnly) { ApplyDemandGridReadOnly(COLineHeaderPnl, COLineDBGrd, readOnly); }

void TOVCOLineGridForm::TransactionReadOnlyChanged() {
  TOVDemandPlanGridForm::TransactionReadOnlyChanged();
  ApplyReadOnly(GetReadOnlyApplet());
}

void TOVCOLineGridForm::ResetFilterValues() {
  Filter = TOVDemandFilterValues();
  Filter.LateGreater = Filter.LateLess = COVAPIInvalidDateTime;
  ShipToCustomerCode.clear();
  CustomerOrderCode.clear();
  StatusSelection = OleVariant::Null();
  RequestedDateFromChecked = RequestedDateToChecked = false;
  RequestedDateFrom = RequestedDateTo = OleVariant(COVAPIInvalidDateTime);
}

bool TOVCOLineGridForm::AllStatusesSelected() const {
  if (!StatusSelection.IsArray()) return true;
  for (int32_t i = StatusSelection.ArrayLowBound(); i <= StatusSelection.ArrayHighBound(); ++i)
    if (!StatusSelection.GetElement(i).ToBool()) return false;
  return true;
}

void TOVCOLineGridForm::BuildFilter() {
  AddCodeConditions(COLineTbl_, Filter,
                    {QStringLiteral("warehouseItemP.siteP.code"), QStringLiteral("warehouseItemP.warehouseP.code"),
                     QStringLiteral("warehouseItemP.code"), LineProjectField, LinePlanningGroupField});
  if (!ShipToCustomerCode.isEmpty())
    AddAndCondition(COLineTbl_, QStringLiteral("shipTocustomerP.code"), OleVariant(ShipToCustomerCode), ovapicoEqual);
  if (!CustomerOrderCode.isEmpty())
    AddAndCondition(COLineTbl_, QStringLiteral("customerOrderP.code"), OleVariant(CustomerOrderCode), ovapicoEqual);
  TColumn* status = FindDemandColumn(COLineDBGrd, QStringLiteral("status"));
  if (status && status->Visible() && !AllStatusesSelected()) {
    bool any = false;
    for (int32_t i = StatusSelection.ArrayLowBound(); i <= StatusSelection.ArrayHighBound(); ++i)
      any = any || StatusSelection.GetElement(i).ToBool();
    if (!any) {
      // Nothing ticked matches no line (no status is 0), keeping the conditions before it.
      AddAndCondition(COLineTbl_, QStringLiteral("status"), OleVariant(int32_t(0)), ovapicoEqual);
    } else {
      COLineTbl_->Filter().SproutSubTree();
      TOVAtScopeEnd join{[this] { COLineTbl_->Filter().JoinSubTree(ovlfoAnd); }};
      for (int32_t i = StatusSelection.ArrayLowBound(); i <= StatusSelection.ArrayHighBound(); ++i)
        if (StatusSelection.GetElement(i).ToBool())
          AddOrCondition(COLineTbl_, QStringLiteral("status"), OleVariant(i + 1), ovapicoEqual);
    }
  }
  AddRangeConditions(COLineTbl_, QStringLiteral("committedDate"), Filter.DueDateFromChecked, Filter.DueDateToChecked,
                     Filter.DueDateFrom, Filter.DueDateTo);
  AddRangeConditions(COLineTbl_, QStringLiteral("requestedDate"), RequestedDateFromChecked, RequestedDateToChecked,
                     RequestedDateFrom, RequestedDateTo);
  AddLatenessConditions(COLineTbl_, QStringLiteral("committedDateLateness"), Filter.LateGreaterChecked,
                        Filter.LateLessChecked, Filter.LateGreater, Filter.LateLess);
}

void TOVCOLineGridForm::Notified(IOVMasterData* master, bool stability) {
  TOVDemandPlanGridForm::Notified(master, stability);
  if (!stability) return;
  {
    QScopedValueRollback<bool> notifying(Notifying, true);
    if (ContextHas(master, QStringLiteral("RefreshFilterFields"))) {
      CloseGridTables();
      COLineTbl_->Filter().Clear();
      ResetFilterValues();
      Filter.Read(master);
      OleVariant value;
      if (ContextValue(master, QStringLiteral("BOCustomer.Code"), value)) ShipToCustomerCode = value.ToString();
      if (ContextValue(master, QStringLiteral("BOCustomerOrder.Code"), value)) CustomerOrderCode = value.ToString();
      if (ContextValue(master, QStringLiteral("COLineStatusFilter"), value) && value.IsArray()) StatusSelection = value;
      if (ContextValue(master, QStringLiteral("RequestedDateFromChecked"), value)) RequestedDateFromChecked = value.ToBool();
      if (ContextValue(master, QStringLiteral("RequestedDateToChecked"), value)) RequestedDateToChecked = value.ToBool();
      if (ContextValue(master, QStringLiteral("RequestedDateFrom"), value)) RequestedDateFrom = value;
      if (ContextValue(master, QStringLiteral("RequestedDateTo"), value)) RequestedDateTo = value;
      BuildFilter();
    }
    if (ContextHas(master, QStringLiteral("DDC_MasterConnectionClosing"))) SetMasterLink(COLineTbl_, QString(), nullptr);
    OleVariant value;
    if (ContextValue(master, QStringLiteral("SelectAllRecords"), value) && value.ToInteger() == GridIndex) {
      OpenGridTables();
      SelectAllRecords(COLineBackPnl, COLineDBGrd);
    }
    if (ContextHas(master, QStringLiteral("Show_BucketedDemandForWarehouseItem"))) {
      LinkDrillDownMaster(COLineTbl_, MasterTbl_, MasterDtSrc, QStringLiteral("BOWarehouseItem"), QStringLiteral("orderPV"));
      ShowBucketedDemandForWarehouseItem(master);
    } else if (ContextHas(master, QStringLiteral("Show_DemandAllocatedForSupplyTransaction"))) {
      RefuseInsertAndDelete(COLineTbl_, COLineDBNvgtr, true);
      LinkDrillDownMaster(COLineTbl_, MasterTbl_, MasterDtSrc, QStringLiteral("BOSupplyTransaction"),
                          QStringLiteral("demandOrderPV"));
      ShowDemandAllocatedForSupplyTransaction(master);
    } else if (ContextHas(master, QStringLiteral("Show_DemandByDemandTransactionId"))) {
      ShowDemandByDemandTransactionId(master);
    }
    OpenGridTables();
  }
  PublishMasterData();
}

void TOVCOLineGridForm::OpenGridTables() {
  if (COLineTbl_->FieldCount() == 0) {
    AddDemandFields(COLineTbl_, LineFields);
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
    increase->OnGetText = [this](TField* field, QString& text, bool display) { DurationFieldGetText(field, text, display); };
    for (const char* required : {"code", "warehouseItemP", "dueDate", "shipTocustomerP", "consumptionType",
                                 "requestedQuantity", "status", "priority", "customerOrderP"})
      if (TField* field = COLineTbl_->FindField(QString::fromLatin1(required))) field->SetRequired(true);
    if (TField* requested = COLineTbl_->FindField(QStringLiteral("requestedDate"))) requested->SetRequired(IsKTVSchema);
  }
  ApplyBuyerPlannerLink(COLineTbl_, BuyerPlannerTbl_, BuyerPlannerDtSrc, Filter.BuyerPlannerCode);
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

void TOVCOLineGridForm::ShowDemandAllocatedForSupplyTransaction(IOVMasterData* master) {
  ShowAllocatedDemand(master, MasterTbl_);
}

void TOVCOLineGridForm::ShowDemandByDemandTransactionId(IOVMasterData* master) {
  ShowDemandOfTransaction(master, COLineTbl_, MasterTbl_);
}

void TOVCOLineGridForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDemandPlanGridForm::MasterConnectionClosing(master);
  RefuseInsertAndDelete(COLineTbl_, COLineDBNvgtr, false);
}

void TOVCOLineGridForm::PublishMasterData() {
  if (Notifying) return;
  ComPtr<IOVSession> session = GetSession();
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
  if (COLineTbl_->Active()) NotifyAllDetails();
}

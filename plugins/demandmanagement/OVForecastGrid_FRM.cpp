/*
 * Builds and runs an editable grid of forecast rows, with a navigator, lookup dialogs and a
 * duplicate button. The constructor only wires the controls; data arrives through Notified, which
 * reads the master context, rebuilds the filter, sets the drill-down links and then opens the
 * tables. Moving through rows sends the current row's keys back to the master through
 * PublishRowContext, held off by InNotification while a notification is being handled. Edits go
 * through the Choose methods, which put the row into edit state and keep site, warehouse and item
 * consistent, and posts and deletes trigger the business rules.
 */
#include "plugins/demandmanagement/OVForecastGrid_FRM.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QScopedValueRollback>

#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVDateTimeDialog_FRM.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "pickers/OVUDFAdder_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/demandmanagement/OVDemandGridParts.h"

namespace {

// Number of the localized yes/no question that ForecastTbl_BeforeInsert asks before a row is added
// to the actual plan.
constexpr int32_t SCreateLegacyWarning = 13673;

// Both registrations run during static initialization, before any form exists. The resource
// callback is empty because the constructor creates the controls itself.
const TFormResourceRegistration forecastResource(TOVForecastGridForm::StaticClass(), [](TComponent&) {});
const TOVDataAppletClassRegistration<TOVForecastGridForm> forecastOperations;

// Paths from a forecast row to its site, warehouse and item. Those ending in "P" hold the key of
// the referenced record, those ending in ".code" the text the user sees. The Choose methods write
// key and code together, so each path must also stand in ForecastFields for FieldByName to find
// it.
const QString SiteCodeField = QStringLiteral("warehouseItemP.warehouseP.siteP.code");
const QString SiteIdField = QStringLiteral("warehouseItemP.warehouseP.siteP");
const QString WarehouseCodeField = QStringLiteral("warehouseItemP.warehouseP.code");
const QString WarehouseIdField = QStringLiteral("warehouseItemP.warehouseP");
const QString ItemCodeField = QStringLiteral("warehouseItemP.code");
const QString ItemIdField = QStringLiteral("warehouseItemP");
const QString UOMField = QStringLiteral("warehouseItemP.UOM");

// The table's fields: path, label ("" keeps the schema's), editable.
const TOVDemandGridField ForecastFields[] = {
    {"warehouseItemP.warehouseP.siteP.code", "Site", true},
    {"warehouseItemP.warehouseP.code", "Warehouse", true},
    {"warehouseItemP.code", "Item", true},
    {"dueDate", "Due Date", true},
    {"originalQty", "Original Qty", true},
    {"comment", "Comment", true},
    {"id", "", false},
    // Not shown: the server needs an order code, which a new row is given.
    {"code", "", true},
    {"actualDate", "Actual Date", false},
    {"quantity", "Remaining Qty", false},
    {"lateness", "Lateness", false},
    {"demandOrderTransactionP", "Demand Transaction", true},
    {"demandOrderTransactionP.plannedDate", "Final Supply Date", false},
    {"warehouseItemP.warehouseP.siteP", "Site ID", true},
    {"warehouseItemP", "Item ID", true},
    {"warehouseItemP.UOM", "UOM", false},
    {"warehouseItemP.warehouseP", "Warehouse ID", false},
    {"previousPlannedDate", "Previous Planned Date", true},
    {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "", false},
    {"demandOrderTransactionP.demandOrderP", "", false},
    {"warehouseItemP.siteP.code", "", false},
    {"warehouseItemP.siteP", "", false},
    {"surplusQty", "", false},
    {"warehouseItemP.description", "Item Description", false},
    {"earliestShippingDate", "Earliest Shipping Date", false},
    {"plannedDate", "Planned Date", false},
    {"warehouseItemP.planningWarehouseItemGroupP.code", "Planning Item Group", false},
};

// What the lookups show and hand to a row.
const TOVDemandGridField WarehouseLookupFields[] = {
    {"id", "", false}, {"code", "", false}, {"description", "", false}, {"siteP", "", false}, {"siteP.code", "", false},
};
// ChooseItem copies code, UOM, warehouse and site from these fields into the forecast row, so an
// entry dropped here breaks that copy even if the dialog has no column for it.
const TOVDemandGridField ItemLookupFields[] = {
    {"id", "", false},         {"code", "", false},       {"description", "", false},
    {"UOM", "", false},        {"warehouseP", "", false}, {"warehouseP.code", "", false},
    {"siteP", "", false},      {"siteP.code", "", false},
    {"[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "", false},
};

// The grid's columns in order: field, title, width, tinted.
const TOVDemandGridColumn ForecastColumns[] = {
    {"warehouseItemP.warehouseP.siteP.code", "Site", 70, false},
    {"warehouseItemP.warehouseP.code", "Warehouse", 109, false},
    {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "Project", 134, false},
    {"warehouseItemP.code", "Item", 131, false},
    {"warehouseItemP.description", "Item Description", 129, false},
    {"dueDate", "Due Date", 100, false},
    {"previousPlannedDate", "Previous Planned Date", 100, false},
    {"quantity", "Remaining Qty", 80, false},
    {"originalQty", "Original Qty", 80, false},
    {"surplusQty", "Overforecast", 80, false},
    {"warehouseItemP.UOM", "UOM", 50, true},
    {"earliestShippingDate", "Earliest Shipping Date", 100, true},
    {"lateness", "Lateness", 80, true},
    {"comment", "Comment", 150, false},
    {"plannedDate", "Planned Date", 96, false},
    {"warehouseItemP.planningWarehouseItemGroupP.code", "Planning Item Group", 70, false},
    {"Calc_LatenessIncrease", "Lateness Increase", 100, false},
};

}  // namespace

// Creates tables first, then the controls that show them, then the lookups and their dialogs. No
// table fields are created here; OpenGridTables adds them when the form first needs data.
TOVForecastGridForm::TOVForecastGridForm(const TOVContainedFormArgs& args) : TOVDemandPlanGridForm(args) {
  GridIndex = 0;
  SetCaption(QStringLiteral("Forecasts"));
  ForecastTbl_ = MakeDemandTable(this, QStringLiteral("ForecastTbl_"), QStringLiteral("BOForecast"));
  ForecastDtSrc = MakeDataSource(this, QStringLiteral("ForecastDtSrc"), ForecastTbl_);
  MasterTbl_ = MakeDemandTable(this, QStringLiteral("MasterTbl_"), QStringLiteral("BODemandOrder"));
  // The master table only drives the drill-down links in Notified; forecasts are edited through
  // ForecastTbl_, so this one is closed to changes.
  MasterTbl_->SetReadOnly(true);
  MasterDtSrc = MakeDataSource(this, QStringLiteral("MasterDtSrc"), MasterTbl_);
  BuyerPlannerTbl_ = MakeDemandTable(this, QStringLiteral("BuyerPlannerTbl_"), QStringLiteral("BOBuyerPlanner"));
  BuyerPlannerDtSrc = MakeDataSource(this, QStringLiteral("BuyerPlannerDtSrc"), BuyerPlannerTbl_);
  // Opening and scrolling share one pair of handlers, so each start of a long operation is matched
  // by an end once the open or scroll has completed.
  for (TOVTable* table : {ForecastTbl_, MasterTbl_}) {
    table->BeforeOpen = table->BeforeScroll = [this](TDataSet* dataSet) { StartLongOperation(dataSet); };
    table->AfterOpen = table->AfterScroll = [this](TDataSet* dataSet) { EndLongOperation(dataSet); };
  }
  ForecastTbl_->BeforeInsert = [this](TDataSet* dataSet) { ForecastTbl_BeforeInsert(dataSet); };
  ForecastTbl_->OnNewRecord = [this](TDataSet* dataSet) { ForecastTbl_NewRecord(dataSet); };
  // Raises the busy state for the whole post. It is taken back in AfterPost or in OnPostError, so
  // a change to one of these three handlers must keep the count balanced in the other two.
  ForecastTbl_->BeforePost = [this](TDataSet*) { StartBusy(); };
  ForecastTbl_->AfterPost = [this](TDataSet*) {
    // Runs when the handler is left, also if TriggerBusinessRules raises, so the busy state stays
    // on while the rules are triggered but cannot outlast them.
    TOVAtScopeEnd end{[this] {
      EndBusy();
      DuplicateSpeedButton->setEnabled(true);
    }};
    TriggerBusinessRules();
  };
  // AfterPost does not run for a failed post, so the busy state is ended and the duplicate button
  // freed here as well. The business rules are not triggered, as nothing was stored.
  ForecastTbl_->OnPostError = [this](TDataSet*, EDatabaseError&, TDataAction&) {
    EndBusy();
    DuplicateSpeedButton->setEnabled(true);
  };
  ForecastTbl_->BeforeDelete = [this](TDataSet* dataSet) { Tbl_BeforeDelete(dataSet); };
  ForecastTbl_->AfterDelete = [this](TDataSet*) { TriggerBusinessRules(); };
  ForecastTbl_->OnCalcFields = [this](TDataSet* dataSet) { ForecastTbl_CalcFields(dataSet); };
  // These copies must be taken after both handlers have been assigned above; taken earlier they
  // would hold empty handlers.
  SavedBeforeDelete = ForecastTbl_->BeforeDelete;
  SavedBeforeInsert = ForecastTbl_->BeforeInsert;
  ForecastDtSrc->OnStateChange = [this](TObject*) { ForecastDtSrcStateChange(); };
  // Fires for row moves as well as for field changes, so the published keys follow the current
  // row. PublishRowContext itself drops the calls that come during a notification.
  ForecastDtSrc->OnDataChange = [this](TObject*, TField*) { PublishRowContext(); };

  ForecastBackPnl = MakeControl<TPanel>(this, this, QStringLiteral("ForecastBackPnl"));
  ForecastBackPnl->SetAlign(alClient);
  ForecastBackPnl->SetBevelOuter(bvLowered);
  ForecastHeaderPnl = MakeControl<TPanel>(this, ForecastBackPnl, QStringLiteral("ForecastHeaderPnl"));
  ForecastHeaderPnl->SetBounds(0, 0, 200, 19);
  ForecastHeaderPnl->SetAlign(alTop);
  ForecastDBNvgtr = MakeControl<TOVDBNavigator>(this, ForecastHeaderPnl, QStringLiteral("ForecastDBNvgtr"), 0, 0, 56, 14);
  ForecastDBNvgtr->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  ForecastDBNvgtr->SetDataSource(ForecastDtSrc);
  DuplicateSpeedButton = MakeControl<TSpeedButton>(this, ForecastHeaderPnl, QStringLiteral("DuplicateSpeedButton"), 58, 0, 14, 14);
  DuplicateSpeedButton->SetFlat(true);
  DuplicateSpeedButton->SetHint(QStringLiteral("Duplicate"));
  DuplicateSpeedButton->OnClick = [this](TObject*) { DuplicateSpeedButtonClick(); };
  LoadSpeedButtonGlyph(DuplicateSpeedButton, QStringLiteral("COVBMP_CMN_COPY"));
  ForecastDBGrd = MakeDemandGrid(this, ForecastBackPnl, QStringLiteral("ForecastDBGrd"), ForecastDtSrc, ForecastColumns);
  ForecastDBGrd->OnEditButtonClick = [this](TObject*) { ForecastDBGrdEditButtonClick(); };
  ForecastDBNvgtr->SetGrid(ForecastDBGrd);
  ForecastDBNvgtr->BeforeAction = [this](TObject*, TNavigateBtn button) {
    OVDBNavigatorBeforeAction(ForecastDBNvgtr, button);
  };
  // Cancelling a duplicated row ends the insert without a post, so neither AfterPost nor
  // OnPostError would enable the duplicate button again.
  ForecastDBNvgtr->OnClick = [this](TObject*, TNavigateBtn button) {
    OVDBNavigatorClick(ForecastDBNvgtr, button);
    if (button == nbCancel) DuplicateSpeedButton->setEnabled(true);
  };
  ForecastTblSrtr = new TOVTableSorter(this);
  ForecastTblSrtr->SetName(QStringLiteral("ForecastTblSrtr"));
  ForecastTblSrtr->SetDBGrid(ForecastDBGrd);
  ForecastTblSrtr->BeforeSort = [this](TObject* sender) { SorterBeforeSort(sender); };
  ForecastTblSrtr->AfterSort = [this](TObject* sender) { SorterAfterSort(sender); };
  ForecastUDFAdr = new TOVUDFAdder(this);
  ForecastUDFAdr->SetName(QStringLiteral("ForecastUDFAdr"));
  ForecastUDFAdr->SetDBGrid(ForecastDBGrd);
  ForecastUDFAdr->Set_DataSource(ForecastDtSrc);

  LkpSiteTbl_ = MakeLookupTable(this, QStringLiteral("LkpSiteTbl_"), QStringLiteral("BOSite"), QStringLiteral("primaryPV"));
  LkpMasterSiteTbl_ =
      MakeLookupTable(this, QStringLiteral("LkpMasterSiteTbl_"), QStringLiteral("BOSite"), QStringLiteral("primaryPV"));
  LkpMasterSiteDtSrc = MakeDataSource(this, QStringLiteral("LkpMasterSiteDtSrc"), LkpMasterSiteTbl_);
  LkpDetailWarehouseTbl_ = MakeLookupTable(this, QStringLiteral("LkpDetailWarehouseTbl_"), QStringLiteral("BOWarehouse"),
                                           QStringLiteral("warehousePV"));
  LkpDetailWarehouseDtSrc = MakeDataSource(this, QStringLiteral("LkpDetailWarehouseDtSrc"), LkpDetailWarehouseTbl_);
  LkpDetailWarehouseItemTbl_ = MakeLookupTable(this, QStringLiteral("LkpDetailWarehouseItemTbl_"),
                                               QStringLiteral("BOWarehouseItem"), QStringLiteral("warehousePV.warehouseItemPV"));
  // Both lookups start without a master and so are not narrowed by site or warehouse.
  // ForecastDBGrdEditButtonClick sets the links anew for each warehouse or item choice, according
  // to what the row already holds.
  SetMasterLink(LkpDetailWarehouseTbl_, QString(), nullptr);
  SetMasterLink(LkpDetailWarehouseItemTbl_, QString(), nullptr);
  SiteDBLkpDlg = MakeLookupDialog(this, QStringLiteral("SiteDBLkpDlg"), LkpSiteTbl_, QStringLiteral("Site Selector"),
                                  QStringLiteral("&Search for Site Code:"), {{"code", 90}, {"description", 180}});
  WarehouseDBLkpDlg =
      MakeLookupDialog(this, QStringLiteral("WarehouseDBLkpDlg"), LkpDetailWarehouseTbl_,
                       QStringLiteral("Warehouse Selector"), QStringLiteral("&Search for Warehouse Code:"),
                       {{"code", 90}, {"description", 180}, {"siteP.code", 90}}, 420);
  WarehouseItemDBLkpDlg = MakeLookupDialog(
      this, QStringLiteral("WarehouseItemDBLkpDlg"), LkpDetailWarehouseItemTbl_, QStringLiteral("Item Selector"),
      QStringLiteral("&Search for Item Code:"),
      {{"code", 80}, {"warehouseP.code", 80}, {"siteP.code", 80}, {"description", 160},
       {"[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", 90}},
      420);
  AutoNavPopupMenu = new TPopupMenu(this);
  AutoNavPopupMenu->SetName(QStringLiteral("AutoNavPopupMenu"));
  // The menu is filled each time it pops up: first the grid's default items, then the navigation
  // entries.
  AutoNavPopupMenu->OnPopup = [this](TObject*) {
    ForecastDBGrd->FillDefaultMenuItems(false);
    FillAutoNavPopupMenu(AutoNavPopupMenu, nullptr, false, nullptr, nullptr);
  };
  ForecastDBGrd->SetPopupMenu(AutoNavPopupMenu);
  IniOut = MakeLookupIniOut(this, {SiteDBLkpDlg, WarehouseDBLkpDlg, WarehouseItemDBLkpDlg});

  // Needs the finished grid and the caption set at the top of the constructor, which names this
  // grid in the column chooser.
  AddGridToColumnChooser(ForecastDBGrd, Caption());
  SetGridReadOnly(GetReadOnlyApplet());
}

void TOVForecastGridForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOSite", "BOWarehouse", "BOProject", "BOProjectWarehouseSKUItem"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
  for (const char* name : {"BOForecast", "BODemandOrderTransaction", "BOBuyerPlanner"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, true);
}

void TOVForecastGridForm::UserPreferencesChange() {
  TOVDemandPlanGridForm::UserPreferencesChange();
  ForecastDBGrd->update();
}

// Shared by the constructor and TransactionReadOnlyChanged, so header panel and grid switch
// together and a change of the transaction's state leads to the same result as a fresh form.
void TOVForecastGridForm::SetGridReadOnly(bool readOnly) {
  ApplyDemandGridReadOnly(ForecastHeaderPnl, ForecastDBGrd, readOnly);
}

void TOVForecastGridForm::TransactionReadOnlyChanged() {
  TOVDemandPlanGridForm::TransactionReadOnlyChanged();
  SetGridReadOnly(GetReadOnlyApplet());
}

// Can be called repeatedly: Notified may reach it twice in one pass, and DuplicateSpeedButtonClick
// uses it if the table is closed. Filters and master links should be in place before the call,
// since this is where the rows are fetched.
void TOVForecastGridForm::OpenGridTables() {
  // Fields are created on the first call only and outlive CloseGridTables. Without this test a
  // later call would add each of them a second time.
  if (ForecastTbl_->FieldCount() == 0) {
    AddDemandFields(ForecastTbl_, ForecastFields);
    auto* increase = MakeCalcField<TIntegerField>(this, ForecastTbl_, QStringLiteral("Calc_LatenessIncrease"));
    increase->SetDisplayLabel(QStringLiteral("Lateness Increase"));
    // The calculated field stores a plain integer; this handler turns it into duration text for
    // the grid.
    increase->OnGetText = [this](TField* field, QString& text, bool display) {
      DurationFieldGetText(field, text, display);
    };
    // A duplicated row starts without a due date, so this requirement makes the user enter one
    // before the row can be posted.
    if (TField* due = ForecastTbl_->FindField(QStringLiteral("dueDate"))) due->SetRequired(true);
    AddDemandFields(LkpDetailWarehouseTbl_, WarehouseLookupFields);
    AddDemandFields(LkpDetailWarehouseItemTbl_, ItemLookupFields);
  }
  // The buyer/planner link takes its code from Filter and restricts ForecastTbl_, so it has to be
  // set before the table opens.
  ApplyBuyerPlannerLink(ForecastTbl_, BuyerPlannerTbl_, BuyerPlannerDtSrc, Filter.BuyerPlannerCode);
  ForecastTbl_->Open();
  for (TOVTable* table : {LkpSiteTbl_, LkpMasterSiteTbl_, LkpDetailWarehouseTbl_, LkpDetailWarehouseItemTbl_})
    OpenLookupTable(table);
}

// Closes the forecast rows, the lookups and the buyer/planner table so that a new filter applies
// on the next open. MasterTbl_ is not among them.
void TOVForecastGridForm::CloseGridTables() {
  for (TOVTable* table : {ForecastTbl_, LkpSiteTbl_, LkpMasterSiteTbl_, LkpDetailWarehouseTbl_,
                          LkpDetailWarehouseItemTbl_, BuyerPlannerTbl_})
    table->Close();
}

// Only adds conditions to the table's filter. The caller must clear the old ones first, as
// Notified does, or the conditions of earlier filters would stay in force beside the new ones.
void TOVForecastGridForm::BuildFilter() {
  // The paths are passed by position: site, warehouse, item, project, planning item group.
  // Swapping two of them would test a filter value against the wrong field.
  AddCodeConditions(ForecastTbl_, Filter,
                    {SiteCodeField, WarehouseCodeField, ItemCodeField,
                     QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code"),
                     QStringLiteral("warehouseItemP.planningWarehouseItemGroupP.code")});
  AddRangeConditions(ForecastTbl_, QStringLiteral("dueDate"), Filter.DueDateFromChecked, Filter.DueDateToChecked,
                     Filter.DueDateFrom, Filter.DueDateTo);
  AddLatenessConditions(ForecastTbl_, QStringLiteral("lateness"), Filter.LateGreaterChecked, Filter.LateLessChecked,
                        Filter.LateGreater, Filter.LateLess);
}

// Acts only when the context is stable; otherwise just the base class sees the call. The order
// matters: filter first, then links and drill-downs, then opening the tables, and last a single
// publication of the current row.
void TOVForecastGridForm::Notified(IOVMasterData* master, bool stability) {
  TOVDemandPlanGridForm::Notified(master, stability);
  if (!stability) return;
  {
    // Opening and positioning the tables fires OnDataChange. With this flag set PublishRowContext
    // returns at once, so half-finished states are not sent to the master while its own message is
    // still being handled.
    QScopedValueRollback<bool> notifying(InNotification, true);
    // Tables are closed before their filter changes. Filter is replaced by a fresh object before
    // reading, so a value from the previous filter cannot survive if the new context does not set
    // it. The tables are opened again further down.
    if (ContextHas(master, QStringLiteral("RefreshFilterFields"))) {
      CloseGridTables();
      ForecastTbl_->Filter().Clear();
      Filter = TOVDemandFilterValues();
      Filter.Read(master);
      BuildFilter();
    }
    // Removes the link to the master before the open below, so the forecast table no longer
    // depends on a connection that is going away.
    if (ContextHas(master, QStringLiteral("DDC_MasterConnectionClosing"))) SetMasterLink(ForecastTbl_, QString(), nullptr);
    OleVariant value;
    // The value carries the index of the grid that is meant. This form has index 0, so a value of
    // 0 selects its rows and a value of 1 is ignored here. The tables are opened first, because
    // there must be rows to select.
    if (ContextValue(master, QStringLiteral("SelectAllRecords"), value) && value.ToInteger() == GridIndex) {
      OpenGridTables();
      SelectAllRecords(ForecastBackPnl, ForecastDBGrd);
    }
    // At most one drill-down is handled per notification; if the context held several, the first
    // in this chain would win. The link path depends on the master class: from a warehouse item
    // the orders are reached through orderPV, from a supply transaction through demandOrderPV.
    if (ContextHas(master, QStringLiteral("Show_BucketedDemandForWarehouseItem"))) {
      LinkDrillDownMaster(ForecastTbl_, MasterTbl_, MasterDtSrc, QStringLiteral("BOWarehouseItem"),
                          QStringLiteral("orderPV"));
      ShowBucketedDemandForWarehouseItem(master);
    } else if (ContextHas(master, QStringLiteral("Show_DemandAllocatedForSupplyTransaction"))) {
      // While the rows are those allocated to a supply transaction, inserting and deleting are
      // refused. The refusal stays until MasterConnectionClosing lifts it.
      RefuseInsertAndDelete(ForecastTbl_, ForecastDBNvgtr, true);
      LinkDrillDownMaster(ForecastTbl_, MasterTbl_, MasterDtSrc, QStringLiteral("BOSupplyTransaction"),
                          QStringLiteral("demandOrderPV"));
      ShowDemandAllocatedForSupplyTransaction(master);
    } else if (ContextHas(master, QStringLiteral("Show_DemandByDemandTransactionId"))) {
      ShowDemandByDemandTransactionId(master);
    }
    // Runs for every stable notification, whichever of the branches above applied, and picks up
    // the filter and links they set.
    OpenGridTables();
  }
  // Placed after the inner block on purpose: the flag has been rolled back by then. Inside the
  // block this call would return without publishing.
  PublishRowContext();
}

void TOVForecastGridForm::ShowBucketedDemandForWarehouseItem(IOVMasterData* master) {
  ShowBucketedDemand(master, ForecastTbl_, MasterTbl_);
}

void TOVForecastGridForm::ShowDemandAllocatedForSupplyTransaction(IOVMasterData* master) {
  ShowAllocatedDemand(master, MasterTbl_);
}

void TOVForecastGridForm::ShowDemandByDemandTransactionId(IOVMasterData* master) {
  ShowDemandOfTransaction(master, ForecastTbl_, MasterTbl_);
}

// Lifts the refusal set for supply transaction drill-downs. The call is unconditional, so it also
// runs when nothing had been refused.
void TOVForecastGridForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDemandPlanGridForm::MasterConnectionClosing(master);
  RefuseInsertAndDelete(ForecastTbl_, ForecastDBNvgtr, false);
}

void TOVForecastGridForm::PublishRowContext() {
  if (InNotification) return;
  // The row's own id is published under two names, since a forecast is also addressed as a demand
  // order. Item and demand transaction come from the row's reference fields.
  PublishDemandKeys(GetMasterInterface().get(), ForecastTbl_,
                    {{"BOWarehouseItem.Id", "warehouseItemP"},
                     {"BODemandTransaction.Id", "demandOrderTransactionP"},
                     {"BOForecast.Id", "id"},
                     {"BODemandOrder.Id", "id"}});
  // With the table closed there is no current row, so the details are not notified, although the
  // keys have been passed on above.
  if (ForecastTbl_->Active()) NotifyAllDetails();
}

// ---- editing

void TOVForecastGridForm::ForecastDtSrcStateChange() {
  // State changes also arrive while the form is being loaded or destroyed, when the grid and its
  // columns cannot be relied on.
  if (ComponentState() & (csLoading | csDestroying)) return;
  const TDataSetState state = ForecastTbl_->State();
  if (state == dsInactive) return;
  const bool inserting = state == dsInsert;
  // Site, warehouse and item can be chosen only while a row is new. In insert state their columns
  // are writable and show the ellipsis button; in browse or edit state they are read-only without
  // it, so an existing forecast keeps its item.
  for (const QString& field : {SiteCodeField, WarehouseCodeField, ItemCodeField})
    if (TColumn* column = FindDemandColumn(ForecastDBGrd, field)) {
      column->SetButtonStyle(inserting ? cbsEllipsis : cbsNone);
      column->SetReadOnly(!inserting);
    }
}

// Asks only in the actual plan; in other plans the first test fails and no dialog appears. On No,
// EAbort stops the insert without an error message. DuplicateSpeedButtonClick inserts through the
// same path, so it is asked as well and copies nothing after a No.
void TOVForecastGridForm::ForecastTbl_BeforeInsert(TDataSet*) {
  if (IsActualPlan() && LocMessageDlg(Text(SCreateLegacyWarning), mtWarning, {mbYes, mbNo}, 0) == mrNo)
    throw EAbort();
}

void TOVForecastGridForm::ForecastTbl_NewRecord(TDataSet* dataSet) {
  // The creation time to the millisecond, and a count for rows made within one.
  static int made = 0;
  // The counter is shared by all forms in the process and is never reset: the first three new rows
  // get codes ending in -1, -2 and -3, whatever their times. UTC keeps the time part from
  // repeating when local clocks are set back.
  dataSet->FieldByName(QStringLiteral("code"))
      ->SetAsString(QStringLiteral("FC-%1-%2")
                        .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz")))
                        .arg(++made));
  // A plain new row is due today. A duplicate stays without a due date, so that the user has to
  // decide on one.
  if (!Duplicating) dataSet->FieldByName(QStringLiteral("dueDate"))->SetAsDateTime(Date());
}

void TOVForecastGridForm::ForecastTbl_CalcFields(TDataSet* dataSet) {
  // Recomputed from the planned and the previous planned date of the row; the result is not
  // stored. Both source fields have to be in ForecastFields to be found.
  dataSet->FieldByName(QStringLiteral("Calc_LatenessIncrease"))
      ->SetAsInteger(LatenessIncrease(dataSet->FindField(QStringLiteral("plannedDate")),
                                      dataSet->FindField(QStringLiteral("previousPlannedDate"))));
}

// Copies the current row into a new, unposted one. The due date is left out and its column
// selected, so the user can enter it straight away. Controls are disabled meanwhile so the grid
// does not redraw for each step, and are enabled again on every way out, including an aborted
// insert.
void TOVForecastGridForm::DuplicateSpeedButtonClick() {
  if (!ForecastTbl_->Active()) OpenGridTables();
  ForecastTbl_->DisableControls();
  TOVAtScopeEnd enable{[this] { ForecastTbl_->EnableControls(); }};
  const QString copied[] = {QStringLiteral("originalQty"), QStringLiteral("comment"), ItemIdField,
                            ItemCodeField,                 WarehouseCodeField,       SiteCodeField};
  // The values must be read before Insert, because afterwards FieldByName refers to the new, blank
  // row.
  std::vector<OleVariant> values;
  for (const QString& name : copied) values.push_back(ForecastTbl_->FieldByName(name)->Value());
  {
    // Tells ForecastTbl_NewRecord, which runs inside Insert, not to fill in the due date. The flag
    // is rolled back even if the insert is aborted.
    QScopedValueRollback<bool> duplicating(Duplicating, true);
    ForecastTbl_->Insert();
    for (size_t i = 0; i < values.size(); ++i) ForecastTbl_->FieldByName(copied[i])->SetValue(values[i]);
    // Drops the earlier row selection, so the source row does not remain marked beside the new
    // one.
    ForecastDBGrd->SelectedRows().Clear();
    SelectDemandColumn(ForecastDBGrd, QStringLiteral("dueDate"));
  }
  // Prevents a second duplicate while this one is pending. Posting, a failed post or the
  // navigator's cancel enables the button again. If the insert was aborted, this line is not
  // reached and the button stays usable.
  DuplicateSpeedButton->setEnabled(false);
}

void TOVForecastGridForm::ChooseSite(int32_t site, const QString& code) {
  if (ForecastTbl_->State() != dsInsert && ForecastTbl_->State() != dsEdit) ForecastTbl_->Edit();
  // Compared before the new key is written, as afterwards the two would always be equal. With site
  // 5 in the row, choosing 5 again keeps warehouse and item; choosing 7 clears them, since they
  // belong to site 5.
  const bool changed = ForecastTbl_->FieldByName(SiteIdField)->AsInteger() != site;
  ForecastTbl_->FieldByName(SiteIdField)->SetAsInteger(site);
  ForecastTbl_->FieldByName(SiteCodeField)->SetAsString(code);
  if (!changed) return;
  for (const QString& field : {WarehouseIdField, WarehouseCodeField, ItemIdField, ItemCodeField, UOMField})
    ForecastTbl_->FieldByName(field)->Clear();
}

void TOVForecastGridForm::ChooseWarehouse(int32_t warehouse, const QString& code, int32_t site,
                                          const QString& siteCode) {
  if (ForecastTbl_->State() != dsInsert && ForecastTbl_->State() != dsEdit) ForecastTbl_->Edit();
  const bool changed = ForecastTbl_->FieldByName(WarehouseIdField)->AsInteger() != warehouse;
  ForecastTbl_->FieldByName(WarehouseIdField)->SetAsInteger(warehouse);
  ForecastTbl_->FieldByName(WarehouseCodeField)->SetAsString(code);
  // Fills the site only if the row has none. If it has one, the dialog was limited to that site's
  // warehouses, so the site already fits.
  if (ForecastTbl_->FieldByName(SiteIdField)->IsNull()) {
    ForecastTbl_->FieldByName(SiteIdField)->SetAsInteger(site);
    ForecastTbl_->FieldByName(SiteCodeField)->SetAsString(siteCode);
  }
  // A different warehouse makes the item and its UOM invalid, so they are cleared; choosing the
  // same warehouse again keeps them.
  if (!changed) return;
  for (const QString& field : {ItemIdField, ItemCodeField, UOMField}) ForecastTbl_->FieldByName(field)->Clear();
}

// Takes everything from the current record of the given lookup table, so that table must still
// stand on the chosen item. An item belongs to one warehouse and site, so these are overwritten
// too and nothing needs clearing.
void TOVForecastGridForm::ChooseItem(TOVTable* items) {
  if (ForecastTbl_->State() != dsInsert && ForecastTbl_->State() != dsEdit) ForecastTbl_->Edit();
  auto from = [items](const char* name) { return items->FieldByName(QString::fromLatin1(name))->Value(); };
  ForecastTbl_->FieldByName(ItemIdField)->SetAsInteger(items->GetRecordID());
  ForecastTbl_->FieldByName(ItemCodeField)->SetValue(from("code"));
  ForecastTbl_->FieldByName(UOMField)->SetValue(from("UOM"));
  ForecastTbl_->FieldByName(WarehouseIdField)->SetValue(from("warehouseP"));
  ForecastTbl_->FieldByName(WarehouseCodeField)->SetValue(from("warehouseP.code"));
  ForecastTbl_->FieldByName(SiteIdField)->SetValue(from("siteP"));
  ForecastTbl_->FieldByName(SiteCodeField)->SetValue(from("siteP.code"));
}

// Starts editing only once a date has been accepted, so a cancelled dialog leaves the row
// untouched.
void TOVForecastGridForm::ChooseDueDate(TDateTime due) {
  if (ForecastTbl_->State() != dsInsert && ForecastTbl_->State() != dsEdit) ForecastTbl_->Edit();
  ForecastTbl_->FieldByName(QStringLiteral("dueDate"))->SetAsDateTime(due);
}

void TOVForecastGridForm::ForecastDBGrdEditButtonClick() {
  TField* selected = ForecastDBGrd->SelectedField();
  if (!selected) return;
  const QString name = selected->FieldName();
  // Taken from the row as it is at the click; these two decide how far the warehouse and item
  // lookups are narrowed.
  const bool hasSite = !ForecastTbl_->FieldByName(SiteIdField)->IsNull();
  const bool hasWarehouse = !ForecastTbl_->FieldByName(WarehouseIdField)->IsNull();
  // Starts the dialog at the text now in the cell. A false result means nothing was chosen, and
  // the callers then leave the row alone.
  auto execute = [&](TOVDBLookupDialog* dialog) {
    dialog->LocateValue = OleVariant(selected->AsString());
    return dialog->Execute();
  };
  // Puts the master site table on the row's site. Lookups linked to LkpMasterSiteDtSrc then show
  // only what belongs to it, so the row must have a site when this is called.
  auto positionSite = [&] {
    LkpMasterSiteTbl_->Open();
    LkpMasterSiteTbl_->SetRecordID(ForecastTbl_->FieldByName(SiteIdField)->AsInteger());
  };
  if (name == SiteCodeField) {
    if (execute(SiteDBLkpDlg))
      ChooseSite(LkpSiteTbl_->GetRecordID(), LkpSiteTbl_->FieldByName(QStringLiteral("code"))->AsString());
  } else if (name == WarehouseCodeField) {
    // The table is closed while its link changes and opened again once the master stands on the
    // right site. With a site in the row only its warehouses are offered; without one the link is
    // removed and the list is not narrowed.
    LkpDetailWarehouseTbl_->Close();
    SetMasterLink(LkpDetailWarehouseTbl_, hasSite ? QStringLiteral("warehousePV") : QString(),
                  hasSite ? LkpMasterSiteDtSrc : nullptr);
    if (hasSite) positionSite();
    LkpDetailWarehouseTbl_->Open();
    if (execute(WarehouseDBLkpDlg)) {
      auto value = [&](const char* field) { return LkpDetailWarehouseTbl_->FieldByName(QString::fromLatin1(field)); };
      ChooseWarehouse(LkpDetailWarehouseTbl_->GetRecordID(), value("code")->AsString(), value("siteP")->AsInteger(),
                      value("siteP.code")->AsString());
    }
  } else if (name == ItemCodeField) {
    LkpDetailWarehouseItemTbl_->Close();
    // The narrowest known level wins. With a warehouse, the lookups are chained from site to
    // warehouse to item, and each master is positioned before its detail opens, so only that
    // warehouse's items are listed.
    if (hasWarehouse) {
      LkpDetailWarehouseTbl_->Close();
      SetMasterLink(LkpDetailWarehouseTbl_, QStringLiteral("warehousePV"), LkpMasterSiteDtSrc);
      positionSite();
      LkpDetailWarehouseTbl_->Open();
      LkpDetailWarehouseTbl_->SetRecordID(ForecastTbl_->FieldByName(WarehouseIdField)->AsInteger());
      SetMasterLink(LkpDetailWarehouseItemTbl_, QStringLiteral("warehouseItemPV"), LkpDetailWarehouseDtSrc);
    } else if (hasSite) {
      positionSite();
      // With a site but no warehouse, the path runs through all warehouses of the site, so the
      // same item code may be listed once per warehouse.
      SetMasterLink(LkpDetailWarehouseItemTbl_, QStringLiteral("warehousePV.warehouseItemPV"), LkpMasterSiteDtSrc);
    } else {
      // Drops a link left by an earlier click; otherwise the list would still be narrowed to the
      // site or warehouse of another row.
      SetMasterLink(LkpDetailWarehouseItemTbl_, QString(), nullptr);
    }
    LkpDetailWarehouseItemTbl_->Open();
    if (execute(WarehouseItemDBLkpDlg)) ChooseItem(LkpDetailWarehouseItemTbl_);
  } else if (name == u"dueDate") {
    TOVDateTimeDialog dialog(this);
    dialog.setFont(font());
    dialog.SetRegistryPath(GetHistoryRegistryKey());
    dialog.SetDateTime(ForecastTbl_->FieldByName(QStringLiteral("dueDate"))->AsDateTime());
    if (dialog.ShowModal() == mrOk) ChooseDueDate(dialog.GetDateTime());
  }
}

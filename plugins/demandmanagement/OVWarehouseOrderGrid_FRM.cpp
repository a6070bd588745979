// The warehouse order grid.
//
// - `TOVWarehouseOrderGridForm` (`OVWarehouseOrderGrid_FRM`, page 4): warehouse demand orders, read-only, filtered
//   by the codes (the site on the item's site), the due dates and the lateness as the lines are; drill-down by
//   warehouse item ("orderPV", `dueDate` for "ConstraintMode" 1 and 2), supply transaction ("demandOrderPV") and
//   demand transaction id; every `OpenGridTables` opens the drill-down master too, so a mode key without its id
//   shows what the filter and the master's first record allow. Lateness and its increase show as durations;
//   user-defined fields are appended; it publishes "BOWarehouseItem.Id", "BODemandTransaction.Id",
//   "BOWarehouseDemandOrder.Id" and "BODemandOrder.Id".

#include "plugins/demandmanagement/OVWarehouseOrderGrid_FRM.h"

#include <QtCore/QScopedValueRollback>

#include "charts/OVReportDBGrid_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "pickers/OVUDFAdder_CMP.h"
#include "platform/vcl/Menus.h"
#include "plugins/demandmanagement/OVDemandGridParts.h"

namespace {

// Both objects register the form from their constructors as the module loads. The callback is
// empty because the form's own constructor creates its tables, grid and menu in code.
const TFormResourceRegistration warehouseOrderResource(TOVWarehouseOrderGridForm::StaticClass(), [](TComponent&) {});
const TOVDataAppletClassRegistration<TOVWarehouseOrderGridForm> warehouseOrderOperations;

// These paths are also lookup keys, so a renamed entry must be renamed wherever it is searched
// for. OnCalcFields reads plannedDate and previousPlannedDate, PublishGridContext reads id,
// warehouseItemP and demandOrderTransactionP, and the columns below bind by the same strings.
const TOVDemandGridField WarehouseOrderFields[] = {
    {"id", "", false},
    {"dueDate", "", false},
    {"demandOrderTransactionP", "", false},
    {"comment", "", false},
    {"warehouseItemP.warehouseP.siteP.code", "Site", false},
    {"warehouseItemP.warehouseP.code", "Warehouse", false},
    {"quantity", "Quantity", false},
    {"code", "Code", false},
    {"demandOrderTransactionP.type", "", false},
    {"warehouseItemP.code", "", false},
    {"warehouseItemP", "", false},
    {"previousPlannedDate", "Previous Planned Date", false},
    {"warehouseItemP.siteP.code", "", false},
    {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "", false},
    {"demandOrderTransactionP.demandOrderP", "", false},
    {"actualDate", "", false},
    {"warehouseItemP.description", "Item Description", false},
    {"earliestShippingDate", "Earliest Shipping Date", false},
    {"plannedDate", "Planned Date", false},
    {"warehouseItemP.planningWarehouseItemGroupP.code", "Planning Item Group", false},
    {"lateness", "Lateness", false},
};

// Calc_LatenessIncrease has no entry in the field table above, since OpenGridTables creates it as
// a calculated field. The three columns named in the constructor's alignment loop must stay here,
// because the result of that lookup is used directly.
const TOVDemandGridColumn WarehouseOrderColumns[] = {
    {"warehouseItemP.warehouseP.siteP.code", "Site", 70, false},
    {"warehouseItemP.warehouseP.code", "Warehouse", 70, false},
    {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "Project", 70, false},
    {"warehouseItemP.code", "Item", 70, false},
    {"warehouseItemP.description", "Item Description", 150, false},
    {"code", "Order Code", 70, false},
    {"dueDate", "Due Date", 70, false},
    {"previousPlannedDate", "Previous Planned Date", 70, false},
    {"quantity", "Quantity", 70, false},
    {"comment", "Comment", 70, false},
    {"earliestShippingDate", "Earliest Shipping Date", 64, false},
    {"plannedDate", "Planned Date", 64, false},
    {"warehouseItemP.planningWarehouseItemGroupP.code", "Planning Item Group", 70, false},
    {"lateness", "Lateness", 64, false},
    {"Calc_LatenessIncrease", "Lateness Increase", 100, false},
};

}  // namespace

// Builds from the data outwards: tables, then their data sources, then the grid, then the sorter
// and field adder that attach to the grid. No fields are created here; the first OpenGridTables
// does that.
TOVWarehouseOrderGridForm::TOVWarehouseOrderGridForm(const TOVContainedFormArgs& args) : TOVDemandPlanGridForm(args) {
  GridIndex = 4;
  SetCaption(QStringLiteral("Warehouse Orders"));
  WarehouseDemandOrderTbl_ =
      MakeDemandTable(this, QStringLiteral("WarehouseDemandOrderTbl_"), QStringLiteral("BOWarehouseDemandOrder"));
  WarehouseDemandOrderTbl_->SetReadOnly(true);
  // Runs for each record whose calculated fields are worked out. FieldByName raises an error when
  // the field is absent, so Calc_LatenessIncrease has to exist before the table opens. The two
  // dates go through FindField, which returns null for a missing field.
  WarehouseDemandOrderTbl_->OnCalcFields = [](TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("Calc_LatenessIncrease"))
        ->SetAsInteger(LatenessIncrease(dataSet->FindField(QStringLiteral("plannedDate")),
                                        dataSet->FindField(QStringLiteral("previousPlannedDate"))));
  };
  WarehouseOrdersDtSrc = MakeDataSource(this, QStringLiteral("WarehouseOrdersDtSrc"), WarehouseDemandOrderTbl_);
  // Fires on record moves and also when the table opens or closes, so PublishGridContext has to
  // cope with an inactive table and with calls made in the middle of Notified.
  WarehouseOrdersDtSrc->OnDataChange = [this](TObject*, TField*) { PublishGridContext(); };
  MasterTbl_ = MakeDemandTable(this, QStringLiteral("MasterTbl_"), QStringLiteral("BODemandOrder"));
  MasterTbl_->SetReadOnly(true);
  // Neither the master nor the buyer planner table feeds the grid, so both go without user-defined
  // fields; the adder below works from the order table's data source.
  MasterTbl_->SetUserDefinedFields(false);
  MasterDtSrc = MakeDataSource(this, QStringLiteral("MasterDtSrc"), MasterTbl_);
  BuyerPlannerTbl_ = MakeDemandTable(this, QStringLiteral("BuyerPlannerTbl_"), QStringLiteral("BOBuyerPlanner"));
  BuyerPlannerTbl_->SetUserDefinedFields(false);
  BuyerPlannerDtSrc = MakeDataSource(this, QStringLiteral("BuyerPlannerDtSrc"), BuyerPlannerTbl_);
  for (TOVTable* table : {WarehouseDemandOrderTbl_, MasterTbl_}) {
    // Every start needs its matching end, so the Before and After handlers must be changed
    // together. Opening and scrolling share them; the buyer planner table is left out and does not
    // signal a long operation.
    table->BeforeOpen = table->BeforeScroll = [this](TDataSet* dataSet) { StartLongOperation(dataSet); };
    table->AfterOpen = table->AfterScroll = [this](TDataSet* dataSet) { EndLongOperation(dataSet); };
  }

  WarehouseOrdersDBGrd =
      MakeDemandGrid(this, this, QStringLiteral("WarehouseOrdersDBGrd"), WarehouseOrdersDtSrc, WarehouseOrderColumns);
  // Assigning the options replaces the whole set, so an option that is not listed is off.
  // dgEditing is absent, and dgRowSelect highlights the full row instead of a single cell.
  WarehouseOrdersDBGrd->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                                                  dgRowSelect, dgConfirmDelete, dgCancelOnExit});
  WarehouseOrdersDBGrd->SetReadOnly(true);
  for (const char* right : {"quantity", "lateness", "Calc_LatenessIncrease"})
    FindDemandColumn(WarehouseOrdersDBGrd, QString::fromLatin1(right))->Title().SetAlignment(taRightJustify);
  DemandWarehouseOrderTblSrtr = new TOVTableSorter(this);
  DemandWarehouseOrderTblSrtr->SetName(QStringLiteral("DemandWarehouseOrderTblSrtr"));
  DemandWarehouseOrderTblSrtr->SetDBGrid(WarehouseOrdersDBGrd);
  DemandWarehouseOrderTblSrtr->BeforeSort = [this](TObject* sender) { SorterBeforeSort(sender); };
  DemandWarehouseOrderTblSrtr->AfterSort = [this](TObject* sender) { SorterAfterSort(sender); };
  WarehouseOrderUDFAdr = new TOVUDFAdder(this);
  WarehouseOrderUDFAdr->SetName(QStringLiteral("WarehouseOrderUDFAdr"));
  WarehouseOrderUDFAdr->SetDBGrid(WarehouseOrdersDBGrd);
  WarehouseOrderUDFAdr->Set_DataSource(WarehouseOrdersDtSrc);
  AutoNavPopupMenu = new TPopupMenu(this);
  AutoNavPopupMenu->SetName(QStringLiteral("AutoNavPopupMenu"));
  // The menu is filled each time it pops up, not once at construction, so its entries can follow
  // the current state. By then the grid already has this menu attached, which happens just below.
  AutoNavPopupMenu->OnPopup = [this](TObject*) {
    WarehouseOrdersDBGrd->FillDefaultMenuItems(false);
    FillAutoNavPopupMenu(AutoNavPopupMenu, nullptr, false, nullptr, nullptr);
    FillMasterDetailPopupMenu(AutoNavPopupMenu, nullptr);
  };
  WarehouseOrdersDBGrd->SetPopupMenu(AutoNavPopupMenu);
  AddGridToColumnChooser(WarehouseOrdersDBGrd, Caption());
  // OpenGridTables reads Filter.BuyerPlannerCode even if no filter has ever arrived, so the
  // defaults must be in place before the first notification.
  ResetFilterValues();
}

// Starts from the list of TOVDataAppletForm, named directly rather than through the immediate base
// class. The flag in each pair becomes the last argument of Add: the order class is marked
// optional, while site, warehouse and both project classes are not.
void TOVWarehouseOrderGridForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  const std::pair<const char*, bool> classes[] = {
      {"BOWarehouseDemandOrder", true}, {"BOSite", false},    {"BOWarehouse", false},   {"BODemandOrderTransaction", true},
      {"BOProjectWarehouseSKUItem", false}, {"BOProject", false}, {"BOBuyerPlanner", true}};
  for (const auto& [name, optional] : classes) list.Add(OleVariant(QString::fromLatin1(name)), false, optional);
}

void TOVWarehouseOrderGridForm::UserPreferencesChange() {
  TOVDemandPlanGridForm::UserPreferencesChange();
  WarehouseOrdersDBGrd->update();
}

// Replaces the whole structure first and only then sets the two lateness limits; in the other
// order the fresh structure would overwrite them. Only the values change here, not the conditions
// already on the table.
void TOVWarehouseOrderGridForm::ResetFilterValues() {
  Filter = TOVDemandFilterValues();
  Filter.LateGreater = Filter.LateLess = COVAPIInvalidDateTime;
}

// Only adds conditions and never removes old ones, so the caller must clear the table's filter
// first. The code paths are positional: site, warehouse, item, project, planning group. The site
// condition goes through the item, whereas the Site column shows the warehouse's site. The buyer
// planner is not a condition here; OpenGridTables applies it as a link.
void TOVWarehouseOrderGridForm::BuildFilter() {
  TOVTable* table = WarehouseDemandOrderTbl_;
  AddCodeConditions(table, Filter,
                    {QStringLiteral("warehouseItemP.siteP.code"), QStringLiteral("warehouseItemP.warehouseP.code"),
                     QStringLiteral("warehouseItemP.code"),
                     QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code"),
                     QStringLiteral("warehouseItemP.planningWarehouseItemGroupP.code")});
  AddRangeConditions(table, QStringLiteral("dueDate"), Filter.DueDateFromChecked, Filter.DueDateToChecked,
                     Filter.DueDateFrom, Filter.DueDateTo);
  AddLatenessConditions(table, QStringLiteral("lateness"), Filter.LateGreaterChecked, Filter.LateLessChecked,
                        Filter.LateGreater, Filter.LateLess);
}

// The base class sees every notification, but this grid acts only on the stable one. The steps run
// in a fixed order: rebuild the filter, drop or set the master link, open the tables, then publish
// the current order once.
void TOVWarehouseOrderGridForm::Notified(IOVMasterData* master, bool stability) {
  TOVDemandPlanGridForm::Notified(master, stability);
  if (!stability) return;
  {
    // Opening and scrolling below would trigger OnDataChange and publish half-finished states, so
    // the flag silences PublishGridContext. The inner block ends before the final publish;
    // otherwise that call would return at once too. The rollback also restores the flag when an
    // exception leaves the block.
    QScopedValueRollback<bool> notifying(Notifying, true);
    if (ContextHas(master, QStringLiteral("RefreshFilterFields"))) {
      // The tables are closed before their filter changes. Without the Clear, conditions from the
      // previous refresh would stay beside the new ones, and the reset keeps old values from
      // surviving wherever Read sets none.
      CloseGridTables();
      WarehouseDemandOrderTbl_->Filter().Clear();
      ResetFilterValues();
      Filter.Read(master);
      BuildFilter();
    }
    // Comes before the drill-down branches, so that a context carrying both keys first loses the
    // old link and then gets the new one.
    if (ContextHas(master, QStringLiteral("DDC_MasterConnectionClosing")))
      SetMasterLink(WarehouseDemandOrderTbl_, QString(), nullptr);
    // Only the first matching mode is handled: with both a bucketed-demand key and a
    // transaction-id key present, the transaction id is ignored. The first two modes set the link
    // before they position the master; the third passes both tables to its helper instead.
    if (ContextHas(master, QStringLiteral("Show_BucketedDemandForWarehouseItem"))) {
      LinkDrillDownMaster(WarehouseDemandOrderTbl_, MasterTbl_, MasterDtSrc, QStringLiteral("BOWarehouseItem"),
                          QStringLiteral("orderPV"));
      ShowBucketedDemandForWarehouseItem(master);
    } else if (ContextHas(master, QStringLiteral("Show_DemandAllocatedForSupplyTransaction"))) {
      LinkDrillDownMaster(WarehouseDemandOrderTbl_, MasterTbl_, MasterDtSrc, QStringLiteral("BOSupplyTransaction"),
                          QStringLiteral("demandOrderPV"));
      ShowDemandAllocatedForSupplyTransaction(master);
    } else if (ContextHas(master, QStringLiteral("Show_DemandByDemandTransactionId"))) {
      ShowDemandByDemandTransactionId(master);
    }
    // Runs for every stable notification, including one with none of the keys above.
    OpenGridTables();
  }
  // Notifying has its former value again here, so this single call stands in for the ones
  // suppressed during the block.
  PublishGridContext();
}

void TOVWarehouseOrderGridForm::OpenGridTables() {
  TOVTable* table = WarehouseDemandOrderTbl_;
  // The fields are created on the first open only. Closing the table keeps them, so a later open
  // finds a non-zero count and does not add the fields, the handlers or the calculated field
  // twice.
  if (table->FieldCount() == 0) {
    AddDemandFields(table, WarehouseOrderFields);
    for (const char* required : {"id", "dueDate", "warehouseItemP.warehouseP.siteP.code", "warehouseItemP.warehouseP.code",
                                 "demandOrderTransactionP.type", "warehouseItemP.code", "warehouseItemP"})
      if (TField* field = table->FindField(QString::fromLatin1(required))) field->SetRequired(true);
    // OnGetText changes just the text that is shown. The field's value stays as it is for code
    // that reads it.
    if (TField* lateness = table->FindField(QStringLiteral("lateness")))
      lateness->OnGetText = [this](TField* field, QString& text, bool display) { DurationFieldGetText(field, text, display); };
    auto* increase = MakeCalcField<TIntegerField>(this, table, QStringLiteral("Calc_LatenessIncrease"));
    increase->SetDisplayLabel(QStringLiteral("Lateness Increase"));
    increase->OnGetText = [this](TField* field, QString& text, bool display) { DurationFieldGetText(field, text, display); };
  }
  // The link is set while preparing to open, so that the orders come up already restricted to the
  // buyer planner's.
  ApplyBuyerPlannerLink(table, BuyerPlannerTbl_, BuyerPlannerDtSrc, Filter.BuyerPlannerCode);
  // The master goes first, so that a linked order table has a master record to follow when it
  // opens. It may already be open from an earlier call.
  if (!MasterTbl_->Active()) MasterTbl_->Open();
  table->Open();
}

// The order table closes before the tables it can be linked to, so it does not react to its
// masters going away.
void TOVWarehouseOrderGridForm::CloseGridTables() {
  WarehouseDemandOrderTbl_->Close();
  MasterTbl_->Close();
  BuyerPlannerTbl_->Close();
}

void TOVWarehouseOrderGridForm::ShowBucketedDemandForWarehouseItem(IOVMasterData* master) {
  ShowBucketedDemand(master, WarehouseDemandOrderTbl_, MasterTbl_);
}

// Only the master table is passed on. The orders follow through the demandOrderPV link that
// Notified sets beforehand, so calling this without that link would not narrow them.
void TOVWarehouseOrderGridForm::ShowDemandAllocatedForSupplyTransaction(IOVMasterData* master) {
  ShowAllocatedDemand(master, MasterTbl_);
}

void TOVWarehouseOrderGridForm::ShowDemandByDemandTransactionId(IOVMasterData* master) {
  ShowDemandOfTransaction(master, WarehouseDemandOrderTbl_, MasterTbl_);
}

// The keys are handed over even when the order table is closed, but details are notified only
// while it is active. One id goes out under two keys, so a detail that looks for either the
// warehouse order or the general demand order finds it.
void TOVWarehouseOrderGridForm::PublishGridContext() {
  if (Notifying) return;
  PublishDemandKeys(GetMasterInterface().get(), WarehouseDemandOrderTbl_,
                    {{"BOWarehouseItem.Id", "warehouseItemP"},
                     {"BODemandTransaction.Id", "demandOrderTransactionP"},
                     {"BOWarehouseDemandOrder.Id", "id"},
                     {"BODemandOrder.Id", "id"}});
  if (WarehouseDemandOrderTbl_->Active()) NotifyAllDetails();
}

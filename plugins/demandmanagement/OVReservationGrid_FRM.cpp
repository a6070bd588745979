// The reservation grid.
//
// - `TOVReservationGridForm` (`OVReservationGrid_FRM`, page 5): reservations with their class texts (value list
//   700) and consumption type texts; the finite flags show only for CTP reservations (class 768). Only the
//   non-empty codes of site, warehouse, item and project filter; a bucketed drill-down lists the item's
//   reservations without a date condition. The navigator's Delete deletes the selected rows with one commit (its
//   own delete waits with AutoCommit off); a read-only applet hides the navigator and refuses deletes. The sorter
//   is bound to the grid.

#include "plugins/demandmanagement/OVReservationGrid_FRM.h"

#include "charts/OVReportDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "plugins/demandmanagement/OVDemandGridParts.h"

namespace {

// The class of the reservations that keep finite flags.
constexpr int32_t CTPReservationClass = 768;

// Neither object is named anywhere else: their constructors do the registering during static
// initialization. The empty callback adds nothing to the form, whose controls the constructor
// below makes.
const TFormResourceRegistration reservationResource(TOVReservationGridForm::StaticClass(), [](TComponent&) {});
const TOVDataAppletClassRegistration<TOVReservationGridForm> reservationOperations;

// OpenGridTables turns these entries into table fields on its first run. The paths are keys too:
// the columns, BuildFilter, PublishGridContext and the FindField calls name the same strings, so a
// path has to change in all of them together. cls and consumptionType have no column of their own
// but feed the two lookup texts.
const TOVDemandGridField ReservationFields[] = {
    {"creationDate", "Creation Date", false},
    {"code", "Code", false},
    {"id", "", false},
    {"expiryDate", "Expiry Date", false},
    {"warehouseItemP.siteP.code", "Site", false},
    {"warehouseItemP.warehouseP.code", "Warehouse", false},
    {"warehouseItemP.code", "Item", false},
    {"warehouseItemP", "", false},
    {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "", false},
    {"committedDate", "", false},
    {"quantity", "", false},
    {"shipToCustomerP.code", "", false},
    {"sellToCustomerP.code", "", false},
    {"warehouseItemP.UOM", "", false},
    {"consumptionType", "", false},
    {"[BOCTPReservation].finiteCapacity", "", false},
    {"[BOCTPReservation].finiteMaterial", "", false},
    {"cls", "", false},
};

// TypeStr and consumptionTypeStr are not in ReservationFields; they are the lookup fields that
// OpenGridTables makes. The constructor finds the quantity column by name and uses the result
// directly, so that entry has to stay.
const TOVDemandGridColumn ReservationColumns[] = {
    {"TypeStr", "Type", 70, false},
    {"warehouseItemP.siteP.code", "Site", 70, false},
    {"warehouseItemP.warehouseP.code", "Warehouse", 70, false},
    {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "Project", 70, false},
    {"warehouseItemP.code", "Item", 70, false},
    {"code", "Code", 70, false},
    {"quantity", "Quantity", 70, false},
    {"warehouseItemP.UOM", "UOM", 70, false},
    {"consumptionTypeStr", "Consumption Type", 70, false},
    {"creationDate", "Creation Date", 70, false},
    {"committedDate", "Committed Date", 70, false},
    {"expiryDate", "Expiry Date", 70, false},
    {"sellToCustomerP.code", "Sell-to Customer", 70, false},
    {"shipToCustomerP.code", "Ship-to Customer", 70, false},
    {"[BOCTPReservation].finiteCapacity", "Finite Capacity", 70, false},
    {"[BOCTPReservation].finiteMaterial", "Finite Material", 70, false},
};

// The data set belongs to owner, which frees it; callers keep only a plain pointer. It is tied to
// one field of table and later serves as the lookup source for that field's text.
TOVEnumLookupDataSet* MakeEnumTexts(TComponent* owner, const QString& name, TOVTable* table, const QString& field) {
  auto* texts = new TOVEnumLookupDataSet(owner);
  texts->SetName(name);
  texts->SetDataSet(table);
  texts->SetDataField(field);
  return texts;
}

}  // namespace

TOVReservationGridForm::TOVReservationGridForm(const TOVContainedFormArgs& args) : TOVDemandPlanGridForm(args) {
  GridIndex = 5;
  SetCaption(QStringLiteral("Reservations"));
  ReservationTbl_ = MakeDemandTable(this, QStringLiteral("ReservationTbl_"), QStringLiteral("BOReservation"));
  ReservationTbl_->SetUserDefinedFields(false);
  // On is the resting state. It goes off only between the navigator's BeforeAction and the end of
  // its OnClick.
  ReservationTbl_->SetAutoCommit(true);
  ReservationTbl_->BeforeDelete = [this](TDataSet* dataSet) { Tbl_BeforeDelete(dataSet); };
  // Kept so that ApplyReadOnly can put the normal handler back. It has to be taken before the
  // first ApplyReadOnly at the end of the constructor, which may replace the handler.
  SavedBeforeDelete = ReservationTbl_->BeforeDelete;
  ReservationDtSrc = MakeDataSource(this, QStringLiteral("ReservationDtSrc"), ReservationTbl_);
  // Moving to another row reaches the details through here. PublishGridContext ignores the call
  // while Notifying is set.
  ReservationDtSrc->OnDataChange = [this](TObject*, TField*) { PublishGridContext(); };
  MasterTbl_ = MakeDemandTable(this, QStringLiteral("MasterTbl_"), QStringLiteral("BODemandOrder"));
  MasterTbl_->SetReadOnly(true);
  MasterDtSrc = MakeDataSource(this, QStringLiteral("MasterDtSrc"), MasterTbl_);
  BuyerPlannerTbl_ = MakeDemandTable(this, QStringLiteral("BuyerPlannerTbl_"), QStringLiteral("BOBuyerPlanner"));
  BuyerPlannerDtSrc = MakeDataSource(this, QStringLiteral("BuyerPlannerDtSrc"), BuyerPlannerTbl_);
  // One handler serves both opening and scrolling, and each start on a table has its matching end.
  // The buyer planner table is left out.
  for (TOVTable* table : {ReservationTbl_, MasterTbl_}) {
    table->BeforeOpen = table->BeforeScroll = [this](TDataSet* dataSet) { StartLongOperation(dataSet); };
    table->AfterOpen = table->AfterScroll = [this](TDataSet* dataSet) { EndLongOperation(dataSet); };
  }
  OVConsumptionTypeLookupDataSet = MakeEnumTexts(this, QStringLiteral("OVConsumptionTypeLookupDataSet"), ReservationTbl_,
                                                 QStringLiteral("consumptionType"));
  OVClassTypeLookupDataSet =
      MakeEnumTexts(this, QStringLiteral("OVClassTypeLookupDataSet"), ReservationTbl_, QStringLiteral("cls"));

  ReservationBackPnl = MakeControl<TPanel>(this, this, QStringLiteral("ReservationBackPnl"));
  ReservationBackPnl->SetAlign(alClient);
  ReservationBackPnl->SetBevelOuter(bvLowered);
  ReservationHeaderPnl = MakeControl<TPanel>(this, ReservationBackPnl, QStringLiteral("ReservationHeaderPnl"));
  ReservationHeaderPnl->SetBounds(0, 0, 200, 19);
  ReservationHeaderPnl->SetAlign(alTop);
  ReservationDBNvgtr =
      MakeControl<TOVDBNavigator>(this, ReservationHeaderPnl, QStringLiteral("ReservationDBNvgtr"), 0, 0, 14, 14);
  ReservationDBNvgtr->SetVisible(TNavButtonSet{nbDelete});
  ReservationDBNvgtr->SetDataSource(ReservationDtSrc);
  ReservationDBGrd = MakeDemandGrid(this, ReservationBackPnl, QStringLiteral("ReservationDBGrd"), ReservationDtSrc,
                                    ReservationColumns);
  // Whole rows are selected, and several at once, which is what the navigator's delete works on.
  ReservationDBGrd->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                                              dgRowSelect, dgConfirmDelete, dgCancelOnExit, dgMultiSelect});
  ReservationDBGrd->SetReadOnly(true);
  FindDemandColumn(ReservationDBGrd, QStringLiteral("quantity"))->Title().SetAlignment(taRightJustify);
  // The navigator needs the grid besides the data source, because the set of selected rows is kept
  // by the grid and not by the table.
  ReservationDBNvgtr->SetGrid(ReservationDBGrd);
  // The navigator's own delete waits for the others: all are committed together.
  ReservationDBNvgtr->BeforeAction = [this](TObject*, TNavigateBtn button) {
    // Runs before the switch below, so that an exception thrown here leaves AutoCommit on.
    OVDBNavigatorBeforeAction(ReservationDBNvgtr, button);
    if (button == nbDelete) ReservationTbl_->SetAutoCommit(false);
  };
  ReservationDBNvgtr->OnClick = [this](TObject*, TNavigateBtn button) {
    // Declared before the call so that it runs after it: AutoCommit comes back on only when the
    // remaining rows are done, and also when the call throws.
    TOVAtScopeEnd restore{[this] { ReservationTbl_->SetAutoCommit(true); }};
    OVDBNavigatorClick(ReservationDBNvgtr, button);
  };
  // Bound to the grid, so that its titles sort as on every other page.
  ReservationTblSrtr = new TOVTableSorter(this);
  ReservationTblSrtr->SetName(QStringLiteral("ReservationTblSrtr"));
  ReservationTblSrtr->SetDBGrid(ReservationDBGrd);
  ReservationTblSrtr->BeforeSort = [this](TObject* sender) { SorterBeforeSort(sender); };
  ReservationTblSrtr->AfterSort = [this](TObject* sender) { SorterAfterSort(sender); };
  AutoNavPopupMenu = new TPopupMenu(this);
  AutoNavPopupMenu->SetName(QStringLiteral("AutoNavPopupMenu"));
  // The menu is filled each time it pops up, not once at construction.
  AutoNavPopupMenu->OnPopup = [this](TObject*) {
    ReservationDBGrd->FillDefaultMenuItems(false);
    FillAutoNavPopupMenu(AutoNavPopupMenu, nullptr, false, nullptr, nullptr);
    FillMasterDetailPopupMenu(AutoNavPopupMenu, nullptr);
  };
  ReservationDBGrd->SetPopupMenu(AutoNavPopupMenu);
  AddGridToColumnChooser(ReservationDBGrd, Caption());
  // Comes last because it uses the header panel and SavedBeforeDelete, which must both be set by
  // now.
  ApplyReadOnly(GetReadOnlyApplet());
}

void TOVReservationGridForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  for (const char* name : {"BOSite", "BOWarehouse", "BOCustomer", "BOProjectWarehouseSKUItem", "BOProject"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
  list.Add(OleVariant(QStringLiteral("BOCTPReservation")), false, true);
}

// update() only schedules a repaint; the rows are not read again.
void TOVReservationGridForm::UserPreferencesChange() {
  TOVDemandPlanGridForm::UserPreferencesChange();
  ReservationDBGrd->update();
}

// Hiding the panel takes away the button, while the handler stops a delete that reaches the table
// by another way. EAbort is the silent exception, so the delete ends without an error message. The
// lambda is wrapped in TDataSetNotifyEvent because both branches of the conditional need a common
// type.
void TOVReservationGridForm::ApplyReadOnly(bool readOnly) {
  ReservationHeaderPnl->SetVisible(!readOnly);
  ReservationTbl_->BeforeDelete = readOnly ? TDataSetNotifyEvent([](TDataSet*) { throw EAbort(); }) : SavedBeforeDelete;
}

void TOVReservationGridForm::TransactionReadOnlyChanged() {
  TOVDemandPlanGridForm::TransactionReadOnlyChanged();
  ApplyReadOnly(GetReadOnlyApplet());
}

// Clears the buyer planner code along with the others; OpenGridTables reads it from the same
// Filter.
void TOVReservationGridForm::ResetFilterValues() { Filter = TOVDemandFilterValues(); }

// The paths stand in the order site, warehouse, item, project. Notified clears the table's filter
// first, so conditions of an earlier context do not pile up. The buyer planner is no condition
// here but a link made in OpenGridTables.
void TOVReservationGridForm::BuildFilter() {
  AddCodeConditions(ReservationTbl_, Filter,
                    {QStringLiteral("warehouseItemP.siteP.code"), QStringLiteral("warehouseItemP.warehouseP.code"),
                     QStringLiteral("warehouseItemP.code"),
                     QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code")});
}

// Acts only on the call with stability set; the other call goes no further than the base class. A
// filter refresh, a closing master connection and a drill-down are tested one after the other, so
// one notification may carry several of them.
void TOVReservationGridForm::Notified(IOVMasterData* master, bool stability) {
  TOVDemandPlanGridForm::Notified(master, stability);
  if (!stability) return;
  {
    // The inner block ends before the final PublishGridContext, so Notifying is false again by
    // then and the details hear of the new state once. The guard also resets it when opening a
    // table throws.
    TOVAtScopeEnd end{[this] { Notifying = false; }};
    if (ContextHas(master, QStringLiteral("RefreshFilterFields"))) {
      Notifying = true;
      // The tables are closed before the filter changes and stay closed until OpenGridTables, so
      // the new conditions apply to a single opening.
      CloseGridTables();
      ReservationTbl_->Filter().Clear();
      ResetFilterValues();
      Filter.Read(master);  // BuildFilter takes the codes alone
      BuildFilter();
    }
    // Tested before the drill-down: a link dropped here can be made anew below in the same
    // notification.
    if (ContextHas(master, QStringLiteral("DDC_MasterConnectionClosing"))) SetMasterLink(ReservationTbl_, QString(), nullptr);
    if (ContextHas(master, QStringLiteral("Show_BucketedDemandForWarehouseItem"))) {
      LinkDrillDownMaster(ReservationTbl_, MasterTbl_, MasterDtSrc, QStringLiteral("BOWarehouseItem"),
                          QStringLiteral("orderPV"));
      ShowBucketedDemandForWarehouseItem(master);
    }
    OpenGridTables();
  }
  PublishGridContext();
}

void TOVReservationGridForm::OpenGridTables() {
  TOVTable* table = ReservationTbl_;
  // The fields are made once and outlive Close, so later openings skip this part. They have to
  // exist before the table opens.
  if (table->FieldCount() == 0) {
    AddDemandFields(table, ReservationFields);
    for (const char* required : {"warehouseItemP", "consumptionType"})
      if (TField* field = table->FindField(QString::fromLatin1(required))) field->SetRequired(true);
    const std::tuple<const char*, const char*, TOVEnumLookupDataSet*> lookups[] = {
        {"consumptionTypeStr", "consumptionType", OVConsumptionTypeLookupDataSet},
        {"TypeStr", "cls", OVClassTypeLookupDataSet}};
    // The finite flags are a CTP reservation's; other reservations show none.
    for (const char* flag : {"[BOCTPReservation].finiteCapacity", "[BOCTPReservation].finiteMaterial"})
      if (TField* field = table->FindField(QString::fromLatin1(flag)))
        field->OnGetText = [table](TField* sender, QString& text, bool) {
          // Looked up at each call, so the class is that of the row being drawn.
          TField* cls = table->FindField(QStringLiteral("cls"));
          // With cls 768 and a value the field's text shows; with cls 768 and null, or with
          // another class, the cell is empty. AsString does not come back to this handler, as
          // DisplayText would.
          text = cls && cls->AsInteger() == CTPReservationClass && !sender->IsNull() ? sender->AsString() : QString();
        };
    // For TypeStr, the row's cls is matched with ID in the class texts and the String found there
    // is shown; consumptionTypeStr does the same with consumptionType.
    for (const auto& [name, key, texts] : lookups) {
      auto* lookup = MakeCalcField<TStringField>(this, table, QString::fromLatin1(name));
      lookup->SetFieldKind(fkLookup);
      lookup->SetSize(240);
      lookup->SetLookupDataSet(texts);
      lookup->SetKeyFields(QString::fromLatin1(key));
      lookup->SetLookupKeyFields(QStringLiteral("ID"));
      lookup->SetLookupResultField(QStringLiteral("String"));
    }
  }
  // Repeated at every opening, as the buyer planner code may have changed since the last one.
  ApplyBuyerPlannerLink(table, BuyerPlannerTbl_, BuyerPlannerDtSrc, Filter.BuyerPlannerCode);
  // A linked master is opened first, so that the reservations open against its current record.
  if (table->MasterSource() == MasterDtSrc && !MasterTbl_->Active()) MasterTbl_->Open();
  table->Open();
}

void TOVReservationGridForm::CloseGridTables() {
  ReservationTbl_->Close();
  BuyerPlannerTbl_->Close();
}

// Moves the master to the context's item; the linked reservations follow it. A missing id and a
// standard exception end alike, with the tables closed.
void TOVReservationGridForm::ShowBucketedDemandForWarehouseItem(IOVMasterData* master) {
  OleVariant item;
  try {
    if (ContextValue(master, QStringLiteral("BOWarehouseItem.Id"), item)) {
      if (!MasterTbl_->Active()) MasterTbl_->Open();
      MasterTbl_->SetRecordID(item.ToInteger());
      return;
    }
  } catch (const std::exception&) {
  }
  // CloseGridTables leaves MasterTbl_ alone, so it is closed separately.
  CloseGridTables();
  MasterTbl_->Close();
}

// The keys are handed over even when the table is closed, but the details are notified only when
// it is open.
void TOVReservationGridForm::PublishGridContext() {
  if (Notifying) return;
  PublishDemandKeys(GetMasterInterface().get(), ReservationTbl_, {{"BOWarehouseItem.Id", "warehouseItemP"}});
  if (ReservationTbl_->Active()) NotifyAllDetails();
}

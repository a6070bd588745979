// The Supply Plan's context and drill-down.
//
// - Context and drill-down (`OVSupplyPlan_FRM_Context.cpp`): `RequiredKeys` declares seven images with the master
//   classes as numbers (the browser turns numbers, not names, into class ids). `DrillDownContextSetting` keeps the
//   class and path and runs the setter of `DrillDownContextOf(class, path)`; the setters bind the order tables to
//   the data module's `MasterTbl_` by index (`BindOrderTables`); the demand-transaction context also puts the data
//   module's abort handler on inserts and deletes and narrows the navigators. The stable `Notified` runs the
//   matching reader busy (`ReadContext`: any failure ends in the "no data" state, the grid page control hidden);
//   the readers filter by value or position the master table. `MasterConnectionClosing` undoes bindings, tabs,
//   abort handlers and navigators. `RefreshContext` publishes the active page's row keys, "ConstraintMode" 0 and
//   `PublishedDateRange` (the filter's enabled date edits, else the row's dates widened by 7 days, not before the
//   document's last on-hand update through `IOVQuorvinDocumentForm`, 90 days when the end comes to nothing), after
//   Apply, a page change and each grid's record change. Each grid has its own popup menu whose `OnPopup` is
//   `MenuPopup`.

// The Supply Plan applet as a detail (the drill-down contexts it accepts and
// how each binds or filters its order tables) and as a master (the context
// it publishes from the current row).
#include <QtCore/QScopedValueRollback>

#include "charts/OVReportDBGrid_CMP.h"
#include "data/OVFilter_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "plugins/supplymanagement/OVSupplyPlan_FRM.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace {

// Object-server class numbers of the contexts and order pages.
constexpr int32_t ClsDemandTransaction = 10, ClsDistributionOrder = 11, ClsItem = 14, ClsWarehouseItem = 17,
                  ClsManufacturingOrder = 18, ClsPurchaseOrder = 29, ClsSourcingProcess = 33, ClsSupplyOrder = 48,
                  ClsSupplyTransaction = 49, ClsWarehouseSupplyOrder = 65, ClsSubstitutionOrder = 83;

// Both paths are inverse references of a supply order. They serve as the index through which the
// order tables hang on the master, and DrillDownContextOf compares against them to tell this
// context from the others of the class.
const QString PredecessorsPath = QStringLiteral("predSupplyOrderPV");
const QString SuccessorsPath = QStringLiteral("succSupplyOrderPV");
// From a supply order down to the transactions of its manufacturing steps.
const QString StepTransactions = QStringLiteral("SOStepPV.SOStepSupplyTransactionPV");

// The first non-Null value of the key; false when it has none.
bool FirstValue(IOVMasterData* master, const QString& key, OleVariant& value) {
  // Only the value at index 0 counts, and further values of the key are ignored. A failing
  // interface call raises through OleCheck, so a false result means only that the key is absent or
  // its first value is Null.
  int32_t count = 0;
  OleCheck(master->Get_KeyCount(key, count));
  if (count <= 0) return false;
  OleCheck(master->Get_ValueForKey(key, 0, value));
  return !value.IsNull();
}

// The context's record id of the key; COVAPIInvalidRecordID when it has none.
int32_t ContextID(IOVMasterData* master, const QString& key) {
  // A missing key and a Null value both come back as the invalid id, so the callers test one
  // condition before they position the master table.
  OleVariant value;
  return FirstValue(master, key, value) ? value.ToInteger() : COVAPIInvalidRecordID;
}

// The condition is joined by "and" to whatever the table's filter already holds. A reader
// therefore resets the filters before adding its own conditions, otherwise those of an earlier
// context would keep narrowing the result.
void AddFilterCondition(TOVTable& table, const QString& path, TOVAPIConditionOperator op, const OleVariant& value) {
  TOVFieldFilterNode* node = table.Filter().Add(ovlfoAnd);
  node->SetFieldName(path);
  node->Operator = op;
  node->SetFieldValue(value);
}

// The page of an order class in the order the classes are tested.
struct TOVClassPage {
  int32_t ClassID;
  int Page;
};
// The co-product page has no entry because its rows are supply transactions, not orders of a class
// of their own; a lookup by class never selects it.
const TOVClassPage OrderClassPages[] = {{ClsPurchaseOrder, spPurchase},
                                        {ClsManufacturingOrder, spManufacturing},
                                        {ClsDistributionOrder, spDistribution},
                                        {ClsWarehouseSupplyOrder, spWarehouse},
                                        {ClsSubstitutionOrder, spSubstitution}};

// The published key of the row's own class per page; empty for the co-products.
const char* const OrderKeys[spPageCount] = {"BOPurchaseOrder.Id",         "BOManufacturingOrder.Id",
                                            "BODistributionOrder.Id",     "BOWarehouseSupplyOrder.Id",
                                            "",                           "BOSubstitutionOrder.Id"};

// Date values count in days, so these are added to and subtracted from them directly.
constexpr double SevenDays = 7, NinetyDays = 90;

}  // namespace

// Each image is one context the applet offers to accept as a detail. The two supply order images
// share key and class and differ only in their path, which is what later separates predecessors
// from successors.
void TOVSupplyPlanForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  // The master classes by number: the browser turns numbers, not names, into class ids.
  struct TOVKeyImage {
    const char* Key;
    int32_t MasterClass;
    const char* Path;
    int32_t Caption;
  };
  static const TOVKeyImage images[] = {
      {"BOWarehouseItem.Id", ClsWarehouseItem, "orderPV", 12459},
      {"BOItem.Id", ClsItem, "warehouseItemPV.orderPV", 12463},
      {"BODemandTransaction.Id", ClsDemandTransaction, "supplyOrderPV", 12461},
      {"BOSourcingProcess.Id", ClsSourcingProcess, "supplyOrderPV", 12460},
      {"BOSupplyTransaction.Id", ClsSupplyTransaction, "", 12462},
      {"BOSupplyOrder.Id", ClsSupplyOrder, "predSupplyOrderPV", 12457},
      {"BOSupplyOrder.Id", ClsSupplyOrder, "succSupplyOrderPV", 12458},
  };
  // The separator belongs between images: the first image skips it, so seven images take six
  // StartNewImage calls.
  bool first = true;
  for (const TOVKeyImage& image : images) {
    if (!first) list.StartNewImage();
    first = false;
    list.Add(QString::fromLatin1(image.Key), 0);
    list.AddEx(OleVariant(image.MasterClass), QString::fromLatin1(image.Path), image.Caption, 5,
               true, false);
  }
}

// ---- as a detail

TOVSupplyPlanForm::TDrillDownContext TOVSupplyPlanForm::DrillDownContextOf(int32_t classType, const QString& path) {
  // Class and path must both match. A known class with a foreign path gives ddNone, which binds
  // nothing and reads nothing. Two cases differ: a supply order with an empty path means that very
  // order, and a supply transaction is accepted with any path.
  switch (classType) {
    case ClsDemandTransaction:
      return path == u"supplyOrderPV" ? ddDemandTransaction : ddNone;
    case ClsItem:
      return path == u"warehouseItemPV.orderPV" ? ddItem : ddNone;
    case ClsWarehouseItem:
      return path == u"orderPV" ? ddWarehouseItem : ddNone;
    case ClsSourcingProcess:
      return path == u"supplyOrderPV" ? ddSourcingProcess : ddNone;
    case ClsSupplyOrder:
      if (path.isEmpty()) return ddSupplyOrder;
      return path == PredecessorsPath || path == SuccessorsPath ? ddPredOrSucc : ddNone;
    case ClsSupplyTransaction:
      return ddSupplyTransaction;
    default:
      return ddNone;
  }
}

// This step only prepares the tables for the kind of context. The key values are read later, in
// Notified, which receives neither class nor path and so relies on the members stored here.
void TOVSupplyPlanForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& path) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, path);
  DrillDownContextSet = true;
  // Only the low byte is kept; the class numbers tested here go up to 83 and fit. The switch below
  // uses the stored values so that Notified arrives at the same context.
  MasterClass = uint8_t(classType & 0xFF);
  MasterPath = path;
  switch (DrillDownContextOf(MasterClass, MasterPath)) {
    case ddDemandTransaction: SetDDCtx_SupplyAllocatedFromDemandTransaction(master, classType, path); break;
    case ddItem: SetDDCtx_BucketedSupplyforItem(master, classType, path); break;
    case ddWarehouseItem: SetDDCtx_BucketedSupplyforWarehouseItem(master, classType, path); break;
    case ddSourcingProcess: SetDDCtx_ManufacturingOrdersForSourceProcess(master, classType, path); break;
    case ddSupplyOrder: SetDDCtx_SupplyOrderById(master, classType, path); break;
    case ddPredOrSucc: SetDDCtx_PredOrSuccSupplyOrders(master, classType, path); break;
    case ddSupplyTransaction: SetDDCtx_SupplyOrderBySupplyTransactionId(master, classType, path); break;
    case ddNone: break;
  }
}

// All tables are closed before the master's table name, the master sources and the indexes change,
// and they stay closed until the reader opens them. The co-product table needs a path of its own
// because its rows are transactions that lie below the orders' steps.
void TOVSupplyPlanForm::BindOrderTables(const QString& masterClass, const QString& path,
                                        const QString& byProductPath, bool allTables) {
  DataModule->CloseOrderTables();
  DataModule->MasterTbl_->Close();
  DataModule->MasterTbl_->SetTableName(masterClass);
  for (int page = 0; page < spPageCount; ++page) {
    const bool byProducts = page == spByProducts;
    // In the sourcing process context the other four tables keep their previous master source and
    // index; they are closed and their tabs are hidden.
    if (!allTables && page != spManufacturing && !byProducts) continue;
    TOVTable* table = OrderTable(page);
    table->SetMasterSource(DataModule->MasterDtSrc);
    table->SetIndexName(byProducts ? byProductPath : path);
  }
}

void TOVSupplyPlanForm::SetDDCtx_SupplyAllocatedFromDemandTransaction(IOVMasterData*, int32_t, const QString& path) {
  // Orders are only shown here: any insert or delete is cancelled silently.
  for (int page : EditablePages) {
    // These handlers replace the ones kept in SavedEditEvents, from which MasterConnectionClosing
    // puts them back. Any further event overridden here needs the same restoring there.
    TOVTable* table = OrderTable(page);
    table->BeforeDelete = [this](TDataSet* dataSet) { DataModule->AbortEvent(dataSet); };
    table->BeforeInsert = [this](TDataSet* dataSet) { DataModule->AbortEvent(dataSet); };
    TOVDBNavigator* navigator = Navigators[size_t(page)];
    TNavButtonSet buttons = navigator->VisibleButtons();
    buttons.Exclude(nbInsert);
    buttons.Exclude(nbDelete);
    navigator->SetVisible(buttons);
    // Half of the 56 that MasterConnectionClosing sets again together with the insert and delete
    // buttons.
    navigator->SetWidth(28);
  }
  BindOrderTables(QStringLiteral("BODemandTransaction"), path,
                  QStringLiteral("supplyOrderPV.[BOPlannedSupplyOrder].") + StepTransactions, true);
}

void TOVSupplyPlanForm::SetDDCtx_BucketedSupplyforItem(IOVMasterData*, int32_t, const QString& path) {
  BindOrderTables(QStringLiteral("BOItem"), path, QStringLiteral("warehouseItemPV.transactionPV"), true);
}

void TOVSupplyPlanForm::SetDDCtx_BucketedSupplyforWarehouseItem(IOVMasterData*, int32_t, const QString& path) {
  BindOrderTables(QStringLiteral("BOWarehouseItem"), path, QStringLiteral("transactionPV"), true);
}

// Only manufacturing orders and their co-products can come from a sourcing process, so the other
// tabs disappear until the master connection closes.
void TOVSupplyPlanForm::SetDDCtx_ManufacturingOrdersForSourceProcess(IOVMasterData*, int32_t, const QString& path) {
  for (int page = 0; page < spPageCount; ++page)
    if (page != spManufacturing && page != spByProducts) Sheets[size_t(page)]->SetTabVisible(false);
  // The manufacturing page has to be the active one, since its table is the only order table the
  // reader of this context opens.
  GridsPgCntrl->SetActivePageIndex(spManufacturing);
  BindOrderTables(QStringLiteral("BOSourcingProcess"), path,
                  QStringLiteral("supplyOrderPV.[BOPlannedSupplyOrder].[BOManufacturingOrder].") + StepTransactions,
                  false);
}

// One setter serves both directions because the path itself is the index. For predecessors the
// co-product index becomes
// "predSupplyOrderPV.[BOPlannedSupplyOrder].[BOManufacturingOrder].SOStepPV.SOStepSupplyTransactionPV".
void TOVSupplyPlanForm::SetDDCtx_PredOrSuccSupplyOrders(IOVMasterData*, int32_t, const QString& path) {
  BindOrderTables(QStringLiteral("BOSupplyOrder"), path,
                  path + QStringLiteral(".[BOPlannedSupplyOrder].[BOManufacturingOrder].") + StepTransactions, true);
}

// Filtered by value in the reader.
void TOVSupplyPlanForm::SetDDCtx_SupplyOrderById(IOVMasterData*, int32_t, const QString&) {}

// Nothing to bind here either: the reader finds the order by a condition on its supplying
// transaction, not by the position of a master table.
void TOVSupplyPlanForm::SetDDCtx_SupplyOrderBySupplyTransactionId(IOVMasterData*, int32_t, const QString&) {}

void TOVSupplyPlanForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Values are read only once the master reports itself stable, and only after
  // DrillDownContextSetting has run for it. NewMasterConnecting clears the flag, so a new master
  // cannot trigger a reader with the previous one's class and path.
  if (!stability || !DrillDownContextSet) return;
  if (ComPtr<IOVTraceService> trace = GetTraceService()) trace->Trace(4, QStringLiteral("AStability = True"));
  StartBusy();
  // Ending the busy state in a destructor pairs it with StartBusy on every way out, including an
  // exception from RefreshContext, which runs outside ReadContext's handler.
  struct EndBusyAtExit {
    TOVSupplyPlanForm* form;
    ~EndBusyAtExit() { form->EndBusy(); }
  } endBusy{this};
  switch (DrillDownContextOf(MasterClass, MasterPath)) {
    case ddDemandTransaction: Show_SupplyAllocatedFromDemandTransaction(master); break;
    case ddItem: Show_BucketedSupplyforItem(master); break;
    case ddWarehouseItem: Show_BucketedSupplyforWarehouseItem(master); break;
    case ddSourcingProcess: Show_ManufacturingOrdersForSourceProcess(master); break;
    case ddSupplyOrder: Show_SupplyOrderById(master); break;
    case ddPredOrSucc: Show_PredOrSuccSupplyOrders(master); break;
    case ddSupplyTransaction: Show_SupplyOrderBySupplyTransactionId(master); break;
    case ddNone: break;
  }
  // This also runs after a reader ended without data. The order tables are closed then, so the
  // applet's own details receive the constraint mode and the dates but no row keys.
  RefreshContext();
}

void TOVSupplyPlanForm::ShowNoData(bool closeMaster) {
  DataModule->CloseOrderTables();
  if (closeMaster) DataModule->MasterTbl_->Close();
  GridsPgCntrl->SetVisible(false);
}

void TOVSupplyPlanForm::ShowGrids(bool show) { GridsPgCntrl->SetVisible(show); }

// The name is empty when no setter has bound a master yet, as in the contexts that filter by
// value. Those need no master table, and one without a name cannot be opened.
void TOVSupplyPlanForm::OpenMasterTableIfNamed() {
  if (!DataModule->MasterTbl_->Active() && !DataModule->MasterTbl_->TableName().isEmpty())
    DataModule->MasterTbl_->Open();
}

// The readers are passed in as a function so that they share one failure path and can leave early
// with a plain return.
void TOVSupplyPlanForm::ReadContext(const std::function<void()>& read, bool closeMasterOnFailure) {
  try {
    read();
  } catch (const std::exception&) {
    // The reader's failure leaves the "no data" state, unshown.
    try {
      ShowNoData(closeMasterOnFailure);
    } catch (const std::exception&) {
      // Closing the tables may fail for the same reason the reader did. The grids are hidden even
      // then, so no rows of an earlier context remain on view.
      GridsPgCntrl->SetVisible(false);
    }
  }
}

// Closes the tables before their filters change. The value-filtering readers call this first, then
// add their conditions, then open the active table.
void TOVSupplyPlanForm::ResetOrderTables() {
  DataModule->CloseOrderTables();
  DataModule->ResetOrderFilters();
}

void TOVSupplyPlanForm::Show_SupplyAllocatedFromDemandTransaction(IOVMasterData* master) {
  ReadContext([&] {
    const int32_t id = ContextID(master, QStringLiteral("BODemandTransaction.Id"));
    if (id == COVAPIInvalidRecordID) return ShowNoData(true);
    DataModule->MasterTbl_->Open();
    DataModule->OpenActiveOrderTable();
    // The order tables are bound to the master through their index, so placing the master on the
    // record is what selects the orders shown; no filter condition is involved.
    DataModule->MasterTbl_->SetRecordID(id);
    ShowGrids(true);
  });
}

// All six tables get the condition, not just the one of the order's class, so every page is
// limited to this order. A co-product row matches when its step belongs to the order.
void TOVSupplyPlanForm::Show_SupplyOrderById(IOVMasterData* master) {
  ReadContext([&] {
    OleVariant value;
    if (!FirstValue(master, QStringLiteral("BOSupplyOrder.Id"), value)) {
      ResetOrderTables();
      return ShowGrids(false);
    }
    ResetOrderTables();
    for (int page = 0; page < spPageCount; ++page)
      AddFilterCondition(*OrderTable(page),
                         page == spByProducts ? QStringLiteral("SOStepP.plannedSupplyOrderP") : QStringLiteral("id"),
                         ovapicoEqual, value);
    // The record id itself tells the order's class. An id of ClsDistributionOrder, for example,
    // gives page 2. If no class in the list matches, page stays -1 and the grids are hidden.
    const int32_t id = value.ToInteger();
    int page = -1;
    for (const TOVClassPage& entry : OrderClassPages)
      if (IDIsClass(id, entry.ClassID)) {
        page = entry.Page;
        break;
      }
    // The page is chosen before the table is opened, because OpenActiveOrderTable depends on which
    // page is active.
    if (page >= 0) GridsPgCntrl->SetActivePageIndex(page);
    ShowGrids(page >= 0);
    OpenMasterTableIfNamed();
    DataModule->OpenActiveOrderTable();
  });
}

// Without a class value the active page stays as it is. With a class that is not in the list the
// purchase page is chosen, unlike in Show_SupplyOrderById, where an unknown class hides the grids.
void TOVSupplyPlanForm::ActivatePageOfClass(IOVMasterData* master) {
  OleVariant cls;
  if (!FirstValue(master, QStringLiteral("BOSupplyOrder.Cls"), cls)) return;
  int page = spPurchase;
  for (const TOVClassPage& entry : OrderClassPages)
    if (entry.ClassID == cls.ToInteger()) page = entry.Page;
  GridsPgCntrl->SetActivePageIndex(page);
}

// The date bounds of a bucket: from >= start, to < end, on the field of each page.
void TOVSupplyPlanForm::AddBucketConditions(IOVMasterData* master, const std::array<QString, spPageCount>& fields) {
  // The range is half open so that an order on the border falls into one bucket only. With a start
  // of 100 and an end of 107, a date of 107 is left out here and belongs to the bucket starting at
  // 107. A missing bound leaves that side open.
  for (const auto& [key, op] : {std::pair{QStringLiteral("StartDate"), ovapicoGreaterOrEqual},
                                std::pair{QStringLiteral("EndDate"), ovapicoLess}}) {
    OleVariant date;
    if (!FirstValue(master, key, date)) continue;
    for (int page = 0; page < spPageCount; ++page) AddFilterCondition(*OrderTable(page), fields[size_t(page)], op, date);
  }
}

void TOVSupplyPlanForm::ShowBucket(IOVMasterData* master, int32_t id) {
  OpenMasterTableIfNamed();
  DataModule->OpenActiveOrderTable();
  // Binding and filter work together: the master's position limits the rows to the item or
  // warehouse item, the conditions limit them to the bucket's dates.
  DataModule->MasterTbl_->SetRecordID(id);
  ActivatePageOfClass(master);
  ShowGrids(true);
}

void TOVSupplyPlanForm::Show_BucketedSupplyforItem(IOVMasterData* master) {
  ReadContext([&] {
    const int32_t id = ContextID(master, QStringLiteral("BOItem.Id"));
    if (id == COVAPIInvalidRecordID) return ShowNoData(true);
    ResetOrderTables();
    const QString planned = QStringLiteral("plannedEndDate");
    // The fields stand in page order. Warehouse orders are compared by due date and co-products by
    // planned date, the remaining pages by planned end.
    AddBucketConditions(master, {planned, planned, planned, QStringLiteral("dueDate"), QStringLiteral("plannedDate"),
                                 planned});
    AddFilterCondition(*OrderTable(spByProducts), QStringLiteral("warehouseItemP.itemP"), ovapicoEqual, OleVariant(id));
    ShowBucket(master, id);
  });
}

void TOVSupplyPlanForm::Show_BucketedSupplyforWarehouseItem(IOVMasterData* master) {
  ReadContext([&] {
    const int32_t id = ContextID(master, QStringLiteral("BOWarehouseItem.Id"));
    if (id == COVAPIInvalidRecordID) return ShowNoData(true);
    QString dateField = QStringLiteral("actualDate");
    OleVariant mode;
    // The constraint mode decides which date puts an order into the bucket: 1 takes the due date,
    // while 0, 2 or no mode take the actual date. Any other value raises before a table or filter
    // is touched. Warehouse orders use the due date in every mode.
    if (FirstValue(master, QStringLiteral("ConstraintMode"), mode)) {
      const int32_t value = mode.ToInteger();
      if (value == 1) dateField = QStringLiteral("dueDate");
      else if (value != 0 && value != 2) throw Exception(QStringLiteral("unknown constraint mode"));
    }
    OleVariant date;
    // One bound is enough to filter. The value read here is dropped, since AddBucketConditions
    // reads both keys again and skips the missing one.
    if (FirstValue(master, QStringLiteral("StartDate"), date) || FirstValue(master, QStringLiteral("EndDate"), date)) {
      ResetOrderTables();
      AddBucketConditions(master,
                          {dateField, dateField, dateField, QStringLiteral("dueDate"), dateField, dateField});
      AddFilterCondition(*OrderTable(spByProducts), QStringLiteral("warehouseItemP"), ovapicoEqual, OleVariant(id));
    }
    ShowBucket(master, id);
  });
}

void TOVSupplyPlanForm::Show_SupplyOrderBySupplyTransactionId(IOVMasterData* master) {
  ReadContext([&] {
    OleVariant value;
    if (!FirstValue(master, QStringLiteral("BOSupplyTransaction.Id"), value)) return ShowNoData(true);
    ResetOrderTables();
    for (int page = 0; page < spPageCount; ++page)
      AddFilterCondition(*OrderTable(page),
                         page == spByProducts ? QStringLiteral("SOStepP.plannedSupplyOrderP.supplyingTransactionP")
                                              : QStringLiteral("supplyingTransactionP"),
                         ovapicoEqual, value);
    OleVariant type;
    if (FirstValue(master, QStringLiteral("BOSupplyTransaction.Type"), type)) {
      // Transaction type codes and the page of the order each belongs to; type 4, for example,
      // activates the distribution page. A type not listed hides the grids, whereas a context
      // without a type keeps the active page and shows them.
      static const std::pair<int32_t, int> typePages[] = {
          {1, spManufacturing}, {3, spPurchase}, {4, spDistribution}, {9, spWarehouse}};
      int page = -1;
      for (const auto& [code, typePage] : typePages)
        if (code == type.ToInteger()) page = typePage;
      if (page >= 0) GridsPgCntrl->SetActivePageIndex(page);
      ShowGrids(page >= 0);
    } else {
      ShowGrids(true);
    }
    OpenMasterTableIfNamed();
    DataModule->OpenActiveOrderTable();
  });
}

void TOVSupplyPlanForm::Show_ManufacturingOrdersForSourceProcess(IOVMasterData* master) {
  // This reader opens the manufacturing table directly, so it has its own cleanup for the two
  // tables it opens, used both for a missing id and for a failure.
  auto closeTables = [this] {
    OrderTable(spManufacturing)->Close();
    DataModule->MasterTbl_->Close();
    GridsPgCntrl->SetVisible(false);
  };
  try {
    const int32_t id = ContextID(master, QStringLiteral("BOSourcingProcess.Id"));
    if (id == COVAPIInvalidRecordID) return closeTables();
    DataModule->MasterTbl_->Open();
    OrderTable(spManufacturing)->Open();
    DataModule->MasterTbl_->SetRecordID(id);
    ShowGrids(true);
  } catch (const std::exception&) {
    closeTables();
  }
}

// The id is that of the order whose neighbours are wanted. The direction is already fixed by the
// index set in SetDDCtx_PredOrSuccSupplyOrders, so one reader covers both.
void TOVSupplyPlanForm::Show_PredOrSuccSupplyOrders(IOVMasterData* master) {
  ReadContext([&] {
    const int32_t id = ContextID(master, QStringLiteral("BOSupplyOrder.Id"));
    if (id == COVAPIInvalidRecordID) return ShowNoData(true);
    DataModule->OpenActiveOrderTable();
    DataModule->MasterTbl_->Open();
    DataModule->MasterTbl_->SetRecordID(id);
    ShowGrids(true);
  });
}

void TOVSupplyPlanForm::NewMasterConnecting(IOVMasterData* master) {
  TOVDataAppletForm::NewMasterConnecting(master);
  DrillDownContextSet = false;
  // While a master determines the orders, the filter panel is out of use; MasterConnectionClosing
  // brings it back.
  FiltersShrnkPnl->SetVisible(false);
}

void TOVSupplyPlanForm::MasterConnectionClosing(IOVMasterData* master) {
  // A detail of a virtual master lets go of it once it took its context
  // (a favorite, a navigation from outside): it keeps showing that context.
  const bool tookContextOnce = HasCreationFlag(COVVirtualMasterDetailCreationFlag);
  TOVDataAppletForm::MasterConnectionClosing(master);
  // With the form closing or the data module gone there is nothing left to restore.
  if (GetIsClosing() || !DataModule || tookContextOnce) return;
  // EditablePages and SavedEditEvents run in parallel, so the index, not the page number, finds a
  // page's events. The substitution page, for example, is page 5 but entry 3.
  for (size_t i = 0; i < EditablePages.size(); ++i) {
    TOVTable* table = OrderTable(EditablePages[i]);
    table->BeforeDelete = SavedEditEvents[i].first;
    table->BeforeInsert = SavedEditEvents[i].second;
  }
  for (int page : {spPurchase, spManufacturing, spDistribution, spSubstitution}) {
    TOVDBNavigator* navigator = Navigators[size_t(page)];
    TNavButtonSet buttons = navigator->VisibleButtons();
    buttons.Include(nbInsert);
    buttons.Include(nbDelete);
    navigator->SetVisible(buttons);
    navigator->SetWidth(56);
  }
  // The filters go before the bindings, with the tables closed, so that no condition of the old
  // context survives into the stand-alone view opened at the end.
  ResetOrderTables();
  for (int page = 0; page < spPageCount; ++page) {
    OrderTable(page)->SetMasterSource(nullptr);
    OrderTable(page)->SetIndexName(QString());
  }
  for (TTabSheet* sheet : Sheets) sheet->SetTabVisible(true);
  GridsPgCntrl->SetVisible(true);
  // Class 0 matches no case of DrillDownContextOf, so no reader would run for it although
  // DrillDownContextSet is left as it was.
  MasterClass = 0;
  MasterPath.clear();
  FiltersShrnkPnl->SetVisible(true);
  DataModule->OpenActiveOrderTable();
}

// ---- as a master

void TOVSupplyPlanForm::RefreshContext() {
  if (!DataModule) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  // Keys differ from page to page, so the old ones are cleared first; otherwise a purchase order's
  // key would still be published after a change to the distribution page.
  OleCheck(master->Clear());
  const int page = ActivePageIndex();
  TOVTable* table = OrderTable(page);
  if (table && table->Active()) {
    // A field that is absent or Null is published as Null, which a reader such as FirstValue
    // treats like a missing key.
    auto reference = [table](const char* name) {
      TField* field = table->FindField(QString::fromLatin1(name));
      return field && !field->IsNull() ? OleVariant(field->AsInteger()) : OleVariant::Null();
    };
    const int32_t id = table->IsEmpty() ? COVAPIInvalidRecordID : table->GetRecordID();
    const OleVariant self = id == COVAPIInvalidRecordID ? OleVariant::Null() : OleVariant(id);
    const QString supplyOrder = QStringLiteral("BOSupplyOrder.Id");
    // A co-product row is itself a supply transaction, so its own id goes out under that key and
    // the order comes from a reference. On the other pages it is the reverse: the row is the
    // order, published under the general key and again under its own class's key.
    if (page == spByProducts) {
      OleCheck(master->Add(QStringLiteral("BOSupplyTransaction.Id"), 0, self));
      OleCheck(master->Add(QStringLiteral("BOWarehouseItem.Id"), 0, reference("warehouseItemP")));
      OleCheck(master->Add(supplyOrder, 0, reference("orderP")));
    } else {
      OleCheck(master->Add(QStringLiteral("BOSupplyTransaction.Id"), 0, reference("supplyingTransactionP")));
      OleCheck(master->Add(QStringLiteral("BOWarehouseItem.Id"), 0, reference("warehouseItemP")));
      OleCheck(master->Add(supplyOrder, 0, self));
      OleCheck(master->Add(QString::fromLatin1(OrderKeys[page]), 0, self));
    }
  }
  // Mode 0 makes a detail such as Show_BucketedSupplyforWarehouseItem compare by actual date, the
  // field CurrentRowDate mostly draws on.
  OleCheck(master->Add(QStringLiteral("ConstraintMode"), 0, OleVariant(int32_t(0))));
  const auto [start, end] = PublishedDateRange();
  OleCheck(master->Add(QStringLiteral("StartDate"), 0, OleVariant::FromDate(start)));
  OleCheck(master->Add(QStringLiteral("EndDate"), 0, OleVariant::FromDate(end)));
  // Details are told only after all keys are in place, so none of them reads a half-filled
  // context.
  NotifyAllDetails();
}

// Zero stands for "no date" and sends the caller to its next fallback. Manufacturing, distribution
// and substitution orders have a separate start date; purchase orders and co-products use the
// actual date for both ends, warehouse orders the due date.
TDateTime TOVSupplyPlanForm::CurrentRowDate(bool start) {
  const int page = ActivePageIndex();
  TOVTable* table = OrderTable(page);
  if (!table || !table->Active() || table->IsEmpty()) return 0;
  const char* name = "actualDate";
  if (page == spWarehouse) name = "dueDate";
  else if (start && page != spPurchase && page != spByProducts) name = "actualStartDate";
  TField* field = table->FindField(QString::fromLatin1(name));
  return field && !field->IsNull() ? field->AsDateTime() : 0;
}

TDateTime TOVSupplyPlanForm::LastOnHandUpdate() {
  ComPtr<IOVQuorvinDocumentForm> document = QueryTo<IOVQuorvinDocumentForm>(GetDocumentForm().get());
  return document ? document->Get_LastOnHandUpdate() : 0;
}

// An edit counts as a set bound when it is enabled. For example, with no filter dates, a row
// running from 100 to 110 and a last on-hand update at 95, the start is 93 raised to 95 and the
// end is 117.
std::pair<TDateTime, TDateTime> TOVSupplyPlanForm::PublishedDateRange() {
  const bool dueFrom = DueDtFromDtTmEdt->Enabled(), plannedFrom = PlanDtFromDtTmEdt->Enabled();
  TDateTime start = 0;
  if (dueFrom) start = DueDtFromDtTmEdt->DateTime();
  // With both lower bounds set, the earlier one wins, so the published range covers both filters.
  if (plannedFrom && (!dueFrom || PlanDtFromDtTmEdt->DateTime() < start)) start = PlanDtFromDtTmEdt->DateTime();
  if (start == 0) {
    start = CurrentRowDate(true);
    if (start != 0) start = start - SevenDays;
  }
  const TDateTime lastUpdate = LastOnHandUpdate();
  // The last on-hand update is the floor for a filter date too, not only for one taken from the
  // row.
  if (start < lastUpdate || start == 0) start = lastUpdate;

  TDateTime end = 0;
  if (DueDtToDtTmEdt->Enabled()) end = DueDtToDtTmEdt->DateTime();
  // The planned bound replaces the due bound only from a later day on, because its time of day is
  // cut off for the comparison. Against a due bound of 107.0, a planned 107.5 changes nothing,
  // while 108.25 is taken over with its time.
  if (PlanDtToDtTmEdt->Enabled() && std::floor(double(PlanDtToDtTmEdt->DateTime())) > double(end))
    end = PlanDtToDtTmEdt->DateTime();
  if (end == 0) {
    end = CurrentRowDate(false);
    if (end != 0) end = end + SevenDays;
  }
  // An end before the raised start is replaced as well: with a last update at 120 and an end of
  // 107, the range becomes 120 to 210.
  if (end < start || end == 0) end = start + NinetyDays;
  return {start, end};
}

// One handler serves the menus of all six grids and finds the grid through the active page.
void TOVSupplyPlanForm::MenuPopup(TPopupMenu* menu) {
  const int page = ActivePageIndex();
  if (page >= 0) Grids[size_t(page)]->FillDefaultMenuItems(false);
  // The applet itself among them: the preceding and succeeding orders of the row.
  FillAutoNavPopupMenu(menu, nullptr, true, nullptr, nullptr);
  FillMasterDetailPopupMenu(menu, nullptr);
}

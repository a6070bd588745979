// The Demand Plan's grid base.
//
// - `TOVDemandPlanGridForm` (`OVDemandPlanGridForm_FRM`): `GridIndex`; the column chooser (layout in the class
//   context); select all and the navigator's multi-row delete (BeforeAction runs the table's BeforeDelete once and
//   takes the table's four handlers off; OnClick deletes the other selected rows, or all through `DeleteAll` when
//   every row is selected, in one commit, and puts the handlers back; a selected row whose delete fails stays, the
//   others are committed and a warning says how many stayed); the question 13674 on the actual plan; one busy level
//   for dataset events; `AddAndCondition`/`AddOrCondition`/`SetMasterLink`; the container notification
//   {15B08195-8BCC-11D3-BAF6-0008C760B027} that closes the grid's tables.

#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"

#include <QtCore/QScopedValueRollback>

#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "osframework/OVOSFramework_TLB.h"
#include "platform/vcl/Dialogs.h"
#include "plugins/supplymanagement/OVPlanningShared_O.h"

namespace {

// The grids' size at design time; the grids keep their ancestor's.
const TFormResourceRegistration gridBaseResource(TOVDemandPlanGridForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(640, 320);
});

constexpr int32_t SSelectingAllRecords = 13681;
constexpr int32_t SDeletingSelectedOrders = 13707;
constexpr int32_t SDeleteLegacyWarning = 13674;

// Runs the action when the scope ends, however it ends.
struct TOVAtExit {
  std::function<void()> Action;
  ~TOVAtExit() {
    if (Action) Action();
  }
};

// The view's progress bar, captured with cancel allowed while it lives.
class TOVCapturedProgress {
 public:
  TOVCapturedProgress(TOVAppletForm& form, int total) : m_form(form) {
    // The cookie stays -1 when no bar is granted. The total is then not set and the destructor
    // releases nothing, so the work runs on without a bar.
    form.CaptureProgressBar(m_cookie, true);
    if (m_cookie != -1) form.SetProgressTotal(m_cookie, total);
  }
  ~TOVCapturedProgress() {
    if (m_cookie != -1) m_form.ReleaseProgressBar(m_cookie);
  }
  int32_t Cookie() const { return m_cookie; }

 private:
  TOVAppletForm& m_form;
  int32_t m_cookie = -1;
};

// Appends one node to the table's filter and leaves the existing nodes alone, so callers that
// rebuild a filter must clear it first. The value may be Null, as in the not-null condition for
// lateness.
void AddCondition(TOVTable* dataSet, TOVLogicalFilterOperator join, const QString& fieldName, const OleVariant& value,
                  TOVAPIConditionOperator op) {
  TOVFieldFilterNode* node = dataSet->Filter().Add(join);
  node->SetFieldName(fieldName);
  node->Operator = op;
  node->ExactMatch = true;
  node->SetFieldValue(value);
}

}  // namespace

// Answers true only when the key holds at least one value and the first one could be read. Without
// a master or a key the caller's variable is left untouched, so a caller reusing one variable has
// to check the result before using it.
bool ContextValue(IOVMasterData* master, const QString& key, OleVariant& value) {
  if (!master) return false;
  int32_t count = 0;
  if (master->Get_KeyCount(key, count) < 0 || count <= 0) return false;
  return master->Get_ValueForKey(key, 0, value) >= 0;
}

TOVDemandPlanGridForm::TOVDemandPlanGridForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ColumnChooserDlg = new TOVColumnChooserDialog(this);
  ColumnChooserDlg->SetName(QStringLiteral("ColumnChooserDlg"));
  // Matches no grid index until a subclass sets its own.
  GridIndex = -1;
}

// Gives an empty string when the international service is not available.
QString TOVDemandPlanGridForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Without a document form the plan counts as not actual, and the delete question is not asked.
bool TOVDemandPlanGridForm::IsActualPlan() {
  ComPtr<IOVOSDocumentForm> document = GetOSDocumentForm();
  return document && document->Get_IsActualPlan();
}

// Links are kept in the order of the calls; HideDemandColumn works on link 0, the first grid
// added.
void TOVDemandPlanGridForm::AddGridToColumnChooser(TOVReportDBGrid* grid, const QString& tabCaption) {
  TOVDBGridLink* link = ColumnChooserDlg->DBGridLinks().Add();
  link->SetDBGrid(grid);
  link->SetTabCaption(tabCaption);
}

void TOVDemandPlanGridForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  RestoreGridColumnsInfoEx(this, ColumnChooserDlg);
}

void TOVDemandPlanGridForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  PersistGridColumnsInfoEx(this, ColumnChooserDlg);
}

// Enters the busy state at most once: a further Before event while the count is 1 is ignored. At
// either end of the data nothing is started, and EndLongOperation then finds the count at 0 and
// does nothing.
void TOVDemandPlanGridForm::StartLongOperation(TObject* sender) {
  auto* dataSet = dynamic_cast<TDataSet*>(sender);
  if (!dataSet || dataSet->Bof() || dataSet->Eof() || LongOperationCount != 0) return;
  TOVDataAppletForm::StartLongOperation(sender);
  LongOperationCount = 1;
}

// Ends only what StartLongOperation began, so an After event without its start cannot upset the
// busy count.
void TOVDemandPlanGridForm::EndLongOperation(TObject* sender) {
  if (LongOperationCount != 1) return;
  TOVDataAppletForm::EndLongOperation(sender);
  LongOperationCount = 0;
}

void TOVDemandPlanGridForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVDataAppletForm::NotificationFromContainer(id, params, passOn);
  if (id == DemandPlanCloseGridTablesNotification) CloseGridTables();
}

void TOVDemandPlanGridForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!stability) return;
  OleVariant value;
  // The notification reaches grids with different indexes; a value of 1 opens the chooser only in
  // the grid whose GridIndex is 1.
  if (ContextValue(master, QStringLiteral("ShowColumnChooserDialog"), value) && value.ToInteger() == GridIndex)
    ColumnChooserDlg->Execute(0);
}

// ---- select all

void TOVDemandPlanGridForm::SelectAllRecords(QWidget* panel, TOVReportDBGrid* grid) {
  // A grid without a source or with a closed table is left alone, before the busy state is
  // entered.
  TDataSet* dataSet = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
  if (!dataSet || !dataSet->Active()) return;
  StartBusy();
  dataSet->DisableControls();
  if (panel) panel->setUpdatesEnabled(false);
  const int total = dataSet->RecordCount();
  TOVCapturedProgress bar(*this, total);
  // Walking over the rows would otherwise fire the scroll handlers for every record. They are kept
  // here and put back when the scope ends, even after an exception.
  const TDataSetNotifyEvent beforeScroll = dataSet->BeforeScroll, afterScroll = dataSet->AfterScroll;
  dataSet->BeforeScroll = nullptr;
  dataSet->AfterScroll = nullptr;
  TBookmarkList& selected = grid->SelectedRows();
  TOVAtExit end{[&] {
    dataSet->BeforeScroll = beforeScroll;
    dataSet->AfterScroll = afterScroll;
    if (panel) panel->setUpdatesEnabled(true);
    selected.Refresh();
    dataSet->EnableControls();
    EndBusy();
  }};
  TOVBatchProgress progress(*this, bar.Cookie(), SSelectingAllRecords, total);
  const int current = dataSet->RecNo();
  dataSet->First();
  while (!dataSet->Eof()) {
    // A cancel drops the whole selection, so the user never ends up with just the first part of
    // the rows selected.
    if (!progress.Advance(dataSet->RecNo())) {
      selected.Clear();
      break;
    }
    selected.SetCurrentRowSelected(true);
    dataSet->Next();
  }
  // Returns to the row that was current, after a cancel too. This happens while the scroll
  // handlers are still off, so it raises no scroll event.
  if (current > 0) dataSet->SetRecNo(current);
}

// Compares counts only, so it relies on the selection holding no bookmarks of rows that are gone.
bool TOVDemandPlanGridForm::AllRecordsSelected(TOVReportDBGrid* grid, TDataSet* dataSet) {
  return dataSet->RecordCount() == grid->SelectedRows().Count();
}

// ---- delete

bool TOVDemandPlanGridForm::DeleteSelectedRecords(TOVReportDBGrid* grid, int32_t& count) {
  TDataSet* dataSet = grid->DataSource()->DataSet();
  TBookmarkList& selected = grid->SelectedRows();
  // The selection is emptied on every way out, since its bookmarks may point to deleted rows.
  TOVAtExit clear{[&] { selected.Clear(); }};
  LastKeptCount = 0;
  auto* table = dynamic_cast<TOVTable*>(dataSet);
  // With five rows all selected, the navigator's BeforeAction takes the current row out of the
  // selection and the navigator deletes it. Four records and four bookmarks remain, the counts
  // match, and DeleteAll takes the rest in one call. The empty check keeps a table whose last row
  // has just gone away from this branch.
  if (table && !table->IsEmpty() && AllRecordsSelected(grid, dataSet)) {
    TOVCapturedProgress bar(*this, 1);
    try {
      table->DeleteAll(count);
      return true;
    } catch (const std::exception&) {
      // False tells BatchDeleteSelectedOrders to roll back.
      return false;
    }
  }
  std::vector<TBookmark> rows;
  // The bookmarks are copied first, so the loop does not depend on the grid's list while rows
  // disappear.
  for (int i = 0; i < selected.Count(); ++i) rows.push_back(selected.Items(i));
  // Counts the navigator's row too: with three bookmarks left the total is 4, and count runs from
  // 1 up to 4.
  const int total = int(rows.size()) + 1;
  count = 1;  // the row the navigator deleted itself
  TOVCapturedProgress bar(*this, total);
  TOVBatchProgress progress(*this, bar.Cookie(), SDeletingSelectedOrders, total, 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    // A cancel stops the loop but still returns true, so the rows deleted up to then are
    // committed.
    if (!progress.Advance(int(i))) break;
    try {
      dataSet->GotoBookmark(rows[i]);
      dataSet->Delete();
      ++count;
    } catch (const std::exception&) {
      ++LastKeptCount;  // the row stays; the others are deleted still
    }
  }
  return true;
}

// Runs from the navigator's click, after the navigator has deleted the current row and while the
// table's handlers are still off. Does nothing when the grid's data set is not a TOVTable.
void TOVDemandPlanGridForm::BatchDeleteSelectedOrders(TOVReportDBGrid* grid) {
  auto* table = dynamic_cast<TOVTable*>(grid->DataSource()->DataSet());
  if (!table) return;
  ComPtr<IOVTraceService> trace = GetTraceService();
  const QString where = QStringLiteral("TOVDemandPlanGridForm.BatchDeleteSelectedOrders %1")
                            .arg(quintptr(this), 0, 16);
  if (trace) trace->Trace(4, QStringLiteral("+ENTER--> ") + where);
  StartBusy();
  table->DisableControls();
  QWidget* parent = grid->parentWidget();
  if (parent) parent->setUpdatesEnabled(false);
  const bool autoCommit = table->AutoCommit();
  // Keeps the deletes made below in one transaction, so that a single Commit or Rollback settles
  // them. The earlier setting returns when the scope ends.
  table->SetAutoCommit(false);
  TOVAtExit end{[&] {
    table->SetAutoCommit(autoCommit);
    if (parent) parent->setUpdatesEnabled(true);
    table->EnableControls();
    EndBusy();
    if (trace) trace->Trace(4, QStringLiteral("-EXIT<--- ") + where);
  }};
  ComPtr<IOVTransaction> transaction = table->Transaction();
  int32_t count = 0;
  if (DeleteSelectedRecords(grid, count)) {
    // Slot 3 is the table's AfterDelete, which was off during the loop. It runs once for the whole
    // batch and before the commit. The saved handlers have to be valid still, so the click
    // restores them only after this method returns.
    if (TableEventsSaved && SavedTableEvents[3]) SavedTableEvents[3](table);
    if (transaction) transaction->Commit(true, true);
    // A row whose delete failed is not passed over in silence.
    if (LastKeptCount > 0)
      LocMessageDlg(QStringLiteral("%1 of the selected demand orders could not be deleted.").arg(LastKeptCount),
                    mtWarning, TMsgDlgButtons{mbOK}, 0);
  } else if (transaction) {
    transaction->Rollback(true);
  }
}

void TOVDemandPlanGridForm::OVDBNavigatorBeforeAction(TOVDBNavigator* navigator, TNavigateBtn button) {
  if (button != nbDelete) return;
  auto* table = dynamic_cast<TOVTable*>(navigator->DataSource() ? navigator->DataSource()->DataSet() : nullptr);
  if (!table) return;
  // Clears what an earlier refused delete left, or the next click would abort as well.
  DeleteAborted = false;
  if (table->BeforeDelete) {
    try {
      table->BeforeDelete(table);
    } catch (const EAbort&) {
      // Remembered for OVDBNavigatorClick, which aborts in turn and does not start the batch for a
      // delete the user refused.
      DeleteAborted = true;
      throw;
    }
  }
  if (auto* grid = dynamic_cast<TOVReportDBGrid*>(navigator->Grid())) {
    grid->SelectedRows().Refresh();
    // The navigator deletes the current row itself. Left in the selection, that row would be tried
    // a second time and counted as one that could not be deleted.
    grid->SelectedRows().SetCurrentRowSelected(false);
  }
  // The slots are read by number elsewhere: 0 and 1 for scrolling, 2 for BeforeDelete, 3 for
  // AfterDelete. Keep this order in step with the restore in OVDBNavigatorClick.
  SavedTableEvents = {table->BeforeScroll, table->AfterScroll, table->BeforeDelete, table->AfterDelete};
  TableEventsSaved = true;
  table->BeforeScroll = table->AfterScroll = table->BeforeDelete = table->AfterDelete = nullptr;
}

void TOVDemandPlanGridForm::OVDBNavigatorClick(TOVDBNavigator* navigator, TNavigateBtn button) {
  if (button != nbDelete) return;
  if (DeleteAborted) throw EAbort();
  TDataSet* table = navigator->DataSource() ? navigator->DataSource()->DataSet() : nullptr;
  // Puts the handlers back even when the batch throws. The flag makes sure that only handlers
  // saved for this click are restored.
  TOVAtExit restore{[&] {
    if (!table || !TableEventsSaved) return;
    TableEventsSaved = false;
    table->BeforeScroll = SavedTableEvents[0];
    table->AfterScroll = SavedTableEvents[1];
    table->BeforeDelete = SavedTableEvents[2];
    table->AfterDelete = SavedTableEvents[3];
  }};
  if (auto* grid = dynamic_cast<TOVReportDBGrid*>(navigator->Grid())) BatchDeleteSelectedOrders(grid);
}

void TOVDemandPlanGridForm::Tbl_BeforeDelete(TDataSet*) {
  // The question is asked only on the actual plan. Answering No raises EAbort, which stops the
  // delete without an error message.
  if (IsActualPlan() && LocMessageDlg(Text(SDeleteLegacyWarning), mtWarning, {mbYes, mbNo}, 0) == mrNo)
    throw EAbort();
}

// ---- filters and master links

void TOVDemandPlanGridForm::AddAndCondition(TOVTable* dataSet, const QString& fieldName, const OleVariant& value,
                                            TOVAPIConditionOperator op) {
  AddCondition(dataSet, ovlfoAnd, fieldName, value, op);
}

void TOVDemandPlanGridForm::AddOrCondition(TOVTable* dataSet, const QString& fieldName, const OleVariant& value,
                                           TOVAPIConditionOperator op) {
  AddCondition(dataSet, ovlfoOr, fieldName, value, op);
}

// An empty index name with a null source removes the link.
void TOVDemandPlanGridForm::SetMasterLink(TOVTable* table, const QString& indexName, TDataSource* source) {
  // The same link again leaves an open table (and the rows selected in it) alone.
  if (table->MasterSource() == source && table->IndexName() == indexName) return;
  table->SetMasterSource(source);
  table->SetIndexName(indexName);
}

void TOVDemandPlanGridForm::AddRangeConditions(TOVTable* table, const QString& fieldName, bool fromChecked,
                                               bool toChecked, const OleVariant& from, const OleVariant& to) {
  // Ticked bounds of 5 March and 5 March give one equality; 5 March and 9 March give two
  // conditions, both ends included.
  if (fromChecked && toChecked && from == to) {
    AddAndCondition(table, fieldName, from, ovapicoEqual);
    return;
  }
  if (fromChecked) AddAndCondition(table, fieldName, from, ovapicoGreaterOrEqual);
  if (toChecked) AddAndCondition(table, fieldName, to, ovapicoLessOrEqual);
}

void TOVDemandPlanGridForm::AddLatenessConditions(TOVTable* table, const QString& fieldName, bool greaterChecked,
                                                  bool lessChecked, int32_t greater, int32_t less) {
  // Bounds of 3600 and 3600 give one equality on 3600.
  if (greaterChecked && lessChecked && greater == less) {
    AddAndCondition(table, fieldName, OleVariant(greater), ovapicoEqual);
    return;
  }
  if (greaterChecked) {
    AddAndCondition(table, fieldName, OleVariant(greater), ovapicoGreaterOrEqual);
    // A lower bound of 0 alone gives two conditions, at least 0 and not null. With the upper bound
    // ticked as well, the not-null condition is left out.
    if (!lessChecked) AddAndCondition(table, fieldName, OleVariant::Null(), ovapicoNotEqual);
  }
  if (lessChecked) AddAndCondition(table, fieldName, OleVariant(less), ovapicoLessOrEqual);
}

void TOVDemandPlanGridForm::ApplyBuyerPlannerLink(TOVTable* table, TOVTable* buyerPlanners,
                                                  TDataSource* buyerPlannerSource, const QString& code,
                                                  const QString& indexName) {
  if (code.isEmpty()) {
    buyerPlanners->Close();
    // Drops the link only when it is the buyer/planner's own, so a drill-down link to another
    // master survives an empty code.
    if (table->MasterSource() == buyerPlannerSource) SetMasterLink(table, QString(), nullptr);
    return;
  }
  buyerPlanners->Open();
  SetMasterLink(table, indexName, buyerPlannerSource);
  // An unknown code closes the master table again; left open, it would stand on some other
  // buyer/planner and link the grid to that one.
  if (!buyerPlanners->Locate(QStringLiteral("code"), OleVariant(code), {})) buyerPlanners->Close();
}

// Prepares the link only; the record is chosen later by ShowBucketedDemand or ShowAllocatedDemand.
// When the class cannot be opened, both the grid's tables and the master end up closed and the
// exception goes no further.
void TOVDemandPlanGridForm::LinkDrillDownMaster(TOVTable* table, TOVTable* masterTable, TDataSource* masterSource,
                                                const QString& className, const QString& indexName) {
  // Closed first because the table name is about to change.
  masterTable->Close();
  masterTable->SetTableName(className);
  SetMasterLink(table, indexName, masterSource);
  try {
    masterTable->Open();
  } catch (const std::exception&) {
    CloseGridTables();
    masterTable->Close();
  }
}

void TOVDemandPlanGridForm::ShowBucketedDemand(IOVMasterData* master, TOVTable* table, TOVTable* masterTable,
                                               const QString& bucketField) {
  OleVariant item;
  // Without an item there is nothing to show, so the grid and its master are closed.
  if (!ContextValue(master, QStringLiteral("BOWarehouseItem.Id"), item)) {
    CloseGridTables();
    masterTable->Close();
    return;
  }
  try {
    OleVariant mode, start, end;
    // Only the low byte of the mode counts: 258 & 0xFF is 2 and selects dueDate, while 3 falls
    // through to actualDate.
    const bool byDueDate = ContextValue(master, QStringLiteral("ConstraintMode"), mode) &&
                           ((mode.ToInteger() & 0xFF) == 1 || (mode.ToInteger() & 0xFF) == 2);
    // A bucket field given by the caller wins over the constraint mode.
    const QString dateField =
        !bucketField.isEmpty() ? bucketField : byDueDate ? QStringLiteral("dueDate") : QStringLiteral("actualDate");
    const bool hasStart = ContextValue(master, QStringLiteral("StartDate"), start);
    const bool hasEnd = ContextValue(master, QStringLiteral("EndDate"), end);
    if (hasStart || hasEnd) {
      // The tables are closed before the date conditions are added. Opening them again is left to
      // the caller.
      CloseGridTables();
      if (hasStart) AddOVFilter(*table, dateField, ovapicoGreaterOrEqual, start);
      // The end is exclusive, so neighbouring buckets do not share a row: with an end of 8 March,
      // a row dated 8 March at midnight belongs to the next bucket.
      if (hasEnd) AddOVFilter(*table, dateField, ovapicoLess, end);
    }
    if (!masterTable->Active()) masterTable->Open();
    // Moves the master to the item; the linked grid table follows it.
    masterTable->SetRecordID(item.ToInteger());
  } catch (const std::exception&) {
    CloseGridTables();
    masterTable->Close();
  }
}

// The rows follow from the master link alone, without a filter. A missing key and a failed opening
// both fall through to the closing lines at the end.
void TOVDemandPlanGridForm::ShowAllocatedDemand(IOVMasterData* master, TOVTable* masterTable) {
  OleVariant transaction;
  try {
    if (ContextValue(master, QStringLiteral("BOSupplyTransaction.Id"), transaction)) {
      if (!masterTable->Active()) masterTable->Open();
      masterTable->SetRecordID(transaction.ToInteger());
      return;
    }
  } catch (const std::exception&) {
  }
  CloseGridTables();
  masterTable->Close();
}

void TOVDemandPlanGridForm::ShowDemandOfTransaction(IOVMasterData* master, TOVTable* table, TOVTable* masterTable,
                                                    const QString& fieldName) {
  OleVariant transaction;
  try {
    if (ContextValue(master, QStringLiteral("BODemandTransaction.Id"), transaction)) {
      // Here the transaction is found by a condition on the grid's own table, so the master is not
      // positioned. The table is closed before its filter changes, and the caller opens it again.
      CloseGridTables();
      AddAndCondition(table, fieldName, transaction, ovapicoEqual);
      return;
    }
  } catch (const std::exception&) {
  }
  CloseGridTables();
  masterTable->Close();
}

// Lifting the refusal restores SavedBeforeDelete and SavedBeforeInsert, so the caller must have
// stored the table's handlers there before refusing.
void TOVDemandPlanGridForm::RefuseInsertAndDelete(TOVTable* table, TOVDBNavigator* navigator, bool refuse) {
  if (refuse) {
    // The EAbort stops an insert or delete started from the grid itself, not only from the
    // navigator, whose buttons are hidden below.
    table->BeforeDelete = table->BeforeInsert = [](TDataSet*) { throw EAbort(); };
    navigator->SetVisible(TNavButtonSet{nbPost, nbCancel});
    // The width follows the number of buttons, 14 for each: 28 for two, 56 for four.
    navigator->SetWidth(28);
  } else {
    table->BeforeDelete = SavedBeforeDelete;
    table->BeforeInsert = SavedBeforeInsert;
    navigator->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
    navigator->SetWidth(56);
  }
}

// Takes over only the keys the context holds; a member whose key is missing keeps its earlier
// value, so a fresh object is needed to start from the defaults.
void TOVDemandFilterValues::Read(IOVMasterData* master) {
  OleVariant value;
  const std::pair<const char*, QString*> codes[] = {
      {"BOSite.Code", &SiteCode},           {"BOWarehouse.Code", &WarehouseCode},
      {"BOItem.Code", &ItemCode},           {"BOBuyerPlanner.Code", &BuyerPlannerCode},
      {"BOProject.Code", &ProjectCode},     {"BOPlanningWarehouseItemGroup.Code", &PlanningItemGroupCode}};
  for (const auto& [key, code] : codes)
    if (ContextValue(master, QString::fromLatin1(key), value)) *code = value.ToString();
  const std::pair<const char*, bool*> flags[] = {{"DueDateFromChecked", &DueDateFromChecked},
                                                 {"DueDateToChecked", &DueDateToChecked},
                                                 {"LateDueDateGreaterChecked", &LateGreaterChecked},
                                                 {"LateDueDateLessChecked", &LateLessChecked}};
  for (const auto& [key, flag] : flags)
    if (ContextValue(master, QString::fromLatin1(key), value)) *flag = value.ToBool();
  // The date bounds stay variants and go into the conditions as they came, while the lateness
  // bounds are turned into integers. The ticks are read apart from the values, so a bound may hold
  // a value and still be off.
  if (ContextValue(master, QStringLiteral("DueDateFrom"), value)) DueDateFrom = value;
  if (ContextValue(master, QStringLiteral("DueDateTo"), value)) DueDateTo = value;
  if (ContextValue(master, QStringLiteral("LateDueDateGreater"), value)) LateGreater = value.ToInteger();
  if (ContextValue(master, QStringLiteral("LateDueDateLess"), value)) LateLess = value.ToInteger();
}

// Editing in the Supply Plan.
//
// - Editing (`OVSupplyPlan_FRM_Editing.cpp`): `ToolbarButtonClick` ignores clicks while one of the three long loops
//   runs. The status change reads the selected rows through a read-only copy table (cache 100, status only) and
//   writes one `OABatchPrepare` / `OABatchNewObject` per changed order / one `OABatchSaveRecords`. The navigators'
//   delete: `DBNvgtrBeforeAction` runs the before-delete check and clears the scroll and delete events,
//   `DBNvgtrClick` runs `BatchDeleteSelectedOrders` (delete-all when every row is selected, else row by row with a
//   warning of the rows that stayed; one commit) and puts the events back. Column and button states hang on
//   `DataSourceStateChange`, the sources' `OnDataChange` and the grids' `OnRecordChange`.

// The Supply Plan applet's toolbar actions (the column selector, select all,
// the status of the selected orders in one batch of the client library), the
// navigators' batch delete, and the column and button states that follow the
// orders' state.
#include <QtCore/QDateTime>
#include <QtCore/QScopedValueRollback>
#include <QtWidgets/QApplication>

#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Dialogs.h"
#include "plugins/supplymanagement/OVSupplyPlan_FRM.h"

namespace {

// Runs the action when the scope ends, however it ends.
struct TOVAtExit {
  std::function<void()> Action;
  ~TOVAtExit() {
    // An empty std::function throws when it is called, and a throw out of a destructor ends the
    // program, so the test comes first.
    if (Action) Action();
  }
};

// Any other page number gives false, including the negative one that stands for no active page, so
// callers can pass ActivePageIndex() unchecked.
bool EditablePage(int page) {
  return page == spPurchase || page == spManufacturing || page == spDistribution || page == spSubstitution;
}

}  // namespace

// The view's progress bar while it exists; released with it.
class TOVSupplyPlanForm::TProgressBar {
 public:
  TProgressBar(TOVSupplyPlanForm& form, int total) : m_form(form) {
    // The cookie still holds its initial -1 here. If it is -1 after the capture there is no bar,
    // and both the total and the release in the destructor are skipped.
    form.CaptureProgressBar(m_cookie, true);
    if (m_cookie != -1) form.SetProgressTotal(m_cookie, total);
  }
  ~TProgressBar() {
    if (m_cookie != -1) m_form.ReleaseProgressBar(m_cookie);
  }
  int32_t Cookie() const { return m_cookie; }

 private:
  TOVSupplyPlanForm& m_form;
  int32_t m_cookie = -1;
};

// ---- the toolbar

void TOVSupplyPlanForm::ToolbarButtonClick(int32_t cookie, bool down) {
  // The applet's own long loops take no second click.
  if (m_batchRunning) return;
  SendExitToFocusedControl();
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  const int page = ActivePageIndex();
  if (page < 0) return;
  if (cookie == ColumnSelectorButton) {
    ColumnChooserDialog->Execute(page);
  } else if (cookie == SelectAllButton) {
    // The first argument is the widget whose repainting is held during the walk: the whole sheet
    // where the page has a header panel, otherwise just the grid.
    if (HeaderPanels[size_t(page)]) SelectAllRecords(Sheets[size_t(page)], Grids[size_t(page)]);
    else SelectAllRecords(Grids[size_t(page)], Grids[size_t(page)]);
  } else {
    // A button's place in StatusButtons gives the status it sets: index 0 sets status 1, index 3
    // sets status 4. Reordering the array would therefore change what the buttons write. On a page
    // that is not editable a status click does nothing.
    for (size_t i = 0; i < StatusButtons.size(); ++i)
      if (cookie == StatusButtons[i] && EditablePage(page))
        SetStatusForSelectedSupplyOrders(Sheets[size_t(page)], Grids[size_t(page)], uint8_t(i + 1),
                                         OrderTable(page)->FindField(QStringLiteral("status")));
  }
}

void TOVSupplyPlanForm::UpdateToolbarStates() {
  if (!DataModule) return;
  DataModule->OpenActiveOrderTable();
  const int page = ActivePageIndex();
  // With no active page this is false, so select all and the status buttons go off. In the button
  // calls -1 means enabled and 0 disabled.
  const bool editable = EditablePage(page) && !GetReadOnlyApplet();
  for (int32_t button : {SelectAllButton, StatusButtons[0], StatusButtons[1], StatusButtons[2]})
    SetToolbarButtonEnabledState(button, editable ? -1 : 0);
  // The fourth button sets status 4, which is not offered in the actual plan. The batch matches
  // this by leaving orders that already have status 4 there untouched.
  SetToolbarButtonEnabledState(StatusButtons[3], editable && !IsActualPlan() ? -1 : 0);
  SetToolbarButtonEnabledState(ColumnSelectorButton, -1);
}

void TOVSupplyPlanForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  UpdateToolbarStates();
}

// ---- the status of the selected orders

void TOVSupplyPlanForm::SetStatusForSelectedSupplyOrders(QWidget* panel, TOVReportDBGrid* grid, uint8_t status,
                                                         TField* statusField) {
  auto* table = dynamic_cast<TOVTable*>(grid->DataSource()->DataSet());
  if (!table || !statusField || m_batchRunning) return;
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, QStringLiteral("TOVSupplyPlanForm.SetStatusForSelectedSupplyOrders"));
  // The flag goes back to its old value on every way out, exceptions included. It is raised after
  // the early return above, which tests it.
  const QScopedValueRollback running(m_batchRunning, true);
  StartBusy();
  table->DisableControls();
  panel->setUpdatesEnabled(false);
  // Locals are destroyed in reverse order, so this guard, declared ahead of the copy table, the
  // progress and the batch, runs after they are gone. It also stands before BeforePost is called,
  // so painting and controls come back even if that handler throws.
  TOVAtExit end{[&] {
    if (table->AfterPost) table->AfterPost(table);
    panel->setUpdatesEnabled(true);
    table->EnableControls();
    EndBusy();
  }};
  // The batch does not post through the grid's table, so its post handlers are called by hand,
  // once around the whole change and not once per order.
  if (table->BeforePost) table->BeforePost(table);

  TBookmarkList& selected = grid->SelectedRows();
  const int total = selected.Count();
  // The loop works from its own list of bookmarks, so it does not depend on the grid's selection
  // staying as it is while the orders are handled.
  const std::vector<TBookmark> rows = [&] {
    std::vector<TBookmark> list;
    for (int i = 0; i < total; ++i) list.push_back(selected.Items(i));
    return list;
  }();
  const TBookmark current = table->GetBookmark();
  TProgressBar bar(*this, total);
  TOVBatchProgress progress(*this, bar.Cookie(), 12453, total);

  // A read-only copy of the grid's table with the status only, read in blocks.
  TOVTable copy(nullptr);
  // The copy joins the transaction of the grid's table, and the batch below is prepared on that
  // same transaction.
  if (table->Transaction_()) copy.SetTransaction_(table->Transaction_());
  else copy.SetTransaction(table->Transaction().get());
  // Master link, index, sort order and filter are taken over because bookmarks from the grid's
  // table are used to position the copy. A setting that shapes the grid's record set has to be
  // carried over here as well.
  copy.SetMasterSource(table->MasterSource());
  copy.SetMasterField(table->MasterField());
  copy.SetTableName(table->TableName());
  copy.SetIndexName(table->IndexName());
  copy.SetSortFields(table->SortFields());
  copy.SetFilter(table->Filter());
  copy.SetReadOnly(true);
  copy.SetRecordCacheSize(100);
  copy.SetUserDefinedFields(false);
  copy.SetAutoCommit(false);
  TField* copyStatus = copy.AddFieldByName(statusField->FieldName());
  copyStatus->SetReadOnly(statusField->ReadOnly());
  copyStatus->SetRequired(statusField->Required());
  copyStatus->SetVisible(statusField->Visible());
  copy.Open();
  const bool actualPlan = IsActualPlan();

  ComPtr<IOVTransaction> transaction = copy.Transaction();
  // These strings are named locals because utf16() returns a pointer into the string's own buffer.
  // A temporary would leave the names array pointing at freed memory.
  const QString className = copy.TableName(), idName = QStringLiteral("id"), statusName = statusField->FieldName();
  const OAString names[2] = {idName.utf16(), statusName.utf16()};
  const OAHandle batch = OABatchPrepare(transaction->Get_Handle(), className.utf16(), names, 2);
  // Releases the batch on every way out, and before the transaction and the copy table are
  // destroyed, as both are declared earlier.
  TOVAtExit release{[batch] { OAReleaseBatch(batch); }};
  OAField values[2]{};
  // The values stand in the order of the names given to OABatchPrepare: the id first, then the
  // status. Changing one order means changing the other.
  values[0].type = OA_TYPE_RECORD_ID;
  values[1].type = OA_TYPE_ENUMERATED;
  for (int i = 0; i < total; ++i) {
    // Stopping leaves the loop but not the method, so orders already added to the batch are still
    // saved below.
    if (!progress.Advance(i)) break;
    copy.GotoBookmark(rows[size_t(i)]);
    const uint8_t was = uint8_t(copyStatus->AsInteger() & 0xFF);
    // Orders that need no change stay out of the batch, and so do those with status 4 in the
    // actual plan. Setting status 2 on orders with 1, 2 and 4 there adds just the first; in
    // another plan the third is added too.
    if (was == status || (was == 4 && actualPlan)) continue;
    values[0].value.asInt = copy.GetRecordID();
    values[1].value.asInt = status;
    OABatchNewObject(batch, values, 2, 1);
  }
  int32_t failed = 0;
  const int32_t saved = OABatchSaveRecords(batch, &failed);
  copy.NotifyDataChange();
  // Orders the server did not take are shown with its reasons, not passed over.
  if (saved != OA_OK && failed > 0) {
    // The errors are fetched into the transaction before the dialog is opened on that same
    // transaction.
    transaction->RefreshErrors(true);
    ViewTransactionErrors(Text(10101), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get(),
                          VarArrayOf({OleVariant(static_cast<IDispatch*>(transaction.get()))}));
  }
  try {
    // The table is brought up to date first and then put back on the order that was current before
    // the change. That order may no longer match a status filter once its status is new.
    table->Resync({});
    table->GotoBookmark(current);
  } catch (const std::exception&) {
    // Staying elsewhere is no failure.
  }
}

// ---- select all

void TOVSupplyPlanForm::SelectAllRecords(QWidget* panel, TOVReportDBGrid* grid) {
  TDataSet* table = grid->DataSource()->DataSet();
  if (!table || !table->Active() || m_batchRunning) return;
  const QScopedValueRollback running(m_batchRunning, true);
  TBookmarkList& selected = grid->SelectedRows();
  selected.Clear();
  table->DisableControls();
  const int total = table->RecordCount();
  TProgressBar bar(*this, total);
  // The scroll handlers are kept aside and cleared because the walk moves through every record and
  // would otherwise fire them at each step.
  const TDataSetNotifyEvent beforeScroll = table->BeforeScroll, afterScroll = table->AfterScroll;
  table->BeforeScroll = nullptr;
  table->AfterScroll = nullptr;
  panel->setUpdatesEnabled(false);
  StartBusy();
  TOVAtExit end{[&] {
    panel->setUpdatesEnabled(true);
    selected.Refresh();
    // The handlers return only here, after the cursor is back on its old record, so that last move
    // does not fire them either.
    table->BeforeScroll = beforeScroll;
    table->AfterScroll = afterScroll;
    table->EnableControls();
    EndBusy();
  }};
  TOVBatchProgress progress(*this, bar.Cookie(), 12451, total);
  const int current = table->RecNo();
  table->First();
  while (!table->Eof()) {
    if (!progress.Advance(table->RecNo())) {
      // Stopping drops the partial selection: the user ends with all records selected or none. The
      // cursor is still put back below.
      selected.Clear();
      break;
    }
    selected.SetCurrentRowSelected(true);
    table->Next();
  }
  table->SetRecNo(current);
}

// ---- the navigators' batch delete

void TOVSupplyPlanForm::DBNvgtrBeforeAction(TOVDBNavigator* navigator, TNavigateBtn button) {
  if (button != nbDelete) return;
  auto* grid = dynamic_cast<TOVReportDBGrid*>(navigator->Grid());
  TDataSet* table = navigator->DataSource() ? navigator->DataSource()->DataSet() : nullptr;
  if (!grid || !table) return;
  // Cleared at each delete, so that an earlier refusal does not block this one.
  m_deleteRefused = false;
  if (table->BeforeDelete) {
    try {
      // The check runs once for the whole delete. On EAbort the flag is set and the handlers stay
      // in place, since nothing has been saved or cleared yet.
      table->BeforeDelete(table);
    } catch (const EAbort&) {
      m_deleteRefused = true;
      throw;
    }
  }
  grid->SelectedRows().Refresh();
  grid->SelectedRows().SetCurrentRowSelected(false);
  // The order matters: DBNvgtrClick restores the handlers by index, and BatchDeleteSelectedOrders
  // calls index 3 as the after-delete handler.
  m_savedDeleteEvents = {table->BeforeScroll, table->AfterScroll, table->BeforeDelete, table->AfterDelete};
  m_deleteEventsSaved = true;
  table->BeforeScroll = table->AfterScroll = table->BeforeDelete = table->AfterDelete = nullptr;
}

void TOVSupplyPlanForm::DBNvgtrClick(TOVDBNavigator* navigator, TNavigateBtn button) {
  if (button != nbDelete) return;
  TDataSet* table = navigator->DataSource() ? navigator->DataSource()->DataSet() : nullptr;
  // Set up before the refusal test, so the handlers return even when the method leaves by an
  // exception.
  TOVAtExit restore{[&] {
    // Without this test a click with nothing saved would overwrite the table's live handlers with
    // old or empty ones.
    if (!table || !m_deleteEventsSaved) return;
    m_deleteEventsSaved = false;
    table->BeforeScroll = m_savedDeleteEvents[0];
    table->AfterScroll = m_savedDeleteEvents[1];
    table->BeforeDelete = m_savedDeleteEvents[2];
    table->AfterDelete = m_savedDeleteEvents[3];
  }};
  if (m_deleteRefused) throw EAbort();
  if (auto* grid = dynamic_cast<TOVReportDBGrid*>(navigator->Grid())) BatchDeleteSelectedOrders(grid);
}

void TOVSupplyPlanForm::BatchDeleteSelectedOrders(TOVReportDBGrid* grid) {
  auto* table = dynamic_cast<TOVTable*>(grid->DataSource()->DataSet());
  if (!table) return;
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, QStringLiteral("TOVSupplyPlanForm.BatchDeleteSelectedOrders"));
  const QScopedValueRollback running(m_batchRunning, true);
  StartBusy();
  table->DisableControls();
  QWidget* parent = grid->parentWidget();
  if (parent) parent->setUpdatesEnabled(false);
  // Automatic commit is off while the rows go, so that they are committed together at the end; the
  // guard puts the old setting back after the commit or rollback.
  const bool autoCommit = table->AutoCommit();
  table->SetAutoCommit(false);
  TOVAtExit end{[&] {
    table->SetAutoCommit(autoCommit);
    if (parent) parent->setUpdatesEnabled(true);
    table->EnableControls();
    EndBusy();
  }};
  ComPtr<IOVTransaction> transaction = table->Transaction();
  try {
    DeleteSelectedRows(grid, *table);
    // The table's own after-delete handler is cleared at this point, so the saved one is called
    // once for all rows. It runs before the commit, so an exception from it leads to the rollback.
    if (m_deleteEventsSaved && m_savedDeleteEvents[3]) m_savedDeleteEvents[3](table);
    table->PerformAutoCommit();
    if (transaction) transaction->Commit(true, true);
  } catch (const std::exception&) {
    // A row that cannot be deleted does not lead here, because DeleteSelectedRows catches and
    // counts it. This undoes the whole delete when delete-all, the after-delete handler or the
    // commit throws.
    if (transaction) transaction->Rollback(true);
  }
}

void TOVSupplyPlanForm::DeleteSelectedRows(TOVReportDBGrid* grid, TOVTable& table) {
  TBookmarkList& selected = grid->SelectedRows();
  // The selection is emptied on every way out, as its bookmarks may point to deleted rows.
  TOVAtExit clear{[&] { selected.Clear(); }};
  // The test for an empty table is needed because 0 selected equals 0 records, which would
  // otherwise count as everything selected.
  if (!table.IsEmpty() && selected.Count() == table.RecordCount()) {
    int32_t count = 0;
    table.DeleteAll(count);
    return;
  }
  // The bookmarks are gathered before the first delete, so the loop's indexes do not shift if the
  // selection changes along the way.
  std::vector<TBookmark> rows;
  for (int i = 0; i < selected.Count(); ++i) rows.push_back(selected.Items(i));
  TProgressBar bar(*this, int(rows.size()) + 1);
  TOVBatchProgress progress(*this, bar.Cookie(), 12477, int(rows.size()) + 1, 1);
  int kept = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Stopping is not an error: the method returns normally, and the caller commits the rows
    // deleted so far.
    if (!progress.Advance(int(i))) break;
    try {
      table.GotoBookmark(rows[i]);
      table.Delete();
    } catch (const std::exception&) {
      ++kept;  // the others are deleted still
    }
  }
  // Counts the rows whose delete threw, not those left because the user stopped. With 5 selected,
  // 1 failing and a stop after the third, the warning names 1.
  if (kept > 0)
    LocMessageDlg(QStringLiteral("%1 of the selected orders could not be deleted.").arg(kept), mtWarning,
                  TMsgDlgButtons{mbOK}, 0);
}

// ---- column and button states

void TOVSupplyPlanForm::DataSourceStateChange(TObject* sender) {
  TOVDataAppletForm::DataSourceStateChange(sender);
  // The sender is matched against the pages' sources to find its page; a sender that is none of
  // them changes no order columns.
  for (int page = 0; page < spPageCount; ++page)
    if (sender == Sources[size_t(page)]) OrderDtSrcStateChange(page);
}

void TOVSupplyPlanForm::OrderDtSrcStateChange(int page) {
  if (!EditablePage(page) || !DataModule || ComponentState().testFlag(csLoading) ||
      ComponentState().testFlag(csDestroying))
    return;
  TDataSource* source = Sources[size_t(page)];
  // An inactive source is left alone, so the columns keep the state they had.
  if (source->State() == dsInactive) return;
  const bool inserting = source->State() == dsInsert;
  TDataSet* table = source->DataSet();
  TDBGridColumns& columns = Grids[size_t(page)]->Columns();
  // Columns whose cells are chosen only for a new order.
  static const QStringList newOrderOnly[spPageCount] = {
      {"warehouseItemP.warehouseP.siteP.code", "warehouseItemP.warehouseP.code", "warehouseItemP.code"},
      {"warehouseItemP.warehouseP.siteP.code", "warehouseItemP.warehouseP.code", "warehouseItemP.code",
       "sourcingProcessP.code"},
      {"warehouseItemP.warehouseP.siteP.code", "warehouseItemP.warehouseP.code", "warehouseItemP.code"},
      {},
      {},
      {"warehouseItemP.warehouseP.siteP.code", "warehouseItemP.warehouseP.code", "warehouseItemP.code",
       "sourcingProcessP.code"}};
  for (int i = 0; i < columns.Count(); ++i) {
    TColumn* column = columns.Items(i);
    const QString& name = column->FieldName();
    // The list is looked up by page number, so its entries must stay in the order of the page
    // constants.
    if (newOrderOnly[page].contains(name)) {
      // In insert state these cells can be edited and show the ellipsis button; for an existing
      // order they are read-only.
      column->SetReadOnly(!inserting);
      column->SetButtonStyle(inserting ? cbsEllipsis : cbsAuto);
    } else if (page == spPurchase && (name == u"supplierBuyFromP.code" || name == u"supplierShipFromP.code")) {
      // The supplier columns follow the field's own read-only state, not the insert state. A field
      // the table lacks gives the plain button style.
      TField* field = table->FindField(name);
      column->SetButtonStyle(field && !field->ReadOnly() ? cbsEllipsis : cbsAuto);
    } else if (name == u"code") {
      column->SetReadOnly(!inserting);
    }
  }
  // The field gets the same lock as the column. The code may stay empty while a new order is being
  // entered, but is required on an existing one.
  if (TField* code = table->FindField(QStringLiteral("code"))) {
    code->SetReadOnly(!inserting);
    code->SetRequired(!inserting);
  }
}

void TOVSupplyPlanForm::DtSrcDataChange(int page) {
  if (!DataModule || ComponentState().testFlag(csLoading) || ComponentState().testFlag(csDestroying)) return;
  TDataSource* source = Sources[size_t(page)];
  TDataSet* table = source->DataSet();
  if (!table) return;
  // An empty table normally disables the grid, but not during an insert, or the first order of an
  // empty page could not be typed in.
  Grids[size_t(page)]->setEnabled((table->Active() && !table->IsEmpty()) || source->State() == dsInsert);
  if (!EditablePage(page) || !table->Active()) return;
  TField* status = table->FindField(QStringLiteral("status"));
  // The same rule as in the batch change: status 4 in the actual plan is final, so its lookup
  // button is removed. An order without a status counts as open.
  const bool locked = status && !status->IsNull() && status->AsInteger() == 4 && IsActualPlan();
  TDBGridColumns& columns = Grids[size_t(page)]->Columns();
  for (int i = 0; i < columns.Count(); ++i)
    if (columns.Items(i)->FieldName() == u"StatusLkp") columns.Items(i)->SetButtonStyle(locked ? cbsNone : cbsAuto);
}

void TOVSupplyPlanForm::DBGrdRecordChange(int page) {
  RefreshContext();
  // The context is refreshed for every page; the rest concerns the transfer time, which is handled
  // for distribution orders alone.
  if (page != spDistribution) return;
  TDataSource* source = Sources[spDistribution];
  TDataSet* table = source->DataSet();
  if (!table || !table->Active()) return;
  TField* status = table->FindField(QStringLiteral("status"));
  // From status 3 upward the transfer time is fixed: an order with 2 can still be edited, one with
  // 3 or 4 cannot. An order being inserted stays editable whatever its status.
  const bool firm = status && !status->IsNull() && status->AsInteger() >= 3 && source->State() != dsInsert;
  TDBGridColumns& columns = Grids[spDistribution]->Columns();
  for (int i = 0; i < columns.Count(); ++i)
    if (columns.Items(i)->FieldName() == u"transferTime") columns.Items(i)->SetReadOnly(firm);
}

void TOVSupplyPlanForm::DistributionDBGrdCanEditAcceptKey(QChar, bool& accept) {
  TColumn* column = Grids[spDistribution]->SelectedIndex() >= 0
                        ? Grids[spDistribution]->Columns().Items(Grids[spDistribution]->SelectedIndex())
                        : nullptr;
  // The answer is only ever raised to true; for other columns, or with no column selected, it
  // stays as the caller set it.
  if (column && column->FieldName() == u"transferTime") accept = true;
}

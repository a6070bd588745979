// The Supply Recommendations applet's runs over the rows of the active grid:
// selecting every row, and confirming or rejecting the selected
// recommendations in one batch of the client library, read on a second,
// read-only cursor over the same rows.
#include <QtCore/QScopedValueRollback>

#include "charts/OVReportDBGrid_CMP.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/vcl/Containers.h"
#include "plugins/supplymanagement/OVRecommendations_FRM.h"

namespace recommendations_runs {

// The progress advances about twenty times a run.
constexpr int kProgressShares = 20;

// Runs the action when the scope ends, however it ends.
struct TAtExit {
  std::function<void()> Action;
  ~TAtExit() {
    if (Action) Action();
  }
};

// The view's progress bar while it exists.
class TProgressBar {
 public:
  TProgressBar(TOVAppletForm& form, int total) : m_form(form) {
    form.CaptureProgressBar(m_cookie, true);
    if (m_cookie != -1) form.SetProgressTotal(m_cookie, total);
  }
  ~TProgressBar() {
    if (m_cookie != -1) m_form.ReleaseProgressBar(m_cookie);
  }
  int32_t Cookie() const { return m_cookie; }

 private:
  TOVAppletForm& m_form;
  int32_t m_cookie = -1;
};

}  // namespace recommendations_runs

namespace rr = recommendations_runs;

void TOVRecommendationsForm::SelectAllRecords(TOVReportDBGrid* grid) {
  TTraceScope trace(*this, "SelectAllRecords");
  TDataSet* table = grid ? grid->DataSource()->DataSet() : nullptr;
  if (!table || !table->Active() || m_runGoing) return;
  const QScopedValueRollback running(m_runGoing, true);
  StartBusy();
  table->DisableControls();
  QWidget* panel = GetGridBackPanel(grid);
  panel->setUpdatesEnabled(false);
  TBookmarkList& selected = grid->SelectedRows();
  // Neither the long-operation handling nor the context publishing runs per row.
  const TDataSetNotifyEvent beforeScroll = table->BeforeScroll, afterScroll = table->AfterScroll;
  table->BeforeScroll = nullptr;
  table->AfterScroll = nullptr;
  rr::TAtExit end{[&] {
    table->BeforeScroll = beforeScroll;
    table->AfterScroll = afterScroll;
    panel->setUpdatesEnabled(true);
    table->EnableControls();
    EndBusy();
  }};
  const int total = table->RecordCount();
  rr::TProgressBar bar(*this, total);
  TOVBatchProgress progress(*this, bar.Cookie(), 12451, total, 0, rr::kProgressShares);
  const int current = table->RecNo();
  table->First();
  while (!table->Eof()) {
    if (!progress.Advance(table->RecNo())) {
      selected.Clear();
      break;
    }
    selected.SetCurrentRowSelected(true);
    table->Next();
  }
  if (current > 0) table->SetRecNo(current);
}

void TOVRecommendationsForm::ConfirmSelectedRecommendations(TOVReportDBGrid* grid, TOVTable* table, bool confirm) {
  TTraceScope trace(*this, "ConfirmSelectedRecommendations");
  if (!grid || !table || !table->Active() || m_runGoing) return;
  const QScopedValueRollback running(m_runGoing, true);
  StartBusy();
  table->DisableControls();
  const TBookmark current = table->GetBookmark();
  rr::TAtExit end{[&] {
    try {
      table->GotoBookmark(current);
    } catch (const std::exception&) {
      // Staying elsewhere is no failure.
    }
    table->EnableControls();
    EndBusy();
  }};

  // A read-only cursor over the same rows: the grid's bookmarks are valid on it.
  auto worker = std::make_unique<TOVTable>(nullptr);
  if (table->Transaction_()) worker->SetTransaction_(table->Transaction_());
  else worker->SetTransaction(table->Transaction().get());
  worker->SetMasterSource(table->MasterSource());
  worker->SetMasterField(table->MasterField());
  worker->SetTableName(table->TableName());
  worker->SetIndexName(table->IndexName());
  worker->SetSortFields(table->SortFields());
  worker->SetFilter(table->Filter());
  worker->SetReadOnly(true);
  worker->SetRecordCacheSize(100);
  worker->SetUserDefinedFields(false);
  worker->SetAutoCommit(false);
  auto copyField = [&](const char* name) {
    TField* original = table->FieldByName(QString::fromLatin1(name));
    TField* copy = worker->AddFieldByName(original->FieldName());
    copy->SetReadOnly(original->ReadOnly());
    copy->SetRequired(original->Required());
    copy->SetVisible(original->Visible());
    return copy;
  };
  TField* status = copyField("status");
  const bool changes = table == RecommendationsDM->SOChangeRcmTbl_;
  TField* orderStatus = changes ? copyField("supplyOrderP.calculatedStatus") : nullptr;
  rr::TAtExit freeWorker{[&] {
    try {
      table->Refresh();
    } catch (const std::exception&) {
      // The table keeps its rows; the failure of the run goes on.
    }
    worker.reset();
  }};
  worker->Open();

  ComPtr<IOVTransaction> transaction = worker->Transaction();
  const QString className = worker->TableName(), idName = QStringLiteral("id"), statusName = status->FieldName();
  const OAString names[2] = {idName.utf16(), statusName.utf16()};
  const OAHandle batch = OABatchPrepare(transaction->Get_Handle(), className.utf16(), names, 2);
  OAField values[2]{};
  values[0].type = OA_TYPE_RECORD_ID;
  values[1].type = OA_TYPE_ENUMERATED;
  const int32_t newStatus = confirm ? TOVRecommendationsDM::kStatusConfirmed : TOVRecommendationsDM::kStatusRejected;

  QWidget* panel = GetGridBackPanel(grid);
  int32_t saved = OA_OK, failed = 0;
  {
    panel->setUpdatesEnabled(false);
    rr::TAtExit unlock{[&] { panel->setUpdatesEnabled(true); }};
    rr::TAtExit release{[batch] { OAReleaseBatch(batch); }};
    TBookmarkList& selected = grid->SelectedRows();
    const int total = selected.Count();
    std::vector<TBookmark> rows;
    rows.reserve(size_t(total));
    for (int i = 0; i < total; ++i) rows.push_back(selected.Items(i));
    rr::TProgressBar bar(*this, total);
    TOVBatchProgress progress(*this, bar.Cookie(), 12450, total, 0, rr::kProgressShares);
    const bool actualPlan = RecommendationsDM->InActualPlan;
    for (int i = 0; i < total; ++i) {
      if (!progress.Advance(i)) break;
      worker->GotoBookmark(rows[size_t(i)]);
      if (status->IsNull() || status->AsInteger() != TOVRecommendationsDM::kStatusOpen) continue;
      if (orderStatus && actualPlan && !orderStatus->IsNull() && orderStatus->AsInteger() == 4) continue;
      values[0].value.asInt = worker->GetRecordID();
      values[1].value.asInt = newStatus;
      OABatchNewObject(batch, values, 2, 1);
    }
    // What was added is saved, after a cancel too.
    saved = OABatchSaveRecords(batch, &failed);
    worker->NotifyDataChange();
  }
  // Recommendations the server did not take are shown with its reasons.
  if (saved != OA_OK && failed > 0) {
    transaction->RefreshErrors(true);
    ViewTransactionErrors(Text(10101), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get(),
                          VarArrayOf({OleVariant(static_cast<IDispatch*>(transaction.get()))}));
  }
}

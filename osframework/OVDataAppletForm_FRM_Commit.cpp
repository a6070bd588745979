// Commit, rollback and refresh of a data applet.
//
// - Commit, rollback and refresh (`OVDataAppletForm_FRM_Commit.cpp`): only the root touches its transactions; any
//   other applet forwards `Commit`, `Rollback` and `Refresh` to the root's `IOVDataAppletForm`. `Commit` is busy
//   and holds the commit progress bar (cookie `CommitProgressBar`, 0 once released) around the sandbox's commit
//   with progress (no refresh while `WillClose`); a commit clears dirty, a failed one leaves the state and the
//   errors. A failed commit while closing does not refresh the sandbox (a refresh starts it anew, without the
//   edits) and `FormSave` then raises, so the container's save request refuses the close and the form stays open,
//   dirty. `Rollback` rolls the change-log back, refreshes the sandbox's errors and clears dirty; the Undo button
//   asks 10109 first ("Yes" only). `Refresh` skips the sandbox while the root is busy. The dirty flag of a tree is
//   the root's; `SetDirty`/`GetDirty` do nothing / answer false before the form's first show. Button states
//   (top-most applet, once shown): refresh = (enabled or mode 1) and clean, commit = rollback = enabled and dirty.
//   The refresh button flashes while the data needs refreshing: one `TTimer` of 1000 ms (owned by the top-most
//   form), ticks 1-3 show `COVBMP_CMN_NEEDS_REFRESHDATA_1`..`_3`, tick 4 the normal bitmap; freed on a refresh of
//   the change-log, a dirty root and `BeforeClose`. The close query refuses while `RunningDBServices` is not empty
//   or the applet is not `Constructed`. Before a commit (rollback) every data source in an edit state posts
//   (cancels); a data source entering an edit state on a `TOVTable` calls its `NotifyDataChange`.
//   `ShowTransactionErrors` opens `ViewTransactionErrors` (10101) over the top-level transactions. The proxy
//   events: below. Messages 10109, 10110 and the three flash bitmaps are in `osframework/resources`.

// The data applet's work with the root's transactions on the user's behalf:
// commit, rollback and refresh, the dirty state of the tree, the transaction
// buttons with the flashing refresh button, pending edits of data sources,
// and the close query.

#include <QtCore/QScopeGuard>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Proxy.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"

namespace {
constexpr char RefreshDataBitmap[] = "COVBMP_CMN_REFRESHDATA";
constexpr const char* NeedsRefreshFrames[] = {"COVBMP_CMN_NEEDS_REFRESHDATA_1", "COVBMP_CMN_NEEDS_REFRESHDATA_2",
                                              "COVBMP_CMN_NEEDS_REFRESHDATA_3"};
constexpr uint32_t RefreshFlashInterval = 1000;

constexpr int32_t MsgErrors = 10101;
constexpr int32_t MsgConfirmUndoAll = 10109;

template <class I>
ComPtr<I> Require(IUnknown* object) {
  ComPtr<I> found = object ? QueryTo<I>(object) : ComPtr<I>();
  if (!found) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
  return found;
}

// The form's message from the internationalisation service, else its text.
QString AppletMessage(TOVDataAppletForm& form, int32_t id, const char* text) {
  ComPtr<IOVIntlService> intl = form.GetIntlService();
  return intl ? intl->GetResMsg(id) : QString::fromLatin1(text);
}
}  // namespace

// ---- commit, rollback, refresh

void TOVDataAppletForm::Commit() {
  if (!IsRootDataAppletForm()) {
    OleCheck(GetRootDataAppletForm()->Commit());
    return;
  }
  StartBusy();
  const auto endBusy = qScopeGuard([this] { EndBusy(); });
  CaptureProgressBar(CommitProgressBar, false);
  const auto releaseProgress = qScopeGuard([this] {
    ReleaseProgressBar(CommitProgressBar);
    CommitProgressBar = 0;
  });
  // A commit while the form closes does not refresh. When it fails the form
  // stays open with its edits (FormSave refuses the close), so the sandbox
  // is not refreshed either: that would start it anew without them.
  if (GetSandboxTransaction()->Commit(!WillClose, true)) SetDirty(false);
}

void TOVDataAppletForm::Rollback() {
  if (!IsRootDataAppletForm()) {
    OleCheck(GetRootDataAppletForm()->Rollback());
    return;
  }
  StartBusy();
  const auto endBusy = qScopeGuard([this] { EndBusy(); });
  if (!GetChangeLogTransaction()->Rollback(!WillClose)) return;
  GetSandboxTransaction()->RefreshErrors(true);
  SetDirty(false);
}

void TOVDataAppletForm::Refresh() {
  TOVMasterDetailAppletForm::Refresh();
  if (!IsRootDataAppletForm()) {
    OleCheck(GetRootDataAppletForm()->RefreshTransaction());
    return;
  }
  if (GetBusy()) return;
  StartBusy();
  const auto endBusy = qScopeGuard([this] { EndBusy(); });
  GetSandboxTransaction()->Refresh();
}

void TOVDataAppletForm::BeforeClose() {
  TOVMasterDetailAppletForm::BeforeClose();
  SetNeedsRefreshing(false);
}

// ---- the dirty state, the root's own

void TOVDataAppletForm::SetDirty(bool value) {
  if (!Shown()) return;
  if (!IsRootDataAppletForm()) {
    OleCheck(Require<IOVContainedForm>(GetRootDataAppletForm().get())->Set_Dirty(value));
    return;
  }
  TOVMasterDetailAppletForm::SetDirty(value);
  if (GetIsClosing()) return;
  if (value) SetNeedsRefreshing(false);
  SetTransactionButtonStates();
  OleVariant data = VOLEVariantDummy;
  NotifyChildDataApplet(COVDirtyChangedNotification, data);
}

bool TOVDataAppletForm::GetDirty() {
  if (!Shown()) return false;
  if (IsRootDataAppletForm()) return TOVMasterDetailAppletForm::GetDirty();
  bool dirty = false;
  OleCheck(Require<IOVContainedForm>(GetRootDataAppletForm().get())->Get_Dirty(dirty));
  return dirty;
}

// ---- the transaction buttons, on the top-most applet

void TOVDataAppletForm::SetTransactionButtonStates() {
  if (!Shown() || !IsTopMostApplet()) return;
  const bool dirty = GetDirty();
  SetToolbarButtonEnabledState(RefreshButton,
                               ToOleBool((!TransactionButtonsDisabled || DisableMode == 1) && !dirty));
  SetToolbarButtonEnabledState(CommitButton, ToOleBool(!TransactionButtonsDisabled && dirty));
  SetToolbarButtonEnabledState(RollbackButton, ToOleBool(!TransactionButtonsDisabled && dirty));
}

void TOVDataAppletForm::DisableTransactionButtons(int32_t mode) {
  if (!IsTopMostApplet()) {
    OleCheck(Require<IOVDataAppletForm>(GetTopMostAppletForm().get())->DisableTransactionButtons(mode));
    return;
  }
  TransactionButtonsDisabled = true;
  DisableMode = mode;
  SetTransactionButtonStates();
}

void TOVDataAppletForm::EnableTransactionButtons() {
  if (!IsTopMostApplet()) {
    OleCheck(Require<IOVDataAppletForm>(GetTopMostAppletForm().get())->EnableTransactionButtons());
    return;
  }
  TransactionButtonsDisabled = false;
  SetTransactionButtonStates();
}

void TOVDataAppletForm::AfterFormIsVisible() {
  TOVMasterDetailAppletForm::AfterFormIsVisible();
  SetTransactionButtonStates();
}

void TOVDataAppletForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVMasterDetailAppletForm::ToolbarButtonClick(cookie, down);
  if (!IsTopMostApplet() || cookie == 0) return;
  if (cookie == RefreshButton) {
    Refresh();
  } else if (cookie == CommitButton) {
    Commit();
  } else if (cookie == RollbackButton) {
    const QString question =
        AppletMessage(*this, MsgConfirmUndoAll, "Are you sure you want to undo all your modifications?");
    if (LocMessageDlg(question, mtConfirmation, {mbYes, mbNo}, 0) == mrYes) Rollback();
  } else if (cookie == ViewErrorsButton) {
    ShowTransactionErrors();
  }
}

// ---- the container's save request and close query

void TOVDataAppletForm::FormSave() {
  TOVMasterDetailAppletForm::FormSave();
  if (!IsTopMostApplet()) return;
  Commit();
  // A failed commit keeps the edits; the form stays open with them.
  if (GetDirty()) throw Exception(QStringLiteral("The data changes could not be saved."));
}

void TOVDataAppletForm::FormNoSave() {
  TOVMasterDetailAppletForm::FormNoSave();
  if (IsTopMostApplet()) Rollback();
}

void TOVDataAppletForm::FormCloseQuery(TObject* sender, bool& canClose) {
  if (!RunningDBServices.isEmpty() || !Constructed) {
    canClose = false;
    return;
  }
  TOVMasterDetailAppletForm::FormCloseQuery(sender, canClose);
}

// ---- needs refreshing: the refresh button flashes

bool TOVDataAppletForm::GetNeedsRefreshing() {
  if (IsTopMostApplet()) return RefreshFlashTimer != nullptr;
  return Require<IOVAppletForm>(GetTopMostAppletForm().get())->Get_NeedsRefreshing();
}

void TOVDataAppletForm::SetNeedsRefreshing(bool value) {
  if (GetNeedsRefreshing() == value) return;
  if (!IsTopMostApplet()) {
    Require<IOVAppletForm>(GetTopMostAppletForm().get())->Set_NeedsRefreshing(value);
    return;
  }
  if (value) {
    RefreshFlashTimer = new TTimer(this);
    RefreshFlashTimer->SetInterval(RefreshFlashInterval);
    RefreshFlashTimer->SetOnTimer([this](TObject* sender) { FlashRefreshButton(sender); });
    RefreshFlashTimer->SetEnabled(true);
    FlashTick = 0;
  } else {
    delete RefreshFlashTimer;
    RefreshFlashTimer = nullptr;
    SetToolbarButtonBitmap(RefreshButton, QString::fromLatin1(RefreshDataBitmap));
  }
}

void TOVDataAppletForm::FlashRefreshButton(TObject*) {
  ++FlashTick;
  if (FlashTick <= int32_t(std::size(NeedsRefreshFrames))) {
    SetToolbarButtonBitmap(RefreshButton, QString::fromLatin1(NeedsRefreshFrames[FlashTick - 1]));
    return;
  }
  SetToolbarButtonBitmap(RefreshButton, QString::fromLatin1(RefreshDataBitmap));
  FlashTick = 0;
}

// ---- the transaction hooks

void TOVDataAppletForm::TransactionRefreshed() {
  Committing = false;
  SetNeedsRefreshing(false);
}

void TOVDataAppletForm::TransactionIsCommiting(bool& allow) {
  Committing = true;
  if (allow) SaveDataChanges();
}

void TOVDataAppletForm::TransactionIsRollingBack(bool& allow) {
  if (allow) CancelDataChanges();
}

// ---- pending edits of the form's data sources

void TOVDataAppletForm::ForEachEditingDataSet(const std::function<void(TDataSet&)>& action) {
  StartBusy();
  const auto endBusy = qScopeGuard([this] { EndBusy(); });
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* source = dynamic_cast<TDataSource*>(Components(i));
    if (source && IsEditMode(source->State()) && source->DataSet()) action(*source->DataSet());
  }
}

void TOVDataAppletForm::SaveDataChanges() {
  ForEachEditingDataSet([](TDataSet& dataSet) { dataSet.Post(); });
}

void TOVDataAppletForm::CancelDataChanges() {
  ForEachEditingDataSet([](TDataSet& dataSet) { dataSet.Cancel(); });
}

void TOVDataAppletForm::DataSourceStateChange(TObject* sender) {
  auto* source = dynamic_cast<TDataSource*>(sender);
  if (!source || !IsEditMode(source->State())) return;
  if (auto* table = dynamic_cast<TOVTable*>(source->DataSet())) table->NotifyDataChange();
}

void TOVDataAppletForm::ShowTransactionErrors() {
  std::vector<OleVariant> transactions;
  for (const ComPtr<IOVTransaction>& transaction : GetTopLevelTransactions()) transactions.emplace_back(transaction);
  if (transactions.empty()) return;
  ViewTransactionErrors(AppletMessage(*this, MsgErrors, "Errors"), Own<IOVContainerForm>().get(),
                        VarArrayOf(transactions));
}

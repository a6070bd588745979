// Read-write transactions.
//
// - Read-write transactions (`OVDataSet_CO_ReadWrite.cpp`) start on first use with flags from their settings and
//   parent (a refused read-write start falls back to 0x600, event 12 tells the read-only state), commit children
//   first, then themselves (1038 adds 10403/10402 as local errors and, without children, keeps the handle and makes
//   the next refresh quiet), report progress through the commit progress manager, and tell their applet-transaction
//   children of a change outside the sender's cluster. Scenarios are found by name before they are started and are
//   rolled back only by `Rollback`, connected or not (`OVDataSet_CO_Scenario.cpp`).

// The read-write transaction proxy: start, commit with progress, rollback, errors and data-change notices.

#include <QtCore/QCoreApplication>
#include <algorithm>

#include "data/OVDataSet_CO_Session.h"

namespace {

constexpr int32_t kStartReadOnlyFallback = OA_TRN_ISOLATED | OA_TRN_READ_ONLY;

}  // namespace

void TOVReadWriteTransactionInterface::BeforeDestruction() {
  try {
    Set_ParentProxyList(nullptr);
    ClearErrors(true);
  } catch (...) {
  }
  TImplementsShared::BeforeDestruction();
}

void TOVReadWriteTransactionInterface::Set_ParentTransaction(IOVBaseTransaction* parent) {
  SafeCall([&] { SetTypedParent(parent, &IOVBaseTransaction::Get_Transactions); });
}

ComPtr<IOVSession> TOVReadWriteTransactionInterface::Get_Session() {
  return SafeCall([&]() -> ComPtr<IOVSession> {
    const ComPtr<IOVBaseTransaction> parent = Get_ParentTransaction();
    return parent ? parent->Get_Session() : nullptr;
  });
}

int32_t TOVReadWriteTransactionInterface::Get_Level() {
  return SafeCall([&] {
    const ComPtr<IOVBaseTransaction> parent = Get_ParentTransaction();
    return parent ? parent->Get_Level() + 1 : 0;
  });
}

void TOVReadWriteTransactionInterface::Set_Name(const QString& value) { SetIdentifyingProperty(m_name, value); }

bool TOVReadWriteTransactionInterface::Get_ReadOnly() { return m_requestedReadOnly || m_readOnlyState == 1; }

void TOVReadWriteTransactionInterface::Set_ReadOnly(bool value) {
  SafeCall([&] {
    if (value == m_requestedReadOnly) return;
    if (Get_ReadOnly() != value) Disconnect();
    m_requestedReadOnly = value;
  });
}

bool TOVReadWriteTransactionInterface::IsLinkedTo(IOVBaseTransaction* transaction) {
  return SafeCall([&] {
    for (ComPtr<IOVBaseTransaction> t(transaction); t; t = t->Get_ParentTransaction())
      if (t->Get_UniqueID() == Get_UniqueID()) return true;
    return false;
  });
}

// ---------------------------------------------------------------------------
// Start and end

void TOVReadWriteTransactionInterface::AssignHandle() {
  const QString name = Get_Name();
  const bool persistent = Get_Persistent();
  const ComPtr<IOVBaseTransaction> parent = Get_ParentTransaction();
  if (persistent) {
    const ComPtr<IOVSession> session = Get_Session();
    if (!session || !session->CheckConnected()) return;
    if (parent && !parent->CheckConnected()) return;
    m_handle = OAFindTransaction(session->Get_Handle(), TOVAPIString(name).Get());
  }
  if (m_handle == COVAPINullHandle && parent && parent->CheckConnected()) {
    int32_t flags = 0;
    bool write = Get_CanCommit();
    bool isolated = false, readOnlyWanted = false;
    if (persistent) {
      flags |= OA_TRN_PERSISTENT;
    } else {
      isolated = m_requestedReadOnly || m_isolated;
      if (write && !parent->Get_Persistent() && parent->Get_ReadOnly()) isolated = true;
      readOnlyWanted = isolated;
      write = write && !isolated;
      if (isolated) flags |= OA_TRN_ISOLATED;
    }
    if (persistent)
      flags |= Get_Level() <= 1 ? OA_TRN_READ_ONLY : OA_TRN_READ_WRITE;
    else
      flags |= write ? OA_TRN_READ_WRITE : OA_TRN_READ_ONLY;
    SetCreationFlags(flags);
    const OAHandle parentHandle = parent->Get_Handle();
    const TOVAPIString apiName(name);
    m_handle = OAStartTransaction(parentHandle, flags, apiName.Get());
    const int32_t code = OAGetStartTransactionError(m_handle != COVAPINullHandle ? m_handle : parentHandle);
    if (m_handle == COVAPINullHandle) {
      if (!persistent && !isolated && write) {
        m_handle = OAStartTransaction(parentHandle, kStartReadOnlyFallback, apiName.Get());
        if (m_handle != COVAPINullHandle) SetReadOnlyObtained(true);
      }
    } else {
      SetReadOnlyObtained(readOnlyWanted || code == OA_READ_ONLY_GRANTED);
    }
  }
  if (m_handle != COVAPINullHandle) OATransactionSetUserData(m_handle, UserData());
}

void TOVReadWriteTransactionInterface::SetReadOnlyObtained(bool readOnly) {
  if (m_readOnlyState == 0 && readOnly == m_requestedReadOnly) return;
  const int32_t state = readOnly ? 1 : 2;
  if (state == m_readOnlyState) return;
  m_readOnlyState = state;
  OleVariant params = readOnly;
  SendEvent(COVProxyEventReadOnlyChanged, params);
}

void TOVReadWriteTransactionInterface::ReleaseHandle() {
  if (!Get_Persistent()) OARollback(m_handle);
  OAReleaseTransaction(m_handle);
}

void TOVReadWriteTransactionInterface::InternalRefresh() {
  SafeCall([&] {
    TImplementsShared::InternalRefresh();
    if (!m_committing) ClearErrors(true);
  });
}

// ---------------------------------------------------------------------------
// Commit

bool TOVReadWriteTransactionInterface::Commit(bool refreshAfter, bool withProgress) {
  return SafeCall([&] {
    RefreshErrors(true);
    if (!Get_OnlyWarnings()) {
      try {
        HandleBeforeCommitErrors();
      } catch (const EOleException&) {
      }
      return false;
    }
    try {
      const bool ready = DoBeforeCommit();
      bool success = ready;
      if (ready && Get_Connected()) {
        success = InternalCommit(withProgress) < COVCommitFailed;
        if (refreshAfter) Refresh();
      }
      DoAfterCommit(success);
      return success;
    } catch (...) {
      m_committing = false;  // a failed commit does not leave the transaction committing
      throw;
    }
  });
}

void TOVReadWriteTransactionInterface::HandleBeforeCommitErrors() {
  SafeCall([&] {
    ForEachChild<IOVReadWriteTransaction>([](const auto& child) { child->HandleBeforeCommitErrors(); });
  });
}

bool TOVReadWriteTransactionInterface::GetIsReadyToCommit() {
  return !AnyChild<IOVReadWriteTransaction>([](const auto& child) { return !child->DoBeforeCommit(); });
}

bool TOVReadWriteTransactionInterface::DoBeforeCommit() {
  return SafeCall([&] {
    m_committing = true;
    m_progressPercentage = 0;
    m_progressText.clear();
    bool ok = GetIsReadyToCommit();
    if (ok) {
      OleVariant params = true;
      SendEvent(COVProxyEventBeforeCommit, params);
      ok = params.ToBool();
    }
    return ok;
  });
}

void TOVReadWriteTransactionInterface::DoAfterCommit(bool success) {
  SafeCall([&] {
    ForEachChild<IOVReadWriteTransaction>([&](const auto& child) { child->DoAfterCommit(success); });
    SendEvent(COVProxyEventAfterCommit);
    m_committing = false;
  });
}

int32_t TOVReadWriteTransactionInterface::InternalCommit(bool withProgress) {
  return SafeCall([&] {
    if (!Get_Connected()) return int32_t(COVCommitDone);
    int32_t worst = COVCommitDone;
    ForEachChild<IOVReadWriteTransaction>(
        [&](const auto& child) { worst = std::max(worst, child->InternalCommit(withProgress)); });
    if (worst < COVCommitFailed) {
      DisconnectDependents();
      int32_t result = 0;
      if (!Get_ReadOnly() && Get_CanCommit()) {
        TOVCommitProgressReceptionManager& progress = GetCommitProgressReceptionManager();
        if (withProgress) progress.Subscribe(Get_UniqueID());
        result = OACommit(m_handle, m_restartOnErrors ? ovapicfWithRestart : ovapicfNormal, 0,
                          withProgress ? OVAPICommitProgressCallback : nullptr, withProgress ? 1 : 0);
        // The progress messages posted meanwhile arrive before the subscription ends.
        QCoreApplication::processEvents();
        if (withProgress) progress.Unsubscribe(Get_UniqueID());
      } else {
        OARollback(m_handle);
      }
      if (result != 0) {
        bool changed = RefreshErrors(false);
        if (result == OA_COMMIT_CONFLICT) {
          worst = COVCommitConflict;
          if (Get_ErrorCount() == 0) {
            AddError(COVMsgChangesMadeOutside, 1, OleVariant::Null(), false);
            changed = true;
          }
          if (HasChildTransactions()) {
            AddError(COVMsgModificationsUndone, 0, OleVariant::Null(), false);
            changed = true;
            worst = COVCommitFailed;
          }
        } else {
          worst = Get_OnlyWarnings() ? COVCommitWithWarnings : COVCommitFailed;
        }
        if (changed) NotifyErrorCountChange();
      }
      if (worst < COVCommitConflict) {
        Disconnect();
        if (const ComPtr<IOVReadWriteTransaction> parent = ParentReadWrite(); parent && worst < COVCommitFailed)
          parent->NotifyDataChange(this, false);
      }
    }
    if (worst == COVCommitConflict) SetQuietRefresh();
    m_progressPercentage = 100;
    m_progressText.clear();
    return worst;
  });
}

// ---------------------------------------------------------------------------
// Rollback

bool TOVReadWriteTransactionInterface::Rollback(bool refreshAfter) {
  return SafeCall([&] {
    const bool done = DoBeforeRollback();
    if (done) {
      const bool wasConnected = Get_Connected();
      InternalRollback();
      if (refreshAfter && wasConnected) Refresh();
    }
    DoAfterRollback();
    return done;
  });
}

bool TOVReadWriteTransactionInterface::DoBeforeRollback() {
  return SafeCall([&] {
    bool ok = !AnyChild<IOVReadWriteTransaction>([](const auto& child) { return !child->DoBeforeRollback(); });
    if (ok) {
      OleVariant params = true;
      SendEvent(COVProxyEventBeforeRollback, params);
      ok = params.ToBool();
    }
    return ok;
  });
}

void TOVReadWriteTransactionInterface::InternalRollback() {
  Disconnect();
  ClearErrors(true);
}

void TOVReadWriteTransactionInterface::DoAfterRollback() {
  SafeCall([&] {
    ForEachChild<IOVReadWriteTransaction>([](const auto& child) { child->DoAfterRollback(); });
    SendEvent(COVProxyEventAfterRollback);
  });
}

// ---------------------------------------------------------------------------
// Errors

int32_t TOVReadWriteTransactionInterface::Get_ErrorCount() {
  return SafeCall([&] {
    int32_t count = int32_t(m_errors.size());
    ForEachChild<IOVReadWriteTransaction>([&](const auto& child) { count += child->Get_ErrorCount(); });
    return count;
  });
}

ComPtr<IOVDBError> TOVReadWriteTransactionInterface::Get_Errors(int32_t index) {
  return SafeCall([&]() -> ComPtr<IOVDBError> {
    if (index < 0) return nullptr;
    ComPtr<IOVDBError> found;
    const bool inChild = AnyChild<IOVReadWriteTransaction>([&](const auto& child) {
      const int32_t count = child->Get_ErrorCount();
      if (index < count) {
        found = child->Get_Errors(index);
        return true;
      }
      index -= count;
      return false;
    });
    if (inChild) return found;
    return index < int32_t(m_errors.size()) ? m_errors[size_t(index)] : nullptr;
  });
}

bool TOVReadWriteTransactionInterface::Get_OnlyWarnings() {
  return SafeCall([&] {
    const int32_t count = Get_ErrorCount();
    for (int32_t i = 0; i < count; ++i)
      if (const ComPtr<IOVDBError> error = Get_Errors(i); error && error->Get_Severity() > 0) return false;
    return true;
  });
}

bool TOVReadWriteTransactionInterface::AddNewErrors(bool notify) {
  return SafeCall([&] {
    bool added = false;
    ForEachChild<IOVReadWriteTransaction>([&](const auto& child) { added = child->AddNewErrors(notify) || added; });
    int32_t count = 0;
    if (Get_Connected()) {
      const OAError* errors = OAGetLastErrors(m_handle, &count);
      if (!errors) count = 0;
      const ComPtr<IOVSession> session = Get_Session();
      for (int32_t i = 0; i < count; ++i) m_errors.emplace_back(new TOVServerDBError(session.get(), &errors[i]));
    }
    if (count > 0 && notify) NotifyErrorCountChange();
    return added || count > 0;
  });
}

ComPtr<IOVDBError> TOVReadWriteTransactionInterface::AddError(int32_t code, int32_t severity, const OleVariant& args,
                                                              bool notify) {
  return SafeCall([&] {
    ComPtr<IOVDBError> error(new TOVLocalDBError(code, severity, args));
    m_errors.push_back(error);
    if (notify) NotifyErrorCountChange();
    return error;
  });
}

bool TOVReadWriteTransactionInterface::ClearErrors(bool notify) {
  return SafeCall([&] {
    bool cleared = false;
    ForEachChild<IOVReadWriteTransaction>([&](const auto& child) { cleared = child->ClearErrors(notify) || cleared; });
    const bool hadOwn = !m_errors.empty();
    m_errors.clear();
    if (hadOwn && notify) NotifyErrorCountChange();
    return cleared || hadOwn;
  });
}

bool TOVReadWriteTransactionInterface::RefreshErrors(bool notify) {
  return SafeCall([&] {
    const int32_t before = Get_ErrorCount();
    ClearErrors(false);
    AddNewErrors(false);
    const bool changed = Get_ErrorCount() != before;
    if (changed && notify) NotifyErrorCountChange();
    return changed;
  });
}

void TOVReadWriteTransactionInterface::NotifyErrorCountChange() {
  SafeCall([&] {
    SendEvent(COVProxyEventErrorCountChanged);
    if (const ComPtr<IOVReadWriteTransaction> parent = ParentReadWrite(); parent && !parent->Get_Persistent())
      parent->NotifyErrorCountChange();
  });
}

// ---------------------------------------------------------------------------
// Data changes

void TOVReadWriteTransactionInterface::NotifyDataChange(IOVProxy* sender, bool clearErrors) {
  SafeCall([&] {
    if (!m_committing) {
      if (clearErrors) ClearErrors(true);
      const ComPtr<IOVTransaction> senderTransaction = ComPtr<IOVProxy>(sender).Query<IOVTransaction>();
      const int32_t cluster = senderTransaction ? senderTransaction->Get_ClusterID() : COVNullTransactionClusterID;
      ForEachChild<IOVTransaction>([&](const ComPtr<IOVTransaction>& child) {
        if (SameProxy(child.get(), sender)) return;
        if (cluster != COVNullTransactionClusterID && child->Get_ClusterID() == cluster) return;
        child->NotifyUpdatesAvailable();
      });
    }
    SendEvent(COVProxyEventDataChanged);
  });
}

void TOVReadWriteTransactionInterface::CreateNNLink(const QString& linkName, int32_t id1, int32_t id2) {
  SafeCall([&] {
    if (Get_ReadOnly() || !CheckConnected()) return;
    if (OACreateNewLink(m_handle, id1, TOVAPIString(linkName).Get(), id2) == 0) NotifyDataChange(nullptr, true);
  });
}

void TOVReadWriteTransactionInterface::DestroyNNLink(const QString& linkName, int32_t id1, int32_t id2) {
  SafeCall([&] {
    if (Get_ReadOnly() || !CheckConnected()) return;
    if (OADestroyLink(m_handle, id1, TOVAPIString(linkName).Get(), id2) == 0) NotifyDataChange(nullptr, true);
  });
}

void TOVReadWriteTransactionInterface::DeleteAllRecords(int32_t classID) {
  SafeCall([&] {
    if (!CheckConnected() || Get_ReadOnly() || classID == COVAPIInvalidClassID) return;
    const ComPtr<IOVSession> session = Get_Session();
    const QString className = session ? session->GetClassName(classID) : QString();
    if (className.isEmpty()) return;
    int32_t count = 0;
    if (OADestroyAll(m_handle, TOVAPIString(className).Get(), COVAPINullHandle, &count) == 0)
      NotifyDataChange(nullptr, true);
  });
}

// ---------------------------------------------------------------------------
// Progress

void TOVReadWriteTransactionInterface::CommitProgressCallback(int32_t percentage, const QString& text, bool finished) {
  m_progressPercentage = finished ? 100 : percentage;
  m_progressText = finished ? QString() : text;
  DoUpdateCommitProgress();
}

void TOVReadWriteTransactionInterface::DoUpdateCommitProgress() {
  SafeCall([&] {
    SendEvent(COVProxyEventCommitProgress);
    if (const ComPtr<IOVReadWriteTransaction> parent = ParentReadWrite()) parent->DoUpdateCommitProgress();
  });
}

int32_t TOVReadWriteTransactionInterface::Get_CommitProgressPercentage() {
  return SafeCall([&] {
    int32_t children = 0, sum = 0;
    ForEachChild<IOVBaseTransaction>([&](const ComPtr<IOVBaseTransaction>& child) {
      ++children;
      if (const ComPtr<IOVReadWriteTransaction> readWrite = child.Query<IOVReadWriteTransaction>())
        sum += readWrite->Get_CommitProgressPercentage();
    });
    if (children == 0) return m_progressPercentage;
    return (sum * 90 / children + m_progressPercentage * 10) / 100;
  });
}

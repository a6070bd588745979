// Scenarios, two-phase scenarios and the applet transactions with their cursors and services.

#include "data/OVDataSet_CO_Session.h"
#include "foundation/OVCodeSite_UNT.h"

namespace {

QString Hex8(uint32_t value) { return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

// ---------------------------------------------------------------------------
// TOVScenarioInterface

void TOVScenarioInterface::InternalRollback() {
  // A scenario lives on the server without its proxy's handle: take it to roll it back.
  const ComPtr<IOVSession> session = Get_Session();
  // Without a handle the inherited rollback would have nothing to act on. The session is asked by
  // name first, so a scenario the server does not know is not connected for.
  if (!Get_Connected() && session && session->TransactionExists(Get_Name())) Connect();
  m_persistent = false;  // so that giving the handle back rolls the scenario back
  // The flag is put back on both ways out. If it stayed false after an exception, a later ordinary
  // release of the handle would roll the scenario back too.
  try {
    TImplementsShared::InternalRollback();
  } catch (...) {
    m_persistent = true;
    throw;
  }
  m_persistent = true;
}

void TOVScenarioInterface::Set_Description(const QString& value) {
  SafeCall([&] {
    if (value == m_description) return;
    m_description = value;
    // The text is stored before the connection is tested, so it is kept in the proxy even when no
    // handle can be had.
    if (CheckConnected()) OASetDescription(m_handle, TOVAPIString(value).Get());
  });
}

// The visibility takes effect through the creation flags, so a change is accepted only while the
// proxy is not connected; afterwards the call is ignored without an error.
void TOVScenarioInterface::Set_Visibility(int32_t value) {
  if (value != m_visibility && !Get_Connected()) m_visibility = value;
}

// Only adds bits to what the caller passed in. A visibility other than these two adds none, so the
// flags come back as they were.
void TOVScenarioInterface::SetCreationFlags(int32_t& flags) {
  if (m_visibility == ovapivsExport) flags |= OA_TRN_VISIBILITY_EXPORT;
  if (m_visibility == ovapivsBoth) flags |= OA_TRN_VISIBILITY_BOTH;
}

// ---------------------------------------------------------------------------
// TOVCRMScenarioInterface

void TOVCRMScenarioInterface::SetCreationFlags(int32_t& flags) {
  CSEnterMethod(ClassName() + QStringLiteral(".SetCreationFlags"));
  TImplementsShared::SetCreationFlags(flags);
  flags = OA_TRN_TWO_PHASE;
  CSSendString(QStringLiteral("Scenario creation flag"), QStringLiteral("$") + Hex8(uint32_t(flags)));
  CSExitMethod(ClassName() + QStringLiteral(".SetCreationFlags"));
}

// Answers true only when the library returns 0; a scenario that cannot be connected gives false
// without a commit call. The handle is kept in either case, because SecondPhaseCommit works on the
// same one.
bool TOVCRMScenarioInterface::FirstPhaseCommit() {
  return SafeCall([&] {
    CSEnterMethod(ClassName() + QStringLiteral(".FirstPhaseCommit"));
    bool ok = false;
    if (CheckConnected()) {
      const int32_t result = OACommit(m_handle, ovapicfFirstPhase, 0, nullptr, 0);
      CSSendString(QStringLiteral("API Commit Result"), Hex8(uint32_t(result)));
      ok = result == 0;
    }
    CSSendBoolean(QStringLiteral("Result"), ok);
    CSExitMethod(ClassName() + QStringLiteral(".FirstPhaseCommit"));
    return ok;
  });
}

bool TOVCRMScenarioInterface::SecondPhaseCommit() {
  return SafeCall([&] {
    CSEnterMethod(ClassName() + QStringLiteral(".SecondPhaseCommit"));
    bool ok = false;
    if (CheckConnected()) {
      const int32_t result = OACommit(m_handle, ovapicfSecondPhase, 0, nullptr, 0);
      CSSendString(QStringLiteral("API Commit Result"), Hex8(uint32_t(result)));
      ok = result == 0;
      // The transaction is released whatever the commit returned, and the handle is then set to
      // null so that the proxy does not go on using a released one. After this step a second
      // attempt on the same handle is not possible, unlike after the first phase.
      OAReleaseTransaction(m_handle);
      Set_Handle(COVAPINullHandle);
    }
    CSSendBoolean(QStringLiteral("Result"), ok);
    CSExitMethod(ClassName() + QStringLiteral(".SecondPhaseCommit"));
    return ok;
  });
}

// ---------------------------------------------------------------------------
// TOVTransactionInterface

TOVTransactionInterface::TOVTransactionInterface() : m_cursors(new TOVProxyList), m_dbServices(new TOVProxyList) {}

// A transaction without a name gets a fresh GUID the first time it is asked. The name is stored
// through Set_Name, so later calls return the same text, and if no GUID can be made "#" stands in,
// so that the result is not empty.
QString TOVTransactionInterface::Get_Name() {
  return SafeCall([&] {
    QString name = TImplementsShared::Get_Name();
    if (!name.isEmpty()) return name;
    try {
      name = GUIDToString(CreateGUID());
    } catch (...) {
      name = QStringLiteral("#");
    }
    Set_Name(name);
    return name;
  });
}

void TOVTransactionInterface::Set_CanCommit(bool value) {
  SafeCall([&] {
    if (value == m_canCommit) return;
    // The disconnect runs while the flag still has its old value, so the open handle is given up
    // under the mode it was used with. Setting the same value again returns earlier and keeps the
    // connection.
    Disconnect();
    m_canCommit = value;
  });
}

// The question climbs the chain of parent transactions; the outermost one asks its session. With
// neither a parent nor a session the answer is true.
bool TOVTransactionInterface::Get_InActualPlan() {
  return SafeCall([&] {
    if (const ComPtr<IOVBaseTransaction> parent = Get_ParentTransaction()) return parent->Get_InActualPlan();
    const ComPtr<IOVSession> session = Get_Session();
    return !session || session->Get_InActualPlan();
  });
}

// False covers both a refusal here, for a transaction that is read-only or cannot connect, and any
// library result other than 0.
bool TOVTransactionInterface::LockDatabase(int32_t n) {
  return SafeCall([&] {
    if (!CheckConnected() || Get_ReadOnly()) return false;
    return OALockDatabase(m_handle, COVAPINullHandle, n) == 0;
  });
}

bool TOVTransactionInterface::LockClass(int32_t classID, int32_t n) {
  return SafeCall([&] {
    if (!CheckConnected() || Get_ReadOnly() || classID == COVAPIInvalidClassID) return false;
    const ComPtr<IOVSession> session = Get_Session();
    // The library locks by table name, so the id is resolved through the session first. An id
    // without a name, or a missing session, ends in false before any lock is asked for.
    const QString className = session ? session->GetClassName(classID) : QString();
    if (className.isEmpty()) return false;
    return OALockTable(m_handle, COVAPINullHandle, n, TOVAPIString(className).Get()) == 0;
  });
}

void TOVTransactionInterface::NotifyUpdatesAvailable() {
  SafeCall([&] {
    // A transaction that can commit skips the notice while it is disconnected or holds local
    // changes: with m_canCommit and m_localChanges both true, neither the refresh nor the event
    // happens. One that cannot commit passes this test in any state.
    if (m_canCommit && (!Get_Connected() || m_localChanges)) return;
    if (m_autoUpdate) Refresh();
    SendEvent(COVProxyEventUpdatesAvailable);
  });
}

void TOVTransactionInterface::NotifyDataChange(IOVProxy* sender, bool clearErrors) {
  SafeCall([&] {
    TImplementsShared::NotifyDataChange(sender, clearErrors);
    // This mark makes NotifyUpdatesAvailable hold back until ReleaseHandle clears it. It is set
    // only after the inherited handling, and not at all for a transaction that cannot commit.
    if (m_canCommit) m_localChanges = true;
  });
}

void TOVTransactionInterface::ReleaseHandle() {
  TImplementsShared::ReleaseHandle();
  m_localChanges = false;
}

bool TOVTransactionInterface::Get_HasDependents() {
  return SafeCall([&] {
    // The lists are tested for null because ReleaseDependents drops them and this may still be
    // asked afterwards.
    return (m_cursors && m_cursors->Get_Count() > 0) || (m_dbServices && m_dbServices->Get_Count() > 0) ||
           TImplementsShared::Get_HasDependents();
  });
}

void TOVTransactionInterface::DisconnectDependents() {
  TImplementsShared::DisconnectDependents();
  if (m_cursors) m_cursors->Disconnect();
  if (m_dbServices) m_dbServices->Disconnect();
}

void TOVTransactionInterface::ReleaseDependents() {
  TImplementsShared::ReleaseDependents();
  m_cursors.Reset();
  m_dbServices.Reset();
}

// Cursors and services follow the transaction, each after its own step.

void TOVTransactionInterface::DoBeforeRefresh() {
  SafeCall([&] {
    TImplementsShared::DoBeforeRefresh();
    ForEachProxyOf<IOVDBService>(m_dbServices, [](const auto& service) { service->DoBeforeRefresh(); });
  });
}

void TOVTransactionInterface::InternalRefresh() {
  SafeCall([&] {
    TImplementsShared::InternalRefresh();
    ForEachProxyOf<IOVDBService>(m_dbServices, [](const auto& service) { service->InternalRefresh(); });
    // Cursors have no separate phases here: each does its whole refresh in this middle step, after
    // the transaction and the services have done theirs.
    ForEachProxyOf<IOVCursor>(m_cursors, [](const auto& cursor) { cursor->Refresh(); });
  });
}

void TOVTransactionInterface::DoAfterRefresh() {
  SafeCall([&] {
    TImplementsShared::DoAfterRefresh();
    ForEachProxyOf<IOVDBService>(m_dbServices, [](const auto& service) { service->DoAfterRefresh(); });
  });
}

void TOVTransactionInterface::RemapID(int32_t oldID, int32_t newID) {
  SafeCall([&] {
    TImplementsShared::RemapID(oldID, newID);
    ForEachProxyOf<IOVCursor>(m_cursors, [&](const auto& cursor) { cursor->RemapID(oldID, newID); });
  });
}

void TOVTransactionInterface::HandleBeforeCommitErrors() {
  SafeCall([&] {
    TImplementsShared::HandleBeforeCommitErrors();
    // The cursors are read again only after the inherited step has dealt with the errors, so they
    // show the state it leaves behind.
    ForEachProxyOf<IOVCursor>(m_cursors, [](const auto& cursor) { cursor->Refresh(); });
  });
}

// The cursors are asked only when the inherited check agrees, and a single cursor whose
// DoBeforeCommit answers false is enough to refuse the commit. DoBeforeCommit is called as part of
// this check, so asking is not free of effects.
bool TOVTransactionInterface::GetIsReadyToCommit() {
  return TImplementsShared::GetIsReadyToCommit() &&
         !AnyProxyOf<IOVCursor>(m_cursors, [](const auto& cursor) { return !cursor->DoBeforeCommit(); });
}

// Called for a failed commit as well; each cursor gets the outcome and has to tell the two apart
// itself.
void TOVTransactionInterface::DoAfterCommit(bool success) {
  SafeCall([&] {
    TImplementsShared::DoAfterCommit(success);
    ForEachProxyOf<IOVCursor>(m_cursors, [&](const auto& cursor) { cursor->DoAfterCommit(success); });
  });
}

// The transaction tree's base and the root transaction proxies.

#include "data/OVDataSet_CO_Session.h"

// The child list is created here and lives until ReleaseDependents drops it, which is why
// DisconnectDependents tests the pointer first.
TOVBaseTransactionInterface::TOVBaseTransactionInterface() : m_transactions(new TOVProxyList) {}

void TOVBaseTransactionInterface::ReleaseHandle() { OAReleaseTransaction(m_handle); }

void TOVBaseTransactionInterface::DisconnectDependents() {
  if (m_transactions) m_transactions->Disconnect();
}

void TOVBaseTransactionInterface::ReleaseDependents() { m_transactions.Reset(); }

bool TOVBaseTransactionInterface::Get_HasDependents() {
  return SafeCall([&] { return HasChildTransactions() || TImplementsShared::Get_HasDependents(); });
}

// Climbs parent by parent until one reports no parent; a transaction without a parent returns
// itself, not null.
ComPtr<IOVBaseTransaction> TOVBaseTransactionInterface::Get_TopMostParentTransaction() {
  return SafeCall([&] {
    ComPtr<IOVBaseTransaction> topMost(this);
    while (ComPtr<IOVBaseTransaction> parent = topMost->Get_ParentTransaction()) topMost = parent;
    return topMost;
  });
}

// Depth-first search that tests this transaction's own name before its children's. The result is
// null when nothing in the subtree matches.
ComPtr<IOVBaseTransaction> TOVBaseTransactionInterface::FindTransaction(const QString& name) {
  return SafeCall([&]() -> ComPtr<IOVBaseTransaction> {
    if (Get_Name() == name) return this;
    ComPtr<IOVBaseTransaction> found;
    AnyChild<IOVBaseTransaction>([&](const ComPtr<IOVBaseTransaction>& child) {
      found = child->FindTransaction(name);
      return bool(found);
    });
    return found;
  });
}

// Nothing is remapped at this level; the call only passes the pair of ids down to the children.
void TOVBaseTransactionInterface::RemapID(int32_t oldID, int32_t newID) {
  SafeCall([&] { ForEachChild<IOVBaseTransaction>([&](const auto& child) { child->RemapID(oldID, newID); }); });
}

int32_t TOVBaseTransactionInterface::GetClassID(int32_t recordID) {
  return SafeCall([&] {
    int32_t classID = COVAPIInvalidClassID;
    if (recordID == COVAPIInvalidRecordID || !CheckConnected()) return classID;
    const OAHandle object = OAGetObject(m_handle, recordID);
    if (object == COVAPINullHandle) return classID;
    // The object handle must be given back on both paths, so an exception from the name conversion
    // or the session lookup releases it before travelling on to SafeCall. The returns above hold
    // no object yet.
    try {
      const QString className = ConvertAPIStringToWideString(OAGetObjectTable(object));
      const ComPtr<IOVSession> session = Get_Session();
      if (!className.isEmpty() && session) classID = session->GetClassID(className);
    } catch (...) {
      OAReleaseObject(object);
      throw;
    }
    OAReleaseObject(object);
    return classID;
  });
}

// An unknown record, a missing object or an absent session gives false, because GetClassID reports
// the first two as COVAPIInvalidClassID.
bool TOVBaseTransactionInterface::IsA(int32_t classID, int32_t recordID) {
  return SafeCall([&] {
    const int32_t recordClass = GetClassID(recordID);
    const ComPtr<IOVSession> session = Get_Session();
    return recordClass != COVAPIInvalidClassID && session && session->IsSubClassOf(classID, recordClass);
  });
}

// Each phase covers the whole subtree before the next one starts. Only the transaction that
// Refresh is called on reconnects here; its children just take part in the three phases.
void TOVBaseTransactionInterface::Refresh() {
  SafeCall([&] {
    DoBeforeRefresh();
    if (!m_quietRefresh) Reconnect();
    InternalRefresh();
    DoAfterRefresh();
  });
}

void TOVBaseTransactionInterface::DoBeforeRefresh() {
  SafeCall([&] {
    // Children go first, so with A the parent of B, B's event is sent before A's, both here and in
    // DoAfterRefresh.
    ForEachChild<IOVBaseTransaction>([](const auto& child) { child->DoBeforeRefresh(); });
    if (!m_quietRefresh) SendEvent(COVProxyEventBeforeRefresh);
  });
}

void TOVBaseTransactionInterface::InternalRefresh() {
  SafeCall([&] { ForEachChild<IOVBaseTransaction>([](const auto& child) { child->InternalRefresh(); }); });
}

void TOVBaseTransactionInterface::DoAfterRefresh() {
  SafeCall([&] {
    ForEachChild<IOVBaseTransaction>([](const auto& child) { child->DoAfterRefresh(); });
    // The quiet flag lasts for one refresh. It is cleared only in this last phase because Refresh
    // and DoBeforeRefresh read it earlier to skip the reconnect and the event.
    if (m_quietRefresh)
      m_quietRefresh = false;
    else
      SendEvent(COVProxyEventAfterRefresh);
  });
}

// ---------------------------------------------------------------------------
// Roots

bool TOVBaseRootTransactionInterface::Get_InActualPlan() {
  return SafeCall([&] {
    const ComPtr<IOVSession> session = Get_Session();
    // Without a session the answer is true.
    return !session || session->Get_InActualPlan();
  });
}

// The session is remembered by id, not by reference, so this proxy does not keep it alive. Id 0
// stands for no session.
TOVActualRootTransactionInterface::TOVActualRootTransactionInterface(IOVSession* session)
    : m_sessionID(session ? session->Get_UniqueID() : 0) {}

ComPtr<IOVSession> TOVActualRootTransactionInterface::Get_Session() {
  TOVProxyInterface* session = FindProxy(m_sessionID);
  return session ? ComPtr<IOVProxy>(session).Query<IOVSession>() : nullptr;
}

void TOVActualRootTransactionInterface::Set_Session(IOVSession* session) {
  m_sessionID = session ? session->Get_UniqueID() : 0;
}

ComPtr<IOVProxy> TOVActualRootTransactionInterface::Get_Parent() { return Get_Session(); }

void TOVActualRootTransactionInterface::Set_Parent(IOVProxy* parent) {
  SafeCall([&] { Set_Session(ComPtr<IOVProxy>(parent).Query<IOVSession>().get()); });
}

bool TOVActualRootTransactionInterface::Get_HandleCanBeReleased() {
  // No reference is taken: the session may be on its way out.
  TOVProxyInterface* session = FindProxy(m_sessionID);
  return TOVBaseRootTransactionInterface::Get_HandleCanBeReleased() &&
         (!session || session->Get_HandleCanBeReleased());
}

// When the session is absent or cannot connect, m_handle is left as it was.
void TOVActualRootTransactionInterface::AssignHandle() {
  const ComPtr<IOVSession> session = Get_Session();
  if (!session || !session->CheckConnected()) return;
  m_handle = OAGetRootTrn(session->Get_Handle());
  if (m_handle != COVAPINullHandle) OATransactionSetUserData(m_handle, UserData());
}

QString TOVActualRootTransactionInterface::Get_Name() {
  return SafeCall([&] {
    // An unconnected root has an empty name, so FindTransaction cannot match it by a non-empty
    // one.
    if (!CheckConnected()) return QString();
    return ConvertAPIStringToWideString(OAGetTransactionName(m_handle));
  });
}

void TOVRootTransactionInterface::Set_Session(IOVSession* session) {
  SafeCall([&] { SetTypedParent(session, &IOVSession::Get_RootTransactionClones); });
}

// The session's own root transaction counts as the parent, so Get_TopMostParentTransaction climbs
// past this proxy to that root.
ComPtr<IOVBaseTransaction> TOVRootTransactionInterface::Get_ParentTransaction() {
  return SafeCall([&]() -> ComPtr<IOVBaseTransaction> {
    const ComPtr<IOVSession> session = Get_Session();
    return session ? session->Get_RootTransaction() : nullptr;
  });
}

void TOVRootTransactionInterface::AssignHandle() {
  const ComPtr<IOVSession> session = Get_Session();
  const ComPtr<IOVBaseTransaction> root = session ? session->Get_RootTransaction() : nullptr;
  // The handle is the root's own, so both proxies work on the same server transaction. Unlike the
  // actual root's version, this one sets no user data on it, which leaves the root's in place.
  if (root && root->CheckConnected()) m_handle = root->Get_Handle();
}

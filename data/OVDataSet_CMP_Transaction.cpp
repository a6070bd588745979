#include "data/OVDataSet_CMP_Transaction.h"

#include <map>

namespace {

const bool kTransactionsPublished = [] {
  PublishStoredProperties<TOVReadWriteTransaction>({{QStringLiteral("RestartOnErrors"), true},
                                                    {QStringLiteral("ReportProgress"), false}});
  PublishStoredProperties<TOVScenario>({{QStringLiteral("Visibility"), int(ovapivsNone)}});
  PublishStoredProperties<TOVTransaction>({{QStringLiteral("ReadOnly"), false},
                                           {QStringLiteral("CanCommit"), true},
                                           {QStringLiteral("AutoUpdate"), true}});
  return true;
}();

// The cluster ids of the owners that hold applet transactions: a new id
// for each owner, kept while the owner holds one (GUI thread).
struct TCluster {
  int32_t id;
  int users;
};
std::map<const TComponent*, TCluster>& Clusters() {
  static std::map<const TComponent*, TCluster> clusters;
  return clusters;
}

int32_t JoinCluster(const TComponent* owner) {
  static int32_t lastID = COVNullTransactionClusterID;
  auto [entry, made] = Clusters().try_emplace(owner, TCluster{0, 0});
  if (made) entry->second.id = ++lastID;
  ++entry->second.users;
  return entry->second.id;
}

void LeaveCluster(const TComponent* owner) {
  const auto entry = Clusters().find(owner);
  if (entry != Clusters().end() && --entry->second.users == 0) Clusters().erase(entry);
}

}  // namespace

// ---- TOVBaseTransaction

TOVBaseTransaction::TOVBaseTransaction(TComponent* owner, IOVBaseTransaction* proxy) : TOVProxy(owner, proxy) {}

ComPtr<IOVBaseTransaction> TOVBaseTransaction::CompletedProxy() {
  const ComPtr<IOVBaseTransaction> transaction = Required<IOVBaseTransaction>();
  if (CompletesDefaults(*this)) ApplyTransactionDefaults(transaction.get());
  return transaction;
}

ComPtr<IOVSession> TOVBaseTransaction::GetSession() { return CompletedProxy()->Get_Session(); }

ComPtr<IOVBaseTransaction> TOVBaseTransaction::GetParentTransaction() {
  return CompletedProxy()->Get_ParentTransaction();
}

void TOVBaseTransaction::ProxyEvent(int32_t code, OleVariant& data) {
  TOVProxy::ProxyEvent(code, data);
  if (code == COVProxyEventBeforeRefresh && OnBeforeRefresh) OnBeforeRefresh(this);
  if (code == COVProxyEventAfterRefresh && OnAfterRefresh) OnAfterRefresh(this);
}

// ---- TOVRootTransaction

TOVRootTransaction::TOVRootTransaction(TComponent* owner) : TOVBaseTransaction(owner, new TOVRootTransactionInterface) {}

void TOVRootTransaction::SetSession_(TOVSession* session) {
  SetReference(m_session, session, [this](TOVSession* value) { SetSession(value ? value->GetSession().get() : nullptr); });
}

void TOVRootTransaction::Notification(TComponent* component, TOperation operation) {
  TOVBaseTransaction::Notification(component, operation);
  if (operation == opRemove && component == m_session) SetSession_(nullptr);
}

// ---- TOVReadWriteTransaction

TOVReadWriteTransaction::TOVReadWriteTransaction(TComponent* owner, IOVReadWriteTransaction* proxy)
    : TOVBaseTransaction(owner, proxy) {}

void TOVReadWriteTransaction::SetParentTransaction_(TOVBaseTransaction* parent) {
  SetReference(m_parentTransaction, parent, [this](TOVBaseTransaction* value) {
    SetParentTransaction(value ? value->GetBaseTransaction().get() : nullptr);
  });
}

bool TOVReadWriteTransaction::IsLinkedTo(TOVBaseTransaction* transaction) {
  return transaction && RW()->IsLinkedTo(transaction->GetBaseTransaction().get());
}

void TOVReadWriteTransaction::ProxyEvent(int32_t code, OleVariant& data) {
  TOVBaseTransaction::ProxyEvent(code, data);
  const auto notify = [this](const TOVRWTransactionNotifyEvent& handler) {
    if (handler) handler(this);
  };
  switch (code) {
    case COVProxyEventDataChanged: notify(OnDataChange); break;
    case COVProxyEventErrorCountChanged: notify(OnErrorCountChange); break;
    case COVProxyEventBeforeCommit: data = OnBeforeCommit ? OnBeforeCommit(this) : true; break;
    case COVProxyEventAfterCommit: notify(OnAfterCommit); break;
    case COVProxyEventBeforeRollback: data = OnBeforeRollback ? OnBeforeRollback(this) : true; break;
    case COVProxyEventAfterRollback: notify(OnAfterRollback); break;
    case COVProxyEventReadOnlyChanged:
      if (OnReadOnlyChanged) OnReadOnlyChanged(this, data.ToBool());
      break;
    case COVProxyEventCommitProgress: notify(OnUpdateCommitProgress); break;
    default: break;
  }
}

void TOVReadWriteTransaction::Notification(TComponent* component, TOperation operation) {
  TOVBaseTransaction::Notification(component, operation);
  if (operation == opRemove && component == m_parentTransaction) SetParentTransaction_(nullptr);
}

// ---- TOVScenario

TOVScenario::TOVScenario(TComponent* owner) : TOVReadWriteTransaction(owner, new TOVScenarioInterface) {
  SetVisibility(ovapivsNone);
}

// ---- TOVTransaction

TOVTransaction::TOVTransaction(TComponent* owner)
    : TOVReadWriteTransaction(owner, new TOVTransactionInterface), m_clusterOwner(owner) {
  if (m_clusterOwner) SetClusterID(JoinCluster(m_clusterOwner));
}

TOVTransaction::~TOVTransaction() {
  if (m_clusterOwner) LeaveCluster(m_clusterOwner);
}

void TOVTransaction::ProxyEvent(int32_t code, OleVariant& data) {
  TOVReadWriteTransaction::ProxyEvent(code, data);
  if (code == COVProxyEventUpdatesAvailable && OnUpdatesAvailable) OnUpdatesAvailable(this);
}

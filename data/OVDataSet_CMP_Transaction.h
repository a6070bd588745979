#pragma once
// The transaction components: a session's root, read-write transactions
// (committed into their parent or rolled back), scenarios (read-write
// transactions kept on the server by name) and the applet transaction that
// table datasets and server services work in. Each passes its calls to its
// transaction proxy and turns the proxy's transaction events into its own.
//
// Applet transactions of one owner form a cluster: a change in one of them
// tells the transactions outside the cluster that updates are available.

#include "data/OVDataSet_CMP_Proxy.h"

class TOVBaseTransaction;
class TOVReadWriteTransaction;
class TOVTransaction;

using TOVBaseTransactionNotifyEvent = std::function<void(TOVBaseTransaction* sender)>;
using TOVRWTransactionNotifyEvent = std::function<void(TOVReadWriteTransaction* sender)>;
using TOVRWTransactionRequestEvent = std::function<bool(TOVReadWriteTransaction* sender)>;
using TOVRWTransactionReadOnlyChangedEvent = std::function<void(TOVReadWriteTransaction* sender, bool readOnly)>;
using TOVTransactionNotifyEvent = std::function<void(TOVTransaction* sender)>;

class OVOSORVANE20_EXPORT TOVBaseTransaction : public TOVProxy {
  OV_CLASS(TOVBaseTransaction, TOVProxy)
  Q_GADGET
 public:
  TOVBaseTransaction(TComponent* owner, IOVBaseTransaction* proxy);

  ComPtr<IOVBaseTransaction> GetBaseTransaction() { return Typed<IOVBaseTransaction>(); }
  // Both getters complete the chain first in design mode.
  ComPtr<IOVSession> GetSession();
  void SetSession(IOVSession* session) { Required<IOVBaseTransaction>()->Set_Session(session); }
  ComPtr<IOVBaseTransaction> GetParentTransaction();
  void SetParentTransaction(IOVBaseTransaction* parent) {
    Required<IOVBaseTransaction>()->Set_ParentTransaction(parent);
  }
  bool GetReadOnly() { return Required<IOVBaseTransaction>()->Get_ReadOnly(); }
  void SetReadOnly(bool value) { Required<IOVBaseTransaction>()->Set_ReadOnly(value); }
  // Events 1 and 2 around it.
  void Refresh() { Required<IOVBaseTransaction>()->Refresh(); }
  bool IsA(int32_t classID, int32_t recordID) { return Required<IOVBaseTransaction>()->IsA(classID, recordID); }
  int32_t GetClassID(int32_t recordID) { return Required<IOVBaseTransaction>()->GetClassID(recordID); }
  bool GetInActualPlan() { return Required<IOVBaseTransaction>()->Get_InActualPlan(); }
  bool GetPersistent() { return Required<IOVBaseTransaction>()->Get_Persistent(); }

  TOVBaseTransactionNotifyEvent OnBeforeRefresh;
  TOVBaseTransactionNotifyEvent OnAfterRefresh;

 protected:
  void ProxyEvent(int32_t code, OleVariant& data) override;

 private:
  ComPtr<IOVBaseTransaction> CompletedProxy();
};

class OVOSORVANE20_EXPORT TOVRootTransaction : public TOVBaseTransaction {
  OV_CLASS(TOVRootTransaction, TOVBaseTransaction)
  Q_GADGET
  Q_PROPERTY(TOVSession* Session_ READ Session_ WRITE SetSession_)
 public:
  explicit TOVRootTransaction(TComponent* owner = nullptr);
  TOVSession* Session_() const { return m_session; }
  void SetSession_(TOVSession* session);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TOVSession* m_session = nullptr;
};

class OVOSORVANE20_EXPORT TOVReadWriteTransaction : public TOVBaseTransaction {
  OV_CLASS(TOVReadWriteTransaction, TOVBaseTransaction)
  Q_GADGET
  Q_PROPERTY(TOVBaseTransaction* ParentTransaction_ READ ParentTransaction_ WRITE SetParentTransaction_)
  Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
  Q_PROPERTY(bool RestartOnErrors READ RestartOnErrors WRITE SetRestartOnErrors)
  Q_PROPERTY(bool ReportProgress READ ReportProgress WRITE SetReportProgress)
 public:
  TOVReadWriteTransaction(TComponent* owner, IOVReadWriteTransaction* proxy);

  ComPtr<IOVReadWriteTransaction> GetReadWriteTransaction() { return Typed<IOVReadWriteTransaction>(); }
  TOVBaseTransaction* ParentTransaction_() const { return m_parentTransaction; }
  void SetParentTransaction_(TOVBaseTransaction* parent);
  // The other transaction is this one or lies below it; false for none.
  bool IsLinkedTo(TOVBaseTransaction* transaction);

  QString TransactionName() { return RW()->Get_Name(); }
  void SetTransactionName(const QString& value) { RW()->Set_Name(value); }
  bool Isolated() { return RW()->Get_Isolated(); }
  void SetIsolated(bool value) { RW()->Set_Isolated(value); }
  bool RestartOnErrors() { return RW()->Get_RestartOnErrors(); }
  void SetRestartOnErrors(bool value) { RW()->Set_RestartOnErrors(value); }
  bool CanCommit() { return RW()->Get_CanCommit(); }
  void SetCanCommit(bool value) { RW()->Set_CanCommit(value); }
  // Commit asks the proxy for progress (event 13).
  bool ReportProgress() const { return m_reportProgress; }
  void SetReportProgress(bool value) { m_reportProgress = value; }
  int32_t GetCommitProgressPercentage() { return RW()->Get_CommitProgressPercentage(); }
  QString GetCommitProgressText() { return RW()->Get_CommitProgressText(); }

  // True when rolled back (committed); refresh refreshes the transaction after.
  bool Rollback(bool refresh) { return RW()->Rollback(refresh); }
  bool Commit(bool refresh) { return RW()->Commit(refresh, m_reportProgress); }
  // The errors of the last commit.
  int32_t GetErrorCount() { return RW()->Get_ErrorCount(); }
  ComPtr<IOVDBError> GetError(int32_t index) { return RW()->Get_Errors(index); }
  void DeleteAllRecords(int32_t classID) { RW()->DeleteAllRecords(classID); }

  TOVRWTransactionNotifyEvent OnDataChange;
  TOVRWTransactionNotifyEvent OnErrorCountChange;
  TOVRWTransactionNotifyEvent OnAfterCommit;
  TOVRWTransactionNotifyEvent OnAfterRollback;
  // Answer false to stop the commit (rollback); without a handler it goes ahead.
  TOVRWTransactionRequestEvent OnBeforeCommit;
  TOVRWTransactionRequestEvent OnBeforeRollback;
  TOVRWTransactionReadOnlyChangedEvent OnReadOnlyChanged;
  // Reads GetCommitProgressPercentage and GetCommitProgressText.
  TOVRWTransactionNotifyEvent OnUpdateCommitProgress;

 protected:
  void ProxyEvent(int32_t code, OleVariant& data) override;
  void Notification(TComponent* component, TOperation operation) override;
  ComPtr<IOVReadWriteTransaction> RW() { return Required<IOVReadWriteTransaction>(); }

 private:
  TOVBaseTransaction* m_parentTransaction = nullptr;
  bool m_reportProgress = false;
};

class OVOSORVANE20_EXPORT TOVScenario : public TOVReadWriteTransaction {
  OV_CLASS(TOVScenario, TOVReadWriteTransaction)
  Q_GADGET
  Q_PROPERTY(QString TransactionName READ TransactionName WRITE SetTransactionName)
  Q_PROPERTY(QString Description READ Description WRITE SetDescription)
  Q_PROPERTY(int Visibility READ Visibility WRITE SetVisibility)
 public:
  // Visibility starts at ovapivsNone.
  explicit TOVScenario(TComponent* owner = nullptr);
  ComPtr<IOVScenario> GetScenario() { return Typed<IOVScenario>(); }
  QString Description() { return Required<IOVScenario>()->Get_Description(); }
  void SetDescription(const QString& value) { Required<IOVScenario>()->Set_Description(value); }
  int Visibility() { return Required<IOVScenario>()->Get_Visibility(); }
  void SetVisibility(int value) { Required<IOVScenario>()->Set_Visibility(value); }
};

class OVOSORVANE20_EXPORT TOVTransaction : public TOVReadWriteTransaction {
  OV_CLASS(TOVTransaction, TOVReadWriteTransaction)
  Q_GADGET
  Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
  Q_PROPERTY(bool CanCommit READ CanCommit WRITE SetCanCommit)
  Q_PROPERTY(bool AutoUpdate READ AutoUpdate WRITE SetAutoUpdate)
 public:
  // With an owner the cluster id is the owner's, shared by every
  // transaction of that owner; without one it stays 0.
  explicit TOVTransaction(TComponent* owner = nullptr);
  ~TOVTransaction() override;
  ComPtr<IOVTransaction> GetTransaction() { return Typed<IOVTransaction>(); }
  bool AutoUpdate() { return Required<IOVTransaction>()->Get_AutoUpdate(); }
  void SetAutoUpdate(bool value) { Required<IOVTransaction>()->Set_AutoUpdate(value); }
  int32_t ClusterID() { return Required<IOVTransaction>()->Get_ClusterID(); }
  void SetClusterID(int32_t value) { Required<IOVTransaction>()->Set_ClusterID(value); }

  TOVTransactionNotifyEvent OnUpdatesAvailable;

 protected:
  void ProxyEvent(int32_t code, OleVariant& data) override;

 private:
  TComponent* m_clusterOwner = nullptr;
};

#pragma once
// The session proxy (a logged-on user on a database: its server events, its
// signals and every question about the schema) and the transaction proxies
// below it: the session's root, further proxies of that root, read-write
// transactions, scenarios, two-phase scenarios and the applet transactions
// that hold cursors and server services; last the signal and server-service
// proxies.
//
// A transaction's parent is a transaction (the root's is its session); it is
// listed in its parent's Transactions. Disconnecting a transaction gives its
// handle back: a transaction that is not persistent is rolled back first.

#include <QtCore/QString>
#include <deque>
#include <memory>
#include <vector>

#include "data/OVDataSet_CO.h"
#include "data/OVDataSet_TLB_Session.h"

class TStringList;

// A name handed to the library at once (through the conversion ring).
inline PAPIString APIName(const QString& text) { return ConvertWideStringToAPIString(text); }

// Whether f answers true for a proxy of the list that is a T, in list order
// (the walk stops there); proxies that leave meanwhile are skipped.
template <class T, class F>
bool AnyProxyOf(const ComPtr<IOVProxyList>& list, F f) {
  TOVProxyIterator proxies(list);
  while (ComPtr<IOVProxy> proxy = proxies.Next())
    if (ComPtr<T> item = proxy.Query<T>(); item && f(item)) return true;
  return false;
}
// Calls f with each proxy of the list that is a T, in list order.
template <class T, class F>
void ForEachProxyOf(const ComPtr<IOVProxyList>& list, F f) {
  AnyProxyOf<T>(list, [&](const ComPtr<T>& item) {
    f(item);
    return false;
  });
}

// More restrictive of two access values: 3 denied, then 0 read only, 2, 1.
OVOSORVANE20_EXPORT bool IsAccessMoreRestrictive(int32_t a, int32_t b);

// ---------------------------------------------------------------------------
// Session

class OVOSORVANE20_EXPORT TOVSessionInterface : public TImplementsShared<TOVProxyInterface, IOVSession> {
  OV_CLASS(TOVSessionInterface, TOVProxyInterface)
 public:
  TOVSessionInterface();

  ComPtr<IOVDatabase> Get_Database() override { return ParentAs<IOVDatabase>(); }
  void Set_Database(IOVDatabase* database) override;
  QString Get_UserName() override { return m_userName; }
  // A changed value (exact comparison) disconnects first; so do the password and root name.
  void Set_UserName(const QString& value) override;
  QString Get_Password() override { return m_password; }
  void Set_Password(const QString& value) override;
  QString Get_RootTransactionName() override { return m_rootTransactionName; }
  void Set_RootTransactionName(const QString& value) override;
  int32_t Get_LocaleID() override { return m_localeID; }
  // Tells a connected session's server the new language; no disconnect.
  void Set_LocaleID(int32_t value) override;
  bool Get_InActualPlan() override { return m_rootTransactionName.isEmpty(); }
  // From another session: database, user name, password, root name and locale.
  void Assign_(IOVProxy* source) override;

  ComPtr<IOVBaseTransaction> Get_RootTransaction() override;
  ComPtr<IOVProxyList> Get_RootTransactionClones() override { return m_rootTransactionClones; }
  ComPtr<IOVBaseTransaction> FindTransaction(const QString& name) override;
  // Asks the server; the handle it answers is given back at once.
  bool TransactionExists(const QString& name) override;
  bool Get_IsDatabaseLoggingActive() override;
  ComPtr<IOVStringList> GetConnectedUsers(bool withOwn, bool distinct) override;

  // Signals: the proxies in Signals, and the (id, handle) pairs the session
  // knows of the server's signals.
  void RefreshSignalIDs() override;
  int32_t Get_SignalIDCount() override { return int32_t(m_signalHandles.size()); }
  int32_t Get_SignalIDs(int32_t index) override;
  OAHandle FindSignalHandle(int32_t signalID) override;
  // Nothing when the id is known.
  void AddSignalHandle(int32_t signalID, OAHandle handle) override;
  void RemoveSignalHandle(int32_t signalID, OAHandle handle) override;
  // The proxy of that id in Signals; else, when the table knows a handle for
  // the id, a new signal proxy around it, entered in Signals; else none.
  ComPtr<IOVSignal> FindSignal(int32_t signalID) override;
  // The signal proxy's DoRaised (DoChanged) when there is one, then event 3 (4) with the id.
  void DoSignalRaised(int32_t signalID) override;
  void DoSignalChanged(int32_t signalID) override;
  ComPtr<IOVProxyList> Get_Signals() override { return m_signals; }
  ComPtr<IOVStringList> Get_SignalNames() override;

  // Metadata: each answers nothing (-1, empty, none, false; 3 for access)
  // when the session cannot connect.
  ComPtr<IOVStringList> GetGlobalIndexNames(int32_t classID) override;
  const OAFieldDescription* GetFieldDescriptions(int32_t classID, bool withInherited, int32_t& count) override;
  const OAFieldDescription* GetFieldDescription(int32_t classID, const QString& path, bool followIndexes) override;
  // The field by path in the class or, failing that, in one of its descendants (depth first).
  const OAFieldDescription* GetIndexDescription(int32_t classID, const QString& path) override;
  // The direct descendants first, then (unless directOnly) theirs, depth first.
  ComPtr<IOVStringList> GetDescendentNames(int32_t classID, bool directOnly) override;
  int32_t GetClassID(const QString& className) override;
  ComPtr<IOVStringList> GetIndexFieldNames(int32_t classID, const QString& indexName, bool flag) override;
  ComPtr<IOVStringList> Get_TableNames() override;
  bool IsSubClassOf(int32_t a, int32_t b) override;
  int32_t GetParentClassID(int32_t classID) override;
  QString GetClassName(int32_t classID) override;
  // With inherited, the most restrictive along the class's ancestry.
  int32_t GetClassAccess(int32_t classID, bool inherited) override;
  int32_t GetDBServiceAccess(const QString& serviceName) override;
  bool GetClassIsVirtual(int32_t classID) override { return HasClassFlag(classID, OA_CLASS_VIRTUAL); }
  bool GetClassIsComputed(int32_t classID) override { return HasClassFlag(classID, OA_CLASS_COMPUTED); }
  bool GetClassIsPrivate(int32_t classID) override { return HasClassFlag(classID, OA_CLASS_PRIVATE); }
  bool GetClassIsTransient(int32_t classID) override { return HasClassFlag(classID, OA_CLASS_TRANSIENT); }
  // None also for a default that holds its type's reserved value.
  const OAField* GetFieldDefaultValue(int32_t classID, const QString& fieldName) override;
  // a, b, c: trigger bits 1, 2 and 4; d passed on.
  void SubscribeToClassEvents(int32_t classID, bool a, bool b, bool c, bool d) override;
  void UnsubscribeFromClassEvents(int32_t classID) override;
  QString GetEnumeratedText(int32_t enumID, int32_t value) override;
  QString GetErrorText(int32_t code) override;
  // The declaring class's access 3 denies; else the field's own access.
  int32_t GetFieldAccess(int32_t classID, const QString& fieldName) override;
  // The class up the ancestry that declares the field; -1 when the class has none.
  int32_t GetFieldOwner(int32_t classID, const QString& fieldName) override;

  bool Get_HasDependents() override;
  // Connection loss takes the server tree down; signal, lock, class and
  // service events become events 3, 4, 14 and 15 or are passed on as event 0.
  void HandleAPIEvent(const OleVariant& event) override;

  // The three-letter code of LocaleID, read once per locale id.
  QString LanguageCode();

 protected:
  void AssignHandle() override;
  void ReleaseHandle() override;
  void BeforeDisconnect() override;
  void AfterDisconnect() override;
  void DisconnectDependents() override;
  void ReleaseDependents() override;
  // The class's own access where the session works (actual plan or scenario).
  virtual int32_t OwnClassAccess(const QString& className);

 private:
  OAHandle ServerHandle();
  void Unsubscribe();
  bool HasClassFlag(int32_t classID, int32_t flag);
  // The first description of the class whose name is name (any case).
  const OAFieldDescription* BaseFieldDescription(int32_t classID, QStringView name);
  // The class name of a valid id; empty otherwise (and when not connected).
  QString ClassNameOf(int32_t classID);
  ComPtr<IOVStringList> CachedNames(std::shared_ptr<TStringList>& cache, const OAString* (*read)(OAHandle, int32_t*));

  QString m_userName = QStringLiteral("system");
  QString m_password;  // kept in memory only; never traced, logged or sent in an event
  QString m_rootTransactionName;
  int32_t m_localeID = 1024;
  QString m_languageCode;
  bool m_subscribed = false;
  ComPtr<IOVBaseTransaction> m_rootTransaction;
  ComPtr<IOVProxyList> m_rootTransactionClones;
  ComPtr<IOVProxyList> m_signals;
  std::vector<std::pair<int32_t, OAHandle>> m_signalHandles;
  std::shared_ptr<TStringList> m_tableNames;
  std::shared_ptr<TStringList> m_signalNames;
};

// ---------------------------------------------------------------------------
// Transactions

class OVOSORVANE20_EXPORT TOVBaseTransactionInterface : public TImplementsShared<TOVProxyInterface, IOVBaseTransaction> {
  OV_CLASS(TOVBaseTransactionInterface, TOVProxyInterface)
 public:
  TOVBaseTransactionInterface();

  ComPtr<IOVSession> Get_Session() override { return nullptr; }
  void Set_Session(IOVSession*) override {}
  bool Get_ReadOnly() override { return false; }
  void Set_ReadOnly(bool) override {}
  ComPtr<IOVBaseTransaction> Get_ParentTransaction() override { return nullptr; }
  void Set_ParentTransaction(IOVBaseTransaction*) override {}
  ComPtr<IOVProxyList> Get_Transactions() override { return m_transactions; }
  // Events 1 and 2 around a reconnect and the children's refresh; a quiet
  // refresh keeps the handle and sends neither.
  void Refresh() override;
  ComPtr<IOVBaseTransaction> Get_TopMostParentTransaction() override;
  void InternalRefresh() override;
  void DoAfterRefresh() override;
  void DoBeforeRefresh() override;
  bool IsA(int32_t classID, int32_t recordID) override;
  QString Get_Name() override { return {}; }
  void Set_Name(const QString&) override {}
  // This one by exact name, else the first child that finds one.
  ComPtr<IOVBaseTransaction> FindTransaction(const QString& name) override;
  int32_t Get_Level() override { return 0; }
  // -1 for a record the transaction does not see.
  int32_t GetClassID(int32_t recordID) override;
  bool Get_InActualPlan() override { return true; }
  bool Get_Persistent() override { return false; }
  void RemapID(int32_t oldID, int32_t newID) override;
  bool Get_HasDependents() override;

  // The next refresh keeps the handle and sends no events (once).
  void SetQuietRefresh() { m_quietRefresh = true; }

 protected:
  void ReleaseHandle() override;
  void DisconnectDependents() override;
  void ReleaseDependents() override;

  // Calls f with each child transaction of kind T, in list order.
  template <class T, class F>
  void ForEachChild(F f) {
    ForEachProxyOf<T>(m_transactions, f);
  }
  // Whether f answers true for a child transaction of kind T (the walk stops there).
  template <class T, class F>
  bool AnyChild(F f) {
    return AnyProxyOf<T>(m_transactions, f);
  }
  bool HasChildTransactions() { return m_transactions && m_transactions->Get_Count() > 0; }

 private:
  ComPtr<IOVProxyList> m_transactions;
  bool m_quietRefresh = false;
};

// A proxy of a session's root transaction: read only, persistent, level 0;
// the handle belongs to the session and is never given back here.
class OVOSORVANE20_EXPORT TOVBaseRootTransactionInterface : public TOVBaseTransactionInterface {
  OV_CLASS(TOVBaseRootTransactionInterface, TOVBaseTransactionInterface)
 public:
  bool Get_ReadOnly() override { return true; }
  int32_t Get_Level() override { return 0; }
  // The session's: false for a scenario's root.
  bool Get_InActualPlan() override;
  bool Get_Persistent() override { return true; }

 protected:
  void ReleaseHandle() override {}
};

// The session's own root: made and held by the session, which it finds by id
// (it holds no reference to it) and answers as its parent. Listed nowhere.
class OVOSORVANE20_EXPORT TOVActualRootTransactionInterface : public TOVBaseRootTransactionInterface {
  OV_CLASS(TOVActualRootTransactionInterface, TOVBaseRootTransactionInterface)
 public:
  explicit TOVActualRootTransactionInterface(IOVSession* session);

  ComPtr<IOVSession> Get_Session() override;
  void Set_Session(IOVSession* session) override;
  ComPtr<IOVProxy> Get_Parent() override;
  void Set_Parent(IOVProxy* parent) override;
  // The server's name of the root; empty when not connected.
  QString Get_Name() override;
  // Also false when the session's may not be given back.
  bool Get_HandleCanBeReleased() override;

 protected:
  void AssignHandle() override;

 private:
  int32_t m_sessionID = 0;
};

// A further proxy of a session's root, listed in its RootTransactionClones:
// it shares the root's handle while the root is connected.
class OVOSORVANE20_EXPORT TOVRootTransactionInterface : public TOVBaseRootTransactionInterface {
  OV_CLASS(TOVRootTransactionInterface, TOVBaseRootTransactionInterface)
 public:
  ComPtr<IOVSession> Get_Session() override { return ParentAs<IOVSession>(); }
  void Set_Session(IOVSession* session) override;
  // The session's root.
  ComPtr<IOVBaseTransaction> Get_ParentTransaction() override;

 protected:
  void AssignHandle() override;
};

// A transaction in which data is changed: started under its parent on first
// use, committed with its children, rolled back, with the server's errors
// and its own.
class OVOSORVANE20_EXPORT TOVReadWriteTransactionInterface
    : public TImplementsShared<TOVBaseTransactionInterface, IOVReadWriteTransaction>,
      public TOVCommitProgressTarget {
  OV_CLASS(TOVReadWriteTransactionInterface, TOVBaseTransactionInterface)
 public:
  // Leaves its parent's list before it disconnects.
  void BeforeDestruction() override;

  ComPtr<IOVBaseTransaction> Get_ParentTransaction() override { return ParentAs<IOVBaseTransaction>(); }
  void Set_ParentTransaction(IOVBaseTransaction* parent) override;
  ComPtr<IOVSession> Get_Session() override;
  int32_t Get_Level() override;
  QString Get_Name() override { return m_name; }
  // A changed name disconnects first.
  void Set_Name(const QString& value) override;
  // Asked for, or all the server granted.
  bool Get_ReadOnly() override;
  // Disconnects when the answer of Get_ReadOnly changes.
  void Set_ReadOnly(bool value) override;
  void InternalRefresh() override;

  bool Rollback(bool refreshAfter) override;
  // Refused by errors (not warnings) before it starts, by a cursor or a
  // handler of event 7; false when the server's commit failed.
  bool Commit(bool refreshAfter, bool withProgress) override;
  int32_t Get_ErrorCount() override;
  void CreateNNLink(const QString& linkName, int32_t id1, int32_t id2) override;
  void DestroyNNLink(const QString& linkName, int32_t id1, int32_t id2) override;
  bool IsLinkedTo(IOVBaseTransaction* transaction) override;
  bool DoBeforeRollback() override;
  bool DoBeforeCommit() override;
  void DoAfterRollback() override;
  void DoAfterCommit(bool success) override;
  int32_t InternalCommit(bool withProgress) override;
  void DeleteAllRecords(int32_t classID) override;
  bool Get_Isolated() override { return m_isolated; }
  void Set_Isolated(bool value) override { m_isolated = value; }
  bool Get_OnlyWarnings() override;
  bool RefreshErrors(bool notify) override;
  bool ClearErrors(bool notify) override;
  ComPtr<IOVDBError> Get_Errors(int32_t index) override;
  void NotifyDataChange(IOVProxy* sender, bool clearErrors) override;
  bool Get_CanCommit() override { return false; }
  void Set_CanCommit(bool) override {}
  int32_t Get_CommitProgressPercentage() override;
  void DoUpdateCommitProgress() override;
  bool Get_RestartOnErrors() override { return m_restartOnErrors; }
  void Set_RestartOnErrors(bool value) override { m_restartOnErrors = value; }
  void NotifyErrorCountChange() override;
  ComPtr<IOVDBError> AddError(int32_t code, int32_t severity, const OleVariant& args, bool notify) override;
  QString Get_CommitProgressText() override { return m_progressText; }
  bool AddNewErrors(bool notify) override;
  void HandleBeforeCommitErrors() override;

  void CommitProgressCallback(int32_t percentage, const QString& text, bool finished) override;

 protected:
  void AssignHandle() override;
  void ReleaseHandle() override;
  // Disconnects (which rolls back) and clears the errors.
  virtual void InternalRollback();
  // The start flags, adjusted before each start.
  virtual void SetCreationFlags(int32_t& flags) {}
  // Every child read-write transaction ready (stops at the first that is not).
  virtual bool GetIsReadyToCommit();

 private:
  void SetReadOnlyObtained(bool readOnly);
  ComPtr<IOVReadWriteTransaction> ParentReadWrite() { return ParentAs<IOVReadWriteTransaction>(); }

  QString m_name;
  bool m_requestedReadOnly = false;
  int32_t m_readOnlyState = 0;  // 0 unknown, 1 read only obtained, 2 read-write obtained
  bool m_isolated = false;
  bool m_restartOnErrors = true;
  bool m_committing = false;
  std::vector<ComPtr<IOVDBError>> m_errors;
  int32_t m_progressPercentage = 0;
  QString m_progressText;
};

// A scenario: persistent, found again by name, rolled back only explicitly.
class OVOSORVANE20_EXPORT TOVScenarioInterface : public TImplementsShared<TOVReadWriteTransactionInterface, IOVScenario> {
  OV_CLASS(TOVScenarioInterface, TOVReadWriteTransactionInterface)
 public:
  bool Get_Persistent() override { return m_persistent; }
  bool Get_CanCommit() override { return true; }
  bool Get_InActualPlan() override { return false; }
  QString Get_Description() override { return m_description; }
  // Sent to the server at once (the scenario connects for it).
  void Set_Description(const QString& value) override;
  int32_t Get_Visibility() override { return m_visibility; }
  // Ignored while connected.
  void Set_Visibility(int32_t value) override;

 protected:
  // Rolls the scenario back on the server, also when the proxy holds no handle of it.
  void InternalRollback() override;
  void SetCreationFlags(int32_t& flags) override;

 private:
  bool m_persistent = true;
  QString m_description;
  int32_t m_visibility = 0;
};

// A scenario committed in two phases.
class OVOSORVANE20_EXPORT TOVCRMScenarioInterface : public TImplementsShared<TOVScenarioInterface, IOVCRMScenario> {
  OV_CLASS(TOVCRMScenarioInterface, TOVScenarioInterface)
 public:
  bool FirstPhaseCommit() override;
  // Gives the handle back: no rollback or release follows.
  bool SecondPhaseCommit() override;

 protected:
  void SetCreationFlags(int32_t& flags) override;
};

// The transaction applets work in: named on first start, read-write while it
// may commit, refreshed when a sibling outside its cluster changed data.
class OVOSORVANE20_EXPORT TOVTransactionInterface : public TImplementsShared<TOVReadWriteTransactionInterface, IOVTransaction> {
  OV_CLASS(TOVTransactionInterface, TOVReadWriteTransactionInterface)
 public:
  TOVTransactionInterface();

  // A new GUID text when it has none ("#" when none can be made).
  QString Get_Name() override;
  bool Get_CanCommit() override { return m_canCommit; }
  // A changed value disconnects first.
  void Set_CanCommit(bool value) override;
  bool Get_AutoUpdate() override { return m_autoUpdate; }
  void Set_AutoUpdate(bool value) override { m_autoUpdate = value; }
  int32_t Get_ClusterID() override { return m_clusterID; }
  void Set_ClusterID(int32_t value) override { m_clusterID = value; }
  ComPtr<IOVProxyList> Get_Cursors() override { return m_cursors; }
  ComPtr<IOVProxyList> Get_DBServices() override { return m_dbServices; }
  bool Get_InActualPlan() override;
  bool LockDatabase(int32_t n) override;
  bool LockClass(int32_t classID, int32_t n) override;
  void NotifyUpdatesAvailable() override;
  void NotifyDataChange(IOVProxy* sender, bool clearErrors) override;
  bool Get_HasDependents() override;

  void DoBeforeRefresh() override;
  void InternalRefresh() override;
  void DoAfterRefresh() override;
  void RemapID(int32_t oldID, int32_t newID) override;
  void HandleBeforeCommitErrors() override;
  void DoAfterCommit(bool success) override;

 protected:
  void ReleaseHandle() override;
  void DisconnectDependents() override;
  void ReleaseDependents() override;
  bool GetIsReadyToCommit() override;

 private:
  ComPtr<IOVProxyList> m_cursors;
  ComPtr<IOVProxyList> m_dbServices;
  bool m_canCommit = true;
  bool m_autoUpdate = true;
  bool m_localChanges = false;
  int32_t m_clusterID = COVNullTransactionClusterID;
};

// ---------------------------------------------------------------------------
// Server services and signals (OVDataSet_CO_Services.cpp)

// A proxy whose server object takes typed arguments: the list is built from
// the server's descriptors on first use, and turned into the library's value
// records right before each call that passes them. Texts go through owned
// conversions kept with the records, so any number of them, of any length,
// stay whole until the next refresh.
class OVOSORVANE20_EXPORT TOVProxyWithArgumentsInterface
    : public TImplementsShared<TOVProxyInterface, IOVProxyWithArguments> {
  OV_CLASS(TOVProxyWithArgumentsInterface, TOVProxyInterface)
 public:
  // Builds the list when it does not exist yet; 0 while it cannot be built.
  int32_t Get_ArgumentCount() override;
  ComPtr<IOVArgument> Get_Arguments(int32_t index) override;
  // Every argument's value; the list stays.
  void ClearArguments() override;

 protected:
  // Builds the list (AddArguments) when the server object's descriptors can be had.
  virtual void CreateArguments() = 0;
  // One argument per descriptor, mandatory as the descriptor says unless allMandatory.
  void AddArguments(const OAArgumentDescription* descriptors, int32_t count, bool allMandatory);
  bool ArgumentsCreated() const { return m_argumentsCreated; }
  // The records of the arguments' current values, refreshed.
  const OAArgumentValue* RefreshArgumentValues();
  int32_t ValueCount() const { return int32_t(m_values.size()); }
  // The list's argument i (no range check).
  const ComPtr<TOVArgument>& Argument(int32_t i) const { return m_arguments[size_t(i)]; }
  // Drops the list and the records; the next use builds them again.
  void ReleaseArguments();

 private:
  void EnsureArguments();

  bool m_argumentsCreated = false;
  std::vector<ComPtr<TOVArgument>> m_arguments;
  std::vector<OAArgumentValue> m_values;
  // Per argument: the elements of an array and the texts the records point to.
  std::vector<std::vector<OAArgumentElement>> m_elements;
  std::vector<std::deque<QString>> m_texts;
};

// A signal of a session: instantiated on the server when it connects, unless
// the session already knows a handle for its id, which it then uses and
// leaves to the session on disconnect.
class OVOSORVANE20_EXPORT TOVSignalInterface : public TImplementsShared<TOVProxyWithArgumentsInterface, IOVSignal> {
  OV_CLASS(TOVSignalInterface, TOVProxyWithArgumentsInterface)
 public:
  TOVSignalInterface() = default;
  // Around a handle the session knows (connected unless the handle is none).
  TOVSignalInterface(OAHandle handle, int32_t signalID);

  // Read from the server while empty and connected.
  QString Get_Name() override;
  // Another name drops the arguments and disconnects (unless the old one was empty).
  void Set_Name(const QString& value) override;
  // Read from the server while unknown and connected; a valid id is entered in the session's table.
  int32_t Get_ID() override;
  int32_t Get_CheckInterval() override;
  void Set_CheckInterval(int32_t value) override;
  ComPtr<IOVSession> Get_Session() override { return ParentAs<IOVSession>(); }
  // Joins the session's Signals.
  void Set_Session(IOVSession* session) override;
  // Not suspended.
  bool Get_Active() override;
  void Set_Active(bool value) override;
  void EvaluateNow() override;
  bool Get_SendsEvent() override { return m_sendsEvent; }
  void Set_SendsEvent(bool value) override;
  // 0 when deleted (and when it cannot connect); the id is forgotten then.
  int32_t Delete() override;
  void DoRaised() override {}
  // Refresh.
  void DoChanged() override;
  void Instanciate() override { Connect(); }
  bool Get_Instanciated() override { return Get_Connected(); }
  // Name, check interval, SendsEvent and argument values from the server.
  void Refresh() override;
  bool Get_Raised() override;

 protected:
  void AssignHandle() override;
  void ReleaseHandle() override;
  void BeforeDisconnect() override;
  void CreateArguments() override;

 private:
  void RefreshArguments();

  QString m_name;
  int32_t m_id = COVAPIInvalidRecordID;
  int32_t m_checkInterval = COVAPIInvalidDuration;
  bool m_sendsEvent = true;
  bool m_active = false;
};

// A server service instance in an applet transaction: made when something
// needs its handle, started with its arguments, watched, stopped. Stop and
// Refresh release the instance; the next use makes a new one.
class OVOSORVANE20_EXPORT TOVDBServiceInterface
    : public TImplementsShared<TOVProxyWithArgumentsInterface, IOVDBService> {
  OV_CLASS(TOVDBServiceInterface, TOVProxyWithArgumentsInterface)
 public:
  QString Get_Name() override { return m_name; }
  // Another name drops the arguments and disconnects.
  void Set_Name(const QString& value) override;
  ComPtr<IOVTransaction> Get_Transaction() override { return ParentAs<IOVTransaction>(); }
  // Joins the transaction's DBServices.
  void Set_Transaction(IOVTransaction* transaction) override;
  // True when no instance can be made.
  bool Get_IsBlocking() override;
  bool Get_ReturnsAValue() override;
  // 0 when started; COVAPIInvalidHandle when the transaction or the instance
  // cannot connect, COVAPIUndefined for a mandatory scalar without a value
  // (nothing started, the transaction not told). Raises without a transaction.
  int32_t Start() override;
  // One object, its value read again at each call; none when not connected.
  ComPtr<IOVFieldValue> Get_ReturnValue() override;
  int8_t Get_CompletionPercentage() override;
  // 0 when not connected; a finished service (2) refreshes the transaction's errors first.
  int32_t Get_Status() override;
  // Kills a connected instance and disconnects.
  void Stop() override;
  QString Get_CompletionText() override;
  // Events 1 and 2 around InternalRefresh.
  void Refresh() override;
  // Stop.
  void InternalRefresh() override { Stop(); }
  void DoBeforeRefresh() override;
  void DoAfterRefresh() override;
  // Clears LockingText first; status 1 refreshes the transaction's errors.
  int32_t Get_LockingStatus() override;
  QString Get_LockingText() override { return m_lockingText; }
  bool Get_IsPrivate() override;
  // 1 when the instance can be made and may run; 3 otherwise.
  int32_t Get_Access() override;
  int32_t Get_ReturnType() override;

 protected:
  void AssignHandle() override;
  void ReleaseHandle() override;
  void ReleaseDependents() override;
  void CreateArguments() override;

 private:
  void RefreshTransactionErrors();

  QString m_name;
  ComPtr<TOVFieldValue> m_returnValue;
  QString m_lockingText;
};

#pragma once
// The data-access interfaces below the database: the session, its
// transactions (root, read-write, scenario, two-phase scenario, applet
// transaction), and the signals, server services and cursors they hold.
// Dual and safecall like those of OVDataSet_TLB.h; methods follow their slot
// order. Booleans out of the library are library booleans only at the
// library's edge: here they are bool.

#include <cstdint>

#include "data/OVDataSet_TLB.h"

struct IOVSession;
struct IOVBaseTransaction;
struct IOVTransaction;
struct IOVSignal;

// Field descriptions that stand for the record id ("id") and for the element
// count of an index ("Count()"); no description lies at these addresses.
inline const OAFieldDescription* const COVIDFieldDescriptionP = reinterpret_cast<const OAFieldDescription*>(-1);
inline const OAFieldDescription* const COVIndexCountFieldDescriptionP =
    reinterpret_cast<const OAFieldDescription*>(-2);
// A real description: neither none nor a pseudo one.
inline bool IsRealFieldDescription(const OAFieldDescription* description) {
  return description && description != COVIDFieldDescriptionP && description != COVIndexCountFieldDescriptionP;
}

// Applet transactions of one cluster do not tell each other about their changes; 0 is no cluster.
constexpr int32_t COVNullTransactionClusterID = 0;

// Commit status of IOVReadWriteTransaction::InternalCommit.
enum : int32_t {
  COVCommitDone = 0,
  COVCommitWithWarnings = 1,
  COVCommitFailed = 2,
  COVCommitConflict = 3
};

struct IOVSession : virtual IOVProxy {
  OV_INTERFACE_ID("{008920BD-9336-11D1-B850-00805F49559B}")
  virtual ComPtr<IOVDatabase> Get_Database() = 0;
  virtual void Set_Database(IOVDatabase* database) = 0;
  virtual QString Get_UserName() = 0;
  virtual void Set_UserName(const QString& value) = 0;
  // For the shell only (its tools' command lines); never offered through dispatch.
  virtual QString Get_Password() = 0;
  virtual void Set_Password(const QString& value) = 0;
  virtual QString Get_RootTransactionName() = 0;
  virtual void Set_RootTransactionName(const QString& value) = 0;
  virtual ComPtr<IOVStringList> GetGlobalIndexNames(int32_t classID) = 0;
  // The library's descriptions (count of them in count); none and 0 when not connected.
  virtual const OAFieldDescription* GetFieldDescriptions(int32_t classID, bool withInherited, int32_t& count) = 0;
  // A field by path ("code", "siteP.code", "[Class].field", "id", "index.Count()"); none when none.
  virtual const OAFieldDescription* GetFieldDescription(int32_t classID, const QString& path,
                                                        bool followIndexes) = 0;
  virtual ComPtr<IOVBaseTransaction> Get_RootTransaction() = 0;
  virtual ComPtr<IOVStringList> GetDescendentNames(int32_t classID, bool directOnly) = 0;
  virtual ComPtr<IOVProxyList> Get_RootTransactionClones() = 0;
  virtual int32_t GetClassID(const QString& className) = 0;
  virtual ComPtr<IOVStringList> GetIndexFieldNames(int32_t classID, const QString& indexName, bool flag) = 0;
  virtual ComPtr<IOVBaseTransaction> FindTransaction(const QString& name) = 0;
  virtual ComPtr<IOVStringList> Get_TableNames() = 0;
  virtual ComPtr<IOVStringList> Get_SignalNames() = 0;
  // b is a or descends from it.
  virtual bool IsSubClassOf(int32_t a, int32_t b) = 0;
  virtual int32_t GetParentClassID(int32_t classID) = 0;
  virtual QString GetClassName(int32_t classID) = 0;
  // 0 read only, 1 and 2 changes allowed, 3 denied.
  virtual int32_t GetClassAccess(int32_t classID, bool inherited) = 0;
  virtual int32_t GetDBServiceAccess(const QString& serviceName) = 0;
  virtual bool GetClassIsVirtual(int32_t classID) = 0;
  virtual bool GetClassIsComputed(int32_t classID) = 0;
  virtual bool GetClassIsPrivate(int32_t classID) = 0;
  virtual bool GetClassIsTransient(int32_t classID) = 0;
  // The library's value; none when the field has no default.
  virtual const OAField* GetFieldDefaultValue(int32_t classID, const QString& fieldName) = 0;
  virtual const OAFieldDescription* GetIndexDescription(int32_t classID, const QString& path) = 0;
  virtual bool TransactionExists(const QString& name) = 0;
  virtual void SubscribeToClassEvents(int32_t classID, bool a, bool b, bool c, bool d) = 0;
  virtual int32_t Get_LocaleID() = 0;
  virtual void Set_LocaleID(int32_t value) = 0;
  virtual QString GetEnumeratedText(int32_t enumID, int32_t value) = 0;
  virtual QString GetErrorText(int32_t code) = 0;
  virtual void UnsubscribeFromClassEvents(int32_t classID) = 0;
  virtual ComPtr<IOVStringList> GetConnectedUsers(bool withOwn, bool distinct) = 0;
  virtual bool Get_InActualPlan() = 0;
  virtual int32_t GetFieldAccess(int32_t classID, const QString& fieldName) = 0;
  virtual int32_t GetFieldOwner(int32_t classID, const QString& fieldName) = 0;
  virtual void DoSignalRaised(int32_t signalID) = 0;
  virtual void DoSignalChanged(int32_t signalID) = 0;
  virtual ComPtr<IOVSignal> FindSignal(int32_t signalID) = 0;
  virtual int32_t Get_SignalIDs(int32_t index) = 0;
  virtual void RefreshSignalIDs() = 0;
  virtual int32_t Get_SignalIDCount() = 0;
  virtual ComPtr<IOVProxyList> Get_Signals() = 0;
  virtual OAHandle FindSignalHandle(int32_t signalID) = 0;
  virtual void AddSignalHandle(int32_t signalID, OAHandle handle) = 0;
  virtual void RemoveSignalHandle(int32_t signalID, OAHandle handle) = 0;
  virtual bool Get_IsDatabaseLoggingActive() = 0;

 protected:
  ~IOVSession() = default;
};

struct IOVBaseTransaction : virtual IOVProxy {
  OV_INTERFACE_ID("{008920BF-9336-11D1-B850-00805F49559B}")
  virtual ComPtr<IOVSession> Get_Session() = 0;
  virtual void Set_Session(IOVSession* session) = 0;
  virtual bool Get_ReadOnly() = 0;
  virtual void Set_ReadOnly(bool value) = 0;
  virtual ComPtr<IOVBaseTransaction> Get_ParentTransaction() = 0;
  virtual void Set_ParentTransaction(IOVBaseTransaction* parent) = 0;
  virtual ComPtr<IOVProxyList> Get_Transactions() = 0;
  virtual void Refresh() = 0;
  virtual ComPtr<IOVBaseTransaction> Get_TopMostParentTransaction() = 0;
  virtual void InternalRefresh() = 0;
  virtual void DoAfterRefresh() = 0;
  virtual void DoBeforeRefresh() = 0;
  // The record is of the class or of one below it.
  virtual bool IsA(int32_t classID, int32_t recordID) = 0;
  virtual QString Get_Name() = 0;
  virtual void Set_Name(const QString& value) = 0;
  virtual ComPtr<IOVBaseTransaction> FindTransaction(const QString& name) = 0;
  virtual int32_t Get_Level() = 0;
  virtual int32_t GetClassID(int32_t recordID) = 0;
  virtual bool Get_InActualPlan() = 0;
  virtual bool Get_Persistent() = 0;
  virtual void RemapID(int32_t oldID, int32_t newID) = 0;

 protected:
  ~IOVBaseTransaction() = default;
};

struct IOVReadWriteTransaction : virtual IOVBaseTransaction {
  OV_INTERFACE_ID("{008920C8-9336-11D1-B850-00805F49559B}")
  // Done: the rollback was not refused.
  virtual bool Rollback(bool refreshAfter) = 0;
  virtual bool Commit(bool refreshAfter, bool withProgress) = 0;
  virtual int32_t Get_ErrorCount() = 0;
  virtual void CreateNNLink(const QString& linkName, int32_t id1, int32_t id2) = 0;
  virtual void DestroyNNLink(const QString& linkName, int32_t id1, int32_t id2) = 0;
  // transaction is this one or lies below it.
  virtual bool IsLinkedTo(IOVBaseTransaction* transaction) = 0;
  virtual bool DoBeforeRollback() = 0;
  virtual bool DoBeforeCommit() = 0;
  virtual void DoAfterRollback() = 0;
  virtual void DoAfterCommit(bool success) = 0;
  // A commit status (COVCommitDone ...).
  virtual int32_t InternalCommit(bool withProgress) = 0;
  virtual void DeleteAllRecords(int32_t classID) = 0;
  virtual bool Get_Isolated() = 0;
  virtual void Set_Isolated(bool value) = 0;
  virtual bool Get_OnlyWarnings() = 0;
  virtual bool RefreshErrors(bool notify) = 0;
  virtual bool ClearErrors(bool notify) = 0;
  // Those of the child transactions first; none out of range.
  virtual ComPtr<IOVDBError> Get_Errors(int32_t index) = 0;
  // sender: the proxy whose change it is, or none.
  virtual void NotifyDataChange(IOVProxy* sender, bool clearErrors) = 0;
  virtual bool Get_CanCommit() = 0;
  virtual void Set_CanCommit(bool value) = 0;
  virtual int32_t Get_CommitProgressPercentage() = 0;
  virtual void DoUpdateCommitProgress() = 0;
  virtual bool Get_RestartOnErrors() = 0;
  virtual void Set_RestartOnErrors(bool value) = 0;
  virtual void NotifyErrorCountChange() = 0;
  // args: Null, or an array of the texts for the message's placeholders.
  virtual ComPtr<IOVDBError> AddError(int32_t code, int32_t severity, const OleVariant& args, bool notify) = 0;
  virtual QString Get_CommitProgressText() = 0;
  virtual bool AddNewErrors(bool notify) = 0;
  virtual void HandleBeforeCommitErrors() = 0;

 protected:
  ~IOVReadWriteTransaction() = default;
};

struct IOVScenario : virtual IOVReadWriteTransaction {
  OV_INTERFACE_ID("{008920CA-9336-11D1-B850-00805F49559B}")
  virtual QString Get_Description() = 0;
  virtual void Set_Description(const QString& value) = 0;
  // 1 export, 2 both; other values add no start flag.
  virtual int32_t Get_Visibility() = 0;
  virtual void Set_Visibility(int32_t value) = 0;

 protected:
  ~IOVScenario() = default;
};

struct IOVCRMScenario : virtual IOVScenario {
  OV_INTERFACE_ID("{1C6B0584-BAAC-44E5-996F-5855DDB276C3}")
  virtual bool FirstPhaseCommit() = 0;
  virtual bool SecondPhaseCommit() = 0;

 protected:
  ~IOVCRMScenario() = default;
};

struct IOVTransaction : virtual IOVReadWriteTransaction {
  OV_INTERFACE_ID("{008920CC-9336-11D1-B850-00805F49559B}")
  virtual ComPtr<IOVProxyList> Get_DBServices() = 0;
  virtual ComPtr<IOVProxyList> Get_Cursors() = 0;
  virtual bool LockDatabase(int32_t n) = 0;
  virtual bool LockClass(int32_t classID, int32_t n) = 0;
  virtual bool Get_AutoUpdate() = 0;
  virtual void Set_AutoUpdate(bool value) = 0;
  // A sibling changed data.
  virtual void NotifyUpdatesAvailable() = 0;
  virtual int32_t Get_ClusterID() = 0;
  virtual void Set_ClusterID(int32_t value) = 0;

 protected:
  ~IOVTransaction() = default;
};

struct IOVProxyWithArguments : virtual IOVProxy {
  OV_INTERFACE_ID("{F01F8641-1C19-11D2-B87A-00805F49559B}")
  virtual int32_t Get_ArgumentCount() = 0;
  // Fails for an index out of range.
  virtual ComPtr<IOVArgument> Get_Arguments(int32_t index) = 0;
  virtual void ClearArguments() = 0;

 protected:
  ~IOVProxyWithArguments() = default;
};

struct IOVSignal : virtual IOVProxyWithArguments {
  OV_INTERFACE_ID("{EB4368A0-1C17-11D2-B87A-00805F49559B}")
  virtual QString Get_Name() = 0;
  virtual void Set_Name(const QString& value) = 0;
  virtual int32_t Get_ID() = 0;
  virtual int32_t Get_CheckInterval() = 0;
  virtual void Set_CheckInterval(int32_t value) = 0;
  virtual ComPtr<IOVSession> Get_Session() = 0;
  virtual void Set_Session(IOVSession* session) = 0;
  virtual bool Get_Active() = 0;
  virtual void Set_Active(bool value) = 0;
  virtual void EvaluateNow() = 0;
  virtual bool Get_SendsEvent() = 0;
  virtual void Set_SendsEvent(bool value) = 0;
  // The library's status; 0 when deleted.
  virtual int32_t Delete() = 0;
  virtual void DoRaised() = 0;
  virtual void DoChanged() = 0;
  virtual void Instanciate() = 0;
  virtual bool Get_Instanciated() = 0;
  virtual void Refresh() = 0;
  virtual bool Get_Raised() = 0;

 protected:
  ~IOVSignal() = default;
};

struct IOVDBService : virtual IOVProxyWithArguments {
  OV_INTERFACE_ID("{008920CE-9336-11D1-B850-00805F49559B}")
  virtual QString Get_Name() = 0;
  virtual void Set_Name(const QString& value) = 0;
  virtual ComPtr<IOVTransaction> Get_Transaction() = 0;
  virtual void Set_Transaction(IOVTransaction* transaction) = 0;
  virtual bool Get_IsBlocking() = 0;
  virtual bool Get_ReturnsAValue() = 0;
  // 0 when started.
  virtual int32_t Start() = 0;
  virtual ComPtr<IOVFieldValue> Get_ReturnValue() = 0;
  virtual int8_t Get_CompletionPercentage() = 0;
  virtual int32_t Get_Status() = 0;
  virtual void Stop() = 0;
  virtual QString Get_CompletionText() = 0;
  virtual void Refresh() = 0;
  virtual void InternalRefresh() = 0;
  virtual void DoBeforeRefresh() = 0;
  virtual void DoAfterRefresh() = 0;
  virtual int32_t Get_LockingStatus() = 0;
  virtual QString Get_LockingText() = 0;
  virtual bool Get_IsPrivate() = 0;
  virtual int32_t Get_Access() = 0;
  virtual int32_t Get_ReturnType() = 0;

 protected:
  ~IOVDBService() = default;
};

// Statuses are the library's, or the cursor's own (1006 before the first
// record, 1011 after the last, COVAPIInvalidHandle without a server cursor).
struct IOVCursor : virtual IOVProxy {
  OV_INTERFACE_ID("{008920D0-9336-11D1-B850-00805F49559B}")
  virtual ComPtr<IOVTransaction> Get_Transaction() = 0;
  virtual void Set_Transaction(IOVTransaction* transaction) = 0;
  // -1 when not connected.
  virtual int32_t Get_RecordCount() = 0;
  // readVersion: the version the record's values were read at (OARecordValues), 0 when not known.
  virtual int32_t SetCurrentRecordValues(int32_t count, const OAFieldEx* values, int64_t readVersion) = 0;
  virtual int32_t GoToNextRecord() = 0;
  virtual int32_t GoToPreviousRecord() = 0;
  virtual int32_t GoToRecordID(int32_t recordID) = 0;
  virtual int32_t GoToRecordSequence(int32_t sequence) = 0;
  virtual int32_t InsertNewRecord(int32_t count, const OAFieldEx* values, int32_t& recordID) = 0;
  virtual int32_t DeleteCurrentRecord() = 0;
  virtual int32_t GoToBeginningOfTable() = 0;
  virtual int32_t GoToEndOfTable() = 0;
  virtual int32_t GetCurrentRecord(OARecordValues* record, int32_t& sequence) = 0;
  virtual int32_t GetNextRecord(OARecordValues* record, int32_t& sequence) = 0;
  virtual int32_t GetPreviousRecord(OARecordValues* record, int32_t& sequence) = 0;
  // condition: a condition handle of the library.
  virtual int32_t GoToFirstMatch(OAHandle condition) = 0;
  virtual void Refresh() = 0;
  virtual int32_t Get_PostedRecordSequence() = 0;
  // -1, 0 or 1.
  virtual int32_t CompareIDs(int32_t recordID1, int32_t recordID2) = 0;
  virtual int32_t Get_ParentRecordID() = 0;
  virtual bool DoBeforeCommit() = 0;
  virtual void DoAfterCommit(bool committed) = 0;
  virtual void RemapID(int32_t oldID, int32_t newID) = 0;
  virtual bool Get_NotificationEnabled() = 0;
  virtual void Set_NotificationEnabled(bool value) = 0;
  virtual void NotifyDataChange() = 0;
  virtual int32_t DeleteCurrentDataSet(int32_t& count) = 0;

 protected:
  ~IOVCursor() = default;
};

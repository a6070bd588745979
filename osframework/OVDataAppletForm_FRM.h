#pragma once
// The data applet: a master/detail applet that works on the object server
// in transactions shared by its tree of data applets. Its class declares,
// besides the classes of every applet, the server services and the fields
// it needs; the shell's verb check reads them from the class through the
// class-descriptor hook below.

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "osframework/OVOSFramework_TLB.h"
#include "ovosframework20_export.h"
#include "platform/com/Variant.h"

struct TOVRequiredServiceInfos {
  QString ServiceName;
  bool Optional = false;
};

class OVOSFRAMEWORK20_EXPORT TOVRequiredServicesList {
 public:
  void Add(const QString& serviceName, bool optional);
  const TOVRequiredServiceInfos& GetServiceInfos(int index) const { return m_items.at(size_t(index)); }
  int Count() const { return int(m_items.size()); }

 private:
  std::vector<TOVRequiredServiceInfos> m_items;
};

struct TOVRequiredFieldInfos {
  OleVariant ClassRef;  // the class's name or number
  QString FieldName;
  bool Optional = false;
};

class OVOSFRAMEWORK20_EXPORT TOVRequiredFieldsList {
 public:
  void Add(const OleVariant& classRef, const QString& fieldName, bool optional);
  const TOVRequiredFieldInfos& GetFieldInfos(int index) const { return m_items.at(size_t(index)); }
  int Count() const { return int(m_items.size()); }

 private:
  std::vector<TOVRequiredFieldInfos> m_items;
};

// Notifications that travel down a tree of data applets.
inline const QString COVDirtyChangedNotification = QStringLiteral("{A00C4711-2C7D-11D2-BC5C-0008C710586E}");
inline const QString COVParentDataAppletChangedNotification =
    QStringLiteral("{593E79B1-2DFD-11D2-BC5D-0008C710586E}");
// The data of a notification that carries none: an unassigned variant.
inline const OleVariant VOLEVariantDummy;
// The root's transaction events, passed down the tree; committing and
// rolling back carry a Boolean that any applet may turn to false.
inline const QString COVTransactionRefreshedNotification = QStringLiteral("{223B6CC0-9B2E-11D1-B5FC-00805F4905F0}");
inline const QString COVTransactionBeforeRefreshNotification =
    QStringLiteral("{A0C55342-8AE1-11D3-9AA3-0004AC9682E7}");
inline const QString COVTransactionCommittingNotification = QStringLiteral("{14BFFF00-A16B-11D1-B5FC-00805F4905F0}");
inline const QString COVTransactionRollingBackNotification = QStringLiteral("{14BFFF01-A16B-11D1-B5FC-00805F4905F0}");
inline const QString COVTransactionRolledBackNotification = QStringLiteral("{2FA9E5B1-B523-11D1-B5FD-00805F4905F0}");
inline const QString COVTransactionReadOnlyChangedNotification =
    QStringLiteral("{92E4C340-EF60-11D1-B86F-00805F49559B}");
inline const QString COVTransactionDataChangedNotification = QStringLiteral("{79BAC251-8DA7-11D3-9022-0008C70A56B5}");
using TOleEnum = int32_t;
// Server service callbacks. Completion: called once when the service ends or
// fails to start; lastService is true when no service of the applet is left
// running. Progress: called on every poll.
using TOVDBServiceCallback =
    std::function<void(IOVDBService* service, int32_t jobID, int32_t errorCode, bool lastService)>;
using TOVDBServiceProgressCallback =
    std::function<void(IOVDBService* service, int32_t jobID, TOleEnum lockingStatus, TOleEnum status,
                       int32_t completionPercentage, const QString& completionText)>;

// A running server service, as the applet's last poll saw it.
struct TOVDBServiceInfo {
  ComPtr<IOVDBService> Service;
  int32_t JobID = 0;
  TOVDBServiceProgressCallback Progress;  // empty: the service counts in the applet's bar
  TOVDBServiceCallback Callback;
  TOleEnum LockingStatus = 3;
  TOleEnum Status = 1;  // 0 ended without a result, 1 running, 2 completed, 3 cancelled
  int32_t CompletionPercentage = 0;
  QString CompletionText;
  bool UsesAppletProgress = false;
  int32_t Result = 0;  // the code given to the completion callback
};
class TOVSortedIntegerList;

// An applet that shows or edits object-server data. The root data applet of
// a tree owns three nested transactions, sandbox (below the session's root
// transaction), change-log and BR-trigger, and every data applet, data
// module and component below it works in them. A data applet nested in
// another applet is the child of the top-most applet; one elsewhere can be
// attached as an outer child. The form is itself the event handler of the
// root's transactions (not counted: it unregisters before they go).
class OVOSFRAMEWORK20_EXPORT TOVDataAppletForm : public TOVMasterDetailAppletForm, public IOVProxyEventHandler {
  Q_OBJECT
  OV_CLASS(TOVDataAppletForm, TOVMasterDetailAppletForm)
 public:
  explicit TOVDataAppletForm(const TOVContainedFormArgs& args);
  ~TOVDataAppletForm() override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t AddRef() override { return -1; }
  int32_t Release() override { return -1; }

  // ---- new virtual methods, in the order of their slots
  // The transactions every data module and component of the applet uses: the root's.
  virtual ComPtr<IOVTransaction> GetTopBRTriggerTransaction();
  virtual ComPtr<IOVTransaction> GetTopChangeLogTransaction();
  // Attaches the outer children of the context, on the first reconnect broadcast only.
  virtual void ReconnectToOuterChildDataApplets();
  // The root's answer to a child's request: TransactionByCaller's, else its own; nil on a non-root.
  virtual void HandleGetBRTriggerTransaction(ComPtr<IOVTransaction>& transaction, IUnknown* caller);
  virtual void HandleGetChangeLogTransaction(ComPtr<IOVTransaction>& transaction, IUnknown* caller);
  // Lets a root hand particular children another transaction; nil here.
  virtual ComPtr<IOVTransaction> TransactionByCaller(IUnknown* caller) { return {}; }
  // IOVProxyEventHandler, for the root's three transactions.
  // Acts on the change-log's, BR-trigger's and top-level transactions' events
  // and tells the tree; raises nothing into the data layer.
  void ProxyEvent(IOVProxy* proxy, int32_t eventType, OleVariant& data) override;
  // Hooks of the root's transactions, on every applet of the tree; an
  // override that sets allow false stops the commit or rollback.
  virtual void TransactionRefreshed();
  virtual void TransactionBeforeRefreshed() {}
  virtual void TransactionIsCommiting(bool& allow);
  virtual void TransactionIsRollingBack(bool& allow);
  virtual void TransactionRollbackCompleted() {}
  virtual void TransactionReadOnlyChanged() {}
  virtual void SignalRaised(int32_t signalID) {}
  virtual void SignalChanged(int32_t signalID) {}
  // Isolated or shared mode of the three transactions.
  virtual void SetTransactionIsolation(bool isolated);
  // Hands the notification to each child, which passes it on to its own.
  virtual void NotifyChildDataApplet(const QString& name, OleVariant& data);
  // A non-root frees its transactions; the subtree is told.
  virtual void ParentDataAppletChanged();
  // Post, or cancel, every data source's pending edit.
  virtual void SaveDataChanges();
  virtual void CancelDataChanges();
  // Editing a table starts its transaction's data change.
  virtual void DataSourceStateChange(TObject* sender);
  // The error dialog over the top-level transactions; nothing without one.
  virtual void ShowTransactionErrors();
  // The classes of the applet's tables and of its data modules' tables, and those their field paths reach.
  virtual void BuildClassesUsedList(TOVSortedIntegerList& list);
  // Class operations: none here; each data applet class adds its own.
  static void RequiredServices(TOVRequiredServicesList&) {}
  static void RequiredFields(TOVRequiredFieldsList&) {}

  // A notification from the parent; propagate false keeps it from the children.
  virtual void NotificationFromParentData(const QString& name, OleVariant& data, bool& propagate);

  // ---- the transactions
  // The applet's own, made on the first request of a root; nil on any other applet.
  ComPtr<IOVTransaction> GetSandboxTransaction();
  ComPtr<IOVTransaction> GetChangeLogTransaction();
  ComPtr<IOVTransaction> GetBRTriggerTransaction();
  // Unregisters from and releases the three, BR-trigger first.
  void FreeTransactions();
  // Created on first use.
  QList<ComPtr<IOVTransaction>>& GetTopLevelTransactions();
  void RegisterTopLevelTransaction(IOVTransaction* transaction);
  // Removes the first equal entry.
  void UnregisterTopLevelTransaction(IOVTransaction* transaction);
  // By unique id.
  bool IsTopLevelTransaction(IOVTransaction* transaction);
  bool GetTransactionsCanRestart();
  void SetTransactionsCanRestart(bool value);

  // ---- the tree
  ComPtr<IOVDataAppletForm> GetRootDataAppletForm();
  bool IsRootDataAppletForm();
  // nil without a parent.
  ComPtr<IOVDataAppletForm> GetParentDataAppletForm();
  ComPtr<IOVParentData> GetParentData();
  // Re-parents the top-most applet only (nil detaches); an inner applet logs an error.
  void SetParentData(IOVParentData* parent);
  void HandleParentDataAppletClosing(IOVParentData* parent) { ParentDataAppletChanged(); }
  void HandleChildDataAppletClosing(IOVChildData* child) {}

  // ---- surroundings
  // The session of the applet's object-server document; nil without one.
  ComPtr<IOVSession> GetSession();
  ComPtr<IOVOSBrowserForm> GetOSBrowserForm();
  ComPtr<IOVOSDocumentForm> GetOSDocumentForm();

  // ---- commit, rollback and the transaction buttons
  // On the root's sandbox (change-log), whichever applet is asked.
  void Commit();
  void Rollback();
  // The buttons of the top-most applet once it has been shown.
  void SetTransactionButtonStates();
  void EnableTransactionButtons();
  // Commit and rollback off; refresh stays on in mode 1.
  void DisableTransactionButtons(int32_t mode);
  // The flash timer's handler: three frames, then the normal bitmap.
  void FlashRefreshButton(TObject* sender);
  // ---- events of the data layer and of data modules
  // A data module's transaction below the root's change-log has updates: the next data change refreshes.
  void OnUpdatesAvailable(IOVTransaction* transaction);
  // The handlers installed on the form's proxies and tables.
  void RedirectSafeCallException(TObject* sender, const QString& exceptionClassName, const QString& message,
                                 quintptr address, const QString& objectClassName, bool silent);
  void RedirectTrace(TObject* sender, const QString& text, TOVDBTraceEventLevel level);
  void RedirectLogError(TObject* sender, const QString& text, TOVDBTraceEventLevel level);
  // ---- server services
  // Starts service and follows it by polling until it ends; a blocking
  // service or a failed start is reported at once. Without a progress
  // callback the service counts in the applet's progress bar, which has a
  // Cancel button. A start that raises is reported with COVAPIUndefined and
  // raised again.
  void StartDBServiceWProg(IOVDBService* service, int32_t jobID, const TOVDBServiceProgressCallback& progress,
                           const TOVDBServiceCallback& callback);
  void StartDBService(IOVDBService* service, int32_t jobID, const TOVDBServiceCallback& callback);
  // Presses the bar's Cancel and polls at once.
  void CancelDBServices();
  // Whether this very interface pointer runs.
  bool IsDBServiceRunning(IOVDBService* service);
  bool GetAreDBServicesRunning();
  int32_t GetDBServicesCount();
  // The poll: first 200 ms after the first start, then 500 ms later each time.
  void HandleDBServiceTimerElapsed(TObject* sender);
  // The class ids the applet shows, built by BuildClassesUsedList on first use.
  TOVSortedIntegerList& GetClassesUsed();
  // ---- access checks, classes, business rules, preferences
  // The session's access values (3: none); a class name is turned into its id first.
  int32_t GetFieldAccess(int32_t classID, const QString& fieldName);
  int32_t GetFieldAccess(const QString& className, const QString& fieldName);
  bool IsFieldAvailable(int32_t classID, const QString& fieldName);
  bool IsFieldAvailable(const QString& className, const QString& fieldName);
  int32_t GetClassAccess(int32_t classID);
  int32_t GetClassAccess(const QString& className);
  bool IsClassAvailable(int32_t classID);
  bool IsClassAvailable(const QString& className);
  int32_t GetDBServiceAccess(const QString& serviceName);
  bool IsDBServiceAvailable(const QString& serviceName);
  // Commits the root's BR-trigger transaction (refreshed, without progress); whether it committed.
  bool TriggerBusinessRules();
  // The record id is of the class or of one below it, in the root's change-log transaction.
  bool IDIsClass(int32_t id, int32_t classID);
  // The inherited name; a table's own when that is empty.
  QString RetrieveTableNameFromDataset(TDataSet* dataSet) override;
  // Also the data modules' and the parameter override dialogs' preferences.
  void EnforcePreferences() override;

  void CreateInnerObjects() override;
  void CreateExtraInnerObjects() override;
  void Refresh() override;
  void BeforeClose() override;
  // The tree's dirty state is the root's; ignored before the first show.
  void SetDirty(bool value) override;
  bool GetDirty() override;
  void AfterFormIsVisible() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  // The refresh button flashes while the data shown may be out of date.
  bool GetNeedsRefreshing() override;
  void SetNeedsRefreshing(bool value) override;
  // A commit that fails refuses the container's save request.
  void FormSave() override;
  void FormNoSave() override;
  // Refused while server services run or before the construction ends.
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void SetIsolated(bool value) override;
  void SetReadOnlyApplet(bool value) override;
  void InternalSetReadOnlyApplet(bool value) override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  // The instance GUIDs of the outer children, as "ChildDataApplet1", "ChildDataApplet2"...
  void SaveContext(TRegistry& registry) override;
  void LoadContext(TRegistry& registry) override;

  // ---- state, in declaration order
  ComPtr<IOVTransaction> SandboxTransaction;
  ComPtr<IOVTransaction> ChangeLogTransaction;
  ComPtr<IOVTransaction> BRTriggerTransaction;
  QStringList OuterChildDataApplets;  // instance GUIDs from the context
  int32_t RefreshButton = 0;          // toolbar button cookies; 0 none
  int32_t CommitButton = -1;
  int32_t RollbackButton = -1;
  int32_t ViewErrorsButton = 0;
  bool TransactionButtonsDisabled = false;
  int32_t DisableMode = 0;
  int32_t CommitProgressBar = 0;
  bool OuterChildrenReconnected = false;
  bool TransactionsCanRestart = false;
  std::unique_ptr<TOVRequiredClassesList> RequiredClassesList;
  TTimer* RefreshFlashTimer = nullptr;
  int32_t FlashTick = 0;
  bool Committing = false;
  QList<TOVDBServiceInfo> RunningDBServices;
  TTimer* DBServicePollTimer = nullptr;  // owned by the form
  int32_t DBServiceProgressBar = 0;
  int32_t PeakRunningDBServices = 0;  // 0: idle
  bool UpdatesPending = false;
  std::unique_ptr<QList<ComPtr<IOVTransaction>>> TopLevelTransactions;
  std::unique_ptr<TOVSortedIntegerList> ClassesUsed;

 protected:
  // The construction steps that need the inner objects and the container.
  void AfterConstruction() override;

 private:
  // Makes field's transaction below parent on a root.
  ComPtr<IOVTransaction> RootTransaction(ComPtr<IOVTransaction>& field, const std::function<ComPtr<IOVBaseTransaction>()>& parent);
  // The three that exist, sandbox first.
  std::vector<IOVTransaction*> OwnTransactions() const;
  ComPtr<IOVParentData> RootParentData();
  // The applet child is attached to; nil when there is none.
  static ComPtr<IOVDataAppletForm> ParentOf(IOVChildData* child);
  template <class I>
  ComPtr<I> Own() const {
    return QueryTo<I>(FormControler()->GetUnknown());
  }
  void Trace(const QString& text);
  // The events of one of the root's transactions, by what it is to the applet.
  void TransactionEvent(IOVTransaction* transaction, int32_t eventType, OleVariant& data);
  void ErrorCountChanged();
  // Asks the applet, then its children, whether a commit (or a rollback) may go on.
  bool AllowTransactionEnd(bool rollingBack);
  void SubscribeDataAppletChannels(bool subscribing);
  // Whether the applet joined the refresh-document channel (only a top-most one does).
  bool m_refreshChannelJoined = false;
  // The controller of the data applet with that instance GUID; nil when none answers.
  ComPtr<IUnknown> FindDataApplet(const QString& instanceGUID);
  // Runs action, busy, on the dataset of every data source that edits one.
  void ForEachEditingDataSet(const std::function<void(TDataSet&)>& action);
};

// IOVDataAppletForm: the master-detail applet's slots, then the form's
// transaction operations.
class OVOSFRAMEWORK20_EXPORT TOVDataAppletFormInnerObject
    : public TOVContainedFormSlots<TOVMasterDetailAppletFormInnerObject, IOVDataAppletForm> {
  OV_CLASS(TOVDataAppletFormInnerObject, TOVMasterDetailAppletFormInnerObject)
  using MasterDetail = TOVMasterDetailAppletFormInnerObject;

 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;

  TOVDataAppletForm* GetDataAppletForm() const;

  ComPtr<IOVCompoundForm> Get_TopMostCompoundForm() override { return MasterDetail::Get_TopMostCompoundForm(); }
  void ToolbarButtonClick(int32_t cookie, bool down) override { MasterDetail::ToolbarButtonClick(cookie, down); }
  void ActivateApplet() override { MasterDetail::ActivateApplet(); }
  bool Get_LockChannelCaller() override { return MasterDetail::Get_LockChannelCaller(); }
  void Set_LockChannelCaller(bool value) override { MasterDetail::Set_LockChannelCaller(value); }
  bool Get_Isolated() override { return MasterDetail::Get_Isolated(); }
  void Set_Isolated(bool value) override { MasterDetail::Set_Isolated(value); }
  bool Get_IsolationToggleEnabled() override { return MasterDetail::Get_IsolationToggleEnabled(); }
  void Set_IsolationToggleEnabled(bool value) override { MasterDetail::Set_IsolationToggleEnabled(value); }
  bool Get_Constructed() override { return MasterDetail::Get_Constructed(); }
  void Set_Constructed(bool value) override { MasterDetail::Set_Constructed(value); }
  void SimulateUserPreferencesChange() override { MasterDetail::SimulateUserPreferencesChange(); }
  bool AutoTest(int32_t x) override { return MasterDetail::AutoTest(x); }
  bool Get_NeedsRefreshing() override { return MasterDetail::Get_NeedsRefreshing(); }
  void Set_NeedsRefreshing(bool value) override { MasterDetail::Set_NeedsRefreshing(value); }
  bool Get_CanAddToCaption() override { return MasterDetail::Get_CanAddToCaption(); }
  void Set_CanAddToCaption(bool value) override { MasterDetail::Set_CanAddToCaption(value); }
  HRESULT Get_ReadOnlyApplet(bool& value) override { return MasterDetail::Get_ReadOnlyApplet(value); }
  HRESULT Set_ReadOnlyApplet(bool value) override { return MasterDetail::Set_ReadOnlyApplet(value); }
  HRESULT Get_SharedTransactionApplet(bool& value) override { return MasterDetail::Get_SharedTransactionApplet(value); }
  HRESULT Set_SharedTransactionApplet(bool value) override { return MasterDetail::Set_SharedTransactionApplet(value); }
  HRESULT ResyncContext(IOVMasterData* master, const QString& context) override {
    return MasterDetail::ResyncContext(master, context);
  }
  HRESULT GetBookmarkState(QString& value) override { return MasterDetail::GetBookmarkState(value); }
  HRESULT Get_AutoNavName(QString& value) override { return MasterDetail::Get_AutoNavName(value); }
  HRESULT Set_AutoNavName(const QString& value) override { return MasterDetail::Set_AutoNavName(value); }
  HRESULT DoAutoNav(const QString& verbGUID, int32_t classType, const QString& classIndexName, bool addToMRU,
                    ComPtr<IOVMasterDetailAppletForm>& detail) override {
    return MasterDetail::DoAutoNav(verbGUID, classType, classIndexName, addToMRU, detail);
  }
  HRESULT Get_DeferAutoNavTo(QString& value) override { return MasterDetail::Get_DeferAutoNavTo(value); }
  HRESULT Set_DeferAutoNavTo(const QString& value) override { return MasterDetail::Set_DeferAutoNavTo(value); }

  HRESULT DisableTransactionButtons(int32_t mode) override;
  HRESULT EnableTransactionButtons() override;
  HRESULT RefreshTransaction() override;
  HRESULT Commit() override;
  HRESULT Rollback() override;
  HRESULT Get_TransactionsCanRestart(bool& value) override;
  HRESULT Set_TransactionsCanRestart(bool value) override;
  HRESULT ShowTransactionErrors() override;

  // Inherited, then the applet's own IOVParentData.CleanUp.
  void BeforeClose() override;

 private:
  template <class F>
  HRESULT WithDataForm(F&& body);
};

// The class operations of a data applet class.
struct TOVDataAppletClassOperations {
  void (*RequiredServices)(TOVRequiredServicesList&) = nullptr;
  void (*RequiredFields)(TOVRequiredFieldsList&) = nullptr;
  void (*RequiredClasses)(TOVRequiredClassesList&) = nullptr;
};

OVOSFRAMEWORK20_EXPORT void RegisterDataAppletClass(const TClass& formClass,
                                                    const TOVDataAppletClassOperations& operations);
// The operations of the class or of its nearest registered ancestor, by
// class name (a class compiled into several modules has a descriptor in
// each); nothing for a class that is no data applet.
OVOSFRAMEWORK20_EXPORT TOVDataAppletClassOperations FindDataAppletClass(const TClass* formClass);

// Registers T's operations for as long as the module is loaded:
//   const TOVDataAppletClassRegistration<TMyApplet> myAppletOperations;
template <class T>
struct TOVDataAppletClassRegistration {
  TOVDataAppletClassRegistration() { 
    RegisterDataAppletClass(T::StaticClass(), {&T::RequiredServices, &T::RequiredFields, &T::RequiredClasses});
  }
};

// TOVDataAppletForm: roots and children, construction, links, notifications.
//
// - A data applet nested in another applet is the child of the top-most applet; a top-most one is a root until it
//   is attached to another applet (`SetParentData`, or `IOVChildData::Set_ParentData` with the parent's
//   `IOVParentData`, Null detaching). The root owns three transaction proxies made on first request: sandbox (below
//   the session's root transaction; the one top-level transaction), change-log, BR-trigger; each with the form as
//   event handler (the form is its own `IOVProxyEventHandler`, not counted: it unregisters before it lets them go)
//   and `ReadOnlyApplet` as its read-only state. Everything below asks the root through
//   `IOVParentData::Get_BRTriggerTransaction`/ `Get_ChangeLogTransaction` with itself as caller; the root's
//   `TransactionByCaller` may answer another one. `ParentDataAppletChanged` frees the transactions of an applet
//   that is no longer a root and tells its subtree (`COVParentDataAppletChangedNotification`). The session is the
//   document's (`IOVOSDocumentForm::Get_Session`); an applet without one fails its construction.
// - The steps of the construction run in `AfterConstruction` (where the inner objects and the container exist):
//   traces "+TOVDataAppletForm.Create" ... "-TOVDataAppletForm.AfterConstruction" at level 4, the four toolbar
//   buttons on a top-most applet (refresh enabled, commit, rollback, view errors disabled; hints 10105-10108 from
//   the internationalisation service), the role, `TOVDataModule::ConnectTransactions` on the form's own components,
//   the state-change handler of data sources, the duration text of integer duration fields of tables, the poll
//   timer, the required classes, the report redirects of proxies and tables.
// - The link between two applets is two advises on the controllers' connection points keyed by `IOVParentData` (the
//   parents) and `IOVChildData` (the children); each side keeps the other in its connections list
//   (`Get_Connections` answers a handle-table id of kind `HandleKindConnections`) with the cookie of its own
//   advise, -1 while that advise runs. Unadvising removes the entry first. While the parent-closing event runs,
//   `Get_ParentData` answers Null, so the child sees itself as a root in `ParentDataAppletChanged`. The applet's
//   inner object calls `CleanUp` before the form closes.
// - `NotifyChildDataApplet` hands a notification to each child, which passes it on; the three report redirects are
//   complete.

#include "osframework/OVDataAppletForm_FRM.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QScopeGuard>

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Proxy.h"
#include "data/OVDataSet_CO_Session.h"
#include "foundation/OVIntegerList_UNT.h"
#include "foundation/OVTests_TLB.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "osframework/OVDatamodule_DM.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "osframework/OVTransactionInnerObject_O.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/ExtCtrls.h"

namespace {
// Both objects have namespace scope, so they are constructed during static initialisation, before
// a form of this class is created.
const TFormResourceRegistration dataAppletFormResource(TOVDataAppletForm::StaticClass(), [](TComponent&) {});
const TOVDataAppletClassRegistration<TOVDataAppletForm> dataAppletOperations;

// Registered operations by class name. Read and change `byName` only while holding `lock`.
struct TDataAppletClasses {
  QMutex lock;
  QHash<QString, TOVDataAppletClassOperations> byName;  // upper-cased class names
};
// The table is a function-local static, built on the first call, so a registration made while
// other namespace-scope objects are still being constructed finds it ready.
TDataAppletClasses& Classes() {
  static TDataAppletClasses classes;
  return classes;
}

// The toolbar's transaction buttons: bitmap, hint message and its text.
struct TTransactionButton {
  const char* bitmap;
  int32_t hint;
  const char* text;
};
constexpr TTransactionButton RefreshDataButton{"COVBMP_CMN_REFRESHDATA", 10105, "Refresh Data"};
constexpr TTransactionButton CommitDataButton{"COVBMP_CMN_COMMITDATA", 10106, "Save Data Changes"};
constexpr TTransactionButton RollbackDataButton{"COVBMP_CMN_ROLLBACKDATA", 10107, "Undo All"};
constexpr TTransactionButton ViewErrorsButton{"COVBMP_CMN_VIEW_DATA_ERRORS", 10108, "View Warnings/Errors"};

}  // namespace

void TOVRequiredServicesList::Add(const QString& serviceName, bool optional) {
  m_items.push_back({serviceName, optional});
}

void TOVRequiredFieldsList::Add(const OleVariant& classRef, const QString& fieldName, bool optional) {
  m_items.push_back({classRef, fieldName, optional});
}

// Registering a name again replaces its earlier entry. Names that differ only in case are the same
// key.
void RegisterDataAppletClass(const TClass& formClass, const TOVDataAppletClassOperations& operations) {
  QMutexLocker locker(&Classes().lock);
  Classes().byName.insert(formClass.ClassName().toUpper(), operations);
}

// Answers the operations of the nearest registered class, going from `formClass` up through its
// ancestors. A null class, or one not derived from TOVDataAppletForm, gets an empty set, so test
// each operation before calling it.
TOVDataAppletClassOperations FindDataAppletClass(const TClass* formClass) {
  if (!formClass || !formClass->InheritsFromName(u"TOVDataAppletForm")) return {};
  QMutexLocker locker(&Classes().lock);
  for (const TClass* c = formClass; c; c = c->ClassParent()) {
    const auto found = Classes().byName.constFind(c->ClassName().toUpper());
    // Returned by value, so the caller can use the operations after the lock is released.
    if (found != Classes().byName.constEnd()) return *found;
  }
  return {};
}

// ---------------------------------------------------------------------------
// TOVDataAppletForm

TOVDataAppletForm::TOVDataAppletForm(const TOVContainedFormArgs& args) : TOVMasterDetailAppletForm(args) {}

TOVDataAppletForm::~TOVDataAppletForm() {
  // Does nothing when the transactions were already freed, as happens when a root is attached to
  // another applet.
  FreeTransactions();
}

HRESULT TOVDataAppletForm::QueryInterface(const TGUID& iid, void** obj) { return QueryProxyEventHandler(this, iid, obj); }

void TOVDataAppletForm::Trace(const QString& text) {
  // Without a trace service the text is dropped.
  if (ComPtr<IOVTraceService> trace = GetTraceService()) trace->Trace(4, text);
}

// The order matters: the applet first gets its place in the tree, because that decides whose
// transactions the components are connected to further down.
void TOVDataAppletForm::AfterConstruction() {
  TOVMasterDetailAppletForm::AfterConstruction();
  Trace(QStringLiteral("+TOVDataAppletForm.Create"));
  UpdatesPending = false;
  ClassesUsed.reset();
  // A nested applet adds no buttons, so its cookies are not set here.
  if (IsTopMostApplet()) {
    ComPtr<IOVIntlService> intl = GetIntlService();
    auto add = [&](const TTransactionButton& button, bool enabled) {
      const QString hint = intl ? intl->GetResMsg(button.hint) : QString::fromLatin1(button.text);
      const int32_t cookie = AddToolbarButton(OleVariant(QString::fromLatin1(button.bitmap)), hint, 1);
      SetToolbarButton(cookie, true, enabled, false);
      return cookie;
    };
    RefreshButton = add(RefreshDataButton, true);
    CommitButton = add(CommitDataButton, false);
    RollbackButton = add(RollbackDataButton, false);
    // The `::` is needed: inside the member function the plain name means the form's cookie field,
    // which hides the button constant of the same name.
    ViewErrorsButton = add(::ViewErrorsButton, false);
  }
  OuterChildDataApplets.clear();
  if (IsTopMostApplet()) {
    // A top-most applet has no parent at this point and so is its own root. Nothing is freed, and
    // the call only sends the notification to children.
    ParentDataAppletChanged();
  } else {
    // The parent is the top-most applet, not the direct container, so applets nested at several
    // depths all become its direct children.
    ComPtr<IOVParentData> topMost = QueryTo<IOVParentData>(GetTopMostAppletForm().get());
    if (!topMost) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
    // Goes straight to the interface because `SetParentData` refuses an applet that is not
    // top-most.
    OleCheck(Own<IOVChildData>()->Set_ParentData(OleVariant(static_cast<IDispatch*>(topMost.get()))));
  }
  if (IsRootDataAppletForm()) TransactionsCanRestart = true;
  TransactionButtonsDisabled = false;
  // These two requests need the parent link made above. On a root they also create the proxies,
  // unless `TransactionByCaller` supplies others, and a document without a session then raises its
  // exception here.
  const ComPtr<IOVTransaction> changeLog = GetTopChangeLogTransaction();
  const ComPtr<IOVTransaction> brTrigger = GetTopBRTriggerTransaction();
  TOVDataModule::ConnectTransactions(this, brTrigger.get(), changeLog.get());
  BindDataFormComponents(this, [this](TObject* sender) { DataSourceStateChange(sender); });
  // The form owns the timer. It starts disabled, so no tick arrives until something enables it.
  DBServicePollTimer = new TTimer(this);
  DBServicePollTimer->SetEnabled(false);
  DBServicePollTimer->SetOnTimer([this](TObject* sender) { HandleDBServiceTimerElapsed(sender); });
  PeakRunningDBServices = 0;
  RequiredClassesList = std::make_unique<TOVRequiredClassesList>();
  // Looks up by the runtime class, so a derived applet without a registration of its own uses that
  // of its nearest registered ancestor.
  if (const auto operations = FindDataAppletClass(ClassType()); operations.RequiredClasses)
    operations.RequiredClasses(*RequiredClassesList);
  Trace(QStringLiteral("-TOVDataAppletForm.Create"));

  Trace(QStringLiteral("+TOVDataAppletForm.AfterConstruction"));
  RedirectComponentReports(this);
  Trace(QStringLiteral("-TOVDataAppletForm.AfterConstruction"));
}

void TOVDataAppletForm::CreateInnerObjects() { new TOVDataAppletFormInnerObject(FormControler()); }

void TOVDataAppletForm::CreateExtraInnerObjects() {
  TOVMasterDetailAppletForm::CreateExtraInnerObjects();
  auto* transactions = new TOVTransactionInnerObject(FormControler());
  // The handlers below belong to another object and could be called after the form is gone.
  // QPointer turns null when the form is destroyed, and the call then does nothing.
  QPointer<TOVDataAppletForm> self(this);
  transactions->OnGetBRTriggerTransaction = [self](ComPtr<IOVTransaction>& transaction, IUnknown* caller) {
    if (self) self->HandleGetBRTriggerTransaction(transaction, caller);
  };
  transactions->OnGetChangeLogTransaction = [self](ComPtr<IOVTransaction>& transaction, IUnknown* caller) {
    if (self) self->HandleGetChangeLogTransaction(transaction, caller);
  };
  transactions->OnParentClosing = [self](IOVParentData* parent) {
    if (self) self->HandleParentDataAppletClosing(parent);
  };
  transactions->OnChildClosing = [self](IOVChildData* child) {
    if (self) self->HandleChildDataAppletClosing(child);
  };
  new TOVDataSourceInnerObject(FormControler());
}

// ---- the transactions

ComPtr<IOVTransaction> TOVDataAppletForm::RootTransaction(ComPtr<IOVTransaction>& field,
                                                          const std::function<ComPtr<IOVBaseTransaction>()>& parent) {
  // Gives the existing proxy or, on a root, creates it in `field`, a reference to one of the three
  // transaction members. An applet that is not a root gets the field as it is, which is null once
  // `FreeTransactions` has run.
  if (field || !IsRootDataAppletForm()) return field;
  field = ComPtr<IOVTransaction>(static_cast<IOVTransaction*>(new TOVTransactionInterface));
  // This second reference keeps the proxy alive through the calls below, even if one of them leads
  // to the field being reset.
  ComPtr<IOVTransaction> transaction = field;
  // The address tells which member is being filled; the sandbox alone goes into the top-level
  // list.
  if (&field == &SandboxTransaction) RegisterTopLevelTransaction(transaction.get());
  // Registered before the parent and the read-only state are set, so the form is already the
  // handler during those calls.
  transaction->RegisterEventHandler(this);
  // `parent()` may create the next proxy up. On a fresh root, asking for BR-trigger fills that
  // field, then change-log, then sandbox, and the parents are linked on the way back: sandbox
  // first, BR-trigger last.
  transaction->Set_ParentTransaction(parent().get());
  transaction->Set_ReadOnly(ReadOnlyApplet);
  return transaction;
}

ComPtr<IOVTransaction> TOVDataAppletForm::GetSandboxTransaction() {
  return RootTransaction(SandboxTransaction, [this] {
    ComPtr<IOVSession> session = GetSession();
    if (!session) throw Exception(QStringLiteral("The applet's document has no object-server session."));
    return session->Get_RootTransaction();
  });
}

ComPtr<IOVTransaction> TOVDataAppletForm::GetChangeLogTransaction() {
  return RootTransaction(ChangeLogTransaction,
                         [this] { return ComPtr<IOVBaseTransaction>(GetSandboxTransaction().get()); });
}

ComPtr<IOVTransaction> TOVDataAppletForm::GetBRTriggerTransaction() {
  return RootTransaction(BRTriggerTransaction,
                         [this] { return ComPtr<IOVBaseTransaction>(GetChangeLogTransaction().get()); });
}

// Lists the existing proxies, parents before children, and creates none. The pointers are not
// counted, so use them only while the fields still hold the transactions.
std::vector<IOVTransaction*> TOVDataAppletForm::OwnTransactions() const {
  std::vector<IOVTransaction*> own;
  for (const ComPtr<IOVTransaction>* field : {&SandboxTransaction, &ChangeLogTransaction, &BRTriggerTransaction})
    if (*field) own.push_back(field->get());
  return own;
}

// Lets go from the innermost proxy outwards, so a parent is not released before its child. The
// nested tests rely on how the proxies are made: BR-trigger brings change-log with it, and
// change-log brings the sandbox, so an empty sandbox field means that there is nothing to free.
void TOVDataAppletForm::FreeTransactions() {
  if (!SandboxTransaction) return;
  if (ChangeLogTransaction) {
    if (BRTriggerTransaction) {
      BRTriggerTransaction->UnregisterEventHandler(this);
      BRTriggerTransaction.Reset();
    }
    ChangeLogTransaction->UnregisterEventHandler(this);
    ChangeLogTransaction.Reset();
  }
  SandboxTransaction->UnregisterEventHandler(this);
  // The list holds a reference of its own; without this step the sandbox would outlive the reset
  // of the field.
  UnregisterTopLevelTransaction(SandboxTransaction.get());
  SandboxTransaction.Reset();
}

// Creates the list on first use, so callers never meet a null one.
QList<ComPtr<IOVTransaction>>& TOVDataAppletForm::GetTopLevelTransactions() {
  if (!TopLevelTransactions) TopLevelTransactions = std::make_unique<QList<ComPtr<IOVTransaction>>>();
  return *TopLevelTransactions;
}

void TOVDataAppletForm::RegisterTopLevelTransaction(IOVTransaction* transaction) {
  GetTopLevelTransactions().append(ComPtr<IOVTransaction>(transaction));
}

// Compares pointers and removes the first match; a transaction that is not in the list changes
// nothing.
void TOVDataAppletForm::UnregisterTopLevelTransaction(IOVTransaction* transaction) {
  QList<ComPtr<IOVTransaction>>& list = GetTopLevelTransactions();
  for (int i = 0; i < list.size(); ++i)
    if (list[i].get() == transaction) {
      list.removeAt(i);
      return;
    }
}

// Compares unique ids instead of pointers, so a different object that reports the same id also
// counts. `transaction` must not be null.
bool TOVDataAppletForm::IsTopLevelTransaction(IOVTransaction* transaction) {
  const int32_t id = transaction->Get_UniqueID();
  for (const ComPtr<IOVTransaction>& registered : GetTopLevelTransactions())
    if (registered->Get_UniqueID() == id) return true;
  return false;
}

// The root is looked up afresh on each call, so a change of parent takes effect at once. A root
// without the interface raises an exception instead of giving null.
ComPtr<IOVParentData> TOVDataAppletForm::RootParentData() {
  ComPtr<IOVParentData> root = QueryTo<IOVParentData>(GetRootDataAppletForm().get());
  if (!root) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
  return root;
}

ComPtr<IOVTransaction> TOVDataAppletForm::GetTopBRTriggerTransaction() {
  ComPtr<IOVTransaction> transaction;
  // A root takes the same way and asks itself through the interface, so `TransactionByCaller` has
  // its say there too.
  OleCheck(RootParentData()->Get_BRTriggerTransaction(FormControler()->GetUnknown(), transaction));
  return transaction;
}

ComPtr<IOVTransaction> TOVDataAppletForm::GetTopChangeLogTransaction() {
  ComPtr<IOVTransaction> transaction;
  OleCheck(RootParentData()->Get_ChangeLogTransaction(FormControler()->GetUnknown(), transaction));
  return transaction;
}

// Answers for the whole tree below a root. A form that is not a root leaves the result null and
// reports no error, so callers have to ask the root.
void TOVDataAppletForm::HandleGetBRTriggerTransaction(ComPtr<IOVTransaction>& transaction, IUnknown* caller) {
  transaction.Reset();
  if (!IsRootDataAppletForm()) return;
  // The choice made for this caller comes first; the root's own proxy is created only when there
  // is none.
  transaction = TransactionByCaller(caller);
  if (!transaction) transaction = GetBRTriggerTransaction();
}

void TOVDataAppletForm::HandleGetChangeLogTransaction(ComPtr<IOVTransaction>& transaction, IUnknown* caller) {
  transaction.Reset();
  // Same rule as for BR-trigger: a null result from anything but the root.
  if (!IsRootDataAppletForm()) return;
  transaction = TransactionByCaller(caller);
  if (!transaction) transaction = GetChangeLogTransaction();
}

bool TOVDataAppletForm::GetTransactionsCanRestart() {
  if (IsRootDataAppletForm()) return TransactionsCanRestart;
  bool value = false;
  OleCheck(GetRootDataAppletForm()->Get_TransactionsCanRestart(value));
  return value;
}

// The flag lives on the root, and other applets pass the value up. An unchanged value stops early,
// and a new one goes to those proxies that exist.
void TOVDataAppletForm::SetTransactionsCanRestart(bool value) {
  if (!IsRootDataAppletForm()) {
    OleCheck(GetRootDataAppletForm()->Set_TransactionsCanRestart(value));
    return;
  }
  if (value == TransactionsCanRestart) return;
  TransactionsCanRestart = value;
  for (IOVTransaction* transaction : OwnTransactions()) transaction->Set_RestartOnErrors(value);
}

void TOVDataAppletForm::SetReadOnlyApplet(bool value) {
  TOVMasterDetailAppletForm::SetReadOnlyApplet(value);
  if (!IsRootDataAppletForm()) return;
  // Passes on the field and not `value`, so the transactions get the state that the base class
  // settled on.
  for (IOVTransaction* transaction : OwnTransactions()) transaction->Set_ReadOnly(ReadOnlyApplet);
}

void TOVDataAppletForm::InternalSetReadOnlyApplet(bool value) {
  TOVMasterDetailAppletForm::InternalSetReadOnlyApplet(value);
  if (!IsTopMostApplet()) return;
  // A read-only applet keeps commit and rollback visible while the isolation toggle is enabled,
  // since switching can make it writable. With `value` true the buttons follow the toggle; with
  // `value` false they are shown.
  const bool visible = !value || GetIsolationToggleEnabled();
  // A cookie of zero or less means that there is no button to change.
  for (int32_t button : {CommitButton, RollbackButton})
    if (button > 0) SetToolbarButtonVisibleState(button, visible ? OleTrue : OleFalse);
}

void TOVDataAppletForm::SetTransactionIsolation(bool isolated) {
  for (IOVTransaction* transaction : OwnTransactions()) transaction->Set_Isolated(isolated);
}

// Switches the root's transactions between isolated and not, and reloads the data when the applet
// is shown. An applet that is not a root leaves the transactions alone.
void TOVDataAppletForm::SetIsolated(bool value) {
  if (!IsRootDataAppletForm()) {
    TOVMasterDetailAppletForm::SetIsolated(value);
    return;
  }
  // With the toggle disabled the requested value is not applied; a shown applet just refreshes.
  if (!GetIsolationToggleEnabled()) {
    if (Shown()) Refresh();
    return;
  }
  ComPtr<IOVTransaction> sandbox = GetSandboxTransaction();
  // Both states are read before the switch: one decides between refresh and connect, the other
  // whether anything changed.
  const bool wasConnected = sandbox->Get_Connected();
  const bool wasIsolated = sandbox->Get_Isolated();
  SetTransactionIsolation(value);
  // Nothing needs reloading when the applet is not shown or the sandbox kept its mode.
  if (!Shown() || sandbox->Get_Isolated() == wasIsolated) {
    TOVMasterDetailAppletForm::SetIsolated(value);
    return;
  }
  StartBusy();
  // The guard ends the busy state on every way out, including an exception from the refresh or
  // connect.
  const auto endBusy = qScopeGuard([this] { EndBusy(); });
  if (wasConnected) sandbox->Refresh();
  else sandbox->Connect();
  // The switch shows the mode that the sandbox's read-only state gives.
  if (sandbox->Get_ReadOnly() == value) {
    TOVMasterDetailAppletForm::SetIsolated(value);
  } else {
    // The sandbox did not end up as asked. For example, with `value` true and a sandbox that is
    // not read-only, the switch is set to false and the toggle is enabled.
    TOVMasterDetailAppletForm::SetIsolated(!value);
    SetIsolationToggleEnabled(true);
  }
}

// ---- the tree

ComPtr<IOVDataAppletForm> TOVDataAppletForm::ParentOf(IOVChildData* child) {
  // Gives null for a missing child interface and for an empty or Null parent, which is how a walk
  // up the tree recognises its end.
  if (!child) return {};
  OleVariant parent;
  OleCheck(child->Get_ParentData(parent));
  return VarIsClear(parent) ? ComPtr<IOVDataAppletForm>() : QueryTo<IOVDataAppletForm>(parent.ToUnknown().get());
}

// Climbs from this form until a form has no parent, so a root answers itself. The links must not
// form a circle, or the loop would not end.
ComPtr<IOVDataAppletForm> TOVDataAppletForm::GetRootDataAppletForm() {
  ComPtr<IOVDataAppletForm> root = Own<IOVDataAppletForm>();
  while (ComPtr<IOVDataAppletForm> parent = ParentOf(QueryTo<IOVChildData>(root.get()).get())) root = parent;
  return root;
}

bool TOVDataAppletForm::IsRootDataAppletForm() {
  // One COM object can have several interface pointers, so the identities are compared and not the
  // pointers.
  return IdentityOf(GetRootDataAppletForm().get()) == IdentityOf(Own<IOVDataAppletForm>().get());
}

ComPtr<IOVDataAppletForm> TOVDataAppletForm::GetParentDataAppletForm() { return ParentOf(Own<IOVChildData>().get()); }

ComPtr<IOVParentData> TOVDataAppletForm::GetParentData() { return QueryTo<IOVParentData>(GetParentDataAppletForm().get()); }

void TOVDataAppletForm::SetParentData(IOVParentData* parent) {
  // An inner applet keeps the link made during its construction; the attempt is logged and
  // ignored, without an exception.
  if (!IsTopMostApplet()) {
    if (ComPtr<IOVEventLogService> log = GetEventLogService())
      log->LogEvent(2, ClassName() + QStringLiteral(": Cannot set the ParentData property of an inner applet"));
    return;
  }
  OleCheck(Own<IOVChildData>()->Set_ParentData(parent ? OleVariant(static_cast<IDispatch*>(parent))
                                                      : OleVariant::Null()));
}

void TOVDataAppletForm::ParentDataAppletChanged() {
  // Frees before notifying, so the children hear of the change when this applet no longer holds
  // transactions of its own.
  if (!IsRootDataAppletForm()) FreeTransactions();
  // A local copy, because the notification takes its data by reference and a child may write to
  // it.
  OleVariant data = VOLEVariantDummy;
  NotifyChildDataApplet(COVParentDataAppletChangedNotification, data);
}

// The children are called in turn with the same `data`, so a later child sees what an earlier one
// wrote. A failing child raises an exception, and the children after it are not told.
void TOVDataAppletForm::NotifyChildDataApplet(const QString& name, OleVariant& data) {
  TOVConnectionIterator children(FormControler()->GetUnknown(), uuidof<IOVChildData>());
  while (ComPtr<IUnknown> sink = children.Next())
    if (ComPtr<IOVChildData> child = QueryTo<IOVChildData>(sink.get()))
      OleCheck(child->NotificationFromParentData(name, data));
}

// ---- surroundings

ComPtr<IOVOSBrowserForm> TOVDataAppletForm::GetOSBrowserForm() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // Null when there is no browser or when it is not an object-server browser.
  return browser ? QueryTo<IOVOSBrowserForm>(browser.get()) : ComPtr<IOVOSBrowserForm>();
}

ComPtr<IOVOSDocumentForm> TOVDataAppletForm::GetOSDocumentForm() {
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  return document ? QueryTo<IOVOSDocumentForm>(document.get()) : ComPtr<IOVOSDocumentForm>();
}

ComPtr<IOVSession> TOVDataAppletForm::GetSession() {
  ComPtr<IOVOSDocumentForm> document = GetOSDocumentForm();
  // Gives null without an object-server document; `GetSandboxTransaction` turns that into its
  // exception.
  return document ? document->Get_Session() : ComPtr<IOVSession>();
}

// ---- redirects of the components' reports

void TOVDataAppletForm::RedirectSafeCallException(TObject*, const QString& exceptionClassName, const QString& message,
                                                  quintptr address, const QString& objectClassName, bool silent) {
  HandleSafeCallException(exceptionClassName, message, int32_t(address), objectClassName, silent);
}

void TOVDataAppletForm::RedirectTrace(TObject*, const QString& text, TOVDBTraceEventLevel level) {
  // The dataset's trace level is converted to the service's scale. The sending component is not
  // passed on.
  if (ComPtr<IOVTraceService> trace = GetTraceService()) trace->Trace(ConvertDBTraceLevel(level), text);
}

void TOVDataAppletForm::RedirectLogError(TObject*, const QString& text, TOVDBTraceEventLevel level) {
  if (ComPtr<IOVEventLogService> log = GetEventLogService()) log->LogEvent(ConvertDBTraceLevel(level), text);
}

// ---------------------------------------------------------------------------
// TOVDataAppletFormInnerObject

TOVDataAppletForm* TOVDataAppletFormInnerObject::GetDataAppletForm() const {
  // The unchecked cast holds as long as this inner object is created for a TOVDataAppletForm or a
  // class derived from it, as `CreateInnerObjects` does.
  return static_cast<TOVDataAppletForm*>(GetMasterDetailForm());
}

template <class F>
HRESULT TOVDataAppletFormInnerObject::WithDataForm(F&& body) {
  // When the form is gone, `body` is skipped without an error of its own, so a method with an
  // output has to set it beforehand.
  return Guard([&](TOVContainedForm*) {
    if (TOVDataAppletForm* form = GetDataAppletForm()) body(form);
  });
}

HRESULT TOVDataAppletFormInnerObject::DisableTransactionButtons(int32_t mode) {
  return WithDataForm([&](TOVDataAppletForm* form) { form->DisableTransactionButtons(mode); });
}
HRESULT TOVDataAppletFormInnerObject::EnableTransactionButtons() {
  return WithDataForm([](TOVDataAppletForm* form) { form->EnableTransactionButtons(); });
}
HRESULT TOVDataAppletFormInnerObject::RefreshTransaction() {
  return WithDataForm([](TOVDataAppletForm* form) { form->Refresh(); });
}
HRESULT TOVDataAppletFormInnerObject::Commit() {
  return WithDataForm([](TOVDataAppletForm* form) { form->Commit(); });
}
HRESULT TOVDataAppletFormInnerObject::Rollback() {
  return WithDataForm([](TOVDataAppletForm* form) { form->Rollback(); });
}
HRESULT TOVDataAppletFormInnerObject::Get_TransactionsCanRestart(bool& value) {
  // Set first, so the caller reads false when there is no form to ask.
  value = false;
  return WithDataForm([&](TOVDataAppletForm* form) { value = form->GetTransactionsCanRestart(); });
}
HRESULT TOVDataAppletFormInnerObject::Set_TransactionsCanRestart(bool value) {
  return WithDataForm([&](TOVDataAppletForm* form) { form->SetTransactionsCanRestart(value); });
}
HRESULT TOVDataAppletFormInnerObject::ShowTransactionErrors() {
  return WithDataForm([](TOVDataAppletForm* form) { form->ShowTransactionErrors(); });
}

void TOVDataAppletFormInnerObject::BeforeClose() {
  MasterDetail::BeforeClose();
  // The interface is queried on the object itself, so an object that does not offer IOVParentData
  // closes without the clean-up. A failing clean-up raises an exception.
  if (ComPtr<IOVParentData> own = QueryTo<IOVParentData>(static_cast<IOVDataAppletForm*>(this))) OleCheck(own->CleanUp());
}

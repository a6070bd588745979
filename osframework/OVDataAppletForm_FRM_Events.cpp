// Events and container notifications of a data applet.
//
// - Events (`OVDataAppletForm_FRM_Events.cpp`). `ProxyEvent` acts by the transaction it comes from: refresh,
//   rollback, before-commit and before-rollback events only from the change-log, data changes from the change-log
//   or BR-trigger, error count, read-only and commit progress from a top-level transaction. The root runs its own
//   hook, the tree hears the notification (`COVTransaction...Notification`, names in `OVDataAppletForm_FRM.h`); a
//   before-commit or before-rollback answer is the AND of the applets asked, and a child that refuses keeps the
//   question from its own children. Nothing raises back into the data layer: an exception is reported through
//   `HandleSafeCallException`, and one during a before-commit or before-rollback event answers false. A child runs
//   `ParentDataAppletChanged`, which tells its own children, so the parent-changed notification is not passed on a
//   second time. View errors is enabled while the top-level transactions have errors; the error dialog opens by
//   itself only when it becomes enabled and not every error is a warning. `OnUpdatesAvailable` (a module
//   transaction below the root's change-log) makes the next data change call `TransactionRefreshed`.
// - Container notifications: a class notification makes the applet need refreshing when the session's
//   `IsSubClassOf`(used class, notified class) holds for a class of `GetClassesUsed`, not while committing; signal
//   notifications call `SignalRaised`/`SignalChanged`. Broadcasts: every data applet subscribes to
//   `COVFindDataAppletChannel` and `COVReconnectChildDataAppletsChannel`, a top-most one also to
//   `COVRefreshDocumentChannel` (its document's: `Refresh`). The find channel carries [instance GUID, handle-table
//   id of a `TOVFindAppletCallback`] (the master/detail applets' reply object): the applet with that GUID fills a
//   live reply of that kind and writes nowhere else. The context keeps the outer children (not the nested ones) as
//   "ChildDataApplet1", "ChildDataApplet2"...; the first reconnect broadcast attaches those that answer, later ones
//   do nothing.

// The data applet's events: what the root makes of the data layer's events on
// its transactions, the notifications that travel down the tree and come from
// the container, and the broadcasts through which data applets of other
// views find and refresh each other.

#include "osframework/OVDataAppletForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CO_Session.h"
#include "foundation/OVConnectionPoints_O.h"
#include "foundation/OVIntegerList_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVUtils_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/com/HandleTable.h"
#include "platform/registry/Registry.h"

namespace {
constexpr int32_t SSavingData = 10110;
const QString OuterChildValueName = QStringLiteral("ChildDataApplet%1");

bool SameTransaction(IOVBaseTransaction* transaction, IOVTransaction* other) {
  return transaction && other && transaction->Get_UniqueID() == other->Get_UniqueID();
}

// The element at offset from the array's lower bound; Empty past its end or for a non-array.
OleVariant ElementOf(const OleVariant& array, int32_t offset) {
  if (!array.IsArray() || array.ArrayLowBound() + offset > array.ArrayHighBound()) return {};
  return array.GetElement(array.ArrayLowBound() + offset);
}
}  // namespace

// ---- the data layer's events

void TOVDataAppletForm::ProxyEvent(IOVProxy* proxy, int32_t eventType, OleVariant& data) {
  try {
    ComPtr<IOVTransaction> transaction = QueryTo<IOVTransaction>(proxy);
    if (!transaction) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
    TransactionEvent(transaction.get(), eventType, data);
  } catch (...) {
    // A commit or rollback whose checks failed does not go on.
    if (eventType == COVProxyEventBeforeCommit || eventType == COVProxyEventBeforeRollback) data = false;
    const TSafeCallExceptionInfo info = DescribeSafeCallException(std::current_exception());
    HandleSafeCallException(info.exceptionClass, info.message, 0, ClassName(), info.silent);
  }
}

void TOVDataAppletForm::TransactionEvent(IOVTransaction* transaction, int32_t eventType, OleVariant& data) {
  const bool topLevel = IsTopLevelTransaction(transaction);
  const bool changeLog = !topLevel && SameTransaction(transaction, ChangeLogTransaction.get());
  const bool brTrigger = !topLevel && !changeLog && SameTransaction(transaction, BRTriggerTransaction.get());
  const auto notify = [this](const QString& name) {
    OleVariant empty;
    NotifyChildDataApplet(name, empty);
  };
  switch (eventType) {
    case COVProxyEventBeforeRefresh:
      if (!changeLog) return;
      notify(COVTransactionBeforeRefreshNotification);
      TransactionBeforeRefreshed();
      break;
    case COVProxyEventAfterRefresh:
      if (!changeLog) return;
      notify(COVTransactionRefreshedNotification);
      TransactionRefreshed();
      break;
    case COVProxyEventDataChanged:
      if (!changeLog && !brTrigger) return;
      SetDirty(true);
      if (!changeLog) return;
      if (UpdatesPending) {
        TransactionRefreshed();
        UpdatesPending = false;
      }
      notify(COVTransactionDataChangedNotification);
      break;
    case COVProxyEventErrorCountChanged:
      if (topLevel) ErrorCountChanged();
      break;
    case COVProxyEventBeforeCommit:
    case COVProxyEventBeforeRollback:
      if (changeLog) data = AllowTransactionEnd(eventType == COVProxyEventBeforeRollback);
      break;
    case COVProxyEventAfterRollback:
      if (!changeLog) return;
      TransactionRollbackCompleted();
      notify(COVTransactionRolledBackNotification);
      break;
    case COVProxyEventReadOnlyChanged: {
      if (!topLevel) return;
      const bool readOnly = data.ToBool();
      if (readOnly == GetReadOnlyApplet()) return;
      InternalSetReadOnlyApplet(readOnly);
      if (!Constructed) return;
      TransactionReadOnlyChanged();
      notify(COVTransactionReadOnlyChangedNotification);
      break;
    }
    case COVProxyEventCommitProgress: {
      if (!topLevel) return;
      QString text = transaction->Get_CommitProgressText();
      if (text.isEmpty()) {
        ComPtr<IOVIntlService> intl = GetIntlService();
        text = intl ? intl->GetResMsg(SSavingData) : QString();
        if (text.isEmpty()) text = QStringLiteral("Saving data...");
      }
      SetProgress(CommitProgressBar, transaction->Get_CommitProgressPercentage(), text);
      break;
    }
    case COVProxyEventSafecallError:
      HandleSafeCallException(ElementOf(data, 0).ToString(), ElementOf(data, 1).ToString(),
                              ElementOf(data, 2).ToInteger(), ElementOf(data, 3).ToString(),
                              ElementOf(data, 4).ToBool());
      break;
    case COVProxyEventTrace:
      RedirectTrace(this, ElementOf(data, 1).ToString(), TOVDBTraceEventLevel(ElementOf(data, 0).ToInteger()));
      break;
    case COVProxyEventErrorLine:
      RedirectLogError(this, ElementOf(data, 1).ToString(), TOVDBTraceEventLevel(ElementOf(data, 0).ToInteger()));
      break;
    default: break;
  }
}

void TOVDataAppletForm::ErrorCountChanged() {
  int32_t count = 0;
  bool onlyWarnings = true;
  for (const ComPtr<IOVTransaction>& transaction : GetTopLevelTransactions()) {
    count += transaction->Get_ErrorCount();
    if (onlyWarnings) onlyWarnings = transaction->Get_OnlyWarnings();
  }
  const bool wasEnabled = GetToolbarButtonEnabledState(ViewErrorsButton) == OleTrue;
  SetToolbarButtonEnabledState(ViewErrorsButton, ToOleBool(count > 0));
  // The dialog opens by itself only when the button becomes enabled for real errors.
  if (count > 0 && !wasEnabled && !onlyWarnings) ShowTransactionErrors();
}

bool TOVDataAppletForm::AllowTransactionEnd(bool rollingBack) {
  bool allow = true;
  if (rollingBack)
    TransactionIsRollingBack(allow);
  else
    TransactionIsCommiting(allow);
  if (!allow) return false;
  OleVariant answer = true;
  NotifyChildDataApplet(rollingBack ? COVTransactionRollingBackNotification : COVTransactionCommittingNotification,
                        answer);
  return answer.ToBool();
}

// ---- the tree

void TOVDataAppletForm::NotificationFromParentData(const QString& name, OleVariant& data, bool& propagate) {
  if (name == COVTransactionRefreshedNotification) {
    TransactionRefreshed();
  } else if (name == COVTransactionBeforeRefreshNotification) {
    TransactionBeforeRefreshed();
  } else if (name == COVTransactionCommittingNotification || name == COVTransactionRollingBackNotification) {
    bool allow = true;
    if (name == COVTransactionCommittingNotification)
      TransactionIsCommiting(allow);
    else
      TransactionIsRollingBack(allow);
    // A child that refuses keeps the question from its own children.
    if (!allow) propagate = false;
    data = data.ToBool() && allow;
  } else if (name == COVTransactionRolledBackNotification) {
    TransactionRollbackCompleted();
  } else if (name == COVTransactionReadOnlyChangedNotification) {
    TransactionReadOnlyChanged();
  } else if (name == COVDirtyChangedNotification) {
    if (IsTopMostApplet()) SetTransactionButtonStates();
  } else if (name == COVParentDataAppletChangedNotification) {
    ParentDataAppletChanged();
    propagate = false;  // it told the children itself
  } else if (name == COVTransactionDataChangedNotification) {
    if (UpdatesPending) TransactionRefreshed();
    UpdatesPending = false;
  }
}

void TOVDataAppletForm::OnUpdatesAvailable(IOVTransaction* transaction) {
  if (!transaction) return;
  if (SameTransaction(transaction->Get_ParentTransaction().get(), GetTopChangeLogTransaction().get()))
    UpdatesPending = true;
}

// ---- the container's notifications

void TOVDataAppletForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVMasterDetailAppletForm::NotificationFromContainer(id, params, passOn);
  if (id == COVClassNotification) {
    if (Committing || GetNeedsRefreshing()) return;
    const TOVSortedIntegerList& used = GetClassesUsed();
    if (used.Count() == 0) return;
    ComPtr<IOVSession> session = GetSession();
    if (!session) return;
    const int32_t changed = params.ToInteger();
    for (int32_t i = 0; i < used.Count(); ++i)
      if (session->IsSubClassOf(used.Items(i), changed)) {
        SetNeedsRefreshing(true);
        return;
      }
  } else if (id == COVSignalRaisedNotification) {
    SignalRaised(params.ToInteger());
  } else if (id == COVSignalChangedNotification) {
    SignalChanged(params.ToInteger());
  }
}

// ---- broadcasts

void TOVDataAppletForm::SubscribeDataAppletChannels(bool subscribing) {
  ComPtr<IOVBroadcastService> service = GetBroadcastService();
  ComPtr<IOVBroadcastSubscriber> subscriber = Own<IOVBroadcastSubscriber>();
  QStringList channels{COVFindDataAppletChannel, COVReconnectChildDataAppletsChannel};
  // Leaving takes the refresh channel when it was joined: the applet may no longer know itself as top-most by
  // then, and leaving a channel never joined is an error of the broadcast service.
  const bool refresh = subscribing ? IsTopMostApplet() : m_refreshChannelJoined;
  if (refresh) channels << COVRefreshDocumentChannel;
  m_refreshChannelJoined = subscribing && refresh;
  for (const QString& channel : channels)
    if (subscribing)
      service->ConnectToChannel(channel, subscriber.get());
    else
      service->DisconnectFromChannel(channel, subscriber.get());
}

void TOVDataAppletForm::AfterRegistrationWithContainer() {
  TOVMasterDetailAppletForm::AfterRegistrationWithContainer();
  SubscribeDataAppletChannels(true);
}

void TOVDataAppletForm::BeforeUnregistrationFromContainer() {
  TOVMasterDetailAppletForm::BeforeUnregistrationFromContainer();
  SubscribeDataAppletChannels(false);
}

void TOVDataAppletForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVMasterDetailAppletForm::ReceiveBroadcast(channel, sender, data);
  if (channel == COVFindDataAppletChannel) {
    if (ElementOf(data, 0).ToString() != InstanceGUID) return;
    // The sender's reply object, by its id: a stale or foreign id finds nothing.
    const OleVariant id = ElementOf(data, 1);
    auto* reply = VarIsClear(id) ? nullptr
                                 : THandleTable::Global().FindAs<TOVFindAppletCallback>(uint32_t(id.ToInteger()),
                                                                                       HandleKindFindAppletCallback);
    if (reply) reply->Applet = FormControler()->GetUnknown();
  } else if (channel == COVReconnectChildDataAppletsChannel) {
    ReconnectToOuterChildDataApplets();
  } else if (channel == COVRefreshDocumentChannel) {
    const TVarType type = data.VarType();
    if (type != varUnknown && type != varDispatch) return;
    ComPtr<IOVDocumentForm> target = QueryTo<IOVDocumentForm>(data.ToUnknown().get());
    if (target && IdentityOf(target.get()) == IdentityOf(GetDocumentForm().get())) Refresh();
  }
}

// ---- outer children

void TOVDataAppletForm::SaveContext(TRegistry& registry) {
  TOVMasterDetailAppletForm::SaveContext(registry);
  int number = 0;
  try {
    TOVConnectionIterator children(FormControler()->GetUnknown(), uuidof<IOVChildData>());
    while (ComPtr<IUnknown> sink = children.Next()) {
      ComPtr<IOVContainedForm> child = QueryTo<IOVContainedForm>(sink.get());
      if (!child) continue;
      ComPtr<IOVContainerForm> container;
      OleCheck(child->Get_ContainerForm(container));
      QString containerGUID;
      if (ComPtr<IOVContainedForm> containerForm = QueryTo<IOVContainedForm>(container.get()))
        OleCheck(containerForm->Get_InstanceGUID(containerGUID));
      if (containerGUID == InstanceGUID) continue;  // nested in this applet
      QString childGUID;
      OleCheck(child->Get_InstanceGUID(childGUID));
      registry.WriteString(OuterChildValueName.arg(++number), childGUID);
    }
  } catch (const Exception& e) {
    LocShowMessage(e.Message());
  }
}

void TOVDataAppletForm::LoadContext(TRegistry& registry) {
  TOVMasterDetailAppletForm::LoadContext(registry);
  for (int number = 1;; ++number) {
    const QString name = OuterChildValueName.arg(number);
    const QString value = registry.ValueExists(name) ? registry.ReadString(name) : QString();
    if (value.isEmpty()) break;
    OuterChildDataApplets << value;
  }
}

ComPtr<IUnknown> TOVDataAppletForm::FindDataApplet(const QString& instanceGUID) {
  TOVFindAppletCallback reply;
  const uint32_t id = THandleTable::Global().Add(&reply, HandleKindFindAppletCallback);
  const auto removeReply = qScopeGuard([id] { THandleTable::Global().Remove(id); });
  GetBroadcastService()->SendToChannel(COVFindDataAppletChannel, FormControler()->GetUnknown(),
                                       VarArrayOf({OleVariant(instanceGUID), OleVariant(int32_t(id))}), false);
  return reply.Applet;
}

void TOVDataAppletForm::ReconnectToOuterChildDataApplets() {
  if (OuterChildrenReconnected) return;
  OuterChildrenReconnected = true;
  ComPtr<IOVParentData> self = Own<IOVParentData>();
  for (const QString& instanceGUID : std::as_const(OuterChildDataApplets)) {
    ComPtr<IUnknown> found = FindDataApplet(instanceGUID);
    if (ComPtr<IOVChildData> child = found ? QueryTo<IOVChildData>(found.get()) : ComPtr<IOVChildData>())
      OleCheck(child->Set_ParentData(OleVariant(static_cast<IDispatch*>(self.get()))));
  }
}

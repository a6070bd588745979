/*
 * Answers transaction queries from the applet's form and keeps parent/child links between applets
 * in step at both ends. Linking starts with one advise: the remote point fires its connect event,
 * the remote side registers and advises back, and the connections list, searched before each
 * advise, ends the exchange. Unlinking runs the same way, with the entry removed before the
 * unadvise. The Get_ methods empty their result before they work, and the public operations turn
 * exceptions into HRESULTs, which the connect events turn back into exceptions with OleCheck.
 */
#include "osframework/OVTransactionInnerObject_O.h"

#include "foundation/OVIntegerList_UNT.h"
#include "framework/OVDataInnerObject_O.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/com/Exceptions.h"
#include "platform/com/HandleTable.h"

namespace {

// For callers that can't go on without the interface: its absence becomes an exception carrying
// E_NOINTERFACE, which Guarded later hands out as a failure code.
template <class I>
ComPtr<I> Required(IUnknown* from) {
  ComPtr<I> intf = QueryTo<I>(from);
  if (!intf) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
  return intf;
}

}  // namespace

// ---------------------------------------------------------------------------
// TOVBaseDataAppletFormInnerObject

TOVDataAppletForm* TOVBaseDataAppletFormInnerObject::GetForm() const {
  // Gives nil both without a controller and when the controlled form is of another class, so each
  // caller tests the result.
  return Controler() ? dynamic_cast<TOVDataAppletForm*>(Controler()->ControledForm()) : nullptr;
}

void TOVBaseDataAppletFormInnerObject::ReportError(const QString& message, int32_t type) {
  TOVDataAppletForm* form = GetForm();
  // The log service is reached through the form; once either is gone the message is dropped
  // silently.
  if (ComPtr<IOVEventLogService> log = form ? form->GetEventLogService() : ComPtr<IOVEventLogService>())
    log->LogEvent(type, ClassName() + QStringLiteral(": ") + message);
}

// ---------------------------------------------------------------------------
// TOVDataSourceInnerObject

HRESULT TOVDataSourceInnerObject::Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) {
  // Cleared outside the guarded body, so a failure or a vanished form leaves an empty reference
  // instead of the caller's old one.
  value.Reset();
  return Guarded([&] {
    if (TOVDataAppletForm* form = GetForm()) value = form->GetTopBRTriggerTransaction();
  });
}

HRESULT TOVDataSourceInnerObject::Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) {
  value.Reset();
  return Guarded([&] {
    if (TOVDataAppletForm* form = GetForm()) value = form->GetTopChangeLogTransaction();
  });
}

HRESULT TOVDataSourceInnerObject::OnUpdatesAvailable(IOVTransaction* transaction) {
  return Guarded([&] {
    // Without a form the notification is swallowed and the caller still gets S_OK.
    if (TOVDataAppletForm* form = GetForm()) form->OnUpdatesAvailable(transaction);
  });
}

HRESULT TOVDataSourceInnerObject::Get_ClassesUsed(OleVariant& value) {
  value = OleVariant();
  return Guarded([&] {
    if (TOVDataAppletForm* form = GetForm()) value = form->GetClassesUsed().GetAsVariantArray();
  });
}

// ---------------------------------------------------------------------------
// TOVTransactionInnerObject

TOVTransactionInnerObject::TOVTransactionInnerObject(TOVFormControler* controller)
    : TImplements(controller), m_connectionsId(THandleTable::Global().Add(&Connections(), HandleKindConnections)) {
  TFixConnectionPoints* points = controller->ConnectionPoints()->FixConnectionPoints();
  // An IOVParentData arriving on this point makes its owner a parent of this applet; the child
  // point below mirrors that. Both lambdas hold a bare this, so the points may fire only while
  // this object lives.
  points->CreateConnectionPoint(uuidof<IOVParentData>(), ckMulti, [this](IUnknown* sink, bool connecting) {
    ConnectEventFromParentData(sink, connecting);
  });
  points->CreateConnectionPoint(uuidof<IOVChildData>(), ckMulti, [this](IUnknown* sink, bool connecting) {
    ConnectEventFromChildData(sink, connecting);
  });
}

// The handle table was given the bare address of the connections list, so the id has to be
// withdrawn before that address goes stale.
TOVTransactionInnerObject::~TOVTransactionInnerObject() { THandleTable::Global().Remove(m_connectionsId); }

// ---- IOVParentData

HRESULT TOVTransactionInnerObject::CleanUp() {
  return Guarded([&] {
    // Children go first, then parents. An unadvise that fails raises out of the walk and reaches
    // the caller as the returned HRESULT.
    DoOperationOnChildren([this](IUnknown* child, int32_t cookie) { UnRegisterChild(child, cookie); });
    DoOperationOnParents([this](IUnknown* parent, int32_t cookie) { UnRegisterParent(parent, cookie); });
  });
}

HRESULT TOVTransactionInnerObject::Get_BRTriggerTransaction(IUnknown* caller, ComPtr<IOVTransaction>& value) {
  value.Reset();
  return Guarded([&] {
    // The handler decides which transaction this caller gets; with no handler set the answer is
    // S_OK and an empty reference.
    if (OnGetBRTriggerTransaction) OnGetBRTriggerTransaction(value, caller);
  });
}

HRESULT TOVTransactionInnerObject::Get_ChangeLogTransaction(IUnknown* caller, ComPtr<IOVTransaction>& value) {
  value.Reset();
  return Guarded([&] {
    if (OnGetChangeLogTransaction) OnGetChangeLogTransaction(value, caller);
  });
}

// ---- IOVChildData

HRESULT TOVTransactionInnerObject::Get_ParentData(OleVariant& value) {
  value = OleVariant::Null();
  return Guarded([&] {
    // While the parent-closing event runs the answer stays Null, so a handler that asks for the
    // parent is not given the one that is leaving.
    if (!m_parentVisible) return;
    TOVConnectionIterator parents(OwnChild(), uuidof<IOVParentData>());
    // Only the first sink of the parent point is looked at, as Set_ParentData drops the former
    // parents before it links a new one.
    ComPtr<IUnknown> parent = parents.Next();
    ComPtr<IOVDataAppletForm> form = QueryTo<IOVDataAppletForm>(parent.get());
    value = OleVariant(static_cast<IDispatch*>(form.get()));
  });
}

HRESULT TOVTransactionInnerObject::Set_ParentData(const OleVariant& value) {
  return Guarded([&] {
    // Makes a parent that is set from inside a parent-closing handler visible at once, not only
    // when the event ends.
    m_parentVisible = true;
    bool changed = false;
    auto unregisterFromParents = [this] {
      DoOperationOnParents([this](IUnknown* parent, int32_t cookie) { UnRegisterParent(parent, cookie); });
    };
    if (value.IsNull()) {
      unregisterFromParents();
      // Null counts as a change even if no parent was linked, so the form is told in either case.
      changed = true;
    } else {
      // Queried before anything is detached: a value without IOVParentData raises here and the
      // present parent stays linked.
      ComPtr<IOVParentData> parent = Required<IOVParentData>(value.ToUnknown().get());
      // Setting the parent that is already linked does nothing, and the form is not told.
      if (Connections().Find(parent.get()) == 0) {
        unregisterFromParents();
        RegisterWithRemoteParent(parent.get());
        changed = true;
      }
    }
    if (TOVDataAppletForm* form = changed ? GetForm() : nullptr) form->ParentDataAppletChanged();
  });
}

HRESULT TOVTransactionInnerObject::NotificationFromParentData(const QString& name, OleVariant& data) {
  return Guarded([&] {
    TOVDataAppletForm* form = GetForm();
    if (!form) return;
    bool propagate = true;
    // The form may change data and clear propagate; the children then get the changed data, or
    // nothing.
    form->NotificationFromParentData(name, data, propagate);
    if (propagate) form->NotifyChildDataApplet(name, data);
  });
}

// ---- linking

void TOVTransactionInnerObject::RegisterWithRemoteParent(IOVParentData* parent) {
  // Example: child C links to parent P. C's list holds P with -1 while C advises on P's child
  // point; P's event finds no C and advises on C's parent point; C's event then finds the -1,
  // which is not 0, and stops. Without this test the two would go on advising each other.
  if (Connections().Find(parent) == 0) AdviseOwnOn(Connections(), parent, uuidof<IOVChildData>(), OwnChild());
}

HRESULT TOVTransactionInnerObject::RegisterChildDataApplet(IOVChildData* child) {
  return Guarded([&] {
    if (Connections().Find(child) == 0) AdviseOwnOn(Connections(), child, uuidof<IOVParentData>(), OwnParent());
  });
}

HRESULT TOVTransactionInnerObject::RegisterParentDataApplet(IOVParentData* parent) {
  return Guarded([&] { RegisterWithRemoteParent(parent); });
}

HRESULT TOVTransactionInnerObject::UnregisterChildDataApplet(IOVChildData* child) {
  return Guarded([&] {
    // A cookie of 0 means not linked, so unregistering twice, or again from the event of the first
    // unadvise, is harmless and answers S_OK.
    const int32_t cookie = Connections().Find(child);
    if (cookie != 0) UnRegisterChild(child, cookie);
  });
}

HRESULT TOVTransactionInnerObject::UnRegisterParentDataApplet(IOVParentData* parent) {
  return Guarded([&] {
    const int32_t cookie = Connections().Find(parent);
    if (cookie != 0) UnRegisterParent(parent, cookie);
  });
}

// The entry goes before the unadvise, so that the connect events it causes find nothing left to do.
void TOVTransactionInnerObject::UnRegisterChild(IUnknown* child, int32_t cookie) {
  // The cookie was issued by the child's parent point, so it is valid only there. The point is
  // fetched before the entry is removed; if that raises, the entry is kept.
  ComPtr<IConnectionPoint> point = RemoteConnectionPoint(child, uuidof<IOVParentData>());
  Connections().Remove(child);
  OleCheck(point->Unadvise(cookie));
}

void TOVTransactionInnerObject::UnRegisterParent(IUnknown* parent, int32_t cookie) {
  ComPtr<IConnectionPoint> point = RemoteConnectionPoint(parent, uuidof<IOVChildData>());
  Connections().Remove(parent);
  OleCheck(point->Unadvise(cookie));
}

void TOVTransactionInnerObject::ConnectEventFromChildData(IUnknown* sink, bool connecting) {
  ComPtr<IOVChildData> child = Required<IOVChildData>(sink);
  if (connecting) {
    OleCheck(RegisterChildDataApplet(child.get()));
    return;
  }
  // When the child starts the unlinking, this drops the link's other half; when this side started
  // it, the entry is already gone and only the closing handler is left to run.
  OleCheck(UnregisterChildDataApplet(child.get()));
  if (OnChildClosing) OnChildClosing(child.get());
}

void TOVTransactionInnerObject::ConnectEventFromParentData(IUnknown* sink, bool connecting) {
  ComPtr<IOVParentData> parent = Required<IOVParentData>(sink);
  if (connecting) {
    OleCheck(RegisterParentDataApplet(parent.get()));
    return;
  }
  OleCheck(UnRegisterParentDataApplet(parent.get()));
  m_parentVisible = false;
  try {
    if (OnParentClosing) OnParentClosing(parent.get());
  } catch (...) {
    // Restored on the failure path too; otherwise Get_ParentData would go on answering Null until
    // a later Set_ParentData or closing event.
    m_parentVisible = true;
    throw;
  }
  m_parentVisible = true;
}

// ---- walking the links

void TOVTransactionInnerObject::DoOperation(const TGUID& iid, const QString& walkName,
                                            const TOVDependentDataProc& operation) {
  TOVConnectionIterator sinks(OwnChild(), iid);
  while (ComPtr<IUnknown> sink = sinks.Next()) {
    // The list is keyed by interface address, and one applet has different addresses as parent and
    // as child. The sink is therefore queried for exactly the iid it was registered under.
    void* key = nullptr;
    sink->QueryInterface(iid, &key);
    // The extra reference is given back at once; sink keeps the object alive while key is used
    // below.
    if (key) static_cast<IUnknown*>(key)->Release();
    const int32_t cookie = key ? Connections().Find(key) : 0;
    if (cookie != 0) operation(static_cast<IUnknown*>(key), cookie);
    else ReportError(QStringLiteral("Cookie not found in %1.").arg(walkName), 2);
  }
}

void TOVTransactionInnerObject::DoOperationOnChildren(const TOVDependentDataProc& operation) {
  DoOperation(uuidof<IOVChildData>(), QStringLiteral("DoOperationOnChildren"), operation);
}

void TOVTransactionInnerObject::DoOperationOnParents(const TOVDependentDataProc& operation) {
  DoOperation(uuidof<IOVParentData>(), QStringLiteral("DoOperationOnParents"), operation);
}

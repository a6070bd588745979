// TOVDataInnerObject: master and detail data of a form.
//
// - `TOVDataInnerObject` is both `IOVMasterData` and `IOVDetailData` of a form: two multi-sink connection points on
//   the controller; a link is two advises, each side's `Connections` entry holding its own cookie (-1 while
//   advising). Each (detail, master) link has a `TOVConnectionTimer` (500 ms, owned by the application object, also
//   freed with the inner object at the latest) for the stable notification; a busy form only marks
//   `NotifiedWhileBusy`. `Get_Connections` answers a handle-table id of kind `HandleKindConnections`
//   (`FindConnections` reads it back).

#include "framework/OVDataInnerObject_O.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/AppObjects.h"

namespace {

constexpr uint32_t StableNotificationDelay = 500;

ComPtr<IOVMasterData> MasterOf(const OleVariant& value) {
  ComPtr<IOVMasterData> master = QueryTo<IOVMasterData>(value.ToUnknown().get());
  if (!master) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
  return master;
}

}  // namespace

ComPtr<IConnectionPoint> RemoteConnectionPoint(IUnknown* remote, const TGUID& iid) {
  ComPtr<IConnectionPointContainer> container = QueryTo<IConnectionPointContainer>(remote);
  if (!container) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
  ComPtr<IConnectionPoint> point;
  OleCheck(container->FindConnectionPoint(iid, point.Out()));
  return point;
}

void AdviseOwnOn(TOVConnections& connections, IUnknown* remote, const TGUID& pointIID, IUnknown* own) {
  connections.Add(remote, -1);
  try {
    int32_t cookie = 0;
    OleCheck(RemoteConnectionPoint(remote, pointIID)->Advise(own, &cookie));
    connections.Remove(remote);
    connections.Add(remote, cookie);
  } catch (...) {
    connections.Remove(remote);
    throw;
  }
}

TOVConnectionTimer::TOVConnectionTimer(TComponent* owner, IOVMasterData* master) : TTimer(owner), Master(master) {
  SetEnabled(false);
  SetInterval(StableNotificationDelay);
}

TOVDataInnerObject::TOVDataInnerObject(TOVFormControler* controller)
    : TImplements(controller),
      m_connectionsId(THandleTable::Global().Add(&Connections(), HandleKindConnections)) {
  TFixConnectionPoints* points = controller->ConnectionPoints()->FixConnectionPoints();
  points->CreateConnectionPoint(uuidof<IOVDetailData>(), ckMulti,
                                [this](IUnknown* sink, bool connecting) { ConnectEventFromDetailData(sink, connecting); });
  points->CreateConnectionPoint(uuidof<IOVMasterData>(), ckMulti,
                                [this](IUnknown* sink, bool connecting) { ConnectEventFromMasterData(sink, connecting); });
}

TOVDataInnerObject::~TOVDataInnerObject() {
  THandleTable::Global().Remove(m_connectionsId);
  // Timers of links that were never ended must not fire on a freed object.
  for (TOVConnectionTimer* timer : std::exchange(m_timers, {})) timer->Free();
}

template <class F>
HRESULT TOVDataInnerObject::Guarded(F&& body) {
  try {
    body();
    return S_OK;
  } catch (...) {
    return SafeCallException(std::current_exception());
  }
}

// ---- IOVMasterData: the context

HRESULT TOVDataInnerObject::Get_Key(int32_t index, QString& value) {
  return Guarded([&] { value = m_context.Get_Key(index); });
}
HRESULT TOVDataInnerObject::Get_Operator(int32_t index, int32_t& value) {
  return Guarded([&] { value = m_context.Get_Operator(index); });
}
HRESULT TOVDataInnerObject::Get_Value(int32_t index, OleVariant& value) {
  return Guarded([&] { value = m_context.Get_Value(index); });
}
HRESULT TOVDataInnerObject::Get_ValueForKey(const QString& key, int32_t index, OleVariant& value) {
  return Guarded([&] { value = m_context.Get_ValueForKey(key, index); });
}
HRESULT TOVDataInnerObject::Get_ValueForKeyIncludingNull(const QString& key, int32_t index, OleVariant& value) {
  return Guarded([&] { value = m_context.Get_ValueForKeyIncludingNull(key, index); });
}
HRESULT TOVDataInnerObject::Get_OperatorForKey(const QString& key, int32_t index, int32_t& value) {
  return Guarded([&] { OleCheck(m_context.Get_OperatorForKey(key, index, value)); });
}
HRESULT TOVDataInnerObject::Get_Count(int32_t& value) {
  return Guarded([&] { OleCheck(m_context.Get_Count(value)); });
}
HRESULT TOVDataInnerObject::Get_KeyCount(const QString& key, int32_t& value) {
  return Guarded([&] { OleCheck(m_context.Get_KeyCount(key, value)); });
}
HRESULT TOVDataInnerObject::Get_KeyCountIncludingNull(const QString& key, int32_t& value) {
  return Guarded([&] { OleCheck(m_context.Get_KeyCountIncludingNull(key, value)); });
}
HRESULT TOVDataInnerObject::Add(const QString& key, int32_t op, const OleVariant& value) {
  return Guarded([&] { m_context.Add(key, op, value); });
}
HRESULT TOVDataInnerObject::Clear() {
  return Guarded([&] { m_context.Clear(); });
}

HRESULT TOVDataInnerObject::NotifyDetails() {
  return Guarded([&] { DoOperationOnDetails([this](IUnknown* detail, int32_t cookie) { NotifyDetail(detail, cookie); }); });
}

HRESULT TOVDataInnerObject::Get_Connections(int32_t& value) {
  value = int32_t(m_connectionsId);
  return S_OK;
}

TOVConnections* TOVDataInnerObject::FindConnections(int32_t id) {
  return THandleTable::Global().FindAs<TOVConnections>(uint32_t(id), HandleKindConnections);
}

void TOVDataInnerObject::NotifyDetail(IUnknown* detail, int32_t) {
  OleCheck(QueryTo<IOVDetailData>(detail)->NotifyContext(OwnMaster()));
}

// ---- IOVDetailData

bool TOVDataInnerObject::FormBusy() {
  ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(static_cast<IOVDetailData*>(this));
  bool busy = false;
  if (form) OleCheck(form->Get_Busy(busy));
  return busy;
}

TOVConnectionTimer* TOVDataInnerObject::TimerOf(IOVMasterData* master) {
  return static_cast<TOVConnectionTimer*>(Connections().GetUserData(master));
}

std::vector<ComPtr<IOVMasterData>> TOVDataInnerObject::TakeMastersNotifiedWhileBusy() {
  std::vector<ComPtr<IOVMasterData>> notified;
  TOVConnectionIterator masters(Controler()->GetUnknown(), uuidof<IOVMasterData>());
  while (ComPtr<IUnknown> sink = masters.Next()) {
    ComPtr<IOVMasterData> master = QueryTo<IOVMasterData>(sink.get());
    TOVConnectionTimer* timer = master ? TimerOf(master.get()) : nullptr;
    if (!timer || !timer->NotifiedWhileBusy) continue;
    timer->NotifiedWhileBusy = false;
    notified.push_back(master);
  }
  return notified;
}

void TOVDataInnerObject::CallNotified(IOVMasterData* master, bool stability) {
  if (OnBeforeNotified) OnBeforeNotified(master, stability);
  OnNotified(master, stability);
  if (OnAfterNotified) OnAfterNotified(master, stability);
}

HRESULT TOVDataInnerObject::NotifyContext(IOVMasterData* master) {
  return Guarded([&] {
    if (!OnNotified) return;
    TOVConnectionTimer* timer = TimerOf(master);
    if (FormBusy()) {
      if (timer) timer->NotifiedWhileBusy = true;
      return;
    }
    if (timer) {
      timer->SetEnabled(false);
      timer->SetEnabled(true);
    }
    CallNotified(master, false);
  });
}

void TOVDataInnerObject::HandleNotificationTimer(TObject* sender) {
  auto* timer = static_cast<TOVConnectionTimer*>(sender);
  timer->SetEnabled(false);
  if (FormBusy()) {
    timer->NotifiedWhileBusy = true;
    return;
  }
  if (!OnNotified) return;
  ComPtr<IOVMasterData> master = timer->Master;  // the handlers may end the link
  CallNotified(master.get(), true);
}

HRESULT TOVDataInnerObject::SetDrillDownContext(IOVMasterData* master, int32_t classType,
                                                const QString& classIndexName) {
  return Guarded([&] {
    if (OnDrillDownContext) OnDrillDownContext(master, classType, classIndexName);
  });
}

HRESULT TOVDataInnerObject::SetMaster(const OleVariant& value, bool notify) {
  return Guarded([&] {
    ComPtr<IOVMasterData> master = MasterOf(value);
    if (Connections().Find(master.get()) != 0) return;
    RegisterWithRemoteMaster(master.get());
    if (OnNewMaster) OnNewMaster(master.get());
    if (notify) OleCheck(NotifyContext(master.get()));
  });
}

HRESULT TOVDataInnerObject::UnsetMaster(const OleVariant& value) {
  return Guarded([&] { OleCheck(UnRegisterRemoteMaster(MasterOf(value).get())); });
}

HRESULT TOVDataInnerObject::HasMaster(bool& value) {
  return Guarded([&] {
    TOVConnectionIterator sinks(static_cast<IOVDetailData*>(this), uuidof<IOVMasterData>());
    value = sinks.Next() != nullptr;
  });
}

// ---- linking

void TOVDataInnerObject::RegisterWithRemoteMaster(IOVMasterData* master) {
  AdviseOwnOn(Connections(), master, uuidof<IOVDetailData>(), OwnDetail());
  auto* timer = new TOVConnectionTimer(&Application(), master);
  timer->SetOnTimer([this](TObject* sender) { HandleNotificationTimer(sender); });
  Connections().SetUserData(master, timer);
  m_timers.append(timer);
}

HRESULT TOVDataInnerObject::RegisterDetailForm(IOVDetailData* detail) {
  return Guarded([&] {
    if (Connections().Find(detail) == 0) AdviseOwnOn(Connections(), detail, uuidof<IOVMasterData>(), OwnMaster());
  });
}

HRESULT TOVDataInnerObject::RegisterRemoteMaster(IOVMasterData* master) {
  return Guarded([&] {
    if (Connections().Find(master) == 0) RegisterWithRemoteMaster(master);
  });
}

void TOVDataInnerObject::FreeTimer(IOVMasterData* master) {
  if (TOVConnectionTimer* timer = TimerOf(master)) {
    Connections().SetUserData(master, nullptr);
    m_timers.removeOne(timer);
    timer->Free();
  }
}

HRESULT TOVDataInnerObject::UnRegisterRemoteMaster(IOVMasterData* master) {
  return Guarded([&] {
    const int32_t cookie = Connections().Find(master);
    if (cookie == 0) return;
    UnRegisterMaster(master, cookie);
  });
}

HRESULT TOVDataInnerObject::UnregisterDetailForm(IOVDetailData* detail) {
  return Guarded([&] {
    const int32_t cookie = Connections().Find(detail);
    if (cookie == 0) return;
    UnRegisterDetail(detail, cookie);
  });
}

void TOVDataInnerObject::UnRegisterDetail(IUnknown* sink, int32_t cookie) {
  ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(sink);
  ComPtr<IConnectionPoint> point = RemoteConnectionPoint(detail.get(), uuidof<IOVMasterData>());
  Connections().Remove(detail.get());
  OleCheck(point->Unadvise(cookie));
}

void TOVDataInnerObject::UnRegisterMaster(IUnknown* sink, int32_t cookie) {
  ComPtr<IOVMasterData> master = QueryTo<IOVMasterData>(sink);
  ComPtr<IConnectionPoint> point = RemoteConnectionPoint(master.get(), uuidof<IOVDetailData>());
  FreeTimer(master.get());
  Connections().Remove(master.get());
  OleCheck(point->Unadvise(cookie));
}

void TOVDataInnerObject::ConnectEventFromDetailData(IUnknown* sink, bool connecting) {
  ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(sink);
  if (!detail) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
  if (connecting) {
    OleCheck(RegisterDetailForm(detail.get()));
    return;
  }
  if (OnDetailClosing) OnDetailClosing(detail.get());
  OleCheck(UnregisterDetailForm(detail.get()));
}

void TOVDataInnerObject::ConnectEventFromMasterData(IUnknown* sink, bool connecting) {
  ComPtr<IOVMasterData> master = QueryTo<IOVMasterData>(sink);
  if (!master) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
  if (connecting) {
    OleCheck(RegisterRemoteMaster(master.get()));
    return;
  }
  if (OnMasterClosing) OnMasterClosing(master.get());
  OleCheck(UnRegisterRemoteMaster(master.get()));
}

void TOVDataInnerObject::BeforeClose() {
  TOVFormInnerObject::BeforeClose();
  DoOperationOnDetails([this](IUnknown* detail, int32_t cookie) { UnRegisterDetail(detail, cookie); });
  DoOperationOnMasters([this](IUnknown* master, int32_t cookie) { UnRegisterMaster(master, cookie); });
}

// ---- walking the links

void TOVDataInnerObject::DoOperation(const TGUID& iid, const QString& walkName,
                                     const TOVMasterDetailOperationProc& operation) {
  TOVConnectionIterator sinks(static_cast<IOVDetailData*>(this), iid);
  while (ComPtr<IUnknown> sink = sinks.Next()) {
    void* key = nullptr;
    sink->QueryInterface(iid, &key);
    if (key) static_cast<IUnknown*>(key)->Release();
    const int32_t cookie = key ? Connections().Find(key) : 0;
    if (cookie != 0) operation(static_cast<IUnknown*>(key), cookie);
    else
      LocMessageDlg(QStringLiteral("Internal error! Cookie not found in %1.").arg(walkName), mtInformation, {mbOK}, 0);
  }
}

void TOVDataInnerObject::DoOperationOnDetails(const TOVMasterDetailOperationProc& operation) {
  DoOperation(uuidof<IOVDetailData>(), QStringLiteral("DoOperationOnDetails"), operation);
}

void TOVDataInnerObject::DoOperationOnMasters(const TOVMasterDetailOperationProc& operation) {
  DoOperation(uuidof<IOVMasterData>(), QStringLiteral("DoOperationOnMasters"), operation);
}

void TOVDataInnerObject::Set_Active(bool value) {
  if (value == m_active) return;
  m_active = value;
  if (OnActiveChanged) OnActiveChanged(value);
}

#pragma once
// The master/detail link of a form. One inner object is both a master (it
// publishes a context and notifies its details) and a detail (it follows any
// number of masters). A detail hears each notification at once, not stable,
// and once more, stable, 500 ms after the last one from that master; a busy
// form hears nothing and catches up when its busy period ends.

#include <functional>
#include <vector>

#include <QtCore/QPointer>

#include "framework/OVContainerForm_FRM.h"
#include "framework/OVContextInfo_O.h"
#include "platform/vcl/ExtCtrls.h"

// The kind of the connections-list ids that IOVMasterData::Get_Connections answers.
constexpr uint32_t HandleKindConnections = 0x434F4E4E;  // 'CONN'

using TOVActiveDetailChangedProc = std::function<void(bool activeState)>;
using TOVMasterContextNotificationProc = std::function<void(IOVMasterData* master, bool stability)>;
using TOVDetailAppletIsClosingProc = std::function<void(IOVDetailData* detail)>;
using TOVMasterNotificationProc = std::function<void(IOVMasterData* master)>;
using TOVSetDrillDownContextProc =
    std::function<void(IOVMasterData* master, int32_t classType, const QString& classIndexName)>;
using TOVMasterDetailOperationProc = std::function<void(IUnknown* masterOrDetail, int32_t cookie)>;

// The connection point of iid on remote; raises E_NOINTERFACE when remote has
// no points or no such point.
OVFRAMEWORK20_EXPORT ComPtr<IConnectionPoint> RemoteConnectionPoint(IUnknown* remote, const TGUID& iid);
// Advises own on remote's point of pointIID and enters remote in connections
// with the cookie. Meanwhile remote stands there with -1, which keeps the
// other side's handler from advising back again; a failed advise leaves no
// entry.
OVFRAMEWORK20_EXPORT void AdviseOwnOn(TOVConnections& connections, IUnknown* remote, const TGUID& pointIID,
                                      IUnknown* own);

// The stable-notification timer of one (detail, master) link.
class OVFRAMEWORK20_EXPORT TOVConnectionTimer : public TTimer {
  OV_CLASS(TOVConnectionTimer, TTimer)
 public:
  TOVConnectionTimer(TComponent* owner, IOVMasterData* master);

  ComPtr<IOVMasterData> Master;
  bool NotifiedWhileBusy = false;
};

class OVFRAMEWORK20_EXPORT TOVDataInnerObject
    : public TImplements<TOVFormInnerObject, IOVMasterData, IOVDetailData> {
  OV_CLASS(TOVDataInnerObject, TOVFormInnerObject)
 public:
  explicit TOVDataInnerObject(TOVFormControler* controller);
  ~TOVDataInnerObject() override;

  // IOVMasterData
  HRESULT Get_Key(int32_t index, QString& value) override;
  HRESULT Get_Operator(int32_t index, int32_t& value) override;
  HRESULT Get_Value(int32_t index, OleVariant& value) override;
  HRESULT Get_ValueForKey(const QString& key, int32_t index, OleVariant& value) override;
  HRESULT Get_ValueForKeyIncludingNull(const QString& key, int32_t index, OleVariant& value) override;
  HRESULT Get_OperatorForKey(const QString& key, int32_t index, int32_t& value) override;
  HRESULT Get_Count(int32_t& value) override;
  HRESULT Get_KeyCount(const QString& key, int32_t& value) override;
  HRESULT Get_KeyCountIncludingNull(const QString& key, int32_t& value) override;
  HRESULT Add(const QString& key, int32_t op, const OleVariant& value) override;
  HRESULT Clear() override;
  HRESULT NotifyDetails() override;
  HRESULT Get_Connections(int32_t& value) override;
  // IOVDetailData
  HRESULT NotifyContext(IOVMasterData* master) override;
  HRESULT SetDrillDownContext(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  HRESULT SetMaster(const OleVariant& master, bool notify) override;
  HRESULT UnsetMaster(const OleVariant& master) override;
  HRESULT HasMaster(bool& value) override;

  void BeforeClose() override;
  virtual HRESULT RegisterDetailForm(IOVDetailData* detail);
  virtual HRESULT UnregisterDetailForm(IOVDetailData* detail);
  virtual HRESULT RegisterRemoteMaster(IOVMasterData* master);
  virtual HRESULT UnRegisterRemoteMaster(IOVMasterData* master);

  // Walk the sinks of the detail (master) connection point with their cookies.
  void DoOperationOnDetails(const TOVMasterDetailOperationProc& operation);
  void DoOperationOnMasters(const TOVMasterDetailOperationProc& operation);
  // The timer of a linked master; nil when there is none.
  TOVConnectionTimer* TimerOf(IOVMasterData* master);
  // The masters that notified while the form was busy, in connection order; each is forgotten as it is handed out.
  std::vector<ComPtr<IOVMasterData>> TakeMastersNotifiedWhileBusy();
  // The connections list behind a Get_Connections id; nil for an unknown id.
  static TOVConnections* FindConnections(int32_t id);

  bool Get_Active() const { return m_active; }
  void Set_Active(bool value);

  TOVContextInfo& Context() { return m_context; }

  TOVActiveDetailChangedProc OnActiveChanged;
  TOVMasterContextNotificationProc OnNotified;
  TOVMasterContextNotificationProc OnBeforeNotified;
  TOVMasterContextNotificationProc OnAfterNotified;
  TOVDetailAppletIsClosingProc OnDetailClosing;
  TOVMasterNotificationProc OnMasterClosing;
  TOVMasterNotificationProc OnNewMaster;
  TOVSetDrillDownContextProc OnDrillDownContext;

 private:
  void RegisterWithRemoteMaster(IOVMasterData* master);
  void UnRegisterDetail(IUnknown* detail, int32_t cookie);
  void UnRegisterMaster(IUnknown* master, int32_t cookie);
  void NotifyDetail(IUnknown* detail, int32_t cookie);
  void HandleNotificationTimer(TObject* sender);
  void ConnectEventFromDetailData(IUnknown* sink, bool connecting);
  void ConnectEventFromMasterData(IUnknown* sink, bool connecting);
  void CallNotified(IOVMasterData* master, bool stability);
  void DoOperation(const TGUID& iid, const QString& walkName, const TOVMasterDetailOperationProc& operation);
  bool FormBusy();
  void FreeTimer(IOVMasterData* master);
  IOVMasterData* OwnMaster() { return static_cast<IOVMasterData*>(this); }
  IOVDetailData* OwnDetail() { return static_cast<IOVDetailData*>(this); }
  template <class F>
  HRESULT Guarded(F&& body);

  bool m_active = true;
  TOVContextInfo m_context;
  uint32_t m_connectionsId;
  QList<TOVConnectionTimer*> m_timers;  // the timers in Connections, freed with this object at the latest
};

// Makes the data inner object of a form's controller with its events routed to the form's handlers of the
// same names. The controller may outlive the form: a handler finds the form gone and does nothing.
template <class TForm>
TOVDataInnerObject* CreateDataInnerObjectFor(TForm* form) {
  auto* data = new TOVDataInnerObject(form->FormControler());
  QPointer<TForm> self(form);
  data->OnNotified = [self](IOVMasterData* master, bool stability) {
    if (self) self->Notified(master, stability);
  };
  data->OnBeforeNotified = [self](IOVMasterData* master, bool stability) {
    if (self) self->BeforeNotified(master, stability);
  };
  data->OnAfterNotified = [self](IOVMasterData* master, bool stability) {
    if (self) self->AfterNotified(master, stability);
  };
  data->OnMasterClosing = [self](IOVMasterData* master) {
    if (self) self->MasterConnectionClosing(master);
  };
  data->OnNewMaster = [self](IOVMasterData* master) {
    if (self) self->NewMasterConnecting(master);
  };
  data->OnDrillDownContext = [self](IOVMasterData* master, int32_t classType, const QString& classIndexName) {
    if (self) self->DrillDownContextSetting(master, classType, classIndexName);
  };
  data->OnDetailClosing = [self](IOVDetailData* detail) {
    if (self) self->HandleDetailAppletIsClosing(detail);
  };
  data->OnActiveChanged = [self](bool active) {
    if (self) self->DetailActiveChanged(active);
  };
  return data;
}

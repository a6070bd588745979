#include "framework/OVMasterDetailModalForm_FRM.h"

#include <QtCore/QPointer>

#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/SafeCall.h"

namespace {

const TFormResourceRegistration masterDetailModalFormResource(TOVMasterDetailModalForm::StaticClass(),
                                                              [](TComponent&) {});

}  // namespace

void TOVMasterDetailModalForm::CreateExtraInnerObjects() {
  TOVModalForm::CreateExtraInnerObjects();
  m_data = new TOVDataInnerObject(FormControler());
  // The controller may outlive the form: a handler finds the form gone and does nothing.
  QPointer<TOVMasterDetailModalForm> self(this);
  m_data->OnNotified = [self](IOVMasterData* master, bool stability) {
    if (self) self->Notified(master, stability);
  };
  m_data->OnBeforeNotified = [self](IOVMasterData* master, bool stability) {
    if (self) self->BeforeNotified(master, stability);
  };
  m_data->OnAfterNotified = [self](IOVMasterData* master, bool stability) {
    if (self) self->AfterNotified(master, stability);
  };
  m_data->OnMasterClosing = [self](IOVMasterData* master) {
    if (self) self->MasterConnectionClosing(master);
  };
  m_data->OnNewMaster = [self](IOVMasterData* master) {
    if (self) self->NewMasterConnecting(master);
  };
  m_data->OnDrillDownContext = [self](IOVMasterData* master, int32_t classType, const QString& classIndexName) {
    if (self) self->DrillDownContextSetting(master, classType, classIndexName);
  };
  m_data->OnDetailClosing = [self](IOVDetailData* detail) {
    if (self) self->HandleDetailAppletIsClosing(detail);
  };
  m_data->OnActiveChanged = [self](bool active) {
    if (self) self->DetailActiveChanged(active);
  };
}

ComPtr<IOVMasterData> TOVMasterDetailModalForm::GetMasterInterface() {
  return QueryTo<IOVMasterData>(FormControler()->GetUnknown());
}

ComPtr<IOVDetailData> TOVMasterDetailModalForm::GetDetailInterface() {
  return QueryTo<IOVDetailData>(FormControler()->GetUnknown());
}

void TOVMasterDetailModalForm::AfterNotified(IOVMasterData* master, bool stability) {
  if (stability && HasCreationFlag(COVVirtualMasterDetailCreationFlag))
    OleCheck(GetDetailInterface()->UnsetMaster(OleVariant(ComPtr<IUnknown>(QueryTo<IUnknown>(master)))));
}

void TOVMasterDetailModalForm::CheckIfAMasterNotifiedWhenBusy() {
  if (GetBusy() || !m_data) return;
  TOVConnectionIterator masters(FormControler()->GetUnknown(), uuidof<IOVMasterData>());
  while (ComPtr<IUnknown> sink = masters.Next()) {
    ComPtr<IOVMasterData> master = QueryTo<IOVMasterData>(sink.get());
    TOVConnectionTimer* timer = master ? m_data->TimerOf(master.get()) : nullptr;
    if (!timer || !timer->NotifiedWhileBusy) continue;
    timer->NotifiedWhileBusy = false;
    Notified(master.get(), true);
  }
}

void TOVMasterDetailModalForm::EndBusy() {
  TOVModalForm::EndBusy();
  if (GetBusy() || !IsTopMostCompoundForm(true)) return;
  CheckIfAMasterNotifiedWhenBusy();
  OleVariant empty = QString();
  NotifyContained(COVMasterDetailEndBusyCode, empty);
}

void TOVMasterDetailModalForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVModalForm::NotificationFromContainer(id, params, passOn);
  if (id == COVMasterDetailEndBusyCode) CheckIfAMasterNotifiedWhenBusy();
}

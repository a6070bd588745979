/*
 * Links a modal form to master/detail data through an inner object and delivers late the stable
 * notifications that masters sent while it was busy. The top-most form starts the catch-up when
 * its busy state ends, then passes a code down so that contained forms do the same.
 */
#include "framework/OVMasterDetailModalForm_FRM.h"

#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/SafeCall.h"

namespace {

const TFormResourceRegistration masterDetailModalFormResource(TOVMasterDetailModalForm::StaticClass(),
                                                              [](TComponent&) {});

}  // namespace

void TOVMasterDetailModalForm::CreateExtraInnerObjects() {
  TOVModalForm::CreateExtraInnerObjects();
  m_data = CreateDataInnerObjectFor(this);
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
  // m_data stays null until CreateExtraInnerObjects has run. A form that is still busy leaves the
  // waiting masters untaken for a later call.
  if (GetBusy() || !m_data) return;
  for (const ComPtr<IOVMasterData>& master : m_data->TakeMastersNotifiedWhileBusy()) Notified(master.get(), true);
}

void TOVMasterDetailModalForm::EndBusy() {
  TOVModalForm::EndBusy();
  // The base call comes first because GetBusy must reflect the state after it; a form that isn't
  // top-most waits for the code from its container.
  if (GetBusy() || !IsTopMostCompoundForm(true)) return;
  CheckIfAMasterNotifiedWhenBusy();
  OleVariant empty = QString();
  NotifyContained(COVMasterDetailEndBusyCode, empty);
}

void TOVMasterDetailModalForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVModalForm::NotificationFromContainer(id, params, passOn);
  if (id == COVMasterDetailEndBusyCode) CheckIfAMasterNotifiedWhenBusy();
}

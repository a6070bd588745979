// The service and signal components.
//
// - Components: `TOVSignal` (CheckInterval 900 from construction, always stored; destroying a connected one deletes
//   its signal on the server), `TOVDBService` (`OnBeforeRefresh`/`OnAfterRefresh` on events 1 and 2); `Session_`
//   and `Transaction_` reference sibling components. `Register` lists them after `TOVTransaction`.

#include "data/OVDataSet_CMP_Services.h"

namespace {

const bool kServicesPublished = [] {
  PublishStoredProperties<TOVSignal>({{QStringLiteral("SendsEvent"), true}});
  PublishStoredProperties<TOVDBService>();
  return true;
}();

}  // namespace

// ---- TOVSignal

TOVSignal::TOVSignal(TComponent* owner) : TOVProxyWithArguments(owner, new TOVSignalInterface) { SetCheckInterval(900); }

TOVSignal::~TOVSignal() {
  try {
    const ComPtr<IOVSignal> signal = Typed<IOVSignal>();
    if (signal && signal->Get_Connected()) {
      signal->Delete();
      signal->Disconnect();
    }
  } catch (...) {
    // A destructor raises nothing; the server keeps the signal then.
  }
}

ComPtr<IOVSignal> TOVSignal::GetSignal() {
  const ComPtr<IOVSignal> signal = Typed<IOVSignal>();
  if (signal && CompletesDefaults(*this)) ApplySignalDefaults(signal.get());
  return signal;
}

ComPtr<IOVSession> TOVSignal::GetSession() {
  const ComPtr<IOVSignal> signal = Signal();
  if (CompletesDefaults(*this)) ApplySignalDefaults(signal.get());
  return signal->Get_Session();
}

void TOVSignal::SetSession_(TOVSession* session) {
  SetReference(m_session, session, [this](TOVSession* value) { SetSession(value ? value->GetSession().get() : nullptr); });
}

void TOVSignal::Notification(TComponent* component, TOperation operation) {
  TOVProxyWithArguments::Notification(component, operation);
  if (operation == opRemove && component == m_session) SetSession_(nullptr);
}

// ---- TOVDBService

TOVDBService::TOVDBService(TComponent* owner) : TOVProxyWithArguments(owner, new TOVDBServiceInterface) {}

ComPtr<IOVDBService> TOVDBService::GetService() {
  const ComPtr<IOVDBService> service = Typed<IOVDBService>();
  if (service && CompletesDefaults(*this)) ApplyDBServiceDefaults(service.get());
  return service;
}

ComPtr<IOVTransaction> TOVDBService::GetTransaction() {
  const ComPtr<IOVDBService> service = Service();
  if (CompletesDefaults(*this)) ApplyDBServiceDefaults(service.get());
  return service->Get_Transaction();
}

void TOVDBService::SetTransaction_(TOVTransaction* transaction) {
  SetReference(m_transaction, transaction,
               [this](TOVTransaction* value) { SetTransaction(value ? value->GetTransaction().get() : nullptr); });
}

void TOVDBService::ProxyEvent(int32_t code, OleVariant& data) {
  TOVProxyWithArguments::ProxyEvent(code, data);
  if (code == COVProxyEventBeforeRefresh && OnBeforeRefresh) OnBeforeRefresh(this);
  if (code == COVProxyEventAfterRefresh && OnAfterRefresh) OnAfterRefresh(this);
}

void TOVDBService::Notification(TComponent* component, TOperation operation) {
  TOVProxyWithArguments::Notification(component, operation);
  if (operation == opRemove && component == m_transaction) SetTransaction_(nullptr);
}

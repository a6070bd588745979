// The service manager.
//
// - Service manager: creates the ProgIDs of "Service_1" to "Service_<value count>" in registration order; once all
//   exist, answers every interface no other inner object has with the first service that has it; cleans up and
//   releases them in its `BeforeClose`. Steps whose service is missing (preferences, broadcast) are skipped.
//   `IOVPreferencesService` (HRESULT methods) is declared in `framework/OVFrameworkServices_TLB.h` with the other
//   service interfaces. The system information service is `TOVSysInfosInnerObject` (allocation counters and tracked
//   blocks are the memory layer's).

#include "shell/OVServiceManager_O.h"

#include <cstdio>
#include <utility>

#include "framework/OVFrameworkServices_TLB.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "shell/OVShellConsts_UNT.h"

TOVServiceManagerInnerObject::TOVServiceManagerInnerObject(TOVFormControler* controller,
                                                           const QString& profileSuffix)
    : TImplements(controller) {
  try {
    CreateServices(profileSuffix);
    m_lookupOpen = true;
    AllServiceLoaded();
  } catch (...) {
    m_lookupOpen = false;
    ReleaseServices();
    WithdrawFromOuter();
    throw;
  }
}

TOVServiceManagerInnerObject::~TOVServiceManagerInnerObject() { ReleaseServices(); }

void TOVServiceManagerInnerObject::CreateServices(const QString& profileSuffix) {
  const QString key = ClientRegistryKey + QStringLiteral("\\Services");
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKeyReadOnly(key + profileSuffix) && !registry.OpenKeyReadOnly(key))
    throw Exception(
        QStringLiteral("Cannot open registry for services lookup!\n\rThe registry branch\n\r\n\rHKEY_LOCAL_MACHINE") +
        key + QStringLiteral("\n\r\n\r does not exist."));
  // Numbers up to the count of values, not up to the first gap.
  const int count = int(registry.GetValueNames().size());
  for (int n = 1; n <= count; ++n) {
    const QString valueName = QStringLiteral("Service_%1").arg(n);
    try {
      const QString progID = registry.ReadString(valueName);
      if (progID.isEmpty() || progID.startsWith(QLatin1Char('#'))) continue;
      ComPtr<IOVService> service;
      try {
        service = CreateOleObject(progID).Query<IOVService>();
      } catch (const std::exception&) {
      }
      if (!service) throw Exception(QStringLiteral("Cannot load! (use RegSvr32 to register service)"));
      try {
        service->ServiceInit(this, OleVariant::Null());
      } catch (const std::exception& e) {
        const Exception* error = dynamic_cast<const Exception*>(&e);
        LogServiceFailure(QStringLiteral("Service %1 (%2) cannot be initialized: %3")
                              .arg(valueName, progID, error ? error->Message() : QString::fromLocal8Bit(e.what())));
        throw Exception(QStringLiteral("Cannot initialize!"));
      }
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("Error loading service: ") + valueName + QStringLiteral("\r\r") + e.Message());
    }
  }
}

// To the event log the window answers (a service loaded before), else to
// standard error: the start-up message names only the service.
void TOVServiceManagerInnerObject::LogServiceFailure(const QString& text) {
  const bool lookupOpen = std::exchange(m_lookupOpen, true);
  ComPtr<IOVEventLogService> log = Controler() ? QueryTo<IOVEventLogService>(Controler()->GetUnknown())
                                                   : ComPtr<IOVEventLogService>();
  m_lookupOpen = lookupOpen;
  if (log) {
    try {
      log->LogEvent(2, text);
      return;
    } catch (const std::exception&) {
    }
  }
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void TOVServiceManagerInnerObject::ReleaseServices() {
  while (!m_services.empty()) m_services.erase(m_services.begin());
}

void TOVServiceManagerInnerObject::BeforeClose() {
  TOVFormInnerObject::BeforeClose();
  // Runs from destructors: a failing clean-up is written down and the others go on.
  for (const ComPtr<IOVService>& service : std::vector(m_services)) {
    try {
      service->CleanUp();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Service clean-up failed: %s\n", e.what());
    }
  }
  m_lookupOpen = false;
  ReleaseServices();
}

void TOVServiceManagerInnerObject::RegisterService(IOVService* service) {
  SafeCall([&] {
    if (!service) throw Exception(QStringLiteral("Internal Error! No service to register."));
    m_services.emplace_back(service);
  });
}

void TOVServiceManagerInnerObject::UserPreferencesChange() {
  SafeCall([&] {
    for (const ComPtr<IOVService>& service : std::vector(m_services)) service->UserPreferencesChange();
  });
}

void TOVServiceManagerInnerObject::AllServiceLoaded() {
  SafeCall([&] {
    for (const ComPtr<IOVService>& service : std::vector(m_services)) service->AllServiceLoaded();
  });
}

int32_t TOVServiceManagerInnerObject::Get_ServiceCount() { return int32_t(m_services.size()); }

ComPtr<IOVService> TOVServiceManagerInnerObject::Get_Services(int32_t index) {
  return SafeCall([&] {
    if (index < 0 || size_t(index) >= m_services.size())
      throw Exception(QStringLiteral("Service index out of range: %1").arg(index));
    return m_services[size_t(index)];
  });
}

bool TOVServiceManagerInnerObject::GetInterface(const TGUID& iid, void** obj) {
  if (TImplements::GetInterface(iid, obj)) return true;
  if (!m_lookupOpen || iid == uuidof<IUnknown>()) return false;
  for (const ComPtr<IOVService>& service : m_services)
    if (service->QueryInterface(iid, obj) == S_OK) return true;
  return false;
}

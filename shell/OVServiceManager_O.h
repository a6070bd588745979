#pragma once
// The service manager: an inner object of the main window's controller that
// creates the services of the registry's list, keeps the only references to
// them, and answers every interface no other part of the window has with the
// first service that implements it.

#include <vector>

#include "framework/OVContainerForm_FRM.h"
#include "ovshell_export.h"

class OVSHELL_EXPORT TOVServiceManagerInnerObject : public TImplements<TOVFormInnerObject, IOVServiceManager> {
  OV_CLASS(TOVServiceManagerInnerObject, TOVFormInnerObject)
 public:
  // Creates, initialises and tells every listed service that all are
  // loaded; raises on the first failure, with nothing left registered.
  // profileSuffix: empty, or "\" and the profile name.
  TOVServiceManagerInnerObject(TOVFormControler* controller, const QString& profileSuffix);
  ~TOVServiceManagerInnerObject() override;

  // Cleans every service up and releases it, in registration order.
  void BeforeClose() override;

  void RegisterService(IOVService* service) override;
  void UserPreferencesChange() override;
  void AllServiceLoaded() override;
  int32_t Get_ServiceCount() override;
  ComPtr<IOVService> Get_Services(int32_t index) override;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override;

 private:
  void CreateServices(const QString& profileSuffix);
  void ReleaseServices();
  void LogServiceFailure(const QString& text);

  std::vector<ComPtr<IOVService>> m_services;
  bool m_lookupOpen = false;  // services answer lookups once all were created
};

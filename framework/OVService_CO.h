#pragma once
// The service base: an automation object that the service manager makes by
// its ProgID and drives through ServiceInit, AllServiceLoaded,
// UserPreferencesChange and CleanUp. Descendants override those and call the
// inherited step.

#include "framework/OVFramework_TLB.h"
#include "ovframework20_export.h"
#include "platform/com/ComServer.h"

class OVFRAMEWORK20_EXPORT TOVService : public TImplements<TAutoObject, IOVService> {
  OV_CLASS(TOVService, TAutoObject)
 public:
  ~TOVService() override;
  HRESULT SafeCallException(const std::exception_ptr& error) override;

  // Keeps the manager and registers with it; True.
  bool ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) override;
  void UserPreferencesChange() override {}
  void CleanUp() override {}
  // Publishes the main window when no one has yet.
  void AllServiceLoaded() override;
  QString Get_ClassName() override { return ClassName(); }

  // The main window through the service manager; nil before ServiceInit.
  // Raises when the manager cannot give it.
  ComPtr<IOVBrowserForm> GetBrowserForm();

 private:
  ComPtr<IOVServiceManager> m_serviceManager;
  bool m_publishesBrowser = false;
};

/*
 * Ties a service to its service manager and shares the main window through GBrowserForm.
 * ServiceInit must come first: until it stores a manager, GetBrowserForm gives nil and
 * AllServiceLoaded publishes nothing. The service that fills the global remembers it and clears
 * the global when destroyed.
 */
#include "framework/OVService_CO.h"

#include "framework/OVExtDefs_UNT.h"
#include "framework/OVPlugIn_CO.h"

TOVService::~TOVService() {
  m_serviceManager.Reset();
  if (m_publishesBrowser) GBrowserForm.Reset();
}

HRESULT TOVService::SafeCallException(const std::exception_ptr& error) {
  // Queries the manager directly, because GetBrowserForm can throw and an exception is already
  // being handled here.
  ComPtr<IOVBrowserForm> browser = QueryTo<IOVBrowserForm>(m_serviceManager.get());
  return ReportServerSafeCallException(*this, TAutoObject::SafeCallException(error), error, browser.get());
}

bool TOVService::ServiceInit(IOVServiceManager* serviceManager, const OleVariant&) {
  return SafeCall([&] {
    m_serviceManager = serviceManager;
    if (m_serviceManager) m_serviceManager->RegisterService(this);
    return true;
  });
}

void TOVService::AllServiceLoaded() {
  SafeCall([&] {
    if (GBrowserForm) return;
    GBrowserForm = GetBrowserForm();
    m_publishesBrowser = bool(GBrowserForm);
  });
}

ComPtr<IOVBrowserForm> TOVService::GetBrowserForm() {
  if (!m_serviceManager) return {};
  ComPtr<IOVBrowserForm> browser = m_serviceManager.Query<IOVBrowserForm>();
  if (!browser) throw EOleSysError(QStringLiteral("The service manager gives no main window"), E_NOINTERFACE);
  return browser;
}

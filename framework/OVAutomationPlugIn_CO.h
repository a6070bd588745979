#pragma once
// The base of the automation servers that outside callers reach through the
// shell's automation object. It keeps the main window for any thread, holds
// back requests that arrive before the program has finished starting and
// runs them, in order, once the start-up broadcast says it has; its safecall
// methods report their exceptions to the main window.

#include <memory>
#include <vector>

#include "foundation/OVThreadSafeInterface_CO.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVFramework_TLB.h"
#include "ovframework20_export.h"
#include "platform/com/ComServer.h"

// The channel the main window sends, with True, once its start-up has completed.
inline const QString AutomationReadyChannel = QStringLiteral("{58E8DCD1-9328-11D3-9028-0008C70A56B5}");

// A request of an outside caller, queued until it can run.
class OVFRAMEWORK20_EXPORT TOVAutomationPlugInRequest : public TObject {
  OV_CLASS(TOVAutomationPlugInRequest, TObject)
};

class OVFRAMEWORK20_EXPORT TOVAutomationPlugIn
    : public TImplements<TAutoObject, IOVAutomationPlugIn, IOVBroadcastSubscriber> {
  OV_CLASS(TOVAutomationPlugIn, TAutoObject)
 public:
  ~TOVAutomationPlugIn() override;

  void PlugInInit(const OleVariant& info) override;
  void CleanUp() override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& params) override;
  // The silent code for silent exceptions; every one is reported to the main window.
  HRESULT SafeCallException(const std::exception_ptr& error) override;

  // The main window as the calling thread may use it; nil before PlugInInit.
  ComPtr<IOVBrowserForm> GetBrowserForm() const;

 protected:
  // Runs (with execute) or drops the queued requests; from then on requests run at once.
  virtual void ProcessPendingRequests(bool execute);
  // Empty here: a derived class runs its requests.
  virtual void ExecuteRequest(TOVAutomationPlugInRequest& request) {}
  // Runs the request at once after start-up; before, keeps it (and this
  // object) until the start-up broadcast.
  void QueueRequest(std::unique_ptr<TOVAutomationPlugInRequest> request);

 private:
  void Unsubscribe();

  std::unique_ptr<TOVThreadSafeInterface> m_browser;
  // Exists while requests wait for the start-up to complete.
  std::unique_ptr<std::vector<std::unique_ptr<TOVAutomationPlugInRequest>>> m_requests;
  bool m_selfReference = false;
  bool m_subscribed = false;
};

#pragma once
// The program's automation object: what an outside caller creates. It loads
// the automation servers of the "Automation Servers" list, each initialised
// with the main window, and answers the caller's interface requests with its
// own interfaces first, then with those of its servers in load order.

#include <vector>

#include "framework/OVFramework_TLB.h"
#include "ovshell_export.h"
#include "platform/com/ComServer.h"

struct IOVQuorvinAutomation : IDispatch {
  OV_INTERFACE_ID("{382184D5-B784-11D2-9BDF-00805F4955AC}")
  // The object's answer for the interface id (a GUID text with braces); nil
  // when nobody answers it. A text that is no GUID fails the call.
  virtual ComPtr<IUnknown> AutomationInterface(const QString& iid) = 0;

 protected:
  ~IOVQuorvinAutomation() = default;
};

class OVSHELL_EXPORT TOVBrowserAutomation : public TImplements<TAutoObject, IOVQuorvinAutomation> {
  OV_CLASS(TOVBrowserAutomation, TAutoObject)
 public:
  ~TOVBrowserAutomation() override;
  // Loads the servers; one that fails makes the creation fail, with those
  // loaded before kept until the object goes.
  void Initialize() override;

  ComPtr<IUnknown> AutomationInterface(const QString& iid) override;

  // The main window, counted, as it was when the object was made.
  ComPtr<IOVBrowserForm> BrowserForm;
  // The servers, in load order.
  std::vector<ComPtr<IOVAutomationPlugIn>> AutomationServers;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override;

 private:
  void LoadServer(const QString& progID);
};

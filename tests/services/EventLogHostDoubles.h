#pragma once
// The main window's container side for the "System Messages" window: a real
// container form answering the manager's main window, so that the window
// registers with it as with the real one.

#include "framework/OVContainerForm_FRM.h"
#include "tests/services/ServiceTestSupport.h"

class TEventLogHost : public TOVContainerForm {
  OV_CLASS(TEventLogHost, TOVContainerForm)
 public:
  explicit TEventLogHost(IOVBrowserForm* browser) : TOVContainerForm(nullptr), m_browser(browser) {
    new TOVContainerFormInnerObject(FormControler());
  }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\EventLogHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return ComPtr<IOVBrowserForm>(m_browser); }
  ComPtr<IOVContainerForm> ContainerIntf() { return QueryTo<IOVContainerForm>(FormControler()->GetUnknown()); }

 private:
  IOVBrowserForm* m_browser;  // not held: the main window holds the host
};
inline const TFormResourceRegistration eventLogHostResource(TEventLogHost::StaticClass(), [](TComponent&) {});

// The main window, whose container is the host.
class THostingBrowserDouble : public TBrowserFormDouble {
  OV_CLASS(THostingBrowserDouble, TBrowserFormDouble)
 public:
  using TBrowserFormDouble::TBrowserFormDouble;
  void KillApplication() override { ++Kills; }
  ComPtr<IOVContainerForm> Container;
  int Kills = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (iid == uuidof<IOVContainerForm>() && Container) return Container->QueryInterface(iid, obj) == S_OK;
    return TBrowserFormDouble::GetInterface(iid, obj);
  }
};

// Replaces the manager's main window by one with a host, and gives it the
// broadcast service the contained forms send to.
struct TMainWindowHost {
  explicit TMainWindowHost(TServiceManagerDouble& manager)
      : Browser(new THostingBrowserDouble(new TServiceManagerDouble::TLookup(&manager))) {
    manager.Browser = Browser;
    manager.Extras.emplace_back(static_cast<IOVBroadcastService*>(new TBroadcastDouble));
    Host = TOVForm::Create<TEventLogHost>(static_cast<IOVBrowserForm*>(Browser));
    Browser->Container = Host->ContainerIntf();
  }
  ~TMainWindowHost() {
    Browser->Container.Reset();
    Host->Free();
  }

  THostingBrowserDouble* Browser;  // held by the manager
  TEventLogHost* Host;
};

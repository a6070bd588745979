#include "shell/OVBrowserAutomation_CO.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "framework/OVExtDefs_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "shell/OVShellConsts_UNT.h"

namespace {

const QString LockTimeOutText = QStringLiteral(
    "Error while updating registry for automation server.\rTime out expired while acquiring registry lock.\rSome "
    "functionnalities will be missing.");

}  // namespace

TOVBrowserAutomation::~TOVBrowserAutomation() {
  BrowserForm.Reset();
  for (ComPtr<IOVAutomationPlugIn>& server : AutomationServers) {
    try {
      server->CleanUp();
    } catch (const std::exception&) {
      // the server reported it to the main window
    }
    server.Reset();
  }
}

void TOVBrowserAutomation::Initialize() {
  TAutoObject::Initialize();
  BrowserForm = GBrowserForm;
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKeyReadOnly(ClientRegistryKey + QStringLiteral("\\Automation Servers"))) return;
  const qsizetype count = registry.GetValueNames().size();
  ComPtr<IOVBrowserForm> browser = BrowserForm;
  if (!browser) throw Exception(QStringLiteral("The program has no main window yet."));
  if (!browser->AcquireRegistryLock()) {
    LocMessageDlg(LockTimeOutText, mtError, {mbOK}, 0);
    return;
  }
  struct TRelease {
    IOVBrowserForm* browser;
    ~TRelease() { browser->ReleaseRegistryLock(); }
  } release{browser.get()};
  for (qsizetype n = 1; n <= count; ++n) {
    const QString name = QStringLiteral("Automation_%1").arg(n);
    const QString progID = registry.ValueExists(name) ? registry.ReadString(name) : QString();
    if (progID.isEmpty() || progID.startsWith(u'#')) continue;
    try {
      LoadServer(progID);
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("Error loading automation server plug-in: ") + name + QStringLiteral("\r\r") +
                      e.Message());
    }
  }
}

void TOVBrowserAutomation::LoadServer(const QString& progID) {
  ComPtr<IOVAutomationPlugIn> server;
  try {
    server = CreateOleObject(progID).Query<IOVAutomationPlugIn>();
  } catch (const std::exception&) {
  }
  if (!server) throw Exception(QStringLiteral("Cannot load automation server plugin!"));
  try {
    server->PlugInInit(OleVariant(static_cast<IDispatch*>(BrowserForm.get())));
  } catch (const std::exception&) {
    throw Exception(QStringLiteral("Cannot initialize automation server plugin!"));
  }
  AutomationServers.push_back(server);
}

ComPtr<IUnknown> TOVBrowserAutomation::AutomationInterface(const QString& iid) {
  return SafeCall([&] {
    const TGUID id = StringToGUID(iid);
    ComPtr<IUnknown> answer;
    QueryInterface(id, reinterpret_cast<void**>(&answer));
    return answer;
  });
}

bool TOVBrowserAutomation::GetInterface(const TGUID& iid, void** obj) {
  if (TImplements::GetInterface(iid, obj)) return true;
  for (const ComPtr<IOVAutomationPlugIn>& server : AutomationServers)
    if (server->QueryInterface(iid, obj) == S_OK) return true;
  return false;
}

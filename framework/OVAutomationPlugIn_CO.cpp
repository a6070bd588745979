/*
 * Holds automation requests back while the program starts and runs them when the ready broadcast
 * arrives. PlugInInit stores the main window, opens the queue and joins the channel; QueueRequest
 * then fills the queue and ReceiveBroadcast empties it through ProcessPendingRequests. Whether
 * m_requests exists, not how many entries it has, tells a waiting object from one that runs
 * requests directly, so PlugInInit has to come before the first request that should wait.
 */
#include "framework/OVAutomationPlugIn_CO.h"

#include "framework/OVPlugIn_CO.h"
#include "platform/com/Exceptions.h"

TOVAutomationPlugIn::~TOVAutomationPlugIn() = default;

void TOVAutomationPlugIn::PlugInInit(const OleVariant& info) {
  SafeCall([&] {
    ComPtr<IOVBrowserForm> browser = QueryTo<IOVBrowserForm>(info.ToUnknown().get());
    if (!browser) throw EOleSysError(QStringLiteral("PlugInInit was given no main window"), E_NOINTERFACE);
    m_browser = std::make_unique<TOVThreadSafeInterface>(browser.get(), uuidof<IOVBrowserForm>());
    m_requests = std::make_unique<std::vector<std::unique_ptr<TOVAutomationPlugInRequest>>>();
    m_selfReference = false;
    ComPtr<IOVBroadcastService> broadcast = QueryTo<IOVBroadcastService>(browser.get());
    if (!broadcast) throw EOleSysError(QStringLiteral("The main window gives no broadcast service"), E_NOINTERFACE);
    broadcast->ConnectToChannel(AutomationReadyChannel, this);
    m_subscribed = true;
  });
}

void TOVAutomationPlugIn::CleanUp() {
  SafeCall([&] {
    // While the self-reference is held the subscription stays, because the broadcast is what
    // releases that reference.
    if (m_subscribed && !m_selfReference) Unsubscribe();
  });
}

void TOVAutomationPlugIn::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& params) {
  SafeCall([&] {
    if (channel == AutomationReadyChannel) ProcessPendingRequests(params.ToBool());
  });
}

HRESULT TOVAutomationPlugIn::SafeCallException(const std::exception_ptr& error) {
  ComPtr<IOVBrowserForm> browser = m_browser ? GetBrowserForm() : ComPtr<IOVBrowserForm>();
  return ReportServerSafeCallException(*this, TAutoObject::SafeCallException(error), error, browser.get());
}

ComPtr<IOVBrowserForm> TOVAutomationPlugIn::GetBrowserForm() const {
  if (!m_browser) return {};
  return QueryTo<IOVBrowserForm>(m_browser->GetThreadSafeInterface().get());
}

void TOVAutomationPlugIn::Unsubscribe() {
  m_subscribed = false;
  if (ComPtr<IOVBroadcastService> broadcast = QueryTo<IOVBroadcastService>(GetBrowserForm().get()))
    broadcast->DisconnectFromChannel(AutomationReadyChannel, this);
}

void TOVAutomationPlugIn::ProcessPendingRequests(bool execute) {
  if (m_subscribed) Unsubscribe();
  // Taking the queue out first leaves m_requests null, so a request queued from inside
  // ExecuteRequest runs at once instead of growing the vector under this loop.
  if (auto requests = std::move(m_requests)) {
    for (auto& request : *requests) {
      if (execute) ExecuteRequest(*request);
      request.reset();
    }
  }
  if (m_selfReference) {
    m_selfReference = false;
    Release();  // may free this object: nothing follows
  }
}

void TOVAutomationPlugIn::QueueRequest(std::unique_ptr<TOVAutomationPlugInRequest> request) {
  if (!m_requests) {
    ExecuteRequest(*request);
    return;
  }
  m_requests->push_back(std::move(request));
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->Get_StartupCompleted()) {
    ProcessPendingRequests(true);
    return;
  }
  // One AddRef covers all waiting requests: later ones find the flag set, and
  // ProcessPendingRequests releases once.
  if (!m_selfReference) {
    if (browser) browser->DetachFromAutomation();
    AddRef();
    m_selfReference = true;
  }
}

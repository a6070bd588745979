/*
 * Sends each event to a message window, to the system log and to the trace service. The window is
 * created on first use and kept in m_logForm, which its OnFormDestroyed callback resets when it
 * goes.
 */
#include "services/eventlog/OVEventLogService_CO.h"

#include "foundation/OVResMsgsUtils_UNT.h"

namespace {
constexpr int32_t SSystemMessages = 13351;
}  // namespace

TOVEventLogService::~TOVEventLogService() {
  // The callback captures this, so it must be removed if the window outlives the service.
  if (m_logForm) m_logForm->OnFormDestroyed = nullptr;
}

void TOVEventLogService::AllServiceLoaded() {
  TOVService::AllServiceLoaded();
  SafeCall([&] {
    // Without this service m_eventLogger stays null and LogEvent skips the system log.
    if (ComPtr<IOVSysInfosService> infos = QueryTo<IOVSysInfosService>(GetBrowserForm().get()))
      m_eventLogger = std::make_unique<TOVSyslogWriter>(infos->Get_ProductName());
  });
}

TOVEventLogForm* TOVEventLogService::GetLogForm() {
  if (m_logForm && m_logForm->IsClosing) {
    // Closed but not yet freed: the next entry goes to a new window.
    m_logForm->OnFormDestroyed = nullptr;
    // Gives up the name, which the new window's constructor sets again while the old one still
    // exists.
    m_logForm->SetName(QString());
    m_logForm = nullptr;
  }
  if (m_logForm) return m_logForm;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVIntlService> intl = QueryTo<IOVIntlService>(browser.get());
  const QString caption = intl ? intl->GetResMsg(SSystemMessages) : GetResMsg(SSystemMessages);
  m_logForm = TOVForm::Create<TOVEventLogForm>(
      TOVContainedFormArgs{caption, QueryTo<IOVContainerForm>(browser.get()), {}, 0, {}});
  m_logForm->OnFormDestroyed = [this] { m_logForm = nullptr; };
  return m_logForm;
}

void TOVEventLogService::LogEvent(int32_t type, const QString& text) {
  SafeCall([&] {
    TOVEventLogForm* form = GetLogForm();
    // Added before Show, so AfterFormIsVisible finds an entry to select.
    form->AddEntry(type, text);
    if (!form->isVisible()) form->Show();
    form->raise();
    form->activateWindow();
    if (m_eventLogger)
      m_eventLogger->Write(type == 1 || type == 2 ? slkError : type == 3 ? slkWarning : slkInformation, text);
    if (ComPtr<IOVTraceService> trace = QueryTo<IOVTraceService>(GetBrowserForm().get())) trace->Trace(type, text);
  });
}

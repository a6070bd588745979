/*
 * Registers the automation class with a class factory and serves it on the session bus. Objects
 * for bus callers come from the same creation function that in-process callers use, so a failed
 * initialisation raises the same exception for both. The bus server also ties the window's life to
 * its callers when the bus started the program.
 */
#include "shell/OVQuorvinAutomation_CO.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"
#include "shell/OVBrowserForm_FRM.h"

namespace {

// A function-local static, so the server is built on first use, when the factory below registers
// during static initialisation.
TComServer& ProgramServer() {
  static TComServer server;
  return server;
}

const TStaticFactory<TAutoObjectFactory<TOVQuorvinAutomation>> factory(ProgramServer(), CLASS_OVQuorvinAutomation,
                                                                       OVQuorvinAutomationProgID,
                                                                       QStringLiteral("OVQuorvinAutomation Object"));

}  // namespace

ComPtr<IOVQuorvinAutomation> CreateQuorvinAutomation() {
  ComPtr<IOVQuorvinAutomation> object;
  const HRESULT hr = factory.get()->CreateInstance(nullptr, uuidof<IOVQuorvinAutomation>(), reinterpret_cast<void**>(&object));
  if (hr < 0) {
    const std::optional<TErrorInfo> info = TakeErrorInfo();
    throw EOleException(info ? info->description : SysErrorMessage(hr), hr);
  }
  return object;
}

std::unique_ptr<TDBusAutomationServer> StartQuorvinAutomationServer(TOVBrowserForm* browser) {
  auto server = std::make_unique<TDBusAutomationServer>(
      [] { return ComPtr<IUnknown>(CreateQuorvinAutomation()); },
      [](IUnknown* object, const QString& iid) {
        ComPtr<IOVQuorvinAutomation> automation = QueryTo<IOVQuorvinAutomation>(object);
        return automation ? automation->AutomationInterface(iid) : ComPtr<IUnknown>();
      });
  const bool startedByBus = IsStartedByAutomation(QCoreApplication::arguments());
  server->OnLastRelease = [window = QPointer<TOVBrowserForm>(browser), startedByBus] {
    if (!startedByBus) return;
    // After the caller's release has been answered.
    QTimer::singleShot(0, window, [window] {
      // Both tests run when the timer fires: a window freed or made user-controlled since the last
      // release is left alone.
      if (window && !window->UserControlled) window->Close();
    });
  };
  if (!server->Start(QDBusConnection::sessionBus())) return nullptr;
  return server;
}

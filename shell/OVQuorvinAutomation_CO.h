#pragma once
// The program's automation class "OVQuorvin.OVQuorvinAutomation" and its
// entry on the session bus.

#include <memory>

#include "platform/dbus/OVDBusAutomation.h"
#include "shell/OVBrowserAutomation_CO.h"

class TOVBrowserForm;

constexpr TGUID LIBID_OVQuorvin = TGUID::Literal("{382184C1-B784-11D2-9BDF-00805F4955AC}");
constexpr TGUID CLASS_OVQuorvinAutomation = TGUID::Literal("{382184D7-B784-11D2-9BDF-00805F4955AC}");
inline const QString OVQuorvinAutomationProgID = QStringLiteral("OVQuorvin.OVQuorvinAutomation");

class OVSHELL_EXPORT TOVQuorvinAutomation : public TOVBrowserAutomation {
  OV_CLASS(TOVQuorvinAutomation, TOVBrowserAutomation)
};

// A new automation object made by the class's factory; raises with the
// reason when its initialisation fails.
OVSHELL_EXPORT ComPtr<IOVQuorvinAutomation> CreateQuorvinAutomation();

// Serves automation callers on the session bus while it lives; nullptr
// without a bus or when another process holds the name. At the last
// release the main window closes when the bus started the program and no
// one made it user-controlled since.
OVSHELL_EXPORT std::unique_ptr<TDBusAutomationServer> StartQuorvinAutomationServer(TOVBrowserForm* browser);

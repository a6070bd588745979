#pragma once
// The application's help. A request goes to the application's help handler
// first; a request the handler leaves goes to the default help, which the
// help viewer installs. Until one of them shows it, asking for help shows
// nothing.

#include <cstdint>
#include <functional>

#include "ovorvane20_export.h"

class QWidget;

// The help commands: the topic of a context id, and that topic as a pop-up.
constexpr int HELP_CONTEXT = 1;
constexpr int HELP_CONTEXTPOPUP = 8;

// Shows help for a command and its data; true when it took the request.
using THelpHandler = std::function<bool(int command, intptr_t data)>;

// Installs handler (an empty one removes it) and gives back the one before.
// A handler that answers false leaves the request to the default help.
OVORVANE20_EXPORT THelpHandler SetApplicationHelpHandler(THelpHandler handler);
// Installs the default help and gives back the one before.
OVORVANE20_EXPORT THelpHandler SetDefaultHelpHandler(THelpHandler handler);
// Asks the handler, then the default help; false when neither showed it.
OVORVANE20_EXPORT bool ApplicationHelpCommand(int command, intptr_t data);
// Shows the topic of a context id (HELP_CONTEXT).
OVORVANE20_EXPORT bool ApplicationHelpContext(int context);

// The help context a control gives F1 (0: none of its own), kept on the widget.
OVORVANE20_EXPORT void SetHelpContext(QWidget* control, int context);
// The help context of the control or, when it has none, of the nearest
// widget around it that has one; 0 when none has.
OVORVANE20_EXPORT int HelpContextOf(const QWidget* control);

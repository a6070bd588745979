#pragma once
// The application's help. A help viewer installs the handler that shows a
// topic; until one does, asking for help shows nothing.

#include <cstdint>
#include <functional>

#include "ovorvane20_export.h"

// The help command that shows the topic of a context id.
constexpr int HELP_CONTEXT = 1;

// Shows help for a command and its data; true when it did.
using THelpHandler = std::function<bool(int command, intptr_t data)>;

// Installs handler (an empty one removes it) and gives back the one before.
OVORVANE20_EXPORT THelpHandler SetApplicationHelpHandler(THelpHandler handler);
// Shows the topic of a context id; false when no handler showed it.
OVORVANE20_EXPORT bool ApplicationHelpContext(int context);

#include "platform/vcl/Help.h"

namespace {

THelpHandler& CurrentHandler() {
  static THelpHandler handler;
  return handler;
}

}  // namespace

THelpHandler SetApplicationHelpHandler(THelpHandler handler) {
  THelpHandler previous = std::move(CurrentHandler());
  CurrentHandler() = std::move(handler);
  return previous;
}

bool ApplicationHelpContext(int context) {
  // A copy: the handler may replace itself while it shows help.
  const THelpHandler handler = CurrentHandler();
  return handler && handler(HELP_CONTEXT, context);
}

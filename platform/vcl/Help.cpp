/*
 * Two handlers that live as long as the program answer help requests: the application's is asked
 * first, and the default one when that is empty or answers false. Separately, a context id is
 * stored as a dynamic property on a widget and looked up through its parents. The lookup only
 * returns a number; passing it to ApplicationHelpContext is up to the caller.
 */
#include "platform/vcl/Help.h"

#include <QtWidgets/QWidget>

namespace {

THelpHandler& CurrentHandler() {
  // Built on first use, so a static initializer elsewhere can already install a handler.
  static THelpHandler handler;
  return handler;
}

THelpHandler& DefaultHandler() {
  static THelpHandler handler;
  return handler;
}

}  // namespace

THelpHandler SetApplicationHelpHandler(THelpHandler handler) {
  THelpHandler previous = std::move(CurrentHandler());
  CurrentHandler() = std::move(handler);
  return previous;
}

THelpHandler SetDefaultHelpHandler(THelpHandler handler) {
  THelpHandler previous = std::move(DefaultHandler());
  DefaultHandler() = std::move(handler);
  return previous;
}

bool ApplicationHelpCommand(int command, intptr_t data) {
  // Copies: a handler may replace itself while it shows help.
  const THelpHandler handler = CurrentHandler();
  if (handler && handler(command, data)) return true;
  const THelpHandler fallback = DefaultHandler();
  return fallback && fallback(command, data);
}

bool ApplicationHelpContext(int context) { return ApplicationHelpCommand(HELP_CONTEXT, context); }

namespace {
constexpr const char* kHelpContextProperty = "ovHelpContext";
}

void SetHelpContext(QWidget* control, int context) {
  if (control) control->setProperty(kHelpContextProperty, context);
}

int HelpContextOf(const QWidget* control) {
  // An unset property reads as 0, and so does a stored 0, so both pass the search on: a button
  // with 0 in a panel with 12 gives 12.
  for (const QWidget* at = control; at; at = at->parentWidget())
    if (const int context = at->property(kHelpContextProperty).toInt()) return context;
  return 0;
}

#include "platform/vcl/Dialogs.h"

namespace {

TModalDialogHook& CurrentHook() {
  static TModalDialogHook hook;
  return hook;
}

}  // namespace

TModalDialogHook SetModalDialogHook(TModalDialogHook hook) {
  TModalDialogHook previous = std::move(CurrentHook());
  CurrentHook() = std::move(hook);
  return previous;
}

int RunModalDialog(const TModalDialog& dialog, const std::function<int()>& showModal) {
  // A copy: the hook may replace itself while it answers.
  const TModalDialogHook hook = CurrentHook();
  return hook ? hook(dialog) : showModal();
}

#include "platform/os/HtmlHelp.h"

#include <utility>

#include "platform/com/HandleTable.h"
#include "platform/os/HelpViewer.h"
#include "platform/vcl/Controls.h"

namespace {

struct TBinding {
  std::function<THtmlHelpEntry()> load = &HelpViewerEntry;
  THtmlHelpEntry entry;
};

TBinding& Binding() {
  static TBinding binding;
  return binding;
}

}  // namespace

HWND HH(HWND caller, const QString& file, uint32_t command, uintptr_t data) {
  TBinding& binding = Binding();
  if (!binding.entry && binding.load) binding.entry = binding.load();
  // A copy: the viewer may call HH again while it answers.
  const THtmlHelpEntry entry = binding.entry;
  return entry ? entry(caller, file, command, data) : 0;
}

QWidget* WidgetOfWindow(HWND window) {
  auto* control = THandleTable::Global().FindAs<TWinControl>(window, HandleKindWindow);
  return control ? control->Widget() : nullptr;
}

bool HtmlHelpInstalled() { return bool(Binding().entry); }

THtmlHelpLibraryScope::THtmlHelpLibraryScope(std::function<THtmlHelpEntry()> load)
    : m_previous(std::exchange(Binding().load, std::move(load))) {
  Binding().entry = nullptr;
}

THtmlHelpLibraryScope::~THtmlHelpLibraryScope() {
  Binding().load = std::move(m_previous);
  Binding().entry = nullptr;
}

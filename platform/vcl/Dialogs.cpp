#include "platform/vcl/Dialogs.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMessageBox>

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

void ShowMessage(const QString& text) {
  const QString caption = QCoreApplication::applicationName();
  // The platform's texts break lines with carriage returns.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  QMessageBox box(QMessageBox::NoIcon, caption, shown, QMessageBox::Ok);
  RunModalDialog({caption, text, &box}, [&box] {
    box.exec();
    return 1;  // mrOk
  });
}

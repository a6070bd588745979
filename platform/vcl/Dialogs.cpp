// Modal dialogs and the input box.
//
// - `Dialogs.h`: `RunModalDialog` is the one way a modal dialog is shown; a test installs a hook
//   (`TModalDialogHookScope`) that answers every modal dialog with a result and sees its caption, text and window,
//   so no test blocks. `ShowModal` asks the hook again while the form refuses to close. `InputQuery` (caption,
//   prompt, text) is the input box on `QInputDialog`; the hook gets the dialog as window and may set its text.

#include "platform/vcl/Dialogs.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QInputDialog>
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

QString WithQtLineBreaks(const QString& text) {
  QString result = text;
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return result;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
  QInputDialog dialog;
  dialog.setWindowTitle(caption);
  dialog.setLabelText(WithQtLineBreaks(prompt));
  dialog.setTextValue(value);
  const int result =
      RunModalDialog({caption, prompt, &dialog}, [&dialog] { return dialog.exec() == QDialog::Accepted ? 1 : 2; });
  if (result != 1) return false;  // mrOk
  value = dialog.textValue();
  return true;
}

void ShowMessage(const QString& text) {
  const QString caption = QCoreApplication::applicationName();
  QMessageBox box(QMessageBox::NoIcon, caption, WithQtLineBreaks(text), QMessageBox::Ok);
  RunModalDialog({caption, text, &box}, [&box] {
    box.exec();
    return 1;  // mrOk
  });
}

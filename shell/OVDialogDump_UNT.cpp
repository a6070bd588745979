// The dialog dump hook of the tests.
//
// - `OV_TEST_DIALOG_DUMP` (`shell/OVDialogDump_UNT`): a modal-dialog hook answers every dialog with OK (1), adds
//   its caption, its text (line breaks as "\n") and a line "--" to the file, and saves a picture of its window,
//   when it has one, as the file's name followed by "-<n>.png".

#include "shell/OVDialogDump_UNT.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include "platform/vcl/Dialogs.h"

bool InstallDialogDumpHook() {
  const QString fileName = qEnvironmentVariable("OV_TEST_DIALOG_DUMP");
  if (fileName.isEmpty()) return false;
  SetModalDialogHook([fileName, count = 0](const TModalDialog& dialog) mutable {
    QString text = WithQtLineBreaks(dialog.Text);
    text.replace(u'\n', QStringLiteral("\\n"));
    QFile file(fileName);
    if (file.open(QIODevice::Append))
      file.write((dialog.Caption + u'\n' + text + QStringLiteral("\n--\n")).toUtf8());
    else
      qWarning("OV_TEST_DIALOG_DUMP: cannot write %s: %s", qPrintable(fileName), qPrintable(file.errorString()));
    ++count;
    if (QWidget* window = dialog.Window) {
      window->show();
      QCoreApplication::processEvents();
      window->grab().save(fileName + QStringLiteral("-%1.png").arg(count), "PNG");
      window->hide();
    }
    return 1;
  });
  return true;
}

/*
 * Runs a QFileDialog set up from the component's properties and writes the choice back to FileName
 * only on confirmation; cancelling leaves FileName as it was.
 */
#include "platform/vcl/SaveDialog.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  // "Text|*.txt;*.log" gives "Text (*.txt *.log)". A last part without a partner is dropped, so an
  // empty filter gives an empty list.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
  return filters;
}

bool TSaveDialog::Execute() {
  QFileDialog dialog(QApplication::activeWindow(), Title);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (const QStringList filters = QtNameFilters(Filter); !filters.isEmpty()) dialog.setNameFilters(filters);
  if (!FileName.isEmpty()) dialog.selectFile(FileName);
  const int result = RunModalDialog({dialog.windowTitle(), QString(), &dialog},
                                    [&dialog] { return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel; });
  const QStringList chosen = dialog.selectedFiles();
  if (result != mrOk || chosen.isEmpty() || chosen.first().isEmpty()) return false;
  FileName = chosen.first();
  // With DefaultExt "txt", "notes" becomes "notes.txt", while "notes.log" stays.
  if (!DefaultExt.isEmpty() && QFileInfo(FileName).suffix().isEmpty()) FileName += u'.' + DefaultExt;
  return true;
}

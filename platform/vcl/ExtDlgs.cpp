/*
 * Lets the user pick one existing picture file. Execute fills a QFileDialog from the public
 * fields, runs it through RunModalDialog and writes back only FileName.
 */
#include "platform/vcl/ExtDlgs.h"

#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SaveDialog.h"

bool TOpenPictureDialog::Execute() {
  QFileDialog dialog(QApplication::activeWindow(), Title);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  QStringList filters = QtNameFilters(Filter);
  if (filters.isEmpty()) {
    QStringList patterns;
    // Formats png and jpg, for instance, become the single filter "Pictures (*.png *.jpg)".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
      patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    filters << QStringLiteral("Pictures (%1)").arg(patterns.join(u' '));
  }
  dialog.setNameFilters(filters);
  if (!InitialDir.isEmpty()) dialog.setDirectory(InitialDir);
  if (!FileName.isEmpty()) dialog.selectFile(FileName);
  const int result = RunModalDialog({dialog.windowTitle(), QString(), &dialog},
                                    [&dialog] { return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel; });
  const QStringList chosen = dialog.selectedFiles();
  // The selection alone does not show consent, since selectFile may have preset it; hence the
  // result is tested too. On false FileName keeps its old value.
  if (result != mrOk || chosen.isEmpty() || chosen.first().isEmpty()) return false;
  FileName = chosen.first();
  return true;
}

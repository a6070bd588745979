#include "platform/vcl/FontDialog.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFontDialog>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"

bool TFontDialog::Execute() {
  QFontDialog dialog(Font, QApplication::activeWindow());
  const int result = RunModalDialog({dialog.windowTitle(), QString(), &dialog}, [&dialog] { return dialog.exec(); });
  if (result != mrOk) return false;
  Font = dialog.currentFont();
  return true;
}

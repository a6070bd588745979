/*
 * Runs a modal QColorDialog that starts from Color reduced to RGB, and writes the choice back only
 * on mrOk, so cancelling leaves Color alone.
 */
#include "platform/vcl/ColorDialog.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"

bool TColorDialog::Execute() {
  QColorDialog dialog(ColorToQColor(ColorToRGB(Color)), QApplication::activeWindow());
  const int result = RunModalDialog({dialog.windowTitle(), QString(), &dialog}, [&dialog] { return dialog.exec(); });
  if (result != mrOk) return false;
  Color = QColorToColor(dialog.currentColor());
  return true;
}

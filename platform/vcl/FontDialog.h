#pragma once
// The font dialog on QFontDialog, shown through RunModalDialog: Execute
// starts it with Font and, when the user confirms, Font becomes the chosen
// font. CharSet is kept as given (Qt fonts have none). The dialog offers the
// fonts that exist, with their effects (underline, strike-out).

#include <QtGui/QFont>

#include "platform/vcl/Classes.h"

class OVORVANE20_EXPORT TFontDialog : public TComponent {
  OV_CLASS(TFontDialog, TComponent)
 public:
  explicit TFontDialog(TComponent* owner) : TComponent(owner) {}

  QFont Font;
  int CharSet = 1;
  // True when the user confirmed a font.
  bool Execute();
};

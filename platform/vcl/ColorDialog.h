#pragma once
// The colour dialog on QColorDialog, shown through RunModalDialog: Execute
// starts it with Color and, when the user confirms, Color becomes the chosen
// colour.

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

class OVORVANE20_EXPORT TColorDialog : public TComponent {
  OV_CLASS(TColorDialog, TComponent)
 public:
  explicit TColorDialog(TComponent* owner) : TComponent(owner) {}

  TColor Color = clBlack;
  // True when the user confirmed a colour.
  bool Execute();
};

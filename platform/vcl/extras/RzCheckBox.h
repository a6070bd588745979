#pragma once
// The third-party check box and radio button the system's ones derive from:
// the platform's controls under the family's names.

#include "platform/vcl/Checks.h"

class OVORVANE20_EXPORT TRzCustomCheckBox : public TCheckBox {
  OV_CLASS(TRzCustomCheckBox, TCheckBox)
 public:
  using TCheckBox::TCheckBox;
};

class OVORVANE20_EXPORT TRzCheckBox : public TRzCustomCheckBox {
  OV_CLASS(TRzCheckBox, TRzCustomCheckBox)
 public:
  using TRzCustomCheckBox::TRzCustomCheckBox;
};

class OVORVANE20_EXPORT TRzRadioButton : public TRadioButton {
  OV_CLASS(TRzRadioButton, TRadioButton)
 public:
  using TRadioButton::TRadioButton;
};

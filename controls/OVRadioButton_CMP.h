#pragma once
// The system's radio button: OnClick fires only when the checked state
// really changes, once for a user's click on an unchecked button and once
// for each change from code.

#include "controls/OVGlyphButton.h"

class OVORVANE20_EXPORT TOVRadioButton : public TOVGlyphButtonOf<TRzRadioButton> {
  OV_CLASS(TOVRadioButton, TRzRadioButton)
 public:
  explicit TOVRadioButton(TComponent* owner, QWidget* parent = nullptr);
  ~TOVRadioButton() override;

  // Nothing when equal; otherwise the change, then OnClick.
  void SetChecked(bool checked) override;
  // OnClick only after a state change by the user.
  void Click() override;

 protected:
  void ChangeState() override;
  QString GlyphName() const override;
  TColor GetDrawBoxColor() const override { return isEnabled() ? clWindow : clBtnFace; }

 private:
  bool m_stateChanged = false;
};

#pragma once
// The third-party rapid-fire button: a speed button that clicks again and
// again while it is held down.

#include "platform/vcl/Buttons.h"

class OVORVANE20_EXPORT TRzRapidFireButton : public TSpeedButton {
  OV_CLASS(TRzRapidFireButton, TSpeedButton)
 public:
  explicit TRzRapidFireButton(TComponent* owner, QWidget* parent = nullptr);
  ~TRzRapidFireButton() override;

  // Milliseconds before the first repeat, and between repeats (400 and 100).
  int InitialDelay() const { return autoRepeatDelay(); }
  void SetInitialDelay(int ms) { setAutoRepeatDelay(ms); }
  int Delay() const { return autoRepeatInterval(); }
  void SetDelay(int ms) { setAutoRepeatInterval(ms); }

  // Each click, the first and every repeat.
  TNotifyEvent OnClick;
};

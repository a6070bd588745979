#pragma once
// A hint window that can hold a live control, shown over the hint's text at
// (2, 2); the hint grows to the control's size plus 5.

#include "platform/vcl/HintWindow.h"

class OVORVANE20_EXPORT TOVHintWindow : public THintWindow {
  OV_CLASS(TOVHintWindow, THintWindow)
 public:
  using THintWindow::THintWindow;
  ~TOVHintWindow() override;

  // Not owned (forgotten when freed); nullptr shows a plain text hint.
  TWinControl* ContainedControl() const { return m_containedControl; }
  void SetContainedControl(TWinControl* control);

  // With a control: at least its width + 5 wide, and its height + 5 high.
  TRect CalcHintRect(int maxWidth, const QString& hint, const void* data) override;
  // With a control: the control moves into the hint at (2, 2) and shows.
  void ActivateHint(const TRect& rect, const QString& hint) override;

 protected:
  // The text, then the control's picture at its place.
  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TWinControl* m_containedControl = nullptr;
};

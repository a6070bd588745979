#pragma once
// Traces a text with the kind chosen, once or in a load test; puts the applet
// in its busy state for five seconds, at once or two seconds later; shows
// the modifiers and the key of every key pressed anywhere on the form.

#include "framework/OVAppletForm_FRM.h"
#include "platform/vcl/ControlInput.h"

class TButton;
class TEdit;
class TOVRadioGroup;
class TTimer;

class TOVTraceTestForm : public TOVAppletForm {
  OV_CLASS(TOVTraceTestForm, TOVAppletForm)
 public:
  // Trace lines the load test writes.
  static constexpr int LoadTestCount = 10001;

  explicit TOVTraceTestForm(const TOVContainedFormArgs& args);
  ~TOVTraceTestForm() override;

  // "Shift + ", "Alt + ", "Ctrl + " for the modifiers held, then the key's character.
  static QString KeyText(uint16_t key, TShiftState shift);

  void TraceButtonClick();
  void LoadTestButtonClick();
  void BuzyButtonClick();
  void DelayBusyButtonClick();
  void BuzyTimerTimer();
  void DelayBusyTimerTimer();
  void FormKeyDown(uint16_t& key, TShiftState shift);

  TEdit* Edit1;
  TOVRadioGroup* TraceKindRadioGroup;
  TButton* TraceButton;
  TButton* LoadTestButton = nullptr;
  TButton* BuzyButton;
  TButton* DelayBusyButton;
  TEdit* Edit2;
  TTimer* BuzyTimer;
  TTimer* DelayBusyTimer;

 protected:
  // The form's key preview: keys for any of its controls come here first.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

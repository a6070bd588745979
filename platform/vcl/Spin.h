#pragma once
// The spin edit: an integer between MinValue and MaxValue (no range while
// both are 0), stepped by Increment with its arrows and the Up and Down keys.

#include <QtWidgets/QSpinBox>

#include "platform/vcl/Controls.h"

class OVORVANE20_EXPORT TSpinEdit : public TControlOf<QSpinBox> {
  OV_CLASS(TSpinEdit, TWinControl)
 public:
  // 121 x 22, 0 to 0.
  explicit TSpinEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TSpinEdit() override;

  int MinValue() const { return m_minValue; }
  void SetMinValue(int value);
  int MaxValue() const { return m_maxValue; }
  void SetMaxValue(int value);
  int Value() const { return value(); }
  void SetValue(int value) { setValue(value); }
  int Increment() const { return singleStep(); }
  void SetIncrement(int increment) { setSingleStep(increment); }
  // Characters that may be typed; 0 for any number.
  int MaxLength() const;
  void SetMaxLength(int length);

  TNotifyEvent OnChange;

 private:
  void UpdateRange();

  int m_minValue = 0;
  int m_maxValue = 0;
};

#pragma once
// The number spin edit: a value that need not be whole (unless
// IntegersOnly), stepped by Increment with its arrows and the Up and Down
// keys, between Min and Max when CheckRange, else without any limit.

#include <QtWidgets/QDoubleSpinBox>

#include "platform/vcl/Controls.h"

class OVORVANE20_EXPORT TRzSpinEdit : public TControlOf<QDoubleSpinBox> {
  OV_CLASS(TRzSpinEdit, TWinControl)
 public:
  // 47 x 21, no limits, two decimals.
  explicit TRzSpinEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TRzSpinEdit() override;

  double Value() const { return value(); }
  void SetValue(double value) { setValue(value); }
  double Increment() const { return singleStep(); }
  void SetIncrement(double increment) { setSingleStep(increment); }
  bool IntegersOnly() const { return decimals() == 0; }
  void SetIntegersOnly(bool integers) { setDecimals(integers ? 0 : m_decimals); }
  int Decimals() const { return m_decimals; }
  void SetDecimals(int decimals);
  bool CheckRange() const { return m_checkRange; }
  void SetCheckRange(bool check);
  double Min() const { return m_min; }
  void SetMin(double value);
  double Max() const { return m_max; }
  void SetMax(double value);
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool readOnly);

  TNotifyEvent OnChange;

 private:
  void UpdateRange();

  int m_decimals = 2;
  bool m_checkRange = false;
  double m_min = 0;
  double m_max = 0;
};

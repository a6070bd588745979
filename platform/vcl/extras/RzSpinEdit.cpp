/*
 * Keeps the limits and the decimals in fields of its own beside Qt's, so that a range check
 * switched off and on again finds its old limits.
 */
#include "platform/vcl/extras/RzSpinEdit.h"

#include <limits>

TRzSpinEdit::TRzSpinEdit(TComponent* owner, QWidget* parent) : TControlOf<QDoubleSpinBox>(owner, parent) {
  resize(47, 21);
  setDecimals(m_decimals);
  UpdateRange();
  connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
}

TRzSpinEdit::~TRzSpinEdit() = default;

void TRzSpinEdit::SetDecimals(int decimals) {
  m_decimals = std::max(0, decimals);
  if (decimals != 0) setDecimals(m_decimals);
}

void TRzSpinEdit::SetCheckRange(bool check) {
  m_checkRange = check;
  UpdateRange();
}

void TRzSpinEdit::SetMin(double value) {
  m_min = value;
  UpdateRange();
}

void TRzSpinEdit::SetMax(double value) {
  m_max = value;
  UpdateRange();
}

void TRzSpinEdit::SetReadOnly(bool readOnly) {
  setReadOnly(readOnly);
  setButtonSymbols(readOnly ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
}

// Min 5 with Max 3 gives Qt the range 5 to 5. The check turned on before the limits are set means
// 0 to 0, which pulls the value to 0.
void TRzSpinEdit::UpdateRange() {
  if (m_checkRange)
    setRange(m_min, std::max(m_min, m_max));
  else
    setRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
}

/*
 * Keeps the two limits apart from Qt's range, which is worked out again whenever either changes.
 */
#include "platform/vcl/Spin.h"

#include <QtWidgets/QLineEdit>
#include <limits>

TSpinEdit::TSpinEdit(TComponent* owner, QWidget* parent) : TControlOf<QSpinBox>(owner, parent) {
  resize(121, 22);
  UpdateRange();
  connect(this, &QSpinBox::valueChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
}

TSpinEdit::~TSpinEdit() = default;

void TSpinEdit::SetMinValue(int value) {
  m_minValue = value;
  UpdateRange();
}

void TSpinEdit::SetMaxValue(int value) {
  m_maxValue = value;
  UpdateRange();
}

void TSpinEdit::UpdateRange() {
  if (m_minValue == 0 && m_maxValue == 0)
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  else
    setRange(m_minValue, std::max(m_minValue, m_maxValue));
}

int TSpinEdit::MaxLength() const {
  const int length = lineEdit()->maxLength();
  // 32767 is QLineEdit's default limit and stands for no limit.
  return length == 32767 ? 0 : length;
}

void TSpinEdit::SetMaxLength(int length) { lineEdit()->setMaxLength(length > 0 ? length : 32767); }

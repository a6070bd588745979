/*
 * Raises OnClick by two paths: SetChecked calls it directly after a change from code, while
 * ChangeState compares the state before and after and arms m_stateChanged, without which Click
 * does nothing.
 */
#include "controls/OVRadioButton_CMP.h"

TOVRadioButton::TOVRadioButton(TComponent* owner, QWidget* parent)
    : TOVGlyphButtonOf<TRzRadioButton>(owner, parent) {}

TOVRadioButton::~TOVRadioButton() = default;

void TOVRadioButton::SetChecked(bool checked) {
  if (checked == Checked()) return;
  TOVGlyphButtonOf<TRzRadioButton>::SetChecked(checked);
  if (OnClick) OnClick(this);
}

void TOVRadioButton::ChangeState() {
  const bool before = Checked();
  TOVGlyphButtonOf<TRzRadioButton>::ChangeState();
  if (Checked() == before) return;
  m_stateChanged = true;
  Click();
}

void TOVRadioButton::Click() {
  if (!m_stateChanged) return;
  // Cleared before the inherited Click, so a handler that calls Click again is not let through.
  m_stateChanged = false;
  TOVGlyphButtonOf<TRzRadioButton>::Click();
}

QString TOVRadioButton::GlyphName() const {
  return Checked() ? QStringLiteral("COVBMP_RADBTN_CHECKED") : QStringLiteral("COVBMP_RADBTN_UNCHECKED");
}

namespace {
const bool radioButtonRegistered = (RegisterClass(TComponentClass::Of<TOVRadioButton>()), true);
}

/*
 * Compares State() with m_lastState, the state last reported, on a click: an unchanged state
 * raises nothing, and a read-only box is set back to it.
 */
#include "controls/OVCheckBox_CMP.h"

#include "foundation/OVColorScheme_UNT.h"

TOVCheckBox::TOVCheckBox(TComponent* owner, QWidget* parent)
    : TOVGlyphButtonOf<TRzCustomCheckBox>(owner, parent), m_lastState(State()) {}

TOVCheckBox::~TOVCheckBox() = default;

void TOVCheckBox::SetChecked(bool checked) {
  const bool readOnly = m_readOnly;
  // Lifted for the inherited call, so that a Click raised during it records the new state instead
  // of undoing it.
  m_readOnly = false;
  TOVGlyphButtonOf<TRzCustomCheckBox>::SetChecked(checked);
  m_readOnly = readOnly;
}

void TOVCheckBox::SetReadOnly(bool readOnly) {
  if (readOnly == m_readOnly) return;
  m_readOnly = readOnly;
  update();
}

void TOVCheckBox::SetBoxColor(TColor color) {
  if (color == m_boxColor) return;
  m_boxColor = color;
  update();
}

void TOVCheckBox::Click() {
  if (m_readOnly) {
    if (State() != m_lastState) SetState(m_lastState);
    return;
  }
  if (State() == m_lastState) return;
  // Stored before the handler runs, so a nested Click with the same state stops at the comparison
  // above.
  m_lastState = State();
  TOVGlyphButtonOf<TRzCustomCheckBox>::Click();
}

QString TOVCheckBox::GlyphName() const { return CheckBoxGlyphName(Checked()); }

TColor TOVCheckBox::GetDrawBoxColor() const {
  return m_readOnly ? GetApplicationReadOnlyColor() : isEnabled() ? m_boxColor : clBtnFace;
}

void TOVCheckBox::SysColorChange() {
  ResetApplicationColors();
  update();
}

namespace {
const bool checkBoxRegistered = (RegisterClass(TComponentClass::Of<TOVCheckBox>()), true);
}

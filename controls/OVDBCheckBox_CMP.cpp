/*
 * Chains its own handler onto the field link to learn whether the bound field can be modified, and
 * repaints when that may have changed. ReadOnly joins this with the inherited state, and the box
 * colour follows from it. Clicks are filtered against the last state reported.
 */
#include "controls/OVDBCheckBox_CMP.h"

#include "foundation/OVColorScheme_UNT.h"
#include "platform/vcl/DB.h"

TOVDBCheckBox::TOVDBCheckBox(TComponent* owner, QWidget* parent)
    : TOVGlyphButtonOf<TRzDBCheckBox>(owner, parent), m_lastState(State()) {
  // Controls built in code are never loaded: the link is hooked now.
  CreateDataLink();
}

TOVDBCheckBox::~TOVDBCheckBox() = default;

void TOVDBCheckBox::Loaded() {
  TOVGlyphButtonOf<TRzDBCheckBox>::Loaded();
  CreateDataLink();
}

void TOVDBCheckBox::CreateDataLink() {
  // A second hook, from Loaded after the constructor, would save this handler as its own
  // predecessor and recurse without end.
  if (m_dataLink) return;
  m_dataLink = &DataLink();
  m_previousDataChange = m_dataLink->OnDataChange;
  m_dataLink->OnDataChange = [this](TObject* sender) { DataChange(sender); };
}

void TOVDBCheckBox::DataChange(TObject* sender) {
  if (m_previousDataChange) m_previousDataChange(sender);
  TField* field = Field();
  m_fieldNotModifiable = field && !field->CanModify();
  update();
}

bool TOVDBCheckBox::ReadOnly() const { return TOVGlyphButtonOf<TRzDBCheckBox>::ReadOnly() || m_fieldNotModifiable; }

void TOVDBCheckBox::SetReadOnly(bool readOnly) {
  TOVGlyphButtonOf<TRzDBCheckBox>::SetReadOnly(readOnly);
  update();
}

void TOVDBCheckBox::SetBoxColor(TColor color) {
  if (color == m_boxColor) return;
  m_boxColor = color;
  update();
}

void TOVDBCheckBox::SetAlignment(TAlignment alignment) {
  if (alignment == Alignment()) return;
  TOVGlyphButtonOf<TRzDBCheckBox>::SetAlignment(alignment);
}

void TOVDBCheckBox::Click() {
  // With unchecked last reported, a call in the checked state goes through and is stored; a
  // repeated call still in the checked state ends here.
  if (State() == m_lastState) return;
  m_lastState = State();
  TOVGlyphButtonOf<TRzDBCheckBox>::Click();
}

QString TOVDBCheckBox::GlyphName() const { return CheckBoxGlyphName(Checked()); }

TColor TOVDBCheckBox::GetDrawBoxColor() const { return ReadOnly() ? GetApplicationReadOnlyColor() : m_boxColor; }

void TOVDBCheckBox::SysColorChange() {
  ResetApplicationColors();
  update();
}

namespace {
// The comma expression runs the registration during static initialisation and leaves true as the
// value.
const bool dbCheckBoxRegistered = (RegisterClass(TComponentClass::Of<TOVDBCheckBox>()), true);
}

#include "controls/OVEdit_CMP.h"

TOVEdit::~TOVEdit() = default;

void TOVEdit::SetReadOnly(bool readOnly) {
  TEdit::SetReadOnly(readOnly);
  AdjustColor();
}

/*
 * Gives pickers their common panel frame and tells the listener, if one is set, when the selection
 * changes.
 */
#include "pickers/OVCustomPicker_CMP.h"

TOVCustomPicker::TOVCustomPicker(TComponent* owner, QWidget* parent) : TCustomPanel(owner, parent) {
  SetBevelInner(bvNone);
  SetBevelOuter(bvRaised);
  SetBevelWidth(1);
  SetBorderWidth(0);
}

TOVCustomPicker::~TOVCustomPicker() = default;

void TOVCustomPicker::doSelectionChanged() {
  if (OnSelectionChanged) OnSelectionChanged(this);
}

/*
 * Raises OnRelease from two paths, the OnKeyUp handler set in the constructor and the MouseUp
 * override, the latter after the base class has handled the button.
 */
#include "controls/OVTrackBar_CMP.h"

TOVTrackBar::TOVTrackBar(TComponent* owner, QWidget* parent) : TTrackBar(owner, parent) {
  OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { Release(); };
}

TOVTrackBar::~TOVTrackBar() = default;

void TOVTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TTrackBar::MouseUp(button, shift, x, y);
  Release();
}

void TOVTrackBar::Release() {
  if (OnRelease) OnRelease(this);
}

namespace {
const bool trackBarRegistered = (RegisterClass(TComponentClass::Of<TOVTrackBar>()), true);
}

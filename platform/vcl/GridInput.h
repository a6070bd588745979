/*
 * Turns Qt's modifier, button and key values into the shift sets and virtual key codes that the
 * grids' KeyDown, MouseDown and MouseMove test. Both conversions are inline functions without
 * state. Key code 0 means no key: the conversion gives it for a key it does not map, and a grid
 * writes it back into the key once it has used it.
 */
#pragma once
// The shift state, mouse buttons and key codes that the grids' mouse and key
// steps take.

#include <QtCore/Qt>
#include <cstdint>

#include "platform/vcl/EnumSet.h"

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TEnumSet<TShiftStateFlag, 7>;

// Never includes ssDouble, which neither argument can tell; the step that handles a double click
// has to add it. Shift and Ctrl held with the left button give {ssShift, ssCtrl, ssLeft}.
inline TShiftState GridShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {}) {
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
  if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  if (buttons & Qt::LeftButton) shift.Include(ssLeft);
  if (buttons & Qt::RightButton) shift.Include(ssRight);
  if (buttons & Qt::MiddleButton) shift.Include(ssMiddle);
  return shift;
}

enum TMouseButton { mbLeft, mbRight, mbMiddle };

constexpr uint16_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                   VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
                   VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
                   VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_MULTIPLY = 0x6A,
                   VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F12 = 0x7B;
constexpr uint16_t VK_F2 = 0x71;

// Digits and capital letters have the same number in both sets, and F1 to F12 are shifted as a
// run: F5 is 0x70 + 4 = 0x74.
inline uint16_t GridVirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return uint16_t(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return uint16_t(VK_F1 + (qtKey - Qt::Key_F1));
  switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as a key of its own; here it is the same Tab, and the direction is read
    // from ssShift.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}

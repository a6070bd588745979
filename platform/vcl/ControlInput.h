#pragma once
// The types of the controls' mouse, keyboard and drag events (Controls.h):
// shift states, virtual key codes, drag objects, and the hook that stands for
// Qt's drag in tests.

#include <QtCore/QChar>
#include <QtCore/QFlags>
#include <functional>

#include "platform/vcl/Classes.h"
#include "platform/vcl/EnumSet.h"
#include "platform/vcl/Types.h"

class QDrag;
class TControl;
class TImageList;

// The keys and mouse buttons held, from Qt's modifiers and buttons; ssDouble
// marks the press of a double click.
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TEnumSet<TShiftStateFlag, 7>;
OVORVANE20_EXPORT TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Virtual key codes.
constexpr uint16_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                   VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
                   VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
                   VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_MULTIPLY = 0x6A,
                   VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F12 = 0x7B,
                   VK_OEM_COMMA = 0xBC, VK_OEM_PERIOD = 0xBE;
// A Qt key as a virtual key code ('0'-'9' and 'A'-'Z' as themselves); 0 when
// there is none.
OVORVANE20_EXPORT uint16_t VirtualKeyOf(int qtKey);

using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
// A handler that sets key to 0 takes the key: the widget does not see it.
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, QChar& key)>;

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// What a drag carries. It travels in Qt's drag as its id in the handle table
// (MIME type DragObjectMimeType), so only this process reads it.
class OVORVANE20_EXPORT TDragObject : public TObject {
  OV_CLASS(TDragObject, TObject)
 public:
  // The control the object was dropped on, and where (its coordinates).
  TControl* DragTarget() const { return m_target; }
  TPoint DragPos() const { return m_pos; }
  bool Dropped() const { return m_target != nullptr; }

  // Called when the drag ends, accepted when a control took the drop; the
  // base ends the drag on the control it started in (EndDragOf).
  virtual void Finished(TObject* target, int x, int y, bool accepted);
  // The images whose first one the drag shows: the source control's.
  virtual TImageList* GetDragImages();
  // What drop targets compare, also across modules: the class name.
  virtual QString GetName() const { return ClassName(); }

 protected:
  // A refused drag gives the control its drag-cancelled step and forgets the
  // target; then the control's end-drag step raises its OnEndDrag.
  static void EndDragOf(TControl& control, TObject* target, int x, int y, bool accepted);

 private:
  friend class TControl;
  friend class TDragManager;
  TControl* m_source = nullptr;
  TControl* m_target = nullptr;
  TPoint m_pos;
};

// The drag object of a control dragged itself; drag events name the control
// as their source.
class OVORVANE20_EXPORT TDragControlObject : public TDragObject {
  OV_CLASS(TDragControlObject, TDragObject)
 public:
  explicit TDragControlObject(TControl* control) : m_control(control) {}
  TControl* Control() const { return m_control; }

 private:
  TControl* m_control;
};

constexpr uint32_t HandleKindDragObject = 0x44524147;  // 'DRAG'
inline constexpr char DragObjectMimeType[] = "application/x-fennmoor-drag-object";

// A handler that creates no drag object has the control dragged itself.
using TStartDragEvent = std::function<void(TObject* sender, TDragObject*& dragObject)>;
// source: the dragged control, or the drag object a start handler made.
using TDragOverEvent =
    std::function<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
// target: the control dropped on, nullptr when the drag was refused or cancelled.
using TEndDragEvent = std::function<void(TObject* sender, TObject* target, int x, int y)>;

// Ends the running drag without a drop.
OVORVANE20_EXPORT void CancelDrag();

// Runs Qt's drag; a test replaces it by one that sends the drag events itself.
using TDragExecHook = std::function<void(QDrag& drag)>;
class OVORVANE20_EXPORT TDragExecHookScope {
 public:
  explicit TDragExecHookScope(TDragExecHook hook);
  ~TDragExecHookScope();
  TDragExecHookScope(const TDragExecHookScope&) = delete;
  TDragExecHookScope& operator=(const TDragExecHookScope&) = delete;

 private:
  TDragExecHook m_previous;
};

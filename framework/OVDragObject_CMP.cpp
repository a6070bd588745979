// The records' drag object.
//
// - Records' drag object (`OVDragObject_CMP`, in `OVFramework20`, which every plug-in links, so one definition
//   serves all modules): `TOVDragObject(source, dragImages, control)` holds a reference on the source applet's form
//   controller and carries no records; its `Finished` ends the drag on `control`, `GetDragImages` answers
//   `dragImages`. A drop target asks `DraggedMasterData(source)`: the source's `IOVMasterData` when the drag
//   object's `GetName` is "TOVDragObject" (and it is this class: a same-named class of elsewhere is refused) and
//   the source answers it, else none (refuse); it then reads `Get_KeyCount` / `Get_ValueForKey` of its tokens at
//   drop time, the source's current context. Tests: `test_drag_object`, with the module `OVTestDragSource` making
//   the objects.

#include "framework/OVDragObject_CMP.h"

TOVDragObject::TOVDragObject(IUnknown* source, TImageList* dragImages, TControl* control)
    : m_source(source), m_dragImages(dragImages), m_control(control) {}

void TOVDragObject::Finished(TObject* target, int x, int y, bool accepted) {
  if (m_control) EndDragOf(*m_control, target, x, y, accepted);
}

ComPtr<IOVMasterData> DraggedMasterData(TObject* source) {
  auto* drag = dynamic_cast<TDragObject*>(source);
  if (!drag || drag->GetName() != QLatin1String("TOVDragObject")) return {};
  // A class of that name from elsewhere is refused, not mistaken for this one.
  auto* object = dynamic_cast<TOVDragObject*>(drag);
  if (!object || !object->Source()) return {};
  return QueryTo<IOVMasterData>(object->Source());
}

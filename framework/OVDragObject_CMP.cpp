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

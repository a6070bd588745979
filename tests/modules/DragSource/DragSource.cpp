// A module that drags records: its drag objects are made here, outside the
// test program that recognises them.

#include "framework/OVDragObject_CMP.h"

extern "C" Q_DECL_EXPORT TDragObject* OVTestNewDragObject(IUnknown* source, TImageList* images, TControl* control) {
  return new TOVDragObject(source, images, control);
}

#pragma once
// The drag object of records dragged out of an applet. It carries no records:
// it holds a reference on the source applet's form controller, and a drop
// target reads the dragged records from the source's master context at drop
// time (one entry per selected record: level token, record id). Every module
// that drags or takes records uses this one definition; a target recognises
// it by its name, "TOVDragObject".

#include "framework/OVFramework_TLB.h"
#include "ovframework20_export.h"
#include "platform/com/Unknown.h"
#include "platform/vcl/ControlInput.h"

class OVFRAMEWORK20_EXPORT TOVDragObject : public TDragObject {
  OV_CLASS(TOVDragObject, TDragObject)
 public:
  // source: the form controller of the applet dragged from; control: the
  // tree view or grid the drag started in. Neither images nor control are owned.
  TOVDragObject(IUnknown* source, TImageList* dragImages, TControl* control);

  IUnknown* Source() const { return m_source.get(); }
  TControl* Control() const { return m_control; }

  // The drag ends on Control, not on the base's source control.
  void Finished(TObject* target, int x, int y, bool accepted) override;
  TImageList* GetDragImages() override { return m_dragImages; }

 private:
  ComPtr<IUnknown> m_source;
  TImageList* m_dragImages;
  TControl* m_control;
};

// A drop target's question: the master context of the applet a drag comes
// from, when source is a TOVDragObject whose source answers IOVMasterData;
// none otherwise (the drop is then refused).
OVFRAMEWORK20_EXPORT ComPtr<IOVMasterData> DraggedMasterData(TObject* source);

#pragma once
// The system's check list: it tells of every key release and left-button
// release (OnChanged), drags a picture of its selected item, and scrolls
// itself one item per ScrollDelay milliseconds while a drag of it hovers
// within two item heights of its top or bottom edge.

#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/extras/RzCheckList.h"

class OVORVANE20_EXPORT TOVCheckList : public TRzCheckList {
  OV_CLASS(TOVCheckList, TRzCheckList)
 public:
  explicit TOVCheckList(TComponent* owner, QWidget* parent = nullptr);
  ~TOVCheckList() override;

  // The scroll timer's interval; 200 ms.
  uint32_t Get_ScrollingDelay() const { return m_scrollTimer->Interval(); }
  void Set_ScrollingDelay(uint32_t value) { m_scrollTimer->SetInterval(value); }
  // Every item's state; disabled items only when includeDisabled.
  void SetStateForAllItems(TCheckBoxState state, bool includeDisabled);

  TNotifyEvent OnChanged;

 protected:
  virtual void DoChanged();
  virtual void TimerEventHandler(TObject* sender);
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoStartDrag(TDragObject*& dragObject) override;
  void DoEndDrag(TObject* target, int x, int y) override;
  TImageList* GetDragImages() override;

 private:
  void CreateDragImage();

  TImageList* m_dragImages;
  TTimer* m_scrollTimer;
};

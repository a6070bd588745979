#pragma once
// An owner-drawn list box with an image per item and read-only and denied
// item states that a handler reports (OnGetListItemInfo): a denied item is
// struck out, and an item that is not normal shows the denied colour on the
// read-only colour unless it is selected. A read-only box paints the
// application's read-only colour and keeps its Color for later.

#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListCtrls.h"

class TOVImageListBox;

enum TOVListItemState { ovlisNormal, ovlisReadOnly, ovlisDenied };
using TOVGetListItemInfoEvent =
    std::function<void(TOVImageListBox* listBox, int index, TOVListItemState& state, int& imageIndex)>;

class OVORVANE20_EXPORT TOVImageListBox : public TListBox {
  OV_CLASS(TOVImageListBox, TListBox)
 public:
  explicit TOVImageListBox(TComponent* owner, QWidget* parent = nullptr);
  ~TOVImageListBox() override;

  TCustomImageList* Images() const { return m_images; }
  void SetImages(TCustomImageList* images);
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly);
  // The colour of a writable box.
  TColor Color() const { return m_normalColor; }
  void SetColor(TColor color);
  // The colour painted now.
  TColor PaintColor() const { return m_paintColor; }

  // Selects the item and raises OnClick when one is selected afterwards.
  void SetItemIndex(int index);

  TOVGetListItemInfoEvent OnGetListItemInfo;

  void DrawItem(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state) override;
  void MeasureItem(int index, int& height) override;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void AdjustColor();
  void ApplyPaintColor(TColor color);

  TCustomImageList* m_images = nullptr;
  bool m_readOnly = false;
  TColor m_normalColor = clWindow;
  TColor m_paintColor = clWindow;
};

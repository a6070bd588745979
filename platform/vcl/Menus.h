#pragma once
// Menu items on QAction: the action stands for the item in every menu it is
// added to; the item's bitmap is its icon, drawn with its bottom-left colour
// transparent when the bitmap is transparent. An image index names an image
// of the menu's image list instead (-1: none).

#include <QtGui/QImage>
#include <memory>

#include "platform/vcl/Classes.h"

class QAction;

class OVORVANE20_EXPORT TMenuItem : public TComponent {
  OV_CLASS(TMenuItem, TComponent)
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  QAction* MenuAction() const { return m_action.get(); }

  const QImage& Bitmap() const { return m_bitmap; }
  bool BitmapTransparent() const { return m_transparent; }
  void SetBitmap(const QImage& bitmap, bool transparent = false);
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int index) { m_imageIndex = index; }

 private:
  std::unique_ptr<QAction> m_action;
  QImage m_bitmap;
  bool m_transparent = false;
  int m_imageIndex = -1;
};

#pragma once
// A panel without borders that shows one image of an image list, centred.

#include "platform/vcl/ImgList.h"
#include "platform/vcl/extras/RzPanel.h"

// Opens an image list's images and masks to the panel.
class OVORVANE20_EXPORT TOVCrackedImageList : public TCustomImageList {
  OV_CLASS(TOVCrackedImageList, TCustomImageList)
 public:
  using TCustomImageList::TCustomImageList;
  // The image and its mask (black where it shows, white where transparent).
  static void GetImageAtIndex(const TCustomImageList& list, int index, QImage& image, QImage& mask);
};

class OVORVANE20_EXPORT TOVImageListPanel : public TRzCustomPanel {
  OV_CLASS(TOVImageListPanel, TRzCustomPanel)
 public:
  explicit TOVImageListPanel(TComponent* owner, QWidget* parent = nullptr);
  ~TOVImageListPanel() override;

  TCustomImageList* ImageList() const { return m_imageList; }
  void SetImageList(TCustomImageList* list);
  // -1 without an image list.
  int ImageIndex() const { return m_imageList ? m_imageIndex : -1; }
  void SetImageIndex(int index);
  // Stored with the form; it takes no part in drawing.
  int Gap() const { return m_gap; }
  void SetGap(int gap) { m_gap = gap; }
  void GetImageAtIndex(int index, QImage& image, QImage& mask) const;

 protected:
  void Paint(QPainter& painter) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void DrawImage(QPainter& painter);

  TCustomImageList* m_imageList = nullptr;
  int m_imageIndex = -1;
  int m_gap = 2;
};

#pragma once
// Image lists: images of one size with their masks, added from a bitmap and a
// mask bitmap (white is transparent, as in the platform's masks) or a mask
// colour; a bitmap wider than the list adds one image per width. Change links
// tell the users of a list that it changed.

#include <QtGui/QImage>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

class QPainter;
class QPaintDevice;
class QIcon;
class TCustomImageList;

// One user of an image list; unregisters itself when freed.
class OVORVANE20_EXPORT TChangeLink {
 public:
  TChangeLink() = default;
  ~TChangeLink();
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;

  TCustomImageList* Sender() const { return m_sender; }
  TNotifyEvent OnChange;

 private:
  friend class TCustomImageList;
  TCustomImageList* m_sender = nullptr;
};

class OVORVANE20_EXPORT TCustomImageList : public TComponent {
  OV_CLASS(TCustomImageList, TComponent)
 public:
  explicit TCustomImageList(TComponent* owner);
  TCustomImageList(TComponent* owner, int width, int height);
  ~TCustomImageList() override;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // A new size empties the list.
  void SetSize(int width, int height);
  int Count() const { return int(m_images.size()); }

  // Each add gives the index of its first image, or -1 when the bitmap holds
  // no whole image. A missing mask leaves the bitmap's own alpha.
  int Add(const QImage& image, const QImage& mask = {});
  // Pixels of maskColor become transparent; clDefault takes the colour of the
  // bottom-left pixel.
  int AddMasked(const QImage& image, TColor maskColor);
  void Replace(int index, const QImage& image, const QImage& mask = {});
  void ReplaceMasked(int index, const QImage& image, TColor maskColor);
  void Delete(int index);
  void Clear();

  // The image with its transparency, as ARGB.
  QImage Image(int index) const;
  QIcon Icon(int index) const;
  void Draw(QPainter& painter, int x, int y, int index, bool enabled = true) const;
  void Draw(QPaintDevice* device, int x, int y, int index, bool enabled = true) const;

  void RegisterChanges(TChangeLink* link);
  void UnRegisterChanges(TChangeLink* link);
  TNotifyEvent OnChange;

 protected:
  // Tells OnChange and every change link.
  virtual void Change();

 private:
  std::vector<QImage> Split(const QImage& image, const QImage& mask) const;
  std::vector<QImage> SplitMasked(const QImage& image, TColor maskColor) const;
  int Insert(std::vector<QImage> images);
  void ReplaceWith(int index, const std::vector<QImage>& images);
  void CheckIndex(int index) const;

  int m_width = 16;
  int m_height = 16;
  std::vector<QImage> m_images;
  std::vector<TChangeLink*> m_links;
};

class OVORVANE20_EXPORT TImageList : public TCustomImageList {
  OV_CLASS(TImageList, TCustomImageList)
 public:
  using TCustomImageList::TCustomImageList;
};

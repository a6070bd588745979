/*
 * Paints one image of a list that the panel refers to but does not delete. SetImageList and
 * SetImageIndex store their values and ask for a repaint; Paint draws the base panel first and
 * DrawImage puts the image on top. The free notification registered with the list lets
 * Notification clear the pointer when the list goes away.
 */
#include "controls/OVImageListPanel_CMP.h"

#include <QtGui/QPainter>

void TOVCrackedImageList::GetImageAtIndex(const TCustomImageList& list, int index, QImage& image, QImage& mask) {
  image = list.Image(index);
  // Any non-zero alpha counts as showing: alpha 1 gives black just as 255 does.
  mask = QImage(image.size(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      mask.setPixel(x, y, qAlpha(image.pixel(x, y)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
}

TOVImageListPanel::TOVImageListPanel(TComponent* owner, QWidget* parent) : TRzCustomPanel(owner, parent) {
  SetBorderOuter(fsNone);
  SetBorderInner(fsNone);
}

TOVImageListPanel::~TOVImageListPanel() = default;

void TOVImageListPanel::SetImageList(TCustomImageList* list) {
  if (m_imageList) m_imageList->RemoveFreeNotification(this);
  m_imageList = list;
  if (list) list->FreeNotification(this);
  update();
}

void TOVImageListPanel::SetImageIndex(int index) {
  m_imageIndex = index;
  if (m_imageList) update();
}

void TOVImageListPanel::GetImageAtIndex(int index, QImage& image, QImage& mask) const {
  if (m_imageList) TOVCrackedImageList::GetImageAtIndex(*m_imageList, index, image, mask);
}

void TOVImageListPanel::Notification(TComponent* component, TOperation operation) {
  TRzCustomPanel::Notification(component, operation);
  if (operation == opRemove && component == m_imageList) m_imageList = nullptr;
}

void TOVImageListPanel::Paint(QPainter& painter) {
  TRzCustomPanel::Paint(painter);
  DrawImage(painter);
}

void TOVImageListPanel::DrawImage(QPainter& painter) {
  // SetImageIndex accepts any number, so the range is checked against the list's present count:
  // index 3 of three images draws nothing.
  if (!m_imageList || m_imageIndex < 0 || m_imageIndex >= m_imageList->Count()) return;
  m_imageList->Draw(painter, (width() - m_imageList->Width()) / 2, (height() - m_imageList->Height()) / 2,
                    m_imageIndex);
}

namespace {
const bool imageListPanelRegistered = (RegisterClass(TComponentClass::Of<TOVImageListPanel>()), true);
}

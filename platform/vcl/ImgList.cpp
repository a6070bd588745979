/*
 * Bitmaps are cut into ARGB images of one fixed size and kept in a vector, with transparency
 * already worked into their alpha, so drawing needs no mask. The add and replace methods share the
 * same route: Split or SplitMasked cuts the bitmap, then Insert or ReplaceWith stores the parts
 * and calls Change. Change tells OnChange and then the registered links. List and link point at
 * each other without owning, and whichever is destroyed first clears the other's pointer.
 */
#include "platform/vcl/ImgList.h"

#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <algorithm>

TChangeLink::~TChangeLink() {
  if (m_sender) m_sender->UnRegisterChanges(this);
}

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

TCustomImageList::TCustomImageList(TComponent* owner, int width, int height) : TComponent(owner) {
  SetSize(width, height);
}

TCustomImageList::~TCustomImageList() {
  // A link may outlive the list; with its sender cleared, its own destructor does not call back
  // into a freed list.
  for (TChangeLink* link : m_links) link->m_sender = nullptr;
}

void TCustomImageList::SetSize(int width, int height) {
  if (width <= 0 || height <= 0)
    throw EInvalidOperation(QStringLiteral("Invalid image size %1 x %2").arg(width).arg(height));
  // Setting the present size keeps the images and sends no notification; a different size drops
  // them, as stored images must match the list's size.
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  m_images.clear();
  Change();
}

std::vector<QImage> TCustomImageList::Split(const QImage& image, const QImage& mask) const {
  std::vector<QImage> images;
  // A bitmap that is too short gives no parts. In a taller one the rows below the list's height
  // are ignored.
  if (image.isNull() || image.height() < m_height) return images;
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  const QImage maskSource = mask.isNull() ? QImage() : mask.convertToFormat(QImage::Format_RGB32);
  // Only whole widths count: with a width of 16, a bitmap 40 wide gives parts at 0 and 16, and the
  // last 8 columns are dropped.
  for (int left = 0; left + m_width <= source.width(); left += m_width) {
    QImage part = source.copy(left, 0, m_width, m_height);
    if (!maskSource.isNull()) {
      for (int y = 0; y < m_height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < m_width; ++x) {
          const int mx = left + x;
          // Outside the mask counts as opaque; light mask pixels are holes.
          const bool hole = mx < maskSource.width() && y < maskSource.height() &&
                            qGray(maskSource.pixel(mx, y)) > 127;
          // The colour is cleared along with the alpha. Pixels that are not holes keep the alpha
          // they had in the bitmap.
          if (hole) line[x] = qRgba(0, 0, 0, 0);
        }
      }
    }
    images.push_back(part);
  }
  return images;
}

std::vector<QImage> TCustomImageList::SplitMasked(const QImage& image, TColor maskColor) const {
  std::vector<QImage> images = Split(image, {});
  // The whole bitmap's bottom-left pixel decides for every part.
  if (maskColor == clDefault) maskColor = AutoTransparentColor(image);
  for (QImage& part : images) part = TransparentImage(part, maskColor);
  return images;
}

int TCustomImageList::Insert(std::vector<QImage> images) {
  if (images.empty()) return -1;
  // The count before the append is the index of the first new image: adding three images to a list
  // of five returns 5 and fills 5 to 7.
  const int index = Count();
  m_images.insert(m_images.end(), std::make_move_iterator(images.begin()), std::make_move_iterator(images.end()));
  Change();
  return index;
}

int TCustomImageList::Add(const QImage& image, const QImage& mask) { return Insert(Split(image, mask)); }

int TCustomImageList::AddMasked(const QImage& image, TColor maskColor) {
  return Insert(SplitMasked(image, maskColor));
}

void TCustomImageList::Replace(int index, const QImage& image, const QImage& mask) {
  ReplaceWith(index, Split(image, mask));
}

void TCustomImageList::ReplaceMasked(int index, const QImage& image, TColor maskColor) {
  ReplaceWith(index, SplitMasked(image, maskColor));
}

void TCustomImageList::ReplaceWith(int index, const std::vector<QImage>& images) {
  CheckIndex(index);
  // Split gives nothing for a bitmap smaller than one image. Here that is an error, while Insert
  // answers it with -1.
  if (images.empty()) throw EInvalidOperation(QStringLiteral("Invalid image size"));
  // A wider bitmap replaces just this one image; its further parts are ignored.
  m_images[size_t(index)] = images.front();
  Change();
}

void TCustomImageList::Delete(int index) {
  CheckIndex(index);
  // The images after this one move down, so indexes held by users of the list shift by one.
  m_images.erase(m_images.begin() + index);
  Change();
}

void TCustomImageList::Clear() {
  if (m_images.empty()) return;
  m_images.clear();
  Change();
}

QImage TCustomImageList::Image(int index) const {
  CheckIndex(index);
  return m_images[size_t(index)];
}

QIcon TCustomImageList::Icon(int index) const { return QIcon(QPixmap::fromImage(Image(index))); }

void TCustomImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const {
  if (index < 0 || index >= Count()) return;  // nothing to draw, as the platform drew nothing
  const QImage& image = m_images[size_t(index)];
  if (enabled) {
    painter.drawImage(x, y, image);
    return;
  }
  // Works on a copy, so the stored image keeps its colours. The 32-bit format is what lets a scan
  // line be read as QRgb values.
  QImage gray = image.convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < gray.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(gray.scanLine(row));
    for (int col = 0; col < gray.width(); ++col) {
      const int g = qGray(line[col]);
      // Grey at half the opacity: opaque pure red (255, 0, 0) becomes grey 87 with alpha 127, and
      // a fully transparent pixel stays transparent.
      line[col] = qRgba(g, g, g, qAlpha(line[col]) / 2);
    }
  }
  painter.drawImage(x, y, gray);
}

void TCustomImageList::Draw(QPaintDevice* device, int x, int y, int index, bool enabled) const {
  QPainter painter(device);
  Draw(painter, x, y, index, enabled);
}

void TCustomImageList::RegisterChanges(TChangeLink* link) {
  // Registering twice with the same list does nothing, so a link is not told twice. A link has one
  // sender at a time; registering it here takes it off its former list.
  if (!link || link->m_sender == this) return;
  if (link->m_sender) link->m_sender->UnRegisterChanges(link);
  link->m_sender = this;
  m_links.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link) {
  auto it = std::find(m_links.begin(), m_links.end(), link);
  // A link of another list is left alone, since clearing its sender would cut it off from a list
  // that still holds it.
  if (it == m_links.end()) return;
  m_links.erase(it);
  link->m_sender = nullptr;
}

void TCustomImageList::Change() {
  if (OnChange) OnChange(this);
  // A copy: a handler may unregister its link.
  const std::vector<TChangeLink*> links = m_links;
  // Links are told in the order they registered. One that registers during this round is not in
  // the copy and first hears of the next change.
  for (TChangeLink* link : links)
    if (link->OnChange && std::find(m_links.begin(), m_links.end(), link) != m_links.end()) link->OnChange(this);
}

void TCustomImageList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EInvalidOperation(QStringLiteral("Image index out of bounds (%1)").arg(index));
}

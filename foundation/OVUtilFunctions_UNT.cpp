/*
 * Formats numbers, fits glyph strips into buttons, menu items and image lists, compares classes by
 * name and checks form classes for their resources. The glyph routines share one convention: a
 * strip holds its glyphs side by side, and GetNumGlyphs derives their count from width and height.
 * AddImageToList cuts and fits each glyph with ListImage, then stores it with PutImage. The class
 * tests end in IsChildOf, which compares names rather than class pointers.
 */
#include "foundation/OVUtilFunctions_UNT.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

#include "foundation/OVResourceModuleList_UNT.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Glyph glyphIndex of the strip, fitted into width x height (scaled down
// keeping its proportions when it is larger) and centred on the transparent
// colour.
QImage ListImage(const QImage& strip, int glyphIndex, int glyphWidth, int width, int height, TColor transparent) {
  const int glyphHeight = strip.height();
  int drawnWidth = glyphWidth, drawnHeight = glyphHeight;
  if (glyphWidth > width || glyphHeight > height) {
    // The longer side takes the full target size and the other shrinks by integer division. In a
    // 16 x 16 list a 48 x 32 glyph is drawn 16 x 10, three rows from the top.
    if (glyphWidth > glyphHeight) {
      drawnWidth = width;
      drawnHeight = height * glyphHeight / glyphWidth;
    } else {
      drawnHeight = height;
      drawnWidth = width * glyphWidth / glyphHeight;
    }
  }
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(ColorToQColor(transparent));
  QPainter painter(&image);
  painter.drawImage(QRect((width - drawnWidth) / 2, (height - drawnHeight) / 2, drawnWidth, drawnHeight), strip,
                    QRect(glyphIndex * glyphWidth, 0, glyphWidth, glyphHeight));
  return image;
}

int PutImage(TCustomImageList& list, const QImage& image, TColor transparent, int index) {
  if (index == -1) return list.AddMasked(image, transparent);
  list.ReplaceMasked(index, image, transparent);
  return index;
}

}  // namespace

EOVDfmResourceNotFound::EOVDfmResourceNotFound(const QString& creatingClass, const QString& missingClass,
                                               const QString& moduleFileName)
    : Exception(QStringLiteral("Error creating instance of: ") + creatingClass +
                QStringLiteral("\r\rDFM resource could not be found for class ") + missingClass +
                QStringLiteral("\rin module ") + moduleFileName + QStringLiteral(" or in its resource dll")) {}

QString PercentageToString(double value, int32_t decimals, bool withSign) {
  if (withSign) return FloatToStrF(value, ffNumber, 15, decimals) + QStringLiteral(" %");
  return FloatToStrF(value, ffFixed, 15, decimals);
}

QString FloatToString(double value, int32_t decimals, bool thousands) {
  if (std::fabs(value) > 9.99e14) return FloatToStrF(value, ffExponent, decimals + 1, 4);
  return FloatToStrF(value, thousands ? ffNumber : ffFixed, 15, decimals);
}

QString FloatFieldToString(double value, int32_t precision, bool thousands) {
  constexpr int32_t kGeneralPrecision = 15;
  QString text = FloatToString(value, precision, thousands);
  const QChar separator = FormatSettings().DecimalSeparator;
  // Zeros are cut only behind a decimal separator: without one they belong to the whole number, as
  // in "100", and with an E they may belong to the exponent.
  if (precision < kGeneralPrecision || !text.contains(separator) || text.contains(u'E')) return text;
  while (text.endsWith(u'0')) text.chop(1);
  // A whole number loses all its decimals above, so 2 has become "2." by now and ends as "2".
  if (text.endsWith(separator)) text.chop(1);
  return text;
}

std::unique_ptr<QImage> FindNLoadBitmapFromRsrcName(const QString& resourceName) {
  return TOVResourceModuleList().LoadBitmap(resourceName);
}

int32_t GetNumGlyphs(int32_t width, int32_t height) {
  if (height <= 0) return 0;
  return std::max(1, width / height);
}

void LoadSpeedButtonGlyph(TSpeedButton* button, const QImage* bitmap) {
  if (!button || !bitmap) return;
  button->SetGlyph(*bitmap);
  button->SetNumGlyphs(GetNumGlyphs(bitmap->width(), bitmap->height()));
}

void LoadMenuItemBitmap(TMenuItem* item, const QImage* bitmap) {
  if (!item || !bitmap) return;
  item->SetBitmap(*bitmap, true);
  item->SetImageIndex(-1);
}

int32_t AddImageToList(TCustomImageList* list, const QImage* bitmap, TCustomImageList* secondList, int32_t index) {
  if (!list || !bitmap) return -1;
  const int width = list->Width(), height = list->Height();
  if (secondList) secondList->SetSize(width, height);
  const int glyphs = GetNumGlyphs(bitmap->width(), bitmap->height());
  // The width is shared out among the glyphs, so they need not be square: a 40 x 16 strip counts
  // as 2 glyphs of 20 columns each.
  const int glyphWidth = glyphs > 1 ? bitmap->width() / glyphs : bitmap->width();
  // One colour serves twice: ListImage fills the margin with it and PutImage masks by it, so the
  // margin around a small glyph becomes transparent as well.
  const TColor transparent = bitmap->depth() == 1 ? clWhite : AutoTransparentColor(*bitmap);

  const QImage first = ListImage(*bitmap, 0, glyphWidth, width, height, transparent);
  const int result = PutImage(*list, first, transparent, index);
  if (secondList) {
    const QImage second = glyphs > 1 ? ListImage(*bitmap, 1, glyphWidth, width, height, transparent) : first;
    // The position in secondList is not returned. A caller who later replaces by one index must
    // keep both lists in step.
    PutImage(*secondList, second, transparent, index);
  }
  return result;
}

bool IsChildOf(const TClass* classType, const TClass* ancestor) {
  return classType && ancestor && classType->InheritsFromName(ancestor->ClassName());
}

bool IsA(const TObject* object, const TClass* classType) { return object && IsChildOf(object->ClassType(), classType); }

HRESULT GetSilentExceptionErrorCode() { return SilentExceptionErrorCode; }

bool IsSilentExceptionClass(const TClass* classType) { return IsChildOf(classType, &EAbort::StaticClass()); }

bool IsSilentException(const Exception& exception) { return IsSilentExceptionObject(exception); }

void CheckClassResource(const TClass* classType, const TClass* stopClass, const TClass* reportedClass) {
  if (!reportedClass) reportedClass = classType;
  for (const TClass* current = classType; current; current = current->ClassParent()) {
    if (!FindFormResource(*current)) {
      // The module named is that of current, the class lacking the resource, which may be an
      // ancestor from another module than reportedClass.
      const EOVDfmResourceNotFound error(reportedClass->ClassName(), current->ClassName(),
                                         QFileInfo(ModuleFilePath(FindClassHInstance(*current))).fileName());
      ShowMessage(error.Message());
      throw error;
    }
    // Compared after the resource check, so stopClass must have a resource itself. Without a
    // stopClass, or when no name matches, the walk goes on to the root class.
    if (stopClass && current->ClassName().compare(stopClass->ClassName(), Qt::CaseInsensitive) == 0) return;
  }
}

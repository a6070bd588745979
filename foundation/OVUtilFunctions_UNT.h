#pragma once
// Small routines every file uses: number texts, glyphs and bitmaps for
// buttons, menus and image lists, class tests that work across modules (by
// class name, since each module holds its own copy of a class), silent
// exceptions, and the check that a form class has its form resource.

#include <QtCore/QString>
#include <cstdint>
#include <memory>

#include "ovorvane20_export.h"
#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"

class QImage;
class TCustomImageList;
class TMenuItem;
class TSpeedButton;

// Raised when a form class lacks its form resource.
class OVORVANE20_EXPORT EOVDfmResourceNotFound : public Exception {
  OV_CLASS(EOVDfmResourceNotFound, Exception)
 public:
  // creatingClass: the class being created; missingClass: the class whose
  // resource is missing; moduleFileName: its module's file name.
  EOVDfmResourceNotFound(const QString& creatingClass, const QString& missingClass, const QString& moduleFileName);
};

// With sign: the locale's number format (thousands separators) and " %";
// without: fixed-point.
OVORVANE20_EXPORT QString PercentageToString(double value, int32_t decimals, bool withSign);
// Up to 9.99e14 the number format (thousands) or fixed-point; above it the
// exponent form with decimals + 1 digits and a four-digit exponent.
OVORVANE20_EXPORT QString FloatToString(double value, int32_t decimals, bool thousands);
// A float field's text: FloatToString with the field's precision as
// decimals; at the platform's default precision (15, the general format)
// without trailing zeros ("1.625").
OVORVANE20_EXPORT QString FloatFieldToString(double value, int32_t precision, bool thousands);

// The bitmap of that name from the first resource module that has it (see
// TOVResourceModuleList::LoadBitmap, whose errors it raises).
OVORVANE20_EXPORT std::unique_ptr<QImage> FindNLoadBitmapFromRsrcName(const QString& resourceName);
// How many square glyphs a strip holds: 0 for a height below 1, else at least 1.
OVORVANE20_EXPORT int32_t GetNumGlyphs(int32_t width, int32_t height);
// With a bitmap: the button's glyph becomes a copy of it, with its glyph count.
OVORVANE20_EXPORT void LoadSpeedButtonGlyph(TSpeedButton* button, const QImage* bitmap);
// With a bitmap: the item's bitmap, transparent by its bottom-left colour;
// the item's image index becomes -1.
OVORVANE20_EXPORT void LoadMenuItemBitmap(TMenuItem* item, const QImage* bitmap);
// Adds (index -1) or replaces (at index) the first glyph of the strip bitmap
// in list, fitted and centred; secondList, when given, takes the second
// glyph (or the first again). The index of the image in list; -1 without a
// bitmap.
OVORVANE20_EXPORT int32_t AddImageToList(TCustomImageList* list, const QImage* bitmap, TCustomImageList* secondList,
                                         int32_t index);

// True when the class or an ancestor has the ancestor's name (ignoring case).
OVORVANE20_EXPORT bool IsChildOf(const TClass* classType, const TClass* ancestor);
OVORVANE20_EXPORT bool IsA(const TObject* object, const TClass* classType);

OVORVANE20_EXPORT HRESULT GetSilentExceptionErrorCode();
// A descendant, by name, of the abort exception.
OVORVANE20_EXPORT bool IsSilentExceptionClass(const TClass* classType);
// An abort exception or a COM error carrying the silent code (the same test
// as IsSilentException of an exception_ptr).
OVORVANE20_EXPORT bool IsSilentException(const Exception& exception);

// Checks that classType and each ancestor up to stopClass has its form
// resource. A missing one is shown in a message box and raised as
// EOVDfmResourceNotFound naming reportedClass (default: classType).
OVORVANE20_EXPORT void CheckClassResource(const TClass* classType, const TClass* stopClass,
                                          const TClass* reportedClass = nullptr);

#pragma once
// Drawing and comparing routines of the text-overflow check. Bitmaps are
// QImages in Format_RGB32; rectangles are TRects whose Right and Bottom are
// one past the last column and row.

#include <QtGui/QFont>
#include <QtGui/QImage>

#include "ovframework20_export.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

class QObject;
class TControl;

// The font a text is drawn and compared in: no antialiasing, whole-pixel advances.
OVFRAMEWORK20_EXPORT QFont PixelExactFont(QFont font);
// Equal after turning system colours into RGB.
OVFRAMEWORK20_EXPORT bool ColorMatch(TColor color1, TColor color2);
// The colour of a pixel.
OVFRAMEWORK20_EXPORT TColor PixelColor(const QImage& bitmap, int x, int y);
// Every pixel of zone matches in both bitmaps; a zone reaching outside either one does not match.
OVFRAMEWORK20_EXPORT bool CompareBitmapZones(const QImage& bitmap1, const QImage& bitmap2, const TRect& zone);
// Draws a copy of the control (made through its class registered by name,
// placed at (0, 0) and enabled) onto a white bitmap of its size; an
// unregistered class is drawn itself. Text is drawn without antialiasing,
// so that its pixels compare exactly. A control that is no window control
// raises "Unable to draw control.".
OVFRAMEWORK20_EXPORT void CopyControlBitmap(TControl* control, QImage& bitmap);
// Copies the stored properties between two objects of the same class (see the
// exclusions in the source); nothing for objects of different classes.
OVFRAMEWORK20_EXPORT void CopyPublishedProperties(QObject* source, QObject* dest);
// The bitmap becomes the rectangle's part of itself.
OVFRAMEWORK20_EXPORT void CropToRect(const TRect& rect, QImage& bitmap);
// The smallest rectangle holding every pixel of the colour; the 1 x 1
// rectangle at the bottom right corner when there is none.
OVFRAMEWORK20_EXPORT void SmallestRectByColor(const QImage& bitmap, TColor color, TRect& rect);

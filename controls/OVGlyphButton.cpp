/*
 * Recolours library bitmaps from key colours to the current system colours and names the check box
 * bitmap for a state.
 */
#include "controls/OVGlyphButton.h"

QImage LoadSystemGlyph(const QString& name, bool pressed) {
  // Format_RGB32 holds a colour per pixel, so no palette is involved.
  QImage glyph = LoadLibraryBitmap(name).convertToFormat(QImage::Format_RGB32);
  ReplaceColor(glyph, clYellow, clBtnHighlight);
  ReplaceColor(glyph, clAqua, clBtnFace);
  ReplaceColor(glyph, clBlue, clBtnShadow);
  ReplaceColor(glyph, clRed, cl3DDkShadow);
  ReplaceColor(glyph, clFuchsia, pressed ? clBtnFace : RzBoxKeyColor);
  return glyph;
}

QString CheckBoxGlyphName(bool checked) {
  return checked ? QStringLiteral("COVBMP_CHKBOX_CHECKED") : QStringLiteral("COVBMP_CHKBOX_UNCHECKED");
}

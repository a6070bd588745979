#pragma once
// Speed buttons: a tool button whose glyph is a horizontal strip of up to
// four images (up, disabled, down, held down); the first shows normally and
// the second when the button is disabled. The glyph's bottom-left colour is
// transparent.

#include <QtGui/QImage>
#include <QtWidgets/QToolButton>

#include "platform/vcl/Controls.h"

class QAbstractButton;

// Gives button the first of count glyphs of the strip as its icon, the
// second for the disabled state; a null glyph removes the icon.
OVORVANE20_EXPORT void SetGlyphIcon(QAbstractButton& button, const QImage& glyph, int count);

class OVORVANE20_EXPORT TSpeedButton : public TControlOf<QToolButton> {
  OV_CLASS(TSpeedButton, TWinControl)
 public:
  explicit TSpeedButton(TComponent* owner, QWidget* parent = nullptr);

  const QImage& Glyph() const { return m_glyph; }
  // The button keeps its own copy.
  void SetGlyph(const QImage& glyph);
  int NumGlyphs() const { return m_numGlyphs; }
  // Kept between 1 and 4.
  void SetNumGlyphs(int count);

 private:
  QImage m_glyph;
  int m_numGlyphs = 1;
};

/*
 * Stores the button's glyph strip and image count; setting either rebuilds the icon from both.
 */
#include "platform/vcl/BitBtn.h"

#include <algorithm>

#include "platform/vcl/Buttons.h"

TBitBtn::TBitBtn(TComponent* owner, QWidget* parent) : TButton(owner, parent) {}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetGlyph(const QImage& glyph) {
  // Deep copy: the pixels stay valid even if glyph wraps a buffer the caller later frees.
  m_glyph = glyph.copy();
  SetGlyphIcon(*this, m_glyph, m_numGlyphs);
}

void TBitBtn::SetNumGlyphs(int count) {
  m_numGlyphs = std::clamp(count, 1, 4);
  SetGlyphIcon(*this, m_glyph, m_numGlyphs);
}

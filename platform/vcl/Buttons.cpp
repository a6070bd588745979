/*
 * Cuts a horizontal glyph strip into a Qt icon and passes clicks on to OnClick through the virtual
 * Click. SetGlyph and SetNumGlyphs both rebuild the icon from the stored image and count, so they
 * work in either order. The layout setters store their value and call AdjustSize, which does
 * nothing at this level.
 */
#include "platform/vcl/Buttons.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <algorithm>

#include "platform/vcl/Graphics.h"

TSpeedButton::TSpeedButton(TComponent* owner, QWidget* parent) : TControlOf<QToolButton>(owner, parent) {
  setAutoRaise(true);
  QObject::connect(this, &QToolButton::clicked, [this] { Click(); });
}

void TSpeedButton::SetMargin(int margin) {
  m_margin = margin;
  AdjustSize();
  update();
}

void TSpeedButton::SetSpacing(int spacing) {
  m_spacing = spacing;
  AdjustSize();
  update();
}

void TSpeedButton::SetAutoSize(bool autoSize) {
  m_autoSize = autoSize;
  AdjustSize();
}

void TSpeedButton::Click() {
  if (OnClick) OnClick(this);
}

void TSpeedButton::SetGlyph(const QImage& glyph) {
  m_glyph = glyph.copy();
  SetGlyphIcon(*this, m_glyph, m_numGlyphs);
}

void TSpeedButton::SetNumGlyphs(int count) {
  m_numGlyphs = std::clamp(count, 1, 4);
  SetGlyphIcon(*this, m_glyph, m_numGlyphs);
}

void SetGlyphIcon(QAbstractButton& button, const QImage& glyph, int count) {
  if (glyph.isNull()) {
    button.setIcon(QIcon());
    return;
  }
  const QImage glyphs = TransparentImage(glyph, clDefault);
  // count must not be 0. A strip 64 pixels wide with count 4 gives glyphs of 16; a strip narrower
  // than count still gets width 1.
  const int width = std::max(1, glyphs.width() / count);
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(glyphs.copy(0, 0, width, glyphs.height())), QIcon::Normal);
  if (count > 1) icon.addPixmap(QPixmap::fromImage(glyphs.copy(width, 0, width, glyphs.height())), QIcon::Disabled);
  button.setIcon(icon);
  button.setIconSize(QSize(width, glyphs.height()));
}

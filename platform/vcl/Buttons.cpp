#include "platform/vcl/Buttons.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <algorithm>

#include "platform/vcl/Graphics.h"

TSpeedButton::TSpeedButton(TComponent* owner, QWidget* parent) : TControlOf<QToolButton>(owner, parent) {
  setAutoRaise(true);
}

void TSpeedButton::SetGlyph(const QImage& glyph) {
  m_glyph = glyph.copy();
  UpdateIcon();
}

void TSpeedButton::SetNumGlyphs(int count) {
  m_numGlyphs = std::clamp(count, 1, 4);
  UpdateIcon();
}

void TSpeedButton::UpdateIcon() {
  if (m_glyph.isNull()) {
    setIcon(QIcon());
    return;
  }
  const QImage glyphs = TransparentImage(m_glyph, clDefault);
  const int width = std::max(1, glyphs.width() / m_numGlyphs);
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(glyphs.copy(0, 0, width, glyphs.height())), QIcon::Normal);
  if (m_numGlyphs > 1)
    icon.addPixmap(QPixmap::fromImage(glyphs.copy(width, 0, width, glyphs.height())), QIcon::Disabled);
  setIcon(icon);
  setIconSize(QSize(width, glyphs.height()));
}

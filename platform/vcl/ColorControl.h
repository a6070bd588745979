#pragma once
// Controls with the platform's Color and Font.Color. A colour is resolved to
// RGB when it is set and written into the widget's palette, so a system colour
// keeps the value it had then; when the system colours change the control
// hears of it (SysColorChange) and decides itself whether to apply them again.

#include <QtGui/QPalette>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

template <class W>
class TColorControlOf : public TControlOf<W> {
 public:
  explicit TColorControlOf(TComponent* owner, QWidget* parent = nullptr) : TControlOf<W>(owner, parent) {
    QObject::connect(&TSysColorNotifier::Instance(), &TSysColorNotifier::SysColorChange, this,
                     [this] { SysColorChange(); });
  }

  // clDefault leaves the widget's own colour.
  TColor Color() const { return m_color; }
  void SetColor(TColor color) {
    if (color == m_color) return;
    m_color = color;
    ApplyColors();
  }
  TColor FontColor() const { return m_fontColor; }
  void SetFontColor(TColor color) {
    if (color == m_fontColor) return;
    m_fontColor = color;
    ApplyColors();
  }

 protected:
  // The platform's handling of a system colour change: a repaint, which paints
  // the colours resolved before.
  virtual void SysColorChange() { W::update(); }
  // Writes the colours into the palette; an override that paints the colour
  // itself calls this too.
  virtual void ApplyColors() {
    QPalette palette = W::palette();
    if (m_color != clDefault) {
      const QColor color = ColorToQColor(m_color);
      palette.setColor(QPalette::Window, color);
      palette.setColor(QPalette::Base, color);
    }
    if (m_fontColor != clDefault) {
      const QColor color = ColorToQColor(m_fontColor);
      palette.setColor(QPalette::WindowText, color);
      palette.setColor(QPalette::Text, color);
    }
    W::setPalette(palette);
    W::setAutoFillBackground(m_color != clDefault && m_color != clNone);
    W::update();
  }

 private:
  TColor m_color = clDefault;
  TColor m_fontColor = clDefault;
};

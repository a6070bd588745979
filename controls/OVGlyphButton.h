#pragma once
// What the system's check boxes and radio button share: the box drawn from
// the system's own 13 x 13 bitmaps recoloured with the current system
// colours, the pressed look while the mouse holds the box, and the size
// taken from the caption (AutoSizeMode).

#include <QtGui/QFontMetrics>

#include "controls/OVLabel_CMP.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/extras/RzCheckBox.h"

// One of the system's glyph bitmaps with its key colours replaced by the
// current system colours; the box key becomes the button face while pressed.
OVORVANE20_EXPORT QImage LoadSystemGlyph(const QString& name, bool pressed);
// The check boxes' bitmap of a state.
OVORVANE20_EXPORT QString CheckBoxGlyphName(bool checked);

// Base is one of the third-party buttons (TRzGlyphButtonOf).
template <class Base>
class TOVGlyphButtonOf : public Base {
 public:
  explicit TOVGlyphButtonOf(TComponent* owner, QWidget* parent = nullptr) : Base(owner, parent) {}

  TOVAutoSizeMode AutoSizeMode() const { return m_autoSizeMode; }
  void SetAutoSizeMode(TOVAutoSizeMode mode) {
    m_autoSizeMode = mode;
    AdjustBounds();
  }
  void SetCaption(const QString& caption) override {
    Base::SetCaption(caption);
    if (!Loading()) AdjustBounds();
  }
  void SetUseCustomGlyphs(bool use) override {
    Base::SetUseCustomGlyphs(use);
    if (!Loading()) AdjustBounds();
  }
  void SetCustomGlyphs(const QImage& glyphs) override {
    Base::SetCustomGlyphs(glyphs);
    if (!Loading()) AdjustBounds();
  }

  // Sizes the control to its caption: with ovasSingleLine the width is the
  // caption's width + the glyph's + 8 (a box on the right keeps the right
  // edge); the height is the larger of the glyph's + 2 and the caption's + 4.
  void AdjustBounds() {
    if (m_autoSizeMode == ovasNone) return;
    const QSize glyph = Base::GlyphSize();
    int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextShowMnemonic;
    if (m_autoSizeMode == ovasMultiLine) flags |= Qt::TextWordWrap;
    const QRect measured = QFontMetrics(Base::font()).boundingRect(
        QRect(0, 0, Base::Width() - glyph.width() - 8, Base::Height()), flags, Base::text());
    int left = Base::Left(), width = Base::Width();
    if (m_autoSizeMode == ovasSingleLine) {
      width = measured.x() + measured.width() + glyph.width() + 8;
      if (Base::Alignment() == taLeftJustify) left -= width - Base::Width();
    }
    const int height = std::max(glyph.height() + 2, measured.y() + measured.height() + 4);
    Base::SetBounds(left, Base::Top(), width, height);
  }

 protected:
  bool Loading() const { return Base::ComponentState().testAnyFlags(csLoading | csReading); }
  // The bitmap of the state: checked or not.
  virtual QString GlyphName() const = 0;
  bool Pressed() const override { return m_pressed; }

  void SelectGlyph(QImage& glyph) override {
    if (Base::UseCustomGlyphs() && !Base::CustomGlyphs().isNull())
      Base::SelectGlyph(glyph);
    else
      glyph = LoadSystemGlyph(GlyphName(), m_pressed);
  }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    if (button == mbLeft && Base::isEnabled()) {
      m_tracking = m_pressed = true;
      Base::update();
    }
    Base::MouseDown(button, shift, x, y);
  }
  void MouseMove(TShiftState shift, int x, int y) override {
    if (m_tracking) {
      const bool inside = Base::rect().contains(x, y);
      if (inside != m_pressed) {
        m_pressed = inside;
        Base::update();
      }
    }
    Base::MouseMove(shift, x, y);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    if (m_tracking || m_pressed) {
      m_tracking = m_pressed = false;
      Base::update();
    }
    Base::MouseUp(button, shift, x, y);
  }
  bool event(QEvent* event) override {
    const bool result = Base::event(event);
    if (event->type() == QEvent::FontChange && !Loading()) AdjustBounds();
    return result;
  }

 private:
  TOVAutoSizeMode m_autoSizeMode = ovasSingleLine;
  bool m_tracking = false;
  bool m_pressed = false;
};

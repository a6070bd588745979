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
  QString Caption() const { return text(); }
  virtual void SetCaption(const QString& caption) { setText(caption); }
  // The frame shows only under the mouse.
  bool Flat() const { return autoRaise(); }
  void SetFlat(bool flat) { setAutoRaise(flat); }
  // Pixels between the edge and the glyph; -1 centres them.
  int Margin() const { return m_margin; }
  void SetMargin(int margin);
  // Pixels between the glyph and the caption.
  int Spacing() const { return m_spacing; }
  void SetSpacing(int spacing);
  // Whether the button sizes itself to its contents; a descendant does the sizing.
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool autoSize);

  // A click: OnClick.
  virtual void Click();
  TNotifyEvent OnClick;

 protected:
  // The size the button takes when AutoSize is on; nothing here.
  virtual void AdjustSize() {}

 private:
  QImage m_glyph;
  int m_numGlyphs = 1;
  int m_margin = -1;
  int m_spacing = 4;
  bool m_autoSize = false;
};

#pragma once
// The bitmap button: a push button with a glyph beside its caption, a strip
// of up to four images (up, disabled, down, held down) of which the first
// shows normally and the second while the button is disabled.

#include <QtGui/QImage>

#include "platform/vcl/StdCtrls.h"

class OVORVANE20_EXPORT TBitBtn : public TButton {
  OV_CLASS(TBitBtn, TButton)
 public:
  explicit TBitBtn(TComponent* owner, QWidget* parent = nullptr);
  ~TBitBtn() override;

  const QImage& Glyph() const { return m_glyph; }
  void SetGlyph(const QImage& glyph);
  int NumGlyphs() const { return m_numGlyphs; }
  // Kept between 1 and 4.
  void SetNumGlyphs(int count);

 private:
  QImage m_glyph;
  int m_numGlyphs = 1;
};

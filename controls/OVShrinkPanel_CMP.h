#pragma once
// A panel with a clickable title strip that folds the panel up to the strip
// and opens it again; an arrow at the strip's right tells which way a click
// goes.

#include "platform/vcl/Panels.h"

class OVORVANE20_EXPORT TOVShrinkPanel : public TCustomPanel {
  OV_CLASS(TOVShrinkPanel, TCustomPanel)
 public:
  explicit TOVShrinkPanel(TComponent* owner, QWidget* parent = nullptr);

  TAlign Align() const { return m_align; }
  // alClient also hides the arrow for good: such a panel never folds.
  void SetAlign(TAlign align);
  const QImage& GlyphClose() const { return m_glyphClose; }
  void SetGlyphClose(const QImage& glyph);
  const QImage& GlyphOpen() const { return m_glyphOpen; }
  void SetGlyphOpen(const QImage& glyph);
  bool Shrinked() const { return m_shrinked; }
  void SetShrinked(bool value);
  const QString& Title() const { return m_title; }
  void SetTitle(const QString& title);
  int TitlePanelHeight() const { return m_titlePanelHeight; }
  void SetTitlePanelHeight(int height);

  TPanel* TitlePanel() const { return m_titlePanel; }
  TImage* Arrow() const { return m_arrow; }

 protected:
  void ClickTitle(TObject* sender);
  void SetVisibleBitmap(const QImage& bitmap);
  void ClearVisibleBitmap();

 private:
  TAlign m_align = alNone;
  QImage m_glyphClose;
  QImage m_glyphOpen;
  int m_heightBeforeShrink = 0;
  bool m_shrinked = false;
  TImage* m_arrow;
  QString m_title;
  TPanel* m_titlePanel;
  int m_titlePanelHeight = 20;
};

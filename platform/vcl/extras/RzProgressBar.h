#pragma once
// The third-party progress bar: a percentage (0 to 100), set directly or from
// the parts complete out of a total, with an optional percent text and its
// own bar and back colours.

#include "platform/vcl/Bars.h"
#include "platform/vcl/Graphics.h"

class OVORVANE20_EXPORT TRzProgressBar : public TProgressBar {
  OV_CLASS(TRzProgressBar, TProgressBar)
 public:
  explicit TRzProgressBar(TComponent* owner, QWidget* parent = nullptr);

  int Percent() const { return Position(); }
  void SetPercent(int percent) { SetPosition(percent); }
  // With a total above 0 the percentage follows PartsComplete / TotalParts.
  int TotalParts() const { return m_totalParts; }
  void SetTotalParts(int total);
  int PartsComplete() const { return m_partsComplete; }
  void SetPartsComplete(int parts);
  void IncPartsByOne() { SetPartsComplete(m_partsComplete + 1); }
  bool ShowPercent() const { return isTextVisible(); }
  void SetShowPercent(bool show) { setTextVisible(show); }
  TColor BarColor() const { return m_barColor; }
  void SetBarColor(TColor color);
  TColor BackColor() const { return m_backColor; }
  void SetBackColor(TColor color);

 private:
  void UpdatePercent();
  void UpdateColors();

  int m_totalParts = 0;
  int m_partsComplete = 0;
  TColor m_barColor = clHighlight;
  TColor m_backColor = clWindow;
};

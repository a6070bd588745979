#pragma once
// The hint window: a borderless pop-up that shows a text in the hint colours
// where ActivateHint places it, without taking the focus. ReleaseHandle takes
// it down until the next ActivateHint.

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Controls.h"

class OVORVANE20_EXPORT THintWindow : public TControlOf<QWidget> {
  OV_CLASS(THintWindow, TWinControl)
 public:
  // A hidden window with the hint font; it goes with parent when given.
  explicit THintWindow(TComponent* owner, QWidget* parent = nullptr);
  ~THintWindow() override;

  QString Caption() const { return m_caption; }
  void SetCaption(const QString& caption);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TCanvas& Canvas() { return m_canvas; }

  // The window's rectangle (left and top 0) for hint wrapped at maxWidth:
  // the text's size with its margins and the border.
  virtual TRect CalcHintRect(int maxWidth, const QString& hint, const void* data);
  // Shows hint in rect (screen coordinates), moved inside the screen.
  virtual void ActivateHint(const TRect& rect, const QString& hint);
  // Takes the window off the screen.
  void ReleaseHandle();

 protected:
  // The border, the colour and the caption; Canvas draws on the window.
  virtual void Paint();
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_caption;
  TColor m_color = clInfoBk;
  TCanvas m_canvas;
};

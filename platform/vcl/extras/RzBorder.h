#pragma once
// The third-party border: a control that only draws a frame (by default a
// lowered one) on its chosen sides, to set off the controls placed inside it.

#include "platform/vcl/extras/RzPanel.h"

class OVORVANE20_EXPORT TRzBorder : public TControlOf<QWidget> {
  OV_CLASS(TRzBorder, TWinControl)
 public:
  explicit TRzBorder(TComponent* owner, QWidget* parent = nullptr);

  TFrameStyle BorderOuter() const { return m_borderOuter; }
  // fsNone, fsFlat, fsLowered and fsRaised are drawn; others draw as lowered.
  void SetBorderOuter(TFrameStyle style);
  TSides BorderSides() const { return m_borderSides; }
  void SetBorderSides(TSides sides);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TFrameStyle m_borderOuter = fsLowered;
  TSides m_borderSides = sdAllSides;
};

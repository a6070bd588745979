#pragma once
// A group box drawn as a frame whose top edge runs through the middle of its
// caption; its children start below the caption line.

#include "platform/vcl/extras/RzPanel.h"

class OVORVANE20_EXPORT TOVOneLineGroupBox : public TRzCustomPanel {
  OV_CLASS(TOVOneLineGroupBox, TRzCustomPanel)
 public:
  explicit TOVOneLineGroupBox(TComponent* owner, QWidget* parent = nullptr);

  TRect ClientRect() const override;
  // The font's height in pixels, whatever its sign in the font.
  int AbsoluteFontHeight() const;

 protected:
  void Paint(QPainter& painter) override;
  bool event(QEvent* event) override;

 private:
  void FontChanged();
};

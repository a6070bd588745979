#pragma once
// The third-party toolbar: a panel that puts its child controls in a row, in
// the order they were added, each through PositionControl, Margin pixels in
// from both ends; and the spacer, a gap between toolbar controls, drawn as a
// groove when grooved.

#include "platform/vcl/extras/RzPanel.h"

class OVORVANE20_EXPORT TRzToolbar : public TRzCustomPanel {
  OV_CLASS(TRzToolbar, TRzCustomPanel)
 public:
  // Aligned to the top, 29 pixels high, a margin of 4.
  explicit TRzToolbar(TComponent* owner, QWidget* parent = nullptr);

  // The controls in row order.
  int ToolbarControlCount() const { return int(RowControls().size()); }
  TControl* ToolbarControls(int index) const;
  int Margin() const { return m_margin; }
  void SetMargin(int margin);

 protected:
  // Places control index at offset in row (0), centred in the row's height,
  // and moves offset past it.
  virtual void PositionControl(int index, int row, int& offset);
  void AlignControls(TControl* control, TRect& rect) override;

 private:
  std::vector<TControl*> RowControls() const;

  int m_margin = 4;
};

class OVORVANE20_EXPORT TRzSpacer : public TControlOf<QWidget> {
  OV_CLASS(TRzSpacer, TWinControl)
 public:
  // 8 x 25.
  explicit TRzSpacer(TComponent* owner, QWidget* parent = nullptr);
  ~TRzSpacer() override;

  bool Grooved() const { return m_grooved; }
  void SetGrooved(bool grooved);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_grooved = false;
};

#pragma once
// The third-party splitter: two panes, upper-left and lower-right, side by
// side (horizontal) or one above the other, with a bar between them that the
// user drags. Position is the first pane's extent; Percent is Position as a
// percentage of the splitter's extent, and with UsePercent the panes keep
// their percentage when the splitter is resized. A property manager keeps
// Position, PositionMax and Percent.

#include <algorithm>

#include "platform/vcl/Controls.h"

enum TOrientation { orHorizontal, orVertical };

class OVORVANE20_EXPORT TRzSplitter : public TCustomControl {
  OV_CLASS(TRzSplitter, TWinControl)
 public:
  // 200 x 100, the bar 4 pixels wide at the middle.
  explicit TRzSplitter(TComponent* owner, QWidget* parent = nullptr);
  ~TRzSplitter() override;

  TCustomControl* UpperLeft() const { return m_panes[0]; }
  TCustomControl* LowerRight() const { return m_panes[1]; }
  TOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TOrientation orientation);
  int SplitterWidth() const { return m_barWidth; }
  void SetSplitterWidth(int width);

  // Kept between 0 and the extent less the bar.
  int Position() const { return m_position; }
  void SetPosition(int position);
  // The second pane's extent: Position measured from the far end.
  int PositionMax() const { return std::max(0, Extent() - m_barWidth - m_position); }
  void SetPositionMax(int position) { SetPosition(Extent() - m_barWidth - position); }
  int Percent() const;
  void SetPercent(int percent);
  bool UsePercent() const { return m_usePercent; }
  void SetUsePercent(bool usePercent);

  // After the user dragged the bar.
  TNotifyEvent OnChange;

 protected:
  void AlignControls(TControl* control, TRect& rect) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int Extent() const;
  int Along(const QPointF& point) const;
  void PlacePanes();

  TCustomControl* m_panes[2] = {nullptr, nullptr};
  TOrientation m_orientation = orHorizontal;
  int m_barWidth = 4;
  int m_position = 98;
  int m_percent = 50;
  bool m_usePercent = false;
  int m_dragOffset = -1;
};

#pragma once
// The track bar on QSlider: a position between Min and Max, horizontal
// unless told otherwise; OnChange tells of every change of Position.

#include <QtWidgets/QSlider>

#include "platform/vcl/Controls.h"

enum TTrackBarOrientation { trHorizontal, trVertical };

class OVORVANE20_EXPORT TTrackBar : public TControlOf<QSlider> {
  OV_CLASS(TTrackBar, TWinControl)
 public:
  // 150 x 45, 0 to 10.
  explicit TTrackBar(TComponent* owner, QWidget* parent = nullptr);
  ~TTrackBar() override;

  int Min() const { return minimum(); }
  void SetMin(int min) { setMinimum(min); }
  int Max() const { return maximum(); }
  void SetMax(int max) { setMaximum(max); }
  int Position() const { return value(); }
  void SetPosition(int position) { setValue(position); }
  TTrackBarOrientation Orientation() const { return orientation() == Qt::Horizontal ? trHorizontal : trVertical; }
  void SetOrientation(TTrackBarOrientation orientation);

  virtual void Changed();
  TNotifyEvent OnChange;
};

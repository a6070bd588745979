#pragma once
// A track bar that tells when the user lets go of it (OnRelease): after a
// key release and after a mouse button release. A form that sets OnKeyUp
// replaces the key path.

#include "platform/vcl/TrackBar.h"

class OVORVANE20_EXPORT TOVTrackBar : public TTrackBar {
  OV_CLASS(TOVTrackBar, TTrackBar)
 public:
  explicit TOVTrackBar(TComponent* owner, QWidget* parent = nullptr);
  ~TOVTrackBar() override;

  TNotifyEvent OnRelease;

 protected:
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void Release();
};

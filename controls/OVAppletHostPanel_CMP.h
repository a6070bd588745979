#pragma once
// The borderless panel filling its parent into which a form places a
// contained applet.

#include "platform/vcl/extras/RzPanel.h"

class OVORVANE20_EXPORT TOVAppletHostPanel : public TRzPanel {
  OV_CLASS(TOVAppletHostPanel, TRzPanel)
 public:
  explicit TOVAppletHostPanel(TComponent* owner, QWidget* parent = nullptr);
};

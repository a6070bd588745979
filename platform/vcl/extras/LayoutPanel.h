#pragma once
// The constraint layout panel: a flat container that keeps each child it has
// metrics for at fixed distances from its own edges, so the child grows and
// shrinks with the panel.

#include <QtCore/QHash>

#include "platform/vcl/Panels.h"

// Distances of a child's edges from the panel's client edges.
struct TLayoutMetrics {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class OVORVANE20_EXPORT TLayoutPanel : public TCustomPanel {
  OV_CLASS(TLayoutPanel, TCustomPanel)
 public:
  // No bevels.
  explicit TLayoutPanel(TComponent* owner, QWidget* parent = nullptr);

  // Places control (a child of the panel) by metrics from now on.
  void SetChildMetrics(TControl* control, const TLayoutMetrics& metrics);

 protected:
  void AlignControls(TControl* control, TRect& rect) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  QHash<TControl*, TLayoutMetrics> m_metrics;
};

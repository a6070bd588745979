#pragma once
// TOVChartScrollBar, a scroll bar bound to a business chart: it shows which
// part of the full range of the chart's horizontal axes (a horizontal bar)
// or vertical axes (a vertical bar) is visible after a zoom or inside the
// limits the chart view set, and moves that window when the user scrolls.
// Positions 0..16383 stand for the full range. Binding chains the bar's
// handlers in front of the chart's OnScroll, OnZoom, OnUndoZoom and
// OnUpdateScrollBar; unbinding puts the chart's own back.

#include "charts/OVChart_CMP.h"
#include "platform/vcl/ScrollBar.h"

enum TScrollBarAxis { sbDefault, sbOther, sbBoth };

class OVORVANE20_EXPORT TOVChartScrollBar : public TScrollBar {
  OV_CLASS(TOVChartScrollBar, TScrollBar)
 public:
  static constexpr int kScale = 16383;

  explicit TOVChartScrollBar(TComponent* owner, QWidget* parent = nullptr);
  ~TOVChartScrollBar() override;

  // Stored only.
  TScrollBarAxis Axis = sbBoth;
  TOVChart* Chart() const { return m_chart; }
  void SetChart(TOVChart* chart);
  bool Inverted() const { return m_inverted; }
  void SetInverted(bool inverted);
  int LastPageSize() const { return m_pageSize; }

  // The full range of an axis.
  void CalcTotals(TChartAxis* axis, double& min, double& max) const;
  void RecalcPosition();

 protected:
  void Scroll(TScrollCode code, int& position) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool IsHorizontal() const { return Kind() == sbHorizontal; }
  void SetPageSize(int page);
  // Page and position from the bottom (horizontal) or left (vertical) axis.
  void ZoomUpdate();
  void ChartOnScroll();
  void ChartOnZoom();
  void ChartOnUndoZoom();
  void ChartOnUpdateScrollBar();
  void SetPositionFrom(TChartAxis* axis);

  TOVChart* m_chart = nullptr;
  bool m_inverted = false;
  int m_pageSize = 0;
  TChartNotifyEvent m_oldOnScroll;
  TChartNotifyEvent m_oldOnZoom;
  TChartNotifyEvent m_oldOnUndoZoom;
  TOVChartNotifyEvent m_oldOnUpdateScrollBar;
};

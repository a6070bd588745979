/*
 * Translates between axis limits and bar positions in both directions. Chart events lead to
 * ZoomUpdate, which derives the page from the visible share of the full range and then has
 * RecalcPosition place the thumb; a user's move goes through Scroll, which shifts the axis limits
 * and keeps their width. CalcTotals supplies the full range for both directions, so they agree on
 * the scale. The chart's earlier handlers are saved at binding and called after the bar's own
 * work.
 */
#include "charts/OVChartScrollBar_CMP.h"

#include <cmath>

TOVChartScrollBar::TOVChartScrollBar(TComponent* owner, QWidget* parent) : TScrollBar(owner, parent) {
  SetMin(0);
  SetMax(0);
  SetPosition(0);
  SetLargeChange(5);
  SetSmallChange(1);
  setEnabled(false);
  setFocusPolicy(Qt::NoFocus);
}

// The handlers placed in the chart capture this bar, so they have to be taken out before it goes.
TOVChartScrollBar::~TOVChartScrollBar() { SetChart(nullptr); }

void TOVChartScrollBar::SetChart(TOVChart* chart) {
  if (chart == m_chart) return;
  if (m_chart) {
    m_chart->OnScroll = std::move(m_oldOnScroll);
    m_chart->OnZoom = std::move(m_oldOnZoom);
    m_chart->OnUndoZoom = std::move(m_oldOnUndoZoom);
    m_chart->OnUpdateScrollBar = std::move(m_oldOnUpdateScrollBar);
    m_chart->RemoveFreeNotification(this);
  }
  // A moved-from std::function has an unspecified value, so the saved handlers are emptied
  // explicitly.
  m_oldOnScroll = nullptr;
  m_oldOnZoom = nullptr;
  m_oldOnUndoZoom = nullptr;
  m_oldOnUpdateScrollBar = nullptr;
  m_chart = chart;
  if (!chart) {
    setEnabled(false);
    return;
  }
  if (!(ComponentState() & csDesigning)) {
    m_oldOnScroll = std::move(chart->OnScroll);
    m_oldOnZoom = std::move(chart->OnZoom);
    m_oldOnUndoZoom = std::move(chart->OnUndoZoom);
    m_oldOnUpdateScrollBar = std::move(chart->OnUpdateScrollBar);
    chart->OnScroll = [this](TCustomChart*) { ChartOnScroll(); };
    chart->OnZoom = [this](TCustomChart*) { ChartOnZoom(); };
    chart->OnUndoZoom = [this](TCustomChart*) { ChartOnUndoZoom(); };
    chart->OnUpdateScrollBar = [this](TOVChart*) { ChartOnUpdateScrollBar(); };
  }
  chart->FreeNotification(this);
  SetPageSize(kScale);
}

void TOVChartScrollBar::Notification(TComponent* component, TOperation operation) {
  TScrollBar::Notification(component, operation);
  if (operation == opRemove && component == m_chart) {
    // The chart is being destroyed: its events are not written back.
    m_chart = nullptr;
    m_oldOnScroll = nullptr;
    m_oldOnZoom = nullptr;
    m_oldOnUndoZoom = nullptr;
    m_oldOnUpdateScrollBar = nullptr;
    setEnabled(false);
  }
}

void TOVChartScrollBar::SetInverted(bool inverted) {
  if (inverted == m_inverted) return;
  m_inverted = inverted;
  RecalcPosition();
}

void TOVChartScrollBar::SetPageSize(int page) {
  if (page == m_pageSize) return;
  m_pageSize = page;
  SetScrollInfo(0, kScale, Position(), page + 1);
  update();
}

void TOVChartScrollBar::CalcTotals(TChartAxis* axis, double& min, double& max) const {
  // The extent of the data, whatever limits the axis shows.
  axis->CalcMinMax(min, max);
  if (axis->Automatic()) return;
  // Fixed limits without saved ones count as the full range themselves; the ratio in ZoomUpdate is
  // then 1 and the bar is disabled.
  if (!m_chart || !m_chart->GetSavedAxisLimit(axis, min, max)) {
    min = axis->Minimum();
    max = axis->Maximum();
  }
}

void TOVChartScrollBar::ZoomUpdate() {
  if (!m_chart) return;
  TChartAxis* axis = IsHorizontal() ? m_chart->BottomAxis() : m_chart->LeftAxis();
  double min = 0, max = 0;
  CalcTotals(axis, min, max);
  // An empty range counts as fully visible, which also avoids dividing by zero.
  const double ratio = max == min ? 1 : (axis->Maximum() - axis->Minimum()) / (max - min);
  if (ratio <= -1 || ratio >= 1) {
    setEnabled(false);
    return;
  }
  // std::nearbyint rounds halves to even, as the scale's rounding does.
  const int page = int(std::nearbyint((IsHorizontal() ? kScale - Min() : kScale) * ratio)) + 1;
  // Reached when the share rounds to zero or is negative, so no usable page is left.
  if (page <= 1) {
    setEnabled(false);
    return;
  }
  setEnabled(true);
  SetMin(0);
  // The page is taken off the end so the window cannot run past the range. With a range of 0 to
  // 100 and 25 to 50 visible, the ratio is 0.25, the page 4096 + 1 = 4097 and the maximum 12286.
  SetMax(kScale - page);
  SetLargeChange(page);
  SetSmallChange(int(std::nearbyint(page * ratio)) + 1);
  SetPageSize(page);
  RecalcPosition();
}

void TOVChartScrollBar::SetPositionFrom(TChartAxis* axis) {
  double min = 0, max = 0;
  CalcTotals(axis, min, max);
  if (min >= max) return;
  int position = 0;
  if (axis->Automatic()) {
    position = Min();
  } else {
    const int offset = int(std::nearbyint((axis->Minimum() - min) / (max - min) * kScale));
    // A vertical bar counts from the top, so the offset is taken from the maximum. For 25 to 50
    // out of 0 to 100 the offset is 4096: position 4096 on a horizontal bar, 12286 - 4096 = 8190
    // on a vertical one.
    position = IsHorizontal() ? offset + Min() : Max() - offset;
  }
  SetPosition(position);
}

// Both axes of the direction are tried in turn; one with an empty range leaves the position alone,
// otherwise the later one decides.
void TOVChartScrollBar::RecalcPosition() {
  if (!m_chart) return;
  if (IsHorizontal()) {
    SetPositionFrom(m_chart->TopAxis());
    SetPositionFrom(m_chart->BottomAxis());
  } else {
    SetPositionFrom(m_chart->LeftAxis());
    SetPositionFrom(m_chart->RightAxis());
  }
}

void TOVChartScrollBar::Scroll(TScrollCode code, int& position) {
  TScrollBar::Scroll(code, position);
  if (!m_chart || position == Position()) return;
  TChartAxis* const axes[2] = {IsHorizontal() ? m_chart->BottomAxis() : m_chart->LeftAxis(),
                               IsHorizontal() ? m_chart->TopAxis() : m_chart->RightAxis()};
  for (TChartAxis* axis : axes) {
    double min = 0, max = 0;
    CalcTotals(axis, min, max);
    // Taken before the limits change, so scrolling moves the window without zooming.
    const double width = axis->Maximum() - axis->Minimum();
    double newMin = 0, newMax = 0;
    if (IsHorizontal()) {
      newMin = min + (max - min) * position / kScale;
      newMax = newMin + width;
    } else {
      newMax = max - (max - min) * position / kScale;
      newMin = newMax - width;
    }
    if (newMin != axis->Minimum() || newMax != axis->Maximum()) axis->SetMinMax(newMin, newMax);
  }
  m_chart->update();
  // Called directly and not through ChartOnScroll, which would recompute page and position during
  // the scroll.
  if (m_oldOnScroll) m_oldOnScroll(m_chart);
}

void TOVChartScrollBar::ChartOnScroll() {
  if (isEnabled()) ZoomUpdate();
  if (m_oldOnScroll) m_oldOnScroll(m_chart);
}

void TOVChartScrollBar::ChartOnZoom() {
  ZoomUpdate();
  if (m_oldOnZoom) m_oldOnZoom(m_chart);
}

void TOVChartScrollBar::ChartOnUndoZoom() {
  ZoomUpdate();
  if (m_oldOnUndoZoom) m_oldOnUndoZoom(m_chart);
}

void TOVChartScrollBar::ChartOnUpdateScrollBar() {
  // Without series the bar stays disabled; with them ZoomUpdate may still disable it when nothing
  // lies outside the view.
  setEnabled(m_chart->SeriesCount() > 0);
  if (isEnabled()) ZoomUpdate();
  if (m_oldOnUpdateScrollBar) m_oldOnUpdateScrollBar(m_chart);
}

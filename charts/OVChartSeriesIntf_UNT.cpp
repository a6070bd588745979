/*
 * Keeps a selection mark, an infinite flag and a record id for each point in value lists parallel
 * to the series' points, so one index addresses them all. Changes of selection pass through
 * SelectionChanged, which notifies the carrying series; flags and ids are stored without notice.
 */
#include "charts/OVChartSeriesIntf_UNT.h"

#include <cmath>

#include "foundation/OVCodeSite_UNT.h"
#include "platform/chart/Chart.h"

TOVChartSeriesImpl::TOVChartSeriesImpl(TChartSeries* series)
    : m_series(series),
      m_pointSelections(new TChartValueList(series, QStringLiteral("PointSelections"))),
      m_infinite(new TChartValueList(series, QStringLiteral("Infinite"))),
      m_recordIds(new TChartValueList(series, QStringLiteral("RecordId"))) {}

// This implementation ignores z and w.
int TOVChartSeriesImpl::AddXYInfinite(double x, double y, double z, double w, bool infinite, const QString& label,
                                      TColor color) {
  return AddXYInfinite(x, y, infinite, label, color);
}

int TOVChartSeriesImpl::AddXYInfinite(double x, double y, bool infinite, const QString& label, TColor color) {
  const int index = m_series->AddXY(x, y, label, color);
  // Uses the index AddXY returned, so the flag goes to the new point wherever the series placed
  // it.
  m_infinite->SetValue(index, infinite ? 1.0 : 0.0);
  return index;
}

bool TOVChartSeriesImpl::GetIsInfinite(int index) { return index >= 0 && m_infinite->Value(index) != 0; }

void TOVChartSeriesImpl::SetIsInfinite(int index, bool infinite) {
  if (index >= 0) m_infinite->SetValue(index, infinite ? 1.0 : 0.0);
}

// Lifts infinite points to the highest Y value among the active, non-empty series on the same
// vertical axis. With maxima of 40 and 75 they are set to 75; with 0.4 and 0.7 the lower bound
// makes it 1.
void TOVChartSeriesImpl::AdjustInfiniteValues() {
  const QString method = ClassName() + QStringLiteral(".AdjustInfiniteValues");
  CSEnterMethod(method);
  double max = -2147483648.0;
  if (TCustomChart* chart = m_series->ParentChart()) {
    TChartAxis* axis = m_series->GetVertAxis();
    for (int i = 0; i < chart->SeriesCount(); ++i) {
      TChartSeries* other = chart->Series(i);
      if (other->Active() && other->GetVertAxis() == axis && other->Count() > 0)
        max = std::max(max, other->YValues().MaxValue());
    }
    // Also replaces the very low start value when no series counted.
    if (max < 1.0) max = 1.0;
    CSSendFloat(QStringLiteral("Max Value"), max);
    for (int i = 0; i < m_series->Count(); ++i)
      if (GetIsInfinite(i)) m_series->YValues().SetValue(i, max);
  }
  CSExitMethod(method);
}

void TOVChartSeriesImpl::SelectionChanged() {
  // The callback is wired only after construction, and calling an empty std::function throws.
  if (OnSelectionChange) OnSelectionChange(this);
}

// With selection disallowed, deselecting is refused too.
void TOVChartSeriesImpl::SetSelected(bool selected) {
  if (selected == m_selected || !m_canSelect) return;
  m_selected = selected;
  SelectionChanged();
}

// Ignores m_canSelect and notifies once for the whole list instead of once per point.
void TOVChartSeriesImpl::SetAllPoints(double value) {
  for (int i = 0; i < m_pointSelections->Count(); ++i) m_pointSelections->SetValue(i, value);
  SelectionChanged();
}

void TOVChartSeriesImpl::ClearPointSelection() { SetAllPoints(0.0); }
void TOVChartSeriesImpl::SelectAllPoints() { SetAllPoints(1.0); }

bool TOVChartSeriesImpl::GetPointSelected(int index) { return index >= 0 && m_pointSelections->Value(index) != 0; }

void TOVChartSeriesImpl::SetPointSelected(int index, bool selected) {
  // Indexes past the points are left alone, as negative ones are.
  if (index < 0 || index >= m_pointSelections->Count() || !m_canSelect || GetPointSelected(index) == selected) return;
  m_pointSelections->SetValue(index, selected ? 1.0 : 0.0);
  SelectionChanged();
}

int TOVChartSeriesImpl::SelectedPointCount() {
  int count = 0;
  for (int i = 0; i < m_pointSelections->Count(); ++i)
    if (GetPointSelected(i)) ++count;
  return count;
}

// Ids are kept as floating-point list values, hence the conversion back; a negative index gives 0.
int TOVChartSeriesImpl::GetId(int index) { return index >= 0 ? int(std::trunc(m_recordIds->Value(index))) : 0; }

void TOVChartSeriesImpl::SetId(int index, int id) {
  if (index >= 0) m_recordIds->SetValue(index, id);
}

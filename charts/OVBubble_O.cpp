/*
 * Stores bubbles through the series interface, decides which of them count as visible, and draws,
 * hatches and hit-tests those. IsVisible is the one gate: DrawValue leaves a hidden bubble out and
 * ClickedPointer refuses it, so what can be clicked matches what is shown. The axis limits ignore
 * that gate and cover hidden bubbles too.
 */
#include "charts/OVBubble_O.h"

#include <QtGui/QPainter>
#include <cmath>

#include "charts/OVChartUtils_UNT.h"
#include "charts/OVLineSeries_O.h"
#include "platform/chart/Chart.h"

int TOVBubbleSeriesIntfObject::AddXYInfinite(double x, double y, double z, double, bool, const QString& label,
                                             TColor color) {
  return static_cast<TBubbleSeries*>(Series())->AddBubble(x, y, z, label, color);
}

TPoint TOVBubbleSeriesIntfObject::GetPointSize() {
  const TSeriesPointer& pointer = static_cast<TCustomSeries*>(Series())->Pointer();
  return {pointer.HorizSize, pointer.VertSize};
}

TOVBubbleSeries::TOVBubbleSeries(TComponent* owner) : TBubbleSeries(owner) {
  XValues().SetOrder(loNone);
  YValues().SetOrder(loNone);
  RadiusValues().SetOrder(loDescending);
  m_intf = CreateIntfObject<TOVBubbleSeriesIntfObject>(this);
}

TOVBubbleSeries::~TOVBubbleSeries() { ReleaseSeriesIntf(m_intf); }

IOVChartSeries* TOVBubbleSeries::GetChartSeriesIntf() const { return CheckedSeriesIntf(m_intf); }

// A positive radius filter decides alone and the importance threshold is then not read. Otherwise
// a threshold of 0 or less shows all bubbles and one above 99 hides all. In between, a lower index
// and a larger radius score higher: with 5 bubbles and a largest radius of 10 the denominator is
// 14, so index 0 with radius 10 scores 100, while index 4 with radius 2 scores about 14 and a
// threshold of 20 hides it.
bool TOVBubbleSeries::IsVisible(int index) const {
  const double r = GetRadiusValue(index);
  if (m_radiusFilter > 0) return r > m_radiusFilter;
  if (m_zOrderValue <= 0) return true;
  if (m_zOrderValue <= 99) {
    const int n = Count();
    const double denominator = MaxRadiusValue() + n - 1;
    // An empty or all-zero series can bring the denominator to 0; such a bubble counts as hidden.
    return denominator != 0 && m_zOrderValue < ((n - 1 - index) + r) * 100 / denominator;
  }
  return false;
}

double TOVBubbleSeries::MaxRadiusValue() const {
  double max = 0;
  for (double r : RadiusValues().Values()) max = std::max(max, std::abs(r));
  return max;
}

// A bubble widens the range only on the side away from zero: y = -3 with radius 2 gives -5 here, y
// = 3 stays 3. MaxYValue mirrors this.
double TOVBubbleSeries::MinYValue() const {
  if (Count() == 0) return 0;
  double min = 0;
  for (int i = 0; i < Count(); ++i) {
    const double y = YValues().Value(i);
    const double v = y >= 0 ? y : y - std::abs(GetRadiusValue(i));
    // The first bubble seeds the result, so a series wholly above zero does not report 0.
    min = i == 0 ? v : std::min(min, v);
  }
  return min;
}

double TOVBubbleSeries::MaxYValue() const {
  if (Count() == 0) return 0;
  double max = 0;
  for (int i = 0; i < Count(); ++i) {
    const double y = YValues().Value(i);
    const double v = y >= 0 ? y + std::abs(GetRadiusValue(i)) : y;
    max = i == 0 ? v : std::max(max, v);
  }
  return max;
}

void TOVBubbleSeries::DrawValue(QPainter& painter, int index) {
  if (!IsVisible(index)) return;
  TBubbleSeries::DrawValue(painter, index);
  // The hatch goes over the finished bubble when the whole series or just this point is selected.
  if (!m_intf->GetSelected() && !m_intf->GetPointSelected(index)) return;
  const QPoint p = Project(CalcXPos(index), CalcYPos(index));
  const int h = Pointer().HorizSize;
  const int v = Pointer().VertSize;
  painter.setBrush(DiagCrossBrush(ColorToQColor(GetSelectedColor(ValueColor(index)))));
  painter.setPen(Qt::NoPen);
  if (Pointer().Style == psCircle)
    painter.drawEllipse(p, h, v);
  else
    painter.drawRect(p.x() - h, p.y() - v, 2 * h, 2 * v);
}

// The base tries the points from the last (topmost) down.
int TOVBubbleSeries::Clicked(int x, int y) const {
  if (!Pointer().Visible) return -1;
  const int index = TBubbleSeries::Clicked(x, y);
  if (index >= 0 && OnClickPointer) OnClickPointer(const_cast<TOVBubbleSeries*>(this), index, x, y);
  return index;
}

bool TOVBubbleSeries::ClickedPointer(int index, int x0, int y0, int x, int y) const {
  return IsVisible(index) && TBubbleSeries::ClickedPointer(index, x0, y0, x, y);
}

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

bool TOVBubbleSeries::IsVisible(int index) const {
  const double r = GetRadiusValue(index);
  if (m_radiusFilter > 0) return r > m_radiusFilter;
  if (m_zOrderValue <= 0) return true;
  if (m_zOrderValue <= 99) {
    const int n = Count();
    const double denominator = MaxRadiusValue() + n - 1;
    return denominator != 0 && m_zOrderValue < ((n - 1 - index) + r) * 100 / denominator;
  }
  return false;
}

double TOVBubbleSeries::MaxRadiusValue() const {
  double max = 0;
  for (double r : RadiusValues().Values()) max = std::max(max, std::abs(r));
  return max;
}

double TOVBubbleSeries::MinYValue() const {
  if (Count() == 0) return 0;
  double min = 0;
  for (int i = 0; i < Count(); ++i) {
    const double y = YValues().Value(i);
    const double v = y >= 0 ? y : y - std::abs(GetRadiusValue(i));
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
  if (!IsVisible(index) || !GetVertAxis() || !GetHorizAxis()) return;
  const double r = std::max(GetRadiusValue(index), 0.0);
  const int vert = int(GetVertAxis()->CalcSizeValue(r) * m_radiusRatio);
  Pointer().VertSize = vert;
  Pointer().HorizSize = Squared() ? vert : int(GetHorizAxis()->CalcSizeValue(r) * m_radiusRatio);
  const QPoint p = Project(CalcXPos(index), CalcYPos(index));
  DrawPointer(painter, p.x(), p.y(), ValueColor(index), index);
  if (m_intf->GetSelected() || m_intf->GetPointSelected(index)) {
    painter.setBrush(DiagCrossBrush(ColorToQColor(GetSelectedColor(ValueColor(index)))));
    painter.setPen(Qt::NoPen);
    const int h = Pointer().HorizSize;
    const int v = Pointer().VertSize;
    if (Pointer().Style == psCircle)
      painter.drawEllipse(p, h, v);
    else
      painter.drawRect(p.x() - h, p.y() - v, 2 * h, 2 * v);
  }
}

int TOVBubbleSeries::Clicked(int x, int y) const {
  int first = 0, last = -1;
  CalcFirstLastVisibleIndex(first, last);
  if (first < 0 || last < 0 || first > last) return -1;
  for (int i = last; i >= first; --i) {
    const QPoint p = Project(CalcXPos(i), CalcYPos(i));
    if (Pointer().Visible && IsVisible(i) && ClickedPointer(i, p.x(), p.y(), x, y)) {
      if (OnClickPointer) OnClickPointer(const_cast<TOVBubbleSeries*>(this), i, x, y);
      return i;
    }
  }
  return -1;
}

bool TOVBubbleSeries::ClickedPointer(int index, int x0, int y0, int x, int y) const {
  if (!GetVertAxis() || !GetHorizAxis()) return false;
  const double r = std::max(GetRadiusValue(index), 0.0);
  const double w = GetHorizAxis()->CalcSizeValue(r) * m_radiusRatio;
  const double h = GetVertAxis()->CalcSizeValue(r) * m_radiusRatio;
  if (h == 0 || (!Squared() && w == 0)) return false;
  const double a = Squared() ? h : w;
  const double dx = x - x0, dy = y - y0;
  if (Pointer().Style == psCircle) return dx * dx / (a * a) + dy * dy / (h * h) <= 1;
  return std::abs(dx) < a && std::abs(dy) < h;
}

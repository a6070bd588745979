/*
 * Draws a bar series whose bar width is worked out anew from the axis range whenever the
 * horizontal margins are calculated, so bars follow the zoom. Drawing a point paints the base bar,
 * then a hatch if the series or point is selected, then an arrow if the point is flagged infinite.
 * Selection and the infinite flag are asked of the interface object that the constructor creates
 * and the destructor releases.
 */
#include "charts/OVBarZoom_O.h"

#include <QtGui/QPainter>
#include <cmath>
#include <typeinfo>

#include "charts/OVChartUtils_UNT.h"
#include "charts/OVLineSeries_O.h"
#include "platform/chart/Chart.h"

TPoint TOVBarZoomSeriesIntfObject::GetPointSize() { return {static_cast<TBarSeries*>(Series())->BarWidth(), 0}; }

TOVBarZoomSeries::TOVBarZoomSeries(TComponent* owner)
    : TBarSeries(owner), m_infinite(new TChartValueList(this, QStringLiteral("Infinite"))) {
  SetSideMargins(true);
  m_intf = CreateIntfObject<TOVBarZoomSeriesIntfObject>(this);
}

TOVBarZoomSeries::~TOVBarZoomSeries() { ReleaseSeriesIntf(m_intf); }

IOVChartSeries* TOVBarZoomSeries::GetChartSeriesIntf() const { return CheckedSeriesIntf(m_intf); }

int TOVBarZoomSeries::AddXY(double x, double y, const QString& label, TColor color) {
  // Resets the flag value for the point about to be added, so a plain point does not take over one
  // left from an earlier infinite point.
  m_infinite->TempValue = 0.0;
  return TBarSeries::AddXY(x, y, label, color);
}

int TOVBarZoomSeries::AddXYInfinite(double x, double y, bool infinite, const QString& label, TColor color) {
  return GetChartSeriesIntf()->AddXYInfinite(x, y, infinite, label, color);
}

void TOVBarZoomSeries::CalcCustomBarWidth() {
  int groups = 1;
  int points = Count();
  if (ParentChart() && MultiBar() == mbSide) {
    groups = 0;
    for (int i = 0; i < ParentChart()->SeriesCount(); ++i) {
      TChartSeries* other = ParentChart()->Series(i);
      // Only active series of exactly this class share the space; a derived class is not counted.
      // If this series is itself inactive the count can stay 0, hence the max below.
      if (!other->Active() || typeid(*other) != typeid(*this)) continue;
      ++groups;
      points = std::max(points, other->Count());
    }
    groups = std::max(groups, 1);
  }
  int width = 0;
  TChartAxis* axis = GetHorizAxis();
  if (points >= 1 && axis) {
    double increment = axis->Increment();
    if (increment == 0) increment = 1;
    const double extra = SideMargins() ? 2 : 0;
    const double range = axis->Maximum() - axis->Minimum();
    // nearbyint rounds halves to the even neighbour.
    const double size = axis->IAxisSize();
    // For 600 pixels, a range of 10, increment 1 and side margins: 600 / (10 + 2) = 50. At 70
    // percent that is 35, for two series side by side 17 by integer division, and made even 18. A
    // range below 1 is treated as a single step: 600 / 3 = 200.
    width = int(std::nearbyint(range >= 1 ? size / (range / increment + extra) : size / (extra + 1)));
    width = int(std::nearbyint(BarWidthPercent() * 0.01 * width)) / groups;
    if (width % 2 != 0) ++width;
  }
  if (width != CustomBarWidth()) SetCustomBarWidth(width);
}

void TOVBarZoomSeries::CalcHorizMargins(int& left, int& right) {
  // Comes first so that the base class calculates its margins with the new width.
  CalcCustomBarWidth();
  TBarSeries::CalcHorizMargins(left, right);
}

void TOVBarZoomSeries::DrawValue(QPainter& painter, int index) {
  TBarSeries::DrawValue(painter, index);
  if (m_intf->GetSelected() || m_intf->GetPointSelected(index)) DrawSelectedPointer(painter, index);
  // A bar of value 0 has no direction for the arrow to point in, so it gets none.
  if (!m_intf->GetIsInfinite(index) || YValues().Value(index) == 0) return;
  const int a = BarWidth() / 2;
  const int b = a / 2;
  const QPoint p = Project(CalcXPos(index) + a, CalcYPos(index) + a);
  QColor color = ColorToQColor(ValueColor(index));
  const double luminance = 0.212671 * color.red() + 0.71516 * color.green() + 0.072169 * color.blue();
  // Sets the arrow off from its bar: light colours are darkened and dark ones lightened. White
  // becomes 191 in each channel; pure blue, with a luminance of about 18, becomes (64, 64, 255).
  const int shift = luminance > 128 ? -64 : 64;
  color.setRgb(std::clamp(color.red() + shift, 0, 255), std::clamp(color.green() + shift, 0, 255),
               std::clamp(color.blue() + shift, 0, 255));
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  painter.setBrush(color);
  painter.drawPolygon(InfiniteArrow(p.x(), p.y(), a, b, a, b, YValues().Value(index) < 0));
}

void TOVBarZoomSeries::DrawSelectedPointer(QPainter& painter, int index) {
  if (!ParentChart()) return;
  const QRect r = BarRect(index);
  painter.setPen(Qt::NoPen);
  painter.setBrush(DiagCrossBrush(ColorToQColor(GetSelectedColor(ValueColor(index)))));
  // Only the corner is projected; the size is kept, so the hatch is shifted with the bar but not
  // scaled.
  painter.drawRect(QRect(Project(r.left(), r.top()), r.size()));
}

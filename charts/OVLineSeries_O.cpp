/*
 * Draws a line series whose points may be finite or infinite, and adapts it for the charting code
 * through an interface object. The constructor creates that object, which holds the infinite flags
 * and the selection, and the drawing methods query it for every series and point they paint.
 * Points enter through AddXY as finite or through AddXYInfinite with a flag. DrawPointer later
 * reads the flag to choose between the normal marker and an arrow.
 */
#include "charts/OVLineSeries_O.h"

#include <QtGui/QPainter>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/chart/Chart.h"

QPolygon InfiniteArrow(int x, int y, int head, int shaft, int height, int notch, bool down) {
  // Screen y grows downwards, so with s = 1 the tip at y - height lies above the centre, and s =
  // -1 mirrors every vertical offset.
  const int s = down ? -1 : 1;
  // The outline starts and ends at the notch, which closes it. At (0, 0) with head 8, shaft 4,
  // height 4 and notch 2 the tip is (0, -4), the tail corners are (-4, 4) and (4, 4), and the
  // notch is (0, 2).
  return QPolygon({QPoint(x, y + s * notch), QPoint(x - shaft, y + s * height), QPoint(x - shaft, y),
                   QPoint(x - head, y), QPoint(x, y - s * height), QPoint(x + head, y), QPoint(x + shaft, y),
                   QPoint(x + shaft, y + s * height), QPoint(x, y + s * notch)});
}

void ReleaseSeriesIntf(ComPtr<IOVChartSeries>& intf) {
  try {
    // The series destructor runs this, and an exception leaving a destructor would end the
    // program.
    intf.Reset();
  } catch (const Exception& e) {
    LocShowMessage(QStringLiteral("Destroy error: ") + e.Message());
  }
}

IOVChartSeries* CheckedSeriesIntf(const ComPtr<IOVChartSeries>& intf) {
  if (!intf) throw Exception(QStringLiteral("Interface not assigned!"));
  return intf.get();
}

TPoint TOVLineSeriesIntfObject::GetPointSize() {
  const TSeriesPointer& pointer = static_cast<TCustomSeries*>(Series())->Pointer();
  return {pointer.HorizSize, pointer.VertSize};
}

void TOVLineSeriesIntfObject::SetGroupDependentAttributes(TOVGroupMode mode) {
  TSeriesPointer& pointer = static_cast<TCustomSeries*>(Series())->Pointer();
  pointer.HorizSize = pointer.VertSize = GetGroupPointSize(mode);
}

TOVLineSeries::TOVLineSeries(TComponent* owner) : TLineSeries(owner) {
  Pointer().Visible = true;
  Pointer().Style = psRectangle;
  Pointer().InflateMargins = false;
  m_intf = CreateIntfObject<TOVLineSeriesIntfObject>(this);
}

TOVLineSeries::~TOVLineSeries() { ReleaseSeriesIntf(m_intf); }

int TOVLineSeries::AddXY(double x, double y, const QString& label, TColor color) {
  // Set before the base class adds the point, so that the point counts as finite.
  m_intf->GetInfiniteValues()->TempValue = 0.0;
  return TLineSeries::AddXY(x, y, label, color);
}

int TOVLineSeries::AddXYInfinite(double x, double y, bool infinite, const QString& label, TColor color) {
  return m_intf->AddXYInfinite(x, y, infinite, label, color);
}

// The line is drawn once for all points, so the selected width is set here.
void TOVLineSeries::DrawAllValues(QPainter& painter) {
  if (m_intf->GetSelected()) {
    // Saved only once: a width of 1 is drawn as 3, and further selected drawings still start from
    // 1 instead of growing to 5.
    if (m_savedPenWidth < 0) m_savedPenWidth = LinePenWidth();
    SetLinePenWidth(m_savedPenWidth + 2);
  } else if (m_savedPenWidth >= 0) {
    SetLinePenWidth(m_savedPenWidth);
  }
  TLineSeries::DrawAllValues(painter);
}

void TOVLineSeries::DrawPointer(QPainter& painter, int x, int y, TColor color, int index) {
  if (!m_intf->GetIsInfinite(index)) {
    TLineSeries::DrawPointer(painter, x, y, color, index);
    return;
  }
  // The sign of the value gives the arrow's direction; zero has none, so nothing is drawn.
  const double value = YValues().Value(index);
  if (value == 0) return;
  const int h = Pointer().HorizSize;
  const int v = Pointer().VertSize;
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  painter.setBrush(ColorToQColor(color));
  // Marker sizes of 4 by 4 give a head of 8, a shaft of 4, a height of 4 and a notch of 2.
  painter.drawPolygon(InfiniteArrow(x, y, 2 * h, h, v, v / 2, value < 0));
}

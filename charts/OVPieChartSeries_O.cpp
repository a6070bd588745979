/*
 * Keeps an id and an object beside each pie value and paints selected slices a second time with a
 * hatch. DrawPie lets the base class paint the slice, then asks the interface object whether the
 * slice's point is selected and, if so, hands over to DrawSelectedPie.
 */
#include "charts/OVPieChartSeries_O.h"

#include <QtGui/QPainter>

#include "charts/OVChartUtils_UNT.h"
#include "foundation/OVCodeSite_UNT.h"

TOVPieSeries::TOVPieSeries(TComponent* owner)
    : TPieSeries(owner),
      m_data(new TChartObjectList(this, QStringLiteral("Data"))),
      m_ids(new TChartValueList(this, QStringLiteral("Id"))) {
  CSEnterMethod(QStringLiteral("TOVPieSeries.Create"));
  m_intf = CreateIntfObject(this);
  CSExitMethod(QStringLiteral("TOVPieSeries.Create"));
}

int TOVPieSeries::AddWithId(double value, double id, const QString& label, TColor color) {
  // The id goes to the index that Add returns, so both lists stay in step.
  const int index = Add(value, label, color);
  m_ids->SetValue(index, id);
  return index;
}

void TOVPieSeries::DrawPie(QPainter& painter, int index) {
  // Keeps the base class's painter changes out of the hatched pass.
  painter.save();
  TPieSeries::DrawPie(painter, index);
  painter.restore();
  // The drawn slice's point; the "Other" slice is never selected.
  const std::vector<TPieSlice> slices = Slices();
  // Slices and points are numbered separately, so the slice index is translated before the
  // selection is queried; -1 stands for no point.
  const int point = index < int(slices.size()) ? slices[size_t(index)].Index : -1;
  if (point >= 0 && m_intf->GetPointSelected(point)) DrawSelectedPie(painter, index);
}

void TOVPieSeries::DrawSelectedPie(QPainter& painter, int index) {
  CSEnterMethod(QStringLiteral("DrawSelectedPie"));
  CSSendMsg(QStringLiteral("DrawSelectedPie: %1 - %2").arg(Name(), XLabel(index)));
  painter.save();
  painter.setPen(QPen(ColorToQColor(PiePen().Color), PiePen().Width));
  painter.setBrush(DiagCrossBrush(ColorToQColor(GetSelectedColor(Slices().at(size_t(index)).Color))));
  // Calls the base class directly; this class's own DrawPie would come back here for a selected
  // slice without end.
  TPieSeries::DrawPie(painter, index);
  painter.restore();
  CSExitMethod(QStringLiteral("DrawSelectedPie"));
}

/*
 * Draws transactions as vertical bars and the links between them. A point's date lies in XValues,
 * its foot in YValues and its other end in EndValues, and BlockExtent, DrawValue and
 * ClickedPointer read them that way. The Add calls rearrange the gantt arguments to fit: start
 * carries the transaction type and y the date. The link series asks the bars' own series for both
 * ends, so links follow the bars' positions.
 */
#include "charts/OVTransactionSeries_O.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

#include "charts/OVChartUtils_UNT.h"
#include "platform/chart/Chart.h"

namespace {

// The rectangle the platform's canvas fills from (x1, y1) up to, not
// including, (x2, y2), as QPainter takes it with a one-pixel pen.
QRect PenRect(int x1, int y1, int x2, int y2) { return {x1, y1, x2 - x1 - 1, y2 - y1 - 1}; }

}  // namespace

// ---- TOVTransactionSeriesIntfObject

int TOVTransactionSeriesIntfObject::AddXYInfinite(double x, double y, double z, double w, bool, const QString& label,
                                                  TColor color) {
  // The arguments change places: y goes in as start, which becomes the type, w as the end and x as
  // the date.
  return static_cast<TOVTransactionSeries*>(Series())->AddGanttWithColor(y, w, x, label, TruncToInt(z),
                                                                         ovgsRectangle, color);
}

TPoint TOVTransactionSeriesIntfObject::GetPointSize() {
  auto* series = static_cast<TOVTransactionSeries*>(Series());
  return {0, series->Pointer().HorizSize + std::abs(series->YOffset)};
}

// ---- TOVTransactionSeries

TOVTransactionSeries::TOVTransactionSeries(TComponent* owner)
    : TOVGanttSeries(owner, &CreateIntfObject<TOVTransactionSeriesIntfObject>) {
  YValues().SetDateTime(false);
  StartValues().SetDateTime(true);
  Marks().Visible = false;
  Pointer().HorizSize = 2;
  SetActive(false);
  DrawLinks = false;
}

TOVGanttData* TOVTransactionSeries::CreateGanttDataObject() { return new TOVTransactionData; }

TOVTransactionData* TOVTransactionSeries::GetTransactionData(int index) const {
  return dynamic_cast<TOVTransactionData*>(GetGanttData(index));
}

int TOVTransactionSeries::AddGanttWithColor(double start, double end, double y, const QString& label, int id,
                                            TOVGanttShape shape, TColor color) {
  const int index = AddBlockPoint(y, 0.0, end, label, id, shape, color, false);
  // The low byte of the truncated start is the type: 3.0 gives 3, 258 gives 2.
  if (TOVTransactionData* block = GetTransactionData(index)) block->TransactionType = uint8_t(TruncToInt(start) & 0xFF);
  WidenExtentBy(index);
  return index;
}

void TOVTransactionSeries::BlockExtent(int index, double& minX, double& maxX, double& minY, double& maxY) const {
  minX = maxX = XValues().Value(index);
  const double foot = YValues().Value(index);
  const double top = EndValues().Value(index);
  // Sorted, since a negative quantity puts the top below the foot.
  minY = std::min(foot, top);
  maxY = std::max(foot, top);
}

void TOVTransactionSeries::DrawValue(QPainter& painter, int index) {
  const TOVGanttData* block = GetGanttData(index);
  if (!block || !block->Visible() || !ParentChart()) return;
  const int y = CalcYPos(index);
  const int top = CalcYPosValue(EndValues().Value(index));
  const int x = CalcXPos(index);
  const int half = Pointer().HorizSize;
  const QRect plot = ParentChart()->ChartRect();
  if (x + half < plot.left() || x - half > plot.right()) return;
  PrepareBlockColors(painter, index);
  // At least 4 pixels tall, up or (Downward) down.
  const int h = Downward ? std::max((top - y) / 2, 2) : std::min((top - y) / 2, -2);
  const TSeriesPointerStyle style = GanttShape2PointerStyle(block->Shape, Pointer().Style);
  // h is half the bar's height with its sign: a foot at 200 and a top at 100 give -50, so the
  // centre is at 150 and the shape reaches 50 pixels each way. A top at 199 would give 0, and the
  // limit makes it -2.
  const QPoint centre = Project(x, y + h);
  const int depth = ParentChart()->View3D() ? ParentChart()->SeriesDepth() / 2 : 0;
  Pointer().DrawShape(painter, centre.x(), centre.y(), 2, std::abs(h), style, depth);
  // A selection is laid over the finished bar as a second, cross-hatched shape.
  if (Intf()->GetSelected() || Intf()->GetPointSelected(index)) {
    painter.setBrush(DiagCrossBrush(ColorToQColor(GetSelectedColor(ValueColor(index)))));
    TSeriesPointer::DrawShape(painter, centre.x(), centre.y(), 2, std::abs(h), style);
  }
  const TOVTransactionData* transaction = GetTransactionData(index);
  // The mark takes about 8 pixels from the bar's top, so only a bar rising at least 15 pixels
  // above its foot gets one.
  if (transaction && transaction->TransactionType != 0 && y - top >= 15) {
    const QPoint at = Project(x, top);
    DrawTypeMark(painter, transaction->TransactionType, at.x(), at.y());
  }
}

void TOVTransactionSeries::DrawTypeMark(QPainter& painter, int type, int x, int top) const {
  const QColor c = ColorToQColor(SeriesColor());
  const QColor back = BackgroundColor();
  // Covers x - 4 to x + 3 and eight rows from top, once the one-pixel outline is counted in.
  const QRect square = PenRect(x - 4, top, x + 4, top + 8);
  switch (type) {
    case 1:
    case 2:
      painter.setPen(QPen(c, 1, Qt::SolidLine));
      // Type 1 is a filled disc; type 2 is the same circle filled with the background colour, so
      // it looks hollow.
      painter.setBrush(type == 1 ? c : back);
      painter.drawEllipse(square);
      break;
    case 3:
      painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
      painter.setBrush(c);
      painter.drawRect(square);
      painter.setPen(QPen(c, 1, Qt::SolidLine));
      // This line in the series colour lies in the row just under the square.
      painter.drawLine(x - 3, top + 8, x + 3, top + 8);
      break;
    case 4:
      painter.setPen(QPen(c, 1, Qt::SolidLine));
      painter.setBrush(back);
      painter.drawRect(square);
      break;
    case 6:
      painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
      painter.setBrush(c);
      painter.drawPolygon(QPolygon({QPoint(x - 5, top + 4), QPoint(x, top - 3), QPoint(x + 5, top + 4)}));
      // Covers the middle of the black base line, from x - 3 to x + 3, with the series colour.
      painter.setPen(QPen(c, 1, Qt::SolidLine));
      painter.drawLine(x - 3, top + 4, x + 3, top + 4);
      break;
    default: break;
  }
}

bool TOVTransactionSeries::ClickedPointer(int index, int x0, int y0, int x, int y) const {
  const TOVGanttData* block = GetGanttData(index);
  if (!block || !block->Visible()) return false;
  // y0 is taken as the foot's row. The sideways test below is strict: with a HorizSize of 2 a
  // click counts up to one pixel from x0.
  const int top = Project(0, CalcYPosValue(EndValues().Value(index))).y();
  const bool along = Downward ? y0 <= y && y <= top : top <= y && y <= y0;
  return along && std::abs(x0 - x) < Pointer().HorizSize;
}

// ---- TOVTransactionLinkSeries

void TOVTransactionLinkSeries::Feet(int index, QPoint& source, QPoint& target) const {
  // Neither end is tested for null, so the callers ask LinkShown first. The points are not
  // projected yet; DrawValue does that itself.
  const TOVGanttData* s = Source(index);
  const TOVGanttData* t = Target(index);
  source = {s->Series->CalcXPos(s->ValueIndex), s->Series->CalcYPos(s->ValueIndex)};
  target = {t->Series->CalcXPos(t->ValueIndex), t->Series->CalcYPos(t->ValueIndex)};
}

void TOVTransactionLinkSeries::DrawValue(QPainter& painter, int index) {
  if (!LinkShown(index)) return;
  QPoint source, target;
  Feet(index, source, target);
  // One pixel below the source's foot to one above the target's.
  DrawLink(painter, index, Source(index)->Series->Project(source.x(), source.y() + 1),
           Target(index)->Series->Project(target.x(), target.y() - 1), source, target);
}

bool TOVTransactionLinkSeries::ClickedPointer(int index, int, int, int x, int y) const {
  if (!LinkShown(index)) return false;
  QPoint source, target;
  Feet(index, source, target);
  return PointInLine(x, y, source.x(), source.y(), target.x(), target.y());
}

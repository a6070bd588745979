// TOVChart's reference lines: their drawing passes, hit test, drag and the
// pointer shape over them.

#include <QtGui/QPainter>
#include <cmath>

#include "charts/OVChart_CMP.h"

TChartAxis* TOVChart::GetLineAxis(TCustomChart* chart, const TOVStaticLine* line) {
  switch (line->Axis()) {
    case ovslaLeftAxis: return chart->LeftAxis();
    case ovslaRightAxis: return chart->RightAxis();
    case ovslaTopAxis: return chart->TopAxis();
    case ovslaBottomAxis: break;
  }
  return chart->BottomAxis();
}

TOVStaticLine* TOVChart::StaticLineHitTest(int x, int y) const {
  for (int i = 0; i < m_staticLines->Count(); ++i) {
    TOVStaticLine* line = m_staticLines->GetItems(i);
    if (!line->Visible() || !line->Level()) continue;
    TChartAxis* axis = GetLineAxis(const_cast<TOVChart*>(this), line);
    if (!axis->Visible() || axis->Minimum() == axis->Maximum()) continue;
    if (line->Value() < axis->Minimum() || line->Value() > axis->Maximum()) continue;
    const int pointer = line->Horizontal() ? y : x;
    if (std::abs(axis->CalcPosValue(line->Value()) - pointer) < 3) return line;
  }
  return nullptr;
}

void TOVChart::StartLineDrag(int x, int y) {
  TOVStaticLine* line = StaticLineHitTest(x, y);
  if (!line || line->ReadOnly) return;
  m_draggedLine = line;
  line->BeginDrag();
}

void TOVChart::MoveLine(int x, int y) {
  TOVStaticLine* line = m_draggedLine;
  TChartAxis* axis = GetLineAxis(this, line);
  const bool horizontal = line->Horizontal();
  const int pointer = horizontal ? y : x;
  double value = 0;
  if (!line->SnapToPoint) {
    value = std::clamp(axis->CalcPosPoint(pointer), axis->Minimum(), axis->Maximum());
  } else {
    value = axis->Minimum();
    int best = -1;
    for (int i = 0; i < SeriesCount(); ++i) {
      TChartSeries* series = Series(i);
      if ((horizontal ? series->GetVertAxis() : series->GetHorizAxis()) != axis) continue;
      const TChartValueList& values = horizontal ? series->YValues() : series->XValues();
      for (int p = 0; p < series->Count(); ++p) {
        const int distance = std::abs(axis->CalcPosValue(values.Value(p)) - pointer);
        if (best < 0 || distance < best) {
          best = distance;
          value = values.Value(p);
        }
      }
    }
  }
  const double old = line->Value();
  line->SetValue(value);
  if (line->Value() != old) update();
}

void TOVChart::ReleaseLineDrag() {
  if (m_draggedLine) m_draggedLine->EndDrag();
  m_draggedLine = nullptr;
}

void TOVChart::SetMouseCursor(int x, int y) {
  const TOVStaticLine* line = StaticLineHitTest(x, y);
  if (line && !line->ReadOnly) setCursor(line->Horizontal() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void TOVChart::DrawStaticLines(TCustomChart* sender, TOVDrawMode pass) {
  QPainter* painter = sender->Canvas();
  if (!painter) return;
  painter->save();
  const QRect r = sender->ChartRect();
  for (int i = 0; i < m_staticLines->Count(); ++i) {
    const TOVStaticLine& line = *m_staticLines->GetItems(i);
    TChartAxis* axis = GetLineAxis(sender, &line);
    if (!line.Visible() || axis->Minimum() == axis->Maximum()) continue;
    if (line.Level() &&
        (!axis->Visible() || line.Value() < axis->Minimum() || line.Value2() > axis->Maximum()))
      continue;
    if ((line.Mode == ovslmFront && pass != ovdmFront) || (line.Mode == ovslmBack && pass != ovdmBack)) continue;
    const int p1 = axis->CalcPosValue(line.Value());
    const int p2 = axis->CalcPosValue(line.Value2());
    // The plotting edges as the axes place them: right and bottom one past the rectangle.
    painter->setClipRect(r.adjusted(0, -sender->Height3D(), sender->Width3D() + 1, 1));
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (line.Horizontal())
      DrawHStaticLine(sender, line, p1, p2, pass);
    else
      DrawVStaticLine(sender, line, p1, p2, pass);
  }
  painter->restore();
}

namespace {

// The line from a to b, drawn twice: the black outline two pixels wider, then
// its own pen. The back pass draws it at the depth with a depth line at a
// before it, the front pass at depth 0 with a depth line at b after it.
void DrawLineWithDepth(TCustomChart* chart, const TOVStaticLine& line, QPoint a, QPoint b, int depth,
                       TOVDrawMode pass) {
  QPainter& painter = *chart->Canvas();
  const bool depthLines = line.View == ovslv3D && depth > 0;
  auto at = [chart](QPoint p, int z) { return chart->Calculate3DPosition(p.x(), p.y(), z); };
  auto draw = [&] {
    if (pass == ovdmBack) {
      if (depthLines) painter.drawLine(a, at(a, depth));
      painter.drawLine(at(a, depth), at(b, depth));
    } else {
      painter.drawLine(a, b);
      if (depthLines) painter.drawLine(b, at(b, depth));
    }
  };
  const TChartPen& pen = line.Pen();
  const int width = std::max(1, pen.Width);
  painter.setPen(QPen(Qt::black, width + 2, Qt::SolidLine, Qt::FlatCap));
  draw();
  if (!pen.Visible) return;
  painter.setPen(QPen(ColorToQColor(pen.Color), width, pen.Style, Qt::FlatCap));
  draw();
}

}  // namespace

// Across the plot from the left edge (at p1) to the right edge (at p2).
void TOVChart::DrawHStaticLine(TCustomChart* chart, const TOVStaticLine& line, int p1, int p2, TOVDrawMode pass) {
  const QRect r = chart->ChartRect().adjusted(0, 0, 1, 1);
  DrawLineWithDepth(chart, line, {r.left(), p1}, {r.right(), p2}, chart->Width3D(), pass);
}

// Up the plot from the bottom edge (at p1) to the top edge (at p2).
void TOVChart::DrawVStaticLine(TCustomChart* chart, const TOVStaticLine& line, int p1, int p2, TOVDrawMode pass) {
  const QRect r = chart->ChartRect().adjusted(0, 0, 1, 1);
  DrawLineWithDepth(chart, line, {p1, r.bottom()}, {p2, r.top()}, chart->Height3D(), pass);
}

// ---- Mouse steps of the lines

void TOVChart::MouseMove(TShiftState shift, int x, int y) {
  if (m_draggedLine) {
    MoveLine(x, y);
    return;
  }
  if (!m_buttonDown) CheckHint(x, y);
  TCustomChart::MouseMove(shift, x, y);
  SetMouseCursor(x, y);
}

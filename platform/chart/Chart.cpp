/*
 * Lays out, paints and handles the mouse for a chart made of series, axes, walls, titles and a
 * legend. Each Draw first recalculates the layout, which cuts the titles, legend, axes and 3D
 * depth off the drawing rectangle until the plot area is left; painting and hit testing then read
 * the rectangles stored by it. Mouse dragging turns pixels into new axis limits, by a zoom
 * rectangle with the left button or by panning with the right one. Series are held by plain
 * pointers and are not freed here, so chart and series must tell each other when one of them goes.
 */
#include "platform/chart/Chart.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QLinearGradient>
#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>
#include <algorithm>
#include <cmath>

#include "platform/vcl/Clipbrd.h"

// Holds back a context menu that arrives while the right button may still start a pan. MouseDown
// installs it and MouseUp delivers the stored event if the mouse did not pan.
class TChartContextFilter : public QObject {
 public:
  explicit TChartContextFilter(TCustomChart& chart) : m_chart(chart) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu || watched != &m_chart || !m_chart.m_panning) return false;
    const auto* context = static_cast<QContextMenuEvent*>(event);
    // A new event is built from the old one's data, because Qt's event is gone once its delivery
    // ends, while this one has to last until the button is released.
    m_chart.m_pendingContext =
        std::make_unique<QContextMenuEvent>(context->reason(), context->pos(), context->globalPos());
    // True stops the event here, so no menu opens during the drag.
    return true;
  }

 private:
  TCustomChart& m_chart;
};

namespace {

QColor Darker(TColor color, bool dark) {
  const QColor c = ColorToQColor(color);
  return dark ? c.darker(125) : c;
}

}  // namespace

TCustomChart::TCustomChart(TComponent* owner, QWidget* parent) : TCustomControl(owner, parent) {
  // Every built-in kind gets an axis at once, since Axes() hands out all entries of m_axes without
  // a null check.
  for (TChartAxisKind kind : {akLeft, akRight, akTop, akBottom, akDepth})
    m_axes[kind] = std::make_unique<TChartAxis>(this, kind);
  m_title.Text << QStringLiteral("TChart");
  m_foot.FontColor = Qt::red;
  m_leftWall.Color = clWhite;
  m_bottomWall.Color = clWhite;
  m_backWall.Color = clWhite;
  // Without tracking, Qt reports moves only while a button is down, and MouseMove could not change
  // the cursor over a series.
  setMouseTracking(true);
  m_contextFilter = std::make_unique<TChartContextFilter>(*this);
}

TCustomChart::~TCustomChart() {
  // The series outlive the chart, so their back pointers are cleared before the chart is gone.
  for (TChartSeries* series : m_series) series->m_chart = nullptr;
  DestroyControl();
}

TChartAxis* TCustomChart::AddCustomAxis() {
  m_customAxes.push_back(std::make_unique<TChartAxis>(this, akCustom));
  return m_customAxes.back().get();
}

// The built-in axes come first, then the custom ones in the order they were added; layout, drawing
// and hit testing all follow this order.
std::vector<TChartAxis*> TCustomChart::Axes() const {
  std::vector<TChartAxis*> axes;
  for (const auto& axis : m_axes) axes.push_back(axis.get());
  for (const auto& axis : m_customAxes) axes.push_back(axis.get());
  return axes;
}

int TCustomChart::SeriesIndexOf(const TChartSeries* series) const {
  const auto it = std::find(m_series.begin(), m_series.end(), series);
  return it == m_series.end() ? -1 : int(it - m_series.begin());
}

// A null series or one already in this chart is ignored. A series of another chart is taken out of
// that one first, so that it belongs to one chart at a time.
void TCustomChart::AddSeries(TChartSeries* series) {
  if (!series || SeriesIndexOf(series) >= 0) return;
  if (series->m_chart) series->m_chart->RemoveSeries(series);
  m_series.push_back(series);
  series->m_chart = this;
  update();
}

// Does nothing for a series that is not in this chart, so a repeated call is harmless.
void TCustomChart::RemoveSeries(TChartSeries* series) {
  const int index = SeriesIndexOf(series);
  if (index < 0) return;
  m_series.erase(m_series.begin() + index);
  series->m_chart = nullptr;
  update();
}

void TCustomChart::SeriesDestroyed(TChartSeries* series) { RemoveSeries(series); }

// Changes the drawing order, and with it which series wins a click where two overlap; an index out
// of range is ignored.
void TCustomChart::ExchangeSeries(int a, int b) {
  if (a < 0 || b < 0 || a >= SeriesCount() || b >= SeriesCount()) return;
  std::swap(m_series[size_t(a)], m_series[size_t(b)]);
  update();
}

void TCustomChart::RemoveAllSeries() {
  while (!m_series.empty()) RemoveSeries(m_series.back());
}

void TCustomChart::SetColor(TColor color) {
  m_color = color;
  update();
}

void TCustomChart::SetView3D(bool view3D) {
  m_view3D = view3D;
  update();
}

void TCustomChart::SetChart3DPercent(int percent) {
  // Values outside the range are pulled in: 0 becomes 1 and 150 becomes 100.
  m_chart3DPercent = std::clamp(percent, 1, 100);
  update();
}

// Each series, active or not, gets an equal share of the depth: a depth of 40 with 3 series gives
// 13.
int TCustomChart::SeriesDepth() const {
  return m_view3D && !m_series.empty() ? m_width3D / int(m_series.size()) : 0;
}

// Depth moves a point right and up. With m_width3D and m_height3D both 40, the point (100, 200) at
// z 10 lands on (110, 190). A zero width returns the point unchanged, which also avoids the
// division by zero.
QPoint TCustomChart::Calculate3DPosition(int x, int y, int z) const {
  if (!m_view3D || m_width3D == 0) return {x, y};
  return {x + z, y - z * m_height3D / m_width3D};
}

// ---- Layout

void TCustomChart::LayoutTitlesAndLegend(QRect& r) {
  // Each block placed takes its height off r, so the order of the calls decides who gets the outer
  // space. A hidden or empty title keeps a null Rect, which DrawTitles takes as the sign to skip
  // it. Two lines in a font 15 high need 34 pixels.
  auto place = [&](TChartTitle& title, bool top) {
    title.Rect = {};
    if (!title.Visible || title.Text.isEmpty()) return;
    const QFontMetrics metrics(title.Font);
    const int height = metrics.height() * int(title.Text.size()) + 4;
    if (top) {
      title.Rect = QRect(r.left(), r.top(), r.width(), height);
      r.setTop(r.top() + height);
    } else {
      title.Rect = QRect(r.left(), r.bottom() - height + 1, r.width(), height);
      r.setBottom(r.bottom() - height);
    }
  };
  place(m_title, true);
  place(m_foot, false);
  // Cleared before the early return, so that a hidden or empty legend is neither drawn nor hit by
  // a click.
  m_legend.Rect = {};
  const int lines = LegendLineCount();
  if (!m_legend.Visible || lines == 0) return;
  const QFontMetrics metrics(m_legend.Font);
  int widest = 0;
  for (int i = 0; i < lines; ++i) widest = std::max(widest, metrics.horizontalAdvance(LegendText(i)));
  // The width holds the colour box, the widest text and 16 pixels of spacing; DrawLegend spends
  // the same 16 on each entry of a row.
  const int width = widest + m_legend.ColorWidth + 16;
  const int height = lines * (metrics.height() + 2) + 6;
  // A negative TopPos centres the legend in the space left; otherwise it is a percentage of the
  // full drawing height, so 10 puts it 30 pixels down in a drawing 300 high.
  const int sideTop = m_legend.TopPos < 0 ? r.top() + (r.height() - height) / 2
                                          : m_drawRect.top() + m_drawRect.height() * m_legend.TopPos / 100;
  switch (m_legend.Alignment) {
    case laRight:
      m_legend.Rect = QRect(r.right() - width, sideTop, width, height);
      r.setRight(r.right() - width - 6);
      break;
    case laLeft:
      m_legend.Rect = QRect(r.left(), sideTop, width, height);
      r.setLeft(r.left() + width + 6);
      break;
    case laTop:
    case laBottom: {
      // A row reserves the widest entry's width for every entry, then is cut to the space there
      // is.
      const int rowWidth = lines * width;
      const int rowHeight = metrics.height() + 8;
      const int left = r.left() + std::max(0, (r.width() - rowWidth) / 2);
      if (m_legend.Alignment == laTop) {
        m_legend.Rect = QRect(left, r.top(), std::min(rowWidth, r.width()), rowHeight);
        r.setTop(r.top() + rowHeight + 4);
      } else {
        m_legend.Rect = QRect(left, r.bottom() - rowHeight + 1, std::min(rowWidth, r.width()), rowHeight);
        r.setBottom(r.bottom() - rowHeight - 4);
      }
      break;
    }
  }
}

void TCustomChart::CalculateLayout() { CalculateLayout(rect()); }

// The steps build on each other: margins, titles and legend, axis limits, space for axes and
// walls, depth, and last the positions inside the final plot area.
void TCustomChart::CalculateLayout(const QRect& drawRect) {
  m_drawRect = drawRect;
  QRect r = drawRect.adjusted(drawRect.width() * MarginLeft / 100, drawRect.height() * MarginTop / 100,
                              -drawRect.width() * MarginRight / 100, -drawRect.height() * MarginBottom / 100);
  LayoutTitlesAndLegend(r);
  // The limits are settled before the axes are asked for their outside size and before any
  // position is calculated.
  for (TChartAxis* axis : Axes()) axis->AdjustMaxMin();
  auto outside = [&](TChartAxis* axis) { return AxisShown(axis) ? axis->SizeOutside() : 0; };
  const int left = outside(LeftAxis());
  const int right = outside(RightAxis());
  const int top = outside(TopAxis());
  const int bottom = outside(BottomAxis());
  r.adjust(left + m_leftWall.Size, top, -right, -bottom - m_bottomWall.Size);
  m_width3D = m_height3D = 0;
  if (m_view3D) {
    // The depth is half the given percentage of the shorter side: in an area of 400 by 300, 15
    // percent gives 300 * 15 / 200 = 22 pixels. The same amount is then taken off the top and the
    // right, where the back wall is shifted to.
    m_width3D = std::max(0, std::min(r.width(), r.height()) * m_chart3DPercent / 200);
    m_height3D = m_width3D;
    r.adjust(0, m_height3D, -m_width3D, 0);
  }
  // A tiny control can leave nothing or less than nothing; one pixel keeps the plot area from
  // being empty.
  if (r.width() < 1) r.setWidth(1);
  if (r.height() < 1) r.setHeight(1);
  m_chartRect = r;
  // The old side margins are dropped first, so that the series measure their needs against axis
  // positions without margins.
  m_sideMarginLeft = m_sideMarginRight = 0;
  CalcAxisRect();
  int marginLeft = 0, marginRight = 0;
  for (TChartSeries* series : m_series) {
    if (!series->Active()) continue;
    int left = 0, right = 0;
    series->CalcHorizMargins(left, right);
    marginLeft = std::max(marginLeft, left);
    marginRight = std::max(marginRight, right);
  }
  // The widest need on each side counts, not the sum over the series. Margins that would fill the
  // whole width are left out, otherwise the positions are calculated a second time with them.
  if (marginLeft + marginRight > 0 && marginLeft + marginRight < r.width()) {
    m_sideMarginLeft = marginLeft;
    m_sideMarginRight = marginRight;
    CalcAxisRect();
  }
}

bool TCustomChart::AxisShown(const TChartAxis* axis) const {
  if (!axis->Visible() || axis->Kind() == akDepth) return false;
  // The left and bottom axes show without series; the others with theirs.
  return axis == LeftAxis() || axis == BottomAxis() || axis->HasActiveSeries();
}

void TCustomChart::CalcAxisRect() {
  // Hidden axes are calculated too, because series may be drawn, and zooming and scrolling work,
  // on axes that are not shown.
  for (TChartAxis* axis : Axes()) axis->InternalCalcPositions();
}

// ---- Painting

void TCustomChart::DrawBackground(QPainter& painter, const QRect& rect) {
  if (!m_gradient.Visible) {
    painter.fillRect(rect, ColorToQColor(m_color));
    return;
  }
  const QColor start = ColorToQColor(m_gradient.StartColor);
  const QColor end = ColorToQColor(m_gradient.EndColor);
  if (m_gradient.Direction == gdFromCenter) {
    // The radius is half the longer side, so the end colour is reached at the edges of that side
    // and fills what lies beyond.
    QRadialGradient gradient(QRectF(rect).center(), std::max(rect.width(), rect.height()) / 2.0);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    painter.fillRect(rect, gradient);
    return;
  }
  QPointF from, to;
  switch (m_gradient.Direction) {
    case gdTopBottom: from = rect.topLeft(); to = rect.bottomLeft(); break;
    case gdBottomTop: from = rect.bottomLeft(); to = rect.topLeft(); break;
    case gdLeftRight: from = rect.topLeft(); to = rect.topRight(); break;
    case gdRightLeft: from = rect.topRight(); to = rect.topLeft(); break;
    case gdFromTopLeft: from = rect.topLeft(); to = rect.bottomRight(); break;
    case gdFromBottomLeft: from = rect.bottomLeft(); to = rect.topRight(); break;
    case gdFromCenter: break;
  }
  QLinearGradient gradient(from, to);
  gradient.setColorAt(0, start);
  gradient.setColorAt(1, end);
  painter.fillRect(rect, gradient);
}

void TCustomChart::DrawWalls(QPainter& painter) {
  // The back wall comes first, so that the other walls are painted over its edge. In 2D both
  // depths are 0 and it covers the plot area itself.
  const QRect r = m_chartRect;
  const int d = m_width3D;
  painter.setPen(QPen(Qt::black, 1));
  if (!m_backWall.Transparent) {
    painter.setBrush(ColorToQColor(m_backWall.Color));
    painter.drawRect(r.translated(d, -m_height3D));
  }
  if (m_view3D && d > 0) {
    if (!m_leftWall.Transparent) {
      painter.setBrush(Darker(m_leftWall.Color, m_leftWall.Dark3D));
      // The slanted side runs from the front edge to the shifted back wall. QRect's bottom() is
      // the last row inside, hence the + 1 to reach the edge.
      painter.drawPolygon(QPolygon({QPoint(r.left(), r.top()), QPoint(r.left() + d, r.top() - m_height3D),
                                    QPoint(r.left() + d, r.bottom() + 1 - m_height3D), QPoint(r.left(), r.bottom() + 1)}));
    }
    if (!m_bottomWall.Transparent) {
      painter.setBrush(Darker(m_bottomWall.Color, m_bottomWall.Dark3D));
      painter.drawPolygon(QPolygon({QPoint(r.left(), r.bottom() + 1), QPoint(r.left() + d, r.bottom() + 1 - m_height3D),
                                    QPoint(r.right() + 1 + d, r.bottom() + 1 - m_height3D),
                                    QPoint(r.right() + 1, r.bottom() + 1)}));
    }
    return;
  }
  // Flat walls are strips outside the plot area, in the space CalculateLayout took off for their
  // Size.
  if (m_leftWall.Size > 0 && !m_leftWall.Transparent) {
    painter.setBrush(Darker(m_leftWall.Color, m_leftWall.Dark3D));
    painter.drawRect(QRect(r.left() - m_leftWall.Size, r.top(), m_leftWall.Size, r.height()));
  }
  if (m_bottomWall.Size > 0 && !m_bottomWall.Transparent) {
    painter.setBrush(Darker(m_bottomWall.Color, m_bottomWall.Dark3D));
    painter.drawRect(QRect(r.left() - m_leftWall.Size, r.bottom() + 1, r.width() + m_leftWall.Size, m_bottomWall.Size));
  }
}

void TCustomChart::DrawTitles(QPainter& painter) {
  for (TChartTitle* title : {&m_title, &m_foot}) {
    if (title->Rect.isNull()) continue;
    painter.setFont(title->Font);
    painter.setPen(title->FontColor);
    painter.drawText(title->Rect, Qt::AlignCenter, title->Text.join(QLatin1Char('\n')));
  }
}

// Answers the series whose points fill the legend, or nullptr when the legend lists the series
// themselves. In the automatic style, points are listed only if the one active series is a pie;
// with several active series, or none, the series are listed.
TChartSeries* TCustomChart::LegendValueSeries() const {
  TChartSeries* first = nullptr;
  int active = 0;
  for (TChartSeries* series : m_series)
    if (series->Active()) {
      if (!first) first = series;
      ++active;
    }
  switch (m_legend.LegendStyle) {
    case lsSeries: return nullptr;
    case lsValues:
    case lsLastValues: return first;
    case lsAuto: return active == 1 && dynamic_cast<TPieSeries*>(first) ? first : nullptr;
  }
  return nullptr;
}

std::vector<TChartSeries*> TCustomChart::LegendSeries() const {
  std::vector<TChartSeries*> shown;
  for (TChartSeries* series : m_series)
    if (series->ShowInLegend()) shown.push_back(series);
  return shown;
}

// Reports lsValues for every legend that lists points, even when lsLastValues is set.
TLegendStyle TCustomChart::LegendStyleInUse() const { return LegendValueSeries() ? lsValues : lsSeries; }

// Must count the same items LegendText and LegendLineColor index, since callers use it as the
// bound of their loops.
int TCustomChart::LegendLineCount() const {
  if (TChartSeries* values = LegendValueSeries()) {
    if (auto* pie = dynamic_cast<TPieSeries*>(values)) return int(pie->Slices().size());
    return values->Count();
  }
  return int(LegendSeries().size());
}

QString TCustomChart::LegendText(int index) const {
  QString text;
  // Reversed in an inverted legend: of 5 lines, index 0 becomes 4. OnGetLegendText gets this
  // reversed index, not the line on the screen.
  if (m_legend.Inverted) index = LegendLineCount() - 1 - index;
  if (TChartSeries* values = LegendValueSeries()) {
    auto* pie = dynamic_cast<TPieSeries*>(values);
    text = pie ? pie->Slices().at(size_t(index)).Label : values->XLabel(index);
    if (m_legend.TextStyle != ltsPlain) {
      const double value = pie ? pie->Slices().at(size_t(index)).Value : values->YValues().Value(index);
      // The total sums absolute values while the share keeps its sign: values 1 and -3 give 25.00
      // % and -75.00 %. A total of 0 shows 0.00 % instead of dividing by it.
      double total = 0;
      if (pie)
        for (const TPieSlice& slice : pie->Slices()) total += std::abs(slice.Value);
      else
        for (int i = 0; i < values->Count(); ++i) total += std::abs(values->YValues().Value(i));
      const QString number = QString::number(value, 'g', 15);
      const QString percent = QString::number(total == 0 ? 0 : value * 100 / total, 'f', 2) + QStringLiteral(" %");
      switch (m_legend.TextStyle) {
        case ltsLeftValue: text = number + u' ' + text; break;
        case ltsRightValue: text = text + u' ' + number; break;
        case ltsLeftPercent: text = percent + u' ' + text; break;
        case ltsRightPercent: text = text + u' ' + percent; break;
        case ltsPlain: break;
      }
    }
  } else {
    text = LegendSeries().at(size_t(index))->Title();
  }
  // The handler comes last and can replace the finished text. The layout measures text through
  // this method too, so the legend's width fits the replaced text.
  if (OnGetLegendText) OnGetLegendText(const_cast<TCustomChart*>(this), LegendStyleInUse(), index, text);
  return text;
}

TColor TCustomChart::LegendLineColor(int index) const {
  // The same reversal as in LegendText, so that colour and text of a line belong together.
  if (m_legend.Inverted) index = LegendLineCount() - 1 - index;
  if (TChartSeries* values = LegendValueSeries()) {
    auto* pie = dynamic_cast<TPieSeries*>(values);
    return pie ? pie->Slices().at(size_t(index)).Color : values->ValueColor(index);
  }
  return LegendSeries().at(size_t(index))->LegendColor();
}

void TCustomChart::DrawLegend(QPainter& painter) {
  if (m_legend.Rect.isNull()) return;
  painter.setPen(Qt::black);
  painter.setBrush(ColorToQColor(m_legend.Color));
  painter.drawRect(m_legend.Rect);
  painter.setFont(m_legend.Font);
  const QFontMetrics metrics(m_legend.Font);
  const bool row = m_legend.Alignment == laTop || m_legend.Alignment == laBottom;
  int x = m_legend.Rect.left() + 4;
  int y = m_legend.Rect.top() + 4;
  const int lines = LegendLineCount();
  for (int i = 0; i < lines; ++i) {
    const QString text = LegendText(i);
    const int lineHeight = metrics.height();
    painter.setPen(Qt::black);
    painter.setBrush(ColorToQColor(LegendLineColor(i)));
    painter.drawRect(x, y + 2, m_legend.ColorWidth, lineHeight - 4);
    painter.setPen(ColorToQColor(m_legend.FontColor));
    painter.drawText(x + m_legend.ColorWidth + 4, y + metrics.ascent(), text);
    // In a row the step follows each text's own width, which never exceeds the width reserved by
    // the layout.
    if (row)
      x += m_legend.ColorWidth + 16 + metrics.horizontalAdvance(text);
    else
      y += lineHeight + 2;
  }
}

void TCustomChart::Draw(QPainter& painter, const QRect& rect) {
  // The painter is remembered for the time of this call and the previous one put back, so that a
  // nested Draw does not leave its own behind.
  QPainter* previous = std::exchange(m_painter, &painter);
  painter.save();
  DrawBackground(painter, rect);
  // The layout has to precede everything below, which draws into the rectangles it sets.
  CalculateLayout(rect);
  DrawWalls(painter);
  if (OnBeforeDrawAxes) OnBeforeDrawAxes(this);
  for (TChartAxis* axis : Axes())
    if (AxisShown(axis)) axis->Draw(painter);
  DoBeforeDrawSeries();
  painter.save();
  // The clip covers the plot area and the space the depth adds above and to the right, so 3D parts
  // of a series are not cut off. The inner save and restore ends it before the legend and titles.
  if (ClipPoints) painter.setClipRect(m_chartRect.adjusted(0, -m_height3D, m_width3D + 1, 1));
  // Walks a copy of the list, so that adding or removing a series during drawing does not
  // invalidate the loop.
  for (TChartSeries* series : std::vector<TChartSeries*>(m_series))
    if (series->Active()) series->DrawAllValues(painter);
  painter.restore();
  DrawLegend(painter);
  DrawTitles(painter);
  DoAfterDraw();
  painter.restore();
  m_painter = previous;
}

void TCustomChart::DoBeforeDrawSeries() {
  if (OnBeforeDrawSeries) OnBeforeDrawSeries(this);
}

void TCustomChart::DoAfterDraw() {
  if (OnAfterDraw) OnAfterDraw(this);
}

// Drawn from paintEvent only, so the zoom frame does not show up in images or prints.
void TCustomChart::DrawOverlay(QPainter& painter) {
  if (!m_zoom.Active) return;
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(QPoint(m_zoom.X0, m_zoom.Y0), QPoint(m_zoom.X1, m_zoom.Y1)).normalized());
}

void TCustomChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(painter, rect());
  DrawOverlay(painter);
}

QImage TCustomChart::TeeCreateBitmap(QColor background) const {
  // At least one pixel each way, since a QImage with a zero side is null and cannot be painted on.
  QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32);
  image.fill(background);
  QPainter painter(&image);
  // Draw stores layout and painter in the chart, hence the cast; the layout it leaves is that of
  // the control's size.
  const_cast<TCustomChart*>(this)->Draw(painter, QRect(QPoint(0, 0), image.size()));
  return image;
}

void TCustomChart::CopyToClipboardBitmap() const { Clipboard().Assign(TeeCreateBitmap()); }

void TCustomChart::PrintPartial(QPaintDevice& device, const QRect& rect) {
  QPainter painter(&device);
  // Drawn at the control's size, scaled onto the page's rectangle.
  const QSize size(std::max(1, width()), std::max(1, height()));
  painter.translate(rect.topLeft());
  // A control of 400 by 300 printed into 1200 by 900 is scaled by 3, fonts and line widths
  // included; different ratios stretch the drawing.
  painter.scale(double(rect.width()) / size.width(), double(rect.height()) / size.height());
  Draw(painter, QRect(QPoint(0, 0), size));
  CalculateLayout();  // the control's own layout again
}

// ---- Clicked parts

TChartClickedPart TCustomChart::CalcClickedPart(QPoint pos) const {
  TChartClickedPart part;
  // Backwards, because later series are drawn over earlier ones and the topmost one should get the
  // click. Series go before axes, and those before legend, titles and plot area.
  for (int i = SeriesCount() - 1; i >= 0; --i) {
    TChartSeries* series = m_series[size_t(i)];
    if (!series->Active()) continue;
    const int index = series->Clicked(pos.x(), pos.y());
    if (index >= 0) {
      part.Part = cpSeries;
      part.ASeries = series;
      part.PointIndex = index;
      return part;
    }
  }
  for (TChartAxis* axis : Axes())
    if (AxisShown(axis) && axis->Clicked(pos.x(), pos.y())) {
      part.Part = cpAxis;
      part.AAxis = axis;
      return part;
    }
  if (m_legend.Rect.contains(pos))
    part.Part = cpLegend;
  else if (m_title.Rect.contains(pos))
    part.Part = cpTitle;
  else if (m_foot.Rect.contains(pos))
    part.Part = cpFoot;
  else if (m_chartRect.contains(pos))
    part.Part = cpChartRect;
  return part;
}

// ---- Zoom and panning

void TCustomChart::ZoomRect(const QRect& rect) {
  // Saved only on the first zoom, so undoing after several zooms in a row returns to the scales
  // before the first one.
  if (m_unzoomedScales.empty())
    for (TChartAxis* axis : Axes()) m_unzoomedScales.emplace_back(axis, axis->Scale());
  for (TChartAxis* axis : Axes()) {
    if (axis->Kind() == akDepth) continue;
    if (axis->IsHorizontal())
      axis->SetMinMax(axis->CalcPosPoint(rect.left()), axis->CalcPosPoint(rect.right()));
    else
      axis->SetMinMax(axis->CalcPosPoint(rect.bottom()), axis->CalcPosPoint(rect.top()));
  }
  if (OnZoom) OnZoom(this);
  update();
}

void TCustomChart::CalcZoomPoints() {
  ZoomRect(QRect(QPoint(m_zoom.X0, m_zoom.Y0), QPoint(m_zoom.X1, m_zoom.Y1)).normalized());
}

void TCustomChart::ResetZoom() {
  // With no zoom stored, all axes go back to automatic limits, which also ends the effect of
  // panning.
  if (m_unzoomedScales.empty()) {
    for (TChartAxis* axis : Axes()) axis->SetAutomatic(true);
  } else {
    for (const auto& [axis, scale] : m_unzoomedScales) axis->SetScale(scale);
    m_unzoomedScales.clear();
  }
  update();
}

void TCustomChart::UndoZoom() {
  ResetZoom();
  if (OnUndoZoom) OnUndoZoom(this);
}

void TCustomChart::DoAllowScroll(TChartAxis* axis, double& newMin, double& newMax, bool& allow) {
  if (OnAllowScroll) OnAllowScroll(axis, newMin, newMax, allow);
}

void TCustomChart::ScrollBy(int dx, int dy) {
  bool scrolled = false;
  for (TChartAxis* axis : Axes()) {
    // An axis without length is skipped, as the shift is divided by it.
    if (axis->Kind() == akDepth || axis->IAxisSize() == 0) continue;
    const bool horizontal = axis->IsHorizontal();
    if (horizontal && (AllowPanning == pmNone || AllowPanning == pmVertical)) continue;
    if (!horizontal && (AllowPanning == pmNone || AllowPanning == pmHorizontal)) continue;
    const int pixels = horizontal ? dx : dy;
    if (pixels == 0) continue;
    const double span = axis->Maximum() - axis->Minimum();
    // Dragging right shows earlier values; dragging down shows higher ones.
    const double shift = span * pixels / axis->IAxisSize() * (horizontal ? -1 : 1);
    double newMin = axis->Minimum() + shift;
    double newMax = axis->Maximum() + shift;
    bool allow = true;
    // The handler gets the limits by reference, so it can change them as well as refuse the scroll
    // for this axis.
    DoAllowScroll(axis, newMin, newMax, allow);
    if (allow) {
      axis->SetMinMax(newMin, newMax);
      scrolled = true;
    }
  }
  if (scrolled && OnScroll) OnScroll(this);
  update();
}

void TCustomChart::mouseDoubleClickEvent(QMouseEvent* event) {
  TCustomControl::mouseDoubleClickEvent(event);
  if (OnDblClick) OnDblClick(this);
}

// Ends a running zoom or pan. Called from an OnClickSeries handler, the flag also keeps MouseDown
// from starting one for that click.
void TCustomChart::CancelMouse() {
  m_zoom.Active = false;
  m_panning = false;
  m_mouseCancelled = true;
}

// ---- Mouse

void TCustomChart::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Reset before the click handler runs, because the tests below must see a CancelMouse made
  // during this click only.
  m_mouseCancelled = false;
  const TChartClickedPart part = CalcClickedPart({x, y});
  if (part.Part == cpSeries && OnClickSeries) OnClickSeries(this, part.ASeries, part.PointIndex, button, shift, x, y);
  if (!m_mouseCancelled && button == mbLeft && m_zoom.Allow && m_chartRect.contains(x, y)) {
    m_zoom.Active = true;
    m_zoom.X0 = m_zoom.X1 = x;
    m_zoom.Y0 = m_zoom.Y1 = y;
  } else if (!m_mouseCancelled && button == mbRight) {
    m_panning = AllowPanning != pmNone;
    m_panned = false;
    m_panFrom = {x, y};
    m_pendingContext.reset();
    // Installed again, the filter comes first, before a popup menu's.
    installEventFilter(m_contextFilter.get());
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomChart::MouseMove(TShiftState shift, int x, int y) {
  if (m_zoom.Active) {
    m_zoom.X1 = x;
    m_zoom.Y1 = y;
    update();
  } else if (m_panning) {
    const QPoint delta = QPoint(x, y) - m_panFrom;
    // The start moves along, so each move scrolls by the distance since the last one and not since
    // the button went down.
    m_panFrom = {x, y};
    if (!delta.isNull()) {
      m_panned = true;
      ScrollBy(delta.x(), delta.y());
    }
  } else {
    // No drag is running, so the move only picks the cursor for what lies under the mouse.
    const TChartClickedPart part = CalcClickedPart({x, y});
    setCursor(part.Part == cpSeries ? part.ASeries->Cursor() : Qt::ArrowCursor);
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TCustomChart::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && m_zoom.Active) {
    m_zoom.Active = false;
    m_zoom.X1 = x;
    m_zoom.Y1 = y;
    const int dx = m_zoom.X1 - m_zoom.X0;
    const int dy = m_zoom.Y1 - m_zoom.Y0;
    // Zooming needs a drag right and down on both axes, while undoing needs only one direction
    // reversed. With MinimumPixels at 10, a drag of (30, 25) zooms, (-30, 5) undoes and (5, 30)
    // does neither.
    if (dx > m_zoom.MinimumPixels && dy > m_zoom.MinimumPixels)
      CalcZoomPoints();
    else if ((dx < -m_zoom.MinimumPixels || dy < -m_zoom.MinimumPixels))
      UndoZoom();
    update();
  } else if (button == mbRight) {
    // Cleared before the stored menu event is sent, or the filter would catch it again.
    m_panning = false;
    // A click that did not pan gets its context menu now.
    if (std::unique_ptr<QContextMenuEvent> context = std::move(m_pendingContext); context && !m_panned)
      QCoreApplication::sendEvent(this, context.get());
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomChart::leaveEvent(QEvent* event) {
  MouseLeave();
  TCustomControl::leaveEvent(event);
}

void TCustomChart::changeEvent(QEvent* event) {
  // A chart that follows its parent's font takes that font over again before the base class
  // handles the change.
  if (event->type() == QEvent::FontChange && m_parentFont && parentWidget()) ParentFontChanged(parentWidget()->font());
  TCustomControl::changeEvent(event);
}

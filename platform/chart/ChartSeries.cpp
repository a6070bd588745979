/*
 * Stores the points of chart series, draws them with QPainter and finds the point under the mouse.
 * A base series keeps parallel lists of values, objects, labels and colours, where one index means
 * the same point in each, so adding, deleting and sorting touch them together. Values become
 * pixels through the axes of the parent chart and, in 3D, through its projection; without a chart
 * there are no axes and positions fall back to 0. Drawing first picks the visible index range,
 * then paints values and finally marks. The line, point, bar, horizontal bar, bubble and pie
 * series replace parts of that path, and their hit tests repeat the geometry they draw with, so
 * the two have to change together.
 */
#include "platform/chart/ChartSeries.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <typeinfo>

#include "platform/chart/Chart.h"
#include "platform/vcl/Filer.h"

// ---- TChartValueList

TChartValueList::TChartValueList(TChartSeries* owner, const QString& name) : m_owner(owner), m_name(name) {
  // The new list takes the length of the owner's first list, so one created after points exist
  // still lines up with them, filled with 0.0. Registering hands the list to the owner's smart
  // pointers: it has to come from new, and nobody else may delete it.
  if (owner) {
    m_values.resize(owner->m_lists.empty() ? 0 : owner->m_lists.front()->m_values.size(), 0.0);
    owner->AddValueList(this);
  }
}

// An index out of range reads as 0.0, which can't be told apart from a stored zero.
double TChartValueList::Value(int index) const {
  return index >= 0 && index < Count() ? m_values[size_t(index)] : 0.0;
}

// Writes in place without sorting or repainting. Changing an X value this way can break the
// ascending order that AddXY and CalcFirstLastVisibleIndex search by.
void TChartValueList::SetValue(int index, double value) {
  if (index >= 0 && index < Count()) m_values[size_t(index)] = value;
}

// An empty list reports 0.0, because dereferencing max_element of an empty range would be
// undefined.
double TChartValueList::MaxValue() const {
  return m_values.empty() ? 0.0 : *std::max_element(m_values.begin(), m_values.end());
}

double TChartValueList::MinValue() const {
  return m_values.empty() ? 0.0 : *std::min_element(m_values.begin(), m_values.end());
}

// ---- TSeriesPointer

void TSeriesPointer::DrawShape(QPainter& painter, int x, int y, int h, int v, TSeriesPointerStyle style) {
  // h and v are half sizes around the centre: x = 50 with h = 4 spans 46 to 54. Pen and brush are
  // the caller's, and the three line styles use the pen alone.
  switch (style) {
    case psRectangle: painter.drawRect(x - h, y - v, 2 * h, 2 * v); break;
    case psCircle: painter.drawEllipse(QPoint(x, y), h, v); break;
    case psTriangle: painter.drawPolygon(QPolygon({QPoint(x - h, y + v), QPoint(x, y - v), QPoint(x + h, y + v)})); break;
    case psDownTriangle:
      painter.drawPolygon(QPolygon({QPoint(x - h, y - v), QPoint(x, y + v), QPoint(x + h, y - v)}));
      break;
    case psCross:
      painter.drawLine(x - h, y, x + h, y);
      painter.drawLine(x, y - v, x, y + v);
      break;
    case psDiagCross:
      painter.drawLine(x - h, y - v, x + h, y + v);
      painter.drawLine(x - h, y + v, x + h, y - v);
      break;
    case psStar:
      painter.drawLine(x - h, y, x + h, y);
      painter.drawLine(x, y - v, x, y + v);
      painter.drawLine(x - h, y - v, x + h, y + v);
      painter.drawLine(x - h, y + v, x + h, y - v);
      break;
    case psDiamond:
      painter.drawPolygon(QPolygon({QPoint(x, y - v), QPoint(x + h, y), QPoint(x, y + v), QPoint(x - h, y)}));
      break;
    case psSmallDot: painter.drawPoint(x, y); break;
  }
}

// Fakes depth by stacking darker copies from back to front, each one pixel further up and to the
// right. With depth 3 they land at offsets 3, 2 and 1, then the front covers them. Only the brush
// is darkened, so the pen stays the same for all copies.
void TSeriesPointer::DrawShape(QPainter& painter, int x, int y, int h, int v, TSeriesPointerStyle style,
                               int depth) const {
  if (Draw3D && depth > 0) {
    const QBrush front = painter.brush();
    QBrush back = front;
    back.setColor(front.color().darker(130));
    painter.setBrush(back);
    for (int d = depth; d > 0; --d) DrawShape(painter, x + d, y - d, h, v, style);
    // The front shape needs the original brush, and the caller gets its painter brush back as
    // well.
    painter.setBrush(front);
  }
  DrawShape(painter, x, y, h, v, style);
}

// Crosses and stars have no area to fill, so the pen carries the point's colour for them; the
// other styles get a PenColor outline around a filled body.
void TSeriesPointer::Draw(QPainter& painter, int x, int y, const QColor& color, TSeriesPointerStyle style) const {
  const bool lines = style == psCross || style == psDiagCross || style == psStar;
  painter.setPen(QPen(lines ? color : ColorToQColor(PenColor), PenWidth, PenStyle));
  painter.setBrush(color);
  DrawShape(painter, x, y, HorizSize, VertSize, style);
}

// Goes through the flat Draw for each layer, which sets the pen anew, so the copies of line styles
// are darkened too.
void TSeriesPointer::Draw(QPainter& painter, int x, int y, const QColor& color, TSeriesPointerStyle style,
                          int depth) const {
  if (Draw3D && depth > 0) {
    const QColor back = color.darker(130);
    for (int d = depth; d > 0; --d) Draw(painter, x + d, y - d, back, style);
  }
  Draw(painter, x, y, color, style);
}

QBrush DiagCrossBrush(const QColor& color) { return QBrush(color, Qt::DiagCrossPattern); }

// Hit test for a segment with integer coordinates. The box check limits the hit to the segment's
// extent; the cross product divided by the longer side is the offset along the shorter axis, which
// must stay under one pixel. For (0,0)-(10,5), the point (4,2) gives 5*4 - 2*10 = 0 and hits,
// while (4,3) gives -10, which is not below 10, and misses. A segment of zero length never
// matches.
bool PointInLine(int px, int py, int x0, int y0, int x1, int y1) {
  if (px < std::min(x0, x1) || px > std::max(x0, x1) || py < std::min(y0, y1) || py > std::max(y0, y1)) return false;
  // Widened before multiplying, so that large coordinates don't overflow int.
  const long long cross = (long long)(y1 - y0) * (px - x0) - (long long)(py - y0) * (x1 - x0);
  return std::llabs(cross) < std::max(std::abs(x1 - x0), std::abs(y1 - y0));
}

// ---- TChartObjectList

TChartObjectList::TChartObjectList(TChartSeries* owner, const QString& name) : m_name(name) {
  // Sized to the points already present, with null for each. The owner is used unchecked and so
  // must not be null; it also takes ownership of this list in the next step.
  m_objects.resize(size_t(owner->Count()), nullptr);
  owner->m_objectLists.emplace_back(this);
}

// Null can mean an index out of range or a point with no object set.
TObject* TChartObjectList::Object(int index) const {
  return index >= 0 && index < Count() ? m_objects[size_t(index)] : nullptr;
}

void TChartObjectList::SetObject(int index, TObject* object) {
  if (index >= 0 && index < Count()) m_objects[size_t(index)] = object;
}

// ---- TSeriesRef

TSeriesRef::TSeriesRef(TChartSeries* series) : m_series(series) {
  // With a null series m_alive keeps its default state, as there is no object to take a token
  // from.
  if (series) m_alive = series->LifeToken();
}

// ---- TChartSeries

namespace {

// The settings a stored series keeps (a series definition's options).
const bool kSeriesPropertiesPublished = [] {
  // Runs during static initialisation, as the initialiser of a constant that exists to trigger it.
  // Reads and writes go through the public getters and setters, so loading a stored colour also
  // requests a repaint when the series has a chart.
  RegisterPublishedProperties(
      TChartSeries::StaticClass(),
      {Property<TChartSeries>(
           "SeriesColor", [](const TChartSeries& s) { return int32_t(s.SeriesColor()); },
           [](TChartSeries& s, const OleVariant& v) { s.SetSeriesColor(TColor(v.ToInteger())); }),
       Property<TChartSeries>(
           "ShowInLegend", [](const TChartSeries& s) { return s.ShowInLegend(); },
           [](TChartSeries& s, const OleVariant& v) { s.SetShowInLegend(v.ToBool()); }, true),
       Property<TChartSeries>(
           "Title", [](const TChartSeries& s) { return s.Title(); },
           [](TChartSeries& s, const OleVariant& v) { s.SetTitle(v.ToString()); }, QString())});
  return true;
}();

}  // namespace

// X is created first and so becomes the front list, whose length later lists copy. Both members
// are plain aliases; the lists themselves are owned by m_lists. The ascending order on X is what
// makes AddXY insert in sorted place and lets the visible range be found by binary search.
TChartSeries::TChartSeries(TComponent* owner) : TComponent(owner) {
  m_xValues = new TChartValueList(this, QStringLiteral("X"));
  m_xValues->SetOrder(loAscending);
  m_yValues = new TChartValueList(this, QStringLiteral("Y"));
}

TChartSeries::~TChartSeries() {
  // The chart is told while the series' own members still exist, so that it doesn't go on holding
  // a dead pointer.
  if (m_chart) m_chart->SeriesDestroyed(this);
}

// Takes ownership of the list.
void TChartSeries::AddValueList(TChartValueList* list) { m_lists.emplace_back(list); }

// m_chart is not written here, so keeping it up to date falls to the chart's RemoveSeries and
// AddSeries. The early return spares a repeated call from taking the series out and adding it
// again, which could change its place among the others.
void TChartSeries::SetParentChart(TCustomChart* chart) {
  if (chart == m_chart) return;
  if (m_chart) m_chart->RemoveSeries(this);
  if (chart) chart->AddSeries(this);
}

void TChartSeries::SetActive(bool active) {
  m_active = active;
  Repaint();
}

void TChartSeries::SetSeriesColor(TColor color) {
  m_color = color;
  Repaint();
}

// Passing null returns the series to the left axis, even if it was on the right one before the
// custom axis was set.
void TChartSeries::SetCustomVertAxis(TChartAxis* axis) {
  m_customVertAxis = axis;
  m_vertAxis = axis ? aCustomVertAxis : aLeftAxis;
}

// Picks the one axis used for computing positions. aBothVertAxis, and a custom setting with no
// axis behind it, both resolve to the left axis. Null means there is no chart, and callers test
// for it.
TChartAxis* TChartSeries::GetVertAxis() const {
  if (!m_chart) return nullptr;
  if (m_vertAxis == aCustomVertAxis && m_customVertAxis) return m_customVertAxis;
  return m_vertAxis == aRightAxis ? m_chart->RightAxis() : m_chart->LeftAxis();
}

// aBothHorizAxis resolves to the bottom axis here, although UsesAxis reports the top one as used
// too.
TChartAxis* TChartSeries::GetHorizAxis() const {
  if (!m_chart) return nullptr;
  return m_horizAxis == aTopAxis ? m_chart->TopAxis() : m_chart->BottomAxis();
}

// Answers whether an axis belongs to this series, which is wider than the single axis used for
// positions: with aBothVertAxis, left and right both say yes. A custom axis has to be the very
// object that was set.
bool TChartSeries::UsesAxis(const TChartAxis* axis) const {
  if (!m_chart || !axis) return false;
  switch (axis->Kind()) {
    case akLeft: return m_vertAxis == aLeftAxis || m_vertAxis == aBothVertAxis;
    case akRight: return m_vertAxis == aRightAxis || m_vertAxis == aBothVertAxis;
    case akTop: return m_horizAxis == aTopAxis || m_horizAxis == aBothHorizAxis;
    case akBottom: return m_horizAxis == aBottomAxis || m_horizAxis == aBothHorizAxis;
    case akDepth: return false;
    case akCustom: return m_vertAxis == aCustomVertAxis && m_customVertAxis == axis;
  }
  return false;
}

int TChartSeries::ZOrder() const { return m_chart ? m_chart->SeriesIndexOf(this) : 0; }

TChartValueList* TChartSeries::ValueList(const QString& name) const {
  for (const auto& list : m_lists)
    if (list->Name() == name) return list.get();
  return nullptr;
}

TChartObjectList* TChartSeries::ObjectList(const QString& name) const {
  for (const auto& list : m_objectLists)
    if (list->Name() == name) return list.get();
  return nullptr;
}

// Depth at which the series starts: the third series (ZOrder 2) with a series depth of 10 lies at
// 20.
int TChartSeries::SeriesZ() const { return m_chart ? ZOrder() * m_chart->SeriesDepth() : 0; }

// Without a chart the point comes back unchanged.
QPoint TChartSeries::Project(int x, int y) const {
  return m_chart ? m_chart->Calculate3DPosition(x, y, SeriesZ()) : QPoint(x, y);
}

// Opens a slot at the same index in each parallel list, which keeps them equally long. Extra lists
// receive their TempValue or TempObject, so a caller sets those before adding a point; X and Y get
// theirs too until AddXY overwrites them. The index must lie between 0 and the current count, as
// nothing here checks it.
int TChartSeries::InsertPoint(int index) {
  for (const auto& list : m_lists) list->m_values.insert(list->m_values.begin() + index, list->TempValue);
  for (const auto& list : m_objectLists) list->m_objects.insert(list->m_objects.begin() + index, list->TempObject);
  m_labels.insert(m_labels.begin() + index, QString());
  m_colors.insert(m_colors.begin() + index, clTeeColor);
  return index;
}

// Returns the index where the point ended up, which need not be the last. Inserting before
// existing points shifts their indexes up by one, so indexes kept from earlier calls may go stale.
int TChartSeries::AddXY(double x, double y, const QString& label, TColor color) {
  const auto& xs = m_xValues->m_values;
  int index = int(xs.size());
  // upper_bound puts an equal X behind those already there, keeping them in order of arrival:
  // adding 2 to {1, 2, 2, 5} gives index 3. The search relies on the list being sorted already; an
  // unordered list just appends.
  if (m_xValues->Order() == loAscending)
    index = int(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
  else if (m_xValues->Order() == loDescending)
    index = int(std::upper_bound(xs.begin(), xs.end(), x, std::greater<>()) - xs.begin());
  InsertPoint(index);
  m_xValues->m_values[size_t(index)] = x;
  m_yValues->m_values[size_t(index)] = y;
  m_labels[size_t(index)] = label;
  m_colors[size_t(index)] = color;
  Repaint();
  return index;
}

// Continues one past the last stored X, starting at 0: after X values 0 and 3 the next point gets
// 4. In an ascending list the last X is the largest, so the point lands at the end.
int TChartSeries::Add(double y, const QString& label, TColor color) {
  const int count = Count();
  const double x = count == 0 ? 0.0 : m_xValues->m_values.back() + 1;
  return AddXY(x, y, label, color);
}

// Each parallel list must lose the same index, or later points would pair with the wrong label,
// colour or value.
void TChartSeries::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  for (const auto& list : m_lists) list->m_values.erase(list->m_values.begin() + index);
  for (const auto& list : m_objectLists) list->m_objects.erase(list->m_objects.begin() + index);
  m_labels.erase(m_labels.begin() + index);
  m_colors.erase(m_colors.begin() + index);
  Repaint();
}

// Empties the lists but keeps them registered, so the series can be filled again at once.
void TChartSeries::Clear() {
  for (const auto& list : m_lists) list->m_values.clear();
  for (const auto& list : m_objectLists) list->m_objects.clear();
  m_labels.clear();
  m_colors.clear();
  Repaint();
}

void TChartSeries::SortByX() { SortBy(*m_xValues, loAscending); }

// Sorts a permutation of indexes and then applies it to all parallel lists, so points stay whole.
// With key {30, 10, 20} ascending the permutation is {1, 2, 0}, and labels a, b, c become b, c, a.
// Points with equal keys keep their order. A key of another length is ignored. The order setting
// of the X list doesn't change, and AddXY and the visible range search go on trusting it.
void TChartSeries::SortBy(const TChartValueList& key, TChartListOrder sortOrder) {
  if (sortOrder == loNone || key.m_values.size() != size_t(Count())) return;
  std::vector<int> order(static_cast<size_t>(Count()));
  std::iota(order.begin(), order.end(), 0);
  const auto& xs = key.m_values;
  if (sortOrder == loAscending)
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return xs[size_t(a)] < xs[size_t(b)]; });
  else
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return xs[size_t(a)] > xs[size_t(b)]; });
  auto reorder = [&](auto& values) {
    // Works from a copy, since writing in place would overwrite entries still to be read. The key
    // may itself be one of these lists, which is why the permutation is complete before any list
    // changes.
    auto copy = values;
    for (size_t i = 0; i < order.size(); ++i) values[i] = copy[size_t(order[i])];
  };
  for (const auto& list : m_lists) reorder(list->m_values);
  for (const auto& list : m_objectLists) reorder(list->m_objects);
  reorder(m_labels);
  reorder(m_colors);
  Repaint();
}

QString TChartSeries::XLabel(int index) const {
  return index >= 0 && index < Count() ? m_labels[size_t(index)] : QString();
}

// clTeeColor marks a point without its own colour. It is resolved on reading, so a later change of
// the series colour reaches those points too.
TColor TChartSeries::ValueColor(int index) const {
  if (index < 0 || index >= Count() || m_colors[size_t(index)] == clTeeColor) return m_color;
  return m_colors[size_t(index)];
}

// Stores the colour without requesting a repaint, unlike SetSeriesColor.
void TChartSeries::SetValueColor(int index, TColor color) {
  if (index >= 0 && index < Count()) m_colors[size_t(index)] = color;
}

double TChartSeries::MaxXValue() const { return m_xValues->MaxValue(); }
double TChartSeries::MinXValue() const { return m_xValues->MinValue(); }
double TChartSeries::MaxYValue() const { return m_yValues->MaxValue(); }
double TChartSeries::MinYValue() const { return m_yValues->MinValue(); }

void TChartSeries::CalcHorizMargins(int& left, int& right) { left = right = 0; }

int TChartSeries::CalcXPosValue(double value) const {
  TChartAxis* axis = GetHorizAxis();
  return axis ? axis->CalcPosValue(value) : 0;
}

int TChartSeries::CalcYPosValue(double value) const {
  TChartAxis* axis = GetVertAxis();
  return axis ? axis->CalcPosValue(value) : 0;
}

int TChartSeries::CalcXPos(int index) const { return CalcXPosValue(m_xValues->Value(index)); }
int TChartSeries::CalcYPos(int index) const { return CalcYPosValue(m_yValues->Value(index)); }

// Gives an inclusive index range for drawing and hit tests. An empty series yields 0 and -1, so
// loops over it don't run. Without an axis, or with X not ascending, all points count as visible,
// as the binary search needs sorted values.
void TChartSeries::CalcFirstLastVisibleIndex(int& first, int& last) const {
  first = 0;
  last = Count() - 1;
  TChartAxis* axis = GetHorizAxis();
  if (!axis || m_xValues->Order() != loAscending || Count() == 0) return;
  const auto& xs = m_xValues->m_values;
  // One point beyond each side, so that lines reach the edges.
  first = std::max(0, int(std::lower_bound(xs.begin(), xs.end(), axis->Minimum()) - xs.begin()) - 1);
  // With X values 0 to 5 and an axis from 2 to 3, first becomes 2 - 1 = 1 and last becomes 4. The
  // clamps keep the range valid when the axis lies beyond the data: from 10 to 20 both ends are 5.
  last = std::min(Count() - 1, int(std::upper_bound(xs.begin(), xs.end(), axis->Maximum()) - xs.begin()));
}

void TChartSeries::DrawAllValues(QPainter& painter) {
  int first = 0, last = -1;
  CalcFirstLastVisibleIndex(first, last);
  for (int i = first; i <= last; ++i) DrawValue(painter, i);
  // Marks come after all the values, so that no later value covers them.
  if (m_marks.Visible) DrawMarks(painter, first, last);
}

// A point's label serves as its mark; without one, the Y value is shown.
void TChartSeries::DrawMarks(QPainter& painter, int first, int last) {
  painter.setFont(m_marks.Font);
  for (int i = first; i <= last; ++i) {
    const QString text = m_labels[size_t(i)].isEmpty() ? QString::number(m_yValues->Value(i)) : m_labels[size_t(i)];
    DrawMark(painter, i, text, QPoint(CalcXPos(i), CalcYPos(i)));
  }
}

void TChartSeries::DrawMark(QPainter& painter, int index, const QString& text, QPoint position) {
  const QFontMetrics metrics(painter.font());
  // Centres the box over the point with 2 pixels of padding at each side and an 8 pixel gap below.
  // For a point at (50, 100), text 30 wide and a font height of 16, the box starts at (33, 76) and
  // is 34 wide.
  const QRect box(position.x() - metrics.horizontalAdvance(text) / 2 - 2, position.y() - metrics.height() - 8,
                  metrics.horizontalAdvance(text) + 4, metrics.height());
  painter.setPen(Qt::black);
  painter.setBrush(QColor(255, 255, 225));
  painter.drawRect(box);
  painter.drawText(box, Qt::AlignCenter, text);
}

// Does nothing without a chart, so a series can be filled before it is attached.
void TChartSeries::Repaint() {
  if (m_chart) m_chart->update();
}

// ---- TCustomSeries

TCustomSeries::TCustomSeries(TComponent* owner) : TChartSeries(owner) {}

// Paints line, pointers and marks in that order, each on top of the one before. The line needs at
// least two points; a single one shows up only as a pointer or mark.
void TCustomSeries::DrawAllValues(QPainter& painter) {
  int first = 0, last = -1;
  CalcFirstLastVisibleIndex(first, last);
  if (last < first) return;
  if (m_lineVisible && last > first) {
    // One polyline for the whole range; the points that fall into one pixel
    // column become its first, lowest, highest and last point, which draws
    // the same picture.
    QPolygon line;
    // The cap limits just the memory reserved up front; the polygon still grows beyond it if
    // needed.
    line.reserve(std::min(last - first + 1, 8192));
    const int z = ParentChart() ? ZOrder() * ParentChart()->SeriesDepth() : 0;
    int column = 0, low = 0, high = 0, lastY = 0;
    // Closes a pixel column. Its first point is in the line already, so Y values 50, 20, 80, 60 in
    // one column append 20, 80 and 60. Ending on the last Y makes the segment to the next column
    // start at the right height. A column with one point appends nothing, because repeats of the
    // line's end are skipped.
    auto flush = [&] {
      for (int y : {low, high, lastY})
        if (line.back() != QPoint(column, y)) line.append(QPoint(column, y));
    };
    for (int i = first; i <= last; ++i) {
      const QPoint p = ParentChart() ? ParentChart()->Calculate3DPosition(CalcXPos(i), CalcYPos(i), z)
                                     : QPoint(CalcXPos(i), CalcYPos(i));
      // The empty check has to come first: column starts at 0, which is also a real pixel column.
      if (!line.isEmpty() && p.x() == column) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
        lastY = p.y();
        continue;
      }
      if (!line.isEmpty()) flush();
      line.append(p);
      column = p.x();
      low = high = lastY = p.y();
    }
    // The loop closes a column only when the next begins, so the last one is closed here. The line
    // can't be empty, since at least two points were visited.
    flush();
    painter.setPen(QPen(ColorToQColor(SeriesColor()), m_lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
  }
  if (m_pointer.Visible)
    for (int i = first; i <= last; ++i) DrawValue(painter, i);
  if (Marks().Visible) DrawMarks(painter, first, last);
}

// Uses the same projection as the line, so pointers sit on its vertices.
void TCustomSeries::DrawValue(QPainter& painter, int index) {
  const int z = ParentChart() ? ZOrder() * ParentChart()->SeriesDepth() : 0;
  const QPoint p = ParentChart() ? ParentChart()->Calculate3DPosition(CalcXPos(index), CalcYPos(index), z)
                                 : QPoint(CalcXPos(index), CalcYPos(index));
  DrawPointer(painter, p.x(), p.y(), ValueColor(index), index);
}

void TCustomSeries::DrawPointer(QPainter& painter, int x, int y, TColor color, int index) {
  // A pointer brush of clTeeColor stands for the point's own colour; any other value overrides it
  // for all points.
  const TColor brush = m_pointer.BrushColor == clTeeColor ? color : m_pointer.BrushColor;
  const int depth = ParentChart() && ParentChart()->View3D() ? ParentChart()->SeriesDepth() / 2 : 0;
  m_pointer.Draw(painter, x, y, ColorToQColor(brush), m_pointer.Style, depth);
}

// Finds the nearest point within tolerance, not a hit on the line between points. Distance is the
// larger of the X and Y offsets, and the tolerance is at least 3 pixels, so tiny pointers can
// still be hit. On equal distance the lower index wins, as the comparison is strict.
int TCustomSeries::Clicked(int x, int y) const {
  int first = 0, last = -1;
  CalcFirstLastVisibleIndex(first, last);
  const int tolerance = std::max({3, m_pointer.HorizSize, m_pointer.VertSize});
  const int z = ParentChart() ? ZOrder() * ParentChart()->SeriesDepth() : 0;
  int best = -1;
  int bestDistance = 0;
  for (int i = first; i <= last; ++i) {
    const QPoint p = ParentChart() ? ParentChart()->Calculate3DPosition(CalcXPos(i), CalcYPos(i), z)
                                   : QPoint(CalcXPos(i), CalcYPos(i));
    const int distance = std::max(std::abs(p.x() - x), std::abs(p.y() - y));
    if (distance <= tolerance && (best < 0 || distance < bestDistance)) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Tests the pointer's bounding box, edges included, whatever its style.
bool TCustomSeries::ClickedPointer(int, int x0, int y0, int x, int y) const {
  return std::abs(x - x0) <= m_pointer.HorizSize && std::abs(y - y0) <= m_pointer.VertSize;
}

// Returns the lowest index whose pointer contains the position, not the nearest one, and finds
// nothing while pointers are hidden. The test for a single point goes through ClickedPointer,
// which gets the projected centre.
int TCustomSeries::ClickedFirstPointer(int x, int y) const {
  if (!m_pointer.Visible) return -1;
  int first = 0, last = -1;
  CalcFirstLastVisibleIndex(first, last);
  for (int i = first; i <= last; ++i) {
    const QPoint p = Project(CalcXPos(i), CalcYPos(i));
    if (ClickedPointer(i, p.x(), p.y(), x, y)) return i;
  }
  return -1;
}

void TCustomSeries::CalcHorizMargins(int& left, int& right) {
  // Leaves room for half a pointer plus one pixel, so that the outermost ones aren't cut off: a
  // HorizSize of 4 gives 5.
  left = right = m_pointer.Visible && m_pointer.InflateMargins ? m_pointer.HorizSize + 1 : 0;
}

// ---- TPointSeries

TPointSeries::TPointSeries(TComponent* owner) : TCustomSeries(owner) {
  // Drawing stays that of TCustomSeries, with the line switched off and the pointers on.
  SetLineVisible(false);
  Pointer().Visible = true;
}

// ---- TBarSeries

TBarSeries::TBarSeries(TComponent* owner) : TChartSeries(owner) {}

// Number of bars sharing one place. typeid counts active series of exactly the same class, so a
// derived bar class forms a group of its own. The minimum of 1 covers an inactive series that
// finds no peers and keeps the division in BarWidth valid.
int TBarSeries::SideSeriesCount() const {
  if (m_multiBar != mbSide || !ParentChart()) return 1;
  int count = 0;
  for (int i = 0; i < ParentChart()->SeriesCount(); ++i) {
    TChartSeries* other = ParentChart()->Series(i);
    if (other->Active() && typeid(*other) == typeid(*this)) ++count;
  }
  return std::max(count, 1);
}

// Counts the active peers ahead of this series. Of three bar series with the second inactive, the
// third gets index 1 in a group of 2. The class test must match the one in SideSeriesCount, or
// bars would overlap or leave gaps.
int TBarSeries::SideIndex() const {
  if (m_multiBar != mbSide || !ParentChart()) return 0;
  int index = 0;
  for (int i = 0; i < ParentChart()->SeriesCount(); ++i) {
    TChartSeries* other = ParentChart()->Series(i);
    if (other == this) return index;
    if (other->Active() && typeid(*other) == typeid(*this)) ++index;
  }
  return 0;
}

// A custom width wins; otherwise the axis is divided among the points. With 400 pixels, 4 points
// and side margins, each of 5 places is 80 wide; 70 percent leaves 56, and two series side by side
// get 28 each. The division rounds down, so at least 1 pixel is enforced to keep crowded bars
// visible.
int TBarSeries::BarWidth() const {
  if (m_customBarWidth > 0) return m_customBarWidth;
  TChartAxis* axis = GetHorizAxis();
  if (!axis || Count() == 0) return 0;
  const int places = Count() + (m_sideMargins ? 1 : 0);
  return std::max(1, axis->IAxisSize() / places * m_barWidthPercent / 100 / SideSeriesCount());
}

// Gives the left edge of the bar, not its centre. With a width of 28, two series and the value at
// pixel 100, the first bar starts at 72 and the second at 100, so the group is centred on the
// value.
int TBarSeries::CalcXPos(int index) const {
  const int width = BarWidth();
  return CalcXPosValue(XValues().Value(index)) - width * SideSeriesCount() / 2 + width * SideIndex();
}

int TBarSeries::OriginPos() const { return CalcYPosValue(0); }

// Value at which a stacked bar starts: the sum of the Y values that earlier active stacked series
// on the same vertical axis have at the same X. With 3 and 4 below it, the third series starts at
// 7. X must match exactly. With sumAll the series itself and later ones are added as well, giving
// the whole stack. Each call scans all points of the series involved, which adds up on large data.
double TBarSeries::PointOrigin(int index, bool sumAll) const {
  if (m_multiBar != mbStacked || !ParentChart()) return 0;
  const double x = XValues().Value(index);
  double origin = 0;
  for (int i = 0; i < ParentChart()->SeriesCount(); ++i) {
    auto* other = dynamic_cast<TBarSeries*>(ParentChart()->Series(i));
    // Stands before the activity test, so that an inactive series also stops at its own place in
    // the stack.
    if (other == this && !sumAll) break;
    if (!other || !other->Active() || other->m_multiBar != mbStacked || other->GetVertAxis() != GetVertAxis()) continue;
    for (int j = 0; j < other->Count(); ++j)
      if (other->XValues().Value(j) == x) origin += other->YValues().Value(j);
  }
  return origin;
}

// Zero always belongs to the range, because bars grow from it. A stacked series must also reach
// the top of its own segment: an origin of 7 and a value of 5 need 12.
double TBarSeries::MaxYValue() const {
  double result = std::max(0.0, TChartSeries::MaxYValue());
  if (m_multiBar == mbStacked)
    for (int i = 0; i < Count(); ++i) result = std::max(result, PointOrigin(i, false) + YValues().Value(i));
  return result;
}
double TBarSeries::MinYValue() const {
  double result = std::min(0.0, TChartSeries::MinYValue());
  if (m_multiBar == mbStacked)
    for (int i = 0; i < Count(); ++i) result = std::min(result, PointOrigin(i, false) + YValues().Value(i));
  return result;
}

// Orders the two ends, so that negative bars work as well: base 200 with end 150 gives top 150 and
// height 50, while end 230 gives top 200 and height 30.
QRect TBarSeries::BarRect(int index) const {
  const double origin = PointOrigin(index, false);
  const int base = m_multiBar == mbStacked ? CalcYPosValue(origin) : OriginPos();
  const int end = m_multiBar == mbStacked ? CalcYPosValue(origin + YValues().Value(index)) : CalcYPos(index);
  const int top = std::min(end, base);
  const int bottom = std::max(end, base);
  return {CalcXPos(index), top, BarWidth(), bottom - top};
}

void TBarSeries::DrawValue(QPainter& painter, int index) {
  const QRect r = BarRect(index);
  const QColor color = ColorToQColor(ValueColor(index));
  painter.setPen(QPen(Qt::black, 1));
  const int depth = ParentChart() && ParentChart()->View3D() ? ParentChart()->SeriesDepth() : 0;
  if (depth > 0) {
    const QPoint tl = Project(r.left(), r.top());
    // QRect::right() is the last pixel inside, one less than left plus width, so 1 is added to get
    // the true corner: left 10 and width 20 have right() 29 and a corner at 30.
    const QPoint br = Project(r.right() + 1, r.bottom() + 1);
    // The projection of the origin at this depth serves as an offset from each front corner to its
    // back corner. That holds as long as depth shifts all points by the same amount.
    const QPoint back = ParentChart()->Calculate3DPosition(0, 0, depth);
    painter.setBrush(color.darker(120));
    painter.drawPolygon(QPolygon({tl, tl + back, QPoint(br.x(), tl.y()) + back, QPoint(br.x(), tl.y())}));
    painter.setBrush(color.darker(140));
    painter.drawPolygon(
        QPolygon({QPoint(br.x(), tl.y()), QPoint(br.x(), tl.y()) + back, br + back, br}));
    painter.setBrush(color);
    // A QRect built from two corners includes both, so one pixel is taken off again. The front is
    // painted after the top and side faces and covers their shared edges.
    painter.drawRect(QRect(tl, br - QPoint(1, 1)));
    return;
  }
  painter.setBrush(color);
  painter.drawRect(r);
}

int TBarSeries::Clicked(int x, int y) const {
  int first = 0, last = -1;
  CalcFirstLastVisibleIndex(first, last);
  // Runs backwards, so that where bars overlap the one drawn last, and thus on top, is found.
  for (int i = last; i >= first; --i) {
    const QRect r = BarRect(i);
    const QPoint p = Project(r.left(), r.top());
    // The extra pixel covers the outline, as drawRect with a 1 pixel pen reaches one pixel past
    // the rectangle at the right and bottom.
    if (QRect(p, r.size() + QSize(1, 1)).contains(x, y)) return i;
  }
  return -1;
}

void TBarSeries::CalcHorizMargins(int& left, int& right) {
  // Half of the whole group plus one pixel: two bars of 28 need 29 at each side.
  left = right = BarWidth() * SideSeriesCount() / 2 + 1;
}

// ---- THorizBarSeries

THorizBarSeries::THorizBarSeries(TComponent* owner) : TChartSeries(owner) { Marks().Visible = true; }

// Unlike in TBarSeries, derived classes count as peers here, because dynamic_cast accepts them.
// SideIndex has to use the same test.
int THorizBarSeries::SideSeriesCount() const {
  if (!ParentChart()) return 1;
  int count = 0;
  for (int i = 0; i < ParentChart()->SeriesCount(); ++i) {
    TChartSeries* other = ParentChart()->Series(i);
    if (other->Active() && dynamic_cast<THorizBarSeries*>(other)) ++count;
  }
  return std::max(count, 1);
}

int THorizBarSeries::SideIndex() const {
  if (!ParentChart()) return 0;
  int index = 0;
  for (int i = 0; i < ParentChart()->SeriesCount(); ++i) {
    TChartSeries* other = ParentChart()->Series(i);
    if (other == this) return index;
    if (other->Active() && dynamic_cast<THorizBarSeries*>(other)) ++index;
  }
  return 0;
}

int THorizBarSeries::BarHeight() const {
  TChartAxis* axis = GetVertAxis();
  if (!axis || Count() == 0) return 0;
  // The span already includes half a band at each end, so positions 0 to 3 run from -0.5 to 3.5
  // and give 4 places. Gaps count too: positions 0 and 9 make 10 places for two bars. Rounding
  // absorbs floating point error.
  const int places = std::max(1, int(std::lround(MaxYValue() - MinYValue())));
  return std::max(1, axis->IAxisSize() / places * m_barWidthPercent / 100 / SideSeriesCount());
}

// Axes are swapped: the horizontal one covers the Y values, with zero included for the bars' base,
// and the vertical one covers the X positions. The calls name TChartSeries explicitly, since the
// plain names would reach this class's own swapped versions.
double THorizBarSeries::MaxXValue() const { return std::max(0.0, TChartSeries::MaxYValue()); }
double THorizBarSeries::MinXValue() const { return std::min(0.0, TChartSeries::MinYValue()); }
// Half a band above the first index and below the last.
double THorizBarSeries::MaxYValue() const { return TChartSeries::MaxXValue() + 0.5; }
double THorizBarSeries::MinYValue() const { return TChartSeries::MinXValue() - 0.5; }

// Bars of several series share a band, centred on the position. Taking the smaller end and the
// absolute difference lets negative values grow to the left: base 100 with end 60 gives left 60
// and width 40.
QRect THorizBarSeries::BarRect(int index) const {
  const int height = BarHeight();
  const int top = CalcYPosValue(XValues().Value(index)) - height * SideSeriesCount() / 2 + height * SideIndex();
  const int base = CalcXPosValue(0);
  const int end = CalcXPosValue(YValues().Value(index));
  return {std::min(base, end), top, std::abs(end - base), height};
}

void THorizBarSeries::DrawAllValues(QPainter& painter) {
  // Goes through all points, because the visible range search compares X values with the
  // horizontal axis, while here they lie on the vertical one. Marks get a second loop, so that no
  // bar covers them.
  for (int i = 0; i < Count(); ++i) DrawValue(painter, i);
  if (!Marks().Visible) return;
  painter.setFont(Marks().Font);
  for (int i = 0; i < Count(); ++i) {
    const QRect r = BarRect(i);
    const QString text = XLabel(i).isEmpty() ? QString::number(YValues().Value(i)) : XLabel(i);
    const QFontMetrics metrics(painter.font());
    const int y = r.center().y();
    // The connecting line leaves the far end of the bar, to the left for negative values. With an
    // arrow length of 20, right() at 159 puts the box's left edge at 179; for a negative bar with
    // left() at 60 the box lies left of 40.
    const int x = (YValues().Value(i) < 0 ? r.left() : r.right()) + (YValues().Value(i) < 0 ? -1 : 1) * MarksArrowLength;
    painter.setPen(Qt::black);
    painter.drawLine(YValues().Value(i) < 0 ? r.left() : r.right(), y, x, y);
    const int width = metrics.horizontalAdvance(text) + 4;
    const QRect box(YValues().Value(i) < 0 ? x - width : x, y - metrics.height() / 2, width, metrics.height());
    painter.setBrush(QColor(255, 255, 225));
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter, text);
  }
}

void THorizBarSeries::DrawValue(QPainter& painter, int index) {
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(ColorToQColor(ValueColor(index)));
  painter.drawRect(BarRect(index));
}

int THorizBarSeries::Clicked(int x, int y) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (BarRect(i).adjusted(0, 0, 1, 1).contains(x, y)) return i;
  return -1;
}

// ---- TBubbleSeries

TBubbleSeries::TBubbleSeries(TComponent* owner)
    : TPointSeries(owner), m_radius(new TChartValueList(this, QStringLiteral("Radius"))) {
  // The list constructor registers the radii with the base series, so they follow points through
  // adding, deleting and sorting.
  Pointer().Style = psCircle;
}

// The point must exist before its radius can be stored, and sorted insertion decides the slot,
// hence the use of the returned index.
int TBubbleSeries::AddBubble(double x, double y, double radius, const QString& label, TColor color) {
  const int index = AddXY(x, y, label, color);
  m_radius->SetValue(index, radius);
  return index;
}

// Writes the pixel size into the shared pointer just before the base class draws with it, so
// afterwards the pointer holds the size of the last bubble drawn. A negative radius counts as 0.
// When squared, the vertical scale serves both directions and circles stay round even if the axes
// differ.
void TBubbleSeries::DrawValue(QPainter& painter, int index) {
  TChartAxis* vert = GetVertAxis();
  TChartAxis* horiz = GetHorizAxis();
  if (!vert || !horiz) return;
  const double r = std::max(m_radius->Value(index), 0.0);
  Pointer().VertSize = int(vert->CalcSizeValue(r) * RadiusRatio());
  Pointer().HorizSize = m_squared ? Pointer().VertSize : int(horiz->CalcSizeValue(r) * RadiusRatio());
  TCustomSeries::DrawValue(painter, index);
}

// Works out the size from the radius again, because the shared pointer may hold that of another
// bubble. Circles use the ellipse equation: with half sizes 20 and 10, an offset of (12, 6) gives
// 0.36 + 0.36 and hits, while (16, 8) gives 1.28 and misses. Other styles test the bounding box.
bool TBubbleSeries::ClickedPointer(int index, int x0, int y0, int x, int y) const {
  TChartAxis* vert = GetVertAxis();
  TChartAxis* horiz = GetHorizAxis();
  if (!vert || !horiz) return false;
  const double r = std::max(m_radius->Value(index), 0.0);
  const double h = vert->CalcSizeValue(r) * RadiusRatio();
  const double a = m_squared ? h : horiz->CalcSizeValue(r) * RadiusRatio();
  // A bubble of zero size can't be hit, and returning here avoids the division by zero below.
  if (h == 0 || a == 0) return false;
  const double dx = x - x0, dy = y - y0;
  if (Pointer().Style == psCircle) return dx * dx / (a * a) + dy * dy / (h * h) <= 1;
  return std::abs(dx) < a && std::abs(dy) < h;
}

int TBubbleSeries::Clicked(int x, int y) const {
  int first = 0, last = -1;
  CalcFirstLastVisibleIndex(first, last);
  // Later bubbles are drawn over earlier ones, so the search starts from the end.
  for (int i = last; i >= first; --i) {
    const QPoint p = Project(CalcXPos(i), CalcYPos(i));
    if (ClickedPointer(i, p.x(), p.y(), x, y)) return i;
  }
  return -1;
}

// ---- TPieSeries

TPieSeries::TPieSeries(TComponent* owner) : TChartSeries(owner) {}

// Negative values take a slice of their absolute size. Slices below the limit are merged into one
// at the end: for 50, 30, 15 and 5 with a limit of 10 percent, the 5 is merged. A value exactly on
// the limit stays separate. After merging, a position in the result no longer equals the point
// index, which is why each slice carries its own.
std::vector<TPieSlice> TPieSeries::Slices() const {
  double total = 0;
  for (int i = 0; i < Count(); ++i) total += std::abs(YValues().Value(i));
  std::vector<TPieSlice> slices;
  // Index -1 marks the merged slice, which stands for no single point.
  TPieSlice other{-1, 0, m_otherSlice.Text, m_otherSlice.Color};
  bool gathered = false;
  for (int i = 0; i < Count(); ++i) {
    const double v = std::abs(YValues().Value(i));
    const bool small = (m_otherSlice.Style == poBelowPercent && total > 0 && v * 100 / total < m_otherSlice.Value) ||
                       (m_otherSlice.Style == poBelowValue && v < m_otherSlice.Value);
    if (small) {
      other.Value += v;
      gathered = true;
    } else {
      slices.push_back({i, v, XLabel(i), ValueColor(i)});
    }
  }
  if (gathered) slices.push_back(other);
  return slices;
}

QRect TPieSeries::PieRect() const {
  if (!ParentChart()) return {};
  const QRect r = ParentChart()->ChartRect();
  if (!m_circled) return r.adjusted(4, 4, -4, -4);
  // Largest square that leaves about 4 pixels on each side: a 300 by 200 chart area gives 192.
  // Very small areas give 0 instead of a negative side.
  const int side = std::max(0, std::min(r.width(), r.height()) - 8);
  return {r.center().x() - side / 2, r.center().y() - side / 2, side, side};
}

// The index is a position in Slices(), not a point index. Angles are in Qt's sixteenths of a
// degree: for values 1, 1 and 2 the second slice has a quarter before it, so start is 1440 - 1440
// = 0 and span is -1440, running from three to six o'clock.
void TPieSeries::SliceAngles(int index, int& start, int& span) const {
  const std::vector<TPieSlice> slices = Slices();
  double total = 0, before = 0;
  for (size_t i = 0; i < slices.size(); ++i) {
    if (int(i) < index) before += slices[i].Value;
    total += slices[i].Value;
  }
  // With no total there is nothing to divide by; a zero span tells DrawPie to draw nothing.
  if (total <= 0 || index < 0 || index >= int(slices.size())) {
    start = span = 0;
    return;
  }
  // Clockwise from twelve o'clock: Qt's angles run counter-clockwise from three.
  start = int(std::lround(90 * 16 - before / total * 360 * 16));
  span = -int(std::lround(slices[size_t(index)].Value / total * 360 * 16));
}

void TPieSeries::DrawAllValues(QPainter& painter) {
  const std::vector<TPieSlice> slices = Slices();
  for (size_t i = 0; i < slices.size(); ++i) {
    painter.setPen(m_piePen.Visible ? QPen(ColorToQColor(m_piePen.Color), m_piePen.Width) : QPen(Qt::NoPen));
    painter.setBrush(ColorToQColor(slices[i].Color));
    // Passes the slice position. DrawPie has SliceAngles build the slices again, and the two agree
    // because the data doesn't change in between.
    DrawPie(painter, int(i));
  }
}

void TPieSeries::DrawPie(QPainter& painter, int index) {
  int start = 0, span = 0;
  SliceAngles(index, start, span);
  if (span != 0) painter.drawPie(PieRect(), start, span);
}

// Returns a point index. -1 stands for a miss and also for the merged slice.
int TPieSeries::Clicked(int x, int y) const {
  const QRect r = PieRect();
  if (r.isEmpty()) return -1;
  const QPointF c = QRectF(r).center();
  // Unit circle coordinates, so that an ellipse hits as a circle does.
  const double dx = (x - c.x()) / (r.width() / 2.0), dy = (c.y() - y) / (r.height() / 2.0);
  if (dx * dx + dy * dy > 1) return -1;
  // Degrees clockwise from twelve o'clock.
  double angle = std::atan2(dx, dy) * 180 / M_PI;
  // atan2 yields negative angles for the left half: nine o'clock comes out as -90 and becomes 270.
  if (angle < 0) angle += 360;
  const std::vector<TPieSlice> slices = Slices();
  double total = 0;
  for (const TPieSlice& slice : slices) total += slice.Value;
  // A positive total also guarantees at least one slice, which back() at the end depends on.
  if (total <= 0) return -1;
  double end = 0;
  for (const TPieSlice& slice : slices) {
    end += slice.Value / total * 360;
    if (angle < end) return slice.Index;
  }
  // Rounding can leave the final sum just under 360, so an angle beyond it belongs to the last
  // slice.
  return slices.back().Index;
}

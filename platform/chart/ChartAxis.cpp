/*
 * Works out an axis' limits from its series, maps values to pixels and back, chooses label
 * positions, draws the axis and tells whether a pixel hits it. AdjustMaxMin settles the limits
 * first; InternalCalcPositions then takes the pixel ends from the chart's plotting rectangle, and
 * the conversions, labels and drawing read both. SizeOutside needs the limits but not the
 * rectangle, so it can be asked between the two steps. The setters of limits and flags store their
 * values and ask for a repaint, without recomputing any pixels.
 */
#include "platform/chart/ChartAxis.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

#include "platform/chart/Chart.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Steps of a date axis in days, from a minute to a century.
constexpr double kDateSteps[] = {1.0 / 1440, 5.0 / 1440, 15.0 / 1440, 1.0 / 24, 6.0 / 24, 0.5, 1, 2, 7, 14,
                                 30, 91, 182, 365, 730, 1825, 3650, 36500};
// Bounds both loops of LabelPositions: a handler that never stops, and a step that is tiny against
// the range.
constexpr int kMaxLabels = 2000;

// Rounds a step up to 1, 2, 5 or 10 times a power of ten: 37 has magnitude 10, so 10 and 20 are
// too small and 50 is returned; 0.3 gives 0.5.
double NiceStep(double rough) {
  if (rough <= 0) return 1;
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * magnitude >= rough) return factor * magnitude;
  return 10 * magnitude;
}

// The smallest step a number format tells apart: 10^-d for d decimal places
// in its first section; 0 when the format does not say (empty, exponent).
double FormatResolution(const QString& format) {
  // "#,##0.###" has three places and gives 0.001; "0" has no point and gives 1, which keeps the
  // labels on whole numbers.
  const QString section = format.section(QLatin1Char(';'), 0, 0);
  if (section.isEmpty() || section.contains(QLatin1Char('E'), Qt::CaseInsensitive)) return 0;
  const qsizetype point = section.indexOf(QLatin1Char('.'));
  int decimals = 0;
  if (point >= 0)
    for (qsizetype i = point + 1; i < section.size() && (section[i] == u'0' || section[i] == u'#'); ++i) ++decimals;
  return std::pow(10.0, -decimals);
}

}  // namespace

TChartAxis::TChartAxis(TCustomChart* chart, TChartAxisKind kind) : m_chart(chart), m_kind(kind) {
  m_title.Font.setBold(true);
}

// Only schedules a repaint, so several changes in a row cost little; an axis without a chart is
// allowed here.
void TChartAxis::Changed() {
  if (m_chart) m_chart->update();
}

void TChartAxis::SetVisible(bool visible) {
  m_visible = visible;
  Changed();
}

// Switching on sets both single flags too. Switching off leaves them, so the limits go on
// following the data until those flags are cleared as well, as SetMinMax does.
void TChartAxis::SetAutomatic(bool automatic) {
  m_automatic = automatic;
  if (automatic) m_automaticMinimum = m_automaticMaximum = true;
  Changed();
}

void TChartAxis::SetAutomaticMinimum(bool value) {
  m_automaticMinimum = value;
  Changed();
}

void TChartAxis::SetAutomaticMaximum(bool value) {
  m_automaticMaximum = value;
  Changed();
}

void TChartAxis::SetMinimum(double value) {
  m_minimum = value;
  m_automaticMinimum = false;
  Changed();
}

void TChartAxis::SetMaximum(double value) {
  m_maximum = value;
  m_automaticMaximum = false;
  Changed();
}

// Clears all three flags together, so AdjustMaxMin returns early and the limits stay: (10, 2) is
// kept as 2 to 10.
void TChartAxis::SetMinMax(double minimum, double maximum) {
  if (minimum > maximum) std::swap(minimum, maximum);
  m_automatic = m_automaticMinimum = m_automaticMaximum = false;
  m_minimum = minimum;
  m_maximum = maximum;
  Changed();
}

// The values are stored as given, without a swap. A limit that is still automatic is overwritten
// by the next AdjustMaxMin.
void TChartAxis::SetMinMaxValues(double minimum, double maximum) {
  m_minimum = minimum;
  m_maximum = maximum;
  Changed();
}

// The order here must follow the field order of TChartAxisScale.
TChartAxisScale TChartAxis::Scale() const {
  return {m_automatic, m_automaticMinimum, m_automaticMaximum, m_minimum, m_maximum};
}

// Writes the fields directly: going through SetMinimum or SetMaximum would clear the automatic
// flags being put back.
void TChartAxis::SetScale(const TChartAxisScale& scale) {
  m_automatic = scale.Automatic;
  m_automaticMinimum = scale.AutomaticMinimum;
  m_automaticMaximum = scale.AutomaticMaximum;
  m_minimum = scale.Minimum;
  m_maximum = scale.Maximum;
  Changed();
}

// An active series counts here even when it has no points, unlike in CalcMinMax.
bool TChartAxis::HasActiveSeries() const {
  if (!m_chart) return false;
  for (int i = 0; i < m_chart->SeriesCount(); ++i) {
    TChartSeries* series = m_chart->Series(i);
    if (series->Active() && series->UsesAxis(this)) return true;
  }
  return false;
}

void TChartAxis::CalcMinMax(double& minimum, double& maximum) const {
  // Tells the first extent from the zeros set below: without it, data from 5 to 9 would give 0 to
  // 9.
  bool found = false;
  minimum = maximum = 0;
  if (!m_chart) return;
  for (int i = 0; i < m_chart->SeriesCount(); ++i) {
    TChartSeries* series = m_chart->Series(i);
    if (!series->Active() || !series->UsesAxis(this) || series->Count() == 0) continue;
    // The depth axis is not horizontal but takes its extent from the X values as well.
    const bool x = IsHorizontal() || m_kind == akDepth;
    const double low = x ? series->MinXValue() : series->MinYValue();
    const double high = x ? series->MaxXValue() : series->MaxYValue();
    if (!found) {
      minimum = low;
      maximum = high;
      found = true;
    } else {
      minimum = std::min(minimum, low);
      maximum = std::max(maximum, high);
    }
  }
}

void TChartAxis::AdjustMaxMin() {
  const bool autoMin = m_automatic || m_automaticMinimum;
  const bool autoMax = m_automatic || m_automaticMaximum;
  if (!autoMin && !autoMax) return;
  double low = 0, high = 0;
  CalcMinMax(low, high);
  // A single value 7 gives 6 to 8, and no data at all gives -1 to 1. With one limit fixed by hand
  // nothing is widened, so the range may be zero or even reversed; the conversions and Draw handle
  // that.
  if (low == high && autoMin && autoMax) {
    // A single value: shown in the middle of a unit range.
    low -= 1;
    high += 1;
  }
  if (autoMin) m_minimum = low;
  if (autoMax) m_maximum = high;
}

void TChartAxis::SetStartPosition(double percent) { m_startPosition = percent; }

void TChartAxis::SetEndPosition(double percent) { m_endPosition = percent; }

void TChartAxis::InternalCalcPositions() {
  if (!m_chart) return;
  const QRect r = m_chart->ChartRect();
  const bool horizontal = IsHorizontal();
  // Horizontal axes are inset by the side margins. With left 50, width 400 and margins of 10, the
  // origin is 60 and the size 380, so 0 and 100 per cent fall on pixels 60 and 440. On a vertical
  // axis the percentages count from the top, so the start lies above the end.
  const int origin = horizontal ? r.left() + m_chart->SideMarginLeft() : r.top();
  const int size = horizontal ? r.width() - m_chart->SideMarginLeft() - m_chart->SideMarginRight() : r.height();
  m_startPos = origin + int(std::lround(size * m_startPosition / 100.0));
  m_endPos = origin + int(std::lround(size * m_endPosition / 100.0));
  switch (m_kind) {
    case akLeft: m_posAxis = r.left(); break;
    // QRect::right() is the last column inside the rectangle; adding 1 puts the line just outside
    // it. The bottom axis does the same.
    case akRight: m_posAxis = r.right() + 1; break;
    case akTop: m_posAxis = r.top(); break;
    case akBottom: m_posAxis = r.bottom() + 1; break;
    case akDepth: m_posAxis = r.right() + 1; break;
    case akCustom:
      m_posAxis = horizontal ? r.top() + int(r.height() * m_positionPercent / 100.0)
                             : r.left() + int(r.width() * m_positionPercent / 100.0);
      break;
  }
}

// The result is not limited to the axis: values beyond the limits give pixels beyond its ends.
// Example: a vertical axis from pixel 100 to 300 with limits 0 to 50 puts 10 at 300 - 0.2 * 200 =
// 260, or at 140 when inverted.
double TChartAxis::CalcXPosValue(double value) const {
  const double range = m_maximum - m_minimum;
  const double size = m_endPos - m_startPos;
  // With no range to divide by, every value falls on the left end or the bottom end.
  if (range == 0) return IsHorizontal() ? m_startPos : m_endPos;
  const double ratio = (value - m_minimum) / range;
  // Forward: left to right, bottom to top; inverted the other way.
  return IsHorizontal() != m_inverted ? m_startPos + ratio * size : m_endPos - ratio * size;
}

int TChartAxis::CalcPosValue(double value) const {
  const double pixel = CalcXPosValue(value);
  // A deep zoom can push a point far outside the int range; the clamp keeps the rounded pixel
  // convertible.
  return int(std::lround(std::clamp(pixel, -1e8, 1e8)));
}

// The inverse of CalcXPosValue, so both must choose the direction by the same test: pixel 260 in
// the example there gives 0.2 * 50 = 10. An axis without length answers its minimum.
double TChartAxis::CalcPosPoint(int pixel) const {
  const double size = m_endPos - m_startPos;
  if (size == 0) return m_minimum;
  const double range = m_maximum - m_minimum;
  const double ratio = IsHorizontal() != m_inverted ? (pixel - m_startPos) / size : (m_endPos - pixel) / size;
  return m_minimum + ratio * range;
}

// A span has no direction, so inversion plays no part: 10 out of a range of 50 on 200 pixels takes
// 40.
int TChartAxis::CalcSizeValue(double value) const {
  const double range = m_maximum - m_minimum;
  if (range == 0) return 0;
  return int(std::lround(value * (m_endPos - m_startPos) / range));
}

QString TChartAxis::LabelValue(double value) const {
  QString text;
  if (m_dateTime)
    text = FormatDateTime(m_dateTimeFormat.isEmpty() ? FormatSettings().ShortDateFormat : m_dateTimeFormat, value);
  else
    text = FormatFloat(m_valuesFormat, value);
  // The handler has the last word on the text. It also runs when labels are merely measured, so it
  // is called more often than labels are drawn.
  if (OnGetAxisLabel) OnGetAxisLabel(const_cast<TChartAxis*>(this), -1, value, text);
  return text;
}

int TChartAxis::LabelHeight() const {
  if (IsHorizontal() && LabelsSize > 0) return LabelsSize;
  return QFontMetrics(m_labelsFont).height();
}

namespace {

// A label's lines are parted by carriage returns; its width is its widest line's.
int LabelWidth(const QFontMetrics& metrics, const QString& text) {
  int width = 0;
  for (const QString& line : text.split(QLatin1Char('\r'))) width = std::max(width, metrics.horizontalAdvance(line));
  return width;
}

}  // namespace

// Measures the two limits rather than the labels themselves: on a horizontal axis LabelPositions
// needs AutomaticIncrement, which calls this method, so asking for the positions here would
// recurse without end.
int TChartAxis::MaxLabelsWidth() const {
  if (!IsHorizontal() && LabelsSize > 0) return LabelsSize;
  const QFontMetrics metrics(m_labelsFont);
  return std::max(LabelWidth(metrics, LabelValue(m_minimum)), LabelWidth(metrics, LabelValue(m_maximum)));
}

// Finds how many labels fit and rounds the step up. On 400 pixels with labels 30 wide, each needs
// 40, so 10 fit; a range of 120 gives a rough step of 12 and a step of 20. Returns 0 when there is
// no range or no length.
double TChartAxis::AutomaticIncrement() const {
  const double range = m_maximum - m_minimum;
  const int pixels = std::abs(IAxisSize());
  if (range <= 0 || pixels <= 0) return 0;
  const int labelSize = IsHorizontal() ? MaxLabelsWidth() + 10 : LabelHeight() + 4;
  const int count = std::max(1, pixels / std::max(1, labelSize));
  // The set increment is a lower bound, not the exact step: it gives way when its labels would not
  // fit.
  double step = std::max(NiceStep(range / count), m_increment);
  // With format "0" a step of 0.5 would write the same number twice, so it becomes 1. A handler
  // writes its own text, so the format then says nothing about repeats.
  if (!m_dateTime && !OnGetAxisLabel)  // no two labels that read the same
    step = std::max(step, FormatResolution(m_valuesFormat));
  if (m_dateTime) {
    // Takes the first calendar step that is long enough: 5 days becomes 7. Above the longest entry
    // the plain step stands.
    for (double days : kDateSteps)
      if (days >= step) return std::max(days, m_increment);
  }
  return step;
}

bool TChartAxis::LimitsNameNoDay() const {
  if (!m_dateTime) return false;
  // Ending before 1 Jan 1900, around date zero: the limits of no dates.
  if (m_maximum < 2) return true;
  const bool autoMin = m_automatic || m_automaticMinimum;
  const bool autoMax = m_automatic || m_automaticMaximum;
  // A limit set by hand counts as a real day even without data, so only a fully automatic axis
  // goes on to look for values.
  if (!autoMin || !autoMax || !m_chart) return false;
  for (int i = 0; i < m_chart->SeriesCount(); ++i) {
    TChartSeries* series = m_chart->Series(i);
    if (series->Active() && series->UsesAxis(this) && series->Count() > 0) return false;
  }
  return true;
}

std::vector<double> TChartAxis::LabelPositions() const {
  std::vector<double> values;
  if (LimitsNameNoDay()) return values;
  if (OnGetNextAxisLabel) {
    double value = m_minimum;
    for (int index = 0; index < kMaxLabels; ++index) {
      // Preset to true, so a handler that does nothing leaves the labels to the axis. The value
      // carries over from call to call, and the handler advances it.
      bool stop = true;
      OnGetNextAxisLabel(const_cast<TChartAxis*>(this), index, value, stop);
      if (stop) {
        if (index > 0) return values;
        break;  // the handler leaves the labels to the axis
      }
      if (value > m_maximum) return values;
      if (!values.empty() && value <= values.back()) return values;  // no progress
      // Values below the minimum are not kept, but the handler goes on counting from them.
      if (value >= m_minimum) values.push_back(value);
    }
    if (!values.empty()) return values;
  }
  const double step = AutomaticIncrement();
  if (step <= 0) {
    values.push_back(m_minimum);
    return values;
  }
  // Starts at the first multiple of the step inside the limits: minimum 3 and step 5 give 5, 10
  // and so on. The small tolerance saves the last label from summed rounding, as three steps of
  // 0.1 come out slightly above 0.3.
  for (double value = std::ceil(m_minimum / step) * step; value <= m_maximum + step * 1e-9 &&
                                                          int(values.size()) < kMaxLabels;
       value += step)
    values.push_back(value);
  return values;
}

int TChartAxis::SizeOutside() const {
  if (!m_visible) return 0;
  // The 4 pixel tick and the 2 pixel gap before the text in Draw; the two methods must agree, or
  // labels and title overrun the room reserved for them.
  int size = 6;
  if (m_labels) size += IsHorizontal() ? LabelHeight() : MaxLabelsWidth();
  if (!m_title.Caption.isEmpty()) size += QFontMetrics(m_title.Font).height() + 2;
  return size;
}

void TChartAxis::Draw(QPainter& painter) const {
  if (!m_visible || m_kind == akDepth) return;
  const QRect r = m_chart->ChartRect();
  const bool horizontal = IsHorizontal();
  const bool other = OtherSide();
  painter.setPen(QPen(m_axisColor, 1));
  if (horizontal)  // over the side margins too: the line spans the plot
    painter.drawLine(m_startPos - m_chart->SideMarginLeft(), m_posAxis, m_endPos + m_chart->SideMarginRight(),
                     m_posAxis);
  else
    painter.drawLine(m_posAxis, m_startPos, m_posAxis, m_endPos);
  // Reversed limits leave the bare axis line, without labels or title.
  if (m_maximum < m_minimum) return;
  painter.setFont(m_labelsFont);
  const QFontMetrics metrics(m_labelsFont);
  for (double value : LabelPositions()) {
    const int pixel = CalcPosValue(value);
    // One pixel of slack keeps labels at the very ends that rounding has moved just outside.
    if (pixel < std::min(m_startPos, m_endPos) - 1 || pixel > std::max(m_startPos, m_endPos) + 1) continue;
    if (m_grid && !other && m_kind != akCustom) {
      painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
      if (horizontal)
        painter.drawLine(pixel, r.top(), pixel, r.bottom());
      else
        painter.drawLine(r.left(), pixel, r.right(), pixel);
    }
    // Needed on each pass, since the grid line has left a dotted grey pen.
    painter.setPen(QPen(m_axisColor, 1));
    const QString text = m_labels ? LabelValue(value) : QString();
    if (horizontal) {
      const int tick = other ? m_posAxis - 4 : m_posAxis + 4;
      painter.drawLine(pixel, m_posAxis, pixel, tick);
      if (!text.isEmpty()) {
        const QStringList lines = text.split(QLatin1Char('\r'));
        // The y of drawText is a baseline. Above the plot the first line is raised so that the
        // last one ends over the tick: with tick 96, descent 3, height 15 and two lines, the
        // baselines are 76 and 91.
        int y = other ? tick - 2 - metrics.descent() - int(lines.size() - 1) * metrics.height()
                      : tick + 2 + metrics.ascent();
        for (const QString& line : lines) {
          painter.drawText(pixel - metrics.horizontalAdvance(line) / 2, y, line);
          y += metrics.height();
        }
      }
    } else {
      const int tick = other ? m_posAxis + 4 : m_posAxis - 4;
      painter.drawLine(m_posAxis, pixel, tick, pixel);
      if (!text.isEmpty()) {
        const int width = metrics.horizontalAdvance(text);
        const int x = other ? tick + 2 : tick - 2 - width;
        painter.drawText(x, pixel + metrics.ascent() / 2, text);
      }
    }
  }
  if (!m_title.Caption.isEmpty()) {
    painter.setFont(m_title.Font);
    const QFontMetrics titleMetrics(m_title.Font);
    const int offset = 6 + (m_labels ? (horizontal ? LabelHeight() : MaxLabelsWidth()) : 0);
    const int middle = (m_startPos + m_endPos) / 2;
    if (horizontal) {
      const int y = other ? m_posAxis - offset - titleMetrics.descent() : m_posAxis + offset + titleMetrics.ascent();
      painter.drawText(middle - titleMetrics.horizontalAdvance(m_title.Caption) / 2, y, m_title.Caption);
    } else {
      // Moving before turning makes the caption rotate about the middle of the axis; the saved
      // state keeps the turn from reaching later drawing.
      painter.save();
      const int x = other ? m_posAxis + offset + titleMetrics.ascent() : m_posAxis - offset - titleMetrics.descent();
      painter.translate(x, middle);
      painter.rotate(other ? 90 : -90);
      painter.drawText(-titleMetrics.horizontalAdvance(m_title.Caption) / 2, 0, m_title.Caption);
      painter.restore();
    }
  }
}

bool TChartAxis::Clicked(int x, int y) const {
  if (!m_visible || m_kind == akDepth) return false;
  const int low = std::min(m_startPos, m_endPos);
  const int high = std::max(m_startPos, m_endPos);
  const int along = IsHorizontal() ? x : y;
  const int across = IsHorizontal() ? y : x;
  if (along < low || along > high) return false;
  // Reaches as far as the labels but not the title. A left axis at x 60 with labels 30 wide is hit
  // from 24 to 62: 36 pixels on the label side, 2 on the other.
  const int outside = m_labels ? (IsHorizontal() ? LabelHeight() : MaxLabelsWidth()) + 6 : 4;
  const bool outward = OtherSide() ? across <= m_posAxis : across >= m_posAxis;
  const int distance = std::abs(across - m_posAxis);
  // A vertical axis on the left has its labels towards smaller x.
  const bool labelsSide = IsHorizontal() ? outward : !outward;
  return distance <= 2 || (labelsSide && distance <= outside);
}

// The chart, the kind, a custom axis' direction and the event handlers stay this axis' own. The
// pixel positions also stay until InternalCalcPositions runs.
void TChartAxis::Assign(const TChartAxis& other) {
  m_visible = other.m_visible;
  m_automatic = other.m_automatic;
  m_automaticMinimum = other.m_automaticMinimum;
  m_automaticMaximum = other.m_automaticMaximum;
  m_minimum = other.m_minimum;
  m_maximum = other.m_maximum;
  m_startPosition = other.m_startPosition;
  m_endPosition = other.m_endPosition;
  m_positionPercent = other.m_positionPercent;
  m_dateTime = other.m_dateTime;
  m_inverted = other.m_inverted;
  LabelsSize = other.LabelsSize;
  m_dateTimeFormat = other.m_dateTimeFormat;
  m_valuesFormat = other.m_valuesFormat;
  m_increment = other.m_increment;
  m_labels = other.m_labels;
  m_grid = other.m_grid;
  m_labelsFont = other.m_labelsFont;
  m_title = other.m_title;
  m_axisColor = other.m_axisColor;
  Changed();
}

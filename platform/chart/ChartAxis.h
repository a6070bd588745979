#pragma once
// A chart axis: its limits (automatic from the data of its series or set by
// hand), its place in pixels inside the chart's plotting rectangle (start and
// end positions in per cent of it), value <-> pixel conversion and its labels
// (numbers or dates, with the events that change their text or positions).

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <functional>
#include <vector>

#include "ovorvane20_export.h"
#include "platform/com/TObject.h"

class QPainter;
class TCustomChart;
class TChartAxis;

enum TChartAxisKind { akLeft, akRight, akTop, akBottom, akDepth, akCustom };

// Sender, label index, var label value, var stop: the positions of the labels
// one after the other, the first starting at the axis' minimum.
using TAxisOnGetNextLabel = std::function<void(TChartAxis* sender, int labelIndex, double& labelValue, bool& stop)>;
// Sender, series (nullptr for axis labels), value index (-1), var text.
using TAxisOnGetLabel = std::function<void(TChartAxis* sender, int valueIndex, double value, QString& text)>;

// What a zoom changes of an axis, kept to put back on undo.
struct TChartAxisScale {
  bool Automatic = true;
  bool AutomaticMinimum = true;
  bool AutomaticMaximum = true;
  double Minimum = 0;
  double Maximum = 0;
};

struct TChartAxisTitle {
  QString Caption;
  QFont Font;
};

class OVORVANE20_EXPORT TChartAxis : public TObject {
  OV_CLASS(TChartAxis, TObject)
 public:
  TChartAxis(TCustomChart* chart, TChartAxisKind kind);

  TCustomChart* ParentChart() const { return m_chart; }
  TChartAxisKind Kind() const { return m_kind; }
  bool Horizontal() const { return m_kind == akTop || m_kind == akBottom; }
  // Right and top axes stand on the other side of the plotting rectangle.
  bool OtherSide() const { return m_kind == akRight || m_kind == akTop; }
  // A custom axis is vertical unless set horizontal.
  void SetCustomHorizontal(bool horizontal) { m_customHorizontal = horizontal; }
  bool IsHorizontal() const { return Horizontal() || (m_kind == akCustom && m_customHorizontal); }

  bool Visible() const { return m_visible; }
  void SetVisible(bool visible);

  // Automatic: both limits from the data. Without it, AutomaticMinimum and
  // AutomaticMaximum take that limit from the data and the other is Minimum
  // or Maximum. After each calculation Minimum and Maximum hold the limits
  // shown.
  bool Automatic() const { return m_automatic; }
  void SetAutomatic(bool automatic);
  bool AutomaticMinimum() const { return m_automaticMinimum; }
  void SetAutomaticMinimum(bool value);
  bool AutomaticMaximum() const { return m_automaticMaximum; }
  void SetAutomaticMaximum(bool value);
  double Minimum() const { return m_minimum; }
  double Maximum() const { return m_maximum; }
  void SetMinimum(double value);
  void SetMaximum(double value);
  // Manual limits, swapped when given the wrong way round.
  void SetMinMax(double minimum, double maximum);
  // The limits alone, the automatic flags as they are.
  void SetMinMaxValues(double minimum, double maximum);
  TChartAxisScale Scale() const;
  void SetScale(const TChartAxisScale& scale);
  // The extent of the values of the active series on this axis; (0, 0) when
  // there are none.
  void CalcMinMax(double& minimum, double& maximum) const;
  // Recomputes Minimum and Maximum of an automatic axis from the data.
  void AdjustMaxMin();
  bool HasActiveSeries() const;

  // Start and end of the axis in per cent of the plotting rectangle; they
  // take effect with InternalCalcPositions (the next drawing).
  double StartPosition() const { return m_startPosition; }
  double EndPosition() const { return m_endPosition; }
  void SetStartPosition(double percent);
  void SetEndPosition(double percent);
  // Recomputes the pixel positions from the chart's plotting rectangle.
  void InternalCalcPositions();
  int IStartPos() const { return m_startPos; }
  int IEndPos() const { return m_endPos; }
  int IAxisSize() const { return m_endPos - m_startPos; }
  // The axis line's pixel position across its direction.
  int PosAxis() const { return m_posAxis; }
  void SetPosAxis(int pixel) { m_posAxis = pixel; }
  // Per cent of the plotting rectangle where a custom axis stands.
  double PositionPercent() const { return m_positionPercent; }
  void SetPositionPercent(double percent) { m_positionPercent = percent; }

  // Value to pixel and back; a vertical axis grows upwards.
  int CalcPosValue(double value) const;
  double CalcXPosValue(double value) const;  // unrounded
  double CalcPosPoint(int pixel) const;
  // The pixels a span of value takes.
  int CalcSizeValue(double value) const;

  // Labels.
  bool DateTime() const { return m_dateTime; }
  void SetDateTime(bool dateTime) { m_dateTime = dateTime; }
  // An inverted axis runs from its maximum to its minimum (top to bottom for a
  // vertical one).
  bool Inverted() const { return m_inverted; }
  void SetInverted(bool inverted) { m_inverted = inverted; }
  QString DateTimeFormat() const { return m_dateTimeFormat; }
  void SetDateTimeFormat(const QString& format) { m_dateTimeFormat = format; }
  QString AxisValuesFormat() const { return m_valuesFormat; }
  void SetAxisValuesFormat(const QString& format) { m_valuesFormat = format; }
  double Increment() const { return m_increment; }
  void SetIncrement(double increment) { m_increment = increment; }
  bool LabelsVisible() const { return m_labels; }
  void SetLabelsVisible(bool visible) { m_labels = visible; }
  QFont& LabelsFont() { return m_labelsFont; }
  TChartAxisTitle& Title() { return m_title; }
  QColor& AxisPenColor() { return m_axisColor; }
  bool GridVisible() const { return m_grid; }
  void SetGridVisible(bool visible) { m_grid = visible; }
  // The value as the axis writes it, after OnGetAxisLabel.
  QString LabelValue(double value) const;
  // The width in pixels of the widest label (line) of the current limits, or
  // LabelsSize on a vertical axis when that is set.
  int MaxLabelsWidth() const;
  // The room across the axis for its labels (0: from the font); a label's
  // lines are parted by carriage returns.
  int LabelsSize = 0;
  // One line of the labels font, or LabelsSize on a horizontal axis when set.
  int LabelHeight() const;
  // The label positions of the current limits, in order; none on a date-time
  // axis whose limits name no day (automatic without values, or ending
  // before 1900 around date zero), as on an empty chart.
  std::vector<double> LabelPositions() const;
  bool LimitsNameNoDay() const;

  TAxisOnGetNextLabel OnGetNextAxisLabel;
  TAxisOnGetLabel OnGetAxisLabel;

  // The room the axis takes beside the plotting rectangle (labels and title).
  int SizeOutside() const;
  void Draw(QPainter& painter) const;
  // Whether the pixel lies on the axis line or its labels.
  bool Clicked(int x, int y) const;

  void Assign(const TChartAxis& other);

 private:
  double AutomaticIncrement() const;
  void Changed();

  TCustomChart* m_chart;
  TChartAxisKind m_kind;
  bool m_customHorizontal = false;
  bool m_visible = true;
  bool m_automatic = true;
  bool m_automaticMinimum = true;
  bool m_automaticMaximum = true;
  double m_minimum = 0;
  double m_maximum = 0;
  double m_startPosition = 0;
  double m_endPosition = 100;
  double m_positionPercent = 0;
  int m_startPos = 0;
  int m_endPos = 0;
  int m_posAxis = 0;
  bool m_dateTime = false;
  bool m_inverted = false;
  QString m_dateTimeFormat;
  QString m_valuesFormat = QStringLiteral("#,##0.###");
  double m_increment = 0;
  bool m_labels = true;
  bool m_grid = true;
  QFont m_labelsFont;
  TChartAxisTitle m_title;
  QColor m_axisColor = Qt::black;
};

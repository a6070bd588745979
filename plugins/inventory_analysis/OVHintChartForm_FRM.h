#pragma once
// The pie-chart hint window: a borderless window with a title line, a
// subtitle line and a pie chart with its legend on the right, sized to its
// slices. The owner fills it, has it prepared and hands it to a chart as the
// control of its hint window; it never shows itself.

#include "platform/chart/Chart.h"
#include "platform/vcl/Forms.h"

class TOVChart;
class TPanel;
class TPieSeries;

class TOVHintPieChartForm : public TForm {
  OV_CLASS(TOVHintPieChartForm, TForm)
 public:
  explicit TOVHintPieChartForm(TComponent* owner);

  void SetTitle(const QString& text);
  void SetSubTitle(const QString& text);
  void SetIsCurrency(bool value) { IsCurrency = value; }
  // Styles the window for the current slices and sizes it; it stays hidden.
  void PrepareHint();
  // The legend line of slice index: its label and value, as money or as a number.
  void PieChartGetLegendText(TLegendStyle style, int index, QString& text);

  // The sizes PrepareHint worked out: the pie's side and the legend's top in
  // per cent of the chart.
  int PieSize() const { return m_pieSize; }
  int LegendTop() const { return m_legendTop; }

  bool IsCurrency = true;    // slice values are money amounts
  int32_t ValuePrecision = 2;  // decimals of plain numbers

  TPanel* TitlePanel = nullptr;
  TPanel* SubTitlePanel = nullptr;
  TOVChart* PieChart = nullptr;
  TPieSeries* PieSeries = nullptr;

 private:
  int m_pieSize = 75;
  int m_legendTop = 0;
};

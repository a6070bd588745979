#pragma once
// TOVChartOptionForm, "Chart Properties": edits a chart's look live (panel
// colour or gradient, data marker, 3-D view) and gives the chart back the
// look it had when handed over unless closed with OK.

#include <memory>

#include "platform/vcl/Forms.h"

class TButton;
class TOVChart;
class TOVCheckBox;
class TOVComboBox;
class TOVLabel;
class TOVOneLineGroupBox;
class TOVRadioButton;
class TPanel;
class TScrollBar;

class OVORVANE20_EXPORT TOVChartOptionForm : public TForm {
  OV_CLASS(TOVChartOptionForm, TForm)
 public:
  explicit TOVChartOptionForm(TComponent* owner);
  ~TOVChartOptionForm() override;

  void SetChart(TOVChart* chart);
  TOVChart* Chart() const { return m_chart; }
  // The controls from the chart.
  void UpdateForm();
  // The chart's default look with a white-to-teal gradient and a large
  // yellow arrow marker, 2-D.
  void DefaultChartLook();
  // The colour dialog from the swatch's colour; the swatch's colour after.
  int ChangeColor(TPanel* swatch);
  // Without a chart handed over: EAbort, the dialog not shown.
  int ShowModal();

  TOVOneLineGroupBox* PanelGroupBox;
  TOVRadioButton* PanelColorRadioButton;
  TPanel* PanelColorPanel;
  TButton* PanelColorButton;
  TOVOneLineGroupBox* GradientGroupBox;
  TOVRadioButton* GradientRadioButton;
  TPanel* StartColorPanel;
  TButton* StartColorButton;
  TPanel* EndColorPanel;
  TButton* EndColorButton;
  TOVLabel* DirectionLabel;
  TOVComboBox* DirectionComboBox;
  TOVOneLineGroupBox* DataMarkerGroupBox;
  TOVCheckBox* DataMarkerCheckBox;
  TPanel* DataMarkerColorPanel;
  TButton* DataMarkerColorButton;
  TOVRadioButton* LargeSizeRadioButton;
  TOVRadioButton* SmallSizeRadioButton;
  TOVLabel* StyleLabel;
  TOVComboBox* StyleComboBox;
  TOVOneLineGroupBox* View3DGroupBox;
  TOVCheckBox* View3DCheckBox;
  TOVLabel* SizeLabel;
  TScrollBar* SizeScrollBar;
  TOVLabel* SizeValueLabel;
  TPanel* ButtonBar;
  TButton* DefaultButton;
  TButton* OKButton;
  TButton* CancelButton;

 protected:
  void DoClose(TCloseAction& action) override;

 private:
  void PanelOrGradientClick(TOVRadioButton* sender);
  void MarkerSizeClick(TOVRadioButton* sender);
  // A swatch and its button: both run the colour dialog and apply.
  TPanel* NewSwatch(QWidget* parent, int left, int top, TColor color, TButton*& button, const QString& caption,
                    int buttonLeft, int buttonWidth, std::function<void(TColor)> apply);

  TOVChart* m_chart = nullptr;
  std::unique_ptr<TOVChart> m_backup;
  bool m_updating = false;
};

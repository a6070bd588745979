#pragma once
// The Resource Plan applet's options, those in force and the copy the
// options dialog edits, and that dialog: the core plug-in's horizon,
// lateness and colour pages and its own chart page of the capacity mode, the
// threshold and the chart's constraint lines and axis labels. The chart,
// lateness and colour tabs show only while the applet shows its chart.

#include "framework/OVOptionsForm_FRM.h"

class TCheckBox;
class TOVContainerForm;
class TOVUnitEdit;
class TRadioButton;
class TTabSheet;

class TOVConsumingSOCallBack : public TOVOptionsFormCallback {
  OV_CLASS(TOVConsumingSOCallBack, TOVOptionsFormCallback)
 public:
  // All seven fields.
  void Assign(const TPersistent* source) override;
  // The stored options from the persistent properties of form, and back.
  void Load(TOVContainerForm& form);
  void Save(TOVContainerForm& form) const;

  uint8_t CapacityMode = 0;  // 0 infinite, 1 finite
  int32_t Threshold = 100;   // percent
  bool ShowConstraints = true;
  bool ChartPagesVisible = true;
  bool ShowLeftAxisLabels = true;
  int32_t LatenessThreshold = 1;    // days
  int32_t LatenessGranularity = 1;  // days
};

class TOVConsumingSOOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVConsumingSOOptionsForm, TOVOptionsForm)
 public:
  explicit TOVConsumingSOOptionsForm(const TOVContainedFormArgs& args);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void HasInnerOptionsForms(QStringList& list) override;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;
  // Dirty when the threshold, a check box or the checked capacity button
  // differs from the options.
  void ControlChangeState();

  TOVConsumingSOCallBack* Options() const { return dynamic_cast<TOVConsumingSOCallBack*>(Callback); }

  TTabSheet *HorizonTabSheet = nullptr, *ChartTabSheet = nullptr, *LatenessTabSheet = nullptr;
  TTabSheet* ColorsTabSheet = nullptr;
  TRadioButton *InfiniteRadioButton = nullptr, *FiniteRadioButton = nullptr;
  TOVUnitEdit* ThresholdUnitEdit = nullptr;
  TCheckBox *ShowConstraintsCheckBox = nullptr, *ShowLeftAxisLabelsCheckBox = nullptr;
};

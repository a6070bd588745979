#pragma once
// The Resource Utilization applet's options dialog: the core plug-in's
// horizon, lateness and colour pages, and its own pages of the resource
// filters and threshold, the capacity mode, automatic horizon and
// aggregation, and the detailed chart's view type, mode and buffer. It copies
// the applet's edited options into its controls and back; a control that
// differs from its option marks the dialog dirty.

#include "framework/OVOptionsForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationOptions_FRM.h"

class TCheckBox;
class TGroupBox;
class TOVUnitEdit;
class TRadioButton;
class TTabSheet;

class TOVResourcesUtilizationAnalysisOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVResourcesUtilizationAnalysisOptionsForm, TOVOptionsForm)
 public:
  explicit TOVResourcesUtilizationAnalysisOptionsForm(const TOVContainedFormArgs& args);

  // The horizon, lateness and colour pages go on their own tabs.
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void HasInnerOptionsForms(QStringList& list) override;
  // The tab shown last; "Detailed" when none was kept.
  void LoadClassContext() override;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;

  // Marks the dialog dirty when a control differs from its option; never clears it.
  void ControlChangeState();
  // One of "Constrained" and "Unconstrained" stays ticked.
  void ConstraintFilterCheckBoxClick(TCheckBox* clicked);

  TOVResourcesUtilizationCallBack* Options() const { return dynamic_cast<TOVResourcesUtilizationCallBack*>(Callback); }

  TTabSheet *HorizonTabSheet = nullptr, *FiltersTabSheet = nullptr, *ChartTabSheet = nullptr;
  TTabSheet *DetailedTabSheet = nullptr, *LatenessTabSheet = nullptr, *ColorsTabSheet = nullptr;
  // Filters
  TCheckBox *UsedFilterCheckBox = nullptr, *OverloadFilterCheckBox = nullptr;
  TCheckBox *AverageOverloadFilterCheckBox = nullptr, *InfiniteFilterCheckBox = nullptr;
  TCheckBox *ConstraintFilterCheckBox = nullptr, *UnConstraintFilterCheckBox = nullptr;
  TOVUnitEdit* ThresholdUnitEdit = nullptr;
  // Chart
  TRadioButton *InfiniteCapacityRadioButton = nullptr, *FiniteCapacityRadioButton = nullptr;
  TCheckBox* AutomaticHorizonCheckBox = nullptr;
  TRadioButton *AggregationAllRadioButton = nullptr, *AggregationSameSiteRadioButton = nullptr;
  TRadioButton* AggregationNoneRadioButton = nullptr;
  // Detailed
  TRadioButton *ViewSetupProductionRadioButton = nullptr, *ViewLateEarlyRadioButton = nullptr;
  TRadioButton *ViewStatusRadioButton = nullptr, *ViewAllocationTypeRadioButton = nullptr;
  TRadioButton *ViewHoursRadioButton = nullptr, *ViewPercentageRadioButton = nullptr;
  TRadioButton *TimeBufferRadioButton = nullptr, *QueueLineBufferRadioButton = nullptr;
  TRadioButton* NoneBufferRadioButton = nullptr;

 private:
  // Each radio group: its buttons and the value each stands for.
  struct TRadioChoice {
    TRadioButton* button;
    uint8_t value;
  };
  std::vector<TRadioChoice> CapacityChoices() const;
  std::vector<TRadioChoice> AggregationChoices() const;
  std::vector<TRadioChoice> ViewTypeChoices() const;
  std::vector<TRadioChoice> ViewModeChoices() const;
  std::vector<TRadioChoice> BufferChoices() const;
};

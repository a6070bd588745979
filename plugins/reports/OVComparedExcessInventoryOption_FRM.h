#pragma once
// The compared excess inventory report's options: the scenario to compare
// with, no filter, a site, warehouse and item, or a buyer/planner, top-down
// and the sort. Every change publishes them in the applet's master data.

#include "plugins/reports/OVComparedScenarioOptions_FRM.h"

class TCheckBox;
class TComboBox;

class TOVComparedExcessInventoryOptionForm : public TOVComparedScenarioOptionsForm {
  OV_CLASS(TOVComparedExcessInventoryOptionForm, TOVComparedScenarioOptionsForm)
 public:
  explicit TOVComparedExcessInventoryOptionForm(const TOVContainedFormArgs& args);

  TCheckBox* TopDownCheckBox = nullptr;
  TComboBox* SortComboBox = nullptr;
  QString OptionText, SortText;

  void PublishOptions() override;
  void UpdateEnabledStates() override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  static void RequiredServices(TOVRequiredServicesList& list);

 protected:
  void AfterConstruction() override;
  void FilterChanged(TRadioButton* radio) override;
};

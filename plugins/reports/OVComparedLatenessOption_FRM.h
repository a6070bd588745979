#pragma once
// The compared lateness report's options: the scenario to compare with, no
// filter, a site, warehouse and item, or a buyer/planner, the order type,
// the least lateness, the horizon and the sort. Every change publishes them
// in the applet's master data.

#include "plugins/reports/OVComparedScenarioOptions_FRM.h"

class TComboBox;
class TOVDurationEdit;

class TOVComparedLatenessOptionForm : public TOVComparedScenarioOptionsForm {
  OV_CLASS(TOVComparedLatenessOptionForm, TOVComparedScenarioOptionsForm)
 public:
  explicit TOVComparedLatenessOptionForm(const TOVContainedFormArgs& args);

  static constexpr int32_t DefaultLateness = 432000;
  static constexpr int32_t DefaultHorizon = 2628000;
  static constexpr int32_t CorrectedHorizon = 7776000;

  TComboBox* OrderTypeComboBox = nullptr;
  TOVDurationEdit* LatenessDurationEdit = nullptr;
  TOVDurationEdit* HorizonDurationEdit = nullptr;
  TComboBox* SortByComboBox = nullptr;

  void PublishOptions() override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  static void RequiredServices(TOVRequiredServicesList& list);

 protected:
  void AfterConstruction() override;
};

// The order table's sort field of each "Sort By:" entry.
extern const char* const ComparedLatenessSortFields[11];

#pragma once
// The Scenarios tool with one more action: the System Parameters dialog on
// the selected scenario (or the actual plan), in a session of that scenario.

#include "plugins/osapplication/OVScenarioToolForm_FRM.h"

class TOVScenarioToolWithParamsForm : public TOVScenarioToolForm {
  OV_CLASS(TOVScenarioToolWithParamsForm, TOVScenarioToolForm)
 public:
  explicit TOVScenarioToolWithParamsForm(const TOVContainedFormArgs& args);

  // Parameters only on a node of full access.
  void UpdateScenarioActions() override;
  void ParametersActionExecute();
  void PopupMenuWithParamsPopup();

  QAction* ParametersAction = nullptr;
  QWidget* ParametersToolButton = nullptr;
  QMenu* PopupMenuWithParams = nullptr;
};

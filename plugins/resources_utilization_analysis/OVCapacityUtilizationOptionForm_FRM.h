#pragma once
// The Storage and Transportation Utilization applet's options: the values it
// works with (capacity mode, automatic horizon, what a change of resource
// type removes and whether to ask first) and the options page that edits
// them beside the core plug-in's horizon page.

#include "framework/OVOptionsForm_FRM.h"

class TCheckBox;
class TGroupBox;
class TLabel;
class TRadioButton;
class TTabSheet;

class TOVCapacityUtilizationOptions : public TOVOptionsFormCallback {
  OV_CLASS(TOVCapacityUtilizationOptions, TOVOptionsFormCallback)
 public:
  void Assign(const TPersistent* source) override;

  int32_t CapacityMode = 2;  // 1 infinite, 2 finite
  bool AutomaticHorizon = false;
  uint8_t RemoveMode = 1;  // on a type change: 0 remove all objects, 1 only those that do not fit
  bool AlwaysAsk = true;
};

class TOVCapacityUtilizationOptionForm : public TOVOptionsForm {
  OV_CLASS(TOVCapacityUtilizationOptionForm, TOVOptionsForm)
 public:
  explicit TOVCapacityUtilizationOptionForm(const TOVContainedFormArgs& args);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;
  void HasInnerOptionsForms(QStringList& list) override;

  void ParamChange();
  void AskCheckBoxClick();
  TOVCapacityUtilizationOptions* Options() const { return dynamic_cast<TOVCapacityUtilizationOptions*>(Callback); }

  TTabSheet *HorizonTabSheet = nullptr, *OtherTabSheet = nullptr;
  TCheckBox *AskCheckBox = nullptr, *AutomaticHorizonCheckBox = nullptr;
  TRadioButton *RemoveAllRadioButton = nullptr, *RemoveConflictsRadioButton = nullptr;
  TRadioButton *InfiniteCapacityRadioButton = nullptr, *FiniteCapacityRadioButton = nullptr;
};

#pragma once
// The service-parameter editors of the core plug-in. Each copies its controls
// into the parameter list and back; a parameter not handed in shows the value
// saved last time under the service's name.

#include "plugins/core/OVParametersForm_FRM.h"

class TDataSource;
class TCheckBox;
class TGroupBox;
class TLabel;
class TOVDBLookupComboBox;
class TOVRadioGroup;
class TOVRscStringDataSet;

inline const QString IntegrationServiceName = QStringLiteral("Halvresk Integration Service");

// Parameters 0 transfer type (integer key; only when one is chosen), 1 import
// mode ("1" regenerate, "2" changed data only), 2 lock database ("1"/"0"),
// 3 online engine behaviour (the item index as text).
class TOVIntegrationServiceParametersForm : public TOVParametersForm {
  OV_CLASS(TOVIntegrationServiceParametersForm, TOVParametersForm)
 public:
  // Without the mapper "TypeStatusMapper" raises.
  explicit TOVIntegrationServiceParametersForm(const TOVContainedFormArgs& args);
  ~TOVIntegrationServiceParametersForm() override;

  void ReadControls() override;
  void WriteControls() override;

  TLabel* TransferTypeLabel;
  TOVDBLookupComboBox* TransferTypeLookupComboBox;
  TGroupBox* ImportParametersGroupBox;
  TOVRadioGroup* ImportModeRadioGroup;
  TCheckBox* LockDBCheckBox;
  TOVRadioGroup* OnLineEngineBehaviorRadioGroup;
  TOVRscStringDataSet* TransferTypeDataSet;
  TOVRscStringDataSet* OnlineEngineBehaviorDataSet;
  TDataSource* TransferTypeDataSource;
};

// No controls: the parameters stay as handed in.
class TOVDefaultServiceParametersForm : public TOVParametersForm {
  OV_CLASS(TOVDefaultServiceParametersForm, TOVParametersForm)
 public:
  using TOVParametersForm::TOVParametersForm;
};

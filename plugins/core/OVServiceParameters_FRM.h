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
class TOVDateTimeEdit;
class TOVDBButtonEdit;
class TOVDBLookupDialog;
class TOVTable;
class TRadioButton;

inline const QString IntegrationServiceName = QStringLiteral("Halvresk Integration Service");
inline const QString GenerateBucketsServiceName = QStringLiteral("BR: Generate all buckets");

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

// Parameters 0 start and 1 end (system date-time texts), 2 the bucket series'
// record id as text, -1 for all series.
class TOVGenerateBucketPeriodsServiceParametersForm : public TOVParametersForm {
  OV_CLASS(TOVGenerateBucketPeriodsServiceParametersForm, TOVParametersForm)
 public:
  explicit TOVGenerateBucketPeriodsServiceParametersForm(const TOVContainedFormArgs& args);
  ~TOVGenerateBucketPeriodsServiceParametersForm() override;

  void ReadControls() override;
  // A series id that is no number or names no series raises.
  void WriteControls() override;

  // An end before the start follows the start; a start after the end follows the end.
  void ValidateDates(TObject* sender);
  void AllBucketTypeRadioButtonClick(TObject* sender);
  void SpecificBucketTypeRadioButtonClick(TObject* sender);
  void BucketTypeButtonEditButtonClick(TObject* sender);

  TLabel* StartLabel;
  TOVDateTimeEdit* StartDateTimeEdit;
  TLabel* EndLabel;
  TOVDateTimeEdit* EndDateTimeEdit;
  TRadioButton* AllBucketTypeRadioButton;
  TRadioButton* SpecificBucketTypeRadioButton;
  TOVDBButtonEdit* BucketTypeButtonEdit;
  TOVTable* BucketTypeTable;
  TDataSource* BucketTypeDataSource;
  TOVDBLookupDialog* BucketTypeLookupDialog;

 private:
  bool m_tableHasTransaction = false;
  bool m_validating = false;
};

#pragma once
// The master plan report's options: an item or item family picked in the item
// selector, a date range, a bucket size, the currency, aggregation and
// constraint choices. Every change publishes them in the applet's master data.

#include "plugins/reports/OVReportOptionsForm_FRM.h"

class TCheckBox;
class TComboBox;
class TGroupBox;
class TIniOut;
class TLabel;
class TOVButtonEdit;
class TOVDateTimeEdit;
class TOVPickerContext;
class TRadioButton;
class TScrollBox;

// The item levels of the report: the context key, the class number and the level text.
struct TOVMasterPlanLevel {
  const char* key;
  int32_t classNumber;
  int32_t text;
};
// Levels 1 to 6 at indexes 0 to 5.
extern const TOVMasterPlanLevel MasterPlanLevels[6];

class TOVMasterPlanReportOptionForm : public TOVReportOptionsForm {
  OV_CLASS(TOVMasterPlanReportOptionForm, TOVReportOptionsForm)
 public:
  explicit TOVMasterPlanReportOptionForm(const TOVContainedFormArgs& args);

  TScrollBox* OptionsScrollBox = nullptr;
  TOVButtonEdit* CodeButtonEdit = nullptr;
  TComboBox* ItemTypeComboBox = nullptr;
  TGroupBox* ParametersGroupBox = nullptr;
  TOVDateTimeEdit* StartDateTimeEdit = nullptr;
  TOVDateTimeEdit* EndDateTimeEdit = nullptr;
  TComboBox* BucketSizeComboBox = nullptr;
  TCheckBox* ShowCurrencyValuesCheckBox = nullptr;
  TCheckBox* AggregatedFamilyCheckBox = nullptr;
  TCheckBox* AggregatedDerivedFromCheckBox = nullptr;
  TRadioButton* FullyConstrainedRadioButton = nullptr;
  TRadioButton* PartlyConstrainedRadioButton = nullptr;
  TRadioButton* FullyUnconstrainedRadioButton = nullptr;
  TIniOut* OptionsIniOut = nullptr;

  QString SelectedKey;
  int32_t SelectedRecordID;
  int32_t SelectedView = 0;
  bool CurrencyValuesDenied = false;

  // Clears the entries, adds one per option and tells the details.
  void PublishOptions();
  // The item picker: shows it and takes its pick.
  void CodeButtonEditButtonClick();
  // What OK of the picker leaves: the pick (a non-empty code) and the view in use.
  void TakePick(const TOVPickerContext& context);
  // 0 fully constrained, 1 fully unconstrained, 2 partly constrained.
  int32_t ConstraintMode() const;

  TIniOut* HasPersistentProperties() override;
  void LoadClassContext() override;
  void SaveClassContext() override;

 protected:
  void AfterConstruction() override;

 private:
  bool m_publishing = false;
};

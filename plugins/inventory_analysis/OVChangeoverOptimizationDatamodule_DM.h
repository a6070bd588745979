#pragma once
// The Changeover Optimization applet's data: "Use Up Impacted Items Metrics"
// (the warehouse items a replacement touches, each with its analyse flag,
// edited in a transaction that never commits) and "Use Up Optimization
// Metrics" (cumulative figures per bucket), the buckets copied into a day
// table with the cost curves derived from them; the applet's options and
// their dialog.

#include <vector>

#include "framework/OVOptionsForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"

class TCheckBox;
class TOVDBService;
class TOVMemoryDataset;
class TOVMemoryDatasetBucketer;
class TOVRAMTable;
class TOVUnitEdit;
class TRadioButton;
class TTabSheet;

// The applet's options, kept per user.
class TOVUseUpOptimizationCallBack : public TOVOptionsFormCallback {
  OV_CLASS(TOVUseUpOptimizationCallBack, TOVOptionsFormCallback)
 public:
  void Assign(const TPersistent* source) override;

  bool FirmPlannedAsReleased = false;
  bool AutomaticHorizon = true;
  bool BottomAxisInDate = true;
  double SpecificDemandThreshold = 100;  // percent
  double CostReductionPercentage = 25;   // percent
};

class TOVChangeoverOptimizationDataModule : public TOVDataModule {
  OV_CLASS(TOVChangeoverOptimizationDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTransaction* UseUpImpactTransaction = nullptr;
  TOVDBService* UseUpImpactService = nullptr;
  TOVTable* UseUpImpactTable = nullptr;
  TDataSource* UseUpImpactDataSource = nullptr;
  TOVTable* UseUpImpactedTable = nullptr;
  TOVTransaction* UseUpOptimizationTransaction = nullptr;
  TOVDBService* UseUpOptimizationService = nullptr;
  TOVTable* UseUpOptimizationTable = nullptr;
  TDataSource* UseUpOptimizationDataSource = nullptr;
  TOVTable* UseUpOptimizationBucketTable = nullptr;
  TOVTable* WarehouseItemTable = nullptr;
  TOVRAMTable* DataRAMTable = nullptr;
  TOVMemoryDatasetBucketer* DataDataset = nullptr;

  // Decimals of the quantity texts.
  int32_t Precision = 2;
  // The share of the cumulative demand value counted as cost reduction.
  double CostReductionPercentage = 25;

  // Both services take the items, the items to replace (impacted) or the
  // analysed items (optimization), then the horizon and the firm-planned flag.
  void SetImpactArguments(const std::vector<int32_t>& toReplace, const std::vector<int32_t>& replacements,
                          TDateTime start, TDateTime end, bool firmPlannedAsReleased);
  void SetOptimizationArguments(const std::vector<int32_t>& analysed, const std::vector<int32_t>& toReplace,
                                TDateTime start, TDateTime end, bool firmPlannedAsReleased);
  // Opens the result tables at the result record; false, tables closed,
  // for an invalid id or a record not found.
  bool OpenImpactResult(int32_t resultId);
  bool OpenOptimizationResult(int32_t resultId);
  void CloseImpactTables();
  void CloseOptimizationTables();

  // A bucket row (fields of BOPAEUseUpOptimizationBucket) as a day row;
  // false for a bucket whose whole day is 0, which is skipped.
  bool AppendBucket(TDataSet& bucket);
  void ClearBuckets();
  // The derived values of every day row again, after a change of the cost reduction.
  void RecalculateDerivedValues();

  // ---- handlers
  void QuantityGetText(TField* sender, QString& text, bool displayText);
  void UseUpImpactedTablespecificDemandGetText(TField* sender, QString& text, bool displayText);
  void DataDatasetdateGetText(TField* sender, QString& text, bool displayText);

 protected:
  void Construct() override;

 private:
  void DeriveValues(TDataSet& row);
  void Rebucket();
  // The plain view of the day rows, for writes.
  TOVMemoryDataset* m_rows = nullptr;
};

// The options dialog: horizon, the others (status, bottom axis, chart,
// threshold and cost reduction) and the colours.
class TOVChangeoverOptimizationOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVChangeoverOptimizationOptionsForm, TOVOptionsForm)
 public:
  using TOVOptionsForm::TOVOptionsForm;
  void HasInnerOptionsForms(QStringList& list) override;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;
  // Dirty when a control differs from the callback.
  void ControlChangeState();

  TTabSheet* OthersTabSheet = nullptr;
  TCheckBox* FirmPlannedAsReleasedCheckBox = nullptr;
  TRadioButton* DatesRadioButton = nullptr;
  TRadioButton* DemandRadioButton = nullptr;
  TCheckBox* AutomaticHorizonCheckBox = nullptr;
  TOVUnitEdit* DemandThresholdUnitEdit = nullptr;
  TOVUnitEdit* CostReductionUnitEdit = nullptr;

 protected:
  void AfterConstruction() override;
};

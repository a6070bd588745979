#pragma once
// The Resource Utilization Performance monitor: how the plan loads
// production, storage and transport resources (capacity available and used,
// periods and resources with overload, capacity used above the minimum-cost
// level) and the supply orders delayed by resource constraints, from "Rsc
// Utilization Performance Metrics" and "Lateness Causes Metrics". Only the
// site filter is offered.

#include "plugins/planmonitor/OVLatenessCauses_FRM.h"

class TOVUnitEdit;

// A percentage of the answer: numerator / denominator, none unless the
// denominator is above 0 (a time) or at least 1 (a count).
struct TOVResourcePercentage {
  const char* field;
  const char* numerator;
  const char* denominator;
  bool timeBase = false;
};

class TOVResourceUtilizationPerformanceDataModule : public TOVLatenessCausesDataModule {
  OV_CLASS(TOVResourceUtilizationPerformanceDataModule, TOVLatenessCausesDataModule)
 public:
  using TOVLatenessCausesDataModule::TOVLatenessCausesDataModule;

  // The twelve percentages, in the order they are calculated.
  static const std::vector<TOVResourcePercentage>& Percentages();

  int32_t GetConstraintKind() override { return ResourceConstraints; }
  // The monitor offers no buyer/planner or item group filter.
  void OpenLookupTables() override {}
  void RefreshIfNeeded() override;
  // Marks the module for refresh, also for the value it has.
  void SetOverloadThreshold(double fraction);
  // Seconds as hours with one decimal, whatever the display preferences.
  void GetFieldAsHours(TField* sender, QString& text, bool displayText);
  void ResourceUtilizationCalcFields(TDataSet* dataSet);

  TOVDBService* ResourceUtilizationPerformanceService = nullptr;
  TOVTable* ResourceUtilizationPerformanceTable = nullptr;
  TDataSource* ResourceUtilizationPerformanceDataSource = nullptr;
  // A fraction: 1.0 is 100 %.
  double OverloadThreshold = 1.0;

 protected:
  void Construct() override;
};

class TOVResourceUtilizationPerformanceForm : public TOVLatenessCausesForm {
  OV_CLASS(TOVResourceUtilizationPerformanceForm, TOVLatenessCausesForm)
 public:
  explicit TOVResourceUtilizationPerformanceForm(const TOVContainedFormArgs& args);

  static void RequiredServices(TOVRequiredServicesList& list);

  TDataModuleClass GetDataModuleClass() override;
  TOVContainedFormClass GetOptionsFormClass() override;
  int32_t GetOptionsCaptionId() override { return 13811; }
  void AddDrillDownVerbs() override;
  void FillDetailContext() override;
  void RedisplayResults() override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  TOVResourceUtilizationPerformanceDataModule* ResourceModule() const;

  TTabSheet *ProductionTabSheet = nullptr, *StorageTabSheet = nullptr, *TransportTabSheet = nullptr;
  int32_t ResourceUtilizationButton = -1;
  int32_t StorageTransportButton = -1;

 protected:
  void AfterConstruction() override;
};

class TOVResourceUtilizationPerformanceOptionsForm : public TOVPlanMonitorPlugInOptionsForm {
  OV_CLASS(TOVResourceUtilizationPerformanceOptionsForm, TOVPlanMonitorPlugInOptionsForm)
 public:
  using TOVPlanMonitorPlugInOptionsForm::TOVPlanMonitorPlugInOptionsForm;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;

  TTabSheet* ParametersTabSheet = nullptr;
  TOVUnitEdit* OverloadThresholdEdit = nullptr;

 protected:
  void AfterConstruction() override;
};

#pragma once
// The Delivery Performance monitor: customer order lines delivered on time,
// lateness of order lines and end-supply orders, late demand in value,
// forecast deviation, and the causes of lateness over material and resource
// constraints, from "Delivery Performance Metrics" and "Lateness Causes
// Metrics". The on-time threshold is the "Lateness Threshold" preference.

#include <optional>

#include "plugins/planmonitor/OVLatenessCauses_FRM.h"

class TOVDurationEdit;

inline const QString LatenessThresholdPreference =
    QStringLiteral("{BDD636B4-5E41-11D2-9BCE-00805F4955AC} Lateness Threshold");

// The stored figures of a delivery performance answer (0 for null), and what is derived
// from them; a fraction without a base is none.
struct TOVDeliveryStoredFigures {
  double coCount = 0, lateCOCount = 0, coSalesRevenues = 0, lateCOSalesRevenues = 0, endSOCount = 0,
         lateEndSOCount = 0, forecastDemand = 0, lateForecastDemand = 0, coShipmentValue = 0,
         lateCOShipmentValue = 0, originalForecast = 0;
};
struct TOVDeliveryDerivedFigures {
  double totalDemand = 0, lateTotalDemand = 0, forecastDeviation = 0;
  std::optional<double> deliveryPerformanceCOs, deliveryPerformanceSales, lateEndSOPercentage,
      lateTotalDemandPercentage;
};
TOVDeliveryDerivedFigures DeriveDeliveryFigures(const TOVDeliveryStoredFigures& stored);

class TOVDeliveryPerformanceDataModule : public TOVLatenessCausesDataModule {
  OV_CLASS(TOVDeliveryPerformanceDataModule, TOVLatenessCausesDataModule)
 public:
  using TOVLatenessCausesDataModule::TOVLatenessCausesDataModule;

  int32_t GetConstraintKind() override { return ConstraintKind; }
  void OpenLookupTables() override;
  void RefreshIfNeeded() override;
  // A different value marks the module for refresh.
  void SetOnTimeThreshold(int32_t seconds);
  void SetLatenessBasedOn(int32_t basis);

  TOVDBService* DeliveryPerformanceService = nullptr;
  TOVTable* DeliveryPerformanceTable = nullptr;
  TDataSource* DeliveryPerformanceDataSource = nullptr;
  int32_t OnTimeThreshold = 0;
  int32_t LatenessBasedOn = 0;  // 0 committed date, 1 requested date
  int32_t ConstraintKind = AllConstraints;

 protected:
  void Construct() override;

 private:
  void DeliveryPerformanceCalcFields(TDataSet* dataSet);
};

class TOVDeliveryPerformanceForm : public TOVLatenessCausesForm {
  OV_CLASS(TOVDeliveryPerformanceForm, TOVLatenessCausesForm)
 public:
  explicit TOVDeliveryPerformanceForm(const TOVContainedFormArgs& args);

  static void RequiredServices(TOVRequiredServicesList& list);

  TDataModuleClass GetDataModuleClass() override;
  TOVContainedFormClass GetOptionsFormClass() override;
  int32_t GetOptionsCaptionId() override { return 13808; }
  void AddDrillDownVerbs() override;
  void FillDetailContext() override;
  void RedisplayResults() override;
  void UserPreferencesChange() override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  void ClearFilterSpeedButtonClick() override;
  TOVDeliveryPerformanceDataModule* DeliveryModule() const;

  // The threshold the preference says; 0 when it is no number.
  int32_t ReadLatenessThreshold();
  // Material constraints only while the buyer or item group filter holds text.
  void UpdateConstraintKind();

  TTabSheet *CustomerOrderLinesTabSheet = nullptr, *EndSupplyOrdersTabSheet = nullptr, *DemandTabSheet = nullptr;
  int32_t LatenessThreshold = 0;
  int32_t OrderLatenessButton = -1;

 protected:
  void AfterConstruction() override;
};

class TOVDeliveryPerformanceOptionsForm : public TOVPlanMonitorPlugInOptionsForm {
  OV_CLASS(TOVDeliveryPerformanceOptionsForm, TOVPlanMonitorPlugInOptionsForm)
 public:
  using TOVPlanMonitorPlugInOptionsForm::TOVPlanMonitorPlugInOptionsForm;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;

  TTabSheet* LatenessTabSheet = nullptr;
  TRadioButton *DueDateRadioButton = nullptr, *RequestedDateRadioButton = nullptr;
  TOVDurationEdit* OnTimeThresholdDurationEdit = nullptr;

 protected:
  void AfterConstruction() override;
};

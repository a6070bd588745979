#pragma once
// The Financial Performance monitor: revenues (sales, forecast, transfers out
// to other sites), expenses (operation, purchasing, transfers in), the balance
// and its daily minimum, average and maximum, inventory value variation, and
// the throughput indicators, from "CashFlow Performance Metrics" and
// "Inventory Performance Metrics" run side by side; figures only once both
// answered. Only the site filter is offered; the drill-down opens Profitability.

#include "plugins/planmonitor/OVPlanMonitorPlugInForm_FRM.h"

// The stored figures the monitor derives from (0 for null), and what it derives.
struct TOVCashFlowStoredFigures {
  double totalSalesRevenues = 0, totalForecastRevenues = 0, totalTransferOutValue = 0, purchasingCost = 0,
         operationCost = 0, totalTransferInValue = 0, avgInvValue = 0;
};
struct TOVCashFlowDerivedFigures {
  double totalIncoming = 0, totalOutgoing = 0, totalBalance = 0, throughput = 0, ratioThroughputOperatingExpense = 0,
         ratioThroughputInventory = 0;
};
TOVCashFlowDerivedFigures DeriveCashFlowFigures(const TOVCashFlowStoredFigures& stored);
// A dollar-days amount: its whole part as money with the separators of
// settings, without the currency symbol and decimals.
QString DollarDaysText(double value, const TFormatSettings& settings);

class TOVCashFlowPerformanceDataModule : public TOVPlanMonitorPlugInDataModule {
  OV_CLASS(TOVCashFlowPerformanceDataModule, TOVPlanMonitorPlugInDataModule)
 public:
  using TOVPlanMonitorPlugInDataModule::TOVPlanMonitorPlugInDataModule;

  void RefreshIfNeeded() override;
  void CurrencyFormatterGetText(TField* sender, QString& text, bool displayText);
  void CashFlowPerformanceCalcFields(TDataSet* dataSet);

  TOVDBService* CashFlowPerformanceService = nullptr;
  TOVTable* CashFlowPerformanceTable = nullptr;
  TDataSource* CashFlowPerformanceDataSource = nullptr;
  TOVDBService* InventoryPerformanceService = nullptr;
  TOVTable* InventoryPerformanceTable = nullptr;
  TDataSource* InventoryPerformanceDataSource = nullptr;
  int32_t CashFlowResultId = COVAPIInvalidRecordID;
  int32_t InventoryResultId = COVAPIInvalidRecordID;

 protected:
  void Construct() override;

 private:
  void FillArguments(TOVDBService* service);
  void OpenResults();
};

class TOVCashFlowPerformanceForm : public TOVPlanMonitorPlugInForm {
  OV_CLASS(TOVCashFlowPerformanceForm, TOVPlanMonitorPlugInForm)
 public:
  explicit TOVCashFlowPerformanceForm(const TOVContainedFormArgs& args);

  static void RequiredServices(TOVRequiredServicesList& list);

  TDataModuleClass GetDataModuleClass() override;
  TOVContainedFormClass GetOptionsFormClass() override;
  int32_t GetOptionsCaptionId() override { return 13815; }
  void AddDrillDownVerbs() override;
  void RedisplayResults() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  TOVCashFlowPerformanceDataModule* CashFlowModule() const;

  TTabSheet *ProfitabilityTabSheet = nullptr, *RevenuesTabSheet = nullptr, *ExpensesTabSheet = nullptr,
            *IndicatorsTabSheet = nullptr;
  int32_t ProfitabilityButton = -1;

 protected:
  void AfterConstruction() override;
};

#pragma once
// The compared lateness report: the demand orders of the current scenario
// over a horizon with their new lateness, the difference against a selected
// scenario, the percentage increase and the order value, computed by the
// server.

#include "plugins/reports/OVReportDefinitionForm_FRM.h"

class TDataSource;
class TOVDBService;
class TOVTable;
class TOVTransaction;
class TQSleeper;

class TOVComparedLatenessDefinitionForm : public TOVReportDefinitionForm {
  OV_CLASS(TOVComparedLatenessDefinitionForm, TOVReportDefinitionForm)
 public:
  explicit TOVComparedLatenessDefinitionForm(TComponent* owner);

  enum THeaderValue { hCurrent, hCompared, hStart, hEnd, HeaderValueCount };
  enum TColumn {
    cSite, cWarehouse, cItem, cDescription, cLeadTime, cQuantity, cUOM, cOrderType, cOrder, cCustomer, cDueDate,
    cNewLateness, cDeltaLateness, cIncrease, cValue, ColumnCount
  };

  TOVTransaction* ServiceTransaction = nullptr;
  TOVDBService* ComparedLatenessService = nullptr;
  TQSleeper* QSleeper = nullptr;
  TOVTable* ComparedLatenessTable = nullptr;
  TDataSource* ComparedLatenessDataSource = nullptr;
  TOVTable* ComparedLatenessOrderTable = nullptr;

  TQRCustomBand* HeaderBand = nullptr;
  TQRCustomBand* ColumnHeaderBand = nullptr;
  TQRCustomBand* DetailBand = nullptr;
  TQRLabel* HeaderValues[HeaderValueCount] = {};
  TQRLabel* ColumnLabels[ColumnCount] = {};
  TQRLabel* DetailValues[ColumnCount] = {};

  double ReportTime = 0;
  int32_t Horizon = 0;
  // The end the service gets: the report time plus the whole days, one day at least.
  double EndDate = 0;
  QString CurrentScenarioName, ComparedScenarioName;
  int32_t SiteID = -1, WarehouseID = -1, ItemID = -1, BuyerPlannerID = -1;
  int32_t MinimumLateness = 0;
  int32_t OrderType = 2;
  int32_t SortIndex = 0;

  bool PrepareData() override;
  // The current order row's texts, by column.
  QStringList RowTexts();
  // "FOR", "CO Line" or nothing, by the order's class.
  QString OrderTypeText();

 private:
  void FillHeader();
  QString NameText(const QString& name) const;
  bool m_fieldsAdded = false;
};

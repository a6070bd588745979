#pragma once
// The compared excess inventory report: warehouse item by warehouse item the
// excess inventory of the current scenario against a selected one, computed
// by the server; the compared scenario's on-hand quantity is read from that
// scenario through a session of the form's own.

#include "plugins/reports/OVReportDefinitionForm_FRM.h"

class TDataSource;
class TOVDBService;
class TOVRootTransaction;
class TOVTable;
class TOVTransaction;
class TQSleeper;
struct IOVSession;

class TOVComparedExcessInventoryDefinitionForm : public TOVReportDefinitionForm {
  OV_CLASS(TOVComparedExcessInventoryDefinitionForm, TOVReportDefinitionForm)
 public:
  explicit TOVComparedExcessInventoryDefinitionForm(TComponent* owner);
  ~TOVComparedExcessInventoryDefinitionForm() override;

  enum THeaderValue { hCurrent, hCompared, hLastOnHandUpdate, hFilter, hSort, HeaderValueCount };
  enum TColumn {
    cSite, cWarehouse, cItem, cDescription, cStandardCost, cSafetyStock, cUOM, cLeadTime, cOnHandCurrent,
    cOnHandCompared, cExcessCurrent, cExcessCompared, cExcessDelta, cReleasedCurrent, cReleasedCompared,
    cReleasedDelta, cTotalDeltaValue, ColumnCount
  };
  static constexpr int TotalCount = 9;

  TOVTransaction* ServiceTransaction = nullptr;
  TOVDBService* ComparedExcessInventoryService = nullptr;
  TQSleeper* QSleeper = nullptr;
  TOVTable* ComparedExcessInventoryTable = nullptr;
  TDataSource* ComparedExcessInventoryDataSource = nullptr;
  TOVTable* ComparedExcessInventoryItemTable = nullptr;
  // Bound to the compared session at run time; not the previewer's.
  TComponent* ComparedComponents = nullptr;
  TOVRootTransaction* ComparedRootTransaction = nullptr;
  TOVTransaction* ComparedTransaction = nullptr;
  TOVTable* ComparedItemTable = nullptr;

  TQRCustomBand* HeaderBand = nullptr;
  TQRCustomBand* ColumnHeaderBand = nullptr;
  TQRCustomBand* DetailBand = nullptr;
  TQRCustomBand* SummaryBand = nullptr;
  TQRLabel* HeaderValues[HeaderValueCount] = {};
  TQRLabel* DetailValues[ColumnCount] = {};
  TQRLabel* TotalValues[TotalCount] = {};

  double ReportTime = 0;
  QString CurrentScenarioName, ComparedScenarioName;
  bool TopDown = false;
  int32_t SiteID = -1, WarehouseID = -1, ItemID = -1, BuyerPlannerID = -1;
  int32_t SortIndex = 0;
  QString OptionText, SortText;

  bool PrepareData() override;
  // The current item row's texts, by column; the compared on-hand of the same warehouse item.
  QStringList RowTexts();
  // The nine totals of the result header.
  QStringList TotalTexts() const;
  IOVSession* ComparedSession() const { return m_comparedSession.get(); }

 private:
  void FillHeader();
  bool ReadResult(int32_t resultID);
  QString FloatText(const TDataSet& table, const QString& field) const;
  ComPtr<IOVSession> m_comparedSession;
  bool m_fieldsAdded = false;
};

#pragma once
// The recommendations report: the recommendations the requirements engine
// left in the plan, filtered by the options, grouped by recommended action
// and sorted as chosen.

#include <bitset>

#include "plugins/reports/OVReportDefinitionForm_FRM.h"

class TDataSource;
class TOVEnumLookupDataSet;
class TOVTable;

class TOVRcmReportDefinitionForm : public TOVReportDefinitionForm {
  OV_CLASS(TOVRcmReportDefinitionForm, TOVReportDefinitionForm)
 public:
  explicit TOVRcmReportDefinitionForm(TComponent* owner);

  enum THeaderValue {
    hItem, hSite, hWarehouse, hProject, hBuyerPlanner, hHorizon, hMinDateChange, hMinQuantityChange,
    hLastOnHandUpdate, hLastRequirementsRun, hOrderType, hAction, HeaderValueCount
  };
  enum TColumn {
    cSite, cWarehouse, cItem, cProject, cOrderType, cRcmQty, cInitialQty, cQtyChange, cUOM, cRcmDate, cInitialDate,
    cDateChange, cSupplyOrder, ColumnCount
  };

  TOVTable* RecommendationTable = nullptr;
  TOVTable* FilterByBuyerPlannerTable = nullptr;
  TDataSource* FilterByBuyerPlannerDataSource = nullptr;
  TOVEnumLookupDataSet* ClassLookupDataSet = nullptr;

  TQRCustomBand* HeaderBand = nullptr;
  TQRCustomBand* ColumnHeaderBand = nullptr;
  TQRCustomBand* ActionGroupBand = nullptr;
  TQRCustomBand* ActionGroupFooterBand = nullptr;
  TQRCustomBand* DetailBand = nullptr;
  TQRLabel* HeaderValues[HeaderValueCount] = {};
  TQRLabel* ActionValue = nullptr;
  TQRLabel* DetailValues[ColumnCount] = {};

  int32_t DurationPrecision = 2;
  TOVDurUnit DurationUnit = ovduAuto;
  double LastOnHandUpdate = 0;
  double LastRequirementsRun = 0;
  int32_t SortBy = 0;
  std::bitset<192> OrderTypes;
  std::bitset<16> Actions;
  QString ItemCode, SiteCode, WarehouseCode, ProjectCode;
  int32_t BuyerPlannerID = -1;
  // Invalid (OVEmptyDuration) when absent.
  int32_t MinDateChange = 0;
  double MinQuantityChange = -1;
  int32_t Horizon = 0;

  bool PrepareData() override;
  // The supply order's class text and its code (or "TRN: " and the
  // transaction code) of the current recommendation, by its class.
  QString CalcSupplyOrderCls() const;
  QString CalcSupplyOrderCode() const;
  // The current recommendation's texts, by column.
  QStringList RowTexts() const;

 private:
  void ReadOptions();
  void FillHeader();
  void BuildFilter();
  QString FieldText(const QString& field) const;
  bool m_fieldsAdded = false;
  bool m_noBuyerPlanner = false;
};

#pragma once
// The items where-used report: for one item, every warehouse item of it and,
// under each, the direct parents that use it, with their site, warehouse,
// project, whether the use is a direct consumption and its dates.

#include "plugins/reports/OVReportDefinitionForm_FRM.h"

class TDataSource;
class TOVDBService;
class TOVTable;
class TOVTransaction;
class TQSleeper;

class TOVWhereUsedItemReportForm : public TOVReportDefinitionForm {
  OV_CLASS(TOVWhereUsedItemReportForm, TOVReportDefinitionForm)
 public:
  explicit TOVWhereUsedItemReportForm(TComponent* owner);

  enum THeaderValue { hItem, hSite, hWarehouse, hProject, HeaderValueCount };
  enum TUsageColumn { uItem, uSite, uWarehouse, uProject, uDirect, uEffectivity, uExpiry, UsageColumnCount };

  TOVTransaction* ServiceTransaction = nullptr;
  TOVDBService* WhereUsedService = nullptr;
  TOVTable* WhereUsedTable = nullptr;
  TDataSource* WhereUsedDataSource = nullptr;
  TOVTable* WarehouseItemUsedTable = nullptr;
  TDataSource* WarehouseItemUsedDataSource = nullptr;
  TOVTable* UsageTable = nullptr;
  TOVTable* WarehouseItemTable = nullptr;
  TOVTable* ItemTable = nullptr;
  TQSleeper* QSleeper = nullptr;
  TQRCustomBand* HeaderBand = nullptr;
  TQRCustomBand* ColumnHeaderBand = nullptr;
  TQRCustomBand* DetailBand = nullptr;
  TQRCustomBand* UsageBand = nullptr;
  TQRLabel* HeaderValues[HeaderValueCount] = {};
  TQRLabel* DetailValues[3] = {};
  TQRLabel* UsageTexts[UsageColumnCount] = {};

  // 1 to 6: which of the item keys was given.
  int32_t Level = 0;
  int32_t ItemRecordID = -1;

  bool PrepareData() override;
  // The texts of the utilized warehouse item's band: code, site, warehouse.
  QStringList WarehouseItemTexts() const;
  // The texts of the current usage row, by column.
  QStringList UsageRowTexts() const;
  // A usage date: "None" when empty or when the use is not a direct consumption.
  QString UsageDateText(bool directConsumption, const OleVariant& date) const;

 private:
  bool ReadResult(int32_t resultID);
  bool m_fieldsAdded = false;
};

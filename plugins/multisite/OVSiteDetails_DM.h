#pragma once
// The Site Detail applet's data module: the site with its group, default
// calendar and parameter overrides, the site's daily operation costs by
// effective date, and the value lists of its enumerated fields. A daily cost
// must be a number of 0 or more; anything else is refused with a warning
// and the cost keeps its value.

#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/SysUtils.h"

// Raised inside the daily-cost check for a negative cost; carries no text.
class ENegativeValueException : public Exception {
  OV_CLASS(ENegativeValueException, Exception)
 public:
  ENegativeValueException() : Exception(QString()) {}
};

class TSiteDetailsDataModule : public TOVDataModule {
  OV_CLASS(TSiteDetailsDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  static constexpr int32_t SInvalidCost = 12820, SNegativeCost = 12866;

  // The override fields of the site, each with its "ClsType" companion.
  static const QStringList& OverrideFields();

  TOVTable* SiteTable = nullptr;
  TOVTable* OperationCostTable = nullptr;
  TDataSource* SiteDataSource = nullptr;
  TOVEnumLookupDataSet *TimeZoneLookup = nullptr, *SourcingSelectionMethodLookup = nullptr,
                       *RcmAllocTypeLookup = nullptr, *SafetyStockUseLookup = nullptr;
  TDataSource *TimeZoneDataSource = nullptr, *SourcingSelectionMethodDataSource = nullptr,
              *RcmAllocTypeDataSource = nullptr, *SafetyStockUseDataSource = nullptr;
  // Whether the schema has operation costs; without them the cost table stays closed.
  bool HasOperationCosts = false;

  // The site table, the costs when the schema has them, and the value lists.
  void OpenTables() override;
  void CloseTables() override;

  // ---- Handlers
  void OperationCostTabledailyCostSetText(TField* sender, const QString& text);
  void OperationCostTableNewRecord(TDataSet* dataSet);
  void OperationCostTablestartDateGetText(TField* sender, QString& text, bool displayText);

 protected:
  void Construct() override;

 private:
  void Warn(int32_t id);
};

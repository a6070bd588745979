#pragma once
// The Resource Utilization applet's data module: the two load services and
// their result tables in a transaction that never commits, the look-up
// tables that name the requested objects, the in-memory series and points
// with their date bucketers, the calculated fields of a load point and the
// texts of its durations, percentages and dates.

#include "foundation/OVDateGroup_UNT.h"
#include "osframework/OVDatamodule_DM.h"

class TOVDBService;
class TOVMemoryDatasetBucketer;
class TOVRAMTable;

class TOVResourcesUtilisationDataModule : public TOVDataModule {
  OV_CLASS(TOVResourcesUtilisationDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTransaction* ServiceTransaction = nullptr;
  TOVDBService* ResourceUtilizationService = nullptr;
  TOVDBService* DetailledUtilzationService = nullptr;
  TOVTable* RscUtilizationTable = nullptr;
  TOVTable* PerRscUtilizationTable = nullptr;
  TOVTable* RscUtilDataTable = nullptr;
  TOVTable* DetailledRscUtilTable = nullptr;
  TOVTable* DetailledRscUtilDataTable = nullptr;
  TDataSource* RscUtilizationDataSource = nullptr;
  TDataSource* PerRscUtilisationDataSource = nullptr;
  TDataSource* DetailledRscUtilDataSource = nullptr;
  TOVTable* ProductionResourceTable = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* ResourceGroupTable = nullptr;
  TOVTable* SiteGroupTable = nullptr;
  TOVRAMTable* RUSeriesRAMTable = nullptr;
  TOVRAMTable* RUPointsRAMTable = nullptr;
  TOVMemoryDatasetBucketer* RUSeriesMemoryDataset = nullptr;
  TOVMemoryDatasetBucketer* RUPointsMemoryDataset = nullptr;
  TDataSource* RUSeriesMemoryDataSource = nullptr;

  // The five tables that hold a service's result.
  std::vector<TOVTable*> ResultTables() const;

  // State written by the applet.
  int32_t Precision = 2;  // decimals of duration texts
  TOVGroupMode GroupMode = ovgrOneDay;
  uint8_t ViewMode = 0;    // 0 percentage, 1 hours: the unit of the "_Y" values
  int32_t Threshold = 100;  // percent of the available time beyond which use is overload

  // ---- handlers
  void RUPointsMemoryDatasetCalcFields(TDataSet* dataSet);
  void DateTimeFieldToString(TField* sender, QString& text, bool displayText);
  void DurationFieldToString(TField* sender, QString& text, bool displayText);
  void PercentageFieldToString(TField* sender, QString& text, bool displayText);
  void MixeFieldToString(TField* sender, QString& text, bool displayText);

  // Hours with Precision decimals; a percentage without decimals, -1 "Infinite".
  QString DurationText(double seconds) const;
  QString PercentageText(double value);

 protected:
  void Construct() override;
};

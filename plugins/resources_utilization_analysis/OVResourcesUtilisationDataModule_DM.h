#pragma once
// The Resource Utilization applet's data module: the two load services and
// their result tables in a transaction that never commits, the look-up
// tables that name the requested objects, the in-memory series and points
// with their date bucketers, the calculated fields of a load point and the
// texts of its durations, percentages and dates.

#include <cmath>
#include <functional>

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

  // ---- loads
  // Told the percentage done and the unique code of the resource being copied.
  using TLoadProgress = std::function<void(int percent, const QString& resourceCode)>;
  // The rows of the global result into the series and points, replacing all
  // loaded data; false when the result is not found.
  bool CopyGlobalResult(int32_t resultID, const TLoadProgress& progress);
  // The day rows of the detailed result, replacing the resource's points; its
  // series row is added when missing (seriesAdded).
  bool CopyDetailedResult(int32_t resultID, int32_t resourceID, const TLoadProgress& progress, bool& seriesAdded);
  void ClearData();
  void ClearPointsOf(int32_t resourceID);
  // The series row's number, or -1 (the position then stays).
  int32_t LocateSeriesRecord(int32_t resourceID);
  // The day a load row belongs to: the whole day nearest to its server date.
  static TDateTime LoadDay(double serverDate) { return std::trunc(serverDate + 0.5); }

  // Hours with Precision decimals; a percentage without decimals, -1 "Infinite".
  QString DurationText(double seconds) const;
  QString PercentageText(double value);

 protected:
  void Construct() override;
};

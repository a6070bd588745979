#pragma once
// The Resource Plan applet's data module: the resource plan service and its
// result tables in a transaction that never commits, the five re-planning
// business rules in a transaction of their own, the look-up tables of orders,
// steps, constraints, operations and distribution processes, and the
// in-memory series, points, calendar and links the plan is copied into with
// the derived fields and texts of a step.

#include <functional>
#include <vector>

#include "osframework/OVDatamodule_DM.h"

class TOVDBService;
class TOVMemoryDataset;
class TOVRAMTable;

// One legend entry: a record and its text.
struct TOVViewInfo {
  int32_t ID = 0;
  QString Text;
  bool operator==(const TOVViewInfo&) const = default;
};
using TOVViewInfoList = std::vector<TOVViewInfo>;

// What a copy of the plan needs of the applet and hands back to it.
struct TOVSOStepCopy {
  TDateTime HorizonStart = 0, HorizonEnd = 0;  // the clip, from the horizon options
  bool GraphVisible = true;
  int32_t FilteredSupplyOrder = -1;  // a grid-only order drill-down: only its steps
  std::function<void(int percent, const QString& text)> Progress;
  TOVViewInfoList Resources, Operations, Items;
  int32_t MinLateness = 0, MaxLateness = 0;
};

class TOVResourcesUtilisationConsumingSODataModule : public TOVDataModule {
  OV_CLASS(TOVResourcesUtilisationConsumingSODataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTransaction *NoCommitTransaction = nullptr, *CommitTransaction = nullptr, *DataLookupTransaction = nullptr;
  TOVDBService* RscUtilSOStepsService = nullptr;
  TOVDBService* ChangeResourceService = nullptr;
  TOVDBService* TransferSupplyOrderService = nullptr;
  TOVDBService* SubcontractMOStepService = nullptr;
  TOVDBService* DeleteSpecializedOperation = nullptr;
  TOVDBService* IBORResourceChangeService = nullptr;

  TOVTable *RscUtilSOStepsTable = nullptr, *RscUnitTable = nullptr, *RscUtilSOStepDataTable = nullptr,
           *CalendarTable = nullptr, *SOStepLinkTable = nullptr;
  TDataSource* RscUtilSOStepsDataSource = nullptr;
  TOVTable *MOTable = nullptr, *MOStepsTable = nullptr, *OperationStepTable = nullptr, *StepConstraintTable = nullptr,
           *OperationTable = nullptr, *PotentialRSCTable = nullptr, *WarehouseItemTable = nullptr,
           *DistributionProcessTable = nullptr;
  TOVTable *SiteGroupTable = nullptr, *SiteTable = nullptr, *ResourceGroupTable = nullptr,
           *ProductionResourceTable = nullptr;

  TOVRAMTable *RPSeriesRAMTable = nullptr, *RPPointsRAMTable = nullptr, *CalendarRAMTable = nullptr,
              *LinksRAMTable = nullptr;
  TOVMemoryDataset *RPSeriesMemoryDataset = nullptr, *RPPointsMemoryDataset = nullptr,
                   *CalendarMemoryDataset = nullptr, *LinksMemoryDataset = nullptr;

  // State written by the applet.
  TDateTime HorizonStart = 0, HorizonEnd = 0;
  int32_t DurationPrecision = 2;
  int32_t OnTimeTolerance = 1;  // days

  // ---- handlers
  void RPPointsMemoryDatasetCalcFields(TDataSet* dataSet);
  void StepConstraintTableCalcFields(TDataSet* dataSet);

  // ---- the plan
  // The result object's units, steps, calendars and links into the memory
  // datasets, emptied first; false when the result is not found (all empty).
  bool CopySOStepResult(int32_t resultID, TOVSOStepCopy& copy);
  void ClearAll();
  // The steps' result tables and the constraints' look-ups, closed before a request.
  void CloseResultTables();

  // Hours with DurationPrecision decimals; a lateness in days.
  QString DurationText(double seconds) const;
  QString LatenessText(double seconds) const;

 protected:
  void Construct() override;

 private:
  QString Message(int32_t id);
  void FillSeriesMemory(TOVSOStepCopy& copy);
  void FillPointsMemory(TOVSOStepCopy& copy);
  void FillCalendarMemory(TOVSOStepCopy& copy);
  void FillLinksMemory(TOVSOStepCopy& copy);
};

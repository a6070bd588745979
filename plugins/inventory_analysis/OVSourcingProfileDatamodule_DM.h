#pragma once
// The Sourcing Profile applet's data: "Sourcing Process Load Metrics" for one
// warehouse item and horizon, copied into in-memory tables in one of two
// shapes (day buckets, or the item's user-defined bucket periods), with the
// load proportions derived per row; targets and maximums edited in the
// period shape are written to the item's "BOSourcingProfile" records in an
// edition transaction that commits into the applet's change log.

#include <functional>
#include <memory>

#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "plugins/inventory_analysis/OVSourcingDoubleCollection_O.h"

class TOVDBService;
class TOVMemoryDataset;
class TOVMemoryDatasetBucketer;
class TOVRAMTable;

class TOVSourcingProfileDataModule : public TOVDataModule {
  OV_CLASS(TOVSourcingProfileDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  ~TOVSourcingProfileDataModule() override;

  // The text of a sourcing process class (its id modulo 256).
  static int32_t ClassTextId(int32_t classId);
  QString ClassText(int32_t classId);

  // ---- components
  TOVTransaction* ServiceTransaction = nullptr;
  TOVDBService* SourcingProfileService = nullptr;
  TOVTable* SourcingProcessLoadTable = nullptr;
  TDataSource* SourcingProcessLoadDataSource = nullptr;
  TOVTable* SourcingProcessTable = nullptr;
  TDataSource* SourcingProcessDataSource = nullptr;
  TOVTable* SourcingDataTable = nullptr;
  TOVTable* SourcingProfileDataTable = nullptr;
  TOVTable* WarehouseItemTable = nullptr;
  TOVTransaction* EditionTransaction = nullptr;
  TOVTable* SourcingProfileEditionTable = nullptr;
  TOVRAMTable* SourceRAMTable = nullptr;
  TOVMemoryDatasetBucketer* SourceDataset = nullptr;
  TOVRAMTable* SourcingDataRAMTable = nullptr;
  TOVRAMTable* SourcingProfileDataRAMTable = nullptr;
  TOVMemoryDatasetBucketer* DataDataset = nullptr;
  TDataSource* DataDataSource = nullptr;
  TOVMemoryDataset* PieChartDataset = nullptr;

  // ---- state
  int32_t CurrentItem = COVAPIInvalidRecordID;
  bool Aggregated = false;
  bool CustomBuckets = false;
  bool DailyLoaded = false, ProfileLoaded = false;
  TDateTime RequestStart = 0, RequestEnd = 0;
  int32_t ResultID = COVAPIInvalidRecordID;
  bool TargetsChanged = false;
  TOVBucketPeriods* BucketPeriods = nullptr;
  bool Loading = false;

  // ---- events, each with the module as sender
  std::function<void(TOVSourcingProfileDataModule*)> OnBeforeRequest, OnRequestDone, OnLoadStart, OnLoadEnd,
      OnTargetChanged, OnAfterCopy;
  std::function<void(TOVSourcingProfileDataModule*, int32_t percent)> OnLoadProgress;
  // Starts the service in the applet; the module's completion routine is given.
  std::function<void(TOVSourcingProfileDataModule*, IOVDBService* service, const TOVDBServiceCallback& done)>
      StartService;

  // Asks for the item unless it is the one shown. constraintType 0 fully
  // constrained, 1 fully unconstrained.
  void Request(int32_t itemId, int32_t constraintType, TDateTime start, TDateTime end);
  // Asks for the item shown again.
  void ForceRequest(int32_t constraintType, TDateTime start, TDateTime end);
  void ClearRequest();
  // The completion routine of a request.
  void RequestDone(IOVDBService* service, int32_t status);
  void SetAggregated(bool flag);
  // Binds the shape, loading the result into it when it has not been yet.
  void SetCustomBuckets(bool flag);
  QString KeyField() const { return QString::fromLatin1(Aggregated ? "type" : "id"); }
  // The chart horizon: period numbers in the period shape, else dates.
  double HorizonFirst() const;
  double HorizonLast() const;
  QString ItemCode();
  QString ItemUOM();
  // The current row's bucket total of targets, posted without writing its profile.
  void PostTotalTarget(double total);
  // Keep and give back DataDataset's record number with its controls held.
  void SaveRecNo();
  void RestoreRecNo();

  // ---- handlers
  void SourceDatasetcodeGetText(TField* sender, QString& text, bool displayText);
  void DataDatasetcodeGetText(TField* sender, QString& text, bool displayText);
  void DataDatasettargetQtyGetText(TField* sender, QString& text, bool displayText);
  void DataDatasetmaxQtyGetText(TField* sender, QString& text, bool displayText);
  void DataDatasettargetLoadProportionGetText(TField* sender, QString& text, bool displayText);
  void DataDatasetPercentageGetText(TField* sender, QString& text, bool displayText);
  void DataDatasetstartDateGetText(TField* sender, QString& text, bool displayText);
  void DataDatasetCalcFields(TDataSet* dataSet);
  void SourceDatasetCalcFields(TDataSet* dataSet);
  void DataDatasetBeforeInsertOrDelete(TDataSet* dataSet);
  void DataDatasetBeforeEdit(TDataSet* dataSet);
  void DataDatasetAfterEdit(TDataSet* dataSet);
  void DataDatasetBeforePost(TDataSet* dataSet);
  void DataDatasetAfterPost(TDataSet* dataSet);

 protected:
  void Construct() override;

 private:
  void DeleteAllRows();
  void LoadResult();
  void Rebucket(TOVMemoryDatasetBucketer* dataSet);
  TOVMemoryDataset* Rows() const { return CustomBuckets ? m_profileRows : m_dailyRows; }
  bool IsRealProcess(TField* sender) const;
  static void SetTotalTarget(TDataSet& row, double total);
  // Writes the row's target and maximum into its profile, made when missing,
  // and commits; false when the commit failed (nothing kept).
  bool StoreProfile(TDataSet& row, double& storedTarget);

  TOVMemoryDataset* m_sourceRows = nullptr;
  TOVMemoryDataset* m_dailyRows = nullptr;
  TOVMemoryDataset* m_profileRows = nullptr;
  double m_rememberedTarget = 0;
  bool m_posting = false;
  bool m_notifyPending = false;
  int m_savedRecNo = 0;
};

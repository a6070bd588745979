#pragma once
// The Storage and Transportation Utilization applet's data module: the
// capacity load service and its result tables in a transaction that never
// commits, copied level by level into in-memory tables on demand (the
// capacity resources, the capacity UOMs of one resource, the categories of
// one UOM with their available capacity stacked day by day), the look-up
// tables that name the requested objects, the calculated fields and the
// texts of the figures.

#include <cmath>
#include <functional>
#include <vector>

#include "osframework/OVDatamodule_DM.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVDoubleCollection_O.h"

class TOVDBService;
class TOVMemoryDataset;
class TOVMemoryDatasetBucketer;
class TOVRAMTable;

// The running total of available capacity of one day.
class TOVCategoryFloatItem : public TOVDoubleItem {
  OV_CLASS(TOVCategoryFloatItem, TOVDoubleItem)
 public:
  explicit TOVCategoryFloatItem(TCollection* collection) : TOVDoubleItem(collection) {}
  double Capacity = 0;
};

class TOVCapacityUtilizationDataModule : public TOVDataModule {
  OV_CLASS(TOVCapacityUtilizationDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // ---- components
  TOVTransaction* ServiceTransaction = nullptr;
  TOVDBService* CapacityRscService = nullptr;
  TOVTable* CapacityRscUtilizationTable = nullptr;
  TOVTable* CapacityResourceTable = nullptr;
  TOVTable* CapacityUOMTable = nullptr;
  TOVTable* CapacityUtilDataTable = nullptr;
  TOVTable* CapacityCategoryTable = nullptr;
  TOVTable* CapacityCategoryDataTable = nullptr;
  TDataSource* CapacityRscUtilizationDataSource = nullptr;
  TDataSource* CapacityResourceDataSource = nullptr;
  TDataSource* CapacityUOMDataSource = nullptr;
  TDataSource* CapacityCategoryDataSource = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* WarehouseTable = nullptr;
  TOVTable* CapacityRscTable = nullptr;
  TOVTable* CapUOMTable = nullptr;
  TOVRAMTable *ResourceRAMTable = nullptr, *CapacityUOMRAMTable = nullptr, *ResourceDataRAMTable = nullptr,
              *CapacityUOMDataRAMTable = nullptr, *CategoryRAMTable = nullptr, *CategoryDataRAMTable = nullptr;
  TOVMemoryDataset *ResourceDataset = nullptr, *CapacityUOMDataset = nullptr, *CategoryDataset = nullptr;
  TOVMemoryDatasetBucketer *ResourceDataDataset = nullptr, *CapacityUOMDataDataset = nullptr,
                           *CategoryDataDataset = nullptr;

  // The six in-memory datasets, series before their data.
  std::vector<TDataSet*> MemoryDatasets() const;
  // The six result tables.
  std::vector<TOVTable*> ResultTables() const;

  // ---- state
  int32_t ResultId = -1;
  int32_t CurrentResourceId = -1;
  int32_t CurrentUOMId = -1;
  bool Loading = false;
  std::vector<int32_t> ObjectIds, WarehouseRoles;

  // ---- events (an unset one is skipped)
  using TNotify = std::function<void(TOVCapacityUtilizationDataModule* sender)>;
  using TProgress = std::function<void(TOVCapacityUtilizationDataModule* sender, int32_t percent)>;
  using TStartService =
      std::function<void(IOVDBService* service, int32_t parameter, const TOVDBServiceCallback& done)>;
  TNotify OnBeforeService, OnServiceEnd, OnLoadStart, OnLoadEnd;
  TProgress OnProgress;
  TStartService OnStartService;

  // ---- operations
  // Starts the service over the objects (sites, warehouses, storage or
  // transport resources) with one role per warehouse entry.
  void RequestMetrics(const std::vector<int32_t>& objectIds, bool isTransport, TDateTime startDate,
                      TDateTime endDate, int32_t capacityMode, const std::vector<int32_t>& warehouseRoles);
  // The completion of the service: status 0 loads the resource level.
  void ServiceDone(IOVDBService* service, int32_t status);
  void ClearResourceLevel();
  void SelectResource(int32_t resourceId);
  void SelectCapacityUOM(int32_t uomId);
  // The object's unique code from the look-up table the context key names.
  QString GetObjectCode(int32_t id, const QString& key);
  bool IsResourceLoaded(int32_t id);

  void LoadResourceLevel();
  void LoadCapacityUOMLevel();
  void LoadCategories();
  // Deletes every row, with the dataset's controls off.
  static void EmptyDataset(TDataSet* dataSet);
  // The day a server date belongs to: the nearest whole day.
  static TDateTime RoundDay(double date) { return std::trunc(date + 0.5); }

  // ---- handlers
  void ResourceDataDatasetCalcFields(TDataSet* dataSet);
  void CapacityUOMDataDatasetCalcFields(TDataSet* dataSet);
  void CategoryDataDatasetCalcFields(TDataSet* dataSet);
  void CapacityResourceTableCalcFields(TDataSet* dataSet);
  void CapacityUOMTableCalcFields(TDataSet* dataSet);
  void DateFieldGetText(TField* sender, QString& text, bool displayText);
  void FromWarehouseCodeGetText(TField* sender, QString& text, bool displayText);
  void ResourceGroupCodeGetText(TField* sender, QString& text, bool displayText);
  void UtilizationGetText(TField* sender, QString& text, bool displayText);
  void TotalCapacityAvailableGetText(TField* sender, QString& text, bool displayText);
  void CategoryDataDatasetcapacityAvailableGetText(TField* sender, QString& text, bool displayText);
  void ServiceTransactionAfterRefresh();

  QString Message(int32_t id);

 protected:
  void Construct() override;

 private:
  enum class TLevel { Resource, CapacityUOM };
  void LoadLevel(TLevel level);
  bool PositionOnResult();
  void Progress(int32_t percent);
};

#pragma once
// The order lateness data module: the three server services of the analysis
// ("Order Lateness Metrics", "Downstream Demand Metrics", "Expediting"), the
// tables their answers and a few look-ups are read through, the two tables
// priorities are written to, and the in-memory points (one per order) and
// legend rows; with each point's lateness in days and bubble radius, and the
// extremes the radius is scaled by.

#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVLookupDataSet_UNT.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "osframework/OVDatamodule_DM.h"
#include "services/mapper/OVMapperService_TLB.h"

// Class types of the orders the analysis knows (domain "U_TBOClassType").
enum : int32_t {
  CustomerOrderLineClassType = 8,
  ForecastClassType = 12,
  PurchaseOrderClassType = 29,
  DistributionOrderClassType = 11,
  ManufacturingOrderClassType = 18
};

class TOVOrderLatenessDataModule : public TOVDataModule {
  OV_CLASS(TOVOrderLatenessDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // Texts of the priorities, order types and lateness variations.
  static constexpr int32_t SCustomerOrder = 14180, SForecast = 14181, SPurchaseOrder = 14182,
                           SDistributionOrder = 14183, SManufacturingOrder = 14184, SMaximumPriority = 14197;

  void InitPriorityLookup();
  // Of the current point, in days; positive when late.
  double LatenessInDays(double due, double committed, double requested);
  void ComputeExtremes();
  // The class type of an object-server class id; -1 when unknown.
  int32_t ClassTypeOf(int32_t classId);
  // The text of an order's class; empty for a class the analysis does not know.
  QString OrderTypeText(int32_t classId);
  // The radius of a bubble of value v (the extremes of its sizing field given).
  double RadiusOf(double value, double minValue, double maxValue) const;
  QString Text(int32_t id);
  // The stored fields of the points but WarehouseItemID; loads write them with read-only off.
  void SetPointsReadOnly(bool readOnly);

  TOVTransaction* ServiceTransaction = nullptr;
  TOVTransaction* EditTransaction = nullptr;
  TOVDBService* OrderLatenessService = nullptr;
  TOVDBService* DownstreamDemandService = nullptr;
  TOVDBService* ExpeditingService = nullptr;

  TOVTable* OrderLatenessTable = nullptr;
  TOVTable* OrderLatenessDataTable = nullptr;
  TOVTable* DownStreamDemandTable = nullptr;
  TOVTable* DownstreamDemandDataTable = nullptr;
  TDataSource* OrderLatenessDataSource = nullptr;
  TDataSource* DownStreamDemandDataSource = nullptr;
  TOVTable *SiteTable = nullptr, *SiteGroupTable = nullptr, *WarehouseTable = nullptr, *WarehouseItemTable = nullptr,
           *ItemTable = nullptr, *CustomerTable = nullptr, *SupplierTable = nullptr, *BuyerPlannerTable = nullptr,
           *PlanningWarehouseItemGroupTable = nullptr;
  TOVTable* COLineTable = nullptr;
  TOVTable* PlanningSOTable = nullptr;

  TOVRAMTable* PointsTable = nullptr;
  TOVMemoryDataset* PointsDataset = nullptr;
  TOVMemoryDataset* SortedPointsDataset = nullptr;
  TOVRAMTable *PriorityRAMTable = nullptr, *OrderTypeRAMTable = nullptr, *CustomerRAMTable = nullptr,
              *SiteRAMTable = nullptr, *ItemsRAMTable = nullptr, *LatenessRAMTable = nullptr;
  TOVMemoryDataset *PriorityDataset = nullptr, *OrderTypeDataset = nullptr, *CustomerDataset = nullptr,
                   *SiteDataset = nullptr, *ItemsDataset = nullptr, *LatenessDataset = nullptr;
  TOVLookupDataSet* PriorityLookupDataSet = nullptr;

  int32_t Precision = 2;
  TOVDurUnit DurationUnit = ovduAuto;
  uint8_t OrderMode = 0;
  uint8_t ProblemType = 2;
  uint8_t ReferenceMode = 0;
  uint8_t OrderValueMode = 0;
  int32_t OnTimeThreshold = 0;
  double MinLateness = 0, MaxLateness = 0, MinShipment = 0, MaxShipment = 0, MinRevenue = 0, MaxRevenue = 0,
         MinProfit = 0, MaxProfit = 0;
  ComPtr<IOVMapper> TypeStatusMapper;

  // The points' calculated fields (lateness, Radius).
  void PointsDatasetCalcFields(TDataSet* dataSet);
  void SortedPointsDatasetCalcFields(TDataSet* dataSet);

 protected:
  void Construct() override;
};

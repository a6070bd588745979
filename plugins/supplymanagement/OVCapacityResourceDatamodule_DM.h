#pragma once
// The Capacity Resource Detail applet's data module: the storage or transport
// resource shown, its bucket series with buckets and capacities, its capacity
// profiles, the capacity units and categories with their linked and default
// costing marks, the warehouse items stored in a storage resource with their
// unit conversions, and the lookups of the applet's dialogs. It keeps the ids
// of the resource's linked units and categories, fills new capacities and
// conversions, and opens or closes the dependent tables together.

#include <QtCore/QList>

#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBLinks.h"

class TOVCapacityResourceDataModule : public TOVDataModule {
  OV_CLASS(TOVCapacityResourceDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* StorageTable_ = nullptr;
  TOVTable* TransportTable_ = nullptr;
  TOVTable* CapacityUOMTable_ = nullptr;
  TOVTable* CapacityCategoryTable_ = nullptr;
  TOVTable* CapacityProfileTable_ = nullptr;
  TOVTable* CapacityProfileGridTable_ = nullptr;
  TOVTable* CapacityUOMGridTable_ = nullptr;
  TOVTable* CapacityCategoryGridTable_ = nullptr;
  TOVTable* LkpCapacityUOMTable_ = nullptr;
  TOVTable* LkpCapacityCategoryTable_ = nullptr;
  TOVTable* LkpCapacityResourceTable_ = nullptr;
  TOVTable* BucketTypeTable_ = nullptr;
  TOVTable* BucketPeriodTable_ = nullptr;
  TOVTable* CapacityTable_ = nullptr;
  TOVTable* LkpBucketTypeTable_ = nullptr;
  TOVTable* WarehouseItemTable_ = nullptr;
  TOVTable* CapacityUOMConversionTable_ = nullptr;
  TOVTable* LkpWarehouseItemTable_ = nullptr;
  TOVTable* LkpWarehouseTable_ = nullptr;
  TOVTable* LkpStorageTable_ = nullptr;
  TOVEnumLookupDataSet* ConstraintTypeRscStringDataSet = nullptr;

  // The applet points it at the table of the shown resource's kind.
  TDataSource* MResourceDataSource = nullptr;
  TDataSource* MBucketTypeDataSource = nullptr;
  TDataSource* MBucketPeriodDataSource = nullptr;
  TDataSource* MWarehouseItemDataSource = nullptr;
  TDataSource* MCapacityUOMConversionDataSource = nullptr;
  TDataSource* MLkpWarehouseTableDataSource = nullptr;

  // The shown resource; COVAPIInvalidRecordID when none.
  int32_t CapacityResourceID = COVAPIInvalidRecordID;

  void OpenCapacityTables();
  void CloseCapacityTables();
  bool IsCapacityUOMLinked(int32_t id) const { return m_linkedUOMs.contains(id); }
  bool IsCapacityCategoryLinked(int32_t id) const { return m_linkedCategories.contains(id); }
  bool IsDefaultCostingUOM(int32_t id);

  // ---- Handlers
  void StorageTable_CalcFields(TDataSet* dataSet);
  void CapacityTable_NewRecord(TDataSet* dataSet);
  void CapacityUOMConversionTable_NewRecord(TDataSet* dataSet);
  void MResourceDataSourceDataChange(TField* field);
  void BucketTypePcodeSetText(TField* sender, const QString& text);
  void CapacityCategoryGridTable_CalcFields(TDataSet* dataSet);
  void CapacityUOMGridTable_CalcFields(TDataSet* dataSet);

 protected:
  void Construct() override;

 private:
  QList<int32_t> m_linkedUOMs;
  QList<int32_t> m_linkedCategories;
};

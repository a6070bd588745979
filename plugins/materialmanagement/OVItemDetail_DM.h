#pragma once
// The Item Detail applet's data module: the warehouse item shown with its
// computed quantities and inventory plan policy, its sourcing processes and
// profiles, setup values, buyers/planners and project, the bucket series
// and periods of the lookups, and the value lists of its coded fields.

#include <QtCore/QString>

#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBLinks.h"
#include "services/mapper/OVMapperService_TLB.h"

class TOVItemDetailDataModule : public TOVDataModule {
  OV_CLASS(TOVItemDetailDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // Class types (the type/status mapper maps them to the schema's class ids).
  static constexpr int32_t kFamilyType = 16, kWarehouseItemType = 17, kSourcingProcessType = 33,
                           kSetupValueType = 38, kSKUItemType = 43, kBuyerPlannerType = 62,
                           kDistributionProcessClass = 81, kProjectSKUItemType = 137;

  TOVTable* MasterTable_ = nullptr;
  TOVTable* SetupValueTable_ = nullptr;
  TOVTable* AllSetupValueTable_ = nullptr;
  TOVTable* SourcingProcessTable_ = nullptr;
  TOVTable* SourcingProfileTable_ = nullptr;
  TOVTable* DeleteSourcingProfileTable_ = nullptr;
  TOVTable* BuyerPlannerTable_ = nullptr;
  TOVTable* LkpBucketTypeTable_ = nullptr;
  TOVTable* LkpBucketPeriodTable_ = nullptr;
  TOVTable* ProjectTable_ = nullptr;
  TOVTable* LkpWarehouseItemTable_ = nullptr;
  TOVTable* AvailSourcingProcessTable_ = nullptr;
  TOVTable* DetailWarehouseItemTable_ = nullptr;
  TOVTable* DetailPWIGTable_ = nullptr;
  TOVTable* UDFWarehouseItemFamilyDataset = nullptr;
  TOVTable* UDFWarehouseSKUItemDataset = nullptr;

  TDataSource* MasterDataSource = nullptr;
  TDataSource* LkpWarehouseItemDataSource = nullptr;
  TDataSource* SetupValueDataSource = nullptr;
  TDataSource* SourcingProcessDataSource = nullptr;
  TDataSource* AvailSourcingProcessDataSource = nullptr;

  TOVEnumLookupDataSet* ConstraintType = nullptr;
  TOVEnumLookupDataSet* KTVIntegrationType = nullptr;
  TOVEnumLookupDataSet* SourcingSelectionMethod = nullptr;
  TOVEnumLookupDataSet* SupplyType = nullptr;
  TOVEnumLookupDataSet* RcmAllocationType = nullptr;
  TOVEnumLookupDataSet* OrderQtyMethod = nullptr;
  TOVEnumLookupDataSet* SafetyStockUse = nullptr;
  TOVEnumLookupDataSet* SourcingProcessClassType = nullptr;
  TDataSource* ConstraintTypeDS = nullptr;
  TDataSource* KTVIntegrationTypeDS = nullptr;
  TDataSource* SourcingMethodDS = nullptr;
  TDataSource* SupplyTypeDS = nullptr;
  TDataSource* RcmAllocationTypeDS = nullptr;
  TDataSource* OrderQtyMethodDS = nullptr;
  TDataSource* SafetyStockUseDS = nullptr;

  bool AllSites() const { return m_allSites; }
  bool HasSourcing() const { return m_hasSourcing; }
  bool HasSetupValues() const { return m_hasSetupValues; }
  bool HasBuyerPlanners() const { return m_hasBuyerPlanners; }

  // Errors are shown in a message box; the tables already opened (closed) stay so.
  void OpenDataSets();
  void CloseDataSets();
  // Another state refreshes an open master so that its quantities are computed again.
  void Set_AllSites(bool allSites);
  // Where the item's sourcing processes come from: "Undefined", "Generic",
  // "Item Level" or "Planning Item Group Level".
  QString GetSourcingProcessApplyTo();

  // The type/status mapper's ordinal of a stored value, and back; identity without a mapper.
  int32_t ReverseMap(const QString& domain, const OleVariant& value);
  int32_t Map(const QString& domain, int32_t ordinal);
  QString Message(int32_t id);

  // ---- Handlers
  void MasterTable_CalcFields(TDataSet* dataSet);
  void SourcingProcessTable_CalcFields(TDataSet* dataSet);
  void SourcingProfileTable_NewRecord(TDataSet* dataSet);
  void MasterTable_BeforePost(TDataSet* dataSet);
  void MasterTable_bucketTypePcodeSetText(TField* sender, const QString& text);
  void MasterTable_orderGroupingBucketTypePcodeSetText(TField* sender, const QString& text);
  void SourcingProfileTable_bucketPeriodPstartDateSetText(TField* sender, const QString& text);
  void SourcingProfileTable_bucketPeriodPdurationGetText(TField* sender, QString& text, bool displayText);

 protected:
  void Construct() override;
  void DestroyModule() override;

 private:
  class TTraceScope;
  void CloseTablesReporting(bool report);
  ComPtr<IOVMapper> m_mapper;
  bool m_allSites = false;
  bool m_hasSourcing = false;
  bool m_hasSetupValues = false;
  bool m_hasBuyerPlanners = false;
};

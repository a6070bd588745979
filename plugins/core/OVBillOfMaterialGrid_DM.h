#pragma once
// The bill-of-material grid's data module: the process step (with the site
// a new line takes from its sourcing process) or the warehouse item whose
// lines the grid shows, the lines themselves, and the tables behind the
// grid's site, warehouse, item and replacement-line dialogs.

#include "osframework/OVDatamodule_DM.h"

class TDataSource;
class TOVEnumLookupDataSet;
class TOVTable;
struct IOVMapper;

class TOVBillOfMaterialGridDataModule : public TOVDataModule {
  OV_CLASS(TOVBillOfMaterialGridDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* ProcessStepTable_ = nullptr;
  TDataSource* ProcessStepDS = nullptr;
  TOVTable* WarehouseItemTable_ = nullptr;
  TDataSource* WarehouseItemDS = nullptr;
  TOVTable* StandardBOMItemTable_ = nullptr;
  TOVTable* LookupMasterSiteTable_ = nullptr;
  TDataSource* LookupMasterSiteDS = nullptr;
  TOVTable* LookupDetailWarehouseTable_ = nullptr;
  TOVTable* LookupDetailWarehouseItemTable_ = nullptr;
  TOVTable* LookupSourcingProcessTable_ = nullptr;
  TDataSource* SourcingProcessDS = nullptr;
  TOVTable* LookupBOMItemTable_ = nullptr;
  TOVEnumLookupDataSet* QualifierTypeLookup = nullptr;
  TOVEnumLookupDataSet* QuantityQualifierLookup = nullptr;

  // The seven tables in order (closing: the reverse).
  void OpenTables() override;
  void CloseTables() override;
  // The class type of the current step's sourcing process (0 without a step).
  int32_t ProcessClassType();

 protected:
  void Construct() override;
  // The tables close before their fields go.
  void DestroyModule() override;

 private:
  void ProcessStepCalcFields(TDataSet* dataSet);
  void StandardBOMItemNewRecord(TDataSet* dataSet);
  ComPtr<IOVMapper> m_mapper;
};

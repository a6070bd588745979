#pragma once
// The requirements engine parameters page's data: the four kinds of
// selection criteria, the items for the single-item lookup, and the
// selection service whose answer the page previews in a memory dataset.

#include "osframework/OVDatamodule_DM.h"

class TDataSource;
class TOVDBService;
class TOVMemoryDataset;
class TOVRAMTable;
class TOVTransaction;

class TOVReqEngineParametersDataModule : public TOVDataModule {
  OV_CLASS(TOVReqEngineParametersDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  // Closes every table and the memory dataset.
  ~TOVReqEngineParametersDataModule() override;

  // The selection answer's items, by code, into the memory dataset.
  void LoadSelection(int32_t id);

  TOVTable* BuyerPlannerTable_ = nullptr;
  TOVTable* ProjectTable_ = nullptr;
  TOVTable* SiteTable_ = nullptr;
  TOVTable* PlanningWIGTable_ = nullptr;
  TOVTransaction* ServiceTransaction = nullptr;
  TOVDBService* SelectionService = nullptr;
  TOVTable* SelectionServiceTable_ = nullptr;
  TDataSource* SelectionServiceSource = nullptr;
  TOVTable* SelectionWarehouseItemTable_ = nullptr;
  TOVTable* LookupItemTable_ = nullptr;
  TOVRAMTable* ItemSelectionRAMTable_ = nullptr;
  TOVMemoryDataset* ItemSelectionRAMDataSet_ = nullptr;

 protected:
  void Construct() override;
};

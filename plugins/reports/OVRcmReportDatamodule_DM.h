#pragma once
// The recommendations report options' lookup tables (buyer/planners, items,
// warehouses, sites and projects) and the texts of the recommendations'
// actions and classes.

#include "osframework/OVDatamodule_DM.h"

class TOVEnumLookupDataSet;
class TOVTable;

class TOVRcmReportDatamodule : public TOVDataModule {
  OV_CLASS(TOVRcmReportDatamodule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* BuyerPlannerTable = nullptr;
  TOVTable* WarehouseItemTable = nullptr;
  TOVTable* WarehouseTable = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* ProjectTable = nullptr;
  TOVTable* RecommendationTable = nullptr;
  TOVEnumLookupDataSet* RcmActionsLookupDataSet = nullptr;
  TOVEnumLookupDataSet* RcmClassLookupDataSet = nullptr;

  // The five lookup tables: buyer/planners, projects, items, warehouses, sites.
  void OpenTables() override;
  void CloseTables() override;

 protected:
  void Construct() override;
};

#pragma once
// The data of the Inventory Plan applet: one inventory plan policy, its dated
// parameters with their kind's text, the tables of the three kinds, and the
// warehouse item and bucket series lookups.

#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/DBLinks.h"

class TOVEnumLookupDataSet;

class TOVInventoryPlanDataModule : public TOVDataModule {
  OV_CLASS(TOVInventoryPlanDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // The seven tables in order; TablesOpen is set after.
  void OpenTables() override;
  // TablesOpen cleared, then the tables closed in the same order.
  void CloseTables() override;

  bool TablesOpen = false;
  TOVTable* InventoryPlanPolicyTable_ = nullptr;
  TOVTable* ParamTable_ = nullptr;
  TOVTable* MinQtyTable_ = nullptr;
  TOVTable* SafetyStockTable_ = nullptr;
  TOVTable* DemandCoverageTable_ = nullptr;
  TOVTable* LkpWarehouseItemTable_ = nullptr;
  TOVTable* LkpBucketTypeTable_ = nullptr;
  // The class enumeration's texts (component "ClassType").
  TOVEnumLookupDataSet* ClassTypeLookup = nullptr;
  TDataSource* InventoryPlanPolicyDS = nullptr;

  std::vector<TOVTable*> Tables() const {
    return {InventoryPlanPolicyTable_, ParamTable_, MinQtyTable_, SafetyStockTable_, DemandCoverageTable_,
            LkpWarehouseItemTable_, LkpBucketTypeTable_};
  }

 protected:
  void Construct() override;
};

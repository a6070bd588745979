#pragma once
// The sourcing process selector's data module: site groups, sites,
// warehouses and suppliers, and the manufacturing, distribution and
// purchasing processes under them; the links of purchasing processes to the
// warehouse items they serve. A code filter narrows the six process tables.

#include <vector>

#include "osframework/OVDatamodule_DM.h"

class TOVTable;

class TOVSourceProcessPickerDataModule : public TOVDataModule {
  OV_CLASS(TOVSourceProcessPickerDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* SiteGroupTable = nullptr;
  TOVTable* SiteTable = nullptr;
  // The sites of no site group.
  TOVTable* SiteFirstLevelTable = nullptr;
  TOVTable* WarehouseTable = nullptr;
  TOVTable* SupplierTable = nullptr;
  TOVTable* ManufacturingProcessTable = nullptr;
  TOVTable* DistributionProcessTable = nullptr;
  TOVTable* PurchasingProcessTable = nullptr;
  // The links of purchasing processes to their warehouse items.
  TOVTable* SourcingProcessWarehouseItemTable = nullptr;
  TOVTable* SourcingProcessTable = nullptr;
  // The purchasing processes that serve no warehouse item.
  TOVTable* FilteredSourcingProcessTable = nullptr;

  // The sites of no group: the filter "siteGroupP is Null" alone.
  void ApplyPickerFilter();
  // The link table and the filtered table closed, given their purchasing
  // conditions and opened.
  void ApplyPurchasingFilters();
  // The six process tables narrowed to the code text (every code when empty), reopened.
  void ApplyFilter(const QString& text);
  // The six process tables.
  void OpenTables() override;
  void CloseTables() override;

 protected:
  void Construct() override;

 private:
  std::vector<TOVTable*> ProcessTables() const;
};

#pragma once
// The site selector's data module: the site groups, the sites without a
// group, all sites and the warehouses, each read without user-defined fields.

#include "osframework/OVDatamodule_DM.h"

class TOVTable;

class TOVSitePickerDataModule : public TOVDataModule {
  OV_CLASS(TOVSitePickerDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* SiteGroupTable = nullptr;
  // The sites of no site group.
  TOVTable* SiteFirstLevelTable = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* WarehouseTable = nullptr;

  // The sites of no group: the filter "siteGroupP is Null" alone.
  void ApplyPickerFilter();

 protected:
  void Construct() override;
};
